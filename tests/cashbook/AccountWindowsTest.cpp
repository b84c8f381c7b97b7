// The account window and its edit window, driven as a user does, against the
// real server.
#include "CashbookFixture.h"
#include "GridRows.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/CashbookForms.h"
#include "cashbook/FrmAcnt_save.h"
#include "cashbook/FrmAcnt_sel.h"
#include "controls/ZRText.h"
#include "core/text/mdlCommonVL.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace cbtest;
using cashbook::FrmAcnt_save;
using cashbook::FrmAcnt_sel;
using testsupport::presenter;

namespace {

// The tests work with two windows: FrmAcnt_sel lists the accounts, and its add and edit buttons
// open FrmAcnt_save as a dialog over it. Where account() is called without a code, the expected
// rows count on codes given in the order of the calls, from 1, so moving those calls changes what
// a test must expect.
class AccountWindowsTest : public CashbookTest {
protected:
    // The rows as "구분|코드|계정명".
    static QStringList rows(FrmAcnt_sel& w) { return testsupport::GridRows(w.list(), 3); }
    // Types a name and saves with the section given, in the open edit window.
    static void saveAs(QDialog* e, const QString& name, int section)
    {
        // The cast is unchecked, so a caller may pass only the account edit window.
        auto* edit = static_cast<FrmAcnt_save*>(e);
        // The box's index doubles as the stored section: 0 is 수입 and 1 is 지출.
        edit->cboGubun->setCurrentIndex(section);
        edit->htField1->setText(name);
        edit->btnSave->click();
    }
    // Keeps the passing notices and drops the boxes that wait for an answer, in the order shown,
    // so a test can check the notice of a save apart from the questions before it.
    QStringList floats() const
    {
        QStringList out;
        for (const auto& s : presenter().shown())
            if (s.kind == testsupport::Shown::Float) out << s.text;
        return out;
    }
};

} // namespace

TEST_F(AccountWindowsTest, SearchWordsFindCodesOrNamesLiterally)
{
    // The names and codes are chosen to collide: 12월회식 has code 14, so the word "12" shows that a
    // short number is looked up as a code and not within names. Likewise " 0013 " must lose its
    // blanks and leading zeros to find 13.
    account("접대비", 1, 12);
    account("거래처접대", 1, 13);
    account("12월회식", 1, 14);
    account("교통비 주차", 1, 15);
    account("통신비", 1, 16);
    account("100%할인", 0, 17);
    account("a_b", 0, 18);
    // The codes stand in the order of the grid, expenses before income and by name within each.
    // For "접대" that puts 거래처접대 (13) ahead of 접대비 (12). "%" and "_" are wildcards in an SQL LIKE;
    // taken as such, they would find all seven accounts instead of one.
    struct Case {
        const char* word;
        QStringList codes;
        const char* result;   // Result after exactly one match
    } cases[] = {
        {"12", {u("12")}, "12 접대비"},
        {" 0013 ", {u("13")}, "13 거래처접대"},
        {"접대", {u("13"), u("12")}, ""},
        {"교통비 주차", {u("15")}, "15 교통비 주차"},
        {"탄", {}, ""},
        {"%", {u("17")}, "17 100%할인"},
        {"_", {u("18")}, "18 a_b"},
        {"1234567890", {}, ""},          // ten digits: a name word, not a code
        {"", {u("14"), u("13"), u("15"), u("12"), u("16"), u("17"), u("18")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        FrmAcnt_sel w;
        EXPECT_EQ(w.FindRecords(u(c.word)), long(c.codes.size()));
        QStringList codes;
        // Grid rows count from 1, and the column comes before the row in the grid's calls; column
        // 2 holds the code.
        for (int r = 1; r <= w.list().maxRows(); ++r) codes << w.list().text(2, r);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(w.Result(), u(c.result));
    }
    // The name after the first blank is the whole name.
    FrmAcnt_sel w;
    w.FindRecords(u("주차"));
    EXPECT_EQ(GetAfterFirstWord(w.Result()), u("교통비 주차"));
    EXPECT_EQ(presenter().count(), 0) << "a hidden window shows no notice";
}

TEST_F(AccountWindowsTest, SectionsColourAndKeepTheirFilterWithTheWord)
{
    account("매출", 0);
    account("잡수입", 0);
    account("수입인지", 1);
    account("가스비", 1);
    FrmAcnt_sel w;
    ASSERT_EQ(w.FindRecords(QString()), 4);
    EXPECT_EQ(rows(w), (QStringList{u("지출|4|가스비"), u("지출|3|수입인지"), u("수입|1|매출"), u("수입|2|잡수입")}));
    // Rows 1 and 2 are the expenses, left in the default colour; rows 3 and 4 are the income
    // accounts.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(w.list().cellStyle(3, r).foreColor, r > 2 ? cashbook::kIncomeColor : spread::kNoColor) << r;
    EXPECT_TRUE(w.list().colMerge(1));

    w.show();
    // The option's index is the section it filters by, so 1 leaves the expenses.
    w.optGubun[1]->click();
    EXPECT_EQ(rows(w), (QStringList{u("지출|4|가스비"), u("지출|3|수입인지")}));
    // The word stays in force with the section: "수입" among the expenses.
    w.FindRecords(u("수입"));
    EXPECT_EQ(rows(w), QStringList{u("지출|3|수입인지")});
    // The click searches again with the last word. 매출 is income too but lacks "수입", so its absence
    // shows that the word was kept.
    w.optGubun[0]->click();
    EXPECT_EQ(rows(w), QStringList{u("수입|2|잡수입")});
    // This window is shown, so an empty result is told; the same search in a hidden window says
    // nothing.
    w.FindRecords(u("없는말"));
    EXPECT_EQ(floats(), QStringList{u("검색된 결과가 없습니다.")});
}

TEST_F(AccountWindowsTest, ChoosingHandsBackCodeAndName)
{
    account("가스비", 1);
    account("교통비 주차", 1);
    FrmAcnt_sel w;
    ASSERT_EQ(w.FindRecords(QString()), 2);
    showActive(&w);
    w.list().setActiveCell(2, 2);
    // Two accounts matched, so the search left no result of its own; what Result holds next comes
    // from the Return key on row 2.
    QTest::keyClick(w.spList, Qt::Key_Return);
    EXPECT_EQ(w.Result(), u("2 교통비 주차"));
    EXPECT_FALSE(w.isVisible());

    // No rows: nothing to choose.
    FrmAcnt_sel none;
    none.FindRecords(u("없음"));
    none.btnSel->click();
    EXPECT_EQ(presenter().texts().last(), u("리스트에서 계정을 선택하세요."));
    EXPECT_EQ(none.Result(), QString());
}

TEST_F(AccountWindowsTest, AddingWithContinueAppendsUncolouredRows)
{
    account("가스비", 1);
    FrmAcnt_sel w;
    ASSERT_EQ(w.FindRecords(QString()), 1);
    w.show();
    withModal<QDialog>([&] { w.btnRecAdd->click(); },
                       [&](QDialog* e) {
                           auto* edit = static_cast<FrmAcnt_save*>(e);
                           EXPECT_EQ(e->windowTitle(), u("계정 - 『신규입력』"));
                           EXPECT_TRUE(edit->chkContinueAdd->isVisible());
                           EXPECT_TRUE(edit->chkContinueAdd->isChecked());
                           EXPECT_EQ(edit->cboGubun->currentText(), u("지출"));
                           // The section moves from the preset 지출 to 수입 here. The second name
                           // below is saved without touching the section, so both new accounts are
                           // stored with 0.
                           saveAs(e, u("매출"), 0);
                           EXPECT_TRUE(e->isVisible());
                           EXPECT_EQ(edit->htField1->Text(), QString());
                           EXPECT_EQ(edit->cboGubun->currentText(), u("수입")) << "the section stays";
                           edit->htField1->setText(u("이자수익"));
                           edit->btnSave->click();
                           // With the continue box ticked a save leaves the window open, so it has
                           // to be closed by hand.
                           edit->btnClose->click();
                       });
    EXPECT_EQ(rows(w), (QStringList{u("지출|1|가스비"), u("수입|2|매출"), u("수입|3|이자수익")}));
    EXPECT_EQ(w.list().cellStyle(3, 2).foreColor, spread::kNoColor) << "not coloured until the next refresh";
    EXPECT_EQ(w.list().activeRow(), 3);
    EXPECT_EQ(floats(), (QStringList{u("자료가 저장되었습니다."), u("자료가 저장되었습니다.")}));
    EXPECT_EQ(db.value("SELECT GROUP_CONCAT(section ORDER BY code) FROM accounts"), u("1,0,0"));
}

TEST_F(AccountWindowsTest, SavingAsksAboutDuplicatesAndRefusesEmptyOrUnchanged)
{
    account("가스비", 1);
    FrmAcnt_sel w;
    w.FindRecords(QString());
    w.show();
    const QString question = u("『가스비』는 이미 등록된 계정명입니다.\r\n\r\n그래도, 등록하시겠습니까?");
    // No: nothing written, nothing more said, the window stays.
    presenter().answer({msg::vbNo});
    withModal<QDialog>([&] { w.btnRecAdd->click(); },
                       [&](QDialog* e) {
                           // Unticked, so that the window still being open after the save is due
                           // to the No and not to continued adding.
                           static_cast<FrmAcnt_save*>(e)->chkContinueAdd->setChecked(false);
                           saveAs(e, u("가스비"), 1);
                           EXPECT_TRUE(e->isVisible());
                           static_cast<FrmAcnt_save*>(e)->btnClose->click();
                       });
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, question);
    EXPECT_EQ(presenter().last().title, u("동일 계정명 발견"));
    // The second button, No, is the default, so a duplicate is not added by merely confirming the
    // box.
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton2);
    EXPECT_EQ(count("accounts"), 1);

    // Yes: a second account of the same name.
    presenter().reset();
    presenter().answer({msg::vbYes});
    withModal<QDialog>([&] { w.btnRecAdd->click(); },
                       [&](QDialog* e) {
                           static_cast<FrmAcnt_save*>(e)->chkContinueAdd->setChecked(false);
                           // No closing click follows: with continued adding off, a successful
                           // save closes the window itself.
                           saveAs(e, u("가스비"), 1);
                       });
    EXPECT_EQ(count("accounts"), 2);

    // An empty name is required; an unchanged edit changes no row.
    presenter().reset();
    // Either row will do: both accounts are named 가스비, so saving one unchanged still meets the
    // other and asks the question.
    w.list().setActiveCell(2, 1);
    withModal<QDialog>([&] { w.btnRecEdit->click(); },
                       [&](QDialog* e) {
                           auto* edit = static_cast<FrmAcnt_save*>(e);
                           EXPECT_EQ(e->windowTitle(), u("계정 - 『수정』"));
                           EXPECT_FALSE(edit->chkContinueAdd->isVisible());
                           const QString name = edit->htField1->Text();
                           // The empty name is refused before any search for duplicates, which is
                           // why the required notice stands alone ahead of the question in the
                           // texts checked below.
                           edit->htField1->setText(QString());
                           edit->btnSave->click();
                           edit->htField1->setText(name);
                           presenter().answer({msg::vbYes});   // the other 가스비
                           edit->btnSave->click();
                           EXPECT_TRUE(e->isVisible());
                           edit->btnClose->click();
                       });
    const QStringList texts = presenter().texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], u("[계정명]은(는) 필수 입력 사항입니다."));
    EXPECT_EQ(presenter().boxes()[0].title, u("필수입력"));
    EXPECT_EQ(texts[1], question);
    EXPECT_EQ(texts[2], u("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
}

TEST_F(AccountWindowsTest, EditingKeepsNamesAsTypedAndTheRowsColour)
{
    account("가스비", 1);
    FrmAcnt_sel w;
    w.FindRecords(QString());
    w.show();
    // A quote and a backslash both have a meaning in an SQL string, so the name survives only if
    // it is escaped on the way to the server.
    const QString odd = u("O'Neil\\비용");
    withModal<QDialog>([&] { w.btnRecEdit->click(); }, [&](QDialog* e) { saveAs(e, odd, 0); });
    EXPECT_EQ(rows(w), QStringList{u("수입|1|") + odd});
    // The account is now income, yet its row keeps the colour it was listed with, as added rows
    // do.
    EXPECT_EQ(w.list().cellStyle(3, 1).foreColor, spread::kNoColor);
    EXPECT_EQ(db.value("SELECT CONCAT(name, '/', section) FROM accounts"), odd + u("/0"));
    FrmAcnt_sel again;
    // The word ends in a backslash, which in a LIKE pattern would escape the sign after it; it
    // must be matched as a plain character.
    EXPECT_EQ(again.FindRecords(u("'Neil\\")), 1);
    EXPECT_EQ(GetAfterFirstWord(again.Result()), odd);
}

TEST_F(AccountWindowsTest, DeletingAsksAndToleratesAnotherUsersDelete)
{
    const long gas = account("가스비", 1);
    account("수도비", 1);
    // A cash book line that uses the account, to show further down that deleting the account
    // leaves the line in place.
    lines({{"2024-01-05", "가스비", "0", "10"}});
    FrmAcnt_sel w;
    w.FindRecords(QString());
    w.show();

    presenter().answer({msg::vbNo});
    w.list().setActiveCell(2, 1);
    w.btnRecDel->click();
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().last().text, u("[가스비]를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(presenter().last().title, u("계정삭제"));
    // Unlike the question about duplicates, this one has Yes as its default.
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton1);
    EXPECT_EQ(w.list().maxRows(), 2);

    // Yes (the default): the account goes, the line keeps its name.
    presenter().reset();
    w.btnRecDel->click();
    EXPECT_EQ(rows(w), QStringList{u("지출|2|수도비")});
    EXPECT_EQ(floats(), QStringList{u("자료를 삭제하였습니다.")});
    EXPECT_EQ(count("accounts", QStringLiteral("code = %1").arg(gas).toUtf8().constData()), 0);
    EXPECT_EQ(count("cashbook"), 1);

    // Deleted meanwhile by another user: a warning, and the row, gone on
    // the server, leaves the list.
    db.exec("DELETE FROM accounts");
    presenter().reset();
    // No row is picked again: after the first delete 수도비 moved up to row 1, which is still the
    // active row.
    w.btnRecDel->click();
    EXPECT_EQ(presenter().texts(),
              (QStringList{u("[수도비]를 정말로 삭제 하시겠습니까?"), u("코드[2]에 해당하는 자료를 삭제 할 수 없습니다.")}));
    EXPECT_EQ(w.list().maxRows(), 0);

    // Nothing listed: nothing to edit or delete.
    w.FindRecords(u("없음"));
    // The empty search above has already shown its own notice in this visible window; the reset
    // drops it, so only the two refusals are compared.
    presenter().reset();
    w.btnRecDel->click();
    w.btnRecEdit->click();
    EXPECT_EQ(presenter().texts(), (QStringList{u("삭제할 계정을 선택하세요."), u("먼저 그리드에서 수정할 자료를 선택하세요.")}));
}
