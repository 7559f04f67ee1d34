// The ZIP central directory, read by hand: libarchive does not tell where
// a member's data lies, nor which members share a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archivers/core/header_scan.h"

namespace archivers {

// A member as the ZIP central directory describes it.
struct ZipRecord {
  std::uint64_t compressedSize = 0;
  std::uint64_t localHeader = 0;  // offset in the file, a stub in front counted
  std::uint32_t size = 0;         // 0xFFFFFFFF: in a zip64 field
  std::uint32_t crc = 0;
  std::uint16_t flags = 0, method = 0;
  bool unique = true;  // no other member has the same name
};

// The central directory by member path (UTF-8, "/" between folders, no
// trailing "/"). The paths lie one after the other in one text and the
// records in a vector sorted by path: a map would take several times as
// much for an archive of many members.
class ZipDirectory {
 public:
  // The record of a path; nullptr when no member has it.
  const ZipRecord* Find(std::string_view key) const;

 private:
  friend ZipDirectory ScanZipDirectory(const std::string& posixPath);
  struct Slot {
    ZipRecord record;
    std::uint32_t keyAt = 0;  // grows with each record added
    std::uint32_t keySize = 0;
  };
  std::string_view Key(const Slot& slot) const {
    return std::string_view(keys_).substr(slot.keyAt, slot.keySize);
  }
  // Adds a record under a key; Sort must follow before Find.
  bool Add(const std::string& key, const ZipRecord& record);
  // Sorts the records; of those with the same key the last one added
  // stays, marked as not unique.
  void Sort();

  std::string keys_;
  std::vector<Slot> slots_;
};
// The central directory of a ZIP file read record by record in its own
// order, a window at a time, holding nothing of the records passed.
class ZipCentralCursor {
 public:
  explicit ZipCentralCursor(const std::string& posixPath);

  // The next record, and with `keys` each path it may be read under;
  // false at the end, or where the directory is missing or broken.
  bool Next(ZipRecord& record, std::vector<std::string>* keys);
  // The name of the last record as stored.
  const std::string& RawName() const { return raw_; }
  bool Unreadable() const { return unreadable_; }
  // Where the next record starts, counted from the directory's start.
  std::uint64_t Position() const { return pos_; }
  void Seek(std::uint64_t pos) { pos_ = pos; }
  // Whether the records read fill the directory exactly.
  bool AtEnd() const { return ok_ && pos_ == cdSize_; }
  std::uint64_t DirectoryAt() const { return cdAt_; }
  // What the end records say: the directory's offset and its record count.
  std::uint64_t DeclaredOffset() const { return declaredOffset_; }
  std::uint64_t DeclaredCount() const { return declaredCount_; }

 private:
  // The `size` bytes at `pos` of the directory; nullptr past its end.
  const unsigned char* BytesAt(std::uint64_t pos, std::size_t size);

  File file_;
  bool ok_ = false;
  bool unreadable_ = false;
  std::uint64_t cdAt_ = 0, cdSize_ = 0, stub_ = 0;
  std::uint64_t declaredOffset_ = 0;
  std::uint64_t declaredCount_ = 0;
  std::uint64_t pos_ = 0;
  std::vector<unsigned char> window_;
  std::uint64_t windowAt_ = 0;
  std::string raw_;
};

// The path a member is found under in the directory: UTF-8, "/" between
// folders, no trailing "/".
std::string ZipKey(std::string_view utf8);

// The text of a ZIP method number.
std::string ZipMethodText(unsigned method);

// The central directory of a ZIP file; empty when the file has none.
ZipDirectory ScanZipDirectory(const std::string& posixPath);

}  // namespace archivers
