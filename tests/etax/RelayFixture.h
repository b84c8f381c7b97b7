#pragma once
// A fresh relay module talking to the relay simulator, with the login window
// replaced by a stand-in that records how it was opened and then runs the
// test's action (by default it is closed without a login).
#include "RelaySimulator.h"
#include "ScriptedPresenter.h"
#include "core/ui/WindowFactories.h"
#include "etax/modTrusBill.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace relaytest {

struct LoginWindowLog {
    int opened = 0;
    QList<int> certFlags;
    // What the open window does; reject() when empty.
    std::function<void(QDialog*)> act;
};

class LoginStandIn : public QDialog {
public:
    LoginStandIn(QWidget* parent, LoginWindowLog& log) : QDialog(parent), m_log(log) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++m_log.opened;
        m_log.certFlags << property("CertFlag").toInt();
        QTimer::singleShot(0, this, [this] {
            if (m_log.act) m_log.act(this);
            if (isVisible()) reject();
        });
    }

private:
    LoginWindowLog& m_log;
};

class RelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modTrusBill::ResetForTests();
        sim = std::make_unique<testsupport::RelaySimulator>();
        sim->addUser(QStringLiteral("trus01"), QStringLiteral("pw1"));
    }
    void TearDown() override
    {
        modTrusBill::ResetForTests();
        sim.reset();
    }

    // The pair a previous login left.
    static void remember(const QString& id, const QString& pwd)
    {
        modTrusBill::g_sTrusUserID = id;
        modTrusBill::g_sTrusPwd = pwd;
    }
    static testsupport::ScriptedPresenter& boxes() { return testsupport::presenter(); }

    std::unique_ptr<testsupport::RelaySimulator> sim;
    LoginWindowLog loginWindow;
    winreg::ScopedFactory loginFactory{QString::fromUtf8(modTrusBill::kLoginWindow),
                                       [this](QWidget* parent) { return new LoginStandIn(parent, loginWindow); }};
};

} // namespace relaytest
