// The tax-invoice window's layout: the statutory form drawn behind the paper's
// controls, the controls of the board, the paper and the list placed in
// twips, the grids' set-up, the list growing with the window's width, and the
// side (purchases or sales), which colours the form and swaps the parties'
// blocks.
#include "taxinvoice/FrmSlip_tax.h"

#include "controls/FormHelpers.h"
#include "controls/TabOrder.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "documents/DocumentForm.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "taxinvoice/FrmSlip_tax_Common.h"
#include "taxinvoice/TaxStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace taxinvoice {

using namespace documents;
using namespace taxwindow;

namespace {

// Design widths in characters; the date column is a little wider than its
// design so that "MM-DD" shows whole in this font.
const double kItemWidths[] = {0, 5.2, 19.0, 3.25, 6.75, 9.75, 10.58, 11.0, 0, 0};

// The statutory form behind the paper fields, in red for sales and in blue
// for purchases.
class TaxPaper : public QWidget {
public:
    // Starts with no colour call: until setSales runs the form is red, from m_sales being true by
    // default.
    explicit TaxPaper(QWidget* parent) : QWidget(parent) {}
    // Switches the ink for the next paint. update() only queues a repaint, so calling this several
    // times in a row costs one drawing; sideClicked calls it for each choice of side.
    void setSales(bool sales)
    {
        m_sales = sales;
        update();
    }

protected:
    // Draws the whole form afresh from constants in twips, so nothing here follows the controls
    // that lie on top. A rule or caption moved here needs the matching rectangle in buildPaper
    // moved too, and the reverse.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Red for sales, blue for purchases. The pen set from it colours the text as well as the
        // rules, since drawText uses the current pen.
        const QColor ink = m_sales ? QColor(220, 40, 40) : QColor(40, 60, 220);
        p.setPen(QPen(ink, 1));
        // Every coordinate passes through this conversion, so the constants below can be compared
        // directly with the twips handed to PlaceTwips in buildPaper.
        auto T = [](int twips) { return TwipsToPx(twips); };
        auto line = [&](int x1, int y1, int x2, int y2) { p.drawLine(T(x1), T(y1), T(x2), T(y2)); };
        auto text = [&](int x, int y, int w, int h, const QString& s, int flags = Qt::AlignCenter) {
            p.drawText(QRect(T(x), T(y), T(w), T(h)), flags, s);
        };
        // Right and bottom edge of the frame. buildPaper makes the paper 8115 by 5835, so 8085 and
        // 5805 leave a margin of 30 twips on each side, like the 30 at the left and top.
        const int R = 8085, B = 5805;
        // drawRect takes a width and a height, not a second corner: 30 + (8085 - 30) ends at 8085.
        p.drawRect(T(30), T(30), T(R - 30), T(B - 30));
        // Title and the numbers.
        p.setFont(DocFont("굴림", 16, true));
        text(1700, 60, 3900, 520, QStringLiteral("세 금 계 산 서"));
        p.setFont(DocFont("굴림", 7.5));
        line(6200, 30, 6200, 620);
        line(6200, 330, R, 330);
        // The gaps between these captions are the number boxes of buildPaper: a box from 6930 with
        // width 400 ends at 7330, where 권 begins, and one from 7515 ends at 7915, where 호 begins.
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
        // Edges of the four caption rows. Row i runs from rows[i] to rows[i + 1], so the heights
        // are 410, 400, 370 and 580; the last is tall enough for the wrapped labels.
        const int rows[] = {top, 1030, 1430, 1800, bottom};
        // The inner rules begin at 330 and 4255, right of the narrow strips that carry the
        // vertical party titles, so those strips stay undivided from 620 to 2380.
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
        // The line breaks in the string make the title read downwards. These titles are painted
        // and stay where they are when swapBlocks exchanges the controls over them.
        text(30, top, 300, bottom - top, QStringLiteral("공\n급\n자"));
        text(3960, top, 295, bottom - top, QStringLiteral("공\n급\n받\n는\n자"));
        // Date, blanks, supply, VAT, remark.
        p.setFont(DocFont("굴림", 7.5));
        line(30, bottom, R, bottom);
        // Stops at 6000 so that the remark keeps one undivided box from 2380 to 2980, into which
        // buildPaper puts the text field.
        line(30, 2600, 6000, 2600);
        // The verticals part the date, the blanks, the supply, the VAT and the remark, in that
        // order from the left.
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
        // 75 is the left edge that buildPaper gives the item grid; the headings have to start from
        // the same place to stand over its columns.
        int x = 75 + PxToTwips(3);
        // Begins at 1 because entry 0 of kItemWidths belongs to the hidden line number, and ends
        // at 7 because the last two entries belong to the hidden sums. So c = 1 pairs the width
        // 5.2 with 월일.
        for (int c = 1; c <= 7; ++c) {
            // Takes the widths that InitSheets gives the grid, so a change in kItemWidths moves
            // heading and column together.
            const int w = PxToTwips(spread::colWidthToPx(kItemWidths[c]));
            text(x, 2980, w, 215, u(heads[c - 1]));
            x += w;
        }
        line(30, 4755, R, 4755);
        // Total and claim / receipt.
        line(30, 5100, R, 5100);
        // The last of these, 6900, is also where the rule at 5330 ends; right of it lies one tall
        // box for the sentence around the claim and receipt choice.
        const int bottomCols[] = {1500, 2700, 3900, 5100, 6900};
        for (int bx : bottomCols) line(bx, 5100, bx, B);
        line(30, 5330, 6900, 5330);
        text(30, 5100, 1470, 230, QStringLiteral("합계금액"));
        text(1500, 5100, 1200, 230, QStringLiteral("현 금"));
        text(2700, 5100, 1200, 230, QStringLiteral("수 표"));
        text(3900, 5100, 1200, 230, QStringLiteral("어 음"));
        text(5100, 5100, 1800, 230, QStringLiteral("외상미수금"));
        // This text and the one after it leave a gap between 7120 and 7780, which the two optRecv
        // buttons fill to complete the sentence.
        text(6900, 5100, 220, B - 5100, QStringLiteral("이\n금\n액\n을"));
        text(7780, 5100, 300, B - 5100, QStringLiteral("함"));
    }

private:
    // Agrees with buildRight, which checks the sales button at the start.
    bool m_sales = true;
};

} // namespace

namespace {

// Builds a push button in the common style. The caller may leave out the colour: a default QColor
// is invalid, and the button then keeps its ordinary text colour.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h,
                        const QColor& colour = QColor())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    // Keeps the buttons out of the Tab chain, so Tab goes through the entry fields alone. Code can
    // still give them the focus, as detailAdvance does with the first print button.
    b->setFocusPolicy(Qt::ClickFocus);
    b->setFont(DocFont("굴림", 8.5));
    if (colour.isValid()) SetTextColour(b, colour);
    PlaceTwips(b, x, y, w, h);
    return b;
}

// Builds an empty label at a place in twips; the caller sets the text, at once for fixed captions
// and later for the labels that show data.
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

// Builds a check box with a fixed height of 270 twips; only the width varies with the caption.
QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = 1000)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromUtf8(name));
    PlaceTwips(c, x, y, w, 270);
    return c;
}

} // namespace

// Builds the left half from the outside in: the panel, then the board, then the board's controls
// and the paper. The order matters, because each step is a parent for the next and because later
// siblings are stacked above earlier ones.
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

    // (down to the paper's top edge, which its designed height passes by a pixel)
    auto* logo = makeLabel(picBoard, QStringLiteral("imgLogo"), 210, 105, 2010, 615, DocFont("굴림", 13, true), Qt::AlignCenter);
    logo->setText(QStringLiteral("벨란Soft"));
    SetTextColour(logo, QColor(40, 90, 160));
    makeVatPanel({2280, 135, 1215, 555});
    const char* vat[] = {"VAT포함", "VAT별도"};
    // Index 0 means VAT included and index 1 VAT separate; CalcAmountTax reads OptVat[0] to choose
    // the mode. The buttons stand 255 twips apart, at 30 and 285.
    for (int i = 0; i < 2; ++i) {
        OptVat[i] = new QRadioButton(u(vat[i]), pnlVat);
        MakeCtlArrayMember(OptVat[i], QStringLiteral("OptVat"), i);
        PlaceTwips(OptVat[i], 60, 30 + i * 255, 1140, 240);
    }
    OptVat[0]->setChecked(true);
    // The indexes run against the order on screen: index 1, which clears the content, stands left
    // at 3540, and index 0, which starts a new invoice, right of it at 4380.
    btnNew[1] = makeButton(picBoard, "btnNew", QStringLiteral("내용\n지움"), 3540, 135, 780, 555);
    btnNew[0] = makeButton(picBoard, "btnNew", QStringLiteral("신규등록\n&N"), 4380, 135, 780, 555);
    for (int i = 0; i < 2; ++i) MakeCtlArrayMember(btnNew[i], QStringLiteral("btnNew"), i);
    btnSumSale = makeButton(picBoard, "btnSumSale", QStringLiteral("명세표\n집계"), 5205, 135, 780, 555);
    btnRecDel = makeButton(picBoard, "btnRecDel", QStringLiteral("삭제"), 6030, 135, 1080, 555, Qt::red);
    btnMoveSale = makeButton(picBoard, "btnMoveSale", QStringLiteral("명세표 화면"), 7170, 135, 1080, 555, Qt::blue);

    // Comes before the seal label is made, so that the seal is stacked above the paper.
    buildPaper();

    auto* delCaption = makeLabel(picBoard, QStringLiteral("Label1_4"), 15, 3150 + 720, 240, 735, DocFont("굴림", 7.5), Qt::AlignCenter);
    delCaption->setText(QStringLiteral("한\n줄\n삭\n제"));
    delCaption->setVisible(false);
    // A child of the board, not of the paper, although it lies over the paper's lower left part.
    // It is hidden at the start.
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
    // Just below the box's caption, which at the desktop's font reaches lower
    // than the designed place of the button.
    btnHelp_SMS->move(btnHelp_SMS->x(), std::max(btnHelp_SMS->y(), chkSMS->geometry().bottom() + 1));
    btnNotice_CS = makeButton(picBoard, "btnNotice_CS", QStringLiteral("CS버전\n신청"), 960, 6840, 810, 555, Qt::red);
    btnOptions = makeButton(picBoard, "btnOptions", QStringLiteral("환경\n설정"), 1800, 6840, 570, 555);
    btnSeal = makeButton(picBoard, "btnSeal", QStringLiteral("도장\n등록"), 2400, 6840, 570, 555, Qt::red);
    const char* print[] = {"종이발행 F9", "전자발행(구) F8", "전자발행(신) F7"};
    // Runs from right to left: index 0, paper, stands at 6930 and index 2 at 4140. sideClicked
    // hides indexes 0 and 1 for purchases and leaves index 2 alone, so the indexes must keep their
    // meaning.
    const int printX[] = {6930, 5520, 4140};
    for (int i = 0; i < 3; ++i) {
        btnPrint[i] = makeButton(picBoard, "btnPrint", u(print[i]), printX[i], 6840, 1350, 555);
        MakeCtlArrayMember(btnPrint[i], QStringLiteral("btnPrint"), i);
    }
    SetTextColour(btnPrint[2], Qt::red);
    SetTextColour(btnPrint[0], Qt::blue);
    // Lies on the window itself, over the board.
    chkTaxRegID = makeCheck(this, "chkTaxRegID", QStringLiteral("종사업장"), 4350, 6630, 1080);
    // Its parent is the window, so it is a sibling of the left panel and has to be lifted above it
    // to be seen.
    chkTaxRegID->raise();
}

// Creates the paper and the fields on it. Coordinates of the paper's children count from the
// paper's corner, those of the delete buttons from the board's, which is 180 and 720 further out.
void FrmSlip_tax::buildPaper()
{
    // sideClicked casts picPaper back to TaxPaper without a check, so the widget stored there has
    // to remain of this class.
    auto* paper = new TaxPaper(picBoard);
    picPaper = paper;
    picPaper->setObjectName(QStringLiteral("picPaper"));
    PlaceTwips(picPaper, 180, 720, 8115, 5835);

    for (int i = 0; i < kLines; ++i) {
        // The y is the paper's top, 720, plus the grid's top on it, 3195, plus 390 for each line:
        // 3915 for the first, 4305 for the second. With x 0 and width 180 the buttons fill the
        // strip left of the paper.
        btnRowDel[i] = makeButton(picBoard, "btnRowDel", QStringLiteral("X"), 0, 720 + 3195 + i * 390, 180, 375);
        MakeCtlArrayMember(btnRowDel[i], QStringLiteral("btnRowDel"), i);
        btnRowDel[i]->setToolTip(QStringLiteral("한줄삭제(F4)"));
        // A button is enabled once its line is stored, by SaveDetail or showStoredDocument, and
        // DeleteLine refuses a line whose button is disabled.
        btnRowDel[i]->setEnabled(false);
    }

    lblBType = makeLabel(picPaper, QStringLiteral("lblBType"), 855, 180, 825, 285, DocFont("굴림", 14.25, true), Qt::AlignCenter);
    // Book and number a little wider than their design, so that three digits show whole.
    const int noX[] = {6930, 7515, 6930}, noY[] = {60, 60, 360}, noW[] = {400, 400, 1095};
    for (int i = 0; i < 3; ++i) {
        htInputNo[i] = new ZRText(picPaper);
        MakeCtlArrayMember(htInputNo[i], QStringLiteral("htInputNo"), i);
        htInputNo[i]->setAcceptType(zrtext::Digits);   // digits alone, however they come
        htInputNo[i]->setAlignment(Qt::AlignCenter);
        htInputNo[i]->setFont(DocFont("굴림체", 8));
        htInputNo[i]->setText(QStringLiteral("0"));
        PlaceTwips(htInputNo[i], noX[i], noY[i], noW[i], 255);
    }

    // One label's rectangle in the supplier's block and its partner's in the buyer's block.
    // swapBlocks later exchanges only the x of the two, so y, width and height stay with the
    // label.
    struct Party { int frX, frY, frW, frH, toX, toY, toW, toH; };
    // By the captions painted beneath, entry 0 is the registration number, 1 the person's name, 2
    // and 3 two lines of the address, 4 the 업태 and 5 the 종목. The trade name has no label here, as
    // the office list and the customer box take its place.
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
        // These two have 420 twips of height, so a long text can go on to a second line instead of
        // being cut.
        if (i >= 4 && i <= 5) {
            lblDispFr[i]->setWordWrap(true);
            lblDispTo[i]->setWordWrap(true);
        }
        // Both pairs start hidden, but they are members of the arrays all the same, and swapBlocks
        // moves them with the rest.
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
    // showTotals fills the four labels: 0 the blanks, 1 the supply, 2 the VAT and 3 the grand
    // total. The text of label 0 is also read back by saveFirstLine as the header's blank count.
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
    // Without this, Tab would type a tab character into the remark instead of moving on to the
    // item grid.
    txtInput0->setTabChangesFocus(true);
    PlaceTwips(txtInput0, 6030, 2430 + 180, 1995, 350);

    // The grid fills the space between two painted rules: it begins at 3195, under the headings,
    // and 3195 + 1560 = 4755 is the next rule.
    makeLineGrid({75, 3195, 7965, 1560});

    auto* closing = makeLabel(picPaper, QStringLiteral("Label1_0"), 135, 4860, 7845, 240, DocFont("굴림", 9), Qt::AlignCenter);
    closing->setText(QStringLiteral("===     이     하       여     백     ==="));
    const char* recv[] = {"청구", "영수"};
    // Index 0 is a claim and index 1 a receipt; saveFirstLine stores these same numbers in the
    // header.
    for (int i = 0; i < 2; ++i) {
        optRecv[i] = new QRadioButton(u(recv[i]), picPaper);
        MakeCtlArrayMember(optRecv[i], QStringLiteral("optRecv"), i);
        PlaceTwips(optRecv[i], 7110, 5265 + i * 225, 735, 210);
    }
    optRecv[1]->setChecked(true);

    // The item grid closes the chain. Leaving it is up to detailAdvance, which goes forward to the
    // first print button or back to the date.
    const QList<QWidget*> order = {cboBPlace[0], fbCust, hdField0, txtInput0, spDetl};
    taborder::Set(this, order);
}

// Builds the panel with the list of issued invoices and its filters. The widths are those of the
// design; resizeEvent stretches the panel and the list afterwards.
void FrmSlip_tax::buildRight()
{
    pnlRight = makePanel("pnlRight", 8460, 6720, 8805);
    pnlLabel2 = makeLabel(pnlRight, QStringLiteral("pnlLabel_2"), 45, 45, 3105, 375, font());
    pnlLabel2->setText(QStringLiteral("발행한 계산서 조회(삭제:F4)"));
    SetTitleLabel(pnlLabel2);
    pnlLabel2->setFont(DocFont("굴림", 10, true));
    // The two side buttons get a frame of their own because Qt makes radio buttons with the same
    // parent exclude one another; a separate parent keeps this choice independent.
    auto* bmode = new QFrame(pnlRight);
    bmode->setObjectName(QStringLiteral("pnlBMode"));
    bmode->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(bmode, 3195, 45, 1500, 375);
    const char* sides[] = {"매입", "매출"};
    for (int i = 0; i < 2; ++i) {
        OptBMode[i] = new QRadioButton(u(sides[i]), bmode);
        MakeCtlArrayMember(OptBMode[i], QStringLiteral("OptBMode"), i);
        // Sales, index 1, stands on the left although its index is the higher one. sideClicked
        // takes index 0 as purchases, so the place may change but the index may not.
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
    // The first entry is the heading, which stands for no choice. The other two therefore lie one
    // above the tax type saveFirstLine stores, where 0 is exempt and 1 taxed.
    cboTaxType->addItems({QStringLiteral("구분"), QStringLiteral("면세"), QStringLiteral("과세")});
    PlaceTwips(cboTaxType, 4800, 945, 750, 300);
    btnQuery = makeButton(pnlRight, "btnQuery", QStringLiteral("조회 F5"), 5565, 900, 1095, 375);

    chkSearch = makeCheck(pnlRight, "chkSearch", QStringLiteral("검색시 해당 거래처 자료만"), 135, 1410, 2800);
    makeLabel(pnlRight, QStringLiteral("Label2"), 2970, 1410, 540, 240, font())->setText(QStringLiteral("기간 :"));
    makePeriodList(3510);
    chkRepetition = makeCheck(pnlRight, "chkRepetition", QStringLiteral("중복확인"), 4500, 1395, 1100);
    chkETax = makeCheck(pnlRight, "chkETax", QStringLiteral("전자발행"), 5625, 1395, 1050);
    btnEtaxRemove = makeButton(pnlRight, "btnEtaxRemove", QStringLiteral("전자발행삭제"), 4950, 1710, 1695, 375, Qt::red);

    // The width 6615 is the panel's 6720 less 105, the same difference that resizeEvent keeps.
    makeList(2130, 6615, 6630);
}

// Sets up both grids once the panels exist. In each the column count comes first, as the widths,
// types and hidden columns after it refer to those columns.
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
    // Grid columns count from 1 and the array from 0, hence c - 1. The zero entries are skipped;
    // they belong to the columns hidden just below.
    for (int c = cSeq; c <= cVatSum; ++c)
        if (kItemWidths[c - 1] > 0) sp.setColWidth(c, kItemWidths[c - 1]);
    // Hidden, but in use: cSeq holds the line number that marks a row as stored, and the other two
    // hold the sums that showTotals reads.
    for (int c : {int(cSeq), int(cSupplySum), int(cVatSum)}) sp.setColHidden(c, true);
    // Shares the grid's height among the lines, less one pixel each for the grid line. At 15 twips
    // to the pixel and four lines that is 104 / 4 - 1 = 25.
    sp.setRowHeight(-1, spread::pxToRowHeight(TwipsToPx(1560) / kLines - 1));
    SetSpreadNumCol(sp, cPrice, g_nDecPrice, true, -1, true, false);
    SetSpreadNumCol(sp, cQty, g_nDecQty, true, -1, true, false);
    // Limits the decimals to 0 to 3 for working out the range, so the powers of ten below stay
    // between 3 and 7.
    const int d = qBound(0, g_nDecQty, 3);
    double lo = 1, hi = 1;
    for (int i = 0; i < 6 - d; ++i) lo *= 10;
    for (int i = 0; i < 7 - d; ++i) hi *= 10;
    // Each decimal place costs a digit before the point, and the negative side has one digit less.
    // With 2 decimals lo is 10,000 and hi 100,000, so the range is -9,999 to 99,999; with none it
    // is -999,999 to 9,999,999.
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
        // Row 0 is the heading row, and column 0, given its width after the loop, is the row
        // header.
        ls.setText(c, 0, u(heads[c - 1]));
        ls.setColWidth(c, widths[c - 1]);
    }
    ls.setColWidth(0, 3);
    SetSpreadNumCol(ls, lTotal, g_nDecPrice, true, -1, true, false);
    SetSpreadNumCol(ls, lSerial, 0, true, -1, true, false);
    // Neighbouring rows with the same date show it once, in one merged cell.
    ls.setColMerge(lDate, true);
    // The code stays in the row unseen; showStoredDocument writes it there to tie the row to its
    // invoice.
    ls.setColHidden(lCode, true);
    ls.setColHidden(lAdmit, true);
    ls.lookChanged();
}

// Uses both panels and the list without a check, so they have to be built before the first resize
// event arrives.
void FrmSlip_tax::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The list grows with the window's width.
    const int rightWidth = width() - pnlLeft->width() - TwipsToPx(150) + TwipsToPx(120);
    // A window narrower than the left panel keeps the last size instead of passing on a width of
    // zero or less.
    if (rightWidth <= 0) return;
    pnlRight->resize(rightWidth, pnlRight->height());
    spMast->resize(rightWidth - TwipsToPx(105), spMast->height());
}

// Turns the window to purchases (0) or sales (1): the side, the caption, the customer filter and
// the colours change at once, the layout and the list only while the window is shown.
void FrmSlip_tax::sideClicked(int index)
{
    m_nSide = index == 0 ? kPurchase : kSales;
    lblBType->setText(QLatin1Char('(') + OptBMode[index]->text() + QLatin1Char(')'));
    // Both customer boxes are emptied because their filter changes with the side; a customer
    // chosen under the old filter must not stay behind with its code.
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
    // While the window is hidden, only the colours, captions and filters change. The blocks are
    // not moved and no query runs, so m_bPurchaseLayout still tells where the controls really are.
    if (!isVisible()) return;
    // Swaps only when the present layout differs from the wanted one. Choosing purchases in the
    // sales layout compares false with true and swaps; choosing purchases again compares true with
    // true and leaves the blocks in place.
    if (m_bPurchaseLayout != !sales) swapBlocks();
    Query();
}

// Exchanges the places of the office's and the customer's controls, so that for purchases the
// customer stands in the supplier's block. It is a toggle: a second call restores the first
// layout, so callers must test the flag before.
void FrmSlip_tax::swapBlocks()
{
    m_bPurchaseLayout = !m_bPurchaseLayout;
    // Only x changes hands and each widget keeps its own y. The first x is saved beforehand, as
    // the first move overwrites it.
    auto swapX = [](QWidget* a, QWidget* b) {
        const int ax = a->x();
        a->move(b->x(), a->y());
        b->move(ax, b->y());
    };
    for (int i = 0; i < 8; ++i) swapX(lblDispFr[i], lblDispTo[i]);
    swapX(btnUserEdit, btnCustEdit);
    swapX(cboBPlace[0], fbCust);
}

} // namespace taxinvoice
