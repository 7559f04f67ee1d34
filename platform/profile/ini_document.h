// An INI file in memory as the profile functions see it: sections of lines
// kept byte for byte with their own line ends, key lines indexed by their
// lower-cased names, written back exactly as read apart from what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::ini {

// ASCII-only lower case of the file's text; trail bytes of CP932
// double-byte characters are left alone (UTF-8 has no ASCII inside its
// characters).
std::string LowerName(std::string_view text, bool unicode = false);

// How a line ends: "", "\n", "\r" or "\r\n".
enum class LineEnd : std::uint8_t { None, Lf, Cr, CrLf };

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

  void Reindex();
};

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
  std::string Encode(std::string_view utf8) const;
  std::string Lower(std::string_view utf8) const { return LowerName(Encode(utf8), unicode); }
};

// One pass over the whole file's bytes; the caller bounds their size.
Document Parse(std::string_view bytes);
// The whole file, in the encoding it was read in.
std::string Serialize(const Document& doc);

// The line that precedes a new one must end first.
void Terminate(Line& line);
// The last line of the file, wherever it is, so a new section can follow it.
Line* LastLine(Document& doc);

// The bytes of the file that a read takes: a CP932 value is cut at the read
// limit here, a Unicode one only when read (ReadValue).
std::string_view StoredValue(const Document& doc, const Line& line);
// A value as the ANSI readers give it: at most the read limit in CP932.
std::string ReadValue(const Document& doc, const Line& line);

}  // namespace platform::ini
