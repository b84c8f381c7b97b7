#include "tools/OldDataImport.h"

#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "platform/AccessReader.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace tools::oldver {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kCodeBytes = 6;          // product and customer codes, a statement's customer
constexpr int kMaxSerial = 9999;       // four digits of a document code's serial
constexpr int kMaxLoggedRows = 1000;   // rows named in the log per list
constexpr int kMaxStatementBytes = 4 * 1024 * 1024;

// ---- reading ----------------------------------------------------------------

// One table of an old file with the positions of the columns wanted.
class Source {
public:
    Source(QString file, QString table) : m_file(std::move(file)), m_table(std::move(table)) {}

    bool read(const QString& path, const QStringList& columns, QString* error)
    {
        QString why;
        if (!mdb::ReadTable(path, m_table, m_data, &why)) {
            *error = QStringLiteral("'%1' 파일의 '%2' 테이블을 읽을 수 없습니다.").arg(m_file, m_table) + kCrLf + why;
            return false;
        }
        for (const QString& c : columns) {
            int at = -1;
            for (int i = 0; i < m_data.columns.size() && at < 0; ++i)
                if (m_data.columns.at(i).compare(c, Qt::CaseInsensitive) == 0) at = i;
            if (at < 0) {
                *error = QStringLiteral("'%1' 파일의 '%2' 테이블에 '%3' 열이 없습니다.").arg(m_file, m_table, c);
                return false;
            }
            m_pos.insert(c, at);
        }
        return true;
    }
    int rows() const { return int(m_data.rows.size()); }
    // The value of a wanted column in row r (0-based); Null reads as "".
    QString value(int r, const QString& column) const { return m_data.rows.at(r).value(m_pos.value(column)); }
    const QString& table() const { return m_table; }

private:
    QString m_file, m_table;
    localstore::Table m_data;
    QHash<QString, int> m_pos;
};

// How a row is named in messages and the log: the old table, its row and its key.
QString rowName(const QString& table, int row, const QString& keyLabel, const QString& key)
{
    return QStringLiteral("%1 %2행 (%3 '%4')").arg(table).arg(row).arg(keyLabel, key);
}

QString trimRightBlanks(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n);
}

QString trimBlanks(const QString& s)
{
    int b = 0;
    while (b < s.size() && s.at(b) == QLatin1Char(' ')) ++b;
    return trimRightBlanks(s.mid(b));
}

// A code as the database's keys compare it: the stored bytes (CP949) read as
// Latin-1 without regard to letter case, trailing blanks ignored.
QString codeKey(const QString& code)
{
    return trimRightBlanks(QString::fromLatin1(cp949::encode(code)).toLower());
}

// The checks every master code takes: not empty, not wider than the column,
// not repeated. Answers whether the row may go in; seen collects the keys.
bool checkCode(const QString& code, const QString& name, int row, QHash<QString, int>& seen, QStringList& refused)
{
    const QString shown = trimRightBlanks(code);
    if (shown.trimmed().isEmpty()) {
        refused << name + QStringLiteral(": 코드가 비어 있습니다.");
        return false;
    }
    if (cp949::byteLength(shown) > kCodeBytes) {
        refused << name + QStringLiteral(": 코드가 %1자리를 넘습니다.").arg(kCodeBytes);
        return false;
    }
    const QString key = codeKey(code);
    if (const auto it = seen.constFind(key); it != seen.constEnd()) {
        refused << name + QStringLiteral(": 코드가 %1행과 같습니다.").arg(it.value());
        return false;
    }
    seen.insert(key, row);
    return true;
}

// A number of the old files: empty reads as 0 (noted), anything else must parse.
bool readNumber(const QString& text, const QString& column, const QString& name, Decimal& out, QStringList& zeros,
                QStringList& refused)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = Decimal();
        zeros << name + QStringLiteral(": ") + column;
        return true;
    }
    const std::optional<Decimal> d = Decimal::parse(t);
    if (!d) {
        refused << name + QStringLiteral(": %1 값 '%2'은(는) 숫자가 아닙니다.").arg(column, text);
        return false;
    }
    out = *d;
    return true;
}

// A bill number or line number as the old files compare them: numbers by
// value, other text without regard to case and trailing blanks.
struct OrderKey {
    bool numeric = false;
    Decimal number;
    QString text;
};

OrderKey orderKey(const QString& s)
{
    OrderKey k;
    const QString t = s.trimmed();
    if (const std::optional<Decimal> d = Decimal::parse(t); d && !t.contains(QLatin1Char(','))) {
        k.numeric = true;
        k.number = *d;
    }
    k.text = trimRightBlanks(s).toLower();
    return k;
}

QString billKey(const QString& s)
{
    const OrderKey k = orderKey(s);
    return k.numeric ? QStringLiteral("#") + k.number.toString() : k.text;
}

int compareKeys(const OrderKey& a, const OrderKey& b)
{
    if (a.numeric && b.numeric) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (a.numeric != b.numeric) return a.numeric ? -1 : 1;   // numbers before text
    return a.text.compare(b.text);
}

bool readProducts(const QString& path, OldData& out, QString* error)
{
    Source src(BasicFileName(), QStringLiteral("product"));
    const QStringList cols = {QStringLiteral("code"),     QStringLiteral("pname"),     QStringLiteral("pnorm"),
                              QStringLiteral("unit"),     QStringLiteral("buyprice"),  QStringLiteral("saleprice"),
                              QStringLiteral("bigo")};
    if (!src.read(path, cols, error)) return false;
    out.productRows = src.rows();
    QHash<QString, int> seen;
    for (int r = 0; r < src.rows(); ++r) {
        OldProduct p;
        p.row = r + 1;
        p.code = src.value(r, QStringLiteral("code"));
        const QString name = rowName(src.table(), p.row, QStringLiteral("code"), p.code);
        bool ok = checkCode(p.code, name, p.row, seen, out.refused);
        if (ok && codeKey(p.code) == QLatin1String("000000")) {
            out.refused << name + QStringLiteral(": 000000은 미등록 상품의 코드로 그대로 남습니다.");
            ok = false;
        }
        ok = readNumber(src.value(r, QStringLiteral("buyprice")), QStringLiteral("buyprice"), name, p.buyprice,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(src.value(r, QStringLiteral("saleprice")), QStringLiteral("saleprice"), name, p.saleprice,
                        out.zeroNumbers, out.refused) && ok;
        p.name = src.value(r, QStringLiteral("pname"));
        p.norm = src.value(r, QStringLiteral("pnorm"));
        p.unit = src.value(r, QStringLiteral("unit"));
        // An empty unit becomes one blank, as the previous generation kept it.
        if (p.unit.isEmpty()) p.unit = QStringLiteral(" ");
        p.bigo = src.value(r, QStringLiteral("bigo"));
        if (ok) out.products << p;
    }
    std::stable_sort(out.products.begin(), out.products.end(),
                     [](const OldProduct& a, const OldProduct& b) { return codeKey(a.code) < codeKey(b.code); });
    return true;
}

bool readTraders(const QString& path, OldData& out, QString* error)
{
    Source src(BasicFileName(), QStringLiteral("trader"));
    const QStringList cols = {QStringLiteral("code"),  QStringLiteral("c_name"), QStringLiteral("u_name"),
                              QStringLiteral("serial"), QStringLiteral("phone"),  QStringLiteral("fax"),
                              QStringLiteral("hphone"), QStringLiteral("post"),   QStringLiteral("addr1"),
                              QStringLiteral("addr2"),  QStringLiteral("status"), QStringLiteral("item"),
                              QStringLiteral("bigo")};
    if (!src.read(path, cols, error)) return false;
    out.traderRows = src.rows();
    QHash<QString, int> seen;
    for (int r = 0; r < src.rows(); ++r) {
        OldTrader t;
        t.row = r + 1;
        t.code = src.value(r, QStringLiteral("code"));
        if (!checkCode(t.code, rowName(src.table(), t.row, QStringLiteral("code"), t.code), t.row, seen, out.refused))
            continue;
        t.name = src.value(r, QStringLiteral("c_name"));
        t.ceo = src.value(r, QStringLiteral("u_name"));
        t.serial = src.value(r, QStringLiteral("serial"));
        t.phone = src.value(r, QStringLiteral("phone"));
        t.fax = src.value(r, QStringLiteral("fax"));
        t.hphone = src.value(r, QStringLiteral("hphone"));
        t.post = src.value(r, QStringLiteral("post"));
        t.addr1 = src.value(r, QStringLiteral("addr1"));
        t.addr2 = src.value(r, QStringLiteral("addr2"));
        ApplyAddressRule(t.addr1, t.addr2);
        t.status = src.value(r, QStringLiteral("status"));
        t.item = src.value(r, QStringLiteral("item"));
        t.bigo = src.value(r, QStringLiteral("bigo"));
        out.traders << t;
    }
    std::stable_sort(out.traders.begin(), out.traders.end(),
                     [](const OldTrader& a, const OldTrader& b) { return codeKey(a.code) < codeKey(b.code); });
    return true;
}

bool readStatements(const QString& path, const QString& userCode, OldData& out, QString* error)
{
    Source master(BillFileName(), QStringLiteral("master"));
    Source detail(BillFileName(), QStringLiteral("detail"));
    if (!master.read(path, {QStringLiteral("billdate"), QStringLiteral("billno"), QStringLiteral("ccode")}, error))
        return false;
    const QStringList lineCols = {QStringLiteral("billno"), QStringLiteral("billseq"), QStringLiteral("pname"),
                                  QStringLiteral("unit"),   QStringLiteral("quant"),   QStringLiteral("price"),
                                  QStringLiteral("amount"), QStringLiteral("vat")};
    if (!detail.read(path, lineCols, error)) return false;
    out.masterRows = master.rows();
    out.detailRows = detail.rows();

    QHash<QString, int> seenBill;
    QList<OldStatement> statements;
    for (int r = 0; r < master.rows(); ++r) {
        OldStatement s;
        s.row = r + 1;
        s.billno = master.value(r, QStringLiteral("billno"));
        const QString name = rowName(master.table(), s.row, QStringLiteral("billno"), s.billno);
        bool ok = true;
        if (s.billno.trimmed().isEmpty()) {
            out.refused << name + QStringLiteral(": 명세표 번호가 비어 있습니다.");
            ok = false;
        } else if (const auto it = seenBill.constFind(billKey(s.billno)); it != seenBill.constEnd()) {
            out.refused << name + QStringLiteral(": 명세표 번호가 %1행과 같습니다.").arg(it.value());
            ok = false;
        } else {
            seenBill.insert(billKey(s.billno), s.row);
        }
        const QString billdate = master.value(r, QStringLiteral("billdate"));
        if (!ParseOldDate(billdate, &s.date, &s.time)) {
            out.refused << name + QStringLiteral(": 날짜 '%1'을(를) 읽을 수 없습니다.").arg(billdate);
            ok = false;
        }
        s.ccode = master.value(r, QStringLiteral("ccode"));
        if (cp949::byteLength(trimRightBlanks(s.ccode)) > kCodeBytes) {
            out.refused << name + QStringLiteral(": 거래처 코드 '%1'이(가) %2자리를 넘습니다.").arg(s.ccode).arg(kCodeBytes);
            ok = false;
        }
        if (ok) statements << s;
    }
    std::stable_sort(statements.begin(), statements.end(), [](const OldStatement& a, const OldStatement& b) {
        if (a.date != b.date) return a.date < b.date;
        if (a.time != b.time) return a.time < b.time;
        return compareKeys(orderKey(a.billno), orderKey(b.billno)) < 0;
    });

    // Codes: the date as yymmdd, the user code and a serial from 0001 per
    // prefix (the table is emptied first, so every prefix starts afresh).
    QHash<QString, int> serials;
    QHash<QString, int> index;   // bill key -> position in statements
    const QString user = userCode.isEmpty() ? QStringLiteral("00") : userCode;
    for (int i = 0; i < statements.size(); ++i) {
        OldStatement& s = statements[i];
        const QString prefix = s.date.toString(QStringLiteral("yyMMdd")) + user;
        const int serial = ++serials[prefix];
        if (serial > kMaxSerial) {
            out.refused << rowName(master.table(), s.row, QStringLiteral("billno"), s.billno)
                               + QStringLiteral(": %1의 명세표가 %2건을 넘습니다.")
                                     .arg(s.date.toString(QStringLiteral("yyyy-MM-dd")))
                                     .arg(kMaxSerial);
            continue;
        }
        s.code = prefix + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
        index.insert(billKey(s.billno), i);
    }

    QList<QPair<OrderKey, OldLine>> lines;
    for (int r = 0; r < detail.rows(); ++r) {
        OldLine l;
        l.row = r + 1;
        l.billno = detail.value(r, QStringLiteral("billno"));
        l.billseq = detail.value(r, QStringLiteral("billseq"));
        const QString name = rowName(detail.table(), l.row, QStringLiteral("billno"), l.billno)
                             + QStringLiteral(" billseq '%1'").arg(l.billseq);
        if (!index.contains(billKey(l.billno)) || l.billno.trimmed().isEmpty()) {
            // A statement refused above keeps its lines out of this list: the
            // import stops for it anyway.
            if (!seenBill.contains(billKey(l.billno)) || l.billno.trimmed().isEmpty()) out.orphanLines << name;
            continue;
        }
        bool ok = true;
        ok = readNumber(detail.value(r, QStringLiteral("quant")), QStringLiteral("quant"), name, l.quant,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(detail.value(r, QStringLiteral("price")), QStringLiteral("price"), name, l.price,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(detail.value(r, QStringLiteral("amount")), QStringLiteral("amount"), name, l.amount,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(detail.value(r, QStringLiteral("vat")), QStringLiteral("vat"), name, l.vat, out.zeroNumbers,
                        out.refused) && ok;
        l.pname = detail.value(r, QStringLiteral("pname"));
        l.unit = detail.value(r, QStringLiteral("unit"));
        if (ok) lines.append({orderKey(l.billseq), l});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return compareKeys(a.first, b.first) < 0; });
    for (const auto& [key, line] : lines) {
        statements[index.value(billKey(line.billno))].lines << line;
        ++out.lineCount;
    }
    for (const OldStatement& s : statements)
        if (!s.code.isEmpty()) out.statements << s;
    return true;
}

// ---- writing ----------------------------------------------------------------

QString text(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }
QString number(const Decimal& d) { return d.toString(); }

QString serverError(const cMySQL& db)
{
    return QStringLiteral("Error %1 (%2)").arg(db.err_no()).arg(db.err_description());
}

// Rows of one table written with INSERTs of many rows each. A refused INSERT
// is traced to its row: the server names it ("at row n"), or, while the
// transaction still stands, the rows are sent again one at a time (the refused
// statement left nothing behind) until one is refused on its own.
class BatchInsert {
public:
    BatchInsert(cMySQL& db, QString table, const QString& columns, int batchRows, const WriteEvents& events, int total)
        : m_db(db), m_table(std::move(table)), m_head(QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (")
                                                      + columns + QStringLiteral(") VALUES ")),
          m_batchRows(std::max(1, batchRows)), m_events(events), m_total(total)
    {
        if (m_events.progress) m_events.progress(0, m_total);
    }

    // Adds one row ("(…)") with the name of its source row.
    bool add(QString values, QString source)
    {
        m_bytes += int(values.size());
        m_values << std::move(values);
        m_sources << std::move(source);
        if (int(m_values.size()) >= m_batchRows || m_bytes >= kMaxStatementBytes) return flush();
        return true;
    }

    bool flush()
    {
        if (m_values.isEmpty()) return true;
        m_db.queryNoBox(m_head + m_values.join(QLatin1Char(',')));
        bool ok = m_db.err_no() == 0;
        if (ok) m_written += m_db.affected_rows();
        else locateFailure();
        m_sent += int(m_values.size());
        m_values.clear();
        m_sources.clear();
        m_bytes = 0;
        if (m_events.progress) m_events.progress(std::min(m_sent, m_total), m_total);
        return ok;
    }

    long written() const { return m_written; }
    const QString& failure() const { return m_failure; }

private:
    void locateFailure()
    {
        const QString first = serverError(m_db);
        static const QRegularExpression atRow(QStringLiteral("at row (\\d+)"));
        const QRegularExpressionMatch m = atRow.match(m_db.err_description());
        if (m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= m_sources.size()) {
            m_failure = first + kCrLf + QStringLiteral("원본: ") + m_sources.at(m.captured(1).toInt() - 1);
            return;
        }
        if (!m_db.transactionBroken()) {
            for (int i = 0; i < m_values.size(); ++i) {
                m_db.queryNoBox(m_head + m_values.at(i));
                if (m_db.err_no() != 0) {
                    m_failure = serverError(m_db) + kCrLf + QStringLiteral("원본: ") + m_sources.at(i);
                    return;
                }
                if (m_db.transactionBroken()) break;
            }
        }
        m_failure = first + kCrLf + QStringLiteral("원본: ") + m_sources.first() + QStringLiteral(" ~ ") + m_sources.last();
    }

    cMySQL& m_db;
    QString m_table, m_head;
    int m_batchRows;
    const WriteEvents& m_events;
    int m_total = 0, m_sent = 0, m_bytes = 0;
    QStringList m_values, m_sources;
    long m_written = 0;
    QString m_failure;
};

class Writer {
public:
    Writer(cMySQL& db, int office, const QDateTime& now, const WriteEvents& events, int batchRows)
        : m_db(db), m_office(office), m_events(events), m_batchRows(batchRows),
          m_today(now.date().toString(QStringLiteral("yyyy-MM-dd"))),
          m_now(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
    {
    }

    const QString& failure() const { return m_failure; }

    bool CopyProd(const OldData& d)
    {
        if (!exec(QStringLiteral("DELETE FROM product_m WHERE code <> '000000'"), QStringLiteral("기존 상품 삭제")))
            return false;
        BatchInsert m(m_db, QStringLiteral("product_m"),
                      QStringLiteral("code, code2, bcode, name, norm, taxmode, packqnt, classcode, unit, bmanage, regdate, "
                                     "lastmodify, bigo, ccode, qcode, pic1, pic2, pic3, pic4, pic5, pic6, color, bcode2, "
                                     "bcode3, bcode4, bcode5, bcode6"),
                      m_batchRows, m_events, int(d.products.size()));
        for (const OldProduct& p : d.products) {
            const QString v = QLatin1Char('(') + text(p.code) + QStringLiteral(",'',''") + QLatin1Char(',') + text(p.name)
                              + QLatin1Char(',') + text(p.norm) + QStringLiteral(",1,0,'0001',") + text(p.unit)
                              + QStringLiteral(",1,") + text(m_today) + QLatin1Char(',') + text(m_now) + QLatin1Char(',')
                              + text(p.bigo) + QStringLiteral(",'',1,'','','','','','',16777215,'','','','','')");
            if (!m.add(v, productName(p))) return fail(m.failure());
        }
        if (!m.flush()) return fail(m.failure());
        BatchInsert prices(m_db, QStringLiteral("product_d"), QStringLiteral("pcode, ocode, buyprice, saleprice, safeqnt"),
                           m_batchRows, m_events, int(d.products.size()));
        for (const OldProduct& p : d.products) {
            const QString v = QLatin1Char('(') + text(p.code) + QLatin1Char(',') + QString::number(m_office) + QLatin1Char(',')
                              + number(p.buyprice) + QLatin1Char(',') + number(p.saleprice) + QStringLiteral(",0)");
            if (!prices.add(v, productName(p))) return fail(prices.failure());
        }
        if (!prices.flush()) return fail(prices.failure());
        if (!checkCount(QStringLiteral("product_m"), d.products.size(), m.written())
            || !checkCount(QStringLiteral("product_d"), d.products.size(), prices.written()))
            return false;
        log(QStringLiteral("상품 %1건 복사 완료").arg(d.productRows));
        log(tally(QStringLiteral("product"), d.productRows, m.written(), d.productRows - int(d.products.size())));
        return true;
    }

    bool CopyCust(const OldData& d)
    {
        if (!exec(QStringLiteral("DELETE FROM customer"), QStringLiteral("기존 거래처 삭제"))) return false;
        BatchInsert c(m_db, QStringLiteral("customer"),
                      QStringLiteral("code, ocode, compname, compalias, ceoname, compsn, telno1, fax, hpno, charge, taxmode, "
                                     "zipcode, addr1, addr2, status, item, regdate, opendate, closedate, part, "
                                     "cust_base_buy, cust_base_sale, curn_baln_buy, curn_baln_sale, multypriceno, sale_dc, "
                                     "salestop, limitbaln, loginid, loginpwd, bigo, gcode"),
                      m_batchRows, m_events, int(d.traders.size()));
        for (const OldTrader& t : d.traders) {
            QString v = QLatin1Char('(') + text(t.code) + QLatin1Char(',') + QString::number(m_office);
            for (const QString* f : {&t.name, &t.name, &t.ceo, &t.serial, &t.phone, &t.fax, &t.hphone})
                v += QLatin1Char(',') + text(*f);
            v += QStringLiteral(",'',1");
            for (const QString* f : {&t.post, &t.addr1, &t.addr2, &t.status, &t.item}) v += QLatin1Char(',') + text(*f);
            v += QLatin1Char(',') + text(m_today) + QStringLiteral(",'','',1,0,0,0,0,0,0,0,0,'',''") + QLatin1Char(',')
                 + text(t.bigo) + QStringLiteral(",1)");
            if (!c.add(v, rowName(QStringLiteral("trader"), t.row, QStringLiteral("code"), t.code))) return fail(c.failure());
        }
        if (!c.flush()) return fail(c.failure());
        if (!checkCount(QStringLiteral("customer"), d.traders.size(), c.written())) return false;
        log(QStringLiteral("거래처 %1건 복사 완료").arg(d.traderRows));
        log(tally(QStringLiteral("trader"), d.traderRows, c.written(), d.traderRows - int(d.traders.size())));
        return true;
    }

    bool CopySale(const OldData& d)
    {
        // The statements' lines go with them (the line table's key).
        if (!exec(QStringLiteral("DELETE FROM sale_m"), QStringLiteral("기존 거래명세표 삭제"))) return false;
        BatchInsert m(m_db, QStringLiteral("sale_m"),
                      QStringLiteral("code, ocode, ccode, dealdate, taxlistno, bigo, prebaln, curbaln"), m_batchRows, m_events,
                      int(d.statements.size()));
        for (const OldStatement& s : d.statements) {
            const QString v = QLatin1Char('(') + text(s.code) + QLatin1Char(',') + QString::number(m_office) + QLatin1Char(',')
                              + text(s.ccode) + QLatin1Char(',') + text(s.date.toString(QStringLiteral("yyyy-MM-dd")))
                              + QStringLiteral(",'','',0,0)");
            if (!m.add(v, rowName(QStringLiteral("master"), s.row, QStringLiteral("billno"), s.billno)))
                return fail(m.failure());
        }
        if (!m.flush()) return fail(m.failure());
        BatchInsert l(m_db, QStringLiteral("sale_d"), QStringLiteral("code, seq, pname, unit, qnt, price, amount, tax, dc"),
                      m_batchRows, m_events, d.lineCount);
        for (const OldStatement& s : d.statements) {
            int seq = 0;
            for (const OldLine& line : s.lines) {
                const QString v = QLatin1Char('(') + text(s.code) + QLatin1Char(',') + QString::number(++seq)
                                  + QLatin1Char(',') + text(line.pname) + QLatin1Char(',') + text(line.unit)
                                  + QLatin1Char(',') + number(line.quant) + QLatin1Char(',') + number(line.price)
                                  + QLatin1Char(',') + number(line.amount) + QLatin1Char(',') + number(line.vat)
                                  + QStringLiteral(",0)");
                const QString source = rowName(QStringLiteral("detail"), line.row, QStringLiteral("billno"), line.billno)
                                       + QStringLiteral(" billseq '%1'").arg(line.billseq);
                if (!l.add(v, source)) return fail(l.failure());
            }
        }
        if (!l.flush()) return fail(l.failure());
        if (!checkCount(QStringLiteral("sale_m"), d.statements.size(), m.written())
            || !checkCount(QStringLiteral("sale_d"), d.lineCount, l.written()))
            return false;
        log(QStringLiteral("명세표 %1건 복사 완료").arg(d.masterRows));
        log(tally(QStringLiteral("master"), d.masterRows, m.written(), d.masterRows - int(d.statements.size())));
        log(tally(QStringLiteral("detail"), d.detailRows, l.written(), int(d.orphanLines.size())));
        return true;
    }

    void logList(const QString& header, const QStringList& rows)
    {
        if (rows.isEmpty()) return;
        log(header.arg(rows.size()));
        for (int i = 0; i < rows.size() && i < kMaxLoggedRows; ++i) log(QStringLiteral("  ") + rows.at(i));
        if (rows.size() > kMaxLoggedRows) log(QStringLiteral("  … 외 %1건").arg(rows.size() - kMaxLoggedRows));
    }

private:
    static QString productName(const OldProduct& p)
    {
        return rowName(QStringLiteral("product"), p.row, QStringLiteral("code"), p.code);
    }
    static QString tally(const QString& table, long read, long written, long excluded)
    {
        return QStringLiteral("%1: 읽음 %2 / 저장 %3 / 제외 %4").arg(table).arg(read).arg(written).arg(excluded);
    }
    void log(const QString& line)
    {
        if (m_events.log) m_events.log(line);
    }
    bool exec(const QString& sql, const QString& what)
    {
        m_db.queryNoBox(sql);
        if (m_db.err_no() == 0) return true;
        return fail(serverError(m_db) + kCrLf + QStringLiteral("작업: ") + what);
    }
    bool checkCount(const QString& table, qsizetype expected, long written)
    {
        if (written == long(expected)) return true;
        return fail(QStringLiteral("%1에 저장된 행 수가 가져올 행 수와 다릅니다 (가져올 %2 / 저장 %3).")
                        .arg(table)
                        .arg(expected)
                        .arg(written));
    }
    bool fail(const QString& why)
    {
        m_failure = why;
        return false;
    }

    cMySQL& m_db;
    int m_office;
    const WriteEvents& m_events;
    int m_batchRows;
    QString m_today, m_now, m_failure;
};

} // namespace

QString BasicFileName() { return QStringLiteral("dbbasic.mdb"); }
QString BillFileName() { return QStringLiteral("dbBill.mdb"); }

QString OldDataFolder()
{
    return settings::GetSetting(QStringLiteral("세금계산서"), QStringLiteral("환경설정"), QStringLiteral("db경로"));
}

bool ParseOldDate(const QString& text, QDate* date, QTime* time)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})(?:([-/])(\\d{1,2})\\2(\\d{1,2})|(\\d{2})(\\d{2}))"
                       "(?:(?:\\s+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    const bool separated = !m.captured(2).isEmpty();
    const QDate d(m.captured(1).toInt(), (separated ? m.captured(3) : m.captured(5)).toInt(),
                  (separated ? m.captured(4) : m.captured(6)).toInt());
    if (!d.isValid()) return false;
    QTime t(0, 0);
    if (!m.captured(7).isEmpty()) {
        t = QTime(m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).isEmpty() ? 0 : m.captured(9).toInt());
        if (!t.isValid()) return false;
    }
    if (date) *date = d;
    if (time) *time = t;
    return true;
}

void ApplyAddressRule(QString& addr1, QString& addr2)
{
    QString a1 = trimBlanks(addr1), a2 = trimBlanks(addr2);
    if (!a2.isEmpty()) {
        if (a1.endsWith(a2)) a1 = trimBlanks(a1.left(a1.size() - a2.size()));
        else a2.clear();
    }
    addr1 = a1;
    addr2 = a2;
}

bool ReadOldData(const QString& folder, int kinds, const QString& userCode, OldData& out, QString* error)
{
    out = OldData();
    out.kinds = kinds;
    QString dummy;
    if (!error) error = &dummy;
    auto fileIn = [&](const QString& name, QString& path) {
        path = mdb::FindFileNoCase(folder, name);
        if (path.isEmpty()) *error = QStringLiteral("'%1' 파일이 없습니다.").arg(name) + kCrLf + QStringLiteral("경로: ") + folder;
        return !path.isEmpty();
    };
    QString basic, bill;
    if (kinds & (kProducts | kCustomers))
        if (!fileIn(BasicFileName(), basic)) return false;
    if ((kinds & kProducts) && !readProducts(basic, out, error)) return false;
    if ((kinds & kCustomers) && !readTraders(basic, out, error)) return false;
    if (kinds & kSales) {
        if (!fileIn(BillFileName(), bill) || !readStatements(bill, userCode, out, error)) return false;
    }
    return true;
}

QString DeletionNotice(int kinds)
{
    QStringList parts;
    if (kinds & kProducts)
        parts << QStringLiteral("상품 %1건").arg(GetSQLCount(QStringLiteral("product_m"), QStringLiteral("code <> '000000'")));
    if (kinds & kCustomers) parts << QStringLiteral("거래처 %1건").arg(GetSQLCount(QStringLiteral("customer")));
    if (kinds & kSales) parts << QStringLiteral("거래명세표 %1건").arg(GetSQLCount(QStringLiteral("sale_m")));
    return parts.join(QStringLiteral(", ")) + QStringLiteral("이 삭제됩니다.");
}

WriteResult WriteOldData(const OldData& data, int officeCode, const QDateTime& now, const WriteEvents& events, int batchRows)
{
    WriteResult r;
    cMySQL& db = WriteDB();
    DbTransaction tx(db);
    if (!tx.started()) return r;
    Writer w(db, officeCode, now, events, batchRows);
    bool ok = true;
    if (ok && (data.kinds & kProducts)) ok = w.CopyProd(data);
    if (ok && (data.kinds & kCustomers)) ok = w.CopyCust(data);
    if (ok && (data.kinds & kSales)) ok = w.CopySale(data);
    if (!ok) {
        tx.rollback();
        r.failure = w.failure();
        return r;
    }
    w.logList(QStringLiteral("빈 숫자를 0으로 가져온 행 %1건:"), data.zeroNumbers);
    w.logList(QStringLiteral("명세표가 없어 가져오지 않은 품목 %1건:"), data.orphanLines);
    if (!tx.commit()) {
        r.failure = db.err_no() ? serverError(db) + kCrLf + QStringLiteral("작업: COMMIT") : QString();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace tools::oldver
