// Reading an open file at an offset without moving its position, so that
// several readers may share one descriptor; writing all of a block.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::files {

// What one read at `pos` gives, up to `size` bytes, read again when a
// signal cut it short: 0 at the end of the file, -1 on an error.
ssize_t ReadSomeAt(int fd, std::uint64_t pos, void* out, std::size_t size);
// All `size` bytes at `pos`; false at the end of the file or on an error.
bool ReadAllAt(int fd, std::uint64_t pos, void* out, std::size_t size);
// Writes all of `data`, again where a signal cut a write short; false with
// errno set (ENOSPC where nothing more could be written).
bool WriteAll(int fd, std::string_view data);

// Reads of one file that mostly move forward in small steps (a ZIP's local
// headers and the small members after them), served from one block read
// ahead: one system call for many of them. The file must not change.
class ReadAhead {
 public:
  ReadAhead(int fd, std::size_t blockSize);
  // As ReadSomeAt and ReadAllAt.
  ssize_t ReadSome(std::uint64_t pos, void* out, std::size_t size);
  bool ReadAll(std::uint64_t pos, void* out, std::size_t size);

 private:
  int fd_;
  std::vector<unsigned char> block_;
  std::uint64_t start_ = 0;  // of the file's bytes in block_
  std::size_t filled_ = 0;
};

}  // namespace platform::files
