/*
 * Runs a grid in which cash-book lines are listed, entered, changed and deleted, each cell being
 * stored as its edit ends. The end of an edit reaches spList_EditMode, which normalises the value,
 * tells an insert from an update by the row, and hands it to RecSave; when the save is refused,
 * the text remembered at the start of the edit goes back into the cell. The last row of the list
 * is the entry row, so a stored entry gets a fresh row below it. The Enter, leave-cell and edit
 * handlers share m_bEnterKey and m_cursorPlaced, and depend on the order in which these are set
 * and read. A reload drops the rows together with the pending insert that belonged to the entry
 * row.
 */
#include "cashbook/FrmSlip_inout.h"
#include "cashbook/CashBookSheet.h"
#include "cashbook/FrmAcnt_sel.h"

#include "controls/CommandGate.h"
#include "controls/FormHelpers.h"
#include "controls/TabOrder.h"
#include "controls/ZRCombo.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/RowWrite.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"
#include "core/text/Today.h"
#include "core/text/mdlCommonVL.h"
#include "core/text/modDate2.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modWinApi.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "printing/cFpPreview.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace cashbook {

namespace {

const QString kUnit = QStringLiteral("FrmSlip_inout");
constexpr int kWidth = 15300;
constexpr int kHeight = 9195;
// The mode values spList_EditMode gets from the grid: 1 as a cell's edit opens, 0 as it closes.
enum ListMode { kEditBegins = 1, kEditEnds = 0 };

// Year first with padded fields: 5 March 2024 gives 2024-03-05.
QString todayText() { return Today().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// The controls must exist before InitSheet, which works on both grids, and the boxes are filled
// last. m_loading stays true until the end, so a choice made by the filling itself starts no
// query.
FrmSlip_inout::FrmSlip_inout(QWidget* parent) : CashListWindow(parent, kUnit, kWidth, kHeight)
{
    setWindowTitle(QStringLiteral("경비 입출 관리"));
    buildLayout();
    SetFormStyle(this, true);
    // Hidden, yet still part of the query: RefreshList reads both boxes, so the filling below has
    // to leave them with a usable choice.
    lblType->setVisible(false);
    cboType->setVisible(false);
    cboSubcode->setVisible(false);
    InitSheet();
    // An error while the boxes are filled is reported and goes no further, so the date and the
    // loading flag below are set in any case.
    try {
        cboType->setCurrentIndex(0);
        ComboList details;
        // Setting the index from code does not raise activated, so the detail list for type 0 is
        // filled here by hand.
        FillSTLDtl(details, 0);
        ShowComboList(cboSubcode, details);
        hmDate->ToDay();
        FillAccountBox(cmbAcnt);
        FillOfficeZRCombo(hcmbBPlace, true);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, kUnit);
    }
    // Other users keep the office the filling left selected; the disabled box is still read by the
    // query and for new lines.
    hcmbBPlace->setEnabled(g_sUserCode == QLatin1String("00"));
    m_lastDate = todayText();
    m_loading = false;
}

FrmSlip_inout::~FrmSlip_inout() = default;

spread::Spread& FrmSlip_inout::list() { return spList->spread(); }
spread::Spread& FrmSlip_inout::total() { return spTotal->spread(); }

// Creates, arranges and connects the controls. Runs once, before InitSheet, which needs spList and
// spTotal.
void FrmSlip_inout::buildLayout()
{
    auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    auto* caption = new QLabel(QStringLiteral("검\n색\n조\n건"), pnlTop);
    caption->setObjectName(QStringLiteral("lblSearch"));
    caption->setAlignment(Qt::AlignCenter);
    hmDate = new ZRTerm(pnlTop);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setFixedSize(hmDate->size());   // the period box keeps its design size in the layout
    hcmbBPlace = new ZRCombo(pnlTop);
    hcmbBPlace->setObjectName(QStringLiteral("hcmbBPlace"));
    hcmbBPlace->setMinimumWidth(TwipsToPx(2200));
    hcmbBPlace->setMinimumHeight(hcmbBPlace->cmbMain()->sizeHint().height());
    cmbAcnt = new QComboBox(pnlTop);
    cmbAcnt->setObjectName(QStringLiteral("cmbAcnt"));
    cmbAcnt->setEditable(true);
    // Typed text stays a search condition and is not added to the list; RefreshList takes the
    // current text, whether or not it is one of the items.
    cmbAcnt->setInsertPolicy(QComboBox::NoInsert);
    cmbAcnt->setMinimumWidth(TwipsToPx(1800));
    ZRTxtDetail = new ZRText(pnlTop);
    ZRTxtDetail->setObjectName(QStringLiteral("ZRTxtDetail"));
    ZRTxtDetail->setMinimumWidth(TwipsToPx(1800));
    ZRTxtDetail->setMinimumHeight(ZRTxtDetail->txtBox()->sizeHint().height());
    const QString options[3] = {QStringLiteral("수입만(&i)"), QStringLiteral("지출만(&O)"), QStringLiteral("수입지출(&A)")};
    for (int i = 0; i < 3; ++i) {
        optGubun[i] = new QRadioButton(options[i], pnlTop);
        MakeCtlArrayMember(optGubun[i], QStringLiteral("optGubun"), i);
        // Reached by the mouse or the shortcut letter; Tab passes over the options.
        optGubun[i]->setFocusPolicy(Qt::ClickFocus);
    }
    // Option 2 means both directions: RefreshList takes 0 as income only, 1 as outlay only and the
    // remaining case as both.
    optGubun[2]->setChecked(true);
    lblType = label(pnlTop, QStringLiteral("구분:"));
    lblType->setObjectName(QStringLiteral("lblType"));
    cboType = new QComboBox(pnlTop);
    cboType->setObjectName(QStringLiteral("cboType"));
    // The position is the value: the index goes to the query as its type and to FillSTLDtl, so 통장
    // counts as 2. Reordering the items changes what is queried.
    cboType->addItems({QStringLiteral("전체"), QStringLiteral("현금"), QStringLiteral("통장"), QStringLiteral("카드")});
    cboSubcode = new QComboBox(pnlTop);
    cboSubcode->setObjectName(QStringLiteral("cboSubcode"));
    btnQuery = MakeButton(pnlTop, "btnQuery", QStringLiteral("조회 F5"));
    btnAccount = MakeButton(pnlTop, "btnAccount", QStringLiteral("계정 F6"));
    btnPrint = MakeButton(pnlTop, "btnPrint", QStringLiteral("인쇄 F7"));
    btnExcel = MakeButton(pnlTop, "btnExcel", QStringLiteral("엑셀 F8"));
    btnRecDel = MakeButton(pnlTop, "btnRecDel", QStringLiteral("삭제 F4"));
    SetRedCaption(btnRecDel);
    btnList = MakeButton(pnlTop, "btnList", QStringLiteral("현황 (&L)"));
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C"));
    // Closing checks no box: the button never takes the focus, nor does its
    // click leave the box being typed in. A cell's edit the window's closing
    // ends itself, as every way of closing it does (the grid, SpreadView).
    btnClose->setFocusPolicy(Qt::NoFocus);
    commandgate::MarkReadsNoBox(btnClose);
    // Nor do the commands' buttons on the press: each command ends the edit
    // itself, and what that tells stops it, by the button as by its key.
    for (QPushButton* b : {btnQuery, btnAccount, btnPrint, btnExcel, btnRecDel}) b->setFocusPolicy(Qt::NoFocus);

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(label(pnlTop, QStringLiteral("기간:")));
    conditions->addWidget(hmDate);
    conditions->addWidget(label(pnlTop, QStringLiteral("사업장:")));
    conditions->addWidget(hcmbBPlace);
    conditions->addWidget(label(pnlTop, QStringLiteral("계정:")));
    conditions->addWidget(cmbAcnt);
    conditions->addWidget(label(pnlTop, QStringLiteral("내역:")));
    conditions->addWidget(ZRTxtDetail);
    conditions->addStretch();
    auto* commands = new QHBoxLayout;
    for (QRadioButton* o : optGubun) commands->addWidget(o);
    commands->addWidget(lblType);
    commands->addWidget(cboType);
    commands->addWidget(cboSubcode);
    commands->addStretch();
    for (QPushButton* b : {btnQuery, btnAccount, btnPrint, btnExcel, btnRecDel, btnList, btnClose}) commands->addWidget(b);
    auto* rows = new QVBoxLayout;
    rows->addLayout(conditions);
    rows->addLayout(commands);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->addWidget(caption);
    top->addLayout(rows, 1);

    spList = makeListPanel(pnlList, false);
    // The book is listed as the window opens: it starts there.
    taborder::SetStart(this, {spList});

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    spTotal = new spread::SpreadView(pnlBottom);
    spTotal->setObjectName(QStringLiteral("spTotal"));
    spTotal->horizontalHeader()->setVisible(false);
    spTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still scrolls: InitSheet drives it from the list's bar, which keeps
    // the totals under their columns.
    spTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spTotal->setFocusPolicy(Qt::NoFocus);
    auto* bottomLay = new QVBoxLayout(pnlBottom);
    bottomLay->setContentsMargins(2, 0, 2, 2);
    bottomLay->addWidget(spTotal);

    stackPanels({pnlTop, pnlList, pnlBottom}, pnlList);

    connect(btnQuery, &QPushButton::clicked, this, &FrmSlip_inout::queryAfterEdit);
    connect(btnAccount, &QPushButton::clicked, this, &FrmSlip_inout::ShowAccounts);
    connect(btnPrint, &QPushButton::clicked, this, &FrmSlip_inout::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &FrmSlip_inout::ExportList);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmSlip_inout::RecDelete);
    connect(btnList, &QPushButton::clicked, this, &FrmSlip_inout::ShowReport);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Going from one option to another toggles two buttons but clicks only one, so clicked gives a
    // single query.
    for (QRadioButton* o : optGubun) connect(o, &QRadioButton::clicked, this, [this] { RefreshList(); });
    connect(hcmbBPlace, &ZRCombo::Click, this, [this] {
        if (!m_loading && isVisible()) RefreshList();
    });
    // A new type only refills the detail box; the list stays as it is until the next query.
    connect(cboType, &QComboBox::activated, this, [this](int index) {
        ComboList details;
        FillSTLDtl(details, index);
        ShowComboList(cboSubcode, details);
    });
    wireKeys();
}

void FrmSlip_inout::wireKeys()
{
    // The function keys work also while a cell is being edited.
    addKey(Qt::Key_F4, [this] { RecDelete(); });
    addKey(Qt::Key_F5, [this] { queryAfterEdit(); });
    addKey(Qt::Key_F6, [this] { ShowAccounts(); });
    addKey(Qt::Key_F7, [this] { PrintList(); });
    addKey(Qt::Key_F8, [this] { ExportList(); });
}

// Sets up the list first, then the total grid, which is built from the list, and last the signals
// that keep the two in step.
void FrmSlip_inout::InitSheet()
{
    spread::Spread& sp = list();
    CommonSpreadDesign(sp, false, true, false, true, true);
    sp.setMaxCols(SlipColCount);
    const QString headers[] = {QStringLiteral("Key"),  QStringLiteral("일자"),     QStringLiteral("구분코드"),
                               QStringLiteral("구분"), QStringLiteral("상세구분코드"), QStringLiteral("상세구분"),
                               QStringLiteral("계정"), QStringLiteral("내역"),     QStringLiteral("지출"),
                               QStringLiteral("수입"), QStringLiteral("잔액"),     QStringLiteral("수입합계"),
                               QStringLiteral("지출합계")};
    // Row 0 holds the headings. Columns count from 1 and the array from 0, so column 1 takes
    // headers[0].
    for (int c = 1; c <= SlipColCount; ++c) sp.setText(c, 0, headers[c - 1]);
    const struct {
        int col;
        double width;
    } widths[] = {{SlipDate, 9.5},  {SlipTypeCode, 7.75}, {SlipType, 4.25},    {SlipSub, 12},     {SlipAcnt, 17.75},
                  {SlipDetail, 25.75}, {SlipOutlay, 17.5}, {SlipIncome, 17.5}, {SlipBalance, 17.5}};   // amounts of fifteen digits
    for (const auto& w : widths) sp.setColWidth(w.col, w.width);
    // The type and detail names are hidden; their widths go to the account and the description.
    sp.setColWidth(SlipDetail, sp.colWidth(SlipDetail) + sp.colWidth(SlipType));
    // With the widths above the description becomes 25.75 + 4.25 = 30 and the account 17.75 + 12 =
    // 29.75.
    sp.setColWidth(SlipAcnt, sp.colWidth(SlipAcnt) + sp.colWidth(SlipSub));
    // Hidden columns still carry data: the key of a new line is written to SlipKey, and the two
    // sum columns feed the total grid.
    for (int c : {int(SlipKey), int(SlipTypeCode), int(SlipType), int(SlipSubCode), int(SlipSub), int(SlipIncomeSum),
                  int(SlipOutlaySum)})
        sp.setColHidden(c, true);
    // Row -1 addresses the whole column. On a locked cell onEnterKey runs no edit and only moves
    // on.
    sp.setLock(SlipType, -1, true);
    sp.setLock(SlipBalance, -1, true);
    // Relies on outlay, income, balance and the two sums standing side by side in the column
    // order; a column put between them would be formatted as a number too.
    for (int c = SlipOutlay; c <= SlipOutlaySum; ++c) SetSpreadNumCol(sp, c, g_nDecAmount, true, -1, true);
    // Equal dates in neighbouring rows are drawn as one cell. The restricted columns merge only
    // where the column before them is merged as well, so equal accounts do not run together across
    // different dates.
    sp.setColMergeMode(SlipDate, spread::MergeAlways);
    for (int c = SlipTypeCode; c <= SlipAcnt; ++c) sp.setColMergeMode(c, spread::MergeRestricted);

    spread::Spread& tot = total();
    InitTotalSpread(tot, sp, SlipDate);
    SetSpreadNumCol(tot, SlipIncome, g_nDecAmount, true, -1, true);
    SetSpreadNumCol(tot, SlipOutlay, g_nDecAmount, true, -1, true);
    tot.setColHeadersShow(false);
    // Room for exactly one row: with a row of 20 pixels and a frame of 1, the height is 20 + 2 + 1
    // = 23.
    spTotal->setFixedHeight(spread::rowHeightToPx(tot.rowHeight(1)) + 2 * spTotal->frameWidth() + 1);

    connect(&sp, &spread::Spread::EditMode, this, &FrmSlip_inout::spList_EditMode);
    connect(&sp, &spread::Spread::LeaveCell, this, &FrmSlip_inout::onLeaveCell);
    // The key comes by reference, so that onEnterKey can set it to 0 and take Enter over from the
    // grid.
    connect(&sp, &spread::Spread::KeyDown, this, [this](int& key, int) {
        if (key == vbkey::vbKeyReturn) onEnterKey(key);
    });
    // The sums follow every load, insert, change and deletion into the total grid.
    connect(&sp, &spread::Spread::Change, this, [this](int col, int row) {
        // The sums of the whole list are taken from row 1 alone; changes in other rows are of no
        // interest here.
        if (row != 1) return;
        if (col == SlipIncomeSum) total().setText(SlipIncome, 1, list().text(SlipIncomeSum, 1));
        else if (col == SlipOutlaySum) total().setText(SlipOutlay, 1, list().text(SlipOutlaySum, 1));
    });
    watchGrid(spList);
    connect(&sp, &spread::Spread::ColWidthChange, this, [this](int col1, int col2) {
        // The two ends may come in either order, and column 0, the row heading, is left out: a
        // change reported as 5 to 3 copies the widths of 3, 4 and 5.
        for (int c = std::max(1, std::min(col1, col2)); c <= std::max(col1, col2); ++c)
            total().setColWidth(c, list().colWidth(c));
    });
    connect(spList->horizontalScrollBar(), &QScrollBar::valueChanged, spTotal->horizontalScrollBar(), &QScrollBar::setValue);
}

// Drops all rows and loads them again by the conditions in the controls. m_lastDate goes along, so
// the new entry row starts with the date used last.
void FrmSlip_inout::RefreshList()
{
    WaitCursor wait;
    // The list shows what the server holds: the entry row is a new one.
    m_entryPending.clear();
    spread::Spread& sp = list();
    sp.setMaxRows(0);
    sp.setReDraw(false);
    SlipConditions c;
    // The index is -1 when nothing is selected; that is queried as 0, 전체.
    c.type = std::max(0, cboType->currentIndex());
    c.subcode = CmbGetData(cboSubcode, 0);
    c.from = hmDate->Text1();
    c.to = hmDate->Text2();
    c.account = cmbAcnt->currentText();
    c.detail = ZRTxtDetail->Text();
    c.office = GetZRComboItemData(hcmbBPlace, 0);
    c.kind = optGubun[0]->isChecked() ? kSlipIncomeOnly : optGubun[1]->isChecked() ? kSlipOutlayOnly : kSlipBoth;
    long n = 0;
    try {
        // An error is reported and not passed on, so the lines below still run and the grid's
        // drawing is switched on again.
        n = LoadCashBook(sp, c, m_names, m_lastDate);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("RefreshList"), UnitKind::Form, kUnit);
    }
    if (n == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    SetFocusSafe(spList);
    sp.setReDraw(true);
}

// Handles both ends of a cell's edit. The opening only remembers the old text; the closing checks
// the value, then inserts from the entry row or updates a stored line. Each refusal writes
// m_oldText back, so the grid does not show a value that was not accepted.
void FrmSlip_inout::spList_EditMode(int col, int row, int mode, bool changeMade)
{
    spread::Spread& sp = list();
    if (mode == kEditBegins) {
        // The Enter flag is cleared with each new edit, which is why onEnterKey sets it only after
        // the edit has begun.
        m_oldText = sp.editStartText();
        m_bEnterKey = false;
        return;
    }
    try {
        QString newText = sp.text(col, row);
        // An unchanged edit normally ends here. The exception is Enter on an empty account, which
        // goes on to pickAccount and so opens the choice of accounts. An empty description gets
        // past this line too, but ends at the comparison with the old text further down.
        if (!changeMade && !(newText.isEmpty() && m_bEnterKey && (col == SlipAcnt || col == SlipDetail))) return;
        if (col == SlipDate) {
            // A copy, because MyFormatDate rewrites its argument; the cell gets the result only
            // when the date was accepted.
            QString date = newText;
            if (!MyFormatDate(date)) {
                sp.setText(col, row, m_oldText);
                return;
            }
            sp.setText(col, row, date);
            m_lastDate = date;
            newText = date;
        } else if (col == SlipAcnt) {
            QString name;
            // The search uses the text still standing in the cell, so the old text may go back
            // only after it.
            if (!pickAccount(row, name)) {
                placeCursor(col, row);
                sp.setText(col, row, m_oldText);
                return;
            }
            sp.setText(col, row, name);
            newText = name;
        }
        // Compared after normalising: an account typed in part that leads back to the same name
        // causes no save.
        if (newText == m_oldText) return;

        // Only an account turns the entry row into a line. Amounts and descriptions typed before
        // it are refused, and the cursor is sent to the account.
        if (row == sp.maxRows()) {
            if (col == SlipDetail || col == SlipOutlay || col == SlipIncome) {
                ShowInfoMsg(QStringLiteral("계정을 먼저 입력하세요."));
                placeCursor(SlipAcnt, row);
                sp.setText(col, row, m_oldText);
            } else if (col == SlipAcnt) {
                long code = 0;
                if (RecSave(code, col, row, newText, 1)) {
                    // RecSave may have moved row down by one, so the key goes to the row as it
                    // stands now. The new entry row added next makes this one an ordinary line,
                    // whose later edits are updates.
                    sp.setText(SlipKey, row, QString::number(code));
                    AddEntryRow(sp, m_lastDate);
                } else {
                    sp.setText(col, row, m_oldText);
                }
            }
            // A date stays in the grid until the line is inserted with it.
            return;
        }
        long code = GetRowCode(sp, row);
        if (RecSave(code, col, row, newText, 2)) {
            // Only the two amounts affect the running balance, and only a row with a positive key
            // is a stored line.
            if ((col == SlipOutlay || col == SlipIncome) && code > 0) CalcBalance(sp, row);
        } else {
            sp.setText(col, row, m_oldText);
        }
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("spList_EditMode"), UnitKind::Form, kUnit);
    }
}

// Finds the account for the text in the cell. A single match is taken without asking; none or
// several bring up the window. False means that no account was chosen or the look-up failed, and
// the caller restores the cell.
bool FrmSlip_inout::pickAccount(int row, QString& name)
{
    Q_UNUSED(row);
    FrmAcnt_sel sel(this);
    long found = 0;
    // A look-up that meets a lost connection is told once, with its cause;
    // the account stays as it was, no window shown.
    if (!ReadUnlessLost(QStringLiteral("저장된 자료를 읽지 못해 계정을 찾지 못했습니다."), [&] {
            found = sel.FindRecords(list().text(SlipAcnt, row));
            // Success is judged by the connection's error number and not by the count, since
            // finding no account is a valid answer that leads to the window.
            return ReadDB().err_no() == 0;
        }))
        return false;
    if (found != 1) {
        sel.adjustSize();
        MoveFormToCtl(&sel, pnlTop, 2, 3);
        sel.exec();
    }
    const QString result = sel.Result();
    if (result.isEmpty()) return false;
    // The result begins with another word before the name, so that first word is cut off: "12 abc"
    // gives "abc".
    name = GetAfterFirstWord(result);
    return true;
}

// Nothing selected gives office 1, a selected office gives its own number, and a value of 0 or
// less gives the login office.
long FrmSlip_inout::officeOfNewLine() const
{
    if (hcmbBPlace->ListIndex() < 0) return 1;
    // "전체" names no office: a line entered under it belongs to the login office.
    const long office = GetZRComboItemData(hcmbBPlace, 1);
    return office > 0 ? office : g_nOfficeCode;
}

// Mode 1 inserts the entry row and answers the new key in code; mode 2 updates the one cell of
// line code. True only when this value was stored; on false the caller puts the old text back at
// row, which may have moved by then.
bool FrmSlip_inout::RecSave(long& code, int col, int& row, const QString& newText, int mode)
{
    try {
        const spread::Spread& sp = list();
        // While a reload is due the rows are about to be replaced, so nothing more is written from
        // them. Amounts are checked before anything is sent.
        if (m_reload.pending() || !EntryAmountsFit(sp, row, col, newText, mode)) return false;
        const QString notSaved = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
        if (mode == 1) {
            // The statement text serves only for comparing entries; InsertLine does the storing.
            // It is built before showEarlierLine can move the row.
            const QString entry = InsertLineSQL(sp, row, officeOfNewLine());
            // The entry row's earlier insert whose outcome was unknown is
            // asked about first: found stored, that line is shown as the
            // server holds it (told once). The same entry again is that line;
            // anything else typed is a line of its own.
            switch (m_entryPending.before()) {
            // Nothing is sent while the earlier insert may still turn out stored, or the same line
            // could be stored twice.
            case PendingWrite::Step::StillUnknown: focusList(); return false;
            case PendingWrite::Step::Stored:
                // Shown above the entry row, which moves down with it.
                switch (showEarlierLine(row)) {
                case -1: return false;
                case 0: break;   // gone meanwhile: the entry is stored anew
                default:
                    // Suppose entry A ended unknown and is now found stored. Typing A again stops
                    // here, as its line is already shown; typing B goes on and is inserted as a
                    // line of its own.
                    if (entry == m_entrySent) return false;
                }
                break;
            case PendingWrite::Step::Run: break;
            }
            // Remembered before the insert runs, so that an unknown outcome leaves something to
            // compare the next entry with.
            m_entrySent = entry;
            const UnitResult r = InsertLine(sp, row, officeOfNewLine(), code);
            // The new key is handed over as well: if the outcome is unknown, showEarlierLine later
            // finds the line by it.
            if (m_entryPending.settle(r, notSaved, QString::number(code))) return true;
        } else {
            // Starts as Failed, so only an explicit answer from UpdateLine counts as a deleted
            // line. Gone is tested before the commit, because a committed unit alone does not say
            // that the line was still there.
            RowWrite found = RowWrite::Failed;
            const UnitResult r = UpdateLine(sp, code, col, row, newText, &found);
            // A line another user has deleted takes no edit: the list is read again.
            if (found == RowWrite::Gone) {
                m_reload.changedByOtherUser();
                return false;
            }
            if (r.committed()) return true;
            TellWriteNotDone(r, notSaved, QStringLiteral("자료 저장"));
        }
        // Reached by an insert or update that was not stored and has been dealt with above.
        focusList();
        return false;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("RecSave"), UnitKind::Form, kUnit);
        return false;
    }
}

int FrmSlip_inout::showEarlierLine(int& row)
{
    // The key has to be read before clear, which ends the pending write.
    const long code = m_entryPending.key().toLong();
    m_entryPending.clear();
    spread::Spread& sp = list();
    const int shown = ShowStoredLine(sp, code, m_names);
    // Told stored only as the server holds it: a line another user has
    // deleted meanwhile is no stored line.
    if (shown > 0) ShowInfoMsg(EarlierStoredText(m_entryPending.work()));
    if (shown < 0) focusList();
    // The stored line takes the entry row's place: shown in row 8, it leaves the entry in row 9,
    // and the caller must go on with 9.
    if (shown > 0) row = shown + 1;
    return shown;
}

// Redirects two cursor moves, each time by cancelling the grid's own move and setting the active
// cell instead.
void FrmSlip_inout::onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    spread::Spread& sp = list();
    // The last row is the entry row and the one above it the newest line.
    const int entry = sp.maxRows();
    if (newRow != row) {
        // The entry row is entered at its account until it has one.
        if (newRow == entry && newCol != SlipAcnt && sp.text(SlipAcnt, entry).isEmpty()) {
            cancel = true;
            sp.setActiveCell(SlipAcnt, entry);
        }
        return;
    }
    // A payment confirmed with Enter on the newest line leads to the next line's account.
    if (row == entry - 1 && col == SlipOutlay && newCol == SlipIncome && m_bEnterKey
        && !Decimal::fromText(sp.text(SlipOutlay, row)).isZero()) {
        // With ten rows, Enter on an outlay of 5000 in row 9 would go to the income beside it; it
        // goes to the account in row 10 instead. With an outlay of zero the move stands, so the
        // income can be typed.
        cancel = true;
        sp.setActiveCell(SlipAcnt, entry);
    }
}

void FrmSlip_inout::onEnterKey(int& keyCode)
{
    // Enter ends the cell's edit (every cell of the grid is edited in place,
    // so Enter on a cell never typed into ends an unchanged edit) and moves
    // to the next cell on the right.
    keyCode = 0;
    spread::Spread& sp = list();
    const int col = sp.activeCol(), row = sp.activeRow();
    if (row < 1 || row > sp.maxRows()) return;
    // Cleared before the edit ends, because spList_EditMode runs during that end and may set it
    // through placeCursor.
    m_cursorPlaced = false;
    // An open editor is finished, an unlocked cell without one gets an edit that begins and ends
    // at once, and a locked cell gets none. In all three cases m_bEnterKey is set for onLeaveCell.
    if (spList->editor()) {
        m_bEnterKey = true;
        spList->finishEdit(true);
    } else if (!sp.isLocked(col, row)) {
        // Beginning the edit clears m_bEnterKey through spList_EditMode, so the flag must be set
        // between this call and the end of the edit.
        sp.beginUserEdit(col, row);
        m_bEnterKey = true;
        sp.endUserEdit(col, row, sp.text(col, row), true);
    } else {
        m_bEnterKey = true;
    }
    // The edit's handler may have put the cursor where it belongs.
    if (!m_cursorPlaced && sp.activeCol() == col && sp.activeRow() == row) moveRight(col, row);
}

void FrmSlip_inout::placeCursor(int col, int row)
{
    list().setActiveCell(col, row);
    m_cursorPlaced = true;
}

// Goes to the next visible column up to the balance: from the date it passes the four hidden type
// columns and lands on the account. After the balance it goes to the date of the next row; in the
// last row the cursor stays.
void FrmSlip_inout::moveRight(int col, int row)
{
    spread::Spread& sp = list();
    for (int c = col + 1; c <= SlipBalance; ++c)
        if (!sp.colHidden(c)) {
            sp.moveActiveCell(c, row);
            return;
        }
    if (row < sp.maxRows()) sp.moveActiveCell(SlipDate, row + 1);
}

// Deletes the line under the cursor after asking. The running edit is ended first, since it may
// itself store a line or meet a change that stops the command.
void FrmSlip_inout::RecDelete()
{
    if (!endEdit()) return;
    spread::Spread& sp = list();
    try {
        const long code = GetRowCode(sp, sp.activeRow());
        // The entry row has no key until it is stored, so there is nothing to delete.
        if (code <= 0) {
            ShowInfoMsg(QStringLiteral("삭제할 줄을 선택하세요."));
            focusList();
            return;
        }
        // The whole row is marked while the question stands; each way out from here sets the
        // normal mode again.
        sp.setOperationMode(spread::OpModeRow);
        if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), true) != msg::vbYes) {
            sp.setOperationMode(spread::OpModeNormal);
            focusList();
            return;
        }
        // A line the server no longer holds leaves the grid, also when the
        // delete found it gone (told so).
        bool gone = false;
        // The two answers differ: deleted says that this call removed the line, gone that the
        // server holds it no more. The row leaves the grid on gone alone.
        const bool deleted = DeleteEntry(code, &gone);
        if (gone) {
            // The cursor stays on the row that moved up into the deleted one's place.
            const int row = sp.activeRow(), col = sp.activeCol();
            SpreadDelRow(sp, -2, deleted, true);
            // Limited to the rows left: deleting row 5 of 6 leaves 5 rows, and the cursor stays on
            // 5, now the entry row.
            sp.setActiveCell(col, std::min(row, sp.maxRows()));
            // The balances below still count the deleted amount until they are computed again, and
            // the sums must be set for the shorter list.
            CalcBalance(sp, row);
            SetTotalFormulas(sp);
        }
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("RecDelete"), UnitKind::Form, kUnit);
    }
    sp.setOperationMode(spread::OpModeNormal);
    spList->viewport()->update();
    focusList();
}

void FrmSlip_inout::ShowAccounts()
{
    if (!endEdit()) return;
    FrmAcnt_sel sel(this);
    sel.FindRecords(QString());
    sel.adjustSize();
    MoveFormToCtl(&sel, pnlTop, 2, 3);
    // The choice is not read here: the window serves for looking at the accounts and changes no
    // line.
    sel.exec();
}

void FrmSlip_inout::PrintList()
{
    // The edit is ended first so that the print shows the value just typed; without a preview
    // object nothing is printed.
    if (!endEdit() || !g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spList, kUnit, QStringLiteral("경비입출 현황"), QString(),
                                QStringLiteral("( 검색기간: ") + hmDate->Text1() + QStringLiteral(" ~ ") + hmDate->Text2()
                                    + QStringLiteral(" )"),
                                2, 0.3, 0.25, 0.5, 0.5, true, 1, QString(), false);
}

QString FrmSlip_inout::ExportList()
{
    // An empty name tells the caller that no file was written because the edit was stopped.
    if (!endEdit()) return QString();
    return ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

void FrmSlip_inout::ShowReport() { FormFocus(QStringLiteral("FrmRPT_cashbook")); }

bool FrmSlip_inout::endEdit()
{
    // The watch has to exist before the edit ends, as it notices only what is told from then on. A
    // notice such as the one asking for the account first is enough to stop the command.
    const msg::ToldWatch watch;
    if (spList->editor()) spList->finishEdit(true);
    return !watch.told();
}

void FrmSlip_inout::queryAfterEdit()
{
    if (endEdit()) RefreshList();
}

void FrmSlip_inout::focusList() { SetFocusSafe(spList); }

void FrmSlip_inout::firstShown()
{
    // The signal for width changes passes on later changes only, so the widths set so far are
    // copied once here.
    for (int c = 1; c <= SlipColCount; ++c) total().setColWidth(c, list().colWidth(c));
    // The first query once the window is up, then Hangul for the accounts.
    QTimer::singleShot(0, this, [this] {
        RefreshList();
        SetImeHangulActive(true);
    });
}

} // namespace cashbook
