#pragma once
// The baselines' grid: a minimal QAbstractTableModel under a plain QTableView,
// written as a Qt program would without our grid. One QString per value, row
// after row; number columns are shown with thousands separators and their
// decimals; rows may be marked as sub-total rows (bold, their own colour) and
// the last row as the total row.
#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <vector>

namespace bench {

// An amount's text ("-1234.5", as the server sends a DECIMAL) in exact
// thousandths; text that is not such a number reads 0.
inline qint64 PlainUnits(QStringView t)
{
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == u'-';
    if (negative) ++i;
    qint64 v = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) v = v * 10 + (t[i].unicode() - u'0');
    int decimals = 0;
    if (i < t.size() && t[i] == u'.')
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9' && decimals < 3; ++i, ++decimals) v = v * 10 + (t[i].unicode() - u'0');
    for (; decimals < 3; ++decimals) v *= 10;
    return negative ? -v : v;
}

// Thousandths as plain text with three decimals.
inline QString PlainUnitsText(qint64 units)
{
    const qint64 mag = units < 0 ? -units : units;
    return (units < 0 ? QStringLiteral("-") : QString()) + QString::number(mag / 1000) + QLatin1Char('.')
        + QString::number(mag % 1000).rightJustified(3, QLatin1Char('0'));
}

class PlainTableModel : public QAbstractTableModel {
public:
    enum RowKind : unsigned char { Plain = 0, SubTotal = 1, Total = 2 };

    explicit PlainTableModel(int columns, QObject* parent = nullptr) : QAbstractTableModel(parent), m_cols(columns), m_decimals(columns, -1) {}

    // A number column with its decimals.
    void setNumberColumn(int col, int decimals) { m_decimals[std::size_t(col)] = decimals; }

    // Filling: the rows are replaced; appended value by value, then the model
    // is reset once.
    void reserveRows(std::size_t rows) { m_values.reserve(rows * std::size_t(m_cols)); m_kinds.reserve(rows); }
    void append(QString v) { m_values.push_back(std::move(v)); }
    void endRow(RowKind kind = Plain) { m_kinds.push_back(kind); }
    void beginFill()
    {
        beginResetModel();
        m_values.clear();
        m_kinds.clear();
    }
    void endFill() { endResetModel(); }
    int rows() const { return int(m_kinds.size()); }
    // Rewrites one value of a filled row, as an edit does; `notify` false
    // leaves the signal to a later changed() over a whole block.
    void setText(int r, int c, QString v, bool notify = true)
    {
        m_values[std::size_t(r) * std::size_t(m_cols) + std::size_t(c)] = std::move(v);
        if (notify) emit dataChanged(index(r, c), index(r, c));
    }
    void changed(int r1, int c1, int r2, int c2) { emit dataChanged(index(r1, c1), index(r2, c2)); }
    const QString& at(int r, int c) const { return m_values[std::size_t(r) * std::size_t(m_cols) + std::size_t(c)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const int r = index.row(), c = index.column();
        return cellData(at(r, c), m_decimals[std::size_t(c)], RowKind(m_kinds[std::size_t(r)]), role);
    }

    // What a cell shows for `role`: its value (a number, decimals >= 0, with
    // separators), its alignment, and the colour and weight of its row's kind.
    // Text: a QString (shown as it is) or a QStringView.
    template <class Text> static QVariant cellData(const Text& v, int decimals, RowKind kind, int role)
    {
        switch (role) {
        case Qt::DisplayRole:
            if (decimals < 0 || v.isEmpty()) return QVariant(textOf(v));
            return locale().toString(v.toDouble(), 'f', decimals);
        case Qt::TextAlignmentRole:
            return decimals >= 0 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        case Qt::BackgroundRole:
            if (kind == SubTotal) return QBrush(QColor(224, 255, 224));
            if (kind == Total) return QBrush(QColor(224, 240, 224));
            return {};
        case Qt::FontRole:
            if (kind != Plain) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default: return {};
        }
    }

    static const QString& textOf(const QString& v) { return v; }
    static QString textOf(QStringView v) { return v.toString(); }

    static const QLocale& locale()
    {
        static const QLocale l(QLocale::English);
        return l;
    }

private:
    int m_cols;
    std::vector<int> m_decimals;
    std::vector<QString> m_values;
    std::vector<unsigned char> m_kinds;
};

// The same look, its cells referring to the values of a result decoded into
// one buffer beforehand (PlainFetch.h's PlainResult, which must outlive the
// model) or to texts the fill made: a fill copies no value it shows as it
// came (the way our grid shares a record set's texts).
class PlainRefModel : public QAbstractTableModel {
public:
    using RowKind = PlainTableModel::RowKind;

    PlainRefModel(int columns, QObject* parent = nullptr) : QAbstractTableModel(parent), m_cols(columns), m_decimals(columns, -1) {}

    void setNumberColumn(int col, int decimals) { m_decimals[std::size_t(col)] = decimals; }

    void beginFill(const struct PlainResult* result, std::size_t rows)
    {
        beginResetModel();
        m_result = result;
        m_cells.clear();
        m_kinds.clear();
        m_own.clear();
        m_cells.reserve(rows * std::size_t(m_cols));
        m_kinds.reserve(rows);
    }
    // Value (r, f) of the result, a text of the fill's own, an empty cell.
    void appendValue(int r, int f);
    void appendText(QString v)
    {
        m_own.push_back(std::move(v));
        m_cells.push_back(-2 - qint64(m_own.size() - 1));
    }
    void appendEmpty() { m_cells.push_back(-1); }
    void endRow(RowKind kind = PlainTableModel::Plain) { m_kinds.push_back(kind); }
    void endFill() { endResetModel(); }
    int rows() const { return int(m_kinds.size()); }
    QStringView at(int r, int c) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const int r = index.row(), c = index.column();
        return PlainTableModel::cellData(at(r, c), m_decimals[std::size_t(c)], RowKind(m_kinds[std::size_t(r)]), role);
    }

private:
    int m_cols;
    std::vector<int> m_decimals;
    const struct PlainResult* m_result = nullptr;
    std::vector<qint64> m_cells;   // >= 0 a value's number in the result, -1 empty, -2 - i own text i
    std::vector<QString> m_own;
    std::vector<unsigned char> m_kinds;
};

} // namespace bench
