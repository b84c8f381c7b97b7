#pragma once
// A road through the main window on a fresh database of the test's own, as a
// user walks it: ADMIN logs in through the login window, the main window
// opens, and the modal windows on the way are answered by the test's
// actOnModal (polled every 20 ms). Printing goes to the stand-in devices.
#include "AdminLogin.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/WindowFactories.h"
#include "shell/FrmLogin.h"
#include "shell/LoginLogic.h"
#include "shell/MainHooks.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {

class MainRoadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = winreg::registeredNames();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        shell::mainHooks() = shell::MainHooks{};
        shell::mainHooks().PassAuthority = &::PassAuthority;
        QObject::connect(&hand, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && !handled.contains(m)) actOnModal(m);
        });
        hand.start(20);
    }
    void TearDown() override
    {
        hand.stop();
        if (main) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != main.data() && !qobject_cast<QMenu*>(w)) w->deleteLater();
            main->setAttribute(Qt::WA_DeleteOnClose, false);
            delete main.data();
        }
        for (const QString& n : winreg::registeredNames())
            if (!before.contains(n, Qt::CaseInsensitive)) winreg::unregisterFactory(n);
        shell::mainHooks() = shell::MainHooks{};
        QApplication::processEvents();
        DBClose();
    }

    // The active modal window, not yet in `handled`; the test adds to
    // `handled` what it has answered.
    virtual void actOnModal(QWidget* m) = 0;

    // "ADMIN" and the empty password through the login window, then the
    // user's record and the options; call it under ASSERT_NO_FATAL_FAILURE.
    void logIn() { LogInAdmin(); }

    // The main window, shown at the size the roads are drawn at.
    void openMain()
    {
        main = new shell::frmMain;
        main->resize(1280, 960);
        main->show();
    }

    TestDb db{QString(), true};
    PrinterStandIn devices;
    PreviewStandIn preview;
    QTimer hand;
    QList<QWidget*> handled;
    QStringList before;
    QPointer<shell::frmMain> main;
};

} // namespace testsupport
