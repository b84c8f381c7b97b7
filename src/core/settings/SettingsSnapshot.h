#pragma once
// Dated snapshots of the program's settings, taken at shut-down into the
// per-user "DBS" folder when the settings differ from the newest one kept;
// at most five are kept. A snapshot is one line: the Base64 text of the hex
// text of the dump. Nothing restores them; they are kept for support.
#include <QDateTime>
#include <QString>

// The dump of the settings applications named in sList (";" between names):
// "&", TAB, application; "#", TAB, section; value name, TAB, value; each line
// preceded by CR LF. Password values are never dumped.
QString RegLogWrite(const QString& sList);

// Takes a snapshot when the settings changed. "{CS}" in sList stands for the
// sibling programs' applications, which are not the program's to keep.
void RegBackUP(const QString& sList);
void RegBackUP(const QString& sList, const QDateTime& now);

namespace snapshot {
// The folder the snapshots live in.
QString Folder();
// The file name of a snapshot taken at that local time.
QString FileName(const QDateTime& now);
// The order key of a snapshot file name (YYYYMMDDHHMM for the program's own).
qint64 OrderKey(const QString& fileName);
// The applications a snapshot keeps, in dump order, for the list RegBackUP gets.
QString CompleteList(const QString& sList);
} // namespace snapshot
