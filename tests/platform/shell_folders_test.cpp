/*
 * Checks that shell folder lookups turn Linux folders into drive paths and that the registry
 * functions expose them only through the Explorer "Shell Folders" key. SetUp builds a drive table
 * that maps C to HOME and D to a second temporary folder. It also unsets the XDG variables, so
 * each test sees only what it sets itself; the environment member undoes every change after the
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/shell/registry.h"
#include "shell_test_support.h"

namespace {

using namespace platform::shell;
using shell_test::WriteFile;

// HOME and the XDG variables point into a temporary folder; C: is HOME.
class ShellFoldersTest : public shell_test::ShellTest {
 protected:
  // Without these unsets, the XDG values of whoever runs the tests would change the expected
  // defaults.
  void SetUp() override {
    environment.Set("HOME", Home());
    // With this table a Linux path becomes a drive path by prefix: temp/elsewhere/desk is expected
    // as "D:\\desk", and HOME/Desktop as "C:\\Desktop".
    environment.Set("TOBRIN_DRIVES", "C=" + Home() + ";D=" + temp.path() + "/elsewhere");
    environment.Unset("XDG_CONFIG_HOME");
    environment.Unset("XDG_DATA_HOME");
    environment.Unset("XDG_DESKTOP_DIR");
  }
  std::string Home() const { return temp.path() + "/home"; }
};

TEST_F(ShellFoldersTest, DefaultsBelowHome) {
  EXPECT_EQ(RegQueryShellFolder("Desktop"), "C:\\Desktop");
  EXPECT_EQ(RegQueryShellFolder("Programs"), "C:\\.local\\share\\applications");
  // Favorites has no folder below HOME, so the expected answer is an empty string.
  EXPECT_EQ(RegQueryShellFolder("Favorites"), "");
}

TEST_F(ShellFoldersTest, DesktopFromUserDirs) {
  WriteFile(Home() + "/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
            "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
  // "$HOME" in the user-dirs file is expanded, and the non-ASCII folder name comes back unchanged.
  EXPECT_EQ(RegQueryShellFolder("Desktop"), "C:\\デスクトップ");

  // Once XDG_CONFIG_HOME is set, the user-dirs file is expected to be read from there and not from
  // HOME/.config.
  environment.Set("XDG_CONFIG_HOME", temp.path() + "/config");
  WriteFile(temp.path() + "/config/user-dirs.dirs",
            "XDG_DESKTOP_DIR=\"" + temp.path() + "/elsewhere/desk\"\n");
  EXPECT_EQ(RegQueryShellFolder("Desktop"), "D:\\desk");

  WriteFile(temp.path() + "/config/user-dirs.dirs", "XDG_DESKTOP_DIR=relative/bad\n");
  // A value that is neither absolute nor "$HOME"-based is ignored, so the default returns.
  EXPECT_EQ(RegQueryShellFolder("Desktop"), "C:\\Desktop");
}

TEST_F(ShellFoldersTest, ProgramsFollowsXdgDataHome) {
  environment.Set("XDG_DATA_HOME", temp.path() + "/elsewhere/data");
  EXPECT_EQ(RegQueryShellFolder("Programs"), "D:\\data\\applications");
  // A relative XDG_DATA_HOME is ignored and the default HOME/.local/share is used.
  environment.Set("XDG_DATA_HOME", "not/absolute");
  EXPECT_EQ(RegQueryShellFolder("Programs"), "C:\\.local\\share\\applications");
}

TEST_F(ShellFoldersTest, KeysAsTheRunnerOpensThem) {
  HKEY explorer;
  // The key path is spelled "MicroSoft" here, so the key is expected to be found without regard to
  // case.
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer",
                     KEY_ALL_ACCESS, &explorer),
      ERROR_SUCCESS);
  HKEY folders;
  ASSERT_EQ(RegOpenKeyEx(explorer, "Shell Folders", KEY_READ, &folders), ERROR_SUCCESS);
  std::string value;
  // Value names also match without regard to case: "DESKTOP" finds the Desktop folder.
  EXPECT_EQ(RegQueryValueEx(folders, "DESKTOP", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, "C:\\Desktop");
  EXPECT_EQ(RegQueryValueEx(folders, "Nothing", &value), ERROR_FILE_NOT_FOUND);
  // The folders are values of the "Shell Folders" subkey only; the Explorer key itself holds none
  // of them.
  EXPECT_EQ(RegQueryValueEx(explorer, "Desktop", &value), ERROR_FILE_NOT_FOUND);

  HKEY other;
  // Only "Shell Folders" opens below Explorer; other keys can be neither opened nor created.
  EXPECT_EQ(RegOpenKeyEx(explorer, "User Shell Folders", KEY_READ, &other), ERROR_FILE_NOT_FOUND);
  EXPECT_NE(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Other", KEY_ALL_ACCESS, &other),
            ERROR_SUCCESS);

  EXPECT_EQ(RegCloseKey(folders), ERROR_SUCCESS);
  // A closed handle is rejected by later queries.
  EXPECT_EQ(RegQueryValueEx(folders, "Desktop", &value), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(explorer), ERROR_SUCCESS);
}

}  // namespace
