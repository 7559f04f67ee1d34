#include "archivers/core/reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archivers/core/names.h"
#include "platform/files/read_at.h"

namespace archivers {

namespace {

// Freed when the library is unloaded, so loading and freeing a library
// again and again leaks nothing.
class OwnedLocale {
 public:
  OwnedLocale() {
    locale_ = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    if (locale_ == nullptr) locale_ = newlocale(LC_ALL_MASK, "C.utf8", nullptr);
  }
  ~OwnedLocale() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  OwnedLocale(const OwnedLocale&) = delete;
  OwnedLocale& operator=(const OwnedLocale&) = delete;
  locale_t get() const { return locale_; }

 private:
  locale_t locale_ = nullptr;
};

locale_t Utf8Locale() {
  static const OwnedLocale locale;
  return locale.get();
}

constexpr std::size_t kReadBlockSize = 256 * 1024;

void EnableTarFilters(struct archive* a) {
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_xz(a);
  archive_read_support_filter_compress(a);
}

void EnableReaders(struct archive* a, FormatKind kind) {
  switch (kind) {
    case FormatKind::Lha:
      archive_read_support_format_lha(a);
      break;
    case FormatKind::Cab:
      archive_read_support_format_cab(a);
      break;
    case FormatKind::Tar:
      archive_read_support_format_tar(a);
      archive_read_support_format_gnutar(a);
      EnableTarFilters(a);
      break;
    case FormatKind::Rar:
      archive_read_support_format_rar(a);
      archive_read_support_format_rar5(a);
      break;
    case FormatKind::Zip:
      archive_read_support_format_zip_seekable(a);
      break;
  }
}

}  // namespace

ThreadLocaleGuard::ThreadLocaleGuard() {
  if (Utf8Locale() != nullptr) previous_ = uselocale(Utf8Locale());
}

ThreadLocaleGuard::~ThreadLocaleGuard() {
  if (previous_ != nullptr) uselocale(previous_);
}

bool Entry::IsDirectory() const { return fileType == AE_IFDIR; }
bool Entry::IsRegular() const { return fileType == AE_IFREG; }

ArchiveReader::ArchiveReader(FormatKind kind) : kind_(kind) {}

ArchiveReader::~ArchiveReader() { Close(); }

// What an earlier, failed Open left behind.
void ArchiveReader::Close() {
  if (archive_ != nullptr) archive_read_free(archive_);
  archive_ = nullptr;
  gzip_.reset();
  member_.reset();
  memberActive_ = false;
  planPending_ = false;
  zipView_.reset();
  zipAhead_.reset();
  if (zipFd_ >= 0) close(zipFd_);
  zipFd_ = -1;
  zipParts_ = ZipParts();
  zipPart_ = 0;
  zipRecords_.clear();
  zipNext_ = 0;
  zipDirectory_.reset();
  zipRecord_.reset();
  zipRawName_.reset();
  index_ = 0;
  spent_ = false;
  rarHeaders_.reset();
  rarNext_ = 0;
  rarHeader_ = nullptr;
  lzhHeaders_.reset();
  cabMethods_.reset();
  cabNext_ = 0;
}

la_ssize_t ArchiveReader::ReadFromGzip(struct archive*, void* self, const void** buffer) {
  return static_cast<ArchiveReader*>(self)->gzip_->Read(buffer);
}

// The TAR reader over the inflated stream (no filter of its own).
bool ArchiveReader::OpenGzipTar(const std::string& posixPath) {
  gzip_ = std::make_unique<GzipInput>();
  if (!gzip_->Open(posixPath)) return false;
  archive_ = archive_read_new();
  if (archive_ == nullptr) return false;
  archive_read_support_format_tar(archive_);
  archive_read_support_format_gnutar(archive_);
  archive_read_set_options(archive_, "hdrcharset=CP932");
  return archive_read_open(archive_, this, nullptr, &ArchiveReader::ReadFromGzip, nullptr) ==
         ARCHIVE_OK;
}

bool ArchiveReader::OpenZipPart(std::size_t part) {
  if (archive_ != nullptr) archive_read_free(archive_);
  archive_ = Create(false);
  if (archive_ == nullptr) return false;
  zipPart_ = part;
  zipView_ = std::make_unique<ZipPartView>(zipFd_, zipParts_, part);
  return zipView_->Open(archive_);
}

struct archive* ArchiveReader::Create(bool latin1Names) const {
  struct archive* a = archive_read_new();
  if (a == nullptr) return nullptr;
  EnableReaders(a, kind_);
  // RAR4 names come from the raw headers (ScanRar4Headers); the others
  // are CP932 unless the archive marks them as Unicode.
  const char* charset = latin1Names || kind_ == FormatKind::Rar ? "ISO-8859-1" : "CP932";
  std::string option = std::string("hdrcharset=") + charset;
  archive_read_set_options(a, option.c_str());
  return a;
}

bool ArchiveReader::Open(const std::string& posixPath) {
  Close();
  path_ = posixPath;
  if (kind_ == FormatKind::Tar && GzipInput::LooksLikeGzip(posixPath)) {
    return OpenGzipTar(posixPath);
  }
  if (kind_ == FormatKind::Zip) {
    // Also for the local headers of the members igzip reads.
    zipFd_ = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
    zipParts_ = PlanZipParts(posixPath);
    if (zipParts_.parts.size() > 1 && (zipFd_ < 0 || !OpenZipPart(0))) return false;
    if (!zipParts_.parts.empty()) LoadZipPart(0);
  }
  if (archive_ == nullptr) {
    archive_ = Create(false);
    if (archive_ == nullptr) return false;
    if (archive_read_open_filename(archive_, posixPath.c_str(), kReadBlockSize) != ARCHIVE_OK) {
      return false;
    }
  }
  if (kind_ == FormatKind::Rar) rarHeaders_ = ScanRar4Headers(posixPath);
  if (kind_ == FormatKind::Lha) lzhHeaders_ = ScanLzhHeaders(posixPath);
  if (kind_ == FormatKind::Cab) cabMethods_ = ScanCabMethods(posixPath);
  if (kind_ == FormatKind::Zip) {
    struct stat st {};
    zipFileSize_ = stat(posixPath.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  }
  return true;
}

std::string ArchiveReader::RecoverName(std::size_t index) {
  if (!recoveredNames_) {
    recoveredNames_.emplace();
    struct archive* a = Create(true);
    if (a != nullptr &&
        archive_read_open_filename(a, path_.c_str(), kReadBlockSize) == ARCHIVE_OK) {
      struct archive_entry* e = nullptr;
      while (archive_read_next_header(a, &e) >= ARCHIVE_WARN) {
        recoveredNames_->push_back(RawNameToUtf8(Latin1Bytes(archive_entry_pathname_utf8(e))));
      }
    }
    if (a != nullptr) archive_read_free(a);
  }
  if (index < recoveredNames_->size()) return (*recoveredNames_)[index];
  return "?";
}

namespace {

// A path compared for identity: "/" between folders, none at the end.
std::string IdentityKey(std::string_view path) {
  std::string key = NormalizeMemberPath(path);
  while (!key.empty() && key.back() == '/') key.pop_back();
  return key;
}

// A RAR4 name as its header declares it: Unicode names come from
// libarchive; the others are UTF-8 from a Unix-like host when they are
// valid UTF-8, and CP932 otherwise.
std::string RarText(const Rar4Header& header, std::string_view raw, bool& undecodable) {
  if (header.Utf8Host() && IsValidUtf8(raw)) return std::string(raw);
  undecodable = !DecodesAsCp932(raw);
  return ToUtf8(raw);
}

}  // namespace

const Rar4Header* ArchiveReader::MatchRarHeader(struct archive_entry* entry) {
  // Names that are not Unicode reach us in Latin-1: the bytes as stored.
  const char* utf8 = archive_entry_pathname_utf8(entry);
  const std::string bytes = IdentityKey(Latin1Bytes(utf8));
  const std::string text = IdentityKey(utf8 != nullptr ? utf8 : "");
  const std::vector<Rar4Header>& headers = *rarHeaders_;
  for (std::size_t i = rarNext_; i < headers.size(); ++i) {
    const Rar4Header& h = headers[i];
    const bool encoded = h.unicode && h.rawName.find('\0') != std::string::npos;
    // A name in RAR's own Unicode form cannot be compared here: it is
    // taken only as the very next header.
    const bool same =
        encoded ? i == rarNext_ : IdentityKey(h.rawName) == (h.unicode ? text : bytes);
    if (same) {
      rarNext_ = i + 1;
      return &h;
    }
  }
  return nullptr;
}

std::string ArchiveReader::NameOf(struct archive_entry* entry, bool& failed) {
  failed = false;
  if (rarHeader_ != nullptr && !rarHeader_->unicode) {
    return NormalizeMemberPath(RarText(*rarHeader_, rarHeader_->rawName, failed));
  }
  const char* utf8 = archive_entry_pathname_utf8(entry);
  if (utf8 != nullptr) return NormalizeMemberPath(utf8);
  failed = true;
  return NormalizeMemberPath(RecoverName(index_));
}

int ArchiveReader::Next(Entry& entry) {
  if (archive_ == nullptr || spent_) return -1;
  struct archive_entry* e = nullptr;
  int r = ReadHeader(e);
  while (r == ARCHIVE_EOF && zipPart_ + 1 < zipParts_.parts.size()) {
    if (!OpenZipPart(zipPart_ + 1)) return -1;
    LoadZipPart(zipPart_);
    r = ReadHeader(e);
  }
  if (r == ARCHIVE_EOF) return 0;
  if (r < ARCHIVE_WARN) return -1;
  bool failed = false;
  entry = Entry{};
  rarHeader_ = rarHeaders_ ? MatchRarHeader(e) : nullptr;
  entry.path = NameOf(e, failed);
  entry.undecodable = failed;
  entry.fileType = archive_entry_filetype(e);
  entry.mode = archive_entry_perm(e);
  entry.sizeKnown = archive_entry_size_is_set(e) != 0 && archive_entry_size(e) >= 0;
  entry.size = entry.sizeKnown ? static_cast<std::uint64_t>(archive_entry_size(e)) : 0;
  entry.sparse = archive_entry_sparse_count(e) > 0;
  entry.mtime = archive_entry_mtime(e);
  entry.mtimeNsec = archive_entry_mtime_nsec(e);
  entry.atime = archive_entry_atime_is_set(e) ? archive_entry_atime(e) : entry.mtime;
  entry.ctime = archive_entry_birthtime_is_set(e) ? archive_entry_birthtime(e) : entry.mtime;
  entry.isSymlink = entry.fileType == AE_IFLNK;
  if (entry.isSymlink) ReadLink(e, entry);
  if (const char* link = archive_entry_hardlink_utf8(e)) {
    entry.hardlink = NormalizeMemberPath(link);
  } else if (archive_entry_hardlink(e) != nullptr) {
    entry.hardlink = NormalizeMemberPath(RawNameToUtf8(archive_entry_hardlink(e)));
  }
  if (rarHeader_ != nullptr) {
    entry.compressedSize = rarHeader_->packSize;
    const char method[] = {'m', static_cast<char>(rarHeader_->method), '\0'};
    entry.method = MethodText(method);
  }
  if (lzhHeaders_ && index_ < lzhHeaders_->size()) {
    entry.compressedSize = (*lzhHeaders_)[index_].packed;
    entry.method = (*lzhHeaders_)[index_].method;
  }
  if (cabMethods_) entry.method = CabMethodOf(entry.path);
  if (kind_ == FormatKind::Zip) {
    MatchZipRecord(entry.path);
    if (zipRecord_) {
      entry.compressedSize = zipRecord_->compressedSize;
      entry.method = ZipMethodText(zipRecord_->method);
    }
  }
  ++index_;
  // A member's way of reading is chosen when its data is first read: a
  // listing reads none and needs neither the central directory nor igzip.
  memberActive_ = false;
  memberOffset_ = 0;
  planPending_ = kind_ == FormatKind::Zip && entry.IsRegular() && entry.sizeKnown;
  if (planPending_) pendingSize_ = entry.size;
  return 1;
}

void ArchiveReader::LoadZipPart(std::size_t part) {
  zipRecords_.clear();
  zipNext_ = 0;
  const ZipPart& range = zipParts_.parts[part];
  ZipCentralCursor cursor(path_);
  cursor.Seek(range.start);
  PartRecord read;
  while (cursor.Position() < range.start + range.size && cursor.Next(read.record, &read.keys)) {
    read.raw = cursor.RawName();
    zipRecords_.push_back(read);
  }
  // libarchive reads the members by the offsets of their local headers and
  // keeps the first of the records that give one offset.
  const auto byOffset = [](const PartRecord& a, const PartRecord& b) {
    return a.record.localHeader < b.record.localHeader;
  };
  std::stable_sort(zipRecords_.begin(), zipRecords_.end(), byOffset);
  zipRecords_.erase(std::unique(zipRecords_.begin(), zipRecords_.end(),
                                [](const PartRecord& a, const PartRecord& b) {
                                  return a.record.localHeader == b.record.localHeader;
                                }),
                    zipRecords_.end());
}

void ArchiveReader::MatchZipRecord(const std::string& path) {
  zipRecord_.reset();
  zipRawName_.reset();
  const std::string key = ZipKey(path);
  if (!zipParts_.parts.empty()) {
    // A record whose paths do not include the member's gives it none: its
    // data then comes through libarchive.
    if (zipNext_ >= zipRecords_.size()) return;
    const PartRecord& next = zipRecords_[zipNext_++];
    if (std::find(next.keys.begin(), next.keys.end(), key) == next.keys.end()) return;
    zipRecord_ = next.record;
    zipRawName_ = next.raw;
    return;
  }
  if (!zipDirectory_) zipDirectory_ = ScanZipDirectory(path_);
  if (const ZipRecord* found = zipDirectory_->Find(key)) zipRecord_ = *found;
}

// A deflated ZIP member whose central record and local header agree with
// what libarchive read is inflated by igzip straight from the file;
// anything else (stored, encrypted, zip64, other methods, and in an archive
// whose directory cannot be followed names that two members share) goes
// through libarchive.
void ArchiveReader::PlanZipMember() {
  constexpr unsigned kDeflate = 8, kEncrypted = 0x01;
  if (!zipRecord_) return;
  const ZipRecord& r = *zipRecord_;
  if (!r.unique || r.method != kDeflate || (r.flags & kEncrypted) != 0 ||
      r.compressedSize >= 0xFFFFFFFFULL || r.size >= 0xFFFFFFFFULL || r.size != pendingSize_) {
    return;
  }
  // The local header and the name it should hold, in one read.
  const std::size_t expectedName = zipRawName_ ? zipRawName_->size() : 0;
  localHeader_.resize(30 + expectedName);
  unsigned char* local = localHeader_.data();
  if (!zipAhead_) zipAhead_ = std::make_unique<platform::files::ReadAhead>(zipFd_, kReadBlockSize);
  if (!zipAhead_->ReadAll(r.localHeader, local, localHeader_.size()) || Le32(local) != 0x04034b50 ||
      Le16(local + 8) != kDeflate) {
    return;
  }
  // The local header names the member the record does.
  if (zipRawName_ && (Le16(local + 26) != expectedName ||
                      std::memcmp(local + 30, zipRawName_->data(), expectedName) != 0)) {
    return;
  }
  const std::uint64_t data = r.localHeader + 30 + Le16(local + 26) + Le16(local + 28);
  if (data + r.compressedSize > zipFileSize_) return;
  if (!member_) member_ = std::make_unique<GzipInput>();
  memberActive_ = member_->OpenMember(*zipAhead_, data, r.compressedSize, r.size, r.crc);
}

bool ArchiveReader::ReadBlock(const void*& buffer, std::size_t& size, std::int64_t& offset,
                              int& status) {
  if (planPending_) {
    planPending_ = false;
    PlanZipMember();
  }
  if (memberActive_) {
    ssize_t n = member_->Read(&buffer);
    if (n < 0) return false;
    size = static_cast<std::size_t>(n);
    offset = static_cast<std::int64_t>(memberOffset_);
    memberOffset_ += size;
    status = n == 0 ? 0 : 1;
    return true;
  }
  if (spent_) return false;
  la_int64_t off = 0;
  int r = archive_read_data_block(archive_, &buffer, &size, &off);
  offset = off;
  if (r == ARCHIVE_EOF) {
    status = 0;
    return true;
  }
  status = 1;
  if (r != ARCHIVE_OK) spent_ = SpoilsArchive(r);
  return r == ARCHIVE_OK;
}

bool ArchiveReader::SkipData() {
  if (spent_) return false;
  const int r = archive_read_data_skip(archive_);
  if (r == ARCHIVE_OK) return true;
  spent_ = SpoilsArchive(r);
  return false;
}

bool ArchiveReader::SpoilsArchive(int status) const {
  // The seekable ZIP reader starts each member afresh at the offset its
  // central record gives; the other readers go on from where the broken
  // data left their decoder (libarchive 3.6.2's CAB reader writes out of
  // bounds when asked to).
  return status == ARCHIVE_FATAL || kind_ != FormatKind::Zip;
}

int ArchiveReader::ReadHeader(struct archive_entry*& e) {
  // A retry is no member: libarchive asks to be called again (a pax
  // header it could not use, say); a few in a row mean it is stuck.
  constexpr int kMostRetries = 16;
  int r = ARCHIVE_RETRY;
  for (int i = 0; i < kMostRetries && r == ARCHIVE_RETRY; ++i) {
    r = archive_read_next_header(archive_, &e);
  }
  return r == ARCHIVE_RETRY ? ARCHIVE_FATAL : r;
}

std::string ArchiveReader::CabMethodOf(const std::string& path) {
  const std::vector<CabFileMethod>& files = *cabMethods_;
  const std::string key = IdentityKey(path);
  for (std::size_t i = cabNext_; i < files.size(); ++i) {
    if (IdentityKey(files[i].path) == key) {
      cabNext_ = i + 1;
      return files[i].method;
    }
  }
  return "";
}

void ArchiveReader::ReadLink(struct archive_entry* e, Entry& entry) const {
  const char* target = archive_entry_symlink_utf8(e);
  if (target == nullptr) target = archive_entry_symlink(e);
  if (target == nullptr) return;
  if (rarHeader_ != nullptr) {
    // RAR4 keeps the target as the member's data, in the name's charset.
    bool undecodable = false;
    entry.symlink = NormalizeMemberPath(RarText(*rarHeader_, Latin1Bytes(target), undecodable));
    entry.undecodable = entry.undecodable || undecodable;
    return;
  }
  entry.symlink = NormalizeMemberPath(RawNameToUtf8(target));
}

int ArchiveReader::FilterCode() const {
  if (gzip_) return ARCHIVE_FILTER_GZIP;
  return archive_ == nullptr ? ARCHIVE_FILTER_NONE : archive_filter_code(archive_, 0);
}

}  // namespace archivers
