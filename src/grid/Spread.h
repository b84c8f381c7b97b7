#pragma once
// The grid component: one object per grid of a window, usable without a widget.
//
// `Spread` is the only store of a grid's cells and of everything the windows set
// on a grid (look, locks, types, formulas, row and column settings, the active
// cell, the operation mode, the events). A `SpreadView` (SpreadView.h) shows it
// and turns the user's mouse and keys into the events below; tests and the
// toolkit procedures (modSpread60.h) work on a `Spread` alone.
//
// Addressing (as every window counts):
//   - columns and rows count from 1; column 0 is the row-header column, row 0 the
//     column-header row;
//   - -1 for a column means every column, -1 for a row every row: (-1, r) is the
//     whole row r, (c, -1) the whole column c, (-1, -1) the whole sheet (data cells;
//     the header row is addressed as row 0, the row headers as column 0);
//   - -2 (the active cell's column or row) is resolved by the toolkit procedures
//     (`GetCellText`, `SpreadDelRow`), not here.
//
// A whole-row setting covers the row's data cells, not its row-header cell;
// the row-header column is set as column 0 ((0, -1)) or cell by cell.
//
// Settings are stored once at the level they are given for: sheet, column, row or
// cell. A cell's effective setting is the one written last among its cell, its
// row, its column and the sheet, so "lock every cell, then unlock column 3, then
// lock cell (3, 5)" behaves as it reads, and setting a whole column never loops
// over its cells.
//
// Values: a cell holds a text. A number cell keeps its value as plain text
// ("1234.5": no separators, rounded to the cell's decimals when written), so
// `text()` of a number cell answers the plain value; `displayText()` formats it.
// A check-box cell holds "1" or "0" (empty = unticked).
//
// Storage: the values live by column, a vector per column made once for the
// grid's rows, so that filling a large grid allocates nothing per row or per
// cell (a text copied from a record set shares the record set's text block).
// Number cells and formula results with at most three decimals keep their
// value as exact thousandths, not as text: sums, sorting and formatting read
// the number, and `text()` writes its plain text when asked.
//
// Formulas (R1C1, see SpreadFormula.h) keep their computed value as the cell's
// text. Recalculation runs after every change of a cell they read (and once when
// redraw is switched back on); every formula cell whose value changed raises
// `Change`. Inserting and deleting rows re-aims references the way a spreadsheet
// does (a range grows when rows are inserted inside it or at its end row, shrinks
// when its rows are deleted; a formula whose single referenced cell is deleted
// shows "#REF!"). Setting an empty formula removes it and keeps the shown value.
//
// Redraw: `setReDraw(false)` holds back every per-cell signal (model signals to
// the view, recalculation and its `Change` events) until `setReDraw(true)`,
// which recalculates once and repaints once. Windows fill their grids that way.
//
// Events (signals; connect them directly, never queued): the key events follow
// core/ui/VbKeys.h (a mutable reference lets the host change or swallow the key).
//   EditMode(col, row, mode, changeMade)   mode 1 edit begins, 0 edit ends
//   LeaveCell(col, row, newCol, newRow, cancel&)   cancel keeps the active cell
//   Change(col, row)          a user edit changed the cell, or a formula's value changed
//   KeyDown(KeyCode&, Shift)  before the grid acts on a key (0 swallows it)
//   KeyPress(KeyAscii&)       before a typed character reaches the cell (0 swallows it)
//   Advance(next)             Enter/Tab/arrow moved past the last (true) or first cell
//   Click / DblClick(col, row)
//   ButtonClicked(col, row, buttonDown)  a button cell was pressed, or a check box toggled
//   ColWidthChange(col1, col2)           the user dragged a column width
//   RightClick(col, row, x, y)           right mouse button released over a cell (x, y global)
//   BeforeUserSort(col, state, defaultAction&)  a header click will sort; defaultAction 0 cancels
//   AfterUserSort(col)
//   SelChange()               the selected rows of a multi-select grid changed
//   BlockSelected(col, row, col2, row2)  the user dragged over a block of cells
//                             (normal mode with block selection allowed)
#include "grid/SpreadFormula.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class Recordset;
class TextTable;

namespace spread {

// Cell types, numbered as the windows' code sets them.
enum CellType : int {
    CellTypeEdit = 1,        // plain text (the default)
    CellTypeStaticText = 5,  // text the user cannot edit
    CellTypeButton = 7,      // a push button (caption = TypeButtonText)
    CellTypeCheckBox = 10,   // a check box ("1" ticked, "0" / empty not)
    CellTypeNumber = 13,     // a number with decimals, separators, a range, red negatives
};

enum HAlign : int { HAlignLeft = 0, HAlignRight = 1, HAlignCenter = 2 };
enum VAlign : int { VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };

// Operation modes: how the user selects.
enum OperationMode : int {
    OpModeNormal = 0, OpModeReadOnly = 1, OpModeRow = 2, OpModeSingle = 3, OpModeMulti = 4, OpModeExtended = 5,
};

// How a column merges equal adjacent cells.
enum MergeMode : int { MergeNone = 0, MergeAlways = 1, MergeRestricted = 2 };

// Search flags of `searchRow` / `searchCol`.
enum SearchFlags : int { SearchPartial = 0, SearchWhole = 1, SearchCaseSensitive = 2 };

// Colours are Windows RGB values (0x00BBGGRR, core/ui/Twips.h `RGBWin`); -1 = not set.
constexpr long kNoColor = -1;

// The type of a cell and its parameters.
struct CellTypeDef {
    int kind = CellTypeEdit;
    int decPlaces = 2;          // number cells
    bool showSep = false;       // thousands separators
    bool negRed = false;        // negative numbers in red
    double min = -99999999999.0;
    double max = 99999999999.0;
    QString text;               // button caption / check-box text
    bool operator==(const CellTypeDef& o) const = default;
};

// A cell's effective settings.
struct CellStyle {
    CellTypeDef type;
    int hAlign = -1;            // -1: the type's default (numbers right, the rest left)
    int vAlign = VAlignCenter;
    bool locked = false;
    long backColor = kNoColor;  // not set: the odd/even colour or white
    long foreColor = kNoColor;  // not set: black
    bool bold = false;
    double fontSize = 0;        // 0: the grid's font
};

struct SortKey {
    int col = 1;
    bool ascending = true;
};

class Spread : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Spread(QObject* parent = nullptr);
    ~Spread() override;

    // ---- size -------------------------------------------------------------
    int maxRows() const;
    int maxCols() const;
    void setMaxRows(int n);   // rows beyond n go with their cells
    void setMaxCols(int n);
    // The last row holding text in any column 1..maxCols (0 when none).
    int dataRowCnt() const;
    // The last column holding text in any row (0 when none).
    int dataColCnt() const;

    // ---- cell text, value, formula, tag -----------------------------------
    // false when the cell lies outside the grid (text left empty).
    bool getText(int col, int row, QString& text) const;
    QString text(int col, int row) const;
    // Writes a cell (a number cell stores the plain value; a text that is not a
    // number empties it). Answers false outside the grid. Removes a formula.
    bool setText(int col, int row, const QString& text);
    // setText(col, row, rs.rawValue(record, field)), the cell sharing the
    // record set's text instead of a copy (the text stays while the cell
    // shows it, the record set closed or not).
    bool setText(int col, int row, const Recordset& rs, int record, int field);
    // setText(col, firstRow + r, rs, r, field) for every record r of the set
    // (its filter aside): a column of a list filled at once.
    void setColumn(int col, int firstRow, const Recordset& rs, int field);
    // Writes a value into a block; -1 rows/columns as in the addressing rules.
    void setTextBlock(int col, int row, int col2, int row2, const QString& text);
    // The cell read as a number (leading number of its text, 0 when none).
    double value(int col, int row) const;
    // The cell's text as the grid computes with it: exact for amounts.
    GridNumber number(int col, int row) const;
    // Decimal::fromText(text(col, row)), read without making the text.
    Decimal decimal(int col, int row) const;
    // setText(col, row, value.toString()), written without making the text.
    bool setDecimal(int col, int row, Decimal value);
    // The text as shown: number cells with their decimals and separators.
    QString displayText(int col, int row) const;

    QString formula(int col, int row) const;
    // Sets an R1C1 formula on a cell, or on every cell of a row/column/sheet (one
    // formula per cell, written relative to each). An empty text removes the
    // formulas and keeps the shown values. Answers false when the text does not parse.
    bool setFormula(int col, int row, const QString& text);
    // Recalculates every formula now.
    void recalc();

    QString cellTag(int col, int row) const;
    void setCellTag(int col, int row, const QString& tag);
    // Numbers a window keeps with a data row (the identity of the record the
    // row shows, its revision), one per slot: they move with their row
    // through every insert, delete and sort, go with the row, and are
    // cleared with the row's settings; 0 where none is set and outside the
    // rows. Nothing shows them.
    static constexpr int kRowItemSlots = 2;
    qint64 rowItemData(int row, int slot = 0) const;
    void setRowItemData(int row, qint64 value, int slot = 0);

    // ---- settings (sheet / column / row / cell per the addressing rules) --
    CellStyle cellStyle(int col, int row) const;
    void setCellType(int col, int row, const CellTypeDef& type);
    void setNumberType(int col, int row, int decPlaces, bool showSep, double min, double max, bool negRed);
    void setHAlign(int col, int row, int align);
    void setVAlign(int col, int row, int align);
    void setLock(int col, int row, bool lock);
    void setBackColor(int col, int row, long color);
    void setForeColor(int col, int row, long color);
    void setFontBold(int col, int row, bool bold);
    void setFontSize(int col, int row, double size);
    // The same settings over a block (col..col2, row..row2), one call per level.
    void setBlockBackColor(int col, int row, int col2, int row2, long color);
    void setBlockLock(int col, int row, int col2, int row2, bool lock);
    bool isLocked(int col, int row) const { return cellStyle(col, row).locked; }

    // ---- rows and columns --------------------------------------------------
    // Heights in points (1/72 inch), widths in characters; -1 answers/sets for
    // every row (column) — a setting for every row is kept once.
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    // Whether every data row is shown at the height of all rows (none hidden,
    // none of another height of its own).
    bool rowsPlain() const;
    bool rowPageBreak(int row) const;
    void setRowPageBreak(int row, bool brk);
    double colWidth(int col) const;
    void setColWidth(int col, double width);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // Adjacent equal texts of a merged column show as one cell. A restricted
    // column merges only where the column on its left is merged too, so a
    // day's date is shown once per account, not across two accounts.
    // colMerge answers any merging; setColMerge sets MergeAlways or none.
    bool colMerge(int col) const;
    void setColMerge(int col, bool merge);
    int colMergeMode(int col) const;
    void setColMergeMode(int col, int mode);
    // True when the cell shows as one with the cell above it.
    bool mergedWithAbove(int col, int row) const;
    bool rowHeadersShow() const { return m_rowHeadersShow; }
    void setRowHeadersShow(bool show);
    bool colHeadersShow() const { return m_colHeadersShow; }
    void setColHeadersShow(bool show);
    double rowHeaderWidth() const { return colWidth(0); }

    // Inserts / deletes rows; the row count stays (inserted rows push the last
    // rows out; deleted rows leave empty rows at the end) as the windows expect:
    // they raise or lower MaxRows around these calls themselves.
    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    // Inserts several runs of empty rows at once (positions in the grid as it is
    // before the call, ascending; each pair is (position, count)); the row count
    // grows by the rows inserted. Linear in the size of the grid.
    void insertRowRuns(const std::vector<std::pair<int, int>>& runs);
    // Clears a block: texts and formulas, and with dataOnly false also the cell
    // and row settings and tags in it (column and sheet settings are the grid's
    // design and stay). Headers and the row count stay.
    void clearRange(int col, int row, int col2, int row2, bool dataOnly);

    // Cell spans: (col, row) covers numCols x numRows cells.
    struct Span { int col, row, numCols, numRows; };
    void addCellSpan(int col, int row, int numCols, int numRows);
    void removeCellSpan(int col, int row);
    const std::vector<Span>& spans() const;
    // The span covering a cell, nullptr when none.
    const Span* spanAt(int col, int row) const;

    // ---- active cell, selection, look --------------------------------------
    int activeCol() const { return m_activeCol; }
    int activeRow() const { return m_activeRow; }
    // Moves the active cell (no LeaveCell event: moves made by the window itself).
    void setActiveCell(int col, int row);
    // Moves the active cell as the user does: raises LeaveCell (which may cancel);
    // answers whether the move happened.
    bool moveActiveCell(int col, int row);
    int topRow() const { return m_topRow; }
    void setTopRow(int row);
    void setFocus() { emit focusRequested(); }

    int operationMode() const { return m_opMode; }
    void setOperationMode(int mode);
    // Selected rows of a multi-select list (operation modes 4 and 5).
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    int selectedRowCount() const;
    void clearSelection();

    // Properties the look and behaviour follow; the view reads them.
    struct Look {
        int appearanceStyle = 1;
        bool editModePermanent = false;
        bool editModeReplace = false;
        bool noBeep = false;
        int userColAction = 0;        // 1: a header click sorts
        int cursorType = 0;
        int cursorStyle = 0;
        int selectBlockOptions = 15;
        long shadowColor = kNoColor;  // header back colour
        long shadowText = kNoColor;   // header text colour
        long selBackColor = kNoColor;
        long grayAreaBackColor = kNoColor;
        long gridColor = kNoColor;
        bool dAutoCellTypes = true;
        int backColorStyle = 0;
        int textTip = 0;
        int refStyle = 2;             // 2: R1C1 formulas
        bool oddEven = false;         // alternating row colours
        long oddBack = kNoColor, oddFore = kNoColor, evenBack = kNoColor, evenFore = kNoColor;
        bool actionKeysOff = false;   // clear / date / pop-up keys switched off
        bool autoCalc = true;
        bool processTab = false;      // Tab moves inside the grid (else to the next control)
    };
    const Look& look() const { return m_look; }
    Look& look() { return m_look; }
    // Emit after changing look() so a view repaints.
    void lookChanged() { emit lookUpdated(); }
    void setOddEvenRowColor(long oddBack, long oddFore, long evenBack, long evenFore);

    bool reDraw() const { return m_reDraw; }
    void setReDraw(bool on);

    // ---- searching, sorting -----------------------------------------------
    // Searches row `row` from after colStart to colEnd (answers the column or -1).
    int searchRow(int row, int colStart, int colEnd, const QString& text, int flags) const;
    // Searches column `col` from after rowStart to rowEnd (answers the row or -1).
    int searchCol(int col, int rowStart, int rowEnd, const QString& text, int flags) const;
    // Stable sort of rows row1..row2 by the keys: whole rows move with their
    // cells, settings, row-header tag, height and hidden state. Number cells
    // compare by value, others by text; empty cells come last.
    void sortRows(int row1, int row2, const QVector<SortKey>& keys);
    // A header click: raises BeforeUserSort (which may cancel), sorts every row
    // by the column (ascending, then alternating), raises AfterUserSort.
    void userSort(int col);

    // ---- user edits (the view calls these; tests may too) ------------------
    // Commits a user's typed text to the active cell: raises EditMode end with
    // the change flag, Change when the text changed. A number cell takes only
    // a number (NumberCellValue; blank empties it) within its range: other
    // text leaves the cell as it was.
    void beginUserEdit(int col, int row);
    void endUserEdit(int col, int row, const QString& newText, bool commit);
    bool inEditMode() const { return m_editing; }
    // Answers the old text while an edit runs.
    QString editStartText() const { return m_editStart; }
    void userButtonClick(int col, int row);
    // The user selected the block between two cells (any corners): raises
    // BlockSelected with the block's first and last column and row.
    void userSelectBlock(int col, int row, int col2, int row2);
    // Raises events from the view.
    void raiseKeyDown(int& keyCode, int shift) { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int& keyAscii) { emit KeyPress(keyAscii); }

    // ---- QAbstractTableModel (what a view reads) ----------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Header captions (row 0 / column 0 texts; letters and numbers when empty).
    QString colHeaderText(int col) const;
    QString rowHeaderText(int row) const;

    // Column headers of one or two rows. Header rows count from 0 at the
    // top; the lowest one is the grid's row 0 (its captions set with
    // setText(col, 0)), so a grid that gains an upper row keeps its captions.
    // Every header row is as high as row 0.
    int colHeaderRows() const;
    void setColHeaderRows(int n);   // 1 or 2; fewer rows drop the upper texts and spans
    QString colHeaderText(int col, int headerRow) const;   // the plain text, "" when none
    void setColHeaderText(int col, int headerRow, const QString& text);
    // A header cell that covers numCols columns and numRows header rows from
    // its own; the cells it covers show nothing of their own.
    void addColHeaderSpan(int col, int headerRow, int numCols, int numRows);
    // The header block a header cell belongs to (row = header row); a cell
    // no span covers is a block of its own.
    Span colHeaderSpan(int col, int headerRow) const;

    // Approximate bytes held for the cells (for the benchmarks).
    std::size_t memoryBytes() const;

signals:
    void EditMode(int col, int row, int mode, bool changeMade);
    void LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void Change(int col, int row);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void Advance(bool advanceNext);
    void Click(int col, int row);
    void DblClick(int col, int row);
    void ButtonClicked(int col, int row, int buttonDown);
    void ColWidthChange(int col1, int col2);
    void RightClick(int col, int row, int x, int y);
    void BeforeUserSort(int col, int state, int& defaultAction);
    void AfterUserSort(int col);
    void SelChange();
    void BlockSelected(int col, int row, int col2, int row2);

    // For a view: the active cell moved, the look / rows / columns changed, a
    // repaint is due, the grid wants the focus.
    void activeCellChanged(int col, int row);
    void lookUpdated();
    void topRowChanged(int row);
    void focusRequested();
    // Row heights / hidden state changed (-1: every row), column widths / hidden
    // state changed (-1: every column), spans changed.
    void rowLayoutChanged(int row);
    void colLayoutChanged(int col);
    void spansChanged();

private:
    // Writes a cell's new value (a text, or thousandths when num is set),
    // raising what a change raises; the cell must lie in the grid.
    // A text from a record set's table comes with that table and its number.
    bool assignValue(int col, int row, QStringView text, qint64 num, const std::shared_ptr<const TextTable>* table = nullptr,
                     qsizetype textNumber = -1);
    // What a written cell raises: its repaint, the formulas that read it.
    void valueChanged(int col, int row);
    // setText of a text, or of text textNumber of a table.
    bool setTextFrom(int col, int row, QStringView text, const std::shared_ptr<const TextTable>* table, qsizetype textNumber);
    void recalcDependents(std::vector<std::pair<int, int>> changed);
    bool evaluateCell(int col, int row);   // answers whether the value changed

    struct Impl;
    std::unique_ptr<Impl> d;

    int m_activeCol = 1, m_activeRow = 1, m_topRow = 1;
    int m_opMode = OpModeNormal;
    bool m_rowHeadersShow = true, m_colHeadersShow = true;
    bool m_reDraw = true;
    bool m_editing = false;
    QString m_editStart;
    int m_lastSortCol = 0;
    bool m_lastSortAsc = false;
    Look m_look;
};

// Column width in characters <-> pixels, row height in points <-> pixels.
int colWidthToPx(double width);
double pxToColWidth(int px);
int rowHeightToPx(double height);
double pxToRowHeight(int px);

// Formats a number as a number cell shows it (decimals, separators; half away
// from zero through the decimal text).
QString formatNumber(double v, int decPlaces, bool showSep);

} // namespace spread

using spread::Spread;
