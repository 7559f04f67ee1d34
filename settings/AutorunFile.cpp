/*
 * Writes a folder's autorun file, whose open entry always names the runner, and reads its icon and
 * open entries back; the folder is joined to the file name as given, with no separator added.
 */
#include "settings/AutorunFile.h"

#include "platform/profile/profile.h"

namespace settings {

namespace {

constexpr const char* kSection = "autorun";
// Written as "OPEN", as discs have always had it; keys are found without
// regard to case.
constexpr const char* kOpenKey = "OPEN";
constexpr const char* kIconKey = "icon";

}  // namespace

void WriteAutorunFile(const std::string& folder, const std::string& icon) {
  platform::IniFile autorun(folder + kAutorunFileName);
  // Both writes go through this update and are committed together at the end.
  platform::IniUpdate update(autorun);
  autorun.WriteString(kSection, kOpenKey, kRunnerFileName);
  if (!icon.empty()) {
    autorun.WriteString(kSection, kIconKey, icon);
  } else {
    // An empty icon removes the key, so no icon from an earlier write stays behind.
    autorun.DeleteKey(kSection, kIconKey);
  }
  update.Commit();
}

std::string ReadAutorunIcon(const std::string& folder) {
  const platform::IniFile autorun(folder + kAutorunFileName);
  // A missing key reads as an empty string, as it does in the open reader below.
  return autorun.ReadString(kSection, kIconKey, "");
}

std::string ReadAutorunOpen(const std::string& folder) {
  const platform::IniFile autorun(folder + kAutorunFileName);
  return autorun.ReadString(kSection, kOpenKey, "");
}

}  // namespace settings
