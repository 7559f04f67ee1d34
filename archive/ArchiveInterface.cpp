/*
 * Implements the library bindings declared alongside. Each method converts its UTF-8 text to CP932
 * in a local string that stays alive through the call. It then builds the export name, usually
 * prefix plus function name, looks the export up at that moment and calls it through the matching
 * arcapi signature. If the library or export is missing, it answers a fixed typed value instead.
 * The constructor loads the library once and the destructor frees it. The size-extended classes
 * try the 64-bit exports before the 32-bit ones, and CreateArchiver picks a binding through the
 * format table.
 */
#include "archive/ArchiveInterface.h"

#include <string>

#include "archive/ArchiveFormats.h"
#include "platform/text/text.h"

namespace archive {

namespace dynlib = platform::dynlib;

namespace {

// The values answered when an export is missing, matching the notes in the interface. Their types
// fix the template's deduced return type R.
constexpr int kCommandMissing = 0x8000;
constexpr std::uint64_t kSizeMissing = 4294967295u;
constexpr std::uint16_t kWordMissing = 0xFFFF;
constexpr std::uint32_t kLongMissing = 0xFFFFFFFF;

// The libraries take ANSI (CP932) text, as the Windows "A" functions do.
std::string Ansi(std::string_view utf8) { return platform::text::Utf8ToCp932(utf8); }

}  // namespace

// Members initialise in declaration order (dllName_, prefix_, dllHandle_), so dllName_ already
// holds the name when LoadLibrary reads it. The parameter dllName has been moved from by then and
// must not be used. A load failure leaves dllHandle_ null rather than throwing.
TArchive::TArchive(std::string dllName, std::string prefix)
    : dllName_(std::move(dllName)),
      prefix_(std::move(prefix)),
      dllHandle_(dynlib::LoadLibrary(dllName_)) {}

// Copying is deleted, so each successful load is freed exactly once, by the object that loaded it.
TArchive::~TArchive() {
  if (dllHandle_ != nullptr) dynlib::FreeLibrary(dllHandle_);
}

// With no library loaded this returns nullptr, so every Call, CallExport and CallBool falls
// through to its absent value.
void* TArchive::FindExport(std::string_view exportName) const {
  if (dllHandle_ == nullptr) return nullptr;
  return dynlib::GetProcAddress(dllHandle_, exportName);
}

// The export looked up is prefix + "GetVersion", for example "UnlhaGetVersion" for the LHA
// binding. The absent value is written as std::uint16_t{0} so R deduces as uint16_t rather than
// int.
std::uint16_t TArchive::GetVersion() {
  return Call<ARC_GETVERSION>("GetVersion", std::uint16_t{0});
}
bool TArchive::GetRunning() { return CallBool<ARC_GETRUNNING>("GetRunning"); }
bool TArchive::GetBackGroundMode() { return CallBool<ARC_GETBACKGROUNDMODE>("GetBackGroundMode"); }
// The bool becomes an explicit 1 or 0 for the export's integer argument. CallBool answers false
// both when the export is missing and when it returns 0.
bool TArchive::SetBackGroundMode(bool mode) {
  return CallBool<ARC_SETBACKGROUNDMODE>("SetBackGroundMode", mode ? 1 : 0);
}
bool TArchive::GetCursorMode() { return CallBool<ARC_GETCURSORMODE>("GetCursorMode"); }
bool TArchive::SetCursorMode(bool mode) {
  return CallBool<ARC_SETCURSORMODE>("SetCursorMode", mode ? 1 : 0);
}
std::uint16_t TArchive::GetCursorInterval() {
  return Call<ARC_GETCURSORINTERVAL>("GetCursorInterval", std::uint16_t{0});
}
bool TArchive::SetCursorInterval(std::uint16_t interval) {
  return CallBool<ARC_SETCURSORINTERVAL>("SetCursorInterval", interval);
}

// The command entry is named by the prefix alone, so this uses CallExport with prefix_ instead of
// Call. For example, the LHA binding calls "Unlha" and answers 0x8000 if it is missing. The output
// buffer is passed through unconverted.
int TArchive::Execute(ARC_HWND owner, std::string_view commandLine, char* output,
                      std::uint32_t size) {
  std::string command = Ansi(commandLine);
  return CallExport<ARC_COMMAND>(prefix_, kCommandMissing, owner, command.c_str(), output, size);
}

// The converted name is kept in a local so its c_str pointer stays valid until the export returns.
bool TArchive::CheckArchive(std::string_view fileName, int mode) {
  std::string name = Ansi(fileName);
  return CallBool<ARC_CHECKARCHIVE>("CheckArchive", name.c_str(), mode);
}
// Answers -1 when the export is missing. The library's own result is passed through unchanged.
int TArchive::GetFileCount(std::string_view fileName) {
  std::string name = Ansi(fileName);
  return Call<ARC_GETFILECOUNT>("GetFileCount", -1, name.c_str());
}
// The options buffer goes to the library as given, without conversion in either direction.
int TArchive::ConfigDialog(ARC_HWND owner, char* options, int mode) {
  return Call<ARC_CONFIGDIALOG>("ConfigDialog", 0, owner, options, mode);
}
bool TArchive::QueryFunctionList(int function) {
  return CallBool<ARC_QUERYFUNCTIONLIST>("QueryFunctionList", function);
}
bool TArchive::SetOwnerWindow(ARC_HWND window) {
  return CallBool<ARC_SETOWNERWINDOW>("SetOwnerWindow", window);
}
bool TArchive::ClearOwnerWindow() { return CallBool<ARC_CLEAROWNERWINDOW>("ClearOwnerWindow"); }
bool TArchive::SetOwnerWindowEx(ARC_HWND window, ARCHIVERPROC proc) {
  return CallBool<ARC_SETOWNERWINDOWEX>("SetOwnerWindowEx", window, proc);
}
bool TArchive::KillOwnerWindowEx(ARC_HWND window) {
  return CallBool<ARC_KILLOWNERWINDOWEX>("KillOwnerWindowEx", window);
}

// The absent value is cast to HARC because a bare nullptr would make R deduce as std::nullptr_t. A
// missing export therefore answers a null handle of the right type.
HARC TArchive::OpenArchive(ARC_HWND owner, std::string_view fileName, std::uint32_t mode) {
  std::string name = Ansi(fileName);
  return Call<ARC_OPENARCHIVE>("OpenArchive", static_cast<HARC>(nullptr), owner, name.c_str(),
                               mode);
}
// The handle is passed straight to the library. This method does nothing else to it.
int TArchive::CloseArchive(HARC arc) { return Call<ARC_CLOSEARCHIVE>("CloseArchive", -1, arc); }
// The wildcard pattern is converted to CP932. The INDIVIDUALINFO record comes back filled as the
// library wrote it.
int TArchive::FindFirst(HARC arc, std::string_view wildName, INDIVIDUALINFO* info) {
  std::string name = Ansi(wildName);
  return Call<ARC_FINDFIRST>("FindFirst", -1, arc, name.c_str(), info);
}
int TArchive::FindNext(HARC arc, INDIVIDUALINFO* info) {
  return Call<ARC_FINDNEXT>("FindNext", -1, arc, info);
}
int TArchive::GetArcFileName(HARC arc, char* buffer, int size) {
  return Call<ARC_GETARCFILENAME>("GetArcFileName", -1, arc, buffer, size);
}
// kSizeMissing is 64-bit, so R is uint64_t. Any 32-bit result of the export widens into it.
std::uint64_t TArchive::GetArcFileSize(HARC arc) {
  return Call<ARC_GETARCFILESIZE>("GetArcFileSize", kSizeMissing, arc);
}
std::uint64_t TArchive::GetArcOriginalSize(HARC arc) {
  return Call<ARC_GETARCORIGINALSIZE>("GetArcOriginalSize", kSizeMissing, arc);
}
std::uint64_t TArchive::GetArcCompressedSize(HARC arc) {
  return Call<ARC_GETARCCOMPRESSEDSIZE>("GetArcCompressedSize", kSizeMissing, arc);
}
// kWordMissing fixes R as uint16_t, so a missing export answers 0xFFFF.
std::uint16_t TArchive::GetArcRatio(HARC arc) {
  return Call<ARC_GETARCRATIO>("GetArcRatio", kWordMissing, arc);
}
std::uint16_t TArchive::GetArcDate(HARC arc) {
  return Call<ARC_GETARCDATE>("GetArcDate", kWordMissing, arc);
}
std::uint16_t TArchive::GetArcTime(HARC arc) {
  return Call<ARC_GETARCTIME>("GetArcTime", kWordMissing, arc);
}
// The ArcFileTime record is filled by the library. The bool reports only whether the export exists
// and returned nonzero.
bool TArchive::GetArcWriteTimeEx(HARC arc, ArcFileTime* time) {
  return CallBool<ARC_GETARCWRITETIMEEX>("GetArcWriteTimeEx", arc, time);
}
bool TArchive::GetArcCreateTimeEx(HARC arc, ArcFileTime* time) {
  return CallBool<ARC_GETARCCREATETIMEEX>("GetArcCreateTimeEx", arc, time);
}
bool TArchive::GetArcAccessTimeEx(HARC arc, ArcFileTime* time) {
  return CallBool<ARC_GETARCACCESSTIMEEX>("GetArcAccessTimeEx", arc, time);
}
std::uint32_t TArchive::GetArcOSType(HARC arc) {
  return Call<ARC_GETARCOSTYPE>("GetArcOSType", kLongMissing, arc);
}
// Answers -1 when the export is missing. Otherwise it passes through the library's integer answer.
int TArchive::IsSFXFile(HARC arc) { return Call<ARC_ISSFXFILE>("IsSFXFile", -1, arc); }
int TArchive::GetFileName(HARC arc, char* buffer, int size) {
  return Call<ARC_GETFILENAME>("GetFileName", -1, arc, buffer, size);
}
int TArchive::GetMethod(HARC arc, char* buffer, int size) {
  return Call<ARC_GETMETHOD>("GetMethod", -1, arc, buffer, size);
}
std::uint64_t TArchive::GetOriginalSize(HARC arc) {
  return Call<ARC_GETORIGINALSIZE>("GetOriginalSize", kSizeMissing, arc);
}
std::uint64_t TArchive::GetCompressedSize(HARC arc) {
  return Call<ARC_GETCOMPRESSEDSIZE>("GetCompressedSize", kSizeMissing, arc);
}
std::uint16_t TArchive::GetRatio(HARC arc) {
  return Call<ARC_GETRATIO>("GetRatio", kWordMissing, arc);
}
std::uint16_t TArchive::GetDate(HARC arc) {
  return Call<ARC_GETDATE>("GetDate", kWordMissing, arc);
}
std::uint16_t TArchive::GetTime(HARC arc) {
  return Call<ARC_GETTIME>("GetTime", kWordMissing, arc);
}
std::uint32_t TArchive::GetWriteTime(HARC arc) {
  return Call<ARC_GETWRITETIME>("GetWriteTime", kLongMissing, arc);
}
std::uint32_t TArchive::GetAccessTime(HARC arc) {
  return Call<ARC_GETACCESSTIME>("GetAccessTime", kLongMissing, arc);
}
std::uint32_t TArchive::GetCreateTime(HARC arc) {
  return Call<ARC_GETCREATETIME>("GetCreateTime", kLongMissing, arc);
}
bool TArchive::GetWriteTimeEx(HARC arc, ArcFileTime* time) {
  return CallBool<ARC_GETWRITETIMEEX>("GetWriteTimeEx", arc, time);
}
bool TArchive::GetCreateTimeEx(HARC arc, ArcFileTime* time) {
  return CallBool<ARC_GETCREATETIMEEX>("GetCreateTimeEx", arc, time);
}
bool TArchive::GetAccessTimeEx(HARC arc, ArcFileTime* time) {
  return CallBool<ARC_GETACCESSTIMEEX>("GetAccessTimeEx", arc, time);
}
// Answers 0xFFFFFFFF when the export is missing, the same as the OS-type and time getters.
std::uint32_t TArchive::GetCRC(HARC arc) { return Call<ARC_GETCRC>("GetCRC", kLongMissing, arc); }
int TArchive::GetAttribute(HARC arc) { return Call<ARC_GETATTRIBUTE>("GetAttribute", -1, arc); }
std::uint32_t TArchive::GetOSType(HARC arc) {
  return Call<ARC_GETOSTYPE>("GetOSType", kLongMissing, arc);
}

// ---- 64-bit sizes (LHA, GCA)

bool TSizeExArchive::GetArcFileSizeEx(HARC arc, std::uint64_t* size) {
  // All five size exports share the ARC_GETSIZEEX signature and differ only in the name appended
  // to the prefix. Each answers false if its export is missing or returns 0, and then *size is
  // left as the library or caller left it.
  return CallBool<ARC_GETSIZEEX>("GetArcFileSizeEx", arc, size);
}
bool TSizeExArchive::GetArcOriginalSizeEx(HARC arc, std::uint64_t* size) {
  return CallBool<ARC_GETSIZEEX>("GetArcOriginalSizeEx", arc, size);
}
bool TSizeExArchive::GetArcCompressedSizeEx(HARC arc, std::uint64_t* size) {
  return CallBool<ARC_GETSIZEEX>("GetArcCompressedSizeEx", arc, size);
}
bool TSizeExArchive::GetOriginalSizeEx(HARC arc, std::uint64_t* size) {
  return CallBool<ARC_GETSIZEEX>("GetOriginalSizeEx", arc, size);
}
bool TSizeExArchive::GetCompressedSizeEx(HARC arc, std::uint64_t* size) {
  return CallBool<ARC_GETSIZEEX>("GetCompressedSizeEx", arc, size);
}

// Prefers the 64-bit export. If it is missing or fails, this falls back to the 32-bit export
// through TArchive. If that is missing too, it answers kSizeMissing, 4294967295. The local starts
// at 0 so a failed Ex call leaves nothing unset behind.
std::uint64_t TSizeExArchive::GetArcFileSize(HARC arc) {
  std::uint64_t size = 0;
  return GetArcFileSizeEx(arc, &size) ? size : TArchive::GetArcFileSize(arc);
}
std::uint64_t TSizeExArchive::GetArcOriginalSize(HARC arc) {
  std::uint64_t size = 0;
  return GetArcOriginalSizeEx(arc, &size) ? size : TArchive::GetArcOriginalSize(arc);
}
std::uint64_t TSizeExArchive::GetArcCompressedSize(HARC arc) {
  std::uint64_t size = 0;
  return GetArcCompressedSizeEx(arc, &size) ? size : TArchive::GetArcCompressedSize(arc);
}

// ---- LHA

TLhaArchive::TLhaArchive(std::string dllName)
    : TSizeExArchive(std::move(dllName), ArchiveDllPrefixes[atLha]) {}

// Looks up the prefixed "UnlhaGetSubVersion" and answers 0 when it is missing.
std::uint16_t TLhaArchive::GetSubVersion() {
  return Call<ARC_GETSUBVERSION>("GetSubVersion", std::uint16_t{0});
}
// The command line is converted. The buffer, time, attributes and written pointers go to the
// library as given for it to fill.
int TLhaArchive::ExtractMem(ARC_HWND owner, std::string_view commandLine, void* buffer,
                            std::uint32_t size, std::int64_t* time, std::uint16_t* attributes,
                            std::uint32_t* written) {
  std::string command = Ansi(commandLine);
  return Call<ARC_EXTRACTMEM>("ExtractMem", -1, owner, command.c_str(), buffer, size, time,
                              attributes, written);
}
int TLhaArchive::CompressMem(ARC_HWND owner, std::string_view commandLine, const void* buffer,
                             std::uint32_t size, const std::int64_t* time,
                             const std::uint16_t* attributes, std::uint32_t* written) {
  std::string command = Ansi(commandLine);
  return Call<ARC_COMPRESSMEM>("CompressMem", -1, owner, command.c_str(), buffer, size, time,
                               attributes, written);
}
bool TLhaArchive::SetEnumMembersProc(void* proc) {
  return CallBool<ARC_SETENUMMEMBERSPROC>("SetEnumMembersProc", proc);
}
bool TLhaArchive::ClearEnumMembersProc() {
  return CallBool<ARC_CLEARENUMMEMBERSPROC>("ClearEnumMembersProc");
}
bool TLhaArchive::SetEnumMembersProc64(void* proc) {
  return CallBool<ARC_SETENUMMEMBERSPROC>("SetEnumMembersProc64", proc);
}
bool TLhaArchive::ClearEnumMembersProc64() {
  return CallBool<ARC_CLEARENUMMEMBERSPROC>("ClearEnumMembersProc64");
}
// Uses the bare export name with no prefix. It returns nothing, so a missing export simply does
// nothing.
void TLhaArchive::SetLangueJapanese() {
  if (void* address = FindExport("SetLangueJapanese")) reinterpret_cast<ARC_SETLANGUE>(address)();
}
void TLhaArchive::SetLangueEnglish() {
  if (void* address = FindExport("SetLangueEnglish")) reinterpret_cast<ARC_SETLANGUE>(address)();
}

// ---- TAR

TTarArchive::TTarArchive(std::string dllName)
    : TArchive(std::move(dllName), ArchiveDllPrefixes[atTar]) {}

// Calls the full export name directly through CallExport rather than appending it to the prefix.
// It answers -1 when the export is missing.
int TTarArchive::TarExtractMem(ARC_HWND owner, std::string_view commandLine, void* buffer,
                               std::uint32_t size, std::int64_t* time, std::uint16_t* attributes,
                               std::uint32_t* written) {
  std::string command = Ansi(commandLine);
  return CallExport<ARC_EXTRACTMEM>("TarExtractMem", -1, owner, command.c_str(), buffer, size, time,
                                    attributes, written);
}
int TTarArchive::TarCompressMem(ARC_HWND owner, std::string_view commandLine, const void* buffer,
                                std::uint32_t size, const std::int64_t* time,
                                const std::uint16_t* attributes, std::uint32_t* written) {
  std::string command = Ansi(commandLine);
  return CallExport<ARC_COMPRESSMEM>("TarCompressMem", -1, owner, command.c_str(), buffer, size,
                                     time, attributes, written);
}
// Answers 0 when the export is missing. Otherwise it passes through the library's integer answer
// for the converted file name.
int TTarArchive::TarGetArchiveType(std::string_view fileName) {
  std::string name = Ansi(fileName);
  return CallExport<ARC_TARGETARCHIVETYPE>("TarGetArchiveType", 0, name.c_str());
}

// ---- YZ1

TYz1Archive::TYz1Archive(std::string dllName)
    : TArchive(std::move(dllName), ArchiveDllPrefixes[atYz1]) {}

// The password is converted to CP932 in a local that lives until the export returns.
int TYz1Archive::Yz1SetDefaultPassword(ARC_HWND owner, std::string_view password) {
  std::string text = Ansi(password);
  return CallExport<ARC_YZ1SETDEFAULTPASSWORD>("Yz1SetDefaultPassword", -1, owner, text.c_str());
}
int TYz1Archive::Yz1GetDefaultPassword(ARC_HWND owner, char* buffer, int size) {
  return CallExport<ARC_YZ1GETDEFAULTPASSWORD>("Yz1GetDefaultPassword", -1, owner, buffer, size);
}
int TYz1Archive::Yz1PasswordDialog(ARC_HWND owner, char* buffer, int size) {
  return CallExport<ARC_YZ1PASSWORDDIALOG>("Yz1PasswordDialog", -1, owner, buffer, size);
}

// ---- GCA

TGcaArchive::TGcaArchive(std::string dllName)
    : TSizeExArchive(std::move(dllName), ArchiveDllPrefixes[atGca]) {}

// Unlike the base TArchive, the per-member sizes also try the 64-bit export first and fall back to
// the 32-bit one, then to kSizeMissing.
std::uint64_t TGcaArchive::GetOriginalSize(HARC arc) {
  std::uint64_t size = 0;
  return GetOriginalSizeEx(arc, &size) ? size : TArchive::GetOriginalSize(arc);
}
std::uint64_t TGcaArchive::GetCompressedSize(HARC arc) {
  std::uint64_t size = 0;
  return GetCompressedSizeEx(arc, &size) ? size : TArchive::GetCompressedSize(arc);
}

// Dispatches through the format table. atNone, and any value ArchiveFormatOf maps to it, has a
// null factory and yields nullptr. Formats without their own class, such as atCab, get a plain
// TArchive built from the row's names.
IArchivePtr CreateArchiver(TArchiveType type) {
  const auto create = ArchiveFormatOf(type).createArchiver;
  return create != nullptr ? create() : nullptr;
}

}  // namespace archive
