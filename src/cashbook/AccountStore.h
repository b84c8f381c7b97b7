#pragma once
// The statements on the account names (table accounts) behind the account
// windows: the list for a search word and section, one account, and the
// insert, update and delete of one. Widget-free; the windows show the
// messages.
#include "core/db/UnitOfWork.h"

#include <QString>
#include <QVector>

namespace cashbook {

// Sections of an account.
enum AccountSection : int { kIncome = 0, kExpense = 1 };

struct Account {
    long code = 0;
    QString name;
    QString section;   // as stored: "0" income, "1" expense
};

// A search word is a code when it is 1 to 9 ASCII digits after trimming.
bool IsNumericWord(const QString& word);

// The accounts of a section (kIncome, kExpense; -1 every section) matching a
// word: a numeric word the code, another the names that contain it (taken
// literally, character by character); an empty word every account. Ordered
// expense accounts first, then by name. ok false when the statement failed
// (the database layer has shown its box); the list is empty then.
QVector<Account> ListAccounts(const QString& word, int section, bool* ok = nullptr);

// The account of a code; false when there is none.
bool ReadAccount(long code, Account& account);

// The writes of one account, each settled by what the server holds when its
// answer was lost (core/db/UnitOfWork.h); the caller tells what did not go
// through. The insert runs as a unit of work and gives the new code; the
// update is written when it changed the row, or, with foundSaves, when it
// found it; the delete when it removed the row.
UnitResult InsertAccount(const QString& name, int section, long* newCode);
UnitResult UpdateAccount(long code, const QString& name, int section, bool foundSaves = false);
UnitResult DeleteAccount(long code);

// The section's caption in the account list: "수입" for 0, "지출" for 1,
// any other stored value unchanged.
QString SectionCaption(const QString& section);

} // namespace cashbook
