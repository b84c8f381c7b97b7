#include "grid/SpreadView.h"

#include "grid/NumberCellInput.h"
#include "controls/FocusVisit.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace spread {

namespace {

QColor winColor(long c, const QColor& fallback) { return c == kNoColor ? fallback : ColorFromWin(c); }

// Column and row headers in the grid's header colours.
class SpreadHeader : public QHeaderView {
public:
    SpreadHeader(Qt::Orientation o, SpreadView* view) : QHeaderView(o, view), m_view(view)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        if (!rect.isValid()) return;
        const Spread& sp = m_view->spread();
        if (orientation() == Qt::Horizontal && sp.colHeaderRows() > 1) {
            paintHeaderRows(p, rect, logical + 1);
            return;
        }
        const int col = orientation() == Qt::Horizontal ? logical + 1 : 0;
        const int row = orientation() == Qt::Horizontal ? 0 : logical + 1;
        const CellStyle st = sp.cellStyle(col, row);
        p->save();
        p->fillRect(rect, winColor(st.backColor != kNoColor ? st.backColor : sp.look().shadowColor, palette().button().color()));
        p->setPen(palette().mid().color());
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        QFont f = font();
        if (st.bold) f.setBold(true);
        if (st.fontSize > 0) f.setPointSizeF(st.fontSize);
        p->setFont(f);
        p->setPen(winColor(st.foreColor != kNoColor ? st.foreColor : sp.look().shadowText, palette().buttonText().color()));
        const QString text = orientation() == Qt::Horizontal ? sp.colHeaderText(col) : sp.rowHeaderText(row);
        p->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
        p->restore();
    }

private:
    // A column's part of each header row: the block a header cell belongs to
    // is painted as one (its text centred on the whole block), cut to this
    // column's section, so neighbouring sections join into one cell.
    void paintHeaderRows(QPainter* p, const QRect& rect, int col) const
    {
        const Spread& sp = m_view->spread();
        const int rows = sp.colHeaderRows();
        const CellStyle st = sp.cellStyle(col, 0);
        const int band = rect.height() / rows;
        p->save();
        p->setClipRect(rect);
        for (int hr = 0; hr < rows; ++hr) {
            const Spread::Span blk = sp.colHeaderSpan(col, hr);
            if (blk.row != hr) continue;   // painted with the block above
            int left = sectionViewportPosition(blk.col - 1);
            int right = left;
            for (int c = blk.col; c < blk.col + blk.numCols; ++c) right += sectionSize(c - 1);
            const int top = rect.top() + blk.row * band;
            const int bottom = blk.row + blk.numRows >= rows ? rect.bottom() + 1 : top + blk.numRows * band;
            const QRect r(left, top, right - left, bottom - top);
            p->fillRect(r, winColor(st.backColor != kNoColor ? st.backColor : sp.look().shadowColor, palette().button().color()));
            p->setPen(palette().mid().color());
            p->drawLine(r.topRight() + QPoint(0, 0), r.bottomRight());
            p->drawLine(r.bottomLeft(), r.bottomRight());
            QFont f = font();
            if (st.bold) f.setBold(true);
            p->setFont(f);
            p->setPen(winColor(st.foreColor != kNoColor ? st.foreColor : sp.look().shadowText, palette().buttonText().color()));
            p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, sp.colHeaderText(blk.col, blk.row));
        }
        p->restore();
    }

    SpreadView* m_view;
};

bool isEditableType(int kind) { return kind == CellTypeEdit || kind == CellTypeNumber; }

// The room a cell's text is drawn in, inside the cell's rectangle.
constexpr int kTextMarginX = 3;
constexpr int kTextMarginY = 1;

} // namespace

// ---- delegate ----------------------------------------------------------------------

SpreadDelegate::SpreadDelegate(SpreadView* view) : QStyledItemDelegate(view), m_view(view) {}

void SpreadDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    const Spread& sp = m_view->spread();
    const int col = index.column() + 1, row = index.row() + 1;
    const CellStyle st = sp.cellStyle(col, row);
    const bool selected = opt.state & QStyle::State_Selected;
    p->save();
    // A text of several lines stays inside its cell.
    p->setClipRect(opt.rect);
    p->fillRect(opt.rect, m_view->cellBackColor(col, row, selected));
    p->setFont(m_view->cellFont(col, row));
    const QRect r = opt.rect.adjusted(kTextMarginX, kTextMarginY, -kTextMarginX, -kTextMarginY);
    if (st.type.kind == CellTypeCheckBox) {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (sp.text(col, row) == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        const int s = qMin(r.height(), 13);
        box.rect = QRect(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2, s, s);
        m_view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, m_view);
    } else if (st.type.kind == CellTypeButton) {
        QStyleOptionButton btn;
        btn.state = QStyle::State_Enabled | QStyle::State_Raised;
        btn.rect = opt.rect.adjusted(1, 1, -1, -1);
        btn.text = st.type.text;
        m_view->style()->drawControl(QStyle::CE_PushButton, &btn, p, m_view);
    } else {
        const QString text = sp.displayText(col, row);
        const bool hideRepeat = sp.mergedWithAbove(col, row);
        if (!text.isEmpty() && !hideRepeat && !(m_view->editor() && m_view->m_editCol == col && m_view->m_editRow == row)) {
            p->setPen(m_view->cellTextColor(col, row));
            int h = st.hAlign;
            if (h < 0) h = st.type.kind == CellTypeNumber ? HAlignRight : HAlignLeft;
            Qt::Alignment a = h == HAlignRight ? Qt::AlignRight : (h == HAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft);
            a |= st.vAlign == VAlignTop ? Qt::AlignTop : (st.vAlign == VAlignBottom ? Qt::AlignBottom : Qt::AlignVCenter);
            // A number too wide for its cell shows "…" before its last digits, never
            // its last digits alone as if they were the whole (the tip shows it whole).
            const Qt::TextElideMode elide = st.type.kind == CellTypeNumber ? Qt::ElideLeft : Qt::ElideNone;
            p->drawText(r, int(a), p->fontMetrics().elidedText(text, elide, r.width()));
        }
    }
    p->restore();
}

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* ed = new QLineEdit(parent);
    ed->setFrame(false);
    const CellStyle st = m_view->spread().cellStyle(index.column() + 1, index.row() + 1);
    if (st.type.kind == CellTypeNumber) {
        ed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Nothing that can never make a number gets in: no key, paste or drop,
        // and no composed (Hangul) input.
        ed->setValidator(new NumberCellValidator(ed));
        ed->setAttribute(Qt::WA_InputMethodEnabled, false);
        ed->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    QFont f = m_view->font();
    if (st.bold) f.setBold(true);
    ed->setFont(f);
    ed->installEventFilter(m_view);
    return ed;
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* ed = qobject_cast<QLineEdit*>(editor); ed && ed->text().isEmpty())
        ed->setText(m_view->spread().text(index.column() + 1, index.row() + 1));
}

void SpreadDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // the view writes the text when the edit ends (Spread::endUserEdit), so the
    // edit events come in the grid's order
}

// ---- view -----------------------------------------------------------------------------

SpreadView::SpreadView(QWidget* parent) : QTableView(parent), m_sp(new Spread(this)) { init(); }

SpreadView::SpreadView(Spread* sp, QWidget* parent) : QTableView(parent), m_sp(sp) { init(); }

SpreadView::~SpreadView() = default;

void SpreadView::init()
{
    setHorizontalHeader(new SpreadHeader(Qt::Horizontal, this));
    setVerticalHeader(new SpreadHeader(Qt::Vertical, this));
    m_delegate = new SpreadDelegate(this);
    setItemDelegate(m_delegate);
    // Rows the grid removes move the view's current index by themselves (to a
    // neighbouring row); the active cell is the grid's and stays where it is,
    // as when the window deletes a row under the cursor. Connected before the
    // view's own handlers, so the flag is up when they move the index; taken
    // down after them.
    connect(m_sp, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_rowsRemoving = true; });
    setModel(m_sp);
    connect(m_sp, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_rowsRemoving = false;
        syncActive(m_sp->activeCol(), m_sp->activeRow());
    });
    setEditTriggers(QAbstractItemView::NoEditTriggers);   // edits start from our key handling
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    connect(m_sp, &Spread::lookUpdated, this, &SpreadView::syncLook);
    connect(m_sp, &Spread::rowLayoutChanged, this, &SpreadView::syncRows);
    connect(m_sp, &Spread::colLayoutChanged, this, &SpreadView::syncCols);
    connect(m_sp, &Spread::spansChanged, this, &SpreadView::syncSpans);
    connect(m_sp, &Spread::activeCellChanged, this, &SpreadView::syncActive);
    connect(m_sp, &Spread::focusRequested, this, [this] { setFocus(); });
    connect(m_sp, &Spread::topRowChanged, this, [this](int row) {
        if (row >= 1 && row <= m_sp->maxRows()) scrollTo(m_sp->index(row - 1, std::max(0, currentIndex().column())), PositionAtTop);
    });
    connect(m_sp, &QAbstractItemModel::modelReset, this, [this] { syncRows(-1); syncSpans(); });
    connect(m_sp, &QAbstractItemModel::columnsInserted, this, [this] { syncCols(-1); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_sp->look().userColAction == 1) {
            finishEdit(true);
            m_sp->userSort(logical + 1);
        }
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_syncing || size == 0) return;
        m_sp->blockSignals(true);
        m_sp->setColWidth(logical + 1, pxToColWidth(size));
        m_sp->blockSignals(false);
        emit m_sp->ColWidthChange(logical + 1, logical + 1);
    });
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &SpreadView::focusMoved);
    syncLook();
    syncCols(-1);
    syncRows(-1);
}

QColor SpreadView::cellBackColor(int col, int row, bool selected) const
{
    const Spread::Look& lk = m_sp->look();
    if (selected) return winColor(lk.selBackColor, palette().highlight().color());
    const CellStyle st = m_sp->cellStyle(col, row);
    if (st.backColor != kNoColor) return ColorFromWin(st.backColor);
    if (lk.oddEven) return winColor(row % 2 ? lk.oddBack : lk.evenBack, Qt::white);
    return Qt::white;
}

QColor SpreadView::cellTextColor(int col, int row) const
{
    const CellStyle st = m_sp->cellStyle(col, row);
    if (st.type.kind == CellTypeNumber && st.type.negRed && m_sp->value(col, row) < 0) return Qt::red;
    if (st.foreColor != kNoColor) return ColorFromWin(st.foreColor);
    const Spread::Look& lk = m_sp->look();
    if (lk.oddEven) return winColor(row % 2 ? lk.oddFore : lk.evenFore, Qt::black);
    return Qt::black;
}

void SpreadView::syncLook()
{
    switch (m_sp->operationMode()) {
    case OpModeSingle:
    case OpModeRow:
        setSelectionMode(SingleSelection);
        setSelectionBehavior(SelectRows);
        break;
    case OpModeMulti:
        setSelectionMode(MultiSelection);
        setSelectionBehavior(SelectRows);
        break;
    case OpModeExtended:
        setSelectionMode(ExtendedSelection);
        setSelectionBehavior(SelectRows);
        break;
    case OpModeReadOnly:
        setSelectionMode(NoSelection);
        break;
    default:
        setSelectionMode(SingleSelection);
        setSelectionBehavior(SelectItems);
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, winColor(m_sp->look().selBackColor, pal.highlight().color()));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    if (m_sp->look().grayAreaBackColor != kNoColor) pal.setColor(QPalette::Base, ColorFromWin(m_sp->look().grayAreaBackColor));
    setPalette(pal);
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    viewport()->update();
}

void SpreadView::syncRows(int row)
{
    m_syncing = true;
    QHeaderView* vh = verticalHeader();
    if (row == 0 || row == -1) {
        horizontalHeader()->setVisible(m_sp->colHeadersShow());
        horizontalHeader()->setFixedHeight(m_sp->colHeaderRows() * rowHeightToPx(m_sp->rowHeight(0)) + 2);
    }
    if (row == -1) {
        const double all = m_sp->rowHeight(-1);
        vh->setDefaultSectionSize(rowHeightToPx(all));
        // Every shown section is at the default height now: when no row is
        // hidden or of a height of its own, nothing more is to be done.
        const int n = vh->hiddenSectionCount() == 0 && m_sp->rowsPlain() ? 0 : m_sp->maxRows();
        setUpdatesEnabled(false);
        for (int r = 1; r <= n; ++r) {
            const bool hide = m_sp->rowHidden(r);
            if (vh->isSectionHidden(r - 1) != hide) vh->setSectionHidden(r - 1, hide);
            const double h = m_sp->rowHeight(r);
            if (!hide && h != all) vh->resizeSection(r - 1, rowHeightToPx(h));
            else if (!hide && vh->sectionSize(r - 1) != rowHeightToPx(all)) vh->resizeSection(r - 1, rowHeightToPx(all));
        }
        setUpdatesEnabled(true);
    } else if (row >= 1 && row <= m_sp->maxRows()) {
        const bool hide = m_sp->rowHidden(row);
        if (vh->isSectionHidden(row - 1) != hide) vh->setSectionHidden(row - 1, hide);
        if (!hide) vh->resizeSection(row - 1, rowHeightToPx(m_sp->rowHeight(row)));
    }
    m_syncing = false;
}

void SpreadView::syncCols(int col)
{
    m_syncing = true;
    if (col == 0 || col == -1) {
        verticalHeader()->setVisible(m_sp->rowHeadersShow());
        verticalHeader()->setFixedWidth(colWidthToPx(m_sp->colWidth(0)));
    }
    const int first = col == -1 ? 1 : col, last = col == -1 ? m_sp->maxCols() : col;
    for (int c = std::max(first, 1); c <= last; ++c) {
        setColumnHidden(c - 1, m_sp->colHidden(c));
        if (!m_sp->colHidden(c)) setColumnWidth(c - 1, colWidthToPx(m_sp->colWidth(c)));
    }
    m_syncing = false;
}

void SpreadView::syncSpans()
{
    clearSpans();
    for (const Spread::Span& s : m_sp->spans())
        if (s.col >= 1 && s.row >= 1 && (s.numCols > 1 || s.numRows > 1)) setSpan(s.row - 1, s.col - 1, s.numRows, s.numCols);
}

void SpreadView::syncActive(int col, int row)
{
    if (m_syncing) return;
    m_syncing = true;
    if (col >= 1 && row >= 1 && col <= m_sp->maxCols() && row <= m_sp->maxRows())
        setCurrentIndex(m_sp->index(row - 1, col - 1));
    m_syncing = false;
}

void SpreadView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || m_rowsRemoving || !current.isValid()) return;
    m_syncing = true;
    m_sp->setActiveCell(current.column() + 1, current.row() + 1);
    m_syncing = false;
}

void SpreadView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    const int mode = m_sp->operationMode();
    if (mode != OpModeMulti && mode != OpModeExtended) return;
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row) m_sp->setRowSelected(row + 1, false);
    for (const QItemSelectionRange& r : selected)
        for (int row = r.top(); row <= r.bottom(); ++row) m_sp->setRowSelected(row + 1, true);
}

bool SpreadView::userMove(int col, int row)
{
    if (col < 1 || row < 1 || col > m_sp->maxCols() || row > m_sp->maxRows()) return false;
    finishEdit(true);
    if (!m_sp->moveActiveCell(col, row)) return false;
    return true;
}

void SpreadView::tabMove(bool forward)
{
    int col = m_sp->activeCol(), row = m_sp->activeRow();
    const int nCols = m_sp->maxCols(), nRows = m_sp->maxRows();
    auto visibleCol = [&](int c) { return c >= 1 && c <= nCols && !m_sp->colHidden(c); };
    do {
        col += forward ? 1 : -1;
        if (col > nCols) { col = 1; ++row; }
        if (col < 1) { col = nCols; --row; }
    } while (row >= 1 && row <= nRows && !visibleCol(col));
    if (row > nRows || row < 1) {
        finishEdit(true);
        emit m_sp->Advance(forward);
        return;
    }
    userMove(col, row);
}

bool SpreadView::startEdit(const QString& typed)
{
    if (m_editor) {
        // An edit is open already (its editor lost the keyboard to a window
        // switch): what is typed goes on in it, never into a new editor
        // made from the stored text over it.
        m_editor->setFocus(Qt::OtherFocusReason);
        if (!typed.isEmpty()) m_editor->insert(typed);
        return true;
    }
    const int col = m_sp->activeCol(), row = m_sp->activeRow();
    if (col < 1 || row < 1 || col > m_sp->maxCols() || row > m_sp->maxRows()) return false;
    const CellStyle st = m_sp->cellStyle(col, row);
    if (st.locked || !isEditableType(st.type.kind) || m_sp->operationMode() == OpModeReadOnly) return false;
    const QModelIndex idx = m_sp->index(row - 1, col - 1);
    const bool replace = m_sp->look().editModeReplace;
    const QString start = typed.isEmpty() ? m_sp->text(col, row) : (replace ? typed : m_sp->text(col, row) + typed);
    if (st.type.kind == CellTypeNumber && !typed.isEmpty() && JudgeNumberEntry(start) == NumberEntry::Refused) {
        // A number cell refuses a character that can make no number.
        QApplication::beep();
        return false;
    }
    m_editCol = col;
    m_editRow = row;
    m_sp->beginUserEdit(col, row);
    auto* ed = qobject_cast<QLineEdit*>(m_delegate->createEditor(viewport(), QStyleOptionViewItem(), idx));
    m_editor = ed;
    ed->setText(start);
    ed->setGeometry(visualRect(idx));
    ed->show();
    ed->setFocus();
    ed->end(false);
    viewport()->update();
    return true;
}

void SpreadView::finishEdit(bool commit)
{
    if (!m_editor) return;
    // What the input method is still composing in the cell is the user's:
    // it goes into the editor before its text is read (hiding the editor
    // would give it only afterwards).
    if (commit && QGuiApplication::focusObject() == m_editor) QGuiApplication::inputMethod()->commit();
    if (!m_editor) return;   // what the commit typed may have ended the edit
    QLineEdit* ed = m_editor;
    m_editor = nullptr;
    const QString text = ed->text();
    // A number cell takes no edit that ends on no number ("-", "."), nor a
    // number outside its range: it keeps its value, and the user hears it.
    QString outOfRange;
    const CellTypeDef type = m_sp->cellStyle(m_editCol, m_editRow).type;
    if (commit && type.kind == CellTypeNumber) {
        const std::optional<QString> value = NumberCellValue(text);
        if (!value) {
            QApplication::beep();
        } else if (!value->isEmpty() && !NumberInCellRange(*value, type.min, type.max)) {
            QApplication::beep();
            outOfRange = NumberOutOfRangeText(m_sp->text(m_editCol, 0), type.min, type.max);
        }
    }
    // The grid keeps the keyboard when the editor had it (taken before the
    // editor goes, so that no other control is entered on the way); an edit
    // that ends because the focus went elsewhere leaves the focus there.
    if (ed->window()->focusWidget() == ed) setFocus();
    ed->removeEventFilter(this);
    ed->hide();
    ed->deleteLater();
    m_sp->endUserEdit(m_editCol, m_editRow, text, commit);
    viewport()->update();
    if (!outOfRange.isEmpty()) ShowInfoMsg(outOfRange);
}

bool SpreadView::raiseKeys(QKeyEvent* e, bool inEditor)
{
    int code = vbkey::fromQt(e);
    if (code) {
        m_sp->raiseKeyDown(code, vbkey::shiftOf(e->modifiers()));
        if (code == 0) return false;
    }
    const QString t = e->text();
    if (!t.isEmpty() && t[0].isPrint()) {
        int ascii = t[0].unicode();
        const int before = ascii;
        m_sp->raiseKeyPress(ascii);
        if (ascii == 0) return false;
        if (ascii != before) {
            // the host replaced the character
            if (inEditor && m_editor) m_editor->insert(QString(QChar(ascii)));
            else startEdit(QString(QChar(ascii)));
            return false;
        }
    }
    return true;
}

bool SpreadView::closeKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F4 || (e->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    // Ctrl+F4 closes the window the grid stands in inside the main window
    // (F4 alone is the grid's key, a line's delete in the document windows),
    // also where the desktop's key scheme gives that close another key; a
    // shortcut that takes the key comes first. The close ends a running edit.
    QWidget* form = commandgate::FormOf(this);
    auto* frame = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    if (!frame) return false;
    frame->close();
    return true;
}

void SpreadView::keyPressEvent(QKeyEvent* e)
{
    if (closeKey(e)) return;
    if (!raiseKeys(e, false)) return;
    const int col = m_sp->activeCol(), row = m_sp->activeRow();
    switch (e->key()) {
    case Qt::Key_Up: if (row > 1) userMove(col, row - 1); return;
    case Qt::Key_Down: if (row < m_sp->maxRows()) userMove(col, row + 1); return;
    case Qt::Key_Left: if (col > 1) userMove(col - 1, row); return;
    case Qt::Key_Right: if (col < m_sp->maxCols()) userMove(col + 1, row); return;
    case Qt::Key_Tab: tabMove(true); return;
    case Qt::Key_Backtab: tabMove(false); return;
    // F2 starts an edit, and ends one left open (its editor does not hold
    // the keyboard): what was typed is kept as leaving the cell keeps it.
    case Qt::Key_F2:
        if (m_editor) finishEdit(true);
        else startEdit(QString());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: return;
    default: break;
    }
    const QString t = e->text();
    if (!t.isEmpty() && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        startEdit(t);
        return;
    }
    QTableView::keyPressEvent(e);
}

void SpreadView::inputMethodEvent(QInputMethodEvent* e)
{
    const int col = m_sp->activeCol(), row = m_sp->activeRow();
    if (!m_editor && (!e->commitString().isEmpty() || !e->preeditString().isEmpty()) && col >= 1 && row >= 1
        && col <= m_sp->maxCols() && row <= m_sp->maxRows() && m_sp->cellStyle(col, row).type.kind == CellTypeNumber) {
        // Composed text never makes a number.
        if (!e->commitString().isEmpty()) QApplication::beep();
        e->accept();
        return;
    }
    if (!m_editor && (!e->commitString().isEmpty() || !e->preeditString().isEmpty())) {
        if (startEdit(QStringLiteral(" "))) {
            m_editor->clear();
            QApplication::sendEvent(m_editor, e);
            return;
        }
    }
    QTableView::inputMethodEvent(e);
}

QFont SpreadView::cellFont(int col, int row) const
{
    const CellStyle st = m_sp->cellStyle(col, row);
    QFont f = font();
    if (st.bold) f.setBold(true);
    if (st.fontSize > 0) f.setPointSizeF(st.fontSize);
    return f;
}

QString SpreadView::textTipAt(const QPoint& viewportPos) const
{
    if (m_sp->look().textTip == 0) return QString();
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid()) return QString();
    const int col = index.column() + 1, row = index.row() + 1;
    const int kind = m_sp->cellStyle(col, row).type.kind;
    if (kind == CellTypeCheckBox || kind == CellTypeButton) return QString();
    const QString text = m_sp->displayText(col, row);
    const int room = visualRect(index).width() - 2 * kTextMarginX;
    if (text.isEmpty() || QFontMetrics(cellFont(col, row)).horizontalAdvance(text) <= room) return QString();
    return text;
}

bool SpreadView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QString tip = textTipAt(he->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(he->globalPos(), tip, viewport(), visualRect(indexAt(he->pos())));
        }
        return true;
    }
    return QTableView::viewportEvent(e);
}

bool SpreadView::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_editor && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (closeKey(ke)) return true;
        if (!raiseKeys(ke, true)) return true;
        if (m_editor && m_editor->validator() && numberCellKey(ke)) return true;
        const int col = m_sp->activeCol(), row = m_sp->activeRow();
        switch (ke->key()) {
        case Qt::Key_Escape: finishEdit(false); return true;
        // F2 ends the edit as Enter does, the cell staying where it is.
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter: finishEdit(true); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            const bool next = ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier);
            if (m_sp->look().processTab) tabMove(next);
            else { finishEdit(true); QTableView::focusNextPrevChild(next); }
            return true;
        }
        case Qt::Key_Up: if (row > 1) userMove(col, row - 1); else finishEdit(true); return true;
        case Qt::Key_Down: if (row < m_sp->maxRows()) userMove(col, row + 1); else finishEdit(true); return true;
        default: return false;
        }
    }
    if (o == m_editor && e->type() == QEvent::FocusOut) {
        // Leaving the grid ends the edit as leaving the cell does; a window
        // switch does not (focusChanged ends it when the user then goes
        // elsewhere instead of coming back).
        QWidget* to = QApplication::focusWidget();
        if (!switchesAway(static_cast<QFocusEvent*>(e)->reason()) && !isAncestorOf(to)) endEditLater();
        return false;
    }
    if (o == m_form && e->type() == QEvent::Close && m_editor) {
        // The window closing (its close button, its key, the program
        // closing) ends the edit first, as leaving the cell would: an end
        // on a later focus change would come after the grid has gone. What
        // that tells stops the close, as it stops a command.
        const msg::ToldWatch watch;
        const QPointer<SpreadView> alive(this);
        finishEdit(true);
        if (alive && watch.told()) {
            e->ignore();
            return true;
        }
        return false;
    }
    if (e->type() == QEvent::Paint && qobject_cast<QAbstractButton*>(o) && o->parent() == this) {
        auto* w = static_cast<QWidget*>(o);
        QPainter p(w);
        p.fillRect(w->rect(), winColor(m_sp->look().shadowColor, palette().button().color()));
        p.setPen(palette().mid().color());
        p.drawLine(w->rect().topRight(), w->rect().bottomRight());
        p.drawLine(w->rect().bottomLeft(), w->rect().bottomRight());
        p.setPen(winColor(m_sp->look().shadowText, palette().buttonText().color()));
        p.drawText(w->rect(), Qt::AlignCenter, m_sp->text(0, 0));
        return true;
    }
    return QTableView::eventFilter(o, e);
}

bool SpreadView::switchesAway(Qt::FocusReason reason) const
{
    // The menu bar taking the keyboard (Alt, a menu's key) is a switch too:
    // Escape gives the keyboard back where it was.
    return reason == Qt::MenuBarFocusReason || focusvisit::LeavingSwitches(m_editor, reason);
}

void SpreadView::endEditLater()
{
    // After the focus events: ending the edit may run a look-up or tell a box.
    const QPointer<QLineEdit> ed(m_editor);
    QMetaObject::invokeMethod(this, [this, ed] {
        if (ed && m_editor == ed) finishEdit(true);
    }, Qt::QueuedConnection);
}

void SpreadView::focusMoved(QWidget* old, QWidget* now)
{
    // An edit whose editor lost the keyboard to a window switch ends when
    // the keyboard then goes to another control of the grid's window (the
    // user clicked there to come back), not when it comes back into the
    // grid, nor to the frame that hands it on into the grid, nor to the
    // menu bar.
    if (!m_editor || !now || old == m_editor || now == m_editor || now->window() != window()) return;
    if (now == this || isAncestorOf(now) || now->isAncestorOf(this) || qobject_cast<QMenuBar*>(now)) return;
    endEditLater();
}

bool SpreadView::numberCellKey(QKeyEvent* ke)
{
    QLineEdit* ed = m_editor;
    const bool paste = ke->matches(QKeySequence::Paste);
    QString add;
    if (paste) {
        // A paste takes the clipboard's first line as a plain number, or nothing.
        const std::optional<QString> pasted = PastedNumber(QGuiApplication::clipboard()->text());
        if (!pasted) {
            QApplication::beep();
            return true;
        }
        add = *pasted;
    } else {
        const QString t = ke->text();
        if (t.isEmpty() || !t[0].isPrint() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        add = t;
    }
    QString after = ed->text();
    const bool selected = ed->hasSelectedText();
    after.replace(selected ? ed->selectionStart() : ed->cursorPosition(), selected ? int(ed->selectedText().size()) : 0, add);
    if (JudgeNumberEntry(after) == NumberEntry::Refused) {
        QApplication::beep();
        return true;
    }
    if (!paste) return false;   // the editor types it
    ed->insert(add);
    return true;
}

void SpreadView::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    // The window the grid stands in, whose closing ends the edit (the grid
    // may be placed into its window after it was made).
    QWidget* form = commandgate::FormOf(this);
    if (form == m_form) return;
    if (m_form) m_form->removeEventFilter(this);
    m_form = form;
    if (m_form) m_form->installEventFilter(this);
}

bool SpreadView::focusNextPrevChild(bool next)
{
    if (m_sp->look().processTab && hasFocus()) {
        tabMove(next);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void SpreadView::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid()) {
        QTableView::mousePressEvent(e);
        return;
    }
    const int col = idx.column() + 1, row = idx.row() + 1;
    if (e->button() != Qt::LeftButton) return;   // only the left button moves the active cell
    m_pressCol = col;
    m_pressRow = row;
    {
        if ((col != m_sp->activeCol() || row != m_sp->activeRow()) && !userMove(col, row)) return;
        if (m_editor) finishEdit(true);
    }
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        emit m_sp->Click(col, row);
        const int kind = m_sp->cellStyle(col, row).type.kind;
        if (kind == CellTypeCheckBox || kind == CellTypeButton) m_sp->userButtonClick(col, row);
    }
}

void SpreadView::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && m_pressCol > 0) {
        // A drag from one cell to another selects a block (blocks allowed: option 4).
        const QModelIndex idx = indexAt(e->position().toPoint());
        const int pressCol = m_pressCol, pressRow = m_pressRow;
        m_pressCol = m_pressRow = 0;
        if (idx.isValid() && m_sp->operationMode() == OpModeNormal && (m_sp->look().selectBlockOptions & 4)
            && (idx.column() + 1 != pressCol || idx.row() + 1 != pressRow))
            m_sp->userSelectBlock(pressCol, pressRow, idx.column() + 1, idx.row() + 1);
    }
    if (e->button() == Qt::RightButton) {
        const QModelIndex idx = indexAt(e->position().toPoint());
        const QPoint g = e->globalPosition().toPoint();
        emit m_sp->RightClick(idx.isValid() ? idx.column() + 1 : 0, idx.isValid() ? idx.row() + 1 : 0, g.x(), g.y());
    }
}

void SpreadView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && e->button() == Qt::LeftButton) {
        const int col = idx.column() + 1, row = idx.row() + 1;
        if ((col != m_sp->activeCol() || row != m_sp->activeRow()) && !userMove(col, row)) return;
        emit m_sp->DblClick(col, row);
        if (!m_editor && m_sp->look().editModePermanent) startEdit(QString());
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

} // namespace spread
