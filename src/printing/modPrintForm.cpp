#include "printing/modPrintForm.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/settings/ServiceSettings.h"
#include "platform/AppDefaults.h"
#include "platform/SettingsStore.h"
#include "printing/modVBPrint.h"

#include <QStringList>

namespace printing {

namespace {

const QString kModule = QStringLiteral("modPrintForm");
const QString kFormFont = QStringLiteral("돋움체");

// A rule or box of a form: the outline of the rectangle between two corners
// (a rectangle whose corners share x or y is one straight rule).
struct Rule {
    double x1, y1, x2, y2;
    int width;
};

// A label at its top left corner.
struct Label {
    const char* text;
    double x, y;
    int size;
    bool bold;
};

PrintTarget& formTarget()
{
    PrintTarget* t = PrnTarget();
    if (!t) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    return *t;
}

// The settings the maker's programs share; a "1" drops a form's footer line.
bool footerDropped(const QString& key)
{
    return settings::GetSetting(QStringLiteral("벨란공통"), QStringLiteral("양식인쇄"), key) == QStringLiteral("1");
}

// What every form does first: its unit and font, transparent text.
void beginForm(const QString& proc, int unit)
{
    TrapStep(proc, UnitKind::Module, kModule, [&] { formTarget().SetScaleMode(unit); });
    TrapStep(proc, UnitKind::Module, kModule, [&] { formTarget().SetFontName(kFormFont); });
    TrapStep(proc, UnitKind::Module, kModule, [&] { formTarget().SetFontTransparent(true); });
}

// ... and last: black text, the unit in inches.
void endForm(const QString& proc)
{
    TrapStep(proc, UnitKind::Module, kModule, [&] { formTarget().SetForeColor(0); });
    TrapStep(proc, UnitKind::Module, kModule, [&] { formTarget().SetScaleMode(vbInches); });
}

// ---- tax invoice ----------------------------------------------------------------------

// Rules and boxes of one copy, inches from its corner. The amount block's
// thick box and the rule under the digit headers end where the amount digits
// end (kAmountEnd): after the tax digits on the tax invoice, after the supply
// digits on the invoice without VAT.
constexpr double kAmountEnd = -1;
constexpr double kSupplyDigitsEnd = 3.347;

const Rule kTaxBillRules[] = {
    {0, 0, kTaxBillWidth, kTaxBillHeight, 5},   // the copy's frame
    {0.188, 0.5, 3.3125, 1.1875, 5},           // supplier: registration number and name rows
    {3.5, 0.5, 6.8125, 0.855, 5},              // buyer: registration number row
    {0, 1.8125, kAmountEnd, 2.5, 5},           // date, blank count and amount digits
    {5.7505, 0, 5.7505, 0.5, 3},               // book / serial number block
    {6.2815, 0, 6.2815, 0.25, 3},
    {5.7505, 0.25, 6.8125, 0.25, 3},
    {0, 0.5, 6.8125, 1.8125, 3},               // parties block
    {0.188, 0.5, 0.188, 1.8125, 3},            // supplier's vertical label
    {0.875, 0.5, 0.875, 1.8125, 3},            // supplier's field labels
    {3.3125, 0.5, 3.3125, 1.8125, 3},          // end of the supplier's half
    {3.5, 0.5, 3.5, 1.8125, 3},                // buyer's vertical label
    {4.1875, 0.5, 4.1875, 1.8125, 3},          // buyer's field labels
    {1.9375, 1.5, 1.9375, 1.8125, 3},          // supplier 종 / 목
    {2.125, 1.5, 2.125, 1.8125, 3},
    {2.3125, 0.855, 2.3125, 1.1875, 3},        // supplier 성 / 명
    {2.5, 0.855, 2.5, 1.1875, 3},
    {5.3125, 1.5, 5.3125, 1.8125, 3},          // buyer 종 / 목
    {5.5, 1.5, 5.5, 1.8125, 3},
    {5.6875, 0.855, 5.6875, 1.1875, 3},        // buyer 성 / 명
    {5.875, 0.855, 5.875, 1.1875, 3},
    {0.188, 0.855, 3.3125, 1.5, 3},            // supplier's name and address rows
    {3.5, 1.1875, 6.8125, 1.5, 3},             // buyer's address row
    {0, 2, 6.8125, 2.5, 3},                    // amount block: under its titles, its bottom
    {0, 2.1875, kAmountEnd, 2.1875, 3},        // under the digit headers
    {0.4, 2, 0.74, 2.5, 3},                    // year / month / day cells
    {1.04, 1.8125, 1.04, 2.5, 3},              // date | blank count
    {1.5, 2, 1.5, 2.5, 3},                     // blank count | first digit
};

const Rule kTaxBillItemRules[] = {
    {0, 2.67, 6.8125, 3, 3},        // item rows
    {0, 3.33, 6.8125, 3.66, 3},
    {0, 3.99, 6.8125, 4.32, 3},
    {0.4375, 2.5, 2.5, 4.32, 3},    // 월일 | 품목·규격 | 단위
    {2.875, 2.5, 3.5, 4.32, 3},     // 단위 | 수량 | 단가
    {4.5, 2.5, 5.625, 4.32, 3},     // 단가 | 공급가액 | 세액
    {1.0625, 4.32, 2.0625, 4.81, 3},// 합계금액 | 현금 | 수표
    {3.125, 4.32, 4.1875, 4.81, 3}, // 수표 | 어음 | 외상미수금
    {5.25, 4.32, 5.25, 4.81, 3},    // the receipt-or-claim text
    {0, 4.5, 5.25, 4.5, 3},         // under the payment titles
};

// The print font's Hangul fill 0.93 of their size (the stationery's font
// less), so labels stacked closer than that apart would touch: the two-line
// labels of the address cell and of the title's brackets stand 0.135 inch
// apart, centred where the form puts them, and the footer starts below the
// frame's stroke.
constexpr double kStackTop = 1.2125;      // "사 업 장" (the form: 1.23)
constexpr double kStackBottom = 1.3525;   // "주    소" (1.35)
constexpr double kBracketTop = 0.12;      // "공  급  자" / "공급받는자" (0.125)
constexpr double kBracketBottom = 0.255;  // "보  관  용" (0.25)
constexpr double kTaxBillFooterY = kTaxBillHeight + 0.02;

// Labels of the supplier's and the buyer's halves.
const Label kTaxBillLabels[] = {
    {"책 번 호", 5.14, 0.0625, 10, true},
    {"일련번호", 5.14, 0.3, 10, true},
    {"권", 6.1, 0.0625, 10, true},
    {"호", 6.62, 0.0625, 10, true},
    {"(별지 제11호 서식)", 0.1, 0.35, 9, true},
    {"공", 0.03, 0.7, 10, true},
    {"급", 0.03, 1.1, 10, true},
    {"자", 0.03, 1.5, 10, true},
    {"등록번호", 0.24, 0.6, 10, true},
    {"상    호", 0.24, 0.87, 10, true},
    {"(법인명)", 0.24, 1.02, 10, true},
    {"사 업 장", 0.24, kStackTop, 10, true},
    {"주    소", 0.24, kStackBottom, 10, true},
    {"업    태", 0.24, 1.58, 10, true},
    {"성", 2.35, 0.87, 10, true},
    {"명", 2.35, 1.02, 10, true},
    {"(인)", 3.08, 0.97, 8, true},
    {"종", 1.97, 1.52, 10, true},
    {"목", 1.97, 1.66, 10, true},
    {"공", 3.34, 0.7, 10, true},
    {"급", 3.34, 0.9, 10, true},
    {"받", 3.34, 1.1, 10, true},
    {"는", 3.34, 1.3, 10, true},
    {"자", 3.34, 1.5, 10, true},
    {"등록번호", 3.55, 0.6, 10, true},
    {"상    호", 3.55, 0.87, 10, true},
    {"(법인명)", 3.55, 1.02, 10, true},
    {"사 업 장", 3.55, kStackTop, 10, true},
    {"주    소", 3.55, kStackBottom, 10, true},
    {"업    태", 3.55, 1.58, 10, true},
    {"성", 5.72, 0.87, 10, true},
    {"명", 5.72, 1.02, 10, true},
    {"(인)", 6.58, 0.97, 8, true},
    {"종", 5.34, 1.52, 10, true},
    {"목", 5.34, 1.66, 10, true},
    {"작    성", 0.25, 1.84, 10, true},
    {"공  급  가  액", 1.66, 1.84, 10, true},
};

const Label kTaxBillLowerLabels[] = {
    {"년", 0.125, 2.03, 10, true},
    {"월", 0.5, 2.03, 10, true},
    {"일", 0.84, 2.03, 10, true},
    {"공란수", 1.06, 2.03, 10, true},
};

const Label kTaxBillItemLabels[] = {
    {"월일", 0.08, 2.52, 10, true},
    {"품  목  / 규  격", 0.86, 2.52, 10, true},
    {"단위", 2.54, 2.52, 10, true},
    {"수  량", 2.96, 2.52, 10, true},
    {"단    가", 3.7, 2.52, 10, true},
    {"공 급 가 액", 4.67, 2.52, 10, true},
};

const Label kTaxBillPaymentLabels[] = {
    {"합 계 금 액", 0.11, 4.345, 10, true},
    {"현    금", 1.28, 4.345, 10, true},
    {"수    표", 2.31, 4.345, 10, true},
    {"어    음", 3.37, 4.345, 10, true},
    {"외상미수금", 4.35, 4.345, 10, true},
    {"이 금액을        함.", 5.3, 4.48, 10, true},
};

// ---- statement, half A4 ------------------------------------------------------------------

// The two-line labels of the totals row, 0.135 inch apart and centred in the
// row (the form: 4.60125 and 4.72625), so that they do not touch.
constexpr double kTotalsTop = 4.58625;
constexpr double kTotalsBottom = 4.72125;

const Label kHalfLabels[] = {
    {"일자", 0.09375, 0.09375, 10, true},
    {"인수자", 5.28125, 0.09375, 10, true},
    {"공", 0.03125, 0.5625, 10, true},
    {"급", 0.03125, 0.9375, 10, true},
    {"자", 0.03125, 1.3125, 10, true},
    {"등록", 0.1975, 0.40625, 8, false},
    {"번호", 0.1975, 0.5625, 8, false},
    {"상호", 0.1975, 0.79375, 8, false},
    {"주소", 0.1975, 1.10625, 8, false},
    {"업태", 0.1975, 1.45, 8, false},
    {"성", 2.34375, 0.73125, 8, false},
    {"명", 2.34375, 0.8625, 8, false},
    {"종", 1.59375, 1.3875, 8, false},
    {"목", 1.59375, 1.51875, 8, false},
    {"공", 3.40625, 0.5625, 10, true},
    {"급", 3.40625, 0.7375, 10, true},
    {"받", 3.40625, 0.9375, 10, true},
    {"는", 3.40625, 1.11875, 10, true},
    {"자", 3.40625, 1.3125, 10, true},
    {"등록", 3.5725, 0.40625, 8, false},
    {"번호", 3.5725, 0.5625, 8, false},
    {"상호", 3.5725, 0.79375, 8, false},
    {"주소", 3.5725, 1.10625, 8, false},
    {"업태", 3.5725, 1.45, 8, false},
    {"성", 5.71875, 0.73125, 8, false},
    {"명", 5.71875, 0.8625, 8, false},
    {"종", 5.09375, 1.3875, 8, false},
    {"목", 5.09375, 1.51875, 8, false},
    {"품  목  (규  격)", 1.0, 1.78125, 10, true},
    {"단 위", 3.1625, 1.78125, 10, true},
    {"수 량", 3.78125, 1.78125, 10, true},
    {"단 가", 4.625, 1.78125, 10, true},
    {"금 액", 5.5625, 1.78125, 10, true},
    {"세 액", 6.5625, 1.78125, 10, true},
    {"공급", 0.0625, kTotalsTop, 10, true},
    {"가액", 0.0625, kTotalsBottom, 10, true},
    {"세", 1.78125, kTotalsTop, 10, true},
    {"액", 1.78125, kTotalsBottom, 10, true},
    {"합", 3.15625, kTotalsTop, 10, true},
    {"계", 3.15625, kTotalsBottom, 10, true},
    {"전미수", 4.5, 4.71375, 8, false},
    {"미수금", 5.875, 4.71375, 8, false},
};

// The rules of one half-page copy, in their drawing order.
QList<Rule> halfRules()
{
    QList<Rule> r = {
        {0, 0.34375, 7.25, 4.875, 5},         // body frame
        {2.5625, -0.1025, 4.875, 0.28125, 5}, // title box
        {0, 0, 2.5, 0.34375, 5},              // date box
        {5.25, 0, 7.25, 0.34375, 5},          // receiver box
        {5.75, 0, 5.75, 0.34375, 3},
        {0.1875, 0.34375, 0.1875, 1.65625, 3},
        {0.4375, 0, 0.4375, 1.65625, 3},
        {1.5625, 1.34375, 1.5625, 1.65625, 3},
        {1.75, 1.34375, 1.75, 1.65625, 3},
        {2.3125, 0.6875, 2.3125, 1.0, 3},
        {2.5, 0.6875, 2.5, 1.0, 3},
        {3.375, 0.34375, 3.375, 1.65625, 3},
        {3.5625, 0.34375, 3.5625, 4.57, 3},
        {3.8125, 0.34375, 3.8125, 1.65625, 3},
        {5.0625, 1.34375, 5.0625, 1.65625, 3},
        {5.25, 1.34375, 5.25, 1.65625, 3},
        {5.6875, 0.6875, 5.6875, 1.0, 3},
        {5.875, 0.6875, 5.875, 1.0, 3},
    };
    for (double y : {0.6875, 1.0, 1.34375}) r.append({0.1875, y, 3.375, y, 3});
    r.append({0, 1.65625, 7.25, 1.65625, 5});
    for (double y : {0.6875, 1.0, 1.34375}) r.append({3.5625, y, 7.25, y, 3});
    r.append({0, 2.0625, 7.25, 2.0625, 5});
    for (double y : {2.412, 2.744, 3.076, 3.408, 3.74, 4.072, 4.404}) r.append({0, y, 7.25, y, 3});
    r.append({0, 4.57, 7.25, 4.57, 3});
    for (double x : {3.125, 3.5625, 4.375, 5.25, 6.25}) r.append({x, 1.65625, x, 4.57, 3});
    for (double x : {0.4375, 1.75, 1.9375, 3.125, 3.3125, 4.5, 4.875, 5.875, 6.25}) r.append({x, 4.57, x, 4.875, 3});
    return r;
}

} // namespace

QString TaxBillFooterContact()
{
    QStringList parts{SupportTelNo().trimmed(),
                      defaults::Get(QStringLiteral("외부연결"), QStringLiteral("HomePage")).trimmed()};
    parts.removeAll(QString());
    if (parts.isEmpty()) return QString();
    return QStringLiteral("프로그램.용지문의:") + parts.join(QLatin1Char(' '));
}

QString DealListFooterContact()
{
    const QString tel = SupportTelNo().trimmed();
    if (tel.isEmpty()) return QString();
    return QStringLiteral("프로그램.용지문의:벨란(") + tel + QLatin1Char(')');
}

// ---- tax invoice ----------------------------------------------------------------------

void Print_Form_TaxBill_Sub(double x0, double y0, long nColor, bool bSupplierCopy, int nKind)
{
    const bool invoice = nKind != kTaxBillTaxInvoice;
    const double amountEnd = invoice ? kSupplyDigitsEnd : 5;
    auto box = [&](const Rule& r) {
        const double x2 = r.x2 == kAmountEnd ? amountEnd : r.x2;
        PrintLine_raw(x0 + r.x1, y0 + r.y1, x0 + x2, y0 + r.y2, r.width, nColor, 0, vbSolid);
    };
    auto text = [&](const QString& s, double x, double y, int size, bool bold) {
        PrintText_raw(x0 + x, y0 + y, s, nColor, size, bold);
    };
    auto labels = [&](const auto& list) {
        for (const Label& l : list) text(QString::fromUtf8(l.text), l.x, l.y, l.size, l.bold);
    };

    for (const Rule& r : kTaxBillRules) box(r);
    // The digit cells: 11 of the supply amount, then 10 of the tax; the rule
    // between the two fields reaches up through the titles. The invoice
    // without VAT has the supply digits only.
    const int lastDigitRule = invoice ? 10 : 20;
    for (int i = 1; i <= lastDigitRule; ++i) {
        const double x = 1.51 + 0.167 * i;
        box({x, i == 11 ? 1.8125 : 2, x, 2.5, 3});
    }
    for (const Rule& r : kTaxBillItemRules) box(r);

    text(invoice ? QStringLiteral("계    산    서(      )") : QStringLiteral("세 금 계 산 서(      )"), 1.5, 0.125, 18,
         true);
    text(bSupplierCopy ? QStringLiteral("공  급  자") : QStringLiteral("공급받는자"), 3.39, kBracketTop, 10, true);
    text(QStringLiteral("보  관  용"), 3.385, kBracketBottom, 10, true);
    labels(kTaxBillLabels);
    text(invoice ? QStringLiteral("        비") : QStringLiteral("세      액"), 3.8, 1.84, 10, true);
    text(invoice ? QStringLiteral("      고") : QStringLiteral("비      고"), 5.5, 1.84, 10, true);
    labels(kTaxBillLowerLabels);
    const QString digits = invoice ? QStringLiteral("백십억천백십만천백십일")
                                   : QStringLiteral("백십억천백십만천백십일십억천백십만천백십일");
    for (int k = 0; k < digits.size(); ++k) text(digits.mid(k, 1), 1.52 + 0.167 * k, 2.03, 10, true);
    labels(kTaxBillItemLabels);
    text(invoice ? QStringLiteral("비    고") : QStringLiteral("세    액"), 5.92, 2.52, 10, true);
    labels(kTaxBillPaymentLabels);

    if (!footerDropped(QStringLiteral("계산서A4반장PR제거"))) {
        text(g_sAppName, 0.125, kTaxBillFooterY, 8, false);
        if (const QString contact = TaxBillFooterContact(); !contact.isEmpty()) text(contact, 3, kTaxBillFooterY, 8, false);
    }
}

void Print_Form_TaxBill(double dX, double dY, int nKind, int nCopies)
{
    const QString proc = QStringLiteral("Print_Form_TaxBill");
    auto step = [&](auto&& fn) { TrapStep(proc, UnitKind::Module, kModule, fn); };
    beginForm(proc, vbInches);
    const double top = dY / 6.0 + 0.1875;
    const double left = dX / 12.0 + 0.625;
    if (nCopies == kTaxBillBothCopies || nCopies == kTaxBillSupplierCopy)
        step([&] { Print_Form_TaxBill_Sub(left, top, kFormRed, true, nKind); });
    if (nCopies == kTaxBillBothCopies)
        step([&] {
            PrintLine_raw(left, top + kTaxBillCutLineY, left + kTaxBillWidth, top + kTaxBillCutLineY, 1, 0, 0, vbDash);
        });
    if (nCopies == kTaxBillBothCopies || nCopies == kTaxBillBuyerCopy)
        step([&] { Print_Form_TaxBill_Sub(left, top + kTaxBillLowerCopyY, kFormBlue, false, nKind); });
    endForm(proc);
}

// ---- statement, full A4 ---------------------------------------------------------------------

void Print_Form_DealList_A4All(double dX, double dY)
{
    const QString proc = QStringLiteral("Print_Form_DealList_A4All");
    auto step = [&](auto&& fn) { TrapStep(proc, UnitKind::Module, kModule, fn); };
    beginForm(proc, vbCentimeters);
    const double T = dY / 6.0 * 2.54 + 2.2;
    const double L = dX / 12.0 * 2.54 + 0.8;
    auto box = [&](double x1, double y1, double x2, double y2, int width) {
        step([&] { PrintLine_raw(L + x1, T + y1, L + x2, T + y2, width, kFormBlue, 0, vbSolid); });
    };
    auto text = [&](const QString& s, double x, double y, int size, bool bold = false) {
        step([&] { PrintText_raw(L + x, T + y, s, kFormBlue, size, bold); });
    };
    // One text drawn at each of several heights.
    auto column = [&](const QStringList& texts, double x, const QList<double>& ys, int size) {
        for (int i = 0; i < texts.size(); ++i) text(texts.at(i), x, ys.at(i), size);
    };

    box(0, 0, 6.3, 0.9, 2);   // date box
    box(6.5, 0, 12, 0.8, 1);  // title box
    text(QStringLiteral("일자"), 0.25, 0.3, 11);
    text(QStringLiteral("거 래 명 세 표"), 7, 0.1, 18, true);
    box(0, 0.9, 18.5, 25.5, 3);   // main frame
    box(0.6, 0.9, 0.6, 4.3, 1);
    box(1.3, 0, 1.3, 4.3, 1);
    box(4, 3.45, 4, 4.3, 1);
    box(4.5, 3.45, 4.5, 4.3, 1);
    box(5.9, 1.8, 5.9, 2.6, 1);
    box(6.4, 1.8, 6.4, 2.6, 1);
    box(8.5, 0.9, 8.5, 4.3, 1);
    box(9, 0.9, 9, 4.3, 1);
    box(9.7, 0.9, 9.7, 4.3, 1);
    box(12.8, 3.45, 12.8, 4.3, 1);
    box(13.3, 3.45, 13.3, 4.3, 1);
    box(14.3, 1.8, 14.3, 2.6, 1);
    box(14.8, 1.8, 14.8, 2.6, 1);
    for (double y : {1.8, 2.6, 3.45}) box(0.6, y, 8.5, y, 1);
    for (double y : {1.8, 2.6, 3.45}) box(9, y, 18.5, y, 1);

    const QStringList supplier{QStringLiteral("공"), QStringLiteral("급"), QStringLiteral("자")};
    const QStringList buyer{QStringLiteral("공"), QStringLiteral("급"), QStringLiteral("받"), QStringLiteral("는"),
                            QStringLiteral("자")};
    const QStringList name{QStringLiteral("성"), QStringLiteral("명")};
    const QStringList item{QStringLiteral("종"), QStringLiteral("목")};
    column(supplier, 0.15, {1.4, 2.4, 3.4}, 10);
    column({QStringLiteral("등록"), QStringLiteral("번호"), QStringLiteral("상호"), QStringLiteral("주소"),
            QStringLiteral("업태")},
           0.65, {1, 1.4, 2.05, 2.9, 3.7}, 9);
    column(name, 6, {1.85, 2.25}, 9);
    column(item, 4.1, {3.55, 3.95}, 9);
    column(buyer, 8.6, {1.4, 1.9, 2.4, 2.9, 3.4}, 10);
    column({QStringLiteral("등록"), QStringLiteral("번호"), QStringLiteral("상호"), QStringLiteral("주소")}, 9.05,
           {1, 1.4, 2.05, 2.9}, 9);
    column(name, 14.4, {1.85, 2.25}, 9);
    text(QStringLiteral("업태"), 9.05, 3.7, 9);
    column(item, 12.87, {3.55, 3.95}, 9);

    box(0, 4.3, 18.5, 4.3, 2);   // item header
    text(QStringLiteral("일자      품  목  /  규  격"), 0.9, 4.6, 11);
    text(QStringLiteral("단위"), 8.1, 4.6, 11);
    text(QStringLiteral("수  량"), 9.5, 4.6, 11);
    text(QStringLiteral("단  가"), 11.6, 4.6, 11);
    text(QStringLiteral("금  액"), 14.2, 4.6, 11);
    text(QStringLiteral("세  액"), 16.7, 4.6, 11);
    box(0, 5.35, 18.5, 5.35, 2);

    // The item rules lie on the engine's row grid, where the statement prints
    // its item lines (two rows a line): 0.02 inch above every second row.
    step([&] { formTarget().SetScaleMode(vbInches); });
    for (int i = 0; i < 20; ++i) {
        const double y = (dY + 20 + 2 * i) / 6.0 - 0.02;
        const double x = dX / 12.0 + 0.31;
        step([&] { PrintLine_raw(x, y, x + 7.28, y, 1, kFormBlue, 0, vbSolid); });
    }
    step([&] { formTarget().SetScaleMode(vbCentimeters); });

    for (double x : {8.0, 9.0, 11.2, 13.3, 16.0}) box(x, 4.3, x, 23.15, 1);
    box(1.2, 23.15, 1.2, 25.5, 1);
    for (double x : {4.3, 4.8, 7.6, 8.1, 11.1, 12.1, 14.7, 15.75}) box(x, 24.6, x, 25.5, 1);
    box(0, 23.15, 18.5, 23.15, 1);
    box(0, 24.6, 18.5, 24.6, 1);

    column({QStringLiteral("비"), QStringLiteral("고")}, 0.45, {23.2, 23.9}, 10);
    column({QStringLiteral("공급"), QStringLiteral("가액")}, 0.25, {24.7, 25.1}, 10);
    column({QStringLiteral("세"), QStringLiteral("액")}, 4.4, {24.7, 25.1}, 10);
    column({QStringLiteral("합"), QStringLiteral("계")}, 7.7, {24.7, 25.1}, 10);
    text(QStringLiteral("미수금"), 11.15, 24.9, 8);
    text(QStringLiteral("인수자"), 14.75, 24.9, 9);

    if (!footerDropped(QStringLiteral("명세표A4전체PR제거"))) {
        text(g_sAppName, 0.2, 25.6, 11);
        if (const QString contact = DealListFooterContact(); !contact.isEmpty()) text(contact, 13, 25.6, 9);
    }
    endForm(proc);
}

// ---- statement, half A4 ---------------------------------------------------------------------

void Print_Form_DealList_A4Half_Sub(double x0, double y0, long nColor, bool bUpperCopy)
{
    const QString proc = QStringLiteral("Print_Form_DealList_A4Half_Sub");
    auto step = [&](auto&& fn) { TrapStep(proc, UnitKind::Module, kModule, fn); };
    auto text = [&](const QString& s, double x, double y, int size, bool bold) {
        step([&] { PrintText_raw(x0 + x, y0 + y, s, nColor, size, bold); });
    };
    for (const Rule& r : halfRules())
        step([&] { PrintLine_raw(x0 + r.x1, y0 + r.y1, x0 + r.x2, y0 + r.y2, r.width, nColor, 0, vbSolid); });
    text(QStringLiteral("거 래 명 세 표"), 2.75, -0.05, 20, true);
    if (bUpperCopy)
        text(QStringLiteral("(공급자 보관용)"), 6.125, -0.15625, 10, true);
    else
        text(QStringLiteral("(공급받는자 보관용)"), 5.75, -0.15625, 10, true);
    for (const Label& l : kHalfLabels) text(QString::fromUtf8(l.text), l.x, l.y, l.size, l.bold);
}

void Print_Form_DealList_A4Half(double dX, double dY)
{
    const QString proc = QStringLiteral("Print_Form_DealList_A4Half");
    beginForm(proc, vbInches);
    const double Y0 = dY / 6.0 + 0.40875;
    const double X0 = dX / 12.0 + 0.5;
    Print_Form_DealList_A4Half_Sub(X0, Y0, kFormRed, true);
    TrapStep(proc, UnitKind::Module, kModule,
             [&] { PrintLine_raw(X0, Y0 + 5.3125, X0 + 7.25, Y0 + 5.3125, 3, 0, 0, vbSolid); });
    Print_Form_DealList_A4Half_Sub(X0, Y0 + kDealHalfLowerCopyY, kFormBlue, false);
    endForm(proc);
}

} // namespace printing
