// Find in a grid: the order along rows and down columns with wrapping, hidden
// columns, whole-cell matching, the not-found message and the kept choice.
#include "grid/FrmFindInSpread.h"
#include "grid/Spread.h"

#include "ScriptedPresenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::presenter;

namespace {

// 4 x 4 grid; "xAB" sits at the given cells; the filler never holds "ab" or digits.
struct FindGrid {
    Spread sp;
    explicit FindGrid(std::initializer_list<std::pair<int, int>> hits)
    {
        sp.setMaxCols(4);
        sp.setMaxRows(4);
        // Filler letters run from b to e by column and row, so cell (1, 1) holds "fbb" and (4, 3)
        // holds "fed".
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) sp.setText(c, r, QStringLiteral("f") + QChar(u'a' + c) + QChar(u'a' + r));
        for (auto [c, r] : hits) sp.setText(c, r, QStringLiteral("xAB"));
    }
    // Moves the active cell to the hit, so repeated calls walk the grid, each starting where the
    // last one ended. {0, 0} stands for no hit and cannot be mistaken for one, as the filled cells
    // count from 1.
    std::pair<int, int> next(int dir, const QString& text = QStringLiteral("ab"), bool whole = false)
    {
        int c = 0, r = 0;
        if (!FindNextInSpread(sp, text, dir, whole, 0, 4, c, r)) return {0, 0};
        sp.setActiveCell(c, r);
        return {c, r};
    }
};

} // namespace

TEST(FindInSpread, OrderAlongRowsAndDownColumnsWithWrap)
{
    struct Case {
        int dir;
        std::pair<int, int> active;
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases{
        // along rows: later in the active row, then later rows, then from row 1
        {FindAlongRows, {2, 2}, {{4, 2}, {1, 3}, {1, 1}, {1, 2}, {4, 2}}},
        // down columns: below in the active column, then later columns, then from column 1
        {FindDownCols, {2, 2}, {{2, 3}, {3, 1}, {4, 2}, {1, 1}, {1, 2}, {1, 3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dir);
        FindGrid g({{1, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 1}});
        // For the row order two of the six hits are overwritten. From (2, 2) the search then meets
        // (4, 2) in the active row, (1, 3) below, wraps to (1, 1) and (1, 2), and comes round to
        // (4, 2) again.
        if (k.dir == FindAlongRows) g.sp.setText(2, 3, "x"), g.sp.setText(3, 1, "x");
        g.sp.setActiveCell(k.active.first, k.active.second);
        for (auto want : k.expected) EXPECT_EQ(g.next(k.dir), want);
    }
}

TEST(FindInSpread, HiddenColumnsSkippedHiddenRowsSearched)
{
    for (int dir : {int(FindAlongRows), int(FindDownCols)}) {
        SCOPED_TRACE(dir);
        // One hit lies in a hidden column and the other in a hidden row; from (3, 4) the second
        // search has nowhere else to go.
        FindGrid g({{2, 1}, {3, 4}});
        g.sp.setColHidden(2, true);
        g.sp.setRowHidden(4, true);
        g.sp.setActiveCell(1, 1);
        EXPECT_EQ(g.next(dir), std::make_pair(3, 4));
        EXPECT_EQ(g.next(dir), std::make_pair(0, 0)) << "only the active cell itself matches";
    }
}

TEST(FindInSpread, WholeCellAndCaseInsensitive)
{
    FindGrid g({});
    g.sp.setText(3, 3, QStringLiteral("123"));
    g.sp.setActiveCell(1, 1);
    EXPECT_EQ(g.next(FindAlongRows, "12", true), std::make_pair(0, 0));
    EXPECT_EQ(g.next(FindAlongRows, "12", false), std::make_pair(3, 3));
    // The last hit left (3, 3) active, so "fbb" in (1, 1) is reached by wrapping; from (1, 1)
    // itself the search would not report it.
    EXPECT_EQ(g.next(FindAlongRows, "FBB", true), std::make_pair(1, 1));
}

TEST(FindInSpread, WindowFindsScrollsReportsAndKeepsTheChoice)
{
    FindGrid g({{3, 4}});
    {
        FrmFindInSpread dlg;
        dlg.SetFormInit(&g.sp, -1, -1);
        dlg.txtFindWd->setText(QStringLiteral("ab"));
        dlg.cboFindDir->setCurrentIndex(FindDownCols);
        dlg.chkSameAll->setChecked(false);
        dlg.cmdFind->click();
        EXPECT_EQ(g.sp.activeCol(), 3);
        EXPECT_EQ(g.sp.activeRow(), 4);
        EXPECT_EQ(g.sp.topRow(), 4);
        dlg.cmdFind->click();
        ASSERT_EQ(presenter().boxes().size(), 1);
        EXPECT_EQ(presenter().last().text, "일치하는 데이터가 없습니다.");
        EXPECT_EQ(presenter().last().title, "검색실패");
        // Ticked after the last search, so a choice stored by searching alone would miss it.
        dlg.chkSameAll->setChecked(true);
        dlg.cmdClose->click();
    }
    FrmFindInSpread again;
    EXPECT_EQ(again.txtFindWd->text(), "ab");
    EXPECT_EQ(again.cboFindDir->currentIndex(), int(FindDownCols));
    EXPECT_TRUE(again.chkSameAll->isChecked());

    // A column range limits the search.
    g.sp.setActiveCell(1, 1);
    again.SetFormInit(&g.sp, 1, 2);
    // The restored whole-cell tick has to go, because "ab" is no whole cell here and the search
    // would fail even without the column limit.
    again.chkSameAll->setChecked(false);
    again.cmdFind->click();
    // The hit in column 3 is outside columns 1 to 2, so the active cell stays and a second box is
    // shown.
    EXPECT_EQ(g.sp.activeCol(), 1);
    EXPECT_EQ(presenter().boxes().size(), 2);
}
