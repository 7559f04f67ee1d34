/*
 * Turns paths chosen in the editor into the form the settings file stores. A path under the folder
 * being saved into becomes relative to it and is cut to a byte limit. A path with a drive
 * elsewhere is added to an OutsideFiles list and stored drive-relative, and a path without a drive
 * is kept as typed. The target, setup-source and file-name variants build on this rule, and
 * ReportOutsideFiles shows the collected list in one message after saving.
 */
#include "editor/disc_paths.h"

#include <optional>

#include "menuview/TargetForms.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace tobrinedit {

namespace {

namespace files = platform::files;
using settings::HasDrive;
using settings::kPathMaxBytes;
using settings::kSourceMaxBytes;

// "#aend" or "#auto" and the separator before the argument.
constexpr std::size_t kTargetFormBytes = 6;

// A null list means the caller collects nothing; each entry reads as the label, ": ", then the
// path as shown to the user.
void Note(OutsideFiles* outside, std::string_view label, std::string_view path) {
  if (outside) outside->push_back(std::string(label) + ": " + files::ShownPath(path));
}

}  // namespace

std::string DiscPath(std::string_view path, const std::string& discFolder, std::size_t maxBytes,
                     std::string_view label, OutsideFiles* outside) {
  // The folder check comes first, so a path inside the disc folder is never noted, even though it
  // carries a drive.
  if (const std::optional<std::string> below = files::PathBelowFolder(path, discFolder)) {
    return platform::text::AnsiLeft(*below, maxBytes);
  }
  // A path without a drive is returned uncut and unnoted.
  if (!HasDrive(path)) return std::string(path);
  Note(outside, label, path);
  // The full path is noted before it is made drive-relative and cut to maxBytes bytes.
  return platform::text::AnsiLeft(MakeDriveRelative(path), maxBytes);
}

std::string DiscTarget(std::string_view target, const std::string& discFolder,
                       std::string_view label, OutsideFiles* outside) {
  const bool hasForm =
      menuview::IsRunAndCloseTarget(target) || menuview::IsFolderAutorunTarget(target);
  // Only the run-and-close and folder-autorun forms have an argument after their prefix; any other
  // target follows the plain path rule.
  if (!hasForm) return DiscPath(target, discFolder, kPathMaxBytes, label, outside);
  const std::string argument = menuview::TargetArgument(target);
  const std::optional<std::string> below = files::PathBelowFolder(argument, discFolder);
  // The 6-byte prefix is kept and the relative argument is appended uncut, e.g. "#aend " followed
  // by the path below the folder.
  if (below) return std::string(target.substr(0, kTargetFormBytes)) + *below;
  // A drive inside the form stays, as it always did.
  if (HasDrive(argument)) Note(outside, label, target);
  return std::string(target);
}

std::string DiscSource(std::string_view source, bool isArchive, const std::string& discFolder,
                       std::string_view label, OutsideFiles* outside) {
  // The relative path is cut to the source limit before it is normalised for an archive or a
  // folder item.
  return NormaliseSetupSource(DiscPath(source, discFolder, kSourceMaxBytes, label, outside),
                              isArchive);
}

std::string DiscFileName(std::string_view name, std::string_view chosenPath,
                         const std::string& discFolder, std::string_view label,
                         OutsideFiles* outside) {
  // Only the final name parts are compared; when the stored name is not the chosen file's name,
  // chosenPath plays no part and nothing is noted.
  const bool nameFromChosen = files::ExtractFileName(chosenPath) == files::ExtractFileName(name);
  if (!nameFromChosen) return MakeDriveRelative(name);
  if (const std::optional<std::string> below = files::PathBelowFolder(chosenPath, discFolder)) {
    return platform::text::AnsiLeft(*below, kPathMaxBytes);
  }
  // A path without a drive (typed, or loaded) is the author's own: the
  // name stays as it was.
  if (HasDrive(chosenPath)) Note(outside, label, chosenPath);
  return MakeDriveRelative(name);
}

void ReportOutsideFiles(const OutsideFiles& outside) {
  // An empty list shows no message; otherwise each noted entry follows the header on its own
  // CRLF-separated line.
  if (outside.empty()) return;
  std::string text =
      "保存しました。\r\n次の設定で指定したファイルは保存先のフォルダの外にあるため、"
      "このディスクには含まれません。\r\nファイルを保存先のフォルダに置いて指定し直してください。\r"
      "\n";
  for (const std::string& line : outside) text += "\r\n" + line;
  ui::ShowMessage(text);
}

}  // namespace tobrinedit
