/*
 * Fetches the host name and cleans it up, falling back to one fixed text when nothing is left or
 * an exception was reported.
 */
#include "core/modHostInfo.h"

#include "core/AppError.h"

#include <QSysInfo>

QString GetMyComputerName()
{
    const QString unknown = QStringLiteral("(알수없음)");
    try {
        QString name = QSysInfo::machineHostName().left(255);
        const qsizetype nul = name.indexOf(QChar(0));
        if (nul >= 0) name.truncate(nul);
        // A name that begins with NUL has become empty by now.
        return name.isEmpty() ? unknown : name;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetMyComputerName"), UnitKind::Module, QStringLiteral("modHostInfo"));
        return unknown;
    }
}
