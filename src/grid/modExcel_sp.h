#pragma once
// Excel export of a grid: the grid's column captions and data rows written
// from its model into a new workbook "Exp<YYMMDD_HHMMSS>.xlsx" in the user's
// "ExpExcel" folder ("_2", "_3" … when that name is taken within the same
// second), then opened with the desktop's handler. The grid itself is never
// changed by an export.
//
// In the workbook: number cells (and formula cells, e.g. the total row) as
// numbers with the grid's decimals and separators, other cells as text (codes
// keep their leading zeros), caption rows bold and centred, column widths,
// hidden columns and rows as in the grid, nothing locked.
#include <QDateTime>
#include <QString>

namespace spread { class Spread; }

// Answers the path of the written file, "" when nothing was written (empty
// grid, the user declined, or the write failed; each is told to the user).
// bUnlock: the sheet is editable either way (no cell of the file is locked).
// bWorkBook: the grid has a single sheet, so the book export writes that sheet.
QString ExportToExcelFile(const spread::Spread& sp, const QString& sSheetName = QStringLiteral("Sheet1"),
                          bool bUnlock = true, bool bNoAsk = false, bool bWorkBook = false, bool bOpen = true,
                          bool bWithCaption = true);

// The folder the exports go to.
QString ExcelExportDir();

// Tests fix the clock the file name is built from (an invalid value: the real clock).
void setExcelExportNowForTests(const QDateTime& now);
