// The qt.conf beside the program's own file (a disc's runner carries its
// own Qt and names its folders there). Qt reads the qt.conf beside
// /proc/self/exe, which is the dynamic loader when the program was started
// through it; these read the program's own.
#pragma once

#include <QString>

namespace ui::detail {

// Absolute folders; empty where there is no qt.conf beside the program or
// it names a folder outside the program's own.
struct QtConfFolders {
  QString plugins;
  QString translations;
};
QtConfFolders QtConfBesideProgram();

// Before the application object: Qt looks for its plugins (the platform's
// first) in the qt.conf's plugin folder before its own.
void AddPluginFolderBesideProgram();

}  // namespace ui::detail
