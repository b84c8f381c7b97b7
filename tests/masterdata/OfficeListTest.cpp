// The office list window against the real server: what it lists and how it
// searches, the active row across a refresh, the default office, adding and
// editing through the real edit window, and the delete under its reference
// checks.
#include "GridPreviewStandIn.h"
#include "MasterDataFixture.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "ListTestHelpers.h"
#include "ShownTexts.h"

#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FormRegistry.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmOffice_admin.h"
#include "masterdata/FrmOffice_save.h"
#include "printing/cFpPreview.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <memory>

using masterdata::FrmOffice_admin;
using mdtest::click;
using mdtest::search;
using masterdata::FrmOffice_save;
using testsupport::presenter;

namespace {

// First box of each delete attempt below. The tests compare the whole list of box texts, so a box
// added before or after this question makes them fail.
const QString kDeleteQuestion = QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?");

// Each test writes its offices straight into the database and then opens the real window, so the
// grid shows what the window's own query returns. Office 1 is there already: a test that adds
// offices 2 to 4 counts four rows. The grid takes the column before the row and counts both from
// 1; column 1 holds the code and column 2 the name, which is what the helpers rely on.
class OfficeListTest : public mdtest::MasterDataTest {
protected:
    // extra is a list of further column names and values the matching list of SQL literals, and
    // both go into the statement as they are. The values therefore bring their own quotes, double
    // an apostrophe themselves ('O''Neil') and must match the columns in number. The name is
    // quoted here but not escaped, so it must not hold an apostrophe.
    void office(long code, const QString& name, const QString& extra = QString(), const QString& values = QString())
    {
        // For office 4 of the first test this gives INSERT INTO office (code, compname, telno1,
        // telno2) VALUES (4, '넷', '031-4', '031-44'). One arg() call with four arguments replaces
        // all places in a single pass, so a percent sign within a value, as in '100%', is never
        // taken for a place to fill.
        db.execText(QStringLiteral("INSERT INTO office (code, compname%1) VALUES (%2, '%3'%4)")
                        .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, QString::number(code), name,
                             values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    }
    std::unique_ptr<FrmOffice_admin> open() { return mdtest::openList<FrmOffice_admin>(); }
    static Spread& grid(FrmOffice_admin& w) { return w.list(); }
    static QStringList column(FrmOffice_admin& w, int col) { return mdtest::column(w.list(), col); }
    // The codes whose name is bold.
    static QStringList boldCodes(FrmOffice_admin& w)
    {
        QStringList codes;
        // Bold is looked up in the name column, while the code comes from column 1 of the same
        // row. The result follows the order of the grid.
        for (int r = 1; r <= grid(w).maxRows(); ++r)
            if (grid(w).cellStyle(2, r).bold) codes << grid(w).text(1, r);
        return codes;
    }
    static QString count(FrmOffice_admin& w) { return mdtest::labelText(w, "lblRecCount"); }
    // Goes by the code and not by a row number, so a test still hits its office after rows were
    // added or deleted.
    static void selectCode(FrmOffice_admin& w, const QString& code) { mdtest::selectRow(w.list(), 1, code); }
};

} // namespace

// The three added offices fill different columns, so each one shows another step in how the grid
// picks the phone number and joins the address.
TEST_F(OfficeListTest, EveryOfficeIsListedWithItsContactAndAddressAndTheDefaultInBold)
{
    office(2, QStringLiteral("둘"), QStringLiteral("telno2, hpno, addr1, addr2"),
           QStringLiteral("'02-222', '010-2', '서울', '2층'"));
    office(3, QStringLiteral("셋"), QStringLiteral("hpno, addr1, compsn, ceoname, bigo"),
           QStringLiteral("'010-3', '부산', '123-45-67890', '김', '메모'"));
    office(4, QStringLiteral("넷"), QStringLiteral("telno1, telno2"), QStringLiteral("'031-4', '031-44'"));
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("사업장(지점) 관리"));
    EXPECT_EQ(count(*w), QStringLiteral("4"));
    EXPECT_EQ(column(*w, 1), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(*w, 2), (QStringList{QStringLiteral("벨란Soft(본사)"), QStringLiteral("둘"), QStringLiteral("셋"),
                                          QStringLiteral("넷")}));
    // One number is shown per office: telno1 before telno2 (office 4 shows 031-4, not 031-44),
    // telno2 before hpno (office 2 shows 02-222, not 010-2), and hpno when it is the only one
    // (office 3). Office 1 has none and stays empty.
    EXPECT_EQ(column(*w, 5), (QStringList{"", "02-222", "010-3", "031-4"}));
    // The address is addr1, a space and addr2, and the space stays when a part is empty. Office 3
    // thus ends in a space, and offices 1 and 4 show the space alone.
    EXPECT_EQ(column(*w, 6), (QStringList{" ", QStringLiteral("서울 2층"), QStringLiteral("부산 "), " "}));
    EXPECT_EQ(grid(*w).text(3, 3), QStringLiteral("123-45-67890"));
    EXPECT_EQ(grid(*w).text(4, 3), QStringLiteral("김"));
    EXPECT_EQ(grid(*w).text(7, 3), QStringLiteral("메모"));
    // No setting: office 1 is the default.
    EXPECT_EQ(boldCodes(*w), QStringList{"1"});
    EXPECT_EQ(presenter().count(), 0);

    // 0 stands for the login office; a deleted default leaves none bold.
    g_nOfficeCode = 3;
    cfg::Save(QString::fromUtf8(cfg::kDefaultOCode), QStringLiteral("0"));
    click(*w, "btnQuery");
    EXPECT_EQ(boldCodes(*w), QStringList{"3"});
    // No office has the code 9, so the setting points at nothing, and office 1 does not step in as
    // it does without a setting.
    cfg::Save(QString::fromUtf8(cfg::kDefaultOCode), QStringLiteral("9"));
    click(*w, "btnQuery");
    EXPECT_EQ(boldCodes(*w), QStringList());
}

// The offices are chosen so that a wrong key or operator would list other codes than the expected
// ones.
TEST_F(OfficeListTest, SearchKeysAndOperatorsAndTheCountThatIgnoresThem)
{
    // The apostrophe is doubled for this INSERT only. The stored name is O'Neil, and the search
    // below has to find it with the single apostrophe a user types.
    office(10, QStringLiteral("한빛상사"), QStringLiteral("telno1, hpno, ceoname"), QStringLiteral("'02-555-1234', '', 'O''Neil'"));
    office(21, QStringLiteral("빛나라"), QStringLiteral("telno2, addr2"), QStringLiteral("'031-1234', '100%'"));
    office(30, QStringLiteral("한길"), QStringLiteral("hpno, addr1"), QStringLiteral("'010-9999-1234', '서울'"));
    auto w = open();
    // The cases show what the operators do. 0 matches anywhere (code "1" finds 1, 10 and 21), 1
    // the beginning, 2 the end ("빛" finds nothing although two names contain it, "상사" finds 10),
    // and 3 the whole value. Key 4 looks through all three numbers: 1234 ends telno1 of office 10,
    // telno2 of office 21 and hpno of office 30. An empty word lists every office.
    struct Case {
        int key, op;
        QString word;
        QStringList codes;
    } cases[] = {
        {0, 0, QStringLiteral("1"), {"1", "10", "21"}},
        {1, 1, QStringLiteral("한"), {"10", "30"}},
        {1, 2, QStringLiteral("빛"), {}},
        {1, 2, QStringLiteral("상사"), {"10"}},
        {1, 3, QStringLiteral("한길"), {"30"}},
        {3, 3, QStringLiteral("O'Neil"), {"10"}},
        {4, 2, QStringLiteral("1234"), {"10", "21", "30"}},
        {5, 0, QStringLiteral("서울"), {"30"}},
        {6, 0, QStringLiteral("00%"), {"21"}},
        {1, 0, QString(), {"1", "10", "21", "30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.key).arg(c.op).arg(c.word).toStdString());
        // The boxes add up until a reset, so without it the box of an empty result would be
        // counted in the next case.
        presenter().reset();
        search(*w, c.key, c.op, c.word);
        EXPECT_EQ(column(*w, 1), c.codes);
        // The label shows the number of offices in the table, 4, even when the search lists one
        // row or none.
        EXPECT_EQ(count(*w), QStringLiteral("4"));
        if (c.codes.isEmpty()) {
            ASSERT_EQ(presenter().count(), 1);
            EXPECT_EQ(presenter().last().text, QStringLiteral("검색된 결과가 없습니다."));
        } else {
            EXPECT_EQ(presenter().count(), 0);
        }
    }
}

// What is kept is the row number and not the office that stood in it, as the two searches at the
// end show.
TEST_F(OfficeListTest, ARefreshKeepsTheActiveRowWhileItExists)
{
    // Codes 2 to 8 and the existing office 1 make eight rows, so row 7 exists before and after the
    // plain refresh.
    for (int code = 2; code <= 8; ++code) office(code, QStringLiteral("지점%1").arg(code));
    auto w = open();
    // Column 3, row 7. The refresh keeps the row but moves the active cell to column 2.
    grid(*w).setActiveCell(3, 7);
    click(*w, "btnQuery");
    EXPECT_EQ(grid(*w).activeRow(), 7);
    EXPECT_EQ(grid(*w).activeCol(), 2);
    // The prefix leaves out office 1, so row 7 now holds office 8 where it held office 7 before.
    search(*w, 1, 1, QStringLiteral("지점"));   // 7 rows: row 7 stays
    EXPECT_EQ(grid(*w).activeRow(), 7);
    // With a single row left, row 7 is gone and the active row falls back to 1.
    search(*w, 0, 3, QStringLiteral("3"));      // 1 row
    EXPECT_EQ(grid(*w).activeRow(), 1);
}

// Goes through No, then Yes, then an empty list. The window has to change the setting, the label
// in the main window and its own bold row together, or none of them.
TEST_F(OfficeListTest, TheDefaultOfficeIsAskedForWrittenAndShownInTheMainWindow)
{
    // A plain widget plays the main window. It has to be registered as frmMain, with a label named
    // pnlUserName in it, before the button is clicked. It is declared before the list window and
    // so outlives it.
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("frmMain"));
    auto* panel = new QLabel(QStringLiteral("본점"), &mainWindow);
    panel->setObjectName(QStringLiteral("pnlUserName"));
    panel->setTextFormat(Qt::PlainText);
    forms::add(&mainWindow, QStringLiteral("frmMain"));
    // The ampersand shows that the name reaches both the question and the label unchanged, neither
    // doubled nor dropped as a shortcut mark.
    office(3, QStringLiteral("A&B"));
    auto w = open();
    selectCode(*w, QStringLiteral("3"));

    // The answer has to be set before the click, because the question is asked and answered within
    // it.
    presenter().answer({msg::vbNo});
    click(*w, "cmdDefault");
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("[A&B]을(를) 기본 사업장으로 설정하시겠습니까?"));
    EXPECT_EQ(presenter().last().style, msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton2);
    // After No the setting still reads 1 and the label keeps its old text.
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kDefaultOCode)), QStringLiteral("1"));
    EXPECT_EQ(panel->text(), QStringLiteral("본점"));

    presenter().answer({msg::vbYes});
    click(*w, "cmdDefault");
    EXPECT_EQ(cfg::Get(QString::fromUtf8(cfg::kDefaultOCode)), QStringLiteral("3"));
    EXPECT_EQ(panel->text(), QStringLiteral("A&B"));
    // No query button is clicked here, so the window itself has to move the bold from office 1 to
    // office 3.
    EXPECT_EQ(boldCodes(*w), QStringList{"3"});
    // The login state stays.
    EXPECT_EQ(g_nOfficeCode, 1);

    // Nothing listed: nothing to choose.
    presenter().reset();
    search(*w, 1, 3, QStringLiteral("없음"));
    // The search without a result has shown a box of its own. This second reset drops it, so that
    // only the answer of cmdDefault is compared.
    presenter().reset();
    click(*w, "cmdDefault");
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("먼저 그리드에서 처리할 자료를 선택하세요.")});
}

// withModal runs the click that opens the edit window and hands that window to the second function
// while it is open. What it saves must then show in the grid behind it.
TEST_F(OfficeListTest, AddAndEditGoThroughTheEditWindowAndComeBackIntoTheGrid)
{
    office(2, QStringLiteral("둘"));
    auto w = open();
    grid(*w).setActiveCell(2, 1);
    withModal<FrmOffice_save>([&] { click(*w, "btnRecAdd"); }, [](FrmOffice_save* e) {
        auto* more = e->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"));
        EXPECT_TRUE(more->isVisible());
        // With this box checked a save leaves the window open for the next office. That is why two
        // offices are saved in one go and reject() has to end it.
        EXPECT_TRUE(more->isChecked());
        // Mode 1 is adding; the edit further down opens with mode 2.
        EXPECT_EQ(e->Mode(), 1);
        e->field(1)->setText(QStringLiteral("셋"));
        e->field(5)->setText(QStringLiteral("02-33"));
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        EXPECT_TRUE(e->isVisible());
        e->field(1)->setText(QStringLiteral("넷"));
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        e->reject();
    });
    // The new offices got the codes 3 and 4, following the highest one in use, without a code
    // being entered.
    EXPECT_EQ(column(*w, 1), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(*w, 2).mid(2), (QStringList{QStringLiteral("셋"), QStringLiteral("넷")}));
    EXPECT_EQ(grid(*w).text(5, 3), QStringLiteral("02-33"));
    // Row 1 was active before; the office added last is active now.
    EXPECT_EQ(grid(*w).activeRow(), 4);
    EXPECT_EQ(count(*w), QStringLiteral("4"));

    selectCode(*w, QStringLiteral("1"));
    withModal<FrmOffice_save>([&] { click(*w, "btnRecEdit"); }, [](FrmOffice_save* e) {
        EXPECT_EQ(e->Mode(), 2);
        EXPECT_EQ(e->field(1)->Text(), QStringLiteral("벨란Soft(본사)"));
        e->field(1)->setText(QStringLiteral("본사"));
        e->field(12)->setText(QStringLiteral("3층"));
        e->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    });
    EXPECT_EQ(grid(*w).text(2, 1), QStringLiteral("본사"));
    // Field 12 is the second part of the address. The first part is empty, so the joined text
    // begins with the space.
    EXPECT_EQ(grid(*w).text(6, 1), QStringLiteral(" 3층"));
    // The edited row is written anew, and the default office must not lose its bold by that.
    EXPECT_EQ(boldCodes(*w), QStringList{"1"});
    EXPECT_EQ(db.value("SELECT compname FROM office WHERE code = 1"), QStringLiteral("본사"));

    // Nothing listed: nothing to edit.
    search(*w, 1, 3, QStringLiteral("없음"));
    // Drops the box of the search without a result, so that the list below holds the answer of the
    // edit button alone.
    presenter().reset();
    click(*w, "btnRecEdit");
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요.")});
}

// Five tables block a delete and five others lose the rows of the office with it. Office 3 has
// rows in each of the latter, which must stay.
TEST_F(OfficeListTest, ADeleteIsRefusedWhileAnyPlaceUsesTheOfficeAndTakesEverythingOfTheOfficeAlong)
{
    office(2, QStringLiteral("둘"));
    office(3, QStringLiteral("셋"));
    // All five references exist from the start. The window names one place at a time, so the loop
    // below has to release them in the order in which the window checks them.
    db.exec("INSERT INTO customer (code, ocode) VALUES ('000001', 2)");
    db.exec("INSERT INTO sale_m (code, ocode) VALUES ('S1', 2)");
    db.exec("INSERT INTO local_user (code, ocode, loginid) VALUES ('01', 2, 'KIM')");
    db.exec("INSERT INTO estimate_m (code, ocode) VALUES ('E1', 2)");
    db.exec("INSERT INTO taxlist_m (code, ocode) VALUES ('T1', 2)");
    // Two rows for office 2, to show that all of its entries go and not only the first.
    db.exec("INSERT INTO cashbook (ocode) VALUES (2), (2), (3)");
    db.exec("INSERT INTO schedules (ocode, sdate) VALUES (2, '2024-01-01'), (3, '2024-01-01')");
    // Office codes are given again: its prices, bank books and stock go with
    // it too, those of the other offices stay.
    db.exec("INSERT INTO product_d (pcode, ocode) VALUES ('000000', 2), ('000000', 3)");
    db.exec("INSERT INTO bankbook (code, ocode) VALUES (1, 2), (2, 3)");
    db.exec("INSERT INTO invn_real (pcode, ocode) VALUES ('000000', 2), ('000000', 3)");
    auto w = open();
    const struct {
        const char* place;
        const char* release;
    } steps[] = {
        {"거래처관리", "DELETE FROM customer"},   {"매출전표", "DELETE FROM sale_m"},
        {"사용자관리", "DELETE FROM local_user WHERE code = '01'"}, {"견적서", "DELETE FROM estimate_m"},
        {"세금계산서", "DELETE FROM taxlist_m"},
    };
    // Each round expects the place at the front of the remaining ones, then empties it so that the
    // next round meets the following place.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.place);
        presenter().reset();
        selectCode(*w, QStringLiteral("2"));
        click(*w, "btnRecDel");
        // The question comes first and the references are checked after it. No answer is scripted,
        // and the delete goes on as after Yes.
        EXPECT_EQ(presenter().texts(),
                  (QStringList{kDeleteQuestion, QStringLiteral("해당 데이터가 「%1」에서 사용중이기 때문에 삭제할 수 없습니다.")
                                                    .arg(QString::fromUtf8(s.place))}));
        EXPECT_EQ(presenter().boxes()[0].style, msg::vbQuestion | msg::vbYesNo);
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM office WHERE code = 2"), QStringLiteral("1"));
        db.exec(s.release);
    }

    presenter().reset();
    selectCode(*w, QStringLiteral("2"));
    click(*w, "btnRecDel");
    EXPECT_EQ(presenter().texts(), QStringList{kDeleteQuestion});
    // The notice of success is what last() returns, while texts() above holds the question alone:
    // the two have to be checked separately.
    EXPECT_EQ(presenter().last().text, QStringLiteral("자료를 삭제하였습니다."));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM office WHERE code = 2"), QStringLiteral("0"));
    // The table held 2, 2 and 3; a result of "3" means both rows of office 2 are gone and the one
    // of office 3 remains.
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(ocode ORDER BY ocode) FROM cashbook"), QStringLiteral("3"));
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(ocode ORDER BY ocode) FROM schedules"), QStringLiteral("3"));
    for (const char* table : {"product_d", "bankbook", "invn_real"})
        EXPECT_EQ(db.value(QStringLiteral("SELECT GROUP_CONCAT(ocode) FROM %1").arg(QString::fromLatin1(table))), QStringLiteral("3"))
            << table;
    EXPECT_EQ(column(*w, 1), (QStringList{"1", "3"}));
    EXPECT_EQ(count(*w), QStringLiteral("2"));

    // Office 1 is refused after the confirmation; No asks nothing more.
    presenter().reset();
    selectCode(*w, QStringLiteral("1"));
    click(*w, "btnRecDel");
    EXPECT_EQ(presenter().texts(), (QStringList{kDeleteQuestion, QStringLiteral("시스템의 기본자료이므로 삭제할 수 없습니다."
                                                                                 "\r\n현재자료를 수정후 사용하세요.")}));
    presenter().reset();
    presenter().answer({msg::vbNo});
    selectCode(*w, QStringLiteral("3"));
    click(*w, "btnRecDel");
    EXPECT_EQ(presenter().texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM office WHERE code = 3"), QStringLiteral("1"));

    // Gone meanwhile: the warning, and the row stays.
    db.exec("DELETE FROM office WHERE code = 3");
    presenter().reset();
    // Row 3 is still selected from the delete refused with No, so the window tries to delete an
    // office that the database no longer has.
    click(*w, "btnRecDel");
    EXPECT_EQ(presenter().texts(),
              (QStringList{kDeleteQuestion, QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 "
                                                           "경우가 발생했습니다.")}));
    EXPECT_EQ(presenter().last().style, msg::vbExclamation);
    EXPECT_EQ(column(*w, 1), (QStringList{"1", "3"}));
}

// Follows the print button through a scripted preview into a PDF and reads the text back from its
// first page.
TEST_F(OfficeListTest, TheListPrintsPortraitWithItsTitleAndTheOfficeNameAfterThePreview)
{
    testsupport::PrinterStandIn printers;
    testsupport::GridPreviewStandIn preview;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    // The global points at a local object for the length of the click only.
    g_oFpPreview = &fp;
    // No listed office has this name, so finding it in the PDF proves that it came from the global
    // and not from a grid row.
    g_sOfficeName = QStringLiteral("한빛상사");
    office(2, QStringLiteral("부산지점"));
    auto w = open();
    preview.answer({testsupport::GridPreviewStandIn::Print});
    click(*w, "btnPrint");
    // Cleared before the first ASSERT, which would leave the function on failure and let the
    // global point at a destroyed preview.
    g_oFpPreview = nullptr;
    ASSERT_EQ(preview.shown().size(), 1);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(printers.lastFile());
    ASSERT_GE(pdf.pages, 1);
    EXPECT_LT(pdf.pageWidth, pdf.pageHeight);
    // The title is looked up word by word, so the test does not depend on how the PDF splits it
    // into pieces of text.
    EXPECT_NE(pdf.find(QStringLiteral("사업장"), 1), nullptr);
    EXPECT_NE(pdf.find(QStringLiteral("목록"), 1), nullptr);
    EXPECT_NE(pdf.find(QStringLiteral("한빛상사"), 1), nullptr);
    EXPECT_NE(pdf.find(QStringLiteral("부산지점"), 1), nullptr);
}

TEST_F(OfficeListTest, Screenshot)
{
    // Office 1 exists already and is filled by an UPDATE; a second INSERT with its code would add
    // another office or fail.
    db.execText(QStringLiteral("UPDATE office SET compname = '한빛상사(본사)', compsn = '123-45-67890', ceoname = '홍길동', "
                               "telno1 = '02-123-4567', addr1 = '서울 중구 세종대로', addr2 = '110' WHERE code = 1"));
    office(2, QStringLiteral("한빛상사(부산지점)"), QStringLiteral("compsn, ceoname, hpno, addr1, bigo"),
           QStringLiteral("'234-56-78901', '김영희', '010-2345-6789', '부산 해운대구', '지점'"));
    auto w = open();
    const QImage shot = w->grab().toImage();
    // Both offices with their numbers and names inside the window, under a drawn header.
    EXPECT_TRUE(testsupport::ShowsInside(w.get(), {QStringLiteral("상호"), QStringLiteral("사업자번호"),
                                                   QStringLiteral("한빛상사(본사)"), QStringLiteral("123-45-67890"),
                                                   QStringLiteral("홍길동"), QStringLiteral("한빛상사(부산지점)"),
                                                   QStringLiteral("234-56-78901"), QStringLiteral("김영희")}));
    EXPECT_TRUE(testsupport::HeaderDrawn(w.get(), shot, w->findChild<spread::SpreadView*>(QStringLiteral("spList"))));
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    // save() does not create folders, so the path is made first; mkpath also succeeds when it
    // exists.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/FrmOffice_admin.png")));
}
