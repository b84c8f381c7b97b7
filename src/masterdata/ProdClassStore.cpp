#include "masterdata/ProdClassStore.h"

#include "core/AppError.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "masterdata/MasterCodes.h"

namespace masterdata {

namespace {

const QString kTable = QStringLiteral("pclass");
constexpr int kClassCodeWidth = 4;

QString quoted(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

bool saveFailed()
{
    cMySQL& db = WriteDB();
    if (db.err_no() != 0) return ShowErrMsg(QStringLiteral("대분류 자료저장을 실패하였습니다."), AppError(db.err_no(), db.err_description()));
    return ShowErrMsg(QStringLiteral("대분류 자료저장을 실패하였습니다."));
}

} // namespace

bool SaveProdClass(QString& code, const QString& name, int mode)
{
    if (name.isEmpty()) {
        ShowInfoMsg(FormatMsg(QStringLiteral("%0은(는) 공백이 허용되지 않습니다."), {QStringLiteral("대분류명")}));
        return false;
    }
    const QString exclude = mode == pick::kModeEdit ? QStringLiteral("code <> ") + quoted(code) : QString();
    if (IsDuplicate(kTable, QStringLiteral("name"), name, exclude)) {
        ShowInfoMsg(QStringLiteral("『") + name + QStringLiteral("』 - 는 이미 존재하는 이름입니다."));
        return false;
    }
    if (mode == pick::kModeNew) {
        bool overflow = false;
        const QString stored = InsertWithNextCode(
            [&overflow]() -> QString {
                const QString next = GetNextNumCode(kTable, QStringLiteral("code"), kClassCodeWidth);
                // Past 9999 the next number no longer fits a class code.
                if (next.size() > kClassCodeWidth) {
                    overflow = true;
                    return QString();
                }
                return next;
            },
            [&name](const QString& c) {
                return QStringLiteral("INSERT INTO pclass (code, name) VALUES (") + quoted(c) + QStringLiteral(", ")
                    + quoted(name) + QLatin1Char(')');
            });
        if (overflow) {
            ShowInfoMsg(QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다."));
            return false;
        }
        if (stored.isEmpty()) return saveFailed();
        code = stored;
        return true;
    }
    long rows = 0;
    if (!SQLExecuteChecked(QStringLiteral("UPDATE pclass SET name = ") + quoted(name) + QStringLiteral(" WHERE code = ")
                               + quoted(code),
                           &rows))
        return saveFailed();
    // The same name again changes no row; only a class that is gone is a failure.
    if (rows == 0 && GetSQLCount(kTable, QStringLiteral("code = ") + quoted(code)) == 0) return ShowErrMsg(QStringLiteral("대분류 자료저장을 실패하였습니다."));
    return true;
}

QString ProdClassInUseText()
{
    return QStringLiteral("선택된 대분류에 속하는 상품이 존재하므로 삭제할 수 없습니다.\r\n\r\n상품을 먼저 삭제해 주세요.");
}

bool ProdClassInUse(const QString& code)
{
    if (GetSQLCount(QStringLiteral("product_m"), QStringLiteral("classcode = ") + quoted(code)) == 0) return false;
    ShowInfoMsg(ProdClassInUseText());
    return true;
}

bool DeleteProdClass(const QString& code)
{
    // The count before the question is asked again inside the delete, with
    // the class locked: a product saved under it meanwhile keeps it.
    MasterDelete d(kTable, QStringLiteral("code"), quoted(code), QStringLiteral("classcode"), {{"product_m", ""}});
    d.inUseText = ProdClassInUseText();
    d.warn = false;
    return DeleteMasterRecord(d);
}

} // namespace masterdata
