#include "platform/files/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/platform/temp_drives.h"

namespace {

namespace fs = std::filesystem;
using platform::files::ModeRule;
using platform::files::WholeFileWriter;
using platform::files::WriteWholeFile;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Put(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename());
  return names;
}

bool WriteStreamed(const std::string& path, const std::string& content, bool commit) {
  WholeFileWriter writer(path);
  for (std::size_t at = 0; writer.fd() >= 0 && at < content.size(); at += 65536) {
    const std::size_t size = std::min<std::size_t>(65536, content.size() - at);
    if (write(writer.fd(), content.data() + at, size) != static_cast<ssize_t>(size)) return false;
  }
  return commit && writer.Commit();
}

// The file keeps its mode and owner (where root writes); a mode asked exactly is given; a new
// file gets the mode less the umask; a link at the name is replaced, its
// target left alone; a folder at the name fails. Whatever happens, only
// the files themselves are left, and a streamed write dropped before its
// commit leaves the old file.
TEST(WholeFile, KeepsTheModeReplacesALinkAndLeavesNoSpare) {
  tobrin_test::TempDrives drives;
  const std::string folder = drives.Disc();
  const std::string file = folder + "/settings.dat";
  Put(file, "old", 0640);
  const uid_t nobody = 65534;
  const bool root = geteuid() == 0;
  ASSERT_TRUE(!root || chown(file.c_str(), nobody, nobody) == 0);
  ASSERT_TRUE(WriteWholeFile(file, "new"));
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(ModeOf(file), 0640u);
  struct stat owner {};
  ASSERT_EQ(stat(file.c_str(), &owner), 0);
  EXPECT_TRUE(!root || owner.st_uid == nobody);
  ASSERT_TRUE(WriteWholeFile(file, "launcher", 0755, ModeRule::Exactly));
  EXPECT_EQ(ModeOf(file), 0755u);

  const mode_t mask = umask(0027);
  EXPECT_TRUE(WriteWholeFile(folder + "/new.txt", "fresh", 0666));
  umask(mask);
  EXPECT_EQ(ModeOf(folder + "/new.txt"), 0640u);

  const std::string outside = drives.Home() + "/outside.txt";
  Put(outside, "keep", 0644);
  fs::create_symlink(outside, folder + "/link.txt");
  ASSERT_TRUE(WriteWholeFile(folder + "/link.txt", "in"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "/link.txt")));
  EXPECT_EQ(ReadFile(folder + "/link.txt"), "in");
  EXPECT_EQ(ReadFile(outside), "keep");

  fs::create_directory(folder + "/sub");
  EXPECT_FALSE(WriteWholeFile(folder + "/sub", "no"));
  EXPECT_FALSE(WriteWholeFile(folder + "/missing/x.txt", "no"));

  EXPECT_FALSE(WriteStreamed(file, std::string(200000, 'p'), false));
  EXPECT_EQ(ReadFile(file), "launcher");
  Put(folder + "/archive.zip", "old archive", 0600);
  ASSERT_TRUE(WriteStreamed(folder + "/archive.zip", std::string(200000, 'z'), true));
  EXPECT_EQ(ReadFile(folder + "/archive.zip"), std::string(200000, 'z'));
  EXPECT_EQ(ModeOf(folder + "/archive.zip"), 0600u);

  EXPECT_EQ(Names(folder),
            (std::set<std::string>{"archive.zip", "link.txt", "new.txt", "settings.dat", "sub"}));
}

// A user's program, without root's privileges, names its unnamed files
// through another way than root's: it writes, streams and replaces files
// as well, and leaves no spare.
TEST(WholeFile, AUserWithoutPrivilegesWritesAndReplacesFiles) {
  tobrin_test::TempDrives drives;
  const std::string folder = drives.Disc();
  const uid_t nobody = 65534;
  if (geteuid() == 0) {
    chmod(drives.Root().c_str(), 0755);
    ASSERT_EQ(chown(folder.c_str(), nobody, nobody), 0);
  }
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(10);
    if (!WriteWholeFile(folder + "/a.dat", "first")) _exit(11);
    if (!WriteWholeFile(folder + "/a.dat", "second")) _exit(12);
    if (!WriteStreamed(folder + "/b.dat", std::string(200000, 'b'), true)) _exit(13);
    if (!WriteStreamed(folder + "/b.dat", std::string(300000, 'c'), true)) _exit(14);
    _exit(0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(folder + "/a.dat"), "second");
  EXPECT_EQ(ReadFile(folder + "/b.dat"), std::string(300000, 'c'));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"a.dat", "b.dat"}));
}

// A writer killed at any moment, writing the content whole or streaming
// it, leaves the old file or the new one, never a part, and no spare.
TEST(WholeFile, AKillAtAnyMomentLeavesTheOldOrTheNewFileAndNoSpare) {
  tobrin_test::TempDrives drives;
  const std::string file = drives.Disc() + "/big.dat";
  const std::string a(8u << 20, 'a');
  const std::string b = std::string(4u << 20, 'b') + std::string(4u << 20, 'B');
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WriteWholeFile(file, b));
  ASSERT_TRUE(WriteStreamed(file, a, true));
  const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
  // The test takes over the writer's helpers when the writer dies, to wait for them.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (int round = 0; round < 24; ++round) {
    const pid_t writer = fork();
    if (writer == 0) {
      for (;;) {
        WriteWholeFile(file, b);
        WriteStreamed(file, a, true);
      }
    }
    usleep(static_cast<useconds_t>(300 + round * 7919 % (2 * micros)));
    kill(writer, SIGKILL);
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    const std::string now = ReadFile(file);
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    ASSERT_EQ(Names(drives.Disc()), std::set<std::string>{"big.dat"}) << "round " << round;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
