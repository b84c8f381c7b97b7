/*
 * Reads products, customers and statements from two Access files into memory, then replaces the
 * current tables with them. ReadOldData comes first and collects bad rows in refused, lines
 * without a statement in orphanLines and blank numbers in zeroNumbers, so one pass shows all of
 * them. The counting and notice functions then supply the texts to put before the user.
 * WriteOldData deletes and inserts inside one unit of work, so a failure leaves the old rows in
 * place. It does not look at refused, so the caller must stop on a filled list before calling it.
 */
#include "tools/OldDataImport.h"

#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "platform/AccessReader.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <vector>

namespace tools::oldver {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kCodeBytes = 6;          // product and customer codes, a statement's customer
constexpr int kMaxSerial = 9999;       // four digits of a document code's serial
constexpr int kMaxLoggedRows = 1000;   // rows named in the log per list
// Tested after a row is queued and against the rows' text length, so a statement can pass this
// mark by its last row and the INSERT head.
constexpr int kMaxStatementBytes = 4 * 1024 * 1024;

// ---- reading ----------------------------------------------------------------

// One table of an old file with the positions of the columns wanted.
class Source {
public:
    Source(QString file, QString table) : m_file(std::move(file)), m_table(std::move(table)) {}

    // Must succeed before value() is used, and is meant to run once per object, because the
    // positions are appended to m_pos. The order of columns fixes the numbers that value() takes;
    // each reader's enum has to list them in the same order.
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
            m_pos.push_back(at);
        }
        return true;
    }
    int rows() const { return int(m_data.rows.size()); }
    // The value in row r (0-based) of the c-th column wanted; Null reads as "".
    QString value(int r, int c) const { return m_data.rows.at(r).value(m_pos[size_t(c)]); }
    const QString& table() const { return m_table; }

private:
    QString m_file, m_table;
    localstore::Table m_data;
    // Table position of each wanted column: wanting code and pname from a table laid out as id,
    // pname, code gives 2 and 1.
    std::vector<int> m_pos;
};

// How a row is named in messages and the log: the old table, its row and its key.
QString rowName(const QString& table, int row, const QString& keyLabel, const QString& key)
{
    // Label and key are filled in by one arg call, so a "%1" inside an old key is shown as it is
    // and not taken for a placeholder.
    return QStringLiteral("%1 %2행 (%3 '%4')").arg(table).arg(row).arg(keyLabel, key);
}

// Strips U+0020 alone; tabs and other white space stay, unlike with trimmed().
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
    // "A01 " and "a01" both give "a01" and so count as the same code.
    return trimRightBlanks(QString::fromLatin1(cp949::encode(code)).toLower());
}

// The checks every master code takes: not empty, not wider than the column,
// not repeated. Answers whether the row may go in; seen collects the keys.
bool checkCode(const QString& code, const QString& name, int row, QHash<QString, int>& seen, QStringList& refused)
{
    // The cut copy serves the checks only; the caller stores the code as it was read.
    const QString shown = trimRightBlanks(code);
    if (shown.trimmed().isEmpty()) {
        refused << name + QStringLiteral(": 코드가 비어 있습니다.");
        return false;
    }
    // Width is counted in CP949 bytes, where a Hangul syllable takes two: three syllables fill the
    // six bytes and a fourth is refused.
    if (cp949::byteLength(shown) > kCodeBytes) {
        refused << name + QStringLiteral(": 코드가 %1자리를 넘습니다.").arg(kCodeBytes);
        return false;
    }
    const QString key = codeKey(code);
    if (const auto it = seen.constFind(key); it != seen.constEnd()) {
        refused << name + QStringLiteral(": 코드가 %1행과 같습니다.").arg(it.value());
        return false;
    }
    // Only the first holder of a code is entered, so if rows 3, 7 and 9 share one, the messages
    // for 7 and 9 both point to row 3.
    seen.insert(key, row);
    return true;
}

// A number of the old files: empty reads as 0 (noted), anything else must parse.
// name gives the row's name when a message needs it.
template <class Name>
bool readNumber(const QString& text, const QString& column, const Name& name, Decimal& out, QStringList& zeros,
                QStringList& refused)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        // A blank number does not refuse the row; it goes in as 0 and is listed, so the user can
        // look it up in the log afterwards.
        out = Decimal();
        zeros << name() + QStringLiteral(": ") + column;
        return true;
    }
    const std::optional<Decimal> d = Decimal::parse(t);
    if (!d) {
        // out keeps its former value here, so the caller must drop the row on false.
        refused << name() + QStringLiteral(": %1 값 '%2'은(는) 숫자가 아닙니다.").arg(column, text);
        return false;
    }
    out = *d;
    return true;
}

// A bill number or line number as the old files compare them: numbers by
// value, other text without regard to case and trailing blanks.
struct OrderKey {
    // When set, compareKeys goes by number alone; text is filled either way but counts only
    // between two keys that are not numeric.
    bool numeric = false;
    Decimal number;
    QString text;
};

OrderKey orderKey(const QString& s)
{
    OrderKey k;
    const QString t = s.trimmed();
    // A text with a comma stays text even if it parses, so "1,000" is not matched with 1000.
    if (const std::optional<Decimal> d = Decimal::parse(t); d && !t.contains(QLatin1Char(','))) {
        k.numeric = true;
        k.number = *d;
    }
    k.text = trimRightBlanks(s).toLower();
    return k;
}

// Joins detail lines to their statements. Master and detail numbers must both go through it, or
// spellings such as "B-7 " and "b-7" would not meet. The "#" marks keys made from a number.
QString billKey(const QString& s)
{
    const OrderKey k = orderKey(s);
    return k.numeric ? QStringLiteral("#") + k.number.toString() : k.text;
}

// Numbers compare by value, so 2 comes before 10, where a text comparison would put 10 first; "A1"
// follows both.
int compareKeys(const OrderKey& a, const OrderKey& b)
{
    if (a.numeric && b.numeric) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (a.numeric != b.numeric) return a.numeric ? -1 : 1;   // numbers before text
    return a.text.compare(b.text);
}

// Rows in the order of their codes as the keys compare them, each key made once.
template <class Row>
void sortByCode(QList<Row>& rows)
{
    // Sorts pairs of key and old position instead of the rows, so codeKey's encoding runs once per
    // row and not at every comparison.
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) keys.emplace_back(codeKey(rows.at(i).code), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    // Each position occurs once in keys, so no row is moved from twice.
    for (const auto& k : keys) sorted << std::move(rows[k.second]);
    rows = std::move(sorted);
}

// Returns false only when the table or a column cannot be read. A bad row goes to out.refused and
// the loop carries on; productRows counts every row read, while products holds just the accepted
// ones.
bool readProducts(const QString& path, OldData& out, QString* error)
{
    Source src(BasicFileName(), QStringLiteral("product"));
    // The values index cols below, so a column added or moved in one has to change in the other.
    enum { Code, PName, PNorm, Unit, BuyPrice, SalePrice, Bigo };
    const QStringList cols = {QStringLiteral("code"),     QStringLiteral("pname"),     QStringLiteral("pnorm"),
                              QStringLiteral("unit"),     QStringLiteral("buyprice"),  QStringLiteral("saleprice"),
                              QStringLiteral("bigo")};
    if (!src.read(path, cols, error)) return false;
    out.productRows = src.rows();
    QHash<QString, int> seen;
    for (int r = 0; r < src.rows(); ++r) {
        OldProduct p;
        p.row = r + 1;
        p.code = src.value(r, Code);
        const QString name = rowName(src.table(), p.row, QStringLiteral("code"), p.code);
        bool ok = checkCode(p.code, name, p.row, seen, out.refused);
        // CopyProd leaves the present 000000 row in place when it empties the table, so an
        // imported one would meet it.
        if (ok && codeKey(p.code) == QLatin1String("000000")) {
            out.refused << name + QStringLiteral(": 000000은 미등록 상품의 코드로 그대로 남습니다.");
            ok = false;
        }
        // readNumber wants a callable for the name; here the name is already built, so it is
        // merely handed over.
        const auto named = [&name] { return name; };
        // The call stands left of && ok on purpose: a row already refused for its code still has
        // its prices checked, and all its faults are listed at once.
        ok = readNumber(src.value(r, BuyPrice), QStringLiteral("buyprice"), named, p.buyprice,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(src.value(r, SalePrice), QStringLiteral("saleprice"), named, p.saleprice,
                        out.zeroNumbers, out.refused) && ok;
        p.name = src.value(r, PName);
        p.norm = src.value(r, PNorm);
        p.unit = src.value(r, Unit);
        // An empty unit becomes one blank, as the previous generation kept it.
        if (p.unit.isEmpty()) p.unit = QStringLiteral(" ");
        p.bigo = src.value(r, Bigo);
        if (ok) out.products << p;
    }
    sortByCode(out.products);
    return true;
}

// Only the code can refuse a customer; the other columns are taken as text without a check. As
// with products, traderRows counts all rows and traders the accepted ones.
bool readTraders(const QString& path, OldData& out, QString* error)
{
    Source src(BasicFileName(), QStringLiteral("trader"));
    enum { Code, CName, UName, Serial, Phone, Fax, HPhone, Post, Addr1, Addr2, Status, Item, Bigo };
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
        t.code = src.value(r, Code);
        if (!checkCode(t.code, rowName(src.table(), t.row, QStringLiteral("code"), t.code), t.row, seen, out.refused))
            continue;
        t.name = src.value(r, CName);
        t.ceo = src.value(r, UName);
        t.serial = src.value(r, Serial);
        t.phone = src.value(r, Phone);
        t.fax = src.value(r, Fax);
        t.hphone = src.value(r, HPhone);
        t.post = src.value(r, Post);
        t.addr1 = src.value(r, Addr1);
        t.addr2 = src.value(r, Addr2);
        // Needs both address parts as read, since it compares the second with the end of the
        // first.
        ApplyAddressRule(t.addr1, t.addr2);
        t.status = src.value(r, Status);
        t.item = src.value(r, Item);
        t.bigo = src.value(r, Bigo);
        out.traders << t;
    }
    sortByCode(out.traders);
    return true;
}

// Works in steps that build on each other: check the master rows, sort them by date, time and bill
// number, number them in that order, attach the detail lines, and pass on the statements that got
// a code. Both tables are read before any row is judged, so an unreadable detail table ends it
// early.
bool readStatements(const QString& path, const QString& userCode, OldData& out, QString* error)
{
    Source master(BillFileName(), QStringLiteral("master"));
    Source detail(BillFileName(), QStringLiteral("detail"));
    enum { BillDate, MBillNo, CCode };
    enum { BillNo, BillSeq, LName, LUnit, Quant, Price, Amount, Vat };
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
    std::vector<OrderKey> billOrder;
    for (int r = 0; r < master.rows(); ++r) {
        OldStatement s;
        s.row = r + 1;
        s.billno = master.value(r, MBillNo);
        const QString name = rowName(master.table(), s.row, QStringLiteral("billno"), s.billno);
        bool ok = true;
        if (s.billno.trimmed().isEmpty()) {
            out.refused << name + QStringLiteral(": 명세표 번호가 비어 있습니다.");
            ok = false;
        } else if (const auto it = seenBill.constFind(billKey(s.billno)); it != seenBill.constEnd()) {
            out.refused << name + QStringLiteral(": 명세표 번호가 %1행과 같습니다.").arg(it.value());
            ok = false;
        } else {
            // Entered before the date and customer are checked. A statement refused for one of
            // those is still known by its number, and its lines are not reported as having no
            // statement.
            seenBill.insert(billKey(s.billno), s.row);
        }
        const QString billdate = master.value(r, BillDate);
        if (!ParseOldDate(billdate, &s.date, &s.time)) {
            out.refused << name + QStringLiteral(": 날짜 '%1'을(를) 읽을 수 없습니다.").arg(billdate);
            ok = false;
        }
        s.ccode = master.value(r, CCode);
        // Only the width is checked: an empty customer code passes, and the code is not looked up
        // among the old customers.
        if (cp949::byteLength(trimRightBlanks(s.ccode)) > kCodeBytes) {
            out.refused << name + QStringLiteral(": 거래처 코드 '%1'이(가) %2자리를 넘습니다.").arg(s.ccode).arg(kCodeBytes);
            ok = false;
        }
        if (ok) {
            statements << s;
            // Runs parallel to statements: entry i is the order key of statement i until the sort
            // below.
            billOrder.push_back(orderKey(s.billno));
        }
    }
    {
        // Sorts positions rather than statements, because the comparison needs statements and
        // billOrder under the same index. Once the sorted list is in place, billOrder no longer
        // matches it and must not be used.
        std::vector<int> order(size_t(statements.size()));
        for (int i = 0; i < int(order.size()); ++i) order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int ia, int ib) {
            const OldStatement& a = statements.at(ia);
            const OldStatement& b = statements.at(ib);
            if (a.date != b.date) return a.date < b.date;
            if (a.time != b.time) return a.time < b.time;
            return compareKeys(billOrder[size_t(ia)], billOrder[size_t(ib)]) < 0;
        });
        QList<OldStatement> sorted;
        sorted.reserve(statements.size());
        for (int i : order) sorted << std::move(statements[i]);
        statements = std::move(sorted);
    }

    // Codes: the date as yymmdd, the user code and a serial from 0001 per
    // prefix (the table is emptied first, so every prefix starts afresh).
    QHash<QString, int> serials;
    // Holds positions in the sorted list, so statements must not be reordered or shortened until
    // the lines are attached.
    QHash<QString, int> index;   // bill key -> position in statements
    const QString user = userCode.isEmpty() ? QStringLiteral("00") : userCode;
    for (int i = 0; i < statements.size(); ++i) {
        OldStatement& s = statements[i];
        const QString prefix = s.date.toString(QStringLiteral("yyMMdd")) + user;
        // operator[] starts an unseen prefix at 0, so the first statement gets 1. For 5 March 2004
        // and user "01" the prefix is "04030501" and the first code "040305010001".
        const int serial = ++serials[prefix];
        // The 10000th statement of a day would need a fifth digit. It keeps an empty code and no
        // entry in index, so it takes no lines and is left out of the result at the end.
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

    // A checked line waiting for its place: its sort key, the position of its statement and the
    // data to move there.
    struct Line {
        OrderKey seq;
        int statement;
        OldLine line;
    };
    std::vector<Line> lines;
    lines.reserve(size_t(detail.rows()));
    for (int r = 0; r < detail.rows(); ++r) {
        OldLine l;
        l.row = r + 1;
        l.billno = detail.value(r, BillNo);
        l.billseq = detail.value(r, BillSeq);
        const QString bill = billKey(l.billno);
        const auto at = index.constFind(bill);
        // The second test catches a blank bill number, which belongs to no statement whatever its
        // key looks like.
        if (at == index.constEnd() || l.billno.trimmed().isEmpty()) {
            // A statement refused above keeps its lines out of this list: the
            // import stops for it anyway.
            if (!seenBill.contains(bill) || l.billno.trimmed().isEmpty())
                out.orphanLines << rowName(detail.table(), l.row, QStringLiteral("billno"), l.billno)
                                       + QStringLiteral(" billseq '%1'").arg(l.billseq);
            continue;
        }
        // Named only when something is wrong with it (most rows never are).
        const auto name = [&] {
            return rowName(detail.table(), l.row, QStringLiteral("billno"), l.billno) + QStringLiteral(" billseq '%1'").arg(l.billseq);
        };
        // As with the products, each number is read even after an earlier one failed, so the list
        // of refusals is complete.
        bool ok = true;
        ok = readNumber(detail.value(r, Quant), QStringLiteral("quant"), name, l.quant,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(detail.value(r, Price), QStringLiteral("price"), name, l.price,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(detail.value(r, Amount), QStringLiteral("amount"), name, l.amount,
                        out.zeroNumbers, out.refused) && ok;
        ok = readNumber(detail.value(r, Vat), QStringLiteral("vat"), name, l.vat, out.zeroNumbers,
                        out.refused) && ok;
        l.pname = detail.value(r, LName);
        l.unit = detail.value(r, LUnit);
        // The values in braces are evaluated from left to right, so the key is made from billseq
        // before l is moved away.
        if (ok) lines.push_back({orderKey(l.billseq), at.value(), std::move(l)});
    }
    // One sort over all lines serves every statement: handed out in this order, each statement
    // receives its own lines by billseq. Being stable, it keeps lines of equal billseq in file
    // order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return compareKeys(a.seq, b.seq) < 0; });
    for (Line& l : lines) {
        statements[l.statement].lines << std::move(l.line);
        // Counts attached lines only. CopySale checks the rows written to sale_d against this
        // number, so it must equal the sum over all statements passed on.
        ++out.lineCount;
    }
    // An empty code marks a statement refused for its serial.
    for (const OldStatement& s : statements)
        if (!s.code.isEmpty()) out.statements << s;
    return true;
}

// ---- writing ----------------------------------------------------------------

// One row of an INSERT's value list, built in place: text through the
// quoting routine, numbers as exact decimals, fixed values as written.
class SqlRow {
public:
    // Just a starting size to save reallocations; longer rows grow as needed.
    SqlRow() { m_s.reserve(320); }
    SqlRow& text(const QString& v)
    {
        sep();
        m_s += QLatin1Char('\'');
        m_s += CnvSQLData(v);
        m_s += QLatin1Char('\'');
        return *this;
    }
    SqlRow& number(const Decimal& d)
    {
        sep();
        m_s += d.toString();
        return *this;
    }
    SqlRow& number(qint64 n)
    {
        sep();
        m_s += QString::number(n);
        return *this;
    }
    // Values the program fixes ("1,0,'0001'"), never outside input.
    SqlRow& fixed(QLatin1StringView v)
    {
        // Goes in unquoted and may hold several values at once, so "1,0,'0001'" fills three
        // columns.
        sep();
        m_s += v;
        return *this;
    }
    QString take() { return QLatin1Char('(') + m_s + QLatin1Char(')'); }

private:
    void sep()
    {
        // An empty text still writes its two quotes, so after the first value m_s is never empty
        // and the comma is not missed.
        if (!m_s.isEmpty()) m_s += QLatin1Char(',');
    }
    QString m_s;
};

// Reads the connection's error of the moment, so it has to be taken before another statement is
// sent.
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
    // sourceName names the source of the n-th row added (only when one is refused).
    BatchInsert(cMySQL& db, QString table, const QString& columns, int batchRows, const WriteEvents& events, int total,
                std::function<QString(int n)> sourceName)
        : m_db(db), m_table(std::move(table)), m_head(QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (")
                                                      + columns + QStringLiteral(") VALUES ")),
          m_batchRows(std::max(1, batchRows)), m_events(events), m_total(total), m_sourceName(std::move(sourceName))
    {
        // Reports the start, so each table's progress begins again at 0.
        if (m_events.progress) m_events.progress(0, m_total);
    }

    // Adds the next row ("(…)").
    bool add(QString values)
    {
        // A true answer may mean only that the row is queued. With batches of 500, adding 1200
        // rows sends two statements from here, and the last 200 rows wait for the caller's closing
        // flush().
        m_bytes += int(values.size());
        m_values << std::move(values);
        if (int(m_values.size()) >= m_batchRows || m_bytes >= kMaxStatementBytes) return flush();
        return true;
    }

    bool flush()
    {
        // An empty queue is no error: a table without rows, or one whose last batch was just full,
        // sends nothing.
        if (m_values.isEmpty()) return true;
        m_db.queryNoBox(m_head + m_values.join(QLatin1Char(',')));
        bool ok = m_db.err_no() == 0;
        // Takes the server's own count instead of the number of rows sent, which gives checkCount
        // something independent to compare.
        if (ok) m_written += m_db.affected_rows();
        else locateFailure();
        // Moves on only after locateFailure has run, because source() adds m_sent to the position
        // within the batch.
        m_sent += int(m_values.size());
        m_values.clear();
        m_bytes = 0;
        if (m_events.progress) m_events.progress(std::min(m_sent, m_total), m_total);
        return ok;
    }

    long written() const { return m_written; }
    const QString& failure() const { return m_failure; }

private:
    // Fills m_failure and writes nothing of lasting use: after it flush() returns false, the
    // caller gives up and the unit is undone, including rows that were accepted one by one here.
    void locateFailure()
    {
        const QString first = serverError(m_db);
        static const QRegularExpression atRow(QStringLiteral("at row (\\d+)"));
        const QRegularExpressionMatch m = atRow.match(m_db.err_description());
        // The server counts from 1 within the statement. "at row 3" in a batch that follows 500
        // sent rows gives source(2), which is row 502 of the list counted from 0. A number outside
        // the batch is not believed.
        if (m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= m_values.size()) {
            m_failure = first + kCrLf + QStringLiteral("원본: ") + source(m.captured(1).toInt() - 1);
            return;
        }
        // Once the transaction is gone, rows sent again would no longer be part of it, so the
        // search is skipped and the batch's range is reported.
        if (!m_db.transactionBroken()) {
            for (int i = 0; i < m_values.size(); ++i) {
                m_db.queryNoBox(m_head + m_values.at(i));
                if (m_db.err_no() != 0) {
                    m_failure = serverError(m_db) + kCrLf + QStringLiteral("원본: ") + source(i);
                    return;
                }
                // Checked after each row, for the same reason as before the loop.
                if (m_db.transactionBroken()) break;
            }
        }
        // Reached when no single row could be blamed; names the first and last row of the batch
        // with the first error.
        m_failure = first + kCrLf + QStringLiteral("원본: ") + source(0) + QStringLiteral(" ~ ") + source(int(m_values.size()) - 1);
    }
    // The source of the i-th row of the batch being sent.
    QString source(int i) const { return m_sourceName(m_sent + i); }

    cMySQL& m_db;
    QString m_table, m_head;
    int m_batchRows;
    // A reference, so the events object has to outlive the batch.
    const WriteEvents& m_events;
    // m_sent counts the rows of earlier batches and so is the list position of the first queued
    // row; m_bytes covers the current queue only.
    int m_total = 0, m_sent = 0, m_bytes = 0;
    QStringList m_values;
    long m_written = 0;
    QString m_failure;
    std::function<QString(int)> m_sourceName;
};

// Replaces the tables of one kind per Copy method: delete, insert in batches, compare the counts,
// log. The first failure sets m_failure and returns false without cleaning up, so the methods have
// to run inside a transaction that is then rolled back.
class Writer {
public:
    // Both date texts are made once, so all rows of a run carry the same day and time even when it
    // runs past midnight.
    Writer(cMySQL& db, int office, const QDateTime& now, const WriteEvents& events, int batchRows)
        : m_db(db), m_office(office), m_events(events), m_batchRows(batchRows),
          m_today(now.date().toString(QStringLiteral("yyyy-MM-dd"))),
          m_now(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
    {
    }

    const QString& failure() const { return m_failure; }

    bool CopyProd(const OldData& d)
    {
        // Spares the row of unregistered products, the same one that readProducts refuses to
        // import.
        if (!exec(QStringLiteral("DELETE FROM product_m WHERE code <> '000000'"), QStringLiteral("기존 상품 삭제")))
            return false;
        BatchInsert m(m_db, QStringLiteral("product_m"),
                      QStringLiteral("code, code2, bcode, name, norm, taxmode, packqnt, classcode, unit, bmanage, regdate, "
                                     "lastmodify, bigo, ccode, qcode, pic1, pic2, pic3, pic4, pic5, pic6, color, bcode2, "
                                     "bcode3, bcode4, bcode5, bcode6"),
                      m_batchRows, m_events, int(d.products.size()), productNames(d));
        for (const OldProduct& p : d.products) {
            SqlRow v;
            // The chain has to follow the column list above value by value. The fixed text
            // "1,0,'0001'" stands for taxmode, packqnt and classcode, so a new column needs its
            // value at the same place here.
            v.text(p.code).fixed("'',''"_L1).text(p.name).text(p.norm).fixed("1,0,'0001'"_L1).text(p.unit).fixed("1"_L1);
            v.text(m_today).text(m_now).text(p.bigo).fixed("'',1,'','','','','','',16777215,'','','','',''"_L1);
            if (!m.add(v.take())) return fail(m.failure());
        }
        if (!m.flush()) return fail(m.failure());
        // A second pass over the same products gives each one price row, for the one office being
        // imported into.
        BatchInsert prices(m_db, QStringLiteral("product_d"), QStringLiteral("pcode, ocode, buyprice, saleprice, safeqnt"),
                           m_batchRows, m_events, int(d.products.size()), productNames(d));
        for (const OldProduct& p : d.products) {
            SqlRow v;
            v.text(p.code).number(m_office).number(p.buyprice).number(p.saleprice).fixed("0"_L1);
            if (!prices.add(v.take())) return fail(prices.failure());
        }
        if (!prices.flush()) return fail(prices.failure());
        // Compares what the server counted with the accepted rows; a single row short undoes the
        // whole import.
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
                      m_batchRows, m_events, int(d.traders.size()), [&d](int n) {
                          const OldTrader& t = d.traders.at(n);
                          return rowName(QStringLiteral("trader"), t.row, QStringLiteral("code"), t.code);
                      });
        for (const OldTrader& t : d.traders) {
            SqlRow v;
            // The name is given twice on purpose of the column list: once for compname and once
            // for compalias.
            v.text(t.code).number(m_office).text(t.name).text(t.name).text(t.ceo).text(t.serial).text(t.phone).text(t.fax);
            v.text(t.hphone).fixed("'',1"_L1).text(t.post).text(t.addr1).text(t.addr2).text(t.status).text(t.item);
            // The fixed run covers opendate to loginpwd, 13 values; the balances of the old files
            // are not read, and each customer starts with 0 there.
            v.text(m_today).fixed("'','',1,0,0,0,0,0,0,0,0,'',''"_L1).text(t.bigo).fixed("1"_L1);
            if (!c.add(v.take())) return fail(c.failure());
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
        // The statements go in ahead of their lines, because each sale_d row refers to a sale_m
        // code.
        BatchInsert m(m_db, QStringLiteral("sale_m"),
                      QStringLiteral("code, ocode, ccode, dealdate, taxlistno, bigo, prebaln, curbaln"), m_batchRows, m_events,
                      int(d.statements.size()), [&d](int n) {
                          const OldStatement& s = d.statements.at(n);
                          return rowName(QStringLiteral("master"), s.row, QStringLiteral("billno"), s.billno);
                      });
        for (const OldStatement& s : d.statements) {
            SqlRow v;
            v.text(s.code).number(m_office).text(s.ccode).text(s.date.toString(QStringLiteral("yyyy-MM-dd"))).fixed("'','',0,0"_L1);
            if (!m.add(v.take())) return fail(m.failure());
        }
        if (!m.flush()) return fail(m.failure());
        // Lines sit nested inside statements, while a refused row is known only by its running
        // number. This list turns that number back into the line; it points into d, which stays
        // unchanged meanwhile.
        std::vector<const OldLine*> sent;
        sent.reserve(size_t(d.lineCount));
        BatchInsert l(m_db, QStringLiteral("sale_d"), QStringLiteral("code, seq, pname, unit, qnt, price, amount, tax, dc"),
                      m_batchRows, m_events, d.lineCount, [&sent](int n) {
                          const OldLine& line = *sent.at(size_t(n));
                          return rowName(QStringLiteral("detail"), line.row, QStringLiteral("billno"), line.billno)
                                 + QStringLiteral(" billseq '%1'").arg(line.billseq);
                      });
        for (const OldStatement& s : d.statements) {
            // Lines are numbered afresh within each statement: old billseq values 10, 20 and 35
            // become 1, 2 and 3.
            int seq = 0;
            for (const OldLine& line : s.lines) {
                SqlRow v;
                v.text(s.code).number(++seq).text(line.pname).text(line.unit).number(line.quant).number(line.price);
                v.number(line.amount).number(line.vat).fixed("0"_L1);
                // Must come before add(), which may send the batch at once and ask for the name of
                // this very line.
                sent.push_back(&line);
                if (!l.add(v.take())) return fail(l.failure());
            }
        }
        if (!l.flush()) return fail(l.failure());
        if (!checkCount(QStringLiteral("sale_m"), d.statements.size(), m.written())
            || !checkCount(QStringLiteral("sale_d"), d.lineCount, l.written()))
            return false;
        log(QStringLiteral("명세표 %1건 복사 완료").arg(d.masterRows));
        log(tally(QStringLiteral("master"), d.masterRows, m.written(), d.masterRows - int(d.statements.size())));
        // Excluded lines are those without a statement; lines refused for a bad number are not
        // counted here.
        log(tally(QStringLiteral("detail"), d.detailRows, l.written(), int(d.orphanLines.size())));
        return true;
    }

    void logList(const QString& header, const QStringList& rows)
    {
        // The header holds a %1 for the full count, even when the list is cut: 1250 rows give 1000
        // lines and a closing one for the other 250.
        if (rows.isEmpty()) return;
        log(header.arg(rows.size()));
        for (int i = 0; i < rows.size() && i < kMaxLoggedRows; ++i) log(QStringLiteral("  ") + rows.at(i));
        if (rows.size() > kMaxLoggedRows) log(QStringLiteral("  … 외 %1건").arg(rows.size() - kMaxLoggedRows));
    }

private:
    // The returned function keeps a reference to d, so the data must live as long as the batch
    // that uses it.
    static std::function<QString(int)> productNames(const OldData& d)
    {
        return [&d](int n) {
            const OldProduct& p = d.products.at(n);
            return rowName(QStringLiteral("product"), p.row, QStringLiteral("code"), p.code);
        };
    }
    static QString tally(const QString& table, long read, long written, long excluded)
    {
        return QStringLiteral("%1: 읽음 %2 / 저장 %3 / 제외 %4").arg(table).arg(read).arg(written).arg(excluded);
    }
    void log(const QString& line)
    {
        if (m_events.log) m_events.log(line);
    }
    // Success is judged by the error number alone; a DELETE that finds an empty table is fine.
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
    // Always returns false, so callers can record the reason and leave in one statement.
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
    // Takes a date with separators or as eight digits. The \2 wants the same separator twice, so
    // "2004-3-5" passes and "2004-3/5" does not. Time and seconds are optional, and fractions of a
    // second are dropped: "20040305 9:07" reads as 09:07:00 on 5 March 2004.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})(?:([-/])(\\d{1,2})\\2(\\d{1,2})|(\\d{2})(\\d{2}))"
                       "(?:(?:\\s+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    const bool separated = !m.captured(2).isEmpty();
    // Month and day sit in groups 3 and 4 for the separated form and in 5 and 6 for the eight
    // digits; group 2 tells which form matched.
    const QDate d(m.captured(1).toInt(), (separated ? m.captured(3) : m.captured(5)).toInt(),
                  (separated ? m.captured(4) : m.captured(6)).toInt());
    // The pattern checks digits only; a day such as 2004-02-30 is turned down here.
    if (!d.isValid()) return false;
    QTime t(0, 0);
    if (!m.captured(7).isEmpty()) {
        t = QTime(m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).isEmpty() ? 0 : m.captured(9).toInt());
        if (!t.isValid()) return false;
    }
    // Written only once everything is valid, so a failed call leaves the caller's values alone.
    // Either pointer may be null.
    if (date) *date = d;
    if (time) *time = t;
    return true;
}

// Keeps the second part only when the first ends with it, and then cuts it off there: "Main Road 5
// Floor 2" with "Floor 2" becomes "Main Road 5" and "Floor 2". If the first part does not end that
// way, the second is cleared.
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

// kinds is a set of bits that selects what is read. False means a file, table or column could not
// be read, with the reason in error. True says only that the files were readable; out.refused may
// still hold rows.
bool ReadOldData(const QString& folder, int kinds, const QString& userCode, OldData& out, QString* error)
{
    // Clears what an earlier call left, so lists and counts never mix two reads.
    out = OldData();
    out.kinds = kinds;
    QString dummy;
    // Lets the readers write *error without testing for null.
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

CurrentRows CountCurrentRows(int kinds)
{
    CurrentRows n;
    // Uses the same condition as the DELETE in CopyProd, so the number shown is the number of
    // products that will go.
    if (kinds & kProducts) n.products = GetSQLCount(QStringLiteral("product_m"), QStringLiteral("code <> '000000'"));
    if (kinds & kCustomers) n.customers = GetSQLCount(QStringLiteral("customer"));
    if (kinds & kSales) {
        n.statements = GetSQLCount(QStringLiteral("sale_m"));
        n.lines = GetSQLCount(QStringLiteral("sale_d"));
    }
    return n;
}

QString ReadNotice(const OldData& data)
{
    // Shows rows as read from the files, refused ones and lines without a statement included.
    QStringList parts;
    if (data.kinds & kProducts) parts << QStringLiteral("상품 %1건").arg(data.productRows);
    if (data.kinds & kCustomers) parts << QStringLiteral("거래처 %1건").arg(data.traderRows);
    if (data.kinds & kSales) parts << QStringLiteral("거래명세표 %1건(품목 %2건)").arg(data.masterRows).arg(data.detailRows);
    return QStringLiteral("구버전에서 읽은 자료: ") + parts.join(QStringLiteral(", "));
}

QString DeletionNotice(int kinds, const CurrentRows& now)
{
    QStringList parts;
    if (kinds & kProducts) parts << QStringLiteral("상품 %1건").arg(now.products);
    if (kinds & kCustomers) parts << QStringLiteral("거래처 %1건").arg(now.customers);
    if (kinds & kSales) parts << QStringLiteral("거래명세표 %1건").arg(now.statements);
    return parts.join(QStringLiteral(", ")) + QStringLiteral("이 삭제됩니다.");
}

// An empty answer means there is nothing to ask, and the caller can go on without a question.
QString EmptyReadQuestion(const OldData& data, const CurrentRows& now)
{
    QStringList empty, deleted;
    const auto check = [&](int kind, int read, qint64 held, const QString& name) {
        // Asks only when a chosen kind came back empty while rows are held now: 0 products read
        // against 350 held is worth a question, 0 against 0 is not.
        if (!(data.kinds & kind) || read > 0 || held <= 0) return;
        empty << name;
        deleted << QStringLiteral("%1 %2건").arg(name).arg(held);
    };
    check(kProducts, data.productRows, now.products, QStringLiteral("상품"));
    check(kCustomers, data.traderRows, now.customers, QStringLiteral("거래처"));
    check(kSales, data.masterRows, now.statements, QStringLiteral("거래명세표"));
    // Statements read with no line at all would leave every statement bare.
    if (data.masterRows > 0) check(kSales, data.detailRows, now.lines, QStringLiteral("거래명세표 품목"));
    if (empty.isEmpty()) return QString();
    return QStringLiteral("구버전 파일에서 읽은 %1 자료가 한 건도 없습니다. 파일이 손상되었을 수 있습니다.")
               .arg(empty.join(QStringLiteral(", ")))
        + kCrLf + kCrLf + QStringLiteral("계속하면 지금 있는 %1이 삭제되고 빈 자료로 바뀝니다.").arg(deleted.join(QStringLiteral(", ")))
        + kCrLf + QStringLiteral("정말 빈 자료로 바꾸시겠습니까?");
}

// Runs the chosen copies as one unit of work. The result is ok, unknown when the answer to the
// COMMIT was lost, or failed with a reason in failure. The caller must test unknown separately,
// because failure is empty then as well.
WriteResult WriteOldData(const OldData& data, int officeCode, const QDateTime& now, const WriteEvents& events, int batchRows)
{
    WriteResult r;
    cMySQL& db = WriteDB();
    bool written = false;   // the body ran through: a failure is the COMMIT's
    // The log tells the run that counted: a run undone by a deadlock and
    // made again leaves no lines behind.
    QStringList logged;
    // Only the log is redirected to the buffer; progress still reaches the caller directly, so it
    // may start over when the unit is repeated.
    WriteEvents unitEvents = events;
    unitEvents.log = [&logged](const QString& line) { logged << line; };
    const UnitResult u = RunUnitOfWork([&] {
        // The body can run more than once, so whatever an earlier run left has to be reset at its
        // start.
        written = false;
        logged.clear();
        Writer w(db, officeCode, now, unitEvents, batchRows);
        bool ok = true;
        if (ok && (data.kinds & kProducts)) ok = w.CopyProd(data);
        if (ok && (data.kinds & kCustomers)) ok = w.CopyCust(data);
        if (ok && (data.kinds & kSales)) ok = w.CopySale(data);
        // Overwritten on each run, so a reason from an undone attempt does not outlive a later
        // success.
        r.failure = w.failure();
        if (!ok) return false;
        w.logList(QStringLiteral("빈 숫자를 0으로 가져온 행 %1건:"), data.zeroNumbers);
        w.logList(QStringLiteral("명세표가 없어 가져오지 않은 품목 %1건:"), data.orphanLines);
        written = true;
        return true;
    });
    // Handed over whatever the outcome, so after a failure the log still shows how far the last
    // run came.
    if (events.log)
        for (const QString& line : logged) events.log(line);
    r.ok = u.committed();
    r.unknown = u.unknown();
    if (r.ok || r.unknown) {
        // Neither outcome has a failure to tell: the rows are in, or nobody knows yet.
        r.failure.clear();
    } else if (r.failure.isEmpty() && u.errNo != 0) {
        // Used when the body gave no reason of its own. If it had run to its end, the error
        // belongs to the COMMIT, and the text says so.
        r.failure = u.errorLine() + (written ? kCrLf + QStringLiteral("작업: COMMIT") : QString());
    }
    return r;
}

} // namespace tools::oldver
