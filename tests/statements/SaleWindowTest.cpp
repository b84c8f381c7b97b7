// The statement window around its lines, against the real server: header
// fields stored one column at a time, balances, the list with its filters,
// loading, deleting lines and statements, the customer and office blocks and
// their call-backs, and the failures the window reports.
#include "DocumentWrites.h"
#include "documents/LeavingWithCellOpen.h"
#include "StatementFixture.h"

#include "core/db/cMySQL.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modComboBox.h"
#include "grid/modSpread60.h"
#include "platform/SettingsStore.h"
#include "statements/FrmSlip_sale2.h"
#include "statements/SaleStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace sttest;

namespace {

// The statements that change the statement among those a recorder saw.
QStringList writes(const StatementRecorder& log) { return testsupport::DocumentWrites(log); }

// Leaves a control for another one as the Tab key does.
void leave(QWidget*, QWidget* to) { to->setFocus(Qt::TabFocusReason); }

} // namespace

class SaleWindowTest : public StatementTest {
protected:
    // A stored statement with n lines of 1 x 1000 + 100 (separate).
    QString statement(const QString& code, const QString& date, const QString& ccode, int lines, int office = 1)
    {
        db.execText(QStringLiteral("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', %2, '%3', '%4')")
                        .arg(code, QString::number(office), ccode, date));
        for (int i = 1; i <= lines; ++i)
            db.execText(QStringLiteral("INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) "
                                       "VALUES ('%1', %2, '품목%2', 1, 1000, 1000, 100)")
                            .arg(code)
                            .arg(i));
        return code;
    }
    QStringList listCodes()
    {
        QStringList out;
        for (int r = 1; r < list().maxRows(); ++r) out << list().text(5, r);
        return out;
    }
    // The line count ("건수") of a statement's list row.
    QString listCount(const QString& code)
    {
        const int r = int(listCodes().indexOf(code)) + 1;
        return r > 0 ? list().text(3, r) : QStringLiteral("(not listed)");
    }
    // Types one line of product "사과" at 1000 into the new-entry row.
    void typeLine()
    {
        nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
        grid().setActiveCell(2, grid().dataRowCnt());
        type(QStringLiteral("사과"));
    }
};

TEST_F(SaleWindowTest, OpeningShowsANewStatementAndThisMonthsList)
{
    TodayOverride today(QDate(2024, 5, 20));
    statement(QStringLiteral("240502000001"), QStringLiteral("2024-05-02"), QStringLiteral("000001"), 2);
    statement(QStringLiteral("240430000001"), QStringLiteral("2024-04-30"), QStringLiteral("000001"), 1);
    db.execText(QStringLiteral("INSERT INTO sale_m (code, ccode, dealdate) VALUES ('240503000001', '000001', '2024-05-03')"));
    open();
    EXPECT_EQ(w->htDate->Text1(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(w->htDate->Text2(), QStringLiteral("2024-05-20"));
    // A statement without lines is not listed; the total row closes the list.
    EXPECT_EQ(listCodes(), QStringList{QStringLiteral("240502000001")});
    EXPECT_EQ(list().text(1, 2), QStringLiteral("[합 계]"));
    EXPECT_EQ(list().text(4, 2), QStringLiteral("2200"));
    EXPECT_EQ(list().activeRow(), 2);
    EXPECT_EQ(w->SlipCode(), QString());
    EXPECT_EQ(w->hdField0->Text(), QStringLiteral("2024-05-20"));
    EXPECT_EQ(label(w->lblListCnt), QStringLiteral("000"));
    EXPECT_EQ(w->htbaln[0]->Text(), QStringLiteral("0"));
    EXPECT_EQ(w->cboBPlace[0]->currentText(), QStringLiteral("본사"));
    EXPECT_EQ(label(w->lblDispFr[0]), QStringLiteral("123-45-67890"));
    EXPECT_EQ(w->cboBPlace[1]->itemText(0), QStringLiteral("전체 사업장"));
    EXPECT_EQ(w->cboBPlace[1]->currentIndex(), 0);
    EXPECT_EQ(w->cboBPlace[1]->count(), 3);
    EXPECT_EQ(label(w->lblDispTax), QStringLiteral("(계산서 미발행분)"));
    // Windows whose factories are not registered leave their buttons disabled.
    EXPECT_FALSE(w->btnPrintTax[0]->isEnabled());
    EXPECT_FALSE(w->btnMoveTax->isEnabled());
    EXPECT_TRUE(w->btnPrintSale->isEnabled()) << "the statement print is the window's own";
    {
        winreg::ScopedFactory tax(QStringLiteral("FrmSlip_tax"), [](QWidget* p) { return new QWidget(p); });
        EXPECT_TRUE(w->btnMoveTax->isEnabled());
    }
    EXPECT_FALSE(w->btnMoveTax->isEnabled());
    EXPECT_TRUE(presenter().boxes().isEmpty());
}

TEST_F(SaleWindowTest, TheListFiltersByPeriodCustomerAndOffice)
{
    EXPECT_EQ(statements::SaleListSql(QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"), QStringLiteral("0'1"), 2),
              QStringLiteral("SELECT m.code, m.dealdate, c.compname, COUNT(*) AS cnt, SUM(d.amount+d.tax) AS sumamt"
                             " FROM sale_m AS m, sale_d AS d, customer AS c WHERE m.code = d.code AND m.ccode = c.code"
                             " AND m.dealdate BETWEEN '2024-01-01' AND '2024-01-31' AND m.ccode = '0''1' AND m.ocode = 2"
                             " GROUP BY m.code, m.dealdate, c.compname ORDER BY m.dealdate, c.compname, m.code"));
    EXPECT_FALSE(statements::SaleListSql(QString(), QStringLiteral("2024-01-31"), QString(), 0).contains(QStringLiteral("BETWEEN")));

    TodayOverride today(QDate(2024, 5, 20));
    statement(QStringLiteral("240105000001"), QStringLiteral("2024-01-05"), QStringLiteral("000001"), 1);
    statement(QStringLiteral("240410000001"), QStringLiteral("2024-04-10"), QStringLiteral("000002"), 1);
    statement(QStringLiteral("240515000001"), QStringLiteral("2024-05-15"), QStringLiteral("000001"), 1, 2);
    statement(QStringLiteral("240520000001"), QStringLiteral("2024-05-20"), QStringLiteral("000001"), 3);
    statement(QStringLiteral("240801000001"), QStringLiteral("2024-08-01"), QStringLiteral("000001"), 1);
    open();
    EXPECT_EQ(listCodes(), (QStringList{QStringLiteral("240515000001"), QStringLiteral("240520000001")}));
    EXPECT_EQ(list().text(3, 2), QStringLiteral("3"));

    // Office filter: a click queries at once.
    w->cboBPlace[1]->setCurrentIndex(CmbFindData(w->cboBPlace[1], 2));
    EXPECT_EQ(listCodes(), QStringList{QStringLiteral("240515000001")});
    w->cboBPlace[1]->setCurrentIndex(0);

    // Picking a customer with "거래처 검색 후 내역 자동 조회" follows the period list.
    struct Case {
        int period;
        QString from, to;
        QStringList codes;
    };
    const Case cases[] = {
        {1, "2024-04-01", "2024-06-30", {"240515000001", "240520000001"}},
        {2, "2024-01-01", "2024-06-30", {"240105000001", "240515000001", "240520000001"}},
        {3, "2024-01-01", "2024-12-31", {"240105000001", "240515000001", "240520000001", "240801000001"}},
        {0, "", "", {"240105000001", "240515000001", "240520000001", "240801000001"}},
    };
    w->chkSearch->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        w->cmbPeriod->setCurrentIndex(c.period);
        EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("SALE_PERIOD_INDEX")),
                  QString::number(c.period));
        w->fbCust->setText(QString());
        pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
        EXPECT_EQ(w->fbCust2->code(), QStringLiteral("000001"));
        EXPECT_EQ(w->htDate->Text1(), c.from);
        EXPECT_EQ(w->htDate->Text2(), c.to);
        EXPECT_EQ(listCodes(), c.codes);
    }
    // "전체조회" drops the customer.
    w->btnDelCustomer->click();
    EXPECT_EQ(w->fbCust2->code(), QString());
    EXPECT_EQ(listCodes().size(), 5);
}

TEST_F(SaleWindowTest, ACustomerPickWhileAStatementIsShownStartsANewOne)
{
    TodayOverride today(QDate(2024, 5, 20));
    statement(QStringLiteral("240510000001"), QStringLiteral("2024-05-10"), QStringLiteral("000001"), 2);
    open();
    list().moveActiveCell(1, 1);
    EXPECT_EQ(w->SlipCode(), QStringLiteral("240510000001"));
    EXPECT_EQ(w->hdField0->Text(), QStringLiteral("2024-05-10"));
    // Picking the customer the box already holds changes nothing.
    w->fbCust->txtName()->setFocus();
    QTest::keyClick(w->fbCust->txtName(), Qt::Key_Return);
    EXPECT_EQ(w->SlipCode(), QStringLiteral("240510000001"));

    w->fbCust->setText(QStringLiteral("다라"));
    pickCustomer(QStringLiteral("000002"), QStringLiteral("다라상회"));
    EXPECT_EQ(w->SlipCode(), QString());
    EXPECT_EQ(w->fbCust->code(), QStringLiteral("000002"));
    EXPECT_EQ(w->hdField0->Text(), QStringLiteral("2024-05-20"));
    EXPECT_EQ(cell(2, 1), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT ccode FROM sale_m WHERE code = '240510000001'")), QStringLiteral("000001"));
    typeLine();
    EXPECT_EQ(value(QStringLiteral("SELECT ccode FROM sale_m WHERE code = '240520070001'")), QStringLiteral("000002"));
}

TEST_F(SaleWindowTest, EmptyingTheCustomerClearsTheGridAndPickingItAgainShowsTheStatement)
{
    statement(QStringLiteral("240510000001"), QStringLiteral("2024-05-10"), QStringLiteral("000001"), 2);
    TodayOverride today(QDate(2024, 5, 20));
    open();
    list().moveActiveCell(1, 1);
    w->fbCust->txtName()->setFocus();
    w->fbCust->setText(QString());
    EXPECT_EQ(cell(2, 1), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("2"));
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    EXPECT_EQ(w->SlipCode(), QStringLiteral("240510000001"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("품목2"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("0"));
}

TEST_F(SaleWindowTest, LoadingAStatement)
{
    TodayOverride today(QDate(2024, 5, 20));
    const QString code = statement(QStringLiteral("240510070012"), QStringLiteral("2024-05-10"), QStringLiteral("000002"), 20, 2);
    db.execText(QStringLiteral("UPDATE sale_m SET taxlistno = '240510070001', bigo = '급송', prebaln = 500, curbaln = 22500"));
    open();
    ASSERT_TRUE(w->LoadSale(code));
    EXPECT_EQ(w->SlipCode(), code);
    EXPECT_EQ(label(w->lblSN), QStringLiteral("07-0012"));
    EXPECT_EQ(label(w->lblDispTax), QStringLiteral("(계산서 발행분)"));
    EXPECT_EQ(w->lblDispTax->property("tag").toString(), QStringLiteral("240510070001"));
    EXPECT_EQ(w->cboBPlace[0]->currentText(), QStringLiteral("지점"));
    EXPECT_EQ(label(w->lblDispFr[0]), QStringLiteral("222-22-22222"));
    EXPECT_EQ(w->fbCust->Text(), QStringLiteral("다라상회"));
    EXPECT_EQ(w->fbCust->code(), QStringLiteral("000002"));
    EXPECT_TRUE(w->OptVat[0]->isChecked());
    EXPECT_EQ(w->hdField0->Text(), QStringLiteral("2024-05-10"));
    EXPECT_EQ(label(w->lblBigo), QStringLiteral("급송"));
    EXPECT_EQ(w->htbaln[0]->Text(), QStringLiteral("500"));
    EXPECT_EQ(w->htbaln[1]->Text(), QStringLiteral("22500"));
    EXPECT_EQ(grid().maxRows(), 21);
    EXPECT_EQ(cell(2, 20), QStringLiteral("품목20"));
    EXPECT_EQ(cell(1, 21), QStringLiteral("0"));
    EXPECT_EQ(active(), QPoint(2, 21));
    EXPECT_EQ(label(w->lblListCnt), QStringLiteral("020"));
    EXPECT_EQ(label(w->lblDispTot[2]), QStringLiteral("￦22,000"));
    // Loading wrote nothing (the balance did not follow the totals).
    EXPECT_EQ(value(QStringLiteral("SELECT CAST(curbaln AS DOUBLE) FROM sale_m")), QStringLiteral("22500"));

    // A statement deleted elsewhere: its message, a new statement.
    presenter().reset();
    EXPECT_FALSE(w->LoadSale(QStringLiteral("999999999999")));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("명세표 자료를 찾을 수 없습니다.(코드:999999999999)")});
    EXPECT_EQ(w->SlipCode(), QString());

    // In the list: moving to a row loads it, the total row gives a new statement,
    // a vanished statement keeps the cursor where it was.
    w->htDate->SetText1(QStringLiteral("2024-05-01"));
    w->Refresh_Sheet();
    list().moveActiveCell(1, 1);
    EXPECT_EQ(w->SlipCode(), code);
    list().moveActiveCell(1, 2);
    EXPECT_EQ(w->SlipCode(), QString());
    db.exec("DELETE FROM sale_m");
    EXPECT_FALSE(list().moveActiveCell(1, 1));
    EXPECT_EQ(list().activeRow(), 2);
}

TEST_F(SaleWindowTest, HeaderFieldsAreStoredOneColumnAtATime)
{
    TodayOverride today(QDate(2024, 5, 20));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    // Before the first line nothing is written: the header takes the values.
    presenter().answerPrompt(QStringLiteral("급송"));
    w->btnBigo->click();
    EXPECT_EQ(label(w->lblBigo), QStringLiteral("급송"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("비고를 입력하세요.\r\n\r\n([취소]버튼 클릭시 비고가 삭제됩니다.)"));
    w->cboBPlace[0]->setCurrentIndex(CmbFindData(w->cboBPlace[0], 2));
    typeLine();
    const QString code = w->SlipCode();
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', ocode, bigo) FROM sale_m")), QStringLiteral("2|급송"));

    StatementRecorder log;
    // The office: another one is stored at once, the same one sends nothing.
    w->cboBPlace[0]->setFocus();
    w->cboBPlace[0]->setCurrentIndex(CmbFindData(w->cboBPlace[0], 1));
    EXPECT_EQ(value(QStringLiteral("SELECT ocode FROM sale_m")), QStringLiteral("1"));
    EXPECT_EQ(label(w->lblDispFr[0]), QStringLiteral("123-45-67890"));
    // The date: stored when left, and shown in the list row.
    w->hdField0->box()->setFocus();
    w->hdField0->SetText(QStringLiteral("2024-05-18"));
    leave(w->hdField0, w->fbCust->txtName());
    EXPECT_EQ(value(QStringLiteral("SELECT dealdate FROM sale_m")), QStringLiteral("2024-05-18"));
    EXPECT_EQ(list().text(1, list().activeRow()), QStringLiteral("2024-05-18"));
    EXPECT_EQ(list().text(5, list().activeRow()), code);
    EXPECT_EQ(code, QStringLiteral("240520070001"));   // the code keeps the first date
    // The remark: the same answer sends nothing, blanks empty it.
    presenter().answerPrompt(QStringLiteral("급송"));
    w->btnBigo->click();
    presenter().answerPrompt(QStringLiteral("   "));
    w->btnBigo->click();
    EXPECT_EQ(label(w->lblBigo), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT bigo FROM sale_m")), QString());
    presenter().answerPrompt(std::nullopt);
    w->btnBigo->click();
    EXPECT_EQ(writes(log).size(), 3) << writes(log).join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(writes(log).value(0).startsWith(QStringLiteral("UPDATE sale_m SET ocode = 1 ")));
}

TEST_F(SaleWindowTest, TheBalanceFollowsTheTotalsWhileTicked)
{
    open();
    w->chkAutoUncollect->click();
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("명세표미수계산")), QStringLiteral("1"));
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // separate
    w->htbaln[0]->setText(QStringLiteral("1000"));
    StatementRecorder log;
    typeLine();
    typeLine();
    QApplication::processEvents();
    EXPECT_EQ(w->htbaln[1]->Text(), QStringLiteral("3200"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(CAST(prebaln AS DOUBLE), '/', CAST(curbaln AS DOUBLE)) FROM sale_m")),
              QStringLiteral("1000/3200"));
    // The first line numbers and inserts the header (reading the identity
    // it was given) with the line in one unit of work; a later line is a
    // change of the statement (its revision raised) with the balance made
    // from the stored lines in the same unit.
    QStringList kinds;
    for (const QString& s : log.statements()) kinds << s.section(QLatin1Char(' '), 0, 1);
    EXPECT_EQ(kinds, (QStringList{"START TRANSACTION", "INSERT INTO", "SELECT MAX(code)", "INSERT INTO",
                                  "SELECT ident", "INSERT INTO", "COMMIT", "START TRANSACTION",
                                  "INSERT INTO", "UPDATE sale_m", "INSERT INTO", "SELECT (SELECT", "UPDATE sale_m", "COMMIT"}));

    // Tabbing through 전미수 without a change writes nothing; a change writes both balances.
    log.clear();
    w->htbaln[0]->txtBox()->setFocus();
    w->htbaln[1]->txtBox()->setFocus();
    w->spDetl->setFocus();
    EXPECT_TRUE(writes(log).isEmpty());
    w->htbaln[0]->txtBox()->setFocus();
    w->htbaln[0]->setText(QStringLiteral("500"));
    w->htbaln[1]->txtBox()->setFocus();
    EXPECT_EQ(w->htbaln[1]->Text(), QStringLiteral("2700"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(CAST(prebaln AS DOUBLE), '/', CAST(curbaln AS DOUBLE)) FROM sale_m")),
              QStringLiteral("500/2700"));
    w->htbaln[1]->setText(QStringLiteral("100"));
    w->spDetl->setFocus();
    EXPECT_EQ(value(QStringLiteral("SELECT CAST(curbaln AS DOUBLE) FROM sale_m")), QStringLiteral("100"));
}

TEST_F(SaleWindowTest, DeletingLinesRenumbersThemAndTheLastOneDeletesTheStatement)
{
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    // Nothing to delete on the new-entry row.
    typeLine();
    grid().setActiveCell(2, 2);
    w->btnRowDel->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("삭제할 줄을 먼저 선택하세요."));
    for (int i = 0; i < 3; ++i) typeLine();
    for (int r = 1; r <= 4; ++r) grid().setText(2, r, QStringLiteral("줄%1").arg(r));
    db.exec("UPDATE sale_d SET pname = CONCAT('line', seq)");
    const QString code = w->SlipCode();
    // The statement's list row counts its lines as they are saved and deleted.
    EXPECT_EQ(listCount(code), QStringLiteral("4"));

    grid().setActiveCell(4, 2);
    presenter().answer({msg::vbNo});
    w->btnRowDel->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("정말로 선택된 거래내역을 삭제하시겠습니까"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("4"));

    presenter().answer({msg::vbYes});
    grid().setActiveCell(4, 2);
    QTest::keyClick(w->spDetl, Qt::Key_F4);
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, pname) ORDER BY seq) FROM sale_d")),
              QStringLiteral("1line1,2line3,3line4"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("줄3"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("3"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("0"));
    EXPECT_EQ(label(w->lblListCnt), QStringLiteral("003"));
    EXPECT_EQ(listCount(code), QStringLiteral("3"));
    EXPECT_EQ(label(w->lblDispTot[2]), QStringLiteral("￦3,300"));
    EXPECT_EQ(presenter().shown().last().kind, testsupport::Shown::Float);

    // Down to the last line: deleting it deletes the statement and its list row.
    for (int i = 0; i < 2; ++i) {
        presenter().answer({msg::vbYes});
        grid().setActiveCell(2, 1);
        w->btnRowDel->click();
    }
    EXPECT_EQ(listCount(code), QStringLiteral("1"));
    const int listRows = list().maxRows();
    presenter().answer({msg::vbYes});
    grid().setActiveCell(2, 1);
    w->btnRowDel->click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_m")), QStringLiteral("0"));
    EXPECT_EQ(list().maxRows(), listRows - 1);
    EXPECT_FALSE(listCodes().contains(code));
    EXPECT_EQ(w->SlipCode(), QString());
    EXPECT_EQ(cell(2, 1), QString());
}

TEST_F(SaleWindowTest, DeletingAStatementFromTheList)
{
    TodayOverride today(QDate(2024, 5, 20));
    statement(QStringLiteral("240510000001"), QStringLiteral("2024-05-10"), QStringLiteral("000001"), 2);
    statement(QStringLiteral("240511000001"), QStringLiteral("2024-05-11"), QStringLiteral("000002"), 1);
    open();
    w->btnRecDel->click();   // on the total row
    EXPECT_EQ(presenter().last().text, QStringLiteral("삭제할 명세표를 우측목록에서 먼저 선택하세요."));
    list().moveActiveCell(1, 1);
    w->btnRecDel->click();   // No is the default
    EXPECT_EQ(presenter().last().title, QStringLiteral("명세표 삭제"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_m")), QStringLiteral("2"));
    presenter().answer({msg::vbYes});
    QTest::keyClick(w->spMast, Qt::Key_F4);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_m")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("1"));   // the lines went with it
    EXPECT_EQ(listCodes(), QStringList{QStringLiteral("240511000001")});
    EXPECT_EQ(w->SlipCode(), QStringLiteral("240511000001"));   // the row now active is loaded
}

class SaleLeavingTest : public testsupport::LeavingWithCellOpenTest<SaleWindowTest> {
protected:
    void storeTwo(int firstLines) override
    {
        db.execText(QStringLiteral("DELETE FROM sale_d; DELETE FROM sale_m"));
        statement(QStringLiteral("240510000001"), QStringLiteral("2024-05-10"), QStringLiteral("000001"), firstLines);
        statement(QStringLiteral("240511000001"), QStringLiteral("2024-05-11"), QStringLiteral("000002"), 1);
    }
    QString shownCode() override { return w->SlipCode(); }
    int amountCol() const override { return 6; }
    int listCodeCol() const override { return 5; }
    QString tables() const override { return QStringLiteral("sale"); }
    QAbstractButton* rowDeleteButton(int) override { return w->btnRowDel; }
};

// An amount still in its cell's editor stays with the statement it was typed
// for, whatever leaves that statement (LeavingWithCellOpen.h).
TEST_F(SaleLeavingTest, AnAmountBeingTypedStaysWithItsStatement)
{
    TodayOverride today(QDate(2024, 5, 20));
    // The query puts the keyboard in the list it read.
    leaveEach(testsupport::LeavingCases(QStringLiteral("현재 화면의 명세표를 삭제하시겠습니까?"), testsupport::InTheList));
}

// F4 while an amount is still in its cell's editor deletes that line, what was
// typed dropped first; a click on the line's delete button stores it first,
// as leaving the cell does. Either way it lands neither in the next line nor in
// the next statement, and answered No the line stays as stored.
TEST_F(SaleLeavingTest, DeletingALineBeingTypedInLeavesTheTextInNoOtherLine)
{
    TodayOverride today(QDate(2024, 5, 20));
    deleteLineEach(testsupport::DeletingLineCases(), [](int) { return QStringLiteral("정말로 선택된 거래내역을 삭제하시겠습니까"); });
}

TEST_F(SaleWindowTest, TheReceiverBlockTakesTheCustomersVatMode)
{
    customer(QStringLiteral("000003"), QStringLiteral("면세상점"), 0);
    customer(QStringLiteral("000004"), QStringLiteral("이상한곳"), 9);
    open();
    struct Case { QString code; int option; };
    const Case cases[] = {{"000003", 2}, {"000002", 0}, {"000001", 1}, {"000004", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        w->ShowBuyer(c.code);
        EXPECT_TRUE(w->OptVat[c.option]->isChecked());
        EXPECT_EQ(label(w->lblDispTo[1]), QStringLiteral("대표") + c.code);
    }
    // An unknown customer leaves the block as it was.
    w->ShowBuyer(QStringLiteral("999999"));
    EXPECT_EQ(label(w->lblDispTo[1]), QStringLiteral("대표000004"));
}

TEST_F(SaleWindowTest, TheCallbacksOfTheEditWindowsRenameAndShowAgain)
{
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    QWidget edit;
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(&edit);
        box->setObjectName(QStringLiteral("htField_%1").arg(i));
    }
    edit.findChild<QLineEdit*>(QStringLiteral("htField_0"))->setText(QStringLiteral("000001"));
    edit.findChild<QLineEdit*>(QStringLiteral("htField_1"))->setText(QStringLiteral("가나상사(주)"));
    db.execText(QStringLiteral("UPDATE customer SET ceoname = '새대표', taxmode = 0 WHERE code = '000001'"));
    w->SyncUpdateCust(&edit, pick::kModeNew);
    EXPECT_EQ(w->fbCust->Text(), QStringLiteral("가나상사"));
    w->SyncUpdateCust(&edit, pick::kModeEdit);
    EXPECT_EQ(w->fbCust->Text(), QStringLiteral("가나상사(주)"));
    EXPECT_EQ(w->fbCust->code(), QStringLiteral("000001"));
    EXPECT_EQ(label(w->lblDispTo[1]), QStringLiteral("새대표"));
    EXPECT_TRUE(w->OptVat[2]->isChecked());

    edit.findChild<QLineEdit*>(QStringLiteral("htField_1"))->setText(QStringLiteral("새본사"));
    db.execText(QStringLiteral("UPDATE office SET compsn = '999-99-99999' WHERE code = 1"));
    w->SyncUpdateBPlace(&edit, pick::kModeEdit);
    EXPECT_EQ(w->cboBPlace[0]->currentText(), QStringLiteral("새본사"));
    EXPECT_EQ(w->cboBPlace[1]->itemText(CmbFindData(w->cboBPlace[1], 1)), QStringLiteral("새본사"));
    EXPECT_EQ(label(w->lblDispFr[0]), QStringLiteral("999-99-99999"));

    // The customer button without a customer explains itself.
    w->fbCust->setText(QString());
    w->btnCustEdit->click();
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("공급받는자의 사업자 정보를 변경하는 버튼입니다.\r\n먼저 공급받는자를 입력후 엔터를 치세요."));
}

TEST_F(SaleWindowTest, TheGridAsksForTheReceiverFirst)
{
    open();
    w->fbCust->txtName()->setFocus();
    w->spDetl->setFocus();
    EXPECT_EQ(presenter().last().text, QStringLiteral("공급받는자가 입력되지 않았습니다.\r\n\r\n상호입력후 엔터키를 눌러주세요."));
    EXPECT_TRUE(w->fbCust->txtName()->hasFocus());
}

TEST_F(SaleWindowTest, FailedWritesAreReportedOnceAndNothingIsTakenForStored)
{
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));

    // The serial of the day is exhausted: only the numbering's notice, nothing stored.
    db.exec("INSERT INTO sale_m (code, dealdate) VALUES ('240305079999', '2024-03-05')");
    typeLine();
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("0"));
    EXPECT_EQ(w->SlipCode(), QString());
    db.exec("DELETE FROM sale_m");

    // The header refused: its warning after the database's box; the next edit tries again.
    presenter().reset();
    db.exec("CREATE TRIGGER refuse_m BEFORE INSERT ON sale_m FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'");
    typeAt(4, 1, QStringLiteral("3"));
    EXPECT_EQ(presenter().texts().value(1), QStringLiteral("계산서 공통정보 저장중 오류가 발생했습니다."));
    EXPECT_EQ(w->SlipCode(), QString());
    db.exec("DROP TRIGGER refuse_m");
    typeAt(4, 1, QStringLiteral("2"));
    EXPECT_EQ(w->SlipCode(), QStringLiteral("240305070001"));
    EXPECT_EQ(value(QStringLiteral("SELECT CAST(qnt AS DOUBLE) FROM sale_d")), QStringLiteral("2"));

    // A refused line: its warning, the grid keeps what was typed.
    presenter().reset();
    db.exec("CREATE TRIGGER refuse_d BEFORE UPDATE ON sale_d FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'");
    typeAt(4, 1, QStringLiteral("5"));
    EXPECT_EQ(presenter().texts().value(1), QStringLiteral("자료 저장중 계산서내역 1번째줄에서 오류가 발생했습니다."));
    EXPECT_EQ(cell(4, 1), QStringLiteral("5"));
    db.exec("DROP TRIGGER refuse_d");

    // An unchanged line is no failure.
    presenter().reset();
    EXPECT_TRUE(w->SaveDetail(1));
    EXPECT_TRUE(w->SaveDetail(1));
    EXPECT_TRUE(presenter().boxes().isEmpty());

    // A refused header update: the database's box and the window's, the list
    // keeps its date and the box shows it again.
    presenter().reset();
    db.exec("CREATE TRIGGER refuse_u BEFORE UPDATE ON sale_m FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'");
    w->hdField0->box()->setFocus();
    w->hdField0->SetText(QStringLiteral("2024-03-09"));
    leave(w->hdField0, w->fbCust->txtName());
    EXPECT_EQ(presenter().texts(), (QStringList{QStringLiteral("Error 1644 (no)"), QStringLiteral("자료 저장중 공통정보에서 오류가 발생했습니다.")}));
    EXPECT_EQ(list().text(1, list().activeRow()), QStringLiteral("2024-03-05"));
    EXPECT_EQ(w->hdField0->Text(), QStringLiteral("2024-03-05"));
    EXPECT_FALSE(w->UpdateSaleField(QStringLiteral("bigo"), QStringLiteral("x"), true));
    db.exec("DROP TRIGGER refuse_u");

    // A header update without a statement.
    presenter().reset();
    w->NewSlip();
    EXPECT_FALSE(w->UpdateSaleField(QStringLiteral("bigo"), QStringLiteral("x"), true));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("전표코드 정의 오류입니다.")});
}

// 전미수 past the amount columns' 15 integer digits, typed into its box: told
// by its name in a plain box when the box is left (and 미수금 is not made
// from it), and again when the first line would store it: nothing is stored.
TEST_F(SaleWindowTest, APreviousBalancePastFifteenDigitsIsRefusedByName)
{
    const QString tooLarge = QStringLiteral("전미수은(는) 15자리(999조)를 넘을 수 없습니다.");
    open();
    w->chkAutoUncollect->click();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    const struct {
        const char* typed;
        bool refused;
        const char* balance;   // 미수금 afterwards
    } cases[] = {
        {"1000000000000000", true, "0"},
        {"99999999999999999999", true, "0"},
        {"999999999999999", false, "999999999999999"},
        {"1234567890123456", true, "999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        presenter().reset();
        w->htbaln[0]->txtBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w->htbaln[0]->txtBox(), QString::fromLatin1(c.typed));
        w->htbaln[1]->txtBox()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(presenter().texts(), c.refused ? QStringList{tooLarge} : QStringList());
        EXPECT_EQ(w->htbaln[1]->Text(), QString::fromLatin1(c.balance));
    }
    // The first line would store the header with it.
    presenter().reset();
    typeLine();
    EXPECT_EQ(presenter().texts(), QStringList{tooLarge});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_m")), QStringLiteral("0"));
    EXPECT_EQ(w->SlipCode(), QString());
}

// The batch statement makes 미수금 from 전미수 as it is typed: past 15 integer
// digits (or past any number's range) 전미수 is told by its name at each
// change and 미수금 stays as it was, instead of an overflow leaving the window.
TEST_F(SaleWindowTest, TheBatchStatementsPreviousBalancePastFifteenDigitsIsToldByName)
{
    const QString tooLarge = QStringLiteral("전미수은(는) 15자리(999조)를 넘을 수 없습니다.");
    statements::FrmSlip_sale2 b;
    showActive(&b);
    if (!b.chkAutoUncollect->isChecked()) b.chkAutoUncollect->click();
    QLineEdit* previous = b.htbaln[0]->txtBox();
    previous->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(previous, QStringLiteral("999999999999999"));
    EXPECT_EQ(b.htbaln[1]->Text(), QStringLiteral("999999999999999"));
    const struct {
        const char* typed;
        int told;
    } more[] = {{"9", 1}, {"9999", 4}};
    for (const auto& m : more) {
        SCOPED_TRACE(m.typed);
        presenter().reset();
        QTest::keyClicks(previous, QString::fromLatin1(m.typed));
        EXPECT_EQ(presenter().texts(), QStringList(m.told, tooLarge));
        EXPECT_EQ(b.htbaln[1]->Text(), QStringLiteral("999999999999999"));
    }
}
