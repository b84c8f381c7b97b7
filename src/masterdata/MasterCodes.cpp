#include "masterdata/MasterCodes.h"

#include "core/AppError.h"
#include "core/db/Recordset.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

namespace masterdata {

bool ReadMasterRecord(const QString& sql, const std::function<void(const Recordset&)>& read)
{
    RecordsetPtr rs;
    if (GetRecordset(rs, sql) < 0 || !rs) throw AppError(ReadDB().err_no(), ReadDB().err_description(), QStringLiteral("DispRec"));
    if (rs->isEOF()) {
        CloseRecordset(rs);
        return false;
    }
    read(*rs);
    CloseRecordset(rs);
    return true;
}

QString CodeExistsText(const QString& code)
{
    return QStringLiteral("『") + code + QStringLiteral("』는 이미 존재하는 코드입니다.");
}

QString CannotDeleteText()
{
    return QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");
}

bool DeleteMasterRecord(const QString& column, const QString& value, bool quoted, std::initializer_list<UsePlace> places,
                        const QString& deleteSql, const QStringList& along)
{
    try {
        for (const UsePlace& p : places)
            if (IsDataInUse(QString::fromLatin1(p.table), column, value, quoted, QString::fromUtf8(p.place), true)) return false;
        DbTransaction tx;
        long rows = 0;
        bool done = tx.started() && SQLExecuteChecked(deleteSql, &rows) && rows > 0;
        for (const QString& sql : along) done = done && SQLExecuteChecked(sql);
        if (done && tx.commit()) return true;
        ShowWarnMsg(CannotDeleteText());
        return false;
    } catch (const AppError& e) {
        ShowErrMsg(CannotDeleteText(), e);
        return false;
    }
}

CodeCompletion CompleteTypedCode(const QString& table, const QString& typed, QString& code)
{
    // Letters of a code are capitals, however they reached the box.
    const QString t = typed.toUpper();
    code = t;
    if (t.size() >= kMasterCodeWidth) {
        if (IsDuplicate(table, QStringLiteral("code"), t)) {
            ShowInfoMsg(CodeExistsText(t));
            return CodeCompletion::Exists;
        }
        return CodeCompletion::Ready;
    }
    code = GetNextCode(table, QStringLiteral("code"), kMasterCodeWidth, t);
    return code.isEmpty() ? CodeCompletion::Overflow : CodeCompletion::Ready;
}

QString InsertWithAutoCode(const QString& table, const QString& firstCode,
                           const std::function<QString(const QString& code)>& buildSql)
{
    bool first = true;
    return InsertWithNextCode(
        [&]() -> QString {
            if (first) {
                first = false;
                return firstCode;
            }
            return GetNextCode(table, QStringLiteral("code"), kMasterCodeWidth);
        },
        buildSql);
}

} // namespace masterdata
