#include "core/db/SearchCond.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "core/db/modMySQL_Func.h"

#include "core/ui/modComboBox.h"

#include <QComboBox>
#include <QRegularExpression>

const QStringList& SearchTypeItems()
{
    static const QStringList items = {
        QStringLiteral("*s*: 검색어를 포함"),
        QStringLiteral("s* : 검색어로 시작"),
        QStringLiteral("*s : 검색어로 끝남"),
        QStringLiteral("=  : 검색어와 일치"),
    };
    return items;
}

QString MakeMatchCond(const QString& sOperator, const QString& sValue)
{
    // In a LIKE pattern a backslash escapes the character after it, so a typed
    // backslash is doubled once more to be matched as itself.
    const bool like = sOperator != QStringLiteral("=");
    const QString v = CnvSQLData(like ? QString(sValue).replace(QLatin1Char('\\'), QStringLiteral("\\\\")) : sValue);
    if (sOperator == QStringLiteral("*s*")) return QStringLiteral(" LIKE '%") + v + QStringLiteral("%'");
    if (sOperator == QStringLiteral("s*")) return QStringLiteral(" LIKE '") + v + QStringLiteral("%'");
    if (sOperator == QStringLiteral("*s")) return QStringLiteral(" LIKE '%") + v + QLatin1Char('\'');
    if (sOperator == QStringLiteral("=")) return QStringLiteral(" = '") + v + QLatin1Char('\'');
    return QString();
}

QString MakeMultiFieldCond(const QString& sColumns, const QString& sValue, const QString& sMatch)
{
    const QString tail = MakeMatchCond(sMatch.left(3).trimmed(), sValue);
    if (!sColumns.contains(QLatin1Char(','))) return sColumns + tail;
    const QStringList columns = sColumns.split(QLatin1Char(','));
    QString cond = QStringLiteral("(") + columns.first() + tail;
    for (qsizetype i = 1; i < columns.size(); ++i) cond += QStringLiteral(" OR ") + columns[i] + tail;
    return cond + QLatin1Char(')');
}

bool IsDataInUse(const QString& sTable, const QString& sColumn, const QString& sValue, bool bQuoted,
                 const QString& sPlace, bool bShowMsg, const QString& sExtraCond)
{
    QString cond = sColumn + QStringLiteral(" = ");
    if (bQuoted) {
        cond += QLatin1Char('\'') + CnvSQLData(sValue) + QLatin1Char('\'');
    } else {
        // Written into the statement as it stands, so only a plain number may pass.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
        const QString n = sValue.trimmed();
        if (!number.match(n).hasMatch()) throw AppError(13, QStringLiteral("Type mismatch"), QStringLiteral("IsDataInUse"));
        cond += n;
    }
    if (!sExtraCond.isEmpty()) cond += QStringLiteral(" AND ") + sExtraCond;
    if (GetSQLCount(sTable, cond) == 0) return false;
    if (bShowMsg) {
        ShowInfoMsg(QStringLiteral("해당 데이터가 「") + sPlace + QStringLiteral("」에서 사용중이기 때문에 삭제할 수 없습니다."));
    }
    return true;
}

void FillSearchTypeCombo(QComboBox* combo, int nIndex)
{
    combo->clear();
    combo->addItems(SearchTypeItems());
    combo->setCurrentIndex(nIndex >= 0 && nIndex < combo->count() ? nIndex : -1);
    CmbSetSize(combo, 2500, 2000);
}
