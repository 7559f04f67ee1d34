/*
 * Checks the settings table, its write order and how the editor and the runner save and load the
 * settings file through IniFile. Tests write through the Windows path D:\tobrinedit.dat and read
 * the raw bytes back at Path() under a TempDrives disc folder. Row groups for the runner are
 * matched against the table's runnerReads flags. The autorun file written by one program is read
 * back by the other.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <span>
#include <sstream>

#include "settings/AutorunFile.h"
#include "settings/SettingsFile.h"
#include "tests/platform/temp_drives.h"

using namespace settings;
using platform::IniFile;
using tobrin_test::TempDrives;

namespace {

// A model in which every one of the 800 settings holds its own value.
SettingsModel DistinctModel() {
  // Walks all 800 slots in write order, setting each one through its FieldRef according to which
  // pointer type the variant holds. Strings combine section and key with kanji and half-width
  // katakana, so every text value differs and is multibyte. Integers are n*7-1000, giving distinct
  // values from -993 (n = 1) to 4600 (n = 800). Booleans are true only on every third slot, so
  // they are mixed but not distinct.
  SettingsModel model;
  int n = 0;
  for (const KeySlot& slot : WriteOrder()) {
    ++n;
    FieldRef field = slot.row->field(model, slot.element);
    if (auto* s = std::get_if<std::string*>(&field)) {
      **s = "値" + std::string(slot.row->section) + "/" + slot.key + " ｱ表ソ";
    } else if (auto* i = std::get_if<std::int32_t*>(&field)) {
      **i = n * 7 - 1000;
    } else {
      *std::get<bool*>(field) = n % 3 == 0;
    }
  }
  return model;
}

// Each section's keys are stored once, so a section header that appears twice would add its keys
// to the same list. keyLines counts every line that is not a header.
struct ParsedFile {
  std::vector<std::string> sections;                     // in file order
  std::map<std::string, std::vector<std::string>> keys;  // per section, in order
  int keyLines = 0;
};

// Every line must end in CR before the LF that getline removes. After that CR is dropped, a
// leading '[' marks a header, whose brackets are stripped. Any other line yields the text before
// '=', or the whole line when it has no '='.
ParsedFile ParseLines(const std::string& bytes) {
  ParsedFile parsed;
  std::istringstream in(bytes);
  std::string line, section;
  while (std::getline(in, line)) {
    EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF: " << line;
    line.pop_back();
    if (line.front() == '[') {
      section = line.substr(1, line.size() - 2);
      parsed.sections.push_back(section);
    } else {
      parsed.keys[section].push_back(line.substr(0, line.find('=')));
      ++parsed.keyLines;
    }
  }
  return parsed;
}

// The range is inclusive. For example, Numbered("ch", 1, 3) gives ch1, ch2, ch3, and an empty
// prefix gives bare numbers such as the yomi keys 0 to 29.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> keys;
  for (int i = first; i <= last; ++i) keys.push_back(prefix + std::to_string(i));
  return keys;
}

// Three line keys per item in "item-line" form, item by item. Two items give 1-1, 1-2, 1-3, 2-1,
// 2-2, 2-3, and 17 items give 51 keys.
std::vector<std::string> MessageKeys(int items) {
  std::vector<std::string> keys;
  for (int b = 1; b <= items; ++b) {
    for (int l = 1; l <= 3; ++l) keys.push_back(std::to_string(b) + "-" + std::to_string(l));
  }
  return keys;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each test gets its own TempDrives, so files from one test never reach the next. Writing through
// kWindowsPath and then reading Path() shows that D: maps to drives.Disc().
class SettingsFile : public ::testing::Test {
 protected:
  TempDrives drives;
  std::string Path() const { return drives.Disc() + "/tobrinedit.dat"; }
  static constexpr const char* kWindowsPath = "D:\\tobrinedit.dat";
};

}  // namespace

// Row numbers must run 1..64 with no gaps. Each field's variant index must equal the row's
// declared type. Collecting the field addresses proves that the 800 keys reach 800 separate
// fields, and the name set rejects any section/key pair that occurs twice.
TEST(SettingsTable, EightHundredKeysEachBoundToItsOwnField) {
  ASSERT_EQ(Rows().size(), 64u);
  SettingsModel model;
  std::set<const void*> fields;
  std::set<std::string> names;
  int number = 0;
  for (const Row& row : Rows()) {
    EXPECT_EQ(row.number, ++number);
    for (int e = 0; e < row.count; ++e) {
      FieldRef field = row.field(model, e);
      EXPECT_EQ(field.index(), static_cast<std::size_t>(row.type)) << row.setting;
      // The pointer is turned into const void* whatever its type, so string, int and bool fields
      // can be compared in one set.
      fields.insert(std::visit([](auto* p) { return static_cast<const void*>(p); }, field));
      EXPECT_TRUE(names.insert(std::string(row.section) + "/" + KeyOf(row, e)).second)
          << "key twice: " << row.section << "/" << KeyOf(row, e);
    }
  }
  EXPECT_EQ(fields.size(), 800u);
  EXPECT_EQ(WriteOrder().size(), 800u);
}

// Slots 68 to 70 show that the bg keys are in file order. WriteOrder(first, last) takes inclusive
// row numbers. For the font rows 61..64, keys go element by element across the rows (size/1,
// fontname/1, color/1, style/1, then element 2), giving 4 × 34 = 136 slots. Rows 62..63 give 2 ×
// 34 = 68 slots, with color/1 second. Row 40's keys start at 0, and row 0 throws.
TEST(SettingsTable, WriteOrderWithinRows) {
  std::vector<KeySlot> order = WriteOrder();
  auto at = [&](std::size_t i) { return std::string(order[i].row->section) + "/" + order[i].key; };
  EXPECT_EQ(at(0), "name1/1");
  EXPECT_EQ(at(68), "bg/file");
  EXPECT_EQ(at(69), "bg/file2");
  EXPECT_EQ(at(70), "bg/temp");
  std::vector<KeySlot> fonts = WriteOrder(61, 64);
  ASSERT_EQ(fonts.size(), 136u);
  std::vector<std::string> firstEight;
  for (int i = 0; i < 8; ++i) {
    firstEight.push_back(std::string(fonts[i].row->section) + "/" + fonts[i].key);
  }
  EXPECT_EQ(firstEight, (std::vector<std::string>{"size/1", "fontname/1", "color/1", "style/1",
                                                  "size/2", "fontname/2", "color/2", "style/2"}));
  EXPECT_EQ(WriteOrder(62, 63).size(), 68u);
  EXPECT_EQ(WriteOrder(62, 63)[1].row->section, "color");
  std::vector<KeySlot> yomi = WriteOrder(40, 40);
  EXPECT_EQ(yomi.front().key, "0");
  EXPECT_EQ(yomi.back().key, "29");
  EXPECT_THROW(WriteOrder(0, 64), std::out_of_range);
}

// Saving a default-constructed model still writes all 800 keys in 27 sections in this order. mes1
// puts the 51 message keys before ch and cm, while mes2 puts sh and sc first.
TEST_F(SettingsFile, FirstSaveWritesEverySectionAndKeyInOrder) {
  IniFile ini(kWindowsPath);
  WriteRows(ini, SettingsModel{});
  ParsedFile file = ParseLines(TempDrives::ReadFile(Path()));
  EXPECT_EQ(file.keyLines, 800);
  EXPECT_EQ(file.sections,
            (std::vector<std::string>{"name1",    "path1",   "name2",  "path2",  "bg",    "back",
                                      "tip",      "button",  "haikei", "window", "mes1",  "mes2",
                                      "hitokoto", "opening", "set",    "set1",   "set2",  "desk",
                                      "start",    "yomi",    "kmes1",  "kmes2",  "timer", "size",
                                      "fontname", "color",   "style"}));
  EXPECT_EQ(file.keys["mes1"],
            Concat({MessageKeys(17), Numbered("ch", 1, 17), Numbered("cm", 1, 17)}));
  EXPECT_EQ(file.keys["mes2"],
            Concat({Numbered("sh", 1, 17), Numbered("sc", 1, 17), MessageKeys(17)}));
  EXPECT_EQ(file.keys["button"], (std::vector<std::string>{"color", "kani", "nakami", "2page"}));
  EXPECT_EQ(file.keys["bg"], (std::vector<std::string>{"file", "file2", "temp", "temp2", "color"}));
  EXPECT_EQ(file.keys["set"], Concat({{"syoki"},
                                      Numbered("bl", 1, 17),
                                      Numbered("bt", 1, 17),
                                      Numbered("bh", 1, 17),
                                      Numbered("bw", 1, 17),
                                      {"wh", "ww"},
                                      {"bsl", "bst", "bsw", "bsh", "bcl", "bct", "bcw", "bch"},
                                      {"b2l", "b2t", "b2w", "b2h", "bel", "bet", "bew", "beh"}}));
  EXPECT_EQ(file.keys["yomi"], Numbered("", 0, 29));
  EXPECT_EQ(file.keys["kmes1"],
            Concat({MessageKeys(14), Numbered("kc", 1, 14), Numbered("ki", 1, 14)}));
  EXPECT_EQ(file.keys["style"], Numbered("", 1, 34));
  // An untouched page 2 is written all the same, empty and zero.
  IniFile back(kWindowsPath);
  // The "missing" fallback shows that the key exists with an empty value. Integers are written as
  // the model holds them, such as bt9 = 64 and size/34 = 0.
  EXPECT_EQ(back.ReadString("name2", "17", "missing"), "");
  EXPECT_EQ(back.ReadString("set", "bt9", ""), "64");
  EXPECT_EQ(back.ReadString("size", "34", "missing"), "0");
}

// A file that starts with a foreign section (a comment, spaces around '=' and raw non-ASCII bytes)
// must keep it byte for byte ahead of the written rows. Writing rows 1..29 and then 30..64 must
// give the same bytes as one full write, and a repeated full save must change nothing.
TEST_F(SettingsFile, SaveInTwoStepsMatchesOneStepAndKeepsForeignSections) {
  SettingsModel model = DistinctModel();
  {
    IniFile ini(kWindowsPath);
    WriteRows(ini, model);
  }
  std::string oneStep = TempDrives::ReadFile(Path());

  const std::string foreign = "[other]\r\n; note\r\nx = \x95\x5C\r\n\r\n";
  TempDrives::WriteFile(Path(), foreign);
  IniFile ini(kWindowsPath);
  WriteRows(ini, model, 1, 29);
  WriteRows(ini, model, 30, 64);
  EXPECT_EQ(TempDrives::ReadFile(Path()), foreign + oneStep);
  // A second save over the first changes nothing.
  WriteRows(ini, model);
  EXPECT_EQ(TempDrives::ReadFile(Path()), foreign + oneStep);
}

// Rows written from a model with zero and negative font sizes are read back by the editor. The
// whole model must compare equal to what was saved.
TEST_F(SettingsFile, EditorReadsBackWhatItWrote) {
  SettingsModel saved = DistinctModel();
  saved.ButtonFontSize[5] = 0;
  saved.ButtonFontSize[6] = -3;
  {
    IniFile ini(kWindowsPath);
    WriteRows(ini, saved);
  }
  SettingsModel loaded;
  ReadRows(IniFile(kWindowsPath), loaded, Reader::Editor);
  // A stored 0 stays 0 for the editor, so that saving again keeps it.
  const SettingsModel& expected = saved;
  EXPECT_EQ(loaded.ButtonFontSize[5], 0);
  EXPECT_EQ(loaded.ButtonFontSize[6], -3);
  EXPECT_EQ(loaded.MessageLines2[17][3], saved.MessageLines2[17][3]);
  EXPECT_EQ(loaded.ClearReadOnlyAll[2], saved.ClearReadOnlyAll[2]);
  EXPECT_TRUE(loaded == expected);

  // The runner leaves the editor-only picture paths alone.
  SettingsModel runner;
  // The runner reader leaves BackgroundPath1 empty but reads BackgroundName2. It turns the stored
  // font size 0 into 14.
  ReadRows(IniFile(kWindowsPath), runner, Reader::Runner);
  EXPECT_EQ(runner.BackgroundPath1, "");
  EXPECT_EQ(runner.BackgroundName2, saved.BackgroundName2);
  EXPECT_EQ(runner.ButtonFontSize[5], 14);
}

// Both models start with BackgroundFit 2 and a caption, to show which fields each reader
// overwrites when no file exists. The editor keeps BackgroundFit, resets the caption and gets the
// layout defaults, such as width 233 and ExtraButtonRect {160, 368, 75, 25]. Font sizes stay 0 for
// the editor.
TEST_F(SettingsFile, MissingFileGivesDefaultsAndFontSizeFixUps) {
  SettingsModel editor;
  editor.BackgroundFit = 2;
  editor.MenuCaptions1[1] = "old";
  ReadRows(IniFile(kWindowsPath), editor, Reader::Editor);
  EXPECT_EQ(editor.BackgroundFit, 2);
  EXPECT_EQ(editor.MenuCaptions1[1], "");
  EXPECT_EQ(editor.ButtonWidth[3], 233);
  EXPECT_EQ(editor.ButtonTop[8], 288);
  EXPECT_EQ(editor.ButtonTop[17], 320);
  EXPECT_EQ(editor.ExtraButtonRect, (ButtonRect{160, 368, 75, 25}));
  EXPECT_EQ(editor.ButtonFontSize[1], 0);
  EXPECT_EQ(editor.ButtonFontSize[34], 0);

  // For the runner, BackgroundFit becomes 0 and font sizes become 14. Apart from the font sizes,
  // the runner's model equals a default model, and reading creates no file.
  SettingsModel runner;
  runner.BackgroundFit = 2;
  ReadRows(IniFile(kWindowsPath), runner, Reader::Runner);
  EXPECT_EQ(runner.BackgroundFit, 0);
  EXPECT_EQ(runner.ButtonFontSize[34], 14);
  SettingsModel rest = runner;
  rest.ButtonFontSize = SettingsModel{}.ButtonFontSize;
  EXPECT_TRUE(rest == SettingsModel{});
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

// Integers accept hex in both 0x20 and $20 form (both give 32). A non-number, an empty value or a
// missing key leaves the default 233. enable=2 counts as true, but max=yes counts as false.
// Section and key names match case-insensitively (NAME1, FILE). An empty font size reads as 0 for
// the editor.
TEST_F(SettingsFile, ValueFormsOfTheStoredFile) {
  TempDrives::WriteFile(Path(),
                        "[set]\r\nbw1=0x20\r\nbw2=$20\r\nbw3=abc\r\nbw4=\r\n"
                        "[tip]\r\nenable=2\r\n[window]\r\nmax=yes\r\n"
                        "[NAME1]\r\n1=Caption\r\n[bg]\r\nFILE=pic.bmp\r\n"
                        "[size]\r\n1=0\r\n2=-3\r\n3=\r\n");
  SettingsModel editor;
  ReadRows(IniFile(kWindowsPath), editor, Reader::Editor);
  EXPECT_EQ(editor.ButtonWidth[1], 32);
  EXPECT_EQ(editor.ButtonWidth[2], 32);
  EXPECT_EQ(editor.ButtonWidth[3], 233);
  EXPECT_EQ(editor.ButtonWidth[4], 233);
  EXPECT_EQ(editor.ButtonWidth[5], 233);
  EXPECT_TRUE(editor.AllMessagesAsTips);
  EXPECT_FALSE(editor.MaximizeWindow);
  EXPECT_EQ(editor.MenuCaptions1[1], "Caption");
  EXPECT_EQ(editor.BackgroundName1, "pic.bmp");
  EXPECT_EQ(editor.ButtonFontSize[1], 0);
  EXPECT_EQ(editor.ButtonFontSize[2], -3);
  EXPECT_EQ(editor.ButtonFontSize[3], 0);

  SettingsModel runner;
  // ReadSection reads only the named section, changing the stored 0 to 14 and keeping -3.
  ReadSection(IniFile(kWindowsPath), runner, Reader::Runner, "size");
  EXPECT_EQ(runner.ButtonFontSize[1], 14);
  EXPECT_EQ(runner.ButtonFontSize[2], -3);
  EXPECT_EQ(runner.ButtonWidth[1], 233);  // another section: not read
}

// Values read back are cut to 2047 stored bytes without splitting a double-byte character. The
// 3000 'c' become 2047. The 1500 kanji take 2 bytes each when stored, so 1023 of them use 2046
// bytes, and a 1024th would need 2048. Each kanji is 3 bytes in memory.
TEST_F(SettingsFile, LongCaptionReadsBackCut) {
  SettingsModel model;
  model.MenuCaptions1[1] = std::string(3000, 'c');
  for (int i = 0; i < 1500; ++i) model.MenuCaptions2[1] += "漢";
  IniFile ini(kWindowsPath);
  WriteRows(ini, model, 1, 4);
  SettingsModel loaded;
  ReadRows(ini, loaded, Reader::Runner, 1, 4);
  EXPECT_EQ(loaded.MenuCaptions1[1], std::string(2047, 'c'));
  EXPECT_EQ(loaded.MenuCaptions2[1].size(), 1023u * 3);  // 1023 characters of 2 bytes each
}

// With the file made read-only, WriteRows throws IniWriteError. Its message is the Linux path plus
// a fixed Japanese text. The file is left exactly as it was, so nothing is written before the
// failure.
TEST_F(SettingsFile, RefusedSaveStopsAtTheFirstKey) {
  TempDrives::WriteFile(Path(), "[keep]\r\na=1\r\n");
  chmod(Path().c_str(), 0444);
  IniFile ini(kWindowsPath);
  try {
    WriteRows(ini, DistinctModel());
    FAIL() << "save into a read-only file succeeded";
  } catch (const platform::IniWriteError& e) {
    EXPECT_EQ(std::string(e.what()), Path() + " に書き込めません");
  }
  EXPECT_EQ(TempDrives::ReadFile(Path()), "[keep]\r\na=1\r\n");
}

// Each named group of rows holds exactly the settings its name says, and
// the runner's groups with its opening section take every row it reads once.
TEST(SettingsTable, NamedRowGroupsHoldTheSettingsTheirNamesSay) {
  using Names = std::vector<std::string>;
  // Maps row numbers to their setting names. A row covering several settings lists them in one
  // comma-separated string.
  auto settingsOf = [](std::span<const int> rows) {
    Names names;
    for (int number : rows) names.emplace_back(RowNumber(number).setting);
    return names;
  };
  EXPECT_EQ(settingsOf(kMenuFontRows),
            (Names{"ButtonFontSize", "ButtonFontName", "ButtonFontColor", "ButtonFontStyle"}));
  EXPECT_EQ(settingsOf(kMenuWindowAndTimerRows),
            (Names{"BackgroundFit", "MaximizeWindow", "TimerEnabled", "TimerSeconds", "TimerAction",
                   "TimerFile"}));
  EXPECT_EQ(settingsOf(kMenuPageRows), (Names{"MenuCaptions1",
                                              "MenuTargets1",
                                              "MenuCaptions2",
                                              "MenuTargets2",
                                              "BackgroundName1, BackgroundName2",
                                              "BackgroundColor",
                                              "ButtonTextColor",
                                              "AllMessagesAsTips",
                                              "ButtonHoverColor",
                                              "MessageLines1",
                                              "MessageTip1",
                                              "MessageTip2",
                                              "MessageColor1",
                                              "MessageColor2",
                                              "MessageLines2",
                                              "OneLineMessage",
                                              "OneLineColor",
                                              "WindowTitle",
                                              "ButtonLeft",
                                              "ButtonTop",
                                              "ButtonHeight",
                                              "ButtonWidth",
                                              "WindowHeight, WindowWidth",
                                              "SetupButtonRect",
                                              "BrowseButtonRect",
                                              "Page2ButtonRect"}));
  EXPECT_EQ(settingsOf(kFixedButtonRows),
            (Names{"ShowSetupButton, ShowContentsButton, ShowPage2Button"}));
  EXPECT_EQ(
      settingsOf(kSetupItemRows),
      (Names{"CopyDestination", "SetupNames1", "SetupSources1", "SetupNames2", "SetupSources2",
             "DesktopLinks1", "DesktopLinks2", "StartMenuLinks1", "StartMenuLinks2", "IsArchive1",
             "IsArchive2", "ClearReadOnly1, ClearReadOnly2, ClearReadOnlyAll"}));
  EXPECT_EQ(settingsOf(kSetupMessageRows),
            (Names{"SetupMessageLines1", "SetupMessageLines2", "SetupMessageTip1",
                   "SetupMessageTip2", "SetupMessageColor1", "SetupMessageColor2"}));
  EXPECT_EQ(settingsOf(kIsArchiveRows), (Names{"IsArchive1", "IsArchive2"}));
  EXPECT_EQ(RowNumber(row::BackgroundPaths).setting, "BackgroundPath1, BackgroundPath2");
  EXPECT_EQ(RowNumber(row::ExtraButtonRect).setting, "ExtraButtonRect");

  // A multiset is used so that a row named in two groups, or in a group and the opening section,
  // shows up as an extra count rather than vanishing.
  std::multiset<int> runnerReads;
  for (std::span<const int> group :
       {std::span<const int>(kMenuFontRows), std::span<const int>(kMenuWindowAndTimerRows),
        std::span<const int>(kMenuPageRows), std::span<const int>(kFixedButtonRows),
        std::span<const int>(kSetupItemRows), std::span<const int>(kSetupMessageRows)}) {
    runnerReads.insert(group.begin(), group.end());
  }
  for (const Row& row : Rows()) {
    if (row.section == "opening") runnerReads.insert(row.number);
  }
  // Every row flagged runnerReads except ExtraButtonRect, which is left out of the comparison.
  // Equality means the groups plus the opening rows cover these rows once each, with nothing
  // extra.
  std::multiset<int> runnerRows;
  for (const Row& row : Rows()) {
    if (row.runnerReads && row.number != row::ExtraButtonRect) runnerRows.insert(row.number);
  }
  EXPECT_EQ(runnerReads, runnerRows);
}

// The disc's autorun file as the editor writes it is the one the runner
// reads: it opens the runner; a cleared icon leaves no key behind.
TEST_F(SettingsFile, AutorunFileWrittenByOneProgramIsReadByTheOther) {
  // The drive root is given in Windows form, and autorun.inf lands at the disc folder's root. OPEN
  // always names the runner, and the icon line is written only when the icon is non-empty.
  WriteAutorunFile("D:\\", "disc.ico");
  EXPECT_EQ(TempDrives::ReadFile(drives.Disc() + "/autorun.inf"),
            "[autorun]\r\nOPEN=tobrinplay.exe\r\nicon=disc.ico\r\n");
  EXPECT_EQ(ReadAutorunOpen("D:\\"), kRunnerFileName);
  EXPECT_EQ(ReadAutorunIcon("D:\\"), "disc.ico");
  WriteAutorunFile("D:\\", "");
  EXPECT_EQ(TempDrives::ReadFile(drives.Disc() + "/autorun.inf"),
            "[autorun]\r\nOPEN=tobrinplay.exe\r\n");
  EXPECT_EQ(ReadAutorunIcon("D:\\"), "");
}
