#pragma once
// What the login window and the password-change window do, without the
// windows: the windows pass in what their boxes show and act on the answers,
// so tests can drive every path directly.
#include "core/db/UnitOfWork.h"
#include <QString>

namespace shell {

class LoginLogic {
public:
    // The text the password box shows, unmasked, while the user has no password yet.
    static QString Hint();
    // What a login whose password could not be read was not: "로그인 암호를 확인하지 못했습니다.".
    static QString NotCheckedText();
    static constexpr int kMaxAttempts = 3;

    struct Initial {
        QString userText;        // the id to show (upper-cased)
        bool savePwd = false;    // 저장 ticked
        bool passHint = false;   // the password box shows Hint() unmasked
        QString passText;        // the remembered password otherwise
    };
    // Resets the state and reads what the window shows when it loads.
    Initial Load();

    // Editing events of the window.
    void UserFocusIn(const QString& text) { m_idOnFocus = text; }
    void UserFocusOut(const QString& text);
    void PassFocusIn() { m_pwdChanged = false; }
    void PassChanged() { m_pwdChanged = true; }
    // 저장 clicked while the window is visible.
    void SavePwdClicked(bool ticked, const QString& passText, bool passShowsHint);

    enum class Result {
        EmptyId,     // refused, not counted; focus to the id box
        Failed,      // wrong id or password; focus to the password box
        NotChecked,  // the password could not be read (told, with its cause); not counted; focus to the password box
        TooMany,     // the last attempt failed; the window closes, the program ends
        Success      // the window closes and the login state is filled
    };
    Result TryLogin(const QString& userText, const QString& passText, bool passShowsHint, bool savePwdTicked);

    bool loginSucceeded() const { return m_succeeded; }
    int attempts() const { return m_attempts; }
    bool idChanged() const { return m_idChanged; }

private:
    bool m_succeeded = false;
    int m_attempts = 0;
    bool m_idChanged = false;
    bool m_pwdChanged = false;
    QString m_idOnFocus;
};

// Fills the login state for g_sLoginID. Answers false, after telling the user,
// when no active user row with a code comes back; the caller then ends the
// program as after a failed login.
bool GetLoginUserInfo();

// The administrator's password change.
class LoginPwdLogic {
public:
    enum class Result {
        WrongOld,       // focus to the old-password field
        WrongOldClose,  // third wrong old password: the window closes, nothing changed
        Mismatch,       // focus to the new-password field
        Failed,         // the update failed (the database client showed why)
        Changed         // the window closes
    };
    // An UPDATE whose outcome stayed unknown is asked about at the next save,
    // before the checks: found stored, the password is changed.
    Result Save(const QString& oldPwd, const QString& newPwd, const QString& again);
    int wrongCount() const { return m_wrong; }

private:
    int m_wrong = 0;
    PendingWrite m_pending{QStringLiteral("암호 변경")};
};

} // namespace shell
