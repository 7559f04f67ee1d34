/*
 * Tests how ShellLink::Save turns a ".lnk" drive path into an executable Desktop Entry file in the
 * mapped Linux folder, and tests the escaping helpers that Save uses. The helpers at the top of
 * the file read an entry back the way a launcher would. Key finds one line, UnescapeString undoes
 * string escapes, and ParseExec splits Exec into arguments. Each test can therefore compare the
 * argument list with the original path, whatever characters that path holds. The fixture maps only
 * drive C, to the temporary home, and creates home/Desktop before every test.
 */
#include "platform/shell/shell_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell_test_support.h"

namespace {

using namespace platform::shell;
using shell_test::Exists;
using shell_test::ReadFile;
using shell_test::WriteFile;

// How a launcher reads a value back (Desktop Entry rules): string escapes
// first, then "%%", then the quoting of the Exec arguments.
std::string UnescapeString(const std::string& value) {
  std::string result;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end is kept as it is; any other backslash takes the next character,
    // so "\\s" becomes a space, "\\\\" one backslash and an unknown escape such as "\\$" just "$".
    if (value[i] != '\\' || i + 1 == value.size()) {
      result += value[i];
      continue;
    }
    char c = value[++i];
    result += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
  }
  return result;
}

// Traced for "/a\"b": the escaped text `"/a\\\"b"` first loses one backslash of the pair and
// becomes `"/a\"b"`. The quote pass then lets the backslash take the inner quote, which gives the
// single argument /a"b.
std::vector<std::string> ParseExec(const std::string& value) {
  std::string text = UnescapeString(value);
  std::string unpercent;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unpercent += text[i];
    // Only a pair collapses: "%%%" gives "%%", because the loop skips the second character of each
    // pair it copies.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
  }
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < unpercent.size()) {
    if (unpercent[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (unpercent[i] == '"') {
      // An opening quote with no closing quote runs to the end of the text; the step past the
      // closing quote then leaves i past the end, and the outer loop stops.
      for (++i; i < unpercent.size() && unpercent[i] != '"'; ++i) {
        if (unpercent[i] == '\\' && i + 1 < unpercent.size()) ++i;
        argument += unpercent[i];
      }
      ++i;
    } else {
      while (i < unpercent.size() && unpercent[i] != ' ') argument += unpercent[i++];
    }
    // Empty arguments are kept, so a quoted "" yields one empty argument and is not dropped.
    arguments.push_back(argument);
  }
  return arguments;
}

// The value of one key of the written launcher.
std::string Key(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  std::string line;
  while (std::getline(lines, line)) {
    // Matching "key=" at the start of a line keeps "Name" from matching "Name[ja]=" or "NameX=".
    // The "<missing>" answer lets a test assert that a key was not written.
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  return "<missing>";
}

class ShellLinkTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    // Save expects the target folder to exist, which RefusedSaves shows, so Desktop is created
    // here.
    environment.Set("TOBRIN_DRIVES", "C=" + Home());
    std::filesystem::create_directories(Home() + "/Desktop");
  }
  std::string Home() const { return temp.path() + "/home"; }
  std::string Home(const std::string& name) const { return Home() + "/" + name; }
};

TEST(DesktopEntryEscapes, ExecArgumentsAndStrings) {
  // A plain path passes unchanged. A reserved character makes the argument quoted, and quote, "$",
  // backquote and backslash each get a backslash that string escaping then doubles. "%" is doubled
  // even without quotes, and non-ASCII text passes unchanged.
  EXPECT_EQ(EscapeExecArgument("/opt/app/run"), "/opt/app/run");
  EXPECT_EQ(EscapeExecArgument("/a b"), "\"/a b\"");
  EXPECT_EQ(EscapeExecArgument("/a\"b"), "\"/a\\\\\"b\"");
  EXPECT_EQ(EscapeExecArgument("/$HOME"), "\"/\\\\$HOME\"");
  EXPECT_EQ(EscapeExecArgument("/`x`"), "\"/\\\\`x\\\\`\"");
  EXPECT_EQ(EscapeExecArgument("/a\\b"), "\"/a\\\\\\\\b\"");
  EXPECT_EQ(EscapeExecArgument("/100%"), "/100%%");
  EXPECT_EQ(EscapeExecArgument("/ツール/ソフト.exe"), "/ツール/ソフト.exe");
  EXPECT_EQ(EscapeExecArgument(""), "\"\"");
  // In a string value a leading space becomes "\\s", a backslash is doubled and a newline becomes
  // "\\n".
  EXPECT_EQ(EscapeDesktopString(" a\\b\nc"), "\\sa\\\\b\\nc");
}

TEST(DesktopEntryEscapes, EveryReservedCharacterReadsBack) {
  for (std::string argument :
       {"/plain", "/with space", "/q\"uote", "/d$ollar", "/b`tick", "/back\\slash", "/per%cent",
        "/%f field", "/semi;colon&amp|pipe", "/tab\there", "/new\nline",
        "/日本 語/セットアップ.exe", "/'single' <a> ~ * ? # ( )"}) {
    // Each reserved character must survive escaping and launcher-style parsing as exactly one
    // unchanged argument.
    EXPECT_EQ(ParseExec(EscapeExecArgument(argument)), std::vector<std::string>{argument})
        << argument;
  }
}

TEST_F(ShellLinkTest, NativeTargetIsRunDirectly) {
  std::string folder = Home("Tools 100% $x");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file("/bin/true", folder + "/tool");
  ShellLink link;
  link.SetPath("C:\\Tools 100% $x\\tool");
  link.SetWorkingDirectory("");
  link.SetDescription("tool");

  ASSERT_EQ(link.Save("C:\\Desktop\\tool.lnk", true), S_OK);

  std::string file = Home("Desktop/tool.desktop");
  EXPECT_FALSE(Exists(Home("Desktop/tool.lnk")));
  EXPECT_NE(shell_test::Mode(file) & S_IXUSR, 0u);
  std::string entry = ReadFile(file);
  // rfind with position 0 tests whether the entry starts with the group header and Type line.
  EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
  EXPECT_EQ(Key(entry, "Name"), "tool");
  EXPECT_EQ(Key(entry, "Comment"), "tool");
  EXPECT_EQ(ParseExec(Key(entry, "Exec")), std::vector<std::string>{folder + "/tool"});
  EXPECT_EQ(Key(entry, "Path"), "<missing>");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Home("Desktop")), {}), 1);
}

TEST_F(ShellLinkTest, DocumentTargetOpensThroughXdgOpen) {
  std::string folder = Home("ツール \"引用\" $HOME `b` 100%");
  WriteFile(folder + "/説明書.txt", "text", 0755);  // executable bit alone makes no program
  std::filesystem::create_directories(Home("Desktop/bin"));
  ShellLink link;
  link.SetPath("C:\\ツール \"引用\" $HOME `b` 100%\\説明書.txt");
  link.SetDescription("bin\\説明書\nzwei");
  link.SetWorkingDirectory("C:\\ツール \"引用\" $HOME `b` 100%");

  // An upper-case ".LNK" is also replaced, and the subfolder "bin" of the link path is kept.
  ASSERT_EQ(link.Save("C:\\Desktop\\bin\\説明書.LNK", true), S_OK);

  std::string entry = ReadFile(Home("Desktop/bin/説明書.desktop"));
  EXPECT_EQ(ParseExec(Key(entry, "Exec")),
            (std::vector<std::string>{"xdg-open", folder + "/説明書.txt"}));
  // The newline of the description is expected as a space in Name, while the backslash survives
  // escaping.
  EXPECT_EQ(UnescapeString(Key(entry, "Name")), "bin\\説明書 zwei");
  EXPECT_EQ(UnescapeString(Key(entry, "Path")), folder);
}

TEST_F(ShellLinkTest, SaveReplacesAnExistingLauncher) {
  WriteFile(Home("Desktop/a.desktop"), "old", 0644);
  ShellLink link;
  link.SetPath("C:\\missing\\a.exe");  // a target that does not exist yet still gets a launcher
  link.SetDescription("a");
  ASSERT_EQ(link.Save("C:\\Desktop\\a.lnk", true), S_OK);
  std::string entry = ReadFile(Home("Desktop/a.desktop"));
  // A target that is not an executable, missing here, is opened through xdg-open; the old file of
  // the same name is overwritten and made executable.
  EXPECT_EQ(ParseExec(Key(entry, "Exec")),
            (std::vector<std::string>{"xdg-open", Home("missing/a.exe")}));
  EXPECT_NE(shell_test::Mode(Home("Desktop/a.desktop")) & S_IXUSR, 0u);
}

TEST_F(ShellLinkTest, RefusedSaves) {
  ShellLink link;
  link.SetDescription("x");
  // The results differ by cause: E_INVALIDARG with no target or an empty base name, E_FAIL when
  // the folder is missing. The count at the end shows that none of them left a file.
  EXPECT_EQ(link.Save("C:\\Desktop\\x.lnk", true), E_INVALIDARG);  // no target

  link.SetPath("C:\\Tools\\x.exe");
  EXPECT_EQ(link.Save("C:\\Desktop\\missing\\x.lnk", true), E_FAIL);  // folder not there
  EXPECT_EQ(link.Save("C:\\Desktop\\.lnk", true), E_INVALIDARG);      // would be a hidden file

  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Home("Desktop")), {}), 0);
}

TEST_F(ShellLinkTest, TargetThatIsNoValidPathIsStillASoundFile) {
  ShellLink link;
  link.SetPath(
      "C:\\Tools\\a\x01"
      "b\xff\nc.exe");
  link.SetDescription(
      "d\x02"
      "e\xfe");
  ASSERT_EQ(link.Save("C:\\Desktop\\x.lnk", true), S_OK);
  std::string entry = ReadFile(Home("Desktop/x.desktop"));
  // Control bytes and invalid UTF-8 bytes turn into "?" in Exec, but the newline survives as an
  // escape and reads back intact.
  EXPECT_EQ(ParseExec(Key(entry, "Exec")),
            (std::vector<std::string>{"xdg-open", Home("Tools/a?b?\nc.exe")}));
  // In Name, "\x02" is expected as a space and "\xfe" as "?".
  EXPECT_EQ(Key(entry, "Name"), "d e?");
  EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 5);  // no line was split
}

// Without a description, Name comes from the link's base name and no Comment line is written.
TEST_F(ShellLinkTest, EmptyDescriptionTakesTheLinkName) {
  ShellLink link;
  link.SetPath("C:\\Tools\\tool.exe");
  ASSERT_EQ(link.Save("C:\\Desktop\\tool.lnk", true), S_OK);
  std::string entry = ReadFile(Home("Desktop/tool.desktop"));
  EXPECT_EQ(Key(entry, "Name"), "tool");
  EXPECT_EQ(Key(entry, "Comment"), "<missing>");
}

// In the applications folder a launcher's file has a name of its own: a
// user-level entry of another program's name would hide that program's
// own entry. Whatever has the launcher's name counts as there, a dangling
// link too, so the caller can ask before it is replaced.
TEST_F(ShellLinkTest, InTheApplicationsFolderALauncherHasANameOfItsOwn) {
  environment.Set("XDG_DATA_HOME", Home(".local/share"));
  std::filesystem::create_directories(Home(".local/share/applications/sub"));
  WriteFile(Home(".local/share/applications/tool.desktop"), "the user's", 0644);
  const std::string inMenu = "C:\\.local\\share\\applications\\tool.lnk";
  ShellLink link;
  link.SetPath("C:\\Tools\\tool.exe");
  // LauncherFileExists checks the prefixed name in the applications folder, so the user's own
  // tool.desktop does not count as the launcher.
  EXPECT_FALSE(LauncherFileExists(inMenu));
  ASSERT_EQ(link.Save(inMenu, true), S_OK);
  // Subfolders of the applications folder get the "tobrin-" prefix too.
  ASSERT_EQ(link.Save("C:\\.local\\share\\applications\\sub\\tool.lnk", true), S_OK);
  EXPECT_EQ(ReadFile(Home(".local/share/applications/tool.desktop")), "the user's");
  EXPECT_EQ(Key(ReadFile(Home(".local/share/applications/tobrin-tool.desktop")), "Name"), "tool");
  EXPECT_TRUE(Exists(Home(".local/share/applications/sub/tobrin-tool.desktop")));
  EXPECT_TRUE(LauncherFileExists(inMenu));

  // A dangling symlink still counts as present, so existence here does not depend on the link
  // target.
  std::filesystem::create_symlink("nowhere", Home("Desktop/tool.desktop"));
  EXPECT_TRUE(LauncherFileExists("C:\\Desktop\\tool.lnk"));
  EXPECT_FALSE(LauncherFileExists("C:\\Desktop\\other.lnk"));
  // An empty base name never names a launcher.
  EXPECT_FALSE(LauncherFileExists("C:\\Desktop\\.lnk"));
}

}  // namespace
