#pragma once
// The graph control of the graph window: labelled values kept in the order
// they were added, drawn page by page as a chart (bars, a line, or both) and
// printed one page per sheet on the current printer. It offers the chart
// types "막대", "꺾은선", "막대+꺾은선" and the data units "원", "천원",
// "백만원" (values shown divided by 1, 1,000 or 1,000,000). Colours are Windows
// colour numbers (0x00BBGGRR); the bottom margin is in twips. Setting a
// property draws nothing: the window calls Redraw.
#include <QChartView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QChart;
class QComboBox;

namespace cashbook {

// The value axis of a chart: from `min` to `max` in `ticks` - 1 equal steps.
struct AxisScale {
    double min = 0;
    double max = 1;
    int ticks = 2;
    double step = 1;
};
// An axis covering lo..hi whose steps are 1, 2 or 5 times a power of ten and
// never finer than `resolution` (1 for whole numbers, 0.1 for one decimal), so
// that no two tick labels read the same; at most `maxSteps` steps.
AxisScale NiceAxis(double lo, double hi, double resolution, int maxSteps = 5);

class VLGraph : public QChartView {
    Q_OBJECT
public:
    // The chart types and data units, in list order.
    enum GraphKind : int { kBars = 0, kLine = 1, kBarsAndLine = 2 };
    enum Unit : int { kWon = 0, kThousand = 1, kMillion = 2 };

    explicit VLGraph(QWidget* parent = nullptr);
    ~VLGraph() override;

    // Items per page: at least 1, at most 32767.
    int ColumnsPerPage() const { return m_columns; }
    void SetColumnsPerPage(int n);
    // The space kept below the chart, twips (0 or more).
    long BottomMargin() const { return m_bottomMargin; }
    void SetBottomMargin(long twips);
    bool ShowValues() const { return m_showValues; }
    void SetShowValues(bool on) { m_showValues = on; }
    bool ShowHLines() const { return m_showHLines; }
    void SetShowHLines(bool on) { m_showHLines = on; }
    bool FillBars() const { return m_fillBars; }
    void SetFillBars(bool on) { m_fillBars = on; }
    bool RotateLabels() const { return m_rotateLabels; }
    void SetRotateLabels(bool on) { m_rotateLabels = on; }
    // An index of FillGraphTypeList's list; another value draws bars.
    long GraphType() const { return m_graphType; }
    void SetGraphType(long index) { m_graphType = index; }
    // An index of FillDataUnitList's list; another value shows won.
    long DataUnit() const { return m_dataUnit; }
    void SetDataUnit(long index) { m_dataUnit = index; }
    long BarColor() const { return m_barColor; }
    void SetBarColor(long bgr) { m_barColor = bgr; }
    long LineColor() const { return m_lineColor; }
    void SetLineColor(long bgr) { m_lineColor = bgr; }

    // Fills the list with the chart types (the data units), in index order,
    // the current one selected.
    void FillGraphTypeList(QComboBox* list) const;
    void FillDataUnitList(QComboBox* list) const;

    void AddItem(double value, const QString& label);
    void ClearData();
    long DataCount() const { return long(m_values.size()); }
    // The pages the items fill: ⌈items / ColumnsPerPage⌉, 0 when there is none.
    int PageCount() const;

    // Draws a page (1 to PageCount(); 0, or no item, an empty chart) with the
    // current properties; without a page, the page drawn last again.
    void Redraw(std::optional<int> page = std::nullopt);
    // The page drawn last (0 for the empty chart).
    int CurrentPage() const { return m_page; }
    // What the drawn page shows: its labels, and its values in the data unit.
    QStringList PageLabels() const;
    QList<double> PageValues() const;

    // Prints every page (the empty chart when there is no item), one to a
    // landscape sheet, under the title, on the current printer; false when
    // there is no printer (after its message) or the job was refused. A job
    // the PDF device wrote is told with the file's path.
    bool PrintGraph(const QString& title);

private:
    // Builds a page of the chart into `chart` (its series and axes replaced).
    void buildPage(QChart* chart, int page) const;
    double divisor() const;
    QStringList labelsOf(int page) const;
    QList<double> valuesOf(int page) const;
    int firstItem(int page) const { return (page - 1) * m_columns; }
    int itemsOn(int page) const;

    QList<double> m_values;
    QStringList m_labels;
    int m_columns = 50;
    long m_bottomMargin = 500;
    bool m_showValues = false;
    bool m_showHLines = true;
    bool m_fillBars = true;
    bool m_rotateLabels = false;
    long m_graphType = kBars;
    long m_dataUnit = kWon;
    long m_barColor = 255;
    long m_lineColor = 16711680;
    int m_page = 0;
};

} // namespace cashbook
