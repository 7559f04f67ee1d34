/*
 * Works out which archive format a file holds. The extension is tried first, and the matching
 * format's archiver library must then accept the file. A name ending in .EXE, with no format
 * claiming it, is offered to each format's library in turn. A lenient LHA check is the last resort
 * for damaged .lzh files. Each check loads the format's library for the call and keeps the
 * library's busy cursor off while it runs.
 */
#include "archive/ArchiveDetect.h"

#include "archive/ArchiveCst.h"
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormats.h"
#include "archive/ArchiveInterface.h"

namespace archive {

namespace {

constexpr int kCheckBasic = 1;
// Lets the LHA library accept an archive with damaged headers.
constexpr int kCheckBrokenLhaHeader = 5;

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// CheckArchive with the library's busy cursor off for the call.
bool LibraryAccepts(IArchive& archiver, std::string_view fileName) {
  bool cursorMode = archiver.GetCursorMode();
  archiver.SetCursorMode(false);
  struct RestoreCursor {
    IArchive& archiver;
    bool mode;
    // Puts the cursor mode back even when CheckArchive throws.
    ~RestoreCursor() { archiver.SetCursorMode(mode); }
  } restore{archiver, cursorMode};
  return archiver.CheckArchive(fileName, kCheckBasic);
}

bool FormatLibraryAccepts(TArchiveType type, std::string_view fileName, bool mustLoad) {
  const TArchiveFormat& format = ArchiveFormatOf(type);
  TArchive archiver(format.dllName, format.prefix);
  if (archiver.GetDllHandle() == nullptr) {
    // With mustLoad a missing library throws, so a file that names its format reports a missing
    // library. When probing, a missing library only means this candidate is skipped.
    if (mustLoad) throw EArchiverDLLError(SDllNotLoaded);
    return false;
  }
  return LibraryAccepts(archiver, fileName);
}

}  // namespace

std::string ArchiveFileExt(std::string_view fileName) {
  auto at = fileName.find_last_of(".\\/:");
  // Only a dot after the last separator starts an extension: "a.tar.lzh" gives ".lzh", while
  // "C:\dir.x\file" gives none.
  if (at == std::string_view::npos || fileName[at] != '.') return {};
  return std::string(fileName.substr(at));
}

TArchiveType ArchiveTypeFromExt(std::string_view fileName) {
  if (fileName.empty()) return atNone;
  std::string ext = UpperAscii(ArchiveFileExt(fileName));
  // A name with no extension maps to atBel, not to atNone.
  if (ext.empty()) return atBel;
  for (const TArchiveFormat& format : ArchiveFormats()) {
    if (FormatHasExtension(format, ext)) return format.type;
  }
  return atNone;
}

TArchiveType DetectArchiveType(std::string_view fileName) {
  TArchiveType type = ArchiveTypeFromExt(fileName);
  if (type != atNone) return FormatLibraryAccepts(type, fileName, true) ? type : atNone;
  if (UpperAscii(ArchiveFileExt(fileName)) != ".EXE") return atNone;
  // Candidates are tried in enum order from atLha to atBel, and the first library that accepts the
  // file wins.
  for (int candidate = atLha; candidate <= atBel; ++candidate) {
    auto candidateType = static_cast<TArchiveType>(candidate);
    if (FormatLibraryAccepts(candidateType, fileName, false)) return candidateType;
  }
  return atNone;
}

TArchiveType DetectArchiveTypeWithFallback(std::string_view fileName, bool ignoreBrokenLhaHeader) {
  TArchiveType type = DetectArchiveType(fileName);
  if (type != atNone || !ignoreBrokenLhaHeader) return type;
  // The lenient check applies only to .lzh names, and only when the caller asks for it.
  if (UpperAscii(ArchiveFileExt(fileName)) != ".LZH") return type;
  TLhaArchive lha;
  if (lha.GetDllHandle() == nullptr) throw EArchiverDLLError(SDllNotLoaded);
  return lha.CheckArchive(fileName, kCheckBrokenLhaHeader) ? atLha : atNone;
}

}  // namespace archive
