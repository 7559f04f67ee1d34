// LoadLibrary/GetProcAddress/FreeLibrary over dlopen. A library is looked
// for in the program's own folder first, then in the library folder of the
// install the program lies in (<prefix>/bin -> <prefix>/lib/tobrin), then
// in that of the prefix the build was made for; never in the current folder.
#pragma once

#include <string>
#include <string_view>

namespace platform::dynlib {

using Module = void*;

// nullptr when the library cannot be found or loaded. A name with a path
// (Windows or POSIX) is loaded from there only.
Module LoadLibrary(std::string_view fileName);
void* GetProcAddress(Module module, std::string_view name);
void FreeLibrary(Module module);

// Extra folder searched after the program's own (tests point it at the
// build's library folder). Empty resets it.
void SetLibrarySearchFolder(std::string_view posixFolder);

// The library folder of the install whose binary folder this is, by name
// (<prefix>/bin -> <prefix>/lib/tobrin); "" for a folder not so named.
std::string InstalledLibraryFolder(std::string_view ownFolder);
// A binary folder of an install of these programs (/usr/bin): so named,
// with the install's library folder present. The programs save nothing
// there of their own accord.
bool IsInstallBinaryFolder(std::string_view posixFolder);

}  // namespace platform::dynlib
