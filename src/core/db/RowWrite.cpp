#include "core/db/RowWrite.h"

#include "core/AppError.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

#include <QRegularExpression>

long MatchedRowsOf(const QString& info)
{
    static const QRegularExpression matched(QStringLiteral("Rows matched:\\s*(\\d+)"));
    const QRegularExpressionMatch m = matched.match(info);
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

RowWrite UpdateFoundRows(const QString& sql, long* changedRows)
{
    long changed = 0;
    const bool ok = SQLExecuteChecked(sql, &changed);
    if (changedRows) *changedRows = changed;
    if (!ok) return RowWrite::Failed;
    if (changed > 0) return RowWrite::Done;
    // The connection counts changed rows; the server's information line of
    // the same statement counts the rows it found.
    long found = -1;
    try {
        found = MatchedRowsOf(WriteDB().info());
    } catch (const AppError&) {
        found = -1;
    }
    // (A server that gave no such line counts as having found nothing.)
    return found > 0 ? RowWrite::Done : RowWrite::Gone;
}

QString ChangedByOtherUserText()
{
    return QStringLiteral("자료를 저장할 수 없습니다.\r\n\r\n다른 사용자가 이 자료를 먼저 수정하거나 삭제했습니다.\r\n"
                          "저장된 자료를 다시 불러옵니다.");
}

void ShowChangedByOtherUser() { ShowWarnMsg(ChangedByOtherUserText()); }
