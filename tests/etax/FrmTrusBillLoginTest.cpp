/*
 * Drives the relay's login window through its child widgets, found by object name, while a
 * simulator answers the logins. The recent id and the tick for keeping the password live in the
 * settings, the remembered password in the secret store, and the tests read both back after each
 * action. All but the last test take the simulator and the message recorder from RelayTest. The
 * last one starts without the module, registers it, and follows a login by name through to a
 * publish. It changes process-wide registrations, so it has to take them back at its end.
 */
#include "LaunchRecorder.h"
#include "RelayFixture.h"
#include "SecretStoreStandIn.h"
#include "controls/WidgetTestUtil.h"

#include "core/AppState.h"
#include "core/TrusBillRelay.h"
#include "core/settings/ProtectedSetting.h"
#include "etax/ETaxWindows.h"
#include "etax/FrmTrusBill_Login.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace modTrusBill;
using relaytest::RelayTest;

namespace {

const QString kApp = QStringLiteral("전자계산서_TRUS");
const QString kSection = QStringLiteral("Config");

QString setting(const QString& key) { return settings::GetSetting(kApp, kSection, key); }
void setSetting(const QString& key, const QString& value) { settings::SaveSetting(kApp, kSection, key, value); }
// Reads the secret store directly under the names built from the application, section and key, not
// through the window. A missing entry comes back as an empty string, so an empty result means that
// no password is remembered.
QString rememberedPwd()
{
    return testsupport::secretStore()
        .read(secrets::serviceName(kApp), secrets::secretName(kSection, QStringLiteral("passwd")))
        .value_or(QString());
}

// Finds a widget by its object name. EXPECT is used because ASSERT cannot stand in a function that
// returns a value; a missing widget is reported by name before the null pointer goes back to the
// caller.
template <class T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Adds nothing to the relay fixture; it gives these tests a group name of their own.
class LoginWindow : public RelayTest {};

} // namespace

TEST_F(LoginWindow, EnterMovesFromTheIdAndLogsInFromThePasswordAskingForTheIdFirst)
{
    FrmTrusBill_Login w;
    showActive(&w);
    auto* id = child<QLineEdit>(w, "txtID");
    auto* pwd = child<QLineEdit>(w, "txtPwd");

    // Both boxes are empty here. The id is asked for first although Return was pressed in the
    // password box, and the focus moves to the box that has to be filled.
    pwd->setFocus();
    QTest::keyClick(pwd, Qt::Key_Return);
    EXPECT_EQ(boxes().texts(), QStringList{QStringLiteral("아이디를 입력해 주세요.")});
    EXPECT_EQ(boxes().last().style, 0);
    EXPECT_TRUE(id->hasFocus());

    QTest::keyClicks(id, QStringLiteral("trus01"));
    QTest::keyClick(id, Qt::Key_Return);
    EXPECT_TRUE(pwd->hasFocus());
    // Still the one earlier message: Return in the id box only moves the focus and does not try to
    // log in.
    EXPECT_EQ(boxes().count(), 1);
    QTest::keyClick(pwd, Qt::Key_Return);
    EXPECT_EQ(boxes().last().text, QStringLiteral("비밀번호를 입력해 주세요."));
    // Neither attempt with a missing entry may reach the relay.
    EXPECT_TRUE(sim->calls().isEmpty());

    QTest::keyClicks(pwd, QStringLiteral("pw1"));
    QTest::keyClick(pwd, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(g_sTrusUserID, QStringLiteral("trus01"));
    EXPECT_EQ(sim->calls().last().args, (QStringList{"trus01", "pw1", "0", "1"}));
}

TEST_F(LoginWindow, TheRememberedPasswordFillsTheBoxOnlyWhileSavePwdIsTicked)
{
    struct Case {
        const char* savePwd;   // nullptr: never written
        const char* secret;
        const char* legacy;    // a Base64 value an earlier installation left in the settings
        bool ticked;
        const char* shown;
    };
    // The tick alone decides whether a stored password is shown: "0" and a setting never written
    // both leave the box empty, even with a secret in the store. In the fourth case the store is
    // empty and the older value from the settings is used, read as pw1. With the tick but no
    // password anywhere the box is ticked and empty.
    const Case cases[] = {
        {"1", "pw1", nullptr, true, "pw1"},
        {"0", "pw1", nullptr, false, ""},
        {nullptr, "pw1", nullptr, false, ""},
        {"1", nullptr, "cHcx", true, "pw1"},
        {"1", nullptr, nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.savePwd ? c.savePwd : "-") + (c.legacy ? " legacy" : ""));
        // Each case starts from empty settings and an empty store. Otherwise a password moved or
        // saved by one case would fill the box in the next.
        settings::DeleteSetting(kApp);
        testsupport::secretStore().clear();
        setSetting(QStringLiteral("RecentID"), QStringLiteral("trus01"));
        if (c.savePwd) setSetting(QStringLiteral("SavePWD"), QString::fromLatin1(c.savePwd));
        if (c.secret) SaveProtectedSetting(kApp, kSection, QStringLiteral("passwd"), QString::fromLatin1(c.secret));
        if (c.legacy) setSetting(QStringLiteral("passwd"), QString::fromLatin1(c.legacy));

        // The window is not shown here, so the boxes must already be filled when it has been
        // built.
        FrmTrusBill_Login w;
        EXPECT_EQ(child<QLineEdit>(w, "txtID")->text(), QStringLiteral("trus01"));
        EXPECT_EQ(child<QCheckBox>(w, "chkSavePwd")->isChecked(), c.ticked);
        EXPECT_EQ(child<QLineEdit>(w, "txtPwd")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(child<QLineEdit>(w, "txtPwd")->echoMode(), QLineEdit::Password);
        if (c.legacy) {
            // Moved into the secret store once; the settings keep no password.
            EXPECT_EQ(setting(QStringLiteral("passwd")), QString());
            EXPECT_EQ(rememberedPwd(), QStringLiteral("pw1"));
        }
    }
}

TEST_F(LoginWindow, ARefusedLoginKeepsTheIdAndNeverReplacesTheRememberedPassword)
{
    setSetting(QStringLiteral("SavePWD"), QStringLiteral("1"));
    SaveProtectedSetting(kApp, kSection, QStringLiteral("passwd"), QStringLiteral("pw1"));
    FrmTrusBill_Login w;
    showActive(&w);
    auto* id = child<QLineEdit>(w, "txtID");
    auto* pwd = child<QLineEdit>(w, "txtPwd");
    auto* login = child<QPushButton>(w, "btnLogin");

    // The id is saved while it is typed, before any login, so it is kept even when the relay
    // refuses.
    QTest::keyClicks(id, QStringLiteral("trus01"));
    EXPECT_EQ(setting(QStringLiteral("RecentID")), QStringLiteral("trus01"));
    // The remembered password has filled the box and must be removed first, or the typed text
    // would be added to it.
    pwd->clear();
    QTest::keyClicks(pwd, QStringLiteral("wrong"));
    bool disabledWhileLoggingIn = false;
    // The refusal is shown while the login is still under way, so the moment of the message is
    // used to see that the button is disabled and a second click cannot start another login.
    boxes().onBox = [&](const msg::BoxRequest&) { disabledWhileLoggingIn = !login->isEnabled(); };
    login->click();
    // The callback refers to a local variable and is removed as soon as the click is done.
    boxes().onBox = nullptr;
    EXPECT_TRUE(disabledWhileLoggingIn);
    EXPECT_EQ(boxes().texts(), QStringList{testsupport::RelaySimulator::WrongPasswordText()});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(login->isEnabled());
    EXPECT_EQ(id->text(), QStringLiteral("trus01"));
    EXPECT_EQ(pwd->text(), QStringLiteral("wrong"));
    // The refused text stays in its box for correction but must not reach the store, which still
    // holds pw1.
    EXPECT_EQ(rememberedPwd(), QStringLiteral("pw1"));
    EXPECT_EQ(setting(QStringLiteral("passwd")), QString());

    // A new password the relay accepts replaces the remembered one.
    sim->addUser(QStringLiteral("trus01"), QStringLiteral("new"));
    pwd->clear();
    QTest::keyClicks(pwd, QStringLiteral("new"));
    login->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(rememberedPwd(), QStringLiteral("new"));
    EXPECT_EQ(setting(QStringLiteral("passwd")), QString());
}

TEST_F(LoginWindow, SavePwdIsWrittenOnEveryClickAndUntickingForgetsThePassword)
{
    setSetting(QStringLiteral("SavePWD"), QStringLiteral("1"));
    SaveProtectedSetting(kApp, kSection, QStringLiteral("passwd"), QStringLiteral("pw1"));
    FrmTrusBill_Login w;
    showActive(&w);
    auto* save = child<QCheckBox>(w, "chkSavePwd");
    // The window opened with the box ticked, so the first click unticks it. That has to delete the
    // stored password at once, not just at the next login.
    save->click();
    EXPECT_EQ(setting(QStringLiteral("SavePWD")), QStringLiteral("0"));
    EXPECT_EQ(rememberedPwd(), QString());
    save->click();
    EXPECT_EQ(setting(QStringLiteral("SavePWD")), QStringLiteral("1"));
    EXPECT_EQ(rememberedPwd(), QString());   // only a login the relay accepts stores it
}

TEST_F(LoginWindow, TheCertificateHintShowsOnlyWithCertFlag1)
{
    FrmTrusBill_Login w;
    auto* hint = child<QLabel>(w, "lblInfo1");
    EXPECT_EQ(w.certFlag(), 0);
    // The window is never shown in this test, and isVisible() would be false for every child.
    // isHidden() tells whether the label itself was hidden, which is what the flag controls.
    EXPECT_TRUE(hint->isHidden());
    w.setProperty("CertFlag", 1);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->text(), QStringLiteral("[로그인]->[인증서암호]를 입력하면 전자계산서가 발행됩니다."));
    w.setProperty("CertFlag", 0);
    EXPECT_TRUE(hint->isHidden());
}

TEST_F(LoginWindow, ThePageButtonsOpenTheRelaysPagesInTheBrowser)
{
    // The site address ends in a slash, and the pages expected below follow it without a second
    // one.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TrusBillURL"),
                          QStringLiteral("https://relay.example/"));
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TrusBillJoinBizNo"),
                          QStringLiteral("1234567890"));
    testsupport::LaunchRecorder launched;
    FrmTrusBill_Login w;
    showActive(&w);
    child<QPushButton>(w, "btnCharge")->click();
    child<QPushButton>(w, "btnJoin")->click();
    // The information menu: each item, then a dismissed menu.
    for (int item : {0, 1, 2, -1}) {
        // The menu runs its own event loop inside the click, which returns only after the menu has
        // closed. The timer is therefore started before the click and acts from within that loop;
        // without it the test would hang.
        QTimer::singleShot(50, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            if (item < 0) {
                // Dismissing the menu must open nothing, so this round adds no target to the list
                // below.
                menu->close();
                return;
            }
            ASSERT_EQ(menu->actions().size(), 3);
            menu->setActiveAction(menu->actions().at(item));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        child<QPushButton>(w, "btnInfo")->click();
    }
    QStringList targets;
    for (const launcher::Request& r : launched.requests) {
        EXPECT_EQ(r.kind, launcher::Request::Desktop);
        targets << r.target;
    }
    // Five pages in the order of the clicks: charge, join and the three menu items. The business
    // number from the settings appears in the address of the join page.
    EXPECT_EQ(targets,
              (QStringList{"https://relay.example/use/use3.jsp",
                           "https://relay.example/install_check_nomember.jsp?&_origin="
                           "2f636f6d6d6f6e2f636f72702f4d61696e2e6a7370&Biz_R=1234567890",
                           "https://relay.example/service/service4.jsp", "https://relay.example/service/service1.jsp",
                           "https://relay.example/introduction/introduction1.jsp"}));

    // Without a site nothing opens.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TrusBillURL"), QString());
    // Emptied so that the five earlier requests cannot hide a new one.
    launched.requests.clear();
    child<QPushButton>(w, "btnCharge")->click();
    child<QPushButton>(w, "btnJoin")->click();
    EXPECT_TRUE(launched.requests.isEmpty());
}

// The real window, opened by name through the registration of the subsystem.
TEST(ETaxRegistration, TheRelaySeamRefusesUntilTheModuleIsInstalledAndTheLoginWindowOpensByName)
{
    // Starts without an installed relay module, whatever earlier tests left behind. The seam must
    // then answer with false or an empty string and not fail.
    modTrusBill::ResetForTests();
    QVector<EBillRecord> list(2);
    EXPECT_FALSE(trusbill::EnsureTrusBillLogin(1));
    EXPECT_EQ(trusbill::MakePubCode(QStringLiteral("1234567891"), QStringLiteral("88"), QStringLiteral("00")), QString());
    EXPECT_EQ(trusbill::GetTaxInvoiceTypeCode(true, false), QString());
    EXPECT_FALSE(trusbill::PublishEBills(list));

    etax::RegisterETaxWindows();
    testsupport::RelaySimulator sim;
    sim.addUser(QStringLiteral("trus01"), QStringLiteral("pw1"));
    EXPECT_EQ(trusbill::GetTaxInvoiceTypeCode(true, false), QStringLiteral("0301"));
    EXPECT_EQ(trusbill::GetPurposeCode(true), QStringLiteral("02"));

    // Closed with Esc: no login.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<FrmTrusBill_Login*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(trusbill::EnsureTrusBillLogin(0));

    bool hintShown = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<FrmTrusBill_Login*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("전자계산서 로그인"));
        // isVisible() is meaningful here because the window is on screen. The argument 1 of the
        // login call below has to bring the certificate hint up.
        hintShown = w->findChild<QLabel*>(QStringLiteral("lblInfo1"))->isVisible();
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtID")), QStringLiteral("trus01"));
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtPwd")), QStringLiteral("pw1"));
        w->findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
        // If the login is refused the window stays open and its modal loop would never end.
        // Closing it lets the test fail instead of hanging.
        if (w->isVisible()) w->reject();
    });
    EXPECT_TRUE(trusbill::EnsureTrusBillLogin(1));
    EXPECT_TRUE(hintShown);
    // Only the first 22 characters are compared: the prefix of 6, the business number of 10 and
    // the user id of 6. The rest of the code is left unchecked.
    EXPECT_EQ(trusbill::MakePubCode(QStringLiteral("1234567891"), QStringLiteral("88"), QStringLiteral("00")).left(22),
              QStringLiteral("LLVL021234567891trus01"));
    // The relay module publishes: a list without an issue code still reaches
    // the relay, as an empty request, and the instance is let go.
    EXPECT_TRUE(trusbill::PublishEBills(list));
    // The operations are cut from the last login on, so the earlier login of this test does not
    // count. Publishing logs in anew and closes the connection at the end.
    EXPECT_EQ(sim.ops().mid(sim.ops().lastIndexOf(QStringLiteral("Login"))), (QStringList{"Login", "Publish", "Close"}));
    EXPECT_EQ(g_oEBConnector, nullptr);

    // The factory, the relay and the module's state are shared by the whole process and are taken
    // back so that later tests start without them.
    winreg::unregisterFactory(QString::fromUtf8(kLoginWindow));
    trusbill::setRelay(nullptr);
    modTrusBill::ResetForTests();
}
