/*
 * Keeps the mail login's stored values and decides the outcome of each try. Load() fills the
 * window and restarts the counter, ActivatePassword() supplies the password text when the window
 * is shown, and Login() runs the account query through EmailDB. A success copies the account row
 * into the global variables that hold the logged-in mail user.
 */
#include "tools/EmailLoginLogic.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ProtectedSetting.h"
#include "core/ui/MsgBox.h"
#include "platform/SettingsStore.h"
#include "tools/EmailDB.h"
#include "tools/MailSend.h"

namespace tools {

namespace {
const QString kConfig = QStringLiteral("Config");

QString setting(const char* key, const QString& fallback = QString())
{
    return settings::GetSetting(g_sAppName, kConfig, QString::fromLatin1(key), fallback);
}
void saveSetting(const char* key, const QString& value) { settings::SaveSetting(g_sAppName, kConfig, QString::fromLatin1(key), value); }
QString remembered() { return GetProtectedSetting(g_sAppName, kConfig, QStringLiteral("email_passwd")); }
} // namespace

EmailLoginLogic::Stored EmailLoginLogic::Load()
{
    Stored s;
    s.userId = setting("email_userid");
    // An unticked box is stored as an empty string, which toInt() reads as 0, so it loads as off
    // just like "0".
    s.save = setting("email_passwdsave", QStringLiteral("0")).trimmed().toInt() != 0;
    if (s.save) s.password = remembered();
    m_counter = 1;
    return s;
}

QString EmailLoginLogic::ActivatePassword(bool bSave, const QString& sCurrent) const
{
    // A remembered password wins over the text in the box; that text survives only when none is
    // stored.
    if (!bSave) return QString();
    const QString r = remembered();
    return r.isEmpty() ? sCurrent : r;
}

void EmailLoginLogic::SaveClicked(bool bTicked) { saveSetting("email_passwdsave", bTicked ? QStringLiteral("1") : QString()); }

EmailLoginLogic::Result EmailLoginLogic::Login(const QString& sUserID, const QString& sPassword, bool bSave)
{
    // Both settings are written before the query, so the identifier is kept, and the password
    // forgotten, even when the login fails.
    saveSetting("email_userid", sUserID);
    if (!bSave) SaveProtectedSetting(g_sAppName, kConfig, QStringLiteral("email_passwd"), QString());

    // BINARY: the service's columns may compare without letter case or
    // trailing blanks; an identifier and a password must match exactly.
    RecordsetPtr rs;
    // IFNULL makes an account whose hidden column is NULL count as visible; without it NULL <> 1
    // is not true and the row would drop out.
    const long n = m_db.GetRecordset_EMAIL(
        rs, QStringLiteral("SELECT code, userid, userpw, restcnt, username FROM emailuser WHERE BINARY userid = '")
                + CnvSQLData(sUserID) + QStringLiteral("' AND BINARY userpw = '") + CnvSQLData(sPassword)
                + QStringLiteral("' AND IFNULL(hidden, 0) <> 1"));
    // Must come before the row check: an unreachable service also gives 0 rows and would use up a
    // try.
    if (m_db.lastFailed()) {
        CloseRecordset(rs);
        return Result::Unavailable;
    }
    if (n <= 0 || !rs || rs->isEOF()) {
        CloseRecordset(rs);
        // The counter starts at 1, so failures one to three answer Wrong and raise it to 4; the
        // fourth answers TooMany.
        if (m_counter <= 3) {
            msg::showBox(QStringLiteral("로그인 아이디 또는 암호가 잘못되었습니다.\r\n\r\n다시 시도하십시오"), QStringLiteral("로그인"),
                         msg::vbOKOnly);
            ++m_counter;
            return Result::Wrong;
        }
        ShowInfoMsg(QStringLiteral("비밀번호 3회이상 입력 오류!!! 종료합니다."));
        return Result::TooMany;
    }
    // The values are copied out while the record set is still open.
    g_nLoginUserCode = qint32((*rs)[QStringLiteral("code")].toLong());
    g_nRestCnt = (*rs)[QStringLiteral("restcnt")].toDouble();
    g_sEmailUserID = (*rs)[QStringLiteral("userid")];
    g_sEmailUserName = (*rs)[QStringLiteral("username")];
    CloseRecordset(rs);
    // Stored only now, so a mistyped password is not remembered.
    if (bSave) SaveProtectedSetting(g_sAppName, kConfig, QStringLiteral("email_passwd"), sPassword);
    return Result::Success;
}

} // namespace tools
