/*
 * Builds a modal-style picker that searches tax invoices by period and customer and hands back the
 * code of one of them. The constructor lays out the controls, wires them and sets sales mode;
 * InitForm switches between purchase and sales before a search. Refresh_Sheet turns the current
 * mode, office, period and customer into one query and fills the grid, keeping each invoice's code
 * in a hidden column. Choose reads that column for the active row into m_result and closes the
 * dialog as accepted, while the close button rejects it.
 */
#include "taxinvoice/FrmSlip_tax_sel.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowNames.h"
#include "documents/DocumentForm.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "taxinvoice/TaxStore.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace taxinvoice {

using documents::PlaceTwips;

namespace {
// Grid columns count from 1 and cCode must stay last: it also serves as the column count and as
// the upper bound of the heading loop.
enum Col : int { cDate = 1, cCust, cSupply, cVat, cTotal, cDesc, cCode };
}

FrmSlip_tax_sel::FrmSlip_tax_sel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromUtf8(winname::kTaxPick));
    setWindowTitle(QStringLiteral("임의발행한 계산서 검색"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPx(11400), TwipsToPx(7620));

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    PlaceTwips(top, 0, 0, 11400, 480);
    auto* l1 = new QLabel(QStringLiteral("검색기간:"), top);
    PlaceTwips(l1, 60, 90, 880, 300);
    htDate = new ZRTerm(top);
    htDate->setObjectName(QStringLiteral("htDate"));
    PlaceTwips(htDate, 945, 45, 3885, 390);
    auto* l0 = new QLabel(QStringLiteral("거래처:"), top);
    PlaceTwips(l0, 4900, 90, 700, 300);
    fbCust = new ucFindBox(top);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setAutoTab(false);
    fbCust->setBAddNew(false);
    PlaceTwips(fbCust, 5625, 75, 2175, 330);
    auto button = [top](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, top);
        b->setObjectName(QString::fromUtf8(name));
        // A QDialog would otherwise let Return press one of these buttons, competing with Return
        // as the pick key in the list.
        b->setAutoDefault(false);
        PlaceTwips(b, x, 45, 1125, 375);
        return b;
    };
    btnFind = button("btnFind", QStringLiteral("검색 F5"), 7875);
    btnSel = button("btnSel", QStringLiteral("선택 &S"), 9045);
    btnClose = button("btnClose", QStringLiteral("닫기 &C"), 10215);
    auto* pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    // The list panel fills what the top bar leaves: 495 + 7125 = 7620 twips, the dialog's fixed
    // height.
    PlaceTwips(pnlList, 0, 495, 11400, 7125);
    spList = new SpreadView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    PlaceTwips(spList, 45, 45, 11310, 7065);

    connect(btnFind, &QPushButton::clicked, this, &FrmSlip_tax_sel::Refresh_Sheet);
    connect(btnSel, &QPushButton::clicked, this, &FrmSlip_tax_sel::Choose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(&list(), &Spread::DblClick, this, [this](int, int row) {
        // Row 0 holds the headings, so a double click there picks nothing.
        if (row > 0) Choose();
    });
    connect(&list(), &Spread::KeyDown, this, [this](int& key, int) {
        if (key == vbkey::vbKeyReturn && list().activeRow() > 0) {
            // The key is taken by reference and cleared before Choose runs, so Return is used up
            // by the pick.
            key = 0;
            Choose();
        }
    });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] { htDate->setFocus(Qt::ShortcutFocusReason); });

    // Opening.
    SetFormStyle(this, true);
    m_result.clear();
    // The mode and the customer filter "1" below must agree; InitForm changes both together.
    m_nBusiMode = 1;
    htDate->ThisMonth();
    fbCust->setText(QString());
    fbCust->setCode(QString());
    fbCust->setFilterVal(QStringLiteral("1"));
    InitSheet();
}

spread::Spread& FrmSlip_tax_sel::list() { return spList->spread(); }

void FrmSlip_tax_sel::InitSheet()
{
    Spread& sp = list();
    sp.setMaxCols(cCode);
    CommonSpreadDesign(sp, true, true, true, true, true);
    // The list's own headings and widths, set as every list sets its own.
    const char* heads[] = {"발행일자", "거래처명", "공급가액", "세 액", "합 계", "내역", "PKey"};
    // Amounts of fifteen digits show whole.
    const double widths[] = {10, 18.5, 17.5, 17.5, 17.5, 17, 9.25};
    // Columns start at 1 and the arrays at 0, so cDate (1) takes heads[0] and cCode (7) heads[6].
    // A new column needs an entry at the same place in both arrays.
    for (int c = cDate; c <= cCode; ++c) {
        sp.setText(c, 0, QString::fromUtf8(heads[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColHidden(cCode, true);
    for (int c : {int(cSupply), int(cVat), int(cTotal)}) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true, false);
    sp.lookChanged();
}

// Mode 0 is purchase and 1 is sales; another value still reaches the filter and the query but
// leaves the title as it was. The customer is cleared because it was chosen under the former
// filter.
void FrmSlip_tax_sel::InitForm(int busimode)
{
    m_nBusiMode = busimode;
    fbCust->setFilterVal(QString::number(busimode));
    fbCust->setText(QString());
    fbCust->setCode(QString());
    if (busimode == 0) setWindowTitle(QStringLiteral("임의발행한 매입계산서 검색"));
    else if (busimode == 1) setWindowTitle(QStringLiteral("임의발행한 매출계산서 검색"));
}

void FrmSlip_tax_sel::Refresh_Sheet()
{
    WaitCursor wait;
    Spread& sp = list();
    sp.setReDraw(false);
    sp.setMaxRows(0);
    RecordsetPtr rs;
    GetRecordset(rs, PickListSql(m_nBusiMode, g_nOfficeCode, htDate->Text1(), htDate->Text2(), fbCust->code()));
    if (rs && rs->RecordCount() > 0) {
        // The rows must exist before the loop writes to them; r is raised first, so the first
        // record lands in row 1, below the headings.
        sp.setMaxRows(rs->RecordCount());
        int r = 0;
        for (; !rs->isEOF(); rs->MoveNext()) {
            ++r;
            const Recordset& x = *rs;
            const Decimal supply = Decimal::fromText(x[QStringLiteral("sumsupl")]);
            const Decimal vat = Decimal::fromText(x[QStringLiteral("sumvat")]);
            sp.setText(cDate, r, x[QStringLiteral("issuedate")]);
            sp.setText(cCust, r, x[QStringLiteral("compname")]);
            sp.setText(cSupply, r, supply.toString());
            sp.setText(cVat, r, vat.toString());
            // Added as Decimal, not as floating point: 100000 and 10000 give exactly 110000.
            sp.setText(cTotal, r, (supply + vat).toString());
            sp.setText(cDesc, r, PickDescription(x[QStringLiteral("minpname")], long(Decimal::fromText(x[QStringLiteral("cnt")]).toDouble())));
            sp.setText(cCode, r, x[QStringLiteral("code")]);
        }
        // Makes the first result active, so Choose has a row to take without a click.
        sp.setActiveCell(cCode, 1);
    } else if (isVisible()) {
        ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    }
    CloseRecordset(rs);
    // Reached with or without results, so the drawing switched off at the start is restored.
    sp.setReDraw(true);
}

QString FrmSlip_tax_sel::GetSelCode()
{
    Spread& sp = list();
    if (sp.maxRows() < 1) return QString();
    return GetCellText(sp, cCode, -2);
}

// Shared by the button, the double click and Return. With no row to take, the dialog stays open
// and m_result is untouched.
void FrmSlip_tax_sel::Choose()
{
    if (list().activeRow() < 1 || list().maxRows() < 1) {
        ShowInfoMsg(QStringLiteral("리스트에서 자료를 선택하세요."));
        return;
    }
    m_result = GetSelCode();
    accept();
}

void FrmSlip_tax_sel::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // When the window becomes active with results listed, focus goes to the grid, so the arrow
    // keys and Return work at once; with an empty list, focus stays where it was.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && list().maxRows() > 0) spList->setFocus();
}

} // namespace taxinvoice
