#include "etax/ETaxJoinLogic.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/MduETC.h"
#include "core/ui/MsgBox.h"


namespace etax {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The issues a new member gets with joining.
const int kFirstFreeIssues = 10;

} // namespace

bool ETaxJoinLogic::CheckNumber(const QString& sCompSN)
{
    if (sCompSN.trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("사업자 등록번호가 입력되지 않았습니다.") + kCrLf + kCrLf
                    + QStringLiteral("먼저 사업장관리에서 사업자번호를 입력 후 다시 시도바랍니다."));
        return false;
    }
    if (!BizNo_Check(sCompSN)) {
        ShowInfoMsg(QStringLiteral("공급자의 사업자등록번호(") + sCompSN + QStringLiteral(")가 올바른 형식이 아니기 때문에") + kCrLf
                    + QStringLiteral("전자계산서 가입을 할 수 없습니다.") + kCrLf + kCrLf
                    + QStringLiteral("먼저 사업자등록번호를 수정후 다시 시도바랍니다."));
        return false;
    }
    return true;
}

ETaxJoinLogic::Result ETaxJoinLogic::Join(const QString& sCompSN, const QString& sPwd, const QString& sConfirm)
{
    if (!CheckNumber(sCompSN)) return sCompSN.trimmed().isEmpty() ? Result::NoNumber : Result::BadNumber;
    if (sPwd.trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("빈암호는 허용되지 않습니다."));
        return Result::BlankPassword;
    }
    if (sPwd != sConfirm) {
        ShowInfoMsg(QStringLiteral("암호 재확인이 일치하지 않습니다.") + kCrLf + kCrLf
                    + QStringLiteral("두 암호를 동일하게 입력바랍니다."));
        return Result::Mismatch;
    }

    // The office of that number in the main database (the first by code when
    // several offices carry it).
    RecordsetPtr rs;
    const long found = GetRecordset(rs, QStringLiteral("SELECT compname, ceoname, addr1, addr2, status, item, email, telno1 "
                                                       "FROM office WHERE compsn = '")
                                            + CnvSQLData(sCompSN) + QStringLiteral("' ORDER BY code"));
    if (found < 1 || !rs || rs->isEOF()) {
        CloseRecordset(rs);
        ShowInfoMsg(QStringLiteral("사업자정보를 가져오는중 오류가 발생했습니다."));
        return Result::NoOffice;
    }

    ETaxDB* db = g_oETaxDB;
    const auto q = [db](const QString& v) {
        return QLatin1Char('\'') + (db ? db->CnvSQLData_ETAX(v) : CnvSQLData(v)) + QLatin1Char('\'');
    };
    const auto office = [&rs, &q](const char* column) { return q((*rs)[QString::fromLatin1(column)]); };
    // The columns in the table's order; the password as typed, blanks included;
    // no dates yet but the joining day, the server's.
    const QString sql =
        QStringLiteral("INSERT INTO bill_velan (companyNum, companyName, chiefName, companyAddr, opt_1, opt_2, limitdate, "
                       "leftpoint, pwd, joindate, lastbilldate, send_mail, companytel) VALUES (")
        + q(sCompSN) + QStringLiteral(", ") + office("compname") + QStringLiteral(", ") + office("ceoname")
        + QStringLiteral(", ") + q(((*rs)[QStringLiteral("addr1")] + QLatin1Char(' ') + (*rs)[QStringLiteral("addr2")]).trimmed())
        + QStringLiteral(", ") + office("status") + QStringLiteral(", ") + office("item") + QStringLiteral(", ") + q(QString())
        + QStringLiteral(", ") + QString::number(kFirstFreeIssues) + QStringLiteral(", ") + q(sPwd)
        + QStringLiteral(", CURDATE(), ") + q(QString()) + QStringLiteral(", ") + office("email") + QStringLiteral(", ")
        + office("telno1") + QLatin1Char(')');
    CloseRecordset(rs);

    // No row written (one of that number exists, or no connection): the user
    // may retry; the existing row's password is not tried. A lost answer is
    // settled by whether the member row as written is there.
    // An earlier join whose outcome was unknown is asked about first.
    switch (m_pending.before()) {
    case PendingWrite::Step::StillUnknown: return Result::NotInserted;
    case PendingWrite::Step::Stored: break;
    case PendingWrite::Step::Run: {
        UnitResult r;
        if (db)
            r = db->WriteSettled_ETAX(sql, QStringLiteral("bill_velan"),
                                      QStringLiteral("companyNum = ") + q(sCompSN) + QStringLiteral(" AND BINARY pwd = ") + q(sPwd));
        if (!m_pending.settle(r, QStringLiteral("수정된 내용이 없거나, 가입도중 오류가 발생했습니다."), sCompSN))
            return Result::NotInserted;
        break;
    }
    }
    if (db->CheckPWD(sCompSN, sPwd)) {
        ShowInfoMsg(QStringLiteral("가입이 정상적으로 완료되었습니다.") + kCrLf + kCrLf
                    + QStringLiteral("정상적으로 전자세금계산서 발행이 가능하며, ") + kCrLf + kCrLf
                    + QStringLiteral("최초 무료 %1건이 제공됩니다. 계속 사용 시 당사로 문의바랍니다.").arg(kFirstFreeIssues));
        return Result::Joined;
    }
    ShowWarnMsg(QStringLiteral("가입 도중 문제가 발생했습니다."));
    return Result::CheckFailed;
}

} // namespace etax
