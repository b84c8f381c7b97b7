// A quantity or a unit price typed into a stored line of the statement or
// the tax invoice, whose save meets a killed connection (before the line's
// UPDATE): the failure is told by what failed and nothing is written, but it
// refused nothing the user typed. The line keeps the figure typed, with the
// amount and VAT made from it, for the next try: the other figure typed then
// stores the line with both. (Return has taken the invoice's keyboard to
// its next line: the first one, above it, is asked about, answered Yes.)
#include "taxinvoice/TaxFixture.h"

#include "core/db/cMySQL.h"
#include "core/text/Decimal.h"
#include "documents/DocumentForm.h"
#include "statements/FrmSlip_sale.h"
#include "statements/FrmSlip_sale_Common.h"
#include "taxinvoice/FrmSlip_tax_Common.h"

#include <functional>
#include <memory>
#include <string>

using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A figure as its shortest text ("3,000" and "3000.000" read "3000").
QString fig(const QString& text) { return Decimal::fromText(QString(text).remove(QLatin1Char(','))).toString(); }

// A stored statement and invoice of office 1 to customer 000001, one line of
// 1 x 1000 (VAT 100) each, on the invoice window's fixture.
class LineFigureKilled : public taxtest::TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, prebaln, curbaln) "
                      "VALUES ('240520070001', 1, '000001', '2024-05-20', 0, 1100);"
                      "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) VALUES ('240520070001', 1, '사과', 1, 1000, 1000, 100);"
                      "INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, ccode, issuedate) "
                      "VALUES ('240520070001', 12, 3, 45, 1, 1, 1, '000001', '2024-05-20');"
                      "INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) VALUES ('240520070001', 1, '사과', 1, 1000, 1000, 100)"));
    }
    void TearDown() override
    {
        window.reset();
        TaxTest::TearDown();
    }

    const QString kCode = QStringLiteral("240520070001");
    TodayOverride today{QDate(2024, 5, 20)};
    std::unique_ptr<QWidget> window;
};

// The line grid of a window and its figure columns.
struct Lines {
    spread::SpreadView* grid = nullptr;
    int qty = 0, price = 0, supply = 0, vat = 0;
};

} // namespace

TEST_F(LineFigureKilled, WhatWasTypedStaysForTheNextTry)
{
    const auto statement = [this]() -> Lines {
        auto* w = new statements::FrmSlip_sale;
        window.reset(w);
        showActive(w);
        EXPECT_TRUE(w->LoadSale(kCode));
        using namespace statements::salewindow;
        return {w->spDetl, cQty, cPrice, cSupply, cVat};
    };
    const auto invoice = [this]() -> Lines {
        auto* w = new taxinvoice::FrmSlip_tax;
        window.reset(w);
        showActive(w);
        EXPECT_TRUE(w->LoadTax(kCode));
        using namespace taxinvoice::taxwindow;
        return {w->spDetl, cQty, cPrice, cSupply, cVat};
    };
    const struct {
        const char* what;
        std::function<Lines()> open;
        const char* lines;   // the line table
        bool quantity;       // typed into the quantity first, else the unit price
        const char* typed;
        const char* shown;   // the line's figures then: quantity|price|amount|VAT
        const char* next;    // typed into the other figure
        const char* asked;   // the question that asks of it, if any
    } cases[] = {
        {"the statement's quantity", statement, "sale_d", true, "3", "3|1000|3000|300", "2000", nullptr},
        {"the statement's unit price", statement, "sale_d", false, "2000", "1|2000|2000|200", "3", nullptr},
        {"the invoice's quantity", invoice, "taxlist_d", true, "3", "3|1000|3000|300", "2000", "정말 수정하시겠습니까?\n이전 데이터: 1000"},
        {"the invoice's unit price", invoice, "taxlist_d", false, "2000", "1|2000|2000|200", "3", "정말 수정하시겠습니까?\n이전 데이터: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case from the line as first stored.
        db.execText(u("UPDATE sale_d SET qnt = 1, price = 1000, amount = 1000, tax = 100;"
                      "UPDATE sale_m SET curbaln = 1100;"
                      "UPDATE taxlist_d SET qnt = 1, price = 1000, amount = 1000, tax = 100"));
        const Lines l = c.open();
        ASSERT_NE(l.grid, nullptr);
        spread::Spread& sp = l.grid->spread();
        const auto shownLine = [&] {
            return QStringList{fig(sp.text(l.qty, 1)), fig(sp.text(l.price, 1)), fig(sp.text(l.supply, 1)), fig(sp.text(l.vat, 1))}
                .join(QLatin1Char('|'));
        };
        const QString table = u(c.lines);
        const QString stored = u("SELECT CONCAT_WS('|', CAST(qnt AS DOUBLE), CAST(price AS DOUBLE), CAST(amount AS DOUBLE), "
                                 "CAST(tax AS DOUBLE)) FROM %1 WHERE code = '%2' AND seq = 1")
                                   .arg(table, kCode);
        ASSERT_EQ(db.value(stored).toStdString(), "1|1000|1000|100");
        ASSERT_EQ(shownLine().toStdString(), "1|1000|1000|100");

        bool killed = false;
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (killed || !sql.startsWith(u("UPDATE %1 SET").arg(table))) return;
            killed = true;
            db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
        });
        presenter().reset();
        l.grid->setFocus();
        testsupport::typeIntoCell(l.grid, c.quantity ? l.qty : l.price, 1, u(c.typed));
        settle();
        cMySQL::setStatementObserver(previous);
        ASSERT_TRUE(killed);
        ASSERT_EQ(presenter().boxes().size(), 1) << presenter().texts().join(QLatin1Char('|')).toStdString();
        // The client library's words for the lost connection, then the window's.
        const QString told = presenter().boxes().first().text;
        EXPECT_TRUE(told.startsWith(u("Error 2006 (")) || told.startsWith(u("Error 2013 ("))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(u(")\r\n\r\n") + documents::LineSaveFailedText(1))) << told.toStdString();
        EXPECT_EQ(db.value(stored).toStdString(), "1|1000|1000|100");
        EXPECT_EQ(shownLine().toStdString(), c.shown);

        // The next try: the other figure typed stores the line with both.
        presenter().reset();
        presenter().answer({msg::vbYes});
        testsupport::typeIntoCell(l.grid, c.quantity ? l.price : l.qty, 1, u(c.next));
        settle();
        EXPECT_EQ(presenter().texts(), c.asked ? QStringList{u(c.asked)} : QStringList());
        EXPECT_EQ(db.value(stored).toStdString(), "3|2000|6000|600");
        EXPECT_EQ(shownLine().toStdString(), "3|2000|6000|600");
    }
}
