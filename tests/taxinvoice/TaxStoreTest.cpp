// The widget-free rules of the tax invoices: the proposal of serial, book and
// number against the real server, the digit displays and blank count, the
// duplicate runs of the issued list, the e-issue marks, SplitByDelims, and the
// refusal of a header number that is no number.
#include "TaxFixture.h"

#include "core/AppError.h"
#include "core/ui/Twips.h"
#include "platform/SettingsStore.h"
#include "taxinvoice/TaxStore.h"

using namespace taxtest;
using namespace taxinvoice;

namespace {
// The parse result is dereferenced unchecked, so only literals that are valid decimal numbers may
// be passed.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
} // namespace

// The proposal is read from the invoices stored at that moment, so the order of the steps matters:
// each invoice added below raises the figures expected after it.
TEST_F(TaxTest, NumbersContinueTheHighestBookOfTheOfficeSideAndYear)
{
    // Nothing yet: serial 1, book 001, number 001.
    TaxNumbers t = ProposeTaxNumbers(1, QStringLiteral("2024"), kSales, false);
    EXPECT_EQ(t.serial, 1);
    EXPECT_EQ(t.book, QStringLiteral("001"));
    EXPECT_EQ(t.number, QStringLiteral("001"));
    EXPECT_EQ(SerialText(t.serial), QStringLiteral(" 0 0 0 0 0 1 "));

    // After the customer the arguments run: line count, side, office, serial, book, number. Serial
    // 7, book 3 and number 998 are therefore stored, and the next proposal is 8, 003 and 999.
    invoice(QStringLiteral("240110070001"), QStringLiteral("2024-01-10"), QStringLiteral("000001"), 1, kSales, 1, 7, 3, 998);
    t = ProposeTaxNumbers(1, QStringLiteral("2024"), kSales, false);
    EXPECT_EQ(t.serial, 8);
    EXPECT_EQ(t.book, QStringLiteral("003"));
    EXPECT_EQ(t.number, QStringLiteral("999"));
    // A book ends at number 999, so the next proposal opens book 4 at number 001, while the serial
    // simply goes on.
    invoice(QStringLiteral("240111070001"), QStringLiteral("2024-01-11"), QStringLiteral("000001"), 1, kSales, 1, 8, 3, 999);
    t = ProposeTaxNumbers(1, QStringLiteral("2024"), kSales, false);
    EXPECT_EQ(t.book, QStringLiteral("004"));
    EXPECT_EQ(t.number, QStringLiteral("001"));

    // Purchases, another office and another year are numbered apart.
    invoice(QStringLiteral("240112070001"), QStringLiteral("2024-01-12"), QStringLiteral("000001"), 1, kPurchase, 1, 40, 9, 5);
    // The stored purchase has serial 40 and number 5, giving 41 and 006; the sales invoices with
    // serials 7 and 8 do not enter into it.
    EXPECT_EQ(ProposeTaxNumbers(1, QStringLiteral("2024"), kPurchase, false).serial, 41);
    EXPECT_EQ(ProposeTaxNumbers(1, QStringLiteral("2024"), kPurchase, false).number, QStringLiteral("006"));
    // Office 2 has no invoice, and 2025 has none either, so both start again at 1.
    EXPECT_EQ(ProposeTaxNumbers(2, QStringLiteral("2024"), kSales, false).serial, 1);
    EXPECT_EQ(ProposeTaxNumbers(1, QStringLiteral("2025"), kSales, false).serial, 1);
    // Over all years ("MCODE_SETTING" other than 0) the serial goes on.
    EXPECT_EQ(ProposeTaxNumbers(1, QStringLiteral("2025"), kSales, true).serial, 9);
    // The last sales invoice is book 3, number 999, which gives 004 again. Book 9 belongs to the
    // purchases and stays out even when all years count.
    EXPECT_EQ(ProposeTaxNumbers(1, QStringLiteral("2025"), kSales, true).book, QStringLiteral("004"));
}

TEST(TaxStore, DigitDisplaysAndBlankCount)
{
    struct Case {
        const char* total;
        int digits;
        const char* display;
        int blanks;
    };
    // The blanks are 11 less the characters of the plain number: 1234000 has 7, leaving 4. A sign
    // or a decimal point counts as a character too, so -5000 leaves 6 and 1234.5 leaves 5, and a
    // 12-digit total goes below zero to -1.
    const Case cases[] = {
        {"1234000", 11, " * * * * 1 2 3 4 0 0 0", 4},
        {"0", 11, " * * * * * * * * * * 0", 10},
        {"99999999999", 11, " 9 9 9 9 9 9 9 9 9 9 9", 0},
        {"123", 10, " * * * * * * * 1 2 3", 8},
        // What cannot stand in the boxes shows its plain number.
        {"-5000", 11, "-5000", 6},
        {"123456789012", 11, "123456789012", -1},
        {"1234.5", 11, "1234.5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(DigitDisplay(d(c.total), c.digits), QString::fromUtf8(c.display));
        // BlankCount takes no width and counts against 11 places, so it is compared only for the
        // rows displayed at that width.
        if (c.digits == 11) EXPECT_EQ(BlankCount(d(c.total)), c.blanks);
    }
}

// Only neighbouring rows are compared, so the order of the input decides the answer. A run yields
// its pair once, however long it is.
TEST(TaxStore, DuplicateRunsOfOneCustomerAndTotal)
{
    using Rows = std::vector<std::pair<QString, QString>>;
    // A1, A2 of K with 110,000 in a row, then B of L, then A3 of K: one pair.
    EXPECT_EQ(DuplicateRuns(Rows{{"K", "110000.000"}, {"K", "110000.000"}, {"L", "5000.000"}, {"K", "110000.000"}}),
              (Rows{{"K", "110000.000"}}));
    // Alternating totals make no run.
    EXPECT_TRUE(DuplicateRuns(Rows{{"K", "110000"}, {"K", "220000"}, {"K", "110000"}, {"K", "220000"}}).empty());
    // A run of three records one pair; two runs two, in their order.
    EXPECT_EQ(DuplicateRuns(Rows{{"K", "1"}, {"K", "1"}, {"K", "1"}, {"M", "2"}, {"M", "2"}}), (Rows{{"K", "1"}, {"M", "2"}}));
    // A single row has no neighbour to match and gives no run.
    EXPECT_TRUE(DuplicateRuns(Rows{{"K", "1"}}).empty());
}

TEST(TaxStore, MarksColoursNumberBoxesAndSplitByDelims)
{
    EXPECT_EQ(ETaxMarkText(0), QString());
    EXPECT_EQ(ETaxMarkText(-1), QStringLiteral("전자발행"));
    EXPECT_EQ(ETaxMarkText(5), QStringLiteral("메일발행"));
    EXPECT_EQ(AdmissionColour(1), RGBWin(255, 255, 255));
    EXPECT_EQ(AdmissionColour(2), RGBWin(102, 202, 255));
    EXPECT_EQ(AdmissionColour(3), RGBWin(255, 0, 0));
    EXPECT_EQ(AdmissionColour(0), 0);
    EXPECT_EQ(BookText(7), QStringLiteral("007"));
    EXPECT_EQ(SerialText(123), QStringLiteral(" 0 0 0 1 2 3 "));
    // BoxNumber reverses SerialText: the spaces between the digits and the leading zeros fall
    // away, and an empty box reads as 0.
    EXPECT_EQ(BoxNumber(QStringLiteral(" 0 0 0 1 2 3 ")), 123);
    EXPECT_EQ(BoxNumber(QStringLiteral("012")), 12);
    EXPECT_EQ(BoxNumber(QString()), 0);

    struct Case { const char *text, *answer, *inner; };
    // The cut runs from the first opening mark to the first closing one after it: "a(b(e)d)" gives
    // "a" and "b(e", and the rest is dropped. With the closing mark absent or standing before the
    // opening one, the whole text comes back.
    const Case cases[] = {
        {"사과(10kg)", "사과", "10kg"}, {"사과()", "사과", ""}, {"(10kg)", "", "10kg"},
        {"사과(10kg", "사과(10kg", ""}, {"사과)(10kg)", "사과)(10kg)", ""}, {"a(b(e)d)", "a", "b(e"},
        {"사과", "사과", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand so that a call which finds no pair of marks must be seen to empty it.
        QString inner = QStringLiteral("stale");
        EXPECT_EQ(SplitByDelims(QString::fromUtf8(c.text), QStringLiteral("("), QStringLiteral(")"), inner), QString::fromUtf8(c.answer));
        EXPECT_EQ(inner, QString::fromUtf8(c.inner));
    }
    EXPECT_EQ(PickDescription(QStringLiteral("가방"), 1), QStringLiteral("가방"));
    // The count includes the named item, so 3 lines read as the first and 2 others.
    EXPECT_EQ(PickDescription(QStringLiteral("가방"), 3), QStringLiteral("가방 외2건"));
}

TEST_F(TaxTest, AHeaderNumberThatIsNoNumberIsRefusedWithItsColumnNamed)
{
    // Stored with book 3, the value a refused text must leave in place.
    invoice(QStringLiteral("240110070001"), QStringLiteral("2024-01-10"), QStringLiteral("000001"), 0, kSales, 1, 1, 3);
    struct Case {
        const char* text;
        const char* book;   // bookno afterwards; nullptr: refused, unchanged
    } cases[] = {
        {"12abc", nullptr}, {"abc", nullptr}, {"- 5", nullptr}, {"1 2", nullptr}, {"+", nullptr},
        {" 7 ", "7"}, {"1,004", "1004"}, {"", "0"},
    };
    documents::StoredDocument doc(documents::TaxInvoiceTables());
    ASSERT_EQ(doc.load(QStringLiteral("240110070001")), documents::StoredDocument::Read::Found);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // Fresh for each case, so that no value collected for one text reaches the next update.
        documents::ColumnValues values;
        QList<MasterRef> refs;
        if (c.book) {
            // Blanks around the number and the thousands comma are accepted, and an empty text is
            // stored as 0; a blank inside, as in "1 2", is refused.
            TaxHeaderValue(QStringLiteral("bookno"), text, false, values, refs);
            EXPECT_TRUE(doc.updateHeader(values, refs).done());
        } else {
            // The refusal comes while the text is converted, before any update is sent. A call
            // that returns normally is reported as a failure.
            try {
                TaxHeaderValue(QStringLiteral("bookno"), text, false, values, refs);
                ADD_FAILURE() << "taken";
            } catch (const AppError& e) {
                EXPECT_EQ(e.number(), 13);
                // The message names the column and ends with the text exactly as typed.
                EXPECT_EQ(e.description(), QStringLiteral("「bookno」에 숫자가 아닌 값이 입력되었습니다: ") + text);
            }
        }
        // The query needs no condition because this test stores a single invoice.
        EXPECT_EQ(db.value(QStringLiteral("SELECT bookno FROM taxlist_m")), c.book ? QString::fromUtf8(c.book) : QStringLiteral("3"));
        // Back to 3 after each case, so that a value written by one cannot satisfy the check of
        // the next.
        db.exec("UPDATE taxlist_m SET bookno = 3");
    }
}
