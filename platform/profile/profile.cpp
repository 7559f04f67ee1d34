#include "platform/profile/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/whole_file.h"
#include "platform/text/text.h"

namespace platform {

namespace {

constexpr std::size_t kReadLimit = 2047;  // the profile API's 2048-byte buffer, less the NUL
const char* const kNewLine = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII-only lower case of the file's text; trail bytes of CP932
// double-byte characters are left alone (UTF-8 has no ASCII inside its
// characters).
std::string LowerName(std::string_view text, bool unicode = false) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (!unicode && text::IsCp932LeadByte(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    }
  }
  return out;
}

// The largest file read: some seventy times a settings file with every
// field filled, far below what would make reading cost memory and time.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// How a line ends: "", "\n", "\r" or "\r\n".
enum class LineEnd : std::uint8_t { None, Lf, Cr, CrLf };

std::string_view EndText(LineEnd end) {
  switch (end) {
    case LineEnd::Lf:
      return "\n";
    case LineEnd::Cr:
      return "\r";
    case LineEnd::CrLf:
      return kNewLine;
    case LineEnd::None:
      break;
  }
  return {};
}

// A line of the file, kept byte for byte with its own line end. A run of
// lines that are neither keys nor headers (blank lines, comments, foreign
// text) is one Line holding the inner line ends in its text, so that a file
// of many such lines stays one block in memory.
struct Line {
  std::string text;  // the file's text (Document::unicode), without the last line end
  std::uint32_t valueStart = 0;
  LineEnd end = LineEnd::None;
  bool keyed = false;  // a key line; its name ends before valueStart
};

// The lower-cased name of a key line.
std::string KeyOf(const Line& line, bool unicode) {
  return LowerName(Trim(std::string_view(line.text).substr(0, line.valueStart - 1)), unicode);
}

struct Section {
  bool unicode = false;  // of its document
  bool hasHeader = false;
  Line header;
  std::vector<Line> lines;
  // The key lines by lower-cased name (first occurrence), made at the first
  // look-up: the sections nobody asks for (another tool's) cost no index.
  std::unordered_map<std::string, std::size_t> keys;
  bool indexed = false;

  const std::unordered_map<std::string, std::size_t>& Keys() {
    if (!indexed) Reindex();
    return keys;
  }

  void Reindex() {
    keys.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].keyed) keys.emplace(KeyOf(lines[i], unicode), i);
    }
    indexed = true;
  }
};

// Windows' profile functions read and write a file that begins with the
// UTF-16 LE byte order mark as Unicode, and keep it so. Such a document
// holds its text as UTF-8 (every code unit kept, see Utf16LeToUtf8); any
// other file is CP932 bytes, a UTF-8 BOM being only bytes of its first line.
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

struct Document {
  std::vector<Section> sections;                       // sections[0]: the lines before any header
  std::unordered_map<std::string, std::size_t> index;  // first occurrence
  bool unicode = false;
  std::string oddByte;  // a UTF-16 file's last byte that makes no code unit

  explicit Document(bool isUnicode = false) : unicode(isUnicode) { AddSection(); }

  Section& AddSection() {
    sections.emplace_back();
    sections.back().unicode = unicode;
    return sections.back();
  }

  // Text of the program (UTF-8) as the file holds it. The ANSI profile
  // functions pass it through the code page, also into a Unicode file: a
  // character that CP932 cannot hold becomes "?" there too.
  std::string Encode(std::string_view utf8) const {
    std::string cp932 = text::Utf8ToCp932(utf8);
    return unicode ? text::Cp932ToUtf8(cp932) : cp932;
  }
  std::string Lower(std::string_view utf8) const { return LowerName(Encode(utf8), unicode); }
};

std::optional<std::string> SectionName(std::string_view text) {
  std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  trimmed.remove_prefix(1);
  std::size_t close = trimmed.find(']');
  if (close != std::string_view::npos) trimmed = trimmed.substr(0, close);
  return std::string(Trim(trimmed));
}

// Where the value of a key line begins (after its "="), or 0 for a line
// that holds no key.
std::size_t KeyValueStart(std::string_view text) {
  std::string_view lead = Trim(text);
  if (lead.empty() || lead.front() == ';') return 0;
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || Trim(text.substr(0, equals)).empty()) return 0;
  return equals + 1;
}

// A line of text and its end, read from `pos` on; `pos` moves past it.
std::string_view NextLine(std::string_view content, std::size_t& pos, LineEnd& end) {
  std::size_t stop = content.find_first_of("\r\n", pos);
  std::string_view text;
  if (stop == std::string_view::npos) {
    text = content.substr(pos);
    end = LineEnd::None;
    pos = content.size();
  } else {
    text = content.substr(pos, stop - pos);
    bool crLf = content[stop] == '\r' && stop + 1 < content.size() && content[stop + 1] == '\n';
    end = crLf ? LineEnd::CrLf : (content[stop] == '\r' ? LineEnd::Cr : LineEnd::Lf);
    pos = stop + (crLf ? 2 : 1);
  }
  return text;
}

void AddLine(Section& section, std::string_view text, LineEnd end) {
  std::size_t valueStart = KeyValueStart(text);
  if (valueStart == 0 && !section.lines.empty() && !section.lines.back().keyed) {
    Line& block = section.lines.back();  // one more line of a run without keys
    block.text.append(EndText(block.end)).append(text);
    block.end = end;
    return;
  }
  Line line;
  line.text = std::string(text);
  line.end = end;
  line.keyed = valueStart != 0;
  line.valueStart = static_cast<std::uint32_t>(valueStart);
  section.lines.push_back(std::move(line));
}

// One pass over the content; its size is bounded by kMaxFileBytes.
Document Parse(std::string_view bytes) {
  Document doc(bytes.starts_with(kUtf16LeMark));
  std::string decoded;
  std::string_view content = bytes;
  if (doc.unicode) {
    bytes.remove_prefix(kUtf16LeMark.size());
    decoded = text::Utf16LeToUtf8(bytes);
    if (bytes.size() % 2 != 0) doc.oddByte = std::string(bytes.substr(bytes.size() - 1));
    content = decoded;
  }
  std::size_t pos = 0;
  while (pos < content.size()) {
    LineEnd end;
    std::string_view text = NextLine(content, pos, end);
    if (std::optional<std::string> name = SectionName(text)) {
      doc.index.emplace(LowerName(*name, doc.unicode), doc.sections.size());
      Section& section = doc.AddSection();
      section.hasHeader = true;
      section.header.text = std::string(text);
      section.header.end = end;
      continue;
    }
    AddLine(doc.sections.back(), text, end);
  }
  return doc;
}

std::string SerializeText(const Document& doc) {
  std::size_t total = 0;
  for (const Section& section : doc.sections) {
    total += section.header.text.size() + EndText(section.header.end).size();
    for (const Line& line : section.lines) total += line.text.size() + EndText(line.end).size();
  }
  std::string out;
  out.reserve(total);
  for (const Section& section : doc.sections) {
    if (section.hasHeader) out.append(section.header.text).append(EndText(section.header.end));
    for (const Line& line : section.lines) out.append(line.text).append(EndText(line.end));
  }
  return out;
}

// The whole file, in the encoding it was read in.
std::string Serialize(const Document& doc) {
  if (!doc.unicode) return SerializeText(doc);
  std::string out(kUtf16LeMark);
  out += text::Utf8ToUtf16Le(SerializeText(doc));
  out += doc.oddByte;
  return out;
}

// The line that precedes a new one must end first.
void Terminate(Line& line) {
  if (line.end == LineEnd::None) line.end = LineEnd::CrLf;
}

// The last line of the file, wherever it is, so a new section can follow it.
Line* LastLine(Document& doc) {
  for (auto it = doc.sections.rbegin(); it != doc.sections.rend(); ++it) {
    if (!it->lines.empty()) return &it->lines.back();
    if (it->hasHeader) return &it->header;
  }
  return nullptr;
}

// The value of a key line as the readers take it: blanks around it trimmed,
// one pair of enclosing quotes dropped.
std::string_view UnquotedValue(const Line& line) {
  std::string_view value = Trim(std::string_view(line.text).substr(line.valueStart));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The bytes of the file that a read takes: a CP932 value is cut at the read
// limit here, a Unicode one only when read (ReadValue).
std::string_view StoredValue(const Document& doc, const Line& line) {
  std::string_view value = UnquotedValue(line);
  if (doc.unicode) return value;
  return value.substr(0, text::Cp932Left(value, kReadLimit).size());
}

// A value as the ANSI readers give it: at most the read limit in CP932.
std::string ReadValue(const Document& doc, const Line& line) {
  const std::string_view value = StoredValue(doc, line);
  if (!doc.unicode) return text::Cp932ToUtf8(value);
  return text::Cp932ToUtf8(text::Cp932Left(text::Utf8ToCp932(value), kReadLimit));
}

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

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

FileStamp StampFrom(const struct stat& st) {
  FileStamp stamp;
  if (!S_ISREG(st.st_mode)) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim;
  return stamp;
}

FileStamp StampOf(const std::string& posixPath) {
  struct stat st;
  if (posixPath.empty() || stat(posixPath.c_str(), &st) != 0) return {};
  return StampFrom(st);
}

// Reads to the end; false past limit bytes. The first read has room for
// the size the file had and one byte more, which tells a file that grew:
// room for more than that would only be zeroed for nothing.
bool ReadAll(int fd, std::string& content, std::size_t expected, std::size_t limit) {
  std::size_t size = 0;
  content.resize(std::min(expected, limit) + 1);
  for (;;) {
    if (size == content.size()) {
      if (size > limit) return false;
      content.resize(std::min(size + 65536, limit + 1));
    }
    ssize_t got = read(fd, content.data() + size, content.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  content.resize(size);
  return true;
}

// The whole content of a regular file of at most kMaxFileBytes, with the
// stamp of what was read; nothing for a file that cannot be read or is
// larger (it may grow while it is read).
std::optional<std::string> ReadBounded(const std::string& posixPath, FileStamp& stamp) {
  int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::string> content;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) <= kMaxFileBytes) {
    stamp = StampFrom(st);
    content.emplace();
    if (!ReadAll(fd, *content, static_cast<std::size_t>(st.st_size), kMaxFileBytes))
      content.reset();
  }
  close(fd);
  return content;
}

std::string FolderOf(const std::string& posixPath) {
  std::size_t slash = posixPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : posixPath.substr(0, slash);
}

// A symbolic link is written through: the link stays, its target changes.
// Fills `st` and answers whether the target exists.
bool StatTarget(const std::string& posixPath, std::string& target, struct stat& st) {
  target = posixPath;
  if (lstat(posixPath.c_str(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode)) return true;
  if (char* resolved = realpath(posixPath.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  return stat(target.c_str(), &st) == 0;
}

// `file` is the target's stat, or nullptr when it does not exist.
WriteTargetState InspectTarget(const std::string& posixPath, const struct stat* file) {
  WriteTargetState state;
  std::string folder = FolderOf(posixPath);
  struct stat st;
  state.folderExists = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!state.folderExists) return state;
  state.folderWritable = access(folder.c_str(), W_OK) == 0;
  struct statvfs fs;
  state.mountReadOnly = statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
  if (file) {
    state.fileExists = true;
    state.fileIsRegular = S_ISREG(file->st_mode);
    state.fileOwnerWritable = (file->st_mode & S_IWUSR) != 0;
  }
  return state;
}

// Writes the content as the target's whole new content, keeping its mode
// and owner; the stamp of the new file, or nothing on failure.
std::optional<FileStamp> ReplaceWhole(const std::string& target, const std::string& content) {
  if (!files::WriteWholeFile(target, content)) return std::nullopt;
  FileStamp stamp = StampOf(target);
  if (!stamp.exists) return std::nullopt;
  return stamp;
}

}  // namespace

bool IsWriteRefused(const WriteTargetState& state) {
  if (!state.folderExists || !state.folderWritable || state.mountReadOnly) return true;
  if (state.fileExists && (!state.fileIsRegular || !state.fileOwnerWritable)) return true;
  return false;
}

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
