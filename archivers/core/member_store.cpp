/*
 * Stores each Member as a fixed-size Head followed by its path bytes, appended to a spill buffer
 * in order, and reads the records back through cursors that keep their own byte offset. Append
 * also keeps the count and the size totals, so these need no pass over the records. A Cursor holds
 * a shared pointer to the store, which keeps the buffer alive while it reads.
 */
#include "archivers/core/member_store.h"

#include <archive_entry.h>

#include <algorithm>
#include <cstring>

namespace archivers {

namespace {

// A record: this head, then the path's bytes.
struct Head {
  std::uint64_t size, compressedSize;
  std::int64_t mtime, atime, ctime, mtimeNsec;
  std::uint32_t fileType, mode, pathSize, mostInflation;
  char method[16];
};

}  // namespace

bool Member::IsDirectory() const { return fileType == AE_IFDIR; }

std::uint32_t Member::Attributes() const {
  std::uint32_t attributes = IsDirectory() ? 0x10 : 0x20;
  // Bit 0x01 is added only when some permission bit is set but no write bit is: mode 0444 adds it,
  // while 0644 and 0 do not.
  if ((mode & 0777) != 0 && (mode & 0222) == 0) attributes |= 0x01;
  return attributes;
}

void MemberStore::Append(const Member& member) {
  Head head{};
  head.size = member.size;
  head.compressedSize = member.compressedSize;
  head.mtime = member.mtime;
  head.atime = member.atime;
  head.ctime = member.ctime;
  head.mtimeNsec = member.mtimeNsec;
  head.fileType = member.fileType;
  head.mode = member.mode;
  head.mostInflation = member.mostInflation;
  // At most 15 bytes are copied, so the zeroed Head keeps a terminator, and strnlen in Next finds
  // the end.
  std::memcpy(head.method, member.method.data(),
              std::min<std::size_t>(member.method.size(), sizeof head.method - 1));
  // The path length is capped to fit the 32-bit field, and only that many bytes are stored.
  head.pathSize = static_cast<std::uint32_t>(std::min<std::size_t>(member.path.size(), UINT32_MAX));
  records_.Append(&head, sizeof head);
  records_.Append(member.path.data(), head.pathSize);
  ++count_;
  totalSize_ += member.size;
  totalCompressedSize_ += member.compressedSize;
}

bool MemberStore::Cursor::Next(Member& member) {
  Head head{};
  // The head is read first to learn the path length. pos_ moves only after both reads succeed, so
  // a failed read leaves the cursor on the same record.
  const char* bytes = reader_.Bytes(pos_, sizeof head);
  if (bytes == nullptr) return false;
  std::memcpy(&head, bytes, sizeof head);
  bytes = reader_.Bytes(pos_, sizeof head + head.pathSize);
  if (bytes == nullptr) return false;
  member.path.assign(bytes + sizeof head, head.pathSize);
  member.size = head.size;
  member.compressedSize = head.compressedSize;
  member.mtime = head.mtime;
  member.atime = head.atime;
  member.ctime = head.ctime;
  member.mtimeNsec = static_cast<long>(head.mtimeNsec);
  member.fileType = head.fileType;
  member.mode = head.mode;
  member.mostInflation = head.mostInflation;
  member.method.assign(head.method, strnlen(head.method, sizeof head.method));
  pos_ += sizeof head + head.pathSize;
  return true;
}

}  // namespace archivers
