// The invoice graph against the real server: buckets by day, week, month
// and year with their labels, the line conditions, the rounding, the office
// list of the administrator and of other users, the one statement of a
// query, a failed query, and the window's layer.
#include "CashbookFixture.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/FrmRPT_graphA.h"
#include "cashbook/FrmVLGraph.h"
#include "cashbook/InvoiceGraph.h"
#include "cashbook/VLGraph.h"
#include "controls/DateBox.h"
#include "controls/ZRTerm.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace cbtest;
using cashbook::FrmRPT_graphA;
using cashbook::FrmVLGraph;
using testsupport::presenter;

namespace {

// One invoice line: supply value and VAT.
struct Line {
    // Both values are SQL number text, pasted unquoted into the INSERT, so "1.5" or "-0.25"
    // reaches the server as written, without passing through a double.
    const char* amount;
    const char* tax;
};

// Each test starts as the administrator with today at 2024-03-20 and a second office. Invoices go
// straight into the tables, the query window reads them, and the result is read back from the
// separate graph window that the query opens.
class InvoiceGraphTest : public CashbookTest {
protected:
    void SetUp() override
    {
        // The base runs first because the INSERT below needs its database. The fixed day also
        // decides the period a new window starts with, 2024-03-01 to 2024-03-20.
        CashbookTest::SetUp();
        g_sLoginID = QStringLiteral("ADMIN");
        setTodayForTests(QDate(2024, 3, 20));
        db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
    }
    void TearDown() override
    {
        // The graph window outlives the query window that opened it, so it has to be unloaded
        // here, or the next test could find it with old buckets.
        if (QWidget* g = forms::find(u(winname::kGraph))) forms::unload(g);
        CashbookTest::TearDown();
    }
    // An invoice of an office and side (0 purchase, 1 sales) with its lines.
    void invoice(const char* date, std::initializer_list<Line> lines, int part = 1, int office = 1)
    {
        // The code is the date as yymmdd plus a six-digit serial: the first invoice of a test,
        // dated 2024-03-04, gets 240304000001. The serial keeps counting through a test, so two
        // invoices of one date never share a code.
        const QString code = QStringLiteral("%1%2").arg(u(date).remove(QLatin1Char('-')).mid(2)).arg(++m_serial, 6, 10, QLatin1Char('0'));
        db.execText(QStringLiteral("INSERT INTO taxlist_m (code, ocode, part, issuedate) VALUES ('%1', %2, %3, '%4')")
                        .arg(code).arg(office).arg(part).arg(u(date)));
        int seq = 0;
        for (const Line& l : lines)
            db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, amount, tax) VALUES ('%1', %2, %3, %4)")
                            .arg(code).arg(++seq).arg(u(l.amount), u(l.tax)));
    }
    static void period(FrmRPT_graphA& w, const char* from, const char* to)
    {
        w.htDate->SetText1(u(from));
        w.htDate->SetText2(u(to));
    }
    // The buckets the graph window holds after a query, as "label=value".
    static QStringList drawn()
    {
        // A missing window becomes an entry of its own, so it can't pass for the empty list that
        // some tests expect.
        auto* g = qobject_cast<FrmVLGraph*>(forms::find(u(winname::kGraph)));
        if (!g) return {u("no graph window")};
        // The graph is redrawn after this field is set, so the buckets returned come from that
        // redraw and not directly from the query. Calling this helper therefore changes the
        // window.
        g->htMax[0]->setText(u("500"));
        g->RefreshGraph();
        QStringList out;
        const QStringList labels = g->graph()->PageLabels();
        const QList<double> values = g->graph()->PageValues();
        // Values print without decimals, so expected texts hold whole numbers only.
        for (int i = 0; i < labels.size(); ++i) out << labels[i] + QLatin1Char('=') + QString::number(values[i], 'f', 0);
        return out;
    }

    // Registers the graph window under its name for as long as the fixture lives, so that a query
    // can open it.
    winreg::ScopedFactory graphFactory{u(winname::kGraph), [](QWidget* parent) { return new FrmVLGraph(parent); }};
    int m_serial = 0;
};

} // namespace

TEST_F(InvoiceGraphTest, BucketsByDayWeekMonthAndYear)
{
    // The expected week labels follow the Saturday that ends the week: its month, then its day
    // divided by 7, rounded up. Sunday 2024-03-31 belongs to the week ending 2024-04-06, hence
    // 04-1; 2024-03-10 belongs to the one ending on the 16th, hence 03-3.
    struct Case {
        const char* label;
        int basis;
        // The dates are out of order in some cases, so the buckets must be sorted by the query,
        // and a repeated date must be summed: 10 and 5 give 15 for 2024-03-05.
        std::vector<std::pair<const char*, const char*>> invoices;   // date, total (supply; no VAT)
        const char* from;
        const char* to;
        QStringList buckets;
    } cases[] = {
        {"three dates", 0, {{"2024-03-12", "30"}, {"2024-03-05", "10"}, {"2024-03-05", "5"}, {"2024-03-09", "20"}}, "2024-03-01", "2024-03-31",
         {u("2024-03-05=15"), u("2024-03-09=20"), u("2024-03-12=30")}},
        {"Saturday and the next Sunday", 1, {{"2024-03-09", "1"}, {"2024-03-10", "2"}}, "2024-03-01", "2024-03-31", {u("03-2=1"), u("03-3=2")}},
        {"Sunday to Saturday", 1, {{"2024-03-03", "1"}, {"2024-03-06", "2"}, {"2024-03-09", "4"}}, "2024-03-01", "2024-03-31", {u("03-2=7")}},
        {"a week in two months", 1, {{"2024-03-31", "1"}, {"2024-04-02", "2"}}, "2024-03-01", "2024-04-30", {u("04-1=3")}},
        {"a month starting on Saturday", 1, {{"2024-06-01", "1"}, {"2024-06-02", "2"}}, "2024-06-01", "2024-06-30", {u("06-1=1"), u("06-2=2")}},
        {"two years by month", 2, {{"2023-12-31", "1"}, {"2024-01-01", "2"}, {"2023-11-15", "4"}, {"2024-01-20", "8"}}, "2023-01-01", "2024-12-31",
         {u("2023-11=4"), u("2023-12=1"), u("2024-01=10")}},
        {"by year", 3, {{"2023-12-31", "1"}, {"2024-01-01", "2"}, {"2024-06-01", "4"}}, "2023-01-01", "2024-12-31", {u("2023=1"), u("2024=6")}},
    };
    // One window serves all cases, so each case has to set the period, the basis and the side
    // again.
    FrmRPT_graphA w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the invoice heads are deleted. Lines that might remain can't be counted, because
        // the query joins them to a head by code and later invoices get new codes.
        db.exec("DELETE FROM taxlist_m");
        for (const auto& [date, total] : c.invoices) invoice(date, {{total, "0"}});
        period(w, c.from, c.to);
        w.optType[c.basis]->setChecked(true);
        // The invoices here are sales, while a new window starts on purchases.
        w.opInOut[1]->setChecked(true);
        w.Query();
        EXPECT_EQ(drawn(), c.buckets);
    }
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(InvoiceGraphTest, LinesCountByTheirOwnVatAndTotalsRoundHalfToEven)
{
    // The VAT choice works line by line: all lines give 1100 + 500 = 1600, the taxable ones 1100
    // and the tax-free one 500.
    invoice("2024-03-04", {{"1000", "100"}, {"500", "0"}});           // a taxable invoice with a tax-free line
    // 2.5 must become 2 and 3.5 must become 4; rounding halves away from zero would give 3 for the
    // first, and cutting the fraction off would give 3 for the second.
    invoice("2024-03-05", {{"1.5", "1"}});                            // 2.5
    invoice("2024-03-06", {{"3", "0.5"}});                            // 3.5
    invoice("2024-03-07", {{"-1.25", "-0.25"}});                      // -1.5
    // This purchase shares its date with the other office's sale below, so a missing side
    // condition would show as a wrong total for that day.
    invoice("2024-03-08", {{"99999", "9999"}}, 0);                    // a purchase
    invoice("2024-03-08", {{"777", "77"}}, 1, 2);                     // another office
    struct Case {
        const char* label;
        int part;
        int tax;
        int office;   // list index: 0 전체, 1 the head office, 2 가지점
        QStringList buckets;
    } cases[] = {
        {"sales, all lines", 1, 0, 0, {u("2024-03-04=1600"), u("2024-03-05=2"), u("2024-03-06=4"), u("2024-03-07=-2"), u("2024-03-08=854")}},
        {"sales, taxable", 1, 1, 0, {u("2024-03-04=1100"), u("2024-03-05=2"), u("2024-03-06=4"), u("2024-03-07=-2"), u("2024-03-08=854")}},
        {"sales, tax-free", 1, 2, 0, {u("2024-03-04=500")}},
        {"purchases", 0, 0, 0, {u("2024-03-08=109998")}},
        {"one office", 1, 0, 2, {u("2024-03-08=854")}},
        {"the head office", 1, 0, 1, {u("2024-03-04=1600"), u("2024-03-05=2"), u("2024-03-06=4"), u("2024-03-07=-2")}},
    };
    FrmRPT_graphA w;
    // The cases pick offices by list position, so the list is checked before any of them runs.
    ASSERT_EQ(w.cmbStore->count(), 3);
    ASSERT_EQ(w.cmbStore->itemText(0), u("전체"));
    ASSERT_EQ(w.cmbStore->itemText(2), u("가지점"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        w.opInOut[c.part]->setChecked(true);
        w.opTax[c.tax]->setChecked(true);
        w.cmbStore->setCurrentIndex(c.office);
        w.Query();
        EXPECT_EQ(drawn(), c.buckets);
    }
}

TEST_F(InvoiceGraphTest, OnlyTheAdministratorChoosesTheOffice)
{
    invoice("2024-03-04", {{"10", "1"}});
    invoice("2024-03-04", {{"20", "2"}}, 1, 2);
    struct Case {
        // The login is compared with its case: "ADMIN" gets all offices, while "admin" is an
        // ordinary user who sees only office 2.
        const char* login;
        int office;
        QStringList list;
        QStringList buckets;
    } cases[] = {
        {"ADMIN", 1, {u("전체"), u("벨란Soft(본사)"), u("가지점")}, {u("2024-03-04=33")}},
        {"admin", 2, {u("가지점")}, {u("2024-03-04=22")}},
        {"KIM", 1, {u("벨란Soft(본사)")}, {u("2024-03-04=11")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        // Login and office are set before the window is built, since its office list is checked as
        // it stands right after construction.
        g_sLoginID = u(c.login);
        g_nOfficeCode = c.office;
        FrmRPT_graphA w;
        QStringList list;
        for (int i = 0; i < w.cmbStore->count(); ++i) list << w.cmbStore->itemText(i);
        EXPECT_EQ(list, c.list) << "offices by code after 전체";
        EXPECT_EQ(w.cmbStore->currentIndex(), 0);
        EXPECT_EQ(w.htDate->Text1(), u("2024-03-01"));
        EXPECT_EQ(w.htDate->Text2(), u("2024-03-20"));
        EXPECT_TRUE(w.optType[0]->isChecked());
        EXPECT_TRUE(w.opInOut[0]->isChecked());
        EXPECT_TRUE(w.opTax[0]->isChecked());
        w.opInOut[1]->setChecked(true);
        w.Query();
        EXPECT_EQ(drawn(), c.buckets);
    }
}

TEST_F(InvoiceGraphTest, AQuerySendsOneStatementAndOptionsQueryAtOnce)
{
    invoice("2024-03-04", {{"10", "1"}});
    invoice("2024-03-11", {{"20", "2"}});
    FrmRPT_graphA w;
    showActive(&w);
    {
        // The recorder lives only in this block, so it sees just the statement sent by the click.
        // The choices left at "all" add no condition to it.
        StatementRecorder rec;
        w.opInOut[1]->click();
        ASSERT_EQ(rec.count(), 1) << rec.statements().join(u("\n")).toStdString();
        EXPECT_EQ(rec.statements().first().toStdString(),
                  u("SELECT m.issuedate AS name, SUM(d.amount + d.tax) AS total FROM taxlist_m AS m INNER JOIN taxlist_d AS d ON d.code = m.code "
                    "WHERE 1=1 AND m.issuedate BETWEEN '2024-03-01' AND '2024-03-20' AND m.part = 1 GROUP BY m.issuedate ORDER BY name")
                      .toStdString());
    }
    EXPECT_EQ(drawn(), (QStringList{u("2024-03-04=11"), u("2024-03-11=22")}));
    auto* g = qobject_cast<FrmVLGraph*>(forms::find(u(winname::kGraph)));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->lblDataCnt->text(), u("총 2건"));
    w.optType[1]->click();
    EXPECT_EQ(drawn(), (QStringList{u("03-2=11"), u("03-3=22")}));
    // Both invoices carry VAT, so the tax-free choice finds nothing: the old buckets go and a
    // notice appears. The count of one also shows that the earlier queries gave no notice.
    w.opTax[2]->click();
    EXPECT_EQ(drawn(), QStringList());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, u("검색된 결과가 없습니다."));
    EXPECT_EQ(g->lblPage->text(), u("0/0"));
    EXPECT_EQ(g->lblDataCnt->text(), u("총 0건"));
    // F5 repeats the query with the same choices, so the notice comes a second time.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(presenter().count(), 2);
}

TEST_F(InvoiceGraphTest, AFailedQueryGivesNoBucketAndNoNotice)
{
    invoice("2024-03-04", {{"10", "1"}});
    FrmRPT_graphA w;
    showActive(&w);
    w.opInOut[1]->click();
    // One bucket must be there first; otherwise the empty list after the failure would not show
    // that the old one was cleared.
    ASSERT_EQ(drawn().size(), 1);
    db.exec("DROP TABLE taxlist_d");
    presenter().reset();
    w.Query();
    EXPECT_EQ(drawn(), QStringList());
    // A notice about an empty result would be a second message, so this count tells a failed query
    // from one that found nothing.
    ASSERT_EQ(presenter().count(), 1) << "the database layer's box only";
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Box);
}

TEST_F(InvoiceGraphTest, TheWindowFloatsAboveAfterAQueryButNotWhileThePeriodHasTheFocus)
{
    FrmRPT_graphA w;
    showActive(&w);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "an ordinary window at first";
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.pos(), QPoint(0, TwipsToPx(200)));
    w.Query();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* g = forms::find(u(winname::kGraph));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isWindow());
    EXPECT_TRUE(g->windowState().testFlag(Qt::WindowMaximized));
    // The maximized graph window may have taken the activation, and the focus check below needs
    // this window active.
    showActive(&w);
    QTest::keyClick(&w, Qt::Key_F3);
    ASSERT_TRUE(w.htDate->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change, so it has to be shown again after the flag is
    // dropped.
    EXPECT_TRUE(w.isVisible());
    // Moving the focus out of the period is enough to bring the flag back; no new query is needed.
    w.btnQuery->setFocus();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    w.btnClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(g->isVisible()) << "the graph window stays open";
}

// A Sunday is its own start, and a Saturday goes back six days, across a month's end if need be:
// 2024-04-06 gives 2024-03-31.
TEST(InvoiceGraphWeeks, WeeksStartOnSunday)
{
    struct Case {
        QDate date, start;
    } cases[] = {
        {QDate(2024, 3, 9), QDate(2024, 3, 3)},   // Saturday
        {QDate(2024, 3, 10), QDate(2024, 3, 10)}, // Sunday
        {QDate(2024, 3, 31), QDate(2024, 3, 31)},
        {QDate(2024, 4, 6), QDate(2024, 3, 31)},
    };
    for (const Case& c : cases) EXPECT_EQ(cashbook::WeekStart(c.date), c.start) << c.date.toString().toStdString();
}
