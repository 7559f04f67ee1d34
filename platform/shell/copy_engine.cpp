/*
 * Copies files and folders into a destination folder in two phases: plan, then work. Run maps the
 * destination and lets AddSource expand each source, wildcards included, into entries_. AddEntry
 * walks folders with lstat in sorted order, so each folder entry comes before its contents.
 * FitsFreeSpace and OpenDestination then gate Execute, which goes through entries_ in order.
 * OpenFolder keeps the last folder open for the entries that follow it, and files and links are
 * made under spare names and renamed into place. Every step records its first failure in failure_
 * and returns false, and Run turns failure_, notCopied_ and skipped_ into the one outcome.
 */
#include "platform/shell/copy_engine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/files/below.h"
#include "platform/files/files.h"
#include "platform/files/spare.h"
#include "platform/shell/shell_paths.h"

namespace platform::shell {
namespace {

// At most 16 MiB per copy_file_range call, and each call's bytes are reported, so a large file
// moves the progress bar at least that often.
constexpr std::size_t kChunk = 16u << 20;          // per copy_file_range call
// The read/write fallback buffer (1 MiB) is allocated only when first needed and then reused for
// the rest of the run.
constexpr std::size_t kBufferSize = 1u << 20;      // read/write fallback
// Each entry adds 16 KiB to total_, folders and links included, so a tree of empty files still
// moves the bar.
constexpr std::uint64_t kCostPerEntry = 16 << 10;  // progress weight of one entry

// Special entries are never copied; they always go through LeaveOut.
enum class EntryKind { Folder, File, Link, Special };

struct Entry {
  std::string source;              // POSIX
  std::string target;              // POSIX, for messages
  // The names from the destination down, e.g. source /a/b holding file c gives {"b"} and
  // {"b","c"}; joined with backslashes for notCopied_.
  std::vector<std::string> parts;  // the target below the destination
  EntryKind kind = EntryKind::File;
  // Only regular files carry a size; 0 for folders, links and special entries.
  std::uint64_t size = 0;
};

// A code of 0 means no failure; only FailNotMapped sets windowsPath, which Run then shows instead
// of posixPath.
struct Failure {
  int code = 0;
  std::string posixPath;
  std::string windowsPath;  // a path that has no POSIX form
};

// Any errno not listed here becomes kErrorUnknown.
int CodeFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // more than the destination takes in one file
      return kErrorDiskFull;
    default:
      return kErrorUnknown;
  }
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string::npos; }

// A lone "/" is kept so the root stays a path.
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// "/x" gives {"/","x"}, "name" gives {".","name"}; "/a/" would give an empty name, which is why
// callers strip trailing slashes first.
std::pair<std::string, std::string> SplitFolderAndName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The trailing slash in the prefix keeps "/ab" from counting as inside "/a".
bool IsInside(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  std::string prefix = folder == "/" ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

// On any error the path comes back unchanged, so the comparisons that use it still work on the
// plain path.
std::string Canonical(const std::string& path) {
  std::error_code error;
  std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
  return error ? path : StripTrailingSlashes(result.string());
}

// The umask can only be read by setting it, so it is set to 0 and put back once; the static keeps
// that first value for the process.
mode_t CurrentUmask() {
  static const mode_t mask = [] {
    mode_t old = umask(0);
    umask(old);
    return old;
  }();
  return mask;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  // Closes now and reports the close error (a full disc may show only here).
  int Close() {
    int result = close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string JoinBelow(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// E.g. size 5000 with block 4096 gives 2 blocks, 8192; size 0 gives 0; a product beyond 64 bits
// saturates at UINT64_MAX.
std::uint64_t RoundUp(std::uint64_t size, std::uint64_t block) {
  std::uint64_t blocks = size / block + (size % block != 0 ? 1 : 0);
  return blocks > UINT64_MAX / block ? UINT64_MAX : blocks * block;
}

// One copy run: the plan, then the work.
class CopyRun {
 public:
  CopyRun(bool confirmOverwrite, CopyObserver& observer)
      : confirm_(confirmOverwrite), observer_(observer) {}

  CopyOutcome Run(const std::vector<std::string>& sources, const std::string& destination);

 private:
  bool AddSource(const std::string& windowsSource);
  bool AddTopEntry(const std::string& source);
  bool AddFolderContents(const std::string& folder, const std::vector<std::string>& parts);
  bool AddEntry(const std::string& source, std::vector<std::string> parts, const struct stat& info);
  bool FitsFreeSpace();
  bool OpenDestination();
  bool Execute();
  int OpenFolder(const Entry& entry, std::size_t count);
  bool CopyFolder(const Entry& entry);
  bool CopyFileOrLink(const Entry& entry);
  bool MayReplace(const Entry& entry, const struct stat& existing, bool* skip);
  bool CopyRegularFile(const Entry& entry, int folder);
  bool CopyContents(int in, int out, const Entry& entry);
  bool CopyLink(const Entry& entry, int folder, const std::string& destination);
  bool LeaveOut(const Entry& entry);
  bool Report(std::uint64_t bytes, const std::string& name);
  bool Fail(int code, const std::string& posixPath);
  bool FailNotMapped(const std::string& windowsPath);

  bool confirm_;
  CopyObserver& observer_;
  std::string destination_;  // POSIX
  FileDescriptor destinationFd_;
  std::vector<Entry> entries_;
  std::vector<std::string> notCopied_;
  std::vector<std::string> openFolder_;  // below the destination
  FileDescriptor openFolderFd_;
  std::set<std::vector<std::string>> sweptFolders_;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
  Failure failure_;
  bool cancelled_ = false;
  bool skipped_ = false;  // an existing file kept by answering No
  std::unique_ptr<char[]> buffer_;
};

// Returns false so callers can write "return Fail(...)"; a later call overwrites an earlier
// failure.
bool CopyRun::Fail(int code, const std::string& posixPath) {
  failure_ = {code, posixPath, {}};
  return false;
}

// A path on a drive that is not mapped names no folder at all.
bool CopyRun::FailNotMapped(const std::string& windowsPath) {
  failure_ = {kErrorPathNotFound, {}, windowsPath};
  return false;
}

// done_ grows even on the last, cancelling call; a cancel is recorded as kErrorCancelled, and Run
// shows no error for it.
bool CopyRun::Report(std::uint64_t bytes, const std::string& name) {
  done_ += bytes;
  if (observer_.Progress(done_, total_, name)) return true;
  cancelled_ = true;
  return Fail(kErrorCancelled, {});
}

// The folder entry is pushed before AddFolderContents runs, so Execute makes each folder before
// anything inside it.
bool CopyRun::AddEntry(const std::string& source, std::vector<std::string> parts,
                       const struct stat& info) {
  std::string target = Join(destination_, JoinBelow(parts, '/'));
  if (S_ISDIR(info.st_mode)) {
    entries_.push_back({source, target, parts, EntryKind::Folder, 0});
    total_ += kCostPerEntry;
    return AddFolderContents(source, parts);
  }
  EntryKind kind = S_ISLNK(info.st_mode)   ? EntryKind::Link
                   : S_ISREG(info.st_mode) ? EntryKind::File
                                           : EntryKind::Special;  // devices, pipes, sockets
  std::uint64_t size = kind == EntryKind::File ? static_cast<std::uint64_t>(info.st_size) : 0;
  entries_.push_back({source, target, std::move(parts), kind, size});
  total_ += kCostPerEntry + size;
  return true;
}

// Names are sorted so the copy order does not depend on readdir; lstat keeps links as Link
// entries, so a link to a folder is never descended.
bool CopyRun::AddFolderContents(const std::string& folder, const std::vector<std::string>& parts) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return Fail(CodeFromErrno(errno), folder);
  std::vector<std::string> names;
  while (dirent* item = readdir(dir.get())) {
    std::string_view name = item->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string source = Join(folder, name);
    struct stat info {};
    // A single entry that cannot be examined fails the whole plan before anything is written.
    if (lstat(source.c_str(), &info) != 0) return Fail(CodeFromErrno(errno), source);
    std::vector<std::string> below = parts;
    below.push_back(name);
    if (!AddEntry(source, std::move(below), info)) return false;
  }
  return true;
}

// A matched source: refused when it would land on or inside itself.
bool CopyRun::AddTopEntry(const std::string& source) {
  // Canonical paths are compared: copying folder /a into /a/b gives target /a/b/a, inside /a,
  // hence DE_DESTSUBTREE; copying a file into its own folder gives target equal to source, hence
  // DE_SAMEFILE.
  struct stat info {};
  if (lstat(source.c_str(), &info) != 0) return Fail(CodeFromErrno(errno), source);
  std::string name = SplitFolderAndName(source).second;
  std::string canonicalSource = Canonical(source);
  std::string canonicalTarget = Join(Canonical(destination_), name);
  if (S_ISDIR(info.st_mode) && IsInside(canonicalTarget, canonicalSource)) {
    return Fail(DE_DESTSUBTREE, source);
  }
  if (canonicalTarget == canonicalSource) return Fail(DE_SAMEFILE, source);
  return AddEntry(source, {name}, info);
}

bool CopyRun::AddSource(const std::string& windowsSource) {
  const std::optional<std::string> mapped = AbsolutePosixPath(windowsSource, "");
  if (!mapped) return FailNotMapped(windowsSource);
  std::string source = StripTrailingSlashes(*mapped);
  auto [folder, name] = SplitFolderAndName(source);
  if (name.empty()) return Fail(DE_INVALIDFILES, source);  // the root itself
  // Only the last component may hold wildcards; without them the source must exist as named.
  if (!HasWildcard(name)) return AddTopEntry(source);

  struct stat info {};
  // stat here follows links, so a folder reached through a link is searched.
  if (stat(folder.c_str(), &info) != 0) return Fail(CodeFromErrno(errno), folder);
  if (!S_ISDIR(info.st_mode)) return Fail(kErrorPathNotFound, folder);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return Fail(CodeFromErrno(errno), folder);
  std::vector<std::string> matches;
  while (dirent* item = readdir(dir.get())) {
    std::string_view entry = item->d_name;
    if (entry == "." || entry == "..") continue;
    if (files::MatchesWildcard(name, entry)) matches.emplace_back(entry);
  }
  // A pattern that matches nothing adds no entries and is no failure.
  std::sort(matches.begin(), matches.end());
  for (const std::string& match : matches) {
    if (!AddTopEntry(Join(folder, match))) return false;
  }
  return true;
}

// The files' sizes against the destination's free space, before anything
// is written: a copy that cannot fit would only fill the disk.
bool CopyRun::FitsFreeSpace() {
  // Example: available 10000, block 4096, files of 5000 and 3000 bytes: 8192 fits, then 4096
  // exceeds the 1808 left, so the run stops as disk full.
  std::uint64_t available = 0;
  std::uint64_t block = 0;
  if (!files::FreeSpaceAt(destination_, available, block)) return true;  // nothing tells
  std::uint64_t needed = 0;
  for (const Entry& entry : entries_) {
    if (entry.kind != EntryKind::File) continue;
    std::uint64_t size = RoundUp(entry.size, block);
    // needed never exceeds available here, so the subtraction cannot wrap.
    if (size > available - needed) {
      failure_ = {kErrorDiskFull, {}, {}};
      return false;
    }
    needed += size;
  }
  return true;
}

// The destination as its path names it (its own links are the user's
// choice); every level below it is walked without following links.
bool CopyRun::OpenDestination() {
  std::error_code error;
  // The error is ignored; the stat that follows reports why the destination is unusable.
  std::filesystem::create_directories(destination_, error);
  struct stat info {};
  if (stat(destination_.c_str(), &info) != 0) return Fail(CodeFromErrno(errno), destination_);
  if (!S_ISDIR(info.st_mode)) return Fail(DE_FLDDESTISFILE, destination_);
  destinationFd_.Reset(open(destination_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (destinationFd_.get() < 0) return Fail(CodeFromErrno(errno), destination_);
  return true;
}

// The folder holding the first `count` parts of the entry's target, made
// when missing, and kept open for the entries that follow it; -2 when a
// link (or a file) stands where a folder should be and the entry is to be
// left out, -1 on failure.
int CopyRun::OpenFolder(const Entry& entry, std::size_t count) {
  std::vector<std::string> folder(entry.parts.begin(),
                                  entry.parts.begin() + static_cast<std::ptrdiff_t>(count));
  // Count 0 is the destination itself; each folder is swept of stale spares only the first time
  // this run opens it.
  if (count == 0) {
    if (sweptFolders_.insert(folder).second) files::RemoveStaleSpares(destinationFd_.get());
    return destinationFd_.get();
  }
  // Entries of one folder follow each other in entries_, so one cached descriptor serves them all.
  if (openFolderFd_.get() >= 0 && folder == openFolder_) return openFolderFd_.get();
  std::size_t level = 0;
  openFolder_.clear();
  openFolderFd_.Reset(files::OpenFolderBelow(destinationFd_.get(), folder, count, true, level));
  if (openFolderFd_.get() >= 0) {
    openFolder_ = folder;
    if (sweptFolders_.insert(folder).second) files::RemoveStaleSpares(openFolderFd_.get());
    return openFolderFd_.get();
  }
  int error = errno;
  // Cut to the first level+1 parts, as OpenFolderBelow left in level, to name the path that was
  // checked.
  folder.resize(level + 1);
  std::string path = Join(destination_, JoinBelow(folder, '/'));
  struct stat info {};
  // A link where a folder should be is left out rather than followed or failed.
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return -2;
  if (error == ENOTDIR || (error == EEXIST && lstat(path.c_str(), &info) == 0)) {
    Fail(DE_FLDDESTISFILE, path);
  } else {
    Fail(CodeFromErrno(error), path);
  }
  return -1;
}

// The entry counts as done so the bar still reaches its end; a non-empty notCopied_ makes Run
// answer kErrorPartialCopy.
bool CopyRun::LeaveOut(const Entry& entry) {
  notCopied_.push_back(JoinBelow(entry.parts, '\\'));
  return Report(kCostPerEntry + entry.size, entry.source);
}

bool CopyRun::CopyFolder(const Entry& entry) {
  int folder = OpenFolder(entry, entry.parts.size());
  if (folder == -2) return LeaveOut(entry);
  if (folder < 0) return false;
  return Report(kCostPerEntry, entry.source);
}

bool CopyRun::MayReplace(const Entry& entry, const struct stat& existing, bool* skip) {
  // A folder is never replaced by a file or link.
  if (S_ISDIR(existing.st_mode)) return Fail(DE_FILEDESTISFLD, entry.target);
  struct stat source {};
  if (lstat(entry.source.c_str(), &source) != 0) return Fail(CodeFromErrno(errno), entry.source);
  // The same device and inode means copying a file onto itself, e.g. through a hard link, which
  // would destroy it.
  if (source.st_dev == existing.st_dev && source.st_ino == existing.st_ino) {
    return Fail(DE_SAMEFILE, entry.source);
  }
  if (!confirm_) return true;
  OverwriteQuestion question;
  question.target = files::ToWindows(entry.target);
  // A link's mode bits say nothing about writing, so it never counts as read-only.
  question.readOnly = !S_ISLNK(existing.st_mode) && (existing.st_mode & S_IWUSR) == 0;
  question.existing = {static_cast<std::uint64_t>(existing.st_size), existing.st_mtim.tv_sec};
  question.replacement = {static_cast<std::uint64_t>(source.st_size), source.st_mtim.tv_sec};
  switch (observer_.AskOverwrite(question)) {
    case OverwriteAnswer::YesToAll:
      // YesToAll clears confirm_, so no later file of this run asks again.
      confirm_ = false;
      return true;
    case OverwriteAnswer::Yes:
      return true;
    case OverwriteAnswer::No:
      *skip = skipped_ = true;
      return true;
    case OverwriteAnswer::Cancel:
      break;
  }
  cancelled_ = true;
  return Fail(kErrorCancelled, {});
}

bool CopyRun::CopyContents(int in, int out, const Entry& entry) {
  // copy_file_range is tried first; errors meaning it cannot work here switch this file to
  // read/write for good, while EINTR retries either way.
  bool useCopyRange = true;
  for (;;) {
    ssize_t copied = -1;
    if (useCopyRange) {
      copied = copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
      if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                         errno == EOPNOTSUPP || errno == EPERM)) {
        useCopyRange = false;
        continue;
      }
    } else {
      if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
      copied = read(in, buffer_.get(), kBufferSize);
      for (ssize_t written = 0; copied > 0 && written < copied;) {
        ssize_t step = write(out, buffer_.get() + written, copied - written);
        if (step < 0 && errno != EINTR) return Fail(CodeFromErrno(errno), entry.target);
        if (step > 0) written += step;
      }
    }
    if (copied < 0) {
      if (errno == EINTR) continue;
      return Fail(CodeFromErrno(errno), entry.source);
    }
    // A return of 0 means the source's end; both paths advance the file offsets themselves.
    if (copied == 0) return true;
    if (!Report(static_cast<std::uint64_t>(copied), entry.source)) return false;
  }
}

// Writes the file under a spare name beside its own and renames it when
// whole, keeping mode bits and times: a copy that fails or is killed never
// leaves a part of a file under the real name, nor costs the file it was
// to replace.
bool CopyRun::CopyRegularFile(const Entry& entry, int folder) {
  // O_NOFOLLOW refuses a link put in place of the file since the plan; mode and times come from
  // the opened file.
  FileDescriptor in(open(entry.source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (in.get() < 0 || fstat(in.get(), &info) != 0) {
    return Fail(CodeFromErrno(errno), entry.source);
  }
  mode_t mode = info.st_mode & 0777;
  const std::string& name = entry.parts.back();
  std::string spare;
  // The spare starts at 0600 so partial content is private; the final mode, less the umask, is set
  // only once the content is whole.
  FileDescriptor out(files::CreateSpareAt(folder, name, 0600, spare));
  if (out.get() < 0) return Fail(CodeFromErrno(errno), entry.target);
  posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  const timespec times[2] = {info.st_atim, info.st_mtim};
  bool ok = CopyContents(in.get(), out.get(), entry);
  // The close result is checked because a full disk may show only there; Close leaves the
  // descriptor at -1, so nothing closes it twice.
  if (ok && (fchmod(out.get(), mode & ~CurrentUmask()) != 0 || futimens(out.get(), times) != 0 ||
             out.Close() != 0)) {
    ok = Fail(CodeFromErrno(errno), entry.target);
  }
  if (ok && renameat(folder, spare.c_str(), folder, name.c_str()) != 0) {
    ok = Fail(CodeFromErrno(errno), entry.target);
  }
  // On any failure the spare is removed, leaving the original target untouched.
  if (!ok) unlinkat(folder, spare.c_str(), 0);
  return ok;
}

// A link that stays inside the destination, made under a spare name and
// renamed over what was there.
bool CopyRun::CopyLink(const Entry& entry, int folder, const std::string& destination) {
  const std::string& name = entry.parts.back();
  char spare[files::kSpareNameRoom];
  if (!files::MakeUnderSpareName(name, files::ThisProcess(), spare, [&](const char* candidate) {
        return symlinkat(destination.c_str(), folder, candidate) == 0;
      })) {
    // Every spare name taken is no error of the system's.
    return Fail(errno == EEXIST ? kErrorUnknown : CodeFromErrno(errno), entry.target);
  }
  if (renameat(folder, spare, folder, name.c_str()) == 0) return true;
  int error = errno;
  unlinkat(folder, spare, 0);
  return Fail(CodeFromErrno(error), entry.target);
}

bool CopyRun::CopyFileOrLink(const Entry& entry) {
  if (entry.kind == EntryKind::Special) return LeaveOut(entry);
  std::string target;  // of a link
  if (entry.kind == EntryKind::Link) {
    // readlink writes no NUL, so the string is cut to the returned length.
    target.resize(PATH_MAX);
    ssize_t length = readlink(entry.source.c_str(), target.data(), target.size());
    if (length < 0) return Fail(CodeFromErrno(errno), entry.source);
    target.resize(static_cast<std::size_t>(length));
    // A link whose target would lead outside the copied tree is left out.
    if (!files::LinkStaysBelow(entry.parts, target)) return LeaveOut(entry);
  }
  int folder = OpenFolder(entry, entry.parts.size() - 1);
  if (folder == -2) return LeaveOut(entry);
  if (folder < 0) return false;
  struct stat existing {};
  // AT_SYMLINK_NOFOLLOW so an existing link is itself what gets replaced, not its target.
  bool replacing = fstatat(folder, entry.parts.back().c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  bool skip = false;
  if (replacing && !MayReplace(entry, existing, &skip)) return false;
  if (!skip) {
    bool ok = entry.kind == EntryKind::Link ? CopyLink(entry, folder, target)
                                            : CopyRegularFile(entry, folder);
    if (!ok) return false;
  }
  // Skipped bytes still count, so the bar reaches its end.
  return Report(kCostPerEntry + (skip ? entry.size : 0), entry.source);
}

bool CopyRun::Execute() {
  // Stops at the first failure; entries already copied stay on disk.
  for (const Entry& entry : entries_) {
    bool ok = entry.kind == EntryKind::Folder ? CopyFolder(entry) : CopyFileOrLink(entry);
    if (!ok) return false;
  }
  return true;
}

CopyOutcome CopyRun::Run(const std::vector<std::string>& sources, const std::string& destination) {
  const std::optional<std::string> mapped = AbsolutePosixPath(destination, "");
  destination_ = StripTrailingSlashes(mapped.value_or(std::string()));
  // No sources or an empty destination fails as DE_INVALIDFILES before any mapping or planning.
  bool planned = !sources.empty() && !destination.empty();
  if (!planned) failure_ = {DE_INVALIDFILES, {}, {}};
  if (planned && !mapped) planned = FailNotMapped(destination);
  for (std::size_t i = 0; planned && i < sources.size(); ++i) {
    planned = AddSource(sources[i]);
  }
  // Execute's result is not needed: failure_ already holds it.
  if (planned && FitsFreeSpace() && OpenDestination()) Execute();
  // Left-out entries take priority over a skip, which is then reported only by its flag.
  if (failure_.code == 0 && !notCopied_.empty()) {
    return {kErrorPartialCopy, skipped_, std::move(notCopied_)};
  }
  // Only skipped files and no other failure reads as DE_OPCANCELLED with the cancelled flag set.
  if (failure_.code == 0 && skipped_) return {DE_OPCANCELLED, true, {}};
  if (failure_.code != 0 && !cancelled_) {
    const std::string shown = !failure_.windowsPath.empty() ? failure_.windowsPath
                              : failure_.posixPath.empty()  ? std::string()
                                                            : files::ToWindows(failure_.posixPath);
    observer_.ShowError(failure_.code, shown);
  }
  return {failure_.code, cancelled_, {}};
}

}  // namespace

CopyOutcome CopyIntoFolder(const std::vector<std::string>& sources, const std::string& destination,
                           bool confirmOverwrite, CopyObserver& observer) {
  // A fresh CopyRun per call, so no state such as confirm_ or swept folders carries into the next
  // copy.
  return CopyRun(confirmOverwrite, observer).Run(sources, destination);
}

}  // namespace platform::shell
