#pragma once
// What the list of invoices issued through the service operator's e-invoice
// service does without widgets: the list query of one office over a period,
// the grid's rows with their day sub-totals and the total, and the delete of
// one issued row. The service mails the invoices and records the buyer's
// acceptance; this list only reads those states.
#include "core/db/UnitOfWork.h"
#include <QString>

namespace spread { class Spread; }

namespace etax {

// Columns of the list.
enum ManageCol : int {
    MngDate = 1,       // "발행일자"
    MngCompName,       // "회사명"
    MngCompNum,        // "사업자번호"
    MngItems,          // "거래내용"
    MngQty,            // "수량"
    MngSheets,         // "매수"
    MngOffer,          // "공급가액"
    MngVat,            // "부가세"
    MngTotal,          // "합계금액"
    MngState,          // "상태"
    MngRecv,           // "구분"
    MngAdmission,      // "실승인값" (hidden)
    MngRowKey,         // "ROWKEY" (hidden): idx
    MngColCount = MngRowKey
};

// The conditions of the list query.
struct ManageQuery {
    QString from, to;        // "YYYY-MM-DD"
    int admission = 0;       // 0 all, 1 "비승인", 2 "승인", 3 "반송"
    QString buyerNumber;     // as stored, with dashes; empty: every buyer
    QString officeNumber;    // the issuing office's number
};

// The list's statement on the service database; every text through CnvSQLData_ETAX.
QString ManageListSQL(const ManageQuery& q);

// Columns, headers, widths, merges and number cells of the list (rows cleared).
void InitManageSheet(spread::Spread& sp);

// Runs the query on the service database and fills the grid: one row per
// issued invoice, then (with rows) the "[합 계]" row and a "[소 계]" row after
// each issue date. The active cell goes to the remembered row (column 2) when
// it is still a data row, else to row 1. Answers the number of invoices listed.
long FillManageList(spread::Spread& sp, const ManageQuery& q, int rememberedRow);

// The idx of a list row: the plain positive number of its key column, else 0
// (no row, a total or sub-total row, anything but digits).
long ManageRowIdx(const spread::Spread& sp, int row);

enum class ManageDelete { Deleted, NotDeleted };
// Deletes the issued row idx of the office's own invoices on the service
// database; when a row went, every invoice of the main database that pointed
// at it becomes not e-issued again (etax 0; a failure of that is told here),
// as when the row is found gone already (NotDeleted all the same).
// A lost answer of either is settled by what the server holds; *outcome
// receives what became of the service row's delete, for the caller to tell
// (TellWriteNotDone) when it is NotDeleted.
ManageDelete DeletePublished(long idx, const QString& officeNumber, UnitResult* outcome = nullptr);

} // namespace etax
