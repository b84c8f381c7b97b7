// The units of work under faults, one table: for each unit (a statement made
// into an invoice, a period's statements summed into one, an invoice delete,
// a statement line delete with its renumbering, an estimate line's quantity
// changed with the total it moves, the deletion of the work documents, the
// old-data import, the mail e-issue) and each of its
// statements up to and including COMMIT, the connection is killed right
// before that statement (Kill), or the server is frozen past the time-out
// there (Freeze: a private server, stopped with SIGSTOP, with a 2-second
// time-out). Afterwards the database holds all of the unit or nothing, what
// the window told the user matches it, and the same window does the work
// when asked again.
#include "ETaxDBStandIn.h"
#include "GridTyping.h"
#include "PickStandIns.h"
#include "PrivateServer.h"
#include "ScriptedPresenter.h"
#include "ServiceFixtures.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/UserPassword.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "platform/AccessReader.h"
#include "platform/SettingsStore.h"
#include "statements/FrmSaleSumToTax.h"
#include "statements/FrmSaleToTax.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "tools/FrmImpOldVer.h"
#include "tools/FrmTool_ClearAll.h"
#include "tools/OldDataImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <mysql.h>
#include <thread>

#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

enum class Unit { Conversion, PeriodSum, InvoiceDelete, LineDelete, EstimateLine, WorkDocuments, Import, MailIssue };

// Each unit with the statements it sends, from its first to its COMMIT (the
// beginnings of their texts); it begins with the first of them sent after
// the statements `after` names have been sent in that order (with the first
// of all when it names none).
struct UnitStatements {
    Unit unit;
    const char* name;
    std::vector<const char*> statements;
    std::vector<const char*> after = {};
};

const std::vector<UnitStatements>& units()
{
    static const std::vector<UnitStatements> all = {
        {Unit::Conversion,
         "conversion",
         {"START TRANSACTION", "INSERT INTO unit_marks", "SELECT rev FROM sale_m", "SELECT * FROM sale_d",
          "SELECT MAX(code) FROM taxlist_m", "INSERT INTO taxlist_m", "INSERT INTO taxlist_d", "UPDATE sale_m SET taxlistno",
          "COMMIT"}},
        {Unit::PeriodSum,
         "periodsum",
         {"START TRANSACTION", "INSERT INTO unit_marks", "SELECT m.code FROM sale_m",
          "SELECT MIN(m.code)", "SELECT pname FROM sale_d", "SELECT MAX(code) FROM taxlist_m", "INSERT INTO taxlist_m",
          "INSERT INTO taxlist_d", "UPDATE sale_m SET taxlistno", "COMMIT"}},
        {Unit::InvoiceDelete,
         "invoicedelete",
         {"START TRANSACTION", "INSERT INTO unit_marks", "UPDATE taxlist_m SET rev", "DELETE FROM taxlist_m",
          "UPDATE sale_m SET taxlistno = ''", "COMMIT"}},
        {Unit::LineDelete,
         "linedelete",
         {"START TRANSACTION", "INSERT INTO unit_marks", "UPDATE sale_m SET rev", "DELETE FROM sale_d",
          "UPDATE sale_d SET seq", "SELECT (SELECT", "COMMIT"}},
        {Unit::EstimateLine,
         "estimateline",
         // The header joined with its lines, all locked, the line, then the
         // total with the revision.
         {"START TRANSACTION", "INSERT INTO unit_marks", "SELECT COALESCE(SUM(d.amount)", "UPDATE estimate_d SET qnt",
          "UPDATE estimate_m SET amount", "COMMIT"}},
        {Unit::WorkDocuments,
         "workdocuments",
         // Its writes read nothing back: they go out with the COMMIT in one
         // request, the marker last.
         {"START TRANSACTION", "DELETE FROM sale_m", "DELETE FROM cashbook", "DELETE FROM estimate_m",
          "DELETE FROM taxlist_m", "INSERT INTO unit_marks", "COMMIT"}},
        {Unit::Import,
         "import",
         {"START TRANSACTION", "INSERT INTO unit_marks", "DELETE FROM product_m", "INSERT INTO product_m",
          "INSERT INTO product_d", "DELETE FROM customer", "INSERT INTO customer", "DELETE FROM sale_m", "INSERT INTO sale_m",
          "INSERT INTO sale_d", "COMMIT"}},
        {Unit::MailIssue,
         "mail",
         {"START TRANSACTION", "UPDATE bill_velan SET leftpoint", "INSERT INTO bill_publish", "COMMIT"},
         // Before it the invoice is read as stored, and checked once more
         // after the count of the day's issues.
         {"SELECT COUNT(*) AS cnt FROM bill_publish", "SELECT ident, code, rev FROM taxlist_m"}},
    };
    return all;
}

// One case: a unit and the statement the fault comes before.
struct Point {
    const UnitStatements* unit;
    int index;
};

std::vector<Point> points()
{
    std::vector<Point> out;
    for (const UnitStatements& s : units())
        for (int i = 0; i < int(s.statements.size()); ++i) out.push_back({&s, i});
    return out;
}

void PrintTo(const Point& p, std::ostream* os) { *os << p.unit->name << " before " << p.unit->statements[size_t(p.index)]; }

std::string pointName(const ::testing::TestParamInfo<Point>& info)
{
    return std::string(info.param.unit->name) + "_" + std::to_string(info.param.index);
}

enum class Told { Done, NotDone, Unknown };

const char* toldName(Told t)
{
    switch (t) {
    case Told::Done: return "done";
    case Told::NotDone: return "not done";
    case Told::Unknown: return "unknown";
    }
    return "";
}

const QString kSupplier = QStringLiteral("220-81-62517");
const QString kBuyer = QStringLiteral("104-81-35120");
const QString kPassword = QStringLiteral("Admin-Pw");

struct VerifiedService : ETaxDB {
    void verify(const QString& n) { addVerified(n); }
};

// Kills a server thread from a connection of its own to the test's server.
void killThread(unsigned long id)
{
    MYSQL* m = mysql_init(nullptr);
    if (mysql_real_connect(m, nullptr, "root", nullptr, nullptr, 0, TestDb::socket().toUtf8().constData(), 0)) {
        const QByteArray q = "KILL " + QByteArray::number(qulonglong(id));
        mysql_real_query(m, q.constData(), q.size());
    }
    mysql_close(m);
}

class FaultTable : public ::testing::TestWithParam<Point> {
protected:
    enum class Fault { Kill, Freeze };

    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("07");
        g_nDecQty = g_nDecPrice = g_nDecAmount = 0;
        g_nVatRound = 1;
        g_nBaseQty = 1;
        g_nCheckReceive = 1;
        g_bUseETax = false;
        g_bCheckVatBaseAuto = false;
        g_sAppName = QStringLiteral("FaultTable");
        db = std::make_unique<TestDb>(QString(), true);
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db->name()));
        db->execText(u("UPDATE office SET compname = '본사', compsn = '%1', email = 'office@corp.example' WHERE code = 1").arg(kSupplier));
        db->execText(u("INSERT INTO customer (code, compname, compalias, compsn, ceoname, taxmode, part, email, addr1) "
                       "VALUES ('000001', '가나상사', '가나상사', '%1', '김대표', 2, 2, 'buyer@corp.example', '서울시')")
                         .arg(kBuyer));
    }

    void TearDown() override
    {
        sale.reset();
        estimate.reset();
        tax.reset();
        toConvert.reset();
        toSum.reset();
        clearAll.reset();
        import.reset();
        mdb::SetTableReader(nullptr);
        scoped.reset();
        service.reset();
        serviceDb.reset();
        DBClose();
        db.reset();
        g_sUserCode.clear();
    }

    // ---- the units ---------------------------------------------------------------

    void arrange(Unit unit)
    {
        switch (unit) {
        case Unit::Conversion:
            statement(u("240520070001"), {"A", "B"});
            sale = std::make_unique<statements::FrmSlip_sale>();
            ASSERT_TRUE(sale->LoadSale(u("240520070001")));
            toConvert = std::make_unique<statements::FrmSaleToTax>();
            toConvert->Load(sale.get());
            break;
        case Unit::PeriodSum:
            statement(u("240503070001"), {"A", "B"});
            statement(u("240504070001"), {"C"});
            toSum = std::make_unique<statements::FrmSaleSumToTax>();
            toSum->fbCust->setText(u("가나상사"));
            toSum->fbCust->setCode(u("000001"));
            toSum->hmDate->SetText1(u("2024-05-01"));
            toSum->hmDate->SetText2(u("2024-05-31"));
            toSum->hdField0->SetText(u("2024-05-31"));
            break;
        case Unit::InvoiceDelete:
            db->exec("INSERT INTO taxlist_m (code, ocode, part, immd, ccode, issuedate) VALUES ('240520070009', 1, 1, 0, '000001', '2024-05-20')");
            db->exec("INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) VALUES ('240520070009', 1, 'A', 1, 1000, 1000, 100)");
            statement(u("240520070001"), {"A"}, u("240520070009"));
            tax = std::make_unique<taxinvoice::FrmSlip_tax>();
            showActive(tax.get());
            ASSERT_EQ(tax->list().text(7, 1), u("240520070009"));
            break;
        case Unit::LineDelete:
            statement(u("240520070001"), {"A", "B", "C"});
            sale = std::make_unique<statements::FrmSlip_sale>();
            showActive(sale.get());
            ASSERT_TRUE(sale->LoadSale(u("240520070001")));
            break;
        case Unit::EstimateLine:
            db->execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, amount) VALUES ('240520070001', 1, '000001', "
                           "'2024-05-20', 2000);"
                           "INSERT INTO estimate_d (mcode, seq, pcode, pname, qnt, price, amount) VALUES "
                           "('240520070001', 1, '000000', 'A', 1, 1000, 1000), ('240520070001', 2, '000000', 'B', 1, 1000, 1000)"));
            estimate = std::make_unique<estimates::FrmSlip_esti>();
            showActive(estimate.get());
            estimate->DispData(u("240520070001"));
            ASSERT_EQ(estimate->code(), u("240520070001"));
            break;
        case Unit::WorkDocuments:
            g_sUserCode = QStringLiteral("00");
            ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), kPassword));
            statement(u("240520070001"), {"A"});
            db->execText(u("INSERT INTO cashbook (ocode, sdate, acntname, income) VALUES (1, '2024-05-20', '매출', 10);"
                           "INSERT INTO estimate_m (code, ocode, ccode) VALUES ('E1', 1, '000001');"
                           "INSERT INTO estimate_d (mcode, seq, pname) VALUES ('E1', 1, '공책');"
                           "INSERT INTO taxlist_m (code, ocode, ccode) VALUES ('T1', 1, '000001');"
                           "INSERT INTO taxlist_d (code, seq) VALUES ('T1', 1)"));
            clearAll = std::make_unique<tools::FrmTool_ClearAll>();
            clearAll->show();
            break;
        case Unit::Import:
            arrangeImport();
            break;
        case Unit::MailIssue:
            serviceDb = std::make_unique<testsupport::ServiceDb>();
            serviceDb->addMember(kSupplier, QStringLiteral("pw"), 10);
            service = std::make_unique<VerifiedService>();
            service->verify(kSupplier);
            scoped = std::make_unique<testsupport::ScopedETaxDB>(service.get());
            db->exec("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate) "
                     "VALUES ('240520070009', 12, 3, 7, 1, 1, '000001', '2024-05-20')");
            db->exec("INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                     "VALUES ('240520070009', 1, '05-20', 'A', 1, 1000, 1000, 100)");
            tax = std::make_unique<taxinvoice::FrmSlip_tax>();
            showActive(tax.get());
            break;
        }
    }

    void arrangeImport()
    {
        g_sUserCode = QStringLiteral("01");
        ASSERT_TRUE(SetUserPassword(QStringLiteral("00"), kPassword));
        db->execText(u("INSERT INTO product_m (code, name) VALUES ('P9', '옛상품');"
                       "INSERT INTO customer (code, ocode, compname) VALUES ('OLD1', 1, '옛거래처');"
                       "INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240101000001', 1, 'OLD1', '2024-01-01');"
                       "INSERT INTO sale_d (code, seq, pname) VALUES ('240101000001', 1, '옛품목')"));
        folder = tmp.path() + u("/old");
        QDir().mkpath(folder);
        settings::SaveSetting(u("세금계산서"), u("환경설정"), u("db경로"), folder);
        for (const char* name : {"dbbasic.mdb", "dbBill.mdb"}) {
            QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        mdb::SetTableReader([](const QString& path, const QString& name, localstore::Table& out, QString* error) {
            const QString key = QFileInfo(path).fileName().toLower() + QLatin1Char('/') + name.toLower();
            auto table = [&](QStringList cols, QList<QStringList> rows) {
                out.columns = std::move(cols);
                out.rows = std::move(rows);
                return true;
            };
            if (key == u("dbbasic.mdb/product"))
                return table({"CODE", "pname", "pnorm", "unit", "buyprice", "saleprice", "bigo", "etc"},
                             {{u("P001"), u("공책"), u("A4"), u("권"), u("1000"), u("1500"), u(""), u("")}});
            if (key == u("dbbasic.mdb/trader"))
                return table({"code", "c_name", "u_name", "serial", "phone", "fax", "hphone", "post", "addr1", "addr2",
                              "status", "item", "bigo"},
                             {{u("C001"), u("가나"), u("홍길동"), u("123-45-67890"), u(""), u(""), u(""), u(""), u("서울시"),
                               u(""), u(""), u(""), u("")}});
            if (key == u("dbbill.mdb/master"))
                return table({"billno", "billdate", "ccode"}, {{u("7"), u("2007-03-15 00:00:00"), u("C001")}});
            if (key == u("dbbill.mdb/detail"))
                return table({"billno", "billseq", "pname", "unit", "quant", "price", "amount", "vat"},
                             {{u("7"), u("1"), u("연필"), u("자루"), u("3"), u("100"), u("300"), u("30")}});
            if (error) *error = u("'%1' 테이블이 없습니다.").arg(name);
            return false;
        });
    }

    // Runs the unit's work as the user starts it; answers the questions with
    // their defaults (Yes where the work asks to go on).
    void act(Unit unit)
    {
        switch (unit) {
        case Unit::Conversion: toConvert->MakeTaxInvoice(); break;
        case Unit::PeriodSum: toSum->MakeTaxInvoice(0); break;
        case Unit::InvoiceDelete:
            tax->list().setActiveCell(1, 1);
            presenter().answer({msg::vbYes});
            tax->DeleteInvoice();
            break;
        case Unit::LineDelete:
            sale->detail().setActiveCell(2, 2);
            presenter().answer({msg::vbYes});
            sale->DeleteLine();
            break;
        case Unit::EstimateLine:
            // Line 2's quantity, typed and ended with Enter.
            estimate->spList->setFocus();
            testsupport::typeIntoCell(estimate->spList, 3, 2, u("3"));
            break;
        case Unit::WorkDocuments:
            presenter().answer({msg::vbYes});
            clearAll->htPwd->setText(kPassword);
            clearAll->btnDelete_Click();
            break;
        case Unit::Import:
            import = std::make_unique<tools::FrmImpOldVer>();
            import->show();
            for (int i = 0; i < 3; ++i) import->List1->item(i)->setCheckState(Qt::Checked);
            import->txtPwd->setText(kPassword);
            presenter().answer({msg::vbYes});
            import->btnOK_Click();
            break;
        case Unit::MailIssue: tax->PrintFromSale(u("240520070009"), 1); break;
        }
    }

    // What the database holds of the unit: "all", "none", or the counts.
    QString state(Unit unit)
    {
        auto v = [this](const char* sql) { return db->value(u(sql)); };
        QString s;
        switch (unit) {
        case Unit::Conversion:
            s = v("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM taxlist_m), (SELECT COUNT(*) FROM taxlist_d), "
                  "(SELECT COUNT(*) FROM sale_m WHERE taxlistno IN (SELECT code FROM taxlist_m)), "
                  "(SELECT COUNT(*) FROM sale_m WHERE taxlistno <> ''))");
            return s == u("1/1/1/1") ? u("all") : s == u("0/0/0/0") ? u("none") : s;
        case Unit::PeriodSum:
            s = v("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM taxlist_m), (SELECT COUNT(*) FROM taxlist_d), "
                  "(SELECT COUNT(*) FROM sale_m WHERE taxlistno IN (SELECT code FROM taxlist_m)), "
                  "(SELECT COUNT(*) FROM sale_m WHERE taxlistno <> ''))");
            return s == u("1/1/2/2") ? u("all") : s == u("0/0/0/0") ? u("none") : s;
        case Unit::InvoiceDelete:
            s = v("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM taxlist_m), (SELECT COUNT(*) FROM taxlist_d), "
                  "(SELECT taxlistno FROM sale_m))");
            return s == u("0/0/") ? u("all") : s == u("1/1/240520070009") ? u("none") : s;
        case Unit::LineDelete:
            s = v("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname) ORDER BY seq) FROM sale_d");
            return s == u("1:A,2:C") ? u("all") : s == u("1:A,2:B,3:C") ? u("none") : s;
        case Unit::EstimateLine:
            // The lines (seq:quantity:amount), the total, and whether the total is their sum.
            s = v("SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(CONCAT(seq, ':', CAST(qnt AS SIGNED), ':', CAST(amount AS SIGNED)) "
                  "ORDER BY seq) FROM estimate_d), CAST(amount AS SIGNED), amount = (SELECT SUM(amount) FROM estimate_d)) "
                  "FROM estimate_m");
            return s == u("1:1:1000,2:3:3000/4000/1") ? u("all") : s == u("1:1:1000,2:1:1000/2000/1") ? u("none") : s;
        case Unit::WorkDocuments:
            s = v("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM sale_m), (SELECT COUNT(*) FROM sale_d), "
                  "(SELECT COUNT(*) FROM cashbook), (SELECT COUNT(*) FROM estimate_m), (SELECT COUNT(*) FROM taxlist_m))");
            return s == u("0/0/0/0/0") ? u("all") : s == u("1/1/1/1/1") ? u("none") : s;
        case Unit::Import:
            s = v("SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(code ORDER BY code) FROM product_m), "
                  "(SELECT GROUP_CONCAT(code ORDER BY code) FROM customer), (SELECT GROUP_CONCAT(ccode) FROM sale_m), "
                  "(SELECT GROUP_CONCAT(pname) FROM sale_d), (SELECT COUNT(*) FROM product_d))");
            return s == u("000000,P001/C001/C001/연필/1") ? u("all") : s == u("000000,P9/000001,OLD1/OLD1/옛품목/0") ? u("none") : s;
        case Unit::MailIssue:
            s = serviceDb->root().value(u("SELECT CONCAT_WS('/', (SELECT COUNT(*) FROM bill_publish), "
                                          "(SELECT leftpoint FROM bill_velan))"));
            return s == u("1/9") ? u("all") : s == u("0/10") ? u("none") : s;
        }
        return s;
    }

    // What the window told the user about the work.
    Told told(Unit unit)
    {
        const QStringList texts = presenter().texts();
        const auto any = [&](const QString& part) {
            for (const QString& t : texts)
                if (t.contains(part)) return true;
            return false;
        };
        if (any(u("확인하지 못했습니다"))) return Told::Unknown;
        switch (unit) {
        case Unit::Conversion: return toConvert->TaxNo().isEmpty() ? Told::NotDone : Told::Done;
        case Unit::PeriodSum: return toSum->TaxNo().isEmpty() ? Told::NotDone : Told::Done;
        case Unit::InvoiceDelete:
        case Unit::LineDelete: return any(u("삭제도중 오류가")) ? Told::NotDone : Told::Done;
        case Unit::EstimateLine: return any(u("자료를 수정하는 중 오류가 발생했습니다.")) ? Told::NotDone : Told::Done;
        case Unit::WorkDocuments:
            if (any(u("삭제가 완료되었습니다."))) return Told::Done;
            return any(u("자료는 삭제 전 그대로입니다.")) ? Told::NotDone : Told::Unknown;
        case Unit::Import:
            if (any(u("자료 복사가 완료 되었습니다."))) return Told::Done;
            return any(u("데이터베이스는 작업 전과 같습니다.")) ? Told::NotDone : Told::Unknown;
        case Unit::MailIssue:
            if (any(u("전자세금계산서가 거래처 e메일로 전송되었습니다."))) return Told::Done;
            return any(u("전자계산서 처리도중 오류가 발생했습니다.")) ? Told::NotDone : Told::Unknown;
        }
        return Told::Unknown;
    }

    // The line grid of the statement window shows what the database holds.
    void expectGridAsStored()
    {
        QStringList shown;
        for (int r = 1; r < sale->detail().maxRows(); ++r)
            if (!sale->detail().text(2, r).isEmpty()) shown << QStringLiteral("%1:%2").arg(r).arg(sale->detail().text(2, r));
        EXPECT_EQ(shown.join(QLatin1Char(',')), db->value(u("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname) ORDER BY seq) FROM sale_d")));
    }

    // The estimate window shows what the database holds: line 2's quantity
    // and amount, and the total.
    void expectEstimateAsStored()
    {
        const spread::Spread& sp = estimate->sheet();
        EXPECT_EQ(QStringLiteral("%1:%2/%3").arg(sp.text(3, 2), sp.text(6, 2), estimate->htField[4]->Text()),
                  db->value(u("SELECT CONCAT(CAST(d.qnt AS SIGNED), ':', CAST(d.amount AS SIGNED), '/', CAST(m.amount AS SIGNED)) "
                              "FROM estimate_m m JOIN estimate_d d ON d.mcode = m.code AND d.seq = 2")));
    }

    // The target of a kill: the connection the unit runs on.
    unsigned long unitConnection(Unit unit)
    {
        cMySQL* c = unit == Unit::MailIssue ? g_oETaxDB->connection() : &WriteDB();
        return c ? unsigned(c->thread_id()) : 0;
    }

    // The case: the fault right before the unit's statement `p.index`.
    void run(const Point& p, Fault fault, qint64 serverPid)
    {
        const Unit unit = p.unit->unit;
        const TodayOverride today(QDate(2024, 5, 20));
        testsupport::PickStandIns picks;
        arrange(unit);
        if (HasFatalFailure()) return;
        ASSERT_EQ(state(unit), u("none"));
        presenter().reset();

        int seen = -1;   // statements of the unit seen so far, from its first
        std::size_t passed = 0;   // statements of `after` sent so far
        bool fired = false;
        QString hit;
        std::thread resume;
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            const std::vector<const char*>& after = p.unit->after;
            if (passed < after.size()) {
                if (sql.startsWith(QString::fromLatin1(after[passed]))) ++passed;
                return;
            }
            if (seen < 0 && !sql.startsWith(QStringLiteral("START TRANSACTION"))) return;
            if (++seen != p.index || fired) return;
            fired = true;
            hit = sql;
            if (fault == Fault::Kill) {
                killThread(unitConnection(unit));
            } else {
                ::kill(pid_t(serverPid), SIGSTOP);
                // The server answers again a little after the time-out.
                resume = std::thread([serverPid] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(g_nDBTimeout * 1000 + 700));
                    ::kill(pid_t(serverPid), SIGCONT);
                });
            }
        });
        act(unit);
        cMySQL::setStatementObserver(previous);
        if (resume.joinable()) resume.join();

        ASSERT_TRUE(fired) << "the unit sent " << seen + 1 << " statements";
        EXPECT_TRUE(hit.startsWith(QString::fromLatin1(p.unit->statements[size_t(p.index)]))) << hit.toStdString();
        const QString held = state(unit);
        const Told said = told(unit);
        SCOPED_TRACE(presenter().texts().join(QLatin1Char('|')).toStdString());
        EXPECT_TRUE(held == u("all") || held == u("none")) << "the database holds part of the unit: " << held.toStdString();
        EXPECT_NE(said, Told::Unknown) << "the server answered again: the outcome can be known";
        EXPECT_EQ(said == Told::Done, held == u("all")) << "told " << toldName(said) << ", holding " << held.toStdString();
        if (unit == Unit::LineDelete) expectGridAsStored();
        if (unit == Unit::EstimateLine) expectEstimateAsStored();

        // The same window does the work when asked again.
        if (held == u("none")) {
            presenter().reset();
            act(unit);
            EXPECT_EQ(state(unit), u("all"));
            EXPECT_EQ(told(unit), Told::Done) << presenter().texts().join(QLatin1Char('|')).toStdString();
            if (unit == Unit::LineDelete) expectGridAsStored();
            if (unit == Unit::EstimateLine) expectEstimateAsStored();
        }
    }

    // A statement of customer 000001 on 2024-05-xx with a line per item (1 × 1000 + 100 each).
    void statement(const QString& code, std::initializer_list<const char*> items, const QString& taxlistno = QString())
    {
        db->execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, taxlistno) VALUES ('%1', 1, '000001', '2024-05-%2', '%3')")
                         .arg(code, code.mid(4, 2), taxlistno));
        int seq = 0;
        for (const char* item : items)
            db->execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                           "VALUES ('%1', %2, '%3', 'EA', 1, 1000, 1000, 100)")
                             .arg(code, QString::number(++seq), u(item)));
    }

    std::unique_ptr<TestDb> db;
    std::unique_ptr<statements::FrmSlip_sale> sale;
    std::unique_ptr<estimates::FrmSlip_esti> estimate;
    std::unique_ptr<statements::FrmSaleToTax> toConvert;
    std::unique_ptr<statements::FrmSaleSumToTax> toSum;
    std::unique_ptr<taxinvoice::FrmSlip_tax> tax;
    std::unique_ptr<tools::FrmTool_ClearAll> clearAll;
    std::unique_ptr<tools::FrmImpOldVer> import;
    std::unique_ptr<testsupport::ServiceDb> serviceDb;
    std::unique_ptr<VerifiedService> service;
    std::unique_ptr<testsupport::ScopedETaxDB> scoped;
    QTemporaryDir tmp;
    QString folder;
};

// The connection killed from another connection right before the statement
// (on the shared test server: the kill reaches the unit's connection only).
class KillFaults : public FaultTable {};

TEST_P(KillFaults, Case) { run(GetParam(), Fault::Kill, 0); }

// The server frozen right before the statement, past the time-out of 2
// seconds, then running on. One private server for all cases of a process.
class FreezeFaults : public FaultTable {
protected:
    static void SetUpTestSuite()
    {
        server = new testsupport::PrivateServer;
        if (server->ok() && server->start()) TestDb::setSocketOverride(server->socket());
    }
    static void TearDownTestSuite()
    {
        TestDb::setSocketOverride(QString());
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(TestDb::socketOverridden()) << "the private server did not start";
        g_nDBTimeout = 2;
        FaultTable::SetUp();
    }
    void TearDown() override
    {
        FaultTable::TearDown();
        g_nDBTimeout = cMySQL::kDefaultTimeout;
    }
    static inline testsupport::PrivateServer* server = nullptr;
};

TEST_P(FreezeFaults, Case) { run(GetParam(), Fault::Freeze, server->pid()); }

INSTANTIATE_TEST_SUITE_P(Table, KillFaults, ::testing::ValuesIn(points()), pointName);
INSTANTIATE_TEST_SUITE_P(Table, FreezeFaults, ::testing::ValuesIn(points()), pointName);

} // namespace

namespace {

// The server gone at COMMIT of a new statement's first line (header and
// line): the window cannot ask what it holds, says so, and keeps the try.
// Once the server is back, the next save asks first: when nothing was stored
// the line is saved anew; when the server had committed the try (played here
// by storing its statements), that statement is taken and its line written
// over, never a second statement.
TEST(UnknownOutcome, TheNextSaveAsksTheServerFirst)
{
    testsupport::PrivateServer server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(server.start());
    TestDb::setSocketOverride(server.socket());
    struct Restore {
        ~Restore()
        {
            DBClose();
            TestDb::setSocketOverride(QString());
        }
    } restore;
    const TodayOverride today(QDate(2024, 5, 20));
    g_nOfficeCode = 1;
    g_sUserCode = QStringLiteral("07");
    g_nDecQty = g_nDecPrice = g_nDecAmount = 0;
    g_nVatRound = 1;
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "the server had committed it" : "nothing stored");
        presenter().reset();
        TestDb db(QStringLiteral("unknown_%1").arg(int(committed)), true);
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.execText(u("INSERT INTO customer (code, compname, compalias, taxmode, part) VALUES ('000001', '가나상사', '가나상사', 2, 1)"));
        testsupport::PickStandIns picks;
        statements::FrmSlip_sale w;
        showActive(&w);
        picks.cust.count = 1;
        picks.cust.single = testsupport::rec({u("000001"), u("가나상사")});
        w.fbCust->setText(u("가나상사"));
        w.fbCust->txtName()->setFocus();
        QTest::keyClick(w.fbCust->txtName(), Qt::Key_Return);
        // A restart long after the start: the server is told apart from the old one.
        QThread::msleep(3000);

        QStringList unit;   // the unit's writes, to play a server that committed them
        bool stopped = false;
        cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO"))) unit << sql;
            if (!stopped && sql == QStringLiteral("COMMIT")) {
                stopped = true;
                server.stop();
            }
        });
        picks.prod.count = 1;
        picks.prod.single = testsupport::rec({u("000010"), u("사과"), QString(), QString(), u("1000"), u("EA")});
        w.detail().setActiveCell(2, 1);
        testsupport::typeIntoGrid(w.spDetl, u("사과"));
        cMySQL::setStatementObserver(previous);
        ASSERT_TRUE(stopped);
        EXPECT_TRUE(presenter().last().text.startsWith(u("데이터베이스 서버가 응답하지 않아 명세표 저장 작업이 저장되었는지 확인하지 못했습니다.")))
            << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.SlipCode(), QString()) << "not taken for stored";

        ASSERT_TRUE(server.start());
        ASSERT_EQ(unit.size(), 3) << unit.join(QLatin1Char('\n')).toStdString();   // marker, header, line
        if (committed) {
            for (const QString& sql : unit) ASSERT_TRUE(SQLExecuteChecked(sql));
            // With the identity the unit read for its header: the first of
            // the fresh table.
            ASSERT_TRUE(SQLExecuteChecked(u("UPDATE sale_m SET ident = 1")));
        }
        presenter().reset();
        StatementRecorder sent;
        picks.prod.single = testsupport::rec({u("000011"), u("배"), QString(), QString(), u("2000"), u("EA")});
        w.detail().setActiveCell(2, 1);
        testsupport::typeIntoGrid(w.spDetl, u("배"));
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_GE(sent.count(QStringLiteral("SELECT COUNT(*) FROM unit_marks")), 1) << "the server is asked first";
        EXPECT_FALSE(w.SlipCode().isEmpty());
        // The program's connection (the test's own ended with the server).
        EXPECT_EQ(GetSQLResult(u("SELECT CONCAT((SELECT COUNT(*) FROM sale_m), '/', (SELECT GROUP_CONCAT(pname) FROM sale_d), '/', "
                                 "(SELECT COUNT(*) FROM sale_m WHERE code = '%1'))")
                                   .arg(w.SlipCode())),
                  u("1/배/1"));
        DBClose();
    }
}

} // namespace
