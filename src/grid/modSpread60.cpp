/*
 * Sets up grids and adds their total and sub-total rows by changing the Spread it is handed. The
 * design procedures write fields of the grid's look directly and finish with lookChanged(), so a
 * new look setting belongs before that call. Header colours and the one parked row are shared by
 * all grids, which is why SaveLastRow and RestoreLastRow must run as a pair. InsertSubTotal first
 * scans the rows and gathers one record per group to close, then inserts all new rows at once and
 * fills them. It and CommonSpreadDesign carry on after a failed step through guarded(); in the
 * other procedures an exception reaches the caller.
 */
#include "grid/modSpread60.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "grid/SpreadFormula.h"

#include <algorithm>
#include <functional>
#include <memory>

bool g_bShadowColor = false;

const long LockColor = RGBWin(225, 225, 225);
const long OddRowColor = RGBWin(255, 255, 255);
const long EvenRowColor = RGBWin(243, 249, 251);

namespace {

long s_shadowColor = 0;
long s_shadowText = 0;

constexpr long kDefaultHeaderBack = RGBWin(185, 220, 185);
constexpr long kDefaultHeaderText = RGBWin(3, 55, 6);
constexpr long kListSelColor = RGBWin(254, 254, 186);
constexpr long kCheckSelColor = RGBWin(0, 80, 250);
constexpr long kSubTotalColor = RGBWin(224, 255, 224);
constexpr long kTotalColor = RGBWin(224, 240, 224);
constexpr double kNumMax = 999999999999.0;

const QString kSubTotTag = QStringLiteral("subtot");

// The parked last row (one for the process, as only one sort runs at a time):
// its texts, and its look, tags, formulas and height so it comes back as it was.
struct ParkedRow {
    // Entry 0 is column 1 here and in formulas, whereas styles and tags start at column 0;
    // RestoreLastRow adds the 1 back.
    QStringList texts;
    std::vector<spread::CellStyle> styles;   // columns 0..MaxCols
    QStringList tags;                        // columns 0..MaxCols
    QStringList formulas;                    // columns 1..MaxCols
    double height = -1;
};
ParkedRow s_parked;

// Runs one guarded step: a failure is reported and the caller goes on.
// A template, not std::function: the procedures that run a guarded step per
// row of a large grid would otherwise allocate for every one.
template <class Step>
void guarded(const char* proc, const char* unit, Step&& step)
{
    // A failure skips the rest of its own step, so actions that must not depend on each other need
    // separate steps.
    try {
        step();
    } catch (const AppError& e) {
        ReportError(e, QString::fromLatin1(proc), UnitKind::Module, QString::fromLatin1(unit));
    } catch (const std::exception& e) {
        ReportError(e, QString::fromLatin1(proc), UnitKind::Module, QString::fromLatin1(unit));
    }
}

void applyHeaderColours(Spread& sp)
{
    if (!g_bShadowColor) return;
    sp.look().shadowColor = ShadowBackColor();
    sp.look().shadowText = ShadowTextColor();
}

void actionKeysOff(Spread& sp) { sp.look().actionKeysOff = true; }

// Tags, locks, colours and (with bBold) emboldens sub-total rows first..last.
void styleSubTotalRows(Spread& sp, int first, int last, bool bBold, double height)
{
    for (int r = first; r <= last; ++r) {
        sp.setCellTag(0, r, kSubTotTag);
        sp.setLock(-1, r, true);   // LockSubTotalRow
        if (bBold) {
            sp.setFontBold(-1, r, true);
            // Column -1 takes in the row header too, so the header cell is set back to plain
            // afterwards.
            if (sp.rowHeadersShow()) sp.setFontBold(0, r, false);
            sp.setRowHeight(r, height);
        }
    }
    sp.setBlockBackColor(1, first, sp.maxCols(), last, kSubTotalColor);
}

QString keyText(const Spread& sp, int keyCol, bool twoKeys, int row)
{
    // The column left of keyCol comes first: "A" and "01" compare as "A01". keyCol must be at
    // least 2, or the row header would be read as a key.
    if (twoKeys) return GetCellText(sp, keyCol - 1, row) + GetCellText(sp, keyCol, row);
    return GetCellText(sp, keyCol, row);
}

} // namespace

void SetShadowColor(long nColor) { s_shadowColor = nColor; }
void SetShadowText(long nColor) { s_shadowText = nColor; }
long ShadowBackColor() { return s_shadowColor == 0 ? kDefaultHeaderBack : s_shadowColor; }
long ShadowTextColor() { return s_shadowText == 0 ? kDefaultHeaderText : s_shadowText; }

void CommonSpreadDesign(Spread& sp, bool bListMode, bool bClearRows, bool bUserColAction, bool bSingleSelect, bool bOddEven)
{
    const char* P = "CommonSpreadDesign";
    const char* U = "MduSpread";
    Spread::Look& lk = sp.look();
    guarded(P, U, [&] { lk.appearanceStyle = 0; });
    if (bListMode) {
        guarded(P, U, [&] {
            if (bSingleSelect) sp.setOperationMode(spread::OpModeSingle);
        });
        guarded(P, U, [&] { lk.cursorType = 0; lk.cursorStyle = 2; });
        guarded(P, U, [&] { lk.selectBlockOptions = 0; });
        guarded(P, U, [&] { sp.setLock(-1, -1, true); });
    } else {
        guarded(P, U, [&] { lk.editModePermanent = true; lk.editModeReplace = true; });
    }
    guarded(P, U, [&] { lk.noBeep = true; });
    if (bUserColAction) guarded(P, U, [&] { lk.userColAction = 1; });
    guarded(P, U, [&] { applyHeaderColours(sp); });
    guarded(P, U, [&] {
        lk.dAutoCellTypes = true;
        lk.backColorStyle = 1;
        lk.selBackColor = kListSelColor;
        lk.textTip = 1;
    });
    if (bClearRows) guarded(P, U, [&] { sp.setMaxRows(0); });
    guarded(P, U, [&] { lk.refStyle = 2; });
    if (bOddEven) guarded(P, U, [&] { sp.setOddEvenRowColor(OddRowColor, 0, EvenRowColor, 0); });
    guarded(P, U, [&] { actionKeysOff(sp); });
    // Done after the rows are cleared: setMaxRows(0) removes data rows, while the corner cell (0,
    // 0) belongs to the headers.
    if (bClearRows && sp.rowHeadersShow()) guarded(P, U, [&] { sp.setText(0, 0, QStringLiteral("No")); });
    sp.lookChanged();
}

void CheckSpreadDesign(Spread& sp, int nEditCol, bool bUserColAction, bool bOddEven)
{
    Spread::Look& lk = sp.look();
    lk.appearanceStyle = 0;
    lk.noBeep = true;
    lk.cursorType = 0;
    lk.cursorStyle = 2;
    sp.setLock(-1, -1, true);
    // Must follow the lock of the whole grid; the other way round the edit column would end up
    // locked as well.
    sp.setLock(nEditCol, -1, false);
    lk.backColorStyle = 1;
    lk.selBackColor = kCheckSelColor;
    lk.selectBlockOptions = 4;
    sp.setMaxRows(0);
    lk.refStyle = 2;
    applyHeaderColours(sp);
    if (sp.rowHeadersShow()) sp.setText(0, 0, QStringLiteral("No"));
    lk.textTip = 1;
    if (bUserColAction) lk.userColAction = 1;
    if (bOddEven) sp.setOddEvenRowColor(OddRowColor, 0, EvenRowColor, 0);
    actionKeysOff(sp);
    sp.lookChanged();
}

void SetSpreadNumCol(Spread& sp, int nCol, int nDecPlace, bool bVertCenter, int nRow, bool bNegRed, bool bHorzCenter)
{
    sp.setNumberType(nCol, nRow, nDecPlace, true, -kNumMax, kNumMax, bNegRed);
    if (bVertCenter) sp.setVAlign(nCol, nRow, spread::VAlignCenter);
    if (bHorzCenter) sp.setHAlign(nCol, nRow, spread::HAlignCenter);
}

void SetSpreadIntCol(Spread& sp, int nCol, bool bVertCenter)
{
    spread::CellTypeDef t;
    t.kind = spread::CellTypeNumber;
    t.decPlaces = 0;
    sp.setCellType(nCol, -1, t);
    if (bVertCenter) sp.setVAlign(nCol, -1, spread::VAlignCenter);
}

void SetColLock(Spread& sp, int nCol, bool bColour, bool bLock)
{
    sp.setLock(nCol, -1, bLock);
    if (bColour) sp.setBackColor(nCol, -1, bLock ? LockColor : RGBWin(255, 255, 255));
}

QString GetCellText(const Spread& sp, int nCol, int nRow)
{
    // -2 is used because -1 already means a whole column or row. An empty result does not tell a
    // blank cell from one outside the grid.
    if (nCol == -2) nCol = sp.activeCol();
    if (nRow == -2) nRow = sp.activeRow();
    QString t;
    if (sp.getText(nCol, nRow, t)) return t;
    return QString();
}

void ClearSheet(Spread& sp)
{
    // Starting at (1, 1) spares the headers. The false flag takes the formatting along with the
    // texts, whereas SetColSumFormula passes true.
    sp.clearRange(1, 1, sp.maxCols(), sp.maxRows(), false);
}

void SetBlockBackColor(Spread& sp, int nCol, int nRow, int nCol2, int nRow2, long nColor)
{
    sp.setBlockBackColor(nCol, nRow, nCol2, nRow2, nColor);
}

void SpreadDelRow(Spread& sp, int nRow, bool bShowMsg, bool bShrink)
{
    if (nRow == -2) nRow = sp.activeRow();
    sp.deleteRows(nRow, 1);
    if (bShrink) sp.setMaxRows(sp.dataRowCnt());
    if (bShowMsg) ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 500, 1);
}

void SaveLastRow(Spread& sp)
{
    const int last = sp.maxRows();
    // Overwrites a row still parked from an earlier call, whichever grid it came from. The grid
    // needs at least one data row, since last would otherwise be the header row 0. Everything is
    // copied before the row is deleted.
    s_parked = ParkedRow();
    for (int c = 1; c <= sp.maxCols(); ++c) {
        s_parked.texts << GetCellText(sp, c, last);
        s_parked.formulas << sp.formula(c, last);
    }
    for (int c = 0; c <= sp.maxCols(); ++c) {
        s_parked.styles.push_back(sp.cellStyle(c, last));
        s_parked.tags << sp.cellTag(c, last);
    }
    s_parked.height = sp.rowHeight(last);
    sp.deleteRows(last, 1);
    sp.setMaxRows(last - 1);
}

void RestoreLastRow(Spread& sp)
{
    const int row = sp.maxRows() + 1;
    sp.setMaxRows(row);
    for (int c = 0; c < int(s_parked.styles.size()) && c <= sp.maxCols(); ++c) {
        const spread::CellStyle& st = s_parked.styles[std::size_t(c)];
        if (c >= 1) {
            sp.setCellType(c, row, st.type);
            if (st.hAlign >= 0) sp.setHAlign(c, row, st.hAlign);
            sp.setVAlign(c, row, st.vAlign);
            sp.setLock(c, row, st.locked);
            if (st.backColor != spread::kNoColor) sp.setBackColor(c, row, st.backColor);
            if (st.foreColor != spread::kNoColor) sp.setForeColor(c, row, st.foreColor);
            sp.setFontBold(c, row, st.bold);
            if (st.fontSize > 0) sp.setFontSize(c, row, st.fontSize);
        } else {
            sp.setFontBold(0, row, st.bold);
        }
        sp.setCellTag(c, row, s_parked.tags[c]);
    }
    // Texts go in after the cell types and before the formulas, so that a formula cell ends with
    // its formula and not with the plain text saved from it.
    for (int i = 0; i < s_parked.texts.size(); ++i) sp.setText(i + 1, row, s_parked.texts[i]);
    for (int i = 0; i < s_parked.formulas.size(); ++i)
        if (!s_parked.formulas[i].isEmpty()) sp.setFormula(i + 1, row, s_parked.formulas[i]);
    if (s_parked.height > 0) sp.setRowHeight(row, s_parked.height);
    // Emptying the store means a second call without a new SaveLastRow appends just a blank row.
    s_parked = ParkedRow();
}

void RemakeTotalRowAroundSort(QObject* context, Spread& sp, std::function<void()> addTotalRow)
{
    QObject::connect(&sp, &Spread::BeforeUserSort, context, [&sp](int, int, int&) {
        // The last row is dropped without a check that it is a total row. addTotalRow must
        // therefore append exactly one row after each sort; if it added none, the next sort would
        // remove a data row.
        if (sp.maxRows() > 0) sp.setMaxRows(sp.maxRows() - 1);
    });
    QObject::connect(&sp, &Spread::AfterUserSort, context, [addTotalRow = std::move(addTotalRow)](int) { addTotalRow(); });
}

// ---- total and sub-total rows ------------------------------------------------------

void AddTotalRow(Spread& sp, int nLabelCol, bool bBold, const QString& sLabel, long nBackColor)
{
    const int row = sp.maxRows() + 1;
    sp.setMaxRows(row);
    sp.setText(nLabelCol, row, sLabel);
    sp.setBlockBackColor(1, row, sp.maxCols(), row, nBackColor);
    sp.setBlockLock(1, row, sp.maxCols(), row, true);
    if (bBold) {
        sp.setFontBold(-1, row, true);
        if (sp.rowHeadersShow()) sp.setFontBold(0, row, false);
    }
    // A total row that is the grid's only row has none above it to copy and keeps its own height.
    if (sp.maxRows() > 1) sp.setRowHeight(row, sp.rowHeight(row - 1));
}

void SetTotalFormula(Spread& sp, int nCol)
{
    const QString c = QString::number(nCol);
    // Call this after AddTotalRow, because the last row is taken as the total row and left out of
    // its own sum: with 10 rows and nCol 3, row 10 gets SUM(R1C3:R9C3).
    sp.setFormula(nCol, sp.maxRows(), QStringLiteral("SUM(R1C") + c + QStringLiteral(":R") + QString::number(sp.maxRows() - 1)
                                          + QLatin1Char('C') + c + QLatin1Char(')'));
}

void InitTotalSpread(Spread& spTotal, const Spread& spList, int nLabelCol)
{
    spTotal.look().appearanceStyle = 0;
    spTotal.setMaxCols(spList.maxCols());
    for (int c = 1; c <= spList.maxCols(); ++c) {
        if (spList.colHidden(c)) {
            spTotal.setColHidden(c, true);
        } else {
            spTotal.setColHidden(c, false);
            spTotal.setColWidth(c, spList.colWidth(c));
        }
    }
    CommonSpreadDesign(spTotal, true, false, true, true, true);
    // CommonSpreadDesign has just switched on single-row selection, so the normal mode can only be
    // set after it.
    spTotal.setOperationMode(spread::OpModeNormal);
    spTotal.look().selectBlockOptions = 0;
    if (spTotal.maxRows() < 1) spTotal.setMaxRows(1);
    spTotal.setText(nLabelCol, 1, QStringLiteral("[합 계]"));
    spTotal.setActiveCell(0, 0);
    spTotal.setBackColor(-1, spTotal.maxRows(), kTotalColor);
    spTotal.look().grayAreaBackColor = kTotalColor;
    if (spList.rowHeadersShow()) {
        spTotal.setRowHeadersShow(true);
        spTotal.setColWidth(0, spList.colWidth(0));
        spread::CellTypeDef st;
        st.kind = spread::CellTypeStaticText;
        spTotal.setCellType(0, 1, st);
        spTotal.setText(0, 1, QStringLiteral(" "));
    }
    // Look fields were changed again after the call that CommonSpreadDesign makes itself, so the
    // grid is told once more.
    spTotal.lookChanged();
}

void SetColSumFormula(Spread& sp, int nSrcCol, int nTgtCol)
{
    // Old formulas go first, then the values left in the column. The source must be another
    // column, as it would be emptied here too. With nSrcCol 4 and 20 rows, row 1 of the target
    // gets SUM(R1C4:R20C4), the last row included.
    sp.setFormula(nTgtCol, -1, QString());
    if (sp.maxRows() > 0) sp.clearRange(nTgtCol, 1, nTgtCol, sp.maxRows(), true);
    const QString s = QString::number(nSrcCol);
    sp.setFormula(nTgtCol, 1, QStringLiteral("SUM(R1C") + s + QStringLiteral(":R") + QString::number(sp.maxRows())
                                  + QLatin1Char('C') + s + QLatin1Char(')'));
}

void InsertSubTotalRows(Spread& sp, int nRow, int nCumRows, bool bBold)
{
    const int n = 1 + nCumRows;
    // The height is read before the insertion, from the row about to be pushed down, or from the
    // last row when nRow lies past the end. The row count then grows first, so the pushed rows
    // have a place to go.
    const double height = sp.rowHeight(nRow <= sp.maxRows() ? nRow : sp.maxRows());
    sp.setMaxRows(sp.maxRows() + n);
    sp.insertRows(nRow, n);
    styleSubTotalRows(sp, nRow, nRow + n - 1, bBold, height);
}

namespace {

using spread::GridNumber;

// One group's closing, gathered while scanning and written after the rows are in.
struct SubTotalInsert {
    int origRow = 0;                // the rows go in before this row of the grid as it was
    QString key;                    // the group's key
    std::vector<GridNumber> sums;   // per sum-column index
    // Sums over the groups that got sub-total rows, up to and including this one.
    std::vector<GridNumber> running;
    double height = -1;             // the height of the row the insertion pushes down
};

// Puts the grid's redraw back as it was, whatever way the procedure ends.
struct RedrawRestore {
    // keep is read before redraw is switched off, and the destructor also covers early returns and
    // exceptions.
    Spread& sp;
    bool keep;
    ~RedrawRestore() { sp.setReDraw(keep); }
};

} // namespace

void InsertSubTotal(Spread& sp, int nKeyCol, const QVector<int>& nSumCols, int nUBound, int nLabelCol, int nCopyCol1,
                    int nStartRow, bool bHasTotalRow, int nEndRow, bool bTwoKeys, int nCopyCol2, bool bKeyText,
                    int nFirstCopyCol, bool bBold, int nLastCopyCol, const QString& sLabel, int nBlankRows,
                    bool bPageBreak, int nCumRows)
{
    // Every statement is guarded: a failing one is reported and the next runs.
    auto step = [](auto&& fn) { guarded("InsertSubTotal", "modMain", fn); };
    // The sum-column array as the caller declared it (indexes 0..nUBound).
    auto sumCol = [&](int i) {
        // The step around each call catches this, so an nUBound beyond the vector leads to reports
        // and a column left out, not to a read past its end.
        if (i < 0 || i >= nSumCols.size())
            throw AppError(9, QStringLiteral("Subscript out of range"), QStringLiteral("InsertSubTotal"));
        return nSumCols[i];
    };
    // Any positive nCumRows gives one cumulative row, so 3 acts like 1; a blank row comes only
    // with nBlankRows exactly 1.
    const int cum = nCumRows > 0 ? 1 : 0;
    const int blank = nBlankRows == 1 ? 1 : 0;
    RedrawRestore redraw{sp, sp.reDraw()};
    int trailing = 0;
    if (bHasTotalRow && cum == 0) {
        // the total row keeps the totals of the data rows only
        step([&] { sp.setFormula(-1, sp.maxRows(), QString()); });
        trailing = 1;
    }
    // At least two rows are needed besides a total row that is kept apart.
    if (sp.dataRowCnt() < trailing + 2) return;
    const int nSums = std::max(0, nUBound + 1);
    std::vector<GridNumber> sums(static_cast<std::size_t>(nSums));
    std::vector<GridNumber> running(static_cast<std::size_t>(nSums));

    // Scan the grid as it is; every insertion goes in at the scan position, so
    // the rows still to be read keep their place relative to the original grid.
    int cur = nStartRow;
    QString curKey;
    step([&] { curKey = keyText(sp, nKeyCol, bTwoKeys, cur); });
    int groupsSeen = 0;
    const bool spare = !bHasTotalRow || cum > 0;
    // endRow is exclusive. When the last row is scanned too, one position past the end is added:
    // 10 rows give 11, so row 10 is read and the last sub-total goes in behind it. With a total in
    // row 10 and no cumulative rows, endRow is 10 and that sub-total lands above the total. A
    // non-zero nEndRow is likewise the first row not read.
    const int maxRows = sp.maxRows() + (spare ? 1 : 0);
    const int endRow = nEndRow == 0 ? maxRows : nEndRow;
    if (nFirstCopyCol != 0 && nLastCopyCol == 0) nLastCopyCol = nFirstCopyCol;
    std::vector<SubTotalInsert> inserts;
    std::vector<int> pageBreaks;
    int inGroup = 0;
    for (;;) {
        QString newKey;
        if (cur < endRow) {
            step([&] { newKey = keyText(sp, nKeyCol, bTwoKeys, cur); });
        } else {
            // Two cases end without closing a group: a single group above a total row without
            // cumulative rows, whose sub-total would repeat the total, and a last group of at most
            // one row. Otherwise the added blank makes newKey differ from curKey, so the last
            // group closes through the branch below.
            if ((bHasTotalRow && groupsSeen == 0 && cum == 0) || inGroup <= 1) break;
            newKey = curKey + QLatin1Char(' ');
        }
        if (newKey != curKey) {
            // A group needs two or more rows to get a sub-total. With keys A, A, B, C, C in rows 1
            // to 5 and no total row, A closes at row 3 and C at row 6, while the single B gets
            // nothing; the sums start again from zero either way.
            if (inGroup > 1 && !curKey.contains(QStringLiteral("[전기이월]"))) {
                SubTotalInsert ins;
                ins.origRow = cur;
                ins.key = curKey;
                for (int i = 0; i < nSums; ++i)
                    step([&] {
                        if (sumCol(i) > 0) running[std::size_t(i)] += sums[std::size_t(i)];
                    });
                ins.sums = sums;
                ins.running = running;
                ins.height = sp.rowHeight(cur <= sp.maxRows() ? cur : sp.maxRows());
                if (bPageBreak && cur < maxRows) pageBreaks.push_back(cur);
                inserts.push_back(std::move(ins));
            }
            std::fill(sums.begin(), sums.end(), GridNumber());
            ++groupsSeen;
            curKey = newKey;
            inGroup = 0;
        }
        if (cur >= endRow) break;
        if (sp.cellTag(0, cur) != kSubTotTag) {
            for (int i = 0; i < nSums; ++i)
                step([&] {
                    if (const int c = sumCol(i); c > 0) sums[std::size_t(i)] += sp.number(c, cur);
                });
        }
        ++inGroup;
        ++cur;
    }
    if (inserts.empty()) return;

    // Put every group's rows in at once, then fill them.
    sp.setReDraw(false);
    // These are row numbers from before the insertion, so the breaks must be set while they still
    // fit.
    for (int r : pageBreaks) step([&] { sp.setRowPageBreak(r, true); });
    const int perGroup = 1 + cum + blank;
    std::vector<std::pair<int, int>> runs;
    runs.reserve(inserts.size());
    for (const SubTotalInsert& ins : inserts) runs.emplace_back(ins.origRow, perGroup);
    step([&] { sp.insertRowRuns(runs); });   // the row past the end takes the last group's rows
    // origRow ignores the rows inserted for earlier groups, so each of those moves the target down
    // by perGroup: entries at 3 and 6 land on 3 and 7 with one row per group, and on 3 and 9 with
    // three.
    int shift = 0;
    for (const SubTotalInsert& ins : inserts) {
        const int r = ins.origRow + shift;   // the sub-total row
        shift += perGroup;
        step([&] { styleSubTotalRows(sp, r, r + cum, bBold, ins.height); });
        const double height = sp.rowHeight(r);
        if (bKeyText) {
            for (int k = 0; k <= cum; ++k) {
                step([&] { sp.setText(nKeyCol, r + k, ins.key); });
                if (nFirstCopyCol != 0)
                    for (int c = nFirstCopyCol; c <= nLastCopyCol; ++c)
                        step([&] { sp.setText(c, r + k, GetCellText(sp, c, r - 1)); });
            }
        }
        // The order of writing decides when columns coincide: the label replaces key text, a sum
        // replaces the label, and the nCopyCol1 and nCopyCol2 texts, written to the sub-total row
        // only, come last.
        step([&] { sp.setText(nLabelCol, r, sLabel); });
        if (cum) step([&] { sp.setText(nLabelCol, r + 1, QStringLiteral("[누 계]")); });
        if (blank) {
            step([&] {
                const int b = r + 1 + cum;
                sp.setRowHeight(b, height * 1.5);
                sp.addCellSpan(1, b, sp.maxCols(), 1);
            });
        }
        for (int i = 0; i < nSums; ++i) {
            step([&] {
                const int c = sumCol(i);
                // Leaves this step only; the loop goes on with the next sum column.
                if (c <= 0) return;
                sp.setText(c, r, ins.sums[std::size_t(i)].text());
                if (cum) sp.setText(c, r + 1, ins.running[std::size_t(i)].text());
            });
        }
        if (nCopyCol1 > 0) step([&] { sp.setText(nCopyCol1, r, GetCellText(sp, nCopyCol1, r - 1)); });
        if (nCopyCol2 > 0) step([&] { sp.setText(nCopyCol2, r, GetCellText(sp, nCopyCol2, r - 1)); });
    }
}
