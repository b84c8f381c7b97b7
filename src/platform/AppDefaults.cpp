/*
 * Looks up a shipped setting by section and key, giving the caller's fallback when the file or the
 * key is missing.
 */
#include "platform/AppDefaults.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QFile>

namespace defaults {

QString FilePath() { return paths::installDataDir() + QStringLiteral("/defaults.ini"); }

QString Get(const QString& section, const QString& key, const QString& fallback)
{
    const QString file = FilePath();
    if (!QFile::exists(file)) return fallback;
    // The first key matching without regard to case is read under its own spelling.
    for (const QString& k : ini::keyNames(section, file))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return ini::GetPrivateProfileString(section, k, fallback, file);
    return fallback;
}

} // namespace defaults
