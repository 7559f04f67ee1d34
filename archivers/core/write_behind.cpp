#include "archivers/core/write_behind.h"

#include <errno.h>
#include <unistd.h>

#include "archivers/arcapi.h"
#include "platform/files/read_at.h"

namespace archivers {

namespace {

constexpr std::size_t kMostQueuedBytes = 8 << 20;
constexpr std::size_t kMostQueuedJobs = 4096;
constexpr std::size_t kBatchBytes = 1 << 20;
constexpr std::size_t kBatchJobs = 64;

}  // namespace

int CannotWrite(const std::string& path, int error, std::string& log) {
  log += "Cannot write: " + path + "\n";
  return error == ENOSPC || error == EDQUOT || error == EFBIG ? ERROR_DISK_SPACE
                                                              : ERROR_CANNOT_WRITE;
}

int WriteWholeMember(SafeExtractor& out, const WriteBehind::Job& job, std::string& log) {
  SafeExtractor::OpenFile file;
  const SafeExtractor::Outcome outcome =
      out.CreateFile(job.parts, job.mode, job.mtime, job.rule, file);
  if (outcome == SafeExtractor::Outcome::Skipped) return 0;
  if (outcome == SafeExtractor::Outcome::Failed) return CannotWrite(job.path, errno, log);
  if (!platform::files::WriteAll(file.fd, job.data)) {
    const int error = errno;
    out.DiscardFile(file);
    return CannotWrite(job.path, error, log);
  }
  errno = 0;
  if (!out.FinishFile(file, 0, job.mode, job.mtime, job.mtimeNsec)) {
    return CannotWrite(job.path, errno, log);
  }
  return 0;
}

WriteBehind::WriteBehind(SafeExtractor& out) : out_(out) {}

WriteBehind::~WriteBehind() {
  std::string ignored;
  Settle(ignored);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  work_.notify_one();
  if (thread_.joinable()) thread_.join();
}

bool WriteBehind::Full() const {
  return queuedBytes_ + busyBytes_ >= kMostQueuedBytes ||
         queue_.size() + busyJobs_ >= kMostQueuedJobs;
}

bool WriteBehind::Add(Job job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (diskFull_) return false;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  queuedBytes_ += job.data.size();
  queue_.push_back(std::move(job));
  if (queue_.size() >= kBatchJobs || queuedBytes_ >= kBatchBytes) work_.notify_one();
  while (Full() && !diskFull_) {
    flush_ = callerWaits_ = true;
    work_.notify_one();
    done_.wait(lock);
  }
  flush_ = callerWaits_ = false;
  return !diskFull_;
}

int WriteBehind::Settle(std::string& log) {
  std::unique_lock<std::mutex> lock(mutex_);
  flush_ = callerWaits_ = true;
  work_.notify_one();
  done_.wait(lock, [this] { return queue_.empty() && busyJobs_ == 0; });
  flush_ = callerWaits_ = false;
  log += log_;
  log_.clear();
  const int error = diskFull_ ? ERROR_DISK_SPACE : error_;
  error_ = 0;
  return error;
}

void WriteBehind::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] {
      return quit_ || (!queue_.empty() &&
                       (flush_ || queue_.size() >= kBatchJobs || queuedBytes_ >= kBatchBytes));
    });
    if (queue_.empty()) return;  // quit_
    std::deque<Job> batch;
    batch.swap(queue_);
    busyBytes_ = queuedBytes_;
    busyJobs_ = batch.size();
    queuedBytes_ = 0;
    lock.unlock();
    for (Job& job : batch) {
      if (!diskFull_) Do(job);
    }
    lock.lock();
    busyBytes_ = busyJobs_ = 0;
    if (callerWaits_) done_.notify_one();
  }
}

// On the thread, without the lock: the log and error are the thread's
// while it is busy.
void WriteBehind::Do(Job& job) {
  std::string line;
  int error = 0;
  if (job.folder) {
    if (!out_.MakeDirectory(job.parts)) error = ERROR_MAKEDIRECTORY;
  } else {
    error = WriteWholeMember(out_, job, line);
  }
  if (error == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  log_ += line;
  if (error == ERROR_DISK_SPACE) diskFull_ = true;
  error_ = error;
}

}  // namespace archivers
