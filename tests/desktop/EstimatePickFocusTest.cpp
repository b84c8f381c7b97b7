// The keyboard in the estimate's 유효기간 list, F3 opens the pick window, and an
// estimate chosen there by a click on its row and Enter is loaded: the load
// puts the keyboard in the estimate's line grid, and it stays there (the
// return to 유효기간 that the command owed the estimate window is for the user
// coming back to it, not for a focus the program set). Down and Tab then
// move in the lines, and the estimate's 유효기간 stays as stored.
#include "Desktop.h"

#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "estimates/FrmEsti_sel.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace desktop;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}

class EstimatePickFocus : public DesktopTest {};

TEST_F(EstimatePickFocus, AnEstimateChosenInThePickKeepsTheKeyboardInItsLines)
{
    TodayOverride today(QDate(2024, 3, 20));
    db.execText(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
    db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, validate) "
                  "VALUES ('240305010001', 1, '000001', '2024-03-05', '2024-03-20', '건', 2400, '')"));
    for (int k = 1; k <= 2; ++k)
        db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
                      "VALUES ('240305010001', %1, '000101', '볼트', 'EA', 1, 1200, 1200)").arg(k));
    auto* w = qobject_cast<estimates::FrmSlip_esti*>(openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
    ASSERT_NE(w, nullptr);

    // Into 유효기간 (its list opens as it is entered; Escape closes it).
    QComboBox* validity = w->cboField[1];
    Hands::click(validity->lineEdit());
    Settle(&main());
    Hands::key(Qt::Key_Escape);
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), validity);

    Hands::key(Qt::Key_F3);
    Settle(&main());
    auto* pick = qobject_cast<estimates::FrmEsti_sel*>(main().mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(pick, nullptr) << "the pick window is not in front";
    ASSERT_EQ(pick->list().text(8, 1), u("240305010001"));
    Hands::click(pick->spList->viewport(), pick->spList->visualRect(pick->spList->model()->index(0, 1)).center());
    Settle(&main());
    Hands::key(Qt::Key_Return);
    Settle(&main());

    EXPECT_EQ(main().mdiArea()->activeSubWindow()->widget(), w);
    EXPECT_EQ(w->code(), u("240305010001"));
    ASSERT_TRUE(w->spList->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w->spList)
        << "the keyboard is not in the estimate's lines";

    StatementRecorder sent;
    Hands::key(Qt::Key_Down);
    Hands::key(Qt::Key_Tab);
    Settle(&main());
    EXPECT_EQ(value(u("SELECT validate FROM estimate_m WHERE code = '240305010001'")), QString());
    EXPECT_EQ(sent.count(u("UPDATE")), 0) << sent.statements().join(u("\n")).toStdString();
    EXPECT_EQ(boxTexts(), QStringList());
}
