#pragma once
// Pieces the document windows (statements, tax invoices) share on screen:
// controls placed in twips on a paper picture, colours given as Windows RGB
// values, fonts by family and size, and Enter in a line grid moving on as Tab
// does after the cell's edit ended.
#include "core/db/RowWrite.h"
#include "core/text/Decimal.h"
#include "documents/LineAmounts.h"
#include "documents/StoredDocument.h"
#include "grid/Spread.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DocumentReload;
class QAbstractButton;
class QComboBox;
class QLabel;
class QWidget;
class ZRDate;
class ZRTerm;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }

namespace documents {

// Places a control at (x, y) in twips; width and height in twips, or -1 for
// the control's own hint.
void PlaceTwips(QWidget* w, int x, int y, int width = -1, int height = -1);
// The back colour of a box or button (its base and button roles).
void SetBackColourWin(QWidget* w, long bgr);
// The text colour of a label, box or button.
void SetTextColour(QWidget* w, const QColor& colour);
QFont DocFont(const char* family, double points, bool bold = false);

// Enter in a line grid: the running edit ends (or an unchanged cell's edit
// begins and ends, so that Enter on an empty cell reaches the window's
// edit-end handling), with enterFlag raised between the edit's begin and its
// end; then the grid moves on as Tab does (its leave-cell handling decides
// where), also when a question asked at the edit's end left the window
// inactive, and enterFlag is lowered again. Answers false when the grid went
// away meanwhile. A locked cell only moves on.
bool EnterInLineGrid(spread::SpreadView* view, bool& enterFlag);

// The number a grid cell holds (0 for an empty cell); -2 for the active
// column or row as GetCellText takes them. A number cell is read whole: text
// that is no number is refused with AppError 13 naming the column's caption
// (Decimal::forField), never read as 0. Any other cell (the hidden keys)
// reads the number at its start, 0 when there is none.
Decimal CellNumber(const spread::Spread& sp, int col, int row);

// The columns of a line grid the VAT re-computation works on.
struct LineColumns {
    int qty, price, supply, vat;
};
// Re-computes supply and VAT of the rows first..last from quantity x unit
// price in a VAT mode (rows without an amount are left alone) and saves each
// row whose values changed. An unknown VAT rule is told once; the VAT is then
// kept (keepVat) or 0.
void RecomputeLineVat(spread::Spread& sp, const LineColumns& c, int first, int last, int mode, bool keepVat,
                      const std::function<bool(int row)>& save);

// Supply and VAT of a line's amount in a VAT mode, with the options' amount
// decimals and VAT rule; an unknown VAT rule is told, and the VAT is then
// keepVat.
lineamt::Split SplitLineAmount(Decimal amount, int mode, Decimal keepVat);

// The columns of a document window's line grid: the hidden line key, item,
// unit, quantity, unit price, supply and VAT, and the two hidden columns whose
// row 1 sums supply and VAT.
struct LineGrid {
    int key, item, unit, qty, price, supply, vat, supplySum, vatSum;
    LineColumns amounts() const { return {qty, price, supply, vat}; }
};

// The line record of grid row `row`: its number, item and unit, and the
// numbers read whole (CellNumber) in the order quantity, price, supply, VAT.
// The record's other fields keep their defaults.
template <class Line>
Line LineOfGridRow(const spread::Spread& sp, const LineGrid& c, int row)
{
    Line line;
    line.seq = row;
    line.pname = sp.text(c.item, row);
    line.unit = sp.text(c.unit, row);
    line.qnt = CellNumber(sp, c.qty, row);
    line.price = CellNumber(sp, c.price, row);
    line.amount = CellNumber(sp, c.supply, row);
    line.tax = CellNumber(sp, c.vat, row);
    return line;
}

// A stored line in the grid row of its number: item, unit, quantity, price,
// supply and VAT as plain text.
template <class Line>
void ShowLineInGrid(spread::Spread& sp, const LineGrid& c, const Line& l)
{
    sp.setText(c.item, l.seq, l.pname);
    sp.setText(c.unit, l.seq, l.unit);
    sp.setText(c.qty, l.seq, l.qnt.toString());
    sp.setText(c.price, l.seq, l.price.toString());
    sp.setText(c.supply, l.seq, l.amount.toString());
    sp.setText(c.vat, l.seq, l.tax.toString());
}

// ---- the header controls ---------------------------------------------------------

// Calls back when the focus enters or leaves a control (or anything inside
// it), only while the window is shown. The grid's "got focus" wants a focus
// coming from inside the window: fromWindow tells it.
class FocusWatch : public QObject {
public:
    using Handler = std::function<void(bool fromWindow)>;
    explicit FocusWatch(QWidget* window);
    void watch(QWidget* control, Handler entered, Handler left = {});

private:
    struct Entry {
        QWidget* control;
        Handler entered, left;
        bool in;   // entered, not yet left
    };
    QWidget* m_window;
    std::vector<Entry> m_entries;
};

// The date box, the supplier list and the buyer box of a document: the focus
// colour while they have the focus, white after, and the value the list and
// the box held when entered in focusText (the office code, the customer
// code); dateLeft runs when the date box is left with a date it accepted
// (ZRDateBase::leftWithDate), never on a focus change alone.
void WatchPartyControls(FocusWatch& watch, ZRDate* date, QComboBox* supplier, ucFindBox* buyer, QString& focusText,
                        std::function<void()> dateLeft);
// The document windows' focus colour, RGB(255,224,192).
long FocusColour();

// Enter and Right move a drop-down list's focus on, Left back (EnterToTabLR);
// the keys do not change the selection. Installed on each list.
class ComboTabKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// A window key (the window sees it before its controls).
void AddWindowKey(QWidget* window, int key, std::function<void()> action);

// Before a command that prints or issues what the window shows, or leaves it
// for another document (one loaded from the list, a new one, the list read
// again, the document deleted): the edit the user is in ends as leaving it
// ends it, so that the command reads the document as stored with what was
// typed, and no edit ends later into the document shown after it. What an
// input method is composing goes in first; a grid cell editor of the window
// still open commits its text (the line saved through the grid's end of an
// edit, into the document it was typed for), and the box that has the focus
// is left as a click elsewhere leaves it, so a header field is saved as
// leaving it saves it (commandgate::LeaveForCommand: the keyboard goes back
// to where the user was once the command is done). False when that told the
// user anything (a value refused, a save that failed or met another user's
// change): the command is then not run, and the keyboard is back in the box.
bool EndEditBeforeCommand(QWidget* window);
// A button whose command prints, issues or leaves the document shown (the
// window's keys and the button's access key click it, which leave the focus
// where it is): its command runs after EndEditBeforeCommand, only when that
// went through. A press of the mouse leaves the focus where it is too (no
// button takes it by a click: the command gate, controls/CommandGate.h): the
// box being typed in is left by the command, never by the press before it,
// so what leaving the box tells stops the click as it stops the key.
void ConnectCommandButton(QAbstractButton* button, QWidget* window, std::function<void()> command);
// Before a key of a line grid that deletes the active line (F4), which the
// grid raises also while a cell's editor is open: that edit is dropped, as
// Escape in the cell drops it, so that the line is asked about and deleted as
// stored, and no editor is left to end later into the line (or the new
// document) that then stands at its row.
void DropCellEditBeforeLineDelete(spread::SpreadView* grid);

// The supplier list filled with the offices (the default office selected,
// without its change signal) and the office filter copied from it after
// "전체 사업장". Throws AppError when the office query fails.
void FillOfficeLists(QComboBox* supplier, QComboBox* filter);
// The eight labels of a party block.
void ShowPartyLabels(QLabel* const (&labels)[8], const QStringList& values);

// The office edit window on the supplier list's office, owned by the window
// (its SyncUpdateBPlace is called back), below the list; shown modally.
void EditSupplierOffice(QWidget* owner, QComboBox* supplier);
// The customer edit window on the box's customer below the button, or the
// notice when the box has none; the box takes the focus afterwards.
void EditBuyerCustomer(QWidget* owner, ucFindBox* box, QWidget* button);
// After the office edit window saved (mode 2): the items of the supplier list
// and of the office filter (either may be null) that carry the edited
// office's code take its edited name.
void RenameOfficeItems(QWidget* editWindow, QComboBox* supplier, QComboBox* filter);
void RenameOfficeItems(long code, const QString& name, QComboBox* supplier, QComboBox* filter);
// After the customer edit window saved (mode 2): the box takes its name and code.
void TakeEditedCustomer(QWidget* editWindow, ucFindBox* box);

// A dialog opened by name (print options, seals) modally over the main window.
void ShowModalByName(const char* windowName, QWidget* from);

// The list follows the buyer: its customer box takes the buyer, its period
// the period list's item around today (left as it is when none is selected).
void FollowBuyer(ucFindBox* buyer, ucFindBox* listCustomer, ZRTerm* period, QComboBox* periodList);

// The list's total row: "[합 계]" in its label column, bold, its colour, and
// the sum of the rows above in the total column.
void AddListTotal(spread::Spread& list, int labelCol, int totalCol);
// A row for a new document just above the total row (or the first row with a
// total row after it); the row, which becomes the active row.
int InsertListRowAboveTotal(spread::Spread& list, int labelCol, int totalCol);
// What a document window does with a change of the document it shows
// (StoredDocument): Done answers true. Another user's change (Stale) is told
// and the document loaded again once the event is over; an unknown outcome
// is told as such (`work`) and the document loaded again where the server
// answers; an earlier change whose outcome was unknown, now known, that
// leaves the window showing anything but the stored document is told with
// what became of it and that this change was not made (EarlierChangeText),
// and the document loaded again; a
// failure is told with failText ("" for none beyond the statement's own box),
// with its cause when the connection was lost; a refused value has been told.
bool TakeChange(const ChangeResult& r, StoredDocument& doc, DocumentReload& reload, const QString& failText,
                const QString& work);
// The same for a change run here (`change`, also into *result when given):
// a wait for a lock inside it that timed out (another session held the
// header's row) is told once, in one box: the server's error, a blank line,
// then failText, as the cause of a lost connection is; the statement's own
// box is held back meanwhile. Without a failText the statement's box tells
// it; another refusal of a statement is told as TakeChange tells it.
bool TakeChange(const std::function<ChangeResult()>& change, StoredDocument& doc, DocumentReload& reload,
                const QString& failText, const QString& work, ChangeResult* result = nullptr);
// "자료 저장중 계산서내역 n번째줄에서 오류가 발생했습니다.": the save of the line
// in grid row `row` failed.
QString LineSaveFailedText(int row);
// "자료 저장중 공통정보에서 오류가 발생했습니다.": the save of a header field failed.
QString HeaderSaveFailedText();
// A header change of the document shown (value fills the columns and the
// masters they name; false when it refused the value, which it has told):
// "전표코드 정의 오류입니다." when no document is shown; nothing while a reload
// is pending; otherwise as TakeChange, a failure told with failText. An error
// is reported for `procedure` of the window `unit`. Answers whether the
// columns were written: when not, the caller shows the field as stored
// again (the value it had before the edit).
bool UpdateShownHeader(StoredDocument& doc, DocumentReload& reload,
                       const std::function<bool(ColumnValues& values, QList<MasterRef>& refs)>& value,
                       const QString& procedure, const QString& unit, const QString& work, const QString& failText,
                       bool figures = false);

// Makes the list's row of a document code the active row (in labelCol);
// false, with the active row left alone, when the list has no such row.
bool SelectListRowOfCode(spread::Spread& list, int codeCol, int labelCol, const QString& code);

} // namespace documents
