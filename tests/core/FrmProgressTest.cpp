/*
 * Checks how a long job is shown on two progress bars, one counting steps within a segment, the
 * other counting segments. ProgressCounter is tested alone first: SetTotal fixes the segment
 * length, segment count and remainder, and Inc moves the values. The last test runs 250 steps
 * through FrmProgress and expects its bars to match.
 */
#include "core/ui/FrmProgress.h"

#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

struct TotalCase {
    long total;
    long max0, max1, last;
};

TEST(ProgressCounter, SetTotalSplitsIntoSegments)
{
    // Segments are 100 steps long until more than 32767 would be needed, then 32767 long: 3276701
    // is 100 * 32767 + 1, so 101 segments, the last of 1 step. Above 32767 * 32767 = 1073676289
    // both maxima stay capped.
    const TotalCase cases[] = {
        {1, 1, 1, 0},
        {100, 100, 1, 0},
        {101, 100, 2, 1},
        {250, 100, 3, 50},
        {300, 100, 3, 0},            // whole segments: no empty extra one
        {3276700, 100, 32767, 0},
        {3276701, 32767, 101, 1},
        {1073676289, 32767, 32767, 0},
        {1073676290, 32767, 32767, 0},
        {2147483647, 32767, 32767, 0},
    };
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(c.total);
        ProgressCounter p;
        p.SetTotal(c.total);
        EXPECT_EQ(p.max0(), c.max0);
        EXPECT_EQ(p.max1(), c.max1);
        EXPECT_EQ(p.lastSegment(), c.last);
        EXPECT_EQ(p.value0(), 0);
        EXPECT_EQ(p.value1(), 1);
    }
}

// A maximum of 0 would turn a QProgressBar into a busy indicator, so max0 keeps the earlier 40.
TEST(ProgressCounter, ZeroOrNegativeTotalKeepsTheTopBarsMaximum)
{
    ProgressCounter p;
    p.SetTotal(40);
    p.SetTotal(0);
    EXPECT_EQ(p.max0(), 40);
    EXPECT_EQ(p.max1(), 1);
    p.SetTotal(-5);
    EXPECT_EQ(p.max0(), 40);
    EXPECT_EQ(p.max1(), 1);
}

TEST(ProgressCounter, TwoHundredFiftyStepsFillBothBars)
{
    ProgressCounter p;
    p.SetTotal(250);
    // A full segment stays on show; the roll-over waits for the next step.
    for (int i = 0; i < 100; ++i) p.Inc();
    EXPECT_EQ(p.value0(), 100);
    EXPECT_EQ(p.value1(), 1);
    p.Inc();   // 101st
    EXPECT_EQ(p.value0(), 1);
    EXPECT_EQ(p.value1(), 2);
    EXPECT_EQ(p.max0(), 100);
    for (int i = 0; i < 99; ++i) p.Inc();
    p.Inc();   // 201st: the last, shorter segment begins
    EXPECT_EQ(p.value0(), 1);
    EXPECT_EQ(p.value1(), 3);
    EXPECT_EQ(p.max0(), 50);
    for (int i = 0; i < 49; ++i) p.Inc();   // 250th
    EXPECT_EQ(p.value0(), p.max0());
    EXPECT_EQ(p.value1(), p.max1());
    p.Inc();   // one more starts both bars again
    EXPECT_EQ(p.value0(), 1);
    EXPECT_EQ(p.value1(), 1);
}

TEST(ProgressCounter, WholeSegmentsEndFull)
{
    ProgressCounter p;
    p.SetTotal(200);
    for (int i = 0; i < 200; ++i) p.Inc();
    EXPECT_EQ(p.value0(), 100);
    EXPECT_EQ(p.max0(), 100);
    EXPECT_EQ(p.value1(), p.max1());
}

TEST(FrmProgress, BarsFollowTheCounter)
{
    FrmProgress w;
    w.SetFormMode(QStringLiteral("자료 변환"), 250);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("자료 변환"));
    EXPECT_EQ(w.bar(0)->maximum(), 100);
    EXPECT_EQ(w.bar(1)->maximum(), 3);
    EXPECT_EQ(w.bar(0)->value(), 0);
    EXPECT_EQ(w.bar(1)->value(), 1);
    for (int i = 0; i < 201; ++i) w.ProgInc();
    EXPECT_EQ(w.bar(0)->maximum(), 50);
    EXPECT_EQ(w.bar(0)->value(), 1);
    EXPECT_EQ(w.bar(1)->value(), 3);
    // Steps 202 to 251: the 250th fills both bars, the 251st restarts them.
    for (int i = 0; i < 50; ++i) w.ProgInc();   // wraps: the shorter maximum stays
    EXPECT_EQ(w.bar(0)->value(), 1);
    EXPECT_EQ(w.bar(1)->value(), 1);
    EXPECT_EQ(w.bar(0)->maximum(), 50);
}

} // namespace
