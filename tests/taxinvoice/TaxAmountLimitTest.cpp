// Amounts of 15 integer digits, as the statutory forms print them (the 조
// group): an invoice line of such amounts is stored and summed exactly, also
// by the aggregate table; one digit more is refused by name before anything
// is sent.
#include "TaxFixture.h"

#include "core/db/cMySQL.h"
#include "grid/Spread.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"
#include "taxinvoice/TaxTotLogic.h"

using namespace taxtest;

namespace {

class TaxAmountLimitTest : public TaxTest {
protected:
    // A sales invoice of customer 000001 dated 2024-03-05 with one line.
    QString invoiceWith(const documents::TaxLine& line)
    {
        documents::TaxHeader h;
        h.ccode = QStringLiteral("000001");
        h.issuedate = QStringLiteral("2024-03-05");
        const QString code = taxinvoice::InsertTaxHeader(QStringLiteral("24030507"), h);
        EXPECT_FALSE(code.isEmpty());
        EXPECT_TRUE(taxinvoice::InsertTaxLine(code, line));
        return code;
    }
    static documents::TaxLine line(const char* qnt, const char* price, const char* amount, const char* tax)
    {
        documents::TaxLine l;
        l.seq = 1;
        l.pname = QStringLiteral("공사대금");
        l.qnt = Decimal::fromText(QString::fromLatin1(qnt));
        l.price = Decimal::fromText(QString::fromLatin1(price));
        l.amount = Decimal::fromText(QString::fromLatin1(amount));
        l.tax = Decimal::fromText(QString::fromLatin1(tax));
        return l;
    }
};

} // namespace

TEST_F(TaxAmountLimitTest, FifteenDigitAmountsAreStoredAndSummedExactly)
{
    const QString first = invoiceWith(line("1", "1500000000000", "1500000000000", "150000000000"));
    invoiceWith(line("1", "121956789012345", "121956789012345", "12195678901234"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', qnt, price, amount, tax) FROM taxlist_d WHERE code = '%1'").arg(first)),
              QStringLiteral("1.000|1500000000000.000|1500000000000.000|150000000000.000"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(SUM(amount), '|', SUM(tax)) FROM taxlist_d")),
              QStringLiteral("123456789012345.000|12345678901234.000"));

    // The aggregate table of the period: one customer row and the total row.
    spread::Spread sp;
    taxinvoice::InitSummarySheet(sp);
    taxinvoice::SummaryFilter f;
    f.from = QStringLiteral("2024-03-01");
    f.to = QStringLiteral("2024-03-31");
    f.office = 1;
    ASSERT_EQ(taxinvoice::LoadSummaryRows(sp, f, 1), 1);
    EXPECT_EQ(Decimal::fromText(sp.text(taxinvoice::TotSaleSupply, 1)).toString(), QStringLiteral("123456789012345"));
    EXPECT_EQ(Decimal::fromText(sp.text(taxinvoice::TotSaleSupply, sp.maxRows())).toString(), QStringLiteral("123456789012345"));
    EXPECT_EQ(Decimal::fromText(sp.text(taxinvoice::TotSaleTax, sp.maxRows())).toString(), QStringLiteral("12345678901234"));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
}

TEST_F(TaxAmountLimitTest, SixteenDigitsAreRefusedByNameBeforeAnythingIsSent)
{
    documents::TaxHeader h;
    h.ccode = QStringLiteral("000001");
    h.issuedate = QStringLiteral("2024-03-05");
    const QString code = taxinvoice::InsertTaxHeader(QStringLiteral("24030507"), h);
    ASSERT_FALSE(code.isEmpty());
    const char* big = "1000000000000000";   // 16 digits
    const struct {
        const char* field;
        int col;   // the window's item grid column
        documents::TaxLine line;
    } cases[] = {
        {"수량", taxinvoice::taxwindow::cQty, line(big, "1", "1", "0")},
        {"단가", taxinvoice::taxwindow::cPrice, line("1", big, "1", "0")},
        {"공급가액", taxinvoice::taxwindow::cSupply, line("1", "1", big, "0")},
        {"세액", taxinvoice::taxwindow::cVat, line("1", "1", "1", "-1000000000000000")},
    };
    const auto refused = [](const char* field) {
        return QStringList{QString::fromUtf8(field) + QStringLiteral("은(는) 15자리(999조)를 넘을 수 없습니다.")};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        presenter().reset();
        StatementRecorder sent;
        RowWrite outcome = RowWrite::Done;
        EXPECT_FALSE(taxinvoice::InsertTaxLine(code, c.line, &outcome));
        EXPECT_EQ(outcome, RowWrite::Refused);
        EXPECT_EQ(presenter().texts(), refused(c.field));
        EXPECT_EQ(sent.count(), 0);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_d")), QStringLiteral("0"));

    // A stored line changed in the window to such a number: its save (an
    // update of the line) is refused the same way, nothing sent, the line as stored.
    ASSERT_TRUE(taxinvoice::InsertTaxLine(code, line("1", "1000", "1000", "100")));
    const QString stored = QStringLiteral("|공사대금||1|1000|1000|100");
    ASSERT_EQ(TaxTest::line(code, 1), stored);
    open();
    ASSERT_TRUE(w->LoadTax(code));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("the window's update: ") + c.field);
        ASSERT_EQ(cell(taxinvoice::taxwindow::cSeq, 1), QStringLiteral("1"));
        const QString before = cell(c.col, 1);
        grid().setText(c.col, 1, QString::fromLatin1(c.col == taxinvoice::taxwindow::cVat ? "-1000000000000000" : big));
        presenter().reset();
        StatementRecorder sent;
        EXPECT_FALSE(w->SaveDetail(1));
        EXPECT_EQ(presenter().texts(), refused(c.field));
        EXPECT_EQ(sent.count(), 0);
        EXPECT_EQ(TaxTest::line(code, 1), stored);
        grid().setText(c.col, 1, before);
    }
    // The line as it was saves again.
    presenter().reset();
    EXPECT_TRUE(w->SaveDetail(1));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
}
