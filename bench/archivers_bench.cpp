// Unpacking through our archiver libraries against `bsdtar -xf` of the same
// files: a zip and a tar.gz of about 50 MB each, made in /tmp at start. Each
// iteration unpacks with both into fresh folders; the time is ours, the
// counter "ratio" is ours divided by bsdtar's.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "archivers/arcapi.h"
#include "bench/bench_main.h"

// The spawned bsdtar gets this program's own environment, unchanged.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// 76 MiB of member content in all; with 512 KiB per member, MakeArchive writes 152 members (i = 0
// to 151, since 152 × 512 KiB reaches 76 MiB).
constexpr std::size_t kTotalBytes = 76u << 20;
constexpr std::size_t kFileBytes = 512u << 10;

const fs::path& WorkFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, hence the writable string; the static lambda
  // makes the folder once per process, and a failure throws out of the first caller.
  static const fs::path folder = [] {
    std::string pattern = "/tmp/archivers_benchXXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    return fs::path(pattern);
  }();
  return folder;
}

// Mostly incompressible bytes with some words, so that the archive itself is
// about 50 MB, as setup data (pictures, programs) tends to be.
std::string FileContent(std::mt19937& random) {
  static const char* words[] = {"setup ",    "menu ", "data ", "install ", "folder ", "\n",
                                "読み込み ", "画面 ", "0123 ", "archive ", "disc "};
  std::string content;
  content.reserve(kFileBytes + 16);
  while (content.size() < kFileBytes) {
    // Seven steps in eight, on average, push one random byte; the rest append a whole word.
    if (random() % 8 != 0) {
      content.push_back(static_cast<char>(random()));
    } else {
      content += words[random() % (sizeof words / sizeof words[0])];
    }
  }
  // The last word can run past kFileBytes, so the content is cut back to exactly kFileBytes.
  content.resize(kFileBytes);
  return content;
}

fs::path MakeArchive(bool zip) {
  fs::path path = WorkFolder() / (zip ? "big.zip" : "big.tar.gz");
  // An archive already in the work folder is reused, so each kind is written at most once per
  // process.
  if (fs::exists(path)) return path;
  struct archive* a = archive_write_new();
  if (zip) {
    archive_write_set_format_zip(a);
  } else {
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
  }
  archive_write_open_filename(a, path.c_str());
  // A fixed seed, so every run archives the same bytes.
  std::mt19937 random(42);
  for (std::size_t i = 0; i * kFileBytes < kTotalBytes; ++i) {
    std::string content = FileContent(random);
    struct archive_entry* e = archive_entry_new();
    // Members go round-robin into eight folders, dir0 to dir7.
    std::string name = "dir" + std::to_string(i % 8) + "/file" + std::to_string(i) + ".txt";
    archive_entry_copy_pathname(e, name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(content.size()));
    archive_write_header(a, e);
    archive_write_data(a, content.data(), content.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return path;
}

// The libraries are loaded from the folder holding this executable, found through /proc/self/exe.
fs::path OwnFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

struct Library {
  explicit Library(const std::string& name, const std::string& prefix) {
    // RTLD_NOW resolves all symbols at load, so an unresolved one fails here, with dlerror's
    // message in the thrown error.
    handle = dlopen((OwnFolder() / name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(dlerror());
    command = reinterpret_cast<ARC_COMMAND>(dlsym(handle, prefix.c_str()));
  }
  // The library is unloaded when ExtractBoth returns.
  ~Library() { dlclose(handle); }
  void* handle = nullptr;
  ARC_COMMAND command = nullptr;
};

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunBsdtar(const fs::path& archive, const fs::path& dest) {
  std::vector<std::string> args = {"bsdtar", "-xf", archive.string(), "-C", dest.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp looks bsdtar up on PATH; a nonzero return means it could not be started.
  if (posix_spawnp(&pid, "bsdtar", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("bsdtar cannot be started");
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("bsdtar failed");
}

void ExtractBoth(benchmark::State& state, bool zip) {
  fs::path archive = MakeArchive(zip);
  Library library(zip ? "Unzip32.dll" : "Tar32.dll", zip ? "UnZip" : "Tar");
  std::string switches = zip ? "-x -C -o" : "-x --use-directory=1";
  fs::path response = WorkFolder() / "Response.txt";
  // The response file holds the one pattern "*.*" in quotes, ending in CRLF, and is named on the
  // command line after "@".
  std::FILE* f = std::fopen(response.c_str(), "wb");
  std::fputs("\"*.*\"\r\n", f);
  std::fclose(f);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    fs::path dest = WorkFolder() / "ours";
    fs::path other = WorkFolder() / "bsdtar";
    // Both destinations are emptied each iteration so neither tool unpacks over the last run's
    // files; only bsdtar's folder is created beforehand.
    fs::remove_all(dest);
    fs::remove_all(other);
    fs::create_directories(other);
    // For example: -x -C -o "…/big.zip" "…/ours/" "@…/Response.txt".
    std::string line = switches + " \"" + archive.string() + "\" \"" + dest.string() + "/\" \"@" +
                       response.string() + "\"";
    // Only the library call is timed; a nonzero result throws out of the benchmark.
    double mine = Seconds([&] {
      if (library.command(nullptr, line.c_str(), nullptr, 0) != 0) {
        throw std::runtime_error("extraction failed");
      }
    });
    double bsdtar = Seconds([&] { RunBsdtar(archive, other); });
    // With manual time the reported iteration time is ours alone; bsdtar's time only feeds the
    // counters.
    state.SetIterationTime(mine);
    ours += mine;
    theirs += bsdtar;
  }
  state.counters["bsdtar_s"] = theirs / static_cast<double>(state.iterations());
  // A ratio above 1 means our libraries took longer than bsdtar in total.
  state.counters["ratio"] = ours / theirs;
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(archive)) / (1 << 20);
  // Bytes processed counts the unpacked content, 76 MiB per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_ExtractZip(benchmark::State& state) { ExtractBoth(state, true); }
void BM_ExtractTarGz(benchmark::State& state) { ExtractBoth(state, false); }

// Five fixed iterations each, timed by SetIterationTime.
BENCHMARK(BM_ExtractZip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExtractTarGz)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // The work folder and both archives are removed after every benchmark has run.
  bench::RunBenchmarks(argc, argv);
  bench::RemoveWorkFolder(WorkFolder());
  return 0;
}
