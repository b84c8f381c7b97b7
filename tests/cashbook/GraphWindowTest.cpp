// The graph window and its chart: the options as stored and as opened, the
// number check, paging, immediate redraws and their settings, the colour
// choice, printing every page on the PDF device, and a picture of the window.
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "ScriptedDialog.h"
#include "ScriptedPresenter.h"
#include "ShownTexts.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/FrmVLGraph.h"
#include "cashbook/VLGraph.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/Twips.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QSet>
#include <QValueAxis>

#include <cmath>
#include <gtest/gtest.h>

using cashbook::FrmVLGraph;
using cashbook::VLGraph;
using testsupport::presenter;

namespace {

// The window's captions and some of its setting names are Korean, so the sources' UTF-8 literals
// are turned into QString here before they are compared or used as keys.
QString u(const char* s) { return QString::fromUtf8(s); }
// Reads straight from the settings store, past the window, so a test sees what was really saved. A
// key that was never saved compares equal to QString(), and so does one saved as an empty text.
QString stored(const char* key) { return settings::GetSetting(u("벨란GraphOCX"), u("Config"), u(key)); }
// Writes an option as text where the window looks for it. The window takes its options while it is
// built, so this has to run before the FrmVLGraph is constructed.
void store(const char* key, const char* value) { settings::SaveSetting(u("벨란GraphOCX"), u("Config"), u(key), u(value)); }

// n items "항목1" … with the values 1000, 2000, …
void fill(FrmVLGraph& w, int n)
{
    // AddData appends, so the old items must go first. Nothing shows until ReDrawGraph, which also
    // takes over the number boxes and starts again at the first page.
    w.ClearGraph();
    for (int i = 1; i <= n; ++i) w.AddData(1000.0 * i, u("항목") + QString::number(i));
    w.ReDrawGraph();
}

// The tick labels of the chart's value axis, as the axis writes them.
QStringList axisLabels(VLGraph& g)
{
    // The labels are worked out from the axis's range, tick count and format rather than read from
    // the picture. With 0 to 4000 and 5 ticks, tick i stands at i * 4000 / 4, giving 0, 1000,
    // 2000, 3000 and 4000.
    const auto axes = g.chart()->axes(Qt::Vertical);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
    // No value axis gives an empty list, so the caller's comparison fails instead of the test
    // crashing.
    if (!axis) return {};
    QStringList labels;
    for (int i = 0; i < axis->tickCount(); ++i) {
        const double v = axis->min() + i * (axis->max() - axis->min()) / (axis->tickCount() - 1);
        // The value is passed as a double, so the axis's format has to be a floating-point one
        // such as %.0f.
        labels << QString::asprintf(axis->labelFormat().toLatin1().constData(), v);
    }
    return labels;
}

} // namespace

// Checks the rules an axis must keep rather than one exact answer. For -350 to 1200 a step of 500
// passes with 5 ticks from -500 to 1500, while a step of 200 would need 9 ticks from -400 to 1200
// and break the limit of 6.
TEST(GraphAxis, StepsOfOneTwoOrFiveNeverFinerThanTheLabelsAndCoveringTheRange)
{
    struct Case {
        double lo, hi, resolution;
        // The format must show as many decimals as the resolution has: %.0f with 1, %.1f with 0.1.
        // The check for distinct labels depends on that pairing.
        const char* format;
    } cases[] = {
        {0, 1, 1, "%.0f"},           // an empty chart
        {0, 1.08, 1, "%.0f"},
        {0, 3, 1, "%.0f"},
        {0, 7, 1, "%.0f"},
        {0, 2440800, 1, "%.0f"},
        {-350, 1200, 1, "%.0f"},
        {-5, 0, 1, "%.0f"},
        {0, 999999999999999.0, 1, "%.0f"},   // fifteen digits
        {0, 0.3, 0.1, "%.1f"},               // thousands and millions: one decimal
        {0, 2.4408, 0.1, "%.1f"},
        {0, 1.08, 0.1, "%.1f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2 by %3").arg(c.lo).arg(c.hi).arg(c.resolution).toStdString());
        const cashbook::AxisScale a = cashbook::NiceAxis(c.lo, c.hi, c.resolution);
        EXPECT_LE(a.min, c.lo);
        EXPECT_GE(a.max, c.hi);
        EXPECT_GE(a.ticks, 2);
        EXPECT_LE(a.ticks, 6);
        QStringList labels;
        for (int i = 0; i < a.ticks; ++i) labels << QString::asprintf(c.format, a.min + i * (a.max - a.min) / (a.ticks - 1));
        // A set drops duplicates, so the sizes differ as soon as two ticks read alike. A step of
        // 0.5 under %.0f would do that: 0 and 0.5 would both be written as 0.
        EXPECT_EQ(labels.size(), QSet<QString>(labels.begin(), labels.end()).size()) << labels.join(u(", ")).toStdString();
        // The step is 1, 2 or 5 times a power of ten, a whole number of resolutions.
        const double units = a.step / c.resolution;
        // The tolerance grows with the number of units, since the rounding error of the division
        // does too: the fifteen-digit case has a step of very many units.
        EXPECT_NEAR(units, std::round(units), 1e-6 * units);
        // Divides the step by its own power of ten: 2000 gives 2000 / 1000 = 2. The 1e-9 keeps a
        // logarithm that falls a hair under a whole number from being floored one too low, which
        // would turn a mantissa of 1 into 10.
        const double mantissa = a.step / std::pow(10.0, std::floor(std::log10(a.step) + 1e-9));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6) << mantissa;
    }
}

// The same rules seen through the real window: what the chart puts on its axis for no data, for
// won and for thousands.
TEST(GraphAxis, TheChartsValueAxisReadsWholeNumbersOnceEach)
{
    FrmVLGraph w;
    showActive(&w);
    VLGraph& g = *w.graph();
    // With no data the axis had read 0, 1, 1, 2.
    w.ClearGraph();
    w.ReDrawGraph();
    EXPECT_EQ(axisLabels(g), (QStringList{u("0"), u("1"), u("2")}));
    // Three items in won: 1,000 … 3,000.
    fill(w, 3);
    // The highest value is 3000 but the axis ends a step above it, at 4000.
    EXPECT_EQ(axisLabels(g), (QStringList{u("0"), u("1000"), u("2000"), u("3000"), u("4000")}));
    // In thousands the same values read 1.0 … 3.0.
    w.cboUnit->setCurrentIndex(1);
    // Changing the unit redraws without a call to ReDrawGraph. The values are divided by 1000 and
    // the format gains a decimal, so the same five ticks stay distinct.
    EXPECT_EQ(axisLabels(g), (QStringList{u("0.0"), u("1.0"), u("2.0"), u("3.0"), u("4.0")}));
}

// The window is built but never shown or filled, so these are the values it has from loading
// alone. They hold only while the store has no graph options.
TEST(GraphWindow, OpensWithTheDefaultsOnAFreshStoreAndDrawsNothing)
{
    FrmVLGraph w;
    VLGraph& g = *w.graph();
    EXPECT_EQ(w.windowTitle(), u("그래프"));
    EXPECT_TRUE(w.isWindow());
    EXPECT_TRUE(w.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(w.htMax[0]->text(), u("50"));
    EXPECT_EQ(w.htMax[2]->text(), u("500"));
    EXPECT_EQ(g.ColumnsPerPage(), 50);
    EXPECT_EQ(g.BottomMargin(), 500);
    const bool ticks[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.chkGrpStat[i]->isChecked(), ticks[i]) << i;
    EXPECT_FALSE(g.ShowValues());
    EXPECT_TRUE(g.ShowHLines());
    EXPECT_TRUE(g.FillBars());
    EXPECT_FALSE(g.RotateLabels());
    EXPECT_EQ(w.cboGraphType->count(), 3);
    EXPECT_EQ(w.cboGraphType->itemText(2), u("막대+꺾은선"));
    EXPECT_EQ(w.cboGraphType->currentIndex(), 0);
    EXPECT_EQ(w.cboUnit->itemText(1), u("천원"));
    EXPECT_EQ(w.cboUnit->currentIndex(), 0);
    // The button's tag keeps the colour as a decimal Windows colour number, with red in the lowest
    // byte: 255 is pure red, and 16711680 = 255 * 65536 is pure blue.
    EXPECT_EQ(w.btnColor[0]->property("tag").toString(), u("255"));
    EXPECT_EQ(w.btnColor[1]->property("tag").toString(), u("16711680"));
    EXPECT_EQ(g.BarColor(), RGBWin(255, 0, 0));
    EXPECT_EQ(g.LineColor(), RGBWin(0, 0, 255));
    EXPECT_EQ(w.txtTitle->text(), QString());
    EXPECT_EQ(w.lblPage->text(), QString()) << "nothing drawn before ReDrawGraph";
    EXPECT_FALSE(w.cmdMovePage[0]->isEnabled());
    EXPECT_FALSE(w.cmdMovePage[1]->isEnabled());
    // Loading saved nothing.
    for (const char* key : {"MaxCols", "MGBottom", "값보기", "GraphType", "막대색"}) EXPECT_EQ(stored(key), QString()) << key;
    EXPECT_EQ(cfg::Get(u(cfg::kGraphPrintTitle)), QString());
}

// Unusable stored values must not reach the chart. A column count is brought into 1 to 32767, and
// a list index past the end falls back to the first entry; box, lists and chart must then agree.
TEST(GraphWindow, StoredOptionsOpenAsTheControlTakesThem)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> settings;
        int columns;
        int graphType;
        int unit;
        bool values;
    } cases[] = {
        {"MaxCols 0 reads 1", {{"MaxCols", "0"}}, 1, 0, 0, false},
        {"MaxCols beyond 16 bits", {{"MaxCols", "40000"}}, 32767, 0, 0, false},
        {"MaxCols not a number", {{"MaxCols", "abc"}}, 1, 0, 0, false},
        {"type and unit beyond the lists", {{"GraphType", "7"}, {"DataUnit", "3"}}, 50, 0, 0, false},
        {"type and unit in the lists", {{"GraphType", "2"}, {"DataUnit", "1"}, {"값보기", "1"}}, 50, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Options of the case before must not leak into this one. The fourth case stores no
        // MaxCols and expects the default 50; with "abc" left over from the third it would get 1.
        settings::DeleteSetting(u("벨란GraphOCX"));
        for (const auto& [key, value] : c.settings) store(key, value);
        FrmVLGraph w;
        EXPECT_EQ(w.graph()->ColumnsPerPage(), c.columns);
        EXPECT_EQ(w.htMax[0]->text(), QString::number(c.columns));
        EXPECT_EQ(w.cboGraphType->currentIndex(), c.graphType);
        EXPECT_EQ(w.graph()->GraphType(), c.graphType);
        EXPECT_EQ(w.cboUnit->currentIndex(), c.unit);
        EXPECT_EQ(w.graph()->DataUnit(), c.unit);
        EXPECT_EQ(w.chkGrpStat[0]->isChecked(), c.values);
    }
}

// The check runs inside setText, so box, store and message can be compared right after it. Zero,
// an empty text and a text that is no number each become 1 with one message. 2.5 passes and stays
// in the box as typed, but is stored as 2.
TEST(GraphWindow, TheNumberBoxesTakeOnlyNumbersFromOne)
{
    FrmVLGraph w;
    showActive(&w);
    struct Case {
        const char* typed;
        const char* box;
        const char* setting;
        int messages;
    } cases[] = {
        {"25", "25", "25", 0}, {"0", "1", "1", 1}, {"", "1", "1", 1}, {"x", "1", "1", 1}, {"2.5", "2.5", "2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages add up in the presenter, so it is emptied before each case to count that case's
        // own.
        presenter().reset();
        w.htMax[0]->setText(u(c.typed));
        EXPECT_EQ(w.htMax[0]->text(), u(c.box));
        EXPECT_EQ(stored("MaxCols"), u(c.setting));
        ASSERT_EQ(presenter().count(), c.messages);
        if (c.messages) EXPECT_EQ(presenter().last().text, u("1이상의 수치만 입력가능합니다."));
    }
    // The bottom margin likewise; the control takes both at the refresh.
    presenter().reset();
    w.htMax[2]->setText(u("0"));
    EXPECT_EQ(stored("MGBottom"), u("1"));
    EXPECT_EQ(presenter().count(), 1);
    w.htMax[0]->setText(u("7"));
    w.htMax[2]->setText(u("300"));
    // The store already has 7, but the chart still has the 50 it was opened with; none of the
    // numbers typed above reached it either. Return in one box then applies both.
    EXPECT_EQ(w.graph()->ColumnsPerPage(), 50);
    QTest::keyClick(w.htMax[2], Qt::Key_Return);
    EXPECT_EQ(w.graph()->ColumnsPerPage(), 7);
    EXPECT_EQ(w.graph()->BottomMargin(), 300);
}

// 25 items at 10 to a page make 3 pages, the last with items 21 to 25. No Return is pressed after
// the 10 is typed: the redraw in fill takes it over.
TEST(GraphWindow, PagesFollowTheItemsAndTheButtonsTheEnds)
{
    FrmVLGraph w;
    showActive(&w);
    w.htMax[0]->setText(u("10"));
    fill(w, 25);
    EXPECT_EQ(w.lblDataCnt->text(), u("총 25건"));
    EXPECT_EQ(w.lblPage->text(), u("1/3"));
    EXPECT_FALSE(w.cmdMovePage[0]->isEnabled());
    EXPECT_TRUE(w.cmdMovePage[1]->isEnabled());
    EXPECT_EQ(w.graph()->PageLabels().first(), u("항목1"));
    w.cmdMovePage[1]->click();
    w.cmdMovePage[1]->click();
    EXPECT_EQ(w.lblPage->text(), u("3/3"));
    EXPECT_TRUE(w.cmdMovePage[0]->isEnabled());
    EXPECT_FALSE(w.cmdMovePage[1]->isEnabled());
    EXPECT_EQ(w.graph()->PageLabels(), (QStringList{u("항목21"), u("항목22"), u("항목23"), u("항목24"), u("항목25")}));

    // A new query of one page while page 3 was shown; then an empty one.
    fill(w, 4);
    // Page 3 no longer exists with 4 items, so the redraw has to go back to page 1 and switch both
    // buttons off.
    EXPECT_EQ(w.lblPage->text(), u("1/1"));
    EXPECT_FALSE(w.cmdMovePage[0]->isEnabled());
    EXPECT_FALSE(w.cmdMovePage[1]->isEnabled());
    fill(w, 0);
    // An empty redraw counts pages from 0, not 1, and still writes a count of 0 items. ClearGraph
    // without a redraw, further down, leaves that label blank instead.
    EXPECT_EQ(w.lblPage->text(), u("0/0"));
    EXPECT_EQ(w.lblDataCnt->text(), u("총 0건"));
    EXPECT_EQ(w.graph()->CurrentPage(), 0);
    EXPECT_TRUE(w.graph()->PageLabels().isEmpty());
    EXPECT_FALSE(w.cmdMovePage[0]->isEnabled());
    EXPECT_FALSE(w.cmdMovePage[1]->isEnabled());
    // ClearGraph empties the count.
    w.ClearGraph();
    EXPECT_EQ(w.lblDataCnt->text(), QString());
}

// Follows each option from the control to the chart and the store, then into a second window. The
// first window is destroyed at the end of the inner block, so the second shows what was remembered
// and not what a live window holds.
TEST(GraphWindow, OptionsTypeUnitAndColoursRedrawAtOnceAndAreRemembered)
{
    // Declared ahead of the window that is given its address, so it outlives that window.
    testsupport::ScriptedDialog dlg;
    {
        FrmVLGraph w;
        w.setCommonDialog(&dlg);
        showActive(&w);
        fill(w, 3);
        EXPECT_EQ(w.graph()->PageValues(), (QList<double>{1000, 2000, 3000}));
        w.chkGrpStat[0]->click();
        EXPECT_TRUE(w.graph()->ShowValues());
        EXPECT_EQ(stored("값보기"), u("1"));
        w.chkGrpStat[1]->click();
        // This box starts ticked, so the click clears it and 0 is stored; the one before started
        // clear and stored 1.
        EXPECT_EQ(stored("가로선"), u("0"));
        w.cboUnit->setCurrentIndex(1);
        EXPECT_EQ(stored("DataUnit"), u("1"));
        EXPECT_EQ(w.graph()->PageValues(), (QList<double>{1, 2, 3})) << "drawn again in thousands";
        w.cboGraphType->setCurrentIndex(1);
        EXPECT_EQ(stored("GraphType"), u("1"));
        EXPECT_EQ(w.graph()->GraphType(), 1);

        dlg.color = std::nullopt;   // cancelled: nothing changes
        w.btnColor[0]->click();
        EXPECT_EQ(dlg.titles.last(), u("막대색 선택"));
        // The dialog is offered the button's present colour, 255, as its start. After a cancel the
        // tag keeps it and the store still has no entry for it.
        EXPECT_EQ(dlg.startColor, 255);
        EXPECT_EQ(w.btnColor[0]->property("tag").toString(), u("255"));
        EXPECT_EQ(stored("막대색"), QString());
        dlg.color = RGBWin(0, 128, 0);
        w.btnColor[1]->click();
        EXPECT_EQ(dlg.titles.last(), u("꺾은선색 선택"));
        // Green 128 sits in the second byte, so the tag reads 128 * 256 = 32768.
        EXPECT_EQ(w.btnColor[1]->property("tag").toString(), QString::number(RGBWin(0, 128, 0)));
        EXPECT_EQ(w.graph()->LineColor(), RGBWin(0, 128, 0));
        EXPECT_EQ(stored("꺾은선색"), QString::number(RGBWin(0, 128, 0)));
        EXPECT_EQ(w.graph()->CurrentPage(), 1) << "the colour redraws the page shown";
        w.txtTitle->setText(u("2024년 매출"));
    }
    FrmVLGraph again;
    EXPECT_TRUE(again.chkGrpStat[0]->isChecked());
    EXPECT_FALSE(again.chkGrpStat[1]->isChecked());
    EXPECT_EQ(again.cboUnit->currentIndex(), 1);
    EXPECT_EQ(again.cboGraphType->currentIndex(), 1);
    EXPECT_EQ(again.graph()->LineColor(), RGBWin(0, 128, 0));
    EXPECT_EQ(again.txtTitle->text(), u("2024년 매출"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST(GraphWindow, KeysAndTheSmallestSize)
{
    testsupport::PrinterStandIn printers;
    FrmVLGraph w;
    // The window opens maximized, and its size could not be tested in that state, so it is made a
    // normal one before it is shown.
    w.setWindowState(Qt::WindowNoState);
    showActive(&w);
    // Asks for far less than the minimum, so the size that results is the minimum itself.
    w.resize(100, 100);
    // 5000 twips high; as wide as the options above the chart need, at least 5000 twips.
    EXPECT_EQ(w.height(), TwipsToPx(5000));
    EXPECT_EQ(w.width(), std::max(TwipsToPx(5000), w.minimumSizeHint().width()));
    EXPECT_GE(w.width(), w.findChild<QWidget*>(QStringLiteral("pnlTop"))->minimumSizeHint().width());
    fill(w, 2);
    QTest::keyClick(&w, Qt::Key_F7);
    // F7 prints what the chart holds: one job, one file. Escape then closes the window from the
    // same keyboard focus.
    EXPECT_EQ(printers.files().size(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Every page on a landscape sheet of its own under the title, with its labels.
TEST(GraphWindow, PrintsEveryPageUnderTheTitle)
{
    testsupport::PrinterStandIn printers;
    FrmVLGraph w;
    showActive(&w);
    // 30 days at 12 to a page give 12, 12 and 6: days 1 to 12, 13 to 24 and 25 to 30. The labels
    // looked for on the first and last sheets are those at the page ends.
    w.htMax[0]->setText(u("12"));
    w.ClearGraph();
    // The values run through 100000 to 700000 in a cycle of seven, so the bars differ within each
    // page. The day is padded to two digits to match the labels searched for in the PDF.
    for (int d = 1; d <= 30; ++d) w.AddData(100000.0 * (d % 7 + 1), QStringLiteral("2024-04-%1").arg(d, 2, 10, QLatin1Char('0')));
    w.ReDrawGraph();
    w.txtTitle->setText(u("4월 매출 분석"));
    presenter().reset();
    ASSERT_TRUE(w.PrintGraph());
    // The presenter was emptied just before printing, so the notice that the PDF was saved must be
    // the whole of what the user is told.
    EXPECT_EQ(presenter().texts(), printers.pdfSaved());
    const testsupport::PdfText pdf = testsupport::ReadPdfText(printers.lastFile());
    ASSERT_EQ(pdf.pages, 3);
    EXPECT_GT(pdf.pageWidth, pdf.pageHeight) << "landscape";
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const testsupport::PdfWord* title = pdf.find(u("매출"), page);
        ASSERT_NE(title, nullptr);
        EXPECT_LT(title->yMax, pdf.pageHeight / 6) << "the title stands at the top";
        EXPECT_NE(pdf.find(QStringLiteral("%1").arg(page), page), nullptr);
    }
    const QStringList first = pdf.texts(1), last = pdf.texts(3);
    EXPECT_TRUE(first.contains(u("2024-04-01")));
    EXPECT_TRUE(first.contains(u("2024-04-12")));
    EXPECT_FALSE(first.contains(u("2024-04-13")));
    EXPECT_TRUE(last.contains(u("2024-04-25")));
    EXPECT_TRUE(last.contains(u("2024-04-30")));
    EXPECT_EQ(w.graph()->CurrentPage(), 1) << "printing leaves the window's page";

    // No printer: its message, nothing printed.
    testsupport::PrinterStandIn none(QStringList{});
    presenter().reset();
    EXPECT_FALSE(w.PrintGraph());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, u("시스템에 설치된 프린터를 찾을 수 없습니다."));
}

// Pictures kept in the build folder for people to look at: the window with
// a chart of bars and a line, and its two printed pages (artifacts/
// FrmVLGraph.png, FrmVLGraph_print-1.png, FrmVLGraph_print-2.png).
TEST(GraphWindow, Screenshot)
{
    testsupport::PrinterStandIn printers;
    // Values shown and the chart type with bars and a line are stored before the window is built,
    // so it opens with them.
    store("값보기", "1");
    store("GraphType", "2");
    FrmVLGraph w;
    w.setWindowState(Qt::WindowNoState);
    w.resize(1200, 700);
    showActive(&w);
    w.ClearGraph();
    const double values[] = {1250000, 980000, 1730000, 410000, 2260000, 1580000, 1900000, 870000, 1320000, 2010000, 640000, 1470000};
    for (int m = 1; m <= 12; ++m) w.AddData(values[m - 1], QStringLiteral("2024-%1").arg(m, 2, 10, QLatin1Char('0')));
    w.ReDrawGraph();
    w.txtTitle->setText(u("2024년 월별 매출"));
    // Lets the pending layout and paint events run, so that the grab shows the finished window.
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    // The options and the paging show inside the window ...
    EXPECT_TRUE(testsupport::ShowsInside(&w, {u("총 12건"), u("1/1"), u("2024년 월별 매출"), u("막대+꺾은선"), u("값보기")}));
    // ... and the chart is drawn: bars in the bar colour and the line in its
    // colour fill a good part of the chart's area of the picture.
    const qreal ratio = shot.devicePixelRatio();
    // The grab is in device pixels while widget positions are logical ones. At a ratio of 2 the
    // 1200 by 700 window gives a picture of 2400 by 1400, so the chart's corner and size are
    // scaled alike.
    const QRect chart(w.graph()->mapTo(&w, QPoint(0, 0)) * ratio, w.graph()->size() * ratio);
    // Stops here if the area leaves the picture, since the loop below would otherwise read pixels
    // that do not exist.
    ASSERT_TRUE(shot.rect().contains(chart));
    int bar = 0, line = 0;
    for (int y = chart.top(); y <= chart.bottom(); ++y)
        for (int x = chart.left(); x <= chart.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The limits fit the default colours, pure red bars and a pure blue line. Edge pixels
            // blended with a light background, such as 255, 128, 128, are not counted.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++bar;
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++line;
        }
    // Bars must fill more than a twentieth of the chart. The line needs more pixels than the chart
    // is wide, which a level line one pixel thick would just miss.
    EXPECT_GT(bar, chart.width() * chart.height() / 20) << "bars";
    EXPECT_GT(line, chart.width()) << "line";
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/FrmVLGraph.png")));
    // Printed six to a page: two sheets.
    w.htMax[0]->setText(QStringLiteral("6"));
    // The 6 typed into the box does not reach the chart by itself; this applies it, and the 12
    // months fall into two pages.
    w.RefreshGraph();
    ASSERT_TRUE(w.PrintGraph());
    // Pictures of an earlier run go first. Otherwise they could make up the count of 2 below even
    // if pdftoppm had not run or had failed.
    for (const QString& f : QDir(dir).entryList({QStringLiteral("FrmVLGraph_print*")})) QFile::remove(dir + QLatin1Char('/') + f);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), printers.lastFile(),
                                                  dir + QStringLiteral("/FrmVLGraph_print")});
    EXPECT_EQ(QDir(dir).entryList({QStringLiteral("FrmVLGraph_print*.png")}).size(), 2);
}
