// Two users on one statement: user A deletes in a window of their own (on a
// connection of their own) while user B's window still shows the old rows.
// B's next edit is refused with the one text for another user's change, B's
// window loads the statement again, and nothing B typed lands on another line.
#include "SecondUser.h"
#include "StatementFixture.h"

#include "core/db/RowWrite.h"
#include "masterdata/DocumentForm.h"

#include <QCoreApplication>

using namespace sttest;
using testsupport::SecondUser;

namespace {

// The stored lines as "seq:pname:qnt", in line order.
QString storedLines(testsupport::TestDb& db, const QString& code)
{
    return db.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname, ':', CAST(qnt AS DOUBLE)) ORDER BY seq) "
                                   "FROM sale_d WHERE code = '%1'")
                        .arg(code));
}

class SaleTwoUsersTest : public StatementTest {
protected:
    // B's statement of three lines: 사과, 배, 귤, quantity 1 each.
    QString threeLines()
    {
        open();
        pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
        const char* names[] = {"사과", "배", "귤"};
        for (int r = 1; r <= 3; ++r) {
            nextProduct(QStringLiteral("00001%1").arg(r), QString::fromUtf8(names[r - 1]), QString(), QStringLiteral("1000"));
            typeAt(2, r, QString::fromUtf8(names[r - 1]));
        }
        return w->SlipCode();
    }

    // User A opens the statement and deletes one line (row), or the whole
    // statement (row 0), as the window does it.
    void userADeletes(const QString& code, int row)
    {
        SecondUser a(db.name());
        a.act([&] {
            FrmSlip_sale other;
            if (row > 0) {
                ASSERT_TRUE(other.LoadSale(code));
                other.detail().setActiveCell(2, row);
                presenter().answer({msg::vbYes});
                other.DeleteLine();
            } else {
                ASSERT_TRUE(masterdata::SelectListRowOfCode(other.list(), 5, 1, code));
                presenter().answer({msg::vbYes});
                other.DeleteSlip();
            }
        });
        presenter().reset();
    }

    // What B's window does once the edit's event is over.
    void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(SaleTwoUsersTest, AnEditOfALineAnotherUserDeletedOrMovedUpIsRefusedAndTheStatementReloads)
{
    const struct {
        const char* what;
        int row;
    } cases[] = {
        {"the row behind the deleted line, which is gone", 3},
        {"the row of the deleted line, where the next line moved up", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM sale_m");
        const QString code = threeLines();
        userADeletes(code, 2);
        ASSERT_EQ(storedLines(db, code), QStringLiteral("1:사과:1,2:귤:1"));

        // B still shows 사과, 배, 귤 and changes the quantity of a row above
        // the last line (confirmed).
        presenter().answer({msg::vbYes});
        typeAt(4, c.row, QStringLiteral("7"));
        EXPECT_EQ(presenter().texts().last(), ChangedByOtherUserText());
        EXPECT_EQ(presenter().last().style & 0xF0, int(msg::vbExclamation));
        EXPECT_EQ(storedLines(db, code), QStringLiteral("1:사과:1,2:귤:1"));

        settle();
        EXPECT_EQ(w->SlipCode(), code);
        EXPECT_EQ(cell(2, 1), QStringLiteral("사과"));
        EXPECT_EQ(cell(2, 2), QStringLiteral("귤"));
        EXPECT_EQ(cell(2, 3), QString());
        EXPECT_EQ(label(w->lblListCnt), QStringLiteral("002"));

        // The same window goes on with the statement as stored.
        presenter().reset();
        typeAt(4, 2, QStringLiteral("5"));
        EXPECT_EQ(storedLines(db, code), QStringLiteral("1:사과:1,2:귤:5"));
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
    }
}

TEST_F(SaleTwoUsersTest, WritesToAStatementAnotherUserDeletedAreRefusedAndANewStatementStarts)
{
    enum Edit { LineChanged, LineAdded, RemarkChanged };
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {{"a line changed", LineChanged}, {"a line added", LineAdded}, {"the remark changed", RemarkChanged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM sale_m");
        const QString code = threeLines();
        userADeletes(code, 0);
        switch (c.edit) {
        case LineChanged: typeAt(4, 3, QStringLiteral("2")); break;
        case LineAdded:
            nextProduct(QStringLiteral("000019"), QStringLiteral("감"), QString(), QStringLiteral("500"));
            typeAt(2, 4, QStringLiteral("감"));
            break;
        case RemarkChanged: EXPECT_FALSE(w->UpdateSaleField(QStringLiteral("bigo"), QStringLiteral("메모"), true)); break;
        }
        EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_m")), QStringLiteral("0"));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("0"));

        settle();
        EXPECT_EQ(w->SlipCode(), QString());
        EXPECT_EQ(cell(2, 1), QString());
        for (int r = 1; r <= list().maxRows(); ++r) EXPECT_NE(list().text(5, r), code);
    }
}
