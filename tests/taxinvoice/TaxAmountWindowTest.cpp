// The issuance summary against the real server: rows per office (a line is
// tax-free by its VAT alone), the differences, the margins and the total
// row computed from its sums, every office whatever the login, offices that
// share a number kept apart, nothing found and a failed query, the two
// header rows, the grid print, the graph button and the layout.
#include "AggregateFixture.h"

#include "GridPreviewStandIn.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRTerm.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "printing/cFpPreview.h"
#include "taxinvoice/FrmTax_Amount.h"

#include <QPushButton>
#include <QTest>

using namespace aggtest;
using taxinvoice::FrmTax_Amount;

namespace {

class TaxAmountTest : public AggregateTest {
protected:
    void TearDown() override
    {
        w.reset();
        AggregateTest::TearDown();
    }
    FrmTax_Amount& open(const QString& from, const QString& to)
    {
        w = std::make_unique<FrmTax_Amount>();
        showActive(w.get());
        w->htDate->SetText1(from);
        w->htDate->SetText2(to);
        w->btnQuery->click();
        return *w;
    }
    spread::Spread& grid() { return w->list(); }
    QString row(int r)
    {
        QStringList cells;
        for (int c = 1; c <= 12; ++c) cells << grid().text(c, r);
        return cells.join(QLatin1Char('|'));
    }
    std::unique_ptr<FrmTax_Amount> w;
};

TEST_F(TaxAmountTest, RowsDifferencesAndMargins)
{
    customer(QStringLiteral("000001"), QStringLiteral("가나상사"), QStringLiteral("가나"), QStringLiteral("111-11-11111"));
    db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (4, '다른상사', '444-44-44444')"));
    // Office 1: one sales invoice of a taxable and a zero-VAT line.
    invoice(QStringLiteral("240510000001"), QStringLiteral("2024-05-10"), QStringLiteral("000001"), 1,
            {{"100000", "10000"}, {"5000", "0"}});
    // Office 2: purchases only.
    invoice(QStringLiteral("240511000001"), QStringLiteral("2024-05-11"), QStringLiteral("000001"), 0, {{"50000", "0"}}, 1, 1, 2);
    // Office 4: tax-free sales below its taxable purchases (an invoice without VAT
    // whose line has VAT still counts as taxable).
    invoice(QStringLiteral("240512000001"), QStringLiteral("2024-05-12"), QStringLiteral("000001"), 1, {{"40000", "0"}}, 1, 0, 4);
    invoice(QStringLiteral("240513000001"), QStringLiteral("2024-05-13"), QStringLiteral("000001"), 0, {{"60000", "6000"}}, 1, 0, 4);
    // Outside the period.
    invoice(QStringLiteral("240601000001"), QStringLiteral("2024-06-01"), QStringLiteral("000001"), 1, {{"7000", "700"}});
    open(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"));
    ASSERT_EQ(grid().maxRows(), 4);
    EXPECT_EQ(row(1), QStringLiteral("남의회사|999-99-99999|50000|0|-50000|0|0|0|50000|0|-50000|0"));
    EXPECT_EQ(row(2), QStringLiteral("다른상사|444-44-44444|0|40000|40000|66000|0|-66000|66000|40000|-26000|-65"));
    EXPECT_EQ(row(3), QStringLiteral("벨란상사|123-45-67890|0|5000|5000|0|110000|110000|0|115000|115000|100"));
    // The total row: sums of the four amounts, the rest computed from them
    // (its margin over all offices, not a sum of margins).
    EXPECT_EQ(row(4), QStringLiteral("[합 계]||50000|45000|-5000|66000|110000|44000|116000|155000|39000|25.2"));
    EXPECT_FALSE(grid().formula(4, 4).isEmpty());
    EXPECT_TRUE(grid().formula(12, 4).isEmpty());
    EXPECT_TRUE(grid().cellStyle(1, 4).bold);
    EXPECT_EQ(grid().cellStyle(1, 4).backColor, RGBWin(224, 240, 224));
    EXPECT_EQ(grid().displayText(12, 4), QStringLiteral("25.2"));
    EXPECT_EQ(grid().displayText(7, 3), QStringLiteral("110,000.00"));
    EXPECT_EQ(grid().activeRow(), 1);
    EXPECT_EQ(grid().activeCol(), 1);
    // Sorting keeps the total row at the foot, as it was.
    grid().userSort(12);
    EXPECT_EQ(row(4), QStringLiteral("[합 계]||50000|45000|-5000|66000|110000|44000|116000|155000|39000|25.2"));
    EXPECT_EQ(grid().text(1, 1), QStringLiteral("다른상사"));
}

TEST_F(TaxAmountTest, EveryOfficeAndOfficesSharingANumberApart)
{
    workedExample();
    g_nOfficeCode = 2;   // whatever the login office
    open(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"));
    ASSERT_EQ(grid().maxRows(), 4);
    EXPECT_EQ(row(1), QStringLiteral("남의회사|999-99-99999|0|0|0|0|135300|135300|0|135300|135300|100"));
    EXPECT_EQ(row(2), QStringLiteral("벨란상사|123-45-67890|66000|577000|511000|275000|1320005017357.95|1320004742357.95|341000|"
                                     "1320005594357.95|1320005253357.95|100"));
    EXPECT_EQ(row(3), QStringLiteral("벨란상사(지점)|123-45-67890|0|0|0|0|44000|44000|0|44000|44000|100"));
    EXPECT_EQ(row(4), QStringLiteral("[합 계]||66000|577000|511000|275000|1320005196657.95|1320004921657.95|341000|"
                                     "1320005773657.95|1320005432657.95|100"));
}

TEST_F(TaxAmountTest, NothingFoundAndAFailedQueryLeaveNoRow)
{
    // At opening (not shown yet) an empty result shows no notice.
    w = std::make_unique<FrmTax_Amount>();
    EXPECT_EQ(w->list().maxRows(), 0);
    EXPECT_EQ(presenter().count(), 0);
    showActive(w.get());
    w->btnQuery->click();
    EXPECT_EQ(grid().maxRows(), 0);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, QStringLiteral("검색된 결과가 없습니다."));
    // A failed query: its error box, no row, no notice.
    invoice(QStringLiteral("240425000001"), QStringLiteral("2024-04-25"), QStringLiteral("000001"), 1, {{"1", "0"}});
    w->btnQuery->click();
    EXPECT_EQ(grid().maxRows(), 2);
    db.exec("RENAME TABLE office TO office_gone");
    presenter().reset();
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(grid().maxRows(), 0);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 1146"))) << presenter().last().text.toStdString();
    db.exec("RENAME TABLE office_gone TO office");
}

TEST_F(TaxAmountTest, TwoHeaderRowsAndTheGridPrint)
{
    invoice(QStringLiteral("240410000001"), QStringLiteral("2024-04-10"), QStringLiteral("000001"), 1, {{"1000", "100"}});
    open(QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("계산서 발행 집계"));
    const spread::Spread& sp = grid();
    ASSERT_EQ(sp.colHeaderRows(), 2);
    const QStringList upper = {"사업장명", "사업자번호", "면세", "", "", "과세", "", "", "합계", "", "", "이율(%)"};
    const QStringList lower = {"", "", "매입", "매출", "차액", "매입", "매출", "차액", "매입", "매출", "차액", ""};
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(sp.colHeaderText(c, 0), upper.at(c - 1)) << c;
        EXPECT_EQ(sp.colHeaderText(c, 1), lower.at(c - 1)) << c;
    }
    for (int c : {1, 2, 12}) EXPECT_EQ(sp.colHeaderSpan(c, 1).row, 0) << c;
    for (int c : {4, 7, 11}) EXPECT_EQ(sp.colHeaderSpan(c, 0).numCols, 3) << c;
    EXPECT_DOUBLE_EQ(sp.colWidth(1), 12.58);
    EXPECT_DOUBLE_EQ(sp.colWidth(12), 7);

    testsupport::PrinterStandIn devices;
    testsupport::GridPreviewStandIn preview;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    g_oFpPreview = &fp;
    preview.answer({testsupport::GridPreviewStandIn::Print});
    QTest::keyClick(w.get(), Qt::Key_F7);
    g_oFpPreview = nullptr;
    ASSERT_EQ(preview.shown().size(), 1);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    // Portrait: the columns that do not fit go on further pages (the amount columns
    // hold fifteen digits), under their header blocks again.
    ASSERT_EQ(pdf.pages, 3);
    EXPECT_LT(pdf.pageWidth, pdf.pageHeight);
    const auto* office = pdf.find(QStringLiteral("벨란상사"), 1);
    const auto* group = pdf.find(QStringLiteral("면세"), 1);
    const auto* buy = pdf.find(QStringLiteral("매입"), 1);
    ASSERT_TRUE(pdf.find(QStringLiteral("집계"), 1) && office && group && buy);
    EXPECT_NEAR(office->xMin, 0.3 * 72, 1.0);   // the left header at the left margin
    EXPECT_LT(group->yMax, buy->yMin);
    EXPECT_NE(pdf.find(QStringLiteral("합계"), 2), nullptr);
    EXPECT_NE(pdf.find(QStringLiteral("이율(%)"), 3), nullptr);
    EXPECT_EQ(pdf.containing(QStringLiteral("Page")).size(), 0);   // no footer
    EXPECT_NE(pdf.find(QStringLiteral("1,100.00")), nullptr);
}

TEST_F(TaxAmountTest, TheGraphButtonFollowsItsWindowAndTheButtonsStandFromTheRight)
{
    open(QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"));
    EXPECT_FALSE(w->btnGraph0->isEnabled());
    EXPECT_TRUE(w->btnGraph0->font().bold());
    {
        winreg::ScopedFactory graph(QStringLiteral("FrmRPT_graphA"), [](QWidget* parent) {
            auto* g = new QWidget(parent);
            g->setWindowTitle(QStringLiteral("graph"));
            return g;
        });
        EXPECT_TRUE(w->btnGraph0->isEnabled());
        w->btnGraph0->click();
        QWidget* opened = forms::find(QStringLiteral("FrmRPT_graphA"));
        ASSERT_NE(opened, nullptr);
        forms::unload(opened);
    }
    EXPECT_FALSE(w->btnGraph0->isEnabled());

    w->resize(TwipsToPx(15000), TwipsToPx(8000));
    QApplication::processEvents();
    const int inner = w->width();
    int n = 1;
    for (QPushButton* b : {w->btnClose, w->btnExcel, w->btnPrint, w->btnQuery, w->btnGraph0}) {
        EXPECT_EQ(b->x(), TwipsToPx(PxToTwips(inner) - 30 - n * 1155)) << b->objectName().toStdString();
        ++n;
    }
    EXPECT_EQ(w->btnClose->text(), QStringLiteral("닫기 &C   "));
}

} // namespace
