/*
 * Lists offices in a grid and starts adding, editing, deleting and the choice of the default
 * office from the selected row. The base frame supplies the search controls, the grid and the fill
 * loop, while this class supplies the SQL, the columns and the actions. Rows are written along two
 * paths, from the query in RefreshList and from the edit window's boxes in SyncUpdateBPlace, so a
 * change to a column has to be made in both. The selected office is read back from the code cell
 * through GetSelCode, where 0 stands for no selection.
 */
#include "masterdata/FrmOffice_admin.h"

#include "controls/FormHelpers.h"
#include "controls/ZRLimit.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/db/Recordset.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "masterdata/MasterFormParts.h"
#include "masterdata/OfficeStore.h"
#include "printing/cFpPreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmOffice_admin");
const QString kEditWindow = QStringLiteral("FrmOffice_save");
// Grid columns count from 1 because index 0 holds the headers. ColCount equals the last column, so
// a new column goes before ColMemo or ColCount must be moved with it; InitSheet needs a header and
// a width for it as well.
enum Col { ColCode = 1, ColName, ColBizNo, ColCeo, ColContact, ColAddr, ColMemo, ColCount = ColMemo };

} // namespace

FrmOffice_admin::FrmOffice_admin(QWidget* parent)
    : MasterListFrame(kUnit, QStringLiteral("사업장(지점) 관리"), 11085, 9075, QStringLiteral("전체 자료수:"), parent)
{
    cmdDefault = new QPushButton(QStringLiteral("기본 사업장"));
    cmdDefault->setObjectName(QStringLiteral("cmdDefault"));
    cmdDefault->setAutoDefault(false);
    cmdDefault->setFocusPolicy(Qt::ClickFocus);
    addBottomAfterWord(cmdDefault);
    connect(cmdDefault, &QPushButton::clicked, this, &FrmOffice_admin::SetDefaultOffice);

    SetFormStyle(this, true);
    InitSheet();
    // Each pair is a caption and the column it searches; the telephone key names three columns at
    // once, so one word is looked up in both telephones and the mobile number.
    setFindKeys({{QStringLiteral("코드"), QStringLiteral("code")},
                 {QStringLiteral("상호"), QStringLiteral("compname")},
                 {QStringLiteral("사업자번호"), QStringLiteral("compsn")},
                 {QStringLiteral("대표자명"), QStringLiteral("ceoname")},
                 {QStringLiteral("Tel,HP"), QStringLiteral("telno1,telno2,hpno")},
                 {QStringLiteral("주소일반"), QStringLiteral("addr1")},
                 {QStringLiteral("주소번지"), QStringLiteral("addr2")},
                 {QStringLiteral("메모"), QStringLiteral("bigo")}},
                1);
    ShowRecCount();
}

FrmOffice_admin::~FrmOffice_admin() = default;

void FrmOffice_admin::InitSheet()
{
    Spread& sp = list();
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxCols(ColCount);
    const QStringList headers = {QStringLiteral("코드"),   QStringLiteral("상호"), QStringLiteral("사업자번호"),
                                 QStringLiteral("대표자"), QStringLiteral("연락처"), QStringLiteral("주소"),
                                 QStringLiteral("메모")};
    // Codes, business and telephone numbers show whole at their full width.
    const double widths[] = {5.0, 19.12, 11.5, 6.25, 13.5, 27.25, 5.75};
    // The grid counts from 1 and the arrays from 0: column 3 takes headers[2] and the width 11.5.
    for (int c = 1; c <= ColCount; ++c) {
        sp.setText(c, 0, headers[c - 1]);
        sp.setColWidth(c, widths[c - 1]);
    }
    SetSpreadIntCol(sp, ColCode, true);
}

void FrmOffice_admin::RefreshList()
{
    // Read once before the fill, so the row callback can compare each office with it without
    // another query per row.
    const long defaultCode = DefaultOfficeCode();
    Spread& sp = list();
    // The same search goes into the SQL text and into fillList, so both work on one reading of the
    // search controls.
    const TextSearch s = search();
    fillList(OfficeListSql(zrlimit->GetSQLTop(), s), s,
             [&sp, defaultCode](const Recordset& rs, int row) {
                 // code, compname, ceoname, compsn, telno1, telno2, hpno, addr1, addr2, bigo
                 sp.setText(ColCode, row, rs.value(0));
                 sp.setText(ColName, row, rs.value(1));
                 // The query returns the representative before the business number, the grid shows
                 // them the other way round; hence field 3 here and field 2 in the next column.
                 sp.setText(ColBizNo, row, rs.value(3));
                 sp.setText(ColCeo, row, rs.value(2));
                 sp.setText(ColContact, row, OfficeContact(rs.value(4), rs.value(5), rs.value(6)));
                 sp.setText(ColAddr, row, rs.value(7) + QLatin1Char(' ') + rs.value(8));
                 sp.setText(ColMemo, row, rs.value(9));
                 // Codes are compared as numbers, not as text. Bold is only ever switched on here,
                 // so moving the default to another office needs a full reload of the list.
                 if (long(LeadingNumber(rs.value(0))) == defaultCode) sp.setFontBold(ColName, row, true);
             },
             ColName, true, QStringLiteral("RefreshOfficeList"));
}

void FrmOffice_admin::ShowRecCount()
{
    try {
        const LostReadsTold told;
        lblRecCount->setText(QString::number(GetSQLCount(QStringLiteral("office"))));
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("ShowRecCount"), UnitKind::Form, kUnit);
    }
}

void FrmOffice_admin::queryClicked()
{
    RefreshList();
    // With no hits the focus is left where it was, so the user can go on changing the search.
    if (list().maxRows() > 0) spList->setFocus(Qt::OtherFocusReason);
}

long FrmOffice_admin::GetSelCode()
{
    const Spread& sp = list();
    if (sp.maxRows() <= 0) return 0;
    // Row -2 addresses the active row. A cell without a usable number would give 0 too and be
    // treated by the callers as nothing selected.
    return long(LeadingNumber(GetCellText(sp, ColCode, -2)));
}

void FrmOffice_admin::AddRecord() { openEdit(pick::kModeNew, QString()); }

void FrmOffice_admin::EditRecord()
{
    const long code = GetSelCode();
    if (code == 0) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        return;
    }
    openEdit(pick::kModeEdit, QString::number(code));
}

void FrmOffice_admin::openEdit(int mode, const QString& param)
{
    // The guarded pointer turns null if the window is destroyed while it runs, which makes the
    // delete at the end harmless in that case.
    QPointer<QWidget> w = winreg::create(kEditWindow, this);
    if (!w) {
        ReportError(AppError(429, QStringLiteral("The window FrmOffice_save is not available"), kUnit),
                    mode == pick::kModeNew ? QStringLiteral("btnRecAdd_Click") : QStringLiteral("btnRecEdit_Click"),
                    UnitKind::Form, kUnit);
        return;
    }
    // The window must outlive its own closing, because it is deleted explicitly below.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Called by name, so the argument types must match the slot's signature exactly; that is why
    // this is cast to QWidget*. The direct call finishes before the window is placed and shown.
    // Passing this makes the list the owner that is told of saves.
    QMetaObject::invokeMethod(w, "SetFormMode", Qt::DirectConnection, Q_ARG(int, mode),
                              Q_ARG(QWidget*, static_cast<QWidget*>(this)), Q_ARG(QString, param));
    if (mode == pick::kModeNew) {
        if (auto* more = w->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"))) {
            more->setVisible(true);
            more->setChecked(true);
        }
    }
    MoveFormToCtl(w, mode == pick::kModeNew ? pnlBottom : pnlTop, 2, 3);
    // Saves reach the grid through SyncUpdateBPlace while this call is still running, so no reload
    // follows it.
    pick::ShowModal(w);
    delete w.data();
    spList->setFocus(Qt::OtherFocusReason);
}

void FrmOffice_admin::SyncUpdateBPlace(QWidget* Frm, int eUpdateMode)
{
    // Row 0 means there is no row to write to. The edit window calls this before it clears its
    // boxes for a further entry.
    const int row = rowForSavedRecord(eUpdateMode);
    if (row == 0) return;
    Spread& sp = list();
    // The edit window's boxes: 0 code, 1 name, 2 representative, 3 business
    // number, 4 and 5 telephones, 7 mobile, 11 and 12 address, 14 memo.
    const auto f = [Frm](int i) { return pick::EditFieldText(Frm, i); };
    sp.setText(ColCode, row, f(0));
    sp.setText(ColName, row, f(1));
    sp.setText(ColBizNo, row, f(3));
    sp.setText(ColCeo, row, f(2));
    // Box 6 is the fax number, which the list does not show, so the mobile number comes from box
    // 7. The joining of contact and address must stay the same as in RefreshList.
    sp.setText(ColContact, row, OfficeContact(f(4), f(5), f(7)));
    sp.setText(ColAddr, row, f(11) + QLatin1Char(' ') + f(12));
    sp.setText(ColMemo, row, f(14));
    sp.setActiveCell(qMax(sp.activeCol(), 1), row);
}

void FrmOffice_admin::DeleteRecord()
{
    const long code = GetSelCode();
    // The code is captured by value before anything is removed, so the deletion does not depend on
    // which row is active later. Focus returns to the grid only when a row was really deleted.
    if (deleteSelectedRow(code != 0, [code] { return DeleteOffice(code); })) spList->setFocus(Qt::OtherFocusReason);
}

void FrmOffice_admin::SetDefaultOffice()
{
    const long code = GetSelCode();
    if (code == 0) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 처리할 자료를 선택하세요."));
        spList->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Taken before the list is reloaded, since the same name is used for the question and for the
    // main window afterwards.
    const QString name = GetCellText(list(), ColName, -2);
    if (AskYesNo(QStringLiteral("[") + name + QStringLiteral("]을(를) 기본 사업장으로 설정하시겠습니까?")) != msg::vbYes)
        return;
    SaveDefaultOffice(code);
    ShowOfficeNameInMain(name);
    // The reload reads the new default code and moves the bold type to its row.
    queryClicked();
}

void FrmOffice_admin::PrintList()
{
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spList, kUnit, QStringLiteral("사업장 목록"), g_sOfficeName, QString(), 1, 0.5, 0.5, 0.5,
                                0.5, true, 1, QString(), false);
}

} // namespace masterdata
