// The main window's load sequence against the test server: the office-1
// check, the schedule reminder and the start window, in that order.
#include "MainWindowFixture.h"
#include "TestDb.h"

#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "core/db/modMySQL_Func.h"

using namespace testsupport;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Adds a database with the office and schedule tables to the main window fixture. Message boxes
// are appended to the same log as opened windows and rights checks, so one list shows the order of
// all three.
class StartUpSequenceTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal failure here makes the framework skip the test body but still run TearDown, so
        // TearDown has to cope with a connection that was never made.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.exec("CREATE TABLE IF NOT EXISTS office (code INT PRIMARY KEY, compname VARCHAR(50) COLLATE latin1_bin)");
        db.exec("CREATE TABLE IF NOT EXISTS schedules (seq INT AUTO_INCREMENT PRIMARY KEY, ocode INT, sdate VARCHAR(10), "
                "stime VARCHAR(10), note TEXT COLLATE latin1_bin, hidden INT DEFAULT 0, cyclic INT DEFAULT 0)");
        db.exec("DELETE FROM office; DELETE FROM schedules");
        // This name is the placeholder that makes the start open the office editor. Tests that do
        // not want the editor call setOfficeOne again with another name.
        setOfficeOne("벨란Soft(본사)");
        presenter().onBox = [this](const msg::BoxRequest& r) { log.append(QStringLiteral("box ") + r.title); };
        registerAllWindows();
        cfg::Save(u(cfg::kStartForm), QStringLiteral("0"));
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is taken off before the fixture is destroyed.
        presenter().onBox = nullptr;
        DBClose();
        MainWindowTest::TearDown();
    }
    void setOfficeOne(const char* name)
    {
        // Removing the row first lets a test rename office 1 as often as it likes without breaking
        // the primary key.
        db.exec("DELETE FROM office WHERE code = 1");
        db.execText(QStringLiteral("INSERT INTO office (code, compname) VALUES (1, '%1')").arg(u(name)));
    }
    // In these tests cyclic is 0 for a single date, 1 for every month and 2 for every year; hidden
    // is 1 for a finished entry.
    void sched(int office, const char* date, const char* time, const char* note, int cyclic, int hidden = 0)
    {
        db.execText(QStringLiteral("INSERT INTO schedules (ocode, sdate, stime, note, cyclic, hidden) VALUES (%1, '%2', '%3', '%4', %5, %6)")
                        .arg(office).arg(u(date), u(time), u(note)).arg(cyclic).arg(hidden));
    }
    TestDb db;
};
} // namespace

TEST_F(StartUpSequenceTest, PlaceholderOfficeThenReminderThenStartWindow)
{
    TodayOverride day(QDate(2024, 4, 30));
    sched(1, "2024-04-30", "09:00", "방문", 0);
    cfg::Save(u(cfg::kStartForm), QStringLiteral("2"));
    main().StartUp();
    // Start form 2 leads to FrmSlip_sale, whose rights are checked before it opens. The reminder
    // box stands between the editor and that check.
    EXPECT_EQ(log, (QStringList{QStringLiteral("open FrmOffice_save"), u("box 금일 스케줄"),
                                u("rights FrmSlip_sale/거래명세표 발행"), QStringLiteral("open FrmSlip_sale")}));

    // Once office 1 carries a real name, later starts skip the editor.
    setOfficeOne("한빛상사");
    log.clear();
    main().StartUp();
    EXPECT_TRUE(log.filter(QStringLiteral("FrmOffice_save")).isEmpty());
}

TEST_F(StartUpSequenceTest, ReminderShowsTodaysRowsOfTheLoginOfficeOnly)
{
    TodayOverride day(QDate(2024, 12, 25));
    g_nOfficeCode = 2;
    g_sOfficeName = u("본점");   // the default office is not what counts
    setOfficeOne("한빛상사");
    sched(2, "2024-12-25", "14:00", "납품", 0);
    sched(2, "2024-12-25", "09:00", "회의", 0);
    // Due on its month and day although the year is 2020.
    sched(2, "2020-12-25", "08:00", "성탄 휴무", 2);
    sched(2, "2024-01-31", "10:00", "월말", 1);           // not the 31st
    sched(2, "2024-12-25", "11:00", "끝난 일", 0, 1);     // finished
    sched(1, "2024-12-25", "12:00", "다른 사업장", 0);     // another office
    sched(2, "2024-12-24", "13:00", "어제", 0);
    main().CheckSched();
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().title, u("금일 스케줄"));
    EXPECT_EQ(msg::iconOf(presenter().last().style), msg::vbInformation);
    // The rows of the day itself come first, sorted by time although 14:00 was inserted first. The
    // yearly entry follows them even though its 08:00 is the earliest time.
    EXPECT_EQ(presenter().last().text, u("09:00\r\n회의\r\n\r\n14:00\r\n납품\r\n\r\n08:00\r\n성탄 휴무\r\n\r\n"));
}

TEST_F(StartUpSequenceTest, ReminderSettingAndNothingDue)
{
    TodayOverride day(QDate(2024, 4, 30));
    sched(1, "2024-04-30", "09:00", "방문", 0);
    cfg::Save(u(cfg::kSchedNotice), QStringLiteral("0"));
    main().CheckSched();
    EXPECT_EQ(presenter().count(), 0);
    // The switch is read as its leading number, as start-up reads the others.
    cfg::Save(u(cfg::kSchedNotice), QStringLiteral(" 1"));
    main().CheckSched();
    EXPECT_EQ(presenter().count(), 1);
    presenter().reset();

    cfg::Save(u(cfg::kSchedNotice), QStringLiteral("1"));
    db.exec("DELETE FROM schedules");
    // A monthly entry for the 15th is not due on 30 April. With no row left to show, there must be
    // no box at all rather than an empty one.
    sched(1, "2024-01-15", "10:00", "중간 정산", 1);
    main().CheckSched();
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(StartUpSequenceTest, ReminderFindsMonthEndEntriesOnTheLastDayOfShorterMonths)
{
    struct Case { QDate today; const char* date; int cyclic; const char* note; };
    // April has no 31st, so the monthly entry moves to the 30th; 2023 has no 29 February, so the
    // yearly one moves to the 28th.
    const Case cases[] = {
        {QDate(2024, 4, 30), "2024-01-31", 1, "월말 정산"},
        {QDate(2023, 2, 28), "2020-02-29", 2, "윤일 기념"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        TodayOverride day(c.today);
        db.exec("DELETE FROM schedules");
        sched(1, c.date, "", c.note, c.cyclic);
        presenter().reset();
        main().CheckSched();
        ASSERT_EQ(presenter().count(), 1);
        // An entry without a time keeps its empty time line, which is why the text begins with a
        // line break.
        EXPECT_EQ(presenter().last().text, QStringLiteral("\r\n") + u(c.note) + QStringLiteral("\r\n\r\n"));
    }
}

TEST_F(StartUpSequenceTest, AFailingReminderReportsAndTheStartGoesOn)
{
    // Without its table the reminder's query fails, which is the error the start has to survive.
    db.exec("DROP TABLE schedules");
    cfg::Save(u(cfg::kStartForm), QStringLiteral("3"));
    setOfficeOne("한빛상사");
    main().StartUp();
    const QStringList texts = presenter().texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Error ")));
    EXPECT_TRUE(texts.last().endsWith(QStringLiteral(") in procedure CheckSched of Form frmMain")));
    // Office 1 has a real name here, so the editor stays shut and the window of start form 3 is
    // the only one opened.
    EXPECT_EQ(log.filter(QStringLiteral("open ")), QStringList{QStringLiteral("open FrmSlip_tax")});
}
