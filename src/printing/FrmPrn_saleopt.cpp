/*
 * Builds the statement's print options window, fills it from the stored settings and writes
 * changes back as the user works. The check boxes and the seal diameter are bound to their keys
 * through helpers of the base class, while the paper list, the account number and the currency
 * sign are loaded and saved here. The constructor creates the controls, lays them out, loads the
 * values and connects the writing handlers last, so loading does not set them off. The handlers
 * written here save only while writable() allows it.
 */
#include "printing/FrmPrn_saleopt.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/Twips.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "printing/modPrnOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace printing {

namespace {
// Puts the statement's prefix in front of a setting's name, so key("도장지름") gives "거래명세표_도장지름". The
// word is decoded as UTF-8, which requires the narrow literals to be compiled in that encoding.
QString key(const char* word) { return QStringLiteral("거래명세표_") + QString::fromUtf8(word); }
}

// The base class receives print kind 1 and the caption of the printer button. Controls used below
// without being created here, such as btnMargin, btnPrinter and lblPrinter, are inherited from it.
FrmPrn_saleopt::FrmPrn_saleopt(QWidget* parent) : PrnOptionWindow(1, QStringLiteral("프린터선택(&P)"), parent)
{
    setObjectName(QStringLiteral("FrmPrn_saleopt"));
    setWindowTitle(QStringLiteral("거래명세표 발행"));
    SetFormStyle(this, true);

    // Top strip.
    chkSkipPreview = bindCheck(QStringLiteral("chkSkipPreview"), QStringLiteral("미리보기 생략"), key("미리보기생략"), QStringLiteral("0"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    // Seal strip.
    makeSealControls(QStringLiteral("도장"), key("공급자도장경로"));
    htSealWidth = bindSealWidth(key("도장지름"));
    // The paper and the printed items.
    cmbPaperStyle = new QComboBox(this);
    cmbPaperStyle->setObjectName(QStringLiteral("cmbPaperStyle"));
    chkPrnDate = bindCheck(QStringLiteral("chkPrnDate"), QStringLiteral("[발행일자] 인쇄"), key("발행일자인쇄"), QStringLiteral("1"));
    chk_Phone = bindCheck(QStringLiteral("chk_Phone"), QStringLiteral("[전화번호, 팩스번호] 인쇄"), key("전화번호"), QStringLiteral("0"));
    chkPrnSEQ = bindCheck(QStringLiteral("chkPrnSEQ"), QStringLiteral("[거래순번] 인쇄"), key("거래순번인쇄"), QStringLiteral("0"));
    ChkNonKum = bindCheck(QStringLiteral("ChkNonKum"), QStringLiteral("[전미수, 미수금] 인쇄"), key("미수금인쇄"), QStringLiteral("0"));
    chkTotFirstPg = bindCheck(QStringLiteral("chkTotFirstPg"), QStringLiteral("합계 첫장에 인쇄"), key("합계첫장"), QStringLiteral("1"));
    chkPrnSerial = bindCheck(QStringLiteral("chkPrnSerial"), QStringLiteral("[명세서 일련번호] 인쇄"), key("일련번호인쇄"), QStringLiteral("1"));
    chkPrnCP = bindCheck(QStringLiteral("chkPrnCP"), QStringLiteral("공급자 정보 인쇄"), key("공급자인쇄"), QStringLiteral("1"));
    chkPrnPrice = bindCheck(QStringLiteral("chkPrnPrice"), QStringLiteral("단가, 금액 인쇄"), key("금액인쇄"), QStringLiteral("1"));
    chkPrnQntTot = bindCheck(QStringLiteral("chkPrnQntTot"), QStringLiteral("[수량합계] 인쇄"), key("수량합계인쇄"), QStringLiteral("0"));
    chkTwoCopy = bindCheck(QStringLiteral("chkTwoCopy"), QStringLiteral("2부 인쇄"), key("2부인쇄"), QStringLiteral("0"));
    htBBookNo = new ZRText(this);
    htBBookNo->setObjectName(QStringLiteral("htBBookNo"));
    txtMoneySign = new QLineEdit(this);
    txtMoneySign->setObjectName(QStringLiteral("txtMoneySign"));
    txtMoneySign->setFixedWidth(TwipsToPx(600));
    const QString signs[3] = {QStringLiteral("￦"), QStringLiteral("$"), QString()};
    for (int i = 0; i < 3; ++i) {
        cmdMoneySign[i] = new QPushButton(signs[i], this);
        MakeCtlArrayMember(cmdMoneySign[i], QStringLiteral("cmdMoneySign"), i);
        cmdMoneySign[i]->setAutoDefault(false);
        cmdMoneySign[i]->setFixedWidth(TwipsToPx(450));
        // The click inserts the button's own caption, so the sign shown and the sign entered
        // cannot differ. It needs no save of its own: setText raises textChanged when the text
        // differs, and that handler stores it. The index is captured by value because the loop
        // variable is gone by the time of the click.
        connect(cmdMoneySign[i], &QPushButton::clicked, this, [this, i] { txtMoneySign->setText(cmdMoneySign[i]->text()); });
    }

    // Layout, top to bottom.
    auto* top = new QHBoxLayout;
    top->addWidget(chkSkipPreview);
    top->addStretch();
    top->addWidget(btnClose);
    auto* sealRow = new QHBoxLayout;
    sealRow->addWidget(cmdSeal);
    sealRow->addWidget(imgPic);
    sealRow->addWidget(new QLabel(QStringLiteral("도장지름:"), this));
    sealRow->addWidget(htSealWidth);
    sealRow->addWidget(new QLabel(QStringLiteral("cm"), this));
    sealRow->addStretch();
    sealRow->addWidget(btnMargin);
    sealRow->addWidget(btnPrinter);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    auto* paperRow = new QHBoxLayout;
    paperRow->addWidget(new QLabel(QStringLiteral("용지선택:"), this));
    paperRow->addWidget(cmbPaperStyle, 1);
    grid->addLayout(paperRow, 0, 0, 1, 2);
    // The two lists fill grid rows 1 to 5 side by side, and the loop reads five entries from each.
    // A further check box needs a higher loop bound and new row numbers for the account number (6)
    // and the currency sign (7).
    const QList<QCheckBox*> left = {chkPrnDate, chk_Phone, chkPrnSEQ, ChkNonKum, chkTotFirstPg};
    const QList<QCheckBox*> right = {chkPrnSerial, chkPrnCP, chkPrnPrice, chkPrnQntTot, chkTwoCopy};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(left.at(i), i + 1, 0);
        grid->addWidget(right.at(i), i + 1, 1);
    }
    auto* bookRow = new QHBoxLayout;
    bookRow->addWidget(new QLabel(QStringLiteral("계좌번호:"), this));
    bookRow->addWidget(htBBookNo, 1);
    grid->addLayout(bookRow, 6, 0, 1, 2);
    auto* signRow = new QHBoxLayout;
    signRow->addWidget(new QLabel(QStringLiteral("화폐기호:"), this));
    signRow->addWidget(txtMoneySign);
    for (QPushButton* b : cmdMoneySign) signRow->addWidget(b);
    signRow->addWidget(new QLabel(QStringLiteral("(화폐기호 직접입력 가능)"), this));
    signRow->addStretch();
    grid->addLayout(signRow, 7, 0, 1, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(sealRow);
    outer->addWidget(lblPrinter);
    outer->addWidget(frame);
    // Sibling widgets stack in the order of their creation, so picSign is lifted above the ones
    // created after it.
    picSign->raise();

    // Loading: the paper list, the values, the seal, the printer label.
    cmbPaperStyle->addItem(QStringLiteral("『 A4 반장 』양식지"), 0);
    cmbPaperStyle->addItem(QStringLiteral("『 A4 전체 21라인 』양식지"), 1);
    const QString paper = PrnSetting(key("양식종류"), QStringLiteral("0"));
    if (!paper.isEmpty()) {
        // The first addItem made entry 0 current. Clearing that keeps it from being left over as
        // the choice before the stored number is looked up. With nothing stored the default "0"
        // arrives here and is searched as 0, the number of the half-page form.
        cmbPaperStyle->setCurrentIndex(-1);
        CmbFindData(cmbPaperStyle, long(LeadingNumber(paper)), true);
    } else {
        // Reached when the setting is stored as an empty text, which is not the same as not being
        // stored.
        cmbPaperStyle->setCurrentIndex(0);
    }
    htBBookNo->setText(PrnSetting(key("계좌번호"), QString()));
    txtMoneySign->setText(PrnSetting(key("화폐기호"), QStringLiteral("￦")).trimmed());
    // Checking a box in code does not emit clicked, so the state of chkPrnSerial has to be set
    // once by hand after the values are loaded.
    chkPrnDateClick();
    seal().LoadSealImg();
    DispDestPrinter();
    setFixedSize(QSize(std::max(sizeHint().width(), TwipsToPx(6270)), std::max(sizeHint().height(), TwipsToPx(4845))));

    // Writing as the user goes.
    connect(chkPrnDate, &QCheckBox::clicked, this, &FrmPrn_saleopt::chkPrnDateClick);
    // The activated signal comes only from a choice by the user, so selecting an entry in code
    // does not write the setting.
    connect(cmbPaperStyle, &QComboBox::activated, this, [this](int i) {
        if (writable() && i >= 0) SavePrnSetting(key("양식종류"), QString::number(cmbPaperStyle->itemData(i, kItemDataRole).toLongLong()));
    });
    connect(htBBookNo, &ZRText::LostFocus, this, [this] {
        if (writable() && htBBookNo->bChanged()) SavePrnSetting(key("계좌번호"), htBBookNo->Text());
    });
    // Each change is stored at once, whether typed or entered by a sign button. Only the stored
    // copy is trimmed; the box keeps the blanks as typed.
    connect(txtMoneySign, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (writable()) SavePrnSetting(key("화폐기호"), t.trimmed());
    });
    // Closing by reject loses nothing, because the handlers have already written their changes.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_F7), this, [this] { btnClose->click(); });
}

// The serial number can be switched only while the issue date is printed. Only the enabled state
// changes here; the check mark and its stored setting stay as they are, so they are back in use
// once the date is switched on again.
void FrmPrn_saleopt::chkPrnDateClick() { chkPrnSerial->setEnabled(chkPrnDate->isChecked()); }

} // namespace printing
