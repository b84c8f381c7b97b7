#pragma once
// The edits a command of a document window with a list (statements, tax
// invoices) ends on its way, refused or not saved: a number past its box's
// range, a box whose save the server refuses, a date that does not exist, an
// amount in a cell's editor whose line the server refuses. The command stops
// then, by its key as by its button: the user reads why, once, and nothing
// prints, issues or converts. The keyboard is back where the user typed (the
// box; the grid whose cell was being edited), so that the next keys go there
// and the next command leaves the box or the cell again and is told again
// while what it holds is still refused.
#include "GridTyping.h"
#include "ScriptedPresenter.h"

#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "documents/DocumentWindow.h"
#include "grid/SpreadView.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

struct RefusedOnTheWay {
    const char* name;
    QString arrange;                                         // SQL run first
    std::function<void(documents::DocumentWindow&)> type;   // leaves the edit open
    QStringList told;
    // Afterwards: the control the keyboard is back in, and what the box (or
    // the cell being edited) holds as `holds` reads it: `shown` once the
    // command was stopped; `holding` once `next` was typed where the keyboard
    // is (after the Home key when `fromStart`), still refused.
    std::function<QWidget*(documents::DocumentWindow&)> back;
    std::function<QString(documents::DocumentWindow&)> holds;
    QString shown;
    bool fromStart;
    const char* next;
    QString holding;
};

// Every update of the table refused by the server.
inline QString RefuseUpdatesOf(const QString& table)
{
    return QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                          "SET MESSAGE_TEXT = 'no'")
        .arg(table);
}

// Drops what RefuseUpdatesOf made for the headers and the lines of the tables' stem.
inline QString AcceptUpdatesOf(const QString& stem)
{
    return QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1_m; DROP TRIGGER IF EXISTS refuse_%1_d").arg(stem);
}

// What a number box of the header holds once a command was stopped on its
// way (the caret at the end of its text), and what the keys typed next make
// of it.
struct BoxAfterwards {
    const char* shown;
    const char* next;
    const char* holding;
};

// A number box of the header, saved as it is left.
struct HeaderNumberBox {
    std::function<ZRText*(documents::DocumentWindow&)> box;
    const char* refused;   // typed: past the box's range
    QString refusal;       // what that tells
    const char* taken;     // typed: a number the box takes
    BoxAfterwards afterRefusal;     // past its range again once the keys are typed
    BoxAfterwards afterFailedSave;  // `taken` refused by the server
};

// The cases both windows share: stem names the tables (its "_m" the
// headers, its "_d" the lines), amountCol the lines' amount column, today the
// date the date box puts in place of one it refuses. Run each case's type
// under ASSERT_NO_FATAL_FAILURE.
inline std::vector<RefusedOnTheWay> RefusedOnTheWayCases(const QString& stem, const HeaderNumberBox& header, int amountCol,
                                                         const QString& today)
{
    const auto typeInto = [box = header.box](const char* text) {
        return [box, text](documents::DocumentWindow& w) {
            QLineEdit* edit = box(w)->txtBox();
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromUtf8(text));
        };
    };
    const auto boxLine = [box = header.box](documents::DocumentWindow& w) -> QWidget* { return box(w)->txtBox(); };
    const auto boxText = [box = header.box](documents::DocumentWindow& w) { return box(w)->Text(); };
    const auto dateBox = [](documents::DocumentWindow& w) -> QWidget* { return w.hdField0->box(); };
    const auto dateText = [](documents::DocumentWindow& w) { return w.hdField0->box()->text(); };
    const auto grid = [](documents::DocumentWindow& w) -> QWidget* { return w.spDetl; };
    const auto cell = [](documents::DocumentWindow& w) { return cellBeingEdited(w.spDetl); };
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    const BoxAfterwards& refused = header.afterRefusal;
    const BoxAfterwards& notSaved = header.afterFailedSave;
    return {
        {"a number past its box's range", QString(), typeInto(header.refused), {header.refusal}, boxLine, boxText,
         u(refused.shown), false, refused.next, u(refused.holding)},
        {"a number whose save the server refuses", RefuseUpdatesOf(stem + QStringLiteral("_m")), typeInto(header.taken),
         {QStringLiteral("Error 1644 (no)"), QStringLiteral("자료 저장중 공통정보에서 오류가 발생했습니다.")}, boxLine, boxText,
         u(notSaved.shown), false, notSaved.next, u(notSaved.holding)},
        // The box puts today's date in place of the one it refused, the caret
        // at its end: the date is typed again from its start.
        {"a date that does not exist", QString(),
         [](documents::DocumentWindow& w) {
             QLineEdit* box = w.hdField0->box();
             box->setFocus();
             box->setCursorPosition(0);
             QTest::keyClicks(box, QStringLiteral("20241345"));
             ASSERT_EQ(box->text(), QStringLiteral("2024-13-45"));
         },
         {dateperiod::InvalidDateMessage()}, dateBox, dateText, today, true, "20241345", QStringLiteral("2024-13-45")},
        // The grid keeps the amount typed; a key typed there opens the cell's
        // editor with it.
        {"an amount in the cell's open editor, its line refused", RefuseUpdatesOf(stem + QStringLiteral("_d")),
         [amountCol](documents::DocumentWindow& w) {
             ASSERT_TRUE(typeLeavingEditorOpen(w.spDetl, amountCol, 1, QStringLiteral("4321")));
         },
         {QStringLiteral("Error 1644 (no)"), QStringLiteral("자료 저장중 계산서내역 1번째줄에서 오류가 발생했습니다.")}, grid, cell,
         QStringLiteral("4321"), false, "5", QStringLiteral("5")},
    };
}

// What a case leaves once its command was stopped: the keyboard back in the
// control the user typed in, what the box or cell holds; the keys typed next
// land there; `again` (the same command, given the same way) leaves the box
// or the cell again and is told again, and the keyboard is back there once
// more. Run under ASSERT_NO_FATAL_FAILURE.
inline void expectBackForCorrecting(documents::DocumentWindow& w, const RefusedOnTheWay& c, const std::function<void()>& again)
{
    QWidget* back = c.back(w);
    ASSERT_EQ(QApplication::focusWidget(), back) << "the keyboard is back where the user typed";
    EXPECT_EQ(c.holds(w), c.shown);
    if (c.fromStart) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    typeAtFocus(QString::fromUtf8(c.next), false);
    EXPECT_EQ(c.holds(w), c.holding) << "the keys typed next land there";
    presenter().reset();
    again();
    EXPECT_EQ(presenter().texts(), c.told) << "told again";
    EXPECT_EQ(QApplication::focusWidget(), c.back(w));
}

} // namespace testsupport
