// The postal-code window and its database, with SQLite files standing in for
// the Access files (read through a stand-in reader) and a scripted download.
#include "AccessSample.h"
#include "ScriptedPresenter.h"

#include "controls/FormHelpers.h"
#include "core/AppState.h"
#include "core/db/modReport.h"
#include "grid/Spread.h"
#include "masterdata/PostalCodes.h"
#include "masterdata/frmZipcode.h"
#include "platform/AccessReader.h"
#include "platform/LocalStore.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <zip.h>

using masterdata::frmZipcode;
using testsupport::presenter;

namespace {

const QString kFailed = QStringLiteral("우편번호 최신 업그레이드 실패하였습니다.");
const QString kDone = QStringLiteral("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다.");
// The trailing slash is needed: the update appends zipcode/adozip/dbPost.zip directly to this
// text.
const QString kURL = QStringLiteral("https://downloads.example/dl/");

using Row = QStringList;

// The rows differ on purpose: two towns begin with 역삼, so that search has two matches; one code is
// stored without its hyphen; and the last row has no BUNJI.
const QList<Row> kOldRows = {
    {QStringLiteral("135-080"), QStringLiteral("서울"), QStringLiteral("강남구"), QStringLiteral("역삼동"), QStringLiteral("1~100")},
    {QStringLiteral("135-081"), QStringLiteral("서울"), QStringLiteral("강남구"), QStringLiteral("역삼1동"), QStringLiteral("101~200")},
    {QStringLiteral("463010"), QStringLiteral("경기"), QStringLiteral("성남시"), QStringLiteral("정자동"), QStringLiteral("1~50")},
    {QStringLiteral("100-011"), QStringLiteral("서울"), QStringLiteral("중구"), QStringLiteral("명동1가"), QString()},
};
// Shares no town with the old rows, so one search for 역삼 and one for 테헤란 tell which of the two
// databases answers.
const QList<Row> kNewRows = {
    {QStringLiteral("06234"), QStringLiteral("서울"), QStringLiteral("강남구"), QStringLiteral("테헤란로"), QStringLiteral("1")},
};

// Doubles each apostrophe and puts the result in quotes, so O'Neil becomes 'O''Neil'. It works on
// a copy, since replace() changes the string it is called on. A null string becomes ''.
QString sqlText(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// A SQLite file standing in for an Access file with the table and columns given.
void writeDb(const QString& path, const QList<Row>& rows, const QString& table = QStringLiteral("Post"),
             const QStringList& columns = {QStringLiteral("ZIPCODE"), QStringLiteral("SIDO"), QStringLiteral("GUGUN"),
                                           QStringLiteral("DONG"), QStringLiteral("BUNJI")})
{
    QFile::remove(path);
    // join() puts the type between the names and the last one is added by hand: ZIPCODE and SIDO
    // become "ZIPCODE TEXT, SIDO TEXT".
    QString sql = QStringLiteral("CREATE TABLE %1 (%2);").arg(table, columns.join(QStringLiteral(" TEXT, ")) + QStringLiteral(" TEXT"));
    for (const Row& r : rows) {
        QStringList v;
        // The columns decide how many values are written. With four columns the fifth field of a
        // row is dropped, and value() gives an empty string for a field a row lacks.
        for (int i = 0; i < columns.size(); ++i) v << sqlText(r.value(i));
        sql += QStringLiteral("INSERT INTO %1 VALUES (%2);").arg(table, v.join(QLatin1Char(',')));
    }
    localstore::Error err;
    // A failing ASSERT leaves this helper only; the calling test is marked as failed but goes on.
    ASSERT_TRUE(localstore::createFile(path, sql, &err)) << err.description.toStdString();
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A zip archive holding the entries given (name, content).
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    QFile::remove(path);
    int err = 0;
    // Entry names are stored as given, so an archive can carry ../ or a backslash in a name, which
    // the update test needs.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        // libzip reads the data no earlier than zip_close() and, because of the final 1 passed to
        // zip_source_buffer, releases it with free(). The buffer therefore has to come from malloc
        // and must not be freed here.
        void* copy = malloc(size_t(content.size()));
        memcpy(copy, content.constData(), size_t(content.size()));
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(content.size()), 1);
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(z);
    }
    // The archive is written to disk at this point; before it the entries are only noted down.
    ASSERT_EQ(zip_close(z), 0);
}

// SetUp puts two functions in place of the outside world: a reader that opens SQLite files and a
// downloader that copies a local archive. Both keep a pointer to the fixture to count or record
// their calls, so a test steers them through its fields and reads there what happened.
class PostalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests write their databases and archives into this folder before any window is
        // opened.
        QDir().mkpath(UserDbsDir());
        // Takes the place of the Access reader: it opens the path as SQLite, fetches the whole
        // table and passes on the error text of whichever step failed. The count goes up for
        // failed reads too.
        postal::SetTableReader([this](const QString& path, const QString& table, localstore::Table& out, QString* error) {
            ++reads;
            localstore::Connection c;
            localstore::Error err;
            const bool ok = c.open(path, QString(), &err) && c.query(QStringLiteral("SELECT * FROM ") + table, out, &err);
            if (!ok && error) *error = err.description;
            return ok;
        });
        // The address is recorded before the outcome is decided, so failed downloads appear in
        // urls as well. The size limit handed in is not used here.
        postal::SetDownloader([this](const QString& url, const QString& file, qint64, QString* error) {
            urls << url;
            if (archive.isEmpty()) {
                if (error) *error = QStringLiteral("HTTP 404");
                return false;
            }
            // QFile::copy() refuses to overwrite, so a file left at the target would turn a good
            // download into a failure.
            QFile::remove(file);
            return QFile::copy(archive, file);
        });
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("DownloadURL"), kURL);
    }
    void TearDown() override
    {
        // The functions hold the pointer to this fixture, which is destroyed after the test; left
        // in place they would be called with a dangling pointer.
        postal::SetTableReader(nullptr);
        postal::SetDownloader(nullptr);
        SetZipcodeWindowFactory(nullptr);
    }
    // The towns a search lists, in order.
    static QStringList towns(frmZipcode& w)
    {
        QStringList out;
        for (int r = 1; r <= w.list().maxRows(); ++r) out << w.list().text(4, r);
        return out;
    }
    // Whether the database in place still answers with the old rows.
    void expectOldData()
    {
        // Uses a new window, so the database is opened again and not answered from a connection
        // made before the update.
        frmZipcode w;
        EXPECT_EQ(w.InitForm(QStringLiteral("역삼")), 2);
        EXPECT_EQ(towns(w), (QStringList{QStringLiteral("역삼동"), QStringLiteral("역삼1동")}));
    }

    // Calls of the table reader. A window served from the cache does not raise it, which is how
    // the cache test tells the two apart.
    int reads = 0;
    QStringList urls;
    QString archive;   // what the download delivers ("" fails)
};

} // namespace

// InitForm answers 0 for no match, 1 for a single match, which it takes over as Post and Addr, and
// 2 when the user has to choose or to type.
TEST_F(PostalTest, SearchesByCodeAndByTheBeginningOfATown)
{
    writeDb(postal::PostDbPath(), kOldRows);
    // The codes are compared as stored: 463010 is found and shown as 463-010, but 135080 does not
    // find 135-080. A town matches from its beginning, so 명동 finds 명동1가. The percent sign counts
    // as a plain character, since as a wildcard 역% would find both 역삼 towns. The address leaves
    // out BUNJI.
    struct Case {
        QString text;
        int answer;
        QString post, addr;
    } cases[] = {
        {QString(), 2, QString(), QString()},
        {QStringLiteral("135-080"), 1, QStringLiteral("135-080"), QStringLiteral("서울 강남구 역삼동")},
        {QStringLiteral("463010"), 1, QStringLiteral("463-010"), QStringLiteral("경기 성남시 정자동")},
        {QStringLiteral("명동"), 1, QStringLiteral("100-011"), QStringLiteral("서울 중구 명동1가")},
        {QStringLiteral("역삼"), 2, QString(), QString()},
        {QStringLiteral("135080"), 0, QString(), QString()},
        {QStringLiteral("없는동"), 0, QString(), QString()},
        {QStringLiteral("역%"), 0, QString(), QString()},
        {QStringLiteral("역'삼"), 0, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new window for each case, so Post and Addr cannot be left over from the case before.
        frmZipcode w;
        EXPECT_EQ(w.InitForm(c.text), c.answer);
        EXPECT_EQ(w.Post(), c.post);
        EXPECT_EQ(w.Addr(), c.addr);
    }
    // InitForm tells its result through the return value alone: even the searches without a match
    // showed no box.
    EXPECT_EQ(presenter().count(), 0);
    frmZipcode w;
    w.InitForm(QStringLiteral("역삼"));
    EXPECT_EQ(towns(w), (QStringList{QStringLiteral("역삼동"), QStringLiteral("역삼1동")}));

    // Through the boxes of an edit window: not found, then one match.
    SetZipcodeWindowFactory([] { return std::make_unique<frmZipcode>(); });
    QLineEdit zip, addr, next;
    zip.setText(QStringLiteral("없는동"));
    FindZipcode(&zip, &addr, &next);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("해당 주소를 찾을 수 없습니다.")});
    // 정자 matches one row, so both boxes are filled without anyone having to pick.
    zip.setText(QStringLiteral("정자"));
    FindZipcode(&zip, &addr, &next);
    EXPECT_EQ(zip.text(), QStringLiteral("463-010"));
    EXPECT_EQ(addr.text(), QStringLiteral("경기 성남시 정자동"));
}

// Runs through the three refusals in turn and then a real pick, all in one window.
TEST_F(PostalTest, TheWindowsOwnSearchAndPick)
{
    writeDb(postal::PostDbPath(), kOldRows);
    frmZipcode w;
    EXPECT_EQ(w.InitForm(QString()), 2);
    w.show();
    auto* input = w.findChild<QLineEdit*>(QStringLiteral("txtInput"));
    // Nothing is listed yet, so the select button has no row to take. The Return after it meets an
    // empty input, and the next one a town that does not exist. The three texts are expected in
    // this order.
    w.findChild<QPushButton*>(QStringLiteral("btnSel"))->click();
    QTest::keyClick(input, Qt::Key_Return);
    input->setText(QStringLiteral("없는동"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(presenter().texts(), (QStringList{QStringLiteral("리스트에서 선택하세요."), QStringLiteral("검색어를 입력하세요."),
                                                QStringLiteral("'없는동' 를 찾을 수 없습니다.")}));
    input->setText(QStringLiteral("역삼"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_EQ(w.list().maxRows(), 2);
    // Column 1, row 2: the second match, so the result shows that the active row is taken and not
    // simply the first.
    w.list().setActiveCell(1, 2);
    w.findChild<QPushButton*>(QStringLiteral("btnSel"))->click();
    EXPECT_EQ(w.Post(), QStringLiteral("135-081"));
    EXPECT_EQ(w.Addr(), QStringLiteral("서울 강남구 역삼1동"));
    EXPECT_FALSE(w.isVisible());
}

// No database is written here. The lookup goes on after the failed opening, so three boxes follow
// one another: the path that was not found, the search without a connection, and the empty result.
TEST_F(PostalTest, AMissingDatabaseIsNamedAndEverySearchFails)
{
    SetZipcodeWindowFactory([] { return std::make_unique<frmZipcode>(); });
    QString post, addr;
    EXPECT_FALSE(LookupZipcode(QStringLiteral("역삼"), post, addr));
    const auto boxes = presenter().boxes();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].text, QStringLiteral("우편번호 DB를 찾을 수 없습니다.\r\n") + QDir::toNativeSeparators(postal::PostDbPath()));
    EXPECT_EQ(boxes[0].style, msg::vbExclamation);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Data Base MDB가 선언되지 않았습니다.\r\nSELECT ")));
    EXPECT_EQ(boxes[1].title, QStringLiteral("MDB 오류"));
    EXPECT_EQ(boxes[2].text, QStringLiteral("해당 주소를 찾을 수 없습니다."));
}

// A damaged postal database (read by the real reader) ends the reader's own
// process, not the program: the opening names the file and fails.
TEST_F(PostalTest, ADamagedDatabaseIsNamedAndTheProgramGoesOn)
{
    if (!mdb::available()) GTEST_SKIP() << "built without mdbtools";
    const QByteArray bytes = testsupport::AccessSampleWithBrokenCatalog();
    if (bytes.isEmpty()) GTEST_SKIP() << "no sample Access file";
    // Takes out the SQLite reader of SetUp, so that the real one meets the damaged bytes.
    postal::SetTableReader(nullptr);
    QFile f(postal::PostDbPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    LocalConnectionPtr conn;
    EXPECT_FALSE(postal::OpenPostDb(conn));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("DB 연결 실패\r\n3343 : '%1' 파일을 읽을 수 없습니다: 읽기가 비정상적으로 끝났습니다 (신호 11). "
                             "파일이 손상되었을 수 있습니다.")
                  .arg(postal::PostDbPath()));
    EXPECT_EQ(presenter().last().title, QStringLiteral("오류"));
    // A read that failed must not leave a cache behind, as later openings could take it for a good
    // one.
    EXPECT_FALSE(QFileInfo(postal::PostCachePath()).exists());
}

// Opening a window is enough to build the cache; no search is needed.
TEST_F(PostalTest, TheCacheIsBuiltOnceAndAgainWhenTheFileChanges)
{
    writeDb(postal::PostDbPath(), kOldRows);
    { frmZipcode w; }
    { frmZipcode w; }
    // Two windows were opened one after the other, and the second was served from the cache.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(QFileInfo(postal::PostCachePath()).isFile());
    // The pause lets the rewritten file get a later time than the first, so the change can be
    // noticed.
    QThread::msleep(20);
    writeDb(postal::PostDbPath(), kNewRows);
    frmZipcode w;
    EXPECT_EQ(reads, 2);
    // The new town is found and the old one is not, so the cache was replaced and not added to.
    EXPECT_EQ(w.InitForm(QStringLiteral("테헤란")), 1);
    EXPECT_EQ(w.InitForm(QStringLiteral("역삼")), 0);
}

// Every case has to end alike: one message, the old file byte for byte, no leftovers and a search
// that still works. Only the cause differs from case to case.
TEST_F(PostalTest, AnUpdateThatFailsKeepsTheOldDatabase)
{
    const QString dir = UserDbsDir();
    const QString goodDb = QDir(dir).filePath(QStringLiteral("good.sqlite"));
    const QString noPost = QDir(dir).filePath(QStringLiteral("nopost.sqlite"));
    const QString noColumn = QDir(dir).filePath(QStringLiteral("nocolumn.sqlite"));
    writeDb(goodDb, kNewRows);
    writeDb(noPost, kNewRows, QStringLiteral("Other"));
    writeDb(noColumn, kNewRows, QStringLiteral("Post"),
            {QStringLiteral("ZIPCODE"), QStringLiteral("SIDO"), QStringLiteral("GUGUN"), QStringLiteral("DONG")});
    const QByteArray good = fileBytes(goodDb);
    const QString zipPath = QDir(dir).filePath(QStringLiteral("served.zip"));

    // A case names what the download delivers and, where needed, another address or size limit.
    // The defaults are those of an update that would succeed, so each case has a single reason to
    // fail.
    struct Case {
        const char* name;
        QList<QPair<QString, QByteArray>> entries;   // the archive served; none: the download fails
        bool raw = false;                             // serve the bytes of the first entry as the archive
        QString url = kURL;
        qint64 maxDb = 512LL * 1024 * 1024;
    };
    // The cases for the address, the folder names and the size all carry the good database, so its
    // content cannot be the reason. For the size the limit is lowered to 1024 bytes, less than a
    // SQLite file with a table takes up.
    const Case cases[] = {
        {"no download address", {{QStringLiteral("dbPost.mdb"), good}}, false, QStringLiteral(" ")},
        {"an HTTP error", {}},
        {"not a zip archive", {{QString(), QByteArray("PK\x03\x04 broken archive")}}, true},
        {"a parent folder in the name", {{QStringLiteral("../dbPost.mdb"), good}}},
        {"a folder in the name", {{QStringLiteral("sub/dbPost.mdb"), good}}},
        {"a backslash folder in the name", {{QStringLiteral("..\\dbPost.mdb"), good}}},
        {"no dbPost.mdb", {{QStringLiteral("readme.txt"), QByteArray("hello")}}},
        {"larger than allowed", {{QStringLiteral("dbPost.mdb"), good}}, false, kURL, 1024},
        {"not a database", {{QStringLiteral("dbPost.mdb"), QByteArray("just text, no database")}}},
        {"no table Post", {{QStringLiteral("dbPost.mdb"), fileBytes(noPost)}}},
        {"Post without BUNJI", {{QStringLiteral("dbPost.mdb"), fileBytes(noColumn)}}},
    };
    writeDb(postal::PostDbPath(), kOldRows);
    const QByteArray old = fileBytes(postal::PostDbPath());
    { frmZipcode warm; }
    // The cache has been built from the old file by now, so each failing update runs against a
    // database already in use.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        urls.clear();
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("DownloadURL"), c.url);
        // Stays empty for a case without entries, and the downloader then reports its HTTP error.
        archive.clear();
        // The bytes are written as they are, since writeZip would make a valid archive of them.
        if (c.raw) {
            QFile f(zipPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.entries[0].second);
            f.close();
            archive = zipPath;
        } else if (!c.entries.isEmpty()) {
            writeZip(zipPath, c.entries);
            archive = zipPath;
        }
        postal::UpdateLimits limits;
        limits.maxDbBytes = c.maxDb;
        EXPECT_FALSE(postal::UpdatePostDb(limits));
        EXPECT_EQ(presenter().texts(), QStringList{kFailed});
        // Compares the bytes and not only the search results, which could also come from the
        // cache.
        EXPECT_EQ(fileBytes(postal::PostDbPath()), old);
        EXPECT_FALSE(QFileInfo::exists(postal::PostArchivePath()));
        EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.download")}), QStringList());
        expectOldData();
    }
    // The entry named ../dbPost.mdb would have landed here, one folder above the databases, had
    // its name been used as a path.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("../dbPost.mdb"))));
}

// Runs the update by its button in a window that has already searched the old data, first with Yes
// and then with No.
TEST_F(PostalTest, AnUpdateReplacesTheDatabaseFromTheWindow)
{
    writeDb(postal::PostDbPath(), kOldRows);
    const QString served = QDir(UserDbsDir()).filePath(QStringLiteral("served.zip"));
    const QString fresh = QDir(UserDbsDir()).filePath(QStringLiteral("fresh.sqlite"));
    writeDb(fresh, kNewRows);
    // The database is the second entry and its name is in capitals, so the update has to pass over
    // other entries and compare names without regard to case.
    writeZip(served, {{QStringLiteral("readme.txt"), QByteArray("x")}, {QStringLiteral("DBPOST.MDB"), fileBytes(fresh)}});
    archive = served;

    frmZipcode w;
    EXPECT_EQ(w.InitForm(QStringLiteral("역삼")), 2);
    // Has to be scripted: the second button is the default of this question, and the update needs
    // Yes.
    presenter().answer({msg::vbYes});
    w.findChild<QPushButton*>(QStringLiteral("btnDBUpdate"))->click();
    const auto boxes = presenter().boxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, QStringLiteral("정말 최신 우편번호로 업그레이드 하시겠습니까?\r\n\r\n"
                                            "컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,\r\n"
                                            "업그레이드 도중 다른작업은 할 수 없습니다."));
    EXPECT_EQ(boxes[0].style, msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton2);
    EXPECT_EQ(boxes[1].text, kDone);
    EXPECT_EQ(urls, QStringList{kURL + QStringLiteral("zipcode/adozip/dbPost.zip")});
    EXPECT_EQ(fileBytes(postal::PostDbPath()), fileBytes(fresh));
    EXPECT_FALSE(QFileInfo::exists(postal::PostArchivePath()));
    // The window searches the new data at once.
    EXPECT_EQ(w.InitForm(QStringLiteral("테헤란")), 1);
    EXPECT_EQ(w.Post(), QStringLiteral("06234"));
    EXPECT_EQ(w.InitForm(QStringLiteral("역삼")), 0);

    // No: nothing is downloaded.
    presenter().reset();
    urls.clear();
    // No answer is scripted this time, and the question has to come out as No.
    w.findChild<QPushButton*>(QStringLiteral("btnDBUpdate"))->click();
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(w.InitForm(QStringLiteral("테헤란")), 1);
}
