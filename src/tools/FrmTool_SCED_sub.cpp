/*
 * Lists the schedule entries due on one day and lets the user add, change, finish and delete them.
 * SetDate fills the list through RefreshSheet, and ShowEntry copies a row into the fields and
 * keeps its number in m_nSeq. That number steers the save: 0 inserts a new entry, any other value
 * updates the entry with that number. m_pending remembers a save whose outcome is unknown, and the
 * next save settles that question before it writes. Each successful change raises g_bSchedChanged
 * for the window that opened the dialog.
 */
#include "tools/FrmTool_SCED_sub.h"

#include "controls/FormHelpers.h"
#include "controls/UpDownButtons.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "tools/DigitBox.h"
#include "tools/SchedBook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace tools {

// Shared with the month window: the constructor lowers it; saving, deleting and finishing raise
// it. It must be read before another dialog of this kind is created.
bool g_bSchedChanged = false;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kUnit = QStringLiteral("FrmTool_SCED_sub");

// The list's columns.
enum Col { colDone = 1, colTime = 2, colCycle = 3, colNote = 4, colSeq = 5 };
// The highest hour and minute, indexed like TxtTime and UpDown1.
constexpr int kMaxPart[2] = {23, 59};

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// A stored note as the memo box shows it (one line break per line).
QString memoText(const QString& note)
{
    QString s = note;
    // The pairs must go first. Were single CRs replaced before them, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

FrmTool_SCED_sub::FrmTool_SCED_sub(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(u("스케줄 추가 및 수정"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    buildControls();

    // Load.
    g_bSchedChanged = false;
    // No entry is chosen yet, so until a row is shown a save would add a new one.
    m_nSeq = 0;
    m_bFirstActivate = true;
    const QTime now = Now().time();
    // The current time is only a proposal: the fields stay disabled, and a save leaves the time
    // empty, until chkDate is ticked.
    TxtTime[0]->setText(twoDigits(now.hour()));
    TxtTime[1]->setText(twoDigits(now.minute()));
    SetFormStyle(this, true);
    setFixedSize(sizeHint());
}

spread::Spread& FrmTool_SCED_sub::list() { return spList->spread(); }

void FrmTool_SCED_sub::buildControls()
{
    auto* label3 = new QLabel(u("검색일:"), this);
    MakeCtlArrayMember(label3, QStringLiteral("Label1"), 3);
    QFont bold = label3->font();
    bold.setBold(true);
    label3->setFont(bold);
    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy.MM.dd (ddd)"));
    DTPicker1->setCalendarPopup(true);

    btnNew = new QPushButton(u("신규(&N)  "), this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnSave = new QPushButton(u("저장 F2  "), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnRecDel = new QPushButton(u("삭제 F4  "), this);
    btnRecDel->setObjectName(QStringLiteral("btnRecDel"));
    btnRecDel->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #FF0000; }"));
    btnClose = new QPushButton(u("닫기 &C   "), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // In a QDialog push buttons are auto-default, and Enter in a field would press one of them;
    // turned off, Enter triggers neither a save nor a delete.
    for (QPushButton* b : {btnNew, btnSave, btnRecDel, btnClose}) b->setAutoDefault(false);

    spList = new spread::SpreadView(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->viewport()->setCursor(Qt::ArrowCursor);
    spread::Spread& sp = spList->spread();
    sp.setMaxCols(5);
    sp.setMaxRows(0);
    sp.setRowHeadersShow(false);
    static const char* headers[] = {"종결", "Time", "반복", "내용", "seq"};
    static const double widths[] = {4.75, 8.12, 4.87, 45.35, 4};
    for (int c = 1; c <= 5; ++c) {
        sp.setText(c, 0, u(headers[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColHidden(colSeq, true);
    // Everything is locked first and the finish column opened afterwards; in the other order this
    // line would lock the check boxes again.
    sp.setLock(-1, -1, true);
    spread::CellTypeDef box;
    box.kind = spread::CellTypeCheckBox;
    sp.setCellType(colDone, -1, box);
    sp.setLock(colDone, -1, false);   // the only input of the list
    sp.setHAlign(colTime, -1, spread::HAlignCenter);
    sp.setHAlign(colCycle, -1, spread::HAlignCenter);
    sp.setVAlign(colNote, -1, spread::VAlignTop);   // a note of several lines shows its first
    sp.setOperationMode(spread::OpModeRow);
    sp.look().selBackColor = RGBWin(253, 226, 142);
    sp.look().noBeep = true;
    sp.lookChanged();
    int listWidth = 2 * spList->frameWidth() + 2;
    // Only the four visible columns count; the fifth, with the entry number, is hidden.
    for (int c = 1; c <= 4; ++c) listWidth += spread::colWidthToPx(widths[c - 1]);
    spList->setFixedSize(listWidth, 160);

    chkDate = new QCheckBox(u("Time(&T)"), this);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    chkDate->setStyleSheet(QStringLiteral("QCheckBox { color: #0000FF; }"));
    QLabel* unitLabels[2];
    for (int i = 0; i < 2; ++i) {
        TxtTime[i] = new QLineEdit(QStringLiteral("00"), this);
        MakeCtlArrayMember(TxtTime[i], QStringLiteral("TxtTime"), i);
        TxtTime[i]->setMaxLength(2);
        TxtTime[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TxtTime[i]->setFixedWidth(30);
        TxtTime[i]->setEnabled(false);
        TxtTime[i]->installEventFilter(this);
        UpDown1[i] = new UpDownButtons(this);
        MakeCtlArrayMember(UpDown1[i], QStringLiteral("UpDown1"), i);
        UpDown1[i]->setFixedSize(16, TxtTime[i]->sizeHint().height());
        UpDown1[i]->setEnabled(false);
        unitLabels[i] = new QLabel(i == 0 ? u("시") : u("분"), this);
        MakeCtlArrayMember(unitLabels[i], QStringLiteral("Label1"), i);
    }

    auto* cycleFrame = new QGroupBox(this);
    cycleFrame->setObjectName(QStringLiteral("Frame1"));
    auto* label2 = new QLabel(u("반복주기:"), cycleFrame);
    label2->setObjectName(QStringLiteral("Label2"));
    // The group makes the three options exclude each other, and setCycle reaches it through the
    // first button.
    auto* cycles = new QButtonGroup(this);
    auto* cycleLay = new QHBoxLayout(cycleFrame);
    cycleLay->setContentsMargins(6, 2, 6, 2);
    cycleLay->addWidget(label2);
    static const char* cycleNames[] = {"없음", "매월", "매년"};
    for (int i = 0; i < 3; ++i) {
        optCycle[i] = new QRadioButton(u(cycleNames[i]), cycleFrame);
        MakeCtlArrayMember(optCycle[i], QStringLiteral("optCycle"), i);
        cycles->addButton(optCycle[i], i);
        cycleLay->addWidget(optCycle[i]);
    }
    optCycle[0]->setChecked(true);

    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo->setTabChangesFocus(true);
    // btnNew_Click enables the memo; showEvent tests this state before it sets the focus.
    txtMemo->setEnabled(false);
    txtMemo->setFixedHeight(110);

    auto* top = new QHBoxLayout;
    top->addWidget(label3);
    top->addWidget(DTPicker1);
    top->addStretch();
    for (QPushButton* b : {btnNew, btnSave, btnRecDel, btnClose}) top->addWidget(b);
    auto* fields = new QHBoxLayout;
    fields->addWidget(chkDate);
    for (int i = 0; i < 2; ++i) {
        fields->addWidget(TxtTime[i]);
        fields->addWidget(UpDown1[i]);
        fields->addWidget(unitLabels[i]);
    }
    fields->addStretch();
    fields->addWidget(cycleFrame);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList);
    lay->addLayout(fields);
    lay->addWidget(txtMemo);

    connect(btnNew, &QPushButton::clicked, this, &FrmTool_SCED_sub::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &FrmTool_SCED_sub::btnSave_Click);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmTool_SCED_sub::btnRecDel_Click);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_F2), this, this, &FrmTool_SCED_sub::btnSave_Click);
    new QShortcut(QKeySequence(Qt::Key_F4), this, this, &FrmTool_SCED_sub::btnRecDel_Click);
    connect(chkDate, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < 2; ++i) {
            TxtTime[i]->setEnabled(on);
            UpDown1[i]->setEnabled(on);
        }
    });
    for (int i = 0; i < 2; ++i) {
        connect(UpDown1[i], &UpDownButtons::up, this, [this, i] { stepTime(i, true); });
        connect(UpDown1[i], &UpDownButtons::down, this, [this, i] { stepTime(i, false); });
    }
    // Picking another date reloads the list. SetDate blocks this signal and calls RefreshSheet
    // itself, so the day is read once.
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { RefreshSheet(); });
    connect(&sp, &spread::Spread::LeaveCell, this, [this](int, int row, int, int newRow, bool&) {
        // A move within the same row keeps the fields, so text being typed is not replaced by the
        // stored entry.
        if (newRow != row && newRow > 0) ShowEntry(newRow);
    });
    connect(&sp, &spread::Spread::Click, this, [this](int, int row) {
        // After New the cursor stays on row 1: a click there shows its entry again.
        if (list().activeRow() == 1 && row == 1 && txtMemo->toPlainText().isEmpty()) ShowEntry(1);
    });
    connect(&sp, &spread::Spread::ButtonClicked, this, [this](int col, int row, int) {
        if (col == colDone) FinishEntry(row);
    });
}

// To be called before exec: it sets the day and fills the list. The new-entry step comes last
// because RefreshSheet shows the first entry, which would set m_nSeq and enable btnNew again.
void FrmTool_SCED_sub::SetDate(const QDate& wDate, bool bAutoNewRec)
{
    setWindowTitle(u("스케줄 추가 및 수정") + QStringLiteral(" ( ") + wDate.toString(QStringLiteral("yyyy-MM-dd"))
                   + QLatin1Char(' ') + ShortWeekdayName(wDate) + QStringLiteral(" )"));
    {
        const QSignalBlocker quiet(DTPicker1);
        DTPicker1->setDate(wDate);
    }
    RefreshSheet();
    if (bAutoNewRec) btnNew_Click();
}

// Reads the day's rows, keeps those that are due and shows the first one. Errors are reported here
// and do not reach the signal that started the refresh.
void FrmTool_SCED_sub::RefreshSheet()
{
    spread::Spread& sp = list();
    // The list shows what the server holds: a new entry is another one.
    m_pending.clear();
    try {
        sp.setMaxRows(0);
        const QDate day = DTPicker1->date();
        std::vector<SchedRow> rows;
        if (!ReadSchedRows(SchedDayQuery(day, g_nOfficeCode), rows)) return;
        if (rows.empty()) {
            // While SetDate fills the list the dialog is not visible yet, so opening an empty day
            // brings up no message.
            if (isVisible()) ShowFloatMsg(u("검색된 결과가 없습니다."));
            // The fields no longer stand for a listed entry: a save adds a new one.
            m_nSeq = 0;
            return;
        }
        int n = 0;
        for (const SchedRow& row : rows) {
            // The query can return rows that are not due on this day. They take no row of the
            // list: of three rows with the second not due, the first and third land on rows 1 and
            // 2.
            if (!IsSchedDue(row, day)) continue;
            // The sheet grows by one row just before that row is written.
            sp.setMaxRows(++n);
            writeListRow(n, row.stime, row.cyclic, row.note, row.seq, row.sdate);
            sp.setText(colDone, n, row.hidden ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // Rows were read but none is due: treated like an empty day, with the memo cleared and the
        // next save adding an entry.
        if (n == 0) {
            ClearMemo();
            m_nSeq = 0;
            return;
        }
        sp.setActiveCell(1, 1);
        // Called directly, because the LeaveCell handler ignores a move that stays on the same
        // row.
        ShowEntry(1);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("RefreshSheet"), UnitKind::Form, kUnit);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("RefreshSheet"), UnitKind::Form, kUnit);
    }
}

// Fills all of a row except the finish box, which RefreshSheet sets itself; a save therefore
// leaves the tick of an existing entry alone.
void FrmTool_SCED_sub::writeListRow(int row, const QString& sTime, int nCycle, const QString& sNote, long nSeq,
                                    const QString& sDate)
{
    spread::Spread& sp = list();
    sp.setText(colTime, row, sTime);
    sp.setText(colCycle, row, GetCycleName(nCycle));
    sp.setText(colNote, row, sNote);
    sp.setText(colSeq, row, QString::number(nSeq));
    // What the list does not show but a save needs: the stored kind and date.
    sp.setCellTag(colCycle, row, QString::number(nCycle));
    sp.setCellTag(colSeq, row, sDate);
}

// Copies a list row into the fields without asking the server. From here on saving and deleting
// apply to this entry, through m_nSeq.
void FrmTool_SCED_sub::ShowEntry(int row)
{
    const spread::Spread& sp = list();
    // Another entry shown: a new one typed later is not the one left unknown.
    m_pending.clear();
    ClearMemo();
    m_nSeq = GetCellText(sp, colSeq, row).toLong();
    // A row without a number stands for no stored entry: the memo stays empty and the buttons keep
    // their state.
    if (m_nSeq == 0) return;
    const QString time = GetCellText(sp, colTime, row);
    if (!time.isEmpty()) {
        chkDate->setChecked(true);
        // The stored time has the form the save writes, two digits on each side of a colon:
        // "09:30" gives "09" and "30".
        TxtTime[0]->setText(time.left(2));
        TxtTime[1]->setText(time.right(2));
    } else {
        chkDate->setChecked(false);
    }
    bool known = false;
    // The tag holds the stored number of the kind; only if it is not a number is the kind worked
    // out from the name shown.
    const int stored = sp.cellTag(colCycle, row).toInt(&known);
    setCycle(known ? stored : GetCycleNo(GetCellText(sp, colCycle, row)));
    txtMemo->setPlainText(memoText(GetCellText(sp, colNote, row)));
    btnNew->setEnabled(true);
    btnSave->setEnabled(true);
    btnRecDel->setEnabled(true);
}

void FrmTool_SCED_sub::ClearMemo() { txtMemo->clear(); }

void FrmTool_SCED_sub::setCycle(int nCycle)
{
    if (nCycle >= 0 && nCycle < 3) {
        optCycle[nCycle]->setChecked(true);
        return;
    }
    // A kind without an option button: none is chosen, and a save keeps the kind.
    QButtonGroup* group = optCycle[0]->group();
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all three are cleared and then restored.
    group->setExclusive(false);
    for (QRadioButton* b : optCycle) b->setChecked(false);
    group->setExclusive(true);
}

int FrmTool_SCED_sub::chosenCycle() const
{
    for (int i = 0; i < 3; ++i)
        if (optCycle[i]->isChecked()) return i;
    // Says that no option is chosen. For a stored kind of 3, setCycle clears all buttons, this
    // returns -1, and the save takes 3 from the row's tag again.
    return -1;
}

// Prepares the fields for a new entry but leaves time and repeat kind as they are, so they carry
// over from the entry before. m_pending is kept too: if the last save's outcome is unknown, the
// next save still asks about it.
void FrmTool_SCED_sub::btnNew_Click()
{
    m_nSeq = 0;
    btnNew->setEnabled(false);
    btnRecDel->setEnabled(false);
    btnSave->setEnabled(true);
    txtMemo->setEnabled(true);
    ClearMemo();
    // Before the dialog is visible the focus is left to showEvent.
    if (txtMemo->isVisible()) txtMemo->setFocus();
}

// Runs in a fixed order: check the memo, settle an earlier save with unknown outcome, write, then
// update the list. The list and m_nSeq change only after settle has accepted the result, so a
// failed save leaves the fields as typed for another try.
void FrmTool_SCED_sub::btnSave_Click()
{
    try {
        if (txtMemo->toPlainText().trimmed().isEmpty()) {
            ShowInfoMsg(u("내용이 입력되지 않았습니다."));
            if (txtMemo->isEnabled()) txtMemo->setFocus();
            return;
        }
        spread::Spread& sp = list();
        const QDate day = DTPicker1->date();
        const QString time = chkDate->isChecked() ? TxtTime[0]->text() + QLatin1Char(':') + TxtTime[1]->text() : QString();
        const QString memo = NoteWithCrLf(txtMemo->toPlainText());
        int cycle = chosenCycle();
        const bool inserting = m_nSeq == 0;
        const QString notSaved = u("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
        int target = 0;
        QString date;
        // Makes one text of all the fields, to compare a repeated save with the one sent before.
        // The null characters keep neighbouring fields apart, so a time cannot run into the memo
        // and make two different entries look equal.
        const QString entry = day.toString(QStringLiteral("yyyy-MM-dd")) + QChar(0) + time + QChar(0) + memo + QChar(0)
            + QString::number(cycle);
        // The entry's earlier save whose outcome was unknown is asked about
        // first: found stored, the same new entry again is the one it stored
        // (the day read again as the server holds it); another entry is
        // written over it only on the user's word, and without it the day is
        // read again too; an edit goes on as the edit of its entry. A new
        // entry stored and deleted since by another user is told so; the
        // memo keeps the entry, a new one, which the next save stores.
        bool overStored = false;
        switch (m_pending.before(inserting ? SchedRecord(g_nOfficeCode) : HeldRecord())) {
        case PendingWrite::Step::StillUnknown:
        case PendingWrite::Step::Gone: return;
        case PendingWrite::Step::Stored:
            if (inserting) {
                // Taken into a variable first, because RefreshSheet clears m_pending.
                const PendingWrite::Found found = m_pending.storedAgain(entry);
                if (found != PendingWrite::Found::Overwrite) {
                    {
                        const ReadsWhereWritten asStored;
                        RefreshSheet();
                    }
                    g_bSchedChanged = true;
                    // The same entry is stored already, so the dialog goes on to the next new one
                    // instead of storing it twice.
                    if (found == PendingWrite::Found::Same) btnNew_Click();
                    return;
                }
            }
            overStored = true;
            break;
        case PendingWrite::Step::Run: break;
        }
        // When writing over the earlier save, the number comes from m_pending: a new entry still
        // has m_nSeq 0 and would not find the stored row.
        long seq = overStored ? m_pending.key().toLong() : m_nSeq;
        UnitResult r;
        if (!inserting) {
            // Looked up by number, as the cursor may have moved to another row; the active row is
            // only the fallback.
            target = sp.searchCol(colSeq, 0, sp.maxRows(), QString::number(m_nSeq), spread::SearchWhole);
            if (target < 1) target = sp.activeRow();
            bool known = false;
            const int stored = sp.cellTag(colCycle, target).toInt(&known);
            // No option chosen means the stored kind has no button, so it is kept; without a
            // readable tag the entry counts as not repeated.
            if (cycle < 0) cycle = known ? stored : 0;
            // A repeating entry can be listed on a day other than its stored date, so the date to
            // save is worked out from the stored date, the kind and the day shown.
            date = SavedSchedDate(sp.cellTag(colSeq, target), cycle, day);
            UpdateSched(seq, g_nOfficeCode, date, time, memo, cycle, &r, overStored);
        } else {
            if (cycle < 0) cycle = 0;
            date = day.toString(QStringLiteral("yyyy-MM-dd"));
            if (overStored) {
                // The user's new entry replaces the one stored earlier, so this is an update
                // although the dialog is adding.
                UpdateSched(seq, g_nOfficeCode, date, time, memo, cycle, &r, true);
            } else {
                // Noted before the insert, so the text is there to compare with if the insert's
                // outcome stays unknown.
                m_pending.setSent(entry);
                seq = InsertSched(g_nOfficeCode, date, time, memo, cycle, &r);
            }
        }
        // Receives the number of the entry written, which a later save gets back through key().
        // False ends the save here, before the list is touched.
        if (!m_pending.settle(r, notSaved, QString::number(seq))) return;
        if (inserting) {
            m_nSeq = seq;
            // A new entry goes to the end of the list, after the rows already there; the order of
            // the query returns with the next refresh.
            target = sp.maxRows() + 1;
            sp.setMaxRows(target);
        }
        btnNew->setEnabled(true);
        btnRecDel->setEnabled(true);
        spList->setEnabled(true);
        DTPicker1->setEnabled(true);
        // Written before the cursor moves there, because a move to another row runs ShowEntry,
        // which reads number, time and tags from the row.
        writeListRow(target, time, cycle, memo, m_nSeq, date);
        sp.setActiveCell(1, target);
        ShowFloatMsg(u("자료가 저장되었습니다."));
        g_bSchedChanged = true;
        // After adding, the dialog is ready for the next new entry. After an edit, m_nSeq stays,
        // so another save changes the same entry again.
        if (inserting) btnNew_Click();
        else btnNew->setFocus();
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("btnSave_Click"), UnitKind::Form, kUnit);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("btnSave_Click"), UnitKind::Form, kUnit);
    }
}

// Deletes the entry in m_nSeq. The row leaves the list after a committed delete or when nothing
// was there to delete; with an unknown outcome it stays.
void FrmTool_SCED_sub::btnRecDel_Click()
{
    if (AskYesNo(u("선택된 자료를 정말로 삭제 하시겠습니까?")) != msg::vbYes) return;
    UnitResult r;
    if (DeleteSched(m_nSeq, g_nOfficeCode, &r) <= 0) {
        TellWriteNotDone(r, u("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."),
                         u("자료 삭제"));
        // An entry found gone already (told so) leaves the list too.
        if (!r.wroteNothing()) return;
    }
    spread::Spread& sp = list();
    // The row is found by the entry's number, since the active row need not be the one shown in
    // the fields.
    int row = sp.searchCol(colSeq, 0, sp.maxRows(), QString::number(m_nSeq), spread::SearchWhole);
    if (row < 1) row = sp.activeRow();
    SpreadDelRow(sp, row, r.committed(), true);
    // The cursor stays inside the shorter list.
    if (sp.activeRow() > sp.maxRows()) sp.setActiveCell(sp.activeCol(), std::max(1, sp.maxRows()));
    // The row that moved up, or the new last row, becomes the entry shown, so m_nSeq no longer
    // holds the deleted number.
    if (sp.activeRow() != 0) ShowEntry(sp.activeRow());
    else ClearMemo();
    g_bSchedChanged = true;
}

// Takes the number from the row that was clicked, not from m_nSeq, so an entry can be finished
// while another one is in the fields. A ticked box reads "1" and finishes the entry; an unticked
// one opens it again.
void FrmTool_SCED_sub::FinishEntry(int row)
{
    const spread::Spread& sp = list();
    const long seq = GetCellText(sp, colSeq, row).toLong();
    const bool finished = GetCellText(sp, colDone, row) == QStringLiteral("1");
    UnitResult r;
    if (FinishSched(seq, g_nOfficeCode, finished, &r) > 0) g_bSchedChanged = true;
    else TellWriteNotDone(r, u("종결처리도중 오류가 발생하였습니다."), u("종결 처리"));
}

void FrmTool_SCED_sub::stepTime(int i, bool up)
{
    // The field's index selects the limit: 23 for the hour, 59 for the minute.
    TxtTime[i]->setText(StepTimePart(TxtTime[i]->text(), kMaxPart[i], up));
}

bool FrmTool_SCED_sub::eventFilter(QObject* o, QEvent* e)
{
    // Both time boxes share this loop. The limit for the box goes along in the lambda, which
    // captures i by value.
    for (int i = 0; i < 2; ++i)
        if (o == TxtTime[i] && DigitBoxEvent(TxtTime[i], e, [i](const QString& t) { return HoldTimePart(t, kMaxPart[i]); }))
            return true;
    return QDialog::eventFilter(o, e);
}

void FrmTool_SCED_sub::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show sets the focus; a later one leaves it where the user had it.
    if (!m_bFirstActivate) return;
    m_bFirstActivate = false;
    // A delay of 0 runs this once the event loop is back in control, after the show has finished.
    // It makes up for the focus btnNew_Click could not set while the dialog was hidden, and with
    // this as context it is dropped if the dialog is gone by then.
    QTimer::singleShot(0, this, [this] {
        if (txtMemo->isEnabled()) txtMemo->setFocus();
    });
}

} // namespace tools
