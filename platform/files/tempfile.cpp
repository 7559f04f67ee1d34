/*
 * Creates a private file holding `contents` and returns its path in Windows form, or an empty
 * string when any step fails, with no file left behind. The name is the hint's last path component
 * with six unique characters put before its extension. The folder is the one asked for, else the
 * system temporary folder, else /tmp.
 */
#include "platform/files/tempfile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/read_at.h"

namespace platform::files {

namespace {

std::string FileNamePart(std::string_view hint) {
  auto slash = hint.find_last_of("\\/:");
  std::string name(slash == std::string_view::npos ? hint : hint.substr(slash + 1));
  return name.empty() ? std::string("tmp") : name;
}

// "" when a folder that was asked for does not map to a POSIX path.
std::string FolderPosix(std::string_view windowsFolder) {
  std::string folder = ToPosix(windowsFolder.empty() ? GetTempPath() : windowsFolder);
  // /tmp is used only when no folder was asked for; an asked-for folder with no POSIX form stays
  // empty, so the call fails.
  if (folder.empty() && windowsFolder.empty()) folder = "/tmp";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string CreatePrivateTempFile(std::string_view nameHint, std::string_view contents,
                                  std::string_view windowsFolder) {
  std::string name = FileNamePart(nameHint);
  auto dot = name.rfind('.');
  // A leading dot is no extension: ".profile" stays whole as the stem, "report.txt" gives
  // "report-XXXXXX.txt", and mkstemps keeps the 4-byte ".txt" as it is.
  std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  std::string folder = FolderPosix(windowsFolder);
  if (folder.empty()) return {};
  std::string path = folder + stem + "-XXXXXX" + ext;

  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  // mkstemps creates the file with O_EXCL and mode 0600.
  int fd = ::mkstemps(buffer.data(), static_cast<int>(ext.size()));
  if (fd < 0) return {};
  bool ok = WriteAll(fd, contents);
  // The descriptor is closed even after a failed write, and a failed close also fails the call.
  ok = ::close(fd) == 0 && ok;
  std::string created(buffer.data());
  if (!ok) {
    ::unlink(created.c_str());
    return {};
  }
  return ToWindows(created);
}

}  // namespace platform::files
