/*
 * Gives the document windows their common behaviour: a line grid with its two parties, and a list
 * from which stored documents are loaded. An edited cell runs from spDetl_EditMode through a
 * look-up or a recalculation to SaveDetail, and the line reaches m_doc through saveLine or
 * saveFirstLine. Moving in the list ends the open edit before the row's document is loaded. m_doc
 * holds the document shown, a pending m_reload holds back line saves and deletes, and m_bLoading
 * marks a load in progress. The controls must exist before wireDocumentWindow connects them.
 */
#include "documents/DocumentWindow.h"

#include "controls/CommandGate.h"
#include "controls/FormHelpers.h"
#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/db/UnitOfWork.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modWinApi.h"
#include "documents/DocumentLines.h"
#include "documents/DocumentParts.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace documents {

// The tables pointer is dereferenced here and must not be null. m_firstLineSave reads
// setup.saveWork before m_saveWork moves it away; members are initialised in the order the class
// declares them, so m_firstLineSave has to stay declared ahead of m_saveWork.
DocumentWindow::DocumentWindow(QWidget* parent, Setup setup)
    : QWidget(parent),
      m_lines(setup.lines),
      m_doc(*setup.tables),
      m_firstLineSave(setup.saveWork),
      m_unit(QString::fromUtf8(setup.name)),
      m_saveWork(std::move(setup.saveWork)),
      m_listLabelCol(setup.listLabelCol),
      m_listTotalCol(setup.listTotalCol),
      m_listCodeCol(setup.listCodeCol)
{
    setObjectName(m_unit);
    setWindowTitle(setup.title);
    pick::ListenToOfficeSaves(this, this);
}

DocumentWindow::~DocumentWindow()
{
    // A window deleted while one of its boxes has the focus loses it during
    // QWidget's destruction, when the window's own members are gone already:
    // its focus handlers must not run then.
    delete m_focusWatch;
}

spread::Spread& DocumentWindow::detail() { return spDetl->spread(); }
spread::Spread& DocumentWindow::list() { return spMast->spread(); }

// ---- building -----------------------------------------------------------------------

void DocumentWindow::buildWindow()
{
    buildLeft();
    buildRight();
    // Both sides are built first because the connections and the opening values below use their
    // controls through plain pointers.
    wireEvents();
    updateAvailability();
    // A window factory may be registered or removed while this window is open, so what can be
    // opened is worked out again at each change.
    connect(&winreg::notifier(), &winreg::Notifier::changed, this, [this] { updateAvailability(); });
    // Opening, in the order of the design.
    SetFormStyle(this, true);
    SetImeHangul(true, spDetl);
    fbCust->setFilterVal(QStringLiteral("1"));
    fbCust2->setFilterVal(QStringLiteral("1"));
    htDate->ThisMonth();
}

bool DocumentWindow::hasWindow(const char* name) { return winreg::hasFactory(QString::fromUtf8(name)); }

void DocumentWindow::updateEditButtons()
{
    btnUserEdit->setEnabled(hasWindow(winname::kOfficeEdit));
    btnCustEdit->setEnabled(hasWindow(pick::kCustEditWindow));
}

QFrame* DocumentWindow::makePanel(const char* name, int x, int width, int height)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromUtf8(name));
    panel->setFrameShape(QFrame::Panel);
    PlaceTwips(panel, x, 0, width, height);
    return panel;
}

void DocumentWindow::makeBoard(int width, int height)
{
    // The parent is pnlLeft, so that panel has to be made before the board; pnlVat in turn needs
    // the board. Qt's parent ownership deletes them with the window.
    picBoard = new QFrame(pnlLeft);
    picBoard->setObjectName(QStringLiteral("picBoard"));
    picBoard->setAutoFillBackground(true);
    picBoard->setPalette(QPalette(Qt::white));
    PlaceTwips(picBoard, 45, 45, width, height);
}

void DocumentWindow::makeVatPanel(TwipsRect place)
{
    pnlVat = new QFrame(picBoard);
    pnlVat->setObjectName(QStringLiteral("pnlVat"));
    pnlVat->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(pnlVat, place.x, place.y, place.width, place.height);
}

void DocumentWindow::makeListCustomerBox(int width)
{
    fbCust2 = new ucFindBox(pnlRight);
    fbCust2->setObjectName(QStringLiteral("fbCust2"));
    fbCust2->setCodeShow(false);
    fbCust2->setIMEMode(10);
    PlaceTwips(fbCust2, 900, 540, width, 300);
}

void DocumentWindow::makeOfficeFilter(int x, int width)
{
    // Index 1 is the office filter of the list, index 0 the supplier of the document. Both carry
    // the same object name with their index, and code that renames offices is handed the two
    // together.
    cboBPlace[1] = new QComboBox(pnlRight);
    MakeCtlArrayMember(cboBPlace[1], QStringLiteral("cboBPlace"), 1);
    PlaceTwips(cboBPlace[1], x, 540, width, 300);
}

void DocumentWindow::makePeriodBox()
{
    htDate = new ZRTerm(pnlRight);
    htDate->setObjectName(QStringLiteral("htDate"));
    htDate->SetEasyDateShowPos(2);
    PlaceTwips(htDate, 900, 900, 3885, 390);
}

void DocumentWindow::makePeriodList(int x)
{
    cmbPeriod = new QComboBox(pnlRight);
    cmbPeriod->setObjectName(QStringLiteral("cmbPeriod"));
    PlaceTwips(cmbPeriod, x, 1350, 870, 300);
}

void DocumentWindow::makeList(int y, int width, int height)
{
    spMast = new spread::SpreadView(pnlRight);
    spMast->setObjectName(QStringLiteral("spMast"));
    PlaceTwips(spMast, 45, y, width, height);
}

void DocumentWindow::makePartyControls(TwipsRect supplier, TwipsRect supplierEdit, TwipsRect buyer, TwipsRect buyerEdit)
{
    auto place = [](QWidget* w, TwipsRect r) { PlaceTwips(w, r.x, r.y, r.width, r.height); };
    auto editButton = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), picPaper);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        // Focus comes by click only, so Tab passes over the edit buttons and goes on to the next
        // entry control.
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    cboBPlace[0] = new QComboBox(picPaper);
    MakeCtlArrayMember(cboBPlace[0], QStringLiteral("cboBPlace"), 0);
    place(cboBPlace[0], supplier);
    btnUserEdit = editButton("btnUserEdit");
    place(btnUserEdit, supplierEdit);
    fbCust = new ucFindBox(picPaper);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setBAddNew(true);
    fbCust->setCodeShow(false);
    fbCust->setIMEMode(10);
    place(fbCust, buyer);
    btnCustEdit = editButton("btnCustEdit");
    place(btnCustEdit, buyerEdit);
}

void DocumentWindow::makeLineGrid(TwipsRect place)
{
    spDetl = new spread::SpreadView(picPaper);
    spDetl->setObjectName(QStringLiteral("spDetl"));
    PlaceTwips(spDetl, place.x, place.y, place.width, place.height);
}

// A failure while the offices are filled is reported and does not stop the opening: the query
// after the try block runs either way.
void DocumentWindow::openAtStart()
{
    // The supplier list with the default office (its click shows the block),
    // then the office filter: the same offices after "전체 사업장".
    try {
        FillOfficeLists(cboBPlace[0], cboBPlace[1]);
        officeClicked();
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, m_unit);
    }
    Query();
}

// Selects the item whose index is stored under `key`. With the four period items a stored "2"
// selects the third, while "7" or a negative number selects `outside` instead.
void DocumentWindow::fillPeriodList(const QString& key, int outside)
{
    // Clearing, filling and selecting would each raise the list's change signal; blocked, the
    // restored choice does not act like one made by the user.
    const QSignalBlocker block(cmbPeriod);
    cmbPeriod->clear();
    cmbPeriod->addItems(PeriodItems());
    const int i = int(LeadingNumber(cfg::Get(key)));
    cmbPeriod->setCurrentIndex(i >= 0 && i < cmbPeriod->count() ? i : outside);
}

// ---- events ---------------------------------------------------------------------------

void DocumentWindow::wireDocumentWindow()
{
    spread::Spread& sp = detail();
    // The grid connections hang on this member instead of the window. Members are destroyed before
    // the QWidget base deletes its child widgets, so a grid that emits during its own destruction
    // no longer reaches these handlers.
    QObject* ctx = &m_gridEvents;
    connect(&sp, &spread::Spread::EditMode, ctx,
            [this](int col, int row, int mode, bool changeMade) { spDetl_EditMode(col, row, mode, changeMade); });
    connect(&sp, &spread::Spread::LeaveCell, ctx, [this](int col, int row, int newCol, int newRow, bool& cancel) {
        detailLeaveCell(col, row, newCol, newRow, cancel);
    });
    // Enter is taken out here and does not reach detailKeyDown. m_bEnterPressed goes along because
    // spDetl_EditMode reads it when the edit ends, to tell Enter on an empty item cell from simply
    // leaving it.
    connect(&sp, &spread::Spread::KeyDown, ctx, [this](int& key, int shift) {
        if (key != vbkey::vbKeyReturn) return detailKeyDown(key, shift);
        key = 0;
        EnterInLineGrid(spDetl, m_bEnterPressed);
    });
    connect(&sp, &spread::Spread::Advance, ctx, [this](bool next) { detailAdvance(next); });
    connect(&sp, &spread::Spread::Change, ctx, [this](int col, int row) { detailChange(col, row); });

    spread::Spread& ls = list();
    connect(&ls, &spread::Spread::LeaveCell, ctx, [this](int col, int row, int newCol, int newRow, bool& cancel) {
        listLeaveCell(col, row, newCol, newRow, cancel);
    });
    connect(&ls, &spread::Spread::KeyDown, ctx, [this](int& key, int shift) { listKeyDown(key, shift); });
    // Slots run in the order they were connected and share the key by reference: a key that
    // listKeyDown has set to 0 arrives here as 0, so F4 or Left is not handled twice.
    connect(&ls, &spread::Spread::KeyDown, ctx, [&ls](int& key, int shift) { SpreadHotKey(ls, key, shift); });
    connect(&ls, &spread::Spread::RightClick, ctx,
            [this](int, int, int, int) { ShowSpreadMenu(this, spMast, false, QString(), true, false); });
    RemakeTotalRowAroundSort(this, ls, [this] { addListTotalRow(); });

    // The close leaves the box being typed in as a close: a date it put in
    // itself is not written.
    commandgate::MarkCloses(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // The query begins a new document and the delete removes the one listed:
    // the edit the user is in ends first, into the document it was typed for
    // (F5 clicks the query's button).
    ConnectCommandButton(btnQuery, this, [this] { Query(); });
    connect(btnDelCustomer, &QPushButton::clicked, this, [this] {
        fbCust2->setText(QString());
        fbCust2->setCode(QString());
        Query();
    });
    ConnectCommandButton(btnRecDel, this, [this] { deleteListedDocument(); });
    connect(btnUserEdit, &QPushButton::clicked, this, [this] { EditOffice(); });
    connect(btnCustEdit, &QPushButton::clicked, this, &DocumentWindow::EditCustomer);
    connect(btnOptions, &QPushButton::clicked, this, [this] { OpenPrintOptions(); });
    connect(btnPrint2, &QPushButton::clicked, this, [this] { PrintList(); });
    connect(btnExcel, &QPushButton::clicked, this, &DocumentWindow::ExportList);
    connect(cboBPlace[0], &QComboBox::currentIndexChanged, this, [this](int) { officeClicked(); });
    // A change made while the window is not visible, such as filling the list before it is shown,
    // starts no query here.
    connect(cboBPlace[1], &QComboBox::currentIndexChanged, this, [this](int) {
        if (isVisible()) Query();
    });
    auto* comboKeys = new ComboTabKeys(this);
    for (QComboBox* c : cboBPlace) c->installEventFilter(comboKeys);
    connect(fbCust, &ucFindBox::AfterFind, this, [this](bool succ) { custAfterFind(succ); });
    // A date picked in the calendar is written as leaving the box writes it;
    // the box keeps the focus, and what it then holds is the date compared
    // with when it is left.
    connect(hdField0, &ZRDateBase::DateClick, this, [this] {
        dateLeft();
        hdField0->box()->restartVisit();
    });

    // Focus of the header controls: colour and the value held when entered.
    m_focusWatch = new FocusWatch(this);
    WatchPartyControls(*m_focusWatch, hdField0, cboBPlace[0], fbCust, m_sFocusText, [this] { dateLeft(); });
    m_focusWatch->watch(spDetl, [this](bool fromWindow) {
        if (fromWindow) detailGotFocus();
    });

    // The window's keys (it sees them before the focused control).
    AddWindowKey(this, Qt::Key_F3, [this] { fbCust->txtName()->setFocus(Qt::ShortcutFocusReason); });
    AddWindowKey(this, Qt::Key_F5, [this] { btnQuery->click(); });
}

void DocumentWindow::listLeaveCell(int, int row, int, int newRow, bool& cancel)
{
    // A move within the same row keeps the document shown, and a target below row 1 is no document
    // row. The grid is left to move without loading anything.
    if (newRow == row || newRow < 1) return;
    // A line cell still being edited is saved into the document shown before
    // another is loaded (a refusal or a failed save keeps the window on it).
    // The row's code is read after that save: a new document's first line
    // adds the document's row to the list.
    if (!EndEditBeforeCommand(this) || !loadListedDocument(GetCellText(list(), m_listCodeCol, newRow))) cancel = true;
}

// Left leads from the list back to the buyer's name. Both keys are set to 0 once used, so the grid
// and the handler connected after this one do not act on them again; F4 with a modifier passes
// through unchanged.
void DocumentWindow::listKeyDown(int& key, int shift)
{
    if (key == vbkey::vbKeyLeft) {
        key = 0;
        fbCust->txtName()->setFocus(Qt::OtherFocusReason);
    } else if (key == vbkey::vbKeyF4 && shift == 0) {
        // F4 alone deletes, as in the line grids.
        key = 0;
        deleteListedDocument();
    }
}

// ---- the parties ------------------------------------------------------------------------

void DocumentWindow::ShowSupplier(long nCode)
{
    QStringList labels;
    if (!ReadOfficeBlock(nCode, labels)) return;
    m_supplierCode = nCode;
    ShowPartyLabels(lblDispFr, labels);
}

// Reads the selected office afresh from the database and carries its stored name into both office
// lists, so block, lists and m_supplierCode agree. On false nothing has changed, `name` included.
bool DocumentWindow::ShowStoredSupplier(QString& name)
{
    const long code = CmbGetData(cboBPlace[0], -1);
    QStringList labels;
    if (!ReadOfficeBlock(code, labels, &name)) return false;
    m_supplierCode = code;
    ShowPartyLabels(lblDispFr, labels);
    RenameOfficeItems(code, name, cboBPlace[0], cboBPlace[1]);
    return true;
}

void DocumentWindow::ShowBuyer(const QString& sCode)
{
    QStringList labels;
    QString taxmode;
    if (!ReadCustomerBlock(sCode, labels, taxmode)) return;
    // From here the customer's VAT mode also replaces the window's VAT option. A mode outside the
    // three below, such as the empty text of a missing column, leaves the option as it is.
    ShowPartyLabels(lblDispTo, labels);
    // Customer VAT modes: 0 none, 1 included, 2 separate.
    if (taxmode == QStringLiteral("0")) selectVatOption(lineamt::voExempt);
    else if (taxmode == QStringLiteral("1")) selectVatOption(lineamt::voIncluded);
    else if (taxmode == QStringLiteral("2")) selectVatOption(lineamt::voSeparate);
}

// Tells whether the office differs from the one last taken. With focusText "3" and office 3
// selected it answers false; with office 5 focusText becomes "5", the block is shown and the
// answer is true. focusText is set even when the block could not be read, so the same choice is
// not taken twice.
bool DocumentWindow::takeSelectedSupplier(QString& focusText, long& code)
{
    code = CmbGetData(cboBPlace[0], -1);
    if (QString::number(code) == focusText) return false;
    focusText = QString::number(code);
    ShowSupplier(code);
    return true;
}

bool DocumentWindow::supplierChosen()
{
    if (cboBPlace[0]->currentIndex() >= 0) return true;
    cboBPlace[0]->setFocus(Qt::OtherFocusReason);
    ShowInfoMsg(QStringLiteral("공급자가 입력되지 않았습니다."));
    return false;
}

// A new office does not concern the document shown. An edit renames the list items first; every
// other mode only reads the supplier's block again.
void DocumentWindow::SyncUpdateBPlace(QWidget* Frm, int eUpdateMode)
{
    if (eUpdateMode == pick::kModeNew) return;
    if (eUpdateMode == pick::kModeEdit) RenameOfficeItems(Frm, cboBPlace[0], cboBPlace[1]);
    ShowSupplier(CmbGetData(cboBPlace[0], -1));
}

void DocumentWindow::SyncUpdateCust(QWidget* Frm, int eUpdateMode)
{
    if (eUpdateMode == pick::kModeNew) return;
    // The box takes the edited customer before its code is used to read the block, so the block
    // belongs to what the box then holds.
    if (eUpdateMode == pick::kModeEdit) TakeEditedCustomer(Frm, fbCust);
    ShowBuyer(fbCust->code());
}

void DocumentWindow::editSupplierOffice() { EditSupplierOffice(this, cboBPlace[0]); }

void DocumentWindow::EditCustomer() { EditBuyerCustomer(this, fbCust, btnCustEdit); }

void DocumentWindow::ExportList()
{
    ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

void DocumentWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_placed) return;
    // Set before the frame is touched: show events come again whenever the window is shown, also
    // through the frame->show() below, and the user's later placement must not be undone.
    m_placed = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Fixed in size: no maximise button.
        if (frame->windowFlags() & Qt::WindowMaximizeButtonHint) {
            frame->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
            // Changing a window flag hides the widget in Qt, so the frame has to be shown again.
            frame->show();
        }
        frame->move(0, 0);
    }
}

// ---- the line grid --------------------------------------------------------------------

void DocumentWindow::spDetl_EditMode(int col, int row, int mode, bool changeMade)
{
    spread::Spread& sp = detail();
    if (mode == 1) {
        m_sEditText = sp.text(col, row);
        m_bEnterPressed = false;
        return;
    }
    try {
        // Only a change to a row before lastSavedRow() that had text is confirmed. When ReallyEdit
        // answers false, nothing is recalculated or saved, and lineEditEnded is not called either.
        if (changeMade && row < lastSavedRow() && !m_sEditText.isEmpty()) {
            if (!ReallyEdit(sp, m_sEditText, col, row, true)) return;
        }
        // Enter on an empty item cell opens the product look-up.
        const bool emptyItemEnter = col == m_lines.item && m_bEnterPressed && sp.text(m_lines.item, row).isEmpty();
        // An edit that changed nothing saves nothing. The one exception is the empty item cell
        // left with Enter, which goes on to the look-up.
        if (!changeMade && !emptyItemEnter) return;
        if (col == m_lines.item) {
            productLookup(row);
        } else if (col == m_lines.qty || col == m_lines.price) {
            saveFigure(col, row);
        } else {
            otherCellEdited(col, row);
            SaveDetail(row);
        }
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("spDetl_EditMode"), UnitKind::Form, m_unit);
    }
    lineEditEnded();
}

void DocumentWindow::otherCellEdited(int, int) {}

void DocumentWindow::saveFigure(int col, int row)
{
    spread::Spread& sp = detail();
    // The line's figures as the window showed them before the edit: for a
    // stored line, what the document holds.
    QList<QPair<int, QString>> shown;
    // The grid already holds the typed text, so the edited cell's old value comes from
    // m_sEditText. With quantity 2 overtyped by 3, the list keeps "2" along with the price, supply
    // and VAT still standing from before the split.
    for (int c : {m_lines.qty, m_lines.price, m_lines.supply, m_lines.vat})
        shown << qMakePair(c, c == col ? m_sEditText : sp.text(c, row));
    const bool stored = !CellNumber(sp, m_lines.key, row).isZero();
    bool written = false;
    // Emptied so that the result of an earlier save is not taken for this one. saveLine fills it;
    // if the save is turned down before reaching saveLine it stays empty, which counts as refused
    // below.
    m_lineChange.reset();
    try {
        // The figure, the supply and VAT made from it and the header's
        // figures are one change of the document.
        splitAfterEdit(col, row);
        written = SaveDetail(row);
    } catch (const std::exception& e) {
        // An amount past what the program holds.
        ReportError(e, QStringLiteral("spDetl_EditMode"), UnitKind::Form, m_unit);
    }
    // Refused (before the change, or by the change itself): nothing was
    // written, and the line shows what the document holds. A failed change
    // keeps what was typed for the next try; a reload pending or an outcome
    // still unknown shows the document as stored by itself.
    const bool refused = !m_lineChange || *m_lineChange == Change::Refused;
    if (written || !stored || !refused || m_reload.pending() || m_doc.pending()) return;
    for (const auto& [c, text] : shown) sp.setText(c, row, text);
}

void DocumentWindow::lineEditEnded() {}

// Hands on the quantity and price from before the edit. Quantity changed from 2 to 3 at price 1000
// passes 2 and 1000; price changed from 1000 to 1200 at quantity 2 also passes 2 and 1000. The new
// value is already in the row.
void DocumentWindow::splitAfterEdit(int col, int row)
{
    const spread::Spread& sp = detail();
    const Decimal old = Decimal::fromText(m_sEditText);
    if (col == m_lines.qty) writeLineSplit(old, CellNumber(sp, m_lines.price, row), row);
    else writeLineSplit(CellNumber(sp, m_lines.qty, row), old, row);
}

// Supply and VAT are written as a pair, and only when CalcAmountTax succeeds; on false both cells
// keep what they had.
bool DocumentWindow::writeLineSplit(Decimal oldQty, Decimal oldPrice, int row)
{
    Decimal supply, tax;
    if (!CalcAmountTax(oldQty, oldPrice, supply, tax, row)) return false;
    spread::Spread& sp = detail();
    sp.setText(m_lines.supply, row, supply.toString());
    sp.setText(m_lines.vat, row, tax.toString());
    return true;
}

void DocumentWindow::detailChange(int col, int row)
{
    // Row 1 of the two sum columns holds the sums that grandTotal adds. Changes elsewhere in the
    // grid do not touch the shown totals directly, only by way of these cells.
    if (row == 1 && (col == m_lines.supplySum || col == m_lines.vatSum)) showTotals();
}

// Adds the two sum cells of row 1: a supply sum of 100000 and a VAT sum of 10000 give 110000.
Decimal DocumentWindow::grandTotal() const
{
    const spread::Spread& sp = spDetl->spread();
    return Decimal::fromText(sp.text(m_lines.supplySum, 1)) + Decimal::fromText(sp.text(m_lines.vatSum, 1));
}

void DocumentWindow::productLookup(int row)
{
    spread::Spread& sp = detail();
    PickedProduct p;
    // When the look-up is abandoned, pickProduct has already put the old item text back, so the
    // row needs no further repair and is not saved.
    if (!pickProduct(row, m_sEditText, p)) return;
    // A price that cannot be read for a lost connection leaves the row as it was.
    Decimal price;
    if (p.registered && !ReadUnlessLost(QStringLiteral("저장된 자료를 읽지 못해 상품을 입력하지 않았습니다."), [&] {
            price = pickedPrice(p);
            return true;
        })) {
        sp.setText(m_lines.item, row, m_sEditText);
        return;
    }
    sp.setText(m_lines.item, row, p.item);
    sp.setText(m_lines.qty, row, pickedQuantity());
    // The figures of the product that stood here before must not stay with the new one. An
    // unregistered item keeps these zeros, and the unit already in the row, until the user types a
    // price.
    for (int c : {m_lines.price, m_lines.supply, m_lines.vat}) sp.setText(c, row, QStringLiteral("0"));
    if (p.registered) {
        sp.setText(m_lines.unit, row, p.unit);
        sp.setText(m_lines.price, row, price.toString());
        // The row starts over with the picked product, so zero is passed for the old quantity and
        // the old price.
        writeLineSplit(Decimal(), Decimal(), row);
    }
    SaveDetail(row);
}

Decimal DocumentWindow::pickedPrice(const PickedProduct& p) const { return p.salePrice; }

bool DocumentWindow::pickProduct(int row, const QString& oldText, PickedProduct& out)
{
    spread::Spread& sp = detail();
    QString code;
    const QString record =
        FindProduct(sp.text(m_lines.item, row), code, pick::MainToolbar(), pick::kAlignCentre, true, true, QString());
    // The look-up took the focus; it goes back to the grid whether or not a product was chosen.
    spDetl->setFocus();
    if (code.isEmpty()) {
        sp.setText(m_lines.item, row, oldText);
        return false;
    }
    // The record: name, norm, bar code, sale price, unit.
    const QStringList f = record.split(QChar(0));
    const QString name = f.value(0), spec = f.value(1);
    out.code = code;
    out.item = spec.isEmpty() ? name : name + QLatin1Char('(') + spec + QLatin1Char(')');
    out.unit = f.value(4);
    out.salePrice = Decimal::fromText(f.value(3));
    // A code whose leading number is 0 was still chosen, but stands for no registered product: the
    // caller then takes the item text and quantity without price or unit.
    out.registered = LeadingNumber(code) != 0;
    return true;
}

// ---- saving ------------------------------------------------------------------------------

bool DocumentWindow::guardedLineSave(const std::function<bool()>& save)
{
    if (m_reload.pending()) return false;
    try {
        return save();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("SaveDetail"), UnitKind::Form, m_unit);
        return false;
    }
}

bool DocumentWindow::takeChange(const ChangeResult& r, const QString& failText)
{
    return TakeChange(r, m_doc, m_reload, failText, m_saveWork);
}

bool DocumentWindow::saveLine(int row, bool isNew, const ColumnValues& values)
{
    ChangeResult r;
    const bool taken = TakeChange([&] { return isNew ? m_doc.insertLine(row, values) : m_doc.updateLine(row, values); },
                                  m_doc, m_reload, LineSaveFailedText(row), m_saveWork, &r);
    // Kept beside the bool because saveFigure needs the difference: a refused change puts the old
    // figures back, a failed one leaves what was typed.
    m_lineChange = r.outcome;
    return taken;
}

bool DocumentWindow::saveFirstLine(int row, const std::function<QString(bool* exhausted)>& insertHeader,
                                   const std::function<bool(const QString& code)>& insertLine)
{
    const FirstLineSave saved = SaveFirstLine(m_firstLineSave, m_doc.tables(), insertHeader, insertLine,
                                              QStringLiteral("계산서 공통정보 저장중 오류가 발생했습니다."), LineSaveFailedText(row));
    // Not committed and unknown both end here with m_doc untouched. The unknown case stays in
    // m_firstLineSave, so saving the row again asks about that try before inserting anything.
    if (saved.outcome != UnitOutcome::Committed) return false;
    // m_doc has to know the code and identity before the row is shown and possibly saved again:
    // the second save is meant for the line now stored, not for another new document.
    m_doc.created(saved.code, saved.ident);
    showStoredDocument(saved.code, row);
    // An earlier try stored header and line: the row is the stored line, saved again as it is now.
    return !saved.earlier || SaveDetail(row);
}

bool DocumentWindow::updateHeaderField(const QString& procedure,
                                       const std::function<bool(ColumnValues& values, QList<MasterRef>& refs)>& value,
                                       bool figures)
{
    return UpdateShownHeader(m_doc, m_reload, value, procedure, m_unit, m_saveWork, HeaderSaveFailedText(), figures);
}

// ---- loading and the list -------------------------------------------------------------------

bool DocumentWindow::clearForLoad(const QString& code)
{
    m_bLoading = true;
    ClearForm(false);
    if (!code.isEmpty()) return true;
    m_bLoading = false;
    return false;
}

// ShowBuyer selects the VAT option of the customer's present mode, so an option set before this
// call may be replaced by it.
void DocumentWindow::showStoredParties(long ocode, const QString& ccode, const QString& date)
{
    if (CmbGetData(cboBPlace[0], -1) != ocode) CmbFindData(cboBPlace[0], ocode, true);
    fbCust->FindName(ccode);
    ShowBuyer(ccode);
    hdField0->SetText(date);
}

// An empty text means the totals fit. Otherwise the load ends here: m_doc is cleared so that later
// edits do not go into a document that could not be shown, and m_bLoading is reset for the caller.
bool DocumentWindow::totalsHeld(const QString& outOfRange)
{
    if (outOfRange.isEmpty()) return true;
    m_doc.clear();
    ShowWarnMsg(TotalOutOfRangeText(outOfRange));
    m_bLoading = false;
    return false;
}

QString DocumentWindow::listedCode() { return GetCellText(list(), m_listCodeCol, -2); }

void DocumentWindow::setListCell(int col, const QString& text)
{
    spread::Spread& ls = list();
    const int r = ls.activeRow();
    // The last row is the list's total row and is not written to. With maxRows 5, rows 1 to 4 can
    // take the text; an active row outside that range is ignored.
    if (r >= 1 && r < ls.maxRows()) ls.setText(col, r, text);
}

void DocumentWindow::addListTotalRow() { AddListTotal(list(), m_listLabelCol, m_listTotalCol); }

void DocumentWindow::removeListRow() { SpreadDelRow(list(), -2, true, true); }

void DocumentWindow::showListedAfterDelete()
{
    removeListRow();
    // The total row remains after the delete, so more than one row means a document is left. Two
    // documents and the total make 3 rows, then 2, and the row now active is loaded; a single
    // document leaves 1 row and a new document begins.
    if (list().maxRows() > 1) loadListedDocument(listedCode());
    else newDocument();
}

void DocumentWindow::reloadAfterOtherUser()
{
    // The code is read before the list is refreshed, to find the same document again afterwards.
    // If it is no longer in the list, the window starts a new document.
    const QString code = documentCode();
    refreshDocumentList();
    if (SelectListRowOfCode(list(), m_listCodeCol, m_listLabelCol, code)) loadListedDocument(code);
    else newDocument();
}

// Deletes one line by its seq, or the whole document when the line is its last one. alsoDo goes
// along only with the whole document. True means the caller may take the line off the window; on
// false the other outcomes have been dealt with here.
bool DocumentWindow::deleteShownLine(int seq, bool lastLine, const QString& work, const std::function<bool()>& alsoDo)
{
    if (m_reload.pending()) return false;
    const ChangeResult r = lastLine ? m_doc.deleteDocument(alsoDo) : m_doc.deleteLine(seq);
    spDetl->setFocus();
    switch (r.outcome) {
    case Change::Done: return true;
    case Change::Failed: {
        // The grid shows what the database holds.
        ShowWarnMsg(DeleteNotDoneText(r.unit, QStringLiteral("삭제도중 오류가 발생했습니다."), work));
        // Copied first, because loading clears the form and replaces the document this code is
        // read from.
        const QString code = m_doc.code();
        loadListedDocument(code);
        return false;
    }
    // The failure text is empty because a failed delete was already told above; what remains is
    // for TakeChange to settle.
    default: TakeChange(r, m_doc, m_reload, QString(), work); return false;
    }
}

// Row mode marks the whole active line while the question stands, so the user sees which line it
// concerns; normal mode must return afterwards for cells to be edited again.
int DocumentWindow::askOverActiveRow(const std::function<int()>& ask)
{
    spread::Spread& sp = detail();
    sp.setOperationMode(spread::OpModeRow);
    const int answer = ask();
    sp.setOperationMode(spread::OpModeNormal);
    return answer;
}

int DocumentWindow::askRecalcVat()
{
    return askOverActiveRow([] { return AskYesNoCancel(RecalcVatQuestion(), QString(), msg::vbDefaultButton3); });
}

} // namespace documents
