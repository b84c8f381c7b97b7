// Typing a statement into the line grid as a user does, against the real
// server: the header with the first line, each line saved as typed, VAT in
// the three modes and the rounding rules, lines keeping their mode, the Enter
// paths, keys and clicks right after the product question, the re-edit
// question and the VAT option switch.
#include "StatementFixture.h"

#include "core/settings/ConfigKeys.h"
#include "platform/SettingsStore.h"

#include <QRadioButton>

using namespace sttest;

namespace {

// A sale_d row as text: "pname|unit|qnt|price|amount|tax".
QString line(testsupport::TestDb& db, const QString& code, int seq)
{
    return db.value(QStringLiteral("SELECT CONCAT_WS('|', pname, unit, CAST(qnt AS DOUBLE), CAST(price AS DOUBLE), CAST(amount AS DOUBLE), CAST(tax AS DOUBLE)) FROM sale_d "
                                   "WHERE code = '%1' AND seq = %2")
                        .arg(code)
                        .arg(seq));
}

} // namespace

TEST_F(StatementTest, TheFirstLineSavesTheHeaderAndEveryLineIsStoredAsTyped)
{
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // VAT separate
    EXPECT_TRUE(w->OptVat[1]->isChecked());
    EXPECT_EQ(label(w->lblDispTo[0]), QStringLiteral("111-11-000001"));
    EXPECT_EQ(active(), QPoint(2, 1));

    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QStringLiteral("10kg"), QStringLiteral("1000"));
    typeAt(2, 1, QStringLiteral("사과"));
    EXPECT_EQ(picks.prod.words, QStringList{QStringLiteral("사과")});
    const QString code = QStringLiteral("240305070001");
    EXPECT_EQ(w->SlipCode(), code);
    EXPECT_EQ(label(w->lblSN), QStringLiteral("07-0001"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', ocode, ccode, dealdate, taxlistno, bigo, CAST(prebaln AS DOUBLE), CAST(curbaln AS DOUBLE)) "
                                   "FROM sale_m")),
              QStringLiteral("1|000001|2024-03-05|||0|0"));
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과(10kg)|EA|1|1000|1000|100"));
    // The saved line gets its row number as key, a new-entry row follows.
    EXPECT_EQ(cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("0"));
    EXPECT_EQ(label(w->lblListCnt), QStringLiteral("001"));
    // Enter after the item skips the unit.
    EXPECT_EQ(active(), QPoint(4, 1));

    type(QStringLiteral("3"));
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과(10kg)|EA|3|1000|3000|300"));
    EXPECT_EQ(active(), QPoint(2, 2));   // a line with an amount goes on to the next item

    nextProduct(QStringLiteral("000011"), QStringLiteral("배"), QString(), QStringLiteral("2500"), QStringLiteral("BOX"));
    type(QStringLiteral("배"));
    EXPECT_EQ(line(db, code, 2), QStringLiteral("배|BOX|1|2500|2500|250"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_m")), QStringLiteral("1"));

    // Totals and the list row of the new statement, whose count follows the lines saved.
    EXPECT_EQ(label(w->lblDispTot[0]), QStringLiteral("￦5,500"));
    EXPECT_EQ(label(w->lblDispTot[1]), QStringLiteral("￦550"));
    EXPECT_EQ(label(w->lblDispTot[2]), QStringLiteral("￦6,050"));
    const int row = list().maxRows() - 1;
    EXPECT_EQ(list().text(1, row), QStringLiteral("2024-03-05"));
    EXPECT_EQ(list().text(2, row), QStringLiteral("가나상사"));
    EXPECT_EQ(list().text(3, row), QStringLiteral("2"));
    EXPECT_EQ(list().text(4, row), QStringLiteral("6050"));
    EXPECT_EQ(list().text(5, row), code);
    EXPECT_EQ(list().text(4, list().maxRows()), QStringLiteral("6050"));

    // The same quantity again changes nothing; the unit is stored as typed.
    typeAt(4, 2, QStringLiteral("1"));
    EXPECT_EQ(line(db, code, 2), QStringLiteral("배|BOX|1|2500|2500|250"));
    typeAt(3, 2, QStringLiteral("상자"));
    EXPECT_EQ(line(db, code, 2), QStringLiteral("배|상자|1|2500|2500|250"));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();

    // The next statement of the same user and day takes the next serial.
    w->NewSlip();
    pickCustomer(QStringLiteral("000002"), QStringLiteral("다라상회"));
    nextProduct(QStringLiteral("000011"), QStringLiteral("배"), QString(), QStringLiteral("2500"));
    typeAt(2, 1, QStringLiteral("배"));
    EXPECT_EQ(w->SlipCode(), QStringLiteral("240305070002"));
    EXPECT_EQ(label(w->lblSN), QStringLiteral("07-0002"));
}

TEST_F(StatementTest, UnregisteredAndCancelledProducts)
{
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    // Nothing matches: [아니오] keeps the typed text as an unregistered product.
    picks.prod.count = 0;
    presenter().answer({msg::vbNo});
    typeAt(2, 1, QStringLiteral("수리비"));
    EXPECT_EQ(line(db, w->SlipCode(), 1), QStringLiteral("수리비||1|0|0|0"));

    // Cancelled: the cell gets its text back and nothing is saved.
    presenter().answer({msg::vbCancel});
    typeAt(2, 2, QStringLiteral("없는것"));
    EXPECT_EQ(cell(2, 2), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("1"));

    // Enter on the empty item cell opens the look-up with an empty search.
    picks.prod.words.clear();
    presenter().answer({msg::vbCancel});
    grid().setActiveCell(2, 2);
    enter();
    EXPECT_EQ(picks.prod.words, QStringList{QString()});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_d")), QStringLiteral("1"));
}

// Amounts of typed lines in each VAT mode and rule.
TEST_F(StatementTest, VatOfTypedLinesFollowsTheOptionAndTheRules)
{
    struct Case {
        int option, rule, decAmount;
        QString qty, price;
        QString supply, vat;
    };
    const Case cases[] = {
        {0, 1, 0, "1", "11000", "10000", "1000"},
        {0, 1, 0, "1", "1000", "909", "91"},
        {0, 1, 2, "1", "1000", "909.09", "90.91"},
        {0, 1, 0, "1", "1", "1", "0"},
        {1, 0, 0, "1", "1235", "1235", "123"},
        {1, 1, 0, "1", "1235", "1235", "124"},
        {1, 2, 0, "1", "1235", "1235", "124"},
        {1, 0, 0, "1", "1230", "1230", "123"},
        {1, 2, 0, "1", "1230", "1230", "123"},
        {1, 2, 0, "1", "1234", "1234", "124"},
        {1, 0, 0, "-1", "1235", "-1235", "-123"},
        {1, 1, 0, "-1", "1235", "-1235", "-124"},
        {1, 2, 0, "-1", "1235", "-1235", "-124"},
        {2, 1, 0, "3", "700", "2100", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(n++).toStdString());
        g_nVatRound = c.rule;
        g_nDecAmount = c.decAmount;
        open();
        pickCustomer(QStringLiteral("000002"), QStringLiteral("다라상회"));
        w->OptVat[c.option]->click();
        nextProduct(QStringLiteral("000010"), QStringLiteral("품목"), QString(), QStringLiteral("0"));
        typeAt(2, 1, QStringLiteral("품목"));
        typeAt(5, 1, c.price);
        typeAt(4, 1, c.qty);
        EXPECT_EQ(cell(6, 1), QString(c.supply));
        EXPECT_EQ(cell(7, 1), QString(c.vat));
        EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(CAST(amount AS DOUBLE), '/', CAST(tax AS DOUBLE)) FROM sale_d")), QString(c.supply) + '/' + c.vat);
        w.reset();
        db.exec("DELETE FROM sale_m");
    }
}

TEST_F(StatementTest, ASavedLineKeepsItsModeAndHalfQuantitiesRoundTheAmount)
{
    g_nDecQty = 1;
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // separate
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(2, 1, QStringLiteral("사과"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("100"));
    // The option now says "VAT포함"; the saved separate line stays separate.
    grid().setActiveCell(2, 2);
    presenter().answer({msg::vbCancel});
    w->OptVat[0]->click();
    typeAt(4, 1, QStringLiteral("2"));
    EXPECT_EQ(cell(6, 1), QStringLiteral("2000"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("200"));

    // 1.5 x 333 = 499.5 makes 500 (included: 455 + 45); -1.5 x 333 makes -500.
    nextProduct(QStringLiteral("000012"), QStringLiteral("귤"), QString(), QStringLiteral("333"));
    typeAt(2, 2, QStringLiteral("귤"));
    typeAt(4, 2, QStringLiteral("1.5"));
    EXPECT_EQ(cell(6, 2).toInt() + cell(7, 2).toInt(), 500);
    EXPECT_EQ(cell(6, 2), QStringLiteral("455"));
    typeAt(4, 2, QStringLiteral("-1.5"));
    EXPECT_EQ(cell(6, 2), QStringLiteral("-455"));
    EXPECT_EQ(cell(7, 2), QStringLiteral("-45"));
    // A negative included line stays included when its price changes.
    typeAt(5, 2, QStringLiteral("666"));
    EXPECT_EQ(cell(6, 2), QStringLiteral("-908"));
    EXPECT_EQ(cell(7, 2), QStringLiteral("-91"));

    // A tax-free line (VAT 0) stays tax-free.
    w->OptVat[2]->setChecked(true);
    w->OptVat_Click(2);   // answered Cancel by default: nothing recomputed
    nextProduct(QStringLiteral("000013"), QStringLiteral("쌀"), QString(), QStringLiteral("1000"));
    typeAt(2, 3, QStringLiteral("쌀"));
    EXPECT_EQ(cell(7, 3), QStringLiteral("0"));
    w->OptVat[1]->setChecked(true);
    w->OptVat_Click(1);
    typeAt(4, 3, QStringLiteral("4"));
    EXPECT_EQ(cell(6, 3), QStringLiteral("4000"));
    EXPECT_EQ(cell(7, 3), QStringLiteral("0"));
}

TEST_F(StatementTest, QuantityAndPriceCellsTakeOnlyNumbersAndTheStoreRefusesOthers)
{
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // VAT separate
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(2, 1, QStringLiteral("사과"));
    typeAt(4, 1, QStringLiteral("3"));
    const QString code = QStringLiteral("240305070001");
    ASSERT_EQ(line(db, code, 1), QStringLiteral("사과|EA|3|1000|3000|300"));
    struct Case {
        int col;
        const char* typed;
        const char* stored;   // the line afterwards
    } cases[] = {
        {4, "abc", "사과|EA|3|1000|3000|300"},        // no edit begins: nothing becomes 0
        {4, "- 5", "사과|EA|3|1000|3000|300"},        // "- " is no number: the cell keeps 3
        {5, "가격", "사과|EA|3|1000|3000|300"},
        {4, "-", "사과|EA|3|1000|3000|300"},
        {4, "12abc", "사과|EA|12|1000|12000|1200"},   // the letters never get in
        {5, "1,5x00", "사과|EA|12|1500|18000|1800"},
        {4, "2-", "사과|EA|-2|1500|-3000|-300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.col));
        typeAt(c.col, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(line(db, code, 1), QString::fromUtf8(c.stored));
        EXPECT_EQ(QStringList({cell(4, 1), cell(5, 1), cell(6, 1), cell(7, 1)}).join(QLatin1Char('|')),
                  QString::fromUtf8(c.stored).section(QLatin1Char('|'), 2));
    }
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();

    // A header number handed over as text that is no number, or a number past
    // the column's 15 integer digits, is refused with the field named in a
    // plain information box, and nothing is written.
    const QString notANumber = QStringLiteral("「전미수」에 숫자가 아닌 값이 입력되었습니다: ");
    const QString tooLarge = QStringLiteral("전미수은(는) 15자리(999조)를 넘을 수 없습니다.");
    struct Field {
        const char* text;
        bool stored;
        const char* prebaln;
        bool large = false;   // refused as too large, else as no number
    } fields[] = {
        {"12abc", false, "0"}, {"abc", false, "0"}, {"- 5", false, "0"}, {"1 2", false, "0"},
        {"1e3", false, "0"}, {"1,2,3", false, "0"},
        {"1000000000000000", false, "0", true}, {"99999999999999999999", false, "0", true},
        {" 1,200 ", true, "1200"}, {"-5", true, "-5"}, {"5-", true, "-5"}, {"", true, "0"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.text);
        presenter().reset();
        w->UpdateSaleField(QStringLiteral("prebaln"), QStringLiteral("0"), false);
        EXPECT_EQ(w->UpdateSaleField(QStringLiteral("prebaln"), QString::fromUtf8(f.text), false), f.stored);
        EXPECT_EQ(value(QStringLiteral("SELECT CAST(prebaln AS DOUBLE) FROM sale_m")), QString::fromUtf8(f.prebaln));
        if (f.stored) {
            EXPECT_EQ(presenter().count(), 0);
        } else {
            EXPECT_EQ(presenter().texts(), QStringList{f.large ? tooLarge : notANumber + QString::fromUtf8(f.text)});
            EXPECT_EQ(presenter().last().style & 0xF0, msg::vbInformation);
        }
    }
}

TEST_F(StatementTest, EnterPathsOfTheGrid)
{
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    // Unregistered item: no amount, so quantity goes on to the unit price.
    picks.prod.count = 0;
    presenter().answer({msg::vbNo});
    typeAt(2, 1, QStringLiteral("공임"));
    EXPECT_EQ(active(), QPoint(4, 1));
    type(QStringLiteral("2"));
    EXPECT_EQ(active(), QPoint(5, 1));
    type(QStringLiteral("500"));
    EXPECT_EQ(cell(6, 1), QStringLiteral("1000"));
    EXPECT_EQ(active(), QPoint(2, 2));

    // A click from another row into the new-entry row lands on its item.
    grid().setActiveCell(5, 1);
    grid().moveActiveCell(6, 2);
    EXPECT_EQ(active(), QPoint(2, 2));
    // Tab from the last visible cell of a middle row goes on to the next row's item.
    grid().setActiveCell(7, 1);
    QTest::keyClick(w->spDetl, Qt::Key_Tab);
    EXPECT_EQ(active(), QPoint(2, 2));
}

using testsupport::AfterQuestion;

// After the product question: the keys and the click land in the cell the
// user meant, and nothing reaches the balances.
class KeysAfterTheQuestion : public StatementTest, public ::testing::WithParamInterface<AfterQuestion> {};

TEST_P(KeysAfterTheQuestion, LandInTheCellTheUserMeant)
{
    const AfterQuestion& c = GetParam();
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // VAT separate
    ASSERT_NO_FATAL_FAILURE(keysAfterQuestion(c, {2, 4, 5}));
    EXPECT_EQ(line(db, w->SlipCode(), c.row), QString::fromUtf8(c.line));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', CAST(prebaln AS DOUBLE), CAST(curbaln AS DOUBLE)) FROM sale_m")),
              QStringLiteral("0|0"));
    EXPECT_EQ(w->htbaln[0]->Text(), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Statement, KeysAfterTheQuestion, ::testing::ValuesIn(testsupport::VatLineCases()),
                         testsupport::AfterQuestionName);

TEST_F(StatementTest, ChangingALineAboveTheLastSavedOneAsksFirst)
{
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    for (int r = 1; r <= 3; ++r) {
        nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
        typeAt(2, r, QStringLiteral("사과"));
    }
    const QString code = w->SlipCode();
    // Row 1 lies above the last saved line (3): No puts the old text back.
    presenter().answer({msg::vbNo});
    typeAt(4, 1, QStringLiteral("5"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("정말 수정하시겠습니까?\n이전 데이터: 1"));
    EXPECT_EQ(presenter().last().style & 0xF00, 0);   // Yes is the default
    EXPECT_EQ(cell(4, 1), QStringLiteral("1"));
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과|EA|1|1000|1000|100"));
    presenter().answer({msg::vbYes});
    typeAt(4, 1, QStringLiteral("5"));
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과|EA|5|1000|5000|500"));
    // The last saved line changes without the question.
    const int boxes = presenter().count();
    typeAt(4, 3, QStringLiteral("2"));
    EXPECT_EQ(presenter().count(), boxes);
    EXPECT_EQ(line(db, code, 3), QStringLiteral("사과|EA|2|1000|2000|200"));
}

TEST_F(StatementTest, TheVatOptionSwitchAsksAndRecomputes)
{
    open();
    // Without a statement the click only stores the default.
    w->OptVat[1]->click();
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("부가세기본값_명세표")), QStringLiteral("1"));

    pickCustomer(QStringLiteral("000002"), QStringLiteral("다라상회"));   // included
    for (int r = 1; r <= 2; ++r) {
        nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("11000"));
        typeAt(2, r, QStringLiteral("사과"));
    }
    const QString code = w->SlipCode();
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과|EA|1|11000|10000|1000"));

    // Cancel (the default): nothing.
    w->OptVat[1]->click();
    const auto& q = presenter().last();
    EXPECT_TRUE(q.text.startsWith(QStringLiteral("현재 선택된 전표의 부가세를 어떻게 처리할지를 선택하세요.\r\n\r\n")));
    EXPECT_TRUE(q.text.endsWith(QStringLiteral("[ 취   소 ] : 현재상태를 유지(새로 계산안함)\r\n\r\n----------------------------------------------")));
    EXPECT_EQ(q.style & 0xF00, int(msg::vbDefaultButton3));
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과|EA|1|11000|10000|1000"));

    // No: only the active row.
    grid().setActiveCell(4, 2);
    presenter().answer({msg::vbNo});
    w->OptVat[1]->click();
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과|EA|1|11000|10000|1000"));
    EXPECT_EQ(line(db, code, 2), QStringLiteral("사과|EA|1|11000|11000|1100"));

    // No on the new-entry row: its notice, nothing recomputed.
    grid().setActiveCell(2, 3);
    presenter().answer({msg::vbNo});
    w->OptVat[2]->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("현재 선택된 순번은 자료가 입력되어\r\n있지 않아 계산을 할 수 없습니다."));
    EXPECT_EQ(line(db, code, 2), QStringLiteral("사과|EA|1|11000|11000|1100"));

    // Yes: every line with quantity and price.
    presenter().answer({msg::vbYes});
    w->OptVat[0]->click();
    EXPECT_EQ(line(db, code, 1), QStringLiteral("사과|EA|1|11000|10000|1000"));
    EXPECT_EQ(line(db, code, 2), QStringLiteral("사과|EA|1|11000|10000|1000"));
    EXPECT_EQ(label(w->lblDispTot[2]), QStringLiteral("￦22,000"));
}

TEST_F(StatementTest, AnUnknownVatRuleIsNamedAndLeavesTheVat)
{
    g_nVatRound = 7;
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // separate
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(2, 1, QStringLiteral("사과"));
    EXPECT_TRUE(presenter().last().text.contains(QStringLiteral("부가세소수처리")));
    EXPECT_FALSE(presenter().texts().contains(QStringLiteral("fixme")));
    EXPECT_EQ(cell(6, 1), QStringLiteral("1000"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("0"));
}
