// What every benchmark program's main does around its benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace bench {

// Windows are made off screen unless the environment names a platform.
inline void MakeWindowsOffScreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

// Runs the benchmarks the command line asks for.
inline void RunBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

// The benchmarks' work folder goes, whatever is left in it.
inline void RemoveWorkFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace bench
