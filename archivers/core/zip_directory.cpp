// ZIP central directory and end records (zip64 too), after PKWARE's APPNOTE.TXT.
#include "archivers/core/zip_directory.h"

#include <algorithm>

#include "archivers/core/names.h"

namespace archivers {

std::string ZipKey(std::string_view utf8) {
  std::string key = NormalizeMemberPath(utf8);
  while (!key.empty() && key.back() == '/') key.pop_back();
  return key;
}

namespace {

// A value of the zip64 extra field, which holds those the header marks with
// 0xFFFFFFFF in the order original size, compressed size, local header
// offset: `before` of them come first.
std::uint64_t Zip64Value(const unsigned char* extra, std::size_t size, unsigned before,
                         std::uint64_t fallback) {
  std::size_t pos = 0;
  while (pos + 4 <= size) {
    unsigned id = Le16(extra + pos), length = Le16(extra + pos + 2);
    if (pos + 4 + length > size) break;
    if (id == 0x0001) {
      std::size_t at = pos + 4 + 8 * before;
      if (at + 8 <= pos + 4 + length) return Le64(extra + at);
    }
    pos += 4 + length;
  }
  return fallback;
}

// The UTF-8 name of an Info-ZIP Unicode path field, or "".
std::string UnicodePathOf(const unsigned char* extra, std::size_t size) {
  std::size_t pos = 0;
  while (pos + 4 <= size) {
    unsigned id = Le16(extra + pos), length = Le16(extra + pos + 2);
    if (pos + 4 + length > size) break;
    if (id == 0x7075 && length > 5) {
      return std::string(reinterpret_cast<const char*>(extra + pos + 9), length - 5);
    }
    pos += 4 + length;
  }
  return std::string();
}

}  // namespace

std::string ZipMethodText(unsigned method) {
  switch (method) {
    case 0:
      return "stored";
    case 8:
      return "deflate";
    case 9:
      return "defl64";  // the method text holds 7 characters
    case 12:
      return "bzip2";
    case 14:
      return "lzma";
    case 93:
      return "zstd";
    case 95:
      return "xz";
    case 98:
      return "ppmd";
    default:
      return "unknown";
  }
}

bool ZipDirectory::Add(const std::string& key, const ZipRecord& record) {
  if (key.size() > UINT32_MAX - keys_.size()) return false;
  slots_.push_back(
      {record, static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size())});
  keys_ += key;
  return true;
}

void ZipDirectory::Sort() {
  // By key, then in the order added.
  std::sort(slots_.begin(), slots_.end(), [this](const Slot& a, const Slot& b) {
    const int order = Key(a).compare(Key(b));
    return order != 0 ? order < 0 : a.keyAt < b.keyAt;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < slots_.size();) {
    std::size_t end = i + 1;
    while (end < slots_.size() && Key(slots_[end]) == Key(slots_[i])) ++end;
    // The later one, as libarchive keeps it.
    slots_[kept] = slots_[end - 1];
    if (end - i > 1) slots_[kept].record.unique = false;
    ++kept;
    i = end;
  }
  slots_.resize(kept);
  slots_.shrink_to_fit();
  keys_.shrink_to_fit();
}

const ZipRecord* ZipDirectory::Find(std::string_view key) const {
  auto it =
      std::lower_bound(slots_.begin(), slots_.end(), key,
                       [this](const Slot& slot, std::string_view k) { return Key(slot) < k; });
  return it != slots_.end() && Key(*it) == key ? &it->record : nullptr;
}

ZipCentralCursor::ZipCentralCursor(const std::string& posixPath) : file_(posixPath) {
  const std::uint64_t fileSize = file_.Size();
  if (fileSize < 22) return;
  const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, 65557));
  std::vector<unsigned char> tail(tailSize);
  if (!file_.ReadAt(fileSize - tailSize, tail.data(), tailSize)) return;
  std::size_t eocd = tailSize - 22 + 1;
  while (eocd-- > 0) {
    if (Le32(tail.data() + eocd) == 0x06054b50) break;
  }
  if (eocd == static_cast<std::size_t>(-1)) return;
  const std::uint64_t eocdAt = fileSize - tailSize + eocd;
  std::uint64_t cdSize = Le32(tail.data() + eocd + 12);
  std::uint64_t declaredOffset = Le32(tail.data() + eocd + 16);
  std::uint64_t declaredCount = Le16(tail.data() + eocd + 10);
  std::uint64_t endAt = eocdAt;  // where the directory ends
  // A zip64 end record, found through the locator just before the end
  // record, holds what the end record has no room for.
  unsigned char locator[20];
  if (eocdAt >= 20 + 56 && file_.ReadAt(eocdAt - 20, locator, sizeof locator) &&
      Le32(locator) == 0x07064b50) {
    unsigned char record[56];
    endAt = eocdAt - 20 - sizeof record;
    if (!file_.ReadAt(endAt, record, sizeof record) || Le32(record) != 0x06064b50) return;
    declaredCount = Le64(record + 32);
    cdSize = Le64(record + 40);
    declaredOffset = Le64(record + 48);
  }
  if (cdSize > endAt || cdSize > (256u << 20)) return;
  // Measured back from the end record, which also holds for a stub in front.
  cdAt_ = endAt - cdSize;
  cdSize_ = cdSize;
  declaredOffset_ = declaredOffset;
  declaredCount_ = declaredCount;
  stub_ = cdAt_ >= declaredOffset_ ? cdAt_ - declaredOffset_ : 0;
  ok_ = true;
}

const unsigned char* ZipCentralCursor::BytesAt(std::uint64_t pos, std::size_t size) {
  if (pos > cdSize_ || size > cdSize_ - pos) return nullptr;
  if (window_.empty() || pos < windowAt_ || pos + size > windowAt_ + window_.size()) {
    // A window holds the most read at once: 46 bytes, and a name and an
    // extra field of up to 65535 bytes each.
    constexpr std::size_t kWindow = 1 << 18;
    window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, cdSize_ - pos)));
    windowAt_ = pos;
    if (!file_.ReadAt(cdAt_ + pos, window_.data(), window_.size())) {
      unreadable_ = true;
      window_.clear();
      return nullptr;
    }
  }
  return window_.data() + (pos - windowAt_);
}

bool ZipCentralCursor::Next(ZipRecord& record, std::vector<std::string>* keys) {
  if (!ok_) return false;
  const unsigned char* h = BytesAt(pos_, 46);
  if (h == nullptr || Le32(h) != 0x02014b50) return false;
  const unsigned flags = Le16(h + 8), nameSize = Le16(h + 28), extraSize = Le16(h + 30),
                 commentSize = Le16(h + 32);
  h = BytesAt(pos_, 46 + nameSize + extraSize);
  if (h == nullptr) return false;
  raw_.assign(reinterpret_cast<const char*>(h + 46), nameSize);
  const unsigned char* extra = h + 46 + nameSize;
  record = ZipRecord{};
  record.flags = static_cast<std::uint16_t>(flags);
  record.method = Le16(h + 10);
  record.crc = Le32(h + 16);
  record.compressedSize = Le32(h + 20);
  record.size = Le32(h + 24);
  const unsigned sizeInExtra = record.size == 0xFFFFFFFFU ? 1 : 0;
  if (record.compressedSize == 0xFFFFFFFFULL) {
    record.compressedSize = Zip64Value(extra, extraSize, sizeInExtra, record.compressedSize);
  }
  std::uint64_t localHeader = Le32(h + 42);
  if (localHeader == 0xFFFFFFFFULL) {
    const unsigned before = sizeInExtra + (Le32(h + 20) == 0xFFFFFFFFU ? 1 : 0);
    localHeader = Zip64Value(extra, extraSize, before, localHeader);
  }
  record.localHeader = stub_ + localHeader;
  if (keys != nullptr) {
    // Each name this member may be read under, once.
    keys->clear();
    const auto add = [keys](std::string key) {
      if (std::find(keys->begin(), keys->end(), key) == keys->end())
        keys->push_back(std::move(key));
    };
    std::string unicode = UnicodePathOf(extra, extraSize);
    if (!unicode.empty()) add(ZipKey(unicode));
    if (flags & 0x800) {
      add(ZipKey(raw_));
    } else {
      add(ZipKey(ToUtf8(raw_)));
      add(ZipKey(RawNameToUtf8(raw_)));
    }
  }
  pos_ += 46 + nameSize + extraSize + commentSize;
  return true;
}

ZipDirectory ScanZipDirectory(const std::string& posixPath) {
  ZipDirectory records;
  // A first pass sizes the records: grown step by step, they would leave
  // their smaller copies behind.
  std::size_t count = 0, names = 0;
  ZipRecord record;
  {
    ZipCentralCursor sizing(posixPath);
    while (sizing.Next(record, nullptr)) {
      ++count;
      names += sizing.RawName().size();
    }
    if (sizing.Unreadable()) return records;
  }
  records.slots_.reserve(count);
  records.keys_.reserve(names);
  ZipCentralCursor cursor(posixPath);
  std::vector<std::string> keys;
  bool room = true;
  while (room && cursor.Next(record, &keys)) {
    for (const std::string& key : keys) room = room && records.Add(key, record);
  }
  if (cursor.Unreadable()) return ZipDirectory();
  records.Sort();
  return records;
}

}  // namespace archivers
