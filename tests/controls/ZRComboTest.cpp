// The combo with hidden codes, driven with real key events in an offscreen window.
#include "ControlsTestHelpers.h"
#include "ScriptedPresenter.h"
#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Puts the combo between two text fields, made in the order Tab visits them, so a test can tell
// from the focused field whether a key moved on or back.
class ZRComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        layout->addWidget(before = new ZRText(host.get()));
        layout->addWidget(combo = new ZRCombo(host.get()));
        layout->addWidget(after = new ZRText(host.get()));
        // The first row has no code; the others carry codes with leading zeros, from which their
        // item data 1 and 2 derive. Position -1 appends.
        combo->AddItem(QStringLiteral("전체"));
        combo->AddItem(QStringLiteral("서울"), -1, "0001");
        combo->AddItem(QStringLiteral("부산"), -1, "0002");
        // Connected after the rows are added, so clicks counts only what a test itself causes.
        QObject::connect(combo, &ZRCombo::Click, [this] { ++clicks; });
        // Widgets report the focus only in an active window; without this the focus checks would
        // fail.
        ASSERT_TRUE(controlstest::activate(host.get()));
    }

    QComboBox* list() const { return combo->cmbMain(); }
    void enterCombo()
    {
        // Must come before the focus is set: otherwise the list opens as the focus arrives, and
        // the keys meant for the closed combo belong to the open list.
        combo->setAutoShowItem(false);
        list()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(list()->hasFocus());
    }
    QWidget* focused() const { return QApplication::focusWidget(); }

    std::unique_ptr<QWidget> host;
    ZRText* before = nullptr;
    ZRCombo* combo = nullptr;
    ZRText* after = nullptr;
    int clicks = 0;
};

} // namespace

TEST(ZRComboRules, ItemDataFromCodes)
{
    struct Case { const char* code; long data; };
    // A half rounds to the even neighbour: 12.5 gives 12 but 13.5 gives 14, and -2.5 gives -2.
    // Text that is no plain number gives 0, and so does a value beyond the 32-bit range, checked
    // before rounding: 2147483647.2 gives 0 although it would round to a value that fits.
    // Surrounding blanks and a plus sign are accepted, a thousands comma is not.
    const Case cases[] = {
        {"0001", 1}, {"", 0}, {"A01", 0}, {"12.5", 12}, {"13.5", 14}, {"-2.5", -2}, {"12.51", 13},
        {"3000000000", 0}, {"2147483647", 2147483647}, {"-2147483647", -2147483647}, {"2147483647.2", 0},
        {" 42 ", 42}, {"1,000", 0}, {"+7", 7}, {".5", 0}, {"1.5", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ZRCombo::ItemDataOfCode(QString::fromUtf8(c.code)), c.data);
    }
}

TEST_F(ZRComboTest, CodesFollowTheSelection)
{
    EXPECT_EQ(combo->ListCount(), 3);
    EXPECT_EQ(combo->ListIndex(), -1) << "adding selects nothing";
    EXPECT_EQ(combo->Text(), QString());
    EXPECT_EQ(combo->Text2(), QString());
    EXPECT_EQ(combo->NewIndex(), 2);
    EXPECT_EQ(combo->ItemData(1), 1);
    // A row without a code has item data 0, the same as one whose code is no number.
    EXPECT_EQ(combo->ItemData(0), 0);
    EXPECT_EQ(combo->List2(0), QString());
    EXPECT_EQ(clicks, 0);

    combo->setListIndex(1);
    EXPECT_EQ(combo->Text(), QStringLiteral("서울"));
    EXPECT_EQ(combo->Text2(), "0001");
    EXPECT_EQ(combo->ItemData(), 1);
    EXPECT_EQ(clicks, 1);

    // An item inserted in front keeps the selection on the same item.
    combo->AddItem(QStringLiteral("대구"), 0, "0003");
    EXPECT_EQ(combo->NewIndex(), 0);
    // The selected row moved from index 1 to 2, so the index changes while text and code stay;
    // NewIndex tells where the new row went.
    EXPECT_EQ(combo->ListIndex(), 2);
    EXPECT_EQ(combo->Text2(), "0001");
    EXPECT_EQ(combo->List2(0), "0003");

    combo->setText2("X");
    EXPECT_EQ(combo->Text2(), "X");
    EXPECT_EQ(combo->List2(2), "0001") << "only the current text is overwritten";

    combo->Clear();
    EXPECT_EQ(combo->ListCount(), 0);
    EXPECT_EQ(combo->Text2(), QString());
    // With no row selected, Text2 answers with an empty string, but item data and a row that does
    // not exist raise an error.
    EXPECT_THROW(combo->ItemData(), AppError);
    EXPECT_THROW(combo->List(0), AppError);
}

TEST_F(ZRComboTest, FindCodeAndItemData)
{
    combo->AddItem(QStringLiteral("서울2"), -1, "0001");
    // Without the second argument set, the search only reports the row: no selection and no Click.
    EXPECT_EQ(combo->FindCODE("0002", false), 2);
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(combo->FindCODE("0001", true), 1) << "the first of two equal codes";
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // A miss leaves selection, code and click count as the last hit left them, so a caller must
    // look at the returned -1 and not at the combo.
    EXPECT_EQ(combo->FindCODE("0009", true), -1);
    EXPECT_EQ(combo->FindCODE("0001 ", true), -1) << "blanks count";
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(combo->Text2(), "0001");
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(combo->FindItemData(2), 2);
    EXPECT_EQ(combo->FindItemData(77), -1);
    EXPECT_EQ(CmbFindData(combo->cmbMain(), 2), 2) << "the shared combo routines see the item data";
    // Item data can be set apart from the code: the row is now found by 77 while its code stays
    // empty.
    combo->setItemData(0, 77);
    EXPECT_EQ(combo->FindItemData(77), 0);
    EXPECT_EQ(combo->List2(0), QString());
}

TEST_F(ZRComboTest, EnterAndRightMoveOnLeftMovesBack)
{
    combo->setListIndex(1);
    // Selecting row 1 above already raised one Click, which must not count as caused by the keys.
    clicks = 0;
    enterCombo();
    QTest::keyClick(list(), Qt::Key_Right);
    EXPECT_EQ(focused(), after->txtBox());
    enterCombo();
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(focused(), after->txtBox());
    enterCombo();
    QTest::keyClick(list(), Qt::Key_Left);
    EXPECT_EQ(focused(), before->txtBox());
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(clicks, 0) << "moving on keeps the selection";

    enterCombo();
    // Up and Down step through the rows instead of leaving the combo, and each step raises its own
    // Click, two in all.
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(combo->ListIndex(), 2);
    EXPECT_EQ(combo->Text2(), "0002");
    QTest::keyClick(list(), Qt::Key_Up);
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(focused(), list());
}

TEST_F(ZRComboTest, HostSeesKeysFirstAndMayCancelThem)
{
    int seen = 0;
    // The key code arrives by reference before the combo acts on it; setting it to 0 cancels the
    // key, so Enter no longer moves the focus.
    QObject::connect(combo, &ZRCombo::KeyDown, [&seen](int& code, int) {
        seen = code;
        if (code == vbkey::vbKeyReturn) code = 0;
    });
    enterCombo();
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(seen, int(vbkey::vbKeyReturn));
    EXPECT_EQ(focused(), list()) << "the host cancelled Enter";

    // With AutoTab off the combo itself holds the focus back: the handler does not cancel Right,
    // and the host still sees it.
    combo->setAutoTab(false);
    combo->setListIndex(1);
    QTest::keyClick(list(), Qt::Key_Right);
    EXPECT_EQ(focused(), list());
    EXPECT_EQ(seen, int(vbkey::vbKeyRight));
}

TEST_F(ZRComboTest, ListOpensWhenTheFocusArrivesAndTakesEnterAsAPick)
{
    combo->setFocusEffect(true);
    // AutoShowItem is left at its default here, so merely arriving opens the list.
    list()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(list()->view()->isVisible());
    // Blue is in the high byte, so 0x00C0E0FF is red 255, green 224, blue 192, the focus colour;
    // leaving the combo turns it white.
    EXPECT_EQ(list()->palette().color(QPalette::Base), ColorFromWin(0x00C0E0FF));
    // Enter in the open list takes the highlighted item and moves on.
    list()->view()->setCurrentIndex(list()->model()->index(2, 0));
    QTest::keyClick(list()->view(), Qt::Key_Return);
    EXPECT_EQ(combo->ListIndex(), 2);
    EXPECT_EQ(combo->Text2(), "0002");
    EXPECT_EQ(focused(), after->txtBox());
    EXPECT_EQ(list()->palette().color(QPalette::Base), QColor(Qt::white));

    // Tab leaves the open list as Enter does, taking the highlighted item.
    list()->setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(list()->view()->isVisible());
    list()->view()->setCurrentIndex(list()->model()->index(1, 0));
    // Counted afresh because the Enter above already picked once; Tab must add exactly one Click,
    // not one for the pick and another for leaving.
    const int picks = clicks;
    QTest::keyClick(list()->view(), Qt::Key_Tab);
    EXPECT_FALSE(list()->view()->isVisible());
    EXPECT_EQ(focused(), after->txtBox());
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(combo->Text2(), "0001");
    EXPECT_EQ(clicks, picks + 1);
}

TEST_F(ZRComboTest, DesignsLoadWithoutSelectionAndListSize)
{
    combo->setListIndex(2);
    const QVariantMap saved = combo->WriteProperties();
    EXPECT_EQ(saved.value("ListIndex").toInt(), 2);
    EXPECT_EQ(saved.value("Text2").toString(), "0002");
    // AutoTab still has its default value and is therefore not saved; reading a map without it
    // gives the default, true, below.
    EXPECT_FALSE(saved.contains("AutoTab"));

    ZRCombo fresh;
    fresh.ReadProperties(saved);
    // The rows are not part of the saved design, so the saved index 2 and code 0002 are not
    // applied: they would point at a row the new combo lacks.
    EXPECT_EQ(fresh.ListCount(), 0);
    EXPECT_EQ(fresh.ListIndex(), -1);
    EXPECT_EQ(fresh.Text2(), QString());
    EXPECT_TRUE(fresh.AutoTab());
    EXPECT_TRUE(fresh.AutoShowItem());

    combo->SetListSize(3000, 5000);
    // The size is given in twips, 15 to a pixel, so 3000 becomes 200 pixels. It applies to the
    // drop-down list alone; the closed box keeps filling the control.
    EXPECT_EQ(list()->view()->minimumWidth(), 200);
    EXPECT_EQ(list()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(list()->width(), combo->width());
}
