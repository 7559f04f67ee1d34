/*
 * Disk side of profile files: reads bounded in size, stamps that mark which version of a file was
 * seen (device, inode, size, modification time), checks on whether a write would be refused, and
 * replacement of a whole file. A bounded read takes its stamp from the same descriptor it reads. A
 * replacement stamps the file after writing it, so both results can be compared with a later
 * StampOf.
 */
#include "platform/profile/ini_disk.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/files/whole_file.h"

namespace platform {

bool IsWriteRefused(const WriteTargetState& state) {
  // A missing or unwritable folder, or a read-only mount, refuses the write; so does an existing
  // file that is not regular or lacks the owner's write bit.
  if (!state.folderExists || !state.folderWritable || state.mountReadOnly) return true;
  if (state.fileExists && (!state.fileIsRegular || !state.fileOwnerWritable)) return true;
  return false;
}

namespace ini {

namespace {

FileStamp StampFrom(const struct stat& st) {
  FileStamp stamp;
  if (!S_ISREG(st.st_mode)) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim;
  return stamp;
}

// Reads to the end; false past limit bytes. The first read has room for
// the size the file had and one byte more, which tells a file that grew:
// room for more than that would only be zeroed for nothing.
bool ReadAll(int fd, std::string& content, std::size_t expected, std::size_t limit) {
  std::size_t size = 0;
  // Example: a file stated as 100 bytes gets a 101-byte buffer; 100 bytes and then end of file
  // give size 100. A 101st byte means the file grew, and the buffer grows by 64 KiB steps, capped
  // at limit+1, so filling that last byte returns false.
  content.resize(std::min(expected, limit) + 1);
  for (;;) {
    if (size == content.size()) {
      if (size > limit) return false;
      content.resize(std::min(size + 65536, limit + 1));
    }
    ssize_t got = read(fd, content.data() + size, content.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  content.resize(size);
  return true;
}

std::string FolderOf(const std::string& posixPath) {
  std::size_t slash = posixPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : posixPath.substr(0, slash);
}

}  // namespace

FileStamp StampOf(const std::string& posixPath) {
  struct stat st;
  if (posixPath.empty() || stat(posixPath.c_str(), &st) != 0) return {};
  return StampFrom(st);
}

std::optional<std::string> ReadBounded(const std::string& posixPath, FileStamp& stamp) {
  // O_NONBLOCK keeps open from hanging on a FIFO that has no writer; fstat then turns any
  // non-regular file away.
  int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::string> content;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) <= kMaxFileBytes) {
    stamp = StampFrom(st);
    content.emplace();
    if (!ReadAll(fd, *content, static_cast<std::size_t>(st.st_size), kMaxFileBytes))
      content.reset();
  }
  close(fd);
  return content;
}

bool StatTarget(const std::string& posixPath, std::string& target, struct stat& st) {
  target = posixPath;
  if (lstat(posixPath.c_str(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode)) return true;
  // When realpath fails, the link's own path stays the target and stat follows it; a dangling link
  // returns false.
  if (char* resolved = realpath(posixPath.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  return stat(target.c_str(), &st) == 0;
}

WriteTargetState InspectTarget(const std::string& posixPath, const struct stat* file) {
  WriteTargetState state;
  std::string folder = FolderOf(posixPath);
  struct stat st;
  state.folderExists = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!state.folderExists) return state;
  state.folderWritable = access(folder.c_str(), W_OK) == 0;
  struct statvfs fs;
  // A failed statvfs is taken as a writable mount.
  state.mountReadOnly = statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
  if (file) {
    state.fileExists = true;
    state.fileIsRegular = S_ISREG(file->st_mode);
    state.fileOwnerWritable = (file->st_mode & S_IWUSR) != 0;
  }
  return state;
}

std::optional<FileStamp> ReplaceWhole(const std::string& target, const std::string& content) {
  if (!files::WriteWholeFile(target, content)) return std::nullopt;
  // The file is stamped by its path after writing; if no regular file is found there, the caller
  // gets nullopt even though the write succeeded.
  FileStamp stamp = StampOf(target);
  if (!stamp.exists) return std::nullopt;
  return stamp;
}

}  // namespace ini

}  // namespace platform
