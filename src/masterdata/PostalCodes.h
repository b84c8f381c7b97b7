#pragma once
// The postal-code database: "dbPost.mdb" (Access, table Post with ZIPCODE,
// SIDO, GUGUN, DONG, BUNJI) in the user's "DBS" folder. No copy ships with
// the program; the postal-code window downloads it ("최신 우편번호 업그레이드").
//
// Searches never read the Access file itself: it is copied into a SQLite cache
// beside it ("dbPost_cache.db", table Post with the same five columns,
// indexed on ZIPCODE and DONG), which is built again whenever the Access
// file's size or modification time differs from the one it was built from,
// and after every update.
#include "core/db/modAdoDB.h"
#include "platform/AccessReader.h"
#include "platform/LocalStore.h"

#include <QString>
#include <functional>

namespace postal {

QString PostDbPath();        // DBS/dbPost.mdb
QString PostCachePath();     // DBS/dbPost_cache.db
QString PostArchivePath();   // DBS/dbPost.zip
// Where the update is downloaded from: DownloadBaseURL() followed by
// "zipcode/adozip/dbPost.zip"; "" when no download address is set.
QString PostUpdateURL();

// ---- seams (tests stand in for the Access reader and the download) ---------
// Reads one table of an Access file; false with a reason when it cannot. The
// one seam of the platform's Access reader (mdb::SetTableReader).
using TableReader = mdb::TableReader;
// An empty reader restores the Access reader (mdbtools).
void SetTableReader(TableReader reader);
// Downloads url into the file; false with a reason when it fails.
using Downloader = std::function<bool(const QString& url, const QString& file, qint64 maxBytes, QString* error)>;
// An empty downloader restores the web download (http and https only).
void SetDownloader(Downloader downloader);

// ---- the cache ---------------------------------------------------------------
// Opens the cache for searching into conn, building it first when the Access
// file changed. Shows "우편번호 DB를 찾을 수 없습니다." with the path when the
// Access file is missing, the connection box when it cannot be read or opened;
// false then, and conn stays empty.
bool OpenPostDb(LocalConnectionPtr& conn);

// The query of a search text: a code (digits, dashes allowed) compared as
// typed, otherwise the areas whose DONG begins with the text; every area for
// an empty text. Ordered by ZIPCODE.
QString PostSearchSQL(const QString& text);

// ---- the update ----------------------------------------------------------------
struct UpdateLimits {
    qint64 maxArchiveBytes = 200LL * 1024 * 1024;   // the downloaded zip
    qint64 maxDbBytes = 512LL * 1024 * 1024;        // dbPost.mdb unpacked
};

// Downloads the archive into DBS, unpacks only its "dbPost.mdb" into a
// temporary file, and takes it in place of the old database (with a new
// cache) only when it reads as an Access file holding Post with its five
// columns. Shows "우편번호 최신 업그레이드가 정상적으로 완료 되었습니다." on
// success and "우편번호 최신 업그레이드 실패하였습니다." on any failure, which
// leaves the old database and cache as they were. The archive is removed
// afterwards. The caller closes its connection before and reopens it after.
bool UpdatePostDb(const UpdateLimits& limits = UpdateLimits());

} // namespace postal
