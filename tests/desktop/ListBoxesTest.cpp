// Every list box of the windows the menus open, passed through or chosen in
// by each way a user has. The box's text at the start is one of its rows, a
// text that is no row (a list one may type in) or nothing. The ways:
// - Tab through it: entered by the keyboard (a list that drops open as it is
//   entered does), left by Tab;
// - with the list dropped open (by its entering, else by F4; in the cash
//   book, whose F4 deletes a line, by Alt+Down): F2, a click
//   into another box, Escape (then Tab);
// - text typed over the box's (a list one may type in: its dropped list
//   closed first), then F4 and Tab; a list one only picks in: F4 and Tab;
// - a row chosen in the dropped list by an arrow or a letter (then Tab), or
//   by the mouse.
// Afterwards the box shows, and the server holds, what the user chose: the
// text it had (or the one typed) when he chose nothing, the row when he chose
// one; a list the user only passed through raises no change (its value is
// neither changed nor picked, nothing is written, the window is not marked
// changed), and nothing is told.
#include "Desktop.h"

#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/FrmSlip_inout.h"
#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/db/cMySQL.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickWindows.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmProd_save.h"
#include "shell/frmOptions.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/FrmTax_tot.h"
#include "tools/FrmTool_SCED.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "controls/ZRDate.h"
#include "controls/DateBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kPatience = 60000;

constexpr QKeyCombination kBacktab(Qt::ShiftModifier, Qt::Key_Backtab);

enum class Start { Row, NotRow, Empty };
enum class Way { TabThrough, F2, ClickElsewhere, Escape, TypedF4Tab, Arrow, Letter, Mouse };

const char* nameOf(Start s)
{
    switch (s) {
    case Start::Row: return "Row";
    case Start::NotRow: return "NotRow";
    case Start::Empty: return "Empty";
    }
    return "";
}

const char* nameOf(Way w)
{
    switch (w) {
    case Way::TabThrough: return "TabThrough";
    case Way::F2: return "F2";
    case Way::ClickElsewhere: return "ClickElsewhere";
    case Way::Escape: return "Escape";
    case Way::TypedF4Tab: return "TypedF4Tab";
    case Way::Arrow: return "Arrow";
    case Way::Letter: return "Letter";
    case Way::Mouse: return "Mouse";
    }
    return "";
}

bool chooses(Way w) { return w == Way::Arrow || w == Way::Letter || w == Way::Mouse; }

bool listDropped() { return QApplication::activePopupWidget() != nullptr; }

class ListBoxesTest;

// The window of a list box as the test reaches it.
struct Opened {
    QWidget* window = nullptr;    // the window whose steps are settled
    QComboBox* list = nullptr;
    // The control clicked to put the keyboard in (none: it stays where the
    // window put it), and the keys that then enter the list.
    QWidget* before = nullptr;
    QList<QKeyCombination> enter;
    QWidget* elsewhere = nullptr;   // a box a click puts the keyboard in
};

// A start of a list: what the box shows, what the server holds, and the row
// the arrow down highlights from there.
struct StartCase {
    Start start;
    const char* shown;
    const char* held;    // as the server holds it (for a list that stores nothing: unused)
    const char* arrow;   // the row below the one shown, or the first row when none is
};

struct ListBox {
    const char* name;
    bool editable;
    bool dropsOnEntry;
    std::vector<StartCase> starts;
    // The record stored and the window opened on it.
    std::function<Opened(ListBoxesTest&, const StartCase&)> open;
    // What the server holds of the box's value (none: the list stores nothing).
    std::function<QString(ListBoxesTest&)> held;
    // What the server holds for a row chosen (by its text).
    std::function<QString(const QString&)> heldOfRow;
    // The window's save, when its value is stored only by it.
    std::function<void(ListBoxesTest&, const Opened&)> save;
    // Whether the window is marked changed (none: it keeps no such mark).
    std::function<bool(const Opened&)> marked;
    const char* typed;     // typed by TypedF4Tab (a list one may type in)
    const char* letter;    // the key that chooses a row by its first letter (none: no row starts with one)
    const char* byLetter;  // that row
    const char* byMouse;   // the row the mouse chooses
    // The key that drops the list open (where the window's F4 deletes).
    QKeyCombination dropKey = Qt::Key_F4;
};

struct Case {
    const ListBox* box;
    StartCase start;
    Way way;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.box->name << '_' << nameOf(c.start.start) << '_' << nameOf(c.way); }

class ListBoxesTest : public DesktopTest, public ::testing::WithParamInterface<Case> {
public:
    using DesktopTest::main;
    using DesktopTest::openByMenu;
    using DesktopTest::value;

    void TearDown() override
    {
        delete m_front.data();
        m_other.reset();
        DesktopTest::TearDown();
    }

    void exec(const QString& sql) { db.execText(sql); }

    // A window of its own (an edit window the lists open) shown in front and given the activation.
    template <class W>
    W* front(W* w)
    {
        m_front = w;
        if (!m_other) m_other = std::make_unique<OtherProgram>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kPatience));
        m_other->goBackTo(w);
        return w;
    }

    // The main window active again once a window in front has gone.
    void backToMain()
    {
        if (m_other) m_other->goBackTo(&main());
    }

private:
    QPointer<QWidget> m_front;
    std::unique_ptr<OtherProgram> m_other;
};

bool keyboardIn(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// ---- the windows and their lists ----------------------------------------------------

// Offices: 1 본사 (the login's), three of Latin names listed before it and
// 지점 after it (lists show offices by name).
void addOffices(ListBoxesTest& t)
{
    t.exec(u("INSERT INTO office (code, compname, compsn) VALUES (2, 'Kappa', '222-22-22222'), "
             "(3, 'Lambda', '333-33-33333'), (4, 'Bravo', '444-44-44444'), (5, '지점', '555-55-55555')"));
}

QString officeCode(const QString& name)
{
    if (name == u("Bravo")) return u("4");
    if (name == u("Kappa")) return u("2");
    if (name == u("Lambda")) return u("3");
    if (name == u("본사")) return u("1");
    if (name == u("지점")) return u("5");
    return QString();
}

const char* const kEstimate = "240305010001";

// The stored estimate, its 유효기간 and 결제조건 as given, shown in its window.
estimates::FrmSlip_esti* showEstimate(ListBoxesTest& t, const QString& validate, const QString& paytype)
{
    t.exec(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
    t.exec(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, validate, paytype) "
             "VALUES ('%1', 1, '000001', '2024-03-05', '2024-03-20', '건', 1200, '%2', '%3')")
               .arg(u(kEstimate), validate, paytype));
    t.exec(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
             "VALUES ('%1', 1, '000101', '볼트', 'EA', 1, 1200, 1200)")
               .arg(u(kEstimate)));
    auto* w = qobject_cast<estimates::FrmSlip_esti*>(t.openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    w->DispData(u(kEstimate));
    Settle(&t.main());
    return w;
}

const ListBox kValidity = {
    "EstimateValidity", true, true,
    {{Start::Row, "2개월", "2개월", "3개월"}, {Start::NotRow, "15일", "15일", "1개월"}, {Start::Empty, "", "", "1개월"}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = showEstimate(t, u(s.held), u("현금"));
        if (!w) return Opened{};
        return Opened{w, w->cboField[1], w->htField[0]->txtBox(), {Qt::Key_Tab}, w->htField[3]->txtBox()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT validate FROM estimate_m WHERE code = '%1'").arg(u(kEstimate))); },
    [](const QString& row) { return row; },
    {},
    {},
    "45", "3", "3개월", "1개월",
};

const ListBox kPayment = {
    "EstimatePayment", true, true,
    {{Start::Row, "어음", "어음", "1.계약금:  2.중도금:  3.잔금: "},
     {Start::NotRow, "30일 후", "30일 후", "현금"},
     {Start::Empty, "", "", "현금"}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = showEstimate(t, u("1개월"), u(s.held));
        if (!w) return Opened{};
        return Opened{w, w->cboField[0], w->htField[3]->txtBox(), {Qt::Key_Tab}, w->htField[0]->txtBox()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT paytype FROM estimate_m WHERE code = '%1'").arg(u(kEstimate))); },
    [](const QString& row) { return row; },
    {},
    {},
    "net30", "1", "1.계약금:  2.중도금:  3.잔금: ", "현금",
};

const char* const kDocument = "240305000001";

// The statement stored for office 2 (Kappa), shown in its window.
const ListBox kStatementSupplier = {
    "StatementSupplier", false, false,
    {{Start::Row, "Kappa", "2", "Lambda"}},
    [](ListBoxesTest& t, const StartCase&) {
        addOffices(t);
        t.exec(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
        t.exec(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', 2, '000001', '2024-03-05')").arg(u(kDocument)));
        t.exec(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                 "VALUES ('%1', 1, '사과', 'EA', 1, 1000, 1000, 100)")
                   .arg(u(kDocument)));
        auto* w = qobject_cast<statements::FrmSlip_sale*>(t.openByMenu(u("mnuSpecification"), u("FrmSlip_sale")));
        EXPECT_NE(w, nullptr);
        if (!w) return Opened{};
        // Loaded as the user loads it, from the list.
        w->spMast->setFocus(Qt::MouseFocusReason);
        Settle(&t.main());
        EXPECT_TRUE(w->LoadSale(u(kDocument)));
        Settle(&t.main());
        return Opened{w, w->cboBPlace[0], w->hdField0->box(), {Qt::Key_Tab}, w->fbCust->txtName()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT ocode FROM sale_m WHERE code = '%1'").arg(u(kDocument))); },
    officeCode,
    {},
    {},
    nullptr, "b", "Bravo", "본사",
};

// A new tax invoice (a stored one keeps its supplier): its office list
// chooses the supplier the invoice will be stored with.
const ListBox kTaxInvoiceSupplier = {
    "TaxInvoiceSupplier", false, false,
    {{Start::Row, "본사", "", "지점"}},
    [](ListBoxesTest& t, const StartCase&) {
        addOffices(t);
        auto* w = qobject_cast<taxinvoice::FrmSlip_tax*>(t.openByMenu(u("mnuTax"), u("FrmSlip_tax")));
        EXPECT_NE(w, nullptr);
        if (!w) return Opened{};
        return Opened{w, w->cboBPlace[0], w->fbCust->txtName(), {kBacktab},
                      w->hdField0->box()};
    },
    {}, {}, {}, {},
    nullptr, "b", "Bravo", "Lambda",
};

// The customer edit window: a stored customer (매입처, 부가세포함), or a new one named 'dropco'.
masterdata::FrmCust_save* showCustomer(ListBoxesTest& t, bool stored)
{
    auto* w = new masterdata::FrmCust_save(&t.main());
    if (stored) {
        t.exec(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000007', 'dropco', 'dropco', 0, 1)"));
        w->SetFormMode(pick::kModeEdit, u("0"), nullptr, u("000007"));
        // The representative's name typed before: the save has a change to store.
        w->findChild<ZRText*>(QStringLiteral("htField_2"))->setText(u("kim"));
    } else {
        w->SetFormMode(pick::kModeNew, QString(), nullptr, u("dropco"));
    }
    return t.front(w);
}

void saveCustomer(ListBoxesTest& t, const Opened& o)
{
    StatementRecorder sent;
    Hands::key(Qt::Key_F2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !o.window->isVisible(); }, kPatience)) << "the window is still open";
    t.backToMain();
    EXPECT_EQ(sent.count(u("INSERT INTO customer")) + sent.count(u("UPDATE customer")), 1)
        << sent.statements().join(u("\n")).toStdString();
}

QString customerSide(const QString& row) { return row == u("매입처") ? u("0") : row == u("매출처") ? u("1") : QString(); }

const ListBox kCustomerSide = {
    "CustomerSide", false, true,
    {{Start::Row, "매입처", "0", "매출처"}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = showCustomer(t, s.start == Start::Row);
        auto* side = w->findChild<ZRCombo*>(QStringLiteral("cmbField"));
        return Opened{w, side->cmbMain(), w->findChild<ZRText*>(QStringLiteral("htField_1"))->txtBox(),
                      {kBacktab},
                      w->findChild<ZRText*>(QStringLiteral("htField_2"))->txtBox()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT GROUP_CONCAT(part) FROM customer WHERE compname = 'dropco'")); },
    customerSide,
    saveCustomer,
    {},
    nullptr, nullptr, nullptr, "매출처",
};

const ListBox kCustomerVat = {
    "CustomerVat", false, true,
    {{Start::Row, "1 부가세포함", "1", "2 부가세별도"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showCustomer(t, true);
        auto* vat = w->findChild<ZRCombo*>(QStringLiteral("cmbVatType"));
        return Opened{w, vat->cmbMain(), w->findChild<ZRText*>(QStringLiteral("htField_1"))->txtBox(), {Qt::Key_Tab},
                      w->findChild<ZRText*>(QStringLiteral("htField_2"))->txtBox()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT GROUP_CONCAT(taxmode) FROM customer WHERE compname = 'dropco'")); },
    [](const QString& row) { return row.left(1); },
    saveCustomer,
    {},
    nullptr, "0", "0 계산안함", "0 계산안함",
};

// The product edit window of a new product named 'boltx', its class list
// showing the first class.
const ListBox kProductClass = {
    "ProductClass", false, true,
    {{Start::Row, "Alpha", "A1", "Beta"}},
    [](ListBoxesTest& t, const StartCase&) {
        t.exec(u("INSERT INTO pclass (code, name) VALUES ('A1', 'Alpha'), ('B2', 'Beta'), ('G3', 'Gamma')"));
        auto* w = new masterdata::FrmProd_save(&t.main());
        w->SetFormMode(pick::kModeNew, QString(), nullptr, u("boltx"));
        t.front(w);
        return Opened{w, w->findChild<ZRCombo*>(QStringLiteral("cmbClass"))->cmbMain(),
                      w->findChild<ZRText*>(QStringLiteral("htField_1"))->txtBox(),
                      {kBacktab},
                      w->findChild<ZRText*>(QStringLiteral("htField_7"))->txtBox()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT GROUP_CONCAT(classcode) FROM product_m WHERE name = 'boltx'")); },
    [](const QString& row) { return row == u("Alpha") ? u("A1") : row == u("Beta") ? u("B2") : row == u("Gamma") ? u("G3") : QString(); },
    [](ListBoxesTest& t, const Opened& o) {
        StatementRecorder sent;
        Hands::key(Qt::Key_F2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !o.window->isVisible(); }, kPatience)) << "the window is still open";
        t.backToMain();
        EXPECT_EQ(sent.count(u("INSERT INTO product_m")), 1) << sent.statements().join(u("\n")).toStdString();
    },
    {},
    nullptr, "g", "Gamma", "Gamma",
};

// The cash book, listed as it opens: its office and account lists choose
// what the list shows and store nothing.
cashbook::FrmSlip_inout* showCashBook(ListBoxesTest& t)
{
    addOffices(t);
    t.exec(u("INSERT INTO accounts (name, section) VALUES ('Apple', 1), ('Berry', 1), ('Cherry', 2), ('Damson', 2)"));
    auto* w = qobject_cast<cashbook::FrmSlip_inout*>(t.openByMenu(u("mnuCash"), u("FrmSlip_inout")));
    EXPECT_NE(w, nullptr);
    return w;
}

const ListBox kCashBookOffice = {
    "CashBookOffice", false, true,
    {{Start::Row, "본사", "", "지점"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showCashBook(t);
        if (!w) return Opened{};
        return Opened{w, w->hcmbBPlace->cmbMain(), w->cmbAcnt, {kBacktab},
                      w->ZRTxtDetail->txtBox()};
    },
    {}, {}, {}, {},
    nullptr, "k", "Kappa", "Lambda",
    QKeyCombination(Qt::AltModifier, Qt::Key_Down),
};

// The account list's text as the user left it before: a row picked, a text
// typed that is no row, or none.
void startAccount(QComboBox* list, const StartCase& s)
{
    if (s.start == Start::Row) list->setCurrentIndex(list->findText(u(s.shown)));
    else list->setEditText(u(s.shown));
}

const ListBox kCashBookAccount = {
    "CashBookAccount", true, false,
    {{Start::Row, "Berry", "", "Cherry"}, {Start::NotRow, "zz", "", ""}, {Start::Empty, "", "", ""}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = showCashBook(t);
        if (!w) return Opened{};
        startAccount(w->cmbAcnt, s);
        return Opened{w, w->cmbAcnt, w->ZRTxtDetail->txtBox(), {kBacktab},
                      w->ZRTxtDetail->txtBox()};
    },
    {}, {}, {}, {},
    "fig", "d", "Damson", "Apple",
    QKeyCombination(Qt::AltModifier, Qt::Key_Down),
};

// The cash book's report, opened by its 현황 button.
cashbook::FrmRPT_cashbook* showCashReport(ListBoxesTest& t)
{
    auto* book = showCashBook(t);
    if (!book) return nullptr;
    Hands::click(book->btnList);
    Settle(&t.main());
    auto* w = qobject_cast<cashbook::FrmRPT_cashbook*>(forms::find(u("FrmRPT_cashbook")));
    EXPECT_NE(w, nullptr);
    return w;
}

const ListBox kCashReportAccount = {
    "CashReportAccount", true, false,
    {{Start::Row, "Berry", "", "Cherry"}, {Start::NotRow, "zz", "", ""}, {Start::Empty, "", "", ""}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = showCashReport(t);
        if (!w) return Opened{};
        startAccount(w->cmbAcnt, s);
        return Opened{w, w->cmbAcnt, w->ZRTxtDetail->txtBox(), {kBacktab},
                      w->ZRTxtDetail->txtBox()};
    },
    {}, {}, {}, {},
    "fig", "d", "Damson", "Apple",
};

// The cash report's office and income/outlay lists.
const ListBox kCashReportOffice = {
    "CashReportOffice", false, false,
    {{Start::Row, "본사", "", "지점"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showCashReport(t);
        if (!w) return Opened{};
        return Opened{w, w->hcmbBPlace, w->ZRTxtDetail->txtBox(), {Qt::Key_Tab}, w->cmbAcnt->lineEdit()};
    },
    {}, {}, {}, {},
    nullptr, "k", "Kappa", "Lambda",
};

const ListBox kCashReportKind = {
    "CashReportKind", false, false,
    {{Start::Row, "수입만", "", "지출만"}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = showCashReport(t);
        if (!w) return Opened{};
        w->cmbGubun->setCurrentIndex(w->cmbGubun->findText(u(s.shown)));
        return Opened{w, w->cmbGubun, w->ZRTxtDetail->txtBox(), {Qt::Key_Tab, Qt::Key_Tab},
                      w->hmDate->findChild<QWidget*>(u("meDate_0"))};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "수입지출",
};

// The documents' lists beside their list of documents: the office filter,
// and the period list; the tax invoice's kind filter.
template <class W>
W* showDocumentWindow(ListBoxesTest& t, const char* item, const char* window)
{
    addOffices(t);
    auto* w = qobject_cast<W*>(t.openByMenu(u(item), u(window)));
    EXPECT_NE(w, nullptr);
    return w;
}

const ListBox kStatementOfficeFilter = {
    "StatementOfficeFilter", false, false,
    {{Start::Row, "전체 사업장", "", "Bravo"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showDocumentWindow<statements::FrmSlip_sale>(t, "mnuSpecification", "FrmSlip_sale");
        if (!w) return Opened{};
        return Opened{w, w->cboBPlace[1], w->fbCust2->txtName(), {Qt::Key_Tab}, w->hdField0->box()};
    },
    {}, {}, {}, {},
    nullptr, "k", "Kappa", "Lambda",
};

const ListBox kTaxInvoiceOfficeFilter = {
    "TaxInvoiceOfficeFilter", false, false,
    {{Start::Row, "전체 사업장", "", "Bravo"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showDocumentWindow<taxinvoice::FrmSlip_tax>(t, "mnuTax", "FrmSlip_tax");
        if (!w) return Opened{};
        return Opened{w, w->cboBPlace[1], w->fbCust2->txtName(), {Qt::Key_Tab}, w->hdField0->box()};
    },
    {}, {}, {}, {},
    nullptr, "k", "Kappa", "Lambda",
};

// (The period list is entered from the box before it, 검색값 유지, which a click would tick.)
const ListBox kStatementPeriod = {
    "StatementPeriod", false, false,
    {{Start::Row, "전체", "", "분기"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showDocumentWindow<statements::FrmSlip_sale>(t, "mnuSpecification", "FrmSlip_sale");
        if (!w) return Opened{};
        w->chkSearch->setFocus(Qt::TabFocusReason);
        Settle(&t.main());
        return Opened{w, w->cmbPeriod, nullptr, {Qt::Key_Tab}, w->fbCust2->txtName()};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "연간",
};

const ListBox kTaxInvoicePeriod = {
    "TaxInvoicePeriod", false, false,
    {{Start::Row, "전체", "", "분기"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showDocumentWindow<taxinvoice::FrmSlip_tax>(t, "mnuTax", "FrmSlip_tax");
        if (!w) return Opened{};
        w->chkSearch->setFocus(Qt::TabFocusReason);
        Settle(&t.main());
        return Opened{w, w->cmbPeriod, nullptr, {Qt::Key_Tab}, w->fbCust2->txtName()};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "연간",
};

const ListBox kTaxInvoiceKind = {
    "TaxInvoiceKind", false, false,
    {{Start::Row, "구분", "", "면세"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showDocumentWindow<taxinvoice::FrmSlip_tax>(t, "mnuTax", "FrmSlip_tax");
        if (!w) return Opened{};
        return Opened{w, w->cboTaxType, w->htDate->findChild<QWidget*>(u("meDate_1")), {Qt::Key_Tab},
                      w->fbCust2->txtName()};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "과세",
};

// The tax invoice totals: four lists in a row, the window starting on the first.
taxinvoice::FrmTax_tot* showTaxTotals(ListBoxesTest& t)
{
    addOffices(t);
    auto* w = qobject_cast<taxinvoice::FrmTax_tot*>(t.openByMenu(u("mnuTaxTot"), u("FrmTax_tot")));
    EXPECT_NE(w, nullptr);
    if (w) EXPECT_TRUE(keyboardIn(w->cboRoot));
    return w;
}

const ListBox kTaxTotalsRoot = {
    "TaxTotalsRoot", false, false,
    {{Start::Row, "일반,임의", "", "일반만"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showTaxTotals(t);
        if (!w) return Opened{};
        return Opened{w, w->cboRoot, nullptr, {Qt::Key_Tab, kBacktab}, w->hmDate->findChild<QWidget*>(u("meDate_0"))};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "임의만",
};

const ListBox kTaxTotalsKind = {
    "TaxTotalsKind", false, false,
    {{Start::Row, "과세,면세", "", "면세만"}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = showTaxTotals(t);
        if (!w) return Opened{};
        w->cboTaxType->setCurrentIndex(w->cboTaxType->findText(u(s.shown)));
        w->cboRoot->setFocus(Qt::OtherFocusReason);
        Settle(&t.main());
        return Opened{w, w->cboTaxType, nullptr, {Qt::Key_Tab}, w->hmDate->findChild<QWidget*>(u("meDate_0"))};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "과세만",
};

const ListBox kTaxTotalsSide = {
    "TaxTotalsSide", false, false,
    {{Start::Row, "매입,매출", "", "매입만"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showTaxTotals(t);
        if (!w) return Opened{};
        return Opened{w, w->cboBMode, nullptr, {Qt::Key_Tab, Qt::Key_Tab}, w->hmDate->findChild<QWidget*>(u("meDate_0"))};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "매출만",
};

const ListBox kTaxTotalsOffice = {
    "TaxTotalsOffice", false, false,
    {{Start::Row, "본사", "", "지점"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showTaxTotals(t);
        if (!w) return Opened{};
        return Opened{w, w->cboBPlace, nullptr, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, w->spList->viewport()};
    },
    {}, {}, {}, {},
    nullptr, "k", "Kappa", "Lambda",
};

// The customer list's search lists: the key (Shift+F3 enters it) and the way of matching.
const ListBox kCustomerListKey = {
    "CustomerListKey", false, true,
    {{Start::Row, "약칭", "", "성명"}},
    [](ListBoxesTest& t, const StartCase&) {
        QWidget* w = t.openByMenu(u("mnuBuyer"), u("FrmCust_admin"));
        EXPECT_NE(w, nullptr);
        if (!w) return Opened{};
        return Opened{w, w->findChild<ZRCombo*>(u("cmbFindKey"))->cmbMain(), w->findChild<ZRText*>(u("htName"))->txtBox(),
                      {QKeyCombination(Qt::ShiftModifier, Qt::Key_F3)}, w->findChild<ZRText*>(u("htName"))->txtBox()};
    },
    {}, {}, {}, {},
    nullptr, nullptr, nullptr, "코드",
};

const ListBox kCustomerListMatch = {
    "CustomerListMatch", false, true,
    {{Start::Row, "*s*: 검색어를 포함", "", "s* : 검색어로 시작"}},
    [](ListBoxesTest& t, const StartCase&) {
        QWidget* w = t.openByMenu(u("mnuBuyer"), u("FrmCust_admin"));
        EXPECT_NE(w, nullptr);
        if (!w) return Opened{};
        return Opened{w, w->findChild<ZRCombo*>(u("cmbFindOP"))->cmbMain(), w->findChild<ZRText*>(u("htName"))->txtBox(),
                      {kBacktab}, w->findChild<QAbstractItemView*>(u("spList"))->viewport()};
    },
    {}, {}, {}, {},
    nullptr, "s", "s* : 검색어로 시작", "=  : 검색어와 일치",
};

// The schedule book's month (shown on March), entered from its year (its F4
// deletes the day's entries: Alt+Down drops the list).
const ListBox kScheduleMonth = {
    "ScheduleMonth", false, false,
    {{Start::Row, "03", "", "04"}},
    [](ListBoxesTest& t, const StartCase& s) {
        auto* w = qobject_cast<tools::FrmTool_SCED*>(t.openByMenu(u("mnuSchedule"), u("FrmTool_SCED")));
        EXPECT_NE(w, nullptr);
        if (!w) return Opened{};
        w->cmbMonth->setCurrentIndex(w->cmbMonth->findText(u(s.shown)));
        Settle(&t.main());
        return Opened{w, w->cmbMonth, w->txtYear, {Qt::Key_Tab}, w->txtYear};
    },
    {}, {}, {}, {},
    nullptr, "1", "10", "07",
    QKeyCombination(Qt::AltModifier, Qt::Key_Down),
};

// The options window's decimals of quantities and prices (one decimal
// stored for each): stored by 확인, which writes what the user changed.
shell::frmOptions* showOptions(ListBoxesTest& t)
{
    t.exec(u("DELETE FROM options WHERE optname IN ('수량소수점수', '단가소수점수')"));
    t.exec(u("INSERT INTO options (optname, optvalue) VALUES ('수량소수점수', '1'), ('단가소수점수', '1')"));
    return t.front(new shell::frmOptions(&t.main()));
}

QString decimalsOfRow(const QString& row)
{
    const QStringList rows = {u("적용안함(정수)"), u("한자리(1.0)"), u("두자리(1.00)"), u("세자리(1.000)")};
    return QString::number(rows.indexOf(row));
}

void okOptions(ListBoxesTest& t, const Opened& o)
{
    Hands::click(o.window->findChild<QPushButton*>(u("btnOK")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !o.window->isVisible(); }, kPatience)) << "the window is still open";
    t.backToMain();
}

bool optionsMarked(const Opened& o) { return o.window->findChild<QPushButton*>(u("btnApply"))->isEnabled(); }

const ListBox kOptionsQuantityDecimals = {
    "OptionsQuantityDecimals", false, false,
    {{Start::Row, "한자리(1.0)", "1", "두자리(1.00)"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showOptions(t);
        return Opened{w, w->findChild<QComboBox*>(u("cmbDecNum_0")), nullptr, {Qt::Key_Tab},
                      w->findChild<ZRText*>(u("htField_0"))->txtBox()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT optvalue FROM options WHERE optname = '수량소수점수'")); },
    decimalsOfRow, okOptions, optionsMarked,
    nullptr, nullptr, nullptr, "적용안함(정수)",
};

const ListBox kOptionsPriceDecimals = {
    "OptionsPriceDecimals", false, false,
    {{Start::Row, "한자리(1.0)", "1", "두자리(1.00)"}},
    [](ListBoxesTest& t, const StartCase&) {
        auto* w = showOptions(t);
        return Opened{w, w->findChild<QComboBox*>(u("cmbDecNum_1")), nullptr, {Qt::Key_Tab, Qt::Key_Tab},
                      w->findChild<ZRText*>(u("htField_0"))->txtBox()};
    },
    [](ListBoxesTest& t) { return t.value(u("SELECT optvalue FROM options WHERE optname = '단가소수점수'")); },
    decimalsOfRow, okOptions, optionsMarked,
    nullptr, nullptr, nullptr, "적용안함(정수)",
};

const ListBox* const kBoxes[] = {
    &kValidity,           &kPayment,                &kStatementSupplier,      &kTaxInvoiceSupplier, &kStatementOfficeFilter,
    &kTaxInvoiceOfficeFilter, &kStatementPeriod,    &kTaxInvoicePeriod,       &kTaxInvoiceKind,     &kTaxTotalsRoot,
    &kTaxTotalsKind,      &kTaxTotalsSide,          &kTaxTotalsOffice,        &kCustomerSide,       &kCustomerVat,
    &kProductClass,       &kCustomerListKey,        &kCustomerListMatch,      &kCashBookOffice,     &kCashBookAccount,
    &kCashReportAccount,  &kCashReportOffice,       &kCashReportKind,         &kScheduleMonth,      &kOptionsQuantityDecimals,
    &kOptionsPriceDecimals,
};

const Way kWays[] = {Way::TabThrough, Way::F2,    Way::ClickElsewhere, Way::Escape,
                     Way::TypedF4Tab, Way::Arrow, Way::Letter,         Way::Mouse};

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (const ListBox* b : kBoxes)
        for (const StartCase& s : b->starts)
            for (Way w : kWays)
                if (w != Way::Letter || b->letter) out.push_back({b, s, w});
    return out;
}

// ---- the steps ----------------------------------------------------------------------

// Waits for the list to drop open (desktop::WaitForDroppedList), dropped again
// by the box's own key if the desktop closed it on the way.
void waitForDrop(const ListBox& b) { ASSERT_NO_FATAL_FAILURE(WaitForDroppedList(b.dropKey)); }

void waitForClose()
{
    ASSERT_TRUE(QTest::qWaitFor([] { return !listDropped(); }, kPatience)) << "the list is still open";
}

QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    QString name;
    for (QWidget* w = f; w && name.isEmpty(); w = w->parentWidget()) name = w->objectName();
    return f ? name + u(" (") + QString::fromLatin1(f->metaObject()->className()) + u(")") : u("nowhere");
}

// Tab gone on from the list: the next box's list, dropped as Tab entered
// it, closed again (its own Escape).
void closeNextList(QComboBox* list)
{
    ASSERT_TRUE(QTest::qWaitFor([list] { return !keyboardIn(list); }, kPatience)) << "the keyboard stayed in the list";
    QApplication::processEvents();
    if (!listDropped()) return;
    Hands::key(Qt::Key_Escape);
    waitForClose();
}

// The highlighted row of the dropped list.
QString highlighted(QComboBox* list)
{
    const QModelIndex at = list->view()->currentIndex();
    return at.isValid() ? list->itemText(at.row()) : QString();
}

TEST_P(ListBoxesTest, TheBoxShowsAndTheServerHoldsWhatTheUserChose)
{
    const Case& c = GetParam();
    const ListBox& b = *c.box;
    const Opened o = b.open(*this, c.start);
    ASSERT_NE(o.list, nullptr);
    ASSERT_NE(o.elsewhere, nullptr);
    QComboBox* list = o.list;
    ASSERT_EQ(list->currentText(), u(c.start.shown));
    if (b.held && !b.save) ASSERT_EQ(b.held(*this), u(c.start.held));
    clearBoxes();

    int changes = 0, picks = 0;
    QObject::connect(list, &QComboBox::currentTextChanged, list, [&changes] { ++changes; });
    QObject::connect(list, &QComboBox::activated, list, [&picks] { ++picks; });
    StatementRecorder sent;

    // The keyboard into the list.
    if (o.before) {
        Hands::click(o.before);
        Settle(o.window);
        ASSERT_TRUE(keyboardIn(o.before)) << "the keyboard is on " << focusName().toStdString();
    }
    for (QKeyCombination k : o.enter) Hands::key(k);
    if (b.dropsOnEntry) {
        ASSERT_NO_FATAL_FAILURE(waitForDrop(b));
    } else {
        Settle(o.window);
        ASSERT_TRUE(keyboardIn(list)) << "the keyboard is on " << focusName().toStdString();
    }
    ASSERT_EQ(list->currentText(), u(c.start.shown)) << "entering changed the value";
    auto drop = [&] {
        if (listDropped()) return;
        Hands::key(b.dropKey);
        waitForDrop(b);
    };

    QString want = u(c.start.shown);
    QString wantHeld = u(c.start.held);
    switch (c.way) {
    case Way::TabThrough:
        Hands::key(Qt::Key_Tab);
        break;
    case Way::F2:
        ASSERT_NO_FATAL_FAILURE(drop());
        Hands::key(Qt::Key_F2);
        break;
    case Way::ClickElsewhere:
        ASSERT_NO_FATAL_FAILURE(drop());
        ASSERT_FALSE(QApplication::activePopupWidget()->geometry().contains(o.elsewhere->mapToGlobal(o.elsewhere->rect().center())))
            << "the box clicked lies under the dropped list";
        Hands::click(o.elsewhere);
        break;
    case Way::Escape:
        ASSERT_NO_FATAL_FAILURE(drop());
        Hands::key(Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(waitForClose());
        Hands::key(Qt::Key_Tab);
        break;
    case Way::TypedF4Tab:
        if (b.editable) {
            if (listDropped()) {
                Hands::key(Qt::Key_Escape);
                ASSERT_NO_FATAL_FAILURE(waitForClose());
            }
            Hands::key(Qt::Key_Home);
            Hands::key(QKeyCombination(Qt::ShiftModifier, Qt::Key_End));
            Hands::type(u(b.typed));
            want = wantHeld = u(b.typed);
        }
        Hands::key(b.dropKey);
        if (!b.dropsOnEntry || b.editable) ASSERT_NO_FATAL_FAILURE(waitForDrop(b));
        else ASSERT_NO_FATAL_FAILURE(waitForClose());
        Hands::key(Qt::Key_Tab);
        break;
    case Way::Arrow:
    case Way::Letter: {
        ASSERT_NO_FATAL_FAILURE(drop());
        want = u(c.way == Way::Arrow ? c.start.arrow : b.byLetter);
        if (c.way == Way::Arrow) Hands::key(Qt::Key_Down);
        else Hands::type(u(b.letter));
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->view()->currentIndex().isValid() && highlighted(list) == want; }, kPatience))
            << "highlighted: " << highlighted(list).toStdString();
        Hands::key(Qt::Key_Tab);
        break;
    }
    case Way::Mouse: {
        ASSERT_NO_FATAL_FAILURE(drop());
        want = u(b.byMouse);
        const int row = list->findText(want);
        ASSERT_GE(row, 0);
        QAbstractItemView* rows = list->view();
        const QRect at = rows->visualRect(list->model()->index(row, list->modelColumn())).intersected(rows->viewport()->rect());
        ASSERT_FALSE(at.isEmpty()) << "the row is not in sight";
        if (AtX()) {
            // As a hand does: over the row first, until the list follows the
            // pointer there (it is on the screen and takes the mouse), then the
            // press. From another row first, so that the pointer does move.
            const int other = row == 0 ? 1 : 0;
            const QRect from = rows->visualRect(list->model()->index(other, list->modelColumn())).intersected(rows->viewport()->rect());
            if (!from.isEmpty()) Hands::hover(rows->viewport(), from.center());
            Hands::hover(rows->viewport(), at.center());
            EXPECT_TRUE(QTest::qWaitFor([&] { return rows->currentIndex().row() == row; }, kPatience))
                << "the list did not follow the pointer to the row";
        }
        Hands::click(rows->viewport(), at.center());
        break;
    }
    }
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->view()->isVisible(); }, kPatience)) << "the list is still open";
    if (c.way != Way::F2 && c.way != Way::ClickElsewhere && c.way != Way::Mouse) ASSERT_NO_FATAL_FAILURE(closeNextList(list));
    // (An edit window's F2 saves and closes it.)
    if (o.window->isVisible()) Settle(o.window);
    else backToMain();
    if (chooses(c.way)) wantHeld = b.heldOfRow ? b.heldOfRow(want) : want;
    if (o.window->isVisible() && keyboardIn(list)) {
        // Left for another box, as the user goes on.
        Hands::key(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(closeNextList(list));
        Settle(o.window);
    }
    if (o.window->isVisible()) {
        EXPECT_EQ(list->currentText(), want);
        EXPECT_FALSE(keyboardIn(list)) << "the keyboard stayed in the list";
    }
    const QStringList written = sent.statements();
    if (!chooses(c.way) && c.way != Way::TypedF4Tab) {
        EXPECT_EQ(changes, 0) << "the value changed without a choice";
        if (!b.editable) EXPECT_EQ(picks, 0) << "a pick without a choice";
        QStringList writes;
        static const QRegularExpression write(u("^\\s*(UPDATE|INSERT|DELETE|REPLACE)\\b"), QRegularExpression::CaseInsensitiveOption);
        for (const QString& s : written)
            if (write.match(s).hasMatch()) writes << s.trimmed();
        // (F2 is the save of the edit windows.)
        if (!(c.way == Way::F2 && b.save)) EXPECT_EQ(writes, QStringList()) << "written without a choice";
    } else if (chooses(c.way)) {
        // (The row of an empty list's text is a choice that changes nothing shown.)
        EXPECT_EQ(changes, want == u(c.start.shown) ? 0 : 1);
        if (!b.editable) EXPECT_EQ(picks, 1);
    }
    if (b.marked) EXPECT_EQ(b.marked(o), chooses(c.way)) << "the window's mark of a change";
    if (b.save && o.window->isVisible()) b.save(*this, o);
    if (b.held) EXPECT_EQ(b.held(*this), wantHeld);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, ListBoxesTest, ::testing::ValuesIn(allCases()), [](const ::testing::TestParamInfo<Case>& i) {
    return std::string(i.param.box->name) + '_' + nameOf(i.param.start.start) + '_' + nameOf(i.param.way);
});

} // namespace
