/*
 * Shows product classes in a left grid and the products of the chosen class, or of all classes, in
 * a right one. Moving to another class row reloads the products; the class code is taken from the
 * class grid through GetClassCode. Classes are typed straight into their grid, whose last row is
 * kept blank for a new entry, while products are edited in a separate window that reports back
 * through SyncUpdateProd. The "all" box changes the product query, the visible columns and the
 * handling of saved rows, so it is consulted in each of these places.
 */
#include "masterdata/FrmProd_admin.h"

#include "controls/CommandGate.h"
#include "controls/FormHelpers.h"
#include "controls/ZRLimit.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/Recordset.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/MasterFormParts.h"
#include "masterdata/ProdClassStore.h"
#include "masterdata/ProductStore.h"
#include "printing/cFpPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmProd_admin");
// The two class columns are merely hidden while one class is shown, so the column numbers are the
// same in both views.
enum Col {
    ColClass = 1, ColClassName, ColCode, ColCode2, ColName, ColNorm, ColColor, ColBuy, ColSale, ColMemo,
    ColCount = ColMemo
};
enum ClassCol { CColCode = 1, CColName };
const QString kColorMark = QStringLiteral("■");

// Climbs from the widget through its parents, counting the widget itself; a null widget gives
// false. Needed because the focus can sit on a child of a grid, such as a cell editor, and not on
// the grid.
bool within(const QWidget* w, const QWidget* container)
{
    for (; w; w = w->parentWidget())
        if (w == container) return true;
    return false;
}

} // namespace

FrmProd_admin::FrmProd_admin(QWidget* parent)
    : MasterListFrame(kUnit, QStringLiteral("상품 관리"), 15030, 9075, QStringLiteral("자료수:"), parent)
{
    // The counts: the listed class "/" every product.
    lblRecCount->setObjectName(QStringLiteral("lblRecCount_0"));
    lblRecCountAll = new QLabel(QStringLiteral("0"), pnlRecCount);
    lblRecCountAll->setObjectName(QStringLiteral("lblRecCount_1"));
    lblRecCountAll->setMinimumWidth(TwipsToPx(700));
    lblRecCountAll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Relies on the base frame laying out its count panel horizontally; another layout type there
    // would make this cast invalid.
    auto* counts = static_cast<QHBoxLayout*>(pnlRecCount->layout());
    counts->addWidget(new QLabel(QStringLiteral("/"), pnlRecCount));
    counts->addWidget(lblRecCountAll);
    chkAllPList = new QCheckBox(QStringLiteral("전체(&A)"));
    chkAllPList->setObjectName(QStringLiteral("chkAllPList"));
    chkHidePrice = new QCheckBox(QStringLiteral("매입가 숨김"));
    chkHidePrice->setObjectName(QStringLiteral("chkHidePrice"));
    for (QCheckBox* c : {chkAllPList, chkHidePrice}) {
        // Reached by mouse only, so the Tab key passes over them.
        c->setFocusPolicy(Qt::ClickFocus);
        addTopControl(c);
    }

    // The second strip: the class buttons, then the product list's own controls.
    addBottomBeforeSearch(new QLabel(QStringLiteral("【 대분류 목록 】")));
    btnCRefresh = MakePickButton(nullptr, "btnCRefresh", QString());
    btnCRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnCRefresh->setToolTip(QStringLiteral("대분류 다시보기"));
    addBottomBeforeSearch(btnCRefresh);
    btnPClsDel = MakePickButton(nullptr, "btnPClsDel", QStringLiteral("삭제 F4"));
    btnPClsDel->setToolTip(QStringLiteral("대분류 삭제"));
    QPalette red = btnPClsDel->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    btnPClsDel->setPalette(red);
    btnPClsDel->setFixedWidth(TwipsToPx(1000));   // as wide as the strip's other buttons
    addBottomBeforeSearch(btnPClsDel);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    addBottomBeforeSearch(line);
    addBottomBeforeSearch(new QLabel(QStringLiteral("【 상품 목록 】")));
    addBottomBeforeSearch(new QLabel(QStringLiteral("기본단위:")));
    txtBasicUnit = new QLineEdit;
    txtBasicUnit->setObjectName(QStringLiteral("txtBasicUnit"));
    txtBasicUnit->setFixedWidth(TwipsToPx(700));
    txtBasicUnit->installEventFilter(this);
    addBottomBeforeSearch(txtBasicUnit);
    // The class grid's controls share the strip with the product list's: they
    // stand closer, so that all fit the width the window opens at in the main
    // window (the search word takes what is left).
    pnlBottom->layout()->setSpacing(TwipsToPx(45));
    // The buttons and the product grid come from the base frame; here they get the object names of
    // this window.
    btnQuery->setObjectName(QStringLiteral("btnPQuery"));
    btnRecDel->setObjectName(QStringLiteral("btnProdDel"));
    btnRecDel->setToolTip(QStringLiteral("품목삭제"));

    // The class grid left of the product grid.
    spList->setObjectName(QStringLiteral("spPList"));
    spCList = new SpreadView(pnlList);
    spCList->setObjectName(QStringLiteral("spCList"));
    listLayout()->insertWidget(0, spCList);
    leaveF4ToGrids();

    SetFormStyle(this, true);
    // Sets up both grids, so it has to follow the creation of spCList.
    InitSheet();
    spCList->setFixedWidth(TwipsToPx(3000));
    // The class table has columns code and name as well, so these keys carry the p. prefix.
    setFindKeys({{QStringLiteral("코드"), QStringLiteral("p.code")},
                 {QStringLiteral("관리코드"), QStringLiteral("p.code2")},
                 {QStringLiteral("상품명"), QStringLiteral("p.name")},
                 {QStringLiteral("규격"), QStringLiteral("norm")},
                 {QStringLiteral("비고"), QStringLiteral("bigo")},
                 {QStringLiteral("단위"), QStringLiteral("unit")}},
                2);
    ShowRecCount(true, QString());
    // The stored choices; a stored "hide" takes effect at once, unwritten.
    chkHidePrice->setChecked(cfg::Get(QString::fromUtf8(cfg::kHideBuyPrice)) == QStringLiteral("1"));
    // Called only for a set box: the other branch takes the price width off the name column, which
    // at this point would shrink it from 17.25 to 7.25.
    if (chkHidePrice->isChecked()) switchBuyPrice(false);
    txtBasicUnit->setText(cfg::Get(QString::fromUtf8(cfg::kProductUnit)));

    connect(chkAllPList, &QCheckBox::clicked, this, &FrmProd_admin::switchAllProducts);
    connect(chkHidePrice, &QCheckBox::clicked, this, [this] { switchBuyPrice(true); });
    // Connected after the stored text was put in, so loading it does not write it back. Later each
    // change is saved as it is typed.
    connect(txtBasicUnit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (isVisible()) cfg::Save(QString::fromUtf8(cfg::kProductUnit), text);
    });
    // The classes come first, because the product list is read for whichever class is active after
    // the reload.
    connect(btnCRefresh, &QPushButton::clicked, this, [this] {
        RefreshClassList();
        RefreshProdList(GetClassCode(-2));
    });
    connect(btnPClsDel, &QPushButton::clicked, this, &FrmProd_admin::DeleteClass);

    // F4 is each grid's own key, no shortcut of the window: its delete first
    // ends the edits of the window as any other command does.
    Spread& sp = list();
    connect(&sp, &Spread::KeyDown, this, [this](int& key, int) {
        if (key == vbkey::vbKeyF4) {
            key = 0;
            // A refusal, such as an open edit that cannot be ended, stops the deletion.
            if (commandgate::LeaveForCommand(commandgate::FormOf(spList))) DeleteRecord();
        } else if (key == vbkey::vbKeyLeft && !chkAllPList->isChecked()) {
            key = 0;
            spCList->setFocus(Qt::OtherFocusReason);
        }
    });
    Spread& cls = classList();
    connect(&cls, &Spread::EditMode, this, &FrmProd_admin::classEditMode);
    connect(&cls, &Spread::KeyDown, this, [this](int& key, int) {
        if (key == vbkey::vbKeyF4) {
            key = 0;
            // A name being typed into a class cell is stored (or refused) first.
            if (commandgate::LeaveForCommand(commandgate::FormOf(spCList))) DeleteClass();
        } else if (key == vbkey::vbKeyRight && list().maxRows() > 0) {
            key = 0;
            spList->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(&cls, &Spread::LeaveCell, this, [this](int, int row, int, int newRow, bool&) {
        // Moving between columns of the same row does not query again. The new row is passed
        // explicitly and not as -2, because the old cell is only being left at this moment.
        if (newRow > 0 && newRow != row) RefreshProdList(GetClassCode(newRow));
    });
    // The chosen class stays marked while the user works elsewhere.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Comparing both sides makes moves inside the grid, for example into its cell editor,
        // change nothing. Only entering it switches to cell editing and only leaving it switches
        // to the marked row.
        const bool was = within(old, spCList), is = within(now, spCList);
        if (is && !was) classList().setOperationMode(spread::OpModeNormal);
        else if (was && !is) classList().setOperationMode(spread::OpModeRow);
    });
}

FrmProd_admin::~FrmProd_admin() = default;

spread::Spread& FrmProd_admin::classList() { return spCList->spread(); }

void FrmProd_admin::InitSheet()
{
    Spread& cls = classList();
    CommonSpreadDesign(cls, false, true, true, true, true);
    cls.setMaxCols(2);
    cls.setText(CColCode, 0, QStringLiteral("코드"));
    cls.setText(CColName, 0, QStringLiteral("대분류명"));
    cls.setColWidth(CColCode, 5);   // a class code of four digits whole
    cls.setColWidth(CColName, 18.5);
    // The user types names only; the code of a new class is filled in by classEditMode after the
    // save.
    SetColLock(cls, CColCode, true, true);
    cls.setOperationMode(spread::OpModeRow);

    Spread& sp = list();
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxCols(ColCount);
    const char* headers[] = {"코드", "대분류명", "코드", "관리코드", "상품명", "규격", "색상", "매입가", "매출가", "비고"};
    // Codes, business and telephone numbers show whole at their full width.
    const double widths[] = {4, 21.12, 6.5, 10.5, 17.25, 13.62, 4, 10, 10, 26.5};
    // Headers and widths are indexed from 0, columns from 1, so each array needs exactly ColCount
    // entries.
    for (int c = 1; c <= ColCount; ++c) {
        sp.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColHidden(ColClass, true);
    sp.setColHidden(ColClassName, true);
    // Neighbouring rows with the same class name appear as one cell in the view of all products.
    sp.setColMerge(ColClassName, true);
    for (int c : {int(ColBuy), int(ColSale)}) SetSpreadNumCol(sp, c, g_nDecPrice, false, -1, true, false);
}

// ---- the class grid ------------------------------------------------------------

void FrmProd_admin::RefreshClassList()
{
    // The list shows what the server holds: the blank row is a new entry.
    m_classPending.clear();
    WaitCursor wait;
    Spread& cls = classList();
    cls.setReDraw(false);
    // The row number is kept, not the class code: if a class was added or renamed, the same row
    // may hold a different class after the reload.
    const int remembered = cls.activeRow();
    cls.setMaxRows(0);
    RecordsetPtr rs;
    try {
        const long n = GetRecordset(rs, QStringLiteral("SELECT code, name FROM pclass ORDER BY name, code"));
        const int rows = (n > 0 && rs) ? rs->RecordCount() : 0;
        // One row more than there are records: the blank entry row at the end.
        cls.setMaxRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            cls.setText(CColCode, r, *rs, r - 1, 0);
            cls.setText(CColName, r, *rs, r - 1, 1);
        }
        // With 4 classes the grid has 5 rows: a remembered row 3 is chosen again, a remembered row
        // 7 falls back to row 1.
        cls.setActiveCell(CColName, (cls.maxRows() < remembered || remembered <= 0) ? 1 : remembered);
    } catch (const AppError& e) {
        // After a failure only the blank row is left, which GetClassCode reports as no class.
        cls.setMaxRows(1);
        ReportError(e, QStringLiteral("RefreshClassList"), UnitKind::Form, kUnit);
    }
    // Reached after success and failure alike, so drawing is switched on again in both cases.
    CloseRecordset(rs);
    cls.setReDraw(true);
}

QString FrmProd_admin::GetClassCode(int row)
{
    const Spread& cls = classList();
    // A single row is the blank entry row, so there is no class at all. In a longer list the blank
    // row yields an empty code as well, and callers treat both the same way.
    if (cls.maxRows() <= 1) return QString();
    return GetCellText(cls, CColCode, row);
}

void FrmProd_admin::AddClassBlankRow()
{
    Spread& cls = classList();
    cls.setMaxRows(cls.maxRows() + 1);
}

// Runs at both ends of a cell edit: mode 1 at the start keeps the old text, the other call stores
// the change or puts that text back. m_oldText links the two calls.
void FrmProd_admin::classEditMode(int col, int row, int mode, bool changed)
{
    Spread& cls = classList();
    try {
        const LostReadsTold told;
        if (mode == 1) {
            m_oldText = GetCellText(cls, col, row);
            return;
        }
        if (!changed) return;
        // The last row is the entry row, so its text creates a class; any row above it is a
        // rename.
        const bool blankRow = row == cls.maxRows();
        // A rename is asked first; No has put the old name back.
        if (!blankRow && !ReallyEdit(cls, m_oldText, col, row, true)) return;
        const QString name = GetCellText(cls, col, row);
        bool saved = false;
        if (blankRow) {
            QString code;
            // The code is empty on the way in and is read after success, when it goes into the
            // locked column. A fresh blank row is then appended, since this one is now a class.
            saved = SaveProdClass(code, name, pick::kModeNew, &m_classPending);
            if (saved) {
                cls.setText(CColCode, row, code);
                AddClassBlankRow();
            }
        } else {
            QString code = GetClassCode(row);
            saved = SaveProdClass(code, name, pick::kModeEdit);
        }
        // An earlier class kept as stored on the user's No: the list is read
        // again and shows it; any other refusal puts the old text back.
        if (!saved && blankRow && m_classPending.kept()) {
            const ReadsWhereWritten asStored;
            RefreshClassList();
        } else if (!saved) {
            cls.setText(col, row, m_oldText);
        }
        // Ending an edit can leave the focus elsewhere, so it is returned to the class grid after
        // a save and after a refusal.
        spCList->setFocus(Qt::OtherFocusReason);
    } catch (const AppError& e) {
        // Nothing is known to be stored after an exception, so the cell shows the old text again.
        cls.setText(col, row, m_oldText);
        ReportReadFailure(e, QStringLiteral("spcList_EditMode"), UnitKind::Form, QStringLiteral("FrmProduct"), NotSavedText());
    }
}

void FrmProd_admin::DeleteClass()
{
    Spread& cls = classList();
    // The whole row is marked while the user is asked, so it is clear which class is meant.
    // Exceptions are caught below, so the normal mode is restored on those paths too.
    cls.setOperationMode(spread::OpModeRow);
    try {
        const LostReadsTold told;
        const QString code = GetClassCode(-2);
        // Also the case when the blank entry row is active.
        if (code.isEmpty()) {
            ShowInfoMsg(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
        } else if (!ProdClassInUse(code)
                   && AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?")) == msg::vbYes
                   && DeleteProdClass(code)) {
            SpreadDelRow(cls, -2, true, true);
            AddClassBlankRow();
        }
    } catch (const AppError& e) {
        ReportReadFailure(e, QStringLiteral("btnPClsDel_Click"), UnitKind::Form, kUnit, NotDeletedText());
    }
    cls.setOperationMode(spread::OpModeNormal);
    spCList->viewport()->update();
    spCList->setFocus(Qt::OtherFocusReason);
}

// ---- the product grid ----------------------------------------------------------

void FrmProd_admin::RefreshList() { RefreshProdList(GetClassCode(-2)); }

// Loads the products of one class, or of all classes when the box is set; only in the latter case
// may the code be empty.
void FrmProd_admin::RefreshProdList(const QString& classCode)
{
    Spread& sp = list();
    if (classCode.isEmpty() && !chkAllPList->isChecked()) {
        // No class chosen: the list stays empty.
        sp.setMaxRows(0);
        ShowRecCount(false, classCode);
        return;
    }
    const TextSearch s = search();
    fillListRows(ProdListSql(zrlimit->GetSQLTop(), classCode, chkAllPList->isChecked(), s), s,
                 [&sp](Recordset& rs) {
                     // classcode, cname, code, pname, norm, buyprice, saleprice, bigo, code2, color;
                     // record r is row r + 1, the columns filled at once
                     static const int fromColumn[ColCount + 1] = {0, 0, 1, 2, 8, 3, 4, -1, 5, 6, 7};
                     // Maps grid columns to record fields: column 4, the second code, takes field
                     // 8, and column 8, the purchase price, takes field 5. The colour column is
                     // marked -1 and filled row by row below. A change in the order of the query's
                     // fields must be followed in this table.
                     for (int c = 1; c <= ColCount; ++c)
                         if (fromColumn[c] >= 0) sp.setColumn(c, 1, rs, fromColumn[c]);
                     for (int r = 0; r < rs.rowCount(); ++r) {
                         const long color = StoredColor(rs, r, 9);
                         // Mark and background get the same colour, so the cell appears as a plain
                         // patch of it.
                         sp.setText(ColColor, r + 1, kColorMark);
                         sp.setBackColor(ColColor, r + 1, color);
                         sp.setForeColor(ColColor, r + 1, color);
                     }
                 },
                 ColName, false, QStringLiteral("RefreshProdList"));
    ShowRecCount(false, classCode);
}

void FrmProd_admin::ShowRecCount() { ShowRecCount(true, QString()); }

void FrmProd_admin::ShowRecCount(bool bAll, const QString& classCode)
{
    // An empty code stands for the class now chosen in the left grid.
    const QString code = classCode.isEmpty() ? GetClassCode(-2) : classCode;
    try {
        const LostReadsTold told;
        lblRecCount->setText(QString::number(CountProducts(code, false)));
        // The total is queried only on request, since changing the class does not alter it.
        if (bAll) lblRecCountAll->setText(QString::number(CountProducts(QString(), true)));
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("ShowRecCount"), UnitKind::Form, kUnit);
    }
}

void FrmProd_admin::opened()
{
    // The class grid as wide as its two columns (at least 3000 twips).
    spCList->setFixedWidth(qMax(TwipsToPx(3000), spCList->horizontalHeader()->length()
                                                     + spCList->verticalHeader()->width() + 2 * spCList->frameWidth()
                                                     + spCList->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    // The active class row must be settled before the products are read for it.
    RefreshClassList();
    RefreshProdList(GetClassCode(-2));
    // An empty list opens the edit window (or says that a class is needed first).
    if (list().maxRows() == 0) AddRecord();
}

void FrmProd_admin::wordEntered()
{
    RefreshProdList(GetClassCode(-2));
    if (list().maxRows() > 0) spList->setFocus(Qt::OtherFocusReason);
}

bool FrmProd_admin::eventFilter(QObject* o, QEvent* e)
{
    // Selecting is put off until the focus event is over, because a mouse click would otherwise
    // set the cursor and drop the selection. The event itself still goes on to the base class.
    if (o == txtBasicUnit && e->type() == QEvent::FocusIn) QTimer::singleShot(0, this, [] { SelectAllText(); });
    return MasterListFrame::eventFilter(o, e);
}

void FrmProd_admin::switchAllProducts()
{
    const bool all = chkAllPList->isChecked();
    Spread& sp = list();
    // Hidden while columns appear or disappear, so the steps in between are not seen.
    spList->setVisible(false);
    spCList->setVisible(!all);
    sp.setColHidden(ColClass, !all);
    sp.setColHidden(ColClassName, !all);
    // Moves to the first column, which has just become visible, and keeps the row.
    if (all && sp.maxRows() > 0) sp.setActiveCell(ColClass, qMax(sp.activeRow(), 1));
    // Both buttons act on the class grid, which is out of sight in the view of all products.
    btnPClsDel->setEnabled(!all);
    btnCRefresh->setEnabled(!all);
    spList->setVisible(true);
    // The hidden class grid keeps its active row, so switching back shows the same class as
    // before.
    RefreshProdList(GetClassCode(-2));
    if (sp.maxRows() > 0) spList->setFocus(Qt::OtherFocusReason);
}

void FrmProd_admin::switchBuyPrice(bool store)
{
    const bool hide = chkHidePrice->isChecked();
    // Restoring the stored choice passes false; only a change made in the visible window is
    // written.
    if (store && isVisible()) cfg::Save(QString::fromUtf8(cfg::kHideBuyPrice), hide ? QStringLiteral("1") : QStringLiteral("0"));
    // The name column takes the purchase price's width while it is hidden.
    Spread& sp = list();
    sp.setReDraw(false);
    if (hide) {
        // With the starting widths the name grows from 17.25 to 27.25 and shrinks back later. The
        // two branches must alternate, as hiding twice would add the width twice. In both of them
        // the price width is read while that column is visible.
        sp.setColWidth(ColName, sp.colWidth(ColName) + sp.colWidth(ColBuy));
        sp.setColHidden(ColBuy, true);
    } else {
        sp.setColHidden(ColBuy, false);
        sp.setColWidth(ColName, sp.colWidth(ColName) - sp.colWidth(ColBuy));
    }
    sp.setReDraw(true);
}

QString FrmProd_admin::GetSelCode()
{
    const Spread& sp = list();
    return sp.maxRows() > 0 ? GetCellText(sp, ColCode, -2) : QString();
}

void FrmProd_admin::AddRecord()
{
    const QString classCode = GetClassCode(-2);
    // Refused only when no class exists at all. With classes present but the blank row active, the
    // edit window opens with an empty class code.
    if (classList().maxRows() <= 1 && classCode.isEmpty()) {
        ShowInfoMsg(QStringLiteral("등록된 대분류가 하나도 없습니다. 먼저, 대분류를 등록하세요."));
        spCList->setFocus(Qt::OtherFocusReason);
        return;
    }
    RunEditWindow(pick::kProdEditWindow, this, pick::kModeNew, classCode, QString(), pnlBottom, kUnit, true);
    spList->setFocus(Qt::OtherFocusReason);
}

void FrmProd_admin::EditRecord()
{
    const QString code = GetSelCode();
    if (code.isEmpty()) ShowInfoMsg(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
    else RunEditWindow(pick::kProdEditWindow, this, pick::kModeEdit, QString(), code, pnlTop, kUnit);
    spList->setFocus(Qt::OtherFocusReason);
}

void FrmProd_admin::DeleteRecord()
{
    const QString code = GetSelCode();
    // An empty code is reported as no selection. Focus goes back to the list whatever the outcome.
    deleteSelectedRow(!code.isEmpty(), [&code] { return DeleteProduct(code); });
    spList->setFocus(Qt::OtherFocusReason);
}

void FrmProd_admin::SyncUpdateProd(QWidget* Frm, int eUpdateMode)
{
    auto* edit = dynamic_cast<FrmProd_save*>(Frm);
    // The values are read through the edit window's own accessors, so a caller of another type is
    // ignored.
    if (!edit) return;
    Spread& sp = list();
    // In the view of all products each saved product belongs to the list, so the class is not
    // compared there.
    if (edit->ClassCode() != GetClassCode(-2) && !chkAllPList->isChecked()) {
        // Saved into another class: it does not belong to this list.
        if (eUpdateMode == pick::kModeEdit) {
            // A product moved from the chosen class to another leaves this list. Only the class
            // count changes; the total stays the same. A new product saved into another class adds
            // no row but raises the total, so both counts are read.
            SpreadDelRow(sp, -2, false, true);
            ShowRecCount(false, QString());
        } else {
            ShowRecCount(true, QString());
        }
        return;
    }
    const int row = rowForSavedRecord(eUpdateMode);
    if (row == 0) return;
    sp.setText(ColClass, row, edit->ClassCode());
    sp.setText(ColClassName, row, edit->ClassName());
    sp.setText(ColCode, row, edit->Code());
    sp.setText(ColCode2, row, edit->Code2());
    sp.setText(ColName, row, edit->ProdName());
    sp.setText(ColNorm, row, edit->Norm());
    sp.setText(ColBuy, row, edit->BuyPrice());
    sp.setText(ColSale, row, edit->SalePrice());
    sp.setText(ColMemo, row, edit->Memo());
    sp.setBackColor(ColColor, row, edit->Color());
    sp.setForeColor(ColColor, row, edit->Color());
    // Keeps the user's column, but at least the first, and makes the saved row the active one.
    sp.setActiveCell(qMax(sp.activeCol(), 1), row);
}

void FrmProd_admin::PrintList()
{
    if (!g_oFpPreview) return;
    const bool all = chkAllPList->isChecked();
    // The print is captioned with the chosen class, or with the words for all products.
    const QString shown = all ? QStringLiteral("전체상품") : GetCellText(classList(), CColName, -2);
    g_oFpPreview->SpreadPreview(*spList, kUnit, QStringLiteral("품목 리스트"), g_sOfficeName,
                                QStringLiteral("( ") + shown + QStringLiteral(" )"), all ? 2 : 1, 0.5, 0.5, 0.5, 0.5,
                                true, 1, QString(), false);
}

} // namespace masterdata
