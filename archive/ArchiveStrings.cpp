/*
 * Builds the file-list argument that archive commands take. Each name is checked for line breaks
 * and CP932 encodability, optionally escaped for the ZIP library's pattern syntax, and quoted with
 * inner quotes doubled. The names are then either joined inline (GCA options) or written as CP932
 * lines to a private temporary response file, passed as a quoted "@" or "!" (ARJ) argument.
 * TArchiveStrings keeps the path of the response file it last wrote: each new one deletes the
 * previous one, and the destructor deletes the last. QuoteNames is true only while
 * BuildFileArgument runs, so Strings returns raw names at any other time.
 */
#include "archive/ArchiveStrings.h"

#include <string>

#include "archive/ArchiveCst.h"
#include "archive/ArchiveErrors.h"
#include "platform/files/files.h"
#include "platform/files/tempfile.h"
#include "platform/text/text.h"

namespace archive {

namespace files = platform::files;

namespace {

// The next search starts past the inserted text, so a replacement that contains the pattern ("["
// becomes "[[]") is not matched again and the loop ends; "a[b" becomes "a[[]b".
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// "[" and "-" are pattern characters for the ZIP library, in the last
// component only: the folders before it are taken as they stand. Exact
// names escape "*" and "?" too, except a last component "*.*", which
// stands for a folder's contents.
std::string EscapeZipWildcards(const std::string& name, bool exact) {
  // The cut falls just after the last backslash, or at 0 with none: "dir\a-b" has cut 4 and last
  // component "a-b", giving "dir\a[-]b".
  const std::size_t slash = name.rfind('\\');
  const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
  std::string last = name.substr(cut);
  // "[" is escaped first, because the later replacements insert brackets that must not be escaped
  // again.
  ReplaceAll(last, "[", "[[]");
  ReplaceAll(last, "-", "[-]");
  if (exact && last != "*.*") {
    ReplaceAll(last, "*", "[*]");
    ReplaceAll(last, "?", "[?]");
  }
  return name.substr(0, cut) + last;
}

template <typename Arguments>
std::string FormatCommandLineOf(std::string_view switches, const Arguments& arguments) {
  // Empty arguments are dropped and every part ends in one blank: "-x" with {"a.zip", "", "b"}
  // gives -x "a.zip" "b" followed by a blank.
  std::string result = WithTrailingBlank(switches);
  for (std::string_view argument : arguments) {
    if (!argument.empty()) result += WithTrailingBlank(QuotedName(argument));
  }
  return result;
}

// The pattern with its "%s" replaced by the text.
std::string Formatted(std::string_view pattern, std::string_view text) {
  // Only the first "%s" is replaced.
  const auto at = pattern.find("%s");
  return std::string(pattern.substr(0, at)) + std::string(text) +
         std::string(pattern.substr(at + 2));
}

}  // namespace

void RequireAnsiText(std::string_view text) {
  if (!platform::text::IsCp932Encodable(text)) {
    throw EInvalidOperation(Formatted(SNotInCodePage, files::ShownPath(text)));
  }
}

// The response file's path reaches the libraries as CP932, so a system temp path that CP932 cannot
// encode is replaced by "/tmp" in Windows form with a trailing backslash.
std::string AnsiTempFolder() {
  const std::string system = files::GetTempPath();
  if (platform::text::IsCp932Encodable(system)) return system;
  return files::IncludeTrailingBackslash(files::ToWindows("/tmp"));
}

std::string WithTrailingBlank(std::string_view text) {
  std::string result(text);
  // Empty text stays empty, and text already ending in a blank gets no second one.
  if (!result.empty() && result.back() != ' ') result += ' ';
  return result;
}

std::string QuotedName(std::string_view text) {
  std::string result = "\"";
  for (char c : text) {
    result += c;
    // An inner quote is doubled: a"b becomes "a""b".
    if (c == '"') result += '"';
  }
  result += '"';
  return result;
}

std::string FormatCommandLine(std::string_view switches,
                              std::initializer_list<std::string_view> arguments) {
  return FormatCommandLineOf(switches, arguments);
}

std::string FormatCommandLine(std::string_view switches,
                              const std::vector<std::string>& arguments) {
  return FormatCommandLineOf(switches, arguments);
}

TArchiveStrings::TArchiveStrings(TArchiveOptions* options, std::string responseFileName)
    : ResponseFileName(std::move(responseFileName)), Options(options) {
  // A null options pointer is refused here because Strings and BuildFileArgument test its type by
  // dynamic_cast.
  if (options == nullptr) throw EInvalidOperation(SInvalidParameter);
}

TArchiveStrings::~TArchiveStrings() { RemoveResponseFile(); }

void TArchiveStrings::AddStrings(const std::vector<std::string>& names) {
  strings_.insert(strings_.end(), names.begin(), names.end());
}

std::string TArchiveStrings::Strings(int index) const {
  // at() throws std::out_of_range for a bad index; a negative index becomes a huge size_t and
  // throws too.
  const std::string& name = strings_.at(static_cast<std::size_t>(index));
  if (!QuoteNames) return name;
  // The unqualified name here is the member flag; archive:: is needed to reach the free function.
  // Escaping applies only to ZIP options.
  bool escape = EscapeZipWildcards && dynamic_cast<const TZipOptions*>(Options) != nullptr;
  return QuotedName(escape ? archive::EscapeZipWildcards(name, ExactNames) : name);
}

void TArchiveStrings::Assign(const TArchiveStrings& source) {
  // Options, the flags and the response file path are not copied, so the target keeps its own
  // options and never deletes the source's response file.
  if (&source == this) return;
  ResponseFileName = source.ResponseFileName;
  BaseFolder = source.BaseFolder;
  strings_ = source.strings_;
}

void TArchiveStrings::Assign(const std::vector<std::string>& names) { strings_ = names; }

void TArchiveStrings::SetBaseFolder(std::string_view folder) {
  // An empty or missing folder clears BaseFolder rather than keeping a stale one.
  BaseFolder = !folder.empty() && files::DirectoryExists(folder)
                   ? files::IncludeTrailingBackslash(folder)
                   : std::string();
}

void TArchiveStrings::CheckNames() const {
  for (const std::string& name : strings_) {
    // A line break would split one name across response-file lines.
    if (name.find_first_of("\r\n") != std::string::npos) throw EInvalidOperation(SLineBreakInName);
    RequireAnsiText(name);
  }
}

// All names are checked before anything is written. QuoteScope clears QuoteNames on every exit,
// including a throw from WriteResponseFile. The escape flag stays set until the next call.
std::string TArchiveStrings::BuildFileArgument(bool escapeZipWildcards) {
  CheckNames();
  struct QuoteScope {
    TArchiveStrings& list;
    ~QuoteScope() { list.QuoteNames = false; }
  } scope{*this};
  QuoteNames = true;
  EscapeZipWildcards = escapeZipWildcards;

  if (dynamic_cast<const TGcaOptions*>(Options) != nullptr) {
    std::string inline_names;
    for (int i = 0; i < Count(); ++i) inline_names += Strings(i) + ' ';
    return inline_names;
  }
  std::string path = WriteResponseFile();
  // The marker sits inside the quotes: "@" plus the path, all quoted.
  char marker = dynamic_cast<const TArjOptions*>(Options) != nullptr ? '!' : '@';
  return QuotedName(marker + path);
}

std::string TArchiveStrings::WriteResponseFile() {
  // Deleting the previous file first means each object holds at most one response file.
  RemoveResponseFile();
  std::string contents;
  for (int i = 0; i < Count(); ++i) contents += Strings(i) + "\r\n";
  const std::string& hint =
      ResponseFileName.empty() ? std::string(DefaultResponseFileName) : ResponseFileName;
  // The libraries read ANSI (CP932) text, as the Windows originals do.
  std::string path =
      files::CreatePrivateTempFile(hint, platform::text::Utf8ToCp932(contents), AnsiTempFolder());
  // An empty path means the file could not be created; the error names the hint, as there is no
  // path.
  if (path.empty()) throw EFCreateError(Formatted(SCreateFileError, hint));
  responseFilePath_ = path;
  return path;
}

void TArchiveStrings::RemoveResponseFile() {
  if (responseFilePath_.empty()) return;
  files::DeleteFile(responseFilePath_);
  responseFilePath_.clear();
}

}  // namespace archive
