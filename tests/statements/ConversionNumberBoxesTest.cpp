// The conversion dialogs' book, number and serial boxes being typed in when
// a command is given, by its key, a click and a press then the release of its
// button alike: the invoice is made with the numbers the boxes hold once
// left; a number past what its column holds is refused once, by the box's
// name, with nothing written and the focus back in the box for correcting;
// closing the dialog reads no box and writes nothing, whatever the boxes hold.
#include "BoxTyping.h"
#include "CommandPress.h"
#include "StatementFixture.h"

#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "statements/FrmSaleSumToTax.h"
#include "statements/FrmSaleToTax.h"

#include <QPushButton>
#include <functional>
#include <string>

using namespace statements;
using sttest::StatementTest;
using testsupport::CommandWay;
using testsupport::kThreeWays;
using testsupport::presenter;
using testsupport::typeInto;
using testsupport::Way;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// What is typed into a number box (0 book, 1 number, 2 serial) over the
// proposal (serial 1, book 001, number 001).
struct Typed {
    int box;
    const char* keys;
    const char* shown;     // the box once left
    const char* stored;    // taxsn|bookno|issueno of the invoice; "" refused
};
const Typed kTyped[] = {
    {0, "7", "007", "1|7|1"},
    {2, "12", " 0 0 0 0 1 2 ", "12|1|1"},
    {1, "99999999999", "99999999999", ""},
};
const QString kRefused = u("「호」에는 0 ~ 2,147,483,647 사이의 수만 입력할 수 있습니다.");

// A dialog under test: the two dialogs' commands and what they answer.
struct Dialog {
    std::unique_ptr<ConversionDialog> d;
    QAbstractButton* issue;
    QKeyCombination issueKey;
    QAbstractButton* close;
    std::function<int()> printIndex;   // -1: the dialog has none
};

class ConversionNumberBoxesTest : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        setTodayForTests(QDate(2024, 5, 31));
    }
    void TearDown() override
    {
        setTodayForTests(QDate());
        StatementTest::TearDown();
    }
    void storeStatement()
    {
        db.execText(u("DELETE FROM sale_m; DELETE FROM sale_d; DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240521070001', 1, '000001', '2024-05-21')"));
        db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                      "VALUES ('240521070001', 1, 'A', 'EA', 3, 1000, 3000, 300)"));
    }
    // The one-statement dialog over the statement window showing the statement.
    Dialog oneStatement()
    {
        if (!w) open();
        EXPECT_TRUE(w->LoadSale(u("240521070001")));
        auto dlg = std::make_unique<FrmSaleToTax>();
        dlg->Load(w.get());
        Dialog out{nullptr, dlg->btnPrint, Qt::Key_F7, dlg->btnClose, [] { return -1; }};
        out.d = std::move(dlg);
        return out;
    }
    // The period dialog for 가나상사 in May 2024, each issue button with its key.
    Dialog periodSum(int index)
    {
        auto dlg = std::make_unique<FrmSaleSumToTax>();
        dlg->fbCust->setText(u("가나상사"));
        dlg->fbCust->setCode(u("000001"));
        FrmSaleSumToTax* raw = dlg.get();
        Dialog out{nullptr, dlg->btnPrint[index], index == 1 ? Qt::Key_F8 : Qt::Key_F9, dlg->btnClose,
                   [raw] { return raw->PrintIndex(); }};
        out.d = std::move(dlg);
        return out;
    }
    QString invoices()
    {
        return db.value(u("SELECT GROUP_CONCAT(CONCAT_WS('|', taxsn, bookno, issueno, issuedate)) FROM taxlist_m"));
    }
};

} // namespace

TEST_F(ConversionNumberBoxesTest, TheInvoiceTakesTheNumbersTheBoxesHoldOnceLeft)
{
    const struct {
        const char* name;
        std::function<Dialog()> make;
        int printIndex;
        const char* date;
    } dialogs[] = {
        {"the one-statement dialog", [this] { return oneStatement(); }, -1, "2024-05-21"},
        {"the period dialog, electronic", [this] { return periodSum(1); }, 1, "2024-05-31"},
        {"the period dialog, paper", [this] { return periodSum(0); }, 0, "2024-05-31"},
    };
    for (const auto& dlg : dialogs)
        for (const CommandWay& way : kThreeWays)
            for (const Typed& t : kTyped) {
                SCOPED_TRACE(std::string(dlg.name) + " by " + way.name + ", typed " + t.keys);
                storeStatement();
                presenter().reset();
                Dialog d = dlg.make();
                showActive(d.d.get());
                ASSERT_EQ(d.d->htInputNo[2]->Text() + u("|") + d.d->htInputNo[0]->Text() + u("|") + d.d->htInputNo[1]->Text(),
                          u(" 0 0 0 0 0 1 |001|001"));
                ZRText* box = d.d->htInputNo[t.box];
                typeInto(box, t.keys);
                ASSERT_EQ(box->Text(), QString::fromLatin1(t.keys));

                StatementRecorder sent;
                giveCommand(way.way, d.issueKey, d.issue);
                settle();

                EXPECT_EQ(box->Text(), QString::fromLatin1(t.shown));
                if (*t.stored) {
                    EXPECT_EQ(invoices(), u(t.stored) + u("|") + u(dlg.date));
                    EXPECT_EQ(d.d->TaxNo(), db.value(u("SELECT code FROM taxlist_m")));
                    EXPECT_FALSE(d.d->isVisible());
                    EXPECT_EQ(d.printIndex(), dlg.printIndex);
                    EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
                    continue;
                }
                // Refused: once, nothing sent that writes, the dialog as it was
                // with the focus in the box.
                EXPECT_EQ(presenter().texts(), QStringList{kRefused});
                EXPECT_EQ(sent.count(u("INSERT")) + sent.count(u("UPDATE")) + sent.count(u("DELETE")), 0)
                    << sent.statements().join(u("\n")).toStdString();
                EXPECT_EQ(invoices(), QString());
                EXPECT_TRUE(d.d->isVisible());
                EXPECT_EQ(d.d->TaxNo(), QString());
                EXPECT_EQ(QApplication::focusWidget(), box->txtBox());
                // Corrected, the same command makes the invoice.
                QTest::keyClicks(box->txtBox(), u("5"));
                presenter().reset();
                giveCommand(way.way, d.issueKey, d.issue);
                settle();
                EXPECT_EQ(invoices(), u("1|1|5|") + u(dlg.date));
                EXPECT_FALSE(d.d->isVisible());
                EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
            }
}

TEST_F(ConversionNumberBoxesTest, ClosingReadsNoBoxAndWritesNothing)
{
    const struct {
        const char* name;
        std::function<Dialog()> make;
    } dialogs[] = {
        {"the one-statement dialog", [this] { return oneStatement(); }},
        {"the period dialog", [this] { return periodSum(0); }},
    };
    const struct {
        const char* name;
        std::function<void(Dialog&)> close;
    } closings[] = {
        {"닫기 by Alt+C", [](Dialog& d) { giveCommand(Way::Key, Qt::ALT | Qt::Key_C, d.close); }},
        {"닫기 by a click", [](Dialog& d) { giveCommand(Way::Click, {}, d.close); }},
        {"닫기 by a press, then the release", [](Dialog& d) { giveCommand(Way::PressRelease, {}, d.close); }},
        {"Escape", [](Dialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"the close box", [](Dialog& d) { d.d->close(); }},
    };
    for (const auto& dlg : dialogs)
        for (const auto& c : closings)
            for (const Typed& t : kTyped) {
                SCOPED_TRACE(std::string(dlg.name) + ", " + c.name + ", typed " + t.keys);
                storeStatement();
                presenter().reset();
                Dialog d = dlg.make();
                showActive(d.d.get());
                typeInto(d.d->htInputNo[t.box], t.keys);

                StatementRecorder sent;
                c.close(d);
                settle();

                EXPECT_FALSE(d.d->isVisible());
                EXPECT_EQ(d.d->TaxNo(), QString());
                EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
                EXPECT_EQ(sent.count(u("INSERT")) + sent.count(u("UPDATE")) + sent.count(u("DELETE")), 0);
                EXPECT_EQ(invoices(), QString());
                EXPECT_EQ(db.value(u("SELECT taxlistno FROM sale_m")), QString());
            }
}
