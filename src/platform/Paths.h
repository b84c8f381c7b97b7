#pragma once
// Where the program keeps its per-user files: settings and INI files in the
// config folder, "DBS", "ExpExcel" and logs in the data folder; templates and
// defaults in the read-only install folder.
#include <QString>

namespace paths {

QString configDir();            // ~/.config/tradedocs
QString dataDir();              // ~/.local/share/tradedocs
QString installDataDir();       // read-only files shipped with the program
QString programDir();           // the folder of the running program file
QString configPath(const QString& name);   // configDir()/name
QString dataPath(const QString& name);     // dataDir()/name

// Tests point both folders below one private root.
void setRootOverride(const QString& root);
void setInstallDataDirOverride(const QString& dir);
void setProgramDirOverride(const QString& dir);

} // namespace paths
