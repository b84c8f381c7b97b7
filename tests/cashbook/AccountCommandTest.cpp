// The account windows' commands by the key, a click, and a press then the
// release of the button. The edit window saves the name as leaving its box
// makes it (trailing blanks gone); blanks alone are no name. The pick window's commands act on its grid's row, and the
// names it shows are the names stored.
#include "CashbookFixture.h"
#include "CommandPress.h"
#include "GridRows.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/FrmAcnt_save.h"
#include "cashbook/FrmAcnt_sel.h"
#include "controls/ZRText.h"
#include "core/db/cMySQL.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

using namespace cbtest;
using cashbook::FrmAcnt_save;
using cashbook::FrmAcnt_sel;
using testsupport::joined;
using testsupport::presenter;
using testsupport::shownTexts;
using testsupport::Way;

namespace {

const QString kSaved = QStringLiteral("float:자료가 저장되었습니다.");

// Gives the command and lets it end: an access key clicks its button a moment
// later, as the button shows itself pressed.
void command(Way way, QKeyCombination key, QAbstractButton* button)
{
    const QPointer<QAbstractButton> b(button);
    testsupport::giveCommand(way, key, button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b || !b->isDown(); }));
    settle();
}

// Runs act on the edit window that open brings up, once it shows (an access
// key opens it a moment after the key); act must close it.
void onEditWindow(const std::function<void()>& open, const std::function<void(FrmAcnt_save*)>& act)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* e = qobject_cast<FrmAcnt_save*>(QApplication::activeModalWidget());
        if (!e || seen) return;
        seen = true;
        poll.stop();
        EXPECT_TRUE(QTest::qWaitForWindowActive(e));
        settle();
        act(e);
        if (e->isVisible()) {
            ADD_FAILURE() << "the edit window stayed open";
            e->reject();
        }
    });
    poll.start();
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }));
    settle();
}

// Types the name key by key over the edit window's box, the focus left there.
void typeName(FrmAcnt_save* e, const QString& name)
{
    QLineEdit* box = e->htField1->txtBox();
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);   // over what the box holds
    for (QChar ch : name) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class AccountCommandTest : public CashbookTest {};

} // namespace

TEST_F(AccountCommandTest, TheEditWindowSavesTheNameAsLeavingItsBoxMakesIt)
{
    const struct {
        const char* what;
        bool save;          // else close
        QString typed;
        QString stored;     // the new account's name; "" none
        QStringList told;   // besides the notice of the save
        QString neverSent;
    } cases[] = {
        {"a name", true, QStringLiteral("Fuel"), QStringLiteral("Fuel"), {}, QString()},
        {"trailing blanks", true, QStringLiteral("Parking   "), QStringLiteral("Parking"), {}, QStringLiteral("Parking ")},
        {"blanks alone", true, QStringLiteral("   "), QString(), {QStringLiteral("[계정명]은(는) 필수 입력 사항입니다.")},
         QString()},
        {"closed", false, QStringLiteral("Fuel"), QString(), {}, QString()},
    };
    for (const auto& c : cases)
        for (const testsupport::CommandWay& way : testsupport::kThreeWays) {
            SCOPED_TRACE(std::string(c.what) + " by " + way.name);
            db.exec("TRUNCATE TABLE accounts");
            account("가스비", 1, 1);
            FrmAcnt_sel pick;
            pick.FindRecords(QString());
            showActive(&pick);
            presenter().reset();
            StatementRecorder rec;
            onEditWindow([&] { pick.btnRecAdd->click(); },
                         [&](FrmAcnt_save* e) {
                             e->chkContinueAdd->setChecked(false);
                             typeName(e, c.typed);
                             ASSERT_EQ(QApplication::focusWidget(), e->htField1->txtBox());
                             if (c.save) command(way.way, Qt::Key_F2, e->btnSave);
                             else command(way.way, QKeyCombination(Qt::ALT, Qt::Key_C), e->btnClose);
                             if (c.stored.isEmpty() && c.save) {
                                 // Refused: the window stays, the focus in the box.
                                 EXPECT_TRUE(e->isVisible());
                                 EXPECT_EQ(QApplication::focusWidget(), e->htField1->txtBox());
                                 e->reject();
                             }
                         });
            QStringList told = c.told;
            if (!c.stored.isEmpty()) told << kSaved;
            EXPECT_EQ(shownTexts(), joined(told));
            if (!c.neverSent.isEmpty())
                for (const QString& sql : rec.statements()) EXPECT_FALSE(sql.contains(c.neverSent)) << sql.toStdString();
            QStringList rows{QStringLiteral("지출|1|가스비")};
            if (!c.stored.isEmpty()) rows << QStringLiteral("지출|2|") + c.stored;
            EXPECT_EQ(joined(testsupport::GridRows(pick.list(), 3)), joined(rows));
            EXPECT_EQ(db.value("SELECT GROUP_CONCAT(CONCAT(code, '|', name) ORDER BY code SEPARATOR '/') FROM accounts").toStdString(),
                      rows.join(QLatin1Char('/')).remove(QStringLiteral("지출|")).toStdString());
        }
}

TEST_F(AccountCommandTest, ThePickWindowsCommandsActOnItsRowByEachWay)
{
    enum Cmd { Choose, Add, Edit, Delete };
    const struct {
        const char* what;
        Cmd cmd;
        QKeyCombination key;
        const char* button;
        QStringList rows;        // the grid afterwards
        QString stored;          // every account, code|name
        QStringList told;
        QString result;
    } cases[] = {
        {"choose", Choose, QKeyCombination(Qt::ALT, Qt::Key_S), "btnSel", {"지출|1|가스비", "지출|2|수도비"},
         QStringLiteral("1|가스비/2|수도비"), {}, QStringLiteral("2 수도비")},
        {"add", Add, QKeyCombination(Qt::Key_F2), "btnRecAdd", {"지출|1|가스비", "지출|2|수도비", "지출|3|Parking"},
         QStringLiteral("1|가스비/2|수도비/3|Parking"), {kSaved}, QString()},
        {"edit", Edit, QKeyCombination(Qt::ALT, Qt::Key_E), "btnRecEdit", {"지출|1|가스비", "지출|2|Parking"},
         QStringLiteral("1|가스비/2|Parking"), {kSaved}, QString()},
        {"delete", Delete, QKeyCombination(Qt::Key_F4), "btnRecDel", {"지출|1|가스비"}, QStringLiteral("1|가스비"),
         {QStringLiteral("[수도비]를 정말로 삭제 하시겠습니까?"), QStringLiteral("float:자료를 삭제하였습니다.")}, QString()},
    };
    for (const auto& c : cases)
        for (const testsupport::CommandWay& way : testsupport::kThreeWays) {
            SCOPED_TRACE(std::string(c.what) + " by " + way.name);
            db.exec("TRUNCATE TABLE accounts");
            account("가스비", 1, 1);
            account("수도비", 1, 2);
            FrmAcnt_sel pick;
            pick.FindRecords(QString());
            showActive(&pick);
            pick.list().setActiveCell(2, 2);
            pick.spList->setFocus(Qt::OtherFocusReason);
            presenter().reset();
            auto* button = pick.findChild<QPushButton*>(QString::fromLatin1(c.button));
            if (c.cmd == Add || c.cmd == Edit) {
                // The name typed in the edit window, saved by the same way.
                onEditWindow([&] { testsupport::giveCommand(way.way, c.key, button); },
                             [&](FrmAcnt_save* e) {
                                 typeName(e, QStringLiteral("Parking   "));
                                 command(way.way, Qt::Key_F2, e->btnSave);
                                 if (e->isVisible()) e->btnClose->click();   // adding goes on until closed
                             });
            } else {
                command(way.way, c.key, button);
            }
            EXPECT_EQ(shownTexts(), joined(c.told));
            EXPECT_EQ(joined(testsupport::GridRows(pick.list(), 3)), joined(c.rows));
            EXPECT_EQ(db.value("SELECT GROUP_CONCAT(CONCAT(code, '|', name) ORDER BY code SEPARATOR '/') FROM accounts").toStdString(),
                      c.stored.toStdString());
            EXPECT_EQ(pick.Result().toStdString(), c.result.toStdString());
            EXPECT_EQ(pick.isVisible(), c.cmd != Choose);
        }
}
