// The code look-up box: its AfterFind sequence through stand-in pick windows,
// keys and focus, and FindName against the real server.
#include "ControlsTestHelpers.h"
#include "PickStandIns.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/db/modMySQL_Func.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::rec;
using testsupport::TestDb;

namespace {

// A window with a field before and after the box, recording AfterFind.
class FindBoxTest : public ::testing::Test {
protected:
    // The three fields are created in the order before, box, after, and Qt's default tab order
    // follows creation order. Later checks rely on these neighbours when focus leaves the box
    // forwards or backwards.
    void SetUp() override
    {
        auto* lay = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        box = new ucFindBox(&window);
        box->setObjectName(QStringLiteral("box"));
        after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        lay->addWidget(before);
        lay->addWidget(box);
        lay->addWidget(after);
        QObject::connect(box, &ucFindBox::AfterFind, [this](bool succ) { events << succ; });
        // A widget reports hasFocus() only while its window is active, so activation comes before
        // any focus check. A failed ASSERT here ends SetUp and GoogleTest skips the test body.
        ASSERT_TRUE(controlstest::activate(&window));
        box->txtName()->setFocus();
        // Drops whatever was recorded while the window was being built, so each test starts from
        // an empty list.
        events.clear();
    }
    // Keys go to the inner line edit, not to the box, because the edit is what holds the focus.
    void enter() { QTest::keyClick(box->txtName(), Qt::Key_Return); }

    QWidget window;
    QLineEdit* before = nullptr;
    ucFindBox* box = nullptr;
    QLineEdit* after = nullptr;
    QList<bool> events;
    testsupport::PickStandIns wins;
};

} // namespace

TEST_F(FindBoxTest, OneMatchIsTakenAndTheFocusMovesOn)
{
    wins.cust.count = 1;
    // The single record holds the code first and the name second; the checks below expect them in
    // code() and Text().
    wins.cust.single = rec({QStringLiteral("000123"), QStringLiteral("(주)벨란상사")});
    controlstest::typeText(box->txtName(), QStringLiteral("벨란"));
    EXPECT_EQ(events, (QList<bool>{false, false}));   // one per typed character
    events.clear();
    enter();
    EXPECT_EQ(box->Text(), QStringLiteral("(주)벨란상사"));
    EXPECT_EQ(box->code(), QStringLiteral("000123"));
    EXPECT_EQ(box->pnlCCode()->text(), QStringLiteral("000123"));
    // Replacing 벨란 with the full name raises the first false, as any name change does; the
    // finished pick then raises true.
    EXPECT_EQ(events, (QList<bool>{false, true}));
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(wins.cust.words, QStringList{QStringLiteral("벨란")});
    // The "0" is the box's default FilterVal. value(0) would give an empty optional if no search
    // had been recorded, so this also fails when the pick was never called.
    EXPECT_EQ(wins.cust.filters.value(0), std::optional<QString>(QStringLiteral("0")));

    // Enter on a found box only moves on: no second search.
    box->txtName()->setFocus();
    events.clear();
    enter();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(wins.cust.words.size(), 1);
    EXPECT_TRUE(after->hasFocus());

    // Typing one character drops the code.
    box->txtName()->setFocus();
    // Puts the cursor at the end without selecting, so the typed x is appended instead of
    // replacing a selection.
    box->txtName()->end(false);
    controlstest::typeText(box->txtName(), QStringLiteral("x"));
    EXPECT_EQ(box->code(), QString());
    EXPECT_EQ(events, QList<bool>{false});
}

// Each way of ending without a code gives one false event and leaves the text alone. They differ
// in the message boxes: one for no match, none for a cancelled window, one for the registration
// question.
TEST_F(FindBoxTest, PickEndingWithoutACodeKeepsTheTypedTextAndFocus)
{
    struct Case {
        const char* name;
        long count;
        bool addNew;
        QList<int> answers;
        int wantBoxes;
    } cases[] = {
        {"no match, no registration", 0, false, {}, 1},
        {"pick window cancelled", 4, false, {}, 0},
        {"registration declined", 0, true, {msg::vbNo}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        wins.cust = {};
        wins.cust.count = c.count;
        // Answers are queued before Enter, since the question is put and answered while the key
        // click is still running.
        for (int a : c.answers) presenter().answer({a});
        box->setBAddNew(c.addNew);
        box->setText(QStringLiteral("없음"));
        box->txtName()->setFocus();
        // Clearing comes after setText, so only events caused by Enter are compared.
        events.clear();
        enter();
        EXPECT_EQ(events, QList<bool>{false});
        EXPECT_EQ(box->code(), QString());
        EXPECT_EQ(box->Text(), QStringLiteral("없음"));
        // (a closed pick window leaves the host inactive until the platform re-activates it)
        EXPECT_EQ(window.focusWidget(), box->txtName());
        EXPECT_EQ(presenter().count(), c.wantBoxes);
    }
}

// Declining registration ends differently here than for a customer: the typed text is kept under
// the code 000000 and the find counts as a success.
TEST_F(FindBoxTest, ProductBoxTakesTheTypedTextAsUnregisteredProduct)
{
    box->setFindType(ucFindBox::Product);
    box->setBAddNew(true);
    box->setFilterVal(QString());
    presenter().answer({msg::vbNo});
    box->setText(QStringLiteral("수입품"));
    events.clear();
    enter();
    EXPECT_EQ(box->code(), QStringLiteral("000000"));
    EXPECT_EQ(box->Text(), QStringLiteral("수입품"));
    EXPECT_EQ(events, QList<bool>{true});   // the name did not change
    EXPECT_EQ(wins.prod.filters.value(0), std::nullopt);
}

// A customer filter of "1" is passed on as it is, while the non-numeric "abc" falls back to "0".
TEST_F(FindBoxTest, FilterValIsTheCustomerSideAndOtherKindsHaveNoPick)
{
    wins.cust.count = 1;
    wins.cust.single = rec({QStringLiteral("000001"), QStringLiteral("가")});
    for (auto [filter, want] : {std::pair{QStringLiteral("1"), QStringLiteral("1")}, std::pair{QStringLiteral("abc"), QStringLiteral("0")}}) {
        // Without this, value(0) would still be the filter of the first round.
        wins.cust.filters.clear();
        box->setFilterVal(filter);
        box->setText(QStringLiteral("가"));
        // The first round's pick leaves 000001 in the box; emptying it lets the second round start
        // with no code held.
        box->setCode(QString());
        box->ProcFind();
        EXPECT_EQ(wins.cust.filters.value(0), std::optional<QString>(want));
    }
    // These kinds end the find at once with a single false, and the focus stays in the box.
    for (int kind : {2, 5, 6}) {
        SCOPED_TRACE(kind);
        presenter().reset();
        box->setFindType(kind);
        box->setText(QStringLiteral("누구"));
        box->txtName()->setFocus();
        events.clear();
        enter();
        EXPECT_EQ(events, QList<bool>{false});
        EXPECT_EQ(presenter().count(), 0);   // silently
        EXPECT_TRUE(box->txtName()->hasFocus());
    }
}

TEST_F(FindBoxTest, KeysReachTheHostAndMoveTheFocus)
{
    // The key arrives by reference, so a handler can replace it, or swallow it by setting 0.
    // Typing "axc" therefore gives "bc": a becomes b, x is dropped and c passes unchanged.
    QObject::connect(box, &ucFindBox::KeyPress, [](int& key) {
        if (key == 'a') key = 'b';
        if (key == 'x') key = 0;
    });
    controlstest::typeText(box->txtName(), QStringLiteral("axc"));
    EXPECT_EQ(box->Text(), QStringLiteral("bc"));
    controlstest::commitText(box->txtName(), QStringLiteral("한"));
    EXPECT_EQ(box->Text(), QStringLiteral("bc한"));

    QTest::keyClick(box->txtName(), Qt::Key_Down);
    EXPECT_TRUE(after->hasFocus());
    box->txtName()->setFocus();
    QTest::keyClick(box->txtName(), Qt::Key_Up);
    EXPECT_TRUE(before->hasFocus());

    // With AutoTab off, Down no longer leaves the box.
    box->setAutoTab(false);
    box->txtName()->setFocus();
    QTest::keyClick(box->txtName(), Qt::Key_Down);
    EXPECT_TRUE(box->txtName()->hasFocus());
    // A code set directly makes the box count as found, without any search.
    box->setCode(QStringLiteral("000001"));
    enter();   // found box, AutoTab off: nothing visible happens
    EXPECT_TRUE(box->txtName()->hasFocus());
}

// At width 300 the panel takes 49 and a gap of 3 follows, so the edit starts at 52 and gets the
// remaining 248. With the panel hidden, the edit takes all 300.
TEST_F(FindBoxTest, CodePanelFollowsCodeShow)
{
    box->resize(300, 24);
    EXPECT_TRUE(box->pnlCCode()->isVisible());
    EXPECT_EQ(box->pnlCCode()->geometry(), QRect(0, 0, 49, 24));
    EXPECT_EQ(box->txtName()->geometry(), QRect(52, 0, 248, 24));
    box->setCodeShow(false);
    EXPECT_FALSE(box->pnlCCode()->isVisible());
    EXPECT_EQ(box->txtName()->geometry(), QRect(0, 0, 300, 24));
}

TEST(FindBoxDesignTest, DefaultsAndRoundTrip)
{
    ucFindBox box;
    EXPECT_EQ(box.FilterVal(), QStringLiteral("0"));
    EXPECT_EQ(box.FindType(), 0);
    EXPECT_FALSE(box.bAddNew());
    EXPECT_TRUE(box.AutoTab());
    EXPECT_TRUE(box.CodeShow());
    // Properties still at their defaults are not written, so an untouched box saves an empty map.
    EXPECT_TRUE(box.WriteProperties().isEmpty());

    // The round trip returns an equal map only if every entry here differs from its default. Text
    // and CODE must both survive loading, although typing a name drops the code.
    const QVariantMap design{{QStringLiteral("Text"), QStringLiteral("이름")}, {QStringLiteral("CODE"), QStringLiteral("000009")},
                             {QStringLiteral("FilterVal"), QStringLiteral("1")}, {QStringLiteral("FindType"), 1},
                             {QStringLiteral("bAddNew"), true}, {QStringLiteral("AutoTab"), false},
                             {QStringLiteral("IMEMode"), 10}, {QStringLiteral("CodeShow"), false}};
    ucFindBox loaded;
    loaded.ReadProperties(design);
    EXPECT_EQ(loaded.Text(), QStringLiteral("이름"));
    EXPECT_EQ(loaded.code(), QStringLiteral("000009"));
    EXPECT_EQ(loaded.WriteProperties(), design);
}

namespace {

class FindNameTest : public FindBoxTest {
protected:
    void SetUp() override
    {
        FindBoxTest::SetUp();
        // The fixture's own database is opened as the application's connection, so FindName reads
        // the rows inserted below.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.execText(QStringLiteral(
            "INSERT INTO customer (code, compname) VALUES ('000001', '(주)한빛');"
            "INSERT INTO product_m (code, name, norm) VALUES ('000310', '볼펜', '흑색');"
            "INSERT INTO delcar (code, carno) VALUES (7, '서울12가3456');"));
    }
    // TearDown runs before the fixture's members are destroyed, so the connection is closed while
    // db still exists.
    void TearDown() override { DBClose(); }
    TestDb db{QString(), true};
};

} // namespace

// No row was inserted for 000099, so its name comes back empty while the code is kept. A product
// shows its norm in brackets after the name. For the numeric delivery car code, "7 OR 1=1" is
// refused with one message box.
TEST_F(FindNameTest, ShowsTheNameAndAlwaysHoldsTheCode)
{
    struct Case {
        const char* name;
        int kind;
        QString code, wantName;
        int wantBoxes;
    } cases[] = {
        {"customer", 0, QStringLiteral("000001"), QStringLiteral("(주)한빛"), 0},
        {"deleted customer", 0, QStringLiteral("000099"), QString(), 0},
        {"product with its norm", 1, QStringLiteral("000310"), QStringLiteral("볼펜(흑색)"), 0},
        {"delivery car", 5, QStringLiteral("7"), QStringLiteral("서울12가3456"), 0},
        {"numeric code that is no number", 5, QStringLiteral("7 OR 1=1"), QString(), 1},
        {"empty code", 0, QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        box->setFindType(c.kind);
        // The old text guarantees that the name changes in every case, even to empty, which is why
        // exactly one false is expected.
        box->setText(QStringLiteral("이전"));
        events.clear();
        box->FindName(c.code);
        EXPECT_EQ(box->Text(), c.wantName);
        EXPECT_EQ(box->code(), c.code);
        EXPECT_EQ(events, QList<bool>{false});   // a name change, never a find
        EXPECT_EQ(presenter().count(), c.wantBoxes);
    }
}
