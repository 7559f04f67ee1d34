/*
 * Supplies the small helpers that the header scans share: a method text limited to printable
 * ASCII, and a stdio file that is read at absolute offsets and sized with fstat.
 */
#include "archivers/core/header_scan.h"

#include <sys/stat.h>

namespace archivers {

std::string MethodText(std::string text) {
  for (char& c : text) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return text;
}

File::File(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}

File::~File() {
  if (f_ != nullptr) std::fclose(f_);
}

// A short read counts as a failure because the whole size must arrive, so a header cut off by the
// end of the file returns false.
bool File::ReadAt(std::uint64_t pos, unsigned char* buffer, std::size_t size) {
  return fseeko(f_, static_cast<off_t>(pos), SEEK_SET) == 0 &&
         std::fread(buffer, 1, size, f_) == size;
}

std::uint64_t File::Size() const {
  struct stat st {};
  return f_ != nullptr && fstat(fileno(f_), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

}  // namespace archivers
