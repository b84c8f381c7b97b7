// Statements made into tax invoices: the one-statement dialog and its hand-off
// from the statement window's issue buttons (through the window registry),
// the period sum, their numbers, names, tax type and blank count, the link of
// exactly the statements converted, the refusals, and a conversion again
// after the invoice went.
#include "SecondUser.h"
#include "StatementFixture.h"
#include "TaxWindowStandIn.h"

#include "core/settings/ConfigKeys.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "statements/FrmSaleSumToTax.h"
#include "statements/FrmSaleToTax.h"
#include "statements/SaleToTax.h"
#include "statements/StatementsWindows.h"
#include "core/db/RowWrite.h"
#include "documents/DocumentLines.h"
#include "documents/InvoiceRecords.h"
#include "documents/StoredDocument.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace statements;
using sttest::StatementTest;
using testsupport::TaxWindowStandIn;
using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class SaleToTaxTest : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        // The list of calls is static and outlives each test, so it is emptied here; otherwise a
        // hand-over from an earlier test would be counted in this one.
        TaxWindowStandIn::calls.clear();
        RegisterStatementsWindows();
    }
    void TearDown() override
    {
        forms::unload(QString::fromUtf8(winname::kTax));
        tax.reset();
        for (const char* name : {winname::kSale, winname::kSaleBatch, winname::kSaleToTax, winname::kSaleSumToTax})
            winreg::unregisterFactory(QString::fromUtf8(name));
        StatementTest::TearDown();
    }

    // Figures are whole numbers of int range. Tests that need decimals or very large amounts
    // insert a plain line first and then change it with an UPDATE.
    struct Line {
        const char* item;
        const char* unit;
        int qty, price, amount, tax;
    };
    // A statement of customer 000001 with its lines.
    void statement(const QString& code, const QString& date, std::initializer_list<Line> lines, long office = 1,
                   const QString& ccode = QStringLiteral("000001"), const QString& taxlistno = QString())
    {
        // Without a taxlistno the null QString becomes an empty text in the SQL, so the statement
        // is stored as not yet converted. The values are pasted in unescaped and must not hold a
        // quote.
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, taxlistno) VALUES ('%1', %2, '%3', '%4', '%5')")
                        .arg(code, QString::number(office), ccode, date, taxlistno));
        // Lines are numbered from 1 in list order, which decides whose item names the invoice. An
        // empty list leaves a header without lines, a case the period sum uses.
        int seq = 0;
        for (const Line& l : lines)
            db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES ('%1', %2, '%3', '%4', %5, %6, %7, %8)")
                            .arg(code, QString::number(++seq), u(l.item), u(l.unit), QString::number(l.qty),
                                 QString::number(l.price), QString::number(l.amount), QString::number(l.tax)));
    }
    QString row(const QString& sql) { return db.value(sql); }
    QString header(const QString& code)
    {
        // One joined text lets a single comparison cover the whole header. CONCAT_WS keeps empty
        // texts but skips NULL, so an empty remark shows as two bars in a row, while a NULL column
        // would shift the fields after it.
        return row(u("SELECT CONCAT_WS('|', taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, issuedate, blank, bigo, "
                     "recved) FROM taxlist_m WHERE code = '%1'").arg(code));
    }
    QString line(const QString& code)
    {
        // The cast to DOUBLE drops trailing zeros, so a stored 3.000 reads as 3 and 2502.50 as
        // 2502.5, whatever decimals the columns have.
        return row(u("SELECT CONCAT_WS('|', seq, dealdate, pname, unit, CAST(qnt AS DOUBLE), CAST(price AS DOUBLE), "
                     "CAST(amount AS DOUBLE), CAST(tax AS DOUBLE)) FROM taxlist_d WHERE code = '%1'").arg(code));
    }
    QString linkOf(const QString& slip) { return row(u("SELECT taxlistno FROM sale_m WHERE code = '%1'").arg(slip)); }
    // Acts on the modal dialog the next issue button opens.
    void onDialog(std::function<void(QDialog&)> act)
    {
        // The issue call blocks inside the modal dialog, so the action has to be queued before it;
        // the zero timer fires once the dialog's event loop runs. The action is captured by copy
        // because this function has returned by then. With no modal dialog open, nothing is done.
        QTimer::singleShot(0, [act] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*d);
        });
    }
    void registerTaxStandIn()
    {
        // The factory stays registered as long as this object lives, so it is held in the fixture
        // and not in a local that would end with this call.
        tax = std::make_unique<winreg::ScopedFactory>(QString::fromUtf8(winname::kTax),
                                                      [](QWidget* p) { return new TaxWindowStandIn(p); });
    }

    std::unique_ptr<winreg::ScopedFactory> tax;
};

} // namespace

TEST(SaleToTaxRules, BlankCountAndItemName)
{
    // The blank boxes count the amount as plain number text at the amount decimals.
    EXPECT_EQ(ConversionBlankCount(Decimal::fromText(u("1234567.000")), 0), 4);
    // Eleven boxes less the length of the text: 1234.5 rounds to "1235" at no decimals, four
    // characters, which leaves 7.
    EXPECT_EQ(ConversionBlankCount(Decimal::fromText(u("1234.5")), 0), 7);   // "1235"
    // The decimal point takes a box as well: six characters leave 5.
    EXPECT_EQ(ConversionBlankCount(Decimal::fromText(u("1234.5")), 2), 5);   // "1234.5"
    // The minus sign takes a box too: "-3000" has five characters, so 6 stay blank.
    EXPECT_EQ(ConversionBlankCount(Decimal::fromText(u("-3000")), 0), 6);
    EXPECT_EQ(ConversionItemName(u("볼펜"), 1), u("볼펜"));
    // The number in the name counts the other lines, so three lines read as the first item and 2
    // more.
    EXPECT_EQ(ConversionItemName(u("볼펜"), 3), u("볼펜 외 2건"));
}

TEST_F(SaleToTaxTest, OneStatementBecomesOneInvoice)
{
    // The header text holds only the two fields that differ between the cases; the rest of the
    // header is the same but for the running number.
    struct Case {
        const char* name;
        std::initializer_list<Line> lines;
        const char* header;   // taxtype|blank
        const char* line;
    } cases[] = {
        {"one line", {{"A", "EA", 3, 1000, 3000, 300}}, "1|7", "1|05-21|A|EA|3|1000|3000|300"},
        {"three lines", {{"A", "EA", 3, 1000, 3000, 300}, {"B", "", 1, 500, 500, 50}, {"C", "BOX", 2, 100, 200, 20}},
         "1|7", "1|05-21|A 외 2건||0|0|3700|370"},
        {"exempt", {{"쌀", "KG", 10, 3000, 30000, 0}}, "0|6", "1|05-21|쌀|KG|10|3000|30000|0"},
    };
    // The tax window numbers across years here; the dialog keeps to the issue year.
    cfg::Save(QString::fromUtf8(cfg::kMCodeSetting), u("1"));
    // An invoice of the year before with high numbers. Were it counted, the first invoice below
    // would not get number 1.
    db.exec("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, issuedate) VALUES ('230101070001', 9, 4, 999, 1, 1, '2023-01-01')");
    // Serves as the end of the statement code and as the expected invoice number: the invoices of
    // earlier cases stay stored, so the third case expects number 3.
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString slip = u("2405210700%1").arg(++k, 2, 10, QLatin1Char('0'));
        statement(slip, u("2024-05-21"), c.lines);
        open();
        ASSERT_TRUE(w->LoadSale(slip));
        FrmSaleToTax dlg;
        dlg.Load(w.get());
        EXPECT_EQ(dlg.hdField0->Text(), u("2024-05-21"));
        // The number is shown in six places padded with zeros, with a blank around each digit.
        EXPECT_EQ(dlg.htInputNo[2]->Text(), u(" 0 0 0 0 0 %1 ").arg(k));
        EXPECT_EQ(dlg.htInputNo[0]->Text(), u("001"));
        EXPECT_EQ(dlg.htInputNo[1]->Text(), u("%1").arg(k, 3, 10, QLatin1Char('0')));
        // The receipt choice is the last field of the header text, expected as 0.
        dlg.optRecv[0]->setChecked(true);
        dlg.txtInput0->setPlainText(u("메모"));
        ASSERT_TRUE(dlg.MakeTaxInvoice());
        const QString code = dlg.TaxNo();
        EXPECT_TRUE(code.startsWith(u("24052107"))) << code.toStdString();
        // The first arg fills both places of %1, the serial and the issue number; the second fills
        // %2 with the tax type and %3 with the blank count. The first case gives
        // "1|1|1|1|1|0|1|000001|2024-05-21|7|메모|0".
        EXPECT_EQ(header(code), u("%1|1|%1|1|1|0|%2|000001|2024-05-21|%3|메모|0")
                                    .arg(k)
                                    .arg(u(c.header).section('|', 0, 0), u(c.header).section('|', 1, 1)));
        // Several lines are folded into one: 3000 + 500 + 200 = 3700 with tax 370. Unit, quantity
        // and price have no common value there, so they are stored empty and as 0.
        EXPECT_EQ(line(code), u(c.line));
        EXPECT_EQ(linkOf(slip), code) << "invoice and link are one unit";
    }
}

// The invoice takes what is stored: a statement another user has changed
// since the window loaded it makes no invoice, and the user is told.
TEST_F(SaleToTaxTest, AStatementChangedSinceItWasShownMakesNoInvoice)
{
    // Each change raises rev together with its data. The cases touch the lines, an amount and the
    // header in turn, so a refusal is shown for each part of a statement.
    const struct {
        const char* what;
        const char* change;   // another user's change of the shown statement
    } cases[] = {
        {"a line added", "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) VALUES ('240521070001', 2, 'B', 1, 1000, 1000, 100);"
                         "UPDATE sale_m SET rev = rev + 1"},
        {"an amount changed", "UPDATE sale_d SET amount = 5000; UPDATE sale_m SET rev = rev + 1"},
        {"the customer changed", "UPDATE sale_m SET ccode = '000002', rev = rev + 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use one statement code again and again, so the statement of the previous turn
        // has to go first.
        db.exec("DELETE FROM sale_m");
        statement(u("240521070001"), u("2024-05-21"), {{"A", "EA", 1, 2000, 2000, 200}});
        open();
        ASSERT_TRUE(w->LoadSale(u("240521070001")));
        FrmSaleToTax dlg;
        // The order matters: the dialog takes the statement as the window shows it, and only then
        // does the other user's change reach the database.
        dlg.Load(w.get());
        db.execText(QString::fromUtf8(c.change));
        presenter().reset();
        EXPECT_FALSE(dlg.MakeTaxInvoice());
        EXPECT_EQ(presenter().texts(), QStringList{StatementsChangedText()});
        // The count and the empty link together show that the refusal left neither an invoice nor
        // a half-made link.
        EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("0"));
        EXPECT_EQ(linkOf(u("240521070001")), QString());
    }
}

// Sums beyond what the program can hold are refused by name, before
// anything of the statement is shown or any invoice made.
TEST_F(SaleToTaxTest, TotalsBeyondWhatTheProgramHoldsAreRefusedByName)
{
    const Line big{"A", "EA", 1, 0, 0, 0};
    statement(u("240521070001"), u("2024-05-21"), {big, big, big, big, big, big, big, big, big, big});
    // Set by SQL because the amount is beyond the int of Line. Each line has 15 digits, but ten of
    // them add up to 9999999999999990, which has 16; only the sum is out of range.
    db.exec("UPDATE sale_d SET amount = 999999999999999");
    open();
    presenter().reset();
    EXPECT_FALSE(w->LoadSale(u("240521070001")));
    EXPECT_EQ(presenter().texts(), QStringList{documents::TotalOutOfRangeText(u("공급가액 합계"))});
    // A refused load leaves the window without a statement code and with an empty first line, not
    // with part of the statement.
    EXPECT_EQ(w->SlipCode(), QString());
    EXPECT_EQ(w->detail().text(2, 1), QString());

    // The period sum adds up the stored statements itself and needs no loaded window, so it has to
    // meet the limit on its own; its message names another total.
    FrmSaleSumToTax sum;
    sum.fbCust->setText(u("가나상사"));
    sum.fbCust->setCode(u("000001"));
    sum.hmDate->SetText1(u("2024-05-01"));
    sum.hmDate->SetText2(u("2024-05-31"));
    sum.hdField0->SetText(u("2024-05-31"));
    presenter().reset();
    EXPECT_FALSE(sum.MakeTaxInvoice(0));
    EXPECT_EQ(presenter().texts(), QStringList{documents::TotalOutOfRangeText(u("합계금액"))});
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("0"));
}

TEST_F(SaleToTaxTest, TheIssueButtonsConvertOnceLinkAndHandTheInvoiceOver)
{
    registerTaxStandIn();
    statement(u("240521070001"), u("2024-05-21"), {{"A", "EA", 3, 1000, 3000, 300}});
    open();
    // Nothing shown: the notice and nothing else.
    w->IssueTaxInvoice(0);
    EXPECT_EQ(presenter().last().text, u("입력된 내용이 없습니다. 먼저 명세표 내역을 입력하세요.\r\n\r\n"
                                         "입력된 명세표 내역에 대한 계산서를 발행하는 기능입니다."));
    ASSERT_TRUE(w->LoadSale(u("240521070001")));
    ASSERT_TRUE(w->btnPrintTax[0]->isEnabled());
    // Closing the dialog writes nothing.
    onDialog([](QDialog& d) { d.findChild<QPushButton*>(u("btnClose"))->click(); });
    w->IssueTaxInvoice(0);
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("0"));
    EXPECT_TRUE(TaxWindowStandIn::calls.isEmpty());
    // F9: the invoice, the link, the label, the paper print.
    showActive(w.get());
    // Queued before the key press, since the press does not return until the dialog has closed.
    onDialog([](QDialog& d) { d.findChild<QPushButton*>(u("btnPrint"))->click(); });
    QTest::keyClick(w.get(), Qt::Key_F9);
    const QString code = row(u("SELECT code FROM taxlist_m"));
    ASSERT_FALSE(code.isEmpty()) << presenter().texts().join('|').toStdString() << TaxWindowStandIn::calls.join('|').toStdString();
    EXPECT_EQ(linkOf(u("240521070001")), code);
    EXPECT_EQ(w->lblDispTax->text(), u("(계산서 발행분)"));
    // The label carries the invoice code as its tag next to the text the user sees, so both have
    // to follow the conversion.
    EXPECT_EQ(w->lblDispTax->property("tag").toString(), code);
    EXPECT_EQ(TaxWindowStandIn::calls, QStringList{code + u("/0")});
    // The relay's button on a converted statement opens no dialog.
    w->IssueTaxInvoice(2);
    // No dialog action is queued here: the linked invoice goes straight to the tax window with the
    // new index, and a dialog opening by mistake would block the test.
    EXPECT_EQ(TaxWindowStandIn::calls.last(), code + u("/2"));
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("1"));
    // The link is the window's own change: it goes on with the statement.
    presenter().reset();
    typeAt(4, 1, u("4"));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join('|').toStdString();
    // rev stands at 2 after the link and this save. If the window had not taken over the revision
    // its own link produced, the edit would be refused as another user's change.
    EXPECT_EQ(row(u("SELECT CONCAT(rev, '/', CAST(qnt AS SIGNED)) FROM sale_m m JOIN sale_d d ON d.code = m.code")), u("2/4"));

    // The invoice deleted elsewhere (its statements set free): the window,
    // which shows the statement as it was, is refused; loaded again, the
    // statement converts again.
    {
        documents::StoredDocument invoice(documents::TaxInvoiceTables());
        ASSERT_EQ(invoice.load(code), documents::StoredDocument::Read::Found);
        // Setting the statements free is passed in as a step of the delete, so the invoice does
        // not go while its statements still point to it.
        ASSERT_TRUE(invoice.deleteDocument([&] { return documents::UnlinkStatements(code); }).done());
    }
    presenter().reset();
    // The refusal leaves the dialog open, so it must also be closed; otherwise the issue call
    // would never return.
    onDialog([](QDialog& d) {
        d.findChild<QPushButton*>(u("btnPrint"))->click();
        d.findChild<QPushButton*>(u("btnClose"))->click();
    });
    w->IssueTaxInvoice(1);
    EXPECT_EQ(presenter().texts(), QStringList{u("명세표 자료가 변경되어 계산서를 발행하지 못했습니다. 다시 조회후 발행하세요.")});
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("0"));
    // Loading again brings in the present state of the statement, without which the next attempt
    // would be refused in the same way.
    ASSERT_TRUE(w->LoadSale(u("240521070001")));
    onDialog([](QDialog& d) { d.findChild<QPushButton*>(u("btnPrint"))->click(); });
    w->IssueTaxInvoice(1);
    const QString again = row(u("SELECT code FROM taxlist_m"));
    EXPECT_FALSE(again.isEmpty());
    // The new code is not compared with the first one; what counts is that the link and the
    // hand-over name the same new invoice.
    EXPECT_EQ(linkOf(u("240521070001")), again);
    EXPECT_EQ(TaxWindowStandIn::calls.last(), again + u("/1"));
}

// The issue keys and buttons end the edit the user is in before the
// statement is read as stored: an amount whose cell editor is still open is
// stored through its save and becomes the invoice's, made once.
TEST_F(SaleToTaxTest, TheIssueKeysEndTheEditFirstAndTheInvoiceHasWhatWasTyped)
{
    registerTaxStandIn();
    // The index is the print index the tax window must receive. The keys go to the widget with the
    // focus, which is the open cell editor and not the window, because that is where a user's key
    // press lands.
    const struct {
        const char* name;
        int index;
        std::function<void(FrmSlip_sale&)> press;
    } triggers[] = {
        {"F9", 0, [](FrmSlip_sale&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); }},
        {"F8", 1, [](FrmSlip_sale&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8); }},
        {"F7", 2, [](FrmSlip_sale&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7); }},
        {"the paper button", 0, [](FrmSlip_sale& w) { QTest::mouseClick(w.btnPrintTax[0], Qt::LeftButton); }},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.name);
        // Each trigger starts from empty tables, so the later query without a condition can find
        // only the invoice of this turn.
        db.execText(u("DELETE FROM sale_m; DELETE FROM sale_d; DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
        TaxWindowStandIn::calls.clear();
        statement(u("240521070001"), u("2024-05-21"), {{"A", "EA", 3, 1000, 3000, 300}});
        open();
        ASSERT_TRUE(w->LoadSale(u("240521070001")));
        // 4321 is typed over the amount of 3000 but not yet stored, so an invoice read from the
        // database too early would still carry 3000.
        ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w->spDetl, 6, 1, u("4321")));
        presenter().reset();
        onDialog([](QDialog& d) { d.findChild<QPushButton*>(u("btnPrint"))->click(); });
        t.press(*w);
        QApplication::processEvents();
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join('|').toStdString();
        // Typing an amount changes neither the tax nor the price: 300 and 1000 stay as stored.
        EXPECT_EQ(row(u("SELECT CONCAT_WS('|', CAST(amount AS SIGNED), CAST(tax AS SIGNED)) FROM sale_d")), u("4321|300"));
        const QString code = row(u("SELECT code FROM taxlist_m"));
        ASSERT_FALSE(code.isEmpty());
        EXPECT_EQ(line(code), u("1|05-21|A|EA|3|1000|4321|300"));
        // One header and one line show that ending the edit and issuing did not set off a second
        // conversion.
        EXPECT_EQ(row(u("SELECT CONCAT((SELECT COUNT(*) FROM taxlist_m), '/', (SELECT COUNT(*) FROM taxlist_d))")), u("1/1"));
        EXPECT_EQ(linkOf(u("240521070001")), code);
        EXPECT_EQ(TaxWindowStandIn::calls, QStringList{code + QLatin1Char('/') + QString::number(t.index)});
    }
}

// A statement stored with decimals finer than the window shows (a setting
// lowered after saving, imported data) is no changed statement: its invoice
// takes the stored figures.
TEST_F(SaleToTaxTest, AStatementFinerThanTheWindowShowsBecomesAnInvoiceOfItsStoredFigures)
{
    registerTaxStandIn();
    statement(u("240521070001"), u("2024-05-21"), {{"A", "EA", 3, 1000, 3000, 300}});
    // The figures fit together, 2.5 x 1001 = 2502.5 and a tenth of it 250.25, but the window can
    // show them only rounded.
    db.exec("UPDATE sale_d SET qnt = 2.5, price = 1001, amount = 2502.5, tax = 250.25");
    open();
    ASSERT_TRUE(w->LoadSale(u("240521070001")));
    ASSERT_EQ(cell(6, 1), u("2503"));   // shown at the window's whole-number decimals
    onDialog([](QDialog& d) {
        // After a successful issue the dialog is gone and needs no closing. The second click is
        // for a refusal, so that the test then fails on its checks and does not hang in the
        // dialog.
        d.findChild<QPushButton*>(u("btnPrint"))->click();
        if (d.isVisible()) d.findChild<QPushButton*>(u("btnClose"))->click();   // refused: the dialog stays
    });
    w->IssueTaxInvoice(1);
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join('|').toStdString();
    const QString code = row(u("SELECT code FROM taxlist_m"));
    ASSERT_FALSE(code.isEmpty());
    // The invoice carries 2502.5 and not the 2503 on the screen: the figures come from the stored
    // rows, not from the cells.
    EXPECT_EQ(line(code), u("1|05-21|A|EA|2.5|1001|2502.5|250.25"));
    EXPECT_EQ(linkOf(u("240521070001")), code);
}

TEST_F(SaleToTaxTest, AStatementConvertedMeanwhileKeepsItsInvoice)
{
    registerTaxStandIn();
    statement(u("240521070001"), u("2024-05-21"), {{"A", "EA", 3, 1000, 3000, 300}});
    open();
    ASSERT_TRUE(w->LoadSale(u("240521070001")));
    // Another workstation links it while the dialog is open.
    onDialog([this](QDialog& d) {
        // This update sets only the link and leaves rev as it was, so the revision alone cannot
        // give the change away.
        db.exec("UPDATE sale_m SET taxlistno = '240521990001'");
        d.findChild<QPushButton*>(u("btnPrint"))->click();
        // The dialog stays after the refusal.
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton*>(u("btnClose"))->click();
    });
    w->IssueTaxInvoice(0);
    EXPECT_EQ(presenter().last().text, u("명세표 자료가 변경되어 계산서를 발행하지 못했습니다. 다시 조회후 발행하세요."));
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("0"));
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_d")), u("0"));
    // The other workstation's link must survive the refusal and not be overwritten or cleared.
    EXPECT_EQ(linkOf(u("240521070001")), u("240521990001"));
    EXPECT_TRUE(TaxWindowStandIn::calls.isEmpty());
}

TEST_F(SaleToTaxTest, APeriodSumLinksExactlyItsStatements)
{
    customer(u("000003"), u("마바상사"), 2);
    // Three statements with 2, 1 and 3 lines make up the invoice: 3 x 1000 + 10 + 20 + 30 = 3060,
    // with tax 3 x 100 + 1 + 2 + 3 = 306.
    statement(u("240503070001"), u("2024-05-03"), {{"볼펜", "EA", 2, 500, 1000, 100}, {"공책", "EA", 1, 1000, 1000, 100}});
    // Stored after the statement above but with the smaller code, so its item names the invoice
    // only if the statements are ordered by code.
    statement(u("240502070001"), u("2024-05-02"), {{"연필", "EA", 10, 100, 1000, 100}}, 2);   // another office
    statement(u("240504070001"), u("2024-05-04"), {{"A", "", 1, 10, 10, 1}, {"B", "", 1, 20, 20, 2}, {"C", "", 1, 30, 30, 3}});
    statement(u("240505070001"), u("2024-05-05"), {});                                          // no lines
    // This statement is already linked, the next belongs to another customer and the last lies
    // after the period. Their amounts are large enough that any of them slipping into the sum
    // would show at once.
    statement(u("240506070001"), u("2024-05-06"), {{"X", "", 1, 9999, 9999, 999}}, 1, u("000001"), u("240401070001"));
    statement(u("240507070001"), u("2024-05-07"), {{"Y", "", 1, 7777, 7777, 777}}, 1, u("000003"));
    statement(u("240601070001"), u("2024-06-01"), {{"Z", "", 1, 5555, 5555, 555}});
    FrmSaleSumToTax dlg;
    EXPECT_EQ(dlg.hdField0->Text(), Today().toString(u("yyyy-MM-dd")));
    // No customer.
    EXPECT_FALSE(dlg.MakeTaxInvoice(0));
    EXPECT_EQ(presenter().last().text, u("거래처를 입력하세요."));
    dlg.fbCust->setText(u("가나상사"));
    dlg.fbCust->setCode(u("000001"));
    dlg.hmDate->SetText1(u("2024-05-01"));
    dlg.hmDate->SetText2(u("2024-05-31"));
    dlg.hdField0->SetText(u("2024-05-31"));
    dlg.NewTaxNumber(1);
    // The argument is the print index, kept by the dialog and read back through PrintIndex for the
    // window that prints.
    ASSERT_TRUE(dlg.MakeTaxInvoice(1));
    const QString code = dlg.TaxNo();
    EXPECT_EQ(dlg.PrintIndex(), 1);
    // Six lines of three statements with lines: the item of the smallest code's first line.
    EXPECT_EQ(header(code), u("1|1|1|1|1|0|1|000001|2024-05-31|7||1"));
    // Six lines in all give the first item and 5 more. The line carries the issue date, not a date
    // of the statements.
    EXPECT_EQ(line(code), u("1|05-31|연필 외 5건||0|0|3060|306"));
    // The statement of the other office and the one without lines are linked too. The latter adds
    // nothing to the sum, but left unlinked it would still count as not converted.
    for (const char* slip : {"240503070001", "240502070001", "240504070001", "240505070001"})
        EXPECT_EQ(linkOf(u(slip)), code) << slip;
    EXPECT_EQ(linkOf(u("240506070001")), u("240401070001"));
    EXPECT_EQ(linkOf(u("240507070001")), QString());
    EXPECT_EQ(linkOf(u("240601070001")), QString());

    // Everything of the period is linked now.
    FrmSaleSumToTax again;
    // The code alone selects the customer here; the name is not filled in.
    again.fbCust->setCode(u("000001"));
    again.hmDate->SetText1(u("2024-05-01"));
    again.hmDate->SetText2(u("2024-05-31"));
    EXPECT_FALSE(again.MakeTaxInvoice(0));
    EXPECT_EQ(presenter().last().text, u("기간내 계산서가 발행되지 않은 명세서자료가 존재하지 않습니다."));
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("1"));
}

TEST_F(SaleToTaxTest, ALinkThatFallsShortLeavesNothing)
{
    statement(u("240503070001"), u("2024-05-03"), {{"볼펜", "EA", 2, 500, 1000, 100}});
    statement(u("240504070001"), u("2024-05-04"), {{"공책", "EA", 1, 1000, 1000, 100}}, 1, u("000001"), u("240401070009"));
    // The draft is filled by hand because the selection below leaves it untouched; its figures do
    // not matter to the outcome.
    InvoiceDraft d;
    d.issueDate = u("2024-05-31");
    d.ccode = u("000001");
    d.pname = u("볼펜");
    d.amount = Decimal::fromInt(2000);
    // The selection claims both statements although the second already has an invoice. Only one of
    // the two can then be linked, and that shortfall must undo the invoice and the first link.
    const StatementSelection both = [](InvoiceDraft&, QStringList& slips) {
        slips = {u("240503070001"), u("240504070001")};
        return MakeResult::Made;
    };
    QString code;
    EXPECT_EQ(MakeInvoiceFromStatements(d, both, 0, code), MakeResult::StatementsChanged);
    // The caller gets no code for an invoice that was undone, so it cannot hand over one that does
    // not exist.
    EXPECT_EQ(code, QString());
    EXPECT_EQ(linkOf(u("240503070001")), QString());
    EXPECT_EQ(linkOf(u("240504070001")), u("240401070009")) << "another invoice's link stays";
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m")), u("0"));
    EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_d")), u("0"));
    // The function reports only through its result; telling the user is left to the dialogs.
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(SaleToTaxTest, TheRegistrationEnablesTheButtons)
{
    // The fixture has registered the windows before this one opens, which is what the buttons'
    // enabled state depends on.
    open();
    for (QPushButton* b : w->btnPrintTax) EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(w->btnPrintSale2->isEnabled());
    EXPECT_TRUE(w->btnPrintSale->isEnabled());
    EXPECT_TRUE(w->btnPrint2->isEnabled());
    // Made by name and reached only as a QWidget, through properties and child names, so callers
    // need not know the dialog's class.
    QWidget* sum = winreg::create(QString::fromUtf8(winname::kSaleSumToTax));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->property("TaxNo").toString(), QString());
    EXPECT_EQ(sum->property("PrintIndex").toInt(), 0);
    EXPECT_NE(sum->findChild<QWidget*>(u("fbCust")), nullptr);
    // The created window belongs to the caller, here the test.
    delete sum;
}

// Another user makes the statement shown into an invoice (alone, or with its
// period) or deletes the invoice it was made into, after this window loaded
// it: the window's next save is refused with the one text and writes
// nothing, the invoice stays equal to its statements, and the window shows
// the statement as it now is; typed again, the save goes through.
TEST_F(SaleToTaxTest, AWindowLoadedBeforeAnotherUsersConversionOrInvoiceDeleteIsRefusedAndReloads)
{
    enum Other { MadeAlone, MadeWithItsPeriod, InvoiceDeleted };
    const struct {
        const char* what;
        Other other;
        const char* label;   // the window's invoice label after its reload
    } cases[] = {
        {"made into an invoice alone", MadeAlone, "(계산서 발행분)"},
        {"made into an invoice with its period", MadeWithItsPeriod, "(계산서 발행분)"},
        {"its invoice deleted", InvoiceDeleted, "(계산서 미발행분)"},
    };
    // The window's list shows the statement's month.
    const TodayOverride today(QDate(2024, 5, 21));
    const QString slip = u("240521070001");
    // Another user's conversion of the statement, on their connection.
    const auto convert = [&](bool alone) {
        // The draft equals the one line of the statement, so the later comparison of invoice and
        // statement sums holds unless the refused save changes something.
        InvoiceDraft d;
        d.issueDate = u("2024-05-21");
        d.ccode = u("000001");
        d.pname = u("A");
        d.unit = u("EA");
        d.qnt = Decimal::fromInt(3);
        d.price = Decimal::fromInt(1000);
        d.amount = Decimal::fromInt(3000);
        d.tax = Decimal::fromInt(300);
        // The other user reads the statement afresh, so the revision and identity passed on are
        // current and the conversion is accepted. The period selection finds its statements by
        // date and customer and needs neither.
        documents::StoredDocument loaded(documents::StatementTables());
        EXPECT_EQ(loaded.load(slip), documents::StoredDocument::Read::Found);
        const StatementSelection select = alone ? OneStatement(slip, loaded.revision(), loaded.identity())
                                                : PeriodStatements(u("2024-05-01"), u("2024-05-31"), u("000001"));
        QString code;
        // EXPECT and not ASSERT, because the lambda returns the code and a fatal assertion needs a
        // function returning void.
        EXPECT_EQ(MakeInvoiceFromStatements(d, select, 0, code), MakeResult::Made);
        return code;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM taxlist_m");
        db.exec("DELETE FROM sale_m");
        statement(slip, u("2024-05-21"), {{"A", "EA", 3, 1000, 3000, 300}});
        testsupport::SecondUser other(db.name());
        QString invoice;
        // For the delete case the invoice has to exist before the window loads, so that the window
        // shows a converted statement; in the other two cases the conversion comes after the load.
        if (c.other == InvoiceDeleted) other.act([&] { invoice = convert(true); });
        open();
        ASSERT_TRUE(w->LoadSale(slip));
        other.act([&] {
            if (c.other != InvoiceDeleted) {
                invoice = convert(c.other == MadeAlone);
                return;
            }
            documents::StoredDocument shown(documents::TaxInvoiceTables());
            ASSERT_EQ(shown.load(invoice), documents::StoredDocument::Read::Found);
            ASSERT_TRUE(shown.deleteDocument([&] { return documents::UnlinkStatements(invoice); }).done());
        });

        presenter().reset();
        // The window still holds the state from before the other user's action, so this edit tries
        // to save over a newer statement.
        typeAt(4, 1, u("7"));
        EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
        // The quantity is still 3 and the amount 3000: the refused save wrote no part of the line.
        EXPECT_EQ(row(u("SELECT GROUP_CONCAT(CONCAT_WS(':', seq, pname, CAST(qnt AS SIGNED), CAST(amount AS SIGNED), "
                        "CAST(tax AS SIGNED))) FROM sale_d")),
                  u("1:A:3:3000:300"));
        // Every invoice made from statements holds what they hold.
        EXPECT_EQ(row(u("SELECT COUNT(*) FROM taxlist_m m WHERE m.immd = 0 AND (SELECT CONCAT(SUM(amount), '/', SUM(tax)) "
                        "FROM taxlist_d WHERE code = m.code) <> (SELECT CONCAT(SUM(d.amount), '/', SUM(d.tax)) FROM sale_m s "
                        "JOIN sale_d d ON d.code = s.code WHERE s.taxlistno = m.code)")),
                  u("0"));
        // The refused save must not bring back the link to the deleted invoice, nor drop the link
        // to the new one.
        EXPECT_EQ(linkOf(slip), c.other == InvoiceDeleted ? QString() : invoice);
        // Pending events run first, so that a reload queued by the refusal is done before the
        // window is checked.
        QApplication::processEvents();
        EXPECT_EQ(w->SlipCode(), slip);
        EXPECT_EQ(w->lblDispTax->text(), u(c.label));

        presenter().reset();
        // The same edit now starts from the reloaded statement and is stored, with the amount
        // worked out anew: 7 x 1000 = 7000.
        typeAt(4, 1, u("7"));
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join('|').toStdString();
        EXPECT_EQ(row(u("SELECT CONCAT(CAST(qnt AS SIGNED), ':', CAST(amount AS SIGNED)) FROM sale_d")), u("7:7000"));
    }
}

