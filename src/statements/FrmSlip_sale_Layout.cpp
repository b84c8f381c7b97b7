// The statement window's layout: the blank statement form behind the paper's
// controls, the controls of the board, the paper and the list placed in
// twips, and the grids' set-up.
#include "statements/FrmSlip_sale.h"

#include "controls/TabOrder.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "documents/DocumentForm.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "statements/FrmSlip_sale_Common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
namespace statements {

using namespace documents;
using namespace salewindow;

namespace {

// Selection colour of the line grid only; InitSheets assigns it to the detail sheet's look, and
// the statement list keeps the colours CommonSpreadDesign gives it.
const long kDetailSelColour = RGBWin(254, 254, 186);

// The blank statement form behind the paper controls: title, the supplier and
// receiver blocks with their captions, and the total line.
class StatementPaper : public QWidget {
public:
    // The background is not filled automatically because paintEvent covers the whole rectangle
    // with white itself.
    explicit StatementPaper(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

protected:
    // Draws straight from fixed twips, in the same coordinate system buildLeft uses to place its
    // controls on picPaper. The two are tied only by their numbers: a caption or rule moved here
    // needs its control moved there as well.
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
        // The frame is given by width and height, so its right edge is 30 + 8625 = 8655, the x
        // where the horizontal rules end too.
        p.drawRect(T(30), T(top), T(8625), T(bottom - top));
        line(4440, top, 4440, bottom);
        for (int y : {990, 1380, 1770}) line(30, y, 8655, y);
        line(600, top, 600, bottom);
        line(4500 - 20, top, 4500 - 20, bottom);
        p.setFont(DocFont("굴림", 7.5));
        const QStringList caps = {QStringLiteral("등록번호"), QStringLiteral("상  호"), QStringLiteral("주  소"),
                                  QStringLiteral("업  태")};
        // Neighbouring entries bound one caption row: row 1 runs from 990 to 1380, so its caption
        // is centred in a height of 390. The inner values repeat those of the rules drawn above,
        // and both must change together.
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
        // Back to the blue pen, since the rules and captions of the total line below are drawn
        // with the pen that is current.
        p.setPen(QPen(ink, 1));
        // The total line under the grid.
        p.setFont(DocFont("굴림", 8));
        line(30, 7060, 8655, 7060);
        line(30, 7440, 8655, 7440);
        p.setFont(DocFont("굴림", 7.5));
        // Each caption stops just short of the control that shows its figure: 35 + 630 = 665
        // before the supply total at 675, 3470 + 480 = 3950 before the grand total at 3960, and
        // 6620 + 570 = 7190 before the second balance box at 7200.
        text(35, 7060, 630, 380, QStringLiteral("공급가액"));
        text(1890, 7060, 480, 380, QStringLiteral("세액"));
        text(3470, 7060, 480, 380, QStringLiteral("합계"));
        text(5030, 7060, 590, 380, QStringLiteral("전미수"));
        text(6620, 7060, 570, 380, QStringLiteral("미수금"));
    }
};

} // namespace

// Builds from the outside in, because each control needs its parent first: the panel, then the
// board for the buttons, the VAT panel for its options and the paper for the statement's fields.
// The Tab order comes last, when the controls it lists exist.
void FrmSlip_sale::buildLeft()
{
    pnlLeft = makePanel("pnlLeft", 0, 8835, 8790);
    makeBoard(8745, 8700);
    // Wide enough for "VAT포함" and "VAT별도" whole, up to the buttons.
    makeVatPanel({45, 45, 3300, 465});
    // The position in this array is the VAT mode itself: OptVat_Click saves the index as the
    // default and hands it to the VAT recomputation. Reordering the captions would change what a
    // saved setting means.
    const char* vatCaptions[] = {"VAT포함", "VAT별도", "면세"};
    const int vatX[] = {60, 1170, 2280}, vatW[] = {1095, 1095, 960};
    for (int i = 0; i < 3; ++i) {
        // The shared parent pnlVat makes the three options exclusive, as Qt does for radio buttons
        // under one parent, so checking one clears the others.
        OptVat[i] = new QRadioButton(u(vatCaptions[i]), pnlVat);
        MakeCtlArrayMember(OptVat[i], QStringLiteral("OptVat"), i);
        PlaceTwips(OptVat[i], vatX[i], 90, vatW[i], 300);
    }
    OptVat[0]->setChecked(true);

    // Makes a named button at a place in twips. Inside a QDialog a push button is autoDefault
    // unless told otherwise and could then be clicked by Enter, a key the entry fields and the
    // line grid need for themselves.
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

    // Parent of the date, the party labels, the totals and the balance boxes, whose coordinates
    // therefore count from the paper's corner: a control at y 240 stands at 540 + 240 = 780 on the
    // board.
    picPaper = new StatementPaper(picBoard);
    picPaper->setObjectName(QStringLiteral("picPaper"));
    PlaceTwips(picPaper, 0, 540, 8685, 7470);

    picSign = new QLabel(picPaper);
    picSign->setObjectName(QStringLiteral("picSign"));
    picSign->setToolTip(QStringLiteral("도장삭제: DEL키"));
    picSign->setVisible(false);
    PlaceTwips(picSign, 225, 5895, 1725, 1725);

    // While this is checked, the second balance follows the first plus the lines' total: 10,000
    // before and lines of 5,500 give 15,500. balanceLeft, showTotals and saveFirstLine each look
    // at it before they compute or store that balance.
    chkAutoUncollect = new QCheckBox(QStringLiteral("미수계산"), picBoard);
    chkAutoUncollect->setObjectName(QStringLiteral("chkAutoUncollect"));
    PlaceTwips(chkAutoUncollect, 45, 8212, 1095, 300);
    btnOptions = button(picBoard, "btnOptions", QStringLiteral("환경설정"), 1140, 8055, 705);
    btnPrintSale = button(picBoard, "btnPrintSale", QStringLiteral("명세표발행 F6"), 1860, 8055, 1425);
    btnPrintSale2 = button(picBoard, "btnPrintSale2", QStringLiteral("일괄발행"), 3300, 8055, 1245);
    const char* taxCaptions[] = {"종이계산서F9", "전자발행(구) F8", "전자발행(신) F7"};
    // The indexes run from right to left: index 0 is the rightmost button at 7200 and index 2 the
    // leftmost at 4560. Each is 1305 wide, which leaves 15 twips to its neighbour (4560 + 1305 =
    // 5865, next at 5880).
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

    // Starts at 620, exactly where the drawn date caption ends (60 + 560).
    hdField0 = new ZRDate(picPaper);
    MakeCtlArrayMember(hdField0, QStringLiteral("hdField"), 0);
    hdField0->setFont(DocFont("굴림체", 9));
    PlaceTwips(hdField0, 620, 240, 1455, 330);
    // Filled by showStoredDocument from the end of the statement code: a code ending in 120034 is
    // shown as 12-0034.
    lblSN = label("lblSN", 2115, 315, 1000, 240, DocFont("굴림", 9), Qt::AlignCenter);
    lblDispTax = label("lblDispTax", 6750, 315, 1800, 240, DocFont("굴림", 9), Qt::AlignCenter);

    makePartyControls({620, 1035, 1770, 300}, {2385, 1035, 300, 285}, {4500, 1020, 1785, 345}, {6300, 1050, 300, 285});

    // Index, supplier place, receiver place, width of each, font.
    struct Party { int frX, frY, toX, toY, frW, toW; };
    // Entries 2 and 3 share the address row as two text lines: 1410 + 165 = 1575, where the second
    // begins, and 1575 + 165 = 1740, still above the rule at 1770. Entries 4 and 5 share the last
    // row, side by side.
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
        // The last two pairs lie at y 2300, below the party blocks that end at 2130, and are kept
        // as hidden labels so that all eight indexes stay valid.
        if (i >= 6) {
            lblDispFr[i]->setVisible(false);
            lblDispTo[i]->setVisible(false);
        }
    }

    // Fits the strip between the party blocks and the line grid: 2175 + 330 = 2505, with the
    // blocks ending at 2130 and the grid starting at 2535.
    btnRowDel = new QPushButton(QStringLiteral("한줄삭제"), picPaper);
    btnRowDel->setObjectName(QStringLiteral("btnRowDel"));
    btnRowDel->setToolTip(QStringLiteral("한줄삭제(F4)"));
    btnRowDel->setAutoDefault(false);
    SetTextColour(btnRowDel, Qt::blue);
    PlaceTwips(btnRowDel, 90, 2175, 795, 330);

    // The grid ends at 2535 + 4500 = 7035, just above the total line's upper rule at 7060.
    makeLineGrid({60, 2535, 8610, 4500});

    const int totX[] = {675, 2385, 3960}, totW[] = {1200, 1070, 1060};
    // Index 0 is supply, 1 VAT and 2 their sum, the order in which showTotals fills them.
    for (int i = 0; i < 3; ++i) {
        lblDispTot[i] = label("lblDispTot", totX[i], 7170, totW[i], 240, DocFont("굴림", 9, true), Qt::AlignRight | Qt::AlignVCenter);
        MakeCtlArrayMember(lblDispTot[i], QStringLiteral("lblDispTot"), i);
    }
    const int balX[] = {5625, 7200};
    for (int i = 0; i < 2; ++i) {
        htbaln[i] = new ZRText(picPaper);
        MakeCtlArrayMember(htbaln[i], QStringLiteral("htbaln"), i);
        htbaln[i]->ReadProperties({{QStringLiteral("AcceptType"), 1}, {QStringLiteral("ShowSeparate"), true}});
        // The decimals setting is held within 0 to 3 for these boxes: a setting of 5 gives 3, a
        // negative one gives 0.
        htbaln[i]->setDecPlace(qBound(0, g_nDecAmount, 3));
        htbaln[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Both boxes start with a number because saveFirstLine reads them through AmountForField
        // even if nothing was typed, and a refusal there stops the first line's save.
        htbaln[i]->setText(QStringLiteral("0"));
        PlaceTwips(htbaln[i], balX[i], 7090, i == 0 ? 990 : 1380, 300);
    }

    // The Tab order of the paper: date, office, customer, lines, balances.
    const QList<QWidget*> order = {hdField0, cboBPlace[0], fbCust, spDetl, htbaln[0], htbaln[1]};
    taborder::Set(this, order);
    // With click focus only, these buttons are passed over by Tab, which keeps keyboard entry
    // within the fields listed above.
    for (QPushButton* b : {btnNew, btnBigo, btnRecDel, btnMoveTax, btnOptions, btnPrintSale, btnPrintSale2, btnRowDel,
                           btnPrintTax[0], btnPrintTax[1], btnPrintTax[2]})
        b->setFocusPolicy(Qt::ClickFocus);
}

// Lays out the statement list's side, beginning at 8865, 30 twips to the right of the left panel's
// width of 8835. Its coordinates count from pnlRight.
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
    // The box and the label end where the next control begins.
    PlaceTwips(chkSearch, 90, 1410, 3180, 270);
    // caption() makes every label 800 wide, which here would reach 4100 and run under the period
    // list at 3825. The second placement cuts it to 525, so that it ends exactly there.
    PlaceTwips(caption("Label2", QStringLiteral("기간 :"), 3300, 1395), 3300, 1395, 525, 300);
    makePeriodList(3825);
    makeList(1710, 6210, 7020);
}

// Sets up both grids' columns, headings and number formats. Columns count from 1 and row 0 is the
// heading row, so the heading and width arrays are read at c - 1: cQty is 4 and takes entry 3.
void FrmSlip_sale::InitSheets()
{
    Spread& sp = detail();
    // The last column constant doubles as the column count, so a column added after cQtySum must
    // replace it here and in the loop below.
    sp.setMaxCols(cQtySum);
    CommonSpreadDesign(sp, false, false, false, false, false);
    // Only the starting size: AddNewEntryRow adds a row once the lines fill the grid.
    sp.setMaxRows(kMinDetailRows);
    sp.look().selBackColor = kDetailSelColour;
    sp.look().processTab = true;
    // SetTotalFormulas writes its sums in row and column numbers, such as SUM(R1C6:R15C6) for
    // supply over 15 rows.
    sp.look().refStyle = 2;
    const char* heads[] = {"", "품목(규격)", "단위", "수량", "단가", "금액", "세액", "", "", ""};
    const double widths[] = {0, 23, 5, 7, 10, 12, 10, 0, 0, 0};
    for (int c = cKey; c <= cQtySum; ++c) {
        sp.setText(c, 0, u(heads[c - 1]));
        // A width of 0 marks a column that is hidden below, so it is given no width.
        if (widths[c - 1] > 0) sp.setColWidth(c, widths[c - 1]);
    }
    // Hidden but in use: the line key tells a saved line from the new-entry row, whose key is 0,
    // and showTotals reads the supply and VAT sums from row 1 of their columns.
    for (int c : {int(cKey), int(cSupplySum), int(cVatSum), int(cQtySum)}) sp.setColHidden(c, true);
    sp.setColWidth(0, 3);
    SetSpreadNumCol(sp, cQty, g_nDecQty, true, -1, true);
    SetSpreadNumCol(sp, cPrice, g_nDecPrice, true, -1, true);
    for (int c : {int(cSupply), int(cVat), int(cSupplySum), int(cVatSum)}) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true);
    SetSpreadNumCol(sp, cQtySum, g_nDecQty, true, -1, true);
    // Locks the whole grid first; UnlockDetailRow then opens single rows, so the empty rows below
    // the new-entry row stay closed to typing.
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
    // Holds the statement's code, which showStoredDocument writes beside the visible cells of a
    // new row.
    ls.setColHidden(lCode, true);
    SetSpreadNumCol(ls, lTotal, g_nDecPrice, true, -1, true);
    // Neighbouring rows of the same date are shown as one cell.
    ls.setColMerge(lDate, true);
    ls.lookChanged();
}

} // namespace statements
