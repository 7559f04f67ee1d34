// LHA member headers (levels 0, 1, 2), after the LHa for UNIX header notes (header.doc).
#include "archivers/core/header_scan.h"

namespace archivers {

std::vector<LzhHeader> ScanLzhHeaders(const std::string& posixPath) {
  std::vector<LzhHeader> sizes;
  File file(posixPath);
  std::uint64_t pos = 0;
  // The guard caps the walk at a million headers, so looping size fields cannot hold it forever.
  for (int guard = 0; guard < 1000000 && file.ok(); ++guard) {
    unsigned char h[26] = {};
    // A zero first byte ends the member list.
    if (!file.ReadAt(pos, h, 1) || h[0] == 0) break;
    // Bytes 2 and 6 are the dashes around the method, as in "-lh5-".
    if (!file.ReadAt(pos, h, sizeof h) || h[2] != '-' || h[6] != '-') break;
    std::uint64_t packed = Le32(h + 7);
    unsigned level = h[20];
    std::string method = MethodText(std::string(reinterpret_cast<const char*>(h + 2), 5));
    if (level == 2) {
      sizes.push_back({packed, method});
      // At level 2 the first two bytes give the whole header size, so the next header follows it
      // and the packed data.
      pos += Le16(h) + packed;
    } else if (level == 0 || level == 1) {
      // At levels 0 and 1 the first byte counts the basic header without its first two bytes.
      std::uint64_t basic = 2 + static_cast<std::uint64_t>(h[0]);
      std::uint64_t extended = 0;
      if (level == 1) {
        // Level 1 counts its extended headers in the packed size.
        unsigned char next[2];
        if (!file.ReadAt(pos + basic - 2, next, 2)) break;
        // Each size field is the last two bytes of the header before it. The loop ends at a zero
        // size, at a size below 3, or once the extended headers reach the packed size.
        for (unsigned size = Le16(next); size != 0 && extended < packed; size = Le16(next)) {
          extended += size;
          if (size < 3 || !file.ReadAt(pos + basic + extended - 2, next, 2)) break;
        }
      }
      // With a packed size of 1000 and extended headers of 5 and 9 bytes, 986 bytes of data are
      // reported.
      sizes.push_back({packed >= extended ? packed - extended : 0, method});
      pos += basic + packed;
    } else {
      break;
    }
  }
  return sizes;
}

}  // namespace archivers
