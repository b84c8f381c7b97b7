// The day dialog against the test server: listing, saving, finishing and
// deleting entries, the month-end rule on save, the picker mend, the button
// states and the office limit on every statement.
#include "SchedTestFixture.h"
#include "controls/WidgetTestUtil.h"

#include "controls/UpDownButtons.h"
#include "core/text/Today.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"
#include "tools/FrmTool_SCED_sub.h"
#include "tools/SchedBook.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace testsupport;
using tools::FrmTool_SCED_sub;

namespace {

// Drives the day dialog through its widgets, click methods and key events, then checks three sides
// of each step: the widgets, the rows in the schedules table and the last message shown. Office 2
// is the login office, and rows are usually inserted before SetDate, which reads the day. With
// true SetDate starts a new entry, with false it shows a listed one. currentSeq ties the fields to
// a stored row, 0 meaning a new entry, and the global g_bSchedChanged records whether anything was
// written.
class SchedDayDialogTest : public SchedDbTest {
protected:
    // The states of New, Save, Delete and the memo box.
    static std::array<bool, 4> states(const FrmTool_SCED_sub& d)
    {
        // Order matters to every comparison: {false, true, false, true} is a new entry being
        // typed, {true, true, true, false} a stored entry on show.
        return {d.btnNew->isEnabled(), d.btnSave->isEnabled(), d.btnRecDel->isEnabled(), d.txtMemo->isEnabled()};
    }
    static void leave(QWidget* w)
    {
        // Sent straight to the box, so the focus-out handling runs without a shown window.
        // sendEvent returns after delivery, so the text can be checked on the next line.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
    }
};

} // namespace

TEST_F(SchedDayDialogTest, ANewEntryKeepsApostrophesBackslashesAndLinesAndTheNextIsReady)
{
    // Fixed before SetDate, because a new entry takes its hour and minute from the clock: 14:07
    // gives "14" and "07".
    NowOverride now(QDateTime(QDate(2024, 4, 10), QTime(14, 7)));
    FrmTool_SCED_sub d;
    d.SetDate(QDate(2024, 4, 10), true);
    EXPECT_EQ(d.windowTitle(), u("스케줄 추가 및 수정 ( 2024-04-10 수 )"));
    EXPECT_EQ(states(d), (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(d.TxtTime[0]->text(), u("14"));
    EXPECT_EQ(d.TxtTime[1]->text(), u("07"));
    EXPECT_FALSE(d.TxtTime[0]->isEnabled());   // until "Time" is ticked

    // After C++ escaping the note holds two backslashes, one backslash, a real line break and, at
    // the end, a typed backslash followed by n. The last two must not turn into each other on the
    // way to the table and back.
    const QString note = u("O'Neil 님 \\\\서버\\공유 '견적'\n둘째 줄 \\n");
    d.chkDate->setChecked(true);
    d.TxtTime[0]->setText(u("09"));
    d.TxtTime[1]->setText(u("30"));
    d.optCycle[1]->setChecked(true);
    d.txtMemo->setPlainText(note);
    d.btnSave_Click();

    // The table starts empty, so the highest seq is the row just saved; if nothing was stored the
    // value converts to 0 and the test stops here.
    const long seq = db.value(QStringLiteral("SELECT MAX(seq) FROM schedules")).toLong();
    ASSERT_GT(seq, 0);
    // Line breaks are stored as CR LF although the memo box works with LF alone.
    EXPECT_EQ(field(seq, "note"), u("O'Neil 님 \\\\서버\\공유 '견적'\r\n둘째 줄 \\n"));
    EXPECT_EQ(field(seq, "stime"), u("09:30"));
    EXPECT_EQ(field(seq, "sdate"), u("2024-04-10"));
    EXPECT_EQ(field(seq, "cyclic"), u("1"));
    EXPECT_EQ(field(seq, "ocode"), u("2"));
    EXPECT_EQ(field(seq, "hidden"), u("0"));
    EXPECT_EQ(presenter().last().kind, Shown::Float);
    EXPECT_EQ(presenter().last().text, u("자료가 저장되었습니다."));
    EXPECT_TRUE(tools::g_bSchedChanged);

    // Ready for the next entry of the day, with the same time setting and cycle.
    EXPECT_EQ(d.currentSeq(), 0);
    EXPECT_EQ(states(d), (std::array<bool, 4>{false, true, false, true}));
    EXPECT_TRUE(d.txtMemo->toPlainText().isEmpty());
    EXPECT_TRUE(d.chkDate->isChecked());
    EXPECT_TRUE(d.optCycle[1]->isChecked());
    ASSERT_EQ(d.list().maxRows(), 1);
    EXPECT_EQ(GetCellText(d.list(), 2, 1), u("09:30"));
    EXPECT_EQ(GetCellText(d.list(), 3, 1), u("매월"));

    // Read back by a fresh dialog, the memo shows the note as typed.
    FrmTool_SCED_sub again;
    // The entry is stored on 10 April but repeats monthly, so it is also found on 10 May.
    again.SetDate(QDate(2024, 5, 10), false);
    EXPECT_EQ(again.currentSeq(), seq);
    EXPECT_EQ(again.txtMemo->toPlainText(), note);
    EXPECT_TRUE(again.optCycle[1]->isChecked());
    EXPECT_FALSE(tools::g_bSchedChanged);   // a fresh opening starts unchanged
}

// The login office deleted by another user meanwhile takes no new entry
// (which its code would otherwise pass on to the next office given it).
TEST_F(SchedDayDialogTest, AnEntryOfAnOfficeDeletedMeanwhileIsNotStored)
{
    FrmTool_SCED_sub d;
    d.SetDate(QDate(2024, 4, 10), true);
    // Deleted between opening and saving, so the save itself has to notice that the office is
    // gone.
    db.exec("DELETE FROM office WHERE code = 2");
    d.txtMemo->setPlainText(u("회의"));
    d.btnSave_Click();
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM schedules")), u("0"));
    EXPECT_EQ(presenter().last().text, u("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
}

TEST_F(SchedDayDialogTest, ListedEntriesButtonStatesAndTheUnchangedSave)
{
    const long visit = sched(2, "2024-04-10", "10:00", "방문", 0);
    // The last argument marks the row finished. Of these four rows only the first two are both
    // office 2's and on 10 April, hence a list of two.
    sched(2, "2024-04-10", "11:00", "끝난 일", 0, 1);
    sched(1, "2024-04-10", "", "다른 사업장", 0);
    sched(2, "2024-04-11", "", "다음날", 0);
    FrmTool_SCED_sub d;
    d.SetDate(QDate(2024, 4, 10), false);
    ASSERT_EQ(d.list().maxRows(), 2);   // finished ones too, only the login office's
    EXPECT_EQ(GetCellText(d.list(), 4, 2), u("끝난 일"));
    EXPECT_EQ(GetCellText(d.list(), 1, 2), u("1"));
    EXPECT_EQ(d.currentSeq(), visit);
    EXPECT_EQ(states(d), (std::array<bool, 4>{true, true, true, false}));   // the memo is read-only until New
    EXPECT_TRUE(d.chkDate->isChecked());
    EXPECT_EQ(d.TxtTime[0]->text(), u("10"));

    d.btnSave_Click();
    EXPECT_EQ(presenter().last().text, u("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    EXPECT_FALSE(tools::g_bSchedChanged);

    // Time and cycle of a shown entry can be changed meanwhile.
    d.optCycle[2]->setChecked(true);
    // Only the minutes are replaced; the hour 10 comes from the shown entry, giving 10:45.
    d.TxtTime[1]->setText(u("45"));
    d.btnSave_Click();
    EXPECT_EQ(field(visit, "cyclic"), u("2"));
    EXPECT_EQ(field(visit, "stime"), u("10:45"));
    EXPECT_EQ(GetCellText(d.list(), 3, 1), u("매년"));
    EXPECT_EQ(states(d), (std::array<bool, 4>{true, true, true, false}));
    EXPECT_TRUE(tools::g_bSchedChanged);

    d.btnNew_Click();
    EXPECT_EQ(states(d), (std::array<bool, 4>{false, true, false, true}));
    d.btnSave_Click();
    EXPECT_EQ(presenter().last().text, u("내용이 입력되지 않았습니다."));
    // Two rows on 10 April and one on 11 April: the refused empty save added none.
    EXPECT_EQ(rows("ocode = 2"), 3);
}

TEST_F(SchedDayDialogTest, AMonthEndEntryChangedWhereItFallsByTheRuleKeepsItsDay)
{
    struct Case { const char* stored; int cycle; QDate day; };
    // A monthly 31st falls on 30 April, a yearly 29 February on 28 February 2023. Saving the day
    // on show instead of the stored one would move the first entry to the 30th for good.
    for (const Case& c : {Case{"2024-01-31", 1, QDate(2024, 4, 30)}, Case{"2020-02-29", 2, QDate(2023, 2, 28)}}) {
        SCOPED_TRACE(c.stored);
        db.exec("DELETE FROM schedules");
        const long seq = sched(2, c.stored, "", "월말", c.cycle);
        FrmTool_SCED_sub d;
        d.SetDate(c.day, false);
        ASSERT_EQ(d.currentSeq(), seq);
        // Ticking the time is the change that lets the save go through; an unchanged entry is
        // refused.
        d.chkDate->setChecked(true);
        d.btnSave_Click();
        EXPECT_EQ(field(seq, "sdate"), u(c.stored));
        EXPECT_FALSE(field(seq, "stime").isEmpty());
    }
}

TEST_F(SchedDayDialogTest, APickerChangeToADayWithoutTheEntryMakesTheFieldsANewEntry)
{
    const long visit = sched(2, "2024-04-10", "", "방문 준비", 0);
    FrmTool_SCED_sub d;
    d.show();
    d.SetDate(QDate(2024, 4, 10), false);
    ASSERT_EQ(d.currentSeq(), visit);
    d.DTPicker1->setDate(QDate(2024, 4, 12));   // a day without any entry
    EXPECT_EQ(presenter().last().text, u("검색된 결과가 없습니다."));
    EXPECT_EQ(d.currentSeq(), 0);
    // The memo still holds the old text, but with seq 0 the save inserts a row on 12 April instead
    // of updating the visit.
    d.btnSave_Click();
    EXPECT_EQ(field(visit, "sdate"), u("2024-04-10"));   // never moved
    EXPECT_EQ(rows("sdate = '2024-04-12'"), 1);
    EXPECT_EQ(d.list().maxRows(), 1);
}

TEST_F(SchedDayDialogTest, DeleteAndF4AfterNew)
{
    const long only = sched(2, "2024-04-10", "", "하나뿐", 0);
    FrmTool_SCED_sub d;
    showActive(&d);
    d.SetDate(QDate(2024, 4, 10), false);

    // The answer is queued first, since the question is asked while the key press is being
    // handled.
    presenter().answer({msg::vbNo});
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_EQ(presenter().last().text, u("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton2);
    EXPECT_EQ(rows(), 1);

    presenter().answer({msg::vbYes});
    d.btnRecDel_Click();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(presenter().last().text, u("자료를 삭제하였습니다."));
    EXPECT_EQ(d.list().maxRows(), 0);
    EXPECT_EQ(d.currentSeq(), 0);
    EXPECT_TRUE(d.txtMemo->toPlainText().isEmpty());
    EXPECT_TRUE(tools::g_bSchedChanged);
    (void)only;

    d.btnNew_Click();
    presenter().answer({msg::vbYes});
    // F4 still reaches the deletion after New, when the Delete button is disabled. Even a Yes then
    // finds no stored entry and ends in the refusal.
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_EQ(presenter().last().text,
              u("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
    d.reject();
}

TEST_F(SchedDayDialogTest, FinishingWritesAtOnce)
{
    const long a = sched(2, "2024-04-10", "", "할 일", 0);
    FrmTool_SCED_sub d;
    d.SetDate(QDate(2024, 4, 10), false);
    // Clicks the button in column 1 of the first row. Each click flips the mark and writes it
    // without Save.
    d.list().userButtonClick(1, 1);
    EXPECT_EQ(field(a, "hidden"), u("1"));
    EXPECT_TRUE(tools::g_bSchedChanged);
    d.list().userButtonClick(1, 1);
    EXPECT_EQ(field(a, "hidden"), u("0"));

    // Gone meanwhile: the mark cannot be written.
    db.exec("DELETE FROM schedules");
    d.list().userButtonClick(1, 1);
    EXPECT_EQ(presenter().last().text, u("종결처리도중 오류가 발생하였습니다."));
    EXPECT_EQ(GetCellText(d.list(), 1, 1), u("1"));
}

TEST_F(SchedDayDialogTest, AnotherOfficesEntryIsNeverChanged)
{
    const long other = sched(1, "2024-04-10", "08:00", "본사 일정", 0);
    // Called without the dialog, each with office 2 for a row of office 1. The result is the
    // number of rows changed, so 0 means the office condition held.
    EXPECT_EQ(tools::UpdateSched(other, 2, u("2024-04-10"), u("09:00"), u("바꿈"), 0), 0);
    EXPECT_EQ(tools::FinishSched(other, 2, true), 0);
    EXPECT_EQ(tools::DeleteSched(other, 2), 0);
    EXPECT_EQ(field(other, "note"), u("본사 일정"));
    EXPECT_EQ(field(other, "hidden"), u("0"));
    // The owning office succeeds, which shows the zeros above did not come from a missing row.
    EXPECT_EQ(tools::DeleteSched(other, 1), 1);
}

TEST_F(SchedDayDialogTest, TimeBoxes)
{
    FrmTool_SCED_sub d;
    d.SetDate(QDate(2024, 4, 10), true);
    d.chkDate->setChecked(true);
    struct Case { int box; const char* typed; const char* held; };
    // The text is corrected on leaving the box: padded to two digits, empty to "00", and capped at
    // 23 for hours (box 0) and 59 for minutes (box 1).
    for (const Case& c : {Case{0, "7", "07"}, Case{0, "", "00"}, Case{0, "25", "23"}, Case{1, "75", "59"}}) {
        d.TxtTime[c.box]->setText(u(c.typed));
        leave(d.TxtTime[c.box]);
        EXPECT_EQ(d.TxtTime[c.box]->text(), u(c.held)) << c.typed;
    }
    // The arrows wrap where typing is capped: up from 23 gives 00, down from there 23 again.
    d.TxtTime[0]->setText(u("23"));
    d.UpDown1[0]->upButton()->click();
    EXPECT_EQ(d.TxtTime[0]->text(), u("00"));
    d.UpDown1[0]->downButton()->click();
    EXPECT_EQ(d.TxtTime[0]->text(), u("23"));
    d.chkDate->setChecked(false);
    EXPECT_FALSE(d.UpDown1[1]->isEnabled());

    // Only digits reach the box.
    showActive(&d);
    d.TxtTime[1]->setFocus();
    // Unticking the time disabled the box, and a disabled widget takes no key presses.
    d.TxtTime[1]->setEnabled(true);
    d.TxtTime[1]->clear();
    // Typed as keys, because setText bypasses a line edit's validator.
    QTest::keyClicks(d.TxtTime[1], QStringLiteral("a5b"));
    EXPECT_EQ(d.TxtTime[1]->text(), u("5"));
    d.reject();
}
