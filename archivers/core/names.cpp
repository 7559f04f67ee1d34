/*
 * Converts member names between CP932 at the interface and UTF-8 inside, splits member paths into
 * the components to create, and matches wildcard masks against paths. The matching folds ASCII
 * case only and steps through UTF-8 characters whole. It also turns Unix times into DOS date and
 * time and into FILETIME ticks. These are free functions with no shared state, and the matcher
 * recurses only at "*".
 */
#include "archivers/core/names.h"

#include <time.h>

#include <algorithm>

#include "platform/files/below.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace archivers {

std::string ToUtf8(std::string_view cp932) { return platform::text::Cp932ToUtf8(cp932); }

std::string ToCp932(std::string_view utf8) { return platform::text::Utf8ToCp932(utf8); }

std::string InterfacePathToPosix(std::string_view cp932Path) {
  return platform::files::ToPosix(ToUtf8(cp932Path));
}

std::string RawNameToUtf8(std::string_view raw) {
  // Valid UTF-8 is kept unchanged. Any other bytes are decoded as CP932.
  return IsValidUtf8(raw) ? std::string(raw) : ToUtf8(raw);
}

bool DecodesAsCp932(std::string_view cp932) {
  // "?" is never a trail byte: any more of them in the text are stand-ins.
  const auto marks = [](std::string_view text) {
    return std::count(text.begin(), text.end(), '?');
  };
  // The decoder's extra "?" marks show up as a difference in count: "a?b" has one before and one
  // after and passes, while an undecodable byte adds one more.
  return marks(ToUtf8(cp932)) == marks(cp932);
}

std::string Latin1Bytes(const char* utf8) {
  std::string raw;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : ""); *p != 0;
       ++p) {
    // A lead byte with its trail byte yields a single byte: "é" (C3 A9) gives ((0xC3 & 3) << 6) |
    // (0xA9 & 0x3F) = 0xE9. The p[1] check keeps a lone lead byte from reading past the
    // terminator.
    if (*p >= 0xC0 && p[1] != 0) {
      raw.push_back(static_cast<char>(((*p & 0x03) << 6) | (p[1] & 0x3F)));
      ++p;
    } else {
      raw.push_back(static_cast<char>(*p));
    }
  }
  return raw;
}

std::string NormalizeMemberPath(std::string_view utf8) {
  std::string path(utf8);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string InterfaceMemberName(std::string_view utf8Path) {
  std::string name = ToCp932(utf8Path);
  // "/" (0x2F) is never a CP932 trail byte, so this cannot split a character.
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

namespace {

bool IsDriveComponent(std::string_view part) {
  // Any component whose second character is a colon after an ASCII letter counts, so both "C:" and
  // "c:foo" do.
  return part.size() >= 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the UTF-8 character at `pos` (1 for a stray byte).
std::size_t CharLength(std::string_view text, std::size_t pos) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  // The length comes from the lead byte, so 0xE3 gives 3. A character that would run past the end
  // counts as 1.
  std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return pos + len <= text.size() ? len : 1;
}

bool SameChar(std::string_view a, std::size_t ai, std::size_t alen, std::string_view b,
              std::size_t bi, std::size_t blen) {
  if (alen != blen) return false;
  // Only single bytes are case-folded. Multi-byte characters must be identical.
  if (alen == 1) return FoldAscii(a[ai]) == FoldAscii(b[bi]);
  return a.substr(ai, alen) == b.substr(bi, blen);
}

// Matches a bracket set at pattern[pi] ("[" already seen); sets `next` to
// the position after "]". False when the set is not closed.
bool MatchSet(std::string_view pattern, std::size_t pi, std::string_view name, std::size_t ni,
              std::size_t nlen, std::size_t& next, bool& matched) {
  std::size_t p = pi + 1;
  matched = false;
  bool first = true;
  // A "]" right after "[" belongs to the set, so "[]]" matches "]". There are no ranges, so "[-]"
  // matches "-".
  while (p < pattern.size() && (pattern[p] != ']' || first)) {
    std::size_t len = CharLength(pattern, p);
    if (SameChar(pattern, p, len, name, ni, nlen)) matched = true;
    p += len;
    first = false;
  }
  if (p >= pattern.size()) return false;
  next = p + 1;
  return true;
}

bool MatchFrom(std::string_view pattern, std::size_t pi, std::string_view name, std::size_t ni,
               bool brackets) {
  while (pi < pattern.size()) {
    char pc = pattern[pi];
    if (pc == '*') {
      while (pi < pattern.size() && pattern[pi] == '*') ++pi;
      if (pi == pattern.size()) return true;
      for (std::size_t k = ni; k <= name.size(); k += (k < name.size() ? CharLength(name, k) : 1)) {
        if (MatchFrom(pattern, pi, name, k, brackets)) return true;
      }
      return false;
    }
    // A non-star pattern character needs a name character to match.
    if (ni >= name.size()) return false;
    std::size_t nlen = CharLength(name, ni);
    if (pc == '?') {
      ++pi;
    } else if (pc == '[' && brackets) {
      std::size_t next = 0;
      bool matched = false;
      if (MatchSet(pattern, pi, name, ni, nlen, next, matched)) {
        if (!matched) return false;
        pi = next;
      } else {
        // An unclosed "[" matches only a literal "[".
        if (name[ni] != '[') return false;
        ++pi;
      }
    } else {
      std::size_t plen = CharLength(pattern, pi);
      if (!SameChar(pattern, pi, plen, name, ni, nlen)) return false;
      pi += plen;
    }
    ni += nlen;
  }
  // The whole pattern is used, and it matches only if the whole name is used too.
  return ni == name.size();
}

std::string_view BaseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string TrimSlashes(std::string_view path) {
  // Leading and trailing slashes are dropped, so "/a/b/" becomes "a/b".
  std::size_t begin = 0;
  while (begin < path.size() && path[begin] == '/') ++begin;
  std::size_t end = path.size();
  while (end > begin && path[end - 1] == '/') --end;
  return std::string(path.substr(begin, end - begin));
}

bool StartsWithFolder(std::string_view path, std::string_view folder) {
  // The folder must be followed by "/": "docs" selects "docs/a.txt" but not "docs2/a", and not
  // "docs" itself.
  if (folder.empty() || path.size() <= folder.size() || path[folder.size()] != '/') return false;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (FoldAscii(path[i]) != FoldAscii(folder[i])) return false;
  }
  return true;
}

}  // namespace

MemberPathParts SplitMemberPath(std::string_view utf8Path) {
  MemberPathParts result;
  std::string path = NormalizeMemberPath(utf8Path);
  // An absolute path returns an empty result whose safe flag is false.
  if (!path.empty() && path.front() == '/') return result;
  std::size_t start = 0;
  bool firstComponent = true;
  // The "<=" lets the loop take a final component, which is empty after a trailing "/": "a/"
  // yields "a" and then "".
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string_view part(path.data() + start, slash - start);
    // A ".." in any position rejects the whole path.
    if (part == "..") return MemberPathParts{};
    if (firstComponent && IsDriveComponent(part)) return MemberPathParts{};
    if (!part.empty() && part != ".") result.parts.emplace_back(part);
    firstComponent = false;
    start = slash + 1;
  }
  result.safe = !result.parts.empty();
  // "./" leaves no parts and sets namesBase, while "" leaves no parts and sets neither flag.
  result.namesBase = result.parts.empty() && !path.empty();
  return result;
}

bool LinkStaysInside(const std::vector<std::string>& linkParts, std::string_view utf8Target) {
  const std::string target = NormalizeMemberPath(utf8Target);
  // A target whose first component is a drive such as "C:" is refused before the below-base check
  // runs.
  if (IsDriveComponent(std::string_view(target).substr(0, target.find('/')))) return false;
  return platform::files::LinkStaysBelow(linkParts, target);
}

bool MatchWildcard(std::string_view pattern, std::string_view name, bool brackets) {
  // "*.*" also matches names without a dot.
  if (pattern == "*.*" || pattern == "*") return true;
  return MatchFrom(pattern, 0, name, 0, brackets);
}

bool MatchesMask(std::string_view utf8Mask, std::string_view memberPath) {
  // Only the mask gets its backslashes turned into "/", because member paths already use "/". An
  // empty mask selects nothing.
  std::string mask = TrimSlashes(NormalizeMemberPath(utf8Mask));
  std::string path = TrimSlashes(memberPath);
  if (mask.empty()) return false;
  if (MatchWildcard(mask, path) || StartsWithFolder(path, mask)) return true;
  // A mask without a folder is also tried on the last component, so "c.txt" selects "a/b/c.txt".
  if (mask.find('/') == std::string::npos) return MatchWildcard(mask, BaseName(path));
  return false;
}

bool MatchesAnyMask(const std::vector<std::string>& utf8Masks, std::string_view memberPath) {
  for (const std::string& mask : utf8Masks) {
    if (MatchesMask(mask, memberPath)) return true;
  }
  return false;
}

void ToDosDateTime(std::int64_t unixTime, std::uint16_t& date, std::uint16_t& time) {
  time_t t = static_cast<time_t>(unixTime);
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
    // A failed conversion, or a year before 1980, gives month 1 and day 1 of year 0, with time 0.
    date = (1 << 5) | 1;
    time = 0;
    return;
  }
  int year = local.tm_year - 80;
  // The year field holds 7 bits, so later years are clamped to 127.
  if (year > 127) year = 127;
  // The year is bits 9 to 15, the month 5 to 8 and the day 0 to 4. 2000-03-15 gives (20 << 9) | (3
  // << 5) | 15 = 10351.
  date = static_cast<std::uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  time =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

std::uint64_t ToFileTime(std::int64_t unixTime, long nanoseconds) {
  constexpr std::int64_t kEpochDifference = 11644473600LL;  // 1601 to 1970 in seconds
  std::int64_t seconds = unixTime + kEpochDifference;
  // Times before 1601 give 0.
  if (seconds < 0) return 0;
  // Ticks are 100 ns long. Unix time 0 gives 11644473600 × 10000000 = 116444736000000000.
  return static_cast<std::uint64_t>(seconds) * 10000000ULL +
         static_cast<std::uint64_t>(nanoseconds / 100);
}

}  // namespace archivers
