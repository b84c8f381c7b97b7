// The worked example printed from the aggregate-table window onto the PDF
// device: the first quarter's tax invoices of the submitting office (four
// sheets: one of purchases, three of sales), the values and where they
// stand, then the third quarter's period line. Expected values follow from
// the invoices of the fixture.
#include "AggregateFixture.h"

#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRTerm.h"
#include "taxinvoice/FrmTax_tot.h"

#include <QDir>
#include <QPushButton>
#include <algorithm>
#include <cmath>

using namespace aggtest;
using testsupport::PdfText;
using testsupport::PdfWord;
using testsupport::PreviewStandIn;

namespace {

constexpr double kTol = 0.5;   // points

// Centimetres on the form to points on the page (left margin 1.5, top 1 + 2.0).
double ptX(double cm) { return (cm + 1.5) / 2.54 * 72; }
double ptY(double cm) { return (cm + 3.0) / 2.54 * 72; }
double cmX(double pt) { return pt * 2.54 / 72 - 1.5; }

class AggregatePrintTest : public AggregateTest {
protected:
    void TearDown() override
    {
        w.reset();
        AggregateTest::TearDown();
    }
    PdfText printPeriod(const QString& from, const QString& to)
    {
        if (!w) {
            w = std::make_unique<taxinvoice::FrmTax_tot>();
            showActive(w.get());
        }
        w->hmDate->SetText1(from);
        w->hmDate->SetText2(to);
        w->btnQuery->click();
        preview.answer({PreviewStandIn::Print});
        const qsizetype before = devices.files().size();
        w->btnPrint->click();
        if (devices.files().size() == before) return PdfText{};
        return testsupport::ReadPdfText(devices.lastFile());
    }
    static const PdfWord* word(const PdfText& pdf, const QString& text, int page)
    {
        const PdfWord* found = pdf.find(text, page);
        if (!found) ADD_FAILURE() << "not printed: " << text.toStdString() << " on page " << page;
        return found;
    }
    // A word of the line at y (one fitted smaller stands lower in its band).
    static bool onLine(const PdfWord& w, double y)
    {
        const double centre = (w.yMin + w.yMax) / 2;
        return std::abs(w.yMin - ptY(y)) < kTol || (centre > ptY(y) && centre < ptY(y + 0.5));
    }
    // The words of a line between two x (cm), left to right.
    static QStringList line(const PdfText& pdf, int page, double y, double from, double to)
    {
        QList<PdfWord> found;
        for (const PdfWord& w : pdf.onPage(page))
            if (onLine(w, y) && w.xMin > ptX(from) && w.xMax < ptX(to) + kTol) found << w;
        std::sort(found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        QStringList out;
        for (const PdfWord& w : found) out << w.text;
        return out;
    }
    // The right edges (cm) of a line's words between two x, left to right.
    static QList<double> rights(const PdfText& pdf, int page, double y, double from, double to)
    {
        QList<double> out;
        for (const PdfWord& w : pdf.onPage(page))
            if (onLine(w, y) && w.xMin > ptX(from) && w.xMax < ptX(to) + kTol) out << cmX(w.xMax);
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
    std::unique_ptr<taxinvoice::FrmTax_tot> w;
};

TEST_F(AggregatePrintTest, TheFirstQuarterOnPaper)
{
    workedExample();
    const PdfText pdf = printPeriod(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"));
    ASSERT_EQ(pdf.pages, 4);
    ASSERT_EQ(preview.shown().size(), 1);
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    // To look at: <build>/forms/sumbill-worked-<page>.png.
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/forms");
    QDir().mkpath(dir);
    for (int p = 1; p <= 4; ++p) testsupport::RenderPdfPage(devices.lastFile(), p, dir + QStringLiteral("/sumbill-worked-%1").arg(p), 100);
    preview.shown().at(0).page.save(dir + QStringLiteral("/sumbill-worked-preview.png"));

    // Sheets: titles, form numbers and page markers.
    const char* titles[] = {"매입처별 세금계산서 합계표(갑)", "매출처별 세금계산서 합계표(갑)", "매출처별 세금계산서 합계표(을)",
                            "매출처별 세금계산서 합계표(을)"};
    const char* forms[] = {"[별지 제20호의 3 서식(1)] (2002.4.12. 개정)", "[별지 제20호의 2 서식(1)] (2002.4.12. 개정)",
                           "[별지 제20호의 2 서식(2)] (2002.4.12. 개정)", "[별지 제20호의 2 서식(2)] (2002.4.12. 개정)"};
    const char* markers[] = {"(   1)쪽", "(   1)쪽", "(   2)쪽", "(   3)쪽"};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        word(pdf, QString::fromUtf8(titles[p - 1]), p);
        word(pdf, QString::fromUtf8(forms[p - 1]), p);
        word(pdf, QString::fromUtf8(markers[p - 1]), p);
        word(pdf, QStringLiteral("( 2024 년    1 기)"), p);
    }

    // The submitter block of the first sheets, exactly as stored in the office row.
    for (int p : {1, 2}) {
        const struct {
            const char* text;
            double x, y;
        } values[] = {{"123-45-67890", 3.7, 2.65}, {"벨란상사", 11.5, 2.65}, {"홍길동", 3.7, 3.45},
                      {"서울시 강남구 '역삼' \\로 1", 11.5, 3.3}, {"101호", 11.5, 3.7},
                      {"2024년01월01일~2024년03월31일", 3.7, 4.35}, {"2024년 04월 25일", 11.5, 4.25}};
        for (const auto& v : values)
            if (auto* found = word(pdf, QString::fromUtf8(v.text), p)) {
                EXPECT_NEAR(found->xMin, ptX(v.x), kTol) << v.text;
                EXPECT_NEAR(found->yMin, ptY(v.y), kTol) << v.text;
            }
    }

    // Purchases: the two customers, their total line (customers, invoices, amount, tax).
    EXPECT_EQ(line(pdf, 1, 13.4, 0.3, 17.1),
              (QStringList{"1", "111-11-11111", "가나상사", "1", "300", "000", "30", "000"}));
    EXPECT_EQ(line(pdf, 1, 13.4 + 0.945, 0.3, 17.1),
              (QStringList{"2", "777-77-77777", "반품상사", "1", "-50", "000", "-5", "000"}));
    EXPECT_EQ(line(pdf, 1, 7.5, 2.2, 17.1), (QStringList{"2", "2", "250", "000", "25", "000"}));
    EXPECT_EQ(rights(pdf, 1, 7.5, 5.5, 17.1).size(), 4);
    EXPECT_TRUE(line(pdf, 1, 8.6, 0.3, 17.1).isEmpty());

    // Sales: the total over all 32 customers, the business and resident lines.
    EXPECT_EQ(line(pdf, 2, 7.5, 2.2, 17.1),
              (QStringList{"32", "34", "1", "200", "005", "061", "234.5", "120", "000", "456", "123.45"}));
    const QList<double> edges = rights(pdf, 2, 7.5, 5.5, 17.1);
    const QList<double> expected = {6.5, 7.6, 8.7, 9.8, 10.9, 13.4, 14.5, 15.6, 16.7};
    ASSERT_EQ(edges.size(), expected.size());
    for (int i = 0; i < edges.size(); ++i) EXPECT_NEAR(edges.at(i), expected.at(i), 0.02) << i;
    EXPECT_EQ(line(pdf, 2, 8.6, 2.2, 17.1),
              (QStringList{"30", "32", "1", "200", "005", "031", "234.5", "120", "000", "453", "123.45"}));
    EXPECT_EQ(line(pdf, 2, 9.7, 2.2, 17.1), (QStringList{"2", "2", "30", "000", "3", "000"}));

    // Lines by short name; the long name fitted into its cell, all of it.
    EXPECT_EQ(line(pdf, 2, 13.4, 0.3, 17.1),
              (QStringList{"1", "111-11-11111", "가나상사", "3", "1", "700", "000", "120", "000"}));
    const double y2 = 13.4 + 0.945;
    const QRectF cell(QPointF(ptX(3.8), ptY(y2 - 0.35)), QPointF(ptX(6.2), ptY(y2 + 0.595)));
    const QList<PdfWord> name = testsupport::WordsIn(pdf, 2, cell);
    EXPECT_EQ(testsupport::Joined(name), QStringLiteral("주식회사아주아주긴이름의거래처"));
    EXPECT_TRUE(cell.adjusted(-kTol, -kTol, kTol, kTol).contains(testsupport::BoxOf(name)));
    EXPECT_EQ(line(pdf, 2, 13.4 + 2 * 0.945, 0.3, 17.1),
              (QStringList{"3", "8001011234567", "김개인", "1", "10", "000", "1", "000"}));
    EXPECT_EQ(line(pdf, 2, 13.4 + 3 * 0.945, 0.3, 17.1),
              (QStringList{"4", "888-88-88888", "소수상사", "1", "1", "234.5", "123.45"}));
    EXPECT_EQ(line(pdf, 2, 13.4 + 4 * 0.945, 0.3, 17.1),
              (QStringList{"5", "800101-1234567", "이개인", "1", "20", "000", "2", "000"}));
    EXPECT_EQ(line(pdf, 2, 13.4 + 9 * 0.945, 0.3, 17.1),
              (QStringList{"10", "500-00-00005", "일반거래처05", "1", "50", "000", "5", "000"}));
    // The first continuation sheet: lines 11 to 30 from y 3.9.
    EXPECT_EQ(line(pdf, 3, 3.9, 0.3, 17.1), (QStringList{"11", "500-00-00006", "일반거래처06", "1", "60", "000", "6", "000"}));
    EXPECT_EQ(line(pdf, 3, 3.9 + 19 * 0.945, 0.3, 17.1),
              (QStringList{"30", "500-00-00025", "일반거래처25", "1", "250", "000", "25", "000"}));
    // The second: the 조 amount, and the customer without a short name last, by its trade name.
    EXPECT_EQ(line(pdf, 4, 3.9, 0.3, 17.1),
              (QStringList{"31", "666-66-66666", "조단위건설", "1", "1", "200", "000", "000", "000", "120", "000", "000", "000"}));
    EXPECT_EQ(line(pdf, 4, 3.9 + 0.945, 0.3, 17.1),
              (QStringList{"32", "222-22-22222", "하늘상회", "1", "50", "000", "5", "000"}));
    EXPECT_TRUE(line(pdf, 4, 3.9 + 2 * 0.945, 0.3, 17.1).isEmpty());
    // Neither the customer whose only invoice has no lines nor the tax-free one.
    EXPECT_TRUE(pdf.containing(QStringLiteral("빈계산서")).isEmpty());
    EXPECT_TRUE(pdf.containing(QStringLiteral("면세농산")).isEmpty());
}

TEST_F(AggregatePrintTest, APeriodEndingInSeptemberIsTheSecondHalf)
{
    workedExample();
    const PdfText pdf = printPeriod(QStringLiteral("2024-07-01"), QStringLiteral("2024-09-30"));
    ASSERT_EQ(pdf.pages, 1);
    if (auto* h = word(pdf, QStringLiteral("( 2024 년    2 기)"), 1)) {
        EXPECT_NEAR((h->xMin + h->xMax) / 2, ptX(8.55), kTol);
        EXPECT_NEAR(h->yMin, ptY(0.8), kTol);
    }
    word(pdf, QStringLiteral("2024년07월01일~2024년09월30일"), 1);
    EXPECT_EQ(line(pdf, 1, 7.5, 2.2, 17.1), (QStringList{"2", "2", "78", "000", "7", "800"}));
    EXPECT_EQ(line(pdf, 1, 13.4, 0.3, 17.1), (QStringList{"1", "111-11-11111", "가나상사", "1", "70", "000", "7", "000"}));
    EXPECT_EQ(line(pdf, 1, 13.4 + 0.945, 0.3, 17.1),
              (QStringList{"2", "222-22-22222", "하늘상회", "1", "8", "000", "800"}));
}

} // namespace
