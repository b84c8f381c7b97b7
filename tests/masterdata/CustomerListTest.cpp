// The customer list window against the real server: the sides, hidden
// customers and search keys of its query, the count that ignores the search,
// the active row across a refresh, the add action of an empty list, the
// callback's rows, the name toggle and the delete under its reference checks.
#include "ListTestHelpers.h"
#include "ShownTexts.h"
#include "MasterDataFixture.h"

#include "core/ui/Twips.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/MasterCodes.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>

using masterdata::FrmCust_admin;
using masterdata::FrmCust_save;
using mdtest::click;
using mdtest::column;
using mdtest::search;
using testsupport::presenter;

namespace {

const QString kDeleteQuestion = QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?");
// The values are passed to search() as plain numbers from 0 for KCode to 9 for KMemo, so the order
// matters and a new key cannot simply be put in between.
enum Key { KCode, KName, KAlias, KCeo, KCharge, KTel, KBizNo, KAddr1, KAddr2, KMemo };
// Passed by number like the keys: 0 for Contains up to 3 for Equals.
enum Op { Contains, Starts, Ends, Equals };

// The tests put customers straight into the table, open the list window and work its buttons by
// object name. What they compare is the codes in their displayed order, the count label and the
// messages shown. Cells of the list are addressed column first, then row, both counted from 1 for
// the data used here.
class CustomerListTest : public mdtest::MasterDataTest {
protected:
    // A customer with more columns: "col1, col2" and their values.
    void customerWith(const QString& code, const QString& name, int part, const QString& cols, const QString& values,
                      int office = 1, int hidden = 0)
    {
        // All values go in with a single arg() call, so a percent sign inside one of them, such as
        // '100%', is not taken for a placeholder. The name fills both compname and compalias. The
        // extra values must bring their own quotes and match the extra columns in number and
        // order.
        db.execText(QStringLiteral("INSERT INTO customer (code, ocode, compname, compalias, part, hidden, %1) "
                                   "VALUES ('%2', %3, '%4', '%4', %5, %6, %7)")
                        .arg(cols, code, QString::number(office), name, QString::number(part), QString::number(hidden),
                             values));
    }
    std::unique_ptr<FrmCust_admin> open() { return mdtest::openList<FrmCust_admin>(); }
    static QStringList codes(FrmCust_admin& w) { return column(w.list(), 1); }
    static QString count(FrmCust_admin& w) { return mdtest::labelText(w, "lblRecCount"); }
    // 0 is the purchase side; any other number selects the sales side.
    static void side(FrmCust_admin& w, int i) { click(w, i == 0 ? "optCType_0" : "optCType_1"); }
};

} // namespace

// The six customers differ in side, office and hidden flag so that each condition of the query
// removes at least one. The list shows 000006 and 000001, but the count is 3, because 000005 of
// the other office is counted and the hidden 000004 is not.
TEST_F(CustomerListTest, TheQueryListsOneSideOfTheLoginOfficeAndHiddenOnesOnlyOnRequest)
{
    customer(QStringLiteral("000001"), QStringLiteral("가매출"), 1);
    customer(QStringLiteral("000002"), QStringLiteral("나매입"), 0);
    customer(QStringLiteral("000003"), QStringLiteral("다양쪽"), 2);
    customer(QStringLiteral("000004"), QStringLiteral("라숨김"), 1, 1, 1);
    customer(QStringLiteral("000005"), QStringLiteral("마다른"), 1, 2);
    // Its short name 가나다 differs from its name, which puts it ahead of 가매출 and shows that the
    // order follows the short name.
    customer(QStringLiteral("000006"), QStringLiteral("바매출"), 1, 1, 0, QStringLiteral("가나다"));
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("거래처 관리"));
    // Sales side at opening, ordered by short name; the count covers every office.
    EXPECT_EQ(codes(*w), (QStringList{"000006", "000001"}));
    EXPECT_EQ(count(*w), QStringLiteral("3"));
    EXPECT_TRUE(w->list().colHidden(2));
    EXPECT_EQ(presenter().count(), 0);

    click(*w, "chkShowHidden");
    // The hidden customer comes in third place, so row 3 is the one checked for red below and row
    // 1 the one that must have no colour.
    EXPECT_EQ(codes(*w), (QStringList{"000006", "000001", "000004"}));
    const Spread& sp = w->list();
    EXPECT_EQ(sp.cellStyle(5, 3).foreColor, RGBWin(255, 0, 0));
    EXPECT_EQ(sp.cellStyle(5, 1).foreColor, spread::kNoColor);

    side(*w, 0);
    // 000003 has part 2, for both sides, and is listed on neither.
    EXPECT_EQ(codes(*w), QStringList{"000002"});
    EXPECT_EQ(count(*w), QStringLiteral("1"));
}

TEST_F(CustomerListTest, SearchKeysAndOperatorsBuildTheirConditions)
{
    customerWith(QStringLiteral("000011"), QStringLiteral("한빛"), 1, QStringLiteral("telno1, hpno, charge, ceoname"),
                 QStringLiteral("'02-555-1234', '', '김담당', 'O''Neil'"));
    // The backslash is escaped twice, once for C++ and once for the SQL string: four in the source
    // are two in the statement and one in the table. The search word further down, written with
    // two, therefore looks for exactly that one.
    customerWith(QStringLiteral("000012"), QStringLiteral("빛나"), 1, QStringLiteral("hpno, addr2, bigo"),
                 QStringLiteral("'010-1234', '1\\\\2번지', '100%'"));
    // Its 1234 stands in telno2 alone, so it must stay out of the telephone search that finds the
    // two others through telno1 and hpno.
    customerWith(QStringLiteral("000013"), QStringLiteral("한길"), 1, QStringLiteral("telno2, compsn"),
                 QStringLiteral("'1234', '123-45-67890'"));
    auto w = open();
    struct Case {
        int key, op;
        QString word;
        QStringList codes;
    } cases[] = {
        {KCode, Ends, QStringLiteral("12"), {"000012"}},
        {KName, Starts, QStringLiteral("한"), {"000013", "000011"}},
        {KCeo, Equals, QStringLiteral("O'Neil"), {"000011"}},
        {KCharge, Contains, QStringLiteral("담당"), {"000011"}},
        {KTel, Ends, QStringLiteral("1234"), {"000012", "000011"}},   // telno2 is not searched
        {KBizNo, Contains, QStringLiteral("45-67"), {"000013"}},
        {KAddr2, Contains, QStringLiteral("1\\2"), {"000012"}},
        {KMemo, Ends, QStringLiteral("0%"), {"000012"}},
        {KAlias, Contains, QString(), {"000012", "000013", "000011"}},
    };
    // One window serves all cases, so each search must replace the one before it. Hits come in the
    // order of the short names: 빛나, 한길, 한빛, that is 000012, 000013, 000011.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.key).arg(c.op).arg(c.word).toStdString());
        presenter().reset();
        search(*w, c.key, c.op, c.word);
        EXPECT_EQ(codes(*w), c.codes);
        // The count stays at 3 however few rows the search leaves, since it ignores the search.
        EXPECT_EQ(count(*w), QStringLiteral("3"));
        EXPECT_EQ(presenter().count(), 0);
    }
    presenter().reset();
    search(*w, KName, Equals, QStringLiteral("없는상호"));
    EXPECT_TRUE(codes(*w).isEmpty());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("검색된 결과가 없습니다."));
}

TEST_F(CustomerListTest, ARefreshKeepsTheActiveRowWhileItExists)
{
    // Codes and names rise together, so row 7 holds 000007 and a row number can be read as a
    // customer.
    for (int i = 1; i <= 8; ++i) customer(QStringLiteral("00000%1").arg(i), QStringLiteral("상사%1").arg(i));
    auto w = open();
    // Column 4, row 7. The refresh keeps the row but puts the active column back to 2.
    w->list().setActiveCell(4, 7);
    click(*w, "btnQuery");
    EXPECT_EQ(w->list().activeRow(), 7);
    EXPECT_EQ(w->list().activeCol(), 2);
    search(*w, KCode, Starts, QStringLiteral("00000"));   // 8 rows
    EXPECT_EQ(w->list().activeRow(), 7);
    // Only 000005 is left, so there is no row 7 any more and the first row becomes active.
    search(*w, KCode, Ends, QStringLiteral("5"));
    EXPECT_EQ(w->list().activeRow(), 1);
}

TEST_F(CustomerListTest, AnEmptyListOpensTheEditWindowForTheShownSideAndEachSaveComesBack)
{
    // The only customer is on the purchase side, so the sales side, with which the window opens,
    // is empty and the edit window comes up by itself.
    customer(QStringLiteral("000001"), QStringLiteral("매입처"), 0);
    // Declared outside the lambda that creates the window, because the list is still examined
    // after the edit window has closed.
    std::unique_ptr<FrmCust_admin> w;
    whenModalShows<FrmCust_save>([&] {
        w = std::make_unique<FrmCust_admin>();
        w->show();
    }, [](FrmCust_save* e) {
        EXPECT_EQ(e->Mode(), 1);
        EXPECT_EQ(e->Side(), 1);
        auto* more = e->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"));
        EXPECT_TRUE(more->isVisible());
        EXPECT_TRUE(more->isChecked());
        // A sales customer comes into the list, a purchase one does not.
        e->field(1)->setText(QStringLiteral("새매출"));
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        // Continue adding is ticked, so the same window takes a second customer after the first
        // save.
        e->field(1)->setText(QStringLiteral("새매입"));
        e->findChild<ZRCombo*>(QStringLiteral("cmbField"))->setListIndex(0);
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        // The window stays open after each save, so it has to be closed here for the modal call to
        // end.
        e->reject();
    });
    ASSERT_TRUE(w);
    EXPECT_EQ(presenter().shown().first().text, QStringLiteral("검색된 결과가 없습니다."));
    // 000001 was there before, the sales customer got 000002 and the purchase one 000003; only
    // 000002 belongs to the side shown.
    EXPECT_EQ(codes(*w), QStringList{"000002"});
    EXPECT_EQ(w->list().text(3, 1), QStringLiteral("새매출"));
    EXPECT_EQ(count(*w), QStringLiteral("1"));

    // Edited into the other side: the row leaves without a notice.
    presenter().reset();
    w->list().setActiveCell(2, 1);
    withModal<FrmCust_save>([&] { click(*w, "btnRecEdit"); }, [](FrmCust_save* e) {
        EXPECT_EQ(e->Mode(), 2);
        // Besides moving to the purchase side the customer is hidden here, which the last part of
        // this test needs for its red row.
        e->findChild<ZRCombo*>(QStringLiteral("cmbField"))->setListIndex(0);
        e->findChild<QCheckBox*>(QStringLiteral("chkHidden"))->setChecked(true);
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    });
    EXPECT_TRUE(codes(*w).isEmpty());
    EXPECT_EQ(count(*w), QStringLiteral("0"));
    // The row leaves the list because it no longer fits the side, not because it was deleted, so
    // the delete notice must not appear.
    for (const auto& s : presenter().shown()) EXPECT_NE(s.text, QStringLiteral("자료를 삭제하였습니다."));

    // Edited on the same side: the row is rewritten, red when hidden.
    side(*w, 0);
    // The customer is hidden by now and would not be listed on the purchase side without this.
    click(*w, "chkShowHidden");
    mdtest::selectRow(w->list(), 1, QStringLiteral("000002"));
    withModal<FrmCust_save>([&] { click(*w, "btnRecEdit"); }, [](FrmCust_save* e) {
        e->field(13)->setText(QStringLiteral("메모"));
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    });
    // The row is read after the save instead of being assumed, since the purchase side holds
    // several customers.
    const int row = w->list().activeRow();
    EXPECT_EQ(w->list().text(1, row), QStringLiteral("000002"));
    EXPECT_EQ(w->list().text(12, row), QStringLiteral("메모"));
    EXPECT_EQ(w->list().cellStyle(3, row).foreColor, RGBWin(255, 0, 0));
}

// Columns 2 and 3 show the full and the short name, and one of them is always hidden. The toggle
// passes on the width of the visible one: 20 goes from column 3 to 2, and the 25 set there comes
// back to column 3.
TEST_F(CustomerListTest, TheNameToggleHandsTheWidthOverAndKeepsTheLastOne)
{
    customer(QStringLiteral("000001"), QStringLiteral("(주)가나"), 1, 1, 0, QStringLiteral("가나"));
    auto w = open();
    Spread& sp = w->list();
    sp.setColWidth(3, 20);
    click(*w, "chkViewCName");
    EXPECT_FALSE(sp.colHidden(2));
    EXPECT_TRUE(sp.colHidden(3));
    EXPECT_DOUBLE_EQ(sp.colWidth(2), 20);
    sp.setColWidth(2, 25);
    click(*w, "chkViewCName");
    EXPECT_TRUE(sp.colHidden(2));
    EXPECT_DOUBLE_EQ(sp.colWidth(3), 25);
}

// All three documents refer to the customer from the start, yet each attempt names only one, so
// the checks run in a fixed order and stop at the first hit. Releasing that document after each
// attempt lets the next check be reached, until the delete goes through.
TEST_F(CustomerListTest, ADeleteIsRefusedWhileADocumentUsesTheCustomerAndClearsItsProducts)
{
    customer(QStringLiteral("000001"), QStringLiteral("가나"));
    customer(QStringLiteral("000002"), QStringLiteral("다라"));
    db.exec("INSERT INTO sale_m (code, ccode) VALUES ('S1', '000001')");
    db.exec("INSERT INTO taxlist_m (code, ccode) VALUES ('T1', '000001')");
    db.exec("INSERT INTO estimate_m (code, ccode) VALUES ('E1', '000001')");
    // A product that refers to the customer does not block the delete; its reference is cleared
    // instead. The row 000000 has to be in the test database already, as an UPDATE creates none.
    db.exec("UPDATE product_m SET ccode = '000001' WHERE code = '000000'");
    auto w = open();
    const struct {
        const char* place;
        const char* release;
    } steps[] = {{"매출전표", "DELETE FROM sale_m"}, {"세금계산서", "DELETE FROM taxlist_m"}, {"견적서", "DELETE FROM estimate_m"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.place);
        presenter().reset();
        mdtest::selectRow(w->list(), 1, QStringLiteral("000001"));
        // No answer is queued here, yet the delete carries on to its checks, so the unanswered
        // question counts as agreed to, unlike the duplicate questions of the edit window.
        click(*w, "btnRecDel");
        EXPECT_EQ(presenter().texts(),
                  (QStringList{kDeleteQuestion, QStringLiteral("해당 데이터가 「%1」에서 사용중이기 때문에 삭제할 수 없습니다.")
                                                    .arg(QString::fromUtf8(s.place))}));
        db.exec(s.release);
    }
    presenter().reset();
    mdtest::selectRow(w->list(), 1, QStringLiteral("000001"));
    click(*w, "btnRecDel");
    EXPECT_EQ(presenter().last().text, QStringLiteral("자료를 삭제하였습니다."));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM customer WHERE code = '000001'"), QStringLiteral("0"));
    // A cleared reference compares equal to an empty QString.
    EXPECT_EQ(db.value("SELECT ccode FROM product_m WHERE code = '000000'"), QString());
    EXPECT_EQ(codes(*w), QStringList{"000002"});
    EXPECT_EQ(count(*w), QStringLiteral("1"));

    // Gone meanwhile: the warning, and the row stays.
    db.exec("DELETE FROM customer");
    presenter().reset();
    // No row is selected anew; the click acts on the one row left in the list, whose customer no
    // longer exists in the table.
    click(*w, "btnRecDel");
    EXPECT_EQ(presenter().texts(), (QStringList{kDeleteQuestion, masterdata::CannotDeleteText()}));
    EXPECT_EQ(codes(*w), QStringList{"000002"});
}

TEST_F(CustomerListTest, Screenshot)
{
    // The columns are code, full name, short name, representative and telephone number; the short
    // name goes in as the alias argument of customer().
    const char* rows[][5] = {{"000001", "(주)한빛상사", "한빛상사", "홍길동", "02-123-4567"},
                             {"000002", "가나문구", "가나문구", "김영희", "031-987-6543"},
                             {"000003", "다라전자(유)", "다라전자", "이철수", "010-2222-3333"}};
    for (const auto& r : rows) {
        customer(QString::fromLatin1(r[0]), QString::fromUtf8(r[1]), 1, 1, 0, QString::fromUtf8(r[2]));
        db.execText(QStringLiteral("UPDATE customer SET ceoname = '%1', telno1 = '%2', addr1 = '서울 중구 세종대로' "
                                   "WHERE code = '%3'")
                        .arg(QString::fromUtf8(r[3]), QString::fromUtf8(r[4]), QString::fromLatin1(r[0])));
    }
    customer(QStringLiteral("000004"), QStringLiteral("숨긴상사"), 1, 1, 1);
    auto w = open();
    // Without the click the fourth customer would be missing from the picture and from the texts
    // expected below.
    click(*w, "chkShowHidden");
    const QImage shot = w->grab().toImage();
    // The window shows its list: the rows' codes, names and numbers inside the
    // window, the hidden customer too, under a drawn header.
    EXPECT_TRUE(testsupport::ShowsInside(w.get(), {QStringLiteral("코드"), QStringLiteral("사업.주민번호"),
                                                   QStringLiteral("000001"), QStringLiteral("한빛상사"), QStringLiteral("홍길동"),
                                                   QStringLiteral("031-987-6543"), QStringLiteral("010-2222-3333"),
                                                   QStringLiteral("숨긴상사")}));
    EXPECT_TRUE(testsupport::HeaderDrawn(w.get(), shot, w->findChild<spread::SpreadView*>(QStringLiteral("spList"))));
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    // Creates missing parent directories too and has to come before the save, since QImage::save()
    // does not create a directory and would return false.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/FrmCust_admin.png")));
}
