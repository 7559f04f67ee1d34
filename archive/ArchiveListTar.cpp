// The TAR member list: compressing into a plain TAR only, and the
// self-extracting file made by putting the stub in front of the archive.
#include <filesystem>
#include <fstream>

#include "archive/ArchiveCst.h"
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveList.h"
#include "platform/files/files.h"

namespace archive {

namespace {
// Returned in place of a result whenever a self-extracting file is refused and nothing is written.
constexpr int kNoCommand = 0x8000;
constexpr const char* kTarSfxStub = "kmtarsef.exe";
}  // namespace

// Returns the type that TarGetArchiveType reports for the open file, or 0 when the archive object
// does not offer the ITarArchive interface.
int TTarArchiveList::TarArchiveType() {
  auto* tar = dynamic_cast<ITarArchive*>(archive_.get());
  return tar ? tar->TarGetArchiveType(fileName_) : 0;
}

// An existing file can be added to only when its reported type is 1 and the library is idle. A new
// file needs only an idle library.
bool TTarArchiveList::CanCompress() {
  if (ArchiveFileExists()) return TarArchiveType() == 1 && Idle();
  return Idle();
}

bool TTarArchiveList::CanMakeSFX() {
  return FileExistsAndIdle() && !platform::files::SearchPath(kTarSfxStub).empty();
}

// Operation 4 never reaches the library: commandLine is taken as the output file name. Every other
// operation goes to the base Execute.
int TTarArchiveList::Execute(ARC_HWND ownerWindow, int operation, std::vector<char>* output,
                             const std::string& commandLine) {
  if (operation != 4) return TArchiveList::Execute(ownerWindow, operation, output, commandLine);
  return MakeSelfExtracting(commandLine);
}

namespace {

// An error from equivalent, such as an output file that does not exist yet, counts as two
// different files.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const bool same =
      std::filesystem::equivalent(platform::files::ToPosix(a), platform::files::ToPosix(b), error);
  return same && !error;
}

bool AppendFile(std::ofstream& out, const std::string& source) {
  std::ifstream in(platform::files::ToPosix(source), std::ios::binary);
  if (!in) return false;
  std::vector<char> buffer(1 << 16);
  // The last short read sets failbit, but gcount still holds its bytes, so they are written before
  // the loop ends. Only a bad stream counts as a read failure.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    if (got > 0 && !out.write(buffer.data(), got)) return false;
  }
  return !in.bad();
}

}  // namespace

// Writes the stub's bytes and then the archive's bytes into outputName. Returns 0 on success and
// kNoCommand when refused. A failed write removes the partial file and throws EFCreateError.
int TTarArchiveList::MakeSelfExtracting(const std::string& outputName) {
  const int type = TarArchiveType();
  if (type != 1 && type != 2) return kNoCommand;
  const std::string stub = platform::files::SearchPath(kTarSfxStub);
  if (stub.empty() || stub.size() > 512) return kNoCommand;
  // Writing over either input would destroy it before it is read.
  if (outputName.empty() || SameFile(outputName, fileName_) || SameFile(outputName, stub)) {
    return kNoCommand;
  }
  const std::string target = platform::files::ToPosix(outputName);
  bool written = false;
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out) written = AppendFile(out, stub) && AppendFile(out, fileName_);
    // A failing flush shows up only at close, so the result is checked once more after it.
    if (out.is_open()) {
      out.close();
      written = written && !out.fail();
    }
  }
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    // The %s in SCreateFileError is replaced by the output path as shown to the user.
    const std::string_view pattern = SCreateFileError;
    const std::size_t at = pattern.find("%s");
    throw EFCreateError(std::string(pattern.substr(0, at)) +
                        platform::files::ShownPath(outputName) +
                        std::string(pattern.substr(at + 2)));
  }
  return 0;
}

}  // namespace archive
