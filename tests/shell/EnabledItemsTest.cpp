// A new user trying every menu item and toolbar button of the program as it
// starts (every subsystem's windows registered, a fresh database, the real
// launchers and support routines wired): each enabled one opens a window or
// dialog, starts a program or page, or shows a message; none does nothing.
// Items without a command (network settings, data backup) are shown disabled.
#include "LaunchRecorder.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "platform/SettingsStore.h"
#include "shell/MainHooks.h"
#include "shell/MenuTable.h"
#include "shell/AppMain.h"
#include "shell/frmMain.h"
#include "shell/modCompileEnv.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace shell;
using testsupport::presenter;

namespace {

class EnabledItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = mainHooks();
        mainHooks() = MainHooks{};
        // The administrator passes every check; the check itself is no visible outcome.
        mainHooks().PassAuthority = [](const QString&, const QString&) { return true; };
        ASSERT_TRUE(DBInit(testsupport::TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        g_sUserCode = QStringLiteral("00");
        g_sLoginID = QStringLiteral("ADMIN");
        g_nOfficeCode = 1;
        before = winreg::registeredNames();
        RegisterProgramWindows();   // as the program's start does
        main = new frmMain;
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        main->resize(800, 600);
        main->show();
        // Every modal window that opens is recorded and closed again.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                modals << m->objectName();
                m->close();
            }
        });
        closer.start(10);
    }
    void TearDown() override
    {
        closer.stop();
        closeOthers();
        delete main;
        FreeMainBG();
        for (const QString& n : winreg::registeredNames())
            if (!before.contains(n, Qt::CaseInsensitive)) winreg::unregisterFactory(n);
        mainHooks() = saved;
        DBClose();
    }
    void closeOthers()
    {
        main->UnloadFormsExcept(QStringLiteral("frmMain"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
        QApplication::processEvents();
    }
    QStringList visibleWindows() const
    {
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w)) names << w->objectName();
        for (QWidget* w : forms::loaded())
            if (w != main) names << forms::nameOf(w);
        names.removeDuplicates();
        return names;
    }
    QString backgroundSettings() const
    {
        QString s;
        for (const QString& key : {kMainBGColorKey, kMainBGPathKey, kMainBGLayoutKey})
            s += settings::GetSetting(kMainBGApp, kMainBGSection, key, QStringLiteral("<none>")) + QLatin1Char('|');
        return s;
    }
    // Runs one command; answers what visibly came of it ("" when nothing).
    QString outcomeOf(const std::function<void()>& run)
    {
        presenter().reset();
        presenter().answer({msg::vbNo});   // a question (the exit question too) is answered No
        const int launches = int(rec.requests.size());
        const QString bg = backgroundSettings();
        modals.clear();
        run();
        QApplication::processEvents();
        QStringList seen;
        if (presenter().count() > 0) seen << QStringLiteral("message: ") + presenter().shown().first().text.section(QLatin1Char('\r'), 0, 0);
        // A launch of an empty address or program would start nothing at all.
        if (rec.requests.size() > launches && !rec.requests.last().target.trimmed().isEmpty())
            seen << QStringLiteral("started: ") + rec.requests.last().target;
        if (!modals.isEmpty()) seen << QStringLiteral("dialog: ") + modals.join(QLatin1Char(','));
        const QStringList windows = visibleWindows();
        if (!windows.isEmpty()) seen << QStringLiteral("window: ") + windows.join(QLatin1Char(','));
        if (backgroundSettings() != bg) seen << QStringLiteral("background changed");
        closeOthers();
        return seen.join(QStringLiteral("; "));
    }

    testsupport::TestDb db{QString(), true};
    MainHooks saved;
    QStringList before;
    testsupport::LaunchRecorder rec;
    QPointer<frmMain> main;
    QTimer closer;
    QStringList modals;
};

TEST_F(EnabledItems, EveryEnabledItemAndButtonOpensStartsOrSaysSomething)
{
    QStringList silent, outcomes;
    for (const auto& it : menuItems()) {
        const QString name = QString::fromUtf8(it.name);
        QAction* a = main->menuAction(name);
        ASSERT_NE(a, nullptr) << it.name;
        // The menu holding the item is opened first, as the user opens it.
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) emit m->aboutToShow();
        if (!a->isEnabled()) continue;
        if (it.cmd == MenuCmd::ChangeBG && (it.arg == 1 || it.arg == 7)) {
            // Tile and the default colour act only when they change something:
            // start from the centred layout and another colour.
            main->RunMenuItem(QStringLiteral("mnuTool_bgsetup2"));
            settings::SaveSetting(kMainBGApp, kMainBGSection, kMainBGColorKey, QStringLiteral("255"));
        }
        const QString seen = outcomeOf([&] { main->RunMenuItem(name); });
        outcomes << name + QStringLiteral(" → ") + seen;
        if (seen.isEmpty()) silent << name;
    }
    for (const auto& b : toolButtons()) {
        QAction* a = nullptr;
        for (QAction* t : main->toolbar()->actions())
            if (t->property("toolIndex").toInt() == b.index) a = t;
        ASSERT_NE(a, nullptr) << b.index;
        if (!a->isEnabled()) continue;
        const QString seen = outcomeOf([&] { a->trigger(); });
        outcomes << QStringLiteral("Toolbar1_Button_%1 → ").arg(b.index) + seen;
        if (seen.isEmpty()) silent << QStringLiteral("Toolbar1_Button_%1").arg(b.index);
    }
    EXPECT_EQ(silent.join(QLatin1Char(',')).toStdString(), "") << outcomes.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EnabledItems, TheMaintenanceItemsComeAliveWithTheirWindowsAndTheReInstallRoutine)
{
    // Those without a command stay disabled, the menu opened or not.
    for (const char* item : {"mnuNetWorkSetUp", "mnuDataBackup"}) {
        QAction* a = main->menuAction(QString::fromLatin1(item));
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) emit m->aboutToShow();
        EXPECT_FALSE(a->isEnabled()) << item;
    }
    for (const char* item : {"mnuImpOldVer", "mnuTool_ClearAll", "mnuProposal", "mnuReInstall"})
        EXPECT_TRUE(main->menuAction(QString::fromLatin1(item))->isEnabled()) << item;
}

} // namespace
