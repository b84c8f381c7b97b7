// The invoice on paper: the issue buttons and their checks, the two passes
// through the print engine (the preview with the drawn form, then the printer:
// data for the stationery, or the form as well for the paper copy of an
// e-issued invoice), the seal picture, the hand-off from other windows and the
// grid print of the issued list.
#include "taxinvoice/FrmSlip_tax.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/CKoreanString.h"
#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "printing/FrmPrintPreview.h"
#include "printing/PreviewSeam.h"
#include "printing/cFpPreview.h"
#include "printing/modPrintForm.h"
#include "printing/modPrnOption.h"
#include "printing/modSpreadPrint.h"
#include "printing/modVBPrint.h"
#include "taxinvoice/TaxPrint.h"
#include "taxinvoice/TrusBillIssue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>

namespace taxinvoice {

using namespace printing;

namespace {

const QString kUnit = QStringLiteral("FrmSlip_tax");
const QString kKindTax = QString::fromUtf8(cfg::kKindTax);
constexpr int kLines = 4;
enum DetailCol : int { cSeq = 1, cDate, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum };
constexpr int kListMark = 6;

QString setting(const char* key) { return cfg::Get(QString::fromUtf8(key)); }
int settingNumber(const char* key) { return int(LeadingNumber(setting(key))); }

// One step of a layout procedure: a failure is reported and the next step runs.
void layoutStep(const char* procedure, const std::function<void()>& f)
{
    TrapStep(QString::fromUtf8(procedure), UnitKind::Form, kUnit, f);
}

// A remark as the engine's lines want it: CR LF between the lines.
QString crLfLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

void FrmSlip_tax::relayButtonClick()
{
    const QString issueDate = hdField0->Text();
    if (const QString refusal = RelayIssueDateRefusal(issueDate); !refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        SetFocusSafe(hdField0);
        return;
    }
    if (listMark() == RelayIssueMark()) {
        ShowInfoMsg(QStringLiteral("이미 전자발행된 계산서 입니다."));
        return;
    }
    spread::Spread& sp = detail();
    if (!sp.text(cSeq, kLines).isEmpty()) {
        ShowInfoMsg(QStringLiteral("3건 초과인 경우 전자세금계산서를 발행할 수 없습니다."));
        return;
    }
    // The list selects its active row, also the total row, which is no invoice.
    const int selected = SelectedInvoiceRows(list());
    if (selected >= 100) {
        ShowInfoMsg(QStringLiteral("대량발송은 99건까지 가능합니다."));
        return;
    }
    // Every line carries a month-day: the nearest one above, else the issue date's.
    QString above;
    for (int r = 1; r <= sp.dataRowCnt(); ++r) {
        const QString md = sp.text(cDate, r);
        if (!md.isEmpty()) {
            above = md;
            continue;
        }
        sp.setText(cDate, r, above.isEmpty() ? issueDate.mid(5, 5) : above);
    }
    if (selected > 0) IssueETaxTrusBillBulk();
    else IssueETaxTrusBill();
}

void FrmSlip_tax::printOnPaper()
{
    if (!PrinterInstalled()) return;

    // The options are read at each print.
    m_nPrintDate = settingNumber("세금계산서_발행일자인쇄");
    const QString sealPath = setting("세금계산서_공급자도장경로");
    if (sealPath != m_sSealPath) {
        m_sSealPath = sealPath;
        LoadSealImg();
    }
    m_dOffsetX = LeadingNumber(PrnSetting(cfg::marginLeftKey(kKindTax),
                                          cfg::marginDefault(kKindTax, false, cfg::MarginReader::Printing)))
                 / 2.54;
    m_dOffsetY = LeadingNumber(PrnSetting(cfg::marginTopKey(kKindTax),
                                          cfg::marginDefault(kKindTax, true, cfg::MarginReader::Printing)))
                 / 2.54;
    m_nPrintPhone = settingNumber("세금계산서_전화번호");
    m_nPrintSerial = settingNumber("세금계산서_일련번호인쇄");
    m_nPrintBookNo = settingNumber("세금계산서_책번호인쇄");
    m_nPrintPrice = settingNumber("세금계산서_단가인쇄");
    m_nPrintSupplier = settingNumber("세금계산서_공급자인쇄");
    m_dSealDiameter = LeadingNumber(setting("세금계산서_도장지름"));

    // Any text but "0" skips the preview.
    m_bToPrinter = setting("세금계산서_미리보기생략") == QStringLiteral("0") ? 0 : 1;
    if (m_bToPrinter == 0) {
        auto prv = FrmPrintPreview::Load();
        PrintTaxDoc(prv->picPaperTarget());
        const bool print = ShowPrintPreview(*prv);
        prv.reset();
        if (!print) return;
    }
    m_bToPrinter = 1;
    // A sheet the printer refused leaves the invoice shown.
    if (PrintTaxDoc(nullptr)) NewInvoice(1);
}

QString FrmSlip_tax::listMark() const { return GetCellText(spMast->spread(), kListMark, -2); }

bool FrmSlip_tax::PrintTaxDoc(std::shared_ptr<PrintTarget> target)
{
    WaitCursor wait;
    const QString printer = cfg::Get(cfg::printerKey(kKindTax)).trimmed();
    const bool toPrinter = m_bToPrinter == 1;
    PrnInit(std::move(target), printer, toPrinter ? m_dOffsetX : 0, toPrinter ? m_dOffsetY : 0, 1, vbInches);
    PrnPGHeader();
    const spread::Spread& sp = detail();
    for (int r = 1; r <= sp.dataRowCnt(); ++r)
        if (!sp.text(cSeq, r).isEmpty()) PrnPGDetails(r);
    PrnRPTFooter();
    PrnPGFooter();
    // A device that refused the job is told, never taken as printed.
    bool printed = true;
    if (toPrinter && !PrnEndDoc()) {
        ShowInfoMsg(PrintFailedText());
        printed = false;
    }
    PrnClose();
    return printed;
}

// ---- the layout -------------------------------------------------------------------------------

void FrmSlip_tax::PrnPGHeader()
{
    const char* proc = "PrnPGHeader";
    const bool toPrinter = m_bToPrinter == 1;
    const QString mark = listMark();
    // The supplier's block (the office) and the buyer's block (the customer).
    QString fr[8], to[8];
    for (int i = 0; i < 8; ++i) {
        fr[i] = lblDispFr[i]->text();
        to[i] = lblDispTo[i]->text();
    }
    const QString frName = cboBPlace[0]->currentText(), toName = fbCust->Text();
    const QString date = hdField0->Text();
    const QString blank = lblDispTot[0]->text();
    const int b = int(LeadingNumber(blank));
    const spread::Spread& sp = detail();
    const Decimal supply = Decimal::fromText(GetCellText(sp, cSupplySum, 1));
    const Decimal tax = Decimal::fromText(GetCellText(sp, cVatSum, 1));
    const QString remark = crLfLines(txtInput0->toPlainText());

    layoutStep(proc, [&] {
        const QImage seal = picSign->pixmap().toImage();
        if (seal.isNull()) return;
        const float side = float(m_dSealDiameter / 2.54);
        PrintPicture(seal, 5, 53, side, side);
        if (m_nLastCopy == 1) PrintPicture(seal, 5 + kCopyRows, 53, side, side);
    });
    layoutStep(proc, [&] {
        if (m_nBlankForm != 1 && toPrinter) return;
        // An invoice without VAT is drawn on the form without the tax columns.
        const int kind = chkFreeTax->isChecked() ? kTaxBillInvoice : kTaxBillTaxInvoice;
        Print_Form_TaxBill(PrnOffsetX() * 12, PrnOffsetY() * 6, kind, m_nFormCopies);
    });
    layoutStep(proc, [&] { PrnSetFont(10, -1); });
    layoutStep(proc, [&] {
        if (m_nPrintPhone != 1) return;
        PrintText(1.2, 11, QStringLiteral("[수신T:") + to[6] + QStringLiteral(" F:") + to[7] + QLatin1Char(']'), 0, false);
        if (m_nLastCopy == 1)
            PrintText(1.2 + kCopyRows, 11, QStringLiteral("[송신T:") + fr[6] + QStringLiteral(" F:") + fr[7] + QLatin1Char(']'), 0,
                      false);
    });
    for (int k = 0; k <= m_nLastCopy; ++k) {
        const double y = kCopyRows * k;
        layoutStep(proc, [&] { PrnSetFont(11, -1); });
        layoutStep(proc, [&] {
            if (mark == MailIssueMark() && toPrinter) PrintText(y - 0.4, 83, QStringLiteral("[전자세금계산서 발행분]"), 11, false);
        });
        layoutStep(proc, [&] {
            if (m_nPrintBookNo != 1) return;
            PrintText(y + 1.5, 97, htInputNo[0]->Text(), 11, true);
            PrintText(y + 1.5, 104.5, htInputNo[1]->Text(), 11, true);
        });
        layoutStep(proc, [&] {
            if (m_nPrintSerial == 1) PrintText(y + 3, 97, htInputNo[2]->Text().trimmed(), 11, true);
        });
        layoutStep(proc, [&] { PrnSetFont(14, -1); });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier == 1) PrintText(y + 4.5, 31, fr[0], 14, true);
        });
        layoutStep(proc, [&] { PrintText(y + 4.5, 81.5, to[0], 14, true); });
        layoutStep(proc, [&] { PrnSetFont(10, -1); });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier != 1) return;
            PrintCellText(frName, 18, y + 6.6, 23);
            PrintCellText(fr[1], 10, y + 6.6, 47.5);
        });
        layoutStep(proc, [&] {
            PrintCellText(toName, 19, y + 6.6, 72.5);
            PrintCellText(to[1], 10, y + 6.6, 98);
        });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier == 1) PrintCellText(fr[2] + QLatin1Char(' ') + fr[3], 32, y + 8.6, 23);
        });
        layoutStep(proc, [&] { PrintCellText(to[2] + QLatin1Char(' ') + to[3], 32, y + 8.6, 72.5); });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier != 1) return;
            PrintCellText(fr[4], 14, y + 10.5, 23);
            PrintCellText(fr[5], 16, y + 10.5, 42);
        });
        layoutStep(proc, [&] {
            PrintCellText(to[4], 14, y + 10.5, 72.5);
            PrintCellText(to[5], 18, y + 10.5, 92);
        });
        layoutStep(proc, [&] { PrnSetFont(11, -1); });
        layoutStep(proc, [&] {
            if (m_nPrintDate <= 0) return;
            PrintText(y + 14.7, 10.1, date.left(4), 11, true);
            PrintText(y + 14.7, 16.5, date.mid(5, 2), 11, true);
            if (m_nPrintDate == 1) PrintText(y + 14.7, 21, date.mid(8, 2), 11, true);
        });
        layoutStep(proc, [&] { PrintText(y + 14.7, 28, blank, 11, true); });
        layoutStep(proc, [&] {
            for (const DigitPlace& d : SupplyDigitPlaces(supply.toString(), b)) PrintText(y + 14.7, d.col, d.ch, 11, true);
        });
        layoutStep(proc, [&] {
            if (tax.isZero()) return;
            for (const DigitPlace& d : TaxDigitPlaces(tax.toString())) PrintText(y + 14.7, d.col, d.ch, 11, true);
        });
        layoutStep(proc, [&] { PrintTextLines(remark, y + 14, 85.5, 2); });
    }
}

void FrmSlip_tax::PrnPGDetails(int row)
{
    const char* proc = "PrnPGDetails";
    const spread::Spread& sp = detail();
    const QString md = sp.text(cDate, row), item = sp.text(cItem, row), unit = sp.text(cUnit, row);
    const Decimal qty = Decimal::fromText(GetCellText(sp, cQty, row));
    const Decimal price = m_nPrintPrice == 0 ? Decimal() : Decimal::fromText(GetCellText(sp, cPrice, row));
    const Decimal supply = Decimal::fromText(GetCellText(sp, cSupply, row));
    const Decimal tax = Decimal::fromText(GetCellText(sp, cVat, row));
    layoutStep(proc, [&] { PrnSetFont(10, -1); });
    for (int k = 0; k <= m_nLastCopy; ++k) {
        const double L = 15.7 + 2 * row + kCopyRows * k;
        layoutStep(proc, [&] { PrintText(L, 10, md, 0, false); });
        layoutStep(proc, [&] {
            if (LenByte(item) <= kItemOneLineBytes) PrintText(L, 17, item, 0, false);
            else PrintCellText(item, kItemPieceBytes, L - 0.2, 17);
        });
        layoutStep(proc, [&] { PrintText(L, 48, unit, 0, false); });
        layoutStep(proc, [&] { PrintText(L, 52, LPad(FormatNum(qty, g_nDecQty, true, false), 9), 0, false); });
        layoutStep(proc, [&] { PrintText(L, 62, LPad(FormatNum(price, g_nDecPrice, true, false), 13), 0, false); });
        layoutStep(proc, [&] { PrintText(L, 78, LPad(AmountText(supply), 14), 0, false); });
        layoutStep(proc, [&] { PrintText(L, 95, LPad(AmountText(tax), 14), 0, false); });
    }
}

void FrmSlip_tax::PrnRPTFooter()
{
    const char* proc = "PrnRPTFooter";
    const int n = detail().dataRowCnt();
    layoutStep(proc, [&] { PrnSetFont(10, -1); });
    for (int k = 0; k <= m_nLastCopy; ++k)
        layoutStep(proc, [&] {
            PrintText(15.7 + 2 * (n + 1) + kCopyRows * k, 20, QStringLiteral("==== 이 하 여 백 ===="), 0, false);
        });
}

void FrmSlip_tax::PrnPGFooter()
{
    const char* proc = "PrnPGFooter";
    const bool toPrinter = m_bToPrinter == 1;
    if (toPrinter && PrnPageNo() != 1) return;
    const spread::Spread& sp = detail();
    const Decimal total = Decimal::fromText(GetCellText(sp, cSupplySum, 1)) + Decimal::fromText(GetCellText(sp, cVatSum, 1));
    const QString totalText = FooterTotalText(total);
    const QString word = optRecv[0]->isChecked() ? QStringLiteral("청구") : QStringLiteral("영수");
    // The drawn form's words stand a row higher than the stationery's.
    const double row = m_nBlankForm == 1 || !toPrinter ? 28 : 29;
    layoutStep(proc, [&] { PrnSetFont(11, -1); });
    for (int k = 0; k <= m_nLastCopy; ++k) {
        layoutStep(proc, [&] { PrintText(row + kCopyRows * k, 101, word, 11, true); });
        layoutStep(proc, [&] {
            if (!totalText.isEmpty()) PrintText(row + kCopyRows * k, 6, totalText, 11, true);
        });
    }
}

void FrmSlip_tax::LoadSealImg()
{
    LoadSealPicture(picSign, m_sSealPath, kUnit, QStringLiteral("도장 이미지 파일의 크기가 너무커서 인쇄할수 없습니다."));
}

// ---- other windows and the list -----------------------------------------------------------------

bool FrmSlip_tax::PrintFromSale(const QString& sTaxCode, int nIndex)
{
    refreshList(sTaxCode, true);
    spread::Spread& ls = list();
    if (ls.maxRows() <= 1) {
        ShowInfoMsg(QStringLiteral("계산서 자료를 찾을 수 없습니다."));
        return false;
    }
    ls.setActiveCell(1, 1);
    if (!LoadTax(sTaxCode)) return false;
    btnPrint_Click(nIndex);
    return true;
}

void FrmSlip_tax::PrintList()
{
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spMast, kUnit, QStringLiteral("발행된 계산서"), g_sOfficeName, QString(), 1, 0.3, 0.2, 0.5,
                                0.5, true, 1, QString(), false);
}

} // namespace taxinvoice
