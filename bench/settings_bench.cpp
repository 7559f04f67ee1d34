// Save and reload of a complete settings file (800 keys) through the INI
// access object, as the editor's save and load and the runner's start do.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/files.h"
#include "platform/profile/profile.h"
#include "settings/SettingsFile.h"

namespace {

// Maps drive D to a fresh folder under /tmp, so kPath resolves inside it; the destructor removes
// the folder and everything written there.
class ScratchDisc {
 public:
  ScratchDisc() {
    char pattern[] = "/tmp/tobrin-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    // The overwrite flag replaces any earlier mapping, and ReloadDriveMap follows so the new
    // mapping is the one used.
    setenv("TOBRIN_DRIVES", ("D=" + root_).c_str(), 1);
    platform::files::ReloadDriveMap();
  }
  ~ScratchDisc() { std::filesystem::remove_all(root_); }
  // The host path of the same file kPath names, for removing or prewriting it directly.
  std::string File() const { return root_ + "/tobrinedit.dat"; }

 private:
  std::string root_;
};

const char* const kPath = "D:\\tobrinedit.dat";

// Japanese captions, targets and messages of realistic length.
settings::SettingsModel RealisticModel() {
  settings::SettingsModel m;
  // Indices run from 1 to the count inclusive, as the model's arrays are filled from index 1.
  for (int b = 1; b <= settings::kMenuButtons; ++b) {
    std::string n = std::to_string(b);
    m.MenuCaptions1[b] = "ソフトウェア表示 " + n;
    m.MenuCaptions2[b] = "体験版のインストール " + n;
    m.MenuTargets1[b] = "ソフト\\表計算\\setup" + n + ".exe";
    m.MenuTargets2[b] = "#aend ツール\\install" + n + ".exe";
    for (int l = 1; l <= settings::kMessageLines; ++l) {
      m.MessageLines1[b][l] = "このボタンを押すと表計算ソフトのセットアップを開始します。" + n;
      m.MessageLines2[b][l] = "体験版をハードディスクにコピーして起動します。" + n;
    }
    // Colours cycle through 0 to 5: button 7 gets 1.
    m.MessageColor1[b] = b % 6;
  }
  for (int i = 1; i <= settings::kSetupItems; ++i) {
    std::string n = std::to_string(i);
    m.SetupNames1[i] = "ソフト" + n + "をコピー";
    m.SetupSources1[i] = "DATA\\表" + n + ".lzh";
    m.DesktopLinks1[i] = "ソフト" + n + "\\start.exe";
    m.StartMenuLinks1[i] = "ソフト" + n + "\\start.exe";
    // Even-numbered setup items are archives, odd ones are not.
    m.IsArchive1[i] = i % 2 == 0;
    for (int l = 1; l <= settings::kMessageLines; ++l) {
      m.SetupMessageLines1[i][l] = "インストール先にソフトをコピーします。" + n;
    }
  }
  for (int f = 1; f <= settings::kFontEntries; ++f) {
    m.ButtonFontName[f] = "ＭＳ Ｐゴシック";
    m.ButtonFontSize[f] = 12;
    m.ButtonFontColor[f] = 0x00FF0000;
  }
  m.CopyDestination = "%s%Program Files\\ソフト";
  m.WindowTitle = "セットアップメニュー";
  return m;
}

// One save of the whole model, as the editor's save does.
void Save(const settings::SettingsModel& model) {
  platform::IniFile ini(kPath);
  settings::WriteRows(ini, model);
}

void SaveFresh(benchmark::State& state) {
  ScratchDisc disc;
  settings::SettingsModel model = RealisticModel();
  for (auto _ : state) {
    state.PauseTiming();
    // Removed outside the timed part, so every timed save writes a file that does not exist yet.
    std::filesystem::remove(disc.File());
    state.ResumeTiming();
    Save(model);
  }
}
BENCHMARK(SaveFresh)->Unit(benchmark::kMillisecond);

void SaveOverExisting(benchmark::State& state) {
  ScratchDisc disc;
  settings::SettingsModel model = RealisticModel();
  // One untimed save first, so every timed save replaces a complete existing file.
  Save(model);
  for (auto _ : state) Save(model);
}
BENCHMARK(SaveOverExisting)->Unit(benchmark::kMillisecond);

// The same over a file that also holds a large section of another tool
// (5000 lines), which every save must carry over.
void SaveOverLargeForeignSection(benchmark::State& state) {
  ScratchDisc disc;
  settings::SettingsModel model = RealisticModel();
  {
    std::string foreign = "[other tool]\r\n";
    for (int i = 0; i < 5000; ++i)
      foreign += "entry" + std::to_string(i) + "=a value of the other tool\r\n";
    // The temporary stream closes at the end of this statement, so the whole foreign section is on
    // disk before Save reads it.
    std::ofstream(disc.File(), std::ios::binary) << foreign;
    // This save merges the model into the foreign file, so the timed saves start from a file
    // holding both.
    Save(model);
  }
  for (auto _ : state) Save(model);
}
BENCHMARK(SaveOverLargeForeignSection)->Unit(benchmark::kMillisecond);

void LoadEditor(benchmark::State& state) {
  ScratchDisc disc;
  Save(RealisticModel());
  for (auto _ : state) {
    // Made inside the loop, so each read fills a default model rather than one already filled.
    settings::SettingsModel model;
    platform::IniFile ini(kPath);
    settings::ReadRows(ini, model, settings::Reader::Editor);
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(LoadEditor)->Unit(benchmark::kMillisecond);

}  // namespace

// This file creates no windows, so the plain benchmark main runs the cases with no platform setup
// first.
BENCHMARK_MAIN();
