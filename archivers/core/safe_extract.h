// Writing members below a base folder and nowhere else: folders are walked
// one component at a time with O_NOFOLLOW, so neither ".." nor a link (made
// by the archive or found on disk) can lead outside.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/below.h"

namespace archivers {

enum class OverwriteRule { Always, Never, IfNewer };

using platform::files::FreeSpaceAt;

class SafeExtractor {
 public:
  // Opens (creating when missing) the base folder; check ok().
  explicit SafeExtractor(const std::string& basePosixPath);
  ~SafeExtractor();
  SafeExtractor(const SafeExtractor&) = delete;
  SafeExtractor& operator=(const SafeExtractor&) = delete;

  bool ok() const { return baseFd_ >= 0; }
  // Another extractor below the same base folder, for another thread: one
  // extractor is never used by two at once. Null when none can be made.
  std::unique_ptr<SafeExtractor> Twin() const;

  // A member file being written: without a name, or where the file system
  // cannot make such a file under a spare name beside its own, until it is
  // complete, so a member cut short never lies under its name and never
  // costs the file it was to replace. Spares that a process which no longer
  // runs left in a folder are removed when a member is next written there.
  struct OpenFile {
    int fd = -1;
    int folder = -1;  // the extractor's, open until the file is finished or discarded
    std::string name;
    std::string spare;
    bool unnamed = false;
  };
  enum class Outcome { Created, Skipped, Failed };
  // Creates the file for writing; `file` is open when Created.
  Outcome CreateFile(const std::vector<std::string>& parts, unsigned mode, std::int64_t mtime,
                     OverwriteRule rule, OpenFile& file);
  // Whether CreateFile would keep what is at the name (and skip the member).
  bool KeepsExisting(const std::vector<std::string>& parts, std::int64_t mtime, OverwriteRule rule);
  // Completes a file made by CreateFile: the size of a sparse one (0 for
  // others), times, permissions, then its name. False leaves nothing.
  bool FinishFile(OpenFile& file, std::uint64_t sparseSize, unsigned mode, std::int64_t mtime,
                  long mtimeNsec);
  // Removes what was written; a file it was to replace stays as it was.
  void DiscardFile(OpenFile& file);
  bool MakeDirectory(const std::vector<std::string>& parts);
  bool MakeHardLink(const std::vector<std::string>& parts,
                    const std::vector<std::string>& targetParts, OverwriteRule rule);
  // A symbolic link with the given target, which the caller has checked;
  // it replaces a file or link of that name, never a folder.
  Outcome MakeSymlink(const std::vector<std::string>& parts, const std::string& target,
                      std::int64_t mtime, OverwriteRule rule);

 private:
  struct OwnBase {
    int fd;
  };
  explicit SafeExtractor(OwnBase base) : baseFd_(base.fd) {}
  // The folder that holds the last component, created when missing.
  int ParentFolder(const std::vector<std::string>& parts);
  int OpenFolderChain(const std::vector<std::string>& parts, std::size_t count);
  void ForgetCachedFolder();
  // A file made by CreateFile is finished or discarded: the folders it
  // kept open may close.
  void FileClosed();
  // Names an unnamed file: its own name where that is free, else a spare
  // to be renamed over what is there; where the file system cannot name it,
  // its bytes go into a spare.
  bool NameUnnamed(OpenFile& file);
  bool CopyIntoSpare(OpenFile& file);
  // Removes dead processes' spares from a folder, the first time only.
  void SweepOnce(int folder);

  int baseFd_ = -1;
  std::vector<std::string> cachedPath_;
  int cachedFd_ = -1;
  std::set<std::pair<dev_t, ino_t>> swept_;
  int lastSwept_ = -1;  // the folder the last member's look went to
  int openFiles_ = 0;
  std::vector<int> heldFolders_;
};

}  // namespace archivers
