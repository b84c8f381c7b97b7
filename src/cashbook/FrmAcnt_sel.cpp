/*
 * Lists the accounts of a section that match a search word, and lets the user choose one or add,
 * change and delete them. RefreshList fills the grid from m_word and the section option;
 * FindRecords sets the word and calls it. A choice leaves code and name in m_result as one text
 * and accepts the dialog. Adding and editing open FrmAcnt_save, which reports back through
 * SyncUpdateACNT, so the grid follows without another query; a deletion likewise takes out its row
 * without a reload.
 */
#include "cashbook/FrmAcnt_sel.h"
#include "cashbook/AccountStore.h"
#include "cashbook/CashbookForms.h"
#include "cashbook/FrmAcnt_save.h"

#include "controls/FormHelpers.h"
#include "core/ui/MsgBox.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace cashbook {

namespace {
const QString kUnit = QStringLiteral("FrmAcnt_sel");
enum Col { ColGubun = 1, ColCode, ColName, ColCount = ColName };
} // namespace

FrmAcnt_sel::FrmAcnt_sel(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("계정선택/관리"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildLayout();

    // Load.
    SetFormStyle(this, true);
    m_result.clear();
    m_word.clear();
    InitSheet();
}

FrmAcnt_sel::~FrmAcnt_sel() = default;

spread::Spread& FrmAcnt_sel::list() { return spList->spread(); }

void FrmAcnt_sel::buildLayout()
{
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    btnSel = MakeButton(pnlTop, "btnSel", QStringLiteral("선택 &S"));
    btnRecAdd = MakeButton(pnlTop, "btnRecAdd", QStringLiteral("추가 F2"));
    btnRecEdit = MakeButton(pnlTop, "btnRecEdit", QStringLiteral("수정 &E"));
    btnRecDel = MakeButton(pnlTop, "btnRecDel", QStringLiteral("삭제 F4"));
    SetRedCaption(btnRecDel);
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C"));
    const QString options[3] = {QStringLiteral("수입(&i)"), QStringLiteral("지출(&O)"), QStringLiteral("전체(&A)")};
    for (int i = 0; i < 3; ++i) {
        optGubun[i] = new QRadioButton(options[i], pnlTop);
        MakeCtlArrayMember(optGubun[i], QStringLiteral("optGubun"), i);
        optGubun[i]->setFocusPolicy(Qt::ClickFocus);
    }
    optGubun[2]->setChecked(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSel, btnRecAdd, btnRecEdit, btnRecDel, btnClose}) buttons->addWidget(b);
    auto* opts = new QHBoxLayout;
    for (QRadioButton* o : optGubun) opts->addWidget(o);
    opts->addStretch();
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->addLayout(buttons);
    top->addLayout(opts);

    auto* pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spList = new spread::SpreadView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    auto* listLay = new QVBoxLayout(pnlList);
    listLay->setContentsMargins(0, 0, 0, 0);
    listLay->addWidget(spList);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(pnlTop);
    outer->addWidget(pnlList, 1);

    connect(btnSel, &QPushButton::clicked, this, &FrmAcnt_sel::choose);
    connect(btnRecAdd, &QPushButton::clicked, this, &FrmAcnt_sel::addRecord);
    connect(btnRecEdit, &QPushButton::clicked, this, &FrmAcnt_sel::editRecord);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmAcnt_sel::deleteRecord);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user and not from setChecked, so the preset option starts
    // no query; a click on the option already chosen loads the list again.
    for (QRadioButton* o : optGubun)
        connect(o, &QRadioButton::clicked, this, [this] {
            if (isVisible()) RefreshList();
        });
    // The window sees its keys before its controls.
    auto shortcut = [this](Qt::Key key, void (FrmAcnt_sel::*slot)()) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(Qt::Key_F2, &FrmAcnt_sel::addRecord);
    shortcut(Qt::Key_F4, &FrmAcnt_sel::deleteRecord);
}

void FrmAcnt_sel::InitSheet()
{
    spread::Spread& sp = list();
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxCols(ColCount);
    const QString headers[] = {QStringLiteral("구분"), QStringLiteral("코드"), QStringLiteral("계정명")};
    const double widths[] = {5, 5, 36.75};
    for (int c = 1; c <= ColCount; ++c) {
        sp.setText(c, 0, headers[c - 1]);
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColMerge(ColGubun, true);
    // Adds up the frame on both sides, the row headings in column 0 and the three columns, so the
    // names can be read without scrolling sideways.
    int width = 2 * spList->frameWidth() + spread::colWidthToPx(sp.colWidth(0)) + 20;
    for (int c = 1; c <= ColCount; ++c) width += spread::colWidthToPx(widths[c - 1]);
    spList->setMinimumSize(width, TwipsToPx(4500));

    // Setting key to 0 marks it as used, so the grid does not act on it as well. The cursor wraps
    // around: with 5 rows, Down on row 5 goes to row 1 and Up on row 1 to row 5. Return is used up
    // even when there is no row to choose.
    connect(&sp, &spread::Spread::KeyDown, this, [this](int& key, int) {
        spread::Spread& s = list();
        if (key == vbkey::vbKeyReturn) {
            key = 0;
            if (s.activeRow() >= 1 && s.activeRow() <= s.maxRows()) choose();
        } else if (s.maxRows() >= 1 && key == vbkey::vbKeyDown && s.activeRow() >= s.maxRows()) {
            key = 0;
            s.setActiveCell(s.activeCol(), 1);
        } else if (s.maxRows() >= 1 && key == vbkey::vbKeyUp && s.activeRow() <= 1) {
            key = 0;
            s.setActiveCell(s.activeCol(), s.maxRows());
        }
    });
    connect(&sp, &spread::Spread::DblClick, this, [this](int col, int row) {
        if (row <= 0 || row > list().maxRows()) return;
        // A column below 1 is raised to 1. The cell is made active first because choose reads the
        // active row.
        list().setActiveCell(qMax(col, 1), row);
        choose();
    });
}

// Reloads the grid and answers the number of accounts. Drawing is off while the rows are replaced
// and comes back on before the message, so the message appears over the new state. The notice of
// an empty result is kept for a visible window, as FindRecords may be called before the dialog is
// shown.
long FrmAcnt_sel::RefreshList()
{
    WaitCursor wait;
    spread::Spread& sp = list();
    sp.setReDraw(false);
    sp.setMaxRows(0);
    // -1 asks for both sections.
    const int section = optGubun[0]->isChecked() ? kIncome : optGubun[1]->isChecked() ? kExpense : -1;
    const QVector<Account> accounts = ListAccounts(m_word, section);
    sp.setMaxRows(int(accounts.size()));
    int row = 0;
    for (const Account& a : accounts) {
        ++row;
        sp.setText(ColGubun, row, SectionCaption(a.section));
        sp.setText(ColCode, row, QString::number(a.code));
        sp.setText(ColName, row, a.name);
        if (a.section == QLatin1String("0")) sp.setForeColor(-1, row, kIncomeColor);
    }
    if (row > 0) sp.setActiveCell(ColCode, 1);
    sp.setReDraw(true);
    if (row == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    return row;
}

// Searches and answers the number of hits. A single hit, say code 12 named Rent, is put in
// m_result as "12 Rent", the form choose gives it, so a caller can do without showing the dialog.
// With no hit or several, m_result keeps what it held.
long FrmAcnt_sel::FindRecords(const QString& sFWord)
{
    m_word = sFWord;
    RefreshList();
    const long n = list().maxRows();
    if (n == 1) m_result = list().text(ColCode, 1) + QLatin1Char(' ') + list().text(ColName, 1);
    return n;
}

void FrmAcnt_sel::choose()
{
    const spread::Spread& sp = list();
    const int row = sp.activeRow();
    if (row <= 0 || row > sp.maxRows()) {
        ShowInfoMsg(QStringLiteral("리스트에서 계정을 선택하세요."));
        return;
    }
    m_result = GetCellText(sp, ColCode, row) + QLatin1Char(' ') + GetCellText(sp, ColName, row);
    accept();
}

// -1 tells of an empty list; a code cell without a number reads as 0. The const_cast is needed
// because list() is not const, and nothing is changed through it.
long FrmAcnt_sel::GetSelCode() const
{
    const spread::Spread& sp = const_cast<FrmAcnt_sel*>(this)->list();
    if (sp.maxRows() <= 0) return -1;
    return GetCellText(sp, ColCode, -2).toLong();
}

QString FrmAcnt_sel::GetSelName() const
{
    const spread::Spread& sp = const_cast<FrmAcnt_sel*>(this)->list();
    return sp.maxRows() > 0 ? GetCellText(sp, ColName, -2) : QString();
}

void FrmAcnt_sel::addRecord() { openEdit(FrmAcnt_save::fmNew, QString()); }

void FrmAcnt_sel::editRecord()
{
    const long code = GetSelCode();
    if (code == -1) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        return;
    }
    openEdit(FrmAcnt_save::fmEdit, QString::number(code));
}

void FrmAcnt_sel::openEdit(int mode, const QString& param)
{
    // Becomes null if the window is destroyed while exec runs its own event loop, so the delete
    // below cannot free it twice.
    QPointer<FrmAcnt_save> w = new FrmAcnt_save(this);
    w->SetFormMode(mode, this, param);
    // Offered for a new account and ticked from the start, so several can be entered in a row.
    if (mode == FrmAcnt_save::fmNew) w->ShowContinueAdd(true);
    w->adjustSize();
    MoveFormToCtl(w, pnlTop, 2, 3);
    w->exec();
    delete w.data();
    focusList();
}

void FrmAcnt_sel::deleteRecord()
{
    const long code = GetSelCode();
    if (code == -1) {
        ShowInfoMsg(QStringLiteral("삭제할 계정을 선택하세요."));
        return;
    }
    if (AskYesNo(QStringLiteral("[") + GetSelName() + QStringLiteral("]를 정말로 삭제 하시겠습니까?"), QStringLiteral("계정삭제"),
                 true)
        != msg::vbYes)
        return;
    // The row leaves the grid when the delete went through or found nothing to delete. After any
    // other outcome it stays, since the account may still be there.
    const UnitResult r = DeleteAccount(code);
    if (!r.committed())
        TellWriteNotDone(r, QStringLiteral("코드[") + QString::number(code) + QStringLiteral("]에 해당하는 자료를 삭제 할 수 없습니다."),
                         QStringLiteral("자료 삭제"), true);
    // An account found gone already (told so) leaves the list too.
    if (r.committed() || r.wroteNothing()) SpreadDelRow(list(), -2, r.committed(), true);
    focusList();
}

// Called by the edit window after a save, while that window is still open. A new account gets a
// row at the end, whatever the search word and section option, and becomes the active row. An edit
// rewrites the active row, which the user cannot have moved meanwhile because the edit window is
// modal.
void FrmAcnt_sel::SyncUpdateACNT(long code, const QString& name, int gubun, int eUpdateMode)
{
    spread::Spread& sp = list();
    int row = sp.activeRow();
    if (eUpdateMode == FrmAcnt_save::fmNew) {
        sp.setMaxRows(sp.maxRows() + 1);
        row = sp.maxRows();
    }
    if (row <= 0 || row > sp.maxRows()) return;
    sp.setText(ColGubun, row, gubun != 0 ? QStringLiteral("지출") : QStringLiteral("수입"));
    sp.setText(ColCode, row, QString::number(code));
    sp.setText(ColName, row, name);
    sp.setActiveCell(qMax(sp.activeCol(), 1), row);
}

void FrmAcnt_sel::focusList()
{
    if (isVisible()) spList->setFocus(Qt::OtherFocusReason);
}

void FrmAcnt_sel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // An empty list leaves the focus with the controls above, where an account can be added.
    if (list().maxRows() > 0) spList->setFocus(Qt::OtherFocusReason);
}

// Gives the list the focus again when the window becomes active, for instance after a message box,
// so the arrow keys and Return work at once.
void FrmAcnt_sel::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && list().maxRows() > 0 && !spList->hasFocus())
        spList->setFocus(Qt::OtherFocusReason);
}

} // namespace cashbook
