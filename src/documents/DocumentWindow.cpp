#include "documents/DocumentWindow.h"

#include "controls/ucFindBox.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentParts.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace documents {

void DocumentWindow::setPartyControls(QComboBox* supplier, QComboBox* officeFilter, ucFindBox* buyer, QPushButton* buyerEdit,
                                      QLabel* const (&supplierLabels)[8])
{
    m_supplier = supplier;
    m_officeFilter = officeFilter;
    m_buyer = buyer;
    m_buyerEdit = buyerEdit;
    m_supplierLabels = &supplierLabels;
}

void DocumentWindow::ShowSupplier(long nCode)
{
    QStringList labels;
    if (!ReadOfficeBlock(nCode, labels)) return;
    m_supplierCode = nCode;
    ShowPartyLabels(*m_supplierLabels, labels);
}

bool DocumentWindow::ShowStoredSupplier(QString& name)
{
    const long code = CmbGetData(m_supplier, -1);
    QStringList labels;
    if (!ReadOfficeBlock(code, labels, &name)) return false;
    m_supplierCode = code;
    ShowPartyLabels(*m_supplierLabels, labels);
    RenameOfficeItems(code, name, m_supplier, m_officeFilter);
    return true;
}

bool DocumentWindow::takeSelectedSupplier(QString& focusText, long& code)
{
    code = CmbGetData(m_supplier, -1);
    if (QString::number(code) == focusText) return false;
    focusText = QString::number(code);
    ShowSupplier(code);
    return true;
}

bool DocumentWindow::supplierChosen()
{
    if (m_supplier->currentIndex() >= 0) return true;
    m_supplier->setFocus(Qt::OtherFocusReason);
    ShowInfoMsg(QStringLiteral("공급자가 입력되지 않았습니다."));
    return false;
}

void DocumentWindow::wireDocumentGrids(spread::SpreadView* lines, spread::SpreadView* list, int listCodeCol)
{
    m_listView = list;
    m_listCodeCol = listCodeCol;
    spread::Spread& sp = lines->spread();
    QObject* ctx = &m_gridEvents;
    connect(&sp, &spread::Spread::EditMode, ctx,
            [this](int col, int row, int mode, bool changeMade) { spDetl_EditMode(col, row, mode, changeMade); });
    connect(&sp, &spread::Spread::LeaveCell, ctx, [this](int col, int row, int newCol, int newRow, bool& cancel) {
        detailLeaveCell(col, row, newCol, newRow, cancel);
    });
    connect(&sp, &spread::Spread::KeyDown, ctx, [this](int& key, int shift) { detailKeyDown(key, shift); });
    connect(&sp, &spread::Spread::Advance, ctx, [this](bool next) { detailAdvance(next); });
    connect(&sp, &spread::Spread::Change, ctx, [this](int col, int row) { detailChange(col, row); });

    spread::Spread& ls = list->spread();
    connect(&ls, &spread::Spread::LeaveCell, ctx, [this](int col, int row, int newCol, int newRow, bool& cancel) {
        listLeaveCell(col, row, newCol, newRow, cancel);
    });
    connect(&ls, &spread::Spread::KeyDown, ctx, [this](int& key, int shift) { listKeyDown(key, shift); });
    connect(&ls, &spread::Spread::KeyDown, ctx, [&ls](int& key, int shift) { SpreadHotKey(ls, key, shift); });
    connect(&ls, &spread::Spread::RightClick, ctx,
            [this](int, int, int, int) { ShowSpreadMenu(this, m_listView, false, QString(), true, false); });
}

void DocumentWindow::listLeaveCell(int, int row, int, int newRow, bool& cancel)
{
    if (newRow == row || newRow < 1) return;
    if (!loadListedDocument(GetCellText(m_listView->spread(), m_listCodeCol, newRow))) cancel = true;
}

void DocumentWindow::listKeyDown(int& key, int)
{
    if (key == vbkey::vbKeyLeft) {
        key = 0;
        m_buyer->txtName()->setFocus(Qt::OtherFocusReason);
    } else if (key == vbkey::vbKeyF4) {
        key = 0;
        deleteListedDocument();
    }
}

void DocumentWindow::SyncUpdateBPlace(QWidget* Frm, int eUpdateMode)
{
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
    m_placed = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Fixed in size: no maximise button.
        if (frame->windowFlags() & Qt::WindowMaximizeButtonHint) {
            frame->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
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
    const QString name = f.value(0), spec = f.value(1);
    out.code = code;
    out.item = spec.isEmpty() ? name : name + QLatin1Char('(') + spec + QLatin1Char(')');
    out.unit = f.value(4);
    out.salePrice = Decimal::fromText(f.value(3));
    out.registered = LeadingNumber(code) != 0;
    return true;
}

} // namespace documents
