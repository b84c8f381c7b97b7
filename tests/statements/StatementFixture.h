#pragma once
// The statement window against a fresh database: office 1 (and 2), customers
// and products, the login state of user "07", scripted pick windows, and
// helpers that type into the line grid as a user does.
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
#include "statements/FrmSlip_sale.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sttest {

using statements::FrmSlip_sale;
using testsupport::presenter;
using testsupport::rec;

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("07");
        g_nDecQty = 0;
        g_nDecPrice = 0;
        g_nDecAmount = 0;
        g_nVatRound = 1;
        g_bCheckVatBaseAuto = false;
        g_sAppName = QStringLiteral("StatementTest");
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

    void customer(const QString& code, const QString& name, int taxmode)
    {
        db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, compsn, ceoname, taxmode, part) "
                                   "VALUES ('%1', '%2', '%2', '111-11-%1', '대표%1', %3, 1)")
                        .arg(code, name, QString::number(taxmode)));
    }

    // Opens the window as the menu does and shows it as the active window.
    FrmSlip_sale& open(bool show = true)
    {
        w = std::make_unique<FrmSlip_sale>();
        if (show) showActive(w.get());
        return *w;
    }
    spread::Spread& grid() { return w->detail(); }
    spread::Spread& list() { return w->list(); }

    // Picks a customer in the receiver box as a user does (Enter on a name).
    void pickCustomer(const QString& code, const QString& name)
    {
        picks.cust.count = 1;
        picks.cust.single = rec({code, name});
        w->fbCust->setText(name);
        w->fbCust->txtName()->setFocus();
        QTest::keyClick(w->fbCust->txtName(), Qt::Key_Return);
    }

    // A product the pick answers at once: code, name, norm, price, unit.
    void nextProduct(const QString& code, const QString& name, const QString& spec, const QString& price,
                     const QString& unit = QStringLiteral("EA"))
    {
        picks.prod.count = 1;
        picks.prod.single = rec({code, name, spec, QString(), price, unit});
    }

    // Types into the active cell key by key and ends the edit with Enter.
    void type(const QString& text, bool enter = true) { testsupport::typeIntoGrid(w->spDetl, text, enter); }
    void typeAt(int col, int row, const QString& text, bool enter = true)
    {
        testsupport::typeIntoCell(w->spDetl, col, row, text, enter);
    }
    // Enter on the active cell without typing.
    void enter() { QTest::keyClick(testsupport::gridKeyTarget(w->spDetl), Qt::Key_Return); }

    QString cell(int col, int row) { return grid().text(col, row); }
    QPoint active() { return QPoint(grid().activeCol(), grid().activeRow()); }
    QString value(const QString& sql) { return db.value(sql); }
    QString label(QLabel* l) { return l->text(); }

    testsupport::TestDb db{QString(), true};
    testsupport::PickStandIns picks;
    std::unique_ptr<FrmSlip_sale> w;
};

} // namespace sttest
