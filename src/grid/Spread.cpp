#include "grid/Spread.h"

#include "core/db/Recordset.h"
#include "core/text/TextTable.h"
#include "grid/NumberCellInput.h"
#include "grid/SpreadFormula.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <type_traits>
#include <unordered_map>

namespace spread {

namespace {

// A setting remembers when it was written, so the latest of the cell, row,
// column and sheet levels wins.
template <class T> struct P {
    T v{};
    quint32 seq = 0;
};

struct Props {
    P<CellTypeDef> type;
    P<int> hAlign, vAlign;
    P<bool> lock, bold;
    P<long> back, fore;
    P<double> fontSize;
};

// What few cells have: their own settings, a tag, a formula.
struct CellExt {
    Props props;
    QString tag;
    std::unique_ptr<Formula> formula;
    bool hasProps = false;
};

// A row's settings and state; its cells' values live in the columns (below),
// so a row costs no allocation of its own.
// What few rows have: settings of their own, cells with settings, a tag or
// a formula (by column), a height of their own.
struct RowExt {
    std::unique_ptr<Props> props;
    std::vector<std::unique_ptr<CellExt>> cells;
    P<double> height{-1, 0};
};

// A row's state. Its cells' values live in the columns (below) and what few
// rows have lies apart, so a row of a long list costs 16 bytes.
struct Row {
    std::unique_ptr<RowExt> x;
    int formulas = 0;               // formula cells in this row
    bool hidden = false;
    bool pageBreak = false;
    bool selected = false;

    RowExt& more()
    {
        if (!x) x = std::make_unique<RowExt>();
        return *x;
    }
    const Props* props() const { return x ? x->props.get() : nullptr; }
    P<double> height() const { return x ? x->height : P<double>{-1, 0}; }
    CellExt* extAt(int c) const
    {
        return x && c >= 0 && c < int(x->cells.size()) ? x->cells[std::size_t(c)].get() : nullptr;
    }
    CellExt& touchExt(int c)
    {
        auto& v = more().cells;
        if (c >= int(v.size())) v.resize(std::size_t(c) + 1);
        auto& e = v[std::size_t(c)];
        if (!e) e = std::make_unique<CellExt>();
        return *e;
    }
};

// The values of one column, by row (index row - 1). A cell holds a text or,
// in number cells and formulas, an exact number kept as its thousandths, so
// that sums and formats never read a text back. A cell's text is a number in
// a text table: the table of the record set the column was filled from
// (shared, no text copied), or the column's own table for the texts written
// into it. Rows past a vector's end are empty; a vector is made for the
// grid's rows at the first value written into the column.
constexpr qint64 kNoNumber = std::numeric_limits<qint64>::min();
constexpr quint32 kNoText = 0xFFFFFFFFu;
constexpr quint32 kOwnText = 0x80000000u;   // a text of the column's own table

// A colour set on a single cell of a column (see ColumnCells).
struct CellColour {
    qint32 v = 0;
    quint32 seq = 0;
};

struct ColumnCells {
    // Each row's text (index row - 1): kNoText, a text of base, or kOwnText |
    // a text of own. Rows 1 .. runRows of a column filled from a record set in
    // order need no reference of their own: row r shows text
    // runFirst + (r - 1) * runStride of base (the values of one field, record
    // after record); the references are made when the column changes otherwise.
    std::vector<quint32> ref;
    std::vector<qint64> num;
    std::shared_ptr<const TextTable> base;     // the record set's texts the column shows
    std::unique_ptr<TextTable> own;            // the texts written into the column
    qsizetype baseLive = 0, ownLive = 0;       // cells referring to each (the run counts as one)
    qsizetype runRows = 0, runFirst = 0, runStride = 0;
    // The colours set on single cells (many rows of a list have one: a
    // product's colour), by row; a setting of seq 0 is none.
    std::vector<CellColour> back, fore;

    quint32 refAt(std::size_t i) const
    {
        if (qsizetype(i) < runRows) return quint32(runFirst + qsizetype(i) * runStride);
        return i < ref.size() ? ref[i] : kNoText;
    }
    QStringView view(std::size_t i) const
    {
        const quint32 k = refAt(i);
        if (k == kNoText) return {};
        return (k & kOwnText) ? own->view(qsizetype(k & ~kOwnText)) : base->view(qsizetype(k));
    }
    bool hasText(std::size_t i) const
    {
        if (qsizetype(i) < runRows) return !base->isEmpty(runFirst + qsizetype(i) * runStride);
        return i < ref.size() && ref[i] != kNoText;
    }
    // The rows a reference may be held for (the references' length).
    std::size_t refRows() const { return std::max(ref.size(), std::size_t(runRows)); }
    // Text n of table for row index i (0-based) when it continues the run
    // (or starts one in an empty column); false when it does not fit one.
    bool extendRun(const std::shared_ptr<const TextTable>& table, qsizetype n, std::size_t i)
    {
        if (!ref.empty() || qsizetype(i) != runRows || (base && base != table) || n >= qsizetype(kOwnText)) return false;
        if (runRows == 0) {
            if (i != 0) return false;
            runFirst = n;
            runStride = 0;
        } else if (runRows == 1) {
            if (n <= runFirst) return false;
            runStride = n - runFirst;
        } else if (n != runFirst + runRows * runStride) {
            return false;
        }
        if (runRows == 0) {
            base = table;
            ++baseLive;   // the run holds the table
        }
        ++runRows;
        return true;
    }
    // The run's rows get references of their own (before any other change).
    void materialize()
    {
        if (runRows == 0) return;
        if (ref.size() < std::size_t(runRows)) ref.resize(std::size_t(runRows), kNoText);
        --baseLive;   // the run's hold
        for (qsizetype i = 0; i < runRows; ++i) {
            const qsizetype n = runFirst + i * runStride;
            if (base->isEmpty(n)) {
                ref[std::size_t(i)] = kNoText;
            } else {
                ref[std::size_t(i)] = quint32(n);
                ++baseLive;
            }
        }
        runRows = 0;
        if (baseLive == 0) base.reset();
    }
    // A text written into the column: its reference (kNoText for an empty one).
    // The same text as the last one written shares it (a mark on every row).
    quint32 ownRef(QStringView text)
    {
        if (text.isEmpty()) return kNoText;
        if (!own) own = std::make_unique<TextTable>();
        qsizetype n = own->size() - 1;
        if (n < 0 || own->view(n) != text) n = own->append(text);
        if (n >= qsizetype(kOwnText) - 1) throw std::length_error("Spread: too many texts in a column");
        ++ownLive;
        return kOwnText | quint32(n);
    }
    // Text n of a record set's table: shared when the column shows that table
    // (or none yet), else copied.
    quint32 tableRef(const std::shared_ptr<const TextTable>& table, qsizetype n)
    {
        if (table->isEmpty(n)) return kNoText;
        if (!base) base = table;
        if (base != table || n >= qsizetype(kOwnText)) return ownRef(table->view(n));
        ++baseLive;
        return quint32(n);
    }
    // A reference no cell holds any more; a table nothing refers to goes.
    void release(quint32 k)
    {
        if (k == kNoText) return;
        if (k & kOwnText) {
            if (--ownLive == 0) own.reset();
        } else if (--baseLive == 0) {
            base.reset();
        }
    }
    // The own texts no cell refers to are dropped once they are the most.
    void compact()
    {
        if (!own || own->size() < 4096 || ownLive * 2 > own->size()) return;
        auto fresh = std::make_unique<TextTable>();
        for (quint32& k : ref)
            if (k != kNoText && (k & kOwnText)) {
                const QStringView t = own->view(qsizetype(k & ~kOwnText));
                const qsizetype last = fresh->size() - 1;
                k = kOwnText | quint32(last >= 0 && fresh->view(last) == t ? last : fresh->append(t));
            }
        own = std::move(fresh);
    }
    void clear()
    {
        ref.clear();
        num.clear();
        base.reset();
        own.reset();
        baseLive = ownLive = 0;
        runRows = runFirst = runStride = 0;
    }
};

struct Column {
    std::unique_ptr<Props> props;
    double width = -1;
    bool hidden = false;
    int merge = MergeNone;
};

constexpr double kDefaultRowHeight = 13.0;
constexpr double kDefaultColWidth = 9.0;
constexpr double kDefaultRowHeaderWidth = 4.0;

// Rounds half away from zero through the decimal text of the value, so that
// 1.005 rounds to 1.01 as the amounts on paper do.
double roundDec(double v, int dec)
{
    if (!std::isfinite(v) || dec < 0 || dec > 10) return v;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(v));
    QString s = QString::fromLatin1(buf);
    if (s.contains(QLatin1Char('e'))) {
        const double f = std::pow(10.0, dec);
        return std::round(v * f) / f;
    }
    const int dot = int(s.indexOf(QLatin1Char('.')));
    if (dot < 0 || s.size() - dot - 1 <= dec) return v;
    const bool up = s[dot + 1 + dec].digitValue() >= 5;
    QString keep = s.left(dec == 0 ? dot : dot + 1 + dec);
    double r = keep.toDouble();
    if (up) r += std::pow(10.0, -dec);
    // remove binary noise of the addition
    std::snprintf(buf, sizeof buf, "%.*f", dec, r);
    r = QString::fromLatin1(buf).toDouble();
    return v < 0 ? -r : r;
}

// Already the plain text of a value with at most `dec` decimals?
bool isPlainNumber(const QString& t, int dec)
{
    const int n = int(t.size());
    if (n == 0 || n > 18) return false;
    int i = 0;
    if (t[0] == QLatin1Char('-')) { if (n == 1) return false; i = 1; }
    const int firstDigit = i;
    while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) ++i;
    const int intDigits = i - firstDigit;
    if (intDigits == 0) return false;
    if (intDigits > 1 && t[firstDigit] == QLatin1Char('0')) return false;
    if (i == n) return !(t[0] == QLatin1Char('-') && intDigits == 1 && t[1] == QLatin1Char('0'));
    if (t[i] != QLatin1Char('.')) return false;
    ++i;
    const int fracStart = i;
    while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) ++i;
    const int frac = i - fracStart;
    return i == n && frac > 0 && frac <= dec && t[n - 1] != QLatin1Char('0');
}

double fastValue(const QString& t)
{
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : leadingNumber(t);
}

quint64 key(int c, int r) { return (quint64(quint32(r)) << 32) | quint32(c); }

constexpr qint64 kPow10[] = {1, 10, 100, 1000};

// A magnitude in thousandths rounded half up to `dec` (0..3) decimals.
qint64 roundedTo(qint64 mag, int dec)
{
    if (dec >= 3) return mag;
    const qint64 step = kPow10[3 - dec];
    const qint64 rest = mag % step;
    return mag - rest + (rest * 2 >= step ? step : 0);
}

// A number cell's value from a typed or fetched text of the plain form
// "-?digits[.digits]" (nothing else, at most 15 digits before the point and
// 20 after), as the cell keeps it: rounded half away from zero to thousandths
// as an exact amount is read, then to the cell's 0..3 decimals. false for any
// other text (the general reading below takes it).
bool readPlainNumber(QStringView t, int dec, qint64& units)
{
    if (dec < 0 || dec > 3) return false;
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negative = n > 0 && t[0] == u'-';
    if (negative) ++i;
    const qsizetype intStart = i;
    qint64 whole = 0;
    for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) whole = whole * 10 + (t[i].unicode() - u'0');
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || intDigits > 15) return false;
    qint64 frac = 0;   // the first three decimals
    bool up = false;   // the rest rounds the thousandths up
    if (i < n) {
        if (t[i] != u'.') return false;
        ++i;
        const qsizetype fracStart = i;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            const int digit = t[i].unicode() - u'0';
            const qsizetype k = i - fracStart;
            if (k < 3) frac = frac * 10 + digit;
            else if (k == 3) up = digit >= 5;
        }
        const qsizetype fracDigits = i - fracStart;
        if (i != n || fracDigits == 0 || fracDigits > 20) return false;
        for (qsizetype k = fracDigits; k < 3; ++k) frac *= 10;
    }
    const qint64 mag = roundedTo(whole * 1000 + frac + (up ? 1 : 0), dec);
    units = negative ? -mag : mag;
    return true;
}

// A record set's value kept as a number (TextTable::number) as a number cell
// of `dec` (0..3) decimals keeps it: what readPlainNumber makes of its text.
bool tableUnits(const TextTable& table, qsizetype n, int dec, qint64& units)
{
    qint64 mantissa = 0;
    int decimals = 0;
    if (dec < 0 || dec > 3 || !table.number(n, mantissa, decimals) || decimals > 3) return false;
    const bool negative = mantissa < 0;
    const qint64 mag = roundedTo((negative ? -mantissa : mantissa) * kPow10[3 - decimals], dec);
    units = negative ? -mag : mag;
    return true;
}

// The thousandths of a text that is already a number's shortest plain text
// with at most three decimals (what a number cell or a formula keeps); false
// for any other text.
bool readShortestNumber(const QString& t, qint64& units)
{
    if (t.isEmpty() || t.size() > 24) return false;
    const auto d = Decimal::parse(t);
    if (!d || d->units() == kNoNumber) return false;
    if (d->toString() != t) return false;
    units = d->units();
    return true;
}

QString unitsText(qint64 units) { return Decimal::fromUnits(units).toString(); }

} // namespace

// The numbers a window keeps with a row (rowItemData).
using RowItem = std::array<qint64, Spread::kRowItemSlots>;

struct Spread::Impl {
    std::vector<Row> rows;          // rows 1..maxRows at [0..maxRows-1]
    std::vector<RowItem> itemData;  // rows' item data (index row - 1); rows past its end hold 0
    std::vector<Column> cols;       // columns 0..maxCols
    std::vector<ColumnCells> cells; // columns 0..maxCols
    Row header;                     // row 0
    std::vector<QString> headerText;// row 0's texts, by column
    Props sheet;
    P<double> allRowsHeight{kDefaultRowHeight, 0};
    std::vector<Span> spans;
    quint32 seq = 0;

    // Column headers above the captions of row 0 (one text per column and
    // upper header row) and the header's spans (row = header row).
    int headerRows = 1;
    std::vector<QStringList> upperHeader;
    std::vector<Span> headerSpans;

    // Formulas: positions cached until rows move or formulas change.
    std::vector<std::pair<int, int>> formulaCells;
    bool formulaCacheValid = true;
    int formulaCount = 0;

    // Whether a type was ever set for a row or a cell; until then a data
    // cell's type is its column's or the sheet's.
    bool rowOrCellTypes = false;

    // Held back while redraw is off.
    bool dataDirty = false;
    bool rowsDirty = false;
    bool colsDirty = false;
    bool recalcPending = false;

    quint32 next() { return ++seq; }

    int maxRows() const { return int(rows.size()); }

    Row* row(int r)
    {
        if (r == 0) return &header;
        return r >= 1 && r <= int(rows.size()) ? &rows[std::size_t(r - 1)] : nullptr;
    }
    const Row* row(int r) const { return const_cast<Impl*>(this)->row(r); }
    CellExt* ext(int c, int r) const
    {
        const Row* rw = row(r);
        return rw ? rw->extAt(c) : nullptr;
    }
    bool valid(int c, int r) const { return c >= 0 && c < int(cols.size()) && r >= 0 && r <= int(rows.size()); }

    // ---- cell values (the cell must be valid) ----
    // The text of a cell as it lies (a view valid until the column is written).
    QStringView viewAt(int c, int r) const
    {
        if (r == 0) return std::size_t(c) < headerText.size() ? QStringView(headerText[std::size_t(c)]) : QStringView();
        return cells[std::size_t(c)].view(std::size_t(r - 1));
    }
    bool hasTextAt(int c, int r) const
    {
        if (r == 0) return std::size_t(c) < headerText.size() && !headerText[std::size_t(c)].isEmpty();
        return cells[std::size_t(c)].hasText(std::size_t(r - 1));
    }
    qint64 numAt(int c, int r) const
    {
        if (r == 0) return kNoNumber;
        const auto& v = cells[std::size_t(c)].num;
        return std::size_t(r - 1) < v.size() ? v[std::size_t(r - 1)] : kNoNumber;
    }
    bool emptyAt(int c, int r) const { return numAt(c, r) == kNoNumber && !hasTextAt(c, r); }
    QString textOf(int c, int r) const
    {
        const qint64 n = numAt(c, r);
        if (n != kNoNumber) return unitsText(n);
        if (r == 0) return std::size_t(c) < headerText.size() ? headerText[std::size_t(c)] : QString();
        const QStringView t = viewAt(c, r);
        return t.isEmpty() ? QString() : t.toString();
    }
    GridNumber numberOf(int c, int r) const
    {
        const qint64 n = numAt(c, r);
        if (n != kNoNumber) return GridNumber::fromDecimal(Decimal::fromUnits(n));
        return hasTextAt(c, r) ? GridNumber::fromText(textOf(c, r)) : GridNumber::fromText(QString());
    }
    // Whether two cells of a column hold the same text.
    bool sameValue(int c, int r1, int r2) const
    {
        const qint64 a = numAt(c, r1), b = numAt(c, r2);
        if (a != kNoNumber && b != kNoNumber) return a == b;
        if (a == kNoNumber && b == kNoNumber) return viewAt(c, r1) == viewAt(c, r2);
        return textOf(c, r1) == textOf(c, r2);
    }
    // Whether the cell holds the value a write would give it.
    bool holds(int c, int r, QStringView text, qint64 num) const
    {
        const qint64 have = numAt(c, r);
        if (have != kNoNumber) return num != kNoNumber ? have == num : !text.isEmpty() && text == unitsText(have);
        const QStringView t = viewAt(c, r);
        if (t.isEmpty()) return num == kNoNumber && text.isEmpty();
        return num != kNoNumber ? t == unitsText(num) : t == text;
    }
    // A column's vector reaching row r: room made once for the grid's rows
    // (and a few more, a total row), filled as far as written.
    template <class T> void fit(std::vector<T>& v, int r, T empty)
    {
        if (v.size() >= std::size_t(r)) return;
        if (v.capacity() < std::size_t(r)) {
            const std::size_t n = std::max<std::size_t>(std::size_t(r), rows.size());
            v.reserve(n + n / 16 + 16);
        }
        if (v.size() + 1 == std::size_t(r)) v.push_back(empty);
        else v.resize(std::size_t(r), empty);
    }
    template <class T> void place(std::vector<T>& v, int r, T value, T empty)
    {
        fit(v, r, empty);
        v[std::size_t(r - 1)] = std::move(value);
    }
    template <class T> static void blank(std::vector<T>& v, int r, T empty)
    {
        if (std::size_t(r - 1) < v.size()) v[std::size_t(r - 1)] = std::move(empty);
    }
    // Points a cell at a text reference (kNoText: no text), letting go of the old one.
    void setRef(int c, int r, quint32 k)
    {
        ColumnCells& cc = cells[std::size_t(c)];
        cc.materialize();
        if (cc.ref.size() < std::size_t(r)) {
            if (k == kNoText) return;
            fit(cc.ref, r, kNoText);
        }
        const quint32 old = cc.ref[std::size_t(r - 1)];
        cc.ref[std::size_t(r - 1)] = k;
        cc.release(old);
        if (old != kNoText && (old & kOwnText)) cc.compact();
    }
    // Writes a value: a text (num = kNoNumber) or thousandths.
    void store(int c, int r, QStringView text, qint64 num)
    {
        if (r == 0) {
            if (headerText.size() <= std::size_t(c)) headerText.resize(std::size_t(c) + 1);
            headerText[std::size_t(c)] = num != kNoNumber ? unitsText(num) : text.toString();
            return;
        }
        ColumnCells& cc = cells[std::size_t(c)];
        if (num != kNoNumber) {
            place(cc.num, r, num, kNoNumber);
            setRef(c, r, kNoText);
        } else {
            blank(cc.num, r, kNoNumber);
            setRef(c, r, cc.ownRef(text));
        }
    }
    void clearValue(int c, int r) { store(c, r, QStringView(), kNoNumber); }

    // ---- row moves: every row-indexed store moves together ----
    // Inserts `count` empty rows before row `r` (1..maxRows+1).
    void insertEmptyRows(int r, int count)
    {
        std::vector<Row> fresh(static_cast<std::size_t>(count));
        rows.insert(rows.begin() + (r - 1), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        if (itemData.size() >= std::size_t(r)) itemData.insert(itemData.begin() + (r - 1), std::size_t(count), RowItem{});
        for (ColumnCells& cc : cells) {
            cc.materialize();
            if (cc.ref.size() >= std::size_t(r)) cc.ref.insert(cc.ref.begin() + (r - 1), std::size_t(count), kNoText);
            if (cc.num.size() >= std::size_t(r)) cc.num.insert(cc.num.begin() + (r - 1), std::size_t(count), kNoNumber);
            for (auto* v : {&cc.back, &cc.fore})
                if (v->size() >= std::size_t(r)) v->insert(v->begin() + (r - 1), std::size_t(count), CellColour{});
        }
    }
    // Lets go of the text references of rows [first, last) of a column.
    static void releaseRefs(ColumnCells& cc, std::size_t first, std::size_t last)
    {
        last = std::min(last, cc.ref.size());
        for (std::size_t i = first; i < last; ++i) cc.release(std::exchange(cc.ref[i], kNoText));
    }
    // Removes rows r .. r+count-1.
    void eraseRows(int r, int count)
    {
        rows.erase(rows.begin() + (r - 1), rows.begin() + (r - 1 + count));
        auto cut = [&](auto& v) {
            const std::size_t first = std::size_t(r - 1);
            if (v.size() <= first) return;
            v.erase(v.begin() + qsizetype(first), v.begin() + qsizetype(std::min(v.size(), first + std::size_t(count))));
        };
        cut(itemData);
        for (ColumnCells& cc : cells) {
            cc.materialize();
            releaseRefs(cc, std::size_t(r - 1), std::size_t(r - 1 + count));
            cut(cc.ref);
            cut(cc.num);
            cut(cc.back);
            cut(cc.fore);
            cc.compact();
        }
    }
    // The grid's rows made anew: new row i (from 1) is old row from[i - 1], or
    // an empty row where that is 0.
    void rebuildRows(const std::vector<int>& from)
    {
        std::vector<Row> out;
        out.reserve(from.size());
        for (int o : from) out.push_back(o > 0 ? std::move(rows[std::size_t(o - 1)]) : Row());
        rows = std::move(out);
        auto remake = [&](auto& v, auto empty) {
            if (v.empty()) return;
            std::size_t last = 0;   // the new vector's length: up to its last old value
            for (std::size_t i = 0; i < from.size(); ++i)
                if (from[i] > 0 && std::size_t(from[i]) <= v.size()) last = i + 1;
            std::remove_reference_t<decltype(v)> nv;
            nv.reserve(std::max(last, std::min(v.capacity(), from.size())));
            nv.resize(last, empty);
            for (std::size_t i = 0; i < last; ++i)
                if (from[i] > 0 && std::size_t(from[i]) <= v.size()) nv[i] = std::exchange(v[std::size_t(from[i] - 1)], empty);
            v = std::move(nv);
        };
        remake(itemData, RowItem{});
        for (ColumnCells& cc : cells) {
            cc.materialize();
            remake(cc.num, kNoNumber);
            remake(cc.back, CellColour{});
            remake(cc.fore, CellColour{});
            remake(cc.ref, kNoText);
            recount(cc);
        }
    }
    // The cells referring to each table counted anew (the texts of rows that
    // did not move along are let go of).
    static void recount(ColumnCells& cc)
    {
        qsizetype base = 0, own = 0;
        for (quint32 k : cc.ref)
            if (k != kNoText) ++((k & kOwnText) ? own : base);
        cc.baseLive = base;
        cc.ownLive = own;
        if (base == 0) cc.base.reset();
        if (own == 0) cc.own.reset();
        cc.compact();
    }
    void truncateRows(int n)
    {
        rows.resize(std::size_t(n));
        if (itemData.size() > std::size_t(n)) itemData.resize(std::size_t(n));
        for (ColumnCells& cc : cells) {
            if (n == 0) {
                cc.clear();
                cc.back.clear();
                cc.fore.clear();
                continue;
            }
            for (auto* v : {&cc.back, &cc.fore})
                if (v->size() > std::size_t(n)) v->resize(std::size_t(n));
            if (cc.runRows > n) cc.materialize();
            if (cc.ref.size() > std::size_t(n)) {
                releaseRefs(cc, std::size_t(n), cc.ref.size());
                cc.ref.resize(std::size_t(n));
                cc.compact();
            }
            if (cc.num.size() > std::size_t(n)) cc.num.resize(std::size_t(n));
        }
    }

    // A column's single-cell back or fore colours (the two colour settings).
    std::vector<CellColour>& colours(int c, P<long> Props::*m) { return m == &Props::back ? cells[std::size_t(c)].back : cells[std::size_t(c)].fore; }
    const std::vector<CellColour>& colours(int c, P<long> Props::*m) const
    {
        return m == &Props::back ? cells[std::size_t(c)].back : cells[std::size_t(c)].fore;
    }
    // A single cell's colour as resolve answers it (read right after).
    mutable P<long> colourAnswer;

    Props& cellProps(int c, int r)
    {
        CellExt& e = row(r)->touchExt(c);
        e.hasProps = true;
        return e.props;
    }
    static Props& ensure(std::unique_ptr<Props>& p)
    {
        if (!p) p = std::make_unique<Props>();
        return *p;
    }

    // The latest of the levels that cover (c, r).
    template <class T> const P<T>* resolve(int c, int r, P<T> Props::*m) const
    {
        const P<T>* best = nullptr;
        auto take = [&](const P<T>* p) {
            if (p->seq && (!best || p->seq > best->seq)) best = p;
        };
        auto consider = [&](const Props* p) {
            if (p) take(&(p->*m));
        };
        const Row* rw = row(r);
        if (!rw) return nullptr;
        if (const CellExt* e = rw->extAt(c); e && e->hasProps) consider(&e->props);
        if constexpr (std::is_same_v<T, long>) {
            if (r >= 1 && c >= 0 && c < int(cells.size())) {
                const std::vector<CellColour>& v = colours(c, m);
                if (std::size_t(r - 1) < v.size() && v[std::size_t(r - 1)].seq) {
                    colourAnswer = {long(v[std::size_t(r - 1)].v), v[std::size_t(r - 1)].seq};
                    take(&colourAnswer);
                }
            }
        }
        // a row's settings cover its data cells (and the header row's its captions),
        // never the row-header cell, which keeps the header look
        if (c >= 1 || r == 0) consider(rw->props());
        if (r >= 1) {
            if (c >= 0 && c < int(cols.size())) consider(cols[std::size_t(c)].props.get());
            if (c >= 1) consider(&sheet);
        }
        return best;
    }

    // Applies a setting at the level the address names.
    template <class T> void apply(int c, int r, P<T> Props::*m, const T& v)
    {
        const quint32 s = next();
        auto put = [&](Props& p) { (p.*m).v = v; (p.*m).seq = s; };
        const int nRows = int(rows.size()), nCols = int(cols.size()) - 1;
        if constexpr (std::is_same_v<T, CellTypeDef>)
            if (r >= 1) rowOrCellTypes = true;   // a row of data or a cell in it
        if (c == -1 && r == -1) put(sheet);
        else if (c == -1 && r >= 0 && r <= nRows) put(ensure(row(r)->more().props));
        else if (r == -1 && c >= 0 && c <= nCols) put(ensure(cols[std::size_t(c)].props));
        else if (!valid(c, r)) return;
        else if constexpr (std::is_same_v<T, long>) {
            // a colour kept by column when it is one (as every colour the windows set)
            if (r >= 1 && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
                std::vector<CellColour>& vec = colours(c, m);
                fit(vec, r, CellColour{});
                vec[std::size_t(r - 1)] = {qint32(v), s};
                if (const CellExt* e = row(r)->extAt(c); e && e->hasProps) cellProps(c, r).*m = P<long>{};
            } else {
                put(cellProps(c, r));
                if (r >= 1 && std::size_t(r - 1) < colours(c, m).size()) colours(c, m)[std::size_t(r - 1)] = CellColour{};
            }
        } else {
            put(cellProps(c, r));
        }
    }

    void invalidateFormulas() { formulaCacheValid = false; }
    const std::vector<std::pair<int, int>>& formulas()
    {
        if (!formulaCacheValid) {
            formulaCells.clear();
            if (formulaCount > 0) {
                for (int r = 1; r <= int(rows.size()); ++r) {
                    const Row& rw = rows[std::size_t(r - 1)];
                    if (!rw.formulas || !rw.x) continue;
                    for (int c = 0; c < int(rw.x->cells.size()); ++c)
                        if (const CellExt* e = rw.x->cells[std::size_t(c)].get(); e && e->formula) formulaCells.emplace_back(c, r);
                }
            }
            formulaCacheValid = true;
        }
        return formulaCells;
    }

    Formula* formulaAt(int c, int r) const
    {
        const CellExt* e = ext(c, r);
        return e ? e->formula.get() : nullptr;
    }

    void removeFormula(int c, int r)
    {
        Row* rw = row(r);
        CellExt* e = rw ? rw->extAt(c) : nullptr;
        if (e && e->formula) {
            e->formula.reset();
            --rw->formulas;
            --formulaCount;
            invalidateFormulas();
        }
    }

    // Re-aims every formula after rows moved.
    void remapFormulas(const std::function<int(int)>& mapStart, const std::function<int(int)>& mapEnd)
    {
        if (formulaCount == 0) return;
        for (Row& rw : rows) {
            if (!rw.formulas || !rw.x) continue;
            for (auto& e : rw.x->cells)
                if (e && e->formula) e->formula->remapRows(mapStart, mapEnd);
        }
        invalidateFormulas();
    }

    // A range's sum for a formula: the cells added one by one in row order, as
    // cellValue would answer them one at a time, but read straight from the
    // columns; formula cells still go through cellValue.
    GridNumber sumRange(const FormulaRef& a, const FormulaRef& b, const std::function<GridNumber(int, int)>& cellValue) const
    {
        GridNumber s;
        // Exact amounts are gathered apart while the sum is exact (their order
        // does not matter then) and joined before anything else is added.
        DecimalSum exact;
        bool gathered = false;
        auto join = [&] {
            if (gathered) s += GridNumber::fromSum(exact);
            exact = DecimalSum();
            gathered = false;
        };
        const int r1 = std::min(a.row, b.row), r2 = std::max(a.row, b.row);
        const int c1 = std::max(0, std::min(a.col, b.col)), c2 = std::min(int(cols.size()) - 1, std::max(a.col, b.col));
        for (int r = r1; r <= r2; ++r) {
            const Row* rw = row(r);
            if (!rw) continue;   // outside the grid: 0
            for (int c = c1; c <= c2; ++c) {
                if (rw->formulas) {
                    if (const CellExt* e = rw->extAt(c); e && e->formula) {
                        join();
                        s += cellValue(c, r);
                        continue;
                    }
                }
                const qint64 n = numAt(c, r);
                if (n != kNoNumber) {
                    if (s.isExact()) {
                        exact += Decimal::fromUnits(n);
                        gathered = true;
                    } else {
                        s += GridNumber::fromDecimal(Decimal::fromUnits(n));
                    }
                } else if (hasTextAt(c, r)) {
                    join();
                    s += GridNumber::fromText(textOf(c, r));
                }
            }
        }
        join();
        return s;
    }

    // The cell's number type, nullptr for another type (data cells only).
    const CellTypeDef* numberType(int c, int r) const
    {
        if (r < 1 || c < 1) return nullptr;
        const P<CellTypeDef>* t = nullptr;
        if (rowOrCellTypes) {
            t = resolve(c, r, &Props::type);
        } else {
            // types set for the sheet and whole columns only: the later of the two
            const Props* col = cols[std::size_t(c)].props.get();
            t = col && col->type.seq > sheet.type.seq ? &col->type : (sheet.type.seq ? &sheet.type : nullptr);
        }
        return t && t->v.kind == CellTypeNumber ? &t->v : nullptr;
    }
};

// ---------------------------------------------------------------------------

Spread::Spread(QObject* parent) : QAbstractTableModel(parent), d(std::make_unique<Impl>())
{
    d->cols.resize(1 + 4);
    d->cells.resize(1 + 4);
    d->rows.resize(0);
}

Spread::~Spread() = default;

int Spread::maxRows() const { return int(d->rows.size()); }
int Spread::maxCols() const { return int(d->cols.size()) - 1; }
const std::vector<Spread::Span>& Spread::spans() const { return d->spans; }

void Spread::setMaxRows(int n)
{
    n = std::max(0, n);
    const int old = maxRows();
    if (n == old) return;
    if (n > old) {
        beginInsertRows(QModelIndex(), old, n - 1);
        d->rows.resize(std::size_t(n));
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), n, old - 1);
        d->truncateRows(n);
        endRemoveRows();
        d->invalidateFormulas();
        d->formulaCount = 0;
        for (const Row& rw : d->rows) d->formulaCount += rw.formulas;
        d->formulaCount += d->header.formulas;
        std::erase_if(d->spans, [n](const Span& s) { return s.row > n; });
        if (m_activeRow > n) m_activeRow = std::max(n, 1);
    }
}

void Spread::setMaxCols(int n)
{
    n = std::max(0, n);
    const int old = maxCols();
    if (n == old) return;
    if (n > old) {
        beginInsertColumns(QModelIndex(), old, n - 1);
        d->cols.resize(std::size_t(n) + 1);
        d->cells.resize(std::size_t(n) + 1);
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), n, old - 1);
        d->cols.resize(std::size_t(n) + 1);
        d->cells.resize(std::size_t(n) + 1);
        if (d->headerText.size() > std::size_t(n) + 1) d->headerText.resize(std::size_t(n) + 1);
        auto cut = [&](Row& rw) {
            if (!rw.x) return;
            auto& cells = rw.x->cells;
            for (int c = n + 1; c < int(cells.size()); ++c)
                if (const CellExt* e = cells[std::size_t(c)].get(); e && e->formula) { --rw.formulas; --d->formulaCount; }
            if (int(cells.size()) > n + 1) cells.resize(std::size_t(n) + 1);
        };
        for (Row& rw : d->rows) cut(rw);
        cut(d->header);
        d->invalidateFormulas();
        endRemoveColumns();
    }
}

namespace {
// The last row (from 1) of a column's vector with a value, 0 for none.
int lastFilled(const ColumnCells& cc)
{
    int last = 0;
    for (int r = int(cc.refRows()); r > last; --r)
        if (cc.hasText(std::size_t(r - 1))) { last = r; break; }
    for (int r = int(cc.num.size()); r > last; --r)
        if (cc.num[std::size_t(r - 1)] != kNoNumber) { last = r; break; }
    return last;
}
} // namespace

int Spread::dataRowCnt() const
{
    int last = 0;
    for (int c = 1; c <= maxCols(); ++c) last = std::max(last, lastFilled(d->cells[std::size_t(c)]));
    return std::min(last, maxRows());
}

int Spread::dataColCnt() const
{
    for (int c = maxCols(); c >= 1; --c)
        if (lastFilled(d->cells[std::size_t(c)]) > 0) return c;
    return 0;
}

// ---- text ------------------------------------------------------------------

bool Spread::getText(int col, int row, QString& text) const
{
    text.clear();
    if (!d->valid(col, row)) return false;
    text = d->textOf(col, row);
    return true;
}

QString Spread::text(int col, int row) const
{
    return d->valid(col, row) ? d->textOf(col, row) : QString();
}

double Spread::value(int col, int row) const
{
    if (!d->valid(col, row)) return 0;
    const qint64 n = d->numAt(col, row);
    // thousandths below 2^53 divide to the double nearest the decimal value
    if (n != kNoNumber && n > -(qint64(1) << 53) && n < (qint64(1) << 53)) return double(n) / 1000.0;
    return fastValue(d->textOf(col, row));
}

GridNumber Spread::number(int col, int row) const
{
    return d->valid(col, row) ? d->numberOf(col, row) : GridNumber();
}

Decimal Spread::decimal(int col, int row) const
{
    if (!d->valid(col, row)) return Decimal();
    const qint64 n = d->numAt(col, row);
    if (n != kNoNumber) return Decimal::fromUnits(n);
    return d->hasTextAt(col, row) ? Decimal::fromText(d->viewAt(col, row)) : Decimal();
}

QString Spread::displayText(int col, int row) const
{
    if (!d->valid(col, row) || d->emptyAt(col, row)) return QString();
    if (const CellTypeDef* t = d->numberType(col, row)) {
        const int dec = std::clamp(t->decPlaces, 0, 10);
        const qint64 n = d->numAt(col, row);
        if (n != kNoNumber) return Decimal::fromUnits(n).toString(dec, t->showSep);
        const QString text = d->textOf(col, row);
        if (text.startsWith(QLatin1Char('#'))) return text;
        return GridNumber::fromText(text).format(dec, t->showSep);
    }
    return d->textOf(col, row);
}

bool Spread::setText(int col, int row, const QString& text) { return setTextFrom(col, row, text, nullptr, -1); }

bool Spread::setText(int col, int row, const Recordset& rs, int record, int field)
{
    if (!d->valid(col, row)) return false;
    const qsizetype n = rs.valueNumber(record, field);
    const std::shared_ptr<const TextTable>& table = rs.table();
    const CellTypeDef* number = d->numberType(col, row);
    // A list filled row after row: the text cell joins its column's run
    // (see ColumnCells) without a reference of its own.
    if (row >= 1 && !number && !d->row(row)->extAt(col) && d->emptyAt(col, row)
        && d->cells[std::size_t(col)].extendRun(table, n, std::size_t(row - 1))) {
        valueChanged(col, row);
        return true;
    }
    // A number kept as one goes into a number cell without its text.
    if (qint64 units = kNoNumber; number && tableUnits(*table, n, number->decPlaces, units))
        return assignValue(col, row, QStringView(), units);
    return setTextFrom(col, row, table->view(n), &table, n);
}

void Spread::setColumn(int col, int firstRow, const Recordset& rs, int field)
{
    const int n = std::min(rs.rowCount(), maxRows() - firstRow + 1);
    if (n <= 0 || col < 0 || col > maxCols() || firstRow < 1) return;
    ColumnCells& cc = d->cells[std::size_t(col)];
    // An empty column whose cells have nothing of their own (no formula, no
    // tag, no setting) and no type of their own: texts become its run, plain
    // numbers go straight into its numbers. Anything else cell by cell.
    bool plain = col >= 1 && !d->rowOrCellTypes && cc.ref.empty() && cc.runRows == 0 && cc.num.size() < std::size_t(firstRow);
    for (int r = firstRow; plain && r < firstRow + n; ++r) plain = !d->rows[std::size_t(r - 1)].extAt(col);
    const CellTypeDef* number = plain ? d->numberType(col, firstRow) : nullptr;
    const std::shared_ptr<const TextTable>& table = rs.table();
    int r = 0;
    if (plain && !number && firstRow == 1 && rs.FieldCount() > 0) {
        for (; r < n; ++r)
            if (!cc.extendRun(table, rs.valueNumber(r, field), std::size_t(r))) break;
    } else if (plain && number) {
        for (; r < n; ++r) {
            qint64 units = kNoNumber;
            const qsizetype k = rs.valueNumber(r, field);
            if (table->isEmpty(k)) continue;
            if (!tableUnits(*table, k, number->decPlaces, units) && !readPlainNumber(table->view(k), number->decPlaces, units)) break;
            d->place(cc.num, firstRow + r, units, kNoNumber);
        }
    }
    if (r > 0) {
        if (!m_reDraw) {
            d->dataDirty = true;
            if (d->formulaCount) d->recalcPending = true;
        } else {
            emit dataChanged(index(firstRow - 1, col - 1), index(firstRow + r - 2, col - 1));
            if (d->formulaCount && m_look.autoCalc) recalc();
        }
    }
    for (; r < n; ++r) setText(col, firstRow + r, rs, r, field);
}

bool Spread::setTextFrom(int col, int row, QStringView text, const std::shared_ptr<const TextTable>* table, qsizetype textNumber)
{
    if (!d->valid(col, row)) return false;
    if (const CellTypeDef* t = d->numberType(col, row)) {
        const int dec = t->decPlaces;
        qint64 units = kNoNumber;
        if (readPlainNumber(text, dec, units)) return assignValue(col, row, QStringView(), units);
        const QString whole = text.toString();
        QString stored = whole;
        if (!isPlainNumber(whole, dec)) {
            QString s = whole.trimmed();
            s.remove(QLatin1Char(','));
            // An exact amount is rounded exactly; a double could lose its last digits.
            const auto exact = dec <= Decimal::kScale && !s.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                ? Decimal::parse(s) : std::nullopt;
            if (exact) {
                const Decimal rounded = exact->round(dec, RoundRule::HalfAway);
                if (rounded.units() != kNoNumber) return assignValue(col, row, QStringView(), rounded.units());
                stored = rounded.toString();
            } else {
                bool ok = false;
                double v = s.toDouble(&ok);
                if (!ok && !s.isEmpty()) {
                    // text that begins with a number keeps that number; other text empties the cell
                    const QChar c0 = s[0];
                    if (c0.isDigit() || ((c0 == QLatin1Char('-') || c0 == QLatin1Char('.')) && s.size() > 1)) { v = leadingNumber(s); ok = true; }
                }
                stored = ok ? plainNumberText(roundDec(v, dec)) : QString();
            }
        }
        if (readShortestNumber(stored, units)) return assignValue(col, row, QStringView(), units);
        return assignValue(col, row, stored, kNoNumber);
    }
    return assignValue(col, row, text, kNoNumber, table, textNumber);
}

bool Spread::setDecimal(int col, int row, Decimal value)
{
    if (!d->valid(col, row)) return false;
    if (const CellTypeDef* t = d->numberType(col, row); t && t->decPlaces >= 0 && t->decPlaces <= Decimal::kScale) {
        const Decimal v = value.round(t->decPlaces, RoundRule::HalfAway);
        if (v.units() != kNoNumber) return assignValue(col, row, QString(), v.units());
    }
    return setText(col, row, value.toString());
}

bool Spread::assignValue(int col, int row, QStringView text, qint64 num, const std::shared_ptr<const TextTable>* table,
                         qsizetype textNumber)
{
    // a value written removes the cell's formula, changed or not
    if (const CellExt* e = d->row(row)->extAt(col); e && e->formula) d->removeFormula(col, row);
    ColumnCells& cc = d->cells[std::size_t(col)];
    if (table && row >= 1 && num == kNoNumber && d->emptyAt(col, row) && cc.extendRun(*table, textNumber, std::size_t(row - 1))) {
        // a fill from a record set, row after row: the column shows its field
    } else if (row >= 1 && num == kNoNumber && !text.isEmpty() && d->emptyAt(col, row)) {
        // the common case of a fill: a text into an empty cell
        d->setRef(col, row, table ? cc.tableRef(*table, textNumber) : cc.ownRef(text));
    } else {
        if (d->holds(col, row, text, num)) return true;
        if (table && row >= 1 && num == kNoNumber) {
            d->blank(cc.num, row, kNoNumber);
            d->setRef(col, row, cc.tableRef(*table, textNumber));
        } else {
            d->store(col, row, text, num);
        }
    }
    valueChanged(col, row);
    return true;
}

void Spread::valueChanged(int col, int row)
{
    if (!m_reDraw) {
        d->dataDirty = true;
        if (d->formulaCount) d->recalcPending = true;
    } else {
        if (row >= 1 && col >= 1) emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
        else if (row == 0 && col >= 1) emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        else if (col == 0 && row >= 1) emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        if (d->formulaCount && m_look.autoCalc) recalcDependents({{col, row}});
    }
}

void Spread::recalcDependents(std::vector<std::pair<int, int>> changed)
{
    // recalculates only the formulas that read a changed cell, then those that
    // read them, and so on
    QSet<quint64> changedCells;
    for (auto [c, r] : changed) changedCells.insert(key(c, r));
    const auto fl = d->formulas();
    for (std::size_t pass = 0; pass <= fl.size() && !changedCells.isEmpty(); ++pass) {
        QSet<quint64> next;
        for (auto [fc, fr] : fl) {
            Formula* f = d->formulaAt(fc, fr);
            bool hit = false;
            f->forEachRange([&](const FormulaRef& a, const FormulaRef& b) {
                if (hit) return;
                for (quint64 k : changedCells) {
                    const int cc = int(quint32(k)), rr = int(k >> 32);
                    if (rr >= std::min(a.row, b.row) && rr <= std::max(a.row, b.row) && cc >= std::min(a.col, b.col)
                        && cc <= std::max(a.col, b.col)) { hit = true; return; }
                }
            });
            if (hit && evaluateCell(fc, fr)) next.insert(key(fc, fr));
        }
        changedCells = next;
    }
}

namespace {
// A formula's result as a cell keeps it: exact amounts as thousandths, other
// values as their plain text, a broken one as "#REF!".
void resultValue(const GridNumber& v, bool ok, QString& text, qint64& num)
{
    num = kNoNumber;
    text.clear();
    if (!ok) {
        text = QStringLiteral("#REF!");
        return;
    }
    if (const auto dec = v.toDecimal(); dec && dec->units() != kNoNumber) {
        num = dec->units();
        return;
    }
    text = v.text();
}
} // namespace

bool Spread::evaluateCell(int col, int row)
{
    Formula* f = d->formulaAt(col, row);
    if (!f) return false;
    bool ok = true;
    const std::function<GridNumber(int, int)> cellValue = [this](int c, int r) { return number(c, r); };
    const GridNumber v = f->evaluate(
        cellValue, [&](const FormulaRef& a, const FormulaRef& b) { return d->sumRange(a, b, cellValue); }, &ok);
    QString nt;
    qint64 num;
    resultValue(v, ok, nt, num);
    if (d->holds(col, row, nt, num)) return false;
    d->store(col, row, nt, num);
    if (row >= 1 && col >= 1) emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
    emit Change(col, row);
    return true;
}

void Spread::setTextBlock(int col, int row, int col2, int row2, const QString& text)
{
    const int c1 = col == -1 ? 1 : col, c2 = col == -1 ? maxCols() : col2;
    const int r1 = row == -1 ? 1 : row, r2 = row == -1 ? maxRows() : row2;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) setText(c, r, text);
}

// ---- formulas -------------------------------------------------------------

QString Spread::formula(int col, int row) const
{
    const Formula* f = d->valid(col, row) ? d->formulaAt(col, row) : nullptr;
    return f ? f->text(col, row) : QString();
}

bool Spread::setFormula(int col, int row, const QString& text)
{
    const int c1 = col == -1 ? 1 : col, c2 = col == -1 ? maxCols() : col;
    const int r1 = row == -1 ? 1 : row, r2 = row == -1 ? maxRows() : row;
    if (text.trimmed().isEmpty()) {
        for (int r = r1; r <= r2; ++r) {
            Row* rw = d->row(r);
            if (!rw || !rw->formulas) continue;
            for (int c = c1; c <= c2; ++c) d->removeFormula(c, r);
        }
        return true;
    }
    bool ok = true;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (!d->valid(c, r)) { ok = false; continue; }
            auto f = Formula::parse(text, c, r);
            if (!f) { ok = false; continue; }
            Row* rw = d->row(r);
            CellExt& e = rw->touchExt(c);
            if (!e.formula) { ++rw->formulas; ++d->formulaCount; }
            e.formula = std::move(f);
        }
    }
    d->invalidateFormulas();
    if (!m_reDraw) {
        d->recalcPending = true;
    } else if (col == -1 || row == -1) {
        recalc();
    } else {
        // a new formula: its own value, then whatever reads its cell
        evaluateCell(col, row);
        recalcDependents({{col, row}});
    }
    return ok;
}

void Spread::recalc()
{
    d->recalcPending = false;
    const auto fl = d->formulas();
    if (fl.empty()) return;
    std::unordered_map<quint64, int> state;   // 1 running, 2 done
    std::function<GridNumber(int, int)> valueOf;
    std::function<void(int, int)> evalCell = [&](int c, int r) {
        int& st = state[key(c, r)];
        if (st) return;
        st = 1;
        Formula* f = d->formulaAt(c, r);
        bool ok = true;
        const GridNumber v = f->evaluate(
            valueOf, [&](const FormulaRef& a, const FormulaRef& b) { return d->sumRange(a, b, valueOf); }, &ok);
        QString nt;
        qint64 num;
        resultValue(v, ok, nt, num);
        state[key(c, r)] = 2;
        if (!d->holds(c, r, nt, num)) {
            d->store(c, r, nt, num);
            if (m_reDraw && r >= 1 && c >= 1) emit dataChanged(index(r - 1, c - 1), index(r - 1, c - 1));
            emit Change(c, r);
        }
    };
    valueOf = [&](int c, int r) -> GridNumber {
        if (d->valid(c, r) && d->formulaAt(c, r)) {
            auto it = state.find(key(c, r));
            if (it == state.end()) evalCell(c, r);
            else if (it->second == 1) return GridNumber();   // a cycle reads 0
        }
        return number(c, r);
    };
    for (auto [c, r] : fl) evalCell(c, r);
}

QString Spread::cellTag(int col, int row) const
{
    const CellExt* e = d->valid(col, row) ? d->ext(col, row) : nullptr;
    return e ? e->tag : QString();
}

void Spread::setCellTag(int col, int row, const QString& tag)
{
    if (!d->valid(col, row)) return;
    Row* rw = d->row(row);
    if (!rw->extAt(col) && tag.isEmpty()) return;
    rw->touchExt(col).tag = tag;
}

// ---- settings --------------------------------------------------------------

CellStyle Spread::cellStyle(int col, int row) const
{
    CellStyle s;
    if (!d->valid(col, row)) return s;
    if (row == 0 || col == 0) s.type.kind = CellTypeStaticText;
    if (auto p = d->resolve(col, row, &Props::type)) s.type = p->v;
    if (auto p = d->resolve(col, row, &Props::hAlign)) s.hAlign = p->v;
    if (auto p = d->resolve(col, row, &Props::vAlign)) s.vAlign = p->v;
    if (auto p = d->resolve(col, row, &Props::lock)) s.locked = p->v;
    if (auto p = d->resolve(col, row, &Props::bold)) s.bold = p->v;
    if (auto p = d->resolve(col, row, &Props::back)) s.backColor = p->v;
    if (auto p = d->resolve(col, row, &Props::fore)) s.foreColor = p->v;
    if (auto p = d->resolve(col, row, &Props::fontSize)) s.fontSize = p->v;
    return s;
}

#define SPREAD_REPAINT()                                                                         \
    do {                                                                                         \
        if (!m_reDraw) d->dataDirty = true;                                                      \
        else if (maxRows() > 0 && maxCols() > 0)                                                 \
            emit dataChanged(index(0, 0), index(maxRows() - 1, maxCols() - 1));                  \
        if (m_reDraw) { emit headerDataChanged(Qt::Horizontal, 0, std::max(0, maxCols() - 1)); } \
    } while (0)

void Spread::setCellType(int col, int row, const CellTypeDef& type)
{
    d->apply(col, row, &Props::type, type);
    SPREAD_REPAINT();
}

void Spread::setNumberType(int col, int row, int decPlaces, bool showSep, double min, double max, bool negRed)
{
    CellTypeDef t;
    t.kind = CellTypeNumber;
    t.decPlaces = decPlaces;
    t.showSep = showSep;
    t.min = min;
    t.max = max;
    t.negRed = negRed;
    setCellType(col, row, t);
}

void Spread::setHAlign(int col, int row, int align) { d->apply(col, row, &Props::hAlign, align); SPREAD_REPAINT(); }
void Spread::setVAlign(int col, int row, int align) { d->apply(col, row, &Props::vAlign, align); SPREAD_REPAINT(); }
void Spread::setLock(int col, int row, bool lock) { d->apply(col, row, &Props::lock, lock); }
void Spread::setBackColor(int col, int row, long color) { d->apply(col, row, &Props::back, color); SPREAD_REPAINT(); }
void Spread::setForeColor(int col, int row, long color) { d->apply(col, row, &Props::fore, color); SPREAD_REPAINT(); }
void Spread::setFontBold(int col, int row, bool bold) { d->apply(col, row, &Props::bold, bold); SPREAD_REPAINT(); }
void Spread::setFontSize(int col, int row, double size) { d->apply(col, row, &Props::fontSize, size); SPREAD_REPAINT(); }

namespace {
// Calls fn(col, row) once per level-sized piece of a block: whole rows as (-1, r),
// whole columns as (c, -1), the sheet as (-1, -1), otherwise cells.
template <class Fn> void forBlock(int col, int row, int col2, int row2, int nCols, int nRows, Fn fn)
{
    const bool allCols = col == -1 || (col <= 1 && col2 >= nCols && col >= 1);
    const bool allRows = row == -1 || (row <= 1 && row2 >= nRows && row >= 1);
    if (allCols && allRows) { fn(-1, -1); return; }
    if (allCols) {
        for (int r = row; r <= row2; ++r) fn(-1, r);
        return;
    }
    const int c1 = col, c2 = col2;
    if (allRows) {
        for (int c = c1; c <= c2; ++c) fn(c, -1);
        return;
    }
    for (int r = row; r <= row2; ++r)
        for (int c = c1; c <= c2; ++c) fn(c, r);
}
} // namespace

void Spread::setBlockBackColor(int col, int row, int col2, int row2, long color)
{
    forBlock(col, row, col2, row2, maxCols(), maxRows(), [&](int c, int r) { d->apply(c, r, &Props::back, color); });
    SPREAD_REPAINT();
}

void Spread::setBlockLock(int col, int row, int col2, int row2, bool lock)
{
    forBlock(col, row, col2, row2, maxCols(), maxRows(), [&](int c, int r) { d->apply(c, r, &Props::lock, lock); });
}

// ---- rows and columns ---------------------------------------------------------

double Spread::rowHeight(int row) const
{
    if (row == -1) return d->allRowsHeight.v;
    const Row* rw = d->row(row);
    if (!rw) return d->allRowsHeight.v;
    if (const P<double> h = rw->height(); h.seq > d->allRowsHeight.seq) return h.v;
    return row == 0 ? std::max(d->allRowsHeight.v, kDefaultRowHeight) : d->allRowsHeight.v;
}

void Spread::setRowHeight(int row, double height)
{
    if (row == -1) {
        d->allRowsHeight = {height, d->next()};
    } else {
        Row* rw = d->row(row);
        if (!rw) return;
        rw->more().height = {height, d->next()};
    }
    if (m_reDraw) emit rowLayoutChanged(row);
    else d->rowsDirty = true;
}

bool Spread::rowHidden(int row) const
{
    const Row* rw = d->row(row);
    return rw && rw->hidden;
}

void Spread::setRowHidden(int row, bool hidden)
{
    if (row == -1) {
        for (Row& rw : d->rows) rw.hidden = hidden;
    } else {
        Row* rw = d->row(row);
        if (!rw || row == 0 || rw->hidden == hidden) return;
        rw->hidden = hidden;
    }
    if (m_reDraw) emit rowLayoutChanged(row);
    else d->rowsDirty = true;
}

bool Spread::rowsPlain() const
{
    for (const Row& rw : d->rows)
        if (rw.hidden || (rw.x && rw.x->height.seq > d->allRowsHeight.seq && rw.x->height.v != d->allRowsHeight.v)) return false;
    return true;
}

bool Spread::rowPageBreak(int row) const
{
    const Row* rw = d->row(row);
    return rw && rw->pageBreak;
}

void Spread::setRowPageBreak(int row, bool brk)
{
    if (Row* rw = d->row(row); rw && row >= 1) rw->pageBreak = brk;
}

double Spread::colWidth(int col) const
{
    if (col < 0 || col >= int(d->cols.size())) return kDefaultColWidth;
    const Column& c = d->cols[std::size_t(col)];
    if (c.width >= 0) return c.width;
    return col == 0 ? kDefaultRowHeaderWidth : kDefaultColWidth;
}

// Applies a column setting to one column, or to every data column for -1;
// answers false when the column does not exist.
template <class Apply>
bool applyToColumns(std::vector<Column>& cols, int col, Apply&& apply)
{
    if (col == -1) {
        for (std::size_t c = 1; c < cols.size(); ++c) apply(cols[c]);
        return true;
    }
    if (col < 0 || col >= int(cols.size())) return false;
    apply(cols[std::size_t(col)]);
    return true;
}

void Spread::setColWidth(int col, double width)
{
    if (!applyToColumns(d->cols, col, [&](Column& c) { c.width = width; })) return;
    if (m_reDraw) emit colLayoutChanged(col);
    else d->colsDirty = true;
}

bool Spread::colHidden(int col) const
{
    return col >= 0 && col < int(d->cols.size()) && d->cols[std::size_t(col)].hidden;
}

void Spread::setColHidden(int col, bool hidden)
{
    if (!applyToColumns(d->cols, col, [&](Column& c) { c.hidden = hidden; })) return;
    if (m_reDraw) emit colLayoutChanged(col);
    else d->colsDirty = true;
}

bool Spread::colMerge(int col) const { return colMergeMode(col) != MergeNone; }

void Spread::setColMerge(int col, bool merge) { setColMergeMode(col, merge ? MergeAlways : MergeNone); }

int Spread::colMergeMode(int col) const
{
    return col >= 0 && col < int(d->cols.size()) ? d->cols[std::size_t(col)].merge : int(MergeNone);
}

void Spread::setColMergeMode(int col, int mode)
{
    applyToColumns(d->cols, col, [&](Column& c) { c.merge = mode; });
    SPREAD_REPAINT();
}

bool Spread::mergedWithAbove(int col, int row) const
{
    // A restricted column merges only inside the runs of the column on its
    // left (hidden or not); the first column has none and merges always.
    for (int c = col; c >= 1; --c) {
        const int mode = colMergeMode(c);
        if (mode == MergeNone || row <= 1 || row > maxRows() || c > maxCols() || !d->sameValue(c, row - 1, row)) return false;
        if (mode == MergeAlways) return true;
    }
    return true;
}

void Spread::setRowHeadersShow(bool show)
{
    m_rowHeadersShow = show;
    emit colLayoutChanged(0);
}

void Spread::setColHeadersShow(bool show)
{
    m_colHeadersShow = show;
    emit rowLayoutChanged(0);
}

void Spread::insertRowRuns(const std::vector<std::pair<int, int>>& runs)
{
    if (runs.empty()) return;
    const int old = maxRows();
    int added = 0;
    for (auto [pos, cnt] : runs) added += std::max(0, cnt);
    if (added == 0) return;
    // new number of each old row
    auto shiftOf = [&](int r) {
        int s = 0;
        for (auto [pos, cnt] : runs) {
            if (pos <= r) s += cnt;
            else break;
        }
        return s;
    };
    std::vector<int> newIndex(std::size_t(old) + 2, 0);
    {
        int s = 0;
        std::size_t k = 0;
        for (int r = 1; r <= old + 1; ++r) {
            while (k < runs.size() && runs[k].first <= r) s += runs[k++].second;
            newIndex[std::size_t(r)] = r + s;
        }
    }
    Q_UNUSED(shiftOf)
    const bool signal = true;
    if (signal) beginResetModel();
    std::vector<int> from;   // each new row's old row, 0 for an inserted one
    from.reserve(std::size_t(old + added));
    std::size_t k = 0;
    for (int r = 1; r <= old + 1; ++r) {
        while (k < runs.size() && runs[k].first == r) {
            for (int i = 0; i < runs[k].second; ++i) from.push_back(0);
            ++k;
        }
        while (k < runs.size() && runs[k].first < r) ++k;   // out-of-order positions are skipped
        if (r <= old) from.push_back(r);
    }
    d->rebuildRows(from);
    auto map = [&](int r) { return r >= 1 && r <= old + 1 ? newIndex[std::size_t(r)] : r; };
    // a range ending just above an insertion point does not grow; one containing it does
    d->remapFormulas(map, [&](int r) { return r >= 1 && r <= old ? newIndex[std::size_t(r)] : r; });
    for (Span& s : d->spans) s.row = map(s.row);
    if (m_activeRow >= 1 && m_activeRow <= old) m_activeRow = map(m_activeRow);
    if (signal) endResetModel();
    if (m_reDraw) {
        emit rowLayoutChanged(-1);
        emit spansChanged();
        if (d->formulaCount) recalc();
    } else {
        d->rowsDirty = true;
        d->recalcPending = d->formulaCount > 0;
    }
}

void Spread::insertRows(int row, int count)
{
    const int n = maxRows();
    if (row < 1 || row > n || count <= 0) return;
    count = std::min(count, n - row + 1);
    beginInsertRows(QModelIndex(), row - 1, row - 1 + count - 1);
    d->insertEmptyRows(row, count);
    endInsertRows();
    beginRemoveRows(QModelIndex(), n, n + count - 1);
    for (int i = n; i < n + count; ++i) d->formulaCount -= d->rows[std::size_t(i)].formulas;
    d->truncateRows(n);
    endRemoveRows();
    auto mapS = [&](int r) { return r < row ? r : (r + count <= n ? r + count : n + 1); };
    auto mapE = [&](int r) { return r < row ? r : (r + count <= n ? r + count : n); };
    d->remapFormulas(mapS, mapE);
    for (Span& s : d->spans)
        if (s.row >= row) s.row += count;
    std::erase_if(d->spans, [n](const Span& s) { return s.row > n; });
    if (m_activeRow >= row) m_activeRow = std::min(n, m_activeRow + count);
    if (m_reDraw) {
        emit rowLayoutChanged(-1);
        emit spansChanged();
        if (d->formulaCount) recalc();
    } else {
        d->rowsDirty = true;
        d->recalcPending = d->formulaCount > 0;
    }
}

void Spread::deleteRows(int row, int count)
{
    const int n = maxRows();
    if (row < 1 || row > n || count <= 0) return;
    count = std::min(count, n - row + 1);
    beginRemoveRows(QModelIndex(), row - 1, row - 1 + count - 1);
    for (int i = 0; i < count; ++i) d->formulaCount -= d->rows[std::size_t(row - 1 + i)].formulas;
    d->eraseRows(row, count);
    endRemoveRows();
    beginInsertRows(QModelIndex(), n - count, n - 1);
    d->rows.resize(std::size_t(n));
    endInsertRows();
    // deleted rows: a range's start moves to the next surviving row, its end to the previous one
    auto mapS = [&](int r) { return r < row ? r : (r >= row + count ? r - count : row); };
    auto mapE = [&](int r) { return r < row ? r : (r >= row + count ? r - count : row - 1); };
    d->remapFormulas(mapS, mapE);
    std::erase_if(d->spans, [&](const Span& s) { return s.row >= row && s.row < row + count; });
    for (Span& s : d->spans)
        if (s.row >= row + count) s.row -= count;
    if (m_reDraw) {
        emit rowLayoutChanged(-1);
        emit spansChanged();
        if (d->formulaCount) recalc();
    } else {
        d->rowsDirty = true;
        d->recalcPending = d->formulaCount > 0;
    }
}

void Spread::clearRange(int col, int row, int col2, int row2, bool dataOnly)
{
    const int c1 = col == -1 ? 1 : col, c2 = col == -1 ? maxCols() : std::min(col2, maxCols());
    const int r1 = row == -1 ? 1 : std::max(row, 0), r2 = row == -1 ? maxRows() : std::min(row2, maxRows());
    const bool wholeRows = c1 <= 1 && c2 >= maxCols();
    // Every data row: whole columns are emptied at once.
    const bool allRows = r1 <= 1 && r2 >= maxRows();
    if (allRows) {
        for (int c = std::max(c1, 0); c <= c2; ++c) {
            ColumnCells& cc = d->cells[std::size_t(c)];
            cc.clear();
            if (!dataOnly) {
                cc.back.clear();
                cc.fore.clear();
            }
        }
        if (r1 == 0)
            for (int c = std::max(c1, 0); c <= c2; ++c) d->clearValue(c, 0);
    }
    for (int r = r1; r <= r2; ++r) {
        Row* rw = d->row(r);
        if (!rw) continue;
        if (!dataOnly && wholeRows && r >= 1) {
            // a cleared row is a plain row again: its settings and its row-header
            // mark (a sub-total tag) go with its cells
            if (rw->x) rw->x->props.reset();
            if (CellExt* h = rw->extAt(0); h && !h->formula) rw->x->cells[0].reset();
            if (std::size_t(r - 1) < d->itemData.size()) d->itemData[std::size_t(r - 1)] = RowItem{};
        }
        if (!allRows)
            for (int c = std::max(c1, 0); c <= c2; ++c) d->clearValue(c, r);
        if (!dataOnly && !allRows && r >= 1)
            for (int c = std::max(c1, 0); c <= c2; ++c)
                for (auto* v : {&d->cells[std::size_t(c)].back, &d->cells[std::size_t(c)].fore})
                    if (std::size_t(r - 1) < v->size()) (*v)[std::size_t(r - 1)] = CellColour{};
        if (!rw->x) continue;
        const int last = std::min(c2, int(rw->x->cells.size()) - 1);
        for (int c = std::max(c1, 0); c <= last; ++c) {
            auto& e = rw->x->cells[std::size_t(c)];
            if (!e) continue;
            if (e->formula) { e->formula.reset(); --rw->formulas; --d->formulaCount; }
            if (!dataOnly) e.reset();
        }
    }
    if (!dataOnly) std::erase_if(d->spans, [&](const Span& s) { return s.row >= r1 && s.row <= r2 && s.col >= c1 && s.col <= c2; });
    d->invalidateFormulas();
    SPREAD_REPAINT();
    if (m_reDraw) emit spansChanged();
}

void Spread::addCellSpan(int col, int row, int numCols, int numRows)
{
    removeCellSpan(col, row);
    d->spans.push_back({col, row, std::max(1, numCols), std::max(1, numRows)});
    if (m_reDraw) emit spansChanged();
    else d->rowsDirty = true;
}

void Spread::removeCellSpan(int col, int row)
{
    std::erase_if(d->spans, [&](const Span& s) { return s.col == col && s.row == row; });
    if (m_reDraw) emit spansChanged();
    else d->rowsDirty = true;
}

const Spread::Span* Spread::spanAt(int col, int row) const
{
    for (const Span& s : d->spans)
        if (col >= s.col && col < s.col + s.numCols && row >= s.row && row < s.row + s.numRows) return &s;
    return nullptr;
}

// ---- active cell, selection ------------------------------------------------------

void Spread::setActiveCell(int col, int row)
{
    m_activeCol = col;
    m_activeRow = row;
    emit activeCellChanged(col, row);
}

bool Spread::moveActiveCell(int col, int row)
{
    if (col == m_activeCol && row == m_activeRow) return true;
    bool cancel = false;
    emit LeaveCell(m_activeCol, m_activeRow, col, row, cancel);
    if (cancel) return false;
    setActiveCell(col, row);
    return true;
}

void Spread::setTopRow(int row)
{
    m_topRow = std::max(1, row);
    emit topRowChanged(m_topRow);
}

void Spread::setOperationMode(int mode)
{
    m_opMode = mode;
    emit lookUpdated();
}

qint64 Spread::rowItemData(int row, int slot) const
{
    if (slot < 0 || slot >= kRowItemSlots) return 0;
    return row >= 1 && std::size_t(row) <= d->itemData.size() ? d->itemData[std::size_t(row - 1)][std::size_t(slot)] : 0;
}

void Spread::setRowItemData(int row, qint64 value, int slot)
{
    if (row < 1 || row > maxRows() || slot < 0 || slot >= kRowItemSlots) return;
    if (d->itemData.size() < std::size_t(row)) {
        if (value == 0) return;
        d->itemData.resize(std::size_t(row), RowItem{});
    }
    d->itemData[std::size_t(row - 1)][std::size_t(slot)] = value;
}

bool Spread::isRowSelected(int row) const
{
    const Row* rw = d->row(row);
    return rw && row >= 1 && rw->selected;
}

void Spread::setRowSelected(int row, bool selected)
{
    if (Row* rw = d->row(row); rw && row >= 1 && rw->selected != selected) {
        rw->selected = selected;
        emit SelChange();
    }
}

int Spread::selectedRowCount() const
{
    return int(std::count_if(d->rows.begin(), d->rows.end(), [](const Row& r) { return r.selected; }));
}

void Spread::clearSelection()
{
    for (Row& rw : d->rows) rw.selected = false;
}

void Spread::setOddEvenRowColor(long oddBack, long oddFore, long evenBack, long evenFore)
{
    m_look.oddEven = true;
    m_look.oddBack = oddBack;
    m_look.oddFore = oddFore;
    m_look.evenBack = evenBack;
    m_look.evenFore = evenFore;
    emit lookUpdated();
}

void Spread::setReDraw(bool on)
{
    if (m_reDraw == on) return;
    m_reDraw = on;
    if (!on) return;
    if (d->recalcPending) recalc();
    if (d->dataDirty) {
        d->dataDirty = false;
        if (maxRows() > 0 && maxCols() > 0) emit dataChanged(index(0, 0), index(maxRows() - 1, maxCols() - 1));
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, maxCols() - 1));
    }
    if (d->rowsDirty) {
        d->rowsDirty = false;
        emit rowLayoutChanged(-1);
        emit spansChanged();
    }
    if (d->colsDirty) {
        d->colsDirty = false;
        emit colLayoutChanged(-1);
    }
}

// ---- searching, sorting ------------------------------------------------------

namespace {
bool matches(const QString& cell, const QString& text, int flags)
{
    const Qt::CaseSensitivity cs = (flags & SearchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (flags & SearchWhole) return cell.compare(text, cs) == 0;
    return cell.contains(text, cs);
}
} // namespace

int Spread::searchRow(int row, int colStart, int colEnd, const QString& text, int flags) const
{
    if (colEnd < 0 || colEnd > maxCols()) colEnd = maxCols();
    for (int c = std::max(colStart + 1, 1); c <= colEnd; ++c)
        if (matches(displayText(c, row), text, flags) || matches(this->text(c, row), text, flags)) return c;
    return -1;
}

int Spread::searchCol(int col, int rowStart, int rowEnd, const QString& text, int flags) const
{
    if (rowEnd < 0 || rowEnd > maxRows()) rowEnd = maxRows();
    for (int r = std::max(rowStart + 1, 1); r <= rowEnd; ++r)
        if (matches(displayText(col, r), text, flags) || matches(this->text(col, r), text, flags)) return r;
    return -1;
}

void Spread::sortRows(int row1, int row2, const QVector<SortKey>& keys)
{
    row1 = std::max(row1, 1);
    row2 = std::min(row2, maxRows());
    if (row2 <= row1 || keys.isEmpty()) return;
    const std::size_t n = std::size_t(row2 - row1 + 1);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), row1);
    // Each key's cells read once: numbers by value, others by text.
    struct KeyCells {
        bool numeric = false;
        std::vector<bool> empty;
        std::vector<double> values;
        std::vector<QStringView> texts;   // views of the cells' texts (or of `made`)
        std::vector<QString> made;        // the texts of numbers kept in a text column
    };
    std::vector<KeyCells> keyCells(std::size_t(keys.size()));
    for (int i = 0; i < keys.size(); ++i) {
        KeyCells& kc = keyCells[std::size_t(i)];
        const int col = keys[i].col;
        const bool inGrid = col >= 0 && col <= maxCols();
        const P<CellTypeDef>* t = d->resolve(col, row1, &Props::type);
        kc.numeric = t && t->v.kind == CellTypeNumber;
        kc.empty.resize(n, true);
        if (kc.numeric) kc.values.resize(n, 0);
        else kc.texts.resize(n);
        if (!kc.numeric) kc.made.reserve(n);
        if (!inGrid) continue;
        for (std::size_t j = 0; j < n; ++j) {
            const int r = row1 + int(j);
            if (d->emptyAt(col, r)) continue;
            kc.empty[j] = false;
            if (kc.numeric) {
                kc.values[j] = value(col, r);
            } else if (d->numAt(col, r) != kNoNumber) {
                kc.made.push_back(d->textOf(col, r));
                kc.texts[j] = kc.made.back();
            } else {
                kc.texts[j] = d->viewAt(col, r);
            }
        }
    }
    auto cmp = [&](int a, int b) {
        const std::size_t ia = std::size_t(a - row1), ib = std::size_t(b - row1);
        for (int i = 0; i < keys.size(); ++i) {
            const KeyCells& kc = keyCells[std::size_t(i)];
            const bool ea = kc.empty[ia], eb = kc.empty[ib];
            if (ea != eb) return eb;   // empty cells last
            int c = 0;
            if (kc.numeric) {
                const double va = kc.values[ia], vb = kc.values[ib];
                c = va < vb ? -1 : (va > vb ? 1 : 0);
            } else {
                c = kc.texts[ia].compare(kc.texts[ib]);
            }
            if (c != 0) return keys[i].ascending ? c < 0 : c > 0;
        }
        return false;
    };
    std::stable_sort(order.begin(), order.end(), cmp);
    beginResetModel();
    std::vector<int> from(static_cast<std::size_t>(maxRows()));
    std::iota(from.begin(), from.end(), 1);
    for (std::size_t i = 0; i < n; ++i) from[std::size_t(row1 - 1) + i] = order[i];
    d->rebuildRows(from);
    d->invalidateFormulas();
    endResetModel();
    if (m_reDraw) emit rowLayoutChanged(-1);
    else d->rowsDirty = true;
}

void Spread::userSort(int col)
{
    if (col < 1 || col > maxCols()) return;
    const bool asc = col == m_lastSortCol ? !m_lastSortAsc : true;
    int defaultAction = 1;
    emit BeforeUserSort(col, asc ? 1 : 2, defaultAction);
    if (defaultAction == 0) return;
    sortRows(1, maxRows(), {SortKey{col, asc}});
    m_lastSortCol = col;
    m_lastSortAsc = asc;
    emit AfterUserSort(col);
}

// ---- user edits --------------------------------------------------------------

void Spread::beginUserEdit(int col, int row)
{
    m_editing = true;
    m_editStart = text(col, row);
    emit EditMode(col, row, 1, false);
}

void Spread::endUserEdit(int col, int row, const QString& newText, bool commit)
{
    if (!m_editing) return;
    const QString before = m_editStart;
    QString taken = newText;
    if (commit && row >= 1 && col >= 1) {
        // A number cell takes a number as its plain value; text that is no
        // number, or a number outside the cell's range, is not taken: the
        // cell keeps its value.
        const CellStyle st = cellStyle(col, row);
        if (st.type.kind == CellTypeNumber) {
            const std::optional<QString> value = NumberCellValue(newText);
            if (!value) {
                commit = false;
            } else if (!value->isEmpty()) {
                if (!NumberInCellRange(*value, st.type.min, st.type.max)) commit = false;
                taken = *value;
            }
        }
    }
    if (commit) setText(col, row, taken);
    const bool changed = text(col, row) != before;
    m_editing = false;
    emit EditMode(col, row, 0, changed);
    if (changed) emit Change(col, row);
}

void Spread::userSelectBlock(int col, int row, int col2, int row2)
{
    emit BlockSelected(std::min(col, col2), std::min(row, row2), std::max(col, col2), std::max(row, row2));
}

void Spread::userButtonClick(int col, int row)
{
    const CellStyle st = cellStyle(col, row);
    if (st.type.kind == CellTypeCheckBox) {
        if (st.locked) return;
        const bool ticked = text(col, row) == QLatin1String("1");
        setText(col, row, ticked ? QStringLiteral("0") : QStringLiteral("1"));
        emit ButtonClicked(col, row, ticked ? 0 : 1);
        emit Change(col, row);
    } else if (st.type.kind == CellTypeButton) {
        emit ButtonClicked(col, row, 0);
    }
}

// ---- model ---------------------------------------------------------------------

int Spread::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : maxRows(); }
int Spread::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : maxCols(); }

QVariant Spread::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int c = index.column() + 1, r = index.row() + 1;
    if (!d->valid(c, r)) return {};
    switch (role) {
    case Qt::DisplayRole: return displayText(c, r);
    case Qt::EditRole: return text(c, r);
    default: return {};
    }
}

QString Spread::colHeaderText(int col) const
{
    if (d->valid(col, 0) && d->hasTextAt(col, 0)) return d->textOf(col, 0);
    if (col == 0) return QString();
    QString s;
    for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

int Spread::colHeaderRows() const { return d->headerRows; }

void Spread::setColHeaderRows(int n)
{
    n = std::clamp(n, 1, 2);
    if (n == d->headerRows) return;
    d->headerRows = n;
    d->upperHeader.assign(std::size_t(n - 1), QStringList());
    d->headerSpans.clear();
    emit rowLayoutChanged(0);
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, maxCols() - 1));
}

QString Spread::colHeaderText(int col, int headerRow) const
{
    if (headerRow < 0 || headerRow >= d->headerRows) return QString();
    if (headerRow == d->headerRows - 1) {
        return d->valid(col, 0) ? d->textOf(col, 0) : QString();
    }
    return d->upperHeader[std::size_t(headerRow)].value(col);
}

void Spread::setColHeaderText(int col, int headerRow, const QString& text)
{
    if (headerRow < 0 || headerRow >= d->headerRows || col < 0 || col > maxCols()) return;
    if (headerRow == d->headerRows - 1) {
        setText(col, 0, text);
        return;
    }
    QStringList& texts = d->upperHeader[std::size_t(headerRow)];
    while (texts.size() <= col) texts.append(QString());
    texts[col] = text;
    if (col >= 1) emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

void Spread::addColHeaderSpan(int col, int headerRow, int numCols, int numRows)
{
    if (headerRow < 0 || headerRow >= d->headerRows) return;
    std::erase_if(d->headerSpans, [&](const Span& sp) { return sp.col == col && sp.row == headerRow; });
    d->headerSpans.push_back({col, headerRow, std::max(1, numCols), std::clamp(numRows, 1, d->headerRows - headerRow)});
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, maxCols() - 1));
}

Spread::Span Spread::colHeaderSpan(int col, int headerRow) const
{
    for (const Span& sp : d->headerSpans)
        if (col >= sp.col && col < sp.col + sp.numCols && headerRow >= sp.row && headerRow < sp.row + sp.numRows) return sp;
    return Span{col, headerRow, 1, 1};
}

QString Spread::rowHeaderText(int row) const
{
    if (d->valid(0, row) && !d->emptyAt(0, row)) return d->textOf(0, row);
    return QString::number(row);
}

QVariant Spread::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? colHeaderText(section + 1) : rowHeaderText(section + 1);
}

Qt::ItemFlags Spread::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const CellStyle st = cellStyle(index.column() + 1, index.row() + 1);
    if (!st.locked && (st.type.kind == CellTypeEdit || st.type.kind == CellTypeNumber) && m_opMode != OpModeReadOnly) f |= Qt::ItemIsEditable;
    return f;
}

std::size_t Spread::memoryBytes() const
{
    std::size_t total = sizeof(Impl) + d->rows.capacity() * sizeof(Row) + d->itemData.capacity() * sizeof(RowItem)
        + d->cols.capacity() * sizeof(Column) + d->cells.capacity() * sizeof(ColumnCells);
    auto textBytes = [](const QString& s) -> std::size_t {
        if (s.isEmpty()) return 0;
        // its characters and the ending NUL (a text may share a block with others)
        return (std::size_t(s.size()) + 1) * 2;
    };
    for (const ColumnCells& cc : d->cells) {
        total += cc.ref.capacity() * sizeof(quint32) + cc.num.capacity() * sizeof(qint64)
            + (cc.back.capacity() + cc.fore.capacity()) * sizeof(CellColour);
        // a shared table counts with the record set it came from
        if (cc.own) total += cc.own->bytes();
    }
    for (const Row& rw : d->rows) {
        if (!rw.x) continue;
        total += sizeof(RowExt);
        if (rw.x->props) total += sizeof(Props);
        total += rw.x->cells.capacity() * sizeof(void*);
        for (const auto& e : rw.x->cells)
            if (e) total += sizeof(CellExt) + textBytes(e->tag);
    }
    return total;
}

// ---- units and number text ---------------------------------------------------------

int colWidthToPx(double width) { return int(std::lround(width * 8.0)); }
double pxToColWidth(int px) { return px / 8.0; }
int rowHeightToPx(double height) { return int(std::lround(height * 4.0 / 3.0)); }
double pxToRowHeight(int px) { return px * 3.0 / 4.0; }

QString formatNumber(double v, int decPlaces, bool showSep)
{
    decPlaces = std::clamp(decPlaces, 0, 10);
    const double r = roundDec(v, decPlaces);
    QString s = QString::number(std::fabs(r), 'f', decPlaces);
    if (showSep) {
        int dot = int(s.indexOf(QLatin1Char('.')));
        if (dot < 0) dot = int(s.size());
        for (int i = dot - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
    }
    if (r < 0) s.prepend(QLatin1Char('-'));
    return s;
}

} // namespace spread
