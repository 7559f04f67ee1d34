/*
 * Writes archive members only below one base folder, through descriptors opened level by level.
 * OpenFolderChain caches the last folder chain it opened, and ParentFolder sweeps stale spares
 * from each folder once, keyed by device and inode. A member file goes through CreateFile and then
 * FinishFile or DiscardFile; between those calls it counts in openFiles_. While that count is
 * above zero, folders dropped from the cache wait in heldFolders_, because an open file's `folder`
 * may still name them. Links and folders are made directly, without this file life cycle.
 */
#include "archivers/core/safe_extract.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/files/below.h"
#include "platform/files/read_at.h"
#include "platform/files/spare.h"

namespace archivers {

namespace {

// Makes each missing level of an absolute path, as the Windows libraries
// create a missing destination folder.
int OpenOrCreateBase(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only a missing absolute path is built; an existing folder, another error, or a relative path
  // returns open's own result.
  if (fd >= 0 || errno != ENOENT || path.empty() || path.front() != '/') return fd;
  fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::size_t start = 1;
  // Walks from "/" one component at a time, creating each missing level. For "/a//b" the parts are
  // "a", "" (skipped) and "b". For "/a/", start reaches the size after "a" and the loop ends.
  while (fd >= 0 && start < path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty()) continue;
    // The next level is opened before the current descriptor closes; a failure leaves fd at -1 and
    // ends the loop.
    int next = platform::files::OpenFolderAt(fd, part, true);
    close(fd);
    fd = next;
  }
  return fd;
}

}  // namespace

SafeExtractor::SafeExtractor(const std::string& basePosixPath)
    : baseFd_(OpenOrCreateBase(basePosixPath)) {}

std::unique_ptr<SafeExtractor> SafeExtractor::Twin() const {
  // The twin owns its own close-on-exec duplicate of the base, so either extractor can close
  // without harming the other.
  const int fd = baseFd_ >= 0 ? fcntl(baseFd_, F_DUPFD_CLOEXEC, 0) : -1;
  if (fd < 0) return nullptr;
  return std::unique_ptr<SafeExtractor>(new SafeExtractor(OwnBase{fd}));
}

SafeExtractor::~SafeExtractor() {
  // Forcing the count to zero lets FileClosed close every held folder, and then ForgetCachedFolder
  // closes the cached one directly.
  openFiles_ = 0;
  FileClosed();
  ForgetCachedFolder();
  if (baseFd_ >= 0) close(baseFd_);
}

void SafeExtractor::ForgetCachedFolder() {
  if (cachedFd_ >= 0) {
    if (openFiles_ > 0) {
      heldFolders_.push_back(cachedFd_);  // an open file still names it
    } else {
      close(cachedFd_);
    }
  }
  cachedFd_ = -1;
  cachedPath_.clear();
}

void SafeExtractor::FileClosed() {
  // Held folders close only once the last open file is finished. With two files open, finishing
  // the first leaves the count at 1 and returns early.
  if (openFiles_ > 0 && --openFiles_ > 0) return;
  for (int fd : heldFolders_) close(fd);
  heldFolders_.clear();
}

int SafeExtractor::OpenFolderChain(const std::vector<std::string>& parts, std::size_t count) {
  // The base itself is returned for zero levels and is never cached.
  if (count == 0) return baseFd_;
  // A hit needs the same depth and equal components; a longer or shorter chain reopens from the
  // base.
  if (cachedFd_ >= 0 && cachedPath_.size() == count &&
      std::equal(cachedPath_.begin(), cachedPath_.end(), parts.begin())) {
    return cachedFd_;
  }
  std::size_t failedLevel = 0;
  int fd = platform::files::OpenFolderBelow(baseFd_, parts, count, true, failedLevel);
  if (fd < 0) return -1;
  // The old cache is dropped only after a successful open, so a failed open keeps it.
  ForgetCachedFolder();
  lastSwept_ = -1;  // the number may now name another folder
  cachedFd_ = fd;
  cachedPath_.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(count));
  return fd;
}

int SafeExtractor::ParentFolder(const std::vector<std::string>& parts) {
  // A one-component path lives in the base folder; an empty one gives -1.
  const int folder = parts.empty() ? -1 : OpenFolderChain(parts, parts.size() - 1);
  // Members of one folder follow each other: look at it once per run of them.
  if (folder >= 0 && folder != lastSwept_) {
    SweepOnce(folder);
    lastSwept_ = folder;
  }
  return folder;
}

void SafeExtractor::SweepOnce(int folder) {
  struct stat st {};
  // Keying by device and inode sweeps a folder once, even when different paths reach it. If fstat
  // fails, no sweep happens.
  if (fstat(folder, &st) != 0 || !swept_.insert({st.st_dev, st.st_ino}).second) return;
  platform::files::RemoveStaleSpares(folder);
}

namespace {

// What a name already in use means for a new member there: a folder is
// never replaced, and the overwrite rule may keep what is there. Empty
// when the member is to be made (`replacing` tells whether over something).
std::optional<SafeExtractor::Outcome> ExistingNameRule(int dir, const std::string& name,
                                                       std::int64_t mtime, OverwriteRule rule,
                                                       bool& replacing) {
  struct stat existing {};
  // A link at the name counts as existing; its target is never looked at.
  replacing = fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (!replacing) return std::nullopt;
  if (S_ISDIR(existing.st_mode)) return SafeExtractor::Outcome::Failed;
  if (rule == OverwriteRule::Never) return SafeExtractor::Outcome::Skipped;
  // With IfNewer, an existing mtime of 100 keeps a member stamped 100 and gives way to one stamped
  // 101.
  if (rule == OverwriteRule::IfNewer && existing.st_mtime >= mtime) {
    return SafeExtractor::Outcome::Skipped;
  }
  return std::nullopt;
}

}  // namespace

bool SafeExtractor::KeepsExisting(const std::vector<std::string>& parts, std::int64_t mtime,
                                  OverwriteRule rule) {
  if (rule == OverwriteRule::Always) return false;
  const int dir = ParentFolder(parts);
  bool replacing = false;
  // A parent that cannot be opened, or a folder at the name, is not Skipped, so this returns false
  // and CreateFile then reports Failed.
  const auto ends =
      dir >= 0 ? ExistingNameRule(dir, parts.back(), mtime, rule, replacing) : std::nullopt;
  return ends == Outcome::Skipped;
}

SafeExtractor::Outcome SafeExtractor::CreateFile(const std::vector<std::string>& parts,
                                                 unsigned mode, std::int64_t mtime,
                                                 OverwriteRule rule, OpenFile& file) {
  file = OpenFile{};
  int dir = ParentFolder(parts);
  if (dir < 0) return Outcome::Failed;
  const std::string& name = parts.back();
  // Where every member replaces what is there, the rename settles it: it
  // takes the name over a file or a link and fails over a folder.
  bool replacing = false;
  if (rule != OverwriteRule::Always) {
    if (auto ends = ExistingNameRule(dir, name, mtime, rule, replacing)) return *ends;
  }
  // The owner can always write while extracting. Mode 0400 gives 0600, mode 0 gives 0644, and 0755
  // stays 0755. FinishFile later takes write access away again.
  unsigned perm = (mode & 0777) != 0 ? (mode & 0777) | 0600 : 0644;
  file.folder = dir;
  file.name = name;
  // Written without a name, or under a spare name, and named when whole:
  // a member cut short (a kill, a full disk) never lies under its own
  // name, and a replacement takes the name whole, also over a link, which
  // it never follows.
  file.fd = platform::files::CreateUnnamedAt(file.folder, perm);
  file.unnamed = file.fd >= 0;
  if (!file.unnamed) file.fd = platform::files::CreateSpareAt(file.folder, name, perm, file.spare);
  if (file.fd >= 0) {
    // The count keeps the parent folder open until FinishFile or DiscardFile.
    ++openFiles_;
    return Outcome::Created;
  }
  // Resetting leaves folder at -1, so a later DiscardFile does not lower the count.
  file = OpenFile{};
  return Outcome::Failed;
}

bool SafeExtractor::FinishFile(OpenFile& file, std::uint64_t sparseSize, unsigned mode,
                               std::int64_t mtime, long mtimeNsec) {
  bool ok = true;
  struct stat st {};
  // Only grows the file: an unwritten trailing hole becomes size, and a file already that long is
  // left alone.
  if (sparseSize > 0 && fstat(file.fd, &st) == 0 &&
      static_cast<std::uint64_t>(st.st_size) < sparseSize) {
    ok = ftruncate(file.fd, static_cast<off_t>(sparseSize)) == 0;  // the trailing hole
  }
  struct timespec times[2] = {{static_cast<time_t>(mtime), mtimeNsec},
                              {static_cast<time_t>(mtime), mtimeNsec}};
  futimens(file.fd, times);
  // A read-only member stays read-only; set-id and sticky bits never come.
  if ((mode & 0777) != 0 && (mode & 0200) == 0) fchmod(file.fd, mode & 0555);
  // Naming comes after size, times and permissions, so the name appears only on a complete file.
  if (ok && file.unnamed) ok = NameUnnamed(file);
  // close always runs, and its failure also fails the finish.
  ok = close(file.fd) == 0 && ok;
  file.fd = -1;
  if (ok && !file.spare.empty()) {
    ok = renameat(file.folder, file.spare.c_str(), file.folder, file.name.c_str()) == 0;
  }
  if (!ok) {
    // errno is saved because DiscardFile's close and unlink calls may change it.
    const int error = errno;
    DiscardFile(file);
    errno = error;
    return false;
  }
  file = OpenFile{};
  FileClosed();
  return true;
}

bool SafeExtractor::NameUnnamed(OpenFile& file) {
  if (platform::files::NameUnnamedAt(file.fd, file.folder, file.name.c_str())) {
    file.unnamed = false;
    return true;
  }
  // EEXIST means the name is taken: the file is linked under a spare name instead, and FinishFile
  // renames that over the old file. Any other error falls back to copying the bytes.
  if (errno != EEXIST) return CopyIntoSpare(file);
  char spare[platform::files::kSpareNameRoom];
  if (!platform::files::MakeUnderSpareName(
          file.name, platform::files::ThisProcess(), spare, [&](const char* candidate) {
            return platform::files::NameUnnamedAt(file.fd, file.folder, candidate);
          })) {
    return false;
  }
  file.unnamed = false;
  file.spare = spare;
  return true;
}

bool SafeExtractor::CopyIntoSpare(OpenFile& file) {
  struct stat st {};
  if (fstat(file.fd, &st) != 0) return false;
  std::string spare;
  const int copy =
      platform::files::CreateSpareAt(file.folder, file.name, st.st_mode & 07777, spare);
  if (copy < 0) return false;
  bool ok = true;
  char buffer[64 * 1024];
  for (std::uint64_t at = 0; ok;) {
    const ssize_t n = platform::files::ReadSomeAt(file.fd, at, buffer, sizeof buffer);
    // A read of 0 marks the end; a negative read fails the copy.
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = platform::files::WriteAll(copy, {buffer, static_cast<std::size_t>(n)});
    at += static_cast<std::uint64_t>(n);
  }
  // Copies the access and modification times FinishFile has already set.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ok = ok && futimens(copy, times) == 0;
  if (!ok) {
    const int error = errno;
    close(copy);
    // Only the spare is removed. The unnamed descriptor stays in `file` for FinishFile to close.
    unlinkat(file.folder, spare.c_str(), 0);
    errno = error;
    return false;
  }
  // From here on, the copy is the file that FinishFile closes and renames.
  close(file.fd);
  file.fd = copy;
  file.unnamed = false;
  file.spare = std::move(spare);
  return true;
}

void SafeExtractor::DiscardFile(OpenFile& file) {
  if (file.fd >= 0) close(file.fd);
  // An unnamed file goes with its descriptor.
  const std::string& written = file.spare.empty() ? file.name : file.spare;
  // An unnamed file vanishes with its descriptor. A file that took its own name, with no spare, is
  // unlinked under that name.
  if (file.folder >= 0 && !file.unnamed && !written.empty()) {
    unlinkat(file.folder, written.c_str(), 0);
  }
  // A folder at or above zero means CreateFile succeeded and counted this file.
  const bool made = file.folder >= 0;
  file = OpenFile{};
  if (made) FileClosed();
}

bool SafeExtractor::MakeDirectory(const std::vector<std::string>& parts) {
  return OpenFolderChain(parts, parts.size()) >= 0;
}

bool SafeExtractor::MakeHardLink(const std::vector<std::string>& parts,
                                 const std::vector<std::string>& targetParts, OverwriteRule rule) {
  if (targetParts.empty()) return false;
  int targetDir = OpenFolderChain(targetParts, targetParts.size() - 1);
  if (targetDir < 0) return false;
  // ParentFolder may replace the cached folder and close targetDir when no file is open, so a
  // private duplicate is used.
  int targetDirCopy = dup(targetDir);
  if (targetDirCopy < 0) return false;
  bool ok = false;
  struct stat target {};
  // Only a regular file, never a link or folder, can be a target.
  if (fstatat(targetDirCopy, targetParts.back().c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(target.st_mode)) {
    int dir = ParentFolder(parts);
    struct stat existing {};
    if (dir >= 0) {
      const std::string& name = parts.back();
      bool exists = fstatat(dir, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
      if (exists && rule == OverwriteRule::Never) {
        ok = true;
      } else {
        // Other rules unlink whatever non-folder is at the name; a folder there makes linkat fail.
        if (exists && !S_ISDIR(existing.st_mode)) unlinkat(dir, name.c_str(), 0);
        ok = linkat(targetDirCopy, targetParts.back().c_str(), dir, name.c_str(), 0) == 0;
      }
    }
  }
  close(targetDirCopy);
  return ok;
}

SafeExtractor::Outcome SafeExtractor::MakeSymlink(const std::vector<std::string>& parts,
                                                  const std::string& target, std::int64_t mtime,
                                                  OverwriteRule rule) {
  int dir = ParentFolder(parts);
  if (dir < 0) return Outcome::Failed;
  const std::string& name = parts.back();
  bool replacing = false;
  // Unlike CreateFile, Always also passes through here, so a folder at the name fails.
  if (auto ends = ExistingNameRule(dir, name, mtime, rule, replacing)) return *ends;
  // Made under a spare name and renamed over the old one, so a failure
  // leaves the old one as it was.
  char spare[platform::files::kSpareNameRoom];
  if (!platform::files::MakeUnderSpareName(
          name, platform::files::ThisProcess(), spare,
          [&](const char* candidate) { return symlinkat(target.c_str(), dir, candidate) == 0; })) {
    return Outcome::Failed;
  }
  struct timespec times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
  // AT_SYMLINK_NOFOLLOW stamps the link itself, not its target; the result is ignored.
  utimensat(dir, spare, times, AT_SYMLINK_NOFOLLOW);
  if (renameat(dir, spare, dir, name.c_str()) == 0) return Outcome::Created;
  // A failed rename removes the spare and leaves the old entry as it was.
  unlinkat(dir, spare, 0);
  return Outcome::Failed;
}

}  // namespace archivers
