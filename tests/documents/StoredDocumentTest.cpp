// Two users on one document, each on a connection of their own, without
// windows: user A changes the document (deletes a line; deletes one and adds
// one; changes a line's amount; changes the header), user B, who loaded the
// document before, then edits, deletes or adds a line — after A's change, or
// while A's unit of work is still open (B waits for A's lock). B is refused
// with the one text for another user's change, nothing of A's change is lost,
// and every figure the header keeps beside the lines equals its lines. The
// same table for statements, tax invoices and estimates.
#include "ScriptedPresenter.h"
#include "SecondUser.h"
#include "TestDb.h"

#include "core/db/RowWrite.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/DocumentReload.h"
#include "documents/DocumentForm.h"
#include "documents/StoredDocument.h"
#include "estimates/EstimateStore.h"
#include "statements/SaleStore.h"
#include "taxinvoice/TaxStore.h"

#include <QObject>
#include <gtest/gtest.h>
#include <mysql.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace documents;
using testsupport::presenter;
using testsupport::TestDb;

namespace {

const QString kCode = QStringLiteral("240520070001");

// A kind of document: its tables, what its header keeps beside the lines, and
// the statement that answers "1" while those figures equal the stored lines.
struct Kind {
    const char* name;
    const DocumentTables& (*tables)();
    std::function<void(StoredDocument&)> figures;
    const char* header;      // the header row of kCode, before its three lines
    const char* consistent;  // "1" while the figures equal the lines
};

const Kind kKinds[] = {
    {"statement", StatementTables,
     [](StoredDocument& d) { d.setFigures(statements::StatementFigures([] { return true; }, nullptr)); },
     "INSERT INTO sale_m (code, ccode, dealdate, prebaln, curbaln) VALUES ('240520070001', '000001', '2024-05-20', 500, 3800)",
     "SELECT curbaln = prebaln + (SELECT SUM(amount + tax) FROM sale_d WHERE code = m.code) FROM sale_m m"},
    {"tax invoice", TaxInvoiceTables, [](StoredDocument& d) { d.setFigures(taxinvoice::TaxFigures()); },
     "INSERT INTO taxlist_m (code, ccode, issuedate, blank) VALUES ('240520070001', '000001', '2024-05-20', 7)",
     "SELECT blank = 11 - LENGTH(TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM (SELECT SUM(amount) FROM taxlist_d)))) "
     "FROM taxlist_m"},
    {"estimate", EstimateTables, [](StoredDocument& d) { d.setFigures(estimates::EstimateFigures(nullptr), true); },
     "INSERT INTO estimate_m (code, ccode, estidate, amount) VALUES ('240520070001', '000001', '2024-05-20', 3000)",
     "SELECT amount = (SELECT SUM(amount) FROM estimate_d) FROM estimate_m"},
};

ColumnValues lineValues(const DocumentTables& t, const QString& item, int amount)
{
    ColumnValues v{{QStringLiteral("pname"), QLatin1Char('\'') + item + QLatin1Char('\'')},
                   {QStringLiteral("qnt"), QStringLiteral("1")},
                   {QStringLiteral("price"), QString::number(amount)},
                   {QStringLiteral("amount"), QString::number(amount)}};
    if (t.lineTax) v << qMakePair(QStringLiteral("tax"), QString::number(amount / 10));
    return v;
}

// What user A does.
enum class AChange { Delete, DeleteAndAdd, Amount, Header };
// What stale user B tries.
enum class BChange { Edit, Delete, Insert };

struct Case {
    AChange a;
    const char* aName;
    // The lines after A's change ("seq:item:amount"): where the kind moves
    // the lines behind a deleted one up, and where it keeps their numbers.
    const char* renumbered;
    const char* kept;
};

const Case kCases[] = {
    {AChange::Delete, "A deletes line 2", "1:a:1000,2:c:1000", "1:a:1000,3:c:1000"},
    {AChange::DeleteAndAdd, "A deletes line 2 and adds one", "1:a:1000,2:c:1000,3:d:1000", "1:a:1000,3:c:1000,4:d:1000"},
    {AChange::Amount, "A changes line 2's amount", "1:a:1000,2:b:5000,3:c:1000", "1:a:1000,2:b:5000,3:c:1000"},
    {AChange::Header, "A changes the header", "1:a:1000,2:b:1000,3:c:1000", "1:a:1000,2:b:1000,3:c:1000"},
};

ChangeResult applyA(StoredDocument& a, AChange change)
{
    const DocumentTables& t = a.tables();
    switch (change) {
    case AChange::Delete: return a.deleteLine(2);
    case AChange::DeleteAndAdd: {
        const ChangeResult r = a.deleteLine(2);
        if (!r.done()) return r;
        return a.insertLine(t.renumber ? 3 : 0, lineValues(t, QStringLiteral("d"), 1000));
    }
    case AChange::Amount: return a.updateLine(2, lineValues(t, QStringLiteral("b"), 5000));
    case AChange::Header: return a.updateHeader({{QStringLiteral("bigo"), QStringLiteral("'A'")}});
    }
    return {};
}

// B edits or deletes line `seq` of the lines B's window shows.
ChangeResult applyB(StoredDocument& b, BChange change, long seq = 2)
{
    const DocumentTables& t = b.tables();
    switch (change) {
    case BChange::Edit: return b.updateLine(seq, lineValues(t, QStringLiteral("B"), 7000));
    case BChange::Delete: return b.deleteLine(seq);
    case BChange::Insert: return b.insertLine(t.renumber ? 4 : 0, lineValues(t, QStringLiteral("B"), 7000));
    }
    return {};
}

class StoredDocumentTwoUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.execText(QStringLiteral("INSERT INTO customer (code, compname) VALUES ('000001', '가나상사')"));
        userA = std::make_unique<testsupport::SecondUser>(db.name());
    }
    void TearDown() override
    {
        userA.reset();
        DBClose();
    }

    void seed(const Kind& k)
    {
        const DocumentTables& t = k.tables();
        db.exec(QByteArray("DELETE FROM ") + t.header.toLatin1());
        db.exec(k.header);
        int seq = 0;
        for (const char* item : {"a", "b", "c"})
            db.exec(QStringLiteral("INSERT INTO %1 (%2, seq, pname, qnt, price, amount%3) VALUES ('%4', %5, '%6', 1, 1000, 1000%7)")
                        .arg(t.lines, t.lineCode, t.lineTax ? QStringLiteral(", tax") : QString(), kCode)
                        .arg(++seq)
                        .arg(QString::fromLatin1(item), t.lineTax ? QStringLiteral(", 100") : QString())
                        .toUtf8());
    }
    // The document of the kind seeded; both users' documents with its
    // figures, B's loaded (A loads its own on its connection).
    void prepare(const Kind& k, StoredDocument& a, StoredDocument& b)
    {
        seed(k);
        k.figures(a);
        k.figures(b);
        ASSERT_EQ(b.load(kCode), StoredDocument::Read::Found);
    }
    QString lines(const DocumentTables& t)
    {
        return db.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(seq, ':', pname, ':', CAST(amount AS SIGNED)) ORDER BY seq) FROM %1")
                            .arg(t.lines));
    }

    TestDb db{QString(), true};
    std::unique_ptr<testsupport::SecondUser> userA;
};

// A's change commits first; B (on the program's connection) acts after it.
TEST_F(StoredDocumentTwoUsers, AStaleChangeIsRefusedAfterAnotherUsersChange)
{
    for (const Kind& k : kKinds)
        for (const Case& c : kCases)
            for (BChange b : {BChange::Edit, BChange::Delete, BChange::Insert}) {
                SCOPED_TRACE(std::string(k.name) + ": " + c.aName + ", B " + std::to_string(int(b)));
                StoredDocument docA(k.tables()), docB(k.tables());
                prepare(k, docA, docB);
                ChangeResult a;
                userA->act([&] {
                    ASSERT_EQ(docA.load(kCode), StoredDocument::Read::Found);
                    a = applyA(docA, c.a);
                });
                ASSERT_TRUE(a.done());
                const QString expected = QString::fromLatin1(k.tables().renumber ? c.renumbered : c.kept);
                ASSERT_EQ(lines(k.tables()), expected);

                presenter().reset();
                const ChangeResult r = applyB(docB, b);
                EXPECT_EQ(r.outcome, Change::Stale);
                // The window's answer: the one text, and the document loaded again.
                bool reloaded = false;
                QObject context;
                DocumentReload reload(&context, [&] { reloaded = true; });
                EXPECT_FALSE(TakeChange(r, docB, reload, QString(), QStringLiteral("저장")));
                EXPECT_EQ(presenter().texts(), QStringList{ChangedByOtherUserText()});
                EXPECT_TRUE(reload.pending());
                EXPECT_EQ(lines(k.tables()), expected);
                EXPECT_EQ(db.value(QString::fromLatin1(k.consistent)), QStringLiteral("1"));

                // Loaded again, B's change goes through and the figures follow.
                ASSERT_EQ(docB.load(kCode), StoredDocument::Read::Found);
                EXPECT_TRUE(applyB(docB, b, 1).done());
                EXPECT_EQ(db.value(QString::fromLatin1(k.consistent)), QStringLiteral("1"));
            }
}

// A's unit is still open (it holds the header's lock, right before its
// COMMIT) when B acts: B waits, then finds the document changed.
TEST_F(StoredDocumentTwoUsers, AStaleChangeWaitsForAnOpenChangeAndIsRefused)
{
    MYSQL* watcher = mysql_init(nullptr);
    ASSERT_TRUE(mysql_real_connect(watcher, nullptr, "root", nullptr, nullptr, 0, TestDb::socket().toUtf8().constData(), 0));
    // B's connection: its unit's first statement (the revision check, or the
    // locking read of an estimate line's figures) waits for A's lock.
    const QByteArray bThread = QByteArray::number(qulonglong(WriteDB().thread_id()));
    const auto bWaits = [&] {
        const QByteArray q = "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT' "
                             "AND trx_mysql_thread_id = " + bThread;
        if (mysql_real_query(watcher, q.constData(), q.size()) != 0) return false;
        MYSQL_RES* res = mysql_store_result(watcher);
        const MYSQL_ROW row = res ? mysql_fetch_row(res) : nullptr;
        const bool waiting = row && row[0] && QByteArray(row[0]).toInt() > 0;
        if (res) mysql_free_result(res);
        return waiting;
    };
    for (const Kind& k : kKinds)
        for (const Case& c : kCases)
            for (BChange b : {BChange::Edit, BChange::Delete, BChange::Insert}) {
                SCOPED_TRACE(std::string(k.name) + ": " + c.aName + ", B " + std::to_string(int(b)));
                StoredDocument docA(k.tables()), docB(k.tables());
                prepare(k, docA, docB);

                std::atomic<bool> aAtCommit{false}, bWaited{false};
                std::atomic<std::thread::id> aThread;
                // A stops right before its (last) COMMIT until B waits for its lock.
                int commits = c.a == AChange::DeleteAndAdd ? 2 : 1;
                const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
                    if (std::this_thread::get_id() != aThread || sql != QStringLiteral("COMMIT") || --commits > 0) return;
                    aAtCommit = true;
                    // (The server renews the transactions' table for a read at
                    // most every 100 ms.)
                    for (int i = 0; i < 250 && !bWaited; ++i) {
                        bWaited = bWaits();
                        if (!bWaited) std::this_thread::sleep_for(std::chrono::milliseconds(120));
                    }
                });
                ChangeResult a;
                std::thread userAThread([&] {
                    aThread = std::this_thread::get_id();
                    UseConnection use(userA->connection());
                    if (docA.load(kCode) == StoredDocument::Read::Found) a = applyA(docA, c.a);
                    aAtCommit = true;
                });
                while (!aAtCommit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const ChangeResult r = applyB(docB, b);
                userAThread.join();
                cMySQL::setStatementObserver(previous);

                EXPECT_TRUE(a.done());
                EXPECT_TRUE(bWaited) << "B did not wait for A's lock";
                EXPECT_EQ(r.outcome, Change::Stale);
                EXPECT_EQ(lines(k.tables()), QString::fromLatin1(k.tables().renumber ? c.renumbered : c.kept));
                EXPECT_EQ(db.value(QString::fromLatin1(k.consistent)), QStringLiteral("1"));
            }
    mysql_close(watcher);
}

// The figures are made from what is stored, not from what a window shows:
// two changes of one line's amount, one after the other, leave the total
// equal to the lines (a typed total stays the base the lines move it from).
TEST_F(StoredDocumentTwoUsers, AnEstimatesTotalMovesWithItsStoredLines)
{
    const Kind& k = kKinds[2];
    seed(k);
    StoredDocument doc(k.tables());
    std::optional<Decimal> total;
    doc.setFigures(estimates::EstimateFigures(&total), true);
    ASSERT_EQ(doc.load(kCode), StoredDocument::Read::Found);
    EXPECT_TRUE(doc.updateLine(2, lineValues(k.tables(), QStringLiteral("b"), 4000)).done());
    EXPECT_TRUE(doc.updateLine(2, lineValues(k.tables(), QStringLiteral("b"), 2000)).done());
    EXPECT_EQ(db.value("SELECT CAST(amount AS SIGNED) FROM estimate_m"), QStringLiteral("4000"));
    EXPECT_EQ(total, Decimal::fromInt(4000));
    EXPECT_TRUE(doc.updateHeader({{QStringLiteral("amount"), QStringLiteral("10000")}}).done());
    EXPECT_TRUE(doc.deleteLine(1).done());
    EXPECT_EQ(db.value("SELECT CAST(amount AS SIGNED) FROM estimate_m"), QStringLiteral("9000"));
    // A total that would pass 15 integer digits is refused, naming it.
    presenter().reset();
    EXPECT_EQ(doc.updateLine(2, lineValues(k.tables(), QStringLiteral("b"), 0)).outcome, Change::Done);
    EXPECT_EQ(doc.updateHeader({{QStringLiteral("amount"), QStringLiteral("999999999999999")}}).outcome, Change::Done);
    EXPECT_EQ(doc.updateLine(2, lineValues(k.tables(), QStringLiteral("b"), 1)).outcome, Change::Refused);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("견적금액은(는) 15자리(999조)를 넘을 수 없습니다.")});
    EXPECT_EQ(db.value("SELECT CONCAT(CAST(amount AS SIGNED), '/', (SELECT CAST(SUM(amount) AS SIGNED) FROM estimate_d)) FROM estimate_m"),
              QStringLiteral("999999999999999/1000"));
}

} // namespace
