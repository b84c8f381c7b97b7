// The month window against the test server: what the sheet shows, month and
// year moves, the cursor rule, the day deletion's paths, the day dialog's
// return, the clock line and a screenshot.
#include "SchedTestFixture.h"
#include "ShownTexts.h"
#include "controls/WidgetTestUtil.h"

#include "controls/UpDownButtons.h"
#include "core/settings/ConfigKeys.h"
#include "platform/SettingsStore.h"
#include "core/ui/Twips.h"
#include "core/text/Today.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "tools/FrmTool_SCED.h"
#include "tools/FrmTool_SCED_sub.h"
#include "tools/SchedSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace testsupport;
using tools::FrmTool_SCED;
using tools::FrmTool_SCED_sub;
using tools::SchedSheet;

namespace {

class SchedMonthWindowTest : public SchedDbTest {
protected:
    void SetUp() override
    {
        SchedDbTest::SetUp();
        // Monday 15 April 2024; April 2024 begins on a Monday.
        setNowForTests(QDateTime(QDate(2024, 4, 15), QTime(15, 5, 7)));
    }
    void TearDown() override
    {
        window.reset();
        setNowForTests(QDateTime());
        SchedDbTest::TearDown();
    }
    FrmTool_SCED& open()
    {
        window = std::make_unique<FrmTool_SCED>();
        showActive(window.get());
        return *window;
    }
    Spread& sp() { return window->sheet(); }
    QString cell(int col, int row) { return sp().text(col, row); }
    void moveTo(int col, int row) { sp().setActiveCell(col, row); }
    std::unique_ptr<FrmTool_SCED> window;
};

} // namespace

TEST_F(SchedMonthWindowTest, OpensOnTodayWithTheLoginOfficesOpenEntries)
{
    sched(2, "2024-04-10", "09:00", "납품", 0);
    sched(2, "2024-04-10", "", "끝난 일", 0, 1);
    sched(1, "2024-04-10", "", "다른 사업장", 0);
    sched(2, "2023-01-31", "", "월말", 1);
    FrmTool_SCED& w = open();
    EXPECT_EQ(w.windowTitle(), u("스케줄"));
    EXPECT_EQ(w.txtYear->text(), u("2024"));
    EXPECT_EQ(w.cmbMonth->currentText(), u("04"));
    EXPECT_EQ(w.cmbMonth->count(), 12);
    EXPECT_TRUE(w.chkhide->isChecked());
    EXPECT_EQ(cell(2, 5), u("15   [오늘]"));
    EXPECT_EQ(sp().activeCol(), 2);
    EXPECT_EQ(sp().activeRow(), 6);
    EXPECT_EQ(cell(4, 4), u("-09:00 납품\r\n"));
    EXPECT_EQ(cell(3, 10), u("-월말\r\n"));   // the 31st on 30 April

    w.chkhide->click();
    EXPECT_EQ(cell(4, 4), u("-끝난 일\r\n-09:00 납품\r\n"));
    w.chkhide->click();
    EXPECT_EQ(cell(4, 4), u("-09:00 납품\r\n"));

    // Every opening hides finished entries again.
    w.chkhide->click();
    open();
    EXPECT_TRUE(window->chkhide->isChecked());
}

TEST_F(SchedMonthWindowTest, MonthAndYearMovesAndToday)
{
    FrmTool_SCED& w = open();
    for (int i = 0; i < 9; ++i) w.btnMoveMonth[1]->click();
    EXPECT_EQ(w.txtYear->text(), u("2025"));
    EXPECT_EQ(w.cmbMonth->currentText(), u("01"));
    EXPECT_EQ(cell(4, 1), u("1"));   // 1 January 2025 is a Wednesday
    w.btnMoveMonth[0]->click();
    EXPECT_EQ(w.txtYear->text(), u("2024"));
    EXPECT_EQ(w.cmbMonth->currentText(), u("12"));
    w.udYear->upButton()->click();
    EXPECT_EQ(w.txtYear->text(), u("2025"));
    EXPECT_EQ(w.sched().year(), 2025);
    EXPECT_EQ(w.sched().month(), 12);

    // Today's month with the same month number in another year is redrawn too.
    w.cmbMonth->setCurrentIndex(3);
    w.btnToday->click();
    EXPECT_EQ(w.txtYear->text(), u("2024"));
    EXPECT_EQ(cell(2, 5), u("15   [오늘]"));
    EXPECT_EQ(sp().activeRow(), 6);

    w.txtYear->setText(u("2100"));
    w.udYear->upButton()->click();
    EXPECT_EQ(w.txtYear->text(), u("2100"));
    w.txtYear->setText(u("1990"));
    w.udYear->downButton()->click();
    EXPECT_EQ(w.txtYear->text(), u("1990"));
}

TEST_F(SchedMonthWindowTest, TheCursorRestsOnlyOnContentRows)
{
    FrmTool_SCED& w = open();
    w.spList->setFocus();
    struct Step { Qt::Key key; int row; };
    // From the 15th (row 6): up a week twice, the first week stays, then down.
    for (const Step& s : {Step{Qt::Key_Up, 4}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Down, 4},
                          Step{Qt::Key_Down, 6}, Step{Qt::Key_Right, 6}}) {
        QTest::keyClick(w.spList, s.key);
        EXPECT_EQ(sp().activeRow(), s.row) << s.key;
    }
    EXPECT_EQ(sp().activeCol(), 3);

    // A click on a day number picks that day's content cell, even after Up.
    QTest::keyClick(w.spList, Qt::Key_Up);
    const QRect number = w.spList->visualRect(sp().index(6, 4));   // row 7, column 5: the 25th
    QTest::mouseClick(w.spList->viewport(), Qt::LeftButton, {}, number.center());
    EXPECT_EQ(sp().activeRow(), 8);
    EXPECT_EQ(sp().activeCol(), 5);
    EXPECT_EQ(w.CellDate(sp().activeCol(), sp().activeRow()), QDate(2024, 4, 25));

    // The sixth week of a five-week month is never entered.
    w.btnMoveMonth[1]->click();
    w.btnMoveMonth[1]->click();   // June 2024: six weeks
    w.btnMoveMonth[0]->click();
    w.btnMoveMonth[0]->click();
    w.btnMoveMonth[0]->click();   // March 2024 begins on a Friday: six weeks
    moveTo(1, 10);
    QTest::keyClick(w.spList, Qt::Key_Down);
    EXPECT_EQ(sp().activeRow(), 12);
    w.cmbMonth->setCurrentIndex(1);   // February 2024 fits in five weeks
    EXPECT_TRUE(sp().rowHidden(12));
    moveTo(1, 10);
    QTest::keyClick(w.spList, Qt::Key_Down);
    EXPECT_EQ(sp().activeRow(), 10);
}

TEST_F(SchedMonthWindowTest, DeletingADay)
{
    sched(2, "2024-04-10", "09:00", "납품", 0);
    const long finished = sched(2, "2024-04-10", "", "끝난 일", 0, 1);
    const long other = sched(1, "2024-04-10", "", "다른 사업장", 0);
    const long monthly = sched(2, "2023-01-31", "", "월말", 1);
    FrmTool_SCED& w = open();

    // An empty day: nothing to delete.
    moveTo(2, 6);
    w.btnRecDel->click();
    EXPECT_EQ(presenter().last().text, u("2024년 04월 15일에 등록된 스케줄이 없습니다."));
    EXPECT_EQ(presenter().last().title, u("삭제"));

    // A day that shows only a repeated entry stored on another date: refused.
    moveTo(3, 10);
    presenter().answer({msg::vbYes});
    QTest::keyClick(w.spList, Qt::Key_Delete);
    EXPECT_EQ(presenter().texts().at(presenter().count() - 2), u("2024년 04월 30일의 전체 스케줄을 삭제하시겠습니까?"));
    EXPECT_EQ(presenter().last().text,
              u("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
    EXPECT_EQ(field(monthly, "note"), u("월말"));
    EXPECT_EQ(cell(3, 10), u("-월말\r\n"));

    // The question counts the hidden finished entries that go too; No keeps them.
    moveTo(4, 4);
    presenter().answer({msg::vbNo});
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_EQ(presenter().last().text,
              u("2024년 04월 10일의 전체 스케줄을 삭제하시겠습니까?\r\n(숨겨진 종결 스케줄 1건 포함)"));
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton2);
    EXPECT_EQ(rows("sdate = '2024-04-10'"), 3);

    presenter().answer({msg::vbYes});
    w.btnRecDel->click();
    EXPECT_EQ(rows("ocode = 2 AND sdate = '2024-04-10'"), 0);
    EXPECT_TRUE(field(finished, "seq").isEmpty());
    EXPECT_EQ(field(other, "note"), u("다른 사업장"));
    EXPECT_EQ(cell(4, 4), QString());
    EXPECT_EQ(sp().cellStyle(4, 4).backColor, RGBWin(255, 255, 255));
    EXPECT_TRUE(w.spList->hasFocus());
}

TEST_F(SchedMonthWindowTest, TheDayDialogRedrawsOnlyAfterAChange)
{
    FrmTool_SCED& w = open();
    const int draws = w.drawCount();
    // Enter opens today's day with a new entry started; closing unchanged draws nothing.
    withModal<FrmTool_SCED_sub>([&] { QTest::keyClick(w.spList, Qt::Key_Return); },
                                [](FrmTool_SCED_sub* d) {
                                    EXPECT_EQ(d->windowTitle(), u("스케줄 추가 및 수정 ( 2024-04-15 월 )"));
                                    EXPECT_TRUE(d->txtMemo->isEnabled());
                                    EXPECT_FALSE(d->btnNew->isEnabled());
                                    d->reject();
                                });
    EXPECT_EQ(w.drawCount(), draws);

    // The list button opens without a new entry; a save there redraws the sheet.
    sched(2, "2024-04-15", "", "점검", 0);
    withModal<FrmTool_SCED_sub>([&] { w.btnList->click(); },
                                [](FrmTool_SCED_sub* d) {
                                    EXPECT_FALSE(d->txtMemo->isEnabled());
                                    d->btnNew_Click();
                                    d->txtMemo->setPlainText(u("추가 점검"));
                                    d->btnSave_Click();
                                    d->reject();
                                });
    EXPECT_EQ(w.drawCount(), draws + 1);
    EXPECT_EQ(cell(2, 6), u("-점검\r\n-추가 점검\r\n"));
    EXPECT_EQ(sp().activeRow(), 6);   // the cursor stays

    // A double click on a day number opens that day.
    const QRect number = w.spList->visualRect(sp().index(2, 3));   // row 3, column 4: the 10th
    withModal<FrmTool_SCED_sub>([&] { QTest::mouseDClick(w.spList->viewport(), Qt::LeftButton, {}, number.center()); },
                                [](FrmTool_SCED_sub* d) {
                                    EXPECT_EQ(d->DTPicker1->date(), QDate(2024, 4, 10));
                                    d->reject();
                                });
}

TEST_F(SchedMonthWindowTest, ClockLine)
{
    struct Case { QDateTime at; const char* text; };
    const Case cases[] = {
        {QDateTime(QDate(2024, 4, 30), QTime(15, 5, 7)), "2024.04.30(화) 오후 03:05:07"},
        {QDateTime(QDate(2024, 4, 28), QTime(9, 0, 0)), "2024.04.28(일) 오전 09:00:00"},
        {QDateTime(QDate(2024, 4, 27), QTime(12, 30, 0)), "2024.04.27(토) 오후 12:30:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FrmTool_SCED::ClockText(c.at), u(c.text));
    FrmTool_SCED& w = open();
    EXPECT_EQ(w.lblToday->text(), u("2024.04.15(월) 오후 03:05:07"));
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
}

TEST_F(SchedMonthWindowTest, TheReminderSwitchIsWrittenOnlyByAClick)
{
    FrmTool_SCED& w = open();
    EXPECT_TRUE(w.chkShowmsg->isChecked());   // absent counts as on
    EXPECT_EQ(settings::GetSetting(g_sAppName, u("Config"), u(cfg::kSchedNotice), u("absent")), u("absent"));
    w.chkShowmsg->click();
    EXPECT_EQ(cfg::Get(u(cfg::kSchedNotice)), u("0"));
    open();
    EXPECT_FALSE(window->chkShowmsg->isChecked());
    window->chkShowmsg->click();
    EXPECT_EQ(cfg::Get(u(cfg::kSchedNotice)), u("1"));
}

TEST_F(SchedMonthWindowTest, ScreenshotWithKoreanTexts)
{
    sched(2, "2024-04-10", "09:00", "거래처 납품", 0);
    sched(2, "2024-04-10", "14:30", "세금계산서 발행 및 우편 발송 준비", 0);
    sched(2, "2024-04-15", "", "부가세 신고 마감\r\n세무사 연락", 0);
    sched(2, "2023-01-31", "", "월말 결산", 1);
    sched(2, "2020-04-05", "", "창립기념일", 2);
    FrmTool_SCED& w = open();
    EXPECT_TRUE(QFontMetrics(w.spList->font()).inFont(QChar(0xAC00)));
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The month's Korean texts show in the sheet inside the window (a long note
    // as the start of its line), under a drawn header.
    EXPECT_TRUE(testsupport::ShowsInside(&w, {u("일요일(日)"), u("토요일(土)"), u("09:00 거래처 납품"), u("14:30 세금계산서"),
                                              u("부가세 신고 마감"), u("월말 결산"), u("창립기념일")}));
    EXPECT_TRUE(testsupport::HeaderDrawn(&w, shot, w.spList));
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/FrmTool_SCED.png")));
    // The sheet fits the window: no scrolling needed to see every week.
    EXPECT_GE(w.spList->viewport()->height(), w.spList->rowViewportPosition(11) + w.spList->rowHeight(11));
}
