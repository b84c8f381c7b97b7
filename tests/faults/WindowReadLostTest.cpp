// A command of a window outside the document windows whose read meets a
// connection that is lost and cannot be made again (the program reaches its
// server through a proxy; the connection is killed and the proxy's address
// then refuses every connection, as a gone server's does): the program keeps
// running, the failure is told in one box with its cause, nothing is
// written, and once the server is back the same command works in the same
// window.
#include "BeforeEachStatement.h"
#include "LoopbackProxy.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"
#include "masterdata/ListTestHelpers.h"

#include "cashbook/FrmSlip_inout.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_admin.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/MasterDataWindows.h"
#include "shell/FrmLogin.h"
#include "shell/FrmLoginPwd.h"
#include "shell/frmOptions.h"
#include "tools/FrmTool_ClearAll.h"
#include "tools/FrmTool_SCED.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <mysql.h>

using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kNotSaved = u("자료를 저장하지 않았습니다.");
const QString kNotDeleted = u("자료를 삭제하지 않았습니다.");
const QString kNoServer = u("데이터베이스 서버에 접속할 수 없습니다.");
const QString kNetworkHints = u("\r\n\r\n인터넷이 연결되어 있는지 확인 해 주세요.\r\n\r\n"
                                "인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 가동중인지 확인해 주세요.\r\n"
                                "관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 있습니다.");

class WindowReadLost;

// One command of a window: what it needs, the read at which the server goes,
// what the user is told then and what still holds; then, with the server
// back, what the same command tells and does.
struct Path {
    const char* name;
    const char* read;   // the beginning of the statement whose read meets the server gone
    std::function<void(WindowReadLost&)> open;
    std::function<void(WindowReadLost&)> act;
    std::function<QStringList(WindowReadLost&)> told;
    std::function<void(WindowReadLost&)> afterwards;
    QStringList toldAgain;
    std::function<void(WindowReadLost&)> works;
    QList<int> answers = {};   // the answers to its questions, each time
};

// A row is named by its name.
void PrintTo(const Path& p, std::ostream* os) { *os << p.name; }

class WindowReadLost : public ::testing::TestWithParam<Path> {
public:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_nDecQty = g_nDecPrice = g_nDecAmount = 0;
        masterdata::RegisterMasterDataWindows();
        ASSERT_TRUE(proxy.ok());
        // What the client library says at the program's address once the
        // server is gone: learnt from the library itself, beside the program.
        const QStringList hostPort = proxy.address().split(QLatin1Char(':'));
        proxy.refuseConnections(true);
        MYSQL* probe = mysql_init(nullptr);
        const bool connected = mysql_real_connect(probe, hostPort.value(0).toLatin1().constData(), "root", nullptr, nullptr,
                                                  hostPort.value(1).toUInt(), nullptr, 0);
        libraryNo = long(mysql_errno(probe));
        libraryText = QString::fromLatin1(mysql_error(probe));
        mysql_close(probe);
        proxy.refuseConnections(false);
        ASSERT_FALSE(connected);
        // A server unreachable over the network: the client class adds its hints.
        ASSERT_EQ(libraryNo, 2002) << libraryText.toStdString();
        // The program reaches its server through the proxy.
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
    }
    void TearDown() override
    {
        window.reset();
        setTodayForTests(QDate());
        setNowForTests(QDateTime());
        DBClose();
        g_nOfficeCode = 1;
    }

    // The server goes away: the program's connection is killed and its
    // address refuses every new one.
    void serverGone()
    {
        proxy.refuseConnections(true);
        db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
    }
    void serverBack() { proxy.refuseConnections(false); }

    template <class W>
    W& open(std::unique_ptr<W> w, bool shown = true)
    {
        W& ref = *w;
        window = std::move(w);
        if (shown) showActive(window.get());
        QApplication::processEvents();
        return ref;
    }
    template <class W>
    W& win()
    {
        auto* w = dynamic_cast<W*>(window.get());
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // The client class's description of a connection it could not make again.
    QString noServer() const { return libraryText + QStringLiteral("\r\n\r\n") + kNoServer + kNetworkHints; }
    // The cause as a procedure's report line carries it.
    QString cause() const { return QStringLiteral("Error %1 (%2)").arg(libraryNo).arg(noServer()); }
    // The box of the client class itself, for a procedure that leaves the telling to it.
    QString noServerBox() const { return QStringLiteral("Error %1 %2").arg(libraryNo).arg(noServer()); }
    // The report line of a procedure that trapped the lost read, and what it did not do.
    QString lost(const char* procedure, const char* kind, const char* unit, const QString& notDone = QString()) const
    {
        const QString line = cause() + QStringLiteral(" in procedure %1 of %2 %3").arg(u(procedure), u(kind), u(unit));
        return notDone.isEmpty() ? line : line + QStringLiteral("\r\n\r\n") + notDone;
    }
    // Every box and floating notice, in order (a notice marked as such).
    static QStringList shown()
    {
        QStringList out;
        for (const testsupport::Shown& s : presenter().shown())
            out << (s.kind == testsupport::Shown::Float ? QStringLiteral("[notice] ") + s.text : s.text);
        return out;
    }
    // Every table's rows, to see that nothing was written.
    QStringList everything()
    {
        QStringList sums;
        const QStringList tables =
            db.value(u("SELECT GROUP_CONCAT(table_name ORDER BY table_name) FROM information_schema.tables "
                       "WHERE table_schema = DATABASE()"))
                .split(QLatin1Char(','));
        for (const QString& t : tables) sums << t + QLatin1Char('=') + db.value(QStringLiteral("CHECKSUM TABLE `%1`").arg(t), 1);
        return sums;
    }
    QString value(const char* sql) { return db.value(u(sql)); }
    void exec(const char* sql) { db.execText(u(sql)); }

    testsupport::TestDb db{QString(), true};
    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
    long libraryNo = 0;
    QString libraryText;
    std::unique_ptr<QWidget> window;
    bool answer = false;   // what a command that answers answered
};

TEST_P(WindowReadLost, IsToldOnceWithItsCauseAndTheCommandWorksOnceTheServerIsBack)
{
    const Path& p = GetParam();
    p.open(*this);
    if (HasFatalFailure()) return;
    QApplication::processEvents();
    presenter().reset();
    const QStringList before = everything();
    const QString read = u(p.read);
    bool gone = false;
    {
        testsupport::BeforeEachStatement atRead([&](const QString& sql) {
            if (gone || !sql.startsWith(read)) return;
            gone = true;
            serverGone();
        });
        for (int a : p.answers) presenter().answer({a});
        p.act(*this);
        QApplication::processEvents();
    }
    ASSERT_TRUE(gone) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown(), p.told(*this));
    EXPECT_EQ(everything(), before);
    p.afterwards(*this);

    // The server is back: the same command in the same window works.
    serverBack();
    presenter().reset();
    for (int a : p.answers) presenter().answer({a});
    p.act(*this);
    QApplication::processEvents();
    EXPECT_EQ(shown(), p.toldAgain);
    p.works(*this);
}

// ---- the rows ------------------------------------------------------------------

void noChange(WindowReadLost&) {}

ZRText* officeField(WindowReadLost& t, int i) { return t.win<masterdata::FrmOffice_save>().field(i); }
ZRText* customerField(WindowReadLost& t, int i) { return t.win<masterdata::FrmCust_save>().field(i); }

// Leaves box `from` for box `to` as the user does.
void leave(ZRText* from, ZRText* to)
{
    from->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    to->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void untickAutoCode(QWidget& w) { w.findChild<QCheckBox*>(QStringLiteral("chkAutoCode"))->click(); }

const QString kSavedNotice = u("[notice] 자료가 저장되었습니다.");

std::vector<Path> paths()
{
    using namespace masterdata;
    std::vector<Path> out;

    // The cash book's query: its carried balance cannot be read. Nothing of
    // the period is shown (no balance from a wrong start), and no "nothing
    // found" after the failure.
    out.push_back({"CashBookQuery", "SELECT SUM(income - outlay) FROM cashbook",
                   [](WindowReadLost& t) {
                       setTodayForTests(QDate(2024, 3, 20));
                       t.exec("INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, income, outlay) VALUES "
                              "(1, '2024-02-10', 1, 1, '매출', 1000, 0), (1, '2024-03-05', 1, 1, '경비', 0, 300)");
                       auto& w = t.open(std::make_unique<cashbook::FrmSlip_inout>());
                       w.hmDate->SetText1(u("2024-03-01"));
                       w.hmDate->SetText2(u("2024-03-31"));
                   },
                   [](WindowReadLost& t) { t.win<cashbook::FrmSlip_inout>().btnQuery->click(); },
                   [](WindowReadLost& t) { return QStringList{t.lost("GetCashBookPrevBaln", "Module", "modCashBook_Link")}; },
                   [](WindowReadLost& t) { EXPECT_EQ(t.win<cashbook::FrmSlip_inout>().list().maxRows(), 0); },
                   {},
                   [](WindowReadLost& t) {
                       // The carried row, the line, the entry row; the balance after the line.
                       const spread::Spread& sp = t.win<cashbook::FrmSlip_inout>().list();
                       ASSERT_EQ(sp.maxRows(), 3);
                       EXPECT_EQ(sp.text(11, 1), u("1000"));
                       EXPECT_EQ(sp.text(11, 2), u("700"));
                   }});

    // A master record's save: its duplicate check cannot be read.
    out.push_back({"CustomerSave", "SELECT COUNT(*) FROM customer WHERE compname",
                   [](WindowReadLost& t) {
                       t.open(std::make_unique<FrmCust_save>()).SetFormMode(pick::kModeNew, u("1"), nullptr, u("새상사"));
                   },
                   [](WindowReadLost& t) { mdtest::click(*t.window, "btnSave"); },
                   [](WindowReadLost& t) { return QStringList{t.lost("btnSave_Click", "Form", "FrmCust_save", kNotSaved)}; },
                   [](WindowReadLost& t) {
                       EXPECT_TRUE(t.window->isVisible());
                       EXPECT_EQ(customerField(t, 1)->Text(), u("새상사"));
                   },
                   {kSavedNotice},
                   [](WindowReadLost& t) {
                       EXPECT_EQ(t.value("SELECT COUNT(*) FROM customer WHERE compname = '새상사'"), u("1"));
                   }});
    out.push_back({"ProductSave", "SELECT COUNT(*) FROM product_m WHERE name",
                   [](WindowReadLost& t) {
                       auto& w = t.open(std::make_unique<FrmProd_save>());
                       w.SetFormMode(pick::kModeNew, u("0001"), nullptr, QString());
                       w.field(1)->setText(u("새연필"));
                   },
                   [](WindowReadLost& t) { mdtest::click(*t.window, "btnSave"); },
                   [](WindowReadLost& t) { return QStringList{t.lost("btnSave_Click", "Form", "FrmProd_save", kNotSaved)}; },
                   [](WindowReadLost& t) { EXPECT_TRUE(t.window->isVisible()); },
                   {kSavedNotice},
                   [](WindowReadLost& t) {
                       EXPECT_EQ(t.value("SELECT COUNT(*) FROM product_m p JOIN product_d d ON d.pcode = p.code "
                                         "WHERE p.name = '새연필' AND d.ocode = 1"),
                                 u("1"));
                   }});
    out.push_back({"OfficeSave", "SELECT COUNT(*) FROM office WHERE compname",
                   [](WindowReadLost& t) {
                       auto& w = t.open(std::make_unique<FrmOffice_save>());
                       w.SetFormMode(pick::kModeNew, nullptr, QString());
                       w.field(1)->setText(u("새지점"));
                   },
                   [](WindowReadLost& t) { mdtest::click(*t.window, "btnSave"); },
                   [](WindowReadLost& t) { return QStringList{t.lost("btnSave_Click", "Form", "FrmOffice_save", kNotSaved)}; },
                   [](WindowReadLost& t) { EXPECT_TRUE(t.window->isVisible()); },
                   {kSavedNotice},
                   [](WindowReadLost& t) { EXPECT_EQ(t.value("SELECT code FROM office WHERE compname = '새지점'"), u("2")); }});

    // A typed code completed or checked when its box is left.
    out.push_back({"CustomerCodeLeft", "SELECT MAX(code) FROM customer",
                   [](WindowReadLost& t) {
                       auto& w = t.open(std::make_unique<FrmCust_save>());
                       w.SetFormMode(pick::kModeNew, u("1"), nullptr, u("새상사"));
                       untickAutoCode(w);
                       w.field(0)->setText(u("AB"));
                   },
                   [](WindowReadLost& t) { leave(customerField(t, 0), customerField(t, 1)); },
                   [](WindowReadLost& t) { return QStringList{t.lost("htField_Validate", "Form", "FrmCust_save")}; },
                   [](WindowReadLost& t) { EXPECT_EQ(customerField(t, 0)->Text(), u("AB")); },
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(customerField(t, 0)->Text(), u("AB0001")); }});
    out.push_back({"OfficeCodeLeft", "SELECT COUNT(*) FROM office WHERE code",
                   [](WindowReadLost& t) {
                       t.exec("INSERT INTO office (code, compname) VALUES (5, '다섯째')");
                       auto& w = t.open(std::make_unique<FrmOffice_save>());
                       w.SetFormMode(pick::kModeNew, nullptr, QString());
                       untickAutoCode(w);
                       w.field(0)->setText(u("5"));
                   },
                   [](WindowReadLost& t) { leave(officeField(t, 0), officeField(t, 1)); },
                   [](WindowReadLost& t) { return QStringList{t.lost("htField_Validate", "Form", "FrmOffice_save")}; },
                   noChange,
                   {u("『5』는 이미 존재하는 코드입니다.")},
                   noChange});

    // An edit window loading its record.
    out.push_back({"CustomerEditLoad", "SELECT * FROM customer WHERE code",
                   [](WindowReadLost& t) {
                       t.exec("INSERT INTO customer (code, ocode, compname, compalias, part) VALUES ('000001', 1, '한빛상사', '한빛', 1)");
                       t.open(std::make_unique<FrmCust_save>());
                   },
                   [](WindowReadLost& t) { t.win<FrmCust_save>().SetFormMode(pick::kModeEdit, u("1"), nullptr, u("000001")); },
                   [](WindowReadLost& t) { return QStringList{t.lost("DispRec", "Form", "FrmCust_save")}; },
                   [](WindowReadLost& t) { EXPECT_EQ(customerField(t, 1)->Text(), QString()); },
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(customerField(t, 1)->Text(), u("한빛상사")); }});
    out.push_back({"ProductEditLoad", "SELECT * FROM product_m p, product_d d",
                   [](WindowReadLost& t) {
                       t.exec("INSERT INTO product_m (code, name, classcode, unit) VALUES ('000001', '연필', '0001', 'EA');"
                              "INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000001', 1, 100, 200)");
                       t.open(std::make_unique<FrmProd_save>());
                   },
                   [](WindowReadLost& t) { t.win<FrmProd_save>().SetFormMode(pick::kModeEdit, u("0001"), nullptr, u("000001")); },
                   [](WindowReadLost& t) { return QStringList{t.lost("DispRec", "Form", "FrmProd_save")}; },
                   [](WindowReadLost& t) { EXPECT_EQ(t.win<FrmProd_save>().field(1)->Text(), QString()); },
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(t.win<FrmProd_save>().field(1)->Text(), u("연필")); }});
    out.push_back({"OfficeEditLoad", "SELECT * FROM office WHERE code",
                   [](WindowReadLost& t) {
                       t.exec("UPDATE office SET compname = '본점' WHERE code = 1");
                       t.open(std::make_unique<FrmOffice_save>());
                   },
                   [](WindowReadLost& t) { t.win<FrmOffice_save>().SetFormMode(pick::kModeEdit, nullptr, u("1")); },
                   [](WindowReadLost& t) { return QStringList{t.lost("DispRec", "Form", "FrmOffice_save")}; },
                   [](WindowReadLost& t) { EXPECT_EQ(officeField(t, 1)->Text(), QString()); },
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(officeField(t, 1)->Text(), u("본점")); }});

    // The counts beside a list.
    out.push_back({"OfficeListCount", "SELECT COUNT(*) FROM office",
                   noChange,
                   [](WindowReadLost& t) { t.open(std::make_unique<FrmOffice_admin>(), false); },
                   [](WindowReadLost& t) { return QStringList{t.lost("ShowRecCount", "Form", "FrmOffice_admin")}; },
                   noChange,
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(mdtest::labelText(*t.window, "lblRecCount"), u("1")); }});
    out.push_back({"CustomerListCount", "SELECT COUNT(*) FROM customer",
                   [](WindowReadLost& t) {
                       // Both sides hold customers: an empty list would open the edit window.
                       t.exec("INSERT INTO customer (code, ocode, compname, compalias, part) VALUES "
                              "('000001', 1, '가상사', '가', 1), ('000002', 1, '나상사', '나', 0), "
                              "('000003', 1, '다상사', '다', 0)");
                       t.open(std::make_unique<FrmCust_admin>());
                   },
                   [](WindowReadLost& t) { t.window->findChild<QRadioButton*>(QStringLiteral("optCType_0"))->click(); },
                   [](WindowReadLost& t) { return QStringList{t.lost("ShowRecCount", "Form", "FrmCust_admin")}; },
                   noChange,
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(mdtest::labelText(*t.window, "lblRecCount"), u("2")); }});
    out.push_back({"ProductListCount", "SELECT COUNT(*) FROM product_m",
                   [](WindowReadLost& t) {
                       t.exec("INSERT INTO pclass (code, name) VALUES ('0002', '가구');"
                              "INSERT INTO product_m (code, name, classcode, unit) VALUES "
                              "('000001', '책상', '0002', 'EA'), ('000002', '연필', '0001', 'EA'), ('000003', '볼펜', '0001', 'EA');"
                              "INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES "
                              "('000001', 1, 0, 0), ('000002', 1, 0, 0), ('000003', 1, 0, 0)");
                       // The classes by name: 가구, 기본; the first is listed.
                       t.open(std::make_unique<FrmProd_admin>());
                   },
                   // To the other class.
                   [](WindowReadLost& t) {
                       spread::Spread& cls = t.win<FrmProd_admin>().classList();
                       cls.moveActiveCell(2, cls.activeRow() == 1 ? 2 : 1);
                   },
                   [](WindowReadLost& t) { return QStringList{t.lost("ShowRecCount", "Form", "FrmProd_admin")}; },
                   noChange,
                   {},
                   [](WindowReadLost& t) {
                       // Back on 가구 with the count of its one product (기본 has two).
                       EXPECT_EQ(t.win<FrmProd_admin>().classList().activeRow(), 1);
                       EXPECT_EQ(mdtest::labelText(*t.window, "lblRecCount_0"), u("1"));
                   }});

    // The product classes kept in their own grid.
    out.push_back({"ProductClassRename", "SELECT COUNT(*) FROM pclass WHERE name",
                   [](WindowReadLost& t) {
                       // A class with a product: an empty list would open the edit window.
                       t.exec("INSERT INTO product_m (code, name, classcode, unit) VALUES ('000001', '연필', '0001', 'EA');"
                              "INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000001', 1, 0, 0)");
                       t.open(std::make_unique<FrmProd_admin>());
                   },
                   [](WindowReadLost& t) {
                       spread::Spread& cls = t.win<FrmProd_admin>().classList();
                       cls.setActiveCell(2, 1);
                       cls.beginUserEdit(2, 1);
                       cls.endUserEdit(2, 1, u("사무"), true);
                   },
                   [](WindowReadLost& t) {
                       return QStringList{u("정말 수정하시겠습니까?\n이전 데이터: 기본"),
                                          t.lost("spcList_EditMode", "Form", "FrmProduct", kNotSaved)};
                   },
                   [](WindowReadLost& t) { EXPECT_EQ(t.win<FrmProd_admin>().classList().text(2, 1), u("기본")); },
                   {u("정말 수정하시겠습니까?\n이전 데이터: 기본")},
                   [](WindowReadLost& t) { EXPECT_EQ(t.value("SELECT name FROM pclass WHERE code = '0001'"), u("사무")); },
                   {msg::vbYes}});
    out.push_back({"ProductClassDelete", "SELECT COUNT(*) FROM product_m WHERE classcode",
                   [](WindowReadLost& t) {
                       // The classes by name: 가구 (listed first, with a product), 기본, 나무 (to delete).
                       t.exec("INSERT INTO pclass (code, name) VALUES ('0002', '가구'), ('0003', '나무');"
                              "INSERT INTO product_m (code, name, classcode, unit) VALUES ('000001', '책상', '0002', 'EA');"
                              "INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000001', 1, 0, 0)");
                       t.open(std::make_unique<FrmProd_admin>()).classList().setActiveCell(2, 3);
                   },
                   [](WindowReadLost& t) { mdtest::click(*t.window, "btnPClsDel"); },
                   [](WindowReadLost& t) { return QStringList{t.lost("btnPClsDel_Click", "Form", "FrmProd_admin", kNotDeleted)}; },
                   [](WindowReadLost& t) {
                       EXPECT_EQ(mdtest::column(t.win<FrmProd_admin>().classList(), 1), (QStringList{"0002", "0001", "0003", ""}));
                   },
                   {u("선택된 자료를 정말로 삭제 하시겠습니까?"), u("[notice] 자료를 삭제하였습니다.")},
                   [](WindowReadLost& t) {
                       EXPECT_EQ(mdtest::column(t.win<FrmProd_admin>().classList(), 1), (QStringList{"0002", "0001", ""}));
                       EXPECT_EQ(t.value("SELECT GROUP_CONCAT(code ORDER BY code) FROM pclass"), u("0001,0002"));
                   },
                   {msg::vbYes}});

    // The name a find box shows for the code it holds.
    out.push_back({"FindBoxName", "SELECT compname FROM customer",
                   [](WindowReadLost& t) {
                       t.exec("INSERT INTO customer (code, compname) VALUES ('000001', '(주)한빛')");
                       t.open(std::make_unique<ucFindBox>()).setFindType(ucFindBox::Customer);
                   },
                   [](WindowReadLost& t) { t.win<ucFindBox>().FindName(u("000001")); },
                   [](WindowReadLost& t) { return QStringList{t.lost("FindName", "User Control", "ucFindBox")}; },
                   [](WindowReadLost& t) { EXPECT_EQ(t.win<ucFindBox>().Text(), QString()); },
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(t.win<ucFindBox>().Text(), u("(주)한빛")); }});

    // The rights check every menu command with a rights pair runs first.
    out.push_back({"MenuRightsCheck", "SELECT menuid, menuname, bigo FROM app_menu",
                   noChange,
                   [](WindowReadLost& t) { t.answer = PassAuthority(u("FrmCust_admin"), u("거래처 관리")); },
                   [](WindowReadLost& t) { return QStringList{t.lost("PassAuthority", "Module", "modMain_SQL")}; },
                   [](WindowReadLost& t) { EXPECT_FALSE(t.answer); },
                   {},
                   [](WindowReadLost& t) {
                       EXPECT_TRUE(t.answer);
                       EXPECT_EQ(t.value("SELECT bigo FROM app_menu WHERE menuname = 'FRMCUST_ADMIN'"), u("거래처 관리"));
                   }});

    // The login: a password that cannot be read is no wrong password, and
    // three of them do not end the program.
    out.push_back({"Login", "SELECT code, loginpwd FROM local_user",
                   [](WindowReadLost& t) { t.open(std::make_unique<shell::FrmLogin>()); },
                   [](WindowReadLost& t) {
                       for (int i = 0; i < 3 && t.window->isVisible(); ++i) mdtest::click(*t.window, "btnLogin");
                   },
                   [](WindowReadLost& t) {
                       const QString once = t.lost("TryLogin", "Form", "FrmLogin", u("로그인 암호를 확인하지 못했습니다."));
                       return QStringList{once, once, once};
                   },
                   [](WindowReadLost& t) {
                       EXPECT_TRUE(t.window->isVisible());
                       EXPECT_EQ(t.win<shell::FrmLogin>().logic().attempts(), 0);
                   },
                   {},
                   [](WindowReadLost& t) { EXPECT_EQ(t.win<shell::FrmLogin>().result(), int(QDialog::Accepted)); }});

    // The administrator's password asked before a change or a deletion of
    // everything: a password that cannot be read is no wrong password, and
    // three of them do not close the window.
    out.push_back({"AdminPasswordChange", "SELECT code, loginpwd FROM local_user WHERE code",
                   [](WindowReadLost& t) {
                       auto w = std::make_unique<shell::FrmLoginPwd>();
                       w->setAttribute(Qt::WA_DeleteOnClose, false);   // the test owns it
                       t.open(std::move(w));
                       QWidget& dlg = *t.window;
                       dlg.findChild<ZRText*>(QStringLiteral("htField_1"))->setText(u("새암호"));
                       dlg.findChild<ZRText*>(QStringLiteral("htField_2"))->setText(u("새암호"));
                   },
                   [](WindowReadLost& t) {
                       for (int i = 0; i < 3 && t.window->isVisible(); ++i) mdtest::click(*t.window, "btnSave");
                   },
                   [](WindowReadLost& t) { return QStringList{t.noServerBox(), t.noServerBox(), t.noServerBox()}; },
                   [](WindowReadLost& t) { EXPECT_TRUE(t.window->isVisible()); },
                   {u("[notice] 암호가 변경되었습니다.")},
                   [](WindowReadLost& t) {
                       EXPECT_FALSE(t.window->isVisible());
                       EXPECT_NE(t.value("SELECT loginpwd FROM local_user WHERE code = '00'"), QString());
                   }});
    out.push_back({"ClearAllPassword", "SELECT code, loginpwd FROM local_user WHERE code",
                   [](WindowReadLost& t) { t.open(std::make_unique<tools::FrmTool_ClearAll>()); },
                   [](WindowReadLost& t) {
                       for (int i = 0; i < 3 && t.window->isVisible(); ++i) t.win<tools::FrmTool_ClearAll>().btnDelete->click();
                   },
                   [](WindowReadLost& t) { return QStringList{t.noServerBox(), t.noServerBox(), t.noServerBox()}; },
                   [](WindowReadLost& t) { EXPECT_TRUE(t.window->isVisible()); },
                   {u("정말로 삭제할까요?"), u("정말로 삭제할까요?"), u("정말로 삭제할까요?")},
                   [](WindowReadLost& t) { EXPECT_TRUE(t.window->isVisible()); },
                   {msg::vbNo, msg::vbNo, msg::vbNo}});

    // The deletion of a day of the schedule book, which names the hidden
    // finished entries that go with it.
    out.push_back({"ScheduleDayDelete", "SELECT COUNT(*) FROM schedules",
                   [](WindowReadLost& t) {
                       setNowForTests(QDateTime(QDate(2024, 4, 15), QTime(15, 5, 7)));
                       t.exec("INSERT INTO office (code, compname) VALUES (2, '지점');"
                              "INSERT INTO schedules (ocode, sdate, stime, `note`, cyclic, hidden) VALUES "
                              "(2, '2024-04-10', '09:00', '납품', 0, 0), (2, '2024-04-10', '', '끝난 일', 0, 1)");
                       g_nOfficeCode = 2;
                       auto& w = t.open(std::make_unique<tools::FrmTool_SCED>());
                       if (!w.chkhide->isChecked()) w.chkhide->click();
                       w.sheet().setActiveCell(4, 4);   // Wednesday 10 April
                   },
                   [](WindowReadLost& t) { t.win<tools::FrmTool_SCED>().btnRecDel->click(); },
                   [](WindowReadLost& t) { return QStringList{t.lost("btnRecDel_Click", "Form", "FrmTool_SCED", kNotDeleted)}; },
                   noChange,
                   {u("2024년 04월 10일의 전체 스케줄을 삭제하시겠습니까?\r\n(숨겨진 종결 스케줄 1건 포함)")},
                   [](WindowReadLost& t) { EXPECT_EQ(t.value("SELECT COUNT(*) FROM schedules"), u("0")); },
                   {msg::vbYes}});

    // The settings dialog writing the options kept in the database: once
    // the database is out of reach the others are not tried.
    out.push_back({"SettingsApply", "SELECT COUNT(*) FROM options",
                   [](WindowReadLost& t) {
                       auto& dlg = t.open(std::make_unique<shell::frmOptions>());
                       auto* quantity = dlg.findChild<QComboBox*>(QStringLiteral("cmbDecNum_0"));
                       quantity->setCurrentIndex(2);
                       emit quantity->activated(2);
                       dlg.findChild<QRadioButton*>(QStringLiteral("optTaxCalcType_2"))->click();
                   },
                   [](WindowReadLost& t) { mdtest::click(*t.window, "btnApply"); },
                   [](WindowReadLost& t) {
                       return QStringList{u("프로그램 수행도중 오류가 발생했습니다.\r\n오류번호 : %1\r\n오류내용 : %2")
                                              .arg(t.libraryNo)
                                              .arg(t.noServer())};
                   },
                   [](WindowReadLost& t) { EXPECT_TRUE(t.window->findChild<QPushButton*>(QStringLiteral("btnApply"))->isEnabled()); },
                   {kSavedNotice},
                   [](WindowReadLost& t) {
                       EXPECT_EQ(t.value("SELECT optvalue FROM options WHERE optname = '수량소수점수'"), u("2"));
                       EXPECT_EQ(t.value("SELECT optvalue FROM options WHERE optname = '부가세소수처리'"), u("2"));
                   }});
    return out;
}

std::string pathName(const ::testing::TestParamInfo<Path>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Paths, WindowReadLost, ::testing::ValuesIn(paths()), pathName);

} // namespace
