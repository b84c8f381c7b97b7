/*
 * Lets the user pick an office and sends its seal picture through UploadSeal, with a guide text
 * shown above the list. The constructor fills the list with the offices, and an opener may refill
 * and disable it before the window is shown. cmdSeal_Click reads the enabled state of that list as
 * the mode of the window, so enabling or disabling it changes more than its look. Errors while
 * filling or uploading are reported under this window's name.
 */
#include "etax/FrmETaxSeal.h"
#include "controls/FormHelpers.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/ui/Twips.h"
#include "core/ui/modCMDialog.h"
#include "etax/ETaxSealLogic.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace etax {

namespace {
const QString kUnit = QStringLiteral("FrmETaxSeal");
}

FrmETaxSeal::FrmETaxSeal(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("전자계산서용 도장등록"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblMain = new QLabel(this);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    lblMain->setTextFormat(Qt::PlainText);
    lblMain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    cboBPlace = new QComboBox(this);
    cboBPlace->setObjectName(QStringLiteral("cboBPlace"));
    cboBPlace->setFixedWidth(TwipsToPx(3780));
    cmdSeal = new QPushButton(QStringLiteral("도장 이미지 등록       "), this);
    cmdSeal->setObjectName(QStringLiteral("cmdSeal"));
    for (QPushButton* b : {cmdSeal, btnClose}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(lblMain, 1);
    top->addWidget(btnClose, 0, Qt::AlignTop);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("사업장:"), this));
    bottom->addWidget(cboBPlace);
    bottom->addWidget(cmdSeal);
    bottom->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addWidget(line);
    outer->addLayout(bottom);

    connect(cmdSeal, &QPushButton::clicked, this, &FrmETaxSeal::cmdSeal_Click);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    SetFormStyle(this, true);
    // Line ends become a plain line feed, so the split below measures each line without a stray
    // carriage return.
    lblMain->setText(QString(SealHelpText(SealHelpTel())).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    FillBPlaceLocal();
    // The window keeps its own dialogs for its whole life; m_dialogs starts at them, and
    // setCommonDialog can point it elsewhere without deleting them.
    m_ownDialogs = std::make_unique<QtCommonDialog>(this);
    m_dialogs = m_ownDialogs.get();
    // Every line of the guide whole: the label's own size hint leaves the row of
    // "~" out of its measure.
    int widest = 0;
    for (const QString& line : lblMain->text().split(QLatin1Char('\n')))
        widest = std::max(widest, lblMain->fontMetrics().horizontalAdvance(line));
    lblMain->setMinimumWidth(widest + 2 * lblMain->margin() + 2);
    // The layout has to take in the new minimum width before sizeHint is read for the fixed size.
    layout()->activate();
    // At 96 dpi a pixel is 15 twips, so the smallest size is 515 by 373 pixels; a longer guide
    // makes the window larger.
    setFixedSize(QSize(std::max(sizeHint().width(), TwipsToPx(7725)), std::max(sizeHint().height(), TwipsToPx(5595))));
}

// Defined here, where CommonDialog is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
FrmETaxSeal::~FrmETaxSeal() = default;

void FrmETaxSeal::FillBPlaceLocal()
{
    try {
        // "number name" per office, ordered by name; the item data is the code.
        FillOfficeCombo(cboBPlace, false, true);
        cboBPlace->setCurrentIndex(cboBPlace->count() > 0 ? 0 : -1);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("FillBPlaceLocal"), UnitKind::Form, kUnit);
    }
}

void FrmETaxSeal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void FrmETaxSeal::cmdSeal_Click()
{
    try {
        // The list's mode tells where the window was opened from.
        const bool fromMenu = cboBPlace->isEnabled();
        // With the list enabled the window stays open after an upload, so another office can
        // follow; with it disabled a sent picture ends the job and closes the window.
        if (UploadSeal(cboBPlace->currentText(), fromMenu, *m_dialogs) == SealUpload::Sent && !fromMenu) accept();
    } catch (const std::exception& e) {
        // The error stops here, because Qt does not support exceptions that leave a slot.
        ReportError(e, QStringLiteral("cmdSeal_Click"), UnitKind::Form, kUnit);
    }
}

void FrmETaxSeal::done(int r)
{
    // However the window closes; the next use of the service opens it again.
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
    QDialog::done(r);
}

} // namespace etax
