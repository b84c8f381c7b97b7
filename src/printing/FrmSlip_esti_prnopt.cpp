/*
 * Builds the option window for printed estimates and carries its values between the widgets and
 * the print settings. bindCheck and bindOptions tie a control to its key and default, while the
 * font size and the user's own title are loaded by hand at the end of the constructor. Controls
 * bound with false are the ones okClicked writes; chkSeal is bound without it and has no line
 * there. Cancelling rejects the dialog without reaching okClicked.
 */
#include "printing/FrmSlip_esti_prnopt.h"

#include "controls/ZRText.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/Twips.h"
#include "printing/modPrnOption.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

namespace {
// The configuration keys are narrow UTF-8 strings holding Korean text, so they need this
// conversion before being used as setting names.
QString u(const char* s) { return QString::fromUtf8(s); }
// chkPrnNorm is bound with this name and okClicked saves with it. Both must agree, or the saved
// value would not be the one loaded next time.
const QString kConfigForm = QStringLiteral("Config_Form");
}

FrmSlip_esti_prnopt::FrmSlip_esti_prnopt(QWidget* parent) : PrnOptionWindow(3, QStringLiteral("프린터설정(&P)"), parent)
{
    setObjectName(QStringLiteral("FrmSlip_esti_prnopt"));
    setWindowTitle(QStringLiteral("견적서 인쇄옵션"));
    setWindowIcon(QApplication::windowIcon());

    // Called ahead of the layout code, which places cmdSeal and imgPic and raises picSign.
    makeSealControls(QStringLiteral("도장등록"), u("견적서_공급자도장경로"));
    chkSeal = bindCheck(QStringLiteral("chkSeal"), QStringLiteral("도장인쇄"), u(cfg::kEstiPrintSeal), QStringLiteral("1"));
    chkPrnNo = bindCheck(QStringLiteral("chkPrnNo"), QStringLiteral("견적번호 인쇄"), u(cfg::kEstiPrintNo), QStringLiteral("1"), false);
    // The button's position is the stored value: 0 prints the date, 1 year and month, 2 the year,
    // 3 nothing. Inserting a caption in the middle would change the meaning of values already
    // saved.
    optPrnDate = bindOptions(QStringLiteral("optPrnDate"),
                             {QStringLiteral("일자인쇄"), QStringLiteral("년월만 인쇄"), QStringLiteral("년도만 인쇄"),
                              QStringLiteral("인쇄안함")},
                             u(cfg::kEstiDateMode), QStringLiteral("0"), false);
    chkPrnNorm = bindCheck(QStringLiteral("chkPrnNorm"), QStringLiteral("규격인쇄"), u(cfg::kEstiPrintNorm), QStringLiteral("1"),
                           false, kConfigForm);
    chkPrnComp = bindCheck(QStringLiteral("chkPrnComp"), QStringLiteral("공급자 정보 인쇄"), u(cfg::kEstiPrintSupplier),
                           QStringLiteral("1"), false);
    chkPrnSum = bindCheck(QStringLiteral("chkPrnSum"), QStringLiteral("합계인쇄"), u(cfg::kEstiPrintTotal), QStringLiteral("1"), false);
    cmbFontSize = new QComboBox(this);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    opTitle = bindOptions(QStringLiteral("opTitle"), {QStringLiteral("견적서"), QStringLiteral("사용자정의 :")},
                          u(cfg::kEstiTitleMode), QStringLiteral("0"), false);
    htTitle = new ZRText(this);
    htTitle->setObjectName(QStringLiteral("htTitle"));
    htTitle->setIMEMode(10);   // Hangul
    btnOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("취소(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) b->setAutoDefault(false);

    auto* sealFrame = new QGroupBox(this);
    auto* sealRow = new QHBoxLayout(sealFrame);
    sealRow->addWidget(cmdSeal);
    sealRow->addWidget(imgPic);
    sealRow->addWidget(chkSeal);
    sealRow->addStretch();
    auto* dateFrame = new QGroupBox(QStringLiteral("일자인쇄 방법"), this);
    auto* dateGrid = new QGridLayout(dateFrame);
    // Two buttons go in each row: index 1 lands in row 0, column 1, and index 2 in row 1, column
    // 0.
    for (int i = 0; i < optPrnDate.size(); ++i) dateGrid->addWidget(optPrnDate.at(i), i / 2, i % 2);
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(chkPrnComp);
    printRow->addWidget(chkPrnSum);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(QStringLiteral("인쇄폰트크기:"), this));
    fontRow->addWidget(cmbFontSize);
    fontRow->addStretch();
    auto* titleFrame = new QGroupBox(QStringLiteral(" 제목설정 "), this);
    QFont bold = titleFrame->font();
    bold.setBold(true);
    titleFrame->setFont(bold);
    auto* titleRow = new QHBoxLayout(titleFrame);
    for (QRadioButton* b : opTitle) titleRow->addWidget(b);
    titleRow->addWidget(htTitle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnMargin);
    buttons->addWidget(btnPrinter);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(sealFrame);
    outer->addWidget(chkPrnNo);
    outer->addWidget(dateFrame);
    outer->addWidget(chkPrnNorm);
    outer->addLayout(printRow);
    outer->addLayout(fontRow);
    outer->addWidget(titleFrame);
    outer->addWidget(lblPrinter);
    outer->addLayout(buttons);
    // picSign is in no layout, and the group boxes made after it would cover it.
    picSign->raise();

    // Loading: the values, the font sizes, the seal, the printer label.
    htTitle->setText(PrnSetting(u(cfg::kEstiUserTitle), QString()));
    // The stored title mode is set without a click, so the enabled state of the title box has to
    // be brought in line by hand.
    titleChosen();
    // Rows 0 to 4 hold sizes 8 to 12, which makes row 2 the size 10 used as fallback below.
    for (int size = 8; size <= 12; ++size) cmbFontSize->addItem(QString::number(size));
    const double stored = LeadingNumber(PrnSetting(u(cfg::kEstiFontSize), QStringLiteral("10")));
    const int found = cmbFontSize->findText(QString::number(stored));
    // A stored 11 selects row 3; 14 is not found and falls back to row 2, size 10. The
    // whole-number test catches a value such as 11.0000001, which QString::number shortens to 11
    // and findText would accept.
    cmbFontSize->setCurrentIndex(found >= 0 && stored == int(stored) ? found : 2);
    seal().LoadSealImg();
    DispDestPrinter();
    // At 96 dpi the minimum of 5355 by 5910 twips is 357 by 394 pixels; a layout that needs more
    // gets more.
    setFixedSize(QSize(std::max(sizeHint().width(), TwipsToPx(5355)), std::max(sizeHint().height(), TwipsToPx(5910))));

    for (QRadioButton* b : opTitle) connect(b, &QRadioButton::clicked, this, &FrmSlip_esti_prnopt::titleChosen);
    connect(btnOK, &QPushButton::clicked, this, &FrmSlip_esti_prnopt::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the enabled state changes. The text stays in the box, so returning to the user's own title
// shows it again.
void FrmSlip_esti_prnopt::titleChosen()
{
    const bool own = ChosenIndex(opTitle) == 1;
    htTitle->setEnabled(own);
}

void FrmSlip_esti_prnopt::okClicked()
{
    // Gives the same "1" and "0" texts that the bindings use as defaults.
    auto flag = [](QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    SavePrnSetting(u(cfg::kEstiPrintNorm), flag(chkPrnNorm), kConfigForm);
    // Stores the position of the chosen button, so the year-only choice is written as 2.
    SavePrnSetting(u(cfg::kEstiDateMode), QString::number(ChosenIndex(optPrnDate)));
    SavePrnSetting(u(cfg::kEstiPrintNo), flag(chkPrnNo));
    SavePrnSetting(u(cfg::kEstiPrintSupplier), flag(chkPrnComp));
    SavePrnSetting(u(cfg::kEstiPrintTotal), flag(chkPrnSum));
    // The list is not editable and starts on a valid row, so the text written is a number from 8
    // to 12.
    SavePrnSetting(u(cfg::kEstiFontSize), cmbFontSize->currentText());
    SavePrnSetting(u(cfg::kEstiTitleMode), QString::number(ChosenIndex(opTitle)));
    // Written even while the title box is disabled.
    SavePrnSetting(u(cfg::kEstiUserTitle), htTitle->Text());
    accept();
}

} // namespace printing
