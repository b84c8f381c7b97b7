/*
 * Lets the user edit the orientation, margins and preview zoom of the print in progress and stores
 * them as settings on OK. The constructor fills the controls from g_oPrintJob, or from a default
 * job when there is none. Margins live in the job as 1440ths of an inch but are shown and stored
 * in inches, so loading divides and okClicked multiplies. Cancel leaves the job and the settings
 * as this dialog found them, while the header/footer editor opened from here runs as a dialog of
 * its own.
 */
#include "printing/FrmSPPrint_PageSetup.h"

#include "controls/FocusVisit.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/modFrmCtrl.h"
#include "printing/FrmSPPrint_HeaderFooter.h"
#include "printing/modPrnOption.h"
#include "printing/modSpreadPrint.h"
#include "printing/modVBPrint.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace printing {

namespace {
// Left, Right, Top, Bottom as the boxes stand.
int& marginOf(SpreadPrintJob& job, int i)
{
    // Callers pass 0 to 3, and anything else would land on the bottom margin. The same index picks
    // the box in pagemargin and the key in kMarginKeys, so the three orders must change together.
    switch (i) {
    case 0: return job.marginLeft;
    case 1: return job.marginRight;
    case 2: return job.marginTop;
    default: return job.marginBottom;
    }
}
const char* kMarginKeys[4] = {"PrintMarginLeft", "PrintMarginRight", "PrintMarginTop", "PrintMarginBottom"};

// The box's text with its unfilled positions as 0.
QString filled(const QLineEdit* box)
{
    // displayText keeps the mask's blanks in place, where text() would drop them: "1._5" becomes
    // "1.05" here, not "1.5".
    QString t = box->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    return t;
}
} // namespace

// Works on a half-filled box too, so OK pressed by Enter while a margin still has the focus reads
// the value that leaving the box would show. An empty box gives 0.
double FrmSPPrint_PageSetup::MarginValue(const QLineEdit* box) { return filled(box).toDouble(); }

FrmSPPrint_PageSetup::FrmSPPrint_PageSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_PageSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    forms::add(this, objectName());

    auto* orient = new QGroupBox(QStringLiteral("출력 방향 - 페이지 맞춤시 적용안됨"), this);
    auto* orientRow = new QHBoxLayout(orient);
    const QStringList orientNames = {QStringLiteral("세로"), QStringLiteral("가로")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(orientNames.at(i), orient);
        MakeCtlArrayMember(b, QStringLiteral("porientation"), i);
        b->setIcon(style()->standardIcon(i == 0 ? QStyle::SP_FileIcon : QStyle::SP_FileDialogListView));
        porientation.append(b);
        orientRow->addWidget(b);
    }
    auto* margins = new QGroupBox(QStringLiteral("여백 설정 (inch) - 페이지 맞춤시 적용안됨"), this);
    auto* marginGrid = new QGridLayout(margins);
    const QStringList labels = {QStringLiteral("Left:"), QStringLiteral("Right:"), QStringLiteral("Top:"), QStringLiteral("Bottom:")};
    for (int i = 0; i < 4; ++i) {
        pagemargin[i] = new QLineEdit(margins);
        MakeCtlArrayMember(pagemargin[i], QStringLiteral("pagemargin"), i);
        pagemargin[i]->setInputMask(QStringLiteral("0.00;_"));
        pagemargin[i]->installEventFilter(this);
        // Two label and box pairs per row: i = 3 puts the label at row 1, column 2 and its box at
        // column 3.
        marginGrid->addWidget(new QLabel(labels.at(i), margins), i / 2, (i % 2) * 2);
        marginGrid->addWidget(pagemargin[i], i / 2, (i % 2) * 2 + 1);
    }
    auto* hf = new QGroupBox(QStringLiteral("머릿말/꼬릿말 설정"), this);
    auto* hfRow = new QHBoxLayout(hf);
    Command1 = new QPushButton(QStringLiteral("머릿말/꼬릿말 변경"), hf);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a dialog are auto-default unless told otherwise; turning that off leaves
    // Enter to OK.
    Command1->setAutoDefault(false);
    hfRow->addWidget(Command1);
    auto* zoom = new QGroupBox(QStringLiteral("미리보기 확대 설정"), this);
    auto* zoomRow = new QHBoxLayout(zoom);
    Combo1 = new QComboBox(zoom);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    zoomRow->addWidget(new QLabel(QStringLiteral("Zoom:"), zoom));
    zoomRow->addWidget(Combo1, 1);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("Command2_0"));
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Command2_1"));
    Cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* outer = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{orient, margins, hf, zoom}) outer->addWidget(w);
    outer->addLayout(buttons);

    // Load from the print in progress.
    const SpreadPrintJob empty;
    const SpreadPrintJob& job = g_oPrintJob ? *g_oPrintJob : empty;
    // A scaled print takes neither orientation nor margins from here, so those controls are
    // locked. They are still filled, because okClicked reads them whether enabled or not.
    const bool fitting = job.scalingMethod != 0;
    for (QRadioButton* b : porientation) b->setEnabled(!fitting);
    for (int i = 0; i < 4; ++i) {
        pagemargin[i]->setEnabled(!fitting);
        // The const_cast is there because marginOf returns a writable reference. It must stay a
        // read, as job may be the const default above. Two decimals limit what survives a load and
        // OK: 720 shows as 0.50 and returns as 720, but 1000 shows as 0.69 and returns as 994.
        pagemargin[i]->setText(QString::number(marginOf(const_cast<SpreadPrintJob&>(job), i) / 1440.0, 'f', 2));
    }
    // Only 2 means landscape; any other value shows as portrait and is written back as 1 on OK.
    porientation[job.orientation == 2 ? 1 : 0]->setChecked(true);
    Combo1->addItems(PreviewZoomNames());
    // A stored index outside the list cannot be shown: the list shows the default.
    Combo1->setCurrentIndex(g_nPrintZoomType >= 0 && g_nPrintZoomType <= 13 ? g_nPrintZoomType : 8);

    connect(OK, &QPushButton::clicked, this, &FrmSPPrint_PageSetup::okClicked);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1, &QPushButton::clicked, this, &FrmSPPrint_PageSetup::headerFooterClicked);
}

// Rewrites a margin with its blanks as zeros when the focus leaves it, so "1.__" becomes "1.00".
// The event is still passed on, since the box needs its own focus handling.
bool FrmSPPrint_PageSetup::eventFilter(QObject* o, QEvent* e)
{
    // A window switch is no leaving (controls/FocusVisit.h): the margin stays as typed.
    if (e->type() == QEvent::FocusOut)
        for (QLineEdit* box : pagemargin)
            if (o == box && !focusvisit::LeavingSwitches(box, static_cast<QFocusEvent*>(e)->reason())) box->setText(filled(box));
    return QDialog::eventFilter(o, e);
}

// Zoom is applied and stored even without a print in progress; margins and orientation need a job
// to go to.
void FrmSPPrint_PageSetup::okClicked()
{
    const int zoom = Combo1->currentIndex();
    SetPreviewZoom(zoom);
    g_nPrintZoomType = zoom;
    if (g_oPrintJob) {
        SpreadPrintJob& job = *g_oPrintJob;
        // Top, bottom, left, right.
        for (int i : {2, 3, 0, 1}) marginOf(job, i) = RoundHalfEven(MarginValue(pagemargin[i]) * 1440);
        job.orientation = porientation[0]->isChecked() ? 1 : 2;
        // The settings get inches, not the job's rounded 1440ths: a box of 0.75 is stored as that
        // number while the job holds 1080.
        for (int i : {2, 3, 0, 1}) SavePrintSetting(QString::fromLatin1(kMarginKeys[i]), NumberText(MarginValue(pagemargin[i])));
        SavePrintSetting(QStringLiteral("PrintOrientation"), QString::number(job.orientation));
    }
    SavePrintSetting(QStringLiteral("PrintZoomType"), QString::number(zoom));
    accept();
}

void FrmSPPrint_PageSetup::headerFooterClicked()
{
    FrmSPPrint_HeaderFooter dlg(this);
    dlg.exec();
}

} // namespace printing
