/*
 * Parses spreadsheet formulas in R1C1 notation into a tree, writes them back as text, evaluates
 * them, and supplies the number type used for the results. Parser turns relative references into
 * actual row and column targets using the host cell, so text needs a host position again to
 * recover the offsets. Evaluation walks the tree, gets cell values through callbacks and combines
 * them as GridNumber. That type adds in exact decimals while its inputs allow it and otherwise
 * falls back to double. A formula whose cells are lost in remapRows is marked broken and no longer
 * evaluates.
 */
#include "grid/SpreadFormula.h"

#include "grid/Spread.h"

#include <QStringList>

#include <cmath>

namespace spread {

// One tree node. Neg and Paren have one kid, the four binary operators have two, Sum has any
// number including none, and the rest have none. The row and col in a and b are resolved targets,
// not offsets.
struct Formula::Node {
    // Add, Sub, Mul and Div must stay adjacent and in this order, because nodeText indexes its
    // operator table with kind - Add.
    enum Kind { Number, Ref, Range, Neg, Add, Sub, Mul, Div, Sum, Paren } kind = Number;
    double num = 0;
    QString numText;             // the number as written
    FormulaRef a, b;             // Ref uses a; Range uses a..b
    std::vector<std::unique_ptr<Node>> kids;
};

Formula::Formula() = default;
// Defined here because destroying the owned tree needs the complete Node type, which exists only
// in this source file.
Formula::~Formula() = default;

namespace {

// Recursive descent parser: expr handles + and -, term handles * and /, and factor handles signs,
// parentheses, numbers, SUM and references. A null node means a syntax error and is passed up
// unchanged, so one failure rejects the whole formula.
class Parser {
public:
    Parser(const QString& s, int col, int row) : m_s(s), m_col(col), m_row(row) {}

    std::unique_ptr<Formula::Node> parseAll()
    {
        auto n = expr();
        skip();
        // Leftover text is an error: "1+2 x" parses 1+2, stops at x and is rejected.
        if (!n || m_pos != m_s.size()) return nullptr;
        return n;
    }

private:
    using NodeP = std::unique_ptr<Formula::Node>;

    void skip() { while (m_pos < m_s.size() && m_s[m_pos].isSpace()) ++m_pos; }
    // Skips spaces, then consumes c if it comes next. The text is upper-cased before comparing, so
    // letters must be passed in upper case; on a mismatch only the spaces are consumed.
    bool eat(QChar c)
    {
        skip();
        if (m_pos < m_s.size() && m_s[m_pos].toUpper() == c) { ++m_pos; return true; }
        return false;
    }
    // Gives a null QChar at the end of the text, which matches no branch of factor and so ends as
    // a syntax error.
    QChar peek() { skip(); return m_pos < m_s.size() ? m_s[m_pos].toUpper() : QChar(); }

    static NodeP make(Formula::Node::Kind k)
    {
        auto n = std::make_unique<Formula::Node>();
        n->kind = k;
        return n;
    }

    NodeP expr()
    {
        NodeP left = term();
        while (left) {
            // Folding into left makes the operators left associative: 8-3-2 becomes (8-3)-2 = 3.
            // If the right operand fails, binary returns null and the loop ends.
            if (eat(QLatin1Char('+'))) left = binary(Formula::Node::Add, std::move(left), term());
            else if (eat(QLatin1Char('-'))) left = binary(Formula::Node::Sub, std::move(left), term());
            else break;
        }
        return left;
    }
    NodeP term()
    {
        NodeP left = factor();
        while (left) {
            if (eat(QLatin1Char('*'))) left = binary(Formula::Node::Mul, std::move(left), factor());
            else if (eat(QLatin1Char('/'))) left = binary(Formula::Node::Div, std::move(left), factor());
            else break;
        }
        return left;
    }
    static NodeP binary(Formula::Node::Kind k, NodeP l, NodeP r)
    {
        if (!l || !r) return nullptr;
        auto n = make(k);
        n->kids.push_back(std::move(l));
        n->kids.push_back(std::move(r));
        return n;
    }
    NodeP factor()
    {
        const QChar c = peek();
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            ++m_pos;
            // The sign applies to the next factor only, so -2*3 is (-2)*3. Recursing lets signs
            // repeat, as in 1--2. A plus sign leaves no node and is therefore missing from the
            // text written back.
            NodeP inner = factor();
            if (!inner) return nullptr;
            if (c == QLatin1Char('+')) return inner;
            auto n = make(Formula::Node::Neg);
            n->kids.push_back(std::move(inner));
            return n;
        }
        if (c == QLatin1Char('(')) {
            ++m_pos;
            NodeP inner = expr();
            if (!inner || !eat(QLatin1Char(')'))) return nullptr;
            // Parentheses get their own node so that nodeText can reproduce the grouping without
            // working out operator precedence.
            auto n = make(Formula::Node::Paren);
            n->kids.push_back(std::move(inner));
            return n;
        }
        if (c.isDigit() || c == QLatin1Char('.')) return number();
        // peek has already moved m_pos past spaces, so the name starts right here. The bracket is
        // part of the match, so "SUM (" with a space is not recognised.
        if (m_s.mid(m_pos, 4).toUpper() == QLatin1String("SUM(")) {
            m_pos += 4;
            auto n = make(Formula::Node::Sum);
            if (!eat(QLatin1Char(')'))) {
                do {
                    NodeP arg = rangeOrExpr();
                    if (!arg) return nullptr;
                    n->kids.push_back(std::move(arg));
                } while (eat(QLatin1Char(',')));
                if (!eat(QLatin1Char(')'))) return nullptr;
            }
            return n;
        }
        if (c == QLatin1Char('R')) {
            FormulaRef r;
            if (!ref(r)) return nullptr;
            auto n = make(Formula::Node::Ref);
            n->a = r;
            return n;
        }
        return nullptr;
    }
    // Parses a SUM argument, the one place where a range is accepted. An argument such as R1C1*2
    // also starts with a reference, so when no colon follows, the position is rewound and the text
    // is read again as an expression.
    NodeP rangeOrExpr()
    {
        const int save = m_pos;
        if (peek() == QLatin1Char('R')) {
            FormulaRef a;
            if (ref(a) && eat(QLatin1Char(':'))) {
                FormulaRef b;
                if (!ref(b)) return nullptr;
                auto n = make(Formula::Node::Range);
                n->a = a;
                n->b = b;
                return n;
            }
            m_pos = save;
        }
        return expr();
    }
    NodeP number()
    {
        skip();
        const int start = m_pos;
        while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == QLatin1Char('.'))) ++m_pos;
        bool ok = false;
        const QString t = m_s.mid(start, m_pos - start);
        const double v = t.toDouble(&ok);
        if (!ok) return nullptr;
        auto n = make(Formula::Node::Number);
        n->num = v;
        n->numText = t;
        return n;
    }
    // One part of a reference: absolute n, relative [±n], or nothing (relative 0).
    bool part(int host, int& out, bool& rel)
    {
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char('[')) {
            ++m_pos;
            const int start = m_pos;
            if (m_pos < m_s.size() && (m_s[m_pos] == QLatin1Char('-') || m_s[m_pos] == QLatin1Char('+'))) ++m_pos;
            while (m_pos < m_s.size() && m_s[m_pos].isDigit()) ++m_pos;
            bool ok = false;
            const int off = m_s.mid(start, m_pos - start).toInt(&ok);
            if (!ok || m_pos >= m_s.size() || m_s[m_pos] != QLatin1Char(']')) return false;
            ++m_pos;
            // With host row 5, R[-2] is stored as row 3 with rel set. The result is not range
            // checked, unlike the absolute form below, which must be at least 1.
            out = host + off;
            rel = true;
            return true;
        }
        const int start = m_pos;
        while (m_pos < m_s.size() && m_s[m_pos].isDigit()) ++m_pos;
        if (m_pos == start) {
            out = host;
            rel = true;
            return true;
        }
        bool ok = false;
        out = m_s.mid(start, m_pos - start).toInt(&ok);
        rel = false;
        return ok && out >= 1;
    }
    // Reads a reference such as R5C[-1]. After the leading R no spaces are skipped, so the parts
    // must be written together. Columns and rows are each resolved against their own host
    // coordinate.
    bool ref(FormulaRef& r)
    {
        if (!eat(QLatin1Char('R'))) return false;
        if (!part(m_row, r.row, r.rowRel)) return false;
        if (m_pos >= m_s.size() || m_s[m_pos].toUpper() != QLatin1Char('C')) return false;
        ++m_pos;
        return part(m_col, r.col, r.colRel);
    }

    // Held by reference, so the string must outlive the parser; parse keeps it in a local.
    const QString& m_s;
    int m_col, m_row;
    int m_pos = 0;
};

// Inverse of Parser::ref. A relative part is written as target minus host, so target row 3 seen
// from host row 5 gives R[-2], and a zero offset gives a bare letter. The offset therefore changes
// if either the host or the target moves.
QString refText(const FormulaRef& r, int hostCol, int hostRow)
{
    auto part = [](QChar letter, int target, bool rel, int host) {
        QString s(letter);
        if (!rel) return s + QString::number(target);
        const int off = target - host;
        if (off != 0) s += QLatin1Char('[') + QString::number(off) + QLatin1Char(']');
        return s;
    };
    return part(QLatin1Char('R'), r.row, r.rowRel, hostRow) + part(QLatin1Char('C'), r.col, r.colRel, hostCol);
}

QString nodeText(const Formula::Node& n, int col, int row)
{
    using K = Formula::Node;
    switch (n.kind) {
    case K::Number: return n.numText;
    case K::Ref: return refText(n.a, col, row);
    case K::Range: return refText(n.a, col, row) + QLatin1Char(':') + refText(n.b, col, row);
    case K::Neg: return QLatin1Char('-') + nodeText(*n.kids[0], col, row);
    case K::Paren: return QLatin1Char('(') + nodeText(*n.kids[0], col, row) + QLatin1Char(')');
    case K::Sum: {
        QStringList parts;
        for (const auto& k : n.kids) parts << nodeText(*k, col, row);
        return QStringLiteral("SUM(") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    default: {
        static const char ops[] = {'+', '-', '*', '/'};
        const QChar op = QLatin1Char(ops[n.kind - K::Add]);
        return nodeText(*n.kids[0], col, row) + op + nodeText(*n.kids[1], col, row);
    }
    }
}

// Computes a subtree. ok is only ever cleared here, never set, so an error deep in the tree
// survives while the other branches still run; the caller must discard the value when ok is false.
GridNumber eval(const Formula::Node& n, const std::function<GridNumber(int, int)>& cell, const Formula::RangeSum& range, bool& ok)
{
    using K = Formula::Node;
    switch (n.kind) {
    // Uses the written text rather than num, so that a literal like 0.1 can become an exact
    // decimal.
    case K::Number: return GridNumber::fromText(n.numText);
    case K::Ref: return cell(n.a.col, n.a.row);
    case K::Range: {
        // The callback gets the corners as written, possibly in reverse order. Without a callback
        // the cells are added one by one, with min and max putting the corners in order.
        if (range) return range(n.a, n.b);
        GridNumber s;
        for (int r = std::min(n.a.row, n.b.row); r <= std::max(n.a.row, n.b.row); ++r)
            for (int c = std::min(n.a.col, n.b.col); c <= std::max(n.a.col, n.b.col); ++c) s += cell(c, r);
        return s;
    }
    case K::Neg: return -eval(*n.kids[0], cell, range, ok);
    case K::Paren: return eval(*n.kids[0], cell, range, ok);
    case K::Sum: {
        GridNumber s;
        for (const auto& k : n.kids) s += eval(*k, cell, range, ok);
        return s;
    }
    case K::Add: return eval(*n.kids[0], cell, range, ok) + eval(*n.kids[1], cell, range, ok);
    case K::Sub: return eval(*n.kids[0], cell, range, ok) - eval(*n.kids[1], cell, range, ok);
    case K::Mul: return eval(*n.kids[0], cell, range, ok) * eval(*n.kids[1], cell, range, ok);
    case K::Div: {
        // The divisor comes first, so on zero the numerator is not evaluated at all. A quotient is
        // always a double, even for 6/2.
        const double d = eval(*n.kids[1], cell, range, ok).toDouble();
        if (d == 0) { ok = false; return GridNumber(); }
        return GridNumber::fromDouble(eval(*n.kids[0], cell, range, ok).toDouble() / d);
    }
    }
    return GridNumber();
}

void visit(Formula::Node& n, const std::function<void(Formula::Node&)>& fn)
{
    fn(n);
    for (auto& k : n.kids) visit(*k, fn);
}

} // namespace

// Accepts the text with or without a leading equals sign. Returns null for empty text, a lone "="
// or a syntax error. Relative references are fixed to the given host here.
std::unique_ptr<Formula> Formula::parse(const QString& text, int hostCol, int hostRow)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('='))) t.remove(0, 1);
    if (t.isEmpty()) return nullptr;
    Parser p(t, hostCol, hostRow);
    auto root = p.parseAll();
    if (!root) return nullptr;
    auto f = std::make_unique<Formula>();
    f->m_root = std::move(root);
    return f;
}

QString Formula::text(int hostCol, int hostRow) const
{
    return m_root ? nodeText(*m_root, hostCol, hostRow) : QString();
}

GridNumber Formula::evaluate(const std::function<GridNumber(int, int)>& cellValue, bool* ok) const
{
    return evaluate(cellValue, RangeSum(), ok);
}

GridNumber Formula::evaluate(const std::function<GridNumber(int, int)>& cellValue, const RangeSum& rangeSum, bool* ok) const
{
    // eval clears good through the reference, so it must be read again after the call. The
    // finiteness test catches an overflowing double or a cell holding infinity. Any failure yields
    // a default GridNumber, and ok may be null.
    bool good = !m_broken && m_root;
    const GridNumber v = good ? eval(*m_root, cellValue, rangeSum, good) : GridNumber();
    if (!v.isExact() && !std::isfinite(v.toDouble())) good = false;
    if (ok) *ok = good;
    return good ? v : GridNumber();
}

// Reports a single reference as a range with equal corners, so callers handle one shape. Range
// corners come as written and may be in reverse order.
void Formula::forEachRange(const std::function<void(const FormulaRef&, const FormulaRef&)>& fn) const
{
    if (!m_root) return;
    visit(*m_root, [&](Node& n) {
        if (n.kind == Node::Ref) fn(n.a, n.a);
        else if (n.kind == Node::Range) fn(n.a, n.b);
    });
}

// Adjusts row targets after rows move. mapStart gives the new row for an upper edge and mapEnd for
// a lower edge. If a range covers rows 3 to 6 and the maps give 3 and 4, it shrinks to 3 to 4; if
// the start lands after the end, nothing is left and the formula is broken. Columns are untouched.
void Formula::remapRows(const std::function<int(int)>& mapStart, const std::function<int(int)>& mapEnd)
{
    if (!m_root) return;
    visit(*m_root, [&](Node& n) {
        if (n.kind == Node::Ref) {
            const int r = mapStart(n.a.row);
            if (r != mapEnd(n.a.row)) m_broken = true;   // the row itself is gone
            else n.a.row = r;
        } else if (n.kind == Node::Range) {
            // Edges are picked by row, not by corner, so a range written bottom to top keeps its
            // written order.
            FormulaRef& lo = n.a.row <= n.b.row ? n.a : n.b;
            FormulaRef& hi = n.a.row <= n.b.row ? n.b : n.a;
            const int a = mapStart(lo.row), b = mapEnd(hi.row);
            if (a > b) m_broken = true;
            else { lo.row = a; hi.row = b; }
        }
    });
}

namespace {

// The leading number of a text as leadingNumber reads it, as the plain text
// of its digits: sign, digits, one point; "" when it has no digit.
QString leadingNumberText(const QString& text)
{
    const int n = int(text.size());
    int i = 0;
    while (i < n && text[i].isSpace()) ++i;
    QString buf;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) buf += text[i++];
    bool dot = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) { buf += c; digits = true; }
        else if (c == QLatin1Char('.') && !dot) { buf += c; dot = true; }
        else if (c == QLatin1Char(',') && digits && !dot) continue;
        else if (c.isSpace()) continue;
        else break;
    }
    return digits ? buf : QString();
}

// Whether a plain number text has at most three decimals once its trailing
// zeros are dropped, so that thousandths hold it exactly.
bool fitsThousandths(QStringView t)
{
    // An exponent shifts the point, so counting the written decimals would prove nothing.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return false;
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0) return true;
    qsizetype end = t.size();
    while (end > dot + 1 && t[end - 1] == QLatin1Char('0')) --end;
    // 1.2500 is cut to 1.25 and counts two decimals, so it fits; 1.2345 counts four and does not.
    return end - dot - 1 <= Decimal::kScale;
}

} // namespace

GridNumber GridNumber::fromText(const QString& text)
{
    if (text.isEmpty()) return GridNumber();
    // The common case first: the plain text the grid itself stores.
    if (fitsThousandths(text))
        if (const auto d = Decimal::parse(text)) return fromDecimal(*d);
    QString t = text;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) {
        t = leadingNumberText(text);
        if (t.isEmpty()) return GridNumber();
        v = t.toDouble();
    } else if (t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E')) || !std::isfinite(v)) {
        return fromDouble(v);
    }
    if (fitsThousandths(t))
        if (const auto d = Decimal::parse(t)) return fromDecimal(*d);
    return fromDouble(v);
}

GridNumber GridNumber::fromDouble(double v)
{
    GridNumber g;
    g.m_exact = false;
    g.m_dbl = v;
    return g;
}

GridNumber GridNumber::fromDecimal(Decimal d)
{
    GridNumber g;
    g.m_sum += d;
    return g;
}

GridNumber GridNumber::fromSum(const DecimalSum& sum)
{
    GridNumber g;
    g.m_sum += sum;
    return g;
}

double GridNumber::toDouble() const { return m_exact ? m_sum.toDouble() : m_dbl; }

QString GridNumber::text() const { return m_exact ? m_sum.toString() : plainNumberText(m_dbl); }

QString GridNumber::format(int decimals, bool separators) const
{
    return m_exact ? m_sum.toString(decimals, separators) : formatNumber(m_dbl, decimals, separators);
}

GridNumber GridNumber::operator-() const
{
    if (!m_exact) return fromDouble(-m_dbl);
    GridNumber g;
    g.m_sum -= m_sum;
    return g;
}

// The sum stays exact only while both sides are exact; one double operand makes the result a
// double from then on.
GridNumber& GridNumber::operator+=(const GridNumber& o)
{
    if (m_exact && o.m_exact) {
        m_sum += o.m_sum;
    } else {
        m_dbl = toDouble() + o.toDouble();
        m_exact = false;
    }
    return *this;
}

GridNumber& GridNumber::operator-=(const GridNumber& o) { return *this += -o; }

// Writes at most ten decimals without trailing zeros: 2.5 goes from "2.5000000000" to "2.5", and 3
// loses its point too. Infinity and NaN give an empty string.
QString plainNumberText(double v)
{
    if (!std::isfinite(v)) return QString();
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // A tiny negative such as -0.00000000001 rounds to zero but keeps its sign.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

double leadingNumber(const QString& text)
{
    const QString t = leadingNumberText(text);
    return t.isEmpty() ? 0 : t.toDouble();
}

} // namespace spread
