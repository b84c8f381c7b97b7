// Text typed in a box, the caret inside it; the next window of the program
// brought forward by Ctrl+Tab, and this one back by Ctrl+Shift+Tab (as by the
// Window menu): the keyboard is back in the box with the caret where it was
// and nothing selected, so the next key goes in there and replaces nothing.
#include "Desktop.h"

#include "controls/ZRText.h"
#include "estimates/FrmSlip_esti.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace desktop;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}

class WindowSwitchCaret : public DesktopTest {};

TEST_F(WindowSwitchCaret, CtrlTabAndBackKeepsTheCaretWhereItWas)
{
    QWidget* other = openByMenu(u("mnuTaxTot"), u("FrmTax_tot"));
    ASSERT_NE(other, nullptr);
    auto* w = qobject_cast<estimates::FrmSlip_esti*>(openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* mine = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QMdiSubWindow* theirs = qobject_cast<QMdiSubWindow*>(other->parentWidget());
    QLineEdit* title = w->htField[3]->txtBox();
    Hands::click(title);
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), title);
    Hands::type(u("abc"));
    Hands::key(Qt::Key_Left);
    Settle(&main());
    ASSERT_EQ(title->cursorPosition(), 2);

    Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
    Settle(&main());
    EXPECT_EQ(main().mdiArea()->activeSubWindow(), theirs);
    Hands::key(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab));
    Settle(&main());
    EXPECT_EQ(main().mdiArea()->activeSubWindow(), mine);
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_FALSE(title->hasSelectedText());
    EXPECT_EQ(title->cursorPosition(), 2);
    Hands::type(u("x"));
    Settle(&main());
    EXPECT_EQ(title->text(), u("abxc"));
    EXPECT_EQ(boxTexts(), QStringList());
}
