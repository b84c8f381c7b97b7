// Two users on one statement (the cases of DocumentTwoUsers.h): user A
// deletes in a window of their own while user B's statement window still
// shows the old rows.
#include "OnTwoNodes.h"
#include "SecondUser.h"
#include "StatementFixture.h"
#include "documents/DocumentTwoUsers.h"

#include "documents/DocumentForm.h"
#include "statements/SaleStore.h"

#include <QCheckBox>

using namespace sttest;

namespace {

// Supplies the statement-specific steps for inherited two-user cases: each test body calls one
// inherited case, and the overrides here tell it how to fill, change, delete and read back a
// statement. User B is the fixture's own window `w`, while user A works through a second window or
// straight through the store functions. Because `w` is not told of A's changes, a case can compare
// what B still shows with what the tables hold.
class SaleTwoUsersTest : public testsupport::DocumentTwoUsersTest<StatementTest> {
protected:
    int itemCol() const override { return 2; }
    int qtyCol() const override { return 4; }

    QString threeLines() override
    {
        open();
        pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
        const char* names[] = {"사과", "배", "귤"};
        for (int r = 1; r <= 3; ++r) {
            // Grid rows count from 1 and the array from 0, so row 1 gets code 000011 with names[0]
            // and row 3 gets 000013 with names[2].
            nextProduct(QStringLiteral("00001%1").arg(r), QString::fromUtf8(names[r - 1]), QString(), QStringLiteral("1000"));
            typeAt(2, r, QString::fromUtf8(names[r - 1]));
        }
        return w->SlipCode();
    }
    // A positive row deletes that line; zero or less deletes the whole statement, picked in A's
    // own list by its code in column 5.
    void userADeletes(const QString& code, int row) override
    {
        testsupport::SecondUser a(db.name());
        a.act([&] {
            FrmSlip_sale other;
            // The answer is queued before the delete because the question comes up inside that
            // call.
            presenter().answer({msg::vbYes});
            if (row > 0) {
                // A failed ASSERT returns only from this lambda, so the calling case carries on.
                ASSERT_TRUE(other.LoadSale(code));
                other.detail().setActiveCell(2, row);
                other.DeleteLine();
            } else {
                ASSERT_TRUE(documents::SelectListRowOfCode(other.list(), 5, 1, code));
                other.DeleteSlip();
            }
        });
    }
    QString storedLines(const QString& code) override
    {
        // Gives one string such as "1:x:1,2:y:1". The cast drops the decimals' trailing zeros, and
        // ORDER BY makes the text comparable.
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname, ':', CAST(qnt AS DOUBLE)) ORDER BY seq) "
                                    "FROM sale_d WHERE code = '%1'")
                         .arg(code));
    }
    QString shownCode() override { return w->SlipCode(); }
    bool listed(const QString& code) override
    {
        // Reads the rows as B's list shows them, without querying again, so a stale row still
        // counts as listed.
        for (int r = 1; r <= list().maxRows(); ++r)
            if (list().text(5, r) == code) return true;
        return false;
    }
    bool changeRemark() override { return w->UpdateSaleField(QStringLiteral("bigo"), QStringLiteral("메모"), true); }
    QString headerTable() const override { return QStringLiteral("sale_m"); }
    QString dateColumn() const override { return QStringLiteral("dealdate"); }
    bool loadInWindow(const QString& code) override { return w->LoadSale(code); }
    QStringList deleteLineInWindow(int row) override
    {
        grid().setActiveCell(2, row);
        presenter().answer({msg::vbYes});
        w->DeleteLine();
        return {QStringLiteral("정말로 선택된 거래내역을 삭제하시겠습니까")};
    }
    QStringList deleteFromList(const QString& code) override
    {
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(documents::SelectListRowOfCode(list(), 5, 1, code));
        presenter().answer({msg::vbYes});
        w->DeleteSlip();
        return {QStringLiteral("현재 화면의 명세표를 삭제하시겠습니까?")};
    }
    QString userAMakesNew(const QString& date, const QString& ccode) override
    {
        statements::SaleHeader h;
        h.ccode = ccode;
        h.dealdate = date;
        // The header goes in first, since the code it returns is the key the lines are stored
        // under.
        const QString code = statements::InsertSaleHeader(statements::SaleCodePrefix(date, g_sUserCode), h);
        for (const char* item : {"x", "y"}) {
            statements::SaleLine l;
            l.seq = item[0] == 'x' ? 1 : 2;
            l.pname = QString::fromLatin1(item);
            l.qnt = Decimal::fromInt(1);
            l.price = l.amount = Decimal::fromInt(1000);
            EXPECT_EQ(statements::InsertSaleLine(code, l), RowWrite::Done);
        }
        return code;
    }
    QString linesTable() const override { return QStringLiteral("sale_d"); }
    // The balance, where it follows the lines: the previous one and the lines' total.
    QString figureColumn() const override { return QStringLiteral("curbaln"); }
    QString figureOfLines() const override
    {
        // The alias `m` must be the header table in the enclosing query. With a previous balance
        // of 1000 and two lines of 1000 + 100 this gives 3200; without lines SUM is NULL, and so
        // is the result.
        return QStringLiteral("prebaln + (SELECT SUM(amount + tax) FROM sale_d WHERE code = m.code)");
    }
    // The stored balance follows the line totals only while this box is ticked.
    void figuresFollowLines() override { w->chkAutoUncollect->setChecked(true); }
};

} // namespace

TEST_F(SaleTwoUsersTest, AnEditOfALineAnotherUserDeletedOrMovedUpIsRefusedAndTheStatementReloads)
{
    editAfterLineDelete();
}

TEST_F(SaleTwoUsersTest, WritesToAStatementAnotherUserDeletedAreRefusedAndANewStatementStarts)
{
    writesAfterDocumentDelete();
}

TEST_F(SaleTwoUsersTest, AStatementDeletedAndMadeAgainUnderItsCodeTakesNothingOfTheOldWindow)
{
    writesAfterCodeUsedAgain();
}

TEST_F(SaleTwoUsersTest, AWriterChangingLinesWhileALineChangeWaitsLeavesTheBalanceWhatTheLinesMake)
{
    writerDuringTheWindowsChange();
}

// The same with the users on two nodes of a cluster.
class SaleTwoUsersOnTwoNodes : public testsupport::OnTwoNodes<SaleTwoUsersTest> {};

TEST_F(SaleTwoUsersOnTwoNodes, AStatementDeletedAndMadeAgainUnderItsCodeTakesNothingOfTheOldWindow)
{
    writesAfterCodeUsedAgain();
}

TEST_F(SaleTwoUsersOnTwoNodes, AWriterChangingLinesOnTheOtherNodeDuringALineChangeLeavesTheBalanceWhatTheLinesMake)
{
    writerDuringTheWindowsChange();
}
