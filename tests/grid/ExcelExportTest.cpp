// The Excel export read back from the workbook: captions, numbers as numbers,
// Korean text, the total row's value; the empty and declined cases; the name
// of a second export in the same second; the file opened only after a write.
#include "grid/modExcel_sp.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include "ScriptedPresenter.h"
#include "XlsxRead.h"
#include "core/ui/MsgBox.h"
#include "platform/Launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::readSheet;

namespace {

// Grid row 0 holds the captions and rows 1 and 2 the data; the total row added last brings maxRows
// to 3.
struct ListGrid {
    Spread sp;
    ListGrid()
    {
        sp.setMaxCols(3);
        sp.setMaxRows(2);
        sp.setText(1, 0, QStringLiteral("코드"));
        sp.setText(2, 0, QStringLiteral("상호"));
        sp.setText(3, 0, QStringLiteral("금액"));
        // Column 3 alone is made numeric. That is why the export writes 1500 as a number while the
        // code 000123 stays text and keeps its leading zeros.
        SetSpreadNumCol(sp, 3, 0);
        const QStringList codes{"000123", "000124"}, names{"벨란상사", "똠방각하"}, amounts{"1500", "-20"};
        for (int r = 1; r <= 2; ++r) {
            // Grid rows count from 1 and the lists from 0, hence r - 1.
            sp.setText(1, r, codes[r - 1]);
            sp.setText(2, r, names[r - 1]);
            sp.setText(3, r, amounts[r - 1]);
        }
        // The total comes after the data is in place: its label lands in column 2 of row 3, and
        // the formula in column 3 gives 1500 + (-20) = 1480.
        AddTotalRow(sp, 2, true, QStringLiteral("[합 계]"), 0);
        SetTotalFormula(sp, 3);
    }
};

struct LaunchLog {
    QStringList opened;
    LaunchLog()
    {
        launcher::setStandIn([this](const launcher::Request& r) {
            opened << r.target;
            return true;
        });
    }
    ~LaunchLog() { launcher::setStandIn(nullptr); }
};

} // namespace

TEST(ExcelExport, WritesCaptionsNumbersKoreanAndTotalThenOpens)
{
    ListGrid g;
    LaunchLog launches;
    // Fixes the clock so the file name is predictable: 2026-03-04 09:05:07 becomes
    // Exp260304_090507.
    setExcelExportNowForTests(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    const QString path = ExportToExcelFile(g.sp);
    ASSERT_EQ(path, ExcelExportDir() + "/Exp260304_090507.xlsx");
    EXPECT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text,
              "엑셀로 자료를 내보내기 하시겠습니까?\n\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\n"
              "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");
    EXPECT_EQ(launches.opened, QStringList{path});

    const auto cells = readSheet(path);
    // Sheet rows sit one below grid rows: captions from grid row 0 land in row 1, and the total
    // from grid row 3 in row 4.
    EXPECT_EQ(cells.value("A1").value, "코드");
    EXPECT_EQ(cells.value("C1").value, "금액");
    EXPECT_EQ(cells.value("A2").value, "000123");
    EXPECT_FALSE(cells.value("A2").number) << "codes stay text";
    EXPECT_EQ(cells.value("B3").value, "똠방각하");
    EXPECT_TRUE(cells.value("C2").number);
    EXPECT_EQ(cells.value("C3").value, "-20");
    EXPECT_EQ(cells.value("B4").value, "[합 계]");
    EXPECT_TRUE(cells.value("C4").number);
    // The cell carries the formula's result, not its text.
    EXPECT_EQ(cells.value("C4").value, "1480");

    // The grid itself is untouched.
    EXPECT_EQ(g.sp.maxRows(), 3);
    EXPECT_EQ(g.sp.text(1, 1), "000123");
    EXPECT_FALSE(g.sp.formula(3, 3).isEmpty());

    // A second export in the same second gets its own name.
    const QString second = ExportToExcelFile(g.sp, "Sheet1", true, true, false, false, true);
    EXPECT_EQ(second, ExcelExportDir() + "/Exp260304_090507_2.xlsx");
    EXPECT_EQ(launches.opened.size(), 1);
    setExcelExportNowForTests(QDateTime());
}

TEST(ExcelExport, EmptyGridAndDeclinedWriteNothing)
{
    LaunchLog launches;
    Spread empty;
    empty.setMaxCols(2);
    // Five rows without any text still count as no data; the row count alone does not make a grid
    // exportable.
    empty.setMaxRows(5);
    EXPECT_EQ(ExportToExcelFile(empty), "");
    EXPECT_EQ(presenter().last().text, "엑셀로 보낼 데이터가 없습니다.\n자료 검색후 엑셀로 보내세요.");
    // The folder itself must not be created either, which presumes it is absent when the test
    // starts.
    EXPECT_FALSE(QFileInfo::exists(ExcelExportDir()));

    ListGrid g;
    presenter().answer({msg::vbNo});
    EXPECT_EQ(ExportToExcelFile(g.sp), "");
    EXPECT_FALSE(QFileInfo::exists(ExcelExportDir()));
    EXPECT_TRUE(launches.opened.isEmpty());
}

TEST(ExcelExport, FailedWriteWarnsAndOpensNothing)
{
    LaunchLog launches;
    ListGrid g;
    // A sheet name with characters a workbook refuses makes the write fail.
    EXPECT_EQ(ExportToExcelFile(g.sp, "bad[name]", true, true), "");
    // Stops the test here if boxes are lacking, since the next line indexes the list.
    ASSERT_GE(presenter().boxes().size(), 2);
    EXPECT_TRUE(presenter().boxes()[0].text.contains("ExportToExcelFile"));
    EXPECT_EQ(presenter().last().text, "엑셀로 내보내기에 실패했습니다.");
    EXPECT_TRUE(launches.opened.isEmpty());
    // A missing folder also lists as empty, so this only demands that no file is left behind.
    EXPECT_TRUE(QDir(ExcelExportDir()).entryList(QDir::Files).isEmpty());
}

TEST(ExcelExport, TwoHeaderRowsBecomeTwoSheetRowsWithTheirBlocksMerged)
{
    LaunchLog launches;
    Spread sp;
    sp.setMaxCols(4);
    sp.setMaxRows(1);
    sp.setColHeaderRows(2);
    sp.setColHeaderText(1, 0, QStringLiteral("사업장명"));
    // Arguments are column, header row, columns wide, rows high: 1, 0, 1, 2 becomes A1:A2, and 2,
    // 0, 3, 1 below becomes B1:D1.
    sp.addColHeaderSpan(1, 0, 1, 2);
    sp.setColHeaderText(2, 0, QStringLiteral("면세"));
    sp.addColHeaderSpan(2, 0, 3, 1);
    for (int c = 2; c <= 4; ++c) sp.setColHeaderText(c, 1, QStringList{"매입", "매출", "차액"}.at(c - 2));
    sp.setText(1, 1, QStringLiteral("벨란상사"));
    sp.setText(2, 1, QStringLiteral("100"));
    const QString path = ExportToExcelFile(sp, "Sheet1", true, true, false, false, true);
    ASSERT_FALSE(path.isEmpty());
    const auto cells = readSheet(path);
    EXPECT_EQ(cells.value("A1").value, "사업장명");
    EXPECT_EQ(cells.value("B1").value, "면세");
    EXPECT_EQ(cells.value("B2").value, "매입");
    EXPECT_EQ(cells.value("D2").value, "차액");
    // Two header rows push the first data row down to sheet row 3.
    EXPECT_EQ(cells.value("A3").value, "벨란상사");
    EXPECT_EQ(cells.value("B3").value, "100");
    // Merges are checked in the sheet's raw XML, as the cell map is used only for values.
    const QByteArray sheet = testsupport::zipEntry(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:A2\"/>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"B1:D1\"/>"));
}
