// The service login and password change windows, driven through their
// controls and the message seam, against a service database on the test server.
#include "ETaxDBStandIn.h"
#include "ScriptedPresenter.h"
#include "SecretStoreStandIn.h"
#include "ServiceFixtures.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ProtectedSetting.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "etax/ETaxWindows.h"
#include "etax/FrmETaxLogin.h"
#include "etax/FrmETaxPwdCng.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using etax::FrmETaxLogin;
using etax::FrmETaxPwdCng;
using testsupport::presenter;
using testsupport::ScopedETaxDB;
using testsupport::ServiceDb;

namespace {

const QString kMember = QStringLiteral("123-45-67890");
const QString kPwd = QStringLiteral("Zq9 secret");
// Built from kMember, which has to stay above it: objects in one source file are initialized in
// the order they are written.
const QString kWrong = QStringLiteral("암호가 일치하지 않습니다. 사업자번호:") + kMember;
const QString kLoginClosed = QStringLiteral("암호가 연속3번 일치하지 않아 창이 닫힙니다.");

// Reads the stored setting directly, so a test sees what a closing window left behind and not what
// its box shows.
QString remembered()
{
    return GetProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("eTaxPwd"));
}

// Has to be called before the login window is created, because the window takes over the
// remembered state while it loads. An empty password stands for nothing remembered.
void remember(const QString& pwd)
{
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("eTaxPwd"), pwd);
}

class ETaxWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { svc.addMember(kMember, kPwd); }

    // Every box shown so far, none of which may carry a password.
    void expectNoPasswordShown(const QStringList& passwords)
    {
        for (const QString& t : presenter().texts())
            for (const QString& p : passwords) EXPECT_FALSE(t.contains(p)) << t.toStdString();
    }

    ServiceDb svc;
    ETaxDB db;
    // Points to db and is therefore declared after it, so that it is destroyed first.
    ScopedETaxDB scoped{&db};
};

struct LoginWindow {
    QPointer<FrmETaxLogin> w = new FrmETaxLogin;
    LoginWindow()
    {
        // The window must survive its own closing, because the tests read isVisible() and result()
        // afterwards.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window is left hidden here. Showing it triggers the automatic login with a
        // remembered password, so each test decides when that happens.
        w->Params(kMember, QStringLiteral("벨란상사"));
    }
    ~LoginWindow() { delete w.data(); }
    ZRText* box() const { return w->findChild<ZRText*>(QStringLiteral("txtInput")); }
    QCheckBox* autoLogin() const { return w->findChild<QCheckBox*>(QStringLiteral("chkSave")); }
    void click(const char* name) const { w->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
};

// Types the three passwords of the change window and presses 확인.
void typeChange(FrmETaxPwdCng& w, const QString& oldPwd, const QString& newPwd, const QString& confirm)
{
    // In the order of the boxes: 0 is the old password, 1 the new one and 2 its confirmation.
    const QString texts[3] = {oldPwd, newPwd, confirm};
    for (int i = 0; i < 3; ++i) w.findChild<ZRText*>(QStringLiteral("txtInput_%1").arg(i))->setText(texts[i]);
    w.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
}

} // namespace

TEST_F(ETaxWindowsTest, LoginWindowShowsItsParamsAndTheRememberedState)
{
    LoginWindow lw;
    EXPECT_EQ(lw.w->windowTitle(), QStringLiteral("전자계산서 로그인"));
    EXPECT_EQ(lw.w->findChild<QLabel*>(QStringLiteral("lblSN"))->text(), kMember);
    EXPECT_EQ(lw.w->findChild<QLabel*>(QStringLiteral("lblName"))->text(), QStringLiteral("벨란상사"));
    EXPECT_EQ(lw.w->findChild<QLabel*>(QStringLiteral("Label1_4"))->text(),
              QStringLiteral("* 전자계산서 가입시 부여한 암호를 입력바랍니다."));
    EXPECT_TRUE(lw.w->findChild<QPushButton*>(QStringLiteral("btnOK"))->isDefault());
    EXPECT_EQ(lw.box()->PasswordChar(), QStringLiteral("*"));
    // Nothing remembered: an empty box, unticked, and no login at the first activation.
    EXPECT_EQ(lw.box()->Text(), QString());
    EXPECT_FALSE(lw.autoLogin()->isChecked());
    lw.w->show();
    // Lets the first activation take place. The closed connection checked below shows that no
    // login was tried with nothing remembered.
    settle();
    EXPECT_TRUE(lw.w->isVisible());
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_FALSE(db.isOpen());
}

TEST_F(ETaxWindowsTest, TheLoginHookLogsInWithTheRememberedPasswordAndLeavesTheConnectionOpen)
{
    etax::RegisterETaxWindows();
    remember(kPwd);
    // Nobody types or clicks here: the remembered password is tried at the first activation, and
    // the window closes with success.
    EXPECT_TRUE(ShowETaxMemberWindow(kMember, QStringLiteral("벨란상사")));
    EXPECT_TRUE(db.IsPassMember(kMember));
    // Unlike the sign-up and password change windows, a successful login leaves the connection
    // open for the work that follows.
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(remembered(), kPwd);
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("FrmETaxLogin")));
}

TEST_F(ETaxWindowsTest, AWrongRememberedPasswordIsToldOnceAndTheWindowWaitsForTyping)
{
    remember(QStringLiteral("stale"));
    LoginWindow lw;
    // Already ticked before show(), so the remembered state is loaded with the window and not at
    // its activation.
    EXPECT_TRUE(lw.autoLogin()->isChecked());
    lw.w->show();
    settle();
    EXPECT_EQ(presenter().texts(), QStringList{kWrong});
    EXPECT_EQ(presenter().last().style, 64);
    EXPECT_TRUE(lw.w->isVisible());
    // The automatic attempt counts as a failure like a typed one, which leaves two more tries.
    EXPECT_EQ(lw.w->logic().failures(), 1);
    EXPECT_EQ(lw.box()->Text(), QStringLiteral("stale"));

    // The right password: verified, and remembered since the box is ticked.
    lw.box()->setText(kPwd);
    lw.click("btnOK");
    EXPECT_FALSE(lw.w->isVisible());
    EXPECT_EQ(lw.w->result(), QDialog::Accepted);
    EXPECT_TRUE(db.IsPassMember(kMember));
    // The successful login replaced the stale password in the settings.
    EXPECT_EQ(remembered(), kPwd);
    expectNoPasswordShown({kPwd, QStringLiteral("stale")});
}

TEST_F(ETaxWindowsTest, ThreeWrongPasswordsCloseTheLoginUnverified)
{
    LoginWindow lw;
    lw.w->show();
    lw.box()->setText(QStringLiteral("zq9 secret"));   // letter case counts
    lw.click("btnOK");
    // Passwords are compared exactly, so neither this one nor the lower case z above is accepted.
    lw.box()->setText(kPwd + QLatin1Char(' '));       // so does a trailing blank
    lw.click("btnOK");
    EXPECT_TRUE(lw.w->isVisible());
    // The same text again makes the third failure. It shows the closing message in place of
    // another "wrong password" box, as the list below expects.
    lw.click("btnOK");
    EXPECT_FALSE(lw.w->isVisible());
    EXPECT_EQ(lw.w->result(), QDialog::Rejected);
    EXPECT_EQ(presenter().texts(), (QStringList{kWrong, kWrong, kLoginClosed}));
    EXPECT_FALSE(db.IsPassMember(kMember));
}

TEST_F(ETaxWindowsTest, ClosingTheLoginSettlesTheRememberedPassword)
{
    struct Case {
        const char* name;
        QString before;      // remembered when the window loads
        bool tick;           // "자동 로그인" when it closes
        QString typed;
        bool login;          // log in before closing (else close with 닫기)
        QString after;
    };
    const QString old = QStringLiteral("older");
    // The rule behind the rows: ticked, a password is stored after a successful login and the old
    // one stays otherwise; unticked, the stored one is removed even when the login succeeded.
    const Case cases[] = {
        {"a successful login, ticked: remembered", QString(), true, kPwd, true, kPwd},
        {"a wrong password, ticked: the old one stays", old, true, QStringLiteral("typo"), false, old},
        {"a wrong password tried, ticked: the old one stays", old, true, QStringLiteral("typo"), true, old},
        {"unticked and closed: forgotten", old, false, old, false, QString()},
        {"a successful login, unticked: forgotten", old, false, kPwd, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remember(c.before);
        {
            // Created after remember() so that it loads the row's starting value, and destroyed
            // before the setting is read back.
            LoginWindow lw;
            lw.autoLogin()->setChecked(c.tick);
            lw.box()->setText(c.typed);
            if (c.login) lw.click("btnOK");
            if (lw.w->isVisible() || !c.login) lw.click("btnCancel");
        }
        EXPECT_EQ(remembered(), c.after);
    }
}

TEST_F(ETaxWindowsTest, PasswordChangeRefusalsInTheirOrder)
{
    FrmETaxPwdCng w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("전자계산서 암호변경"));
    EXPECT_EQ(w.m_sCompSN, QString());
    // setProperty() reaches the member just when it is a declared property. Otherwise Qt would
    // silently add a dynamic property and leave m_sCompSN empty, which the next line would catch.
    w.setProperty("m_sCompSN", kMember);   // the opener sets it by name
    ASSERT_EQ(w.m_sCompSN, kMember);
    w.show();
    auto box = [&](int i) { return w.findChild<ZRText*>(QStringLiteral("txtInput_%1").arg(i)); };
    struct Case {
        QString oldPwd, newPwd, confirm, message;
    };
    // The first three rows use the right old password and are refused for the new one, without
    // counting as wrong attempts. The last two rows are equal on purpose: they are failures one
    // and two, and the window must survive both.
    const Case cases[] = {
        {kPwd, kPwd, kPwd, QStringLiteral("이전암호와 새암호가 똑같습니다.")},
        {kPwd, QStringLiteral("   "), QStringLiteral("   "), QStringLiteral("빈암호는 허용되지 않습니다.")},
        {kPwd, QStringLiteral("new1"), QStringLiteral("New1"), QStringLiteral("새암호와 암호확인이 일치하지 않습니다.")},
        {QStringLiteral("wrong"), QStringLiteral("new1"), QStringLiteral("new1"), QStringLiteral("이전암호가 일치하지 않습니다. 사업자번호:") + kMember},
        {QStringLiteral("wrong"), QStringLiteral("new1"), QStringLiteral("new1"), QStringLiteral("이전암호가 일치하지 않습니다. 사업자번호:") + kMember},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        presenter().reset();
        // The same window is used for every row, so its count of wrong old passwords carries over
        // to the third failure after the loop.
        typeChange(w, c.oldPwd, c.newPwd, c.confirm);
        EXPECT_EQ(presenter().texts(), QStringList{c.message});
        EXPECT_EQ(presenter().last().style, 64);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(box(1)->Text(), c.newPwd);   // the boxes stay as typed
    }
    EXPECT_EQ(svc.storedPwd(kMember), kPwd);

    // The third wrong old password closes the window without a change.
    presenter().reset();
    typeChange(w, QStringLiteral("wrong"), QStringLiteral("new1"), QStringLiteral("new1"));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("이전암호가 연속3번 일치하지 않아 창이 닫힙니다.")});
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(svc.storedPwd(kMember), kPwd);
}

TEST_F(ETaxWindowsTest, APasswordChangeStoresTheNewPasswordAsTypedAndClosesTheConnection)
{
    remember(QStringLiteral("kept"));
    // SQL logging is on during the change, so the missing log file at the end shows that the
    // statement with the passwords was kept out of it.
    g_bLogSQL = true;
    FrmETaxPwdCng w;
    w.m_sCompSN = kMember;
    w.show();
    const QString fresh = QStringLiteral(" new'pass\\");
    typeChange(w, kPwd, fresh, fresh);
    // Switched off before the first ASSERT, which could leave the test early and keep the global
    // set for later tests.
    g_bLogSQL = false;
    ASSERT_EQ(presenter().count(), 1);
    // Success is shown as a floating notice and not as a message box.
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, QStringLiteral("암호가 변경되었습니다. "));
    EXPECT_FALSE(w.isVisible());
    // The leading blank, the quote and the backslash are kept.
    EXPECT_EQ(svc.storedPwd(kMember), fresh);
    EXPECT_FALSE(db.isOpen());
    // The number counts as verified after the change, although the connection is closed by then.
    EXPECT_TRUE(db.IsPassMember(kMember));
    // Changing the password does not touch the one remembered for the automatic login.
    EXPECT_EQ(remembered(), QStringLiteral("kept"));
    EXPECT_FALSE(QFileInfo::exists(SQLLogFile()));
}

TEST_F(ETaxWindowsTest, AChangeTheServerRefusesIsToldWithoutThePasswords)
{
    // The account loses its right to change rows: the statement is refused.
    for (const char* host : {"localhost", "127.0.0.1"})
        svc.root().exec("REVOKE UPDATE ON `" + svc.name().toUtf8() + "`.* FROM '" + svc.account().toUtf8() + "'@'" + host + "'");
    // MySQL treats the same user name on two hosts as two accounts, so the right was taken from
    // both. Just UPDATE is gone: the old password can still be read and checked, and the failure
    // comes when the new one is stored.
    FrmETaxPwdCng w;
    w.m_sCompSN = kMember;
    w.show();
    const QString fresh = QStringLiteral("Brand-new-9");
    typeChange(w, kPwd, fresh, fresh);
    ASSERT_EQ(presenter().count(), 2);
    // 1142 is MySQL's error for a command denied on a table. As with a refused sign-up, the
    // database layer's box comes before the window's own.
    EXPECT_TRUE(presenter().texts().at(0).startsWith(QStringLiteral("Error 1142 (")));
    EXPECT_EQ(presenter().texts().at(1), QStringLiteral("암호저장도중 오류가 발생했습니다."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(svc.storedPwd(kMember), kPwd);
    // Covers both boxes, so the database layer's error text must not repeat the passwords from the
    // refused statement either.
    expectNoPasswordShown({kPwd, fresh});
}

TEST(ETaxStandIn, WindowTestsCanStandInForTheServiceAndItsLoginWindow)
{
    // What a window of another subsystem sees through the core seam, with no
    // service database: the member table in memory and a login window that
    // tries a scripted password.
    testsupport::ETaxDBStandIn standIn;
    standIn.members.insert(kMember, kPwd);
    ScopedETaxDB scoped(&standIn);
    auto guard = testsupport::LoginWindowStandIn::install();
    testsupport::LoginWindowStandIn::password = QStringLiteral("wrong");
    EXPECT_FALSE(ShowETaxMemberWindow(kMember, QStringLiteral("벨란상사")));
    testsupport::LoginWindowStandIn::password = kPwd;
    EXPECT_TRUE(ShowETaxMemberWindow(kMember, QStringLiteral("벨란상사")));
    // Both calls opened the login window, so the failed and the successful attempt each left an
    // entry.
    EXPECT_EQ(testsupport::LoginWindowStandIn::params,
              QStringList(2, kMember + QStringLiteral("|벨란상사")));
    EXPECT_TRUE(g_oETaxDB->IsPassMember(kMember));
    EXPECT_TRUE(g_oETaxDB->IsJoinedMember(kMember));
}
