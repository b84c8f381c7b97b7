// The grid widget driven by keys and the mouse: typing into a number cell with
// its edit events, the veto on leaving a cell, swallowed and replaced keys, and
// the common look (saved as grid-look.png in the build folder).
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "ScriptedPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace spread;

namespace {

// Return the open editor, or the view when no cell is being edited. The answer is only good for
// the next key, because that key may open or close the editor.
QWidget* keyTarget(SpreadView& v) { return v.editor() ? static_cast<QWidget*>(v.editor()) : static_cast<QWidget*>(&v); }

// Types as a user does: the first key reaches the grid, the rest the cell's editor.
void typeText(SpreadView& v, const QString& s)
{
    // The target is looked up again for each character, since the first accepted key creates the
    // editor and a refused one leaves the grid as target. The character travels only as the
    // event's text under Key_unknown, so digits and Hangul take the same path.
    for (QChar ch : s) QTest::sendKeyEvent(QTest::Click, keyTarget(v), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A shown 3 by 3 grid with column 2 as a number column of no decimals and cell (2,1) active. It
// logs edit and change signals in the order they arrive. `sp` refers into `view`, so `view` has to
// stay declared before it, and the handlers capture `this`, so the object must stay where it was
// built.
struct TypingGrid {
    SpreadView view;
    Spread& sp = view.spread();
    QStringList log;
    TypingGrid()
    {
        sp.setMaxCols(3);
        CommonSpreadDesign(sp, false, true, false, true, false);
        sp.setMaxRows(3);
        SetSpreadNumCol(sp, 2, 0);
        view.resize(400, 200);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
        // Mode is 1 when an edit begins and 0 when it ends. The last figure tells whether the edit
        // changed the cell, so a kept edit of (2,1) ends as "EditMode 2,1 0 1".
        QObject::connect(&sp, &Spread::EditMode, [this](int c, int r, int mode, bool changed) {
            log << QStringLiteral("EditMode %1,%2 %3 %4").arg(c).arg(r).arg(mode).arg(changed);
        });
        QObject::connect(&sp, &Spread::Change, [this](int c, int r) { log << QStringLiteral("Change %1,%2").arg(c).arg(r); });
        // The Tab checks rely on this: Tab moves from cell to cell and raises Advance at the last
        // one.
        sp.look().processTab = true;
        sp.setActiveCell(2, 1);
    }
};

} // namespace

// Follows one cell through a kept edit and a dropped one, comparing the whole log each time, so an
// extra, missing or reordered signal fails the test.
TEST(SpreadView, TypingIntoANumberCell)
{
    TypingGrid g;
    typeText(g.view, QStringLiteral("1234"));
    ASSERT_NE(g.view.editor(), nullptr);
    EXPECT_EQ(g.view.editor()->text(), QStringLiteral("1234"));
    QTest::keyClick(g.view.editor(), Qt::Key_Return);
    EXPECT_EQ(g.view.editor(), nullptr);
    EXPECT_EQ(g.sp.text(2, 1), QStringLiteral("1234"));
    EXPECT_EQ(g.sp.displayText(2, 1), QStringLiteral("1,234"));
    // Change comes after the EditMode that closes the edit, and once for the whole edit rather
    // than once for each key.
    EXPECT_EQ(g.log, (QStringList{QStringLiteral("EditMode 2,1 1 0"), QStringLiteral("EditMode 2,1 0 1"), QStringLiteral("Change 2,1")}));

    // typing replaces the text; Esc drops the edit
    g.log.clear();
    // Return ended the first edit without moving on, so this key opens a second edit on (2,1).
    typeText(g.view, QStringLiteral("9"));
    EXPECT_EQ(g.view.editor()->text(), QStringLiteral("9"));
    QTest::keyClick(g.view.editor(), Qt::Key_Escape);
    EXPECT_EQ(g.sp.text(2, 1), QStringLiteral("1234"));
    // A dropped edit still reports its end, with 0 as the changed flag, and no Change follows.
    EXPECT_EQ(g.log, (QStringList{QStringLiteral("EditMode 2,1 1 0"), QStringLiteral("EditMode 2,1 0 0")}));

    // Hangul into a text cell, ended by moving on
    g.sp.setActiveCell(1, 1);
    typeText(g.view, QStringLiteral("품목"));
    // One Tab does two things here: it stores the editor's text in (1,1) and then moves to column
    // 2.
    QTest::keyClick(keyTarget(g.view), Qt::Key_Tab);
    EXPECT_EQ(g.sp.text(1, 1), QStringLiteral("품목"));
    EXPECT_EQ(g.sp.activeCol(), 2);
}

// Storing an edit and leaving its cell are separate steps: a veto holds the active cell where it
// is but does not undo the text.
TEST(SpreadView, LeavingACellCanBeVetoed)
{
    TypingGrid g;
    bool veto = true;
    QList<QList<int>> leaves;
    // The handler answers through the `cancel` reference, which works because it runs directly
    // inside the signal. It reads `veto` at each call, so changing the variable later changes the
    // answer.
    QObject::connect(&g.sp, &Spread::LeaveCell, [&](int c, int r, int nc, int nr, bool& cancel) {
        leaves << QList<int>{c, r, nc, nr};
        cancel = veto;
    });
    typeText(g.view, QStringLiteral("-5"));
    QTest::keyClick(keyTarget(g.view), Qt::Key_Down);
    // the edit ended and was kept, but the cell was not left
    EXPECT_EQ(g.sp.text(2, 1), QStringLiteral("-5"));
    EXPECT_EQ(g.sp.activeRow(), 1);
    // The grid asks once for each attempt. The four numbers are the cell being left, then the cell
    // wanted: (2,1) to (2,2).
    ASSERT_EQ(leaves.size(), 1);
    EXPECT_EQ(leaves[0], (QList<int>{2, 1, 2, 2}));
    // The view's index counts from 0, so row 1 of the grid is row 0 here. Both are checked because
    // the model's active cell and the view's current index must stay together after a veto.
    EXPECT_EQ(g.view.currentIndex().row(), 0);
    veto = false;
    QTest::keyClick(keyTarget(g.view), Qt::Key_Down);
    EXPECT_EQ(g.sp.activeRow(), 2);
    EXPECT_EQ(g.view.currentIndex().row(), 1);
    EXPECT_EQ(g.view.cellTextColor(2, 1), QColor(Qt::red));   // negatives in red
}

TEST(SpreadView, KeysCanBeSwallowedOrReplacedAndTabAdvances)
{
    TypingGrid g;
    // A handler changes the character in place: 0 drops it and another value replaces it. Of
    // "1572", 1 passes, 5 is dropped, 7 becomes 8 and 2 passes, which leaves "182".
    QObject::connect(&g.sp, &Spread::KeyPress, [](int& key) {
        if (key == '5') key = 0;
        if (key == '7') key = '8';
    });
    int swallowedDown = 0;
    // KeyDown carries key codes rather than characters, and setting the code to 0 stops the key
    // before it ends the edit or moves the cell.
    QObject::connect(&g.sp, &Spread::KeyDown, [&](int& code, int) {
        if (code == vbkey::vbKeyDown) { code = 0; ++swallowedDown; }
    });
    typeText(g.view, QStringLiteral("1572"));
    ASSERT_NE(g.view.editor(), nullptr);
    EXPECT_EQ(g.view.editor()->text(), QStringLiteral("182"));
    QTest::keyClick(g.view.editor(), Qt::Key_Down);
    EXPECT_EQ(swallowedDown, 1);
    EXPECT_NE(g.view.editor(), nullptr);   // the key never reached the grid
    QTest::keyClick(g.view.editor(), Qt::Key_Return);
    EXPECT_EQ(g.sp.text(2, 1), QStringLiteral("182"));

    QList<bool> advances;
    QObject::connect(&g.sp, &Spread::Advance, [&](bool next) { advances << next; });
    // The last cell of the 3 by 3 grid has no next cell, so Tab raises Advance with true and the
    // active row stays 3.
    g.sp.setActiveCell(3, 3);
    QTest::keyClick(&g.view, Qt::Key_Tab);
    EXPECT_EQ(advances, QList<bool>{true});
    EXPECT_EQ(g.sp.activeRow(), 3);
}

TEST(SpreadView, CommonLook)
{
    // The shadow settings are shared state outside the grid, so they are set before the design is
    // applied. The header pixel below is compared with this same colour.
    g_bShadowColor = true;
    SetShadowColor(RGBWin(204, 226, 244));
    SetShadowText(0);
    SpreadView view;
    Spread& sp = view.spread();
    sp.setMaxCols(4);
    CommonSpreadDesign(sp, true, true, true, true, true);
    const QStringList heads = {QStringLiteral("거래처"), QStringLiteral("품목"), QStringLiteral("수량"), QStringLiteral("금액")};
    for (int c = 1; c <= 4; ++c) sp.setText(c, 0, heads[c - 1]);
    sp.setColWidth(1, 14);
    sp.setColWidth(2, 16);
    SetSpreadNumCol(sp, 3, 0);
    SetSpreadNumCol(sp, 4, 0);
    sp.setReDraw(false);
    sp.setMaxRows(6);
    const QStringList custs = {QStringLiteral("(주)가나상사"), QStringLiteral("(주)가나상사"), QStringLiteral("다라유통"),
                               QStringLiteral("다라유통"), QStringLiteral("다라유통"), QStringLiteral("마바상회")};
    for (int r = 1; r <= 6; ++r) {
        sp.setText(1, r, custs[r - 1]);
        sp.setText(2, r, QStringLiteral("A4 복사용지 %1").arg(r));
        sp.setText(3, r, QString::number(r * 3));
        // Row 4 is negative, so the total is not a plain sum of sizes: 125,000 + 250,000 + 375,000
        // - 500,000 + 625,000 + 750,000 = 1,625,000.
        sp.setText(4, r, QString::number(r * 125000 * (r == 4 ? -1 : 1)));
    }
    sp.setReDraw(true);
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    SetTotalFormula(sp, 3);
    SetTotalFormula(sp, 4);
    // Customers come in runs of 2, 3 and 1 rows, so the sub-totals land on rows 3, 7 and 9 and the
    // total row moves from 7 to 10. The total must not count the sub-totals, which the last amount
    // check would show.
    InsertSubTotal(sp, 1, {3, 4}, 1, 2, 0, 1, true, 0, false, 0, false, 0, true, 0, QStringLiteral("[소 계]"), 0, false, 0);
    view.resize(560, 300);
    view.show();
    // Lets the pending layout and paint events run, so that the picture shows the finished grid.
    QApplication::processEvents();
    const QImage img = view.grab().toImage();
    img.save(QStringLiteral(APP_TEST_BINARY_DIR "/grid-look.png"));

    // Cells count from 1 and model indexes from 0. The cell's rectangle is in viewport coordinates
    // while the picture covers the whole widget with its headers, hence the mapping. Two pixels in
    // from the corner keeps the sample off the cell's edge.
    auto pixelIn = [&](int col, int row) {
        const QRect r = view.visualRect(sp.index(row - 1, col - 1));
        const QPoint p = view.viewport()->mapTo(&view, r.topLeft() + QPoint(2, 2));
        return img.pixelColor(p);
    };
    // header colours, odd and even rows, sub-total and total rows
    const QPoint head = view.horizontalHeader()->mapTo(&view, QPoint(view.columnViewportPosition(1) + 3, 3));
    EXPECT_EQ(img.pixelColor(head), QColor(204, 226, 244));
    EXPECT_EQ(pixelIn(2, 1), QColor(255, 255, 255));
    // This row was the third before the sub-total went in above it. It now has the even row's
    // colour, so the banding follows a row's present place.
    EXPECT_EQ(pixelIn(2, 4), QColor(243, 249, 251));
    EXPECT_EQ(sp.text(2, 3), QStringLiteral("[소 계]"));
    // Row 3 is odd and would be white, so the sub-total colour has to win over the banding.
    EXPECT_EQ(pixelIn(2, 3), QColor(224, 255, 224));
    EXPECT_EQ(sp.text(1, sp.maxRows()), QStringLiteral("[합 계]"));
    EXPECT_EQ(pixelIn(2, sp.maxRows()), QColor(224, 240, 224));
    EXPECT_EQ(sp.displayText(4, sp.maxRows()), QStringLiteral("1,625,000"));
    // Switches the shared settings off again so that they do not carry over into tests run later
    // in the same process.
    g_bShadowColor = false;
    SetShadowColor(0);
}

TEST(SpreadView, MouseEventsCheckBoxesAndButtons)
{
    SpreadView view;
    Spread& sp = view.spread();
    sp.setMaxCols(3);
    sp.setMaxRows(3);
    CellTypeDef box;
    box.kind = CellTypeCheckBox;
    // Row -1 gives the type to the whole column.
    sp.setCellType(1, -1, box);
    CellTypeDef btn;
    btn.kind = CellTypeButton;
    btn.text = QStringLiteral("선택");
    sp.setCellType(3, -1, btn);
    view.resize(400, 200);
    view.show();
    QStringList log;
    // `down` is the new state for a check box, 1 once ticked, and 0 for a push button.
    QObject::connect(&sp, &Spread::ButtonClicked, [&](int c, int r, int down) { log << QStringLiteral("button %1,%2 %3").arg(c).arg(r).arg(down); });
    QObject::connect(&sp, &Spread::DblClick, [&](int c, int r) { log << QStringLiteral("dbl %1,%2").arg(c).arg(r); });
    QObject::connect(&sp, &Spread::RightClick, [&](int c, int r, int, int) { log << QStringLiteral("right %1,%2").arg(c).arg(r); });
    // The centre is in viewport coordinates, which is why the clicks below go to the viewport and
    // not to the view.
    auto centre = [&](int c, int r) { return view.visualRect(sp.index(r - 1, c - 1)).center(); };
    // One click both ticks the empty box, stored as the text "1", and reports the button.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(1, 2));
    EXPECT_EQ(sp.text(1, 2), QStringLiteral("1"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre(3, 1));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(2, 3));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, centre(2, 2));
    EXPECT_EQ(log, (QStringList{QStringLiteral("button 1,2 1"), QStringLiteral("button 3,1 0"), QStringLiteral("dbl 2,3"),
                                QStringLiteral("right 2,2")}));
    // The double click made (2,3) active. The right click on (2,2) reported its cell without
    // activating it.
    EXPECT_EQ(sp.activeCol(), 2);
    EXPECT_EQ(sp.activeRow(), 3);
}

// Text tips (TextTip 1, set by the common look): a cell that cuts its text off
// shows the whole text in a tip; a cell wide enough shows none, nor does a
// grid with tips off.
TEST(SpreadView, TextTipShowsTheWholeTextOfACutOffCell)
{
    SpreadView view;
    Spread& sp = view.spread();
    sp.setMaxCols(2);
    CommonSpreadDesign(sp, true, true, true, true, true);
    sp.setMaxRows(2);
    // The same text goes into a narrow and a wide column, so only the width decides between tip
    // and no tip. The short text in the narrow column shows that narrowness alone gives none.
    sp.setColWidth(1, 4);
    sp.setColWidth(2, 60);
    const QString longText = QStringLiteral("서울특별시 강남구 테헤란로 123 벨란빌딩 4층");
    sp.setText(1, 1, longText);
    sp.setText(2, 1, longText);
    sp.setText(1, 2, QStringLiteral("가"));
    view.resize(700, 200);
    view.show();
    QApplication::processEvents();
    auto centre = [&](int col, int row) { return view.visualRect(view.model()->index(row - 1, col - 1)).center(); };

    EXPECT_EQ(view.textTipAt(centre(1, 1)), longText);
    EXPECT_EQ(view.textTipAt(centre(2, 1)), QString());
    EXPECT_EQ(view.textTipAt(centre(1, 2)), QString());

    // Sends the event Qt sends when the mouse rests, with local and global positions, to check the
    // path through to the shown tip and not only the text lookup.
    QHelpEvent help(QEvent::ToolTip, centre(1, 1), view.viewport()->mapToGlobal(centre(1, 1)));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), longText);

    sp.look().textTip = 0;
    EXPECT_EQ(view.textTipAt(centre(1, 1)), QString());
}

// Checks header blocks twice: as the model reports them, then as pixels in the painted header.
TEST(SpreadView, TwoHeaderRowsWithBlocks)
{
    g_bShadowColor = true;
    SetShadowColor(RGBWin(204, 226, 244));
    SpreadView view;
    Spread& sp = view.spread();
    sp.setMaxCols(5);
    CommonSpreadDesign(sp, true, true, true, true, true);
    // Header rows count from 0 at the top while columns count from 1, so (2, 0) is the upper cell
    // of column 2.
    sp.setColHeaderRows(2);
    sp.setColHeaderText(1, 0, QStringLiteral("사업장명"));
    sp.addColHeaderSpan(1, 0, 1, 2);
    sp.setColHeaderText(2, 0, QStringLiteral("면세"));
    // The arguments are column, header row, columns and rows: this block covers columns 2 to 4 of
    // the upper row, and the lower row keeps a text for each of them.
    sp.addColHeaderSpan(2, 0, 3, 1);
    const QStringList lower = {QStringLiteral("매입"), QStringLiteral("매출"), QStringLiteral("차액")};
    for (int c = 2; c <= 4; ++c) sp.setColHeaderText(c, 1, lower[c - 2]);
    sp.setColHeaderText(5, 0, QStringLiteral("이율(%)"));
    sp.addColHeaderSpan(5, 0, 1, 2);
    // The blocks and the plain texts as the print and the export read them.
    EXPECT_EQ(sp.colHeaderSpan(3, 0).col, 2);
    // Asking about a covered cell gives the block around it: (3,0) answers with the block that
    // starts at column 2, and (1,1) with the one that starts in row 0. A cell in no block, such as
    // (3,1), answers as one column wide.
    EXPECT_EQ(sp.colHeaderSpan(3, 0).numCols, 3);
    EXPECT_EQ(sp.colHeaderSpan(1, 1).row, 0);
    EXPECT_EQ(sp.colHeaderSpan(3, 1).numCols, 1);
    EXPECT_EQ(sp.colHeaderText(3, 1), QStringLiteral("매출"));
    EXPECT_EQ(sp.text(3, 0), QStringLiteral("매출"));   // the lowest header row is row 0
    // A block's text belongs to its first cell, so a covered cell reads empty.
    EXPECT_EQ(sp.colHeaderText(3, 0), QString());
    sp.setMaxRows(2);
    sp.setText(1, 1, QStringLiteral("벨란상사"));
    view.resize(460, 160);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.horizontalHeader()->height(), 2 * rowHeightToPx(sp.rowHeight(0)) + 2);
    const QImage img = view.grab().toImage();
    img.save(QStringLiteral(APP_TEST_BINARY_DIR "/grid-two-header-rows.png"));
    // No rule crosses the middle of a block: the upper band of column 3 is
    // the header colour where a lone section would have its edge.
    QHeaderView* hh = view.horizontalHeader();
    // Section 2 is column 3, as sections count from 0. This is its last pixel across, where the
    // rule towards column 4 would be drawn. A quarter of the height falls in the upper header row
    // and three quarters in the lower.
    const int edge = hh->sectionViewportPosition(2) + hh->sectionSize(2) - 1;
    const QPoint inBlock = hh->mapTo(&view, QPoint(edge, hh->height() / 4));
    EXPECT_EQ(img.pixelColor(inBlock), ColorFromWin(RGBWin(204, 226, 244)));
    const QPoint lowerEdge = hh->mapTo(&view, QPoint(edge, hh->height() * 3 / 4));
    EXPECT_NE(img.pixelColor(lowerEdge), ColorFromWin(RGBWin(204, 226, 244)));
    // Fewer rows again drop the upper texts.
    sp.setColHeaderRows(1);
    // The lowest row is the one that stays, so the text that was at (2,1) is now read at (2,0).
    // The two-row block over column 1 shrinks to a single row.
    EXPECT_EQ(sp.colHeaderText(2, 0), QStringLiteral("매입"));
    EXPECT_EQ(sp.colHeaderSpan(1, 0).numRows, 1);
}

TEST(SpreadView, ANumberCellRefusesWhatIsNoNumberTypedOrPasted)
{
    // The cell holds 7 beforehand, so a `cell` of "7" means the input was refused. Typing is
    // filtered key by key, so "12abc" leaves 12, while a paste is taken or refused as a whole, so
    // the same text leaves 7. An accepted paste arrives already tidied: "1,234" as 1234, "5-" as
    // -5, and of several lines only the first.
    struct Case {
        const char* input;
        bool pasted;
        const char* editor;   // what the editor holds before Enter (nullptr: no edit began)
        const char* cell;     // the cell after Enter
    } cases[] = {
        {"abc", false, nullptr, "7"},
        {"가", false, nullptr, "7"},
        {"12abc", false, "12", "12"},
        {"1a2b3", false, "123", "123"},
        {"- 5", false, "- ", "7"},   // a blank inside is refused; "- " is no number
        {"-5", false, "-5", "-5"},
        {"5-", false, "5-", "-5"},
        {"1,234", false, "1,234", "1234"},
        {"1,2,3", false, "1,2,3", "7"},   // separators out of place: no number, as a box and a store read it
        {"1.2.3", false, "1.23", "1"},  // a second point is refused; no decimals
        {"--5", false, "-5", "-5"},
        {"-", false, "-", "7"},
        {" 12", false, " 12", "12"},
        {"1,234", true, "1234", "1234"},
        {"1,2,3", true, "7", "7"},
        {"1e3", true, "7", "7"},
        {" 42 \nand more", true, "42", "42"},
        {"5-", true, "-5", "-5"},
        {"12abc", true, "7", "7"},
        {"- 5", true, "7", "7"},
        {"abc", true, "7", "7"},
        {"", true, "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pasted ? "pasted " : "typed ") + c.input);
        // A new grid for each case, so the log and the editor carry nothing over from the one
        // before.
        TypingGrid g;
        // A write from code adds nothing to the log, which the cases that begin no edit rely on
        // when they expect it empty.
        g.sp.setText(2, 1, QStringLiteral("7"));
        const QString input = QString::fromUtf8(c.input);
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(&g.view, Qt::Key_F2);
            ASSERT_NE(g.view.editor(), nullptr);
            // Selecting all makes the paste replace the 7 instead of joining it. When the paste is
            // refused, the 7 is still there in the editor.
            g.view.editor()->selectAll();
            QTest::keyClick(g.view.editor(), Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(g.view, input);
        }
        if (!c.editor) {
            EXPECT_EQ(g.view.editor(), nullptr);
            EXPECT_TRUE(g.log.isEmpty());
        } else {
            ASSERT_NE(g.view.editor(), nullptr);
            // Input passes two gates: what the editor admits, checked here, and what the cell
            // accepts on Return. "1.2.3" becomes 1.23 in the editor and rounds to 1 in the cell,
            // while a lone "-" is admitted and then refused.
            EXPECT_EQ(g.view.editor()->text(), QString::fromUtf8(c.editor));
            QTest::keyClick(g.view.editor(), Qt::Key_Return);
        }
        EXPECT_EQ(g.sp.text(2, 1), QString::fromUtf8(c.cell));
        // A refused edit changes nothing, so the window hears of no change.
        EXPECT_EQ(g.log.contains(QStringLiteral("Change 2,1")), QString::fromUtf8(c.cell) != QStringLiteral("7"));
    }

    // Composed (Hangul) input never starts an edit of a number cell.
    TypingGrid g;
    // An input method delivers finished text in an event of its own and not as key presses, so
    // this path needs a check apart from the typed cases.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("가"));
    QApplication::sendEvent(&g.view, &commit);
    EXPECT_EQ(g.view.editor(), nullptr);
    EXPECT_EQ(g.sp.text(2, 1), QString());
    // Nor does its editor take any.
    QTest::keyClick(&g.view, Qt::Key_F2);
    ASSERT_NE(g.view.editor(), nullptr);
    // Without this attribute Qt gives the editor no input method, so composition cannot start
    // inside it.
    EXPECT_FALSE(g.view.editor()->testAttribute(Qt::WA_InputMethodEnabled));
}

// A number past the cell's range, typed or pasted, keeps the old value as a
// non-number does, and the user is told the range by the column's name.
TEST(SpreadView, ANumberPastTheCellsRangeIsRefusedAloud)
{
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        // The presenter is shared between tests, so earlier messages are cleared before the exact
        // list is compared.
        testsupport::presenter().reset();
        TypingGrid g;
        // Row 0 is the column header, and its text is the name the message uses for the column.
        g.sp.setText(2, 0, QStringLiteral("수량"));
        g.sp.setText(2, 1, QStringLiteral("7"));
        const QString wide = QStringLiteral("1234567890123");   // 13 digits; the column takes 12
        if (pasted) {
            QGuiApplication::clipboard()->setText(wide);
            QTest::keyClick(&g.view, Qt::Key_F2);
            ASSERT_NE(g.view.editor(), nullptr);
            g.view.editor()->selectAll();
            QTest::keyClick(g.view.editor(), Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(g.view, wide);
        }
        ASSERT_NE(g.view.editor(), nullptr);
        QTest::keyClick(g.view.editor(), Qt::Key_Return);
        EXPECT_EQ(g.sp.text(2, 1), QStringLiteral("7"));
        EXPECT_FALSE(g.log.contains(QStringLiteral("Change 2,1")));
        // Comparing the whole list also proves that the user is told once, not once for each key
        // or again on Return.
        EXPECT_EQ(testsupport::presenter().texts(),
                  QStringList{QStringLiteral("「수량」에는 -999,999,999,999 ~ 999,999,999,999 사이의 수만 입력할 수 있습니다.")});
        // The largest number the column takes goes in silently.
        testsupport::presenter().reset();
        g.sp.setActiveCell(2, 1);
        typeText(g.view, QStringLiteral("999999999999"));
        ASSERT_NE(g.view.editor(), nullptr);
        QTest::keyClick(g.view.editor(), Qt::Key_Return);
        // The limit itself is allowed, and typing replaced the 7 that the refused edit had left.
        EXPECT_EQ(g.sp.text(2, 1), QStringLiteral("999999999999"));
        EXPECT_EQ(testsupport::presenter().count(), 0);
    }
}

// Drives the model's edit calls without a view, so these refusals come from the cell's own rules
// and not from the editor's key filter.
TEST(SpreadModel, AUserEditOfANumberCellTakesOnlyANumber)
{
    Spread sp;
    sp.setMaxCols(1);
    sp.setMaxRows(1);
    sp.setNumberType(1, -1, 2, true, -1000.0, 1000.0, true);
    struct Case { const char* typed; const char* cell; };
    // A `cell` of "5" means the old value was kept. Of the others, 12.345 rounds to 12.35 at two
    // decimals, " 1,000 " equals the upper limit and is taken, 1001 is past it, and an empty text
    // clears the cell instead of being refused.
    const Case cases[] = {
        {"12abc", "5"}, {"abc", "5"}, {"- 5", "5"}, {"-", "5"}, {".", "5"}, {"1 2", "5"},
        {"12.345", "12.35"}, {"5-", "-5"}, {" 1,000 ", "1000"}, {"1001", "5"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the 5 back for each case, since an accepted one overwrites it.
        sp.setText(1, 1, QStringLiteral("5"));
        sp.beginUserEdit(1, 1);
        sp.endUserEdit(1, 1, QString::fromUtf8(c.typed), true);
        EXPECT_EQ(sp.text(1, 1), QString::fromUtf8(c.cell));
    }
}
