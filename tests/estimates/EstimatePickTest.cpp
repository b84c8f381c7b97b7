// The estimate search window against the real server: what the list holds
// and in which order, the customer filter, the notices, and the choice that
// opens the estimate window on the estimate chosen.
#include "EstimateFixture.h"

#include "controls/ZRTerm.h"
#include "core/ui/FormRegistry.h"
#include "estimates/FrmEsti_sel.h"
#include "grid/SpreadView.h"

#include <QPushButton>

using esttest::EstimateTest;
using estimates::FrmEsti_sel;
using testsupport::presenter;

namespace {

// Seeds seven estimates around the default period, which runs from the first of the month to the
// fixture's fixed today, 2025-03-14. Three of them belong in the list; each of the other four
// breaks just one condition: dated before the period, dated after it, of another office, or
// without lines. A test that needs a different result changes the period or the customer, not the
// rows.
class EstimatePickTest : public EstimateTest {
protected:
    // The base runs first because it creates the customers these rows name.
    void SetUp() override
    {
        EstimateTest::SetUp();
        // code, office, customer, date, lines, state
        estimate(QStringLiteral("250301010001"), 1, QStringLiteral("000001"), QStringLiteral("2025-03-01"), 2, 1);
        estimate(QStringLiteral("250314010001"), 1, QStringLiteral("000002"), QStringLiteral("2025-03-14"), 1, 2);
        // Numbered on another day than its date: the list goes by code, not by date.
        estimate(QStringLiteral("250228019999"), 1, QStringLiteral("000001"), QStringLiteral("2025-03-10"), 3, 0);
        // This row and the next lie one day outside the default period, at either end, so a bound
        // that slips by a day changes the list.
        estimate(QStringLiteral("250228010001"), 1, QStringLiteral("000001"), QStringLiteral("2025-02-28"), 1, 0);
        estimate(QStringLiteral("250315010001"), 1, QStringLiteral("000001"), QStringLiteral("2025-03-15"), 1, 0);
        // Inside the period and with a line, so only its office, 2, keeps it out.
        estimate(QStringLiteral("250310010001"), 2, QStringLiteral("000001"), QStringLiteral("2025-03-10"), 1, 0);
        // Zero lines: a header alone, which the list leaves out although its date and office fit.
        estimate(QStringLiteral("250305010001"), 1, QStringLiteral("000001"), QStringLiteral("2025-03-05"), 0, 0);
    }
    // Windows added to the form registry are not held by the fixture's w, so they are unloaded by
    // name here, before the base tears down what they work on.
    void TearDown() override
    {
        forms::unload(QStringLiteral("FrmEsti_sel"));
        forms::unload(QStringLiteral("FrmSlip_esti"));
        EstimateTest::TearDown();
    }
    // The header's amount is lines * 1000 and each line is worth 1000, so the two agree: 3 lines
    // give 3000. The code also goes into the title, which makes each title unique.
    void estimate(const QString& code, int office, const QString& ccode, const QString& date, int lines, int state)
    {
        db.execText(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, state) "
                                   "VALUES ('%1', %2, '%3', '%4', '2025-04-01', '건 %1', %5, %6)")
                        .arg(code)
                        .arg(office)
                        .arg(ccode, date)
                        .arg(lines * 1000)
                        .arg(state));
        for (int k = 1; k <= lines; ++k)
            db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pname, qnt, price, amount) "
                                       "VALUES ('%1', %2, '품목', 1, 1000, 1000)").arg(code).arg(k));
    }
    // Reads one sheet column from top to bottom. Sheet rows count from 1, the returned list from
    // 0, so value(1) is sheet row 2. Column 8 holds the estimate's code.
    static QStringList column(FrmEsti_sel& w, int col)
    {
        QStringList out;
        for (int r = 1; r <= w.list().maxRows(); ++r) out << w.list().text(col, r);
        return out;
    }
    // The name is the button's Qt object name, and the window must have a push button so named, as
    // the result is used unchecked.
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
};

} // namespace

TEST_F(EstimatePickTest, TheListHoldsThisMonthsEstimatesWithLinesOfTheLoginOfficeByCode)
{
    FrmEsti_sel w;
    EXPECT_EQ(w.htDate->Text1(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(w.htDate->Text2(), QStringLiteral("2025-03-14"));
    w.DoReport();
    EXPECT_EQ(presenter().count(), 0);   // no notice while the window is hidden
    // By date 250228019999 would stand between the other two (March 1, 10, 14); by code it comes
    // first. The column checks below all follow this row order.
    EXPECT_EQ(column(w, 8), (QStringList{QStringLiteral("250228019999"), QStringLiteral("250301010001"),
                                         QStringLiteral("250314010001")}));
    EXPECT_EQ(column(w, 1), (QStringList{QStringLiteral("2025-03-10"), QStringLiteral("2025-03-01"), QStringLiteral("2025-03-14")}));
    EXPECT_EQ(column(w, 2), (QStringList{QStringLiteral("한빛상사"), QStringLiteral("한빛상사"), QStringLiteral("누리전자")}));
    EXPECT_EQ(column(w, 3), (QStringList{QStringLiteral("3000"), QStringLiteral("2000"), QStringLiteral("1000")}));
    // The rows were stored with states 0, 1 and 2 in this order: state 0 shows as an empty text.
    EXPECT_EQ(column(w, 4), (QStringList{QString(), QStringLiteral("매출"), QStringLiteral("주문")}));
    EXPECT_EQ(column(w, 5), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(column(w, 6).value(1), QStringLiteral("건 250301010001"));
    EXPECT_EQ(column(w, 7).value(1), QStringLiteral("2025-04-01"));
    EXPECT_EQ(w.list().activeCol(), 8);
    EXPECT_EQ(w.list().activeRow(), 1);

    // The first case sets the period to the exact dates of the outermost estimates, so both bounds
    // must count as inside. The estimate of office 2 and the one without lines fall in that period
    // too and must still be missing.
    struct Case {
        const char* name;
        QString from, to, customer;
        QStringList codes;
    } cases[] = {
        {"bounds included", QStringLiteral("2025-02-28"), QStringLiteral("2025-03-15"), QString(),
         {QStringLiteral("250228010001"), QStringLiteral("250228019999"), QStringLiteral("250301010001"),
          QStringLiteral("250314010001"), QStringLiteral("250315010001")}},
        {"one customer", QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"), QStringLiteral("누리전자"),
         {QStringLiteral("250314010001")}},
        {"a day without estimates", QStringLiteral("2025-03-02"), QStringLiteral("2025-03-02"), QString(), {}},
    };
    // All cases run on the same window, so each sets both dates and the customer again; otherwise
    // the customer of the second case would carry over into the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.htDate->SetText1(c.from);
        w.htDate->SetText2(c.to);
        w.fbCust->setText(c.customer);
        // An empty name only clears the box; the look-up runs just when there is a customer to
        // find.
        if (!c.customer.isEmpty()) w.fbCust->ProcFind();
        // The refresh returns the number of rows it listed, 0 for a day without estimates.
        EXPECT_EQ(w.Refresh_Sheet(), long(c.codes.size()));
        EXPECT_EQ(column(w, 8), c.codes);
    }
}

TEST_F(EstimatePickTest, AnEmptyListSaysSoAndChoosingFromItAsksForARow)
{
    auto* w = new FrmEsti_sel;
    // Registered under the name that TearDown unloads.
    forms::add(w, QStringLiteral("FrmEsti_sel"));
    showActive(w);
    w->htDate->SetText1(QStringLiteral("2024-01-01"));
    w->htDate->SetText2(QStringLiteral("2024-01-31"));
    QTest::keyClick(w->spList, Qt::Key_F5);
    EXPECT_EQ(w->list().maxRows(), 0);
    // Exactly one notice since the test began: showing the window raised none, the search by F5
    // raised this one.
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, QStringLiteral("검색된 결과가 없습니다."));
    click(w, "btnSel");
    EXPECT_EQ(presenter().last().text, QStringLiteral("리스트에서 자료를 선택하세요."));
    EXPECT_EQ(w->Result(), QString());
    // F3 goes to the period.
    QTest::keyClick(w->spList, Qt::Key_F3);
    // The focus lands on a widget inside the period control, hence the check for an ancestor
    // instead of the control itself.
    EXPECT_TRUE(w->htDate->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(EstimatePickTest, AChoiceOpensTheEstimateWindowOnItAndTheSearchStaysOpen)
{
    // Makes sure the estimate window found further down was opened by the choice and was not there
    // before.
    ASSERT_FALSE(IsFormLoaded(QStringLiteral("FrmSlip_esti")));
    auto* w = new FrmEsti_sel;
    forms::add(w, QStringLiteral("FrmEsti_sel"));
    w->DoReport();
    showActive(w);
    // Column 3 of row 2: the choice takes the code of the active row, whichever column is active.
    w->list().setActiveCell(3, 2);
    click(w, "btnSel");
    EXPECT_EQ(w->Result(), QStringLiteral("250301010001"));
    auto* esti = qobject_cast<estimates::FrmSlip_esti*>(forms::find(QStringLiteral("FrmSlip_esti")));
    ASSERT_NE(esti, nullptr);
    EXPECT_TRUE(esti->isVisible());
    EXPECT_EQ(esti->code(), QStringLiteral("250301010001"));
    // Two stored lines show as three rows, one more than the estimate has.
    EXPECT_EQ(esti->sheet().maxRows(), 3);
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("FrmEsti_sel")));

    // Enter on a row and a double click choose too, into the window already open.
    showActive(w);
    w->list().setActiveCell(1, 3);
    QTest::keyClick(w->spList, Qt::Key_Return);
    EXPECT_EQ(esti->code(), QStringLiteral("250314010001"));
    // The model counts rows from 0, so its row 0 is sheet row 1, the estimate 250228019999. The
    // rectangle is in viewport coordinates, which is why the double click goes to the viewport and
    // not to the view.
    const QRect cell = w->spList->visualRect(w->spList->model()->index(0, 1));
    QTest::mouseDClick(w->spList->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(esti->code(), QStringLiteral("250228019999"));
    // Same pointer as after the first choice: later choices reuse the window instead of opening
    // another.
    EXPECT_EQ(forms::find(QStringLiteral("FrmSlip_esti")), esti);
}

TEST_F(EstimatePickTest, TheEstimateWindowsSearchOpensOneInstanceAndKeepsItsList)
{
    auto& w = open();
    ASSERT_TRUE(w.btnFind->isEnabled());
    w.btnFind->click();
    auto* sel = qobject_cast<FrmEsti_sel*>(forms::find(QStringLiteral("FrmEsti_sel")));
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->isVisible());
    EXPECT_EQ(sel->list().maxRows(), 3);
    // Loaded again: the same window, its list as the user left it.
    sel->htDate->SetText1(QStringLiteral("2025-03-14"));
    // Narrowing to one day leaves one row against the three of the default period, so a list that
    // was loaded afresh would show in the count.
    sel->Refresh_Sheet();
    ASSERT_EQ(sel->list().maxRows(), 1);
    // Minimized and behind the estimate window, the search must be restored by F3, not just found.
    sel->showMinimized();
    showActive(&w);
    QTest::keyClick(w.spList, Qt::Key_F3);
    EXPECT_EQ(forms::find(QStringLiteral("FrmEsti_sel")), sel);
    EXPECT_FALSE(sel->isMinimized());
    EXPECT_EQ(sel->list().maxRows(), 1);
    // After an unload the next search builds a new window, which starts again with the default
    // period and its three rows. The old pointer no longer counts, so sel is looked up again.
    forms::unload(QStringLiteral("FrmEsti_sel"));
    w.btnFind->click();
    sel = qobject_cast<FrmEsti_sel*>(forms::find(QStringLiteral("FrmEsti_sel")));
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->htDate->Text1(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(sel->list().maxRows(), 3);
}
