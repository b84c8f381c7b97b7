/*
 * Maps settings calls onto one INI file per application. Each call finds the file anew through
 * ApplicationFile and leaves reading and writing of entries to the ini routines, so nothing is
 * cached between calls. Only creating applications and sections, and deleting a whole application,
 * touches the files directly.
 */
#include "platform/SettingsStore.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

namespace settings {
namespace {
const QString kExt = QStringLiteral(".ini");

// File names cannot hold '/', so it is replaced; nothing else is changed.
QString fileNameOf(const QString& app)
{
    QString n = app;
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    return n + kExt;
}
} // namespace

QString StoreDir() { return paths::configPath(QStringLiteral("settings")); }

QString ApplicationFile(const QString& app)
{
    const QString wanted = fileNameOf(app);
    const QDir dir(StoreDir());
    // File names can be case-sensitive, so an existing file is searched for first: with "Main.ini"
    // on disk, "MAIN" leads to that file instead of a second one. If no file matches, the name is
    // used as given.
    for (const QString& f : dir.entryList({QStringLiteral("*") + kExt}, QDir::Files))
        if (f.compare(wanted, Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(f);
    return dir.absoluteFilePath(wanted);
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    const QString file = ApplicationFile(app);
    // Asking for the key first keeps a stored empty value apart from a missing key; only the
    // latter gives the default.
    if (!HasSetting(app, section, key)) return defaultValue;
    return ini::GetPrivateProfileString(section, key, QString(), file);
}

bool HasSetting(const QString& app, const QString& section, const QString& key)
{
    const QString file = ApplicationFile(app);
    if (!QFile::exists(file)) return false;
    for (const QString& k : ini::keyNames(section, file))
        if (k.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    return ini::WritePrivateProfileString(section, key, value, ApplicationFile(app));
}

// The empty section is tested before the key is looked at, so it removes the whole file even when
// a key is given. A missing file counts as success, as there is nothing left to delete.
bool DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    const QString file = ApplicationFile(app);
    if (!QFile::exists(file)) return true;
    if (section.isEmpty()) return QFile::remove(file);
    return ini::DeletePrivateProfileEntry(section, key, file);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section)
{
    QList<QPair<QString, QString>> out;
    const QString file = ApplicationFile(app);
    for (const QString& k : ini::keyNames(section, file))
        out.append({k, ini::GetPrivateProfileString(section, k, QString(), file)});
    return out;
}

QStringList Sections(const QString& app) { return ini::sectionNames(ApplicationFile(app)); }

// The names come from the files, so an application saved as "a/b" is listed as "a_b"; that name
// leads back to the same file.
QStringList Applications()
{
    QStringList out;
    for (const QString& f : QDir(StoreDir()).entryList({QStringLiteral("*") + kExt}, QDir::Files))
        out << f.left(f.size() - kExt.size());
    return out;
}

bool ApplicationExists(const QString& app) { return QFile::exists(ApplicationFile(app)); }

bool CreateApplication(const QString& app)
{
    // This check must stay first, because opening with WriteOnly would empty an existing file.
    if (ApplicationExists(app)) return true;
    QDir().mkpath(StoreDir());
    QFile f(ApplicationFile(app));
    return f.open(QIODevice::WriteOnly);
}

bool CreateSection(const QString& app, const QString& section)
{
    for (const QString& s : Sections(app))
        if (s.compare(section, Qt::CaseInsensitive) == 0) return true;
    // Append would create the file, but not its folder; CreateApplication sees to both.
    if (!CreateApplication(app)) return false;
    QFile f(ApplicationFile(app));
    if (!f.open(QIODevice::Append)) return false;
    // The leading line break keeps the header off an unfinished last line. An empty file gets
    // "[Name]", any other a line break and then "[Name]".
    const QByteArray line = (f.size() > 0 ? QByteArray("\n[") : QByteArray("[")) + section.toUtf8() + "]\n";
    return f.write(line) == line.size();
}

} // namespace settings
