// Every write outside the documents' units of work, one table: each is made
// as the user makes it (a line typed in the cash book's grid, a cell edited,
// an account saved, a schedule entry saved, a product, class, office or
// customer saved, a member of the e-invoice service joined, a password
// changed, a row deleted …) through a proxy that cuts it at one point:
//   - the connection killed right before the write (it goes out on a dead
//     connection: the server, asked, holds nothing of it);
//   - the server stopped before the entry (the write never goes out);
//   - the write's answer dropped after the server carried it out (inside a
//     unit of work the transaction then never commits, unless the unit went
//     out whole with its COMMIT);
//   - the COMMIT's answer dropped after the server committed (units only);
//   - the answer dropped and the server gone, so that it cannot be asked.
// What the user is told matches what the server holds, in one box with its
// cause; and the same entry made again once the server is back leaves
// exactly one row.
#include "ETaxDBStandIn.h"
#include "GaleraCluster.h"
#include "LoopbackProxy.h"
#include "LostWriteCuts.h"
#include "ScriptedPresenter.h"
#include "ServiceFixtures.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/FrmAcnt_save.h"
#include "cashbook/FrmAcnt_sel.h"
#include "cashbook/FrmSlip_inout.h"
#include "controls/ZRText.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/RowWrite.h"
#include "core/db/UserPassword.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "core/ui/PickWindows.h"
#include "etax/ETaxJoinLogic.h"
#include "etax/ETaxLoginLogic.h"
#include "etax/ETaxManageLogic.h"
#include "etax/FrmETax_manage.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/OfficeStore.h"
#include "masterdata/ProdClassStore.h"
#include "masterdata/ProductStore.h"
#include "platform/SettingsStore.h"
#include "shell/LoginLogic.h"
#include "tools/FrmTool_SCED.h"
#include "tools/FrmTool_SCED_sub.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using testsupport::presenter;
using testsupport::TestDb;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kNotSaved = u("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
const QString kCannotDelete = u("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");
const QString kMember = QStringLiteral("220-81-62517");

class LostWriteBase;

// One write as the user makes it, in the window (or the logic behind a
// window) that makes it.
class Entry {
public:
    virtual ~Entry() = default;
    // Makes the entry (the same again for a retry).
    virtual void make() = 0;
    // Whether the window shows the entry as stored, as the server holds it.
    virtual bool shownStored() = 0;
    // What the window shows of the entries (in the format of the row's
    // shownSql over what the server holds).
    virtual QString shown() { return QString(); }
    // The connection the write goes out on.
    virtual cMySQL& connection() { return WriteDB(); }
};

struct Path {
    const char* name;
    const char* statement;   // the write's beginning as sent
    bool unit;               // it runs as a unit of work (with a COMMIT)
    bool service;            // on the e-invoice service's database
    const char* check;       // what the server holds of it
    const char* stored;      // check's answer once the entry is stored
    const char* unstored;    // and while it is not
    QString notSaved;        // what follows the cause when nothing was stored
    const char* work;        // the work an unknown outcome names
    QStringList asked;       // the questions the entry asks (answered Yes) before its write
    // What the entry made again tells when the server holds it already (the
    // message of a delete that finds nothing left, of an update that changes
    // nothing).
    QStringList retryTold = {};
    std::function<std::unique_ptr<Entry>(LostWriteBase&)> open = {};
    // The window keeps the entry as the user made it when it was not stored
    // (told so): the finished box of a schedule entry.
    bool keepsEntry = false;
    // What a stored entry tells (its success message; notices aside).
    QStringList done = {};
    // What the server holds while the outcome is unknown, when that is not
    // all of the stored entry (what follows the write waits for the retry).
    const char* whileUnknown = nullptr;
    // The unit goes out whole, its write with its COMMIT in one request: the
    // write's answer is the COMMIT's.
    bool sentWhole = false;
};

const std::vector<Path>& paths();

using Case = CutCase<Path>;

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const Path& p : paths())
        for (Cut c : {Cut::Killed, Cut::Stopped, Cut::AnswerLost, Cut::CommitLost, Cut::ServerGone}) {
            if (c == Cut::CommitLost && !p.unit) continue;
            // The service's reads before its writes go the same way: a
            // stopped service is a failed read, not a write's.
            if (c == Cut::Stopped && p.service) continue;
            out.push_back({&p, c});
        }
    return out;
}

// What the user hears of the entry.
enum class Told { Stored, NotStored, Unknown };

Told expected(const Path& p, Cut c)
{
    switch (c) {
    case Cut::Killed:
    case Cut::Stopped: return Told::NotStored;
    // Inside a unit the statement carried out is undone with the
    // transaction that never commits.
    case Cut::AnswerLost: return p.unit && !p.sentWhole ? Told::NotStored : Told::Stored;
    case Cut::CommitLost: return Told::Stored;
    case Cut::ServerGone: return Told::Unknown;
    }
    return Told::NotStored;
}

class LostWriteBase : public ::testing::Test {
public:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_nDecAmount = 0;
        g_sAppName = QStringLiteral("LostWrite");
        setNowForTests(QDateTime(QDate(2024, 4, 15), QTime(15, 5, 7)));
        ASSERT_TRUE(proxy.ok());
        // Writes through the proxy, reads straight to the server.
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name(), TestDb::socket()));
        db.execText(u("UPDATE office SET compname = '본사', compsn = '%1' WHERE code = 1").arg(kMember));
    }
    void TearDown() override
    {
        entry.reset();
        scoped.reset();
        etaxDb.reset();
        service.reset();
        proxy.refuseConnections(false);
        DBClose();
        setNowForTests(QDateTime());
        g_sUserCode.clear();
    }

    // The e-invoice service's database, reached through the proxy, with the
    // office's member verified.
    void useService()
    {
        service = std::make_unique<testsupport::ServiceDb>();
        service->addMember(kMember, QStringLiteral("pw"), 10);
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxDB_Host"), proxy.address());
        etaxDb = std::make_unique<VerifiedService>();
        etaxDb->verify(kMember);
        scoped = std::make_unique<testsupport::ScopedETaxDB>(etaxDb.get());
    }
    QString serviceValue(const QString& sql) { return service->root().value(sql); }

    // The entry made with its answer lost (a unit's COMMIT's, else the answer
    // to the write beginning with `statement`) and the address then on no
    // server: told unknown. The address is back on the server afterwards.
    void saveUnknown(bool unit, const char* statement)
    {
        const QString nowhere = QDir::temp().filePath(QStringLiteral("no-such-server.sock"));
        if (unit) proxy.dropNextCommitAnswer(nowhere);
        else proxy.dropNextAnswerTo(QByteArray(statement), nowhere);
        presenter().reset();
        entry->make();
        ASSERT_TRUE(proxy.commitAnswerDropped());
        ASSERT_EQ(presenter().texts(), QStringList{unknownText("자료 저장")});
        proxy.setBackend(TestDb::socket());
    }

    struct VerifiedService : ETaxDB {
        void verify(const QString& n) { addVerified(n); }
    };

    TestDb db{QString(), true};
    testsupport::LoopbackProxy proxy{TestDb::socket()};
    std::unique_ptr<testsupport::ServiceDb> service;
    std::unique_ptr<VerifiedService> etaxDb;
    std::unique_ptr<testsupport::ScopedETaxDB> scoped;
    std::unique_ptr<Entry> entry;
};

class LostWrite : public LostWriteBase, public ::testing::WithParamInterface<Case> {};

// ---- the cash book ------------------------------------------------------------

enum { Key = 1, Acnt = 7, Outlay = 9, Balance = 11 };

class CashBook : public Entry {
public:
    explicit CashBook(LostWriteBase& t) : m_t(t)
    {
        w = std::make_unique<cashbook::FrmSlip_inout>();
        showActive(w.get());
        QApplication::processEvents();
    }
    // Types into a cell as a user does (the first key starts the edit), then Enter.
    void type(int col, int row, const QString& text)
    {
        w->list().setActiveCell(col, row);
        w->spList->setFocus();
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(target(), Qt::Key_Return);
    }
    QWidget* target() { return w->spList->editor() ? static_cast<QWidget*>(w->spList->editor()) : static_cast<QWidget*>(w->spList); }
    QString storedCode() { return m_t.db.value(QStringLiteral("SELECT MAX(code) FROM cashbook")); }
    // The lines listed (each as line() gives it, ";" between), then the
    // entry row's code and account.
    QString shown() override
    {
        const spread::Spread& sp = w->list();
        QStringList lines;
        for (int r = 2; r < sp.maxRows(); ++r) lines << line(r);
        return lines.join(u(";")) + u(";entry=") + sp.text(Key, sp.maxRows()) + u("/") + sp.text(Acnt, sp.maxRows());
    }
    // A listed line: "code|date|account|outlay".
    virtual QString line(int r)
    {
        const spread::Spread& sp = w->list();
        return sp.text(Key, r) + u("|") + sp.text(2, r) + u("|") + sp.text(Acnt, r) + u("|") + sp.decimal(Outlay, r).toString();
    }

    LostWriteBase& m_t;
    std::unique_ptr<cashbook::FrmSlip_inout> w;
};

// A new line: the account typed on the entry row (naming one account).
class CashBookNewLine : public CashBook {
public:
    using CashBook::CashBook;
    void make() override { type(Acnt, w->list().maxRows(), u("가스")); }
    bool shownStored() override
    {
        const spread::Spread& sp = w->list();
        return sp.maxRows() == 3 && sp.text(Key, 2) == storedCode() && sp.text(Acnt, 2) == u("가스비")
            && sp.text(Acnt, 3).isEmpty() && sp.text(Key, 3).isEmpty();
    }
};

// New lines with the balances the window shows: a line is
// "code|account|outlay|balance" (a blank balance cell as nothing).
class CashBookBalances : public CashBookNewLine {
public:
    using CashBookNewLine::CashBookNewLine;
    QString line(int r) override
    {
        const spread::Spread& sp = w->list();
        return sp.text(Key, r) + u("|") + sp.text(Acnt, r) + u("|") + sp.decimal(Outlay, r).toString() + u("|")
            + sp.text(Balance, r);
    }
};

// A line's payment: 500 typed over 100.
class CashBookEdit : public CashBook {
public:
    using CashBook::CashBook;
    void make() override { type(Outlay, 2, u("500")); }
    bool shownStored() override { return w->list().text(Outlay, 2) == u("500") && w->list().text(Balance, 2) == u("-500"); }
};

// A line deleted (F4 on it, Yes).
class CashBookDelete : public CashBook {
public:
    using CashBook::CashBook;
    void make() override
    {
        w->list().setActiveCell(Acnt, 2);
        presenter().answer({msg::vbYes});
        QTest::keyClick(w->spList, Qt::Key_F4);
    }
    bool shownStored() override { return w->list().maxRows() == 2 && w->list().text(Key, 2).isEmpty(); }
};

// ---- the accounts -------------------------------------------------------------

class AccountSave : public Entry {
public:
    AccountSave(LostWriteBase& t, bool edit) : m_t(t)
    {
        w = std::make_unique<cashbook::FrmAcnt_save>();
        const QString code = edit ? m_t.db.value(QStringLiteral("SELECT code FROM accounts")) : QString();
        w->SetFormMode(edit ? cashbook::FrmAcnt_save::fmEdit : cashbook::FrmAcnt_save::fmNew, nullptr, code);
        w->show();
    }
    void make() override
    {
        w->cboGubun->setCurrentIndex(1);
        w->htField1->setText(u("교제비"));
        w->btnSave->click();
    }
    bool shownStored() override
    {
        return w->result() == QDialog::Accepted
            && QString::number(w->currentCode()) == m_t.db.value(QStringLiteral("SELECT code FROM accounts"));
    }
    QString shown() override
    {
        return QString::number(w->currentCode()) + u(":") + w->htField1->Text() + u("/")
            + QString::number(w->cboGubun->currentIndex());
    }

    LostWriteBase& m_t;
    std::unique_ptr<cashbook::FrmAcnt_save> w;
};

class AccountDelete : public Entry {
public:
    explicit AccountDelete(LostWriteBase&)
    {
        w = std::make_unique<cashbook::FrmAcnt_sel>();
        w->FindRecords(QString());
        w->show();
    }
    void make() override
    {
        w->list().setActiveCell(2, 1);
        presenter().answer({msg::vbYes});
        w->btnRecDel->click();
    }
    bool shownStored() override { return w->list().maxRows() == 0; }

    std::unique_ptr<cashbook::FrmAcnt_sel> w;
};

// ---- the schedule book --------------------------------------------------------

const QDate kDay(2024, 4, 15);

// The day dialog: a new entry, or the day's entry changed.
class ScheduleSave : public Entry {
public:
    ScheduleSave(LostWriteBase& t, bool edit) : m_t(t)
    {
        d = std::make_unique<tools::FrmTool_SCED_sub>();
        d->SetDate(kDay, !edit);
    }
    void make() override
    {
        d->txtMemo->setPlainText(u("납품"));
        d->btnSave_Click();
    }
    bool shownStored() override
    {
        const spread::Spread& sp = d->list();
        return sp.maxRows() == 1 && sp.text(4, 1) == u("납품") && sp.text(5, 1) == m_t.db.value(QStringLiteral("SELECT seq FROM schedules"));
    }
    // The day's list ("seq:note", ";" between).
    QString shown() override
    {
        const spread::Spread& sp = d->list();
        QStringList rows;
        for (int r = 1; r <= sp.maxRows(); ++r) rows << sp.text(5, r) + u(":") + sp.text(4, r);
        return rows.join(u(";"));
    }

    LostWriteBase& m_t;
    std::unique_ptr<tools::FrmTool_SCED_sub> d;
};

// The day's entry deleted in the day dialog (Yes), or ticked finished.
class ScheduleStep : public Entry {
public:
    ScheduleStep(LostWriteBase&, bool finish) : m_finish(finish)
    {
        d = std::make_unique<tools::FrmTool_SCED_sub>();
        d->SetDate(kDay, false);
    }
    void make() override
    {
        if (m_finish) {
            d->list().setText(1, 1, QStringLiteral("1"));
            d->FinishEntry(1);
            return;
        }
        presenter().answer({msg::vbYes});
        d->btnRecDel_Click();
    }
    bool shownStored() override { return m_finish ? d->list().text(1, 1) == QStringLiteral("1") : d->list().maxRows() == 0; }

    bool m_finish;
    std::unique_ptr<tools::FrmTool_SCED_sub> d;
};

// The month sheet: every entry of today deleted (Yes).
class ScheduleDayDelete : public Entry {
public:
    explicit ScheduleDayDelete(LostWriteBase&)
    {
        w = std::make_unique<tools::FrmTool_SCED>();
        showActive(w.get());
    }
    void make() override
    {
        presenter().answer({msg::vbYes});
        w->DeleteDay();
    }
    bool shownStored() override { return w->sheet().text(w->sheet().activeCol(), w->sheet().activeRow()).isEmpty(); }

    std::unique_ptr<tools::FrmTool_SCED> w;
};

// ---- master records (their edit windows' saves, with the window's pending save) ----

class MasterSave : public Entry {
public:
    explicit MasterSave(std::function<bool(PendingWrite&)> save) : m_save(std::move(save)) {}
    void make() override { m_saved = m_save(m_pending); }
    bool shownStored() override { return m_saved; }
    QString shown() override { return m_shown; }

    std::function<bool(PendingWrite&)> m_save;
    PendingWrite m_pending{QStringLiteral("자료 저장")};
    bool m_saved = false;
    // The record the save leaves in its window (after the save's own read back).
    QString m_shown;
};

std::unique_ptr<Entry> productSave(int mode)
{
    return std::make_unique<MasterSave>([mode](PendingWrite& pending) {
        masterdata::ProductRecord rec;
        rec.code = QStringLiteral("000001");
        rec.name = u("볼펜");
        rec.classcode = QStringLiteral("0001");
        rec.buyprice = Decimal::fromInt(800);
        rec.saleprice = Decimal::fromInt(1000);
        // A save of the same fields a second later changes the product's stamp.
        setNowForTests(Now().addSecs(1));
        return masterdata::SaveProduct(mode, rec, mode == pick::kModeNew, &pending);
    });
}

std::unique_ptr<Entry> classSave(int mode)
{
    return std::make_unique<MasterSave>([mode](PendingWrite& pending) {
        QString code = mode == pick::kModeNew ? QString() : QStringLiteral("0002");
        return masterdata::SaveProdClass(code, u("문구"), mode, mode == pick::kModeNew ? &pending : nullptr);
    });
}

std::unique_ptr<Entry> officeSave(int mode)
{
    return std::make_unique<MasterSave>([mode](PendingWrite& pending) {
        masterdata::OfficeRecord rec;
        rec.code = mode == pick::kModeNew ? 2 : 1;
        rec.compname = u("새지점");
        rec.compsn = kMember;
        return masterdata::SaveOffice(mode, rec, mode == pick::kModeNew, &pending);
    });
}

std::unique_ptr<Entry> customerSave(int mode)
{
    return std::make_unique<MasterSave>([mode](PendingWrite& pending) {
        masterdata::CustomerRecord rec;
        rec.code = QStringLiteral("000001");
        rec.compname = u("새상사");
        rec.compalias = u("새상사");
        return masterdata::SaveCustomer(mode, rec, mode == pick::kModeNew, &pending);
    });
}

// ---- the e-invoice service and the passwords ----------------------------------

// The logic of a window: whether it took the entry as done.
class LogicEntry : public Entry {
public:
    explicit LogicEntry(std::function<bool()> act) : m_act(std::move(act)) {}
    void make() override { m_done = m_act(); }
    bool shownStored() override { return m_done; }

    std::function<bool()> m_act;
    bool m_done = false;
};

class ServiceEntry : public LogicEntry {
public:
    using LogicEntry::LogicEntry;
    cMySQL& connection() override { return *g_oETaxDB->connection(); }
};

class ManageDelete : public ServiceEntry {
public:
    explicit ManageDelete(LostWriteBase&) : ServiceEntry(std::function<bool()>())
    {
        w = std::make_unique<etax::FrmETax_manage>();
        w->Query();
    }
    void make() override
    {
        w->list().setActiveCell(etax::MngCompName, 1);
        presenter().answer({msg::vbYes});
        w->DeleteRow();
    }
    bool shownStored() override
    {
        for (int r = 1; r <= w->list().maxRows(); ++r)
            if (etax::ManageRowIdx(w->list(), r) == 7) return false;
        return true;
    }

    std::unique_ptr<etax::FrmETax_manage> w;
};

// The user's password changed from "old" to `changed` in its window's logic.
std::unique_ptr<Entry> passwordChange(const QString& changed)
{
    EXPECT_TRUE(SetUserPassword(QStringLiteral("00"), QStringLiteral("old")));
    auto logic = std::make_shared<shell::LoginPwdLogic>();
    return std::make_unique<LogicEntry>([logic, changed] {
        return logic->Save(QStringLiteral("old"), changed, changed) == shell::LoginPwdLogic::Result::Changed;
    });
}

const std::vector<Path>& paths()
{
    static const std::vector<Path> all = {
        {"cashbook_line", "INSERT INTO cashbook", true, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(acntname), '')) FROM cashbook", "1:가스비", "0:", kNotSaved, "자료 저장",
         {},
         {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO accounts (name, section) VALUES ('가스비', 1)"));
             return std::make_unique<CashBookNewLine>(t);
         },
         false, {}, nullptr, true},
        {"cashbook_edit", "UPDATE cashbook", false, false, "SELECT CONCAT(COUNT(*), ':', CAST(outlay AS SIGNED)) FROM cashbook",
         "1:500", "1:100", kNotSaved, "자료 저장", {}, {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, outlay) "
                             "VALUES (1, '2024-04-15', 1, 1, '가스비', 100)"));
             return std::make_unique<CashBookEdit>(t);
         }},
        {"cashbook_delete", "DELETE FROM cashbook", false, false, "SELECT COUNT(*) FROM cashbook", "0", "1", kCannotDelete,
         "자료 삭제", {u("선택된 자료를 정말로 삭제 하시겠습니까?")}, {u("선택된 자료를 정말로 삭제 하시겠습니까?"), kCannotDelete},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, outlay) "
                             "VALUES (1, '2024-04-15', 1, 1, '가스비', 100)"));
             return std::make_unique<CashBookDelete>(t);
         }},
        {"account_new", "INSERT INTO accounts", true, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(name, '/', section), '')) FROM accounts", "1:교제비/1", "0:", kNotSaved,
         "자료 저장", {}, {}, [](LostWriteBase& t) { return std::make_unique<AccountSave>(t, false); }, false, {}, nullptr, true},
        {"account_edit", "UPDATE accounts", false, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(name, '/', section), '')) FROM accounts", "1:교제비/1", "1:접대비/0",
         kNotSaved, "자료 저장", {}, {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO accounts (name, section) VALUES ('접대비', 0)"));
             return std::make_unique<AccountSave>(t, true);
         }},
        {"account_delete", "DELETE FROM accounts", false, false, "SELECT COUNT(*) FROM accounts", "0", "1",
         u("코드[1]에 해당하는 자료를 삭제 할 수 없습니다."), "자료 삭제", {u("[접대비]를 정말로 삭제 하시겠습니까?")},
         {u("[접대비]를 정말로 삭제 하시겠습니까?"), u("코드[1]에 해당하는 자료를 삭제 할 수 없습니다.")},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO accounts (code, name, section) VALUES (1, '접대비', 1)"));
             return std::make_unique<AccountDelete>(t);
         }},
        {"schedule_new", "INSERT INTO schedules", true, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(`note`), '')) FROM schedules", "1:납품", "0:", kNotSaved, "자료 저장", {},
         {}, [](LostWriteBase& t) { return std::make_unique<ScheduleSave>(t, false); }, false, {}, nullptr, true},
        {"schedule_edit", "UPDATE schedules SET sdate", false, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(`note`), '')) FROM schedules", "1:납품", "1:방문", kNotSaved, "자료 저장",
         {}, {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO schedules (ocode, sdate, stime, `note`) VALUES (1, '2024-04-15', '', '방문')"));
             return std::make_unique<ScheduleSave>(t, true);
         }},
        {"schedule_finish", "UPDATE schedules SET hidden", false, false, "SELECT CONCAT(COUNT(*), ':', hidden) FROM schedules",
         "1:1", "1:0", u("종결처리도중 오류가 발생하였습니다."), "종결 처리", {}, {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO schedules (ocode, sdate, stime, `note`) VALUES (1, '2024-04-15', '', '방문')"));
             return std::make_unique<ScheduleStep>(t, true);
         },
         true},
        {"schedule_delete", "DELETE FROM schedules WHERE seq", false, false, "SELECT COUNT(*) FROM schedules", "0", "1",
         kCannotDelete, "자료 삭제", {u("선택된 자료를 정말로 삭제 하시겠습니까?")},
         {u("선택된 자료를 정말로 삭제 하시겠습니까?"), kCannotDelete},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO schedules (ocode, sdate, stime, `note`) VALUES (1, '2024-04-15', '', '방문')"));
             return std::make_unique<ScheduleStep>(t, false);
         }},
        {"schedule_day", "DELETE FROM schedules WHERE sdate", false, false, "SELECT COUNT(*) FROM schedules", "0", "2",
         kCannotDelete, "자료 삭제", {u("2024년 04월 15일의 전체 스케줄을 삭제하시겠습니까?")},
         {u("2024년 04월 15일의 전체 스케줄을 삭제하시겠습니까?"), kCannotDelete},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO schedules (ocode, sdate, stime, `note`) VALUES (1, '2024-04-15', '', '방문'), "
                             "(1, '2024-04-15', '', '납품')"));
             return std::make_unique<ScheduleDayDelete>(t);
         }},
        {"product_new", "INSERT INTO product_m", true, false,
         "SELECT CONCAT((SELECT COUNT(*) FROM product_m WHERE code <> '000000'), ':', "
         "(SELECT COUNT(*) FROM product_d WHERE pcode = '000001' AND saleprice = 1000))",
         "1:1", "0:0", kNotSaved, "자료 저장", {}, {},
         [](LostWriteBase&) { return productSave(pick::kModeNew); }},
        {"product_edit", "UPDATE product_m", true, false,
         "SELECT CONCAT(p.name, ':', CAST(d.saleprice AS SIGNED)) FROM product_m p JOIN product_d d ON d.pcode = p.code "
         "WHERE p.code = '000001'",
         "볼펜:1000", "연필:500", kNotSaved, "자료 저장", {}, {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO product_m (code, name, classcode) VALUES ('000001', '연필', '0001');"
                             "INSERT INTO product_d (pcode, ocode, saleprice) VALUES ('000001', 1, 500)"));
             return productSave(pick::kModeEdit);
         }},
        // (Class 0001 comes with every database.)
        {"class_new", "INSERT INTO pclass", false, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(code, '=', name), '')) FROM pclass WHERE code <> '0001'", "1:0002=문구", "0:", u("대분류 자료저장을 실패하였습니다."),
         "자료 저장", {}, {}, [](LostWriteBase&) { return classSave(pick::kModeNew); }},
        {"class_rename", "UPDATE pclass", false, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(code, '=', name), '')) FROM pclass WHERE code <> '0001'", "1:0002=문구",
         "1:0002=잡화", u("대분류 자료저장을 실패하였습니다."), "자료 저장", {}, {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO pclass (code, name) VALUES ('0002', '잡화')"));
             return classSave(pick::kModeEdit);
         }},
        {"office_new", "INSERT INTO office", false, false,
         "SELECT CONCAT(COUNT(*), ':', GROUP_CONCAT(compname ORDER BY code)) FROM office", "2:본사,새지점", "1:본사", kNotSaved,
         "자료 저장", {}, {}, [](LostWriteBase&) { return officeSave(pick::kModeNew); }},
        {"office_edit", "UPDATE office", false, false, "SELECT CONCAT(COUNT(*), ':', GROUP_CONCAT(compname ORDER BY code)) FROM office",
         "1:새지점", "1:본사", kNotSaved, "자료 저장", {}, {}, [](LostWriteBase&) { return officeSave(pick::kModeEdit); }},
        {"customer_new", "INSERT INTO customer", false, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(compname), '')) FROM customer", "1:새상사", "0:", kNotSaved, "자료 저장",
         {}, {}, [](LostWriteBase&) { return customerSave(pick::kModeNew); }},
        {"customer_edit", "UPDATE customer", false, false,
         "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(compname), '')) FROM customer", "1:새상사", "1:옛상사", kNotSaved,
         "자료 저장", {}, {},
         [](LostWriteBase& t) {
             t.db.execText(u("INSERT INTO customer (code, ocode, compname, compalias) VALUES ('000001', 1, '옛상사', '옛상사')"));
             return customerSave(pick::kModeEdit);
         }},
        // (The password is stored salted: whether it verifies as the new one
        // is what the server holds; stored names the new one.)
        {"login_password", "UPDATE local_user SET loginpwd", false, false, "", "new", "old", u("암호저장도중 오류가 발생했습니다."),
         "암호 변경", {}, {}, [](LostWriteBase&) { return passwordChange(u("new")); }},
        // A new password holding ₩, which the column holds as ￦: the server,
        // asked after a lost answer, holds the new one.
        {"login_password_won", "UPDATE local_user SET loginpwd", false, false, "", "a₩1", "old",
         u("암호저장도중 오류가 발생했습니다."), "암호 변경", {}, {}, [](LostWriteBase&) { return passwordChange(u("a₩1")); }},
        {"etax_join", "INSERT INTO bill_velan", false, true, "", "1:pw2", "0:", u("수정된 내용이 없거나, 가입도중 오류가 발생했습니다."),
         "전자계산서 가입", {}, {},
         [](LostWriteBase& t) {
             t.useService();
             t.service->root().exec("DELETE FROM bill_velan");
             auto logic = std::make_shared<etax::ETaxJoinLogic>();
             return std::make_unique<ServiceEntry>([logic] {
                 return logic->Join(kMember, QStringLiteral("pw2"), QStringLiteral("pw2")) == etax::ETaxJoinLogic::Result::Joined;
             });
         },
         false,
         {u("가입이 정상적으로 완료되었습니다.\r\n\r\n정상적으로 전자세금계산서 발행이 가능하며, \r\n\r\n"
            "최초 무료 10건이 제공됩니다. 계속 사용 시 당사로 문의바랍니다.")}},
        {"etax_password", "UPDATE bill_velan SET pwd", false, true, "", "1:new", "1:pw", u("암호저장도중 오류가 발생했습니다."),
         "암호 변경", {}, {},
         [](LostWriteBase& t) {
             t.useService();
             auto logic = std::make_shared<etax::ETaxPwdCngLogic>();
             return std::make_unique<ServiceEntry>([logic] {
                 return logic->Change(kMember, QStringLiteral("pw"), QStringLiteral("new"), QStringLiteral("new"))
                     == etax::ETaxPwdCngLogic::Result::Changed;
             });
         }},
        {"etax_member", "UPDATE bill_velan SET companyName", false, true, "", "1:새지점", "1:회원220-81-62517", u("수정된 내용이 없거나, 수정도중 오류가 발생했습니다."),
         "전자계산서 사업장 정보 변경", {u("전자계산서의 사업장 정보도 방금 수정한 정보로 변경하시겠습니까?")},
         {u("전자계산서의 사업장 정보도 방금 수정한 정보로 변경하시겠습니까?"), u("수정된 내용이 없거나, 수정도중 오류가 발생했습니다.")},
         [](LostWriteBase& t) {
             t.useService();
             return std::make_unique<ServiceEntry>([] {
                 masterdata::OfficeRecord rec;
                 rec.code = 1;
                 rec.compname = u("새지점");
                 rec.compsn = kMember;
                 presenter().answer({msg::vbYes});
                 // Nothing told but the question: the member row is written.
                 const msg::ToldWatch told;
                 masterdata::UpdateETaxMember(rec);
                 return !told.told();
             });
         }},
        {"etax_issued_delete", "DELETE FROM bill_publish", false, true, "", "0:0", "1:1", kCannotDelete, "자료 삭제",
         {u("선택된 자료를 정말로 삭제 하시겠습니까?")}, {u("선택된 자료를 정말로 삭제 하시겠습니까?"), kCannotDelete},
         [](LostWriteBase& t) {
             t.useService();
             setNowForTests(QDateTime(QDate(2024, 4, 15), QTime(15, 5, 7)));
             t.service->root().execText(u("INSERT INTO bill_publish (idx, from_companynum, companyNum, companyName, year, month, day, "
                                           "offerPrice, billPrice, totalPrice, item_1, admission, ismailsend) VALUES "
                                           "(7, '%1', '104-81-35120', '가나상사', '2024', '04', '15', 1000, 100, 1100, '볼펜', 1, 1)")
                                            .arg(kMember));
             t.db.execText(u("INSERT INTO taxlist_m (code, ocode, etax) VALUES ('240415000001', 1, 7)"));
             return std::make_unique<ManageDelete>(t);
         },
         false,
         {},
         // The invoice's mark, cleared after the row's delete.
         "0:1"},
    };
    return all;
}

// The notice of an unknown outcome found stored after all.
QString earlierStored() { return u("데이터베이스 서버가 응답하지 않아 확인하지 못했던 자료 저장 작업은 저장되어 있습니다."); }

// What the same entry made again tells, after an unknown outcome, before its
// success message: a new entry whose window kept its pending insert finds it
// stored and says so once.
QStringList foundStored(const Path& p)
{
    static const QStringList kept = {u("cashbook_line"), u("account_new"), u("schedule_new"), u("product_new"),
                                     u("class_new"),     u("office_new"),  u("customer_new")};
    return kept.contains(QString::fromLatin1(p.name)) ? QStringList{earlierStored()} : QStringList{};
}

// What the server holds of the entry (the service's rows for its paths).
QString held(LostWriteBase& t, const Path& p)
{
    const QString name = QString::fromLatin1(p.name);
    if (name == QLatin1String("etax_join"))
        return t.serviceValue(u("SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(pwd), '')) FROM bill_velan"));
    if (name == QLatin1String("etax_password"))
        return t.serviceValue(u("SELECT CONCAT(COUNT(*), ':', pwd) FROM bill_velan"));
    if (name == QLatin1String("etax_member"))
        return t.serviceValue(u("SELECT CONCAT(COUNT(*), ':', companyName) FROM bill_velan"));
    if (name == QLatin1String("etax_issued_delete"))
        return t.serviceValue(u("SELECT COUNT(*) FROM bill_publish")) + QLatin1Char(':')
            + t.db.value(u("SELECT COUNT(*) FROM taxlist_m WHERE etax = 7"));
    if (name.startsWith(QLatin1String("login_password")))
        return CheckUserCodePassword(QStringLiteral("00"), u(p.stored)) ? u(p.stored) : u(p.unstored);
    return t.db.value(QString::fromUtf8(p.check));
}

} // namespace

TEST_P(LostWrite, IsToldAsTheServerHoldsItAndARetryStoresItOnce)
{
    const Path& p = *GetParam().path;
    const Cut cut = GetParam().cut;
    entry = p.open(*this);
    ASSERT_TRUE(entry);
    const auto holds = [&] { return held(*this, p); };
    const QString stored = u(p.stored);
    const QString unstored = u(p.unstored);
    ASSERT_EQ(holds(), unstored);

    CutArm arm(proxy, db, cut, QString::fromLatin1(p.statement), p.unit, [&]() -> cMySQL& { return entry->connection(); });
    presenter().reset();
    entry->make();
    ASSERT_TRUE(arm.met()) << presenter().texts().join(u(" | ")).toStdString();

    // Told once, as the server holds it.
    const Told told = expected(p, cut);
    QStringList boxes = p.asked;
    switch (told) {
    case Told::Stored: boxes << p.done; break;
    case Told::Unknown: boxes << unknownText(p.work); break;
    case Told::NotStored: boxes << QString(); break;   // the cause, then notSaved (below)
    }
    const QStringList texts = presenter().texts();
    ASSERT_EQ(texts.size(), boxes.size()) << texts.join(u(" | ")).toStdString();
    for (int i = 0; i < int(p.asked.size()); ++i) EXPECT_EQ(texts[i], p.asked[i]);
    if (told == Told::NotStored) {
        const QString& box = texts.last();
        if (cut == Cut::Stopped) {
            EXPECT_EQ(box, noServerCause() + kCrLf2 + p.notSaved);
        } else {
            // The cause in the client library's words, then what was not done.
            EXPECT_TRUE(box.startsWith(u("Error 2013 ("))) << box.toStdString();
            EXPECT_TRUE(box.endsWith(u(")") + kCrLf2 + p.notSaved)) << box.toStdString();
        }
    } else {
        EXPECT_EQ(texts.mid(int(p.asked.size())), boxes.mid(int(p.asked.size())));
    }
    EXPECT_EQ(holds(), told == Told::NotStored                   ? unstored
                       : told == Told::Unknown && p.whileUnknown ? u(p.whileUnknown)
                                                                 : stored);
    if (told == Told::Stored || !p.keepsEntry) EXPECT_EQ(entry->shownStored(), told == Told::Stored);

    if (told == Told::Stored) return;
    // The same entry again, the server back: stored once.
    arm.serverBack();
    presenter().reset();
    entry->make();
    const bool toldOtherwise = told == Told::Unknown && !p.retryTold.isEmpty();
    EXPECT_EQ(presenter().texts(),
              toldOtherwise ? p.retryTold : p.asked + (told == Told::Unknown ? foundStored(p) : QStringList()) + p.done);
    EXPECT_EQ(holds(), stored);
    // A delete told that its row is gone already leaves the window without
    // it too (the service's windows aside: the message and its logic).
    if (!toldOtherwise || !p.service) EXPECT_TRUE(entry->shownStored());
}

INSTANTIATE_TEST_SUITE_P(Table, LostWrite, ::testing::ValuesIn(cases()), cutCaseName<Path>);

// ---- after an unknown outcome, another entry ------------------------------------
// A new entry whose outcome stayed unknown (the server gone with the answer),
// the server back: the user goes on with an entry of their own (the same one
// after another user's change, a changed one, a different one). The earlier
// entry, found stored, is told once and never written over without the
// user's word; what the window then shows is what the server holds.

namespace {

struct Again {
    const char* name;
    const char* statement;   // the first write's beginning as sent
    bool unit;               // it runs as a unit of work
    std::function<std::unique_ptr<Entry>(LostWriteBase&)> open;
    // What the user does next, the server back (and what another user did meanwhile).
    std::function<void(LostWriteBase&, Entry&)> next;
    QList<int> answers;      // the answers to the questions of `next`
    QStringList told;        // what `next` tells
    const char* check;       // what the server holds afterwards
    const char* held;
    // What the server holds in the format of the window's shown() (nothing:
    // the window claims nothing stored).
    const char* shownSql;
    // The cut: the answer lost and the server gone (unknown); or, with
    // commitLost, only the COMMIT's answer lost (the server asked: stored).
    bool commitLost = false;
    // Then the user saves what the window shows, told `toldAgain`; the server
    // and the window stay as above (a form that showed the stored record
    // after a No takes it as that record, never as a new one).
    std::function<void(Entry&)> again = {};
    QStringList toldAgain = {};
};

void PrintTo(const Again& a, std::ostream* os) { *os << a.name; }

CashBook& cashBook(Entry& e) { return static_cast<CashBook&>(e); }
MasterSave& master(Entry& e) { return static_cast<MasterSave&>(e); }

const char* const kCashLines =
    "SELECT CONCAT(IFNULL(GROUP_CONCAT(CONCAT(code, '|', sdate, '|', acntname, '|', CAST(outlay AS SIGNED)) ORDER BY code "
    "SEPARATOR ';'), ''), ';entry=/') FROM cashbook";
const char* const kCashHeld =
    "SELECT GROUP_CONCAT(CONCAT(sdate, ' ', acntname, ' ', CAST(outlay AS SIGNED)) ORDER BY code SEPARATOR ';') FROM cashbook";
const char* const kProducts =
    "SELECT GROUP_CONCAT(CONCAT(p.code, ':', p.name, ':', CAST(d.saleprice AS SIGNED)) ORDER BY p.code) "
    "FROM product_m p JOIN product_d d ON d.pcode = p.code WHERE p.code <> '000000'";

// A product saved as its window saves it, the clock standing still.
void saveProduct(MasterSave& m, int mode, int price)
{
    masterdata::ProductRecord rec;
    rec.code = QStringLiteral("000001");
    rec.name = u("볼펜");
    rec.classcode = QStringLiteral("0001");
    rec.buyprice = Decimal::fromInt(800);
    rec.saleprice = Decimal::fromInt(price);
    m.m_saved = masterdata::SaveProduct(mode, rec, mode == pick::kModeNew, &m.m_pending);
    m.m_shown = rec.code + u(":") + rec.name + u(":") + rec.saleprice.toString();
}

std::unique_ptr<Entry> newProduct()
{
    auto m = std::make_unique<MasterSave>(std::function<bool(PendingWrite&)>());
    MasterSave* raw = m.get();
    m->m_save = [raw](PendingWrite&) {
        saveProduct(*raw, pick::kModeNew, 1000);
        return raw->m_saved;
    };
    return m;
}

void saveClass(MasterSave& m, const QString& name)
{
    QString code;
    m.m_saved = masterdata::SaveProdClass(code, name, pick::kModeNew, &m.m_pending);
    m.m_shown = code + u("=") + name;
}

void saveOffice(MasterSave& m, const QString& name)
{
    masterdata::OfficeRecord rec;
    rec.code = 2;
    rec.compname = name;
    rec.compsn = kMember;
    m.m_saved = masterdata::SaveOffice(pick::kModeNew, rec, true, &m.m_pending);
    m.m_shown = QString::number(rec.code) + u(":") + rec.compname;
}

void saveCustomer(MasterSave& m, const QString& name)
{
    masterdata::CustomerRecord rec;
    rec.code = QStringLiteral("000001");
    rec.compname = name;
    rec.compalias = name;
    m.m_saved = masterdata::SaveCustomer(pick::kModeNew, rec, true, &m.m_pending);
    m.m_shown = rec.code + u(":") + rec.compname;
}

std::unique_ptr<Entry> masterEntry(std::function<void(MasterSave&)> first)
{
    auto m = std::make_unique<MasterSave>(std::function<bool(PendingWrite&)>());
    MasterSave* raw = m.get();
    m->m_save = [raw, first](PendingWrite&) {
        first(*raw);
        return raw->m_saved;
    };
    return m;
}

// A record's edit window opened for a new record (a product, an office, a
// customer): its name typed and saved as the user does. It shows "code:name".
class RecordForm : public Entry {
public:
    RecordForm(std::unique_ptr<QDialog> window, const char* name) : w(std::move(window)), m_name(u(name)) { w->show(); }
    void make() override { saveAs(m_name); }
    void saveAs(const QString& name)
    {
        box(1)->setText(name);
        save();
    }
    void save() { w->findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }
    bool shownStored() override { return w->result() == QDialog::Accepted; }
    QString shown() override { return box(0)->Text() + u(":") + box(1)->Text(); }
    ZRText* box(int i) { return w->findChild<ZRText*>(QStringLiteral("htField_%1").arg(i)); }

    std::unique_ptr<QDialog> w;
    QString m_name;
};

std::unique_ptr<Entry> productForm(LostWriteBase&)
{
    auto w = std::make_unique<masterdata::FrmProd_save>();
    w->SetFormMode(pick::kModeNew, QStringLiteral("0001"), nullptr, QString());
    return std::make_unique<RecordForm>(std::move(w), "볼펜");
}

std::unique_ptr<Entry> officeForm(LostWriteBase&)
{
    auto w = std::make_unique<masterdata::FrmOffice_save>();
    w->SetFormMode(pick::kModeNew, nullptr, QString());
    return std::make_unique<RecordForm>(std::move(w), "새지점");
}

std::unique_ptr<Entry> customerForm(LostWriteBase&)
{
    auto w = std::make_unique<masterdata::FrmCust_save>();
    w->SetFormMode(pick::kModeNew, QStringLiteral("1"), nullptr, QString());
    return std::make_unique<RecordForm>(std::move(w), "새상사");
}

RecordForm& form(Entry& e) { return static_cast<RecordForm&>(e); }

// The product window's class grid: a name typed into its blank last row. It
// shows every row as "code=name" ("," between).
class ClassGrid : public Entry {
public:
    explicit ClassGrid(LostWriteBase&)
    {
        w = std::make_unique<masterdata::FrmProd_admin>();
        showActive(w.get());
        QApplication::processEvents();
    }
    void make() override { type(u("문구")); }
    void type(const QString& name)
    {
        spread::Spread& cls = w->classList();
        const int row = cls.maxRows();
        cls.setActiveCell(2, row);
        cls.beginUserEdit(2, row);
        cls.endUserEdit(2, row, name, true);
    }
    bool shownStored() override { return w->classList().maxRows() == 3; }
    QString shown() override
    {
        const spread::Spread& cls = w->classList();
        QStringList rows;
        for (int r = 1; r <= cls.maxRows(); ++r) rows << cls.text(1, r) + u("=") + cls.text(2, r);
        return rows.join(u(","));
    }

    std::unique_ptr<masterdata::FrmProd_admin> w;
};

// The question of a different entry after the earlier one was found stored.
QString overwriteQuestion() { return earlierStored() + kCrLf2 + u("저장된 자료를 지금 입력한 내용으로 수정하시겠습니까?"); }

std::unique_ptr<Entry> cashBookWithAccounts(LostWriteBase& t)
{
    t.db.execText(u("INSERT INTO accounts (name, section) VALUES ('가스비', 1), ('수도비', 1)"));
    return std::make_unique<CashBookNewLine>(t);
}

// A payment listed, then two lines typed with an account and no amount: the
// window leaves their balance cells blank.
std::unique_ptr<Entry> cashBookUnderBlankBalances(LostWriteBase& t)
{
    t.db.execText(u("INSERT INTO accounts (name, section) VALUES ('가스비', 1), ('수도비', 1);"
                    "INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, outlay) "
                    "VALUES (1, '2024-04-15', 1, 1, '수도비', 95000)"));
    auto c = std::make_unique<CashBookBalances>(t);
    for (const char* account : {"수도", "가스"}) c->type(Acnt, c->w->list().maxRows(), u(account));
    EXPECT_EQ(c->w->list().text(Balance, 2), u("-95000"));
    EXPECT_EQ(c->w->list().text(Balance, 3) + c->w->list().text(Balance, 4), QString());
    return c;
}

// The lines as F5 lists them (one day, in the order stored) with the balance
// each leaves, in the format of CashBookBalances.
const char* const kCashBalances =
    "SELECT CONCAT(GROUP_CONCAT(CONCAT(code, '|', acntname, '|', CAST(outlay AS SIGNED), '|', CAST(bal AS SIGNED)) "
    "ORDER BY code SEPARATOR ';'), ';entry=/') FROM "
    "(SELECT code, acntname, outlay, SUM(income - outlay) OVER (ORDER BY sdate, code) AS bal FROM cashbook) b";

const char* const kAccounts = "SELECT GROUP_CONCAT(name, '/', section) FROM accounts";
const char* const kAccountShown = "SELECT CONCAT(code, ':', name, '/', section) FROM accounts";

std::unique_ptr<Entry> newAccount(LostWriteBase& t) { return std::make_unique<AccountSave>(t, false); }

void saveAccountAs(Entry& e, const char* name)
{
    auto& a = static_cast<AccountSave&>(e);
    a.w->htField1->setText(u(name));
    a.w->btnSave->click();
}

std::unique_ptr<Entry> newSchedule(LostWriteBase& t) { return std::make_unique<ScheduleSave>(t, false); }

void saveNoteAs(Entry& e, const char* note)
{
    auto& s = static_cast<ScheduleSave&>(e);
    s.d->txtMemo->setPlainText(u(note));
    s.d->btnSave_Click();
}

const char* const kScheduleShown = "SELECT GROUP_CONCAT(CONCAT(seq, ':', `note`) ORDER BY seq SEPARATOR ';') FROM schedules";

const std::vector<Again>& agains()
{
    static const std::vector<Again> all = {
        // The same line again, another user having set its payment meanwhile.
        {"cashbook_same_changed_by_other", "INSERT INTO cashbook", true, cashBookWithAccounts,
         [](LostWriteBase& t, Entry& e) {
             t.db.execText(u("UPDATE cashbook SET outlay = 99"));
             cashBook(e).type(Acnt, cashBook(e).w->list().maxRows(), u("가스"));
         },
         {}, {earlierStored()}, kCashHeld, "2024-04-15 가스비 99", kCashLines},
        // The entry row's date changed, then the same account.
        {"cashbook_changed_date", "INSERT INTO cashbook", true, cashBookWithAccounts,
         [](LostWriteBase&, Entry& e) {
             CashBook& c = cashBook(e);
             c.type(2, c.w->list().maxRows(), u("20240307"));
             c.type(Acnt, c.w->list().maxRows(), u("가스"));
         },
         {}, {earlierStored()}, kCashHeld, "2024-04-15 가스비 0;2024-03-07 가스비 0", kCashLines},
        // Another account.
        {"cashbook_other_account", "INSERT INTO cashbook", true, cashBookWithAccounts,
         [](LostWriteBase&, Entry& e) { cashBook(e).type(Acnt, cashBook(e).w->list().maxRows(), u("수도")); },
         {}, {earlierStored()}, kCashHeld, "2024-04-15 가스비 0;2024-04-15 수도비 0", kCashLines},
        // The list read again (F5) first: it shows the line, and the entry row is a new one.
        {"cashbook_reread", "INSERT INTO cashbook", true, cashBookWithAccounts,
         [](LostWriteBase&, Entry& e) {
             CashBook& c = cashBook(e);
             QTest::keyClick(c.w->spList, Qt::Key_F5);
             c.type(Acnt, c.w->list().maxRows(), u("수도"));
         },
         {}, {}, kCashHeld, "2024-04-15 가스비 0;2024-04-15 수도비 0", kCashLines},
        // The same line again above two lines whose balance was left blank:
        // every balance shown is the one the stored lines make.
        {"cashbook_same_under_blank_balances", "INSERT INTO cashbook", true, cashBookUnderBlankBalances,
         [](LostWriteBase&, Entry& e) { cashBook(e).type(Acnt, cashBook(e).w->list().maxRows(), u("가스")); }, {},
         {earlierStored()}, kCashHeld, "2024-04-15 수도비 95000;2024-04-15 수도비 0;2024-04-15 가스비 0;2024-04-15 가스비 0",
         kCashBalances},
        {"account_other_name", "INSERT INTO accounts", true, newAccount,
         [](LostWriteBase&, Entry& e) { saveAccountAs(e, "접대비"); }, {msg::vbYes}, {overwriteQuestion()}, kAccounts,
         "접대비/1", kAccountShown},
        // The user's No: the form shows the account as stored.
        {"account_other_name_kept", "INSERT INTO accounts", true, newAccount,
         [](LostWriteBase&, Entry& e) { saveAccountAs(e, "접대비"); }, {msg::vbNo}, {overwriteQuestion()}, kAccounts,
         "교제비/1", kAccountShown, false, [](Entry& e) { static_cast<AccountSave&>(e).w->btnSave->click(); },
         {earlierStored()}},
        // The same account again, another user having renamed it meanwhile.
        {"account_same_changed_by_other", "INSERT INTO accounts", true, newAccount,
         [](LostWriteBase& t, Entry& e) {
             t.db.execText(u("UPDATE accounts SET name = '접대비'"));
             e.make();
         },
         {}, {earlierStored()}, kAccounts, "접대비/1", kAccountShown},
        {"schedule_other_note", "INSERT INTO schedules", true, newSchedule,
         [](LostWriteBase&, Entry& e) { saveNoteAs(e, "출장"); }, {msg::vbYes}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(`note`) FROM schedules", "출장", kScheduleShown},
        // The user's No: the day's list shows the entry as stored.
        {"schedule_other_note_kept", "INSERT INTO schedules", true, newSchedule,
         [](LostWriteBase&, Entry& e) { saveNoteAs(e, "출장"); }, {msg::vbNo}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(`note`) FROM schedules", "납품", kScheduleShown},
        // A new price within the second of the earlier save.
        {"product_other_price", "INSERT INTO product_m", true, [](LostWriteBase&) { return newProduct(); },
         [](LostWriteBase&, Entry& e) { saveProduct(master(e), pick::kModeNew, 1200); }, {msg::vbYes},
         {overwriteQuestion()}, kProducts, "000001:볼펜:1200", kProducts},
        // The COMMIT's answer lost (told stored), then the product saved again
        // with a new price within the same second.
        {"product_same_second", "INSERT INTO product_m", true, [](LostWriteBase&) { return newProduct(); },
         [](LostWriteBase&, Entry& e) { saveProduct(master(e), pick::kModeEdit, 1200); }, {}, {}, kProducts,
         "000001:볼펜:1200", kProducts, true},
        {"class_other_name", "INSERT INTO pclass", false,
         [](LostWriteBase&) { return masterEntry([](MasterSave& m) { saveClass(m, u("문구")); }); },
         [](LostWriteBase&, Entry& e) { saveClass(master(e), u("사무용품")); }, {msg::vbYes}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(code, '=', name) FROM pclass WHERE code <> '0001'", "0002=사무용품",
         "SELECT GROUP_CONCAT(code, '=', name) FROM pclass WHERE code <> '0001'"},
        {"office_other_name", "INSERT INTO office", false,
         [](LostWriteBase&) { return masterEntry([](MasterSave& m) { saveOffice(m, u("새지점")); }); },
         [](LostWriteBase&, Entry& e) { saveOffice(master(e), u("둘째지점")); }, {msg::vbYes}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(compname ORDER BY code) FROM office", "본사,둘째지점",
         "SELECT GROUP_CONCAT(code, ':', compname) FROM office WHERE code <> 1"},
        // The user's No: the stored customer stays as it was stored.
        {"customer_other_name_kept", "INSERT INTO customer", false,
         [](LostWriteBase&) { return masterEntry([](MasterSave& m) { saveCustomer(m, u("새상사")); }); },
         [](LostWriteBase&, Entry& e) { saveCustomer(master(e), u("다른상사")); }, {msg::vbNo}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(code, ':', compname) FROM customer", "000001:새상사", nullptr},
        // The user's No in the edit windows: each shows the record as stored.
        {"product_form_other_name_kept", "INSERT INTO product_m", true, productForm,
         [](LostWriteBase&, Entry& e) { form(e).saveAs(u("연필")); }, {msg::vbNo}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(code, ':', name) FROM product_m WHERE code <> '000000'", "000001:볼펜",
         "SELECT GROUP_CONCAT(code, ':', name) FROM product_m WHERE code <> '000000'",
         false, [](Entry& e) { form(e).save(); }, {earlierStored()}},
        {"class_grid_other_name_kept", "INSERT INTO pclass", false, [](LostWriteBase& t) { return std::make_unique<ClassGrid>(t); },
         [](LostWriteBase&, Entry& e) { static_cast<ClassGrid&>(e).type(u("사무용품")); }, {msg::vbNo}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(code, '=', name) FROM pclass WHERE code <> '0001'", "0002=문구",
         "SELECT CONCAT(GROUP_CONCAT(code, '=', name ORDER BY name, code), ',=') FROM pclass"},
        {"office_form_other_name_kept", "INSERT INTO office", false, officeForm,
         [](LostWriteBase&, Entry& e) { form(e).saveAs(u("둘째지점")); }, {msg::vbNo}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(compname ORDER BY code) FROM office", "본사,새지점",
         "SELECT GROUP_CONCAT(code, ':', compname) FROM office WHERE code <> 1",
         false, [](Entry& e) { form(e).save(); }, {earlierStored()}},
        {"customer_form_other_name_kept", "INSERT INTO customer", false, customerForm,
         [](LostWriteBase&, Entry& e) { form(e).saveAs(u("다른상사")); }, {msg::vbNo}, {overwriteQuestion()},
         "SELECT GROUP_CONCAT(code, ':', compname) FROM customer", "000001:새상사",
         "SELECT GROUP_CONCAT(code, ':', compname) FROM customer",
         false, [](Entry& e) { form(e).save(); }, {earlierStored()}},
    };
    return all;
}

std::string againName(const ::testing::TestParamInfo<Again>& info) { return info.param.name; }

class LostWriteAgain : public LostWriteBase, public ::testing::WithParamInterface<Again> {};

} // namespace

TEST_P(LostWriteAgain, ShowsWhatTheServerHoldsAndWritesNothingOverTheStoredEntryUnasked)
{
    const Again& a = GetParam();
    entry = a.open(*this);
    ASSERT_TRUE(entry);
    const QString nowhere = QDir::temp().filePath(QStringLiteral("no-such-server.sock"));
    if (a.commitLost) proxy.dropNextCommitAnswer();
    else if (a.unit) proxy.dropNextCommitAnswer(nowhere);
    else proxy.dropNextAnswerTo(QByteArray(a.statement), nowhere);
    presenter().reset();
    entry->make();
    ASSERT_TRUE(proxy.commitAnswerDropped());
    EXPECT_EQ(presenter().texts(), a.commitLost ? QStringList() : QStringList{unknownText("자료 저장")});

    proxy.setBackend(TestDb::socket());
    presenter().reset();
    for (int answer : a.answers) presenter().answer({answer});
    a.next(*this, *entry);
    EXPECT_EQ(presenter().texts(), a.told);
    EXPECT_EQ(db.value(QString::fromUtf8(a.check)), u(a.held));
    if (a.shownSql) EXPECT_EQ(entry->shown(), db.value(QString::fromUtf8(a.shownSql)));
    if (!a.again) return;
    presenter().reset();
    a.again(*entry);
    EXPECT_EQ(presenter().texts(), a.toldAgain);
    EXPECT_EQ(db.value(QString::fromUtf8(a.check)), u(a.held));
    EXPECT_EQ(entry->shown(), db.value(QString::fromUtf8(a.shownSql)));
}

INSTANTIATE_TEST_SUITE_P(Table, LostWriteAgain, ::testing::ValuesIn(agains()), againName);

// ---- after an unknown outcome, the record deleted by another user --------------
// A new record whose save stayed unknown (the answer lost, the server gone),
// the server back: the earlier save did store it, and another user has
// deleted it since. The same entry saved again is told as the server holds
// it. A window whose earlier save is known stored by its unit's marker tells
// that the record is gone, in the one text for another user's change,
// writes nothing and keeps the entry as a new one, which its next save
// stores as a new record, told as any save is. One whose earlier write is
// asked about by its row (and the cash book's entry row) finds nothing
// stored and writes the entry again at once.

namespace {

struct Gone {
    const char* name;
    const char* statement;   // the first write's beginning as sent
    bool unit;               // it runs as a unit of work
    std::function<std::unique_ptr<Entry>(LostWriteBase&)> open;
    const char* deleted;     // the other user's delete
    const char* check;       // what the server holds, in the format of the window's shown()
    const char* stored;      // check's answer once the first save is found stored
    QStringList told;        // what the same entry made again tells
    const char* heldGone;    // check's answer then
    const char* shownGone;   // what the window shows then
    // The window's next save, as it stands (nothing typed again); none when
    // the same entry made again stores it right away.
    std::function<void(Entry&)> next;
    const char* storedNew;   // check's answer after the next save
};

void PrintTo(const Gone& g, std::ostream* os) { *os << g.name; }

const char* const kClassGridShown = "SELECT CONCAT(GROUP_CONCAT(code, '=', name ORDER BY name, code), ',=') FROM pclass";
const char* const kFormProducts = "SELECT GROUP_CONCAT(code, ':', name) FROM product_m WHERE code <> '000000'";
const char* const kFormOffices = "SELECT GROUP_CONCAT(code, ':', compname) FROM office WHERE code <> 1";
const char* const kFormCustomers = "SELECT GROUP_CONCAT(code, ':', compname) FROM customer";

const std::vector<Gone>& gones()
{
    static const std::vector<Gone> all = {
        {"account", "INSERT INTO accounts", true, newAccount, "DELETE FROM accounts", kAccountShown, "1:교제비/1",
         {ChangedByOtherUserText()}, "", "0:교제비/1", [](Entry& e) { static_cast<AccountSave&>(e).w->btnSave->click(); },
         "2:교제비/1"},
        {"product_form", "INSERT INTO product_m", true, productForm, "DELETE FROM product_m WHERE code = '000001'",
         kFormProducts, "000001:볼펜", {ChangedByOtherUserText()}, "", "000001:볼펜", [](Entry& e) { form(e).save(); },
         "000001:볼펜"},
        {"schedule", "INSERT INTO schedules", true, newSchedule, "DELETE FROM schedules", kScheduleShown, "1:납품",
         {ChangedByOtherUserText()}, "", "", [](Entry& e) { static_cast<ScheduleSave&>(e).d->btnSave_Click(); }, "2:납품"},
        // The cash book's entry row stores the line typed again at once, as a
        // new line: nothing stored is told.
        {"cashbook", "INSERT INTO cashbook", true, cashBookWithAccounts, "DELETE FROM cashbook", kCashLines,
         "1|2024-04-15|가스비|0;entry=/", {}, nullptr, nullptr, {}, "2|2024-04-15|가스비|0;entry=/"},
        // A single write's earlier try is asked about by its row, which the
        // server no longer holds: the same entry is written again at once and
        // told as any save.
        {"office_form", "INSERT INTO office", false, officeForm, "DELETE FROM office WHERE code = 2", kFormOffices,
         "2:새지점", {}, nullptr, nullptr, {}, "2:새지점"},
        {"customer_form", "INSERT INTO customer", false, customerForm, "DELETE FROM customer", kFormCustomers,
         "000001:새상사", {}, nullptr, nullptr, {}, "000001:새상사"},
        {"class_grid", "INSERT INTO pclass", false, [](LostWriteBase& t) { return std::make_unique<ClassGrid>(t); },
         "DELETE FROM pclass WHERE code = '0002'", kClassGridShown, "0001=기본,0002=문구,=", {}, nullptr, nullptr, {},
         "0001=기본,0002=문구,="},
    };
    return all;
}

std::string goneName(const ::testing::TestParamInfo<Gone>& info) { return info.param.name; }

class LostWriteGone : public LostWriteBase, public ::testing::WithParamInterface<Gone> {};

} // namespace

TEST_P(LostWriteGone, IsToldGoneAndTheNextSaveStoresTheEntryAsANewRecord)
{
    const Gone& g = GetParam();
    entry = g.open(*this);
    ASSERT_TRUE(entry);
    ASSERT_NO_FATAL_FAILURE(saveUnknown(g.unit, g.statement));
    const QString check = QString::fromUtf8(g.check);
    ASSERT_EQ(db.value(check), u(g.stored));
    db.execText(u(g.deleted));
    presenter().reset();
    entry->make();
    EXPECT_EQ(presenter().texts(), g.told);
    if (g.next) {
        EXPECT_EQ(db.value(check), u(g.heldGone));
        EXPECT_EQ(entry->shown(), u(g.shownGone));
        EXPECT_FALSE(entry->shownStored());
        presenter().reset();
        g.next(*entry);
        EXPECT_EQ(presenter().texts(), QStringList());
    }
    EXPECT_EQ(db.value(check), u(g.storedNew));
    EXPECT_EQ(entry->shown(), u(g.storedNew));
    EXPECT_TRUE(entry->shownStored());
}

INSTANTIATE_TEST_SUITE_P(Table, LostWriteGone, ::testing::ValuesIn(gones()), goneName);

// ---- after an unknown outcome, the read of the stored record failing ----------
// A new record whose save stayed unknown, the server back: the same entry
// saved again finds the earlier save stored and reads whether the record is
// still there, and that read meets a server gone. Told once, with its cause;
// nothing is written, and the earlier save stays known stored: the next save,
// the server back, is told so and leaves the one row, also when another user
// has changed the record meanwhile (it no longer holds what the save wrote).

namespace {

struct HeldRead {
    const char* name;
    const char* statement;   // the first write's beginning as sent
    bool unit;               // it runs as a unit of work
    std::function<std::unique_ptr<Entry>(LostWriteBase&)> open;
    const char* heldRead;    // the read of whether the record is still there
    const char* check;       // what the server holds
    const char* stored;      // check's answer once the first save is stored
    const char* between;     // another user's change before the next save; none: nothing
    const char* storedNext;  // check's answer after the next save
    const char* shownSql;    // what the window then shows, as the server holds it; none: not compared
};

void PrintTo(const HeldRead& h, std::ostream* os) { *os << h.name; }

const char* const kAccountRows = "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(name, '/', section), '')) FROM accounts";
const char* const kScheduleRows = "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(`note`), '')) FROM schedules";
const char* const kProductRows =
    "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(code, ':', name), '')) FROM product_m WHERE code <> '000000'";
const char* const kClassRows =
    "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(code, '=', name), '')) FROM pclass WHERE code <> '0001'";
const char* const kOfficeRows = "SELECT CONCAT(COUNT(*), ':', GROUP_CONCAT(compname ORDER BY code)) FROM office";
const char* const kCustomerRows = "SELECT CONCAT(COUNT(*), ':', IFNULL(GROUP_CONCAT(code, ':', compname), '')) FROM customer";

std::unique_ptr<Entry> classGrid(LostWriteBase& t) { return std::make_unique<ClassGrid>(t); }

const std::vector<HeldRead>& heldReads()
{
    static const std::vector<HeldRead> all = {
        {"account", "INSERT INTO accounts", true, newAccount, "SELECT COUNT(*) FROM accounts WHERE code = 1", kAccountRows,
         "1:교제비/1", nullptr, "1:교제비/1", kAccountShown},
        {"schedule", "INSERT INTO schedules", true, newSchedule, "SELECT COUNT(*) FROM schedules WHERE seq = 1 AND ocode = 1",
         kScheduleRows, "1:납품", nullptr, "1:납품", kScheduleShown},
        {"product_form", "INSERT INTO product_m", true, productForm,
         "SELECT COUNT(*) FROM product_m p, product_d d WHERE p.code = d.pcode AND d.ocode = 1 AND p.code = '000001'",
         kProductRows, "1:000001:볼펜", nullptr, "1:000001:볼펜", kFormProducts},
        {"class_grid", "INSERT INTO pclass", false, classGrid, "SELECT COUNT(*) FROM pclass WHERE code = '0002'", kClassRows,
         "1:0002=문구", nullptr, "1:0002=문구", kClassGridShown},
        {"office_form", "INSERT INTO office", false, officeForm, "SELECT COUNT(*) FROM office WHERE code = 2", kOfficeRows,
         "2:본사,새지점", nullptr, "2:본사,새지점", kFormOffices},
        {"customer_form", "INSERT INTO customer", false, customerForm, "SELECT COUNT(*) FROM customer WHERE code = '000001'",
         kCustomerRows, "1:000001:새상사", nullptr, "1:000001:새상사", kFormCustomers},
        // The row no longer as the save wrote it: still the one stored.
        {"customer_form_changed_between", "INSERT INTO customer", false, customerForm,
         "SELECT COUNT(*) FROM customer WHERE code = '000001'", kCustomerRows, "1:000001:새상사",
         "UPDATE customer SET compname = '다른상사', compalias = '다른상사'", "1:000001:다른상사", nullptr},
    };
    return all;
}

std::string heldReadName(const ::testing::TestParamInfo<HeldRead>& info) { return info.param.name; }

class LostWriteHeldRead : public LostWriteBase, public ::testing::WithParamInterface<HeldRead> {};

} // namespace

TEST_P(LostWriteHeldRead, IsToldOnceAndTheNextSaveFindsTheRecordStored)
{
    const HeldRead& h = GetParam();
    entry = h.open(*this);
    ASSERT_TRUE(entry);
    ASSERT_NO_FATAL_FAILURE(saveUnknown(h.unit, h.statement));
    const QString check = QString::fromUtf8(h.check);
    ASSERT_EQ(db.value(check), u(h.stored));
    // The server goes as the record's read goes out.
    bool met = false;
    const QString heldRead = QString::fromUtf8(h.heldRead);
    const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
        if (met || sql != heldRead) return;
        met = true;
        proxy.refuseConnections(true);
        proxy.closeConnections();
    });
    presenter().reset();
    entry->make();
    cMySQL::setStatementObserver(previous);
    ASSERT_TRUE(met);
    EXPECT_EQ(presenter().texts(), QStringList{noServerCause() + kCrLf2 + u("자료를 저장하지 않았습니다.")});
    EXPECT_EQ(db.value(check), u(h.stored));
    EXPECT_FALSE(entry->shownStored());

    proxy.refuseConnections(false);
    if (h.between) db.execText(u(h.between));
    presenter().reset();
    entry->make();
    EXPECT_EQ(presenter().texts(), QStringList{earlierStored()});
    EXPECT_EQ(db.value(check), u(h.storedNext));
    EXPECT_TRUE(entry->shownStored());
    if (h.shownSql) EXPECT_EQ(entry->shown(), db.value(QString::fromUtf8(h.shownSql)));
}

INSTANTIATE_TEST_SUITE_P(Table, LostWriteHeldRead, ::testing::ValuesIn(heldReads()), heldReadName);

// ---- after an unknown outcome, reads from a node that lags ----------------------
// Writes go to node 1 of a Galera cluster and reads to node 2, whose applier
// is held back (FLUSH TABLES WITH READ LOCK): node 2 holds nothing of what the
// windows store. A new record whose save stayed unknown (the answer lost, the
// address then on no server), the address back on node 1: whether the earlier
// save is stored and the record still there, and the record the window then
// shows as stored, are read where the write went. The same entry saved again
// is told stored once and leaves one row; another entry, answered No, leaves
// the stored record shown as node 1 holds it, and the first entry saved once
// more is that record; a record another user has deleted meanwhile is told so
// once (a unit's window; a single write's is asked by its row and stores the
// entry at once), and the next save stores it once. One cluster serves the
// table.

namespace {

struct LagWindow {
    const char* name;
    const char* statement;   // the first write's beginning as sent
    bool unit;               // it runs as a unit of work
    std::function<std::unique_ptr<Entry>(LostWriteBase&)> open;
    const char* check;       // what a node holds
    const char* stored;      // check's answer with the record stored
    const char* unstored;    // and without it
    const char* shownSql;    // what the window shows, as node 1 holds it
    std::function<void(Entry&)> other;   // another entry saved in its place (answered No)
    // Then what the window shows (the stored record) saved, and what that
    // tells; none: the window holds no entry of its own then.
    std::function<void(Entry&)> again;
    QStringList toldAgain;
    const char* deleted;     // another user's delete
    std::function<void(Entry&)> next;    // a unit's window, told the record gone: its next save
};

enum class Lag { SavedAgain, OtherKept, Deleted };

const char* lagName(Lag l)
{
    switch (l) {
    case Lag::SavedAgain: return "saved_again";
    case Lag::OtherKept: return "other_kept";
    case Lag::Deleted: return "deleted";
    }
    return "";
}

struct LagCase {
    const LagWindow* window;
    Lag lag;
};

void PrintTo(const LagCase& c, std::ostream* os) { *os << c.window->name << " / " << lagName(c.lag); }

// Save pressed in the window as it stands.
void clickSave(Entry& e) { static_cast<AccountSave&>(e).w->btnSave->click(); }
void saveDay(Entry& e) { static_cast<ScheduleSave&>(e).d->btnSave_Click(); }
void saveForm(Entry& e) { form(e).save(); }

const std::vector<LagWindow>& lagWindows()
{
    static const std::vector<LagWindow> all = {
        {"account", "INSERT INTO accounts", true, newAccount, kAccountRows, "1:교제비/1", "0:", kAccountShown,
         [](Entry& e) { saveAccountAs(e, "접대비"); }, clickSave, {earlierStored()}, "DELETE FROM accounts", clickSave},
        {"schedule", "INSERT INTO schedules", true, newSchedule, kScheduleRows, "1:납품", "0:", kScheduleShown,
         // The day's list shows the stored entry, chosen: saved as it is, an
         // edit of it that changes nothing.
         [](Entry& e) { saveNoteAs(e, "출장"); }, saveDay, {kNotSaved}, "DELETE FROM schedules", saveDay},
        {"product_form", "INSERT INTO product_m", true, productForm, kProductRows, "1:000001:볼펜", "0:", kFormProducts,
         [](Entry& e) { form(e).saveAs(u("연필")); }, saveForm, {earlierStored()}, "DELETE FROM product_m WHERE code = '000001'",
         saveForm},
        {"class_grid", "INSERT INTO pclass", false, classGrid, kClassRows, "1:0002=문구", "0:", kClassGridShown,
         [](Entry& e) { static_cast<ClassGrid&>(e).type(u("사무용품")); }, {}, {}, "DELETE FROM pclass WHERE code = '0002'", {}},
        {"office_form", "INSERT INTO office", false, officeForm, kOfficeRows, "2:본사,새지점", "1:본사", kFormOffices,
         [](Entry& e) { form(e).saveAs(u("둘째지점")); }, saveForm, {earlierStored()}, "DELETE FROM office WHERE code = 2", {}},
        {"customer_form", "INSERT INTO customer", false, customerForm, kCustomerRows, "1:000001:새상사", "0:", kFormCustomers,
         [](Entry& e) { form(e).saveAs(u("다른상사")); }, saveForm, {earlierStored()}, "DELETE FROM customer", {}},
    };
    return all;
}

std::vector<LagCase> lagCases()
{
    std::vector<LagCase> out;
    for (const LagWindow& w : lagWindows())
        for (Lag l : {Lag::SavedAgain, Lag::OtherKept, Lag::Deleted}) out.push_back({&w, l});
    return out;
}

std::string lagCaseName(const ::testing::TestParamInfo<LagCase>& info)
{
    return std::string(info.param.window->name) + "_" + lagName(info.param.lag);
}

class LostWriteLaggingReads : public LostWriteBase, public ::testing::WithParamInterface<LagCase> {
public:
    static void SetUpTestSuite()
    {
        cluster() = std::make_unique<testsupport::GaleraCluster>();
        TestDb::setSocketOverride(cluster()->socket(1));
    }
    static void TearDownTestSuite()
    {
        TestDb::setSocketOverride(QString());
        cluster().reset();
    }
    void SetUp() override
    {
        LostWriteBase::SetUp();
        {
            // Node 2 has applied the test's database before it is held back.
            TestDb node2(QStringLiteral("mysql"), false, cluster()->socket(2), false);
            // A read there that would wait for it to catch up gives up soon.
            node2.exec("SET GLOBAL wsrep_provider_options = 'repl.causal_read_timeout=PT2S'");
            node2.exec("SET SESSION wsrep_sync_wait = 1");
            ASSERT_EQ(node2.value(u("SELECT compname FROM `%1`.office WHERE code = 1").arg(db.name())), u("본사"));
        }
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name(), cluster()->socket(2)));
        lagging = std::make_unique<TestDb>(db.name(), false, cluster()->socket(2), false);
        lagging->exec("FLUSH TABLES WITH READ LOCK");
    }
    void TearDown() override
    {
        if (lagging) lagging->exec("UNLOCK TABLES");
        lagging.reset();
        LostWriteBase::TearDown();
    }

    std::unique_ptr<TestDb> lagging;

private:
    static std::unique_ptr<testsupport::GaleraCluster>& cluster()
    {
        static std::unique_ptr<testsupport::GaleraCluster> c;
        return c;
    }
};

} // namespace

TEST_P(LostWriteLaggingReads, AreReadWhereTheWriteWent)
{
    const LagWindow& w = *GetParam().window;
    const Lag lag = GetParam().lag;
    entry = w.open(*this);
    ASSERT_TRUE(entry);
    ASSERT_NO_FATAL_FAILURE(saveUnknown(w.unit, w.statement));
    const QString check = QString::fromUtf8(w.check);
    const QString shownSql = QString::fromUtf8(w.shownSql);
    ASSERT_EQ(db.value(check), u(w.stored));
    ASSERT_EQ(lagging->value(check), u(w.unstored));
    presenter().reset();
    switch (lag) {
    case Lag::SavedAgain:
        entry->make();
        EXPECT_EQ(presenter().texts(), QStringList{earlierStored()});
        break;
    case Lag::OtherKept:
        presenter().answer({msg::vbNo});
        w.other(*entry);
        EXPECT_EQ(presenter().texts(), QStringList{overwriteQuestion()});
        EXPECT_EQ(db.value(check), u(w.stored));
        EXPECT_EQ(entry->shown(), db.value(shownSql));
        if (!w.again) break;
        presenter().reset();
        w.again(*entry);
        EXPECT_EQ(presenter().texts(), w.toldAgain);
        break;
    case Lag::Deleted:
        db.execText(u(w.deleted));
        entry->make();
        EXPECT_EQ(presenter().texts(), w.next ? QStringList{ChangedByOtherUserText()} : QStringList());
        if (!w.next) break;
        EXPECT_EQ(db.value(check), u(w.unstored));
        EXPECT_FALSE(entry->shownStored());
        presenter().reset();
        w.next(*entry);
        EXPECT_EQ(presenter().texts(), QStringList());
        break;
    }
    EXPECT_EQ(db.value(check), u(w.stored));
    EXPECT_EQ(entry->shown(), db.value(shownSql));
    EXPECT_TRUE(entry->shownStored());
    // Node 2 stayed behind throughout.
    EXPECT_EQ(lagging->value(check), u(w.unstored));
}

INSTANTIATE_TEST_SUITE_P(Table, LostWriteLaggingReads, ::testing::ValuesIn(lagCases()), lagCaseName);
