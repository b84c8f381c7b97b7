#include "MainWindowFixture.h"

#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "shell/MenuTable.h"

#include <QCloseEvent>
#include <QMenu>

namespace testsupport {

void StandInWindow::closeEvent(QCloseEvent* e)
{
    // Returns before logging, so a refused close leaves no "close" line and the log shows just the
    // closes that went through.
    if (refuseClose) { e->ignore(); return; }
    m_log->append(QStringLiteral("close ") + m_name);
    e->accept();
}

void MainWindowTest::SetUp()
{
    g_sUserCode = QStringLiteral("01");
    g_sLoginID = QStringLiteral("KIM");
    g_sUserName = QStringLiteral("김철수");
    g_sDBHost = QStringLiteral("db.local");
    g_sDBUser = QStringLiteral("taxuser");
    g_sOfficeName = QStringLiteral("본점");
    g_nOfficeCode = 1;

    auto& h = shell::mainHooks();
    h = shell::MainHooks{};
    h.PassAuthority = [this](const QString& w, const QString& c) {
        log.append(QStringLiteral("rights %1/%2").arg(w, c));
        return !refused.contains(w);
    };
    h.RunRemoteSupport = [this] { log.append(QStringLiteral("remote support")); };
    h.RunHelpDesk = [this] { log.append(QStringLiteral("help desk")); };
    h.ShowQandA = [this] { log.append(QStringLiteral("q and a")); };
    h.ChangeMainBG = [this](int cmd, shell::frmMain&) { log.append(QStringLiteral("background %1").arg(cmd)); };
    launcher::setStandIn([this](const launcher::Request& r) {
        launches.append(r);
        return launchAnswer;
    });
    m_main = new shell::frmMain;
    m_main->show();
}

void MainWindowTest::recreateMain()
{
    if (m_main) {
        m_main->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_main.data();
    }
    m_main = new shell::frmMain;
    m_main->show();
}

void MainWindowTest::TearDown()
{
    if (m_main) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != m_main.data() && !qobject_cast<QMenu*>(w)) w->deleteLater();
        delete m_main.data();
    }
    factories.clear();
    launcher::setStandIn(nullptr);
    shell::mainHooks() = shell::MainHooks{};
    QApplication::processEvents();
}

void MainWindowTest::registerWindow(const QString& name, bool modal)
{
    // The factories keep the log's address. The log is declared before them in the fixture, so it
    // is destroyed after them.
    QStringList* l = &log;
    if (modal)
        factories.push_back(std::make_unique<winreg::ScopedFactory>(
            name, [l, name](QWidget* p) -> QWidget* { return new StandInDialog(l, name, p); }));
    else
        factories.push_back(std::make_unique<winreg::ScopedFactory>(
            name, [l, name](QWidget* p) -> QWidget* { return new StandInWindow(l, name, p); }));
}

void MainWindowTest::registerAllWindows()
{
    // Several entries may name one window. The first one met decides between window and dialog,
    // and menu items come before toolbar buttons.
    QSet<QString> done;
    for (const auto& it : shell::menuItems()) {
        const QString w = QString::fromUtf8(it.window);
        if (w.isEmpty() || done.contains(w)) continue;
        done.insert(w);
        registerWindow(w, it.cmd == shell::MenuCmd::Modal);
    }
    for (const auto& b : shell::toolButtons()) {
        const QString w = QString::fromUtf8(b.window);
        if (w.isEmpty() || done.contains(w)) continue;
        done.insert(w);
        registerWindow(w, b.cmd == shell::MenuCmd::EditHeadOffice);
    }
}

void MainWindowDbTest::SetUp()
{
    m_registeredBefore = winreg::registeredNames();
    MainWindowTest::SetUp();
    // A failed connection ends SetUp here; gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
    // Has to follow the base SetUp, which resets the hooks.
    shell::mainHooks().PassAuthority = &::PassAuthority;
}

void MainWindowDbTest::TearDown()
{
    MainWindowTest::TearDown();
    for (const QString& n : winreg::registeredNames())
        if (!m_registeredBefore.contains(n, Qt::CaseInsensitive)) winreg::unregisterFactory(n);
    DBClose();
}

} // namespace testsupport
