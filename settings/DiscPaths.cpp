#include "settings/DiscPaths.h"

#include "platform/text/text.h"

namespace settings {

namespace {

// Drops "X:" and the "\" after it, when one follows.
std::string_view WithoutDrive(std::string_view path) {
  path.remove_prefix(2);
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  return path;
}

}  // namespace

bool HasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

std::string MakeDriveRelative(std::string_view path) {
  if (!HasDrive(path)) return std::string(path);
  return platform::text::AnsiLeft(WithoutDrive(path), kPathMaxBytes);
}

std::string NormaliseSetupSource(std::string_view path, bool isArchive) {
  // An empty source means "no item"; "\" would name the drive root.
  if (path.empty()) return {};
  std::string source = HasDrive(path)
                           ? platform::text::AnsiLeft(WithoutDrive(path), kSourceMaxBytes)
                           : std::string(path);
  if (!isArchive && (source.empty() || source.back() != '\\')) source += '\\';
  return source;
}

}  // namespace settings
