// What the menu window does when used: button targets through the shell,
// the menu timer, the fixed buttons and the pop-up menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RunnerForms.h"

namespace tobrinplay {
namespace {

// Fixture for the menu tests; on top of the RunnerForms fixture it adds a way to put runnable
// programs on the disc and a way to compare folder paths whatever their trailing slashes.
class MenuActionsTest : public testing::RunnerForms {
 protected:
  // Writes a shell script that exits 0 and marks it 0755, so a PATH search finds it as a program;
  // the later tests put such files under "bin" and "opener" and then point PATH at them.
  void WriteProgram(const std::string& relative) {
    WriteDiscBytes(relative, "#!/bin/sh\nexit 0\n");
    chmod(Posix(relative).c_str(), 0755);
  }

  // Drops every trailing slash but keeps a lone root: "/a/b//" becomes "/a/b", and "/" stays "/".
  // Used where an opened folder may be reported with or without its slash.
  static std::string WithoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }
};

// One row of the RunTarget table: the target as typed, the disc-relative paths expected to open in
// that order, whether the menu ends up hidden, and the path the failure box should name; an empty
// cannotOpen means no box at all.
struct TargetCase {
  std::string target;
  std::vector<std::string> launched;  // disc-relative; "" entries never occur
  bool closes;
  std::string cannotOpen = {};  // the text the failure box names
};

// The disc gets a file named "END" so the table can show that "end" acts as the closing word while
// "END" opens that file; longName has 100 characters, and the table expects that file to open even
// when "tail" follows it.
TEST_F(MenuActionsTest, RunTargetInterpretsEveryForm) {
  const std::string longName(100, 'n');
  WriteDiscText("readme.txt", "x");
  WriteDiscText("END", "x");
  WriteDiscText(longName, "x");
  WriteProgram("game/start.exe");
  // Its Open key sends "#auto game" to game/start.exe; "nothing" has no autorun.inf and "keyless"
  // has one without an open key, so both fall back to opening the folder itself.
  WriteDiscText("game/autorun.inf", "[AutoRun]\nOpen=start.exe\n");
  std::filesystem::create_directories(DiscPath("nothing"));
  WriteDiscText("keyless/autorun.inf", "[autorun]\nicon=a.ico\n");
  std::filesystem::create_directories(DiscPath("data"));
  // The character right after "#aend" is skipped whatever it is, so "#aendXreadme.txt" opens
  // readme.txt like "#aend readme.txt". An unmapped drive's box names the target as typed, while a
  // missing file on D: is named by its native path.
  const std::vector<TargetCase> cases = {
      {"", {}, false},
      {"end", {}, true},
      {"END", {"END"}, false},
      {"#aend readme.txt", {"readme.txt"}, true},
      {"#aend", {}, true},
      {"#aendXreadme.txt", {"readme.txt"}, true},
      {"#aend #auto game", {"game/start.exe"}, true},
      {"#auto game", {"game/start.exe"}, false},
      {"#auto game\\", {"game/start.exe"}, false},
      // No autorun.inf: the folder itself, from the disc.
      {"#auto nothing", {"nothing"}, false},
      {"#auto keyless", {"keyless"}, false},
      {"#aend " + longName + "tail", {longName}, true},
      {"readme.txt", {"readme.txt"}, false},
      // A folder on the disc opens from there too.
      {"data", {"data"}, false},
      {"#aend missing.exe", {}, true, "missing.exe"},
      {"E:\\setup.exe", {}, false, "E:\\setup.exe"},  // a drive that is not mapped
      // A file on the disc's drive is named as a Linux user finds it.
      {"D:\\説明書.txt", {}, false, Posix("説明書.txt")},
  };
  // The same menu serves every row, so each pass clears the record of launches and the queued
  // answers and shows the menu again, because rows that close it leave it hidden.
  TForm2& menu = ShowMenu();
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.target);
    launched_.clear();
    ui::testing::ClearResponder();
    // An OK answer is queued only for rows that expect a failure box, so each such box gets
    // exactly one answer.
    if (!c.cannotOpen.empty()) ui::testing::PushMessageAnswer(ui::mrOk);
    menu.Show();
    menu.RunTarget(c.target);
    std::vector<std::string> expected;
    for (const std::string& relative : c.launched) expected.push_back(Posix(relative));
    EXPECT_EQ(OpenedPaths(), expected);
    EXPECT_EQ(!menu.Visible(), c.closes);
    const auto& boxes = ui::testing::ShownBoxes();
    // ASSERT rather than EXPECT, so a row with no box never reaches boxes[0].
    ASSERT_EQ(boxes.size(), c.cannotOpen.empty() ? 0u : 1u);
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].text, c.cannotOpen + " を開けません。");
      EXPECT_EQ(boxes[0].caption, "セットアップ");
    }
  }
}

// A file that only the desktop opener could open: where none is installed
// the box says so, naming the file; where one refuses it, the box is the
// plain one.
TEST_F(MenuActionsTest, NoInstalledOpenerIsNamedInTheBox) {
  WriteDiscText("readme.txt", "x");
  // An "xdg-open" program in "opener" stands for an installed desktop opener; the "empty" folder
  // holds none.
  WriteProgram("opener/xdg-open");
  std::filesystem::create_directories(DiscPath("empty"));
  // Every launch is made to fail, so both rows reach the failure box and differ only in what PATH
  // lets the runner find.
  platform::shell::SetLauncher([](const platform::shell::LaunchRequest&) { return false; });
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  TForm2& menu = ShowMenu();
  const struct {
    std::string path;
    std::string box;
  } cases[] = {
      {Posix("empty"),
       Posix("readme.txt") +
           " を開けません。\nこのファイルを開くプログラムがインストールされていません。"},
      {Posix("opener"), Posix("readme.txt") + " を開けません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // With PATH set to "empty" no opener can be found, and the box gains its second line; with
    // "opener" the box is the plain one.
    setenv("PATH", c.path.c_str(), 1);
    ui::testing::ClearResponder();
    ui::testing::PushMessageAnswer(ui::mrOk);
    menu.RunTarget("readme.txt");
    const auto& boxes = ui::testing::ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
  }
  setenv("PATH", oldPath.c_str(), 1);
}

// Started from a file manager, the runner's current folder is the home
// folder: what the disc holds, file or folder, still opens from the disc,
// also where the current folder has the same name; only what the disc
// lacks is left relative to the current folder.
TEST_F(MenuActionsTest, TargetsOnTheDiscOpenFromItWhateverTheCurrentFolder) {
  WriteDiscText("images/a.jpg", "x");
  WriteDiscText("readme.txt", "x");
  // A folder beside the disc root that also holds an "images" folder, so a target resolved against
  // the current folder would open the wrong one.
  const std::filesystem::path home = DiscPath("../tobrin-home");
  std::filesystem::create_directories(home / "images");
  std::ofstream(home / "elsewhere.txt") << "x";
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(home);
  TForm2& menu = ShowMenu();
  // "images\\" loses its backslash and "IMAGES" still finds the disc's lower-case folder; "#aend
  // images" also hides the menu, which is why it is shown again before the last target.
  for (const char* target : {"images", "images\\", "IMAGES", "readme.txt", "#aend images"})
    menu.RunTarget(target);
  ui::testing::PushMessageAnswer(ui::mrOk);  // what neither holds cannot be opened
  menu.Show();
  menu.RunTarget("missing");
  // The old current folder is put back before any assertion can stop the test.
  std::filesystem::current_path(previous);
  const std::string images = Posix("images");
  const std::vector<std::string> expected = {images, images, images, Posix("readme.txt"), images};
  EXPECT_EQ(OpenedPaths(), expected);
  ASSERT_EQ(ui::testing::ShownBoxes().size(), 1u);
  // The box names "missing" as typed, not a path under the disc or the home folder.
  EXPECT_EQ(ui::testing::ShownBoxes()[0].text, "missing を開けません。");
  std::filesystem::remove_all(home);
}

// "bin" is put first in PATH, and the launch record shows the program found there, given as its
// full native path.
TEST_F(MenuActionsTest, AProgramNameOutsideTheDiscGoesToTheShellUnchanged) {
  WriteProgram("bin/notepad.exe");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (Posix("bin") + ":" + oldPath).c_str(), 1);
  TForm2& menu = ShowMenu();
  menu.RunTarget("notepad.exe");
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0].program, Posix("bin/notepad.exe"));
}

TEST_F(MenuActionsTest, ButtonsRunTheTargetOfTheShownPage) {
  WriteDiscText("one.txt", "x");
  WriteDiscText("two.txt", "x");
  // Button 3 has target one.txt on page one and two.txt on page two; "2page=1" turns the second
  // page on.
  WriteSettings(
      "[name1]\n3=a\n[path1]\n3=one.txt\n[name2]\n3=b\n[path2]\n3=two.txt\n[button]\n2page=1\n");
  TForm2& menu = ShowMenu();
  menu.BitBtn3->Click();
  menu.BitBtn20->Click();
  menu.MenuButtonClick(3);
  // After BitBtn20's click, button 3 runs page two's target, so that click is what brings page two
  // into view.
  EXPECT_EQ(OpenedPaths(), (std::vector<std::string>{Posix("one.txt"), Posix("two.txt")}));
}

// The "end" target hides the menu and ends the application without starting anything.
TEST_F(MenuActionsTest, EndClosesTheMenuAndEndsTheProgram) {
  WriteSettings("[name1]\n1=a\n[path1]\n1=end\n");
  TForm2& menu = ShowMenu();
  menu.BitBtn1->Click();
  EXPECT_FALSE(menu.Visible());
  EXPECT_TRUE(ui::App().Terminated());
  EXPECT_TRUE(launched_.empty());
}

TEST_F(MenuActionsTest, TimerActsOnceOnItsTickAndEndsTheProgram) {
  WriteDiscText("intro.txt", "x");
  // time=10 with dousa=1: on the tenth tick the timer opens intro.txt and then closes the menu.
  WriteSettings("[timer]\nenabled=1\ntime=10\ndousa=1\nfile=intro.txt\n");
  TForm2& menu = ShowMenu();
  EXPECT_TRUE(menu.Timer1->Enabled());
  for (int tick = 1; tick <= 9; ++tick) menu.Timer1Timer();
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(menu.Visible());
  menu.Timer1Timer();
  EXPECT_EQ(OpenedPaths(), std::vector<std::string>{Posix("intro.txt")});
  EXPECT_FALSE(menu.Visible());
  EXPECT_TRUE(ui::App().Terminated());
  // Twenty more ticks start nothing further, so the action fires only once.
  for (int tick = 11; tick <= 30; ++tick) menu.Timer1Timer();
  EXPECT_EQ(launched_.size(), 1u);
}

TEST_F(MenuActionsTest, TimerActions) {
  WriteDiscText("intro.txt", "x");
  struct Case {
    int action;
    bool opens;
    bool closes;
  };
  TForm2& menu = ShowMenu();
  // Action 0 opens the file and leaves the menu up, 2 only closes it, and 7 does neither.
  for (const Case c : {Case{0, true, false}, Case{2, false, true}, Case{7, false, false}}) {
    SCOPED_TRACE(c.action);
    WriteSettings("[timer]\nenabled=1\ntime=1\nfile=intro.txt\ndousa=" + std::to_string(c.action) +
                  "\n");
    launched_.clear();
    menu.Hide();
    // time=1 here, so the very first tick after rebuilding acts.
    menu.Show();  // builds again from the new file
    menu.Timer1Timer();
    EXPECT_EQ(!launched_.empty(), c.opens);
    EXPECT_EQ(!menu.Visible(), c.closes);
  }
}

// A time of zero leaves the timer disabled from the start.
TEST_F(MenuActionsTest, TimerWithTimeZeroNeverStarts) {
  WriteSettings("[timer]\nenabled=1\ntime=0\ndousa=2\n");
  EXPECT_FALSE(ShowMenu().Timer1->Enabled());
}

// A negative time still enables the timer, but a hundred ticks never trigger the close action.
TEST_F(MenuActionsTest, TimerWithANegativeTimeNeverActs) {
  WriteSettings("[timer]\nenabled=1\ntime=-1\ndousa=2\n");
  TForm2& menu = ShowMenu();
  EXPECT_TRUE(menu.Timer1->Enabled());
  for (int tick = 0; tick < 100; ++tick) menu.Timer1Timer();
  EXPECT_TRUE(menu.Visible());
}

TEST_F(MenuActionsTest, TimerTicksWhileTheSetupWindowIsModal) {
  // time=1000 keeps the action from falling due, so only the ticking is observed; BitBtn18 opens
  // the setup window.
  WriteSettings("[timer]\nenabled=1\ntime=1000\n[button]\nkani=1\n");
  TForm2& menu = ShowMenu();
  menu.Timer1->SetInterval(10);
  // Starts at -1, so if the modal script never runs, EXPECT_GT fails.
  int ticksSeen = -1;
  std::string shownForm;
  ui::testing::PushModalScript([&](ui::Form& form) {
    shownForm = form.Name();
    ui::testing::RunEventsFor(200);
    ticksSeen = menu.TimerTicks;
    form.Close();
  });
  menu.BitBtn18->Click();
  EXPECT_EQ(shownForm, "Form3");
  EXPECT_GT(ticksSeen, 0);
}

// "Close" falls due while the setup window, and over it another modal
// window, is open: nothing happens until the last of them closes, then the
// menu closes at once.
TEST_F(MenuActionsTest, TimerWaitsUntilTheLastModalWindowCloses) {
  // time=2 at a 100 ms interval falls due after about 200 ms, well inside the 400 ms and 300 ms
  // spent under the modal windows.
  WriteSettings("[timer]\nenabled=1\ntime=2\ndousa=2\n[button]\nkani=1\n");
  TForm2& menu = ShowMenu();
  menu.Timer1->SetInterval(100);
  bool shownUnderModals = false;
  bool shownUnderSetup = false;
  ui::testing::PushModalScript([&](ui::Form& setup) {
    ui::Form chooser("Chooser");
    // Queued while the setup window's script runs, so the chooser's ShowModal just below is the
    // call that takes it.
    ui::testing::PushModalScript([&](ui::Form& inner) {
      ui::testing::RunEventsFor(400);
      shownUnderModals = menu.Visible() && !ui::App().Terminated();
      inner.Close();
    });
    chooser.ShowModal();
    ui::testing::RunEventsFor(300);
    shownUnderSetup = menu.Visible() && !ui::App().Terminated() && setup.Visible();
    setup.Close();
  });
  menu.BitBtn18->Click();
  EXPECT_TRUE(shownUnderModals);
  EXPECT_TRUE(shownUnderSetup);
  // Only 10 ms of events are needed once the setup window closes, showing that the close that was
  // held back then happens at once.
  ui::testing::RunEventsFor(10);
  EXPECT_FALSE(menu.Visible());
  EXPECT_TRUE(ui::App().Terminated());
}

// The setup window has no Cancel button and, without a window manager, no
// close box: Esc, wherever the focus is, gives the menu back.
TEST_F(MenuActionsTest, EscapeClosesTheModalSetupWindow) {
  // The settings fill the setup window's fields; the focus is put on Edit1 to show Esc works away
  // from any button.
  WriteSettings("[button]\nkani=1\n[set]\nsyoki=C:\\Tools\n[set1]\nfk1=一\n");
  TForm2& menu = ShowMenu();
  ui::TModalResult afterEscape = ui::mrNone;
  ui::testing::PushModalScript([&](ui::Form& form) {
    Form3->Edit1->SetFocus();
    ui::testing::PressKey(form, ui::vkEscape);
    afterEscape = form.ModalResult();
  });
  menu.BitBtn18->Click();
  EXPECT_EQ(afterEscape, ui::mrCancel);
  EXPECT_FALSE(Form3->Visible());
}

// BitBtn19 opens the drive root.
TEST_F(MenuActionsTest, BrowseButtonOpensTheDriveRoot) {
  TForm2& menu = ShowMenu();
  menu.BitBtn19->Click();
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(WithoutSlash(OpenedPaths()[0]), root_.string());
}

// Button 1 has a name but no target; 2 is "end", 3 is "#auto game", 4 names tools\a.exe and 5 runs
// it and closes. game/start.exe itself is never written.
class PopupTest : public MenuActionsTest {
 protected:
  TForm2& ShowTargets() {
    WriteDiscText("tools/a.exe", "program");
    WriteDiscText("game/autorun.inf", "[autorun]\nopen=start.exe\n");
    WriteSettings(
        "[name1]\n1=a\n2=b\n3=c\n4=d\n5=e\n[path1]\n2=end\n3=#auto game\n4=tools\\a.exe\n"
        "5=#aend tools\\a.exe\n");
    return ShowMenu();
  }

  // A left mouse-up 2 pixels inside button k; the test that follows shows it stores that button's
  // target in PressedButtonText.
  void ReleaseOn(TForm2& menu, int k) {
    ui::BitBtn* button = menu.MenuButtons[k];
    ui::testing::MouseUp(menu, ui::mbLeft, button->Left() + 2, button->Top() + 2);
  }
};

TEST_F(PopupTest, CopyIsOfferedOnlyForTargetsNamingAFile) {
  TForm2& menu = ShowTargets();
  // Index 0 is unused. Copy is offered only for buttons 4 and 5; the other three items stay
  // enabled for every button.
  const bool expected[] = {false, false, false, false, true, true};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    ReleaseOn(menu, k);
    EXPECT_EQ(menu.PressedButtonText, menu.MenuTargets1[k]);
    menu.PopupMenu1Popup();
    EXPECT_EQ(menu.N1->Enabled(), expected[k]);
    EXPECT_TRUE(menu.N5->Enabled());
    EXPECT_TRUE(menu.N3->Enabled());
    EXPECT_TRUE(menu.N4->Enabled());
  }
}

// A right mouse-down on button 4 leaves the stored text alone and only the mouse-up takes the
// target, while button 1 takes its target already on mouse-down.
TEST_F(PopupTest, OnlyButtonOneTakesItsTargetOnMouseDown) {
  TForm2& menu = ShowTargets();
  menu.PressedButtonText = "x";
  const int x4 = menu.BitBtn4->Left() + 2, y4 = menu.BitBtn4->Top() + 2;
  ui::testing::MouseDown(menu, ui::mbRight, x4, y4);
  EXPECT_EQ(menu.PressedButtonText, "x");
  ui::testing::MouseUp(menu, ui::mbRight, x4, y4);
  EXPECT_EQ(menu.PressedButtonText, "tools\\a.exe");
  menu.MenuTargets1[1] = "first";
  const int x1 = menu.BitBtn1->Left() + 2, y1 = menu.BitBtn1->Top() + 2;
  ui::testing::MouseDown(menu, ui::mbRight, x1, y1);
  EXPECT_EQ(menu.PressedButtonText, "first");
  ui::testing::MouseUp(menu, ui::mbRight, x1, y1);
}

// Button 3's target is resolved through its autorun.inf to game/start.exe, even though that file
// does not exist.
TEST_F(PopupTest, ClipboardGetsTheNativePathUnderTheDriveRoot) {
  TForm2& menu = ShowTargets();
  ReleaseOn(menu, 4);
  menu.N3->Click();
  EXPECT_EQ(ui::ClipboardText(), Posix("tools/a.exe"));
  ReleaseOn(menu, 3);
  menu.N3->Click();
  EXPECT_EQ(ui::ClipboardText(), Posix("game/start.exe"));
  menu.PressedButtonText = "nowhere\\b.exe";  // no such file: converted all the same
  menu.N3->Click();
  EXPECT_EQ(ui::ClipboardText(), Posix("nowhere/b.exe"));
}

TEST_F(PopupTest, ShowLocationOpensTheFolderOfTheTarget) {
  TForm2& menu = ShowTargets();
  ReleaseOn(menu, 4);
  menu.N4->Click();
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(WithoutSlash(OpenedPaths()[0]), Posix("tools"));
  // The "end" and "#auto game" targets give no folder to show, so nothing more is launched.
  for (int k : {2, 3}) {
    ReleaseOn(menu, k);
    menu.N4->Click();
  }
  EXPECT_EQ(launched_.size(), 1u);
}

// "D:\\dest" is the disc's dest folder. The box names the target as written, and the stored target
// is cleared afterwards.
TEST_F(PopupTest, CopyOfTheTargetIntoAChosenFolder) {
  std::filesystem::create_directories(DiscPath("dest"));
  TForm2& menu = ShowTargets();
  ReleaseOn(menu, 4);
  ui::testing::PushFolderAnswer("D:\\dest");
  ui::testing::PushMessageAnswer(ui::mrOk);
  menu.N1->Click();
  EXPECT_TRUE(std::filesystem::exists(DiscPath("dest/a.exe")));
  ASSERT_EQ(ui::testing::ShownBoxes().size(), 1u);
  EXPECT_EQ(ui::testing::ShownBoxes()[0].text, "tools\\a.exeをコピーしました。");
  EXPECT_EQ(ui::testing::ShownBoxes()[0].caption, "セットアップ");
  EXPECT_EQ(ui::testing::ShownFolderPrompts().at(0), "フォルダを選択してください");
  EXPECT_TRUE(menu.PressedButtonText.empty());
}

// Copying the folder brings along the file inside it; the box names the folder with its backslash,
// and the stored target is kept.
TEST_F(PopupTest, CopyOfTheTargetFolder) {
  std::filesystem::create_directories(DiscPath("dest"));
  TForm2& menu = ShowTargets();
  ReleaseOn(menu, 4);
  ui::testing::PushFolderAnswer("D:\\dest");
  ui::testing::PushMessageAnswer(ui::mrOk);
  menu.N5->Click();
  EXPECT_TRUE(std::filesystem::exists(DiscPath("dest/tools/a.exe")));
  ASSERT_EQ(ui::testing::ShownBoxes().size(), 1u);
  EXPECT_EQ(ui::testing::ShownBoxes()[0].text, "tools\\をコピーしました。");
  EXPECT_EQ(menu.PressedButtonText, "tools\\a.exe");
}

// A cancelled folder choice shows no box. A copy of a missing file may show the shell's own error
// box, which gets the queued OK, but never the success text.
TEST_F(PopupTest, CancelledOrFailedCopyShowsNothingOfItsOwn) {
  TForm2& menu = ShowTargets();
  ReleaseOn(menu, 4);
  ui::testing::PushFolderAnswer(std::nullopt);
  menu.N1->Click();
  EXPECT_TRUE(ui::testing::ShownBoxes().empty());
  menu.PressedButtonText = "missing.exe";
  ui::testing::PushFolderAnswer("D:\\dest");
  ui::testing::PushMessageAnswer(ui::mrOk);  // the shell's own error box
  menu.N1->Click();
  for (const auto& box : ui::testing::ShownBoxes()) {
    EXPECT_EQ(box.text.find("をコピーしました。"), std::string::npos) << box.text;
  }
}

}  // namespace
}  // namespace tobrinplay
