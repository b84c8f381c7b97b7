#pragma once
// What the document windows (statements, tax invoices) share as windows: the
// controls both have, the call-backs of the office and customer edit windows,
// their opening from the "..." buttons, the supplier's and the buyer's blocks,
// the events of the line grid and of the document list, the first placing in
// the main window's client area, the product look-up of an item typed into
// the line grid, the save of a line and of a header field, and the reload
// after another user's change.
//
// A window builds its controls (buildLeft, buildRight) and wires its own
// events (wireEvents) from buildWindow, called by its constructor; the base
// wires the events both handle alike (wireDocumentWindow) and calls back the
// window's own procedures for them.
#include "core/db/RowWrite.h"
#include "core/text/Decimal.h"
#include "core/ui/DocumentReload.h"
#include "core/ui/SyncOwners.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentUnits.h"
#include "documents/StoredDocument.h"

#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class ZRDate;
class ZRTerm;
class ucFindBox;
namespace spread { class Spread; class SpreadView; }

namespace documents {

class FocusWatch;

class DocumentWindow : public QWidget, public pick::CustOwner, public pick::BPlaceOwner {
public:
    // What a window tells its base: its window name (also its name in error
    // reports) and caption, the work its saves are named by in the
    // unknown-outcome notice ("명세표 저장"), the columns of its line grid, and
    // the columns of its list that hold the date (the total row's label), the
    // total and the document's code.
    struct Setup {
        const char* name;
        QString title;
        QString saveWork;
        LineGrid lines;
        int listLabelCol, listTotalCol, listCodeCol;
        const DocumentTables* tables;   // the window's kind of document
    };
    DocumentWindow(QWidget* parent, Setup setup);
    ~DocumentWindow() override;

    // The edit windows call these after a save: mode 1 (added) does nothing;
    // mode 2 renames the list items of the saved office, or takes the
    // customer's name and code; the block is then shown again (the stored
    // document is not touched). An office saved from anywhere comes here.
    void SyncUpdateBPlace(QWidget* Frm, int eUpdateMode) override;
    void SyncUpdateCust(QWidget* Frm, int eUpdateMode) override;
    // The supplier block shows office nCode (left as it is when the office
    // cannot be read), which becomes the supplier's code.
    void ShowSupplier(long nCode);
    // The chosen supplier as stored now, for a print: its block shown again,
    // its list items renamed; false when it cannot be read.
    bool ShowStoredSupplier(QString& name);
    // The buyer block shows customer sCode (left as it is when there is no
    // such customer), and the VAT option follows the customer's VAT mode
    // (0 none, 1 included, 2 separate; a window without the option keeps its own).
    void ShowBuyer(const QString& sCode);
    long SupplierCode() const { return m_supplierCode; }

    // ---- the procedures both windows have -------------------------------------
    // Clears the window for a new document, keeping the buyer when asked.
    virtual void ClearForm(bool bKeepBuyer) = 0;
    // btnQuery, F5: the list queried again and a new document started.
    virtual void Query() = 0;
    // Saves the line of a grid row; the first line creates the document.
    virtual bool SaveDetail(int row) = 0;
    // Supply and VAT of a line after its quantity or price changed from the
    // old values; false when nothing is to be computed.
    virtual bool CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow) = 0;
    // A line cell's edit began (mode 1) or ended: a changed cell above the
    // last saved line is confirmed first (ReallyEdit); an ended edit that
    // changed the cell, or Enter on an empty item cell, runs the column's
    // rule: the product look-up for the item, supply and VAT for quantity
    // and price, the window's own rule for its other columns; then the line
    // is saved.
    void spDetl_EditMode(int col, int row, int mode, bool changeMade);
    virtual void EditOffice() = 0;         // btnUserEdit
    void EditCustomer();                   // btnCustEdit
    virtual void OpenPrintOptions() = 0;   // btnOptions
    virtual void PrintList() = 0;          // btnPrint2: the list through grid printing
    void ExportList();                     // btnExcel

    bool Loading() const { return m_bLoading; }
    // The document shown as the database has it: its code, the revision it
    // was loaded at, its changes.
    StoredDocument& document() { return m_doc; }
    spread::Spread& detail();
    spread::Spread& list();

    // ---- the controls both windows have (names as the windows' design) ------
    QFrame* pnlLeft = nullptr;
    QFrame* pnlRight = nullptr;
    QFrame* picBoard = nullptr;
    QFrame* pnlVat = nullptr;
    QPushButton* btnRecDel = nullptr;
    QWidget* picPaper = nullptr;
    QLabel* picSign = nullptr;
    QCheckBox* chkSkipOption = nullptr;
    QPushButton* btnOptions = nullptr;
    ZRDate* hdField0 = nullptr;
    QComboBox* cboBPlace[2] = {};
    QPushButton* btnUserEdit = nullptr;
    QLabel* lblDispFr[8] = {};
    ucFindBox* fbCust = nullptr;
    QPushButton* btnCustEdit = nullptr;
    QLabel* lblDispTo[8] = {};
    spread::SpreadView* spDetl = nullptr;
    QLabel* pnlLabel2 = nullptr;
    QPushButton* btnPrint2 = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnClose = nullptr;
    ucFindBox* fbCust2 = nullptr;
    QPushButton* btnDelCustomer = nullptr;
    ZRTerm* htDate = nullptr;
    QPushButton* btnQuery = nullptr;
    QCheckBox* chkSearch = nullptr;
    QComboBox* cmbPeriod = nullptr;
    spread::SpreadView* spMast = nullptr;

protected:
    // ---- building ----------------------------------------------------------------
    // Builds the window: buildLeft, buildRight, wireEvents, the buttons'
    // availability (again whenever a window factory is registered), the
    // window style, Hangul input in the line grid, the customers of the
    // buyer and list boxes (filter "1") and this month in the period box.
    void buildWindow();
    virtual void buildLeft() = 0;
    virtual void buildRight() = 0;
    virtual void wireEvents() = 0;
    virtual void updateAvailability() = 0;
    // Whether a window is registered under the name (its button works).
    static bool hasWindow(const char* name);
    // btnUserEdit and btnCustEdit follow the office and customer edit windows.
    void updateEditButtons();
    // The frame of one of the window's halves (pnlLeft, pnlRight), at x.
    QFrame* makePanel(const char* name, int x, int width, int height);
    // picBoard: the white board inside pnlLeft.
    void makeBoard(int width, int height);
    // The controls of the list's filters on pnlRight, in their order: the
    // customer box fbCust2, the office filter cboBPlace[1] and the period box
    // htDate; and the period list cmbPeriod, and the list spMast.
    void makeListCustomerBox(int width);
    void makeOfficeFilter(int x, int width);
    void makePeriodBox();
    void makePeriodList(int x);
    void makeList(int y, int width, int height);
    // The party controls of the paper, in their order: the supplier list
    // cboBPlace[0] with its "..." button btnUserEdit, the buyer box fbCust
    // with its "..." button btnCustEdit. Places in twips.
    struct TwipsRect {
        int x, y, width, height;
    };
    void makePartyControls(TwipsRect supplier, TwipsRect supplierEdit, TwipsRect buyer, TwipsRect buyerEdit);
    // The VAT options' panel pnlVat on the board, and the line grid spDetl on the paper.
    void makeVatPanel(TwipsRect place);
    void makeLineGrid(TwipsRect place);

    // The office lists filled and the supplier's block shown, then the list
    // queried (the window's opening).
    void openAtStart();
    // The period list's items with the stored item of `key` selected (an
    // index outside the items selects `outside`).
    void fillPeriodList(const QString& key, int outside);

    // The events both windows handle alike: the line grid's and the list's,
    // the list's total row around a sort, the buttons both have (close,
    // query, the list's customer emptied, delete, the "..." buttons, print
    // options, the list's print and export), the office lists, the buyer
    // found, the date picked, the focus of the party controls and of the
    // line grid, F3 (the buyer box) and F5 (query).
    void wireDocumentWindow();
    virtual void officeClicked() = 0;
    virtual void custAfterFind(bool succ) = 0;
    virtual void dateLeft() = 0;
    virtual void detailGotFocus() = 0;

    // ---- the line grid -----------------------------------------------------------
    virtual void detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) = 0;
    // A key in the line grid other than Enter (which ends the cell's edit and
    // moves on, EnterInLineGrid).
    virtual void detailKeyDown(int& key, int shift) = 0;
    virtual void detailAdvance(bool next) = 0;
    // The labels of the totals, after a hidden total cell changed.
    virtual void showTotals() = 0;
    // The last grid row holding a saved line: a changed cell above it is
    // confirmed before it is taken.
    virtual int lastSavedRow() const = 0;
    // The rule of a column other than item, quantity and price whose edit
    // ended, before the line is saved.
    virtual void otherCellEdited(int col, int row);
    // After a line cell's edit ended, whatever came of it.
    virtual void lineEditEnded();
    // A changed quantity or unit price of grid row `row`: supply and VAT made
    // anew and the line saved with them; a stored line whose save was refused
    // shows its figures as before the edit.
    void saveFigure(int col, int row);
    // Supply and VAT from CalcAmountTax written into the row; false when
    // nothing was computed.
    bool writeLineSplit(Decimal oldQty, Decimal oldPrice, int row);
    // The grand total: the sums of supply and VAT.
    Decimal grandTotal() const;

    // A product looked up for the item typed into a line cell (the pick
    // window for several, registration offered for none).
    struct PickedProduct {
        QString code;
        QString item;       // name, or "name(norm)"
        QString unit;
        Decimal salePrice;
        bool registered = false;   // not the unregistered product "000000"
    };
    // The quantity and the unit price a looked-up product's line starts with.
    virtual QString pickedQuantity() const = 0;
    virtual Decimal pickedPrice(const PickedProduct& p) const;

    // ---- saving ------------------------------------------------------------------
    // The code of the document shown; "" for a new one.
    virtual const QString& documentCode() const = 0;
    // A line's save: nothing while a reload after another user's change is
    // pending; an unexpected error is reported (SaveDetail) and answers false.
    bool guardedLineSave(const std::function<bool()>& save);
    // What the window does with a change of its document (TakeChange): true
    // when it was written; failText tells a failure.
    bool takeChange(const ChangeResult& r, const QString& failText);
    // The save of the line in grid row `row`: inserted (a row not saved
    // yet) or updated, as one change of the document.
    bool saveLine(int row, bool isNew, const ColumnValues& values);
    // The first line of a new document: its header and the line in one unit
    // of work; then the document is shown as stored (showStoredDocument).
    bool saveFirstLine(int row, const std::function<QString(bool* exhausted)>& insertHeader,
                       const std::function<bool(const QString& code)>& insertLine);
    virtual void showStoredDocument(const QString& code, int row) = 0;
    // A header change of the document shown (UpdateShownHeader).
    bool updateHeaderField(const QString& procedure,
                           const std::function<bool(ColumnValues& values, QList<MasterRef>& refs)>& value,
                           bool figures = false);

    // ---- loading and the list ---------------------------------------------------------
    // The start of a load: the window cleared while loading; false for an
    // empty code, which only clears.
    bool clearForLoad(const QString& code);
    // The stored document's supplier, buyer and date.
    void showStoredParties(long ocode, const QString& ccode, const QString& date);
    // Sums beyond what the program can hold (TotalsOutOfRange's field, "" for
    // none) are refused by name before anything of the document is shown:
    // false then, the load ended.
    bool totalsHeld(const QString& outOfRange);
    virtual void refreshDocumentList() = 0;
    virtual void newDocument() = 0;
    // The document of a list row: loaded (false when it cannot be, and the
    // list stays on its row), and the list's selected one deleted.
    virtual bool loadListedDocument(const QString& code) = 0;
    virtual void deleteListedDocument() = 0;
    // The code of the list's active row ("" for the total row).
    QString listedCode();
    // A cell of the list's active row, unless it is the total row.
    void setListCell(int col, const QString& text);
    void addListTotalRow();
    void removeListRow();
    // After the listed document was deleted: its row goes, and the list's
    // document now active is shown (a new one when only the total row is left).
    void showListedAfterDelete();
    // After another user's change met an edit: the list is queried again and
    // the document loaded again (a new one started when it is gone).
    void reloadAfterOtherUser();
    // Deletes line `seq` of the document shown (with the lines behind it
    // moved up), or the whole document when it is its only line (alsoDo: what
    // goes with it, in the same unit): true when it committed; otherwise the
    // user is told (`work` names it when the outcome is unknown), the
    // document is loaded again as stored, and the line grid takes the focus.
    bool deleteShownLine(int seq, bool lastLine, const QString& work, const std::function<bool()>& alsoDo = {});
    // A question asked with the line grid's active row highlighted.
    int askOverActiveRow(const std::function<int()>& ask);
    // The VAT re-computation question (Yes: every line, No: the active line,
    // Cancel, the default: none), over the active row.
    int askRecalcVat();

    // ---- the party controls -----------------------------------------------------------
    void editSupplierOffice();
    // The supplier list's selection: false when it is still the office held
    // when the list was entered (focusText); otherwise focusText and code take
    // the office's code and its block is shown.
    bool takeSelectedSupplier(QString& focusText, long& code);
    // The line grid may be entered only with a supplier chosen: otherwise the
    // supplier list takes the focus and the user is told (false).
    bool supplierChosen();
    // The VAT option of an index; an index the window has no option for does nothing.
    virtual void selectVatOption(int index) = 0;

    // The first showing puts the window into the top-left corner of the client area.
    void showEvent(QShowEvent* e) override;

    // ---- state both windows keep ------------------------------------------------------
    const LineGrid m_lines;
    bool m_bLoading = false;
    // What a header control held when it got the focus.
    QString m_sFocusText;
    // The line cell's text when its edit began, and Enter pressed since.
    QString m_sEditText;
    bool m_bEnterPressed = false;
    QString m_sSealPath;
    FocusWatch* m_focusWatch = nullptr;
    DocumentReload m_reload{this, [this] { reloadAfterOtherUser(); }};
    StoredDocument m_doc;
    // What came of the change the last line save made (none: it made none).
    std::optional<Change> m_lineChange;
    // A new document's first line whose save had an unknown outcome.
    PendingSave m_firstLineSave;

private:
    // The product of the item cell: the item, the starting quantity and price,
    // the unit, supply and VAT of a registered product; then the line is saved.
    void productLookup(int row);
    // False when cancelled: the cell then holds oldText again. The grid gets
    // the focus back either way.
    bool pickProduct(int row, const QString& oldText, PickedProduct& out);
    // A quantity or unit price whose edit ended: supply and VAT from the
    // change (the cell's text before the edit stands for the old value).
    void splitAfterEdit(int col, int row);
    void detailChange(int col, int row);
    void listLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void listKeyDown(int& key, int shift);

    const QString m_unit;
    const QString m_saveWork;
    const int m_listLabelCol, m_listTotalCol, m_listCodeCol;
    long m_supplierCode = 0;
    bool m_placed = false;
    // The context of the grids' connections: it goes before the window's
    // QWidget part deletes the grids, so no grid event reaches a window
    // whose own part is gone already.
    QObject m_gridEvents;
};

} // namespace documents
