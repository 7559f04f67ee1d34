/*
 * Implements LoadLibrary, GetProcAddress and FreeLibrary with dlopen, dlsym and dlclose. A bare
 * file name is tried in SearchFolders' order: the executable's folder, the extra folder set by
 * SetLibrarySearchFolder, the install library folder derived from the executable's folder, then
 * TOBRIN_LIBDIR; the first that opens wins. A name with a path is opened only when absolute. The
 * extra folder is the only shared state and is read and written under folderMutex.
 */
#include "platform/dynlib/dynlib.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/files/files.h"

// The build names the install's folders; these are its defaults.
#ifndef TOBRIN_LIBDIR
#define TOBRIN_LIBDIR "/usr/local/lib/tobrin"
#endif
#ifndef TOBRIN_INSTALL_BINDIR
#define TOBRIN_INSTALL_BINDIR "bin"
#endif
#ifndef TOBRIN_INSTALL_LIBDIR
#define TOBRIN_INSTALL_LIBDIR "lib/tobrin"
#endif

namespace platform::dynlib {

namespace {

std::mutex folderMutex;
std::string extraFolder;

std::string ExecutableFolder() {
  std::string exe = files::ToPosix(files::ExecutablePath());
  std::size_t slash = exe.rfind('/');
  // An executable path with no slash gives an empty folder, which SearchFolders skips.
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  const std::string own = ExecutableFolder();
  if (!own.empty()) folders.push_back(own);
  {
    std::lock_guard lock(folderMutex);
    if (!extraFolder.empty()) folders.push_back(extraFolder);
  }
  if (std::string installed = InstalledLibraryFolder(own); !installed.empty())
    folders.push_back(installed);
  folders.push_back(TOBRIN_LIBDIR);
  return folders;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file passes too.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// dlopen only ever sees an absolute path, so the loader's own search (and
// with it the current folder) never comes into play.
Module OpenFile(const std::string& posixPath) {
  if (posixPath.empty() || posixPath[0] != '/' || !IsRegularFile(posixPath)) return nullptr;
  // RTLD_NOW resolves all symbols at load, so a missing one fails here rather than at first call;
  // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
  return dlopen(posixPath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::string InstalledLibraryFolder(std::string_view ownFolder) {
  const std::string bin = std::string("/") + TOBRIN_INSTALL_BINDIR;
  // With either install folder absolute there is nothing to derive.
  if (TOBRIN_INSTALL_BINDIR[0] == '/' || TOBRIN_INSTALL_LIBDIR[0] == '/') return std::string();
  // Example: "/opt/x/bin" ends with "/bin" and yields "/opt/x/lib/tobrin"; "/bin" itself is no
  // longer than the suffix and yields "".
  if (ownFolder.size() <= bin.size() || !ownFolder.ends_with(bin)) return std::string();
  return std::string(ownFolder.substr(0, ownFolder.size() - bin.size())) + "/" +
         TOBRIN_INSTALL_LIBDIR;
}

bool IsInstallBinaryFolder(std::string_view posixFolder) {
  while (posixFolder.size() > 1 && posixFolder.ends_with('/')) posixFolder.remove_suffix(1);
  const std::string libraries = InstalledLibraryFolder(posixFolder);
  struct stat st;
  return !libraries.empty() && stat(libraries.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Module LoadLibrary(std::string_view fileName) {
  if (fileName.empty()) return nullptr;
  // A backslash, slash or colon marks a path, which skips the folder search entirely.
  if (fileName.find_first_of("\\/:") != std::string_view::npos) {
    std::string posix = files::ToPosix(fileName);
    if (!posix.empty() && posix[0] != '/') return nullptr;  // relative: current folder
    return OpenFile(posix);
  }
  for (const std::string& folder : SearchFolders()) {
    std::string candidate = files::MatchCase(folder + "/" + std::string(fileName));
    if (Module module = OpenFile(candidate)) return module;
  }
  return nullptr;
}

void* GetProcAddress(Module module, std::string_view name) {
  if (!module) return nullptr;
  return dlsym(module, std::string(name).c_str());
}

void FreeLibrary(Module module) {
  if (module) dlclose(module);
}

void SetLibrarySearchFolder(std::string_view posixFolder) {
  std::lock_guard lock(folderMutex);
  extraFolder = std::string(posixFolder);
}

}  // namespace platform::dynlib
