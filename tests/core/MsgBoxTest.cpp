/*
 * Checks the message box helpers and the floating notice. The helpers go to a scripted presenter,
 * which records title, text and style and answers with the default button unless an answer was
 * queued. The notice is a real widget, so its tests need a running event loop and post their
 * clicks and keys before the blocking call that shows it. Titles depend on the global g_sAppName,
 * which the tests set themselves.
 */
#include "ScriptedPresenter.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/FloatMsgWindow.h"
#include "core/ui/MsgBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::presenter;

TEST(MsgBox, TitleRuleAndStyles)
{
    g_sAppName = QStringLiteral("앱제목");
    ShowInfoMsg(QStringLiteral("a"));
    // Only a missing title falls back to the program name; a single blank is kept as given.
    ShowInfoMsg(QStringLiteral("b"), QStringLiteral(" "));
    ShowWarnMsg(QStringLiteral("c"), QStringLiteral("경고"));
    const auto boxes = presenter().boxes();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].title, QStringLiteral("앱제목"));
    EXPECT_EQ(boxes[0].style, 64);
    EXPECT_EQ(boxes[1].title, QStringLiteral(" "));
    EXPECT_EQ(boxes[2].style, 48);
}

TEST(MsgBox, DefaultButtonsAnswerEnter)
{
    // A style is a sum: 4 is Yes/No, 3 is Yes/No/Cancel, 32 the question icon, 256 and 512 make
    // the second or third button the default. So 292 = 4 + 32 + 256 answers No, and 35 + 512
    // answers Cancel.
    struct Case { int style; int expected; } cases[] = {
        {36, msg::vbYes}, {292, msg::vbNo}, {35, msg::vbYes}, {35 + 256, msg::vbNo}, {35 + 512, msg::vbCancel}, {64, msg::vbOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(msg::defaultAnswer(c.style), c.expected);
    }
    EXPECT_EQ(AskYesNo(QStringLiteral("q")), msg::vbNo);
    EXPECT_EQ(presenter().last().style, 292);
    EXPECT_EQ(AskYesNo(QStringLiteral("q"), QString(), true), msg::vbYes);
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("q"), QString(), 512), msg::vbCancel);
    // A queued answer wins over the default, which would be Cancel here.
    presenter().answer({msg::vbYes});
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("q"), QString(), 512), msg::vbYes);
}

TEST(MsgBox, FormatMsg)
{
    EXPECT_EQ(FormatMsg(QStringLiteral("%0와 %1"), {QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A와 B"));
    EXPECT_EQ(FormatMsg(QStringLiteral("없음"), {QStringLiteral("A")}), QStringLiteral("없음"));
    EXPECT_EQ(FormatMsg(QStringLiteral("%0-%0"), {QStringLiteral("x")}), QStringLiteral("x-x"));
    // Placeholders are filled one after the other from %0 up, so inserted text is searched again:
    // "%0 %1" becomes "%1 %1" and then "B B".
    EXPECT_EQ(FormatMsg(QStringLiteral("%0 %1"), {QStringLiteral("%1"), QStringLiteral("B")}), QStringLiteral("B B"));
    QVariantList eleven;
    for (int i = 0; i < 11; ++i) eleven << QStringLiteral("v%1").arg(i);
    EXPECT_EQ(FormatMsg(QStringLiteral("%10"), eleven), QStringLiteral("v10"));
}

TEST(MsgBox, ErrMsgAndReportLine)
{
    g_sAppName = QStringLiteral("앱");
    // The answer is false, so a failing routine can return the call's result directly.
    EXPECT_FALSE(ShowErrMsg(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."), AppError(3021, QStringLiteral("설명"))));
    EXPECT_EQ(presenter().last().text, QStringLiteral("자료를 저장하는 중 오류가 발생했습니다.\r\n오류번호 : 3021\r\n오류내용 : 설명"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("오류"));
    EXPECT_EQ(presenter().last().style, 48);
    // Without an error the number is 0 and the description empty; nothing remains from the 3021
    // shown before.
    ShowErrMsg(QStringLiteral("p"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("p\r\n오류번호 : 0\r\n오류내용 : "));
    ReportError(AppError(13, QStringLiteral("Type mismatch")), QStringLiteral("MyFormatDate"), UnitKind::Module, QStringLiteral("modDate2"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("Error 13 (Type mismatch) in procedure MyFormatDate of Module modDate2"));
    EXPECT_EQ(presenter().last().style, 0);
    EXPECT_EQ(presenter().last().title, QStringLiteral("앱"));
}

// The real floating notice: closes on its timer, on a click and on Enter, and
// a second notice replaces the first.
TEST(FloatMsg, SetWindowTopMostKeepsPlaceAndSize)
{
    QWidget w;
    w.setGeometry(120, 140, 300, 200);
    w.show();
    // Qt hides a visible widget when its window flags change, so the function has to show it
    // again, and in the same place.
    const QRect before = w.geometry();
    SetWindowTopMost(&w);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), before);
    SetWindowTopMost(nullptr);   // no window: nothing happens
}

TEST(FloatMsg, ClosesOnTimerClickAndEnter)
{
    FloatMsgWindow::show(QStringLiteral("자료가 저장되었습니다."), 30, 1);  // returns after the timer
    EXPECT_EQ(FloatMsgWindow::current(), nullptr);

    // Queued before the modal show below, this runs inside that call's event loop. The 60000 ms
    // delay rules out the timer as the reason for closing.
    QTimer::singleShot(0, [] {
        ASSERT_NE(FloatMsgWindow::current(), nullptr);
        EXPECT_EQ(FloatMsgWindow::current()->label()->text(), QStringLiteral("클릭"));
        // The click lands on the label, which covers the notice, and must close the window all the
        // same.
        QTest::mouseClick(FloatMsgWindow::current()->label(), Qt::LeftButton);
    });
    FloatMsgWindow::show(QStringLiteral("클릭"), 60000, 1);
    EXPECT_EQ(FloatMsgWindow::current(), nullptr);

    QTimer::singleShot(0, [] {
        QTest::keyClick(FloatMsgWindow::current(), Qt::Key_A);   // ignored
        ASSERT_NE(FloatMsgWindow::current(), nullptr);
        QTest::keyClick(FloatMsgWindow::current(), Qt::Key_Return);
    });
    FloatMsgWindow::show(QStringLiteral("엔터"), 60000, 1);
    EXPECT_EQ(FloatMsgWindow::current(), nullptr);

    // A modal notice without a delay still closes: it gets the usual 500 ms.
    QTimer::singleShot(0, [] {
        ASSERT_NE(FloatMsgWindow::current(), nullptr);
        EXPECT_TRUE(FloatMsgWindow::current()->timer()->isActive());
        EXPECT_EQ(FloatMsgWindow::current()->timer()->interval(), 500);
        // Key_Enter is the keypad key; the case above used Key_Return, and both must close the
        // notice.
        QTest::keyClick(FloatMsgWindow::current(), Qt::Key_Enter);
    });
    FloatMsgWindow::show(QStringLiteral("무한"), 0, 1);
    EXPECT_EQ(FloatMsgWindow::current(), nullptr);

    // With 0 as the last argument the call returns at once and the notice stays open.
    FloatMsgWindow::show(QStringLiteral("first"), 60000, 0);
    FloatMsgWindow* first = FloatMsgWindow::current();
    // A modeless notice stays above the windows, where it was put.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(first->isVisible());
    FloatMsgWindow::show(QStringLiteral("second"), 60000, 0);
    // After the second show the first pointer is only compared, not followed, since its window has
    // been replaced.
    EXPECT_NE(FloatMsgWindow::current(), first);
    EXPECT_EQ(FloatMsgWindow::current()->label()->text(), QStringLiteral("second"));
    FloatMsgWindow::current()->close();
}
