// Window, key, combo and option-button helpers, and the registry of open windows.
#include "ScriptedPresenter.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modOptionBtn.h"
#include "core/ui/modWinApi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using testsupport::presenter;

namespace {

// Focus checks such as hasFocus() hold only in the active window, and activation happens
// asynchronously, so this waits for it. Callers assert the result, because without activation
// their later focus checks would mean nothing.
bool activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// A window with three line edits in tab order.
struct Fields {
    // Owns the window and, through Qt's parent link, the edits. The raw pointers in edit stay
    // valid for as long as this struct lives.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* edit[3] = {};
    Fields()
    {
        auto* layout = new QVBoxLayout(window.get());
        // The loop variable is a reference to the pointer, so each new edit is stored in the
        // array. Qt's default tab order follows creation order, which makes edit[0] to edit[2] the
        // tab sequence.
        for (auto*& e : edit) layout->addWidget(e = new QLineEdit(window.get()));
    }
};

} // namespace

// Each dimension is raised on its own: 3000x4000 twips becomes 4635x5000, while 6000x3000 keeps
// its width and becomes 6000x5000. The position must not move.
TEST(FrmCtrl, CheckFormMinSizeRaisesOnlyWhatIsTooSmall)
{
    // Sizes are in twips, 15 to the pixel: first the size given, then the size expected.
    struct Case { int w, h, ew, eh; };
    const Case cases[] = {{3000, 4000, 4635, 5000}, {6000, 3000, 6000, 5000}, {6000, 6000, 6000, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        QWidget form;
        form.setGeometry(40, 50, TwipsToPx(c.w), TwipsToPx(c.h));
        form.show();
        // Read after show(), so the comparison uses the place the window actually got.
        const QPoint place = form.pos();
        EXPECT_TRUE(CheckFormMinSize(&form, -1, -1));
        EXPECT_EQ(form.size(), QSize(TwipsToPx(c.ew), TwipsToPx(c.eh)));
        EXPECT_EQ(form.pos(), place);
    }
    QWidget minimised;
    minimised.resize(TwipsToPx(3000), TwipsToPx(4000));
    minimised.showMinimized();
    // A minimised window is left alone and the function answers false.
    EXPECT_FALSE(CheckFormMinSize(&minimised));
    EXPECT_EQ(minimised.size(), QSize(TwipsToPx(3000), TwipsToPx(4000)));
    QWidget maximised;
    maximised.resize(TwipsToPx(3000), TwipsToPx(4000));
    maximised.setWindowState(Qt::WindowMaximized);
    const QSize before = maximised.size();
    // Even a minimum of 100000 twips leaves a maximised window at its size, but here the answer is
    // true, unlike for a minimised one.
    EXPECT_TRUE(CheckFormMinSize(&maximised, 100000, 100000));
    EXPECT_EQ(maximised.size(), before);
}

TEST(FrmCtrl, PlacementOfButtonsControlsAndPopups)
{
    QWidget form;
    form.resize(800, 600);
    auto* button = new QPushButton(&form);
    AlignRightButton(button, 10000, 2, 0);
    EXPECT_EQ(button->x(), TwipsToPx(7660));

    auto* a = new QWidget(&form);
    auto* b = new QWidget(&form);
    auto* c = new QWidget(&form);
    // The first control takes the full 3000 twips, which is 200 pixels. The second ends up 105
    // twips narrower, at 2895 twips or 193 pixels.
    SetCtlWidth(a, 3000, b);
    EXPECT_EQ(a->width(), 200);
    EXPECT_EQ(b->width(), TwipsToPx(2895));
    a->setGeometry(0, 20, 50, 50);   // top 300 twips
    c->setGeometry(0, 0, 50, 30);    // 450 twips high
    // The total of 6000 twips is measured from the parent's top edge. Control a starts at 300 and
    // gets 5700. Control b also gives up the 450 of c and a 135 margin, leaving 5115 twips or 341
    // pixels, and c is placed 30 twips below b.
    SetCtlHeight(a, 6000, b, c);
    EXPECT_EQ(a->height(), TwipsToPx(5700));
    EXPECT_EQ(b->height(), TwipsToPx(6000 - 300 - 450 - 135));
    EXPECT_EQ(c->y(), b->y() + b->height() + TwipsToPx(30));

    form.move(100, 100);
    // The form must be visible at its place before the anchor's screen position is used.
    form.show();
    auto* anchor = new QWidget(&form);
    anchor->setGeometry(300, 200, 120, 30);
    QWidget popup;
    popup.resize(200, 150);
    // Horizontal mode 1 lines up the right edges: the popup is 200 wide and the anchor 120, so x
    // moves 80 to the left. Vertical mode 3 puts the popup directly below the anchor, 30 pixels
    // down.
    MoveFormToCtl(&popup, anchor, 1, 3, 0, 0);
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(origin.x() - 200 + 120, origin.y() + 30));
    // Mode 2 centres, (120 - 200) / 2 = -40, and the offset of 150 twips adds 10 pixels. Mode 4
    // puts the popup above the anchor, moved up by its own height of 150 pixels.
    MoveFormToCtl(&popup, anchor, 2, 4, 150, 0);
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(origin.x() - 40 + 10, origin.y() - 150));
    // Horizontal mode 9 gives x = 0 on the screen, whatever the anchor's position, and vertical
    // mode 6 lines up the tops.
    MoveFormToCtl(&popup, anchor, 9, 6);
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(0, origin.y()));
}

// CheckRequired answers true when the entry is missing, so a caller stops on true. It also shows
// the message and moves the focus to the field if that field can take it.
TEST(FrmCtrl, RequiredFieldsNameTheirCaption)
{
    Fields f;
    ASSERT_TRUE(activate(f.window.get()));
    f.edit[1]->setText("0");
    EXPECT_FALSE(CheckRequired(f.edit[1], "코드"));
    EXPECT_EQ(presenter().count(), 0);
    // The third argument makes "0" count as missing. The call above accepted the same text without
    // it.
    EXPECT_TRUE(CheckRequired(f.edit[1], "코드", true));
    EXPECT_EQ(presenter().last().text, QStringLiteral("[코드]은(는) 필수 입력 사항입니다."));
    EXPECT_EQ(presenter().last().title, QStringLiteral("필수입력"));
    EXPECT_EQ(presenter().last().style, 64);
    EXPECT_TRUE(f.edit[1]->hasFocus());

    f.edit[2]->setEnabled(false);
    // An empty caption selects the general message, which names no field.
    EXPECT_TRUE(CheckRequired(f.edit[2], QString()));
    EXPECT_EQ(presenter().last().text, QStringLiteral("필수 입력사항을 입력하지 않았습니다."));
    EXPECT_TRUE(f.edit[1]->hasFocus()) << "a disabled field does not take the focus";

    QComboBox combo;
    EXPECT_TRUE(CheckRequired(&combo, "거래처"));
    // Qt selects the first item added to an empty combo box, so this alone turns the combo from
    // missing to filled.
    combo.addItem("A");
    EXPECT_FALSE(CheckRequired(&combo, "거래처"));
}

// Enter moves forward in both functions. EnterToTab also follows Down (40) and Up (38), while
// EnterToTabLR follows Right (39) and Left (37). A key outside a function's set leaves the focus
// alone, shown by cases with equal from and to.
TEST(FrmCtrl, EnterToTabSendsQueuedTabs)
{
    Fields f;
    ASSERT_TRUE(activate(f.window.get()));
    struct Case { void (*fn)(int); int key; int from; int to; };
    const Case cases[] = {
        {EnterToTab, 13, 0, 1}, {EnterToTab, 40, 0, 1}, {EnterToTab, 38, 1, 0}, {EnterToTab, 37, 1, 1},
        {EnterToTabLR, 13, 0, 1}, {EnterToTabLR, 39, 0, 1}, {EnterToTabLR, 37, 1, 0}, {EnterToTabLR, 40, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        f.edit[c.from]->setFocus();
        c.fn(c.key);
        EXPECT_TRUE(f.edit[c.from]->hasFocus()) << "queued until the handler returns";
        // Delivers the queued tab. Without it the focus would still be on the starting field.
        QApplication::processEvents();
        EXPECT_TRUE(f.edit[c.to]->hasFocus());
    }
}

TEST(FrmCtrl, SelectAllTextOfTheFocusedField)
{
    Fields f;
    ASSERT_TRUE(activate(f.window.get()));
    f.edit[0]->setText("abc");
    f.edit[0]->setFocus();
    f.edit[0]->deselect();
    // The function takes no argument and works on whichever field has the focus, so the window had
    // to be activated first.
    SelectAllText();
    EXPECT_EQ(f.edit[0]->selectedText(), "abc");
    f.edit[1]->setInputMask("9999-99-99");
    f.edit[1]->setFocus();
    f.edit[1]->deselect();
    SelectAllText();   // an empty masked field: nothing to select, no failure
    EXPECT_FALSE(f.edit[1]->hasSelectedText());
}

TEST(FrmCtrl, ControlArraysTitlesAndTopMost)
{
    QLabel title("제목");
    SetTitleLabel(&title);
    EXPECT_EQ(title.palette().color(QPalette::Window), QColor(234, 233, 233));
    EXPECT_EQ(title.palette().color(QPalette::WindowText), QColor(87, 159, 174));
    EXPECT_TRUE(title.font().bold());
    EXPECT_EQ(title.font().pointSize(), 16);

    QLineEdit single, member;
    // The base name and the index are joined into the object name "htField_3", and CtlIndex gives
    // the 3 back.
    MakeCtlArrayMember(&member, "htField", 3);
    EXPECT_FALSE(IsCtlArray(&single));
    EXPECT_TRUE(IsCtlArray(&member));
    EXPECT_EQ(member.objectName(), "htField_3");
    EXPECT_EQ(CtlIndex(&member), 3);

    QWidget w;
    w.setGeometry(30, 40, 200, 100);
    w.show();
    // Changing window flags through Qt's setWindowFlags() hides a widget, so visibility and
    // geometry are checked again after the change.
    SetTopMost(&w);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), QRect(30, 40, 200, 100));
    // The second argument takes the window out of the top layer again.
    SetTopMost(&w, true);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A shown window changes its layer in place: the control that has the
    // focus keeps it, and the window system hears of the new layer.
    QWidget form;
    auto* box = new QLineEdit(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    SetTopMost(&form);
    // Asks the native window handle instead of the widget, since the handle carries the flags that
    // the window system works with.
    EXPECT_TRUE(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    SetTopMost(&form, true);
    EXPECT_FALSE(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// CmbFindData gives the index of the first item with the value, or -1, and selects it only on
// request. CmbGetData gives the current item's value, or the supplied default when nothing is
// selected.
TEST(ComboHelpers, ItemDataSearchesAndCopies)
{
    QComboBox empty;
    EXPECT_EQ(CmbFindData(&empty, 5), -1);
    EXPECT_EQ(CmbGetData(&empty, -1), -1);

    QComboBox src;
    src.addItem("a", 7);
    src.addItem("b", 5);
    src.addItem("c", 5);
    // Adding the first item selected it, so the selection has to be cleared to test the default
    // value.
    src.setCurrentIndex(-1);
    EXPECT_EQ(CmbGetData(&src, 99), 99);
    // Items 1 and 2 both hold 5, and the lower index wins. The selection must stay at -1 because
    // the third argument was left out.
    EXPECT_EQ(CmbFindData(&src, 5), 1);
    EXPECT_EQ(src.currentIndex(), -1);
    EXPECT_EQ(CmbFindData(&src, 5, true), 1);
    EXPECT_EQ(src.currentIndex(), 1);
    EXPECT_EQ(CmbGetData(&src), 5);

    QComboBox dst;
    dst.addItem("old", 1);
    // The copy replaces the old item, giving 3 entries and not 4, and brings the item values
    // along. Passing true also carries over the current index.
    CmbCopyList(&src, &dst, true);
    ASSERT_EQ(dst.count(), 3);
    EXPECT_EQ(dst.itemText(2), "c");
    EXPECT_EQ(dst.currentIndex(), 1);
    EXPECT_EQ(CmbFindData(&dst, 7), 0);

    QComboBox sized;
    sized.move(10, 20);
    sized.resize(80, sized.sizeHint().height());
    // The width applies to the drop-down list, 3000 twips or 200 pixels, while the combo itself
    // stays 80 wide.
    CmbSetSize(&sized, 3000, 5000);
    EXPECT_EQ(sized.view()->minimumWidth(), 200);
    EXPECT_EQ(sized.geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(sized.width(), 80);
    // The exact number of rows depends on the font height, so only a lower bound is checked.
    EXPECT_GT(sized.maxVisibleItems(), 5);
    // A null combo is reported through the presenter under the procedure's name instead of
    // reaching the caller as an error.
    CmbSetSize(nullptr, 1, 1);
    EXPECT_TRUE(presenter().last().text.endsWith(") in procedure CmbSetSize of Module modComboBox"));
}

TEST(ComboHelpers, ShowListOpensTheFocusedCombo)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* combo = new QComboBox(&w);
    combo->addItems({"a", "b"});
    layout->addWidget(combo);
    ASSERT_TRUE(activate(&w));
    combo->setFocus();
    CmbShowList();
    EXPECT_TRUE(combo->view()->isVisible());
    CmbShowList(true);
    // Polls for about a second at most and stops as soon as the list is hidden.
    for (int i = 0; i < 100 && combo->view()->isVisible(); ++i) QTest::qWait(10);   // the list may fade out
    EXPECT_FALSE(combo->view()->isVisible());
}

// Index 0 can mean the first button or no button at all. Only the caption tells them apart, being
// empty when nothing is set.
TEST(OptionButtons, FirstSetButton)
{
    QWidget w;
    QList<QAbstractButton*> group;
    for (const char* caption : {"전체", "매출", "매입"}) group.append(new QRadioButton(caption, &w));
    EXPECT_EQ(GetSelOptionIdx(group), 0);
    EXPECT_EQ(GetSelOptionCaption(group), QString());
    group[2]->setChecked(true);
    EXPECT_EQ(GetSelOptionIdx(group), 2);
    EXPECT_EQ(GetSelOptionCaption(group), QStringLiteral("매입"));
    // Radio buttons with the same parent exclude each other, so checking this one clears group[2].
    group[0]->setChecked(true);
    EXPECT_EQ(GetSelOptionIdx(group), 0);

    QList<QAbstractButton*> broken{nullptr};
    EXPECT_EQ(GetSelOptionIdx(broken), 0);
    EXPECT_TRUE(presenter().last().text.endsWith(") in procedure GetSelOptionIdx of Module modOptionBtn"));
}

TEST(PopupMenu, GreyedItemsAndAnswers)
{
    QMenu menu;
    // The leading "X" adds no item of its own. The two digits before a caption become the item's
    // value, so "02B" shows "B" with the value 2, and "-" becomes a separator. "zzBad" adds
    // nothing and is reported, which leaves four actions.
    BuildPopupMenu(menu, {"X", "01A", "02B", "-", "00메    뉴      닫    기", "zzBad"});
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "A");
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_EQ(actions[1]->data().toInt(), 2);
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_TRUE(presenter().last().text.endsWith(") in procedure ShowPopupMenu of Module ModWinApi"));

    // ShowPopupMenu does not return until the menu closes, so each reaction is scheduled before
    // the call and runs 50 ms later, while the menu is open.
    QWidget owner;
    owner.show();
    // Choose B while the menu is open.
    QTimer::singleShot(50, [] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // In a lambda this assertion leaves only the lambda, before the null pointer is used.
        ASSERT_NE(open, nullptr);
        open->setActiveAction(open->actions().at(1));
        QTest::keyClick(open, Qt::Key_Return);
    });
    // The answer is the number in front of the caption, not the position: B is at position 1 but
    // answers 2.
    EXPECT_EQ(ShowPopupMenu(&owner, {"X", "01A", "02B"}), 2);
    // Dismiss it.
    QTimer::singleShot(50, [] {
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
    });
    // A dismissed menu answers 0.
    EXPECT_EQ(ShowPopupMenu(&owner, {"X", "01A", "02B"}), 0);
}

TEST(ImeMode, HangulAndLatinHints)
{
    QLineEdit edit;
    // Latin mode is set first, so the second half shows that switching to Hangul removes the hint.
    SetImeHangul(false, &edit);
    EXPECT_TRUE(edit.inputMethodHints().testFlag(Qt::ImhPreferLatin));
    EXPECT_FALSE(edit.property("imeHangul").toBool());
    SetImeHangul(true, &edit);
    EXPECT_FALSE(edit.inputMethodHints().testFlag(Qt::ImhPreferLatin));
    EXPECT_TRUE(edit.property("imeHangul").toBool());
}

// Windows are looked up by name without regard to case. FormFocus creates a window through its
// factory on first use and afterwards brings back the same instance.
TEST(FormRegistry, LoadFindFocusAndUnloadByName)
{
    // Declared before the factory, whose lambda holds a reference to it, so it outlives the
    // factory.
    int made = 0;
    winreg::ScopedFactory factory("FrmSlip_sale", [&made](QWidget* parent) {
        ++made;
        return new QWidget(parent);
    });
    EXPECT_FALSE(IsFormLoaded("frmslip_sale"));
    QWidget* sale = FormFocus("FrmSlip_sale");
    ASSERT_NE(sale, nullptr);
    EXPECT_TRUE(sale->isVisible());
    EXPECT_TRUE(IsFormLoaded("FRMSLIP_SALE"));
    // Minimised so that the next FormFocus has something to restore.
    sale->showMinimized();
    // The main window decides how its windows are shown.
    QList<QWidget*> placed;
    forms::setShowHandler([&placed](QWidget* w) {
        placed << w;
        w->show();
    });
    EXPECT_EQ(FormFocus("FrmSlip_sale"), sale);
    // The handler refers to the local list placed, so it must be removed before the test ends.
    forms::setShowHandler({});
    // Only the second FormFocus is recorded, since the handler was installed after the first.
    EXPECT_EQ(placed, QList<QWidget*>{sale});
    EXPECT_EQ(made, 1) << "one shared instance";
    EXPECT_FALSE(sale->isMinimized());

    auto* main = new QWidget;
    forms::add(main, "FrmMain");
    auto* other = new QWidget;
    forms::add(other, "FrmCust_admin");
    UnloadFormsExcept("frmmain");
    EXPECT_FALSE(IsFormLoaded("FrmSlip_sale"));
    EXPECT_FALSE(IsFormLoaded("FrmCust_admin"));
    EXPECT_TRUE(IsFormLoaded("FrmMain"));
    EXPECT_EQ(forms::loaded(), QList<QWidget*>{main});

    // A window destroyed by other means leaves the registry by itself.
    delete main;
    EXPECT_FALSE(IsFormLoaded("FrmMain"));

    // With no factory for the name, FormFocus reports the failure itself and returns null, so
    // callers must check the result.
    EXPECT_EQ(FormFocus("FrmNothing"), nullptr);
    EXPECT_TRUE(presenter().last().text.endsWith(") in procedure FormFocus of Module modFrmCtrl"));
}
