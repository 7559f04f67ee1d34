// The members of a list: each kept as the library reported it, its texts
// made when first asked for, and the renames the LHA and BGA libraries offer.
#include <algorithm>
#include <cstring>

#include "archive/ArchiveCst.h"
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormats.h"
#include "archive/ArchiveList.h"
#include "archive/ArchiveListSupport.h"
#include "archive/ArchivePlatform.h"
#include "archive/ArchiveStrings.h"
#include "platform/text/text.h"

namespace archive {

namespace {

constexpr std::uint64_t kFileTimeUnitsPerDay = 864000000000ULL;
// Days from 1 January 1601 (FILETIME epoch) to 30 December 1899.
constexpr double kFileTimeEpochToDateTime = 109205.0;

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

// The index just behind the last "/" or "\" of a CP932 path (0 when there
// is none); the second byte of a double-byte character is never one.
std::size_t NameStart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (platform::text::IsCp932LeadByte(static_cast<unsigned char>(path[i]))) {
      ++i;
    } else if (IsPathDelimiter(path[i])) {
      start = i + 1;
    }
  }
  return std::min(start, path.size());
}

// Every occurrence of each of the characters removed from the text.
std::string RemoveChars(std::string text, std::string_view characters) {
  for (char c : characters) std::erase(text, c);
  return text;
}

// The folder followed by the name, with the separator between them when
// the folder is not empty and does not end in one already.
std::string JoinPath(const std::string& folder, const std::string& name, char separator) {
  if (folder.empty()) return name;
  if (IsPathDelimiter(folder.back())) return folder + name;
  return folder + separator + name;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 January 1601 to the given date.
std::int64_t DaysSince1601(int year, int month, int day) {
  std::int64_t days = 0;
  const int y = year - 1601;
  days += static_cast<std::int64_t>(y) * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

}  // namespace

std::uint64_t DosDateTimeToFileTime(std::uint16_t date, std::uint16_t time) {
  const int day = date & 0x1F;
  const int month = (date >> 5) & 0x0F;
  const int year = 1980 + (date >> 9);
  const int second = (time & 0x1F) * 2;
  const int minute = (time >> 5) & 0x3F;
  const int hour = time >> 11;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
  if (hour > 23 || minute > 59 || second > 59) return 0;
  const std::int64_t seconds =
      DaysSince1601(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return static_cast<std::uint64_t>(seconds) * 10000000ULL;
}

TDateTime FileTimeToDateTimeValue(std::uint64_t fileTime) {
  // FileTimeToSystemTime refuses values with the top bit set.
  if (fileTime >= 0x8000000000000000ULL) return 0;
  const std::uint64_t days = fileTime / kFileTimeUnitsPerDay;
  const std::uint64_t milliseconds = (fileTime % kFileTimeUnitsPerDay) / 10000;
  return static_cast<double>(days) - kFileTimeEpochToDateTime +
         static_cast<double>(milliseconds) / 86400000.0;
}

// ---------------------------------------------------------------------------
// TArchiveItem

TArchiveItem::TArchiveItem(TArchiveList* owner, const INDIVIDUALINFO& info) : owner_(owner) {
  if (!owner) throw ECommonArchiverError(SInvalidOwner);
  Assign(info);
}

std::uint32_t TArchiveItem::Attributes() {
  if (attributes_ != 0) return attributes_;
  const char* text = attributeText_;
  std::uint32_t value = 0;
  if (text[0] == 'A') value += 0x20;
  if (text[0] && text[1] == 'S') value += 0x04;
  if (text[0] && text[1] && text[2] == 'H') value += 0x02;
  if (text[0] && text[1] && text[2] && text[3] == 'R') value += 0x01;
  attributes_ = value;
  return attributes_;
}

std::uint64_t TArchiveItem::CompressedSize() const { return compressedSize_; }

std::uint64_t TArchiveItem::OriginalSize() const { return originalSize_; }

bool TArchiveItem::Rename(const std::string&) { return false; }

std::string TArchiveItem::FullName() const { return platform::text::Cp932ToUtf8(RawPath()); }

TArchiveItem::Texts& TArchiveItem::TextsMade() {
  if (!texts_) texts_ = std::make_unique<Texts>();
  return *texts_;
}

void TArchiveItem::SplitFullName() {
  Texts& texts = TextsMade();
  if (texts.nameSplit) return;
  const std::string_view path = RawPath();
  const std::size_t start = NameStart(path);
  texts.fileName = platform::text::Cp932ToUtf8(path.substr(start));
  texts.directory = platform::text::Cp932ToUtf8(path.substr(0, start));
  texts.nameSplit = true;
}

const std::string& TArchiveItem::FileName() {
  SplitFullName();
  return texts_->fileName;
}

const std::string& TArchiveItem::Directory() {
  SplitFullName();
  return texts_->directory;
}

// The conversion turns every byte it cannot map into "?": a name part of
// some bytes never becomes empty.
bool TArchiveItem::HasFileName() const { return NameStart(RawPath()) < RawPath().size(); }

std::uint64_t TArchiveItem::FileTime() {
  if (fileTime_ == 0) fileTime_ = DosDateTimeToFileTime(date_, time_);
  return fileTime_;
}

TDateTime TArchiveItem::DateTime() {
  const std::uint64_t fileTime = FileTime();
  return fileTime ? FileTimeToDateTimeValue(fileTime) : 0;
}

std::uint16_t TArchiveItem::Ratio() const { return ratio_; }

int TArchiveItem::IconIndex() {
  if (iconIndex_ < 0) iconIndex_ = ShellIconIndex(FullName(), Attributes());
  return iconIndex_;
}

const std::string& TArchiveItem::TypeName() {
  Texts& texts = TextsMade();
  if (texts.typeName.empty()) texts.typeName = ShellTypeName(FullName(), Attributes());
  return texts.typeName;
}

void TArchiveItem::Assign(const INDIVIDUALINFO& info) {
  originalSize_ = info.dwOriginalSize;
  compressedSize_ = info.dwCompressedSize;
  crc_ = info.dwCRC;
  flag_ = info.uFlag;
  osType_ = info.uOSType;
  ratio_ = info.wRatio;
  date_ = info.wDate;
  time_ = info.wTime;
  std::memcpy(attributeText_, info.szAttribute, sizeof attributeText_);
  std::memcpy(mode_, info.szMode, sizeof mode_);
  SetRawPath(RecordPath(info));
  fileTime_ = 0;
  attributes_ = 0;
  iconIndex_ = -1;
  texts_.reset();
}

INDIVIDUALINFO TArchiveItem::Info() const {
  INDIVIDUALINFO info{};
  info.dwOriginalSize = originalSize_;
  info.dwCompressedSize = compressedSize_;
  info.dwCRC = crc_;
  info.uFlag = flag_;
  info.uOSType = osType_;
  info.wRatio = ratio_;
  info.wDate = date_;
  info.wTime = time_;
  const std::string_view path = RawPath();
  std::memcpy(info.szFileName, path.data(), std::min(path.size(), sizeof info.szFileName));
  std::memcpy(info.szAttribute, attributeText_, sizeof info.szAttribute);
  std::memcpy(info.szMode, mode_, sizeof info.szMode);
  return info;
}

void TArchiveItem::SetRawPath(std::string_view raw) {
  raw = raw.substr(0, sizeof(INDIVIDUALINFO::szFileName));
  if (raw.empty()) {
    name_.reset();
  } else {
    name_ = std::make_unique_for_overwrite<char[]>(raw.size());
    std::memcpy(name_.get(), raw.data(), raw.size());
  }
  nameLength_ = static_cast<std::uint16_t>(raw.size());
}

void TArchiveItem::SetFullName(const std::string& path) {
  const std::string raw = platform::text::Utf8ToCp932(
      platform::text::AnsiLeft(path, sizeof(INDIVIDUALINFO::szFileName) - 1));
  SetRawPath(std::string_view(raw).substr(0, sizeof(INDIVIDUALINFO::szFileName) - 1));
  if (texts_) {
    texts_->fileName.clear();
    texts_->directory.clear();
    texts_->nameSplit = false;
  }
}

void TArchiveItem::Focus() { owner_->SetFocusedItem(this); }

void TArchiveItem::SetSelected(bool value) {
  if (value == selected_) return;
  selected_ = value;
  if (value) {
    owner_->SelectItem(this);
  } else {
    owner_->UnselectItem(this);
  }
}

namespace {

// The rename command of one library: its switches and the switch that
// carries the new path.
struct RenameCommand {
  TArchiveType library;
  const char* switches;
  const char* newPathSwitch;
  std::uint32_t reopenMode;
};

// The steps both renames share: clean the name, run the library's rename
// command, then refresh the member from the archive. adoptPath (when set)
// takes the new path for a member the archive no longer shows under it.
bool RenameMember(TArchiveItem& item, const std::string& newName, const RenameCommand& command,
                  const std::function<void(const std::string&)>& adoptPath) {
  const TArchiveFormat& format = ArchiveFormatOf(command.library);
  TArchive binding(format.dllName, format.prefix);
  if (newName.empty() || !platform::text::IsCp932Encodable(newName)) return false;
  const std::string cleaned = RemoveChars(newName, "\\/:*?\"<>|");
  if (cleaned == item.FileName()) return false;
  const std::string newPath = JoinPath(item.Directory(), cleaned, '/');
  const std::string list = item.Owner()->GetFileName();
  const std::string commandLine = FormatCommandLine(
      command.switches, {list, item.FullName(), std::string(command.newPathSwitch) + newPath});
  if (binding.Execute(ApplicationWindow(), commandLine, nullptr, 0) != 0) return false;
  OpenedArchive archive(binding, list, command.reopenMode);
  if (!archive.Handle()) return false;
  INDIVIDUALINFO info{};
  if (binding.FindFirst(archive.Handle(), newPath, &info) == 0) {
    item.Assign(info);
  } else if (adoptPath) {
    adoptPath(newPath);
  }
  return true;
}

}  // namespace

bool TLhaItem::Rename(const std::string& newName) {
  return RenameMember(*this, newName, {atLha, "n -n1 -p", "-gr", 0x102},
                      [this](const std::string& path) { SetFullName(path); });
}

bool TBgaItem::Rename(const std::string& newName) {
  return RenameMember(*this, newName, {atBga, "n", "-f", 2}, nullptr);
}

}  // namespace archive
