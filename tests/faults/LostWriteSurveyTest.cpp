// The single writes of the shared helpers and of start-up, cut at each point
// as the lost-write table cuts the windows' writes (LostWriteTableTest.cpp):
// the options the settings dialog applies, an option SetOption makes, the
// default row GetOption makes, a menu PassAuthority registers or whose caption
// it refreshes, the password a login replaces by its hash, and the version an
// upgrade at start-up moves. What the user is told (in the box its procedure
// tells failures with, once, with the cause) matches what the server holds,
// the program goes on from what the server holds, and the same step made
// again once the server is back leaves one row.
#include "LostWriteCuts.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/UserPassword.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMain_dbPatch.h"
#include "core/db/modMySQL_Func.h"
#include "platform/PasswordHash.h"
#include "shell/LoginLogic.h"
#include "shell/frmOptions.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using testsupport::presenter;
using testsupport::TestDb;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The client library's description of a connection lost under a statement.
const QString kLost = QStringLiteral("Lost connection to server during query");

// One step as the program makes it; answers whether the program goes on as
// when the server holds the write (the dialog's values taken, the window
// allowed to open, the login passed).
using Step = std::function<bool()>;

struct Path {
    const char* name;
    const char* statement;   // the write's beginning as sent
    const char* check;       // what the server holds of it
    const char* stored;      // check's answer once the write is stored
    const char* unstored;    // and while it is not
    // The box that tells the write was not stored, for the failure's number
    // and description; none (empty) when nothing is told.
    std::function<QString(int, const QString&)> notStored;
    const char* work;        // the work an unknown outcome names ("" when nothing is told)
    std::function<Step(TestDb&)> open;
    // The program goes on the same whether the write was stored or not (the
    // default answered, the login passed): what the step answers never
    // depends on it.
    bool sameEither = false;
    // The boxes the step shows before its write (answered OK) while the
    // server does not hold the write.
    QStringList asked = {};
};

QString optionFailed(int n, const QString& d)
{
    return u("프로그램 수행도중 오류가 발생했습니다.\r\n오류번호 : %1\r\n오류내용 : ").arg(n) + d;
}

QString reported(const char* procedure, const char* module, int n, const QString& d)
{
    return u("Error %1 (").arg(n) + d + u(") in procedure %1 of Module %2").arg(u(procedure), u(module));
}

const QString kUpgradeNotice = u("데이터베이스가 업그레이드 되었습니다.\r\n\r\n곧 업그레이드 작업이 진행 됩니다.");

// The settings dialog: one more decimal for quantities picked, Apply.
Step optionsDialog()
{
    auto dlg = std::make_shared<shell::frmOptions>();
    dlg->show();
    return [dlg] {
        if (!dlg->isMarked(shell::frmOptions::Decimals)) {
            auto* qty = dlg->findChild<QComboBox*>(QStringLiteral("cmbDecNum_0"));
            qty->setFocus();
            QTest::keyClick(qty, Qt::Key_Down);
        }
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("btnApply")), Qt::LeftButton);
        // The login state and the dialog as the server holds the options.
        return g_nDecQty == 2 && !dlg->isMarked(shell::frmOptions::Decimals)
            && !dlg->findChild<QPushButton*>(QStringLiteral("btnApply"))->isEnabled();
    };
}

const std::vector<Path>& paths()
{
    static const std::vector<Path> all = {
        {"options_dialog", "UPDATE options SET optvalue", "SELECT GROUP_CONCAT(optvalue) FROM options WHERE optname = '수량소수점수'",
         "2", "1", optionFailed, "설정 저장",
         [](TestDb& db) {
             db.execText(u("DELETE FROM options WHERE optname IN ('수량소수점수', '단가소수점수', '금액소수점수');"
                           "INSERT INTO options (optname, optvalue) VALUES ('수량소수점수', '1'), ('단가소수점수', '0'), "
                           "('금액소수점수', '0')"));
             g_nDecQty = 1;
             return optionsDialog();
         }},
        {"option_new", "INSERT INTO options", "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(optvalue), '')) FROM options "
                                              "WHERE optname = 'prod_IME'",
         "1:1", "0:", optionFailed, "설정 저장",
         [](TestDb&) { return Step([] { return SetOption(QStringLiteral("prod_IME"), QStringLiteral("1")); }); }},
        {"option_default", "INSERT INTO options", "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(optvalue), '')) FROM options "
                                                  "WHERE optname = '부가세소수처리'",
         "1:2", "0:", optionFailed, "설정 저장",
         [](TestDb& db) {
             db.execText(u("DELETE FROM options WHERE optname = '부가세소수처리'"));
             return Step([] { return GetOption(u("부가세소수처리"), QStringLiteral("2")) == QStringLiteral("2"); });
         },
         true},
        // A user who holds the right to the menu's row once it is made: the
        // window opens only with the id of the row the server holds.
        {"menu_new", "INSERT INTO app_menu", "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(menuid, '=', bigo), '')) FROM app_menu "
                                             "WHERE menuname = 'FRMCUST_ADMIN'",
         "1:50=거래처 관리", "0:",
         [](int n, const QString& d) { return reported("PassAuthority", "modMain_SQL", n, d); }, "메뉴 등록",
         [](TestDb& db) {
             db.execText(u("DELETE FROM priv_menu; DELETE FROM app_menu; ALTER TABLE app_menu AUTO_INCREMENT = 50;"
                           "INSERT INTO priv_menu (menuid, ucode) VALUES (50, '01')"));
             g_sUserCode = QStringLiteral("01");
             return Step([] { return PassAuthority(QStringLiteral("FrmCust_admin"), u("거래처 관리")); });
         }},
        {"menu_caption", "UPDATE app_menu SET bigo", "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(bigo), '')) FROM app_menu "
                                                     "WHERE menuname = 'FRMCUST_ADMIN'",
         "1:거래처 관리", "1:거래처",
         [](int n, const QString& d) { return reported("PassAuthority", "modMain_SQL", n, d); }, "메뉴 등록",
         [](TestDb& db) {
             db.execText(u("DELETE FROM priv_menu; DELETE FROM app_menu; INSERT INTO app_menu (menuid, menuname, bigo) VALUES (50, 'FRMCUST_ADMIN', '거래처');"
                           "INSERT INTO priv_menu (menuid, ucode) VALUES (50, '01')"));
             g_sUserCode = QStringLiteral("01");
             return Step([] { return PassAuthority(QStringLiteral("FrmCust_admin"), u("거래처 관리")); });
         }},
        // A password stored plain, replaced by its hash as its user logs in:
        // a step the user did not ask for, told nothing whatever becomes of it.
        {"login_rehash", "UPDATE local_user SET loginpwd", "SELECT IF(BINARY loginpwd = 'pw', 'plain', 'other') FROM local_user "
                                                           "WHERE code = '00'",
         "hashed", "plain", {}, "",
         [](TestDb& db) {
             db.execText(u("UPDATE local_user SET loginpwd = 'pw', hidden = 0 WHERE code = '00'"));
             auto logic = std::make_shared<shell::LoginLogic>();
             return Step([logic] {
                 return logic->TryLogin(QStringLiteral("ADMIN"), QStringLiteral("pw"), false, false) == shell::LoginLogic::Result::Success;
             });
         },
         true},
        // The last step of an upgrade from version 7 (whose structure is there).
        {"db_version", "UPDATE dbversion", "SELECT ver FROM dbversion WHERE dbid = 'main'", "8", "7",
         [](int n, const QString& d) { return reported("ChkDBpatch", "modMain_dbPatch", n, d); }, "DB업그레이드",
         [](TestDb& db) {
             db.execText(u("UPDATE dbversion SET ver = 7 WHERE dbid = 'main'"));
             return Step([] { return ChkDBpatch(); });
         },
         false, {kUpgradeNotice}},
    };
    return all;
}

using Case = CutCase<Path>;

std::vector<Case> cases()
{
    std::vector<Case> out;
    // (A server stopped before the step sends nothing of the write; each of
    // these steps tells that once, with its cause, as every connection that
    // cannot be made is told.)
    for (const Path& p : paths())
        for (Cut c : {Cut::Killed, Cut::AnswerLost, Cut::ServerGone}) out.push_back({&p, c});
    return out;
}

class LostWriteSurvey : public ::testing::TestWithParam<Case> {
public:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_sAppName = QStringLiteral("LostWriteSurvey");
        ASSERT_TRUE(proxy.ok());
        // Writes through the proxy, reads straight to the server.
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name(), TestDb::socket()));
    }
    void TearDown() override
    {
        proxy.refuseConnections(false);
        DBClose();
        g_sUserCode.clear();
    }

    // What the server holds of the write (a password: whether it is still the plain one).
    QString held(const Path& p)
    {
        const QString v = db.value(u(p.check));
        return v == QLatin1String("other") ? (CheckUserCodePassword(QStringLiteral("00"), QStringLiteral("pw")) ? u("hashed") : u("lost"))
                                           : v;
    }

    TestDb db{QString(), true};
    testsupport::LoopbackProxy proxy{TestDb::socket()};
};

} // namespace

TEST_P(LostWriteSurvey, IsToldAsTheServerHoldsItAndARetryStoresItOnce)
{
    const Path& p = *GetParam().path;
    const Cut cut = GetParam().cut;
    const Step step = p.open(db);
    const QString stored = u(p.stored);
    const QString unstored = u(p.unstored);
    ASSERT_EQ(held(p), unstored);

    CutArm arm(proxy, db, cut, QString::fromLatin1(p.statement), false, [&]() -> cMySQL& { return WriteDB(); });
    presenter().reset();
    const bool goesOn = step();
    ASSERT_TRUE(arm.met()) << testsupport::joined(presenter().texts());

    // Told once, as the server holds it.
    QStringList boxes = p.asked;
    const bool isStored = cut == Cut::AnswerLost || cut == Cut::ServerGone;
    if (cut == Cut::ServerGone) {
        if (*p.work) boxes << unknownText(p.work);
    } else if (!isStored && p.notStored) {
        boxes << p.notStored(2013, kLost);
    }
    EXPECT_EQ(presenter().texts(), boxes);
    EXPECT_EQ(held(p), isStored ? stored : unstored);
    // The program goes on from what the server holds: from what it was told
    // is stored, and not from what it could not ask about.
    EXPECT_EQ(goesOn, p.sameEither || cut == Cut::AnswerLost);

    if (cut == Cut::AnswerLost) return;
    // The same step again, the server back: stored once.
    arm.serverBack();
    presenter().reset();
    EXPECT_TRUE(step());
    EXPECT_EQ(presenter().texts(), isStored ? QStringList() : p.asked);
    EXPECT_EQ(held(p), stored);
}

INSTANTIATE_TEST_SUITE_P(Table, LostWriteSurvey, ::testing::ValuesIn(cases()), cutCaseName<Path>);
