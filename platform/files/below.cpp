#include "platform/files/below.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>

#include "platform/files/files.h"

namespace platform::files {
namespace {

constexpr std::string_view kSparePrefix = ".~";
constexpr std::string_view kSpareSuffix = ".tmp";
constexpr std::size_t kLongestName = 255;

// The number ending `text` after its last "."; the text before it stays.
bool TakeNumber(std::string_view& text, long long& number) {
  std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == text.size()) return false;
  const char* first = text.data() + dot + 1;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last || number <= 0) return false;
  text = text.substr(0, dot);
  return true;
}

// The process that made a spare, or 0 when the name is no spare.
pid_t SpareOwner(std::string_view name) {
  if (!name.starts_with(kSparePrefix) || !name.ends_with(kSpareSuffix)) return 0;
  std::string_view middle =
      name.substr(kSparePrefix.size(), name.size() - kSparePrefix.size() - kSpareSuffix.size());
  long long counter = 0;
  long long pid = 0;
  if (!TakeNumber(middle, counter) || !TakeNumber(middle, pid)) return 0;
  return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int OpenFolderAt(int parentFd, const std::string& name, bool create) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(parentFd, name.c_str(), kFlags);
  if (fd >= 0 || !create || errno != ENOENT) return fd;
  if (mkdirat(parentFd, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  return openat(parentFd, name.c_str(), kFlags);
}

int OpenFolderBelow(int baseFd, const std::vector<std::string>& parts, std::size_t count,
                    bool create, std::size_t& failedLevel) {
  int fd = fcntl(baseFd, F_DUPFD_CLOEXEC, 0);
  for (std::size_t i = 0; i < count && fd >= 0; ++i) {
    int next = OpenFolderAt(fd, parts[i], create);
    int error = errno;
    close(fd);
    fd = next;
    errno = error;
    if (fd < 0) failedLevel = i;
  }
  return fd;
}

bool IsFolderBelowThroughNoLink(std::string_view windowsFolder, std::string_view windowsPath) {
  std::optional<std::string> folder = MapToPosix(windowsFolder);
  std::optional<std::string> path = MapToPosix(windowsPath);
  if (!folder || !path || folder->empty() || folder->front() != '/') return false;
  while (folder->size() > 1 && folder->back() == '/') folder->pop_back();
  const std::string prefix = *folder == "/" ? *folder : *folder + "/";
  if (!path->starts_with(prefix)) return false;
  std::vector<std::string> parts;
  std::size_t start = prefix.size();
  while (start < path->size()) {
    std::size_t slash = path->find('/', start);
    if (slash == std::string::npos) slash = path->size();
    std::string part = path->substr(start, slash - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = slash + 1;
  }
  if (parts.empty()) return false;
  int base = open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return false;
  std::size_t failedLevel = 0;
  int fd = OpenFolderBelow(base, parts, parts.size(), false, failedLevel);
  close(base);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool LinkStaysBelow(const std::vector<std::string>& linkParts, std::string_view target) {
  if (linkParts.empty() || target.empty() || target.front() == '/') return false;
  std::size_t levels = linkParts.size() - 1;  // folders between the base and the link
  bool descending = false;
  std::size_t start = 0;
  while (start <= target.size()) {
    std::size_t slash = target.find('/', start);
    if (slash == std::string_view::npos) slash = target.size();
    std::string_view part = target.substr(start, slash - start);
    if (part == "..") {
      // A later ".." could climb back out through another link.
      if (descending || levels == 0) return false;
      --levels;
    } else if (!part.empty() && part != ".") {
      descending = true;
    }
    start = slash + 1;
  }
  return true;
}

std::string SpareName(std::string_view name) {
  static std::atomic<unsigned> counter{0};
  const std::string tail =
      "." + std::to_string(getpid()) + "." + std::to_string(++counter) + std::string(kSpareSuffix);
  const std::size_t room = kLongestName - kSparePrefix.size() - tail.size();
  return std::string(kSparePrefix) + std::string(name.substr(0, room)) + tail;
}

int CreateSpareAt(int folder, std::string_view name, mode_t mode, std::string& spare) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  for (int attempt = 0; attempt < 100; ++attempt) {
    spare = SpareName(name);
    int fd = openat(folder, spare.c_str(), kFlags, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveStaleSpares(int folder) {
  int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
  if (!dir) {
    close(fd);
    return;
  }
  while (dirent* item = readdir(dir.get())) {
    const pid_t owner = SpareOwner(item->d_name);
    if (owner == 0 || owner == getpid() || ProcessRuns(owner)) continue;
    struct stat info {};
    if (fstatat(folder, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) unlinkat(folder, item->d_name, 0);
  }
}

bool FreeSpaceAt(const std::string& posixPath, std::uint64_t& bytes, std::uint64_t& blockSize) {
  std::string path = posixPath;
  struct statvfs fs {};
  while (statvfs(path.c_str(), &fs) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    path.resize(slash == 0 ? 1 : slash);
  }
  blockSize = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  bytes = static_cast<std::uint64_t>(fs.f_bavail) * blockSize;
  return blockSize != 0;
}

}  // namespace platform::files
