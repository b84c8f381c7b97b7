// The suggestion form against the test board (scripts/test-board.sh: a web
// server of Python's standard library on 127.0.0.1 that wants the login's
// cookie on a post and answers 500 when told to): the exact bodies, the
// session, the required fields and the board's refusals.
#include "ScriptedPresenter.h"
#include "ShippedDefaults.h"

#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "core/ui/modGoURL.h"
#include "platform/SettingsStore.h"
#include "tools/BoardPost.h"
#include "tools/FrmSkill.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace testsupport;
using tools::FrmSkill;
namespace board = tools::board;

namespace {

// Decodes the UTF-8 bytes of a literal. Korean text needs this, since fromLatin1 would make a
// separate character of each byte.
QString u(const char* s) { return QString::fromUtf8(s); }

// Reads one small file from the test board's state directory. A file that cannot be opened gives
// an empty string, which SetUp takes as "no board running". Trimming drops a trailing line end
// that would otherwise become part of the address or path built from the value.
QString boardState(const char* name)
{
    QFile f(QStringLiteral(APP_TEST_BOARD_STATE "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// What the board received from the logins of that account (tests running at
// the same time have accounts of their own), in order.
QList<QJsonObject> received(const QString& account)
{
    QList<QJsonObject> out;
    // The state file "board" holds a directory, and the request log lies in it. Without a log the
    // list is simply empty.
    QFile f(boardState("board") + QStringLiteral("/requests.jsonl"));
    if (!f.open(QIODevice::ReadOnly)) return out;
    // The log has one JSON object to a line. The empty piece after the last line end parses to an
    // empty object and is dropped by the isEmpty test below.
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        // The owner is stored percent-encoded. Matching the end, not the whole, lets
        // "refuse-500:user-X" and "no-cookie:user-X" count as requests of "user-X" too.
        if (!r.isEmpty() && QUrl::fromPercentEncoding(r.value(QStringLiteral("owner")).toString().toLatin1()).endsWith(account))
            out << r;
    }
    return out;
}

// Gives the fields as the board decoded them. A list of pairs, not a map, keeps their order and
// any repeated name, so the comparisons below check both.
QList<QPair<QString, QString>> fields(const QJsonObject& request)
{
    QList<QPair<QString, QString>> out;
    for (const QJsonValue& f : request.value(QStringLiteral("fields")).toArray())
        out.append({f.toArray().at(0).toString(), f.toArray().at(1).toString()});
    return out;
}

TEST(BoardBody, ValuesAreFormEncodedFromTheirKoreanCodePageBytes)
{
    struct Case {
        const char* value;
        const char* encoded;
    };
    // The encoding works byte by byte after the conversion to the code page. "똠" becomes the bytes
    // 8C 63, and 63 is the letter "c", so only the first byte is escaped and the result is "%8Cc".
    // A blank becomes "+", while "*-._" stay as they are and "~" does not.
    const Case cases[] = {
        {"a b", "a+b"},
        {"&=+%", "%26%3D%2B%25"},
        {"AZaz09*-._", "AZaz09*-._"},
        {"~!/?#", "%7E%21%2F%3F%23"},
        {"오류 문의", "%BF%C0%B7%F9+%B9%AE%C0%C7"},
        {"똠", "%8Cc"},
        {"줄\r\n끝", "%C1%D9%0D%0A%B3%A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // PostAnsiData puts "&" before every pair, the first one included, so the value "a b"
        // gives "&v=a+b".
        EXPECT_EQ(board::PostAnsiData({{QStringLiteral("v"), u(c.value)}}), QByteArray("&v=") + c.encoded);
    }
    EXPECT_EQ(board::LoginBody(QStringLiteral("id 1"), QStringLiteral("p&w")), QByteArray("&id=id+1&passwd=p%26w"));
    // The subject is sent as "[program]_subject": "세금" and "s" become "[세금]_s", with the brackets
    // escaped and the underscore left alone. The fields mode and Msw1 are fixed.
    EXPECT_EQ(board::SuggestionBody(u("세금"), QStringLiteral("s"), QStringLiteral("c")),
              QByteArray("&mode=insert&subject=%5B%BC%BC%B1%DD%5D_s&content=c&Msw1=100"));
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once and the test body is not run, so nothing after
        // this line has to cope with an empty port.
        if (boardState("port").isEmpty()) GTEST_SKIP() << "the test board is not running";
        shipped.setWebServer(QStringLiteral("http://127.0.0.1:") + boardState("port"));
        // Each test logs in as an account of its own, so its requests are told apart.
        account = QStringLiteral("user-") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The password mixes Korean, a blank and the characters that have a meaning in a form
        // body, so a login that left one of them unescaped would reach the board with other
        // fields.
        setAccount(account, u("비번 &=+%"));
    }
    // The identifier is an ordinary setting, the password a protected one. Both have to be stored
    // before a FrmSkill is shown, because showing it sends the login.
    static void setAccount(const QString& id, const QString& password)
    {
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("Board_UserID"), id);
        SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("Board_PWD"), password);
    }
    // The requests of this test.
    QList<QJsonObject> fresh() const { return received(account); }
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    ShippedDefaults shipped;
    QString account;
};

TEST_F(BoardTest, OpeningLogsInAndF2PostsThroughTheSameSessionThenCloses)
{
    // WA_DeleteOnClose makes Qt delete the window when it closes, so it must live on the heap; on
    // the stack it would be destroyed twice. The QPointer turns null at the deletion and is tested
    // at the end.
    auto* w = new FrmSkill;
    QPointer<FrmSkill> alive(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    EXPECT_EQ(w->TxtProName->text(), g_sAppName);
    QList<QJsonObject> r = fresh();
    // The login is already in the log when show() returns, with no event loop run in between.
    // ASSERT stops the test before r[0] would read an empty list.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value(QStringLiteral("path")).toString(), QStringLiteral("/html/program_login.php"));
    // The raw bytes are compared with the program's own LoginBody. That alone would not notice an
    // error made in LoginBody itself, so the next check compares what the board decoded from them.
    EXPECT_EQ(QByteArray::fromHex(r[0].value(QStringLiteral("body_hex")).toString().toLatin1()),
              board::LoginBody(account, u("비번 &=+%")));
    EXPECT_EQ(fields(r[0]), (QList<QPair<QString, QString>>{{QStringLiteral("id"), account}, {QStringLiteral("passwd"), u("비번 &=+%")}}));
    EXPECT_EQ(r[0].value(QStringLiteral("content_type")).toString(), QStringLiteral("application/x-www-form-urlencoded"));

    w->TxtSubject->setText(u("오류 문의"));
    // The line end typed as "\n" must arrive as "\r\n", as the expected bodies below have it.
    w->TxtDetail->setPlainText(u("a&b=c+d%e\n두 번째 줄"));
    QApplication::setActiveWindow(w);
    w->TxtDetail->setFocus();
    // F2 is pressed inside the multi-line box, so the command has to work while the editor holds
    // the focus.
    QTest::keyClick(w->TxtDetail, Qt::Key_F2);

    r = fresh();
    // The list still begins with the login, which makes the post the second entry.
    ASSERT_GE(r.size(), 2);
    const QJsonObject post = r[1];
    EXPECT_EQ(post.value(QStringLiteral("path")).toString(), QStringLiteral("/html/asBoardProcess.php"));
    EXPECT_EQ(post.value(QStringLiteral("user")).toString(), account);   // the login's cookie came along
    EXPECT_EQ(QByteArray::fromHex(post.value(QStringLiteral("body_hex")).toString().toLatin1()),
              board::SuggestionBody(g_sAppName, u("오류 문의"), u("a&b=c+d%e\r\n두 번째 줄")));
    EXPECT_EQ(fields(post), (QList<QPair<QString, QString>>{{QStringLiteral("mode"), QStringLiteral("insert")},
                                                             {QStringLiteral("subject"), u("[") + g_sAppName + u("]_오류 문의")},
                                                             {QStringLiteral("content"), u("a&b=c+d%e\r\n두 번째 줄")},
                                                             {QStringLiteral("Msw1"), QStringLiteral("100")}}));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, Shown::Float);
    EXPECT_EQ(presenter().last().text, u("자료가 저장되었습니다."));
    EXPECT_EQ(presenter().last().delayMs, 500);
    // Closing only queues the deletion. Sending the DeferredDelete events here carries it out now,
    // so the pointer can be checked without returning to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(BoardTest, SubjectAndContentAreRequiredButBlanksCount)
{
    FrmSkill w;
    w.show();
    struct Case {
        const char *subject, *content, *message;
    };
    const Case cases[] = {
        {"", "내용", "[제목]은(는) 필수 입력 사항입니다."},
        {"제목", "", "[내용]은(는) 필수 입력 사항입니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The presenter collects messages, so each case starts from an empty list and must produce
        // exactly one.
        presenter().reset();
        w.TxtSubject->setText(u(c.subject));
        w.TxtDetail->setPlainText(u(c.content));
        w.btnSave_Click();
        EXPECT_EQ(presenter().texts(), QStringList{u(c.message)});
        EXPECT_EQ(presenter().last().title, u("필수입력"));
    }
    EXPECT_EQ(fresh().size(), 1);   // the login only
    presenter().reset();
    // Blanks are not trimmed: three of them pass as a subject and are posted as "[program]_"
    // followed by the three blanks.
    w.TxtSubject->setText(QStringLiteral("   "));
    w.TxtDetail->setPlainText(QStringLiteral(" "));
    w.btnSave_Click();
    EXPECT_TRUE(w.posted());
    // The first value(1) picks the post after the login, the second its subject field. value()
    // gives an empty default for a missing entry, so a lost post fails the comparison and does not
    // end the program.
    EXPECT_EQ(fields(fresh().value(1)).value(1).second, u("[") + g_sAppName + u("]_   "));
}

TEST_F(BoardTest, ARefusalOrAnUnreachableBoardIsReportedAndTheWindowKeepsTheText)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* content;
        QString reason;
        int requests;   // sent to the board by the save
    };
    // The request counts tell how far a save got. After a refused login the save tries the login
    // once more and never posts, which makes 1; without a cookie the post itself goes out and is
    // answered 403, also 1. An address that fails the program's own check makes 0.
    const Case cases[] = {
        {"the post answered 500", [] {}, "SCRIPTED-500", QStringLiteral("HTTP 500"), 1},
        {"the login refused: logged in again at the save, then stopped",
         [&] { setAccount(QStringLiteral("refuse-500:") + account, QString()); }, "내용", u("게시판 로그인 실패: HTTP 500"), 1},
        {"no session cookie: the post is forbidden", [&] { setAccount(QStringLiteral("no-cookie:") + account, QString()); },
         "내용", QStringLiteral("HTTP 403"), 1},
        {"plain http to another machine", [&] { shipped.setWebServer(QStringLiteral("http://board.example.test")); }, "내용",
         u("게시판 주소가 https가 아닙니다: http://board.example.test"), 0},
        {"no board address", [&] { shipped.setWebServer(QString()); }, "내용",
         NotConfiguredText(u("개선건의 게시판"), QStringLiteral("WebServer")), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before the window exists, because the login is sent on show() and must already meet
        // the arranged account or address.
        c.arrange();
        auto w = std::make_unique<FrmSkill>();
        w->show();
        // Taken after show(), so the login of the opening is not counted as a request of the save.
        const int before = int(fresh().size());
        // Discards whatever the opening reported; only the messages of the save are compared.
        presenter().reset();
        w->TxtSubject->setText(QStringLiteral("제목"));
        w->TxtDetail->setPlainText(u(c.content));
        w->btnSave_Click();
        EXPECT_EQ(presenter().texts(), QStringList{u("개선건의를 전송하지 못했습니다.\r\n") + c.reason});
        EXPECT_FALSE(w->posted());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->TxtDetail->toPlainText(), u(c.content));
        EXPECT_EQ(int(fresh().size()) - before, c.requests);
        // The settings outlast the window, so the account and address are put back for the next
        // case. The password differs from SetUp's, which matters to no case here.
        setAccount(account, QStringLiteral("pw"));
        shipped.setWebServer(QStringLiteral("http://127.0.0.1:") + boardState("port"));
    }
}

} // namespace
