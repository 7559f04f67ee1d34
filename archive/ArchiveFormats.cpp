#include "archive/ArchiveFormats.h"

#include <array>

#include "archive/ArchiveCtrls.h"
#include "archive/ArchiveInterface.h"
#include "archive/ArchiveList.h"

namespace archive {

namespace {

template <typename Binding>
IArchivePtr MakeBinding() {
  return std::make_shared<Binding>();
}

// Formats without a class of their own: TArchive with the row's names.
template <TArchiveType Type>
IArchivePtr MakePlainBinding() {
  const TArchiveFormat& format = ArchiveFormatOf(Type);
  return std::make_shared<TArchive>(format.dllName, format.prefix);
}

template <typename List>
std::unique_ptr<TArchiveList> MakeList(const std::string& fileName, IArchivePtr archiver) {
  return std::make_unique<List>(fileName, true, std::move(archiver));
}

template <auto Options>
TArchiveOptions* OptionsOf(TArchiveControl& control) {
  return &(control.*Options)();
}

template <auto Options, auto IncludeDir>
bool DirectorySwitch(TArchiveControl& control) {
  return (control.*Options)().ExtractOptions.Contains(IncludeDir);
}

template <auto Options, auto IncludeDir>
void SetDirectorySwitch(TArchiveControl& control, bool on) {
  auto& extract = (control.*Options)().ExtractOptions;
  if (on) {
    extract.Include(IncludeDir);
  } else {
    extract.Exclude(IncludeDir);
  }
}

using enum TAcceptRule;
using enum TRatioDisplay;
using C = TArchiveControl;

// clang-format off
constexpr TArchiveFormat kFormats[ArchiveTypeCount] = {
    {atNone, "", "", "", "000000", NoMember, NoRatio, true, false, 0,
     nullptr, nullptr, nullptr, nullptr, nullptr},
    {atLha, "Unlha32.dll", "Unlha", ".LZH", "111111", NoFolders, Packed, true, true, 180,
     MakeBinding<TLhaArchive>, MakeList<TLhaArchiveList>, OptionsOf<&C::LhaOptions>,
     DirectorySwitch<&C::LhaOptions, eoLhaIncludeDir>,
     SetDirectorySwitch<&C::LhaOptions, eoLhaIncludeDir>},
    {atCab, "cab32.dll", "Cab", ".CAB", "110111", NoFolders, NoRatio, false, true, 95,
     MakePlainBinding<atCab>, MakeList<TCabArchiveList>, OptionsOf<&C::CabOptions>,
     DirectorySwitch<&C::CabOptions, eoCabIncludeDir>,
     SetDirectorySwitch<&C::CabOptions, eoCabIncludeDir>},
    {atTar, "Tar32.dll", "Tar", ".TAR .TAZ .GZ .Z .TGZ .BZ2", "110111", Named,
     NoRatio, false, true, 219,
     MakeBinding<TTarArchive>, MakeList<TTarArchiveList>, OptionsOf<&C::TarOptions>,
     DirectorySwitch<&C::TarOptions, eoTarIncludeDir>,
     SetDirectorySwitch<&C::TarOptions, eoTarIncludeDir>},
    {atArj, "Unarj32j.dll", "Unarj", ".ARJ", "010101", Named, Packed, true, true, 46,
     MakePlainBinding<atArj>, MakeList<TArjArchiveList>, OptionsOf<&C::ArjOptions>,
     DirectorySwitch<&C::ArjOptions, eoArjIncludeDir>,
     SetDirectorySwitch<&C::ArjOptions, eoArjIncludeDir>},
    {atRar, "unrar32.dll", "Unrar", ".RAR", "010101", Named, Packed, true, true, 8,
     MakePlainBinding<atRar>, MakeList<TRarArchiveList>, OptionsOf<&C::RarOptions>,
     DirectorySwitch<&C::RarOptions, eoRarIncludeDir>,
     SetDirectorySwitch<&C::RarOptions, eoRarIncludeDir>},
    {atZip, "Unzip32.dll", "UnZip", ".ZIP", "111111", NoFolders, Saved, true, true, 540,
     MakePlainBinding<atZip>, MakeList<TZipArchiveList>, OptionsOf<&C::ZipOptions>,
     DirectorySwitch<&C::ZipOptions, eoZipIncludeDir>,
     SetDirectorySwitch<&C::ZipOptions, eoZipIncludeDir>},
    {atYz1, "Yz1.dll", "Yz1", ".YZ1", "110010", NoFolders, NoRatio, false, true, 21,
     MakeBinding<TYz1Archive>, MakeList<TYz1ArchiveList>, OptionsOf<&C::Yz1Options>,
     DirectorySwitch<&C::Yz1Options, eoYz1IncludeDir>,
     SetDirectorySwitch<&C::Yz1Options, eoYz1IncludeDir>},
    {atGca, "UnGCA32.dll", "UnGCA", ".GCA", "010001", Named, NoRatio, true, true, 9,
     MakeBinding<TGcaArchive>, MakeList<TGcaArchiveList>, OptionsOf<&C::GcaOptions>,
     DirectorySwitch<&C::GcaOptions, eoGcaIncludeDir>,
     SetDirectorySwitch<&C::GcaOptions, eoGcaIncludeDir>},
    // The BGA library keeps its own folder rule and its own silent switch.
    {atBga, "Bga32.dll", "Bga", ".BZA .GZA", "111111", NoMember, NoRatio,
     true, false, 35,
     MakePlainBinding<atBga>, MakeList<TBgaArchiveList>, OptionsOf<&C::BgaOptions>,
     nullptr, nullptr},
    // A file without extension is taken for a BEL archive; nothing lists one.
    {atBel, "Unbel32.dll", "Bel", "", "000000", NoMember, NoRatio, true,
     false, 0, MakePlainBinding<atBel>, nullptr, nullptr, nullptr, nullptr},
};
// clang-format on

constexpr bool RowsInTypeOrder() {
  for (int type = 0; type < ArchiveTypeCount; ++type) {
    if (kFormats[type].type != type) return false;
  }
  return true;
}
static_assert(RowsInTypeOrder(), "kFormats has one row per TArchiveType, in order");

template <typename Field>
constexpr std::array<Field, ArchiveTypeCount> Column(Field TArchiveFormat::*field) {
  std::array<Field, ArchiveTypeCount> column{};
  for (int type = 0; type < ArchiveTypeCount; ++type) column[type] = kFormats[type].*field;
  return column;
}

}  // namespace

constinit const std::array<const char*, ArchiveTypeCount> ArchiveDllNames =
    Column(&TArchiveFormat::dllName);
constinit const std::array<const char*, ArchiveTypeCount> ArchiveDllPrefixes =
    Column(&TArchiveFormat::prefix);

const TArchiveFormat& ArchiveFormatOf(TArchiveType type) {
  if (type < atNone || type >= ArchiveTypeCount) return kFormats[atNone];
  return kFormats[type];
}

bool FormatHasExtension(const TArchiveFormat& format, std::string_view upperExt) {
  std::string_view rest = format.extensions;
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    if (rest.substr(0, end) == upperExt) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace archive
