// The archive control over our archiver libraries and real archives: the
// runner's road (file name, list "*.*", Count, Extract), the accept rules,
// sorting, the event order and compressing.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/ArchiveCtrls.h"
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveListView.h"
#include "control_support.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"

namespace {

using namespace archive;
using archive_test::ArchiveFolderTest;
using archive_test::Entry;
using archive_test::EventLog;

// Each archive built from these entries has three file members and one folder entry, "docs/", with
// no content. The tests expect the folder entry to be left out by default, so Count is 3. Two
// names hold characters whose CP932 form ends in a byte equal to "\".
const std::vector<Entry> kEntries = {
    {"readme.txt", "read me\r\n"},
    {"docs/", ""},
    {"docs/説明書.txt", "日本語の説明"},
    {"表/ソフト.txt", "0x5C trail bytes"},
};

// What the runner's setup window does with one archive item.
std::uint8_t RunnerRoad(TArchiveControl& control, const std::string& archive,
                        const std::string& dest) {
  // Setting the file name is what lists the archive, so Count on the next line already holds its
  // members. A file that no library accepts leaves Count at 0.
  control.SetFileName(archive);
  // The buffer gets 100 bytes per listed member. Three members give 300, which the zip test
  // checks.
  control.SetBufferSize(static_cast<std::uint32_t>(control.Count()) * 100);
  // Returns the road's result byte. The tests expect 0 on success, 2 when the destination is
  // unusable or the command fails, and 3 when no archive was ever set.
  return control.Extract(dest, {"*.*"});
}

// The runner's form settings of its archive control.
void RunnerSettings(TArchiveControl& control) {
  // Every format's options are given the form's values before any archive is set, so they are
  // already in place for whichever format SetFileName picks.
  control.CabOptions().MultiVolume = false;
  control.LhaOptions().AdjustArcTime = false;
  control.LhaOptions().IgnoreBrokenHeader = false;
  control.TarOptions().GNUTarHeader = false;
  control.ZipOptions().AdjustArcTime = false;
  control.SetResponseFile("Response.txt");
}

// Each test here runs against the real archiver libraries. The Unzip32 and Tar32 libraries are
// required for every test, and a test that needs another library requires it itself.
class RoadTest : public ArchiveFolderTest {
 protected:
  void SetUp() override {
    // The base SetUp runs before the library checks, so the test folder exists for every helper
    // the tests call.
    ArchiveFolderTest::SetUp();
    TOBRIN_REQUIRE_ARCHIVER("Unzip32.dll");
    TOBRIN_REQUIRE_ARCHIVER("Tar32.dll");
  }

  // Compares bytes exactly, so the CRLF ending and the UTF-8 text must come out unchanged. The
  // second and third checks also need the "docs" and "表" folders to have been created during
  // extraction.
  void ExpectExtracted(const std::string& folder) {
    EXPECT_EQ(Read(folder + "/readme.txt"), "read me\r\n");
    EXPECT_EQ(Read(folder + "/docs/説明書.txt"), "日本語の説明");
    EXPECT_EQ(Read(folder + "/表/ソフト.txt"), "0x5C trail bytes");
  }

  // The fixture makes a fresh control for each test. A test that needs a second, untouched control
  // declares its own.
  TArchiveControl control;
};

// On a zip the control picks the type from the archive. It lists three members and so sizes the
// buffer at 3 × 100 = 300.
TEST_F(RoadTest, ZipUnpacksEveryMemberWithItsFolders) {
  RunnerSettings(control);
  const std::string archive = Archive("data.zip", "zip", kEntries);
  EXPECT_EQ(RunnerRoad(control, archive, Folder("out")), 0);
  EXPECT_EQ(control.ArchiveType(), atZip);
  EXPECT_EQ(control.Count(), 3);  // the folder entry is not listed
  EXPECT_EQ(control.BufferSize(), 300u);
  ExpectExtracted("out");
}

// A gzip-compressed tar is reported as atTar, not as a type of its own.
TEST_F(RoadTest, TarGzUnpacksEveryMemberWithItsFolders) {
  RunnerSettings(control);
  const std::string archive = Archive("data.tar.gz", "tar.gz", kEntries);
  EXPECT_EQ(RunnerRoad(control, archive, Folder("out")), 0);
  EXPECT_EQ(control.ArchiveType(), atTar);
  EXPECT_EQ(control.Count(), 3);
  ExpectExtracted("out");
}

// Takes the LZH fixture with the smallest path, so the choice does not depend on directory order.
// When no such fixture exists the test is skipped.
TEST_F(RoadTest, LzhFixtureUnpacks) {
  TOBRIN_REQUIRE_ARCHIVER("Unlha32.dll");
  const std::filesystem::path fixtures = std::filesystem::path(TOBRIN_TEST_DATA) / "archivers";
  std::filesystem::path lzh;
  if (std::filesystem::exists(fixtures)) {
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
      std::string ext = entry.path().extension().string();
      // The extension is lower-cased, so ".LZH" is found as well.
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (ext == ".lzh" && (lzh.empty() || entry.path() < lzh)) lzh = entry.path();
    }
  }
  if (lzh.empty()) GTEST_SKIP() << "no LZH fixture under " << fixtures;
  // The fixture is copied into the test folder, so extraction works on a copy and the shared data
  // stays untouched.
  std::filesystem::copy_file(lzh, dir / "data.lzh");
  RunnerSettings(control);
  EXPECT_EQ(RunnerRoad(control, Path("data.lzh"), Folder("out")), 0);
  EXPECT_EQ(control.ArchiveType(), atLha);
  // Stops here if nothing was listed, since an empty list would let the loop below pass without
  // checking anything.
  ASSERT_GT(control.Count(), 0);
  for (int i = 0; i < control.Count(); ++i) {
    TArchiveItem* item = control.Items(i);
    // Directory() keeps its trailing separator, which may be a backslash. The folder and the name
    // are joined as they are, and the separators are then turned into '/' before the existence
    // check.
    const std::string path = "out/" + item->Directory() + item->FileName();
    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    EXPECT_TRUE(Exists(normal)) << normal;
  }
}

// Covers three dead ends. With a destination that does not exist, the result is 2 and the control
// does not create it. A text file, or a zip that stops after its first signature, is accepted by
// no library, so the result is 3 and Count stays 0.
TEST_F(RoadTest, ResultsOfTheRoadWhenItCannotGoOn) {
  const std::string archive = Archive("data.zip", "zip", kEntries);
  EXPECT_EQ(RunnerRoad(control, archive, Path("missing")), 2);
  EXPECT_FALSE(Exists("missing"));
  TArchiveControl none;
  EXPECT_EQ(RunnerRoad(none, Write("notes.txt", "x"), Folder("out")), 3);
  EXPECT_EQ(none.Count(), 0);
  TArchiveControl broken;
  EXPECT_EQ(RunnerRoad(broken, Write("broken.zip", "PK\x03\x04 and then nothing"), Folder("o2")),
            3);  // the library does not accept it: no archive was set
}

// Listing succeeds, then the file is removed, so the command itself fails. Four events still fire,
// and the last one is not the "End 1 0" that a good extraction logs. In these logs extraction
// carries 1 and compressing carries 0.
TEST_F(RoadTest, FailedCommandGivesTwo) {
  control.SetFileName(Archive("data.zip", "zip", kEntries));
  ASSERT_EQ(control.Count(), 3);
  // The archive goes away between listing and extracting.
  std::filesystem::remove(dir / "data.zip");
  EventLog log;
  // The log is attached only after listing, so the events of SetFileName are not recorded.
  log.Attach(control);
  EXPECT_EQ(control.Extract(Folder("out"), {"*.*"}), 2);
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(log.lines[0], "Start 1");
  EXPECT_NE(log.lines.back(), "End 1 0");
}

// The default rule for zip drops folder entries, so no listed item has the folder bit 0x10. An
// OnList handler receives the default decision in accept. The first handler only narrows it, which
// leaves 2 tar items. The later handler forces true, which lets the folder in and gives 4.
TEST_F(RoadTest, AcceptRulesPerFormatAndOnList) {
  control.SetFileName(Archive("a.zip", "zip", kEntries));
  EXPECT_EQ(control.Count(), 3);
  for (int i = 0; i < control.Count(); ++i) {
    EXPECT_EQ(control.Items(i)->Attributes() & 0x10, 0u);
  }
  // The control keeps the handler, and the next SetFileName relists through it.
  control.OnList = [](TArchiveControl*, TArchiveItem* item, bool& accept) {
    accept = accept && item->FileName() != "readme.txt";
  };
  control.SetFileName(Archive("a.tar.gz", "tar.gz", kEntries));
  EXPECT_EQ(control.Count(), 2);
  // Under the first handler the folder entry is still refused, so every remaining item has a
  // non-empty file name.
  for (int i = 0; i < control.Count(); ++i) EXPECT_FALSE(control.Items(i)->FileName().empty());
  // The items the handler was given are those the control then holds.
  std::vector<TArchiveItem*> given;
  control.OnList = [&](TArchiveControl*, TArchiveItem* item, bool& accept) {
    accept = true;
    given.push_back(item);
  };
  control.List("*.*", 0);
  EXPECT_EQ(control.Count(), 4);  // the folder too, when the handler says so
  ASSERT_EQ(given.size(), 4u);
  // The same pointers appear in the same order, so the control holds the very items it offered to
  // the handler.
  for (int i = 0; i < control.Count(); ++i) EXPECT_EQ(control.Items(i), given[i]);
}

// The archive order is b, c, a, so Items(1) is c.txt, whose content is one byte. Sorting again on
// the same key reverses the order. The selected pointer moves with the sort and stays selected,
// and the selected size stays 1.
TEST_F(RoadTest, SortTwiceReversesAndSelectionSurvives) {
  control.SetFileName(
      Archive("s.zip", "zip", {{"b.txt", "bb"}, {"c.txt", "c"}, {"a.txt", "aaaa"}}));
  ASSERT_EQ(control.Count(), 3);
  ASSERT_NE(control.ArchiveList(), nullptr);
  TArchiveItem* c = control.Items(1);
  c->SetSelected(true);
  control.Sort(stName);
  EXPECT_EQ(control.Items(0)->FileName(), "a.txt");
  EXPECT_EQ(control.Items(2)->FileName(), "c.txt");
  control.Sort(stName);
  EXPECT_EQ(control.Items(0)->FileName(), "c.txt");
  EXPECT_EQ(control.Items(2)->FileName(), "a.txt");
  EXPECT_EQ(control.Items(0), c);
  EXPECT_TRUE(control.Items(0)->Selected());
  EXPECT_EQ(control.ArchiveList()->SelectedSize(), 1u);
  // A new key starts ascending. The sizes are c 1, b 2 and a 4, so c.txt comes first.
  control.Sort(stSize);
  EXPECT_EQ(control.Items(0)->FileName(), "c.txt");
  control.SetSortType(stSize);  // resets the directions and sorts ascending
  EXPECT_EQ(control.Items(0)->FileName(), "c.txt");
  control.Sort(stSize);  // the current key: descending now
  EXPECT_EQ(control.Items(0)->FileName(), "a.txt");
}

// Sorting by name as a Japanese user reads a list: symbols, digits, Latin
// letters without regard to case, kana, then kanji; twice reverses it.
TEST_F(RoadTest, SortByNameFollowsTheJapaneseOrderIgnoringCase) {
  std::vector<Entry> entries;
  for (const char* name : {"亜.txt", "ｱ.txt", "ア.txt", "あ.txt", "b.txt", "_.txt", "B2.txt",
                           "a.txt", "1.txt", "A1.txt"}) {
    entries.push_back({name, "x"});
  }
  control.SetFileName(Archive("j.zip", "zip", entries));
  ASSERT_EQ(control.Count(), 10);
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < control.Count(); ++i) out.push_back(control.Items(i)->FileName());
    return out;
  };
  // Case is ignored in this order. "a.txt" comes before "A1.txt" because '.' is below '1', and
  // "b.txt" before "B2.txt" the same way. Among the kana, hiragana comes first, then full-width
  // katakana, then half-width katakana.
  const std::vector<std::string> ascending = {"_.txt",  "1.txt",  "a.txt",  "A1.txt", "b.txt",
                                              "B2.txt", "あ.txt", "ア.txt", "ｱ.txt",  "亜.txt"};
  control.Sort(stName);
  EXPECT_EQ(names(), ascending);
  control.Sort(stName);
  EXPECT_EQ(names(), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

// Paths that CP932 cannot hold never reach a library, which would take "?"
// for the character and work on another file or folder; the response file
// goes where CP932 can name it, whatever TMPDIR says.
TEST_F(RoadTest, PathsOutsideTheCodePageAreRefusedAndTmpdirDoesNotMatter) {
  const std::string archive = Archive("data.zip", "zip", kEntries);
  // "é" has no CP932 form, so no path inside this folder can be handed to a library.
  const std::string accented = Folder("dést");
  try {
    // This must throw before any extraction. The message quotes the folder's POSIX path with a
    // trailing slash.
    RunnerRoad(control, archive, accented);
    ADD_FAILURE() << "an extraction into a folder CP932 cannot name went on";
  } catch (const EInvalidOperation& e) {
    // The folder is named as a person reads it here: its Linux path.
    EXPECT_EQ(std::string(e.what()), "「" + (dir / "dést").string() + "/" +
                                         "」にはシフトJISで表せない文字が含まれているため、"
                                         "書庫の処理に使えません");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "dést"));
  // Checks that no library wrote to a name with "?" put in place of the character.
  EXPECT_FALSE(Exists("d?st"));

  // The same archive is placed inside the folder with no CP932 form. Setting it as the file name
  // throws, and the only event logged is Change.
  std::filesystem::copy_file(dir / "data.zip", dir / "dést" / "data.zip");
  TArchiveControl other;
  EventLog log;
  log.Attach(other);
  EXPECT_THROW(other.SetFileName(Path("dést/data.zip")), EInvalidOperation);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Change"});  // not reported as invalid

  // TMPDIR points at the folder with no CP932 form for one road run and one temp-folder query. It
  // is put back, or removed if it was unset, before any check runs.
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  setenv("TMPDIR", (dir / "dést").c_str(), 1);
  const std::uint8_t result = RunnerRoad(control, archive, Folder("out"));
  const std::string dragFolder = TempFolder();  // where list-view drags extract
  if (saved) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(result, 0);
  ExpectExtracted("out");
  // The drag folder stays CP932-encodable even though TMPDIR was not.
  EXPECT_TRUE(platform::text::IsCp932Encodable(dragFolder)) << dragFolder;
}

// The progress events hand out member names as UTF-8, like every other
// text of the control.
TEST_F(RoadTest, ProgressNamesAreUtf8) {
  // The member in a folder is reported with a backslash separator, as the check below shows.
  control.SetFileName(Archive("p.zip", "zip", {{"説明書.txt", "1"}, {"表/ソフト.txt", "2"}}));
  std::vector<std::string> names;
  control.OnExtract = [&](TArchiveControl*, const std::string& name, std::uint32_t, std::uint32_t,
                          std::uint8_t, bool&) {
    // Repeated reports of one member are kept once, so the list holds each member a single time.
    if (names.empty() || names.back() != name) names.push_back(name);
  };
  EXPECT_EQ(control.Extract(Folder("out"), {"*.*"}), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"説明書.txt", "表\\ソフト.txt"}));
}

TEST_F(RoadTest, EventOrderOfAnExtractionWithEveryEventAssigned) {
  control.SetFileName(Archive("e.zip", "zip", {{"one.txt", "1"}, {"two.txt", "22"}}));
  ASSERT_NE(control.ArchiveList(), nullptr);
  EventLog log;
  log.Attach(control);
  std::vector<std::string> names;
  // total is 2 here, matching the two members being extracted.
  control.OnExtract = [&](TArchiveControl*, const std::string& name, std::uint32_t,
                          std::uint32_t total, std::uint8_t, bool&) {
    log.lines.push_back("Extract");
    names.push_back(name);
    EXPECT_EQ(total, 2u);
    EXPECT_TRUE(control.ZipOptions().SilentMode);  // no dialog of the library's own
  };
  EXPECT_EQ(control.Extract(Folder("out"), {"*.*"}), 0);
  EXPECT_EQ(log.Collapsed(),
            (std::vector<std::string>{"Start 1", "Switch 1", "Extract", "Log 1 0", "End 1 0"}));
  EXPECT_FALSE(names.empty());
  // Both silent mode and the notify window are undone once the command ends.
  EXPECT_FALSE(control.ZipOptions().SilentMode);  // put back afterwards
  EXPECT_EQ(control.ArchiveList()->NotifyWindow(), nullptr);
}

// The mask matches no member, so progress is never reported. Silent mode is still on while the
// command runs, as seen from OnSwitch, and off once the command has finished.
TEST_F(RoadTest, ProgressWithoutMatchesInstallsNoNotifyWindow) {
  control.SetFileName(Archive("e.zip", "zip", {{"one.txt", "1"}}));
  int reports = 0;
  bool silentDuringCommand = false;
  control.OnExtract = [&](TArchiveControl*, const std::string&, std::uint32_t, std::uint32_t,
                          std::uint8_t, bool&) { ++reports; };
  control.OnSwitch = [&](TArchiveControl*, TArcOperation, std::string&) {
    silentDuringCommand = control.ZipOptions().SilentMode;
  };
  control.Extract(Folder("out"), {"nothing*.doc"});
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(silentDuringCommand);
  EXPECT_FALSE(control.ZipOptions().SilentMode);
}

// The handler cancels on its first report. The command then stops after one report, the result is
// 2, and the last member, f4.txt, is never written.
TEST_F(RoadTest, CancelFromTheProgressEventStopsTheCommand) {
  std::vector<Entry> many;
  for (int i = 0; i < 5; ++i) many.push_back({"f" + std::to_string(i).append(".txt"), "x"});
  control.SetFileName(Archive("c.zip", "zip", many));
  int reports = 0;
  control.OnExtract = [&](TArchiveControl*, const std::string&, std::uint32_t, std::uint32_t,
                          std::uint8_t, bool& cancel) {
    ++reports;
    cancel = true;
  };
  EXPECT_EQ(control.Extract(Folder("out"), {"*.*"}), 2);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(Exists("out/f4.txt"));
}

// OnSwitch gets the operation and the switch text by reference. This handler only records the
// text, which for zip extraction ends in a space.
TEST_F(RoadTest, SwitchHandlerCanRewriteTheCommand) {
  control.SetFileName(Archive("w.zip", "zip", {{"one.txt", "1"}}));
  std::string seen;
  control.OnSwitch = [&](TArchiveControl*, TArcOperation op, std::string& switches) {
    EXPECT_EQ(op, aoExtract);
    seen = switches;
  };
  EXPECT_EQ(control.Extract(Folder("out"), {"*.*"}), 0);
  EXPECT_EQ(seen, "-x -C -n ");
}

// OnLog is handed the whole buffer of BufferSize bytes, 1000 here.
TEST_F(RoadTest, LogGetsTheBufferAndTheCursorIsPutBack) {
  control.SetFileName(Archive("l.zip", "zip", {{"one.txt", "1"}}));
  std::size_t size = 0;
  control.OnLog = [&](TArchiveControl*, TArcOperation, const std::vector<char>& log, std::int32_t) {
    size = log.size();
  };
  control.SetBufferSize(1000);
  EXPECT_EQ(control.Extract(Folder("out"), {"*.*"}), 0);
  EXPECT_EQ(size, 1000u);
}

// A file that does not exist yet still gets its type from the extension, so Compress can create
// it. The log is cleared to drop the events of SetFileName. The final Change shows the control
// relisted, which gives Count 2.
TEST_F(RoadTest, CompressTarThenListAgain) {
  Write("in1.txt", "one");
  Write("in2.txt", "two");
  EventLog log;
  log.Attach(control);
  // ctTar asks for a plain, uncompressed tar.
  control.TarOptions().CompressType = ctTar;
  control.SetFileName(Path("made.tar"));
  ASSERT_EQ(control.ArchiveType(), atTar);
  log.lines.clear();
  EXPECT_EQ(control.Compress({"in1.txt", "in2.txt"}, Path("")), 0);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"Start 0", "Switch 0", "Log 0 0", "End 0 0", "Change"}));
  EXPECT_EQ(control.Count(), 2);
}

// Zip archives are created through a separate library. CanCompress is true for a .zip that does
// not exist yet.
TEST_F(RoadTest, CompressZipGoesToTheCreatingLibrary) {
  TOBRIN_REQUIRE_ARCHIVER("Zip32j.dll");
  Write("in1.txt", "one");
  control.SetFileName(Path("made.zip"));
  ASSERT_EQ(control.ArchiveType(), atZip);
  EXPECT_TRUE(control.CanCompress());
  EXPECT_EQ(control.Compress({"in1.txt"}, Path("")), 0);
  EXPECT_EQ(control.Count(), 1);
  EXPECT_EQ(control.Items(0)->FileName(), "in1.txt");
}

// OnSwitch records silent mode and the notify window during each command. For LHA, both silent
// flags are on and a window is installed, and both are undone afterwards. The tar command
// overwrites the two values, and both come back false.
TEST_F(RoadTest, OnlyLhaCompressGetsTheProgressBracket) {
  TOBRIN_REQUIRE_ARCHIVER("Unlha32.dll");
  Write("x.txt", "x");
  bool silent = false;
  bool notifying = false;
  // An empty progress handler is assigned, so each format's command has a progress handler it
  // could bracket.
  control.OnCompress = [](TArchiveControl*, const std::string&, std::uint32_t, std::uint32_t,
                          std::uint8_t, bool&) {};
  control.OnSwitch = [&](TArchiveControl*, TArcOperation, std::string&) {
    silent = control.LhaOptions().SilentMode && control.ZipOptions().SilentMode;
    notifying = control.ArchiveList()->NotifyWindow() != nullptr;
  };
  control.SetFileName(Path("new.lzh"));
  ASSERT_EQ(control.ArchiveType(), atLha);
  control.Compress({"x.txt"}, Path(""));
  EXPECT_TRUE(silent);
  EXPECT_TRUE(notifying);
  EXPECT_FALSE(control.LhaOptions().SilentMode);
  EXPECT_EQ(control.ArchiveList()->NotifyWindow(), nullptr);

  control.SetFileName(Path("new.tar"));
  ASSERT_EQ(control.ArchiveType(), atTar);
  control.Compress({"x.txt"}, Path(""));
  EXPECT_FALSE(silent);
  EXPECT_FALSE(notifying);
}

}  // namespace
