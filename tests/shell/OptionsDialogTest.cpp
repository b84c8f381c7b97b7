// The settings dialog: change marks, what Apply writes, the close question.
#include "ScriptedPresenter.h"
#include "controls/ControlsTestHelpers.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "platform/SettingsStore.h"
#include "controls/ZRText.h"
#include "shell/frmOptions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Each test gets its own prepared database and builds the dialog in its body, after the stored
// values it is to load have been set. The helpers act through real mouse and key events, since the
// change marks depend on user input.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        // Two decimals for amounts is the stored value that later tests expect to see loaded and
        // written back.
        option("금액소수점수", "2");
    }
    void TearDown() override { DBClose(); }
    void option(const char* name, const char* value) { ASSERT_TRUE(SetOption(u(name), u(value))); }
    // Reads the table directly, so a test sees what was stored and not just what the global
    // variables hold.
    QString optionValue(const char* name) { return db.value(QStringLiteral("SELECT optvalue FROM options WHERE optname = '%1'").arg(u(name))); }
    TestDb db{QString(), true};
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A widget with
    // the right name but another type also gives null; the message then names it.
    template <class T> T* find(shell::frmOptions& dlg, const char* name)
    {
        T* w = dlg.findChild<T*>(u(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // QAbstractButton covers push buttons and radio buttons alike. The click is a real mouse
    // event, so a disabled button ignores it.
    void click(shell::frmOptions& dlg, const char* name) { QTest::mouseClick(find<QAbstractButton>(dlg, name), Qt::LeftButton); }
    // The keys present in the Config section show which groups were written, including those that
    // should not have been.
    QStringList storedKeys()
    {
        QStringList keys;
        for (const auto& kv : settings::GetAllSettings(g_sAppName, QStringLiteral("Config"))) keys << kv.first;
        return keys;
    }
    // Works on the line edit inside the field. The old text is deleted by its own key press,
    // because typing an empty text would otherwise leave it in place.
    void typeQty(shell::frmOptions& dlg, const QString& text)
    {
        QLineEdit* e = find<ZRText>(dlg, "htField_0")->txtBox();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
};
} // namespace

TEST_F(OptionsDialogTest, LoadShowsTheStoredValuesAndMarksNothing)
{
    cfg::Save(u(cfg::kStartForm), QStringLiteral("1"));
    cfg::Save(u(cfg::kBaseQnt), QStringLiteral("12"));
    shell::frmOptions dlg;
    EXPECT_EQ(find<QTabWidget>(dlg, "tbsOptions")->tabText(0), u("  일  반  "));
    EXPECT_TRUE(find<QRadioButton>(dlg, "optStartForm_1")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(dlg, "opReceive_1")->isChecked());   // "CHECK_RECEIVE" missing shows "영수"
    EXPECT_EQ(find<QRadioButton>(dlg, "opReceive_1")->text(), u("영수"));
    EXPECT_EQ(find<ZRText>(dlg, "htField_0")->Text(), QStringLiteral("12"));
    EXPECT_EQ(find<QComboBox>(dlg, "cmbDecNum_2")->currentIndex(), 2);
    // The dialog has not been shown, so isVisible would be false for every child; isVisibleTo asks
    // whether the list would appear with its dialog.
    EXPECT_FALSE(find<QComboBox>(dlg, "cmbDecNum_2")->isVisibleTo(&dlg));
    EXPECT_FALSE(find<QPushButton>(dlg, "btnApply")->isEnabled());
    // Filling the controls from stored values must not count as a change, or OK would write and
    // Cancel would ask without reason.
    for (int g = 0; g < shell::frmOptions::GroupCount; ++g) EXPECT_FALSE(dlg.isMarked(shell::frmOptions::Group(g)));

    // OK without a change writes nothing and closes.
    const QStringList before = storedKeys();
    dlg.show();
    click(dlg, "btnOK");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(storedKeys(), before);
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(OptionsDialogTest, ApplyWritesOnlyTheChangedGroupOnceWithTheNotice)
{
    shell::frmOptions dlg;
    dlg.show();
    click(dlg, "optStartForm_0");
    EXPECT_TRUE(find<QPushButton>(dlg, "btnApply")->isEnabled());
    click(dlg, "btnApply");
    // A single key proves that untouched groups are not filled in with their defaults.
    EXPECT_EQ(storedKeys(), QStringList{u("시작화면")});
    EXPECT_EQ(cfg::Get(u(cfg::kStartForm)), QStringLiteral("0"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, Shown::Float);
    EXPECT_EQ(presenter().last().text, u("자료가 저장되었습니다."));
    EXPECT_FALSE(find<QPushButton>(dlg, "btnApply")->isEnabled());
    // A second Apply does nothing.
    dlg.Apply();
    EXPECT_EQ(presenter().count(), 1);
}

TEST_F(OptionsDialogTest, EachGroupWritesItsKeyAndLoginValue)
{
    shell::frmOptions dlg;
    dlg.show();
    // For these radio buttons the number at the end of the name is the value stored: opMsg_1 gives
    // 1, opReceive_0 gives 0.
    click(dlg, "opMsg_1");
    click(dlg, "opMCodeSet_1");
    click(dlg, "opReceive_0");
    click(dlg, "opVATBase_1");
    click(dlg, "optTaxCalcType_2");
    typeQty(dlg, QStringLiteral("2500"));
    // The thousands separator belongs to the display only; further down the setting is read back
    // as 2500.
    EXPECT_EQ(find<ZRText>(dlg, "htField_0")->shownText(), QStringLiteral("2,500"));
    click(dlg, "btnOK");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(cfg::Get(u(cfg::kAutoAddProduct)), QStringLiteral("1"));
    EXPECT_EQ(cfg::Get(u(cfg::kMCodeSetting)), QStringLiteral("1"));
    EXPECT_EQ(cfg::Get(u(cfg::kCheckReceive)), QStringLiteral("0"));
    EXPECT_EQ(cfg::Get(u(cfg::kCheckVatBaseAuto)), QStringLiteral("1"));
    EXPECT_EQ(cfg::Get(u(cfg::kBaseQnt)), QStringLiteral("2500"));
    // OK also updates the variables filled at login, so the running program follows without a new
    // login.
    EXPECT_EQ(g_nCheckReceive, 0);
    EXPECT_TRUE(g_bCheckVatBaseAuto);
    EXPECT_EQ(g_nBaseQty, 2500);
    EXPECT_EQ(g_nVatRound, 2);
    EXPECT_FALSE(settings::HasSetting(g_sAppName, QStringLiteral("Config"), u("시작화면")));
}

TEST_F(OptionsDialogTest, DefaultQuantityRoundsHalvesToEvenAndEmptyStoresZero)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Separators are dropped, so
    // 1,234.4 gives 1234, and 32767 is the largest value accepted.
    const std::pair<const char*, long> cases[] = {{"", 0}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"1,234.4", 1234}, {"32767", 32767}};
    for (const auto& [text, want] : cases) {
        bool ok = false;
        EXPECT_EQ(shell::frmOptions::RoundBaseQty(u(text), &ok), want) << text;
        EXPECT_TRUE(ok) << text;
    }
    // 32768 and -32769 lie just outside the signed 16-bit range. ok starts as true here and as
    // false above, so the function has to set it in both cases.
    for (const char* bad : {"32768", "-32769", "99999999"}) {
        bool ok = true;
        shell::frmOptions::RoundBaseQty(u(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }

    shell::frmOptions dlg;
    dlg.show();
    typeQty(dlg, QString());
    click(dlg, "btnApply");
    EXPECT_EQ(cfg::Get(u(cfg::kBaseQnt)), QStringLiteral("0"));
}

// The default quantity is marked by what the user commits: a composition
// over the quantity that is given back (Backspace over its last jamo: an
// empty pre-edit and no commit) marks nothing and leaves nothing to apply; a
// digit committed marks it.
TEST_F(OptionsDialogTest, ACompositionGivenBackOverTheQuantityMarksNothing)
{
    cfg::Save(u(cfg::kBaseQnt), QStringLiteral("12"));
    shell::frmOptions dlg;
    dlg.show();
    auto* qty = find<ZRText>(dlg, "htField_0");
    QLineEdit* e = qty->txtBox();
    e->setFocus();
    e->selectAll();
    controlstest::sendInputMethod(e, u("ㄱ"));
    controlstest::sendInputMethod(e, u("가"));
    controlstest::sendInputMethod(e, QString());
    EXPECT_EQ(qty->shownText(), QStringLiteral("12"));
    EXPECT_FALSE(dlg.isMarked(shell::frmOptions::BaseQty));
    EXPECT_FALSE(find<QPushButton>(dlg, "btnApply")->isEnabled());

    // Selecting again makes the committed digit replace the old text; the stored result is then 3
    // and not 12 with a digit added.
    e->selectAll();
    controlstest::sendInputMethod(e, QStringLiteral("3"));
    // The third argument is the committed text: the pre-edit is emptied and 3 is entered in the
    // same event, which is what sets the mark.
    controlstest::sendInputMethod(e, QString(), QStringLiteral("3"));
    EXPECT_TRUE(dlg.isMarked(shell::frmOptions::BaseQty));
    click(dlg, "btnApply");
    EXPECT_EQ(cfg::Get(u(cfg::kBaseQnt)), QStringLiteral("3"));
}

TEST_F(OptionsDialogTest, QuantityOutOfRangeIsRefusedAndNothingWritten)
{
    shell::frmOptions dlg;
    dlg.show();
    // A valid change goes along with the bad quantity. As no key may be stored, the range has to
    // be checked before the first group is written.
    click(dlg, "optStartForm_2");
    typeQty(dlg, QStringLiteral("40000"));
    click(dlg, "btnApply");
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, Shown::Box);
    EXPECT_TRUE(storedKeys().isEmpty());
    // The changes stay pending, so the user can correct the quantity and apply again.
    EXPECT_TRUE(find<QPushButton>(dlg, "btnApply")->isEnabled());
}

TEST_F(OptionsDialogTest, DecimalsAboveThreeShowNoSelectionAndAreNeverStoredAsMinusOne)
{
    option("금액소수점수", "5");   // a stored count the list lacks
    shell::frmOptions dlg;
    dlg.show();
    EXPECT_EQ(find<QComboBox>(dlg, "cmbDecNum_2")->currentIndex(), -1);
    QComboBox* qty = find<QComboBox>(dlg, "cmbDecNum_0");
    qty->setFocus();
    QTest::keyClick(qty, Qt::Key_Down);   // the user picks one decimal
    EXPECT_TRUE(dlg.isMarked(shell::frmOptions::Decimals));
    // All three counts are written together, so the amount list without a selection would go along
    // as -1. The dialog refuses with a box instead, and both variables keep their loaded values, 0
    // and 5.
    click(dlg, "btnApply");
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, Shown::Box);
    EXPECT_EQ(g_nDecQty, 0);
    EXPECT_EQ(g_nDecAmount, 5);
}

TEST_F(OptionsDialogTest, ClosingAfterAChangeAsksWithNoAsDefault)
{
    shell::frmOptions dlg;
    dlg.show();
    click(dlg, "optStartForm_0");
    // The answer is set beforehand because the question is asked and answered within the click.
    presenter().answer({msg::vbNo});
    click(dlg, "btnCancel");
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, u("변경된 내용이 저장되지 않았습니다. 정말 닫으시겠습니까?"));
    EXPECT_EQ(presenter().last().title, g_sAppName);
    // The second button of a yes/no question is No, so pressing Enter by mistake does not discard
    // the changes.
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton2);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(find<QPushButton>(dlg, "btnApply")->isEnabled());

    presenter().answer({msg::vbYes});
    dlg.close();   // the close box asks the same question
    EXPECT_EQ(presenter().count(), 2);
    EXPECT_FALSE(dlg.isVisible());
    // Yes drops the change: the window closes and nothing has been stored on the way.
    EXPECT_TRUE(storedKeys().isEmpty());
}

TEST_F(OptionsDialogTest, DecimalsWriteAllThreeOptionsAndTheLoginState)
{
    shell::frmOptions dlg;
    dlg.show();
    EXPECT_EQ(g_nDecAmount, 2);   // re-read when the dialog opened
    QComboBox* price = find<QComboBox>(dlg, "cmbDecNum_1");
    price->setFocus();
    // The list starts at index 0, and an index equals its number of decimals, so two steps down
    // choose 2.
    QTest::keyClick(price, Qt::Key_Down);
    QTest::keyClick(price, Qt::Key_Down);
    click(dlg, "btnApply");
    EXPECT_EQ(optionValue("수량소수점수"), QStringLiteral("0"));
    EXPECT_EQ(optionValue("단가소수점수"), QStringLiteral("2"));
    EXPECT_EQ(optionValue("금액소수점수"), QStringLiteral("2"));   // the hidden list's loaded value again
    EXPECT_EQ(g_nDecPrice, 2);
    EXPECT_EQ(g_nDecAmount, 2);
}

TEST_F(OptionsDialogTest, AFailedOptionWriteKeepsTheOldValueAndClaimsNoSave)
{
    shell::frmOptions dlg;
    dlg.show();
    click(dlg, "optTaxCalcType_1");
    click(dlg, "optStartForm_1");
    // Makes the write of the tax rule fail while the start form, which is kept in the settings and
    // not in this table, can still be saved.
    db.exec("DROP TABLE options");
    click(dlg, "btnApply");
    // Option 1 was chosen, but the variable may follow only a successful write, so it still holds
    // the loaded 0.
    EXPECT_EQ(g_nVatRound, 0);
    EXPECT_EQ(cfg::Get(u(cfg::kStartForm)), QStringLiteral("1"));   // the other groups are still written
    const QStringList texts = presenter().texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u("프로그램 수행도중 오류가 발생했습니다.")); }));
    // One failed group is enough to withhold the floating notice that the data was saved, even
    // though another group was written.
    for (const Shown& s : presenter().shown()) EXPECT_NE(s.kind, Shown::Float);
    EXPECT_TRUE(find<QPushButton>(dlg, "btnApply")->isEnabled());
    // Marks are cleared group by group: the failed rule stays marked and can be applied again, the
    // start form is done.
    EXPECT_TRUE(dlg.isMarked(shell::frmOptions::VatRule));
    EXPECT_FALSE(dlg.isMarked(shell::frmOptions::StartForm));
}
