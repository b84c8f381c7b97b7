// Round trips to the server of a statement line saved in the statement
// window and of a statement made into a tax invoice, against the statements
// they must send, on a server 20 ms away: the program reaches its throwaway
// server through a loopback proxy (DelayProxy below) that holds every byte
// 10 ms in each direction and counts the commands the client sends (each
// command is one round trip: a statement, a ping).
//
// Inside the clock: the user's edit that saves (the item typed into a line
// and confirmed, the pick answered at once; the quantity changed), or the
// conversion's button, to the end of the save. Outside: the window set up,
// the statement to convert made.
//
// Each case runs after a pause in which the connection sat idle — short
// (the pace of typing) and longer than the client's idle check
// (cMySQL::setIdleCheckMs, made short here so that the pause stays short) —
// and, for the record, with the check at 0, which pings before every write
// as the client did before.
// Goal: a line save in at most 2 round trips more than its statements.
// Beside the statement's, a line's quantity changed in the statement window
// with the balance not following its lines (the shipped setting) and in the
// estimate window (the line and the estimate's total, one unit). Goal (with
// the idle check): the estimate's in no more round trips than the
// statement's.
//
// And the statements of what leaves the program for a document, which reads
// it as stored and checks that it still is: a statement printed (F6, the
// preview's print), a tax invoice printed (F9), its mail e-issue (F8, the
// service's database reached through the same proxy, its statements
// counted), its relay issue (F7, a stand-in relay) and the relay issue of
// 10 invoices selected in the list (counted per invoice). Inside the clock:
// the button's click to the end of what it does (the paper written, the
// invoice marked, the window's next invoice started). Outside: the window
// set up with the document loaded.
// Goals: a statement printed <= 5 statements, an invoice printed <= 8, the
// mail issue <= 26, the relay issue <= 14, the bulk relay <= 10 per invoice.
// And a unit of work's price on the normal path: the statements and round
// trips of a new cash-book line, a cell's edit, a new account, a new schedule
// entry, a customer, a product, a product's price changed and an office,
// through a proxy that holds each request 3 ms (its answer passes at once),
// with the median time of each. Goal: each new entry in no more round trips
// than its write alone took before it became a unit (cash line 2, account 2,
// schedule entry 1, product 7, product edit 6).
// Starts a throwaway server of its own.
//   build/bench/bench_roundtrips [--reps=N] [--latency=ms]
// (BENCH_SHOW_STATEMENTS=1 lists the statements of each case's last run.)
#include "BenchCompare.h"
#include "BenchPresenter.h"
#include "BenchServer.h"

#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "RecordingRelay.h"

#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/settings/ProtectedSetting.h"
#include "core/text/Today.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "controls/ZRText.h"
#include "cashbook/FrmAcnt_save.h"
#include "cashbook/FrmSlip_inout.h"
#include "estimates/FrmSlip_esti.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/OfficeStore.h"
#include "masterdata/ProductStore.h"
#include "statements/FrmSaleToTax.h"
#include "tools/FrmTool_SCED_sub.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QuietPresenter g_presenter;

// ---- the proxy ---------------------------------------------------------------------

// Listens on a socket of its own and joins every connection to the server's
// socket, holding each chunk of bytes `delayMs` before passing it on, in
// either direction. Counts the commands clients send: a packet with sequence
// number 0 starts one (its first byte says which).
class DelayProxy {
public:
    struct Counts {
        int connections = 0, commands = 0, queries = 0, pings = 0;
    };

    DelayProxy(const QString& target, const QString& path, int delayMs, int answerDelayMs = -1)
        : m_target(target.toUtf8()), m_path(path.toUtf8()), m_delay(delayMs), m_answerDelay(answerDelayMs < 0 ? delayMs : answerDelayMs)
    {
        m_listen = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, m_path.constData(), sizeof a.sun_path - 1);
        ::unlink(m_path.constData());
        m_ok = m_listen >= 0 && ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_listen, 16) == 0;
        if (m_ok) m_thread = std::thread([this] { loop(); });
    }
    ~DelayProxy()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (Pipe& p : m_pipes) {
            ::close(p.fd[0]);
            ::close(p.fd[1]);
        }
        if (m_listen >= 0) ::close(m_listen);
        ::unlink(m_path.constData());
    }
    bool ok() const { return m_ok; }
    QString path() const { return QString::fromUtf8(m_path); }
    Counts counts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_counts;
    }

private:
    struct Chunk {
        QByteArray data;
        double due = 0;
    };
    // fd[0] the client's side, fd[1] the server's; out[k] waits to be written to fd[k].
    struct Pipe {
        int fd[2] = {-1, -1};
        std::deque<Chunk> out[2];
        bool closing = false;
        // The client's packet stream: bytes of the header still to read, and of the payload.
        QByteArray header;
        qint64 payloadLeft = 0;
        bool wantCommandByte = false;
    };

    static double now() { return bench::wallMs(); }

    int connectTarget() const
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, m_target.constData(), sizeof a.sun_path - 1);
        if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
        if (s >= 0) ::close(s);
        return -1;
    }

    // Reads the client's bytes as MySQL packets: counts each command.
    void parse(Pipe& p, const char* b, qint64 n)
    {
        for (qint64 i = 0; i < n;) {
            if (p.payloadLeft == 0 && !p.wantCommandByte) {
                p.header.append(b[i++]);
                if (p.header.size() == 4) {
                    const auto* h = reinterpret_cast<const unsigned char*>(p.header.constData());
                    p.payloadLeft = qint64(h[0]) | (qint64(h[1]) << 8) | (qint64(h[2]) << 16);
                    p.wantCommandByte = h[3] == 0 && p.payloadLeft > 0;
                    p.header.clear();
                }
                continue;
            }
            if (p.wantCommandByte) {
                const unsigned char cmd = static_cast<unsigned char>(b[i]);
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_counts.commands;
                if (cmd == 0x03) ++m_counts.queries;
                if (cmd == 0x0e) ++m_counts.pings;
                p.wantCommandByte = false;
            }
            const qint64 take = std::min(p.payloadLeft, n - i);
            p.payloadLeft -= take;
            i += take;
        }
    }

    void loop()
    {
        while (!m_stop) {
            std::vector<pollfd> fds;
            fds.push_back({m_listen, POLLIN, 0});
            for (Pipe& p : m_pipes)
                for (int k = 0; k < 2; ++k) fds.push_back({p.fd[k], short(p.closing ? 0 : POLLIN), 0});
            double next = now() + 5;
            for (const Pipe& p : m_pipes)
                for (int k = 0; k < 2; ++k)
                    if (!p.out[k].empty()) next = std::min(next, p.out[k].front().due);
            const int wait = std::max(0, int(next - now() + 0.999));
            ::poll(fds.data(), nfds_t(fds.size()), wait);
            if (fds[0].revents & POLLIN) {
                const int c = ::accept(m_listen, nullptr, nullptr);
                const int s = c >= 0 ? connectTarget() : -1;
                if (c >= 0 && s >= 0) {
                    Pipe p;
                    p.fd[0] = c;
                    p.fd[1] = s;
                    m_pipes.push_back(std::move(p));
                    std::lock_guard<std::mutex> lock(m_mutex);
                    ++m_counts.connections;
                } else if (c >= 0) {
                    ::close(c);
                }
                continue;   // the descriptors changed
            }
            for (std::size_t i = 0; i < m_pipes.size(); ++i) {
                Pipe& p = m_pipes[i];
                for (int k = 0; k < 2; ++k) {
                    if (!(fds[1 + 2 * i + std::size_t(k)].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    char buf[65536];
                    const ssize_t n = ::read(p.fd[k], buf, sizeof buf);
                    if (n <= 0) {
                        p.closing = true;
                        continue;
                    }
                    if (k == 0) parse(p, buf, n);
                    p.out[1 - k].push_back({QByteArray(buf, int(n)), now() + (k == 0 ? m_delay : m_answerDelay)});
                }
                for (int k = 0; k < 2; ++k)
                    while (!p.out[k].empty() && p.out[k].front().due <= now()) {
                        const QByteArray& d = p.out[k].front().data;
                        qint64 done = 0;
                        while (done < d.size()) {
                            const ssize_t w = ::send(p.fd[k], d.constData() + done, std::size_t(d.size() - done), MSG_NOSIGNAL);
                            if (w <= 0) {
                                p.closing = true;
                                break;
                            }
                            done += w;
                        }
                        p.out[k].pop_front();
                    }
            }
            // A side that closed: the other goes once what was on its way has arrived.
            for (std::size_t i = m_pipes.size(); i-- > 0;) {
                Pipe& p = m_pipes[i];
                if (p.closing && p.out[0].empty() && p.out[1].empty()) {
                    ::close(p.fd[0]);
                    ::close(p.fd[1]);
                    m_pipes.erase(m_pipes.begin() + qsizetype(i));
                }
            }
        }
    }

    QByteArray m_target, m_path;
    int m_delay, m_answerDelay;
    int m_listen = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<Pipe> m_pipes;
    std::mutex m_mutex;
    Counts m_counts;
};

// ---- the windows -------------------------------------------------------------------

// The product pick answers one product at once, without a window.
class OneProduct : public QDialog, public pick::PickWindow {
public:
    using QDialog::QDialog;
    long FindRecords(const QString&, const std::optional<QString>&) override { return 1; }
    QString Result() const override
    {
        const QChar nul(0);
        return QStringLiteral("000010") + nul + QStringLiteral("사과") + nul + nul + nul + QStringLiteral("1000") + nul
            + QStringLiteral("EA");
    }
};

// Ends an edit of a cell with a new text, as the grid does when the user
// presses Enter after typing.
void edit(spread::Spread& sp, int col, int row, const QString& text)
{
    sp.setActiveCell(col, row);
    sp.beginUserEdit(col, row);
    sp.endUserEdit(col, row, text, true);
    QApplication::processEvents();
}

struct Trip {
    std::vector<double> ms;
    int statements = -1, roundTrips = -1, pings = -1;
    bool steady = true;   // every run sent as many statements and made as many round trips
    QStringList last;     // the statements of the last run
};

// Runs `act` after `pauseMs` of idleness, counting what it sent.
void measure(DelayProxy& proxy, int pauseMs, Trip& t, const std::function<void()>& act)
{
    QThread::msleep(unsigned(pauseMs));
    const DelayProxy::Counts c0 = proxy.counts();
    StatementRecorder rec;
    const double w0 = bench::wallMs();
    act();
    t.ms.push_back(bench::wallMs() - w0);
    const DelayProxy::Counts c1 = proxy.counts();
    const int statements = rec.count(), trips = c1.commands - c0.commands, pings = c1.pings - c0.pings;
    if (c1.connections != c0.connections) BENCH_FAIL();   // no reconnection counted in
    if (t.statements >= 0 && (t.statements != statements || t.roundTrips != trips)) t.steady = false;
    t.statements = statements;
    t.roundTrips = trips;
    t.pings = pings;
    t.last = rec.statements();
}

void report(const QString& title, const Trip& t, int goalExtra)
{
    const bench::Spread3 s = bench::spreadOf(t.ms);
    std::printf("  %-62s %3d statements %3d round trips (%d pings)  %8.1f ms [%.1f .. %.1f]%s", title.toUtf8().constData(), t.statements,
                t.roundTrips, t.pings, s.median, s.low, s.high, t.steady ? "" : "  (counts varied)");
    if (goalExtra >= 0)
        std::printf("   goal: at most %d more -> %s", goalExtra, t.roundTrips - t.statements <= goalExtra ? "met" : "NOT MET");
    std::printf("\n");
}

// A statement of two lines to convert, made directly.
void makeStatement(const QString& code)
{
    SQLExecute(QStringLiteral("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', 1, '000001', '2024-05-20')").arg(code));
    for (int seq = 1; seq <= 2; ++seq)
        SQLExecute(QStringLiteral("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                                  "VALUES ('%1', %2, '사과', 'EA', 1, 1000, 1000, 100)")
                       .arg(code)
                       .arg(seq));
}

int run(DelayProxy& proxy, int latency)
{
    winreg::ScopedFactory pick(QString::fromUtf8(pick::kProdPickWindow), [](QWidget* p) { return new OneProduct(p); });
    const int reps = bench::options().reps;
    const int kShortPause = 300, idleCheck = 1000, kLongPause = idleCheck + 300;
    std::printf("== round trips with %d ms added to each (%d repetitions; idle check after %d ms here, %d ms in the program)\n", latency, reps,
                idleCheck, cMySQL::kDefaultIdleCheckMs);
    struct Mode {
        const char* name;
        int check;
        int pause;
    };
    const Mode modes[] = {{"typing pace (300 ms idle)", idleCheck, kShortPause},
                          {"after a pause past the idle check", idleCheck, kLongPause},
                          {"ping before every write (as before)", 0, kShortPause}};
    bool met = true, estimateMet = true;
    // The estimate's line names a registered product.
    SQLExecute(QStringLiteral("INSERT IGNORE INTO product_m (code, classcode, name) VALUES ('000010', '0001', '사과')"));
    for (const Mode& m : modes) {
        WriteDB().setIdleCheckMs(m.check);
        Trip first, next, qty, convert, plainQty, estimateQty;
        for (int i = 0; i < reps; ++i) {
            SQLExecute(QStringLiteral("DELETE FROM sale_m"));
            SQLExecute(QStringLiteral("DELETE FROM taxlist_m"));
            statements::FrmSlip_sale w;
            w.chkAutoUncollect->setChecked(true);
            w.fbCust->setText(QStringLiteral("bench"));
            w.fbCust->setCode(QStringLiteral("000001"));
            spread::Spread& sp = w.detail();
            measure(proxy, m.pause, first, [&] { edit(sp, 2, 1, QStringLiteral("사과")); });
            measure(proxy, m.pause, next, [&] { edit(sp, 2, 2, QStringLiteral("사과")); });
            measure(proxy, m.pause, qty, [&] { edit(sp, 4, 2, QStringLiteral("3")); });
            if (w.SlipCode().isEmpty()) BENCH_FAIL();

            const QString code = QStringLiteral("240520000%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            makeStatement(code);
            statements::FrmSlip_sale sale;
            if (!sale.LoadSale(code)) BENCH_FAIL();
            statements::FrmSaleToTax toTax;
            toTax.Load(&sale);
            measure(proxy, m.pause, convert, [&] {
                if (!toTax.MakeTaxInvoice()) BENCH_FAIL();
            });

            // A line's quantity changed with the balance not following, and
            // in an estimate; each line saved outside the clock.
            SQLExecute(QStringLiteral("DELETE FROM sale_m"));
            SQLExecute(QStringLiteral("DELETE FROM estimate_m"));
            statements::FrmSlip_sale plain;
            plain.chkAutoUncollect->setChecked(false);
            plain.fbCust->setText(QStringLiteral("bench"));
            plain.fbCust->setCode(QStringLiteral("000001"));
            edit(plain.detail(), 2, 1, QStringLiteral("사과"));
            if (plain.SlipCode().isEmpty()) BENCH_FAIL();
            measure(proxy, m.pause, plainQty, [&] { edit(plain.detail(), 4, 1, QStringLiteral("3")); });
            estimates::FrmSlip_esti esti;
            esti.fbCust->setText(QStringLiteral("bench"));
            esti.fbCust->setCode(QStringLiteral("000001"));
            emit esti.fbCust->AfterFind(true);
            edit(esti.sheet(), 1, 1, QStringLiteral("사과"));
            if (esti.code().isEmpty()) BENCH_FAIL();
            measure(proxy, m.pause, estimateQty, [&] { edit(esti.sheet(), 3, 1, QStringLiteral("3")); });
            // The line and the total it moves, both stored.
            if (GetSQLResult(QStringLiteral("SELECT CONCAT(CAST(d.qnt AS SIGNED), '/', CAST(d.amount AS SIGNED), '/', "
                                            "CAST(m.amount AS SIGNED)) FROM estimate_m m JOIN estimate_d d ON d.mcode = m.code"))
                != QStringLiteral("3/3000/3000"))
                BENCH_FAIL();
        }
        std::printf(" %s\n", m.name);
        const bool goal = m.check != 0;
        report(QStringLiteral("a statement's first line (header and line, one unit)"), first, goal ? 2 : -1);
        report(QStringLiteral("a further line (line and balance)"), next, goal ? 2 : -1);
        report(QStringLiteral("a line's quantity changed (line and balance)"), qty, goal ? 2 : -1);
        report(QStringLiteral("a statement made into a tax invoice"), convert, -1);
        report(QStringLiteral("a line's quantity changed, the balance not following"), plainQty, goal ? 2 : -1);
        report(QStringLiteral("an estimate line's quantity changed (line and total)"), estimateQty, goal ? 2 : -1);
        const int fewest = std::min(qty.roundTrips, plainQty.roundTrips);
        const bool within = estimateQty.roundTrips <= fewest;
        std::printf("  %-62s %3d round trips against the statement's %d", "the estimate line's change beside the statement line's",
                    estimateQty.roundTrips, fewest);
        if (goal) std::printf("   goal: no more -> %s", within ? "met" : "NOT MET");
        std::printf("\n");
        if (goal) estimateMet = estimateMet && within;
        if (qEnvironmentVariableIsSet("BENCH_SHOW_STATEMENTS"))
            for (const Trip* t : {&qty, &plainQty, &estimateQty}) {
                std::printf("    ---\n");
                for (const QString& st : t->last) std::printf("      %s\n", st.left(110).toUtf8().constData());
            }
        if (goal)
            for (const Trip* t : {&first, &next, &qty, &plainQty, &estimateQty}) met = met && t->roundTrips - t->statements <= 2;
    }
    WriteDB().setIdleCheckMs(cMySQL::kDefaultIdleCheckMs);
    std::printf("\nline saves within 2 round trips of their statements: %s\n", met ? "met" : "NOT MET");
    std::printf("an estimate line's change in no more round trips than the statement line's: %s\n", estimateMet ? "met" : "NOT MET");
    return 0;
}

// ---- what leaves the program for a document ---------------------------------------

const QString kSupplier = QStringLiteral("220-81-62517");
const QString kBuyer = QStringLiteral("104-81-35120");

// The service's database on the same server, with an account of its own
// (the program asks for a password) and the supplier as a member.
bool makeServiceDb()
{
    QFile ddl(QStringLiteral(APP_TEST_FIXTURE_DIR "/etax_service.sql"));
    return ddl.open(QIODevice::ReadOnly)
        && BenchServer::runAsRoot({"DROP DATABASE IF EXISTS bench_svc", "CREATE DATABASE bench_svc CHARACTER SET latin1", "USE bench_svc",
                                   ddl.readAll(), "CREATE OR REPLACE USER 'svc'@'localhost' IDENTIFIED BY 'svc-pw'",
                                   "GRANT SELECT, INSERT, UPDATE, DELETE ON bench_svc.* TO 'svc'@'localhost'",
                                   "INSERT INTO bill_velan (companyNum, pwd, leftpoint) VALUES ('" + kSupplier.toUtf8() + "', 'pw', 1000000)"});
}

// The service reached as the program reaches it, through the proxy; the
// supplier verified as a login would.
class BenchService : public ETaxDB {
public:
    void verify() { addVerified(kSupplier); }
};

void saveConfig(const char* key, const QString& value)
{
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QString::fromLatin1(key), value);
}

// Invoice `code` of `lines` lines (1 x 1000 + 100), dated 2024-05-18.
void makeInvoice(const QString& code, int lines)
{
    SQLExecute(QStringLiteral("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate, recved) "
                              "VALUES ('%1', 1, 1, 1, 1, 1, '000001', '2024-05-18', 1)")
                   .arg(code));
    for (int seq = 1; seq <= lines; ++seq)
        SQLExecute(QStringLiteral("INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                                  "VALUES ('%1', %2, '05-18', '사과', 1, 1000, 1000, 100)")
                       .arg(code)
                       .arg(seq));
}

QString count(const QString& sql) { return GetSQLResult(sql); }

int runLeaving(DelayProxy& proxy, const QString& proxyPath)
{
    const int reps = bench::options().reps;
    const int kBulk = 10;
    const int kPause = 300;
    WriteDB().setIdleCheckMs(1000);
    const TodayOverride today(QDate(2024, 5, 20));
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    testsupport::RecordingRelay relay;
    trusbill::setRelay(&relay);
    secrets::MemorySecretStore secretStore;
    secrets::setStore(&secretStore);
    saveConfig("ETaxDB_Host", proxyPath);
    saveConfig("ETaxDB_User", QStringLiteral("svc"));
    saveConfig("ETaxDB_Name", QStringLiteral("bench_svc"));
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxDB_PWD"), QStringLiteral("svc-pw"));
    BenchService service;
    service.verify();
    ETaxDB* const before = g_oETaxDB;
    g_oETaxDB = &service;
    SQLExecute(QStringLiteral("UPDATE office SET email = 'office@corp.example' WHERE code = 1"));
    SQLExecute(QStringLiteral("UPDATE customer SET email = 'buyer@corp.example', ceoname = '김대표', hpno = '010-1234-5678', "
                              "addr1 = '서울시 중구', status = '도소매', item = '문구' WHERE code = '000001'"));

    Trip statement, invoice, mail, relaySingle, bulk;
    for (int i = 0; i < reps; ++i) {
        SQLExecute(QStringLiteral("DELETE FROM sale_m"));
        SQLExecute(QStringLiteral("DELETE FROM taxlist_m"));
        service.SQLExecute_ETAX(QStringLiteral("DELETE FROM bill_publish"));

        // A statement of two lines on paper.
        makeStatement(QStringLiteral("240518000001"));
        {
            statements::FrmSlip_sale sale;
            sale.show();
            if (!sale.LoadSale(QStringLiteral("240518000001"))) BENCH_FAIL();
            const qsizetype files = devices.files().size();
            preview.answer({testsupport::PreviewStandIn::Print});
            measure(proxy, kPause, statement, [&] { sale.btnPrintSale->click(); });
            if (devices.files().size() != files + 1) BENCH_FAIL();
        }

        taxinvoice::FrmSlip_tax w;
        w.show();
        // An invoice on paper, then mailed, then issued by the relay.
        for (const char* code : {"240518070001", "240518070002", "240518070003"}) makeInvoice(QString::fromLatin1(code), 2);
        w.Refresh_Sheet(QString());
        if (!w.LoadTax(QStringLiteral("240518070001"))) BENCH_FAIL();
        {
            const qsizetype files = devices.files().size();
            preview.answer({testsupport::PreviewStandIn::Print});
            measure(proxy, kPause, invoice, [&] { w.btnPrint[0]->click(); });
            if (devices.files().size() != files + 1) BENCH_FAIL();
        }
        if (!w.LoadTax(QStringLiteral("240518070002"))) BENCH_FAIL();
        measure(proxy, kPause, mail, [&] { w.btnPrint[1]->click(); });
        if (count(QStringLiteral("SELECT etax FROM taxlist_m WHERE code = '240518070002'")).toLong() <= 0) BENCH_FAIL();
        if (!w.LoadTax(QStringLiteral("240518070003"))) BENCH_FAIL();
        w.list().clearSelection();
        measure(proxy, kPause, relaySingle, [&] { w.btnPrint[2]->click(); });
        if (count(QStringLiteral("SELECT etax FROM taxlist_m WHERE code = '240518070003'")) != QStringLiteral("-1")) BENCH_FAIL();

        // Ten invoices selected in the list, issued by the relay in one run.
        for (int k = 1; k <= kBulk; ++k) makeInvoice(QStringLiteral("2405190700%1").arg(k, 2, 10, QLatin1Char('0')), 2);
        w.Refresh_Sheet(QString());
        w.NewInvoice(1);
        spread::Spread& ls = w.list();
        ls.clearSelection();
        for (int r = 1; r <= ls.maxRows(); ++r)
            if (ls.text(7, r).startsWith(QStringLiteral("240519"))) ls.setRowSelected(r, true);
        measure(proxy, kPause, bulk, [&] { w.btnPrint[2]->click(); });
        if (count(QStringLiteral("SELECT COUNT(*) FROM taxlist_m WHERE code LIKE '240519%' AND etax = -1")).toInt() != kBulk)
            BENCH_FAIL();
    }
    g_oETaxDB = before;
    trusbill::setRelay(nullptr);
    secrets::setStore(nullptr);
    WriteDB().setIdleCheckMs(cMySQL::kDefaultIdleCheckMs);

    std::printf("\n== what leaves the program for a document (typing pace, %d repetitions)\n", reps);
    struct Goal {
        const char* title;
        const Trip& t;
        int per;
        int goal;
    } goals[] = {{"a statement printed (F6, the preview's print)", statement, 1, 5},
                 {"a tax invoice printed (F9, the preview's print)", invoice, 1, 8},
                 {"its mail e-issue (F8; the service's statements included)", mail, 1, 26},
                 {"its relay issue (F7)", relaySingle, 1, 14},
                 {"the relay issue of 10 listed invoices, per invoice", bulk, kBulk, 10}};
    bool met = true;
    for (const Goal& g : goals) {
        const bench::Spread3 sp = bench::spreadOf(g.t.ms);
        const double per = double(g.t.statements) / g.per;
        const bool ok = per <= g.goal;
        met = met && ok;
        std::printf("  %-62s %5.1f statements %5.1f round trips  %8.1f ms [%.1f .. %.1f]%s   goal: at most %d -> %s\n", g.title, per,
                    double(g.t.roundTrips) / g.per, sp.median, sp.low, sp.high, g.t.steady ? "" : "  (counts varied)", g.goal,
                    ok ? "met" : "NOT MET");
        if (qEnvironmentVariableIsSet("BENCH_SHOW_STATEMENTS"))
            for (const QString& st : g.t.last) std::printf("      %s\n", st.left(110).toUtf8().constData());
    }
    std::printf("\nwhat leaves for a document within its statements: %s\n", met ? "met" : "NOT MET");
    return 0;
}

// ---- a unit of work's price per action ------------------------------------------------

// Types into a cash-book cell as a user does (the first key starts the edit), then Enter.
void typeCell(cashbook::FrmSlip_inout& w, int col, int row, const QString& text)
{
    w.list().setActiveCell(col, row);
    w.spList->setFocus();
    QWidget* target = w.spList->editor() ? static_cast<QWidget*>(w.spList->editor()) : static_cast<QWidget*>(w.spList);
    for (QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        if (w.spList->editor()) target = w.spList->editor();
    }
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
}

int runUnits(const QString& socket, const QString& proxyPath)
{
    const int reps = bench::options().reps;
    const int kPause = 50;
    DBClose();
    DelayProxy proxy(socket, proxyPath, 3, 0);
    if (!proxy.ok() || !DBInit(proxy.path(), QStringLiteral("root"), QString(), QStringLiteral("bench_rt"))) return 1;
    SQLExecute(QStringLiteral("INSERT INTO accounts (name, section) VALUES ('가스비', 1)"));
    const TodayOverride today(QDate(2024, 4, 15));
    enum { Acnt = 7, Outlay = 9 };
    Trip cashLine, cellEdit, account, schedule, customer, product, price, office;
    for (int i = 0; i < reps; ++i) {
        SQLExecute(QStringLiteral("DELETE FROM cashbook"));
        SQLExecute(QStringLiteral("DELETE FROM schedules"));
        SQLExecute(QStringLiteral("DELETE FROM accounts WHERE name <> '가스비'"));
        SQLExecute(QStringLiteral("DELETE FROM customer WHERE code <> '000001'"));
        SQLExecute(QStringLiteral("DELETE FROM product_m WHERE code <> '000000' AND code <> '000010'"));
        SQLExecute(QStringLiteral("DELETE FROM office WHERE code <> 1"));
        {
            cashbook::FrmSlip_inout w;
            w.show();
            QApplication::processEvents();
            const int rows = w.list().maxRows();
            measure(proxy, kPause, cashLine, [&] { typeCell(w, Acnt, rows, QStringLiteral("가스")); });
            if (GetSQLResult(QStringLiteral("SELECT COUNT(*) FROM cashbook")) != QStringLiteral("1")) BENCH_FAIL();
            measure(proxy, kPause, cellEdit, [&] { typeCell(w, Outlay, rows, QStringLiteral("500")); });
            if (GetSQLResult(QStringLiteral("SELECT CAST(outlay AS SIGNED) FROM cashbook")) != QStringLiteral("500")) BENCH_FAIL();
        }
        {
            cashbook::FrmAcnt_save w;
            w.SetFormMode(cashbook::FrmAcnt_save::fmNew, nullptr, QString());
            w.show();
            w.cboGubun->setCurrentIndex(1);
            w.htField1->setText(QStringLiteral("교제비%1").arg(i));
            measure(proxy, kPause, account, [&] { w.btnSave->click(); });
            if (GetSQLResult(QStringLiteral("SELECT COUNT(*) FROM accounts")) != QStringLiteral("2")) BENCH_FAIL();
        }
        {
            tools::FrmTool_SCED_sub d;
            d.SetDate(QDate(2024, 4, 15), true);
            d.txtMemo->setPlainText(QStringLiteral("납품"));
            measure(proxy, kPause, schedule, [&] { d.btnSave_Click(); });
            if (GetSQLResult(QStringLiteral("SELECT COUNT(*) FROM schedules")) != QStringLiteral("1")) BENCH_FAIL();
        }
        // The codes the windows propose (numbered again on a clash), outside the clock.
        const auto next = [](const char* table) {
            return GetSQLResult(QStringLiteral("SELECT LPAD(IFNULL(MAX(CAST(code AS UNSIGNED)), 0) + 1, 6, '0') FROM %1")
                                    .arg(QLatin1String(table)));
        };
        masterdata::CustomerRecord cust;
        cust.code = next("customer");
        cust.compname = cust.compalias = QStringLiteral("새상사%1").arg(i);
        measure(proxy, kPause, customer, [&] {
            if (!masterdata::SaveCustomer(pick::kModeNew, cust, true)) BENCH_FAIL();
        });
        masterdata::ProductRecord rec;
        rec.code = next("product_m");
        rec.name = QStringLiteral("볼펜%1").arg(i);
        rec.classcode = QStringLiteral("0001");
        rec.buyprice = Decimal::fromInt(800);
        rec.saleprice = Decimal::fromInt(1000);
        measure(proxy, kPause, product, [&] {
            if (!masterdata::SaveProduct(pick::kModeNew, rec, true)) BENCH_FAIL();
        });
        rec.saleprice = Decimal::fromInt(1200 + i);
        setNowForTests(QDateTime::currentDateTime().addSecs(2));
        measure(proxy, kPause, price, [&] {
            if (!masterdata::SaveProduct(pick::kModeEdit, rec, false)) BENCH_FAIL();
        });
        setNowForTests(QDateTime());
        measure(proxy, kPause, office, [&] {
            masterdata::OfficeRecord o;
            o.code = GetSQLResult(QStringLiteral("SELECT MAX(code) + 1 FROM office")).toLong();
            o.compname = QStringLiteral("새지점");
            o.compsn = QStringLiteral("220-81-62517");
            if (!masterdata::SaveOffice(pick::kModeNew, o, true)) BENCH_FAIL();
        });
    }
    std::printf("\n== a unit of work's price per action (each request held 3 ms, %d repetitions)\n", reps);
    struct Row {
        const char* title;
        const Trip& t;
        int goal;   // round trips at most; 0: none
    } rows[] = {{"a new cash-book line (the account typed, Enter)", cashLine, 2},
                {"a cash-book cell edited (the outlay, Enter)", cellEdit, 0},
                {"a new account (saved)", account, 2},
                {"a new schedule entry (saved)", schedule, 1},
                {"a new customer (numbered)", customer, 0},
                {"a new product (numbered, with its prices)", product, 7},
                {"a product's price changed", price, 6},
                {"a new office (numbered)", office, 0}};
    bool met = true;
    for (const Row& r : rows) {
        const bench::Spread3 sp = bench::spreadOf(r.t.ms);
        const bool ok = r.goal == 0 || r.t.roundTrips <= r.goal;
        met = met && ok;
        std::printf("  %-50s %3d statements %3d round trips (%d pings)  %7.1f ms [%.1f .. %.1f]%s", r.title, r.t.statements,
                    r.t.roundTrips, r.t.pings, sp.median, sp.low, sp.high, r.t.steady ? "" : "  (counts varied)");
        if (r.goal) std::printf("   goal: at most %d -> %s", r.goal, ok ? "met" : "NOT MET");
        std::printf("\n");
        if (qEnvironmentVariableIsSet("BENCH_SHOW_STATEMENTS"))
            for (const QString& st : r.t.last) std::printf("      %s\n", st.left(110).toUtf8().constData());
    }
    std::printf("\na unit of work's price within its goals: %s\n", met ? "met" : "NOT MET");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(argc, argv);
    int latency = 20;
    QTemporaryDir data;
    paths::setRootOverride(data.path());
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--latency=")) latency = QByteArray(argv[i]).mid(10).toInt();
    msg::setPresenter(&g_presenter);
    QTemporaryDir home;
    BenchServer server;
    if (!server.ok()
        || !BenchServer::freshSchema(QStringLiteral("bench_rt"),
                                     "UPDATE office SET compname = 'bench', compsn = '220-81-62517' WHERE code = 1;"
                                     "INSERT INTO customer (code, compname, compalias, compsn, taxmode, part) "
                                     "VALUES ('000001', 'bench', 'bench', '104-81-35120', 2, 1)"))
        return 1;
    DelayProxy proxy(BenchServer::socketPath(), home.path() + QStringLiteral("/proxy.sock"), latency / 2);
    if (!proxy.ok()) return 1;
    g_sUserCode = QStringLiteral("00");
    g_nOfficeCode = 1;
    g_sAppName = QStringLiteral("bench_roundtrips");
    int rc = 1;
    if (!makeServiceDb()) return 1;
    if (DBInit(proxy.path(), QStringLiteral("root"), QString(), QStringLiteral("bench_rt"))) {
        rc = run(proxy, latency);
        if (rc == 0) rc = runLeaving(proxy, proxy.path());
        if (rc == 0) rc = runUnits(BenchServer::socketPath(), home.path() + QStringLiteral("/proxy3.sock"));
    }
    DBClose();
    return rc;
}
