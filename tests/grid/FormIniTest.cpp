// Layout files: a window's place, state and grid shape saved and restored,
// untouched when nothing moved, and the report-column choice window.
#include "grid/FrmSprRPTCol.h"
#include "grid/SpreadView.h"
#include "grid/modFormIni.h"

#include "ScriptedPresenter.h"
#include "core/ui/MsgBox.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QCheckBox>
#include <gtest/gtest.h>

using namespace spread;
using testsupport::presenter;

namespace {

// The object names decide where the layout goes: the form's name gives the file and the grid's
// name starts the section names, so a second LayoutWindow reads what the first one saved. The view
// is a child of the form, which deletes it. sp is bound through view, so view must stay declared
// before it.
struct LayoutWindow {
    QWidget form;
    SpreadView* view;
    Spread& sp;
    explicit LayoutWindow(int cols = 3)
        : view(new SpreadView(&form)), sp(view->spread())
    {
        form.setObjectName(QStringLiteral("FrmCust_admin"));
        view->setObjectName(QStringLiteral("spList"));
        sp.setMaxCols(cols);
        sp.setMaxRows(5);
        for (int c = 1; c <= cols; ++c) sp.setColWidth(c, 10);
        sp.setRowHeight(-1, 12);
        form.setGeometry(50, 60, 400, 300);
    }
    QString file() const { return FormIniPath(QStringLiteral("FrmCust_admin")); }
    // The default is an empty string, so "" means that the key or the whole file is missing.
    QString read(const QString& section, const QString& key) const
    {
        return ini::GetPrivateProfileString(section, key, QString(), file());
    }
};

} // namespace

TEST(FormIni, SavedLayoutRestoresPlaceColumnsFontAndRowHeight)
{
    {
        LayoutWindow w;
        w.form.show();
        FormLayout layout;
        // load comes before the changes because save goes by the place found here; a window that
        // has not moved since is not written.
        layout.load(&w.form);
        EXPECT_FALSE(QFileInfo::exists(w.file())) << "loading never creates the file";
        layout.watchColWidths(&w.form, w.view);
        w.sp.setColWidth(2, 22.5);
        // The width is set in code, so the signal is emitted by hand for watchColWidths to see the
        // change.
        emit w.sp.ColWidthChange(2, 2);
        SaveSpreadIni_Gn(&w.form, w.view, QStringLiteral("FontSize"), QStringLiteral("14"));
        SaveSpreadIni_Gn(&w.form, w.view, QStringLiteral("RowHeight"), QStringLiteral("15"));
        w.form.move(100, 120);
        w.form.resize(500, 350);
        layout.save();
        EXPECT_EQ(w.read("FormPosition", "WindowState"), "0");
        // Positions and sizes are stored at 15 units to the pixel: 100 x 15 = 1500 and 500 x 15 =
        // 7500.
        EXPECT_EQ(w.read("FormPosition", "Left"), "1500");
        EXPECT_EQ(w.read("FormPosition", "Width"), "7500");
        EXPECT_EQ(w.read("spList_ColsWidth", "2"), "22.5");
    }
    LayoutWindow w;
    LoadFormIni(&w.form, false);
    EXPECT_EQ(w.form.pos(), QPoint(100, 120));
    EXPECT_EQ(w.form.size(), QSize(500, 350));
    EXPECT_DOUBLE_EQ(w.sp.colWidth(2), 22.5);
    EXPECT_DOUBLE_EQ(w.sp.colWidth(1), 10) << "a column without a key keeps its design width";
    EXPECT_DOUBLE_EQ(w.sp.cellStyle(3, 4).fontSize, 14);
    // Row 0 is the header row; it takes the saved font size as well, and its height comes out 2
    // above the saved 15.
    EXPECT_DOUBLE_EQ(w.sp.cellStyle(2, 0).fontSize, 14);
    EXPECT_DOUBLE_EQ(w.sp.rowHeight(3), 15);
    EXPECT_DOUBLE_EQ(w.sp.rowHeight(0), 17);
}

TEST(FormIni, UnmovedWindowLeavesFileAlone)
{
    LayoutWindow w;
    w.form.show();
    FormLayout layout;
    layout.load(&w.form);
    layout.save();
    EXPECT_FALSE(QFileInfo::exists(w.file()));
}

TEST(FormIni, MinimisedWritesNothingMaximisedOnlyTheState)
{
    LayoutWindow w;
    // Left is written beforehand, so the file exists and a save that touched the position would
    // show. The minimised save comes first, while WindowState is still missing; after the
    // maximised one its key would already hold "2".
    ini::WritePrivateProfileString("FormPosition", "Left", "3000", w.file());
    w.form.show();
    w.form.setWindowState(Qt::WindowMinimized);
    SaveFormIni(&w.form);
    EXPECT_EQ(w.read("FormPosition", "WindowState"), "");

    w.form.setWindowState(Qt::WindowMaximized);
    SaveFormIni(&w.form);
    EXPECT_EQ(w.read("FormPosition", "WindowState"), "2");
    EXPECT_EQ(w.read("FormPosition", "Left"), "3000") << "the old position stays";

    LayoutWindow again;
    LoadFormIni(&again.form, false);
    EXPECT_TRUE(again.form.windowState() & Qt::WindowMaximized);
}

TEST(FormIni, LoadIgnoresBadValuesAndExtraColumns)
{
    LayoutWindow w(2);
    const QString f = w.file();
    // Zero, a negative and a non-number are refused here, each leaving the design value: 50, 60
    // and 400.
    ini::WritePrivateProfileString("FormPosition", "Left", "0", f);
    ini::WritePrivateProfileString("FormPosition", "Top", "-150", f);
    ini::WritePrivateProfileString("FormPosition", "Width", "abc", f);
    ini::WritePrivateProfileString("spList_ColsWidth", "1", "12.3456789123", f);  // cut to nine characters
    ini::WritePrivateProfileString("spList_ColsWidth", "3", "40", f);             // no such column
    // A stored size of 0 changes nothing: the rows stay at 12 and the cell keeps 0, its value when
    // no font size is set.
    ini::WritePrivateProfileString("spList_General", "FontSize", "0", f);
    ini::WritePrivateProfileString("spList_General", "RowHeight", "0", f);
    LoadFormIni(&w.form, false);
    EXPECT_EQ(w.form.pos(), QPoint(50, 60));
    EXPECT_EQ(w.form.width(), 400);
    EXPECT_DOUBLE_EQ(w.sp.colWidth(1), 12.345678);
    EXPECT_EQ(w.sp.maxCols(), 2);
    EXPECT_DOUBLE_EQ(w.sp.rowHeight(2), 12);
    EXPECT_DOUBLE_EQ(w.sp.cellStyle(1, 1).fontSize, 0);

    DelFormIni(QStringLiteral("FrmCust_admin"));
    EXPECT_FALSE(QFileInfo::exists(f));
    DelFormIni(QStringLiteral("FrmCust_admin"));  // a missing file is no error
    EXPECT_TRUE(presenter().boxes().isEmpty());
}

TEST(FormIni, ColumnWidthOfHiddenGridIsNotSaved)
{
    LayoutWindow w;
    // The form is never shown, so its grid is not visible and the width is dropped before a file
    // is made.
    SaveColWidthIni(&w.form, w.view, 1);
    EXPECT_FALSE(QFileInfo::exists(w.file()));
}

TEST(FrmSprRPTColTest, ListsVisibleColumnsAndSavesTheChoice)
{
    LayoutWindow w(4);
    const QStringList heads{"코드", "상호", "숨김", "전화"};
    for (int c = 1; c <= 4; ++c) w.sp.setText(c, 0, heads[c - 1]);
    w.sp.setColHidden(3, true);

    FrmSprRPTCol dlg;
    dlg.SetParam(&w.form, w.view);
    ASSERT_EQ(dlg.List1->count(), 3);
    EXPECT_EQ(dlg.List1->item(2)->text(), "전화");
    // The hidden column has no item, so list position and column number part from there on:
    // position 2 is column 4. itemColumn gives the column, which is also the key in the file.
    EXPECT_EQ(FrmSprRPTCol::itemColumn(dlg.List1->item(2)), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.List1->item(i)->checkState(), Qt::Checked) << "no file: all ticked";

    dlg.show();
    dlg.List1->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(dlg.changed());
    // The answer is queued before the click, since the click raises the question.
    presenter().answer({msg::vbNo});
    dlg.cmdClose->click();
    EXPECT_TRUE(dlg.isVisible()) << "No keeps the unsaved choice open";
    EXPECT_EQ(presenter().last().text, "수정된 내용이 저장되지 않았습니다. 그래도, 닫으시겠습니까?");

    dlg.cmdSave->click();
    // Saving closes the window without asking again, as the last box shown is this notice.
    EXPECT_EQ(presenter().last().text, "저장을 완료하였습니다.");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(w.read("spList_RPTCOL", "2"), "0");
    EXPECT_EQ(w.read("spList_RPTCOL", "4"), "1");
    EXPECT_EQ(w.read("spList_RPTCOL", "3"), "") << "hidden columns are not written";

    // "0x" still reads as unticked, so the value is not simply compared with "0".
    ini::WritePrivateProfileString("spList_RPTCOL", "4", "0x", w.file());
    ini::DeletePrivateProfileEntry("spList_RPTCOL", "1", w.file());
    FrmSprRPTCol again;
    again.SetParam(&w.form, w.view);
    EXPECT_EQ(again.List1->item(0)->checkState(), Qt::Checked) << "a missing key counts as ticked";
    EXPECT_EQ(again.List1->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.List1->item(2)->checkState(), Qt::Unchecked);
    again.chkAll->click();
    EXPECT_EQ(again.List1->item(1)->checkState(), Qt::Checked);
}

TEST(FormIni, AChildWindowKeepsThePlaceOfItsFrameInTheClientArea)
{
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("FrmRPT_cashbook"));
    QMdiSubWindow* frame = area.addSubWindow(form);
    frame->setGeometry(30, 45, 600, 450);
    form->show();
    FormLayout layout;
    layout.load(form);
    frame->move(60, 90);
    layout.save();
    const QString file = FormIniPath(QStringLiteral("FrmRPT_cashbook"));
    // The place is that of the subwindow frame, not of the form inside it: 60 x 15 = 900, 90 x 15
    // = 1350 and 600 x 15 = 9000.
    EXPECT_EQ(ini::GetPrivateProfileString("FormPosition", "Left", QString(), file), "900");
    EXPECT_EQ(ini::GetPrivateProfileString("FormPosition", "Top", QString(), file), "1350");
    EXPECT_EQ(ini::GetPrivateProfileString("FormPosition", "Width", QString(), file), "9000");

    // Moved away first, so that the geometry checked below has to come from the file.
    frame->setGeometry(0, 0, 300, 200);
    LoadFormIni(form, false);
    EXPECT_EQ(frame->geometry(), QRect(60, 90, 600, 450));
}
