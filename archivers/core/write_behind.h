// Small members and folders made on a thread of their own while the
// members after them are read and inflated: with many small files the
// file system's work is most of the time, and it overlaps the reading.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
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
  void Run();
  void Do(Job& job);
  bool Full() const;

  SafeExtractor& out_;
  std::mutex mutex_;
  // The thread is woken by a batch of jobs, not by each one, and the
  // caller only when it waits.
  std::condition_variable work_, done_;
  std::deque<Job> queue_;
  std::size_t queuedBytes_ = 0, busyBytes_ = 0, busyJobs_ = 0;
  bool flush_ = false, quit_ = false, callerWaits_ = false, diskFull_ = false;
  std::string log_;
  int error_ = 0;
  std::thread thread_;
};

// Logs a member that cannot be written and gives the error for it: a
// full disk leaves no room for the members after it either.
int CannotWrite(const std::string& path, int error, std::string& log);

// Writes a file member whose data is all in `data`, as the synchronous
// path does with streamed data: 0, or the error with its log line.
int WriteWholeMember(SafeExtractor& out, const WriteBehind::Job& job, std::string& log);

}  // namespace archivers
