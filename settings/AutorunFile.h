// The disc's "autorun.inf": the program the system opens when the disc is
// inserted (the runner) and the disc's icon. The editor writes it beside
// the settings file; the runner reads the one of a folder that a menu
// button opens ("#auto").
#pragma once

#include <string>

namespace settings {

inline constexpr const char* kAutorunFileName = "autorun.inf";
// The runner as the disc's autorun opens it.
inline constexpr const char* kRunnerFileName = "tobrinplay.exe";

// Writes the file into `folder` (with its trailing "\") as one replacement:
// the runner to open, and the icon; an empty icon removes the key. Throws
// platform::IniWriteError when the file cannot be written.
void WriteAutorunFile(const std::string& folder, const std::string& icon);
// The icon of the file in `folder`; empty when it names none.
std::string ReadAutorunIcon(const std::string& folder);
// What the file in `folder` opens; empty when it names nothing.
std::string ReadAutorunOpen(const std::string& folder);

}  // namespace settings
