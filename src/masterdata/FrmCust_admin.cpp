/*
 * Shows the customers of one trade side in a grid and opens the edit, delete and print actions on
 * them. The side buttons, the hidden box and the search feed one statement, whose columns are
 * mapped to sheet columns by position. After a save the edit window calls back, and the row
 * concerned is filled from that window's boxes instead of reloading the list. The record count is
 * a separate query, refreshed on its own.
 */
#include "masterdata/FrmCust_admin.h"

#include "controls/FormHelpers.h"
#include "controls/ZRLimit.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/db/Recordset.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/MasterFormParts.h"
#include "printing/cFpPreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmCust_admin");
// Sheet columns count from 1, as row 0 and column 0 are the headers. The header texts, the widths
// and both mapping tables follow this order, so a column moved or added here must be changed in
// all of them.
enum Col {
    ColCode = 1, ColName, ColAlias, ColCeo, ColTel, ColMail, ColBizNo, ColStatus, ColItem, ColAddr1, ColAddr2, ColMemo,
    ColFax, ColMobile, ColVat, ColZip, ColCount = ColZip
};
const long kRed = RGBWin(255, 0, 0);
const long kBlack = RGBWin(0, 0, 0);

} // namespace

FrmCust_admin::FrmCust_admin(QWidget* parent)
    : MasterListFrame(kUnit, QStringLiteral("거래처 관리"), 15300, 9075, QStringLiteral("자료수:"), parent)
{
    const char* sides[] = {"매입처", "매출처"};
    // The button's index is also the value of the part column: 0 purchase, 1 sales.
    for (int i = 0; i < 2; ++i) {
        optCType[i] = new QRadioButton(QString::fromUtf8(sides[i]));
        MakeCtlArrayMember(optCType[i], QStringLiteral("optCType"), i);
        optCType[i]->setFocusPolicy(Qt::ClickFocus);
        addBottomBeforeSearch(optCType[i]);
    }
    chkViewCName = new QCheckBox(QStringLiteral("상호명으로 보기(&N)"));
    chkViewCName->setObjectName(QStringLiteral("chkViewCName"));
    chkViewCName->setFocusPolicy(Qt::ClickFocus);
    addBottomBeforeSearch(chkViewCName);
    chkShowHidden = new QCheckBox(QStringLiteral("숨긴업체보기"));
    chkShowHidden->setObjectName(QStringLiteral("chkShowHidden"));
    chkShowHidden->setFocusPolicy(Qt::ClickFocus);
    addBottomAfterWord(chkShowHidden);

    SetFormStyle(this, true);
    InitSheet();
    // The sales side at opening; its click does nothing while the window is hidden.
    optCType[1]->setChecked(true);
    // The prefix c. is the alias CustListSql gives the customer table; a key may name two columns,
    // as the one for telephone and mobile does.
    setFindKeys({{QStringLiteral("코드"), QStringLiteral("c.code")},
                 {QStringLiteral("상호"), QStringLiteral("c.compname")},
                 {QStringLiteral("약칭"), QStringLiteral("c.compalias")},
                 {QStringLiteral("성명"), QStringLiteral("c.ceoname")},
                 {QStringLiteral("담당자"), QStringLiteral("c.charge")},
                 {QStringLiteral("Tel,HP"), QStringLiteral("c.telno1,c.hpno")},
                 {QStringLiteral("사업자번호"), QStringLiteral("c.compsn")},
                 {QStringLiteral("주소일반"), QStringLiteral("c.addr1")},
                 {QStringLiteral("주소번지"), QStringLiteral("c.addr2")},
                 {QStringLiteral("메모"), QStringLiteral("c.bigo")}},
                2);
    ShowRecCount();

    for (QRadioButton* o : optCType)
        connect(o, &QRadioButton::clicked, this, [this] {
            // A click before the window is shown must not read the database; opened() does the
            // first load.
            if (!isVisible()) return;
            RefreshList();
            ShowRecCount();
        });
    // The count is left alone here because it leaves out hidden customers whichever way this box
    // is set.
    connect(chkShowHidden, &QCheckBox::clicked, this, [this] { RefreshList(); });
    connect(chkViewCName, &QCheckBox::clicked, this, [this] { toggleNames(); });
}

FrmCust_admin::~FrmCust_admin() = default;

void FrmCust_admin::InitSheet()
{
    Spread& sp = list();
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxCols(ColCount);
    const char* headers[] = {"코드", "상호명", "약칭", "성명", "전화번호", "E-Mail", "사업.주민번호", "업태",
                             "종목", "주소", "번지", "메모", "팩스", "핸드폰", "부가세", "우편번호"};
    // Codes, business and telephone numbers show whole at their full width.
    const double widths[] = {6.5, 13.0, 13.0, 7.5, 14.5, 18.0, 11.5, 10.33, 10.33, 16.87, 12.58, 19.87, 8, 8, 8, 8};
    // The arrays count from 0 and the sheet from 1, hence c - 1.
    for (int c = 1; c <= ColCount; ++c) {
        sp.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    // The name starts hidden and the short name visible, which matches the unchecked chkViewCName;
    // toggleNames swaps the two.
    for (int c : {int(ColName), int(ColFax), int(ColMobile), int(ColVat), int(ColZip)}) sp.setColHidden(c, true);
}

int FrmCust_admin::SideShown() const { return optCType[0]->isChecked() ? 0 : 1; }

void FrmCust_admin::RefreshList()
{
    Spread& sp = list();
    // The record set's columns, in the statement's order (CustListSql).
    static const int fromColumn[ColCount + 1] = {0, 8, 0, 1, 2, 3, 11, 4, 15, 16, 5, 6, 7, 9, 10, 12, 13};
    // One search object serves both the statement and the filling, so the two work from the same
    // terms.
    const TextSearch s = search();
    fillListRows(CustListSql(zrlimit->GetSQLTop(), SideShown(), chkShowHidden->isChecked(), s), s,
                 [&sp](Recordset& rs) {
                     // Record r is row r + 1; the columns filled at once.
                     for (int c = 1; c <= ColCount; ++c) sp.setColumn(c, 1, rs, fromColumn[c]);
                     // The hidden flag is looked at per record only to colour its row; record 0
                     // belongs to row 1 because row 0 holds the headers.
                     for (int r = 0; r < rs.rowCount(); ++r)
                         if (rs.view(r, 17) == u"1") sp.setForeColor(-1, r + 1, kRed);
                 },
                 ColName, true, QStringLiteral("RefreshCustList"));
}

// Counts the shown side without its hidden customers and regardless of the search or the row
// limit, so the figure can differ from the rows listed. When the read throws, the error is
// reported and the label keeps its former text.
void FrmCust_admin::ShowRecCount()
{
    try {
        const LostReadsTold told;
        lblRecCount->setText(QString::number(
            GetSQLCount(QStringLiteral("customer"), QStringLiteral("hidden = 0 AND part = ") + QString::number(SideShown()))));
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("ShowRecCount"), UnitKind::Form, kUnit);
    }
}

void FrmCust_admin::opened()
{
    RefreshList();
    // An empty list opens the edit window for the first customer.
    if (list().maxRows() == 0) AddRecord();
}

void FrmCust_admin::toggleNames()
{
    // The visible name column hands its width over to the other.
    Spread& sp = list();
    // Checked shows the full name, unchecked the short name. The width is copied before the
    // columns swap, so if the user widened the short name to 20, the name appears 20 wide as well.
    const bool names = chkViewCName->isChecked();
    sp.setReDraw(false);
    if (names) sp.setColWidth(ColName, sp.colWidth(ColAlias));
    else sp.setColWidth(ColAlias, sp.colWidth(ColName));
    sp.setColHidden(ColName, !names);
    sp.setColHidden(ColAlias, names);
    sp.setReDraw(true);
}

// An empty answer means there is no row to work on; editing and deleting both test for it.
QString FrmCust_admin::GetSelCode()
{
    const Spread& sp = list();
    return sp.maxRows() > 0 ? GetCellText(sp, ColCode, -2) : QString();
}

void FrmCust_admin::AddRecord()
{
    // A new entry is given the side shown instead of a code, while EditRecord passes the code of
    // the chosen row.
    RunEditWindow(pick::kCustEditWindow, this, pick::kModeNew, QString::number(SideShown()), QString(), pnlBottom, kUnit,
                  true);
    spList->setFocus(Qt::OtherFocusReason);
}

void FrmCust_admin::EditRecord()
{
    const QString code = GetSelCode();
    if (code.isEmpty()) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
    } else {
        RunEditWindow(pick::kCustEditWindow, this, pick::kModeEdit, QStringLiteral("0"), code, pnlTop, kUnit);
    }
    spList->setFocus(Qt::OtherFocusReason);
}

void FrmCust_admin::DeleteRecord()
{
    const QString code = GetSelCode();
    // The row is deleted in the database by the callback, which runs DeleteCustomer with the code
    // read beforehand.
    if (deleteSelectedRow(!code.isEmpty(), [&code] { return DeleteCustomer(code); }))
        spList->setFocus(Qt::OtherFocusReason);
}

void FrmCust_admin::SyncUpdateCust(QWidget* Frm, int eUpdateMode)
{
    // Any other kind of window is ignored, since the side, VAT type and hidden flag are asked of
    // FrmCust_save itself.
    auto* edit = dynamic_cast<FrmCust_save*>(Frm);
    if (!edit) return;
    Spread& sp = list();
    // A customer marked for both sides (2) would match neither list, just as in CustListSql. Only
    // an edit has a row to remove here, as a new customer of another side was not yet listed.
    if (edit->Side() != SideShown()) {
        // Saved for the other side: it leaves this list.
        if (eUpdateMode == pick::kModeEdit) SpreadDelRow(sp, -2, false, true);
        ShowRecCount();
        return;
    }
    const int row = rowForSavedRecord(eUpdateMode);
    // Rows count from 1, so 0 means there is no row to fill.
    if (row == 0) return;
    // The edit window's boxes for the columns 1 to 14 and 16.
    static const int box[ColCount + 1] = {0, 0, 1, 16, 2, 3, 9, 6, 7, 8, 11, 12, 13, 4, 5, -1, 10};
    for (int c = 1; c <= ColCount; ++c)
        if (box[c] >= 0) sp.setText(c, row, pick::EditFieldText(Frm, box[c]));
    sp.setText(ColVat, row, QString::number(edit->VatType()));
    // Black is set explicitly because the row may still be red from before the edit.
    sp.setForeColor(-1, row, edit->Hidden() ? kRed : kBlack);
    // Keeps the user's column, but at least column 1, as 0 is the header column.
    sp.setActiveCell(qMax(sp.activeCol(), 1), row);
}

void FrmCust_admin::PrintList()
{
    // Without a preview object there is nothing to print on. The subtitle names the side shown,
    // taken from its button's text.
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spList, kUnit, QStringLiteral("거래처 리스트"), g_sOfficeName,
                                QStringLiteral("( ") + optCType[SideShown()]->text() + QStringLiteral(" )"), 2, 0.5, 0.5,
                                0.5, 0.5, true, 1, QString(), false);
}

} // namespace masterdata
