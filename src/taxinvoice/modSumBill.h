#pragma once
// The statutory aggregate tables per trading partner (세금계산서 합계표 /
// 계산서 합계표), drawn whole on blank A4 paper in centimetres: preview first,
// every sheet onto the printer after the user's Print.
//
// The aggregate window hands its rows over through a private working file
// (SQLite, no password): the shipped template "dbSumBill.db" copied into the
// user's "DBS" folder as "dbSumBill_Temp.db" when the window opens, readable
// by the user only, deleted when it closes. Before each print the window
// writes the submitting office (only when it changed), the period and one row
// per customer and side; the print reads them back sorted by form kind, short
// name, trade name and number and lets the file sum them.
//
// Form kinds: 0 purchases of tax invoices, 1 sales of tax invoices,
// 2 purchases of invoices without VAT, 3 sales of invoices without VAT.
//
// The file: `presenter` (one row: regno, cname, pname, addr1, addr2, and the
// dates date1, date2, date3 as "YYYY-MM-DD" texts) and `details` (formtype,
// regno, cname, calias, pages, price, vat, bigo, personal), whose price and
// vat hold whole thousandths of a won, so that sums of amounts with decimals
// stay exact. Texts are bound as parameters and stored exactly as typed.
//
// Module state lives for the process; while not ready (before a successful
// SumBill_Init, or after a failed one) the write operations answer false and
// the print does nothing.
#include "core/text/Decimal.h"

#include <QString>

namespace taxinvoice {

// The template's and the working copy's file names.
QString SumBillTemplateName();   // "dbSumBill.db"
QString SumBillWorkName();       // "dbSumBill_Temp.db"

// Copies sFolder/sFile to the working copy in sWorkFolder (empty: the user's
// "DBS" folder), replacing an older copy, and opens it. A missing template
// shows "합계표용 DB파일을 찾을 수 없습니다." and a copy that did not appear
// "합계표용 DB파일 준비중 오류가 발생했습니다.", each with the template's path
// on the next line, title "합계표 초기화 실패"; any other failure its error
// line. Answers whether the module is ready.
bool SumBill_Init(const QString& sFolder, const QString& sFile, const QString& sWorkFolder = QString());
// Writes the submitting office into the presenter row.
bool SumBill_EditUser(const QString& sRegNo, const QString& sCName, const QString& sPName, const QString& sAddr1,
                      const QString& sAddr2);
// Empties `details` and writes the period and the writing date; an empty
// writing date becomes today ("YYYY-MM-DD"), in the caller's variable too.
bool SumBill_QueryInit(const QString& sDate1, const QString& sDate2, QString& sDate3);
// Adds one detail row; personal is 1 for a number 13 or 14 characters long
// (trimmed), an empty short name becomes the trade name.
bool SumBill_InsDetail(const QString& sRegNo, const QString& sCName, int nPages, Decimal price, Decimal vat,
                       const QString& sCAlias, int nFormType, const QString& sBigo);
// Previews the first sheet; after Print sends every sheet to the "A4일반"
// printer with its margins (top + 2.0 cm). Without detail rows nothing is
// shown or printed.
void SumBill_Print();
// Releases the record sets and the file and deletes the working copy.
void SumBill_Close();

// Whether the working copy is open, and where it lies (tests).
bool SumBill_IsReady();
QString SumBill_WorkPath();

} // namespace taxinvoice
