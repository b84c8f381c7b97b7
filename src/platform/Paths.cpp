/*
 * Works out the folders for settings, data, shipped files and the program itself. A non-empty
 * override wins; otherwise the answer comes from Qt's standard locations or the program's own
 * folder. The functions only build paths and create no folder, so a caller must do that before
 * writing.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace paths {
namespace {
QString g_root;
QString g_install;
QString g_program;
const QString kApp = QStringLiteral("tradedocs");
}

void setRootOverride(const QString& root) { g_root = root; }
void setInstallDataDirOverride(const QString& dir) { g_install = dir; }
void setProgramDirOverride(const QString& dir) { g_program = dir; }

QString programDir() { return g_program.isEmpty() ? QCoreApplication::applicationDirPath() : g_program; }

QString configDir()
{
    // One root serves both folders: "/tmp/t" gives "/tmp/t/config" here and "/tmp/t/data" in
    // dataDir.
    if (!g_root.isEmpty()) return g_root + QStringLiteral("/config");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + kApp;
}

QString dataDir()
{
    if (!g_root.isEmpty()) return g_root + QStringLiteral("/data");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + kApp;
}

QString installDataDir()
{
    if (!g_install.isEmpty()) return g_install;
    // Installed layout: <prefix>/bin/tradedocs with <prefix>/share/tradedocs;
    // in a build tree the source tree's data folder serves.
    const QString appDir = QCoreApplication::applicationDirPath();
    // A program in /usr/bin gives /usr/bin/../share/tradedocs, which cleanPath turns into
    // /usr/share/tradedocs. The real program folder counts here, not the override that programDir
    // honours.
    const QString installed = QDir(appDir).absoluteFilePath(QStringLiteral("../share/tradedocs"));
    if (QDir(installed).exists()) return QDir::cleanPath(installed);
#ifdef APP_DATA_SOURCE_DIR
    return QStringLiteral(APP_DATA_SOURCE_DIR);
#else
    return appDir;
#endif
}

QString configPath(const QString& name) { return configDir() + QLatin1Char('/') + name; }
QString dataPath(const QString& name) { return dataDir() + QLatin1Char('/') + name; }

} // namespace paths
