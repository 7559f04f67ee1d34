// Command lines as the archive components build them, and what each
// library makes of its switches.
#include "archivers/core/cmdline.h"

#include <gtest/gtest.h>

#include "archivers/core/engine.h"

using archivers::CommandPlan;
using archivers::FormatKind;
using archivers::FormatSpec;
using archivers::OverwriteRule;
using archivers::ParseCommandLine;
using archivers::ParseResponseFile;
using archivers::PlanCommand;
using archivers::TokenizeCommandLine;

namespace {

// kUnzip and kZip share FormatKind::Zip but differ in their other fields, so the same switch can
// plan differently: "-d" is Unsupported for kUnzip and Delete for kZip.
const FormatSpec kLha{FormatKind::Lha, 300, true, false, ""};
const FormatSpec kCab{FormatKind::Cab, 98, false, false, ""};
const FormatSpec kTar{FormatKind::Tar, 240, false, true, ""};
const FormatSpec kRar{FormatKind::Rar, 10, false, false, ""};
const FormatSpec kUnzip{FormatKind::Zip, 560, false, false, ""};
const FormatSpec kZip{FormatKind::Zip, 300, false, true, ""};

// Parses the line, with a leading word only where the spec takes one, then plans it under that
// spec.
CommandPlan Plan(const FormatSpec& spec, const std::string& line) {
  return PlanCommand(spec, ParseCommandLine(line, spec.takesWord));
}

// An unpacking plan with its folder and overwrite rules.
void ExpectExtract(const CommandPlan& plan, bool keepFolders, OverwriteRule overwrite) {
  // EXPECT rather than ASSERT, so every mismatch of the three is reported.
  EXPECT_EQ(plan.kind, CommandPlan::Kind::Extract);
  EXPECT_EQ(plan.keepFolders, keepFolders);
  EXPECT_EQ(plan.overwrite, overwrite);
}

TEST(CommandLine, LhaExtractLineSplitsIntoWordSwitchesArchiveFolderAndResponseFile) {
  // Switches run until the first token that is not a switch; the archive comes next, then a token
  // ending in "\" as the base folder, and "@" marks a response file, whose path is stored without
  // it.
  auto c = ParseCommandLine(
      "e -+ -jf0 -jyc -x1 -c1 -jyo -ga1 -a1 -r1 -l1 -gp0 \"D:\\setup\\data 1.lzh\" "
      "\"C:\\Program Files\\app\\\" \"@C:\\menu\\Response.txt\"",
      true);
  EXPECT_EQ(c.word, "e");
  EXPECT_EQ(c.switches, (std::vector<std::string>{"-+", "-jf0", "-jyc", "-x1", "-c1", "-jyo",
                                                  "-ga1", "-a1", "-r1", "-l1", "-gp0"}));
  EXPECT_EQ(c.archive, "D:\\setup\\data 1.lzh");
  EXPECT_EQ(c.baseFolder, "C:\\Program Files\\app\\");
  EXPECT_EQ(c.responseFiles, std::vector<std::string>{"C:\\menu\\Response.txt"});
  EXPECT_TRUE(c.names.empty());
}

TEST(CommandLine, QuotesDoubleInsideAndBackslashEscapesNothing) {
  // Inside quotes "" is one literal quote and "\" is plain; a quote that opens mid-token joins
  // that token, which then counts as unquoted (-w"C:\w d\"); tabs separate tokens; x"y z" gives
  // "xy z".
  auto tokens = TokenizeCommandLine("  \"a\"\"b.txt\"\t\"C:\\dir\\\" -w\"C:\\w d\\\" x\"y z\"  ");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].text, "a\"b.txt");
  EXPECT_TRUE(tokens[0].quoted);
  EXPECT_EQ(tokens[1].text, "C:\\dir\\");
  EXPECT_EQ(tokens[2].text, "-wC:\\w d\\");
  EXPECT_FALSE(tokens[2].quoted);
  EXPECT_EQ(tokens[3].text, "xy z");
  EXPECT_TRUE(TokenizeCommandLine("   ").empty());
}

TEST(CommandLine, EmptySwitchesStartWithTheArchiveAndQuotedDashIsAName) {
  // Once the archive is found, a quoted token starting with "-" is a name, not a switch.
  auto c = ParseCommandLine("\"a.zip\" \"C:\\out\\\" \"-minus.txt\" \"@r.txt\"", false);
  EXPECT_TRUE(c.switches.empty());
  EXPECT_EQ(c.archive, "a.zip");
  EXPECT_EQ(c.baseFolder, "C:\\out\\");
  EXPECT_EQ(c.names, std::vector<std::string>{"-minus.txt"});
  EXPECT_EQ(c.responseFiles, std::vector<std::string>{"r.txt"});
  // Without a folder argument the names follow the archive directly.
  auto noFolder = ParseCommandLine("-x \"a.zip\" \"dir\\a.txt\"", false);
  EXPECT_TRUE(noFolder.baseFolder.empty());
  EXPECT_EQ(noFolder.names, std::vector<std::string>{"dir\\a.txt"});
}

TEST(CommandLine, CpNineThreeTwoTrailByteBackslashStaysInsideTheName) {
  // "表" is 0x95 0x5C: the 0x5C before the closing quote is no escape.
  std::string hyou = "\x95\x5C";
  // Both bytes of the character must stay together; otherwise the folder would end at its second
  // byte and the closing quote would be lost.
  auto c = ParseCommandLine("-x \"C:\\" + hyou + "\\a.zip\" \"C:\\" + hyou + "\\\"", false);
  EXPECT_EQ(c.archive, "C:\\" + hyou + "\\a.zip");
  EXPECT_EQ(c.baseFolder, "C:\\" + hyou + "\\");
}

TEST(ResponseFile, OneNamePerLineQuotedOrBare) {
  // A blank line is skipped, a bare name is trimmed, "" is unescaped, and the last line is read
  // without a CRLF.
  auto names =
      ParseResponseFile("\"*.*\"\r\n\"a\"\"b.txt\"\r\n\r\n  bare name.txt  \r\n\"dir\\x\"");
  EXPECT_EQ(names, (std::vector<std::string>{"*.*", "a\"b.txt", "bare name.txt", "dir\\x"}));
  EXPECT_TRUE(ParseResponseFile("").empty());
}

TEST(CommandPlan, LhaExtractWithRunnerSwitches) {
  ExpectExtract(
      Plan(kLha, "e -+ -jf0 -jyc -x1 -c1 -jyo -ga1 -a1 -r1 -l1 -gp0 \"a.lzh\" \"C:\\o\\\""), true,
      OverwriteRule::Always);
  // Compared with the runner's line, this one drops -x1, -c1, -jyo, -ga1 and -r1 and adds -p; the
  // plan becomes flat and IfNewer.
  auto flat = Plan(kLha, "e -+ -jf0 -jyc -a1 -p -l1 -gp0 \"a.lzh\" \"C:\\o\\\"");
  EXPECT_FALSE(flat.keepFolders);
  EXPECT_EQ(flat.overwrite, OverwriteRule::IfNewer);
  EXPECT_EQ(Plan(kLha, "l -+ \"a.lzh\"").kind, CommandPlan::Kind::List);
  EXPECT_EQ(Plan(kLha, "t -+ \"a.lzh\"").kind, CommandPlan::Kind::Test);
  // These words are refused even with switches that are valid for them; the failing line is
  // printed with the failure.
  for (const char* unsupported : {"u -+ -jm2 \"a.lzh\"", "d -+ -p \"a.lzh\"", "s -x1 \"a.lzh\"",
                                  "n -n1 -p \"a.lzh\" \"x\" \"-grY\""}) {
    EXPECT_EQ(Plan(kLha, unsupported).kind, CommandPlan::Kind::Unsupported) << unsupported;
  }
}

TEST(CommandPlan, SwitchesOfTheOtherReadersAndUnknownOnesIgnored) {
  // Unknown switches such as --unknown do not make the plan fail.
  ExpectExtract(Plan(kCab, "-x -j -n -k -i --unknown \"a.cab\" \"C:\\o\\\""), false,
                OverwriteRule::Never);
  EXPECT_EQ(Plan(kCab, "-a -r -mz \"a.cab\"").kind, CommandPlan::Kind::Unsupported);
  EXPECT_EQ(Plan(kCab, "-l \"a.cab\"").kind, CommandPlan::Kind::List);

  // For Tar, --use-directory alone decides whether folders are kept.
  auto tar = Plan(kTar, "-x --use-directory=0 --display-dialog=0 \"a.tgz\" \"C:\\o\\\"");
  EXPECT_EQ(tar.kind, CommandPlan::Kind::Extract);
  EXPECT_FALSE(tar.keepFolders);
  EXPECT_TRUE(Plan(kTar, "-x --use-directory=1 \"a.tgz\" \"C:\\o\\\"").keepFolders);
  EXPECT_EQ(Plan(kTar, "-l \"a.tgz\"").kind, CommandPlan::Kind::List);

  ExpectExtract(Plan(kRar, "-e -u -s \"a.rar\" \"C:\\o\\\""), false, OverwriteRule::IfNewer);
  // Against the line above, -e becomes -x and -u becomes -o: folders are kept and files always
  // overwritten.
  auto rarAll = Plan(kRar, "-x -o -s -r \"a.rar\" \"C:\\o\\\"");
  EXPECT_TRUE(rarAll.keepFolders);
  EXPECT_EQ(rarAll.overwrite, OverwriteRule::Always);

  ExpectExtract(Plan(kUnzip, "-x -C -j -n --i \"a.zip\" \"C:\\o\\\""), false, OverwriteRule::Never);
  EXPECT_EQ(Plan(kUnzip, "-x -C -o \"a.zip\" \"C:\\o\\\"").overwrite, OverwriteRule::Always);
  EXPECT_EQ(Plan(kUnzip, "-d \"a.zip\"").kind, CommandPlan::Kind::Unsupported);
}

TEST(CommandPlan, CompressSwitchesOfTarAndZip) {
  // The filter letter carries the level: -z9 gives gzip at 9 and -B5 gives bzip2 at 5, and with
  // neither the filter is None.
  auto gz = Plan(kTar, "-c --use-directory=1 --display-dialog=1 -z9 \"a.tgz\" \"C:\\b\\\"");
  EXPECT_EQ(gz.kind, CommandPlan::Kind::Compress);
  EXPECT_EQ(gz.filter, CommandPlan::Filter::Gzip);
  EXPECT_EQ(gz.level, 9);
  auto bz = Plan(kTar, "-c --use-directory=0 --display-dialog=0 -B5 \"a.tbz\" \"C:\\b\\\"");
  EXPECT_EQ(bz.filter, CommandPlan::Filter::Bzip2);
  EXPECT_EQ(bz.level, 5);
  EXPECT_FALSE(bz.keepFolders);
  EXPECT_EQ(Plan(kTar, "-c --use-directory=1 --display-dialog=1 \"a.tar\" \"C:\\b\\\"").filter,
            CommandPlan::Filter::None);

  // kZip plans Compress without any command switch; the trailing digit sets the level.
  auto zip = Plan(kZip, "-j -u -S -R -q -k -o -3 \"a.zip\" \"C:\\b\\\"");
  EXPECT_EQ(zip.kind, CommandPlan::Kind::Compress);
  EXPECT_FALSE(zip.keepFolders);
  EXPECT_TRUE(zip.recurse);
  EXPECT_TRUE(zip.includeHidden);
  EXPECT_EQ(zip.level, 3);
  // With only a level, folders are kept and neither recursion nor hidden files are on.
  auto plain = Plan(kZip, "-9 \"a.zip\" \"C:\\b\\\"");
  EXPECT_TRUE(plain.keepFolders);
  EXPECT_FALSE(plain.recurse);
  EXPECT_FALSE(plain.includeHidden);
  EXPECT_EQ(Plan(kZip, "-d -o \"a.zip\"").kind, CommandPlan::Kind::Delete);
  EXPECT_EQ(Plan(kZip, "--sfx \"a.zip\"").kind, CommandPlan::Kind::Unsupported);
}

}  // namespace

TEST(CommandLine, QuotedSwitchBeforeTheArchiveIsASwitch) {
  // A quoted token before the archive stays a switch: position, not quoting, decides, in contrast
  // to "-minus.txt" after the archive.
  auto c = ParseCommandLine(
      "e -+ -x1 \"-wC:\\work dir\\\" -gp0 \"C:\\a.lzh\" \"C:\\o\\\" \"-name.txt\"", true);
  EXPECT_EQ(c.word, "e");
  EXPECT_EQ(c.switches, (std::vector<std::string>{"-+", "-x1", "-wC:\\work dir\\", "-gp0"}));
  EXPECT_EQ(c.archive, "C:\\a.lzh");
  EXPECT_EQ(c.baseFolder, "C:\\o\\");
  EXPECT_EQ(c.names, std::vector<std::string>{"-name.txt"});
}
