/*
 * Drives the modTrusBill operations against a simulated relay and checks what was sent, shown and
 * written to disk. The usual path is to plant a remembered ID and password, let
 * EnsureTrusBillLogin create an instance and log in, run one operation, then inspect the
 * simulator's call record, the message boxes and the log folder. A query or transmission closes
 * the instance it used, so the next one needs a fresh login. Login data, the instance pointer and
 * the issue counter are module globals that the fixture resets around its tests. The RelayCodes
 * tests have no fixture, and those that read message boxes reset the presenter themselves.
 */
#include "RelayFixture.h"

#include "core/AppState.h"
#include "core/text/Cp949.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "etax/EB_Connector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <sys/stat.h>

using namespace modTrusBill;
using relaytest::RelayTest;
using Doc = testsupport::RelaySimulator::Doc;

namespace {

// Frozen clock for tests that compare names or codes. Log names turn it into 20240105_130405, so
// the one-digit month, day, minute and second also show that each part is padded to two digits.
const QDateTime kMoment(QDate(2024, 1, 5), QTime(13, 4, 5));

// The exact bytes expected for queryJanuary(): empty filters still appear as empty elements, and
// the text ends with its own line break. The log writer adds another one after it, so the file
// copy ends with two.
const QString kEmptyPartnerQuery = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n"
    "<ebconnector_rule>\r\n"
    "<info userid=\"trus01\"/>\r\n"
    "<condition spage=\"1\">\r\n"
    "<date from=\"20240101\" to=\"20240131\"/>\r\n"
    "<pubtype>S</pubtype>\r\n"
    "<docstatus>01</docstatus>\r\n"
    "<docspec>02</docspec>\r\n"
    "<coregno></coregno>\r\n"
    "<taxkind></taxkind>\r\n"
    "</condition>\r\n"
    "</ebconnector_rule>\r\n");

// Yields a marker instead of an empty array when the file cannot be opened, so a missing log can't
// be mistaken for an empty one in a comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keeps the nine permission bits and drops the file type. A failed stat gives -1, which no real
// mode can equal, so a missing path fails the comparison.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Sorted by name, so an _IN file comes before the _OUT file of the same second. A folder that does
// not exist gives an empty list, which lets tests check that nothing was logged at all.
QStringList logFiles() { return QDir(XmlLogDir()).entryList(QDir::Files, QDir::Name); }

// One date fills both pubdate and signdate, so a document made here cannot show which of the two a
// filter reads. Supplier and pubtype keep the defaults of Doc; tests that need others set them
// afterwards. The Korean name is there to exercise the encoding.
Doc doc(const QString& code, const QString& signdate, const QString& status = QStringLiteral("30"),
        const QString& typeCode = QStringLiteral("0101"), const QString& coregno = QStringLiteral("1234567891"))
{
    Doc d;
    d.pubcode = code;
    d.pubdate = signdate;
    d.signdate = signdate;
    d.coname = QStringLiteral("가나상사");
    d.coregno = coregno;
    d.itemname1 = QStringLiteral("복사지");
    d.supprice = QStringLiteral("10000");
    d.tax = QStringLiteral("1000");
    d.status = status;
    d.typeCode = typeCode;
    return d;
}

// Returns the path of the logged answer, or an empty string on failure; the answer text itself
// goes to the optional pointer. It does not log in, so EnsureTrusBillLogin has to succeed first.
// The two empty arguments are the tax kind and the business number.
QString queryJanuary(QString* answer = nullptr)
{
    return GetEbillStatus(QStringLiteral("20240101"), QStringLiteral("20240131"), QString(), QString(),
                          QStringLiteral("01"), QStringLiteral("S"), answer);
}

} // namespace

// ---- the calls an operation makes ------------------------------------------------

TEST_F(RelayTest, StatusQueryLogsInAnewAndReleasesTheInstance)
{
    remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
    ASSERT_TRUE(EnsureTrusBillLogin(0));
    EXPECT_FALSE(queryJanuary().isEmpty());

    // The whole life of one instance: FinishQuery has to come between the query and Close, and the
    // instance is gone when the query returns.
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "QueryStatus", "FinishQuery", "Close"}));
    const auto calls = sim->calls();
    // The third argument is the value handed to EnsureTrusBillLogin, here 0;
    // LoginResultsWithARememberedPair passes 1 and sees 1 in that place. The fourth is 1 in both
    // tests.
    EXPECT_EQ(calls[1].args, (QStringList{"trus01", "pw1", "0", "1"}));
    EXPECT_EQ(calls[2].args.mid(1), (QStringList{"SER_S2", "0"}));
    EXPECT_EQ(calls[2].args[0], kEmptyPartnerQuery);
    EXPECT_EQ(sim->liveInstances(), 0);
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
    EXPECT_EQ(loginWindow.opened, 0);
    EXPECT_EQ(boxes().count(), 0);
}

// Covers a failure at each stage of a query: while asking, while finishing, and while closing. In
// the last two the relay has already answered, yet the operation still has to count as failed.
TEST_F(RelayTest, ACallThatThrowsShowsOneMessageFailsAndTheNextOperationWorks)
{
    for (const char* op : {"QueryStatus", "FinishQuery", "Close"}) {
        SCOPED_TRACE(op);
        boxes().reset();
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        sim->throwNext(QString::fromLatin1(op), QStringLiteral("인터페이스 오류"));
        ASSERT_TRUE(EnsureTrusBillLogin(0));
        // A recognisable start value shows that the output is left alone on failure, even when the
        // exception comes from Close, after the answer was available.
        QString answer = QStringLiteral("untouched");
        EXPECT_EQ(queryJanuary(&answer), QString());
        EXPECT_EQ(answer, QStringLiteral("untouched"));
        EXPECT_EQ(boxes().texts(), QStringList{ConnectorErrorText(QStringLiteral("인터페이스 오류"))});
        EXPECT_EQ(boxes().last().title, g_sAppName);
        // The pointer has to be cleared even if Close itself threw; otherwise the next operation
        // could pick up a broken instance.
        EXPECT_EQ(g_oEBConnector, nullptr);

        // The pair is not planted again here. This login succeeds because a thrown call leaves the
        // remembered ID and password in place, unlike a refused login, which clears them.
        ASSERT_TRUE(EnsureTrusBillLogin(0));
        EXPECT_FALSE(queryJanuary().isEmpty());
        EXPECT_EQ(boxes().count(), 1);
    }
}

TEST_F(RelayTest, WithoutAComponentEveryLoginFailsWithTheConnectorMessage)
{
    // From here on sim is null, so the checks below can look at message boxes and module globals
    // but not at recorded calls. The second reset in TearDown does nothing on an empty pointer.
    sim.reset();   // the program's own factory: no component here
    EXPECT_FALSE(TrusBillLogin(QStringLiteral("trus01"), QStringLiteral("pw1"), 1));
    EXPECT_EQ(boxes().texts(), QStringList{ConnectorErrorText(connector::NotInstalledText())});
    EXPECT_TRUE(g_sTrusUserID.isEmpty());
    EXPECT_EQ(g_oEBConnector, nullptr);
}

TEST_F(RelayTest, AnOperationWithoutALoginFailsAsACall)
{
    // No login came first, so there is no instance to use. The box is compared by its leading text
    // alone, which leaves the detail after it free, and the empty call record shows that not even
    // a "new" was attempted.
    EXPECT_EQ(queryJanuary(), QString());
    ASSERT_EQ(boxes().count(), 1);
    EXPECT_TRUE(boxes().last().text.startsWith(ConnectorErrorText(QString())));
    EXPECT_TRUE(sim->calls().isEmpty());
}

// ---- login ---------------------------------------------------------------------

TEST_F(RelayTest, LoginResultsWithARememberedPair)
{
    struct Case {
        qint32 result;
        bool loggedIn;
        bool message;
    };
    // Result 1 is success. Result 2 shows the relay's text in a box before the login window opens,
    // while 0 and -1 go to the window without a box.
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.result);
        boxes().reset();
        loginWindow = {};
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        sim->scriptLogin(c.result, QStringLiteral("릴레이 메시지"));
        EXPECT_EQ(EnsureTrusBillLogin(1), c.loggedIn);
        // The last recorded call has to be the Login itself, so a refused login must not add a
        // Close or a second attempt before this point.
        EXPECT_EQ(sim->calls().last().args.mid(2), (QStringList{"1", "1"}));
        if (c.message) {
            ASSERT_EQ(boxes().count(), 1);
            EXPECT_EQ(boxes().last().text, QStringLiteral("릴레이 메시지"));
            EXPECT_EQ(boxes().last().title, QStringLiteral("로그인 실패 (오류번호:2)"));
            EXPECT_EQ(boxes().last().style, msg::vbOKOnly);
        } else {
            EXPECT_EQ(boxes().count(), 0);
        }
        EXPECT_EQ(loginWindow.opened, c.loggedIn ? 0 : 1);
        if (!c.loggedIn) {
            // The argument of EnsureTrusBillLogin reaches the window as its CertFlag property, so
            // a login made there can use the same setting.
            EXPECT_EQ(loginWindow.certFlags, QList<int>{1});
            // A refused pair is forgotten, so a later operation does not send it again.
            EXPECT_TRUE(g_sTrusUserID.isEmpty());
            EXPECT_TRUE(g_sTrusPwd.isEmpty());
        }
        // Ends this round's instance. Without it the next round would begin with a connector left
        // from this one.
        ReleaseConnector();
    }
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
}

TEST_F(RelayTest, ARememberedPairNowRefusedShowsTheMessageThenTheWindow)
{
    // SetUp registered trus01 with pw1, so the simulator refuses this password with result 2.
    remember(QStringLiteral("trus01"), QStringLiteral("old"));
    QStringList order;
    boxes().onBox = [&](const msg::BoxRequest& r) { order << QStringLiteral("box:") + r.text; };
    loginWindow.act = [&](QDialog* w) {
        order << QStringLiteral("window");
        // The user types the new password in the window.
        if (TrusBillLogin(QStringLiteral("trus01"), QStringLiteral("pw1"), 0)) w->accept();
    };
    EXPECT_TRUE(EnsureTrusBillLogin(0));
    EXPECT_EQ(order, (QStringList{QStringLiteral("box:") + testsupport::RelaySimulator::WrongPasswordText(), "window"}));
    EXPECT_EQ(boxes().last().title, QStringLiteral("로그인 실패 (오류번호:2)"));
    EXPECT_EQ(g_sTrusPwd, QStringLiteral("pw1"));
    // The presenter is shared between tests and the hook refers to the local list, so it must be
    // removed before that list goes away.
    boxes().onBox = nullptr;
}

TEST_F(RelayTest, TheLoginWindowClosedWithoutALoginAnswersFalse)
{
    EXPECT_FALSE(EnsureTrusBillLogin(0));
    EXPECT_EQ(loginWindow.opened, 1);
    EXPECT_TRUE(sim->calls().isEmpty());
}

// ---- requests, answers and their log copies -----------------------------------------

TEST_F(RelayTest, StatusQueryLogsRequestAndAnswerInTheSystemCodePage)
{
    const NowOverride now(kMoment);
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("20240105")));
    remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
    ASSERT_TRUE(EnsureTrusBillLogin(0));
    QString answer;
    const QString path = queryJanuary(&answer);

    const QString dir = XmlLogDir();
    EXPECT_EQ(path, dir + QStringLiteral("/20240105_130405_GetEbillStatus(SER_S2)_OUT.xml"));
    EXPECT_EQ(logFiles(), (QStringList{"20240105_130405_GetEbillStatus(SER_S2)_IN.xml",
                                       "20240105_130405_GetEbillStatus(SER_S2)_OUT.xml"}));
    // The request is pure ASCII, so toLatin1() gives the expected bytes. The added "\r\n" follows
    // the one already at the end of the request.
    EXPECT_EQ(readFile(dir + QStringLiteral("/20240105_130405_GetEbillStatus(SER_S2)_IN.xml")),
              kEmptyPartnerQuery.toLatin1() + "\r\n");
    const QByteArray out = readFile(path);
    // Looks for the name as raw code page bytes; a copy written in UTF-8 would not contain them.
    EXPECT_TRUE(out.contains(QByteArray("coname=\"") + cp949::encode(QStringLiteral("가나상사")) + '"'));
    EXPECT_TRUE(out.endsWith("\r\n"));
    // Decoding the file has to give back exactly what the caller received, plus the line break the
    // log adds.
    EXPECT_EQ(cp949::decode(out), answer + QStringLiteral("\r\n"));
    EXPECT_TRUE(answer.contains(QStringLiteral("pubcode=\"A1\"")));

    // The owner alone has access: the folder is 0700 and the answer file 0600.
    EXPECT_EQ(modeOf(dir), 0700);
    EXPECT_EQ(modeOf(path), 0600);
}

TEST_F(RelayTest, LogNamesTakenInTheSameSecondGetANumberAndNothingIsOverwritten)
{
    // With the clock stopped all three saves want the same name. The first gets it plain and the
    // suffix starts at _2, so there is no _1. Reading the earlier files after the third save shows
    // that they kept their content.
    const NowOverride now(kMoment);
    const QString first = SaveXmlLog(QStringLiteral("first"), QStringLiteral("X_IN"));
    const QString second = SaveXmlLog(QStringLiteral("second"), QStringLiteral("X_IN"));
    const QString third = SaveXmlLog(QStringLiteral("third"), QStringLiteral("X_IN"));
    EXPECT_TRUE(first.endsWith(QStringLiteral("/20240105_130405_X_IN.xml")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("/20240105_130405_X_IN_2.xml")));
    EXPECT_TRUE(third.endsWith(QStringLiteral("/20240105_130405_X_IN_3.xml")));
    EXPECT_EQ(readFile(first), "first\r\n");
    EXPECT_EQ(readFile(second), "second\r\n");
}

TEST_F(RelayTest, LogCopiesAreWrittenInTheEncodingTheirDeclarationNames)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const QString euc = QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<a>");
    const QString utf = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>");
    const QByteArray eucHead = euc.toLatin1(), utfHead = utf.toLatin1();
    // The first syllable of the long word exists in CP949 but not in the smaller EUC-KR set, so a
    // file declared euc-kr still has to be encoded as CP949. The emoji takes two UTF-16 units but
    // must become one reference, and the real question mark after it must survive. Text without a
    // declaration is treated like euc-kr.
    const Case cases[] = {
        {euc + QStringLiteral("똠방각하</a>"), eucHead + cp949::encode(QStringLiteral("똠방각하")) + "</a>\r\n"},
        {utf + QStringLiteral("똠방각하</a>"), utfHead + QStringLiteral("똠방각하").toUtf8() + "</a>\r\n"},
        // A character the code page lacks stays readable as a reference.
        {euc + QStringLiteral("가😀?</a>"), eucHead + cp949::encode(QStringLiteral("가")) + "&#x1F600;?</a>\r\n"},
        {QStringLiteral("가"), cp949::encode(QStringLiteral("가")) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(readFile(SaveXmlLog(c.text, QStringLiteral("enc"))), c.bytes);
    }
}

TEST_F(RelayTest, AnUnwritableRequestLogFailsTheQueryBeforeAnythingIsSent)
{
    const NowOverride now(kMoment);
    // A file where the folder should be.
    QDir().mkpath(QFileInfo(XmlLogDir()).path());
    // A plain file under the folder's name makes creating the folder impossible even for root,
    // whom missing permissions would not stop. The parent has to exist first, since open() does
    // not create directories.
    QFile blocker(XmlLogDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
    ASSERT_TRUE(EnsureTrusBillLogin(0));
    EXPECT_EQ(queryJanuary(), QString());
    ASSERT_EQ(boxes().count(), 1);
    EXPECT_TRUE(boxes().last().text.contains(QStringLiteral("20240105_130405_GetEbillStatus(SER_S2)_IN.xml")));
    // No QueryStatus appears: the request is logged before it is sent, and a failed log ends the
    // operation. The instance from the login is closed all the same.
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Close"}));
}

TEST_F(RelayTest, RefusedQueryShowsTheRelayTextAndKeepsOnlyTheRequest)
{
    const NowOverride now(kMoment);
    remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
    sim->failNext(QStringLiteral("QueryStatus"), 7, QStringLiteral("조회 기간이 올바르지 않습니다."));
    ASSERT_TRUE(EnsureTrusBillLogin(0));
    EXPECT_EQ(queryJanuary(), QString());
    ASSERT_EQ(boxes().count(), 1);
    EXPECT_EQ(boxes().last().text, QStringLiteral("조회 기간이 올바르지 않습니다."));
    EXPECT_EQ(boxes().last().title, QStringLiteral("조회실패(오류번호: 7)"));
    // The first two entries, "new" and "Login", are skipped. A refused query still needs
    // FinishQuery before Close, just like a successful one.
    EXPECT_EQ(sim->ops().mid(2), (QStringList{"QueryStatus", "FinishQuery", "Close"}));
    EXPECT_EQ(logFiles(), QStringList{"20240105_130405_GetEbillStatus(SER_S2)_IN.xml"});
}

TEST_F(RelayTest, TransmissionRequestBytesAndTheStatusItMoves)
{
    const NowOverride now(kMoment);
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("20240105")));
    sim->seed(doc(QStringLiteral("A2"), QStringLiteral("20240105")));
    remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
    ASSERT_TRUE(EnsureTrusBillLogin(0));
    const QString path = NtsSend({QStringLiteral("A1"), QStringLiteral("A2")});

    // Unlike the status query, this request is indented with tabs, has a space before each "/>"
    // and ends without a line break, so its log copy ends with a single one.
    const QString request = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n"
        "<ebconnector_rule>\r\n"
        "\t<info userid=\"trus01\" />\r\n"
        "\t<nts>\r\n"
        "\t\t<data pubcode=\"A1\" />\r\n"
        "\t\t<data pubcode=\"A2\" />\r\n"
        "\t</nts>\r\n"
        "</ebconnector_rule>");
    // A transmission has no FinishQuery step; that call belongs to queries.
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "SendNts", "Close"}));
    // value(0) gives a default entry if no such call was recorded, so the test fails on the
    // comparison instead of reading past the end.
    EXPECT_EQ(sim->callsOf(QStringLiteral("SendNts")).value(0).args, (QStringList{request, "NTS_SND"}));
    EXPECT_EQ(readFile(XmlLogDir() + QStringLiteral("/20240105_130405_NtsSend(NTS_SND)_IN.xml")),
              request.toLatin1() + "\r\n");
    EXPECT_EQ(path, XmlLogDir() + QStringLiteral("/20240105_130405_NtsSend(NTS_SND)_OUT.xml"));
    // Both documents now carry 11, the code GetNtsStatusName shows as 전송요청.
    EXPECT_EQ(sim->docs().value(QStringLiteral("A1")).nts, QStringLiteral("11"));
    EXPECT_EQ(sim->docs().value(QStringLiteral("A2")).nts, QStringLiteral("11"));
    EXPECT_EQ(boxes().count(), 0);
}

TEST_F(RelayTest, TransmissionRefusalsAndTheEmptyList)
{
    remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
    ASSERT_TRUE(EnsureTrusBillLogin(0));
    // Drops the "new" and "Login" entries so the lists below start with the transmission itself.
    sim->clearCalls();
    EXPECT_EQ(NtsSend({}), QString());
    // The empty list is turned down before the connector is touched, so the instance stays open.
    // That is why the second NtsSend below works without another login.
    EXPECT_TRUE(sim->calls().isEmpty());
    EXPECT_TRUE(logFiles().isEmpty());
    ASSERT_EQ(boxes().count(), 1);
    EXPECT_TRUE(boxes().last().text.startsWith(ConnectorErrorText(QString())));

    // An unknown code: the relay refuses the request.
    EXPECT_EQ(NtsSend({QStringLiteral("없는코드")}), QString());
    EXPECT_EQ(boxes().last().title, QStringLiteral("국세청전송실패(오류번호: 5)"));
    EXPECT_EQ(sim->ops(), (QStringList{"SendNts", "Close"}));
    // The one file is the request with the unknown code; a refused transmission leaves no answer
    // copy, and the empty list logged nothing.
    EXPECT_EQ(logFiles().size(), 1);
}

TEST_F(RelayTest, EveryRequestValueIsEscaped)
{
    // Holds all five characters XML has predefined entities for. The user is registered under the
    // raw ID, so the login and the query succeed only if escaping and parsing cancel out.
    const QString id = QStringLiteral("a&b\"c'<d>");
    sim->addUser(id, QStringLiteral("pw"));
    remember(id, QStringLiteral("pw"));
    ASSERT_TRUE(EnsureTrusBillLogin(0));
    EXPECT_FALSE(GetEbillStatus(QStringLiteral("20240101"), QStringLiteral("20240131"), QString(), QString(),
                                QStringLiteral("01"), QStringLiteral("S"))
                     .isEmpty());
    const QString request = sim->callsOf(QStringLiteral("QueryStatus")).value(0).args.value(0);
    EXPECT_TRUE(request.contains(QStringLiteral("<info userid=\"a&amp;b&quot;c&apos;&lt;d&gt;\"/>")));
    EXPECT_EQ(boxes().count(), 0);   // the relay read the ID back unchanged
}

// A value XML cannot carry stops the query and the transmission before
// anything is logged or sent; the instance of the login is closed.
TEST_F(RelayTest, AValueXmlCannotCarryStopsTheQueryAndTheTransmissionBeforeTheyAreSent)
{
    struct Case {
        const char* what;
        std::function<QString()> run;
        QString message;
    };
    const QString ff = QStringLiteral("12345\f67890");
    const QList<Case> cases = {
        {"a form feed in the business number of a query",
         [&] {
             return GetEbillStatus(QStringLiteral("20240101"), QStringLiteral("20240131"), QString(), ff,
                                   QStringLiteral("01"), QStringLiteral("S"));
         },
         QStringLiteral("[사업자번호 - 12345\uFFFD67890]에 제한된 특수문자(U+000C)가 발견되었습니다.\r\n\r\n"
                        "해당문자를 지운 후 다시 하세요.")},
        {"a control character in an issue code to transmit",
         [] { return NtsSend({QStringLiteral("A1"), QStringLiteral("A") + QChar(0x1) + QStringLiteral("2")}); },
         QStringLiteral("[발행코드 - A\uFFFD2]에 제한된 특수문자(U+0001)가 발견되었습니다.\r\n\r\n"
                        "해당문자를 지운 후 다시 하세요.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes().reset();
        sim->clearCalls();
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        ASSERT_TRUE(EnsureTrusBillLogin(0));
        EXPECT_EQ(c.run(), QString());
        ASSERT_EQ(boxes().count(), 1);
        EXPECT_EQ(boxes().last().text, c.message);
        EXPECT_EQ(boxes().last().style, msg::vbOKOnly | msg::vbExclamation);
        // Here the instance is closed although nothing was sent, in contrast to the empty
        // transmission list, which leaves it open.
        EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Close"}));
        EXPECT_TRUE(logFiles().isEmpty());
    }
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
}

// ---- codes -------------------------------------------------------------------------

TEST_F(RelayTest, IssueCodesCountForTheWholeRun)
{
    const NowOverride now(kMoment);
    remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
    const QString bizNo = QStringLiteral("1234567891");
    // Read in pieces: LLVL02, business number 1234567891, user ID trus01, date 20240105, 88, time
    // 130405, 00, counter 0001. The user ID comes from the remembered pair, and no login is needed
    // to make a code.
    EXPECT_EQ(MakePubCode(bizNo, QStringLiteral("88"), QStringLiteral("00")),
              QStringLiteral("LLVL021234567891trus012024010588130405000001"));
    // A new login does not restart the counter.
    ASSERT_TRUE(EnsureTrusBillLogin(1));
    ReleaseConnector();
    // The ending is the given 00 followed by counter 0002, so neither the login nor the release in
    // between reset it.
    EXPECT_TRUE(MakePubCode(bizNo, QStringLiteral("88"), QStringLiteral("00")).endsWith(QStringLiteral("000002")));
    // The counter is raised before use, so the next code carries 10000. It needs five digits, and
    // the code grows by one character instead of wrapping: 38 up to the time, 2 for 00, 4 for the
    // counter, plus 1.
    g_nPubSeq = 9999;
    const QString fiveDigits = MakePubCode(bizNo, QStringLiteral("88"), QStringLiteral("00"));
    EXPECT_EQ(fiveDigits, QStringLiteral("LLVL021234567891trus0120240105881304050010000"));
    EXPECT_EQ(fiveDigits.size(), 38 + 6 + 1);
}

TEST(RelayCodes, StatusNames)
{
    // The two functions read the same code differently: 30 is 미확인 for a document and 전송성공 for a
    // transmission. An unlisted document code comes back unchanged, whereas an unlisted
    // transmission code gives an empty name, as 31 shows.
    const struct {
        const char* code;
        const char* doc;
        const char* nts;
    } cases[] = {
        {"25", "미등록", ""},          {"30", "미확인", "전송성공"},      {"35", "미승인", ""},
        {"50", "수신승인", "전송대상아님"}, {"60", "수신거부", ""},         {"65", "취소요청(수신)", ""},
        {"66", "취소요청(발신)", ""},  {"99", "발행취소", ""},         {"100", "처리대상확인", ""},
        {"00", "00", "전송불가"},       {"10", "10", "미전송"},         {"11", "11", "전송요청"},
        {"20", "20", "접수중"},         {"21", "21", "접수완료'"},      {"40", "40", "전송실패"},
        {"31", "31", ""},               {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetDocStatusName(QString::fromUtf8(c.code)), QString::fromUtf8(c.doc));
        EXPECT_EQ(GetNtsStatusName(QString::fromUtf8(c.code)), QString::fromUtf8(c.nts));
    }
}

TEST(RelayCodes, TypeAndPurposeCodes)
{
    EXPECT_EQ(GetTaxInvoiceTypeCode(false, false), QStringLiteral("0101"));
    EXPECT_EQ(GetTaxInvoiceTypeCode(false, true), QStringLiteral("0102"));
    EXPECT_EQ(GetTaxInvoiceTypeCode(true, false), QStringLiteral("0301"));
    // The first flag decides: once it is true, the second makes no difference.
    EXPECT_EQ(GetTaxInvoiceTypeCode(true, true), QStringLiteral("0301"));
    EXPECT_EQ(GetPurposeCode(true), QStringLiteral("02"));
    EXPECT_EQ(GetPurposeCode(false), QStringLiteral("01"));
}

TEST(RelayCodes, CheckXmlCharsAsksBeforeReplacingAngleBrackets)
{
    struct Case {
        const char* text;
        QList<int> answers;
        bool ok;
        const char* after;
        int questions;
    };
    // One question covers both kinds of bracket, however many the text holds, and a No leaves the
    // text as it was. Ampersands and quotes pass without a question.
    const Case cases[] = {
        {"A<B>C", {msg::vbYes}, true, "A[B]C", 1},
        {"A<B>C", {msg::vbNo}, false, "A<B>C", 1},
        {"A>B", {msg::vbYes}, true, "A]B", 1},
        {"A>B<", {msg::vbYes}, true, "A]B[", 1},
        {"A & \"B\" 'C'", {}, true, "A & \"B\" 'C'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::presenter().reset();
        for (int a : c.answers) testsupport::presenter().answer({a});
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CheckXmlChars(text, QStringLiteral("거래처명")), c.ok);
        EXPECT_EQ(text, QString::fromUtf8(c.after));
        EXPECT_EQ(testsupport::presenter().count(), c.questions);
    }
    testsupport::presenter().reset();
    testsupport::presenter().answer({msg::vbYes});
    QString gt = QStringLiteral("가>나");
    CheckXmlChars(gt, QStringLiteral("상품명"));
    // With just a ">" in the text, the question names that character and its replacement "]" and
    // leaves the other pair out.
    EXPECT_EQ(testsupport::presenter().last().text,
              QStringLiteral("[상품명 - 가>나]에 제한된 특수문자(>)가 발견되었습니다.\r\n\r\n해당문자를 ]로 바꾼후 발행하시겠습니까?"));
    EXPECT_EQ(testsupport::presenter().last().style, msg::vbYesNo | msg::vbQuestion);
}

// Every character XML 1.0 forbids is refused, with the field and the
// character named; what it allows passes without a word.
TEST(RelayCodes, CheckXmlTextRefusesTheCharactersXmlForbids)
{
    // Values sit on both sides of the limits: 08 and 09, 0A and 0B, 0C and 0D, 1F and 20, D7FF and
    // D800, DFFF and E000, FFFD and FFFE. U+1F600 is stored as two surrogate units, so the check
    // has to accept a proper pair while refusing either half alone.
    const struct {
        char32_t c;
        bool ok;
    } cases[] = {
        {0x01, false},   {0x08, false},   {0x0B, false},   {0x0C, false},   {0x0E, false},   {0x1F, false},
        {0xFFFE, false}, {0xFFFF, false}, {0xD800, false}, {0xDFFF, false}, {0x09, true},    {0x0A, true},
        {0x0D, true},    {0x20, true},    {0x7F, true},    {0xD7FF, true},  {0xE000, true},  {0xFFFD, true},
        {0x1F600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("U+%1").arg(uint(c.c), 4, 16, QLatin1Char('0')).toStdString());
        testsupport::presenter().reset();
        // A lone surrogate is a UTF-16 unit of its own; the rest are whole characters.
        const QString ch = c.c >= 0xD800 && c.c <= 0xDFFF ? QString(QChar(char16_t(c.c)))
                                                           : QString::fromUcs4(&c.c, 1);
        // The "&" and "<b>" are there on purpose: CheckXmlText lets them through without a
        // question, whereas CheckXmlChars would ask about the brackets.
        const QString text = QStringLiteral("가") + ch + QStringLiteral("나 & <b>");
        EXPECT_EQ(CheckXmlText(text, QStringLiteral("비고")), c.ok);
        EXPECT_EQ(testsupport::presenter().count(), c.ok ? 0 : 1);
        // The message prints the code in upper case with at least four digits, so 0x0B appears as
        // U+000B.
        const QString code = QStringLiteral("%1").arg(uint(c.c), 4, 16, QLatin1Char('0')).toUpper();
        if (!c.ok)
            EXPECT_EQ(testsupport::presenter().last().text,
                      QStringLiteral("[비고 - 가\uFFFD나 & <b>]에 제한된 특수문자(U+%1)가 발견되었습니다.\r\n\r\n"
                                     "해당문자를 지운 후 다시 하세요.")
                          .arg(code));
    }
    // A name holding both is refused before the angle brackets are asked about.
    testsupport::presenter().reset();
    // No answer is scripted, because a question must not come up. The style checked below tells
    // the refusal box from the yes/no one, and the "<" stays unreplaced.
    QString name = QStringLiteral("A<B\fC");
    EXPECT_FALSE(CheckXmlChars(name, QStringLiteral("거래처명")));
    EXPECT_EQ(name, QStringLiteral("A<B\fC"));
    ASSERT_EQ(testsupport::presenter().count(), 1);
    EXPECT_EQ(testsupport::presenter().last().style, msg::vbOKOnly | msg::vbExclamation);
}

// ---- the simulator as later tests rely on it ----------------------------------------------

TEST_F(RelayTest, SimulatorFiltersTheStatusQuery)
{
    sim->seed(doc(QStringLiteral("T1"), QStringLiteral("20240110")));
    sim->seed(doc(QStringLiteral("T2"), QStringLiteral("20240131"), QStringLiteral("50")));
    sim->seed(doc(QStringLiteral("Z1"), QStringLiteral("20240115"), QStringLiteral("30"), QStringLiteral("0102")));
    sim->seed(doc(QStringLiteral("N1"), QStringLiteral("20240201"), QStringLiteral("30"), QStringLiteral("0301"),
                  QStringLiteral("8001011234567")));
    // Differs from T1 in its supplier alone and appears in none of the expected lists, so a query
    // returns just the documents of the logged-in user.
    Doc other = doc(QStringLiteral("O1"), QStringLiteral("20240110"));
    other.suppid = QStringLiteral("someone");
    sim->seed(other);
    Doc bought = doc(QStringLiteral("R1"), QStringLiteral("20240110"));
    bought.pubtype = QStringLiteral("R");
    sim->seed(bought);

    struct Case {
        const char* from;
        const char* to;
        const char* taxKind;
        const char* coRegNo;
        const char* docStatus;
        const char* pubType;
        QStringList codes;
    };
    // Both date limits are inclusive: T2 lies on the end date 20240131 and N1 on 20240201. Status
    // 01 lets 30 and 50 through, while 50 narrows to T2. TOT adds the R document to the S ones.
    // Codes come back sorted, not in the order they were seeded.
    const Case cases[] = {
        {"20240101", "20240131", "", "", "01", "S", {"T1", "T2", "Z1"}},
        {"20240101", "20240131", "", "", "01", "TOT", {"R1", "T1", "T2", "Z1"}},
        {"20240111", "20240201", "", "", "01", "S", {"N1", "T2", "Z1"}},
        {"20240101", "20240229", "T", "", "01", "S", {"T1", "T2"}},
        {"20240101", "20240229", "Z", "", "01", "S", {"Z1"}},
        {"20240101", "20240229", "N", "", "01", "S", {"N1"}},
        {"20240101", "20240229", "", "", "50", "S", {"T2"}},
        {"20240101", "20240229", "", "8001011234567", "01", "S", {"N1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.taxKind + " " + c.docStatus + " " + c.pubType);
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        ASSERT_TRUE(EnsureTrusBillLogin(0));
        QString answer;
        ASSERT_FALSE(GetEbillStatus(QString::fromLatin1(c.from), QString::fromLatin1(c.to),
                                    QString::fromLatin1(c.taxKind), QString::fromLatin1(c.coRegNo),
                                    QString::fromLatin1(c.docStatus), QString::fromLatin1(c.pubType), &answer)
                         .isEmpty());
        QStringList codes;
        static const QRegularExpression code(QStringLiteral("pubcode=\"([^\"]*)\""));
        for (auto it = code.globalMatch(answer); it.hasNext();) codes << it.next().captured(1);
        EXPECT_EQ(codes, c.codes);
    }
    EXPECT_EQ(boxes().count(), 0);
}

TEST_F(RelayTest, SimulatorStoresPublishedInvoicesAndRefusesBadRequests)
{
    // Both values go in unescaped, so each case decides whether the result is well-formed. The two
    // issue times differ by day, 5 and 3 January, to show later which one fills which date of the
    // stored document.
    const auto request = [](const QString& code, const QString& buyer) {
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ebconnector_rule>\r\n"
                   "<info userid = \"trus01\" systemcode=\"LLVL\" date=\"202401051304\"/>\r\n<ebill>\r\n"
                   "<data pubcode=\"%1\" suppid=\"trus01\" dmndid=\"\" dmndid2=\"\"  sms = \"\">\r\n"
                   "<TaxInvoice><ExchangedDocument><IssueDateTime>20240105130405</IssueDateTime></ExchangedDocument>"
                   "<TaxInvoiceDocument><TypeCode>0101</TypeCode><IssueDateTime>20240103</IssueDateTime></TaxInvoiceDocument>"
                   "<TaxInvoiceTradeSettlement><InvoiceeParty><ID>1234567891</ID><NameText>%2</NameText></InvoiceeParty>"
                   "<SpecifiedMonetarySummation><ChargeTotalAmount>1000</ChargeTotalAmount><TaxTotalAmount>100</TaxTotalAmount>"
                   "</SpecifiedMonetarySummation></TaxInvoiceTradeSettlement>"
                   "<TaxInvoiceTradeLineItem><NameText>복사지</NameText></TaxInvoiceTradeLineItem></TaxInvoice>\r\n"
                   "</data>\r\n</ebill>\r\n</ebconnector_rule>")
            .arg(code, buyer);
    };
    struct Case {
        QString request;
        QString op;
        qint32 result;
    };
    // Order matters: the second case is refused with 6 because the first stored P1. Broken XML
    // gives -2, whether from a bare "&", a "<" in an attribute or a forbidden character. P4 is
    // well-formed but sent under the query's operation name, which gives -3.
    const Case cases[] = {
        {request(QStringLiteral("P1"), QStringLiteral("가나 &amp; 다라")), QStringLiteral("PUB_NL_V3"), 1},
        {request(QStringLiteral("P1"), QStringLiteral("again")), QStringLiteral("PUB_NL_V3"), 6},   // known code
        {request(QStringLiteral("P2"), QStringLiteral("가나 & 다라")), QStringLiteral("PUB_NL_V3"), -2},
        {request(QStringLiteral("P<3"), QStringLiteral("x")), QStringLiteral("PUB_NL_V3"), -2},
        {request(QStringLiteral("P4"), QStringLiteral("x")), QStringLiteral("SER_S2"), -3},
        // Characters XML forbids, as they are or as references: not well-formed.
        {request(QStringLiteral("P5"), QStringLiteral("가나\f다라")), QStringLiteral("PUB_NL_V3"), -2},
        {request(QStringLiteral("P6"), QStringLiteral("가나&#x1;")), QStringLiteral("PUB_NL_V3"), -2},
        {request(QStringLiteral("P7"), QStringLiteral("가나") + QChar(0xFFFF)), QStringLiteral("PUB_NL_V3"), -2},
        {request(QStringLiteral("P8"), QStringLiteral("가나") + QChar(0xD800)), QStringLiteral("PUB_NL_V3"), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.mid(200, 40).toStdString());
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        ASSERT_TRUE(EnsureTrusBillLogin(1));
        // Starts at 0, a result none of the cases expects, so an output left unset would fail the
        // check.
        qint32 result = 0;
        QString message;
        // Calls the connector directly, past the module's operations, so nothing closes the
        // instance afterwards; ReleaseConnector below does it.
        g_oEBConnector->Publish(c.request, c.op, result, message);
        EXPECT_EQ(result, c.result) << message.toStdString();
        ReleaseConnector();
    }
    // Just P1 was stored. Its name is still the first buyer's, with "&amp;" read back as "&", so
    // the refused repeat changed nothing.
    ASSERT_EQ(sim->docs().size(), 1);
    const Doc d = sim->docs().value(QStringLiteral("P1"));
    // The publication date comes from the issue time in TaxInvoiceDocument and the signing date
    // from the one in ExchangedDocument, cut to its first eight digits.
    EXPECT_EQ(d.pubdate, QStringLiteral("20240103"));
    EXPECT_EQ(d.signdate, QStringLiteral("20240105"));
    EXPECT_EQ(d.coname, QStringLiteral("가나 & 다라"));
    EXPECT_EQ(d.coregno, QStringLiteral("1234567891"));
    EXPECT_EQ(d.itemname1, QStringLiteral("복사지"));
    EXPECT_EQ(d.supprice, QStringLiteral("1000"));
    EXPECT_EQ(d.tax, QStringLiteral("100"));
    // The request carries neither value: a newly published invoice starts with status 30 and
    // transmission code 10.
    EXPECT_EQ(d.status, QStringLiteral("30"));
    EXPECT_EQ(d.nts, QStringLiteral("10"));
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
}
