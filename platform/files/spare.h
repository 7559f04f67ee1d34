// Spare files: a file still being written lies under a hidden name beside
// its own, ".~NAME.PID.N.tmp", and takes its own name when whole. The
// process id in the name tells a spare whose writer died from one still
// being written.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::files {

// Whether a process of this id is running (one of another user's too):
// what it left behind may still be in use.
bool ProcessRuns(pid_t pid);

// Room for a spare name and its final NUL.
constexpr std::size_t kSpareNameRoom = 256;

// The spare name of `name` for the writer `pid`, its `serial`th, into
// `out`. A long name keeps only its start, cut between characters, so the
// spare still fits where the name does. Allocates nothing, so that a
// forked child may call it.
void FormatSpareName(std::string_view name, pid_t pid, unsigned serial,
                     char (&out)[kSpareNameRoom]);
// This process's id, asked of the system once (again in a forked child).
pid_t ThisProcess();
// The next serial of this process's spares. Allocates nothing.
unsigned NextSpareSerial();
// A spare name beside `name` for this process, another at each call.
std::string SpareName(std::string_view name);

// Calls `make` with spare names of `name` for the writer `pid`, a new one
// each time the last was already taken (EEXIST): true once `make` has made
// something under one, `spare` holding it. Allocates nothing, so that a
// forked child may call it.
template <typename Make>
bool MakeUnderSpareName(std::string_view name, pid_t pid, char (&spare)[kSpareNameRoom],
                        Make make) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    FormatSpareName(name, pid, NextSpareSerial(), spare);
    if (make(static_cast<const char*>(spare))) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// Creates a spare of `name` in `folder` exclusively, never through a link.
int CreateSpareAt(int folder, std::string_view name, mode_t mode, std::string& spare);
// A file being written without a name in `folder`, for reading and
// writing, where the file system makes such files and they can be named
// later: nothing of it stays if the writer dies. -1 elsewhere.
int CreateUnnamedAt(int folder, mode_t mode);
// Gives a file of CreateUnnamedAt its name; never over an existing one
// (EEXIST). Allocates nothing, so that a forked child may call it.
bool NameUnnamedAt(int fd, int folder, const char* name);
// Removes from `folder` the spares that processes no longer running left
// behind (a write that was killed); a live process keeps its own.
void RemoveStaleSpares(int folder);

}  // namespace platform::files
