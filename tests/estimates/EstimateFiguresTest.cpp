// The estimate on its page with the shipped settings and a table of amounts,
// from realistic large ones to fifteen digits, negative ones and decimals,
// and the longest texts: each figure read back from the PDF is the stored
// one, exact and whole, inside its column (the rules the page draws); and the
// print asks first when the supplier has no registration number.
#include "EstimateFixture.h"
#include "FiguresOnPaper.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"

#include "core/settings/ConfigKeys.h"
#include "core/text/mdlCommonVL.h"
#include "documents/DocumentParts.h"
#include "printing/modVBPrint.h"

#include <QDir>

using esttest::EstimateTest;
using testsupport::FigureCell;
using testsupport::PreviewStandIn;
using testsupport::presenter;

namespace {

const QString kCode = QStringLiteral("250314010001");

struct Amounts {
    const char* name;
    const char* qty;
    const char* price;
    const char* amount;
    int decimals;   // of quantities, prices and amounts
    bool longest;   // every text at its column's longest too
};

const Amounts kAmounts[] = {
    {"realistic", "1234567", "1000", "1234567000", 0, false},
    {"thirteen", "3", "1234567890123", "3703703670369", 0, false},
    {"fifteen", "123456789012345", "999999999999999", "123456789012345", 0, false},
    {"negative", "-5", "246913578", "-1234567890", 0, false},
    {"decimals", "12.5", "98765432109.87", "1234567901373", 2, false},
    // Stored with decimals finer than the setting (lowered after saving, or imported): printed as stored,
    // the total in words only when it is whole.
    {"finer", "12.5", "1000.5", "12506.25", 0, false},
    {"finerWhole", "2.5", "1000.4", "2501", 0, false},
    {"longest", "1", "1200", "1200", 0, true},
};

// The case by its name in the test's name and messages.
void PrintTo(const Amounts& a, std::ostream* os) { *os << a.name; }

std::string caseName(const ::testing::TestParamInfo<Amounts>& info) { return info.param.name; }

Decimal dec(const char* s) { return Decimal::fromText(QString::fromLatin1(s)); }

class EstimateFiguresTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        db.execText(QStringLiteral("UPDATE office SET compname = '벨란상사', compsn = '123-45-67890', ceoname = '홍길동', "
                                   "addr1 = '서울시 강남구', addr2 = '101호', status = '도소매', item = '공구' WHERE code = 1"));
    }
    // An estimate of one line, loaded.
    void estimate(const char* qty, const char* price, const char* amount)
    {
        db.execText(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, title, amount, vattype) "
                                   "VALUES ('%1', 1, '000001', '2025-03-14', '공구 납품', %2, 1)")
                        .arg(kCode, QString::fromLatin1(amount)));
        db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount) "
                                   "VALUES ('%1', 1, '000101', '볼트', 'M8', 'EA', %2, %3, %4)")
                        .arg(kCode, QString::fromLatin1(qty), QString::fromLatin1(price), QString::fromLatin1(amount)));
        open().DispData(kCode);
    }

    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
};

class EstimateFigures : public EstimateFiguresTest, public ::testing::WithParamInterface<Amounts> {};

} // namespace

TEST_P(EstimateFigures, EveryFigureIsTheStoredOneInsideItsColumn)
{
    const Amounts& a = GetParam();
    g_nDecQty = g_nDecPrice = g_nDecAmount = a.decimals;
    const auto fill = [](QChar ch, int bytes) { return QString(bytes / 2, ch); };
    if (a.longest)
        db.execText(QStringLiteral("UPDATE office SET compname = '%1', ceoname = '%2', addr1 = '%3', addr2 = '%4', "
                                   "status = '%5', item = '%6' WHERE code = 1")
                        .arg(fill(QChar(0xB620), 100), fill(QChar(0xD58F), 20), fill(QChar(0xB647), 60), fill(QChar(0xC00D), 40),
                             fill(QChar(0xAD6F), 40), fill(QChar(0xC1B0), 40)));
    estimate(a.qty, a.price, a.amount);
    if (a.longest) {
        db.execText(QStringLiteral("UPDATE estimate_m SET title = '%1', refer = '%2', paytype = '%3', validate = '%4', bigo = '%5'")
                        .arg(fill(QChar(0xCAE1), 100), fill(QChar(0xD6D5), 100), fill(QChar(0xBB2C), 100),
                             fill(QChar(0xAFFF), 50), fill(QChar(0xC4F9), 1000)));
        db.execText(QStringLiteral("UPDATE estimate_d SET pname = '%1', pnorm = '%2', unit = '%3'")
                        .arg(fill(QChar(0xC65E), 100), fill(QChar(0xCE61), 100), fill(QChar(0xCC71), 10)));
        w->DispData(kCode);
    }
    printing::PassRecorder rec;
    preview.answer({PreviewStandIn::Print});
    w->PrintEsti();
    ASSERT_EQ(devices.files().size(), 1) << presenter().texts().join('|').toStdString();
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    const printing::RecordedPass pr = rec.printerPasses().value(0);
    const QList<testsupport::PrintedRun> runs = testsupport::RunsOf(pdf, 1);
    EXPECT_TRUE(testsupport::NoRuleThroughAGlyph(pr));
    EXPECT_TRUE(testsupport::NoTextOverlapsAnother(runs));

    // Line 1 in its row (7.8 to 8.6), the totals row (23.8 to 24.6): the columns of the design widths.
    const Decimal qty = dec(a.qty), price = dec(a.price), amount = dec(a.amount);
    const auto rect = [&](double x1, double y1, double x2, double y2) {
        return testsupport::CmRect(x1, y1, x2, y2, pr.offsetX, pr.offsetY);
    };
    testsupport::ExpectFiguresInCells(runs, {
        FigureCell{QStringLiteral("quantity"), rect(11.63, 7.8, 13.312, 8.6), qty},
        FigureCell{QStringLiteral("price"), rect(13.312, 7.8, 15.554, 8.6), price},
        FigureCell{QStringLiteral("amount"), rect(15.554, 7.8, 18, 8.6), amount},
        FigureCell{QStringLiteral("quantity total"), rect(11.63, 23.8, 13.312, 24.6), qty},
        FigureCell{QStringLiteral("amount total"), rect(13.312, 23.8, 18, 24.6), amount},
    });
    // The total in words and figures: the figure between "(￦" and ")".
    QString total;
    for (const testsupport::PrintedRun& r : testsupport::RunsIn(runs, rect(3.2, 6.0, 18, 7.0))) total += r.text;
    const qsizetype open = total.indexOf(QStringLiteral("(￦")), close = total.lastIndexOf(QLatin1Char(')'));
    ASSERT_TRUE(open >= 0 && close > open) << total.toStdString();
    const std::optional<Decimal> read = testsupport::FigureValue(total.mid(open + 2, close - open - 2));
    ASSERT_TRUE(read.has_value()) << total.toStdString();
    EXPECT_EQ(read->toString().toStdString(), amount.toString().toStdString());
    // The words are the stored total's (none for a total with a fraction).
    EXPECT_EQ(total.left(open), AmountToKorean(amount.toString())) << total.toStdString();
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/prints");
    QDir().mkpath(dir);
    testsupport::RenderPdfPage(devices.lastFile(), 1, dir + QStringLiteral("/figures-estimate-") + QString::fromLatin1(a.name), 60);
}

INSTANTIATE_TEST_SUITE_P(Amounts, EstimateFigures, ::testing::ValuesIn(kAmounts), caseName);

TEST_F(EstimateFiguresTest, ASupplierWithoutRegistrationNumberIsAskedForFirst)
{
    db.execText(QStringLiteral("UPDATE office SET compsn = '' WHERE code = 1"));
    estimate("1", "1200", "1200");
    // Default No: nothing previewed, nothing printed.
    preview.answer({PreviewStandIn::Print});
    w->PrintEsti();
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().boxes()[0].text, documents::SupplierNumberMissingQuestion());
    EXPECT_EQ(msg::defaultButtonOf(presenter().boxes()[0].style), msg::vbDefaultButton2);
    EXPECT_TRUE(preview.shown().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());
    // Yes prints; a supplier left off the page needs no number.
    presenter().answer({msg::vbYes});
    w->PrintEsti();
    EXPECT_EQ(devices.files().size(), 1);
    presenter().reset();
    cfg::Save(QString::fromUtf8(cfg::kEstiPrintSupplier), QStringLiteral("0"));
    preview.answer({PreviewStandIn::Print});
    w->PrintEsti();
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    EXPECT_EQ(devices.files().size(), 2);
}
