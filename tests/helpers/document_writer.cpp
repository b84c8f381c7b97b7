// One user writing documents on a connection of its own, through the
// program's own stores, as one running program would.
//
// document_writer race SOCKET DATABASE COUNT NAME
//     COUNT times: a customer (numbered), a statement of three lines, an
//     estimate of three lines and a tax invoice of two lines (each numbered
//     and written line by line as its window does), the statement made into
//     a tax invoice (one unit of work: invoice, line and link) and a
//     cash-book line. Every line's text begins with the text of its own
//     header ("NAME-i"), so that a line under a wrong header shows. Prints
//     "customers statements estimates invoices conversions cashbook" as the
//     counts stored; exit 0 only when all were stored and no box shown.
//
// document_writer refer SOCKET DATABASE KIND CODE [hold]
//     One write that names the master record CODE: KIND "customer" a
//     statement of that customer, "office" a customer of that office,
//     "product" an estimate line of that product, "class" a product of that
//     class. Prints "stored" or "nothing". With "hold" the write stays
//     uncommitted ("held" is printed then) until another connection waits
//     for a lock, at most 20 s.
#include "CountingPresenter.h"
#include "cashbook/CashBookSheet.h"
#include "core/AppState.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "documents/InvoiceRecords.h"
#include "estimates/EstimateStore.h"
#include "grid/Spread.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/ProductStore.h"
#include "statements/SaleStore.h"
#include "statements/SaleToTax.h"
#include "taxinvoice/TaxStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace {

// The fixed customer every race document names (letters keep it out of the
// customers' automatic numbering).
const QString kRaceCustomer = QStringLiteral("K00001");
const QString kDate = QStringLiteral("2024-03-05");

bool customer(const QString& name)
{
    // As the edit window does: the next automatic code first, passed over
    // by the store when another user takes it meanwhile.
    masterdata::CustomerRecord c;
    c.code = GetNextCode(QStringLiteral("customer"), QStringLiteral("code"), 6);
    c.compname = name;
    c.compalias = name;
    c.part = 1;
    return masterdata::SaveCustomer(pick::kModeNew, c, true);
}

// A statement as the statement window writes it: the header (numbered) with
// the first line, then each line as a change of the document at the revision
// the writer holds. Answers its code, "" when not stored, its revision and
// its identity.
QString statement(const QString& tag, long* revision, qint64* ident)
{
    statements::SaleHeader h;
    h.ccode = kRaceCustomer;
    h.dealdate = kDate;
    h.bigo = tag;
    const QString code = statements::InsertSaleHeader(statements::SaleCodePrefix(kDate, g_sUserCode), h);
    if (code.isEmpty()) return QString();
    documents::StoredDocument doc(documents::StatementTables());
    doc.created(code, documents::HeaderIdentity(documents::StatementTables(), code));
    doc.setFigures(statements::StatementFigures({}, nullptr));
    for (int seq = 1; seq <= 3; ++seq) {
        statements::SaleLine l;
        l.seq = seq;
        l.pname = tag + QStringLiteral("-%1").arg(seq);
        l.qnt = Decimal::fromInt(seq);
        l.price = Decimal::fromInt(1000);
        l.amount = Decimal::fromInt(1000 * seq);
        const bool stored = seq == 1 ? statements::InsertSaleLine(code, l) == RowWrite::Done
                                     : doc.insertLine(seq, statements::SaleLineValues(l)).done();
        if (!stored) return QString();
    }
    *revision = doc.revision();
    *ident = doc.identity();
    return code;
}

// An estimate as the estimate window writes it: the header with the first
// line, then each line numbered within the estimate.
bool estimate(const QString& tag)
{
    estimates::EstimateHeader h;
    h.ccode = kRaceCustomer;
    h.estidate = kDate;
    h.title = tag;
    const QString code = estimates::InsertEstimateHeader(estimates::EstimateCodePrefix(kDate, g_sUserCode), h);
    if (code.isEmpty()) return false;
    documents::StoredDocument doc(documents::EstimateTables());
    doc.created(code, documents::HeaderIdentity(documents::EstimateTables(), code));
    doc.setFigures(estimates::EstimateFigures(nullptr), true);
    for (int i = 1; i <= 3; ++i) {
        estimates::EstimateLine l;
        l.pcode = QStringLiteral("000000");
        l.pname = tag + QStringLiteral("-%1").arg(i);
        l.qnt = Decimal::fromInt(i);
        l.amount = Decimal::fromInt(i);
        if (i == 1 ? estimates::InsertEstimateLine(code, l) < 0
                   : !doc.insertLine(0, estimates::EstimateLineValues(l), estimates::EstimateLineRefs(l.pcode)).done())
            return false;
    }
    return true;
}

// A tax invoice as the invoice window writes it.
bool invoice(const QString& tag)
{
    documents::TaxHeader h;
    h.ccode = kRaceCustomer;
    h.issuedate = kDate;
    h.bigo = tag;
    const QString code = documents::InsertTaxHeader(statements::SaleCodePrefix(kDate, g_sUserCode), h);
    if (code.isEmpty()) return false;
    documents::StoredDocument doc(documents::TaxInvoiceTables());
    doc.created(code, documents::HeaderIdentity(documents::TaxInvoiceTables(), code));
    doc.setFigures(taxinvoice::TaxFigures());
    for (int seq = 1; seq <= 2; ++seq) {
        documents::TaxLine l;
        l.seq = seq;
        l.pname = tag + QStringLiteral("-%1").arg(seq);
        l.amount = Decimal::fromInt(seq);
        if (seq == 1 ? !documents::InsertTaxLine(code, l) : !doc.insertLine(seq, taxinvoice::TaxLineValues(l)).done())
            return false;
    }
    return true;
}

// The statement made into a tax invoice, one unit of work (invoice, line and
// the statement's link), run again as a whole after a deadlock.
bool conversion(const QString& slip, long revision, qint64 ident, const QString& tag)
{
    statements::InvoiceDraft d;
    d.issueDate = kDate;
    d.ccode = kRaceCustomer;
    d.bigo = tag;
    // As the conversion dialog fills it for one statement of three lines.
    d.pname = statements::ConversionItemName(tag + QStringLiteral("-1"), 3);
    d.amount = Decimal::fromInt(6000);
    QString code;
    UnitResult unit;
    const statements::MakeResult r = statements::MakeInvoiceFromStatements(d, statements::OneStatement(slip, revision, ident), 0, code, &unit);
    if (r != statements::MakeResult::Made)
        std::fprintf(stderr, "conversion %s not stored (%d): %s\n", tag.toUtf8().constData(), int(r),
                     unit.errorLine().toUtf8().constData());
    return r == statements::MakeResult::Made;
}

bool cashbookLine(const QString& tag)
{
    spread::Spread sp;
    sp.setMaxCols(cashbook::SlipColCount);
    sp.setMaxRows(1);
    sp.setText(cashbook::SlipDate, 1, kDate);
    sp.setText(cashbook::SlipTypeCode, 1, QStringLiteral("1"));
    sp.setText(cashbook::SlipSubCode, 1, QStringLiteral("1"));
    sp.setText(cashbook::SlipAcnt, 1, QStringLiteral("race"));
    sp.setText(cashbook::SlipDetail, 1, tag);
    sp.setText(cashbook::SlipOutlay, 1, QStringLiteral("10"));
    long rows = 0;
    return SQLExecuteChecked(cashbook::InsertLineSQL(sp, 1, 1), &rows) && rows == 1;
}

// A write that stored nothing: what the connection's last statement met and
// what the writer's node says of itself, on stderr.
void tellFailure(const char* what, const QString& tag)
{
    cMySQL& db = WriteDB();
    const long err = db.err_no();
    const QString text = db.err_description();
    const long rows = db.affected_rows();
    QStringList state;
    RecordsetPtr rs = db.queryNoBox(QStringLiteral(
        "SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN "
        "('WSREP_LOCAL_STATE_COMMENT', 'WSREP_CLUSTER_SIZE', 'WSREP_READY', 'WSREP_LAST_COMMITTED') ORDER BY 1"));
    for (; rs && !rs->isEOF(); rs->MoveNext()) state << rs->value(0).toLower() + QLatin1Char('=') + rs->value(1);
    CloseRecordset(rs);
    std::fprintf(stderr, "%s %s not stored; last statement: Error %ld (%s), rows %ld; node of port %ld: %s\n", what,
                 tag.toUtf8().constData(), err, text.toUtf8().constData(), rows, db.server().port,
                 state.join(QLatin1Char(' ')).toUtf8().constData());
}

int race(int count, const QString& name)
{
    int counts[6] = {};
    const auto tally = [&counts](int which, bool stored, const char* what, const QString& tag) {
        counts[which] += stored;
        if (!stored) tellFailure(what, tag);
    };
    for (int i = 0; i < count; ++i) {
        const QString tag = name + QStringLiteral("-%1").arg(i);
        tally(0, customer(tag), "customer", tag);
        long revision = 0;
        qint64 ident = 0;
        const QString slip = statement(tag, &revision, &ident);
        tally(1, !slip.isEmpty(), "statement", tag);
        tally(2, estimate(tag), "estimate", tag);
        tally(3, invoice(tag), "invoice", tag);
        if (!slip.isEmpty()) tally(4, conversion(slip, revision, ident, tag), "conversion", tag);
        tally(5, cashbookLine(tag), "cash-book line", tag);
    }
    std::printf("%d %d %d %d %d %d\n", counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
    for (int c : counts)
        if (c != count) return 1;
    return 0;
}

// Waits, while a write is held, until another connection waits for a lock
// (asked on a connection of its own).
void waitForLockWaiter(cMySQL& watcher)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        // A statement of another connection of this database that has been
        // running for a while waits for a lock: nothing else here is slow.
        RecordsetPtr rs = watcher.query(QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND ID <> CONNECTION_ID() "
            "AND COMMAND = 'Query' AND TIME_MS > 300"));
        const bool waiting = rs && !rs->isEOF() && rs->value(0).toLong() > 0;
        CloseRecordset(rs);
        if (waiting) return;
        QThread::msleep(20);
    }
}

bool refer(const QString& kind, const QString& code)
{
    if (kind == QStringLiteral("customer")) {
        statements::SaleHeader h;
        h.ccode = code;
        h.dealdate = kDate;
        return !statements::InsertSaleHeader(statements::SaleCodePrefix(kDate, g_sUserCode), h).isEmpty();
    }
    if (kind == QStringLiteral("office")) {
        g_nOfficeCode = int(code.toLong());
        return customer(QStringLiteral("지점거래처"));
    }
    if (kind == QStringLiteral("product")) {
        const QString estimate = QStringLiteral("240305990001");
        estimates::EstimateLine l;
        l.pcode = code;
        l.pname = QStringLiteral("부품");
        return estimates::InsertEstimateLine(estimate, l) > 0;
    }
    if (kind == QStringLiteral("class")) {
        masterdata::ProductRecord p;
        p.code = GetNextCode(QStringLiteral("product_m"), QStringLiteral("code"), 6);
        p.name = QStringLiteral("새상품");
        p.classcode = code;
        return masterdata::SaveProduct(pick::kModeNew, p, true);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (!((mode == "race" && argc == 6) || (mode == "refer" && (argc == 6 || argc == 7)))) {
        std::fprintf(stderr, "usage: document_writer race SOCKET DATABASE COUNT NAME\n"
                             "       document_writer refer SOCKET DATABASE KIND CODE [hold]\n");
        return 2;
    }
    CountingPresenter presenter;
    msg::setPresenter(&presenter);
    g_nOfficeCode = 1;
    g_sUserCode = QStringLiteral("01");
    if (!DBInit(QString::fromLocal8Bit(argv[2]), QStringLiteral("root"), QString(), QString::fromLocal8Bit(argv[3]))) return 1;
    int rc = 0;
    if (mode == "race") {
        rc = race(QByteArray(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]));
        if (presenter.boxes) rc = 1;
    } else {
        const QString kind = QString::fromLocal8Bit(argv[4]);
        const QString code = QString::fromLocal8Bit(argv[5]);
        const bool hold = argc == 7 && QByteArray(argv[6]) == "hold";
        bool stored = false;
        if (hold) {
            // The write goes out inside a transaction that commits only once
            // another connection waits for one of its locks (the product's
            // own save commits through the same COMMIT).
            cMySQL watcher;
            watcher.real_connect(QString::fromLocal8Bit(argv[2]), QStringLiteral("root"), QString(),
                                 QString::fromLocal8Bit(argv[3]), 3306, QString(), 0, true);
            auto previous = cMySQL::setStatementObserver([&watcher](const QString& sql) {
                if (sql != QStringLiteral("COMMIT")) return;
                std::printf("held\n");
                std::fflush(stdout);
                waitForLockWaiter(watcher);
            });
            if (kind == QStringLiteral("class")) {
                stored = refer(kind, code);
            } else {
                DbTransaction tx;
                stored = tx.started() && refer(kind, code) && tx.commit();
            }
            cMySQL::setStatementObserver(previous);
        } else {
            stored = refer(kind, code);
        }
        std::printf("%s\n", stored ? "stored" : "nothing");
    }
    DBClose();
    return rc;
}
