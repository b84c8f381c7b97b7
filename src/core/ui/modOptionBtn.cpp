/*
 * Searches a group of option buttons from index 0 for the first checked one and returns its index
 * or caption. Both searches fetch buttons through member, which turns a null entry into an error
 * that they report.
 */
#include "core/ui/modOptionBtn.h"
#include "core/AppError.h"

#include <QAbstractButton>

namespace {
const QAbstractButton* member(const QList<QAbstractButton*>& group, int i)
{
    const QAbstractButton* b = group.at(i);
    if (!b) throw AppError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(i));
    return b;
}
}

int GetSelOptionIdx(const QList<QAbstractButton*>& group)
{
    try {
        for (int i = 0; i < group.size(); ++i)
            if (member(group, i)->isChecked()) return i;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetSelOptionIdx"), UnitKind::Module, QStringLiteral("modOptionBtn"));
    }
    // Also reached after a reported error, so 0 can mean the first button, no button or a null
    // entry met before a checked one.
    return 0;
}

QString GetSelOptionCaption(const QList<QAbstractButton*>& group)
{
    try {
        for (int i = 0; i < group.size(); ++i)
            if (member(group, i)->isChecked()) return member(group, i)->text();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetSelOptionCaption"), UnitKind::Module, QStringLiteral("modOptionBtn"));
    }
    return QString();
}
