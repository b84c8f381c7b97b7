/*
 * Builds a fixed-size window of print settings on top of PrnOptionWindow. Inherited bind calls
 * make the setting controls, each tied to a key that starts with one common prefix, and the
 * constructor then arranges them in nested layouts. The margin and printer buttons and the printer
 * label are not made here; they must be ready before the constructor body runs, as it only places
 * them. The size is fixed last, when the layouts can tell how much room they need.
 */
#include "printing/FrmPrn_Options.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/Twips.h"
#include "printing/modPrnOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

namespace {
// Joins the common prefix and the word: "단가인쇄" becomes "세금계산서_단가인쇄". The bind calls receive the
// result as the setting's key, so changing the prefix or a word ties the control to a different
// key.
QString key(const char* word) { return QStringLiteral("세금계산서_") + QString::fromUtf8(word); }
}

FrmPrn_Options::FrmPrn_Options(QWidget* parent) : PrnOptionWindow(0, QStringLiteral("프린터선택(&P)"), parent)
{
    setObjectName(QStringLiteral("FrmPrn_Options"));
    setWindowTitle(QStringLiteral("프린터 설정"));
    SetFormStyle(this, true);

    htSealWidth = bindSealWidth(key("도장지름"));
    chkPrnSerial = bindCheck(QStringLiteral("chkPrnSerial"), QStringLiteral("[일련번호] 인쇄"), key("일련번호인쇄"), QStringLiteral("1"));
    chkPrnBookNo = bindCheck(QStringLiteral("chkPrnBookNo"), QStringLiteral("[책번호] 인쇄"), key("책번호인쇄"), QStringLiteral("1"));
    chk_Phone = bindCheck(QStringLiteral("chk_Phone"), QStringLiteral("[전화/팩스번호] 인쇄"), key("전화번호"), QStringLiteral("0"));
    chkCPPrn = bindCheck(QStringLiteral("chkCPPrn"), QStringLiteral("공급자 정보 인쇄"), key("공급자인쇄"), QStringLiteral("1"));
    chkPrnPrice = bindCheck(QStringLiteral("chkPrnPrice"), QStringLiteral("단가 인쇄"), key("단가인쇄"), QStringLiteral("1"));
    chkSkipPreview = bindCheck(QStringLiteral("chkSkipPreview"), QStringLiteral("미리보기 생략"), key("미리보기생략"), QStringLiteral("0"));
    chkETaxPaper = bindCheck(QStringLiteral("chkETaxPaper"), QStringLiteral("전자발행건 종이인쇄시 양식지 사용"),
                             key("전자발행종이양식지"), QStringLiteral("0"));
    // Gives one radio button for each caption in the list; the loop further down puts them in a
    // row in the order of optPrnDate.
    optPrnDate = bindOptions(QStringLiteral("optPrnDate"),
                             {QStringLiteral("공란"), QStringLiteral("그대로 인쇄"), QStringLiteral("년월만 인쇄")},
                             key("발행일자인쇄"), QStringLiteral("1"));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Keeps Enter from closing the window through this button while another control has the focus.
    btnClose->setAutoDefault(false);

    // Made without a parent: addLayout on the outer layout takes it over later, as it does the
    // bottom row. The outer layout itself is installed on the window by its constructor argument.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("도장지름:"), this));
    top->addWidget(htSealWidth);
    top->addWidget(new QLabel(QStringLiteral("cm"), this));
    top->addStretch();
    top->addWidget(btnMargin);
    top->addWidget(btnPrinter);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(chkPrnSerial, 0, 0);
    grid->addWidget(chkPrnBookNo, 0, 1);
    grid->addWidget(chk_Phone, 1, 0);
    grid->addWidget(chkCPPrn, 1, 1);
    grid->addWidget(chkPrnPrice, 1, 2);
    grid->addWidget(chkSkipPreview, 2, 0);
    // Spans one row and two columns, so its long caption does not widen the second column alone.
    grid->addWidget(chkETaxPaper, 2, 1, 1, 2);
    auto* dateFrame = new QGroupBox(QStringLiteral("발행일자"), this);
    auto* dateRow = new QHBoxLayout(dateFrame);
    for (QRadioButton* b : optPrnDate) dateRow->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lblPrinter);
    outer->addWidget(frame);
    outer->addWidget(dateFrame);
    outer->addLayout(bottom);

    // Runs before the size is worked out, so the size hint reflects the window as this call leaves
    // it.
    DispDestPrinter();
    // Takes the larger of the layout's wish and 6675 by 3615 twips, for width and height
    // separately. At 96 dpi the minimum is 445 by 241 pixels, so a hint of 500 by 220 gives 500 by
    // 241, and larger fonts can still widen the window.
    setFixedSize(QSize(std::max(sizeHint().width(), TwipsToPx(6675)), std::max(sizeHint().height(), TwipsToPx(3615))));

    // Closing by this button ends the dialog as rejected, so that result does not mean the
    // settings were refused.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace printing
