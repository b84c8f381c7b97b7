// The guarded read of Access files: damaged copies of a real Access 97 file
// and a reader that breaks each limit in turn end in a message naming the
// file, within the time limit, and this process goes on.
#include "AccessSample.h"

#include "platform/AccessReader.h"
#include "platform/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>

namespace {

const QString kTable = QStringLiteral("FPdev");

QString writeFile(const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(paths::dataDir());
    const QString path = paths::dataPath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return QString();
    return path;
}

// Limits short enough for a test, long enough for the sample (read in a few
// milliseconds).
class LimitsForTest {
public:
    explicit LimitsForTest(const mdb::ReadLimits& l) { mdb::SetReadLimits(l); }
    ~LimitsForTest()
    {
        mdb::SetReadLimits(mdb::ReadLimits());
        mdb::SetReaderProgram(QString());
    }
};

mdb::ReadLimits testLimits()
{
    mdb::ReadLimits l;
    l.seconds = 4;
    l.memoryBytes = qint64(512) << 20;
    l.outputBytes = qint64(16) << 20;
    return l;
}

// ---- the damaged copies ------------------------------------------------------
//
// Access 97 files are pages of 2048 bytes, the page's kind in its first byte:
// 1 data (rows, and the long values of memo fields, owned by "LVAL"), 2 table
// definition, 4 usage map. The mutations aim at the pages a read of the table
// goes through (the file header, the catalogue's definition on page 2 and its
// data, the table's definition and data, long values, usage maps) and at what
// the library trusts there: page headers, the counts and pointers of a table
// definition, its column entries, a data page's row count and row offsets,
// page and long-value pointers; besides, cuts of the file and flips anywhere.

constexpr int kPage = 2048;
constexpr int kCatalogPage = 2;
constexpr int kMutants = 1200;
constexpr int kShards = 8;
constexpr uint32_t kSeed = 46;

enum Kind {
    PageHeader, TableCounts, ColumnEntries, RowCount, RowOffsets, PagePointer, MapBytes, Truncate, PageFlips, Scatter,
    KindCount
};

const char* kindName(int k)
{
    static const char* const names[] = {"page header", "table counts", "column entries", "row count", "row offsets",
                                        "page pointer", "usage map", "truncation", "flips in a page", "scattered flips"};
    return names[k];
}

uint32_t get32(const QByteArray& b, int at)
{
    const auto* u = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

// The pages a read of the table goes through.
struct Layout {
    int pages = 0;
    std::vector<int> definitions;   // the catalogue's and the table's
    std::vector<int> data;          // their data pages and the long values
    std::vector<int> maps;

    explicit Layout(const QByteArray& sample)
    {
        pages = int(sample.size() / kPage);
        int table = -1;
        for (int p = 0; p < pages; ++p)
            if (sample.at(p * kPage) == 2 && sample.mid(p * kPage, kPage).contains("InstEmail")) table = p;
        definitions = {kCatalogPage};
        if (table > 0) definitions.push_back(table);
        for (int p = 0; p < pages; ++p) {
            const char kind = sample.at(p * kPage);
            const uint32_t owner = get32(sample, p * kPage + 4);
            if (kind == 1 && (owner == uint32_t(kCatalogPage) || owner == uint32_t(table)
                              || sample.mid(p * kPage + 4, 4) == "LVAL"))
                data.push_back(p);
            if (kind == 4) maps.push_back(p);
        }
    }
};

class Mutator {
public:
    Mutator(const QByteArray& sample, const Layout& layout, int index)
        : m_bytes(sample), m_layout(layout), m_rng(kSeed * 1000003u + uint32_t(index))
    {
    }

    QByteArray make(int kind)
    {
        const Layout& l = m_layout;
        switch (kind) {
        case PageHeader: {
            std::vector<int> read = {0};
            for (const auto* v : {&l.definitions, &l.data, &l.maps}) read.insert(read.end(), v->begin(), v->end());
            flip(one(read) * kPage + pick(16), 1 + pick(3));
            break;
        }
        case TableCounts: {
            // Rows, variable columns, columns, indexes, real indexes, usage maps.
            static const int offsets[] = {12, 23, 25, 27, 31, 35, 39, 43};
            put16(one(l.definitions) * kPage + offsets[pick(int(std::size(offsets)))], interesting());
            break;
        }
        case ColumnEntries: flip(one(l.definitions) * kPage + 43 + pick(17 * 18 + 264), 1 + pick(2)); break;
        case RowCount: put16(one(l.data) * kPage + 8, interesting()); break;
        case RowOffsets: put16(one(l.data) * kPage + 10 + 2 * pick(12), interesting()); break;
        case PagePointer: {
            // The owner of a page, or a page-and-row pointer among its bytes.
            const int page = (m_rng() % 2 ? one(l.data) : one(l.definitions)) * kPage;
            const int at = m_rng() % 10 < 3 ? page + 4 : page + 10 + pick(kPage - 14);
            put32(at, m_rng() % 2 ? uint32_t(pick(l.pages)) << 8 | uint32_t(pick(8)) : uint32_t(m_rng()));
            break;
        }
        case MapBytes: flip(one(l.maps) * kPage + pick(kPage), 1 + pick(8)); break;
        case Truncate: m_bytes.truncate(m_rng() % 2 ? pick(l.pages) * kPage : pick(int(m_bytes.size()))); break;
        case PageFlips: {
            std::vector<int> read = l.definitions;
            read.insert(read.end(), l.data.begin(), l.data.end());
            flip(one(read) * kPage + pick(kPage), 1 + pick(16));
            break;
        }
        default: flip(pick(int(m_bytes.size())), 1 + pick(16)); break;
        }
        return m_bytes;
    }

private:
    int pick(int n) { return n > 0 ? int(m_rng() % uint32_t(n)) : 0; }
    int one(const std::vector<int>& from) { return from.empty() ? 0 : from[size_t(pick(int(from.size())))]; }
    uint16_t interesting()
    {
        static const uint16_t values[] = {0, 1, 2, 3, 4, 7, 8, 9, 17, 18, 255, 256, 1000, 1001, 2047, 2048,
                                          0x1fff, 0x4000, 0x7fff, 0x8000, 0xfffe, 0xffff};
        return m_rng() % 4 == 0 ? uint16_t(m_rng()) : values[pick(int(std::size(values)))];
    }
    void flip(int at, int count)
    {
        for (int i = 0; i < count && at + i < m_bytes.size(); ++i)
            m_bytes[at + i] = char(m_bytes.at(at + i) ^ char(1 + pick(255)));
    }
    void put16(int at, uint16_t v)
    {
        if (at < 0 || at + 2 > m_bytes.size()) return;
        m_bytes[at] = char(v & 0xff);
        m_bytes[at + 1] = char(v >> 8);
    }
    void put32(int at, uint32_t v)
    {
        put16(at, uint16_t(v & 0xffff));
        put16(at + 2, uint16_t(v >> 16));
    }

    QByteArray m_bytes;
    const Layout& m_layout;
    std::mt19937 m_rng;
};

class AccessFuzz : public ::testing::TestWithParam<int> {};

TEST_P(AccessFuzz, DamagedCopiesOfAnAccessFileEndInAMessageWithinTheLimit)
{
    if (!mdb::available()) GTEST_SKIP() << "built without mdbtools";
    const QByteArray sample = testsupport::AccessSample();
    if (sample.isEmpty()) GTEST_SKIP() << "no sample Access file";
    ASSERT_FALSE(mdb::ReaderProgram().isEmpty());
    const mdb::ReadLimits limits = testLimits();
    LimitsForTest guard(limits);

    // The sound file reads as its table.
    localstore::Table t;
    QString error;
    const QString soundPath = writeFile(QStringLiteral("sound.mdb"), sample);
    ASSERT_TRUE(mdb::ReadTable(soundPath, kTable, t, &error)) << error.toStdString();
    ASSERT_EQ(t.columns, QStringList({"id", "UserName", "InstEmail"}));
    ASSERT_EQ(t.rows.size(), 8);

    const Layout layout(sample);
    ASSERT_EQ(layout.definitions.size(), 2u);
    std::map<QString, int> outcomes;
    // Each shard takes a run of mutants, so every shard gets every kind.
    constexpr int kPerShard = kMutants / kShards;
    for (int i = GetParam() * kPerShard; i < (GetParam() + 1) * kPerShard; ++i) {
        const int kind = i % KindCount;
        SCOPED_TRACE(QStringLiteral("mutant %1 (%2)").arg(i).arg(QLatin1String(kindName(kind))).toStdString());
        const QString path = writeFile(QStringLiteral("mutant-%1.mdb").arg(i), Mutator(sample, layout, i).make(kind));
        ASSERT_FALSE(path.isEmpty());
        QElapsedTimer clock;
        clock.start();
        error.clear();
        const bool ok = mdb::ReadTable(path, kTable, t, &error);
        EXPECT_LT(clock.elapsed(), limits.seconds * 1000 + 3000);
        if (ok) {
            EXPECT_FALSE(t.columns.isEmpty());
            for (const QStringList& row : t.rows) ASSERT_EQ(row.size(), t.columns.size());
            ++outcomes[QStringLiteral("read")];
        } else {
            EXPECT_TRUE(t.columns.isEmpty() && t.rows.isEmpty());
            // Every refusal names the file, but that of a table the file
            // lacks, which its callers put under the file's name.
            EXPECT_TRUE(error.contains(path) || error == QStringLiteral("'%1' 테이블이 없습니다.").arg(kTable))
                << error.toStdString();
            // Counted by what the message says, the file's name left out.
            QString what = error;
            what.replace(path, QStringLiteral("…"));
            ++outcomes[what];
        }
        QFile::remove(path);
    }
    for (const auto& [what, n] : outcomes) std::printf("%5d  %s\n", n, qPrintable(what));
    // The mutations reach what the reader refuses, not only bytes it ignores.
    EXPECT_GE(outcomes.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Shard, AccessFuzz, ::testing::Range(0, kShards));

// Damaged copies the fuzzing found, each with what it did to the reader
// before: one ended the reader's process inside the library, the others sent
// the reader past the end of a table's column list.
TEST(AccessReaderGuard, DamagedCopiesFoundByFuzzingEndInTheirMessages)
{
    if (!mdb::available()) GTEST_SKIP() << "built without mdbtools";
    const QByteArray sample = testsupport::AccessSample();
    if (sample.isEmpty()) GTEST_SKIP() << "no sample Access file";
    const Layout layout(sample);
    ASSERT_EQ(layout.definitions.size(), 2u);
    LimitsForTest guard(testLimits());

    struct Case {
        const char* what;
        int page;         // 0 the catalogue's definition, 1 the table's
        int offset;
        uint16_t value;
        const char* says; // after the file's name
    };
    const Case cases[] = {
        {"the catalogue's usage map points past the file", 0, 35, 0x07ff,
         "을 읽을 수 없습니다: 읽기가 비정상적으로 끝났습니다 (신호 11). 파일이 손상되었을 수 있습니다."},
        {"a real-index count that moves the column entries", 1, 31, 1001, "의 'FPdev' 테이블 정의가 손상되었습니다."},
        {"more columns than the column list holds", 1, 25, 255, "의 'FPdev' 테이블 정의가 손상되었습니다."},
        {"a column count past what Access allows", 1, 25, 0xffff, "의 'FPdev' 테이블 정의가 손상되었습니다."},
        {"no column at all", 1, 25, 0, "의 'FPdev' 테이블 정의가 손상되었습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = sample;
        const int at = layout.definitions[size_t(c.page)] * kPage + c.offset;
        bytes[at] = char(c.value & 0xff);
        bytes[at + 1] = char(c.value >> 8);
        const QString path = writeFile(QStringLiteral("found.mdb"), bytes);
        localstore::Table t;
        QString error;
        EXPECT_FALSE(mdb::ReadTable(path, kTable, t, &error));
        EXPECT_EQ(error.toStdString(), (QStringLiteral("'%1' 파일").arg(path) + QString::fromUtf8(c.says)).toStdString());
    }
}

#ifdef MDBREAD_MISBEHAVING
// Each way a reader can go wrong, and the limit that stops it.
TEST(AccessReaderGuard, AReaderThatMisbehavesIsStoppedWithAMessageNamingTheFile)
{
    const QString file = writeFile(QStringLiteral("old.mdb"), QByteArray("not read by the stand-in"));
    ASSERT_FALSE(file.isEmpty());
    mdb::ReadLimits limits;
    limits.seconds = 2;
    limits.memoryBytes = qint64(256) << 20;
    limits.outputBytes = qint64(1) << 20;
    LimitsForTest guard(limits);
    mdb::SetReaderProgram(QStringLiteral(MDBREAD_MISBEHAVING));

    struct Case {
        const char* mode;
        const char* says;     // what the message says after the file
        qint64 atLeastMs;     // the limit that stops it is the wall clock
        int seconds = 2;      // the wall-clock limit of the case
    };
    const Case cases[] = {
        {"sleep", "2초 안에 다 읽지 못해 읽기를 멈췄습니다.", 1900},
        // Processor time runs out with the wall clock.
        {"spin", "", 900},
        // The memory limit ends it, with a clock long enough that faulting
        // in 256 MB on a loaded machine is not taken for a hang.
        {"grow", "읽기가 비정상적으로 끝났습니다 (신호 6).", 0, 30},
        {"flood", "'flood' 테이블이 1MB를 넘습니다.", 0},
        {"crash", "읽기가 비정상적으로 끝났습니다 (신호 11).", 0},
        {"garbage", "읽은 내용이 올바르지 않습니다.", 0},
        {"half", "읽기가 비정상적으로 끝났습니다 (종료 코드 0).", 0},
        {"silent", "읽기가 비정상적으로 끝났습니다 (종료 코드 0).", 0},
        {"extra", "읽은 내용이 올바르지 않습니다.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        limits.seconds = c.seconds;
        mdb::SetReadLimits(limits);
        localstore::Table t;
        t.columns << QStringLiteral("left over");
        QString error;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(mdb::ReadTable(file, QString::fromLatin1(c.mode), t, &error));
        const qint64 ms = clock.elapsed();
        EXPECT_GE(ms, c.atLeastMs);
        EXPECT_LT(ms, limits.seconds * 1000 + 2000);
        EXPECT_TRUE(t.columns.isEmpty() && t.rows.isEmpty());
        const QString head = QStringLiteral("'%1' 파일을 읽을 수 없습니다: ").arg(file);
        EXPECT_TRUE(error.startsWith(head)) << error.toStdString();
        if (*c.says)
            EXPECT_EQ(error.toStdString(),
                      (head + QString::fromUtf8(c.says) + QStringLiteral(" 파일이 손상되었을 수 있습니다.")).toStdString());
    }
}
#endif

// Where the reader program is found, and what a missing one gives.
TEST(AccessReaderGuard, TheReaderProgramIsFoundAndAMissingOneIsNamed)
{
    const QString program = mdb::ReaderProgram();
    ASSERT_FALSE(program.isEmpty());
    EXPECT_TRUE(program.endsWith(QStringLiteral("/tradedocs-mdbread")));

    const QString file = writeFile(QStringLiteral("x.mdb"), QByteArray("x"));
    LimitsForTest guard(testLimits());
    mdb::SetReaderProgram(QStringLiteral("/nonexistent/tradedocs-mdbread"));
    localstore::Table t;
    QString error;
    EXPECT_FALSE(mdb::ReadTable(file, kTable, t, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("'%1' 파일을 읽을 수 없습니다: ").arg(file))) << error.toStdString();

    // A file that is not there is named before any reader starts.
    EXPECT_FALSE(mdb::ReadTable(paths::dataPath(QStringLiteral("none.mdb")), kTable, t, &error));
    EXPECT_EQ(error, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(paths::dataPath(QStringLiteral("none.mdb"))));
}

} // namespace
