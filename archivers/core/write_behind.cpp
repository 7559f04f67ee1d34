/*
 * Hands whole small file members and folders to worker lanes so their writing overlaps the
 * caller's reading. Add hashes the job's path prefixes, waits for everything queued when the job's
 * names clash with queued ones, picks a lane by the hash of the folder holding the name, and wakes
 * that lane once it holds a batch. One mutex guards the queues, counters, log and error; a lane
 * drops it while doing a batch. The lanes start on the first Add. Settle, and the destructor
 * through it, wait until every queued job is done.
 */
#include "archivers/core/write_behind.h"

#include <errno.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>

#include "archivers/arcapi.h"
#include "platform/files/read_at.h"

namespace archivers {

namespace {

// Limits over all lanes together, 8 MiB or 4096 jobs, at which Add blocks until the lanes drain
// below them.
constexpr std::size_t kMostQueuedBytes = 8 << 20;
constexpr std::size_t kMostQueuedJobs = 4096;
// A lane wakes on its own only once its queue holds 1 MiB or 64 jobs.
constexpr std::size_t kBatchBytes = 1 << 20;
constexpr std::size_t kBatchJobs = 64;
// Past four, the reading and inflating keep no more lanes busy.
constexpr unsigned kMostLanes = 4;
// 65536 tracked names in all force a wait for every queued job.
constexpr std::size_t kMostTrackedNames = 1 << 16;

}  // namespace

int CannotWrite(const std::string& path, int error, std::string& log) {
  log += "Cannot write: " + path + "\n";
  // ENOSPC, EDQUOT and EFBIG become ERROR_DISK_SPACE; any other errno, 0 included, becomes
  // ERROR_CANNOT_WRITE.
  return error == ENOSPC || error == EDQUOT || error == EFBIG ? ERROR_DISK_SPACE
                                                              : ERROR_CANNOT_WRITE;
}

int WriteWholeMember(SafeExtractor& out, const WriteBehind::Job& job, std::string& log) {
  SafeExtractor::OpenFile file;
  const SafeExtractor::Outcome outcome =
      out.CreateFile(job.parts, job.mode, job.mtime, job.rule, file);
  // A skipped member counts as done and logs nothing.
  if (outcome == SafeExtractor::Outcome::Skipped) return 0;
  if (outcome == SafeExtractor::Outcome::Failed) return CannotWrite(job.path, errno, log);
  if (!platform::files::WriteAll(file.fd, job.data)) {
    // Kept before DiscardFile, which may change errno.
    const int error = errno;
    out.DiscardFile(file);
    return CannotWrite(job.path, error, log);
  }
  // Cleared so that a FinishFile failure that sets no errno gives ERROR_CANNOT_WRITE, not an
  // earlier ENOSPC.
  errno = 0;
  if (!out.FinishFile(file, 0, job.mode, job.mtime, job.mtimeNsec)) {
    return CannotWrite(job.path, errno, log);
  }
  return 0;
}

WriteBehind::WriteBehind(SafeExtractor& out) : out_(out) {}

// Lanes leave Run only once quit_ is set and their queue is empty, so the jobs are settled first
// and each lane is then woken and joined.
WriteBehind::~WriteBehind() {
  std::string ignored;
  Settle(ignored);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  for (auto& lane : lanes_) {
    lane->work.notify_one();
    if (lane->thread.joinable()) lane->thread.join();
  }
}

namespace {

// The processors this process may run on, which a container or taskset
// may keep below the machine's.
unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  // This may return 0, which the clamp in StartLanes turns into one lane.
  return std::thread::hardware_concurrency();
}

}  // namespace

void WriteBehind::StartLanes() {
  // For example, eight usable processors give four lanes.
  const unsigned wanted = std::clamp(UsableProcessors(), 1u, kMostLanes);
  for (unsigned i = 0; i < wanted; ++i) {
    auto lane = std::make_unique<Lane>();
    if (i == 0) {
      lane->out = &out_;
    } else {
      lane->own = out_.Twin();
      // Lane 0 uses the caller's extractor; if Twin fails, the lanes made so far are all there
      // are.
      if (!lane->own) break;
      lane->out = lane->own.get();
    }
    lanes_.push_back(std::move(lane));
  }
  // Add holds mutex_ here, so each new thread waits in Run until Add releases it.
  for (auto& lane : lanes_) lane->thread = std::thread([this, &lane = *lane] { Run(lane); });
}

namespace {

// FNV-1a over the parts, '/' between them: leading[k] is the hash of the
// first k parts.
void LeadingHashes(const std::vector<std::string>& parts, std::vector<std::uint64_t>& leading) {
  std::uint64_t hash = 14695981039346656037ull;
  leading.assign(1, hash);
  for (const std::string& part : parts) {
    for (unsigned char c : part) hash = (hash ^ c) * 1099511628211ull;
    leading.push_back(hash);
    hash = (hash ^ '/') * 1099511628211ull;
  }
}

}  // namespace

bool WriteBehind::ClashesWithQueued(const Job& job) {
  const std::size_t count = job.parts.size();
  // The prefixes that are folders: for the file "a/b/c" these are "a" and "a/b"; for a folder job,
  // all of its parts.
  const std::size_t folders = job.folder || count == 0 ? count : count - 1;
  bool clash = !job.folder && count > 0 && queuedFolders_.count(leading_[count]) > 0;
  // A file queued twice is no clash: both copies go to its folder's lane and run in order.
  for (std::size_t k = 1; k <= folders && !clash; ++k) clash = queuedFiles_.count(leading_[k]) > 0;
  // Past so many names it is cheaper to let the lanes catch up than to
  // keep them all.
  if (queuedFiles_.size() + queuedFolders_.size() >= kMostTrackedNames) clash = true;
  // The caller now waits for every queued job, so nothing queued remains to clash with.
  if (clash) {
    queuedFiles_.clear();
    queuedFolders_.clear();
  }
  // The job's own names are recorded after any clearing, so later jobs are checked against it.
  for (std::size_t k = 1; k <= folders; ++k) queuedFolders_.insert(leading_[k]);
  if (!job.folder && count > 0) queuedFiles_.insert(leading_[count]);
  return clash;
}

bool WriteBehind::Full() const {
  return queuedBytes_ >= kMostQueuedBytes || queuedJobs_ >= kMostQueuedJobs;
}

template <typename Enough>
void WriteBehind::WaitForLanes(std::unique_lock<std::mutex>& lock, Enough enough) {
  // Makes each lane's wait true for any non-empty queue, so partial batches run too; mutex_ must
  // be held.
  callerWaits_ = true;
  for (auto& lane : lanes_) lane->work.notify_one();
  done_.wait(lock, enough);
  callerWaits_ = false;
}

bool WriteBehind::Add(Job job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (diskFull_) return false;
  if (lanes_.empty()) StartLanes();
  LeadingHashes(job.parts, leading_);
  // With one lane, every job runs in queue order, so no clash can arise.
  if (lanes_.size() > 1 && ClashesWithQueued(job)) {
    WaitForLanes(lock, [this] { return queuedJobs_ == 0; });
  }
  // The lane of the folder the job's name lies in.
  const std::size_t depth = job.parts.empty() ? 0 : job.parts.size() - 1;
  Lane& lane = *lanes_[leading_[depth] % lanes_.size()];
  const std::size_t bytes = job.data.size();
  queuedBytes_ += bytes;
  ++queuedJobs_;
  lane.queuedBytes += bytes;
  lane.queue.push_back(std::move(job));
  if (lane.queue.size() >= kBatchJobs || lane.queuedBytes >= kBatchBytes) lane.work.notify_one();
  if (Full()) WaitForLanes(lock, [this] { return !Full() || diskFull_; });
  // False once a write met a full disk, even though this job is queued.
  return !diskFull_;
}

int WriteBehind::Settle(std::string& log) {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitForLanes(lock, [this] { return queuedJobs_ == 0; });
  queuedFiles_.clear();
  queuedFolders_.clear();
  log += log_;
  log_.clear();
  // diskFull_ is never reset, so later Adds keep failing and later Settles keep giving
  // ERROR_DISK_SPACE.
  const int error = diskFull_ ? ERROR_DISK_SPACE : error_;
  error_ = 0;
  return error;
}

void WriteBehind::Run(Lane& lane) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    lane.work.wait(lock, [&] {
      return quit_ || (!lane.queue.empty() && (callerWaits_ || lane.queue.size() >= kBatchJobs ||
                                               lane.queuedBytes >= kBatchBytes));
    });
    // The wait ends with an empty queue only through quit_, because a queued job would have been
    // run first.
    if (lane.queue.empty()) return;  // quit_
    std::deque<Job> batch;
    // The queue and its byte count are taken under the lock, so Add can fill a fresh queue while
    // the batch runs.
    batch.swap(lane.queue);
    const std::size_t bytes = lane.queuedBytes;
    lane.queuedBytes = 0;
    lock.unlock();
    for (Job& job : batch) {
      // Once a disk is full, the remaining jobs are skipped but still counted down.
      if (!diskFull_) Do(lane, job);
    }
    lock.lock();
    // Totals fall only after the whole batch, so queuedJobs_ reaching 0 means every job is
    // finished, not just taken.
    queuedBytes_ -= bytes;
    queuedJobs_ -= batch.size();
    // Only the caller waits on done_.
    if (callerWaits_) done_.notify_one();
  }
}

// On a lane's thread, without the lock: the lane's extractor is its own
// while it is busy.
void WriteBehind::Do(Lane& lane, Job& job) {
  std::string line;
  int error = 0;
  if (job.folder) {
    if (!lane.out->MakeDirectory(job.parts)) error = ERROR_MAKEDIRECTORY;
  } else {
    error = WriteWholeMember(*lane.out, job, line);
  }
  if (error == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // A failed MakeDirectory adds no log line; error_ keeps the last failure of any lane.
  log_ += line;
  if (error == ERROR_DISK_SPACE) diskFull_ = true;
  error_ = error;
}

}  // namespace archivers
