// A cell of a window's grid being typed in, and then what the user does.
//
// The edit ended by F2, by the window's close button on its frame, or by
// Ctrl+F4 (the window's close; F4 alone deletes a line): what was typed is
// stored as leaving the cell stores it, the line is kept, and nothing is
// asked or told.
//
// A window switch instead — the Window menu opened by Alt+W, the menu bar
// clicked, another program brought forward — ends no edit and runs no
// look-up: nothing is sent to the server, nothing shown, and back in the
// program the cell's editor is open with what was typed and has the
// keyboard. The user's next key (Return) ends the edit, and the look-up runs
// then: the product or the account it finds goes into the new line.
#include "Desktop.h"

#include "cashbook/CashBookSheet.h"
#include "cashbook/FrmSlip_inout.h"
#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/SpreadView.h"
#include "statements/FrmSlip_sale.h"
#include "statements/FrmSlip_sale_Common.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/FrmSlip_tax_Common.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The windows with a grid typed in, each with a stored document (the cash
// book: a stored line of today's).
enum class Win { Statement, TaxInvoice, Estimate, CashBook };

struct WinInfo {
    Win win;
    const char* name;
};

// A window shown with its stored document.
struct Shown {
    QPointer<QWidget> form;
    QString windowName;
    spread::SpreadView* grid = nullptr;
    QString lines;   // counts the stored lines
};

class GridEditBase : public DesktopTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        db.execText(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
    }

    void show(Win w)
    {
        switch (w) {
        case Win::Statement: {
            db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240305000001', 1, '000001', '2024-03-05')"));
            db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                          "VALUES ('240305000001', 1, '사과', 'EA', 1, 1000, 1000, 100)"));
            auto* f = qobject_cast<statements::FrmSlip_sale*>(openByMenu(u("mnuSpecification"), u("FrmSlip_sale")));
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->LoadSale(u("240305000001")));
            s = {f, u("FrmSlip_sale"), f->spDetl, u("SELECT COUNT(*) FROM sale_d WHERE code = '240305000001'")};
            break;
        }
        case Win::TaxInvoice: {
            db.execText(u("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate, recved) "
                          "VALUES ('240305000001', 9, 7, 8, 1, 1, '000001', '2024-03-05', 1)"));
            db.execText(u("INSERT INTO taxlist_d (code, seq, dealdate, pname, unit, qnt, price, amount, tax) "
                          "VALUES ('240305000001', 1, '03-05', '사과', 'EA', 1, 1000, 1000, 100)"));
            auto* f = qobject_cast<taxinvoice::FrmSlip_tax*>(openByMenu(u("mnuTax"), u("FrmSlip_tax")));
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->LoadTax(u("240305000001")));
            s = {f, u("FrmSlip_tax"), f->spDetl, u("SELECT COUNT(*) FROM taxlist_d WHERE code = '240305000001'")};
            break;
        }
        case Win::Estimate: {
            db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount) "
                          "VALUES ('240305010001', 1, '000001', '2024-03-05', '2024-03-20', '건', 1200)"));
            db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
                          "VALUES ('240305010001', 1, '000101', '볼트', 'EA', 1, 1200, 1200)"));
            auto* f = qobject_cast<estimates::FrmSlip_esti*>(openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
            ASSERT_NE(f, nullptr);
            f->DispData(u("240305010001"));
            s = {f, u("FrmSlip_esti"), f->spList, u("SELECT COUNT(*) FROM estimate_d WHERE mcode = '240305010001'")};
            break;
        }
        case Win::CashBook: {
            db.execText(u("INSERT INTO cashbook (code, ocode, sdate, ctype, subcode, acntname, detail, income, outlay) "
                          "VALUES (7, 1, '2026-12-16', 0, 0, '식대', '점심', 0, 5000)"));
            auto* f = qobject_cast<cashbook::FrmSlip_inout*>(openByMenu(u("mnuCash"), u("FrmSlip_inout")));
            ASSERT_NE(f, nullptr);
            s = {f, u("FrmSlip_inout"), f->spList, u("SELECT COUNT(*) FROM cashbook")};
            break;
        }
        }
        Settle(&main());
    }

    spread::Spread& sheet() { return s.grid->spread(); }

    // The row whose cell in `col` holds `text`.
    int rowOf(int col, const QString& text)
    {
        for (int r = 1; r <= sheet().maxRows(); ++r)
            if (sheet().text(col, r) == text) return r;
        ADD_FAILURE() << "no row holds " << text.toStdString();
        return 0;
    }

    // The column whose header is `caption`.
    int colOf(const QString& caption)
    {
        for (int c = 1; c <= sheet().maxCols(); ++c)
            if (sheet().text(c, 0) == caption) return c;
        ADD_FAILURE() << "no column " << caption.toStdString();
        return 0;
    }

    // The user clicks the cell and types into it (typing replaces its text).
    void typeInto(int col, int row, const QString& text) { TypeIntoCell(&main(), s.grid, col, row, text); }

    QMdiSubWindow* frame() { return qobject_cast<QMdiSubWindow*>(s.form->parentWidget()); }

    Shown s;
};

// ---- the edit ended by F2 or by closing its window ----------------------------------------

enum class End { F2, CloseButton, CtrlF4 };

struct EndInfo {
    End end;
    const char* name;
};

const WinInfo kEndWindows[] = {
    {Win::Statement, "Statement"}, {Win::TaxInvoice, "TaxInvoice"}, {Win::Estimate, "Estimate"}, {Win::CashBook, "CashBook"}};
const EndInfo kEnds[] = {{End::F2, "F2"}, {End::CloseButton, "CloseButton"}, {End::CtrlF4, "CtrlF4"}};

struct EndCase {
    WinInfo win;
    EndInfo end;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.win.name << " / " << c.end.name; }

std::vector<EndCase> endCases()
{
    std::vector<EndCase> out;
    for (const WinInfo& w : kEndWindows)
        for (const EndInfo& e : kEnds) out.push_back({w, e});
    return out;
}

// The middle of the close button in a frame's title bar.
QPoint closeButtonOf(QMdiSubWindow* f)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(f);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = f->windowFlags();
    opt.titleBarState = int(f->windowState());
    opt.text = f->windowTitle();
    opt.state |= QStyle::State_Active;
    // The frame draws its title bar inside a border of 4 pixels.
    const int border = 4;
    opt.rect = QRect(border, border, f->width() - 2 * border, f->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, f));
    const QRect r = f->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, f);
    EXPECT_TRUE(r.isValid());
    return r.center();
}

class GridEditEnds : public GridEditBase, public ::testing::WithParamInterface<EndCase> {};

} // namespace

TEST_P(GridEditEnds, WhatWasTypedIsStored)
{
    const EndCase c = GetParam();
    TodayOverride today(QDate(2026, 12, 16));
    ASSERT_NO_FATAL_FAILURE(show(c.win.win));
    // The unit of the stored line (the cash book: its description).
    QString stored;
    int col = 0, row = 0;
    if (c.win.win == Win::CashBook) {
        col = cashbook::SlipDetail;
        row = rowOf(cashbook::SlipKey, u("7"));
        stored = u("SELECT detail FROM cashbook WHERE code = 7");
    } else {
        col = c.win.win == Win::Statement    ? int(statements::salewindow::cUnit)
              : c.win.win == Win::TaxInvoice ? int(taxinvoice::taxwindow::cUnit)
                                             : colOf(u("단위"));
        row = 1;
        stored = c.win.win == Win::Statement ? u("SELECT unit FROM sale_d WHERE code = '240305000001' AND seq = 1")
                 : c.win.win == Win::TaxInvoice ? u("SELECT unit FROM taxlist_d WHERE code = '240305000001' AND seq = 1")
                                                : u("SELECT unit FROM estimate_d WHERE mcode = '240305010001' AND seq = 1");
    }
    ASSERT_GT(row, 0);
    const QString before = sheet().text(col, row);
    ASSERT_EQ(value(stored), before);
    ASSERT_NO_FATAL_FAILURE(typeInto(col, row, u("KG")));
    const QPoint closeAt = closeButtonOf(frame());
    clearBoxes();

    switch (c.end.end) {
    case End::F2: Hands::key(Qt::Key_F2); break;
    case End::CloseButton: Hands::click(frame(), closeAt); break;
    case End::CtrlF4: Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4)); break;
    }
    Settle(&main());

    EXPECT_EQ(value(stored), u("kg"));
    EXPECT_EQ(value(s.lines), u("1"));
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(windowsShown(), QStringList());
    if (c.end.end == End::F2) {
        // The window stays, the cell shows what was typed, the keyboard in the grid.
        ASSERT_FALSE(s.form.isNull());
        EXPECT_EQ(s.grid->editor(), nullptr);
        EXPECT_EQ(sheet().text(col, row), u("kg"));
        EXPECT_EQ(QApplication::focusWidget(), s.grid);
        EXPECT_EQ(sheet().activeCol(), col);
        EXPECT_EQ(sheet().activeRow(), row);
    } else {
        EXPECT_TRUE(s.form.isNull());
        EXPECT_EQ(forms::find(s.windowName), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GridEditEnds, ::testing::ValuesIn(endCases()), [](const auto& info) {
    return std::string(info.param.win.name) + "_" + info.param.end.name;
});

// ---- a window switch over the cell --------------------------------------------------------

namespace {

enum class Switch { AltW, MenuBarClick, OtherProgram };

struct SwitchInfo {
    Switch how;
    const char* name;
};

const WinInfo kSwitchWindows[] = {{Win::Statement, "Statement"}, {Win::CashBook, "CashBook"}};
const SwitchInfo kSwitches[] = {
    {Switch::AltW, "AltW"}, {Switch::MenuBarClick, "MenuBarClick"}, {Switch::OtherProgram, "OtherProgram"}};

struct SwitchCase {
    WinInfo win;
    SwitchInfo how;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.win.name << " / " << c.how.name; }

std::vector<SwitchCase> switchCases()
{
    std::vector<SwitchCase> out;
    for (const WinInfo& w : kSwitchWindows)
        for (const SwitchInfo& h : kSwitches) out.push_back({w, h});
    return out;
}

class GridEditSwitch : public GridEditBase, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // One product (of the first class, which a new database holds) and one
    // account match what is typed: a look-up takes it without a window of
    // its own. The window shown, its entry row's item cell (the statement)
    // or account cell (the cash book) is typed in.
    void typeALookUp(Win w)
    {
        db.execText(u("INSERT INTO product_m (code, name, classcode, unit) VALUES ('000010', 'item', '0001', 'BOX')"));
        db.execText(u("INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000010', 1, 700, 1000)"));
        db.execText(u("INSERT INTO accounts (code, name, section) VALUES (5000, '교통비', 1)"));
        ASSERT_NO_FATAL_FAILURE(show(w));
        statement = w == Win::Statement;
        col = statement ? int(statements::salewindow::cItem) : int(cashbook::SlipAcnt);
        row = statement ? 2 : sheet().maxRows();
        typed = statement ? u("ite") : u("5000");
        ASSERT_EQ(sheet().text(col, row), QString());
        ASSERT_NO_FATAL_FAILURE(typeInto(col, row, typed.toUpper()));
    }

    // The edit ended: the look-up found the one match, and the line is stored with it.
    void expectLookedUp()
    {
        EXPECT_EQ(s.grid->editor(), nullptr) << "the edit is still open";
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(windowsShown(), QStringList());
        EXPECT_EQ(value(s.lines), u("2"));
        if (statement) {
            EXPECT_EQ(value(u("SELECT CONCAT(pname, '/', unit) FROM sale_d WHERE code = '240305000001' AND seq = 2")), u("item/BOX"));
            EXPECT_EQ(sheet().text(col, row), u("item"));
        } else {
            EXPECT_EQ(value(u("SELECT COUNT(*) FROM cashbook WHERE acntname = '교통비'")), u("1"));
            EXPECT_EQ(sheet().text(col, row), u("교통비"));
        }
    }

    // The Window menu opened by Alt+W or by a click on the menu bar.
    void openWindowMenu(Switch how)
    {
        if (how == Switch::AltW) {
            Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_W));
        } else {
            QAction* menu = windowMenu();
            ASSERT_NE(menu, nullptr);
            Hands::click(main().menuBar(), main().menuBar()->actionGeometry(menu).center());
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 60000)) << "no menu opened";
    }

    // Escape closes the open menu; the menu bar may keep the keyboard.
    void closeMenuOnly()
    {
        escape();
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 60000)) << "the menu stayed";
    }

    bool statement = false;
    int col = 0, row = 0;
    QString typed;
};

} // namespace

TEST_P(GridEditSwitch, NoEditEndsNoLookUpRunsTillTheUsersNextKey)
{
    const SwitchCase c = GetParam();
    // Offscreen a menu opened by its key takes the activation late, after it
    // has closed, and no window manager gives it back with the keyboard
    // where it was: only a desktop shows what Alt+W does.
    if (c.how.how == Switch::AltW && !AtX()) GTEST_SKIP() << "Alt+W is checked at an X display";
    TodayOverride today(QDate(2026, 12, 16));
    ASSERT_NO_FATAL_FAILURE(typeALookUp(c.win.win));
    QLineEdit* editor = s.grid->editor();
    clearBoxes();

    {
        StatementRecorder sent;
        switch (c.how.how) {
        case Switch::AltW:
        case Switch::MenuBarClick:
            ASSERT_NO_FATAL_FAILURE(openWindowMenu(c.how.how));
            closeMenu();
            break;
        case Switch::OtherProgram: {
            OtherProgram program;
            program.comeForward();
            program.goBackTo(&main());
            break;
        }
        }
        Settle(&main());
        EXPECT_EQ(sent.statements(), QStringList()) << "a look-up ran";
    }
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(windowsShown(), QStringList());
    EXPECT_EQ(s.grid->editor(), editor) << "the edit ended";
    ASSERT_NE(s.grid->editor(), nullptr);
    EXPECT_EQ(s.grid->editor()->text(), typed);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(sheet().text(col, row), QString());
    EXPECT_EQ(value(s.lines), u("1"));

    // The next key ends the edit: the look-up finds the one match, and the line is stored with it.
    Hands::key(Qt::Key_Return);
    Settle(&main());
    expectLookedUp();
}

// The same switch, and then, instead of a key, the user clicks into another
// box of the window (the statement's balance, the cash book's search word):
// the edit ends as leaving the cell ends it, and the look-up puts what it
// finds into the new line.
TEST_P(GridEditSwitch, AClickOnAnotherBoxThenEndsTheEdit)
{
    const SwitchCase c = GetParam();
    if (c.how.how == Switch::AltW && !AtX()) GTEST_SKIP() << "Alt+W is checked at an X display";
    TodayOverride today(QDate(2026, 12, 16));
    ASSERT_NO_FATAL_FAILURE(typeALookUp(c.win.win));
    QWidget* other = s.form->findChild<QWidget*>(statement ? u("htbaln_0") : u("ZRTxtDetail"));
    ASSERT_NE(other, nullptr);
    QWidget* box = other->focusProxy();
    ASSERT_NE(box, nullptr);
    clearBoxes();

    switch (c.how.how) {
    case Switch::AltW:
    case Switch::MenuBarClick:
        // The menu closed, the menu bar may keep the keyboard: the click takes it from there.
        ASSERT_NO_FATAL_FAILURE(openWindowMenu(c.how.how));
        closeMenuOnly();
        Hands::click(box);
        break;
    case Switch::OtherProgram: {
        OtherProgram program;
        program.comeForward();
        // Back by a click on the box (offscreen the desktop's activation of
        // the window comes first, as at X).
        if (!AtX()) QApplication::setActiveWindow(main().window());
        Hands::click(box);
        Settle(&main());
        break;
    }
    }
    Settle(&main());
    expectLookedUp();
}

INSTANTIATE_TEST_SUITE_P(Table, GridEditSwitch, ::testing::ValuesIn(switchCases()), [](const auto& info) {
    return std::string(info.param.win.name) + "_" + info.param.how.name;
});

// ---- a cell value the grid refuses, then the window's close --------------------------------

// The cash book's entry row, a description typed before its account: the
// book refuses it as the edit ends. A close over it (the frame's close
// button, Ctrl+F4, the program closed with Yes) tells the refusal once and
// stops: the window and the program stay, the keyboard in the grid, the cell
// as it was, nothing stored. A close again then goes through, telling
// nothing more.
namespace {

enum class Close { CloseButton, CtrlF4, MainClosedYes };

struct CloseInfo {
    Close how;
    const char* name;
};
void PrintTo(const CloseInfo& c, std::ostream* os) { *os << c.name; }

const CloseInfo kCloses[] = {
    {Close::CloseButton, "CloseButton"}, {Close::CtrlF4, "CtrlF4"}, {Close::MainClosedYes, "MainClosedYes"}};

class GridEditRefusedAtClose : public GridEditBase, public ::testing::WithParamInterface<CloseInfo> {
protected:
    void close(Close how)
    {
        switch (how) {
        case Close::CloseButton: Hands::click(frame(), closeButtonOf(frame())); break;
        case Close::CtrlF4: Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4)); break;
        case Close::MainClosedYes:
            // As the desktop closes it (Alt+F4 at X); the question answered Yes by Return.
            if (AtX()) Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_F4));
            else main().close();
            break;
        }
    }
};

} // namespace

TEST_P(GridEditRefusedAtClose, TellsItOnceAndStopsTheClose)
{
    const Close how = GetParam().how;
    TodayOverride today(QDate(2026, 12, 16));
    ASSERT_NO_FATAL_FAILURE(show(Win::CashBook));
    const int col = cashbook::SlipDetail;
    const int row = sheet().maxRows();
    ASSERT_EQ(sheet().text(col, row), QString());
    ASSERT_NO_FATAL_FAILURE(typeInto(col, row, u("LUNCH")));
    clearBoxes();
    const QPointer<QWidget> program(&main());
    const QString refusal = u("계정을 먼저 입력하세요.");
    const QString question = u("프로그램을 종료하시겠습니까?");
    const bool programClose = how == Close::MainClosedYes;

    {
        StatementRecorder sent;
        close(how);
        Settle(&main());
        EXPECT_EQ(sent.statements(), QStringList()) << "something was stored";
    }
    EXPECT_EQ(boxTexts(), programClose ? QStringList({question, refusal}) : QStringList({refusal}));
    EXPECT_EQ(windowsShown(), QStringList());
    ASSERT_FALSE(s.form.isNull()) << "the window closed";
    EXPECT_TRUE(s.form->isVisible());
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(forms::find(s.windowName), s.form.data());
    EXPECT_EQ(s.grid->editor(), nullptr);
    EXPECT_EQ(sheet().text(col, row), QString());
    EXPECT_EQ(QApplication::focusWidget(), s.grid);
    EXPECT_EQ(value(s.lines), u("1"));

    // The same close again (by Ctrl+F4 for the button: a second click there
    // at once would be a double click): nothing left to refuse.
    clearBoxes();
    close(how == Close::CloseButton ? Close::CtrlF4 : how);
    if (programClose) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return program.isNull() || !program->isVisible(); }, 60000)) << "the program stayed";
        QApplication::processEvents();
        EXPECT_EQ(boxTexts(), QStringList({question}));
    } else {
        Settle(&main());
        EXPECT_EQ(boxTexts(), QStringList());
    }
    EXPECT_TRUE(s.form.isNull() || !s.form->isVisible()) << "the window stayed";
    EXPECT_EQ(value(s.lines), u("1"));
}

INSTANTIATE_TEST_SUITE_P(Table, GridEditRefusedAtClose, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the keys beside F4 in a document's lines ----------------------------------------------

// A stored document's first line chosen (no edit open). F4 deletes the line,
// after asking (answered No: the default); Shift+F4 and Ctrl+Shift+F4 are no
// delete: nothing is asked, no line goes.
namespace {

const WinInfo kLineWindows[] = {{Win::Statement, "Statement"}, {Win::TaxInvoice, "TaxInvoice"}, {Win::Estimate, "Estimate"}};

struct F4Info {
    Qt::KeyboardModifiers held;
    const char* name;
};
const F4Info kF4s[] = {{Qt::NoModifier, "F4"}, {Qt::ShiftModifier, "ShiftF4"}, {Qt::ControlModifier | Qt::ShiftModifier, "CtrlShiftF4"}};

struct F4Case {
    WinInfo win;
    F4Info key;
};
void PrintTo(const F4Case& c, std::ostream* os) { *os << c.win.name << " / " << c.key.name; }

std::vector<F4Case> f4Cases()
{
    std::vector<F4Case> out;
    for (const WinInfo& w : kLineWindows)
        for (const F4Info& k : kF4s) out.push_back({w, k});
    return out;
}

class GridLineF4 : public GridEditBase, public ::testing::WithParamInterface<F4Case> {};

} // namespace

TEST_P(GridLineF4, OnlyF4AloneDeletesALine)
{
    const F4Case c = GetParam();
    TodayOverride today(QDate(2026, 12, 16));
    ASSERT_NO_FATAL_FAILURE(show(c.win.win));
    const int col = c.win.win == Win::Statement    ? int(statements::salewindow::cUnit)
                    : c.win.win == Win::TaxInvoice ? int(taxinvoice::taxwindow::cUnit)
                                                   : colOf(u("단위"));
    const QRect cell = s.grid->visualRect(sheet().index(0, col - 1));
    ASSERT_TRUE(cell.isValid());
    Hands::click(s.grid->viewport(), cell.center());
    Settle(&main());
    ASSERT_EQ(sheet().activeRow(), 1);
    ASSERT_EQ(QApplication::focusWidget(), s.grid);
    ASSERT_EQ(s.grid->editor(), nullptr);
    clearBoxes();

    StatementRecorder sent;
    Hands::key(QKeyCombination(c.key.held, Qt::Key_F4));
    Settle(&main());

    const QString question = c.win.win == Win::Statement    ? u("정말로 선택된 거래내역을 삭제하시겠습니까")
                             : c.win.win == Win::TaxInvoice ? u("정말로 1번째줄을 삭제하시겠습니까?")
                                                            : u("선택된 내역을 삭제하시겠습니까?");
    EXPECT_EQ(boxTexts(), c.key.held == Qt::NoModifier ? QStringList({question}) : QStringList());
    EXPECT_EQ(sent.statements(), QStringList());
    EXPECT_EQ(value(s.lines), u("1"));
    ASSERT_FALSE(s.form.isNull());
    EXPECT_EQ(sheet().text(col, 1), u("EA"));
}

INSTANTIATE_TEST_SUITE_P(Table, GridLineF4, ::testing::ValuesIn(f4Cases()), [](const auto& info) {
    return std::string(info.param.win.name) + "_" + info.param.key.name;
});
