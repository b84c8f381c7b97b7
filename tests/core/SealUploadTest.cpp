// The FTP module and the seal upload against the test FTP server (and the
// recording stand-in where the order of calls matters); files on the server
// are compared byte for byte.
#include "RecordingFtp.h"
#include "ScriptedPresenter.h"
#include "ServiceFixtures.h"

#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/modFTP.h"
#include "platform/FtpTransfer.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::ServiceDb;
using testsupport::TestBizNo;
using testsupport::TestFtp;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNotVerified = QStringLiteral("전자계산서 인증실패!");

// Appends four random bytes at a time until n is reached and cuts off the surplus. The head counts
// towards n: with the six bytes of GIF89a and n = 300 the loop stops at 302 and two bytes are
// dropped.
QByteArray randomBytes(qsizetype n, const QByteArray& head = QByteArray())
{
    QByteArray b = head;
    while (b.size() < n) {
        const quint32 r = QRandomGenerator::global()->generate();
        b.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    b.truncate(n);
    return b;
}

class FtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the test server the tests fail instead of being skipped.
        ASSERT_TRUE(TestFtp::available());
        TestFtp::configure();
    }
    // Writes the file into the test's temporary directory and returns its path. The file is closed
    // when f goes out of scope, so the content is complete for the upload; a second call with the
    // same name replaces it.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Only the signature is real and the rest is noise, which is enough because the upload does
    // not need an image that can be decoded.
    QByteArray gif(qsizetype n) { return randomBytes(n, "GIF89a"); }
    QTemporaryDir dir;
};

class SealTest : public FtpTest {
protected:
    void SetUp() override
    {
        // The base sets up the server and its settings first; after that the member is added and
        // verified. CheckPWD leaves the verification in this ETaxDB object, so another object does
        // not share it.
        FtpTest::SetUp();
        svc.addMember(member, QStringLiteral("pw"));
        ASSERT_TRUE(db.CheckPWD(member, QStringLiteral("pw")));
    }
    ServiceDb svc;
    ETaxDB db;
    QString member = TestBizNo();
    QString remote() const { return member + QStringLiteral(".gif"); }
};

} // namespace

TEST_F(FtpTest, FilesArriveWholeInBlocksAndRemainders)
{
    // An empty file, exactly 1024 bytes, one byte more, and 3000 = 2 * 1024 + 952 cover the edges
    // of a transfer in blocks.
    for (const int size : {0, 1024, 1025, 3000}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = randomBytes(size);
        const QString name = TestBizNo(size) + QStringLiteral(".bin");
        ASSERT_TRUE(FTP_Open(QStringLiteral("127.0.0.1"), QStringLiteral("writer"), TestFtp::password(QStringLiteral("writer")),
                             TestFtp::port(), 0));
        EXPECT_TRUE(FTP_UPLoad(file(QStringLiteral("f.bin"), bytes), QString(), name));
        FTP_Close();
        // An empty file has no content to compare, so its existence is checked separately.
        EXPECT_TRUE(TestFtp::exists(name));
        EXPECT_EQ(TestFtp::stored(name), bytes);
    }
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(FtpTest, RefusalsShowTheirMessagesWithLibcurlsCodes)
{
    const QString path = file(QStringLiteral("a.gif"), gif(100));
    const int port = TestFtp::port();
    // The account is refused at login.
    EXPECT_FALSE(FTP_Open(QStringLiteral("127.0.0.1"), QStringLiteral("writer"), QStringLiteral("bad"), port, 0));
    // Required FTPS against a plain server: refused before the account is sent.
    EXPECT_FALSE(FTP_Open(QStringLiteral("127.0.0.1"), QStringLiteral("writer"), TestFtp::password(QStringLiteral("writer")),
                          port, 0, true));
    // In libcurl 67 means that the login was denied and 64 that the required TLS could not be had.
    EXPECT_EQ(presenter().texts(), (QStringList{QStringLiteral("서버 접속 실패!") + kCrLf + QStringLiteral("오류번호: 67"),
                                                QStringLiteral("서버 접속 실패!") + kCrLf + QStringLiteral("오류번호: 64")}));
    EXPECT_EQ(presenter().last().style, 48);

    // A read-only account may log in but not store.
    presenter().reset();
    const QString name = TestBizNo() + QStringLiteral(".gif");
    ASSERT_TRUE(FTP_Open(QStringLiteral("127.0.0.1"), QStringLiteral("reader"), TestFtp::password(QStringLiteral("reader")), port, 0));
    EXPECT_FALSE(FTP_UPLoad(path, QString(), name));
    FTP_Close();
    // 25 is libcurl's code for an upload the server refused to start, so the message speaks of
    // preparing the file and not of writing it.
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("FTP서버에 파일저장 준비중 오류가 발생했습니다.") + kCrLf
                                               + QStringLiteral("존재하는 경로인지 확인바랍니다.") + kCrLf + kCrLf
                                               + QStringLiteral("오류번호: 25")});
    EXPECT_FALSE(TestFtp::exists(name));
}

TEST_F(SealTest, ASealOfAtMostAMillionBytesIsSentAsNumberDotGif)
{
    // Exactly the limit; the next test shows that one byte more is refused.
    const QByteArray bytes = gif(1000000);
    EXPECT_TRUE(db.SealUpLoad(member, file(QStringLiteral("도장.gif"), bytes), false));
    EXPECT_EQ(TestFtp::stored(remote()), bytes);
    // The name is the number and ".gif" whatever the letter case of the file's.
    const QByteArray again = gif(5000);
    EXPECT_TRUE(db.SealUpLoad(member, file(QStringLiteral("SEAL.GIF"), again), false));
    // The second seal is much shorter than the first, so equal bytes also show that the old file
    // was replaced as a whole.
    EXPECT_EQ(TestFtp::stored(remote()), again);
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(SealTest, FilesThatAreNoGifOrTooLargeAreRefusedBeforeAnyTransfer)
{
    // Takes the place of the real transfer while it lives, so the count at the end can show that
    // no session was even made.
    testsupport::RecordingFtp rec;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool sizeMessage;
    };
    // In turn: the last extension decides and is png here; a gif name with PNG content; a
    // signature cut off after four bytes; and a proper GIF one byte over the limit.
    const Case cases[] = {
        {"seal.gif.png", gif(100), false},
        {"seal.gif", QByteArray("\x89PNG\r\n\x1a\n") + randomBytes(100), false},
        {"seal.gif", QByteArray("GIF8"), false},
        {"seal.gif", gif(1000001), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        const QString path = file(QString::fromUtf8(c.name), c.bytes);
        EXPECT_FALSE(db.SealUpLoad(member, path, false));
        const QString expected = c.sizeMessage
            ? QStringLiteral("파일의 용량이 커서 전송할수 없습니다.") + kCrLf + QStringLiteral("용량제한 : 1MB")
            : QStringLiteral("전자계산서는 gif파일만 가능합니다.") + kCrLf + kCrLf + path;
        EXPECT_EQ(presenter().texts(), QStringList{expected});
        EXPECT_EQ(presenter().last().style, 64);
    }
    // A file that is not there is a trapped error of the upload.
    presenter().reset();
    EXPECT_FALSE(db.SealUpLoad(member, dir.filePath(QStringLiteral("없는.gif")), false));
    EXPECT_EQ(presenter().texts(),
              QStringList{QStringLiteral("Error 53 (File not found) in procedure SealUpLoad of Class Module ETaxDB")});
    // Holds for all the cases above and for the missing file: the checks come before a session is
    // made.
    EXPECT_EQ(rec.sessionsMade, 0);
}

TEST_F(SealTest, OnlyAVerifiedMemberOrANumberWithoutMemberRowMaySend)
{
    const QString path = file(QStringLiteral("seal.gif"), gif(300));
    // The fixture's db has verified the member, but that does not carry over to this object.
    ETaxDB fresh;   // nothing verified
    const QString other = TestBizNo(1);
    struct Case {
        QString number;
        bool skip;
        bool sent;
    };
    const Case cases[] = {
        {member, false, false},                        // a member, not verified in this object
        {member, true, false},                         // the skip flag does not cover a member
        {other, false, false},                         // no member row, no skip
        {other, true, true},                           // sign-up: no member row yet
        {QStringLiteral("../x"), true, false},         // the number names the remote file
        {QStringLiteral("123 45"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString() + (c.skip ? " skip" : ""));
        presenter().reset();
        EXPECT_EQ(fresh.SealUpLoad(c.number, path, c.skip), c.sent);
        // The number becomes the remote file name, so "../x" would name a file outside the
        // directory; it is refused even with the skip flag.
        EXPECT_EQ(TestFtp::exists(c.number + QStringLiteral(".gif")), c.sent);
        EXPECT_EQ(presenter().texts(), c.sent ? QStringList() : QStringList{kNotVerified});
    }
    EXPECT_FALSE(TestFtp::exists(remote()));
}

TEST_F(SealTest, TransferFailuresAreToldAndTheSessionIsClosedInEveryCase)
{
    const QString path = file(QStringLiteral("seal.gif"), gif(300));
    // Wrong password of the file server.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxFTP_User"), QStringLiteral("reader"));
    EXPECT_FALSE(db.SealUpLoad(member, path, false));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("서버 접속 실패!") + kCrLf + QStringLiteral("오류번호: 67")});

    // Missing settings, then required FTPS against the plain server.
    presenter().reset();
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxFTP_Host"), QString());
    EXPECT_FALSE(db.SealUpLoad(member, path, false));
    // Brings back the host and the user; otherwise the next upload would stop at the missing host
    // again and never reach the TLS check.
    TestFtp::configure();
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxFTP_TLS"), QStringLiteral("1"));
    EXPECT_FALSE(db.SealUpLoad(member, path, false));
    EXPECT_EQ(presenter().texts(), (QStringList{ETaxSettingsMissingText(),
                                                QStringLiteral("서버 접속 실패!") + kCrLf + QStringLiteral("오류번호: 64")}));
    EXPECT_FALSE(TestFtp::exists(remote()));

    // Whatever the store answers, the session is closed afterwards.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxFTP_TLS"), QString());
    // From here on the calls are recorded instead of sent, as the real server cannot be made to
    // break off in the middle of a store.
    testsupport::RecordingFtp rec;
    rec.storeOutcome = ftp::Outcome{ftp::Status::Broken, 55, QString()};
    presenter().reset();
    EXPECT_FALSE(db.SealUpLoad(member, path, false));
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("FTP파일 쓰기에 실패했습니다.")});
    // A default Outcome stands for success, so the same upload now goes through.
    rec.storeOutcome = ftp::Outcome{};
    EXPECT_TRUE(db.SealUpLoad(member, path, false));
    const QString open = QStringLiteral("open 127.0.0.1:%1 writer passive=0 tls=0").arg(TestFtp::port());
    const QString store = QStringLiteral("store %1 /%2").arg(path, remote());
    // The failed and the successful upload leave the same three calls, so close follows the store
    // in both cases.
    EXPECT_EQ(rec.calls, (QStringList{open, store, QStringLiteral("close"), open, store, QStringLiteral("close")}));
    QFile sent(path);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(rec.stored.value(QLatin1Char('/') + remote()), sent.readAll());
}
