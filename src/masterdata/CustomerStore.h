#pragma once
// Reading and writing one row of `customer`: the load of the customer edit
// window (DispRec) and its checks and write (SaveCustomer), without widgets.
#include <QString>

class PendingWrite;

class TextSearch;

namespace masterdata {

// The values of the customer edit window's boxes.
struct CustomerRecord {
    QString code;
    QString compname;
    QString compalias;
    QString ceoname;
    QString compsn;
    QString telno1;
    QString fax;
    QString hpno;
    int taxmode = 1;        // 0 no VAT, 1 VAT included, 2 VAT added
    QString zipcode;
    QString addr1;
    QString addr2;
    QString status;
    QString item;
    QString opendate;       // "YYYY-MM-DD" or ""
    int part = 0;           // 0 purchase, 1 sales, 2 both
    QString email;
    QString bigo;
    bool hidden = false;
};

// The row of that code; false (rec untouched) when there is none. Throws
// AppError when the statement fails.
bool ReadCustomer(const QString& code, CustomerRecord& rec);

// The duplicate questions (company name, short name; across every office), then
// the insert (mode 1: a new customer of the login office) or the update (mode 2)
// of rec. autoCode: rec.code was numbered automatically, so a code another user
// has just taken is passed over quietly and rec.code receives the code stored;
// a typed code that exists is refused with its message. Answers whether a row
// was written; "수정된 내용이 없거나, 자료저장을 실패하였습니다." when none was.
// A write whose connection was lost after it went out is settled by what
// the server holds: written, not written (told once, with the cause), or
// unknown when the server cannot be asked: then `pending` (the window's)
// keeps it, and the next save asks first, taking a stored entry as saved
// (under its code): for a new customer the same entry is that row (read
// back into rec), another is written over it only on the user's Yes
// (PendingWrite::storedAgain); an edit is written over its row. A new
// customer deleted since by another user is told so (PendingWrite::before)
// and nothing is written: the next save stores the entry as a new customer.
// Throws AppError when a reading statement fails.
bool SaveCustomer(int mode, CustomerRecord& rec, bool autoCode, PendingWrite* pending = nullptr);

// The customer list's statement: the customers of the login office on one
// trade side (part 0 purchase, 1 sales; customers of both sides, part 2, are
// listed under neither), hidden ones only with showHidden, the search's
// condition and columns (none without terms), ordered by short name, name and
// code; top is the row limit's GetSQLTop. The limit is left to
// GetSearchedRecordset, which counts confirmed rows.
QString CustListSql(const QString& top, int part, bool showHidden, const TextSearch& search);

// Deletes a customer unless a statement, a tax invoice or an estimate uses it
// (asked in that order, the first one named in the message); the products
// that name it as their supplier forget it in the same transaction. Answers
// whether it was deleted; every refusal and failure has been told to the user.
bool DeleteCustomer(const QString& code);

} // namespace masterdata
