// Reading an open file at an offset without moving its position, so that
// several readers may share one descriptor.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace platform::files {

// What one read at `pos` gives, up to `size` bytes, read again when a
// signal cut it short: 0 at the end of the file, -1 on an error.
ssize_t ReadSomeAt(int fd, std::uint64_t pos, void* out, std::size_t size);
// All `size` bytes at `pos`; false at the end of the file or on an error.
bool ReadAllAt(int fd, std::uint64_t pos, void* out, std::size_t size);

}  // namespace platform::files
