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
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/CKoreanString.h"
#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "documents/DocumentParts.h"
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
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxPrint.h"
#include "taxinvoice/TaxStore.h"
#include "taxinvoice/TrusBillIssue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <functional>

namespace taxinvoice {

using namespace printing;
using namespace taxwindow;

namespace {

const QString kKindTax = QString::fromUtf8(cfg::kKindTax);
// The lower copy's cells: the form draws that copy 34.878 rows below the
// upper one, while its data goes 35 rows lower, as the stationery has it.
constexpr double kFormCopyRows = kTaxBillLowerCopyY * 6;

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
    QStringList monthDays;
    for (int r = 1; r <= sp.dataRowCnt(); ++r) monthDays << sp.text(cDate, r);
    monthDays = FilledMonthDays(monthDays, issueDate);
    for (int r = 1; r <= monthDays.size(); ++r)
        if (sp.text(cDate, r).isEmpty()) sp.setText(cDate, r, monthDays.at(r - 1));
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
    const PrnMargins margins = ReadPrnMargins(kKindTax);
    m_dOffsetX = margins.leftCm / 2.54;
    m_dOffsetY = margins.topCm / 2.54;
    m_nPrintPhone = settingNumber("세금계산서_전화번호");
    m_nPrintSerial = settingNumber("세금계산서_일련번호인쇄");
    m_nPrintBookNo = settingNumber("세금계산서_책번호인쇄");
    m_nPrintPrice = settingNumber("세금계산서_단가인쇄");
    m_nPrintSupplier = settingNumber("세금계산서_공급자인쇄");
    m_dSealDiameter = LeadingNumber(setting("세금계산서_도장지름"));

    // The supplier as stored now (as shown when it cannot be read, but for a
    // lost connection, which leaves the invoice unread as well).
    QString supplierName;
    if (!ReadUnlessLost(documents::PaperNotReadText(), [&] {
            ShowStoredSupplier(supplierName);
            return ReadDB().err_no() == 0;
        }))
        return;
    if (m_nPrintSupplier == 1 && lblDispFr[0]->text().trimmed().isEmpty()
        && AskYesNo(documents::SupplierNumberMissingQuestion()) != msg::vbYes)
        return;

    // The figures as stored (the grid holds them rounded to the window's
    // decimals), of the invoice this window loaded: another user's change is
    // told, the invoice loaded again, and nothing prints.
    TaxHeader stored;
    std::vector<TaxLine> lines;
    if (!readShownInvoice(stored, lines, documents::PaperNotReadText())) return;
    // The grid's lines (those with a number), each with the figures of the stored line of its number.
    // The serial, book and number as stored (a box shows a number of its own until it is left).
    m_printNumbers = {BookText(stored.bookno), BookText(stored.issueno), SerialText(stored.taxsn).trimmed()};
    const spread::Spread& sp = detail();
    m_printLines.clear();
    for (int r = 1; r <= sp.dataRowCnt(); ++r) {
        if (sp.text(cSeq, r).isEmpty()) continue;
        TaxLine l;
        for (const TaxLine& saved : lines)
            if (saved.seq == r) l = saved;
        l.seq = r;
        m_printLines.push_back(l);
    }

    // A total its digit boxes cannot hold is told before anything prints; the boxes stay empty.
    const InvoiceTotals totals = StoredTotals(m_printLines);
    const QString notice = DigitBoxesNotice(totals.supply, totals.tax, TaxPaperName(m_nBlankForm == 1));
    if (!notice.isEmpty()) ShowInfoMsg(notice);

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

QString FrmSlip_tax::listMark() const { return GetCellText(spMast->spread(), lMark, -2); }

bool FrmSlip_tax::PrintTaxDoc(std::shared_ptr<PrintTarget> target)
{
    WaitCursor wait;
    const QString printer = cfg::Get(cfg::printerKey(kKindTax)).trimmed();
    const bool toPrinter = m_bToPrinter == 1;
    if (toPrinter) PrnDescribeJob({TaxPaperName(m_nBlankForm == 1), kKindTax, m_dOffsetX * 2.54, m_dOffsetY * 2.54});
    PrnInit(std::move(target), printer, toPrinter ? m_dOffsetX : 0, toPrinter ? m_dOffsetY : 0, 1, vbInches);
    PrnPGHeader();
    for (const TaxLine& l : m_printLines) PrnPGDetails(l.seq);
    PrnRPTFooter();
    PrnPGFooter();
    // A device that refused the job is told, never taken as printed.
    bool printed = true;
    if (toPrinter && !PrnEndDoc()) {
        // A job the user chose not to send is no failure of the device.
        if (!PrnCancelled()) ShowInfoMsg(PrintFailedText());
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
    const InvoiceTotals totals = StoredTotals(m_printLines);
    const Decimal supply = totals.supply, tax = totals.tax;
    const int b = BlankCount(supply);
    const QString blank = QString::number(b);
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
        // The title row, over the title's top, left of the book number's box.
        const CellEdges above{11, 1.125, 95.63, 2.1};
        PrintTextInCell(QStringLiteral("[수신T:") + to[6] + QStringLiteral(" F:") + to[7] + QLatin1Char(']'), 0, 1.2, 11, above);
        if (m_nLastCopy == 1)
            PrintTextInCell(QStringLiteral("[송신T:") + fr[6] + QStringLiteral(" F:") + fr[7] + QLatin1Char(']'), 0,
                            1.2 + kCopyRows, 11, above.down(kFormCopyRows));
    });
    for (int k = 0; k <= m_nLastCopy; ++k) {
        const double y = kCopyRows * k;
        layoutStep(proc, [&] { PrnSetFont(11, -1); });
        layoutStep(proc, [&] {
            // Under the copy's frame, flush with its right edge: on the paper, and in the preview too.
            if (mark != MailIssueMark()) return;
            const QString text = IssuedElectronicallyMark();
            PrintText(y + kIssueMarkRow, kIssueMarkEndCol - PrnTextWidth(text) * 15, text, 11, false);
        });
        // The cells of the copy (rows of the upper copy) where the form draws them.
        const double f = kFormCopyRows * k;
        const auto cell = [f](double left, double top, double right, double bottom) {
            return CellEdges{left, top + f, right, bottom + f};
        };
        layoutStep(proc, [&] {
            if (m_nPrintBookNo != 1) return;
            // The book number left of "권", the number left of "호".
            PrintFigureInCell(m_printNumbers.value(0), 0, y + 1.5, 97, cell(95.63, 1.125, 100.8, 2.625), 11, true);
            PrintFigureInCell(m_printNumbers.value(1), 0, y + 1.5, 104.5, cell(103.6, 1.125, 108.6, 2.625), 11, true);
        });
        layoutStep(proc, [&] {
            if (m_nPrintSerial == 1)
                PrintFigureInCell(m_printNumbers.value(2), 0, y + 3, 97, cell(95.63, 2.625, 111.56, 4.125), 11, true);
        });
        layoutStep(proc, [&] { PrnSetFont(14, -1); });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier == 1) PrintTextInCell(fr[0], 0, y + 4.5, 31, cell(22.5, 4.125, 59.06, 6.255), 14, true, kMinFitSize);
        });
        layoutStep(proc, [&] { PrintTextInCell(to[0], 0, y + 4.5, 81.5, cell(72.19, 4.125, 111.56, 6.255), 14, true, kMinFitSize); });
        layoutStep(proc, [&] { PrnSetFont(10, -1); });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier != 1) return;
            // A name too long for its two pieces takes the cell's whole width: 50 syllables fit.
            PrintTextInCell(frName, 18, y + 6.6, 23, cell(22.5, 6.255, 44.06, 8.25), 0, false, 0, true);
            // The representative left of the form's "(인)".
            PrintTextInCell(fr[1], 10, y + 6.6, 47.5, cell(46.88, 6.255, kSealMarkCol, 8.25));
        });
        layoutStep(proc, [&] {
            PrintTextInCell(toName, 19, y + 6.6, 72.5, cell(72.19, 6.255, 94.69, 8.25));
            PrintTextInCell(to[1], 10, y + 6.6, 98, cell(97.5, 6.255, kSealMarkCol + 52.5, 8.25));
        });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier == 1)
                PrintTextInCell(fr[2] + QLatin1Char(' ') + fr[3], 32, y + 8.6, 23, cell(22.5, 8.25, 59.06, 10.125));
        });
        layoutStep(proc, [&] {
            PrintTextInCell(to[2] + QLatin1Char(' ') + to[3], 32, y + 8.6, 72.5, cell(72.19, 8.25, 111.56, 10.125));
        });
        layoutStep(proc, [&] {
            if (m_nPrintSupplier != 1) return;
            PrintTextInCell(fr[4], 14, y + 10.5, 23, cell(22.5, 10.125, 38.44, 12.0));
            PrintTextInCell(fr[5], 16, y + 10.5, 42, cell(41.25, 10.125, 59.06, 12.0));
        });
        layoutStep(proc, [&] {
            PrintTextInCell(to[4], 14, y + 10.5, 72.5, cell(72.19, 10.125, 89.06, 12.0));
            PrintTextInCell(to[5], 18, y + 10.5, 92, cell(91.88, 10.125, 111.56, 12.0));
        });
        layoutStep(proc, [&] { PrnSetFont(11, -1); });
        layoutStep(proc, [&] {
            if (m_nPrintDate <= 0) return;
            PrintText(y + 14.7, 10.1, date.left(4), 11, true);
            PrintText(y + 14.7, 16.5, date.mid(5, 2), 11, true);
            if (m_nPrintDate == 1) PrintText(y + 14.7, 21, date.mid(8, 2), 11, true);
        });
        // The blank count belongs to the supply's boxes: with a total they cannot hold, neither prints.
        const QList<DigitPlace> supplyDigits =
            FitsDigitBoxes(supply, kSupplyBoxes) ? SupplyDigitPlaces(supply.toString(), b) : QList<DigitPlace>();
        layoutStep(proc, [&] {
            if (!supplyDigits.isEmpty() || supply.isZero()) PrintText(y + 14.7, 28, blank, 11, true);
        });
        layoutStep(proc, [&] {
            for (const DigitPlace& d : supplyDigits) PrintText(y + 14.7, d.col, d.ch, 11, true);
        });
        layoutStep(proc, [&] {
            if (tax.isZero() || !FitsDigitBoxes(tax, kTaxBoxes)) return;
            for (const DigitPlace& d : TaxDigitPlaces(tax.toString())) PrintText(y + 14.7, d.col, d.ch, 11, true);
        });
        layoutStep(proc, [&] {
            // Two of its lines as they are when they fit the remark's cell, else all of it fitted there.
            const QStringList lines = remark.split(QStringLiteral("\r\n"));
            const double room = (111.56 - 85.5) / 15;
            const bool fits = lines.size() <= 2
                              && std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return PrnTextWidth(l) <= room; });
            if (fits || remark.trimmed().isEmpty()) PrintTextLines(remark, y + 14, 85.5, 2);
            else PrintTextInCell(remark, 0, y + 14, 85.5, cell(84.38, 13.1, 111.56, 16.125), 11);
        });
    }
}

void FrmSlip_tax::PrnPGDetails(int row)
{
    const char* proc = "PrnPGDetails";
    const spread::Spread& sp = detail();
    const QString md = sp.text(cDate, row), item = sp.text(cItem, row), unit = sp.text(cUnit, row);
    // The figures of the stored line of that number (read by printOnPaper).
    TaxLine line;
    for (const TaxLine& l : m_printLines)
        if (l.seq == row) line = l;
    const Decimal qty = line.qnt, price = m_nPrintPrice == 0 ? Decimal() : line.price, supply = line.amount, tax = line.tax;
    layoutStep(proc, [&] { PrnSetFont(10, -1); });
    for (int k = 0; k <= m_nLastCopy; ++k) {
        const double L = 15.7 + 2 * row + kCopyRows * k;
        // The line's cell: 1.98 rows from row 17.145 (upper copy, line 1), where the form draws it.
        const double top = 17.145 + 1.98 * (row - 1) + kFormCopyRows * k, bottom = top + 1.98;
        layoutStep(proc, [&] { PrintText(L, 10, md, 0, false); });
        layoutStep(proc, [&] {
            if (LenByte(item) <= kItemOneLineBytes) PrintTextInCell(item, 0, L, 17, {15.94, top, 46.88, bottom});
            else PrintTextInCell(item, kItemPieceBytes, L - 0.2, 17, {15.94, top, 46.88, bottom});
        });
        layoutStep(proc, [&] { PrintTextInCell(unit, 0, L, 48, {46.88, top, 52.5, bottom}, 0, false, 7); });
        // The figures right-aligned in their byte widths, whole, each in its column.
        layoutStep(proc, [&] { PrintFigureInCell(FormatFigure(qty, g_nDecQty, true, false), 9, L, 52, {52.5, top, 61.88, bottom}); });
        layoutStep(proc, [&] {
            PrintFigureInCell(FormatFigure(price, g_nDecPrice, true, false), 13, L, 62, {61.88, top, 76.88, bottom});
        });
        layoutStep(proc, [&] { PrintFigureInCell(AmountText(supply), 14, L, 78, {76.88, top, 93.75, bottom}); });
        layoutStep(proc, [&] { PrintFigureInCell(AmountText(tax), 14, L, 95, {93.75, top, 111.56, bottom}); });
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
    const InvoiceTotals totals = StoredTotals(m_printLines);
    const QString totalText = FooterTotalText(totals.supply + totals.tax);
    const QString word = optRecv[0]->isChecked() ? QStringLiteral("청구") : QStringLiteral("영수");
    // The drawn form's words stand a row higher than the stationery's; the
    // preview shows them where the paper gets them.
    const double row = m_nBlankForm == 1 ? 28 : 29;
    layoutStep(proc, [&] { PrnSetFont(11, -1); });
    for (int k = 0; k <= m_nLastCopy; ++k) {
        // In the gap of the form's "이 금액을        함.", inside the copy's payment cell.
        layoutStep(proc, [&] {
            PrintTextInCell(word, 0, row + kCopyRows * k, 101, CellEdges{98.25, 27.045, 106.59, 29.985}.down(kFormCopyRows * k), 11,
                            true);
        });
        layoutStep(proc, [&] {
            // Right-aligned in 15 bytes from column 6, inside the 합계금액 cell.
            if (!totalText.isEmpty())
                PrintFigureInCell(totalText, 15, row + kCopyRows * k, 6,
                                  CellEdges{9.38, 28.125, 25.31, 29.985}.down(kFormCopyRows * k), 11, true);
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
