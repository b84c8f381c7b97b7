// Two users on one tax invoice (the cases of DocumentTwoUsers.h): user A
// deletes in a window of their own while user B's invoice window still
// shows the old rows.
#include "OnTwoNodes.h"
#include "SecondUser.h"
#include "TaxFixture.h"
#include "documents/DocumentTwoUsers.h"

#include "documents/DocumentForm.h"
#include "documents/DocumentParts.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"
#include "taxinvoice/TrusBillIssue.h"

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
    QString headerTable() const override { return QStringLiteral("taxlist_m"); }
    QString dateColumn() const override { return QStringLiteral("issuedate"); }
    bool loadInWindow(const QString& code) override { return w->LoadTax(code); }
    QStringList deleteLineInWindow(int row) override
    {
        presenter().answer({msg::vbYes});
        w->DeleteLine(row - 1);
        return {QStringLiteral("정말로 %1번째줄을 삭제하시겠습니까?").arg(row)};
    }
    QStringList deleteFromList(const QString& code) override
    {
        EXPECT_TRUE(documents::SelectListRowOfCode(list(), 7, 1, code));
        presenter().answer({msg::vbYes});
        w->DeleteInvoice();
        return {QStringLiteral("현재 화면의 계산서를 삭제하시겠습니까?")};
    }
    QString userAMakesNew(const QString& date, const QString& ccode) override
    {
        documents::TaxHeader h;
        h.ccode = ccode;
        h.issuedate = date;
        const QString code = documents::InsertTaxHeader(documents::DocumentCodePrefix(date, g_sUserCode), h);
        for (const char* item : {"x", "y"}) {
            documents::TaxLine l;
            l.seq = item[0] == 'x' ? 1 : 2;
            l.pname = QString::fromLatin1(item);
            l.qnt = Decimal::fromInt(1);
            l.price = l.amount = Decimal::fromInt(1000);
            l.tax = Decimal::fromInt(100);
            EXPECT_TRUE(documents::InsertTaxLine(code, l));
        }
        return code;
    }
    QString linesTable() const override { return QStringLiteral("taxlist_d"); }
    // The blank count: the places of the supply total left blank.
    QString figureColumn() const override { return QStringLiteral("blank"); }
    QString figureOfLines() const override
    {
        return QStringLiteral("11 - CHAR_LENGTH(CAST((SELECT SUM(amount) FROM taxlist_d WHERE code = m.code) AS SIGNED))");
    }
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

TEST_F(TaxTwoUsersTest, AnInvoiceDeletedAndMadeAgainUnderItsCodeTakesNothingOfTheOldWindow)
{
    writesAfterCodeUsedAgain();
}

TEST_F(TaxTwoUsersTest, AWriterChangingLinesWhileALineChangeWaitsLeavesTheBlankCountWhatTheLinesMake)
{
    writerDuringTheWindowsChange();
}

// Another user marks the invoice shown as issued by the relay, or takes its
// mark off, after this window loaded it: the window's next save is refused
// with the one text and writes nothing, and the window shows the invoice with
// its mark as stored. A mark the window writes itself is its own change: its
// next save goes through.
TEST_F(TaxTwoUsersTest, AnIssueMarkIsANewRevisionOfTheInvoice)
{
    const struct {
        const char* what;
        bool markedBefore;   // the invoice carries the relay's mark when B loads it
        const char* mark;    // the list's mark after B's reload
    } cases[] = {{"marked issued by the relay", false, "전자발행"}, {"its mark taken off", true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM taxlist_m");
        const QString code = threeLines();
        const qint64 ident = w->document().identity();
        if (c.markedBefore) {
            ASSERT_TRUE(taxinvoice::MarkIssuedByRelay(code, ident, QStringLiteral("P-0")));
            ASSERT_TRUE(w->LoadTax(code));
        }
        testsupport::SecondUser a(db.name());
        a.act([&] {
            if (c.markedBefore) EXPECT_EQ(taxinvoice::ClearETaxMark(code, ident), RowWrite::Done);
            else EXPECT_TRUE(taxinvoice::MarkIssuedByRelay(code, ident, QStringLiteral("P-1")));
        });
        const QString marked = value(QStringLiteral("SELECT CONCAT(etax, '/', etaxpubcode) FROM taxlist_m"));
        presenter().reset();
        typeAt(qtyCol(), 3, QStringLiteral("7"));
        EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
        EXPECT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:배:1,3:귤:1"));
        EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(etax, '/', etaxpubcode) FROM taxlist_m")), marked);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->TaxCode(), code);
        ASSERT_EQ(listCodes().indexOf(code), 0);
        EXPECT_EQ(list().text(taxinvoice::taxwindow::lMark, 1), QString::fromUtf8(c.mark));

        // The window's own mark, then its save.
        ASSERT_TRUE(taxinvoice::MarkIssuedByRelay(code, ident, QStringLiteral("P-2"), &w->document()));
        presenter().reset();
        typeAt(qtyCol(), 3, QStringLiteral("7"));
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(storedLines(code), QStringLiteral("1:사과:1,2:배:1,3:귤:7"));
    }
}

// The same with the users on two nodes of a cluster.
class TaxTwoUsersOnTwoNodes : public testsupport::OnTwoNodes<TaxTwoUsersTest> {};

TEST_F(TaxTwoUsersOnTwoNodes, AnInvoiceDeletedAndMadeAgainUnderItsCodeTakesNothingOfTheOldWindow)
{
    writesAfterCodeUsedAgain();
}

TEST_F(TaxTwoUsersOnTwoNodes, AWriterChangingLinesOnTheOtherNodeDuringALineChangeLeavesTheBlankCountWhatTheLinesMake)
{
    writerDuringTheWindowsChange();
}
