#include "masterdata/ProdClassStore.h"

#include "core/AppError.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "masterdata/MasterCodes.h"

#include <memory>

namespace masterdata {

namespace {

const QString kTable = QStringLiteral("pclass");
constexpr int kClassCodeWidth = 4;

QString quoted(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

// The failure of a save: a lost connection (whose box the write kept back)
// told with its cause, or as an unknown outcome when the server could not be
// asked; another failure with the failed statement's error.
bool saveFailed(const UnitResult& r)
{
    const QString text = QStringLiteral("대분류 자료저장을 실패하였습니다.");
    if (r.connectionLost) {
        TellWriteNotDone(r, text, QStringLiteral("자료 저장"), true);
        return false;
    }
    if (r.errNo != 0) return ShowErrMsg(text, AppError(r.errNo, r.errText));
    return ShowErrMsg(text);
}

} // namespace

bool SaveProdClass(QString& code, const QString& name, int mode, PendingWrite* pending)
{
    if (name.isEmpty()) {
        ShowInfoMsg(FormatMsg(QStringLiteral("%0은(는) 공백이 허용되지 않습니다."), {QStringLiteral("대분류명")}));
        return false;
    }
    // An earlier insert whose outcome was unknown is asked about first:
    // found stored, the same name again is that class; another name renames
    // it only on the user's word. A class stored and deleted since by
    // another user is told so, and the next save adds the class anew.
    if (pending) {
        switch (pending->before({kTable, [](const QString& stored) { return QStringLiteral("code = ") + quoted(stored); }})) {
        case PendingWrite::Step::StillUnknown:
        case PendingWrite::Step::Gone: return false;
        case PendingWrite::Step::Stored:
            switch (pending->storedAgain(name)) {
            case PendingWrite::Found::Same:
                code = pending->key();
                pending->clear();
                return true;
            case PendingWrite::Found::Keep: return false;
            case PendingWrite::Found::Overwrite: break;
            }
            mode = pick::kModeEdit;
            code = pending->key();
            break;
        case PendingWrite::Step::Run: break;
        }
    }
    const QString exclude = mode == pick::kModeEdit ? QStringLiteral("code <> ") + quoted(code) : QString();
    if (IsDuplicate(kTable, QStringLiteral("name"), name, exclude)) {
        ShowInfoMsg(QStringLiteral("『") + name + QStringLiteral("』 - 는 이미 존재하는 이름입니다."));
        return false;
    }
    // The code of the last insert sent (the renamed one's), and what the
    // server holds when the write was carried out.
    const auto sent = std::make_shared<QString>(code);
    const QString written = QStringLiteral(" AND name = ") + quoted(name);
    const WriteProbe held = [sent, written] { return RowHeld(kTable, QStringLiteral("code = ") + quoted(*sent) + written)(); };
    bool overflow = false;
    long rows = 0;
    const UnitResult r = RunWrite(
        [&] {
            if (mode != pick::kModeNew)
                return SQLExecuteChecked(QStringLiteral("UPDATE pclass SET name = ") + quoted(name)
                                             + QStringLiteral(" WHERE code = ") + quoted(code),
                                         &rows);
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
                [&](const QString& c) {
                    *sent = c;
                    return QStringLiteral("INSERT INTO pclass (code, name) VALUES (") + quoted(c) + QStringLiteral(", ")
                        + quoted(name) + QLatin1Char(')');
                });
            rows = stored.isEmpty() ? 0 : 1;
            return !stored.isEmpty();
        },
        held);
    if (overflow) {
        ShowInfoMsg(QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다."));
        return false;
    }
    if (r.unknown() && pending && mode == pick::kModeNew) {
        pending->setSent(name);
        pending->remember(r, *sent);
        return false;
    }
    if (!r.committed()) return saveFailed(r);
    if (pending) pending->clear();
    code = *sent;
    // The same name again changes no row; only a class that is gone is a failure.
    if (rows == 0 && GetSQLCount(kTable, QStringLiteral("code = ") + quoted(code)) == 0)
        return ShowErrMsg(QStringLiteral("대분류 자료저장을 실패하였습니다."));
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
