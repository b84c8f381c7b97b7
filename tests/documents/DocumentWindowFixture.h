#pragma once
// What the tests of the document windows (statements, tax invoices) set up
// alike: a fresh database with office 1 "본사" and office 2 "지점", the
// customers 000001 "가나상사" (VAT separate) and 000002 "다라상회" (VAT
// included), the login state of user "07" with whole-number amounts,
// scripted pick windows, the window opened as the menu opens it, typing into
// its line grid `spDetl` as a user does, the keys and clicks right after the
// product question, and the placing of its paper's controls.
#include "AfterQuestion.h"
#include "GridTyping.h"
#include "PickStandIns.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"

#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// Window: the document window under test (detail() and list() its grids,
// spDetl its line grid, fbCust its buyer box). The fixture's customers are of
// side customerPart unless a test names another.
template <class Window>
class DocumentWindowTest : public ::testing::Test {
protected:
    DocumentWindowTest(QString appName, int customerPart) : m_appName(std::move(appName)), m_customerPart(customerPart) {}

    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("07");
        g_nDecQty = 0;
        g_nDecPrice = 0;
        g_nDecAmount = 0;
        g_nVatRound = 1;
        g_bCheckVatBaseAuto = false;
        g_sAppName = m_appName;
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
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

    void customer(const QString& code, const QString& name, int taxmode) { customer(code, name, taxmode, m_customerPart); }
    void customer(const QString& code, const QString& name, int taxmode, int part)
    {
        db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, compsn, ceoname, taxmode, part) "
                                   "VALUES ('%1', '%2', '%2', '111-11-%1', '대표%1', %3, %4)")
                        .arg(code, name, QString::number(taxmode), QString::number(part)));
    }

    // Opens the window as the menu does and shows it as the active window.
    Window& open(bool show = true)
    {
        w = std::make_unique<Window>();
        if (show) showActive(w.get());
        return *w;
    }
    spread::Spread& grid() { return w->detail(); }
    spread::Spread& list() { return w->list(); }

    // Picks a customer in the buyer box as a user does (Enter on a name).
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

    // Types into a cell of the line grid key by key and ends the edit with Enter.
    void typeAt(int col, int row, const QString& text, bool enter = true)
    {
        typeIntoCell(w->spDetl, col, row, text, enter);
    }
    // Enter on the active cell without typing.
    void enter() { QTest::keyClick(gridKeyTarget(w->spDetl), Qt::Key_Return); }

    // Case c of AfterQuestion.h, the lines above its row typed as product
    // "사과" at 1000. Run it under ASSERT_NO_FATAL_FAILURE.
    void keysAfterQuestion(const AfterQuestion& c, ItemColumns cols)
    {
        for (int r = 1; r < c.row; ++r) {
            nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
            typeAt(cols.item, r, QStringLiteral("사과"));
        }
        TypeAfterQuestion(c, picks, w.get(), w->spDetl, cols);
    }

    // Each of the paper's controls lies inside the window's paper picture
    // `picPaper` and covers none of the others.
    void expectOnPaperApart(const QList<QWidget*>& parts)
    {
        for (QWidget* p : parts) EXPECT_TRUE(w->picPaper->rect().contains(p->geometry())) << p->objectName().toStdString();
        for (int i = 0; i < parts.size(); ++i)
            for (int k = i + 1; k < parts.size(); ++k)
                EXPECT_FALSE(parts[i]->geometry().intersects(parts[k]->geometry()))
                    << parts[i]->objectName().toStdString() << " / " << parts[k]->objectName().toStdString();
    }

    QString cell(int col, int row) { return grid().text(col, row); }
    QPoint active() { return QPoint(grid().activeCol(), grid().activeRow()); }
    QString value(const QString& sql) { return db.value(sql); }

    TestDb db{QString(), true};
    PickStandIns picks;
    std::unique_ptr<Window> w;

private:
    QString m_appName;
    int m_customerPart;
};

} // namespace testsupport
