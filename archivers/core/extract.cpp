// The commands that read an archive through: extract, list and test.
#include <archive.h>
#include <archive_entry.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "archivers/core/engine.h"
#include "archivers/core/names.h"
#include "archivers/core/write_behind.h"
#include "platform/files/read_at.h"
#include "platform/text/text.h"

namespace archivers {

namespace {

constexpr std::uint64_t kReportStep = 1 << 20;

// A member's path as it is made, without "." components.
std::string JoinParts(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

// A regular member small enough to be read whole before it is written.
bool IsSmallFile(const Entry& entry) {
  return entry.IsRegular() && entry.hardlink.empty() && entry.sizeKnown && !entry.sparse &&
         entry.size <= kWrittenBehindSize;
}

// A member's data, all of it and no more than its header declares, as the
// file written from a stream would hold it (a hole reads as zeros).
bool ReadWhole(ArchiveReader& reader, const Entry& entry, std::string& data) {
  data.clear();
  data.reserve(static_cast<std::size_t>(entry.size));
  std::uint64_t position = 0;
  const bool read = reader.ReadData([&](const char* bytes, std::size_t size, std::int64_t offset) {
    if (offset >= 0) position = static_cast<std::uint64_t>(offset);
    if (position > entry.size || size > entry.size - position) return false;
    if (position + size > data.size()) data.resize(static_cast<std::size_t>(position + size));
    if (size > 0) std::memcpy(data.data() + position, bytes, size);
    position += size;
    return true;
  });
  return read && data.size() == entry.size;
}

}  // namespace

int Engine::Extract(const ParsedCommand& command, const CommandPlan& plan, std::string& log) {
  if (command.archive.empty()) return ERROR_NOT_FIND_ARC_FILE;
  // Without a base folder the Windows libraries write into the current
  // folder; ours refuse. A wildcard character in it comes from a name that
  // the code page could not hold: no such folder is made.
  if (command.baseFolder.empty() || command.baseFolder.find_first_of("?*") != std::string::npos) {
    log += "No destination folder.\n";
    return ERROR_NOT_FILENAME;
  }
  std::vector<std::string> masks;
  ArchiveReader reader(spec_.kind);
  if (int error = OpenToRead(command, masks, reader); error != 0) return error;
  const std::string archivePath = InterfacePathToPosix(command.archive);
  const std::string basePath = InterfacePathToPosix(command.baseFolder);
  if (!Fits(archivePath, masks, basePath, log)) return ERROR_DISK_SPACE;
  SafeExtractor out(basePath);
  if (!out.ok()) return ERROR_MAKEDIRECTORY;
  Progress progress(CurrentOwner(), false);

  int result = 0;
  std::vector<std::string> notMade;
  // Without a window to report to, small members are written behind the
  // reading; where the order of what is reported or made matters, the
  // queued ones are done first.
  const bool behind = !progress.active();
  WriteBehind writer(out);
  const auto settle = [&] {
    const int error = writer.Settle(log);
    if (error != 0) result = error;
    return error != ERROR_DISK_SPACE;
  };
  Entry entry;
  int r = 0;
  while ((r = reader.Next(entry)) == 1) {
    if (!MatchesAnyMask(masks, entry.path)) continue;
    MemberPathParts split = SplitMemberPath(entry.path);
    if (split.namesBase && entry.IsDirectory()) continue;  // "./": the base folder is there
    if (entry.undecodable) {
      // Written under a stand-in name it could replace another member.
      notMade.push_back(entry.path);
      continue;
    }
    if (entry.IsDirectory() && split.safe && behind) {
      if (plan.keepFolders) {
        WriteBehind::Job folder;
        folder.folder = true;
        folder.parts = split.parts;
        if (!writer.Add(std::move(folder)) && !settle()) return ERROR_DISK_SPACE;
      }
      continue;
    }
    std::vector<std::string> parts = split.parts;
    if (!plan.keepFolders && !parts.empty()) parts = {parts.back()};
    if (behind && split.safe && IsSmallFile(entry)) {
      WriteBehind::Job job;
      job.parts = parts;
      job.path = entry.path;
      job.mode = entry.mode;
      job.mtime = entry.mtime;
      job.mtimeNsec = entry.mtimeNsec;
      job.rule = plan.overwrite;
      if (ReadWhole(reader, entry, job.data)) {
        if (!writer.Add(std::move(job)) && !settle()) return ERROR_DISK_SPACE;
        continue;
      }
      if (!settle()) return ERROR_DISK_SPACE;
      // A member that would not have been written is not read either.
      if (out.KeepsExisting(parts, entry.mtime, plan.overwrite)) continue;
      log += "Broken data: " + entry.path + "\n";
      result = ERROR_BROKEN_DATA;
      continue;
    }
    if (!settle()) return ERROR_DISK_SPACE;
    if (!split.safe) {
      log += "Skipped unsafe name: " + entry.path + "\n";
      result = ERROR_NOT_FILENAME;
      continue;
    }
    if (entry.IsDirectory()) {
      if (plan.keepFolders && !out.MakeDirectory(split.parts)) result = ERROR_MAKEDIRECTORY;
      continue;
    }
    if (entry.isSymlink) {
      int made = MakeSymlink(entry, parts, plan, out, log);
      if (made == ERROR_UNKNOWN_TYPE) notMade.push_back(JoinParts(split.parts));
      if (made != 0 && made != ERROR_UNKNOWN_TYPE) result = made;
      continue;
    }
    if (!entry.IsRegular() && entry.hardlink.empty()) {  // devices, FIFOs, sockets
      notMade.push_back(JoinParts(split.parts));
      continue;
    }
    std::string name = progress.active() ? InterfaceMemberName(entry.path) : std::string();
    if (progress.Send(ARCEXTRACT_BEGIN, name, entry.size, 0)) return ERROR_USER_CANCEL;

    if (!entry.hardlink.empty()) {
      MemberPathParts target = SplitMemberPath(entry.hardlink);
      if (!target.safe) {
        result = ERROR_NOT_FILENAME;
        continue;
      }
      std::vector<std::string> targetParts = target.parts;
      if (!plan.keepFolders) targetParts = {targetParts.back()};
      if (!out.MakeHardLink(parts, targetParts, plan.overwrite)) result = ERROR_CANNOT_WRITE;
      continue;
    }
    int written = ExtractFile(reader, entry, parts, plan, out, progress, name, log);
    if (written == ERROR_USER_CANCEL || written == ERROR_DISK_SPACE) return written;
    if (written != 0) result = written;
  }
  if (!settle()) return ERROR_DISK_SPACE;
  if (r < 0 && result == 0) result = ERROR_BROKEN_DATA;
  // What was left out is named, and the command does not count as done.
  for (const std::string& path : notMade) log += ARC_NOT_INSTALLED_LINE + path + "\n";
  if (result == 0 && !notMade.empty()) result = ERROR_UNKNOWN_TYPE;
  return result;
}

// Whether the regular members to extract, as their headers declare them,
// fit the free space of the destination's file system; an archive whose
// sizes cannot all be read does not. A size that the member's packed data
// cannot hold is a lie, and such a member fails on its own when its data
// ends early: where its compression bounds what its packed bytes unpack
// to, it counts only as much as they could make. Elsewhere (bzip2, xz,
// LZMA, compress, LHA's, RAR's and LZX's methods) the declared size counts.
bool Engine::Fits(const std::string& archivePath, const std::vector<std::string>& masks,
                  const std::string& basePath, std::string& log) {
  constexpr std::uint64_t kSlack = 1024;
  std::uint64_t available = 0, block = 0;
  struct stat st {};
  if (!FreeSpaceAt(basePath, available, block) || stat(archivePath.c_str(), &st) != 0) {
    return true;
  }
  const std::shared_ptr<const MemberStore> members = ReadMembers(archivePath);
  if (!members) {
    log += "The sizes of the members cannot be read.\n";
    return false;
  }
  const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
  std::uint64_t needed = 0;
  MemberStore::Cursor cursor(members);
  Member m;
  while (cursor.Next(m)) {
    if (m.fileType != AE_IFREG || !MatchesAnyMask(masks, m.path)) continue;
    const std::uint64_t packed = std::min(m.compressedSize, fileSize);
    const std::uint64_t ratio = m.mostInflation;
    const std::uint64_t most =
        ratio == 0 || packed > (UINT64_MAX - kSlack) / ratio ? UINT64_MAX : packed * ratio + kSlack;
    const std::uint64_t size = std::min(m.size, most);
    const std::uint64_t blocks = size / block + (size % block != 0 ? 1 : 0);
    if (blocks > (available - needed) / block) {
      log += "Not enough free space in the destination.\n";
      return false;
    }
    needed += blocks * block;
  }
  return true;
}

// A symbolic link member: made when its target stays below the base
// folder; ERROR_UNKNOWN_TYPE when it is left out.
int Engine::MakeSymlink(const Entry& entry, const std::vector<std::string>& parts,
                        const CommandPlan& plan, SafeExtractor& out, std::string& log) {
  if (!LinkStaysInside(parts, entry.symlink)) return ERROR_UNKNOWN_TYPE;
  if (out.MakeSymlink(parts, entry.symlink, entry.mtime, plan.overwrite) ==
      SafeExtractor::Outcome::Failed) {
    return CannotWrite(entry.path, errno, log);
  }
  return 0;
}

// One regular member. Its data must be what its header declares: data that
// ends early, runs past the declared size or fails its check removes the
// file and fails the member. The other members go on, unless the reader
// cannot read on after the error (then its Next fails).
int Engine::ExtractFile(ArchiveReader& reader, const Entry& entry,
                        const std::vector<std::string>& parts, const CommandPlan& plan,
                        SafeExtractor& out, Progress& progress, const std::string& name,
                        std::string& log) {
  SafeExtractor::OpenFile file;
  SafeExtractor::Outcome outcome =
      out.CreateFile(parts, entry.mode, entry.mtime, plan.overwrite, file);
  if (outcome == SafeExtractor::Outcome::Skipped) return 0;
  if (outcome == SafeExtractor::Outcome::Failed) {
    return CannotWrite(entry.path, errno, log);
  }
  std::uint64_t position = 0, end = 0, nextReport = kReportStep;
  int writeError = 0;
  bool tooLong = false, cancelled = false;
  bool dataOk = reader.ReadData([&](const char* data, std::size_t size, std::int64_t offset) {
    if (offset >= 0 && static_cast<std::uint64_t>(offset) != position) {
      if (lseek(file.fd, offset, SEEK_SET) < 0) return !(writeError = errno);
      position = static_cast<std::uint64_t>(offset);
    }
    if (entry.sizeKnown && (position > entry.size || size > entry.size - position)) {
      return !(tooLong = true);
    }
    if (!platform::files::WriteAll(file.fd, {data, size})) return !(writeError = errno);
    position += size;
    end = std::max(end, position);
    if (position >= nextReport && progress.active()) {
      nextReport = position + kReportStep;
      if (progress.Send(ARCEXTRACT_INPROCESS, name, entry.size, position)) {
        return !(cancelled = true);
      }
    }
    return true;
  });
  bool whole = dataOk && !tooLong && (!entry.sizeKnown || entry.sparse || end == entry.size);
  if (cancelled || writeError != 0 || !whole) {
    out.DiscardFile(file);
    if (cancelled) return ERROR_USER_CANCEL;
    if (writeError != 0) {
      return CannotWrite(entry.path, writeError, log);
    }
    log += "Broken data: " + entry.path + "\n";
    return ERROR_BROKEN_DATA;
  }
  errno = 0;
  if (!out.FinishFile(file, entry.sparse ? entry.size : 0, entry.mode, entry.mtime,
                      entry.mtimeNsec)) {
    return CannotWrite(entry.path, errno, log);
  }
  if (progress.Send(ARCEXTRACT_INPROCESS, name, entry.size, entry.size) ||
      progress.Send(ARCEXTRACT_END, name, entry.size, entry.size)) {
    return ERROR_USER_CANCEL;
  }
  return 0;
}

int Engine::OpenToRead(const ParsedCommand& command, std::vector<std::string>& masks,
                       ArchiveReader& reader) {
  if (!CollectNames(command, masks)) return ERROR_RESPONSE_READ;
  if (masks.empty()) masks.push_back("*");
  const std::string archivePath = InterfacePathToPosix(command.archive);
  struct stat st {};
  if (!IsRegularFile(archivePath, st)) return ERROR_NOT_FIND_ARC_FILE;
  return reader.Open(archivePath) ? 0 : ERROR_NOT_ARC_FILE;
}

int Engine::ListOrTest(const ParsedCommand& command, bool test, std::string& log) {
  std::vector<std::string> masks;
  ArchiveReader reader(spec_.kind);
  if (int error = OpenToRead(command, masks, reader); error != 0) return error;
  Entry entry;
  int r = 0;
  std::uint64_t count = 0, total = 0;
  while ((r = reader.Next(entry)) == 1) {
    if (test) {
      if (!reader.ReadData([](const char*, std::size_t, std::int64_t) { return true; })) {
        log += "Broken data: " + entry.path + "\n";
        return ERROR_BROKEN_DATA;
      }
      continue;
    }
    if (!MatchesAnyMask(masks, entry.path)) continue;
    log += std::to_string(entry.size) + "\t" + NormalizeMemberPath(entry.path) + "\n";
    ++count;
    total += entry.size;
  }
  if (r < 0) return ERROR_BROKEN_DATA;
  if (!test) log += std::to_string(total) + "\t" + std::to_string(count) + " files\n";
  return 0;
}
}  // namespace archivers
