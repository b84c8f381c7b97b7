/*
 * Builds and runs a list window whose record actions are left to a derived class. The constructor
 * creates both strips and the grid, then connects keys, buttons and grid events to lambdas that
 * reach the derived class through virtual calls, none of which run during construction. The first
 * show places the window, loads its layout and queues opened(), which by default refreshes the
 * list. A derived refresh is meant to pass its statement and search() to fillList or fillListRows,
 * which empty, size and fill the grid. Three insert positions, set while the strips are built,
 * keep a window's extra controls in their places.
 */
#include "masterdata/MasterListFrame.h"

#include "controls/FormHelpers.h"
#include "controls/SearchTypeCombo.h"
#include "controls/TabOrder.h"
#include "controls/ZRCombo.h"
#include "controls/ZRLimit.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "masterdata/MasterFormParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// The smallest window: narrower is widened to this; lower is raised to kMinRaisedHeight.
constexpr int kMinTwips = 4635;
constexpr int kMinRaisedHeight = 5000;


// The fixed height keeps both strips at 480 twips, so extra window height goes to the list.
QFrame* strip(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFixedHeight(TwipsToPx(480));
    return f;
}

} // namespace

// buildFrame has to come first, because wireFrame connects the widgets it creates. The size set
// here is applied again by placeAtOpening at the first show, this time to the surrounding frame if
// there is one.
MasterListFrame::MasterListFrame(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                                 const QString& countCaption, QWidget* parent)
    : QWidget(parent), m_name(name), m_widthTwips(widthTwips), m_heightTwips(heightTwips)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
    buildFrame(countCaption);
    wireFrame();
}

MasterListFrame::~MasterListFrame() = default;

spread::Spread& MasterListFrame::list() { return spList->spread(); }

void MasterListFrame::buildFrame(const QString& countCaption)
{
    pnlTop = strip(this, "pnlTop");
    zrlimit = new ZRLimit(pnlTop);
    zrlimit->setObjectName(QStringLiteral("zrlimit"));
    zrlimit->ReadProperties(QVariantMap(), m_name);
    // Freezes the size the control has after ReadProperties, so the strip's layout neither
    // stretches nor squeezes it.
    zrlimit->setFixedSize(zrlimit->size());
    pnlRecCount = new QFrame(pnlTop);
    pnlRecCount->setObjectName(QStringLiteral("pnlRecCount"));
    pnlRecCount->setFrameShape(QFrame::StyledPanel);
    auto* countLayout = new QHBoxLayout(pnlRecCount);
    countLayout->setContentsMargins(6, 0, 6, 0);
    countLayout->addWidget(new QLabel(countCaption, pnlRecCount));
    lblRecCount = new QLabel(QStringLiteral("0"), pnlRecCount);
    lblRecCount->setObjectName(QStringLiteral("lblRecCount"));
    lblRecCount->setMinimumWidth(TwipsToPx(700));
    lblRecCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countLayout->addWidget(lblRecCount);
    btnPrint = MakePickButton(pnlTop, "btnPrint", QStringLiteral("인쇄 F7"));
    btnExcel = MakePickButton(pnlTop, "btnExcel", QStringLiteral("엑셀 F8"));
    btnHelp = MakePickButton(pnlTop, "btnHelp", QStringLiteral("도움말"));
    btnClose = MakePickButton(pnlTop, "btnClose", QStringLiteral("닫기 &C"));
    m_topLayout = new QHBoxLayout(pnlTop);
    m_topLayout->setContentsMargins(4, 2, 4, 2);
    m_topLayout->addWidget(zrlimit);
    m_topLayout->addWidget(pnlRecCount);
    // The position is 2 here, just behind the row limit and the record count. The stretch added
    // next stays behind every control inserted later, which keeps the buttons at the right edge.
    m_topInsert = m_topLayout->count();
    m_topLayout->addStretch(1);
    for (QPushButton* b : {btnPrint, btnExcel, btnHelp, btnClose}) {
        b->setFixedWidth(TwipsToPx(1000));
        m_topLayout->addWidget(b);
    }

    pnlBottom = strip(this, "pnlBottom");
    auto* lblFind = new QLabel(QStringLiteral("검색(F3):"), pnlBottom);
    cmbFindKey = new ZRCombo(pnlBottom);
    cmbFindKey->setObjectName(QStringLiteral("cmbFindKey"));
    cmbFindKey->setToolTip(QStringLiteral("검색구분(Shift+F3)"));
    cmbFindKey->setMinimumWidth(TwipsToPx(1100));
    cmbFindOP = new ZRCombo(pnlBottom);
    cmbFindOP->setObjectName(QStringLiteral("cmbFindOP"));
    cmbFindOP->setToolTip(QStringLiteral("검색연산(Ctrl+F3)"));
    cmbFindOP->setMinimumWidth(TwipsToPx(1500));
    for (ZRCombo* c : {cmbFindKey, cmbFindOP}) c->setMinimumHeight(c->cmbMain()->sizeHint().height());
    htName = new ZRText(pnlBottom);
    htName->setObjectName(QStringLiteral("htName"));
    htName->setToolTip(QStringLiteral("검색어(F3)"));
    htName->setIMEMode(10);
    htName->setAutoTab(false);
    htName->setMinimumWidth(TwipsToPx(1000));
    htName->setMinimumHeight(htName->txtBox()->sizeHint().height());
    btnQuery = MakePickButton(pnlBottom, "btnQuery", QStringLiteral("조회 F5"));
    btnRecAdd = MakePickButton(pnlBottom, "btnRecAdd", QStringLiteral("추가 F2"));
    btnRecEdit = MakePickButton(pnlBottom, "btnRecEdit", QStringLiteral("수정 &E"));
    btnRecDel = MakePickButton(pnlBottom, "btnRecDel", QStringLiteral("삭제 F4"));
    // The palette is a copy, so only this button's caption turns red.
    QPalette red = btnRecDel->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    btnRecDel->setPalette(red);
    m_bottomLayout = new QHBoxLayout(pnlBottom);
    m_bottomLayout->setContentsMargins(4, 2, 4, 2);
    // The layout is still empty, so this position is 0, in front of the search label.
    m_bottomBefore = m_bottomLayout->count();
    m_bottomLayout->addWidget(lblFind);
    m_bottomLayout->addWidget(cmbFindKey);
    m_bottomLayout->addWidget(cmbFindOP);
    m_bottomLayout->addWidget(htName, 1);
    // Four widgets are in by now, so this position is 4, between the search word and the query
    // button.
    m_bottomAfter = m_bottomLayout->count();
    for (QPushButton* b : {btnQuery, btnRecAdd, btnRecEdit, btnRecDel}) {
        b->setFixedWidth(TwipsToPx(1000));
        m_bottomLayout->addWidget(b);
    }

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    spList = new SpreadView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    m_listLayout = new QHBoxLayout(pnlList);
    m_listLayout->setContentsMargins(2, 2, 2, 2);
    m_listLayout->addWidget(spList, 1);
    // The list is filled as the window opens: it starts there.
    taborder::SetStart(this, {spList});

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(pnlTop);
    outer->addWidget(pnlBottom);
    outer->addWidget(pnlList, 1);
}

// The position moves on with each insert, so controls stand in the order they were added: the
// first at 2, the second at 3.
void MasterListFrame::addTopControl(QWidget* w)
{
    w->setParent(pnlTop);
    m_topLayout->insertWidget(m_topInsert++, w);
}

// An insert here pushes the search controls one place to the right, so the position behind the
// word has to move too. After one call it is 5 instead of 4; without that step the next
// addBottomAfterWord would land in front of the word.
void MasterListFrame::addBottomBeforeSearch(QWidget* w)
{
    w->setParent(pnlBottom);
    m_bottomLayout->insertWidget(m_bottomBefore++, w);
    ++m_bottomAfter;
}

void MasterListFrame::addBottomAfterWord(QWidget* w)
{
    w->setParent(pnlBottom);
    m_bottomLayout->insertWidget(m_bottomAfter++, w);
}

void MasterListFrame::wireFrame()
{
    // The window sees its keys before its controls, wherever the focus is inside it.
    auto key = [this](QKeySequence seq, auto slot) {
        auto* s = new QShortcut(seq, this);
        // The shortcut works only while the focus is in this window or one of its children, so
        // several list windows open side by side do not compete for the same keys.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
        return s;
    };
    key(QKeySequence(Qt::Key_F2), [this] { AddRecord(); });
    key(QKeySequence(Qt::Key_F3), [this] { htName->setFocus(Qt::ShortcutFocusReason); });
    key(QKeySequence(Qt::ALT | Qt::Key_F3), [this] { htName->setFocus(Qt::ShortcutFocusReason); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { cmbFindKey->setFocus(Qt::ShortcutFocusReason); });
    key(QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { cmbFindOP->setFocus(Qt::ShortcutFocusReason); });
    // F4 and F5 go through keyF4 and keyF5, while the delete and query buttons call DeleteRecord
    // and queryClicked. Overriding a key handler therefore leaves its button unchanged. The F4
    // shortcut is kept so that leaveF4ToGrids can switch it off.
    m_f4 = key(QKeySequence(Qt::Key_F4), [this] { keyF4(); });
    key(QKeySequence(Qt::Key_F5), [this] { keyF5(); });
    key(QKeySequence(Qt::Key_F7), [this] { PrintList(); });
    key(QKeySequence(Qt::Key_F8), [this] { ExportList(); });

    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintList(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { ExportList(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowInfoMsg(QStringLiteral("준비된 도움말이 없습니다.")); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { queryClicked(); });
    connect(btnRecAdd, &QPushButton::clicked, this, [this] { AddRecord(); });
    connect(btnRecEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
    connect(btnRecDel, &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(htName, &ZRText::KeyPress, this, [this](int& k) {
        if (k != vbkey::vbKeyReturn) return;
        // The key arrives by reference; setting it to 0 consumes Enter before the search runs.
        k = 0;
        wordEntered();
    });

    Spread& sp = list();
    connect(&sp, &Spread::DblClick, this, [this](int, int row) {
        // Data rows start at 1, so a double-click on the captions opens nothing.
        if (row > 0) EditRecord();
    });
    connect(&sp, &Spread::KeyDown, this, [this](int& k, int) {
        if (k != vbkey::vbKeyReturn) return;
        k = 0;
        // No row is checked here or for the edit button, so EditRecord itself must cope with an
        // empty list.
        EditRecord();
    });
    connect(&sp, &Spread::RightClick, this,
            [this](int, int, int, int) { ShowSpreadMenu(this, spList, false, QString(), false, true); });
    m_layout.watchColWidths(this, spList);
}

// A disabled shortcut no longer takes the key, so F4 reaches the control with the focus. The
// delete button keeps working.
void MasterListFrame::leaveF4ToGrids() { m_f4->setEnabled(false); }

// The word is not trimmed here; only a completely empty one leaves the search without a term.
TextSearch MasterListFrame::search() const
{
    TextSearch s;
    const QString word = htName->Text();
    if (!word.isEmpty()) s.add(cmbFindKey->Text2(), word, cmbFindOP->Text());
    return s;
}

void MasterListFrame::setFindKeys(const QList<QPair<QString, QString>>& keys, int selected)
{
    cmbFindKey->Clear();
    for (const auto& [caption, columns] : keys) cmbFindKey->AddItem(caption, -1, columns);
    // An index outside the list is ignored: with three keys, 0 to 2 are accepted, and -1 selects
    // nothing here.
    if (selected >= 0 && selected < cmbFindKey->ListCount()) cmbFindKey->setListIndex(selected);
    cmbFindKey->SetListSize(1900, 5000);
    FillSearchTypeCombo(cmbFindOP, 0);
    // Fitting comes last because both combos must already hold their items.
    for (ZRCombo* c : {cmbFindKey, cmbFindOP}) FitComboToItems(c);
}

void MasterListFrame::queryClicked() { RefreshList(); }

// RefreshList must have filled the grid by the time it returns, since the row count is read
// straight after. With no rows the focus stays in the word, ready for another try.
void MasterListFrame::wordEntered()
{
    RefreshList();
    if (list().maxRows() > 0) spList->setFocus(Qt::OtherFocusReason);
}

void MasterListFrame::ExportList()
{
    ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

// Turns a writer of single rows into the whole-set writer fillListRows expects. Capturing writeRow
// by reference is sound because fillListRows calls the lambda before it returns.
long MasterListFrame::fillList(const QString& sql, const TextSearch& search,
                               const std::function<void(const Recordset&, int)>& writeRow, int activeCol, bool notifyEmpty,
                               const QString& procedure)
{
    return fillListRows(
        sql, search,
        [&writeRow](Recordset& rs) {
            int row = 1;
            for (; !rs.isEOF(); rs.MoveNext(), ++row) writeRow(rs, row);
        },
        activeCol, notifyEmpty, procedure);
}

long MasterListFrame::fillListRows(const QString& sql, const TextSearch& search,
                                   const std::function<void(Recordset&)>& writeRows, int activeCol, bool notifyEmpty,
                                   const QString& procedure)
{
    WaitCursor wait;
    Spread& sp = list();
    sp.setReDraw(false);
    // Read before the grid is emptied, because setMaxRows(0) leaves no row to remember.
    const int remembered = sp.activeRow();
    sp.setMaxRows(0);
    RecordsetPtr rs;
    long n = -1;
    try {
        n = GetSearchedRecordset(rs, sql, search, zrlimit->RowLimit());
        // A negative count or a missing recordset both become -1, and the grid stays empty.
        if (n < 0 || !rs) {
            n = -1;
        } else {
            n = rs->RecordCount();
            // The rows must exist before writeRows fills them.
            sp.setMaxRows(int(n));
            writeRows(*rs);
            // With row 7 remembered, a result of 9 rows returns to row 7, while one of 5 rows
            // starts at row 1. A remembered row below 1, as from an empty grid, also gives row 1.
            if (n > 0) sp.setActiveCell(activeCol, (n < remembered || remembered < 1) ? 1 : remembered);
        }
    } catch (const AppError& e) {
        // Drops rows already written when the error came, so a half-filled list is not taken for
        // the result.
        sp.setMaxRows(0);
        n = -1;
        ReportError(e, procedure, UnitKind::Form, m_name);
    }
    // A failure has n at -1, so it does not also claim that nothing was found.
    if (n == 0 && notifyEmpty && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    CloseRecordset(rs);
    sp.setReDraw(true);
    return n;
}

// True means the user confirmed, not that the record is gone: when remove() answers false, the
// grid and the count stay as they are and the answer is still true.
bool MasterListFrame::deleteSelectedRow(bool selected, const std::function<bool()>& remove)
{
    if (!selected) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
        return false;
    }
    if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), true) != msg::vbYes) return false;
    if (remove()) {
        SpreadDelRow(list(), -2, true, true);
        ShowRecCount();
    }
    return true;
}

// Editing leaves the number of records unchanged, so only a new one refreshes the count. The row
// can be 0, which callers must check before writing to it.
int MasterListFrame::rowForSavedRecord(int eUpdateMode)
{
    const int row = RowForSavedRecord(list(), eUpdateMode);
    if (eUpdateMode == pick::kModeNew) ShowRecCount();
    return row;
}

// Inside an MDI area the subwindow around this widget carries the outer size and the minimized or
// maximized state, so size changes have to go to it.
QWidget* MasterListFrame::placedWindow()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) return frame;
    return this;
}

void MasterListFrame::placeAtOpening()
{
    // At the top of the main window's client area, centred; the size includes the frame.
    const QSize size(TwipsToPx(m_widthTwips), TwipsToPx(m_heightTwips));
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // In a client area 1000 pixels wide, a 700-pixel window gets x = 150. Without an MDI area
        // the two widths are equal and x is 0.
        const int client = frame->mdiArea() ? frame->mdiArea()->viewport()->width() : size.width();
        frame->setGeometry((client - size.width()) / 2, 0, size.width(), size.height());
    } else {
        resize(size);
    }
}

void MasterListFrame::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again whenever the window is hidden and shown, but placing, loading and the
    // first refresh must happen once.
    if (m_shown) return;
    m_shown = true;
    placeAtOpening();
    // Loaded after the default placement, so that placement does not overwrite what the layout
    // restores.
    m_layout.load(this);
    // Queued so that the first query starts after this show event has been handled. With this
    // window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { opened(); });
}

void MasterListFrame::closeEvent(QCloseEvent* e)
{
    // A window that was never shown has not loaded its layout, so saving would replace the stored
    // one with unloaded values.
    if (m_shown) m_layout.save();
    e->accept();
}

void MasterListFrame::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    QWidget* w = placedWindow();
    // The resize below triggers this handler again, and m_adjusting stops that nested call.
    // Minimized and maximized sizes are left alone.
    if (m_adjusting || w->isMinimized() || w->isMaximized()) return;
    const int minPx = TwipsToPx(kMinTwips);
    QSize size = w->size();
    if (size.width() < minPx) size.setWidth(minPx);
    // The limit and the new height differ: 4600 twips jumps to 5000, while 4700 stays as it is.
    // Width is simply held at 4635 or more.
    if (size.height() < minPx) size.setHeight(TwipsToPx(kMinRaisedHeight));
    if (size == w->size()) return;
    m_adjusting = true;
    w->resize(size);
    m_adjusting = false;
}

} // namespace masterdata
