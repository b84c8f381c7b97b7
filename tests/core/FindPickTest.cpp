// The pick driver through stand-in pick and edit windows.
#include "PickStandIns.h"
#include "ScriptedPresenter.h"

#include "core/AppError.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"

#include <QWidget>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::rec;

namespace {

// NUL separates the fields of a pick result. As a QChar constant it can be appended with +, so
// QStringLiteral("볼펜") + NUL is a name followed by one empty field.
const QChar NUL(0);

class FindPickTest : public ::testing::Test {
protected:
    testsupport::PickStandIns wins;
    // The driver takes this by reference as its output. The odd starting value makes a driver that
    // forgets to clear or replace the code fail the comparison.
    QString code = QStringLiteral("stale");
};

} // namespace

// FindCustomer branches on the match count. One match is returned without showing the window,
// several show it, zero brings a message box, and a negative count returns empty results without a
// second report.
TEST_F(FindPickTest, CustomerByMatchCount)
{
    // wantShown counts appearances of the pick window and wantBoxes counts message boxes, so a
    // case also fails when the right answer arrives by the wrong route.
    struct Case {
        const char* name;
        long count;
        QString chosen;
        QString wantCode, wantName;
        int wantShown, wantBoxes;
    } cases[] = {
        {"one match, taken at once", 1, QString(), QStringLiteral("000123"), QStringLiteral("(주)벨란상사"), 0, 0},
        {"several, one chosen", 3, rec({QStringLiteral("000007"), QStringLiteral("한빛")}), QStringLiteral("000007"),
         QStringLiteral("한빛"), 1, 0},
        {"several, closed without a choice", 3, QString(), QString(), QString(), 1, 0},
        {"none, registration not offered", 0, QString(), QString(), QString(), 0, 1},
        {"search failed (already reported)", -1, QString(), QString(), QString(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        wins.cust = {};
        wins.cust.count = c.count;
        // The single record is set in all cases, so a driver that takes it when the count is not 1
        // would return "000123" and fail.
        wins.cust.single = rec({QStringLiteral("000123"), QStringLiteral("(주)벨란상사")});
        wins.cust.chosen = c.chosen;
        // The previous case has overwritten the code, so the marker has to be put back before each
        // call.
        code = QStringLiteral("stale");
        // The kind 1 is expected to reach the window as the filter "1". The closing false means
        // registration is not offered, which is why a count of zero ends in a plain box instead of
        // a question.
        const QString name = FindCustomer(QStringLiteral("벨란"), code, 1, nullptr, pick::kAlignCentre, false);
        EXPECT_EQ(code, c.wantCode);
        EXPECT_EQ(name, c.wantName);
        EXPECT_EQ(wins.cust.shown, c.wantShown);
        EXPECT_EQ(presenter().count(), c.wantBoxes);
        ASSERT_EQ(wins.cust.words, QStringList{QStringLiteral("벨란")});
        // value(0) gives an empty optional when no filter was recorded, so a missing filter shows
        // up as a failed comparison and not as an index out of range.
        EXPECT_EQ(wins.cust.filters.value(0), std::optional<QString>(QStringLiteral("1")));
        // One sum covers both conditions: no customer edit window is still alive and none was
        // shown.
        EXPECT_EQ(wins.custEdit.alive + wins.custEdit.shown, 0);
        EXPECT_TRUE(wins.allUnloaded());
    }
}

TEST_F(FindPickTest, NotFoundBoxNamesTheKindAndTheSearch)
{
    for (const QString& word : {QStringLiteral("없는이름"), QString()}) {
        SCOPED_TRACE(word.toStdString());
        presenter().reset();
        // On no match the code is cleared but the rest is not written, and a non-empty starting
        // value is needed to see that difference.
        QString rest = QStringLiteral("kept");
        EXPECT_EQ(FindAndSelect(QStringLiteral("거래처"), QString::fromUtf8(pick::kCustPickWindow), word, code, rest,
                                nullptr, 2, false, QStringLiteral("2")),
                  QStringLiteral("1"));
        EXPECT_TRUE(code.isEmpty());
        EXPECT_EQ(rest, QStringLiteral("kept"));
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().title, QStringLiteral("거래처 검색"));
        EXPECT_EQ(presenter().last().text, word.isEmpty() ? QStringLiteral("등록된 거래처이(가) 없습니다.")
                                                          : QStringLiteral("검색한 거래처이(가) 등록되어 있지 않습니다."));
        // The mask keeps only the icon bits of the style, so the button bits in the low four do
        // not affect this check.
        EXPECT_EQ(presenter().last().style & 0xF0, msg::vbInformation);
    }
    // Offering registration: "0" and nothing shown.
    presenter().reset();
    QString rest;
    EXPECT_EQ(FindAndSelect(QStringLiteral("거래처"), QString::fromUtf8(pick::kCustPickWindow), QStringLiteral("x"), code,
                            rest, nullptr, 2, true, QString()),
              QStringLiteral("0"));
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_TRUE(wins.allUnloaded());
}

// With registration offered, an unmatched search asks a Yes/No question. Only Yes opens the edit
// window, and the record saved there becomes the result. Declining or closing without saving gives
// an empty code and an empty name.
TEST_F(FindPickTest, CustomerRegistrationOffered)
{
    const QString question = QStringLiteral("검색한 거래처가 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?");
    struct Case {
        const char* name;
        int answer;
        QString added;
        QString wantCode, wantName;
        int wantEditShown;
    } cases[] = {
        {"declined", msg::vbNo, QString(), QString(), QString(), 0},
        {"accepted and saved", msg::vbYes, rec({QStringLiteral("000042"), QStringLiteral("새거래처")}),
         QStringLiteral("000042"), QStringLiteral("새거래처"), 1},
        {"accepted, closed without saving", msg::vbYes, QString(), QString(), QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        wins.custEdit = {};
        wins.custEdit.added = c.added;
        // The answer must be queued before the call, because FindCustomer puts the question while
        // it runs.
        presenter().answer({c.answer});
        const QString name = FindCustomer(QStringLiteral("새거래처"), code, 0, nullptr, 2, true);
        EXPECT_EQ(code, c.wantCode);
        EXPECT_EQ(name, c.wantName);
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, question);
        EXPECT_EQ(presenter().last().title, QStringLiteral("거래처 검색"));
        EXPECT_EQ(presenter().last().style, msg::vbQuestion | msg::vbYesNo | msg::vbDefaultButton1);
        EXPECT_EQ(wins.custEdit.shown, c.wantEditShown);
        // A declined question opens no window and so records no arguments, which is why these
        // checks apply only when one was shown.
        if (c.wantEditShown) {
            EXPECT_EQ(wins.custEdit.modes, QList<int>{pick::kModeNew});
            EXPECT_EQ(wins.custEdit.kinds, QStringList{QStringLiteral("0")});
            EXPECT_EQ(wins.custEdit.owners, QList<QWidget*>{nullptr});
            // The text that was searched for is handed on to the edit window.
            EXPECT_EQ(wins.custEdit.params, QStringList{QStringLiteral("새거래처")});
        }
        EXPECT_TRUE(wins.allUnloaded());
    }
    // Yes is the default: Enter registers; an empty search asks about "registered" customers.
    presenter().reset();
    // No answer is queued here, so the edit window can open only through the default button of the
    // box.
    wins.custEdit = {};
    FindCustomer(QString(), code, 2, nullptr, 2, true);
    EXPECT_EQ(presenter().last().text, QStringLiteral("등록된 거래처가 없습니다.\r\n신규 등록하겠습니까?"));
    EXPECT_EQ(wins.custEdit.shown, 1);
}

// Yes opens the edit window and returns the saved record. No goes on without registering, with the
// code "000000" and the typed name. Cancel leaves both code and answer empty. The raw flag chooses
// between NUL-separated fields and a display name.
TEST_F(FindPickTest, ProductQuestionHasThreeAnswers)
{
    const QString tail = QStringLiteral(
        "\r\n신규 등록하겠습니까?\r\n\r\n상품 기초등록을 하고 전표를 등록하려면 [예]를\r\n"
        "기초등록을 하지 않고 전표를 등록하려면 [아니오]를\r\n등록을 취소하실려면 [취소]를 누르세요.");
    // The code has six characters, so saved.mid(7) skips "000310" and the NUL after it and starts
    // at the product name, which is what the raw answer should hold.
    const QString saved = rec({QStringLiteral("000310"), QStringLiteral("볼펜"), QStringLiteral("흑색"), QString(),
                               QStringLiteral("500"), QStringLiteral("개")});
    struct Case {
        const char* name;
        int answer;
        bool raw;
        QString wantCode, wantAnswer;
        int wantEditShown;
    } cases[] = {
        {"yes, saved, display name", msg::vbYes, false, QStringLiteral("000310"), QStringLiteral("볼펜(흑색)"), 1},
        {"yes, saved, raw", msg::vbYes, true, QStringLiteral("000310"), saved.mid(7), 1},
        {"no: unregistered, raw", msg::vbNo, true, QStringLiteral("000000"), QStringLiteral("볼펜") + NUL, 0},
        {"no: unregistered, display", msg::vbNo, false, QStringLiteral("000000"), QStringLiteral("볼펜"), 0},
        {"cancel", msg::vbCancel, false, QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        wins.prodEdit = {};
        // The record is loaded even for No and Cancel, so an edit window opened by mistake would
        // show up as "000310" in the code.
        wins.prodEdit.added = saved;
        presenter().answer({c.answer});
        const QString answer = FindProduct(QStringLiteral("볼펜"), code, nullptr, 2, true, c.raw, QString());
        EXPECT_EQ(code, c.wantCode);
        EXPECT_EQ(answer, c.wantAnswer);
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, QStringLiteral("검색한 상품이 등록되어 있지 않습니다.") + tail);
        EXPECT_EQ(presenter().last().title, QStringLiteral("상품 검색"));
        EXPECT_EQ(presenter().last().style, msg::vbQuestion | msg::vbYesNoCancel | msg::vbDefaultButton1);
        EXPECT_EQ(wins.prodEdit.shown, c.wantEditShown);
        if (c.wantEditShown) {
            // This is a list with one empty entry, not an empty list: the window was opened once
            // and given an empty kind.
            EXPECT_EQ(wins.prodEdit.kinds, QStringList{QString()});
            EXPECT_EQ(wins.prodEdit.params, QStringList{QStringLiteral("볼펜")});
        }
        EXPECT_TRUE(wins.allUnloaded());
    }
    // Saving nothing leaves the code empty.
    presenter().reset();
    wins.prodEdit = {};
    presenter().answer({msg::vbYes});
    EXPECT_EQ(FindProduct(QStringLiteral("볼펜"), code, nullptr, 2, true, false, QString()), QString());
    EXPECT_TRUE(code.isEmpty());
    // With an empty search text the question speaks of registered products.
    presenter().reset();
    presenter().answer({msg::vbCancel});
    FindProduct(QString(), code, nullptr, 2, true, false, QString());
    EXPECT_EQ(presenter().last().text, QStringLiteral("등록된 상품이 없습니다.") + tail);
}

// With the setting on, a typed name that matches nothing takes the same route as answering No,
// without a box. An empty search has no name to carry on with, so the question still appears.
TEST_F(FindPickTest, AutoAddProductSkipsTheQuestionOnlyForATypedText)
{
    // An assertion, because without the stored setting the calls below would test the ordinary
    // question instead.
    ASSERT_TRUE(cfg::Save(QString::fromUtf8(cfg::kAutoAddProduct), QStringLiteral("1")));
    EXPECT_EQ(FindProduct(QStringLiteral("색연필"), code, nullptr, 2, true, true, QString()), QStringLiteral("색연필") + NUL);
    EXPECT_EQ(code, QStringLiteral("000000"));
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(FindProduct(QStringLiteral("색연필"), code, nullptr, 2, true, false, QString()), QStringLiteral("색연필"));

    presenter().answer({msg::vbCancel});
    EXPECT_EQ(FindProduct(QString(), code, nullptr, 2, true, false, QString()), QString());
    // The presenter has not been reset since the test began, so a count of 1 also confirms that
    // the second typed search showed no box.
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_TRUE(code.isEmpty());
}

// One match is taken at once and formatted. The display form is the name with the norm in
// parentheses, as in "A4용지(80g)", or the name alone when the norm is empty.
TEST_F(FindPickTest, ProductPickedDisplayNameAndFilter)
{
    struct Case {
        const char* name;
        QString record;
        bool raw;
        QString filter;
        QString want;
    } cases[] = {
        {"norm in parentheses", rec({QStringLiteral("000001"), QStringLiteral("A4용지"), QStringLiteral("80g"), QStringLiteral("880"),
                                     QStringLiteral("4500"), QStringLiteral("박스")}),
         false, QString(), QStringLiteral("A4용지(80g)")},
        {"no norm, name only", rec({QStringLiteral("000002"), QStringLiteral("클립"), QString(), QString(), QStringLiteral("0"), QString()}),
         false, QStringLiteral("0001"), QStringLiteral("클립")},
        {"raw keeps the fields", rec({QStringLiteral("000001"), QStringLiteral("A4용지"), QStringLiteral("80g"), QStringLiteral("880"),
                                      QStringLiteral("4500"), QStringLiteral("박스")}),
         true, QString(), rec({QStringLiteral("A4용지"), QStringLiteral("80g"), QStringLiteral("880"), QStringLiteral("4500"), QStringLiteral("박스")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wins.prod = {};
        wins.prod.count = 1;
        wins.prod.single = c.record;
        EXPECT_EQ(FindProduct(QStringLiteral("용지"), code, nullptr, 2, false, c.raw, c.filter), c.want);
        // The first six characters of the record are its code, whichever form the answer takes.
        EXPECT_EQ(code, c.record.left(6));
        // Must stop the test on failure, since the next check indexes the first entry.
        ASSERT_EQ(wins.prod.filters.size(), 1);
        // The filter reaches the window only when it is not empty.
        EXPECT_EQ(wins.prod.filters[0], c.filter.isEmpty() ? std::nullopt : std::optional<QString>(c.filter));
    }
    // Several products ticked at once: the rest carries the further records whole.
    const QString sep = pick::multiPickSeparator();
    wins.prod = {};
    wins.prod.count = 5;
    // Only the first code is split off. The rest begins at "가", runs through the separator, and
    // keeps the second record complete with its code "000002".
    wins.prod.chosen = rec({QStringLiteral("000001"), QStringLiteral("가"), QStringLiteral("규격")}) + sep
        + rec({QStringLiteral("000002"), QStringLiteral("나"), QString()});
    EXPECT_EQ(FindProduct(QString(), code, nullptr, 2, false, true, QString(4, NUL) + QStringLiteral("1")),
              rec({QStringLiteral("가"), QStringLiteral("규격")}) + sep + rec({QStringLiteral("000002"), QStringLiteral("나"), QString()}));
    EXPECT_EQ(code, QStringLiteral("000001"));
    EXPECT_EQ(wins.prod.shown, 1);
}

// The anchor is 600 wide and the window 300, so the window starts (600 - 300) / 2 = 150 to the
// right of the anchor's left edge and 30, the anchor's height, below its top.
TEST_F(FindPickTest, PickWindowAppearsCentredUnderTheAnchor)
{
    QWidget host;
    host.setGeometry(100, 80, 600, 300);
    QWidget anchor(&host);
    anchor.setGeometry(0, 0, 600, 30);
    host.show();
    // Two matches are needed, because a single one would be taken without showing the window.
    wins.cust.count = 2;
    FindCustomer(QStringLiteral("a"), code, 2, &anchor, pick::kAlignCentre, false);
    ASSERT_EQ(wins.cust.shown, 1);
    // The expected place is taken from the anchor's real screen position, so it holds even if the
    // window system puts the host somewhere other than requested.
    const QPoint origin = anchor.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(wins.cust.shownAt, QPoint(origin.x() + (600 - 300) / 2, origin.y() + 30));
}

// With no factory registered under the window's name, the failure leaves FindCustomer as an
// AppError that the caller must handle.
TEST_F(FindPickTest, MissingWindowIsAnErrorForTheCaller)
{
    winreg::unregisterFactory(QString::fromUtf8(pick::kCustPickWindow));
    try {
        FindCustomer(QStringLiteral("a"), code, 2, nullptr, 2, false);
        // Without this line a call that returned normally would skip the catch block and the test
        // would pass.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 429);
    }
}

// The split needs a NUL at position 1 or later, so that the code is not empty. In "000001" + NUL
// it is at position 6, which gives a six-character code and an empty rest. Without such a NUL
// neither output is written.
TEST(SplitPickResultTest, SplitsAtTheFirstNulAfterTheFirstCharacter)
{
    struct Case {
        QString result, wantCode, wantRest;
    } cases[] = {
        {rec({QStringLiteral("000001"), QStringLiteral("이름"), QStringLiteral("규격")}), QStringLiteral("000001"),
         rec({QStringLiteral("이름"), QStringLiteral("규격")})},
        {QStringLiteral("000001") + NUL, QStringLiteral("000001"), QString()},
        {NUL + QStringLiteral("이름"), QStringLiteral("c"), QStringLiteral("r")},   // NUL first: unchanged
        {QStringLiteral("000001"), QStringLiteral("c"), QStringLiteral("r")},       // no NUL: unchanged
        {QString(), QStringLiteral("c"), QStringLiteral("r")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        // Both outputs start with known values, so "unchanged" can be told apart from "cleared".
        QString code = QStringLiteral("c"), rest = QStringLiteral("r");
        SplitPickResult(c.result, code, rest);
        EXPECT_EQ(code, c.wantCode);
        EXPECT_EQ(rest, c.wantRest);
    }
}
