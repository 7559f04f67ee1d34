#include "platform/files/program_file.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

namespace platform::files {

namespace {

std::string ReadProcExe() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length <= 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

std::string RealPath(const std::string& path) {
  if (path.empty()) return std::string();
  std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
  return real ? std::string(real.get()) : std::string();
}

struct LoadedObjects {
  std::string exe;              // in: /proc/self/exe, resolved
  bool exeIsLibrary = false;    // out: a loaded library, not the program
  std::string mainProgramName;  // out: the main program's name as loaded
};

// The first object is the main program; the dynamic loader is among the
// others.
int VisitLoadedObject(dl_phdr_info* info, std::size_t, void* data) {
  auto& objects = *static_cast<LoadedObjects*>(data);
  if (objects.mainProgramName.empty()) {
    Dl_info where{};
    if (dladdr(info->dlpi_phdr, &where) != 0 && where.dli_fname != nullptr)
      objects.mainProgramName = where.dli_fname;
    return objects.mainProgramName.empty() ? 1 : 0;
  }
  if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/' &&
      RealPath(info->dlpi_name) == objects.exe)
    objects.exeIsLibrary = true;
  return objects.exeIsLibrary ? 1 : 0;
}

// Started through the loader, /proc/self/exe names the loader; the program
// is then the file the loader was given (relative to the folder it was
// started in). Empty when the program was started itself.
std::string ProgramStartedThroughLoader() {
  LoadedObjects objects;
  objects.exe = RealPath(ReadProcExe());
  if (objects.exe.empty()) return std::string();
  dl_iterate_phdr(VisitLoadedObject, &objects);
  return objects.exeIsLibrary ? RealPath(objects.mainProgramName) : std::string();
}

}  // namespace

std::string ProgramFile() {
  // Asked once: a relative name holds only in the folder the program was
  // started in.
  static const std::string throughLoader = ProgramStartedThroughLoader();
  return throughLoader.empty() ? ReadProcExe() : throughLoader;
}

}  // namespace platform::files
