/*
 * Gives the document windows their common behaviour around the supplier, the buyer, the window's
 * place and the product look-up. A derived window hands over its controls through setPartyControls
 * first, because the call-backs and edit buttons work on those pointers. After an edit the control
 * is updated first and the block shown again from it.
 */
#include "masterdata/DocumentWindow.h"

#include "controls/ucFindBox.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/PickWindows.h"
#include "core/ui/modComboBox.h"
#include "grid/SpreadView.h"
#include "masterdata/DocumentForm.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>

namespace masterdata {

void DocumentWindow::setPartyControls(QComboBox* supplier, QComboBox* officeFilter, ucFindBox* buyer, QPushButton* buyerEdit)
{
    m_supplier = supplier;
    m_officeFilter = officeFilter;
    m_buyer = buyer;
    m_buyerEdit = buyerEdit;
}

void DocumentWindow::SyncUpdateBPlace(QWidget* Frm, int eUpdateMode)
{
    // A newly added office or customer does not change the party this document already shows.
    if (eUpdateMode == pick::kModeNew) return;
    if (eUpdateMode == pick::kModeEdit) RenameOfficeItems(Frm, m_supplier, m_officeFilter);
    ShowSupplier(CmbGetData(m_supplier, -1));
}

void DocumentWindow::SyncUpdateCust(QWidget* Frm, int eUpdateMode)
{
    if (eUpdateMode == pick::kModeNew) return;
    if (eUpdateMode == pick::kModeEdit) TakeEditedCustomer(Frm, m_buyer);
    ShowBuyer(m_buyer->code());
}

void DocumentWindow::editSupplierOffice() { EditSupplierOffice(this, m_supplier); }

void DocumentWindow::editBuyer() { EditBuyerCustomer(this, m_buyer, m_buyerEdit); }

void DocumentWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_placed) return;
    // Set before show() below, which can bring this handler up again.
    m_placed = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Fixed in size: no maximise button.
        if (frame->windowFlags() & Qt::WindowMaximizeButtonHint) {
            frame->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
            // Changing a window flag hides the widget in Qt, so it has to be shown again.
            frame->show();
        }
        frame->move(0, 0);
    }
}

bool DocumentWindow::pickProduct(spread::SpreadView* grid, int itemCol, int row, const QString& oldText, PickedProduct& out)
{
    spread::Spread& sp = grid->spread();
    QString code;
    const QString record = FindProduct(sp.text(itemCol, row), code, pick::MainToolbar(), pick::kAlignCentre, true, true, QString());
    grid->setFocus();
    if (code.isEmpty()) {
        sp.setText(itemCol, row, oldText);
        return false;
    }
    // The record: name, norm, bar code, sale price, unit.
    const QStringList f = record.split(QChar(0));
    // value() gives an empty string for a missing field, so a short record is no error. Name
    // "Bolt" with norm "M8" becomes "Bolt(M8)".
    const QString name = f.value(0), spec = f.value(1);
    out.code = code;
    out.item = spec.isEmpty() ? name : name + QLatin1Char('(') + spec + QLatin1Char(')');
    out.unit = f.value(4);
    out.salePrice = Decimal::fromText(f.value(3));
    // The unregistered product's code "000000" reads as 0.
    out.registered = LeadingNumber(code) != 0;
    return true;
}

} // namespace masterdata
