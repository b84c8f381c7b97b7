#pragma once
// The passwords of the program's users (table local_user). One check serves
// the login, the administrator's password change and the administrator prompts
// of the maintenance tools. Passwords are stored as salted slow hashes of the
// text as a CP949 column would hold it (₩ as ￦, so either verifies); a plain
// value left by an earlier installation verifies once and is then replaced by
// its hash, and so is a hash made of the text as typed. The empty password
// stays the empty text ("no password yet").
// Database failures reach the caller as AppError (after the client's box,
// which a lost connection keeps back while a LostReadsTold lives): a password
// that could not be read is never a wrong one.
#include <QString>

struct UnitResult;

// Whether an active user (hidden = 0) whose login id equals loginId, letter
// case aside, has that password. A matching plain password is rehashed. An id
// holding a character CP949 lacks names no user: false, nothing sent.
bool CheckLoginPassword(const QString& loginId, const QString& password);

// Whether the active user with that login id has the empty password; a missing
// user counts as one, so the login window shows its first-login hint.
bool IsEmptyPassword(const QString& loginId);

// Whether the user with that code (e.g. the administrator "00") has that password.
bool CheckUserCodePassword(const QString& userCode, const QString& password);

// Stores a new password (hashed; the empty text stays empty) for the user with
// that code. Answers whether the update succeeded; one whose answer was lost
// is settled by whether the stored password is the new one. *outcome
// receives what became of it, for the caller to tell (TellWriteNotDone).
bool SetUserPassword(const QString& userCode, const QString& newPassword, UnitResult* outcome = nullptr);
