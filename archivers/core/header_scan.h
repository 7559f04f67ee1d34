// Archive headers read by hand, for what libarchive does not report: a
// file read at any offset, little-endian fields, and the scans of the RAR4,
// LHA and CAB headers (each in a file of its own).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace archivers {

inline std::uint16_t Le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint64_t Le64(const unsigned char* p) {
  return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

// A method text from the archive, printable ASCII only.
std::string MethodText(std::string text);

// A file opened for reading at any offset.
class File {
 public:
  explicit File(const std::string& path);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool ok() const { return f_ != nullptr; }
  bool ReadAt(std::uint64_t pos, unsigned char* buffer, std::size_t size);
  // 0 when it cannot be told.
  std::uint64_t Size() const;

 private:
  std::FILE* f_;
};

// A RAR4 file header as stored.
struct Rar4Header {
  std::string rawName;   // the name field's bytes
  bool unicode = false;  // the field holds UTF-8, or a name and its Unicode form
  bool splitBefore = false;
  unsigned hostOs = 0;
  unsigned method = 0;  // '0' (stored) to '5' (best)
  std::uint64_t packSize = 0;
  // Whether a name not flagged as Unicode was written in UTF-8: on the
  // Unix-like hosts names are the bytes of a UTF-8 system.
  bool Utf8Host() const { return hostOs >= 3 && hostOs <= 5; }
};
// The file headers in order, split ones included; empty when the file is
// no RAR4 archive.
std::vector<Rar4Header> ScanRar4Headers(const std::string& posixPath);

// An LHA member header: the packed size and the method ("-lh5-").
struct LzhHeader {
  std::uint64_t packed = 0;
  std::string method;
};
// The LHA headers in order (level 0, 1 and 2); empty when the archive
// does not start with a header.
std::vector<LzhHeader> ScanLzhHeaders(const std::string& posixPath);

// A CAB file entry: its name (UTF-8, "/" between folders) and the method
// of its folder ("MSZIP", "LZX", "Quantum", "stored").
struct CabFileMethod {
  std::string path;
  std::string method;
};
// The file entries in order; empty when the header cannot be read.
std::vector<CabFileMethod> ScanCabMethods(const std::string& posixPath);

}  // namespace archivers
