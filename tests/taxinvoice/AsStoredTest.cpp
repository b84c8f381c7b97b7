// What leaves the program for a document — the mail e-issue, the relay issue
// of the invoice shown and of the list's selection, the papers of the
// invoice, the statement and the estimate — is the document as stored, and
// only while the window still shows the one it loaded; the marks written
// beside (an issue's mark, its removal from the list, the buyer's acceptance
// copied at a list refresh) land on the invoice they name by its identity and
// on no other. One table: each way from a window whose document is as
// stored, from one whose line another user changed, and from one whose
// document another user deleted and made again under its code (at the
// revision the window has, so that only the identity tells them apart).
//
// The stored lines hold figures finer than the window's decimals show
// (1.5 shows as 2, 1500.6 as 1,501): what goes out carries the stored ones.
#include "TaxFixture.h"

#include "BeforeEachStatement.h"
#include "ETaxDBStandIn.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "RecordingRelay.h"
#include "ServiceFixtures.h"

#include "core/ETaxDB.h"
#include "core/db/RowWrite.h"
#include "core/ui/Twips.h"
#include "documents/StoredDocument.h"
#include "estimates/FrmSlip_esti.h"
#include "printing/modVBPrint.h"
#include "statements/FrmSlip_sale.h"

#include <QPushButton>
#include <QRegularExpression>

#include <optional>

using namespace taxtest;
using testsupport::PreviewStandIn;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kCode = QStringLiteral("240518070001");    // the document shown (of each kind), and the one made again under its code
const QString kOther = QStringLiteral("240519070001");   // another invoice
const QString kSupplier = QStringLiteral("220-81-62517");
const QString kBuyer = QStringLiteral("104-81-35120");
const long kWhite = RGBWin(255, 255, 255);
const long kAccepted = RGBWin(102, 202, 255);
// The issue code the recording relay gives the first record of a run.
const QString kPubCode = QStringLiteral("LLVL022208162517trus012024052088120000000001");

const QString kSend = u("계산서를 거래처 e메일로 전송하시겠습니까?");
const QString kMailed = QStringList{u("전자세금계산서가 거래처 e메일로 전송되었습니다."), QString(), u("메일 도착까지 통상 10~20분 소요됩니다."),
                                    QString(), u("남은 발행 가능 건수: 9건"), QString(), QString(),
                                    u("※ 공급자 보관용 종이 세금계산서를 출력하시겠습니까?")}
                            .join(QStringLiteral("\r\n"));
const QString kAsk = u("국세청 신고용 전자계산서를 발행 하겠습니까?");
const QString kPaper = u("※ 공급자 보관용 종이 세금계산서를 출력하시겠습니까?");
const QString kClosingSingle = u("거래처 e메일로 전자세금계산서가 전송되었습니다.\r\n\r\n거래처가 수신 승인한 전자계산서는 익월10일전 "
                                 "국세청에 자동 통보됩니다\r\n\r\n전자계산서 진행상태는 [전자세금계산서관리]에서 조회 가능합니다.\r\n\r\n"
                                 "지금 바로 조회 하시겠습니까?");
const QString kClosingBulk = u("거래처 e메일로 전자세금계산서가 전송되었습니다.\r\n\r\n전자계산서 진행상태는 [전자세금계산서관리]에서 "
                               "조회 가능합니다.\r\n\r\n지금 바로 조회 하시겠습니까?");
const QString kRemove = u("[전자발행삭제]는 타리계산서 상의 전자발행내역만 삭제하는 기능힙니다.\r\n\r\n※ 실제 전자세금계산서 발행취소는 "
                          "트러스빌 홈페이지에서 해 주셔야 합니다.\r\n\r\n선택된 계산서의 전자발행 표시를 삭제하시겠습니까?");

enum class Path { Mail, RelaySingle, RelayBulk, MarkRemoval, Acceptance, InvoicePaper, StatementPaper, EstimatePaper };
enum class State { Current, LineChanged, Remade };

struct Case {
    Path path;
    State state;
    QStringList texts;   // every box shown, in order
    QString sent;        // the service's row, the relay's record or the paper's figures with decimals; "" for nothing
    QString stored;      // every invoice's "code|etax|etaxpubcode|admission|rev" (the statement's, the estimate's "code|rev")
    QString shown;       // the window's document against the stored one, and the list's row of kCode where the way ends in the list
};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    const char* paths[] = {"mail", "relay", "relayBulk", "markRemoval", "acceptance", "invoicePaper", "statementPaper", "estimatePaper"};
    const char* states[] = {"current", "lineChanged", "remade"};
    return std::string(paths[int(info.param.path)]) + "_" + states[int(info.param.state)];
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << caseName(::testing::TestParamInfo<Case>(c, 0));
}

// The invoices as the table writes them: kCode first, then kOther.
QString invoices(const QString& shown, const QString& other = QStringLiteral("0||1|0"))
{
    return kCode + QLatin1Char('|') + shown + QStringLiteral(", ") + kOther + QLatin1Char('|') + other;
}

const QString kChanged = ChangedByOtherUserText();

class AsStoredTest : public TaxTest {
protected:
    enum class Kind { Invoice, Statement, Estimate };

    void SetUp() override
    {
        TaxTest::SetUp();
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
        db.execText(QStringLiteral("UPDATE office SET compsn = '%1', email = 'office@corp.example' WHERE code = 1").arg(kSupplier));
        db.execText(QStringLiteral("UPDATE customer SET compsn = '%1', email = 'buyer@corp.example', ceoname = '김대표', "
                                   "hpno = '010-1234-5678', addr1 = '서울시 중구', addr2 = '1층', status = '도소매', item = '문구' "
                                   "WHERE code = '000001'")
                        .arg(kBuyer));
        trusbill::setRelay(&relay);
    }
    void TearDown() override
    {
        g_bUseETax = false;
        trusbill::setRelay(nullptr);
        sale.reset();
        esti.reset();
        w.reset();
        scoped.reset();
        svc.reset();
        today.reset();
        TaxTest::TearDown();
    }

    static Kind kindOf(Path p)
    {
        return p == Path::StatementPaper ? Kind::Statement : p == Path::EstimatePaper ? Kind::Estimate : Kind::Invoice;
    }
    static const documents::DocumentTables& tablesOf(Kind k)
    {
        return k == Kind::Statement ? documents::StatementTables()
             : k == Kind::Estimate  ? documents::EstimateTables()
                                    : documents::TaxInvoiceTables();
    }

    // The document shown, of two lines: 1.5 x 1000.4 = 1500.6 + 150.06 dated 05-18, and
    // 2 x 499.7 = 999.4 + 99.94 without a date; totals 2500 + 250.
    void storeShown(Kind k, int etax, const QString& pubCode)
    {
        const char* lines[][6] = {{"1", "볼트", "1.5", "1000.4", "1500.6", "150.06"}, {"2", "너트", "2", "499.7", "999.4", "99.94"}};
        const char* dates[] = {"05-18", ""};
        switch (k) {
        case Kind::Invoice:
            db.execText(QStringLiteral("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate, recved, "
                                       "etax, etaxpubcode) VALUES ('%1', 12, 3, 7, 1, 1, '000001', '2024-05-18', 1, %2, '%3')")
                            .arg(kCode)
                            .arg(etax)
                            .arg(pubCode));
            for (int i = 0; i < 2; ++i)
                db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                                           "VALUES ('%1', %2, '%3', '%4', %5, %6, %7, %8)")
                                .arg(kCode, u(lines[i][0]), u(dates[i]), u(lines[i][1]), u(lines[i][2]), u(lines[i][3]),
                                     u(lines[i][4]), u(lines[i][5])));
            break;
        case Kind::Statement:
            db.execText(QStringLiteral("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', 1, '000001', '2024-05-18')")
                            .arg(kCode));
            for (auto* l : lines)
                db.execText(QStringLiteral("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                                           "VALUES ('%1', %2, '%3', 'EA', %4, %5, %6, %7)")
                                .arg(kCode, u(l[0]), u(l[1]), u(l[2]), u(l[3]), u(l[4]), u(l[5])));
            break;
        case Kind::Estimate:
            db.execText(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, title, amount) "
                                       "VALUES ('%1', 1, '000001', '2024-05-18', '견적', 2500)")
                            .arg(kCode));
            for (auto* l : lines)
                db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pname, unit, qnt, price, amount) "
                                           "VALUES ('%1', %2, '%3', 'EA', %4, %5, %6)")
                                .arg(kCode, u(l[0]), u(l[1]), u(l[2]), u(l[3]), u(l[4])));
            break;
        }
    }
    void storeOther(int etax, const QString& pubCode)
    {
        db.execText(QStringLiteral("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate, etax, etaxpubcode) "
                                   "VALUES ('%1', 13, 3, 8, 1, 1, '000001', '2024-05-19', %2, '%3')")
                        .arg(kOther)
                        .arg(etax)
                        .arg(pubCode));
        db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                                   "VALUES ('%1', 1, '05-19', '연필', 1, 1000, 1000, 100)")
                        .arg(kOther));
    }

    // Another user, on a connection of their own, changes line 1 of the
    // document shown (a new revision of it), or deletes the document and
    // makes a new one under its code at revision 0 (an invoice marked issued
    // by the relay).
    void otherUser(Kind k, State s)
    {
        const documents::DocumentTables& t = tablesOf(k);
        const QString where = QStringLiteral(" WHERE %1 = '%2'").arg(t.lineCode, kCode);
        if (s == State::LineChanged) {
            db.execText(QStringLiteral("UPDATE %1 SET qnt = 3").arg(t.lines) + where + QStringLiteral(" AND seq = 1"));
            db.execText(QStringLiteral("UPDATE %1 SET rev = rev + 1 WHERE code = '%2'").arg(t.header, kCode));
            return;
        }
        if (s != State::Remade) return;
        db.execText(QStringLiteral("DELETE FROM %1").arg(t.lines) + where);
        db.execText(QStringLiteral("DELETE FROM %1 WHERE code = '%2'").arg(t.header, kCode));
        // The new document, of one line x (an invoice marked issued by the relay), by kind.
        const char* made[][2] = {
            {"INSERT INTO taxlist_m (code, taxsn, ocode, part, ccode, issuedate, etax, etaxpubcode) "
             "VALUES ('%1', 20, 1, 1, '000001', '2024-05-18', -1, 'P-NEW')",
             "INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) VALUES ('%1', 1, '05-18', 'x', 1, 1000, 1000, 100)"},
            {"INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', 1, '000001', '2024-05-18')",
             "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) VALUES ('%1', 1, 'x', 1, 1000, 1000, 100)"},
            {"INSERT INTO estimate_m (code, ocode, ccode, estidate, amount) VALUES ('%1', 1, '000001', '2024-05-18', 1000)",
             "INSERT INTO estimate_d (mcode, seq, pname, qnt, price, amount) VALUES ('%1', 1, 'x', 1, 1000, 1000)"}};
        for (const char* sql : made[int(k)]) db.execText(u(sql).arg(kCode));
    }

    // The service's database and the verified member, for the ways that reach the service.
    void useService()
    {
        svc.emplace();
        svc->configure();
        svc->addMember(kSupplier, QStringLiteral("pw"), 10);
        service.verify(kSupplier);
        scoped.emplace(&service);
    }

    // The window of the kind, opened as the menu opens it, showing the document.
    documents::StoredDocument& openOnShown(Kind k)
    {
        switch (k) {
        case Kind::Statement:
            sale = std::make_unique<statements::FrmSlip_sale>();
            showActive(sale.get());
            EXPECT_TRUE(sale->LoadSale(kCode));
            return sale->document();
        case Kind::Estimate:
            esti = std::make_unique<estimates::FrmSlip_esti>();
            showActive(esti.get());
            esti->DispData(kCode);
            return esti->document();
        case Kind::Invoice: break;
        }
        open();
        list().setActiveCell(1, listRow());
        EXPECT_TRUE(w->LoadTax(kCode));
        return w->document();
    }
    int listRow() { return int(listCodes().indexOf(kCode)) + 1; }

    QString stored(Kind k)
    {
        if (k == Kind::Invoice)
            return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', code, etax, etaxpubcode, admission, rev) ORDER BY code "
                                        "SEPARATOR ', ') FROM taxlist_m"));
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', code, rev)) FROM %1").arg(tablesOf(k).header));
    }

    // What went out: the service's row, the relay's first record, or the
    // figures with decimals the paper's preview drew ("" for nothing).
    QString sent(Path p)
    {
        const auto n = [](double v) { return QString::number(v); };
        switch (p) {
        case Path::Mail:
            return svc->root().value(QStringLiteral(
                "SELECT CONCAT_WS('|', offerPrice, billPrice, totalPrice, blankNum, month_1, day_1, item_1, cnt_1, unitPrice_1, "
                "offerPrice_1, billPrice_1, month_2, day_2, item_2, cnt_2, unitPrice_2, offerPrice_2, billPrice_2, item_3) "
                "FROM bill_publish"));
        case Path::RelaySingle:
        case Path::RelayBulk: {
            if (relay.published.isEmpty()) return QString();
            const EBillRecord& r = relay.published.first();
            QStringList out{r.IssueDate, n(r.SupplyTotal), n(r.TaxTotal), n(r.GrandTotal)};
            for (int j = 0; j < 3; ++j)
                out << r.LineDate[j] << r.LineName[j] << n(r.LineQty[j]) << n(r.LinePrice[j]) << n(r.LineAmount[j]) << n(r.LineTax[j]);
            return out.join(QLatin1Char('|'));
        }
        case Path::InvoicePaper:
        case Path::StatementPaper:
        case Path::EstimatePaper: {
            if (rec.previewPasses().isEmpty()) return QString();
            static const QRegularExpression decimals(QStringLiteral("^\\S*\\d\\.\\d+$"));
            QStringList out;
            for (const printing::DrawOp& op : rec.previewPasses().first().texts())
                if (decimals.match(op.text.trimmed()).hasMatch()) out << op.text.trimmed();
            return out.join(QLatin1Char('|'));
        }
        default: return QString();
        }
    }

    // The window's document against the stored one of its code; where the way
    // ends in the invoice list, that list's row of kCode (its mark, its colour).
    QString shown(Path p, const documents::StoredDocument& doc)
    {
        const Kind k = kindOf(p);
        QString out = QStringLiteral("new");
        if (!doc.code().isEmpty()) {
            const QString stored = value(QStringLiteral("SELECT CONCAT(ident, '/', rev) FROM %1 WHERE code = '%2'")
                                             .arg(tablesOf(k).header, doc.code()));
            out = doc.code() + (stored == QStringLiteral("%1/%2").arg(doc.identity()).arg(doc.revision()) ? u(" as stored")
                                                                                                          : u(" not as stored"));
        }
        if (p == Path::MarkRemoval || p == Path::Acceptance) {
            const int row = listRow();
            out += QStringLiteral(" | list [%1] %2").arg(list().text(6, row)).arg(list().cellStyle(6, row).backColor);
        }
        return out;
    }

    // The invoices whose paper the preview showed since pass `from`, in
    // order, each known by its first item (볼트: kCode, 연필: kOther).
    QStringList printed(qsizetype from)
    {
        QStringList out;
        const QList<printing::RecordedPass> passes = rec.previewPasses();
        for (qsizetype i = from; i < passes.size(); ++i) {
            QString code = QStringLiteral("?");
            for (const printing::DrawOp& op : passes[i].texts()) {
                if (op.text.contains(u("볼트"))) code = kCode;
                if (op.text.contains(u("연필"))) code = kOther;
            }
            out << code;
        }
        return out;
    }

    std::unique_ptr<TodayOverride> today;
    testsupport::RecordingRelay relay;
    struct VerifiedDB : ETaxDB {
        void verify(const QString& n) { addVerified(n); }
    } service;
    std::optional<testsupport::ServiceDb> svc;
    std::optional<testsupport::ScopedETaxDB> scoped;
    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;   // closed without printing
    printing::PassRecorder rec;
    std::unique_ptr<statements::FrmSlip_sale> sale;
    std::unique_ptr<estimates::FrmSlip_esti> esti;
};

class AsStoredTable : public AsStoredTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AsStoredTable, WhatLeavesIsTheDocumentAsStoredAndTheMarkLandsOnItAlone)
{
    const Case& c = GetParam();
    const Kind kind = kindOf(c.path);
    // The marks before: the list's removal meets two marked invoices, the
    // acceptance one issued by mail (service row 7, accepted).
    const bool marked = c.path == Path::MarkRemoval;
    storeShown(kind, marked ? -1 : c.path == Path::Acceptance ? 7 : 0, marked ? u("P-X") : QString());
    storeOther(marked ? -1 : 0, marked ? u("P-Y") : QString());
    if (c.path == Path::Mail || c.path == Path::Acceptance) useService();
    if (c.path == Path::Acceptance)
        svc->root().execText(QStringLiteral("INSERT INTO bill_publish (idx, from_companynum, companyNum, year, month, day, admission) "
                                            "VALUES (7, '%1', '%2', '2024', '05', '18', 2)")
                                 .arg(kSupplier, kBuyer));

    documents::StoredDocument& doc = openOnShown(kind);
    ASSERT_EQ(doc.code(), kCode);
    presenter().reset();

    if (c.path == Path::Acceptance) {
        // The copy meets the other user's change between its read of the
        // invoices and its write: the first statement that reaches for the row.
        bool met = false;
        testsupport::BeforeEachStatement between([&](const QString& sql) {
            if (met || !(sql.startsWith(QStringLiteral("SELECT rev FROM taxlist_m")) || sql.startsWith(QStringLiteral("UPDATE taxlist_m"))))
                return;
            met = true;
            otherUser(kind, c.state);
        });
        g_bUseETax = true;
        w->Refresh_Sheet(QString());
        g_bUseETax = false;
        EXPECT_TRUE(met);
    } else {
        otherUser(kind, c.state);
        switch (c.path) {
        case Path::Mail: w->btnPrint[1]->click(); break;
        case Path::RelaySingle:
            list().clearSelection();
            w->btnPrint[2]->click();
            break;
        case Path::RelayBulk:
        case Path::MarkRemoval:
            list().clearSelection();
            list().setRowSelected(listRow(), true);
            if (c.path == Path::RelayBulk) {
                w->btnPrint[2]->click();
            } else {
                presenter().answer({msg::vbYes});
                w->btnEtaxRemove->click();
            }
            break;
        case Path::InvoicePaper: w->btnPrint[0]->click(); break;
        case Path::StatementPaper: sale->btnPrintSale->click(); break;
        case Path::EstimatePaper: esti->PrintEsti(); break;
        case Path::Acceptance: break;
        }
    }
    // The window loads the document again once the event is over.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(presenter().texts(), c.texts) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
    const QString out = sent(c.path);
    EXPECT_EQ(out, c.sent) << out.toStdString();
    EXPECT_EQ(stored(kind), c.stored) << stored(kind).toStdString();
    EXPECT_EQ(shown(c.path, doc), c.shown) << shown(c.path, doc).toStdString();
}

const QString kMailRow = u("2500.000|250.000|2750.000|7|05|18|볼트|1.5|1000.4|1500.6|150.06|||너트|2|499.7|999.4|99.94|");
// A line without a month-day: the issue of the invoice shown gives it the
// nearest one above, the bulk run the year alone (as the relay button does).
const QString kRelayRecord = u("20240518|2500|250|2750|20240518|볼트|1.5|1000.4|1500.6|150.06|20240518|너트|2|499.7|999.4|99.94|||0|0|0|0");
const QString kBulkRecord = u("20240518|2500|250|2750|20240518|볼트|1.5|1000.4|1500.6|150.06|2024|너트|2|499.7|999.4|99.94|||0|0|0|0");
const QString kAgain = kCode + u(" as stored");
// Each line of the invoice and of the statement on the paper's two copies, upper and lower.
const QString kTwoCopies = u("1.5|1,000.4|1,500.6|150.06|1.5|1,000.4|1,500.6|150.06|499.7|999.4|99.94|499.7|999.4|99.94");

INSTANTIATE_TEST_SUITE_P(
    Table, AsStoredTable,
    ::testing::Values(
        Case{Path::Mail, State::Current, {kSend, kMailed}, kMailRow, invoices(u("1||1|1")), u("new")},
        Case{Path::Mail, State::LineChanged, {kChanged}, QString(), invoices(u("0||1|1")), kAgain},
        Case{Path::Mail, State::Remade, {kChanged}, QString(), invoices(u("-1|P-NEW|1|0")), kAgain},
        Case{Path::RelaySingle, State::Current, {kAsk, kPaper, kClosingSingle}, kRelayRecord,
             invoices("-1|" + kPubCode + "|1|1"), u("new")},
        Case{Path::RelaySingle, State::LineChanged, {kAsk, kChanged}, QString(), invoices(u("0||1|1")), kAgain},
        Case{Path::RelaySingle, State::Remade, {kAsk, kChanged}, QString(), invoices(u("-1|P-NEW|1|0")), kAgain},
        Case{Path::RelayBulk, State::Current, {kAsk, kPaper, kClosingBulk}, kBulkRecord,
             invoices("-1|" + kPubCode + "|1|1"), u("new")},
        Case{Path::RelayBulk, State::LineChanged, {kAsk, kChanged}, QString(), invoices(u("0||1|1")), kAgain},
        Case{Path::RelayBulk, State::Remade, {kAsk, kChanged}, QString(), invoices(u("-1|P-NEW|1|0")), kAgain},
        Case{Path::MarkRemoval, State::Current, {kRemove}, QString(), invoices(u("0|P-X|1|1"), u("-1|P-Y|1|0")),
             QStringLiteral("new | list [] %1").arg(kWhite)},
        Case{Path::MarkRemoval, State::LineChanged, {kRemove, kChanged}, QString(), invoices(u("-1|P-X|1|1"), u("-1|P-Y|1|0")),
             QStringLiteral("new | list [전자발행] %1").arg(kWhite)},
        Case{Path::MarkRemoval, State::Remade, {kRemove, kChanged}, QString(), invoices(u("-1|P-NEW|1|0"), u("-1|P-Y|1|0")),
             QStringLiteral("new | list [전자발행] %1").arg(kWhite)},
        // The acceptance is the buyer's of that invoice: copied onto it also
        // after another user's change of a line (the window, overtaken, then
        // refuses its next change), never onto one made later under its code.
        Case{Path::Acceptance, State::Current, {}, QString(), invoices(u("7||2|1")),
             kAgain + QStringLiteral(" | list [메일발행] %1").arg(kAccepted)},
        Case{Path::Acceptance, State::LineChanged, {}, QString(), invoices(u("7||2|2")),
             kCode + QStringLiteral(" not as stored | list [메일발행] %1").arg(kAccepted)},
        Case{Path::Acceptance, State::Remade, {}, QString(), invoices(u("-1|P-NEW|1|0")),
             kCode + QStringLiteral(" not as stored | list [전자발행] %1").arg(kWhite)},
        Case{Path::InvoicePaper, State::Current, {}, kTwoCopies, invoices(u("0||1|0")), kAgain},
        Case{Path::InvoicePaper, State::LineChanged, {kChanged}, QString(), invoices(u("0||1|1")), kAgain},
        Case{Path::InvoicePaper, State::Remade, {kChanged}, QString(), invoices(u("-1|P-NEW|1|0")), kAgain},
        Case{Path::StatementPaper, State::Current, {}, kTwoCopies, kCode + u("|0"), kAgain},
        Case{Path::StatementPaper, State::LineChanged, {kChanged}, QString(), kCode + u("|1"), kAgain},
        Case{Path::StatementPaper, State::Remade, {kChanged}, QString(), kCode + u("|0"), kAgain},
        // The estimate's lines carry no VAT; its quantity total is 3.5.
        Case{Path::EstimatePaper, State::Current, {}, u("1.5|1,000.4|1,500.6|499.7|999.4|3.5"), kCode + u("|0"), kAgain},
        Case{Path::EstimatePaper, State::LineChanged, {kChanged}, QString(), kCode + u("|1"), kAgain},
        Case{Path::EstimatePaper, State::Remade, {kChanged}, QString(), kCode + u("|0"), kAgain}),
    caseName);

} // namespace

// Another user changes an invoice while a question of the issue waits (the
// mail's send question; in a bulk run, the question over a later invoice's
// buyer number): what was read is no longer stored, so nothing goes out,
// nothing is marked, and the window shows the invoices as stored.
TEST_F(AsStoredTest, AnInvoiceChangedWhileAQuestionWaitsIsNotSent)
{
    const QString badBuyer = u("공급받는자의 사업자등록번호(111-11-000002)가 올바른 형식이 아닙니다.\r\n그래도, 발행하시겠습니까?");
    db.execText(u("UPDATE customer SET email = 'other@corp.example', ceoname = '박대표', hpno = '010-9999-0000' WHERE code = '000002'"));
    const struct {
        Path path;
        QString question;   // the question the other user's change comes during
        QStringList texts;
    } cases[] = {
        {Path::Mail, kSend, {kSend, kChanged}},
        {Path::RelayBulk, badBuyer, {kAsk, badBuyer, kChanged}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        w.reset();
        db.exec("DELETE FROM taxlist_m");
        storeShown(Kind::Invoice, 0, QString());
        storeOther(0, QString());
        db.execText(QStringLiteral("UPDATE taxlist_m SET ccode = '000002' WHERE code = '%1'").arg(kOther));
        if (c.path == Path::Mail) useService();
        documents::StoredDocument& doc = openOnShown(Kind::Invoice);
        presenter().reset();
        presenter().onBox = [&](const msg::BoxRequest& req) {
            if (req.text == c.question) otherUser(Kind::Invoice, State::LineChanged);
        };
        if (c.path == Path::Mail) {
            w->btnPrint[1]->click();
        } else {
            list().clearSelection();
            list().setRowSelected(listRow(), true);
            list().setRowSelected(int(listCodes().indexOf(kOther)) + 1, true);
            presenter().answer({msg::vbYes, msg::vbYes});
            w->btnPrint[2]->click();
        }
        presenter().onBox = nullptr;
        QCoreApplication::processEvents();
        EXPECT_EQ(presenter().texts(), c.texts) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(sent(c.path), QString());
        EXPECT_EQ(stored(Kind::Invoice), invoices(u("0||1|1")));
        EXPECT_EQ(shown(c.path, doc), (c.path == Path::Mail ? kCode : kOther) + u(" as stored"));
    }
}

// Another user changes a line of the invoice after the last check, while it
// goes out (hooked on the service's INSERT, on the relay's publication): what
// went out is the invoice as checked, the issue's mark is recorded all the
// same, at the invoice's new revision, and the user is told plainly, with
// the issue's number; the window shows the invoice as stored now (the bulk
// run starts a new invoice, as it always does). Never silent. No paper copy
// is printed of it: the bulk run, which issues the other invoice beside it,
// is answered Yes and prints that one's copy alone.
TEST_F(AsStoredTest, AChangeBetweenTheLastCheckAndTheSendIsTold)
{
    const QString mailOvertaken = u("전자계산서는 발행되었으나, 발행하는 동안 다른 사용자가 이 계산서를 수정했습니다.\r\n"
                                    "발행된 전자계산서는 수정 전의 계산서입니다. 발행표시는 저장했습니다. (발행번호: 1)");
    const QString relayOvertaken = u("전자발행은 되었으나, 발행하는 동안 다른 사용자가 다음 계산서를 수정했습니다.\r\n"
                                     "발행된 전자계산서는 수정 전의 계산서입니다. 발행표시는 저장했습니다.\r\n\r\n")
        + kCode + u(" : ") + kPubCode;
    // The issue code of the second record of a run.
    const QString secondPubCode = kPubCode.left(kPubCode.size() - 1) + QLatin1Char('2');
    const struct {
        Path path;
        QList<int> answers;   // the boxes answered in order (then each its default)
        QStringList texts;
        QString sent;
        QString stored;
        QString shown;
        QStringList printed;   // the invoices whose paper copy the preview showed, in order
    } cases[] = {
        {Path::Mail, {}, {kSend, mailOvertaken}, kMailRow, invoices(u("1||1|2")), kAgain, {}},
        {Path::RelaySingle, {}, {kAsk, relayOvertaken, kClosingSingle}, kRelayRecord, invoices("-1|" + kPubCode + "|1|2"), kAgain, {}},
        {Path::RelayBulk, {msg::vbYes, msg::vbOK, msg::vbYes}, {kAsk, relayOvertaken, kPaper, kClosingBulk}, kBulkRecord,
         invoices("-1|" + kPubCode + "|1|2", "-1|" + secondPubCode + "|1|1"), u("new"), {kOther}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(::testing::TestParamInfo<Case>(Case{c.path, State::LineChanged, {}, {}, {}, {}}, 0)));
        w.reset();
        svc.reset();
        scoped.reset();
        relay = testsupport::RecordingRelay();
        trusbill::setRelay(&relay);
        db.exec("DELETE FROM taxlist_m");
        db.exec("DELETE FROM taxlist_d");
        storeShown(Kind::Invoice, 0, QString());
        storeOther(0, QString());
        if (c.path == Path::Mail) useService();
        documents::StoredDocument& doc = openOnShown(Kind::Invoice);
        presenter().reset();
        bool met = false;
        const auto change = [&] {
            if (met) return;
            met = true;
            otherUser(Kind::Invoice, State::LineChanged);
        };
        testsupport::BeforeEachStatement atSend([&](const QString& sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO bill_publish"))) change();
        });
        relay.onPublish = change;
        list().clearSelection();
        if (c.path == Path::RelayBulk) {
            list().setRowSelected(listRow(), true);
            list().setRowSelected(int(listCodes().indexOf(kOther)) + 1, true);
        }
        for (int a : c.answers) presenter().answer({a});
        const qsizetype previews = rec.previewPasses().size();
        w->btnPrint[c.path == Path::Mail ? 1 : 2]->click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(met);
        EXPECT_EQ(presenter().texts(), c.texts) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(sent(c.path), c.sent);
        EXPECT_EQ(stored(Kind::Invoice), c.stored);
        EXPECT_EQ(shown(c.path, doc), c.shown);
        EXPECT_EQ(printed(previews), c.printed) << printed(previews).join(QLatin1Char('|')).toStdString();
    }
}

// The list's removal of the marks of a listed invoice that the window does
// not show: another user's change of that invoice since the list read it
// keeps its mark, and the user is told; unchanged, or changed by this
// window before it went on to another invoice, its mark goes.
TEST_F(AsStoredTest, TheListsMarkRemovalOfAListedInvoiceChangedMeanwhileIsTold)
{
    const struct {
        const char* name;
        State state;
        bool ownChange;   // this window changed a line of it first
        QStringList texts;
        QString stored;
        QString mark;
    } cases[] = {
        {"unchanged", State::Current, false, {kRemove}, invoices(u("0|P-X|1|1"), u("-1|P-Y|1|0")), QString()},
        {"changed by this window", State::Current, true, {kRemove}, invoices(u("0|P-X|1|2"), u("-1|P-Y|1|0")), QString()},
        {"changed by another user", State::LineChanged, false, {kRemove, kChanged}, invoices(u("-1|P-X|1|1"), u("-1|P-Y|1|0")),
         u("전자발행")},
        {"made again", State::Remade, false, {kRemove, kChanged}, invoices(u("-1|P-NEW|1|0"), u("-1|P-Y|1|0")), u("전자발행")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.reset();
        db.exec("DELETE FROM taxlist_m");
        db.exec("DELETE FROM taxlist_d");
        storeShown(Kind::Invoice, -1, u("P-X"));
        storeOther(-1, u("P-Y"));
        open();
        if (c.ownChange) {
            list().setActiveCell(1, listRow());
            ASSERT_TRUE(w->LoadTax(kCode));
            typeAt(5, 2, u("3"));   // the quantity of line 2
        }
        // The window shows the other invoice.
        ASSERT_TRUE(w->LoadTax(kOther));
        presenter().reset();
        otherUser(Kind::Invoice, c.state);
        list().clearSelection();
        list().setRowSelected(listRow(), true);
        presenter().answer({msg::vbYes});
        w->btnEtaxRemove->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(presenter().texts(), c.texts) << presenter().texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(stored(Kind::Invoice), c.stored);
        EXPECT_EQ(list().text(6, listRow()), c.mark);
    }
}

// The buyer's acceptance copied at a list refresh lands only on an invoice
// that still carries the issue it was accepted for: another user removed the
// mark between the copy's read and its write (the invoice shown, or one only
// listed), and the invoice keeps admission 1.
TEST_F(AsStoredTest, TheAcceptanceIsNotCopiedOntoAnInvoiceWhoseMarkWasRemoved)
{
    for (const bool shownInWindow : {true, false}) {
        SCOPED_TRACE(shownInWindow ? "shown" : "listed");
        w.reset();
        svc.reset();
        scoped.reset();
        db.exec("DELETE FROM taxlist_m");
        db.exec("DELETE FROM taxlist_d");
        storeShown(Kind::Invoice, 7, QString());
        storeOther(0, QString());
        useService();
        svc->root().execText(QStringLiteral("INSERT INTO bill_publish (idx, from_companynum, companyNum, year, month, day, admission) "
                                            "VALUES (7, '%1', '%2', '2024', '05', '18', 2)")
                                 .arg(kSupplier, kBuyer));
        open();
        list().setActiveCell(1, listRow());
        ASSERT_TRUE(w->LoadTax(shownInWindow ? kCode : kOther));
        presenter().reset();
        bool met = false;
        testsupport::BeforeEachStatement between([&](const QString& sql) {
            if (met || !sql.startsWith(QStringLiteral("UPDATE taxlist_m"))) return;
            met = true;
            db.execText(QStringLiteral("UPDATE taxlist_m SET etax = 0, rev = rev + 1 WHERE code = '%1'").arg(kCode));
        });
        g_bUseETax = true;
        w->Refresh_Sheet(QString());
        g_bUseETax = false;
        EXPECT_TRUE(met);
        EXPECT_EQ(presenter().texts(), QStringList());
        EXPECT_EQ(stored(Kind::Invoice), invoices(u("0||1|1")));
        EXPECT_EQ(QStringLiteral("[%1] %2").arg(list().text(6, listRow())).arg(list().cellStyle(6, listRow()).backColor),
                  QStringLiteral("[] %1").arg(kWhite));
    }
}
