// What the components know of each archive format, one row per type: the
// library that reads it, how files are recognised as it, what the control
// offers for it and how the list view shows its members. Every switch on
// TArchiveType reads this table instead of keeping its own copy.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "archive/ArchiveTypes.h"

namespace archive {

class IArchive;
class TArchiveControl;
class TArchiveList;
class TArchiveOptions;

// Which members the control lists.
enum class TAcceptRule {
  NoMember,   // no member
  NoFolders,  // members without the folder attribute
  Named,      // members with a file name (the libraries list folders as "dir\")
};

// How the list view shows a member's ratio (per mille, as the library
// reports it).
enum class TRatioDisplay {
  NoRatio,   // not shown ("-%")
  Inverted,  // as 100 % less the ratio: the share saved
  Direct,    // as the ratio itself
};

// An extract switch of the control's options: whether it is on, and
// turning it on or off.
struct TFolderSwitch {
  bool (*isOn)(TArchiveControl& control) = nullptr;
  void (*turn)(TArchiveControl& control, bool on) = nullptr;
};

struct TArchiveFormat {
  TArchiveType type;
  const char* dllName;  // "" for atNone
  const char* prefix;   // of every export; the command entry is the prefix alone
  // Upper-case extensions that name the format, each with its dot, separated
  // by spaces.
  const char* extensions;
  // Which TArcOperation 0..5 the control offers ('1'), "000000" for none.
  const char* offered;
  TAcceptRule accept;
  TRatioDisplay ratio;
  bool showsCompressedSize;
  // Whether the control's silent mode and registry setting reach the options.
  bool followsSilentMode;
  unsigned minimumVersion;  // of the library, as GetVersion answers
  // Whether the library reports its progress while compressing too.
  bool reportsCompressProgress;
  // Whether a command can name a file "*" or "?" as itself (escaped).
  bool escapesWildcards;
  // The binding of the library (nullptr for atNone).
  std::shared_ptr<IArchive> (*createArchiver)();
  // The member list over a binding (nullptr where the control opens none).
  std::unique_ptr<TArchiveList> (*createList)(const std::string& fileName,
                                              std::shared_ptr<IArchive> archiver);
  // The control's options of the format (nullptr where it has none).
  TArchiveOptions* (*options)(TArchiveControl& control);
  // The extract switch that keeps members' folders (none where a drag
  // leaves it as it is).
  TFolderSwitch folderSwitch;
};

// Every row, atNone first, in the order of TArchiveType.
std::span<const TArchiveFormat> ArchiveFormats();
// The row of a type; the atNone row for a value outside the enumeration.
const TArchiveFormat& ArchiveFormatOf(TArchiveType type);
// Whether the space-separated list holds the upper-case extension.
bool FormatHasExtension(const TArchiveFormat& format, std::string_view upperExt);

}  // namespace archive
