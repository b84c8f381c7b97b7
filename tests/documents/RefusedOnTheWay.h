#pragma once
// The edits a command of a document window with a list (statements, tax
// invoices) ends on its way, refused or not saved: a number past its box's
// range, a box whose save the server refuses, a date that does not exist, an
// amount in a cell's editor whose line the server refuses. The command stops
// then, by its key as by its button: the user reads why, once, and nothing
// prints, issues or converts.
#include "GridTyping.h"

#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "documents/DocumentWindow.h"
#include "grid/SpreadView.h"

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

// A number box of the header, saved as it is left.
struct HeaderNumberBox {
    std::function<ZRText*(documents::DocumentWindow&)> box;
    const char* refused;   // typed: past the box's range
    QString refusal;       // what that tells
    const char* taken;     // typed: a number the box takes
};

// The cases both windows share: stem names the tables (its "_m" the
// headers, its "_d" the lines), amountCol the lines' amount column. Run
// each case's type under ASSERT_NO_FATAL_FAILURE.
inline std::vector<RefusedOnTheWay> RefusedOnTheWayCases(const QString& stem, const HeaderNumberBox& header, int amountCol)
{
    const auto typeInto = [box = header.box](const char* text) {
        return [box, text](documents::DocumentWindow& w) {
            QLineEdit* edit = box(w)->txtBox();
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromUtf8(text));
        };
    };
    return {
        {"a number past its box's range", QString(), typeInto(header.refused), {header.refusal}},
        {"a number whose save the server refuses", RefuseUpdatesOf(stem + QStringLiteral("_m")), typeInto(header.taken),
         {QStringLiteral("Error 1644 (no)"), QStringLiteral("자료 저장중 공통정보에서 오류가 발생했습니다.")}},
        {"a date that does not exist", QString(),
         [](documents::DocumentWindow& w) {
             QLineEdit* box = w.hdField0->box();
             box->setFocus();
             box->setCursorPosition(0);
             QTest::keyClicks(box, QStringLiteral("20241345"));
             ASSERT_EQ(box->text(), QStringLiteral("2024-13-45"));
         },
         {dateperiod::InvalidDateMessage()}},
        {"an amount in the cell's open editor, its line refused", RefuseUpdatesOf(stem + QStringLiteral("_d")),
         [amountCol](documents::DocumentWindow& w) {
             ASSERT_TRUE(typeLeavingEditorOpen(w.spDetl, amountCol, 1, QStringLiteral("4321")));
         },
         {QStringLiteral("Error 1644 (no)"), QStringLiteral("자료 저장중 계산서내역 1번째줄에서 오류가 발생했습니다.")}},
    };
}

} // namespace testsupport
