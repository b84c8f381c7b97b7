#include "grid/Spread.h"

#include "grid/NumberCellInput.h"
#include "grid/SpreadFormula.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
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

struct CellExt {
    Props props;
    QString tag;
    std::unique_ptr<Formula> formula;
    bool hasProps = false;
};

struct Cell {
    QString text;
    std::unique_ptr<CellExt> ext;
};

struct Row {
    std::vector<Cell> cells;        // [0] is the row-header cell
    std::unique_ptr<Props> props;
    P<double> height{-1, 0};
    int formulas = 0;               // formula cells in this row
    bool hidden = false;
    bool pageBreak = false;
    bool selected = false;

    Cell* cell(int c) { return c >= 0 && c < int(cells.size()) ? &cells[std::size_t(c)] : nullptr; }
    const Cell* cell(int c) const { return c >= 0 && c < int(cells.size()) ? &cells[std::size_t(c)] : nullptr; }
    Cell& touch(int c, int width = 0)
    {
        if (c >= int(cells.size())) {
            // a row's cells are made once, for every column, not one at a time
            if (cells.capacity() <= std::size_t(c)) cells.reserve(std::size_t(std::max(c, width)) + 1);
            cells.resize(std::size_t(c) + 1);
        }
        return cells[std::size_t(c)];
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

} // namespace

struct Spread::Impl {
    std::vector<Row> rows;          // rows 1..maxRows at [0..maxRows-1]
    std::vector<Column> cols;       // columns 0..maxCols
    Row header;                     // row 0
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

    // Held back while redraw is off.
    bool dataDirty = false;
    bool rowsDirty = false;
    bool colsDirty = false;
    bool recalcPending = false;

    quint32 next() { return ++seq; }

    Row* row(int r)
    {
        if (r == 0) return &header;
        return r >= 1 && r <= int(rows.size()) ? &rows[std::size_t(r - 1)] : nullptr;
    }
    const Row* row(int r) const { return const_cast<Impl*>(this)->row(r); }
    const Cell* cell(int c, int r) const
    {
        const Row* rw = row(r);
        return rw ? rw->cell(c) : nullptr;
    }
    bool valid(int c, int r) const { return c >= 0 && c < int(cols.size()) && r >= 0 && r <= int(rows.size()); }

    Props& cellProps(int c, int r)
    {
        Cell& cl = row(r)->touch(c);
        if (!cl.ext) cl.ext = std::make_unique<CellExt>();
        cl.ext->hasProps = true;
        return cl.ext->props;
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
        auto consider = [&](const Props* p) {
            if (p && (p->*m).seq && (!best || (p->*m).seq > best->seq)) best = &(p->*m);
        };
        const Row* rw = row(r);
        if (!rw) return nullptr;
        if (const Cell* cl = rw->cell(c); cl && cl->ext && cl->ext->hasProps) consider(&cl->ext->props);
        // a row's settings cover its data cells (and the header row's its captions),
        // never the row-header cell, which keeps the header look
        if (c >= 1 || r == 0) consider(rw->props.get());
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
        if (c == -1 && r == -1) put(sheet);
        else if (c == -1 && r >= 0 && r <= nRows) put(ensure(row(r)->props));
        else if (r == -1 && c >= 0 && c <= nCols) put(ensure(cols[std::size_t(c)].props));
        else if (valid(c, r)) put(cellProps(c, r));
    }

    void invalidateFormulas() { formulaCacheValid = false; }
    const std::vector<std::pair<int, int>>& formulas()
    {
        if (!formulaCacheValid) {
            formulaCells.clear();
            if (formulaCount > 0) {
                for (int r = 1; r <= int(rows.size()); ++r) {
                    const Row& rw = rows[std::size_t(r - 1)];
                    if (!rw.formulas) continue;
                    for (int c = 0; c < int(rw.cells.size()); ++c)
                        if (rw.cells[std::size_t(c)].ext && rw.cells[std::size_t(c)].ext->formula) formulaCells.emplace_back(c, r);
                }
            }
            formulaCacheValid = true;
        }
        return formulaCells;
    }

    Formula* formulaAt(int c, int r)
    {
        Row* rw = row(r);
        Cell* cl = rw ? rw->cell(c) : nullptr;
        return cl && cl->ext ? cl->ext->formula.get() : nullptr;
    }

    void removeFormula(int c, int r)
    {
        Row* rw = row(r);
        Cell* cl = rw ? rw->cell(c) : nullptr;
        if (cl && cl->ext && cl->ext->formula) {
            cl->ext->formula.reset();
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
            if (!rw.formulas) continue;
            for (Cell& cl : rw.cells)
                if (cl.ext && cl.ext->formula) cl.ext->formula->remapRows(mapStart, mapEnd);
        }
        invalidateFormulas();
    }
};

// ---------------------------------------------------------------------------

Spread::Spread(QObject* parent) : QAbstractTableModel(parent), d(std::make_unique<Impl>())
{
    d->cols.resize(1 + 4);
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
        d->rows.resize(std::size_t(n));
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
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), n, old - 1);
        d->cols.resize(std::size_t(n) + 1);
        auto cut = [&](Row& rw) {
            for (int c = n + 1; c < int(rw.cells.size()); ++c)
                if (rw.cells[std::size_t(c)].ext && rw.cells[std::size_t(c)].ext->formula) { --rw.formulas; --d->formulaCount; }
            if (int(rw.cells.size()) > n + 1) rw.cells.resize(std::size_t(n) + 1);
        };
        for (Row& rw : d->rows) cut(rw);
        cut(d->header);
        d->invalidateFormulas();
        endRemoveColumns();
    }
}

int Spread::dataRowCnt() const
{
    const int nCols = maxCols();
    for (int r = maxRows(); r >= 1; --r) {
        const Row& rw = d->rows[std::size_t(r - 1)];
        const int last = std::min(nCols, int(rw.cells.size()) - 1);
        for (int c = 1; c <= last; ++c)
            if (!rw.cells[std::size_t(c)].text.isEmpty()) return r;
    }
    return 0;
}

int Spread::dataColCnt() const
{
    int best = 0;
    for (const Row& rw : d->rows)
        for (int c = std::min(maxCols(), int(rw.cells.size()) - 1); c > best; --c)
            if (!rw.cells[std::size_t(c)].text.isEmpty()) { best = c; break; }
    return best;
}

// ---- text ------------------------------------------------------------------

bool Spread::getText(int col, int row, QString& text) const
{
    text.clear();
    if (!d->valid(col, row)) return false;
    if (const Cell* cl = d->cell(col, row)) text = cl->text;
    return true;
}

QString Spread::text(int col, int row) const
{
    QString t;
    getText(col, row, t);
    return t;
}

double Spread::value(int col, int row) const
{
    const Cell* cl = d->valid(col, row) ? d->cell(col, row) : nullptr;
    return cl ? fastValue(cl->text) : 0;
}

GridNumber Spread::number(int col, int row) const
{
    const Cell* cl = d->valid(col, row) ? d->cell(col, row) : nullptr;
    return cl ? GridNumber::fromText(cl->text) : GridNumber();
}

QString Spread::displayText(int col, int row) const
{
    const Cell* cl = d->valid(col, row) ? d->cell(col, row) : nullptr;
    if (!cl || cl->text.isEmpty()) return QString();
    if (row >= 1 && col >= 1) {
        const P<CellTypeDef>* t = d->resolve(col, row, &Props::type);
        if (t && t->v.kind == CellTypeNumber) {
            if (cl->text.startsWith(QLatin1Char('#'))) return cl->text;
            return GridNumber::fromText(cl->text).format(std::clamp(t->v.decPlaces, 0, 10), t->v.showSep);
        }
    }
    return cl->text;
}

bool Spread::setText(int col, int row, const QString& text)
{
    if (!d->valid(col, row)) return false;
    Row* rw = d->row(row);
    QString stored = text;
    if (row >= 1 && col >= 1) {
        const P<CellTypeDef>* t = d->resolve(col, row, &Props::type);
        if (t && t->v.kind == CellTypeNumber) {
            const int dec = t->v.decPlaces;
            if (!isPlainNumber(text, dec)) {
                QString s = text.trimmed();
                s.remove(QLatin1Char(','));
                // An exact amount is rounded exactly; a double could lose its last digits.
                const auto exact = dec <= Decimal::kScale && !s.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                    ? Decimal::parse(s) : std::nullopt;
                if (exact) {
                    stored = exact->round(dec, RoundRule::HalfAway).toString();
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
        }
    }
    Cell* existing = rw->cell(col);
    if (!existing) {
        if (stored.isEmpty()) return true;
        existing = &rw->touch(col, maxCols());
    }
    if (existing->ext && existing->ext->formula) d->removeFormula(col, row);
    const bool changed = existing->text != stored;
    existing->text = stored;
    if (changed) {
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
    return true;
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

bool Spread::evaluateCell(int col, int row)
{
    Formula* f = d->formulaAt(col, row);
    if (!f) return false;
    Cell* cl = d->row(row)->cell(col);
    bool ok = true;
    const GridNumber v = f->evaluate([this](int c, int r) { return number(c, r); }, &ok);
    const QString nt = ok ? v.text() : QStringLiteral("#REF!");
    if (cl->text == nt) return false;
    cl->text = nt;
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
    const Formula* f = d->formulaAt(col, row);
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
            Cell& cl = rw->touch(c);
            if (!cl.ext) cl.ext = std::make_unique<CellExt>();
            if (!cl.ext->formula) { ++rw->formulas; ++d->formulaCount; }
            cl.ext->formula = std::move(f);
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
        const GridNumber v = f->evaluate(valueOf, &ok);
        Cell* cl = d->row(r)->cell(c);
        const QString nt = ok ? v.text() : QStringLiteral("#REF!");
        state[key(c, r)] = 2;
        if (cl->text != nt) {
            cl->text = nt;
            if (m_reDraw && r >= 1 && c >= 1) emit dataChanged(index(r - 1, c - 1), index(r - 1, c - 1));
            emit Change(c, r);
        }
    };
    valueOf = [&](int c, int r) -> GridNumber {
        if (d->formulaAt(c, r)) {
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
    const Cell* cl = d->valid(col, row) ? d->cell(col, row) : nullptr;
    return cl && cl->ext ? cl->ext->tag : QString();
}

void Spread::setCellTag(int col, int row, const QString& tag)
{
    if (!d->valid(col, row)) return;
    Cell& cl = d->row(row)->touch(col);
    if (!cl.ext) {
        if (tag.isEmpty()) return;
        cl.ext = std::make_unique<CellExt>();
    }
    cl.ext->tag = tag;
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
    if (rw->height.seq > d->allRowsHeight.seq) return rw->height.v;
    return row == 0 ? std::max(d->allRowsHeight.v, kDefaultRowHeight) : d->allRowsHeight.v;
}

void Spread::setRowHeight(int row, double height)
{
    if (row == -1) {
        d->allRowsHeight = {height, d->next()};
    } else {
        Row* rw = d->row(row);
        if (!rw) return;
        rw->height = {height, d->next()};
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
        if (mode == MergeNone || row <= 1 || row > maxRows() || text(c, row - 1) != text(c, row)) return false;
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
    std::vector<Row> out;
    out.reserve(std::size_t(old + added));
    std::size_t k = 0;
    for (int r = 1; r <= old + 1; ++r) {
        while (k < runs.size() && runs[k].first == r) {
            for (int i = 0; i < runs[k].second; ++i) out.emplace_back();
            ++k;
        }
        while (k < runs.size() && runs[k].first < r) ++k;   // out-of-order positions are skipped
        if (r <= old) out.push_back(std::move(d->rows[std::size_t(r - 1)]));
    }
    d->rows = std::move(out);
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
    {
        std::vector<Row> fresh(static_cast<std::size_t>(count));
        d->rows.insert(d->rows.begin() + (row - 1), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    }
    endInsertRows();
    beginRemoveRows(QModelIndex(), n, n + count - 1);
    for (int i = 0; i < count; ++i) {
        d->formulaCount -= d->rows.back().formulas;
        d->rows.pop_back();
    }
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
    d->rows.erase(d->rows.begin() + (row - 1), d->rows.begin() + (row - 1 + count));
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
    for (int r = r1; r <= r2; ++r) {
        Row* rw = d->row(r);
        if (!rw) continue;
        if (!dataOnly && wholeRows && r >= 1) {
            // a cleared row is a plain row again: its settings and its row-header
            // mark (a sub-total tag) go with its cells
            rw->props.reset();
            if (Cell* h = rw->cell(0); h && h->ext && !h->ext->formula) h->ext.reset();
        }
        const int last = std::min(c2, int(rw->cells.size()) - 1);
        for (int c = std::max(c1, 0); c <= last; ++c) {
            Cell& cl = rw->cells[std::size_t(c)];
            cl.text.clear();
            if (cl.ext) {
                if (cl.ext->formula) { cl.ext->formula.reset(); --rw->formulas; --d->formulaCount; }
                if (!dataOnly) cl.ext.reset();
            }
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
    std::vector<int> order(std::size_t(row2 - row1 + 1));
    std::iota(order.begin(), order.end(), row1);
    std::vector<bool> numeric;
    for (const SortKey& k : keys) {
        const P<CellTypeDef>* t = d->resolve(k.col, row1, &Props::type);
        numeric.push_back(t && t->v.kind == CellTypeNumber);
    }
    auto cmp = [&](int a, int b) {
        for (int i = 0; i < keys.size(); ++i) {
            const SortKey& k = keys[i];
            const Cell* ca = d->cell(k.col, a);
            const Cell* cb = d->cell(k.col, b);
            const QString ta = ca ? ca->text : QString(), tb = cb ? cb->text : QString();
            if (ta.isEmpty() != tb.isEmpty()) return tb.isEmpty();   // empty cells last
            int c = 0;
            if (numeric[std::size_t(i)]) {
                const double va = fastValue(ta), vb = fastValue(tb);
                c = va < vb ? -1 : (va > vb ? 1 : 0);
            } else {
                c = ta.compare(tb);
            }
            if (c != 0) return k.ascending ? c < 0 : c > 0;
        }
        return false;
    };
    std::stable_sort(order.begin(), order.end(), cmp);
    beginResetModel();
    std::vector<Row> moved;
    moved.reserve(order.size());
    for (int r : order) moved.push_back(std::move(d->rows[std::size_t(r - 1)]));
    for (std::size_t i = 0; i < moved.size(); ++i) d->rows[std::size_t(row1 - 1) + i] = std::move(moved[i]);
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
                const double v = value->toDouble();
                if (v < st.type.min || v > st.type.max) commit = false;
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
    const Cell* cl = d->cell(col, 0);
    if (cl && !cl->text.isEmpty()) return cl->text;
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
        const Cell* cl = d->cell(col, 0);
        return cl ? cl->text : QString();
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
    const Cell* cl = d->cell(0, row);
    if (cl && !cl->text.isEmpty()) return cl->text;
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
    std::size_t total = sizeof(Impl) + d->rows.capacity() * sizeof(Row) + d->cols.capacity() * sizeof(Column);
    auto textBytes = [](const QString& s) -> std::size_t {
        if (s.isEmpty()) return 0;
        // header of the shared text block, its characters, and the allocator's rounding
        return (16 + (std::size_t(s.capacity()) + 1) * 2 + 15) / 16 * 16;
    };
    for (const Row& rw : d->rows) {
        total += rw.cells.capacity() * sizeof(Cell);
        if (rw.props) total += sizeof(Props);
        for (const Cell& cl : rw.cells) {
            total += textBytes(cl.text);
            if (cl.ext) total += sizeof(CellExt) + textBytes(cl.ext->tag);
        }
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
