/*
 * Runs a search over the login office's customers that are not hidden and leaves the chosen one in
 * m_result as code, NUL character and name. FindRecords sets the word and the trade side and then
 * calls Refresh_Sheet, which turns both, with the picker's fields and the row limit, into one
 * query and fills the grid. The search box repeats that query with the side already set. Adding
 * and editing go through the customer edit window, which calls SyncUpdateCust after a save, so the
 * grid row is updated without a new query.
 */
#include "masterdata/FrmCust_sel.h"

#include "controls/FormHelpers.h"
#include "controls/ZRLimit.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/FrmFindFldList.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "masterdata/MasterFormParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmCust_sel");
// Columns count from 1 and the captions sit in row 0. ColCount must equal the last column, and the
// headers and widths in initGrid follow this same order.
enum Col { ColCode = 1, ColName, ColAlias, ColCeo, ColTel, ColAddr, ColMemo, ColCount = ColMemo };

} // namespace

FrmCust_sel::FrmCust_sel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromUtf8(pick::kCustPickWindow));
    setWindowTitle(QStringLiteral("거래처 검색"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildLayout();

    SetFormStyle(this, true);
    m_result.clear();
    // Has to come before the swap below, which looks at which of the two name columns is hidden.
    initGrid();
    // Stored while hidden: the swap runs, nothing is written.
    chkViewCName->setChecked(cfg::Get(QString::fromUtf8(cfg::kCustSearchShowName)) == QStringLiteral("1"));
    // setChecked does not emit clicked, the signal the swap is connected to, so it is called here
    // by hand.
    if (chkViewCName->isChecked()) swapNameColumns(false);

    m_picker = new FrmFindFldList(this);
    m_picker->setParentName(kUnit);
    // The field names carry the prefix c, so the query in Refresh_Sheet must keep that alias for
    // the customer table. One item may cover several columns, as the telephone item does with
    // five.
    m_picker->AddFItem(QStringLiteral("코드"), QStringLiteral("c.code"), QStringLiteral("s*"));
    m_picker->AddFItem(QStringLiteral("상호"), QStringLiteral("c.compname"), QStringLiteral("*s*"));
    m_picker->AddFItem(QStringLiteral("약칭"), QStringLiteral("c.compalias"), QStringLiteral("s*"));
    m_picker->AddFItem(QStringLiteral("성명"), QStringLiteral("c.ceoname"), QStringLiteral("*s*"));
    m_picker->AddFItem(QStringLiteral("전화번호"), QStringLiteral("c.telno1,c.telno2,c.telno3,c.telno4,c.hpno"),
                       QStringLiteral("*s"));
    m_picker->AddFItem(QStringLiteral("번지"), QStringLiteral("c.addr2"), QStringLiteral("*s*"));
    m_picker->AddFItem(QStringLiteral("메모"), QStringLiteral("c.bigo"), QStringLiteral("*s*"));
    // These indices follow the AddFItem calls: 0 code, 1 company name, 2 alias. An item inserted
    // ahead of them would shift the defaults.
    for (int i : {0, 1, 2}) m_picker->SelDefFItem(i);
    m_picker->ReadSetting();
}

FrmCust_sel::~FrmCust_sel() = default;

spread::Spread& FrmCust_sel::list() { return spList->spread(); }

void FrmCust_sel::buildLayout()
{
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    zrlimit = new ZRLimit(pnlTop);
    zrlimit->setObjectName(QStringLiteral("zrlimit"));
    zrlimit->ReadProperties(QVariantMap(), kUnit);
    zrlimit->setFixedSize(zrlimit->size());
    auto* lbl = new QLabel(QStringLiteral("검색(F3):"), pnlTop);
    txtInput = new QLineEdit(pnlTop);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setMinimumWidth(TwipsToPx(2000));
    btnShowFindFld = MakePickButton(pnlTop, "btnShowFindFld", QStringLiteral("..."));
    btnShowFindFld->setToolTip(QStringLiteral("단축키: Shift + F3"));
    btnShowFindFld->setFixedWidth(TwipsToPx(375));
    chkViewCName = new QCheckBox(QStringLiteral("상호명(&N)"), pnlTop);
    chkViewCName->setObjectName(QStringLiteral("chkViewCName"));
    chkViewCName->setFocusPolicy(Qt::ClickFocus);
    btnSel = MakePickButton(pnlTop, "btnSel", QStringLiteral("선택 &S"));
    btnRecAdd = MakePickButton(pnlTop, "btnRecAdd", QStringLiteral("추가 F2"));
    btnRecEdit = MakePickButton(pnlTop, "btnRecEdit", QStringLiteral("수정 &E"));
    btnClose = MakePickButton(pnlTop, "btnClose", QStringLiteral("닫기 &C"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->addWidget(zrlimit);
    top->addSpacing(8);
    top->addWidget(lbl);
    top->addWidget(txtInput, 1);
    top->addWidget(btnShowFindFld);
    top->addWidget(chkViewCName);
    for (QPushButton* b : {btnSel, btnRecAdd, btnRecEdit, btnClose}) top->addWidget(b);

    spList = new SpreadView(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setMinimumSize(TwipsToPx(13500), TwipsToPx(5000));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(pnlTop);
    outer->addWidget(spList, 1);

    new SearchBoxKeys(txtInput, [this] { searchFromBox(); });
    connect(btnSel, &QPushButton::clicked, this, &FrmCust_sel::choose);
    connect(btnRecAdd, &QPushButton::clicked, this, &FrmCust_sel::addRecord);
    connect(btnRecEdit, &QPushButton::clicked, this, &FrmCust_sel::editRecord);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnShowFindFld, &QPushButton::clicked, this, &FrmCust_sel::showPicker);
    connect(chkViewCName, &QCheckBox::clicked, this, [this] { swapNameColumns(true); });
    AddPickWindowKeys(this, txtInput, [this] { addRecord(); }, [this] { showPicker(); });
}

void FrmCust_sel::initGrid()
{
    Spread& sp = list();
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxCols(ColCount);
    const QStringList headers = {QStringLiteral("코드"),     QStringLiteral("상호명"), QStringLiteral("약칭"),
                                 QStringLiteral("성명"),     QStringLiteral("전화번호"), QStringLiteral("주소"),
                                 QStringLiteral("메모")};
    // Codes, business and telephone numbers show whole at their full width.
    const double widths[] = {6.5, 28.62, 28.62, 7, 13.5, 30.75, 14.87};
    for (int c = 1; c <= ColCount; ++c) {
        sp.setText(c, 0, headers[c - 1]);
        sp.setColWidth(c, widths[c - 1]);
    }
    // Matches an unticked box: the alias is shown and the full name hidden.
    sp.setColHidden(ColName, true);

    connect(&sp, &Spread::KeyDown, this, [this](int& key, int) {
        Spread& s = list();
        if (key == vbkey::vbKeyReturn) {
            // The key comes by reference; setting it to 0 uses up Enter, so the grid does not act
            // on it as well.
            key = 0;
            choose();
        } else {
            WrapRows(s, key);
        }
    });
    connect(&sp, &Spread::DblClick, this, [this](int col, int row) {
        // Row 0 is the header, and a double click there chooses nothing.
        if (row <= 0) return;
        // choose reads the active row, so the clicked cell is made active first. A click in column
        // 0 is moved to column 1.
        list().setActiveCell(qMax(col, 1), row);
        choose();
    });
}

// Shows either the full name or the alias, as the tick box says. The visible column hands its
// width to the other: an alias column dragged to 40 gives a name column of 40.
void FrmCust_sel::swapNameColumns(bool store)
{
    Spread& sp = list();
    const bool showName = chkViewCName->isChecked();
    const int shownNow = sp.colHidden(ColName) ? ColAlias : ColName;
    const double width = sp.colWidth(shownNow);
    sp.setReDraw(false);
    sp.setColWidth(shownNow == ColName ? ColAlias : ColName, width);
    sp.setColHidden(ColName, !showName);
    sp.setColHidden(ColAlias, showName);
    sp.setReDraw(true);
    // The visibility test keeps a change made before the window is shown from being saved.
    if (store && isVisible())
        cfg::Save(QString::fromUtf8(cfg::kCustSearchShowName), showName ? QStringLiteral("1") : QStringLiteral("0"));
}

// Fills the grid from the database and returns the number of rows, 0 for no match and -1 for a
// failure. The old rows are removed first, so a failed search leaves an empty list and not the
// previous one.
long FrmCust_sel::Refresh_Sheet()
{
    WaitCursor wait;
    Spread& sp = list();
    sp.setReDraw(false);
    sp.setMaxRows(0);
    long n = -1;
    try {
        const QString word = txtInput->text();
        // An empty word gives an empty search, which adds no condition and lists all customers of
        // the side, up to the row limit.
        const TextSearch search = word.isEmpty() ? TextSearch() : m_picker->GetSearch(word);
        QString sql = QStringLiteral("SELECT ") + zrlimit->GetSQLTop()
            + QStringLiteral("c.code, c.compname, c.compalias, c.ceoname, c.telno1, c.addr1, c.addr2, c.bigo, c.gcode")
            + search.selectList() + QStringLiteral(" FROM customer c WHERE c.hidden = 0 AND c.ocode = ")
            + QString::number(g_nOfficeCode);
        // Sides 0 and 1 also include customers with part 2: side 1 gives (c.part = 2 OR c.part =
        // 1). Side 2 takes every part up to 2, and a higher number matches only itself. The
        // brackets matter, since AND binds tighter than OR and the office and hidden tests would
        // otherwise not apply to both halves.
        if (m_eBMode == 2) sql += QStringLiteral(" AND c.part <= 2");
        else if (m_eBMode > 2) sql += QStringLiteral(" AND c.part = ") + QString::number(m_eBMode);
        else sql += QStringLiteral(" AND (c.part = 2 OR c.part = ") + QString::number(m_eBMode) + QLatin1Char(')');
        // Bracketed for the same reason: the condition may join several fields with OR.
        if (!search.isEmpty()) sql += QStringLiteral(" AND (") + search.condition() + QLatin1Char(')');
        sql += QStringLiteral(" ORDER BY c.gcode, c.compalias, c.compname, c.code");

        // The row limit counts the rows confirmed character by character.
        RecordsetPtr rs;
        n = GetSearchedRecordset(rs, sql, search, zrlimit->RowLimit());
        if (n >= 0 && rs) {
            sp.setMaxRows(rs->RecordCount());
            int row = 1;
            for (; !rs->isEOF(); rs->MoveNext(), ++row) {
                sp.setText(ColCode, row, rs->value(0));
                sp.setText(ColName, row, rs->value(1));
                sp.setText(ColAlias, row, rs->value(2));
                sp.setText(ColCeo, row, rs->value(3));
                sp.setText(ColTel, row, rs->value(4));
                sp.setText(ColAddr, row, rs->value(5) + QLatin1Char(' ') + rs->value(6));
                sp.setText(ColMemo, row, rs->value(7));
            }
            n = rs->RecordCount();
        } else {
            n = -1;
        }
        CloseRecordset(rs);
    } catch (const AppError& e) {
        // An error part way through the loop would otherwise leave a partly filled list.
        sp.setMaxRows(0);
        n = -1;
        ReportError(e, QStringLiteral("Refresh_Sheet"), UnitKind::Form, kUnit);
    }
    if (n > 0) sp.setActiveCell(ColCode, 1);
    // Stands after the catch, so painting is switched on again after an error too.
    sp.setReDraw(true);
    // FindRecords can run before the window is shown, and then no message appears.
    if (n == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    return n;
}

// Entry point for a caller's search; returns what Refresh_Sheet returns. The side is set before
// the query because the query reads m_eBMode.
long FrmCust_sel::FindRecords(const QString& sFWord, const std::optional<QString>& filter)
{
    txtInput->setText(sFWord);
    m_eBMode = int(LeadingNumber(filter.value_or(QString())));
    const long n = Refresh_Sheet();
    if (n == 1) {
        // A single hit becomes the result at once, without a choice by the user. Other counts do
        // not touch m_result.
        m_result = list().text(ColCode, 1) + QChar(0) + list().text(ColName, 1);
    } else if (n > 1) {
        SetTabStop(spList, false);
    }
    return n;
}

void FrmCust_sel::choose()
{
    const Spread& sp = list();
    const int row = sp.activeRow();
    // An empty grid has no valid active row, so it ends here and the window stays open.
    if (row <= 0 || row > sp.maxRows()) {
        ShowInfoMsg(QStringLiteral("리스트에서 자료를 선택하세요."));
        return;
    }
    // The full name is taken from ColName even while that column is hidden and the alias is on
    // screen.
    m_result = GetCellText(sp, ColCode, row) + QChar(0) + GetCellText(sp, ColName, row);
    accept();
}

void FrmCust_sel::addRecord() { openEdit(pick::kModeNew, QString()); }

void FrmCust_sel::editRecord()
{
    // The row count is tested first, so an empty grid gives an empty code and the message below.
    const QString code = list().maxRows() > 0 ? GetCellText(list(), ColCode, -2) : QString();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        return;
    }
    openEdit(pick::kModeEdit, code);
}

// Passes the searched side on as the kind: with 0 or 1 a new customer starts on that side, while 2
// and above leave the edit window's own choice.
void FrmCust_sel::openEdit(int mode, const QString& param)
{
    RunEditWindow(pick::kCustEditWindow, this, mode, QString::number(m_eBMode), param, pnlTop, kUnit);
    spList->setFocus(Qt::OtherFocusReason);
}

// Copies the saved boxes into the grid. The numbers are the edit window's field indices, with 16
// for the alias and 11 and 12 for the two address parts. It relies on being called before that
// window empties its boxes for the next entry.
void FrmCust_sel::SyncUpdateCust(QWidget* Frm, int eUpdateMode)
{
    Spread& sp = list();
    const int row = RowForSavedRecord(sp, eUpdateMode);
    // Row 0 means there is no row to update; writing there would overwrite the captions.
    if (row == 0) return;
    sp.setText(ColCode, row, pick::EditFieldText(Frm, 0));
    sp.setText(ColName, row, pick::EditFieldText(Frm, 1));
    sp.setText(ColAlias, row, pick::EditFieldText(Frm, 16));
    sp.setText(ColCeo, row, pick::EditFieldText(Frm, 2));
    sp.setText(ColTel, row, pick::EditFieldText(Frm, 3));
    sp.setText(ColAddr, row, pick::EditFieldText(Frm, 11) + QLatin1Char(' ') + pick::EditFieldText(Frm, 12));
    sp.setText(ColMemo, row, pick::EditFieldText(Frm, 13));
    sp.setActiveCell(qMax(sp.activeCol(), 1), row);
}

// Closing the picker starts no search; Refresh_Sheet asks it for the conditions the next time it
// runs.
void FrmCust_sel::showPicker()
{
    MoveFormToCtl(m_picker, txtInput, 0, 3);
    m_picker->exec();
}

// Moves to the grid when there are rows to choose from. After a failure (-1) the focus stays where
// it was.
void FrmCust_sel::searchFromBox()
{
    const long n = Refresh_Sheet();
    if (n == 0) ShowInfoMsg(QStringLiteral("검색된 자료가 없습니다."));
    else if (n > 0) spList->setFocus(Qt::OtherFocusReason);
}

void FrmCust_sel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (list().maxRows() > 0) spList->setFocus(Qt::OtherFocusReason);
}

void FrmCust_sel::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // This event arrives on losing activation too, hence the isActiveWindow test. When the window
    // becomes active again the grid takes the focus, unless the user was typing in the search box.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && list().maxRows() > 0 && !spList->hasFocus()
        && !txtInput->hasFocus())
        spList->setFocus(Qt::OtherFocusReason);
}

} // namespace masterdata
