// A date or a period the box refuses, typed into the estimate windows' date
// boxes with the focus left there, then each command of the window by its
// key, by a click and by a press and release of its button: the command does
// not run (the date message once, the focus in the box, no statement sent
// with the date, nothing stored, printed or deleted, the list as it was).
// Given again, the command reads the date the box then shows; a valid date
// typed runs each command on it.
#include "EstimateFixture.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "documents/DateCommands.h"

#include "controls/ZRTerm.h"
#include "core/ui/FormRegistry.h"
#include "estimates/EstimatePrint.h"
#include "estimates/FrmEsti_sel.h"
#include "printing/modVBPrint.h"

#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

using esttest::EstimateTest;
using testsupport::CommandKey;
using testsupport::kRefusedDates;
using testsupport::kThreeWays;
using testsupport::presenter;
using testsupport::trace;
using testsupport::Way;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class EstimateDatesTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // The supplier the print names.
        db.execText(u("UPDATE office SET compname = '벨란상사', compsn = '123-45-67890', ceoname = '홍길동' WHERE code = 1"));
    }
    void TearDown() override
    {
        forms::unload(QStringLiteral("FrmEsti_sel"));
        forms::unload(QStringLiteral("FrmSlip_esti"));
        EstimateTest::TearDown();
    }
    void estimate(const QString& code, const QString& ccode, const QString& date, int lines)
    {
        db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount) "
                      "VALUES ('%1', 1, '%2', '%3', '2025-04-01', '건 %1', %4)")
                        .arg(code, ccode, date)
                        .arg(lines * 1200));
        for (int k = 1; k <= lines; ++k)
            db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
                          "VALUES ('%1', %2, '000101', '볼트', 'EA', 1, 1200, 1200)").arg(code).arg(k));
    }
};

// Types where the keyboard is, key by key: a date over the one shown, from its start.
void typeWhereTheKeyboardIs(const QString& digits)
{
    auto* box = qobject_cast<DateBox*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr) << "the keyboard is in no date box";
    box->setCursorPosition(0);
    for (QChar ch : digits) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

QStringList codes(estimates::FrmEsti_sel& w)
{
    QStringList out;
    for (int r = 1; r <= w.list().maxRows(); ++r) out << w.list().text(8, r);
    return out;
}

} // namespace

// The search window's period with 검색 (F5): a refused date searches nothing
// and leaves the list as it was, given again as often; put right where the
// keyboard stayed, or typed valid at once, the period is listed, and the
// focus is back in the box it was typed in.
TEST_F(EstimateDatesTest, APeriodTheBoxRefusesStopsTheSearch)
{
    estimate(u("250228010001"), u("000001"), u("2025-02-28"), 1);
    estimate(u("250301010001"), u("000001"), u("2025-03-01"), 2);
    estimate(u("250314010001"), u("000002"), u("2025-03-14"), 1);
    const QStringList before{u("250301010001"), u("250314010001")};
    const struct {
        const char* name;
        int index;
        const char* valid;
        QStringList listed;
    } boxes[] = {
        {"the start", 0, "20250201", {u("250228010001"), u("250301010001"), u("250314010001")}},
        {"the end", 1, "20250310", {u("250301010001")}},
    };
    const CommandKey f5{Qt::Key_F5};
    for (const auto& way : kThreeWays)
        for (const auto& b : boxes) {
            const auto open = [] {
                auto sel = std::make_unique<estimates::FrmEsti_sel>();
                sel->DoReport();
                showActive(sel.get());
                return sel;
            };
            for (const auto& d : kRefusedDates) {
                SCOPED_TRACE(trace(way.name, "검색", b.name, d.shown));
                const auto sel = open();
                ASSERT_EQ(codes(*sel), before);
                DateBox* box = sel->htDate->box(b.index);
                ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(box, d));
                presenter().reset();
                StatementRecorder log;
                testsupport::giveCommand(way.way, f5, sel->btnFind);
                testsupport::expectDateRefused(box, log, d);
                EXPECT_EQ(log.statements(), QStringList()) << "nothing searched";
                EXPECT_EQ(box->text(), u(d.shown));
                EXPECT_EQ(codes(*sel), before);
                EXPECT_EQ(sel->list().activeRow(), 1);
                // Given again: told again, nothing searched.
                presenter().reset();
                StatementRecorder again;
                testsupport::giveCommand(way.way, f5, sel->btnFind);
                testsupport::expectDateRefused(box, again, d);
                EXPECT_EQ(again.statements(), QStringList()) << "nothing searched";
                EXPECT_EQ(codes(*sel), before);
                // The date put right where the keyboard is: the search lists its period.
                ASSERT_NO_FATAL_FAILURE(typeWhereTheKeyboardIs(u(b.valid)));
                presenter().reset();
                testsupport::giveCommand(way.way, f5, sel->btnFind);
                EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
                EXPECT_EQ(codes(*sel), b.listed);
                EXPECT_EQ(QApplication::focusWidget(), box);
            }
            SCOPED_TRACE(trace(way.name, "검색", b.name, b.valid));
            const auto sel = open();
            DateBox* box = sel->htDate->box(b.index);
            testsupport::enterDate(box, b.valid);
            presenter().reset();
            testsupport::giveCommand(way.way, f5, sel->btnFind);
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
            EXPECT_EQ(codes(*sel), b.listed);
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
}

// The estimate's dates with its print (F7), a new estimate (Alt+N) and the
// delete. The estimate date's box puts today's date in place of the one
// refused, and given again the command stores it before it reads the
// estimate; the delivery date may be empty and stays as typed: given again,
// the command is refused again, and the date put right where the keyboard
// stayed is the one the command stores. Once it ran, the keyboard is back in
// the date box (the print), or in the customer box of the new estimate the
// window begins.
TEST_F(EstimateDatesTest, AnEstimateDateTheBoxRefusesStopsEveryCommand)
{
    const QString code = u("250310010001");
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    printing::PassRecorder passes;
    int previewBase = 0;
    const auto stored = [this, code] {
        return value(u("SELECT CONCAT_WS('|', m.estidate, COALESCE(m.derivedate, ''), "
                       "(SELECT COUNT(*) FROM estimate_d d WHERE d.mcode = m.code)) FROM estimate_m m WHERE m.code = '%1'")
                         .arg(code));
    };
    const auto printed = [&passes](const QString& part) {
        const printing::RecordedPass p = passes.previewPasses().value(passes.previewPasses().size() - 1);
        bool found = false;
        if (p.recording)
            for (const printing::DrawOp& op : p.texts()) found = found || op.text.contains(part);
        EXPECT_TRUE(found) << part.toStdString();
    };
    const auto customerBox = [](estimates::FrmSlip_esti& w, DateBox*) -> QWidget* { return w.fbCust->txtName(); };
    const struct {
        const char* name;
        CommandKey key;
        QAbstractButton* (*button)(estimates::FrmSlip_esti&);
        std::function<void()> arrange;
        std::function<void(const QString& dates)> ran;   // dates: estimate | delivery, as the boxes showed them
        // Where the keyboard is once it ran: back in the date box, or where
        // the window puts it for a new estimate (its customer).
        QWidget* (*keyboard)(estimates::FrmSlip_esti&, DateBox* box);
    } commands[] = {
        {"the print", {Qt::Key_F7}, [](estimates::FrmSlip_esti& w) -> QAbstractButton* { return w.btnPrint; }, {},
         [&](const QString& dates) {
             EXPECT_EQ(preview.shown().size(), previewBase + 1);
             const QDate day = QDate::fromString(dates.section('|', 0, 0), u("yyyy-MM-dd"));
             printed(day.toString(u("yyyy년 MM월 dd일")));
             printed(dates.section('|', 1, 1));
             EXPECT_EQ(stored(), dates + u("|1"));
         },
         [](estimates::FrmSlip_esti&, DateBox* box) -> QWidget* { return box; }},
        {"a new estimate", {Qt::Key_N, Qt::AltModifier}, [](estimates::FrmSlip_esti& w) -> QAbstractButton* { return w.btnNew; },
         {},
         [&](const QString& dates) {
             EXPECT_EQ(w->code(), QString());
             EXPECT_EQ(stored(), dates + u("|1"));
         },
         customerBox},
        {"the delete", {}, [](estimates::FrmSlip_esti& w) -> QAbstractButton* { return w.btnRecDel; },
         [] { presenter().answer({msg::vbYes}); },
         [&](const QString&) {
             EXPECT_EQ(w->code(), QString());
             EXPECT_EQ(stored(), QString());
         },
         customerBox},
    };
    const struct {
        const char* name;
        int index;
        bool mended;         // today's date in place of a refused one (else left as typed)
        const char* valid;
        const char* dates;   // estimate | delivery with it
    } boxes[] = {
        {"the estimate date", 0, true, "20250312", "2025-03-12|2025-04-01"},
        {"the delivery date", 1, false, "20250420", "2025-03-10|2025-04-20"},
    };
    const auto arrange = [&] {
        db.execText(u("DELETE FROM estimate_d; DELETE FROM estimate_m"));
        estimate(code, u("000001"), u("2025-03-10"), 1);
        open();
        w->DispData(code);
        ASSERT_EQ(w->code(), code);
    };
    const auto give = [&](Way way, const auto& c) {
        presenter().reset();
        previewBase = int(preview.shown().size());
        if (c.arrange) c.arrange();
        testsupport::giveCommand(way, c.key, c.button(*w));
    };
    for (const auto& way : kThreeWays)
        for (const auto& c : commands) {
            if (way.way == Way::Key && c.key.none()) continue;
            for (const auto& x : boxes) {
                for (const auto& d : kRefusedDates) {
                    SCOPED_TRACE(trace(way.name, c.name, x.name, d.shown));
                    ASSERT_NO_FATAL_FAILURE(arrange());
                    DateBox* box = w->hdField[x.index]->box();
                    ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(box, d));
                    StatementRecorder log;
                    give(way.way, c);
                    testsupport::expectDateRefused(box, log, d);
                    EXPECT_EQ(box->text(), x.mended ? u("2025-03-14") : u(d.shown));
                    EXPECT_EQ(stored(), u("2025-03-10|2025-04-01|1"));
                    EXPECT_EQ(w->code(), code);
                    EXPECT_EQ(preview.shown().size(), previewBase);
                    if (!x.mended) {
                        // Given again: the box is left again and tells again.
                        SCOPED_TRACE("given again");
                        StatementRecorder again;
                        give(way.way, c);
                        testsupport::expectDateRefused(box, again, d);
                        EXPECT_EQ(box->text(), u(d.shown));
                        EXPECT_EQ(stored(), u("2025-03-10|2025-04-01|1"));
                        EXPECT_EQ(preview.shown().size(), previewBase);
                        // The date put right where the keyboard is: the command runs on it.
                        ASSERT_NO_FATAL_FAILURE(typeWhereTheKeyboardIs(u(x.valid)));
                        EXPECT_EQ(box->text(), u(x.dates).section('|', 1, 1));
                        give(way.way, c);
                        EXPECT_EQ(dateMessages(), 0);
                        c.ran(u(x.dates));
                        EXPECT_EQ(QApplication::focusWidget(), c.keyboard(*w, box));
                        continue;
                    }

                    // Given again: the date the box shows is the estimate's.
                    SCOPED_TRACE("given again");
                    give(way.way, c);
                    EXPECT_EQ(dateMessages(), 0);
                    c.ran(u("2025-03-14|2025-04-01"));
                    EXPECT_EQ(QApplication::focusWidget(), c.keyboard(*w, box));
                }
                SCOPED_TRACE(trace(way.name, c.name, x.name, x.valid));
                ASSERT_NO_FATAL_FAILURE(arrange());
                DateBox* box = w->hdField[x.index]->box();
                testsupport::enterDate(box, x.valid);
                give(way.way, c);
                EXPECT_EQ(dateMessages(), 0);
                c.ran(u(x.dates));
                EXPECT_EQ(QApplication::focusWidget(), c.keyboard(*w, box));
            }
        }
}

// The search window's buttons standing inside a control that takes the focus
// by a click (its list's corner button) while a box of its period holds a
// date it refuses: a click on one, or a press and then its release, leaves
// the box once, by the click: the date message once, the keyboard in the box
// with the date as typed, nothing searched, the list as it was.
TEST_F(EstimateDatesTest, AClickOnAButtonInsideTheListLeavesThePeriodOnce)
{
    estimate(u("250301010001"), u("000001"), u("2025-03-01"), 2);
    std::unique_ptr<estimates::FrmEsti_sel> sel;
    for (const int index : {0, 1})
        for (const auto& d : kRefusedDates) {
            SCOPED_TRACE(trace(index ? "the end" : "the start", d.shown, ""));
            testsupport::PressEachButtonInsideAControl(
                {u("spList")},
                [&](testsupport::BoxOfWindow& a) {
                    sel = std::make_unique<estimates::FrmEsti_sel>();
                    sel->DoReport();
                    showActive(sel.get());
                    ASSERT_EQ(codes(*sel), QStringList{u("250301010001")});
                    a.window = sel.get();
                    a.box = sel->htDate->box(index);
                    ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(a.box, d));
                },
                u(d.shown), [&] { EXPECT_EQ(codes(*sel), QStringList{u("250301010001")}); });
        }
}
