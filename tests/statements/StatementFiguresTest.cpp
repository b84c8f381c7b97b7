// Every statement paper (the full sheet, the half sheet and the batch
// statement's half sheet) with the shipped margins and a table of amounts,
// from realistic large ones to fifteen digits and negative ones, and the
// longest texts: each figure read back from the PDF is the stored one, whole,
// inside its cell of the stationery's form (the preview pass's rules), and no
// rule passes through any text.
#include "FiguresOnPaper.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "StatementFixture.h"

#include "core/settings/ConfigKeys.h"
#include "printing/modPrintForm.h"
#include "printing/modVBPrint.h"
#include "statements/FrmSlip_sale2.h"
#include "statements/StatementPrint.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace statements;
using testsupport::FigureCell;
using testsupport::PreviewStandIn;
using testsupport::RowColRect;
using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kSlip = QStringLiteral("240521070001");

enum class Paper { Full, Half, Batch };

struct Amounts {
    const char* name;
    const char* qty;
    const char* price;
    const char* amount;
    const char* vat;
    const char* prev;   // the stored balances
    const char* cur;
    bool longest;       // every text at its column's longest too
    int decimals;       // of quantities, prices and amounts
    // The batch window's balances: 전미수 as typed with 미수계산 ticked, and the
    // 미수금 that makes of it and the line (전미수 + supply + VAT), written out.
    const char* batchPrev;
    const char* batchCur;
};

const Amounts kAmounts[] = {
    {"realistic", "1234567", "1000", "1234567890", "123456789", "98765432109", "876543210987", false, 0, "98765432109",
     "100123456788"},
    {"twelve", "12", "8230452675", "98765432109", "9876543210", "0", "108641975319", false, 0, "0", "108641975319"},
    {"decimals", "12.5", "1234.56", "14029.09", "1402.91", "0.5", "15432.5", false, 2, "0.5", "15432.5"},
    // Stored with decimals finer than the setting (lowered after saving, or imported): printed as stored.
    {"finer", "2.5", "1001", "2502.5", "250.25", "0.5", "2753.25", false, 0, "1235", "3987.75"},
    {"finerFifteen", "-1.5", "73340888871131.667", "-110011333306697.5", "-11001133330669.75", "0",
     "-121012466637367.25", false, 0, "0", "-121012466637367.25"},
    {"finerThirteen", "5", "181818182766.359", "909090913831.795", "90909091383.18", "1235", "1000000006449.975", false,
     0, "1235", "1000000006449.975"},
    {"fifteen", "123456789012345", "999999999999999", "123456789012345", "12345678901234", "876543210987654",
     "-876543210987654", false, 0, "-876543210987654", "-740740743074075"},
    {"negative", "-5", "246913578", "-1234567890", "-123456789", "-1000", "-1358025679", false, 0, "-1000",
     "-1358025679"},
    {"longest", "12", "1200", "14400", "1440", "1000", "16840", true, 0, "1000", "16840"},
};

struct Case {
    Paper paper;
    Amounts a;
};

// The case by its name in the test's name and messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.a.name; }

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    const char* paper = info.param.paper == Paper::Full ? "full" : info.param.paper == Paper::Half ? "half" : "batch";
    return std::string(paper) + "_" + info.param.a.name;
}

Decimal dec(const char* s) { return Decimal::fromText(QString::fromLatin1(s)); }

class StatementFiguresTest : public sttest::StatementTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        db.execText(u("UPDATE office SET compname = '벨란상사', ceoname = '홍길동', addr1 = '서울시 강남구', addr2 = '101호', "
                      "status = '도소매', item = '공구', telno1 = '02-555-1234', fax = '02-555-5678' WHERE code = 1"));
        db.execText(u("UPDATE customer SET addr1 = '부산시 해운대구', addr2 = '2층', status = '제조', item = '기계', "
                      "telno1 = '051-123-4567', fax = '051-765-4321' WHERE code = '000001'"));
    }
    void set(const char* key, const QString& value) { cfg::Save(u(key), value); }

    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
    printing::PassRecorder rec;
};

} // namespace

TEST_P(StatementFiguresTest, EveryFigureIsTheStoredOneInsideItsCell)
{
    const Case& c = GetParam();
    const Amounts& a = c.a;
    const auto fill = [](ushort ch, int bytes) { return QString(bytes / 2, QChar(ch)); };
    QString item = u("볼트(M8)"), unit = u("EA");
    if (a.longest) {
        for (const QString& sql : testsupport::LongestPartiesSql(u("000001"))) db.execText(sql);
        item = fill(0xCE61, 254);
        unit = fill(0xCC71, 20);
        set("거래명세표_전화번호", u("1"));
        set("거래명세표_계좌번호", fill(0xBDF0, 60));
    }
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, bigo, prebaln, curbaln) VALUES "
                  "('%1', 1, '000001', '2024-05-21', '%2', %3, %4)")
                    .arg(kSlip, a.longest ? fill(0xC65E, 255) : u("5월분"), QString::fromLatin1(a.prev), QString::fromLatin1(a.cur)));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES ('%1', 1, '%2', '%3', %4, %5, %6, %7)")
                    .arg(kSlip, item, unit, QString::fromLatin1(a.qty), QString::fromLatin1(a.price), QString::fromLatin1(a.amount),
                         QString::fromLatin1(a.vat)));
    g_nDecQty = g_nDecPrice = g_nDecAmount = a.decimals;
    // The shipped settings, with the balances and the quantity total printed.
    set("거래명세표_미수금인쇄", u("1"));
    set("거래명세표_수량합계인쇄", u("1"));
    preview.answer({PreviewStandIn::Print});
    Decimal prev = dec(a.prev), cur = dec(a.cur);
    if (c.paper == Paper::Batch) {
        FrmSlip_sale2 b;
        ASSERT_TRUE(sttest::QueryBatchOfMay(b));
        // The batch's balances are not stored: 전미수 is typed, 미수금 follows it.
        if (!b.chkAutoUncollect->isChecked()) b.chkAutoUncollect->click();
        b.htbaln[0]->txtBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(b.htbaln[0]->txtBox(), QString::fromLatin1(a.batchPrev));
        prev = dec(a.batchPrev);
        cur = dec(a.batchCur);
        b.PrintSale();
    } else {
        set("거래명세표_양식종류", c.paper == Paper::Full ? u("1") : u("0"));
        open();
        ASSERT_TRUE(w->LoadSale(kSlip));
        w->PrintSale();
    }
    ASSERT_EQ(devices.files().size(), 1) << presenter().texts().join('|').toStdString();
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    ASSERT_EQ(rec.previewPasses().size(), 1);
    const printing::RecordedPass pv = rec.previewPasses()[0], pr = rec.printerPasses().value(0);
    const double dx = (pr.offsetX - pv.offsetX) * 72, dy = (pr.offsetY - pv.offsetY) * 72;
    const QList<testsupport::PrintedRun> runs = testsupport::RunsOf(pdf, 1);
    // The stationery's rules as the paper carries them, where the printer pass put the data.
    const QList<printing::DrawOp> form = testsupport::FormOnPaper([&] {
        if (c.paper == Paper::Full) printing::Print_Form_DealList_A4All(0, 0);
        else printing::Print_Form_DealList_A4Half(0, 0);
    });
    EXPECT_TRUE(testsupport::NoRuleThroughAGlyph(pr, form, 600, dx, dy));
    EXPECT_TRUE(testsupport::NoTextOverlapsAnother(runs));

    // The figures of the sheet, each in its cell (rows and columns of the upper copy, the lower 35 rows down).
    const Decimal qty = dec(a.qty), price = dec(a.price), amount = dec(a.amount), vat = dec(a.vat);
    const bool full = c.paper == Paper::Full;
    const auto rect = [&](double r1, double r2, double c1, double c2) {
        return RowColRect(r1, r2, c1, c2, pr.offsetX, pr.offsetY);
    };
    QList<FigureCell> figures;
    for (const double k : full ? QList<double>{0} : QList<double>{0, 35}) {
        const QString copy = k == 0 ? u(" (upper)") : u(" (lower)");
        // Line 1 and the quantity total's line 2: their bands and the columns of the sheet.
        const double l1 = full ? 17.835 : 14.83, l2 = full ? 19.88 : 15.929, l3 = full ? 21.88 : 16.925;
        const double qc = full ? 57.87 : 60.94, pc = full ? 70.87 : 73.13, ac = full ? 83.27 : 86.25,
                     vc = full ? 99.21 : 101.25, end = full ? 113.98 : 116.25;
        figures << FigureCell{u("quantity") + copy, rect(l1 + k, l2 + k, qc, pc), qty}
                << FigureCell{u("price") + copy, rect(l1 + k, l2 + k, pc, ac), price}
                << FigureCell{u("amount") + copy, rect(l1 + k, l2 + k, ac, vc), amount}
                << FigureCell{u("VAT") + copy, rect(l1 + k, l2 + k, vc, end), vat}
                << FigureCell{u("quantity total") + copy, rect(l2 + k, l3 + k, qc, pc), qty};
        // The totals row.
        const double t1 = full ? 63.31 : 29.87, t2 = full ? 65.43 : 31.70;
        figures << FigureCell{u("supply total") + copy, full ? rect(t1, t2, 11.81, 30.12) : rect(t1 + k, t2 + k, 14.06, 33.75), amount}
                << FigureCell{u("VAT total") + copy, full ? rect(t1, t2, 33.07, 49.61) : rect(t1 + k, t2 + k, 36.56, 54.38), vat}
                << FigureCell{u("sum") + copy, full ? rect(t1, t2, 52.56, 70.28) : rect(t1 + k, t2 + k, 57.19, 75.0), amount + vat}
                << FigureCell{u("balance") + copy, full ? rect(t1, t2, 76.18, 91.54) : rect(t1 + k, t2 + k, 101.25, 116.25), cur};
        if (!full) figures << FigureCell{u("previous balance") + copy, rect(t1 + k, t2 + k, 80.63, 95.63), prev};
    }
    testsupport::ExpectFiguresInCells(runs, figures);
    if (a.longest) {
        // An item its line cannot hold at the smallest size says that it is cut.
        int shown = 0;
        bool marked = false;
        for (const testsupport::PrintedRun& r : runs) {
            shown += int(r.text.count(QChar(0xCE61)));
            marked = marked || (r.text.contains(QChar(0xCE61)) && r.text.endsWith(printing::kCutMark));
        }
        EXPECT_EQ(marked, shown < (full ? 127 : 2 * 127)) << shown;
    }
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/prints");
    QDir().mkpath(dir);
    const QString name = dir + u("/figures-") + QString::fromStdString(caseName({GetParam(), 0}));
    testsupport::RenderPdfPage(devices.lastFile(), 1, name, 60);
    // The preview's page: the data on the drawn form.
    preview.shown().value(0).page.save(name + u("-preview.png"));
}

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (const Paper p : {Paper::Full, Paper::Half, Paper::Batch})
        for (const Amounts& a : kAmounts) out.push_back({p, a});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Papers, StatementFiguresTest, ::testing::ValuesIn(allCases()), caseName);
