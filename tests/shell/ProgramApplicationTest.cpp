// The program's last guard: a failure that a window path lets slip past its
// own traps ends the event that ran it with one box, naming the control and
// its window, and the program goes on; the control works again afterwards.
#include "shell/ProgramApplication.h"

#include "ScriptedPresenter.h"
#include "core/AppError.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A press and release over the button's middle, each delivered as the
// program's application object delivers it.
void clickThroughTheGuard(QPushButton& button)
{
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, button.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        shell::DeliverTrapped(&button, [&] { return qApp->notify(&button, &e); });
    }
}

} // namespace

TEST(ProgramApplication, ALostReadThatSlipsPastItsWindowIsToldOnceAndTheProgramGoesOn)
{
    QWidget window;
    window.setObjectName(QStringLiteral("FrmSlip_tax"));
    QPushButton button(QStringLiteral("발행"), &window);
    button.setObjectName(QStringLiteral("btnPrint"));
    button.resize(80, 24);
    window.show();
    int runs = 0;
    bool serverGone = true;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (serverGone) throw AppError(2013, QStringLiteral("Lost connection to server during query"), QStringLiteral("GetSQLResult"));
        ++runs;
    });

    clickThroughTheGuard(button);
    EXPECT_EQ(testsupport::presenter().texts(),
              QStringList{QStringLiteral("Error 2013 (Lost connection to server during query) in procedure btnPrint of Form FrmSlip_tax")});
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(button.isDown());

    // The server is back: the same button does its work, with nothing more told.
    serverGone = false;
    testsupport::presenter().reset();
    clickThroughTheGuard(button);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(testsupport::presenter().texts().isEmpty());
}

TEST(ProgramApplication, AFaultOfAnotherKindIsNotSwallowed)
{
    QObject receiver;
    EXPECT_THROW(shell::DeliverTrapped(&receiver, []() -> bool { throw std::logic_error("a fault of the program"); }),
                 std::logic_error);
    EXPECT_TRUE(testsupport::presenter().texts().isEmpty());
}
