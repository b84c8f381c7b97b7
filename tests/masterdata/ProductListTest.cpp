// The product list window and its class grid against the real server: the
// products of a class in the login office and of every class, search keys,
// counts, the active row across a refresh, the two switches and the default
// unit, the add action of an empty list, the callback, the product delete
// with its prices, and the class grid's add, rename and delete.
#include "ListTestHelpers.h"
#include "ShownTexts.h"
#include "MasterDataFixture.h"

#include "core/settings/ConfigKeys.h"
#include "core/ui/Twips.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

using masterdata::FrmProd_admin;
using masterdata::FrmProd_save;
using mdtest::click;
using mdtest::column;
using mdtest::search;
using testsupport::presenter;

namespace {

// Opens the product list window on prepared tables and works its two grids, the classes and the
// products of the active class. Moving in the class grid or clicking a button makes the window
// reload, after which the tests compare the listed codes, the two counters, the messages and the
// database rows. The database, the settings and the presenter are shared, so rows and scripted
// answers have to be in place before the step that reads them. Windows that open modally block
// their caller, so they are driven from a callback.
const QString kDeleteQuestion = QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?");
// Key and Op go to search() as plain numbers, so their order is their meaning and has to match the
// window's choices.
enum Key { KCode, KCode2, KName, KNorm, KMemo, KUnit };
enum Op { Contains, Starts, Ends, Equals };
// Grid columns count from 1, and the grid calls take the column before the row. The class grid has
// its own columns: 1 for the code, 2 for the name.
enum Col { ColClass = 1, ColClassName, ColCode, ColCode2, ColName, ColNorm, ColColor, ColBuy, ColSale, ColMemo };

class ProductListTest : public mdtest::MasterDataTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it prepares the tables that the update below works on.
        mdtest::MasterDataTest::SetUp();
        // The unregistered product is no product of a list.
        db.exec("UPDATE product_m SET hidden = 1 WHERE code = '000000'");
    }
    std::unique_ptr<FrmProd_admin> open() { return mdtest::openList<FrmProd_admin>(); }
    static QStringList codes(FrmProd_admin& w) { return column(w.list(), ColCode); }
    // Gives both counters as one text: products of the listed class, a slash, products of all
    // classes.
    static QString counts(FrmProd_admin& w)
    {
        return mdtest::labelText(w, "lblRecCount_0") + QLatin1Char('/') + mdtest::labelText(w, "lblRecCount_1");
    }
    static void toClassRow(FrmProd_admin& w, int row)
    {
        // As the user moves: the grid asks before it leaves the cell.
        w.classList().moveActiveCell(2, row);
    }
    // Types a name into a cell of the class grid as the user does.
    static void typeClass(FrmProd_admin& w, int row, const QString& name)
    {
        // The test writes nothing to pclass itself. Whatever is stored afterwards comes from the
        // window's reaction to the finished edit.
        Spread& cls = w.classList();
        cls.setActiveCell(2, row);
        cls.beginUserEdit(2, row);
        cls.endUserEdit(2, row, name, true);
    }
};

} // namespace

TEST_F(ProductListTest, ProductsOfTheListedClassWithPricesInTheLoginOfficeAndTheCountsOfAllOffices)
{
    // Four products are not hidden: 000001, 000002 and 000003 in class 0001 and 000005 in class
    // 0002. 000003 is priced in office 2 alone, so it is counted but not listed.
    pclass(QStringLiteral("0002"), QStringLiteral("가구"));
    product(QStringLiteral("000001"), QStringLiteral("연필"), QStringLiteral("HB"), QStringLiteral("0001"), {1}, 0,
            QStringLiteral("500"));
    product(QStringLiteral("000002"), QStringLiteral("공책"), QString(), QStringLiteral("0001"), {1, 2});
    product(QStringLiteral("000003"), QStringLiteral("지우개"), QString(), QStringLiteral("0001"), {2});
    product(QStringLiteral("000004"), QStringLiteral("숨긴펜"), QString(), QStringLiteral("0001"), {1}, 1);
    product(QStringLiteral("000005"), QStringLiteral("책상"), QString(), QStringLiteral("0002"), {1});
    db.exec("UPDATE product_m SET color = 255 WHERE code = '000001'");
    // A colour of five digits or more comes as a number, not a text.
    db.exec("UPDATE product_m SET color = 16711680 WHERE code = '000002'");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("상품 관리"));
    // Classes by name: 가구 (0002), 기본 (0001), then the blank row; the first is listed.
    EXPECT_EQ(column(w->classList(), 1), (QStringList{"0002", "0001", ""}));
    EXPECT_EQ(codes(*w), QStringList{"000005"});
    // One product in class 0002, four in all classes.
    EXPECT_EQ(counts(*w), QStringLiteral("1/4"));

    // Row 2 is class 0001. It lists two products by name, 공책 before 연필, while its counter says 3
    // because of the product in office 2.
    toClassRow(*w, 2);
    EXPECT_EQ(codes(*w), (QStringList{"000002", "000001"}));
    // The product of another office is counted, the hidden one is not.
    EXPECT_EQ(counts(*w), QStringLiteral("3/4"));
    const Spread& sp = w->list();
    EXPECT_EQ(sp.text(ColColor, 2), QStringLiteral("■"));
    // Text and background get the same colour, so the cell looks like one filled patch. Row 2 is
    // the red 000001, row 1 the blue 000002.
    EXPECT_EQ(sp.cellStyle(ColColor, 2).backColor, 255);
    EXPECT_EQ(sp.cellStyle(ColColor, 2).foreColor, 255);
    EXPECT_EQ(sp.cellStyle(ColColor, 1).backColor, 16711680);
    EXPECT_EQ(sp.cellStyle(ColColor, 1).foreColor, 16711680);
    // The server keeps prices with three decimals, yet both the cell's value and its shown text
    // are a plain 500.
    EXPECT_EQ(sp.text(ColSale, 2), QStringLiteral("500"));
    EXPECT_EQ(sp.displayText(ColSale, 2), QStringLiteral("500"));
    EXPECT_TRUE(sp.colHidden(ColClass));
    EXPECT_EQ(presenter().count(), 0);

    // Every class: ordered by name, the class columns shown, the class buttons off.
    click(*w, "chkAllPList");
    // 000003 stays out here too: the switch widens the list to other classes, not to other
    // offices.
    EXPECT_EQ(codes(*w), (QStringList{"000002", "000001", "000005"}));
    EXPECT_EQ(column(w->list(), ColClassName), (QStringList{QStringLiteral("기본"), QStringLiteral("기본"), QStringLiteral("가구")}));
    EXPECT_FALSE(sp.colHidden(ColClass));
    // With the class grid out of sight there is no class the user could see as chosen, so its
    // delete button is off.
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnPClsDel"))->isEnabled());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("spCList"))->isVisible());
    // Switching back returns to class 0001, the class that was active before, not to the first
    // row.
    click(*w, "chkAllPList");
    EXPECT_EQ(codes(*w), (QStringList{"000002", "000001"}));
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("btnPClsDel"))->isEnabled());
}

TEST_F(ProductListTest, TheUnregisteredProductIsNeitherListedNorCounted)
{
    // As a fresh database holds it: not hidden, in class 0001, with no price.
    db.exec("UPDATE product_m SET hidden = 0 WHERE code = '000000'");
    product(QStringLiteral("000001"), QStringLiteral("연필"));
    product(QStringLiteral("000002"), QStringLiteral("공책"));
    auto w = open();
    EXPECT_EQ(codes(*w), (QStringList{"000002", "000001"}));
    // Class 0001 now holds three products that are not hidden. The unregistered one has to be left
    // out by something other than its hidden mark.
    EXPECT_EQ(counts(*w), QStringLiteral("2/2"));
    click(*w, "chkAllPList");
    EXPECT_EQ(codes(*w), (QStringList{"000002", "000001"}));
    EXPECT_EQ(counts(*w), QStringLiteral("2/2"));
}

TEST_F(ProductListTest, SearchKeysAndTheActiveRowAcrossARefresh)
{
    for (int i = 1; i <= 8; ++i)
        product(QStringLiteral("00000%1").arg(i), QStringLiteral("상품%1").arg(i), QStringLiteral("규격%1").arg(i));
    // One product carries all three values, so three of the cases below find the same code. The
    // doubled quote is SQL for the single one in O'Neil.
    db.execText(QStringLiteral("UPDATE product_m SET code2 = 'K-1', bigo = 'O''Neil', unit = 'BOX' WHERE code = '000003'"));
    auto w = open();
    // The word for each comparison is chosen to hit one product: 격5 stands inside 규격5 and would
    // not match as a beginning.
    struct Case {
        int key, op;
        QString word;
        QStringList codes;
    } cases[] = {
        {KCode, Ends, QStringLiteral("7"), {"000007"}},
        {KCode2, Equals, QStringLiteral("K-1"), {"000003"}},
        {KName, Starts, QStringLiteral("상품1"), {"000001"}},
        {KNorm, Contains, QStringLiteral("격5"), {"000005"}},
        {KMemo, Equals, QStringLiteral("O'Neil"), {"000003"}},
        {KUnit, Equals, QStringLiteral("BOX"), {"000003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        search(*w, c.key, c.op, c.word, "btnPQuery");
        EXPECT_EQ(codes(*w), c.codes);
        // The counter shows the whole class and does not follow the search.
        EXPECT_EQ(mdtest::labelText(*w, "lblRecCount_0"), QStringLiteral("8"));
    }
    // An empty result shows no notice.
    presenter().reset();
    search(*w, KName, Equals, QStringLiteral("없음"), "btnPQuery");
    EXPECT_TRUE(codes(*w).isEmpty());
    EXPECT_EQ(presenter().count(), 0);

    // An empty word lists all eight again; without that there would be no row 7 to activate.
    search(*w, KName, Contains, QString(), "btnPQuery");
    w->list().setActiveCell(3, 7);
    click(*w, "btnPQuery");
    EXPECT_EQ(w->list().activeRow(), 7);
    // The refresh keeps the row but puts the active cell into the name column, although it was set
    // in column 3.
    EXPECT_EQ(w->list().activeCol(), ColName);
    search(*w, KCode, Ends, QStringLiteral("2"), "btnPQuery");
    // The search leaves one row, so row 7 no longer exists and the first row becomes active.
    EXPECT_EQ(w->list().activeRow(), 1);
}

TEST_F(ProductListTest, ThePurchasePriceSwitchAndTheDefaultUnitAreSettings)
{
    product(QStringLiteral("000001"), QStringLiteral("연필"));
    auto w = open();
    Spread& sp = w->list();
    // Both widths are read before the switch, because the later checks compare against them.
    const double name = sp.colWidth(ColName), buy = sp.colWidth(ColBuy);
    click(*w, "chkHidePrice");
    EXPECT_TRUE(sp.colHidden(ColBuy));
    // The name column takes over the width of the hidden one, so the grid keeps its total width.
    // Switching back has to give exactly the old width, or it would grow with each use.
    EXPECT_DOUBLE_EQ(sp.colWidth(ColName), name + buy);
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kHideBuyPrice)), QStringLiteral("1"));
    click(*w, "chkHidePrice");
    EXPECT_FALSE(sp.colHidden(ColBuy));
    EXPECT_DOUBLE_EQ(sp.colWidth(ColName), name);
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kHideBuyPrice)), QStringLiteral("0"));

    auto* unit = w->findChild<QLineEdit*>(QStringLiteral("txtBasicUnit"));
    EXPECT_EQ(unit->text(), QStringLiteral("EA"));
    unit->setText(QStringLiteral("BOX"));
    // The unit is stored as soon as the text changes; there is no save button to press.
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kProductUnit)), QStringLiteral("BOX"));

    // Stored "hide": the next window opens with the column hidden.
    cfg::Save(QString::fromUtf8(cfg::kHideBuyPrice), QStringLiteral("1"));
    // The setting is changed behind the first window's back, so the hidden column here can only
    // come from reading it at opening.
    auto again = open();
    EXPECT_TRUE(again->list().colHidden(ColBuy));
    EXPECT_TRUE(again->findChild<QCheckBox*>(QStringLiteral("chkHidePrice"))->isChecked());
}

TEST_F(ProductListTest, AnEmptyListOpensTheEditWindowInItsClassOrAsksForAClassFirst)
{
    std::unique_ptr<FrmProd_admin> w;
    // The edit window opens from within show(), which does not return until it is closed. So the
    // list window is made inside the callback, and w is declared outside to keep it afterwards.
    whenModalShows<FrmProd_save>([&] {
        w = std::make_unique<FrmProd_admin>();
        w->show();
    }, [](FrmProd_save* e) {
        EXPECT_EQ(e->Mode(), 1);
        // The new product is offered the class that is listed, here the single class 0001.
        EXPECT_EQ(e->ClassCode(), QStringLiteral("0001"));
        auto* more = e->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"));
        EXPECT_TRUE(more->isChecked());
        e->field(1)->setText(QStringLiteral("새상품"));
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        // With continued adding ticked the window stays open after a save. It has to be closed
        // here, or show() would never return.
        e->reject();
    });
    ASSERT_TRUE(w);
    // The list has been loaded again after the edit window closed, without a click on the query
    // button.
    EXPECT_EQ(column(w->list(), ColName), QStringList{QStringLiteral("새상품")});
    EXPECT_EQ(counts(*w), QStringLiteral("1/1"));

    // Without any class the add action asks for one.
    db.exec("DELETE FROM product_m; DELETE FROM pclass");
    presenter().reset();
    // The message already comes while the window opens, because an empty list starts the add
    // action by itself.
    auto none = open();
    // One blank row is left so that a first class can be typed.
    EXPECT_EQ(none->classList().maxRows(), 1);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("등록된 대분류가 하나도 없습니다. 먼저, 대분류를 등록하세요.")});
}

TEST_F(ProductListTest, AProductMovedToAnotherClassLeavesTheList)
{
    // 기본 sorts before 자재, so class 0001 with both products is the one listed at opening.
    pclass(QStringLiteral("0002"), QStringLiteral("자재"));
    product(QStringLiteral("000001"), QStringLiteral("연필"));
    product(QStringLiteral("000002"), QStringLiteral("볼펜"));
    auto w = open();
    ASSERT_EQ(codes(*w), (QStringList{"000002", "000001"}));
    mdtest::selectRow(w->list(), ColCode, QStringLiteral("000001"));
    withModal<FrmProd_save>([&] { click(*w, "btnRecEdit"); }, [](FrmProd_save* e) {
        e->findChild<ZRCombo*>(QStringLiteral("cmbClass"))->FindCODE(QStringLiteral("0002"), true);
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    });
    EXPECT_EQ(codes(*w), QStringList{"000002"});
    // The class loses one product and the total stays 2: the product was moved, not deleted.
    EXPECT_EQ(counts(*w), QStringLiteral("1/2"));
}

TEST_F(ProductListTest, ADeleteIsRefusedForAnEstimateLineAndTakesThePricesOfEveryOfficeAlong)
{
    product(QStringLiteral("000001"), QStringLiteral("연필"), QString(), QStringLiteral("0001"), {1, 2});
    product(QStringLiteral("000002"), QStringLiteral("볼펜"));
    db.exec("INSERT INTO estimate_m (code) VALUES ('E1')");
    db.exec("INSERT INTO estimate_d (mcode, seq, pcode) VALUES ('E1', 1, '000001')");
    // A sale without lines uses no product, so it does not stand in the way of the delete.
    db.exec("INSERT INTO sale_m (code) VALUES ('S1')");
    auto w = open();
    mdtest::selectRow(w->list(), ColCode, QStringLiteral("000001"));
    click(*w, "btnProdDel");
    // The user is asked first and the use in an estimate is looked up after that, so the refusal
    // is the second text.
    EXPECT_EQ(presenter().texts(),
              (QStringList{kDeleteQuestion, QStringLiteral("해당 데이터가 「견적서」에서 사용중이기 때문에 삭제할 수 없습니다.")}));
    // Removing the estimate's head is enough to free the product; the line is not deleted
    // separately.
    db.exec("DELETE FROM estimate_m");
    presenter().reset();
    click(*w, "btnProdDel");
    EXPECT_EQ(presenter().last().text, QStringLiteral("자료를 삭제하였습니다."));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM product_m WHERE code = '000001'"), QStringLiteral("0"));
    // The product had price rows in offices 1 and 2, and both are gone.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM product_d WHERE pcode = '000001'"), QStringLiteral("0"));
    EXPECT_EQ(codes(*w), QStringList{"000002"});
    EXPECT_EQ(counts(*w), QStringLiteral("1/1"));

    // F4 in the product grid deletes the product, not a class.
    presenter().reset();
    presenter().answer({msg::vbNo});
    w->listView()->setFocus();
    int key = 115;   // F4
    emit w->list().KeyDown(key, 0);
    // Class 0001 still has product 000002, so a class delete would show the refusal for a class in
    // use. The question proves that the key went to the product.
    EXPECT_EQ(presenter().texts(), QStringList{kDeleteQuestion});
}

TEST_F(ProductListTest, TheClassGridAddsRenamesAndDeletesClasses)
{
    db.exec("DELETE FROM product_m; DELETE FROM pclass");
    // The answer has to be scripted before open(), because the box about missing classes comes up
    // during it. The reset below then drops that text.
    presenter().answer({msg::vbOK});
    auto w = open();
    presenter().reset();
    Spread& cls = w->classList();
    ASSERT_EQ(cls.maxRows(), 1);

    // Typing into the blank last row adds a class, and a new blank row follows for the next one.
    typeClass(*w, 1, QStringLiteral("문구"));
    EXPECT_EQ(column(cls, 1), (QStringList{"0001", ""}));
    EXPECT_EQ(db.value("SELECT name FROM pclass WHERE code = '0001'"), QStringLiteral("문구"));
    typeClass(*w, 2, QStringLiteral("A'B"));
    EXPECT_EQ(column(cls, 1), (QStringList{"0001", "0002", ""}));
    EXPECT_EQ(db.value("SELECT name FROM pclass WHERE code = '0002'"), QStringLiteral("A'B"));
    // Adding a class asks nothing; the question belongs to renaming.
    EXPECT_EQ(presenter().count(), 0);

    // A rename is asked first: No keeps the old name, Yes renames.
    presenter().answer({msg::vbNo});
    typeClass(*w, 1, QStringLiteral("사무"));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("정말 수정하시겠습니까?\n이전 데이터: 문구")});
    // After No the grid has to show the stored name again, or cell and database would differ.
    EXPECT_EQ(cls.text(2, 1), QStringLiteral("문구"));
    presenter().reset();
    typeClass(*w, 1, QStringLiteral("사무"));
    EXPECT_EQ(db.value("SELECT name FROM pclass WHERE code = '0001'"), QStringLiteral("사무"));
    // To another class's name: refused, the old name is back.
    presenter().reset();
    typeClass(*w, 1, QStringLiteral("A'B"));
    // The last text is checked because the rename question comes before the refusal.
    EXPECT_EQ(presenter().texts().last(), QStringLiteral("『A'B』 - 는 이미 존재하는 이름입니다."));
    EXPECT_EQ(cls.text(2, 1), QStringLiteral("사무"));
    EXPECT_EQ(db.value("SELECT name FROM pclass WHERE code = '0001'"), QStringLiteral("사무"));

    // Delete: used by a (hidden) product refused; unused after Yes, one blank row remains.
    product(QStringLiteral("000001"), QStringLiteral("숨김"), QString(), QStringLiteral("0001"), {2}, 1);
    presenter().reset();
    cls.setActiveCell(2, 1);
    click(*w, "btnPClsDel");
    // The refusal is the single text: a class in use is turned down before the question is asked.
    EXPECT_EQ(presenter().texts(),
              QStringList{QStringLiteral("선택된 대분류에 속하는 상품이 존재하므로 삭제할 수 없습니다.\r\n\r\n상품을 먼저 삭제해 주세요.")});
    presenter().reset();
    presenter().answer({msg::vbYes});
    cls.setActiveCell(2, 2);
    click(*w, "btnPClsDel");
    EXPECT_EQ(presenter().texts(), QStringList{kDeleteQuestion});
    // The second button is the default, so pressing Enter without reading answers No.
    EXPECT_EQ(presenter().boxes()[0].style, msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton2);
    EXPECT_EQ(column(cls, 1), (QStringList{"0001", ""}));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM pclass"), QStringLiteral("1"));
    // The blank row has no class to delete.
    presenter().reset();
    // Class 0002 is gone, so row 2 is now the blank row. It is refused before any question.
    cls.setActiveCell(2, 2);
    click(*w, "btnPClsDel");
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요.")});
}

TEST_F(ProductListTest, Screenshot)
{
    // 기본 sorts before 사무가구, so class 0001 with the three products is listed without moving in the
    // class grid.
    pclass(QStringLiteral("0002"), QStringLiteral("사무가구"));
    const char* rows[][4] = {{"000001", "연필", "HB 12자루", "3000"}, {"000002", "볼펜", "0.7mm 검정", "1500"},
                             {"000003", "공책", "A4 100매", "2500"}};
    for (const auto& r : rows)
        product(QString::fromLatin1(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QStringLiteral("0001"), {1}, 0,
                QString::fromLatin1(r[3]));
    db.exec("UPDATE product_m SET color = 255 WHERE code = '000002'");
    auto w = open();
    // The same picture serves the header check and the saved file.
    const QImage shot = w->grab().toImage();
    // The products with their codes, names and norms inside the window, under a drawn header.
    EXPECT_TRUE(testsupport::ShowsInside(w.get(), {QStringLiteral("상품명"), QStringLiteral("규격"), QStringLiteral("000001"),
                                                   QStringLiteral("연필"), QStringLiteral("HB 12자루"), QStringLiteral("볼펜"),
                                                   QStringLiteral("0.7mm 검정"), QStringLiteral("공책"), QStringLiteral("A4 100매")}));
    EXPECT_TRUE(testsupport::HeaderDrawn(w.get(), shot, w->findChild<spread::SpreadView*>(QStringLiteral("spPList"))));
    // The folder comes from the build as a string literal and is joined to the rest at compile
    // time, so the picture lands in the build tree.
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    // Saving an image does not create folders, so the path has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/FrmProd_admin.png")));
}
