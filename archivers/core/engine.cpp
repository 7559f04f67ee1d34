/*
 * Backs the exported interface. A command call takes a process-wide running flag, parses and plans
 * the line, and copies its log out as CP932. The handle calls open an archive into an
 * ArcHandleData registered in handles_, walk its members with FindFirst and FindNext, and answer
 * archive or current-member queries until CloseArchive frees it. Member lists come from
 * ReadMembers, which caches the last scanned archive for detection, counting and opening alike;
 * mutex_ guards the owner window, that cache and the handle set.
 */
#include "archivers/core/engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "archivers/core/names.h"
#include "platform/text/text.h"

namespace archivers {

struct ArcHandleData {
  std::string archive;  // as given, CP932
  std::string posixPath;
  // Shared with the engine's cache, so replacing the cache does not free the list a handle walks.
  std::shared_ptr<const MemberStore> members;
  std::vector<std::string> masks;
  // Where FindNext goes on; none before FindFirst.
  std::optional<MemberStore::Cursor> cursor;
  // A copy of the last match; the member getters read it through current.
  Member found;
  const Member* current = nullptr;  // &found, or none
  // Size and times come from stat at open and are not read again.
  std::uint64_t fileSize = 0;
  std::int64_t writeTime = 0, createTime = 0, accessTime = 0;
  bool sfx = false;
};

namespace {

std::uint16_t Ratio(std::uint64_t compressed, std::uint64_t original) {
  if (original == 0) return 0;
  // Per mille: 250 compressed of 1000 gives 250; results above 0xFFFF are cut to it.
  std::uint64_t ratio = compressed * 1000 / original;
  return static_cast<std::uint16_t>(std::min<std::uint64_t>(ratio, 0xFFFF));
}

// The first bytes of a CP932 text that fit `size` with the terminating
// zero, never cutting a double-byte character.
void CopyCp932(const std::string& text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t len =
        platform::text::IsCp932LeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
    // For size 4 and the text a, one double-byte character, b: a fits (1), the pair fits (3 of 3),
    // b would need 4 and stops it, so three bytes and the zero are copied. A lead byte missing its
    // second byte at the end is dropped.
    if (pos + len > size - 1 || pos + len > text.size()) break;
    pos += len;
  }
  std::memcpy(buffer, text.data(), pos);
  buffer[pos] = '\0';
}

bool StartsWithMz(const std::string& posixPath) {
  std::ifstream in(posixPath, std::ios::binary);
  char head[2] = {};
  // A file shorter than two bytes, or unreadable, counts as not self-extracting.
  return in.read(head, 2) && head[0] == 'M' && head[1] == 'Z';
}

}  // namespace

bool IsRegularFile(const std::string& posixPath, struct stat& st) {
  return stat(posixPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class Engine::RunningFlag {
 public:
  explicit RunningFlag(std::atomic<bool>& flag) : flag_(flag) {
    bool expected = false;
    // Only the call that turns the flag from false to true owns it, and only that call clears it,
    // so a refused call leaves the running command's flag set.
    acquired_ = flag_.compare_exchange_strong(expected, true);
  }
  ~RunningFlag() {
    if (acquired_) flag_.store(false);
  }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;
  bool acquired() const { return acquired_; }

 private:
  std::atomic<bool>& flag_;
  bool acquired_ = false;
};

int Engine::SetBackGroundMode(int mode) {
  backgroundMode_ = mode != 0;
  return 1;
}

int Engine::SetCursorMode(int mode) {
  cursorMode_ = mode != 0;
  return 1;
}

int Engine::SetCursorInterval(std::uint16_t interval) {
  cursorInterval_ = interval;
  return 1;
}

// Reports every function number from 0 to 199 as available and all others as not.
int Engine::QueryFunctionList(int function) const { return function >= 0 && function < 200; }

int Engine::SetOwnerWindow(ARC_HWND window) { return SetOwnerWindowEx(window, nullptr); }

int Engine::ClearOwnerWindow() {
  std::lock_guard<std::mutex> lock(mutex_);
  owner_ = OwnerWindow{};
  return 1;
}

int Engine::SetOwnerWindowEx(ARC_HWND window, ARCHIVERPROC proc) {
  // The latest window wins, as a window handle stored by the library would.
  std::lock_guard<std::mutex> lock(mutex_);
  owner_.window = window;
  owner_.proc = proc;
  return 1;
}

Engine::OwnerWindow Engine::CurrentOwner() {
  std::lock_guard<std::mutex> lock(mutex_);
  return owner_;
}

int Engine::KillOwnerWindowEx(ARC_HWND window) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A different window leaves the registration untouched and gives 0.
  if (owner_.window != window) return 0;
  owner_ = OwnerWindow{};
  return 1;
}

int Engine::Command(ARC_HWND, const char* cmdLine, char* output, std::uint32_t size) {
  // Emptied first, so every early return leaves an empty string when a buffer was given.
  if (output != nullptr && size > 0) output[0] = '\0';
  if (cmdLine == nullptr) return ERROR_COMMAND_NAME;
  RunningFlag running(running_);
  // A second command while one runs is refused at once rather than waiting.
  if (!running.acquired()) return ERROR_ALREADY_RUNNING;
  ThreadLocaleGuard locale;
  std::string log;
  int result = RunCommand(ParseCommandLine(cmdLine, spec_.takesWord), log);
  // The log is converted to CP932 and cut to the caller's buffer without splitting a double-byte
  // character.
  CopyCp932(ToCp932(log), output, size);
  return result;
}

int Engine::RunCommand(const ParsedCommand& command, std::string& log) {
  CommandPlan plan = PlanCommand(spec_, command);
  switch (plan.kind) {
    case CommandPlan::Kind::Extract:
      return Extract(command, plan, log);
    case CommandPlan::Kind::List:
      return ListOrTest(command, false, log);
    case CommandPlan::Kind::Test:
      return ListOrTest(command, true, log);
    case CommandPlan::Kind::Compress:
      // Compress and Delete plans are refused when the library cannot compress.
      return spec_.compresses ? Compress(command, plan, log) : ERROR_NOT_SUPPORT;
    case CommandPlan::Kind::Delete:
      return spec_.compresses ? Delete(command, log) : ERROR_NOT_SUPPORT;
    case CommandPlan::Kind::Unsupported:
      break;
  }
  log += "This command is not supported.\n";
  return ERROR_NOT_SUPPORT;
}

bool Engine::CollectNames(const ParsedCommand& command, std::vector<std::string>& names) {
  for (const std::string& name : command.names) names.push_back(ToUtf8(name));
  for (const std::string& file : command.responseFiles) {
    std::ifstream in(InterfacePathToPosix(file), std::ios::binary);
    // An unreadable response file fails the whole collection; names already added stay in the
    // vector.
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    for (const std::string& name : ParseResponseFile(content.str())) names.push_back(ToUtf8(name));
  }
  return true;
}

namespace {

// What one packed byte of the entry just read can unpack to at most, where
// its compression bounds it: stored data itself, deflate 1032 bytes (258
// from 2 bits); 0 for every other compression.
std::uint32_t MostInflation(FormatKind kind, ArchiveReader& reader) {
  constexpr std::uint32_t kStored = 1, kDeflate = 1032;
  const char* name = archive_format_name(reader.Handle());
  const std::string_view format = name != nullptr ? name : "";
  switch (kind) {
    case FormatKind::Tar:
      return reader.FilterCode() == ARCHIVE_FILTER_NONE   ? kStored
             : reader.FilterCode() == ARCHIVE_FILTER_GZIP ? kDeflate
                                                          : 0;
    case FormatKind::Zip:
      return format.ends_with("(uncompressed)") ? kStored
             : format.ends_with("(deflation)")  ? kDeflate
                                                : 0;
    case FormatKind::Cab:
      return format.ends_with("(NONE)") ? kStored : format.ends_with("(MSZIP)") ? kDeflate : 0;
    case FormatKind::Lha:
      return format.ends_with("-lh0-") || format.ends_with("-lz4-") ? kStored : 0;
    case FormatKind::Rar:
      break;
  }
  return 0;
}

}  // namespace

bool Engine::ScanMembers(const std::string& posixPath, MemberStore& members) {
  ArchiveReader reader(spec_.kind);
  if (!reader.Open(posixPath)) return false;
  Entry entry;
  Member m;
  int r = 0;
  while ((r = reader.Next(entry)) == 1) {
    // Folders end with a separator: the components tell them by it.
    m.path = std::move(entry.path);
    while (!m.path.empty() && m.path.back() == '/') m.path.pop_back();
    // After trailing slashes are stripped, one is put back only for directories, so "a//" becomes
    // "a/" for a directory and "a" for a file.
    if (entry.IsDirectory()) m.path += '/';
    m.size = entry.size;
    // Without a packed size, the member counts as stored at its full size.
    m.compressedSize = entry.compressedSize.value_or(entry.size);
    m.mtime = entry.mtime;
    m.mtimeNsec = entry.mtimeNsec;
    m.atime = entry.atime;
    m.ctime = entry.ctime;
    m.fileType = entry.fileType;
    m.mode = entry.mode;
    m.mostInflation = MostInflation(spec_.kind, reader);
    m.method = std::move(entry.method);
    members.Append(m);
  }
  // True only when the reader reached the end cleanly; on failure the caller discards the partly
  // filled store.
  return r == 0;
}

std::shared_ptr<const MemberStore> Engine::ReadMembers(const std::string& posixPath) {
  // Detection, counting and listing read the same headers one after the
  // other; a compressed TAR would be unpacked each time.
  std::optional<MemberCache> key = CacheKey(posixPath);
  if (!key) return nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cache_ && cache_->SameFile(*key)) return cache_->members;
    // The cache is dropped before scanning, so a failed scan leaves no stale entry, and the scan
    // runs without the lock.
    cache_.reset();
  }
  auto members = std::make_shared<MemberStore>();
  if (!ScanMembers(posixPath, *members)) return nullptr;
  key->members = members;
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the last successful scan is cached; if two threads scan at once, both store and the later
  // one stays.
  cache_ = std::move(key);
  return members;
}

std::optional<Engine::MemberCache> Engine::CacheKey(const std::string& posixPath) {
  struct stat st {};
  if (stat(posixPath.c_str(), &st) != 0) return std::nullopt;
  // The member list starts empty; ReadMembers fills it after a successful scan.
  return MemberCache{posixPath,         static_cast<std::uint64_t>(st.st_size),
                     st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
                     st.st_ino,         {}};
}

int Engine::CheckArchive(const char* archive, int mode) {
  if (archive == nullptr) return 0;
  ThreadLocaleGuard locale;
  std::string posixPath = InterfacePathToPosix(archive);
  struct stat st {};
  if (!IsRegularFile(posixPath, st)) return 0;
  bool fullCheck = (mode & CHECKARCHIVE_FULLCRC) != 0;
  // Without a full check, readable headers, possibly from the cache, are enough.
  if (!fullCheck) return ReadMembers(posixPath) ? 1 : 0;
  ArchiveReader reader(spec_.kind);
  if (!reader.Open(posixPath)) return 0;
  Entry entry;
  int r = 0;
  while ((r = reader.Next(entry)) == 1) {
    // The full check reads every entry's data and throws it away; any failed read makes the
    // archive invalid.
    if (!reader.ReadData([](const char*, std::size_t, std::int64_t) { return true; })) {
      return 0;
    }
  }
  return r == 0 ? 1 : 0;
}

int Engine::GetFileCount(const char* archive) {
  if (archive == nullptr) return -1;
  ThreadLocaleGuard locale;
  std::string posixPath = InterfacePathToPosix(archive);
  struct stat st {};
  if (!IsRegularFile(posixPath, st)) return -1;
  const std::shared_ptr<const MemberStore> members = ReadMembers(posixPath);
  if (!members) return -1;
  // Counts above the largest int are reported as that value; -1 means no path, not a regular file,
  // or unreadable headers.
  return static_cast<int>(std::min<std::size_t>(members->Count(), 0x7FFFFFFF));
}

int Engine::TarGetArchiveType(const char* archive) {
  if (archive == nullptr || spec_.kind != FormatKind::Tar) return ARCHIVETYPE_UNKNOWN;
  ThreadLocaleGuard locale;
  ArchiveReader reader(spec_.kind);
  std::string posixPath = InterfacePathToPosix(archive);
  struct stat st {};
  if (!IsRegularFile(posixPath, st) || !reader.Open(posixPath)) return ARCHIVETYPE_UNKNOWN;
  Entry entry;
  // One header is read before the filter is asked for; an empty archive still gets its type from
  // the filter.
  if (reader.Next(entry) < 0) return ARCHIVETYPE_UNKNOWN;
  switch (reader.FilterCode()) {
    case ARCHIVE_FILTER_NONE:
      return ARCHIVETYPE_TAR;
    case ARCHIVE_FILTER_GZIP:
      return ARCHIVETYPE_TARGZ;
    case ARCHIVE_FILTER_COMPRESS:
      return ARCHIVETYPE_TARZ;
    case ARCHIVE_FILTER_BZIP2:
      return ARCHIVETYPE_TARBZ2;
    case ARCHIVE_FILTER_XZ:
      return ARCHIVETYPE_TARXZ;
    default:
      return ARCHIVETYPE_UNKNOWN;
  }
}

HARC Engine::OpenArchive(ARC_HWND, const char* archive, std::uint32_t) {
  if (archive == nullptr) return nullptr;
  ThreadLocaleGuard locale;
  auto data = std::make_unique<ArcHandleData>();
  data->archive = archive;
  data->posixPath = InterfacePathToPosix(archive);
  struct stat st {};
  if (!IsRegularFile(data->posixPath, st)) return nullptr;
  data->members = ReadMembers(data->posixPath);
  if (!data->members) return nullptr;
  data->fileSize = static_cast<std::uint64_t>(st.st_size);
  data->writeTime = st.st_mtime;
  // stat gives no creation time here, so the status-change time stands for it.
  data->createTime = st.st_ctime;
  data->accessTime = st.st_atime;
  data->sfx = StartsWithMz(data->posixPath);
  std::lock_guard<std::mutex> lock(mutex_);
  // Registration lets Lookup and CloseArchive reject handles never opened or already closed; the
  // handle owns the data until CloseArchive.
  handles_.insert(data.get());
  return reinterpret_cast<HARC>(data.release());
}

ArcHandleData* Engine::Lookup(HARC arc) {
  auto* data = reinterpret_cast<ArcHandleData*>(arc);
  std::lock_guard<std::mutex> lock(mutex_);
  // The pointer is only compared against the set, and is never followed unless registered.
  return handles_.count(data) != 0 ? data : nullptr;
}

int Engine::CloseArchive(HARC arc) {
  auto* data = reinterpret_cast<ArcHandleData*>(arc);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removal under the lock comes before the delete, so a second close of the same handle gets
    // the error.
    if (handles_.erase(data) == 0) return ERROR_HARC_ISNOT_OPENED;
  }
  delete data;
  return 0;
}

void Engine::FillInfo(const Member& member, INDIVIDUALINFO& info) const {
  info = INDIVIDUALINFO{};
  info.dwOriginalSize = Clamp32(member.size);
  info.dwCompressedSize = Clamp32(member.compressedSize);
  info.wRatio = Ratio(member.compressedSize, member.size);
  ToDosDateTime(member.mtime, info.wDate, info.wTime);
  CopyCp932(InterfaceMemberName(member.path), info.szFileName, sizeof info.szFileName);
  std::uint32_t attributes = member.Attributes();
  // Four characters: A if bit 0x20 is set, two dashes, then R if bit 0x01 is set, so 0x21 gives
  // "A--R".
  std::string text =
      std::string(attributes & 0x20 ? "A" : "-") + "--" + (attributes & 0x01 ? "R" : "-");
  CopyCp932(text, info.szAttribute, sizeof info.szAttribute);
  CopyCp932(MethodOf(member), info.szMode, sizeof info.szMode);
}

std::string Engine::MethodOf(const Member& member) const {
  if (member.IsDirectory()) return "";
  // Directories report no method; other members fall back to the library's default name when the
  // reader gave none.
  return member.method.empty() ? spec_.method : member.method;
}

int Engine::FindMatch(ArcHandleData& data, INDIVIDUALINFO* info) {
  // Precondition: cursor is set. On exhaustion current is cleared, so GetFileName and GetMethod
  // then report ERROR_HARC_ISNOT_OPENED.
  while (data.cursor->Next(data.found)) {
    if (MatchesAnyMask(data.masks, data.found.path)) {
      data.current = &data.found;
      if (info != nullptr) FillInfo(data.found, *info);
      return 0;
    }
  }
  data.current = nullptr;
  return ARC_FIND_NO_MORE;
}

int Engine::FindFirst(HARC arc, const char* wildName, INDIVIDUALINFO* info) {
  ArcHandleData* data = Lookup(arc);
  if (data == nullptr) return ERROR_HARC_ISNOT_OPENED;
  // A missing or empty pattern matches everything; each FindFirst starts again from the first
  // member.
  std::string mask = wildName != nullptr && *wildName != '\0' ? ToUtf8(wildName) : "*";
  data->masks = {mask};
  data->cursor.emplace(data->members);
  return FindMatch(*data, info);
}

int Engine::FindNext(HARC arc, INDIVIDUALINFO* info) {
  ArcHandleData* data = Lookup(arc);
  if (data == nullptr) return ERROR_HARC_ISNOT_OPENED;
  // FindNext before any FindFirst finds nothing.
  if (!data->cursor) return ARC_FIND_NO_MORE;
  return FindMatch(*data, info);
}

int Engine::GetArcFileName(HARC arc, char* buffer, int size) {
  ArcHandleData* data = Lookup(arc);
  if (data == nullptr) return ERROR_HARC_ISNOT_OPENED;
  if (size <= 0) return ERROR_NOT_FILENAME;
  // Gives the name as passed at open, in CP932, not the POSIX path.
  CopyCp932(data->archive, buffer, static_cast<std::size_t>(size));
  return 0;
}

bool Engine::GetArcSizes(HARC arc, std::uint64_t& file, std::uint64_t& original,
                         std::uint64_t& compressed) {
  ArcHandleData* data = Lookup(arc);
  if (data == nullptr) return false;
  // The file size is the one read at open; the totals come from the member store.
  file = data->fileSize;
  original = data->members->TotalSize();
  compressed = data->members->TotalCompressedSize();
  return true;
}

std::uint16_t Engine::GetArcRatio(HARC arc) {
  std::uint64_t file = 0, original = 0, compressed = 0;
  // An unknown handle gives 0xFFFF.
  if (!GetArcSizes(arc, file, original, compressed)) return 0xFFFF;
  return Ratio(compressed, original);
}

bool Engine::GetArcTimes(HARC arc, std::int64_t& write, std::int64_t& create,
                         std::int64_t& access) {
  ArcHandleData* data = Lookup(arc);
  if (data == nullptr) return false;
  write = data->writeTime;
  create = data->createTime;
  access = data->accessTime;
  return true;
}

int Engine::IsSFXFile(HARC arc) {
  ArcHandleData* data = Lookup(arc);
  // -1 for an unknown handle; otherwise 1 when the file starts with MZ.
  if (data == nullptr) return -1;
  return data->sfx ? 1 : 0;
}

const Member* Engine::Current(HARC arc) {
  ArcHandleData* data = Lookup(arc);
  // Null both for an unknown handle and for one with no current member; callers cannot tell these
  // apart.
  return data == nullptr ? nullptr : data->current;
}

int Engine::GetFileName(HARC arc, char* buffer, int size) {
  const Member* m = Current(arc);
  if (m == nullptr) return ERROR_HARC_ISNOT_OPENED;
  if (size <= 0) return ERROR_NOT_FILENAME;
  CopyCp932(InterfaceMemberName(m->path), buffer, static_cast<std::size_t>(size));
  return 0;
}

int Engine::GetMethod(HARC arc, char* buffer, int size) {
  const Member* m = Current(arc);
  if (m == nullptr) return ERROR_HARC_ISNOT_OPENED;
  if (size <= 0) return ERROR_NOT_FILENAME;
  CopyCp932(MethodOf(*m), buffer, static_cast<std::size_t>(size));
  return 0;
}

}  // namespace archivers
