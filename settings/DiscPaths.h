// How the disc holds a path: without its drive, so that the disc works
// under whatever drive letter it is given. The editor stores paths by these
// rules; the runner reads them by the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace settings {

// Longest paths the disc holds, in CP932 bytes: a menu or timer target or
// a named file, and a setup item's source.
inline constexpr std::size_t kPathMaxBytes = 200;
inline constexpr std::size_t kSourceMaxBytes = 100;

// The path begins with a drive ("X:").
bool HasDrive(std::string_view path);
// A path that begins with a drive loses it, and the "\" after it; at most
// kPathMaxBytes remain.
std::string MakeDriveRelative(std::string_view path);
// The same for a setup source, at most kSourceMaxBytes; a folder gets a
// trailing "\". An empty source stays empty.
std::string NormaliseSetupSource(std::string_view path, bool isArchive);

}  // namespace settings
