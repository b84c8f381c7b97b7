// Two users on one tax invoice (the cases of DocumentTwoUsers.h): user A
// deletes in a window of their own while user B's invoice window still
// shows the old rows.
#include "SecondUser.h"
#include "TaxFixture.h"
#include "documents/DocumentTwoUsers.h"

#include "documents/DocumentForm.h"

using namespace taxtest;

namespace {

class TaxTwoUsersTest : public testsupport::DocumentTwoUsersTest<TaxTest> {
protected:
    int itemCol() const override { return 3; }
    int qtyCol() const override { return 5; }

    QString threeLines() override
    {
        open();
        pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
        const char* names[] = {"사과", "배", "귤"};
        for (int r = 1; r <= 3; ++r) {
            nextProduct(QStringLiteral("00001%1").arg(r), QString::fromUtf8(names[r - 1]), QString(), QStringLiteral("1000"));
            typeAt(3, r, QString::fromUtf8(names[r - 1]));
        }
        return w->TaxCode();
    }
    void userADeletes(const QString& code, int row) override
    {
        testsupport::SecondUser a(db.name());
        a.act([&] {
            FrmSlip_tax other;
            presenter().answer({msg::vbYes});
            if (row > 0) {
                ASSERT_TRUE(other.LoadTax(code));
                other.DeleteLine(row - 1);
            } else {
                ASSERT_TRUE(documents::SelectListRowOfCode(other.list(), 7, 1, code));
                other.DeleteInvoice();
            }
        });
    }
    QString storedLines(const QString& code) override
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname, ':', CAST(qnt AS DOUBLE)) ORDER BY seq) "
                                    "FROM taxlist_d WHERE code = '%1'")
                         .arg(code));
    }
    QString shownCode() override { return w->TaxCode(); }
    bool listed(const QString& code) override { return listCodes().contains(code); }
    bool changeRemark() override { return w->UpdateTaxField(QStringLiteral("bigo"), QStringLiteral("메모"), true); }
};

} // namespace

TEST_F(TaxTwoUsersTest, AnEditOfALineAnotherUserDeletedOrMovedUpIsRefusedAndTheInvoiceReloads)
{
    editAfterLineDelete();
}

TEST_F(TaxTwoUsersTest, WritesToAnInvoiceAnotherUserDeletedAreRefusedAndANewInvoiceStarts)
{
    writesAfterDocumentDelete();
}
