// The INI file on disk: what it was when last read (so that a read asks
// the disk only whether it changed), its content read within a bound, and
// what a write would meet there.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/profile/profile.h"

namespace platform::ini {

// The largest file read: some seventy times a settings file with every
// field filled, far below what would make reading cost memory and time.
inline constexpr std::size_t kMaxFileBytes = 1u << 20;

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The stamp of a regular file; one that does not exist for anything else.
FileStamp StampOf(const std::string& posixPath);

// The whole content of a regular file of at most kMaxFileBytes, with the
// stamp of what was read; nothing for a file that cannot be read or is
// larger (it may grow while it is read).
std::optional<std::string> ReadBounded(const std::string& posixPath, FileStamp& stamp);

// A symbolic link is written through: the link stays, its target changes.
// Fills `st` and answers whether the target exists.
bool StatTarget(const std::string& posixPath, std::string& target, struct stat& st);

// `file` is the target's stat, or nullptr when it does not exist.
WriteTargetState InspectTarget(const std::string& posixPath, const struct stat* file);

// Writes the content as the target's whole new content, keeping its mode
// and owner; the stamp of the new file, or nothing on failure.
std::optional<FileStamp> ReplaceWhole(const std::string& target, const std::string& content);

}  // namespace platform::ini
