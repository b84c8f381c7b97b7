#pragma once
// The anchor the list windows are measured against: a plain Qt program's
// table of a query's result, written without any layer of ours. MariaDB
// Connector/C streams the statement (mysql_use_result); a minimal
// QAbstractTableModel keeps every value of the result in one place: the
// texts in one UTF-16 array (an offset per value into it, decoded with the
// same CP949 table decoder as ours, trailing blanks dropped), the numbers
// (integer and decimal columns) as exact integers in thousandths. A plain
// QTableView shows the chosen columns, numbers with thousands separators,
// the rows in alternating colours, an optional total row (bold, coloured)
// summed while fetching. Every text is handed to the view as a view into the
// array (QString::fromRawData: no copy per data() call). A header click sorts
// the model itself (sort): a permutation of the rows, ordered stably as our
// grid orders a column (texts by their UTF-16 units, numbers by value, empty
// values last in either direction); column -1 restores the fetched order.
#include "core/text/Cp949.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <cstdlib>
#include <new>
#include <mysql.h>
#include <vector>

namespace bench {

class ArenaModel : public QAbstractTableModel {
public:
    // A shown column: the result's field it shows, its caption, and how.
    struct Shown {
        int field = 0;
        QString caption;
        int decimals = -1;        // a number shown with separators and these decimals; -1: as the text
        bool colourMark = false;  // "■" in the colour the field holds (a Windows RGB value)
        bool blankRepeats = false;// a value equal to the row above's shows blank (a merged run)
    };

    ArenaModel(std::vector<Shown> shown, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_shown(std::move(shown)), m_sums(m_shown.size(), 0)
    {
    }
    ~ArenaModel() override { std::free(m_text); }
    ArenaModel(const ArenaModel&) = delete;
    ArenaModel& operator=(const ArenaModel&) = delete;

    // Rows whose `field` holds "1" are drawn in red (-1: none).
    void setRedRowField(int field) { m_redField = field; }
    // A total row after the rows: `label` in the first shown column and the
    // sums of the shown number columns.
    void setTotalRow(const QString& label) { m_totalLabel = label; }

    // Streams the statement's result in; false on failure.
    bool fetch(MYSQL* m, const QByteArray& sql)
    {
        beginResetModel();
        m_used = 0;
        m_offsets.assign(1, 0);
        m_numbers.clear();
        m_order.clear();
        m_rows = 0;
        const bool ok = read(m, sql);
        m_sums.assign(m_shown.size(), 0);
        if (!m_totalLabel.isEmpty())
            for (std::size_t k = 0; k < m_shown.size(); ++k)
                if (m_shown[k].decimals >= 0 && m_slot[std::size_t(m_shown[k].field)] < 0)
                    for (int r = 0; r < m_rows; ++r) m_sums[k] += number(r, m_shown[k].field);
        endResetModel();
        return ok;
    }

    int rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows + (m_totalLabel.isEmpty() ? 0 : 1);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_shown.size()); }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // A first click on a header sorts ascending, as our grid's does.
        if (role == Qt::InitialSortOrderRole) return int(Qt::AscendingOrder);
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Horizontal) return m_shown[std::size_t(section)].caption;
        return QString::number(section + 1);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const bool total = index.row() == m_rows;
        const int r = total ? m_rows : sourceRow(index.row());
        const Shown& s = m_shown[std::size_t(index.column())];
        switch (role) {
        case Qt::DisplayRole:
            if (total) {
                if (index.column() == 0) return m_totalLabel;
                return s.decimals >= 0 ? format(m_sums[std::size_t(index.column())], s.decimals) : QString();
            }
            if (s.colourMark) return QStringLiteral("■");
            if (s.blankRepeats && index.row() > 0 && text(r, s.field) == text(sourceRow(index.row() - 1), s.field)) return QString();
            if (s.decimals >= 0) return format(number(r, s.field), s.decimals);
            return view(text(r, s.field));
        case Qt::TextAlignmentRole:
            return s.decimals >= 0 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        case Qt::BackgroundRole:
            if (total) return QBrush(QColor(224, 240, 224));
            if (s.colourMark) return QBrush(windowsColour(number(r, s.field) / 1000));
            return {};
        case Qt::ForegroundRole:
            if (total) return {};
            if (s.colourMark) return QBrush(windowsColour(number(r, s.field) / 1000));
            if (m_redField >= 0 && (m_slot[std::size_t(m_redField)] < 0 ? number(r, m_redField) == 1000 : text(r, m_redField) == u"1"))
                return QBrush(QColor(255, 0, 0));
            return {};
        case Qt::FontRole:
            if (total) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default: return {};
        }
    }

    // The fetched row shown at row `r` (the rows as fetched until sorted).
    int sourceRow(int r) const { return m_order.empty() ? r : m_order[std::size_t(r)]; }

    // Orders the rows by the shown column (see above); -1: as fetched. The
    // total row stays last; the view's current cell and selection follow
    // their rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        if (column >= int(m_shown.size())) return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<int> shownBefore;
        if (!before.isEmpty()) {
            shownBefore.resize(std::size_t(m_rows));
            for (int r = 0; r < m_rows; ++r) shownBefore[std::size_t(r)] = sourceRow(r);
        }
        if (column < 0) {
            m_order.clear();
        } else {
            m_order.resize(std::size_t(m_rows));
            std::iota(m_order.begin(), m_order.end(), 0);
            const int field = m_shown[std::size_t(column)].field;
            const bool asc = order == Qt::AscendingOrder;
            if (m_slot[std::size_t(field)] < 0) {
                std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                    const qint64 va = number(a, field), vb = number(b, field);
                    return asc ? va < vb : va > vb;
                });
            } else {
                // The column's texts read once, as views.
                std::vector<QStringView> keys(static_cast<std::size_t>(m_rows));
                for (int r = 0; r < m_rows; ++r) keys[std::size_t(r)] = text(r, field);
                std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                    const QStringView ka = keys[std::size_t(a)], kb = keys[std::size_t(b)];
                    if (ka.isEmpty() != kb.isEmpty()) return kb.isEmpty();
                    const int c = ka.compare(kb);
                    return asc ? c < 0 : c > 0;
                });
            }
        }
        if (!before.isEmpty()) {
            std::vector<int> shownAt(static_cast<std::size_t>(m_rows));
            for (int r = 0; r < m_rows; ++r) shownAt[std::size_t(sourceRow(r))] = r;
            QModelIndexList after;
            after.reserve(before.size());
            for (const QModelIndex& i : before)
                after << (i.row() < m_rows ? index(shownAt[std::size_t(shownBefore[std::size_t(i.row())])], i.column()) : i);
            changePersistentIndexList(before, after);
        }
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // A value as the model keeps it: the text of a text field (a number
    // field's digits are made for the asker), the thousandths of a number.
    QStringView text(int r, int field) const
    {
        const int slot = m_slot[std::size_t(field)];
        if (slot < 0) return {};
        const std::size_t i = std::size_t(r) * std::size_t(m_textFields) + std::size_t(slot);
        return QStringView(m_text + m_offsets[i], qsizetype(m_offsets[i + 1] - m_offsets[i]));
    }
    qint64 number(int r, int field) const
    {
        const int slot = -1 - m_slot[std::size_t(field)];
        return slot < 0 ? 0 : m_numbers[std::size_t(r) * std::size_t(m_numberFields) + std::size_t(slot)];
    }
    std::size_t bytes() const
    {
        return m_capacity * sizeof(char16_t) + m_offsets.capacity() * sizeof(std::uint32_t) + m_numbers.capacity() * sizeof(qint64);
    }

    // Thousandths as a number cell shows them: `decimals` decimals (half away
    // from zero), thousands separators.
    static QString format(qint64 units, int decimals)
    {
        const bool negative = units < 0;
        quint64 mag = quint64(negative ? -units : units);
        static const quint64 step[] = {1000, 100, 10, 1};
        const quint64 s = step[decimals < 0 ? 0 : (decimals > 3 ? 3 : decimals)];
        mag = (mag + s / 2) / s;   // in units of the last decimal shown
        const int dec = decimals < 0 ? 0 : (decimals > 3 ? 3 : decimals);
        quint64 pow = 1;
        for (int i = 0; i < dec; ++i) pow *= 10;
        quint64 whole = mag / pow;
        const quint64 frac = mag % pow;
        char16_t buf[40];
        int n = 40;
        if (dec > 0) {
            quint64 f = frac;
            for (int i = 0; i < dec; ++i) {
                buf[--n] = char16_t(u'0' + f % 10);
                f /= 10;
            }
            buf[--n] = u'.';
        }
        int digits = 0;
        do {
            if (digits > 0 && digits % 3 == 0) buf[--n] = u',';
            buf[--n] = char16_t(u'0' + whole % 10);
            whole /= 10;
            ++digits;
        } while (whole > 0);
        if (negative && mag != 0) buf[--n] = u'-';
        return QString(reinterpret_cast<const QChar*>(buf + n), 40 - n);
    }

private:
    // A text of the array as a QString that refers to it (no copy).
    static QString view(QStringView t) { return QString::fromRawData(t.data(), t.size()); }

    static QColor windowsColour(qint64 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

    static bool isNumberType(enum_field_types t)
    {
        switch (t) {
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_INT24: return true;
        default: return false;
        }
    }

    // An integer or decimal's text in exact thousandths.
    static qint64 units(const char* p, unsigned long len)
    {
        unsigned long i = 0;
        const bool negative = len > 0 && p[0] == '-';
        if (negative) ++i;
        qint64 v = 0;
        for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i) v = v * 10 + (p[i] - '0');
        int decimals = 0;
        if (i < len && p[i] == '.')
            for (++i; i < len && p[i] >= '0' && p[i] <= '9' && decimals < 3; ++i, ++decimals) v = v * 10 + (p[i] - '0');
        for (; decimals < 3; ++decimals) v *= 10;
        return negative ? -v : v;
    }

    void grow(std::size_t need)
    {
        const std::size_t cap = std::max(need + 4096, m_capacity + m_capacity / 2);
        auto* p = static_cast<char16_t*>(std::realloc(m_text, cap * sizeof(char16_t)));
        if (!p) throw std::bad_alloc();
        m_text = p;
        m_capacity = cap;
    }

    bool read(MYSQL* m, const QByteArray& sql)
    {
        if (!m || mysql_real_query(m, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) return false;
        MYSQL_RES* res = mysql_use_result(m);
        if (!res) return false;
        const int fields = int(mysql_num_fields(res));
        const MYSQL_FIELD* f = mysql_fetch_fields(res);
        m_slot.assign(std::size_t(fields), 0);
        m_textFields = m_numberFields = 0;
        for (int j = 0; j < fields; ++j) m_slot[std::size_t(j)] = isNumberType(f[j].type) ? -1 - m_numberFields++ : m_textFields++;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            for (int j = 0; j < fields; ++j) {
                if (m_slot[std::size_t(j)] < 0) {
                    m_numbers.push_back(row[j] ? units(row[j], len[j]) : 0);
                    continue;
                }
                // The array grows by half again when full (realloc: a large
                // block is moved by remapping, not copied); the units past
                // m_used are room.
                const std::size_t at = m_used;
                if (m_capacity < at + len[j]) grow(at + len[j]);
                std::size_t n = row[j] ? cp949::decodeInto(row[j], len[j], m_text + at) : 0;
                while (n > 0 && m_text[at + n - 1] == u' ') --n;
                m_used = at + n;
                m_offsets.push_back(std::uint32_t(m_used));
            }
            ++m_rows;
        }
        const bool ok = mysql_errno(m) == 0;
        mysql_free_result(res);
        return ok;
    }

    std::vector<Shown> m_shown;
    int m_redField = -1;
    QString m_totalLabel;
    std::vector<int> m_slot;   // per field: text slot (>= 0) or -1 - number slot
    int m_textFields = 0, m_numberFields = 0;
    char16_t* m_text = nullptr;   // m_capacity units, m_used of them filled
    std::size_t m_capacity = 0, m_used = 0;
    std::vector<std::uint32_t> m_offsets;
    std::vector<qint64> m_numbers;
    std::vector<qint64> m_sums;
    std::vector<int> m_order;   // the fetched row of each shown row; empty: as fetched
    int m_rows = 0;
};

} // namespace bench
