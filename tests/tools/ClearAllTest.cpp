// The deletion of every work document against the test server: who may run
// it, the password count, what goes and what stays, and a deletion the server
// refuses half-way.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/db/UserPassword.h"
#include "core/db/modMySQL_Func.h"
#include "tools/FrmTool_ClearAll.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace testsupport;
using tools::FrmTool_ClearAll;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
// Mixed case on purpose of the comparison: toUpper() gives "CLEAR-ME", a different string that
// must be refused.
const QString kPassword = QStringLiteral("Clear-Me");
const QString kWrong = u("관리자암호가 일치하지 않습니다.");

class ClearAllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no deletion is tried
        // without a connection to this test's own database.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        // "00" is the user the window accepts as administrator; the second test shows "01"
        // refused.
        g_sUserCode = QStringLiteral("00");
        // The session belongs to office 1, while rows of office 2 are added as well. That makes it
        // visible whether the deletion stops at the user's own office.
        g_nOfficeCode = 1;
        // Needs the connection opened by DBInit, and sets the password for the same user code that
        // is logged in above.
        ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), kPassword));
        // Work documents of two offices, with their lines, and the master data beside them.
        db.execText(u("INSERT INTO office (code, compname) VALUES (2, '지점');"
                      "INSERT INTO customer (code, ocode, compname) VALUES ('C1', 1, '가나'), ('C2', 2, '다라');"
                      "INSERT INTO product_m (code, name) VALUES ('P1', '공책');"
                      "INSERT INTO product_d (pcode, ocode, saleprice) VALUES ('P1', 2, 1000);"
                      "INSERT INTO sale_m (code, ocode, ccode) VALUES ('S1', 1, 'C1'), ('S2', 2, 'C2');"
                      "INSERT INTO sale_d (code, seq, pname) VALUES ('S1', 1, '공책'), ('S2', 1, '연필');"
                      "INSERT INTO cashbook (ocode, sdate, acntname, income) VALUES (1, '2024-01-01', '매출', 10), (2, '2024-01-02', '매출', 20);"
                      "INSERT INTO estimate_m (code, ocode, ccode) VALUES ('E1', 2, 'C2');"
                      "INSERT INTO estimate_d (mcode, seq, pname) VALUES ('E1', 1, '공책');"
                      "INSERT INTO taxlist_m (code, ocode, ccode) VALUES ('T1', 1, 'C1'), ('T2', 2, 'C2');"
                      "INSERT INTO taxlist_d (code, seq) VALUES ('T1', 1), ('T2', 1);"
                      "INSERT INTO accounts (name, section) VALUES ('매출', 0);"
                      "INSERT INTO schedules (ocode, sdate, `note`) VALUES (2, '2024-01-01', '회의')"));
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the program's connection is
        // closed before the TestDb behind it goes.
        DBClose();
        g_sUserCode.clear();
    }
    QString count(const char* table)
    {
        // A table name cannot be bound as a parameter of a statement, so it is put into the text;
        // the callers pass fixed names only.
        return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
    }
    // The counts of the seven document tables as one string, heads and lines in a fixed order. The
    // rows SetUp adds make "2,2,2,1,1,2,2", so one comparison shows both that something changed
    // and in which table.
    QString documents()
    {
        QStringList n;
        for (const char* t : {"sale_m", "sale_d", "cashbook", "estimate_m", "estimate_d", "taxlist_m", "taxlist_d"}) n << count(t);
        return n.join(QLatin1Char(','));
    }
    // The same kind of snapshot for the tables that must survive, the program's users in
    // local_user included.
    QString masterData()
    {
        QStringList n;
        for (const char* t : {"product_m", "product_d", "customer", "office", "accounts", "schedules", "local_user"}) n << count(t);
        return n.join(QLatin1Char(','));
    }
    std::unique_ptr<FrmTool_ClearAll> open()
    {
        auto w = std::make_unique<FrmTool_ClearAll>();
        w->show();
        return w;
    }
    // Calls the click handler directly. The boxes it shows are answered from the presenter's
    // script while it runs, so an answer has to be queued before this call.
    static void tryPassword(FrmTool_ClearAll& w, const QString& pwd)
    {
        w.htPwd->setText(pwd);
        w.btnDelete_Click();
    }

    // gtest builds a new fixture for each test, so each has its own TestDb and one test's
    // deletions do not reach another.
    TestDb db{QString(), true};
};

TEST_F(ClearAllTest, EveryOfficesDocumentsGoMasterDataAccountsAndSchedulesStay)
{
    const QString kept = masterData();
    auto w = open();
    EXPECT_TRUE(w->txtLog->toPlainText().startsWith(u("    \n    *작업전표 삭제란?\n\n")));
    EXPECT_TRUE(w->txtLog->toPlainText().endsWith(u("    삭제목록은 아래와 같습니다.\n     - 견적서\n     - 거래명세표\n"
                                                    "     - 세금계산서\n     - 경비입출  전표")));
    presenter().answer({msg::vbYes});
    tryPassword(*w, kPassword);
    EXPECT_EQ(presenter().texts(), QStringList({u("정말로 삭제할까요?"), u("삭제가 완료되었습니다.")}));
    // The second button, No, is the default, so Enter alone does not delete anything.
    EXPECT_EQ(presenter().boxes().first().style, msg::vbYesNo | msg::vbQuestion | msg::vbDefaultButton2);
    // The rows of office 2 are gone too, although office 1 is logged in.
    EXPECT_EQ(documents(), QStringLiteral("0,0,0,0,0,0,0"));
    EXPECT_EQ(masterData(), kept);
    // The bar ends at 4, the number of document kinds in the window's list, not at the seven
    // tables behind them.
    EXPECT_EQ(w->ProgressBar1->value(), 4);
    EXPECT_TRUE(w->isVisible());   // the window stays open
}

TEST_F(ClearAllTest, OnlyTheAdministratorWithThePasswordAsStoredDeletes)
{
    const QString before = documents();
    // Another user: refused whatever the box holds, and no try is counted.
    g_sUserCode = QStringLiteral("01");
    auto w = open();
    // Four tries are one more than the wrong passwords that close the window, and the password is
    // the right one, so only the user code can be the cause of the refusal.
    for (int i = 0; i < 4; ++i) tryPassword(*w, kPassword);
    EXPECT_EQ(presenter().texts(), QStringList(4, u("이 기능은 관리자(ADMIN)로 로그인한 경우만 처리가능합니다.\r\n"
                                                    "관리자로 로그인후 다시 시도 하세요.")));
    EXPECT_EQ(w->wrongPasswords(), 0);
    EXPECT_TRUE(w->isVisible());

    // The administrator: letter case counts; No deletes nothing.
    g_sUserCode = QStringLiteral("00");
    // The same window is used on after the change of user, so the user code must be read at each
    // click and not kept from the opening.
    presenter().reset();
    presenter().answer({msg::vbNo});
    // A wrong password is answered before the question is asked, so the queued No is still there
    // for the right one on the next line.
    tryPassword(*w, kPassword.toUpper());
    tryPassword(*w, kPassword);
    EXPECT_EQ(presenter().texts(), QStringList({kWrong, u("정말로 삭제할까요?")}));
    EXPECT_EQ(documents(), before);
}

TEST_F(ClearAllTest, TheThirdWrongPasswordClosesTheWindowWhateverCameBetween)
{
    // Two wrong, a right one answered No, one more wrong: the count is never reset.
    auto w = open();
    tryPassword(*w, QStringLiteral("x"));
    tryPassword(*w, QStringLiteral("y"));
    // The count stands at 2 here. The right password answered No leaves it there, and "z" then
    // makes it 3 and closes the window.
    presenter().answer({msg::vbNo});
    tryPassword(*w, kPassword);
    EXPECT_TRUE(w->isVisible());
    tryPassword(*w, QStringLiteral("z"));
    EXPECT_FALSE(w->isVisible());
    // The closing try shows the same message as the two before it; there is no separate notice.
    EXPECT_EQ(presenter().texts(), QStringList({kWrong, kWrong, u("정말로 삭제할까요?"), kWrong}));

    // Opened again, the count starts at 0.
    auto again = open();
    // Had the count of the first window been carried over, one of these two would already close
    // this one.
    tryPassword(*again, QStringLiteral("x"));
    tryPassword(*again, QStringLiteral("y"));
    EXPECT_TRUE(again->isVisible());
}

TEST_F(ClearAllTest, ADeleteTheServerRefusesRestoresEverything)
{
    // A BEFORE DELETE trigger that signals makes the server refuse each row of estimate_m with
    // error 1644, while deletes on the other tables still work. The failure therefore comes in the
    // middle of the deletion, not at its start.
    db.exec("CREATE TRIGGER keep_estimates BEFORE DELETE ON estimate_m FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'estimates are kept'");
    const QString before = documents();
    auto w = open();
    presenter().answer({msg::vbYes});
    tryPassword(*w, kPassword);
    // Entry 0 is the question, entry 1 the error. The server's own number and text come first,
    // followed by the promise that the data is as before, which the last check holds it to.
    EXPECT_EQ(presenter().texts().value(1),
              u("Error 1644 (estimates are kept)\r\n\r\n작업전표를 삭제하지 못했습니다. 자료는 삭제 전 그대로입니다."));
    EXPECT_FALSE(presenter().texts().contains(u("삭제가 완료되었습니다.")));
    // The statements and cash-book lines deleted before it are back.
    EXPECT_EQ(documents(), before);
}

} // namespace
