/*
 * Holds the decisions behind the login and password-change windows, using the settings store, the
 * user table and message boxes. LoginLogic::Load must run first; the focus and edit events then
 * set flags that TryLogin reads to decide what to remember after a success. GetLoginUserInfo turns
 * the accepted g_sLoginID into the global user and office values. LoginPwdLogic::Save first
 * settles an earlier write of unknown outcome, then checks the input and writes.
 */
#include "shell/LoginLogic.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/settings/ProtectedSetting.h"
#include "core/db/UnitOfWork.h"
#include "core/db/ReadTrap.h"
#include "core/db/UserPassword.h"
#include "core/db/modMySQL_Func.h"
#include "platform/SettingsStore.h"

namespace shell {
namespace {

const QString kConfig = QStringLiteral("Config");
const QString kRecentId = QStringLiteral("RecentID");
const QString kSavePwd = QStringLiteral("SavePWD");
const QString kPasswd = QStringLiteral("passwd");

} // namespace

QString LoginLogic::Hint() { return QStringLiteral("엔터를 치세요"); }

QString LoginLogic::NotCheckedText() { return QStringLiteral("로그인 암호를 확인하지 못했습니다."); }

LoginLogic::Initial LoginLogic::Load()
{
    m_succeeded = false;
    m_attempts = 0;
    m_idChanged = false;
    m_pwdChanged = false;

    Initial out;
    // Only the exact text "1" counts as ticked; a missing setting reads as "0".
    out.savePwd = settings::GetSetting(g_sAppName, kConfig, kSavePwd, QStringLiteral("0")) == QLatin1String("1");
    QString id = settings::GetSetting(g_sAppName, kConfig, kRecentId);
    if (id.isEmpty()) id = QStringLiteral("ADMIN");
    out.userText = id.toUpper();
    // Gives UserFocusOut something to compare with even if no focus-in event came first.
    m_idOnFocus = out.userText;
    bool emptyPassword = false;
    try {
        emptyPassword = IsEmptyPassword(out.userText);
    } catch (const AppError&) {
        emptyPassword = false;   // the database client has shown why; the login will tell again
    }
    // An empty password wins over a remembered one: the box shows the hint and the stored password
    // is not even read.
    if (emptyPassword) {
        out.passHint = true;
    } else if (out.savePwd) {
        out.passText = GetProtectedSetting(g_sAppName, kConfig, kPasswd);
    }
    g_bStarting = false;
    return out;
}

void LoginLogic::UserFocusOut(const QString& text)
{
    // The flag is only ever raised here: changing ADMIN to KIM and later back still counts as
    // changed, until Load resets it.
    if (text != m_idOnFocus) m_idChanged = true;
}

void LoginLogic::SavePwdClicked(bool ticked, const QString& passText, bool passShowsHint)
{
    settings::SaveSetting(g_sAppName, kConfig, kSavePwd, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    if (passShowsHint) return;   // the hint is never remembered as a password
    // Unticking overwrites the remembered password with an empty string, so the old one does not
    // stay in the settings.
    SaveProtectedSetting(g_sAppName, kConfig, kPasswd, ticked ? passText : QString());
}

LoginLogic::Result LoginLogic::TryLogin(const QString& userText, const QString& passText, bool passShowsHint,
                                        bool savePwdTicked)
{
    if (userText.trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("사용자 ID를 입력하세요."));
        return Result::EmptyId;
    }
    // While the hint is showing, the box's text is not something the user typed, so the login is
    // tried with an empty password.
    const QString password = passShowsHint ? QString() : passText;
    // Cleared before the check, so a read that fails cannot leave an earlier success standing.
    m_succeeded = false;
    // A password that could not be checked (the server gone) is told with
    // its cause and is no attempt: it neither reads as a wrong password nor
    // brings the end of the program nearer.
    if (!TrapReads(QStringLiteral("TryLogin"), UnitKind::Form, QStringLiteral("FrmLogin"),
                   [&] { m_succeeded = CheckLoginPassword(userText, password); }, NotCheckedText()))
        return Result::NotChecked;
    // Counted only once the password was really checked. A success counts as well, so attempts()
    // is 1 after a login that works first time.
    ++m_attempts;
    if (m_succeeded) {
        if (m_idChanged) settings::SaveSetting(g_sAppName, kConfig, kRecentId, userText);
        // m_pwdChanged covers only edits since the password box last gained focus, because
        // PassFocusIn clears it. A password merely loaded from the settings is not written again.
        if (savePwdTicked && m_pwdChanged && !passShowsHint) SaveProtectedSetting(g_sAppName, kConfig, kPasswd, passText);
        return Result::Success;
    }
    // Wrong passwords one and two fall through to Failed; the third makes 3 >= 3 and ends the
    // login.
    if (m_attempts >= kMaxAttempts) {
        ShowInfoMsg(QStringLiteral("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."));
        return Result::TooMany;
    }
    ShowInfoMsg(QStringLiteral("암호가 일치하지 않습니다.\n\n※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요."));
    return Result::Failed;
}

// g_sLoginID must be set before the call. On false the user globals may already be filled, since
// the office name is read after them, so the caller must not rely on them.
bool GetLoginUserInfo()
{
    try {
        // Absent means office 1; 0 means the user's own office.
        const QString defaultSetting = settings::GetSetting(g_sAppName, kConfig, QStringLiteral("DefaultOCode"), QStringLiteral("1"));
        const long defaultOffice = long(LeadingNumber(defaultSetting));
        RecordsetPtr rs;
        GetRecordset(rs, QStringLiteral("SELECT code, name, ocode FROM local_user WHERE UPPER(loginid) = '%1' AND hidden = 0")
                             .arg(CnvSQLData(g_sLoginID.toUpper())));
        // The order matters: the field may be read only once a record set and a row are known to
        // exist.
        if (!rs || rs->isEOF() || (*rs)[QStringLiteral("code")].isEmpty()) {
            // Never fall back to the administrator: without its row nobody is logged in.
            ShowInfoMsg(QStringLiteral("로그인 사용자 정보를 읽을 수 없어 프로그램을 종료합니다."));
            return false;
        }
        g_sUserCode = (*rs)[QStringLiteral("code")];
        g_sUserName = (*rs)[QStringLiteral("name")];
        g_nOfficeCode = int(LeadingNumber((*rs)[QStringLiteral("ocode")]));
        if (g_nOfficeCode <= 0) g_nOfficeCode = 1;
        // The setting chooses only whose name is shown, while g_nOfficeCode stays the user's own.
        // For a user of office 3, setting 0 gives the name of office 3 and setting 1 that of
        // office 1.
        const long office = defaultOffice == 0 ? g_nOfficeCode : defaultOffice;
        g_sOfficeName = GetSQLResult(QStringLiteral("SELECT compname FROM office WHERE code = %1").arg(office));
        return true;
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("GetLoginUserInfo"), UnitKind::Module, QStringLiteral("modMain"));
        return false;
    }
}

LoginPwdLogic::Result LoginPwdLogic::Save(const QString& oldPwd, const QString& newPwd, const QString& again)
{
    // Comes before any check of the typed text: if the earlier UPDATE turns out to be stored, the
    // old password has already changed and checking against it would wrongly fail.
    switch (m_pending.before()) {
    case PendingWrite::Step::StillUnknown: return Result::Failed;
    case PendingWrite::Step::Stored:
        ShowFloatMsg(QStringLiteral("암호가 변경되었습니다."), 500, 1);
        return Result::Changed;
    case PendingWrite::Step::Run: break;
    }
    bool oldOk = false;
    try {
        oldOk = CheckUserCodePassword(QStringLiteral("00"), oldPwd);
    } catch (const AppError&) {
        // A check that could not be made is not a wrong password, so m_wrong stays as it is.
        return Result::Failed;
    }
    if (!oldOk) {
        ShowInfoMsg(QStringLiteral("이전암호가 틀립니다.(3회연속 틀릴경우 암호변경창이 닫힙니다.)"));
        // The count is raised before the comparison, so the third wrong entry itself answers
        // WrongOldClose.
        return ++m_wrong >= 3 ? Result::WrongOldClose : Result::WrongOld;
    }
    if (newPwd != again) {
        ShowInfoMsg(QStringLiteral("신규암호와 재입력이 일치하지 않습니다."));
        return Result::Mismatch;
    }
    UnitResult r;
    SetUserPassword(QStringLiteral("00"), newPwd, &r);
    // settle() takes the outcome of the write, and m_pending carries an unknown one over to
    // before() at the next save.
    if (!m_pending.settle(r, QStringLiteral("암호저장도중 오류가 발생했습니다."))) return Result::Failed;
    ShowFloatMsg(QStringLiteral("암호가 변경되었습니다."), 500, 1);
    return Result::Changed;
}

} // namespace shell
