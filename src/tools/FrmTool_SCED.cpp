/*
 * Shows a month of schedule entries on a seven-column sheet and turns clicks, keys and buttons
 * into day dialogs, day deletions and month moves. The year box and the month list hold the shown
 * month: moves change them, and DrawShownMonth reads them back and lets SchedSheet draw. A change
 * of the month list redraws through its own signal, so the year has to be set first. Sheet rows
 * come in pairs, an odd day-number row above an even content row. Entries are edited in
 * FrmTool_SCED_sub, which reports changes through g_bSchedChanged.
 */
#include "tools/FrmTool_SCED.h"

#include "controls/FormHelpers.h"
#include "controls/TabOrder.h"
#include "controls/UpDownButtons.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"
#include "tools/DigitBox.h"
#include "tools/FrmTool_SCED_sub.h"
#include "tools/SchedSheet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace tools {

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
const long kWhite = RGBWin(255, 255, 255);
// These limits apply to the year arrows, through the clamp in stepYear.
constexpr int kMinYear = 1990;
constexpr int kMaxYear = 2100;
} // namespace

FrmTool_SCED::FrmTool_SCED(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTool_SCED"));
    setWindowTitle(u("스케줄"));
    // Must come first: SchedSheet is built on the spread of spList, which buildControls creates.
    buildControls();
    m_sheet = std::make_unique<SchedSheet>(spList->spread());
    m_sheet->officeCode = g_nOfficeCode;

    // Load, in its order.
    m_bUpKey = false;
    // setChecked does not emit clicked, so loading the stored setting does not write it back.
    chkShowmsg->setChecked(cfg::Get(u(cfg::kSchedNotice)).toInt() != 0);
    m_sheet->SetupLook();
    Timer1->start();
    lblToday->clear();
    UpdateClock();
    txtYear->setText(QString::number(Today().year()));
    CmbSetSize(cmbMonth, PxToTwips(cmbMonth->sizeHint().width()), 2800);
    {
        // A combo box selects its first item by itself when it is filled; with signals on, that
        // would already draw January.
        const QSignalBlocker quiet(cmbMonth);
        for (int m = 1; m <= 12; ++m) cmbMonth->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        // Back to no selection, so that the assignment below is a change in every month. In
        // January it sets index 0, which would otherwise be selected already, and no signal would
        // draw the sheet.
        cmbMonth->setCurrentIndex(-1);
    }
    cmbMonth->setCurrentIndex(Today().month() - 1);   // draws the sheet
    GoToToday();
    SetFormStyle(this, true);
    // The sheet shows all its weeks without scrolling, and its days share the
    // width of the top bar when that is the wider; the window keeps its size.
    const int frame = 2 * spList->frameWidth();
    int colPx = spread::colWidthToPx(16);
    const int barWidth = Picture1->sizeHint().width();
    if (frame + 7 * colPx < barWidth) {
        // Adding 6 before dividing by 7 rounds up, so the columns are never narrower than the bar.
        // With a bar of 1000 and a frame of 2, (1000 - 2 + 6) / 7 gives 143, and 7 * 143 + 2 =
        // 1003.
        colPx = (barWidth - frame + 6) / 7;
        for (int c = 1; c <= 7; ++c) spList->spread().setColWidth(c, spread::pxToColWidth(colPx));
    }
    int h = frame + spList->horizontalHeader()->sizeHint().height();
    // Twelve rows are six weeks of two rows each: odd rows have the day-number height, even rows
    // the content height.
    for (int r = 1; r <= 12; ++r) h += spread::rowHeightToPx(r % 2 ? SchedSheet::kDayRowHeight : SchedSheet::kSixWeekHeight);
    spList->setFixedSize(frame + 7 * colPx, h);
    setFixedSize(frame + 7 * colPx, Picture1->sizeHint().height() + h);
}

// Defined here, where SchedSheet is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FrmTool_SCED::~FrmTool_SCED() = default;

spread::Spread& FrmTool_SCED::sheet() { return spList->spread(); }

void FrmTool_SCED::buildControls()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(pal);

    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);

    for (int i = 0; i < 2; ++i) {
        btnMoveMonth[i] = new QPushButton(i == 0 ? u("◀ ") : u("▶ "), Picture1);
        MakeCtlArrayMember(btnMoveMonth[i], QStringLiteral("btnMoveMonth"), i);
        btnMoveMonth[i]->setFixedWidth(32);
    }
    txtYear = new QLineEdit(Picture1);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setReadOnly(true);
    txtYear->setMaxLength(4);
    txtYear->setFont(bold);
    txtYear->setAlignment(Qt::AlignCenter);
    txtYear->setFixedWidth(48);
    // From here on eventFilter can be called while spList is still null, which is why it tests
    // that pointer first.
    txtYear->installEventFilter(this);
    udYear = new UpDownButtons(Picture1);
    udYear->setObjectName(QStringLiteral("udYear"));
    udYear->setFixedSize(16, txtYear->sizeHint().height());
    auto* label0 = new QLabel(u("년"), Picture1);
    MakeCtlArrayMember(label0, QStringLiteral("Label1"), 0);
    cmbMonth = new QComboBox(Picture1);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    cmbMonth->setFont(bold);
    auto* label1 = new QLabel(u("월"), Picture1);
    MakeCtlArrayMember(label1, QStringLiteral("Label1"), 1);
    chkhide = new QCheckBox(u("종결숨김"), Picture1);
    chkhide->setObjectName(QStringLiteral("chkhide"));
    chkhide->setChecked(true);   // ticked at every opening
    chkShowmsg = new QCheckBox(u("시작시 알림"), Picture1);
    chkShowmsg->setObjectName(QStringLiteral("chkShowmsg"));
    lblToday = new QLabel(Picture1);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    lblToday->setAlignment(Qt::AlignCenter);
    QFont clockFont = font();
    clockFont.setBold(true);
    lblToday->setFont(clockFont);
    lblToday->setStyleSheet(QStringLiteral("color: #008080;"));
    btnToday = new QPushButton(u("오늘(&T)  "), Picture1);
    btnToday->setObjectName(QStringLiteral("btnToday"));
    btnList = new QPushButton(u("목록(&L)  "), Picture1);
    btnList->setObjectName(QStringLiteral("btnList"));
    btnRecDel = new QPushButton(u("삭제 F4  "), Picture1);
    btnRecDel->setObjectName(QStringLiteral("btnRecDel"));
    btnRecDel->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #FF0000; }"));
    btnClose = new QPushButton(u("닫기 &C   "), Picture1);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    auto* bar = new QHBoxLayout(Picture1);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(4);
    bar->addWidget(btnMoveMonth[0]);
    bar->addWidget(txtYear);
    bar->addWidget(udYear);
    bar->addWidget(label0);
    bar->addWidget(cmbMonth);
    bar->addWidget(label1);
    bar->addWidget(btnMoveMonth[1]);
    bar->addSpacing(8);
    bar->addWidget(chkhide);
    bar->addWidget(chkShowmsg);
    bar->addWidget(lblToday, 1);
    bar->addWidget(btnToday);
    bar->addWidget(btnList);
    bar->addWidget(btnRecDel);
    bar->addWidget(btnClose);

    spList = new spread::SpreadView(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->viewport()->setCursor(Qt::ArrowCursor);
    spList->viewport()->installEventFilter(this);
    spList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(Picture1);
    lay->addWidget(spList, 1);
    // Opened, the window's keys go to the sheet: it starts there.
    setFocusProxy(spList);
    taborder::SetStart(this, {spList});

    connect(btnMoveMonth[0], &QPushButton::clicked, this, [this] { moveMonth(-1); });
    connect(btnMoveMonth[1], &QPushButton::clicked, this, [this] { moveMonth(1); });
    connect(udYear, &UpDownButtons::up, this, [this] { stepYear(1); });
    connect(udYear, &UpDownButtons::down, this, [this] { stepYear(-1); });
    // Index -1 means no month is selected, and there is nothing to draw.
    connect(cmbMonth, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) DrawShownMonth();
    });
    connect(chkhide, &QCheckBox::toggled, this, [this] {
        // While the window is hidden a change of the box draws nothing; DrawMonth reads the box
        // again at each draw.
        if (isVisible()) DrawShownMonth();
    });
    // Only the user's click writes the setting.
    connect(chkShowmsg, &QCheckBox::clicked, this, [this] {
        if (isVisible()) cfg::Save(u(cfg::kSchedNotice), chkShowmsg->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(btnToday, &QPushButton::clicked, this, &FrmTool_SCED::showToday);
    connect(btnList, &QPushButton::clicked, this, [this] {
        const spread::Spread& sp = spList->spread();
        // The list button opens the day without starting a new entry; Enter, Space and a double
        // click do start one.
        OpenDay(CellDate(sp.activeCol(), sp.activeRow()), false);
    });
    connect(btnRecDel, &QPushButton::clicked, this, &FrmTool_SCED::DeleteDay);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(Timer1, &QTimer::timeout, this, &FrmTool_SCED::UpdateClock);
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this, this, &FrmTool_SCED::DeleteDay);
    // F4 acts only while the focus is inside this window, so it does not delete a day here when
    // the user works in another window of the program.
    f4->setContext(Qt::WidgetWithChildrenShortcut);

    spread::Spread& sp = spList->spread();
    // keyCode arrives by reference, so onSheetKey can set it to 0 for the keys it handles itself.
    connect(&sp, &spread::Spread::KeyDown, this, [this](int& keyCode, int) { onSheetKey(keyCode); });
    connect(&sp, &spread::Spread::LeaveCell, this,
            [this](int, int, int newCol, int newRow, bool& cancel) { onLeaveCell(newCol, newRow, cancel); });
}

int FrmTool_SCED::shownYear() const { return txtYear->text().toInt(); }
// The list index counts from 0 and months from 1. Without a selection the index is -1 and the
// result 0, which DrawMonth refuses.
int FrmTool_SCED::shownMonth() const { return cmbMonth->currentIndex() + 1; }

void FrmTool_SCED::DrawMonth(int year, int month)
{
    // Also catches a year box without a number, since toInt then gives 0.
    if (year < 1 || month < 1 || month > 12) return;
    ++m_drawCount;
    // Office and filter are handed over at each draw, so a change since the last one takes effect
    // without further calls.
    m_sheet->officeCode = g_nOfficeCode;
    m_sheet->hideFinished = chkhide->isChecked();
    m_sheet->DrawMonth(year, month);
}

void FrmTool_SCED::DrawShownMonth() { DrawMonth(shownYear(), shownMonth()); }

QDate FrmTool_SCED::CellDate(int col, int row) const { return m_sheet->CellDate(col, row); }

void FrmTool_SCED::GoToToday() { m_sheet->GoToToday(); }

// Goes through the first day of the shown month, which exists in every month, so addMonths has no
// day to shorten. December 2024 plus 1 becomes 2025-01-01: year 2025, list index 0.
void FrmTool_SCED::moveMonth(int step)
{
    const QDate d = QDate(shownYear(), shownMonth(), 1).addMonths(step);
    if (!d.isValid()) return;
    // The year goes in first, because the index change below draws at once and reads this box.
    txtYear->setText(QString::number(d.year()));
    cmbMonth->setCurrentIndex(d.month() - 1);   // the list's change redraws
}

void FrmTool_SCED::stepYear(int step)
{
    const int year = std::clamp(shownYear() + step, kMinYear, kMaxYear);
    // At a limit the clamp returns the year already shown, as with 2100 + 1, and the sheet is not
    // drawn again.
    if (year == shownYear()) return;
    txtYear->setText(QString::number(year));
    // The month list does not change here, so no signal would redraw.
    DrawShownMonth();
}

void FrmTool_SCED::showToday()
{
    const QDate today = Today();
    txtYear->setText(QString::number(today.year()));
    // Setting the index already selected emits no signal, so in that case the sheet is drawn
    // directly. Either way it is drawn once, and before GoToToday looks for the day.
    if (cmbMonth->currentIndex() != today.month() - 1) cmbMonth->setCurrentIndex(today.month() - 1);
    else DrawShownMonth();
    GoToToday();
    spList->setFocus();
}

// The dialog's constructor sets g_bSchedChanged to false, so after exec the flag tells only what
// happened in this dialog. An invalid date, from a cell that stands for no day, opens nothing.
void FrmTool_SCED::OpenDay(const QDate& wDate, bool bAutoNewRec)
{
    if (!wDate.isValid()) return;
    FrmTool_SCED_sub dlg(this);
    dlg.SetDate(wDate, bAutoNewRec);
    dlg.exec();
    if (g_bSchedChanged) DrawShownMonth();
}

// Works on the active cell. The cell's text decides whether there is something to delete, and the
// actual deletion goes by date and office, not by the lines shown.
void FrmTool_SCED::DeleteDay()
{
    spread::Spread& sp = spList->spread();
    const QDate day = CellDate(sp.activeCol(), sp.activeRow());
    const QString text = GetCellText(sp, -2, -2);
    if (text.isEmpty()) {
        ShowInfoMsg(KoreanDateText(day) + u("에 등록된 스케줄이 없습니다."), u("삭제"));
    } else {
        QString question = KoreanDateText(day) + u("의 전체 스케줄을 삭제하시겠습니까?");
        if (chkhide->isChecked()) {
            // Finished entries hidden from the sheet go with the day too: say so.
            // A count that cannot be read stops the delete: the question
            // would hide what goes with the day.
            long finished = 0;
            // The count is wrapped in a lambda so that TrapReads can run it and report a failed
            // read, in which case it returns false.
            const auto count = [&] { finished = CountFinishedOn(day, g_nOfficeCode); };
            if (!TrapReads(u("btnRecDel_Click"), UnitKind::Form, u("FrmTool_SCED"), count, NotDeletedText())) {
                spList->setFocus();
                return;
            }
            // With two hidden entries the question gains a second line that names 2 of them; with
            // none it stays as it was.
            if (finished > 0) question += u("\r\n(숨겨진 종결 스케줄 %1건 포함)").arg(finished);
        }
        if (AskYesNo(question) == msg::vbYes) {
            // Beside the number of deleted entries, r tells a committed delete from one that wrote
            // nothing and from one whose outcome is unknown.
            UnitResult r;
            if (DeleteSchedDay(day, g_nOfficeCode, &r) <= 0)
                TellWriteNotDone(r, u("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."),
                                 u("자료 삭제"));
            if (r.committed()) {
                // After a committed delete it is enough to empty this one cell; the month is not
                // read again.
                sp.setText(sp.activeCol(), sp.activeRow(), QString());
                sp.setBackColor(sp.activeCol(), sp.activeRow(), kWhite);
            } else if (r.wroteNothing()) {
                // Nothing of the day deleted (told so): the month is shown as
                // the server holds it, a day emptied meanwhile empty, a
                // repeated entry stored on another date still there.
                DrawShownMonth();
            }
        }
    }
    spList->setFocus();
}

// The locale is fixed to Korean, so the half-day marker does not depend on the system's language.
// The AP format uses the 12-hour clock: 14:07:09 becomes "오후 02:07:09".
QString FrmTool_SCED::ClockText(const QDateTime& moment)
{
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    return moment.date().toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char('(') + ShortWeekdayName(moment.date())
           + QStringLiteral(") ") + korean.toString(moment.time(), QStringLiteral("AP hh:mm:ss"));
}

void FrmTool_SCED::UpdateClock() { lblToday->setText(ClockText(Now())); }

void FrmTool_SCED::onSheetKey(int& keyCode)
{
    // Remembered for onLeaveCell, which learns only the new cell and not the key that led there.
    // Every key overwrites it, so an earlier Up does not linger.
    m_bUpKey = keyCode == vbkey::vbKeyUp;
    const spread::Spread& sp = spList->spread();
    switch (keyCode) {
    case vbkey::vbKeyReturn:
    case vbkey::vbKeySpace:
        // Set to 0 before the modal dialog opens, which marks the key as used up here.
        keyCode = 0;
        OpenDay(CellDate(sp.activeCol(), sp.activeRow()), true);
        break;
    case vbkey::vbKeyDelete:
        keyCode = 0;
        DeleteDay();
        break;
    default: break;
    }
}

// Steers the cursor past the odd rows. Down from row 2 asks for row 3 and lands on 4; Up from row
// 4 also asks for row 3 but lands on 2.
void FrmTool_SCED::onLeaveCell(int newCol, int newRow, bool& cancel)
{
    if (newRow % 2 == 0) return;
    // A day-number row: the cursor goes on to a content row instead.
    cancel = true;
    int target = newRow + 1;
    if (m_bUpKey) {
        // Above the first day-number row there is no week, so the move is cancelled and the cursor
        // stays on row 2.
        if (newRow == 1) return;
        target = newRow - 1;
    }
    spread::Spread& sp = spList->spread();
    // The week below may be missing or hidden; the move then stays cancelled.
    if (target > sp.maxRows() || sp.rowHidden(target)) return;
    // The target is an odd row plus or minus 1, hence even, so a further LeaveCell for this move
    // passes the first test and is not redirected again.
    sp.setActiveCell(newCol, target);
}

bool FrmTool_SCED::eventFilter(QObject* o, QEvent* e)
{
    if (spList && o == spList->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            // A click picks the day clicked, whatever key came before.
            m_bUpKey = false;
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QModelIndex idx = spList->indexAt(me->position().toPoint());
            if (me->button() == Qt::LeftButton && idx.isValid()) {
                // Model indexes count from 0 and sheet cells from 1: index column 0, row 1 is cell
                // (1, 2), the first content cell.
                OpenDay(CellDate(idx.column() + 1, idx.row() + 1), true);
                // The double click is used up here and does not reach the view.
                return true;
            }
        }
    } else if (o == txtYear) {
        // An empty box takes this year; any other text four digits.
        const auto year = [](const QString& typed) {
            const QString t = typed.trimmed();
            // Pads with zeros to four places, so "24" becomes "0024"; the century is not filled
            // in.
            return t.isEmpty() ? QString::number(Today().year()) : QStringLiteral("%1").arg(t.toInt(), 4, 10, QLatin1Char('0'));
        };
        if (DigitBoxEvent(txtYear, e, year)) return true;
    }
    return QWidget::eventFilter(o, e);
}

void FrmTool_SCED::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // In the main window's frame: a fixed border without the maximise button.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !(frame->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)) {
        // Changing window flags hides a widget, so the frame has to be shown again below. That
        // leads to another show event, which the flag test above stops from repeating the change.
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        frame->show();
    }
}

void FrmTool_SCED::closeEvent(QCloseEvent* e)
{
    // A closed window may live on as an object; without this the clock would go on ticking every
    // second.
    Timer1->stop();
    e->accept();
}

} // namespace tools
