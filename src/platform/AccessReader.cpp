#include "platform/AccessReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#if __has_include(<mdbtools.h>)
#include <glib.h>
#include <mdbtools.h>
#define APP_HAVE_MDB 1
#else
#define APP_HAVE_MDB 0
#endif

namespace mdb {

static void setError(QString* e, const QString& text)
{
    if (e) *e = text;
}

static TableReader& readerSlot()
{
    static TableReader r;
    return r;
}

void SetTableReader(TableReader reader) { readerSlot() = std::move(reader); }

bool ReadTable(const QString& mdbPath, const QString& table, localstore::Table& out, QString* error)
{
    if (readerSlot()) return readerSlot()(mdbPath, table, out, error);
    AccessReader reader;
    return reader.open(mdbPath, error) && reader.readTable(table, out, error);
}

QString FindFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden))
        if (fi.fileName().compare(name, Qt::CaseInsensitive) == 0) return fi.filePath();
    return QString();
}

#if APP_HAVE_MDB

bool available() { return true; }

AccessReader::~AccessReader() { close(); }

void AccessReader::close()
{
    if (m_handle) mdb_close(static_cast<MdbHandle*>(m_handle));
    m_handle = nullptr;
}

bool AccessReader::open(const QString& path, QString* error)
{
    close();
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path));
        return false;
    }
    // Access 97 stores text in the Windows code page of the machine that wrote it.
    setenv("MDB_JET3_CHARSET", "CP949", 0);
    const QByteArray p = QFile::encodeName(path);
    MdbHandle* h = mdb_open(p.constData(), MDB_NOFLAGS);
    if (!h) {
        setError(error, QStringLiteral("'%1' 파일을 열 수 없습니다.").arg(path));
        return false;
    }
    // Dates in one fixed form, whatever the machine's locale; values up to the
    // program's limit in the bound buffers.
    mdb_set_date_fmt(h, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(h, size_t(kMaxValueBytes) + 2);
    if (!mdb_read_catalog(h, MDB_TABLE)) {
        mdb_close(h);
        setError(error, QStringLiteral("'%1' 파일의 목록을 읽을 수 없습니다.").arg(path));
        return false;
    }
    m_handle = h;
    return true;
}

static MdbCatalogEntry* findTable(MdbHandle* h, const QString& name, bool any)
{
    for (unsigned i = 0; i < h->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->catalog, i));
        if (e->object_type != MDB_TABLE) continue;
        if (mdb_is_system_table(e)) continue;
        if (any || QString::fromUtf8(e->object_name).compare(name, Qt::CaseInsensitive) == 0) return e;
    }
    return nullptr;
}

QStringList AccessReader::tableNames() const
{
    QStringList out;
    auto* h = static_cast<MdbHandle*>(m_handle);
    if (!h) return out;
    for (unsigned i = 0; i < h->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->catalog, i));
        if (e->object_type == MDB_TABLE && !mdb_is_system_table(e)) out << QString::fromUtf8(e->object_name);
    }
    return out;
}

bool AccessReader::readTable(const QString& table, localstore::Table& out, QString* error) const
{
    out = localstore::Table();
    auto* h = static_cast<MdbHandle*>(m_handle);
    if (!h) {
        setError(error, QStringLiteral("열린 파일이 없습니다."));
        return false;
    }
    MdbCatalogEntry* entry = findTable(h, table, false);
    if (!entry) {
        setError(error, QStringLiteral("'%1' 테이블이 없습니다.").arg(table));
        return false;
    }
    MdbTableDef* t = mdb_read_table(entry);
    if (!t) {
        setError(error, QStringLiteral("'%1' 테이블을 읽을 수 없습니다.").arg(table));
        return false;
    }
    mdb_read_columns(t);
    mdb_rewind_table(t);
    const unsigned n = t->num_cols;
    // The library fills at most the bind size (the limit, one more byte and
    // the NUL): a value that arrives longer than the limit, whole or cut, is
    // refused.
    const size_t room = size_t(kMaxValueBytes) + 3;
    std::vector<std::vector<char>> buf(n);
    std::vector<int> len(n, 0);
    for (unsigned i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        out.columns << QString::fromUtf8(col->name);
        buf[i].assign(room, 0);
        mdb_bind_column(t, int(i + 1), buf[i].data(), &len[i]);
    }
    bool ok = true;
    while (ok && mdb_fetch_row(t)) {
        QStringList row;
        row.reserve(int(n));
        for (unsigned i = 0; i < n; ++i) {
            const size_t shown = strnlen(buf[i].data(), room);
            const size_t l = len[i] < 0 ? 0 : std::min(size_t(len[i]), shown);
            if (size_t(std::max(len[i], 0)) > size_t(kMaxValueBytes) || shown > size_t(kMaxValueBytes)) {
                setError(error, QStringLiteral("'%1' 테이블 %2행의 '%3' 값이 너무 깁니다 (%4바이트 초과).")
                                    .arg(table)
                                    .arg(out.rows.size() + 1)
                                    .arg(out.columns.value(int(i)))
                                    .arg(kMaxValueBytes));
                ok = false;
                break;
            }
            row << QString::fromUtf8(buf[i].data(), int(l));
        }
        if (ok) out.rows << row;
    }
    mdb_free_tabledef(t);
    if (!ok) out = localstore::Table();
    return ok;
}

#else

bool available() { return false; }
AccessReader::~AccessReader() = default;
void AccessReader::close() {}
bool AccessReader::open(const QString&, QString* error)
{
    setError(error, QStringLiteral("Access 파일 읽기를 지원하지 않습니다."));
    return false;
}
QStringList AccessReader::tableNames() const { return {}; }
bool AccessReader::readTable(const QString&, localstore::Table& out, QString* error) const
{
    out = localstore::Table();
    setError(error, QStringLiteral("Access 파일 읽기를 지원하지 않습니다."));
    return false;
}

#endif

} // namespace mdb
