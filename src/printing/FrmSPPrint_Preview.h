#pragma once
// The grid print preview "스프레드 인쇄 미리보기": the pages of the print in
// progress (g_oPrintJob) with a toolbar for paging, zoom, print (the print
// dialog), set-up (the page set-up) and close. The view follows the zoom
// index of modSpreadPrint (fixed scales, page width / height, whole page, and
// 2×1, 3×1, 2×2, 3×2 pages at once); "Zoom" switches between the actual size
// and that view. The page groups and the page label are refreshed each time
// the window becomes active.
#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QMap>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;

namespace printing {

struct GridLayout;
struct SpreadPrintJob;

// The page area of the preview.
class GridPreviewPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridPreviewPane(QWidget* parent = nullptr);
    ~GridPreviewPane() override;

    void setJob(const SpreadPrintJob* job);
    // Lays the pages out again (after a change of the job).
    void refresh();
    int pageCount() const;
    int currentPage() const { return m_current; }   // from 1
    void setCurrentPage(int page);
    // How many pages the view shows at once.
    int pagesAtOnce() const { return m_across * m_down; }
    int zoomIndex() const { return m_zoom; }
    void setZoomIndex(int index);
    // The zoom switch: actual size, or back to the chosen view.
    bool zoomSwitch() const { return m_switched; }
    void setZoomSwitch(bool on);
    // The scale in screen pixels per point of the view now shown.
    double pixelsPerPoint() const;
    const GridLayout& layout() const;

signals:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage pageImage(int index, const QSize& size);
    // The scale of the view now chosen in an area of that size.
    double pixelsPerPointIn(const QSize& area) const;
    void updateView();

    const SpreadPrintJob* m_job = nullptr;
    std::unique_ptr<GridLayout> m_layout;
    int m_current = 1;
    int m_zoom = 8;
    bool m_switched = false;
    int m_across = 1, m_down = 1;
    bool m_placingBars = false;
    QMap<int, QImage> m_cache;
};

class FrmSPPrint_Preview : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_Preview(QWidget* parent = nullptr);
    ~FrmSPPrint_Preview() override;

    // Set by the print dialog once it has printed.
    bool m_bPrintedOK = false;

    GridPreviewPane* fpSpreadPreview1 = nullptr;
    QWidget* fpSpread1 = nullptr;   // the toolbar
    QToolButton* btnNext = nullptr;
    QToolButton* btnPrevious = nullptr;
    QToolButton* btnZoom = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnSetup = nullptr;
    QToolButton* btnClose = nullptr;
    QLabel* lblPage = nullptr;

    void SetZoom(int index);
    // "Page " + current page + " of " + page count.
    void UpdatePageCount();
    // The page groups and the label again (what activation does).
    void Refresh();

public slots:
    void nextClicked();
    void previousClicked();
    void zoomClicked();
    void printClicked();
    void setupClicked();

protected:
    void changeEvent(QEvent* e) override;

private:
    void EnableButton(QToolButton* b);
    void DisableButton(QToolButton* b);
};

} // namespace printing
