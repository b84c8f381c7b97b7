// The grid menu's items per window flags and its commands, the hot keys and
// the edit confirmation.
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modFormIni.h"

#include "ScriptedPresenter.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace spread;
using testsupport::presenter;

namespace {

// Window with a 2-column, 4-row grid, built fresh where a test needs one. The member order
// matters: form is the parent of view, so it must exist first and deletes view with itself, and sp
// is a reference into view.
struct MenuWindow {
    QWidget form;
    SpreadView* view = new SpreadView(&form);
    Spread& sp = view->spread();
    MenuWindow()
    {
        form.setObjectName(QStringLiteral("FrmProd_admin"));
        // Both object names appear as literals again in stored(), which reads section
        // spList_General of FrmProd_admin's file, so a rename here has to be repeated there.
        view->setObjectName(QStringLiteral("spList"));
        sp.setMaxCols(2);
        sp.setMaxRows(4);
        // Height 12 and font size 9 are the baselines: a case that expects them afterwards expects
        // an untouched grid.
        sp.setRowHeight(-1, 12);
        sp.setFontSize(-1, -1, 9);
    }
    QString stored(const QString& key) const
    {
        // The empty default makes a missing key read as "", which keeps "nothing stored" apart
        // from a stored "0".
        return ini::GetPrivateProfileString("spList_General", key, QString(), FormIniPath("FrmProd_admin"));
    }
};

} // namespace

TEST(SpreadMenu, ItemsFollowTheWindowFlags)
{
    // Shortens each item to its two-digit number and a space, and a separator to a bare "-", so
    // 01, 02, separator, 03 becomes "01 02 -03".
    auto numbers = [](const QStringList& items) {
        QString s;
        for (const QString& i : items) s += i == "-" ? QStringLiteral("-") : i.left(2) + QLatin1Char(' ');
        return s.trimmed();
    };
    // The first flag brings 04 and the third brings 06 and 07. The second adds nothing on its own;
    // 05 shows up in the all-true case below.
    EXPECT_EQ(numbers(SpreadMenuItems(false, false, true)), "01 02 -03 -06 07 -00");
    EXPECT_EQ(numbers(SpreadMenuItems(false, true, false)), "01 02 -03 -00");
    EXPECT_EQ(numbers(SpreadMenuItems(true, false, false)), "01 02 -03 -04 -00");
    EXPECT_EQ(numbers(SpreadMenuItems(true, true, true)), "01 02 -03 -04 -05 -06 07 -00");
    EXPECT_EQ(SpreadMenuItems(false, false, false).first(), "01그리드 【줄높이】변경");
    EXPECT_EQ(SpreadMenuItems(false, false, false).last(), "00메    뉴      닫    기");
}

TEST(SpreadMenu, RowHeightAndFontSizeAnswersAtAndBeyondTheLimits)
{
    struct Case {
        int command;
        QStringList answers;   // the prompt answers in order
        int prompts;           // how often it asked
        QString stored;        // what the layout file holds afterwards
        double height, font;   // the grid afterwards
    };
    // Answers out of range make it ask again: 7 is under 8 and 101 over 100, so the first case
    // takes three prompts before 8 is accepted. A 0 is accepted and stored, yet the grid keeps its
    // size.
    const std::vector<Case> cases{
        {1, {"7", "101", "8"}, 3, "8", 8, 9},
        {1, {"100"}, 1, "100", 100, 9},
        {1, {"0"}, 1, "0", 12, 9},
        {1, {"12"}, 1, "", 12, 9},       // the current height: nothing stored
        {1, {""}, 1, "", 12, 9},         // cancelled / empty
        {2, {"7", "61", "60"}, 3, "60", 12, 60},
        {2, {"8"}, 1, "8", 12, 8},
        {2, {"0"}, 1, "0", 12, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command * 1000 + k.answers.size());
        // Clears the boxes of the case before, otherwise the prompt count below would include
        // them.
        presenter().reset();
        MenuWindow w;
        for (const QString& a : k.answers) presenter().answerPrompt(a);
        RunSpreadMenuCommand(&w.form, w.view, k.command, QString());
        int prompts = 0;
        for (const auto& b : presenter().shown()) prompts += b.kind == testsupport::Shown::Prompt;
        EXPECT_EQ(prompts, k.prompts);
        EXPECT_EQ(w.stored(k.command == 1 ? "RowHeight" : "FontSize"), k.stored);
        EXPECT_DOUBLE_EQ(w.sp.rowHeight(2), k.height);
        EXPECT_DOUBLE_EQ(w.sp.cellStyle(2, 3).fontSize, k.font);
        // The header row gets 2 more than the data rows, so an answer of 8 gives it 10. Cases that
        // leave the height at 12 skip this check.
        if (k.command == 1 && k.height != 12) EXPECT_DOUBLE_EQ(w.sp.rowHeight(0), k.height + 2);
        if (k.command == 2 && k.font != 9) EXPECT_DOUBLE_EQ(w.sp.cellStyle(1, 0).fontSize, k.font);
        // Removes the file so that the next case starts without one; otherwise the "0" stored by
        // the third case would show up in the fourth, which expects "".
        DelFormIni("FrmProd_admin");
    }
    // A grid whose cells have no size of their own offers the size it shows;
    // 0 then stores "0" and leaves the grid as it is.
    {
        MenuWindow plain;
        plain.sp.setFontSize(-1, -1, 0);
        // The point size is cut to a whole number, as the prompt's default is compared with it as
        // integer text.
        const int shown = int(plain.view->cellFont(1, 1).pointSizeF());
        ASSERT_GT(shown, 0);
        presenter().reset();
        presenter().answerPrompt("0");
        RunSpreadMenuCommand(&plain.form, plain.view, 2, QString());
        EXPECT_EQ(presenter().last().defaultText, QString::number(shown));
        EXPECT_EQ(plain.stored("FontSize"), "0");
        EXPECT_DOUBLE_EQ(plain.sp.cellStyle(1, 1).fontSize, 0);
        DelFormIni("FrmProd_admin");
    }
    MenuWindow w;
    presenter().answerPrompt("15");
    RunSpreadMenuCommand(&w.form, w.view, 1, QString());
    EXPECT_EQ(presenter().last().text, "변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~100, 0:기본값)");
    EXPECT_EQ(presenter().last().title, "그리드의 줄높이 변경");
}

TEST(SpreadMenu, ResetDeletesTheLayoutFileOnYes)
{
    MenuWindow w;
    // Puts a value in the file first, so that it exists and its survival after No can be told from
    // its removal after Yes.
    ini::WritePrivateProfileString("FormPosition", "Left", "300", FormIniPath("FrmProd_admin"));
    // One scripted answer covers the first run; the second run finds none left and takes the box's
    // default button.
    presenter().answer({msg::vbNo});
    RunSpreadMenuCommand(&w.form, w.view, 3, QString());
    EXPECT_TRUE(QFileInfo::exists(FormIniPath("FrmProd_admin")));
    RunSpreadMenuCommand(&w.form, w.view, 3, QString());  // Yes is the default
    EXPECT_FALSE(QFileInfo::exists(FormIniPath("FrmProd_admin")));
    EXPECT_EQ(presenter().last().text,
              "초기화를 완료하였습니다.\n\n현재창을 닫고 다시 열어 주셔야 초기화된 형태가 제대로 보여집니다.");
}

TEST(SpreadMenu, SubTotalRowsAndOtherRowsToggleIndependently)
{
    MenuWindow w;
    // The tag "subtot" on the row-header cell (column 0) is what marks row 2 as a subtotal row.
    w.sp.setCellTag(0, 2, "subtot");
    // One character per row, H for hidden, so ".H.." means that row 2 alone is hidden.
    auto hidden = [&] {
        QString s;
        for (int r = 1; r <= 4; ++r) s += w.sp.rowHidden(r) ? 'H' : '.';
        return s;
    };
    RunSpreadMenuCommand(&w.form, w.view, 6, QString());
    EXPECT_EQ(hidden(), ".H..");
    // Command 7 flips the untagged rows 1, 3 and 4 and leaves row 2 hidden from before; the next 6
    // then brings back row 2 alone.
    RunSpreadMenuCommand(&w.form, w.view, 7, QString());
    EXPECT_EQ(hidden(), "HHHH");
    RunSpreadMenuCommand(&w.form, w.view, 6, QString());
    EXPECT_EQ(hidden(), "H.HH");

    // Without a tagged row, command 7 takes in all four rows, and a second run shows them again.
    MenuWindow plain;
    RunSpreadMenuCommand(&plain.form, plain.view, 7, QString());
    for (int r = 1; r <= 4; ++r) EXPECT_TRUE(plain.sp.rowHidden(r));
    RunSpreadMenuCommand(&plain.form, plain.view, 7, QString());
    for (int r = 1; r <= 4; ++r) EXPECT_FALSE(plain.sp.rowHidden(r));
}

TEST(SpreadMenu, HotKeysNeedExactlyCtrl)
{
    MenuWindow w;
    const int E = 'E', W = 'W', H = 'H';
    w.sp.setActiveCell(1, 2);
    // 2 is the Ctrl bit. With bit 1 or 4 added the key must do nothing: no hidden row, no list
    // box.
    SpreadHotKey(w.sp, E, 2 | 1);
    SpreadHotKey(w.sp, H, 2 | 4);
    EXPECT_FALSE(w.sp.rowHidden(2));
    EXPECT_TRUE(presenter().boxes().isEmpty());

    SpreadHotKey(w.sp, E, 2);
    EXPECT_TRUE(w.sp.rowHidden(2));
    // Rows 1 to 3 are now hidden, so it can be seen exactly which neighbour Ctrl+W brings back.
    w.sp.setRowHidden(1, true);
    w.sp.setRowHidden(3, true);
    w.sp.setActiveCell(1, 1);
    SpreadHotKey(w.sp, W, 2);  // row 1: only the row below
    EXPECT_FALSE(w.sp.rowHidden(2));
    w.sp.setRowHidden(2, true);
    w.sp.setActiveCell(1, 4);
    SpreadHotKey(w.sp, W, 2);  // last row: only the row above
    EXPECT_FALSE(w.sp.rowHidden(3));
    EXPECT_TRUE(w.sp.rowHidden(2));

    SpreadHotKey(w.sp, H, 2);
    EXPECT_EQ(presenter().last().title, "시트내 단축키 목록");
    EXPECT_EQ(presenter().last().text, " - Ctrl + H : 단축키 목록보기\n\n - Ctrl + F : 찾기\n\n - Ctrl + E : 행숨김\n\n"
                                       " - Ctrl + W : 행숨김 취소(아래/위행)");
}

TEST(SpreadMenu, ReallyEditNoRestoresTextAndColours)
{
    MenuWindow w;
    // Sets the background but no text colour, so the restore has to bring back both a set colour
    // and an unset one.
    w.sp.setBackColor(2, 3, RGBWin(1, 2, 3));
    w.sp.setText(2, 3, "새값");
    // The warning colours exist only while the question is open, so they are checked from inside
    // the box. The hook refers to w and is therefore cleared before w goes away.
    presenter().onBox = [&](const msg::BoxRequest&) {
        EXPECT_EQ(w.sp.cellStyle(2, 3).backColor, RGBWin(0, 80, 250));
        EXPECT_EQ(w.sp.cellStyle(2, 3).foreColor, RGBWin(255, 255, 128));
    };
    presenter().answer({msg::vbNo});
    EXPECT_FALSE(ReallyEdit(w.sp, "옛값", 2, 3, true));
    presenter().onBox = nullptr;
    EXPECT_EQ(presenter().last().text, "정말 수정하시겠습니까?\n이전 데이터: 옛값");
    EXPECT_EQ(w.sp.text(2, 3), "옛값");
    EXPECT_EQ(w.sp.cellStyle(2, 3).backColor, RGBWin(1, 2, 3));
    EXPECT_EQ(w.sp.cellStyle(2, 3).foreColor, kNoColor);

    w.sp.setText(2, 3, "새값");
    EXPECT_TRUE(ReallyEdit(w.sp, "옛값", 2, 3, true, "바꿀까요?"));  // Yes is the default here
    EXPECT_EQ(w.sp.text(2, 3), "새값");
    // These bits of the message box style pick the default button; zero means the first one, while
    // 0x100 would mean the second.
    EXPECT_EQ(presenter().last().style & 0xF00, 0) << "Yes as the default button";
}
