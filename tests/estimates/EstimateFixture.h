#pragma once
// A fresh database with the master-data and estimate windows registered, the
// login as user "01" of office 1, and a shown estimate window to drive: a
// customer chosen through its look-up box, cells typed key by key and ended
// with Enter, header fields left, the statements sent recorded.
#include "controls/WidgetTestUtil.h"
#include "masterdata/MasterDataFixture.h"

#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "estimates/EstimateWindows.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"

#include "BeforeEachStatement.h"
#include "DocumentWrites.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace esttest {

// The statements sent while it lives, and those of them that change the
// estimate (without the housekeeping of the units of work).
class Statements : public StatementRecorder {
public:
    const QStringList& all() const { return statements(); }
    QStringList writes() const { return testsupport::DocumentWrites(*this); }
};

using testsupport::BeforeEachStatement;

class EstimateTest : public mdtest::MasterDataTest {
protected:
    void SetUp() override
    {
        mdtest::MasterDataTest::SetUp();
        g_sUserCode = QStringLiteral("01");
        g_nDecAmount = 0;
        estimates::RegisterEstimateWindows();
        customer(QStringLiteral("000001"), QStringLiteral("한빛상사"));
        customer(QStringLiteral("000002"), QStringLiteral("누리전자"));
        db.execText(QStringLiteral("UPDATE customer SET telno1 = '02-123-4567', fax = '02-765-4321', email = 'buy@hanbit.kr' "
                                   "WHERE code = '000001'"));
        product(QStringLiteral("000101"), QStringLiteral("볼트"), QStringLiteral("M8"), QStringLiteral("0001"), {1}, 0,
                QStringLiteral("1200"));
        product(QStringLiteral("000102"), QStringLiteral("너트"), QString(), QStringLiteral("0001"), {1}, 0,
                QStringLiteral("350"));
    }
    void TearDown() override
    {
        w.reset();
        mdtest::MasterDataTest::TearDown();
    }

    estimates::FrmSlip_esti& open()
    {
        w = std::make_unique<estimates::FrmSlip_esti>();
        showActive(w.get());
        return *w;
    }
    spread::Spread& sp() { return w->sheet(); }

    // Chooses a customer by typing its name into the box and pressing Enter.
    void chooseCustomer(const QString& name)
    {
        w->fbCust->txtName()->setFocus();
        w->fbCust->setText(name);
        w->fbCust->ProcFind();
        QApplication::processEvents();
    }
    // Types into a cell key by key and ends with Enter (as a user does).
    void typeCell(int col, int row, const QString& text)
    {
        sp().setActiveCell(col, row);
        w->spList->setFocus();
        QWidget* target = w->spList;
        for (QChar ch : text) {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            if (w->spList->editor()) target = w->spList->editor();
        }
        enter();
    }
    // Enter where the keys go: the open editor, else the grid.
    void enter()
    {
        QWidget* target = w->spList->editor() ? static_cast<QWidget*>(w->spList->editor()) : w->spList;
        QTest::keyClick(target, Qt::Key_Return);
        QApplication::processEvents();
    }
    void key(Qt::Key k)
    {
        QWidget* target = w->spList->editor() ? static_cast<QWidget*>(w->spList->editor()) : w->spList;
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }
    // Gives a field the focus, lets a change happen, and leaves it for the grid.
    void leaveField(QWidget* field, const std::function<void()>& change = {})
    {
        field->setFocus();
        QApplication::processEvents();
        if (change) change();
        w->spList->setFocus();
        QApplication::processEvents();
    }
    // Types text into a ZRText box as keys.
    static void typeInto(ZRText* box, const QString& text)
    {
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, box->txtBox(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QString value(const QString& sql) { return db.value(sql); }
    QString header(const QString& column, const QString& code)
    {
        return db.value(QStringLiteral("SELECT %1 FROM estimate_m WHERE code = '%2'").arg(column, code));
    }
    QString line(const QString& column, const QString& code, int seq)
    {
        return db.value(QStringLiteral("SELECT %1 FROM estimate_d WHERE mcode = '%2' AND seq = %3").arg(column, code).arg(seq));
    }
    QPair<int, int> cursor() { return {sp().activeCol(), sp().activeRow()}; }

    TodayOverride today{QDate(2025, 3, 14)};
    std::unique_ptr<estimates::FrmSlip_esti> w;
};

} // namespace esttest
