// RAR 4.x block headers, after RARLAB's RAR archive format technote (RAR 4.x).
#include <cstring>

#include "archivers/core/header_scan.h"

namespace archivers {

std::vector<Rar4Header> ScanRar4Headers(const std::string& posixPath) {
  constexpr unsigned char kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
  constexpr unsigned kFileHead = 0x74, kEndArchive = 0x7B;
  constexpr unsigned kLongBlock = 0x8000, kLargeFile = 0x100, kUnicode = 0x200, kSplitBefore = 0x01;
  std::vector<Rar4Header> names;
  File file(posixPath);
  unsigned char marker[7];
  // A file that does not begin with the seven-byte marker yields an empty list.
  if (!file.ok() || !file.ReadAt(0, marker, 7) || std::memcmp(marker, kMarker, 7) != 0) {
    return names;
  }
  std::uint64_t pos = 7;
  // The walk stops after a million blocks.
  for (int guard = 0; guard < 1000000; ++guard) {
    unsigned char head[11] = {};
    if (!file.ReadAt(pos, head, 7)) break;
    // Every block starts with seven bytes: the type at byte 2, the flags at 3 and the header size
    // at 5.
    unsigned type = head[2], flags = Le16(head + 3), size = Le16(head + 5);
    // A size below seven could not move the position forward.
    if (size < 7 || type == kEndArchive) break;
    std::uint64_t extra = 0;
    if (type == kFileHead) {
      std::vector<unsigned char> block(size);
      // A file header has 32 fixed bytes before its name.
      if (size < 32 || !file.ReadAt(pos, block.data(), size)) break;
      extra = Le32(block.data() + 7);
      std::size_t nameAt = 32;
      // With this flag the high 32 bits of the packed size sit at byte 32, and the name moves to
      // byte 40.
      if (flags & kLargeFile) {
        if (size < 40) break;
        extra |= static_cast<std::uint64_t>(Le32(block.data() + 32)) << 32;
        nameAt = 40;
      }
      std::size_t nameSize = Le16(block.data() + 26);
      // A name running past the block ends the scan.
      if (nameAt + nameSize > size) break;
      // libarchive returns split members too: every header is kept, and
      // each member finds its own by its name.
      Rar4Header header;
      header.packSize = extra;
      header.hostOs = block[15];
      header.method = block[25];
      header.unicode = (flags & kUnicode) != 0;
      header.splitBefore = (flags & kSplitBefore) != 0;
      header.rawName = std::string(reinterpret_cast<char*>(block.data()) + nameAt, nameSize);
      names.push_back(std::move(header));
    } else if (flags & kLongBlock) {
      // Other blocks with this flag carry a 32-bit data size after their seven bytes, and the scan
      // skips that data too.
      if (!file.ReadAt(pos + 7, head + 7, 4)) break;
      extra = Le32(head + 7);
    }
    // A 50-byte file header with 1000 packed bytes moves the position forward by 1050.
    pos += size + extra;
  }
  return names;
}

}  // namespace archivers
