// Where a window starts (taborder::Start): the first control of the Tab order
// it sets that can take the keyboard; without one, the first box of its
// controls the user types or picks in, else the first control that is no
// button; never a button, a check box or a radio button.
#include "controls/TabOrder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

enum class Kind { Button, CheckBox, Radio, Box, ReadOnlyBox, List, Grid, ReadOnlyText };

// A window whose controls are made in the order given (the order Tab takes
// them in when the window sets none).
struct Form {
    explicit Form(const std::vector<Kind>& kinds)
    {
        auto* lay = new QVBoxLayout(&w);
        for (Kind k : kinds) {
            QWidget* c = nullptr;
            switch (k) {
            case Kind::Button: c = new QPushButton(QStringLiteral("button"), &w); break;
            case Kind::CheckBox: c = new QCheckBox(QStringLiteral("check"), &w); break;
            case Kind::Radio: c = new QRadioButton(QStringLiteral("radio"), &w); break;
            case Kind::Box: c = new QLineEdit(&w); break;
            case Kind::ReadOnlyBox: {
                auto* e = new QLineEdit(&w);
                e->setReadOnly(true);
                c = e;
                break;
            }
            case Kind::List: c = new QComboBox(&w); break;
            case Kind::Grid: c = new QTableView(&w); break;
            case Kind::ReadOnlyText: {
                auto* t = new QPlainTextEdit(&w);
                t->setReadOnly(true);
                c = t;
                break;
            }
            }
            // Every control takes the keyboard by Tab, buttons too.
            c->setFocusPolicy(Qt::StrongFocus);
            lay->addWidget(c);
            controls.push_back(c);
        }
    }
    QWidget w;
    std::vector<QWidget*> controls;
};

struct StartCase {
    const char* name;
    std::vector<Kind> kinds;
    // What the window does with its controls before it opens.
    std::function<void(Form&)> arrange;
    int start;   // the control it starts on, -1 for none
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class TabOrderStart : public ::testing::TestWithParam<StartCase> {};

const StartCase kCases[] = {
    {"ButtonsCheckBoxesAndRadiosAreSkipped", {Kind::Button, Kind::CheckBox, Kind::Radio, Kind::Box}, {}, 3},
    {"AReadOnlyBoxIsSkipped", {Kind::Button, Kind::ReadOnlyBox, Kind::List}, {}, 2},
    {"AGridIsABox", {Kind::Radio, Kind::Grid, Kind::Box}, {}, 1},
    {"HiddenAndDisabledBoxesAreSkipped", {Kind::Box, Kind::Box, Kind::Box},
     [](Form& f) {
         f.controls[0]->hide();
         f.controls[1]->setEnabled(false);
     },
     2},
    {"WithoutABoxTheFirstControlThatIsNoButton", {Kind::Button, Kind::CheckBox, Kind::ReadOnlyText}, {}, 2},
    {"OnlyButtonsNone", {Kind::Button, Kind::CheckBox, Kind::Radio}, {}, -1},
    {"TheOrderItSetsComesFirst", {Kind::Box, Kind::Button, Kind::List},
     [](Form& f) { taborder::Set(&f.w, {f.controls[2], f.controls[0]}); }, 2},
    {"ItsFirstControlHiddenTheNextOfItsOrder", {Kind::List, Kind::Box, Kind::Box},
     [](Form& f) {
         taborder::Set(&f.w, {f.controls[0], f.controls[2], f.controls[1]});
         f.controls[0]->hide();
     },
     2},
    {"ItsFirstControlDisabledTheNextOfItsOrder", {Kind::List, Kind::Box, Kind::Box},
     [](Form& f) {
         taborder::Set(&f.w, {f.controls[0], f.controls[2], f.controls[1]});
         f.controls[0]->setEnabled(false);
     },
     2},
    {"NoneOfItsOrderCanTakeItTheFirstBox", {Kind::Button, Kind::Box, Kind::List},
     [](Form& f) {
         taborder::Set(&f.w, {f.controls[2]});
         f.controls[2]->hide();
     },
     1},
    {"AStartSetOverTheControlsOrder", {Kind::Box, Kind::Button, Kind::Grid},
     [](Form& f) { taborder::SetStart(&f.w, {f.controls[2]}); }, 2},
};

TEST_P(TabOrderStart, IsTheFirstBoxOfItsTabOrder)
{
    const StartCase& c = GetParam();
    // Asked before the window is shown (a window about to open modally) and once it is.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown yet");
        Form f(c.kinds);
        if (c.arrange) c.arrange(f);
        if (shown) {
            f.w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
        }
        QWidget* expected = c.start < 0 ? nullptr : f.controls[size_t(c.start)];
        EXPECT_EQ(taborder::Start(&f.w), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TabOrderStart, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

} // namespace
