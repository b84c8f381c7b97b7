// A COMMIT that reaches the server and whose answer never comes back: the
// program connects through a proxy that passes the COMMIT on, waits for the
// server's answer and resets the connection instead. For a bare unit of work,
// a statement made into an invoice, a line saved into that statement and the
// deletion of the work documents, one after the other, the program finds out that the server
// committed, says so, and the document goes on from the stored state.
#include "GridTyping.h"
#include "LoopbackProxy.h"
#include "PickStandIns.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "documents/StoredDocument.h"
#include "statements/SaleStore.h"
#include "statements/SaleToTax.h"
#include "controls/ZRDate.h"
#include "core/db/RowWrite.h"
#include "core/text/Today.h"
#include "documents/DocumentForm.h"
#include "grid/Spread.h"
#include "statements/FrmSlip_sale.h"
#include "tools/WorkDocuments.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using testsupport::presenter;
using testsupport::TestDb;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class LostCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sUserCode = QStringLiteral("07");
        ASSERT_TRUE(proxy.ok());
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
        db.execText(QStringLiteral("INSERT INTO customer (code, compname) VALUES ('000001', '가나상사');"
                                   "INSERT INTO sale_m (code, ccode, dealdate) VALUES ('240520070001', '000001', '2024-05-20');"
                                   "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) "
                                   "VALUES ('240520070001', 1, '사과', 1, 1000, 1000, 100)"));
    }
    void TearDown() override
    {
        DBClose();
        g_sUserCode.clear();
    }

    TestDb db{QString(), true};
    testsupport::LoopbackProxy proxy{TestDb::socket()};
};

TEST_F(LostCommit, TheProgramFindsTheCommitAndGoesOn)
{
    const struct {
        const char* what;
        // Runs the work; answers whether the program took it as committed.
        std::function<bool()> work;
        const char* check;      // what the database holds afterwards
        const char* expected;
    } cases[] = {
        {"a bare unit",
         [] {
             return RunUnitOfWork([] { return SQLExecuteChecked(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('0099', 'x')")); })
                 .committed();
         },
         "SELECT COUNT(*) FROM pclass WHERE code = '0099'", "1"},
        {"a statement made into an invoice",
         [] {
             statements::InvoiceDraft d;
             d.issueDate = QStringLiteral("2024-05-20");
             d.ccode = QStringLiteral("000001");
             d.pname = QStringLiteral("사과");
             d.qnt = Decimal::fromInt(1);
             d.price = Decimal::fromInt(1000);
             d.amount = Decimal::fromInt(1000);
             d.tax = Decimal::fromInt(100);
             QString code;
             return statements::MakeInvoiceFromStatements(d, statements::OneStatement(QStringLiteral("240520070001"), 0,
                                                                                    documents::HeaderIdentity(documents::StatementTables(), QStringLiteral("240520070001"))),
                                                         0, code)
                 == statements::MakeResult::Made
                 && !code.isEmpty();
         },
         "SELECT COUNT(*) FROM taxlist_m m JOIN sale_m s ON s.taxlistno = m.code", "1"},
        {"a line saved into a statement",
         [] {
             documents::StoredDocument doc(documents::StatementTables());
             if (doc.load(QStringLiteral("240520070001")) != documents::StoredDocument::Read::Found) return false;
             statements::SaleLine l;
             l.pname = QStringLiteral("배");
             l.amount = Decimal::fromInt(2000);
             const documents::ChangeResult r = doc.insertLine(2, statements::SaleLineValues(l));
             // The window goes on from the stored statement: its next change is
             // no other user's. (The link of the case before was the
             // statement's revision 1.)
             l.amount = Decimal::fromInt(3000);
             return r.done() && doc.revision() == 2 && doc.updateLine(2, statements::SaleLineValues(l)).done();
         },
         "SELECT CONCAT(rev, '/', (SELECT GROUP_CONCAT(CAST(amount AS SIGNED) ORDER BY seq) FROM sale_d)) FROM sale_m", "3/1000,3000"},
        {"the deletion of the work documents",
         [] {
             QString failure;
             return tools::DeleteWorkDocuments([](int) {}, &failure).committed();
         },
         "SELECT (SELECT COUNT(*) FROM sale_m) + (SELECT COUNT(*) FROM taxlist_m)", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        presenter().reset();
        proxy.dropNextCommitAnswer();
        EXPECT_TRUE(c.work());
        EXPECT_TRUE(proxy.commitAnswerDropped());
        EXPECT_EQ(db.value(QString::fromLatin1(c.check)), QString::fromLatin1(c.expected));
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
    }
}

// The statement of the fixture with lines 사과, 배 and 귤 (1 x 1000 + 100
// each), shown in a statement window that works through the proxy.
class LostAnswer : public LostCommit {
protected:
    void SetUp() override
    {
        LostCommit::SetUp();
        g_nOfficeCode = 1;
        g_nDecQty = g_nDecPrice = g_nDecAmount = 0;
        g_nVatRound = 1;
        g_sAppName = QStringLiteral("LostAnswer");
        // The window's list shows the statement's month.
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
        db.execText(QStringLiteral("INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) VALUES "
                                   "('240520070001', 2, '배', 1, 1000, 1000, 100), ('240520070001', 3, '귤', 1, 1000, 1000, 100)"));
        w = std::make_unique<statements::FrmSlip_sale>();
        showActive(w.get());
        ASSERT_TRUE(w->LoadSale(kSlip));
    }
    void TearDown() override
    {
        w.reset();
        today.reset();
        LostCommit::TearDown();
    }
    void typeAt(int col, int row, const QString& text) { testsupport::typeIntoCell(w->spDetl, col, row, text, true); }
    QString stored()
    {
        return db.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', seq, pname, CAST(qnt AS SIGNED), CAST(price AS SIGNED)) "
                                       "ORDER BY seq) FROM sale_d"));
    }
    // The box of a connection that found no server (the library's own words in between).
    static void expectNoServer(const QString& text)
    {
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error 2013 Lost connection to server at 'handshake")) &&
                    text.endsWith(QStringLiteral("\r\n\r\n데이터베이스 서버에 접속할 수 없습니다.")))
            << text.toStdString();
    }
    QString shown(int row)
    {
        const spread::Spread& sp = w->detail();
        return QStringList{sp.text(2, row), sp.text(4, row), sp.text(5, row)}.join(QLatin1Char(':'));
    }

    const QString kSlip = QStringLiteral("240520070001");
    // Where the proxy's connections go while the server is out of reach.
    const QString kNowhere = QDir::temp().filePath(QStringLiteral("no-such-server.sock"));
    testsupport::PickStandIns picks;
    std::unique_ptr<TodayOverride> today;
    std::unique_ptr<statements::FrmSlip_sale> w;
};

} // namespace

// A change whose outcome could not be known (the server out of reach right
// after its COMMIT) is asked about before the next change. Found not stored
// (the COMMIT never reached the server), or found stored when it was a line's
// delete, the window tells what became of it and that the new change was not
// made, writes nothing more, and shows the statement as stored.
TEST_F(LostAnswer, AnEarlierChangeFoundOutIsToldAndTheStatementShownAsStored)
{
    {
        SCOPED_TRACE("line 3's price, whose COMMIT never reached the server");
        proxy.cutNextCommit(kNowhere);
        typeAt(5, 3, QStringLiteral("5000"));
        EXPECT_TRUE(proxy.commitAnswerDropped());
        // The notice, and the failed try to show the statement as stored.
        ASSERT_EQ(presenter().count(), 2) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(presenter().texts().first(), UnitUnknownText(QStringLiteral("명세표 저장")));
        expectNoServer(presenter().texts().last());
        EXPECT_EQ(shown(3), QStringLiteral("귤:1:5000"));
        EXPECT_EQ(stored(), QStringLiteral("1:사과:1:1000,2:배:1:1000,3:귤:1:1000"));

        proxy.setBackend(TestDb::socket());
        presenter().reset();
        typeAt(4, 3, QStringLiteral("2"));
        documents::ChangeResult dropped;
        dropped.outcome = documents::Change::Dropped;
        EXPECT_EQ(presenter().texts(), QStringList{documents::EarlierChangeText(dropped)});
        EXPECT_EQ(presenter().texts().first(),
                  QStringLiteral("앞서 데이터베이스 서버가 응답하지 않았던 저장 작업은 확인 결과 처리되지 않았습니다.\r\n\r\n"
                                 "방금 입력한 내용은 저장하지 않았습니다. 저장된 자료를 다시 불러옵니다."));
        EXPECT_EQ(stored(), QStringLiteral("1:사과:1:1000,2:배:1:1000,3:귤:1:1000"));
        QApplication::processEvents();
        EXPECT_EQ(shown(1), QStringLiteral("사과:1:1000"));
        EXPECT_EQ(shown(3), QStringLiteral("귤:1:1000"));
    }
    {
        SCOPED_TRACE("line 2's delete, committed on the server, its answer lost");
        presenter().reset();
        w->detail().setActiveCell(2, 2);
        presenter().answer({msg::vbYes});
        proxy.dropNextCommitAnswer(kNowhere);
        w->DeleteLine();
        EXPECT_TRUE(proxy.commitAnswerDropped());
        ASSERT_EQ(presenter().count(), 3) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(presenter().texts().mid(0, 2), (QStringList{QStringLiteral("정말로 선택된 거래내역을 삭제하시겠습니까"),
                                                              UnitUnknownText(QStringLiteral("명세표 줄 삭제"))}));
        expectNoServer(presenter().texts().last());
        EXPECT_EQ(stored(), QStringLiteral("1:사과:1:1000,2:귤:1:1000"));

        proxy.setBackend(TestDb::socket());
        presenter().reset();
        typeAt(4, 3, QStringLiteral("7"));
        documents::ChangeResult reload;
        reload.outcome = documents::Change::Reload;
        reload.earlierDelete = true;
        EXPECT_EQ(presenter().texts(), QStringList{documents::EarlierChangeText(reload)});
        EXPECT_EQ(presenter().texts().first(),
                  QStringLiteral("앞서 데이터베이스 서버가 응답하지 않았던 삭제 작업은 확인 결과 처리되어 있습니다.\r\n\r\n"
                                 "방금 입력한 내용은 저장하지 않았습니다. 저장된 자료를 다시 불러옵니다."));
        EXPECT_EQ(stored(), QStringLiteral("1:사과:1:1000,2:귤:1:1000"));
        QApplication::processEvents();
        EXPECT_EQ(shown(2), QStringLiteral("귤:1:1000"));
        EXPECT_EQ(shown(3), QStringLiteral("::"));
    }
    // The window goes on from the stored statement.
    presenter().reset();
    typeAt(4, 2, QStringLiteral("4"));
    EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(), QStringLiteral("1:사과:1:1000,2:귤:4:1000"));
}

// A header field whose save meets a lost connection: the failure is told by
// what failed, nothing is written, and the field shows what is stored.
TEST_F(LostAnswer, AHeaderChangeOnALostConnectionIsToldAndTheFieldShowsWhatIsStored)
{
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<QString()> field;
        const char* column;
        const char* stored;
    } cases[] = {
        {"the remark",
         [&] {
             presenter().answerPrompt(QStringLiteral("새 비고"));
             w->EnterRemark();
         },
         [&] { return w->lblBigo->text(); }, "bigo", ""},
        {"the date",
         [&] {
             w->hdField0->setFocus();
             QApplication::processEvents();
             w->hdField0->SetText(QStringLiteral("2024-05-27"));
             w->spDetl->setFocus();
             QApplication::processEvents();
         },
         [&] { return w->hdField0->Text(); }, "dealdate", "2024-05-20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool killed = false;
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (killed || !sql.startsWith(QStringLiteral("UPDATE sale_m SET rev"))) return;
            killed = true;
            db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
        });
        presenter().reset();
        c.change();
        cMySQL::setStatementObserver(previous);
        ASSERT_TRUE(killed);
        ASSERT_EQ(presenter().boxes().size(), 1) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(presenter().boxes().first().text.startsWith(QStringLiteral("Error 2013 (")))
            << presenter().boxes().first().text.toStdString();
        EXPECT_TRUE(presenter().boxes().first().text.endsWith(QStringLiteral(")\r\n\r\n자료 저장중 공통정보에서 오류가 발생했습니다.")))
            << presenter().boxes().first().text.toStdString();
        EXPECT_EQ(db.value(QStringLiteral("SELECT CONCAT(rev, '/', %1) FROM sale_m").arg(QString::fromLatin1(c.column))),
                  QStringLiteral("0/") + QString::fromUtf8(c.stored));
        EXPECT_EQ(c.field(), QString::fromUtf8(c.stored));
    }
}
