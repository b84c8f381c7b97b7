/*
 * Exercises the login, the password change and the state a login leaves behind, partly through the
 * real windows and partly through the logic classes beneath them. Before each test the fixture
 * connects the application's database layer to a test database, and the tests then compare return
 * values, the stored password column, the saved settings and the secret store with what is
 * expected. Message boxes go to a scripted presenter that records their texts and hands out queued
 * answers, so no box waits for a person. Login ID, user code and office live in globals, so tests
 * that depend on them set or clear them first.
 */
#include "ScriptedPresenter.h"
#include "SecretStoreStandIn.h"
#include "TestDb.h"
#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "core/db/UserPassword.h"
#include "core/db/modMySQL_Func.h"
#include "platform/PasswordHash.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"
#include "shell/FrmLogin.h"
#include "shell/FrmLoginPwd.h"
#include "shell/LoginLogic.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using shell::LoginLogic;
using shell::LoginPwdLogic;
using testsupport::presenter;
using testsupport::TestDb;

namespace {

// Shown for the first and second failure. The third failure shows kTooMany in its place, so a full
// run of failures reads kWrong, kWrong, kTooMany and not three times kWrong.
const QString kWrong = QStringLiteral("암호가 일치하지 않습니다.\n\n※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요.");
const QString kTooMany = QStringLiteral("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다.");

class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs its queries
        // without a connection.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        ResetSecretStoreNotice();
    }
    void TearDown() override { DBClose(); }

    // Reads the raw column instead of verifying a password, which lets a test tell plain text, a
    // hash and the empty password apart.
    QString storedPwd(const QString& code)
    {
        return db.value(QStringLiteral("SELECT loginpwd FROM local_user WHERE code = '%1'").arg(code));
    }
    // Writes pwd into the column exactly as given, without hashing, so the user starts with a
    // plain password. The arg calls fill the lowest free marker in turn: code takes both places of
    // %1, ocode %2, loginId and pwd together %3 and %4, hidden %5. Changing their order shifts
    // values into the wrong columns.
    void addUser(const QString& code, const QString& loginId, const QString& pwd, int hidden = 0, int ocode = 1)
    {
        db.execText(QStringLiteral("INSERT INTO local_user (code, ocode, name, loginid, loginpwd, hidden) VALUES ('%1', %2, '사용자%1', '%3', '%4', %5)")
                        .arg(code).arg(ocode).arg(loginId, pwd).arg(hidden));
    }
    QString rememberedPwd()
    {
        return testsupport::secretStore()
            .read(secrets::serviceName(g_sAppName), secrets::secretName(QStringLiteral("Config"), QStringLiteral("passwd")))
            .value_or(QString());
    }

    // As a member it is built before SetUp and destroyed after TearDown, so db.name() is ready for
    // DBInit and the connection is closed before this object goes.
    TestDb db{QString(), true};
};

} // namespace

TEST_F(Login, FreshDatabaseShowsAdminAndTheHintAndEnterLogsIn)
{
    shell::FrmLogin w;
    auto* user = w.findChild<QLineEdit*>(QStringLiteral("txtUser"));
    auto* pass = w.findChild<QLineEdit*>(QStringLiteral("txtPass"));
    ASSERT_TRUE(user && pass);
    EXPECT_EQ(user->text(), QStringLiteral("ADMIN"));
    // The administrator of a fresh database has the empty password, so the field carries the hint,
    // and in readable echo mode, since dots would hide its words.
    EXPECT_EQ(pass->text(), LoginLogic::Hint());
    EXPECT_EQ(pass->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(g_bStarting);
    w.show();
    // Return goes to the window with the hint still in the password field. Acceptance shows that
    // the hint counts as the empty password and is not compared as typed text.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.logic().loginSucceeded());
    EXPECT_EQ(w.loginId(), QStringLiteral("ADMIN"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(Login, TypingAnIdMasksTheHintAndIsUpperCased)
{
    shell::FrmLogin w;
    w.show();
    auto* user = w.findChild<QLineEdit*>(QStringLiteral("txtUser"));
    auto* pass = w.findChild<QLineEdit*>(QStringLiteral("txtPass"));
    user->setFocus();
    user->clear();
    QTest::keyClicks(user, QStringLiteral("admin"));
    EXPECT_EQ(user->text(), QStringLiteral("ADMIN"));
    // The hint has to be removed as well as masked; left in the field, it would look like a
    // password somebody had already entered.
    EXPECT_EQ(pass->text(), QString());
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    QTest::keyClick(user, Qt::Key_Return);   // the empty password: still the administrator's
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(Login, WrongPasswordsThenTheThirdEndsAndAnEmptyIdDoesNotCount)
{
    ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), QStringLiteral("pw")));
    LoginLogic l;
    const LoginLogic::Initial init = l.Load();
    EXPECT_FALSE(init.passHint);
    // An ID of blanks alone is treated as empty and turned away before the attempt is counted, so
    // three real failures are still needed afterwards.
    EXPECT_EQ(l.TryLogin(QStringLiteral("  "), QString(), false, false), LoginLogic::Result::EmptyId);
    EXPECT_EQ(presenter().last().text, QStringLiteral("사용자 ID를 입력하세요."));
    EXPECT_EQ(l.attempts(), 0);
    EXPECT_EQ(l.TryLogin(QStringLiteral("ADMIN"), QStringLiteral("x"), false, false), LoginLogic::Result::Failed);
    // The password is compared with its case: PW fails against pw, although the ID is accepted in
    // either case further down.
    EXPECT_EQ(l.TryLogin(QStringLiteral("ADMIN"), QStringLiteral("PW"), false, false), LoginLogic::Result::Failed);
    EXPECT_EQ(l.TryLogin(QStringLiteral("ADMIN"), QString(), false, false), LoginLogic::Result::TooMany);
    EXPECT_EQ(presenter().texts(), (QStringList{QStringLiteral("사용자 ID를 입력하세요."), kWrong, kWrong, kTooMany}));

    LoginLogic again;
    again.Load();
    // The count belongs to the LoginLogic object and is not kept in the database. A new object
    // starts again at zero, so the right password works straight after a lockout.
    EXPECT_EQ(again.TryLogin(QStringLiteral("admin"), QStringLiteral("pw"), false, false), LoginLogic::Result::Success);
}

TEST_F(Login, TheWindowClosesRejectedAfterTheThirdFailure)
{
    ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), QStringLiteral("pw")));
    shell::FrmLogin w;
    w.show();
    auto* pass = w.findChild<QLineEdit*>(QStringLiteral("txtPass"));
    for (int i = 0; i < 3; ++i) {
        // Filled again on each pass, so every click submits a wrong password whatever the window
        // did to the field after the failure before.
        pass->setText(QStringLiteral("bad"));
        w.findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
    }
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // A QDialog that has not ended also reports Rejected, as that is its initial result; only the
    // lost visibility shows that the window really closed.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(presenter().texts().last(), kTooMany);
}

TEST_F(Login, HiddenUsersNeverLogIn)
{
    // Two different non-zero values of hidden are used, 1 and 2, and both must block the login
    // even with the right password.
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), QString(), 1);
    addUser(QStringLiteral("02"), QStringLiteral("LEE"), QStringLiteral("pw"), 2);
    EXPECT_FALSE(CheckLoginPassword(QStringLiteral("KIM"), QString()));
    EXPECT_FALSE(CheckLoginPassword(QStringLiteral("LEE"), QStringLiteral("pw")));
    // LEE has a stored password, yet the answer is true because hidden users are left out of the
    // lookup.
    EXPECT_TRUE(IsEmptyPassword(QStringLiteral("LEE"))) << "no active user: the hint shows";
    g_sLoginID = QStringLiteral("KIM");
    EXPECT_FALSE(shell::GetLoginUserInfo());
}

TEST_F(Login, TheIdIsRememberedOnlyWhenTyped)
{
    addUser(QStringLiteral("01"), QStringLiteral("KIM"), QStringLiteral("k"));
    {
        LoginLogic l;
        l.Load();
        // The pair of focus calls tells the logic whether the ID was edited. ADMIN on entry and
        // ADMIN on leaving is no edit, so even a successful login writes no RecentID.
        l.UserFocusIn(QStringLiteral("ADMIN"));
        l.UserFocusOut(QStringLiteral("ADMIN"));
        EXPECT_EQ(l.TryLogin(QStringLiteral("ADMIN"), QString(), true, false), LoginLogic::Result::Success);
        EXPECT_FALSE(settings::HasSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("RecentID")));
    }
    {
        LoginLogic l;
        l.Load();
        l.UserFocusIn(QStringLiteral("ADMIN"));
        // Here the text differs between entry and leaving, so the ID counts as typed. It is still
        // written only on success: the wrong password leaves RecentID absent, and the right one
        // stores KIM.
        l.UserFocusOut(QStringLiteral("KIM"));
        EXPECT_EQ(l.TryLogin(QStringLiteral("KIM"), QStringLiteral("wrong"), false, false), LoginLogic::Result::Failed);
        EXPECT_FALSE(settings::HasSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("RecentID")));
        EXPECT_EQ(l.TryLogin(QStringLiteral("KIM"), QStringLiteral("k"), false, false), LoginLogic::Result::Success);
        EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("RecentID")), QStringLiteral("KIM"));
    }
    LoginLogic next;
    EXPECT_EQ(next.Load().userText, QStringLiteral("KIM"));
}

TEST_F(Login, RememberedPasswordLivesInTheSecretStore)
{
    ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), QStringLiteral("s3cret")));
    {
        LoginLogic l;
        l.Load();
        l.SavePwdClicked(true, QString(), false);   // 저장 ticked before typing
        // Ticking the box with an empty field has nothing to keep; the password reaches the store
        // with the successful login below.
        EXPECT_EQ(rememberedPwd(), QString());
        l.PassFocusIn();
        l.PassChanged();
        EXPECT_EQ(l.TryLogin(QStringLiteral("ADMIN"), QStringLiteral("s3cret"), false, true), LoginLogic::Result::Success);
    }
    EXPECT_EQ(rememberedPwd(), QStringLiteral("s3cret"));
    // The ordinary settings must hold no copy of the password, otherwise keeping it in the secret
    // store would gain nothing.
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("passwd")), QString());
    {
        LoginLogic l;
        const LoginLogic::Initial init = l.Load();
        EXPECT_TRUE(init.savePwd);
        EXPECT_EQ(init.passText, QStringLiteral("s3cret"));
        // No login follows this call, so the emptied store and the SavePWD value of 0 checked
        // below come from the click alone.
        l.SavePwdClicked(false, init.passText, false);   // unticking forgets it at once
    }
    EXPECT_EQ(rememberedPwd(), QString());
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("SavePWD")), QStringLiteral("0"));

    // The hint is never remembered as a password.
    LoginLogic l;
    l.SavePwdClicked(true, LoginLogic::Hint(), true);
    EXPECT_EQ(rememberedPwd(), QString());
}

TEST_F(Login, LegacyValuesAreMigrated)
{
    // A plain password of an earlier installation verifies once and becomes a
    // hash. One with ₩ (U+20A9), which CP949 lacks, was stored as ￦ (A3DC)
    // and reads back as that (U+FFE6): ₩ and ￦ typed both verify against it,
    // before the rehash (whichever is typed first) and after it. A hash made
    // of the text as typed (₩ kept) still verifies that text, and the login
    // makes it a hash that both forms verify.
    const QString typedHash = pwhash::Hash(QStringLiteral("a₩1"));
    // One row is one starting state: stored is written to the column, held is what it then reads
    // back as, wrong must fail, and typed is the first right entry, the one that triggers the
    // rehash. In the second row a₩1 is written, a￦1 is read back, a\1 fails and a₩1 succeeds.
    struct Plain {
        QString stored, held, wrong, typed;
        QStringList alike;   // the other forms that verify after the rehash
    } plains[] = {
        {QStringLiteral("Plain1"), QStringLiteral("Plain1"), QStringLiteral("plain1"), QStringLiteral("Plain1"), {}},
        {QStringLiteral("a₩1"), QStringLiteral("a￦1"), QStringLiteral("a\\1"), QStringLiteral("a₩1"), {QStringLiteral("a￦1")}},
        {QStringLiteral("a₩1"), QStringLiteral("a￦1"), QStringLiteral("a\\1"), QStringLiteral("a￦1"), {QStringLiteral("a₩1")}},
        {typedHash, typedHash, QStringLiteral("a\\1"), QStringLiteral("a₩1"), {QStringLiteral("a￦1")}},
    };
    for (const Plain& p : plains) {
        SCOPED_TRACE((p.stored + QStringLiteral(" typed ") + p.typed).toStdString());
        db.execText(QStringLiteral("UPDATE local_user SET loginpwd = '%1' WHERE code = '00'").arg(p.stored));
        // The wrong password goes first, while the old value is still in place. The next check
        // shows that a failed login leaves the column untouched, so only a verified password
        // causes the rehash.
        EXPECT_FALSE(CheckLoginPassword(QStringLiteral("ADMIN"), p.wrong));
        EXPECT_EQ(storedPwd(QStringLiteral("00")), p.held);
        EXPECT_TRUE(CheckLoginPassword(QStringLiteral("admin"), p.typed));
        const QString hashed = storedPwd(QStringLiteral("00"));
        EXPECT_TRUE(pwhash::IsHash(hashed));
        // Needed for the last row, which starts out as a hash: IsHash alone would hold there even
        // if the login had replaced nothing.
        EXPECT_NE(hashed, p.held);
        for (const QString& form : QStringList{p.typed} + p.alike) {
            SCOPED_TRACE(form.toStdString());
            EXPECT_TRUE(CheckLoginPassword(QStringLiteral("ADMIN"), form));
            EXPECT_FALSE(CheckLoginPassword(QStringLiteral("ADMIN"), p.wrong));
        }
        // Logins against the new hash must not write again; the column still equals the value read
        // right after the first success.
        EXPECT_EQ(storedPwd(QStringLiteral("00")), hashed);
    }
    // A password set with either form verifies with both.
    for (const QString& set : {QStringLiteral("a₩1"), QStringLiteral("a￦1")}) {
        SCOPED_TRACE(set.toStdString());
        ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), set));
        // Runs all four pairs of set and typed form, so neither form depends on having been the
        // one used when the password was set.
        for (const QString& form : {QStringLiteral("a₩1"), QStringLiteral("a￦1")})
            EXPECT_TRUE(CheckUserCodePassword(QStringLiteral("00"), form)) << form.toStdString();
    }

    // A remembered password written in Base64 is shown and moved to the secret store.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("SavePWD"), QStringLiteral("1"));
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("passwd"), QStringLiteral("UGxhaW4x"));
    LoginLogic l;
    // Load does the move by itself, with no login. The account's password is a￦1 by now, so the
    // remembered text is carried over without being checked against the account.
    EXPECT_EQ(l.Load().passText, QStringLiteral("Plain1"));
    EXPECT_EQ(settings::GetSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("passwd")), QString());
    EXPECT_EQ(rememberedPwd(), QStringLiteral("Plain1"));

    // The empty password is never hashed, so the first-login hint keeps working.
    ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), QString()));
    EXPECT_EQ(storedPwd(QStringLiteral("00")), QString());
    EXPECT_TRUE(IsEmptyPassword(QStringLiteral("admin")));
    // The hint takes precedence here although SavePWD was set to 1 and a remembered password was
    // moved to the store above: an empty account password decides what the field shows.
    EXPECT_TRUE(l.Load().passHint);
}

TEST_F(Login, PasswordChangeMessages)
{
    const QString wrongOld = QStringLiteral("이전암호가 틀립니다.(3회연속 틀릴경우 암호변경창이 닫힙니다.)");
    LoginPwdLogic p;
    // Arguments are the old password, the new one and its repeat. The old one is checked first;
    // only when it is right, here the empty string, are the other two compared.
    EXPECT_EQ(p.Save(QStringLiteral("x"), QStringLiteral("n"), QStringLiteral("n")), LoginPwdLogic::Result::WrongOld);
    EXPECT_EQ(p.Save(QString(), QStringLiteral("n"), QStringLiteral("m")), LoginPwdLogic::Result::Mismatch);
    EXPECT_EQ(p.Save(QString(), QStringLiteral("new"), QStringLiteral("new")), LoginPwdLogic::Result::Changed);
    // The third call showed a message too, but as a floating notice. It is found through last()
    // and is absent from texts(), so two entries are expected.
    EXPECT_EQ(presenter().texts(), (QStringList{wrongOld, QStringLiteral("신규암호와 재입력이 일치하지 않습니다.")}));
    ASSERT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, QStringLiteral("암호가 변경되었습니다."));
    EXPECT_TRUE(pwhash::IsHash(storedPwd(QStringLiteral("00"))));
    EXPECT_TRUE(CheckUserCodePassword(QStringLiteral("00"), QStringLiteral("new")));

    // A new object counts from zero. New password and repeat agree in all three calls, so only the
    // old password can be at fault: empty, wrong case, then wrong text, and the third asks for the
    // window to close.
    LoginPwdLogic q;
    EXPECT_EQ(q.Save(QString(), QString(), QString()), LoginPwdLogic::Result::WrongOld);
    EXPECT_EQ(q.Save(QStringLiteral("NEW"), QString(), QString()), LoginPwdLogic::Result::WrongOld);
    EXPECT_EQ(q.Save(QStringLiteral("x"), QString(), QString()), LoginPwdLogic::Result::WrongOldClose);
    // None of the three refused calls may have touched the stored password.
    EXPECT_TRUE(CheckUserCodePassword(QStringLiteral("00"), QStringLiteral("new")));

    // The new password may be empty; the administrator then logs in with an empty field.
    LoginPwdLogic r;
    EXPECT_EQ(r.Save(QStringLiteral("new"), QString(), QString()), LoginPwdLogic::Result::Changed);
    EXPECT_EQ(storedPwd(QStringLiteral("00")), QString());
    EXPECT_TRUE(CheckLoginPassword(QStringLiteral("ADMIN"), QString()));
}

TEST_F(Login, LoginStateFollowsDefaultOfficeCode)
{
    db.execText(QStringLiteral("INSERT INTO office (code, compname) VALUES (2, '둘째'), (3, '셋째')"));
    addUser(QStringLiteral("07"), QStringLiteral("PARK"), QString(), 0, 2);
    const QString office1 = db.value(QStringLiteral("SELECT compname FROM office WHERE code = 1"));
    struct Case { const char* setting; const char* officeName; };
    // Without the setting the name of office 1 is expected, 0 selects the user's own office 2, 3
    // selects office 3, and 9, which has no row, gives an empty name. The absent case has to stay
    // first, because a value saved in one pass remains for the next.
    const Case cases[] = {{nullptr, nullptr}, {"0", "둘째"}, {"3", "셋째"}, {"9", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "absent");
        if (c.setting) settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("DefaultOCode"), QString::fromLatin1(c.setting));
        g_sLoginID = QStringLiteral("park");
        ASSERT_TRUE(shell::GetLoginUserInfo());
        EXPECT_EQ(g_sUserCode, QStringLiteral("07"));
        EXPECT_EQ(g_sUserName, QStringLiteral("사용자07"));
        // The office code stays that of the user's record in every case; the setting changes only
        // the office name.
        EXPECT_EQ(g_nOfficeCode, 2);
        EXPECT_EQ(g_sOfficeName, c.officeName ? QString::fromUtf8(c.officeName) : office1);
    }
}

TEST_F(Login, UnknownUserEndsInsteadOfFallingBackToTheAdministrator)
{
    // Cleared first, so that a code left by an earlier login cannot be mistaken for one this call
    // has set.
    g_sUserCode.clear();
    g_sLoginID = QStringLiteral("NOBODY");
    EXPECT_FALSE(shell::GetLoginUserInfo());
    EXPECT_EQ(g_sUserCode, QString());
    EXPECT_EQ(presenter().count(), 1);
}

TEST_F(Login, EscapeAsksAndNoKeepsTheWindow)
{
    shell::FrmLogin w;
    w.show();
    // Queues a single answer, used up by the first Escape. The second Escape finds none queued and
    // gets the box's default button, hence the check that this is the first one.
    presenter().answer({msg::vbNo});
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton1);
    QTest::keyClick(&w, Qt::Key_Escape);   // Enter on the box: Yes
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// How the login window ends decides how the program ends: leaving it (Escape
// answered Yes, the close box) is the user's own end, the third failure a
// refusal.
TEST_F(Login, RunLoginTellsLeavingFromRefusal)
{
    using modMain::LoginEnd;
    // With a real password set, bad is a genuine failure and the hint for an empty password stays
    // out of these cases.
    ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), QStringLiteral("pw")));
    // Leaves the ID field as the window filled it, so these attempts are made as ADMIN.
    auto typeAndLogin = [](shell::FrmLogin* w, const QString& pwd) {
        w->findChild<QLineEdit*>(QStringLiteral("txtPass"))->setText(pwd);
        w->findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
    };
    auto typeIdAndReturn = [](shell::FrmLogin* w, const QString& id, const QString& pwd) {
        w->findChild<QLineEdit*>(QStringLiteral("txtUser"))->setText(id);
        auto* pass = w->findChild<QLineEdit*>(QStringLiteral("txtPass"));
        pass->setText(pwd);
        QTest::keyClick(pass, Qt::Key_Return);
    };
    const QString kLeave = QStringLiteral("프로그램을 종료하시겠습니까?");
    auto leave = [](shell::FrmLogin* w) {
        // The answer has to be queued before the key is sent, since the question is asked and
        // answered while keyClick is still running.
        presenter().answer({msg::vbYes});
        QTest::keyClick(w, Qt::Key_Escape);
    };
    // act drives the open window, end is the value RunLogin must return, and texts is the complete
    // list of messages in order, so an extra or a repeated message fails the case as well.
    const struct {
        const char* name;
        std::function<void(shell::FrmLogin*)> act;
        LoginEnd end;
        QStringList texts;
    } cases[] = {
        {"Escape answered Yes", [&](shell::FrmLogin* w) { leave(w); }, LoginEnd::Left, {kLeave}},
        {"the close box", [](shell::FrmLogin* w) { w->close(); }, LoginEnd::Left, {}},
        {"a failure, then Escape answered Yes",
         [&](shell::FrmLogin* w) {
             typeAndLogin(w, QStringLiteral("bad"));
             leave(w);
         },
         LoginEnd::Left, {kWrong, kLeave}},
        {"the third failure",
         [&](shell::FrmLogin* w) {
             for (int i = 0; i < 3; ++i) typeAndLogin(w, QStringLiteral("bad"));
         },
         LoginEnd::Refused, {kWrong, kWrong, kTooMany}},
        {"the right password", [&](shell::FrmLogin* w) { typeAndLogin(w, QStringLiteral("pw")); }, LoginEnd::LoggedIn,
         {}},
        // An id the server cannot store: an unknown id, told once, and an attempt.
        {"an id holding 😀 with the right password, Return, then Escape answered Yes",
         [&](shell::FrmLogin* w) {
             typeIdAndReturn(w, QStringLiteral("KIM😀"), QStringLiteral("pw"));
             leave(w);
         },
         LoginEnd::Left, {kWrong, kLeave}},
        {"an id holding 😀 three times",
         [&](shell::FrmLogin* w) {
             for (int i = 0; i < 3; ++i) typeIdAndReturn(w, QStringLiteral("KIM😀"), QStringLiteral("pw"));
             // (Left if still open: an attempt that did not count ends the run too.)
             if (w->isVisible()) leave(w);
         },
         LoginEnd::Refused, {kWrong, kWrong, kTooMany}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and login ID are cleared for each case, as both are compared in full at the end
        // of the pass.
        presenter().reset();
        g_sLoginID.clear();
        // Acts on the window once its modal loop runs.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* login = qobject_cast<shell::FrmLogin*>(w); login && login->isVisible()) {
                    c.act(login);
                    // act may have closed the window, so the walk stops here and does not go on
                    // through a list of pointers taken before.
                    return;
                }
            ADD_FAILURE() << "no login window";
        });
        // Blocks until the window ends, which is why the timer is set beforehand: it fires inside
        // the modal loop started here.
        EXPECT_EQ(shell::RunLogin(), c.end);
        EXPECT_EQ(presenter().texts(), c.texts);
        EXPECT_EQ(g_sLoginID, c.end == LoginEnd::LoggedIn ? QStringLiteral("ADMIN") : QString());
    }
}

TEST_F(Login, PasswordChangeWindowClosesAfterThreeWrongOldPasswords)
{
    auto* w = new shell::FrmLoginPwd;
    // Turns null if the window is deleted, so the checks below can ask about it without touching a
    // destroyed object.
    QPointer<shell::FrmLoginPwd> alive(w);
    w->show();
    auto* old = w->findChild<ZRText*>(QStringLiteral("htField_0"));
    ASSERT_TRUE(old);
    // The administrator's password is empty in this database, so any text counts as a wrong old
    // password.
    old->setText(QStringLiteral("bad"));
    auto* save = w->findChild<QPushButton*>(QStringLiteral("btnSave"));
    ASSERT_TRUE(save);
    // Only the buttons act: F2 (shown on the button) is no key of the window.
    QTest::keyClick(old->txtBox(), Qt::Key_F2);
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(presenter().count(), 0);
    save->click();
    save->click();
    EXPECT_TRUE(alive && alive->isVisible());
    save->click();
    // No event loop runs in this test, so a deletion requested with deleteLater would stay
    // pending; this carries it out before the check. Gone and merely hidden are both accepted as
    // closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_EQ(presenter().count(), 3);
    EXPECT_EQ(storedPwd(QStringLiteral("00")), QString());
}
