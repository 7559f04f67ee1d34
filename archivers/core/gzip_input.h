// The plain bytes of a gzip file or of one deflated ZIP member, inflated
// with ISA-L's igzip: several times faster than zlib, in a few hundred
// kilobytes whatever the size.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/read_at.h"

namespace archivers {

class GzipInput {
 public:
  GzipInput();
  ~GzipInput();
  GzipInput(const GzipInput&) = delete;
  GzipInput& operator=(const GzipInput&) = delete;

  // Whether the file starts like a gzip stream.
  static bool LooksLikeGzip(const std::string& posixPath);
  // False when the file cannot be opened.
  bool Open(const std::string& posixPath);
  // Raw deflate data of `packed` bytes from `offset`, which must inflate
  // to exactly `size` bytes with this CRC-32.
  bool OpenMember(platform::files::ReadAhead& source, std::uint64_t offset, std::uint64_t packed,
                  std::uint64_t size, std::uint32_t crc);
  // Points `buffer` at the next plain bytes and gives their count: 0 at
  // the end of the last member, -1 for a broken or cut-off stream (a bad
  // checksum included).
  ssize_t Read(const void** buffer);

 private:
  class Ahead;
  bool OpenFile(const std::string& posixPath);
  void StartInflating(int crcFlag);
  ssize_t Inflate(std::uint8_t* out, std::size_t capacity);
  bool Fill();
  bool StartNextMember(bool& ended);
  bool MemberIsWhole() const;

  struct State;
  std::unique_ptr<State> state_;
  std::string path_;
  int fd_ = -1;
  platform::files::ReadAhead* member_ = nullptr;  // the ZIP whose member is read
  bool endOfFile_ = false;
  bool zipMember_ = false;
  std::uint64_t position_ = 0;   // next byte to read of the file
  std::uint64_t remaining_ = 0;  // packed bytes of a ZIP member not yet read
  std::uint64_t size_ = 0, produced_ = 0;
  std::uint32_t crc_ = 0;
  std::vector<std::uint8_t> in_;
  std::vector<std::uint8_t> out_;
  std::unique_ptr<Ahead> ahead_;  // a gzip file is inflated ahead on a thread
};

}  // namespace archivers
