// Reading an archive of one format through libarchive, with member names
// turned into UTF-8 whatever the process locale is.
#pragma once

#include <archive.h>
#include <locale.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archivers/core/gzip_input.h"
#include "archivers/core/header_scan.h"
#include "archivers/core/zip_directory.h"
#include "archivers/core/zip_parts.h"
#include "platform/files/read_at.h"

struct archive;
struct archive_entry;

namespace archivers {

enum class FormatKind { Lha, Cab, Tar, Rar, Zip };

// Switches the calling thread to C.UTF-8 for its lifetime: libarchive
// converts names into the current locale's charset.
class ThreadLocaleGuard {
 public:
  ThreadLocaleGuard();
  ~ThreadLocaleGuard();
  ThreadLocaleGuard(const ThreadLocaleGuard&) = delete;
  ThreadLocaleGuard& operator=(const ThreadLocaleGuard&) = delete;

 private:
  locale_t previous_ = nullptr;
};

struct Entry {
  std::string path;  // UTF-8, "/" between folders
  std::string hardlink;
  std::string symlink;  // the target of a symbolic link, "/" between folders
  bool isSymlink = false;
  unsigned fileType = 0;  // AE_IFREG, AE_IFDIR ...
  unsigned mode = 0;      // permission bits
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
  long mtimeNsec = 0;
  std::int64_t atime = 0;
  std::int64_t ctime = 0;
  std::optional<std::uint64_t> compressedSize;  // when the format tells it per member
  bool sizeKnown = false;                       // the header declares the size
  bool sparse = false;  // holes in the data: the size is reached by the last hole
  // The name's bytes are not text of the charset the archive declares: made
  // into text, it could be another member's name.
  bool undecodable = false;
  std::string method;  // how the data is packed, as the member list shows it
  bool IsDirectory() const;
  bool IsRegular() const;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(FormatKind kind);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // False when the file is missing or not an archive of this format.
  bool Open(const std::string& posixPath);
  // 1: an entry was read; 0: the end; -1: the archive is broken.
  int Next(Entry& entry);
  // Reads the current entry's data; false on a data error (also one that
  // libarchive only warns about: a bad checksum, a size that disagrees).
  // `sink` gets (data, size, offset) and returns false to stop.
  template <typename Sink>
  bool ReadData(Sink&& sink);
  bool SkipData();
  struct archive* Handle() {
    return archive_;
  }
  // The filter of a TAR archive (libarchive's code), after the first entry.
  int FilterCode() const;

 private:
  struct archive* Create(bool latin1Names) const;
  std::string NameOf(struct archive_entry* entry, bool& failed);
  // The RAR4 file header of the member libarchive just read, by its name;
  // nullptr when none matches.
  const struct Rar4Header* MatchRarHeader(struct archive_entry* entry);
  void ReadLink(struct archive_entry* e, Entry& entry) const;
  // The CAB method of the member just read, by its name; "" when none.
  std::string CabMethodOf(const std::string& path);
  // Whether a data error leaves libarchive unfit to read on.
  bool SpoilsArchive(int status) const;
  // archive_read_next_header past any retries.
  int ReadHeader(struct archive_entry*& e);
  std::string RecoverName(std::size_t index);
  bool ReadBlock(const void*& buffer, std::size_t& size, std::int64_t& offset, int& status);

  static la_ssize_t ReadFromGzip(struct archive*, void* self, const void** buffer);
  bool OpenGzipTar(const std::string& posixPath);
  // Opens libarchive on a part of a ZIP read in parts.
  bool OpenZipPart(std::size_t part);
  // Reads the records of a part in the order libarchive reads their members.
  void LoadZipPart(std::size_t part);
  // Finds the central record of the ZIP member just read.
  void MatchZipRecord(const std::string& path);
  // Chooses how the pending ZIP member's data is read.
  void PlanZipMember();
  void Close();

  FormatKind kind_;
  std::string path_;
  struct archive* archive_ = nullptr;
  // The inflated stream of a gzip TAR, which the TAR reader reads.
  std::unique_ptr<GzipInput> gzip_;
  // The current ZIP member's data when igzip inflates it (the input is
  // kept for the next member).
  std::unique_ptr<GzipInput> member_;
  bool memberActive_ = false;
  std::uint64_t memberOffset_ = 0;
  // The regular ZIP member of the last Next, until its data is first read.
  bool planPending_ = false;
  std::uint64_t pendingSize_ = 0;
  // The central directory in parts (one when it is short), each part's
  // records matched in turn with the members libarchive reads; none when
  // it cannot be followed to its end, and then it is read whole and looked
  // up by path.
  ZipParts zipParts_;
  std::size_t zipPart_ = 0;
  int zipFd_ = -1;  // the ZIP file, for local headers and the parts' views
  // The local headers and deflated data that igzip reads, from zipFd_.
  std::unique_ptr<platform::files::ReadAhead> zipAhead_;
  std::unique_ptr<ZipPartView> zipView_;
  struct PartRecord {
    ZipRecord record;
    std::string raw;                // the name as stored
    std::vector<std::string> keys;  // the paths it may be read under
  };
  std::vector<PartRecord> zipRecords_;
  std::size_t zipNext_ = 0;
  std::optional<ZipDirectory> zipDirectory_;
  // The current member's record, and its name as stored when its part
  // gave it.
  std::optional<ZipRecord> zipRecord_;
  std::optional<std::string> zipRawName_;
  std::uint64_t zipFileSize_ = 0;
  std::vector<unsigned char> localHeader_;  // kept from member to member
  std::size_t index_ = 0;
  // Set once libarchive fails to read a member's data: its state is then
  // not to be trusted, and nothing more is read from it.
  bool spent_ = false;
  std::optional<std::vector<struct Rar4Header>> rarHeaders_;
  std::size_t rarNext_ = 0;                       // the first header not yet matched
  const struct Rar4Header* rarHeader_ = nullptr;  // the current member's
  std::optional<std::vector<struct LzhHeader>> lzhHeaders_;
  std::optional<std::vector<struct CabFileMethod>> cabMethods_;
  std::size_t cabNext_ = 0;
  std::optional<std::vector<std::string>> recoveredNames_;
};

template <typename Sink>
bool ArchiveReader::ReadData(Sink&& sink) {
  while (true) {
    const void* buffer = nullptr;
    std::size_t size = 0;
    std::int64_t offset = 0;
    int status = 0;
    if (!ReadBlock(buffer, size, offset, status)) return false;
    if (status == 0) return true;
    if (!sink(static_cast<const char*>(buffer), size, offset)) return false;
  }
}

}  // namespace archivers
