#pragma once
// The widget of the grid component: a QTableView showing a `Spread` (Spread.h)
// with the program's look, and turning the user's mouse and keys into the
// grid's events.
//
//   auto* spList = new SpreadView(this);          // makes its own Spread
//   spList->setObjectName("spList");
//   Spread& sp = spList->spread();                // what the toolkit procedures take
//   CommonSpreadDesign(sp, true, true, true, true, true);
//   connect(&sp, &Spread::DblClick, this, ...);
//
// Behaviour:
//   - Look: header cells in the grid's header colours (ShadowColor / ShadowText),
//     the corner cell shows cell (0, 0) ("No"); data cells in their back colour,
//     else the odd/even colours, else white; number cells formatted with red
//     negatives on request; check-box and button cells drawn as such; merged
//     columns show a run of equal texts once; selected cells in SelBackColor.
//   - Operation mode: 3 (single) selects one whole row, 4 / 5 several rows (their
//     state is kept on the Spread: isRowSelected), 0 moves a cell cursor.
//   - Keys: KeyDown is raised first (0 swallows the key), then KeyPress for a typed
//     character (0 swallows it, another code replaces it). Typing into an unlocked
//     cell starts the edit (EditMode 1) with the typed text in place of the cell's
//     text (EditModeReplace) or added to it; Enter or leaving the cell ends it
//     (EditMode 0 with the change flag, Change when changed); Esc drops it.
//     Arrows move the active cell after LeaveCell allows it; with ProcessTab
//     (Look::processTab) Tab / Shift+Tab do too, and Tab past the last cell
//     (Shift+Tab before the first) raises Advance instead; without it Tab ends
//     the edit and moves the focus to the next control.
//   - Mouse: a click moves the active cell (LeaveCell may veto) and raises Click;
//     a double click DblClick; a click on a check box toggles it and on a button
//     raises ButtonClicked; the right button's release RightClick; a header click
//     sorts through Spread::userSort when UserColAction is 1; dragging a column
//     border raises ColWidthChange.
#include "controls/CommandGate.h"
#include "grid/Spread.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QLineEdit;

namespace spread {

class SpreadView;

class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SpreadDelegate(SpreadView* view);
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    SpreadView* m_view;
};

class SpreadView : public QTableView, public commandgate::OpenEdit {
    Q_OBJECT
public:
    explicit SpreadView(QWidget* parent = nullptr);
    // Shows a grid owned elsewhere.
    explicit SpreadView(Spread* sp, QWidget* parent = nullptr);
    ~SpreadView() override;

    Spread& spread() { return *m_sp; }
    const Spread& spread() const { return *m_sp; }

    // The open editor of the active cell, nullptr when no edit runs.
    QLineEdit* editor() const { return m_editor; }
    // Ends a running edit (commit or drop) as leaving the cell would.
    void finishEdit(bool commit);
    // A command of the window ends a running edit first, committing it.
    bool hasOpenEditForCommand() const override { return m_editor != nullptr; }
    void endOpenEditForCommand() override { if (m_editor) finishEdit(true); }
    // Moves the active cell as Tab (forward) or Shift+Tab does, Advance at the
    // grid's ends, wherever the focus is meanwhile: a move a window makes
    // after a question, while the box still holds the window's activation.
    void moveAsTab(bool forward) { tabMove(forward); }

    // The colours a cell is painted with (for the delegate and the tests).
    QColor cellBackColor(int col, int row, bool selected) const;
    QColor cellTextColor(int col, int row) const;
    // The font a cell's text is drawn in: the grid's, with the cell's bold and size.
    QFont cellFont(int col, int row) const;
    // With text tips on (TextTip 1): the whole text of the cell under a point of
    // the viewport when the cell cuts it off; the empty text otherwise.
    QString textTipAt(const QPoint& viewportPos) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class SpreadDelegate;
    void init();
    void syncLook();
    void syncRows(int row);
    void syncCols(int col);
    void syncSpans();
    void syncActive(int col, int row);
    // Moves to (col, row) as the user does (LeaveCell may veto).
    bool userMove(int col, int row);
    // Tab / Shift+Tab order; Advance at the ends.
    void tabMove(bool forward);
    // Starts an edit of the active cell with a typed text (empty: keep the text).
    bool startEdit(const QString& typed);
    // A key in a number cell's editor: a character or paste that would leave no
    // number is refused with a beep, a paste that is a number is inserted as
    // its plain value. True when the key was handled here.
    bool numberCellKey(QKeyEvent* e);
    // Ctrl+F4: the grid's window in the main window closed; true when the key was that.
    bool closeKey(QKeyEvent* e);
    // Raises KeyDown / KeyPress; answers false when the key was swallowed.
    bool raiseKeys(QKeyEvent* e, bool inEditor);
    // Whether the editor losing the keyboard for `reason` is a window switch
    // (another window, a pop-up, the menu bar taking it for a while).
    bool switchesAway(Qt::FocusReason reason) const;
    // Ends the open edit once the focus events are done, unless it has ended.
    void endEditLater();
    // The application's focus moved from old to now.
    void focusMoved(QWidget* old, QWidget* now);

    Spread* m_sp = nullptr;
    SpreadDelegate* m_delegate = nullptr;
    QLineEdit* m_editor = nullptr;
    QPointer<QWidget> m_form;   // the window whose closing ends the edit
    int m_editCol = 0, m_editRow = 0;
    int m_pressCol = 0, m_pressRow = 0;   // where the left button went down
    bool m_syncing = false;
    bool m_rowsRemoving = false;
};

} // namespace spread

using spread::SpreadView;
