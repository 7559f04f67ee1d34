#include "runner/MenuTarget.h"

#include "platform/files/files.h"
#include "settings/AutorunFile.h"
#include "settings/DiscPaths.h"

namespace tobrinplay {

std::string AutorunFolder(std::string_view target) {
  // Held as UTF-8, so a double-byte character whose CP932 trail byte is
  // 0x5C never looks like the trailing "\".
  std::string folder = TargetArgument(target);
  if (!folder.ends_with('\\')) folder += '\\';
  return folder;
}

std::string ReadAutorunOpen(std::string_view runnerFolder, std::string_view folder) {
  std::string path{runnerFolder};
  path += folder;
  return settings::ReadAutorunOpen(path);
}

namespace {

// What lies in the runner's folder, file or folder, is opened from there:
// a file manager or a launcher starts the runner in the home folder, not
// in the disc's root as autorun does. Anything else is left to the shell.
std::string OnTheDisc(const std::string& text, std::string_view runnerFolder) {
  std::string local{runnerFolder};
  local += text;
  const bool there = platform::files::FileExists(local) || platform::files::DirectoryExists(local);
  return there ? local : text;
}

}  // namespace

bool IsCopyableTarget(std::string_view target) {
  return !target.empty() && !IsFolderAutorunTarget(target) && !IsCloseTarget(target);
}

TargetPlan PlanTarget(std::string_view target, std::string_view runnerFolder) {
  TargetPlan plan;
  if (target.empty()) return plan;
  if (IsCloseTarget(target)) {
    plan.closeMenu = true;
    return plan;
  }
  std::string text{target};
  if (IsRunAndCloseTarget(text)) {
    text = TargetArgument(text);
    plan.closeMenu = true;
  }
  if (IsFolderAutorunTarget(text)) {
    const std::string folder = AutorunFolder(text);
    text = folder + ReadAutorunOpen(runnerFolder, folder);
  }
  if (text.empty()) return plan;  // "#aend" alone only closes
  plan.open = OnTheDisc(text, runnerFolder);
  return plan;
}

std::string ResolveAgainstFolder(std::string_view path, std::string_view folder) {
  const bool hasDrive = settings::HasDrive(path);
  const bool rooted = path.starts_with('\\') || path.starts_with('/');
  if (path.empty() || hasDrive || rooted) return std::string{path};
  std::string resolved{folder};
  resolved += path;
  return resolved;
}

}  // namespace tobrinplay
