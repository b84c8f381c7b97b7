// The mail of a previewed page against the stand-ins: the service database
// on the test server ("businesslog" tables, an account with only the rights
// the program needs) and the local SMTP relay, read back from its Maildir.
#include "CommandPress.h"
#include "LoopbackProxy.h"
#include "NoServer.h"
#include "MailFixtures.h"
#include "ServiceFixtures.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"

#include "core/AppState.h"
#include "core/modHostInfo.h"
#include "core/settings/ProtectedSetting.h"
#include "core/settings/modMyServerInfo.h"
#include "core/ui/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "printing/PreviewSeam.h"
#include "tools/EmailDB.h"
#include "tools/EmailLoginLogic.h"
#include "tools/FrmEmailLogin.h"
#include "tools/FrmSendMail.h"
#include "tools/MailSend.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>
#include <string>

using namespace testsupport;
using tools::EmailDB;
using tools::EmailLoginLogic;
using tools::FrmSendMail;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
// The answer to each of the first three wrong logins; the window stays open for another try.
const QString kRetry = u("로그인 아이디 또는 암호가 잘못되었습니다.\r\n\r\n다시 시도하십시오");
// Shown at the fourth wrong login, in place of the retry message, as the window unloads.
const QString kTooMany = u("비밀번호 3회이상 입력 오류!!! 종료합니다.");

// Writes one entry of the program's "Config" section, where the login and mail windows find their
// settings.
void saveConfig(const char* key, const QString& value)
{
    settings::SaveSetting(g_sAppName, u("Config"), QString::fromLatin1(key), value);
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the relay the tests fail here; they are not skipped.
        ASSERT_TRUE(TestSmtp::available());
        TestSmtp::configure();
        // The sender address the mail window shows read-only and the mail is sent from.
        saveConfig("EMailFrom", u("noreply@service.test"));
        // Appears both in the login window's label and in the message that asks the user to buy
        // more units.
        saveConfig("EMailContact", u("벨란Soft 02-123-4567"));
        // The account starts with 3 units, the number that the charge checks count from.
        code = svc.addAccount(u("velan"), u("Secret1"), 3, u("홍길동"));
        // The preview's picture and texts, as its mail button leaves them.
        QDir().mkpath(paths::dataDir());
        // The mail window takes the picture from this global path, and the attachment keeps the
        // file's name, "prtimg.jpg".
        g_sFilePath = paths::dataDir() + u("/prtimg.jpg");
        QImage page(200, 280, QImage::Format_RGB32);
        page.fill(Qt::white);
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 180; ++x) page.setPixel(x, y, qRgb(0, 0, 128));
        ASSERT_TRUE(page.save(g_sFilePath, "JPG"));
        QFile f(g_sFilePath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Read back from the file, not taken from the image: JPEG is lossy, and the sent
        // attachment is compared with these bytes one by one.
        picture = f.readAll();
        to = TestMailAddress();
        // These globals are how the preview hands over names, addresses and subject. The mail
        // window fills its boxes from them when it is made, so they must be set first.
        g_sSendName = u("가나상사");
        g_sSendMail = u("office@ganada.test");
        g_sRecName = u("받는분");
        g_sRecMail = to;
        g_sSubject = u("[가나상사] - 견 적 서");
    }
    // The path is global and would otherwise outlive the test that set it.
    void TearDown() override { g_sFilePath.clear(); }
    // The mail window removes the picture when it closes: the preview makes it again.
    void restorePicture(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(picture);
        g_sFilePath = path;
    }

    // Uses the fixture's one logic, so the tries of a test add up in its counter.
    EmailLoginLogic::Result login(const QString& id, const QString& pw, bool save = false)
    {
        return logic.Login(id, pw, save);
    }

    MailServiceDb svc;
    EmailDB db;
    // Built from db, which must therefore be declared before it: members are initialised in the
    // order of their declaration.
    EmailLoginLogic logic{db};
    long code = 0;
    QByteArray picture;
    QString to;
};

} // namespace

TEST_F(MailTest, ThreeWrongTriesAreRetriedAndTheFourthUnloadsTheWindow)
{
    tools::FrmEmailLogin w(db);
    EXPECT_EQ(w.windowTitle(), u("Email 로그인"));
    EXPECT_EQ(w.lblContact[1]->text(), u("벨란Soft 02-123-4567"));
    w.show();
    w.txtUserID->setText(u("velan"));
    // The counter holds the number of the next try. It starts at 1, so the first three failures
    // leave 2, 3 and 4; the fourth leaves it at 4 and requests the unload.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        w.txtPassword->setText(u("wrong"));
        w.cmdOK->click();
        EXPECT_EQ(presenter().last().text, attempt <= 3 ? kRetry : kTooMany);
        if (attempt <= 3) EXPECT_EQ(presenter().last().title, u("로그인"));
        EXPECT_EQ(w.unloadRequested(), attempt == 4);
        EXPECT_EQ(w.logic().counter(), std::min(attempt + 1, 4));
    }
    EXPECT_FALSE(w.isVisible());
    // The identifier is stored although no login succeeded.
    EXPECT_EQ(settings::GetSetting(g_sAppName, u("Config"), u("email_userid")), u("velan"));
}

TEST_F(MailTest, IdentifiersAndPasswordsAreComparedExactly)
{
    // An apostrophe and a backslash both have a meaning inside an SQL string. This account can
    // only log in if the text reaches the server exactly as given.
    svc.addAccount(u("o'neil\\x"), u("p'w\\d"), 0, u("오닐"));
    // Differs from the others by the last argument, 1, and is refused below although its
    // identifier and password match.
    svc.addAccount(u("hidden"), u("pw"), 5, u("숨김"), 1);
    struct Case {
        const char *id, *pw;
        EmailLoginLogic::Result result;
    };
    // Many MySQL collations ignore letter case, and some a trailing blank as well, so a plain
    // comparison in the database could accept the second to fourth entries. The "OR" text would
    // match every account if it were pasted into the statement.
    const Case cases[] = {
        {"o'neil\\x", "p'w\\d", EmailLoginLogic::Result::Success},
        {"o'neil\\x", "P'W\\D", EmailLoginLogic::Result::Wrong},
        {"o'neil\\x", "p'w\\d ", EmailLoginLogic::Result::Wrong},
        {"O'NEIL\\X", "p'w\\d", EmailLoginLogic::Result::Wrong},
        {"x' OR '1'='1", "x' OR '1'='1", EmailLoginLogic::Result::Wrong},
        {"hidden", "pw", EmailLoginLogic::Result::Wrong},
        {"velan", "Secret1", EmailLoginLogic::Result::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A logic of its own for each case: five of the seven are refused, and on a shared one the
        // fourth refusal would end the tries.
        EmailLoginLogic fresh(db);
        EXPECT_EQ(fresh.Login(u(c.id), u(c.pw), false), c.result);
    }
    // The globals describe the last successful login, which is why the plain account comes last in
    // the table.
    EXPECT_EQ(g_nLoginUserCode, code);
    EXPECT_EQ(g_sEmailUserID, u("velan"));
    EXPECT_EQ(g_sEmailUserName, u("홍길동"));
    EXPECT_EQ(g_nRestCnt, 3.0);
}

TEST_F(MailTest, ThePasswordIsRememberedOnlyAfterASuccessfulLoginWithSaveTicked)
{
    auto remembered = [] { return GetProtectedSetting(g_sAppName, u("Config"), u("email_passwd")); };
    // Save is ticked but the password is wrong, so nothing may be stored.
    EXPECT_EQ(login(u("velan"), u("nope"), true), EmailLoginLogic::Result::Wrong);
    EXPECT_EQ(remembered(), QString());
    EXPECT_EQ(login(u("velan"), u("Secret1"), true), EmailLoginLogic::Result::Success);
    EXPECT_EQ(remembered(), u("Secret1"));
    // The tick is recorded by SaveClicked, apart from the save argument of Login. A new logic then
    // gets the password back from Load.
    logic.SaveClicked(true);
    EmailLoginLogic next(db);
    EXPECT_EQ(next.Load().password, u("Secret1"));
    // A successful login without the tick removes the password that was stored before.
    EXPECT_EQ(next.Login(u("velan"), u("Secret1"), false), EmailLoginLogic::Result::Success);
    EXPECT_EQ(remembered(), QString());
}

TEST_F(MailTest, AnUnreachableServiceIsToldAndIsNotAWrongTry)
{
    // The published alternative is taken only from an https address: a local
    // file naming the right server is not good enough.
    QFile alt(paths::dataDir() + u("/cs_manageip.txt"));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write(ServiceDb::hostSetting().toUtf8());
    alt.close();
    // Points the download address at the directory of the file just written, which names a server
    // that would work.
    saveConfig("DownloadURL", u("file://") + paths::dataDir() + u("/"));
    ResetManageDBHostName();
    // Port 1 on the local machine, where no database answers. The name is set after the reset, so
    // that it is the one in force.
    SetManageDBHostName(u("127.0.0.1:1"));
    EXPECT_EQ(login(u("velan"), u("Secret1")), EmailLoginLogic::Result::Unavailable);
    EXPECT_EQ(presenter().texts(), QStringList{u("인증서버가 점검중입니다. 잠시후 다시 접속바랍니다.\r\nIP: / 127.0.0.1:1")});
    // Still 1, the starting value: an outage does not use up one of the user's tries.
    EXPECT_EQ(logic.counter(), 1);
    ResetManageDBHostName();
    // Still the address set above, even after a reset, so the one in the local file was not taken
    // over.
    EXPECT_EQ(GetManageDBHostName(), u("127.0.0.1:1"));
    EXPECT_FALSE(db.isOpen());
}

TEST_F(MailTest, ASentMailCarriesThePageAndIsChargedAndLogged)
{
    ASSERT_EQ(login(u("velan"), u("Secret1")), EmailLoginLogic::Result::Success);
    // Kept aside because the file is looked for after the window is gone.
    const QString path = g_sFilePath;
    {
        FrmSendMail w(db);
        EXPECT_TRUE(w.TxtSendMail->isReadOnly());
        EXPECT_EQ(w.TxtSendMail->text(), u("noreply@service.test"));
        EXPECT_EQ(w.LabRestCnt->text(), u("3"));
        // The apostrophe has to survive twice, in the mail's header and in the log row written to
        // the database.
        w.TxtSubject->setText(u("견적's 안내"));
        w.TxtDetail->setPlainText(u("첫 줄\n둘째 줄"));
        EXPECT_TRUE(w.BtnSend_Click());
        // A mail that went out is not announced; any message here would be an error, and its text
        // is printed.
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));   // the page picture goes with the window

    const QJsonArray mails = TestSmtp::messagesTo(to);
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject m = mails.at(0).toObject();
    EXPECT_EQ(m[u("mailfrom")].toString(), u("noreply@service.test"));
    EXPECT_EQ(m[u("from")].toString(), u("가나상사 <noreply@service.test>"));
    EXPECT_EQ(m[u("to")].toString(), u("받는분 <") + to + u(">"));
    EXPECT_EQ(m[u("subject")].toString(), u("견적's 안내"));
    const QJsonArray parts = m[u("parts")].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(0)[u("type")].toString(), u("text/plain"));
    EXPECT_EQ(parts.at(0)[u("charset")].toString(), u("utf-8"));
    // The notice stands directly before the typed text without a line break, and the "\n" of the
    // box has become "\r\n".
    EXPECT_EQ(parts.at(0)[u("text")].toString(),
              u("[본 메일은 회신이 불가능 하므로 담당자에게 전화로 연락 바랍니다.]첫 줄\r\n둘째 줄"))
        << parts.at(0)[u("text")].toString().toStdString();
    EXPECT_EQ(parts.at(1)[u("type")].toString(), u("image/jpeg"));
    EXPECT_EQ(parts.at(1)[u("filename")].toString(), u("prtimg.jpg"));
    EXPECT_EQ(QByteArray::fromBase64(parts.at(1)[u("base64")].toString().toLatin1()), picture);

    // One mail costs one unit: 3 becomes 2, and the log row records the change as -1 in appcnt.
    EXPECT_EQ(svc.restcnt(code), 2);
    ASSERT_EQ(svc.logRows(), 1);
    // Compared with the database server's date, not with the clock of the machine that runs the
    // test.
    EXPECT_EQ(svc.lastLog("regdate"), svc.root().value(u("SELECT CURDATE()")));
    // Only the length is checked, because the time itself moves on during the test.
    EXPECT_EQ(svc.lastLog("regtime").size(), 5);
    EXPECT_EQ(svc.lastLog("gubun"), u("0"));
    EXPECT_EQ(svc.lastLog("inprice"), u("0"));
    EXPECT_EQ(svc.lastLog("appcnt"), u("-1"));
    EXPECT_EQ(svc.lastLog("ucode"), QString::number(code));
    EXPECT_EQ(svc.lastLog("recuserid"), u("velan"));
    EXPECT_EQ(svc.lastLog("recusername"), u("홍길동"));
    // One text joined by "//": sender's name and address, receiver's name and address, subject,
    // and the name of the computer that sent it.
    EXPECT_EQ(svc.lastLog("bigo"), u("가나상사//noreply@service.test//받는분//") + to + u("//견적's 안내//") + GetMyComputerName());
}

// The unit a mail costs, taken on a connection that is lost: no mail goes,
// and the user hears once what became of the unit. One never taken (the
// service stopped before it) is told not done, with its cause; one whose
// answer was lost cannot be asked about (a count moved by one is not told
// from another user's move): its outcome is told unknown.
TEST_F(MailTest, AChargeOnALostConnectionSendsNothingAndIsToldOnce)
{
    ASSERT_EQ(login(u("velan"), u("Secret1")), EmailLoginLogic::Result::Success);
    // Stands between the program and the test server, so the program's connection can be broken
    // while svc still reads and writes the tables directly.
    LoopbackProxy proxy(TestDb::socket());
    ASSERT_TRUE(proxy.ok());
    SetManageDBHostName(proxy.address());
    // The login above connected without the proxy. Closing that connection makes the next use
    // connect anew, to the address just set.
    db.EMAILDBClose();
    const QString path = g_sFilePath;
    // With the service stopped, the charge never arrives and 3 units remain. With the answer
    // dropped, the server has carried out the update, so 2 remain although the program cannot know
    // it.
    const struct {
        const char* what;
        bool stopped;     // else the charge's answer is dropped
        QString told;
        int restcnt;
    } cases[] = {
        {"the service stopped", true, noServerCause() + u("\r\n\r\n메일을 보내지 못했습니다."), 3},
        {"the answer lost", false,
         u("데이터베이스 서버가 응답하지 않아 발송 건수 차감 작업이 저장되었는지 확인하지 못했습니다.\r\n\r\n"
           "서버가 다시 응답하면 자료를 다시 조회하여 저장 여부를 확인하세요."),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case counts from 3 again, because a charge may have gone through in an earlier one.
        svc.root().execText(u("UPDATE emailuser SET restcnt = 3"));
        restorePicture(path);
        FrmSendMail w(db);
        presenter().reset();
        ASSERT_NE(db.connection(), nullptr);   // open before the service goes
        if (c.stopped) {
            // Refusing comes before closing: in the other order the program could connect again in
            // between and the charge would succeed.
            proxy.refuseConnections(true);
            proxy.closeConnections();
        } else {
            // Only the answer is lost. The statement itself reaches the server and takes effect
            // there.
            proxy.dropNextAnswerTo("UPDATE emailuser SET restcnt");
        }
        EXPECT_FALSE(w.BtnSend_Click());
        // Lets the next case open its connection again.
        proxy.refuseConnections(false);
        EXPECT_EQ(presenter().texts(), QStringList{c.told});
        EXPECT_EQ(svc.restcnt(code), c.restcnt);
        EXPECT_EQ(svc.logRows(), 0);
        // The unit is taken before the mail goes, so a charge that is not confirmed must leave the
        // relay without a mail.
        EXPECT_TRUE(TestSmtp::messagesTo(to).isEmpty());
    }
}

TEST_F(MailTest, AMailTheRelayDoesNotTakeCostsNothing)
{
    ASSERT_EQ(login(u("velan"), u("Secret1")), EmailLoginLogic::Result::Success);
    struct Case {
        const char* what;
        const char* tls;
        QString recipient;
        const char* answerHas;
    };
    // The first case fails at the relay, which turns the recipient down; the second fails on the
    // program's side, which insists on TLS that the relay does not offer.
    const Case cases[] = {
        {"a refused recipient: the relay's answer is shown", "0", TestMailAddress("refused.test"), "Recipient refused"},
        {"TLS required against a relay without it: nothing is sent", "1", to, ""},
    };
    const QString path = g_sFilePath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter().reset();
        TestSmtp::configure(u(c.tls));
        // The window of the case before has removed the picture, and without one the send would
        // stop at the attachment check and never reach the relay.
        restorePicture(path);
        FrmSendMail w(db);
        w.TxtRecMail->setText(c.recipient);
        EXPECT_FALSE(w.BtnSend_Click());
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_TRUE(presenter().last().text.startsWith(u("메일을 보내지 못했습니다."))) << presenter().last().text.toStdString();
        EXPECT_TRUE(presenter().last().text.contains(u(c.answerHas)));
        // The charge precedes the sending, so a mail that fails afterwards must leave the count at
        // 3 and no row in the log.
        EXPECT_EQ(svc.restcnt(code), 3);
        EXPECT_EQ(svc.logRows(), 0);
        EXPECT_TRUE(TestSmtp::messagesTo(c.recipient).isEmpty());
        // The button, its caption and the sending state are back as before, so the user can
        // correct the mail and send again from the same window.
        EXPECT_TRUE(w.BtnSend->isEnabled());
        EXPECT_EQ(w.BtnSend->text(), u("전 송 &S"));
        EXPECT_FALSE(w.sending());
    }
}

TEST_F(MailTest, NothingIsChargedWithoutAUnitOrBeforeTheChecksPass)
{
    ASSERT_EQ(login(u("velan"), u("Secret1")), EmailLoginLogic::Result::Success);
    const QString recharge = u("잔여건수가 남아있지 않아서 E-Mail 발송 할 수 없습니다.\r\n\r\n충전 후 사용 부탁드립니다.\r\n\r\n"
                               "충전 문의 (벨란Soft 02-123-4567)");
    struct Case {
        const char* what;
        std::function<void(FrmSendMail&)> arrange;
        QString message;
        const char* focus;
    };
    const Case cases[] = {
        {"no unit left at login", [](FrmSendMail&) { g_nRestCnt = 0; }, recharge, ""},
        {"the units went meanwhile", [this](FrmSendMail&) { svc.root().exec("UPDATE emailuser SET restcnt = 0"); }, recharge, ""},
        {"sender name", [](FrmSendMail& w) { w.TxtSendName->setText(u("  ")); }, u("보내는 사람 명을 입력하세요."), "TxtSendName"},
        {"no sender address set", [](FrmSendMail& w) { w.TxtSendMail->clear(); }, u("보내는 사람 메일을 입력하세요."), "TxtSendMail"},
        {"receiver name", [](FrmSendMail& w) { w.TxtReceName->clear(); }, u("받는 사람 명을 입력하세요."), "TxtReceName"},
        {"receiver address", [](FrmSendMail& w) { w.TxtRecMail->clear(); }, u("받는 사람 메일을 입력하세요."), "TxtRecMail"},
        {"subject", [](FrmSendMail& w) { w.TxtSubject->clear(); }, u("제목을 입력하세요."), "TxtSubject"},
        {"a line break in a header field", [](FrmSendMail& w) { w.TxtSubject->setText(u("a\r\nBcc: x@y.test")); },
         u("메일 항목에는 줄바꿈이나 제어 문자를 쓸 수 없습니다."), "TxtSubject"},
        {"a receiver address that is none", [](FrmSendMail& w) { w.TxtRecMail->setText(u("x@y.test>, <z@w.test")); },
         u("받는 사람 메일 주소가 올바르지 않습니다."), "TxtRecMail"},
        {"no picture", [](FrmSendMail&) { g_sFilePath.clear(); }, u("첨부파일 설정 오류!!!"), ""},
    };
    const QString path = g_sFilePath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter().reset();
        // The remembered count and the database's are both put back, since the first two cases
        // change one each.
        g_nRestCnt = 3;
        restorePicture(path);
        svc.root().exec("UPDATE emailuser SET restcnt = 3");
        FrmSendMail w(db);
        w.show();
        // Runs after the window is made, as the constructor fills the boxes from the globals and
        // would otherwise overwrite what a case changes.
        c.arrange(w);
        EXPECT_FALSE(w.BtnSend_Click());
        EXPECT_EQ(presenter().texts(), QStringList{c.message}) << presenter().texts().join(u("|")).toStdString();
        // The box at fault gets the focus. It is known by its object name, which is the same as
        // its member's name.
        if (*c.focus) EXPECT_EQ(w.focusWidget() ? w.focusWidget()->objectName() : QString(), u(c.focus));
        EXPECT_EQ(svc.logRows(), 0);
        // Not an equality, because one case itself sets the count to 0.
        EXPECT_LE(svc.restcnt(code), 3);
        // Closing the window removes the picture; the next round writes it again.
        w.reject();
    }
    EXPECT_TRUE(TestSmtp::messagesTo(to).isEmpty());
    // Closing unsent charges nothing.
    svc.root().exec("UPDATE emailuser SET restcnt = 3");
    {
        FrmSendMail w(db);
        w.btnClose->click();
    }
    EXPECT_EQ(svc.restcnt(code), 3);
    EXPECT_EQ(svc.logRows(), 0);
}

TEST_F(MailTest, ASuccessfulLoginHidesTheWindowAndOpensTheMailWindowModally)
{
    tools::FrmEmailLogin w(db);
    w.show();
    w.txtUserID->setText(u("velan"));
    w.txtPassword->setText(u("wrong"));
    w.cmdOK->click();
    bool mailShown = false, loginHidden = false;
    // The click below does not return while the mail window is open modally, so the checks must be
    // queued beforehand. They run inside that window's event loop and close it, or the click would
    // never come back.
    QTimer::singleShot(0, [&] {
        auto* mail = qobject_cast<FrmSendMail*>(QApplication::activeModalWidget());
        mailShown = mail && mail->isVisible() && mail->TxtRecMail->text() == to;
        loginHidden = !w.isVisible();
        if (mail) mail->btnClose->click();
    });
    w.txtPassword->setText(u("Secret1"));
    w.cmdOK->click();
    EXPECT_TRUE(mailShown);
    EXPECT_TRUE(loginHidden);
    // Still loaded, its counter kept: the second try succeeded.
    EXPECT_FALSE(w.unloadRequested());
    // The wrong try moved the counter from 1 to 2, and the successful one does not move it
    // further.
    EXPECT_EQ(w.logic().counter(), 2);
    EXPECT_EQ(svc.restcnt(code), 3);
    EXPECT_EQ(svc.logRows(), 0);
}

// The login given while the password is being typed, by Enter, a click and
// a press then the release of "확인" alike: it reads the identifier and the
// password exactly as typed (apostrophes and backslashes included), a wrong
// one is answered once with the focus back in the password box, the right
// one opens the mail window. "취소", Escape and the close box unload the
// window without a word and store nothing.
TEST_F(MailTest, TheLoginReadsWhatWasTypedHoweverItIsGiven)
{
    // The 5 units tell this account from "velan" with its 3; the mail window must show 5.
    const long quoted = svc.addAccount(u("o'neil\\x"), u("p'w\\d"), 5, u("오닐"));
    const QString path = g_sFilePath;
    const struct {
        const char* name;
        const char* id;
        const char* pw;
        bool right;
    } tries[] = {
        {"a wrong password", "o'neil\\x", "p'w\\D", false},
        {"the right password", "o'neil\\x", "p'w\\d", true},
    };
    // Types through key events into the focused box, as a user would, instead of setting the text.
    // Latin-1 is enough because the texts typed are plain ASCII.
    const auto typeLogin = [](tools::FrmEmailLogin& w, const char* id, const char* pw) {
        w.txtUserID->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.txtUserID, QString::fromLatin1(id));
        w.txtPassword->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.txtPassword, QString::fromLatin1(pw));
    };
    for (const CommandWay& way : kThreeWays)
        for (const auto& t : tries) {
            SCOPED_TRACE(std::string(t.name) + " by " + (way.way == Way::Key ? "Enter" : way.name));
            // Removed first, so that the identifier found afterwards was stored by this login and
            // not by an earlier round.
            settings::DeleteSetting(g_sAppName, u("Config"), u("email_userid"));
            presenter().reset();
            restorePicture(path);
            // Cleared so that a refused login can be seen to leave it at 0.
            g_nLoginUserCode = 0;
            tools::FrmEmailLogin w(db);
            showActive(&w);
            typeLogin(w, t.id, t.pw);

            QString mailShown;
            QTimer watch;
            // Unlike a single shot, this timer fires again at every turn of the event loop, so it
            // finds the mail window whenever a way of giving the command opens it. It notes what
            // was on the screen and closes the window, which lets the modal call return.
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto* mail = qobject_cast<FrmSendMail*>(QApplication::activeModalWidget())) {
                    mailShown = mail->LabRestCnt->text() + u("|") + (w.isVisible() ? u("login shown") : u("login hidden"));
                    mail->btnClose->click();
                }
            });
            watch.start(0);
            giveCommand(way.way, Qt::Key_Return, w.cmdOK);
            settle();
            watch.stop();

            // Holds for the wrong password as well: the identifier is stored at each try that is
            // answered.
            EXPECT_EQ(settings::GetSetting(g_sAppName, u("Config"), u("email_userid")), u(t.id));
            EXPECT_FALSE(w.unloadRequested());
            if (t.right) {
                // 5 units in the mail window, and the login window already hidden while the mail
                // window is open.
                EXPECT_EQ(mailShown, u("5|login hidden"));
                EXPECT_EQ(g_nLoginUserCode, quoted);
                EXPECT_EQ(g_sEmailUserID, u(t.id));
                EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
                EXPECT_EQ(w.logic().counter(), 1);
                // The checks that follow are for a refused login only.
                continue;
            }
            EXPECT_EQ(mailShown, QString());
            EXPECT_EQ(g_nLoginUserCode, 0);
            EXPECT_EQ(presenter().texts(), QStringList{kRetry});
            EXPECT_EQ(presenter().last().title, u("로그인"));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.logic().counter(), 2);
            EXPECT_EQ(QApplication::focusWidget(), w.txtPassword);
            // The whole rejected password is selected, so typing the next one replaces it.
            EXPECT_EQ(w.txtPassword->selectedText(), u(t.pw));
            w.reject();
        }

    // Giving up: nothing is stored and nothing said.
    const struct {
        std::string name;
        std::function<void(tools::FrmEmailLogin&)> give;
    } givingUp[] = {
        {"취소 by a click", [](tools::FrmEmailLogin& w) { giveCommand(Way::Click, {}, w.cmdCancel); }},
        {"취소 by a press, then the release", [](tools::FrmEmailLogin& w) { giveCommand(Way::PressRelease, {}, w.cmdCancel); }},
        {"Escape", [](tools::FrmEmailLogin&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"the close box", [](tools::FrmEmailLogin& w) { w.close(); }},
    };
    for (const auto& g : givingUp) {
        SCOPED_TRACE(g.name);
        settings::DeleteSetting(g_sAppName, u("Config"), u("email_userid"));
        presenter().reset();
        tools::FrmEmailLogin w(db);
        showActive(&w);
        // Both boxes hold a login that would succeed, so only the giving up keeps it from being
        // carried out.
        typeLogin(w, "velan", "Secret1");
        g.give(w);
        settle();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.unloadRequested());
        // The default "absent" comes back only if there is no entry at all; it tells that apart
        // from an entry stored empty.
        EXPECT_EQ(settings::GetSetting(g_sAppName, u("Config"), u("email_userid"), u("absent")), u("absent"));
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u("|")).toStdString();
        // Giving up is not a try, so the counter keeps its starting value.
        EXPECT_EQ(w.logic().counter(), 1);
    }
}
