/*
 * Keeps the postal-code table searchable by copying it from an Access file into an SQLite cache,
 * and replaces both when an update is downloaded. Opening compares the Access file's size and
 * modification time with the stamp stored in the cache and rebuilds the cache on a difference;
 * searches then run the built SQL on the cache alone. The update works on temporary files and
 * renames them into place as its last steps. Both paths share the table reader, the column check
 * and the cache writer.
 */
#include "masterdata/PostalCodes.h"

#include "core/db/modReport.h"
#include "core/settings/ServiceSettings.h"
#include "core/ui/MsgBox.h"
#include "platform/AccessReader.h"
#include "platform/WebFetch.h"
#include "platform/ZipArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace postal {

namespace {

// The order matters: columnPositions fills pos by this index, and writeCache emits the values in
// the same order as its INSERT column list.
const QStringList kColumns = {QStringLiteral("ZIPCODE"), QStringLiteral("SIDO"), QStringLiteral("GUGUN"),
                              QStringLiteral("DONG"), QStringLiteral("BUNJI")};

// Holds the replacement downloader; while it is empty, download() goes to the web.
Downloader& downloaderSlot()
{
    static Downloader d;
    return d;
}

bool readAccessTable(const QString& path, const QString& table, localstore::Table& out, QString* error)
{
    return mdb::ReadTable(path, table, out, error);
}

bool download(const QString& url, const QString& file, qint64 maxBytes, QString* error)
{
    if (downloaderSlot()) return downloaderSlot()(url, file, maxBytes, error);
    const web::DownloadResult r = web::downloadToFile(url, file, maxBytes);
    if (!r.ok && error) *error = r.error;
    return r.ok;
}

// Makes an SQL text literal by doubling each single quote, so a'b becomes 'a''b' and cannot end
// the literal early.
QString sqlText(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Where each of the five columns sits in a table read from the Access file;
// false when one is missing.
bool columnPositions(const localstore::Table& t, int pos[5])
{
    // Matches names without regard to case, so the table may hold its columns in any order and
    // among others. After a false return the later entries of pos are not set.
    for (int i = 0; i < 5; ++i) {
        pos[i] = -1;
        for (int c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].compare(kColumns[i], Qt::CaseInsensitive) == 0) pos[i] = c;
        if (pos[i] < 0) return false;
    }
    return true;
}

// What the cache remembers of the Access file it was built from.
struct Stamp {
    // -1 is a size no existing file has, so a default stamp never equals that of a present Access
    // file and forces a rebuild.
    qint64 size = -1;
    qint64 mtime = -1;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path)
{
    const QFileInfo fi(path);
    return Stamp{fi.size(), fi.lastModified().toMSecsSinceEpoch()};
}

// A cache that is absent, does not open, or lacks a single PostSource row gives the default stamp;
// refreshCache then builds it anew instead of reporting an error.
Stamp cachedStamp(const QString& cachePath)
{
    Stamp s;
    if (!QFileInfo(cachePath).isFile()) return s;
    localstore::Connection c;
    localstore::Table t;
    if (c.open(cachePath, QString()) && c.query(QStringLiteral("SELECT size, mtime FROM PostSource"), t) && t.rows.size() == 1)
        s = Stamp{t.rows[0].value(0).toLongLong(), t.rows[0].value(1).toLongLong()};
    return s;
}

// Writes the rows of Post into a new cache file at cachePath (replacing it).
bool writeCache(const localstore::Table& post, const Stamp& stamp, const QString& cachePath, QString* error)
{
    int pos[5];
    if (!columnPositions(post, pos)) {
        if (error) *error = QStringLiteral("Post lacks a column");
        return false;
    }
    // The cache is built under a name beside the final one, so the previous cache stays usable
    // until the new one is complete. A leftover of an interrupted build is removed first.
    const QString tmp = cachePath + QStringLiteral(".new");
    QFile::remove(tmp);
    localstore::Error err;
    if (!localstore::createFile(tmp,
                                QStringLiteral("CREATE TABLE Post (ZIPCODE TEXT, SIDO TEXT, GUGUN TEXT, DONG TEXT, BUNJI TEXT);"
                                               "CREATE TABLE PostSource (size INTEGER, mtime INTEGER);"),
                                &err)) {
        if (error) *error = err.description;
        return false;
    }
    bool ok = true;
    {
        // The connection lives only in this block, so it is gone before the file is removed or
        // renamed below.
        localstore::Connection c;
        ok = c.open(tmp, QString(), &err) && c.execute(QStringLiteral("BEGIN"), &err);
        // Rows go in as multi-row INSERTs inside one transaction: 450 rows make statements of 200,
        // 200 and 50. A table without rows sends none and still gets its stamp.
        constexpr int kBatch = 200;
        for (qsizetype start = 0; ok && start < post.rows.size(); start += kBatch) {
            QString sql = QStringLiteral("INSERT INTO Post (ZIPCODE, SIDO, GUGUN, DONG, BUNJI) VALUES ");
            const qsizetype end = qMin(start + kBatch, post.rows.size());
            for (qsizetype r = start; r < end; ++r) {
                const QStringList& row = post.rows[r];
                if (r > start) sql += QLatin1Char(',');
                sql += QLatin1Char('(');
                // value() yields an empty string for a row shorter than the column's position, so
                // such a row is stored with blanks.
                for (int i = 0; i < 5; ++i) sql += (i ? QStringLiteral(",") : QString()) + sqlText(row.value(pos[i]));
                sql += QLatin1Char(')');
            }
            ok = c.execute(sql, &err);
        }
        // The stamp is committed together with the rows, so a cache that carries a stamp also
        // holds every row. The indexes are created after the rows, which spares updating them on
        // each insert.
        ok = ok
            && c.execute(QStringLiteral("INSERT INTO PostSource (size, mtime) VALUES (%1, %2);"
                                        "CREATE INDEX ix_post_zipcode ON Post (ZIPCODE);"
                                        "CREATE INDEX ix_post_dong ON Post (DONG);"
                                        "COMMIT")
                             .arg(stamp.size)
                             .arg(stamp.mtime),
                         &err);
    }
    if (!ok) {
        if (error) *error = err.description;
        QFile::remove(tmp);
        return false;
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(cachePath).constData()) != 0) {
        if (error) *error = QStringLiteral("the cache could not be replaced");
        QFile::remove(tmp);
        return false;
    }
    return true;
}

// Reads the Access file into the cache when the cache was built from another state of it.
bool refreshCache(const QString& mdbPath, const QString& cachePath, QString* error)
{
    // Taken before the read: if the Access file changes while it is being read, the cache keeps
    // the older stamp and the next opening rebuilds it.
    const Stamp now = stampOf(mdbPath);
    if (cachedStamp(cachePath) == now) return true;
    localstore::Table post;
    if (!readAccessTable(mdbPath, QStringLiteral("Post"), post, error)) return false;
    return writeCache(post, now, cachePath, error);
}

void updateFailed() { msg::showBox(QStringLiteral("우편번호 최신 업그레이드 실패하였습니다."), QString(), msg::vbOKOnly); }

} // namespace

QString PostDbPath() { return QDir(UserDbsDir()).filePath(QStringLiteral("dbPost.mdb")); }
QString PostCachePath() { return QDir(UserDbsDir()).filePath(QStringLiteral("dbPost_cache.db")); }
QString PostArchivePath() { return QDir(UserDbsDir()).filePath(QStringLiteral("dbPost.zip")); }

QString PostUpdateURL()
{
    // The path is joined without adding a slash, so the base has to end in one.
    const QString base = DownloadBaseURL();
    return base.isEmpty() ? QString() : base + QStringLiteral("zipcode/adozip/dbPost.zip");
}

void SetTableReader(TableReader reader) { mdb::SetTableReader(std::move(reader)); }
void SetDownloader(Downloader downloader) { downloaderSlot() = std::move(downloader); }

bool OpenPostDb(LocalConnectionPtr& conn)
{
    // Closed first, so that conn does not hold the old cache while it may be replaced, and is not
    // left on an earlier connection when a check below fails.
    CloseRecordset(conn);
    const QString mdb = PostDbPath();
    if (!QFileInfo(mdb).isFile()) {
        ShowWarnMsg(QStringLiteral("우편번호 DB를 찾을 수 없습니다.\r\n") + QDir::toNativeSeparators(mdb));
        return false;
    }
    QString error;
    if (!refreshCache(mdb, PostCachePath(), &error)) {
        // Jet's number for a file that does not read as a database.
        msg::showBox(QStringLiteral("DB 연결 실패\r\n%1 : %2").arg(QString::number(3343), error),
                     QStringLiteral("오류"), msg::vbExclamation);
        return false;
    }
    if (!OpenMDB(conn, PostCachePath())) {
        CloseRecordset(conn);
        return false;
    }
    return true;
}

// An all-digit text is matched exactly against ZIPCODE, any other as a prefix of DONG. For the
// prefix, char(1114111) is the highest Unicode code point: the text "ab" selects DONG from 'ab' up
// to just below 'ab' followed by that character, which takes in "abc" but not "ac".
QString PostSearchSQL(const QString& text)
{
    QString sql = QStringLiteral("SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post");
    if (!text.isEmpty()) {
        // The stripped copy only decides the kind of search; the comparison uses the text as
        // typed. "123-456" counts as numeric and is compared with its dash, while "-" alone leaves
        // no digits and searches DONG.
        QString digits = text;
        digits.remove(QLatin1Char('-'));
        digits = digits.trimmed();
        const bool numeric = !digits.isEmpty()
            && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        if (numeric) {
            sql += QStringLiteral(" WHERE ZIPCODE = ") + sqlText(text);
        } else {
            // "Begins with" as a range, so no character of the text acts as a wildcard.
            sql += QStringLiteral(" WHERE DONG >= ") + sqlText(text) + QStringLiteral(" AND DONG < ") + sqlText(text)
                + QStringLiteral(" || char(1114111)");
        }
    }
    return sql + QStringLiteral(" ORDER BY ZIPCODE");
}

bool UpdatePostDb(const UpdateLimits& limits)
{
    const QString url = PostUpdateURL();
    if (url.isEmpty()) {
        updateFailed();
        return false;
    }
    QDir().mkpath(UserDbsDir());
    const QString archive = PostArchivePath();
    const QString unpacked = PostDbPath() + QStringLiteral(".download");
    const QString cacheTmp = PostCachePath() + QStringLiteral(".download");
    // Runs after success as well: files already renamed into place are no longer under these
    // names, so only leftovers and the archive go.
    auto cleanUp = [&] {
        QFile::remove(archive);
        QFile::remove(unpacked);
        QFile::remove(cacheTmp);
    };
    QString error;
    // Each step runs only if the ones before it succeeded, so a failure anywhere up to the rename
    // of the database leaves the old files untouched.
    bool ok = download(url, archive, limits.maxArchiveBytes, &error)
        && ziparchive::ExtractEntry(archive, QStringLiteral("dbPost.mdb"), unpacked, limits.maxDbBytes, &error);
    // The new file must read as the postal database before it replaces the old one.
    localstore::Table post;
    int pos[5];
    ok = ok && readAccessTable(unpacked, QStringLiteral("Post"), post, &error) && columnPositions(post, pos);
    // Stamped from the unpacked file, whose size and modification time survive the rename; the
    // next OpenPostDb therefore finds this cache current and does not read the Access file again.
    ok = ok && writeCache(post, stampOf(unpacked), cacheTmp, &error);
    // The database goes first. Were the cache renamed first and this step to fail, the new cache
    // would stand beside the old database.
    ok = ok && std::rename(QFile::encodeName(unpacked).constData(), QFile::encodeName(PostDbPath()).constData()) == 0;
    if (ok) {
        // A cache that cannot be put in place is built again at the next opening.
        std::rename(QFile::encodeName(cacheTmp).constData(), QFile::encodeName(PostCachePath()).constData());
    }
    cleanUp();
    if (!ok) {
        updateFailed();
        return false;
    }
    msg::showBox(QStringLiteral("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다."), QString(), msg::vbOKOnly);
    return true;
}

} // namespace postal
