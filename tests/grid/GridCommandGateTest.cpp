// A window's command given while a grid's cell is being edited, or while a
// box holds a date it refuses and the mouse is on a button standing in the
// grid: the cell's edit ends (with what the input method was composing)
// before the command reads it, the keyboard stays with the grid the user was
// in, and a press on the grid's corner button leaves the box only with the
// click.
#include "CommandPress.h"
#include "InputMethodStandIn.h"
#include "RefusedDates.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"

#include "controls/CommandGate.h"
#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "core/text/Today.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using spread::Spread;
using spread::SpreadView;
using testsupport::kThreeWays;
using testsupport::presenter;
using testsupport::Way;

namespace {

// A window with a date, a date that may be empty, a grid of three lines (a
// text column, a number column), a command with its button and its key (F5),
// and two options that act when clicked.
struct GridForm {
    GridForm()
    {
        auto* lay = new QVBoxLayout(&window);
        date = new ZRDate(&window);
        maybeEmpty = new ZRDate(&window);
        maybeEmpty->SetAllowEmpty(true);
        grid = new SpreadView(&window);
        Spread& sp = grid->spread();
        sp.setMaxCols(2);
        CommonSpreadDesign(sp, false, true, false, true, false);
        sp.setMaxRows(3);
        SetSpreadNumCol(sp, 2, 0);
        button = new QPushButton(QStringLiteral("인쇄 F5"), &window);
        option = new QCheckBox(QStringLiteral("부가세 포함"), &window);
        choice = new QRadioButton(QStringLiteral("미수계산"), &window);
        for (QWidget* w : std::initializer_list<QWidget*>{date, maybeEmpty, grid, button, option, choice}) lay->addWidget(w);
        QObject::connect(button, &QPushButton::clicked, &window, [this] { run(); });
        QObject::connect(option, &QCheckBox::clicked, &window, [this] { run(); });
        QObject::connect(choice, &QRadioButton::clicked, &window, [this] { run(); });
        auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), &window);
        QObject::connect(f5, &QShortcut::activated, &window, [this] { run(); });
        corner = grid->findChild<QAbstractButton*>();
        QObject::connect(corner, &QAbstractButton::clicked, &window, [this] { ++cornerClicks; });
        date->SetText(QStringLiteral("2024-03-05"));
        window.resize(500, 400);
        showActive(&window);
    }
    void run() { reads << sp().text(1, 1) + QLatin1Char('|') + sp().text(2, 1); }
    Spread& sp() const { return grid->spread(); }
    // The cell's editor opened by typing `text` into cell (col, 1).
    void typeInCell(int col, const QString& text)
    {
        grid->setFocus(Qt::MouseFocusReason);
        sp().setActiveCell(col, 1);
        for (QChar ch : text) {
            QWidget* at = grid->editor() ? static_cast<QWidget*>(grid->editor()) : static_cast<QWidget*>(grid);
            QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        ASSERT_NE(grid->editor(), nullptr);
    }
    // A click on an option's box (its text may not fill its width).
    void clickOption(QAbstractButton* b)
    {
        testsupport::desktopClick(b, QPoint(8, b->height() / 2));
        settle();
    }
    void command(Way way)
    {
        testsupport::giveCommand(way, Qt::Key_F5, button);
        settle();
    }
    QWidget window;
    ZRDate* date;
    ZRDate* maybeEmpty;
    SpreadView* grid;
    QPushButton* button;
    QCheckBox* option;
    QRadioButton* choice;
    QAbstractButton* corner = nullptr;
    QStringList reads;
    int cornerClicks = 0;
};

} // namespace

// A cell being edited, then a command that ran: the command reads the cell,
// and the keyboard is with the grid, where a move and a digit act.
TEST(GridCommandGate, ACommandWhileACellIsEditedLeavesTheKeyboardInTheGrid)
{
    for (const auto& way : kThreeWays) {
        SCOPED_TRACE(way.name);
        presenter().reset();
        GridForm f;
        ASSERT_NO_FATAL_FAILURE(f.typeInCell(2, QStringLiteral("1234")));
        f.command(way.way);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("|1234")});
        EXPECT_EQ(f.grid->editor(), nullptr);
        EXPECT_EQ(presenter().count(), 0);
        ASSERT_EQ(QApplication::focusWidget(), f.grid);
        QTest::keyClick(f.grid, Qt::Key_Down);
        EXPECT_EQ(f.sp().activeRow(), 2);
        QTest::sendKeyEvent(QTest::Click, f.grid, Qt::Key_unknown, QStringLiteral("7"), Qt::NoModifier);
        ASSERT_NE(f.grid->editor(), nullptr);
        EXPECT_EQ(f.grid->editor()->text(), QStringLiteral("7"));
    }
}

// A syllable the input method is still composing in a cell is the user's:
// what the command reads holds it, by the command's key, a click, a press
// and release, and a click on an option (which takes no focus).
TEST(GridCommandGate, ASyllableComposedInACellIsReadWithIt)
{
    ASSERT_TRUE(testsupport::ime::Active());
    const struct {
        const char* name;
        std::function<void(GridForm&)> give;
    } ways[] = {
        {"the key", [](GridForm& f) { f.command(Way::Key); }},
        {"a click", [](GridForm& f) { f.command(Way::Click); }},
        {"a press, then the release", [](GridForm& f) { f.command(Way::PressRelease); }},
        {"a click on a check box", [](GridForm& f) { f.clickOption(f.option); }},
        {"a click on a radio button", [](GridForm& f) { f.clickOption(f.choice); }},
        {"Tab", [](GridForm& f) { QTest::keyClick(f.grid->editor(), Qt::Key_Tab); f.run(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        presenter().reset();
        GridForm f;
        ASSERT_NO_FATAL_FAILURE(f.typeInCell(1, QStringLiteral("B")));
        testsupport::ime::Compose(QStringLiteral("개"));
        ASSERT_EQ(f.grid->editor()->text(), QStringLiteral("B"));
        way.give(f);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("B개|")});
        EXPECT_EQ(f.sp().text(1, 1), QStringLiteral("B개"));
        EXPECT_EQ(testsupport::ime::Composing(), QString());
        EXPECT_EQ(presenter().count(), 0);
    }
}

// A cell's edit still open while the keyboard is on a control that takes no
// typing (its end on leaving not come yet): the command ends it first.
TEST(GridCommandGate, AnEditLeftOpenIsEndedBeforeACommandFromAControlThatTakesNoTyping)
{
    for (const auto& way : kThreeWays) {
        SCOPED_TRACE(way.name);
        GridForm f;
        ASSERT_NO_FATAL_FAILURE(f.typeInCell(2, QStringLiteral("55")));
        f.option->setFocus(Qt::TabFocusReason);
        ASSERT_NE(f.grid->editor(), nullptr);   // its end is queued
        testsupport::giveCommand(way.way, Qt::Key_F5, f.button);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("|55")});
        settle();
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("|55")});
        EXPECT_EQ(QApplication::focusWidget(), f.option);
    }
}

// What the end of the edit does may take the press off the button on its
// way (a host moving the focus through the button): the click under way
// still comes, once.
TEST(GridCommandGate, AClickWhosePressTheEndOfTheEditTookOffStillComes)
{
    for (const auto& way : {Way::Click, Way::PressRelease}) {
        GridForm f;
        QObject::connect(&f.sp(), &Spread::EditMode, &f.window, [&f](int, int, int mode, bool) {
            if (mode != 0) return;
            f.button->setFocus(Qt::OtherFocusReason);
            f.grid->setFocus(Qt::OtherFocusReason);
        });
        ASSERT_NO_FATAL_FAILURE(f.typeInCell(2, QStringLiteral("8")));
        f.command(way);
        EXPECT_EQ(f.reads, QStringList{QStringLiteral("|8")});
    }
}

// A press on the grid's corner button, which takes no focus, would give it
// to the grid: the box holding a date it refuses would be left on the press
// and again on the click. The box is left by the click alone: one message,
// the keyboard in the box, the corner's command not run; and the grid takes
// the keyboard by a click on a cell afterwards, as before.
TEST(GridCommandGate, APressOnTheGridsCornerLeavesTheBoxOnlyWithTheClick)
{
    TodayOverride t(QDate(2024, 5, 20));
    const struct {
        const char* name;
        std::function<ZRDateBase*(GridForm&)> box;
        QString after;   // the box once the refusal is told
    } boxes[] = {
        {"a document's date", [](GridForm& f) { return f.date; }, QStringLiteral("2024-05-20")},
        {"a date that may be empty", [](GridForm& f) { return f.maybeEmpty; }, QStringLiteral("2024-13-45")},
    };
    for (const auto& way : {Way::Click, Way::PressRelease})
        for (const auto& b : boxes) {
            SCOPED_TRACE(std::string(way == Way::Click ? "a click / " : "a press, then the release / ") + b.name);
            presenter().reset();
            GridForm f;
            ASSERT_NE(f.corner, nullptr);
            DateBox* box = b.box(f)->box();
            testsupport::enterDate(box, "20241345");
            if (way == Way::PressRelease) {
                testsupport::desktopPressThenRelease(f.corner, [&] {
                    EXPECT_EQ(QApplication::focusWidget(), box);
                    EXPECT_EQ(presenter().count(), 0);
                });
            } else {
                testsupport::desktopClick(f.corner);
            }
            settle();
            EXPECT_EQ(dateMessages(), 1);
            EXPECT_EQ(presenter().count(), 1);
            EXPECT_EQ(f.cornerClicks, 0);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->shownText(), b.after);
            EXPECT_FALSE(f.corner->isDown());
            // The grid takes the keyboard by a click on a cell again, the
            // date mended.
            testsupport::typeOver(box, QStringLiteral("20240306"));
            testsupport::desktopClick(f.grid->viewport(), f.grid->visualRect(f.grid->model()->index(1, 0)).center());
            settle();
            EXPECT_EQ(QApplication::focusWidget(), f.grid);
            EXPECT_EQ(presenter().count(), 1);
        }
}
