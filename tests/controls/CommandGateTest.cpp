// A command reads its window's boxes only after the box being typed in has
// been left: by its key, by a click and by a press and release of its button
// alike. What leaving refuses stops the command (one message, the focus in
// the box, the text as typed); what leaving mends is what the command reads.
#include "CommandPress.h"
#include "InputMethodStandIn.h"
#include "ControlsTestHelpers.h"
#include "RefusedDates.h"
#include "ScriptedPresenter.h"
#include "WidgetTestUtil.h"

#include "controls/CommandGate.h"
#include "controls/DateBox.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ZRTextRules.h"
#include "core/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QWheelEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

using testsupport::kThreeWays;
using testsupport::presenter;
using testsupport::Way;

namespace {

// A window of the program's kind: a period, a telephone box, a command with
// its button and its key (F5), and Escape.
struct Form {
    // Shown as a window of its own, or as a form in an MDI frame of area.
    explicit Form(QMdiArea* area = nullptr)
    {
        auto* lay = new QVBoxLayout(&window);
        term = new ZRTerm(&window);
        phone = new ZRText(&window);
        phone->setAcceptType(zrtext::Telephone);
        button = new QPushButton(QStringLiteral("조회 F5"), &window);
        closer = new QPushButton(QStringLiteral("닫기"), &window);
        for (QWidget* w : {static_cast<QWidget*>(term), static_cast<QWidget*>(phone), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(closer)})
            lay->addWidget(w);
        QObject::connect(button, &QPushButton::clicked, &window, [this] { run(); });
        auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), &window);
        QObject::connect(f5, &QShortcut::activated, &window, [this] { run(); });
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
        QObject::connect(esc, &QShortcut::activated, &window, [this] { escaped << term->Text1(); });
        commandgate::MarkReadsNoBox(closer);
        QObject::connect(closer, &QPushButton::clicked, &window, [this] { closed << term->Text1(); });
        term->SetText1(QStringLiteral("2024-03-01"));
        term->SetText2(QStringLiteral("2024-03-31"));
        if (!area) {
            showActive(&window);
            return;
        }
        area->addSubWindow(&window)->show();
        showActive(area);
    }
    void run()
    {
        reads << term->Text1() + QLatin1Char('|') + phone->Text() + (alsoRead ? QLatin1Char('|') + alsoRead() : QString());
    }
    void command(Way way)
    {
        if (way == Way::PressRelease) {
            QWidget* typingIn = QApplication::focusWidget();
            testsupport::pressThenRelease(button, [typingIn] {
                // The press leaves the box where it is: nothing is checked yet.
                EXPECT_EQ(QApplication::focusWidget(), typingIn);
                EXPECT_EQ(presenter().count(), 0);
            });
        } else {
            testsupport::giveCommand(way, Qt::Key_F5, button);
        }
        settle();
    }
    DateBox* start() const { return term->box(0); }
    void typeStart(const char* digits) { testsupport::enterDate(start(), digits); }
    QWidget window;
    ZRTerm* term;
    ZRText* phone;
    QPushButton* button;
    QPushButton* closer;
    QStringList reads, escaped, closed;
    std::function<QString()> alsoRead;   // a box of the test's own, read by the command too
};

// Runs `left` when the box loses the focus to another control of its window.
class OnLeaving : public QObject {
public:
    OnLeaving(QWidget* box, std::function<void()> left) : m_left(std::move(left)) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            m_left();
        return false;
    }

private:
    std::function<void()> m_left;
};

} // namespace

TEST(CommandGate, ADateTheBoxRefusesStopsTheCommandByKeyClickAndPress)
{
    TodayOverride t(QDate(2024, 5, 20));
    for (const auto& way : kThreeWays)
        for (const auto& d : testsupport::kRefusedDates) {
            SCOPED_TRACE(std::string(way.name) + " / " + d.shown);
            presenter().reset();
            Form f;
            f.typeStart(d.typed);
            ASSERT_EQ(f.start()->shownText(), QString::fromLatin1(d.shown));
            f.command(way.way);
            EXPECT_TRUE(f.reads.isEmpty()) << f.reads.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(presenter().texts(), QStringList{dateperiod::InvalidDateMessage()});
            EXPECT_EQ(dateMessages(), 1);
            EXPECT_EQ(QApplication::focusWidget(), f.start());
            EXPECT_EQ(f.start()->shownText(), QString::fromLatin1(d.shown));
            EXPECT_FALSE(f.button->isDown());
            // Corrected, the same command goes through.
            testsupport::typeOver(f.start(), QStringLiteral("20240305"));
            presenter().reset();
            f.command(way.way);
            EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-03-05|")});
            EXPECT_EQ(presenter().count(), 0);
        }
}

TEST(CommandGate, TheCommandReadsWhatLeavingTheBoxMakesAndTheFocusStaysInIt)
{
    for (const auto& way : kThreeWays) {
        SCOPED_TRACE(way.name);
        presenter().reset();
        Form f;
        f.phone->txtBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.phone->txtBox(), QStringLiteral("0212345678"));
        ASSERT_EQ(f.phone->Text(), QStringLiteral("0212345678"));
        f.command(way.way);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-03-01|02-1234-5678")});
        EXPECT_EQ(presenter().count(), 0);
        // The user goes on typing where the command was given.
        EXPECT_EQ(QApplication::focusWidget(), f.phone->txtBox());
    }
}

TEST(CommandGate, WhatReadsNoBoxPassesUntouched)
{
    TodayOverride t(QDate(2024, 5, 20));
    Form f;
    f.typeStart("20241345");
    // Escape gives up; a button marked as reading no box closes as it stands.
    QTest::keyClick(f.start(), Qt::Key_Escape);
    QTest::mouseClick(f.closer, Qt::LeftButton);
    // A date box's own calendar and stepper act on the box as it stands.
    auto* stepper = f.term->findChild<QWidget*>(QStringLiteral("udMvDay_0"));
    ASSERT_NE(stepper, nullptr);
    QTest::mouseClick(stepper->findChild<QWidget*>(QStringLiteral("up")), Qt::LeftButton);
    settle();
    EXPECT_EQ(f.escaped, QStringList{QStringLiteral("2024-13-45")});
    EXPECT_EQ(f.closed, QStringList{QStringLiteral("2024-13-45")});
    EXPECT_EQ(f.start()->shownText(), QStringLiteral("2024-13-45"));   // the stepper leaves an impossible date
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_TRUE(f.reads.isEmpty());
}

// A dialog's default button takes Enter from a box that lets it through: the
// box is left first. A notice on leaving (a warning about a value that stays)
// does not stop the command; a refusal does.
TEST(CommandGate, EnterOnADialogsDefaultButtonAndWhatLeavingTellsByKind)
{
    const struct {
        const char* name;
        bool refuse;
        QStringList reads;
    } cases[] = {{"a notice", false, {QStringLiteral("ABC")}}, {"a refusal", true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        QDialog dialog;
        auto* lay = new QVBoxLayout(&dialog);
        auto* box = new QLineEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("확인"), &dialog);
        ok->setDefault(true);
        lay->addWidget(box);
        lay->addWidget(ok);
        QStringList reads;
        QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { reads << box->text(); });
        OnLeaving leaving(box, [&, refuse = c.refuse] {
            box->setText(box->text().toUpper());
            if (refuse) {
                ShowInfoMsg(QStringLiteral("refused"));
                box->setFocus();
            } else {
                ShowNoticeMsg(QStringLiteral("noted"));
            }
        });
        showActive(&dialog);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(presenter().count(), 1);
        EXPECT_EQ(box->text(), QStringLiteral("ABC"));
    }
}

// A real message box takes the activation, and the desktop gives it back a
// moment later, if at all: a click on the window meanwhile is checked as any.
TEST(CommandGate, AWindowABoxLeftInactiveChecksBeforeAClickAsWell)
{
    TodayOverride t(QDate(2024, 5, 20));
    presenter().setBoxesTakeActivation(true);
    Form f;
    f.typeStart("20241345");
    QTest::keyClick(f.start(), Qt::Key_F5);
    settle();
    ASSERT_EQ(dateMessages(), 1);
    ASSERT_FALSE(f.window.isActiveWindow());
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(f.button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(f.reads.isEmpty());
        EXPECT_EQ(dateMessages(), 2 + i);
        EXPECT_EQ(f.window.focusWidget(), f.start());
        EXPECT_EQ(f.start()->shownText(), QStringLiteral("2024-13-45"));
    }
    presenter().setBoxesTakeActivation(false);
    QApplication::setActiveWindow(&f.window);
    testsupport::typeOver(f.start(), QStringLiteral("20240305"));
    QTest::mouseClick(f.button, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-03-05|")});
}

// In an MDI frame the focus comes back to the box from the frame once the
// window is active again: that is no entering, and the date refused stays as
// typed for correcting (it is not replaced by today's), still refused.
TEST(CommandGate, AFormInAnMdiFrameKeepsTheRefusedDateWhenTheWindowIsActiveAgain)
{
    TodayOverride t(QDate(2024, 5, 20));
    presenter().setBoxesTakeActivation(true);
    QMdiArea area;
    area.resize(600, 300);
    {
        Form f(&area);
        f.typeStart("20241345");
        QTest::keyClick(f.start(), Qt::Key_F5);
        settle();
        ASSERT_EQ(dateMessages(), 1);
        QApplication::setActiveWindow(&area);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), f.start());
        EXPECT_EQ(f.start()->shownText(), QStringLiteral("2024-13-45"));
        QTest::keyClick(f.start(), Qt::Key_F5);   // the window inactive again after the message
        QTest::mouseClick(f.button, Qt::LeftButton);
        settle();
        EXPECT_EQ(dateMessages(), 3);
        EXPECT_TRUE(f.reads.isEmpty());
        EXPECT_EQ(f.start()->shownText(), QStringLiteral("2024-13-45"));
        presenter().setBoxesTakeActivation(false);
        QApplication::setActiveWindow(&area);
        testsupport::typeOver(f.start(), QStringLiteral("20240305"));
        QTest::keyClick(f.start(), Qt::Key_F5);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-03-05|")});
        area.removeSubWindow(&f.window);
    }
}

// A turn of the mouse wheel over a list chooses without moving the focus, and
// the choice may run a command at once: it is a command like any other.
TEST(CommandGate, AWheelTurnOverAListIsACommand)
{
    TodayOverride t(QDate(2024, 5, 20));
    Form f;
    auto* list = new QComboBox(&f.window);
    list->addItems({QStringLiteral("본사"), QStringLiteral("지점")});
    f.window.layout()->addWidget(list);
    list->show();
    QObject::connect(list, &QComboBox::currentIndexChanged, &f.window, [&f] { f.run(); });
    const auto turn = [list] {
        QWheelEvent down(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &down);
        settle();
    };
    f.typeStart("20240230");
    turn();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(f.reads.isEmpty());
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.start());
    testsupport::typeOver(f.start(), QStringLiteral("20240228"));
    turn();
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-02-28|")});
    EXPECT_EQ(QApplication::focusWidget(), f.start());
}

// The focus waits for the command where no rule of the form's own runs: a
// form that hands the focus on to its list when it gets it (or has its list
// as focus proxy) still has it back in the box after the command.
TEST(CommandGate, AFormThatHandsItsFocusOnStillHasItBackInTheBox)
{
    Form f;
    auto* list = new QLineEdit(&f.window);
    f.window.layout()->addWidget(list);
    list->show();
    f.window.setFocusProxy(list);
    f.phone->txtBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.phone->txtBox(), QStringLiteral("01012345678"));
    for (const auto& way : kThreeWays) {
        SCOPED_TRACE(way.name);
        f.reads.clear();
        f.command(way.way);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-03-01|010-1234-5678")});
        EXPECT_EQ(QApplication::focusWidget(), f.phone->txtBox());
    }
}

// In an MDI frame a press on a button that takes no focus would give it to
// the frame, which hands it back to the box: the box would be left, and a
// refused date told, on the press. The press leaves the box where it is; a
// close that reads no box closes with nothing told, the form hidden with it.
TEST(CommandGate, APressInAnMdiFrameLeavesTheBoxWhereItIs)
{
    TodayOverride t(QDate(2024, 5, 20));
    QMdiArea area;
    area.resize(600, 300);
    Form f(&area);
    const QPointer<QMdiSubWindow> frame = area.subWindowList().value(0);
    ASSERT_NE(frame, nullptr);
    const Qt::FocusPolicy framePolicy = QMdiSubWindow().focusPolicy();
    ASSERT_TRUE(framePolicy & Qt::ClickFocus);   // what makes a click in it make it active
    // (Hidden, as a frame closing hides it before it goes.)
    QObject::connect(f.closer, &QPushButton::clicked, frame, &QWidget::hide);
    f.typeStart("20241345");
    QTest::mousePress(f.button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.start());
    EXPECT_EQ(presenter().count(), 0);
    QTest::mouseRelease(f.button, Qt::LeftButton);
    settle();
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_TRUE(f.reads.isEmpty());
    presenter().reset();
    QTest::mouseClick(f.closer, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.closed, QStringList{QStringLiteral("2024-13-45")});
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(presenter().count(), 0);
    // The focus gone to another window, the frame takes it by a click again.
    QLineEdit elsewhere;
    showActive(&elsewhere);
    elsewhere.setFocus();
    EXPECT_EQ(frame->focusPolicy(), framePolicy);
    area.removeSubWindow(&f.window);
}

namespace {

// A plain box of the form beside the others, whose leaving rule refuses
// what it holds (a message, the focus left where leaving put it) while it
// holds `refusedText`.
struct RefusingBox {
    explicit RefusingBox(Form& f, QString refusedText) : refused(std::move(refusedText))
    {
        box = new QLineEdit(&f.window);
        f.window.layout()->addWidget(box);
        box->show();
        leaving = std::make_unique<OnLeaving>(box, [this] {
            if (box->text() == refused) ShowInfoMsg(QStringLiteral("refused"));
        });
    }
    QLineEdit* box;
    QString refused;
    std::unique_ptr<OnLeaving> leaving;
};

} // namespace

// A command stopped by what leaving the box told: the keyboard is back in
// the box, the next key goes into it, and the next command leaves the box
// again, told again while it still does not pass.
TEST(CommandGate, AStoppedCommandLeavesTheKeyboardInTheBoxAndTheNextCommandLeavesItAgain)
{
    const struct {
        const char* name;
        std::function<QLineEdit*(Form&)> box;   // typed in, then the command
        const char* typed;
        QString told;
        const char* more;                      // typed after the stop
        QString read;                          // what the command reads then
    } cases[] = {
        {"a telephone number whose completion fails",
         [](Form& f) { return f.phone->txtBox(); }, "0505123",
         QStringLiteral("Error 5 (Invalid procedure call or argument) in procedure FormatTelNo of User Control ZRText"),
         "45", QStringLiteral("2024-03-01|0505-1-2345")},
        {"a box whose leaving rule refuses", nullptr, "abc", QStringLiteral("refused"), "d",
         QStringLiteral("2024-03-01|")},
    };
    for (const auto& way : kThreeWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + " / " + c.name);
            presenter().reset();
            Form f;
            RefusingBox other(f, QStringLiteral("abc"));
            QLineEdit* box = c.box ? c.box(f) : other.box;
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            f.command(way.way);
            EXPECT_TRUE(f.reads.isEmpty());
            EXPECT_EQ(presenter().texts(), QStringList{c.told});
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_FALSE(f.button->isDown());
            // The next command leaves the box again: told again, not run.
            presenter().reset();
            f.command(way.way);
            EXPECT_TRUE(f.reads.isEmpty());
            EXPECT_EQ(presenter().texts(), QStringList{c.told});
            EXPECT_EQ(QApplication::focusWidget(), box);
            // The next keys go into the box, after what was typed.
            presenter().reset();
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.more));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed) + QString::fromLatin1(c.more));
            f.command(way.way);
            EXPECT_EQ(f.reads, QStringList{c.read});
            EXPECT_EQ(presenter().count(), 0);
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
}

// A command that ran and did not move the focus leaves the keyboard in the
// box, the caret and selection as the user left them; when leaving changed
// the box's text (a number completed), the caret is at its end. Each row
// then types a key: where it lands is the test.
TEST(CommandGate, ACommandThatRanLeavesTheCaretWhereItWas)
{
    const struct {
        const char* name;
        bool phone;
        const char* typed;
        std::function<void(QLineEdit*)> place;
        QString after;   // the box's text once "X" (a digit for the telephone) is typed
    } cases[] = {
        {"the caret inside the text", false, "abcdef", [](QLineEdit* b) { b->setCursorPosition(3); },
         QStringLiteral("abcXdef")},
        {"a selection made forwards", false, "abcdef", [](QLineEdit* b) { b->setSelection(1, 2); },
         QStringLiteral("aXdef")},
        {"a selection made backwards", false, "abcdef", [](QLineEdit* b) { b->setSelection(5, -3); },
         QStringLiteral("abXf")},
        {"the text completed on leaving", true, "0212345678", [](QLineEdit* b) { b->setCursorPosition(2); },
         QStringLiteral("02-1234-56789")},
    };
    for (const auto& way : kThreeWays)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + " / " + c.name);
            presenter().reset();
            Form f;
            RefusingBox other(f, QStringLiteral("never"));
            QLineEdit* box = c.phone ? f.phone->txtBox() : other.box;
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            c.place(box);
            f.command(way.way);
            ASSERT_EQ(f.reads.size(), 1);
            EXPECT_EQ(presenter().count(), 0);
            ASSERT_EQ(QApplication::focusWidget(), box);
            QTest::keyClicks(box, c.phone ? QStringLiteral("9") : QStringLiteral("X"));
            EXPECT_EQ(box->text(), c.after);
        }
}

// What the input method is still composing in a box is the user's: a command
// by its key, a click or a press and release, and a click on a check box
// (which takes no focus) read the box with it.
TEST(CommandGate, ASyllableBeingComposedInABoxIsReadWithIt)
{
    ASSERT_TRUE(testsupport::ime::Active());
    const struct {
        const char* name;
        std::function<void(Form&, QCheckBox*)> give;
    } ways[] = {
        {"the key", [](Form& f, QCheckBox*) { f.command(Way::Key); }},
        {"a click", [](Form& f, QCheckBox*) { f.command(Way::Click); }},
        {"a press, then the release", [](Form& f, QCheckBox*) { f.command(Way::PressRelease); }},
        {"a click on a check box",
         [](Form&, QCheckBox* c) {
             testsupport::desktopClick(c, QPoint(8, c->height() / 2));
             settle();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        presenter().reset();
        Form f;
        RefusingBox other(f, QStringLiteral("never"));
        auto* check = new QCheckBox(QStringLiteral("부가세"), &f.window);
        f.window.layout()->addWidget(check);
        check->show();
        f.alsoRead = [&other] { return other.box->text(); };
        QObject::connect(check, &QCheckBox::clicked, &f.window, [&f] { f.run(); });
        other.box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(other.box, QStringLiteral("B"));
        testsupport::ime::Compose(QStringLiteral("개"));
        ASSERT_EQ(other.box->text(), QStringLiteral("B"));
        way.give(f, check);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-03-01||B개")});
        EXPECT_EQ(testsupport::ime::Composing(), QString());
        EXPECT_EQ(QApplication::focusWidget(), other.box);
        QTest::keyClicks(other.box, QStringLiteral("1"));
        EXPECT_EQ(other.box->text(), QStringLiteral("B개1"));
    }
}

// A command that takes away the box the user was in (hides it) leaves the
// keyboard on the next control of the window's Tab order, never on the
// control of no size where it waited for the command.
TEST(CommandGate, ACommandThatTakesTheBoxAwayLeavesTheKeyboardOnTheNextControl)
{
    for (const auto& way : kThreeWays) {
        SCOPED_TRACE(way.name);
        Form f;
        RefusingBox other(f, QStringLiteral("never"));
        QObject::connect(f.button, &QPushButton::clicked, other.box, &QWidget::hide);
        f.alsoRead = [&other] {
            other.box->hide();
            return other.box->text();
        };
        other.box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(other.box, QStringLiteral("abc"));
        f.command(way.way);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("2024-03-01||abc")});
        EXPECT_EQ(QApplication::focusWidget(), f.start());
    }
}

namespace {

// The program's main window over the form: its menu bar with an entry of an
// access key of its own (원격지원(&E)) and a menu whose item acts by Ctrl+A
// wherever the keyboard is, and the form in an MDI frame of its client area,
// with a button of the same access key as the entry (수정 &E) that runs the
// form's command.
struct UnderMenuBar {
    UnderMenuBar()
    {
        main.resize(700, 420);
        area = new QMdiArea(&main);
        main.setCentralWidget(area);
        QAction* entry = main.menuBar()->addAction(QStringLiteral(" 원격지원(&E) "));
        QObject::connect(entry, &QAction::triggered, &main, [this] { ++entryRan; });
        QMenu* menu = main.menuBar()->addMenu(QStringLiteral(" 업무관리(&P) "));
        item = menu->addAction(QStringLiteral("견적서 발행"));
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        item->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(item, &QAction::triggered, &main, [this] { ++itemRan; });
        showActive(&main);
        form = std::make_unique<Form>(area);
        edit = new QPushButton(QStringLiteral("수정 &E"), &form->window);
        form->window.layout()->addWidget(edit);
        edit->show();
        QObject::connect(edit, &QPushButton::clicked, &form->window, [this] { form->run(); });
        other = std::make_unique<RefusingBox>(*form, QStringLiteral("never"));
    }
    ~UnderMenuBar()
    {
        other.reset();
        area->removeSubWindow(&form->window);
    }
    QMainWindow main;
    QMdiArea* area;
    QAction* item;
    std::unique_ptr<Form> form;
    QPushButton* edit;
    std::unique_ptr<RefusingBox> other;
    int entryRan = 0;
    int itemRan = 0;
};

} // namespace

// Keys of the main window's menu bar and menus given from a box of the form.
// Alt+E presses the form's own button while it can act, the box being typed
// in left first: a telephone number is completed for the command, a date
// the box refuses is told once and stops it (the button is not pressed).
// With the button disabled the menu bar's entry acts. The menu item's key
// acts from the box; with the item disabled, the key is the box's own
// (Ctrl+A selects the box's text), before a key of the form's own.
TEST(CommandGate, KeysOfTheMenuBarFromABoxOfTheForm)
{
    TodayOverride t(QDate(2024, 5, 20));
    enum class Box { Phone, RefusedDate, Plain };
    const struct {
        const char* name;
        Box box;
        bool buttonEnabled;
        bool itemEnabled;
        bool formKey;   // the form has a key of its own, Ctrl+A
        QKeyCombination key;
        QStringList reads;   // what the form's command read
        int entry;           // times the menu bar's entry ran
        int item;            // times the menu item ran
        int formKeyRan;
        int dateMessages;
        const char* shown;   // the box's text afterwards
        const char* selected;
    } cases[] = {
        {"Alt+E, a telephone number typed", Box::Phone, true, true, false, QKeyCombination(Qt::AltModifier, Qt::Key_E),
         {QStringLiteral("2024-03-01|02-1234-5678")}, 0, 0, 0, 0, "02-1234-5678", ""},
        {"Alt+E, a date the box refuses", Box::RefusedDate, true, true, false, QKeyCombination(Qt::AltModifier, Qt::Key_E), {},
         0, 0, 0, 1, "2024-13-45", ""},
        {"Alt+E, the button disabled", Box::Phone, false, true, false, QKeyCombination(Qt::AltModifier, Qt::Key_E), {}, 1, 0, 0,
         0, "0212345678", ""},
        {"Ctrl+A, the item enabled", Box::Plain, true, true, false, QKeyCombination(Qt::ControlModifier, Qt::Key_A), {}, 0, 1, 0,
         0, "abc", ""},
        {"Ctrl+A, the item disabled", Box::Plain, true, false, false, QKeyCombination(Qt::ControlModifier, Qt::Key_A), {}, 0, 0,
         0, 0, "abc", "abc"},
        {"Ctrl+A, the item disabled, a key of the form's own", Box::Plain, true, false, true,
         QKeyCombination(Qt::ControlModifier, Qt::Key_A), {}, 0, 0, 0, 0, "abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        UnderMenuBar m;
        Form& f = *m.form;
        m.edit->setEnabled(c.buttonEnabled);
        m.item->setEnabled(c.itemEnabled);
        int formKeyRan = 0;
        if (c.formKey) {
            auto* own = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), &f.window);
            QObject::connect(own, &QShortcut::activated, &f.window, [&formKeyRan] { ++formKeyRan; });
        }
        QLineEdit* box = nullptr;
        switch (c.box) {
        case Box::Phone:
            box = f.phone->txtBox();
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, QStringLiteral("0212345678"));
            break;
        case Box::RefusedDate:
            box = f.start();
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(f.start(), "20241345", "2024-13-45"));
            break;
        case Box::Plain:
            box = m.other->box;
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, QStringLiteral("abc"));
            break;
        }
        ASSERT_EQ(QApplication::focusWidget(), box);

        QTest::keyClick(box, c.key.key(), c.key.keyboardModifiers());
        // (A button pressed by its key lets go of itself a moment later.)
        if (!c.reads.isEmpty()) EXPECT_TRUE(QTest::qWaitFor([&] { return !f.reads.isEmpty(); }, 10000));
        else EXPECT_FALSE(m.edit->isDown()) << "the button was pressed";
        settle();
        EXPECT_EQ(f.reads, c.reads);
        EXPECT_EQ(m.entryRan, c.entry);
        EXPECT_EQ(m.itemRan, c.item);
        EXPECT_EQ(formKeyRan, c.formKeyRan);
        EXPECT_EQ(dateMessages(), c.dateMessages);
        EXPECT_EQ(presenter().count(), c.dateMessages);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->displayText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(box->selectedText(), QString::fromUtf8(c.selected));
        // (A menu bar left holding the keyboard gives it back.)
        if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    }
}
