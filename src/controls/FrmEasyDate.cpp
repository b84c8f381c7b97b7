/*
 * Lets the user set a start and an end date through two date boxes, buttons for ready-made periods
 * and arrows that shift the dates shown. The boxes hold the working values: period buttons and
 * arrows write into them, and okClicked copies their text to the result fields and accepts. A
 * period button runs straight on into okClicked, while an arrow leaves the dialog open for further
 * steps. Closing by the close button rejects, leaving the OK flag and result texts as they were.
 * The period arithmetic itself lies in the dateperiod functions, which take a button's index.
 */
#include "controls/FrmEasyDate.h"

#include "controls/DateBox.h"
#include "controls/DateFrame.h"
#include "controls/DatePeriod.h"
#include "core/text/Today.h"
#include "core/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace dateperiod;

namespace {

// Layout in twips.
constexpr int kWidth = 5970;
constexpr int kHeight = 3510;
constexpr int kTopY = 90;
constexpr int kTopH = 390;
// Row r starts at kRowY0 + r * kRowH: the last row, r = 6, starts at 630 + 2340 = 2970 and ends at
// 3330, inside kHeight.
constexpr int kRowY0 = 630;
constexpr int kRowH = 390;
constexpr int kLabelX = 90;
constexpr int kLabelW = 570;
constexpr int kColX0 = 720;
constexpr int kColW = 1020;
constexpr int kArrowX = 4860;
constexpr int kArrowW = 480;
constexpr int kGap = 30;

QRect tw(int x, int y, int w, int h) { return QRect(TwipsToPx(x), TwipsToPx(y), TwipsToPx(w), TwipsToPx(h)); }

void setFace(QPushButton* b, long bgr)
{
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(ColorFromWin(bgr).name()));
}

void setBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

FrmEasyDate::FrmEasyDate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmEasyDate"));
    setWindowTitle(QStringLiteral("기간 간편설정"));
    setModal(true);
    // Fixed before the separator lines are made, because they take width() as their length.
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight));
    const QDate today = Today();

    for (int i = 0; i < 2; ++i) {
        auto* f = new DateFrame(i, this);
        // The frames start at 90 and 2010 twips; each is 1860 wide, which leaves 60 between them.
        f->setGeometry(tw(kLabelX + i * 1920, kTopY, 1860, kTopH));
        DateBox* box = f->box();
        box->autoTab = true;
        box->allowEmpty = false;
        box->refuseInvalidMove = true;
        box->setText(DateText(today));
        connect(f, &DateFrame::calendarClicked, this, [f] { PickDateFromCalendar(f->box(), f->calendarButton()->height()); });
        m_frames[i] = f;
    }
    m_cmdOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(tw(3960, kTopY, 930, kTopH));
    m_cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(tw(4950, kTopY, 930, kTopH));
    connect(m_cmdOK, &QPushButton::clicked, this, &FrmEasyDate::okClicked);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The etched separator: a grey line with a white one just below it.
    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1_1"));
    line1->setGeometry(0, TwipsToPx(540), width(), 1);
    line1->setStyleSheet(QStringLiteral("background-color: #808080;"));
    auto* line0 = new QFrame(this);
    line0->setObjectName(QStringLiteral("Line1_0"));
    line0->setGeometry(0, TwipsToPx(540) + 1, width(), 1);
    line0->setStyleSheet(QStringLiteral("background-color: #ffffff;"));

    static const char* const rows[7] = {"일", "주", "월", "년", "분기", "반기", "최근"};
    for (int r = 0; r < 7; ++r) {
        auto* l = new QLabel(QString::fromUtf8(rows[r]), this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(r));
        l->setAlignment(Qt::AlignCenter);
        setBold(l);
        l->setGeometry(tw(kLabelX, kRowY0 + r * kRowH, kLabelW, kRowH - kGap));
    }

    const QFont buttonFont(QStringLiteral("GulimChe"), 9);
    // The index i is both the place in the grid and the number passed to QuickPeriod, so the two
    // must stay in step.
    for (int i = 0; i < kQuickPeriodCount; ++i) {
        auto* b = new QPushButton(QuickPeriodCaption(i), this);
        b->setObjectName(QStringLiteral("cmdTermCng_%1").arg(i));
        b->setFont(buttonFont);
        // Qt makes push buttons in a dialog auto-default; turning it off keeps Enter from pressing
        // a period button that would close the dialog at once.
        b->setAutoDefault(false);
        int row, col, span = 1;
        // Five rows of four, then one row of two double-width buttons, then the last row. For
        // example, 13 goes to row 3, column 1; 21 to row 5, column 2, spanning two; 26 to row 6,
        // column 4.
        if (i < 20) { row = i / 4; col = i % 4; }
        else if (i < 22) { row = 5; col = (i - 20) * 2; span = 2; }
        else { row = 6; col = i - 22; }
        const int x = kColX0 + col * kColW;
        // A single button is 1020 - 30 = 990 twips wide, a double one 2010, and the fifth in the
        // last row 960.
        const int w = (col == 4) ? (kArrowW * 2) : span * kColW - kGap;   // the fifth "recent" takes the arrows' place
        b->setGeometry(tw(col == 4 ? kArrowX : x, kRowY0 + row * kRowH, w, kRowH - kGap));
        connect(b, &QPushButton::clicked, this, [this, i] { termClicked(i); });
        m_term[i] = b;
    }
    setFace(m_term[2], 0x0000FF00L);
    setFace(m_term[10], 0x0000FFFFL);
    setFace(m_term[14], 0x00FFFF00L);
    // The quarter and half-year buttons are chosen from the date at construction and stay bold as
    // long as the dialog lives.
    for (int i : {2, 6, 10, 14, QuarterButtonOf(today), HalfButtonOf(today)}) setBold(m_term[i]);

    for (int i = 0; i < kMoveCount; ++i) {
        auto* b = new QPushButton(i % 2 == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), this);
        b->setObjectName(QStringLiteral("cmdMvDate_%1").arg(i));
        b->setAutoDefault(false);
        // Two arrows a row, even indexes on the left: 7 stands in row 3 at 4860 + 480 = 5340
        // twips. Twelve arrows fill rows 0 to 5, leaving the last row free for the wide button.
        b->setGeometry(tw(kArrowX + (i % 2) * kArrowW, kRowY0 + (i / 2) * kRowH, kArrowW - kGap, kRowH - kGap));
        connect(b, &QPushButton::clicked, this, [this, i] { moveClicked(i); });
        m_move[i] = b;
    }
}

DateBox* FrmEasyDate::meDate(int i) const { return m_frames[i]->box(); }

void FrmEasyDate::setText(int i, const QString& text)
{
    // Text that is no date changes neither the result field nor the box, so the two stay in
    // agreement.
    if (!IsDateText(text)) return;
    (i == 0 ? m_text1 : m_text2) = text;
    meDate(i)->setText(text);
}

void FrmEasyDate::setText1(const QString& text) { setText(0, text); }
void FrmEasyDate::setText2(const QString& text) { setText(1, text); }

void FrmEasyDate::termClicked(int index)
{
    // Asks for today afresh, so a dialog left open past midnight counts from the new day.
    const Period p = QuickPeriod(index, Today());
    meDate(0)->setText(DateText(p.start));
    meDate(1)->setText(DateText(p.end));
    okClicked();
}

void FrmEasyDate::moveClicked(int index)
{
    QDate d[2];
    // Both boxes are parsed before either is written: a bad date in the second leaves the first
    // unmoved, and the focus goes to the box at fault.
    for (int i = 0; i < 2; ++i) {
        d[i] = ParseBoxText(meDate(i)->shownText());
        if (!d[i].isValid()) {
            ShowInvalidDateMsg();
            meDate(i)->takeFocus();
            return;
        }
    }
    // The moved dates go to the boxes alone; Text1 and Text2 keep their old values until OK.
    const Period p = MovePeriod(index, d[0], d[1]);
    meDate(0)->setText(DateText(p.start));
    meDate(1)->setText(DateText(p.end));
}

void FrmEasyDate::okClicked()
{
    // Nothing here sets the flag back to false, so it speaks for one use of an instance. The
    // results are filled before accept() closes the dialog.
    m_ok = true;
    m_text1 = meDate(0)->shownText();
    m_text2 = meDate(1)->shownText();
    accept();
}
