#pragma once
// The shared set-up and services every grid of the program goes through: the
// standard look of list and typing grids, header colours, number and locked
// columns, reading a cell, clearing, deleting a row, parking the last row while
// the user sorts, total rows, total grids, column sums and sub-total rows.
//
// Every procedure works on the grid it is handed (a `Spread`, with or without a
// view) and keeps no state per grid. Cells are addressed as Spread.h describes;
// `GetCellText` and `SpreadDelRow` also take -2 for the active column or row.
//
// Labels the windows pass: total row "[합 계]" on RGB(224,240,224); sub-total rows
// "[소 계]" on RGB(224,255,224), tagged "subtot" on their row-header cell (so they
// are never summed again and the grid menu can hide or show them); cumulative
// rows "[누 계]"; a group whose key holds "[전기이월]" never gets a sub-total.
#include "grid/Spread.h"

#include <QString>
#include <QVector>
#include <functional>

// Header colouring on or off (the shell switches it on at start-up).
extern bool g_bShadowColor;

// The toolkit's fixed colours (Windows RGB values).
extern const long LockColor;      // RGB(225,225,225) locked columns
extern const long OddRowColor;    // RGB(255,255,255)
extern const long EvenRowColor;   // RGB(243,249,251)

// Header back / text colour for later set-ups; 0 means "not set", so the
// defaults RGB(185,220,185) / RGB(3,55,6) apply.
void SetShadowColor(long nColor);
void SetShadowText(long nColor);
// The header colours in effect (the defaults put in for 0).
long ShadowBackColor();
long ShadowTextColor();

// The standard look (list or typing grid). Each step is guarded on its own: a
// failing step is reported and the set-up goes on.
void CommonSpreadDesign(Spread& sp, bool bListMode, bool bClearRows, bool bUserColAction, bool bSingleSelect, bool bOddEven);
// The check-list look: every cell locked but the edit column, block selection.
void CheckSpreadDesign(Spread& sp, int nEditCol, bool bUserColAction, bool bOddEven);

// Number cells at (column, row), row -1 = the whole column: decimals, separators,
// range -999,999,999,999 .. 999,999,999,999.
void SetSpreadNumCol(Spread& sp, int nCol, int nDecPlace, bool bVertCenter = true, int nRow = -1, bool bNegRed = true,
                     bool bHorzCenter = false);
// A whole integer column (no separators, no range).
void SetSpreadIntCol(Spread& sp, int nCol, bool bVertCenter = true);
// Locks or unlocks a whole column; with bColour it is painted LockColor / white.
void SetColLock(Spread& sp, int nCol, bool bColour, bool bLock);
// The cell's text (number cells: the plain value); -2 = the active column / row;
// the empty text for a cell outside the grid.
QString GetCellText(const Spread& sp, int nCol, int nRow);
// Clears texts and cell formatting of every data cell; headers and row count stay.
void ClearSheet(Spread& sp);
void SetBlockBackColor(Spread& sp, int nCol, int nRow, int nCol2, int nRow2, long nColor);
// Deletes one row (-2 = the active row); bShrink: the row count becomes
// DataRowCnt; bShowMsg: the floating notice "자료를 삭제하였습니다.".
void SpreadDelRow(Spread& sp, int nRow, bool bShowMsg, bool bShrink);
// Parks the last row and removes it; RestoreLastRow appends it again. The row
// keeps its texts, and also its look and formulas, so a total row parked
// around a user sort comes back as it was.
void SaveLastRow(Spread& sp);
void RestoreLastRow(Spread& sp);
// For a list whose last row is a total row the window makes itself: the row
// is dropped before each user sort, and addTotalRow makes it afresh after the
// sort. The connections live as long as context.
void RemakeTotalRowAroundSort(QObject* context, Spread& sp, std::function<void()> addTotalRow);

// ---- total and sub-total rows -------------------------------------------------
// Appends the total row: label, back colour and lock over columns 1..MaxCols,
// bold (not its row header) on request, the height of the row above.
void AddTotalRow(Spread& sp, int nLabelCol, bool bBold, const QString& sLabel, long nBackColor);
// "SUM(R1Cc:R(MaxRows-1)Cc)" into column c of the last row.
void SetTotalFormula(Spread& sp, int nCol);
// Sets up a one-row total grid under a list grid.
void InitTotalSpread(Spread& spTotal, const Spread& spList, int nLabelCol);
// Empties the target column and puts the sum of the whole source column into its row 1.
void SetColSumFormula(Spread& sp, int nSrcCol, int nTgtCol);

// Inserts sub-total rows into a grid sorted by the key (arguments in the order
// the windows pass them). nSumCols[0..nUBound]: columns summed (entries <= 0 are
// skipped). Linear in the number of rows: the insertions are made in one pass.
void InsertSubTotal(Spread& sp, int nKeyCol, const QVector<int>& nSumCols, int nUBound, int nLabelCol, int nCopyCol1,
                    int nStartRow, bool bHasTotalRow, int nEndRow, bool bTwoKeys, int nCopyCol2, bool bKeyText,
                    int nFirstCopyCol, bool bBold, int nLastCopyCol, const QString& sLabel, int nBlankRows,
                    bool bPageBreak, int nCumRows);
// Inserts 1 + nCumRows sub-total rows at row nRow (tagged, locked, coloured,
// bold at the height of the row they push down).
void InsertSubTotalRows(Spread& sp, int nRow, int nCumRows, bool bBold);
