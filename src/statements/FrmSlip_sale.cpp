// The statement window: its opening, the buttons' availability, the events
// of its own controls and its commands. The rest of the window is written in
// files of one concern each: FrmSlip_sale_Layout.cpp (the paper and the
// grids' set-up), _Header.cpp (the header's fields and balances), _Lines.cpp
// (the line grid), _List.cpp (loading and the statement list) and
// _Print.cpp (printing and the invoices).
#include "statements/FrmSlip_sale.h"

#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowNames.h"
#include "documents/DocumentForm.h"
#include "statements/FrmSlip_sale_Common.h"
#include "statements/SaleStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace statements {

using namespace documents;
using namespace salewindow;

namespace {
// The focus colour of the balance boxes.
const long kFocusColour = FocusColour();
} // namespace

FrmSlip_sale::FrmSlip_sale(QWidget* parent)
    : DocumentWindow(parent, {winname::kSale, QStringLiteral("거래명세표"), QStringLiteral("명세표 저장"),
                              {cKey, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum}, lDate, lTotal, lCode,
                              &StatementTables()})
{
    // The balance follows the lines inside each of their saves while the
    // option says so.
    m_doc.setFigures(StatementFigures([this] { return chkAutoUncollect->isChecked(); }, &m_storedBalance));
    // Fixed in size, as its paper is.
    setFixedSize(TwipsToPx(15180), TwipsToPx(8790));
    buildWindow();
    chkSkipOption->setChecked(cfg::Get(u(cfg::kSaleSkipPrintOption)) == QStringLiteral("1"));
    m_sCurrencySign = cfg::Get(u(cfg::kSaleCurrencySign)).trimmed();
    if (g_bCheckVatBaseAuto) {
        const int i = int(LeadingNumber(cfg::Get(u(cfg::kSaleVatDefault))));
        if (i >= 0 && i <= 2) selectVatOption(i);
    }
    InitSheets();
    FillPeriodCombo();
    chkSearch->setChecked(cfg::Get(u(cfg::kSailSearchValue)) == QStringLiteral("1"));
    chkAutoUncollect->setChecked(int(LeadingNumber(cfg::Get(u(cfg::kSaleReceivable)))) == 1);
    m_sSealPath.clear();
    m_bLoading = false;
    openAtStart();
}

// A stored index outside the items selects none.
void FrmSlip_sale::FillPeriodCombo() { fillPeriodList(u(cfg::kSalePeriodIndex), -1); }

void FrmSlip_sale::updateAvailability()
{
    btnOptions->setEnabled(hasWindow(winname::kSalePrintOptions));
    btnPrintSale2->setEnabled(hasWindow(winname::kSaleBatch));
    for (QPushButton* b : btnPrintTax) b->setEnabled(hasWindow(winname::kSaleToTax));
    btnMoveTax->setEnabled(hasWindow(winname::kTax));
    btnSaleList->setEnabled(hasWindow(winname::kSaleReport));
    updateEditButtons();
}

// ---- events -----------------------------------------------------------------------

void FrmSlip_sale::wireEvents()
{
    wireDocumentWindow();

    // The statement's own controls (the base wires those both windows have).
    for (int i = 0; i < 3; ++i)
        connect(OptVat[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) OptVat_Click(i);
        });
    // A new statement leaves the one shown: the edit the user is in ends first.
    ConnectCommandButton(btnNew, this, [this] { NewSlip(); });
    connect(btnBigo, &QPushButton::clicked, this, &FrmSlip_sale::EnterRemark);
    connect(btnMoveTax, &QPushButton::clicked, this, &FrmSlip_sale::MoveToTax);
    ConnectCommandButton(btnRowDel, this, [this] { DeleteLine(); });
    connect(btnSaleList, &QPushButton::clicked, this, &FrmSlip_sale::OpenSaleReport);
    // The statement's paper and its invoice read the statement as stored: the
    // edit the user is in ends first (F6 to F9 click these buttons).
    ConnectCommandButton(btnPrintSale, this, [this] { PrintSale(); });
    connect(btnPrintSale2, &QPushButton::clicked, this, &FrmSlip_sale::OpenBatchStatement);
    for (int i = 0; i < 3; ++i) ConnectCommandButton(btnPrintTax[i], this, [this, i] { IssueTaxInvoice(i); });
    connect(hdField0, &ZRDateBase::KeyDown, this, [this](int& key, int) {
        if (key != vbkey::vbKeyReturn) return;
        key = 0;
        fbCust->txtName()->setFocus(Qt::TabFocusReason);
    });
    for (int i = 0; i < 2; ++i) {
        connect(htbaln[i], &ZRText::GotFocus, this, [this, i] {
            SetBackColourWin(htbaln[i]->txtBox(), kFocusColour);
            m_sBalanceEntry = htbaln[i]->Text();
        });
        connect(htbaln[i], &ZRText::LostFocus, this, [this, i] {
            SetBackColourWin(htbaln[i]->txtBox(), RGBWin(255, 255, 255));
            balanceLeft(i);
        });
    }

    connect(chkAutoUncollect, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisibleNow()) cfg::Save(u(cfg::kSaleReceivable), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkSearch, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisibleNow()) cfg::Save(u(cfg::kSailSearchValue), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkSkipOption, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisibleNow()) cfg::Save(u(cfg::kSaleSkipPrintOption), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(cmbPeriod, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (isVisibleNow() && i >= 0) cfg::Save(u(cfg::kSalePeriodIndex), QString::number(i));
    });

    // The window's own keys (it sees them before the focused control).
    auto key = [this](int k, std::function<void()> action) { AddWindowKey(this, k, std::move(action)); };
    key(Qt::Key_F6, [this] { if (btnPrintSale->isEnabled()) btnPrintSale->click(); });
    key(Qt::Key_F7, [this] { if (btnPrintTax[2]->isEnabled()) btnPrintTax[2]->click(); });
    key(Qt::Key_F8, [this] { if (btnPrintTax[1]->isEnabled()) btnPrintTax[1]->click(); });
    key(Qt::Key_F9, [this] { if (btnPrintTax[0]->isEnabled()) btnPrintTax[0]->click(); });
}

// ---- commands -------------------------------------------------------------------------------------

void FrmSlip_sale::EditOffice()
{
    editSupplierOffice();
    cboBPlace[0]->setFocus(Qt::OtherFocusReason);
}

void FrmSlip_sale::OpenPrintOptions() { ShowModalByName(winname::kSalePrintOptions, this); }

void FrmSlip_sale::MoveToTax() { FormFocus(QString::fromUtf8(winname::kTax)); }

void FrmSlip_sale::OpenSaleReport() { FormFocus(QString::fromUtf8(winname::kSaleReport)); }

} // namespace statements
