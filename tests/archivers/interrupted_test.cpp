// A library killed in the middle of a member: what it leaves under the
// member's name is never a part of the member, and the next run over the
// same destination clears what the killed one left and makes it whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archiver_support.h"

using namespace archtest;

namespace {

bool IsSpareOf(const std::string& name, const std::string& member, pid_t pid) {
  return name.starts_with(".~" + member + "." + std::to_string(pid) + ".") &&
         name.ends_with(".tmp");
}

class KilledUnpack : public ::testing::Test {
 protected:
  int Extract(const Api& api, const std::string& switches, const fs::path& archive) const {
    return api.Run(switches + " " + Quote(WinPath(archive)) + " " + Quote(WinPath(dest, true)) +
                   " " + ResponseArgument(work, {"*.*"}));
  }

  // Runs the command in a child that kills itself once `big.bin` has
  // 1 MB written; the child's process id.
  pid_t ExtractUntilKilled(const char* library, const char* prefix, const std::string& switches,
                           const fs::path& archive) const {
    pid_t child = fork();
    if (child == 0) {
      Library lib(library);
      Api api(lib, prefix);
      ARCHIVERPROC proc = [](ARC_HWND, std::uint32_t, std::uint32_t state, EXTRACTINGINFO* info) {
        if (state == ARCEXTRACT_INPROCESS && info->dwWriteSize >= (1u << 20) &&
            std::string(info->szSourceFileName).ends_with("big.bin")) {
          raise(SIGKILL);
        }
        return 1;
      };
      api.setOwnerWindowEx(nullptr, proc);
      Extract(api, switches, archive);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    return child;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dest)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir work;
  TempDir out;
  fs::path dest = out.path();
};

TEST_F(KilledUnpack, NoMemberLiesCutShortUnderItsNameAndTheNextRunMakesItWhole) {
  const std::string big(4 << 20, 'b');
  const std::vector<ArchiveItem> items = {{"a.txt", "a"}, {"big.bin", big}, {"c.txt", "c"}};
  WriteArchive(work / "app.zip", true, false, items);
  WriteArchive(work / "app.tar.gz", false, true, items);
  struct Case {
    const char* library;
    const char* prefix;
    const char* switches;  // as the runner's control writes them
    const char* archive;
  };
  for (const Case& c : {Case{"Unzip32.dll", "UnZip", "-x -C -n", "app.zip"},
                        Case{"Tar32.dll", "Tar", "-x --use-directory=1", "app.tar.gz"}}) {
    SCOPED_TRACE(c.archive);
    fs::remove_all(dest);
    fs::create_directories(dest);

    // A new file: nothing under its name; at most a hidden spare, where
    // the file system cannot hold a file without a name.
    const pid_t first = ExtractUntilKilled(c.library, c.prefix, c.switches, work / c.archive);
    std::vector<std::string> left = Names();
    ASSERT_GE(left.size(), 1u);
    ASSERT_LE(left.size(), 2u) << ::testing::PrintToString(left);
    if (left.size() == 2) {
      EXPECT_TRUE(IsSpareOf(left[0], "big.bin", first)) << left[0];
    }
    EXPECT_EQ(left.back(), "a.txt");
    EXPECT_FALSE(fs::exists(dest / "big.bin"));
    // Such a spare of the killed run, to be cleared by the next.
    if (left.size() == 1) WriteFile(dest / (".~big.bin." + std::to_string(first) + ".1.tmp"), "b");

    // Spares that are no one's, and one of a process still running, stay.
    WriteFile(dest / ".~notes.tmp", "mine");
    WriteFile(dest / (".~c.txt." + std::to_string(getpid()) + ".9.tmp"), "live");
    // Run again (the old member never counts as there): the killed run's
    // spare goes, every member is whole.
    Library lib(c.library);
    Api api(lib, c.prefix);
    EXPECT_EQ(Extract(api, c.switches, work / c.archive), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{".~c.txt." + std::to_string(getpid()) + ".9.tmp",
                                                 ".~notes.tmp", "a.txt", "big.bin", "c.txt"}));
    EXPECT_TRUE(ReadFile(dest / "big.bin") == big);

    // A file being replaced keeps its old content whole.
    fs::remove(dest / ".~notes.tmp");
    fs::remove(dest / (".~c.txt." + std::to_string(getpid()) + ".9.tmp"));
    WriteFile(dest / "big.bin", "the old one");
    const std::string overwrite = std::string(c.switches) == "-x -C -n" ? "-x -C -o" : c.switches;
    const pid_t second = ExtractUntilKilled(c.library, c.prefix, overwrite, work / c.archive);
    EXPECT_EQ(ReadFile(dest / "big.bin"), "the old one");
    left = Names();
    EXPECT_LE(
        std::count_if(left.begin(), left.end(),
                      [&](const std::string& name) { return IsSpareOf(name, "big.bin", second); }),
        1)
        << ::testing::PrintToString(left);
    EXPECT_EQ(Extract(api, overwrite, work / c.archive), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "big.bin", "c.txt"}));
    EXPECT_TRUE(ReadFile(dest / "big.bin") == big);
  }
}

// A name as long as a folder entry may be still fits its spare, and the
// spare of a link is renamed over it as that of a file is.
TEST_F(KilledUnpack, LongNamesAndLinksAreWrittenThroughSparesToo) {
  const std::string longName = std::string(120, 'x') + "日本語" + std::string(120, 'y') + ".txt";
  ASSERT_LE(longName.size(), 255u);
  WriteArchive(work / "long.zip", true, false,
               {{longName, "long"}, {"target.txt", "t"}, {"link", "", AE_IFLNK, "target.txt"}});
  Library lib("Unzip32.dll");
  Api api(lib, "UnZip");
  ASSERT_EQ(Extract(api, "-x -C -o", work / "long.zip"), 0);
  EXPECT_EQ(ReadFile(dest / fs::u8path(longName)), "long");
  EXPECT_EQ(fs::read_symlink(dest / "link"), "target.txt");
  EXPECT_EQ(Names().size(), 3u);
}

}  // namespace
