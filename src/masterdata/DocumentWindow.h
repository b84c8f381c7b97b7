#pragma once
// What the document windows (statements, tax invoices) share as windows: the
// call-backs of the office and customer edit windows, their opening from the
// "..." buttons, the first placing in the main window's client area, and the
// product look-up of an item typed into the line grid.
#include "core/text/Decimal.h"
#include "core/ui/SyncOwners.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class ucFindBox;
namespace spread { class SpreadView; }

namespace masterdata {

class DocumentWindow : public QWidget, public pick::CustOwner, public pick::BPlaceOwner {
public:
    explicit DocumentWindow(QWidget* parent = nullptr) : QWidget(parent) {}

    // The edit windows call these after a save: mode 1 (added) does nothing;
    // mode 2 renames the supplier's list items, or takes the customer's name
    // and code; the block is then shown again (the stored document is not touched).
    void SyncUpdateBPlace(QWidget* Frm, int eUpdateMode) override;
    void SyncUpdateCust(QWidget* Frm, int eUpdateMode) override;
    virtual void ShowSupplier(long nCode) = 0;
    virtual void ShowBuyer(const QString& sCode) = 0;

protected:
    // The controls the shared parts work on, given once the window is built.
    void setPartyControls(QComboBox* supplier, QComboBox* officeFilter, ucFindBox* buyer, QPushButton* buyerEdit);
    void editSupplierOffice();
    void editBuyer();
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
    QComboBox* m_supplier = nullptr;
    QComboBox* m_officeFilter = nullptr;
    ucFindBox* m_buyer = nullptr;
    QPushButton* m_buyerEdit = nullptr;
    bool m_placed = false;
};

} // namespace masterdata
