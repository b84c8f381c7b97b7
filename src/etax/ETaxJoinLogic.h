#pragma once
// What the sign-up window decides, without widgets: the checks of a business
// number and of the two passwords, the member row copied from the office, and
// the password check that makes the new member verified for the rest of the run.
#include "core/db/UnitOfWork.h"

#include <QString>

namespace etax {

class ETaxJoinLogic {
public:
    enum class Result {
        NoNumber,        // no business number
        BadNumber,       // the number fails its check digit
        BlankPassword,   // the first password is empty or blanks only
        Mismatch,        // the second password differs (letter case and blanks count)
        NoOffice,        // no office holds the number
        NotInserted,     // the service wrote no row (a row of that number exists, or no connection)
        Joined,          // the row is written and the password verified
        CheckFailed,     // the row is written but the password check failed
    };

    // Whether the window stays open after the result (the user may correct and retry).
    static bool staysOpen(Result r) { return r != Result::Joined && r != Result::CheckFailed; }

    // The number's checks (also the seal button's): empty, then the check
    // digit; each refusal shows its message. True when the number may join.
    static bool CheckNumber(const QString& sCompSN);

    // The join: the checks in order, the office read from the main database,
    // one INSERT into the service's bill_velan (every text quoted, the password
    // as typed, leftpoint 10, joindate the server's date), then CheckPWD.
    // Each outcome shows its message. An INSERT whose outcome stayed unknown
    // (its answer lost, the service out of reach) is asked about at the next
    // join: found stored, the member is there and the password is checked.
    Result Join(const QString& sCompSN, const QString& sPwd, const QString& sConfirm);

private:
    PendingWrite m_pending{QStringLiteral("전자계산서 가입")};
};

} // namespace etax
