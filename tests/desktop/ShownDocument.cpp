/*
 * Puts one stored document on screen and lets the date tests act on it and check the result. SetUp
 * adds the customer and opens a second window. showStored then inserts the document's rows, opens
 * its window through the menu, loads it and fills the shared record s. The typing step and the SQL
 * helpers read s, so they need a successful showStored first. Checks go two ways: stored reads the
 * row back, and expectDateWrittenOnce examines the statements a test recorded.
 */
#include "ShownDocument.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/SpreadView.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOption>

namespace desktop {

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}

// The search covers nested children too and passes over hidden buttons; the result is null when no
// button is visible.
QAbstractButton* cornerOf(QWidget* grid)
{
    for (QAbstractButton* b : grid->findChildren<QAbstractButton*>())
        if (b->isVisible()) return b;
    return nullptr;
}

QPoint titleBarButton(QMdiSubWindow* f, QStyle::SubControl button)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(f);
    opt.subControls = QStyle::SC_All;
    // The window flags and state decide which buttons the style lays out, and so where each one
    // sits.
    opt.titleBarFlags = f->windowFlags();
    opt.titleBarState = int(f->windowState()) | int(QStyle::State_Active);
    opt.state |= QStyle::State_Active;
    opt.text = f->windowTitle();
    // The frame's border around its title bar, as the frame lays it out.
    const int border = 4;
    const int height = f->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, f);
    // For a frame 400 wide, the bar starts at (4, 4), is 392 wide and ends at y = height. The
    // rectangle is in the frame's coordinates, so the centre returned is too.
    opt.rect = QRect(border, border, f->width() - 2 * border, height - border);
    return f->style()->subControlRect(QStyle::CC_TitleBar, &opt, button, f).center();
}

void StoredDocumentTest::SetUp()
{
    // A fatal failure in the base returns only from the base, so it is checked here before the
    // database is used.
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    db.execText(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
    other = openByMenu(u("mnuTaxTot"), u("FrmTax_tot"));
    ASSERT_NE(other, nullptr);
}

// A failed ASSERT leaves only this function, with s not filled in, so callers have to check for
// fatal failures before using s.
void StoredDocumentTest::showStored(Doc d)
{
    switch (d) {
    case Doc::Statement: {
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240305000001', 1, '000001', '2024-03-05')"));
        db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                      "VALUES ('240305000001', 1, '사과', 'EA', 1, 1000, 1000, 100)"));
        auto* w = qobject_cast<statements::FrmSlip_sale*>(openByMenu(u("mnuSpecification"), u("FrmSlip_sale")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->LoadSale(u("240305000001")));
        // The values follow the field order of Shown; lines and list have the same type, so
        // swapping them would still compile.
        s = {w, w->hdField0, w->btnPrintSale, Qt::Key_F6, w->spDetl, w->spMast, w->cboBPlace[0], w->htDate,
             u("dealdate"), u("sale_m"), u("code"), u("240305000001")};
        break;
    }
    case Doc::TaxInvoice: {
        db.execText(u("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate, recved) "
                      "VALUES ('240305000001', 9, 7, 8, 1, 1, '000001', '2024-03-05', 1)"));
        db.execText(u("INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                      "VALUES ('240305000001', 1, '03-05', '사과', 1, 1000, 1000, 100)"));
        auto* w = qobject_cast<taxinvoice::FrmSlip_tax*>(openByMenu(u("mnuTax"), u("FrmSlip_tax")));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->LoadTax(u("240305000001")));
        s = {w, w->hdField0, w->btnPrint[0], Qt::Key_F9, w->spDetl, w->spMast, w->cboTaxType, w->htDate,
             u("issuedate"), u("taxlist_m"), u("code"), u("240305000001")};
        break;
    }
    case Doc::EstimateDate:
    case Doc::EstimateDelivery: {
        db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount) "
                      "VALUES ('240305010001', 1, '000001', '2024-03-05', '2024-03-20', '건', 1200)"));
        db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
                      "VALUES ('240305010001', 1, '000101', '볼트', 'EA', 1, 1200, 1200)"));
        auto* w = qobject_cast<estimates::FrmSlip_esti*>(openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
        ASSERT_NE(w, nullptr);
        w->DispData(u("240305010001"));
        // Both estimate cases load the same row; its two dates differ (03-05 and 03-20), so a
        // mix-up of the columns shows.
        const bool delivery = d == Doc::EstimateDelivery;
        // An estimate has no list and no period here, so those two pointers stay null.
        s = {w, w->hdField[delivery ? 1 : 0], w->btnPrint, Qt::Key_F7, w->spList, nullptr, w->cboField[1], nullptr,
             u(delivery ? "derivedate" : "estidate"), u("estimate_m"), u("code"), u("240305010001")};
        break;
    }
    }
    Settle(&main());
}

QString StoredDocumentTest::stored()
{
    // The code is taken from s at each call, so a test that loads another document sets s.code to
    // follow it.
    return value(u("SELECT %1 FROM %2 WHERE %3 = '%4'").arg(s.column, s.table, s.key, s.code));
}

QString StoredDocumentTest::dateUpdate(const QString& date) const
{
    return u("UPDATE %1 SET %2 = '%3' WHERE %4 = '%5'").arg(s.table, s.column, date, s.key, s.code);
}

QStringList StoredDocumentTest::writesBeyondFraming(const QStringList& sent)
{
    static const QRegularExpression write(u("^\\s*(UPDATE|INSERT|DELETE|REPLACE)\\b"), QRegularExpression::CaseInsensitiveOption);
    // Drops "UPDATE sale_m SET rev = rev + 1 WHERE ..." but keeps "UPDATE sale_m SET dealdate =
    // ...". Unlike the pattern above, it is case-sensitive and expects single spaces.
    static const QRegularExpression framing(u("^\\s*(INSERT INTO unit_marks |UPDATE \\w+ SET rev = rev \\+ 1 WHERE )"));
    QStringList out;
    for (const QString& st : sent)
        if (write.match(st).hasMatch() && !framing.match(st).hasMatch()) out << st.trimmed();
    return out;
}

void StoredDocumentTest::expectDateWrittenOnce(const QStringList& sent, const QString& date) const
{
    const std::string all = sent.join(u("\n")).toStdString();
    // The comparison is of exact text, apart from outer whitespace, so a second write or a
    // different spelling of the UPDATE fails.
    EXPECT_EQ(writesBeyondFraming(sent), QStringList{dateUpdate(date)}) << all;
    EXPECT_EQ(sent.filter(QRegularExpression(u("^\\s*START TRANSACTION"))).size(), 1) << all;
}

DateBox* StoredDocumentTest::box() { return s.date->box(); }

QMdiSubWindow* StoredDocumentTest::frameOf(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }

void StoredDocumentTest::typeOver(const char* digits)
{
    Hands::click(box(), QPoint(3, box()->height() / 2));
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), box());
    // Home brings the cursor to the start wherever the click left it.
    Hands::key(Qt::Key_Home);
    Hands::type(QString::fromLatin1(digits));
    Settle(&main());
}

// The height is half the space above the form: with the form's top at 30, the click lands at y =
// 15.
void StoredDocumentTest::clickFrame(QMdiSubWindow* f) { Hands::click(f, QPoint(40, f->widget()->geometry().top() / 2)); }

void StoredDocumentTest::clickOtherWindow()
{
    QMdiSubWindow* theirs = frameOf(other);
    // In an area of 1000 by 700 the frame moves to (740, 580), which leaves the click point, 40
    // from its left edge, inside the area.
    theirs->move(main().mdiArea()->width() - 260, main().mdiArea()->height() - 120);
    Settle(&main());
    clickFrame(theirs);
}

} // namespace desktop
