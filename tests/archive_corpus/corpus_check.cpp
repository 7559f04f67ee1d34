// Every test archive of libarchive's own suite, unpacked by our libraries
// through the command entry as the runner calls it and by bsdtar, the two
// trees compared. Fails on a crash or hang (the process dies or the test
// times out) and on a success whose names or contents are not bsdtar's,
// apart from the archives listed below where bsdtar is the one that errs.
// Exit 77 (skipped) when the corpus is not there.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "tests/archivers/archiver_support.h"

// Some archives make libarchive ask for exabytes: malloc gives NULL, which
// libarchive handles; AddressSanitizer would end the process instead.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

using namespace archtest;

struct Format {
  const char* library;
  const char* prefix;
  const char* switches;  // the runner's extract switches with the default options
};

// In the order the runner tries the libraries on a name it cannot tell by
// its extension.
const Format kFormats[] = {
    {"Unlha32.dll", "Unlha", "e -+ -jf0 -jyc -x1 -c1 -jyo -ga1 -a1 -r1 -l1 -gp0"},
    {"cab32.dll", "Cab", "-x -n"},
    {"Tar32.dll", "Tar", "-x --use-directory=1"},
    {"unrar32.dll", "Unrar", "-x -u -s -r"},
    {"Unzip32.dll", "UnZip", "-x -C -n"},
};

const std::map<std::string, int> kByExtension = {{".lzh", 0}, {".cab", 1}, {".tar", 2}, {".taz", 2},
                                                 {".gz", 2},  {".Z", 2},   {".tgz", 2}, {".bz2", 2},
                                                 {".rar", 3}, {".zip", 4}};

// Archives where bsdtar's tree is the wrong one, and why.
const std::map<std::string, std::string> kBsdtarErrs = {
    // CAB separates folders with "\"; bsdtar, taking the CP932 names as
    // bytes, keeps it inside the file name.
    {"test_read_format_cab_filename_cp932.cab", "\\ kept in a file name"},
    // libarchive 3.6.2's LZX decoder copies from history the stream never
    // wrote: both trees hold whatever that memory held (later libarchive
    // refuses the member).
    {"test_read_format_cab_lzx_invalid_history.cab", "LZX history never written"},
    // Undeclared EUC-JP names: ours are read as CP932, as every TAR name
    // that declares no charset, the one that is no CP932 text left out;
    // bsdtar writes the bytes.
    {"test_read_format_gtar_filename_eucjp.tar.Z", "EUC-JP names read as CP932"},
    {"test_read_format_ustar_filename_eucjp.tar.Z", "EUC-JP names read as CP932"},
    // A RAR5 archive that stores a ZIP: bsdtar's format detection takes the
    // stored ZIP for the archive.
    {"test_read_format_rar5_zip_in_rar.rar", "the stored ZIP taken for the archive"},
};

// A tree as "path" -> "d", "l:target" or "f:size:hash".
using Tree = std::map<std::string, std::string>;

// The size and a hash of the content; of a file of gigabytes (sparse ones
// among these archives) its first and last megabyte.
std::string Digest(const fs::path& file) {
  constexpr std::uint64_t kWhole = 64 << 20, kEnds = 1 << 20;
  const std::uint64_t size = fs::file_size(file);
  std::ifstream in(file, std::ios::binary);
  std::uint64_t hash = 1469598103934665603ULL;
  const auto add = [&](std::uint64_t from, std::uint64_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(from));
    char buffer[65536];
    while (count > 0 && in.read(buffer, static_cast<std::streamsize>(
                                            std::min<std::uint64_t>(count, sizeof buffer)))) {
      for (std::streamsize i = 0; i < in.gcount(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ULL;
      }
      count -= static_cast<std::uint64_t>(in.gcount());
    }
  };
  if (size <= kWhole) {
    add(0, size);
  } else {
    add(0, kEnds);
    add(size - kEnds, kEnds);
  }
  return "f:" + std::to_string(size) + ":" + std::to_string(hash);
}

// bsdtar writes a name's bytes as stored; ours are decoded, as CP932 where
// they are not UTF-8.
std::string AsText(const std::string& name) {
  return platform::text::IsValidUtf8(name) ? name : Utf8(name);
}

Tree Snapshot(const fs::path& root) {
  Tree tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = AsText(path.lexically_relative(root).string());
    if (it->is_symlink()) {
      tree[name] = "l:" + AsText(fs::read_symlink(path).string());
    } else if (it->is_directory()) {
      tree[name] = "d";
    } else if (it->is_regular_file()) {
      tree[name] = Digest(path);
    }
  }
  return tree;
}

// bsdtar loops on these; the rest get time enough for a loaded machine.
bool BsdtarLoopsOn(const std::string& name) {
  return name.find("rar5_dirdata") != std::string::npos ||
         name.find("rar5_bad_window_sz_in_mltarc_file") != std::string::npos;
}

int RunBsdtar(const fs::path& archive, const fs::path& dest) {
  // With a wrong passphrase it asks for none.
  const char* seconds = BsdtarLoopsOn(archive.filename().string()) ? "3" : "120";
  const std::string command = "cd '" + dest.string() + "' && LC_ALL=C.UTF-8 timeout " + seconds +
                              " bsdtar --passphrase x -xf '" + archive.string() +
                              "' </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

bool Accepts(const Api& api, const fs::path& archive) {
  return api.checkArchive(WinPath(archive).c_str(), 0) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path corpus =
      argc > 1 ? fs::path(argv[1])
               : fs::path(TOBRIN_SOURCE_DIR) / ".." / "shared" / "corpus" / "libarchive";
  if (!fs::is_directory(corpus)) {
    std::cout << "No corpus at " << corpus << ": skipped\n";
    return 77;
  }
  if (std::system("bsdtar --version >/dev/null 2>&1") != 0) {
    std::cout << "No bsdtar: skipped\n";
    return 77;
  }
  std::vector<std::unique_ptr<Library>> libraries;
  std::vector<Api> apis;
  for (const Format& format : kFormats) {
    libraries.push_back(std::make_unique<Library>(format.library));
    apis.emplace_back(*libraries.back(), format.prefix);
    // Kept loaded to the end: the leak check at exit reads their
    // thread-local blocks.
    const std::string path = std::string(TOBRIN_BIN_DIR) + "/" + format.library;
    dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  std::vector<fs::path> archives;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (entry.is_regular_file()) archives.push_back(entry.path());
  }
  std::sort(archives.begin(), archives.end());

  std::map<std::string, int> counts;
  int failures = 0;
  for (const fs::path& archive : archives) {
    const std::string name = archive.filename().string();
    std::cout << name << std::flush;  // names the archive if the process dies on it
    const auto start = std::chrono::steady_clock::now();
    int chosen = -1;
    auto known = kByExtension.find(archive.extension().string());
    if (known != kByExtension.end()) {
      chosen = known->second;
    } else {
      for (int i = 0; i < static_cast<int>(apis.size()) && chosen < 0; ++i) {
        if (Accepts(apis[i], archive)) chosen = i;
      }
    }
    TempDir work, ours, theirs;
    int result = -1;
    std::string log;
    if (chosen >= 0) {
      result = apis[chosen].Run(
          std::string(kFormats[chosen].switches) + " " + Quote(WinPath(archive)) + " " +
              Quote(WinPath(ours.path(), true)) + " " + ResponseArgument(work, {"*.*"}),
          log);
    }
    const int bsdtar = RunBsdtar(archive, theirs.path());
    const Tree mine = Snapshot(ours.path()), reference = Snapshot(theirs.path());
    bool wrongFile = false;
    for (const auto& [path, what] : mine) {
      auto other = reference.find(path);
      if (other == reference.end() ? bsdtar == 0 : other->second != what) wrongFile = true;
    }
    std::string verdict;
    if (result == 0 && mine == reference) {
      verdict = "same";
    } else if (result != 0 && bsdtar != 0) {
      verdict = "both refuse";
    } else if (result != 0 && !wrongFile) {
      verdict = "we refuse soundly";
    } else if (kBsdtarErrs.count(name) != 0) {
      verdict = "bsdtar errs";
    } else {
      verdict = "DIFFER";
      ++failures;
    }
    ++counts[verdict];
    std::cout << "\t" << verdict << "\t" << (chosen >= 0 ? kFormats[chosen].prefix : "-") << "\t"
              << result << "\t" << bsdtar;
    if (bsdtar == 124) std::cout << " (bsdtar hangs)";
    std::cout << "\t"
              << std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count()
              << " ms";
    std::cout << "\n";
    if (verdict == "DIFFER") {
      for (const auto& [path, what] : mine) {
        auto other = reference.find(path);
        if (other == reference.end() || other->second != what)
          std::cout << "  ours:   " << path << " " << what << "\n";
      }
      for (const auto& [path, what] : reference) {
        auto other = mine.find(path);
        if (other == mine.end() || other->second != what)
          std::cout << "  bsdtar: " << path << " " << what << "\n";
      }
    }
  }
  std::cout << "\n" << archives.size() << " archives\n";
  for (const auto& [verdict, count] : counts) std::cout << count << "\t" << verdict << "\n";
  return failures == 0 ? 0 : 1;
}
