// The phone-list window against the test server: who is listed under each
// filter, the numbers of each kind, and the tick rules.
#include "SchedTestFixture.h"

#include "core/ui/Twips.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "grid/SpreadView.h"
#include "tools/FrmTool_SMS.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;
using tools::FrmTool_SMS;

namespace {

// Each test gets a fresh window over the same six customers and three sales, so what one test
// ticks or selects never reaches the next. Within a test the window keeps its state from step to
// step.
class SmsWindowTest : public SchedDbTest {
protected:
    void SetUp() override
    {
        SchedDbTest::SetUp();
        // office 2 is logged in; office 1 holds a customer that must never show.
        cust("C00001", 2, "가나상사", "02-111-1111", "02-111-1112", "010-1234-5678", "2019-12-20", 2);
        cust("C00002", 2, "다라전자", "011-222-3333", "", "02-999", "2018-01-15", 1);   // mobile kept in telno1
        cust("C00003", 2, "마바유통", "031-333-4444", "031-333-4445", "", "2020-06-01", 1);
        cust("C00004", 2, "사아매입", "02-444", "", "010-4444", "2017-12-31", 0);
        cust("C00005", 1, "다른지점", "02-555", "", "010-5555", "2019-12-25", 2);
        // C00005 and C00006 have part 2 and opening days inside the December to January case, so a
        // missing office or hidden check would add them to the expected names.
        cust("C00006", 2, "숨긴곳", "02-666", "", "010-6666", "2019-12-26", 2, 1);
        // C00001 has two sales so that the later one must decide, and C00002 has none.
        db.exec("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('S1', 2, 'C00001', '2024-01-10'), "
                "('S2', 2, 'C00001', '2024-03-05'), ('S3', 2, 'C00003', '2023-11-30')");
        w = std::make_unique<FrmTool_SMS>();
    }
    // The expected lists show how part works: 0 is listed for purchases, 1 for sales and 2 under
    // both.
    void cust(const char* code, int office, const char* name, const char* tel, const char* fax, const char* hp,
              const char* open, int part, int hidden = 0)
    {
        // Each arg call fills the lowest markers still open, so the calls must keep the order %1
        // to %9. The fixed balance ends in .5 to show rounding: 1234567.5 is listed as 1,234,568.
        db.execText(u("INSERT INTO customer (code, ocode, compname, telno1, fax, hpno, opendate, part, hidden, curn_baln_sale) "
                      "VALUES ('%1', %2, '%3', '%4', '%5', '%6', '%7', %8, %9, 1234567.5)")
                        .arg(u(code))
                        .arg(office)
                        .arg(u(name), u(tel), u(fax), u(hp), u(open))
                        .arg(part)
                        .arg(hidden));
    }
    QStringList column(int col)
    {
        QStringList out;
        // Data rows start at 1 because row 0 holds the headers.
        for (int r = 1; r <= w->sheet().maxRows(); ++r) out << w->sheet().text(col, r);
        return out;
    }
    std::unique_ptr<FrmTool_SMS> w;
};

} // namespace

TEST_F(SmsWindowTest, EachFilterListsTheOfficesVisibleCustomersItNames)
{
    struct Case {
        const char* what;
        int custType, filter;
        const char *from, *to, *deal;
        QStringList names, notes;
    };
    // Anniversaries go by month and day: 2023-12-15 to 2024-01-31 takes in 12-20 and 01-15
    // whatever the opening year. In the deal cases, 2024-01-31 leaves out C00001 despite its
    // January sale, because its last one is 2024-03-05.
    const Case cases[] = {
        {"all sales partners with their balance", 1, 0, "", "", "", {u("가나상사"), u("다라전자"), u("마바유통")},
         {u("1,234,568"), u("1,234,568"), u("1,234,568")}},
        {"purchase partners", 0, 0, "", "", "", {u("가나상사"), u("사아매입")}, {u("0"), u("0")}},
        {"anniversaries across the year end", 1, 1, "2023-12-15", "2024-01-31", "", {u("가나상사"), u("다라전자")},
         {u("2019-12-20"), u("2018-01-15")}},
        {"a period within the year", 1, 1, "2024-05-01", "2024-06-30", "", {u("마바유통")}, {u("2020-06-01")}},
        {"a start after the end (as text) lists nothing", 1, 1, "2024-06-30", "2024-05-01", "", {}, {}},
        {"no statement since the date; none at all is not listed", 1, 2, "", "", "2024-01-31", {u("마바유통")},
         {u("2023-11-30")}},
        {"the last deal is on or before the date", 1, 2, "", "", "2024-03-05", {u("가나상사"), u("마바유통")},
         {u("2024-03-05"), u("2023-11-30")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The customer type is set before the filter because choosing purchase partners puts the
        // filter back to the first option.
        w->optCustType[c.custType]->setChecked(true);
        w->optFilter[c.filter]->setChecked(true);
        w->hmDate->SetText1(u(c.from));
        w->hmDate->SetText2(u(c.to));
        w->hdDate->SetText(u(c.deal));
        w->Refresh_Sheet();
        EXPECT_EQ(column(2), c.names);
        EXPECT_EQ(column(4), c.notes);
    }
    const char* headers[3] = {"비 고", "기념일", "최종거래일"};
    // The last case left sales partners selected, so the three filters can still be chosen here.
    for (int f = 0; f < 3; ++f) {
        w->optFilter[f]->setChecked(true);
        EXPECT_EQ(w->sheet().text(4, 0), u(headers[f]));
    }
    // Purchase partners are always searched with "전  체:".
    w->optCustType[0]->setChecked(true);
    EXPECT_TRUE(w->optFilter[0]->isChecked());
    EXPECT_FALSE(w->optFilter[1]->isEnabled());
    EXPECT_FALSE(w->optFilter[2]->isEnabled());
}

TEST_F(SmsWindowTest, NumbersFollowTheTickedKinds)
{
    struct Case {
        bool mobile, phone, fax;
        QStringList numbers;
    };
    // Chosen numbers are joined by commas in the order mobile, phone, fax, and blanks are skipped.
    // For C00002 the 011 number in telno1 counts as its mobile, so it is empty under phone alone
    // and 02-999 never appears. A customer without a matching number keeps its row.
    const Case cases[] = {
        {true, false, false, {u("010-1234-5678"), u("011-222-3333"), u("")}},
        {false, true, false, {u("02-111-1111"), u(""), u("031-333-4444")}},
        {true, true, true, {u("010-1234-5678,02-111-1111,02-111-1112"), u("011-222-3333"), u("031-333-4444,031-333-4445")}},
    };
    for (const Case& c : cases) {
        w->chkPhoneType[0]->setChecked(c.mobile);
        w->chkPhoneType[1]->setChecked(c.phone);
        w->chkPhoneType[2]->setChecked(c.fax);
        w->Refresh_Sheet();
        EXPECT_EQ(column(3), c.numbers);
    }
    // One customer through the look-up box's code.
    w->fbCust->setCode(u("C00003"));
    // The other two sales partners drop out, though the type and filter are unchanged.
    w->Refresh_Sheet();
    EXPECT_EQ(column(2), QStringList{u("마바유통")});
}

TEST_F(SmsWindowTest, TicksMoveTheCountAndTheRowColour)
{
    // Qt gives keyboard focus only to a visible widget, and the Space step below needs it.
    w->show();
    w->Refresh_Sheet();
    Spread& sp = w->sheet();
    // The steps below address rows 1 to 3, so the test stops here if they are not there.
    ASSERT_EQ(sp.maxRows(), 3);
    EXPECT_EQ(w->lblCountRec->text(), u("0"));
    const long yellow = RGBWin(254, 254, 186);

    w->FlipTick(2);   // a double click or Space outside the tick column
    EXPECT_EQ(sp.text(1, 2), u("1"));
    EXPECT_EQ(w->lblCountRec->text(), u("1"));
    // Column 4 is checked although the tick is in column 1, since the colour covers the row.
    EXPECT_EQ(sp.cellStyle(4, 2).backColor, yellow);

    // Space on the grid flips the active row.
    sp.setActiveCell(2, 3);
    w->spList->setFocus();
    QTest::keyClick(w->spList, Qt::Key_Space);
    EXPECT_EQ(sp.text(1, 3), u("1"));
    EXPECT_EQ(w->tickCount(), 2);

    // A block flips rows 1 to 3 and moves to its last cell.
    sp.userSelectBlock(3, 1, 2, 3);
    // Each row flips on its own: off, on, on becomes on, off, off, which leaves a count of one.
    EXPECT_EQ((QStringList{sp.text(1, 1), sp.text(1, 2), sp.text(1, 3)}), (QStringList{u("1"), u(""), u("")}));
    EXPECT_EQ(w->tickCount(), 1);
    EXPECT_EQ(sp.activeCol(), 3);
    EXPECT_EQ(sp.activeRow(), 3);
    EXPECT_EQ(sp.cellStyle(1, 2).backColor, RGBWin(255, 255, 255));

    w->chkAllSel->click();
    // Row 1 was already ticked and stays so: this sets every row instead of flipping it.
    EXPECT_EQ(w->tickCount(), 3);
    w->chkAllSel->click();
    EXPECT_EQ(w->tickCount(), 0);
    // Clearing this way leaves "0", while a flip leaves an empty text; both count as unticked.
    EXPECT_EQ(sp.text(1, 1), u("0"));

    // A click on the tick box counts too.
    sp.userButtonClick(1, 1);
    EXPECT_EQ(w->lblCountRec->text(), u("1"));
}
