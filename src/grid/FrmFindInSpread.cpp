/*
 * Searches a grid for a text from the active cell onwards, wrapping round, and puts a small window
 * in front of that search. FindNextInSpread only works out a position; findNext moves the active
 * cell there, and that move makes the next press continue from the hit. SetFormInit has to supply
 * the grid and the column range first, as findNext does nothing without a grid. Text, direction
 * and cell mode live in one static object that the constructor reads and keepChoice writes, so the
 * windows of this class share them.
 */
#include "grid/FrmFindInSpread.h"

#include "core/ui/MsgBox.h"
#include "grid/Spread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// What the user chose last, kept while the program runs.
struct FindChoice {
    QString text;
    int direction = FindAlongRows;
    bool wholeCell = false;
};
FindChoice& lastChoice()
{
    // Created on first use, so the first window starts with an empty text, along rows, with
    // partial matching.
    static FindChoice c;
    return c;
}

// Searches one row after `after` up to endCol, stepping over hidden columns.
int searchRowVisible(const Spread& sp, int row, int after, int endCol, const QString& text, int flags)
{
    // Each repeat starts behind the hidden hit. With matches in hidden column 3 and visible column
    // 5, the first search gives 3 and the second, starting after 3, gives 5.
    int c = sp.searchRow(row, after, endCol, text, flags);
    while (c > 0 && sp.colHidden(c)) c = sp.searchRow(row, c, endCol, text, flags);
    return c;
}

} // namespace

bool FindNextInSpread(const Spread& sp, const QString& text, int direction, bool wholeCell, int startColLess1,
                      int endCol, int& foundCol, int& foundRow)
{
    const int activeRow = sp.activeRow();
    const int activeCol = sp.activeCol();
    const int rows = sp.maxRows();
    const int flags = wholeCell ? spread::SearchWhole : spread::SearchPartial;
    int col = -1, row = -1;

    if (direction == FindAlongRows) {
        // The active row is searched in two parts: here only behind the active cell, and once more
        // from its start at the end of the wrap. With the active cell in column 4 of row 3 and 10
        // rows, the order is row 3 after column 4, rows 4 to 10, then rows 1 to 3.
        col = searchRowVisible(sp, activeRow, activeCol, endCol, text, flags);
        row = activeRow;
        // The test on col ends the loop right after a hit, before row can move on, so the two
        // belong to the same cell.
        for (int r = activeRow + 1; col <= 0 && r <= rows; ++r) {
            col = searchRowVisible(sp, r, startColLess1, endCol, text, flags);
            row = r;
        }
        for (int r = 1; col <= 0 && r <= activeRow; ++r) {
            col = searchRowVisible(sp, r, startColLess1, endCol, text, flags);
            row = r;
        }
    } else {
        col = activeCol;
        // A hidden active column counts as no match, and the search goes on with the columns after
        // it.
        row = sp.colHidden(activeCol) ? -1 : sp.searchCol(activeCol, activeRow, rows, text, flags);
        for (int c = activeCol + 1; row <= 0 && c <= endCol; ++c) {
            if (sp.colHidden(c)) continue;
            row = sp.searchCol(c, 0, rows, text, flags);
            col = c;
        }
        // The active column comes last, now from its top, so that cells above the active one are
        // reached.
        for (int c = startColLess1 + 1; row <= 0 && c <= activeCol; ++c) {
            if (sp.colHidden(c)) continue;
            row = sp.searchCol(c, 0, rows, text, flags);
            col = c;
        }
    }
    // The wrap can arrive back at the active cell when that holds the only match, which counts as
    // not found. The output arguments are left untouched in that case.
    if (col <= 0 || row <= 0 || (col == activeCol && row == activeRow)) return false;
    foundCol = col;
    foundRow = row;
    return true;
}

FrmFindInSpread::FrmFindInSpread(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFindInSpread"));
    setWindowTitle(QStringLiteral("찾기"));
    txtFindWd = new QLineEdit(this);
    txtFindWd->setObjectName(QStringLiteral("txtFindWd"));
    cboFindDir = new QComboBox(this);
    cboFindDir->setObjectName(QStringLiteral("cboFindDir"));
    // The order must follow FindDirection, because the combo's index is passed on as the
    // direction: 0 along rows, 1 down columns.
    cboFindDir->addItems({QStringLiteral("행(가로방향)"), QStringLiteral("열(세로방향)")});
    chkSameAll = new QCheckBox(QStringLiteral("완전일치(&A)"), this);
    chkSameAll->setObjectName(QStringLiteral("chkSameAll"));
    cmdFind = new QPushButton(QStringLiteral("다음 찾기(&N)"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* findLabel = new QLabel(QStringLiteral("찾을 내용(&F):"), this);
    findLabel->setBuddy(txtFindWd);
    auto* dirLabel = new QLabel(QStringLiteral("검색 방향(&D):"), this);
    dirLabel->setBuddy(cboFindDir);
    auto* lay = new QGridLayout(this);
    lay->addWidget(findLabel, 0, 0);
    lay->addWidget(txtFindWd, 0, 1);
    lay->addWidget(cmdFind, 0, 2);
    lay->addWidget(dirLabel, 1, 0);
    lay->addWidget(cboFindDir, 1, 1);
    lay->addWidget(cmdClose, 1, 2);
    lay->addWidget(chkSameAll, 2, 1);

    cboFindDir->setCurrentIndex(FindAlongRows);
    const FindChoice& last = lastChoice();
    txtFindWd->setText(last.text);
    cboFindDir->setCurrentIndex(last.direction);
    chkSameAll->setChecked(last.wholeCell);
    txtFindWd->installEventFilter(this);

    connect(cmdFind, &QPushButton::clicked, this, &FrmFindInSpread::findNext);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Esc, the close box and the Close button all end here.
    connect(this, &QDialog::finished, this, &FrmFindInSpread::keepChoice);
}

// Covers a window destroyed without being closed. The child widgets can still be read, since the
// QWidget destructor deletes them after this body has run.
FrmFindInSpread::~FrmFindInSpread() { keepChoice(); }

void FrmFindInSpread::keepChoice()
{
    FindChoice& last = lastChoice();
    last.text = txtFindWd->text();
    last.direction = cboFindDir->currentIndex();
    last.wholeCell = chkSameAll->isChecked();
}

void FrmFindInSpread::SetFormInit(Spread* sp, int MinCol, int MaxCol)
{
    m_sp = sp;
    // The search takes an exclusive lower bound: MinCol 3 becomes 2, so column 3 is the first one
    // searched. Both -1 and 1 give 0.
    m_startColLess1 = MinCol == -1 ? 0 : MinCol - 1;
    // With -1 the last column is fixed at this moment; a later change in the grid's column count
    // needs another call.
    m_endCol = MaxCol == -1 ? (sp ? sp->maxCols() : 0) : MaxCol;
}

void FrmFindInSpread::findNext()
{
    // m_sp is a QPointer and turns null when the grid is destroyed, so the window may outlive its
    // grid.
    if (!m_sp) return;
    int col = 0, row = 0;
    if (!FindNextInSpread(*m_sp, txtFindWd->text(), cboFindDir->currentIndex(), chkSameAll->isChecked(),
                          m_startColLess1, m_endCol, col, row)) {
        ShowInfoMsg(QStringLiteral("일치하는 데이터가 없습니다."), QStringLiteral("검색실패"));
        return;
    }
    m_sp->setActiveCell(col, row);
    m_sp->setTopRow(row);
}

bool FrmFindInSpread::eventFilter(QObject* o, QEvent* e)
{
    // The filter sees the event before the line edit does, and a mouse click would then place the
    // cursor and drop a selection made here. The zero timer selects once that handling is done,
    // and txtFindWd as its context cancels the call if the edit is destroyed first.
    if (o == txtFindWd && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtFindWd, [edit = txtFindWd] { edit->selectAll(); });
    return QDialog::eventFilter(o, e);
}
