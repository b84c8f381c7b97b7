#include "statements/StatementPrint.h"

#include "controls/FormHelpers.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/CKoreanString.h"
#include "core/text/LeadingNumber.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "documents/DocumentParts.h"
#include "printing/FrmPrintPreview.h"
#include "printing/PreviewSeam.h"
#include "printing/modPrintForm.h"
#include "printing/modPrnOption.h"
#include "printing/modSpreadPrint.h"
#include "printing/modVBPrint.h"

#include <QDate>

namespace statements {

using namespace printing;

namespace {

const QString kKind = QString::fromUtf8(cfg::kKindStatement);
// The half sheet's lower copy: its data 35 rows below the upper copy's, as
// the stationery has it; its cells (the form's) 35.04 rows below.
constexpr double kCopyRows = 35;
constexpr double kFormCopyRows = kDealHalfLowerCopyY * 6;
// The cells of the copy whose data lies c rows lower.
double formRows(double c) { return c == 0 ? 0 : kFormCopyRows; }
// The half sheet's item lines: 0.996 rows apart, the first band's top at
// row 14.93 (under the header); a 10-point line stands in the middle of its band.
constexpr double kHalfLinePitch = 0.996;
constexpr double kHalfLineInset = (kHalfLinePitch - 10.0 / 12.0) / 2;

QString setting(const char* key) { return cfg::Get(QString::fromUtf8(key)); }
bool flag(const char* key) { return LeadingNumber(setting(key)) == 1; }

// An amount with separators, the empty text for 0: whole amounts without
// decimals, others with theirs, never rounded away.
QString amountText(Decimal v) { return FormatFigure(v, g_nDecAmount, true, false); }
QString amountText(const DecimalSum& v) { return FormatFigure(v, g_nDecAmount, true, false); }
// The same with "0" for 0.
QString balanceText(Decimal v) { return FormatFigure(v, g_nDecAmount, true, true); }

// The cells the stationery has for the statement's texts, in rows and
// columns of the upper copy of the half sheet or of the full sheet (the
// lower copy's are 35 rows lower): where a long text is fitted.
struct Cells {
    CellEdges regFr, regTo, nameFr, ceoFr, nameTo, ceoTo, addrFr, addrTo, typeFr, itemFr, typeTo, itemTo;
    CellEdges remark, receiver, sender, account;
    // The item columns' edges: item, unit, quantity, price, amount, VAT and the right edge.
    double cols[7];
    // The totals row (the upper copy's) and its value cells: supply, VAT, sum,
    // previous balance (none on the full sheet), balance.
    double totalsTop, totalsBottom;
    double totals[5][2];
    CellEdges total(int i) const { return {totals[i][0], totalsTop, totals[i][1], totalsBottom}; }
};
// The full sheet: parties in rows 7.32 … 15.35, the area right of the title
// holds the sender's line and the account, the page's top the remark.
const Cells kFullCells = {
    {12.4, 7.32, 54.92, 9.45},   {62.01, 7.32, 113.98, 9.45},   {12.4, 9.45, 39.57, 11.34},  {42.52, 9.45, 54.92, 11.34},
    {62.01, 9.45, 89.17, 11.34}, {92.13, 9.45, 113.98, 11.34},  {12.4, 11.34, 54.92, 13.35}, {62.01, 11.34, 113.98, 13.35},
    {12.4, 13.35, 28.35, 15.35}, {31.3, 13.35, 54.92, 15.35},   {62.01, 13.35, 80.31, 15.35}, {83.27, 13.35, 113.98, 15.35},
    {46, 0.4, 113.98, 4.6},      {0, 0, 0, 0},                  {80, 4.25, 113.98, 5.8},     {80, 5.8, 113.98, 7.32},
    {4.72, 51.97, 57.87, 70.87, 83.27, 99.21, 113.98},
    63.31, 65.43, {{11.81, 30.12}, {33.07, 49.61}, {52.56, 70.28}, {0, 0}, {76.18, 91.54}}};
// The half sheet: parties in rows 4.52 … 12.39; above each copy's frame the
// remark between the title and the copy's label, the receiver's line (upper
// copy) and the account and sender's lines (lower copy, rows of the gap
// below the cut line) left of the title.
const Cells kHalfCells = {
    {14.06, 4.52, 58.13, 6.58},  {64.69, 4.52, 116.25, 6.58},  {14.06, 6.58, 42.19, 8.45},  {45.0, 6.58, 58.13, 8.45},
    {64.69, 6.58, 92.81, 8.45},  {95.63, 6.58, 116.25, 8.45},  {14.06, 8.45, 58.13, 10.52}, {64.69, 8.45, 116.25, 10.52},
    {14.06, 10.52, 30.94, 12.39}, {33.75, 10.52, 58.13, 12.39}, {64.69, 10.52, 83.44, 12.39}, {86.25, 10.52, 116.25, 12.39},
    {46, 0.3, 93.75, 1.84},      {9, 0.25, 45.9, 2.45},         {9, 36.45, 45.9, 37.49},     {9, 34.6, 45.9, 36.45},
    {7.5, 54.38, 60.94, 73.13, 86.25, 101.25, 116.25},
    29.87, 31.70, {{14.06, 33.75}, {36.56, 54.38}, {57.19, 75.0}, {80.63, 95.63}, {101.25, 116.25}}};

// A party's address: one line, or its two lines when longer than maxBytes,
// as long as they fit the cell; else the whole address fitted into it.
void printAddress(const QString& line1, const QString& line2, int maxBytes, double row, double upper, double lower, double col,
                  const CellEdges& cell)
{
    const QString joined = line1 + QLatin1Char(' ') + line2;
    const double room = (cell.right - col) / 15.0;
    if (LenByte(joined) <= maxBytes && PrnTextWidth(joined) <= room) {
        PrintText(row, col, joined, 0, false);
    } else if (LenByte(joined) > maxBytes && PrnTextWidth(line1) <= room && PrnTextWidth(line2) <= room) {
        PrintText(upper, col, line1, 0, false);
        PrintText(lower, col, line2, 0, false);
    } else {
        const QString lines = line1.isEmpty() || line2.isEmpty() ? line1 + line2 : line1 + QStringLiteral("\r\n") + line2;
        PrintTextInCell(lines, 0, row, col, cell);
    }
}

} // namespace

StatementPrintOptions ReadStatementPrintOptions()
{
    StatementPrintOptions o;
    o.paperKind = LeadingNumber(setting("거래명세표_양식종류")) == 1 ? kFullA4 : kHalfA4;
    o.printDate = flag("거래명세표_발행일자인쇄");
    o.printSerial = flag("거래명세표_일련번호인쇄");
    o.printPhone = flag("거래명세표_전화번호");
    o.printSupplier = flag("거래명세표_공급자인쇄");
    o.printLineNo = flag("거래명세표_거래순번인쇄");
    o.printAmounts = flag("거래명세표_금액인쇄");
    o.printBalances = flag("거래명세표_미수금인쇄");
    o.printQtyTotal = flag("거래명세표_수량합계인쇄");
    o.totalsFirstPage = flag("거래명세표_합계첫장");
    o.account = setting("거래명세표_계좌번호");
    o.currency = setting("거래명세표_화폐기호").trimmed();
    o.sealDiameter = LeadingNumber(setting("거래명세표_도장지름"));
    o.sealPath = setting("거래명세표_공급자도장경로");
    const PrnMargins margins = ReadPrnMargins(kKind);
    o.offsetX = margins.leftCm / 2.54;
    o.offsetY = margins.topCm / 2.54;
    o.skipPreview = setting("거래명세표_미리보기생략") != QStringLiteral("0");
    o.copies = setting("거래명세표_2부인쇄") == QStringLiteral("1") ? 2 : 1;
    o.printer = cfg::Get(cfg::printerKey(kKind)).trimmed();
    return o;
}

bool SupplierNumberConfirmed(const StatementPrintOptions& options, const QString& number)
{
    if (!options.printSupplier || !number.trimmed().isEmpty()) return true;
    return AskYesNo(documents::SupplierNumberMissingQuestion()) == msg::vbYes;
}

QString StatementPaperName(int paperKind)
{
    return paperKind == kFullA4 ? QStringLiteral("거래명세표(A4 전체)") : QStringLiteral("거래명세표(A4 반장)");
}

void AddStoredLine(StatementSheet& sheet, const QString& text, const documents::DocumentLine& line)
{
    sheet.lines.push_back({text, line.unit, line.qnt, line.price, line.amount, line.tax});
    sheet.supply += line.amount;
    sheet.vat += line.tax;
    sheet.qtySum += line.qnt;
}

double HalfSheetLineRow(int n) { return 14.93 + kHalfLinePitch * (n - 1) + kHalfLineInset; }

QString StatementDateText(const QString& date)
{
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy년 MM월 dd일")) : QString();
}

QString HalfSheetPreviewNote()
{
    const QString note = QStringLiteral("- 미리보기는 실제출력위치와 다를 수 있으며, 양식은 인쇄되지 않습니다.");
    // The sales contact only when one is set.
    const QString tel = SupportTelNo().trimmed();
    return tel.isEmpty() ? note : note + QStringLiteral(" (양식 구매문의: ") + tel + QLatin1Char(')');
}

StatementPrinter::StatementPrinter(StatementPrintOptions options, StatementSheet sheet)
    : m_opt(std::move(options)), m_sheet(std::move(sheet))
{
}

bool StatementPrinter::PrintSaleDoc(std::shared_ptr<PrintTarget> target)
{
    WaitCursor wait;
    m_bToPrinter = !target;
    m_nLinesPerPage = full() ? 21 : 15;
    if (m_bToPrinter) PrnDescribeJob({StatementPaperName(m_opt.paperKind), kKind, m_opt.offsetX * 2.54, m_opt.offsetY * 2.54});
    PrnInit(std::move(target), m_opt.printer, m_bToPrinter ? m_opt.offsetX : 0, m_bToPrinter ? m_opt.offsetY : 0,
            m_opt.copies, vbInches);
    m_nPageLineCnt = 0;
    m_nLineNo = 0;
    PrnSaleHeader();
    for (const StatementSheet::Line& line : m_sheet.lines) {
        if (m_nPageLineCnt == m_nLinesPerPage) {
            PrnSaleNewPage();
            // The preview shows the first page only.
            if (!m_bToPrinter) break;
        }
        ++m_nPageLineCnt;
        ++m_nLineNo;
        PrnSaleDetails(line);
    }
    PrnSaleClosing();
    PrnSaleTotals(true);
    bool printed = true;
    if (m_bToPrinter && !PrnEndDoc()) {
        // A job the user chose not to send is no failure of the device.
        if (!PrnCancelled()) ShowInfoMsg(PrintFailedText());
        printed = false;
    }
    PrnClose();
    return printed;
}

void StatementPrinter::PrnSaleNewPage()
{
    PrnSaleTotals(false);
    PrnNewPage();
    PrnSaleHeader();
}

void StatementPrinter::PrnSaleHeader()
{
    const StatementSheet& s = m_sheet;
    const bool S = m_opt.printSupplier;
    const QString date = s.dateLine;
    QString receiver, sender;
    if (m_opt.printPhone) {
        receiver = QStringLiteral("[수신T:") + s.to[6] + QStringLiteral(" F:") + s.to[7] + QLatin1Char(']');
        sender = QStringLiteral("[송신T:") + s.fr[6] + QStringLiteral(" F:") + s.fr[7] + QLatin1Char(']');
    }
    const QString account = m_opt.account.isEmpty() ? QString()
                                                    : (s.accountLabel ? QStringLiteral("계좌번호: ") : QString()) + m_opt.account;
    const QString remark = s.remark.trimmed().isEmpty() ? QString() : LeftByte(s.remark, 65);
    const float seal = float(m_opt.sealDiameter / 2.54);

    // One line of a party's registration number: smaller rather than broken.
    auto number = [](const QString& text, double row, double col, const CellEdges& cell) {
        PrintTextInCell(text, 0, row, col, cell, 14, true, kMinFitSize);
    };
    if (full()) {
        const Cells& k = kFullCells;
        if (!s.seal.isNull()) PrintPicture(s.seal, 8.5, 48, seal, seal);
        if (!m_bToPrinter) Print_Form_DealList_A4All(0, 0);
        if (!sender.isEmpty()) PrintTextInCell(sender, 0, 5, 80, k.sender, 9, false, 7);
        PrnSetFont(10, -1);
        if (m_opt.printDate) PrintText(5.8, 14.5, date, 10, false);
        if (!account.isEmpty()) PrintTextInCell(account, 0, 5.8, 80, k.account, 10, false, 7);
        if (!remark.isEmpty()) PrintTextInCell(remark, 0, 1, 46, k.remark, 10);
        PrnSetFont(14, -1);
        if (S) number(s.fr[0], 7.8, 27, k.regFr);
        number(s.to[0], 7.8, 77.5, k.regTo);
        PrnSetFont(10, -1);
        if (S) {
            PrintTextInCell(s.supplierName, 24, 9.8, 15, k.nameFr);
            PrintTextInCell(s.fr[1], 10, 9.8, 46, k.ceoFr);
        }
        PrintTextInCell(s.customerName, 25, 9.8, 65.5, k.nameTo);
        PrintTextInCell(s.to[1], 18, 9.8, 96.5, k.ceoTo);
        if (S) printAddress(s.fr[2], s.fr[3], 40, 12, 11.5, 12.5, 15, k.addrFr);
        printAddress(s.to[2], s.to[3], 47, 12, 11.5, 12.5, 65.5, k.addrTo);
        if (S) {
            PrintTextInCell(s.fr[4], 14, 13.8, 15, k.typeFr);
            PrintTextInCell(s.fr[5], 22, 13.8, 34.3, k.itemFr);
        }
        PrintTextInCell(s.to[4], 16, 13.8, 65.5, k.typeTo);
        PrintTextInCell(s.to[5], 26, 13.8, 87, k.itemTo);
        return;
    }
    const Cells& k = kHalfCells;
    if (!s.seal.isNull()) {
        PrintPicture(s.seal, 5.5, 52, seal, seal);
        PrintPicture(s.seal, 5.5 + kCopyRows, 52, seal, seal);
    }
    if (!m_bToPrinter) Print_Form_DealList_A4Half(0, 0);
    if (!receiver.isEmpty()) PrintTextInCell(receiver, 0, 1, 9, k.receiver, 9, false, 7);
    if (!sender.isEmpty()) PrintTextInCell(sender, 0, 1.5 + kCopyRows, 9, k.sender, 9, false, 7);
    if (!account.isEmpty()) PrintTextInCell(account, 0, 0.5 + kCopyRows, 9, k.account, 10, false, 7);
    for (const double c : {0.0, kCopyRows}) {
        const double f = formRows(c);
        PrnSetFont(10, -1);
        if (m_opt.printDate) PrintText(c + 3, 16, date, 10, false);
        if (!remark.isEmpty()) PrintTextInCell(remark, 0, c + 1, 46, k.remark.down(f), 10, false, 7);
        if (S) number(s.fr[0], c + 5, 27, k.regFr.down(f));
        number(s.to[0], c + 5, 77.5, k.regTo.down(f));
        PrnSetFont(10, -1);
        if (S) {
            PrintTextInCell(s.supplierName, 24, c + 6.8, 15, k.nameFr.down(f));
            PrintTextInCell(s.fr[1], 10, c + 6.8, 46, k.ceoFr.down(f));
        }
        PrintTextInCell(s.customerName, 25, c + 6.8, 65.5, k.nameTo.down(f));
        PrintTextInCell(s.to[1], 18, c + 6.8, 96.5, k.ceoTo.down(f));
        if (S) printAddress(s.fr[2], s.fr[3], 40, c + 9.1, c + 8.6, c + 9.6, 15, k.addrFr.down(f));
        printAddress(s.to[2], s.to[3], 47, c + 9.1, c + 8.6, c + 9.6, 65.5, k.addrTo.down(f));
        if (S) {
            PrintTextInCell(s.fr[4], 14, c + 11, 15, k.typeFr.down(f));
            PrintTextInCell(s.fr[5], 22, c + 11, 34.3, k.itemFr.down(f));
        }
        PrintTextInCell(s.to[4], 16, c + 11, 65.5, k.typeTo.down(f));
        PrintTextInCell(s.to[5], 26, c + 11, 87, k.itemTo.down(f));
    }
}

QString StatementPrinter::lineText(const QString& text) const
{
    if (!m_opt.printLineNo) return text;
    return QStringLiteral("%1 ").arg(m_nLineNo, 2, 10, QLatin1Char('0')) + text;
}

void StatementPrinter::PrnSaleDetails(const StatementSheet::Line& line)
{
    const int n = m_nPageLineCnt;
    const QString name = lineText(line.text);
    const QString qty = FormatFigure(line.qty, g_nDecQty, true, false);
    const QString price = FormatFigure(line.price, g_nDecPrice, true, false);
    const QString amount = amountText(line.amount), vat = amountText(line.vat);
    PrnSetFont(10, 0);
    const Cells& k = full() ? kFullCells : kHalfCells;
    // row: where the line prints; shift: how far its copy's cells lie below the upper copy's.
    auto print = [&](double row, double shift, const double cols[6]) {
        // The line's band: two rows on the full sheet, one line of the half sheet's ruled pairs.
        const double top = full() ? row - 0.62 : row - kHalfLineInset + shift, bottom = top + (full() ? 2 : kHalfLinePitch);
        const auto cell = [&](int i) { return CellEdges{k.cols[i], top, k.cols[i + 1], bottom}; };
        PrintTextInCell(name, 0, row, cols[0], cell(0), 0, false, 7);
        PrintTextInCell(line.unit, 0, row, cols[1], cell(1), 0, false, 7);
        // Figures right-aligned in their byte widths, whole.
        PrintFigureInCell(qty, 10, row, cols[2], cell(2));
        if (!m_opt.printAmounts) return;
        PrintFigureInCell(price, 11, row, cols[3], cell(3));
        PrintFigureInCell(amount, 13, row, cols[4], cell(4));
        PrintFigureInCell(vat, 12, row, cols[5], cell(5));
    };
    if (full()) {
        static const double cols[6] = {6, 54, 59, 70.5, 84, 100};
        print(16.5 + 2 * n, 0, cols);
    } else {
        static const double cols[6] = {9, 55, 62, 74, 87, 103};
        for (const double c : {0.0, kCopyRows}) print(HalfSheetLineRow(n) + c, formRows(c) - c, cols);
    }
}

void StatementPrinter::PrnSaleClosing()
{
    PrnSetFont(10, -1);
    // row: where the line prints; shift: how far its copy's cells lie below the upper copy's.
    auto onLine = [&](const std::function<void(double row, double shift)>& print) {
        const int n = m_nPageLineCnt;
        if (full()) print(16.5 + 2 * n, 0);
        else
            for (const double c : {0.0, kCopyRows}) print(HalfSheetLineRow(n) + c, formRows(c) - c);
    };
    if (m_opt.printQtyTotal) {
        if (m_nPageLineCnt == m_nLinesPerPage) PrnSaleNewPage();
        ++m_nPageLineCnt;
        const QString qty = FormatFigure(m_sheet.qtySum, g_nDecQty, true, false);
        const Cells& k = full() ? kFullCells : kHalfCells;
        onLine([&](double row, double shift) {
            PrintText(row, full() ? 7 : 9, QStringLiteral("[수량합계]"), 10, false);
            const double top = full() ? row - 0.62 : row - kHalfLineInset + shift, bottom = top + (full() ? 2 : kHalfLinePitch);
            PrintFigureInCell(qty, 10, row, full() ? 59 : 62, {k.cols[2], top, k.cols[3], bottom}, 10, false);
        });
    }
    if (m_nPageLineCnt < m_nLinesPerPage) {
        ++m_nPageLineCnt;
        onLine([&](double row, double) {
            if (full()) PrintText(row, 14, QStringLiteral("====  이  하  여  백  ===="), 10, false);
            else PrintText(row, 20, QStringLiteral("==== 이 하 여 백 ===="), 10, false);
        });
    }
    m_nLineNo = 0;
}

void StatementPrinter::PrnSaleTotals(bool bLast)
{
    m_nPageLineCnt = 0;
    if (m_opt.totalsFirstPage ? (m_bToPrinter && PrnPageNo() != 1) : !bLast) return;
    if (!m_opt.printAmounts) return;
    DecimalSum total = m_sheet.supply;
    total += m_sheet.vat;
    const QString& sign = m_opt.currency;
    auto money = [&](const DecimalSum& v) { return v.isZero() ? QString() : sign + amountText(v); };
    const QString supply = money(m_sheet.supply), vat = money(m_sheet.vat), sum = money(total);
    QString prev, cur;
    if (m_opt.printBalances) {
        prev = sign + balanceText(Decimal::fromText(m_sheet.prevBalance));
        cur = sign + balanceText(Decimal::fromText(m_sheet.curBalance));
    }
    PrnSetFont(11, 1);
    const Cells& k = full() ? kFullCells : kHalfCells;
    // Each right-aligned in its byte width from its column, whole and inside its cell.
    auto put = [&](double c, double row, double col, int bytes, int cell, const QString& text) {
        if (!text.isEmpty()) PrintFigureInCell(text, bytes, row + c, col, k.total(cell).down(formRows(c)), 11, true);
    };
    if (full()) {
        put(0, 64, 13, 13, 0, supply);
        put(0, 64, 31, 14, 1, vat);
        put(0, 64, 53, 13, 2, sum);
        put(0, 64, 74.7, 13, 4, cur);
        return;
    }
    for (const double c : {0.0, kCopyRows}) {
        put(c, 30, 17, 13, 0, supply);
        put(c, 30, 37, 14, 1, vat);
        put(c, 30, 59, 13, 2, sum);
        put(c, 30, 79.5, 13, 3, prev);
        put(c, 30, 100, 13, 4, cur);
    }
}

bool PrintStatement(StatementPrinter& printer, const std::function<void(FrmPrintPreview&)>& preparePreview)
{
    if (!printer.options().skipPreview) {
        auto prv = FrmPrintPreview::Load();
        if (preparePreview) preparePreview(*prv);
        printer.PrintSaleDoc(prv->picPaperTarget());
        const bool print = ShowPrintPreview(*prv);
        prv.reset();
        if (!print) return false;
    }
    return printer.PrintSaleDoc(nullptr);
}

} // namespace statements
