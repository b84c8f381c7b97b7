/*
 * Draws labelled values as paged bar, line or combined charts, on screen and on paper. The items
 * sit in two parallel lists, and a page is a slice of both, cut by the columns per page. Redraw
 * and PrintGraph both go through buildPage, which takes the slice in the chosen unit and asks
 * NiceAxis for the value scale. The setters only store their value, so a change shows with the
 * next Redraw, while printing picks it up directly.
 */
#include "cashbook/VLGraph.h"

#include "core/ui/Twips.h"
#include "platform/Printers.h"
#include "printing/modVBPrint.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cashbook {

namespace {

// The order must follow GraphKind, and that of kUnits must follow Unit: the list index is stored
// as the property and compared with those numbers.
const char* const kGraphTypes[] = {"막대", "꺾은선", "막대+꺾은선"};
const char* const kUnits[] = {"원", "천원", "백만원"};
constexpr int kMaxColumns = 32767;
// The largest bottom margin the chart keeps (twips): about 17 cm.
constexpr long kMaxBottomMargin = 10000;

const QLocale& korean()
{
    static const QLocale l(QLocale::Korean, QLocale::SouthKorea);
    return l;
}

QFont chartFont(double points, bool bold = false)
{
    QFont f = QApplication::font();
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Labels of one axis must differ: a label that comes again (a week label of
// another year) gets invisible zero-width spaces.
QStringList distinct(const QStringList& labels)
{
    QStringList out;
    QSet<QString> seen;
    // Each label is a copy, so the stored labels stay as they are. Three equal labels get none,
    // one and two zero-width spaces.
    for (QString l : labels) {
        while (seen.contains(l)) l += QChar(0x200B);
        seen.insert(l);
        out << l;
    }
    return out;
}

void fillList(QComboBox* list, const char* const* texts, int count, long current)
{
    list->clear();
    for (int i = 0; i < count; ++i) list->addItem(QString::fromUtf8(texts[i]));
    list->setCurrentIndex(current >= 0 && current < count ? int(current) : 0);
}

} // namespace

// Tries 1, 2 and 5 times each power of ten, from fine to coarse, and takes the first step that
// needs at most maxSteps steps. For 0 to 108 with resolution 1 and 5 steps, 20 would need 6 steps,
// so 50 wins: 0 to 150 with 4 ticks.
AxisScale NiceAxis(double lo, double hi, double resolution, int maxSteps)
{
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(resolution > 0)) resolution = 1;
    if (!(hi > lo)) hi = lo + resolution;
    maxSteps = std::max(maxSteps, 1);
    // A tolerance of a millionth of a step keeps 0.30000000000000004 from
    // counting as a step of its own.
    constexpr double eps = 1e-6;
    // Starts one decade below the resolution, so rounding in log10 cannot skip a usable step; the
    // steps that are too fine are passed over below.
    for (int k = int(std::floor(std::log10(resolution))) - 1;; ++k) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double step = m * std::pow(10.0, k);
            if (step < resolution * (1 - eps)) continue;
            // The ends snap outwards to multiples of the step. 0.3 / 0.1 gives 2.9999999999999996,
            // which would floor to 2 without the tolerance.
            const double first = std::floor(lo / step + eps);
            const double last = std::ceil(hi / step - eps);
            if (last - first > maxSteps) continue;
            AxisScale a;
            a.step = step;
            a.min = first * step;
            // Keeps at least one step when both ends fall on the same multiple.
            a.max = std::max(last, first + 1) * step;
            a.ticks = int(std::lround((a.max - a.min) / step)) + 1;
            return a;
        }
    }
}

VLGraph::VLGraph(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    // Page 0 gives the empty chart, so the axes are there before the first item.
    buildPage(chart(), 0);
}

VLGraph::~VLGraph() = default;

// The lower limit of 1 also keeps PageCount from dividing by zero.
void VLGraph::SetColumnsPerPage(int n) { m_columns = std::clamp(n, 1, kMaxColumns); }

void VLGraph::SetBottomMargin(long twips) { m_bottomMargin = std::clamp(twips, 0L, kMaxBottomMargin); }

void VLGraph::FillGraphTypeList(QComboBox* list) const { fillList(list, kGraphTypes, 3, m_graphType); }

void VLGraph::FillDataUnitList(QComboBox* list) const { fillList(list, kUnits, 3, m_dataUnit); }

void VLGraph::AddItem(double value, const QString& label)
{
    m_values << value;
    m_labels << label;
}

void VLGraph::ClearData()
{
    m_values.clear();
    m_labels.clear();
}

int VLGraph::PageCount() const
{
    const long n = DataCount();
    // Rounds up: 101 items at 50 a page give (101 + 49) / 50 = 3 pages.
    return n == 0 ? 0 : int(std::min<long>((n + m_columns - 1) / m_columns, kMaxColumns));
}

int VLGraph::itemsOn(int page) const
{
    if (page < 1) return 0;
    // With 120 items at 50 a page, page 3 holds 120 - 100 = 20; page 4 would come to -30 and is
    // held at 0.
    return std::clamp(int(DataCount()) - firstItem(page), 0, m_columns);
}

double VLGraph::divisor() const
{
    switch (m_dataUnit) {
    case kThousand: return 1e3;
    case kMillion: return 1e6;
    default: return 1;
    }
}

void VLGraph::Redraw(std::optional<int> page)
{
    // Fewer items pull the remembered page back to the last one, or to 0 when none are left. A
    // remembered 0 stays 0 after items are added, so the caller must then name a page.
    m_page = std::clamp(page.value_or(m_page), 0, PageCount());
    buildPage(chart(), m_page);
}

// Page 0 starts at item 0 with a count of 0, so it gives an empty list and not a negative
// position.
QStringList VLGraph::labelsOf(int page) const { return m_labels.mid(firstItem(std::max(1, page)), itemsOn(page)); }

QList<double> VLGraph::valuesOf(int page) const
{
    QList<double> out;
    const double div = divisor();
    const int first = firstItem(std::max(1, page));
    for (int i = 0; i < itemsOn(page); ++i) {
        // Thousands and millions are shown with one decimal.
        const double v = m_values[first + i] / div;
        // 1,234,567 won in thousands is 1234.567 and becomes 1234.6; won values pass unchanged.
        out << (div > 1 ? std::round(v * 10) / 10 : v);
    }
    return out;
}

QStringList VLGraph::PageLabels() const { return labelsOf(m_page); }

QList<double> VLGraph::PageValues() const { return valuesOf(m_page); }

void VLGraph::buildPage(QChart* ch, int page) const
{
    ch->removeAllSeries();
    // The axes stay for the life of the chart: a removed axis leaves its
    // drawing until the event loop deletes it.
    QBarCategoryAxis* axisX = nullptr;
    QValueAxis* axisY = nullptr;
    // The axes are known by their type, so a chart built before gets its own two back, and a new
    // one, as in printing, gets them created below.
    for (QAbstractAxis* axis : ch->axes()) {
        if (!axisX) axisX = qobject_cast<QBarCategoryAxis*>(axis);
        if (!axisY) axisY = qobject_cast<QValueAxis*>(axis);
    }
    if (!axisX) {
        axisX = new QBarCategoryAxis;
        ch->addAxis(axisX, Qt::AlignBottom);
    }
    if (!axisY) {
        axisY = new QValueAxis;
        ch->addAxis(axisY, Qt::AlignLeft);
    }
    ch->setLocale(korean());
    ch->setLocalizeNumbers(true);
    ch->legend()->hide();
    ch->setBackgroundRoundness(0);
    ch->setMargins(QMargins(6, 10, 10, TwipsToPx(int(m_bottomMargin))));

    const QStringList labels = labelsOf(page);
    const QList<double> values = valuesOf(page);

    axisX->clear();
    // The category axis does not take a label it already holds; without distinct the later labels
    // would move away from their values.
    axisX->append(distinct(labels));
    axisX->setLabelsAngle(m_rotateLabels ? -90 : 0);
    axisX->setGridLineVisible(false);
    axisX->setLabelsFont(chartFont(7));
    axisY->setGridLineVisible(m_showHLines);
    axisY->setLabelsFont(chartFont(8));
    axisY->setTitleFont(chartFont(8));
    // An index outside the list falls back to won, as in divisor, and keeps the lookup in kUnits
    // within bounds.
    const long unit = m_dataUnit >= kWon && m_dataUnit <= kMillion ? m_dataUnit : kWon;
    axisY->setTitleText(QStringLiteral("(단위: ") + QString::fromUtf8(kUnits[unit]) + QLatin1Char(')'));
    axisY->setLabelFormat(unit == kWon ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    // Both ends start at 0, so the axis includes zero even when every value lies far above or
    // below it.
    double lo = 0, hi = 0;
    for (double v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Room for the values above the bars; ticks at whole numbers (one decimal
    // in thousands and millions, as the labels show them), none twice.
    const double resolution = unit == kWon ? 1 : 0.1;
    // A page of zeros, or an empty one, still needs a range: in won it becomes 0 to 1, then 0 to
    // 1.08 with the headroom, and the axis runs from 0 to 2.
    if (hi <= lo) hi = lo + resolution;
    const AxisScale scale = NiceAxis(lo, hi + (hi - lo) * 0.08, resolution);
    axisY->setTickType(QValueAxis::TicksFixed);
    axisY->setRange(scale.min, scale.max);
    axisY->setTickCount(scale.ticks);
    // Leaves after the axes are set, so an empty page still shows its scale and unit.
    if (values.isEmpty()) return;

    const long kind = m_graphType >= kBars && m_graphType <= kBarsAndLine ? m_graphType : kBars;
    // The values are written by the bar series; for the line alone its bars
    // are invisible and only carry the values over the points.
    if (kind != kLine || m_showValues) {
        const QColor c = ColorFromWin(m_barColor);
        auto* set = new QBarSet(QString());
        for (double v : values) *set << v;
        if (kind == kLine) {
            set->setPen(Qt::NoPen);
            set->setBrush(Qt::NoBrush);
        } else {
            set->setPen(QPen(c, m_fillBars ? 1 : 2));
            set->setBrush(m_fillBars ? QBrush(c) : QBrush(Qt::NoBrush));
        }
        set->setLabelColor(Qt::black);
        set->setLabelFont(chartFont(7));
        auto* bars = new QBarSeries;
        bars->append(set);
        bars->setLabelsVisible(m_showValues);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        bars->setLabelsFormat(QStringLiteral("@value"));
        // The default of 6 significant digits would cut short an amount such as 1,234,567.
        bars->setLabelsPrecision(15);
        // The chart takes ownership of the series, and a series must be in the chart before an
        // axis can be attached to it.
        ch->addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
    }
    if (kind != kBars) {
        auto* line = new QLineSeries;
        // Category i is centred on x = i, which puts each point over the middle of its bar.
        for (int i = 0; i < values.size(); ++i) line->append(i, values[i]);
        line->setPen(QPen(ColorFromWin(m_lineColor), 2));
        line->setPointsVisible(true);
        ch->addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY);
    }
}

bool VLGraph::PrintGraph(const QString& title)
{
    if (!printing::PrinterInstalled()) return false;
    std::unique_ptr<QPrinter> printer = printers::MakeCurrentPrinter();
    if (!printer) return false;
    printer->setPageOrientation(QPageLayout::Landscape);
    // Declared after the printer, so on every early return the painter goes first, while its
    // device still exists.
    QPainter p;
    if (!p.begin(printer.get())) return false;
    const double res = printer->resolution();
    const int margin = int(res / 2);   // half an inch round the sheet
    const QRect sheet = p.viewport().adjusted(margin, margin, -margin, -margin);
    QFont titleFont = QApplication::font();
    // Font sizes are set in device pixels: 18 points at 600 dpi are 150 pixels.
    titleFont.setPixelSize(int(res * 18 / 72));
    titleFont.setBold(true);
    QFont pageFont = QApplication::font();
    pageFont.setPixelSize(int(res * 9 / 72));
    const int titleHeight = title.isEmpty() ? 0 : QFontMetrics(titleFont, printer.get()).height() * 3 / 2;
    const int pageHeight = QFontMetrics(pageFont, printer.get()).height() * 3 / 2;

    // Each page's chart is laid out at screen size and drawn scaled onto the sheet.
    const double scale = res / 96.0;
    const QRect area(sheet.left(), sheet.top() + titleHeight + pageHeight, sheet.width(), sheet.height() - titleHeight - pageHeight);
    const QSizeF logical(area.width() / scale, area.height() / scale);
    const int pages = PageCount();
    bool ok = true;
    // Without items one sheet is still printed, with the empty chart and "0 / 0".
    for (int page = 1; page <= std::max(1, pages); ++page) {
        // begin has already opened the first sheet, so only later pages ask for a new one.
        if (page > 1 && !printer->newPage()) {
            ok = false;
            break;
        }
        if (!title.isEmpty()) {
            p.setFont(titleFont);
            p.drawText(QRect(sheet.left(), sheet.top(), sheet.width(), titleHeight), Qt::AlignHCenter | Qt::AlignTop, title);
        }
        p.setFont(pageFont);
        p.drawText(QRect(sheet.left(), sheet.top() + titleHeight, sheet.width(), pageHeight), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("%1 / %2").arg(pages == 0 ? 0 : page).arg(pages));
        QGraphicsScene scene;
        auto* ch = new QChart;
        // The scene owns the chart and deletes it at the end of each round.
        scene.addItem(ch);
        buildPage(ch, pages == 0 ? 0 : page);
        ch->setGeometry(QRectF(QPointF(0, 0), logical));
        // The layout is forced here because no event loop runs between setting the size and
        // rendering.
        if (ch->layout()) ch->layout()->activate();
        scene.setSceneRect(QRectF(QPointF(0, 0), logical));
        scene.render(&p, area, QRectF(QPointF(0, 0), logical));
    }
    // end comes first in the test, so the job is closed even after a failed page; the PDF message
    // follows only a finished job.
    if (!p.end() || !ok) return false;
    printing::TellPdfSaved(printers::CurrentPrinterName(), printer->outputFileName());
    return true;
}

} // namespace cashbook
