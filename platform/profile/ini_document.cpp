#include "platform/profile/ini_document.h"

#include <optional>
#include <utility>

#include "platform/text/text.h"

namespace platform::ini {

namespace {

constexpr std::size_t kReadLimit = 2047;  // the profile API's 2048-byte buffer, less the NUL
const char* const kNewLine = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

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

// The lower-cased name of a key line.
std::string KeyOf(const Line& line, bool unicode) {
  return LowerName(Trim(std::string_view(line.text).substr(0, line.valueStart - 1)), unicode);
}

// Windows' profile functions read and write a file that begins with the
// UTF-16 LE byte order mark as Unicode, and keep it so. Such a document
// holds its text as UTF-8 (every code unit kept, see Utf16LeToUtf8); any
// other file is CP932 bytes, a UTF-8 BOM being only bytes of its first line.
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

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

}  // namespace

std::string LowerName(std::string_view text, bool unicode) {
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

void Section::Reindex() {
  keys.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].keyed) keys.emplace(KeyOf(lines[i], unicode), i);
  }
  indexed = true;
}

std::string Document::Encode(std::string_view utf8) const {
  std::string cp932 = text::Utf8ToCp932(utf8);
  return unicode ? text::Cp932ToUtf8(cp932) : cp932;
}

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

std::string Serialize(const Document& doc) {
  if (!doc.unicode) return SerializeText(doc);
  std::string out(kUtf16LeMark);
  out += text::Utf8ToUtf16Le(SerializeText(doc));
  out += doc.oddByte;
  return out;
}

void Terminate(Line& line) {
  if (line.end == LineEnd::None) line.end = LineEnd::CrLf;
}

Line* LastLine(Document& doc) {
  for (auto it = doc.sections.rbegin(); it != doc.sections.rend(); ++it) {
    if (!it->lines.empty()) return &it->lines.back();
    if (it->hasHeader) return &it->header;
  }
  return nullptr;
}

std::string_view StoredValue(const Document& doc, const Line& line) {
  std::string_view value = UnquotedValue(line);
  if (doc.unicode) return value;
  return value.substr(0, text::Cp932Left(value, kReadLimit).size());
}

std::string ReadValue(const Document& doc, const Line& line) {
  const std::string_view value = StoredValue(doc, line);
  if (!doc.unicode) return text::Cp932ToUtf8(value);
  return text::Cp932ToUtf8(text::Cp932Left(text::Utf8ToCp932(value), kReadLimit));
}

}  // namespace platform::ini
