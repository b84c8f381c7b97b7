// Two users on one invoice: user A deletes in a window of their own (on a
// connection of their own) while user B's window still shows the old rows.
// B's next edit is refused with the one text for another user's change, B's
// window loads the invoice again, and nothing B typed lands on another line.
#include "SecondUser.h"
#include "TaxFixture.h"

#include "core/db/RowWrite.h"
#include "masterdata/DocumentForm.h"

#include <QCoreApplication>

using namespace taxtest;
using testsupport::SecondUser;

namespace {

// Item grid columns: item 3, quantity 5.
constexpr int kItem = 3;
constexpr int kQty = 5;

class TaxTwoUsersTest : public TaxTest {
protected:
    // The stored lines as "seq:pname:qnt", in line order.
    QString storedLines(const QString& code)
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname, ':', CAST(qnt AS DOUBLE)) ORDER BY seq) "
                                    "FROM taxlist_d WHERE code = '%1'")
                         .arg(code));
    }

    // B's invoice of three lines: 사과, 배, 귤, quantity 1 each.
    QString threeLines()
    {
        open();
        pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
        const char* names[] = {"사과", "배", "귤"};
        for (int r = 1; r <= 3; ++r) {
            nextProduct(QStringLiteral("00001%1").arg(r), QString::fromUtf8(names[r - 1]), QString(), QStringLiteral("1000"));
            typeAt(kItem, r, QString::fromUtf8(names[r - 1]));
        }
        return w->TaxCode();
    }

    // User A opens the invoice and deletes one line (row), or the whole
    // invoice (row 0), as the window does it.
    void userADeletes(const QString& code, int row)
    {
        SecondUser a(db.name());
        a.act([&] {
            FrmSlip_tax other;
            if (row > 0) {
                ASSERT_TRUE(other.LoadTax(code));
                presenter().answer({msg::vbYes});
                other.DeleteLine(row - 1);
            } else {
                ASSERT_TRUE(masterdata::SelectListRowOfCode(other.list(), 7, 1, code));
                presenter().answer({msg::vbYes});
                other.DeleteInvoice();
            }
        });
        presenter().reset();
    }
};

} // namespace

TEST_F(TaxTwoUsersTest, AnEditOfALineAnotherUserDeletedOrMovedUpIsRefusedAndTheInvoiceReloads)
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
        db.exec("DELETE FROM taxlist_m");
        const QString code = threeLines();
        userADeletes(code, 2);
        ASSERT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:귤:1"));

        presenter().answer({msg::vbYes});   // a row above the last one asks first
        typeAt(kQty, c.row, QStringLiteral("7"));
        EXPECT_EQ(presenter().texts().last(), ChangedByOtherUserText());
        EXPECT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:귤:1"));

        QCoreApplication::processEvents();
        EXPECT_EQ(w->TaxCode(), code);
        EXPECT_EQ(cell(kItem, 1), QStringLiteral("사과"));
        EXPECT_EQ(cell(kItem, 2), QStringLiteral("귤"));
        EXPECT_EQ(cell(kItem, 3), QString());

        // The same window goes on with the invoice as stored.
        presenter().reset();
        typeAt(kQty, 2, QStringLiteral("5"));
        EXPECT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:귤:5"));
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
    }
}

TEST_F(TaxTwoUsersTest, WritesToAnInvoiceAnotherUserDeletedAreRefusedAndANewInvoiceStarts)
{
    enum Edit { LineChanged, LineAdded, RemarkChanged };
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {{"a line changed", LineChanged}, {"a line added", LineAdded}, {"the remark changed", RemarkChanged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM taxlist_m");
        const QString code = threeLines();
        userADeletes(code, 0);
        switch (c.edit) {
        case LineChanged: typeAt(kQty, 3, QStringLiteral("2")); break;
        case LineAdded:
            nextProduct(QStringLiteral("000019"), QStringLiteral("감"), QString(), QStringLiteral("500"));
            typeAt(kItem, 4, QStringLiteral("감"));
            break;
        case RemarkChanged: EXPECT_FALSE(w->UpdateTaxField(QStringLiteral("bigo"), QStringLiteral("메모"), true)); break;
        }
        EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_m")), QStringLiteral("0"));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_d")), QStringLiteral("0"));

        QCoreApplication::processEvents();
        EXPECT_EQ(w->TaxCode(), QString());
        EXPECT_FALSE(listCodes().contains(code));
    }
}
