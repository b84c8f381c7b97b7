/*
 * Builds a window that queries trading partners into a four-column grid, lets rows be ticked, and
 * passes the grid to modSMSLink for a text message or for fax and voice. The partner kind, number
 * kinds and filter are read when Refresh_Sheet runs, and changing the partner kind or the filter
 * empties the grid, because the listed rows would no longer match the choice. The tick column
 * holds the selection itself, while m_count is a running total beside it. Mouse, keyboard, block
 * and select-all changes therefore end in tickChanged, and emptying the grid must also zero the
 * count.
 */
#include "tools/FrmTool_SMS.h"

#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "tools/SMSCustomerList.h"
#include "tools/modSMSLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tools {

namespace {
const long kTickColor = RGBWin(254, 254, 186);
const long kWhite = RGBWin(255, 255, 255);
constexpr int kColTick = 1, kColName = 2, kColTel = 3, kColNote = 4;

// Ties the wait cursor to a scope. Qt keeps override cursors on a stack, so each set needs one
// restore, and the destructor supplies it on an early exit or an exception too.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

FrmTool_SMS::FrmTool_SMS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTool_SMS"));
    setWindowTitle(QStringLiteral("문자, 음성, 팩스 전송"));
    buildControls();
    SetFormStyle(this, true);
    // Load: today in both date boxes, the look-up box empty and filtered by the partner kind.
    hmDate->SetText1(Today().toString(QStringLiteral("yyyy-MM-dd")));
    hmDate->SetText2(Today().toString(QStringLiteral("yyyy-MM-dd")));
    hdDate->SetText(Today().toString(QStringLiteral("yyyy-MM-dd")));
    fbCust->setText(QString());
    fbCust->setCode(QString());
    // The filter value is set here because the radio buttons get their first choice before their
    // signals are connected, so custTypeChosen has not run yet.
    fbCust->setFilterVal(QString::number(chosenCustType()));
    setupGrid();
    // A twip is 1/1440 inch, so at 96 pixels per inch 6765 by 9165 twips comes to 451 by 611
    // pixels.
    setFixedSize(TwipsToPx(6765), TwipsToPx(9165));
}

// The raw control pointers need no delete here: the controls hang under this widget in Qt's parent
// tree and are destroyed with it.
FrmTool_SMS::~FrmTool_SMS() = default;

spread::Spread& FrmTool_SMS::sheet() { return spList->spread(); }

// Creates the controls first, then the layouts, and the connections last. That order matters: the
// initial setChecked calls come before spList exists, and a connected handler would reach the grid
// through a null pointer.
void FrmTool_SMS::buildControls()
{
    auto* custFrame = new QGroupBox(QStringLiteral("거래구분"), this);
    custFrame->setObjectName(QStringLiteral("fraCustType"));
    auto* custLay = new QHBoxLayout(custFrame);
    const char* custCaptions[2] = {"매입", "매출"};
    // The three option sets stay independent because radio buttons exclude each other only among
    // siblings, and each set has its own group box as parent.
    for (int i = 0; i < 2; ++i) {
        optCustType[i] = new QRadioButton(QString::fromUtf8(custCaptions[i]), custFrame);
        MakeCtlArrayMember(optCustType[i], QStringLiteral("optCustType"), i);
        custLay->addWidget(optCustType[i]);
    }
    optCustType[1]->setChecked(true);

    auto* phoneFrame = new QGroupBox(QStringLiteral("번호종류"), this);
    phoneFrame->setObjectName(QStringLiteral("fraPhoneType"));
    auto* phoneLay = new QHBoxLayout(phoneFrame);
    const char* phoneCaptions[3] = {"핸드폰", "일반전화", "팩스"};
    for (int i = 0; i < 3; ++i) {
        chkPhoneType[i] = new QCheckBox(QString::fromUtf8(phoneCaptions[i]), phoneFrame);
        MakeCtlArrayMember(chkPhoneType[i], QStringLiteral("chkPhoneType"), i);
        phoneLay->addWidget(chkPhoneType[i]);
    }
    chkPhoneType[0]->setChecked(true);

    auto* filterFrame = new QGroupBox(QStringLiteral("검색조건"), this);
    filterFrame->setObjectName(QStringLiteral("fraFilter"));
    auto* filterLay = new QGridLayout(filterFrame);
    const char* filterCaptions[3] = {"전  체:", "기념일:", "거래일:"};
    for (int i = 0; i < 3; ++i) {
        optFilter[i] = new QRadioButton(QString::fromUtf8(filterCaptions[i]), filterFrame);
        MakeCtlArrayMember(optFilter[i], QStringLiteral("optFilter"), i);
        filterLay->addWidget(optFilter[i], i, 0);
    }
    optFilter[0]->setChecked(true);
    fbCust = new ucFindBox(filterFrame);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setFindType(ucFindBox::Customer);
    hmDate = new ZRTerm(filterFrame);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hdDate = new ZRDateAdv(filterFrame);
    hdDate->setObjectName(QStringLiteral("hdDate"));
    auto* dealLabel = new QLabel(QStringLiteral("이후 무거래(명세표 기준)"), filterFrame);
    MakeCtlArrayMember(dealLabel, QStringLiteral("Label1"), 0);
    hmDate->setMinimumWidth(300);
    hdDate->setMinimumWidth(140);
    filterLay->addWidget(fbCust, 0, 1, 1, 2);
    filterLay->addWidget(hmDate, 1, 1, 1, 2, Qt::AlignLeft);
    filterLay->addWidget(hdDate, 2, 1);
    filterLay->addWidget(dealLabel, 2, 2);
    filterLay->setColumnStretch(2, 1);

    chkAllSel = new QCheckBox(QStringLiteral("전체선택(&A)"), this);
    chkAllSel->setObjectName(QStringLiteral("chkAllSel"));
    auto* countLabel = new QLabel(QStringLiteral("선택수:"), this);
    MakeCtlArrayMember(countLabel, QStringLiteral("Label1"), 1);
    lblCountRec = new QLabel(QStringLiteral("000"), this);
    lblCountRec->setObjectName(QStringLiteral("lblCountRec"));
    lblCountRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCountRec->setMinimumWidth(40);

    btnQuery = new QPushButton(QStringLiteral("조회 F5"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    const char* sendCaptions[2] = {"문자전송", "팩스/음성"};
    for (int i = 0; i < 2; ++i) {
        BtnSend[i] = new QPushButton(QString::fromUtf8(sendCaptions[i]), this);
        MakeCtlArrayMember(BtnSend[i], QStringLiteral("BtnSend"), i);
    }
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    spList = new SpreadView(this);
    spList->setObjectName(QStringLiteral("spList"));

    auto* top = new QHBoxLayout;
    top->addWidget(custFrame);
    top->addWidget(phoneFrame, 1);
    auto* mid = new QHBoxLayout;
    mid->addWidget(chkAllSel);
    mid->addStretch();
    mid->addWidget(countLabel);
    mid->addWidget(lblCountRec);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnQuery);
    bottom->addStretch();
    bottom->addWidget(BtnSend[0]);
    bottom->addWidget(BtnSend[1]);
    bottom->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(filterFrame);
    outer->addLayout(mid);
    outer->addWidget(spList, 1);
    outer->addLayout(bottom);

    // One choice toggles two buttons, the old one off and the new one on. Only the one going on is
    // handled, so the reset runs once per change.
    for (int i = 0; i < 2; ++i)
        connect(optCustType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) custTypeChosen(i);
        });
    for (int i = 0; i < 3; ++i)
        connect(optFilter[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) filterChosen(i);
        });
    // Uses clicked, not toggled, so only a user's click starts this. Rows already in the wanted
    // state are skipped; an unticked cell may hold "" or "0", and both compare as not ticked.
    connect(chkAllSel, &QCheckBox::clicked, this, [this] {
        const QString value = chkAllSel->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        Spread& sp = sheet();
        for (int row = 1; row <= sp.maxRows(); ++row)
            if ((sp.text(kColTick, row) == QLatin1String("1")) != chkAllSel->isChecked()) SetTick(row, value);
    });
    connect(btnQuery, &QPushButton::clicked, this, &FrmTool_SMS::Refresh_Sheet);
    // The button index goes along as the last argument: 0 for the text message button, 1 for fax
    // and voice.
    for (int i = 0; i < 2; ++i)
        connect(BtnSend[i], &QPushButton::clicked, this,
                [this, i] { modSMSLink::TransFromSpread(sheet(), kColTick, kColName, kColTel, i); });
    // Inside an MDI area the surrounding frame is what has to close; without one the widget closes
    // itself.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
        else close();
    });
    // Key preview: F5 queries wherever the focus is.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is this widget and its children, so F5 pressed in a different window
    // does not start a query here.
    connect(f5, &QShortcut::activated, this, &FrmTool_SMS::Refresh_Sheet);

    Spread& sp = spList->spread();
    // For a click on the check box the grid has already stored the new value, so this goes
    // straight to tickChanged. Going through FlipTick would turn the tick back.
    connect(&sp, &Spread::ButtonClicked, this, [this](int col, int row, int) {
        if (col == kColTick) tickChanged(row);
    });
    // The tick column is left out because its check box handles clicks itself, and a flip on top
    // would undo them. Row 0 is the heading.
    connect(&sp, &Spread::DblClick, this, [this](int, int row) {
        if (sheet().activeCol() != kColTick && row >= 1) FlipTick(row);
    });
    // 32 is Space and 13 is Enter. The key is written back as 0 through the reference once it has
    // been used for the flip.
    connect(&sp, &Spread::KeyDown, this, [this](int& key, int) {
        const Spread& s = sheet();
        if ((key == 32 || key == 13) && s.activeCol() != kColTick && s.activeRow() >= 1 && s.activeRow() <= s.maxRows()) {
            FlipTick(s.activeRow());
            key = 0;
        }
    });
    // Each row is flipped on its own, so a mixed block stays mixed: ticks 1, 0, 1 become 0, 1, 0.
    // Rows outside the list are dropped by SetTick.
    connect(&sp, &Spread::BlockSelected, this, [this](int, int row, int col2, int row2) {
        for (int r = row; r <= row2; ++r) FlipTick(r);
        sheet().setActiveCell(col2, row2);
    });
}

void FrmTool_SMS::setupGrid()
{
    Spread& sp = sheet();
    sp.setMaxCols(4);
    CheckSpreadDesign(sp, kColTick, true, false);
    spread::CellTypeDef tick;
    tick.kind = spread::CellTypeCheckBox;
    // Row -1 addresses the whole column and row 0 the heading. Refresh_Sheet sets no cell types
    // and relies on this format for the rows it adds.
    sp.setCellType(kColTick, -1, tick);
    sp.setHAlign(kColTick, -1, spread::HAlignCenter);
    sp.setText(kColTick, 0, QStringLiteral("S"));
    sp.setText(kColName, 0, QStringLiteral("거래처명"));
    sp.setText(kColTel, 0, QStringLiteral("전화번호"));
    sp.setText(kColNote, 0, QStringLiteral("비고"));
    sp.setColWidth(0, 4);
    sp.setColWidth(kColTick, 3);
    sp.setColWidth(kColName, 15);
    sp.setColWidth(kColTel, 18);
    sp.setColWidth(kColNote, 10);
    sp.setHAlign(kColNote, -1, spread::HAlignRight);
    sp.lookChanged();
}

int FrmTool_SMS::chosenCustType() const { return optCustType[0]->isChecked() ? 0 : 1; }

int FrmTool_SMS::chosenFilter() const
{
    for (int i = 0; i < 3; ++i)
        if (optFilter[i]->isChecked()) return i;
    return 0;
}

// Rows and count go together: ticks vanish with their rows, and a count left standing would be
// wrong from then on.
void FrmTool_SMS::clearGrid()
{
    sheet().setMaxRows(0);
    setCount(0);
}

// Empties the grid itself instead of leaving it to filterChosen, which does not run when the first
// filter is already chosen. Otherwise, for index 0, checking that filter also resets the fourth
// column's heading.
void FrmTool_SMS::custTypeChosen(int index)
{
    fbCust->setText(QString());
    fbCust->setCode(QString());
    fbCust->setFilterVal(QString::number(index));
    clearGrid();
    // Anniversaries and last deals are kept for sales partners only.
    if (index == 0) optFilter[0]->setChecked(true);
    optFilter[1]->setEnabled(index == 1);
    optFilter[2]->setEnabled(index == 1);
}

// The fourth column shows a different value per filter, so the old rows go before its heading and
// alignment change. Amounts align right, dates are centred.
void FrmTool_SMS::filterChosen(int index)
{
    clearGrid();
    Spread& sp = sheet();
    const char* headers[3] = {"비 고", "기념일", "최종거래일"};
    sp.setText(kColNote, 0, QString::fromUtf8(headers[index]));
    sp.setHAlign(kColNote, -1, index == 0 ? spread::HAlignRight : spread::HAlignCenter);
    sp.lookChanged();
}

void FrmTool_SMS::setCount(int n)
{
    m_count = n;
    lblCountRec->setText(QString::number(n));
}

// Must be called exactly once per real change and after the cell holds its new value, since the
// cell decides the direction. With a count of 3, a row now reading "1" gives 4, and one now
// cleared gives 2.
void FrmTool_SMS::tickChanged(int row)
{
    Spread& sp = sheet();
    const bool ticked = sp.text(kColTick, row) == QLatin1String("1");
    setCount(m_count + (ticked ? 1 : -1));
    sp.setBlockBackColor(1, row, sp.maxCols(), row, ticked ? kTickColor : kWhite);
}

// Compares the state before and after, so setting the same state again, or "" over "0", leaves
// count and colour alone. Rows outside 1 to maxRows are ignored.
void FrmTool_SMS::SetTick(int row, const QString& value)
{
    Spread& sp = sheet();
    if (row < 1 || row > sp.maxRows()) return;
    const bool was = sp.text(kColTick, row) == QLatin1String("1");
    sp.setText(kColTick, row, value);
    if (was != (value == QLatin1String("1"))) tickChanged(row);
}

void FrmTool_SMS::FlipTick(int row)
{
    SetTick(row, sheet().text(kColTick, row) == QLatin1String("1") ? QString() : QStringLiteral("1"));
}

// Drawing is off while the rows are replaced. The lines after the catch turn it on again, so they
// also run when the query fails with a standard exception.
void FrmTool_SMS::Refresh_Sheet()
{
    WaitCursor wait;
    Spread& sp = sheet();
    sp.setReDraw(false);
    sp.setMaxRows(0);
    m_count = 0;
    try {
        SMSListQuery q;
        q.officeCode = g_nOfficeCode;
        q.custType = chosenCustType();
        // Partner kind 0 takes filter 0 whatever the buttons say, in line with custTypeChosen,
        // which disables the other two for it.
        q.filter = q.custType == 0 ? 0 : chosenFilter();
        q.custCode = fbCust->code();
        q.annivFrom = hmDate->Text1();
        q.annivTo = hmDate->Text2();
        q.dealDate = hdDate->Text();
        RecordsetPtr rs;
        const long n = GetRecordset(rs, SMSListSQL(q));
        const int rows = rs ? rs->RecordCount() : 0;
        sp.setMaxRows(rows);
        // The notice needs an empty result that is not an error: a negative return from
        // GetRecordset suppresses it, as does a hidden window.
        if (rows == 0 && n >= 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
        const QString balance = SMSBalanceColumn(q.custType);
        const bool mobile = chkPhoneType[0]->isChecked(), phone = chkPhoneType[1]->isChecked(),
                   fax = chkPhoneType[2]->isChecked();
        // Raised before use, so the first record lands in row 1, below the heading.
        int row = 0;
        if (rs) {
            for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
                ++row;
                sp.setText(kColName, row, (*rs)[QStringLiteral("compname")]);
                sp.setText(kColTel, row,
                           SMSPhoneNumbers((*rs)[QStringLiteral("hpno")], (*rs)[QStringLiteral("telno1")],
                                           (*rs)[QStringLiteral("fax")], mobile, phone, fax));
                QString note;
                // The branch follows q.filter, the value the query was built with, so the note
                // matches the columns asked for.
                switch (q.filter) {
                case 0: note = Decimal::fromText((*rs)[balance]).toString(0, true); break;
                case 1: note = (*rs)[QStringLiteral("opendate")]; break;
                default: note = (*rs)[QStringLiteral("lastdealdate")]; break;
                }
                sp.setText(kColNote, row, note);
            }
            CloseRecordset(rs);
        }
        if (rows > 0) sp.setActiveCell(kColName, 1);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("Refresh_Sheet"), UnitKind::Form, QStringLiteral("FrmTool_SMS"));
    }
    sp.setReDraw(true);
    // Freshly loaded rows carry no ticks; this also brings the label in line, as m_count alone was
    // zeroed above.
    setCount(0);
    if (sp.maxRows() > 0 && isVisible()) spList->setFocus();
}

void FrmTool_SMS::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // In the main window's frame: a fixed border without the maximise button,
    // at the top of the client area, centred across it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !(frame->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)) {
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        // An area 1000 wide and a frame 460 wide give x = 270; an area narrower than the frame
        // gives 0 instead of a negative position.
        if (QWidget* area = frame->parentWidget()) frame->move(std::max(0, (area->width() - frame->width()) / 2), 0);
        frame->show();
    }
}

} // namespace tools
