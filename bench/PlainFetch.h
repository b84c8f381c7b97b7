#pragma once
// The baselines' way to the server: MariaDB Connector/C called directly, no
// layer of ours. A connection of its own (latin1, so CP949 bytes arrive as
// they are stored), the result streamed (mysql_use_result), and the values
// decoded from CP949 with the same table decoder our record set uses, either
// into one buffer per result or into one QString per value.
#include "BenchServer.h"
#include "PlainModel.h"
#include "core/text/Cp949.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <mysql.h>
#include <vector>

namespace bench {

class PlainConnection {
public:
    // timeoutSeconds > 0: reads and writes wait at most that long, as the
    // program's connection does (every read of the socket then polls first).
    explicit PlainConnection(const QString& db = QString(), unsigned int timeoutSeconds = 0)
    {
        m_conn = mysql_init(nullptr);
        mysql_options(m_conn, MYSQL_SET_CHARSET_NAME, "latin1");
        if (timeoutSeconds > 0) {
            mysql_options(m_conn, MYSQL_OPT_READ_TIMEOUT, &timeoutSeconds);
            mysql_options(m_conn, MYSQL_OPT_WRITE_TIMEOUT, &timeoutSeconds);
        }
        const QByteArray sock = BenchServer::socketPath().toUtf8(), name = db.toUtf8();
        if (!mysql_real_connect(m_conn, nullptr, "root", nullptr, db.isEmpty() ? nullptr : name.constData(), 0, sock.constData(), 0)) {
            mysql_close(m_conn);
            m_conn = nullptr;
        }
    }
    ~PlainConnection()
    {
        if (m_conn) mysql_close(m_conn);
    }
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;
    MYSQL* get() const { return m_conn; }
    bool ok() const { return m_conn != nullptr; }

    // A statement without a result; the rows it changed, -1 on failure.
    long execute(const QByteArray& sql) const
    {
        if (!m_conn || mysql_real_query(m_conn, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) return -1;
        if (MYSQL_RES* r = mysql_store_result(m_conn)) mysql_free_result(r);
        return long(mysql_affected_rows(m_conn));
    }
    long execute(const QString& sql) const { return execute(cp949::encode(sql)); }

private:
    MYSQL* m_conn = nullptr;
};

// A result decoded into one UTF-16 buffer: value (r, c) is the units from
// offsets[r * fields + c] to the next offset.
struct PlainResult {
    int fields = 0;
    int rows = 0;
    QStringList names;                    // the columns' names
    std::vector<char16_t> text;
    std::vector<std::uint32_t> offsets;   // rows * fields + 1
    QStringView value(int r, int c) const
    {
        const std::size_t i = std::size_t(r) * std::size_t(fields) + std::size_t(c);
        return QStringView(text.data() + offsets[i], qsizetype(offsets[i + 1] - offsets[i]));
    }
    QString string(int r, int c) const { return value(r, c).toString(); }
    // Empties the result for the next statement's rows, keeping the memory it
    // has (as a list refilled by its window's query again).
    void clear()
    {
        fields = rows = 0;
        names.clear();
        text.clear();
        offsets.assign(1, 0);
    }
    // Appends a fetched row, its values decoded (the buffer grows by doubling).
    void appendRow(MYSQL_ROW row, const unsigned long* len, int n)
    {
        fields = n;
        for (int j = 0; j < n; ++j) {
            const std::size_t at = text.size();
            if (text.capacity() < at + len[j]) text.reserve(std::max(text.capacity() * 2, at + len[j] + 4096));
            text.resize(at + len[j]);
            const std::size_t used = row[j] ? cp949::decodeInto(row[j], len[j], text.data() + at) : 0;
            text.resize(at + used);
            offsets.push_back(std::uint32_t(text.size()));
        }
        ++rows;
    }
};

// Streams the statement's result row by row into perRow(row, lengths,
// fields); false on failure. `names` (when given) receives the columns' names.
template <class PerRow> bool FetchStreamed(MYSQL* m, const QByteArray& sql, PerRow&& perRow, QStringList* names = nullptr)
{
    if (!m || mysql_real_query(m, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) return false;
    MYSQL_RES* res = mysql_use_result(m);
    if (!res) return false;
    const int fields = int(mysql_num_fields(res));
    if (names) {
        const MYSQL_FIELD* f = mysql_fetch_fields(res);
        for (int j = 0; j < fields; ++j) names->append(QString::fromLatin1(f[j].name));
    }
    while (MYSQL_ROW row = mysql_fetch_row(res)) perRow(row, mysql_fetch_lengths(res), fields);
    const bool ok = mysql_errno(m) == 0;
    mysql_free_result(res);
    return ok;
}

// Streams the statement's result into one buffer; false on failure.
inline bool FetchIntoBuffer(MYSQL* m, const QByteArray& sql, PlainResult& out)
{
    out = PlainResult();
    out.offsets.push_back(0);
    return FetchStreamed(m, sql, [&](MYSQL_ROW row, const unsigned long* len, int fields) { out.appendRow(row, len, fields); }, &out.names);
}
inline bool FetchIntoBuffer(MYSQL* m, const QString& sql, PlainResult& out) { return FetchIntoBuffer(m, cp949::encode(sql), out); }

// Streams the statement's result into one QString per value, row after row;
// false on failure.
inline bool FetchIntoStrings(MYSQL* m, const QByteArray& sql, std::vector<QString>& values, int& fields)
{
    values.clear();
    return FetchStreamed(m, sql, [&](MYSQL_ROW row, const unsigned long* len, int n) {
        fields = n;
        for (int j = 0; j < n; ++j) values.push_back(cp949::decode(row[j], len[j]));
    });
}
inline bool FetchIntoStrings(MYSQL* m, const QString& sql, std::vector<QString>& values, int& fields)
{
    return FetchIntoStrings(m, cp949::encode(sql), values, fields);
}

inline void PlainRefModel::appendValue(int r, int f)
{
    const std::size_t i = std::size_t(r) * std::size_t(m_result->fields) + std::size_t(f);
    m_cells.push_back(m_result->offsets[i + 1] == m_result->offsets[i] ? -1 : qint64(i));
}

inline QStringView PlainRefModel::at(int r, int c) const
{
    const qint64 k = m_cells[std::size_t(r) * std::size_t(m_cols) + std::size_t(c)];
    if (k == -1) return {};
    if (k < -1) return m_own[std::size_t(-2 - k)];
    const std::size_t i = std::size_t(k);
    return QStringView(m_result->text.data() + m_result->offsets[i], qsizetype(m_result->offsets[i + 1] - m_result->offsets[i]));
}

} // namespace bench

namespace bench {

// The statements a window sent, sent again through Connector/C as they are
// (the plain statements that the window's work comes down to): every result
// is streamed into one buffer; answers the rows of the largest result, or -1
// when a statement failed.
inline int ReplayStatements(const PlainConnection& conn, const QStringList& statements, PlainResult* largest = nullptr)
{
    int most = 0;
    for (const QString& sql : statements) {
        const QByteArray bytes = cp949::encode(sql);
        if (mysql_real_query(conn.get(), bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) return -1;
        if (mysql_field_count(conn.get()) == 0) continue;
        MYSQL_RES* res = mysql_use_result(conn.get());
        if (!res) return -1;
        PlainResult out;
        out.fields = int(mysql_num_fields(res));
        out.offsets.push_back(0);
        while (MYSQL_ROW row = mysql_fetch_row(res)) out.appendRow(row, mysql_fetch_lengths(res), out.fields);
        mysql_free_result(res);
        if (out.rows >= most) {
            most = out.rows;
            if (largest) *largest = std::move(out);
        }
    }
    return most;
}

} // namespace bench
