// The master lists' delete commands while a box of the window is being typed
// in: by the key, a click, or a press and then the release of the button, the
// delete takes the row selected in the grid, never a list the typed word would
// give; what the box holds stays. In the product window's class grid an open
// cell edit ends as leaving the cell ends it (the rename asked, the new class
// stored) before the class delete reads the active row.
#include "CommandPress.h"
#include "GridTyping.h"
#include "ListTestHelpers.h"
#include "MasterDataFixture.h"

#include "core/db/cMySQL.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmOffice_admin.h"
#include "masterdata/FrmProd_admin.h"

#include <QPushButton>
#include <string>

using mdtest::column;
using testsupport::joined;
using testsupport::presenter;
using testsupport::shownTexts;
using testsupport::Way;

namespace {

const QString kDeleteQuestion = QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?");
const QString kDeleted = QStringLiteral("float:자료를 삭제하였습니다.");

class ListDeleteCommandTest : public mdtest::MasterDataTest {
protected:
    void SetUp() override
    {
        mdtest::MasterDataTest::SetUp();
        db.exec("UPDATE product_m SET hidden = 1 WHERE code = '000000'");
    }
    // Types the word into the search box key by key and leaves the focus there.
    static ZRText* typeWord(QWidget& w, const QString& word)
    {
        auto* box = w.findChild<ZRText*>(QStringLiteral("htName"));
        box->txtBox()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (QChar ch : word) QTest::sendKeyEvent(QTest::Click, box->txtBox(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        return box;
    }
};

} // namespace

TEST_F(ListDeleteCommandTest, TheSelectedRowIsDeletedWhateverTheSearchBoxHolds)
{
    customer(QStringLiteral("000001"), QStringLiteral("Alpha"));
    customer(QStringLiteral("000002"), QStringLiteral("Beta"));
    customer(QStringLiteral("000003"), QStringLiteral("Gamma"));
    db.exec("INSERT INTO office (code, compname) VALUES (2, 'North'), (3, 'South')");
    product(QStringLiteral("000001"), QStringLiteral("Ink"));
    product(QStringLiteral("000002"), QStringLiteral("Pen"));
    product(QStringLiteral("000003"), QStringLiteral("Tape"));
    const struct {
        const char* window;
        const char* button;
        bool byKey;               // F4 is the window's key with the focus in the search box
        const char* word;         // typed, not searched
        int codeCol;
        QStringList rows;         // the codes listed
        const char* selected;
        const char* remaining;    // the row as the database holds it after a delete, by its code
    } lists[] = {
        {"FrmCust_admin", "btnRecDel", true, "Alpha", 1, {"000001", "000002", "000003"}, "000002",
         "SELECT COUNT(*) FROM customer WHERE code = '%1'"},
        {"FrmOffice_admin", "btnRecDel", true, "North", 1, {"1", "2", "3"}, "3",
         "SELECT COUNT(*) FROM office WHERE code = %1"},
        // F4 belongs to the product window's grids: in the search box it is no command.
        {"FrmProd_admin", "btnProdDel", false, "Ink", 3, {"000001", "000002", "000003"}, "000002",
         "SELECT COUNT(*) FROM product_m WHERE code = '%1'"},
    };
    for (const auto& l : lists)
        for (const testsupport::CommandWay& way : testsupport::kThreeWays)
            for (const int answer : {msg::vbYes, msg::vbNo}) {
                SCOPED_TRACE(std::string(l.window) + " by " + way.name + (answer == msg::vbYes ? ", Yes" : ", No"));
                const QString selected = QString::fromLatin1(l.selected);
                const QString remaining = QString::fromLatin1(l.remaining).arg(selected);
                std::unique_ptr<QWidget> w;
                if (qstrcmp(l.window, "FrmCust_admin") == 0) w = mdtest::openList<masterdata::FrmCust_admin>();
                else if (qstrcmp(l.window, "FrmOffice_admin") == 0) w = mdtest::openList<masterdata::FrmOffice_admin>();
                else w = mdtest::openList<masterdata::FrmProd_admin>();
                settle();
                auto* view = w->findChild<spread::SpreadView*>(qstrcmp(l.window, "FrmProd_admin") == 0 ? QStringLiteral("spPList")
                                                                                                        : QStringLiteral("spList"));
                Spread& sp = view->spread();
                ASSERT_EQ(joined(column(sp, l.codeCol)), joined(l.rows));
                mdtest::selectRow(sp, l.codeCol, selected);
                ZRText* box = typeWord(*w, QString::fromLatin1(l.word));
                presenter().reset();
                presenter().answer({answer});
                StatementRecorder rec;
                auto* button = w->findChild<QPushButton*>(QString::fromLatin1(l.button));
                testsupport::giveCommand(way.way, Qt::Key_F4, button);
                settle();

                // The typed word was never searched and stays in its box.
                for (const QString& sql : rec.statements()) EXPECT_FALSE(sql.contains(QString::fromLatin1(l.word))) << sql.toStdString();
                EXPECT_EQ(box->Text().toStdString(), l.word);
                const bool asked = way.way != Way::Key || l.byKey;
                const bool deleted = asked && answer == msg::vbYes;
                QStringList told;
                if (asked) told << kDeleteQuestion;
                if (deleted) told << kDeleted;
                EXPECT_EQ(shownTexts(), joined(told));
                QStringList rows = l.rows;
                if (deleted) rows.removeAll(selected);
                EXPECT_EQ(joined(column(sp, l.codeCol)), joined(rows));
                EXPECT_EQ(db.value(remaining), deleted ? QStringLiteral("0") : QStringLiteral("1"));
                // The grid after a delete (the product window's after any answer), else the box typed in.
                const bool toGrid = deleted || (asked && qstrcmp(l.window, "FrmProd_admin") == 0);
                EXPECT_EQ(QApplication::focusWidget(), toGrid ? static_cast<QWidget*>(view) : box->txtBox());
                w->close();
                if (deleted) {
                    if (qstrcmp(l.window, "FrmCust_admin") == 0) customer(selected, QStringLiteral("Beta"));
                    else if (qstrcmp(l.window, "FrmOffice_admin") == 0)
                        db.exec("INSERT INTO office (code, compname) VALUES (3, 'South')");
                    else product(selected, QStringLiteral("Pen"));
                }
            }
}

TEST_F(ListDeleteCommandTest, AClassNameBeingTypedIsStoredBeforeTheClassDeleteReadsItsRow)
{
    // The first class lists a product, so that the window opens on its list.
    product(QStringLiteral("000001"), QStringLiteral("Ink"));
    const QString base = db.value("SELECT name FROM pclass WHERE code = '0001'");
    const QString rename = QStringLiteral("정말 수정하시겠습니까?\n이전 데이터: 나무");
    const struct {
        const char* what;
        int row;                 // the cell typed in (row 4 is the blank one)
        const char* typed;
        QList<int> answers;      // the rename question's, then the delete question's
        QStringList told;
        QStringList codes, names;   // the grid afterwards
        QString stored;          // every class as the database holds it
    } cases[] = {
        {"a rename, then the class deleted", 2, "Bx", {msg::vbYes, msg::vbYes},
         {rename, kDeleteQuestion, kDeleted}, {"0001", "0003", ""}, {base, "다리", ""},
         QStringLiteral("0001 %1|0003 다리").arg(base)},
        {"a rename, the delete declined", 2, "Bx", {msg::vbYes, msg::vbNo},
         {rename, kDeleteQuestion}, {"0001", "0002", "0003", ""}, {base, "Bx", "다리", ""},
         QStringLiteral("0001 %1|0002 Bx|0003 다리").arg(base)},
        {"a rename declined, then the class deleted", 2, "Bx", {msg::vbNo, msg::vbYes},
         {rename, kDeleteQuestion, kDeleted}, {"0001", "0003", ""}, {base, "다리", ""},
         QStringLiteral("0001 %1|0003 다리").arg(base)},
        {"a new class, then deleted", 4, "Delta", {msg::vbYes},
         {kDeleteQuestion, kDeleted}, {"0001", "0002", "0003", ""}, {base, "나무", "다리", ""},
         QStringLiteral("0001 %1|0002 나무|0003 다리").arg(base)},
        {"a new class, the delete declined", 4, "Delta", {msg::vbNo},
         {kDeleteQuestion}, {"0001", "0002", "0003", "0004", ""}, {base, "나무", "다리", "Delta", ""},
         QStringLiteral("0001 %1|0002 나무|0003 다리|0004 Delta").arg(base)},
    };
    for (const auto& c : cases)
        for (const testsupport::CommandWay& way : testsupport::kThreeWays) {
            SCOPED_TRACE(std::string(c.what) + " by " + way.name);
            db.exec("DELETE FROM pclass WHERE code <> '0001'");
            db.execText(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('0002', '나무'), ('0003', '다리')"));
            auto w = mdtest::openList<masterdata::FrmProd_admin>();
            settle();
            auto* classes = w->findChild<spread::SpreadView*>(QStringLiteral("spCList"));
            Spread& cls = classes->spread();
            ASSERT_EQ(joined(column(cls, 2)), joined({base, "나무", "다리", ""}));
            ASSERT_TRUE(testsupport::typeLeavingEditorOpen(classes, 2, c.row, QString::fromLatin1(c.typed)));
            presenter().reset();
            for (int a : c.answers) presenter().answer({a});
            testsupport::giveCommand(way.way, Qt::Key_F4, w->findChild<QPushButton*>(QStringLiteral("btnPClsDel")));
            settle();
            // An edit still open would end here, as the user moves on.
            w->findChild<ZRText*>(QStringLiteral("htName"))->txtBox()->setFocus(Qt::TabFocusReason);
            settle();

            EXPECT_EQ(shownTexts(), joined(c.told));
            EXPECT_EQ(joined(column(cls, 1)), joined(c.codes));
            EXPECT_EQ(joined(column(cls, 2)), joined(c.names));
            EXPECT_EQ(db.value("SELECT GROUP_CONCAT(CONCAT(code, ' ', name) ORDER BY code SEPARATOR '|') FROM pclass").toStdString(),
                      c.stored.toStdString());
        }
}
