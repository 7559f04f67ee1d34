// Archives as other tools make them, broken ones among them: libarchive's
// own test archives (where the corpus is there) and ones made here, through
// the command entry as the runner calls it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "archiver_support.h"

namespace {

using namespace archtest;

const fs::path kCorpus = fs::path(TOBRIN_SOURCE_DIR) / ".." / "shared" / "corpus" / "libarchive";

// A ustar archive of regular files whose names are the given bytes.
std::string TarOf(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string tar;
  for (const auto& [name, data] : files) {
    std::string header(512, '\0');
    std::memcpy(&header[0], name.data(), name.size());
    std::memcpy(&header[100], "0000644", 7);
    std::memcpy(&header[108], "0000000", 7);
    std::memcpy(&header[116], "0000000", 7);
    std::snprintf(&header[124], 12, "%011o", static_cast<unsigned>(data.size()));
    std::memcpy(&header[136], "14735426722", 11);
    header[156] = '0';
    std::memcpy(&header[257],
                "ustar\0"
                "00",
                8);
    std::memset(&header[148], ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    std::snprintf(&header[148], 8, "%06o", sum);
    tar += header + data + std::string((512 - data.size() % 512) % 512, '\0');
  }
  return tar + std::string(1024, '\0');
}

// A ZIP of stored files whose names are the given bytes (no UTF-8 flag).
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string zip, directory;
  for (const auto& [name, data] : files) {
    const std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
    auto common = [&, &name = name, &data = data](std::string& out) {
      Put16(out, 10);  // version needed
      Put16(out, 0);   // flags
      Put16(out, 0);   // stored
      Put16(out, 0);   // time
      Put16(out, 0x5A21);
      Put32(out, Crc32(data));
      Put32(out, static_cast<std::uint32_t>(data.size()));
      Put32(out, static_cast<std::uint32_t>(data.size()));
      Put16(out, static_cast<unsigned>(name.size()));
      Put16(out, 0);  // extra
    };
    Put32(zip, 0x04034b50);
    common(zip);
    zip += name + data;
    Put32(directory, 0x02014b50);
    Put16(directory, 10);
    common(directory);
    for (int i = 0; i < 3; ++i) Put16(directory, 0);  // comment, disk, internal
    Put32(directory, 0);                              // external attributes
    Put32(directory, offset);
    directory += name;
  }
  const std::uint32_t at = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put32(zip, 0);
  Put16(zip, static_cast<unsigned>(files.size()));
  Put16(zip, static_cast<unsigned>(files.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, at);
  Put16(zip, 0);
  return zip;
}

// A cabinet of one stored file in one data block, whose folder claims
// `blocks` data blocks.
std::string CabinetOf(const std::string& name, const std::string& data, unsigned blocks) {
  std::string files;
  Put32(files, static_cast<std::uint32_t>(data.size()));
  Put32(files, 0);       // offset in the folder
  Put16(files, 0);       // folder
  Put16(files, 0x5A21);  // date
  Put16(files, 0);       // time
  Put16(files, 0x20);    // attributes
  files += name + '\0';
  const std::uint32_t dataAt = 36 + 8 + static_cast<std::uint32_t>(files.size());
  std::string block;
  Put32(block, 0);  // no checksum
  Put16(block, static_cast<unsigned>(data.size()));
  Put16(block, static_cast<unsigned>(data.size()));
  block += data;
  std::string cab = "MSCF";
  Put32(cab, 0);
  Put32(cab, dataAt + static_cast<std::uint32_t>(block.size()));
  Put32(cab, 0);
  Put32(cab, 36 + 8);  // the file entries
  Put32(cab, 0);
  cab += '\x03';
  cab += '\x01';
  Put16(cab, 1);  // folders
  Put16(cab, 1);  // files
  Put16(cab, 0);  // flags
  Put16(cab, 0);  // set
  Put16(cab, 0);  // index
  Put32(cab, dataAt);
  Put16(cab, blocks);
  Put16(cab, 0);  // stored
  return cab + files + block;
}

class WorldArchives : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dest); }
  int Extract(const std::string& library, const std::string& prefix, const std::string& switches,
              const fs::path& archive) {
    Library lib(library);
    return Api(lib, prefix)
        .Run(switches + " " + Quote(WinPath(archive)) + " " + Quote(WinPath(dest, true)) + " " +
                 ResponseArgument(work, {"*.*"}),
             log);
  }
  // Every path below the destination, "/" between folders, "/" after a folder.
  std::vector<std::string> Extracted() const {
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(dest); it != fs::recursive_directory_iterator();
         ++it) {
      names.push_back(it->path().lexically_relative(dest).string() +
                      (it->is_directory() && !it->is_symlink() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  struct Listed {
    std::string name;
    std::uint32_t size, compressed;
    std::string method;
  };
  static std::vector<Listed> List(const std::string& library, const std::string& prefix,
                                  const fs::path& archive) {
    Library lib(library);
    Api api(lib, prefix);
    std::vector<Listed> members;
    HARC h = api.openArchive(nullptr, WinPath(archive).c_str(), 0);
    if (h == nullptr) return members;
    INDIVIDUALINFO info{};
    for (int r = api.findFirst(h, "*.*", &info); r == 0; r = api.findNext(h, &info)) {
      members.push_back(
          {Utf8(info.szFileName), info.dwOriginalSize, info.dwCompressedSize, info.szMode});
    }
    api.closeArchive(h);
    return members;
  }
  static fs::path Corpus(const std::string& name) { return kCorpus / name; }

  TempDir work;
  TempDir out;
  fs::path dest = out.path() / "dest";
  std::string log;
};

#define NEED_CORPUS() \
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus

// A member whose data is broken ends the cabinet's reading: libarchive's CAB
// reader is not to be asked for the next header after a failed read.
TEST_F(WorldArchives, BrokenCabinetDataEndsTheReadingAndLeavesNoPartialFile) {
  WriteFile(work / "two.cab", CabinetOf("a.txt", "hello!", 2));
  ASSERT_EQ(ReadFile(work / "two.cab").size(), 80u);
  EXPECT_EQ(Extract("cab32.dll", "Cab", "-x -n", work / "two.cab"), ERROR_BROKEN_DATA) << log;
  EXPECT_EQ(Extracted(), std::vector<std::string>{});

  WriteFile(work / "one.cab", CabinetOf("a.txt", "hello!", 1));
  EXPECT_EQ(Extract("cab32.dll", "Cab", "-x -n", work / "one.cab"), 0) << log;
  EXPECT_EQ(ReadFile(dest / "a.txt"), "hello!");
  fs::remove(dest / "a.txt");

  NEED_CORPUS();
  for (const char* broken :
       {"test_read_format_cab_lzx_oob.cab", "test_read_format_cab_skip_malformed.cab"}) {
    SCOPED_TRACE(broken);
    EXPECT_NE(Extract("cab32.dll", "Cab", "-x -n", Corpus(broken)), 0);
    for (const std::string& name : Extracted()) EXPECT_EQ(name.back(), '/') << name;
  }
}

// Two names whose bytes are no CP932 text would both come out as "dup?.txt":
// neither is written, both are named as not installed, the rest goes on.
TEST_F(WorldArchives, NamesThatAreNoTextNeverMergeIntoOneFile) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"dup\x85\x40.txt", "first"}, {"dup\x86\x40.txt", "second"}, {"ok.txt", "ok"}};
  WriteFile(work / "dup.tar", TarOf(files));
  WriteFile(work / "dup.zip", ZipOf(files));
  struct Case {
    const char *library, *prefix, *switches, *archive;
  };
  for (const Case& c : {Case{"Tar32.dll", "Tar", "-x --use-directory=1", "dup.tar"},
                        Case{"Unzip32.dll", "UnZip", "-x -C -n", "dup.zip"}}) {
    SCOPED_TRACE(c.archive);
    fs::remove_all(dest);
    fs::create_directories(dest);
    EXPECT_EQ(Extract(c.library, c.prefix, c.switches, work / c.archive), ERROR_UNKNOWN_TYPE);
    EXPECT_EQ(Extracted(), std::vector<std::string>{"ok.txt"});
    std::size_t notInstalled = 0;
    for (std::size_t at = 0; (at = log.find("Not installed: dup", at)) != std::string::npos; ++at) {
      ++notInstalled;
    }
    EXPECT_EQ(notInstalled, 2u) << log;
  }

  // Adding to such an archive would copy them renamed: refused, the archive
  // left as it was.
  const std::string before = ReadFile(work / "dup.zip");
  WriteFile(work / "src" / "new.txt", "new");
  Library zip32j("Zip32j.dll");
  EXPECT_NE(
      Api(zip32j, "Zip")
          .Run("-9 " + Quote(WinPath(work / "dup.zip")) + " " + Quote(WinPath(work / "src", true)) +
               " " + ResponseArgument(work, {"new.txt"})),
      0);
  EXPECT_TRUE(ReadFile(work / "dup.zip") == before);
}

// A RAR4 member flagged as continued from an earlier volume is returned by
// libarchive: every member keeps its own name and sizes.
TEST_F(WorldArchives, RarSplitMembersKeepTheirOwnNamesAndSizes) {
  NEED_CORPUS();
  const std::vector<Listed> part =
      List("unrar32.dll", "Unrar", Corpus("test_read_format_rar_multivolume.part0004.rar"));
  std::vector<std::string> names;
  for (const Listed& m : part) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "LibarchiveAddingTest.html", "testlink", "testdir\\test.txt",
                       "testdir\\LibarchiveAddingTest.html", "testdir\\", "testemptydir\\"}));
  ASSERT_EQ(part.size(), 6u);
  EXPECT_EQ(part[0].compressed, 2876u);
  EXPECT_EQ(part[2].compressed, 33u);

  // The first member of a whole archive flagged so, its header check mended.
  std::string rar = ReadFile(Corpus("test_read_format_rar.rar"));
  std::size_t at = 7;
  while (at + 7 <= rar.size() && static_cast<unsigned char>(rar[at + 2]) != 0x74) {
    at += static_cast<unsigned char>(rar[at + 5]) | static_cast<unsigned char>(rar[at + 6]) << 8;
  }
  ASSERT_LT(at + 7, rar.size());
  const std::size_t size =
      static_cast<unsigned char>(rar[at + 5]) | static_cast<unsigned char>(rar[at + 6]) << 8;
  rar[at + 3] = static_cast<char>(rar[at + 3] | 0x01);
  const std::uint32_t crc = Crc32(rar.substr(at + 2, size - 2));
  rar[at] = static_cast<char>(crc & 0xFF);
  rar[at + 1] = static_cast<char>((crc >> 8) & 0xFF);
  WriteFile(work / "split.rar", rar);
  EXPECT_EQ(Extract("unrar32.dll", "Unrar", "-x -u -s -r", work / "split.rar"), 0) << log;
  EXPECT_EQ(Extracted(), (std::vector<std::string>{"test.txt", "testdir/", "testdir/test.txt",
                                                   "testemptydir/", "testlink"}));
  EXPECT_EQ(ReadFile(dest / "testdir" / "test.txt").size(), 20u);
  names.clear();
  for (const Listed& m : List("unrar32.dll", "Unrar", work / "split.rar")) {
    names.push_back(m.name + ":" + std::to_string(m.size));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"test.txt:20", "testlink:0", "testdir\\test.txt:20",
                                             "testdir\\:0", "testemptydir\\:0"}));
}

// Names and link targets a Unix RAR stores in UTF-8 are read as UTF-8.
TEST_F(WorldArchives, RarNamesAndLinkTargetsAreDecodedAsTheArchiveDeclares) {
  NEED_CORPUS();
  const fs::path rar = Corpus("test_read_format_rar_unicode.rar");
  std::vector<std::string> names;
  for (const Listed& m : List("unrar32.dll", "Unrar", rar)) names.push_back(m.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "abcdefghijklmnopqrsテスト.txt"), names.end());
  EXPECT_EQ(Extract("unrar32.dll", "Unrar", "-x -u -s -r", rar), 0) << log;
  EXPECT_EQ(ReadFile(dest / fs::u8path("abcdefghijklmnopqrsテスト.txt")).size(), 16u);
  EXPECT_EQ(fs::read_symlink(dest / fs::u8path("表だよ/ファイル")).string(),
            "漢字長いファイル名long-filename-in-漢字.txt");
}

TEST_F(WorldArchives, EachMemberShowsItsOwnMethod) {
  NEED_CORPUS();
  struct Case {
    const char *library, *prefix, *archive, *method;
  };
  for (const Case& c : {
           Case{"Unzip32.dll", "UnZip", "test_read_format_zip_bzip2.zipx", "bzip2"},
           Case{"Unzip32.dll", "UnZip", "test_read_format_zip_comment_stored_1.zip", "stored"},
           Case{"cab32.dll", "Cab", "test_read_format_cab_lzx_e8.cab", "LZX"},
           Case{"cab32.dll", "Cab", "test_read_format_cab_1.cab", "stored"},
           Case{"cab32.dll", "Cab", "test_read_format_cab_2.cab", "MSZIP"},
           Case{"Unlha32.dll", "Unlha", "test_read_format_lha_filename_cp932.lzh", "-lh0-"},
           Case{"Unlha32.dll", "Unlha", "test_read_format_lha_lh7.lzh", "-lh7-"},
       }) {
    SCOPED_TRACE(c.archive);
    bool file = false;
    for (const Listed& m : List(c.library, c.prefix, Corpus(c.archive))) {
      if (m.name.back() == '\\' || m.size == 0) continue;
      file = true;
      EXPECT_EQ(m.method, c.method) << m.name;
    }
    EXPECT_TRUE(file);
  }
}

// A pax header libarchive retries past is no member of its own.
TEST_F(WorldArchives, TarRetryIsNoMember) {
  NEED_CORPUS();
  const std::vector<Listed> members =
      List("Tar32.dll", "Tar", Corpus("test_read_format_tar_pax_sun_holesdata.tar"));
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].name, "hole");
  EXPECT_EQ(members[0].size, 1536u);
}

// The work folder comes quoted as one switch, as the LHA options build it.
TEST_F(WorldArchives, LhaExtractionWithAWorkFolder) {
  NEED_CORPUS();
  TempDir workFolder;
  EXPECT_EQ(Extract("Unlha32.dll", "Unlha",
                    "e -+ -jf0 -jyc -x1 -c1 -jyo -ga1 -a1 -r1 -l1 " +
                        Quote("-w" + WinPath(workFolder.path(), true)) + " -gp0",
                    Corpus("test_read_format_lha_lh0.lzh")),
            0)
      << log;
  EXPECT_EQ(fs::file_size(dest / "file1"), 60u);
}

}  // namespace
