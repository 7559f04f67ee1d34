/*
 * Opens folders one level at a time with openat and O_NOFOLLOW, so a path below a base descriptor
 * is walked without following any link. OpenFolderAt handles one level, creating it when asked;
 * OpenFolderBelow chains it over a list of parts; IsFolderBelowThroughNoLink uses that chain to
 * test a Windows path against a Windows folder. LinkStaysBelow judges a link target by its text
 * alone, and FreeSpaceAt climbs to the nearest existing folder before asking statvfs.
 */
#include "platform/files/below.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/files/files.h"

namespace platform::files {

int OpenFolderAt(int parentFd, const std::string& name, bool create) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(parentFd, name.c_str(), kFlags);
  // Returns at once on success, when not creating, or on any error but a missing folder, such as
  // ELOOP for a link.
  if (fd >= 0 || !create || errno != ENOENT) return fd;
  // EEXIST is accepted because the folder may appear between the two calls; the second openat
  // still refuses a link there.
  if (mkdirat(parentFd, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  return openat(parentFd, name.c_str(), kFlags);
}

int OpenFolderBelow(int baseFd, const std::vector<std::string>& parts, std::size_t count,
                    bool create, std::size_t& failedLevel) {
  // The base is duplicated so the loop can close every level, the first included, without closing
  // the caller's descriptor; a count of 0 returns the duplicate.
  int fd = fcntl(baseFd, F_DUPFD_CLOEXEC, 0);
  for (std::size_t i = 0; i < count && fd >= 0; ++i) {
    int next = OpenFolderAt(fd, parts[i], create);
    // errno is saved around close so the caller sees the openat error.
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
  // The trailing slash stops "/data" from matching "/database/x"; the root stays "/".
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
  // A path naming the folder itself is not below it.
  if (parts.empty()) return false;
  // Opened without O_NOFOLLOW, so links in the folder's own path are allowed.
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
  // Example: linkParts {"a", "b", "l"} gives 2 levels; "../../x" passes, "../../../x" fails at the
  // third "..", and "x/../y" fails because it climbs after descending.
  std::size_t levels = linkParts.size() - 1;  // folders between the base and the link
  bool descending = false;
  std::size_t start = 0;
  // The "<=" also examines the part after the last slash; a trailing slash yields an empty part,
  // which is ignored.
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

bool FreeSpaceAt(const std::string& posixPath, std::uint64_t& bytes, std::uint64_t& blockSize) {
  std::string path = posixPath;
  struct statvfs fs {};
  while (statvfs(path.c_str(), &fs) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    // Example: a missing "/a/b/c" is retried as "/a/b", then "/a", then "/"; a relative path with
    // no slash left answers false.
    path.resize(slash == 0 ? 1 : slash);
  }
  // f_bavail counts the blocks free to unprivileged users, in f_frsize units, with f_bsize used
  // when f_frsize is 0; a zero block size answers false.
  blockSize = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  bytes = static_cast<std::uint64_t>(fs.f_bavail) * blockSize;
  return blockSize != 0;
}

}  // namespace platform::files
