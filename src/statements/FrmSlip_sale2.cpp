/*
 * Gathers every stored line of one customer and one office in a period into a single list, totals
 * it, works out the balance and prints it as one statement on half-A4 paper. A successful customer
 * find or the query button runs LoadPeriodLines, which fills the grid, m_lines and the totals, and
 * then CalcCurBaln. PrintSale does not query the lines again: it takes texts from the grid and
 * figures from m_lines, so grid row r and m_lines[r - 1] must stay the same line. ClearTotals
 * empties both together before each load.
 */
#include "statements/FrmSlip_sale2.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/AmountLimit.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modWinApi.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentParts.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "printing/FrmPrintPreview.h"
#include "printing/modPrnOption.h"
#include "printing/modVBPrint.h"
#include "statements/StatementPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace statements {

using documents::PlaceTwips;

namespace {
const QString kUnit = QStringLiteral("FrmSlip_sale2");
// Columns count from 1, and InitSheets uses cVat as the column count and c - 1 as the index into
// its headings and widths. A new column therefore needs an entry at the same place in both arrays.
enum ListCol : int { cDate = 1, cItem, cUnit, cQty, cPrice, cSupply, cVat };
} // namespace

// Builds the controls, then wires them, then loads settings and offices. Loading comes last
// because it can already raise the connected signals: filling the office combo may run
// officeClicked, which writes to the lblDispFr labels.
FrmSlip_sale2::FrmSlip_sale2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromUtf8(winname::kSaleBatch));
    forms::add(this, objectName());
    // An office saved meanwhile reaches it.
    pick::ListenToOfficeSaves(this, this);
    setWindowTitle(QStringLiteral("거래명세표 일괄발행"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(TwipsToPx(10200), TwipsToPx(7500));

    auto caption = [this](QWidget* parent, const QString& text, int x, int y, int w = 800) {
        auto* l = new QLabel(text, parent);
        PlaceTwips(l, x, y, w, 300);
        return l;
    };
    auto button = [this](QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
        QPushButton* b = MakeButton(parent, name, text);
        PlaceTwips(b, x, y, w, 375);
        return b;
    };
    // The top panel.
    caption(this, QStringLiteral("거래기간:"), 90, 150);
    htDate = new ZRTerm(this);
    htDate->setObjectName(QStringLiteral("htDate"));
    PlaceTwips(htDate, 900, 105, 3885, 390);
    caption(this, QStringLiteral("공급자:"), 90, 600);
    cboBPlace[0] = new QComboBox(this);
    MakeCtlArrayMember(cboBPlace[0], QStringLiteral("cboBPlace"), 0);
    PlaceTwips(cboBPlace[0], 900, 570, 2200, 300);
    cboBPlace[0]->installEventFilter(new documents::ComboTabKeys(this));
    caption(this, QStringLiteral("받는자:"), 3300, 600, 700);
    fbCust = new ucFindBox(this);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setIMEMode(10);
    PlaceTwips(fbCust, 4000, 555, 2400, 330);
    btnOptions = button(this, "btnOptions", QStringLiteral("환경설정"), 6600, 120, 1100);
    btnQuery = button(this, "btnQuery", QStringLiteral("조회 F5"), 7800, 120, 1100);
    btnClose = button(this, "btnClose", QStringLiteral("닫기 &C"), 9000, 120, 1100);

    // The print frame.
    auto* print = new QGroupBox(QStringLiteral("인쇄"), this);
    print->setObjectName(QStringLiteral("fraPrint"));
    PlaceTwips(print, 90, 1000, 4900, 1300);
    caption(print, QStringLiteral("발행일:"), 120, 300, 680);
    hdField0 = new ZRDate(print);
    MakeCtlArrayMember(hdField0, QStringLiteral("hdField"), 0);
    PlaceTwips(hdField0, 800, 270, 1455, 330);
    caption(print, QStringLiteral("비고:"), 120, 760, 680);
    htBigo = new ZRText(print);
    htBigo->setObjectName(QStringLiteral("htBigo"));
    SetImeHangul(true, htBigo);
    PlaceTwips(htBigo, 800, 730, 2600, 300);
    btnPrintSale = button(print, "btnPrintSale", QStringLiteral("발행 F7"), 3550, 260, 1200);

    // The totals frame.
    auto* totals = new QGroupBox(QStringLiteral("합계"), this);
    totals->setObjectName(QStringLiteral("fraTotal"));
    PlaceTwips(totals, 5100, 1000, 5000, 1300);
    // The order is shared with sums[] in LoadPeriodLines, and CalcCurBaln takes index 2 as the
    // grand total, so the captions cannot be reordered alone.
    const char* totCaps[] = {"공급가액:", "세액:", "합계:", "수량:"};
    for (int i = 0; i < 4; ++i) {
        // Two columns by two rows: i = 3 gives x = 1 * 2450 + 90 = 2540 and y = 270 + 1 * 330 =
        // 600.
        const int x = (i % 2) * 2450 + 90, y = 270 + (i / 2) * 330;
        caption(totals, QString::fromUtf8(totCaps[i]), x, y, 850);
        lblDispTot[i] = new QLabel(totals);
        MakeCtlArrayMember(lblDispTot[i], QStringLiteral("lblDispTot"), i);
        lblDispTot[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceTwips(lblDispTot[i], x + 850, y, 1450, 300);
    }
    const char* balCaps[] = {"전미수:", "미수금:"};
    for (int i = 0; i < 2; ++i) {
        caption(totals, QString::fromUtf8(balCaps[i]), 90 + i * 1700, 960, 650);
        htbaln[i] = new ZRText(totals);
        MakeCtlArrayMember(htbaln[i], QStringLiteral("htbaln"), i);
        htbaln[i]->ReadProperties({{QStringLiteral("AcceptType"), 1}, {QStringLiteral("ShowSeparate"), true}});
        // The box takes 0 to 3 decimals whatever the setting says: a setting of 4 gives 3. The
        // exact balance is kept apart in m_autoBalance.
        htbaln[i]->setDecPlace(qBound(0, g_nDecAmount, 3));
        htbaln[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        htbaln[i]->setText(QStringLiteral("0"));
        PlaceTwips(htbaln[i], 740 + i * 1700, 930, 950, 300);
    }
    chkAutoUncollect = new QCheckBox(QStringLiteral("미수계산"), totals);
    chkAutoUncollect->setObjectName(QStringLiteral("chkAutoUncollect"));
    PlaceTwips(chkAutoUncollect, 3600, 960, 1300, 300);

    spList = new spread::SpreadView(this);
    spList->setObjectName(QStringLiteral("spList"));
    PlaceTwips(spList, 90, 2400, 10020, 5000);

    // The hidden frame: the seal and the party blocks the print reads.
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("fraHidden"));
    hidden->setVisible(false);
    picSign = new QLabel(hidden);
    picSign->setObjectName(QStringLiteral("picSign"));
    for (int i = 0; i < 8; ++i) {
        lblDispFr[i] = new QLabel(hidden);
        MakeCtlArrayMember(lblDispFr[i], QStringLiteral("lblDispFr"), i);
        lblDispTo[i] = new QLabel(hidden);
        MakeCtlArrayMember(lblDispTo[i], QStringLiteral("lblDispTo"), i);
    }

    // Events and keys.
    connect(btnQuery, &QPushButton::clicked, this, [this] {
        WaitCursor wait;
        LoadPeriodLines();
    });
    // The paper prints the boxes as they read once left: the box being typed in is left first.
    documents::ConnectCommandButton(btnPrintSale, this, [this] { PrintSale(); });
    connect(btnOptions, &QPushButton::clicked, this, &FrmSlip_sale2::OpenPrintOptions);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(cboBPlace[0], &QComboBox::currentIndexChanged, this, [this](int) { officeClicked(); });
    connect(fbCust, &ucFindBox::AfterFind, this, &FrmSlip_sale2::custAfterFind);
    // Return moves on to the customer name. The key is passed by reference, and zeroing it marks
    // the keystroke as used.
    connect(hdField0, &ZRDateBase::KeyDown, this, [this](int& key, int) {
        if (key != vbkey::vbKeyReturn) return;
        key = 0;
        fbCust->txtName()->setFocus(Qt::TabFocusReason);
    });
    connect(htbaln[0], &ZRText::Change, this, &FrmSlip_sale2::CalcCurBaln);
    // A balance the user types replaces the calculated one, so m_autoBalance is dropped and the
    // paper takes the box's text. m_fillingBalance keeps CalcCurBaln's own write from counting as
    // typing.
    connect(htbaln[1], &ZRText::Change, this, [this] {
        if (!m_fillingBalance) m_autoBalance.reset();
    });
    // Switching the option on recalculates at once; switching it off leaves 미수금 as it stands, open
    // to typing.
    connect(chkAutoUncollect, &QCheckBox::clicked, this, [this](bool on) {
        if (!isVisible()) return;
        cfg::Save(QString::fromUtf8(cfg::kSaleReceivable2), on ? QStringLiteral("1") : QStringLiteral("0"));
        if (on) CalcCurBaln();
    });
    // F5 and F7 click the buttons instead of calling the methods, so a key takes the same path as
    // the mouse, including the wait cursor and the end of a running edit.
    documents::AddWindowKey(this, Qt::Key_F3, [this] { fbCust->txtName()->setFocus(Qt::ShortcutFocusReason); });
    documents::AddWindowKey(this, Qt::Key_F5, [this] { btnQuery->click(); });
    documents::AddWindowKey(this, Qt::Key_F7, [this] { btnPrintSale->click(); });

    // Loading.
    SetFormStyle(this, true);
    move(0, 0);
    fbCust->setFilterVal(QStringLiteral("1"));
    htDate->ThisMonth();
    hdField0->ToDay();
    m_sCurrencySign = cfg::Get(QString::fromUtf8(cfg::kSaleCurrencySign)).trimmed();
    // setChecked does not emit clicked, so restoring the stored choice neither saves it again nor
    // starts a calculation.
    chkAutoUncollect->setChecked(LeadingNumber(cfg::Get(QString::fromUtf8(cfg::kSaleReceivable2))) == 1);
    InitSheets();
    m_sSealPath.clear();
    // A failure to list the offices is reported here and the window still opens.
    try {
        FillOfficeCombo(cboBPlace[0], false, false);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, kUnit);
    }
    // Called outright, because currentIndexChanged does not come when filling leaves the index as
    // it was or blocks signals.
    officeClicked();
    ClearTotals();
}

spread::Spread& FrmSlip_sale2::list() { return spList->spread(); }

void FrmSlip_sale2::InitSheets()
{
    spread::Spread& sp = list();
    sp.setMaxCols(cVat);
    CommonSpreadDesign(sp, true, true, false, true, true);
    // The list's own headings and widths, set as every list sets its own.
    const char* heads[] = {"일자", "품목(규격)", "단위", "수량", "단가", "금액", "세액"};
    // Amounts of fifteen digits show whole.
    const double widths[] = {5, 19, 4, 6, 9, 17.5, 17.5};
    for (int c = cDate; c <= cVat; ++c) {
        sp.setText(c, 0, QString::fromUtf8(heads[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    // The query sorts by date first, which puts equal dates next to each other for this merge.
    sp.setColMerge(cDate, true);
    SetSpreadNumCol(sp, cPrice, g_nDecPrice, true, -1, true);
    SetSpreadNumCol(sp, cQty, g_nDecQty, true, -1, true);
    SetSpreadNumCol(sp, cSupply, g_nDecAmount, true, -1, true);
    SetSpreadNumCol(sp, cVat, g_nDecAmount, true, -1, true);
    sp.lookChanged();
}

void FrmSlip_sale2::officeClicked() { ShowSupplier(CmbGetData(cboBPlace[0], -1)); }

// Fills the hidden supplier labels that PrintSale copies to the paper, and renames the office's
// combo item to its stored name. When the read fails it returns false before touching either, so
// the block shown earlier stays.
bool FrmSlip_sale2::ShowSupplier(long nCode)
{
    QStringList labels;
    QString name;
    if (!documents::ReadOfficeBlock(nCode, labels, &name)) return false;
    documents::ShowPartyLabels(lblDispFr, labels);
    documents::RenameOfficeItems(nCode, name, cboBPlace[0], nullptr);
    return true;
}

// A newly added office is ignored, as it cannot change the supplier shown. An edit renames the
// combo item first; every mode but the new one then reads the supplier block again.
void FrmSlip_sale2::SyncUpdateBPlace(QWidget* Frm, int eUpdateMode)
{
    if (eUpdateMode == pick::kModeNew) return;
    if (eUpdateMode == pick::kModeEdit) documents::RenameOfficeItems(Frm, cboBPlace[0], nullptr);
    officeClicked();
}

void FrmSlip_sale2::ShowBuyer()
{
    if (fbCust->code().isEmpty()) return;
    QStringList labels;
    QString taxmode;
    if (!documents::ReadCustomerBlock(fbCust->code(), labels, taxmode)) return;
    documents::ShowPartyLabels(lblDispTo, labels);
}

// Clears before looking at the result, so a failed find does not leave the previous customer's
// lines and totals ready to print.
void FrmSlip_sale2::custAfterFind(bool found)
{
    ClearTotals();
    if (!found) return;
    ShowBuyer();
    WaitCursor wait;
    LoadPeriodLines();
}

// The order matters. The tags go before the boxes, because setting 전미수 can run CalcCurBaln, which
// would otherwise add the old total again. m_autoBalance is reset last, since that same
// calculation may just have set it.
void FrmSlip_sale2::ClearTotals()
{
    for (QLabel* l : lblDispTot) {
        l->clear();
        l->setProperty("tag", QString());
    }
    list().setMaxRows(0);
    m_lines.clear();
    for (ZRText* b : htbaln) b->setText(QStringLiteral("0"));
    m_autoBalance.reset();
}

// Reads the exact sum from the label's tag. The label's text carries the currency sign and is
// formatted to the amount decimals, so it does not serve for calculating.
Decimal FrmSlip_sale2::tagNumber(int i) const { return Decimal::fromText(lblDispTot[i]->property("tag").toString()); }

// Returns false only when no customer is chosen. True means the load ran through, even if the
// period holds no lines and the totals are zero.
bool FrmSlip_sale2::LoadPeriodLines()
{
    ClearTotals();
    if (fbCust->code().isEmpty()) {
        ShowInfoMsg(QStringLiteral("먼저, 공급받는자를 입력하세요."));
        fbCust->txtName()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Painting stays off until the rows and totals are in. A return added before setReDraw(true)
    // would leave it off.
    spread::Spread& sp = list();
    sp.setReDraw(false);
    RecordsetPtr rs;
    // Both ends of the period are included, and a statement without lines yields no row. Within a
    // day the line number sorts before the code, so two statements A and B of two lines each come
    // as A1, B1, A2, B2. The arguments go in through one arg call, so a percent sign and digit
    // inside a value are not replaced in turn.
    GetRecordset(rs, QStringLiteral("SELECT m.dealdate, d.* FROM sale_m AS m INNER JOIN sale_d AS d ON m.code = d.code"
                                    " WHERE m.dealdate BETWEEN '%1' AND '%2' AND m.ccode = '%3' AND m.ocode = %4"
                                    " ORDER BY m.dealdate, d.seq, d.code")
                         .arg(CnvSQLData(htDate->Text1()), CnvSQLData(htDate->Text2()), CnvSQLData(fbCust->code()),
                              QString::number(CmbGetData(cboBPlace[0], -1))));
    Decimal supply, vat, qty;
    int row = 0;
    if (rs) {
        sp.setMaxRows(int(rs->RecordCount()));
        for (; !rs->isEOF(); rs->MoveNext()) {
            const Recordset& r = *rs;
            ++row;
            // The figures as read; the row shows the texts.
            documents::DocumentLine l;
            l.qnt = Decimal::fromText(r[QStringLiteral("qnt")]);
            l.price = Decimal::fromText(r[QStringLiteral("price")]);
            l.amount = Decimal::fromText(r[QStringLiteral("amount")]);
            l.tax = Decimal::fromText(r[QStringLiteral("tax")]);
            // One entry per grid row, in the same order: row 1 is m_lines[0]. PrintSale relies on
            // this.
            m_lines.push_back(l);
            // Drops the year and its dash: 2024-03-15 shows as 03-15.
            sp.setText(cDate, row, r[QStringLiteral("dealdate")].mid(5));
            sp.setText(cItem, row, r[QStringLiteral("pname")]);
            sp.setText(cUnit, row, r[QStringLiteral("unit")]);
            sp.setText(cQty, row, l.qnt.toString());
            sp.setText(cPrice, row, l.price.toString());
            sp.setText(cSupply, row, l.amount.toString());
            sp.setText(cVat, row, l.tax.toString());
            supply += l.amount;
            vat += l.tax;
            qty += l.qnt;
        }
        CloseRecordset(rs);
    }
    // Lines of 10000 + 1000 and 5000 + 500 give supply 15000, tax 1500 and total 16500.
    const Decimal sums[4] = {supply, vat, supply + vat, qty};
    for (int i = 0; i < 4; ++i) {
        lblDispTot[i]->setProperty("tag", sums[i].toString());
        // The quantity shows with the amount decimals.
        lblDispTot[i]->setText((i < 3 ? m_sCurrencySign : QString()) + FormatNum(sums[i], g_nDecAmount, true, true));
    }
    // Has to follow the loop above, as it reads the total from the tag of label 2.
    CalcCurBaln();
    sp.setReDraw(true);
    sp.setActiveCell(cItem, sp.maxRows());
    return true;
}

// Sets 미수금 to 전미수 plus the period's total, for instance 50000 + 16500 = 66500. While the option is
// off it does nothing, so a typed balance survives a change of 전미수.
void FrmSlip_sale2::CalcCurBaln()
{
    if (!chkAutoUncollect->isChecked()) return;
    // 전미수 as far as it is typed; one past the amount columns' 15 integer
    // digits is told by its name and leaves 미수금 as it was.
    std::optional<Decimal> prev;
    // Text that Decimal refuses leaves prev empty and so gets the same message as an amount that
    // is too large.
    try {
        prev = Decimal::fromText(htbaln[0]->Text());
    } catch (const AppError&) {
        // beyond any amount
    }
    if (!prev || !AmountFits(*prev)) {
        ShowInfoMsg(AmountTooLargeText(QStringLiteral("전미수")));
        return;
    }
    // The sum is tested with fitsDecimal before value() is taken from it. If either test refuses,
    // 미수금 and m_autoBalance both keep what they held.
    DecimalSum balance;
    balance += *prev;
    balance += tagNumber(2);
    if (!balance.fitsDecimal() || !CheckAmountFits(QStringLiteral("미수금"), balance.value())) return;
    // The flag covers just the write to the box, whose Change handler would otherwise drop the
    // calculated balance. The exact value is stored afterwards.
    m_fillingBalance = true;
    htbaln[1]->setText(balance.value().toString());
    m_fillingBalance = false;
    m_autoBalance = balance.value();
}

// The serial option is switched off when the options window is opened from here. QPointer guards
// against the window being destroyed while it is shown, in which case the delete gets null and
// does nothing. Changed options take effect at the next print, since PrintSale reads them anew.
void FrmSlip_sale2::OpenPrintOptions()
{
    QPointer<QWidget> w = winreg::create(QString::fromUtf8(winname::kSalePrintOptions), window());
    if (!w) return;
    if (auto* serial = w->findChild<QWidget*>(QStringLiteral("chkPrnSerial"))) serial->setEnabled(false);
    pick::ShowModal(w);
    delete w.data();
}

void FrmSlip_sale2::LoadSealImg() { printing::LoadSealPicture(picSign, m_sSealPath, kUnit); }

// Prints the lines as last loaded; only the options and the supplier are read again. The checks
// that can refuse come before the sheet is filled.
void FrmSlip_sale2::PrintSale()
{
    spread::Spread& sp = list();
    if (sp.maxRows() < 1) {
        ShowInfoMsg(QStringLiteral("인쇄할 내용이 없습니다. 먼저 자료를 조회하세요."));
        return;
    }
    if (!printing::PrinterInstalled()) return;
    // Always the half-A4 stationery.
    StatementPrintOptions opt = ReadStatementPrintOptions();
    opt.paperKind = kHalfA4;
    // The supplier as stored now (as shown when it cannot be read).
    ShowSupplier(CmbGetData(cboBPlace[0], -1));
    // Checks the label that ShowSupplier has just refreshed, so it must come after that call.
    if (!SupplierNumberConfirmed(opt, lblDispFr[0]->text())) return;
    m_sCurrencySign = opt.currency;
    // The picture is loaded again only when its path changed. The path is assigned first because
    // LoadSealImg reads the member.
    if (opt.sealPath != m_sSealPath) {
        m_sSealPath = opt.sealPath;
        LoadSealImg();
    }

    StatementSheet sheet;
    sheet.dateLine = StatementDateText(hdField0->Text());
    sheet.remark = htBigo->Text();
    // Taken after ShowSupplier, which may have renamed the current item.
    sheet.supplierName = cboBPlace[0]->currentText();
    sheet.customerName = fbCust->Text();
    for (int i = 0; i < 8; ++i) {
        sheet.fr[i] = lblDispFr[i]->text();
        sheet.to[i] = lblDispTo[i]->text();
    }
    // Each row's texts as shown, its figures as read; the totals are their sums.
    for (int r = 1; r <= sp.maxRows() && r <= int(m_lines.size()); ++r) {
        // Compared with the grid's text of the row above, not with what was printed there, so a
        // whole run of one date stays blank after its first row: 03-15, 03-15, 03-16 prints 03-15,
        // blank, 03-16. The blank has five characters, as many as 03-15.
        const QString date = sp.text(cDate, r);
        // A date like the one above stays blank.
        const QString shown = r == 1 || date != sp.text(cDate, r - 1) ? date : QStringLiteral("     ");
        // A copy, so setting the unit leaves m_lines as it was. The unit comes from the grid
        // because LoadPeriodLines does not put it into the line.
        documents::DocumentLine l = m_lines[size_t(r - 1)];
        l.unit = sp.text(cUnit, r);
        AddStoredLine(sheet, shown + QLatin1Char(' ') + sp.text(cItem, r), l);
    }
    sheet.prevBalance = htbaln[0]->Text();
    // The calculated balance goes out exact, without the box's limit on decimals; a typed one goes
    // out as the box reads.
    sheet.curBalance = m_autoBalance ? m_autoBalance->toString() : htbaln[1]->Text();
    sheet.seal = picSign->pixmap().toImage();
    sheet.accountLabel = false;

    StatementPrinter printer(opt, std::move(sheet));
    PrintStatement(printer, [](printing::FrmPrintPreview& prv) { prv.Label1->setText(HalfSheetPreviewNote()); });
}

} // namespace statements
