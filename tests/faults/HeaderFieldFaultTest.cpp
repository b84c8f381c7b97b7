// A header box of a document window whose save meets a killed connection
// (before the header's UPDATE ... SET rev): the failure is told by what
// failed, nothing is written, the box shows what is stored, and what the
// user types into it again is saved when it is left. And one whose save
// finds the server stopped (no connection to be made): the same, told once.
#include "taxinvoice/TaxFixture.h"

#include "CommandPress.h"
#include "LoopbackProxy.h"
#include "NoServer.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"

#include "core/db/cMySQL.h"
#include "estimates/FrmSlip_esti.h"
#include "statements/FrmSlip_sale.h"

#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Types text into a box key by key, Hangul too.
void typeInto(ZRText* box, const QString& text)
{
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, box->txtBox(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Gives a box the focus, types into it (its text selected on entry, so
// replaced), and leaves it for another control.
void typeAndLeave(ZRText* box, const QString& text, QWidget* away)
{
    box->txtBox()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    typeInto(box, text);
    away->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// An estimate, a statement and an invoice of office 1 to customer 000001 on
// the invoice window's fixture (its login state and masters), each shown in
// its window.
class HeaderFieldKilled : public taxtest::TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, title, refer, amount, vattype) "
                      "VALUES ('240520070001', 1, '000001', '2024-05-20', '공구 납품', '김과장', 1200, 1);"
                      "INSERT INTO estimate_d (mcode, seq, pname, qnt, price, amount) VALUES ('240520070001', 1, '볼트', 1, 1200, 1200);"
                      "INSERT INTO sale_m (code, ocode, ccode, dealdate, prebaln, curbaln) "
                      "VALUES ('240520070001', 1, '000001', '2024-05-20', 1000, 2100);"
                      "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) VALUES ('240520070001', 1, '사과', 1, 1000, 1000, 100);"
                      "INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, ccode, issuedate) "
                      "VALUES ('240520070001', 12, 3, 45, 1, 1, 1, '000001', '2024-05-20');"
                      "INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) VALUES ('240520070001', 1, '사과', 1, 1000, 1000, 100)"));
    }
    void TearDown() override
    {
        window.reset();
        TaxTest::TearDown();
    }

    // The window of a case, shown with the document loaded.
    template <class Window>
    Window& show(const std::function<void(Window&)>& load)
    {
        auto* w = new Window;
        window.reset(w);
        showActive(w);
        load(*w);
        return *w;
    }

    const QString kCode = QStringLiteral("240520070001");
    TodayOverride today{QDate(2024, 5, 20)};
    std::unique_ptr<QWidget> window;
};

// The same documents, the program reaching its server through a proxy, so
// that the server can stop: the connections it had are closed, and its
// address refuses new ones.
class HeaderFieldUnreachable : public HeaderFieldKilled {
protected:
    void SetUp() override
    {
        HeaderFieldKilled::SetUp();
        ASSERT_TRUE(proxy.ok());
        DBClose();
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
    }
    void TearDown() override
    {
        serverBack();
        HeaderFieldKilled::TearDown();
    }
    void serverStops()
    {
        proxy.refuseConnections(true);
        proxy.closeConnections();
    }
    void serverBack() { proxy.refuseConnections(false); }
    int printed() const { return int(devices.files().size() + preview.shown().size()); }

    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
};

} // namespace

TEST_F(HeaderFieldKilled, TheBoxShowsWhatIsStoredAndTypingAgainSaves)
{
    const QString estimateFailed = u("자료 저장중 Master에서 오류가 발생했습니다.");
    const QString headerFailed = u("자료 저장중 공통정보에서 오류가 발생했습니다.");
    using estimates::FrmSlip_esti;
    using statements::FrmSlip_sale;
    using taxinvoice::FrmSlip_tax;
    // Opens the case's window; answers its box and a control to leave it for.
    using Open = std::function<std::pair<ZRText*, QWidget*>()>;
    const auto estimate = [&](int box, int away) -> Open {
        return [&, box, away] {
            FrmSlip_esti& w = show<FrmSlip_esti>([&](FrmSlip_esti& e) { e.DispData(kCode); });
            return std::pair<ZRText*, QWidget*>{w.htField[box], w.htField[away]->txtBox()};
        };
    };
    const auto invoice = [&](int box, int away) -> Open {
        return [&, box, away] {
            FrmSlip_tax& w = show<FrmSlip_tax>([&](FrmSlip_tax& t) { ASSERT_TRUE(t.LoadTax(kCode)); });
            return std::pair<ZRText*, QWidget*>{w.htInputNo[box], w.htInputNo[away]->txtBox()};
        };
    };
    const struct {
        const char* what;
        Open open;
        const char* table;
        const char* column;   // read as text
        const char* typed;
        const char* stored;   // in the column, and shown by the box afterwards
        const char* shown;
        const QString& failed;
        const char* again;    // typed once more, and stored
        const char* againStored;
    } cases[] = {
        {"the estimate's title", estimate(3, 0), "estimate_m", "title", "새 제목", "공구 납품", "공구 납품", estimateFailed, "다른 제목",
         "다른 제목"},
        {"the estimate's 참조", estimate(0, 3), "estimate_m", "refer", "이대리", "김과장", "김과장", estimateFailed, "박부장", "박부장"},
        {"the estimate's amount", estimate(4, 3), "estimate_m", "CAST(amount AS SIGNED)", "5000", "1200", "1200", estimateFailed, "7000",
         "7000"},
        {"the statement's 전미수",
         [&] {
             FrmSlip_sale& w = show<FrmSlip_sale>([&](FrmSlip_sale& s) { ASSERT_TRUE(s.LoadSale(kCode)); });
             return std::pair<ZRText*, QWidget*>{w.htbaln[0], w.htbaln[1]->txtBox()};
         },
         "sale_m", "CAST(prebaln AS SIGNED)", "1500", "1000", "1000", headerFailed, "1700", "1700"},
        {"the invoice's 권", invoice(0, 1), "taxlist_m", "bookno", "7", "3", "003", headerFailed, "8", "8"},
        {"the invoice's 일련번호", invoice(2, 0), "taxlist_m", "taxsn", "97", "12", " 0 0 0 0 1 2 ", headerFailed, "98", "98"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [box, away] = c.open();
        ASSERT_TRUE(box && away);
        const QString stored = QStringLiteral("SELECT CONCAT(rev, '/', %1) FROM %2 WHERE code = '%3'")
                                   .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.table), kCode);
        const QString rev = db.value(QStringLiteral("SELECT rev FROM %1 WHERE code = '%2'").arg(QString::fromLatin1(c.table), kCode));
        bool killed = false;
        const cMySQL::StatementObserver previous = cMySQL::setStatementObserver([&](const QString& sql) {
            if (killed || !sql.startsWith(QStringLiteral("UPDATE %1 SET rev").arg(QString::fromLatin1(c.table)))) return;
            killed = true;
            db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
        });
        presenter().reset();
        typeAndLeave(box, u(c.typed), away);
        cMySQL::setStatementObserver(previous);
        ASSERT_TRUE(killed);
        ASSERT_EQ(presenter().boxes().size(), 1) << presenter().texts().join(QLatin1Char('|')).toStdString();
        // The client library's words for the lost connection, then the window's.
        const QString told = presenter().boxes().first().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Error 2006 (")) || told.startsWith(QStringLiteral("Error 2013 (")))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral(")\r\n\r\n") + c.failed)) << told.toStdString();
        EXPECT_EQ(db.value(stored), rev + QLatin1Char('/') + u(c.stored));
        EXPECT_EQ(box->Text(), u(c.shown));

        // Typed again, the box saves when it is left.
        presenter().reset();
        typeAndLeave(box, u(c.again), away);
        EXPECT_TRUE(presenter().boxes().isEmpty()) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(db.value(stored), QString::number(rev.toInt() + 1) + QLatin1Char('/') + u(c.againStored));
    }
}

// A header box left with the server stopped, by Tab and by a command given
// over it by its key, a click or a press and release: one box tells the
// cause (no server at the program's address) with what was not saved; the
// command does not run, nothing is written, and the box shows what is
// stored.
TEST_F(HeaderFieldUnreachable, ItsSaveIsToldOnceWithItsCauseAndNothingIsWritten)
{
    using estimates::FrmSlip_esti;
    using statements::FrmSlip_sale;
    using taxinvoice::FrmSlip_tax;
    // The box of a case and the command beside it.
    struct Shown {
        ZRText* box;
        QPushButton* button;
        Qt::Key key;
    };
    const struct {
        const char* what;
        std::function<Shown()> open;
        const char* table;
        const char* column;   // read as text
        const char* typed;
        const char* stored;   // in the column
        const char* shown;    // by the box afterwards
        const char* failed;
    } cases[] = {
        {"the estimate's title, then its print",
         [&] {
             FrmSlip_esti& w = show<FrmSlip_esti>([&](FrmSlip_esti& e) { e.DispData(kCode); });
             return Shown{w.htField[3], w.btnPrint, Qt::Key_F7};
         },
         "estimate_m", "title", "새 제목", "공구 납품", "공구 납품", "자료 저장중 Master에서 오류가 발생했습니다."},
        {"the statement's 전미수, then its paper",
         [&] {
             FrmSlip_sale& w = show<FrmSlip_sale>([&](FrmSlip_sale& s) { ASSERT_TRUE(s.LoadSale(kCode)); });
             return Shown{w.htbaln[0], w.btnPrintSale, Qt::Key_F6};
         },
         "sale_m", "CAST(prebaln AS SIGNED)", "1500", "1000", "1000", "자료 저장중 공통정보에서 오류가 발생했습니다."},
        {"the invoice's 권, then its paper",
         [&] {
             FrmSlip_tax& w = show<FrmSlip_tax>([&](FrmSlip_tax& t) { ASSERT_TRUE(t.LoadTax(kCode)); });
             return Shown{w.htInputNo[0], w.btnPrint[0], Qt::Key_F9};
         },
         "taxlist_m", "bookno", "7", "3", "003", "자료 저장중 공통정보에서 오류가 발생했습니다."},
    };
    // Tab, and the three ways of giving the command.
    const struct {
        const char* name;
        std::optional<testsupport::Way> command;
    } ways[] = {{"Tab", std::nullopt},
                {"the key", testsupport::Way::Key},
                {"a click", testsupport::Way::Click},
                {"a press, then the release", testsupport::Way::PressRelease}};
    for (const auto& c : cases)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.what) + " / " + way.name);
            const Shown shown = c.open();
            ASSERT_TRUE(shown.box && shown.button);
            const QString stored = QStringLiteral("SELECT CONCAT(rev, '/', %1) FROM %2 WHERE code = '%3'")
                                       .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.table), kCode);
            const QString before = db.value(stored);
            ASSERT_EQ(before, QStringLiteral("0/") + u(c.stored));
            shown.box->txtBox()->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            typeInto(shown.box, u(c.typed));
            const int printedBefore = printed();

            presenter().reset();
            serverStops();
            if (way.command)
                testsupport::giveCommand(*way.command, shown.key, shown.button);
            else
                QTest::keyClick(shown.box->txtBox(), Qt::Key_Tab);
            settle();
            EXPECT_EQ(presenter().texts(), QStringList{testsupport::noServerCause() + QStringLiteral("\r\n\r\n") + u(c.failed)});
            EXPECT_EQ(printed(), printedBefore);
            EXPECT_EQ(shown.box->Text(), u(c.shown));
            serverBack();
            EXPECT_EQ(db.value(stored), before);
        }
}
