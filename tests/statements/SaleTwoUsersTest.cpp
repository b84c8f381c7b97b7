// Two users on one statement (the cases of DocumentTwoUsers.h): user A
// deletes in a window of their own while user B's statement window still
// shows the old rows.
#include "SecondUser.h"
#include "StatementFixture.h"
#include "documents/DocumentTwoUsers.h"

#include "documents/DocumentForm.h"

using namespace sttest;

namespace {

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
            nextProduct(QStringLiteral("00001%1").arg(r), QString::fromUtf8(names[r - 1]), QString(), QStringLiteral("1000"));
            typeAt(2, r, QString::fromUtf8(names[r - 1]));
        }
        return w->SlipCode();
    }
    void userADeletes(const QString& code, int row) override
    {
        testsupport::SecondUser a(db.name());
        a.act([&] {
            FrmSlip_sale other;
            presenter().answer({msg::vbYes});
            if (row > 0) {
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
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname, ':', CAST(qnt AS DOUBLE)) ORDER BY seq) "
                                    "FROM sale_d WHERE code = '%1'")
                         .arg(code));
    }
    QString shownCode() override { return w->SlipCode(); }
    bool listed(const QString& code) override
    {
        for (int r = 1; r <= list().maxRows(); ++r)
            if (list().text(5, r) == code) return true;
        return false;
    }
    bool changeRemark() override { return w->UpdateSaleField(QStringLiteral("bigo"), QStringLiteral("메모"), true); }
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
