#pragma once
// The disconnected, all-text record set every query answers with. It lives in
// memory only: closing or reopening the connection never touches it, and
// nothing written into it reaches the server.
//
// Values decoded from the server share a few large text blocks (TextBlocks.h)
// instead of one allocation each; a value copied out (into a grid cell, a
// list) shares its block too, and keeps it alive after the record set is gone.
#include "core/text/TextBlocks.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

// One column of the current row.
class Field {
public:
    Field(const Recordset* rs, int index) : m_rs(rs), m_index(index) {}
    QString Name() const;
    // The value of the current row; error 3021 when there is no current row.
    QString Value() const;
    int DefinedSize() const;
    int index() const { return m_index; }
    operator QString() const { return Value(); }

private:
    const Recordset* m_rs;
    int m_index;
};

class Recordset {
public:
    static constexpr int adStateClosed = 0;
    static constexpr int adStateOpen = 1;

    struct Column {
        QString name;
        int definedSize = 0;
    };

    Recordset() = default;
    explicit Recordset(QVector<Column> columns);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Building: append rows of exactly columnCount() values, then commit.
    void reserveRows(qsizetype rows) { m_pages.reserve(std::size_t(rows * m_columns.size() >> kPageBits) + 1); }
    void appendValue(QString v) { slotForAppend() = std::move(v); }
    // A value from the database's CP949 bytes: up to the first NUL, trailing
    // blanks removed (none and "" give the empty text), in the shared blocks.
    void appendDecoded(const char* bytes, std::size_t len);
    void commitRows();

    // Fields by name (letter case ignored) or by position from 0; error 3265
    // when there is no such column.
    Field Fields(const QString& name) const;
    Field Fields(int index) const;
    int FieldCount() const { return int(m_columns.size()); }
    const QVector<Column>& columns() const { return m_columns; }
    // Index of a column by name (letter case ignored), -1 when missing.
    int columnIndex(const QString& name) const;
    // Shorthand for Fields(name).Value().
    QString operator[](const QString& name) const { return Fields(name).Value(); }
    QString value(int index) const { return Fields(index).Value(); }

    // Rows visible under the current filter.
    int RecordCount() const { return int(m_view.size()); }
    // EOF/BOF are C macros, hence these names.
    bool isEOF() const { return m_state != adStateOpen || m_pos >= m_view.size(); }
    bool isBOF() const { return m_state != adStateOpen || m_pos < 0 || m_view.isEmpty(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Position among the visible rows, from 0.
    int AbsolutePosition() const { return int(m_pos); }

    // One-column criterion "col = 'text'" or "col = 12", searched forward from
    // the current row; leaves EOF true when nothing matches. Answers whether found.
    bool Find(const QString& criteria);
    // A criterion of clauses "col op value" joined by AND / OR (op: = <> < > <= >= LIKE,
    // LIKE with * or % wildcards); the empty text removes the filter. Moves to the first row.
    void Filter(const QString& criteria);
    const QString& filterText() const { return m_filter; }

    int State() const { return m_state; }
    void Close();

    // A value by row and column of the whole set, ignoring filter and position.
    const QString& rawValue(int row, int col) const { return at(qsizetype(row) * m_columns.size() + col); }

private:
    friend class Field;
    const QString& current(int col) const;
    // Values live in pages of 4096, row-major, so that a large result never
    // moves while it grows. A page's values are made as they are appended and
    // let go of all at once (releaseValues), which leaves them empty: the page
    // is then freed without them.
    static constexpr int kPageBits = 12;
    static constexpr qsizetype kPageSize = qsizetype(1) << kPageBits;
    struct PageFree {
        void operator()(QString* p) const { ::operator delete(p); }
    };
    using Page = std::unique_ptr<QString, PageFree>;
    const QString& at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_count);
        return m_pages[std::size_t(i >> kPageBits)].get()[i & (kPageSize - 1)];
    }
    void releaseValues();
    QString& slotForAppend()
    {
        const qsizetype k = m_count & (kPageSize - 1);
        if (k == 0) m_pages.emplace_back(static_cast<QString*>(::operator new(sizeof(QString) * std::size_t(kPageSize))));
        ++m_count;
        return *new (m_pages.back().get() + k) QString();
    }

    QVector<Column> m_columns;
    QHash<QString, int> m_index;     // lower-cased name -> first column with it
    std::vector<Page> m_pages;
    qsizetype m_count = 0;           // values appended
    TextBlocks m_blocks;             // after the values: it goes first and hands them their references
    QVector<int> m_view;             // visible row numbers, in order
    qsizetype m_pos = 0;
    QString m_filter;
    int m_state = adStateOpen;
};

// Releases a record set right after use.
inline void CloseRecordset(RecordsetPtr& rs)
{
    if (rs) rs->Close();
    rs.reset();
}
