#include "taxinvoice/FrmSlip_tax.h"

#include "controls/DateBox.h"
#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/settings/ServiceSettings.h"
#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
#include "core/text/modDate2.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modGoURL.h"
#include "core/ui/modWinApi.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentUnits.h"
#include "documents/LineAmounts.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modFormIni.h"
#include "grid/modSpread60.h"
#include "taxinvoice/ETaxMail.h"
#include "taxinvoice/TaxStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace taxinvoice {

using namespace documents;

namespace {

// The invoice window's own names, texts and sizes.
const QString kUnit = QStringLiteral("FrmSlip_tax");
const QString kDeleteWork = QStringLiteral("계산서 삭제");
const long kFocusColour = FocusColour();
const long kWhite = RGBWin(255, 255, 255);
constexpr int kLines = 4;
// The won sign before the grand total, as the statement window and every
// paper have it: the one CP949 holds.
const QString kWon = QString(QChar(0xFFE6));

// Item grid columns.
enum DetailCol : int { cSeq = 1, cDate, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum };
// List columns.
enum ListCol : int { lDate = 1, lSerial, lCust, lType, lTotal, lMark, lCode, lAdmit };

QString u(const char* s) { return QString::fromUtf8(s); }

// Design widths in characters; the date column is a little wider than its
// design so that "MM-DD" shows whole in this font.
const double kItemWidths[] = {0, 5.2, 19.0, 3.25, 6.75, 9.75, 10.58, 11.0, 0, 0};

// The statutory form behind the paper fields, in red for sales and in blue
// for purchases.
class TaxPaper : public QWidget {
public:
    explicit TaxPaper(QWidget* parent) : QWidget(parent) {}
    void setSales(bool sales)
    {
        m_sales = sales;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QColor ink = m_sales ? QColor(220, 40, 40) : QColor(40, 60, 220);
        p.setPen(QPen(ink, 1));
        auto T = [](int twips) { return TwipsToPx(twips); };
        auto line = [&](int x1, int y1, int x2, int y2) { p.drawLine(T(x1), T(y1), T(x2), T(y2)); };
        auto text = [&](int x, int y, int w, int h, const QString& s, int flags = Qt::AlignCenter) {
            p.drawText(QRect(T(x), T(y), T(w), T(h)), flags, s);
        };
        const int R = 8085, B = 5805;
        p.drawRect(T(30), T(30), T(R - 30), T(B - 30));
        // Title and the numbers.
        p.setFont(DocFont("굴림", 16, true));
        text(1700, 60, 3900, 520, QStringLiteral("세 금 계 산 서"));
        p.setFont(DocFont("굴림", 7.5));
        line(6200, 30, 6200, 620);
        line(6200, 330, R, 330);
        text(6210, 40, 700, 280, QStringLiteral("책 번 호"));
        text(7330, 40, 180, 280, QStringLiteral("권"));
        text(7915, 40, 165, 280, QStringLiteral("호"));
        text(6210, 340, 700, 270, QStringLiteral("일련번호"));
        // The two parties.
        const int top = 620, bottom = 2380;
        line(30, top, R, top);
        line(3960, top, 3960, bottom);
        line(330, top, 330, bottom);
        line(4255, top, 4255, bottom);
        line(1070, top, 1070, bottom);
        line(4990, top, 4990, bottom);
        const int rows[] = {top, 1030, 1430, 1800, bottom};
        for (int y : {1030, 1430, 1800}) {
            line(330, y, 3960, y);
            line(4255, y, R, y);
        }
        const char* caps[] = {"등록번호", "상호", "주소", "업태"};
        for (int i = 0; i < 4; ++i) {
            text(335, rows[i], 730, rows[i + 1] - rows[i], u(caps[i]));
            text(4260, rows[i], 725, rows[i + 1] - rows[i], u(caps[i]));
        }
        // The supplier's 성명 stands right of the office list, which shows its name whole.
        text(2960, 1030, 230, 400, QStringLiteral("성명"));
        text(6740, 1030, 230, 400, QStringLiteral("성명"));
        text(2270, 1800, 290, 580, QStringLiteral("종목"));
        text(6185, 1800, 290, 580, QStringLiteral("종목"));
        p.setFont(DocFont("굴림", 9, true));
        text(30, top, 300, bottom - top, QStringLiteral("공\n급\n자"));
        text(3960, top, 295, bottom - top, QStringLiteral("공\n급\n받\n는\n자"));
        // Date, blanks, supply, VAT, remark.
        p.setFont(DocFont("굴림", 7.5));
        line(30, bottom, R, bottom);
        line(30, 2600, 6000, 2600);
        for (int x : {1570, 1830, 3975, 6000}) line(x, bottom, x, 2980);
        text(30, bottom, 1540, 220, QStringLiteral("작 성"));
        text(1570, bottom, 260, 220, QStringLiteral("공란"));
        text(1830, bottom, 2145, 220, QStringLiteral("공 급 가 액"));
        text(3975, bottom, 2025, 220, QStringLiteral("세 액"));
        text(6000, bottom, 2085, 50 + 0, QString());
        text(6010, bottom, 400, 200, QStringLiteral("비고"), Qt::AlignLeft | Qt::AlignTop);
        // The item heading row, over the grid's columns.
        line(30, 2980, R, 2980);
        line(30, 3195, R, 3195);
        const char* heads[] = {"월일", "품목", "단위", "수량", "단가", "공급가액", "세액"};
        int x = 75 + PxToTwips(3);
        for (int c = 1; c <= 7; ++c) {
            const int w = PxToTwips(spread::colWidthToPx(kItemWidths[c]));
            text(x, 2980, w, 215, u(heads[c - 1]));
            x += w;
        }
        line(30, 4755, R, 4755);
        // Total and claim / receipt.
        line(30, 5100, R, 5100);
        const int bottomCols[] = {1500, 2700, 3900, 5100, 6900};
        for (int bx : bottomCols) line(bx, 5100, bx, B);
        line(30, 5330, 6900, 5330);
        text(30, 5100, 1470, 230, QStringLiteral("합계금액"));
        text(1500, 5100, 1200, 230, QStringLiteral("현 금"));
        text(2700, 5100, 1200, 230, QStringLiteral("수 표"));
        text(3900, 5100, 1200, 230, QStringLiteral("어 음"));
        text(5100, 5100, 1800, 230, QStringLiteral("외상미수금"));
        text(6900, 5100, 220, B - 5100, QStringLiteral("이\n금\n액\n을"));
        text(7780, 5100, 300, B - 5100, QStringLiteral("함"));
    }

private:
    bool m_sales = true;
};

} // namespace

FrmSlip_tax::FrmSlip_tax(QWidget* parent)
    : DocumentWindow(parent, {winname::kTax, QStringLiteral("세금계산서"), QStringLiteral("계산서 저장"),
                              {cSeq, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum}, lDate, lTotal, lCode})
{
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
    chkSMS->setChecked(cfg::Get(u(cfg::kTaxSMS)) == QStringLiteral("1"));
    cboTaxType->setCurrentIndex(0);
    chkSkipOption->setChecked(cfg::Get(u(cfg::kTaxSkipPrintOption)) == QStringLiteral("1"));
    FillPeriodCombo();
    chkSearch->setChecked(cfg::Get(u(cfg::kTaxSearchValue)) == QStringLiteral("1"));
    if (g_bCheckVatBaseAuto) {
        const int i = int(LeadingNumber(cfg::Get(u(cfg::kTaxVatDefault))));
        if (i >= 0 && i <= 1) selectVatOption(i);
    }
    InitSheets();
    m_layout.load(this);
    sideClicked(OptBMode[0]->isChecked() ? 0 : 1);
    openAtStart();
}

int FrmSlip_tax::Side() const { return m_nSide; }

// ---- layout ----------------------------------------------------------------------------

namespace {

// The relay's web site ("Config" / "TrusBillURL"); a missing address says which setting to fill.
void openTrusBillSite()
{
    OpenConfiguredPage(ConfigSetting(QStringLiteral("TrusBillURL"), ""), QStringLiteral("트러스빌 홈페이지"), QStringLiteral("TrusBillURL"));
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h,
                        const QColor& colour = QColor())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setFont(DocFont("굴림", 8.5));
    if (colour.isValid()) SetTextColour(b, colour);
    PlaceTwips(b, x, y, w, h);
    return b;
}

QLabel* makeLabel(QWidget* parent, const QString& name, int x, int y, int w, int h, const QFont& f,
                  Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(f);
    l->setAlignment(a);
    PlaceTwips(l, x, y, w, h);
    return l;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = 1000)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromUtf8(name));
    PlaceTwips(c, x, y, w, 270);
    return c;
}

} // namespace

void FrmSlip_tax::buildLeft()
{
    pnlLeft = makePanel("pnlLeft", 0, 8430, 8805);
    makeBoard(8340, 7485);
    txtHelp = new QPlainTextEdit(pnlLeft);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);
    txtHelp->setFocusPolicy(Qt::NoFocus);
    txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHelp->setFont(DocFont("굴림", 8.5));
    PlaceTwips(txtHelp, 45, 7560, 8340, 1185);

    auto* logo = makeLabel(picBoard, QStringLiteral("imgLogo"), 210, 105, 2010, 630, DocFont("굴림", 13, true), Qt::AlignCenter);
    logo->setText(QStringLiteral("벨란Soft"));
    SetTextColour(logo, QColor(40, 90, 160));
    makeVatPanel({2280, 135, 1215, 555});
    const char* vat[] = {"VAT포함", "VAT별도"};
    for (int i = 0; i < 2; ++i) {
        OptVat[i] = new QRadioButton(u(vat[i]), pnlVat);
        MakeCtlArrayMember(OptVat[i], QStringLiteral("OptVat"), i);
        PlaceTwips(OptVat[i], 60, 30 + i * 255, 1140, 240);
    }
    OptVat[0]->setChecked(true);
    btnNew[1] = makeButton(picBoard, "btnNew", QStringLiteral("내용\n지움"), 3540, 135, 780, 555);
    btnNew[0] = makeButton(picBoard, "btnNew", QStringLiteral("신규등록\n&N"), 4380, 135, 780, 555);
    for (int i = 0; i < 2; ++i) MakeCtlArrayMember(btnNew[i], QStringLiteral("btnNew"), i);
    btnSumSale = makeButton(picBoard, "btnSumSale", QStringLiteral("명세표\n집계"), 5205, 135, 780, 555);
    btnRecDel = makeButton(picBoard, "btnRecDel", QStringLiteral("삭제"), 6030, 135, 1080, 555, Qt::red);
    btnMoveSale = makeButton(picBoard, "btnMoveSale", QStringLiteral("명세표 화면"), 7170, 135, 1080, 555, Qt::blue);

    buildPaper();

    auto* delCaption = makeLabel(picBoard, QStringLiteral("Label1_4"), 15, 3150 + 720, 240, 735, DocFont("굴림", 7.5), Qt::AlignCenter);
    delCaption->setText(QStringLiteral("한\n줄\n삭\n제"));
    delCaption->setVisible(false);
    picSign = new QLabel(picBoard);
    picSign->setObjectName(QStringLiteral("picSign"));
    picSign->setToolTip(QStringLiteral("도장삭제: DEL키"));
    picSign->setVisible(false);
    PlaceTwips(picSign, 225, 4500, 1725, 1725);

    auto* autosave = makeLabel(picBoard, QStringLiteral("Label1_2"), 180, 6585, 2850, 240, DocFont("굴림", 9));
    autosave->setText(QStringLiteral("- 저장버튼 없이 입력즉시 자동저장"));
    auto* esc = makeLabel(picBoard, QStringLiteral("Label3"), 3075, 6585, 1300, 240, DocFont("굴림", 9));
    esc->setText(QStringLiteral("새로입력:ESC"));
    SetTextColour(esc, Qt::blue);
    chkFreeTax = makeCheck(picBoard, "chkFreeTax", QStringLiteral("면세(&F)"), 5445, 6570, 950);
    chkSkipOption = makeCheck(picBoard, "chkSkipOption", QStringLiteral("발행방식선택 생략"), 6435, 6570, 1900);
    chkSMS = makeCheck(picBoard, "chkSMS", QStringLiteral("SMS"), 3360, 6900, 780);
    chkSMS->setChecked(true);
    btnHelp_SMS = makeButton(picBoard, "btnHelp_SMS", QStringLiteral("?"), 3720, 7080, 315, 315);
    btnNotice_CS = makeButton(picBoard, "btnNotice_CS", QStringLiteral("CS버전\n신청"), 960, 6840, 810, 555, Qt::red);
    btnOptions = makeButton(picBoard, "btnOptions", QStringLiteral("환경\n설정"), 1800, 6840, 570, 555);
    btnSeal = makeButton(picBoard, "btnSeal", QStringLiteral("도장\n등록"), 2400, 6840, 570, 555, Qt::red);
    const char* print[] = {"종이발행 F9", "전자발행(구) F8", "전자발행(신) F7"};
    const int printX[] = {6930, 5520, 4140};
    for (int i = 0; i < 3; ++i) {
        btnPrint[i] = makeButton(picBoard, "btnPrint", u(print[i]), printX[i], 6840, 1350, 555);
        MakeCtlArrayMember(btnPrint[i], QStringLiteral("btnPrint"), i);
    }
    SetTextColour(btnPrint[2], Qt::red);
    SetTextColour(btnPrint[0], Qt::blue);
    // Lies on the window itself, over the board.
    chkTaxRegID = makeCheck(this, "chkTaxRegID", QStringLiteral("종사업장"), 4350, 6630, 1080);
    chkTaxRegID->raise();
}

void FrmSlip_tax::buildPaper()
{
    auto* paper = new TaxPaper(picBoard);
    picPaper = paper;
    picPaper->setObjectName(QStringLiteral("picPaper"));
    PlaceTwips(picPaper, 180, 720, 8115, 5835);

    for (int i = 0; i < kLines; ++i) {
        btnRowDel[i] = makeButton(picBoard, "btnRowDel", QStringLiteral("X"), 0, 720 + 3195 + i * 390, 180, 375);
        MakeCtlArrayMember(btnRowDel[i], QStringLiteral("btnRowDel"), i);
        btnRowDel[i]->setToolTip(QStringLiteral("한줄삭제(F4)"));
        btnRowDel[i]->setEnabled(false);
    }

    lblBType = makeLabel(picPaper, QStringLiteral("lblBType"), 855, 180, 825, 285, DocFont("굴림", 14.25, true), Qt::AlignCenter);
    // Book and number a little wider than their design, so that three digits show whole.
    const int noX[] = {6930, 7515, 6930}, noY[] = {60, 60, 360}, noW[] = {400, 400, 1095};
    for (int i = 0; i < 3; ++i) {
        htInputNo[i] = new ZRText(picPaper);
        MakeCtlArrayMember(htInputNo[i], QStringLiteral("htInputNo"), i);
        htInputNo[i]->setAlignment(Qt::AlignCenter);
        htInputNo[i]->setFont(DocFont("굴림체", 8));
        htInputNo[i]->setText(QStringLiteral("0"));
        PlaceTwips(htInputNo[i], noX[i], noY[i], noW[i], 255);
    }

    struct Party { int frX, frY, frW, frH, toX, toY, toW, toH; };
    const Party parties[8] = {
        {1080, 675, 2850, 300, 5040, 675, 2940, 300},    {3195, 1125, 760, 300, 6975, 1125, 1095, 300},
        {1080, 1450, 2805, 165, 4995, 1450, 2985, 165},  {1080, 1620, 2805, 165, 4995, 1620, 2985, 165},
        {1080, 1845, 1185, 420, 4995, 1845, 1185, 420},  {2565, 1845, 1365, 420, 6480, 1845, 1500, 420},
        {1575, 450, 700, 165, 5130, 405, 700, 165},       {2340, 450, 700, 165, 5625, 405, 700, 165},
    };
    for (int i = 0; i < 8; ++i) {
        const QFont f = i == 0 ? DocFont("굴림", 14.25, true) : DocFont("굴림", i == 1 ? 9 : 8.25);
        const Qt::Alignment a = i == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        const Party& p = parties[i];
        lblDispFr[i] = makeLabel(picPaper, QStringLiteral("lblDispFr_%1").arg(i), p.frX, p.frY, p.frW, p.frH, f, a);
        lblDispTo[i] = makeLabel(picPaper, QStringLiteral("lblDispTo_%1").arg(i), p.toX, p.toY, p.toW, p.toH, f, a);
        MakeCtlArrayMember(lblDispFr[i], QStringLiteral("lblDispFr"), i);
        MakeCtlArrayMember(lblDispTo[i], QStringLiteral("lblDispTo"), i);
        if (i >= 4 && i <= 5) {
            lblDispFr[i]->setWordWrap(true);
            lblDispTo[i]->setWordWrap(true);
        }
        if (i >= 6) {
            lblDispFr[i]->setVisible(false);
            lblDispTo[i]->setVisible(false);
        }
    }
    // The supplier list wide enough for the fresh database's office name "벨란Soft(본사)".
    makePartyControls({1080, 1080, 1575, 300}, {2655, 1080, 300, 285}, {4995, 1065, 1400, 330}, {6435, 1080, 300, 285});

    hdField0 = new ZRDate(picPaper);
    MakeCtlArrayMember(hdField0, QStringLiteral("hdField"), 0);
    hdField0->SetAutoTab(false);
    PlaceTwips(hdField0, 90, 2620, 1455, 330);
    lblDispTot[0] = makeLabel(picPaper, QStringLiteral("lblDispTot_0"), 1575, 2700, 240, 195, DocFont("굴림", 9),
                              Qt::AlignRight | Qt::AlignVCenter);
    lblDispTot[1] = makeLabel(picPaper, QStringLiteral("lblDispTot_1"), 1830, 2700, 2145, 210, DocFont("굴림", 9.75, true),
                              Qt::AlignCenter);
    lblDispTot[2] = makeLabel(picPaper, QStringLiteral("lblDispTot_2"), 4005, 2700, 1965, 210, DocFont("굴림", 9.75, true),
                              Qt::AlignCenter);
    lblDispTot[3] = makeLabel(picPaper, QStringLiteral("lblDispTot_3"), 45, 5505, 1455, 195, DocFont("굴림", 9, true),
                              Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 4; ++i) MakeCtlArrayMember(lblDispTot[i], QStringLiteral("lblDispTot"), i);
    txtInput0 = new QPlainTextEdit(picPaper);
    MakeCtlArrayMember(txtInput0, QStringLiteral("txtInput"), 0);
    txtInput0->setFont(DocFont("굴림체", 9));
    txtInput0->setTabChangesFocus(true);
    PlaceTwips(txtInput0, 6030, 2430 + 180, 1995, 350);

    makeLineGrid({75, 3195, 7965, 1560});

    auto* closing = makeLabel(picPaper, QStringLiteral("Label1_0"), 135, 4860, 7845, 240, DocFont("굴림", 9), Qt::AlignCenter);
    closing->setText(QStringLiteral("===     이     하       여     백     ==="));
    const char* recv[] = {"청구", "영수"};
    for (int i = 0; i < 2; ++i) {
        optRecv[i] = new QRadioButton(u(recv[i]), picPaper);
        MakeCtlArrayMember(optRecv[i], QStringLiteral("optRecv"), i);
        PlaceTwips(optRecv[i], 7110, 5265 + i * 225, 735, 210);
    }
    optRecv[1]->setChecked(true);

    const QList<QWidget*> order = {cboBPlace[0], fbCust, hdField0, txtInput0, spDetl};
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void FrmSlip_tax::buildRight()
{
    pnlRight = makePanel("pnlRight", 8460, 6720, 8805);
    pnlLabel2 = makeLabel(pnlRight, QStringLiteral("pnlLabel_2"), 45, 45, 3105, 375, font());
    pnlLabel2->setText(QStringLiteral("발행한 계산서 조회(삭제:F4)"));
    SetTitleLabel(pnlLabel2);
    pnlLabel2->setFont(DocFont("굴림", 10, true));
    auto* bmode = new QFrame(pnlRight);
    bmode->setObjectName(QStringLiteral("pnlBMode"));
    bmode->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(bmode, 3195, 45, 1500, 375);
    const char* sides[] = {"매입", "매출"};
    for (int i = 0; i < 2; ++i) {
        OptBMode[i] = new QRadioButton(u(sides[i]), bmode);
        MakeCtlArrayMember(OptBMode[i], QStringLiteral("OptBMode"), i);
        PlaceTwips(OptBMode[i], i == 1 ? 45 : 765, 60, 720, 255);
    }
    OptBMode[1]->setChecked(true);
    btnPrint2 = makeButton(pnlRight, "btnPrint2", QStringLiteral("인쇄"), 4725, 45, 375, 375);
    btnPrint2->setToolTip(QStringLiteral("목록 인쇄"));
    btnExcel = makeButton(pnlRight, "btnExcel", QStringLiteral("XLS"), 5130, 45, 375, 375);
    btnExcel->setToolTip(QStringLiteral("엑셀로 보내기"));
    btnClose = makeButton(pnlRight, "btnClose", QStringLiteral("닫기 &C"), 5535, 45, 1125, 375);

    makeLabel(pnlRight, QStringLiteral("Label1_1"), 90, 600, 800, 240, font())->setText(QStringLiteral("거 래 처:"));
    makeListCustomerBox(1710);
    btnETaxManage = makeButton(pnlRight, "btnETaxManage", QStringLiteral("E-Tax관리"), 2640, 540, 1110, 300, QColor(128, 0, 0));
    btnDelCustomer = makeButton(pnlRight, "btnDelCustomer", QStringLiteral("전체조회"), 3780, 540, 930, 300);
    makeOfficeFilter(4815, 1860);

    makeLabel(pnlRight, QStringLiteral("Label1_3"), 90, 1035, 800, 240, font())->setText(QStringLiteral("발행기간:"));
    makePeriodBox();
    cboTaxType = new QComboBox(pnlRight);
    cboTaxType->setObjectName(QStringLiteral("cboTaxType"));
    cboTaxType->addItems({QStringLiteral("구분"), QStringLiteral("면세"), QStringLiteral("과세")});
    PlaceTwips(cboTaxType, 4800, 945, 750, 300);
    btnQuery = makeButton(pnlRight, "btnQuery", QStringLiteral("조회 F5"), 5565, 900, 1095, 375);

    chkSearch = makeCheck(pnlRight, "chkSearch", QStringLiteral("검색시 해당 거래처 자료만"), 135, 1410, 2800);
    makeLabel(pnlRight, QStringLiteral("Label2"), 2970, 1410, 540, 240, font())->setText(QStringLiteral("기간 :"));
    makePeriodList(3510);
    chkRepetition = makeCheck(pnlRight, "chkRepetition", QStringLiteral("중복확인"), 4500, 1395, 1100);
    chkETax = makeCheck(pnlRight, "chkETax", QStringLiteral("전자발행"), 5625, 1395, 1050);
    btnEtaxRemove = makeButton(pnlRight, "btnEtaxRemove", QStringLiteral("전자발행삭제"), 4950, 1710, 1695, 375, Qt::red);

    makeList(2130, 6615, 6630);
}

void FrmSlip_tax::InitSheets()
{
    Spread& sp = detail();
    sp.setMaxCols(cVatSum);
    sp.setMaxRows(kLines);
    sp.setRowHeadersShow(false);
    sp.setColHeadersShow(false);
    sp.look().selBackColor = RGBWin(254, 254, 186);
    sp.look().processTab = true;
    sp.look().refStyle = 2;
    sp.look().editModeReplace = true;
    sp.look().editModePermanent = true;
    for (int c = cSeq; c <= cVatSum; ++c)
        if (kItemWidths[c - 1] > 0) sp.setColWidth(c, kItemWidths[c - 1]);
    for (int c : {int(cSeq), int(cSupplySum), int(cVatSum)}) sp.setColHidden(c, true);
    sp.setRowHeight(-1, spread::pxToRowHeight(TwipsToPx(1560) / kLines - 1));
    SetSpreadNumCol(sp, cPrice, g_nDecPrice, true, -1, true, false);
    SetSpreadNumCol(sp, cQty, g_nDecQty, true, -1, true, false);
    const int d = qBound(0, g_nDecQty, 3);
    double lo = 1, hi = 1;
    for (int i = 0; i < 6 - d; ++i) lo *= 10;
    for (int i = 0; i < 7 - d; ++i) hi *= 10;
    sp.setNumberType(cQty, -1, g_nDecQty, true, -(lo - 1), hi - 1, true);
    for (int c : {int(cSupply), int(cVat), int(cSupplySum), int(cVatSum)})
        SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true, false);
    SetTotalFormulas();
    sp.lookChanged();

    Spread& ls = list();
    ls.setMaxCols(lAdmit);
    CommonSpreadDesign(ls, true, true, true, false, true);
    ls.setOperationMode(spread::OpModeExtended);
    const char* heads[] = {"일자", "일련No", "상호명", "구분", "금액", "구분", "ROWKEY", "승인"};
    // The amount column holds an amount of fifteen digits; the name gives up what it takes.
    const double widths[] = {10, 7.25, 7.65, 4, 17.5, 4, 9.5, 3.87};
    for (int c = lDate; c <= lAdmit; ++c) {
        ls.setText(c, 0, u(heads[c - 1]));
        ls.setColWidth(c, widths[c - 1]);
    }
    ls.setColWidth(0, 3);
    SetSpreadNumCol(ls, lTotal, g_nDecPrice, true, -1, true, false);
    SetSpreadNumCol(ls, lSerial, 0, true, -1, true, false);
    ls.setColMerge(lDate, true);
    ls.setColHidden(lCode, true);
    ls.setColHidden(lAdmit, true);
    ls.lookChanged();
}

// A stored index the window never writes (outside 0..3) reads as 0.
void FrmSlip_tax::FillPeriodCombo() { fillPeriodList(u(cfg::kTaxPeriodIndex), 0); }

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
    wireDocumentWindow();
    m_layout.watchColWidths(this, spMast);

    // The invoice's own controls (the base wires those both windows have).
    for (int i = 0; i < 2; ++i) {
        connect(OptVat[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) vatClicked(i);
        });
        connect(OptBMode[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) sideClicked(i);
        });
        connect(optRecv[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) recvClicked(i);
        });
        connect(btnNew[i], &QPushButton::clicked, this, [this, i] { NewInvoice(i); });
    }
    for (int i = 0; i < kLines; ++i) connect(btnRowDel[i], &QPushButton::clicked, this, [this, i] { DeleteLine(i); });
    connect(chkFreeTax, &QCheckBox::clicked, this, &FrmSlip_tax::freeTaxClicked);
    connect(btnMoveSale, &QPushButton::clicked, this, &FrmSlip_tax::MoveToSale);
    connect(btnSumSale, &QPushButton::clicked, this, &FrmSlip_tax::SumStatements);
    connect(btnEtaxRemove, &QPushButton::clicked, this, &FrmSlip_tax::RemoveETaxMarks);
    connect(btnETaxManage, &QPushButton::clicked, this, &FrmSlip_tax::OpenETaxManager);
    for (int i = 0; i < 3; ++i) connect(btnPrint[i], &QPushButton::clicked, this, [this, i] { btnPrint_Click(i); });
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
        connect(htInputNo[i], &ZRText::GotFocus, this, [this, i] { SetBackColourWin(htInputNo[i]->txtBox(), kFocusColour); });
        connect(htInputNo[i], &ZRText::LostFocus, this, [this, i] {
            SetBackColourWin(htInputNo[i]->txtBox(), kWhite);
            numberBoxLeft(i);
        });
    }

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
    key(Qt::Key_F7, [this] { if (btnPrint[2]->isEnabled()) btnPrint[2]->click(); });
    key(Qt::Key_F8, [this] { if (btnPrint[1]->isEnabled()) btnPrint[1]->click(); });
    key(Qt::Key_F9, [this] { if (btnPrint[0]->isEnabled()) btnPrint[0]->click(); });
    key(Qt::Key_F12, [this] { SyncETaxAdmission(); });
    key(Qt::Key_Escape, [this] { NewInvoice(1); });
}

bool FrmSlip_tax::eventFilter(QObject* o, QEvent* e)
{
    if (o == btnSeal && e->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && btnSeal->isEnabled()) OpenSealMenu();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void FrmSlip_tax::closeEvent(QCloseEvent* e)
{
    m_layout.save();
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
    e->accept();
}

void FrmSlip_tax::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The list grows with the window's width.
    const int rightWidth = width() - pnlLeft->width() - TwipsToPx(150) + TwipsToPx(120);
    if (rightWidth <= 0) return;
    pnlRight->resize(rightWidth, pnlRight->height());
    spMast->resize(rightWidth - TwipsToPx(105), spMast->height());
}

// ---- numbering ------------------------------------------------------------------------------

QString FrmSlip_tax::yearOfDate() const { return hdField0->Text().left(4); }

void FrmSlip_tax::NewTaxNumber(const QString& yearText, int buttonIndex)
{
    const bool allYears = LeadingNumber(cfg::Get(u(cfg::kMCodeSetting))) != 0;
    Spread& ls = list();
    ls.setActiveCell(lDate, ls.maxRows());
    if (yearText.isEmpty()) ClearForm(buttonIndex == 1);
    try {
        const TaxNumbers t = ProposeTaxNumbers(CmbGetData(cboBPlace[0], 0), yearOfDate(), m_nSide, allYears);
        htInputNo[2]->setText(SerialText(t.serial));
        htInputNo[0]->setText(t.book);
        htInputNo[1]->setText(t.number);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("NewTaxNumber"), UnitKind::Form, kUnit);
    }
    const int recv = g_nCheckReceive == 0 ? 0 : 1;
    if (!optRecv[recv]->isChecked()) {
        optRecv[recv]->setChecked(true);
        recvClicked(recv);
    }
    if (yearText.isEmpty() && isVisible() && fbCust->isVisible()) fbCust->txtName()->setFocus(Qt::OtherFocusReason);
}

// ---- the item grid -----------------------------------------------------------------------------

int FrmSlip_tax::lastDataRow() const { return spDetl->spread().dataRowCnt(); }

void FrmSlip_tax::SetTotalFormulas()
{
    Spread& sp = detail();
    const QString rows = QString::number(kLines);
    for (auto [src, tgt] : {std::pair{int(cSupply), int(cSupplySum)}, {int(cVat), int(cVatSum)}}) {
        const QString c = QString::number(src);
        sp.setFormula(tgt, 1, QStringLiteral("SUM(R1C") + c + QStringLiteral(":R") + rows + QLatin1Char('C') + c + QLatin1Char(')'));
    }
}

void FrmSlip_tax::ClearEmptyDetailRows()
{
    Spread& sp = detail();
    for (int r = 1; r <= sp.maxRows(); ++r)
        if (sp.text(cSeq, r).isEmpty()) sp.setTextBlock(cSeq, r, cVat, r, QString());
}

bool FrmSlip_tax::CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow)
{
    const Spread& sp = detail();
    const Decimal q = CellNumber(sp, cQty, nRow), p = CellNumber(sp, cPrice, nRow);
    if (q == dOldQty && p == dOldPrice) return false;
    const bool product = !q.isZero() && !p.isZero();
    const bool oldProduct = !dOldQty.isZero() && !dOldPrice.isZero();
    // A supply typed without quantity and price stays as typed.
    if (!product && !oldProduct) return false;
    const Decimal a = CellNumber(sp, cSupply, nRow), t = CellNumber(sp, cVat, nRow);
    int mode;
    if (!a.isZero() && product) mode = lineamt::SavedLineMode(a, t, dOldQty, dOldPrice);
    else mode = chkFreeTax->isChecked() ? lineamt::voExempt : (OptVat[0]->isChecked() ? lineamt::voIncluded : lineamt::voSeparate);
    const Decimal amount = product ? lineamt::LineAmount(q, p) : a;
    const lineamt::Split s = SplitLineAmount(amount, mode, t);
    dSupply = s.supply;
    dTax = s.vat;
    return true;
}

int FrmSlip_tax::lastSavedRow() const { return lastDataRow(); }

void FrmSlip_tax::otherCellEdited(int col, int row)
{
    Spread& sp = detail();
    if (col == cDate) {
        QString d = sp.text(cDate, row);
        if (d.isEmpty()) return;
        if (MyFormatDate(d)) {
            sp.setText(cDate, row, d.mid(5, 5));
        } else {
            sp.setText(cDate, row, m_sEditText);
            spDetl->setFocus();
        }
    } else if (col == cSupply) {
        // A supply typed beside quantity and price stays as typed.
        if (!CellNumber(sp, cQty, row).isZero() && !CellNumber(sp, cPrice, row).isZero()) return;
        if (!CellNumber(sp, cVat, row).isZero()
            && AskYesNo(QStringLiteral("부가세를 자동으로 계산할까요?"), QString(), true) != msg::vbYes)
            return;
        writeLineSplit(Decimal::fromInt(1), Decimal::fromInt(1), row);
    }
}

// A product's line starts at the base quantity of the options.
QString FrmSlip_tax::pickedQuantity() const { return Decimal::fromDouble(g_nBaseQty).toString(); }

// Purchases take the buying price of the login office.
Decimal FrmSlip_tax::pickedPrice(const PickedProduct& p) const
{
    Decimal sale;
    return m_nSide == kPurchase ? GetProdPrice(p.code, 0, sale) : p.salePrice;
}

bool FrmSlip_tax::SaveDetail(int row)
{
    return guardedLineSave([&] {
        Spread& sp = detail();
        TaxLine line = LineOfGridRow<TaxLine>(sp, m_lines, row);
        line.dealdate = sp.text(cDate, row);
        const bool stored = !sp.text(cSeq, row).isEmpty();
        if (!stored && m_sTaxCode.isEmpty()) return TaxLineFits(line) && saveFirstLine(row, line);
        RowWrite written = RowWrite::Failed;
        if (stored) {
            long lines = 0;   // the lines the window shows as saved
            for (int r = 1; r <= kLines; ++r)
                if (!sp.text(cSeq, r).isEmpty()) ++lines;
            written = UpdateTaxLine(m_sTaxCode, line, lines);
        } else {
            InsertTaxLine(m_sTaxCode, line, &written);
        }
        const QString code = m_sTaxCode;
        if (!takeLineWrite(written, row, [&] { return TaxLineHolds(code, line); })) return false;
        if (!stored) {
            sp.setText(cSeq, row, QString::number(row));
            if (row >= 1 && row <= kLines) btnRowDel[row - 1]->setEnabled(true);
        }
        return true;
    });
}

bool FrmSlip_tax::saveFirstLine(int row, const TaxLine& line)
{
    TaxHeader h;
    h.taxsn = BoxNumber(htInputNo[2]->Text());
    h.bookno = BoxNumber(htInputNo[0]->Text());
    h.issueno = BoxNumber(htInputNo[1]->Text());
    h.ocode = CmbGetData(cboBPlace[0], 0);
    h.part = m_nSide;
    h.immd = 1;
    h.taxtype = chkFreeTax->isChecked() ? 0 : 1;
    h.ccode = fbCust->code();
    h.issuedate = hdField0->Text();
    h.blank = long(LeadingNumber(lblDispTot[0]->text()));
    h.bigo = txtInput0->toPlainText();
    h.recved = optRecv[0]->isChecked() ? 0 : 1;
    return DocumentWindow::saveFirstLine(
        row, [&](bool* exhausted) { return InsertTaxHeader(DocumentCodePrefix(h.issuedate, g_sUserCode), h, exhausted); },
        [&](const QString& code) { return InsertTaxLine(code, line); });
}

void FrmSlip_tax::showStoredDocument(const QString& code, int row)
{
    m_sTaxCode = code;
    Spread& ls = list();
    const int at = InsertListRowAboveTotal(ls, lDate, lTotal);
    ls.setText(lDate, at, hdField0->Text());
    ls.setText(lSerial, at, QString::number(BoxNumber(htInputNo[2]->Text())));
    ls.setText(lCust, at, fbCust->Text());
    ls.setText(lType, at, chkFreeTax->isChecked() ? QStringLiteral("면세") : QStringLiteral("과세"));
    ls.setText(lTotal, at, grandTotal().toString());
    ls.setText(lCode, at, code);
    detail().setText(cSeq, row, QString::number(row));
    if (row >= 1 && row <= kLines) btnRowDel[row - 1]->setEnabled(true);
}

void FrmSlip_tax::detailKeyDown(int& key, int)
{
    if (key == vbkey::vbKeyF4) {
        key = 0;
        const int r = detail().activeRow();
        if (r < 1 || r > kLines) return;
        DeleteLine(r - 1);
        if (!m_sTaxCode.isEmpty()) spDetl->setFocus();
    }
}

void FrmSlip_tax::detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    Q_UNUSED(newCol);
    Spread& sp = detail();
    if (newRow != row || row != lastDataRow() || !m_bEnterPressed) return;
    if (col == cItem) {
        cancel = true;
        sp.setActiveCell(cQty, row);
    } else if ((col == cQty || col == cPrice) && !CellNumber(sp, cSupply, row).isZero()) {
        cancel = true;
        if (row >= kLines) return;
        if (sp.text(cDate, row + 1).isEmpty()) sp.setText(cDate, row + 1, sp.text(cDate, row));
        sp.setActiveCell(cItem, row + 1);
    }
}

void FrmSlip_tax::detailAdvance(bool next)
{
    if (next) btnPrint[0]->setFocus(Qt::TabFocusReason);
    else hdField0->box()->setFocus(Qt::BacktabFocusReason);
}

void FrmSlip_tax::detailGotFocus()
{
    if (!supplierChosen()) return;
    if (fbCust->code().isEmpty()) {
        fbCust->txtName()->setFocus(Qt::OtherFocusReason);
        return;
    }
    Spread& sp = detail();
    if (sp.text(cDate, 1).isEmpty() && cfg::Get(QStringLiteral("세금계산서_발행일자인쇄")) != QStringLiteral("0"))
        sp.setText(cDate, 1, hdField0->Text().mid(5, 5));
}

void FrmSlip_tax::showTotals()
{
    const Spread& sp = detail();
    const Decimal supply = Decimal::fromText(sp.text(cSupplySum, 1));
    const Decimal vat = Decimal::fromText(sp.text(cVatSum, 1));
    const Decimal total = supply + vat;
    lblDispTot[1]->setText(DigitDisplay(supply, 11));
    lblDispTot[0]->setText(QString::number(BlankCount(supply)));
    lblDispTot[2]->setText(DigitDisplay(vat, 10));
    lblDispTot[3]->setText(kWon + FormatNum(total, g_nDecAmount, true, true));
    if (!m_bLoading && !m_sTaxCode.isEmpty()) setListCell(lTotal, total.toString());
}

// ---- header controls ---------------------------------------------------------------------------------

bool FrmSlip_tax::UpdateTaxField(const QString& column, const QString& value, bool quoted)
{
    return updateHeaderField(QStringLiteral("UpdateTaxField"),
                             [&](const QString& code) { return UpdateTaxColumn(code, column, value, quoted); });
}

void FrmSlip_tax::dateLeft()
{
    const QString text = hdField0->Text();
    const QString before = m_sFocusText;
    if (text == before) return;
    m_sFocusText = text;
    if (!m_sTaxCode.isEmpty() && UpdateTaxField(QStringLiteral("issuedate"), text, true)) setListCell(lDate, text);
    if (text.left(4) != before.left(4)) NewTaxNumber(text.left(4), 0);
}

void FrmSlip_tax::numberBoxLeft(int index)
{
    ZRText* box = htInputNo[index];
    const long n = BoxNumber(box->Text());
    box->setText(index == 2 ? SerialText(n) : BookText(n));
    if (m_sTaxCode.isEmpty() || !box->bChanged()) return;
    static const char* cols[] = {"bookno", "issueno", "taxsn"};
    if (UpdateTaxField(u(cols[index]), QString::number(n), false) && index == 2) setListCell(lSerial, QString::number(n));
}

void FrmSlip_tax::officeClicked()
{
    long code = 0;
    if (!takeSelectedSupplier(m_sFocusText, code)) return;
    if (!m_sTaxCode.isEmpty()) UpdateTaxField(QStringLiteral("ocode"), QString::number(code), false);
    if (!isVisible()) return;
    NewTaxNumber(yearOfDate(), 0);
    cfg::Save(u(cfg::kTaxOffice), QString::number(code));
}

void FrmSlip_tax::selectVatOption(int index)
{
    if (index < 0 || index > 1 || OptVat[index]->isChecked()) return;
    OptVat[index]->setChecked(true);
    vatClicked(index);
}

void FrmSlip_tax::custAfterFind(bool succ)
{
    if (!succ) {
        if (fbCust->Text().isEmpty()) detail().setTextBlock(cSeq, 1, cVat, kLines, QString());
        return;
    }
    const QString code = fbCust->code();
    if (code == m_sFocusText) {
        // The same buyer again: the invoice shown stays as it is.
        ShowBuyer(code);
        return;
    }
    m_sFocusText = code;
    if (!m_sTaxCode.isEmpty()) {
        NewTaxNumber(QString(), 1);
        m_sFocusText = code;
    }
    ShowBuyer(code);
    if (chkSearch->isChecked()) followCustomer();
}

void FrmSlip_tax::followCustomer()
{
    FollowBuyer(fbCust, fbCust2, htDate, cmbPeriod);
    Refresh_Sheet(QString());
}

void FrmSlip_tax::remarkLeft()
{
    const QString text = txtInput0->toPlainText();
    if (text == m_sFocusText || m_sTaxCode.isEmpty()) return;
    m_sFocusText = text;
    UpdateTaxField(QStringLiteral("bigo"), text, true);
}

void FrmSlip_tax::freeTaxClicked()
{
    const bool free = chkFreeTax->isChecked();
    pnlVat->setEnabled(!free);
    for (QRadioButton* o : OptVat) o->setEnabled(!free);
    if (!isVisible() || m_sTaxCode.isEmpty()) return;
    if (!UpdateTaxField(QStringLiteral("taxtype"), free ? QStringLiteral("0") : QStringLiteral("1"), true)) return;
    setListCell(lType, free ? QStringLiteral("면세") : QStringLiteral("과세"));
    if (free) RecalcVAT(lineamt::voExempt);
}

void FrmSlip_tax::sideClicked(int index)
{
    m_nSide = index == 0 ? kPurchase : kSales;
    lblBType->setText(QLatin1Char('(') + OptBMode[index]->text() + QLatin1Char(')'));
    for (ucFindBox* box : {fbCust, fbCust2}) {
        box->setText(QString());
        box->setCode(QString());
        box->setFilterVal(QString::number(index));
    }
    const bool sales = m_nSide == kSales;
    btnPrint[0]->setVisible(sales);
    btnPrint[1]->setVisible(sales);
    SetTextColour(lblBType, sales ? QColor(245, 0, 0) : QColor(0, 0, 245));
    static_cast<TaxPaper*>(picPaper)->setSales(sales);
    detail().look().gridColor = sales ? RGBWin(255, 0, 0) : RGBWin(0, 0, 255);
    detail().lookChanged();
    if (!isVisible()) return;
    if (m_bPurchaseLayout != !sales) swapBlocks();
    Query();
}

void FrmSlip_tax::swapBlocks()
{
    m_bPurchaseLayout = !m_bPurchaseLayout;
    auto swapX = [](QWidget* a, QWidget* b) {
        const int ax = a->x();
        a->move(b->x(), a->y());
        b->move(ax, b->y());
    };
    for (int i = 0; i < 8; ++i) swapX(lblDispFr[i], lblDispTo[i]);
    swapX(btnUserEdit, btnCustEdit);
    swapX(cboBPlace[0], fbCust);
}

void FrmSlip_tax::recvClicked(int index)
{
    if (isVisible() && !m_sTaxCode.isEmpty()) UpdateTaxField(QStringLiteral("recved"), QString::number(index), true);
}

void FrmSlip_tax::vatClicked(int index)
{
    if (!isVisible()) return;
    RecalcVAT(index);
    cfg::Save(u(cfg::kTaxVatDefault), QString::number(index));
}

void FrmSlip_tax::RecalcVAT(int mode)
{
    if (!isVisible() || m_sTaxCode.isEmpty()) return;
    Spread& sp = detail();
    const int answer = askRecalcVat();
    int first = 1, last = lastDataRow();
    if (answer == msg::vbCancel) {
        spDetl->setFocus();
        return;
    }
    if (answer == msg::vbNo) {
        first = last = sp.activeRow();
        if (CellNumber(sp, cSeq, first).isZero()) {
            ShowInfoMsg(RecalcVatUnsavedLineText());
            spDetl->setFocus();
            return;
        }
    }
    try {
        // An unknown VAT rule leaves these lines without VAT.
        RecomputeLineVat(sp, m_lines.amounts(), first, std::min(last, kLines), mode, false,
                         [this](int row) { return SaveDetail(row); });
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("RecalcVAT"), UnitKind::Form, kUnit);
    }
    spDetl->setFocus();
}

// ---- clearing, loading and the list -------------------------------------------------------------------

void FrmSlip_tax::ClearForm(bool bKeepBuyer)
{
    cboBPlace[0]->setEnabled(true);
    m_sTaxCode.clear();
    m_firstLineSave.clear();
    for (ZRText* box : htInputNo) box->setText(QString());
    if (!bKeepBuyer) {
        for (QLabel* l : lblDispTo) l->clear();
        fbCust->setText(QString());
        fbCust->setCode(QString());
    }
    hdField0->ToDay();
    lblDispTot[0]->setText(QStringLiteral("0"));
    txtInput0->setPlainText(QString());
    Spread& sp = detail();
    sp.setTextBlock(cSeq, 1, cVat, kLines, QString());
    sp.setActiveCell(cDate, 1);
    for (QPushButton* b : btnRowDel) b->setEnabled(false);
}

void FrmSlip_tax::ShowListTotal() { addListTotalRow(); }

void FrmSlip_tax::fillListRows(const QString& sql, int& row)
{
    Spread& ls = list();
    RecordsetPtr rs;
    if (GetRecordset(rs, sql) <= 0 || !rs) return;
    ls.setMaxRows(ls.maxRows() + rs->RecordCount());
    for (; !rs->isEOF(); rs->MoveNext()) {
        ++row;
        const Recordset& r = *rs;
        ls.setText(lDate, row, r[QStringLiteral("issuedate")]);
        ls.setText(lSerial, row, r[QStringLiteral("taxsn")]);
        ls.setText(lCust, row, r[QStringLiteral("compname")]);
        ls.setText(lType, row, LeadingNumber(r[QStringLiteral("taxtype")]) == 0 ? QStringLiteral("면세") : QStringLiteral("과세"));
        ls.setText(lTotal, row, r[QStringLiteral("sumamt")]);
        ls.setText(lCode, row, r[QStringLiteral("code")]);
        SetETaxMark(row, int(LeadingNumber(r[QStringLiteral("etax")])), int(LeadingNumber(r[QStringLiteral("admission")])));
    }
    CloseRecordset(rs);
}

void FrmSlip_tax::Refresh_Sheet(const QString& sCode) { refreshList(sCode, false); }

void FrmSlip_tax::refreshList(const QString& sCode, bool bIgnoreFilters)
{
    SyncETaxAdmission();
    WaitCursor wait;
    Spread& ls = list();
    ls.setReDraw(false);
    ls.setMaxRows(0);
    ListFilter f;
    f.code = sCode;
    f.from = htDate->Text1();
    f.to = htDate->Text2();
    f.ccode = fbCust2->code();
    f.ocode = cboBPlace[1]->currentIndex() > 0 ? CmbGetData(cboBPlace[1], 0) : 0;
    f.part = m_nSide;
    f.taxType = cboTaxType->currentIndex() > 0 ? cboTaxType->currentIndex() - 1 : -1;
    int row = 0;
    if (bIgnoreFilters) {
        fillListRows(ListSql(f, false), row);
    } else if (!chkRepetition->isChecked()) {
        fillListRows(ListSql(f, chkETax->isChecked()), row);
    } else {
        RecordsetPtr rs;
        std::vector<std::pair<QString, QString>> scanned;
        if (GetRecordset(rs, DuplicateScanSql(f)) > 0 && rs)
            for (; !rs->isEOF(); rs->MoveNext())
                scanned.emplace_back((*rs)[QStringLiteral("compname")], (*rs)[QStringLiteral("sumamt")]);
        CloseRecordset(rs);
        for (const auto& [name, total] : DuplicateRuns(scanned)) {
            fillListRows(ListSql(f, false, &name, &total), row);
            if (row == 0) break;
        }
    }
    ShowListTotal();
    ls.setActiveCell(lDate, ls.maxRows());
    ls.setReDraw(true);
}

void FrmSlip_tax::SetETaxMark(int nRow, int nETax, int nAdmission)
{
    Spread& ls = list();
    ls.setText(lMark, nRow, ETaxMarkText(nETax));
    ls.setBackColor(lMark, nRow, AdmissionColour(nAdmission));
}

void FrmSlip_tax::SyncETaxAdmission()
{
    if (!g_bUseETax || !g_oETaxDB) return;
    const QString from = htDate->Text1(), to = htDate->Text2();
    RecordsetPtr svc;
    const long n = g_oETaxDB->GetRecordset_ETAX(
        svc, QStringLiteral("SELECT idx, admission FROM bill_publish WHERE CONCAT(year, '-', month, '-', day) BETWEEN '")
                 + g_oETaxDB->CnvSQLData_ETAX(from) + QStringLiteral("' AND '") + g_oETaxDB->CnvSQLData_ETAX(to)
                 + QStringLiteral("' AND from_companynum = '") + g_oETaxDB->CnvSQLData_ETAX(lblDispFr[0]->text())
                 + QStringLiteral("' ORDER BY idx"));
    if (n <= 0 || !svc) return;
    QHash<QString, QString> accepted;
    for (svc->MoveFirst(); !svc->isEOF(); svc->MoveNext()) {
        const QString idx = (*svc)[QStringLiteral("idx")];
        if (!accepted.contains(idx)) accepted.insert(idx, (*svc)[QStringLiteral("admission")]);
    }
    CloseRecordset(svc);
    RecordsetPtr rs;
    GetRecordset(rs, QStringLiteral("SELECT code, etax FROM taxlist_m WHERE issuedate BETWEEN '") + CnvSQLData(from)
                         + QStringLiteral("' AND '") + CnvSQLData(to)
                         + QStringLiteral("' AND admission <> 2 AND etax <> 0 ORDER BY etax"));
    if (!rs) return;
    for (; !rs->isEOF(); rs->MoveNext()) {
        const QString etax = QString::number(long(LeadingNumber((*rs)[QStringLiteral("etax")])));
        if (LeadingNumber(accepted.value(etax)) == 2)
            SQLExecute(QStringLiteral("UPDATE taxlist_m SET admission = 2 WHERE code = '") + CnvSQLData((*rs)[QStringLiteral("code")])
                       + QLatin1Char('\''));
    }
    CloseRecordset(rs);
}

bool FrmSlip_tax::LoadTax(const QString& code)
{
    const QString sCode = code;   // a copy: the caller may pass the window's own code
    if (!clearForLoad(sCode)) return true;
    TaxHeader h;
    const ReadResult read = ReadTaxHeader(sCode, h);
    if (read != ReadResult::Found) {
        // A failed query has been told by the query layer.
        if (read == ReadResult::Missing)
            ShowInfoMsg(QStringLiteral("계산서 자료를 찾을 수 없습니다.(코드:") + sCode + QLatin1Char(')'));
        m_bLoading = false;
        return false;
    }
    m_sTaxCode.clear();
    cboBPlace[0]->setEnabled(false);
    showStoredParties(h.ocode, h.ccode, h.issuedate);
    if (chkFreeTax->isChecked() != (h.taxtype == 0)) {
        chkFreeTax->setChecked(h.taxtype == 0);
        freeTaxClicked();
    }
    htInputNo[0]->setText(BookText(h.bookno));
    htInputNo[1]->setText(BookText(h.issueno));
    htInputNo[2]->setText(SerialText(h.taxsn));
    txtInput0->setPlainText(h.bigo);
    const int recv = h.recved == 0 ? 0 : 1;
    if (!optRecv[recv]->isChecked()) {
        optRecv[recv]->setChecked(true);
        recvClicked(recv);
    }
    m_sTaxCode = h.code;
    Spread& sp = detail();
    sp.setReDraw(false);
    int last = 1;
    for (const TaxLine& l : ReadTaxLines(h.code)) {
        if (l.seq < 1 || l.seq > kLines) continue;
        sp.setText(cSeq, l.seq, QString::number(l.seq));
        sp.setText(cDate, l.seq, l.dealdate);
        ShowLineInGrid(sp, m_lines, l);
        btnRowDel[l.seq - 1]->setEnabled(true);
        last = l.seq;
    }
    sp.setReDraw(true);
    sp.setActiveCell(cItem, last);
    m_bLoading = false;
    return true;
}

bool FrmSlip_tax::loadListedDocument(const QString& code) { return LoadTax(code); }

void FrmSlip_tax::deleteListedDocument() { DeleteInvoice(); }

void FrmSlip_tax::refreshDocumentList() { Refresh_Sheet(QString()); }

void FrmSlip_tax::newDocument() { NewInvoice(1); }

// ---- commands ------------------------------------------------------------------------------------------------

void FrmSlip_tax::NewInvoice(int index) { NewTaxNumber(QString(), index); }

void FrmSlip_tax::Query()
{
    Refresh_Sheet(QString());
    NewInvoice(1);
}

void FrmSlip_tax::DeleteInvoice()
{
    const QString code = listedCode();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("삭제할 계산서를 우측목록에서 먼저 선택하세요."));
        return;
    }
    const QString mark = GetCellText(list(), lMark, -2);
    try {
        QString etax;
        if (mark == QStringLiteral("메일발행")) {
            etax = TaxETaxValue(code);
            const QString sent = g_oETaxDB
                ? g_oETaxDB->GetSQLResult_ETAX(QStringLiteral("SELECT ismailsend FROM bill_publish WHERE idx = ")
                                               + QString::number(long(LeadingNumber(etax))))
                : QString();
            const QString question = LeadingNumber(sent) == 1
                ? QStringLiteral("이미 상대방 메일로 전송된 자료입니다.\r\n그래도, 삭제하시겠습니까?")
                : QStringLiteral("아직 상대방 메일로 전송되지 않았습니다.\r\n계산서 삭제시 메일전송도 취소됩니다.\r\n"
                                 "그래도, 계산서를 삭제하시겠습니까?");
            if (AskYesNo(question, QString(), true) != msg::vbYes) return;
        } else if (mark == QStringLiteral("전자발행")) {
            if (AskYesNo(QStringLiteral("선택된 계산서 발행 자료를 삭제 하시겠습니까?\r\n\r\n(국세청에 전자신고된 계산서를 삭제하면 "
                                        "트러스빌\r\n 홈페이지에서 자료를 별도로 발급취소 하셔야 합니다.)\r\n\r\n"),
                         QString(), true)
                != msg::vbYes)
                return;
        } else if (AskYesNo(QStringLiteral("현재 화면의 계산서를 삭제하시겠습니까?"), QStringLiteral("계산서 삭제")) != msg::vbYes) {
            spMast->setFocus();
            return;
        }
        // The invoice, its lines and its statements' links go together or not at all.
        const UnitResult r = DeleteTaxInvoiceUnit(code);
        if (!r.committed()) {
            ShowInfoMsg(DeleteNotDoneText(r, QStringLiteral("삭제도중 오류가 발생하였습니다."), kDeleteWork));
            return;
        }
        if (mark == QStringLiteral("메일발행")) {
            const long rows = g_oETaxDB ? g_oETaxDB->SQLExecute_ETAX(QStringLiteral("DELETE FROM bill_publish WHERE idx = ")
                                                                     + QString::number(long(LeadingNumber(etax))))
                                        : 0;
            if (rows <= 0) ShowInfoMsg(QStringLiteral("전자계산서 삭제를 실패하였습니다."));
        } else if (mark == QStringLiteral("전자발행")) {
            if (AskYesNo(QStringLiteral("PC에 저장된 계산서 자료가 삭제되었습니다.\r\n\r\n국세청신고 자료는 발급취소 되지 않았으므로 발급 "
                                        "취소시\r\n트러스빌 홈페이지에서 자료를 별도로 발급취소 하셔야 합니다.\r\n\r\n(트러스빌에서 "
                                        "발급취소 하지 않으면 PC전산상과\r\n실제 국세청신고 내용에 차이가 발생합니다.)\r\n\r\n"
                                        "지금 트러스빌로 이동하시겠습니까?"))
                == msg::vbYes)
                openTrusBillSite();
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("btnRecDel_Click"), UnitKind::Form, kUnit);
        return;
    }
    showListedAfterDelete();
}

void FrmSlip_tax::DeleteLine(int index)
{
    if (index < 0 || index >= kLines || !btnRowDel[index]->isEnabled() || m_sTaxCode.isEmpty()) return;
    const int n = index + 1;
    Spread& sp = detail();
    if (sp.text(cSeq, n).isEmpty()) {
        ShowInfoMsg(QString::number(n) + QStringLiteral("번째줄은 저장된 자료가 없어 삭제할 필요가 없습니다."));
        btnRowDel[index]->setFocus();
        return;
    }
    sp.setActiveCell(std::max(1, sp.activeCol()), n);
    const int answer =
        askOverActiveRow([n] { return AskYesNo(QStringLiteral("정말로 ") + QString::number(n) + QStringLiteral("번째줄을 삭제하시겠습니까?")); });
    btnRowDel[index]->setFocus();
    if (answer != msg::vbYes) return;
    try {
        const QString code = m_sTaxCode;
        // The delete and what goes with it are one unit; after a failure the
        // grid shows what the database holds.
        if (TaxLineCount(code) > 1) {
            if (!deleteLineUnit(code, n, DeleteTaxLine, RenumberTaxLines, kDeleteWork)) return;
            sp.setTextBlock(cSeq, n, cVat, n, QString());
            for (int r = n; r < kLines; ++r)
                for (int c = cSeq; c <= cVat; ++c) sp.setText(c, r, sp.text(c, r + 1));
            if (n < kLines) sp.setTextBlock(cSeq, kLines, cVat, kLines, QString());
            for (int r = n; r <= kLines; ++r) {
                const bool saved = !sp.text(cSeq, r).isEmpty();
                if (saved) sp.setText(cSeq, r, QString::number(r));
                btnRowDel[r - 1]->setEnabled(saved);
            }
            SetTotalFormulas();
        } else {
            if (!lineDeleteCommitted(DeleteTaxInvoiceUnit(code), code, kDeleteWork)) return;
            removeListRow();
            NewInvoice(1);
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("btnRowDel_Click"), UnitKind::Form, kUnit);
    }
}

void FrmSlip_tax::RemoveETaxMarks()
{
    // The Part's notice is a question here: removing the marks cannot be undone.
    if (AskYesNo(QStringLiteral("[전자발행삭제]는 타리계산서 상의 전자발행내역만 삭제하는 기능힙니다.\r\n\r\n"
                                "※ 실제 전자세금계산서 발행취소는 트러스빌 홈페이지에서 해 주셔야 합니다.\r\n\r\n"
                                "선택된 계산서의 전자발행 표시를 삭제하시겠습니까?"))
        != msg::vbYes)
        return;
    Spread& ls = list();
    for (int r = 1; r <= ls.maxRows(); ++r) {
        if (!ls.isRowSelected(r)) continue;
        const QString code = GetCellText(ls, lCode, r);
        if (!code.isEmpty()) ClearETaxMark(code);
    }
    Query();
}

void FrmSlip_tax::OpenSealMenu()
{
    RunSealMenuItem(ShowPopupMenu(this, {QStringLiteral("01종이계산서용 도장등록"), QStringLiteral("-"),
                                          QStringLiteral("02전자발행(구) 도장등록"), QStringLiteral("-"),
                                          QStringLiteral("03전자발행(신) 도장등록")}));
}

void FrmSlip_tax::RunSealMenuItem(int item)
{
    switch (item) {
    case 1: ShowModalByName(winname::kSealSave, this); break;
    case 2: ShowETaxWindow(QString::fromUtf8(winname::kETaxSeal)); break;
    case 3: {
        const QString site = ConfigSetting(QStringLiteral("TrusBillURL"), "");
        if (AskYesNo(QStringLiteral("국세청 신고용 도장(인감)은 트러스빌 홈페이지") + (site.isEmpty() ? QString() : QLatin1Char('(') + site + QLatin1Char(')'))
                         + QStringLiteral("에서 등록합니다.\r\n\r\n지금 등록 하시겠습니까?"),
                     QString(), true)
            == msg::vbYes)
            openTrusBillSite();
        break;
    }
    default: break;
    }
}

void FrmSlip_tax::EditOffice() { editSupplierOffice(); }

void FrmSlip_tax::OpenPrintOptions() { ShowModalByName(winname::kTaxPrintOptions, this); }

void FrmSlip_tax::OpenETaxManager()
{
    if (!PassAuthority(QString::fromUtf8(winname::kETaxManage), QStringLiteral("전자세금계산서 관리"))) return;
    FormFocus(QString::fromUtf8(winname::kETaxManage));
}

void FrmSlip_tax::SumStatements()
{
    QPointer<QWidget> w = winreg::create(QString::fromUtf8(winname::kSaleSumToTax), window());
    if (!w) return;
    if (!fbCust->code().isEmpty())
        if (auto* box = w->findChild<ucFindBox*>(QStringLiteral("fbCust"))) {
            box->setText(fbCust->Text());
            box->setCode(fbCust->code());
        }
    MoveFormToCtl(w, btnRecDel, 1, 3);
    pick::ShowModal(w);
    const QString taxNo = w ? w->property("TaxNo").toString() : QString();
    const int index = w ? w->property("PrintIndex").toInt() : 0;
    delete w.data();
    if (!taxNo.isEmpty()) PrintFromSale(taxNo, index);
}

void FrmSlip_tax::MoveToSale() { FormFocus(QString::fromUtf8(winname::kSale)); }

MailInvoice FrmSlip_tax::mailInvoice() const
{
    const Spread& sp = const_cast<FrmSlip_tax*>(this)->detail();
    MailInvoice inv;
    inv.supplierNo = lblDispFr[0]->text();
    inv.bookNo = htInputNo[0]->Text();
    inv.issueNo = htInputNo[1]->Text();
    inv.serialNo = htInputNo[2]->Text();
    inv.buyerNo = lblDispTo[0]->text();
    inv.buyerName = fbCust->Text();
    inv.ceo = lblDispTo[1]->text();
    inv.addr1 = lblDispTo[2]->text();
    inv.addr2 = lblDispTo[3]->text();
    inv.bizType = lblDispTo[4]->text();
    inv.bizItem = lblDispTo[5]->text();
    inv.issueDate = hdField0->Text();
    inv.blankCount = lblDispTot[0]->text();
    inv.supplyTotal = GetCellText(sp, cSupplySum, 1);
    inv.vatTotal = GetCellText(sp, cVatSum, 1);
    inv.remark = txtInput0->toPlainText();
    inv.claim = optRecv[0]->isChecked();
    for (int r = 1; r <= kLines; ++r) {
        MailLine& l = inv.lines[std::size_t(r - 1)];
        l.seq = GetCellText(sp, cSeq, r);
        l.date = GetCellText(sp, cDate, r);
        l.item = GetCellText(sp, cItem, r);
        l.qty = GetCellText(sp, cQty, r);
        l.price = GetCellText(sp, cPrice, r);
        l.supply = GetCellText(sp, cSupply, r);
        l.vat = GetCellText(sp, cVat, r);
    }
    return inv;
}

QString FrmSlip_tax::SplitByDelims(const QString& text, const QString& open, const QString& close, QString& inner)
{
    return taxinvoice::SplitByDelims(text, open, close, inner);
}

} // namespace taxinvoice
