/*
 * Converts UTF-8 to and from CP932 through iconv, with one thread-local converter per direction;
 * pure-ASCII text is copied without it. ConvertLossy calls Converter::Convert until the whole
 * input is through, writing "?" and skipping one unit at each stop. The ANSI length, copy and left
 * functions work on CP932 bytes a character at a time through CharLength, then convert back.
 * UTF-16 LE is converted by hand, pairing surrogates.
 */
#include "platform/text/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace platform::text {

namespace {

// One converter per direction and thread: iconv_open is costly and the
// profile converts every value it reads.
class Converter {
 public:
  // iconv_open reports failure as (iconv_t)-1; throwing means no Converter ever holds that value,
  // so the destructor only closes a real descriptor.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts from `pos` on as far as it can; false leaves `pos` at the first
  // unit it cannot convert.
  bool Convert(std::string_view in, std::size_t& pos, std::string& out) {
    // A null input resets the conversion state, which an earlier call stopped by an error may have
    // left mid-sequence.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data() + pos);
    std::size_t srcLeft = in.size() - pos;
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst - buffer);
      pos = in.size() - srcLeft;
      // E2BIG only means the 1024-byte buffer filled, so the loop goes on; any other error stops
      // with pos at the refused unit, the text before it already appended.
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& FromCp932() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead) {
  // 0xF0-0xF4 lead four bytes, 0xE0-0xEF three and 0xC2-0xDF two; every other byte, 0xF5-0xFF, a
  // continuation byte, 0xC0 and 0xC1 among them, is skipped alone.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool IsCp932TrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Length of the unit that starts at `pos` of invalid CP932: a lead byte
// takes its trail byte along, never a byte that cannot be one (so "\x81"
// before "1" leaves the "1").
std::size_t InvalidCp932Length(std::string_view in, std::size_t pos) {
  // For instance "\x81" then "A" (0x41, a trail byte) is skipped as one 2-byte unit, while "\x81"
  // as the last byte is skipped alone.
  bool pair = IsCp932LeadByte(static_cast<unsigned char>(in[pos])) && pos + 1 < in.size() &&
              IsCp932TrailByte(static_cast<unsigned char>(in[pos + 1]));
  return pair ? 2 : 1;
}

// Converts, replacing every unconvertible unit (one UTF-8 character or one
// CP932 character) with "?".
std::string ConvertLossy(Converter& converter, std::string_view in, bool fromUtf8) {
  std::string out;
  out.reserve(in.size() + 8);
  std::size_t pos = 0;
  // Each failure moves pos forward at least one byte, so the loop ends: for UTF-8 "a\xFFb" it
  // converts "a", stops at 0xFF, appends "?", skips 1 and ends with "a?b".
  while (!converter.Convert(in, pos, out)) {
    out.push_back('?');
    std::size_t skip = fromUtf8 ? Utf8SequenceLength(static_cast<unsigned char>(in[pos]))
                                : InvalidCp932Length(in, pos);
    pos = std::min(in.size(), pos + skip);
  }
  return out;
}

// Byte length of the CP932 character at `pos`.
std::size_t CharLength(std::string_view cp932, std::size_t pos) {
  // Unlike InvalidCp932Length, a lead byte counts two bytes whatever follows it; only a lead byte
  // that is the last byte counts one.
  if (IsCp932LeadByte(static_cast<unsigned char>(cp932[pos])) && pos + 1 < cp932.size()) {
    return 2;
  }
  return 1;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return ConvertLossy(ToCp932(), utf8, true);
}

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  return ConvertLossy(FromCp932(), cp932, false);
}

bool IsCp932Encodable(std::string_view utf8) {
  if (IsAscii(utf8)) return true;
  std::string out;
  std::size_t pos = 0;
  // Invalid UTF-8 also makes Convert fail, so it counts as not encodable; the converted bytes are
  // discarded.
  return ToCp932().Convert(utf8, pos, out);
}

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t AnsiLength(std::string_view utf8) { return Utf8ToCp932(utf8).size(); }

std::string Cp932Left(std::string_view cp932, std::size_t maxBytes) {
  std::size_t pos = 0;
  while (pos < cp932.size()) {
    std::size_t len = CharLength(cp932, pos);
    // Stops at the first character that would cross maxBytes: for "a" then a two-byte character
    // and maxBytes 2, pos stays 1 and only "a" is kept.
    if (pos + len > maxBytes) break;
    pos += len;
  }
  return std::string(cp932.substr(0, pos));
}

std::string AnsiCopy(std::string_view utf8, std::size_t first, std::size_t count) {
  if (first == 0) first = 1;
  std::string bytes = Utf8ToCp932(utf8);
  std::size_t begin = first - 1;
  // A count beyond the bytes left from begin sets end to the text's size, so begin + count is
  // never computed where it could overflow.
  std::size_t end =
      count > bytes.size() - std::min(begin, bytes.size()) ? bytes.size() : begin + count;
  std::string result;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t len = CharLength(bytes, pos);
    // For bytes "a", a two-byte X at 1-2 and "b" at 3, first 2 and count 2 give begin 1, end 3 and
    // keep X; count 1 gives end 2 and drops X, since 1 + 2 > 2.
    if (pos >= begin && pos + len <= end) result.append(bytes, pos, len);
    pos += len;
  }
  return Cp932ToUtf8(result);
}

std::string AnsiLeft(std::string_view utf8, std::size_t maxBytes) {
  if (IsAscii(utf8)) return std::string(utf8.substr(0, maxBytes));
  return Cp932ToUtf8(Cp932Left(Utf8ToCp932(utf8), maxBytes));
}

namespace {

// Encodes by value range alone: a lone surrogate such as 0xD800 gets the three bytes ED A0 80,
// which Utf8ToUtf16Le reads back as that same unit.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16Le(std::string& out, char32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string Utf16LeToUtf8(std::string_view utf16le) {
  const std::size_t units = utf16le.size() / 2;
  auto unitAt = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf16le[2 * i]) |
                                 (static_cast<unsigned char>(utf16le[2 * i + 1]) << 8));
  };
  std::string out;
  out.reserve(units * 3 / 2);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
      // For D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    std::size_t taken = 1;
    for (; taken < length && i + taken < utf8.size(); ++taken) {
      const auto next = static_cast<unsigned char>(utf8[i + taken]);
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3F);
    }
    // Fewer continuation bytes than the lead calls for, or a continuation byte (0x80-0xBF)
    // standing as a lead, consumes only that one byte as "?".
    if (taken < length || (length > 1 && lead < 0xC0)) {
      c = '?';  // not UTF-8: nothing this file's own text would hold
      taken = 1;
    }
    i += taken;
    // 0x1F600 splits into D83D and DE00 (0xF600 >> 10 = 0x3D, 0xF600 & 0x3FF = 0x200); values
    // below 0x10000, decoded surrogates included, stay one unit.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      AppendUtf16Le(out, 0xD800 + ((c - 0x10000) >> 10));
      AppendUtf16Le(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else if (c < 0x10000) {
      AppendUtf16Le(out, c);
    } else {
      AppendUtf16Le(out, '?');
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80                 ? 1
                      : c >= 0xC2 && c <= 0xDF ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
    if (len == 0 || i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace platform::text
