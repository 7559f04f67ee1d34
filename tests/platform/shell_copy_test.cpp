/*
 * Tests the shell copy of the platform layer in two ways: CopyIntoFolder driven directly with a
 * scripted observer, and SHFileOperation, whose questions, errors and progress window are answered
 * through the ui testing responder and Qt. Each test maps D: to a temporary disc folder and E: to
 * a temporary target folder through TOBRIN_DRIVES. It writes files there with the shell_test
 * helpers, copies with Windows-style paths and checks the POSIX files left behind. The observer
 * records every overwrite question, error and progress call, so a test can check both the outcome
 * code and what the user would have been shown.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "platform/shell/copy_dialogs.h"
#include "platform/shell/copy_engine.h"
#include "platform/shell/file_operation.h"
#include "platform/ui/testing.h"
#include "platform/ui/ui.h"
#include "shell_test_support.h"

namespace {

using platform::shell::CopyIntoFolder;
using platform::shell::CopyOutcome;
using platform::shell::OverwriteAnswer;
using shell_test::Exists;
using shell_test::Mode;
using shell_test::ReadFile;
using shell_test::WriteFile;

// Answers overwrite questions from a script and records what it was shown.
class ScriptedObserver : public platform::shell::CopyObserver {
 public:
  // The question is recorded before it is answered, so tests can count questions even after the
  // script has run out. An empty script answers Cancel, which ends a copy at the first question a
  // test did not plan for.
  OverwriteAnswer AskOverwrite(const platform::shell::OverwriteQuestion& question) override {
    questions.push_back(question.target);
    readOnlyQuestions.push_back(question.readOnly);
    replacementSizes.push_back(question.replacement.size);
    if (answers.empty()) return OverwriteAnswer::Cancel;
    OverwriteAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowError(int code, const std::string& path) override {
    errors.push_back(code);
    errorPaths.push_back(path);
  }
  // Returning false cancels the copy. The count is raised before the comparison, so the first call
  // compares 1. The default of -1 never matches, so the copy is never cancelled, while a value of
  // 1 cancels at the very first call.
  bool Progress(std::uint64_t, std::uint64_t, const std::string&) override {
    return ++progressCalls != cancelAtProgress;
  }

  // Answers are taken front first, one for each question, in the order the engine asks them.
  std::deque<OverwriteAnswer> answers;
  std::vector<std::string> questions;
  std::vector<bool> readOnlyQuestions;
  std::vector<std::uint64_t> replacementSizes;
  std::vector<int> errors;
  std::vector<std::string> errorPaths;
  int progressCalls = 0;
  int cancelAtProgress = -1;
};

// Drive D: is a temporary disc folder, E: a temporary target drive.
class ShellCopyTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    // Both drives lie under the fixture's temporary folder. The map is set before any copy, so
    // "D:\\data" resolves to <temp>/disc/data.
    environment.Set("TOBRIN_DRIVES", "D=" + temp.path() + "/disc;E=" + temp.path() + "/target");
    // Both drive roots exist before each test, so a copy to "E:\\" itself has a folder to write
    // into.
    std::filesystem::create_directories(Disc(""));
    std::filesystem::create_directories(Target(""));
  }
  std::string Disc(const std::string& name) const { return temp.path() + "/disc/" + name; }
  std::string Target(const std::string& name) const { return temp.path() + "/target/" + name; }
  // Wraps the single source in a list. With confirm false the engine overwrites without asking, as
  // NoConfirmationOverwritesWithoutAsking checks.
  CopyOutcome Copy(const std::string& source, const std::string& destination, bool confirm = true) {
    return CopyIntoFolder({source}, destination, confirm, observer);
  }

  ScriptedObserver observer;
};

TEST_F(ShellCopyTest, CopiesContentsWithSubFoldersAndNamesWithoutDot) {
  WriteFile(Disc("data/app/setup.ini"), "ini");
  WriteFile(Disc("data/app/README"), "no dot");
  WriteFile(Disc("data/app/.hidden"), "dot file");
  WriteFile(Disc("data/app/bin/tool.exe"), "tool");
  WriteFile(Disc("data/app/bin/deep/er/x"), "x");
  std::filesystem::create_directories(Disc("data/app/empty"));

  // "*.*" copies the folder's contents, including names without a dot, names that begin with a
  // dot, deep subfolders and empty folders. The destination folder Tools is created.
  CopyOutcome outcome = Copy("D:\\data\\app\\*.*", "E:\\Tools\\");

  EXPECT_EQ(outcome.code, 0);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_EQ(ReadFile(Target("Tools/setup.ini")), "ini");
  EXPECT_EQ(ReadFile(Target("Tools/README")), "no dot");
  EXPECT_EQ(ReadFile(Target("Tools/.hidden")), "dot file");
  EXPECT_EQ(ReadFile(Target("Tools/bin/tool.exe")), "tool");
  EXPECT_EQ(ReadFile(Target("Tools/bin/deep/er/x")), "x");
  EXPECT_TRUE(std::filesystem::is_directory(Target("Tools/empty")));
  EXPECT_FALSE(Exists(Target("Tools/app")));  // the contents, not the folder
  EXPECT_TRUE(observer.questions.empty());
  EXPECT_TRUE(observer.errors.empty());
}

TEST_F(ShellCopyTest, PatternWithoutSeparatorCopiesEntriesBeginningWithIt) {
  WriteFile(Disc("data/app/a.txt"), "a");
  WriteFile(Disc("data/apple.txt"), "apple");
  WriteFile(Disc("data/APPX"), "upper case matches too");
  WriteFile(Disc("data/other.txt"), "other");

  // "app*.*" matches by prefix and ignores case. It takes the folder app (copied whole, so a.txt
  // lands under dest/app), apple.txt and APPX, but not other.txt.
  EXPECT_EQ(Copy("D:\\data\\app*.*", "E:\\dest").code, 0);

  EXPECT_EQ(ReadFile(Target("dest/app/a.txt")), "a");
  EXPECT_EQ(ReadFile(Target("dest/apple.txt")), "apple");
  EXPECT_TRUE(Exists(Target("dest/APPX")));
  EXPECT_FALSE(Exists(Target("dest/other.txt")));
}

TEST_F(ShellCopyTest, SingleFileAndWholeFolderSources) {
  WriteFile(Disc("tools/a.exe"), "a");
  WriteFile(Disc("tools/sub/b"), "b");

  EXPECT_EQ(Copy("D:\\tools\\a.exe", "E:\\one").code, 0);
  EXPECT_EQ(ReadFile(Target("one/a.exe")), "a");

  // A source path that ends in a separator copies the folder itself into the target, so sub/b
  // lands under two/tools.
  EXPECT_EQ(Copy("D:\\tools\\", "E:\\two").code, 0);  // a folder part, as the pop-up copies it
  EXPECT_EQ(ReadFile(Target("two/tools/sub/b")), "b");
}

TEST_F(ShellCopyTest, KeepsReadOnlyBitExecuteBitAndTimes) {
  WriteFile(Disc("src/readonly.txt"), "r", 0444);
  WriteFile(Disc("src/run.sh"), "#!/bin/sh\n", 0755);
  WriteFile(Disc("src/sub/readonly2"), "r2", 0444);
  // Index 0 is the access time and index 1 the modification time. The modification time carries
  // 500 ns, so the check below proves that nanoseconds survive the copy.
  const timespec times[2] = {{1000000000, 0}, {1000000000, 500}};
  ASSERT_EQ(utimensat(AT_FDCWD, Disc("src/readonly.txt").c_str(), times, 0), 0);

  ASSERT_EQ(Copy("D:\\src\\*.*", "E:\\out").code, 0);

  // 0222 masks every write bit: read-only stays read-only at every depth, while run.sh keeps both
  // its owner execute bit and its owner write bit.
  EXPECT_EQ(Mode(Target("out/readonly.txt")) & 0222, 0u);
  EXPECT_EQ(Mode(Target("out/sub/readonly2")) & 0222, 0u);
  EXPECT_NE(Mode(Target("out/run.sh")) & S_IXUSR, 0u);
  EXPECT_NE(Mode(Target("out/run.sh")) & S_IWUSR, 0u);
  struct stat info {};
  ASSERT_EQ(stat(Target("out/readonly.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(info.st_mtim.tv_nsec, 500);
}

TEST_F(ShellCopyTest, LargeFileIsCopiedWhole) {
  // 40 MiB of zeros with a marker every 4093 bytes. The byte at 8186, for example, holds 2, and
  // the cast wraps larger values. A dropped or repeated block therefore changes the content the
  // final comparison sees.
  std::string data(40u << 20, '\0');
  for (std::size_t i = 0; i < data.size(); i += 4093) data[i] = static_cast<char>(i / 4093);
  WriteFile(Disc("big.bin"), data);

  ASSERT_EQ(Copy("D:\\big.bin", "E:\\").code, 0);

  EXPECT_TRUE(ReadFile(Target("big.bin")) == data);
  // More than two progress calls for a single file means progress is reported while the file is
  // still being written.
  EXPECT_GT(observer.progressCalls, 2);  // progress also inside one file
}

TEST_F(ShellCopyTest, OverwriteQuestionsNoYesAndYesToAll) {
  WriteFile(Disc("src/a.txt"), "new a");
  WriteFile(Disc("src/b.txt"), "new b");
  WriteFile(Disc("src/c.txt"), "new c");
  WriteFile(Target("dst/a.txt"), "old a");
  WriteFile(Target("dst/b.txt"), "old b", 0444);
  WriteFile(Target("dst/c.txt"), "old c");

  // The questions come for a, b and c in that order, as readOnlyQuestions shows. No keeps a, Yes
  // replaces the read-only b, and No keeps c.
  observer.answers = {OverwriteAnswer::No, OverwriteAnswer::Yes, OverwriteAnswer::No};
  CopyOutcome outcome = Copy("D:\\src\\*.*", "E:\\dst");

  // Any No makes the whole copy report DE_OPCANCELLED with cancelled set, although nothing failed.
  EXPECT_EQ(outcome.code, platform::shell::DE_OPCANCELLED);  // not everything was copied
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(observer.errors.empty());
  EXPECT_EQ(ReadFile(Target("dst/a.txt")), "old a");
  EXPECT_EQ(ReadFile(Target("dst/b.txt")), "new b");   // read-only target replaced after Yes
  EXPECT_NE(Mode(Target("dst/b.txt")) & S_IWUSR, 0u);  // with the source's attributes
  EXPECT_EQ(ReadFile(Target("dst/c.txt")), "old c");
  ASSERT_EQ(observer.questions.size(), 3u);
  EXPECT_EQ(observer.questions[0], "E:\\dst\\a.txt");
  EXPECT_EQ(observer.readOnlyQuestions, (std::vector<bool>{false, true, false}));
  // The replacement size is the source's: "new a" is 5 bytes.
  EXPECT_EQ(observer.replacementSizes[0], 5u);
  // Exactly the three files remain, so no spare name is left behind after the skipped and replaced
  // files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Target("dst")), {}), 3);

  observer.questions.clear();
  // A single YesToAll, given to the first question, replaces the remaining files without further
  // questions.
  observer.answers = {OverwriteAnswer::YesToAll};
  EXPECT_EQ(Copy("D:\\src\\*.*", "E:\\dst").code, 0);
  EXPECT_EQ(observer.questions.size(), 1u);
  EXPECT_EQ(ReadFile(Target("dst/a.txt")), "new a");
  EXPECT_EQ(ReadFile(Target("dst/c.txt")), "new c");
}

TEST_F(ShellCopyTest, NoConfirmationOverwritesWithoutAsking) {
  WriteFile(Disc("src/a.txt"), "new");
  WriteFile(Target("dst/a.txt"), "old");
  EXPECT_EQ(Copy("D:\\src\\*.*", "E:\\dst", false).code, 0);
  EXPECT_EQ(ReadFile(Target("dst/a.txt")), "new");
  EXPECT_TRUE(observer.questions.empty());
}

TEST_F(ShellCopyTest, CancelGivesNonZeroAndStops) {
  WriteFile(Disc("src/a.txt"), "new a");
  WriteFile(Disc("src/b.txt"), "new b");
  WriteFile(Target("dst/a.txt"), "old a");
  observer.answers = {OverwriteAnswer::Cancel};

  CopyOutcome outcome = Copy("D:\\src\\*.*", "E:\\dst");

  // A Cancel gives kErrorCancelled, unlike the DE_OPCANCELLED of a No. It stops the copy, so
  // b.txt, which comes after a.txt, is never written.
  EXPECT_EQ(outcome.code, platform::shell::kErrorCancelled);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(ReadFile(Target("dst/a.txt")), "old a");
  EXPECT_FALSE(Exists(Target("dst/b.txt")));
  EXPECT_TRUE(observer.errors.empty());  // a cancel is no error to report
}

TEST_F(ShellCopyTest, CancelFromProgressLeavesNoPartialFile) {
  WriteFile(Disc("big.bin"), std::string(40u << 20, 'x'));
  // Cancels at the first progress call, which falls inside the 40 MiB file.
  observer.cancelAtProgress = 1;

  CopyOutcome outcome = Copy("D:\\big.bin", "E:\\dst");

  EXPECT_NE(outcome.code, 0);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_FALSE(Exists(Target("dst/big.bin")));
}

TEST_F(ShellCopyTest, FolderIntoItselfIsRefusedBeforeAnythingIsWritten) {
  WriteFile(Disc("src/a.txt"), "a");
  WriteFile(Disc("src/sub/b.txt"), "b");

  // A folder copied into its own subfolder is refused with DE_DESTSUBTREE, and no src folder
  // appears under sub.
  CopyOutcome intoSub = Copy("D:\\src", "D:\\src\\sub");
  EXPECT_EQ(intoSub.code, platform::shell::DE_DESTSUBTREE);
  EXPECT_FALSE(Exists(Disc("src/sub/src")));

  // The subtree check compares paths without case, so "SRC" still counts as the source.
  CopyOutcome contentsIntoSub = Copy("D:\\src\\*.*", "D:\\SRC\\sub\\");  // case differs too
  EXPECT_EQ(contentsIntoSub.code, platform::shell::DE_DESTSUBTREE);
  EXPECT_FALSE(Exists(Disc("src/sub/a.txt")));

  // A file copied into its own folder would land on itself, which gives DE_SAMEFILE and leaves the
  // file as it was.
  CopyOutcome ontoItself = Copy("D:\\src\\a.txt", "D:\\src");
  EXPECT_EQ(ontoItself.code, platform::shell::DE_SAMEFILE);
  EXPECT_EQ(ReadFile(Disc("src/a.txt")), "a");

  // Each of the three refusals is shown once, and the path shown is the source in its Windows
  // form.
  EXPECT_EQ(observer.errors.size(), 3u);
  EXPECT_EQ(observer.errorPaths[0], "D:\\src");
}

TEST_F(ShellCopyTest, MissingSourceOrWrongTargetFails) {
  // A pattern in a missing folder and a missing file both give kErrorFileNotFound, and neither
  // creates the destination folder.
  EXPECT_EQ(Copy("D:\\nothing\\*.*", "E:\\dst").code, platform::shell::kErrorFileNotFound);
  EXPECT_EQ(Copy("D:\\nothing.txt", "E:\\dst").code, platform::shell::kErrorFileNotFound);
  EXPECT_FALSE(Exists(Target("dst")));

  WriteFile(Disc("src/a"), "file a");
  WriteFile(Target("dst/a/x"), "folder a");
  // The file a cannot replace the existing folder a, which gives DE_FILEDESTISFLD.
  EXPECT_EQ(Copy("D:\\src\\*.*", "E:\\dst").code, platform::shell::DE_FILEDESTISFLD);

  WriteFile(Target("file"), "a file where the folder should be");
  // A destination that is a file fails with a nonzero code. Each of the four failures so far has
  // been shown to the observer once.
  EXPECT_NE(Copy("D:\\src\\*.*", "E:\\file").code, 0);
  EXPECT_EQ(observer.errors.size(), 4u);
}

TEST_F(ShellCopyTest, EmptyFolderContentsSucceed) {
  std::filesystem::create_directories(Disc("empty"));
  // An empty contents copy still creates the destination folder and succeeds.
  EXPECT_EQ(Copy("D:\\empty\\*.*", "E:\\dst").code, 0);
  EXPECT_TRUE(std::filesystem::is_directory(Target("dst")));
}

TEST_F(ShellCopyTest, FileOperationFlags) {
  using namespace platform::shell;
  WriteFile(Disc("src/a.txt"), "new");
  WriteFile(Target("dst/a.txt"), "old");

  FileOperation copy;
  copy.func = FO_COPY;
  copy.from = {"D:\\src\\*.*"};
  copy.to = "E:\\dst\\";
  // These flags turn off the overwrite question, progress and error boxes, so the existing a.txt
  // is replaced without any answer queued.
  copy.flags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  EXPECT_EQ(SHFileOperation(copy), 0);
  EXPECT_FALSE(copy.anyOperationsAborted);
  EXPECT_EQ(ReadFile(Target("dst/a.txt")), "new");

  FileOperation move = copy;
  // A func value of 1 is refused with DE_INVALIDFILES, and so is an empty source list below.
  move.func = 1;
  EXPECT_EQ(SHFileOperation(move), DE_INVALIDFILES);

  FileOperation nothing = copy;
  nothing.from.clear();
  EXPECT_EQ(SHFileOperation(nothing), DE_INVALIDFILES);
}

// Links are copied only where they stay inside the destination, and no
// step of a copy goes through a link found there (one an earlier copy, or
// anyone, laid): what would is left out and named.
TEST_F(ShellCopyTest, NoLinkLeadsACopyOutOfItsDestination) {
  const std::string outside = temp.path() + "/outside";
  std::filesystem::create_directories(outside);
  WriteFile(Disc("src/sub/x.txt"), "x");
  // "in" and "back" resolve inside src (back to src/x.txt, even though that file is missing), so
  // they are copied as links. up2, far, climb (sub/../../x still ends one level above src) and abs
  // point outside and are left out.
  std::filesystem::create_symlink("sub/x.txt", Disc("src/in"));
  std::filesystem::create_symlink("../x.txt", Disc("src/sub/back"));
  std::filesystem::create_symlink("../..", Disc("src/up2"));
  std::filesystem::create_symlink("../../x", Disc("src/sub/far"));
  std::filesystem::create_symlink("sub/../../x", Disc("src/climb"));
  std::filesystem::create_symlink(outside, Disc("src/abs"));

  CopyOutcome links = Copy("D:\\src\\*.*", "E:\\dst");
  EXPECT_EQ(links.code, platform::shell::kErrorPartialCopy);
  // notCopied lists the left-out entries relative to the source folder, with backslashes, here in
  // name order.
  EXPECT_EQ(links.notCopied, (std::vector<std::string>{"abs", "climb", "sub\\far", "up2"}));
  // Left-out links give kErrorPartialCopy and no ShowError call; reporting them is up to the
  // caller.
  EXPECT_TRUE(observer.errors.empty());  // the caller names them
  EXPECT_EQ(std::filesystem::read_symlink(Target("dst/in")), "sub/x.txt");
  EXPECT_EQ(std::filesystem::read_symlink(Target("dst/sub/back")), "../x.txt");
  for (const char* left : {"abs", "climb", "up2", "sub/far"}) EXPECT_FALSE(Exists(Target(left)));
  EXPECT_EQ(ReadFile(Target("dst/sub/x.txt")), "x");

  // A folder link and a file link in the destination, both pointing out.
  std::filesystem::create_directories(Target("dst2"));
  // The destination already holds a folder link and a file link, both leading to outside. The copy
  // runs without confirmation, so no question stops it.
  std::filesystem::create_symlink(outside, Target("dst2/share"));
  std::filesystem::create_symlink(outside + "/a.txt", Target("dst2/a.txt"));
  WriteFile(outside + "/a.txt", "outside a");
  WriteFile(Disc("src2/share/evil.txt"), "evil");
  WriteFile(Disc("src2/share/deeper/evil2.txt"), "evil");
  WriteFile(Disc("src2/a.txt"), "new a");
  CopyOutcome through = Copy("D:\\src2\\*.*", "E:\\dst2", false);
  EXPECT_EQ(through.code, platform::shell::kErrorPartialCopy);
  // Nothing under share is written through the link: the folder and everything below it are listed
  // as not copied.
  EXPECT_EQ(through.notCopied,
            (std::vector<std::string>{"share", "share\\deeper", "share\\deeper\\evil2.txt",
                                      "share\\evil.txt"}));
  // outside still holds only a.txt with its old content, so neither link was followed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
  EXPECT_EQ(ReadFile(outside + "/a.txt"), "outside a");
  EXPECT_FALSE(std::filesystem::is_symlink(Target("dst2/a.txt")));  // the link itself replaced
  EXPECT_EQ(ReadFile(Target("dst2/a.txt")), "new a");
  EXPECT_TRUE(std::filesystem::is_symlink(Target("dst2/share")));
}

// Devices, FIFOs and sockets are no files to copy: named, never a silent
// success; the rest is copied.
TEST_F(ShellCopyTest, AFifoIsNamedAsNotCopied) {
  WriteFile(Disc("src/a.txt"), "a");
  std::filesystem::create_directories(Disc("src/sub"));
  // The FIFO is listed by its relative path, and the copy still writes a.txt, with
  // kErrorPartialCopy as the result.
  ASSERT_EQ(mkfifo(Disc("src/sub/pipe").c_str(), 0644), 0);
  CopyOutcome outcome = Copy("D:\\src\\*.*", "E:\\dst");
  EXPECT_EQ(outcome.code, platform::shell::kErrorPartialCopy);
  EXPECT_EQ(outcome.notCopied, std::vector<std::string>{"sub\\pipe"});
  EXPECT_EQ(ReadFile(Target("dst/a.txt")), "a");
  EXPECT_FALSE(Exists(Target("dst/sub/pipe")));
}

// A 10 TB file (a hole on disk) that no destination here holds: refused
// before anything is written, with the disk-space reason.
TEST_F(ShellCopyTest, MoreThanTheFreeSpaceIsRefusedBeforeAnythingIsWritten) {
  WriteFile(Disc("src/a.txt"), "a");
  WriteFile(Disc("src/huge.bin"), "");
  std::error_code error;
  // 10ull << 40 bytes is 10 TiB of hole. File systems whose largest file is smaller fail the
  // resize, and the test is skipped there.
  std::filesystem::resize_file(Disc("src/huge.bin"), 10ull << 40, error);
  if (error) GTEST_SKIP() << "no file system here holds a sparse file of 10 TB";
  CopyOutcome outcome;
  {
    // Should the check ever go, the copy stops here instead of filling the disk.
    tobrin_test::FileSizeLimit guard(1 << 20);
    // The limit of 1 << 20 bytes holds only inside this scope. Neither dst nor dst/new exists
    // beforehand, and the refusal creates neither of them.
    outcome = Copy("D:\\src\\*.*", "E:\\dst\\new");
  }
  EXPECT_EQ(outcome.code, platform::shell::kErrorDiskFull);
  // The disk-space refusal is shown exactly once, through ShowError.
  EXPECT_EQ(observer.errors, std::vector<int>{platform::shell::kErrorDiskFull});
  EXPECT_FALSE(Exists(Target("dst")));
}

// Each file is written under a spare name and takes its own name when
// whole. A copy killed mid-file leaves its spare and no part of a file
// under the real name; copying there again removes the spares of
// processes that no longer run, and no other file.
TEST_F(ShellCopyTest, AKilledCopyLeavesNoPartOfAFileAndItsSpareGoesNextTime) {
  // 40 MiB, so progress passes 1 MiB while the file is still being written.
  const std::string big(40u << 20, 'x');
  WriteFile(Disc("src/big.bin"), big);
  WriteFile(Target("dst/keep.txt"), "keep");
  // Spare names take the form ".~name.pid.n.tmp", as the search for the killed child's spare below
  // shows. pid 1 is always running on Linux, so this spare belongs to a living process and must
  // survive the next copy.
  const std::string living = ".~other.1." + std::to_string(1) + ".tmp";  // pid 1 runs
  WriteFile(Target("dst/" + living), "in use");
  // A folder with a spare's name form and a pid above the Linux pid limit is kept too, since only
  // files are cleaned.
  std::filesystem::create_directories(Target("dst/.~folder.99999999.1.tmp"));

  struct KillAtFirstBytes : platform::shell::CopyObserver {
    std::string target;
    OverwriteAnswer AskOverwrite(const platform::shell::OverwriteQuestion&) override {
      return OverwriteAnswer::Cancel;
    }
    void ShowError(int, const std::string&) override {}
    bool Progress(std::uint64_t done, std::uint64_t, const std::string&) override {
      // Past 1 MiB, exit 2 means the real name already existed mid-file. Otherwise SIGKILL ends
      // the child with no chance to clean up, and 3 is reached only if kill returns.
      if (done > (1u << 20)) {
        // Mid-file: the real name is not there yet.
        _exit(Exists(target) ? 2 : (kill(getpid(), SIGKILL), 3));
      }
      return true;
    }
  };
  pid_t child = fork();
  if (child == 0) {
    KillAtFirstBytes killer;
    killer.target = Target("dst/big.bin");
    CopyIntoFolder({"D:\\src\\big.bin"}, "E:\\dst", true, killer);
    // Exit 4 means the copy returned, so progress never passed 1 MiB.
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status is printed to tell which of the exit paths the child took instead of the
  // signal.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_FALSE(Exists(Target("dst/big.bin")));
  std::string spare;
  for (const auto& item : std::filesystem::directory_iterator(Target("dst"))) {
    const std::string name = item.path().filename().string();
    // The killed child's spare is found by its pid in the name.
    if (name.starts_with(".~big.bin." + std::to_string(child) + ".")) spare = name;
  }
  ASSERT_FALSE(spare.empty());

  EXPECT_EQ(Copy("D:\\src\\big.bin", "E:\\dst").code, 0);
  EXPECT_EQ(ReadFile(Target("dst/big.bin")), big);
  EXPECT_FALSE(Exists(Target("dst/" + spare)));
  EXPECT_EQ(ReadFile(Target("dst/" + living)), "in use");
  EXPECT_TRUE(std::filesystem::is_directory(Target("dst/.~folder.99999999.1.tmp")));
  EXPECT_EQ(ReadFile(Target("dst/keep.txt")), "keep");
  // Four entries remain: keep.txt, the living spare, the folder and big.bin. Only the dead child's
  // spare is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Target("dst")), {}), 4);
}

}  // namespace

namespace {

// The same questions through the shell's own boxes, answered by the
// widget layer's responder.
class ShellFileOperationTest : public ShellCopyTest {
 protected:
  // Clearing the responder keeps queued answers from leaking between tests. TearDown then checks
  // that each pushed answer was used.
  void SetUp() override {
    ShellCopyTest::SetUp();
    ui::testing::ClearResponder();
  }
  void TearDown() override {
    EXPECT_EQ(ui::testing::PendingAnswers(), 0);
    ui::testing::ClearResponder();
  }
  int Run(const std::string& from, const std::string& to, bool* aborted = nullptr) {
    platform::shell::FileOperation operation;
    operation.func = platform::shell::FO_COPY;
    operation.from = {from};
    operation.to = to;
    // FOF_ALLOWUNDO alone leaves confirmation and error boxes on, so the responder has to answer
    // them.
    operation.flags = platform::shell::FOF_ALLOWUNDO;
    int result = platform::shell::SHFileOperation(operation);
    if (aborted != nullptr) *aborted = operation.anyOperationsAborted;
    return result;
  }
};

TEST_F(ShellFileOperationTest, OverwriteQuestionsAreMessageBoxes) {
  WriteFile(Disc("src/a.txt"), "new a");
  WriteFile(Disc("src/b.txt"), "new b");
  WriteFile(Target("dst/a.txt"), "old a");
  WriteFile(Target("dst/b.txt"), "old b", 0444);

  // The answers are used in order: No for a.txt, then Yes for the read-only b.txt.
  ui::testing::PushMessageAnswer(ui::mrNo);
  ui::testing::PushMessageAnswer(ui::mrYes);
  bool aborted = false;
  EXPECT_EQ(Run("D:\\src\\*.*", "E:\\dst\\", &aborted), platform::shell::DE_OPCANCELLED);
  EXPECT_TRUE(aborted);

  EXPECT_EQ(ReadFile(Target("dst/a.txt")), "old a");
  EXPECT_EQ(ReadFile(Target("dst/b.txt")), "new b");
  const auto& boxes = ui::testing::ShownBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "ファイルの上書きの確認");
  EXPECT_EQ(boxes[0].buttons,
            (std::vector<std::string>{"はい(&Y)", "すべて上書き(&A)", "いいえ(&N)", "キャンセル"}));
  EXPECT_NE(boxes[0].text.find("'a.txt' という名前のファイル"), std::string::npos);
  EXPECT_NE(boxes[1].text.find("読み取り専用ファイル 'b.txt'"), std::string::npos);
  // The second box names b.txt as read-only and shows a size of 5 bytes.
  EXPECT_NE(boxes[1].text.find("    5 バイト"), std::string::npos);
}

TEST_F(ShellFileOperationTest, CancelAndErrorsThroughBoxes) {
  WriteFile(Disc("src/a.txt"), "new a");
  WriteFile(Target("dst/a.txt"), "old a");

  ui::testing::PushMessageAnswer(ui::mrCancel);
  bool aborted = false;
  EXPECT_EQ(Run("D:\\src\\*.*", "E:\\dst", &aborted), platform::shell::kErrorCancelled);
  EXPECT_TRUE(aborted);
  // A Cancel shows only the question; cancelling produces no error box.
  EXPECT_EQ(ui::testing::ShownBoxes().size(), 1u);  // the question, no error box

  ui::testing::PushMessageAnswer(ui::mrOk);
  // The refusal shows one error box, answered Ok, and aborted stays false because nothing was
  // cancelled. The box text names the POSIX path of the source.
  EXPECT_EQ(Run("D:\\src", "D:\\src\\deeper", &aborted), platform::shell::DE_DESTSUBTREE);
  EXPECT_FALSE(aborted);
  ASSERT_EQ(ui::testing::ShownBoxes().size(), 2u);
  EXPECT_EQ(ui::testing::ShownBoxes()[1].caption, "ファイルまたはフォルダのコピー エラー");
  EXPECT_EQ(ui::testing::ShownBoxes()[1].text,
            Disc("src") +
                " をコピーできません: "
                "コピー先のフォルダは、コピー元のフォルダのサブフォルダです。");
}

// A destination that fills up ends the copy with the reason in the shell's
// error box; the file that did not fit leaves nothing, and a file it was to
// replace stays as it was.
TEST_F(ShellFileOperationTest, FullDiskShowsTheReasonAndKeepsNoPartialFile) {
  // a.txt (4 KiB) fits under the 64 KiB limit, but b.bin (256 KiB) does not, and c.txt comes after
  // it, so it is never reached.
  WriteFile(Disc("src/a.txt"), std::string(4096, 'a'));
  WriteFile(Disc("src/b.bin"), std::string(256 << 10, 'b'));
  WriteFile(Disc("src/c.txt"), "c");
  WriteFile(Target("dst/b.bin"), "old b");
  ui::testing::PushMessageAnswer(ui::mrYes);  // replace b.bin
  ui::testing::PushMessageAnswer(ui::mrOk);   // the error box
  int result = 0;
  {
    tobrin_test::FileSizeLimit fullDisk(64 << 10);
    result = Run("D:\\src\\*.*", "E:\\dst");
  }
  EXPECT_EQ(result, platform::shell::kErrorDiskFull);
  ASSERT_EQ(ui::testing::ShownBoxes().size(), 2u);
  EXPECT_EQ(ui::testing::ShownBoxes()[1].text,
            Disc("src/b.bin") + " をコピーできません: ディスクの空き領域が不足しています。");
  EXPECT_EQ(ReadFile(Target("dst/a.txt")), std::string(4096, 'a'));
  EXPECT_EQ(ReadFile(Target("dst/b.bin")), "old b");
  // dst holds a.txt and the untouched old b.bin, so neither the failed b.bin nor a spare was left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Target("dst")), {}), 2);

  // Second round: with b.bin gone, the only question is for the now existing a.txt. b.bin fails
  // again and leaves no file.
  WriteFile(Target("dst/b.bin"), "");
  std::filesystem::remove(Target("dst/b.bin"));
  ui::testing::PushMessageAnswer(ui::mrYes);  // replace a.txt
  ui::testing::PushMessageAnswer(ui::mrOk);
  {
    tobrin_test::FileSizeLimit fullDisk(64 << 10);
    result = Run("D:\\src\\*.*", "E:\\dst");
  }
  EXPECT_EQ(result, platform::shell::kErrorDiskFull);
  EXPECT_FALSE(Exists(Target("dst/b.bin")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Target("dst")), {}), 1);
}

}  // namespace

namespace {

// The progress window, made to appear at once: cancelling it stops the copy.
TEST_F(ShellFileOperationTest, ProgressWindowCancels) {
  ui::App();
  auto& timing = platform::shell::CopyProgressTiming();
  const platform::shell::ProgressTiming saved = timing;
  // Zero timings make the progress window appear at once; the saved timings are put back after the
  // run.
  timing = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
  WriteFile(Disc("src/a.bin"), std::string(40u << 20, 'a'));
  WriteFile(Disc("src/b.bin"), "b");
  std::string shownTitle;
  // Runs once events are processed during the copy: it finds the visible progress window, keeps
  // its title and cancels it.
  QTimer::singleShot(0, [&shownTitle] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(widget);
      if (progress == nullptr || !progress->isVisible()) continue;
      shownTitle = progress->windowTitle().toStdString();
      progress->cancel();
    }
  });

  bool aborted = false;
  int result = Run("D:\\src\\*.*", "E:\\dst", &aborted);
  timing = saved;

  EXPECT_EQ(result, platform::shell::kErrorCancelled);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(shownTitle, "コピーしています...");
  // Cancelling during the 40 MiB a.bin leaves no part of it, and b.bin, which comes after it, is
  // never copied.
  EXPECT_FALSE(Exists(Target("dst/a.bin")));
  EXPECT_FALSE(Exists(Target("dst/b.bin")));
}

}  // namespace
