#include "platform/files/spare.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <memory>

namespace platform::files {
namespace {

constexpr std::string_view kSparePrefix = ".~";
constexpr std::string_view kSpareSuffix = ".tmp";

// The number ending `text` after its last "."; the text before it stays.
bool TakeNumber(std::string_view& text, long long& number) {
  std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == text.size()) return false;
  const char* first = text.data() + dot + 1;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last || number <= 0) return false;
  text = text.substr(0, dot);
  return true;
}

// The process that made a spare, or 0 when the name is no spare.
pid_t SpareOwner(std::string_view name) {
  if (!name.starts_with(kSparePrefix) || !name.ends_with(kSpareSuffix)) return 0;
  std::string_view middle =
      name.substr(kSparePrefix.size(), name.size() - kSparePrefix.size() - kSpareSuffix.size());
  long long counter = 0;
  long long pid = 0;
  if (!TakeNumber(middle, counter) || !TakeNumber(middle, pid)) return 0;
  return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// Writes `number` in decimal at `out` (room for 20 digits); the count.
std::size_t PutDecimal(unsigned long number, char* out) {
  char digits[24];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  for (std::size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  return count;
}

// ".PID.N.tmp", its length.
std::size_t FormatTail(unsigned long pid, unsigned long serial, char (&tail)[48]) {
  std::size_t size = 0;
  for (unsigned long number : {pid, serial}) {
    tail[size++] = '.';
    size += PutDecimal(number, tail + size);
  }
  for (char c : kSpareSuffix) tail[size++] = c;
  return size;
}

}  // namespace

bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

void FormatSpareName(std::string_view name, pid_t pid, unsigned serial,
                     char (&out)[kSpareNameRoom]) {
  char tail[48];
  const std::size_t tailSize = FormatTail(static_cast<unsigned long>(pid), serial, tail);
  std::size_t kept = std::min(name.size(), kSpareNameRoom - 1 - kSparePrefix.size() - tailSize);
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
    --kept;
  std::size_t size = 0;
  for (char c : kSparePrefix) out[size++] = c;
  for (std::size_t i = 0; i < kept; ++i) out[size++] = name[i];
  for (std::size_t i = 0; i < tailSize; ++i) out[size++] = tail[i];
  out[size] = '\0';
}

// A spare is named for every file written, and getpid() is a system call:
// the number is kept, and a child made by fork() looks up its own again.
pid_t ThisProcess() {
  static std::atomic<pid_t> known{0};
  static const bool forgottenInChildren =
      pthread_atfork(nullptr, nullptr, [] { known.store(0, std::memory_order_relaxed); }) == 0;
  pid_t pid = known.load(std::memory_order_relaxed);
  if (pid == 0 || !forgottenInChildren) {
    pid = getpid();
    known.store(pid, std::memory_order_relaxed);
  }
  return pid;
}

unsigned NextSpareSerial() {
  static std::atomic<unsigned> counter{0};
  return ++counter;
}

std::string SpareName(std::string_view name) {
  char spare[kSpareNameRoom];
  FormatSpareName(name, ThisProcess(), NextSpareSerial(), spare);
  return spare;
}

int CreateSpareAt(int folder, std::string_view name, mode_t mode, std::string& spare) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  char made[kSpareNameRoom];
  int fd = -1;
  if (!MakeUnderSpareName(name, ThisProcess(), made, [&](const char* candidate) {
        fd = openat(folder, candidate, kFlags, mode);
        return fd >= 0;
      })) {
    return -1;
  }
  spare = made;
  return fd;
}

namespace {

// An open file is named through its entry in /proc where linkat with
// AT_EMPTY_PATH is refused: before Linux 6.10 it needs a privilege that a
// user's program lacks.
bool OpenFilesCanBeNamed() {
  static const bool mounted = access("/proc/self/fd", X_OK) == 0;
  return mounted;
}

std::atomic<bool> emptyPathRefused{false};

bool NameThroughProc(int fd, int folder, const char* name) {
  constexpr std::string_view kFolder = "/proc/self/fd/";
  char path[kFolder.size() + 24];
  std::size_t size = 0;
  for (char c : kFolder) path[size++] = c;
  size += PutDecimal(static_cast<unsigned long>(fd), path + size);
  path[size] = '\0';
  return linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

int CreateUnnamedAt(int folder, mode_t mode) {
  if (!OpenFilesCanBeNamed()) return -1;
  int fd = -1;
  do {
    fd = openat(folder, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool NameUnnamedAt(int fd, int folder, const char* name) {
  if (!emptyPathRefused.load(std::memory_order_relaxed)) {
    if (linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return true;
    // Refused, the call fails with ENOENT, as it does when the folder is gone.
    if (errno != ENOENT) return false;
    if (!NameThroughProc(fd, folder, name)) return false;
    emptyPathRefused.store(true, std::memory_order_relaxed);
    return true;
  }
  return NameThroughProc(fd, folder, name);
}

void RemoveStaleSpares(int folder) {
  int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
  if (!dir) {
    close(fd);
    return;
  }
  while (dirent* item = readdir(dir.get())) {
    const pid_t owner = SpareOwner(item->d_name);
    if (owner == 0 || owner == ThisProcess() || ProcessRuns(owner)) continue;
    struct stat info {};
    if (fstatat(folder, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) unlinkat(folder, item->d_name, 0);
  }
}

}  // namespace platform::files
