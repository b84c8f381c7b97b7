// The e-invoice service object against a service database on the test server
// (its own account, reached only through the settings and the secret store).
#include "ScriptedPresenter.h"
#include "SecretStoreStandIn.h"
#include "ServiceFixtures.h"

#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ProtectedSetting.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::ServiceDb;

namespace {

const QString kMember = QStringLiteral("123-45-67890");

// Writes a plain setting directly to the store; the password goes through SaveProtectedSetting
// instead.
void setConfig(const QString& key, const QString& value)
{
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), key, value);
}

// Gives each test its own service database with one member and an ETaxDB that has not connected
// yet.
class ETaxDBTest : public ::testing::Test {
protected:
    void SetUp() override { svc.addMember(kMember, QStringLiteral("Pass word")); }
    // Declared before db, so it is built first and destroyed last: the database outlives the
    // object that connects to it.
    ServiceDb svc;
    ETaxDB db;
};

} // namespace

TEST_F(ETaxDBTest, VerifiedListGrowsOnceAndOutlivesTheConnection)
{
    // Asking whether a member is verified looks at the object's own list and opens no connection.
    EXPECT_FALSE(db.IsPassMember(kMember));
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.CheckPWD(kMember, QStringLiteral("Pass word")));
    EXPECT_TRUE(db.isOpen());
    // A second successful check must not add the number again, which the one-entry list below
    // confirms.
    EXPECT_TRUE(db.CheckPWD(kMember, QStringLiteral("Pass word")));
    EXPECT_EQ(db.verifiedBizNos(), QStringList{kMember});

    db.ETaxDBClose();
    EXPECT_FALSE(db.m_bDBOpened);
    // The list belongs to the object and not to the connection, so closing keeps the verified
    // numbers.
    EXPECT_TRUE(db.IsPassMember(kMember));
    // A query after the close reconnects without a word.
    EXPECT_EQ(db.GetSQLCount_ETAX(QStringLiteral("bill_velan"), QString()), 1);
    EXPECT_TRUE(db.m_bDBOpened);
    EXPECT_TRUE(db.IsPassMember(kMember));
    // The list compares the text exactly: the same number without dashes is another entry.
    EXPECT_FALSE(db.IsPassMember(QStringLiteral("1234567890")));
    // Closing, reconnecting and negative answers are normal results and show no box.
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ETaxDBTest, PasswordsCompareExactlyWhateverTheColumnCollation)
{
    struct Case {
        const char* typed;
        bool ok;
    };
    const Case cases[] = {
        {"Pass word", true},
        {"pass word", false},     // letter case
        {"Pass word ", false},    // trailing blank the column's collation ignores
        {"Pass word  ", false},
        {"Pass wor", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new object per row starts with an empty verified list; otherwise the first row's
        // success would make IsPassMember true for the later ones.
        ETaxDB fresh;
        EXPECT_EQ(fresh.CheckPWD(kMember, QString::fromUtf8(c.typed)), c.ok);
        EXPECT_EQ(fresh.IsPassMember(kMember), c.ok);
    }
    // A quote in the typed password is data, never SQL.
    EXPECT_FALSE(db.CheckPWD(kMember, QStringLiteral("x' OR '1'='1")));
    // With the quote text in both arguments, a condition pasted into the SQL would match the
    // existing member, so the refusal covers the number as well as the password.
    EXPECT_FALSE(db.CheckPWD(QStringLiteral("x' OR '1'='1"), QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ETaxDBTest, QueriesAndStatementsAnswerAsTheirCallersRelyOn)
{
    EXPECT_TRUE(db.IsJoinedMember(kMember));
    EXPECT_FALSE(db.IsJoinedMember(QStringLiteral("1234567890")));
    EXPECT_EQ(db.GetLeftPoint(kMember), 10);
    // An unknown member answers -1, which keeps it apart from a member who has 0 points left.
    EXPECT_EQ(db.GetLeftPoint(QStringLiteral("000-00-00000")), -1);
    EXPECT_EQ(db.GetSQLResult_ETAX(QStringLiteral("SELECT companyName FROM bill_velan")), QStringLiteral("회원") + kMember);
    // A query that finds no row answers an empty string and shows no box.
    EXPECT_EQ(db.GetSQLResult_ETAX(QStringLiteral("SELECT pwd FROM bill_velan WHERE companyNum = 'none'")), QString());

    // Changed rows; an UPDATE that changes no value answers 0.
    const QString lower = QStringLiteral("UPDATE bill_velan SET leftpoint = leftpoint - 1 WHERE companyNum = '") + kMember + '\'';
    // This takes the points from 10 to 9, so the next statement, which sets 9, changes nothing and
    // answers 0. The order of the two matters.
    EXPECT_EQ(db.SQLExecute_ETAX(lower), 1);
    EXPECT_EQ(db.SQLExecute_ETAX(QStringLiteral("UPDATE bill_velan SET leftpoint = 9")), 0);

    // The name holds a quote and a backslash, the two characters that would end or alter an SQL
    // literal. CnvSQLData_ETAX has to escape them so that the value reads back unchanged.
    const QString insert = QStringLiteral("INSERT INTO bill_publish (from_companynum, companyName, irecved) VALUES ('")
        + kMember + QStringLiteral("', '") + db.CnvSQLData_ETAX(QStringLiteral("(주)벨란's \\ 상사")) + QStringLiteral("', 1)");
    EXPECT_EQ(db.SQLExecute_ETAX(insert), 1);
    // MySQL keeps the last insert id per connection, so it is read right after the INSERT on the
    // same object.
    const long id = db.SQLInsertID_ETAX();
    EXPECT_GT(id, 0);
    RecordsetPtr rs;
    EXPECT_EQ(db.GetRecordset_ETAX(rs, QStringLiteral("SELECT idx, companyName, ismailsend, admission FROM bill_publish")), 1);
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->isEOF());
    EXPECT_EQ(rs->value(0).toLong(), id);
    EXPECT_EQ(rs->value(1), QStringLiteral("(주)벨란's \\ 상사"));
    // The INSERT names neither this column nor the next, so both values are the table's defaults.
    EXPECT_EQ(rs->value(2), QStringLiteral("0"));
    EXPECT_EQ(rs->value(3), QStringLiteral("1"));
    EXPECT_EQ(presenter().count(), 0);

    // The account may not change the schema: the server's box, then 0 and an empty set.
    EXPECT_EQ(db.SQLExecute_ETAX(QStringLiteral("DROP TABLE bill_publish")), 0);
    // rs still holds the earlier result here. A failed query has to clear it, or the caller could
    // read old rows as the answer.
    EXPECT_EQ(db.GetRecordset_ETAX(rs, QStringLiteral("SELECT nosuchcolumn FROM bill_velan")), 0);
    EXPECT_FALSE(rs);
    ASSERT_EQ(presenter().count(), 2);
    EXPECT_TRUE(presenter().texts().at(0).startsWith(QStringLiteral("Error 1142 (")));
    EXPECT_TRUE(presenter().texts().at(1).startsWith(QStringLiteral("Error 1054 (")));
}

TEST_F(ETaxDBTest, AFailedConnectIsShownAnswersNothingAndTheNextCallTriesAgain)
{
    // The password is replaced before the first call, since db connects only when a query needs
    // it.
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxDB_PWD"), QStringLiteral("wrong"));
    EXPECT_EQ(db.GetSQLCount_ETAX(QStringLiteral("bill_velan"), QString()), 0);
    EXPECT_EQ(db.GetSQLResult_ETAX(QStringLiteral("SELECT 1")), QString());
    EXPECT_FALSE(db.CheckPWD(kMember, QStringLiteral("Pass word")));
    EXPECT_FALSE(db.IsJoinedMember(kMember));
    EXPECT_EQ(db.SQLExecute_ETAX(QStringLiteral("UPDATE bill_velan SET leftpoint = 1")), 0);
    EXPECT_FALSE(db.isOpen());
    // Each of the five calls tries to connect by itself and shows its own box; a failure is not
    // remembered.
    ASSERT_EQ(presenter().count(), 5);
    for (const QString& t : presenter().texts()) {
        EXPECT_TRUE(t.startsWith(QStringLiteral("Error 1045 "))) << t.toStdString();
        EXPECT_TRUE(t.endsWith(QStringLiteral("데이터베이스 서버에 접속할 수 없습니다."))) << t.toStdString();
        // The box must not reveal the password that was tried.
        EXPECT_FALSE(t.contains(QStringLiteral("wrong")));
    }
    // Read over the fixture's own connection, because db has none: the refused UPDATE left the
    // points at 10.
    EXPECT_EQ(svc.root().value(QStringLiteral("SELECT leftpoint FROM bill_velan")), QStringLiteral("10"));

    // The same object now succeeds, so the settings are read again for each attempt and no new box
    // appears.
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxDB_PWD"), svc.password());
    EXPECT_TRUE(db.CheckPWD(kMember, QStringLiteral("Pass word")));
    EXPECT_EQ(presenter().count(), 5);
}

TEST_F(ETaxDBTest, IncompleteSettingsAndRequiredTlsAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* key;
        QString value;
        bool secret;
    };
    const Case cases[] = {
        {"ETaxDB_Host", QString(), false},
        {"ETaxDB_User", QString(), false},
        {"ETaxDB_PWD", QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Puts the complete settings back, so each row lacks just its own value, and the reset
        // removes the boxes of the row before.
        svc.configure();
        presenter().reset();
        if (c.secret) SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QString::fromLatin1(c.key), c.value);
        else setConfig(QString::fromLatin1(c.key), c.value);
        ETaxDB fresh;
        EXPECT_FALSE(fresh.CheckPWD(kMember, QStringLiteral("Pass word")));
        EXPECT_EQ(fresh.SQLExecute_ETAX(QStringLiteral("DELETE FROM bill_velan")), 0);
        // Two calls give two boxes, both with the missing-settings text and no server error, so no
        // connection was attempted.
        EXPECT_EQ(presenter().texts(), QStringList(2, ETaxSettingsMissingText()));
        EXPECT_EQ(presenter().last().style, 48);
    }

    // With TLS required, a server that offers none is left before the account
    // is sent: a wrong password is never even checked (no 1045).
    svc.configure();
    presenter().reset();
    setConfig(QStringLiteral("ETaxDB_TLS"), QStringLiteral("1"));
    // The wrong password acts as a probe: if the account were sent, the server would answer with
    // an access error instead of the TLS one.
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxDB_PWD"), QStringLiteral("wrong"));
    ETaxDB fresh;
    EXPECT_FALSE(fresh.IsJoinedMember(kMember));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 2026 "))) << presenter().last().text.toStdString();
    EXPECT_FALSE(fresh.isOpen());
}

TEST_F(ETaxDBTest, StatementsWithAPasswordStayOutOfTheLogAndTheirBoxesMaskIt)
{
    // Logging is on for all three calls below, so the missing log file at the end shows that each
    // was held back because of its password.
    g_bLogSQL = true;
    ASSERT_TRUE(db.CheckPWD(kMember, QStringLiteral("Pass word")));
    EXPECT_EQ(db.SQLExecute_ETAX(QStringLiteral("UPDATE bill_velan SET pwd = 'n3w' WHERE companyNum = '") + kMember + '\''), 1);
    // A refused statement carrying a password shows the server's text masked.
    EXPECT_EQ(db.SQLExecute_ETAX(QStringLiteral("UPDATE bill_velan SET SET pwd = 'TopSecret7' WHERE companyNum = 'x'")), 0);
    // Turned off before the checks, so a failed assertion from here on can't leave logging on for
    // later tests.
    g_bLogSQL = false;
    ASSERT_EQ(presenter().count(), 1);
    const QString box = presenter().last().text;
    EXPECT_TRUE(box.startsWith(QStringLiteral("Error 1064 ("))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("'***'"))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("TopSecret7")));
    EXPECT_FALSE(QFileInfo::exists(SQLLogFile()));
    // Masking touches only the shown text: the first UPDATE stored the real new value, and the
    // refused one changed nothing.
    EXPECT_EQ(svc.storedPwd(kMember), QStringLiteral("n3w"));
}
