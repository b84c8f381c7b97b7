#pragma once
// The cash book's grid without its window (FrmSlip_inout): the carried-forward
// row, one row per line of the period with its running balance, the entry row
// last, the column sums, and the statements one line's insert, update and
// delete send. Amounts are exact: cells hold plain decimal text, balances are
// added in Decimal and written back as plain text.
//
// Rows: 1 "[전기이월]" (locked) with the carried balance in the balance
// column; 2 .. n-1 the saved lines, each with its code in column 1; n the entry
// row, whose code stays empty until its account is chosen and it is inserted.
#include "core/db/Recordset.h"
#include "core/db/RowWrite.h"
#include "core/db/UnitOfWork.h"

#include <QString>

namespace spread { class Spread; }

namespace cashbook {

class SettlementNames;

enum SlipCol : int {
    SlipKey = 1,       // cashbook.code (hidden)
    SlipDate,          // sdate
    SlipTypeCode,      // ctype (hidden)
    SlipType,          // its name (hidden)
    SlipSubCode,       // subcode (hidden)
    SlipSub,           // its name (hidden)
    SlipAcnt,          // acntname
    SlipDetail,        // detail
    SlipOutlay,        // 지출
    SlipIncome,        // 수입
    SlipBalance,       // running balance (locked)
    SlipIncomeSum,     // row 1: the sum of the income column (hidden)
    SlipOutlaySum,     // row 1: the sum of the outlay column (hidden)
    SlipColCount = SlipOutlaySum,
};

// The income / expense option of the window.
enum SlipKind : int { kSlipIncomeOnly = 0, kSlipOutlayOnly = 1, kSlipBoth = 2 };

struct SlipConditions {
    QString from, to;   // the period, both included
    long office = 0;    // 0: every office
    QString account;    // contained in the account name ("" none)
    QString detail;     // contained in the description ("" none)
    int kind = kSlipBoth;
    int type = 0;       // settlement type (0 all)
    long subcode = 0;   // settlement detail (0 all)
};

// The carried-forward row's text.
inline const char* kCarriedLabel = "[전기이월]";

// The lines of the conditions ordered by date, then code.
QString SlipListSQL(const SlipConditions& c);

// The load of a query into the grid (set up with SlipColCount columns): the
// carried balance of the period (its exact account, type, detail and office),
// the lines from row 2 (income rows in the income colour), the entry row with
// lastDate, the balances and the sums; the cursor on the entry row's account.
// At most four statements: the carried balance, the list and the names of
// bank books and cards the lines need. Answers the lines listed; -1, the grid
// left without rows, when the carried balance or the list could not be read
// (told once, with its cause).
long LoadCashBook(spread::Spread& sp, const SlipConditions& c, SettlementNames& names, const QString& lastDate);

// Reads line `code` back as the server holds it into a new row right above
// the entry row (with its balance and the sums): the row, 0 when the server
// holds no such line, -1 when it could not be read (told by the database
// layer).
int ShowStoredLine(spread::Spread& sp, long code, SettlementNames& names);

// Appends the entry row: the date given; the settlement of the row above it
// when the grid then has more than two rows, else cash ("현금", detail 1).
// Then SetTotalFormulas.
void AddEntryRow(spread::Spread& sp, const QString& lastDate);
// The code in column 1 of a row (0 for an empty cell or a row outside the grid).
long GetRowCode(const spread::Spread& sp, int row);
// Row 1 of the sum columns: the sums of the income and outlay columns.
void SetTotalFormulas(spread::Spread& sp);
// The running balance from a row down to the row above the entry row,
// continuing from the nearest balance shown above it (blank balances between
// are filled too). A failing row is reported
// (CalcBalance of FrmSlip_inout) and the next row computed.
void CalcBalance(spread::Spread& sp, int startRow);

// The statements of one line: its insert with the office given (every value
// read from the row), and the update of the edited column ("" for a column
// that is not stored).
QString InsertLineSQL(const spread::Spread& sp, int row, long office);
// Whether the amounts the line's statement writes (mode 1 insert: both; mode 2
// update: the edited 수입 or 지출 cell's new text) have at most 15 integer
// digits; the first that has more is told, naming the column.
bool EntryAmountsFit(const spread::Spread& sp, int row, int col, const QString& newText, int mode);
QString UpdateLineSQL(const spread::Spread& sp, long code, int col, int row, const QString& newText);

// The writes of one line, each settled by what the server holds when its
// answer was lost (core/db/UnitOfWork.h); the caller tells what did not go
// through. The insert of a row's line with the office given runs as a unit
// of work (its marker answers for a lost COMMIT or answer), code receiving
// its key; a line the office's delete took stores nothing (not committed,
// no error).
UnitResult InsertLine(const spread::Spread& sp, int row, long office, long& code);
// The update of the edited column of line `code`: written when it found
// the line, also one that holds the value already (the server then holds
// what the cell shows: an earlier try that went through, another user's
// equal edit); *found tells Gone for a line that is no longer there.
UnitResult UpdateLine(const spread::Spread& sp, long code, int col, int row, const QString& newText, RowWrite* found);
// Deletes one line; false after its warning ("코드 정의 오류입니다." for a code
// not above 0, CannotDeleteLineText, after its cause when the connection was
// lost, when no row went, the unknown outcome when the server could not be
// asked). *gone: whether the server holds the line no more (deleted now, or
// found gone: an earlier delete whose answer was lost, another user's).
bool DeleteEntry(long code, bool* gone = nullptr);
// "자료를 삭제 할 수 없습니다.", an empty line, "이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."
QString CannotDeleteLineText();

} // namespace cashbook
