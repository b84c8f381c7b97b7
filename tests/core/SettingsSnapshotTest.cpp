/*
 * Checks how the program's own settings are dumped to text, encoded and kept as dated snapshot
 * files. A typical test stores settings, calls RegBackUP with a fixed time, then lists or reads
 * the files in snapshot::Folder(). The time is passed in, so file names are predictable and a
 * change of day or minute needs no waiting. The settings store and the folder are shared state:
 * the file counts hold only if a test starts with an empty folder, and a later RegBackUP in the
 * same test sees what the earlier one wrote.
 */
#include "ScriptedPresenter.h"
#include "SecretStoreStandIn.h"
#include "core/AppState.h"
#include "core/settings/SettingsSnapshot.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The 30 seconds do not show in a file name, which stops at the minute (0905). They leave room to
// add a few seconds and stay in the same minute.
const QDateTime kAt(QDate(2026, 1, 2), QTime(9, 5, 30));

// The hex text: four digits per character; codes up to 255 as 0c00 or 00hh, others low byte first.
QString hexOf(const QString& s)
{
    // Traced: a tab (9) gives "0900", 'A' (0x41) gives "0041" and '한' (U+D55C) gives "5CD5". The
    // three branches order their bytes differently, so they cannot be merged into one.
    QString out;
    for (const QChar c : s) {
        const uint u = c.unicode();
        if (u < 16) out += QLatin1Char('0') + QString::number(u, 16).toUpper() + QStringLiteral("00");
        else if (u < 256) out += QStringLiteral("00%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else out += QStringLiteral("%1%2").arg(u & 0xFF, 2, 16, QLatin1Char('0')).arg(u >> 8, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QStringList snapshotFiles()
{
    // A folder that does not exist yet gives an empty list, so this also works when nothing was
    // ever written.
    return QDir(snapshot::Folder()).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
}

QList<QByteArray> linesOf(const QString& name)
{
    QFile f(QDir(snapshot::Folder()).absoluteFilePath(name));
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failed open the read
    // gives nothing and the result is an empty list.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    // Splitting at '\n' leaves an empty piece after the final line end, which is no line. Each
    // remaining line keeps its '\r': "a\r\nb\r\n" becomes "a\r" and "b\r".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void writeFile(const QString& name, const QByteArray& content)
{
    // A test may plant files before the first RegBackUP, when the folder may not exist.
    QDir().mkpath(snapshot::Folder());
    QFile f(QDir(snapshot::Folder()).absoluteFilePath(name));
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class SettingsSnapshot : public ::testing::Test {
protected:
    // Gives every test one stored application with a single setting. The exact dump in the first
    // test counts on BASE_QNT being the only entry of Config.
    void SetUp() override { settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("BASE_QNT"), QStringLiteral("1")); }
};

} // namespace

TEST_F(SettingsSnapshot, FileNameFormatAndDump)
{
    EXPECT_EQ(snapshot::FileName(kAt), QStringLiteral("환경설정_20260102_0905.mdb"));
    settings::SaveSetting(g_sAppName + QStringLiteral("_PritSetUp"), QStringLiteral("FrmX"), QStringLiteral("Top"), QStringLiteral("한"));
    RegBackUP(QStringLiteral("{CS}"), kAt);
    ASSERT_EQ(snapshotFiles(), QStringList{QStringLiteral("환경설정_20260102_0905.mdb")});
    // Each application opens with "&" and a tab, each section with "#" and a tab, and each setting
    // is its name, a tab and its value. The line break comes before each entry, so the dump begins
    // with one and ends without.
    const QString dump = QStringLiteral("\r\n&\t") + g_sAppName + QStringLiteral("\r\n#\tConfig\r\nBASE_QNT\t1")
        + QStringLiteral("\r\n&\t") + g_sAppName + QStringLiteral("_PritSetUp\r\n#\tFrmX\r\nTop\t한");
    EXPECT_EQ(RegLogWrite(snapshot::CompleteList(QStringLiteral("{CS}"))), dump);
    const QList<QByteArray> lines = linesOf(snapshotFiles().first());
    // The dump holds six line breaks of its own, yet the file has one line: encoding hides them,
    // so a line in the file is one whole snapshot.
    ASSERT_EQ(lines.size(), 1);
    // The hex text, not the dump itself, is put into Base64. For this dump the hex starts 0D00
    // 0A00 0026 0900, without the spaces: CR, LF, '&' and tab.
    EXPECT_EQ(lines[0], hexOf(dump).toLatin1().toBase64() + "\r");
    const auto perms = QFile::permissions(QDir(snapshot::Folder()).absoluteFilePath(snapshotFiles().first()));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) << "readable by the user only";
}

TEST_F(SettingsSnapshot, WrittenOnlyWhenTheSettingsChanged)
{
    RegBackUP(QStringLiteral("{CS}"), kAt);
    // The same settings, letter case aside, a day later: nothing new.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("BASE_QNT"), QStringLiteral("1"));
    RegBackUP(QStringLiteral("{CS}"), kAt.addDays(1));
    EXPECT_EQ(snapshotFiles().size(), 1);
    // Changed settings: a second file.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("BASE_QNT"), QStringLiteral("2"));
    RegBackUP(QStringLiteral("{CS}"), kAt.addDays(2));
    EXPECT_EQ(snapshotFiles().size(), 2);
    // Changed again within the same minute: the line is appended to the same file.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("BASE_QNT"), QStringLiteral("3"));
    RegBackUP(QStringLiteral("{CS}"), kAt.addDays(2).addSecs(10));
    EXPECT_EQ(snapshotFiles().size(), 2);
    // One line for the value 2 and one for the value 3.
    EXPECT_EQ(linesOf(snapshot::FileName(kAt.addDays(2))).size(), 2);
    EXPECT_EQ(testsupport::presenter().count(), 0);
}

TEST_F(SettingsSnapshot, AtMostFiveKeptTheOldestGoesFirst)
{
    writeFile(QStringLiteral("환경설정.mdb"), "stray\r\n");   // order key 0: the oldest
    // Files for 1 January and 31, 30 and 29 December; with the stray one the folder already holds
    // five, so the next snapshot must push one out.
    for (int d = 1; d <= 4; ++d) writeFile(snapshot::FileName(kAt.addDays(-d)), "b2xk\r\n");
    RegBackUP(QStringLiteral("{CS}"), kAt);
    const QStringList files = snapshotFiles();
    EXPECT_EQ(files.size(), 5);
    EXPECT_FALSE(files.contains(QStringLiteral("환경설정.mdb")));
    EXPECT_TRUE(files.contains(snapshot::FileName(kAt)));

    // Without a changed value the next call would write no file and nothing would be dropped.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("BASE_QNT"), QStringLiteral("9"));
    RegBackUP(QStringLiteral("{CS}"), kAt.addDays(1));
    EXPECT_EQ(snapshotFiles().size(), 5);
    // The snapshot of 3 January is the sixth file, so the one of 29 December goes.
    EXPECT_FALSE(snapshotFiles().contains(snapshot::FileName(kAt.addDays(-4))));
}

TEST_F(SettingsSnapshot, OrderKeys)
{
    // Date and time join into one number of twelve digits, too large for 32 bits, hence the LL.
    EXPECT_EQ(snapshot::OrderKey(QStringLiteral("환경설정_20260102_0905.mdb")), 202601020905LL);
    EXPECT_EQ(snapshot::OrderKey(QStringLiteral("환경설정.mdb")), 0);
    EXPECT_EQ(snapshot::OrderKey(QStringLiteral("환경설정_2026x.mdb")), 2026);
}

TEST_F(SettingsSnapshot, KeepsOnlyTheProgramsOwnSettingsAndNoPasswords)
{
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("passwd"), QStringLiteral("cGFzcw=="));
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("eTaxPwd"), QStringLiteral("eA=="));
    settings::SaveSetting(g_sAppName, QStringLiteral("서버정보"), QStringLiteral("PWD"), QStringLiteral("secret"));
    settings::SaveSetting(QStringLiteral("벨란공통"), QStringLiteral("메인배경"), QStringLiteral("Color"), QStringLiteral("0"));
    settings::SaveSetting(QStringLiteral("벨란SMS"), QStringLiteral("Config"), QStringLiteral("x"), QStringLiteral("1"));
    settings::SaveSetting(QStringLiteral("벨란Soft 로그인 관리자"), QStringLiteral("Config"), QStringLiteral("y"), QStringLiteral("1"));
    const QString list = snapshot::CompleteList(QStringLiteral("{CS}"));
    // The _PritSetUp application is listed although this test stores nothing under it, while the
    // two other 벨란 applications stored above are left out.
    EXPECT_EQ(list, g_sAppName + QLatin1Char(';') + g_sAppName + QStringLiteral("_PritSetUp;벨란공통"));
    const QString dump = RegLogWrite(list);
    EXPECT_TRUE(dump.contains(QStringLiteral("벨란공통")));
    for (const char* absent : {"passwd", "eTaxPwd", "PWD", "secret", "벨란SMS", "로그인 관리자"}) {
        SCOPED_TRACE(absent);
        // Letter case is ignored, so "PWD" would also catch eTaxPwd. The value "secret" is looked
        // for as well as the names.
        EXPECT_FALSE(dump.contains(QString::fromUtf8(absent), Qt::CaseInsensitive));
    }
}

TEST_F(SettingsSnapshot, NothingWrittenWhenNoApplicationExists)
{
    // Takes away the only application SetUp stored.
    settings::DeleteSetting(g_sAppName);
    RegBackUP(QStringLiteral("{CS}"), kAt);
    EXPECT_TRUE(snapshotFiles().isEmpty());
}

TEST_F(SettingsSnapshot, AnUnreadableNewestFileIsReportedAndANewOneWritten)
{
    // Dated a day before the snapshot, this is the only and therefore the newest file when
    // RegBackUP runs.
    writeFile(snapshot::FileName(kAt.addDays(-1)), "not base64!\r\n");
    RegBackUP(QStringLiteral("{CS}"), kAt);
    // The unreadable file stays beside the new one.
    EXPECT_EQ(snapshotFiles().size(), 2);
    ASSERT_EQ(testsupport::presenter().count(), 1);
    EXPECT_TRUE(testsupport::presenter().last().text.endsWith(QStringLiteral("in procedure RegBackUP of Module modRegedit")));
}

TEST_F(SettingsSnapshot, AMiddleDotNeverComparesEqualSoEveryShutDownWrites)
{
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("Name"), QStringLiteral("가·나"));
    RegBackUP(QStringLiteral("{CS}"), kAt);
    // An hour later the file name differs (1005 after 0905), so a second write shows as a second
    // file and not as a line added to the first.
    RegBackUP(QStringLiteral("{CS}"), kAt.addSecs(3600));
    EXPECT_EQ(snapshotFiles().size(), 2);
}
