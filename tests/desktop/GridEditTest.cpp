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
    void typeInto(int col, int row, const QString& text)
    {
        const QRect cell = s.grid->visualRect(sheet().index(row - 1, col - 1));
        ASSERT_TRUE(cell.isValid());
        Hands::click(s.grid->viewport(), cell.center());
        Settle(&main());
        ASSERT_EQ(sheet().activeCol(), col);
        ASSERT_EQ(sheet().activeRow(), row);
        Hands::type(text);
        Settle(&main());
        ASSERT_NE(s.grid->editor(), nullptr);
        ASSERT_EQ(s.grid->editor()->text(), text.toLower());
        ASSERT_EQ(QApplication::focusWidget(), s.grid->editor());
    }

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

class GridEditSwitch : public GridEditBase, public ::testing::WithParamInterface<SwitchCase> {};

} // namespace

TEST_P(GridEditSwitch, NoEditEndsNoLookUpRunsTillTheUsersNextKey)
{
    const SwitchCase c = GetParam();
    // Offscreen a menu opened by its key takes the activation late, after it
    // has closed, and no window manager gives it back with the keyboard
    // where it was: only a desktop shows what Alt+W does.
    if (c.how.how == Switch::AltW && !AtX()) GTEST_SKIP() << "Alt+W is checked at an X display";
    TodayOverride today(QDate(2026, 12, 16));
    // One product (of the first class, which a new database holds) and one
    // account match what is typed: a look-up takes it without a window of its own.
    db.execText(u("INSERT INTO product_m (code, name, classcode, unit) VALUES ('000010', 'item', '0001', 'BOX')"));
    db.execText(u("INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000010', 1, 700, 1000)"));
    db.execText(u("INSERT INTO accounts (code, name, section) VALUES (5000, '교통비', 1)"));
    ASSERT_NO_FATAL_FAILURE(show(c.win.win));
    // The item cell of the statement's entry row; the account cell of the cash book's.
    const bool statement = c.win.win == Win::Statement;
    const int col = statement ? int(statements::salewindow::cItem) : int(cashbook::SlipAcnt);
    const int row = statement ? 2 : sheet().maxRows();
    const QString typed = statement ? u("ite") : u("5000");
    ASSERT_EQ(sheet().text(col, row), QString());
    ASSERT_NO_FATAL_FAILURE(typeInto(col, row, typed.toUpper()));
    QLineEdit* editor = s.grid->editor();
    clearBoxes();

    {
        StatementRecorder sent;
        switch (c.how.how) {
        case Switch::AltW:
            Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_W));
            closeMenu();
            break;
        case Switch::MenuBarClick: {
            QAction* menu = windowMenu();
            ASSERT_NE(menu, nullptr);
            Hands::click(main().menuBar(), main().menuBar()->actionGeometry(menu).center());
            closeMenu();
            break;
        }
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
    EXPECT_EQ(s.grid->editor(), nullptr);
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

INSTANTIATE_TEST_SUITE_P(Table, GridEditSwitch, ::testing::ValuesIn(switchCases()), [](const auto& info) {
    return std::string(info.param.win.name) + "_" + info.param.how.name;
});
