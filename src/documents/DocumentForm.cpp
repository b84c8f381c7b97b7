/*
 * Shared routines for document windows: control placing and colours, focus tracking, the line
 * grid's Enter key and VAT split, the party boxes, the document list and the handling of change
 * results. FocusWatch turns focus changes into entered and left calls, which WatchPartyControls
 * uses to colour boxes and note their value on entry. A header change runs through
 * UpdateShownHeader, which collects the values, lets StoredDocument write them and passes the
 * result to TakeChange. TakeChange tells the user what happened, asks for a reload where needed
 * and answers true only for a completed change.
 */
#include "documents/DocumentForm.h"

#include "controls/CommandGate.h"
#include "controls/FormHelpers.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
#include "core/ui/DocumentReload.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/SyncOwners.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentUnits.h"
#include "documents/LineAmounts.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <memory>

namespace documents {

void PlaceTwips(QWidget* w, int x, int y, int width, int height)
{
    w->move(TwipsToPx(x), TwipsToPx(y));
    const QSize hint = w->sizeHint();
    // A width or height of 0 or less takes the widget's own size hint for that side.
    w->resize(width > 0 ? TwipsToPx(width) : hint.width(), height > 0 ? TwipsToPx(height) : hint.height());
}

void SetBackColourWin(QWidget* w, long bgr)
{
    QPalette p = w->palette();
    // Base colours the inside of text fields, Button the face of buttons and combos; setting both
    // lets one routine serve either kind.
    p.setColor(QPalette::Base, ColorFromWin(bgr));
    p.setColor(QPalette::Button, ColorFromWin(bgr));
    w->setPalette(p);
}

void SetTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

QFont DocFont(const char* family, double points, bool bold)
{
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Commits the active cell and moves on as Tab would. enterFlag is true while the commit and the
// move run, so handlers called on the way can tell Enter from other moves. False means the grid
// was destroyed meanwhile, and the caller must not touch it again.
bool EnterInLineGrid(spread::SpreadView* view, bool& enterFlag)
{
    QPointer<spread::SpreadView> guard(view);
    spread::Spread& sp = view->spread();
    if (view->editor()) {
        enterFlag = true;
        view->finishEdit(true);
    } else {
        const int col = sp.activeCol(), row = sp.activeRow();
        // Rows and columns start at 1, with 0 for headings. A locked cell or no active cell gets
        // no edit, only the move.
        if (col >= 1 && row >= 1 && !sp.isLocked(col, row)) {
            sp.beginUserEdit(col, row);
            enterFlag = true;
            // No editor was open, so the edit is ended with the text the cell already has. The
            // flag is set before this call because handlers may run inside it.
            sp.endUserEdit(col, row, sp.text(col, row), false);
        } else {
            enterFlag = true;
        }
    }
    // A handler may have closed the window. Neither the view nor enterFlag, which may have gone
    // with it, is touched after that.
    if (!guard) return false;
    // The grid itself moves on: a Tab key sent to it while a question's box
    // has left the window inactive would move the focus to the next control.
    view->moveAsTab(true);
    if (!guard) return false;
    // Enter's move is done: a later click or arrow in the row is the user's own.
    enterFlag = false;
    return true;
}

Decimal CellNumber(const spread::Spread& sp, int col, int row)
{
    // −2 stands for the active column or row.
    if (col == -2) col = sp.activeCol();
    if (row == -2) row = sp.activeRow();
    const QString text = GetCellText(sp, col, row);
    // In a number cell the parser also gets the column's heading from row 0; other cells are
    // parsed from their text alone.
    if (row >= 1 && col >= 1 && sp.cellStyle(col, row).type.kind == spread::CellTypeNumber)
        return Decimal::forField(text, sp.text(col, 0));
    return Decimal::fromText(text);
}

// Splits quantity × price again into supply and VAT for the rows first to last, both included.
// Only rows whose figures change are written and passed to save, which must be callable; its
// answer does not stop the loop.
void RecomputeLineVat(spread::Spread& sp, const LineColumns& c, int first, int last, int mode, bool keepVat,
                      const std::function<bool(int row)>& save)
{
    bool told = false;
    for (int r = first; r <= last; ++r) {
        const Decimal amount = lineamt::LineAmount(CellNumber(sp, c.qty, r), CellNumber(sp, c.price, r));
        // A line without an amount keeps the supply and VAT it shows.
        if (amount.isZero()) continue;
        const lineamt::Split s =
            lineamt::SplitAmount(amount, mode, g_nDecAmount, g_nVatRound, keepVat ? CellNumber(sp, c.vat, r) : Decimal());
        // The notice about an unknown rounding rule appears once per call, not once per row; the
        // split is still used.
        if (!s.ruleKnown && !told) {
            ShowNoticeMsg(lineamt::UnknownVatRuleText(g_nVatRound));
            told = true;
        }
        // Both figures must match for the row to be skipped, which avoids saving lines that would
        // not change.
        if (s.supply == CellNumber(sp, c.supply, r) && s.vat == CellNumber(sp, c.vat, r)) continue;
        sp.setText(c.supply, r, s.supply.toString());
        sp.setText(c.vat, r, s.vat.toString());
        save(r);
    }
}

// The split for a single amount under the same global settings as RecomputeLineVat; here the
// notice comes with each call that meets an unknown rule.
lineamt::Split SplitLineAmount(Decimal amount, int mode, Decimal keepVat)
{
    const lineamt::Split s = lineamt::SplitAmount(amount, mode, g_nDecAmount, g_nVatRound, keepVat);
    if (!s.ruleKnown) ShowNoticeMsg(lineamt::UnknownVatRuleText(g_nVatRound));
    return s;
}

// ---- the header controls -----------------------------------------------------------

namespace {
// A control counts together with its children, because in a compound box the focus sits on an
// inner widget. Null on either side is false.
bool inside(const QWidget* w, const QWidget* of) { return w && of && (w == of || of->isAncestorOf(w)); }
} // namespace

FocusWatch::FocusWatch(QWidget* window) : QObject(window), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!m_window->isVisible()) return;
        // old is null when the focus comes from outside the application; fromWindow is then false,
        // as it is for a widget of another window.
        const bool fromWindow = old && m_window->isAncestorOf(old);
        // Leaving first, so that a control entered sees the state the one left
        // wrote. A control is left only once it has been entered: the focus
        // given to it and taken away before it came in (a box that refused
        // to be left, whose message took the activation on the way) is no
        // visit of the user's.
        for (Entry& e : m_entries)
            if (e.in && inside(old, e.control) && !inside(now, e.control)) {
                // The flag changes before the handler is called. If the handler opens a box and so
                // moves the focus again, the nested signal finds this control already left and
                // does not call it twice.
                e.in = false;
                if (e.left) e.left(fromWindow);
            }
        for (Entry& e : m_entries)
            if (!e.in && inside(now, e.control) && !inside(old, e.control)) {
                e.in = true;
                if (e.entered) e.entered(fromWindow);
            }
    });
}

void FocusWatch::watch(QWidget* control, Handler entered, Handler left)
{
    // The entry keeps a plain pointer and is not removed, so the control must live as long as the
    // watch. Either handler may be empty.
    m_entries.push_back(Entry{control, std::move(entered), std::move(left), false});
}

long FocusColour() { return RGBWin(255, 224, 192); }

// Colours the three boxes while they have the focus and keeps in focusText the supplier or buyer
// code held on entry, for a later comparison. focusText is captured by reference and must outlive
// the handlers. The date does not write to it.
void WatchPartyControls(FocusWatch& watch, ZRDate* date, QComboBox* supplier, ucFindBox* buyer, QString& focusText,
                        std::function<void()> dateLeft)
{
    const long white = RGBWin(255, 255, 255);
    watch.watch(
        date, [date](bool) { date->SetBackColor(FocusColour()); }, [date, white](bool) { date->SetBackColor(white); });
    // The date is written when the box says it was left with a date it
    // accepted, compared with the one it held when the user came into it
    // (DateBox::enteredText): never on a focus change alone, which a message
    // box, a calendar or another window makes as well.
    if (dateLeft) QObject::connect(date, &ZRDateBase::leftWithDate, date, dateLeft);
    watch.watch(
        supplier,
        [supplier, &focusText](bool) {
            SetBackColourWin(supplier, FocusColour());
            // −1 marks that no office is selected, since 0 can be the item data of a real entry.
            focusText = QString::number(CmbGetData(supplier, -1));
        },
        [supplier, white](bool) { SetBackColourWin(supplier, white); });
    watch.watch(
        buyer,
        [buyer, &focusText](bool) {
            buyer->setBackColor(ColorFromWin(FocusColour()));
            focusText = buyer->code();
        },
        [buyer](bool) { buyer->setBackColor(Qt::white); });
}

bool ComboTabKeys::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int code = vbkey::fromQt(static_cast<QKeyEvent*>(e));
        if (code == vbkey::vbKeyReturn || code == vbkey::vbKeyRight || code == vbkey::vbKeyLeft) {
            EnterToTabLR(code);
            // Returning true keeps the key from the combo, which would otherwise react to the
            // arrows itself. Up and Down are not caught and still change the selection.
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

void AddWindowKey(QWidget* window, int key, std::function<void()> action)
{
    auto* s = new QShortcut(QKeySequence(key), window);
    // The key works only while the focus is in this window or one of its children, so the same key
    // can serve another window.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, window, std::move(action));
}

bool EndEditBeforeCommand(QWidget* window) { return commandgate::LeaveForCommand(window); }

void ConnectCommandButton(QAbstractButton* button, QWidget* window, std::function<void()> command)
{
    QObject::connect(button, &QAbstractButton::clicked, window, [window, command = std::move(command)] {
        // The open edit is ended before the command runs, and a refusal cancels the command. The
        // connection ends with the window, so the captured pointer is not used after it.
        if (EndEditBeforeCommand(window)) command();
    });
}

void DropCellEditBeforeLineDelete(spread::SpreadView* grid) { grid->finishEdit(false); }

void FillOfficeLists(QComboBox* supplier, QComboBox* filter)
{
    {
        // Blocked signals keep handlers of a selection change from running while the list is being
        // filled.
        const QSignalBlocker block(supplier);
        FillOfficeCombo(supplier, false, false);
    }
    const QSignalBlocker block(filter);
    CmbCopyList(supplier, filter, false);
    // This entry for all offices has item data 0 and shifts the others: supplier index 2 is filter
    // index 3. Match the two lists by item data, not by index.
    filter->insertItem(0, QStringLiteral("전체 사업장"), QVariant::fromValue(0LL));
    // Needed because inserting above an item already selected by the copy moves that selection to
    // index 1.
    filter->setCurrentIndex(0);
}

void ShowPartyLabels(QLabel* const (&labels)[8], const QStringList& values)
{
    // The parameter type admits only arrays of exactly eight labels. With five values the last
    // three labels are emptied, as value returns an empty text beyond the end.
    for (int i = 0; i < 8; ++i) labels[i]->setText(values.value(i));
}

void EditSupplierOffice(QWidget* owner, QComboBox* supplier)
{
    // The window may be null, or may be deleted while it is shown; the QPointer turns null then,
    // and deleting null does nothing.
    QPointer<QWidget> w = winreg::create(QString::fromUtf8(winname::kOfficeEdit), owner->window());
    if (!w) return;
    const QString code = QString::number(CmbGetData(supplier, -1));
    if (auto* edit = dynamic_cast<pick::EditWindow*>(w.data()))
        edit->SetFormMode(pick::kModeEdit, QString(), owner, code);
    else
        QMetaObject::invokeMethod(w, "SetFormMode", Qt::DirectConnection, Q_ARG(int, pick::kModeEdit), Q_ARG(QWidget*, owner),
                                  Q_ARG(QString, code));
    MoveFormToCtl(w, supplier, 0, 3);
    pick::ShowModal(w);
    delete w.data();
}

void EditBuyerCustomer(QWidget* owner, ucFindBox* box, QWidget* button)
{
    if (box->code().isEmpty()) {
        ShowInfoMsg(QStringLiteral("공급받는자의 사업자 정보를 변경하는 버튼입니다.\r\n먼저 공급받는자를 입력후 엔터를 치세요."));
    } else if (QPointer<QWidget> w = winreg::create(QString::fromUtf8(pick::kCustEditWindow), owner->window())) {
        if (auto* edit = dynamic_cast<pick::EditWindow*>(w.data())) edit->SetFormMode(pick::kModeEdit, QStringLiteral("0"), owner, box->code());
        // Horizontally centred on the button and below it.
        MoveFormToCtl(w, button, 2, 3);
        pick::ShowModal(w);
        delete w.data();
    }
    // Reached on each path, also after the message, so the user can go on typing in the name
    // field.
    box->txtName()->setFocus(Qt::OtherFocusReason);
}

void RenameOfficeItems(QWidget* editWindow, QComboBox* supplier, QComboBox* filter)
{
    // Field 0 of the edit window holds the code and field 1 the name.
    RenameOfficeItems(long(LeadingNumber(pick::EditFieldText(editWindow, 0))), pick::EditFieldText(editWindow, 1), supplier,
                      filter);
}

void RenameOfficeItems(long code, const QString& name, QComboBox* supplier, QComboBox* filter)
{
    for (QComboBox* list : {supplier, filter}) {
        if (!list) continue;
        // The item is looked up by code because its index differs between the two lists. A null
        // list is skipped, and a list without the code stays unchanged.
        const int i = CmbFindData(list, code, false);
        if (i >= 0 && list->itemText(i) != name) list->setItemText(i, name);
    }
}

void TakeEditedCustomer(QWidget* editWindow, ucFindBox* box)
{
    box->setText(pick::EditFieldText(editWindow, 1));
    box->setCode(pick::EditFieldText(editWindow, 0));
}

void ShowModalByName(const char* windowName, QWidget* from)
{
    if (QPointer<QWidget> w = winreg::create(QString::fromUtf8(windowName), from->window())) {
        pick::ShowModal(w);
        delete w.data();
    }
}

void FollowBuyer(ucFindBox* buyer, ucFindBox* listCustomer, ZRTerm* period, QComboBox* periodList)
{
    listCustomer->setText(buyer->Text());
    listCustomer->setCode(buyer->code());
    // from and to start as the period now shown and are replaced by PeriodOfItem. They are put
    // back only when it answers true; without a selected item it gets an empty text.
    QString from = period->Text1(), to = period->Text2();
    if (PeriodOfItem(periodList->currentIndex() >= 0 ? periodList->currentText() : QString(), Today(), from, to)) {
        period->SetText1(from);
        period->SetText2(to);
    }
}

void AddListTotal(spread::Spread& list, int labelCol, int totalCol)
{
    AddTotalRow(list, labelCol, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    SetTotalFormula(list, totalCol);
}

int InsertListRowAboveTotal(spread::Spread& list, int labelCol, int totalCol)
{
    // With five rows, the fifth being the total, the new row becomes row 5 and the total moves to
    // row 6. An empty list gives row 1, and the total is added after it.
    const int at = std::max(1, list.maxRows());
    const bool hadTotal = list.maxRows() > 0;
    // The list grows before the insertion, so that there is room at the end for the total to move
    // into.
    list.setMaxRows(list.maxRows() + 1);
    if (hadTotal) {
        list.insertRows(at, 1);
        // The total's formula is set again because the rows it must cover have grown by one.
        SetTotalFormula(list, totalCol);
    } else {
        AddListTotal(list, labelCol, totalCol);
    }
    list.setActiveCell(labelCol, at);
    return at;
}

bool SelectListRowOfCode(spread::Spread& list, int codeCol, int labelCol, const QString& code)
{
    // An empty code would otherwise match the first row whose code cell is empty.
    if (code.isEmpty()) return false;
    for (int r = 1; r <= list.maxRows(); ++r) {
        if (list.text(codeCol, r) != code) continue;
        list.setActiveCell(labelCol, r);
        return true;
    }
    return false;
}

bool TakeChange(const ChangeResult& r, StoredDocument& doc, DocumentReload& reload, const QString& failText,
                const QString& work)
{
    switch (r.outcome) {
    case Change::Done: return true;
    case Change::Stale: reload.changedByOtherUser(); break;
    // No message is shown for a refusal here; the caller just gets false.
    case Change::Refused: break;
    case Change::Failed:
        // A lost connection has its own wording around failText. Any other failure shows failText
        // alone, or nothing when it is empty.
        if (r.unit.connectionLost) ShowWarnMsg(UnitFailureText(r.unit, failText));
        else if (!failText.isEmpty()) ShowWarnMsg(failText);
        break;
    case Change::Unknown:
        ShowWarnMsg(UnitUnknownText(work));
        // Shown again as stored where the server answers; otherwise the
        // window keeps what it shows and the next change asks first.
        if (!doc.isNew() && doc.load(doc.code(), true) != StoredDocument::Read::Failed) reload.reload();
        break;
    case Change::Reload:
    case Change::Dropped:
        // The earlier change settled one way or the other; this one was not
        // made, and the window shows the document as stored before anything more.
        ShowWarnMsg(EarlierChangeText(r));
        reload.reload();
        break;
    }
    return false;
}

// Runs the change and handles its result like the overload above, except for a lock wait timeout.
// There the held error box is dropped and one message gives both the cause and what was not done.
bool TakeChange(const std::function<ChangeResult()>& change, StoredDocument& doc, DocumentReload& reload,
                const QString& failText, const QString& work, ChangeResult* result)
{
    const long lockWaitTimeout = 1205;
    ChangeResult r;
    bool causeHeld = false;
    {
        const msg::ToldWatch told;
        msg::BoxHold hold;
        r = change();
        // The statement that waited has told its error (held here): told
        // once below, with what was not done.
        causeHeld = r.outcome == Change::Failed && !r.unit.connectionLost && r.unit.errNo == lockWaitTimeout
            && !failText.isEmpty() && told.told();
        // Discarding is allowed only if an error was really told and failText exists to replace
        // it; otherwise the user would lose the cause.
        if (causeHeld) hold.discard();
    }
    // Handed out before messages and reloads, so the caller gets the plain outcome even when false
    // is returned.
    if (result) *result = r;
    if (!causeHeld) return TakeChange(r, doc, reload, failText, work);
    // Shown after the block above has ended, so this box is not caught by the hold.
    ShowWarnMsg(r.unit.errorLine() + QStringLiteral("\r\n\r\n") + failText);
    return false;
}

// Changes header columns of a document that is already stored. The value callback fills the
// columns and references and may answer false to give up without a message. An exception from it
// or from the update is reported under the given procedure and unit names, and the result is
// false.
bool UpdateShownHeader(StoredDocument& doc, DocumentReload& reload,
                       const std::function<bool(ColumnValues& values, QList<MasterRef>& refs)>& value,
                       const QString& procedure, const QString& unit, const QString& work, const QString& failText,
                       bool figures)
{
    if (doc.isNew()) {
        ShowWarnMsg(QStringLiteral("전표코드 정의 오류입니다."));
        return false;
    }
    // While a reload is outstanding nothing is written, since the values shown may no longer be
    // those stored.
    if (reload.pending()) return false;
    try {
        ColumnValues values;
        QList<MasterRef> refs;
        if (!value(values, refs)) return false;
        return TakeChange([&] { return doc.updateHeader(values, refs, figures); }, doc, reload, failText, work);
    } catch (const std::exception& e) {
        ReportError(e, procedure, UnitKind::Form, unit);
        return false;
    }
}

QString HeaderSaveFailedText() { return QStringLiteral("자료 저장중 공통정보에서 오류가 발생했습니다."); }

QString LineSaveFailedText(int row)
{
    // The row is put in as given: row 3 reads "3번째줄".
    return QStringLiteral("자료 저장중 계산서내역 ") + QString::number(row) + QStringLiteral("번째줄에서 오류가 발생했습니다.");
}

} // namespace documents
