/*
 * Decides the outcomes of the login and password change windows and shows the message for each.
 * Both classes verify through checkPassword, which asks the shared g_oETaxDB, and both count
 * refusals against kMaxTries. A login window calls Load first, then Login per try, then Closing,
 * which relies on the success flag Login left behind. A password change first settles an earlier
 * unknown write, then runs its checks, then one UPDATE.
 */
#include "etax/ETaxLoginLogic.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/UnitOfWork.h"
#include "core/settings/ProtectedSetting.h"
#include "core/ui/MsgBox.h"

namespace etax {
namespace {

const QString kConfig = QStringLiteral("Config");
const QString kRemembered = QStringLiteral("eTaxPwd");
const int kMaxTries = 3;

bool checkPassword(const QString& sCompSN, const QString& sPWD)
{
    // Without a service object the answer is false, so callers count it as a wrong password.
    return g_oETaxDB && g_oETaxDB->CheckPWD(sCompSN, sPWD);
}

} // namespace

QString ETaxLoginLogic::Load()
{
    // Starts a fresh round of tries, so refusals from an earlier showing do not count.
    m_failures = 0;
    m_succeeded = false;
    // A value an earlier installation wrote in Base64 is read (and moved into
    // the secret store) by the protected settings.
    m_remembered = GetProtectedSetting(g_sAppName, kConfig, kRemembered);
    return m_remembered;
}

ETaxLoginLogic::Result ETaxLoginLogic::Login(const QString& sCompSN, const QString& sPWD)
{
    if (checkPassword(sCompSN, sPWD)) {
        m_succeeded = true;
        return Result::Verified;
    }
    ++m_failures;
    // The first and second refusals answer Wrong, the third reaches kMaxTries and answers TooMany.
    if (m_failures >= kMaxTries) {
        ShowInfoMsg(QStringLiteral("암호가 연속3번 일치하지 않아 창이 닫힙니다."));
        return Result::TooMany;
    }
    ShowInfoMsg(QStringLiteral("암호가 일치하지 않습니다. 사업자번호:") + sCompSN);
    return Result::Wrong;
}

void ETaxLoginLogic::Closing(bool bAutoLogin, const QString& sText)
{
    if (!bAutoLogin) {
        SaveProtectedSetting(g_sAppName, kConfig, kRemembered, QString());
        m_remembered.clear();
        return;
    }
    // The member follows the store only when the save reports success, so a failed save is tried
    // again at the next closing.
    if (m_succeeded && sText != m_remembered && SaveProtectedSetting(g_sAppName, kConfig, kRemembered, sText))
        m_remembered = sText;
}

ETaxPwdCngLogic::Result ETaxPwdCngLogic::Change(const QString& sCompSN, const QString& sOld, const QString& sNew,
                                                const QString& sConfirm)
{
    switch (m_pending.before()) {
    case PendingWrite::Step::StillUnknown: return Result::SaveFailed;
    case PendingWrite::Step::Stored:
        ShowFloatMsg(QStringLiteral("암호가 변경되었습니다. "));
        return Result::Changed;
    case PendingWrite::Step::Run: break;
    }
    if (!checkPassword(sCompSN, sOld)) {
        ++m_failures;
        if (m_failures >= kMaxTries) {
            ShowInfoMsg(QStringLiteral("이전암호가 연속3번 일치하지 않아 창이 닫힙니다."));
            return Result::WrongOldClose;
        }
        ShowInfoMsg(QStringLiteral("이전암호가 일치하지 않습니다. 사업자번호:") + sCompSN);
        return Result::WrongOld;
    }
    // The old password already meets the condition that settles a lost answer below, so equal
    // passwords must stop here.
    if (sNew == sOld) {
        ShowInfoMsg(QStringLiteral("이전암호와 새암호가 똑같습니다."));
        return Result::SameAsOld;
    }
    if (sNew.trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("빈암호는 허용되지 않습니다."));
        return Result::Blank;
    }
    if (sNew != sConfirm) {
        ShowInfoMsg(QStringLiteral("새암호와 암호확인이 일치하지 않습니다."));
        return Result::Mismatch;
    }
    // checkPassword answered true above, which it does only with a non-null g_oETaxDB, so the
    // dereference holds.
    ETaxDB& db = *g_oETaxDB;
    // The new password is stored as typed, blanks included.
    const QString sql = QStringLiteral("UPDATE bill_velan") + QStringLiteral(" SET") + QStringLiteral(" pwd = '")
        + db.CnvSQLData_ETAX(sNew) + QLatin1Char('\'') + QStringLiteral(" WHERE companyNum = '")
        + db.CnvSQLData_ETAX(sCompSN) + QLatin1Char('\'') + QStringLiteral(" AND BINARY pwd = '")
        + db.CnvSQLData_ETAX(sOld) + QLatin1Char('\'');
    // A lost answer is settled by whether the member row holds the new password.
    const UnitResult r = db.WriteSettled_ETAX(sql, QStringLiteral("bill_velan"),
                                              QStringLiteral("companyNum = '") + db.CnvSQLData_ETAX(sCompSN)
                                                  + QStringLiteral("' AND BINARY pwd = '") + db.CnvSQLData_ETAX(sNew)
                                                  + QLatin1Char('\''));
    // settle takes the result into m_pending, which before() consults at the next call.
    if (!m_pending.settle(r, QStringLiteral("암호저장도중 오류가 발생했습니다."))) return Result::SaveFailed;
    ShowFloatMsg(QStringLiteral("암호가 변경되었습니다. "));
    return Result::Changed;
}

} // namespace etax
