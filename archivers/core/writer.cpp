// Compress and delete: the libraries that write (Tar32, Zip32j) make a new
// archive in a temporary file beside the old one and rename it over it, so
// a failure never leaves a half-written archive.
#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>

#include "archivers/core/engine.h"
#include "archivers/core/names.h"
#include "platform/files/whole_file.h"

namespace archivers {

namespace {

// st comes from lstat; memberName is the path relative to the base folder, or only its last part
// when folders are not kept.
struct SourceFile {
  std::string posixPath;
  std::string memberName;  // UTF-8, "/" between folders
  struct stat st {};
  bool IsDirectory() const { return S_ISDIR(st.st_mode); }
};

bool HasWildcard(std::string_view name, bool brackets) {
  // '[' counts as a wildcard only when the plan enables brackets.
  return name.find_first_of(brackets ? "*?[" : "*?") != std::string_view::npos;
}

std::string JoinPosix(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  // Joins without doubling a slash: ("a/", "b") gives "a/b", ("", "b") gives "b", and an empty
  // name gives the folder.
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

class Gatherer {
 public:
  Gatherer(std::string base, const CommandPlan& plan) : base_(std::move(base)), plan_(plan) {}

  // Adds what a name of the command selects; false for an unsafe name.
  bool AddName(const std::string& utf8Name) {
    MemberPathParts parts = SplitMemberPath(utf8Name);
    if (!parts.safe) return false;
    // Only the last part may hold a wildcard; the parts before it are joined as they stand.
    std::string folder;
    for (std::size_t i = 0; i + 1 < parts.parts.size(); ++i)
      folder = JoinPosix(folder, parts.parts[i]);
    const std::string& last = parts.parts.back();
    if (!HasWildcard(last, plan_.brackets)) {
      // The name is added even if nothing has it; AddPath then drops it quietly when lstat fails.
      AddPath(JoinPosix(folder, last));
      return true;
    }
    // The wildcard is matched against the sorted entries of that folder under the base.
    for (const std::string& child : Children(JoinPosix(base_, folder))) {
      if (MatchWildcard(last, child, plan_.brackets)) AddPath(JoinPosix(folder, child));
    }
    return true;
  }

  std::vector<SourceFile>& files() { return files_; }

 private:
  std::vector<std::string> Children(const std::string& posixFolder) {
    std::vector<std::string> names;
    DIR* dir = opendir(posixFolder.c_str());
    // A folder that cannot be opened yields no names.
    if (dir == nullptr) return names;
    while (struct dirent* d = readdir(dir)) {
      std::string name = d->d_name;
      if (name == "." || name == "..") continue;
      if (!plan_.includeHidden && name.front() == '.') continue;
      names.push_back(name);
    }
    closedir(dir);
    // Sorted, so members are added in name order rather than in readdir's.
    std::sort(names.begin(), names.end());
    return names;
  }

  void AddPath(const std::string& relative) {
    SourceFile file;
    file.posixPath = JoinPosix(base_, relative);
    // lstat sees a symbolic link as a link, so the check below drops it instead of following it.
    if (lstat(file.posixPath.c_str(), &file.st) != 0) return;
    if (!S_ISREG(file.st.st_mode) && !S_ISDIR(file.st.st_mode)) return;  // links, devices
    std::string name = relative;
    // Without kept folders, "a/x" and "b/x" both become "x", and seen_ keeps only the first one
    // found.
    if (!plan_.keepFolders) {
      std::size_t slash = name.rfind('/');
      if (slash != std::string::npos) name = name.substr(slash + 1);
    }
    bool isDir = S_ISDIR(file.st.st_mode);
    // Folders become members only when folders are kept; seen_ also drops a path that two names of
    // the command both select.
    if ((!isDir || plan_.keepFolders) && seen_.insert(name).second) {
      file.memberName = name;
      files_.push_back(file);
    }
    // A folder is searched even when it adds no member of its own.
    if (isDir && plan_.recurse) {
      for (const std::string& child : Children(file.posixPath)) {
        AddPath(JoinPosix(relative, child));
      }
    }
  }

  std::string base_;
  const CommandPlan& plan_;
  std::vector<SourceFile> files_;
  std::set<std::string> seen_;
};

// Frees the libarchive handle on every return path.
struct ArchiveWriter {
  struct archive* a = nullptr;
  ~ArchiveWriter() {
    if (a != nullptr) archive_write_free(a);
  }
};

bool SetUpWriter(struct archive* a, FormatKind kind, const CommandPlan& plan) {
  std::string level = std::to_string(plan.level);
  if (kind == FormatKind::Zip) {
    if (archive_write_set_format_zip(a) != ARCHIVE_OK) return false;
    // Level 0 stores; any other level deflates at it, e.g. level 6 gives
    // "zip:compression=deflate,zip:compression-level=6".
    if (plan.level == 0) {
      archive_write_set_options(a, "zip:compression=store");
    } else {
      archive_write_set_options(a,
                                ("zip:compression=deflate,zip:compression-level=" + level).c_str());
    }
    return true;
  }
  // Any other kind is written as restricted pax tar, gzipped or bzip2ed at the plan's level, or
  // unfiltered.
  if (archive_write_set_format_pax_restricted(a) != ARCHIVE_OK) return false;
  if (plan.filter == CommandPlan::Filter::Gzip) {
    if (archive_write_add_filter_gzip(a) != ARCHIVE_OK) return false;
    archive_write_set_options(a, ("gzip:compression-level=" + level).c_str());
  } else if (plan.filter == CommandPlan::Filter::Bzip2) {
    if (archive_write_add_filter_bzip2(a) != ARCHIVE_OK) return false;
    archive_write_set_options(a, ("bzip2:compression-level=" + level).c_str());
  }
  return true;
}

// The format's writer over the spare file; false when either is missing or
// the writer cannot be set up.
bool OpenWriter(ArchiveWriter& writer, FormatKind kind, const CommandPlan& plan, int fd) {
  // A negative fd means the spare file could not be made.
  if (fd < 0) return false;
  writer.a = archive_write_new();
  return writer.a != nullptr && SetUpWriter(writer.a, kind, plan) &&
         archive_write_open_fd(writer.a, fd) == ARCHIVE_OK;
}

bool WriteHeader(struct archive* a, const std::string& name, bool isDir, unsigned mode,
                 std::uint64_t size, std::int64_t mtime, long nsec) {
  struct archive_entry* e = archive_entry_new();
  archive_entry_set_pathname_utf8(e, name.c_str());
  archive_entry_set_filetype(e, isDir ? AE_IFDIR : AE_IFREG);
  unsigned perm = mode & 0777;
  // Without permission bits, folders get 0755 and files 0644.
  archive_entry_set_perm(e, perm != 0 ? perm : (isDir ? 0755 : 0644));
  archive_entry_set_size(e, isDir ? 0 : static_cast<la_int64_t>(size));
  archive_entry_set_mtime(e, static_cast<time_t>(mtime), nsec);
  int r = archive_write_header(a, e);
  archive_entry_free(e);
  // ARCHIVE_OK and ARCHIVE_WARN pass; ARCHIVE_FAILED and ARCHIVE_FATAL, being lower, fail.
  return r >= ARCHIVE_WARN;
}

bool WriteData(struct archive* a, const char* data, std::size_t size) {
  // libarchive may take less than asked, so the rest is written again; a result of 0 or less
  // fails.
  while (size > 0) {
    la_ssize_t n = archive_write_data(a, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the members of the old archive that `keep` accepts.
bool CopyOldMembers(FormatKind kind, const std::string& path, struct archive* out,
                    const std::function<bool(const std::string&)>& keep, int& copied) {
  ArchiveReader reader(kind);
  if (!reader.Open(path)) return false;
  Entry entry;
  int r = 0;
  // Next gives 1 for a member and 0 at the end; any other value ends the loop and fails the copy.
  while ((r = reader.Next(entry)) == 1) {
    // Copied under a stand-in name, the member would be renamed.
    if (entry.undecodable) return false;
    // Members that are neither regular files nor folders are left out.
    if (!keep(entry.path) || (!entry.IsRegular() && !entry.IsDirectory())) continue;
    if (!WriteHeader(out, entry.path, entry.IsDirectory(), entry.mode, entry.size, entry.mtime,
                     entry.mtimeNsec)) {
      return false;
    }
    if (!entry.IsDirectory() &&
        !reader.ReadData([&](const char* data, std::size_t size, std::int64_t) {
          return WriteData(out, data, size);
        })) {
      return false;
    }
    ++copied;
  }
  return r == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

int Engine::Compress(const ParsedCommand& command, const CommandPlan& plan, std::string& log) {
  // Checks run before any file is touched, each with its own error code.
  if (command.archive.empty()) return ERROR_NOT_FIND_ARC_FILE;
  if (command.baseFolder.empty()) return ERROR_NOT_FILENAME;
  std::vector<std::string> names;
  if (!CollectNames(command, names)) return ERROR_RESPONSE_READ;
  if (names.empty()) return ERROR_NOT_FILENAME;
  std::string base = InterfacePathToPosix(command.baseFolder);
  if (base.empty()) return ERROR_NOT_FILENAME;  // a drive that is not mapped
  Gatherer gatherer(base, plan);
  for (const std::string& name : names) {
    if (!gatherer.AddName(name)) log += "Skipped unsafe name: " + name + "\n";
  }
  std::vector<SourceFile>& files = gatherer.files();
  Progress progress(CurrentOwner(), true);
  // Every member is announced before writing starts; a true result from Send means the user
  // cancelled.
  for (const SourceFile& file : files) {
    if (progress.Send(ARCEXTRACT_SEARCH, InterfaceMemberName(file.memberName),
                      static_cast<std::uint64_t>(file.st.st_size), 0)) {
      return ERROR_USER_CANCEL;
    }
  }

  std::string archivePath = InterfacePathToPosix(command.archive);
  // Every error return below comes before Commit.
  platform::files::WholeFileWriter temp(archivePath);
  ArchiveWriter writer;
  if (!OpenWriter(writer, spec_.kind, plan, temp.fd())) return ERROR_MAKE_ARCHIVE;
  std::set<std::string> added;
  for (const SourceFile& file : files) added.insert(file.memberName);
  int copied = 0;
  // Old members named like an added one are left out, so the new file replaces them; names are
  // compared exactly.
  if (Exists(archivePath) &&
      !CopyOldMembers(
          spec_.kind, archivePath, writer.a,
          [&](const std::string& path) { return added.count(path) == 0; }, copied)) {
    log += "The archive cannot be read.\n";
    return ERROR_NOT_ARC_FILE;
  }

  // One 256 KiB buffer serves every file.
  std::vector<char> buffer(256 * 1024);
  for (const SourceFile& file : files) {
    std::string name = InterfaceMemberName(file.memberName);
    std::uint64_t size = file.IsDirectory() ? 0 : static_cast<std::uint64_t>(file.st.st_size);
    if (progress.Send(ARCEXTRACT_BEGIN, name, size, 0)) return ERROR_USER_CANCEL;
    int fd = -1;
    if (!file.IsDirectory()) {
      // O_NOFOLLOW makes the open fail if the path is now a symbolic link; an unreadable file ends
      // the whole command.
      fd = open(file.posixPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) {
        log += "Cannot read: " + file.memberName + "\n";
        return ERROR_CANNOT_READ;
      }
    }
    bool ok = WriteHeader(writer.a, file.memberName, file.IsDirectory(), file.st.st_mode, size,
                          file.st.st_mtim.tv_sec, file.st.st_mtim.tv_nsec);
    std::uint64_t written = 0;
    // A read error fails the member; end of file ends the loop.
    while (ok && fd >= 0) {
      ssize_t n = read(fd, buffer.data(), buffer.size());
      if (n < 0) ok = false;
      if (n <= 0) break;
      ok = WriteData(writer.a, buffer.data(), static_cast<std::size_t>(n));
      written += static_cast<std::uint64_t>(n);
      if (ok && progress.Send(ARCEXTRACT_INPROCESS, name, size, written)) {
        // On cancel, the file is closed before the return.
        close(fd);
        return ERROR_USER_CANCEL;
      }
    }
    if (fd >= 0) close(fd);
    if (!ok) return ERROR_MAKE_ARCHIVE;
    if (progress.Send(ARCEXTRACT_END, name, size, written)) return ERROR_USER_CANCEL;
    // Each member is logged as its size, a tab, then its name.
    log += std::to_string(size) + "\t" + file.memberName + "\n";
  }
  // Closing flushes libarchive's output; Commit then puts the spare file in place of the archive.
  if (archive_write_close(writer.a) != ARCHIVE_OK || !temp.Commit()) return ERROR_MAKE_ARCHIVE;
  return 0;
}

int Engine::Delete(const ParsedCommand& command, std::string& log) {
  std::vector<std::string> masks;
  if (!CollectNames(command, masks)) return ERROR_RESPONSE_READ;
  if (masks.empty()) return ERROR_NOT_FILENAME;
  std::string archivePath = InterfacePathToPosix(command.archive);
  if (!Exists(archivePath)) return ERROR_NOT_FIND_ARC_FILE;
  // The rewritten archive is set up from a default CommandPlan.
  CommandPlan plan;
  platform::files::WholeFileWriter temp(archivePath);
  ArchiveWriter writer;
  if (!OpenWriter(writer, spec_.kind, plan, temp.fd())) return ERROR_MAKE_ARCHIVE;
  int copied = 0;
  bool ok = CopyOldMembers(
      spec_.kind, archivePath, writer.a,
      [&](const std::string& path) {
        // Each member matching any mask is logged and left out; the archive is rewritten even when
        // none matches.
        bool match = MatchesAnyMask(masks, path);
        if (match) log += "Deleted: " + path + "\n";
        return !match;
      },
      copied);
  if (!ok) return ERROR_NOT_ARC_FILE;
  if (archive_write_close(writer.a) != ARCHIVE_OK || !temp.Commit()) return ERROR_MAKE_ARCHIVE;
  return 0;
}

}  // namespace archivers
