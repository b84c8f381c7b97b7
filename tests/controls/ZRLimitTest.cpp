/*
 * Exercises the row-limit box as a user and as calling code would: opening, ticking, typing,
 * stepping and reopening, then checking the SQL text it yields. State passes between windows
 * through one INI file, keyed by the window's object name, so a second window with the same name
 * stands in for a reopened one. Most tests build a Holder, act on its box, then compare the box,
 * the count of CheckClick signals and the stored entries.
 */
#include "WidgetTestUtil.h"

#include "controls/UpDownButtons.h"
#include "controls/ZRLimit.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <memory>

namespace {

QString remembered(const char* section, const QString& holder)
{
    return ini::GetPrivateProfileString(QString::fromLatin1(section), holder, QStringLiteral("<none>"), rowlimit::LimitRecFile());
}

// A holding window with its row-limit box, restored as the window opens.
struct Holder {
    explicit Holder(const QString& name, const QVariantMap& props = {})
    {
        // The name has to be set before ReadProperties runs, since remembered values are filed
        // under it. The spy also goes on first, so signals raised during the restore are counted.
        window.setObjectName(name);
        box = new ZRLimit(&window);
        spy = std::make_unique<QSignalSpy>(box, &ZRLimit::CheckClick);
        box->ReadProperties(props);
    }
    QWidget window;
    // Owned by window through Qt parenting, so it is never deleted here.
    ZRLimit* box;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

TEST(ZRLimit, FirstOpeningIsUntickedWithFifty)
{
    Holder h(QStringLiteral("FrmCust_admin"));
    EXPECT_EQ(h.box->CheckLimit(), 0);
    EXPECT_EQ(h.box->htLimit(1)->text(), QStringLiteral("50"));
    EXPECT_EQ(h.box->GetSQL(), QString());
    EXPECT_EQ(h.box->GetSQLTop(), QString());
    EXPECT_EQ(h.spy->count(), 0);
    // Opening alone must write nothing. This holds only if no record file exists when the test
    // starts.
    EXPECT_FALSE(QFile::exists(rowlimit::LimitRecFile()));
    EXPECT_EQ(h.box->chkRecLimit()->text(), QStringLiteral("검색제한(Top):"));
    EXPECT_EQ(h.box->htLimit(1)->toolTip(), QStringLiteral("가져올 자료수"));
    EXPECT_TRUE(h.box->htLimit(0)->isHidden());
}

TEST(ZRLimit, TickAndCountAreRememberedPerWindow)
{
    {
        // The inner scope destroys this window before the same name is opened again, so the later
        // values can only come from the file.
        Holder sel(QStringLiteral("FrmCust_sel"));
        sel.box->chkRecLimit()->click();
        EXPECT_EQ(sel.spy->count(), 1);
        EXPECT_EQ(remembered("RecentCheckVal", QStringLiteral("FrmCust_sel")), QStringLiteral("1"));
        EXPECT_EQ(sel.box->GetSQL(), QStringLiteral(" LIMIT 0, 50"));

        // Typing saves the text after every keystroke.
        showActive(&sel.window);
        sel.box->htLimit(1)->setFocus();
        sel.box->htLimit(1)->clear();
        QStringList seen;
        for (const char* k : {"2", "0", "0"}) {
            QTest::keyClicks(sel.box->htLimit(1), QString::fromLatin1(k));
            seen << remembered("RecentLimitVal1", QStringLiteral("FrmCust_sel"));
        }
        EXPECT_EQ(seen, (QStringList{"2", "20", "200"}));
        // Letters are refused: the count stays a number.
        QTest::keyClicks(sel.box->htLimit(1), QStringLiteral("x.5"));
        // "x" and "." are dropped but "5" is accepted, turning 200 into 2005. Typing is thus not
        // held to the stepper's ceiling of 1000.
        EXPECT_EQ(sel.box->htLimit(1)->text(), QStringLiteral("2005"));
        // Text set from code is saved too; the reopened window below relies on finding 200.
        sel.box->htLimit(1)->setText(QStringLiteral("200"));
        EXPECT_EQ(sel.box->GetSQL(), QStringLiteral(" LIMIT 0, 200"));
    }
    Holder again(QStringLiteral("FrmCust_sel"));
    EXPECT_EQ(again.box->CheckLimit(), 1);
    EXPECT_EQ(again.spy->count(), 1);   // the restored tick is a change of the tick
    EXPECT_EQ(again.box->htLimit(1)->text(), QStringLiteral("200"));
    EXPECT_EQ(again.box->GetSQL(), QStringLiteral(" LIMIT 0, 200"));

    Holder other(QStringLiteral("FrmProd_admin"));
    EXPECT_EQ(other.box->CheckLimit(), 0);
    EXPECT_EQ(other.box->htLimit(1)->text(), QStringLiteral("50"));
}

TEST(ZRLimit, RememberedCountReadingRule)
{
    struct Case { const char* stored; const char* shown; const char* after; } cases[] = {
        {"5", "10", "10"}, {"abc", "10", "10"}, {"", "10", "10"}, {"-20", "10", "10"},
        {"5000", "5000", "5000"}, {" 120 ", "120", "120"}, {"50", "50", "50"}, {"12.5", "12", "12"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh name per case, FrmW0 upwards, keeps one case's entry from reaching the next.
        const QString holder = QStringLiteral("FrmW%1").arg(n++);
        ini::WritePrivateProfileString(QStringLiteral("RecentLimitVal1"), holder, QString::fromLatin1(c.stored),
                                       rowlimit::LimitRecFile());
        Holder h(holder);
        EXPECT_EQ(h.box->htLimit(1)->text(), QString::fromLatin1(c.shown));
        // The file must end up holding the corrected count as well: "abc" is shown as 10 and
        // stored as 10. Counts under 10 rise to 10, while 5000 stays.
        EXPECT_EQ(remembered("RecentLimitVal1", holder), QString::fromLatin1(c.after).trimmed());
    }
}

TEST(ZRLimit, StoredCheckLimitYieldsToTheRememberedTick)
{
    // The property asks for a tick, but with nothing remembered the box ends unticked, and that 0
    // is written to the file.
    Holder none(QStringLiteral("FrmOffice_admin"), {{QStringLiteral("CheckLimit"), 1}});
    EXPECT_EQ(none.box->CheckLimit(), 0);
    EXPECT_EQ(none.spy->count(), 1);
    EXPECT_EQ(remembered("RecentCheckVal", QStringLiteral("FrmOffice_admin")), QStringLiteral("0"));

    // A hand-edited tick other than 0 or 1 opens unticked instead of failing.
    ini::WritePrivateProfileString(QStringLiteral("RecentCheckVal"), QStringLiteral("FrmProd_sel"), QStringLiteral("7"),
                                   rowlimit::LimitRecFile());
    Holder odd(QStringLiteral("FrmProd_sel"));
    EXPECT_EQ(odd.box->CheckLimit(), 0);

    Holder set(QStringLiteral("FrmProd_admin"));
    set.box->SetCheckLimit(1);
    EXPECT_EQ(set.spy->count(), 1);
    EXPECT_EQ(remembered("RecentCheckVal", QStringLiteral("FrmProd_admin")), QStringLiteral("1"));
    EXPECT_EQ(set.box->WriteProperties().value(QStringLiteral("CheckLimit")).toInt(), 1);
}

TEST(ZRLimit, StepperStaysWithinTenAndThousand)
{
    EXPECT_EQ(rowlimit::StepCount(1000, 1), 1000);
    EXPECT_EQ(rowlimit::StepCount(10, -1), 10);
    EXPECT_EQ(rowlimit::StepCount(50, 1), 100);
    // A step up from 50 adds 50, yet a step down stops at the floor of 10 rather than reaching 0.
    EXPECT_EQ(rowlimit::StepCount(50, -1), 10);
    // A count already above the range drops straight to 1000.
    EXPECT_EQ(rowlimit::StepCount(5000, -1), 1000);

    Holder h(QStringLiteral("FrmCust_admin"));
    h.box->htLimit(1)->setText(QStringLiteral("980"));
    h.box->udLimit(1)->upButton()->click();
    EXPECT_EQ(h.box->htLimit(1)->text(), QStringLiteral("1000"));
    h.box->udLimit(1)->upButton()->click();
    EXPECT_EQ(h.box->htLimit(1)->text(), QStringLiteral("1000"));
    EXPECT_EQ(remembered("RecentLimitVal1", QStringLiteral("FrmCust_admin")), QStringLiteral("1000"));
    h.box->htLimit(1)->setText(QStringLiteral("10"));
    h.box->udLimit(1)->downButton()->click();
    EXPECT_EQ(h.box->htLimit(1)->text(), QStringLiteral("10"));
}

TEST(ZRLimit, EmptyCountGivesAnEmptyList)
{
    Holder h(QStringLiteral("FrmCust_admin"));
    h.box->SetCheckLimit(1);
    h.box->htLimit(1)->clear();
    // Ticked with no count still gives a complete clause that returns no rows, unlike the unticked
    // box, whose empty text sets no limit.
    EXPECT_EQ(h.box->GetSQL(), QStringLiteral(" LIMIT 0, 0"));
}
