// The invoice on both its papers (stationery, both copies; blank paper, the
// e-issued invoice's supplier copy) with the shipped settings and a table of
// amounts, from realistic large ones to fifteen digits and negative ones,
// and the longest texts: each figure read back from the PDF is the stored
// one, whole, inside its cell of the form (the preview pass's rules); a total
// longer than its digit boxes is told before printing and left out of them.
#include "FiguresOnPaper.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "TaxFixture.h"

#include "printing/modPrintForm.h"
#include "printing/modVBPrint.h"
#include "core/text/mdlCommonVL.h"
#include "taxinvoice/TaxPrint.h"

#include <QDir>
#include <QMap>

using namespace taxinvoice;
using testsupport::FigureCell;
using testsupport::PreviewStandIn;
using testsupport::RowColRect;
using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kCode = QStringLiteral("250314070001");

struct Amounts {
    const char* name;
    const char* qty;
    const char* price;
    const char* amount;
    const char* tax;
    bool longest;   // every text at its column's longest too
    int decimals = 0;   // of quantities, prices and amounts
};

const Amounts kAmounts[] = {
    {"realistic", "1234567", "1000", "1234567890", "123456789", false},
    {"twelve", "12", "8230452675", "98765432109", "9876543210", false},
    {"decimals", "12.5", "1234.56", "14029.09", "1402.91", false, 2},
    // Stored with decimals finer than the setting (lowered after saving, or imported): printed as stored,
    // the totals' fractions kept out of the digit boxes.
    {"finer", "2.5", "1001", "2502.5", "250.25", false, 0},
    {"finerNines", "1", "999999999.999", "999999999.999", "99999999.999", false, 0},
    {"boxesOverflow", "1", "123456789012", "123456789012", "12345678901", false},
    {"fifteen", "123456789012345", "999999999999999", "123456789012345", "12345678901234", false},
    {"negative", "-5", "246913578", "-1234567890", "-123456789", false},
    {"negativeFifteen", "-1", "123456789012345", "-123456789012345", "-11111011110241", false},
    {"longest", "1", "10", "10", "1", true},
};

struct Case {
    bool blankPaper;
    Amounts a;
};

// The case by its name in the test's name and messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.a.name; }

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.blankPaper ? "blank" : "stationery") + "_" + info.param.a.name;
}

Decimal dec(const char* s) { return Decimal::fromText(QString::fromLatin1(s)); }

class TaxFiguresTest : public taxtest::TaxTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        db.execText(u("UPDATE office SET compname = '벨란상사', compsn = '123-45-67890', ceoname = '홍길동', "
                      "addr1 = '서울시 강남구', addr2 = '101호', status = '도소매', item = '공구' WHERE code = 1"));
        db.execText(u("INSERT INTO customer (code, compname, compalias, compsn, ceoname, addr1, addr2, status, item, taxmode, part) "
                      "VALUES ('000003', '한빛상사', '한빛', '214-86-12345', '김철수', '부산시 해운대구', '2층', '제조', '기계', 2, 1)"));
    }

    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
    printing::PassRecorder rec;
};

// The digit box of a character centred at column x: supply boxes 0 … 10, tax boxes 11 … 20.
int digitBox(double col)
{
    if (col < 59.58) return std::max(0, int(std::floor((col - 32.025) / 2.505)));
    return 11 + int(std::floor((col - 59.58) / 2.505));
}

} // namespace

TEST_P(TaxFiguresTest, EveryFigureIsTheStoredOneInsideItsCell)
{
    const Case& c = GetParam();
    const Amounts& a = c.a;
    const auto fill = [](ushort ch, int bytes) { return QString(bytes / 2, QChar(ch)); };
    QString item = u("볼트"), unit = u("EA"), remark = u("납품분");
    if (a.longest) {
        for (const QString& sql : testsupport::LongestPartiesSql(u("000003"))) db.execText(sql);
        item = fill(0xCE61, 254);
        unit = fill(0xCC71, 20);
        remark = fill(0xC65E, 254);
    }
    // Blank paper: the paper copy of an invoice issued through the service's mail (etax 7).
    db.execText(u("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, issuedate, bigo, recved, etax) "
                  "VALUES ('%1', 12, 3, 45, 1, 1, 1, 1, '000003', '2025-03-14', '%2', 1, %3)")
                    .arg(kCode, remark, c.blankPaper ? u("7") : u("0")));
    db.execText(u("INSERT INTO taxlist_d (code, seq, dealdate, pname, unit, qnt, price, amount, tax) "
                  "VALUES ('%1', 1, '03-14', '%2', '%3', %4, %5, %6, %7)")
                    .arg(kCode, item, unit, QString::fromLatin1(a.qty), QString::fromLatin1(a.price), QString::fromLatin1(a.amount),
                         QString::fromLatin1(a.tax)));
    g_nDecQty = g_nDecPrice = g_nDecAmount = a.decimals;
    open();
    w->Refresh_Sheet(kCode);
    list().setActiveCell(1, 1);
    ASSERT_TRUE(w->LoadTax(kCode));
    preview.answer({PreviewStandIn::Print});
    int toldBeforePreview = -1;
    preview.onShow = [&](printing::FrmPrintPreview&) { toldBeforePreview = presenter().count(); };
    w->btnPrint_Click(0);
    ASSERT_EQ(devices.files().size(), 1) << presenter().texts().join('|').toStdString();

    const Decimal qty = dec(a.qty), price = dec(a.price), amount = dec(a.amount), tax = dec(a.tax);
    const QString supplyText = amount.toString(), taxText = tax.toString();
    const bool supplyFits = FitsDigitBoxes(amount, kSupplyBoxes), taxFits = FitsDigitBoxes(tax, kTaxBoxes);
    // A total its boxes cannot hold is told first, by amount and paper; nothing else is asked.
    if (supplyFits && taxFits) {
        EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    } else {
        // The notice, then where the PDF went.
        ASSERT_EQ(presenter().boxes().size(), 2) << presenter().texts().join('|').toStdString();
        EXPECT_EQ(presenter().texts().mid(1), devices.pdfSaved());
        const QString told = presenter().boxes()[0].text;
        EXPECT_TRUE(told.startsWith(TaxPaperName(c.blankPaper))) << told.toStdString();
        EXPECT_EQ(told.contains(u("공급가액 ￦") + FormatFigure(amount, 0)), !supplyFits) << told.toStdString();
        EXPECT_EQ(told.contains(u("세액 ￦") + FormatFigure(tax, 0)), !taxFits) << told.toStdString();
        EXPECT_EQ(toldBeforePreview, 1) << "told before the preview";
    }

    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    ASSERT_EQ(rec.previewPasses().size(), 1);
    const printing::RecordedPass pv = rec.previewPasses()[0], pr = rec.printerPasses().value(0);
    const double dx = (pr.offsetX - pv.offsetX) * 72, dy = (pr.offsetY - pv.offsetY) * 72;
    const auto rect = [&](double r1, double r2, double c1, double c2) {
        return RowColRect(r1, r2, c1, c2, pr.offsetX, pr.offsetY);
    };
    // Each copy's cells where the form draws them: the lower copy 34.878 rows below the upper.
    const QList<double> copies = c.blankPaper ? QList<double>{0} : QList<double>{0, printing::kTaxBillLowerCopyY * 6};
    QList<QRectF> boxAreas;
    for (const double k : copies) boxAreas << rect(14.25 + k, 16.125 + k, 31.875, 84.38);
    const QList<testsupport::PrintedRun> runs = testsupport::RunsOf(pdf, 1, boxAreas);
    // Blank paper carries the form the printer pass drew; the stationery the form the preview shows.
    if (c.blankPaper)
        EXPECT_TRUE(testsupport::NoRuleThroughAGlyph(pr));
    else
        EXPECT_TRUE(testsupport::NoRuleThroughAGlyph(
            pr, testsupport::FormOnPaper([] { printing::Print_Form_TaxBill(0, 0, printing::kTaxBillTaxInvoice, printing::kTaxBillBothCopies); }),
            600, dx, dy));
    EXPECT_TRUE(testsupport::NoTextOverlapsAnother(runs));

    QList<FigureCell> figures;
    for (const double k : copies) {
        const QString copy = k == 0 ? u(" (upper)") : u(" (lower)");
        figures << FigureCell{u("quantity") + copy, rect(17.145 + k, 19.125 + k, 52.5, 61.88), qty}
                << FigureCell{u("price") + copy, rect(17.145 + k, 19.125 + k, 61.88, 76.88), price}
                << FigureCell{u("supply") + copy, rect(17.145 + k, 19.125 + k, 76.88, 93.75), amount}
                << FigureCell{u("tax") + copy, rect(17.145 + k, 19.125 + k, 93.75, 111.56), tax}
                << FigureCell{u("total") + copy, rect(28.125 + k, 29.985 + k, 9.38, 25.31), amount + tax}
                << FigureCell{u("blank count") + copy, rect(14.25 + k, 16.125 + k, 24.98, 31.88),
                              supplyFits ? std::optional<Decimal>(Decimal::fromInt(kSupplyBoxes - supplyText.size())) : std::nullopt};
        // The totals box by box: the supply's last character in box 10, the tax's in box 20.
        QMap<int, QString> expected, read;
        if (supplyFits)
            for (int i = 0; i < supplyText.size(); ++i) expected[kSupplyBoxes - int(supplyText.size()) + i] = supplyText.mid(i, 1);
        if (taxFits)
            for (int i = 0; i < taxText.size(); ++i) expected[21 - int(taxText.size()) + i] = taxText.mid(i, 1);
        for (const testsupport::PrintedRun& r : testsupport::RunsIn(runs, rect(14.25 + k, 16.125 + k, 31.875, 84.38)))
            read[digitBox(r.box.center().x() / 72 * 15 - pr.offsetX * 15)] += r.text;
        EXPECT_EQ(read, expected) << copy.toStdString();
    }
    testsupport::ExpectFiguresInCells(runs, figures);
    if (a.longest) {
        // A remark or an item its cell cannot hold at the smallest size says that it is cut.
        for (const QChar ch : {QChar(0xC65E), QChar(0xCE61)}) {
            int shown = 0;
            bool marked = false;
            for (const testsupport::PrintedRun& r : runs) {
                shown += int(r.text.count(ch));
                marked = marked || (r.text.contains(ch) && r.text.endsWith(printing::kCutMark));
            }
            EXPECT_EQ(marked, shown < 127 * int(copies.size())) << shown;
        }
    }
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/prints");
    QDir().mkpath(dir);
    const QString name = dir + u("/figures-tax-") + QString::fromStdString(caseName({GetParam(), 0}));
    testsupport::RenderPdfPage(devices.lastFile(), 1, name, 60);
    // The preview's page: the data on the drawn form.
    preview.shown().value(0).page.save(name + u("-preview.png"));
}

namespace {

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (const bool blank : {false, true})
        for (const Amounts& a : kAmounts) out.push_back({blank, a});
    return out;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Papers, TaxFiguresTest, ::testing::ValuesIn(allCases()), caseName);
