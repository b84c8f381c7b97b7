// A quantity or a unit price typed into a stored line of the statement, the
// tax invoice or the estimate, and the edit ended by Return, F2, Tab, a click
// on another cell of the line, the close button of the window's frame or
// Ctrl+F4.
//
// A figure whose line amount the amount columns hold is stored together with
// what it changes — the line's amount and VAT, the header's figure (the
// statement's balance that follows its lines, the invoice's blank count, the
// estimate's total) — in one unit of work with one COMMIT, and nothing is
// told. A figure whose amount, or the document's total, would have more than
// 15 integer digits is refused in one box naming the field: nothing is
// written, and the window, which stays, shows the line as the server holds it.
#include "Desktop.h"
#include "DocumentWrites.h"
#include "ShownDocument.h"

#include "core/db/cMySQL.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Decimal.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/SpreadView.h"
#include "statements/FrmSlip_sale.h"
#include "statements/FrmSlip_sale_Common.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/FrmSlip_tax_Common.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>

#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

enum class Win { Statement, TaxInvoice, Estimate };
struct WinInfo {
    Win win;
    const char* name;
};
const WinInfo kWindows[] = {{Win::Statement, "Statement"}, {Win::TaxInvoice, "TaxInvoice"}, {Win::Estimate, "Estimate"}};

// A line's figures: quantity, unit price, amount, VAT (the estimate's lines
// carry none).
struct Figures {
    const char* qnt;
    const char* price;
    const char* amount;
    const char* tax;
};

// The cell typed in, the line stored before, what is typed, the line once
// that is stored, and the field each window's refusal names (none: stored).
// A line of a tax-free amount stands above it where one is given.
struct Typing {
    const char* name;
    bool quantity;   // else the unit price
    Figures before;
    const char* typed;
    Figures after;
    const char* other;   // the second line's amount
    const char* refusal[3];   // the statement's, the tax invoice's, the estimate's
};
const Typing kTypings[] = {
    {"QuantityAccepted", true, {"1", "900000000000", "900000000000", "90000000000"}, "3",
     {"3", "900000000000", "2700000000000", "270000000000"}, nullptr, {}},
    // 1200 x 900,000,000,000 has 16 integer digits.
    {"QuantityRefused", true, {"1", "900000000000", "900000000000", "90000000000"}, "1200", {}, nullptr,
     {"금액", "공급가액", "금액"}},
    {"PriceAccepted", false, {"1200", "1", "1200", "120"}, "3", {"1200", "3", "3600", "360"}, nullptr, {}},
    {"PriceRefused", false, {"1200", "1", "1200", "120"}, "900000000000", {}, nullptr, {"금액", "공급가액", "금액"}},
    // The line holds its amount, the document's total would have 16 digits.
    {"TotalRefused", true, {"1", "900000000000", "900000000000", "90000000000"}, "3", {}, "999000000000000",
     {"합계금액", "합계금액", "견적금액"}},
};

enum class End { Return, F2, Tab, Click, CloseButton, CtrlF4 };
struct EndInfo {
    End end;
    const char* name;
};
const EndInfo kEnds[] = {{End::Return, "Return"}, {End::F2, "F2"},
                         {End::Tab, "Tab"},       {End::Click, "Click"},
                         {End::CloseButton, "CloseButton"}, {End::CtrlF4, "CtrlF4"}};
bool closes(End e) { return e == End::CloseButton || e == End::CtrlF4; }

struct Case {
    WinInfo win;
    Typing typing;
    EndInfo end;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.win.name << " / " << c.typing.name << " / " << c.end.name; }

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const WinInfo& w : kWindows)
        for (const Typing& t : kTypings)
            for (const EndInfo& e : kEnds) out.push_back({w, t, e});
    return out;
}

// A figure as its shortest text ("1200.000" and "1,200" read "1200").
QString fig(const QString& text) { return Decimal::fromText(QString(text).remove(QLatin1Char(','))).toString(); }
QString fig(const char* text) { return fig(u(text)); }

class LineFigures : public DesktopTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        // VAT separate (10 %); the statement's balance follows its lines.
        db.execText(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
        db.execText(u("INSERT INTO product_m (code, name, classcode, unit) VALUES ('000101', '볼트', '0001', 'EA')"));
        cfg::Save(u(cfg::kSaleReceivable), u("1"));
    }

    // The window with its stored document: a line of these figures, after a
    // line of `other` when given (the line typed in is the last one, whose
    // change is not asked about).
    void show(Win w, const Figures& f, const char* other)
    {
        row = other ? 2 : 1;
        const QString qnt = u(f.qnt), price = u(f.price), amount = u(f.amount), tax = u(f.tax);
        const QString second = other ? u(other) : QString();
        switch (w) {
        case Win::Statement: {
            db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, prebaln, curbaln) "
                          "VALUES ('240305000001', 1, '000001', '2024-03-05', 0, %1)")
                            .arg(headerOf(w, f, other).section(QLatin1Char('|'), 1)));
            db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                          "VALUES ('240305000001', %5, '볼트', 'EA', %1, %2, %3, %4)")
                            .arg(qnt, price, amount, tax)
                            .arg(row));
            if (other)
                db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                              "VALUES ('240305000001', 1, '공사', 'EA', 1, %1, %1, 0)")
                                .arg(second));
            auto* f = qobject_cast<statements::FrmSlip_sale*>(openByMenu(u("mnuSpecification"), u("FrmSlip_sale")));
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->LoadSale(u("240305000001")));
            ASSERT_TRUE(f->chkAutoUncollect->isChecked());
            using namespace statements::salewindow;
            s = {f, f->spDetl, cQty, cPrice, cSupply, cItem, cVat};
            line = u("SELECT CONCAT_WS('|', qnt, price, amount, tax) FROM sale_d WHERE code = '240305000001' AND seq = %1").arg(row);
            header = u("SELECT CONCAT_WS('|', prebaln, curbaln) FROM sale_m WHERE code = '240305000001'");
            break;
        }
        case Win::TaxInvoice: {
            db.execText(u("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate, recved, blank) "
                          "VALUES ('240305000001', 9, 7, 8, 1, 1, '000001', '2024-03-05', 1, %1)")
                            .arg(headerOf(w, f, other)));
            db.execText(u("INSERT INTO taxlist_d (code, seq, dealdate, pname, unit, qnt, price, amount, tax) "
                          "VALUES ('240305000001', %5, '03-05', '볼트', 'EA', %1, %2, %3, %4)")
                            .arg(qnt, price, amount, tax)
                            .arg(row));
            if (other)
                db.execText(u("INSERT INTO taxlist_d (code, seq, dealdate, pname, unit, qnt, price, amount, tax) "
                              "VALUES ('240305000001', 1, '03-05', '공사', 'EA', 1, %1, %1, 0)")
                                .arg(second));
            auto* f = qobject_cast<taxinvoice::FrmSlip_tax*>(openByMenu(u("mnuTax"), u("FrmSlip_tax")));
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->LoadTax(u("240305000001")));
            using namespace taxinvoice::taxwindow;
            s = {f, f->spDetl, cQty, cPrice, cSupply, cItem, cVat};
            line = u("SELECT CONCAT_WS('|', qnt, price, amount, tax) FROM taxlist_d WHERE code = '240305000001' AND seq = %1").arg(row);
            header = u("SELECT blank FROM taxlist_m WHERE code = '240305000001'");
            break;
        }
        case Win::Estimate: {
            db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount) "
                          "VALUES ('240305010001', 1, '000001', '2024-03-05', '2024-03-20', '건', %1)")
                            .arg(headerOf(w, f, other)));
            db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
                          "VALUES ('240305010001', %4, '000101', '볼트', 'EA', %1, %2, %3)")
                            .arg(qnt, price, amount)
                            .arg(row));
            if (other)
                db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
                              "VALUES ('240305010001', 1, '000000', '공사', 'EA', 1, %1, %1)")
                                .arg(second));
            auto* f = qobject_cast<estimates::FrmSlip_esti*>(openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
            ASSERT_NE(f, nullptr);
            f->DispData(u("240305010001"));
            s = {f, f->spList, colOf(f->spList, u("수량")), colOf(f->spList, u("단가")), colOf(f->spList, u("금액")),
                 colOf(f->spList, u("상품명")), 0};
            line = u("SELECT CONCAT_WS('|', qnt, price, amount) FROM estimate_d WHERE mcode = '240305010001' AND seq = %1").arg(row);
            header = u("SELECT amount FROM estimate_m WHERE code = '240305010001'");
            break;
        }
        }
        Settle(&main());
    }

    static int colOf(spread::SpreadView* grid, const QString& caption)
    {
        for (int c = 1; c <= grid->spread().maxCols(); ++c)
            if (grid->spread().text(c, 0) == caption) return c;
        ADD_FAILURE() << "no column " << caption.toStdString();
        return 0;
    }

    spread::Spread& sheet() { return s.grid->spread(); }

    // The line as the server holds it, its figures in their shortest texts.
    QString storedLine()
    {
        QStringList out;
        for (const QString& v : value(line).split(QLatin1Char('|'))) out << fig(v);
        return out.join(QLatin1Char('|'));
    }
    // The line as the window shows it.
    QString shownLine()
    {
        QStringList out;
        for (int c : {s.qnt, s.price, s.amount, s.vat})
            if (c > 0) out << fig(sheet().text(c, row));
        return out.join(QLatin1Char('|'));
    }
    // A line of these figures as the server holds it.
    QString lineOf(Win w, const Figures& f)
    {
        QStringList out{fig(f.qnt), fig(f.price), fig(f.amount)};
        if (w != Win::Estimate) out << fig(f.tax);
        return out.join(QLatin1Char('|'));
    }
    // The header's figure of a document of these lines: the statement's
    // previous balance (0) and the balance that follows its lines, the
    // invoice's blank count (11 less the digits of its supply), the
    // estimate's total.
    static QString headerOf(Win w, const Figures& f, const char* other)
    {
        const Decimal amount = Decimal::fromText(u(f.amount)) + Decimal::fromText(u(other ? other : "0"));
        switch (w) {
        case Win::Statement: return u("0|") + (amount + Decimal::fromText(u(f.tax))).toString();
        case Win::TaxInvoice: return QString::number(11 - amount.toString().size());
        case Win::Estimate: return amount.toString();
        }
        return QString();
    }
    QString storedHeader()
    {
        QStringList out;
        for (const QString& v : value(header).split(QLatin1Char('|'))) out << fig(v);
        return out.join(QLatin1Char('|'));
    }

    QMdiSubWindow* frame() { return qobject_cast<QMdiSubWindow*>(s.form->parentWidget()); }

    struct Shown {
        QPointer<QWidget> form;
        spread::SpreadView* grid = nullptr;
        int qnt = 0, price = 0, amount = 0, item = 0, vat = 0;
    } s;
    QString line, header;
    int row = 1;   // of the line typed in
};

} // namespace

TEST_P(LineFigures, AreStoredWithWhatTheyChangeInOneUnitOrRefusedWhole)
{
    const Case c = GetParam();
    const Win w = c.win.win;
    const Typing& t = c.typing;
    const bool refused = t.refusal[0] != nullptr;
    ASSERT_NO_FATAL_FAILURE(show(w, t.before, t.other));
    ASSERT_EQ(storedLine(), lineOf(w, t.before));
    ASSERT_EQ(shownLine(), lineOf(w, t.before));
    ASSERT_EQ(storedHeader(), headerOf(w, t.before, t.other));
    const int col = t.quantity ? s.qnt : s.price;
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(&main(), s.grid, col, row, u(t.typed)));
    const QPoint closeAt = titleBarButton(frame(), QStyle::SC_TitleBarCloseButton);
    clearBoxes();

    StatementRecorder log;
    switch (c.end.end) {
    case End::Return: Hands::key(Qt::Key_Return); break;
    case End::F2: Hands::key(Qt::Key_F2); break;
    case End::Tab: Hands::key(Qt::Key_Tab); break;
    case End::Click: {
        const QRect item = s.grid->visualRect(sheet().index(row - 1, s.item - 1));
        Hands::click(s.grid->viewport(), item.center());
        break;
    }
    case End::CloseButton: Hands::click(frame(), closeAt); break;
    case End::CtrlF4: Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4)); break;
    }
    Settle(&main());
    const QStringList sent = log.statements();
    const std::string all = sent.join(u("\n")).toStdString();

    const Figures& now = refused ? t.before : t.after;
    EXPECT_EQ(storedLine(), lineOf(w, now));
    EXPECT_EQ(storedHeader(), headerOf(w, now, t.other));
    if (refused) {
        // Refused by name, nothing written: a unit begun to find the total
        // is rolled back.
        EXPECT_EQ(boxTexts(), QStringList{u(t.refusal[int(w)]) + u("은(는) 15자리(999조)를 넘을 수 없습니다.")});
        EXPECT_EQ(log.count(u("COMMIT")), 0) << all;
        EXPECT_EQ(log.count(u("ROLLBACK")), log.count(u("START TRANSACTION"))) << all;
    } else {
        // The line and the header in one unit: one write of each.
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(log.count(u("START TRANSACTION")), 1) << all;
        EXPECT_EQ(log.count(u("COMMIT")), 1) << all;
        const QStringList written = testsupport::DocumentWrites(log);
        ASSERT_EQ(written.size(), 2) << all;
        EXPECT_TRUE(written[0].startsWith(u("UPDATE ") + (w == Win::Statement    ? u("sale_d")
                                                          : w == Win::TaxInvoice ? u("taxlist_d")
                                                                                 : u("estimate_d"))))
            << all;
        EXPECT_TRUE(written[1].startsWith(u("UPDATE ") + (w == Win::Statement    ? u("sale_m")
                                                          : w == Win::TaxInvoice ? u("taxlist_m")
                                                                                 : u("estimate_m"))))
            << all;
    }
    EXPECT_EQ(windowsShown(), QStringList());
    if (closes(c.end.end) && !refused) {
        EXPECT_TRUE(s.form.isNull() || !s.form->isVisible()) << "the window stayed";
        return;
    }
    // A refusal told on the way stops a close: the window stays, showing the
    // line as stored, no edit left open, the keyboard in its grid (a grid
    // that does not take Tab hands it on to the next box).
    ASSERT_FALSE(s.form.isNull());
    EXPECT_TRUE(s.form->isVisible());
    EXPECT_EQ(s.grid->editor(), nullptr);
    EXPECT_EQ(shownLine(), storedLine());
    if (c.end.end != End::Tab) EXPECT_EQ(QApplication::focusWidget(), s.grid);
}

INSTANTIATE_TEST_SUITE_P(Table, LineFigures, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(info.param.win.name) + "_" + info.param.typing.name + "_" + info.param.end.name;
});
