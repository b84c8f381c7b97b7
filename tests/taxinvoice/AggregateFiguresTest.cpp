// The aggregate table of sales tax invoices with the shipped settings and a
// table of amounts (thirteen and fifteen digits, a total of sixteen, negative
// ones, two decimals): the figures of the totals block and of the detail
// lines read back from the PDF, their digit groups joined, are the stored
// ones, and every group stands between its ticks (no rule passes through a
// text).
#include "FiguresOnPaper.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"

#include "core/text/Today.h"
#include "printing/modVBPrint.h"
#include "taxinvoice/modSumBill.h"

#include <QDir>
#include <gtest/gtest.h>

using testsupport::FigureCell;
using testsupport::PreviewStandIn;
using testsupport::presenter;
using namespace taxinvoice;

namespace {

struct Amounts {
    const char* name;
    const char* price;   // of each of the two partners
    const char* vat;
};

const Amounts kAmounts[] = {
    {"thirteen", "1234567890123", "123456789012"},
    {"fifteen", "123456789012345", "12345678901234"},
    {"sixteenTotal", "999999999999999", "99999999999999"},
    {"negative", "-1234567890", "-123456789"},
    {"decimals", "1061234.56", "106123.46"},
};

// The case by its name in the test's name and messages.
void PrintTo(const Amounts& a, std::ostream* os) { *os << a.name; }

std::string caseName(const ::testing::TestParamInfo<Amounts>& info) { return info.param.name; }

class AggregateFigures : public ::testing::TestWithParam<Amounts> {
protected:
    void SetUp() override
    {
        today = std::make_unique<TodayOverride>(QDate(2024, 4, 25));
        ASSERT_TRUE(SumBill_Init(QStringLiteral(APP_DATA_SOURCE_DIR), SumBillTemplateName()));
    }
    void TearDown() override { SumBill_Close(); }

    std::unique_ptr<TodayOverride> today;
    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
};

} // namespace

TEST_P(AggregateFigures, EveryFigureIsTheStoredOneBetweenItsTicks)
{
    const Amounts& a = GetParam();
    const Decimal price = *Decimal::parse(QString::fromLatin1(a.price)), vat = *Decimal::parse(QString::fromLatin1(a.vat));
    ASSERT_TRUE(SumBill_EditUser(QStringLiteral("123-45-67890"), QStringLiteral("벨란상사"), QStringLiteral("홍길동"),
                                 QStringLiteral("서울시 강남구"), QStringLiteral("101호")));
    QString date3;
    ASSERT_TRUE(SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3));
    // A business and a person, the same amounts each.
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("214-86-12345"), QStringLiteral("가나상사"), 3, price, vat, QStringLiteral("가"), 1, QString()));
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("800101-1234567"), QStringLiteral("홍길순"), 2, price, vat, QStringLiteral("나"), 1, QString()));
    printing::PassRecorder rec;
    preview.answer({PreviewStandIn::Print});
    SumBill_Print();
    ASSERT_EQ(devices.files().size(), 1) << presenter().texts().join('|').toStdString();
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    const printing::RecordedPass pr = rec.printerPasses().value(0);
    const QList<testsupport::PrintedRun> runs = testsupport::RunsOf(pdf, 1);
    EXPECT_TRUE(testsupport::NoRuleThroughAGlyph(pr));
    EXPECT_TRUE(testsupport::NoTextOverlapsAnother(runs));

    DecimalSum twice;
    twice += price;
    twice += price;
    DecimalSum twiceVat;
    twiceVat += vat;
    twiceVat += vat;
    const auto rect = [&](double x1, double y1, double x2, double y2) {
        return testsupport::CmRect(x1, y1, x2, y2, pr.offsetX, pr.offsetY);
    };
    QList<FigureCell> figures = {
        {QStringLiteral("partners"), rect(2.2, 7.1, 4.2, 8.2), Decimal::fromInt(2)},
        {QStringLiteral("invoices"), rect(4.2, 7.1, 5.5, 8.2), Decimal::fromInt(5)},
        {QStringLiteral("business amount"), rect(5.5, 8.2, 11.2, 9.3), price},
        {QStringLiteral("business tax"), rect(11.2, 8.2, 17.1, 9.3), vat},
        {QStringLiteral("resident amount"), rect(5.5, 9.3, 11.2, 10.4), price},
        {QStringLiteral("resident tax"), rect(11.2, 9.3, 17.1, 10.4), vat},
    };
    for (int n = 1; n <= 2; ++n) {
        const double top = 13.05 + 0.945 * (n - 1), bottom = top + 0.945;
        figures << FigureCell{QStringLiteral("line %1 amount").arg(n), rect(7.1, top, 11.6, bottom), price}
                << FigureCell{QStringLiteral("line %1 VAT").arg(n), rect(11.6, top, 16.2, bottom), vat};
    }
    testsupport::ExpectFiguresInCells(runs, figures);
    // The total line (two fifteen-digit amounts make sixteen digits), read as its text.
    for (const auto& [field, cell, expected] : {std::tuple{"total amount", rect(5.5, 7.1, 11.2, 8.2), twice.toString()},
                                                std::tuple{"total tax", rect(11.2, 7.1, 17.1, 8.2), twiceVat.toString()}}) {
        SCOPED_TRACE(field);
        QString text;
        for (const testsupport::PrintedRun& r : testsupport::RunsIn(runs, cell)) text += r.text;
        EXPECT_EQ(text, expected);
    }
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/prints");
    QDir().mkpath(dir);
    testsupport::RenderPdfPage(devices.lastFile(), 1, dir + QStringLiteral("/figures-aggregate-") + QString::fromLatin1(a.name), 60);
}

INSTANTIATE_TEST_SUITE_P(Amounts, AggregateFigures, ::testing::ValuesIn(kAmounts), caseName);
