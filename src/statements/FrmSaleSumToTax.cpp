/*
 * Makes one tax invoice from a customer's statements of a chosen period. The constructor lays out
 * office, customer and period above the shared boxes, then sets today's date and the current month
 * and proposes numbers for the selected office. Both issue buttons and their keys lead to
 * MakeTaxInvoice, which adds office and customer to the shared draft and leaves the writing to the
 * base class. The dialog closes as accepted only when that succeeds.
 */
#include "statements/FrmSaleSumToTax.h"

#include "controls/CommandGate.h"
#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "documents/DocumentForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace statements {

using documents::PlaceTwips;

FrmSaleSumToTax::FrmSaleSumToTax(QWidget* parent) : ConversionDialog(parent)
{
    setObjectName(QString::fromUtf8(winname::kSaleSumToTax));
    // The base class names the dialog by this in its error lines, so it is set before NewTaxNumber
    // can run.
    m_sUnit = objectName();
    setWindowTitle(QStringLiteral("계산서 발행 (명세표 집계)"));
    setFixedSize(TwipsToPx(5400), TwipsToPx(4800));

    caption(QStringLiteral("사 업 장:"), 120, 150);
    cboBPlace = new QComboBox(this);
    cboBPlace->setObjectName(QStringLiteral("cboBPlace"));
    PlaceTwips(cboBPlace, 1080, 120, 2800, 300);
    cboBPlace->installEventFilter(new documents::ComboTabKeys(this));
    caption(QStringLiteral("거 래 처:"), 120, 570);
    fbCust = new ucFindBox(this);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setIMEMode(10);
    PlaceTwips(fbCust, 1080, 540, 2800, 330);
    caption(QStringLiteral("거래기간:"), 120, 990);
    hmDate = new ZRTerm(this);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    PlaceTwips(hmDate, 1080, 930, 3885, 390);
    // With a top of 1440 the remark box runs from 3090 to 3690 twips, just above the buttons at
    // 3840.
    buildCommonBoxes(1440);

    // The array index, not the place on screen, tells the two kinds apart: 1 is electronic (F8)
    // and stands on the left, 0 is paper (F9).
    btnPrint[1] = button("btnPrint", QStringLiteral("전자발행 F8"), 1080, 3840, 1300);
    btnPrint[0] = button("btnPrint", QStringLiteral("종이발행 F9"), 2460, 3840, 1300);
    btnClose = button("btnClose", QStringLiteral("닫기 &C"), 3840, 3840, 1300);
    for (int i = 0; i < 2; ++i) {
        MakeCtlArrayMember(btnPrint[i], QStringLiteral("btnPrint"), i);
        connect(btnPrint[i], &QPushButton::clicked, this, [this, i] { MakeTaxInvoice(i); });
    }
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Closing makes no invoice and reads no box: a number the boxes refuse does not keep the dialog open.
    commandgate::MarkReadsNoBox(btnClose);
    documents::AddWindowKey(this, Qt::Key_F8, [this] { MakeTaxInvoice(1); });
    documents::AddWindowKey(this, Qt::Key_F9, [this] { MakeTaxInvoice(0); });
    // Every office choice proposes the numbers of that office.
    connect(cboBPlace, &QComboBox::currentIndexChanged, this, [this](int) { NewTaxNumber(CmbGetData(cboBPlace, 0)); });

    // Loading.
    SetFormStyle(this, true);
    m_sTaxNo.clear();
    m_nPrintIndex = 0;
    fbCust->setFilterVal(QStringLiteral("1"));
    fbCust->setText(QString());
    hmDate->ThisMonth();
    // The date comes before the office list, because a proposal reads the issue date and filling
    // the list may already select an office.
    hdField0->ToDay();
    try {
        FillOfficeCombo(cboBPlace, false, false);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, m_sUnit);
    }
    // Covers the office selected once the list is filled; with no office there is nothing to
    // propose for and the number boxes are left alone.
    if (cboBPlace->currentIndex() >= 0) NewTaxNumber(CmbGetData(cboBPlace, 0));
}

// `index` is the kind of issue, 0 paper or 1 electronic. A false answer leaves the dialog open
// with its entries for another try.
bool FrmSaleSumToTax::MakeTaxInvoice(int index)
{
    // The customer is checked before the number boxes are read, so a missing customer is the first
    // thing told, and the focus goes to its name box.
    if (fbCust->code().isEmpty()) {
        ShowInfoMsg(QStringLiteral("거래처를 입력하세요."));
        fbCust->txtName()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const std::optional<InvoiceDraft> boxes = draftFromBoxes();
    if (!boxes) return false;
    InvoiceDraft d = *boxes;
    d.ocode = CmbGetData(cboBPlace, 0);
    d.ccode = fbCust->code();
    // Exactly the statements summed, each only while no other conversion took
    // it: selection, invoice and links in one unit of work.
    if (!makeInvoice(d, PeriodStatements(hmDate->Text1(), hmDate->Text2(), fbCust->code()))) return false;
    // Recorded only after the invoice is stored and before the dialog closes, so the kind is in
    // place when the caller's exec returns.
    m_nPrintIndex = index;
    accept();
    return true;
}

} // namespace statements
