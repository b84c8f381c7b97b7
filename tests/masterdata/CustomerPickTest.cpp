// The customer pick window with the pick driver and the edit window, against
// the real server.
#include "MasterDataFixture.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRText.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FindPick.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmCust_sel.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using masterdata::FrmCust_sel;
using testsupport::presenter;

namespace {

// Result() is expected to hold the code and the name with this character between them. As a QChar
// it joins the string like any other character, where a zero byte inside a C string literal would
// end the text.
const QChar NUL(0);

class CustomerPickTest : public mdtest::MasterDataTest {
protected:
    // The codes listed, in order.
    static QStringList listed(FrmCust_sel& w)
    {
        QStringList out;
        // Rows count from 1 and maxRows() is the last valid one, hence the <=. text() takes the
        // column first, then the row; column 1 holds the code.
        for (int r = 1; r <= w.list().maxRows(); ++r) out << w.list().text(1, r);
        return out;
    }
    // The click runs the button's handlers before it returns, so a click that opens a modal window
    // blocks until that window closes. The name must be the objectName of a QPushButton below w,
    // as the result of findChild is used unchecked.
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
};

// Fails (and closes it) when a modal window shows up within its scope.
struct NoModal {
    NoModal()
    {
        // A zero timer fires only when events are processed. If the code under test opens a modal
        // window, that window's own event loop runs this check, and reject() ends the loop so that
        // the blocked call returns and the test goes on.
        QTimer::singleShot(0, [] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a window was shown: " << w->objectName().toStdString();
                w->reject();
            }
        });
    }
    // When no event loop ran within the scope the timer is still waiting. It is used up here, with
    // no modal window open, so that it cannot fire later and reject a window that a withModal step
    // expects.
    ~NoModal() { QApplication::processEvents(); }
};

} // namespace

TEST_F(CustomerPickTest, TheDriverTakesOneMatchShowsSeveralAndRegistersNone)
{
    customer(QStringLiteral("000001"), QStringLiteral("한빛전자"));
    customer(QStringLiteral("000002"), QStringLiteral("가나상사"));
    customer(QStringLiteral("000003"), QStringLiteral("다라상사"));
    QString code;

    {
        NoModal guard;
        // Only 000001 contains the typed text, so the driver returns its name and fills code
        // without showing the list.
        EXPECT_EQ(FindCustomer(QStringLiteral("한빛"), code, 1, nullptr, pick::kAlignCentre, false), QStringLiteral("한빛전자"));
        EXPECT_EQ(code, QStringLiteral("000001"));
    }

    // name starts with a leftover text and code still holds 000001 from the call before, so the
    // empty values after closing prove that the driver clears both.
    QString name = QStringLiteral("stale");
    withModal<QDialog>([&] { name = FindCustomer(QStringLiteral("상사"), code, 1, nullptr, pick::kAlignCentre, false); },
                    [](QDialog* w) {
                        EXPECT_EQ(w->objectName(), QStringLiteral("FrmCust_sel"));
                        click(w, "btnClose");
                    });
    EXPECT_EQ(name, QString());
    EXPECT_EQ(code, QString());

    withModal<QDialog>([&] { name = FindCustomer(QStringLiteral("상사"), code, 1, nullptr, pick::kAlignCentre, false); },
                    [](QDialog* w) {
                        auto* sel = static_cast<FrmCust_sel*>(w);
                        // Column 1, row 2: the search matches 000002 and 000003 in that order, so
                        // the second row is 000003.
                        sel->list().setActiveCell(1, 2);
                        click(w, "btnSel");
                    });
    EXPECT_EQ(code, QStringLiteral("000003"));
    EXPECT_EQ(name, QStringLiteral("다라상사"));

    // None found, registration offered (Yes is the default answer): the edit
    // window opens on the typed text and its new customer comes back.
    withModal<QDialog>([&] { name = FindCustomer(QStringLiteral("새거래처"), code, 0, nullptr, pick::kAlignCentre, true); },
                    [](QDialog* w) {
                        EXPECT_EQ(w->objectName(), QStringLiteral("FrmCust_save"));
                        click(w, "btnSave");
                    });
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("검색한 거래처가 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?")});
    EXPECT_EQ(code, QStringLiteral("000004"));
    EXPECT_EQ(name, QStringLiteral("새거래처"));
    // The side given to FindCustomer as its third argument, 0 here and 1 in the calls above, is
    // stored as the new customer's part.
    EXPECT_EQ(db.value("SELECT part FROM customer WHERE code = '000004'"), QStringLiteral("0"));
}

TEST_F(CustomerPickTest, TheListHoldsTheLoginOfficesManagedCustomersOfTheSide)
{
    customer(QStringLiteral("000001"), QStringLiteral("매입처"), 0);
    customer(QStringLiteral("000002"), QStringLiteral("매출처"), 1);
    customer(QStringLiteral("000003"), QStringLiteral("양쪽"), 2);
    // The numbers after the name are the side, the office and the hidden flag. This customer
    // differs from 000002 only in the flag, the next one only in the office, so each is left out
    // for a single reason.
    customer(QStringLiteral("000004"), QStringLiteral("숨김"), 1, 1, 1);
    customer(QStringLiteral("000005"), QStringLiteral("다른지점"), 1, 2);
    // A customer of side 2 is listed under filter 0 as well as filter 1, and filter 2 lists all
    // sides. Filter 3 finds nothing, while a filter that is no number gives the same list as 0.
    struct Case {
        QString filter;
        QStringList want;
    } cases[] = {
        {QStringLiteral("0"), {QStringLiteral("000001"), QStringLiteral("000003")}},
        {QStringLiteral("1"), {QStringLiteral("000002"), QStringLiteral("000003")}},
        {QStringLiteral("2"), {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")}},
        {QStringLiteral("3"), {}},
        {QStringLiteral("x"), {QStringLiteral("000001"), QStringLiteral("000003")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        FrmCust_sel w;
        EXPECT_EQ(w.FindRecords(QString(), c.filter), long(c.want.size()));
        EXPECT_EQ(listed(w), c.want);
    }
    // Hidden customers and those of other offices never match, also by name.
    FrmCust_sel w;
    EXPECT_EQ(w.FindRecords(QStringLiteral("숨김"), QStringLiteral("2")), 0);
    EXPECT_EQ(w.FindRecords(QStringLiteral("다른"), QStringLiteral("2")), 0);
    EXPECT_EQ(w.Result(), QString());
}

TEST_F(CustomerPickTest, SearchFieldsAndOperatorsApply)
{
    customer(QStringLiteral("000001"), QStringLiteral("가나"));
    customer(QStringLiteral("000002"), QStringLiteral("다라"));
    // The two customers end in 1234 in different columns, telno3 and hpno. Only 000002 has a
    // number ending in 0000; its telno1 also has 1234 in the middle, which an ends-with search
    // does not count.
    db.execText(QStringLiteral("UPDATE customer SET telno3 = '031-555-1234' WHERE code = '000001';"
                               "UPDATE customer SET hpno = '010-9999-1234', telno1 = '02-1234-0000' WHERE code = '000002'"));
    // The telephone field with its default operator (ends with) over the five columns.
    auto tick = [](int field, const char* on) {
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), cfg::searchFieldKey(QStringLiteral("FrmCust_sel"), field),
                              QString::fromLatin1(on));
    };
    tick(4, "1");
    // The other fields are switched off so that a match can't come through them. The settings are
    // stored before the window is built.
    for (int i : {0, 1, 2}) tick(i, "0");
    {
        FrmCust_sel w;
        EXPECT_EQ(w.FindRecords(QStringLiteral("1234"), QStringLiteral("1")), 2);
        EXPECT_EQ(w.FindRecords(QStringLiteral("0000"), QStringLiteral("1")), 1);
        // With exactly one match FindRecords sets the result itself; no row is chosen and no
        // button clicked.
        EXPECT_EQ(w.Result(), QStringLiteral("000002") + NUL + QStringLiteral("다라"));
    }
    // No field ticked: the text adds no condition.
    tick(4, "0");
    FrmCust_sel w;
    // No customer contains this text, so a count of 2 shows that it was left out of the query.
    EXPECT_EQ(w.FindRecords(QStringLiteral("아무말"), QStringLiteral("1")), 2);
}

TEST_F(CustomerPickTest, TheShortNameViewStillPicksTheCompanyName)
{
    customer(QStringLiteral("000001"), QStringLiteral("(주)가나상사"), 1, 1, 0, QStringLiteral("가나"));
    customer(QStringLiteral("000002"), QStringLiteral("(주)다라상사"), 1, 1, 0, QStringLiteral("다라"));
    FrmCust_sel w;
    ASSERT_EQ(w.FindRecords(QString(), QStringLiteral("1")), 2);
    // Column 2 is the company name and column 3 the short name; one of them is hidden at a time.
    EXPECT_TRUE(w.list().colHidden(2));
    EXPECT_FALSE(w.list().colHidden(3));
    w.list().setActiveCell(1, 1);
    click(&w, "btnSel");
    EXPECT_EQ(w.Result(), QStringLiteral("000001") + NUL + QStringLiteral("(주)가나상사"));

    // The company-name box swaps the columns; hidden, it stores nothing.
    auto* box = w.findChild<QCheckBox*>(QStringLiteral("chkViewCName"));
    // Read before the click, while column 3 is still visible: the column that takes its place must
    // get the same width.
    const double aliasWidth = w.list().colWidth(3);
    box->click();
    EXPECT_FALSE(w.list().colHidden(2));
    EXPECT_TRUE(w.list().colHidden(3));
    EXPECT_EQ(w.list().colWidth(2), aliasWidth);
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kCustSearchShowName)), QStringLiteral("0"));
    w.show();
    // The box was already switched once while the window was hidden. Two clicks pass through the
    // short name and end on the company name again, this time stored as 1.
    box->click();
    box->click();
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kCustSearchShowName)), QStringLiteral("1"));
    // This window runs no search, so its columns show that the stored choice is applied on
    // construction.
    FrmCust_sel again;
    EXPECT_FALSE(again.list().colHidden(2));
    EXPECT_TRUE(again.list().colHidden(3));
}

TEST_F(CustomerPickTest, AddingAndEditingFromTheListUpdateItsRows)
{
    customer(QStringLiteral("000001"), QStringLiteral("가나"));
    customer(QStringLiteral("000002"), QStringLiteral("다라"));
    FrmCust_sel w;
    ASSERT_EQ(w.FindRecords(QString(), QStringLiteral("1")), 2);
    w.show();

    // Closed without saving: nothing changes.
    withModal<QDialog>([&] { click(&w, "btnRecAdd"); }, [](QDialog* e) { click(e, "btnClose"); });
    EXPECT_EQ(w.list().maxRows(), 2);

    withModal<QDialog>([&] { click(&w, "btnRecAdd"); },
                    [](QDialog* e) {
                        auto* edit = static_cast<masterdata::FrmCust_save*>(e);
                        EXPECT_TRUE(e->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"))->isVisible());
                        // Left unticked, the box lets the save close the edit window, which ends
                        // the modal step.
                        EXPECT_FALSE(e->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"))->isChecked());
                        edit->field(1)->setText(QStringLiteral("마바"));
                        edit->field(3)->setText(QStringLiteral("02-111-2222"));
                        edit->field(11)->setText(QStringLiteral("서울"));
                        edit->field(12)->setText(QStringLiteral("1번지"));
                        click(e, "btnSave");
                    });
    // An ASSERT, because the checks below read row 3.
    ASSERT_EQ(w.list().maxRows(), 3);
    EXPECT_EQ(w.list().activeRow(), 3);
    EXPECT_EQ(listed(w).last(), QStringLiteral("000003"));
    EXPECT_EQ(w.list().text(5, 3), QStringLiteral("02-111-2222"));
    // Column 6 joins the two address fields, 11 and 12, with a blank.
    EXPECT_EQ(w.list().text(6, 3), QStringLiteral("서울 1번지"));
    EXPECT_EQ(db.value("SELECT part FROM customer WHERE code = '000003'"), QStringLiteral("1"));

    // Adding left row 3 active, so row 1 is made active for the edit to open 000001.
    w.list().setActiveCell(1, 1);
    withModal<QDialog>([&] { click(&w, "btnRecEdit"); },
                    [](QDialog* e) {
                        auto* edit = static_cast<masterdata::FrmCust_save*>(e);
                        EXPECT_EQ(edit->field(0)->Text(), QStringLiteral("000001"));
                        edit->field(13)->setText(QStringLiteral("고친 메모"));
                        click(e, "btnSave");
                    });
    EXPECT_EQ(w.list().text(7, 1), QStringLiteral("고친 메모"));
    // Adding and editing pick nothing: the result stays empty until a row is chosen with btnSel.
    EXPECT_EQ(w.Result(), QString());
}

TEST_F(CustomerPickTest, MessagesOfTheWindow)
{
    FrmCust_sel w;
    EXPECT_EQ(w.FindRecords(QString(), QStringLiteral("1")), 0);
    w.show();
    click(&w, "btnSel");
    click(&w, "btnRecEdit");
    auto* input = w.findChild<QLineEdit*>(QStringLiteral("txtInput"));
    input->setText(QStringLiteral("없음"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(presenter().texts(), (QStringList{QStringLiteral("리스트에서 자료를 선택하세요."),
                                                QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."),
                                                QStringLiteral("검색된 자료가 없습니다.")}));
    // Guards the index size() - 2 below.
    ASSERT_GE(presenter().count(), 2);
    const auto& shown = presenter().shown();
    // shown() also records floating notices, which texts() above leaves out. The notice comes just
    // before the last box.
    EXPECT_EQ(shown[shown.size() - 2].kind, testsupport::Shown::Float);
    EXPECT_EQ(shown[shown.size() - 2].text, QStringLiteral("검색된 결과가 없습니다."));
}

TEST_F(CustomerPickTest, AFailedQueryLeavesAnEmptyListAndNoFurtherBox)
{
    customer(QStringLiteral("000001"), QStringLiteral("가나"));
    // The customer query uses this column, so the server now rejects it with error 1054, unknown
    // column.
    db.exec("ALTER TABLE customer DROP COLUMN gcode");
    FrmCust_sel w;
    // -1 marks a failed query, as distinct from 0 for no match.
    EXPECT_EQ(w.FindRecords(QString(), QStringLiteral("1")), -1);
    EXPECT_EQ(w.list().maxRows(), 0);
    // Drops the error box of the direct search, so that the count below covers the driver's call
    // alone.
    presenter().reset();
    QString code;
    // Registration is allowed here, yet a failed query must not pass for "none found": the driver
    // returns empty values and doesn't ask whether to register.
    EXPECT_EQ(FindCustomer(QStringLiteral("가나"), code, 1, nullptr, pick::kAlignCentre, true), QString());
    EXPECT_EQ(code, QString());
    ASSERT_EQ(presenter().boxes().size(), 1);   // the database's own error box
    EXPECT_TRUE(presenter().texts()[0].startsWith(QStringLiteral("Error 1054")));
}
