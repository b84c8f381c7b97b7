#pragma once
// The tax-invoice window against a fresh database: offices 1 and 2, customers
// and products, the login state of user "07", scripted pick windows, and
// typing into the item grid as a user does.
#include "GridTyping.h"
#include "PickStandIns.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace taxtest {

using taxinvoice::FrmSlip_tax;
using testsupport::presenter;
using testsupport::rec;

class TaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("07");
        g_nDecQty = 0;
        g_nDecPrice = 0;
        g_nDecAmount = 0;
        g_nVatRound = 1;
        g_nBaseQty = 1;
        g_nCheckReceive = 1;
        g_bCheckVatBaseAuto = false;
        g_bUseETax = false;
        g_sAppName = QStringLiteral("TaxTest");
        ASSERT_TRUE(DBInit(testsupport::TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.execText(QStringLiteral("UPDATE office SET compname = '본사', compsn = '123-45-67890' WHERE code = 1"));
        db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn) VALUES (2, '지점', '222-22-22222')"));
        customer(QStringLiteral("000001"), QStringLiteral("가나상사"), 2);
        customer(QStringLiteral("000002"), QStringLiteral("다라상회"), 1);
    }
    void TearDown() override
    {
        w.reset();
        DBClose();
    }

    void customer(const QString& code, const QString& name, int taxmode, int part = 2)
    {
        db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, compsn, ceoname, taxmode, part) "
                                   "VALUES ('%1', '%2', '%2', '111-11-%1', '대표%1', %3, %4)")
                        .arg(code, name, QString::number(taxmode), QString::number(part)));
    }
    // A stored invoice: code, date, customer, side, office, serial / book / number, lines of 1 x 1000 + 100.
    void invoice(const QString& code, const QString& date, const QString& ccode, int lines, int part = 1, int office = 1,
                 int taxsn = 1, int book = 1, int number = 1, int immd = 1)
    {
        db.execText(QStringLiteral("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, ccode, issuedate) "
                                   "VALUES ('%1', %2, %3, %4, %5, %6, %7, '%8', '%9')")
                        .arg(code, QString::number(taxsn), QString::number(book), QString::number(number),
                             QString::number(office), QString::number(part), QString::number(immd), ccode, date));
        for (int i = 1; i <= lines; ++i)
            db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) "
                                       "VALUES ('%1', %2, '품목%2', 1, 1000, 1000, 100)")
                            .arg(code, QString::number(i)));
    }

    FrmSlip_tax& open(bool show = true)
    {
        w = std::make_unique<FrmSlip_tax>();
        if (show) showActive(w.get());
        return *w;
    }
    spread::Spread& grid() { return w->detail(); }
    spread::Spread& list() { return w->list(); }
    QStringList listCodes()
    {
        QStringList out;
        for (int r = 1; r < list().maxRows(); ++r) out << list().text(7, r);
        return out;
    }

    void pickCustomer(const QString& code, const QString& name)
    {
        picks.cust.count = 1;
        picks.cust.single = rec({code, name});
        w->fbCust->setText(name);
        w->fbCust->txtName()->setFocus();
        QTest::keyClick(w->fbCust->txtName(), Qt::Key_Return);
    }
    void nextProduct(const QString& code, const QString& name, const QString& spec, const QString& price,
                     const QString& unit = QStringLiteral("EA"))
    {
        picks.prod.count = 1;
        picks.prod.single = rec({code, name, spec, QString(), price, unit});
    }
    void typeAt(int col, int row, const QString& text, bool enter = true)
    {
        testsupport::typeIntoCell(w->spDetl, col, row, text, enter);
    }
    void enter() { QTest::keyClick(testsupport::gridKeyTarget(w->spDetl), Qt::Key_Return); }
    QString cell(int col, int row) { return grid().text(col, row); }
    QPoint active() { return QPoint(grid().activeCol(), grid().activeRow()); }
    QString value(const QString& sql) { return db.value(sql); }
    // A taxlist_d row as "dealdate|pname|unit|qnt|price|amount|tax".
    QString line(const QString& code, int seq)
    {
        return db.value(QStringLiteral("SELECT CONCAT_WS('|', dealdate, pname, unit, CAST(qnt AS DOUBLE), CAST(price AS DOUBLE), "
                                       "CAST(amount AS DOUBLE), CAST(tax AS DOUBLE)) FROM taxlist_d WHERE code = '%1' AND seq = %2")
                            .arg(code, QString::number(seq)));
    }

    testsupport::TestDb db{QString(), true};
    testsupport::PickStandIns picks;
    std::unique_ptr<FrmSlip_tax> w;
};

} // namespace taxtest
