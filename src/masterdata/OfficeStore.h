#pragma once
// Reading, writing and deleting rows of `office` without widgets: the load
// and the checked write of the office edit window (DispRec, SaveOffice, with
// the update of the e-invoice service's member row), the delete of the office
// list under its reference checks, the list's query, and the default office.
#include <QString>
#include <optional>

class PendingWrite;
class TextSearch;

namespace masterdata {

// The values of the office edit window's boxes.
struct OfficeRecord {
    long code = 0;
    QString compname;
    QString ceoname;
    QString compsn;
    QString zipcode;
    QString addr1;
    QString addr2;
    QString status;
    QString item;
    QString telno1;
    QString telno2;
    QString fax;
    QString hpno;
    QString email;
    QString bigo;
};

// The row of that code; false (rec untouched) when there is none. Throws
// AppError when the statement fails.
bool ReadOffice(long code, OfficeRecord& rec);

// The duplicate-name question, then the insert (mode 1) or the update
// (mode 2) of rec, and in mode 2 the offer to copy the details into the
// e-invoice service's member row. autoCode: rec.code was numbered as the
// highest code plus one, so a code another user has just taken is passed
// over quietly and rec.code receives the code stored; a typed code that
// exists is refused with its message. Answers whether the office row was
// written ("수정된 내용이 없거나, 자료저장을 실패하였습니다." when not, after
// its cause when the connection was lost); what became of the member row
// does not change the answer. A write whose outcome stays unknown is kept by
// `pending` (the window's): the next save asks first and, found stored,
// goes on as PendingWrite::storedAgain says for a new office (the same entry
// is the row stored, read back into rec; another is written over it under
// its code only on the user's Yes), as the edit of its row for an edit; a
// new office deleted since by another user is told so (PendingWrite::before)
// and nothing is written: the next save stores the entry anew.
// Throws AppError when a reading statement fails.
bool SaveOffice(int mode, OfficeRecord& rec, bool autoCode, PendingWrite* pending = nullptr);

// The e-invoice member update after an office was saved in edit mode: only
// for a member number, after the user's Yes and a verified service password
// (the service's login window is shown when the number is not verified yet).
void UpdateETaxMember(const OfficeRecord& rec);

// Deletes an office unless it is office 1 or still used by a customer, a
// statement, a user, an estimate or a tax invoice (asked in that order, the
// first one named in the message); its cash-book rows and schedules go with
// it, all or nothing. Answers whether it was deleted; every refusal and
// failure has been told to the user.
bool DeleteOffice(long code);

// A business number as the office window takes an edited entry: its digits
// alone (dashes and any other character dropped), ten of them in the pattern
// "000-00-00000" (leading zeros kept), any other count as plain digits.
QString FormatOfficeBizNo(const QString& text);
// An edited business number as a save stores it: FormatOfficeBizNo of an
// entry of digits and dashes alone; nothing for an entry holding any other
// character, which the save refuses naming the field.
std::optional<QString> OfficeBizNoToStore(const QString& text);

// The office list's statement: top (the row limit's GetSQLTop) and the
// search's condition and columns (none without terms); the limit is left to
// GetSearchedRecordset, which counts confirmed rows.
QString OfficeListSql(const QString& top, const TextSearch& search);
// The list's contact column: the first non-empty of the two telephones, else the mobile.
QString OfficeContact(const QString& tel1, const QString& tel2, const QString& mobile);

// The default office ("DefaultOCode"; missing reads 1, 0 or no number the login office).
long DefaultOfficeCode();
// Stores the default office as decimal text.
bool SaveDefaultOffice(long code);

} // namespace masterdata
