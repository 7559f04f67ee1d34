// The menu window built from the settings file: defaults, fonts, layout,
// background fits, pages, fixed buttons and closing.
#include <gtest/gtest.h>

#include "RunnerForms.h"

namespace tobrinplay {
namespace {

using MenuWindowTest = testing::RunnerForms;

// With no settings file, ShowMenu keeps the designed 532x441 size and plain face colour, hides
// every menu and fixed button, and leaves the message label as just the two line breaks that join
// its three message lines.
TEST_F(MenuWindowTest, WithoutSettingsFileEverythingTakesItsDefault) {
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.Width(), 532);
  EXPECT_EQ(menu.Height(), 441);
  EXPECT_EQ(menu.Caption(), "セットアップ");
  EXPECT_EQ(ui::App().Title(), "セットアップ");
  // MenuButtons is indexed from 1 through TForm2::kButtons; the streamed k names the failing
  // index.
  for (int k = 1; k <= TForm2::kButtons; ++k) EXPECT_FALSE(menu.MenuButtons[k]->Visible()) << k;
  EXPECT_FALSE(menu.BitBtn18->Visible());
  EXPECT_FALSE(menu.BitBtn19->Visible());
  EXPECT_FALSE(menu.BitBtn20->Visible());
  EXPECT_FALSE(menu.Timer1->Enabled());
  EXPECT_FALSE(menu.Image1->HasPicture());
  EXPECT_EQ(menu.Color(), ui::clBtnFace);
  EXPECT_EQ(menu.BitBtn17->Top(), 320);
  EXPECT_EQ(menu.BitBtn17->Left(), 8);
  EXPECT_EQ(menu.Label1->Caption(), "\r\n\r\n");
}

TEST_F(MenuWindowTest, FontEntriesFollowThePageAndSizeZeroMeansFourteen) {
  // The font keys are numbered across both pages: key 2 styles BitBtn2 on page 1, and key 18
  // reaches BitBtn1 once page 2 shows. Style 261 is 0x105, whose low byte 5 gives bold and
  // underline. The test expects 255 to read as clRed and 16711680 as clBlue. Both size 0 and a
  // missing size end as 14.
  WriteSettings(
      "[name1]\n1=a\n2=b\n[name2]\n1=c\n[size]\n1=0\n2=11\n18=20\n[style]\n2=261\n"
      "[color]\n2=255\n18=16711680\n[fontname]\n2=ＭＳ 明朝\n[button]\n2page=1\n");
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.BitBtn1->Font().Size(), 14);
  EXPECT_EQ(menu.BitBtn2->Font().Size(), 11);
  EXPECT_EQ(menu.BitBtn2->Font().Style(), ui::fsBold | ui::fsUnderline);  // low 8 bits of 261
  EXPECT_EQ(menu.BitBtn2->Font().Color(), ui::clRed);
  EXPECT_EQ(menu.BitBtn2->Font().Name(), "ＭＳ 明朝");
  // Switching to page 2 applies that page's font keys again, so BitBtn2 falls back to size 14
  // there.
  menu.BitBtn20->Click();
  EXPECT_EQ(menu.BitBtn1->Font().Size(), 20);
  EXPECT_EQ(menu.BitBtn1->Font().Color(), ui::clBlue);
  EXPECT_EQ(menu.BitBtn2->Font().Size(), 14);
}

TEST_F(MenuWindowTest, TitleColoursMessageAndLayoutComeFromTheFile) {
  // Colour indexes pick from a table: iro 1 colours the message red, bg 2 colours the window blue,
  // and back 4 colours the fixed buttons lime. The numeric keys take both 0x20 and $20 as 32. With
  // kani=1, BitBtn18 shows at bsl/bst/bsw/bsh, and with nakami=0, BitBtn19 stays hidden.
  WriteSettings(
      "[hitokoto]\nhit1=ようこそ\nhit3=三行目\niro=1\nwindowtitle=体験版\n[bg]\ncolor=2\n"
      "[back]\ncolor=4\n[name1]\n3=three\n[set]\nbl3=100\nbt3=200\nbw3=0x20\nbh3=$20\n"
      "bsl=1\nbst=2\nbsw=3\nbsh=4\nww=600\nwh=500\n[button]\nkani=1\nnakami=0\n");
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.Caption(), "体験版");
  EXPECT_EQ(ui::App().Title(), "体験版");
  // The missing hit2 leaves an empty middle line between hit1 and hit3.
  EXPECT_EQ(menu.Label1->Caption(), "ようこそ\r\n\r\n三行目");
  EXPECT_EQ(menu.Label1->Font().Color(), ui::clRed);
  EXPECT_EQ(menu.Color(), ui::clBlue);
  EXPECT_EQ(menu.BitBtn18->Font().Color(), ui::clLime);
  EXPECT_EQ(menu.BitBtn3->Left(), 100);
  EXPECT_EQ(menu.BitBtn3->Top(), 200);
  EXPECT_EQ(menu.BitBtn3->Width(), 32);
  EXPECT_EQ(menu.BitBtn3->Height(), 32);
  EXPECT_EQ(menu.BitBtn18->Left(), 1);
  EXPECT_EQ(menu.BitBtn18->Top(), 2);
  EXPECT_EQ(menu.BitBtn18->Width(), 3);
  EXPECT_EQ(menu.BitBtn18->Height(), 4);
  EXPECT_TRUE(menu.BitBtn18->Visible());
  EXPECT_FALSE(menu.BitBtn19->Visible());
  EXPECT_FALSE(menu.BitBtn20->Visible());  // "2page" missing
  EXPECT_EQ(menu.Width(), 600);
  EXPECT_EQ(menu.Height(), 500);
}

// Saved by Notepad as "Unicode": UTF-16 LE with its byte order mark.
TEST_F(MenuWindowTest, AUtf16SettingsFilePlaysItsMenu) {
  WriteDiscText("readme.txt", "x");
  // The file begins with the UTF-16 LE mark FF FE, yet its title, message and button names still
  // apply. Clicking BitBtn1 opens path1 key 1, resolved against the disc folder.
  WriteDiscBytes("tobrinedit.dat",
                 "\xFF\xFE" + platform::text::Utf8ToUtf16Le(
                                  "[hitokoto]\r\nwindowtitle=ユニコード版\r\nhit1=ようこそ\r\n"
                                  "[name1]\r\n1=はじめる\r\n[path1]\r\n1=readme.txt\r\n"));
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.Caption(), "ユニコード版");
  EXPECT_EQ(menu.Label1->Caption(), "ようこそ\r\n\r\n");
  EXPECT_EQ(menu.BitBtn1->Caption(), "はじめる");
  menu.BitBtn1->Click();
  EXPECT_EQ(OpenedPaths(), std::vector<std::string>{Posix("readme.txt")});
}

TEST_F(MenuWindowTest, ColourIndexesOutsideTheTableLeaveColoursAlone) {
  // Out-of-range indexes differ by key: iro 9 and bg 7 leave the colours as they were, while back
  // 8 still sets the fixed buttons to black.
  WriteSettings("[hitokoto]\niro=9\n[bg]\ncolor=7\n[back]\ncolor=8\n");
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.Color(), ui::clBtnFace);
  EXPECT_EQ(menu.BitBtn18->Font().Color(), ui::clBlack);  // ColorFromIndex gives black
}

TEST_F(MenuWindowTest, FitOneGivesTheClientAreaThePictureSize) {
  CopyFixture("pic200x150.jpg", "back.jpg");
  // With strech=1 and a readable picture, the client area takes the picture's 200x150 and
  // overrides ww/wh of 700x600.
  WriteSettings("[bg]\nfile=back.jpg\n[haikei]\nstrech=1\n[set]\nww=700\nwh=600\n");
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.ClientWidth(), 200);
  EXPECT_EQ(menu.ClientHeight(), 150);
  EXPECT_EQ(menu.Image1->Width(), 200);
  EXPECT_EQ(menu.Image1->Height(), 150);
}

TEST_F(MenuWindowTest, FitZeroStretchesThePictureAndMaximises) {
  CopyFixture("pic200x150.jpg", "back.jpg");
  // With strech=0, max=1 maximises the window and stretches the picture.
  WriteSettings("[bg]\nfile=back.jpg\n[haikei]\nstrech=0\n[window]\nmax=1\n");
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.WindowState(), ui::wsMaximized);
  EXPECT_TRUE(menu.Image1->Stretch());
}

TEST_F(MenuWindowTest, MaximiseNeedsAPictureInTheRunnerFolder) {
  // With no back.jpg beside the runner, max=1 neither maximises nor stretches.
  WriteSettings("[bg]\nfile=back.jpg\n[haikei]\nstrech=0\n[window]\nmax=1\n");
  TForm2& menu = ShowMenu();
  EXPECT_NE(menu.WindowState(), ui::wsMaximized);
  EXPECT_FALSE(menu.Image1->Stretch());
}

TEST_F(MenuWindowTest, FitThreeMaximisesWithoutStretching) {
  CopyFixture("pic200x150.jpg", "back.jpg");
  // With strech=3, max=1 maximises but leaves the picture unstretched.
  WriteSettings("[bg]\nfile=back.jpg\n[haikei]\nstrech=3\n[window]\nmax=1\n");
  TForm2& menu = ShowMenu();
  EXPECT_EQ(menu.WindowState(), ui::wsMaximized);
  EXPECT_FALSE(menu.Image1->Stretch());
}

TEST_F(MenuWindowTest, ADamagedBackgroundCountsAsMissing) {
  // A damaged picture loads nothing and leaves the designed width. Since file2 is damaged too,
  // page 2 hides Image1 rather than showing a blank image.
  CopyFixture("damaged.jpg", "back.jpg");
  WriteSettings("[bg]\nfile=back.jpg\nfile2=back.jpg\n[name1]\n1=a\n[button]\n2page=1\n");
  TForm2& menu = ShowMenu();
  EXPECT_FALSE(menu.Image1->HasPicture());
  EXPECT_TRUE(menu.BitBtn1->Visible());
  EXPECT_EQ(menu.Width(), 532);
  menu.BitBtn20->Click();
  EXPECT_FALSE(menu.Image1->Visible());
  EXPECT_TRUE(menu.ShowingPage2);
}

TEST_F(MenuWindowTest, PageSwitchShowsEachPageOwnCaptionsAndPicture) {
  CopyFixture("pic200x150.jpg", "back.jpg");
  // Only none.jpg is missing, so page 2 falls back to the window colour, and switching back
  // restores the page-1 picture.
  WriteSettings(
      "[name1]\n1=one\n[name2]\n2=two\n[bg]\nfile=back.jpg\nfile2=none.jpg\n"
      "[button]\n2page=1\n");
  TForm2& menu = ShowMenu();
  EXPECT_TRUE(menu.BitBtn1->Visible());
  EXPECT_FALSE(menu.BitBtn2->Visible());
  EXPECT_EQ(menu.BitBtn20->Caption(), "２ページ目へ");

  menu.BitBtn20->Click();
  EXPECT_TRUE(menu.ShowingPage2);
  EXPECT_FALSE(menu.BitBtn1->Visible());
  EXPECT_TRUE(menu.BitBtn2->Visible());
  EXPECT_EQ(menu.BitBtn2->Caption(), "two");
  EXPECT_FALSE(menu.Image1->Visible());  // no page-2 picture: the window colour shows
  EXPECT_EQ(menu.BitBtn20->Caption(), "１ページ目へ");

  menu.BitBtn20->Click();
  EXPECT_FALSE(menu.ShowingPage2);
  EXPECT_TRUE(menu.BitBtn1->Visible());
  EXPECT_FALSE(menu.BitBtn2->Visible());
  EXPECT_TRUE(menu.Image1->Visible());
  EXPECT_TRUE(menu.Image1->HasPicture());
}

TEST_F(MenuWindowTest, APictureFoundOnlyUnderTheDriveRootIsNotFitted) {
  // Runner in D:\menu\, picture at the drive root D:\back.jpg.
  SetRunnerExecutablePathForTesting("D:\\menu\\tobrinplay");
  std::filesystem::create_directories(DiscPath("menu"));
  CopyFixture("pic200x150.jpg", "back.jpg");
  WriteDiscText("menu/tobrinedit.dat", "[bg]\nfile=back.jpg\n[haikei]\nstrech=1\n");
  TForm2& menu = ShowMenu();
  EXPECT_TRUE(menu.Image1->HasPicture());
  EXPECT_EQ(menu.Width(), 532);  // no fit
  EXPECT_FALSE(menu.Image1->AutoSize());
}

TEST_F(MenuWindowTest, ClosingTheMenuEndsTheProgram) {
  // With the opening window already hidden, closing the menu by its close box ends the
  // application.
  TForm2& menu = ShowMenu();
  Form1->Hide();
  ui::testing::ClickCloseBox(menu);
  EXPECT_FALSE(menu.Visible());
  EXPECT_TRUE(ui::App().Terminated());
}

}  // namespace
}  // namespace tobrinplay
