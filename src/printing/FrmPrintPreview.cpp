/*
 * Builds the preview window in code, shows a page picture on a white board and records whether the
 * user left by printing. The page object is shared: a caller draws into it through picPaperTarget
 * while the paper widget paints from it. Showing or resizing the window runs layoutControls, which
 * sets the board and the scroll range and ends in placePaper; a changed scroll value leads to
 * placePaper as well. An event filter on the window and its controls brings keys and wheel turns
 * to the same handlers wherever the focus is. Mail texts and the picture's path travel in the g_s
 * variables.
 */
#include "printing/FrmPrintPreview.h"

#include "controls/FormHelpers.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/Paths.h"
#include "printing/PreviewSeam.h"
#include "printing/PrintTarget.h"
#include "printing/modVBPrint.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace printing {

namespace {

const QString kName = QStringLiteral("FrmPrintPreview");
// One scroll step, about 0.69 inch at 1440 twips to the inch. The scroll range and the paper's
// position both use it and must agree.
constexpr int kStepTwips = 1000;

// The page picture on screen.
class PaperView : public QWidget {
public:
    PaperView(std::shared_ptr<PicturePage> page, QWidget* parent) : QWidget(parent), m_page(std::move(page)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Asks the page for its picture at each paint, so whatever was drawn since the last one
        // appears with the next repaint.
        p.drawImage(QPoint(0, 0), m_page->picture());
    }

private:
    std::shared_ptr<PicturePage> m_page;
};

QPushButton* makeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without this, Enter in a dialog could press whichever button Qt takes as the default.
    b->setAutoDefault(false);
    // The x position 0 is provisional; layoutControls lines the buttons up from the right edge.
    b->setGeometry(0, TwipsToPx(45), TwipsToPx(1125), TwipsToPx(375));
    return b;
}

} // namespace

FrmPrintPreview::FrmPrintPreview(QWidget* owner)
    : QDialog(owner ? owner : forms::find(QStringLiteral("frmMain"))), m_page(std::make_shared<PicturePage>())
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("인쇄 미리보기"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(TwipsToPx(11655), TwipsToPx(9345));

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::Panel);
    pnlTop->setFrameShadow(QFrame::Raised);
    pnlTop->setGeometry(0, 0, TwipsToPx(11535), TwipsToPx(480));
    btnSendMail = makeButton(QStringLiteral("메일전송 &S"), QStringLiteral("btnSendMail"), pnlTop);
    btnSendMail->hide();
    btnPrint = makeButton(QStringLiteral("인쇄 F7"), QStringLiteral("btnPrint"), pnlTop);
    btnClose = makeButton(QStringLiteral("닫기 &C"), QStringLiteral("btnClose"), pnlTop);
    Label1 = new QLabel(QStringLiteral("- 미리보기는 실제출력위치와 다를 수 있습니다."), pnlTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(TwipsToPx(90), TwipsToPx(45));
    Label2 = new QLabel(QStringLiteral("- 미리보기는 여백이 적용되지 않습니다."), pnlTop);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(TwipsToPx(90), TwipsToPx(225));

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlList->setFrameShape(QFrame::Panel);
    pnlList->setFrameShadow(QFrame::Raised);
    pnlList->setGeometry(0, TwipsToPx(495), TwipsToPx(11535), TwipsToPx(8355));
    picBoard = new QWidget(pnlList);
    picBoard->setObjectName(QStringLiteral("picBoard"));
    picBoard->setAutoFillBackground(true);
    QPalette pal = picBoard->palette();
    pal.setColor(QPalette::Window, Qt::white);
    picBoard->setPalette(pal);
    picBoard->move(TwipsToPx(45), TwipsToPx(45));
    picPaper = new PaperView(m_page, picBoard);
    picPaper->setObjectName(QStringLiteral("picPaper"));
    // The paper keeps the picture's full size. Scrolling only moves it, and the board, its parent,
    // clips what lies outside.
    picPaper->setGeometry(0, 0, m_page->picture().width(), m_page->picture().height());
    VScroll1 = new QScrollBar(Qt::Vertical, pnlList);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setMinimum(0);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);

    SetFormStyle(this, true);

    connect(btnPrint, &QPushButton::clicked, this, &FrmPrintPreview::printClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSendMail, &QPushButton::clicked, this, &FrmPrintPreview::mailClicked);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { placePaper(); });

    // The window sees keys and wheel turns before its controls.
    installEventFilter(this);
    // Covers just the controls that exist by now, so a control added to the window has to be
    // created above this line.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    forms::add(this, kName);
    layoutControls();
}

FrmPrintPreview::~FrmPrintPreview() = default;

// Unloads a preview still registered under this name before making the new one, whose constructor
// registers itself. The caller owns the window returned.
std::unique_ptr<FrmPrintPreview> FrmPrintPreview::Load(QWidget* owner)
{
    if (QWidget* old = forms::find(kName)) forms::unload(old);
    return std::make_unique<FrmPrintPreview>(owner);
}

QImage FrmPrintPreview::pageImage() const { return m_page->image(); }

void FrmPrintPreview::SyncSendMailView(const QString& sSendName, const QString& sSendMail, const QString& sRecName,
                                       const QString& sRecMail, const QString& sSubject, bool bShowButton)
{
    g_sSendName = sSendName;
    g_sSendMail = sSendMail;
    g_sRecName = sRecName;
    g_sRecMail = sRecMail;
    g_sSubject = sSubject;
    btnSendMail->setVisible(bShowButton);
}

// The flag is set before accept(), since a caller may read PrnOK as soon as the dialog ends. The
// other ways out go through reject() and leave it false; nothing sets it back, so each printing
// run needs a fresh preview.
void FrmPrintPreview::printClicked()
{
    m_bPrintOK = true;
    accept();
}

void FrmPrintPreview::mailClicked()
{
    // isHidden tells the button's own setting from SyncSendMailView, even while the window is not
    // on screen, when isVisible would be false.
    if (btnSendMail->isHidden()) return;
    // The attachment lives in the user's data folder (the fixed drive's root of old).
    const QString dir = paths::dataDir();
    if (!QDir().mkpath(dir)) {
        ShowInfoMsg(QStringLiteral("드라이브 경로를 찾을 수 없습니다."));
        return;
    }
    const QString bmp = dir + QStringLiteral("/prtimg.bmp");
    const QString jpg = dir + QStringLiteral("/prtimg.jpg");
    const QImage page = m_page->image();
    // The names are the same for each mail, so the old pictures are removed first, lest a failed
    // save leave an earlier page under them.
    QFile::remove(bmp);
    QFile::remove(jpg);
    if (!page.save(bmp, "BMP") || !page.save(jpg, "JPG")) {
        ShowInfoMsg(QStringLiteral("메일에 첨부할 미리보기 그림을 저장할 수 없습니다.") + QStringLiteral("\r\n") + dir);
        return;
    }
    // Set only once both pictures are saved, and before the login window opens.
    g_sFilePath = jpg;
    mailHandOff().ShowEmailLogin(this);
}

int FrmPrintPreview::scrollPos() const { return VScroll1->value(); }
int FrmPrintPreview::scrollMax() const { return VScroll1->maximum(); }

void FrmPrintPreview::ScrollUp()
{
    const int v = VScroll1->value();
    // At the top the value stays 0, so no valueChanged is sent and the paper does not move.
    VScroll1->setValue(v <= 0 ? 0 : v - 1);
}

void FrmPrintPreview::ScrollDown()
{
    const int v = VScroll1->value();
    const int max = VScroll1->maximum();
    VScroll1->setValue(v >= max ? max : v + 1);
}

// Only the sign of delta counts: 120 and 240 both move one step, and 0, as from a purely sideways
// turn, moves nothing.
void FrmPrintPreview::MouseWheel(int keyState, int delta, int x, int y)
{
    Q_UNUSED(keyState);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (delta > 0) ScrollUp();
    else if (delta < 0) ScrollDown();
}

void FrmPrintPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

void FrmPrintPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    layoutControls();
}

void FrmPrintPreview::layoutControls()
{
    // When this answers false, the controls keep the places and the scroll range they had.
    if (!CheckFormMinSize(this)) return;
    const int w = width();
    const int bw = btnClose->width();
    const int gap = TwipsToPx(30);
    pnlTop->resize(w, pnlTop->height());
    // Placed from right to left, each button measured from the one before, so the order matters.
    // At 96 dpi (15 twips a pixel) and a width of 777, Close lands at 777 - 75 - 2 = 700, Print at
    // 623 and the mail button at 546. The mail button gets its place while hidden too, so it can
    // be shown without a new layout.
    btnClose->move(w - bw - gap, btnClose->y());
    btnPrint->move(btnClose->x() - gap - btnPrint->width(), btnPrint->y());
    btnSendMail->move(btnPrint->x() - gap - btnSendMail->width(), btnSendMail->y());
    // The lower bound of 0 keeps a very low window from giving a negative height.
    pnlList->setGeometry(pnlList->x(), pnlList->y(), w, std::max(0, height() - pnlList->y()));
    const int margin = TwipsToPx(45);
    const int sbw = VScroll1->sizeHint().width();
    picBoard->setGeometry(margin, margin, std::max(0, pnlList->width() - sbw - 2 * margin),
                          std::max(0, pnlList->height() - 2 * margin));
    VScroll1->setGeometry(picBoard->x() + picBoard->width(), picBoard->y(), sbw, picBoard->height());
    const int boardTwips = PxToTwips(picBoard->height());
    // Counts the steps needed to bring up the part of the page below the board. For a page of
    // 17280 twips and a board of 8880, 8400 / 1000 = 8.4 gives 8 steps; a board taller than the
    // page gives 0. Because of the rounding, the last step may end up to half a step before or
    // beyond the page's bottom edge.
    VScroll1->setMaximum(std::max(0, RoundHalfEven(double(PicturePage::kHeightTwips - boardTwips) / kStepTwips)));
    // Needed even when the scroll value is unchanged, because a new board width shifts the centre.
    placePaper();
}

void FrmPrintPreview::placePaper()
{
    // Negative when the board is narrower than the paper, which then loses the same amount on both
    // sides: (700 - 792) / 2 = -46.
    const int left = (picBoard->width() - picPaper->width()) / 2;
    // The paper moves up as the value grows: 3 puts its top 3000 twips, or 200 pixels at 96 dpi,
    // above the board's.
    picPaper->move(left, TwipsToPx(-kStepTwips * VScroll1->value()));
}

// Answers true when the key is used up, which keeps it from the focused control. Page Up and Page
// Down jump to the ends of the range just as Home and End do.
bool FrmPrintPreview::handleKey(int key, Qt::KeyboardModifiers mods)
{
    const bool alt = mods & Qt::AltModifier;
    switch (key) {
    case Qt::Key_F7: printClicked(); return true;
    case Qt::Key_Up: ScrollUp(); return true;
    case Qt::Key_Down: ScrollDown(); return true;
    case Qt::Key_PageUp:
    case Qt::Key_Home: VScroll1->setValue(0); return true;
    case Qt::Key_PageDown:
    case Qt::Key_End: VScroll1->setValue(VScroll1->maximum()); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_C:
        if (!alt) return false;
        reject();
        return true;
    case Qt::Key_S:
        if (!alt) return false;
        // Alt+S is used up even with the mail button hidden; it then simply does nothing.
        if (!btnSendMail->isHidden()) mailClicked();
        return true;
    default: return false;
    }
}

// Returning true ends the event here. A wheel turn over the scroll bar therefore moves one step
// through MouseWheel and is not also handled by the bar itself.
bool FrmPrintPreview::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (handleKey(k->key(), k->modifiers())) return true;
    } else if (e->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        MouseWheel(int(w->buttons()), w->angleDelta().y(), int(w->position().x()), int(w->position().y()));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace printing
