// Small members and folders made on threads of their own while the
// members after them are read and inflated: with many small files the
// file system's work is most of the time, and it overlaps the reading.
// Each folder's members go to one thread, in their order; folders apart
// are written side by side, as a file system does them in parallel.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "archivers/core/safe_extract.h"

namespace archivers {

// A member's data is queued whole up to this size.
constexpr std::uint64_t kWrittenBehindSize = 256 * 1024;

class WriteBehind {
 public:
  struct Job {
    bool folder = false;  // a folder to make; else a file of `data`
    std::vector<std::string> parts;
    std::string path;  // the member's, for the log
    unsigned mode = 0;
    std::int64_t mtime = 0;
    long mtimeNsec = 0;
    OverwriteRule rule = OverwriteRule::Always;
    std::string data;
  };

  explicit WriteBehind(SafeExtractor& out);
  ~WriteBehind();  // the queued jobs are done first
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Queues a job, waiting while too much is queued. Once a write has met
  // a full disk, nothing more is done: false.
  bool Add(Job job);
  // Waits until the queued jobs are done; `out` is then the caller's until
  // the next Add. Appends their log lines and gives the last error among
  // them (0 for none); ERROR_DISK_SPACE once a disk was full.
  int Settle(std::string& log);

 private:
  struct Lane {
    SafeExtractor* out = nullptr;
    std::unique_ptr<SafeExtractor> own;  // out, where it is not the caller's
    std::deque<Job> queue;
    std::size_t queuedBytes = 0;
    std::condition_variable work;
    std::thread thread;
  };
  void StartLanes();
  // Whether the job names as a file what a queued one names as a folder,
  // or the other way round: which is made first decides which fails, so
  // such jobs never run side by side.
  bool ClashesWithQueued(const Job& job);
  // Has every lane do what it holds, however little, until `enough`.
  template <typename Enough>
  void WaitForLanes(std::unique_lock<std::mutex>& lock, Enough enough);
  bool Full() const;
  void Run(Lane& lane);
  void Do(Lane& lane, Job& job);

  SafeExtractor& out_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  // A lane is woken by a batch of jobs, not by each one, or when the caller
  // waits; the caller only when it waits.
  std::condition_variable done_;
  std::size_t queuedBytes_ = 0, queuedJobs_ = 0;  // queued or being done, in all lanes
  bool quit_ = false, callerWaits_ = false;
  std::atomic<bool> diskFull_{false};
  std::string log_;
  int error_ = 0;
  // Hashes of the names queued since all was last done (the caller's only).
  std::unordered_set<std::uint64_t> queuedFiles_, queuedFolders_;
  std::vector<std::uint64_t> leading_;
};

// Logs a member that cannot be written and gives the error for it: a
// full disk leaves no room for the members after it either.
int CannotWrite(const std::string& path, int error, std::string& log);

// Writes a file member whose data is all in `data`, as the synchronous
// path does with streamed data: 0, or the error with its log line.
int WriteWholeMember(SafeExtractor& out, const WriteBehind::Job& job, std::string& log);

}  // namespace archivers
