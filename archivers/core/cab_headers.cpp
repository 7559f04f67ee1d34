// Cabinet file and folder entries, after Microsoft's Cabinet File Format ([MS-CAB]).
#include <cstring>

#include "archivers/core/header_scan.h"
#include "archivers/core/names.h"

namespace archivers {

namespace {

// Only the low four bits of the compression type choose the name, so higher bits change nothing;
// values 4 to 15 give "unknown".
std::string CabMethodText(unsigned typeCompress) {
  switch (typeCompress & 0x0F) {
    case 0:
      return "stored";
    case 1:
      return "MSZIP";
    case 2:
      return "Quantum";
    case 3:
      return "LZX";
    default:
      return "unknown";
  }
}

}  // namespace

// Reads the header's file-entry offset and counts, skips the optional reserve and announced names,
// maps each folder to its method name, then walks the file entries and gives each its folder's
// method. A bad signature or any failed read gives an empty list.
std::vector<CabFileMethod> ScanCabMethods(const std::string& posixPath) {
  constexpr unsigned kPrevCabinet = 0x1, kNextCabinet = 0x2, kReserve = 0x4, kUtf8Name = 0x80;
  constexpr unsigned kMostFiles = 0xFFFF;
  std::vector<CabFileMethod> files;
  File file(posixPath);
  unsigned char h[40] = {};
  if (!file.ok() || !file.ReadAt(0, h, 36) || std::memcmp(h, "MSCF", 4) != 0) return files;
  const std::uint64_t filesAt = Le32(h + 16);
  const unsigned folderCount = Le16(h + 26), fileCount = Le16(h + 28), flags = Le16(h + 30);
  std::uint64_t pos = 36;
  unsigned folderReserve = 0;
  if (flags & kReserve) {
    if (!file.ReadAt(36, h, 4)) return files;
    folderReserve = h[2];
    // With the reserve flag, the first two of the four bytes at 36 give the header reserve size
    // and the third the per-folder reserve; folder entries start after the header reserve.
    pos = 40 + static_cast<std::uint64_t>(Le16(h));
  }
  // A name of up to 255 bytes and its zero.
  const auto readName = [&file](std::uint64_t& at, std::string& name) {
    name.clear();
    unsigned char c = 0;
    for (int n = 0; n < 256; ++n) {
      if (!file.ReadAt(at++, &c, 1)) return false;
      if (c == 0) return true;
      name.push_back(static_cast<char>(c));
    }
    return false;
  };
  std::string skipped;
  for (unsigned k : {kPrevCabinet, kNextCabinet}) {
    // Each announced flag is followed by two zero-ended names, skipped here; a name with no zero
    // within 256 bytes ends the scan.
    if ((flags & k) && !(readName(pos, skipped) && readName(pos, skipped))) return files;
  }
  std::vector<std::string> folders;
  for (unsigned i = 0; i < folderCount; ++i) {
    if (!file.ReadAt(pos, h, 8)) return files;
    folders.push_back(CabMethodText(Le16(h + 6)));
    pos += 8 + folderReserve;
  }
  pos = filesAt;
  for (unsigned i = 0; i < fileCount && i < kMostFiles; ++i) {
    CabFileMethod entry;
    if (!file.ReadAt(pos, h, 16)) return {};
    unsigned folder = Le16(h + 8), attributes = Le16(h + 14);
    pos += 16;
    std::string name;
    if (!readName(pos, name)) return {};
    // Names flagged 0x80 are already UTF-8; the others go through ToUtf8.
    entry.path = NormalizeMemberPath(attributes & kUtf8Name ? name : ToUtf8(name));
    // 0xFFFD to 0xFFFF: continued from or into another cabinet.
    if (folder >= 0xFFFD) folder = folder == 0xFFFE ? folderCount - 1 : 0;
    // An index past the folder table gives "unknown"; with no folders, 0xFFFE yields folderCount -
    // 1, which wraps to the largest unsigned value and lands here too.
    entry.method = folder < folders.size() ? folders[folder] : "unknown";
    files.push_back(std::move(entry));
  }
  return files;
}

}  // namespace archivers
