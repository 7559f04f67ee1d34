/*
 * Reads and writes whole byte ranges on a file descriptor, repeating short or interrupted calls.
 * ReadSomeAt does one positioned read, and ReadWhole turns any such reader into a full read that
 * fails at the end of the file. ReadAhead keeps one block at a time, so small reads at nearby
 * offsets are served from memory.
 */
#include "platform/files/read_at.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::files {

ssize_t ReadSomeAt(int fd, std::uint64_t pos, void* out, std::size_t size) {
  ssize_t n = 0;
  do {
    // EINTR is retried. A short count, or 0 at the end of the file, is returned as it is.
    n = pread(fd, out, size, static_cast<off_t>(pos));
  } while (n < 0 && errno == EINTR);
  return n;
}

namespace {

// Calls `readSome` until `size` bytes are read; false at the end or on an error.
template <typename ReadSome>
bool ReadWhole(std::uint64_t pos, void* out, std::size_t size, ReadSome readSome) {
  char* to = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = readSome(pos, to, size);
    if (n <= 0) return false;
    to += n;
    pos += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadAllAt(int fd, std::uint64_t pos, void* out, std::size_t size) {
  return ReadWhole(pos, out, size, [fd](std::uint64_t at, void* to, std::size_t count) {
    return ReadSomeAt(fd, at, to, count);
  });
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    // A zero write would otherwise repeat forever. It is set to ENOSPC so the caller sees an error
    // code.
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

ReadAhead::ReadAhead(int fd, std::size_t blockSize) : fd_(fd), block_(blockSize) {}

ssize_t ReadAhead::ReadSome(std::uint64_t pos, void* out, std::size_t size) {
  if (size == 0) return 0;
  if (pos < start_ || pos - start_ >= filled_) {
    // A request at least one block long bypasses the buffer and leaves the cached block in place.
    if (size >= block_.size()) return ReadSomeAt(fd_, pos, out, size);
    const ssize_t n = ReadSomeAt(fd_, pos, block_.data(), block_.size());
    filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    start_ = pos;
    // A failed or empty refill leaves the buffer empty, so the next read refills again.
    if (n <= 0) return n;
  }
  const std::size_t offset = static_cast<std::size_t>(pos - start_);
  // Returns only what the block holds. With a 4096-byte block filled from 100, reading 20 bytes at
  // 4190 gives 6, and ReadAll refills from 4196.
  const std::size_t count = std::min(size, filled_ - offset);
  std::memcpy(out, block_.data() + offset, count);
  return static_cast<ssize_t>(count);
}

bool ReadAhead::ReadAll(std::uint64_t pos, void* out, std::size_t size) {
  return ReadWhole(pos, out, size, [this](std::uint64_t at, void* to, std::size_t count) {
    return ReadSome(at, to, count);
  });
}

}  // namespace platform::files
