#pragma once
// What the document windows (statements, tax invoices) read of the master
// data for their party blocks, and the period their customer-following list
// takes from its period list.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace documents {

// The eight columns a party block shows, in the order of its labels 0..7:
// compsn, ceoname, addr1, addr2, status, item, telno1, fax.
const QStringList& PartyBlockColumns();

// The party block of office `code` (and its name, compname, when asked for):
// false (labels and name untouched) when the office has no row or the query
// failed (the query layer has told the user). A column the office table does
// not hold reads as the empty text.
bool ReadOfficeBlock(long code, QStringList& labels, QString* name = nullptr);

// The question before a statement or tax invoice is printed with a supplier
// that has no registration number (asked with No as the default).
QString SupplierNumberMissingQuestion();

// The party block of customer `code` and its VAT mode (`taxmode` as stored;
// "" when the column is missing): false when there is no such customer.
bool ReadCustomerBlock(const QString& code, QStringList& labels, QString& taxmode);

// The period of a period list's item ("전체", "분기", "반기", "연간") around
// today: "전체" gives two empty dates (no date filter), the others the calendar
// quarter, half-year or year of today. False for any other item (nothing is
// selected): the caller's dates stay as they are.
bool PeriodOfItem(const QString& item, const QDate& today, QString& from, QString& to);

// The first eight characters of a document code: the date ("YYYY-MM-DD") as
// yymmdd and the user code as two characters ("00" when there is none).
QString DocumentCodePrefix(const QString& date, const QString& userCode);

// Numbers a document (the highest `code` of the table beginning with the
// prefix, plus one, 12 characters) and inserts its header with the statement
// buildSql makes for the code; another window of the same user taking that
// code at the same moment is passed over quietly (InsertWithNextCode). The
// code stored, or "": *exhausted tells that the serial of the prefix would
// pass 9999 (the numbering's notice shown, nothing inserted). Throws AppError
// when the numbering's query fails.
QString InsertDocumentHeader(const QString& table, const QString& prefix,
                             const std::function<QString(const QString& code)>& buildSql, bool* exhausted);

// The items of the period lists, in their order (indexes 0..3).
QStringList PeriodItems();

// The question of a document window whose VAT option changed while a document
// is shown (Yes: every line, No: the active line, Cancel the default: none),
// and the notice when No meets a line that is not saved.
QString RecalcVatQuestion();
QString RecalcVatUnsavedLineText();

} // namespace documents
