// The schedule windows' commands given while a box is being typed in, by
// their key, a click and a press then the release of their button alike. The
// day dialog's time boxes hold their range and two digits when they are
// left, and every command runs on what leaving them makes; the month
// window's year box takes no typing, and every command runs on the year and
// month it shows.
#include "BoxTyping.h"
#include "CommandPress.h"
#include "SchedTestFixture.h"
#include "controls/WidgetTestUtil.h"

#include "controls/UpDownButtons.h"
#include "core/db/cMySQL.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "platform/SettingsStore.h"
#include "tools/FrmTool_SCED.h"
#include "tools/FrmTool_SCED_sub.h"
#include "tools/SchedSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <string>

using namespace testsupport;
using tools::FrmTool_SCED;
using tools::FrmTool_SCED_sub;

namespace {

const QDate kDay(2024, 4, 10);

// What an hour or a minute typed becomes when its box is left.
struct Typed {
    int box;              // 0 the hour, 1 the minute
    const char* keys;     // typed key by key over the box's text
    const char* held;     // the box once left
    const char* stored;   // the entry's time, the other box showing 09 or 30
};
const Typed kTyped[] = {
    {0, "99", "23", "23:30"},
    {1, "75", "59", "09:59"},
    {0, "7", "07", "07:30"},
    {1, "5", "05", "09:05"},
};

class SchedCommandsTest : public SchedDbTest {
protected:
    void SetUp() override
    {
        SchedDbTest::SetUp();
        // A new entry starts at the time of day: 09:30.
        setNowForTests(QDateTime(kDay, QTime(9, 30, 12)));
    }
    void TearDown() override
    {
        setNowForTests(QDateTime());
        SchedDbTest::TearDown();
    }
    // The dialog of the day as the month window shows it: a new entry begun
    // (a double click on the day), or the day's first entry shown (the list button).
    std::unique_ptr<FrmTool_SCED_sub> open(bool newEntry)
    {
        auto d = std::make_unique<FrmTool_SCED_sub>();
        d->SetDate(kDay, newEntry);
        showActive(d.get());
        settle();
        return d;
    }
    // Every entry stored, "note=time" in the order they were made.
    QString stimes()
    {
        return db.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`note`, '=', stime) ORDER BY seq) FROM schedules"));
    }
    // The floating notices shown, in order.
    static QStringList floats()
    {
        QStringList out;
        for (const Shown& s : presenter().shown())
            if (s.kind == Shown::Float) out << s.text;
        return out;
    }
};

} // namespace

// Saving a new entry and saving a change of a listed one: the time stored is
// the one the boxes hold once left, in range and of two digits, and the box
// shows it.
TEST_F(SchedCommandsTest, ASaveStoresTheTimeLeavingItsBoxMakes)
{
    for (const bool newEntry : {true, false})
        for (const CommandWay& way : kThreeWays)
            for (const Typed& t : kTyped) {
                SCOPED_TRACE(std::string(newEntry ? "a new entry, " : "a listed entry, ") + way.name + ", typed "
                             + t.keys);
                db.exec("DELETE FROM schedules");
                const long listed = newEntry ? 0 : sched(2, "2024-04-10", "09:30", "방문", 0);
                presenter().reset();
                auto d = open(newEntry);
                if (newEntry) {
                    d->chkDate->setChecked(true);
                    QTest::keyClicks(d->txtMemo, QStringLiteral("meeting"));
                }
                ASSERT_TRUE(d->TxtTime[t.box]->isEnabled());
                typeInto(d->TxtTime[t.box], t.keys);
                ASSERT_EQ(d->TxtTime[t.box]->text(), QString::fromLatin1(t.keys));

                StatementRecorder sent;
                giveCommand(way.way, Qt::Key_F2, d->btnSave);
                settle();

                const QString stored = QString::fromLatin1(t.stored);
                EXPECT_EQ(stimes(), (newEntry ? u("meeting=") : u("방문=")) + stored);
                // The one write carries the time as stored, and nothing else was
                // written (a new entry's insert runs as a unit of work, with its marker).
                const QString write = newEntry ? u("INSERT INTO schedules") : u("UPDATE");
                EXPECT_EQ(sent.count(write), 1);
                EXPECT_EQ(sent.count(u("INSERT INTO unit_marks")), newEntry ? 1 : 0);
                EXPECT_EQ(sent.count(u("INSERT")) + sent.count(u("UPDATE")), newEntry ? 2 : 1);
                for (const QString& s : sent.statements())
                    if (s.trimmed().startsWith(write, Qt::CaseInsensitive))
                        EXPECT_TRUE(s.contains(QLatin1Char('\'') + stored + QLatin1Char('\''))) << s.toStdString();
                EXPECT_EQ(d->TxtTime[t.box]->text(), QString::fromLatin1(t.held));
                EXPECT_EQ(d->TxtTime[0]->text() + u(":") + d->TxtTime[1]->text(), stored);
                ASSERT_EQ(d->list().maxRows(), 1);
                EXPECT_EQ(GetCellText(d->list(), 2, 1), stored);
                EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(u("|")).toStdString();
                EXPECT_EQ(floats(), QStringList{u("자료가 저장되었습니다.")});
                EXPECT_TRUE(tools::g_bSchedChanged);
                if (newEntry) {
                    // Ready for the next entry of the day, typed in the memo.
                    EXPECT_EQ(d->currentSeq(), 0);
                    EXPECT_EQ(QApplication::focusWidget(), d->txtMemo);
                } else {
                    EXPECT_EQ(d->currentSeq(), listed);
                    EXPECT_EQ(QApplication::focusWidget(), d->btnNew);
                }
                d->reject();
            }
}

// Deleting the shown entry while its hour is being typed: the question is
// asked once; Yes deletes that entry alone and shows the next, No keeps it
// as stored (the hour typed is no change to it), the box showing the hour
// held in range.
TEST_F(SchedCommandsTest, ADeleteWhileAnHourIsTypedAsksOnceAndChangesNoTime)
{
    const QString question = u("선택된 자료를 정말로 삭제 하시겠습니까?");
    for (const int answer : {msg::vbYes, msg::vbNo})
        for (const CommandWay& way : kThreeWays) {
            SCOPED_TRACE(std::string(way.name) + (answer == msg::vbYes ? ", answered Yes" : ", answered No"));
            db.exec("DELETE FROM schedules");
            const long visit = sched(2, "2024-04-10", "09:30", "방문", 0);
            const long meeting = sched(2, "2024-04-10", "11:00", "회의", 0);
            presenter().reset();
            auto d = open(false);
            ASSERT_EQ(d->currentSeq(), visit);
            typeInto(d->TxtTime[0], "99");

            StatementRecorder sent;
            presenter().answer({answer});
            giveCommand(way.way, Qt::Key_F4, d->btnRecDel);
            settle();

            EXPECT_EQ(presenter().texts(), QStringList{question});
            EXPECT_EQ(sent.count(u("UPDATE")) + sent.count(u("INSERT")), 0);
            if (answer == msg::vbYes) {
                EXPECT_EQ(stimes(), u("회의=11:00"));
                ASSERT_EQ(d->list().maxRows(), 1);
                EXPECT_EQ(d->currentSeq(), meeting);
                EXPECT_EQ(d->TxtTime[0]->text() + u(":") + d->TxtTime[1]->text(), u("11:00"));
                EXPECT_TRUE(tools::g_bSchedChanged);
            } else {
                EXPECT_EQ(stimes(), u("방문=09:30,회의=11:00"));
                EXPECT_EQ(d->list().maxRows(), 2);
                EXPECT_EQ(GetCellText(d->list(), 2, 1), u("09:30"));
                EXPECT_EQ(d->currentSeq(), visit);
                EXPECT_EQ(d->TxtTime[0]->text(), u("23"));
                EXPECT_FALSE(tools::g_bSchedChanged);
                EXPECT_EQ(QApplication::focusWidget(), d->TxtTime[0]);
            }
            d->reject();
        }
}

// New and Close while an hour is being typed: New keeps the time boxes as
// leaving made them (the next entry is saved with that time); Close writes
// nothing, with no word.
TEST_F(SchedCommandsTest, NewAndCloseWhileAnHourIsTyped)
{
    const struct {
        const char* name;
        QKeyCombination key;
        QPushButton* FrmTool_SCED_sub::*button;
        bool closes;
    } commands[] = {
        {"New", Qt::ALT | Qt::Key_N, &FrmTool_SCED_sub::btnNew, false},
        {"Close", Qt::ALT | Qt::Key_C, &FrmTool_SCED_sub::btnClose, true},
    };
    for (const auto& c : commands)
        for (const CommandWay& way : kThreeWays) {
            SCOPED_TRACE(std::string(c.name) + " by " + way.name);
            db.exec("DELETE FROM schedules");
            const long visit = sched(2, "2024-04-10", "09:30", "방문", 0);
            presenter().reset();
            auto d = open(false);
            typeInto(d->TxtTime[0], "99");

            StatementRecorder sent;
            giveCommand(way.way, c.key, (*d).*c.button);
            settle();

            EXPECT_EQ(sent.count(u("UPDATE")) + sent.count(u("INSERT")) + sent.count(u("DELETE")), 0);
            EXPECT_EQ(stimes(), u("방문=09:30"));
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
            EXPECT_FALSE(tools::g_bSchedChanged);
            if (c.closes) {
                EXPECT_FALSE(d->isVisible());
                continue;
            }
            EXPECT_EQ(d->currentSeq(), 0);
            EXPECT_EQ(QApplication::focusWidget(), d->txtMemo);
            EXPECT_EQ(d->TxtTime[0]->text(), u("23"));
            QTest::keyClicks(d->txtMemo, QStringLiteral("next"));
            QTest::mouseClick(d->btnSave, Qt::LeftButton);
            EXPECT_EQ(stimes(), u("방문=09:30,next=23:30"));
            EXPECT_EQ(db.value(QStringLiteral("SELECT seq FROM schedules WHERE `note` = '방문'")).toLong(), visit);
            d->reject();
        }
    // Escape gives up as Close does.
    db.exec("DELETE FROM schedules");
    sched(2, "2024-04-10", "09:30", "방문", 0);
    presenter().reset();
    auto d = open(false);
    typeInto(d->TxtTime[1], "75");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stimes(), u("방문=09:30"));
    EXPECT_EQ(presenter().count(), 0);
}

// The arrows step the time the box holds once left, never the digits typed
// past the range: 99 is 23, one down 22; 75 is 59, one down 58; one up from
// either is 00. The focus stays in the box and a save stores what it shows.
TEST_F(SchedCommandsTest, TheArrowsStepTheTimeInItsRange)
{
    const struct {
        int box;
        const char* keys;
        bool up;
        const char* shown;
        const char* stored;
    } cases[] = {
        {0, "99", false, "22", "22:30"},
        {0, "99", true, "00", "00:30"},
        {1, "75", false, "58", "09:58"},
        {1, "75", true, "00", "09:00"},
    };
    const CommandWay mouse[] = {kThreeWays[1], kThreeWays[2]};
    for (const CommandWay& way : mouse)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + (c.up ? " up" : " down") + " from " + c.keys);
            db.exec("DELETE FROM schedules");
            presenter().reset();
            auto d = open(true);
            d->chkDate->setChecked(true);
            QTest::keyClicks(d->txtMemo, QStringLiteral("call"));
            typeInto(d->TxtTime[c.box], c.keys);
            QToolButton* arrow = c.up ? d->UpDown1[c.box]->upButton() : d->UpDown1[c.box]->downButton();
            giveCommand(way.way, Qt::Key_unknown, arrow);
            settle();
            EXPECT_EQ(d->TxtTime[c.box]->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(QApplication::focusWidget(), d->TxtTime[c.box]);
            QTest::mouseClick(d->btnSave, Qt::LeftButton);
            EXPECT_EQ(stimes(), u("call=") + QString::fromLatin1(c.stored));
            EXPECT_EQ(presenter().count(), 1) << presenter().texts().join(u("|")).toStdString();   // the saved notice
            d->reject();
        }
}

// The month window with the focus in its year box, the year typed over: the
// box takes no typing, and each command, by its key where it has one and by
// its button, acts on the month shown, once, with its own words only.
TEST_F(SchedCommandsTest, TheMonthWindowsCommandsActOnTheMonthShownWhateverIsTypedInTheYearBox)
{
    setNowForTests(QDateTime(QDate(2024, 4, 15), QTime(15, 5, 7)));
    const QString dayQuestion = u("2024년 04월 15일의 전체 스케줄을 삭제하시겠습니까?");
    const struct {
        const char* name;
        std::optional<QKeyCombination> key;
        std::function<QAbstractButton*(FrmTool_SCED&)> button;
        const char* year;
        const char* month;
        QStringList told;
        bool toSheet;   // the sheet has the focus after it, else the year box the command was given from
    } commands[] = {
        {"the previous month", std::nullopt, [](FrmTool_SCED& w) { return w.btnMoveMonth[0]; }, "2024", "03", {}, false},
        {"the next month", std::nullopt, [](FrmTool_SCED& w) { return w.btnMoveMonth[1]; }, "2024", "05", {}, false},
        {"a year up", std::nullopt, [](FrmTool_SCED& w) { return w.udYear->upButton(); }, "2025", "04", {}, false},
        {"a year down", std::nullopt, [](FrmTool_SCED& w) { return w.udYear->downButton(); }, "2023", "04", {}, false},
        {"the reminder switch", std::nullopt, [](FrmTool_SCED& w) { return w.chkShowmsg; }, "2024", "04", {}, false},
        {"today", Qt::ALT | Qt::Key_T, [](FrmTool_SCED& w) { return w.btnToday; }, "2024", "04", {}, true},
        {"the day's list", Qt::ALT | Qt::Key_L, [](FrmTool_SCED& w) { return w.btnList; }, "2024", "04", {}, false},
        {"the day's delete", Qt::Key_F4, [](FrmTool_SCED& w) { return w.btnRecDel; }, "2024", "04", {dayQuestion}, true},
        {"close", Qt::ALT | Qt::Key_C, [](FrmTool_SCED& w) { return w.btnClose; }, "2024", "04", {}, false},
    };
    for (const auto& c : commands)
        for (const CommandWay& way : kThreeWays) {
            if (way.way == Way::Key && !c.key) continue;
            SCOPED_TRACE(std::string(c.name) + " by " + way.name);
            db.exec("DELETE FROM schedules");
            settings::DeleteSetting(g_sAppName);
            sched(2, "2024-04-15", "10:00", "납품", 0);
            presenter().reset();
            auto w = std::make_unique<FrmTool_SCED>();
            showActive(w.get());
            ASSERT_EQ(w->sheet().text(2, 6), u("-10:00 납품\r\n"));
            typeInto(w->txtYear, "1999");
            ASSERT_EQ(w->txtYear->text(), u("2024"));
            const int draws = w->drawCount();

            // The day dialog of the list button shows the day's entry, changes nothing.
            QString dayShown;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto* d = qobject_cast<FrmTool_SCED_sub*>(QApplication::activeModalWidget())) {
                    dayShown = d->windowTitle() + u("|") + d->txtMemo->toPlainText();
                    d->reject();
                }
            });
            watch.start(0);
            presenter().answer({msg::vbYes});
            giveCommand(way.way, c.key.value_or(QKeyCombination()), c.button(*w));
            settle();
            watch.stop();

            EXPECT_EQ(w->txtYear->text(), u(c.year));
            EXPECT_EQ(w->cmbMonth->currentText(), u(c.month));
            EXPECT_EQ(w->sched().year(), QString::fromLatin1(c.year).toInt());
            EXPECT_EQ(w->sched().month(), QString::fromLatin1(c.month).toInt());
            EXPECT_EQ(presenter().texts(), c.told);
            EXPECT_EQ(dayShown, c.button(*w) == w->btnList ? u("스케줄 추가 및 수정 ( 2024-04-15 월 )|납품") : QString());
            const bool deleted = c.button(*w) == w->btnRecDel;
            EXPECT_EQ(rows("sdate = '2024-04-15'"), deleted ? 0 : 1);
            EXPECT_EQ(settings::GetSetting(g_sAppName, u("Config"), u(cfg::kSchedNotice), u("absent")),
                      c.button(*w) == w->chkShowmsg ? u("0") : u("absent"));
            if (c.button(*w) == w->btnClose) {
                EXPECT_FALSE(w->isVisible());
                continue;
            }
            const bool moved = QString::fromLatin1(c.year) != u("2024") || QString::fromLatin1(c.month) != u("04");
            EXPECT_EQ(w->drawCount(), draws + (moved || c.button(*w) == w->btnToday ? 1 : 0));
            if (!moved) EXPECT_EQ(w->sheet().text(2, 6), deleted ? QString() : u("-10:00 납품\r\n"));
            // (After the day dialog the window is active again a moment later: its own focus widget.)
            EXPECT_EQ(w->focusWidget(), c.toSheet ? static_cast<QWidget*>(w->spList) : static_cast<QWidget*>(w->txtYear));
        }
}
