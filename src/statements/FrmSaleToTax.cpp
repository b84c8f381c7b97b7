#include "statements/FrmSaleToTax.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "statements/FrmSlip_sale.h"

#include <QComboBox>
#include <QPushButton>

namespace statements {

namespace {
// The statement grid's columns the invoice takes.
enum : int { cKey = 1, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum };
} // namespace

FrmSaleToTax::FrmSaleToTax(QWidget* parent) : ConversionDialog(parent)
{
    setObjectName(QString::fromUtf8(winname::kSaleToTax));
    m_sUnit = objectName();
    setWindowTitle(QStringLiteral("명세서->계산서발행"));
    setFixedSize(TwipsToPx(4200), TwipsToPx(3450));
    buildCommonBoxes(120);
    btnPrint = button("btnPrint", QStringLiteral("인쇄 F7"), 1080, 2520, 1300);
    btnClose = button("btnClose", QStringLiteral("닫기 &C"), 2580, 2520, 1300);
    connect(btnPrint, &QPushButton::clicked, this, [this] { MakeTaxInvoice(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    documents::AddWindowKey(this, Qt::Key_F7, [this] { MakeTaxInvoice(); });
    SetFormStyle(this, true);
    m_sTaxNo.clear();
}

void FrmSaleToTax::Load(FrmSlip_sale* sale)
{
    m_sale = sale;
    if (!sale) return;
    hdField0->SetText(sale->hdField0->Text());
    NewTaxNumber(CmbGetData(sale->cboBPlace[0], 0));
}

bool FrmSaleToTax::MakeTaxInvoice()
{
    if (!m_sale) return false;
    const spread::Spread& sp = m_sale->detail();
    // The statement's lines: every row with a stored line key (the entry row's is "0").
    int lines = 0;
    for (int r = 1; r <= sp.maxRows(); ++r) {
        const QString key = GetCellText(sp, cKey, r);
        if (!key.isEmpty() && key != QStringLiteral("0")) ++lines;
    }
    const std::optional<InvoiceDraft> boxes = draftFromBoxes();
    if (!boxes) return false;
    InvoiceDraft d = *boxes;
    d.ocode = CmbGetData(m_sale->cboBPlace[0], 0);
    d.ccode = m_sale->fbCust->code();
    // What the dialog shows of the statement: the invoice is made from the
    // stored lines only while they are these.
    const std::optional<Decimal> supply = Decimal::parse(GetCellText(sp, cSupplySum, 1));
    const std::optional<Decimal> vat = Decimal::parse(GetCellText(sp, cVatSum, 1));
    d.amount = supply.value_or(Decimal());
    d.tax = vat.value_or(Decimal());
    d.pname = ConversionItemName(GetCellText(sp, cItem, 1), lines);
    if (lines == 1) {
        d.unit = GetCellText(sp, cUnit, 1);
        d.qnt = Decimal::fromText(GetCellText(sp, cQty, 1));
        d.price = Decimal::fromText(GetCellText(sp, cPrice, 1));
    }
    // The invoice and the statement's link are one unit of work.
    documents::StoredDocument& shown = m_sale->document();
    if (!makeInvoice(d, OneStatement(m_sale->SlipCode(), shown.revision(), shown.identity()))) return false;
    // The link is the statement's next revision, made at the one the window
    // loaded: the window goes on with it. (An earlier try found stored after
    // all was made at that revision too.)
    shown.raisedByOne();
    accept();
    return true;
}

} // namespace statements
