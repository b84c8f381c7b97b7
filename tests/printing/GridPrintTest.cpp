// Grid printing end to end: SpreadPreview with the stored settings, the
// paginator's pages on the PDF device (pdftotext -bbox), the print dialog,
// the page set-up and the header / footer editor.
#include "GridPreviewStandIn.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "PrintPlacement.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"
#include "core/AppState.h"
#include "core/text/Today.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/SettingsStore.h"
#include "printing/PrintFonts.h"
#include "printing/FrmSPPrint_HeaderFooter.h"
#include "printing/FrmSPPrint_PageSetup.h"
#include "printing/FrmSPPrint_PrintDlg.h"
#include "printing/FrmSPPrint_Preview.h"
#include "printing/SpreadPrintLayout.h"
#include "printing/cFpPreview.h"
#include "printing/modVBPrint.h"
#include "printing/modSpreadPrint.h"

#include <QCheckBox>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace printing;
using testsupport::GridPreviewStandIn;
using testsupport::presenter;

namespace {

// The window name passed to SpreadPreview is also the section of the settings store, so store()
// and stored() below reach the same values that the print reads. A test that prints under another
// window name reads a different section.
const QString kWindow = QStringLiteral("FrmCust_admin");

// A list of `rows` rows: code, name (without blanks, so each is one PDF word), amount.
std::unique_ptr<spread::Spread> makeList(int rows, int cols = 3)
{
    auto sp = std::make_unique<spread::Spread>();
    sp->setMaxCols(cols);
    sp->setMaxRows(rows);
    // Row 0 holds the column captions; the data rows count from 1, as do the columns.
    for (int c = 1; c <= cols; ++c) sp->setText(c, 0, QStringLiteral("열%1").arg(c));
    // Column 3 is a number column with thousands separators, so the plain text "120000" set below
    // for row 120 is looked for in the PDF as "120,000".
    sp->setNumberType(3, -1, 0, true, -1e12, 1e12, true);
    for (int r = 1; r <= rows; ++r) {
        // Codes are padded to four digits, so row 5 is "C0005" and no code up to row 9999 is part
        // of another one.
        sp->setText(1, r, QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0')));
        sp->setText(2, r, QStringLiteral("품목%1").arg(r));
        if (cols >= 3) sp->setText(3, r, QString::number(r * 1000));
        // The further columns carry their column and row in the text: "x14y1" is column 14 of row
        // 1. A search for "x4y" therefore matches whatever cell of column 4 was printed.
        for (int c = 4; c <= cols; ++c) sp->setText(c, r, QStringLiteral("x%1y%2").arg(c).arg(r));
    }
    return sp;
}

struct Fixture : ::testing::Test {
    testsupport::PrinterStandIn printersList;
    GridPreviewStandIn preview;
    // The built footer contains today's date. Fixing it lets the tests look for the literal
    // "출력일:2024.03.05" on whatever day they run.
    TodayOverride today{QDate(2024, 3, 5)};
    cFpPreview fp;

    // Without a name SpreadPreview reports a message, which would show up in the tests that
    // compare the presenter's texts. The name is also the first half of the settings' application
    // key.
    void SetUp() override { fp.SetAppName(g_sAppName); }

    // Calls SpreadPreview with margins of half an inch on all sides, which is 36 pt in the PDF and
    // 720 twips in the job. The defaults are a caller that offers fit to page (scaling 1), a built
    // footer, upright paper and a preview. The result is true when something was printed, and
    // false when the preview was closed or the device failed.
    bool print(const spread::Spread& sp, int scaling = 1, bool foot = true, const QString& footText = QString(),
               int orientation = 1, bool skip = false)
    {
        return fp.SpreadPreview(sp, kWindow, QStringLiteral("거래처리스트"), QStringLiteral("벨란상사"),
                                QStringLiteral("(매출처)"), orientation, 0.5, 0.5, 0.5, 0.5, foot, scaling, footText, skip);
    }
    // Reads the most recently written file again at each call, so a test that prints several times
    // has to call it after the print it means.
    testsupport::PdfText printed() const { return testsupport::ReadPdfText(printersList.lastFile()); }
    // The "<missing>" default keeps a key that was never written apart from one stored with an
    // empty value.
    QString stored(const QString& key) const
    {
        return settings::GetSetting(g_sAppName + QStringLiteral("_PritSetUp"), kWindow, key, QStringLiteral("<missing>"));
    }
    // Writes to the section that SpreadPreview reads, so it has to run before the print that
    // should see the value. The value stays for later prints of the same test.
    void store(const QString& key, const QString& value)
    {
        settings::SaveSetting(g_sAppName + QStringLiteral("_PritSetUp"), kWindow, key, value);
    }
    // The page each of the texts is printed on (0 when it is not printed).
    int pageOf(const testsupport::PdfText& pdf, const QString& text) const
    {
        const auto* w = pdf.find(text);
        return w ? w->page : 0;
    }
};

using GridPrint = Fixture;

} // namespace

TEST_F(GridPrint, FirstPrintUsesTheCallersDefaultsAndRepeatsHeadersOnEveryPage)
{
    auto sp = makeList(120);
    // The answer is queued before the print, because SpreadPreview returns only after the preview
    // has been dealt with. Without a queued answer the preview counts as closed and nothing is
    // printed.
    preview.answer({GridPreviewStandIn::Print});
    EXPECT_TRUE(print(*sp));
    ASSERT_EQ(preview.shown().size(), 1);
    EXPECT_EQ(preview.shown()[0].zoom, 8);   // "Page Height"
    // The page count comes from the preview and is then compared with the PDF, so the test does
    // not depend on how many rows fit on a page. It does require at least two pages, as one page
    // could not show that headers repeat.
    const int pages = preview.shown()[0].pages;
    EXPECT_GE(pages, 2);
    EXPECT_EQ(preview.shown()[0].label, QStringLiteral("Page 1 of %1").arg(pages));

    const testsupport::PdfText pdf = printed();
    ASSERT_EQ(pdf.pages, pages);
    const double w = pdf.pageWidth;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const auto* title = pdf.find(QStringLiteral("거래처리스트"), p);
        ASSERT_NE(title, nullptr);
        // The title's box is centred when the middle of its left and right edges is half the page
        // width; 1 pt is allowed for rounding and glyph bearings.
        EXPECT_NEAR((title->xMin + title->xMax) / 2, w / 2, 1.0);   // centred
        EXPECT_NEAR(title->yMin, 36, 4);                           // from the top margin
        const auto* left = pdf.find(QStringLiteral("벨란상사"), p);
        ASSERT_NE(left, nullptr);
        // Half an inch of left margin is 36 pt.
        EXPECT_NEAR(left->xMin, 36, 1.0);
        ASSERT_NE(pdf.find(QStringLiteral("열2"), p), nullptr);   // the column headers again
        ASSERT_NE(pdf.find(QStringLiteral("Page:%1").arg(p), p), nullptr);
        ASSERT_NE(pdf.find(QStringLiteral("출력일:2024.03.05"), p), nullptr);
        // The grid starts below the header.
        EXPECT_GT(pdf.find(QStringLiteral("열2"), p)->yMin, left->yMax);
    }
    // Every row once, in order, with its row header.
    for (int r : {1, 60, 120}) EXPECT_NE(pdf.find(QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0'))), nullptr) << r;
    // "품목77" is contained in one name alone among 120 rows, since a longer match would need row
    // 770 or above. A row printed on two pages would give two hits.
    EXPECT_EQ(pdf.containing(QStringLiteral("품목77")).size(), 1);
    // Row 120 holds 120 x 1000, and the comma shows that the printed text went through the number
    // format of column 3.
    EXPECT_NE(pdf.find(QStringLiteral("120,000")), nullptr);
}

TEST_F(GridPrint, HiddenRowsAndColumnsAreLeftOutAndPageBreaksHonoured)
{
    auto sp = makeList(30, 4);
    sp->setRowHidden(5, true);
    sp->setColHidden(4, true);
    // The break belongs to the row that follows it: row 20 opens the second page, so row 19 is the
    // last one on page 1.
    sp->setRowPageBreak(20, true);
    preview.answer({GridPreviewStandIn::Print});
    ASSERT_TRUE(print(*sp));
    const testsupport::PdfText pdf = printed();
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pageOf(pdf, QStringLiteral("C0005")), 0);
    EXPECT_TRUE(pdf.containing(QStringLiteral("x4y")).isEmpty());
    EXPECT_TRUE(pdf.containing(QStringLiteral("열4")).isEmpty());
    EXPECT_EQ(pageOf(pdf, QStringLiteral("C0019")), 1);
    EXPECT_EQ(pageOf(pdf, QStringLiteral("C0020")), 2);

    // A job with nothing but the grid set gives the same split, which places the break in
    // LayoutGridPages itself and not in the preview or the printer. The start rows are those of
    // the grid: page 1 begins at row 1, page 2 at row 20.
    SpreadPrintJob job;
    job.grid = sp.get();
    const GridLayout L = LayoutGridPages(job);
    EXPECT_EQ(L.pageStartRows(), (QVector<int>{1, 20}));
}

TEST_F(GridPrint, FitToPageScalesTheColumnsToTheWidthWhereTheCallerOffersIt)
{
    auto sp = makeList(10, 14);
    // Fourteen columns of 96 pt make 1344 pt, so without scaling they have to spill over to
    // further pages.
    for (int c = 1; c <= 14; ++c) sp->setColWidth(c, 12);   // 96 pt each: far wider than the page

    struct Case {
        int scaling;
        const char* stored;
        bool fits;
    };
    // The first case stores nothing and shows that the box is off by default; it must run first
    // because a stored value stays for the cases after it. The second stores "1" and fits. The
    // third has the same stored "1", but the caller passes scaling 0, and that overrides the
    // setting.
    const Case cases[] = {{1, nullptr, false}, {1, "1", true}, {0, "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaling);
        if (c.stored) store(QStringLiteral("CheckBox_7"), QString::fromLatin1(c.stored));
        preview.answer({GridPreviewStandIn::Print});
        ASSERT_TRUE(print(*sp, c.scaling));
        const testsupport::PdfText pdf = printed();
        if (c.fits) {
            EXPECT_EQ(pdf.pages, 1);
            const auto* last = pdf.find(QStringLiteral("x14y1"));
            ASSERT_NE(last, nullptr);
            // The right edge of the last column may reach the right margin, which is 36 pt from
            // the paper's edge, with half a point for rounding.
            EXPECT_LE(last->xMax, pdf.pageWidth - 36 + 0.5);
        } else {
            EXPECT_GT(pdf.pages, 1);
            // Columns that do not fit go on further pages, each with its own headers.
            EXPECT_EQ(pageOf(pdf, QStringLiteral("x14y1")), pdf.pages);
            // The code column is on the first page while column 14 is on the last one, so the
            // split runs from left to right.
            EXPECT_NE(pdf.find(QStringLiteral("C0001"), 1), nullptr);
        }
    }
}

TEST_F(GridPrint, AMergedBlockShowsItsTextAgainAfterAPageBreak)
{
    auto sp = makeList(30);
    // Rows 1 to 15 form one block and rows 16 to 30 the next. With the break at row 10, page 1
    // shows rows 1 to 9 of the first block, and page 2 shows its rows 10 to 15 followed by the
    // whole second block.
    for (int r = 1; r <= 30; ++r) sp->setText(1, r, r <= 15 ? QStringLiteral("그룹가") : QStringLiteral("그룹나"));
    sp->setColMerge(1, true);
    sp->setRowPageBreak(10, true);   // inside the first block
    preview.answer({GridPreviewStandIn::Print});
    ASSERT_TRUE(print(*sp));
    const testsupport::PdfText pdf = printed();
    ASSERT_EQ(pdf.pages, 2);
    QList<int> firstGroup, secondGroup;
    // Collects the page of each occurrence in word order. The list {1, 2} thus proves two things
    // at once: the text is printed once for each part of the block, and the part after the break
    // is not left blank.
    for (const auto& w : pdf.words) {
        if (w.text == QStringLiteral("그룹가")) firstGroup << w.page;
        if (w.text == QStringLiteral("그룹나")) secondGroup << w.page;
    }
    EXPECT_EQ(firstGroup, (QList<int>{1, 2}));   // once per page, not once per row
    EXPECT_EQ(secondGroup, (QList<int>{2}));
    // On page 2 the repeated text stands in the block of rows 10 to 15, above "그룹나".
    EXPECT_LT(pdf.find(QStringLiteral("그룹가"), 2)->yMin, pdf.find(QStringLiteral("그룹나"), 2)->yMin);
    EXPECT_EQ(sp->maxCols(), 3);   // the grid itself is untouched
}

TEST_F(GridPrint, FooterFollowsTheCallerAndTheFooterOption)
{
    auto sp = makeList(5);
    preview.answer({GridPreviewStandIn::Print});
    // With foot false the caller asks for no footer at all, so neither page number nor date is
    // built.
    ASSERT_TRUE(print(*sp, 1, false));
    EXPECT_TRUE(printed().containing(QStringLiteral("Page:")).isEmpty());

    preview.answer({GridPreviewStandIn::Print});
    // The caller's footer text may hold several lines parted by CR LF. They print above the line
    // with the page number, in their order.
    ASSERT_TRUE(print(*sp, 1, true, QStringLiteral("첫째줄\r\n둘째줄")));
    testsupport::PdfText pdf = printed();
    const auto* l1 = pdf.find(QStringLiteral("첫째줄"));
    const auto* l2 = pdf.find(QStringLiteral("둘째줄"));
    const auto* page = pdf.find(QStringLiteral("Page:1"));
    ASSERT_TRUE(l1 && l2 && page);
    EXPECT_LT(l1->yMin, l2->yMin);
    EXPECT_LT(l2->yMin, page->yMin);
    // The footer is measured up from the bottom margin of 36 pt, so added lines move its top
    // upwards and leave its last line where it was.
    EXPECT_NEAR(page->yMax, pdf.pageHeight - 36, 3);   // the footer ends at the bottom margin

    // Option 8 off prints no footer; the dialog's box brings the built footer back.
    store(QStringLiteral("CheckBox_8"), QStringLiteral("0"));
    preview.answer({GridPreviewStandIn::Print});
    ASSERT_TRUE(print(*sp));
    EXPECT_TRUE(printed().containing(QStringLiteral("Page:")).isEmpty());
    preview.answer({GridPreviewStandIn::Print});
    // The click runs inside the print dialog before the job is sent, so it must change the current
    // job as well as the setting: the footer is back in this very print.
    preview.onDialog = [](FrmSPPrint_PrintDlg& d) { d.Check1[OptFooter]->click(); };
    ASSERT_TRUE(print(*sp));
    EXPECT_NE(printed().find(QStringLiteral("Page:1")), nullptr);
    // The box writes its new state to the settings, so the next print of this window starts with
    // the footer on.
    EXPECT_EQ(stored(QStringLiteral("CheckBox_8")), QStringLiteral("1"));
}

TEST_F(GridPrint, ClosingThePreviewPrintsNothingAndSkippingItPrintsAtOnce)
{
    auto sp = makeList(70);
    // No answer is queued, so the preview is closed without printing: the result is false and no
    // file is written.
    EXPECT_FALSE(print(*sp));
    EXPECT_TRUE(printersList.files().isEmpty());
    // The last argument skips the preview. The window count below therefore stays at 1, from the
    // first call, while the 70 rows still print on two pages.
    EXPECT_TRUE(print(*sp, 1, true, QString(), 1, true));
    EXPECT_EQ(preview.shown().size(), 1);   // no window the second time
    EXPECT_EQ(printed().pages, 2);
}

TEST_F(GridPrint, AListPrintedOnThePdfDeviceSaysWhereTheFileWent)
{
    auto sp = makeList(5);
    ASSERT_TRUE(print(*sp, 1, true, QString(), 1, true));
    // On the PDF device the user would not know the file's place, so the message naming it is
    // expected, and no other text with it.
    EXPECT_EQ(presenter().texts(), printersList.pdfSaved());
    presenter().reset();
    testsupport::PrinterStandIn laser({QStringLiteral("Laser")});
    ASSERT_TRUE(print(*sp, 1, true, QString(), 1, true));
    EXPECT_TRUE(presenter().texts().isEmpty());
}

TEST_F(GridPrint, SettingsAreReadPerWindow)
{
    // Margins are stored in inches and held in the job as twips, 1440 to the inch: "0.5" becomes
    // 720 and "1" becomes 1440. The stored left margin wins over the 0.5 that print() passes.
    store(QStringLiteral("PrintMarginTop"), QStringLiteral("0.5"));
    store(QStringLiteral("PrintMarginLeft"), QStringLiteral("1"));
    store(QStringLiteral("PrintOrientation"), QStringLiteral("2"));
    store(QStringLiteral("PrintZoomType"), QStringLiteral("99"));   // outside the list: the default
    store(QStringLiteral("CheckBox_0"), QStringLiteral("0"));
    auto sp = makeList(5);
    int marginTop = 0, marginLeft = 0, orientation = 0;
    bool colHeaders = true;
    // The job is looked at while the preview is open, through g_oPrintJob, and its values are
    // copied out so that they can be checked after the call has returned.
    preview.onShow = [&](FrmSPPrint_Preview&) {
        marginTop = g_oPrintJob->marginTop;
        marginLeft = g_oPrintJob->marginLeft;
        orientation = g_oPrintJob->orientation;
        colHeaders = g_oPrintJob->colHeaders;
    };
    // The result is not looked at: no answer is queued, and the test is about the settings that
    // reached the job.
    print(*sp);
    EXPECT_EQ(marginTop, 720);
    EXPECT_EQ(marginLeft, 1440);
    EXPECT_EQ(orientation, 2);
    EXPECT_FALSE(colHeaders);
    EXPECT_EQ(preview.shown()[0].zoom, 8);
    // Another window keeps its own settings.
    preview.onShow = [&](FrmSPPrint_Preview&) { marginLeft = g_oPrintJob->marginLeft; };
    // Nothing is stored for this window name, so the caller's values apply. The first of the four
    // margins is the left one: 0.25 x 1440 = 360 twips.
    fp.SpreadPreview(*sp, QStringLiteral("FrmOffice_admin"), QString(), QString(), QString(), 1, 0.25, 0.5, 0.5, 0.5, true, 1,
                     QString(), false);
    EXPECT_EQ(marginLeft, 360);
}

TEST_F(GridPrint, PageSetUpShowsAndStoresInches)
{
    auto sp = makeList(5);
    store(QStringLiteral("PrintMarginLeft"), QStringLiteral("0.25"));
    preview.onShow = [](FrmSPPrint_Preview& w) {
        {
            // The dialog lives in a block of its own, so it is gone before the preview and the job
            // are checked. What they show then was handed over by OK and is not read from the
            // dialog.
            FrmSPPrint_PageSetup setup(&w);
            EXPECT_EQ(setup.pagemargin[0]->text(), QStringLiteral("0.25"));   // 360 twips
            EXPECT_TRUE(setup.porientation[0]->isChecked());
            EXPECT_EQ(setup.Combo1->currentText(), QStringLiteral("Page Height"));
            showActive(&setup);
            // Only the first digit typed: left, it reads 1.00.
            setup.pagemargin[2]->setFocus();
            setup.pagemargin[2]->clear();
            QTest::keyClicks(setup.pagemargin[2], QStringLiteral("1"));
            // Moving the focus to the next field makes the top margin lose it, and that is when
            // the typed "1" is rewritten as "1.00". Setting the text from code would not take this
            // path, hence the key clicks.
            setup.pagemargin[3]->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(setup.pagemargin[2]->text(), QStringLiteral("1.00"));
            // The fields are left, right and top for indexes 0, 1 and 2, as the stored keys
            // checked after the print show.
            setup.pagemargin[1]->setText(QStringLiteral("0.50"));
            setup.porientation[1]->setChecked(true);
            setup.Combo1->setCurrentIndex(12);
            setup.OK->click();
        }
        EXPECT_EQ(w.fpSpreadPreview1->zoomIndex(), 12);   // the new zoom shows at once
        // One inch typed is 1440 twips in the job. OK changes the open job too, not just the
        // settings for the next print.
        EXPECT_EQ(g_oPrintJob->marginTop, 1440);
        EXPECT_EQ(g_oPrintJob->orientation, 2);
    };
    print(*sp);
    // The stored form drops trailing zeros: "1.00" in the field is saved as "1" and "0.50" as
    // "0.5".
    EXPECT_EQ(stored(QStringLiteral("PrintMarginTop")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("PrintMarginRight")), QStringLiteral("0.5"));
    EXPECT_EQ(stored(QStringLiteral("PrintMarginLeft")), QStringLiteral("0.25"));
    EXPECT_EQ(stored(QStringLiteral("PrintOrientation")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("PrintZoomType")), QStringLiteral("12"));

    // With fit to page the orientation and margins are disabled, yet stored on OK.
    store(QStringLiteral("CheckBox_7"), QStringLiteral("1"));
    preview.onShow = [](FrmSPPrint_Preview& w) {
        FrmSPPrint_PageSetup setup(&w);
        EXPECT_FALSE(setup.porientation[0]->isEnabled());
        EXPECT_FALSE(setup.pagemargin[0]->isEnabled());
        // setText works on a disabled field, which a user could not type into. It shows that OK
        // saves the fields' contents without asking whether they are enabled.
        setup.pagemargin[0]->setText(QStringLiteral("0.75"));
        setup.OK->click();
    };
    print(*sp);
    EXPECT_EQ(stored(QStringLiteral("PrintMarginLeft")), QStringLiteral("0.75"));
}

TEST_F(GridPrint, PrintDialogOptionsAndRanges)
{
    auto sp = makeList(200);
    // A caller without fit to page: the box is clear and disabled.
    store(QStringLiteral("CheckBox_7"), QStringLiteral("1"));
    preview.onShow = [](FrmSPPrint_Preview& w) {
        FrmSPPrint_PrintDlg dlg(&w);
        EXPECT_FALSE(dlg.Check1[OptFitToPage]->isChecked());
        EXPECT_FALSE(dlg.Check1[OptFitToPage]->isEnabled());
        // isVisibleTo asks whether the box would show once the dialog does. The dialog is not
        // shown yet, so isVisible would be false for a box that is not hidden as well.
        EXPECT_FALSE(dlg.Check1[OptDataOnly]->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.Text1[0]->isEnabled());
        dlg.show();
        dlg.Check1[OptGridLines]->click();
        // The box acts on the job at the click, not at the closing of the dialog. That is why the
        // close button below has nothing to take back, and why "0" is found in the settings
        // afterwards.
        EXPECT_FALSE(g_oPrintJob->gridLines);
        dlg.Command3->click();   // 닫기: what changed stays
    };
    print(*sp, 0);
    EXPECT_EQ(stored(QStringLiteral("CheckBox_2")), QStringLiteral("0"));

    struct Case {
        const char* from;
        const char* to;
        bool ok;
    };
    // The refused ranges are one whose end lies before its start, one that starts at page 0, and
    // two that end past the last page. The accepted one, 2 to 3, needs a list of at least three
    // pages, which the 200 rows give.
    const Case cases[] = {{"3", "2", false}, {"0", "1", false}, {"1", "99", false}, {"1", "70000", false},
                          {"2", "3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        presenter().reset();
        // Files of earlier cases stay in the list, so a refused range is proved by an unchanged
        // count and not by an empty list.
        const int before = int(printersList.files().size());
        bool stayedOpen = false;
        preview.onShow = [&](FrmSPPrint_Preview& w) {
            FrmSPPrint_PrintDlg dlg(&w);
            dlg.show();
            // The two page fields are disabled until this choice is made, and the test checks that
            // the click enables them.
            dlg.Option1[3]->click();
            EXPECT_TRUE(dlg.Text1[0]->isEnabled());
            dlg.Text1[0]->setText(QString::fromLatin1(c.from));
            dlg.Text1[1]->setText(QString::fromLatin1(c.to));
            dlg.Command2->click();
            stayedOpen = dlg.isVisible();
        };
        const bool result = print(*sp, 0);
        EXPECT_EQ(result, c.ok);
        // A refused range leaves the dialog open for correction, while a successful print closes
        // it.
        EXPECT_EQ(stayedOpen, !c.ok);
        if (!c.ok) {
            EXPECT_EQ(presenter().texts(), QStringList{FrmSPPrint_PrintDlg::PageRangeText()});
            EXPECT_EQ(int(printersList.files().size()), before);
        } else {
            const testsupport::PdfText pdf = printed();
            EXPECT_EQ(pdf.pages, 2);
            // The numbers are those of the whole list: the first sheet of this PDF reads "Page:2",
            // the second "Page:3". Printing a range must not start the count again at 1.
            EXPECT_NE(pdf.find(QStringLiteral("Page:2"), 1), nullptr);
            EXPECT_NE(pdf.find(QStringLiteral("Page:3"), 2), nullptr);
        }
    }
}

TEST_F(GridPrint, ThePrinterChosenInTheDialogPrintsAndAFailedPrintIsNoPrint)
{
    testsupport::PrinterStandIn two({QStringLiteral("Laser"), QStringLiteral("Color")}, QStringLiteral("Laser"));
    auto sp = makeList(5);
    preview.answer({GridPreviewStandIn::Print});
    preview.onDialog = [](FrmSPPrint_PrintDlg& d) {
        // choosePrinter stands for the system's printer dialog. Replacing it lets the test pick a
        // device without a window that would wait for a user.
        d.choosePrinter = [](QWidget*) { return std::optional<QString>(QStringLiteral("Color")); };
        d.Command4->click();
    };
    ASSERT_TRUE(print(*sp));
    ASSERT_EQ(two.files().size(), 1);
    EXPECT_TRUE(two.files()[0].contains(QStringLiteral("/Color_")));
    // The choice counts for this job alone; the current printer is the same as before the print.
    EXPECT_EQ(printers::CurrentPrinterName(), QStringLiteral("Laser"));

    // A device that cannot begin the job: a message, the dialog open, no "printed".
    class Broken : public testsupport::PrinterStandIn {
    public:
        Broken() : PrinterStandIn({QStringLiteral("Broken")}) {}
        std::unique_ptr<QPrinter> makePrinter(const QString&) const override
        {
            return printers::MakePdfPrinter(QStringLiteral("/proc/no-such-folder/x.pdf"));
        }
    } broken;
    bool stayedOpen = false;
    preview.onDialog = nullptr;
    preview.onShow = [&](FrmSPPrint_Preview& w) {
        FrmSPPrint_PrintDlg dlg(&w);
        dlg.show();
        dlg.Command2->click();
        stayedOpen = dlg.isVisible();
    };
    EXPECT_FALSE(print(*sp));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(presenter().texts(), QStringList{PrintFailedText()});
    presenter().reset();
    preview.onShow = nullptr;
    // The path without a preview has no dialog to keep open, yet it gives the same message and the
    // same false result, so a caller need not tell the two apart.
    EXPECT_FALSE(print(*sp, 1, true, QString(), 1, true));   // at once: the same
    EXPECT_EQ(presenter().texts(), QStringList{PrintFailedText()});
}

TEST_F(GridPrint, AnUnnamedApplicationIsReportedAndPrintingGoesOn)
{
    fp.SetAppName(QString());
    auto sp = makeList(3);
    EXPECT_TRUE(print(*sp, 1, true, QString(), 1, true));
    // The order matters: the complaint about the name comes before printing, the place of the file
    // after it.
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("사용 프로그램이 설정되지 않았습니다.")} + printersList.pdfSaved());
    // With no name, the settings' application is the suffix alone.
    EXPECT_EQ(fp.SettingsApp(), QStringLiteral("_PritSetUp"));
}

TEST_F(GridPrint, PreviewPagesThroughViewsOfSeveralPages)
{
    auto sp = makeList(5);
    preview.onShow = [](FrmSPPrint_Preview& w) {
        EXPECT_FALSE(w.btnPrevious->isEnabled());
        EXPECT_FALSE(w.btnNext->isEnabled());   // one page
    };
    print(*sp);

    auto five = makeList(5);
    // A break before each of the rows 2 to 5 puts one row on a page and gives exactly five pages,
    // whatever the row height.
    for (int r = 2; r <= 5; ++r) five->setRowPageBreak(r, true);
    preview.onShow = [](FrmSPPrint_Preview& w) {
        // An ASSERT inside the lambda leaves the lambda alone, and the print around it goes on.
        // The test still fails, as the failure is recorded.
        ASSERT_EQ(w.fpSpreadPreview1->pageCount(), 5);
        w.SetZoom(10);   // two pages at once
        QList<int> forward, back;
        forward << w.fpSpreadPreview1->currentPage();
        // The button's own state ends the loop: it is disabled once the last view is reached. The
        // views start at pages 1, 3 and 5, so the last one shows a single page when the count is
        // odd.
        while (w.btnNext->isEnabled()) {
            w.btnNext->click();
            forward << w.fpSpreadPreview1->currentPage();
        }
        EXPECT_EQ(forward, (QList<int>{1, 3, 5}));
        back << w.fpSpreadPreview1->currentPage();
        while (w.btnPrevious->isEnabled()) {
            w.btnPrevious->click();
            back << w.fpSpreadPreview1->currentPage();
        }
        // Going back from page 5 moves by two again and lands on 3 and 1, the same starts as on
        // the way forward.
        EXPECT_EQ(back, (QList<int>{5, 3, 1}));
        EXPECT_EQ(w.lblPage->text(), QStringLiteral("Page 1 of 5"));
    };
    print(*five);
}

TEST_F(GridPrint, PreviewOfFourPagesTwoByTwo)
{
    auto sp = makeList(200);
    // The wider second column belongs to the page count: the test needs exactly four pages to fill
    // the two by two view, and the ASSERT below stops it if the layout gives another number.
    sp->setColWidth(2, 14);
    preview.onShow = [](FrmSPPrint_Preview& w) {
        ASSERT_EQ(w.fpSpreadPreview1->pageCount(), 4);
        w.resize(1200, 1000);
        w.show();
        w.SetZoom(12);
        // The resize and the new zoom take effect through events. Grabbing the window before they
        // are handled could show the old arrangement.
        QApplication::processEvents();
        EXPECT_EQ(w.fpSpreadPreview1->pagesAtOnce(), 4);
        const QImage shot = w.grab().toImage();
        const QString dir = QString::fromUtf8(APP_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/grid_preview_2x2.png")));
        // Four white pages on the grey ground: sample the centre of each quarter.
        const QRect area = w.fpSpreadPreview1->viewport()->geometry();
        // The picture is of the whole window, so points of the viewport have to be moved by its
        // origin within that window before they are sampled.
        const QPoint origin = w.fpSpreadPreview1->viewport()->mapTo(&w, QPoint(0, 0));
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx) {
                // The factors 1/4 and 3/4 give the centres of the quarters: in a viewport 800
                // pixels wide, x is 200 for qx = 0 and 600 for qx = 1. The multiplication comes
                // first because this is integer division.
                const QPoint p = origin + QPoint(area.width() * (2 * qx + 1) / 4, area.height() * (2 * qy + 1) / 4);
                EXPECT_NE(shot.pixelColor(p), QColor(128, 128, 128)) << qx << qy;
            }
        w.close();
    };
    print(*sp);
}

// ---- the header / footer editor ---------------------------------------------------

namespace {
// The editor finds its texts through the global g_oPrintJob, so the fixture points it at a job of
// its own. A test fills job.header or job.footer before it builds the editor, which parses the
// header when it is constructed. TearDown clears the pointer before the job is destroyed.
struct Editor : ::testing::Test {
    SpreadPrintJob job;
    void SetUp() override { g_oPrintJob = &job; }
    void TearDown() override { g_oPrintJob = nullptr; }
};
} // namespace

TEST_F(Editor, ParsesTheBuiltHeaderAndFooterLossily)
{
    job.header = BuildPrintHeader(QStringLiteral("제목"), QStringLiteral("왼쪽"), QStringLiteral("가운데"));
    {
        // The fixed date is needed only while the footer is built, since the date is then plain
        // text inside the string.
        TodayOverride today(QDate(2024, 3, 5));
        job.footer = BuildPrintFooter(true, QString());
    }
    FrmSPPrint_HeaderFooter ed;
    EXPECT_EQ(ed.cell(1, 3).text, QStringLiteral("제목"));
    EXPECT_EQ(ed.cell(1, 3).font.size, 16);
    EXPECT_TRUE(ed.cell(1, 3).font.bold);
    EXPECT_EQ(ed.cell(3, 1).text, QStringLiteral("왼쪽"));
    EXPECT_EQ(ed.cell(3, 3).text, QStringLiteral("가운데"));
    EXPECT_EQ(ed.cell(3, 3).font.size, 10);

    // Switching to the footer parses job.footer into the same cells, so cell() now speaks of
    // footer lines until the header is chosen again.
    ed.optFooter->click();
    EXPECT_EQ(ed.btnSave->text(), QStringLiteral("Save Footer Text"));
    EXPECT_TRUE(ed.cell(2, 1).pageNumber);   // "Page:" then "/p": the page-number cell alone
    EXPECT_EQ(ed.cell(2, 1).text, QStringLiteral("<Page Number>"));
    EXPECT_EQ(ed.cell(2, 3).text, QString());   // the date that ends the string is not placed
    ed.optHeader->click();
    EXPECT_EQ(ed.cell(1, 3).text, QStringLiteral("제목"));
}

TEST_F(Editor, RunsFontCodesAndSlots)
{
    FrmSPPrint_HeaderFooter ed;
    struct Case {
        const char* codes;
        const char* cellText;
        bool bold;
    };
    const Case cases[] = {
        {"/fb0/lA/fb1B/n", "B", false},    // two runs in one cell: the last; the bold comes too late
        {"/fb0/fbx/lA/n", "A", true},      // any character but 0 switches bold on
        {"/fb1/fs0/fb0/f0/lA/n", "A", false},   // "/f0" changes nothing
        {"/fb1/fs3/fb0/f3/lA/n", "A", true},    // slot 3 taken back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        // The parser is called directly, without a job text. Each call starts with empty cells, so
        // no case sees the text of the one before.
        ed.GetHeaderDetail(QString::fromUtf8(c.codes));
        EXPECT_EQ(ed.cell(1, 1).text, QString::fromUtf8(c.cellText));
        EXPECT_EQ(ed.cell(1, 1).font.bold, c.bold);
    }
    ed.GetHeaderDetail(QStringLiteral("/fb1/fs0/fb0/lx/n"));
    // The slot keeps the font as it was at "/fs0". The "/fb0" that follows changes the current
    // font and leaves the stored copy bold.
    EXPECT_TRUE(ed.fontSlots[0].bold);   // "/fs0" fills slot 0

    // A font name without its closing quote within 100 characters stops the parse.
    ed.GetHeaderDetail(QStringLiteral("/lkept/fn\"") + QString(120, QLatin1Char('x')));
    // The parse ends with a message, but what was placed before the faulty code stays: "kept" is
    // still in its cell.
    EXPECT_EQ(presenter().last().text, QStringLiteral("Error parsing FONT NAME"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("GetHeaderDetail"));
    EXPECT_EQ(ed.cell(1, 1).text, QStringLiteral("kept"));
    // A run without a "/" within 100 characters is not placed.
    ed.GetHeaderDetail(QStringLiteral("/l") + QString(120, QLatin1Char('y')) + QStringLiteral("/n"));
    EXPECT_EQ(ed.cell(1, 1).text, QString());
    // Lines past the ninth are dropped.
    QString many;
    // Eleven lines are offered and the grid has nine, so "L9" is the last one kept, and writing
    // the cells back gives nine line ends.
    for (int i = 1; i <= 11; ++i) many += QStringLiteral("/lL%1/n").arg(i);
    ed.GetHeaderDetail(many);
    EXPECT_EQ(ed.cell(9, 1).text, QStringLiteral("L9"));
    EXPECT_EQ(ed.ConfigurationText().count(QStringLiteral("/n")), 9);
}

TEST_F(Editor, WritesEachCellWithItsFullFont)
{
    FrmSPPrint_HeaderFooter ed;
    ed.GetHeaderDetail(QString());
    ed.currentFont.size = 10.5;
    // AddCellData sets up the cell at curLine and the given column with the current font, so both
    // have to be set before the call. The later change to 11.5 does not reach the first cell.
    ed.curLine = 1;
    ed.AddCellData(1);
    ed.setCellText(1, 1, QStringLiteral("왼쪽"));
    ed.currentFont.size = 11.5;
    ed.curLine = 3;
    ed.AddCellData(5);
    ed.setCellText(3, 5, QStringLiteral("오른쪽"));
    // Sizes are written as whole numbers, with a half going to the even neighbour: 10.5 is written
    // as "10" and 11.5 as "12".
    EXPECT_EQ(ed.GetCellData(1, 1), QStringLiteral("/fn\"굴림체\"/fz\"10\"/fb0/fi0/fu0/fk0/l왼쪽"));
    EXPECT_EQ(ed.ConfigurationText(),
              QStringLiteral("/fn\"굴림체\"/fz\"10\"/fb0/fi0/fu0/fk0/l왼쪽/n/n/fn\"굴림체\"/fz\"12\"/fb0/fi0/fu0/fk0/r오른쪽/n"));
    ed.btnOK->click();
    EXPECT_EQ(job.header, ed.ConfigurationText());
    // Written back, it prints: the right text at the right margin.
    const QList<HFLine> lines = ParseHeaderFooterCodes(job.header);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].sections[2][0].text, QStringLiteral("오른쪽"));
}

TEST_F(Editor, PageNumbersByRightClickAndReset)
{
    job.footer = QStringLiteral("/lPage:/p/n");
    FrmSPPrint_HeaderFooter ed;
    ed.optFooter->click();
    ASSERT_TRUE(ed.cell(1, 1).pageNumber);
    // The reset asks first, and the answer has to be queued before the click because the question
    // is put during it.
    presenter().answer({msg::vbYes});
    ed.btnReset->click();
    EXPECT_EQ(presenter().last().title, QStringLiteral("Clear Text"));
    EXPECT_EQ(job.footer, QString());
    // The former page-number cell: read-only, grey and empty until right-clicked twice.
    EXPECT_TRUE(ed.cell(1, 1).pageNumber);
    EXPECT_EQ(ed.cell(1, 1).text, QString());
    spread::Spread& sp = ed.fpSpread1->spread();
    EXPECT_TRUE(sp.isLocked(1, 1));
    // The grid takes column then row, while cell() takes line then column. Here both are 1, but
    // further down cell(2, 3) goes with setActiveCell(3, 2).
    sp.setActiveCell(1, 1);
    // The toggle works on the active cell. The first one takes the leftover page-number mark away,
    // the second sets it anew and writes the "<Page Number>" text.
    ed.toggleNumberCell();
    EXPECT_FALSE(ed.cell(1, 1).pageNumber);
    ed.toggleNumberCell();
    EXPECT_TRUE(ed.cell(1, 1).pageNumber);
    EXPECT_EQ(sp.text(1, 1), QStringLiteral("<Page Number>"));
    // A cell with text asks first.
    ed.setCellText(2, 3, QStringLiteral("글"));
    sp.setActiveCell(3, 2);
    presenter().answer({msg::vbNo});
    ed.toggleNumberCell();
    EXPECT_EQ(presenter().last().title, QStringLiteral("Replace Existing Text"));
    EXPECT_EQ(msg::iconOf(presenter().last().style), msg::vbQuestion);
    // With No the cell keeps its text and does not become a page number, as the "/c글" in the
    // footer written below confirms.
    EXPECT_FALSE(ed.cell(2, 3).pageNumber);
    ed.btnOK->click();
    // A page-number cell is written as "/l/p": the placeholder text shown in the grid must not get
    // into the codes, or it would be printed.
    EXPECT_EQ(job.footer, QStringLiteral("/fn\"굴림체\"/fz\"9\"/fb0/fi0/fu0/fk0/l/p/n/fn\"굴림체\"/fz\"9\"/fb0/fi0/fu0/fk0/c글/n"));
}

TEST_F(Editor, HeaderEditsAreLostWhenSwitchingWithoutSaving)
{
    job.header = QStringLiteral("/lA/n");
    FrmSPPrint_HeaderFooter ed;
    ed.setCellText(1, 1, QStringLiteral("changed"));
    ed.optFooter->click();
    ed.optHeader->click();
    // Choosing the header again parses job.header, which was not written to, so the cell is back
    // to "A".
    EXPECT_EQ(ed.cell(1, 1).text, QStringLiteral("A"));
    EXPECT_EQ(job.header, QStringLiteral("/lA/n"));
    // Saved first, the header keeps the edit.
    ed.setCellText(1, 1, QStringLiteral("changed"));
    // setCellText is not typing by the user, so the test enables the button itself; a click on a
    // disabled button does nothing.
    ed.btnSave->setEnabled(true);
    ed.btnSave->click();
    EXPECT_FALSE(ed.btnSave->isEnabled());
    // Only the end is compared, because the saved text has the font codes of the cell in front of
    // "/l".
    EXPECT_TRUE(job.header.endsWith(QStringLiteral("/lchanged/n")));
}

TEST(GridPrintCodes, RendererReadsTheWholeGrammar)
{
    const QList<HFLine> lines = ParseHeaderFooterCodes(
        PrintFontDefinitions() + QStringLiteral("/n/f3/lPage:/p/f5/c출력일:2024.03.05 and a long trailing run"));
    // The font definitions take up the first line and print nothing there, which leaves its
    // sections empty. The visible footer is the second line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].sections[0].isEmpty());
    // "/p" ends the run "Page:" and adds a run of its own, so the left section has two. The font
    // of slot 3 has size 10, that of slot 5 size 9.
    ASSERT_EQ(lines[1].sections[0].size(), 2);
    EXPECT_EQ(lines[1].sections[0][0].text, QStringLiteral("Page:"));
    EXPECT_TRUE(lines[1].sections[0][1].pageNumber);
    EXPECT_EQ(lines[1].sections[0][0].font.size, 10);
    ASSERT_EQ(lines[1].sections[1].size(), 1);
    // This run ends the string without a "/n" and is still kept whole. The editor differs here: it
    // does not place the date that ends the built footer.
    EXPECT_EQ(lines[1].sections[1][0].text, QStringLiteral("출력일:2024.03.05 and a long trailing run"));
    EXPECT_EQ(lines[1].sections[1][0].font.size, 9);
    // Malformed codes are skipped, never fatal.
    const QList<HFLine> odd = ParseHeaderFooterCodes(QStringLiteral("/fz\"big\"/fsx/q/lok"));
    ASSERT_EQ(odd.size(), 1);
    EXPECT_EQ(odd[0].sections[0][0].text, QStringLiteral("ok"));
}

TEST_F(GridPrint, TwoHeaderRowsPrintTheirBlocksOverTheirColumns)
{
    auto sp = makeList(3, 4);
    sp->setColHeaderRows(2);
    sp->setColHeaderText(1, 0, QStringLiteral("코드"));
    // The arguments are column, row, number of columns and number of rows: this block covers
    // column 1 over both header rows, the next one columns 2 to 4 in the upper row.
    sp->addColHeaderSpan(1, 0, 1, 2);
    sp->setColHeaderText(2, 0, QStringLiteral("묶음"));
    sp->addColHeaderSpan(2, 0, 3, 1);
    preview.answer({GridPreviewStandIn::Print});
    EXPECT_TRUE(print(*sp));
    const testsupport::PdfText pdf = printed();
    const auto* group = pdf.find(QStringLiteral("묶음"));
    const auto* left = pdf.find(QStringLiteral("열2"));
    const auto* right = pdf.find(QStringLiteral("x4y1"));
    const auto* code = pdf.find(QStringLiteral("코드"));
    const auto* row1 = pdf.find(QStringLiteral("C0001"));
    ASSERT_TRUE(group && left && right && code && row1);
    // The upper block over columns 2 to 4, the lower captions below it, the
    // two-row block of column 1 centred on both rows.
    EXPECT_LT(group->yMax, left->yMin);
    // The centre of the block's text must lie between the caption of column 2 and the cell text of
    // column 4. Text centred over column 2 alone would fail here.
    EXPECT_GT((group->xMin + group->xMax) / 2, left->xMax);
    EXPECT_LT((group->xMin + group->xMax) / 2, right->xMin);
    // The two header rows reach roughly from the top of the upper text to the bottom of the lower
    // one, so their middle is where the two-row block's text has to be.
    EXPECT_NEAR((code->yMin + code->yMax) / 2, (group->yMin + left->yMax) / 2, 1.5);
    EXPECT_EQ(pdf.find(QStringLiteral("열1")), nullptr);   // covered by the two-row block
    EXPECT_GT(row1->yMin, left->yMax);
}

TEST_F(GridPrint, SlashesOfTheHeaderTextsPrintAsTyped)
{
    // Office and class names with slashes, and a slash that reads like a code.
    struct Case {
        // The texts have no blanks, so each comes back from the PDF as one word and can be found
        // whole. They include a lone "//", a slash at the end and pieces that equal the codes for
        // left, line end, page number and font slot.
        const char* left;
        const char* centre;
    } cases[] = {{"한빛/부산지점", "(A/lB)"}, {"//", "/n/p"}, {"끝/", "/f1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        auto sp = makeList(2);
        preview.answer({GridPreviewStandIn::Print});
        ASSERT_TRUE(fp.SpreadPreview(*sp, kWindow, QStringLiteral("거래처/리스트"), QString::fromUtf8(c.left),
                                     QString::fromUtf8(c.centre), 1, 0.5, 0.5, 0.5, 0.5, true, 1, QString(), false));
        const testsupport::PdfText pdf = printed();
        EXPECT_NE(pdf.find(QStringLiteral("거래처/리스트")), nullptr) << pdf.texts().join('|').toStdString();
        const auto* left = pdf.find(QString::fromUtf8(c.left));
        ASSERT_NE(left, nullptr) << pdf.texts().join('|').toStdString();
        EXPECT_NEAR(left->xMin, 36, 1.0);   // still the left section
        EXPECT_NE(pdf.find(QString::fromUtf8(c.centre)), nullptr) << pdf.texts().join('|').toStdString();
    }
}

TEST_F(Editor, ASlashOfACellIsTextBothWays)
{
    // The built header shows its texts with their slashes, and writes them back so.
    job.header = BuildPrintHeader(QStringLiteral("제목"), QStringLiteral("한빛/부산지점"), QStringLiteral("A/lB"));
    FrmSPPrint_HeaderFooter ed;
    EXPECT_EQ(ed.cell(3, 1).text, QStringLiteral("한빛/부산지점"));
    EXPECT_EQ(ed.cell(3, 3).text, QStringLiteral("A/lB"));
    ed.setCellText(1, 3, QStringLiteral("1/2분기"));
    ed.btnOK->click();
    // OK has written the cells to job.header. The renderer's parser reads that text here and the
    // editor's own parser reads it below, so both have to undo the same writing of slashes.
    const QList<HFLine> lines = ParseHeaderFooterCodes(job.header);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].sections[1][0].text, QStringLiteral("1/2분기"));
    EXPECT_EQ(lines[2].sections[0][0].text, QStringLiteral("한빛/부산지점"));
    EXPECT_EQ(lines[2].sections[1][0].text, QStringLiteral("A/lB"));
    ed.GetHeaderDetail(job.header);
    EXPECT_EQ(ed.cell(1, 3).text, QStringLiteral("1/2분기"));
}

TEST_F(GridPrint, AListPrintedWithTheCallersDefaultsIsWhereThePreviewShowsIt)
{
    // What the preview draws of page 1, written to a file of its own while the preview is shown.
    const QString shownFile = paths::dataPath(QStringLiteral("printed/preview-page.pdf"));
    // The preview's page is painted through PaintGridPage with the preview's own layout and the
    // live job, so the check covers the positions the user sees and not a second layout made for
    // the test.
    preview.onShow = [&](FrmSPPrint_Preview& w) {
        auto pdf = printers::MakePdfPrinter(shownFile);
        QPainter p;
        ASSERT_TRUE(p.begin(pdf.get()));
        // The page is drawn in units of kUnitsPerInch to the inch, and the scale turns them into
        // the device's dots, so both PDFs end up at the true size. Page index 0 is page 1.
        p.scale(pdf->resolution() / kUnitsPerInch, pdf->resolution() / kUnitsPerInch);
        PaintGridPage(p, *g_oPrintJob, w.fpSpreadPreview1->layout(), 0);
        p.end();
    };
    auto sp = makeList(40);
    preview.answer({GridPreviewStandIn::Print});
    ASSERT_TRUE(fp.SpreadPreview(*sp, kWindow, QStringLiteral("거래처 리스트"), QStringLiteral("한빛/부산지점"),
                                 QStringLiteral("( 매출처 )"), 2, 0.5, 0.5, 0.5, 0.5, true, 1, QString(), false));
    const testsupport::PdfText printedPdf = printed(), shown = testsupport::ReadPdfText(shownFile);
    ASSERT_GT(shown.words.size(), 40);
    int compared = 0;
    for (const testsupport::PdfWord& w : printedPdf.onPage(1)) {
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_GE(w.xMin, 0);
        EXPECT_GE(w.yMin, 0);
        EXPECT_LE(w.xMax, printedPdf.pageWidth);
        EXPECT_LE(w.yMax, printedPdf.pageHeight);
        const testsupport::PdfWord* same = nullptr;
        // The same text may stand in several places, so each printed word is paired with the
        // nearest equal word of the preview. Taking the first match could compare two different
        // cells and report a shift that is not there.
        for (const testsupport::PdfWord& s : shown.words)
            if (s.text == w.text && (!same || std::hypot(s.xMin - w.xMin, s.yMin - w.yMin)
                                                  < std::hypot(same->xMin - w.xMin, same->yMin - w.yMin)))
                same = &s;
        ASSERT_NE(same, nullptr);
        EXPECT_LT(std::abs(same->xMin - w.xMin), testsupport::kMillimetre);
        EXPECT_LT(std::abs(same->yMin - w.yMin), testsupport::kMillimetre);
        ++compared;
    }
    // The checks above run per word and would pass on an empty page, so the count makes sure that
    // there was something to compare.
    EXPECT_GT(compared, 40);
    EXPECT_NE(printedPdf.find(QStringLiteral("한빛/부산지점")), nullptr);
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/prints");
    QDir().mkpath(dir);
    EXPECT_FALSE(testsupport::RenderPdfPage(printersList.lastFile(), 1, dir + QStringLiteral("/grid-list"), 60).isEmpty());
}

TEST_F(GridPrint, AFigureWiderThanItsColumnPrintsWholeInSmallerType)
{
    // A narrow amount column (without fit to page): each figure keeps its sign and every digit, inside its column.
    auto sp = makeList(4);
    // At this width the longest figure, "-999,999,999,999", does not fit in the normal type size,
    // while "-5" does and serves as the plain case.
    sp->setColWidth(3, 8);
    const QStringList values = {QStringLiteral("-1234567890"), QStringLiteral("999999999999"), QStringLiteral("-999999999999"),
                                QStringLiteral("-5")};
    const QStringList shownAs = {QStringLiteral("-1,234,567,890"), QStringLiteral("999,999,999,999"),
                                 QStringLiteral("-999,999,999,999"), QStringLiteral("-5")};
    for (int r = 1; r <= 4; ++r) sp->setText(3, r, values[r - 1]);
    preview.answer({GridPreviewStandIn::Print});
    ASSERT_TRUE(print(*sp, 0));
    const testsupport::PdfText pdf = printed();
    // Column widths come in pixels at 96 to the inch and the PDF measures in points at 72, hence
    // the factor 0.75.
    const double column = spread::colWidthToPx(8) * 0.75;
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        const testsupport::PdfWord* figure = pdf.find(shownAs[r - 1]);
        ASSERT_NE(figure, nullptr) << pdf.texts().join('|').toStdString();
        // The name stands in the column to the left. A figure that ran out of its column on that
        // side would reach back over it.
        const testsupport::PdfWord* name = pdf.find(QStringLiteral("품목%1").arg(r));
        ASSERT_NE(name, nullptr);
        // Right of the name's column, and no wider than its own.
        EXPECT_GT(figure->xMin, name->xMax);
        EXPECT_LE(figure->xMax - figure->xMin, column);
    }
}

// A page fitted to the height or the width leaves the pane at rest at every
// size: the scroll bar that the other side needs takes room from the fitted
// side, and must not then be dropped and shown again without end (the event
// loop spun, and a dialog opened over the preview was never drawn).
TEST(GridPreviewPaneSizes, AFittedPageComesToRestAtEverySize)
{
    for (const int zoom : {7, 8, 9}) {
        GridPreviewPane pane;
        pane.setZoomIndex(zoom);
        pane.show();
        int changes = 0;
        for (QScrollBar* bar : {pane.horizontalScrollBar(), pane.verticalScrollBar()})
            QObject::connect(bar, &QScrollBar::rangeChanged, &pane, [&changes] { ++changes; });
        for (int side = 200; side <= 900; side += 3) {
            SCOPED_TRACE(std::to_string(zoom) + " at " + std::to_string(side));
            // Zooms 7 and 8 change the width at a fixed height of 600, zoom 9 changes both sides
            // together. Steps of 3 pixels from 200 to 899 pass through the sizes at which a bar
            // begins or ceases to be needed.
            pane.resize(zoom == 7 ? QSize(side, 600) : QSize(side, zoom == 8 ? 600 : side));
            for (int i = 0; i < 4; ++i) QApplication::processEvents();
            // The first four rounds of events may change the bars as the new size is taken up. The
            // count starts again after them, and from then on a single change means the pane has
            // not come to rest.
            changes = 0;
            for (int i = 0; i < 6; ++i) QApplication::processEvents();
            ASSERT_EQ(changes, 0);
        }
    }
}

// At a fixed zoom the whole page can be reached at every size of the pane: a
// side the page does not fit has its scroll bar, whose range is what does not
// fit. The bar one side needs takes room from the other side, which may then
// need its own (at 100 % in a pane of 819 x 250, the page fits the width
// until the bar of the height is shown): the sizes around each such edge.
TEST(GridPreviewPaneSizes, AtAFixedZoomThePageCanBeReachedWhole)
{
    const struct {
        int zoom;   // the zoom's index: 100 % and 50 %
        double percent;
    } zooms[] = {{2, 100}, {4, 50}};
    for (const auto& z : zooms) {
        GridPreviewPane pane;
        pane.setZoomIndex(z.zoom);
        pane.show();
        // An A4 page, upright (the pane has no job), at its scale (96 pixels
        // to 72 points at 100 %), with 12 pixels of grey round it.
        const QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Point);
        // At 100 % the width of 595 pt becomes 793 pixels, and 817 with the grey round it; the
        // height of 842 pt becomes 1122 and 1146. The fractions are cut off, not rounded, since a
        // difference of one pixel would show in the bars' ranges.
        const double scale = z.percent / 100.0 * 96.0 / 72.0;
        const QSize content(int(paper.width() * scale) + 24, int(paper.height() * scale) + 24);
        const int frame = 2 * pane.frameWidth();
        const int bar = pane.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &pane);
        // Each side from just below the page's fit without a bar to just past
        // its fit beside the other side's bar, the other side too small for
        // the page (its bar shown) or roomy.
        std::vector<QSize> sizes;
        for (int side = -2; side <= bar + 2; ++side)
            for (const bool otherFits : {false, true}) {
                // Both sides are varied in turn, each time with the other side at 250, where its
                // bar is needed, and at a size with room for the page and a bar. For the width at
                // 100 % the series starts 2 pixels short of the fit.
                sizes.emplace_back(content.width() + frame + side, otherFits ? content.height() + frame + bar + 10 : 250);
                sizes.emplace_back(otherFits ? content.width() + frame + bar + 10 : 250, content.height() + frame + side);
            }
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::to_string(int(z.percent)) + " % in " + std::to_string(size.width()) + " x "
                         + std::to_string(size.height()));
            pane.resize(size);
            settle();
            // The viewport is read after the pane has settled, so it is already smaller by the
            // bars that are shown. That makes the comparisons below hold for a bar that is needed
            // just because the other one took room.
            const QSize view = pane.viewport()->size();
            const QScrollBar* across = pane.horizontalScrollBar();
            const QScrollBar* down = pane.verticalScrollBar();
            EXPECT_EQ(across->isVisible(), content.width() > view.width());
            // The range is the part that does not fit: a page of 817 pixels in a viewport of 800
            // scrolls by 17, and one that fits has a range of 0.
            EXPECT_EQ(across->maximum(), std::max(0, content.width() - view.width()));
            EXPECT_EQ(down->isVisible(), content.height() > view.height());
            EXPECT_EQ(down->maximum(), std::max(0, content.height() - view.height()));
        }
    }
}
