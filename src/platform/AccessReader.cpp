#include "platform/AccessReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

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
    return ReadTableGuarded(mdbPath, table, out, error);
}

bool AccessReader::readTable(const QString& table, localstore::Table& out, QString* error) const
{
    out = localstore::Table();
    const bool ok = readRows(
        table, [&](const QStringList& columns) { out.columns = columns; },
        [&](const QStringList& row) {
            out.rows << row;
            return true;
        },
        error);
    if (!ok) out = localstore::Table();
    return ok;
}

// ---- the guarded read ------------------------------------------------------------
//
// The reader program writes the table to its standard output as records: a tag
// byte, then texts, each a 32-bit little-endian byte count and that many bytes
// of UTF-8.
//   'C' count texts   the column names (count, 1 to kMaxColumns, as 32 bits)
//   'R' texts         one row, a text per column
//   'E' text          the read failed with this message
//   'K'               the table is complete
// Anything else, or a stream that ends before 'K' or 'E', is a failed read.

namespace {

const char* const kReaderName = "tradedocs-mdbread";

ReadLimits& limitsSlot()
{
    static ReadLimits l;
    return l;
}

QString& programSlot()
{
    static QString p;
    return p;
}

void putU32(QByteArray& out, quint32 v)
{
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.append(b, 4);
}

void putText(QByteArray& out, const QString& text)
{
    const QByteArray u = text.toUtf8();
    putU32(out, quint32(u.size()));
    out += u;
}

// Takes the records of the reader's output as they arrive.
class RecordParser {
public:
    enum class State { Reading, Complete, Refused, Malformed, TooLarge };

    RecordParser(localstore::Table& out, qint64 maxCost) : m_out(out), m_maxCost(maxCost) {}

    // Parses what has arrived; answers the state after it.
    State feed(const QByteArray& data)
    {
        if (m_state != State::Reading) {
            if (!data.isEmpty() && (m_state == State::Complete || m_state == State::Refused)) m_state = State::Malformed;
            return m_state;
        }
        m_buf += data;
        qsizetype pos = 0;
        while (m_state == State::Reading && pos < m_buf.size()) {
            const qsizetype next = record(pos);
            if (next < 0) break;   // incomplete: wait for more
            pos = next;
        }
        m_buf.remove(0, pos);
        // Nothing may follow the last record.
        if ((m_state == State::Complete || m_state == State::Refused) && !m_buf.isEmpty()) m_state = State::Malformed;
        if (m_state != State::Reading) m_buf.clear();
        return m_state;
    }

    State state() const { return m_state; }
    const QString& message() const { return m_message; }

private:
    // The record at pos: the position after it, or -1 when it has not all arrived.
    qsizetype record(qsizetype pos)
    {
        const char tag = m_buf.at(pos);
        qsizetype p = pos + 1;
        switch (tag) {
        case 'C': {
            quint32 n = 0;
            if (!u32(p, n)) return -1;
            if (m_haveColumns || n == 0 || n > kMaxColumns) return malformed();
            QStringList cols;
            for (quint32 i = 0; i < n; ++i) {
                QString t;
                const int r = text(p, t);
                if (r <= 0) return r < 0 ? malformed() : -1;
                cols << t;
            }
            m_out.columns = cols;
            m_haveColumns = true;
            return p;
        }
        case 'R': {
            if (!m_haveColumns) return malformed();
            QStringList row;
            row.reserve(m_out.columns.size());
            qint64 cost = kRowCost;
            for (qsizetype i = 0; i < m_out.columns.size(); ++i) {
                QString t;
                const int r = text(p, t);
                if (r <= 0) return r < 0 ? malformed() : -1;
                cost += kCellCost + 2 * t.size();
                row << t;
            }
            m_cost += cost;
            if (m_cost > m_maxCost) {
                m_state = State::TooLarge;
                return p;
            }
            m_out.rows << row;
            return p;
        }
        case 'E': {
            QString t;
            const int r = text(p, t);
            if (r <= 0) return r < 0 ? malformed() : -1;
            m_message = t;
            m_state = State::Refused;
            return p;
        }
        case 'K':
            if (!m_haveColumns) return malformed();
            m_state = State::Complete;
            return p;
        default:
            return malformed();
        }
    }

    qsizetype malformed()
    {
        m_state = State::Malformed;
        return m_buf.size();
    }

    bool u32(qsizetype& p, quint32& v) const
    {
        if (m_buf.size() - p < 4) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(m_buf.constData() + p);
        v = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
        p += 4;
        return true;
    }

    // 1 with the text read, 0 when it has not all arrived, -1 when it cannot be one.
    int text(qsizetype& p, QString& t) const
    {
        qsizetype q = p;
        quint32 n = 0;
        if (!u32(q, n)) return 0;
        // A cell's text is at most the value limit, which a message or a name never passes.
        if (n > quint32(kMaxValueBytes)) return -1;
        if (m_buf.size() - q < qsizetype(n)) return 0;
        t = QString::fromUtf8(m_buf.constData() + q, qsizetype(n));
        p = q + qsizetype(n);
        return 1;
    }

    // What the program holds of a row and of a cell besides the text itself.
    static constexpr qint64 kRowCost = 64;
    static constexpr qint64 kCellCost = 32;

    localstore::Table& m_out;
    const qint64 m_maxCost;
    QByteArray m_buf;
    bool m_haveColumns = false;
    qint64 m_cost = 0;
    State m_state = State::Reading;
    QString m_message;
};

// A read that the file, not the program, made fail.
QString damaged(const QString& path, const QString& what)
{
    return QStringLiteral("'%1' 파일을 읽을 수 없습니다: %2 파일이 손상되었을 수 있습니다.").arg(path, what);
}

} // namespace

ReadLimits CurrentReadLimits() { return limitsSlot(); }
void SetReadLimits(const ReadLimits& limits) { limitsSlot() = limits; }

QString ReaderProgram()
{
    if (!programSlot().isEmpty()) return programSlot();
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kReaderName));
    if (QFileInfo(beside).isExecutable()) return beside;
#ifdef APP_MDB_READER_BUILD_DIR
    // Test programs run from their own folder of the build tree.
    const QString built = QDir(QStringLiteral(APP_MDB_READER_BUILD_DIR)).filePath(QString::fromLatin1(kReaderName));
    if (QFileInfo(built).isExecutable()) return built;
#endif
    return QString();
}

void SetReaderProgram(const QString& program) { programSlot() = program; }

bool ReadTableGuarded(const QString& mdbPath, const QString& table, localstore::Table& out, QString* error)
{
    out = localstore::Table();
    if (!QFileInfo(mdbPath).isFile()) {
        setError(error, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(mdbPath));
        return false;
    }
    const QString program = ReaderProgram();
    if (program.isEmpty()) {
        setError(error, QStringLiteral("'%1' 파일을 읽을 수 없습니다: Access 파일을 읽는 프로그램(%2)이 없습니다.")
                            .arg(mdbPath, QString::fromLatin1(kReaderName)));
        return false;
    }
    const ReadLimits limits = limitsSlot();
    const int seconds = std::max(1, limits.seconds);

    QProcess p;
    p.setProgram(program);
    p.setArguments({mdbPath, table});
    p.setStandardInputFile(QProcess::nullDevice());
    // The library's warnings about a damaged file are of no use to the user.
    p.setStandardErrorFile(QProcess::nullDevice());
    const rlim_t memory = rlim_t(std::max<qint64>(limits.memoryBytes, 1));
    const rlim_t cpu = rlim_t(seconds);
    p.setChildProcessModifier([memory, cpu] {
        // Only system calls here: this runs between fork and exec.
        const rlimit mem{memory, memory};
        setrlimit(RLIMIT_AS, &mem);
        const rlimit cpuLimit{cpu, cpu + 1};
        setrlimit(RLIMIT_CPU, &cpuLimit);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
        // The reader ends with the program that waits for it.
        prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    });

    QElapsedTimer clock;
    clock.start();
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(seconds * 1000)) {
        setError(error, QStringLiteral("'%1' 파일을 읽을 수 없습니다: %2 프로그램을 시작할 수 없습니다.").arg(mdbPath, program));
        out = localstore::Table();
        return false;
    }

    RecordParser parser(out, limits.outputBytes);
    const qint64 deadline = qint64(seconds) * 1000;
    bool timedOut = false;
    while (parser.state() == RecordParser::State::Reading) {
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const bool more = p.waitForReadyRead(int(std::min<qint64>(left, 250)));
        parser.feed(p.readAllStandardOutput());
        if (!more && p.state() == QProcess::NotRunning) break;
    }
    // A reader that has said all it has ends by itself; any other is stopped.
    const bool said =
        parser.state() == RecordParser::State::Complete || parser.state() == RecordParser::State::Refused;
    if (p.state() != QProcess::NotRunning) {
        if (!said) p.kill();
        if (!p.waitForFinished(2000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    // What came after the last record: nothing, from a sound reader.
    if (said || parser.state() == RecordParser::State::Reading) parser.feed(p.readAllStandardOutput());

    const RecordParser::State state = parser.state();
    bool ok = false;
    if (timedOut) {
        setError(error, damaged(mdbPath, QStringLiteral("%1초 안에 다 읽지 못해 읽기를 멈췄습니다.").arg(seconds)));
    } else if (state == RecordParser::State::TooLarge) {
        setError(error, damaged(mdbPath, QStringLiteral("'%1' 테이블이 %2MB를 넘습니다.").arg(table).arg(limits.outputBytes >> 20)));
    } else if (state == RecordParser::State::Malformed) {
        setError(error, damaged(mdbPath, QStringLiteral("읽은 내용이 올바르지 않습니다.")));
    } else if (p.exitStatus() != QProcess::NormalExit) {
        // Ended by its limits (memory, processor time) or by a fault of its own.
        setError(error, damaged(mdbPath, QStringLiteral("읽기가 비정상적으로 끝났습니다 (신호 %1).").arg(p.exitCode())));
    } else if (state == RecordParser::State::Refused && p.exitCode() != 0) {
        setError(error, parser.message());
    } else if (state == RecordParser::State::Complete && p.exitCode() == 0) {
        ok = true;
    } else {
        setError(error, damaged(mdbPath, QStringLiteral("읽기가 비정상적으로 끝났습니다 (종료 코드 %1).").arg(p.exitCode())));
    }
    if (!ok) out = localstore::Table();
    return ok;
}

int ReaderProcessMain(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE TABLE\n", argc > 0 ? argv[0] : kReaderName);
        return 2;
    }
    // Nobody left to read the table: end at once.
    std::signal(SIGPIPE, SIG_DFL);
    // The library prints dumps and warnings of its own to standard output:
    // the table goes out on a copy of it, and what the library prints goes
    // where standard error goes.
    const int tableFd = dup(STDOUT_FILENO);
    std::FILE* tableOut = tableFd >= 0 ? fdopen(tableFd, "wb") : nullptr;
    if (!tableOut || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 2;
    const QString path = QFile::decodeName(argv[1]);
    const QString table = QString::fromUtf8(argv[2]);
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty() && std::fwrite(chunk.constData(), 1, size_t(chunk.size()), tableOut) != size_t(chunk.size()))
            return false;
        chunk.clear();
        return std::fflush(tableOut) == 0;
    };
    const auto refuse = [&](const QString& message) {
        chunk.clear();
        chunk += 'E';
        putText(chunk, message);
        flush();
        return 1;
    };
    try {
        AccessReader reader;
        QString err;
        const bool ok = reader.open(path, &err)
            && reader.readRows(
                table,
                [&](const QStringList& columns) {
                    chunk += 'C';
                    putU32(chunk, quint32(columns.size()));
                    for (const QString& c : columns) putText(chunk, c);
                },
                [&](const QStringList& row) {
                    chunk += 'R';
                    for (const QString& v : row) putText(chunk, v);
                    if (chunk.size() >= (1 << 16) && !flush()) {
                        err = QStringLiteral("'%1' 파일의 내용을 넘겨줄 수 없습니다.").arg(path);
                        return false;
                    }
                    return true;
                },
                &err);
        if (!ok) return refuse(err);
        chunk += 'K';
        return flush() ? 0 : 1;
    } catch (const std::bad_alloc&) {
        return refuse(damaged(path, QStringLiteral("읽는 데 메모리가 너무 많이 필요합니다.")));
    }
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
    m_path.clear();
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
    m_path = path;
    return true;
}

// The catalogue's entries, bounded by the list itself.
static unsigned catalogSize(const MdbHandle* h) { return h->catalog ? h->catalog->len : 0; }

static QString objectName(const MdbCatalogEntry* e)
{
    return QString::fromUtf8(e->object_name, qsizetype(strnlen(e->object_name, sizeof e->object_name)));
}

static bool isUserTable(const MdbCatalogEntry* e)
{
    return e && e->object_type == MDB_TABLE && !mdb_is_system_table(const_cast<MdbCatalogEntry*>(e));
}

static MdbCatalogEntry* findTable(MdbHandle* h, const QString& name)
{
    for (unsigned i = 0; i < catalogSize(h); ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->catalog, i));
        if (isUserTable(e) && objectName(e).compare(name, Qt::CaseInsensitive) == 0) return e;
    }
    return nullptr;
}

QStringList AccessReader::tableNames() const
{
    QStringList out;
    auto* h = static_cast<MdbHandle*>(m_handle);
    if (!h) return out;
    for (unsigned i = 0; i < catalogSize(h); ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->catalog, i));
        if (isUserTable(e)) out << objectName(e);
    }
    return out;
}

bool AccessReader::readRows(const QString& table, const ColumnSink& onColumns, const RowSink& onRow,
                            QString* error) const
{
    auto* h = static_cast<MdbHandle*>(m_handle);
    if (!h) {
        setError(error, QStringLiteral("열린 파일이 없습니다."));
        return false;
    }
    MdbCatalogEntry* entry = findTable(h, table);
    if (!entry) {
        setError(error, QStringLiteral("'%1' 테이블이 없습니다.").arg(table));
        return false;
    }
    MdbTableDef* t = mdb_read_table(entry);
    if (!t) {
        setError(error, QStringLiteral("'%1' 파일의 '%2' 테이블을 읽을 수 없습니다.").arg(m_path, table));
        return false;
    }
    // The column count comes from the table definition and the column list
    // from the pages after it: in a damaged file they disagree, and the
    // library indexes its list by the count.
    const GPtrArray* columns = mdb_read_columns(t);
    const unsigned n = t->num_cols;
    bool sound = columns && columns == t->columns && n >= 1 && n <= kMaxColumns && columns->len == n;
    for (unsigned i = 0; sound && i < n; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(columns, i));
        sound = col != nullptr && strnlen(col->name, sizeof col->name) < sizeof col->name;
    }
    if (!sound) {
        mdb_free_tabledef(t);
        setError(error, QStringLiteral("'%1' 파일의 '%2' 테이블 정의가 손상되었습니다.").arg(m_path, table));
        return false;
    }
    mdb_rewind_table(t);
    // The library fills at most the bind size (the limit, one more byte and
    // the NUL): a value that arrives longer than the limit, whole or cut, is
    // refused.
    const size_t room = size_t(kMaxValueBytes) + 3;
    std::vector<std::vector<char>> buf(n);
    std::vector<int> len(n, 0);
    QStringList names;
    bool ok = true;
    for (unsigned i = 0; ok && i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        names << QString::fromUtf8(col->name);
        buf[i].assign(room, 0);
        ok = mdb_bind_column(t, int(i + 1), buf[i].data(), &len[i]) == int(i + 1);
    }
    if (!ok) {
        mdb_free_tabledef(t);
        setError(error, QStringLiteral("'%1' 파일의 '%2' 테이블 정의가 손상되었습니다.").arg(m_path, table));
        return false;
    }
    onColumns(names);
    qint64 rows = 0;
    while (ok && mdb_fetch_row(t)) {
        ++rows;
        QStringList row;
        row.reserve(int(n));
        for (unsigned i = 0; i < n; ++i) {
            // Whatever the library says the length is, the text ends at the
            // buffer's first NUL, and never past the buffer.
            const size_t shown = strnlen(buf[i].data(), room);
            const size_t l = len[i] < 0 ? 0 : std::min(size_t(len[i]), shown);
            if (size_t(std::max(len[i], 0)) > size_t(kMaxValueBytes) || shown > size_t(kMaxValueBytes)) {
                setError(error, QStringLiteral("'%1' 파일 '%2' 테이블 %3행의 '%4' 값이 너무 깁니다 (%5바이트 초과).")
                                    .arg(m_path, table)
                                    .arg(rows)
                                    .arg(names.value(int(i)))
                                    .arg(kMaxValueBytes));
                ok = false;
                break;
            }
            row << QString::fromUtf8(buf[i].data(), int(l));
        }
        if (ok) ok = onRow(row);
    }
    mdb_free_tabledef(t);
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
bool AccessReader::readRows(const QString&, const ColumnSink&, const RowSink&, QString* error) const
{
    setError(error, QStringLiteral("Access 파일 읽기를 지원하지 않습니다."));
    return false;
}

#endif

} // namespace mdb
