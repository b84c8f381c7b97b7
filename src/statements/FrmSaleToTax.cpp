#include "statements/FrmSaleToTax.h"

#include "controls/CommandGate.h"
#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "documents/DocumentForm.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "core/ui/MsgBox.h"
#include "statements/FrmSlip_sale.h"
#include "statements/SaleStore.h"
#include "statements/SaleToTax.h"

#include <QComboBox>
#include <QPushButton>

namespace statements {

namespace {
// The statement grid's columns the invoice takes.
enum : int { cKey = 1, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum };

// A stored figure as a number cell of that many decimals holds it.
Decimal asShown(Decimal v, int decimals) { return v.round(qBound(0, decimals, Decimal::kScale), RoundRule::HalfAway); }

// Whether the statement grid shows exactly these stored lines, each in the
// row of its number, at the window's decimals (a cell holds a figure rounded
// to its column's decimals, so a finer stored figure shows rounded).
bool GridShowsLines(const spread::Spread& sp, const std::vector<SaleLine>& lines)
{
    int shown = 0;
    for (int r = 1; r <= sp.maxRows(); ++r) {
        const QString key = GetCellText(sp, cKey, r);
        if (!key.isEmpty() && key != QStringLiteral("0")) ++shown;
    }
    if (shown != int(lines.size())) return false;
    for (const SaleLine& l : lines) {
        const int r = int(l.seq);
        if (sp.text(cItem, r) != l.pname || sp.text(cUnit, r) != l.unit || sp.decimal(cQty, r) != asShown(l.qnt, g_nDecQty)
            || sp.decimal(cPrice, r) != asShown(l.price, g_nDecPrice) || sp.decimal(cSupply, r) != asShown(l.amount, g_nDecAmount)
            || sp.decimal(cVat, r) != asShown(l.tax, g_nDecAmount))
            return false;
    }
    return true;
}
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
    // Closing makes no invoice and reads no box: a number the boxes refuse does not keep the dialog open.
    commandgate::MarkReadsNoBox(btnClose);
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
    const std::optional<InvoiceDraft> boxes = draftFromBoxes();
    if (!boxes) return false;
    InvoiceDraft d = *boxes;
    d.ocode = CmbGetData(m_sale->cboBPlace[0], 0);
    d.ccode = m_sale->fbCust->code();
    // The statement's stored lines, as exact as they are stored (the grid
    // shows them at the window's decimals), only while the grid shows them:
    // the invoice is then made from them while they are still these.
    std::vector<SaleLine> stored;
    const auto read = [&] {
        stored = ReadSaleLines(m_sale->SlipCode());
        return ReadDB().err_no() == 0;
    };
    // Lines that could not be read otherwise have been told by the query layer.
    if (!ReadUnlessLost(StatementNotReadText(), read) || ReadDB().err_no() != 0) return false;
    if (!GridShowsLines(m_sale->detail(), stored)) {
        ShowInfoMsg(StatementsChangedText());
        return false;
    }
    DraftFromLines(d, stored);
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
