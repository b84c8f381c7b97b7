/*
 * Writes the program's settings to a dated file when they differ from the newest one kept.
 * RegBackUP narrows the application list, has RegLogWrite walk applications, sections and values
 * through Registry, and compares the resulting text with the decoded first line of the newest
 * file. Age is judged by the digits in the file names, not by file times. File problems are
 * reported in a box, and only a failure to open the new file ends the run early.
 */
#include "core/settings/SettingsSnapshot.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/Base64.h"
#include "core/text/HexText.h"
#include "core/ui/MsgBox.h"
#include "core/settings/ProtectedSetting.h"
#include "core/settings/Registry.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Lists are joined with "|" and bytes become upper-case hex, so each of these kinds fits the
// dump's one-line form.
QString valueText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QStringList: return v.toStringList().join(QLatin1Char('|'));
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex()).toUpper();
    default: return v.toString();
    }
}

void reportStep(long number, const QString& description)
{
    // The box text runs the description straight into "in procedure".
    msg::showBox(QStringLiteral("Error %1: %2in procedure RegBackUP of Module modRegedit").arg(number).arg(description),
                 QString(), msg::vbOKOnly);
}

} // namespace

// An exception ends the walk with a box, and the part dumped so far is still returned.
QString RegLogWrite(const QString& sList)
{
    QString dump;
    const QString crlf = QStringLiteral("\r\n");
    const QChar tab = QLatin1Char('\t');
    try {
        for (const QString& name : sList.split(QLatin1Char(';'))) {
            if (name.isEmpty()) continue;   // an empty name would open the root itself
            Registry app;
            app.RootKey = Registry::HKEY_CURRENT_USER;
            if (!app.OpenKey(name)) continue;
            // Written before the sections are read, so an application without sections still
            // leaves its line in the dump.
            dump += crlf + QLatin1Char('&') + tab + name;
            const auto sections = app.SubKeys();
            if (!sections) continue;
            // SubKeys yields one level only: a section "Main\Grid" appears here as "Main", and the
            // values of the deeper section are not dumped.
            for (const QString& sec : *sections) {
                dump += crlf + QLatin1Char('#') + tab + sec;
                Registry key;
                key.RootKey = Registry::HKEY_CURRENT_USER;
                if (!key.OpenKey(name + QLatin1Char('\\') + sec)) continue;
                const auto names = key.ValueNames();
                if (!names) continue;
                for (const QString& v : *names) {
                    if (IsSecretSettingName(v)) continue;   // passwords never leave the secret store
                    dump += crlf + v + tab + valueText(key.Value(v));
                }
            }
        }
    } catch (const std::exception& e) {
        msg::showBox(QStringLiteral("Error 5: %1in procedure RegLogWrite of Module modRegedit").arg(QString::fromLocal8Bit(e.what())),
                     QString(), msg::vbOKOnly);
    }
    return dump;
}

namespace snapshot {

QString Folder() { return paths::dataPath(QStringLiteral("DBS")); }

QString FileName(const QDateTime& now)
{
    // 5 March 2024, 14:07 gives "환경설정_20240305_1407.mdb".
    return QStringLiteral("환경설정_") + now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".mdb");
}

// Drops the underscores and reads up to 12 characters after the mark as a number, stopping at the
// first non-digit: "환경설정_20240305_1407.mdb" gives 202403051407. A name without the mark, or
// without digits after it, gives 0.
qint64 OrderKey(const QString& fileName)
{
    QString n = fileName;
    n.remove(QLatin1Char('_'));
    const QString mark = QStringLiteral("환경설정");
    const int at = n.indexOf(mark);
    const QString rest = at < 0 ? QString() : n.mid(at + mark.size(), 12);
    qint64 key = 0;
    for (const QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        key = key * 10 + (c.unicode() - '0');
    }
    return key;
}

// With the application name "App", the list "{CS};app;X" becomes "app;App_PritSetUp;벨란공통": foreign
// names drop out and the two companion applications are added regardless of the input.
QString CompleteList(const QString& sList)
{
    // The sibling programs' settings ("{CS}", the SMS program's) are theirs, not
    // ours: a snapshot keeps only the program's own applications.
    QString list = sList;
    list.remove(QStringLiteral("{CS}"));
    QStringList own;
    for (const QString& n : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (n.compare(g_sAppName, Qt::CaseInsensitive) == 0) own << n;
    // Guarantees that the program's own settings are dumped even when the given list does not name
    // them.
    if (own.isEmpty()) own << g_sAppName;
    own << g_sAppName + QStringLiteral("_PritSetUp") << QStringLiteral("벨란공통");
    return own.join(QLatin1Char(';'));
}

} // namespace snapshot

void RegBackUP(const QString& sList) { RegBackUP(sList, QDateTime::currentDateTime()); }

void RegBackUP(const QString& sList, const QDateTime& now)
{
    const QString folder = snapshot::Folder();
    const QString newFile = QDir(folder).absoluteFilePath(snapshot::FileName(now));
    const QString dump = RegLogWrite(snapshot::CompleteList(sList));
    if (dump.isEmpty()) return;

    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("환경설정*.mdb")}, QDir::Files, QDir::Name);
    QString oldest, newest;
    qint64 oldestKey = 0, newestKey = 0;
    // One pass finds both ends. On equal keys the later file becomes the oldest while the newest
    // stays as it is. A file with key 0 sorts before the dated ones and so is the first to be
    // removed.
    for (const QFileInfo& fi : files) {
        const qint64 key = snapshot::OrderKey(fi.fileName());
        if (oldest.isEmpty()) {
            oldest = newest = fi.absoluteFilePath();
            oldestKey = newestKey = key;
        } else if (key <= oldestKey) {
            oldest = fi.absoluteFilePath();
            oldestKey = key;
        } else if (key > newestKey) {
            newest = fi.absoluteFilePath();
            newestKey = key;
        }
    }

    if (!files.isEmpty()) {
        QFile f(newest);
        if (f.open(QIODevice::ReadOnly)) {
            // The line ending has to be cut off, because Base64Decode throws on CR and LF.
            QString line = QString::fromLatin1(f.readLine());
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
            try {
                // Undoes the encoding in reverse order. The comparison ignores case, so a change
                // in letter case alone does not cause a new snapshot. Returning here also skips
                // the removal below.
                if (HexUniToStr(Base64Decode(line)).compare(dump, Qt::CaseInsensitive) == 0) return;
            } catch (const AppError& e) {
                reportStep(e.number(), e.description());   // unreadable: a new snapshot is written
            }
        } else {
            reportStep(53, f.errorString());
        }
        // The count was taken before the new file exists: with five files the oldest goes and the
        // new one makes five again. One file at most is removed per snapshot.
        if (files.size() >= 5 && !QFile::remove(oldest)) reportStep(75, QStringLiteral("Path/File access error"));
    }

    QDir().mkpath(folder);
    QFile out(newFile);
    // Append creates a missing file and does not truncate one that already has this minute's name.
    if (!out.open(QIODevice::Append)) {
        reportStep(75, out.errorString());
        return;
    }
    // Only the user may read the settings kept in a snapshot.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The hex step comes first because Base64Encode throws on characters wider than one byte in
    // CP949, which Korean names and values are.
    const QByteArray line = Base64Encode(StrToHexUni(dump)).toLatin1() + "\r\n";
    if (out.write(line) != line.size()) reportStep(75, out.errorString());
}
