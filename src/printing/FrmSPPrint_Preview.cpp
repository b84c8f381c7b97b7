/*
 * Shows the pages of the print in progress on screen and pages, zooms, prints or sets them up from
 * a toolbar. The pane turns the job into a page layout, works out scale and scroll bars in
 * updateView, and paints pages from a cache of rendered images. The window drives the pane through
 * its slots and hears back through pageChanged, which updates the label and the job's current
 * page. The pane does not watch the job, so a change to it shows only after refresh has run.
 */
#include "printing/FrmSPPrint_Preview.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "printing/FrmSPPrint_PageSetup.h"
#include "printing/FrmSPPrint_PrintDlg.h"
#include "printing/PrintFonts.h"
#include "printing/SpreadPrintLayout.h"
#include "printing/modSpreadPrint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace printing {

namespace {
constexpr int kGap = 12;                    // pixels around and between pages
// One point is 1/72 inch and the screen is taken as 96 pixels per inch, so a 612 point wide page
// is 816 pixels at actual size.
constexpr double kScreenPerPoint = 96.0 / 72.0;
// Percentages for zoom indexes 0 to 6; index 2 is actual size. The views from 7 on compute their
// scale from the area.
const int kFixed[7] = {200, 150, 100, 75, 50, 25, 10};
} // namespace

// ---- the page area ------------------------------------------------------------

GridPreviewPane::GridPreviewPane(QWidget* parent) : QAbstractScrollArea(parent), m_layout(std::make_unique<GridLayout>())
{
}

GridPreviewPane::~GridPreviewPane() = default;

// The pane keeps the pointer and does not own the job, so the job must stay alive while the pane
// lays out or paints. Null gives an empty layout with no pages.
void GridPreviewPane::setJob(const SpreadPrintJob* job)
{
    m_job = job;
    refresh();
}

void GridPreviewPane::refresh()
{
    *m_layout = m_job ? LayoutGridPages(*m_job) : GridLayout();
    // Cached images are matched by page and size alone, so after a change of the job they would
    // pass as current if they were kept.
    m_cache.clear();
    // With fewer pages than before the view falls back to the last one, and to 1 when there are
    // none. No pageChanged is sent here; the caller updates its label itself.
    if (m_current > pageCount()) m_current = std::max(1, pageCount());
    updateView();
}

int GridPreviewPane::pageCount() const { return m_layout->pageCount(); }

const GridLayout& GridPreviewPane::layout() const { return *m_layout; }

void GridPreviewPane::setCurrentPage(int page)
{
    // Views of several pages may step past the last page: the view stays on the last one.
    const int p = std::clamp(page, 1, std::max(1, pageCount()));
    // Returning early means pageChanged is sent only for a real move.
    if (p == m_current) return;
    m_current = p;
    updateView();
    emit pageChanged(m_current);
}

// An index outside 0 to 13 is ignored and the view stays as it was. Choosing a view also ends the
// actual-size switch, which would otherwise hide the choice.
void GridPreviewPane::setZoomIndex(int index)
{
    if (index < 0 || index > 13) return;
    m_zoom = index;
    m_switched = false;
    updateView();
}

// m_zoom is left alone, so switching off brings back the view chosen before.
void GridPreviewPane::setZoomSwitch(bool on)
{
    m_switched = on;
    updateView();
}

double GridPreviewPane::pixelsPerPoint() const { return pixelsPerPointIn(viewport()->size()); }

// Takes the area as an argument so that updateView can try sizes the viewport does not have yet.
// Fitted views subtract the gaps first: one page 792 points high in an area of 700 pixels gives
// (700 - 2 * 12) / 792, about 0.85 pixels per point.
double GridPreviewPane::pixelsPerPointIn(const QSize& area) const
{
    // An empty layout has no paper size; a stand-by size keeps the divisions below from dividing
    // by zero.
    const QSizeF paper = m_layout->paper.isEmpty() ? GridPaperSize(1) : m_layout->paper;
    const double vw = area.width(), vh = area.height();
    if (m_switched) return kScreenPerPoint;
    if (m_zoom <= 6) return kFixed[m_zoom] / 100.0 * kScreenPerPoint;
    const double fitW = (vw - (m_across + 1) * kGap) / (m_across * paper.width());
    const double fitH = (vh - (m_down + 1) * kGap) / (m_down * paper.height());
    double ppp = kScreenPerPoint;
    switch (m_zoom) {
    case 7: ppp = fitW; break;
    case 8: ppp = fitH; break;
    default: ppp = std::min(fitW, fitH); break;
    }
    // An area smaller than its gaps gives a negative scale, such as (20 - 24) / 792, so the scale
    // is held above zero.
    return std::max(0.01, ppp);
}

// Recomputes the page arrangement, then the scroll bars, then the scroll ranges. Each step needs
// the one before it, and whatever changes zoom, page, layout or size must end up here.
void GridPreviewPane::updateView()
{
    // Reached when the policy changes below resize the viewport; the outer call finishes the
    // layout.
    if (m_placingBars) return;
    m_across = 1;
    m_down = 1;
    // Actual size shows a single page whatever the chosen view, so pagesAtOnce is 1 while the
    // switch is on.
    if (!m_switched) {
        switch (m_zoom) {
        case 10: m_across = 2; break;
        case 11: m_across = 3; break;
        case 12: m_across = 2; m_down = 2; break;
        case 13: m_across = 3; m_down = 2; break;
        default: break;
        }
    }
    const QSizeF paper = m_layout->paper.isEmpty() ? GridPaperSize(1) : m_layout->paper;
    const auto content = [&](double ppp) {
        // Pages plus one gap more than pages in each direction: a 612 by 792 point page at actual
        // size needs 840 by 1080 pixels.
        return QSize(int(m_across * paper.width() * ppp) + (m_across + 1) * kGap,
                     int(m_down * paper.height() * ppp) + (m_down + 1) * kGap);
    };
    // The side a view fits never scrolls, and whether the other side does is
    // decided on the area without scroll bars: a bar once needed stays while
    // the area is the same, although the room it takes from the fitted side
    // shrinks the pages so that they would fit without it. Left to the
    // scroll bars' own rule, a page fitted to the height would show and hide
    // the bar below it without end.
    const bool fitsWidth = !m_switched && (m_zoom == 7 || m_zoom >= 9);
    const bool fitsHeight = !m_switched && m_zoom >= 8;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // (The area the scroll area offers leaves out a bar shown always.)
    QSize area = maximumViewportSize();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) area.rheight() += bar;
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) area.rwidth() += bar;
    bool across = false, down = false;
    // A bar takes room from the other direction, so the check runs twice. With that 840 by 1080
    // content in an area of 845 by 1000 and a bar of 17, the first pass adds the vertical bar;
    // that leaves 828 across, and the second pass adds the horizontal one.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize c = content(pixelsPerPointIn(area));
        if (!across && !fitsWidth && c.width() > area.width()) {
            across = true;
            area.rheight() -= bar;
        }
        if (!down && !fitsHeight && c.height() > area.height()) {
            down = true;
            area.rwidth() -= bar;
        }
    }
    {
        // Showing or hiding a bar resizes the viewport, which lays the view out
        // again: that is this very layout.
        const QScopedValueRollback<bool> placing(m_placingBars, true);
        setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    // Measured again because the area may have shrunk in the last pass, and a fitted scale depends
    // on it.
    const QSize c = content(pixelsPerPointIn(area));
    // The range is the part that does not fit, 840 - 828 = 12 in the example above, and 0 when
    // everything fits.
    horizontalScrollBar()->setRange(0, std::max(0, c.width() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, c.height() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    viewport()->update();
}

// Takes an index from 0, unlike the page numbers elsewhere in the pane. One image is kept per
// page; asking for another size renders the page again and replaces it.
QImage GridPreviewPane::pageImage(int index, const QSize& size)
{
    const int key = index;
    auto it = m_cache.find(key);
    if (it != m_cache.end() && it->size() == size) return *it;
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (m_job) {
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The layout is painted in its own units, kUnitsPerPoint to a point, so this is pixels per
        // unit. The width sets the scale for both directions, which keeps the page's proportions.
        const double k = double(size.width()) / (m_layout->paper.width() * kUnitsPerPoint);
        p.scale(k, k);
        PaintGridPage(p, *m_job, *m_layout, index);
    }
    m_cache.insert(key, img);
    return img;
}

void GridPreviewPane::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (pageCount() == 0) return;
    const double ppp = pixelsPerPoint();
    const QSize size(int(m_layout->paper.width() * ppp), int(m_layout->paper.height() * ppp));
    const int contentW = m_across * size.width() + (m_across + 1) * kGap;
    // Content narrower than the viewport is centred: 840 pixels in 1000 start at 80. Wider content
    // starts at 0 and moves left with the scroll bar.
    const int offX = std::max(0, (viewport()->width() - contentW) / 2) - horizontalScrollBar()->value();
    const int offY = -verticalScrollBar()->value();
    for (int d = 0; d < m_down; ++d)
        for (int a = 0; a < m_across; ++a) {
            // Pages fill row by row: with page 3 current in the 2 by 2 view, the rows hold 3 and
            // 4, then 5 and 6.
            const int page = m_current + d * m_across + a;   // from 1
            // Numbers only rise from here on, so the first page past the end finishes the
            // painting.
            if (page > pageCount()) return;
            const QPoint at(offX + kGap + a * (size.width() + kGap), offY + kGap + d * (size.height() + kGap));
            // The shadow goes first, so that the page covers all but its 3 pixel edge.
            p.fillRect(QRect(at + QPoint(3, 3), size), QColor(64, 64, 64));
            p.drawImage(at, pageImage(page - 1, size));
        }
}

void GridPreviewPane::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateView();
}

// ---- the window -----------------------------------------------------------------

namespace {

QToolButton* toolButton(const QString& caption, QStyle::StandardPixmap icon, const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// Without a parent the dialog attaches to the registered main form, if forms::find has one.
FrmSPPrint_Preview::FrmSPPrint_Preview(QWidget* parent)
    : QDialog(parent ? parent : forms::find(QStringLiteral("frmMain")))
{
    setObjectName(QStringLiteral("FrmSPPrint_Preview"));
    setWindowTitle(QStringLiteral("스프레드 인쇄 미리보기"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(1000, 760);

    fpSpread1 = new QWidget(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->setAutoFillBackground(true);
    QPalette pal = fpSpread1->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    fpSpread1->setPalette(pal);
    fpSpread1->setFixedHeight(TwipsToPx(615));
    QFont barFont(QStringLiteral("NanumBarunGothic"));
    barFont.setPointSize(10);
    fpSpread1->setFont(barFont);
    btnNext = toolButton(QStringLiteral("Next"), QStyle::SP_ArrowRight, QStringLiteral("btnNext"), fpSpread1);
    btnNext->setLayoutDirection(Qt::RightToLeft);   // its caption before its picture
    btnPrevious = toolButton(QStringLiteral("Previous"), QStyle::SP_ArrowLeft, QStringLiteral("btnPrevious"), fpSpread1);
    btnZoom = toolButton(QStringLiteral("Zoom"), QStyle::SP_FileDialogContentsView, QStringLiteral("btnZoom"), fpSpread1);
    btnPrint = toolButton(QStringLiteral("Print"), QStyle::SP_DialogSaveButton, QStringLiteral("btnPrint"), fpSpread1);
    btnSetup = toolButton(QStringLiteral("Setup"), QStyle::SP_FileDialogDetailedView, QStringLiteral("btnSetup"), fpSpread1);
    btnClose = toolButton(QStringLiteral("Close"), QStyle::SP_DialogCloseButton, QStringLiteral("btnClose"), fpSpread1);
    lblPage = new QLabel(fpSpread1);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setMinimumWidth(TwipsToPx(15 * 120));
    auto* bar = new QHBoxLayout(fpSpread1);
    bar->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{btnNext, btnPrevious, btnZoom, btnPrint, btnSetup})
        bar->addWidget(w);
    bar->addSpacing(TwipsToPx(600));
    bar->addWidget(lblPage);
    bar->addWidget(btnClose);
    bar->addStretch();

    fpSpreadPreview1 = new GridPreviewPane(this);
    fpSpreadPreview1->setObjectName(QStringLiteral("fpSpreadPreview1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(fpSpread1);
    outer->addWidget(fpSpreadPreview1, 1);

    forms::add(this, objectName());
    // Load.
    m_bPrintedOK = false;
    DisableButton(btnPrevious);
    // The job goes in first: the page count tested for the Next button below comes from this
    // layout.
    fpSpreadPreview1->setJob(g_oPrintJob);
    // A stored index out of range is ignored by the pane, which then keeps its initial view 8.
    SetZoom(g_nPrintZoomType);
    if (fpSpreadPreview1->pageCount() <= 1) DisableButton(btnNext);
    // Called directly because pageChanged is connected further down and loading a job does not
    // send it.
    UpdatePageCount();

    connect(btnNext, &QToolButton::clicked, this, &FrmSPPrint_Preview::nextClicked);
    connect(btnPrevious, &QToolButton::clicked, this, &FrmSPPrint_Preview::previousClicked);
    connect(btnZoom, &QToolButton::clicked, this, &FrmSPPrint_Preview::zoomClicked);
    connect(btnPrint, &QToolButton::clicked, this, &FrmSPPrint_Preview::printClicked);
    connect(btnSetup, &QToolButton::clicked, this, &FrmSPPrint_Preview::setupClicked);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(fpSpreadPreview1, &GridPreviewPane::pageChanged, this, &FrmSPPrint_Preview::UpdatePageCount);
}

FrmSPPrint_Preview::~FrmSPPrint_Preview() = default;

void FrmSPPrint_Preview::EnableButton(QToolButton* b)
{
    b->setEnabled(true);
    b->setToolTip(b->text());
}

// Clears the tooltip along with the state; EnableButton restores it from the caption.
void FrmSPPrint_Preview::DisableButton(QToolButton* b)
{
    b->setEnabled(false);
    b->setToolTip(QString());
}

void FrmSPPrint_Preview::SetZoom(int index) { fpSpreadPreview1->setZoomIndex(index); }

// Besides the label this writes the page into the job, so the job's currentPage follows the
// preview.
void FrmSPPrint_Preview::UpdatePageCount()
{
    lblPage->setText(QStringLiteral("Page ") + QString::number(fpSpreadPreview1->currentPage()) + QStringLiteral(" of ")
                     + QString::number(fpSpreadPreview1->pageCount()));
    lblPage->setToolTip(lblPage->text());
    if (g_oPrintJob) g_oPrintJob->currentPage = fpSpreadPreview1->currentPage();
}

// The label is updated here because the pane may have moved back to an earlier page without a
// signal.
void FrmSPPrint_Preview::Refresh()
{
    fpSpreadPreview1->refresh();
    UpdatePageCount();
}

// Steps by a whole view. With 7 pages in the 2 by 2 view, page 1 goes to 5; as 5 >= 7 - 4 + 1, the
// last page is already in sight and Next is disabled. A step past the end is clamped by the pane.
void FrmSPPrint_Preview::nextClicked()
{
    GridPreviewPane& v = *fpSpreadPreview1;
    if (!btnNext->isEnabled()) return;
    if (v.currentPage() < v.pageCount()) {
        v.setCurrentPage(v.currentPage() + v.pagesAtOnce());
        EnableButton(btnNext);
        EnableButton(btnPrevious);
    }
    if (v.currentPage() >= v.pageCount() - v.pagesAtOnce() + 1) DisableButton(btnNext);
}

// A step before the first page is clamped too: from page 3 with four at once, 3 - 4 = -1 becomes
// page 1, and Previous is disabled.
void FrmSPPrint_Preview::previousClicked()
{
    GridPreviewPane& v = *fpSpreadPreview1;
    if (!btnPrevious->isEnabled()) return;
    if (v.currentPage() > 1) {
        v.setCurrentPage(v.currentPage() - v.pagesAtOnce());
        EnableButton(btnPrevious);
        EnableButton(btnNext);
    }
    if (v.currentPage() == 1) DisableButton(btnPrevious);
}

void FrmSPPrint_Preview::zoomClicked() { fpSpreadPreview1->setZoomSwitch(!fpSpreadPreview1->zoomSwitch()); }

void FrmSPPrint_Preview::printClicked()
{
    FrmSPPrint_PrintDlg dlg(this);
    dlg.exec();
    // The preview may have been closed by the time the dialog returns, and a hidden window needs
    // no new layout.
    if (isVisible()) Refresh();
}

void FrmSPPrint_Preview::setupClicked()
{
    {
        FrmSPPrint_PageSetup dlg(this);
        dlg.exec();
    }
    // Runs after Cancel as well, since the set-up can open the header/footer editor, which works
    // on the same job. Refresh lays the pages out again but does not read g_nPrintZoomType.
    Refresh();
}

void FrmSPPrint_Preview::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // ActivationChange comes on losing activation too; the test limits the new layout to gaining
    // it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Refresh();
}

} // namespace printing
