#pragma once
// The program as a user meets it at a desktop: started as the program starts
// (its application object, its windows registered, its own message boxes,
// the login, the main window with its windows inside), and driven as a user
// drives it. At an X display (QT_QPA_PLATFORM=xcb, with a window manager) the
// keys and the mouse go through the X server to the window that has the X
// focus or lies under the pointer, and a message box takes the activation
// from the window it speaks for, as it does on a desktop; offscreen the same
// steps are delivered to the windows by the toolkit's test functions. The
// boxes shown are recorded and answered by a key on the box, as a user
// answers them.
#include "TestDb.h"

#include "shell/frmMain.h"

#include <QKeyCombination>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class QAction;
class QLineEdit;
class QWidget;
class QProcess;
namespace spread { class SpreadView; }

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace desktop {

// Whether the tests run at an X display (else offscreen).
bool AtX();

// A box the program showed: its title, text and icon (msg::Style's icon value).
struct ShownBox {
    QString title;
    QString text;
    int icon = 0;
};

// The user's hands on the keyboard and the mouse.
class Hands {
public:
    // A key (with modifiers) where the keyboard focus is.
    static void key(QKeyCombination k);
    // Digits and letters typed where the keyboard focus is, key by key.
    static void type(const QString& text);
    // The mouse on a control, at `at` in its coordinates (its centre when not
    // given): a click, a press alone, a release alone.
    static void click(QWidget* w, QPoint at = QPoint());
    static void press(QWidget* w, QPoint at = QPoint());
    static void release(QWidget* w, QPoint at = QPoint());
    // The pointer brought over w at `at` (the middle when null), no button.
    static void hover(QWidget* w, QPoint at = QPoint());
};

// The user puts the keyboard into the box (a click, unless it is there
// already), gives it the keys `start`, and types `text`.
void TypeIn(QLineEdit* box, const QList<QKeyCombination>& start, const QString& text);

// Everything the program started from the user's last step has run: the
// steps delivered (at X, the presses the window manager holds let through
// first), the boxes they showed answered, the activation back on the main
// window, and the events they posted handled.
void Settle(QWidget* main);

// A list dropped open by the user's last step: on the screen (at X a click
// before that lands on the window under it) and its opening taken by the
// program, so that it comes before the next key. At X a list takes the
// keyboard, which the X server tells the program as the keyboard leaving its
// window and coming to the list. When a loaded machine hands the program the
// two more than 100 ms apart, the toolkit takes the program for left, as when
// the user goes to another program, and closes the list: the desktop closed
// it, not the user nor the program, and the user drops it again (`again`).
// Run it under ASSERT_NO_FATAL_FAILURE.
void WaitForDroppedList(QKeyCombination again);

// The user clicks a cell of a grid and types into it (typing replaces its
// text): the cell is active, its editor holds what was typed (letters as
// small ones) and has the keyboard. Run it under ASSERT_NO_FATAL_FAILURE.
void TypeIntoCell(QWidget* main, spread::SpreadView* grid, int col, int row, const QString& text);

// Another program's window (an X client of its own) takes the activation; at
// the end of the step the main window gets it back, as a user clicking it.
// Offscreen: a window of no kind of the program's takes it.
class OtherProgram {
public:
    OtherProgram();
    ~OtherProgram();
    // The other program's window becomes the active one.
    void comeForward();
    // The program's main window becomes the active one again.
    void goBackTo(QWidget* main);

private:
    std::unique_ptr<QProcess> m_process;
    QString m_window;   // its X window's id
    std::unique_ptr<QWidget> m_offscreen;
};

// The program from its start: a database of the test's own, the user ADMIN
// logged in through the login window, the main window shown. Every box is
// recorded and answered with `answerKey` (Return: the default button).
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    shell::frmMain& main() { return *m_main; }
    // Opens a window by its menu item (e.g. "mnuSpecification") and answers it.
    QWidget* openByMenu(const QString& item, const QString& windowName);
    // The boxes shown since the last clearBoxes().
    const QList<ShownBox>& boxes() const;
    QStringList boxTexts() const;
    // The captions of the other modal windows shown (closed by Escape).
    QStringList windowsShown() const;
    void clearBoxes();
    QString value(const QString& sql) { return db.value(sql); }

    // A window of its own (the test owns it) shown in front of the main
    // window, and given the activation as the user brings it forward.
    template <class W>
    W* inFront(W* w, OtherProgram& other)
    {
        showInFront(w, other);
        return w;
    }
    // The main window's Window menu, on its menu bar.
    QAction* windowMenu();
    // A menu of the menu bar open: Escape closes it, and Escape again takes
    // the keyboard off the menu bar when it still holds it.
    void closeMenu();
    // Escape as the desktop hands it on: to the open menu, else to the main window.
    void escape();

    testsupport::TestDb db{QString(), true};

private:
    void showInFront(QWidget* w, OtherProgram& other);

    QPointer<shell::frmMain> m_main;
    QStringList m_registeredBefore;
    std::unique_ptr<QWidget> m_inFront;
};

} // namespace desktop
