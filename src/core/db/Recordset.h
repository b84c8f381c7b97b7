#pragma once
// The disconnected, all-text record set every query answers with. It lives in
// memory only: closing or reopening the connection never touches it, and
// nothing written into it reaches the server.
//
// The values lie in one text table (TextTable.h) instead of one allocation
// each. A value read out is a text of its own (`rawValue`, a field's Value),
// or a view of it while the record set lives (`view`); a grid filled from a
// record set shares the table (`table`, `valueNumber`) and copies no text.
#include "core/text/TextTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstddef>
#include <memory>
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
    void appendValue(QStringView v) { m_table->append(v); }
    // A value from the database's CP949 bytes: up to the first NUL, trailing
    // blanks removed (none and "" give the empty text).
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
    int RecordCount() const { return m_filtered ? int(m_view.size()) : m_rows; }
    // Rows of the whole set, filter or not.
    int rowCount() const { return m_rows; }
    // EOF/BOF are C macros, hence these names.
    bool isEOF() const { return m_state != adStateOpen || m_pos >= RecordCount(); }
    bool isBOF() const { return m_state != adStateOpen || m_pos < 0 || RecordCount() == 0; }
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

    // A value by row and column of the whole set, ignoring filter and position;
    // the view is valid while the record set is open.
    QString rawValue(int row, int col) const { return view(row, col).toString(); }
    QStringView view(int row, int col) const { return m_table->view(valueNumber(row, col)); }
    bool isEmptyValue(int row, int col) const { return m_table->isEmpty(valueNumber(row, col)); }
    // rawValue(row, col).toLongLong(), read without making the text of a
    // value kept as a number (an identity, a count).
    qint64 wholeNumber(int row, int col) const;
    // The table of the values (shared by whoever shows them) and the number of
    // a value in it; the table stays while anyone holds it, the record set
    // closed or not.
    const std::shared_ptr<const TextTable>& table() const { return m_shared; }
    qsizetype valueNumber(int row, int col) const { return qsizetype(row) * m_columns.size() + col; }

private:
    friend class Field;
    QString current(int col) const;

    QVector<Column> m_columns;
    QHash<QString, int> m_index;     // lower-cased name -> first column with it
    std::shared_ptr<TextTable> m_table = std::make_shared<TextTable>();
    std::shared_ptr<const TextTable> m_shared = m_table;   // the same table, for the readers
    // The row of a visible position.
    int visibleRow(qsizetype pos) const { return m_filtered ? m_view.at(pos) : int(pos); }
    int m_rows = 0;                  // rows committed
    bool m_filtered = false;         // a filter is set: m_view lists the visible rows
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
