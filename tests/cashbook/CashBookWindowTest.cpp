// The cash-book window driven as a user does, against the real server: the
// entry row, cell-by-cell saving, the running balance, the totals, deletes,
// filters, offices, keys during an edit, print and export.
#include "CashbookCommands.h"
#include "CashbookFixture.h"
#include "CommandPress.h"
#include "GridPreviewStandIn.h"
#include "GridTyping.h"
#include "InputMethodStandIn.h"
#include "RefusedDates.h"
#include "LaunchRecorder.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "SecondUser.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/CashBookSheet.h"
#include "cashbook/FrmAcnt_sel.h"
#include "cashbook/FrmSlip_inout.h"
#include "controls/ZRCombo.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "core/db/RowWrite.h"
#include "core/text/Today.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "printing/cFpPreview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace cbtest;
using cashbook::FrmAcnt_sel;
using cashbook::FrmSlip_inout;
using testsupport::presenter;

namespace {

enum { Key = 1, Date = 2, TypeCode = 3, TypeName = 4, SubCode = 5, SubName = 6, Acnt = 7, Detail = 8, Outlay = 9,
       Income = 10, Balance = 11 };

class CashBookWindowTest : public CashbookTest {
protected:
    void SetUp() override
    {
        CashbookTest::SetUp();
        setTodayForTests(QDate(2024, 3, 20));
        g_sOfficeName = u("벨란Soft(본사)");
    }
    // Opens the window as the user sees it, after its first query.
    std::unique_ptr<FrmSlip_inout> open()
    {
        auto w = std::make_unique<FrmSlip_inout>();
        showActive(w.get());
        QApplication::processEvents();
        return w;
    }
    static void query(FrmSlip_inout& w, const char* from, const char* to)
    {
        w.hmDate->SetText1(u(from));
        w.hmDate->SetText2(u(to));
        w.RefreshList();
    }
    static QWidget* keyTarget(FrmSlip_inout& w)
    {
        return w.spList->editor() ? static_cast<QWidget*>(w.spList->editor()) : static_cast<QWidget*>(w.spList);
    }
    // Types into a cell as a user does (the first key starts the edit), then Enter.
    static void type(FrmSlip_inout& w, int col, int row, const QString& text, bool enter = true)
    {
        w.list().setActiveCell(col, row);
        w.spList->setFocus();
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, keyTarget(w), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        if (enter) QTest::keyClick(keyTarget(w), Qt::Key_Return);
    }
    static void enterOn(FrmSlip_inout& w, int col, int row)
    {
        w.list().setActiveCell(col, row);
        w.spList->setFocus();
        QTest::keyClick(w.spList, Qt::Key_Return);
    }
    static QStringList column(FrmSlip_inout& w, int col)
    {
        QStringList out;
        for (int r = 1; r <= w.list().maxRows(); ++r) out << w.list().text(col, r);
        return out;
    }
    static QPoint cursor(FrmSlip_inout& w) { return QPoint(w.list().activeCol(), w.list().activeRow()); }
    QStringList floats() const
    {
        QStringList out;
        for (const auto& s : presenter().shown())
            if (s.kind == testsupport::Shown::Float) out << s.text;
        return out;
    }
    // The writes among the statements sent.
    static QStringList writes(const StatementRecorder& rec)
    {
        QStringList out;
        for (const QString& s : rec.statements())
            if (!s.startsWith(u("SELECT"))) out << s;
        return out;
    }
};

// Fails (and closes it) when a modal window shows up within its scope.
struct NoModal {
    NoModal()
    {
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a window was shown: " << d->objectName().toStdString();
                d->reject();
            }
        });
    }
    ~NoModal() { QApplication::processEvents(); }
};

} // namespace

TEST_F(CashBookWindowTest, AnEmptyPeriodShowsTheCarriedRowAndTheEntryRow)
{
    lines({{"2024-03-01", "식대", "100", "30"}});
    auto w = open();
    EXPECT_EQ(w->windowTitle(), u("경비 입출 관리"));
    EXPECT_EQ(w->hmDate->Text1(), u("2024-03-20"));
    EXPECT_EQ(w->hmDate->Text2(), u("2024-03-20"));
    EXPECT_FALSE(w->cboType->isVisible());
    EXPECT_FALSE(w->cboSubcode->isVisible());
    EXPECT_TRUE(w->hcmbBPlace->isEnabled());
    EXPECT_EQ(w->hcmbBPlace->Text(), u("벨란Soft(본사)"));
    ASSERT_EQ(w->list().maxRows(), 2);
    EXPECT_EQ(column(*w, Date), (QStringList{u("[전기이월]"), u("2024-03-20")}));
    EXPECT_EQ(column(*w, Balance), (QStringList{u("70"), QString()}));
    EXPECT_EQ(column(*w, TypeName), (QStringList{QString(), u("현금")}));
    EXPECT_TRUE(w->list().isLocked(Acnt, 1));
    EXPECT_EQ(w->list().cellStyle(Date, 1).foreColor, RGBWin(0, 80, 250));
    EXPECT_EQ(cursor(*w), QPoint(Acnt, 2));
    EXPECT_EQ(floats(), QStringList{u("검색된 결과가 없습니다.")});
    EXPECT_EQ(w->total().text(Date, 1), u("[합 계]"));
}

TEST_F(CashBookWindowTest, TheEntryRowTakesItsAccountFirst)
{
    account("가스비", 1);
    account("교통비 주차", 1);
    auto w = open();
    // A date first stays in the grid only, and is carried on.
    {
        StatementRecorder rec;
        type(*w, Date, 2, u("0305"));
        EXPECT_EQ(writes(rec), QStringList());
    }
    EXPECT_EQ(w->list().text(Date, 2), u("2024-03-05"));
    EXPECT_EQ(cursor(*w), QPoint(Acnt, 2));
    // A description or an amount first is refused.
    struct Refused {
        int col;
        const char* text;
    } refused[] = {{Detail, "메모"}, {Outlay, "100"}, {Income, "5"}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.col);
        presenter().reset();
        type(*w, r.col, 2, u(r.text));
        EXPECT_EQ(presenter().texts(), QStringList{u("계정을 먼저 입력하세요.")});
        EXPECT_EQ(w->list().text(r.col, 2), QString());
        EXPECT_EQ(cursor(*w), QPoint(Acnt, 2));
    }
    // Enter on the empty account lists every account; cancelling writes nothing.
    withModal<QDialog>([&] { enterOn(*w, Acnt, 2); },
                       [](QDialog* d) {
                           EXPECT_EQ(static_cast<FrmAcnt_sel*>(d)->list().maxRows(), 2);
                           static_cast<FrmAcnt_sel*>(d)->btnClose->click();
                       });
    EXPECT_EQ(count("cashbook"), 0);
    EXPECT_EQ(w->list().text(Acnt, 2), QString());
    EXPECT_EQ(cursor(*w), QPoint(Acnt, 2));
    // Chosen from the list: the line is inserted with the date typed before.
    withModal<QDialog>([&] { enterOn(*w, Acnt, 2); },
                       [](QDialog* d) {
                           auto* sel = static_cast<FrmAcnt_sel*>(d);
                           sel->list().setActiveCell(2, 2);
                           sel->btnSel->click();
                       });
    const long first = db.value("SELECT MAX(code) FROM cashbook").toLong();
    EXPECT_EQ(w->list().text(Key, 2), QString::number(first));
    EXPECT_EQ(w->list().text(Acnt, 2), u("교통비 주차"));
    EXPECT_EQ(field(first, "sdate"), u("2024-03-05"));
    EXPECT_EQ(field(first, "acntname"), u("교통비 주차"));
    EXPECT_EQ(cursor(*w), QPoint(Detail, 2)) << "Enter goes on to the description";
    ASSERT_EQ(w->list().maxRows(), 3);
    EXPECT_EQ(w->list().text(Date, 3), u("2024-03-05"));
    // One match is taken without showing the window.
    {
        NoModal none;
        type(*w, Acnt, 3, u("가스"));
    }
    EXPECT_EQ(w->list().text(Acnt, 3), u("가스비"));
    EXPECT_EQ(count("cashbook"), 2);
    EXPECT_EQ(w->list().maxRows(), 4);
    // A name that matches nothing: the list is shown empty and closed; the old text stays.
    withModal<QDialog>([&] { type(*w, Acnt, 3, u("없음")); },
                       [](QDialog* d) { static_cast<FrmAcnt_sel*>(d)->btnClose->click(); });
    EXPECT_EQ(w->list().text(Acnt, 3), u("가스비"));
    EXPECT_EQ(field(w->list().text(Key, 3).toLong(), "acntname"), u("가스비"));
}

TEST_F(CashBookWindowTest, NewLinesTakeCashFirstThenTheSettlementOfTheLineAbove)
{
    bankbook(4, 1, "국민", "보통", "");
    account("가스비", 1);
    auto w = open();
    {
        NoModal none;
        type(*w, Acnt, 2, u("가스"));
    }
    const long cash = w->list().text(Key, 2).toLong();
    EXPECT_EQ(db.value(QStringLiteral("SELECT CONCAT(ctype, '/', subcode, '/', ocode) FROM cashbook WHERE code = %1").arg(cash)),
              u("1/1/1"));

    line({"2024-03-19", "가스비", "0", "10", 1, 2, 4});
    query(*w, "2024-03-19", "2024-03-20");
    ASSERT_EQ(w->list().maxRows(), 4);
    EXPECT_EQ(w->list().text(SubName, 2), u("국민 보통"));
    QStringList entry;
    for (int c = TypeCode; c <= SubName; ++c) entry << w->list().text(c, 4);
    EXPECT_EQ(entry, (QStringList{u("1"), u("현금"), u("1"), u("현금")})) << "copied from the cash line above";
    db.exec("DELETE FROM cashbook WHERE ctype = 1");
    query(*w, "2024-03-19", "2024-03-20");
    entry.clear();
    for (int c = TypeCode; c <= SubName; ++c) entry << w->list().text(c, 3);
    EXPECT_EQ(entry, (QStringList{u("2"), u("통장"), u("4"), u("국민 보통")}));
    {
        NoModal none;
        type(*w, Acnt, 3, u("가스"));
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT CONCAT(ctype, '/', subcode) FROM cashbook WHERE code = %1")
                           .arg(w->list().text(Key, 3))),
              u("2/4"));
}

TEST_F(CashBookWindowTest, EachCellEditSendsOneWriteOfItsColumn)
{
    account("가스비", 1);
    account("식대", 1);
    const long code = line({"2024-03-20", "가스비", "0", "10"});
    g_nDecAmount = 3;
    auto w = open();
    ASSERT_EQ(w->list().text(Key, 2), QString::number(code));
    struct Case {
        int col;
        const char* typed;
        const char* write;
        const char* column;
        const char* stored;
    } cases[] = {
        {Detail, "점심 O'Neil\\", "UPDATE cashbook SET detail = '점심 O''Neil\\\\' WHERE code = %1", "detail", "점심 O'Neil\\"},
        {Outlay, "1234.5", "UPDATE cashbook SET outlay = 1234.5 WHERE code = %1", "outlay", "1234.500"},
        {Income, "7", "UPDATE cashbook SET income = 7 WHERE code = %1", "income", "7.000"},
        {Income, "", "UPDATE cashbook SET income = 0 WHERE code = %1", "income", "0.000"},
        {Acnt, "식대", "UPDATE cashbook SET acntname = '식대' WHERE code = %1", "acntname", "식대"},
        {Date, "0321", "UPDATE cashbook SET sdate = '2024-03-21' WHERE code = %1", "sdate", "2024-03-21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        StatementRecorder rec;
        if (QString::fromUtf8(c.typed).isEmpty()) {
            // Emptying the cell: Delete is not a key of the grid, so type over it with nothing.
            w->list().setActiveCell(c.col, 2);
            w->spList->setFocus();
            QTest::keyClick(w->spList, Qt::Key_F2);
            w->spList->editor()->clear();
            QTest::keyClick(w->spList->editor(), Qt::Key_Return);
        } else {
            type(*w, c.col, 2, u(c.typed));
        }
        EXPECT_EQ(writes(rec), QStringList{u(c.write).arg(code)});
        EXPECT_EQ(field(code, c.column), u(c.stored));
    }
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(CashBookWindowTest, EnterAfterAPaymentOnTheNewestLineGoesToTheNextAccount)
{
    lines({{"2024-03-20", "가스비", "0", "0"}, {"2024-03-20", "식대", "0", "0"}});
    auto w = open();
    ASSERT_EQ(w->list().maxRows(), 4);
    struct Case {
        int row;
        const char* payment;   // "" : Enter on the empty cell
        QPoint want;
    } cases[] = {
        {3, "", QPoint(Income, 3)},    // an empty payment: on to 수입
        {3, "50", QPoint(Acnt, 4)},    // the newest line: on to the next line's account
        {2, "40", QPoint(Income, 2)},  // an older line: on to 수입
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        if (QString::fromUtf8(c.payment).isEmpty()) enterOn(*w, Outlay, c.row);
        else type(*w, Outlay, c.row, u(c.payment));
        EXPECT_EQ(cursor(*w), c.want);
    }
    // Enter moves along the line: date, account, description, payment.
    enterOn(*w, Date, 2);
    EXPECT_EQ(cursor(*w), QPoint(Acnt, 2));
    EXPECT_EQ(presenter().count(), 0) << "an unchanged account is not looked up";
}

TEST_F(CashBookWindowTest, ABalanceChangeRewritesOnlyTheLinesFromItDown)
{
    g_nDecAmount = 3;
    lines({
        {"2024-03-01", "이월", "1000", "0"},
        {"2024-03-02", "A", "0", "100.125"},
        {"2024-03-03", "B", "0", "200"},
        {"2024-03-04", "C", "0", "300"},
        {"2024-03-05", "D", "50.001", "0"},
        {"2024-03-06", "E", "0", "5"},
    });
    auto w = open();
    query(*w, "2024-03-02", "2024-03-31");
    EXPECT_EQ(column(*w, Balance),
              (QStringList{u("1000"), u("899.875"), u("699.875"), u("399.875"), u("449.876"), u("444.876"), QString()}));
    EXPECT_EQ(w->total().text(Outlay, 1), u("605.125"));
    EXPECT_EQ(w->total().text(Income, 1), u("50.001"));
    EXPECT_EQ(w->list().cellStyle(Acnt, 5).foreColor, RGBWin(0, 80, 250)) << "income lines in blue";
    EXPECT_EQ(w->list().cellStyle(Acnt, 4).foreColor, spread::kNoColor);

    // Marks in the balances above line 3: they stay, and line 3 continues from line 2's.
    w->list().setText(Balance, 2, u("777"));
    w->list().setText(Balance, 3, u("1000"));
    type(*w, Outlay, 4, u("0.001"));
    EXPECT_EQ(column(*w, Balance),
              (QStringList{u("1000"), u("777"), u("1000"), u("999.999"), u("1050"), u("1045"), QString()}));
    EXPECT_EQ(w->total().text(Outlay, 1), u("305.126"));

    // A date change neither moves the line nor touches a balance.
    const QStringList before = column(*w, Balance);
    const QStringList order = column(*w, Key);
    type(*w, Date, 3, u("20240331"));
    EXPECT_EQ(w->list().text(Date, 3), u("2024-03-31"));
    EXPECT_EQ(column(*w, Key), order);
    EXPECT_EQ(column(*w, Balance), before);
    EXPECT_EQ(w->lastDate(), u("2024-03-31"));
    // A receipt typed after loading leaves the row's colour until the next query.
    type(*w, Income, 6, u("1"));
    EXPECT_EQ(w->list().cellStyle(Acnt, 6).foreColor, spread::kNoColor);
    EXPECT_EQ(w->total().text(Income, 1), u("51.001"));
}

// Lines entered with an account alone show no balance; a payment typed on a
// line below them goes on from the nearest balance shown (not from nothing),
// and every balance then is the one F5 lists.
TEST_F(CashBookWindowTest, ABalanceGoesOnOverLinesEnteredWithoutAnAmount)
{
    account("가스비", 1);
    line({"2024-03-20", "가스비", "0", "95000"});
    auto w = open();
    {
        NoModal none;
        type(*w, Acnt, 3, u("가스"));
        type(*w, Acnt, 4, u("가스"));
    }
    ASSERT_EQ(column(*w, Balance), (QStringList{u("0"), u("-95000"), QString(), QString(), QString()}));
    type(*w, Outlay, 4, u("5000"));
    const QStringList shown = column(*w, Balance);
    EXPECT_EQ(shown, (QStringList{u("0"), u("-95000"), u("-95000"), u("-100000"), QString()}));
    QTest::keyClick(w->spList, Qt::Key_F5);
    EXPECT_EQ(column(*w, Balance), shown);
}

TEST_F(CashBookWindowTest, DeletingTakesSavedLinesOnly)
{
    lines({{"2024-03-20", "A", "0", "10"}, {"2024-03-20", "B", "0", "20"}, {"2024-03-20", "C", "5", "0"}});
    auto w = open();
    ASSERT_EQ(w->list().maxRows(), 5);
    for (int row : {1, 5}) {
        SCOPED_TRACE(row);
        presenter().reset();
        w->list().setActiveCell(Acnt, row);
        w->btnRecDel->click();
        EXPECT_EQ(presenter().texts(), QStringList{u("삭제할 줄을 선택하세요.")});
    }
    // Answered No: nothing changes.
    presenter().reset();
    presenter().answer({msg::vbNo});
    w->list().setActiveCell(Acnt, 3);
    QTest::keyClick(w->spList, Qt::Key_F4);
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, u("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(presenter().last().title, u("삭제"));
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton1);
    EXPECT_EQ(count("cashbook"), 3);
    EXPECT_EQ(w->list().operationMode(), spread::OpModeNormal);

    // Yes: the line goes, the balance goes on from the line that moved up.
    presenter().reset();
    StatementRecorder rec;
    w->btnRecDel->click();
    EXPECT_EQ(writes(rec), QStringList{u("DELETE FROM cashbook WHERE code = %1").arg(db.value("SELECT MIN(code) FROM cashbook").toLong() + 1)});
    EXPECT_EQ(column(*w, Acnt), (QStringList{QString(), u("A"), u("C"), QString()}));
    EXPECT_EQ(column(*w, Balance), (QStringList{u("0"), u("-10"), u("-5"), QString()}));
    EXPECT_EQ(w->total().text(Outlay, 1), u("10"));
    EXPECT_EQ(floats(), QStringList{u("자료를 삭제하였습니다.")});

    // Deleted meanwhile through another connection: the warning, and the
    // line, gone on the server, leaves the grid.
    db.exec("DELETE FROM cashbook");
    presenter().reset();
    w->list().setActiveCell(Acnt, 2);
    w->btnRecDel->click();
    EXPECT_EQ(presenter().texts(),
              (QStringList{u("선택된 자료를 정말로 삭제 하시겠습니까?"),
                           u("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.")}));
    EXPECT_EQ(presenter().last().style & 0xF0, msg::vbExclamation);
    EXPECT_EQ(w->list().maxRows(), 3);
    EXPECT_EQ(column(*w, Acnt), (QStringList{QString(), u("C"), QString()}));
}

// User A deletes a line in a window of their own (on a connection of their
// own) while user B's window still shows it: B's edit of it is refused with
// the one text for another user's change and B's list is read again.
TEST_F(CashBookWindowTest, AnEditOfALineAnotherUserDeletedIsRefusedAndTheListReloads)
{
    lines({{"2024-03-20", "A", "0", "10"}, {"2024-03-20", "B", "0", "20"}});
    const long second = db.value("SELECT MAX(code) FROM cashbook").toLong();
    auto w = open();
    ASSERT_EQ(w->list().text(Key, 3), QString::number(second));

    testsupport::SecondUser a(db.name());
    a.act([&] {
        auto other = open();
        other->list().setActiveCell(Acnt, 3);
        presenter().answer({msg::vbYes});
        other->btnRecDel->click();
    });
    ASSERT_EQ(count("cashbook"), 1);
    presenter().reset();

    type(*w, Outlay, 3, u("99"));
    EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
    EXPECT_EQ(count("cashbook", "outlay = 99"), 0);
    QApplication::processEvents();
    EXPECT_EQ(column(*w, Acnt), (QStringList{QString(), u("A"), QString()}));

    // The same window goes on with the lines as stored.
    presenter().reset();
    type(*w, Outlay, 2, u("15"));
    EXPECT_EQ(db.value("SELECT CAST(outlay AS DOUBLE) FROM cashbook"), u("15"));
    EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u(" / ")).toStdString();
}

TEST_F(CashBookWindowTest, FiltersNarrowTheLinesButNotTheCarriedBalance)
{
    lines({
        {"2024-02-01", "식대", "0", "30"},
        {"2024-02-02", "야근식대", "0", "50"},
        {"2024-02-03", "매출", "1000", "0"},
        {"2024-03-01", "식대", "0", "5"},
        {"2024-03-02", "야근식대", "0", "7"},
        {"2024-03-03", "매출", "100", "0"},
        {"2024-03-04", "통신비", "0", "9"},
    });
    auto w = open();
    struct Case {
        const char* label;
        int option;
        const char* account;
        QStringList accounts;
        QStringList balances;
    } cases[] = {
        {"all", 2, "", {u("식대"), u("야근식대"), u("매출"), u("통신비")}, {u("920"), u("915"), u("908"), u("1008"), u("999")}},
        {"receipts only", 0, "", {u("매출")}, {u("920"), u("1020")}},
        {"payments only", 1, "", {u("식대"), u("야근식대"), u("통신비")}, {u("920"), u("915"), u("908"), u("899")}},
        {"account contained, balance exact", 2, "식대", {u("식대"), u("야근식대")}, {u("-30"), u("-35"), u("-42")}},
        {"across characters", 2, "탄", {}, {u("0")}},
        // Characters CP949 lacks are in no stored name: nothing found, nothing failed.
        {"an emoji", 2, "식대😀", {}, {u("0")}},
        {"a conjoining jamo", 2, "\u1100식대", {}, {u("0")}},
        {"a Chinese character", 2, "们", {}, {u("0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        presenter().reset();
        w->cmbAcnt->setEditText(u(c.account));
        w->hmDate->SetText1(u("2024-03-01"));
        w->hmDate->SetText2(u("2024-03-31"));
        w->optGubun[c.option]->click();   // an option queries at once
        QStringList accounts, balances;
        for (int r = 2; r < w->list().maxRows(); ++r) accounts << w->list().text(Acnt, r);
        for (int r = 1; r < w->list().maxRows(); ++r) balances << w->list().text(Balance, r);
        EXPECT_EQ(accounts, c.accounts);
        EXPECT_EQ(balances, c.balances);
        EXPECT_EQ(presenter().texts(), QStringList());
    }
}

TEST_F(CashBookWindowTest, OfficesOfTheListAndOfNewLines)
{
    db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
    account("가스비", 1);
    lines({{"2024-03-20", "가스비", "0", "10", 1}, {"2024-03-20", "가스비", "0", "20", 2}});
    // A user other than "00": the office box is fixed on the login office.
    g_sUserCode = u("01");
    {
        auto w = open();
        EXPECT_FALSE(w->hcmbBPlace->isEnabled());
        EXPECT_EQ(column(*w, Outlay).mid(1, 1), QStringList{u("10")});
    }
    // The administrator on "전체": every office listed, a new line stored with the login office.
    g_sUserCode = u("00");
    g_nOfficeCode = 2;
    auto w = open();
    EXPECT_EQ(w->hcmbBPlace->Text(), u("가지점"));
    w->hcmbBPlace->setListIndex(0);   // a choice queries at once
    EXPECT_EQ(w->list().maxRows(), 4);
    {
        NoModal none;
        type(*w, Acnt, 4, u("가스"));
    }
    EXPECT_EQ(field(w->list().text(Key, 4).toLong(), "ocode"), u("2"));
}

// The print (F7) and the export (F8), by the key in the middle of typing, a
// click or a press and then the release of the button: the cell being typed
// in is saved, then the list printed or exported; the keyboard stays in the
// grid, where Down moves to the next row and a digit opens a cell's edit.
TEST_F(CashBookWindowTest, FunctionKeysWorkWhileACellIsEdited)
{
    Desk desk;
    const struct {
        const char* name;
        Qt::Key key;
        QPushButton* FrmSlip_inout::*button;
        Does does;
        int column;
        const char* typed;
        const char* stored;   // the column as stored afterwards
    } commands[] = {
        {"the export", Qt::Key_F8, &FrmSlip_inout::btnExcel, Does::Export, Outlay, "25", "25.000"},
        {"the print", Qt::Key_F7, &FrmSlip_inout::btnPrint, Does::Print, Detail, "저녁", "저녁"},
    };
    for (const auto& way : testsupport::kThreeWays)
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(way.name) + " / " + command.name);
            db.exec("DELETE FROM cashbook");
            const long code = line({"2024-03-20", "가스비", "0", "10", 1, 1, 1, "점심"});
            auto w = open();
            // In the middle of typing: the cell's editor open.
            type(*w, command.column, 2, u(command.typed), false);
            ASSERT_NE(w->spList->editor(), nullptr);
            presenter().reset();
            if (command.does == Does::Print) desk.preview.answer({testsupport::GridPreviewStandIn::Print});
            const Command<FrmSlip_inout> c{command.name, command.key, member(command.button), command.does, {}, Focus::List, {}};
            const Seen seen = give(desk, *w, c, way.way);
            EXPECT_EQ(field(code, command.column == Outlay ? "outlay" : "detail"), u(command.stored));
            EXPECT_EQ(w->spList->editor(), nullptr);
            if (command.does == Does::Export) {
                EXPECT_EQ(presenter().texts(), QStringList{kExportQuestion});
                ASSERT_EQ(seen.launched.size(), 1);
            } else {
                // Through the preview onto the PDF device, in landscape.
                EXPECT_EQ(presenter().texts(), desk.printers.pdfSaved());
                ASSERT_EQ(seen.previews, 1);
                const testsupport::PdfText pdf = testsupport::ReadPdfText(desk.printers.lastFile());
                ASSERT_EQ(pdf.pages, 1);
                EXPECT_GT(pdf.pageWidth, pdf.pageHeight) << "landscape";
                const QString page = pdf.texts(1).join(QLatin1Char(' '));
                for (const char* text : {"경비입출", "현황", "검색기간:", "2024-03-20", "[전기이월]", "가스비", "저녁", "10"})
                    EXPECT_TRUE(page.contains(u(text))) << text << " in " << page.toStdString();
                const testsupport::PdfWord* title = pdf.find(u("경비입출"));
                const testsupport::PdfWord* carried = pdf.find(u("[전기이월]"));
                ASSERT_TRUE(title && carried);
                EXPECT_LT(title->yMax, carried->yMin);
            }
            // The print's windows leave the window inactive until the desktop gives the activation back.
            showActive(w.get());
            ASSERT_EQ(QApplication::focusWidget(), w->spList);
            EXPECT_EQ(cursor(*w), QPoint(command.column, 2));
            QTest::keyClick(w->spList, Qt::Key_Down);
            EXPECT_EQ(cursor(*w).y(), 3);
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, u("4"), Qt::NoModifier);
            ASSERT_NE(w->spList->editor(), nullptr);
            EXPECT_EQ(w->spList->editor()->text(), u("4"));
        }
}

// An edit a command ends that is refused or whose save fails stops the
// command, by its key, a click or a press and then the release of its button:
// the user reads why, once; nothing is printed, exported, deleted or shown,
// the list is not read again (the cursor stays on the cell typed in), and the
// line stays as stored. The keyboard is in the grid: a digit typed next opens
// the cell's edit, and the command given again ends that edit, refused again
// while the server still refuses the save, else storing the digit and running.
TEST_F(CashBookWindowTest, AnEditRefusedOrNotSavedOnTheWayStopsTheCommand)
{
    Desk desk;
    const struct {
        const char* name;
        const char* arrange;   // SQL run first
        const char* typed;     // into the payment, left in the editor
        QStringList told;
        bool stillRefused;     // the digit typed next is refused as well
    } cases[] = {
        {"a payment past its column's range", "", "1000000000000000",
         {u("「지출」에는 -999,999,999,999 ~ 999,999,999,999 사이의 수만 입력할 수 있습니다.")}, false},
        {"a payment whose save the server refuses",
         "CREATE TRIGGER refuse_u BEFORE UPDATE ON cashbook FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'", "25",
         {u("Error 1644 (no)"), u("수정된 내용이 없거나, 자료저장을 실패하였습니다.")}, true},
    };
    using C = Command<FrmSlip_inout>;
    const C commands[] = {
        C{"the print", Qt::Key_F7, member(&FrmSlip_inout::btnPrint), Does::Print, {}, Focus::List, {}},
        C{"the export", Qt::Key_F8, member(&FrmSlip_inout::btnExcel), Does::Export, {}, Focus::List, {}},
        C{"the delete", Qt::Key_F4, member(&FrmSlip_inout::btnRecDel), Does::Delete, {}, Focus::List, {}},
        C{"the query", Qt::Key_F5, member(&FrmSlip_inout::btnQuery), Does::Query, {}, Focus::List, {}},
        C{"the accounts", Qt::Key_F6, member(&FrmSlip_inout::btnAccount), Does::Accounts, {}, Focus::List, {}},
        C{"the option 수입지출", Qt::ALT | Qt::Key_A,
          [](FrmSlip_inout& w) -> QAbstractButton* { return w.optGubun[2]; }, Does::Query, {}, Focus::List, {}},
    };
    const auto nothingDone = [](const Seen& seen) {
        EXPECT_EQ(seen.previews, 0);
        EXPECT_EQ(seen.exported, QStringList());
        EXPECT_TRUE(seen.launched.isEmpty());
        EXPECT_EQ(seen.modals, QStringList());
        EXPECT_EQ(seen.opened, QStringList());
    };
    for (const auto& way : testsupport::kThreeWays)
        for (const C& command : commands)
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(way.name) + " / " + command.name + " / " + c.name);
                db.exec("DROP TRIGGER IF EXISTS refuse_u; DELETE FROM cashbook");
                const long code = line({"2024-03-20", "가스비", "0", "10"});
                const QString stored = QStringLiteral("%1|10").arg(code);
                const auto storedNow = [this] { return db.value("SELECT CONCAT_WS('|', code, CAST(outlay AS SIGNED)) FROM cashbook"); };
                auto w = open();
                if (*c.arrange) db.execText(u(c.arrange));
                type(*w, Outlay, 2, u(c.typed), false);
                ASSERT_NE(w->spList->editor(), nullptr);
                presenter().reset();
                Seen seen = give(desk, *w, command, way.way);
                EXPECT_EQ(presenter().texts(), c.told) << presenter().texts().join(u(" / ")).toStdString();
                nothingDone(seen);
                EXPECT_EQ(cursor(*w), QPoint(Outlay, 2));
                EXPECT_EQ(storedNow(), stored);
                EXPECT_FALSE(command.button(*w)->isDown());

                // The keyboard is in the grid: a digit opens the cell's edit.
                ASSERT_EQ(QApplication::focusWidget(), w->spList);
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, u("7"), Qt::NoModifier);
                ASSERT_NE(w->spList->editor(), nullptr);
                EXPECT_EQ(w->spList->editor()->text(), u("7"));

                SCOPED_TRACE("the command given again");
                presenter().reset();
                seen = give(desk, *w, command, way.way);
                if (c.stillRefused) {
                    EXPECT_EQ(presenter().texts(), c.told);
                    nothingDone(seen);
                    EXPECT_EQ(storedNow(), stored);
                    EXPECT_EQ(QApplication::focusWidget(), w->spList);
                    continue;
                }
                switch (command.does) {
                case Does::Print: EXPECT_EQ(seen.previews, 1); break;
                case Does::Export: EXPECT_EQ(seen.exported.size(), 1); break;
                case Does::Accounts: EXPECT_EQ(seen.modals, QStringList{u("FrmAcnt_sel")}); break;
                case Does::Query:
                    EXPECT_EQ(seen.sent.filter(u("FROM cashbook")).isEmpty(), false) << seen.sent.join(u("\n")).toStdString();
                    break;
                default: break;
                }
                QStringList told;
                if (command.does == Does::Export) told = {kExportQuestion};
                if (command.does == Does::Delete) told = {u("선택된 자료를 정말로 삭제 하시겠습니까?")};
                EXPECT_EQ(presenter().texts(), told);
                EXPECT_EQ(storedNow(), command.does == Does::Delete ? QString() : QStringLiteral("%1|7").arg(code));
                showActive(w.get());
                EXPECT_EQ(QApplication::focusWidget(), w->spList);
            }
    db.exec("DROP TRIGGER IF EXISTS refuse_u");
}

// A syllable the input method is still composing (after a "B" typed) is the
// user's: in the 내역 cell, the query by its key, a click or a press and then
// the release, and a click on any of the options (which query at once) store
// it before the list is read again; in the search's 내역 box and account
// box, the query searches with it.
TEST_F(CashBookWindowTest, ASyllableBeingComposedIsStoredOrSearchedWithIt)
{
    ASSERT_TRUE(testsupport::ime::Active());
    Desk desk;
    const struct {
        const char* name;
        std::function<void(FrmSlip_inout&)> type;   // "B", the editor or box left open
        std::function<QString(FrmSlip_inout&)> typedIn;
    } places[] = {
        {"the 내역 cell", [](FrmSlip_inout& w) { type(w, Detail, 2, u("B"), false); },
         [](FrmSlip_inout& w) { return w.spList->editor() ? w.spList->editor()->text() : u("(no editor)"); }},
        {"the search's 내역 box",
         [](FrmSlip_inout& w) {
             w.ZRTxtDetail->txtBox()->setFocus(Qt::TabFocusReason);
             QTest::keyClicks(w.ZRTxtDetail->txtBox(), u("B"));
         },
         [](FrmSlip_inout& w) { return w.ZRTxtDetail->txtBox()->text(); }},
        {"the search's account box",
         [](FrmSlip_inout& w) {
             w.cmbAcnt->setFocus(Qt::TabFocusReason);
             QTest::keyClicks(w.cmbAcnt, u("B"));
         },
         [](FrmSlip_inout& w) { return w.cmbAcnt->currentText(); }},
    };
    using C = Command<FrmSlip_inout>;
    const C query{"조회", Qt::Key_F5, member(&FrmSlip_inout::btnQuery), Does::Query, {}, Focus::List, {}};
    const auto clickOption = [](int i) {
        return [i](FrmSlip_inout& w) {
            testsupport::desktopClick(w.optGubun[i], QPoint(8, w.optGubun[i]->height() / 2));
            settle();
        };
    };
    const struct {
        const char* name;
        std::function<void(FrmSlip_inout&)> give;
    } ways[] = {
        {"the key", [&](FrmSlip_inout& w) { give(desk, w, query, Way::Key); }},
        {"a click", [&](FrmSlip_inout& w) { give(desk, w, query, Way::Click); }},
        {"a press, then the release", [&](FrmSlip_inout& w) { give(desk, w, query, Way::PressRelease); }},
        {"a click on the option 수입만", clickOption(0)},
        {"a click on the option 지출만", clickOption(1)},
        {"a click on the option 수입지출", clickOption(2)},
    };
    for (const auto& way : ways)
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(way.name) + " / " + p.name);
            db.exec("DELETE FROM cashbook");
            const long code = line({"2024-03-20", "가스비", "0", "10"});
            auto w = open();
            ASSERT_NO_FATAL_FAILURE(p.type(*w));
            testsupport::ime::Compose(u("개"));
            ASSERT_EQ(p.typedIn(*w), u("B"));
            presenter().reset();
            StatementRecorder rec;
            way.give(*w);
            EXPECT_EQ(testsupport::ime::Composing(), QString());
            EXPECT_EQ(presenter().texts(), QStringList());
            if (QString::fromUtf8(p.name).contains(u("cell"))) {
                EXPECT_EQ(field(code, "detail"), u("B개"));
            } else {
                EXPECT_EQ(field(code, "detail"), QString());
                EXPECT_EQ(p.typedIn(*w), u("B개"));
                EXPECT_FALSE(testsupport::statementsWith(rec.statements(), u("B개")).isEmpty())
                    << rec.statements().join(u("\n")).toStdString();
            }
            EXPECT_EQ(QApplication::focusWidget(), w->spList);
        }
}

// A box of the search typed in and not left (the 내역, the account), or the
// office list gone into, then the print or the export by its key, a click or
// a press and then the release: it runs, and the keyboard is back in the box
// with no list opened, the caret where it was: the next key goes on from there.
TEST_F(CashBookWindowTest, APrintOrExportGivesTheKeyboardBackToTheBoxItLeft)
{
    Desk desk;
    db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
    lines({{"2024-03-20", "가스비", "0", "10", 1}, {"2024-03-20", "식대", "0", "20", 2}});
    const struct {
        const char* name;
        std::function<QWidget*(FrmSlip_inout&)> box;   // the control that holds the keyboard
        std::function<void(FrmSlip_inout&)> enter;
        std::function<void(FrmSlip_inout&)> next;      // a key typed where the keyboard is, and what it did
    } boxes[] = {
        {"the search's 내역", [](FrmSlip_inout& w) -> QWidget* { return w.ZRTxtDetail->txtBox(); },
         [](FrmSlip_inout& w) {
             w.ZRTxtDetail->txtBox()->setFocus(Qt::TabFocusReason);
             QTest::keyClicks(w.ZRTxtDetail->txtBox(), u("lunch"));
             w.ZRTxtDetail->txtBox()->setCursorPosition(2);
         },
         [](FrmSlip_inout& w) {
             QTest::keyClicks(QApplication::focusWidget(), u("X"));
             EXPECT_EQ(w.ZRTxtDetail->Text(), u("luXnch"));
         }},
        {"the search's account", [](FrmSlip_inout& w) -> QWidget* { return w.cmbAcnt; },
         [](FrmSlip_inout& w) {
             w.cmbAcnt->setFocus(Qt::TabFocusReason);
             QTest::keyClicks(w.cmbAcnt, u("gas"));
         },
         [](FrmSlip_inout& w) {
             QTest::keyClicks(QApplication::focusWidget(), u("X"));
             EXPECT_EQ(w.cmbAcnt->currentText(), u("gasX"));
         }},
        {"the office list", [](FrmSlip_inout& w) -> QWidget* { return w.hcmbBPlace->cmbMain(); },
         [](FrmSlip_inout& w) {
             // Gone into by Tab (its list drops open), the list closed with Escape.
             QComboBox* c = w.hcmbBPlace->cmbMain();
             c->setFocus(Qt::TabFocusReason);
             ASSERT_TRUE(QTest::qWaitFor([c] { return c->view()->isVisible(); }));
             QTest::keyClick(c->view(), Qt::Key_Escape);
             settle();
             ASSERT_TRUE(testsupport::activateAgain(&w));
             ASSERT_TRUE(QTest::qWaitFor([c] { return !c->view()->isVisible() && QApplication::focusWidget() == c; }));
         },
         [](FrmSlip_inout& w) {
             // A key picks in the list: the office above, listed at once.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
             settle();
             EXPECT_EQ(w.hcmbBPlace->Text(), u("가지점"));
             EXPECT_EQ(column(w, Acnt).mid(1, 1), QStringList{u("식대")});
         }},
    };
    using C = Command<FrmSlip_inout>;
    const C commands[] = {
        C{"the print", Qt::Key_F7, member(&FrmSlip_inout::btnPrint), Does::Print, {}, Focus::Box, {}},
        C{"the export", Qt::Key_F8, member(&FrmSlip_inout::btnExcel), Does::Export, {}, Focus::Box, {}},
    };
    for (const auto& way : testsupport::kThreeWays)
        for (const C& command : commands)
            for (const auto& b : boxes) {
                SCOPED_TRACE(std::string(way.name) + " / " + command.name + " / " + b.name);
                auto w = open();
                ASSERT_NO_FATAL_FAILURE(b.enter(*w));
                ASSERT_EQ(QApplication::focusWidget(), b.box(*w));
                presenter().reset();
                const Seen seen = give(desk, *w, command, way.way);
                EXPECT_EQ(seen.previews, command.does == Does::Print ? 1 : 0);
                EXPECT_EQ(seen.launched.size(), command.does == Does::Export ? 1 : 0);
                EXPECT_EQ(presenter().texts(), command.does == Does::Export ? QStringList{kExportQuestion} : QStringList());
                // The print's windows leave the window inactive until the desktop gives the activation back.
                ASSERT_TRUE(testsupport::activateAgain(w.get()));
                EXPECT_EQ(QApplication::focusWidget(), b.box(*w));
                EXPECT_FALSE(w->hcmbBPlace->cmbMain()->view()->isVisible()) << "the office list opened";
                EXPECT_FALSE(w->cmbAcnt->view()->isVisible()) << "the account list opened";
                ASSERT_NO_FATAL_FAILURE(b.next(*w));
            }
}
