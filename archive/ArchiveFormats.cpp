/*
 * Builds one compile-time table of archive formats, with one row per TArchiveType, and the lookups
 * that read it. Small templates supply each row's function pointers: a binding factory, a
 * member-list factory, an options accessor and a folder-switch pair. A static_assert proves that
 * row i holds type i, so indexing by the enumerator is sound. The library-name and prefix columns
 * are copied into constant arrays that the binding constructors read. ArchiveFormats,
 * ArchiveFormatOf and FormatHasExtension are the ways other code reaches the rows.
 */
#include "archive/ArchiveFormats.h"

#include <array>

#include "archive/ArchiveCtrls.h"
#include "archive/ArchiveInterface.h"
#include "archive/ArchiveList.h"

namespace archive {

namespace {

// Factory for formats with a binding class of their own. Each instantiation is a plain function,
// so its address fits the row's createArchiver pointer.
template <typename Binding>
IArchivePtr MakeBinding() {
  return std::make_shared<Binding>();
}

// Formats without a class of their own: TArchive with the row's names.
template <TArchiveType Type>
IArchivePtr MakePlainBinding() {
  // Reads the row of Type when called and copies its library name and prefix into the new
  // TArchive. For atCab this builds TArchive("cab32.dll", "Cab").
  const TArchiveFormat& format = ArchiveFormatOf(Type);
  return std::make_shared<TArchive>(format.dllName, format.prefix);
}

// Factory for one format's member list. The list gets the file name, a fixed true as its second
// argument, and the shared binding reference moved into it.
template <typename List>
std::unique_ptr<TArchiveList> MakeList(const std::string& fileName, IArchivePtr archiver) {
  return std::make_unique<List>(fileName, true, std::move(archiver));
}

// Options is a pointer to a TArchiveControl member function that returns the format's options by
// reference. The row stores this instantiation, so callers reach the options without switching on
// the type.
template <auto Options>
TArchiveOptions* OptionsOf(TArchiveControl& control) {
  return &(control.*Options)();
}

// Each (Options, IncludeDir) pair yields its own constant pair of captureless lambdas. These
// convert to the plain function pointers of TFolderSwitch. Rows without a switch leave both
// pointers null.
template <auto Options, auto IncludeDir>
constexpr TFolderSwitch kFolderSwitch = {
    [](TArchiveControl& control) {
      return (control.*Options)().ExtractOptions.Contains(IncludeDir);
    },
    [](TArchiveControl& control, bool on) {
      auto& extract = (control.*Options)().ExtractOptions;
      // Turning the switch on adds IncludeDir to the extract set, and turning it off removes it.
      // Other extract options are left as they were.
      if (on) {
        extract.Include(IncludeDir);
      } else {
        extract.Exclude(IncludeDir);
      }
    }};

using enum TAcceptRule;
using enum TRatioDisplay;
using C = TArchiveControl;

// clang-format off
constexpr TArchiveFormat kFormats[ArchiveTypeCount] = {
    {.type = atNone, .dllName = "", .prefix = "", .extensions = "", .offered = "000000",
     .accept = NoMember, .ratio = NoRatio, .showsCompressedSize = true, .followsSilentMode = false,
     .minimumVersion = 0, .reportsCompressProgress = false, .escapesWildcards = false,
     .createArchiver = nullptr, .createList = nullptr, .options = nullptr, .folderSwitch = {}},
    {.type = atLha, .dllName = "Unlha32.dll", .prefix = "Unlha", .extensions = ".LZH",
     .offered = "111111", .accept = NoFolders, .ratio = Inverted, .showsCompressedSize = true,
     .followsSilentMode = true, .minimumVersion = 180, .reportsCompressProgress = true,
     .escapesWildcards = false, .createArchiver = MakeBinding<TLhaArchive>,
     .createList = MakeList<TLhaArchiveList>, .options = OptionsOf<&C::LhaOptions>,
     .folderSwitch = kFolderSwitch<&C::LhaOptions, eoLhaIncludeDir>},
    {.type = atCab, .dllName = "cab32.dll", .prefix = "Cab", .extensions = ".CAB",
     .offered = "110111", .accept = NoFolders, .ratio = NoRatio, .showsCompressedSize = false,
     .followsSilentMode = true, .minimumVersion = 95, .reportsCompressProgress = false,
     .escapesWildcards = false, .createArchiver = MakePlainBinding<atCab>,
     .createList = MakeList<TCabArchiveList>, .options = OptionsOf<&C::CabOptions>,
     .folderSwitch = kFolderSwitch<&C::CabOptions, eoCabIncludeDir>},
    {.type = atTar, .dllName = "Tar32.dll", .prefix = "Tar",
     .extensions = ".TAR .TAZ .GZ .Z .TGZ .BZ2", .offered = "110111", .accept = Named,
     .ratio = NoRatio, .showsCompressedSize = false, .followsSilentMode = true,
     .minimumVersion = 219, .reportsCompressProgress = false, .escapesWildcards = false,
     .createArchiver = MakeBinding<TTarArchive>, .createList = MakeList<TTarArchiveList>,
     .options = OptionsOf<&C::TarOptions>,
     .folderSwitch = kFolderSwitch<&C::TarOptions, eoTarIncludeDir>},
    {.type = atArj, .dllName = "Unarj32j.dll", .prefix = "Unarj", .extensions = ".ARJ",
     .offered = "010101", .accept = Named, .ratio = Inverted, .showsCompressedSize = true,
     .followsSilentMode = true, .minimumVersion = 46, .reportsCompressProgress = false,
     .escapesWildcards = false, .createArchiver = MakePlainBinding<atArj>,
     .createList = MakeList<TArjArchiveList>, .options = OptionsOf<&C::ArjOptions>,
     .folderSwitch = kFolderSwitch<&C::ArjOptions, eoArjIncludeDir>},
    {.type = atRar, .dllName = "unrar32.dll", .prefix = "Unrar", .extensions = ".RAR",
     .offered = "010101", .accept = Named, .ratio = Inverted, .showsCompressedSize = true,
     .followsSilentMode = true, .minimumVersion = 8, .reportsCompressProgress = false,
     .escapesWildcards = false, .createArchiver = MakePlainBinding<atRar>,
     .createList = MakeList<TRarArchiveList>, .options = OptionsOf<&C::RarOptions>,
     .folderSwitch = kFolderSwitch<&C::RarOptions, eoRarIncludeDir>},
    {.type = atZip, .dllName = "Unzip32.dll", .prefix = "UnZip", .extensions = ".ZIP",
     .offered = "111111", .accept = NoFolders, .ratio = Direct, .showsCompressedSize = true,
     .followsSilentMode = true, .minimumVersion = 540, .reportsCompressProgress = false,
     .escapesWildcards = true, .createArchiver = MakePlainBinding<atZip>,
     .createList = MakeList<TZipArchiveList>, .options = OptionsOf<&C::ZipOptions>,
     .folderSwitch = kFolderSwitch<&C::ZipOptions, eoZipIncludeDir>},
    {.type = atYz1, .dllName = "Yz1.dll", .prefix = "Yz1", .extensions = ".YZ1",
     .offered = "110010", .accept = NoFolders, .ratio = NoRatio, .showsCompressedSize = false,
     .followsSilentMode = true, .minimumVersion = 21, .reportsCompressProgress = false,
     .escapesWildcards = false, .createArchiver = MakeBinding<TYz1Archive>,
     .createList = MakeList<TYz1ArchiveList>, .options = OptionsOf<&C::Yz1Options>,
     .folderSwitch = kFolderSwitch<&C::Yz1Options, eoYz1IncludeDir>},
    {.type = atGca, .dllName = "UnGCA32.dll", .prefix = "UnGCA", .extensions = ".GCA",
     .offered = "010001", .accept = Named, .ratio = NoRatio, .showsCompressedSize = true,
     .followsSilentMode = true, .minimumVersion = 9, .reportsCompressProgress = false,
     .escapesWildcards = false, .createArchiver = MakeBinding<TGcaArchive>,
     .createList = MakeList<TGcaArchiveList>, .options = OptionsOf<&C::GcaOptions>,
     .folderSwitch = kFolderSwitch<&C::GcaOptions, eoGcaIncludeDir>},
    // BGA options stay out of the control's silent mode, and a drag leaves
    // their folder switch as it is.
    {.type = atBga, .dllName = "Bga32.dll", .prefix = "Bga", .extensions = ".BZA .GZA",
     .offered = "111111", .accept = NoMember, .ratio = NoRatio, .showsCompressedSize = true,
     .followsSilentMode = false, .minimumVersion = 35, .reportsCompressProgress = false,
     .escapesWildcards = false, .createArchiver = MakePlainBinding<atBga>,
     .createList = MakeList<TBgaArchiveList>, .options = OptionsOf<&C::BgaOptions>,
     .folderSwitch = {}},
    // A file without extension is taken for a BEL archive; no list opens one.
    {.type = atBel, .dllName = "Unbel32.dll", .prefix = "Bel", .extensions = "",
     .offered = "000000", .accept = NoMember, .ratio = NoRatio, .showsCompressedSize = true,
     .followsSilentMode = false, .minimumVersion = 0, .reportsCompressProgress = false,
     .escapesWildcards = false, .createArchiver = MakePlainBinding<atBel>, .createList = nullptr,
     .options = nullptr, .folderSwitch = {}},
};
// clang-format on

constexpr bool RowsInTypeOrder() {
  // Checks, for each index, that row i carries type i, so kFormats[type] is always that type's
  // row. Because index 0 must hold type 0, this also makes row 0 the atNone row.
  for (int type = 0; type < ArchiveTypeCount; ++type) {
    if (kFormats[type].type != type) return false;
  }
  return true;
}
// Reordering or dropping a row fails the build here, rather than handing out another format's row
// at run time.
static_assert(RowsInTypeOrder(), "kFormats has one row per TArchiveType, in order");

// Copies one field from every row into an array, in type order, at compile time. For example,
// Column(&TArchiveFormat::prefix)[atLha] is "Unlha".
template <typename Field>
constexpr std::array<Field, ArchiveTypeCount> Column(Field TArchiveFormat::*field) {
  std::array<Field, ArchiveTypeCount> column{};
  for (int type = 0; type < ArchiveTypeCount; ++type) column[type] = kFormats[type].*field;
  return column;
}

}  // namespace

// constinit forces these arrays to be filled during constant initialization. They are therefore
// ready before any dynamic initialization reads them, such as the default dllName arguments of the
// binding constructors.
constinit const std::array<const char*, ArchiveTypeCount> ArchiveDllNames =
    Column(&TArchiveFormat::dllName);
constinit const std::array<const char*, ArchiveTypeCount> ArchiveDllPrefixes =
    Column(&TArchiveFormat::prefix);

// The span covers all ArchiveTypeCount rows, atNone included. It refers to the static table, so it
// stays valid for the life of the program.
std::span<const TArchiveFormat> ArchiveFormats() { return kFormats; }

const TArchiveFormat& ArchiveFormatOf(TArchiveType type) {
  // Any value below atNone, or at or past ArchiveTypeCount, falls back to the atNone row, whose
  // factory and options pointers are null.
  if (type < atNone || type >= ArchiveTypeCount) return kFormats[atNone];
  return kFormats[type];
}

// Walks the space-separated list one word at a time and compares each whole word exactly and
// case-sensitively, so callers must pass the extension upper-cased with its dot. Trace for ".GZ"
// against ".TAR .TAZ .GZ": ".TAR" and ".TAZ" miss, then the last word has no space after it, find
// gives npos, substr takes the rest, and ".GZ" matches. An empty list, as for atNone and atBel,
// never enters the loop and answers false.
bool FormatHasExtension(const TArchiveFormat& format, std::string_view upperExt) {
  std::string_view rest = format.extensions;
  while (!rest.empty()) {
    const std::size_t end = rest.find(' ');
    if (rest.substr(0, end) == upperExt) return true;
    // Nothing follows the last word, so the loop stops here and remove_prefix never receives npos
    // + 1.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace archive
