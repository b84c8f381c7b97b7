// The product pick window with the pick driver and the product edit window,
// against the real server.
#include "MasterDataFixture.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FindPick.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/FrmProd_sel.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using masterdata::FrmProd_sel;
using testsupport::presenter;

namespace {

// Separates the fields of a pick result, and also the parts of the option string handed to
// FindRecords.
const QChar NUL(0);

// An empty QString still takes its place between separators, so an expected record keeps every
// position even where a value is blank.
QString fields(std::initializer_list<QString> f) { return QStringList(f).join(NUL); }

class ProductPickTest : public mdtest::MasterDataTest {
protected:
    // The remembered rows are static and outlive a window. Without the reset, a pick made in one
    // test would decide the class and row on which a window of the next one opens.
    void SetUp() override
    {
        mdtest::MasterDataTest::SetUp();
        FrmProd_sel::ForgetRememberedRows();
    }
    // The product codes in list order, read from column 3. Rows count from 1, so an empty list
    // gives an empty QStringList.
    static QStringList codes(FrmProd_sel& w)
    {
        QStringList out;
        for (int r = 1; r <= w.productList().maxRows(); ++r) out << w.productList().text(3, r);
        return out;
    }
    // The name must be that of a button inside the window, since the result of findChild is used
    // unchecked. The click runs its handler at once, so a button that opens a modal dialog returns
    // only after that dialog has closed.
    static void click(QWidget* w, const char* name) { w->findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); }
};

} // namespace

TEST_F(ProductPickTest, OnlyListableProductsOfTheLoginOfficeAreListed)
{
    product(QStringLiteral("000001"), QStringLiteral("볼트"), QStringLiteral("M8"));
    product(QStringLiteral("000002"), QStringLiteral("볼트"), QStringLiteral("M6"));
    // This product and the next two all contain the search text but each drops out for one reason:
    // the flag 1, office 2 instead of 1, and class 0099. The last product fails on the text alone,
    // which leaves 2 of 6.
    product(QStringLiteral("000003"), QStringLiteral("숨은볼트"), QString(), QStringLiteral("0001"), {1}, 1);
    product(QStringLiteral("000004"), QStringLiteral("지점볼트"), QString(), QStringLiteral("0001"), {2});
    product(QStringLiteral("000005"), QStringLiteral("분류없는볼트"), QString(), QStringLiteral("0099"));
    product(QStringLiteral("000006"), QStringLiteral("가위"));
    FrmProd_sel w;
    EXPECT_EQ(w.FindRecords(QStringLiteral("볼트"), std::nullopt), 2);
    // Ordered by name, then norm: M6 before M8, under one merged name cell.
    EXPECT_EQ(codes(w), (QStringList{QStringLiteral("000002"), QStringLiteral("000001")}));
    EXPECT_TRUE(w.productList().colMerge(4));

    // With a store, only products with stock rows of that store and office.
    db.exec("INSERT INTO invn_real (pcode, scode, ocode, qnt) VALUES ('000001', 3, 1, 12), ('000002', 4, 1, 7),"
            " ('000006', 3, 2, 1)");
    // Of the three stock rows only 000001 has both store 3 and office 1; 000002 is in store 4 and
    // 000006 belongs to office 2.
    FrmProd_sel store;
    EXPECT_EQ(store.FindRecords(QString(), QStringLiteral("3")), 2);   // an empty text answers at least 2
    EXPECT_EQ(codes(store), QStringList{QStringLiteral("000001")});
    // Column 11 appears when a store is given and carries the quantity of its stock row, here 12.
    EXPECT_FALSE(store.productList().colHidden(11));
    EXPECT_EQ(store.productList().text(11, 1), QStringLiteral("12"));

    // A failed query answers -1 and lists nothing.
    db.exec("ALTER TABLE product_m DROP COLUMN bcode");
    FrmProd_sel broken;
    EXPECT_EQ(broken.FindRecords(QStringLiteral("볼트"), std::nullopt), -1);
    EXPECT_EQ(broken.productList().maxRows(), 0);
}

TEST_F(ProductPickTest, OneMatchIsTakenWithoutShowingTheWindow)
{
    product(QStringLiteral("000123"), QStringLiteral("나사"), QStringLiteral("M3"), QStringLiteral("0001"), {1}, 0,
            QStringLiteral("150"));
    product(QStringLiteral("000124"), QStringLiteral("못"));
    bool shown = false;
    // The timer fires only once an event loop runs. If FindProduct did open its window, that
    // window's own loop would fire it, and the reject would close the window so that the test
    // fails instead of hanging.
    QTimer::singleShot(0, [&shown] {
        if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            m->reject();
        }
    });
    QString code;
    const QString name = FindProduct(QStringLiteral("나사"), code, nullptr, pick::kAlignCentre, false, true, QString());
    // With no window opened the timer is still pending. It is run here, while the flag it captured
    // by reference is alive, and finds no modal widget.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(code, QStringLiteral("000123"));
    // The code comes back through the reference argument, so the returned text starts at the name.
    // Result() below holds the same fields with the code in front.
    EXPECT_EQ(name, fields({QStringLiteral("나사"), QStringLiteral("M3"), QString(), QStringLiteral("150"), QStringLiteral("EA")}));

    FrmProd_sel w;
    // This test adds no stock rows, yet the product is found: a store of 0 does not narrow the
    // list to stocked products.
    EXPECT_EQ(w.FindRecords(QStringLiteral("나사"), QStringLiteral("0")), 1);
    EXPECT_EQ(w.Result(), fields({QStringLiteral("000123"), QStringLiteral("나사"), QStringLiteral("M3"), QString(),
                                  QStringLiteral("150"), QStringLiteral("EA")}));
    // A single match sets the result and the remembered row without any click on btnSel.
    EXPECT_EQ(FrmProd_sel::RememberedProductRow(), 1);
}

TEST_F(ProductPickTest, SeveralTickedProductsAreJoinedInRowOrder)
{
    for (int i = 1; i <= 6; ++i) product(QStringLiteral("00000%1").arg(i), QStringLiteral("품목%1").arg(i));
    // Five parts: a store of 0, three empty ones and a final 1, which turns on the tick column
    // checked below.
    const QString several = QString(QStringLiteral("0")) + NUL + NUL + NUL + NUL + QStringLiteral("1");
    FrmProd_sel w;
    ASSERT_EQ(w.FindRecords(QString(), several), 6);
    EXPECT_FALSE(w.productList().colHidden(1));
    // Row 5 is ticked before row 2, so that a result joined in click order would differ from the
    // expected one in row order.
    w.productList().userButtonClick(1, 5);
    w.productList().userButtonClick(1, 2);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblCountRec"))->text(), QStringLiteral("2"));
    EXPECT_EQ(w.productList().cellStyle(3, 5).backColor, RGBWin(254, 254, 186));
    click(&w, "btnSel");
    auto record = [](int i) {
        return fields({QStringLiteral("00000%1").arg(i), QStringLiteral("품목%1").arg(i), QString(), QString(),
                       QStringLiteral("0"), QStringLiteral("EA")});
    };
    EXPECT_EQ(w.Result(), record(2) + pick::multiPickSeparator() + record(5));
    // After a pick of ticked rows the remembered row is 7, one past the six listed, and not a
    // ticked row.
    EXPECT_EQ(FrmProd_sel::RememberedProductRow(), 7);

    // Nothing ticked: the active row alone, in the single layout.
    FrmProd_sel none;
    ASSERT_EQ(none.FindRecords(QString(), several), 6);
    none.productList().setActiveCell(4, 3);
    click(&none, "btnSel");
    EXPECT_EQ(none.Result(), record(3));
}

TEST_F(ProductPickTest, AnEmptySearchOpensOnTheClassAndRowOfTheLastPick)
{
    pclass(QStringLiteral("0002"), QStringLiteral("공구"));
    product(QStringLiteral("000001"), QStringLiteral("망치"), QString(), QStringLiteral("0002"));
    product(QStringLiteral("000002"), QStringLiteral("톱"), QString(), QStringLiteral("0002"));
    {
        // The first window is destroyed at the end of this block, so what the second one restores
        // can only come from the remembered rows.
        FrmProd_sel w;
        ASSERT_EQ(w.FindRecords(QString(), std::nullopt), 2);
        // Classes by name: 공구 (0002) before 기본 (0001).
        EXPECT_EQ(w.classList().text(1, 1), QStringLiteral("0002"));
        w.productList().setActiveCell(4, 2);
        click(&w, "btnSel");
    }
    EXPECT_EQ(FrmProd_sel::RememberedClassRow(), 1);
    EXPECT_EQ(FrmProd_sel::RememberedProductRow(), 2);
    FrmProd_sel again;
    EXPECT_EQ(again.FindRecords(QString(), std::nullopt), 2);
    EXPECT_EQ(again.classList().activeRow(), 1);
    EXPECT_EQ(again.productList().activeRow(), 2);
}

TEST_F(ProductPickTest, AStoredHiddenBuyingPriceWidensTheName)
{
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QString::fromUtf8(cfg::kHideBuyPrice), QStringLiteral("1"));
    // The setting is read while the window is built: this one keeps its hidden column although the
    // setting changes before the next is made.
    FrmProd_sel hidden;
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QString::fromUtf8(cfg::kHideBuyPrice), QStringLiteral("0"));
    FrmProd_sel shown;
    EXPECT_TRUE(hidden.productList().colHidden(8));
    EXPECT_FALSE(shown.productList().colHidden(8));
    // The name column takes over exactly the width of the hidden price column 8, so the two
    // together stay as wide as before.
    EXPECT_DOUBLE_EQ(hidden.productList().colWidth(4), shown.productList().colWidth(4) + shown.productList().colWidth(8));
    click(&hidden, "chkHidePrice");
    EXPECT_FALSE(hidden.productList().colHidden(8));
    EXPECT_DOUBLE_EQ(hidden.productList().colWidth(4), shown.productList().colWidth(4));
}

TEST_F(ProductPickTest, SavesFromTheEditWindowReachTheList)
{
    pclass(QStringLiteral("0002"), QStringLiteral("공구"));
    product(QStringLiteral("000001"), QStringLiteral("망치"), QString(), QStringLiteral("0002"));
    product(QStringLiteral("000002"), QStringLiteral("톱"), QString(), QStringLiteral("0002"));
    FrmProd_sel w;
    ASSERT_EQ(w.FindRecords(QString(), std::nullopt), 2);
    ASSERT_EQ(w.classList().text(1, 1), QStringLiteral("0002"));
    w.show();

    // A product of the shown class is appended and made active.
    withModal<QDialog>([&] { click(&w, "btnRecAdd"); },
                       [](QDialog* e) {
                           // The cast is unchecked and relies on btnRecAdd opening this very
                           // dialog. The new product starts in the class shown in the list.
                           auto* edit = static_cast<masterdata::FrmProd_save*>(e);
                           EXPECT_EQ(edit->ClassCode(), QStringLiteral("0002"));
                           edit->field(1)->setText(QStringLiteral("드라이버"));
                           edit->field(6)->setText(QStringLiteral("3000"));
                           click(e, "btnSave");
                       });
    ASSERT_EQ(w.productList().maxRows(), 3);
    // The new row goes to the end and is not sorted in: by name 드라이버 would come before 망치 and 톱.
    EXPECT_EQ(w.productList().activeRow(), 3);
    EXPECT_EQ(w.productList().text(4, 3), QStringLiteral("드라이버"));
    EXPECT_EQ(w.productList().text(9, 3), QStringLiteral("3000"));

    // A product added under another class leaves the list as it is.
    withModal<QDialog>([&] { click(&w, "btnRecAdd"); },
                       [](QDialog* e) {
                           auto* edit = static_cast<masterdata::FrmProd_save*>(e);
                           edit->findChild<ZRCombo*>(QStringLiteral("cmbClass"))->FindCODE(QStringLiteral("0001"), true);
                           edit->field(1)->setText(QStringLiteral("종이"));
                           click(e, "btnSave");
                       });
    EXPECT_EQ(w.productList().maxRows(), 3);

    // Edited into another class: its row goes.
    w.productList().setActiveCell(4, 3);
    withModal<QDialog>([&] { click(&w, "btnRecEdit"); },
                       [](QDialog* e) {
                           auto* edit = static_cast<masterdata::FrmProd_save*>(e);
                           // The product saved first was given the code after 000002, which shows
                           // that row 3 is the one being edited.
                           EXPECT_EQ(edit->Code(), QStringLiteral("000003"));
                           edit->findChild<ZRCombo*>(QStringLiteral("cmbClass"))->FindCODE(QStringLiteral("0001"), true);
                           click(e, "btnSave");
                       });
    EXPECT_EQ(w.productList().maxRows(), 2);
    // The row left the list because its class changed; the product itself is still stored, now
    // under 0001.
    EXPECT_EQ(db.value("SELECT classcode FROM product_m WHERE code = '000003'"), QStringLiteral("0001"));

    // With every class shown, an edit stays in the list.
    click(&w, "chkAllPList");
    // Two products remain in class 0002, and the two moved to or added under 0001 join them.
    ASSERT_EQ(w.productList().maxRows(), 4);
    w.productList().setActiveCell(4, 1);
    withModal<QDialog>([&] { click(&w, "btnRecEdit"); },
                       [](QDialog* e) {
                           static_cast<masterdata::FrmProd_save*>(e)->field(7)->setText(QStringLiteral("메모"));
                           click(e, "btnSave");
                       });
    EXPECT_EQ(w.productList().maxRows(), 4);
    EXPECT_EQ(w.productList().text(10, 1), QStringLiteral("메모"));
    // Adding and editing pick nothing: the result stays empty as long as btnSel is not clicked.
    EXPECT_EQ(w.Result(), QString());
}
