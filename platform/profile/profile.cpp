#include "platform/profile/profile.h"

#include <sys/stat.h>

#include <climits>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "platform/profile/ini_disk.h"
#include "platform/profile/ini_document.h"

namespace platform {

using ini::Document;
using ini::FileStamp;
using ini::InspectTarget;
using ini::LastLine;
using ini::Line;
using ini::LineEnd;
using ini::LowerName;
using ini::Parse;
using ini::ReadBounded;
using ini::ReadValue;
using ini::ReplaceWhole;
using ini::Section;
using ini::Serialize;
using ini::StampOf;
using ini::StatTarget;
using ini::StoredValue;
using ini::Terminate;

namespace {

// Hexadecimal digits; a value beyond the 32-bit signed range fails.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  long long value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + digit;
    if (value > INT_MAX) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHex(text.substr(2));
  }
  if (!text.empty() && text[0] == '$') return ParseHex(text.substr(1));
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error(platform::files::ShownPath(path) + " に書き込めません") {}

struct IniFile::Impl {
  std::string windowsPath;
  std::string posixPath;
  bool resolved = false;
  bool loaded = false;
  bool unreadable = false;  // it exists but could not be read: never written over
  FileStamp stamp;
  Document doc;
  int updateLevel = 0;
  bool held = false;             // changes not yet on disk
  bool writableChecked = false;  // for the update in progress
  int readLevel = 0;
  bool readChecked = false;  // the disk was asked in the read session in progress

  void Resolve() {
    posixPath = files::ToPosix(windowsPath);
    resolved = true;
  }

  // Reads the file once, and again only when it changed on disk; changes
  // held for an update are the content until they are written. Within a
  // read session the disk is asked once.
  void EnsureCurrent() {
    if (held || (readLevel > 0 && readChecked)) return;
    readChecked = readLevel > 0;
    if (!resolved) Resolve();
    FileStamp now = StampOf(posixPath);
    if (!now.exists && !posixPath.empty() && !loaded) {
      // The name may exist in another case by now.
      Resolve();
      now = StampOf(posixPath);
    }
    if (loaded && now == stamp) return;
    doc = Document();
    unreadable = false;
    if (now.exists) {
      // A file too large to be settings counts as unreadable: it reads as
      // empty and is never written over.
      if (std::optional<std::string> content = ReadBounded(posixPath, now)) {
        doc = Parse(*content);
      } else {
        unreadable = true;
      }
    }
    stamp = now;
    loaded = true;
  }

  void BeginRead() { ++readLevel; }
  void EndRead() {
    if (readLevel > 0 && --readLevel == 0) readChecked = false;
  }

  const Line* Find(std::string_view section, std::string_view key) {
    EnsureCurrent();
    auto found = doc.index.find(doc.Lower(section));
    if (found == doc.index.end()) return nullptr;
    Section& s = doc.sections[found->second];
    const auto& keys = s.Keys();
    auto line = keys.find(doc.Lower(key));
    return line == keys.end() ? nullptr : &s.lines[line->second];
  }

  Section& SectionFor(const std::string& name) {
    std::string lower = LowerName(name, doc.unicode);
    auto found = doc.index.find(lower);
    if (found != doc.index.end()) return doc.sections[found->second];
    if (Line* last = LastLine(doc)) Terminate(*last);
    doc.index.emplace(lower, doc.sections.size());
    Section& section = doc.AddSection();
    section.hasHeader = true;
    section.header.text = "[" + name + "]";
    section.header.end = LineEnd::CrLf;
    return section;
  }

  // Throws before anything changes when the write would be refused; within
  // an update the disk is asked once.
  void RequireWritable() {
    if (unreadable) throw IniWriteError(windowsPath);
    if (writableChecked) return;
    std::string target;
    struct stat old;
    bool exists = !posixPath.empty() && StatTarget(posixPath, target, old);
    if (posixPath.empty() || IsWriteRefused(InspectTarget(target, exists ? &old : nullptr))) {
      throw IniWriteError(windowsPath);
    }
    writableChecked = updateLevel > 0;
  }

  void Store(std::string_view section, std::string_view key, std::string_view value) {
    EnsureCurrent();
    RequireWritable();
    std::string fileValue = doc.Encode(value);
    for (char& c : fileValue) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    std::string fileKey = doc.Encode(key);
    Section& s = SectionFor(doc.Encode(section));
    std::string lowerKey = LowerName(fileKey, doc.unicode);
    auto found = s.Keys().find(lowerKey);
    if (found != s.keys.end()) {
      Line& line = s.lines[found->second];
      fileValue = KeptBytes(line, value, std::move(fileValue));
      line.text.resize(line.valueStart);
      line.text += fileValue;
    } else {
      Line line;
      line.text = fileKey + "=" + fileValue;
      line.end = LineEnd::CrLf;
      line.keyed = true;
      line.valueStart = static_cast<std::uint32_t>(fileKey.size() + 1);
      std::size_t at = InsertPosition(s);
      if (at > 0)
        Terminate(s.lines[at - 1]);
      else if (s.hasHeader)
        Terminate(s.header);
      s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
      if (at + 1 < s.lines.size())
        s.Reindex();
      else
        s.keys.emplace(lowerKey, at);
    }
    Changed();
  }

  // A value written back as it was read keeps the bytes it was read from,
  // also those that no text can give (invalid CP932 that reads as "?", a
  // character of a Unicode file that CP932 cannot hold).
  std::string KeptBytes(const Line& line, std::string_view value, std::string fileValue) const {
    std::string_view stored = StoredValue(doc, line);
    if (fileValue == stored || ReadValue(doc, line) != value) return fileValue;
    return std::string(stored);
  }

  // After the section's last key line, so that blank lines and comments
  // that close the section stay below the keys.
  static std::size_t InsertPosition(const Section& s) {
    for (std::size_t i = s.lines.size(); i > 0; --i) {
      if (s.lines[i - 1].keyed) return i;
    }
    return s.hasHeader ? 0 : s.lines.size();
  }

  void Remove(std::string_view section, std::string_view key) {
    EnsureCurrent();
    auto found = doc.index.find(doc.Lower(section));
    if (found == doc.index.end()) return;
    Section& s = doc.sections[found->second];
    auto line = s.Keys().find(doc.Lower(key));
    if (line == s.keys.end()) return;
    RequireWritable();
    s.lines.erase(s.lines.begin() + static_cast<std::ptrdiff_t>(line->second));
    s.Reindex();
    Changed();
  }

  void Changed() {
    held = true;
    if (updateLevel == 0) Flush();
  }

  void BeginUpdate() { ++updateLevel; }

  void EndUpdate() {
    if (updateLevel == 0 || --updateLevel > 0) return;
    writableChecked = false;
    if (held) Flush();
  }

  void Flush() {
    std::optional<FileStamp> written = WriteToDisk();
    held = false;
    if (!written) {
      loaded = false;  // the document no longer matches the disk
      throw IniWriteError(windowsPath);
    }
    stamp = *written;
  }

  std::optional<FileStamp> WriteToDisk() {
    if (posixPath.empty() || unreadable) return std::nullopt;
    std::string target;
    struct stat old;
    bool exists = StatTarget(posixPath, target, old);
    if (IsWriteRefused(InspectTarget(target, exists ? &old : nullptr))) return std::nullopt;
    return ReplaceWhole(target, Serialize(doc));
  }

  ~Impl() {
    if (!held) return;
    try {
      Flush();
    } catch (...) {
      // Nothing more can be done for writes that were never committed.
    }
  }
};

IniFile::IniFile(std::string windowsPath) : impl_(std::make_unique<Impl>()) {
  impl_->windowsPath = std::move(windowsPath);
}

IniFile::~IniFile() = default;

const std::string& IniFile::FileName() const { return impl_->windowsPath; }

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const Line* line = impl_->Find(section, key);
  if (!line) return std::string(defaultValue);
  return ReadValue(impl_->doc, *line);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  return ParseProfileInteger(ReadString(section, key, "")).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  impl_->Store(section, key, value);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  impl_->Remove(section, key);
}

void IniFile::BeginUpdate() { impl_->BeginUpdate(); }

void IniFile::BeginRead() const { impl_->BeginRead(); }

void IniFile::EndRead() const { impl_->EndRead(); }

IniReading::IniReading(const IniFile& file) : file_(file) { file.BeginRead(); }

IniReading::~IniReading() { file_.EndRead(); }

void IniFile::EndUpdate() { impl_->EndUpdate(); }

IniUpdate::IniUpdate(IniFile& file) : file_(&file) { file.BeginUpdate(); }

IniUpdate::~IniUpdate() {
  if (!file_) return;
  try {
    file_->EndUpdate();
  } catch (...) {
    // Already on the way out with another error.
  }
}

void IniUpdate::Commit() {
  IniFile* file = file_;
  file_ = nullptr;
  file->EndUpdate();
}

}  // namespace platform
