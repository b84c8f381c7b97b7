// Typing an invoice into the tax-invoice window against the real server: the
// header with its numbers inserted with the first line, lines saved in any row,
// VAT per mode and rule (typed supplies too), RecalcVAT's answers, the header
// fields stored one column at a time, the quoting of taxtype and recved, the
// proposal when the year or the side changes, and keys and clicks right after
// the product question.
#include "DocumentWrites.h"
#include "TaxFixture.h"
#include "controls/ControlsTestHelpers.h"

#include "core/db/cMySQL.h"
#include "core/ui/modComboBox.h"
#include "platform/SettingsStore.h"
#include "taxinvoice/TaxStore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace taxtest;

TEST_F(TaxTest, TheFirstLineInsertsTheHeaderWithTheProposedNumbers)
{
    TodayOverride today(QDate(2024, 3, 5));
    open();
    EXPECT_EQ(w->htInputNo[2]->Text(), QStringLiteral(" 0 0 0 0 0 1 "));
    EXPECT_EQ(w->htInputNo[0]->Text(), QStringLiteral("001"));
    EXPECT_EQ(w->htInputNo[1]->Text(), QStringLiteral("001"));
    EXPECT_TRUE(w->optRecv[1]->isChecked());
    EXPECT_EQ(w->lblBType->text(), QStringLiteral("(매출)"));

    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // VAT separate
    EXPECT_TRUE(w->OptVat[1]->isChecked());
    // Entering the grid puts the date of the invoice into the first line.
    w->spDetl->setFocus();
    EXPECT_EQ(cell(2, 1), QStringLiteral("03-05"));
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QStringLiteral("10kg"), QStringLiteral("12345"));
    typeAt(3, 1, QStringLiteral("사과"));
    const QString code = QStringLiteral("240305070001");
    EXPECT_EQ(w->TaxCode(), code);
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, issuedate, "
                                   "blank, bigo, recved, etax, admission, etaxpubcode) FROM taxlist_m")),
              QStringLiteral("1|1|1|1|1|1|1|000001|2024-03-05|6||1|0|1|"));
    EXPECT_EQ(line(code, 1), QStringLiteral("03-05|사과(10kg)|EA|1|12345|12345|1235"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("1"));
    EXPECT_TRUE(w->btnRowDel[0]->isEnabled());
    EXPECT_FALSE(w->btnRowDel[1]->isEnabled());
    // The paper's displays and the list row of the new invoice.
    EXPECT_EQ(w->lblDispTot[1]->text(), QStringLiteral(" * * * * * * 1 2 3 4 5"));
    EXPECT_EQ(w->lblDispTot[0]->text(), QStringLiteral("6"));
    EXPECT_EQ(w->lblDispTot[2]->text(), QStringLiteral(" * * * * * * 1 2 3 5"));
    EXPECT_EQ(w->lblDispTot[3]->text(), QString(QChar(0xFFE6)) + QStringLiteral("13,580"));
    const int r = list().maxRows() - 1;
    EXPECT_EQ(list().text(1, r), QStringLiteral("2024-03-05"));
    EXPECT_EQ(list().text(2, r), QStringLiteral("1"));
    EXPECT_EQ(list().text(3, r), QStringLiteral("가나상사"));
    EXPECT_EQ(list().text(4, r), QStringLiteral("과세"));
    EXPECT_EQ(list().text(5, r), QStringLiteral("13580"));
    EXPECT_EQ(list().text(7, r), code);
    // Enter after the item goes to the quantity; with an amount, on to the next line (with the date).
    EXPECT_EQ(active(), QPoint(5, 1));
    testsupport::typeIntoGrid(w->spDetl, QStringLiteral("2"));
    EXPECT_EQ(line(code, 1), QStringLiteral("03-05|사과(10kg)|EA|2|12345|24690|2469"));
    EXPECT_EQ(active(), QPoint(3, 2));
    EXPECT_EQ(cell(2, 2), QStringLiteral("03-05"));

    // Lines may stand in any row: row 4 alone.
    nextProduct(QStringLiteral("000011"), QStringLiteral("배"), QString(), QStringLiteral("1000"));
    typeAt(3, 4, QStringLiteral("배"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(seq ORDER BY seq) FROM taxlist_d")), QStringLiteral("1,4"));
    EXPECT_TRUE(w->btnRowDel[3]->isEnabled());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_m")), QStringLiteral("1"));
    // The date column completes typed dates to MM-DD.
    typeAt(2, 4, QStringLiteral("0310"));
    EXPECT_EQ(line(code, 4).section(QLatin1Char('|'), 0, 0), QStringLiteral("03-10"));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
}

TEST_F(TaxTest, VatPerModeAndRuleAndTypedSupplies)
{
    struct Case {
        bool free;
        int option, rule;
        QString price;
        QString supply, vat;
    };
    const Case cases[] = {
        {false, 1, 0, "12345", "12345", "1234"}, {false, 1, 1, "12345", "12345", "1235"},
        {false, 1, 2, "12345", "12345", "1235"}, {false, 1, 0, "10001", "10001", "1000"},
        {false, 1, 1, "10001", "10001", "1000"}, {false, 1, 2, "10001", "10001", "1001"},
        {false, 0, 1, "10000", "9091", "909"},   {false, 0, 1, "11000", "10000", "1000"},
        {true, 0, 1, "10000", "10000", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        g_nVatRound = c.rule;
        open();
        pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
        w->OptVat[c.option]->click();
        if (c.free) w->chkFreeTax->click();
        nextProduct(QStringLiteral("000010"), QStringLiteral("품목"), QString(), c.price);
        typeAt(3, 1, QStringLiteral("품목"));
        EXPECT_EQ(cell(7, 1), c.supply);
        EXPECT_EQ(cell(8, 1), c.vat);
        if (c.free) EXPECT_EQ(value(QStringLiteral("SELECT taxtype FROM taxlist_m")), QStringLiteral("0"));
        w.reset();
        db.exec("DELETE FROM taxlist_m");
    }

    // A supply typed on a line without quantity and price splits by the window's mode.
    g_nVatRound = 1;
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // separate
    typeAt(7, 1, QStringLiteral("50000"));
    EXPECT_EQ(cell(8, 1), QStringLiteral("5000"));
    const QString code = w->TaxCode();
    EXPECT_EQ(line(code, 1).section(QLatin1Char('|'), 1), QStringLiteral("||0|0|50000|5000"));
    // Another supply with a VAT there: the question, No keeps the VAT.
    presenter().answer({msg::vbNo});
    typeAt(7, 1, QStringLiteral("60000"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("부가세를 자동으로 계산할까요?"));
    EXPECT_EQ(cell(8, 1), QStringLiteral("5000"));
    // Yes splits in the window's mode (now included).
    w->OptVat[0]->setChecked(true);
    presenter().answer({msg::vbYes});
    typeAt(7, 1, QStringLiteral("50000"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("45455"));
    EXPECT_EQ(cell(8, 1), QStringLiteral("4545"));
    // A unit price typed beside no quantity leaves the typed supply as it is.
    typeAt(6, 1, QStringLiteral("700"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("45455"));
    EXPECT_EQ(cell(8, 1), QStringLiteral("4545"));
    // A quantity then: the line keeps the mode read from its stored amounts
    // (against no amount before, separate), and a supply typed beside
    // quantity and price stays as typed.
    typeAt(5, 1, QStringLiteral("2"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("1400"));
    EXPECT_EQ(cell(8, 1), QStringLiteral("140"));
    typeAt(7, 1, QStringLiteral("1500"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("1500"));
    EXPECT_EQ(cell(8, 1), QStringLiteral("140"));
}

TEST_F(TaxTest, ASavedLineKeepsItsModeAndRecalcVatAnswers)
{
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // separate
    for (int r = 1; r <= 2; ++r) {
        nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("10000"));
        typeAt(3, r, QStringLiteral("사과"));
    }
    const QString code = w->TaxCode();
    // The option shows "VAT포함" (Cancel: nothing recomputed); the separate line stays separate.
    w->OptVat[0]->click();
    EXPECT_EQ(presenter().last().style & 0xF00, int(msg::vbDefaultButton3));
    typeAt(5, 1, QStringLiteral("2"));
    EXPECT_EQ(line(code, 1), QStringLiteral("03-05|사과|EA|2|10000|20000|2000"));
    // The same quantity again: nothing recomputed.
    typeAt(5, 1, QStringLiteral("2"));
    EXPECT_EQ(cell(7, 1), QStringLiteral("20000"));

    // No: the active line only; on an unsaved line its notice.
    w->detail().setActiveCell(3, 2);
    presenter().answer({msg::vbNo});
    w->OptVat[0]->click();
    EXPECT_EQ(line(code, 2), QStringLiteral("|사과|EA|1|10000|9091|909"));
    EXPECT_EQ(line(code, 1), QStringLiteral("03-05|사과|EA|2|10000|20000|2000"));
    w->detail().setActiveCell(3, 3);
    presenter().answer({msg::vbNo});
    w->OptVat[1]->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("현재 선택된 순번은 자료가 입력되어\r\n있지 않아 계산을 할 수 없습니다."));
    // Yes: every line.
    presenter().answer({msg::vbYes});
    w->OptVat[1]->click();
    EXPECT_EQ(line(code, 2), QStringLiteral("|사과|EA|1|10000|10000|1000"));
    // Tax-free: the taxtype column (quoted) and every line without VAT.
    StatementRecorder log;
    presenter().answer({msg::vbYes});
    w->chkFreeTax->click();
    EXPECT_TRUE(testsupport::DocumentWrites(log).value(0).startsWith(QStringLiteral("UPDATE taxlist_m SET taxtype = '0' WHERE")));
    EXPECT_EQ(line(code, 1), QStringLiteral("03-05|사과|EA|2|10000|20000|0"));
    EXPECT_FALSE(w->OptVat[0]->isEnabled());
    EXPECT_EQ(list().text(4, list().activeRow()), QStringLiteral("면세"));
    // Claim / receipt is quoted too.
    log.clear();
    w->optRecv[0]->click();
    EXPECT_EQ(testsupport::DocumentWrites(log).value(0), QStringLiteral("UPDATE taxlist_m SET recved = '0' WHERE code = '%1'").arg(code));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(taxtype, recved) FROM taxlist_m")), QStringLiteral("00"));
}

TEST_F(TaxTest, HeaderFieldsAreStoredAndAYearChangeProposesAgain)
{
    TodayOverride today(QDate(2024, 12, 30));
    invoice(QStringLiteral("250105000001"), QStringLiteral("2025-01-05"), QStringLiteral("000001"), 1, 1, 1, 5, 2, 10);
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(3, 1, QStringLiteral("사과"));
    const QString code = w->TaxCode();

    // The number boxes: rewritten in their pattern, stored when changed.
    w->htInputNo[1]->txtBox()->setFocus();
    w->htInputNo[1]->setText(QStringLiteral("12"));
    w->txtInput0->setFocus();
    EXPECT_EQ(w->htInputNo[1]->Text(), QStringLiteral("012"));
    w->htInputNo[2]->txtBox()->setFocus();
    w->htInputNo[2]->setText(QStringLiteral("77"));
    w->txtInput0->setFocus();
    EXPECT_EQ(w->htInputNo[2]->Text(), QStringLiteral(" 0 0 0 0 7 7 "));
    EXPECT_EQ(list().text(2, list().activeRow()), QStringLiteral("77"));
    // The remark when left.
    w->txtInput0->setPlainText(QStringLiteral("급송"));
    w->hdField0->box()->setFocus();
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', issueno, taxsn, bigo) FROM taxlist_m WHERE code = '%1'").arg(code)),
              QStringLiteral("12|77|급송"));
    // A new year: the date is stored, then the numbers of 2025 (this invoice
    // among them now) proposed, not stored.
    w->hdField0->SetText(QStringLiteral("2025-01-02"));
    w->txtInput0->setFocus();
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', issuedate, taxsn, bookno, issueno) FROM taxlist_m WHERE code = '%1'").arg(code)),
              QStringLiteral("2025-01-02|77|1|12"));
    EXPECT_EQ(w->htInputNo[2]->Text(), QStringLiteral(" 0 0 0 0 7 8 "));
    EXPECT_EQ(w->htInputNo[0]->Text(), QStringLiteral("002"));
    EXPECT_EQ(w->htInputNo[1]->Text(), QStringLiteral("011"));
    EXPECT_EQ(w->TaxCode(), code);
    // The office: stored, numbered for it anew, and remembered.
    w->cboBPlace[0]->setFocus();
    w->cboBPlace[0]->setCurrentIndex(CmbFindData(w->cboBPlace[0], 2));
    EXPECT_EQ(value(QStringLiteral("SELECT ocode FROM taxlist_m WHERE code = '%1'").arg(code)), QStringLiteral("2"));
    EXPECT_EQ(w->htInputNo[2]->Text(), QStringLiteral(" 0 0 0 0 7 8 "));
    EXPECT_EQ(w->htInputNo[0]->Text(), QStringLiteral("001"));
    EXPECT_EQ(w->htInputNo[1]->Text(), QStringLiteral("013"));
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("계산서_사업장선택")), QStringLiteral("2"));
}

TEST_F(TaxTest, PurchasesAreNumberedAmongPurchasesAndSwapTheBlocks)
{
    TodayOverride today(QDate(2024, 3, 5));
    invoice(QStringLiteral("240301000001"), QStringLiteral("2024-03-01"), QStringLiteral("000001"), 1, taxinvoice::kSales, 1, 9, 4, 50);
    invoice(QStringLiteral("240301000002"), QStringLiteral("2024-03-01"), QStringLiteral("000001"), 1, taxinvoice::kPurchase, 1, 3, 1, 3);
    open();
    EXPECT_EQ(w->htInputNo[2]->Text(), QStringLiteral(" 0 0 0 0 1 0 "));
    const int officeX = w->cboBPlace[0]->x(), custX = w->fbCust->x();
    w->OptBMode[0]->click();
    EXPECT_EQ(w->lblBType->text(), QStringLiteral("(매입)"));
    EXPECT_EQ(w->cboBPlace[0]->x(), custX);
    EXPECT_EQ(w->fbCust->x(), officeX);
    EXPECT_FALSE(w->btnPrint[0]->isVisible());
    EXPECT_FALSE(w->btnPrint[1]->isVisible());
    EXPECT_EQ(w->fbCust->FilterVal(), QStringLiteral("0"));
    EXPECT_EQ(w->htInputNo[2]->Text(), QStringLiteral(" 0 0 0 0 0 4 "));
    EXPECT_EQ(w->htInputNo[1]->Text(), QStringLiteral("004"));
    EXPECT_EQ(listCodes(), QStringList{QStringLiteral("240301000002")});

    // A purchase line takes the product's buying price of the login office.
    db.execText(QStringLiteral("INSERT INTO product_m (code, name) VALUES ('000010', '사과')"));
    db.execText(QStringLiteral("INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000010', 1, 700, 1000)"));
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(3, 1, QStringLiteral("사과"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', part, taxsn, issueno) FROM taxlist_m WHERE code LIKE '24030507%'")),
              QStringLiteral("0|4|4"));
    EXPECT_EQ(cell(6, 1), QStringLiteral("700"));

    w->OptBMode[1]->click();
    EXPECT_EQ(w->cboBPlace[0]->x(), officeX);
    EXPECT_TRUE(w->btnPrint[0]->isVisible());
}

TEST_F(TaxTest, UnregisteredAndCancelledProductsAndTheBaseQuantity)
{
    g_nBaseQty = 3;
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    picks.prod.count = 0;
    presenter().answer({msg::vbNo});
    typeAt(3, 1, QStringLiteral("수리비"));
    EXPECT_EQ(line(w->TaxCode(), 1), QStringLiteral("03-05|수리비||3|0|0|0"));
    presenter().answer({msg::vbCancel});
    typeAt(3, 2, QStringLiteral("없는것"));
    EXPECT_EQ(cell(3, 2), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_d")), QStringLiteral("1"));
}

// The serial, book and number boxes take digits alone, however they come —
// typed, pasted, composed by the input method, dropped (a drop takes the
// dropped number's digits in place of the box's text); leaving the box
// stores its number. A number past its column (INT) is refused by the box's
// name and stays for correcting; nothing is stored.
TEST_F(TaxTest, TheNumberBoxesTakeDigitsAloneWhateverThePath)
{
    TodayOverride today(QDate(2024, 3, 5));
    const QString code = QStringLiteral("240305070001");
    invoice(code, QStringLiteral("2024-03-05"), QStringLiteral("000001"), 1, 1, 1, 5, 2, 10);
    open();
    ASSERT_TRUE(w->LoadTax(code));
    enum Path { Typed, Pasted, Composed, Dropped };
    const char* const pathNames[] = {"typed", "pasted", "composed", "dropped"};
    const char* const columns[] = {"bookno", "issueno", "taxsn"};
    const QString tooLarge = QStringLiteral("「권」에는 0 ~ 2,147,483,647 사이의 수만 입력할 수 있습니다.");
    const struct {
        int box;
        Path path;
        const char* input;
        const char* shown;    // after leaving the box
        const char* stored;   // the box's column
        bool told = false;
    } cases[] = {
        {0, Typed, "12abc", "012", "12"},
        {0, Pasted, "3x4", "034", "34"},
        {0, Dropped, "가나9", "009", "9"},
        {0, Dropped, "abc", "009", "9"},
        {1, Composed, "가7", "007", "7"},
        {1, Pasted, "가나", "007", "7"},
        {2, Pasted, " 0 0 0 0 7 7 ", " 0 0 0 0 7 7 ", "77"},
        {2, Typed, "1234567", " 1 2 3 4 5 6 7 ", "1234567"},
        {0, Typed, "99999999999", "99999999999", "9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pathNames[c.path]) + " " + c.input + " into box " + std::to_string(c.box));
        presenter().reset();
        QLineEdit* field = w->htInputNo[c.box]->txtBox();
        const QString input = QString::fromUtf8(c.input);
        // A drop gives the box the focus by itself: leaving it saves what it took.
        if (c.path == Dropped) controlstest::dropText(field, input, QPoint(2, field->height() / 2));
        else field->setFocus(Qt::TabFocusReason);
        if (c.path == Typed) controlstest::typeText(field, input);
        else if (c.path == Composed) controlstest::commitText(field, input);
        else if (c.path == Pasted) {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        w->txtInput0->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w->htInputNo[c.box]->Text().toStdString(), c.shown);
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM taxlist_m WHERE code = '%2'").arg(QString::fromLatin1(columns[c.box]), code)),
                  QString::fromUtf8(c.stored));
        EXPECT_EQ(presenter().texts(), c.told ? QStringList{tooLarge} : QStringList());
    }
}

using testsupport::AfterQuestion;

// After the product question: the keys and the click land in the cell the
// user meant.
class KeysAfterTheQuestion : public TaxTest, public ::testing::WithParamInterface<AfterQuestion> {};

TEST_P(KeysAfterTheQuestion, LandInTheCellTheUserMeant)
{
    const AfterQuestion& c = GetParam();
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));   // VAT separate
    ASSERT_NO_FATAL_FAILURE(keysAfterQuestion(c, {3, 5, 6}));
    EXPECT_EQ(line(w->TaxCode(), c.row).section(QLatin1Char('|'), 1), QString::fromUtf8(c.line));
}

INSTANTIATE_TEST_SUITE_P(TaxInvoice, KeysAfterTheQuestion, ::testing::ValuesIn(testsupport::VatLineCases()),
                         testsupport::AfterQuestionName);
