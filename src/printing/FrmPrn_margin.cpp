/*
 * Lets the user set the top and left print offsets of one print kind. InitForm turns the kind into
 * a prefix kept in m_prefix, and both reading and storing build their setting keys from it, so it
 * has to run before the window is used. The inputs are then filled from the stored settings, and
 * okClicked checks both of them before it writes either.
 */
#include "printing/FrmPrn_margin.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "printing/PrintFonts.h"
#include "printing/modPrnOption.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

QString FrmPrn_margin::HelpText()
{
    // The empty entries become blank lines once joined, which sets the two blocks and the closing
    // note apart. The runs of spaces line up the second row of each block and rely on the label's
    // fixed-pitch font.
    return QStringList{QString(),
                       QStringLiteral("  * 위쪽여백 : 위로 이동   → 현재보다 작은값"),
                       QStringLiteral("               아래로 이동 → 현재보다 큰값"),
                       QString(),
                       QStringLiteral("  * 왼쪽여백 : 좌로 이동   → 현재보다 작은값"),
                       QStringLiteral("               우로 이동   → 현재보다 큰값"),
                       QString(),
                       QStringLiteral("  * 마이너스(-)와 소수점도 설정가능")}
        .join(QStringLiteral("\r\n"));
}

FrmPrn_margin::FrmPrn_margin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrn_margin"));
    setWindowTitle(QStringLiteral("여백설정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblHelp = new QLabel(HelpText(), this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setFrameShape(QFrame::Box);
    // A fixed-pitch face, so the arrows of the help line up.
    QFont mono(PrintFontFamily(QStringLiteral("굴림체")));
    mono.setPointSize(9);
    mono.setHintingPreference(QFont::PreferNoHinting);
    lblHelp->setFont(mono);

    auto* grid = new QGridLayout;
    const QString captions[2] = {QStringLiteral("위쪽여백"), QStringLiteral("왼쪽여백")};
    // Index 0 is the top margin and 1 the left one, in the captions, in htInput and in the grid
    // rows alike; InitForm and okClicked count on this order.
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(captions[i], this);
        panel->setAlignment(Qt::AlignCenter);
        // A label does not paint its own Window colour unless it fills its background, so the
        // palette change below needs this.
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, ColorFromWin(0x808000));
        panel->setPalette(pal);
        htInput[i] = new ZRText(this);
        htInput[i]->setObjectName(QStringLiteral("htInput_%1").arg(i));
        grid->addWidget(panel, i, 0);
        grid->addWidget(htInput[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("cm"), this), i, 2);
    }
    btnOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Without this QDialog would make the button its default, and Enter in an input could store
    // the margins and close the window.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("취소(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(grid);
    row->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHelp);
    outer->addLayout(row);

    connect(btnOK, &QPushButton::clicked, this, &FrmPrn_margin::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Taken after the layouts are filled, so the size hint covers the contents; the twip sizes are
    // only a lower bound.
    setFixedSize(QSize(std::max(sizeHint().width(), TwipsToPx(4605)), std::max(sizeHint().height(), TwipsToPx(2865))));
    SetFormStyle(this, true);
}

void FrmPrn_margin::InitForm(int PrnKind)
{
    // Only kinds up to 3 are passed on as they are; a higher one, such as 4, is looked up as -1.
    m_prefix = PrnKindPrefix(PrnKind <= 3 ? PrnKind : -1);
    setWindowTitle(m_prefix + QLatin1Char(' ') + QStringLiteral("여백설정"));
    // Unset margins show the values the printing paths use for them.
    htInput[0]->setText(PrnSetting(cfg::marginTopKey(m_prefix), cfg::marginDefault(m_prefix, true)));
    htInput[1]->setText(PrnSetting(cfg::marginLeftKey(m_prefix), cfg::marginDefault(m_prefix, false)));
}

void FrmPrn_margin::okClicked()
{
    const QString top = htInput[0]->Text();
    const QString left = htInput[1]->Text();
    // Both texts are tested before the first write, so a bad left value cannot leave a new top
    // value stored beside the old left one.
    if (!IsMarginNumber(top) || !IsMarginNumber(left)) {
        ShowInfoMsg(QStringLiteral("여백은 숫자만 입력가능합니다."));
        htInput[0]->setFocus();
        return;
    }
    // The text passes through a double, so the stored form comes from NumberText and not from the
    // typing: " 1.50 " is trimmed and handed over as 1.5.
    SavePrnSetting(cfg::marginTopKey(m_prefix), NumberText(top.trimmed().toDouble()));
    SavePrnSetting(cfg::marginLeftKey(m_prefix), NumberText(left.trimmed().toDouble()));
    ShowFloatMsg(QStringLiteral("여백설정이 적용 되었습니다."), 500, 1);
    accept();
}

} // namespace printing
