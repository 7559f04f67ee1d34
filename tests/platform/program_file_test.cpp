// A program started through the dynamic loader ("ld-linux.so PROGRAM", how a
// disc without exec bits starts its runner) still knows its own file and
// loads the libraries of its own folder; /proc/self/exe names the loader.
#include "platform/files/program_file.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/auxv.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/dynlib/dynlib.h"
#include "platform/files/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr const char* kReportTo = "TOBRIN_PROGRAM_FILE_REPORT";

std::string LoaderFile() {
  Dl_info loader{};
  const auto base = reinterpret_cast<void*>(getauxval(AT_BASE));
  return base != nullptr && dladdr(base, &loader) != 0 && loader.dli_fname ? loader.dli_fname : "";
}

// Runs this test program through the loader, by a path relative to the
// folder above its own, from there; what the program saw of itself.
std::string RunThroughLoader(const fs::path& report) {
  const fs::path self = platform::files::ProgramFile();
  const std::string loader = LoaderFile();
  const std::string relative = (self.parent_path().filename() / self.filename()).string();
  const std::string filter = "--gtest_filter=ProgramFile.ThroughTheLoader";
  const std::string variable = std::string(kReportTo) + "=" + report.string();
  std::vector<std::string> env = {variable};
  // The drive map of a program of its own: its folder is its disc's root.
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with("TOBRIN_DRIVES=")) env.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(loader.c_str()), const_cast<char*>(relative.c_str()),
                  const_cast<char*>(filter.c_str()), nullptr};
  const fs::path saved = fs::current_path();
  fs::current_path(self.parent_path().parent_path());
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, loader.c_str(), nullptr, nullptr, argv, envp.data());
  fs::current_path(saved);
  if (failed) return "spawn failed";
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(report);
  std::stringstream seen;
  seen << in.rdbuf();
  return seen.str();
}

TEST(ProgramFile, ThroughTheLoader) {
  if (const char* report = std::getenv(kReportTo)) {
    // The program started through the loader: it tells what it sees.
    platform::dynlib::Module own = platform::dynlib::LoadLibrary("Unzip32.dll");
    const std::string exe = platform::files::ExecutablePath();
    std::ofstream(report) << platform::files::ToPosix(exe) << "\n"
                          << exe.substr(exe.find('\\')) << "\n"
                          << (own != nullptr ? "own folder" : "no library") << "\n";
    return;
  }
  const std::string self = platform::files::ProgramFile();
  ASSERT_EQ(self, fs::read_symlink("/proc/self/exe").string());
  ASSERT_FALSE(LoaderFile().empty());
  ASSERT_TRUE(fs::exists(fs::path(self).parent_path() / "Unzip32.dll"));
  const fs::path report = fs::temp_directory_path() / ("tobrin-self-" + std::to_string(getpid()));
  const std::string seen = RunThroughLoader(report);
  fs::remove(report);
  // It lies at the root of its own drive, as on a disc.
  EXPECT_EQ(seen, self + "\n\\" + fs::path(self).filename().string() + "\nown folder\n");
}

}  // namespace
