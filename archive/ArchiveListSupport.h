// What the member list's files share: the path of a library's member
// record, and an archive handle closed on every way out.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "archive/ArchiveInterface.h"
#include "archive/ArchivePlatform.h"

namespace archive {

// The member path of a record, as the library wrote it (CP932).
inline std::string_view RecordPath(const INDIVIDUALINFO& info) {
  return std::string_view(info.szFileName, strnlen(info.szFileName, sizeof(info.szFileName)));
}

// Closes an open archive handle when it goes out of scope.
class OpenedArchive {
 public:
  OpenedArchive(IArchive& archive, const std::string& fileName, std::uint32_t mode)
      : archive_(archive), handle_(archive.OpenArchive(ApplicationWindow(), fileName, mode)) {}
  ~OpenedArchive() {
    if (handle_) archive_.CloseArchive(handle_);
  }
  OpenedArchive(const OpenedArchive&) = delete;
  OpenedArchive& operator=(const OpenedArchive&) = delete;
  HARC Handle() const { return handle_; }

 private:
  IArchive& archive_;
  HARC handle_;
};

}  // namespace archive
