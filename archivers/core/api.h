// The exports of the common archiver interface over the library's engine.
// The engine's state calls (which raise nothing) are exported as they are;
// the others go through this layer, which catches everything, so no C++
// exception crosses the C interface, and converts for it.
// ARC_DEFINE_EXPORTS(Prefix) defines the prefixed C names.
#pragma once

#include <cstdint>

#include "archivers/arcapi.h"
#include "archivers/core/engine.h"

// Every export the libraries share besides the command entry (the prefix
// alone), once each: X(P, name, result, parameters, arguments).
// The engine's own state, exported as it is:
// clang-format off
#define ARC_ENGINE_FUNCTIONS(X, P) \
  X(P, GetVersion, uint16_t, (void), ()) \
  X(P, GetRunning, int, (void), ()) \
  X(P, GetBackGroundMode, int, (void), ()) \
  X(P, SetBackGroundMode, int, (int mode), (mode)) \
  X(P, GetCursorMode, int, (void), ()) \
  X(P, SetCursorMode, int, (int mode), (mode)) \
  X(P, GetCursorInterval, uint16_t, (void), ()) \
  X(P, SetCursorInterval, int, (uint16_t interval), (interval)) \
  X(P, QueryFunctionList, int, (int function), (function)) \
  X(P, SetOwnerWindow, int, (ARC_HWND window), (window)) \
  X(P, ClearOwnerWindow, int, (void), ()) \
  X(P, SetOwnerWindowEx, int, (ARC_HWND window, ARCHIVERPROC proc), (window, proc)) \
  X(P, KillOwnerWindowEx, int, (ARC_HWND window), (window))
// Those the api layer guards against exceptions or converts for the C
// interface:
#define ARC_API_FUNCTIONS(X, P) \
  X(P, CheckArchive, int, (const char* archive, int mode), (archive, mode)) \
  X(P, GetFileCount, int, (const char* archive), (archive)) \
  X(P, ConfigDialog, int, (ARC_HWND owner, char* options, int mode), (owner, options, mode)) \
  X(P, OpenArchive, HARC, (ARC_HWND owner, const char* archive, uint32_t mode), (owner, archive, mode)) \
  X(P, CloseArchive, int, (HARC arc), (arc)) \
  X(P, FindFirst, int, (HARC arc, const char* wild, INDIVIDUALINFO* info), (arc, wild, info)) \
  X(P, FindNext, int, (HARC arc, INDIVIDUALINFO* info), (arc, info)) \
  X(P, GetArcFileName, int, (HARC arc, char* buffer, int size), (arc, buffer, size)) \
  X(P, GetArcFileSize, uint32_t, (HARC arc), (arc)) \
  X(P, GetArcOriginalSize, uint32_t, (HARC arc), (arc)) \
  X(P, GetArcCompressedSize, uint32_t, (HARC arc), (arc)) \
  X(P, GetArcFileSizeEx, int, (HARC arc, uint64_t* size), (arc, size)) \
  X(P, GetArcOriginalSizeEx, int, (HARC arc, uint64_t* size), (arc, size)) \
  X(P, GetArcCompressedSizeEx, int, (HARC arc, uint64_t* size), (arc, size)) \
  X(P, GetArcRatio, uint16_t, (HARC arc), (arc)) \
  X(P, GetArcDate, uint16_t, (HARC arc), (arc)) \
  X(P, GetArcTime, uint16_t, (HARC arc), (arc)) \
  X(P, GetArcWriteTimeEx, int, (HARC arc, ArcFileTime* time), (arc, time)) \
  X(P, GetArcCreateTimeEx, int, (HARC arc, ArcFileTime* time), (arc, time)) \
  X(P, GetArcAccessTimeEx, int, (HARC arc, ArcFileTime* time), (arc, time)) \
  X(P, GetArcOSType, uint32_t, (HARC arc), (arc)) \
  X(P, IsSFXFile, int, (HARC arc), (arc)) \
  X(P, GetFileName, int, (HARC arc, char* buffer, int size), (arc, buffer, size)) \
  X(P, GetMethod, int, (HARC arc, char* buffer, int size), (arc, buffer, size)) \
  X(P, GetOriginalSize, uint32_t, (HARC arc), (arc)) \
  X(P, GetCompressedSize, uint32_t, (HARC arc), (arc)) \
  X(P, GetOriginalSizeEx, int, (HARC arc, uint64_t* size), (arc, size)) \
  X(P, GetCompressedSizeEx, int, (HARC arc, uint64_t* size), (arc, size)) \
  X(P, GetRatio, uint16_t, (HARC arc), (arc)) \
  X(P, GetDate, uint16_t, (HARC arc), (arc)) \
  X(P, GetTime, uint16_t, (HARC arc), (arc)) \
  X(P, GetWriteTime, uint32_t, (HARC arc), (arc)) \
  X(P, GetAccessTime, uint32_t, (HARC arc), (arc)) \
  X(P, GetCreateTime, uint32_t, (HARC arc), (arc)) \
  X(P, GetWriteTimeEx, int, (HARC arc, ArcFileTime* time), (arc, time)) \
  X(P, GetCreateTimeEx, int, (HARC arc, ArcFileTime* time), (arc, time)) \
  X(P, GetAccessTimeEx, int, (HARC arc, ArcFileTime* time), (arc, time)) \
  X(P, GetCRC, uint32_t, (HARC arc), (arc)) \
  X(P, GetAttribute, int, (HARC arc), (arc)) \
  X(P, GetOSType, uint32_t, (HARC arc), (arc))
// clang-format on

namespace archivers::api {

#define ARC_DECLARE(P, name, result, params, args) result name params;
ARC_API_FUNCTIONS(ARC_DECLARE, )
#undef ARC_DECLARE

int Command(ARC_HWND owner, const char* cmdLine, char* output, std::uint32_t size);
int NotSupportedMem();
int TarGetArchiveType(const char* archive);

}  // namespace archivers::api

#define ARC_EXPORT extern "C" __attribute__((visibility("default")))
#define ARC_FORWARD(P, name, result, params, args) \
  ARC_EXPORT result P##name params { return archivers::api::name args; }
#define ARC_FORWARD_ENGINE(P, name, result, params, args) \
  ARC_EXPORT result P##name params { return archivers::TheEngine().name args; }

// clang-format off
#define ARC_DEFINE_EXPORTS(P) \
  ARC_EXPORT int P(ARC_HWND owner, const char* cmdLine, char* output, uint32_t size) { \
    return archivers::api::Command(owner, cmdLine, output, size); } \
  ARC_ENGINE_FUNCTIONS(ARC_FORWARD_ENGINE, P) \
  ARC_API_FUNCTIONS(ARC_FORWARD, P)

// Extracting to and compressing from memory is not offered.
#define ARC_DEFINE_MEM_EXPORTS(P) \
  ARC_EXPORT int P##ExtractMem(ARC_HWND, const char*, void*, uint32_t, int64_t*, uint16_t*, uint32_t*) { \
    return archivers::api::NotSupportedMem(); } \
  ARC_EXPORT int P##CompressMem(ARC_HWND, const char*, const void*, uint32_t, const int64_t*, \
                                const uint16_t*, uint32_t*) { \
    return archivers::api::NotSupportedMem(); }
// clang-format on
