/*
 * Builds one static table of 64 rows and reads and writes the settings file through it. Each row
 * names an INI section, how its keys are made, a value type, and an accessor that maps a 0-based
 * element to a pointer into SettingsModel. Writing lists the key slots of a row range with
 * WriteOrder, where the font rows are interleaved per entry, and writes them inside one IniUpdate
 * that is committed at the end. Reading walks rows inside an IniReading session. A missing key
 * falls back to a default-constructed model, or to the field's present value for rows marked so,
 * and integers then get the reader's zero fix-up.
 */
#include "settings/SettingsFile.h"

#include <algorithm>
#include <stdexcept>

namespace settings {

namespace {

using S = SettingsModel;
using VT = ValueType;

// Accessors from a row element (0-based, in writing order) to its field.
template <auto Member>
FieldRef Single(S& m, int) {
  // The element is ignored, because a row built on a single field has exactly one key.
  return &(m.*Member);
}
template <auto Member>
FieldRef Element(S& m, int e) {
  // Model arrays are indexed from 1, so element e goes to slot e + 1: element 0 of MenuCaptions1
  // is MenuCaptions1[1], whose key is "1" in section "name1".
  return &(m.*Member)[e + 1];
}
template <auto Member>
FieldRef Line(S& m, int e) {
  // The elements run line by line within each button, so element 4 with three lines per button is
  // [2][2], which matches the key "2-2" that KeyOf builds for the same element.
  return &(m.*Member)[e / kMessageLines + 1][e % kMessageLines + 1];
}
template <auto... Members>
FieldRef OneOf(S& m, int e) {
  // The element picks a member by its place in the template list, and that list must follow the
  // order of the row's fixedKeys: for WindowSize, element 1 ("ww") is WindowWidth.
  FieldRef refs[] = {&(m.*Members)...};
  return refs[e];
}
template <auto Member>
FieldRef RectPart(S& m, int e) {
  ButtonRect& r = m.*Member;
  // The part order Left, Top, Width, Height matches the key order in the table, for example "bsl",
  // "bst", "bsw", "bsh".
  std::int32_t* parts[] = {&r.Left, &r.Top, &r.Width, &r.Height};
  return parts[e];
}
// "0"-"13" page 1, "14"-"27" page 2, "28"/"29" the check-all boxes.
FieldRef ClearReadOnlyFlag(S& m, int e) {
  // There are 30 elements, 2 × 14 + 2. Elements 0-13 map to ClearReadOnly1[1..14] and 14-27 to
  // ClearReadOnly2[1..14]. 28 and 29 map to ClearReadOnlyAll[1] and [2]. For example, element 20
  // is ClearReadOnly2[7].
  if (e < kSetupItems) return &m.ClearReadOnly1[e + 1];
  if (e < 2 * kSetupItems) return &m.ClearReadOnly2[e - kSetupItems + 1];
  return &m.ClearReadOnlyAll[e - 2 * kSetupItems + 1];
}

using Accessor = FieldRef (*)(S&, int);

// A numbered row starts its keys at 1 and is read by both programs, with no zero fix-up and no
// keeping of the present value; the helpers below change these defaults.
Row Numbered(int number, std::string_view section, std::string_view prefix, int count, VT type,
             std::string_view setting, Accessor field) {
  return Row{
      number, section, KeyFamily::Numbered, prefix, 1, count, {}, type, setting, field, false, true,
      0,      0};
}

Row Fixed(int number, std::string_view section, std::array<std::string_view, 4> keys, VT type,
          std::string_view setting, Accessor field) {
  // The count is the number of non-empty names, so the names must come first and without gaps:
  // KeyOf reads fixedKeys[element] for each element below the count. For example, {"file",
  // "file2"} gives 2.
  int count = static_cast<int>(
      std::count_if(keys.begin(), keys.end(), [](std::string_view k) { return !k.empty(); }));
  return Row{number, section, KeyFamily::Fixed, {},    0,     count,
             keys,   type,    setting,          field, false, true,
             0,      0};
}

// Each item has kMessageLines keys, so 17 menu buttons give 51 keys, "1-1" through "17-3".
Row Lines(int number, std::string_view section, int items, std::string_view setting,
          Accessor field) {
  return Row{number, section,    KeyFamily::MessageLines,
             {},     1,          items * kMessageLines,
             {},     VT::String, setting,
             field,  false,      true,
             0,      0};
}

// These modifiers take the row by value and return the changed copy, so they can wrap a builder
// call inside the table's initializer.
Row NotReadByRunner(Row row) {
  row.runnerReads = false;
  return row;
}
Row EditorKeepsPresentValue(Row row) {
  row.editorKeepsPresentValue = true;
  return row;
}
// Both programs see the stored number unchanged unless it is 0 and their value is non-zero.
Row ZeroBecomes(Row row, std::int32_t editor, std::int32_t runner) {
  row.editorZeroAs = editor;
  row.runnerZeroAs = runner;
  return row;
}
// Keys then run from prefix + "0"; ClearReadOnly uses this to get the keys "0" through "29".
Row FromZero(Row row) {
  row.firstNumber = 0;
  return row;
}

constexpr int kMenu = kMenuButtons;
constexpr int kSetup = kSetupItems;
// WriteOrder treats every row from the first to the last of these as one font group, so the four
// font rows must stay consecutive in the row enum.
constexpr int kFirstFontRow = row::ButtonFontSize;
constexpr int kLastFontRow = row::ButtonFontStyle;

const std::array<Row, kRowCount>& Table() {
  // The array is built once, on the first call. Its order must follow the row enum, because
  // RowNumber finds a row by position (number - 1) and not by the row's number field.
  static const std::array<Row, kRowCount> table = {
      Numbered(row::MenuCaptions1, "name1", "", kMenu, VT::String, "MenuCaptions1",
               Element<&S::MenuCaptions1>),
      Numbered(row::MenuTargets1, "path1", "", kMenu, VT::String, "MenuTargets1",
               Element<&S::MenuTargets1>),
      Numbered(row::MenuCaptions2, "name2", "", kMenu, VT::String, "MenuCaptions2",
               Element<&S::MenuCaptions2>),
      Numbered(row::MenuTargets2, "path2", "", kMenu, VT::String, "MenuTargets2",
               Element<&S::MenuTargets2>),
      Fixed(row::BackgroundNames, "bg", {"file", "file2"}, VT::String,
            "BackgroundName1, BackgroundName2", OneOf<&S::BackgroundName1, &S::BackgroundName2>),
      NotReadByRunner(Fixed(row::BackgroundPaths, "bg", {"temp", "temp2"}, VT::String,
                            "BackgroundPath1, BackgroundPath2",
                            OneOf<&S::BackgroundPath1, &S::BackgroundPath2>)),
      Fixed(row::BackgroundColor, "bg", {"color"}, VT::Integer, "BackgroundColor",
            Single<&S::BackgroundColor>),
      Fixed(row::ButtonTextColor, "back", {"color"}, VT::Integer, "ButtonTextColor",
            Single<&S::ButtonTextColor>),
      Fixed(row::AllMessagesAsTips, "tip", {"enable"}, VT::Boolean, "AllMessagesAsTips",
            Single<&S::AllMessagesAsTips>),
      Fixed(row::ButtonHoverColor, "button", {"color"}, VT::Integer, "ButtonHoverColor",
            Single<&S::ButtonHoverColor>),
      EditorKeepsPresentValue(Fixed(row::BackgroundFit, "haikei", {"strech"}, VT::Integer,
                                    "BackgroundFit", Single<&S::BackgroundFit>)),
      Fixed(row::MaximizeWindow, "window", {"max"}, VT::Boolean, "MaximizeWindow",
            Single<&S::MaximizeWindow>),
      Lines(row::MessageLines1, "mes1", kMenu, "MessageLines1", Line<&S::MessageLines1>),
      Numbered(row::MessageTip1, "mes1", "ch", kMenu, VT::Boolean, "MessageTip1",
               Element<&S::MessageTip1>),
      Numbered(row::MessageTip2, "mes2", "sh", kMenu, VT::Boolean, "MessageTip2",
               Element<&S::MessageTip2>),
      Numbered(row::MessageColor1, "mes1", "cm", kMenu, VT::Integer, "MessageColor1",
               Element<&S::MessageColor1>),
      Numbered(row::MessageColor2, "mes2", "sc", kMenu, VT::Integer, "MessageColor2",
               Element<&S::MessageColor2>),
      Lines(row::MessageLines2, "mes2", kMenu, "MessageLines2", Line<&S::MessageLines2>),
      Numbered(row::OneLineMessage, "hitokoto", "hit", 3, VT::String, "OneLineMessage",
               Element<&S::OneLineMessage>),
      Fixed(row::OneLineColor, "hitokoto", {"iro"}, VT::Integer, "OneLineColor",
            Single<&S::OneLineColor>),
      Fixed(row::WindowTitle, "hitokoto", {"windowtitle"}, VT::String, "WindowTitle",
            Single<&S::WindowTitle>),
      Fixed(row::OpeningEnabled, "opening", {"enabled"}, VT::Boolean, "OpeningEnabled",
            Single<&S::OpeningEnabled>),
      Fixed(row::OpeningFitWindow, "opening", {"resize"}, VT::Boolean, "OpeningFitWindow",
            Single<&S::OpeningFitWindow>),
      Fixed(row::OpeningImage, "opening", {"file"}, VT::String, "OpeningImage",
            Single<&S::OpeningImage>),
      Fixed(row::OpeningMusic, "opening", {"music"}, VT::String, "OpeningMusic",
            Single<&S::OpeningMusic>),
      Fixed(row::OpeningSeconds, "opening", {"time"}, VT::Integer, "OpeningSeconds",
            Single<&S::OpeningSeconds>),
      Fixed(row::OpeningKind, "opening", {"syurui"}, VT::Integer, "OpeningKind",
            Single<&S::OpeningKind>),
      Fixed(row::OpeningMovie, "opening", {"movie"}, VT::String, "OpeningMovie",
            Single<&S::OpeningMovie>),
      Fixed(row::CopyDestination, "set", {"syoki"}, VT::String, "CopyDestination",
            Single<&S::CopyDestination>),
      Numbered(row::SetupNames1, "set1", "fk", kSetup, VT::String, "SetupNames1",
               Element<&S::SetupNames1>),
      Numbered(row::SetupSources1, "set1", "ff", kSetup, VT::String, "SetupSources1",
               Element<&S::SetupSources1>),
      Numbered(row::SetupNames2, "set2", "sk", kSetup, VT::String, "SetupNames2",
               Element<&S::SetupNames2>),
      Numbered(row::SetupSources2, "set2", "sf", kSetup, VT::String, "SetupSources2",
               Element<&S::SetupSources2>),
      Numbered(row::DesktopLinks1, "desk", "fds", kSetup, VT::String, "DesktopLinks1",
               Element<&S::DesktopLinks1>),
      Numbered(row::DesktopLinks2, "desk", "sds", kSetup, VT::String, "DesktopLinks2",
               Element<&S::DesktopLinks2>),
      Numbered(row::StartMenuLinks1, "start", "ftm", kSetup, VT::String, "StartMenuLinks1",
               Element<&S::StartMenuLinks1>),
      Numbered(row::StartMenuLinks2, "start", "stm", kSetup, VT::String, "StartMenuLinks2",
               Element<&S::StartMenuLinks2>),
      Numbered(row::IsArchive1, "set1", "af", kSetup, VT::Boolean, "IsArchive1",
               Element<&S::IsArchive1>),
      Numbered(row::IsArchive2, "set2", "as", kSetup, VT::Boolean, "IsArchive2",
               Element<&S::IsArchive2>),
      FromZero(Numbered(row::ClearReadOnly, "yomi", "", 2 * kSetup + 2, VT::Boolean,
                        "ClearReadOnly1, ClearReadOnly2, ClearReadOnlyAll", ClearReadOnlyFlag)),
      Fixed(row::FixedButtons, "button", {"kani", "nakami", "2page"}, VT::Boolean,
            "ShowSetupButton, ShowContentsButton, ShowPage2Button",
            OneOf<&S::ShowSetupButton, &S::ShowContentsButton, &S::ShowPage2Button>),
      Lines(row::SetupMessageLines1, "kmes1", kSetup, "SetupMessageLines1",
            Line<&S::SetupMessageLines1>),
      Lines(row::SetupMessageLines2, "kmes2", kSetup, "SetupMessageLines2",
            Line<&S::SetupMessageLines2>),
      Numbered(row::SetupMessageTip1, "kmes1", "kc", kSetup, VT::Boolean, "SetupMessageTip1",
               Element<&S::SetupMessageTip1>),
      Numbered(row::SetupMessageTip2, "kmes2", "sk", kSetup, VT::Boolean, "SetupMessageTip2",
               Element<&S::SetupMessageTip2>),
      Numbered(row::SetupMessageColor1, "kmes1", "ki", kSetup, VT::Integer, "SetupMessageColor1",
               Element<&S::SetupMessageColor1>),
      Numbered(row::SetupMessageColor2, "kmes2", "si", kSetup, VT::Integer, "SetupMessageColor2",
               Element<&S::SetupMessageColor2>),
      Fixed(row::TimerEnabled, "timer", {"enabled"}, VT::Boolean, "TimerEnabled",
            Single<&S::TimerEnabled>),
      Fixed(row::TimerSeconds, "timer", {"time"}, VT::Integer, "TimerSeconds",
            Single<&S::TimerSeconds>),
      Fixed(row::TimerAction, "timer", {"dousa"}, VT::Integer, "TimerAction",
            Single<&S::TimerAction>),
      Fixed(row::TimerFile, "timer", {"file"}, VT::String, "TimerFile", Single<&S::TimerFile>),
      Numbered(row::ButtonLeft, "set", "bl", kMenu, VT::Integer, "ButtonLeft",
               Element<&S::ButtonLeft>),
      Numbered(row::ButtonTop, "set", "bt", kMenu, VT::Integer, "ButtonTop",
               Element<&S::ButtonTop>),
      Numbered(row::ButtonHeight, "set", "bh", kMenu, VT::Integer, "ButtonHeight",
               Element<&S::ButtonHeight>),
      Numbered(row::ButtonWidth, "set", "bw", kMenu, VT::Integer, "ButtonWidth",
               Element<&S::ButtonWidth>),
      Fixed(row::WindowSize, "set", {"wh", "ww"}, VT::Integer, "WindowHeight, WindowWidth",
            OneOf<&S::WindowHeight, &S::WindowWidth>),
      Fixed(row::SetupButtonRect, "set", {"bsl", "bst", "bsw", "bsh"}, VT::Integer,
            "SetupButtonRect", RectPart<&S::SetupButtonRect>),
      Fixed(row::BrowseButtonRect, "set", {"bcl", "bct", "bcw", "bch"}, VT::Integer,
            "BrowseButtonRect", RectPart<&S::BrowseButtonRect>),
      Fixed(row::Page2ButtonRect, "set", {"b2l", "b2t", "b2w", "b2h"}, VT::Integer,
            "Page2ButtonRect", RectPart<&S::Page2ButtonRect>),
      Fixed(row::ExtraButtonRect, "set", {"bel", "bet", "bew", "beh"}, VT::Integer,
            "ExtraButtonRect", RectPart<&S::ExtraButtonRect>),
      // The editor keeps a 0 (its font dialog shows 9 for it), so that a
      // load and a save never change a size the author did not set.
      ZeroBecomes(Numbered(row::ButtonFontSize, "size", "", kFontEntries, VT::Integer,
                           "ButtonFontSize", Element<&S::ButtonFontSize>),
                  0, 14),
      Numbered(row::ButtonFontName, "fontname", "", kFontEntries, VT::String, "ButtonFontName",
               Element<&S::ButtonFontName>),
      Numbered(row::ButtonFontColor, "color", "", kFontEntries, VT::Integer, "ButtonFontColor",
               Element<&S::ButtonFontColor>),
      Numbered(row::ButtonFontStyle, "style", "", kFontEntries, VT::Integer, "ButtonFontStyle",
               Element<&S::ButtonFontStyle>),
  };
  return table;
}

const SettingsModel& Defaults() {
  // Every field of this default-constructed model is the value a reader takes when a key is
  // missing, unless the row keeps the present value.
  static const SettingsModel defaults;
  return defaults;
}

// Read-only view of a field of a model that is not to be changed.
FieldRef ConstField(const Row& row, const SettingsModel& model, int element) {
  // The const_cast only lets the shared accessor signature serve a const model; the callers here
  // only read through the returned pointer.
  return row.field(const_cast<SettingsModel&>(model), element);
}

void CheckRange(int firstRow, int lastRow) {
  // Row numbers run from 1 to kRowCount. A range outside that, or a reversed one such as 5-3,
  // throws std::out_of_range before anything is read or written.
  if (firstRow < 1 || lastRow > kRowCount || firstRow > lastRow) {
    throw std::out_of_range("settings rows " + std::to_string(firstRow) + "-" +
                            std::to_string(lastRow));
  }
}

void WriteSlot(platform::IniFile& ini, const KeySlot& slot, const SettingsModel& model) {
  const Row& row = *slot.row;
  FieldRef field = ConstField(row, model, slot.element);
  // The row's type decides which pointer the variant must hold; an accessor that returned another
  // pointer type would make std::get throw std::bad_variant_access.
  switch (row.type) {
    case ValueType::String:
      ini.WriteString(row.section, slot.key, *std::get<std::string*>(field));
      break;
    case ValueType::Integer:
      ini.WriteInteger(row.section, slot.key, *std::get<std::int32_t*>(field));
      break;
    case ValueType::Boolean:
      ini.WriteBool(row.section, slot.key, *std::get<bool*>(field));
      break;
  }
}

void ReadElement(const platform::IniFile& ini, const Row& row, int element, SettingsModel& model,
                 Reader reader) {
  // Rows the runner does not read (the background paths) keep whatever the runner's model already
  // holds.
  if (reader == Reader::Runner && !row.runnerReads) return;
  std::string key = KeyOf(row, element);
  FieldRef field = row.field(model, element);
  bool keepPresent = reader == Reader::Editor && row.editorKeepsPresentValue;
  // For a row the editor keeps, a missing key leaves the field as it is; otherwise the default
  // model's field is the fallback. BackgroundFit is the one row marked this way.
  FieldRef fallback = keepPresent ? field : ConstField(row, Defaults(), element);
  switch (row.type) {
    case ValueType::String:
      *std::get<std::string*>(field) =
          ini.ReadString(row.section, key, *std::get<std::string*>(fallback));
      break;
    case ValueType::Integer: {
      std::int32_t value = ini.ReadInteger(row.section, key, *std::get<std::int32_t*>(fallback));
      // For the runner, a font size read as 0 becomes 14, and so does a missing one, since its
      // default is 0. The editor's value is 0, which means no fix-up, so it keeps the 0 and a load
      // followed by a save writes the same number back.
      std::int32_t zeroAs = reader == Reader::Editor ? row.editorZeroAs : row.runnerZeroAs;
      *std::get<std::int32_t*>(field) = (value == 0 && zeroAs != 0) ? zeroAs : value;
      break;
    }
    case ValueType::Boolean:
      *std::get<bool*>(field) = ini.ReadBool(row.section, key, *std::get<bool*>(fallback));
      break;
  }
}

void ReadRow(const platform::IniFile& ini, const Row& row, SettingsModel& model, Reader reader) {
  // Each element is read on its own, so every key that is missing falls back separately from the
  // row's other keys.
  for (int element = 0; element < row.count; ++element) {
    ReadElement(ini, row, element, model, reader);
  }
}

}  // namespace

std::span<const Row> Rows() { return Table(); }

const Row& RowNumber(int number) {
  // A single number is checked as a one-row range, so 0 or 65 throws instead of indexing outside
  // the table.
  CheckRange(number, number);
  return Table()[number - 1];
}

std::string KeyOf(const Row& row, int element) {
  // For example, a Numbered row with prefix "bl" gives "bl1" for element 0, ClearReadOnly gives
  // "0" for element 0, and a MessageLines row gives "2-2" for element 4.
  switch (row.family) {
    case KeyFamily::Fixed:
      return std::string(row.fixedKeys[element]);
    case KeyFamily::Numbered:
      return std::string(row.prefix) + std::to_string(row.firstNumber + element);
    case KeyFamily::MessageLines:
      return std::to_string(element / kMessageLines + 1) + "-" +
             std::to_string(element % kMessageLines + 1);
  }
  // Reached only for a family value outside the enum's named cases.
  return std::string();
}

std::vector<KeySlot> WriteOrder(int firstRow, int lastRow) {
  CheckRange(firstRow, lastRow);
  std::vector<KeySlot> order;
  auto add = [&](const Row& row, int element) {
    order.push_back(KeySlot{&row, element, KeyOf(row, element)});
  };
  for (int number = firstRow; number <= lastRow; ++number) {
    const Row& row = RowNumber(number);
    // Rows outside the font group are written one element after another.
    if (number < kFirstFontRow || number > kLastFontRow) {
      for (int element = 0; element < row.count; ++element) add(row, element);
      continue;
    }
    // Font entries: size, name, colour and style of entry 1, then of entry 2...
    int groupEnd = std::min(lastRow, kLastFontRow);
    for (int element = 0; element < kFontEntries; ++element) {
      for (int font = number; font <= groupEnd; ++font) add(RowNumber(font), element);
    }
    // The rest of the group has already been added, so the loop's increment moves past it.
    number = groupEnd;
  }
  return order;
}

void WriteRows(platform::IniFile& ini, const SettingsModel& model, int firstRow, int lastRow) {
  // Commit is reached only after every slot has been written; an exception from any slot leaves
  // the loop before Commit.
  platform::IniUpdate update(ini);
  for (const KeySlot& slot : WriteOrder(firstRow, lastRow)) WriteSlot(ini, slot, model);
  update.Commit();
}

void ReadRows(const platform::IniFile& ini, SettingsModel& model, Reader reader, int firstRow,
              int lastRow) {
  CheckRange(firstRow, lastRow);
  // The session stays open for every row of the range, so all reads share it.
  const platform::IniReading session(ini);
  for (int number = firstRow; number <= lastRow; ++number) {
    ReadRow(ini, RowNumber(number), model, reader);
  }
}

void ReadRows(const platform::IniFile& ini, SettingsModel& model, Reader reader,
              std::span<const int> rows) {
  const platform::IniReading session(ini);
  // Rows are read in the given order, and each number is checked only when it is reached: a bad
  // number throws after the earlier rows have already been stored in the model.
  for (int number : rows) ReadRow(ini, RowNumber(number), model, reader);
}

void ReadSection(const platform::IniFile& ini, SettingsModel& model, Reader reader,
                 std::string_view section) {
  const platform::IniReading session(ini);
  // The match is by exact section name, so one section can span rows that are far apart in the
  // table ("set" covers CopyDestination and the layout rows). A name no row uses reads nothing.
  for (const Row& row : Rows()) {
    if (row.section == section) ReadRow(ini, row, model, reader);
  }
}

}  // namespace settings
