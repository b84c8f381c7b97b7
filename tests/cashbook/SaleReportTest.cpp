// The sales report by period against the real server: the four groupings,
// returns, sub-totals and the total, the conditions, the cursor, the
// remembered grouping, the statements one query sends and the print titles.
#include "CashbookFixture.h"
#include "GridPreviewStandIn.h"
#include "GridRows.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/FrmRPT_sale_date.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "printing/cFpPreview.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace cbtest;
using cashbook::FrmRPT_sale_date;
using testsupport::presenter;

namespace {

// In the detail this label stands in the product column (4), in the other groupings in the
// customer column (3). The total label is in column 1 in all four.
const QString kSub = QStringLiteral("[소 계]");
const QString kTotal = QStringLiteral("[합 계]");

// One statement line: product name, unit, quantity, price, supply, VAT.
struct SaleLine {
    const char* pname;
    // The four numbers go into the SQL without quotes, so each text must be a valid numeric
    // literal such as "-1.5".
    const char* qnt;
    const char* price;
    const char* amount;
    const char* tax;
    // Placed last with a default, so a list of five values stands for a line in EA.
    const char* unit = "EA";
};

// Sales are stored as a statement head (sale_m) with its lines (sale_d), then the window is
// queried with Refresh_Sheet() or by clicking its controls, and the grid's cells are compared. The
// customers and the branch office are there for every test; commonSales() is called by those that
// want the shared figures.
class SaleReportTest : public CashbookTest {
protected:
    void SetUp() override
    {
        CashbookTest::SetUp();
        // Whole quantities and prices by default; the test with a quantity of 1.5 raises the
        // quantity decimals itself.
        g_nDecQty = 0;
        g_nDecPrice = 0;
        setTodayForTests(QDate(2024, 5, 20));
        db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
        // The codes run against the order of the short names: 가람 (000002), 다온 (000003), 한빛
        // (000001). A list sorted by code would therefore differ from the expected rows.
        customer("000001", "한빛상사", "한빛");
        customer("000002", "가람상회", "가람");
        // The name holds an apostrophe and one backslash, both special inside an SQL text, to try
        // the quoting of the customer condition.
        customer("000003", "다온's \\상점", "다온");
    }
    void customer(const char* code, const char* name, const char* alias)
    {
        // Names pass through q() because they may hold characters that would end the SQL text. A
        // single arg() call fills the three places in one pass, so a name containing %1 would not
        // be filled in again.
        db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, part) VALUES ('%1', '%2', '%3', 1)")
                        .arg(u(code), q(name), q(alias)));
    }
    // A statement with its lines numbered from 1.
    void sale(const char* code, const char* date, const char* ccode, std::initializer_list<SaleLine> lines, int office = 1)
    {
        // Date, customer and office belong to the statement head; the lines are tied to it by the
        // code alone.
        db.execText(QStringLiteral("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', %2, '%3', '%4')")
                        .arg(u(code)).arg(office).arg(u(ccode), u(date)));
        int seq = 0;
        for (const SaleLine& l : lines)
            db.execText(QStringLiteral("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                                       "VALUES ('%1', %2, '%3', '%4', %5, %6, %7, %8)")
                            .arg(u(code)).arg(++seq).arg(q(l.pname), u(l.unit), u(l.qnt), u(l.price), u(l.amount), u(l.tax)));
    }
    // The shown columns of every row: date|customer|product|unit|qty|price|supply|VAT|total.
    static QStringList rows(FrmRPT_sale_date& w) { return testsupport::GridRows(w.list(), {1, 3, 4, 5, 6, 7, 8, 9, 10}); }
    // Sets both ends of the period; the callers start the query afterwards.
    static void period(FrmRPT_sale_date& w, const char* from, const char* to)
    {
        w.hmDate->SetText1(u(from));
        w.hmDate->SetText2(u(to));
    }
    static void choose(QRadioButton* option)
    {
        option->click();
    }
    // The common data: two dates, three customers, a return.
    void commonSales()
    {
        // 한빛상사 gets two statements on the same day, so the rows grouped by customer have to gather
        // lines across statements.
        sale("240501000001", "2024-05-01", "000001", {{"볼트", "10", "100", "1000", "100"}, {"너트", "5", "20", "100", "10"}});
        sale("240501000002", "2024-05-01", "000001", {{"와셔", "2", "50", "100", "10"}});
        sale("240501000003", "2024-05-01", "000002", {{"볼트", "1", "100", "100", "10"}});
        // A return is a line with negative quantity and amounts; its price stays positive here.
        // The same statement also sells 너트, so the returns filter must pick single lines and not
        // whole statements.
        sale("240502000001", "2024-05-02", "000002", {{"볼트", "-3", "100", "-300", "-30"}, {"너트", "4", "20", "80", "8"}});
    }
};

} // namespace

TEST_F(SaleReportTest, OpensEmptyOnTodayWithTheRememberedGrouping)
{
    // Has to be saved before the window is built, because the constructor reads it.
    cfg::Save(u(cfg::kSaleReportGrouping), u("2"));
    commonSales();
    FrmRPT_sale_date w;
    EXPECT_EQ(w.windowTitle(), u("일자별 매출현황"));
    EXPECT_EQ(w.hmDate->Text1(), u("2024-05-20"));
    EXPECT_EQ(w.hmDate->Text2(), u("2024-05-20"));
    EXPECT_EQ(w.cboBPlace->currentIndex(), 0);
    EXPECT_EQ(w.cboBPlace->currentText(), u("전체"));
    EXPECT_EQ(w.cboBPlace->count(), 3);
    EXPECT_TRUE(w.optSUMType[2]->isChecked());
    EXPECT_TRUE(w.optFilter[0]->isChecked());
    EXPECT_EQ(w.fbCust->FilterVal(), u("1"));
    EXPECT_EQ(w.fbCust->Text(), QString());
    EXPECT_EQ(w.list().maxRows(), 0) << "nothing is queried at opening";
    EXPECT_EQ(w.list().maxCols(), 10);
    EXPECT_TRUE(w.list().colHidden(2));
    // Column 0 is not shown, yet it still carries the tags that mark sub-total rows.
    EXPECT_FALSE(w.list().rowHeadersShow());
    EXPECT_EQ(w.list().text(4, 0), u("상  품  명"));
    EXPECT_DOUBLE_EQ(w.list().colWidth(4), 35.85);
    EXPECT_EQ(cfg::Get(u(cfg::kSaleReportGrouping)), u("2")) << "choosing it at opening saves nothing";

    // A grouping outside "0".."3" opens the detail.
    for (const char* stored : {"4", "-1", "x", ""}) {
        cfg::Save(u(cfg::kSaleReportGrouping), u(stored));
        // A fresh window for each value, since the grouping is restored while the window is being
        // built.
        FrmRPT_sale_date other;
        EXPECT_TRUE(other.optSUMType[0]->isChecked()) << stored;
    }
}

TEST_F(SaleReportTest, EachGroupingListsItsRowsWithSubTotalsAndTheTotal)
{
    commonSales();
    struct Case {
        // 0 lists the single lines, 1 one row per date and customer, 2 one per date and product, 3
        // one per date, customer and product.
        int grouping;
        // The detail makes sub-totals over runs of one customer, the other groupings over one
        // date, and a group of one row gets none. "볼트 외 2건" names the first product and counts the
        // other two lines. The price appears in the detail alone. The total is 19 in every
        // grouping: 1 + 10 + 5 + 2 - 3 + 4.
        QStringList rows;
    } cases[] = {
        {0,
         {u("2024-05-01|가람상회|볼트|EA|1|100|100|10|110"), u("2024-05-01|한빛상사|볼트|EA|10|100|1000|100|1100"),
          u("2024-05-01|한빛상사|너트|EA|5|20|100|10|110"), u("2024-05-01|한빛상사|와셔|EA|2|50|100|10|110"),
          u("||[소 계]||17||1200|120|1320"), u("2024-05-02|가람상회|볼트|EA|-3|100|-300|-30|-330"),
          u("2024-05-02|가람상회|너트|EA|4|20|80|8|88"), u("||[소 계]||1||-220|-22|-242"),
          u("[합 계]||||19||1080|108|1188")}},
        {1,
         {u("2024-05-01|가람상회|볼트||1||100|10|110"), u("2024-05-01|한빛상사|볼트 외 2건||17||1200|120|1320"),
          u("|[소 계]|||18||1300|130|1430"), u("2024-05-02|가람상회|볼트 외 1건||1||-220|-22|-242"),
          u("[합 계]||||19||1080|108|1188")}},
        {2,
         {u("2024-05-01|전체|너트|EA|5||100|10|110"), u("2024-05-01|전체|볼트|EA|11||1100|110|1210"),
          u("2024-05-01|전체|와셔|EA|2||100|10|110"), u("|[소 계]|||18||1300|130|1430"),
          u("2024-05-02|전체|너트|EA|4||80|8|88"), u("2024-05-02|전체|볼트|EA|-3||-300|-30|-330"),
          u("|[소 계]|||1||-220|-22|-242"), u("[합 계]||||19||1080|108|1188")}},
        {3,
         {u("2024-05-01|가람상회|볼트|EA|1||100|10|110"), u("2024-05-01|한빛상사|너트|EA|5||100|10|110"),
          u("2024-05-01|한빛상사|볼트|EA|10||1000|100|1100"), u("2024-05-01|한빛상사|와셔|EA|2||100|10|110"),
          u("|[소 계]|||18||1300|130|1430"), u("2024-05-02|가람상회|너트|EA|4||80|8|88"),
          u("2024-05-02|가람상회|볼트|EA|-3||-300|-30|-330"), u("|[소 계]|||1||-220|-22|-242"),
          u("[합 계]||||19||1080|108|1188")}},
    };
    FrmRPT_sale_date w;
    period(w, "2024-05-01", "2024-05-31");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grouping);
        // setChecked() does not emit clicked(), so the query is started by the explicit call that
        // follows.
        w.optSUMType[c.grouping]->setChecked(true);
        w.Refresh_Sheet();
        EXPECT_EQ(rows(w), c.rows);
    }
    // Rows 5 and 8 are the sub-totals of the two dates and row 9 is the total; cells are addressed
    // column first.
    const spread::Spread& sp = w.list();
    // The last query (grouping 3): the sub-total rows are tagged, light green
    // and bold; the total row is bold on its own colour.
    EXPECT_EQ(sp.cellTag(0, 5), u("subtot"));
    EXPECT_EQ(sp.cellStyle(3, 5).backColor, RGBWin(224, 255, 224));
    EXPECT_TRUE(sp.cellStyle(8, 5).bold);
    EXPECT_EQ(sp.cellStyle(1, 9).backColor, RGBWin(224, 240, 224));
    EXPECT_TRUE(sp.cellStyle(1, 9).bold);
    // The date merges always, the customer inside the date only.
    EXPECT_TRUE(sp.mergedWithAbove(1, 2));
    EXPECT_TRUE(sp.mergedWithAbove(3, 3));
    EXPECT_TRUE(sp.mergedWithAbove(3, 7));
    // Row 2 begins 한빛상사 under 가람상회, so the customer cell stays separate although the date beside
    // it merges.
    EXPECT_FALSE(sp.mergedWithAbove(3, 2));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(SaleReportTest, ReturnsAloneShowPositiveAmountsAndTheDetailPriceAsStored)
{
    commonSales();
    // Here the price is stored negative as well. The detail shows it as -100, while the quantity
    // and the amounts of the same row turn positive.
    sale("240503000001", "2024-05-03", "000001", {{"볼트", "-1.5", "-100", "-150", "-15"}});
    // Needed for 1.5 and for the sum 3 + 1.5 = 4.5.
    g_nDecQty = 1;
    struct Case {
        // Index of the returns choice: 0 everything, 1 sales without returns, 2 returns alone.
        int returns;
        int grouping;
        // With returns alone the row of 2024-05-02 reads "볼트" without "외 1건", because the 너트 line
        // of that statement is a sale and drops out. Without returns the quantity is 5 + 11 + 2 +
        // 4 = 22.
        QStringList rows;
    } cases[] = {
        {2, 0,
         {u("2024-05-02|가람상회|볼트|EA|3|100|300|30|330"), u("2024-05-03|한빛상사|볼트|EA|1.5|-100|150|15|165"),
          u("[합 계]||||4.5||450|45|495")}},
        {2, 1, {u("2024-05-02|가람상회|볼트||3||300|30|330"), u("2024-05-03|한빛상사|볼트||1.5||150|15|165"), u("[합 계]||||4.5||450|45|495")}},
        {1, 2,
         {u("2024-05-01|전체|너트|EA|5||100|10|110"), u("2024-05-01|전체|볼트|EA|11||1100|110|1210"),
          u("2024-05-01|전체|와셔|EA|2||100|10|110"), u("|[소 계]|||18||1300|130|1430"),
          u("2024-05-02|전체|너트|EA|4||80|8|88"), u("[합 계]||||22||1380|138|1518")}},
    };
    FrmRPT_sale_date w;
    period(w, "2024-05-01", "2024-05-31");
    for (const Case& c : cases) {
        // Puts both choices into one number: 21 is returns alone grouped by customer.
        SCOPED_TRACE(c.returns * 10 + c.grouping);
        w.optFilter[c.returns]->setChecked(true);
        w.optSUMType[c.grouping]->setChecked(true);
        w.Refresh_Sheet();
        EXPECT_EQ(rows(w), c.rows);
    }

    // Under "전체" a return nets against the sales, in red.
    w.optFilter[0]->setChecked(true);
    w.optSUMType[0]->setChecked(true);
    w.Refresh_Sheet();
    const spread::Spread& sp = w.list();
    const int last = sp.maxRows();
    // The common sales come to 1188 and the added return to -165, which leaves 1023. The quantity
    // goes from 19 to 17.5 in the same way.
    EXPECT_EQ(sp.text(10, last), u("1023"));
    EXPECT_EQ(sp.text(6, last), u("17.5"));
    // The row is found by its quantity, which occurs once in the detail, so the test does not
    // depend on its position.
    int returnRow = 0;
    for (int r = 1; r <= last; ++r)
        if (sp.text(6, r) == u("-3")) returnRow = r;
    // Without a match the row would stay 0 and the colour check would look at the heading.
    ASSERT_GT(returnRow, 0);
    // The colour is asked of the view, not of the sheet, so it is the one actually painted. Row 1
    // is an ordinary sale and serves as the contrast.
    EXPECT_EQ(w.spList->cellTextColor(8, returnRow), QColor(255, 0, 0));
    EXPECT_NE(w.spList->cellTextColor(8, 1), QColor(255, 0, 0));
}

TEST_F(SaleReportTest, SubTotalsFollowRunsAndNeverEnterTheTotal)
{
    struct Case {
        const char* label;
        int grouping;
        // Each entry becomes one statement with a supply of 10 and a VAT of 1, so it adds 11 to
        // the total.
        QList<std::tuple<const char*, const char*, const char*>> sales;   // code, date, customer; one line of 10 each
        // The last entry is always empty: the total row has its label in column 1, not in the
        // column read here.
        QStringList labels;                                                // column 4 (detail) or 3 of every row
    } cases[] = {
        {"one line, no sub-total", 0, {{"240501000001", "2024-05-01", "000001"}}, {u("볼트"), u("")}},
        // 가람상회 (000002) sorts before 한빛상사 (000001) by its short name.
        {"one customer over two dates is one run", 0,
         {{"240501000001", "2024-05-01", "000002"}, {"240502000001", "2024-05-02", "000002"}, {"240502000002", "2024-05-02", "000001"}},
         {u("볼트"), u("볼트"), kSub, u("볼트"), u("")}},
        {"a customer between breaks the run", 0,
         {{"240501000001", "2024-05-01", "000002"}, {"240501000002", "2024-05-01", "000001"}, {"240502000001", "2024-05-02", "000002"}},
         {u("볼트"), u("볼트"), u("볼트"), u("")}},
        {"a single date has only the total", 3,
         {{"240501000001", "2024-05-01", "000001"}, {"240501000002", "2024-05-01", "000002"}},
         {u("가람상회"), u("한빛상사"), u("")}},
        {"one row per date gets none", 1,
         {{"240501000001", "2024-05-01", "000001"}, {"240502000001", "2024-05-02", "000002"}},
         {u("한빛상사"), u("가람상회"), u("")}},
    };
    FrmRPT_sale_date w;
    period(w, "2024-05-01", "2024-05-31");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases reuse statement codes. The total checked below also shows that no line of an
        // earlier case comes back.
        db.exec("DELETE FROM sale_m");
        for (const auto& [code, date, cust] : c.sales) sale(code, date, cust, {{"볼트", "1", "10", "10", "1"}});
        w.optSUMType[c.grouping]->setChecked(true);
        w.Refresh_Sheet();
        const spread::Spread& sp = w.list();
        QStringList labels;
        // Reads the column that holds the sub-total label in the grouping at hand, product for the
        // detail and customer otherwise.
        for (int r = 1; r <= sp.maxRows(); ++r) labels << sp.text(c.grouping == 0 ? 4 : 3, r);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(sp.text(1, sp.maxRows()), kTotal);
        // Shows that sub-totals stay out of the sum: the second case has three sales and must give
        // 33, where counting its sub-total of 22 as well would give 55.
        EXPECT_EQ(sp.text(10, sp.maxRows()), QString::number(11 * int(c.sales.size())));
    }
}

TEST_F(SaleReportTest, ConditionsNarrowTheLinesAndQuoteTheirTexts)
{
    // Two names with the same beginning, to show that the product condition wants the whole name:
    // 볼트 must not bring up 볼트(M8).
    sale("240501000001", "2024-05-01", "000001", {{"볼트", "1", "10", "10", "1"}, {"볼트(M8)", "1", "10", "10", "1"}});
    sale("240501000002", "2024-05-01", "000003", {{"It's \\ 너트", "1", "10", "10", "1"}});
    sale("240502000001", "2024-05-02", "000002", {{"볼트", "1", "10", "10", "1"}}, 2);
    // The day before the period begins; no case may list it.
    sale("240430000001", "2024-04-30", "000001", {{"볼트", "1", "10", "10", "1"}});
    struct Case {
        const char* label;
        int office;   // index of the office list: 0 전체, 1 가지점, 2 the head office
        // The code decides the customer condition. A text in the box without a code leaves the
        // list unfiltered, as the last case shows.
        const char* custCode;
        const char* custText;
        const char* product;
        // Expected products in grid order: by date, then by the customer's short name, so 다온 comes
        // before 한빛 on the first day.
        QStringList products;
    } cases[] = {
        {"all", 0, "", "", "", {u("It's \\ 너트"), u("볼트"), u("볼트(M8)"), u("볼트")}},
        {"office", 1, "", "", "", {u("볼트")}},
        {"head office", 2, "", "", "", {u("It's \\ 너트"), u("볼트"), u("볼트(M8)")}},
        {"customer with apostrophe and backslash", 0, "000003", "다온's \\상점", "", {u("It's \\ 너트")}},
        {"product exactly", 0, "", "", "볼트", {u("볼트"), u("볼트")}},
        {"product with apostrophe and backslash", 0, "", "", "It's \\ 너트", {u("It's \\ 너트")}},
        {"no part of a name", 0, "", "", "볼", {}},
        {"typed customer without a code filters nothing", 0, "", "없는상사", "", {u("It's \\ 너트"), u("볼트"), u("볼트(M8)"), u("볼트")}},
    };
    FrmRPT_sale_date w;
    // The cases choose offices by index, so this order must hold before they mean anything.
    ASSERT_EQ(w.cboBPlace->itemText(1), u("가지점"));
    period(w, "2024-05-01", "2024-05-31");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        w.cboBPlace->setCurrentIndex(c.office);
        w.fbCust->setText(u(c.custText));
        w.fbCust->setCode(u(c.custCode));
        w.fbProd->setText(u(c.product));
        w.Refresh_Sheet();
        QStringList products;
        const spread::Spread& sp = w.list();
        // Runs to the last row and leaves out the sums by their marks: sub-totals carry a tag in
        // column 0, the total its label in column 1. The two lines of 한빛상사 do produce a sub-total
        // here.
        for (int r = 1; r <= sp.maxRows(); ++r)
            if (sp.cellTag(0, r).isEmpty() && sp.text(1, r) != kTotal) products << sp.text(4, r);
        EXPECT_EQ(products, c.products);
    }
    // The product grouping shows the customer box's text on every row.
    w.cboBPlace->setCurrentIndex(0);
    w.fbProd->setText(QString());
    w.fbCust->setText(u("다온's \\상점"));
    w.fbCust->setCode(u("000003"));
    w.optSUMType[2]->setChecked(true);
    w.Refresh_Sheet();
    // Without a chosen customer this column reads 전체; with one it takes the box's text, apostrophe
    // and backslash included.
    EXPECT_EQ(w.list().text(3, 1), u("다온's \\상점"));
    EXPECT_EQ(w.list().text(2, 1), u(" "));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(SaleReportTest, TheCursorReturnsToItsRowNumber)
{
    // Odd numbers go to 한빛상사 and even ones to 가람상회, three lines each. The detail then has nine
    // rows: 3 lines, a sub-total, 3 lines, a sub-total and the total. The converted code text
    // lives until the sale() call has ended, so its pointer stays valid there.
    for (int i = 1; i <= 6; ++i)
        sale(QStringLiteral("2405010000%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(), "2024-05-01",
             i % 2 ? "000001" : "000002", {{"볼트", "1", "10", "10", "1"}});
    FrmRPT_sale_date w;
    period(w, "2024-05-01", "2024-05-31");
    w.Refresh_Sheet();
    spread::Spread& sp = w.list();
    EXPECT_EQ(QPoint(sp.activeCol(), sp.activeRow()), QPoint(4, 1));
    // The cursor is put into the hidden column 2 on purpose: the query restores the row number,
    // but the column goes back to 4.
    sp.setActiveCell(2, 5);
    w.Refresh_Sheet();
    EXPECT_EQ(QPoint(sp.activeCol(), sp.activeRow()), QPoint(4, 5));
    // A shorter result: back to row 1.
    w.optSUMType[1]->setChecked(true);
    // Two customer rows and the total make three rows, so row 5 no longer exists.
    w.Refresh_Sheet();
    EXPECT_EQ(QPoint(sp.activeCol(), sp.activeRow()), QPoint(4, 1));
}

TEST_F(SaleReportTest, ChoicesQueryAtOnceAndTheGroupingIsRemembered)
{
    commonSales();
    // Moves today onto a day with sales before the window is built, so the opening period finds
    // rows without being set.
    setTodayForTests(QDate(2024, 5, 1));
    FrmRPT_sale_date w;
    showActive(&w);
    // A real click, unlike setChecked(), both starts the query and saves the grouping.
    w.optSUMType[1]->click();
    EXPECT_EQ(cfg::Get(u(cfg::kSaleReportGrouping)), u("1"));
    EXPECT_EQ(w.list().maxRows(), 3) << "one date: no sub-total";
    w.optFilter[2]->click();
    // No return was made on that day. In this report an empty result has no total row either.
    EXPECT_EQ(w.list().maxRows(), 0);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, u("검색된 결과가 없습니다."));
    w.optFilter[0]->click();
    w.cboBPlace->setCurrentIndex(1);
    // setCurrentIndex() alone does not emit activated(), so the user's choice is imitated here.
    emit w.cboBPlace->activated(1);
    EXPECT_EQ(w.list().maxRows(), 0) << "no sale of the branch";
    w.cboBPlace->setCurrentIndex(0);
    // The look-up boxes start no query.
    w.fbCust->setText(u("한빛상사"));
    w.fbCust->setCode(u("000001"));
    // Still the empty result of the branch, although the office is back on 전체 and a query would
    // now find rows. That is how the test sees that the boxes started none.
    EXPECT_EQ(w.list().maxRows(), 0);
    QTest::keyClick(&w, Qt::Key_F5);
    // One row for 한빛상사 and the total: the customer condition takes effect with F5.
    EXPECT_EQ(w.list().maxRows(), 2);
    EXPECT_EQ(w.list().text(4, 1), u("볼트 외 2건"));

    // A second window reads the grouping that the click above stored.
    FrmRPT_sale_date next;
    EXPECT_TRUE(next.optSUMType[1]->isChecked());
}

TEST_F(SaleReportTest, EveryGroupingSendsOneStatement)
{
    commonSales();
    FrmRPT_sale_date w;
    period(w, "2024-05-01", "2024-05-31");
    for (int g = 0; g < 4; ++g) {
        w.optSUMType[g]->setChecked(true);
        // Begins after the grouping is switched, so the count covers Refresh_Sheet() alone. One
        // statement means that the customer names arrive with the lines and are not looked up
        // afterwards.
        StatementRecorder rec;
        w.Refresh_Sheet();
        EXPECT_EQ(rec.count(), 1) << g << ": " << rec.statements().join(u("\n")).toStdString();
    }
}

TEST_F(SaleReportTest, AFailedQueryShowsNoRowsAndNoTotal)
{
    commonSales();
    FrmRPT_sale_date w;
    showActive(&w);
    period(w, "2024-05-01", "2024-05-31");
    w.Refresh_Sheet();
    // There must be rows first; otherwise the empty grid after the failure would prove nothing.
    ASSERT_GT(w.list().maxRows(), 0);
    db.exec("DROP TABLE sale_d");
    // Clears what was shown so far, so that the count below belongs to the failing query.
    presenter().reset();
    w.Refresh_Sheet();
    EXPECT_EQ(w.list().maxRows(), 0);
    // A failed query must not be reported as an empty one: the notice that nothing was found, a
    // Float, would raise the count to two.
    ASSERT_EQ(presenter().count(), 1) << "the database layer's box only";
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Box);
}

TEST_F(SaleReportTest, PrintsEachReturnChoiceUnderItsTitleInLandscape)
{
    testsupport::PrinterStandIn printers;
    testsupport::GridPreviewStandIn preview;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    g_oFpPreview = &fp;
    g_sOfficeName = u("한빛상사");
    commonSales();
    FrmRPT_sale_date w;
    showActive(&w);
    period(w, "2024-05-01", "2024-05-31");
    struct Case {
        int returns;
        // The words of the printed title. They are compared as whole words, since contains() on a
        // string list looks for an equal entry and not for a part of one.
        QStringList title;
    } cases[] = {
        {0, {u("일자별"), u("매출현황")}},
        {1, {u("일자별"), u("매출현황"), u("(반품제외)")}},
        {2, {u("반품"), u("내역서")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returns);
        // The click already runs the query for this choice, so no F5 is needed before printing.
        w.optFilter[c.returns]->click();
        // One answer per print, laid down before F7 because the preview is answered while the key
        // is handled.
        preview.answer({testsupport::GridPreviewStandIn::Print});
        QTest::keyClick(&w, Qt::Key_F7);
        const testsupport::PdfText pdf = testsupport::ReadPdfText(printers.lastFile());
        ASSERT_GE(pdf.pages, 1);
        EXPECT_GT(pdf.pageWidth, pdf.pageHeight) << "landscape";
        const QStringList words = pdf.texts(1);
        for (const QString& t : c.title) EXPECT_TRUE(words.contains(t)) << t.toStdString();
        // The addition for excluded returns may appear under its own choice alone, so the other
        // two titles are checked for its absence.
        if (c.returns != 1) EXPECT_FALSE(words.contains(u("(반품제외)")));
        EXPECT_TRUE(words.contains(u("한빛상사")));
        EXPECT_TRUE(words.contains(u("2024-05-01")));
        EXPECT_TRUE(words.contains(u("2024-05-31")));
    }
    g_oFpPreview = nullptr;
}
