// The statement on its stationery: the half-A4 sheet of two copies and the
// full-A4 sheet, through the preview seam onto the PDF device, with the
// recording target's rows and columns: the header, lines and totals in their
// places, page flow, closing lines, options; and the batch statement window:
// its query's order, totals and print.
#include "StatementFixture.h"
#include "CommandPress.h"
#include "documents/DateCommands.h"
#include "documents/RefusedOnTheWay.h"
#include "documents/LineAmounts.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "PrintPlacement.h"

#include "controls/ControlsTestHelpers.h"
#include "controls/ZRText.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/CKoreanString.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "documents/DocumentParts.h"
#include "masterdata/FrmOffice_save.h"
#include "platform/SettingsStore.h"
#include "printing/modVBPrint.h"
#include "statements/FrmSlip_sale2.h"
#include "statements/StatementPrint.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <cmath>

using namespace statements;
using printing::DrawOp;
using printing::OpKind;
using printing::RecordedPass;
using sttest::StatementTest;
using testsupport::PreviewStandIn;
using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
constexpr double kTol = 1e-6;
const QString kSlip = QStringLiteral("240521070001");

struct RowCol {
    double row, col;
};
RowCol at(const RecordedPass& p, const DrawOp& op) { return {(op.y1 - p.offsetY) * 6, (op.x1 - p.offsetX) * 15}; }

QList<DrawOp> textsOf(const RecordedPass& p, const QString& text, int page = 0)
{
    QList<DrawOp> out;
    for (const DrawOp& op : p.texts())
        if (op.text == text && (page == 0 || op.page == page)) out.append(op);
    return out;
}

// Where a text was printed, "row@col" each, in order.
QStringList places(const RecordedPass& p, const QString& text, int page = 0)
{
    QList<RowCol> found;
    for (const DrawOp& op : textsOf(p, text, page)) found << at(p, op);
    std::stable_sort(found.begin(), found.end(), [](const RowCol& a, const RowCol& b) { return a.row < b.row - 1e-9; });
    QStringList out;
    for (const RowCol& rc : found)
        out << QStringLiteral("%1@%2").arg(std::round(rc.row * 1000) / 1000).arg(std::round(rc.col * 1000) / 1000);
    return out;
}

// "row@col" of half-sheet item line n (from 1) of the upper copy, or of the
// lower copy with 35: in the middle of its band of the stationery.
QString line(int n, double c, double col)
{
    return QStringLiteral("%1@%2").arg(std::round((HalfSheetLineRow(n) + c) * 1000) / 1000).arg(col);
}
QString line(int n, double col) { return line(n, 0, col); }

class StatementPrintTest : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        db.execText(u("UPDATE office SET compname = '벨란상사', ceoname = '홍길동', addr1 = '서울시 강남구', addr2 = '101호', "
                      "status = '도소매', item = '공구', telno1 = '02-555-1234', fax = '02-555-5678', email = 'o@velan.kr' WHERE code = 1"));
        db.execText(u("UPDATE customer SET addr1 = '부산시 해운대구', addr2 = '2층', status = '제조', item = '기계', "
                      "telno1 = '051-123-4567', fax = '051-765-4321', email = 'c@buyer.kr' WHERE code = '000001'"));
    }
    // A statement of n lines (line k: 품목k, quantity k, price 1000, amount 1000k, VAT 100k), loaded.
    void statementOf(int n, const QString& date = QStringLiteral("2024-05-21"))
    {
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, bigo, prebaln, curbaln) VALUES "
                      "('%1', 1, '000001', '%2', '5월분', 1000, 2500)").arg(kSlip, date));
        for (int k = 1; k <= n; ++k)
            db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                          "('%1', %2, '품목%2', 'EA', %2, 1000, %3, %4)").arg(kSlip).arg(k).arg(k * 1000).arg(k * 100));
        open();
        ASSERT_TRUE(w->LoadSale(kSlip));
    }
    void set(const char* key, const QString& value) { cfg::Save(u(key), value); }
    void print(PreviewStandIn::Answer a = PreviewStandIn::Print)
    {
        preview.answer({a});
        w->PrintSale();
    }
    RecordedPass previewPass() const { return rec.previewPasses().value(0); }
    RecordedPass printerPass() const { return rec.printerPasses().value(0); }

    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
    printing::PassRecorder rec;
};

} // namespace

TEST_F(StatementPrintTest, TheHalfSheetCarriesBothCopies)
{
    statementOf(3);
    print();
    ASSERT_EQ(rec.previewPasses().size(), 1);
    ASSERT_EQ(rec.printerPasses().size(), 1);
    const RecordedPass pv = previewPass(), pr = printerPass();
    // The form in the preview only, with its note.
    EXPECT_EQ(textsOf(pv, u("(공급자 보관용)")).size(), 1);
    EXPECT_TRUE(textsOf(pr, u("(공급자 보관용)")).isEmpty());
    EXPECT_TRUE(preview.shown().value(0).label1.startsWith(u("- 미리보기는 실제출력위치와 다를 수 있으며, 양식은 인쇄되지 않습니다.")));
    EXPECT_FALSE(preview.shown().value(0).mailButton);
    // The shipped margins print where the preview shows.
    EXPECT_EQ(pr.offsetX, 0);
    EXPECT_EQ(pr.offsetY, 0);
    EXPECT_EQ(pv.offsetX, 0);
    EXPECT_EQ(pr.copies, 1);
    // Header, lines, closing line and totals on both copies.
    struct Item {
        const char* text;
        QStringList at;
    } items[] = {
        {"2024년 05월 21일07-0001", {u("3@16"), u("38@16")}},
        // Clear of the upper copy's title box below it.
        {"5월분", {u("0.965@46"), u("36@46")}},
        {"123-45-67890", {u("5@27"), u("40@27")}},
        {"111-11-000001", {u("5@77.5"), u("40@77.5")}},
        {"벨란상사", {u("7@15"), u("42@15")}},
        {"가나상사", {u("7@65.5"), u("42@65.5")}},
        {"서울시 강남구 101호", {u("9.1@15"), u("44.1@15")}},
        {"부산시 해운대구 2층", {u("9.1@65.5"), u("44.1@65.5")}},
        {"도소매", {u("11.2@15"), u("46.2@15")}},
        {"기계", {u("11.2@87"), u("46.2@87")}},
        {"품목1", {line(1, 9), line(1, 35, 9)}},
        {"품목3", {line(3, 9), line(3, 35, 9)}},
        {"         3", {line(3, 62), line(3, 35, 62)}},
        {"      1,000", {line(1, 74), line(2, 74), line(3, 74), line(1, 35, 74), line(2, 35, 74), line(3, 35, 74)}},
        {"        3,000", {line(3, 87), line(3, 35, 87)}},
        {"         300", {line(3, 103), line(3, 35, 103)}},
        {"==== 이 하 여 백 ====", {line(4, 20), line(4, 35, 20)}},
        {"      ￦6,000", {u("30@17"), u("65@17")}},
        {"         ￦600", {u("30@37"), u("65@37")}},
        {"      ￦6,600", {u("30@59"), u("65@59")}},
    };
    for (const Item& it : items) EXPECT_EQ(places(pr, u(it.text)), it.at) << it.text;
    // Balances only with their option.
    EXPECT_TRUE(textsOf(pr, u("      ￦1,000")).isEmpty());
    const QList<DrawOp> reg = textsOf(pr, u("123-45-67890"));
    ASSERT_FALSE(reg.isEmpty());
    EXPECT_TRUE(reg[0].bold);
    EXPECT_EQ(reg[0].fontSize, 14);
    // The pictures to look at.
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/statements");
    QDir().mkpath(dir);
    preview.shown().value(0).page.save(dir + u("/half-preview.png"));
}

TEST_F(StatementPrintTest, ABalanceTypedAndNotLeftIsStoredAndPrinted)
{
    // The print reads the statement as stored; F6 in the balance box leaves the
    // box first, as a click on the button does, so the typed balance is stored.
    statementOf(1);
    set("거래명세표_미수금인쇄", u("1"));
    w->htbaln[0]->txtBox()->setFocus();
    w->htbaln[0]->setText(u("1500"));
    preview.answer({PreviewStandIn::Print});
    QTest::keyClick(w->htbaln[0]->txtBox(), Qt::Key_F6);
    EXPECT_EQ(value(u("SELECT CAST(prebaln AS DOUBLE) FROM sale_m")), u("1500"));
    EXPECT_EQ(places(printerPass(), LPad(u("￦1,500"), 13)), (QStringList{u("30@79.5"), u("65@79.5")}));
}

// F6 and the print button, by a click or by a press and release, end the
// edit the user is in before the print reads the statement as stored: an
// amount whose cell editor is still open, a balance and a date whose box is
// not yet left are stored through their own saves, both copies show them, and
// nothing is written after the print. The print moves no focus: the keyboard
// is back where the user typed (the grid whose cell was being edited), the
// caret where it was (at the end of a text the leaving changed), so that the
// keys typed next go on there, the print's key or button having none of them
// (Space presses no button); the next print leaves the box or the cell again
// and prints what they hold.
TEST_F(StatementPrintTest, APrintEndsTheEditFirstAndPrintsWhatWasTyped)
{
    const struct {
        const char* name;
        std::function<void(FrmSlip_sale&)> type;   // leaves the edit open
        const char* stored;                        // amount | VAT | previous balance | date
        const char* figure;                        // printed on both copies
        int printed;                               // words holding it
        std::function<QWidget*(FrmSlip_sale&)> back;         // where the keyboard is afterwards
        std::function<QString(FrmSlip_sale&)> holds;         // what the box or cell holds
        const char* next;                                    // typed there then
        const char* holding;
        const char* storedNext;                              // once printed again
        const char* figureNext;
        int printedNext;
    } edits[] = {
        {"an amount in the cell's open editor",
         [](FrmSlip_sale& w) { ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spDetl, 6, 1, u("4321"))); },
         "4321|100|1000|2024-05-21", "4,321", 4, [](FrmSlip_sale& w) -> QWidget* { return w.spDetl; },
         [](FrmSlip_sale& w) { return testsupport::cellBeingEdited(w.spDetl); }, "6789", "6789", "6789|100|1000|2024-05-21",
         "6,789", 4},
        {"a previous balance in its box not yet left",
         [](FrmSlip_sale& w) {
             w.htbaln[0]->txtBox()->setFocus();
             QTest::keyClicks(w.htbaln[0]->txtBox(), u("1500"));
         },
         "1000|100|1500|2024-05-21", "1,500", 2, [](FrmSlip_sale& w) -> QWidget* { return w.htbaln[0]->txtBox(); },
         [](FrmSlip_sale& w) { return w.htbaln[0]->Text(); }, "0", "15000", "1000|100|15000|2024-05-21", "15,000", 2},
        // The year and the month typed over the date, the day not yet.
        {"a date in its box not yet left, the day still to type",
         [](FrmSlip_sale& w) {
             w.hdField0->box()->setFocus(Qt::TabFocusReason);
             testsupport::typeOver(w.hdField0->box(), u("202405"));
         },
         "1000|100|1000|2024-05-21", "21일07-0001", 2, [](FrmSlip_sale& w) -> QWidget* { return w.hdField0->box(); },
         [](FrmSlip_sale& w) { return w.hdField0->box()->text(); }, "23", "2024-05-23", "1000|100|1000|2024-05-23",
         "23일07-0001", 2},
    };
    const auto stored = [this] {
        return value(u("SELECT CONCAT_WS('|', CAST(d.amount AS SIGNED), CAST(d.tax AS SIGNED), CAST(m.prebaln AS SIGNED), "
                       "m.dealdate) FROM sale_m m JOIN sale_d d ON d.code = m.code"));
    };
    set("거래명세표_미수금인쇄", u("1"));
    for (const auto& way : testsupport::kThreeWays) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(way.name) + " / " + e.name);
            db.execText(u("DELETE FROM sale_m; DELETE FROM sale_d"));
            statementOf(1);
            ASSERT_NO_FATAL_FAILURE(e.type(*w));
            const auto print = [&](const char* figure, int words) {
                presenter().reset();
                preview.answer({PreviewStandIn::Print});
                const int before = int(devices.files().size());
                testsupport::giveCommand(way.way, testsupport::CommandKey{Qt::Key_F6}, w->btnPrintSale);
                EXPECT_EQ(presenter().texts(), devices.pdfSaved());
                ASSERT_EQ(devices.files().size(), before + 1);
                const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
                EXPECT_EQ(pdf.containing(u(figure)).size(), words) << pdf.texts().join(u("|")).toStdString();
            };
            ASSERT_NO_FATAL_FAILURE(print(e.figure, e.printed));
            EXPECT_EQ(stored(), u(e.stored));
            // One statement of one line: no second statement or line.
            EXPECT_EQ(value(u("SELECT CONCAT((SELECT COUNT(*) FROM sale_m), '/', (SELECT COUNT(*) FROM sale_d))")), u("1/1"));

            ASSERT_EQ(QApplication::focusWidget(), e.back(*w)) << "the keyboard is back where the user typed";
            testsupport::typeAtFocus(u(e.next), false);
            EXPECT_EQ(e.holds(*w), u(e.holding)) << "the keys typed next go on there";
            if (w->hdField0->box()->hasFocus()) {
                const int files = int(devices.files().size());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                settle();
                EXPECT_EQ(devices.files().size(), files) << "Space prints nothing";
                EXPECT_EQ(e.holds(*w), u(e.holding));
            }
            ASSERT_NO_FATAL_FAILURE(print(e.figureNext, e.printedNext));
            EXPECT_EQ(stored(), u(e.storedNext));
            EXPECT_EQ(QApplication::focusWidget(), e.back(*w));
        }
    }
}

// "B" typed into a line's unit and "개" still being composed by the input
// method: whatever ends the cell's edit (the print by its key, by a click or
// by a press and release; a click or a press and release on a VAT option or
// on 미수계산) has the syllable given to the cell first, so the line stores
// "B개" and the paper prints it.
TEST_F(StatementPrintTest, ASyllableBeingComposedInACellIsStoredAndPrinted)
{
    ASSERT_TRUE(testsupport::ime::Active());
    struct Give {
        std::string name;
        std::function<void(FrmSlip_sale&)> give;
        bool prints;
        QAbstractButton* (*toggles)(FrmSlip_sale&) = nullptr;   // the option the mouse turns
    };
    std::vector<Give> gives;
    for (const auto& way : testsupport::kThreeWays)
        gives.push_back({std::string("the print by ") + way.name,
                         [way](FrmSlip_sale& w) { testsupport::giveCommand(way.way, testsupport::CommandKey{Qt::Key_F6}, w.btnPrintSale); },
                         true});
    const struct {
        const char* name;
        QAbstractButton* (*button)(FrmSlip_sale&);
    } options[] = {
        {"the VAT option", [](FrmSlip_sale& w) -> QAbstractButton* { return w.OptVat[0]; }},
        {"미수계산", [](FrmSlip_sale& w) -> QAbstractButton* { return w.chkAutoUncollect; }},
    };
    for (const auto& o : options) {
        // On its box: its text need not fill its width.
        const auto at = [o](FrmSlip_sale& w) { return QPoint(8, o.button(w)->height() / 2); };
        gives.push_back({std::string("a click on ") + o.name,
                         [o, at](FrmSlip_sale& w) { testsupport::desktopClick(o.button(w), at(w)); }, false, o.button});
        gives.push_back({std::string("a press and release on ") + o.name,
                         [o, at](FrmSlip_sale& w) { testsupport::desktopPressThenRelease(o.button(w), {}, at(w)); }, false,
                         o.button});
    }
    for (const Give& g : gives) {
        SCOPED_TRACE(g.name);
        db.execText(u("DELETE FROM sale_m; DELETE FROM sale_d"));
        statementOf(1);
        ASSERT_TRUE(testsupport::composeInCell(w->spDetl, 3, 1, u("B"), u("개")));
        presenter().reset();
        preview.answer({PreviewStandIn::Print});
        const int files = int(devices.files().size());
        const bool on = g.toggles && g.toggles(*w)->isChecked();
        g.give(*w);
        settle();
        if (g.toggles) EXPECT_NE(g.toggles(*w)->isChecked(), on) << "the option turned";
        EXPECT_EQ(testsupport::ime::Composing(), QString());
        EXPECT_EQ(value(u("SELECT unit FROM sale_d")), u("B개"));
        EXPECT_EQ(grid().text(3, 1), u("B개"));
        ASSERT_EQ(devices.files().size(), files + (g.prints ? 1 : 0));
        if (g.prints) {
            const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
            EXPECT_EQ(pdf.containing(u("B개")).size(), 2) << pdf.texts().join(u("|")).toStdString();
        }
    }
}

// An edit a command ends that is refused or whose save fails stops the
// command (the print, the invoices, a new statement, the query, the delete),
// by its key, by a click and by a press and release of its button alike: the
// user reads why, once, nothing prints, no conversion dialog opens, and the
// statement stays shown and as stored. The keyboard is back where the user
// typed: the next keys go there, and the command given again is told again.
TEST_F(StatementPrintTest, AnEditRefusedOrNotSavedOnTheWayPrintsOrConvertsNothing)
{
    TodayOverride today(QDate(2024, 5, 22));
    // The balance put back as stored once refused, the caret at its end.
    const testsupport::HeaderNumberBox balance{
        [](documents::DocumentWindow& w) { return static_cast<FrmSlip_sale&>(w).htbaln[0]; }, "1000000000000000",
        u("전미수은(는) 15자리(999조)를 넘을 수 없습니다."), "1500",
        {"1000", "000000000000", "1000000000000000"}, {"1000", "5", "10005"}};
    const struct {
        const char* name;
        testsupport::CommandKey key;
        std::function<QAbstractButton*(FrmSlip_sale&)> button;
    } commands[] = {
        {"the print", {Qt::Key_F6}, [](FrmSlip_sale& w) { return w.btnPrintSale; }},
        {"the paper invoice", {Qt::Key_F9}, [](FrmSlip_sale& w) { return w.btnPrintTax[0]; }},
        {"the mail invoice", {Qt::Key_F8}, [](FrmSlip_sale& w) { return w.btnPrintTax[1]; }},
        {"the relay invoice", {Qt::Key_F7}, [](FrmSlip_sale& w) { return w.btnPrintTax[2]; }},
        {"a new statement", {Qt::Key_N, Qt::AltModifier}, [](FrmSlip_sale& w) { return w.btnNew; }},
        {"the query", {Qt::Key_F5}, [](FrmSlip_sale& w) { return w.btnQuery; }},
        {"the delete", {}, [](FrmSlip_sale& w) { return w.btnRecDel; }},
    };
    // The conversion dialog, counted and closed at once.
    int dialogs = 0;
    const winreg::ScopedFactory conversion(QString::fromUtf8(winname::kSaleToTax), [&dialogs](QWidget* parent) {
        ++dialogs;
        auto* d = new QWidget(parent);
        d->setAttribute(Qt::WA_DontShowOnScreen);
        QTimer::singleShot(0, d, &QWidget::close);
        return d;
    });
    for (const auto& way : testsupport::kThreeWays)
        for (const auto& command : commands) {
            if (way.way == testsupport::Way::Key && command.key.none()) continue;
            for (const auto& c : testsupport::RefusedOnTheWayCases(u("sale"), balance, 6, u("2024-05-22"))) {
                SCOPED_TRACE(testsupport::trace(way.name, command.name, c.name));
                db.execText(testsupport::AcceptUpdatesOf(u("sale")) + u("; DELETE FROM sale_m; DELETE FROM sale_d"));
                statementOf(1);
                if (!c.arrange.isEmpty()) db.execText(c.arrange);
                ASSERT_NO_FATAL_FAILURE(c.type(*w));
                presenter().reset();
                dialogs = 0;
                QAbstractButton* button = command.button(*w);
                ASSERT_TRUE(button->isEnabled());
                const auto give = [&] { testsupport::giveCommand(way.way, command.key, button); };
                give();
                EXPECT_EQ(presenter().texts(), c.told);
                ASSERT_NO_FATAL_FAILURE(testsupport::expectBackForCorrecting(*w, c, give));
                EXPECT_TRUE(preview.shown().isEmpty());
                EXPECT_TRUE(devices.files().isEmpty());
                EXPECT_EQ(dialogs, 0);
                EXPECT_EQ(w->SlipCode(), kSlip);
                EXPECT_EQ(value(u("SELECT CONCAT_WS('|', m.dealdate, CAST(d.amount AS SIGNED), CAST(m.prebaln AS SIGNED), "
                                  "COALESCE(m.taxlistno, '')) FROM sale_m m JOIN sale_d d ON d.code = m.code")),
                          u("2024-05-21|1000|1000|"));
            }
        }
    db.execText(testsupport::AcceptUpdatesOf(u("sale")));
}

// A notice told on the way while the save goes through (the VAT rule the
// window cannot apply: the line's VAT left as it was) does not stop the print:
// the quantity's amount is stored and printed.
TEST_F(StatementPrintTest, ANoticeOnTheWayDoesNotStopThePrint)
{
    statementOf(1);
    g_nVatRound = 7;
    ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w->spDetl, 4, 1, u("3")));
    presenter().reset();
    preview.answer({PreviewStandIn::Print});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QApplication::processEvents();
    ASSERT_EQ(devices.files().size(), 1);
    EXPECT_EQ(presenter().texts(), QStringList({lineamt::UnknownVatRuleText(7)}) + devices.pdfSaved());
    EXPECT_EQ(value(u("SELECT CONCAT_WS('|', CAST(qnt AS SIGNED), CAST(amount AS SIGNED), CAST(tax AS SIGNED)) FROM sale_d")),
              u("3|3000|100"));
    EXPECT_EQ(testsupport::ReadPdfText(devices.lastFile()).containing(u("3,000")).size(), 4);
}

TEST_F(StatementPrintTest, TheFullSheetWithBalancesPhoneAndMail)
{
    statementOf(2);
    set("거래명세표_양식종류", u("1"));
    set("거래명세표_미수금인쇄", u("1"));
    set("거래명세표_전화번호", u("1"));
    set("거래명세표_계좌번호", u("국민 123-456"));
    set("거래명세표_일련번호인쇄", u("0"));
    print();
    const RecordedPass pv = previewPass(), pr = printerPass();
    EXPECT_EQ(textsOf(pv, u("거 래 명 세 표")).size(), 1);
    const PreviewStandIn::Shown shown = preview.shown().value(0);
    EXPECT_TRUE(shown.mailButton);
    EXPECT_EQ(g_sSubject, u("[벨란상사] - 거 래 명 세 표"));
    EXPECT_EQ(g_sRecMail, u("c@buyer.kr"));
    struct Item {
        const char* text;
        QStringList at;
    } items[] = {
        {"[송신T:02-555-1234 F:02-555-5678]", {u("5@80")}},
        {"2024년 05월 21일", {u("5.8@14.5")}},
        // Kept clear of the sender's line above it.
        {"계좌번호: 국민 123-456", {u("5.842@80")}},
        {"123-45-67890", {u("7.8@27")}},
        {"111-11-000001", {u("7.8@77.5")}},
        {"가나상사", {u("10@65.5")}},
        {"서울시 강남구 101호", {u("12@15")}},
        {"품목1", {u("18.5@6")}},
        {"품목2", {u("20.5@6")}},
        {"====  이  하  여  백  ====", {u("22.5@14")}},
        {"      ￦3,000", {u("64@13")}},
        {"      ￦2,500", {u("64@74.7")}},
    };
    for (const Item& it : items) EXPECT_EQ(places(pr, u(it.text)), it.at) << it.text;
    EXPECT_TRUE(textsOf(pr, u("[수신T:051-123-4567 F:051-765-4321]")).isEmpty());
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/statements");
    QDir().mkpath(dir);
    shown.page.save(dir + u("/full-preview.png"));
    EXPECT_TRUE(textsOf(pr, u("      ￦1,000")).isEmpty()) << "no previous balance on this sheet";
}

TEST_F(StatementPrintTest, PagesCarryTheHeaderTheRunningNumbersAndTheTotalsOnce)
{
    statementOf(20);
    set("거래명세표_거래순번인쇄", u("1"));
    for (const char* first : {"1", "0"}) {
        SCOPED_TRACE(first);
        set("거래명세표_합계첫장", u(first));
        printing::PassRecorder one;
        print();
        const RecordedPass pv = one.previewPasses().value(0), pr = one.printerPasses().value(0);
        // Page 1: lines 1-15; page 2: 16-20 with its header; the numbers run on.
        EXPECT_EQ(places(pr, u("01 품목1"), 1), (QStringList{line(1, 9), line(1, 35, 9)}));
        EXPECT_EQ(places(pr, u("15 품목15"), 1), (QStringList{line(15, 9), line(15, 35, 9)}));
        EXPECT_EQ(places(pr, u("16 품목16"), 2), (QStringList{line(1, 9), line(1, 35, 9)}));
        EXPECT_EQ(places(pr, u("111-11-000001"), 2).size(), 2);
        EXPECT_EQ(places(pr, u("==== 이 하 여 백 ===="), 2), (QStringList{line(6, 20), line(6, 35, 20)}));
        const QString total = u("    ￦231,000");
        EXPECT_EQ(textsOf(pr, total, 1).size(), QString::fromUtf8(first) == u("1") ? 2 : 0);
        EXPECT_EQ(textsOf(pr, total, 2).size(), QString::fromUtf8(first) == u("1") ? 0 : 2);
        // The preview shows the first page only.
        EXPECT_FALSE(textsOf(pv, u("15 품목15")).isEmpty());
        EXPECT_TRUE(textsOf(pv, u("16 품목16")).isEmpty());
    }
    EXPECT_EQ(testsupport::ReadPdfText(devices.lastFile()).pages, 2);
}

TEST_F(StatementPrintTest, TheQuantityTotalOfAFullPageGoesOverleaf)
{
    statementOf(15);
    set("거래명세표_수량합계인쇄", u("1"));
    set("거래명세표_미리보기생략", QString());   // empty too skips the preview
    w->PrintSale();
    EXPECT_TRUE(rec.previewPasses().isEmpty());
    const RecordedPass pr = printerPass();
    EXPECT_EQ(places(pr, u("[수량합계]"), 2), (QStringList{line(1, 9), line(1, 35, 9)}));
    EXPECT_EQ(places(pr, u("       120"), 2), (QStringList{line(1, 62), line(1, 35, 62)}));
    EXPECT_EQ(places(pr, u("==== 이 하 여 백 ===="), 2), (QStringList{line(2, 20), line(2, 35, 20)}));
    EXPECT_TRUE(places(pr, u("==== 이 하 여 백 ===="), 1).isEmpty());
}

TEST_F(StatementPrintTest, AddressesSplitPastTheirWidthAndOtherOptions)
{
    // 40 bytes stay on one line, 41 split; the customer's limit is 47.
    db.execText(u("UPDATE office SET addr1 = '서울특별시 강남구 테헤란로', addr2 = '12345-678 9층' WHERE code = 1"));      // 26 + 1 + 13 = 40
    db.execText(u("UPDATE customer SET addr1 = '부산광역시 해운대구 센텀중앙로', addr2 = '123 456층 45012호' WHERE code = '000001'"));   // 30 + 1 + 17 = 48
    statementOf(1);
    set("거래명세표_양식종류", u("7"));   // neither kind: the half sheet
    set("거래명세표_2부인쇄", u("1"));
    set("거래명세표_공급자인쇄", u("0"));
    print();
    const RecordedPass pv = previewPass(), pr = printerPass();
    EXPECT_EQ(textsOf(pv, u("(공급받는자 보관용)")).size(), 1);
    EXPECT_EQ(pr.copies, 2);
    EXPECT_EQ(places(pr, u("부산광역시 해운대구 센텀중앙로")), (QStringList{u("8.6@65.5"), u("43.6@65.5")}));
    EXPECT_EQ(places(pr, u("123 456층 45012호")), (QStringList{u("9.6@65.5"), u("44.6@65.5")}));
    EXPECT_TRUE(textsOf(pr, u("123-45-67890")).isEmpty()) << "no supplier block";
    set("거래명세표_공급자인쇄", u("1"));
    printing::PassRecorder again;
    print();
    EXPECT_EQ(places(again.printerPasses().value(0), u("서울특별시 강남구 테헤란로 12345-678 9층")),
              (QStringList{u("9.1@15"), u("44.1@15")}));
}

TEST_F(StatementPrintTest, NothingToPrintAndAPreviewClosed)
{
    open();
    w->PrintSale();
    EXPECT_EQ(presenter().last().text, u("입력된 내용이 없습니다. 먼저 명세표 내역을 입력하세요."));
    w.reset();
    statementOf(1);
    print(PreviewStandIn::Close);
    EXPECT_EQ(rec.previewPasses().size(), 1);
    EXPECT_TRUE(rec.printerPasses().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());
}

TEST(StatementPrintRules, ThePreviewNoteNamesTheSalesContactOnlyWhenOneIsSet)
{
    // None is shipped: no placeholder number.
    EXPECT_EQ(HalfSheetPreviewNote(), u("- 미리보기는 실제출력위치와 다를 수 있으며, 양식은 인쇄되지 않습니다."));
    cfg::Save(u("SupportTel"), u("1588-1234"));
    EXPECT_EQ(HalfSheetPreviewNote(),
              u("- 미리보기는 실제출력위치와 다를 수 있으며, 양식은 인쇄되지 않습니다. (양식 구매문의: 1588-1234)"));
}

// ---- the batch statement -------------------------------------------------------------------

TEST_F(StatementPrintTest, TheBatchStatementInterleavesADaysLinesAndPrintsItsHalfSheet)
{
    // Two statements of one day (the second already invoiced), one of another day, one of another office.
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, taxlistno) VALUES "
                  "('240503070001', 1, '000001', '2024-05-03', ''), ('240503070002', 1, '000001', '2024-05-03', '240503079999'), "
                  "('240502070001', 1, '000001', '2024-05-02', ''), ('240503070003', 2, '000001', '2024-05-03', '')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                  "('240503070001', 1, 'A1', 'EA', 1, 100, 100, 10), ('240503070001', 2, 'A2', 'EA', 2.5, 100, 250, 25), "
                  "('240503070002', 1, 'B1', 'EA', 3, 100, 300, 30), ('240503070002', 2, 'B2', 'EA', 4, 100, 400, 40), "
                  "('240502070001', 1, 'C1', 'EA', 5, 100, 500, 50), ('240503070003', 1, 'D1', 'EA', 6, 100, 600, 60)"));
    g_nDecQty = 1;
    FrmSlip_sale2 b;
    showActive(&b);
    b.htDate->SetText1(u("2024-05-01"));
    b.htDate->SetText2(u("2024-05-31"));
    // No customer: the query refuses.
    EXPECT_FALSE(b.LoadPeriodLines());
    EXPECT_EQ(presenter().last().text, u("먼저, 공급받는자를 입력하세요."));
    b.fbCust->setText(u("가나상사"));
    b.fbCust->setCode(u("000001"));
    b.ShowBuyer();
    ASSERT_TRUE(b.LoadPeriodLines());
    spread::Spread& sp = b.list();
    QStringList rows;
    for (int r = 1; r <= sp.maxRows(); ++r) rows << sp.text(1, r) + u(" ") + sp.text(2, r);
    EXPECT_EQ(rows, (QStringList{u("05-02 C1"), u("05-03 A1"), u("05-03 B1"), u("05-03 A2"), u("05-03 B2")}));
    EXPECT_EQ(b.lblDispTot[0]->text(), u("￦1,550"));
    EXPECT_EQ(b.lblDispTot[2]->text(), u("￦1,705"));
    EXPECT_EQ(b.lblDispTot[3]->text(), u("16")) << "the quantity with the amount decimals";
    EXPECT_EQ(b.lblDispTot[3]->property("tag").toString(), u("15.5"));
    b.htbaln[0]->setText(u("1000"));
    b.chkAutoUncollect->click();
    EXPECT_EQ(b.htbaln[1]->Text(), u("2705"));
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kSaleReceivable2)), u("1"));

    b.hdField0->SetText(u("2024-05-31"));
    set("거래명세표_계좌번호", u("국민 123-456"));
    set("거래명세표_수량합계인쇄", u("1"));
    set("거래명세표_미수금인쇄", u("1"));
    preview.answer({PreviewStandIn::Print});
    b.PrintSale();
    const RecordedPass pr = printerPass();
    EXPECT_EQ(pr.offsetY, 0) << "the statement's margins, shipped as the preview";
    EXPECT_EQ(places(pr, u("2024년 05월 31일")), (QStringList{u("3@16"), u("38@16")}));
    EXPECT_EQ(places(pr, u("05-02 C1")), (QStringList{line(1, 9), line(1, 35, 9)}));
    EXPECT_EQ(places(pr, u("05-03 A1")).size(), 2);
    EXPECT_EQ(places(pr, u("      B1")), (QStringList{line(3, 9), line(3, 35, 9)}));
    EXPECT_EQ(places(pr, u("국민 123-456")), QStringList{u("35.5@9")});
    EXPECT_EQ(places(pr, u("      15.5")), (QStringList{line(6, 62), line(6, 35, 62)}));
    EXPECT_EQ(places(pr, u("      ￦1,000")), (QStringList{u("30@79.5"), u("65@79.5")}));
    EXPECT_EQ(places(pr, u("      ￦2,705")), (QStringList{u("30@100"), u("65@100")}));
    EXPECT_TRUE(preview.shown().value(0).label1.startsWith(u("- 미리보기는")));

    // A grid without rows prints nothing.
    b.ClearTotals();
    b.PrintSale();
    EXPECT_EQ(presenter().last().text, u("인쇄할 내용이 없습니다. 먼저 자료를 조회하세요."));
}

// With 미수계산 the batch's 미수금 is 전미수 + the lines' total, exact: its box
// shows it at the window's decimals, the paper prints it whole. A 미수금 typed
// over it is the one printed, until 전미수 changes again; a composition over it
// that is given back (Backspace over its last jamo) types nothing.
TEST_F(StatementPrintTest, TheBatchPrintsItsAutomaticBalanceWholeAndATypedOneAsTyped)
{
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, taxlistno) VALUES ('240503070001', 1, '000001', '2024-05-03', '')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                  "('240503070001', 1, 'A1', 'EA', 2.5, 1001, 2502.5, 250.25)"));
    g_nDecAmount = 0;
    set("거래명세표_미수금인쇄", u("1"));
    FrmSlip_sale2 b;
    ASSERT_TRUE(sttest::QueryBatchOfMay(b));
    if (!b.chkAutoUncollect->isChecked()) b.chkAutoUncollect->click();
    const auto typeInto = [](ZRText* box, const char* text, bool givenBack) {
        box->txtBox()->setFocus(Qt::TabFocusReason);
        if (!givenBack) {
            QTest::keyClicks(box->txtBox(), QString::fromLatin1(text));
            return;
        }
        // The input method's pre-edit over the selected figure, then none, nothing committed.
        controlstest::sendInputMethod(box->txtBox(), QString::fromUtf8(text));
        controlstest::sendInputMethod(box->txtBox(), QString());
    };
    const struct {
        int box;   // 0 전미수, 1 미수금
        const char* typed;
        const char* shown;     // 미수금's box
        const char* printed;   // 미수금 on both copies
        bool givenBack = false;   // typed is a pre-edit, given back
    } steps[] = {
        {0, "1235", "3988", "￦3,987.75"},
        {1, "ㄱ", "3988", "￦3,987.75", true},
        {1, "4000", "4000", "￦4,000"},
        {0, "1000", "3753", "￦3,752.75"},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.typed);
        presenter().reset();
        typeInto(b.htbaln[st.box], st.typed, st.givenBack);
        EXPECT_EQ(b.htbaln[1]->Text(), QString::fromLatin1(st.shown));
        preview.answer({PreviewStandIn::Print});
        b.PrintSale();
        ASSERT_FALSE(rec.printerPasses().isEmpty());
        const RecordedPass pr = rec.printerPasses().last();
        QStringList printed;
        for (const DrawOp& op : pr.texts())
            if (std::abs(at(pr, op).col - 100) < kTol) printed << op.text.trimmed();
        EXPECT_EQ(printed, QStringList(2, u(st.printed)));
        EXPECT_EQ(presenter().texts(), devices.pdfSaved()) << "nothing told";
    }
}

// ---- every paper with the shipped settings ---------------------------------------------------

namespace {

// A printed page to look at: <build>/prints/<name>.png.
void renderPrint(const QString& pdf, const QString& name)
{
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/prints");
    QDir().mkpath(dir);
    EXPECT_FALSE(testsupport::RenderPdfPage(pdf, 1, dir + QLatin1Char('/') + name, 60).isEmpty());
}

} // namespace

TEST_F(StatementPrintTest, EveryStatementPaperPutsItsDataWhereThePreviewShowsIt)
{
    // Nothing stored but the paper kind: the margins are the shipped ones.
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, bigo) VALUES ('240503070001', 1, '000001', '2024-05-03', '5월분')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                  "('240503070001', 1, '볼트(M8)', 'EA', 12, 1200, 14400, 1440), "
                  "('240503070001', 2, '너트', 'BOX', 3, 150000, 450000, 45000)"));
    struct Paper {
        const char* name;
        const char* kind;   // "거래명세표_양식종류"; nullptr: the batch statement
        QStringList data;
    };
    const Paper papers[] = {
        {"statement-half", "0", {u("벨란상사"), u("가나상사"), u("123-45-67890"), u("111-11-000001"), u("볼트(M8)"), u("450,000"), u("45,000"), u("￦464,400")}},
        {"statement-full", "1", {u("벨란상사"), u("가나상사"), u("서울시 강남구 101호"), u("너트"), u("     45,000"), u("￦46,440")}},
        {"statement-batch", nullptr, {u("벨란상사"), u("가나상사"), u("05-03 볼트(M8)"), u("     45,000"), u("￦464,400")}},
    };
    for (const Paper& p : papers) {
        SCOPED_TRACE(p.name);
        const int before = int(devices.files().size());
        preview.answer({PreviewStandIn::Print});
        if (p.kind) {
            set("거래명세표_양식종류", u(p.kind));
            open();
            ASSERT_TRUE(w->LoadSale(u("240503070001")));
            w->PrintSale();
        } else {
            FrmSlip_sale2 b;
            ASSERT_TRUE(sttest::QueryBatchOfMay(b));
            b.PrintSale();
        }
        ASSERT_EQ(devices.files().size(), before + 1) << presenter().texts().join('|').toStdString();
        EXPECT_EQ(presenter().texts(), devices.pdfSaved()) << "no question";
        const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
        EXPECT_TRUE(testsupport::PrintedWhereThePreviewShows(rec.previewPasses().last(), rec.printerPasses().last(), pdf, p.data));
        renderPrint(devices.lastFile(), u(p.name));
        presenter().reset();
    }
}

TEST_F(StatementPrintTest, MarginsThatPushDataOffThePaperAskFirstAndNoPrintsNothing)
{
    statementOf(2);
    // The margins shipped before: 3 cm right, 1 cm up; the VAT column starts past the edge.
    set("거래명세표_Margin_L", u("3"));
    set("거래명세표_Margin_T", u("-1"));
    presenter().answer({msg::vbNo});
    print();
    ASSERT_EQ(presenter().boxes().size(), 1);
    const QString q = presenter().boxes()[0].text;
    EXPECT_TRUE(q.startsWith(u("거래명세표(A4 반장)의 인쇄할 내용이 용지를 벗어납니다."))) << q.toStdString();
    EXPECT_TRUE(q.contains(u(" : 왼쪽여백(현재 3cm)을 "))) << q.toStdString();
    EXPECT_TRUE(q.contains(u(" : 위쪽여백(현재 -1cm)을 "))) << q.toStdString();
    EXPECT_TRUE(q.contains(u("[거래명세표 여백설정]")));
    // The question came after the preview, before anything was sent; No sends nothing and tells no failure.
    EXPECT_EQ(preview.shown().size(), 1);
    EXPECT_EQ(rec.printerPasses().size(), 1);
    EXPECT_FALSE(QFile::exists(rec.printerPasses()[0].outputFile));

    // Yes prints it as it is, at the margins saved.
    presenter().reset();
    presenter().answer({msg::vbYes});
    print();
    ASSERT_EQ(presenter().boxes().size(), 2);
    EXPECT_EQ(presenter().boxes()[1].text, devices.pdfSaved().value(0));
    ASSERT_TRUE(QFile::exists(devices.lastFile()));
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    const testsupport::PdfWord* name = pdf.find(u("벨란상사"));
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->xMin, (15.0 / 15 + 3 / 2.54) * 72, 0.5);
}

TEST_F(StatementPrintTest, ASupplierWithoutRegistrationNumberIsAskedForFirst)
{
    statementOf(1);
    db.execText(u("UPDATE office SET compsn = '' WHERE code = 1"));
    // Default No: nothing previewed, nothing printed.
    print();
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().boxes()[0].text, documents::SupplierNumberMissingQuestion());
    EXPECT_TRUE(presenter().boxes()[0].text.startsWith(u("공급자 등록번호가 없습니다.")));
    EXPECT_EQ(msg::defaultButtonOf(presenter().boxes()[0].style), msg::vbDefaultButton2);
    EXPECT_TRUE(preview.shown().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());
    // Yes prints; a supplier left off the paper needs no number.
    presenter().answer({msg::vbYes});
    print();
    EXPECT_EQ(devices.files().size(), 1);
    presenter().reset();
    set("거래명세표_공급자인쇄", u("0"));
    print();
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    EXPECT_EQ(devices.files().size(), 2);
}

TEST_F(StatementPrintTest, EachTextAtTheLongestItsColumnAllowsStaysInItsCell)
{
    // Every column at its length, each of a syllable met nowhere else.
    const auto fill = [](ushort ch, int bytes) { return QString(bytes / 2, QChar(ch)); };
    db.execText(u("UPDATE office SET compname = '%1', compsn = '12345678901234567890', ceoname = '%2', addr1 = '%3', "
                  "addr2 = '%4', status = '%5', item = '%6', telno1 = '01234567890123', fax = '98765432109876' WHERE code = 1")
                    .arg(fill(0xBDC1, 100), fill(0xB620, 20), fill(0xD58F, 60), fill(0xB647, 40), fill(0xC00D, 40),
                         fill(0xAD6F, 40)));
    db.execText(u("UPDATE customer SET compname = '%1', compsn = '123456789012345', ceoname = '%2', addr1 = '%3', "
                  "addr2 = '%4', status = '%5', item = '%6', telno1 = '01234567890123', fax = '98765432109876' "
                  "WHERE code = '000001'")
                    .arg(fill(0xC1B0, 100), fill(0xCAE1, 20), fill(0xD6D5, 60), fill(0xBB2C, 40), fill(0xAFFF, 40),
                         fill(0xC4F9, 40)));
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, bigo) VALUES ('%1', 1, '000001', '2024-05-21', '%2')")
                    .arg(kSlip, fill(0xC65E, 255)));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES ('%1', 1, '%2', '%3', 1, 10, 10, 1)")
                    .arg(kSlip, fill(0xCE61, 254), fill(0xCC71, 20)));
    set("거래명세표_전화번호", u("1"));
    set("거래명세표_계좌번호", fill(0xBDF0, 60));
    struct Paper {
        const char* kind;
        QList<testsupport::TextInCell> cells;
    } papers[] = {
        {"0",
         {testsupport::RowColCell("supplier's name", 0xBDC1, 50, 6.58, 8.45, 14.06, 42.19),   testsupport::RowColCell("supplier's representative", 0xB620, 10, 6.58, 8.45, 45.0, 58.13),
          testsupport::RowColCell("supplier's address", 0xD58F, 30, 8.45, 10.52, 14.06, 58.13), testsupport::RowColCell("supplier's address 2", 0xB647, 20, 8.45, 10.52, 14.06, 58.13),
          testsupport::RowColCell("supplier's type", 0xC00D, 20, 10.52, 12.39, 14.06, 30.94),  testsupport::RowColCell("supplier's item", 0xAD6F, 20, 10.52, 12.39, 33.75, 58.13),
          testsupport::RowColCell("buyer's name", 0xC1B0, 50, 6.58, 8.45, 64.69, 92.81),       testsupport::RowColCell("buyer's representative", 0xCAE1, 10, 6.58, 8.45, 95.63, 116.25),
          testsupport::RowColCell("buyer's address", 0xD6D5, 30, 8.45, 10.52, 64.69, 116.25),  testsupport::RowColCell("buyer's address 2", 0xBB2C, 20, 8.45, 10.52, 64.69, 116.25),
          testsupport::RowColCell("buyer's type", 0xAFFF, 20, 10.52, 12.39, 64.69, 83.44),     testsupport::RowColCell("buyer's item", 0xC4F9, 20, 10.52, 12.39, 86.25, 116.25),
          // The remark's first 65 bytes, above the frame between the title and the copy's label.
          testsupport::RowColCell("remark", 0xC65E, 32, 0.3, 1.84, 46, 93.75),
          // A line holds two lines of the smallest size: the rest of the longest item is left off.
          testsupport::RowColCell("item", 0xCE61, -1, 14.83, 15.93, 7.5, 54.38),              testsupport::RowColCell("unit", 0xCC71, -1, 14.83, 15.93, 54.38, 60.94),
          // The account goes with the lower copy, in the gap under the cut line.
          testsupport::RowColCell("account", 0xBDF0, 30, 34.6, 36.45, 9, 45.9)}},
        {"1",
         {testsupport::RowColCell("supplier's name", 0xBDC1, 50, 9.45, 11.34, 12.4, 39.57),   testsupport::RowColCell("supplier's representative", 0xB620, 10, 9.45, 11.34, 42.52, 54.92),
          testsupport::RowColCell("supplier's address", 0xD58F, 30, 11.34, 13.35, 12.4, 54.92), testsupport::RowColCell("supplier's type", 0xC00D, 20, 13.35, 15.35, 12.4, 28.35),
          testsupport::RowColCell("supplier's item", 0xAD6F, 20, 13.35, 15.35, 31.3, 54.92),   testsupport::RowColCell("buyer's name", 0xC1B0, 50, 9.45, 11.34, 62.01, 89.17),
          testsupport::RowColCell("buyer's representative", 0xCAE1, 10, 9.45, 11.34, 92.13, 113.98), testsupport::RowColCell("buyer's address 2", 0xBB2C, 20, 11.34, 13.35, 62.01, 113.98),
          testsupport::RowColCell("buyer's type", 0xAFFF, 20, 13.35, 15.35, 62.01, 80.31),     testsupport::RowColCell("buyer's item", 0xC4F9, 20, 13.35, 15.35, 83.27, 113.98),
          testsupport::RowColCell("remark", 0xC65E, 32, 0.4, 4.6, 46, 113.98),                 testsupport::RowColCell("item", 0xCE61, -1, 17.835, 19.88, 4.72, 51.97),
          testsupport::RowColCell("unit", 0xCC71, -1, 17.835, 19.88, 51.97, 57.87),            testsupport::RowColCell("account", 0xBDF0, 30, 5.8, 7.32, 80, 113.98)}},
    };
    open();
    for (const Paper& p : papers) {
        SCOPED_TRACE(p.kind);
        set("거래명세표_양식종류", u(p.kind));
        ASSERT_TRUE(w->LoadSale(kSlip));
        const int before = int(devices.files().size());
        print();
        ASSERT_EQ(devices.files().size(), before + 1) << presenter().texts().join('|').toStdString();
        const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
        testsupport::ExpectTextsInTheirCells(pdf, p.cells);
        // The registration numbers smaller on one line, and the telephone lines, each inside the sheet's frame.
        for (const char* text : {"12345678901234567890", "123456789012345"}) {
            const testsupport::PdfWord* n = pdf.find(u(text));
            ASSERT_NE(n, nullptr) << text;
            EXPECT_LE(n->xMax, (p.kind[0] == '0' ? 116.25 : 113.98) / 15 * 72 + 0.5) << text;
        }
        EXPECT_FALSE(pdf.containing(u("F:98765432109876]")).isEmpty());
        renderPrint(devices.lastFile(), u("statement-longest-") + u(p.kind));
    }
}

TEST_F(StatementPrintTest, TheBatchStatementTakesAnOfficeSavedWhileItIsOpen)
{
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240503070001', 1, '000001', '2024-05-03')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES ('240503070001', 1, 'A1', 'EA', 1, 100, 100, 10)"));
    FrmSlip_sale2 b;
    showActive(&b);
    ASSERT_EQ(b.lblDispFr[0]->text(), u("123-45-67890"));
    // Office 1 saved elsewhere (no owner: the toolbar's editor).
    {
        masterdata::FrmOffice_save o;
        o.SetFormMode(pick::kModeEdit, nullptr, u("1"));
        o.field(1)->setText(u("새이름상사"));
        o.field(3)->setText(u("987-65-43210"));
        o.findChild<QPushButton*>(u("btnSave"))->click();
    }
    EXPECT_EQ(b.cboBPlace[0]->currentText(), u("새이름상사"));
    EXPECT_EQ(b.lblDispFr[0]->text(), u("987-65-43210"));
    // And it prints the office as stored at that moment.
    db.execText(u("UPDATE office SET compname = '지금상사' WHERE code = 1"));
    b.htDate->SetText1(u("2024-05-01"));
    b.htDate->SetText2(u("2024-05-31"));
    b.fbCust->setText(u("가나상사"));
    b.fbCust->setCode(u("000001"));
    b.ShowBuyer();
    ASSERT_TRUE(b.LoadPeriodLines());
    preview.answer({PreviewStandIn::Print});
    b.PrintSale();
    ASSERT_EQ(devices.files().size(), 1);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    EXPECT_EQ(pdf.containing(u("지금상사")).size(), 2) << "both copies";
    EXPECT_EQ(pdf.containing(u("987-65-43210")).size(), 2);
}
