#include "statements/StatementPrint.h"

#include "controls/FormHelpers.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/CKoreanString.h"
#include "core/text/LeadingNumber.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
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
constexpr double kCopyRows = 35;

QString setting(const char* key) { return cfg::Get(QString::fromUtf8(key)); }
bool flag(const char* key) { return LeadingNumber(setting(key)) == 1; }

// "#,###": whole, separators, the empty text for 0.
QString amountText(Decimal v) { return v.isZero() ? QString() : v.round(0, RoundRule::HalfAway).toString(0, true); }
// "#,##0": the same with "0" for 0.
QString balanceText(Decimal v) { return v.round(0, RoundRule::HalfAway).toString(0, true); }

// A party's address: one line, or its two lines when longer than maxBytes.
void printAddress(const QString& line1, const QString& line2, int maxBytes, double row, double upper, double lower, double col)
{
    const QString joined = line1 + QLatin1Char(' ') + line2;
    if (LenByte(joined) > maxBytes) {
        PrintText(upper, col, line1, 0, false);
        PrintText(lower, col, line2, 0, false);
    } else {
        PrintText(row, col, joined, 0, false);
    }
}

} // namespace

StatementPrintOptions ReadStatementPrintOptions(cfg::MarginReader reader)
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
    o.offsetX = LeadingNumber(PrnSetting(cfg::marginLeftKey(kKind), cfg::marginDefault(kKind, false, reader))) / 2.54;
    o.offsetY = LeadingNumber(PrnSetting(cfg::marginTopKey(kKind), cfg::marginDefault(kKind, true, reader))) / 2.54;
    o.skipPreview = setting("거래명세표_미리보기생략") != QStringLiteral("0");
    o.copies = setting("거래명세표_2부인쇄") == QStringLiteral("1") ? 2 : 1;
    o.printer = cfg::Get(cfg::printerKey(kKind)).trimmed();
    return o;
}

QString StatementDateText(const QString& date)
{
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy년 MM월 dd일")) : QString();
}

QString HalfSheetPreviewNote()
{
    return QStringLiteral("- 미리보기는 실제출력위치와 다를 수 있으며, 양식은 인쇄되지 않습니다. (양식 구매문의: ") + SupportTelNo()
        + QLatin1Char(')');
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
        ShowInfoMsg(PrintFailedText());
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

    if (full()) {
        if (!s.seal.isNull()) PrintPicture(s.seal, 8.5, 48, seal, seal);
        if (!m_bToPrinter) Print_Form_DealList_A4All(0, 0);
        if (!sender.isEmpty()) PrintText(5, 80, sender, 9, false);
        PrnSetFont(10, -1);
        if (m_opt.printDate) PrintText(5.8, 14.5, date, 10, false);
        if (!account.isEmpty()) PrintText(5.8, 80, account, 10, false);
        if (!remark.isEmpty()) PrintText(1, 46, remark, 10, false);
        PrnSetFont(14, -1);
        if (S) PrintText(7.8, 27, s.fr[0], 14, true);
        PrintText(7.8, 77.5, s.to[0], 14, true);
        PrnSetFont(10, -1);
        if (S) {
            PrintCellText(s.supplierName, 24, 9.8, 15);
            PrintCellText(s.fr[1], 10, 9.8, 46);
        }
        PrintCellText(s.customerName, 25, 9.8, 65.5);
        PrintCellText(s.to[1], 18, 9.8, 96.5);
        if (S) printAddress(s.fr[2], s.fr[3], 40, 12, 11.5, 12.5, 15);
        printAddress(s.to[2], s.to[3], 47, 12, 11.5, 12.5, 65.5);
        if (S) {
            PrintCellText(s.fr[4], 14, 13.8, 15);
            PrintCellText(s.fr[5], 22, 13.8, 34.3);
        }
        PrintCellText(s.to[4], 16, 13.8, 65.5);
        PrintCellText(s.to[5], 26, 13.8, 87);
        return;
    }
    if (!s.seal.isNull()) {
        PrintPicture(s.seal, 5.5, 52, seal, seal);
        PrintPicture(s.seal, 5.5 + kCopyRows, 52, seal, seal);
    }
    if (!m_bToPrinter) Print_Form_DealList_A4Half(0, 0);
    if (!receiver.isEmpty()) PrintText(1, 9, receiver, 9, false);
    if (!sender.isEmpty()) PrintText(1.5 + kCopyRows, 9, sender, 9, false);
    if (!account.isEmpty()) PrintText(0.5 + kCopyRows, 9, account, 10, false);
    for (const double c : {0.0, kCopyRows}) {
        PrnSetFont(10, -1);
        if (m_opt.printDate) PrintText(c + 3, 16, date, 10, false);
        if (!remark.isEmpty()) PrintText(c + 1, 46, remark, 10, false);
        if (S) PrintText(c + 5, 27, s.fr[0], 14, true);
        PrintText(c + 5, 77.5, s.to[0], 14, true);
        PrnSetFont(10, -1);
        if (S) {
            PrintCellText(s.supplierName, 24, c + 6.8, 15);
            PrintCellText(s.fr[1], 10, c + 6.8, 46);
        }
        PrintCellText(s.customerName, 25, c + 6.8, 65.5);
        PrintCellText(s.to[1], 18, c + 6.8, 96.5);
        if (S) printAddress(s.fr[2], s.fr[3], 40, c + 9.1, c + 8.6, c + 9.6, 15);
        printAddress(s.to[2], s.to[3], 47, c + 9.1, c + 8.6, c + 9.6, 65.5);
        if (S) {
            PrintCellText(s.fr[4], 14, c + 11, 15);
            PrintCellText(s.fr[5], 22, c + 11, 34.3);
        }
        PrintCellText(s.to[4], 16, c + 11, 65.5);
        PrintCellText(s.to[5], 26, c + 11, 87);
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
    const QString qty = LPad(FormatNum(line.qty, g_nDecQty, true, false), 10);
    const QString price = LPad(FormatNum(line.price, g_nDecPrice, true, false), 11);
    const QString amount = LPad(amountText(line.amount), 13);
    const QString vat = LPad(amountText(line.vat), 12);
    PrnSetFont(10, 0);
    auto print = [&](double row, const double cols[6]) {
        PrintText(row, cols[0], name, 0, false);
        PrintText(row, cols[1], line.unit, 0, false);
        PrintText(row, cols[2], qty, 0, false);
        if (!m_opt.printAmounts) return;
        PrintText(row, cols[3], price, 0, false);
        PrintText(row, cols[4], amount, 0, false);
        PrintText(row, cols[5], vat, 0, false);
    };
    if (full()) {
        static const double cols[6] = {6, 54, 59, 70.5, 84, 100};
        print(16.5 + 2 * n, cols);
    } else {
        static const double cols[6] = {9, 55, 62, 74, 87, 103};
        for (const double c : {0.0, kCopyRows}) print(13.8 + n + c, cols);
    }
}

void StatementPrinter::PrnSaleClosing()
{
    PrnSetFont(10, -1);
    auto onLine = [&](const std::function<void(double row)>& print) {
        const int n = m_nPageLineCnt;
        if (full()) print(16.5 + 2 * n);
        else
            for (const double c : {0.0, kCopyRows}) print(13.8 + n + c);
    };
    if (m_opt.printQtyTotal) {
        if (m_nPageLineCnt == m_nLinesPerPage) PrnSaleNewPage();
        ++m_nPageLineCnt;
        const QString qty = LPad(FormatNum(m_sheet.qtySum, g_nDecQty, true, false), 10);
        onLine([&](double row) {
            PrintText(row, full() ? 7 : 9, QStringLiteral("[수량합계]"), 10, false);
            PrintText(row, full() ? 59 : 62, qty, 10, false);
        });
    }
    if (m_nPageLineCnt < m_nLinesPerPage) {
        ++m_nPageLineCnt;
        onLine([&](double row) {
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
    const Decimal total = m_sheet.supply + m_sheet.vat;
    const QString& sign = m_opt.currency;
    auto money = [&](Decimal v, int width) { return v.isZero() ? QString() : LPad(sign + amountText(v), width); };
    const QString supply = money(m_sheet.supply, 13), vat = money(m_sheet.vat, 14), sum = money(total, 13);
    QString prev, cur;
    if (m_opt.printBalances) {
        prev = LPad(sign + balanceText(Decimal::fromText(m_sheet.prevBalance)), 13);
        cur = LPad(sign + balanceText(Decimal::fromText(m_sheet.curBalance)), 13);
    }
    PrnSetFont(11, 1);
    auto put = [](double row, double col, const QString& text) {
        if (!text.isEmpty()) PrintText(row, col, text, 11, true);
    };
    if (full()) {
        put(64, 13, supply);
        put(64, 31, vat);
        put(64, 53, sum);
        put(64, 74.7, cur);
        return;
    }
    for (const double c : {0.0, kCopyRows}) {
        put(30 + c, 17, supply);
        put(30 + c, 37, vat);
        put(30 + c, 59, sum);
        put(30 + c, 79.5, prev);
        put(30 + c, 100, cur);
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
