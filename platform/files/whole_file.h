// Writing a whole file: the content goes into a spare beside the file,
// reaches the disk, takes the file's mode, then the file's name, and the
// folder is flushed last. Readers, a power cut or a kill of the program at
// any moment find the old file or the new one, never a part of one, and
// no spare is left behind.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform::files {

// The mode a written file gets.
enum class ModeRule {
  KeepTarget,  // the old file's mode and owner; a new file the mode asked, less the umask
  Exactly,     // the mode asked, over an old file too
};

// Writes `content` as the whole file at `posixPath`. A link at that name
// is replaced, not followed. False when it could not be written: the old
// file is then as it was.
bool WriteWholeFile(const std::string& posixPath, std::string_view content, mode_t mode = 0666,
                    ModeRule rule = ModeRule::KeepTarget);

// Where a whole file goes, as a WholeFileWriter holds it.
struct WholeFileTarget {
  int folder = -1;
  std::string name;
  mode_t mode = 0;
  ModeRule rule = ModeRule::KeepTarget;
  bool hasOld = false;  // a regular file is there now
  struct stat old {};
};

// The same for content made piece by piece through fd(). Until Commit
// the old file stays; a writer dropped uncommitted leaves nothing.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const std::string& posixPath, mode_t mode = 0666,
                           ModeRule rule = ModeRule::KeepTarget);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Where the content goes; -1 when nothing could be opened.
  int fd() const { return fd_; }
  // The content becomes the file; false when it could not.
  bool Commit();

 private:
  WholeFileTarget target_;
  int fd_ = -1;
  std::string spare_;  // a named spare; empty while the content has no name
};

}  // namespace platform::files
