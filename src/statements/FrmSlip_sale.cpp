#include "statements/FrmSlip_sale.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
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
#include "core/ui/modWinApi.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentUnits.h"
#include "documents/LineAmounts.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "statements/SaleStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace statements {

using namespace documents;

namespace {

// The statement window's own names, texts and sizes.
const QString kUnit = QStringLiteral("FrmSlip_sale");
const QString kDeleteWork = QStringLiteral("명세표 줄 삭제");
const long kFocusColour = FocusColour();
const long kDetailSelColour = RGBWin(254, 254, 186);
constexpr int kMinDetailRows = 15;

// Grid columns of the lines.
enum DetailCol : int { cKey = 1, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum, cQtySum };
// Columns of the list.
enum ListCol : int { lDate = 1, lCust, lCount, lTotal, lCode };

QString u(const char* s) { return QString::fromUtf8(s); }


// The blank statement form behind the paper controls: title, the supplier and
// receiver blocks with their captions, and the total line.
class StatementPaper : public QWidget {
public:
    explicit StatementPaper(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QColor ink(40, 90, 160);
        p.setPen(QPen(ink, 1));
        auto T = [](int twips) { return TwipsToPx(twips); };
        auto line = [&](int x1, int y1, int x2, int y2) { p.drawLine(T(x1), T(y1), T(x2), T(y2)); };
        auto text = [&](int x, int y, int w, int h, const QString& s, int flags = Qt::AlignCenter) {
            p.drawText(QRect(T(x), T(y), T(w), T(h)), flags, s);
        };
        // Title row.
        p.setFont(DocFont("굴림", 9));
        text(60, 240, 560, 330, QStringLiteral("일자"));
        p.setFont(DocFont("굴림", 16, true));
        text(3600, 200, 3000, 420, QStringLiteral("거 래 명 세 표"));
        // The two party blocks.
        const int top = 620, bottom = 2130;
        p.drawRect(T(30), T(top), T(8625), T(bottom - top));
        line(4440, top, 4440, bottom);
        for (int y : {990, 1380, 1770}) line(30, y, 8655, y);
        line(600, top, 600, bottom);
        line(4500 - 20, top, 4500 - 20, bottom);
        p.setFont(DocFont("굴림", 7.5));
        const QStringList caps = {QStringLiteral("등록번호"), QStringLiteral("상  호"), QStringLiteral("주  소"),
                                  QStringLiteral("업  태")};
        const int rows[] = {top, 990, 1380, 1770, bottom};
        for (int i = 0; i < 4; ++i) {
            text(35, rows[i], 560, rows[i + 1] - rows[i], caps[i]);
            text(3925, rows[i], 550, rows[i + 1] - rows[i], caps[i]);
        }
        text(2700, 990, 270, 390, QStringLiteral("성명"));
        text(6610, 990, 270, 390, QStringLiteral("성명"));
        text(1700, 1770, 400, 360, QStringLiteral("종목"));
        text(5710, 1770, 400, 360, QStringLiteral("종목"));
        // Whose block is whose, in the blocks' top corners.
        p.setPen(QPen(QColor(200, 60, 60), 1));
        text(630, top + 10, 700, 150, QStringLiteral("[공급자]"), Qt::AlignLeft | Qt::AlignTop);
        text(4510, top + 10, 900, 150, QStringLiteral("[공급받는자]"), Qt::AlignLeft | Qt::AlignTop);
        p.setPen(QPen(ink, 1));
        // The total line under the grid.
        p.setFont(DocFont("굴림", 8));
        line(30, 7060, 8655, 7060);
        line(30, 7440, 8655, 7440);
        p.setFont(DocFont("굴림", 7.5));
        text(35, 7060, 630, 380, QStringLiteral("공급가액"));
        text(1890, 7060, 480, 380, QStringLiteral("세액"));
        text(3470, 7060, 480, 380, QStringLiteral("합계"));
        text(5030, 7060, 590, 380, QStringLiteral("전미수"));
        text(6620, 7060, 570, 380, QStringLiteral("미수금"));
    }
};

} // namespace

FrmSlip_sale::FrmSlip_sale(QWidget* parent)
    : DocumentWindow(parent, {winname::kSale, QStringLiteral("거래명세표"), QStringLiteral("명세표 저장"),
                              {cKey, cItem, cUnit, cQty, cPrice, cSupply, cVat, cSupplySum, cVatSum}, lDate, lTotal, lCode})
{
    // Fixed in size, as its paper is.
    setFixedSize(TwipsToPx(15180), TwipsToPx(8790));
    buildWindow();
    chkSkipOption->setChecked(cfg::Get(u(cfg::kSaleSkipPrintOption)) == QStringLiteral("1"));
    m_sCurrencySign = cfg::Get(u(cfg::kSaleCurrencySign)).trimmed();
    if (g_bCheckVatBaseAuto) {
        const int i = int(LeadingNumber(cfg::Get(u(cfg::kSaleVatDefault))));
        if (i >= 0 && i <= 2) selectVatOption(i);
    }
    InitSheets();
    FillPeriodCombo();
    chkSearch->setChecked(cfg::Get(u(cfg::kSailSearchValue)) == QStringLiteral("1"));
    chkAutoUncollect->setChecked(int(LeadingNumber(cfg::Get(u(cfg::kSaleReceivable)))) == 1);
    m_sSealPath.clear();
    m_bLoading = false;
    openAtStart();
}

// ---- layout -------------------------------------------------------------------

void FrmSlip_sale::buildLeft()
{
    pnlLeft = makePanel("pnlLeft", 0, 8835, 8790);
    makeBoard(8745, 8700);
    // Wide enough for "VAT포함" and "VAT별도" whole, up to the buttons.
    makeVatPanel({45, 45, 3300, 465});
    const char* vatCaptions[] = {"VAT포함", "VAT별도", "면세"};
    const int vatX[] = {60, 1170, 2280}, vatW[] = {1095, 1095, 960};
    for (int i = 0; i < 3; ++i) {
        OptVat[i] = new QRadioButton(u(vatCaptions[i]), pnlVat);
        MakeCtlArrayMember(OptVat[i], QStringLiteral("OptVat"), i);
        PlaceTwips(OptVat[i], vatX[i], 90, vatW[i], 300);
    }
    OptVat[0]->setChecked(true);

    auto button = [this](QWidget* parent, const char* name, const QString& caption, int x, int y, int w = 1200,
                         int h = 450) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setFont(DocFont("굴림", 8.5));
        PlaceTwips(b, x, y, w, h);
        return b;
    };
    btnNew = button(picBoard, "btnNew", QStringLiteral("신규입력 &N"), 3420, 45);
    btnBigo = button(picBoard, "btnBigo", QStringLiteral("비고입력"), 4680, 45);
    btnRecDel = button(picBoard, "btnRecDel", QStringLiteral("삭제"), 5940, 45);
    SetTextColour(btnRecDel, Qt::red);
    btnMoveTax = button(picBoard, "btnMoveTax", QStringLiteral("계산서 화면"), 7200, 45);
    SetTextColour(btnMoveTax, Qt::blue);

    picPaper = new StatementPaper(picBoard);
    picPaper->setObjectName(QStringLiteral("picPaper"));
    PlaceTwips(picPaper, 0, 540, 8685, 7470);

    picSign = new QLabel(picPaper);
    picSign->setObjectName(QStringLiteral("picSign"));
    picSign->setToolTip(QStringLiteral("도장삭제: DEL키"));
    picSign->setVisible(false);
    PlaceTwips(picSign, 225, 5895, 1725, 1725);

    chkAutoUncollect = new QCheckBox(QStringLiteral("미수계산"), picBoard);
    chkAutoUncollect->setObjectName(QStringLiteral("chkAutoUncollect"));
    PlaceTwips(chkAutoUncollect, 45, 8212, 1095, 300);
    btnOptions = button(picBoard, "btnOptions", QStringLiteral("환경설정"), 1140, 8055, 705);
    btnPrintSale = button(picBoard, "btnPrintSale", QStringLiteral("명세표발행 F6"), 1860, 8055, 1425);
    btnPrintSale2 = button(picBoard, "btnPrintSale2", QStringLiteral("일괄발행"), 3300, 8055, 1245);
    const char* taxCaptions[] = {"종이계산서F9", "전자발행(구) F8", "전자발행(신) F7"};
    const int taxX[] = {7200, 5880, 4560};
    for (int i = 0; i < 3; ++i) {
        btnPrintTax[i] = button(picBoard, "btnPrintTax", u(taxCaptions[i]), taxX[i], 8055, 1305);
        MakeCtlArrayMember(btnPrintTax[i], QStringLiteral("btnPrintTax"), i);
    }
    SetTextColour(btnPrintTax[2], Qt::red);
    SetTextColour(btnPrintTax[0], Qt::blue);
    chkSkipOption = new QCheckBox(QStringLiteral("인쇄옵션 생략"), picBoard);
    chkSkipOption->setObjectName(QStringLiteral("chkSkipOption"));
    chkSkipOption->setVisible(false);
    PlaceTwips(chkSkipOption, 5580, 540);

    // The paper controls.
    auto label = [this](const char* name, int x, int y, int w, int h, const QFont& f, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(picPaper);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(f);
        l->setAlignment(a);
        PlaceTwips(l, x, y, w, h);
        return l;
    };
    auto* cntCaption = label("Label1_0", 90, 0, 495, 240, DocFont("굴림", 9));
    cntCaption->setText(QStringLiteral("건수:"));
    lblListCnt = label("lblListCnt", 585, 0, 400, 240, DocFont("굴림", 9));
    lblBigo = label("lblBigo", 990, 0, 7440, 240, DocFont("굴림", 9));

    hdField0 = new ZRDate(picPaper);
    MakeCtlArrayMember(hdField0, QStringLiteral("hdField"), 0);
    hdField0->setFont(DocFont("굴림체", 9));
    PlaceTwips(hdField0, 620, 240, 1455, 330);
    lblSN = label("lblSN", 2115, 315, 1000, 240, DocFont("굴림", 9), Qt::AlignCenter);
    lblDispTax = label("lblDispTax", 6750, 315, 1800, 240, DocFont("굴림", 9), Qt::AlignCenter);

    makePartyControls({620, 1035, 1770, 300}, {2385, 1035, 300, 285}, {4500, 1020, 1785, 345}, {6300, 1050, 300, 285});

    // Index, supplier place, receiver place, width of each, font.
    struct Party { int frX, frY, toX, toY, frW, toW; };
    const Party parties[8] = {
        {630, 675, 4545, 675, 3255, 3795}, {2970, 1110, 6885, 1110, 900, 1700}, {620, 1410, 4500, 1410, 3280, 4100},
        {620, 1575, 4500, 1575, 3280, 4100}, {615, 1800, 4500, 1800, 1080, 1200}, {2115, 1800, 6120, 1800, 1780, 2480},
        {620, 2300, 4500, 2300, 1500, 1500}, {2200, 2300, 6100, 2300, 1500, 1500},
    };
    for (int i = 0; i < 8; ++i) {
        const QFont f = i == 0 ? DocFont("굴림", 14.25, true) : (i == 1 ? font() : DocFont("굴림", 8.25));
        const Qt::Alignment a = i == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        const int h = i == 0 ? 300 : (i == 1 ? 240 : 165);
        lblDispFr[i] = label("lblDispFr", parties[i].frX, parties[i].frY, parties[i].frW, h, f, a);
        MakeCtlArrayMember(lblDispFr[i], QStringLiteral("lblDispFr"), i);
        lblDispTo[i] = label("lblDispTo", parties[i].toX, parties[i].toY, parties[i].toW, h, f, a);
        MakeCtlArrayMember(lblDispTo[i], QStringLiteral("lblDispTo"), i);
        if (i >= 6) {
            lblDispFr[i]->setVisible(false);
            lblDispTo[i]->setVisible(false);
        }
    }

    btnRowDel = new QPushButton(QStringLiteral("한줄삭제"), picPaper);
    btnRowDel->setObjectName(QStringLiteral("btnRowDel"));
    btnRowDel->setToolTip(QStringLiteral("한줄삭제(F4)"));
    btnRowDel->setAutoDefault(false);
    SetTextColour(btnRowDel, Qt::blue);
    PlaceTwips(btnRowDel, 90, 2175, 795, 330);

    makeLineGrid({60, 2535, 8610, 4500});

    const int totX[] = {675, 2385, 3960}, totW[] = {1200, 1070, 1060};
    for (int i = 0; i < 3; ++i) {
        lblDispTot[i] = label("lblDispTot", totX[i], 7170, totW[i], 240, DocFont("굴림", 9, true), Qt::AlignRight | Qt::AlignVCenter);
        MakeCtlArrayMember(lblDispTot[i], QStringLiteral("lblDispTot"), i);
    }
    const int balX[] = {5625, 7200};
    for (int i = 0; i < 2; ++i) {
        htbaln[i] = new ZRText(picPaper);
        MakeCtlArrayMember(htbaln[i], QStringLiteral("htbaln"), i);
        htbaln[i]->ReadProperties({{QStringLiteral("AcceptType"), 1}, {QStringLiteral("ShowSeparate"), true}});
        htbaln[i]->setDecPlace(qBound(0, g_nDecAmount, 3));
        htbaln[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        htbaln[i]->setText(QStringLiteral("0"));
        PlaceTwips(htbaln[i], balX[i], 7090, i == 0 ? 990 : 1380, 300);
    }

    // The Tab order of the paper: date, office, customer, lines, balances.
    const QList<QWidget*> order = {hdField0, cboBPlace[0], fbCust, spDetl, htbaln[0], htbaln[1]};
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    for (QPushButton* b : {btnNew, btnBigo, btnRecDel, btnMoveTax, btnOptions, btnPrintSale, btnPrintSale2, btnRowDel,
                           btnPrintTax[0], btnPrintTax[1], btnPrintTax[2]})
        b->setFocusPolicy(Qt::ClickFocus);
}

void FrmSlip_sale::buildRight()
{
    pnlRight = makePanel("pnlRight", 8865, 6315, 8790);

    pnlLabel2 = new QLabel(QStringLiteral("거래명세표 조회"), pnlRight);
    pnlLabel2->setObjectName(QStringLiteral("pnlLabel_2"));
    PlaceTwips(pnlLabel2, 45, 45, 3045, 375);
    SetTitleLabel(pnlLabel2);

    auto button = [this](const char* name, const QString& caption, int x, int y, int w, int h = 375) {
        auto* b = new QPushButton(caption, pnlRight);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::ClickFocus);
        PlaceTwips(b, x, y, w, h);
        return b;
    };
    btnPrint2 = button("btnPrint2", QStringLiteral("인쇄"), 3150, 45, 375);
    btnPrint2->setToolTip(QStringLiteral("목록 인쇄"));
    btnExcel = button("btnExcel", QStringLiteral("XLS"), 3555, 45, 375);
    btnExcel->setToolTip(QStringLiteral("엑셀로 보내기"));
    btnSaleList = button("btnSaleList", QStringLiteral("매출현황"), 3960, 45, 1125);
    btnClose = button("btnClose", QStringLiteral("닫기 &C"), 5130, 45, 1125);

    auto caption = [this](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, pnlRight);
        l->setObjectName(QString::fromUtf8(name));
        PlaceTwips(l, x, y, 800, 300);
        return l;
    };
    caption("Label1_1", QStringLiteral("거 래 처:"), 90, 540);
    makeListCustomerBox(2760);
    btnDelCustomer = button("btnDelCustomer", QStringLiteral("전체조회"), 3690, 540, 930, 300);
    // Wide enough for the fresh database's office name "벨란Soft(본사)".
    makeOfficeFilter(4650, 1620);

    caption("Label1_3", QStringLiteral("거래기간:"), 90, 945);
    makePeriodBox();
    btnQuery = button("btnQuery", QStringLiteral("조회 F5"), 5130, 900, 1125);

    chkSearch = new QCheckBox(QStringLiteral("거래처 검색 후 내역 자동 조회"), pnlRight);
    chkSearch->setObjectName(QStringLiteral("chkSearch"));
    PlaceTwips(chkSearch, 90, 1410, 3600, 270);
    caption("Label2", QStringLiteral("기간 :"), 3300, 1395);
    makePeriodList(3825);
    makeList(1710, 6210, 7020);
}

void FrmSlip_sale::InitSheets()
{
    Spread& sp = detail();
    sp.setMaxCols(cQtySum);
    CommonSpreadDesign(sp, false, false, false, false, false);
    sp.setMaxRows(kMinDetailRows);
    sp.look().selBackColor = kDetailSelColour;
    sp.look().processTab = true;
    sp.look().refStyle = 2;
    const char* heads[] = {"", "품목(규격)", "단위", "수량", "단가", "금액", "세액", "", "", ""};
    const double widths[] = {0, 23, 5, 7, 10, 12, 10, 0, 0, 0};
    for (int c = cKey; c <= cQtySum; ++c) {
        sp.setText(c, 0, u(heads[c - 1]));
        if (widths[c - 1] > 0) sp.setColWidth(c, widths[c - 1]);
    }
    for (int c : {int(cKey), int(cSupplySum), int(cVatSum), int(cQtySum)}) sp.setColHidden(c, true);
    sp.setColWidth(0, 3);
    SetSpreadNumCol(sp, cQty, g_nDecQty, true, -1, true);
    SetSpreadNumCol(sp, cPrice, g_nDecPrice, true, -1, true);
    for (int c : {int(cSupply), int(cVat), int(cSupplySum), int(cVatSum)}) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true);
    SetSpreadNumCol(sp, cQtySum, g_nDecQty, true, -1, true);
    sp.setLock(-1, -1, true);
    sp.lookChanged();

    Spread& ls = list();
    ls.setMaxCols(lCode);
    CommonSpreadDesign(ls, true, true, true, true, true);
    const char* listHeads[] = {"일자", "거래처명", "건수", "합계액", "ROWKEY"};
    // The total holds an amount of fifteen digits; the name gives up what it takes.
    const double listWidths[] = {10, 14.5, 4, 17.5, 8};
    for (int c = lDate; c <= lCode; ++c) {
        ls.setText(c, 0, u(listHeads[c - 1]));
        ls.setColWidth(c, listWidths[c - 1]);
    }
    ls.setColWidth(0, 3);
    ls.setColHidden(lCode, true);
    SetSpreadNumCol(ls, lTotal, g_nDecPrice, true, -1, true);
    ls.setColMerge(lDate, true);
    ls.lookChanged();
}

// A stored index outside the items selects none.
void FrmSlip_sale::FillPeriodCombo() { fillPeriodList(u(cfg::kSalePeriodIndex), -1); }

void FrmSlip_sale::updateAvailability()
{
    btnOptions->setEnabled(hasWindow(winname::kSalePrintOptions));
    btnPrintSale2->setEnabled(hasWindow(winname::kSaleBatch));
    for (QPushButton* b : btnPrintTax) b->setEnabled(hasWindow(winname::kSaleToTax));
    btnMoveTax->setEnabled(hasWindow(winname::kTax));
    btnSaleList->setEnabled(hasWindow(winname::kSaleReport));
    updateEditButtons();
}

// ---- events -----------------------------------------------------------------------

void FrmSlip_sale::wireEvents()
{
    wireDocumentWindow();

    // The statement's own controls (the base wires those both windows have).
    for (int i = 0; i < 3; ++i)
        connect(OptVat[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) OptVat_Click(i);
        });
    connect(btnNew, &QPushButton::clicked, this, &FrmSlip_sale::NewSlip);
    connect(btnBigo, &QPushButton::clicked, this, &FrmSlip_sale::EnterRemark);
    connect(btnMoveTax, &QPushButton::clicked, this, &FrmSlip_sale::MoveToTax);
    connect(btnRowDel, &QPushButton::clicked, this, &FrmSlip_sale::DeleteLine);
    connect(btnSaleList, &QPushButton::clicked, this, &FrmSlip_sale::OpenSaleReport);
    connect(btnPrintSale, &QPushButton::clicked, this, &FrmSlip_sale::PrintSale);
    connect(btnPrintSale2, &QPushButton::clicked, this, &FrmSlip_sale::OpenBatchStatement);
    for (int i = 0; i < 3; ++i) connect(btnPrintTax[i], &QPushButton::clicked, this, [this, i] { IssueTaxInvoice(i); });
    connect(hdField0, &ZRDateBase::KeyDown, this, [this](int& key, int) {
        if (key != vbkey::vbKeyReturn) return;
        key = 0;
        fbCust->txtName()->setFocus(Qt::TabFocusReason);
    });
    for (int i = 0; i < 2; ++i) {
        connect(htbaln[i], &ZRText::GotFocus, this, [this, i] { SetBackColourWin(htbaln[i]->txtBox(), kFocusColour); });
        connect(htbaln[i], &ZRText::LostFocus, this, [this, i] {
            SetBackColourWin(htbaln[i]->txtBox(), RGBWin(255, 255, 255));
            balanceLeft(i);
        });
    }

    connect(chkAutoUncollect, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisibleNow()) cfg::Save(u(cfg::kSaleReceivable), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkSearch, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisibleNow()) cfg::Save(u(cfg::kSailSearchValue), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkSkipOption, &QCheckBox::clicked, this, [this](bool on) {
        if (isVisibleNow()) cfg::Save(u(cfg::kSaleSkipPrintOption), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(cmbPeriod, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (isVisibleNow() && i >= 0) cfg::Save(u(cfg::kSalePeriodIndex), QString::number(i));
    });

    // The window's own keys (it sees them before the focused control).
    auto key = [this](int k, std::function<void()> action) { AddWindowKey(this, k, std::move(action)); };
    key(Qt::Key_F6, [this] { if (btnPrintSale->isEnabled()) btnPrintSale->click(); });
    key(Qt::Key_F7, [this] { if (btnPrintTax[2]->isEnabled()) btnPrintTax[2]->click(); });
    key(Qt::Key_F8, [this] { if (btnPrintTax[1]->isEnabled()) btnPrintTax[1]->click(); });
    key(Qt::Key_F9, [this] { if (btnPrintTax[0]->isEnabled()) btnPrintTax[0]->click(); });
}

// ---- the VAT option ------------------------------------------------------------------

int FrmSlip_sale::VatOption() const { return m_nVatOption; }

void FrmSlip_sale::selectVatOption(int index)
{
    if (index < 0 || index > 2 || OptVat[index]->isChecked()) return;
    OptVat[index]->setChecked(true);
    OptVat_Click(index);
}

void FrmSlip_sale::OptVat_Click(int index)
{
    m_nVatOption = index;
    if (!isVisibleNow()) return;
    cfg::Save(u(cfg::kSaleVatDefault), QString::number(index));
    if (m_sSlipCode.isEmpty()) return;
    Spread& sp = detail();
    const int answer = askRecalcVat();
    try {
        if (answer == msg::vbYes) {
            recomputeRows(1, newEntryRow(), index);
        } else if (answer == msg::vbNo) {
            const int r = sp.activeRow();
            if (CellNumber(sp, cKey, r).isZero()) {
                // The statement keeps the line highlighted while it tells why.
                sp.setOperationMode(spread::OpModeRow);
                ShowInfoMsg(RecalcVatUnsavedLineText());
                sp.setOperationMode(spread::OpModeNormal);
                spDetl->setFocus();
                return;
            }
            recomputeRows(r, r, index);
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("OptVat_Click"), UnitKind::Form, kUnit);
    }
    flushBalance();
    spDetl->setFocus();
}

void FrmSlip_sale::recomputeRows(int first, int last, int mode)
{
    // An unknown VAT rule keeps the VAT the line had.
    RecomputeLineVat(detail(), m_lines.amounts(), first, last, mode, true, [this](int row) { return SaveDetail(row); });
}

// ---- the line grid ------------------------------------------------------------------

int FrmSlip_sale::newEntryRow() const { return spDetl->spread().dataRowCnt(); }

void FrmSlip_sale::SetTotalFormulas()
{
    // Row 1 of each hidden column sums its source column over every row (the
    // rest of the hidden columns is never written, so only row 1 is set).
    Spread& sp = detail();
    const QString rows = QString::number(sp.maxRows());
    for (auto [src, tgt] : {std::pair{int(cSupply), int(cSupplySum)}, {int(cVat), int(cVatSum)}, {int(cQty), int(cQtySum)}}) {
        const QString c = QString::number(src);
        sp.setFormula(tgt, 1, QStringLiteral("SUM(R1C") + c + QStringLiteral(":R") + rows + QLatin1Char('C') + c + QLatin1Char(')'));
    }
}

void FrmSlip_sale::UnlockDetailRow(int nRow) { detail().setLock(-1, nRow, false); }

void FrmSlip_sale::AddNewEntryRow()
{
    Spread& sp = detail();
    const int lines = sp.dataRowCnt();
    if (sp.maxRows() == lines) sp.setMaxRows(lines + 1);
    UnlockDetailRow(lines + 1);
    lblListCnt->setText(QStringLiteral("%1").arg(lines, 3, 10, QLatin1Char('0')));
    sp.setText(cKey, lines + 1, QStringLiteral("0"));
    SetTotalFormulas();
}

bool FrmSlip_sale::CalcAmountTax(Decimal dOldQty, Decimal dOldPrice, Decimal& dSupply, Decimal& dTax, int nRow)
{
    const Spread& sp = detail();
    const Decimal q = CellNumber(sp, cQty, nRow);
    const Decimal p = CellNumber(sp, cPrice, nRow);
    if (q == dOldQty && p == dOldPrice) return false;
    const Decimal supply = CellNumber(sp, cSupply, nRow);
    const Decimal vat = CellNumber(sp, cVat, nRow);
    const int mode = supply.isZero() ? VatOption() : lineamt::SavedLineMode(supply, vat, dOldQty, dOldPrice);
    const lineamt::Split s = SplitLineAmount(lineamt::LineAmount(q, p), mode, vat);
    dSupply = s.supply;
    dTax = s.vat;
    return true;
}

int FrmSlip_sale::lastSavedRow() const { return newEntryRow() - 1; }

// A line's edit may have changed the totals: the balance is stored now.
void FrmSlip_sale::lineEditEnded() { flushBalance(); }

// A product's line starts at quantity 1.
QString FrmSlip_sale::pickedQuantity() const { return QStringLiteral("1"); }

bool FrmSlip_sale::SaveDetail(int row)
{
    return guardedLineSave([&] {
        Spread& sp = detail();
        const bool isNew = row == newEntryRow();
        const SaleLine line = LineOfGridRow<SaleLine>(sp, m_lines, row);
        if (isNew && m_sSlipCode.isEmpty()) return SaleLineFits(line) && saveFirstLine(row, line);
        // The window's saved lines are the rows above the new-entry row.
        const RowWrite written = isNew ? InsertSaleLine(m_sSlipCode, line)
                                       : UpdateSaleLine(m_sSlipCode, line, newEntryRow() - 1);
        const QString code = m_sSlipCode;
        if (!takeLineWrite(written, row, [&] { return SaleLineHolds(code, line); })) return false;
        if (isNew) {
            sp.setText(cKey, row, QString::number(row));
            AddNewEntryRow();
        }
        return true;
    });
}

bool FrmSlip_sale::saveFirstLine(int row, const SaleLine& line)
{
    SaleHeader h;
    h.ocode = CmbGetData(cboBPlace[0], 0);
    h.ccode = fbCust->code();
    h.dealdate = hdField0->Text();
    h.bigo = lblBigo->text();
    h.prebaln = Decimal::fromText(htbaln[0]->Text());
    h.curbaln = Decimal::fromText(htbaln[1]->Text());
    return DocumentWindow::saveFirstLine(
        row, [&](bool* exhausted) { return InsertSaleHeader(SaleCodePrefix(h.dealdate, g_sUserCode), h, exhausted); },
        [&](const QString& code) { return InsertSaleLine(code, line) == RowWrite::Done; });
}

void FrmSlip_sale::showStoredDocument(const QString& code, int row)
{
    m_sSlipCode = code;
    lblSN->setText(code.right(6).left(2) + QLatin1Char('-') + code.right(4));
    // The new statement's row goes just above the list's total row.
    Spread& ls = list();
    const int at = InsertListRowAboveTotal(ls, lDate, lTotal);
    ls.setText(lDate, at, hdField0->Text());
    ls.setText(lCust, at, fbCust->Text());
    ls.setText(lCount, at, QStringLiteral("1"));
    ls.setText(lTotal, at, grandTotal().toString());
    ls.setText(lCode, at, code);
    detail().setText(cKey, row, QString::number(row));
    AddNewEntryRow();
}

void FrmSlip_sale::detailKeyDown(int& key, int)
{
    if (key == vbkey::vbKeyF4) {
        key = 0;
        if (detail().activeRow() < 1) return;
        DeleteLine();
        if (!m_sSlipCode.isEmpty()) spDetl->setFocus();
    }
}

void FrmSlip_sale::detailLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    Spread& sp = detail();
    const int entry = newEntryRow();
    if (newRow == row) {
        if (row != entry - 1 || !m_bEnterPressed) return;
        if (col == cItem) {
            cancel = true;
            sp.setActiveCell(cQty, row);
        } else if ((col == cQty || col == cPrice) && !CellNumber(sp, cSupply, row).isZero()) {
            cancel = true;
            sp.setActiveCell(cItem, row + 1);
        }
        return;
    }
    if (newRow == entry && newCol != cItem && sp.text(cItem, entry).isEmpty()) {
        cancel = true;
        sp.setActiveCell(cItem, entry);
    }
}

void FrmSlip_sale::detailAdvance(bool next)
{
    if (next) htbaln[0]->txtBox()->setFocus(Qt::TabFocusReason);
    else fbCust->txtName()->setFocus(Qt::BacktabFocusReason);
}

void FrmSlip_sale::detailGotFocus()
{
    if (!supplierChosen()) return;
    if (fbCust->code().isEmpty()) {
        fbCust->txtName()->setFocus(Qt::OtherFocusReason);
        ShowInfoMsg(QStringLiteral("공급받는자가 입력되지 않았습니다.\r\n\r\n상호입력후 엔터키를 눌러주세요."));
    }
}

// ---- totals and balances --------------------------------------------------------------

void FrmSlip_sale::showTotals()
{
    const Spread& sp = detail();
    const Decimal supply = Decimal::fromText(sp.text(cSupplySum, 1));
    const Decimal vat = Decimal::fromText(sp.text(cVatSum, 1));
    const Decimal total = supply + vat;
    lblDispTot[0]->setText(m_sCurrencySign + FormatNum(supply, g_nDecAmount, true, true));
    lblDispTot[1]->setText(m_sCurrencySign + FormatNum(vat, g_nDecAmount, true, true));
    lblDispTot[2]->setText(m_sCurrencySign + FormatNum(total, g_nDecAmount, true, true));
    if (m_bLoading) return;
    if (!m_sSlipCode.isEmpty()) setListCell(lTotal, total.toString());
    // The balance is stored once the edit that changed the totals is done
    // (both total cells change for one line); a statement still being created
    // stores it right after its header.
    if (chkAutoUncollect->isChecked()) {
        m_bBalancePending = true;
        QTimer::singleShot(0, this, &FrmSlip_sale::flushBalance);
    }
}

void FrmSlip_sale::flushBalance()
{
    if (!m_bBalancePending) return;
    m_bBalancePending = false;
    if (m_bLoading || m_sSlipCode.isEmpty() || !chkAutoUncollect->isChecked()) return;
    const Decimal value = Decimal::fromText(htbaln[0]->Text()) + grandTotal();
    htbaln[1]->setText(value.toString());
    UpdateSaleField(QStringLiteral("curbaln"), value.toString(), false);
}

void FrmSlip_sale::balanceLeft(int index)
{
    if (index == 0 && chkAutoUncollect->isChecked())
        htbaln[1]->setText((Decimal::fromText(htbaln[0]->Text()) + grandTotal()).toString());
    if (m_sSlipCode.isEmpty() || !htbaln[index]->bChanged()) return;
    if (index == 0) {
        if (UpdateSaleField(QStringLiteral("prebaln"), htbaln[0]->Text(), false))
            UpdateSaleField(QStringLiteral("curbaln"), htbaln[1]->Text(), false);
    } else {
        UpdateSaleField(QStringLiteral("curbaln"), htbaln[1]->Text(), false);
    }
}

bool FrmSlip_sale::UpdateSaleField(const QString& sField, const QString& vValue, bool bQuote)
{
    return updateHeaderField(QStringLiteral("UpdateSaleField"), [&](const QString& code) {
        return bQuote ? UpdateSaleText(code, sField, vValue) : UpdateSaleNumber(code, sField, Decimal::forField(vValue, sField));
    });
}

// ---- header controls ----------------------------------------------------------------------

void FrmSlip_sale::dateLeft()
{
    const QString text = hdField0->Text();
    if (text == m_sFocusText || m_sSlipCode.isEmpty()) return;
    m_sFocusText = text;
    if (UpdateSaleField(QStringLiteral("dealdate"), text, true)) setListCell(lDate, text);
}

void FrmSlip_sale::officeClicked()
{
    long code = 0;
    if (!takeSelectedSupplier(m_sFocusText, code)) return;
    if (!m_sSlipCode.isEmpty()) UpdateSaleField(QStringLiteral("ocode"), QString::number(code), false);
}

void FrmSlip_sale::custAfterFind(bool succ)
{
    Spread& sp = detail();
    if (!succ) {
        if (fbCust->Text().isEmpty()) {
            sp.setTextBlock(cKey, 1, cVat, sp.maxRows(), QString());
            m_bGridCleared = true;
        }
        return;
    }
    const QString code = fbCust->code();
    if (code == m_sFocusText) {
        // The same customer again after the box was emptied, whose lines the
        // grid no longer shows: the statement is shown again as stored.
        if (!m_sSlipCode.isEmpty() && m_bGridCleared) LoadSale(m_sSlipCode);
        return;
    }
    m_sFocusText = code;
    if (!m_sSlipCode.isEmpty()) ClearForm(true);
    Refresh_Sheet();
    ShowBuyer(code);
    if (chkSearch->isChecked()) followCustomer();
}

void FrmSlip_sale::followCustomer()
{
    FollowBuyer(fbCust, fbCust2, htDate, cmbPeriod);
    Refresh_Sheet();
}

// ---- clearing and loading ---------------------------------------------------------------------

void FrmSlip_sale::ClearForm(bool bKeepCust)
{
    m_sSlipCode.clear();
    m_firstLineSave.clear();
    lblSN->clear();
    lblDispTax->setText(QStringLiteral("(계산서 미발행분)"));
    SetTextColour(lblDispTax, Qt::black);
    lblDispTax->setProperty("tag", QString());
    if (!bKeepCust) {
        for (QLabel* l : lblDispTo) l->clear();
        fbCust->setText(QString());
        fbCust->setCode(QString());
    }
    hdField0->ToDay();
    lblBigo->clear();
    htbaln[0]->setText(QStringLiteral("0"));
    htbaln[1]->setText(QStringLiteral("0"));
    Spread& sp = detail();
    const bool redraw = sp.reDraw();
    sp.setReDraw(false);
    sp.setMaxRows(kMinDetailRows);
    ClearSheet(sp);
    sp.setLock(-1, -1, true);
    AddNewEntryRow();
    sp.setReDraw(redraw);
    sp.setActiveCell(cItem, 1);
    lblListCnt->setText(QStringLiteral("000"));
    m_bGridCleared = false;
}

bool FrmSlip_sale::LoadSale(const QString& code)
{
    // A copy: the caller may pass the window's own code, which clearing empties.
    const QString sCode = code;
    if (!clearForLoad(sCode)) return true;
    SaleHeader h;
    if (!ReadSaleHeader(sCode, h)) {
        ShowInfoMsg(QStringLiteral("명세표 자료를 찾을 수 없습니다.(코드:") + sCode + QLatin1Char(')'));
        m_bLoading = false;
        return false;
    }
    m_sSlipCode.clear();
    const long serial = long(LeadingNumber(h.code.right(6)));
    lblSN->setText(QStringLiteral("%1-%2").arg(serial / 10000, 2, 10, QLatin1Char('0')).arg(serial % 10000, 4, 10, QLatin1Char('0')));
    if (!h.taxlistno.isEmpty()) {
        lblDispTax->setText(QStringLiteral("(계산서 발행분)"));
        SetTextColour(lblDispTax, Qt::red);
        lblDispTax->setProperty("tag", h.taxlistno);
    }
    showStoredParties(h.ocode, h.ccode, h.dealdate);
    lblBigo->setText(h.bigo);
    htbaln[0]->setText(h.prebaln.toString());
    htbaln[1]->setText(h.curbaln.toString());
    m_sSlipCode = h.code;

    Spread& sp = detail();
    sp.setReDraw(false);
    const std::vector<SaleLine> lines = ReadSaleLines(h.code);
    int most = 0;
    for (const SaleLine& l : lines) most = std::max(most, l.seq);
    if (most > kMinDetailRows) sp.setMaxRows(most);
    for (const SaleLine& l : lines) {
        if (l.seq < 1) continue;
        ShowLineInGrid(sp, m_lines, l);
        sp.setText(cKey, l.seq, h.code);
        UnlockDetailRow(l.seq);
    }
    sp.setReDraw(true);
    AddNewEntryRow();
    sp.setActiveCell(cItem, newEntryRow());
    m_bLoading = false;
    return true;
}

// ---- the list ------------------------------------------------------------------------------------

void FrmSlip_sale::AddListTotalRow() { addListTotalRow(); }

void FrmSlip_sale::Refresh_Sheet(bool)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Spread& ls = list();
    ls.setReDraw(false);
    ls.setMaxRows(0);
    const long ocode = cboBPlace[1]->currentIndex() > 0 ? CmbGetData(cboBPlace[1], 0) : 0;
    RecordsetPtr rs;
    GetRecordset(rs, SaleListSql(htDate->Text1(), htDate->Text2(), fbCust2->code(), ocode));
    if (rs) {
        ls.setMaxRows(rs->RecordCount());
        int r = 0;
        for (; !rs->isEOF(); rs->MoveNext()) {
            ++r;
            ls.setText(lDate, r, (*rs)[QStringLiteral("dealdate")]);
            ls.setText(lCust, r, (*rs)[QStringLiteral("compname")]);
            ls.setText(lCount, r, (*rs)[QStringLiteral("cnt")]);
            ls.setText(lTotal, r, (*rs)[QStringLiteral("sumamt")]);
            ls.setText(lCode, r, (*rs)[QStringLiteral("code")]);
        }
    }
    AddListTotalRow();
    ls.setActiveCell(lDate, ls.maxRows());
    CloseRecordset(rs);
    ls.setReDraw(true);
    QApplication::restoreOverrideCursor();
}

bool FrmSlip_sale::loadListedDocument(const QString& code) { return LoadSale(code); }

void FrmSlip_sale::deleteListedDocument() { DeleteSlip(); }

void FrmSlip_sale::refreshDocumentList() { Refresh_Sheet(); }

void FrmSlip_sale::newDocument() { NewSlip(); }

// ---- commands -------------------------------------------------------------------------------------

void FrmSlip_sale::NewSlip()
{
    Spread& ls = list();
    ls.setActiveCell(lDate, ls.maxRows());
    ClearForm(false);
    if (isVisibleNow() && fbCust->isVisible()) fbCust->txtName()->setFocus(Qt::OtherFocusReason);
}

void FrmSlip_sale::Query()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Refresh_Sheet();
    NewSlip();
    if (isVisibleNow()) spMast->setFocus();
    QApplication::restoreOverrideCursor();
}

void FrmSlip_sale::DeleteSlip()
{
    const QString code = listedCode();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("삭제할 명세표를 우측목록에서 먼저 선택하세요."));
        return;
    }
    if (AskYesNo(QStringLiteral("현재 화면의 명세표를 삭제하시겠습니까?"), QStringLiteral("명세표 삭제")) != msg::vbYes) {
        spMast->setFocus();
        return;
    }
    if (DeleteSale(code) <= 0) {
        ShowInfoMsg(QStringLiteral("삭제도중 오류가 발생하였습니다."));
        return;
    }
    showListedAfterDelete();
}

void FrmSlip_sale::DeleteLine()
{
    if (m_sSlipCode.isEmpty()) return;
    Spread& sp = detail();
    const int r = sp.activeRow();
    if (CellNumber(sp, cKey, r).isZero()) {
        ShowInfoMsg(QStringLiteral("삭제할 줄을 먼저 선택하세요."));
        spDetl->setFocus();
        return;
    }
    const int answer = askOverActiveRow([] { return AskYesNo(QStringLiteral("정말로 선택된 거래내역을 삭제하시겠습니까")); });
    spDetl->setFocus();
    if (answer != msg::vbYes) return;
    try {
        const QString code = m_sSlipCode;
        // The delete and the renumbering are one unit; after a failure the
        // grid shows what the database holds.
        if (SaleLineCount(code) > 1) {
            if (!deleteLineUnit(code, r, DeleteSaleLine, RenumberSaleLines, kDeleteWork)) return;
            SpreadDelRow(sp, r, true, false);
            const int last = newEntryRow();
            for (int i = r; i < last; ++i)
                if (!sp.text(cKey, i).isEmpty()) sp.setText(cKey, i, QString::number(i));
            sp.setText(cKey, last, QStringLiteral("0"));
            lblListCnt->setText(QStringLiteral("%1").arg(last - 1, 3, 10, QLatin1Char('0')));
            SetTotalFormulas();
            flushBalance();
        } else {
            const UnitResult u = DeleteUnit([&] { return DeleteSale(code); }, {}, nullptr);
            if (!lineDeleteCommitted(u, code, kDeleteWork)) return;
            removeListRow();
            NewSlip();
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("btnRowDel_Click"), UnitKind::Form, kUnit);
    }
}

void FrmSlip_sale::EnterRemark()
{
    const std::optional<QString> answer = msg::InputBox(
        QStringLiteral("비고를 입력하세요.\r\n\r\n([취소]버튼 클릭시 비고가 삭제됩니다.)"), QString(), lblBigo->text());
    const QString typed = answer.value_or(QString());
    if (typed == lblBigo->text()) return;
    const QString remark = typed.trimmed().isEmpty() ? QString() : typed;
    lblBigo->setText(remark);
    if (!m_sSlipCode.isEmpty()) UpdateSaleField(QStringLiteral("bigo"), remark, true);
}

void FrmSlip_sale::EditOffice()
{
    editSupplierOffice();
    cboBPlace[0]->setFocus(Qt::OtherFocusReason);
}

void FrmSlip_sale::OpenPrintOptions() { ShowModalByName(winname::kSalePrintOptions, this); }

void FrmSlip_sale::MoveToTax() { FormFocus(QString::fromUtf8(winname::kTax)); }

void FrmSlip_sale::OpenSaleReport() { FormFocus(QString::fromUtf8(winname::kSaleReport)); }

} // namespace statements
