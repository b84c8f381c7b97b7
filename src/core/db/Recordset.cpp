/*
 * Fills a record set from database bytes and answers its reads, moves, searches and filters from
 * memory. Values go one after another into a flat table, row by row, and commitRows turns their
 * number into a row count, so rows become visible only after it. Filter keeps a list of matching
 * row numbers instead of moving values, and m_pos counts within that list, or within all rows when
 * no filter is set. Find and Filter both parse the criterion into clauses first and then test each
 * candidate row's text against them.
 */
#include "core/db/Recordset.h"
#include "core/AppError.h"
#include "core/text/Cp949.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

const long kErrNoItem = 3265;
const long kErrNoCurrent = 3021;
const long kErrBadCriteria = 3001;

AppError noItem()
{
    return AppError(kErrNoItem,
                    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                    QStringLiteral("Recordset"));
}

AppError badCriteria(const QString& c)
{
    return AppError(kErrBadCriteria,
                    QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another. (")
                        + c + QLatin1Char(')'),
                    QStringLiteral("Recordset"));
}

// One "column op value" test.
struct Clause {
    int col = -1;
    QString op;          // = <> < > <= >= LIKE
    QString text;        // literal as text
    // True for an unquoted literal; it decides whether matches compares by value or as text.
    bool numeric = false;
    double number = 0;
    // Built once while parsing, so testing many rows does not compile the pattern again.
    QRegularExpression like;
};

// Parses criteria of the data-access components' filter syntax.
class CriteriaParser {
public:
    CriteriaParser(const Recordset& rs, const QString& s) : m_rs(rs), m_s(s) {}

    // OR of ANDs of clauses.
    QVector<QVector<Clause>> parse()
    {
        // AND binds tighter than OR: "a = 1 AND b = 2 OR c = 3" gives two groups, the first with
        // the clauses on a and b, the second with the one on c.
        QVector<QVector<Clause>> ors;
        QVector<Clause> ands;
        for (;;) {
            skipBlanks();
            bool paren = false;
            if (peek() == QLatin1Char('(')) { ++m_p; paren = true; }
            ands.append(clause());
            skipBlanks();
            if (paren) {
                if (peek() != QLatin1Char(')')) throw badCriteria(m_s);
                ++m_p;
            }
            skipBlanks();
            if (atEnd()) break;
            const QString kw = word().toUpper();
            // The next clause joins the same group; a criterion that ends after AND or OR fails in
            // the next clause(), where word() finds nothing to read.
            if (kw == QLatin1String("AND")) continue;
            if (kw == QLatin1String("OR")) { ors.append(ands); ands.clear(); continue; }
            throw badCriteria(m_s);
        }
        // The last group has no OR behind it to close it.
        ors.append(ands);
        return ors;
    }

    // Reads one test from m_p on and leaves m_p behind its literal. A column the record set lacks
    // raises 3265, wrong syntax 3001.
    Clause clause()
    {
        Clause c;
        skipBlanks();
        QString name;
        // Brackets allow names word() would cut short, such as [Unit Price] with its blank.
        if (peek() == QLatin1Char('[')) {
            const int end = m_s.indexOf(QLatin1Char(']'), m_p);
            if (end < 0) throw badCriteria(m_s);
            name = m_s.mid(m_p + 1, end - m_p - 1);
            m_p = end + 1;
        } else {
            name = word();
        }
        c.col = m_rs.columnIndex(name);
        if (c.col < 0) throw noItem();
        skipBlanks();
        // The two-character operators must come first: were "<" tried before "<=", "<= 5" would
        // leave "= 5", and no literal could be read from it.
        static const QStringList ops = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                        QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        for (const QString& op : ops)
            if (m_s.mid(m_p, op.size()) == op) { c.op = op; m_p += int(op.size()); break; }
        if (c.op.isEmpty()) {
            const QString kw = word().toUpper();
            if (kw != QLatin1String("LIKE")) throw badCriteria(m_s);
            c.op = kw;
        }
        skipBlanks();
        const QChar q = peek();
        if (q == QLatin1Char('\'') || q == QLatin1Char('#')) {
            ++m_p;
            QString v;
            while (!atEnd()) {
                const QChar ch = m_s.at(m_p++);
                if (ch == q) {
                    // A doubled apostrophe stands for one inside the text: 'O''Neil' reads as
                    // O'Neil. A # literal has no such doubling.
                    if (q == QLatin1Char('\'') && peek() == q) { v += q; ++m_p; continue; }
                    c.text = v;
                    break;
                }
                v += ch;
                if (atEnd()) throw badCriteria(m_s);
            }
        } else {
            const QString v = word();
            bool ok = false;
            c.number = v.toDouble(&ok);
            if (!ok) throw badCriteria(m_s);
            c.numeric = true;
            c.text = v;
        }
        // Each character but the wildcards is escaped, so "a.b*" becomes a\.b.* and its dot
        // matches only a dot.
        if (c.op == QLatin1String("LIKE")) {
            QString rx;
            for (QChar ch : c.text) {
                if (ch == QLatin1Char('*') || ch == QLatin1Char('%')) rx += QStringLiteral(".*");
                else rx += QRegularExpression::escape(QString(ch));
            }
            // Anchored, so the whole value must match: LIKE 'ab' does not find "abc", LIKE 'ab*'
            // does.
            c.like = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        }
        return c;
    }

private:
    bool atEnd() const { return m_p >= m_s.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_s.at(m_p); }
    void skipBlanks() { while (!atEnd() && m_s.at(m_p).isSpace()) ++m_p; }
    // Never returns an empty text: it throws instead, which is how a missing name, operator or
    // number is noticed.
    QString word()
    {
        skipBlanks();
        const int start = m_p;
        while (!atEnd()) {
            const QChar ch = m_s.at(m_p);
            if (ch.isSpace() || ch == QLatin1Char('=') || ch == QLatin1Char('<') || ch == QLatin1Char('>')
                || ch == QLatin1Char('(') || ch == QLatin1Char(')') || ch == QLatin1Char('\''))
                break;
            ++m_p;
        }
        if (m_p == start) throw badCriteria(m_s);
        return m_s.mid(start, m_p - start);
    }

    const Recordset& m_rs;
    QString m_s;
    // Next character to read; it only moves forward, so a parser serves for one parse().
    int m_p = 0;
};

// The literal's form picks the comparison. For a value "10", "col > 9" holds because 10 is greater
// than 9, while "col > '9'" fails because the text "10" sorts before "9".
bool matches(const Clause& c, QStringView value)
{
    if (c.op == QLatin1String("LIKE")) return c.like.match(value.toString()).hasMatch();
    int cmp;
    if (c.numeric) {
        const double v = value.trimmed().toDouble();
        cmp = v < c.number ? -1 : (v > c.number ? 1 : 0);
    } else {
        cmp = QString::compare(value, c.text, Qt::CaseInsensitive);
    }
    if (c.op == QLatin1String("=")) return cmp == 0;
    if (c.op == QLatin1String("<>")) return cmp != 0;
    if (c.op == QLatin1String("<")) return cmp < 0;
    if (c.op == QLatin1String(">")) return cmp > 0;
    if (c.op == QLatin1String("<=")) return cmp <= 0;
    // Only ">=" is left, since clause() lets no other operator through.
    return cmp >= 0;
}

} // namespace

QString Field::Name() const { return m_rs->m_columns.at(m_index).name; }
// A Field holds just the record set's pointer and a column index, so one kept across MoveNext
// reads the new row, and it must not outlive the record set.
QString Field::Value() const { return m_rs->current(m_index); }
int Field::DefinedSize() const { return m_rs->m_columns.at(m_index).definedSize; }

Recordset::Recordset(QVector<Column> columns) : m_columns(std::move(columns))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].name.toLower();
        // insert would replace an earlier entry; with the check a repeated name finds its first
        // column, and the later ones are reached by position.
        if (!m_index.contains(key)) m_index.insert(key, i);
    }
}

Recordset::~Recordset() = default;

namespace {
// A number's text as the server sends it ("-12345.000": digits without
// leading zeros, at most three decimals, at least five characters) read as
// the mantissa and decimals that write it back exactly; false for any other.
bool numberText(const char* p, std::size_t len, qint64& mantissa, int& decimals)
{
    // Twenty is the longest accepted form: a sign, 15 digits, the point and three decimals.
    if (len < 5 || len > 20) return false;
    std::size_t i = 0;
    const bool negative = p[0] == '-';
    if (negative) ++i;
    const std::size_t intStart = i;
    qint64 m = 0;
    for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i) m = m * 10 + (p[i] - '0');
    const std::size_t intDigits = i - intStart;
    // "00123" stays text, because as a number it would be written back as "123".
    if (intDigits == 0 || intDigits > 15 || (intDigits > 1 && p[intStart] == '0')) return false;
    int dec = 0;
    if (i < len) {
        if (p[i] != '.') return false;
        for (++i; i < len && p[i] >= '0' && p[i] <= '9'; ++i, ++dec) m = m * 10 + (p[i] - '0');
        // "1234.5" gives mantissa 12345 with one decimal; "1234." and "1.2345" are refused and
        // stay text.
        if (i != len || dec == 0 || dec > 3) return false;
    }
    if (negative && m == 0) return false;   // "-0.000" reads back otherwise
    mantissa = negative ? -m : m;
    decimals = dec;
    return true;
}
} // namespace

void Recordset::appendDecoded(const char* bytes, std::size_t len)
{
    // A NULL still takes its place in the table: values are found by row * columns + column, so a
    // skipped one would shift all that follow.
    if (!bytes) {
        m_table->appendEmpty();
        return;
    }
    qint64 mantissa = 0;
    int decimals = 0;
    if (numberText(bytes, len, mantissa, decimals)) {
        m_table->appendNumber(mantissa, decimals);
        return;
    }
    // A CP949 character takes one or two bytes and becomes one UTF-16 unit, so len is an upper
    // bound; the returned n is the length kept.
    m_table->append(qsizetype(len), [&](char16_t* out) {
        std::size_t n = cp949::decodeInto(bytes, len, out);   // up to the first NUL
        // A CP949 trail byte is never a blank: trailing blanks decode one to one.
        while (n > 0 && out[n - 1] == u' ') --n;
        return n;
    });
}

void Recordset::commitRows()
{
    // Twelve values under four columns make three rows; a set without columns has none, which also
    // avoids dividing by zero.
    m_rows = m_columns.isEmpty() ? 0 : int(m_table->size() / m_columns.size());
    m_filtered = false;
    m_view.clear();
    m_pos = 0;
}

int Recordset::columnIndex(const QString& name) const { return m_index.value(name.toLower(), -1); }

qint64 Recordset::wholeNumber(int row, int col) const
{
    qint64 mantissa = 0;
    int decimals = 0;
    // With decimals the mantissa is not the value: "12.000" is held as 12000 with three decimals,
    // so it goes through its text like any other non-integer.
    if (m_table->number(valueNumber(row, col), mantissa, decimals) && decimals == 0) return mantissa;
    return view(row, col).toLongLong();
}

Field Recordset::Fields(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0 || m_state != adStateOpen) throw noItem();
    return Field(this, i);
}

Field Recordset::Fields(int index) const
{
    if (index < 0 || index >= m_columns.size() || m_state != adStateOpen) throw noItem();
    return Field(this, index);
}

QString Recordset::current(int col) const
{
    // Checked before visibleRow, which would otherwise index m_view outside its range.
    if (isEOF() || isBOF())
        throw AppError(kErrNoCurrent,
                       QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                      "Requested operation requires a current record."),
                       QStringLiteral("Recordset"));
    return rawValue(visibleRow(m_pos), col);
}

void Recordset::MoveFirst() { m_pos = 0; }
void Recordset::MoveLast() { m_pos = RecordCount() == 0 ? 0 : RecordCount() - 1; }

void Recordset::MoveNext()
{
    // Stops one past the last row, so a single MovePrevious from there is back on the last row.
    if (m_pos < RecordCount()) ++m_pos;
}

void Recordset::MovePrevious()
{
    // Stops at -1, the position before the first row.
    if (m_pos >= 0) --m_pos;
}

bool Recordset::Find(const QString& criteria)
{
    CriteriaParser parser(*this, criteria);
    const QVector<QVector<Clause>> ors = parser.parse();
    // Find takes exactly one clause; AND and OR are left to Filter.
    if (ors.size() != 1 || ors.first().size() != 1) throw badCriteria(criteria);
    const Clause& c = ors.first().first();
    if (m_pos < 0) m_pos = 0;
    // The current row is tested too, so a caller looking for the next match must call MoveNext
    // first.
    for (; m_pos < RecordCount(); ++m_pos)
        if (matches(c, view(visibleRow(m_pos), c.col))) return true;
    return false;
}

void Recordset::Filter(const QString& criteria)
{
    const qsizetype rows = m_rows;
    m_view.clear();
    m_filtered = false;
    if (criteria.trimmed().isEmpty()) {
        m_filter.clear();
    } else {
        m_filtered = true;
        CriteriaParser parser(*this, criteria);
        const QVector<QVector<Clause>> ors = parser.parse();
        m_filter = criteria;
        // Runs over all committed rows, not the visible ones: a new filter replaces the former one
        // and does not narrow it.
        for (qsizetype r = 0; r < rows; ++r) {
            bool any = false;
            for (const auto& ands : ors) {
                bool all = true;
                for (const Clause& c : ands)
                    if (!matches(c, view(int(r), c.col))) { all = false; break; }
                if (all) { any = true; break; }
            }
            // Rows are added in ascending order, so the filtered set keeps the stored order.
            if (any) m_view.append(int(r));
        }
    }
    m_pos = 0;
}

void Recordset::Close()
{
    // The columns stay, so names can still be looked up, but Fields and current refuse from here
    // on.
    m_state = adStateClosed;
    // The values go (a grid that shows them keeps the table).
    m_table = std::make_shared<TextTable>();
    // Must follow m_table, or it would keep the old values alive and table() would still hand them
    // out.
    m_shared = m_table;
    m_rows = 0;
    m_filtered = false;
    m_view.clear();
    m_pos = 0;
}
