#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/read_at.h"
#include "platform/files/spare.h"

namespace platform::files {
namespace {

bool OpenTarget(const std::string& posixPath, mode_t mode, ModeRule rule, WholeFileTarget& t) {
  const std::size_t slash = posixPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : posixPath.substr(0, slash);
  t.name = slash == std::string::npos ? posixPath : posixPath.substr(slash + 1);
  t.mode = mode;
  t.rule = rule;
  if (t.name.empty() || t.name == "." || t.name == "..") return false;
  t.folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (t.folder < 0) return false;
  t.hasOld =
      fstatat(t.folder, t.name.c_str(), &t.old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(t.old.st_mode);
  return true;
}

// What the content is made with: private until it has its final mode.
mode_t CreationMode(const WholeFileTarget& t) {
  return t.rule == ModeRule::KeepTarget && !t.hasOld ? t.mode : 0600;
}

// The functions below until RunToTheEnd make system calls only: they run
// in a forked child.

bool GiveMode(int fd, const WholeFileTarget& t) {
  if (t.rule == ModeRule::Exactly) return fchmod(fd, t.mode) == 0;
  if (!t.hasOld) return true;
  struct stat now {};
  if (fstat(fd, &now) == 0 && (now.st_uid != t.old.st_uid || now.st_gid != t.old.st_gid)) {
    // Only root can hand the file back to its owner; others keep their own.
    [[maybe_unused]] int ignored = fchown(fd, t.old.st_uid, t.old.st_gid);
  }
  return fchmod(fd, t.old.st_mode & 07777) == 0;
}

// The spare takes the target's name, or goes.
bool TakeName(const WholeFileTarget& t, const char* spare) {
  if (renameat(t.folder, spare, t.folder, t.name.c_str()) != 0) {
    unlinkat(t.folder, spare, 0);
    return false;
  }
  // Renamed: the file is whole whatever the folder's flush answers.
  fsync(t.folder);
  return true;
}

// The content goes into a spare of this process, which reaches the disk
// before it takes the target's name.
bool WriteAndRename(const WholeFileTarget& t, std::string_view content) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  char spare[kSpareNameRoom];
  int fd = -1;
  if (!MakeUnderSpareName(t.name, getpid(), spare, [&](const char* candidate) {
        fd = openat(t.folder, candidate, kFlags, CreationMode(t));
        return fd >= 0;
      })) {
    return false;
  }
  bool ok = WriteAll(fd, content) && GiveMode(fd, t) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlinkat(t.folder, spare, 0);
    return false;
  }
  return TakeName(t, spare);
}

// A whole, flushed file without a name gets a spare name of this process,
// then the target's.
bool LinkAndRename(const WholeFileTarget& t, int unnamed) {
  char spare[kSpareNameRoom];
  return MakeUnderSpareName(
             t.name, getpid(), spare,
             [&](const char* candidate) { return NameUnnamedAt(unnamed, t.folder, candidate); }) &&
         TakeName(t, spare);
}

// Runs the step that makes a spare and renames it in a child process that
// finishes it even when the program is killed meanwhile, so the spare
// never outlives the write. The child is made by fork and calls only
// async-signal-safe functions before _exit, which POSIX allows in a
// threaded program (a vfork child may call nothing but _exit or exec). It
// has a session of its own, so signals to the program's process group or
// terminal do not reach it, and blocks every signal that can be blocked:
// a file-size limit then fails the write (EFBIG) instead of killing it.
// Its answer comes through a pipe, which works whoever reaps it. Without a
// child (no process to spare), the step runs here.
template <typename Step>
bool RunToTheEnd(const Step& step) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  bool ok = false;
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) {
    ok = step();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
  }
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    close(answer[0]);
    const char done = step() ? '1' : '0';
    [[maybe_unused]] ssize_t ignored = write(answer[1], &done, 1);
    _exit(0);
  }
  close(answer[1]);
  if (child < 0) {
    ok = step();
  } else {
    char done = 0;
    ssize_t got = 0;
    while ((got = read(answer[0], &done, 1)) < 0 && errno == EINTR) {
    }
    ok = got == 1 && done == '1';
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  close(answer[0]);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

}  // namespace

bool WriteWholeFile(const std::string& posixPath, std::string_view content, mode_t mode,
                    ModeRule rule) {
  WholeFileTarget target;
  const bool ok = OpenTarget(posixPath, mode, rule, target) &&
                  RunToTheEnd([&] { return WriteAndRename(target, content); });
  if (target.folder >= 0) close(target.folder);
  return ok;
}

WholeFileWriter::WholeFileWriter(const std::string& posixPath, mode_t mode, ModeRule rule) {
  if (!OpenTarget(posixPath, mode, rule, target_)) return;
  // No name until it is whole, so that a kill while it is written leaves
  // nothing.
  fd_ = CreateUnnamedAt(target_.folder, CreationMode(target_));
  if (fd_ >= 0) return;
  // A named spare: one that a killed writer left goes at the next write.
  RemoveStaleSpares(target_.folder);
  fd_ = CreateSpareAt(target_.folder, target_.name, CreationMode(target_), spare_);
}

WholeFileWriter::~WholeFileWriter() {
  if (fd_ >= 0) close(fd_);
  if (!spare_.empty()) unlinkat(target_.folder, spare_.c_str(), 0);
  if (target_.folder >= 0) close(target_.folder);
}

bool WholeFileWriter::Commit() {
  if (fd_ < 0) return false;
  bool ok = GiveMode(fd_, target_) && fsync(fd_) == 0;
  if (ok && spare_.empty()) {
    ok = RunToTheEnd([&] { return LinkAndRename(target_, fd_); });
  }
  ok = close(fd_) == 0 && ok;
  fd_ = -1;
  if (!spare_.empty()) {
    if (ok)
      ok = TakeName(target_, spare_.c_str());  // which removes a spare that cannot take the name
    else
      unlinkat(target_.folder, spare_.c_str(), 0);
    spare_.clear();
  }
  return ok;
}

}  // namespace platform::files
