#pragma once
// The cases of what a user does right after answering the question about an
// item that matches no product, asked over the item cell of a line grid while
// the box holds the window's activation (as a real box does): the keys typed
// where the focus is, or a click on the line's unit price and then the keys.
// Each document window's test runs them on its own grid and checks that the
// line holds what was typed where the user meant it.
#include "GridTyping.h"
#include "PickStandIns.h"
#include "ScriptedPresenter.h"

#include "core/ui/MsgBox.h"
#include "grid/SpreadView.h"

#include <QApplication>
#include <QPoint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct AfterQuestion {
    const char* name;
    int row;      // the line the question is asked over (the lines above it typed first)
    int answer;   // No: the typed text as an unregistered product; Yes: registered through the edit window
    bool clickPrice;
    const char* keys;
    const char* line;   // the line as stored afterwards, in the test's own columns
};

inline void PrintTo(const AfterQuestion& c, std::ostream* os) { *os << c.name; }
// The case's name as the test's name.
inline std::string AfterQuestionName(const ::testing::TestParamInfo<AfterQuestion>& i) { return i.param.name; }

// The cases of a window whose lines carry VAT, for a customer of separate
// VAT (rule 1): the line as "pname|unit|qnt|price|amount|tax".
inline std::vector<AfterQuestion> VatLineCases()
{
    return {
        {"KeysAfterNoOnTheFirstLine", 1, msg::vbNo, false, "5", "배송비||5|0|0|0"},
        {"ClickAfterNoOnTheThirdLine", 3, msg::vbNo, true, "3000", "배송비||1|3000|3000|300"},
        {"KeysAfterYesOnTheThirdLine", 3, msg::vbYes, false, "5", "배송비|회|5|2000|10000|1000"},
        {"ClickAfterYesOnTheFirstLine", 1, msg::vbYes, true, "2500", "배송비|회|1|2500|2500|250"},
    };
}

// The columns of a line grid the cases work on.
struct ItemColumns {
    int item, qty, price;
};

// Case c on the line grid of a shown window whose lines above c.row are
// typed: "배송비" typed into the item of c.row, which matches no product
// (the product pick of `picks` finds none); the question answered c.answer
// while its box holds the window's activation (Yes: the edit window registers
// "배송비" at 2000 per "회" as product 000050), and the window takes the
// activation back. The grid then has the focus on the line's quantity, past
// the item as Enter leaves it; after a click on the unit price when the case
// has one, c.keys are typed where the focus is. Run it under
// ASSERT_NO_FATAL_FAILURE.
inline void TypeAfterQuestion(const AfterQuestion& c, PickStandIns& picks, QWidget* window, spread::SpreadView* grid,
                              ItemColumns cols)
{
    const spread::Spread& sp = grid->spread();
    const auto active = [&sp] { return QPoint(sp.activeCol(), sp.activeRow()); };
    picks.prod.count = 0;
    picks.prodEdit.added = rec({QStringLiteral("000050"), QStringLiteral("배송비"), QString(), QString(),
                                QStringLiteral("2000"), QStringLiteral("회")});
    presenter().answer({c.answer});
    presenter().setBoxesTakeActivation(true);
    grid->spread().setActiveCell(cols.item, c.row);
    grid->setFocus();
    typeAtFocus(QStringLiteral("배송비"));
    ASSERT_TRUE(presenter().last().text.startsWith(QStringLiteral("검색한 상품이 등록되어 있지 않습니다.")))
        << presenter().texts().join(QStringLiteral(" / ")).toStdString();
    ASSERT_TRUE(activateAgain(window));

    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(active(), QPoint(cols.qty, c.row));
    if (c.clickPrice) {
        clickCell(grid, cols.price, c.row);
        EXPECT_EQ(active(), QPoint(cols.price, c.row));
    }
    typeAtFocus(QString::fromUtf8(c.keys));
}

} // namespace testsupport
