#pragma once
// What the document windows (statements, tax invoices) share as windows: the
// call-backs of the office and customer edit windows, their opening from the
// "..." buttons, the supplier's block, the events of the line grid and of the
// document list, the first placing in the main window's client area, and the
// product look-up of an item typed into the line grid.
#include "core/text/Decimal.h"
#include "core/ui/SyncOwners.h"

#include <QObject>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class ucFindBox;
namespace spread { class SpreadView; }

namespace documents {

class DocumentWindow : public QWidget, public pick::CustOwner, public pick::BPlaceOwner {
public:
    explicit DocumentWindow(QWidget* parent = nullptr) : QWidget(parent) {}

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
    virtual void ShowBuyer(const QString& sCode) = 0;
    long SupplierCode() const { return m_supplierCode; }

    // The line grid's events (connected by wireDocumentGrids).
    virtual void spDetl_EditMode(int col, int row, int mode, bool changeMade) = 0;

protected:
    // The controls the shared parts work on, given once the window is built.
    void setPartyControls(QComboBox* supplier, QComboBox* officeFilter, ucFindBox* buyer, QPushButton* buyerEdit,
                          QLabel* const (&supplierLabels)[8]);
    void editSupplierOffice();
    void editBuyer();

    // The supplier list's selection: false when it is still the office held
    // when the list was entered (focusText); otherwise focusText and code take
    // the office's code and its block is shown.
    bool takeSelectedSupplier(QString& focusText, long& code);
    // The line grid may be entered only with a supplier chosen: otherwise the
    // supplier list takes the focus and the user is told (false).
    bool supplierChosen();

    // Connects the line grid's events to the handlers below and the list's:
    // moving to another row loads that row's document (listCodeCol holds the
    // codes), Left goes to the buyer box, F4 deletes the document, the list's
    // hot keys and right-click menu as every list has them.
    void wireDocumentGrids(spread::SpreadView* lines, spread::SpreadView* list, int listCodeCol);
    virtual void detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) = 0;
    virtual void detailKeyDown(int& key, int shift) = 0;
    virtual void detailAdvance(bool next) = 0;
    virtual void detailChange(int col, int row) = 0;
    // The document of a list row: loaded (false when it cannot be, and the
    // list stays on its row), and the list's selected one deleted.
    virtual bool loadListedDocument(const QString& code) = 0;
    virtual void deleteListedDocument() = 0;

    // The first showing puts the window into the top-left corner of the client area.
    void showEvent(QShowEvent* e) override;

    // A product looked up for the item typed into a line grid's cell (the
    // pick window for several, registration offered for none).
    struct PickedProduct {
        QString code;
        QString item;       // name, or "name(norm)"
        QString unit;
        Decimal salePrice;
        bool registered = false;   // not the unregistered product "000000"
    };
    // False when cancelled: the cell then holds oldText again. The grid gets
    // the focus back either way.
    bool pickProduct(spread::SpreadView* grid, int itemCol, int row, const QString& oldText, PickedProduct& out);

private:
    void listLeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void listKeyDown(int& key, int shift);

    QComboBox* m_supplier = nullptr;
    QComboBox* m_officeFilter = nullptr;
    ucFindBox* m_buyer = nullptr;
    QPushButton* m_buyerEdit = nullptr;
    QLabel* const (*m_supplierLabels)[8] = nullptr;
    long m_supplierCode = 0;
    spread::SpreadView* m_listView = nullptr;
    int m_listCodeCol = 0;
    bool m_placed = false;
    // The context of the grids' connections: it goes before the window's
    // QWidget part deletes the grids, so no grid event reaches a window
    // whose own part is gone already.
    QObject m_gridEvents;
};

} // namespace documents
