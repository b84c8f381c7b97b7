/*
 * Builds the one-line report of a trapped failure and shows it in an OK box. The std::exception
 * overload looks for an AppError by dynamic_cast, so its number survives; other exceptions are
 * reported as number -1.
 */
#include "core/AppError.h"
#include "core/ui/MsgBox.h"

QString unitKindName(UnitKind kind)
{
    switch (kind) {
    case UnitKind::Module: return QStringLiteral("Module");
    case UnitKind::Form: return QStringLiteral("Form");
    case UnitKind::ClassModule: return QStringLiteral("Class Module");
    case UnitKind::UserControl: return QStringLiteral("User Control");
    }
    return QStringLiteral("Module");
}

QString ErrorReportText(const AppError& err, const QString& procedure, UnitKind kind, const QString& unit)
{
    // Error 13 raised in FindName reads: Error 13 (Type mismatch) in procedure FindName of User
    // Control ucFindBox. The error's own source is not printed.
    return QStringLiteral("Error ") + QString::number(err.number()) + QStringLiteral(" (") + err.description()
        + QStringLiteral(") in procedure ") + procedure + QStringLiteral(" of ") + unitKindName(kind)
        + QLatin1Char(' ') + unit;
}

void ReportError(const AppError& err, const QString& procedure, UnitKind kind, const QString& unit)
{
    msg::showBox(ErrorReportText(err, procedure, kind, unit), QString(), msg::vbOKOnly);
}

void ReportError(const std::exception& err, const QString& procedure, UnitKind kind, const QString& unit)
{
    if (auto* app = dynamic_cast<const AppError*>(&err)) {
        ReportError(*app, procedure, kind, unit);
        return;
    }
    ReportError(AppError(-1, QString::fromLocal8Bit(err.what())), procedure, kind, unit);
}
