#pragma once
// A main window with stand-ins: a recording rights check, stand-in windows for
// every window name the menus open, and a launcher that records instead of
// starting programs. Events are logged in order so tests can check that a
// rights check comes before closing other windows, and that before opening.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/ui/WindowFactories.h"
#include "platform/Launcher.h"
#include "shell/MainHooks.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testsupport {

// A stand-in window that logs its opening and closing.
class StandInWindow : public QWidget {
public:
    StandInWindow(QStringList* log, const QString& name, QWidget* parent) : QWidget(parent), m_log(log), m_name(name)
    {
        log->append(QStringLiteral("open ") + name);
        setWindowTitle(name);
    }
    bool refuseClose = false;
protected:
    void closeEvent(QCloseEvent* e) override;
private:
    QStringList* m_log;
    QString m_name;
};

class StandInDialog : public QDialog {
public:
    StandInDialog(QStringList* log, const QString& name, QWidget* parent) : QDialog(parent)
    {
        log->append(QStringLiteral("open ") + name);
        // Closes itself once its modal loop runs.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers stand-ins for every window the menus and toolbar name.
    void registerAllWindows();
    void registerWindow(const QString& name, bool modal = false);

    shell::frmMain& main() { return *m_main; }
    void recreateMain();

    QStringList log;
    QSet<QString> refused;           // rights windows the stand-in check refuses
    QList<launcher::Request> launches;
    bool launchAnswer = true;
    QPointer<shell::frmMain> m_main;
    std::vector<std::unique_ptr<winreg::ScopedFactory>> factories;
};

// A main window on a fresh database of its own with the real rights check;
// the window factories a test registers are removed again afterwards.
class MainWindowDbTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TestDb db{QString(), true};

private:
    QStringList m_registeredBefore;
};

} // namespace testsupport
