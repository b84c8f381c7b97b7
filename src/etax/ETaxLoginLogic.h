#pragma once
// What the service login and password change windows decide, without widgets:
// the password check through the one ETaxDB object, the three tries, the
// remembered password ("eTaxPwd", secret store) and the atomic change.
#include "core/db/UnitOfWork.h"

#include <QString>

namespace etax {

class ETaxLoginLogic {
public:
    enum class Result { Verified, Wrong, TooMany };

    // The remembered password ("" when none is kept); read when the window loads.
    QString Load();
    // btnOK: CheckPWD of the number with the typed password. A wrong one is
    // told with the number; the third in a row closes the window unverified.
    Result Login(const QString& sCompSN, const QString& sPWD);
    // The window closes: with "자동 로그인" ticked the typed password is
    // remembered, but only after a successful login (a refused password never
    // replaces the remembered one); unticked, the remembered one is forgotten.
    void Closing(bool bAutoLogin, const QString& sText);

    int failures() const { return m_failures; }
    bool succeeded() const { return m_succeeded; }

private:
    QString m_remembered;
    int m_failures = 0;
    bool m_succeeded = false;
};

class ETaxPwdCngLogic {
public:
    enum class Result { WrongOld, WrongOldClose, SameAsOld, Blank, Mismatch, Changed, SaveFailed };

    // The checks in their order, each with its message; the UPDATE names the
    // old password too, so a password changed meanwhile elsewhere is not
    // overwritten (no row changed: the save failure).
    // An UPDATE whose outcome stayed unknown is asked about at the next
    // change, before the checks: found stored, the password is changed.
    Result Change(const QString& sCompSN, const QString& sOld, const QString& sNew, const QString& sConfirm);
    int failures() const { return m_failures; }

private:
    int m_failures = 0;
    PendingWrite m_pending{QStringLiteral("암호 변경")};
};

} // namespace etax
