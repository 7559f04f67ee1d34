/*
 * Reads the qt.conf in the program file's folder for Qt's plugin and translation folders, keeping
 * only folders inside the program's own. The Paths group's Prefix, "." by default, is resolved
 * against that folder; Plugins and Translations, by default "plugins" and "translations", against
 * the prefix.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/files/program_file.h"
#include "platform/ui/qt_conf_internal.h"

namespace ui::detail {

namespace {

// A folder the qt.conf names, relative to base; empty when it leaves the
// program's folder.
QString FolderInside(const QString& programFolder, const QString& base, const QString& relative) {
  // Absolute names are refused outright; only relative ones can pass.
  if (relative.isEmpty() || QDir::isAbsolutePath(relative)) return QString();
  const QString folder = QDir::cleanPath(base + QLatin1Char('/') + relative);
  // Example: with /a/run as the program folder, "../lib" cleans to /a/lib and is refused,
  // "plugins" gives /a/run/plugins, and the added "/" keeps /a/runner from passing as inside
  // /a/run.
  if (folder != programFolder && !folder.startsWith(programFolder + QLatin1Char('/')))
    return QString();
  return folder;
}

}  // namespace

QtConfFolders QtConfBesideProgram() {
  const QString program = QString::fromStdString(platform::files::ProgramFile());
  if (program.isEmpty()) return {};
  const QString folder = QFileInfo(program).absolutePath();
  const QString file = folder + QStringLiteral("/qt.conf");
  if (!QFileInfo(file).isFile()) return {};
  QSettings conf(file, QSettings::IniFormat);
  conf.beginGroup(QStringLiteral("Paths"));
  const QString prefix = FolderInside(
      folder, folder, conf.value(QStringLiteral("Prefix"), QStringLiteral(".")).toString());
  // A prefix outside the program's folder drops both folders, not only the prefix.
  if (prefix.isEmpty()) return {};
  QtConfFolders folders;
  folders.plugins = FolderInside(
      folder, prefix, conf.value(QStringLiteral("Plugins"), QStringLiteral("plugins")).toString());
  folders.translations = FolderInside(
      folder, prefix,
      conf.value(QStringLiteral("Translations"), QStringLiteral("translations")).toString());
  return folders;
}

void AddPluginFolderBesideProgram() {
  const QString plugins = QtConfBesideProgram().plugins;
  if (!plugins.isEmpty() && QFileInfo(plugins).isDir()) QCoreApplication::addLibraryPath(plugins);
}

}  // namespace ui::detail
