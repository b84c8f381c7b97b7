// The tax-invoice window: its opening, the buttons' availability, the events
// of its own controls and its commands. The rest of the window is written in
// files of one concern each: FrmSlip_tax_Layout.cpp (the paper and the
// grids' set-up), _Header.cpp (numbering and the header's fields),
// _Lines.cpp (the item grid), _List.cpp (loading and the issued list),
// _Print.cpp, _Issue.cpp and _TrusBill.cpp (printing and the e-issues).
#include "taxinvoice/FrmSlip_tax.h"

#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/modMain_SQL.h"
#include "core/settings/ConfigKeys.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modGoURL.h"
#include "core/ui/modWinApi.h"
#include "documents/DocumentForm.h"
#include "grid/SpreadView.h"
#include "grid/modFormIni.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace taxinvoice {

using namespace documents;
using namespace taxwindow;

namespace {
// The focus colour of the header's own boxes, and white after.
const long kFocusColour = FocusColour();
const long kWhite = RGBWin(255, 255, 255);
} // namespace

// Builds the controls, then puts the stored settings into them, then sets up the grids and lays
// the saved layout over them. Choosing the side and the opening step come last because they work
// on the finished window.
FrmSlip_tax::FrmSlip_tax(QWidget* parent)
    : DocumentWindow(parent, {winname::kTax, QStringLiteral("세금계산서"), QStringLiteral("계산서 저장"),
                              {cSeq, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum}, lDate, lTotal, lCode,
                              &TaxInvoiceTables()})
{
    m_doc.setFigures(TaxFigures());
    // Its list grows with the window's width (resizeEvent); the height stays.
    setMinimumWidth(TwipsToPx(15180));
    setFixedHeight(TwipsToPx(8805));
    resize(TwipsToPx(15180), TwipsToPx(8805));
    buildWindow();
    txtHelp->setPlainText(QStringLiteral(
        "[계산서 발행순서]\n\n"
        "1.사용자 정보등록:[공급자]쪽 [...]버튼을 누른 후 입력(다중사업장 입력가능)\n\n"
        "2.공급받는자 정보등록:[공급받는자]쪽 [상호]에서 [거래처명]입력 후 엔터.(미등록시 신규등록)\n\n"
        "3.매출일자 등록:공급자 검색 후 커서가 아래로 내려오면 오늘 일자 자동입력.(수정 가능)\n\n"
        "4.매출상품등록: [품목/규격]에서 상품명 앞자리 입력 후 엔터.[미등록 상품은 신규등록)\n\n"
        "5.종이 또는 전자계산서 중 선택발행 가능.[종이 계산서는 양식지 필요]\n\n"
        "6.기간별 집계발행:[명세표 집계]버튼을 누름."));
    m_sTaxCode.clear();
    m_sSealPath.clear();
    m_bLoading = false;
    // setChecked does not emit clicked, so loading the stored value here does not save it back
    // through the handler in wireEvents.
    chkSMS->setChecked(cfg::Get(u(cfg::kTaxSMS)) == QStringLiteral("1"));
    // Unlike clicked, currentIndexChanged also fires on a change made by code. Its handler queries
    // only while the window is visible, which it is not yet during construction.
    cboTaxType->setCurrentIndex(0);
    chkSkipOption->setChecked(cfg::Get(u(cfg::kTaxSkipPrintOption)) == QStringLiteral("1"));
    FillPeriodCombo();
    chkSearch->setChecked(cfg::Get(u(cfg::kTaxSearchValue)) == QStringLiteral("1"));
    // The stored VAT choice applies only with g_bCheckVatBaseAuto set. A stored "1" selects option
    // 1; a number outside 0 and 1, such as "2", leaves the selection as it was.
    if (g_bCheckVatBaseAuto) {
        const int i = int(LeadingNumber(cfg::Get(u(cfg::kTaxVatDefault))));
        if (i >= 0 && i <= 1) selectVatOption(i);
    }
    InitSheets();
    m_layout.load(this);
    // The button's checked state alone runs no handler, so the side's procedure is called by hand,
    // as a user's click would do.
    sideClicked(OptBMode[0]->isChecked() ? 0 : 1);
    openAtStart();
}

int FrmSlip_tax::Side() const { return m_nSide; }

void taxwindow::OpenTrusBillSite()
{
    OpenConfiguredPage(ConfigSetting(QStringLiteral("TrusBillURL"), ""), QStringLiteral("트러스빌 홈페이지"), QStringLiteral("TrusBillURL"));
}

// A stored index the window never writes (outside 0..3) reads as 0.
void FrmSlip_tax::FillPeriodCombo() { fillPeriodList(u(cfg::kTaxPeriodIndex), 0); }

// A button that opens another window is enabled only if that window is registered, so a program
// built without one shows the button greyed. The seal button needs just one of its two windows.
void FrmSlip_tax::updateAvailability()
{
    btnOptions->setEnabled(hasWindow(winname::kTaxPrintOptions));
    btnSeal->setEnabled(hasWindow(winname::kSealSave) || hasWindow(winname::kETaxSeal));
    btnSumSale->setEnabled(hasWindow(winname::kSaleSumToTax));
    btnMoveSale->setEnabled(hasWindow(winname::kSale));
    btnETaxManage->setEnabled(hasWindow(winname::kETaxManage));
    updateEditButtons();
}

// ---- events -----------------------------------------------------------------------------

void FrmSlip_tax::wireEvents()
{
    // The base connects first. Qt calls slots in the order of their connection, so for a signal
    // both use, the base's handler runs before this window's.
    wireDocumentWindow();
    m_layout.watchColWidths(this, spMast);

    // The invoice's own controls (the base wires those both windows have).
    for (int i = 0; i < 2; ++i) {
        // clicked comes from the user, not from setChecked, so loading an invoice into the buttons
        // does not run these procedures. The index is captured by value because the loop variable
        // is gone when the click comes.
        connect(OptVat[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) vatClicked(i);
        });
        connect(OptBMode[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) sideClicked(i);
        });
        connect(optRecv[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) recvClicked(i);
        });
        // A new invoice leaves the one shown: the edit the user is in ends first.
        ConnectCommandButton(btnNew[i], this, [this, i] { NewInvoice(i); });
    }
    for (int i = 0; i < kLines; ++i) ConnectCommandButton(btnRowDel[i], this, [this, i] { DeleteLine(i); });
    connect(chkFreeTax, &QCheckBox::clicked, this, &FrmSlip_tax::freeTaxClicked);
    connect(btnMoveSale, &QPushButton::clicked, this, &FrmSlip_tax::MoveToSale);
    connect(btnSumSale, &QPushButton::clicked, this, &FrmSlip_tax::SumStatements);
    connect(btnEtaxRemove, &QPushButton::clicked, this, &FrmSlip_tax::RemoveETaxMarks);
    connect(btnETaxManage, &QPushButton::clicked, this, &FrmSlip_tax::OpenETaxManager);
    // The paper and the e-issues read the invoice as stored: the edit the user
    // is in ends first (F7 to F9 click these buttons). PrintFromSale, which
    // loads the invoice it prints, runs the click's procedure itself.
    for (int i = 0; i < 3; ++i) ConnectCommandButton(btnPrint[i], this, [this, i] { btnPrint_Click(i); });
    connect(btnHelp_SMS, &QPushButton::clicked, this, [] {
        ShowInfoMsg(QStringLiteral("[SMS]란 전자발행시 상대방에게 휴대폰 문자메시지로 계산서 발행을 알리는 기능입니다.\r\n\r\n"
                                   "※ [전자발행(신)]만 해당되는 기능입니다."));
    });
    connect(btnNotice_CS, &QPushButton::clicked, this, [] {
        const QString tel = SupportTelNo();
        ShowInfoMsg(QStringLiteral("타리계산서CS 버전이란?\r\n\r\n\r\n"
                                   "멀리 떨어진 여러개의 사업장(사무실)끼리\r\n\r\n"
                                   "세금계산서 발행 내역을 서로 공유해야 할 경우 사용되는\r\n\r\n"
                                   "제품입니다.\r\n\r\n\r\n"
                                   "즉 A사업장(사무실)에서 발행한 세금계산서 내역이 B사업장에서도\r\n\r\n"
                                   "확인되며 동시에 B사업장에서 발행한 내역이 C사업장에서도 조회,관리되는\r\n\r\n"
                                   "편리한 원격지 세금계산서 관리 프로그램 입니다.\r\n\r\n\r\n")
                    + (tel.isEmpty() ? QStringLiteral("구입문의는 판매처로 연락주세요. (월관리비 있음)")
                                     : QStringLiteral("구입문의: ") + tel + QStringLiteral(" (월관리비 있음)")));
    });
    // The seal button has no clicked handler; eventFilter opens its menu when the mouse button
    // goes down.
    btnSeal->installEventFilter(this);

    connect(cboTaxType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (isVisible()) Query();
    });
    connect(chkETax, &QCheckBox::clicked, this, [this] { Refresh_Sheet(QString()); });
    connect(chkSMS, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisible()) cfg::Save(u(cfg::kTaxSMS), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkSkipOption, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisible()) cfg::Save(u(cfg::kTaxSkipPrintOption), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkSearch, &QCheckBox::clicked, this, [this](bool on) {
        cfg::Save(u(cfg::kTaxSearchValue), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // Qt reports index -1 when a combo box is emptied, and that must not be stored as the chosen
    // period. The visibility test keeps the filling at the start from being saved.
    connect(cmbPeriod, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (isVisible() && i >= 0) cfg::Save(u(cfg::kTaxPeriodIndex), QString::number(i));
    });
    connect(hdField0, &ZRDateBase::KeyDown, this, [this](int& key, int) {
        if (key != vbkey::vbKeyReturn) return;
        key = 0;
        detail().setActiveCell(cItem, 1);
        spDetl->setFocus(Qt::TabFocusReason);
    });
    for (int i = 0; i < 3; ++i) {
        // Keeps the text as it stood on entry, before the user can type. One variable serves the
        // three number boxes because only one of them can hold the focus at a time.
        connect(htInputNo[i], &ZRText::GotFocus, this, [this, i] {
            SetBackColourWin(htInputNo[i]->txtBox(), kFocusColour);
            m_sNumberEntry = htInputNo[i]->Text();
        });
        connect(htInputNo[i], &ZRText::LostFocus, this, [this, i] {
            SetBackColourWin(htInputNo[i]->txtBox(), kWhite);
            numberBoxLeft(i);
        });
    }

    // QPlainTextEdit has no signal for a finished edit, so the remark is handled by watching the
    // focus: its text is kept on entry, and remarkLeft runs on leaving.
    m_focusWatch->watch(
        txtInput0,
        [this](bool) {
            SetBackColourWin(txtInput0, kFocusColour);
            m_sFocusText = txtInput0->toPlainText();
        },
        [this](bool) {
            SetBackColourWin(txtInput0, kWhite);
            remarkLeft();
        });

    // The window's own keys.
    auto key = [this](int k, std::function<void()> action) { AddWindowKey(this, k, std::move(action)); };
    // The keys run against the button numbers: F7 is button 2, F8 button 1 and F9 button 0. A
    // disabled button's key does nothing.
    key(Qt::Key_F7, [this] { if (btnPrint[2]->isEnabled()) btnPrint[2]->click(); });
    key(Qt::Key_F8, [this] { if (btnPrint[1]->isEnabled()) btnPrint[1]->click(); });
    key(Qt::Key_F9, [this] { if (btnPrint[0]->isEnabled()) btnPrint[0]->click(); });
    key(Qt::Key_F12, [this] { SyncETaxAdmission(); });
    // Escape drops a line cell's edit, as in any grid, before the content is
    // cleared: nothing typed ends later in the new invoice.
    key(Qt::Key_Escape, [this] {
        spDetl->finishEdit(false);
        NewInvoice(1);
    });
}

bool FrmSlip_tax::eventFilter(QObject* o, QEvent* e)
{
    // Every mouse press on the seal button is consumed, also one of another mouse button or on the
    // disabled button. The push button therefore never sees a press and emits no clicked from the
    // mouse; only the left button opens the menu.
    if (o == btnSeal && e->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && btnSeal->isEnabled()) OpenSealMenu();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Closing is not refused here. The layout is saved first, and the e-tax database is closed only if
// its object exists, since the window can also run without one.
void FrmSlip_tax::closeEvent(QCloseEvent* e)
{
    m_layout.save();
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
    e->accept();
}

// ---- commands ------------------------------------------------------------------------------------------------

void FrmSlip_tax::OpenSealMenu()
{
    // RunSealMenuItem goes by the digits that open the captions, not by the place in the list,
    // where the "-" entries count too: the caption "03" stands fifth but is case 3.
    RunSealMenuItem(ShowPopupMenu(this, {QStringLiteral("01종이계산서용 도장등록"), QStringLiteral("-"),
                                          QStringLiteral("02전자발행(구) 도장등록"), QStringLiteral("-"),
                                          QStringLiteral("03전자발행(신) 도장등록")}));
}

void FrmSlip_tax::RunSealMenuItem(int item)
{
    // A number other than 1 to 3, as when nothing was chosen, does nothing. Case 3 has no window
    // of its own: it asks first and then opens the web page, and the question leaves out the
    // brackets when no address is set.
    switch (item) {
    case 1: ShowModalByName(winname::kSealSave, this); break;
    case 2: ShowETaxWindow(QString::fromUtf8(winname::kETaxSeal)); break;
    case 3: {
        const QString site = ConfigSetting(QStringLiteral("TrusBillURL"), "");
        if (AskYesNo(QStringLiteral("국세청 신고용 도장(인감)은 트러스빌 홈페이지") + (site.isEmpty() ? QString() : QLatin1Char('(') + site + QLatin1Char(')'))
                         + QStringLiteral("에서 등록합니다.\r\n\r\n지금 등록 하시겠습니까?"),
                     QString(), true)
            == msg::vbYes)
            OpenTrusBillSite();
        break;
    }
    default: break;
    }
}

void FrmSlip_tax::EditOffice() { editSupplierOffice(); }

void FrmSlip_tax::OpenPrintOptions() { ShowModalByName(winname::kTaxPrintOptions, this); }

void FrmSlip_tax::OpenETaxManager()
{
    // The authority check comes before the window is opened, so a user who fails it never gets to
    // see it.
    if (!PassAuthority(QString::fromUtf8(winname::kETaxManage), QStringLiteral("전자세금계산서 관리"))) return;
    FormFocus(QString::fromUtf8(winname::kETaxManage));
}

void FrmSlip_tax::SumStatements()
{
    // The window is created by its registered name, so its class is not needed here, and its
    // results come back as the properties TaxNo and PrintIndex. The QPointer turns null if the
    // window deletes itself on closing; both results then keep their defaults and nothing is
    // printed.
    QPointer<QWidget> w = winreg::create(QString::fromUtf8(winname::kSaleSumToTax), window());
    if (!w) return;
    // Hands over the customer only when one is chosen here, by text and code. The box is looked up
    // by its object name, so a window without such a box simply opens without a customer.
    if (!fbCust->code().isEmpty())
        if (auto* box = w->findChild<ucFindBox*>(QStringLiteral("fbCust"))) {
            box->setText(fbCust->Text());
            box->setCode(fbCust->code());
        }
    MoveFormToCtl(w, btnRecDel, 1, 3);
    pick::ShowModal(w);
    const QString taxNo = w ? w->property("TaxNo").toString() : QString();
    const int index = w ? w->property("PrintIndex").toInt() : 0;
    // The results are copied out before this delete, and the window is gone before PrintFromSale
    // loads and prints the invoice. Deleting a null pointer has no effect.
    delete w.data();
    if (!taxNo.isEmpty()) PrintFromSale(taxNo, index);
}

void FrmSlip_tax::MoveToSale() { FormFocus(QString::fromUtf8(winname::kSale)); }

QString FrmSlip_tax::SplitByDelims(const QString& text, const QString& open, const QString& close, QString& inner)
{
    // The namespace must be written out: inside the class the bare name finds this member first,
    // and the call would recurse without end.
    return taxinvoice::SplitByDelims(text, open, close, inner);
}

} // namespace taxinvoice
