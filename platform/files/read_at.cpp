#include "platform/files/read_at.h"

#include <errno.h>
#include <unistd.h>

namespace platform::files {

ssize_t ReadSomeAt(int fd, std::uint64_t pos, void* out, std::size_t size) {
  ssize_t n = 0;
  do {
    n = pread(fd, out, size, static_cast<off_t>(pos));
  } while (n < 0 && errno == EINTR);
  return n;
}

bool ReadAllAt(int fd, std::uint64_t pos, void* out, std::size_t size) {
  char* to = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = ReadSomeAt(fd, pos, to, size);
    if (n <= 0) return false;
    to += n;
    pos += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform::files
