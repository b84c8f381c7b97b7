#pragma once
// The drawing of the aggregate tables (modSumBill's own): one sheet's form,
// the submitter and the totals of a first sheet, and one detail line. All
// positions are centimetres from the print origin, to which the engine adds
// the pass's offsets. Each procedure traps its errors step by step: a failing
// element is reported ("… in procedure X of Module modSumBill") and the rest
// of the sheet still prints.
#include "core/db/modAdoDB.h"
#include "core/db/Recordset.h"
#include "core/text/Decimal.h"

#include <QString>
#include <QStringList>

namespace taxinvoice {

// The counters of the pass and what the heads read.
struct SumBillSheet {
    int sheetNo = 1;        // within the form kind, 1 = the first sheet (갑)
    int rowNo = 1;          // the next detail line on the sheet, from 1
    int rowsPerSheet = 10;  // 10 on a first sheet, 20 on a continuation sheet
    int serialNo = 0;       // the serial of the last line printed within the kind
    RecordsetPtr presenter;                       // the submitter row
    const LocalConnectionPtr* conn = nullptr;     // the working copy (totals)
};

// The form, then the period line; on a first sheet the submitter and the
// totals of the kind (over every one of its rows), on a continuation sheet
// the submitter's number alone.
void SumBill_PrintHead(SumBillSheet& s, int nKind, bool bFirst);
// The empty statutory form of one sheet.
void SumBill_PrintHeadForm(const SumBillSheet& s, int nKind, bool bFirst);
// One line of the totals block at y.
void SumBill_PrintHead_Sub1(double y, long long nCount, long long nPages, const QString& sAmount, const QString& sTax,
                            int nKind);
// One detail line on the current sheet.
void SumBill_PrintDetail(SumBillSheet& s, int nKind, const QString& sRegNo, const QString& sCName, int nPages,
                         Decimal price, Decimal vat, const QString& sBigo);

// (Re)opens a record set on the working copy; a failure shows its box (the
// text, CR, the statement) and answers false.
bool SumBill_OpenRs(const LocalConnectionPtr& conn, RecordsetPtr& rs, const QString& sql);

// The pieces of a number's text from the right: its whole digits in threes,
// the sign in the leftmost piece and the decimals in the units piece:
// "1234567" -> "567", "234", "1"; "-1234" -> "234", "-1"; "1234.5" -> "234.5", "1".
// With maxGroups the last piece takes every digit left of the others:
// "1234567890123456" with 5 -> "456", "123", "890", "567", "1234".
QStringList DigitGroups(const QString& text, int maxGroups = 0);

} // namespace taxinvoice
