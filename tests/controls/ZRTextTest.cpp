// The text box driven with real key events in an offscreen window.
#include "ControlsTestHelpers.h"
#include "ScriptedPresenter.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using controlstest::commitText;
using controlstest::commitWhole;
using controlstest::dropText;
using controlstest::middleButtonPaste;
using controlstest::typeText;
using testsupport::presenter;

namespace {

// One event of a composition: the input method's pre-edit and its commit.
struct ComposeStep {
    const char* preedit;
    const char* commit;
};

// A text box, and a number box showing two decimals.
const QVariantMap kText;
const QVariantMap kDecimals{{"AcceptType", 1}, {"ShowSeparate", true}, {"DecPlace", 2}};

void compose(QLineEdit* field, const std::vector<ComposeStep>& steps)
{
    for (const ComposeStep& s : steps)
        controlstest::sendInputMethod(field, QString::fromUtf8(s.preedit), QString::fromUtf8(s.commit));
}

class ZRTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        for (int i = 0; i < 3; ++i) {
            box[i] = new ZRText(host.get());
            box[i]->setObjectName(QStringLiteral("htField_%1").arg(i));
            layout->addWidget(box[i]);
        }
        ASSERT_TRUE(controlstest::activate(host.get()));
    }

    // Puts the focus into a box as Tab would.
    void enter(ZRText* b)
    {
        b->txtBox()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(b->txtBox()->hasFocus());
    }
    // Leaves the focused box for another one.
    void leaveTo(ZRText* other) { enter(other); }

    QWidget* focused() const { return QApplication::focusWidget(); }
    // A further box of that design in the window, the text written by its host.
    ZRText* addBox(const QVariantMap& design, const char* text)
    {
        auto* b = new ZRText(host.get());
        host->layout()->addWidget(b);
        b->ReadProperties(design);
        b->setText(QString::fromUtf8(text));
        return b;
    }
    // A further box of that design, entered: its whole text selected.
    void enterSelected(ZRText*& b, const QVariantMap& design, const char* text)
    {
        b = addBox(design, text);
        enter(b);
        ASSERT_EQ(b->txtBox()->selectedText(), QString::fromUtf8(text));
    }
    void numberBox(ZRText* b, int dec, bool separate = true)
    {
        b->ReadProperties({{"AcceptType", 1}, {"ShowSeparate", separate}, {"DecPlace", dec}});
    }

    std::unique_ptr<QWidget> host;
    ZRText* box[3] = {};
};

} // namespace

TEST_F(ZRTextTest, NumberWithDecimalsTypedDigitByDigit)
{
    numberBox(box[1], 2);
    box[1]->setText(QString());
    enter(box[1]);
    const QStringList shown{"1.00", "12.00", "123.00", "1,234.00"};
    for (int i = 0; i < 4; ++i) {
        typeText(box[1]->txtBox(), QString(QChar('1' + i)));
        EXPECT_EQ(box[1]->shownText(), shown.at(i));
        EXPECT_EQ(box[1]->shownText().at(box[1]->SelStart() - 1), QChar('1' + i));
    }
    EXPECT_EQ(box[1]->Text(), "1234.00");

    // "." never enters the text; it puts the caret behind the point, so digits fill the decimals.
    QTest::keyClick(box[1]->txtBox(), Qt::Key_Period);
    EXPECT_EQ(box[1]->shownText(), "1,234.00");
    EXPECT_EQ(box[1]->SelStart(), 6);
    typeText(box[1]->txtBox(), "5");
    EXPECT_EQ(box[1]->shownText(), "1,234.50");
    EXPECT_EQ(box[1]->Text(), "1234.50");
}

TEST_F(ZRTextTest, NegativeNumbersAndTheLoneMinus)
{
    numberBox(box[1], 0);
    box[1]->setText(QString());
    enter(box[1]);
    typeText(box[1]->txtBox(), "-");
    EXPECT_EQ(box[1]->shownText(), "-");
    typeText(box[1]->txtBox(), "12000");
    EXPECT_EQ(box[1]->shownText(), "-12,000");
    EXPECT_EQ(box[1]->Text(), "-12000");
    // A minus typed at the end makes no difference; typed into a positive number it negates it.
    typeText(box[1]->txtBox(), "-");
    EXPECT_EQ(box[1]->shownText(), "-12,000");

    numberBox(box[2], 2);
    box[2]->setText(QString());
    enter(box[2]);
    typeText(box[2]->txtBox(), "5-");
    EXPECT_EQ(box[2]->shownText(), "-5.00");

    box[2]->setText(QString());
    enter(box[2]);
    typeText(box[2]->txtBox(), "-");
    leaveTo(box[0]);
    EXPECT_EQ(box[2]->shownText(), "0.00");
    EXPECT_EQ(box[2]->Text(), "0.00");
}

TEST_F(ZRTextTest, NumberWithoutSeparatorsStaysAsTyped)
{
    numberBox(box[1], 0, false);
    box[1]->setText(QString());
    enter(box[1]);
    typeText(box[1]->txtBox(), "12-3.,a ");
    EXPECT_EQ(box[1]->shownText(), "12-3");
    leaveTo(box[2]);
    EXPECT_EQ(box[1]->Text(), "12-3");
}

TEST_F(ZRTextTest, HostSetsAndReadsNumbers)
{
    numberBox(box[1], 2);
    box[1]->setText("1234.5");
    EXPECT_EQ(box[1]->shownText(), "1,234.50");
    EXPECT_EQ(box[1]->Text(), "1234.50");
    box[1]->setDecPlace(0);
    box[1]->setText("1234.5");
    EXPECT_EQ(box[1]->shownText(), "1,235");
    EXPECT_EQ(box[1]->property("text").toString(), "1235");
}

TEST_F(ZRTextTest, KeyPressHandlerChangesOrCancelsCharacters)
{
    // Mode 1: a character the host cancels is dropped.
    numberBox(box[1], 0);
    box[1]->setText(QString());
    QObject::connect(box[1], &ZRText::KeyPress, [](int& k) { if (k == '7') k = 0; });
    enter(box[1]);
    typeText(box[1]->txtBox(), "173");
    EXPECT_EQ(box[1]->shownText(), "13");

    // Mode 0: the host turns one letter into another.
    QObject::connect(box[2], &ZRText::KeyPress, [](int& k) { if (k == 'a') k = 'b'; if (k == 'x') k = 0; });
    enter(box[2]);
    typeText(box[2]->txtBox(), "axa");
    EXPECT_EQ(box[2]->shownText(), "bb");
}

TEST_F(ZRTextTest, EnterDownAndUpMoveTheFocus)
{
    enter(box[1]);
    QTest::keyClick(box[1]->txtBox(), Qt::Key_Return);
    EXPECT_EQ(focused(), box[2]->txtBox());
    QTest::keyClick(box[2]->txtBox(), Qt::Key_Up);
    EXPECT_EQ(focused(), box[1]->txtBox());
    QTest::keyClick(box[1]->txtBox(), Qt::Key_Down);
    EXPECT_EQ(focused(), box[2]->txtBox());
    EXPECT_EQ(box[2]->shownText(), QString()) << "Enter enters no text";

    // The host sees Down after the move was requested; cancelling it does not stop the move.
    int seen = -1;
    QObject::connect(box[1], &ZRText::KeyDown, [&seen](int& code, int) {
        seen = code;
        code = 0;
    });
    enter(box[1]);
    QTest::keyClick(box[1]->txtBox(), Qt::Key_Down);
    EXPECT_EQ(seen, int(vbkey::vbKeyDown));
    EXPECT_EQ(focused(), box[2]->txtBox());

    // AutoTab off: Enter does nothing, Down and Up still raise KeyDown and leave the focus.
    box[0]->setAutoTab(false);
    int downs = 0;
    QObject::connect(box[0], &ZRText::KeyDown, [&downs](int& code, int) { if (code == vbkey::vbKeyDown || code == vbkey::vbKeyUp) ++downs; });
    enter(box[0]);
    QTest::keyClick(box[0]->txtBox(), Qt::Key_Return);
    QTest::keyClick(box[0]->txtBox(), Qt::Key_Down);
    QTest::keyClick(box[0]->txtBox(), Qt::Key_Up);
    EXPECT_EQ(focused(), box[0]->txtBox());
    EXPECT_EQ(downs, 2);
}

TEST_F(ZRTextTest, ChangedFlagFollowsTheVisit)
{
    box[1]->ReadProperties({{"bChanged", true}});
    EXPECT_TRUE(box[1]->bChanged());
    int changes = 0;
    QObject::connect(box[1], &ZRText::Change, [&changes] { ++changes; });
    enter(box[1]);
    EXPECT_FALSE(box[1]->bChanged());
    typeText(box[1]->txtBox(), "x");
    EXPECT_TRUE(box[1]->bChanged());
    EXPECT_EQ(changes, 1);

    numberBox(box[2], 0);
    box[2]->setText("1234");
    enter(box[2]);
    EXPECT_FALSE(box[2]->bChanged());
    box[2]->setText("1234");   // the same number in another form than the shown 1,234
    EXPECT_TRUE(box[2]->bChanged());
    EXPECT_THROW(box[2]->setBChanged(false), AppError);
    EXPECT_TRUE(box[2]->bChanged());
}

TEST_F(ZRTextTest, TelephoneAndTimeCompletionOnLeaving)
{
    box[1]->setAcceptType(3);
    enter(box[1]);
    typeText(box[1]->txtBox(), "02-1234a5678");   // only digits go in
    EXPECT_EQ(box[1]->shownText(), "0212345678");
    leaveTo(box[2]);
    EXPECT_EQ(box[1]->Text(), "02-1234-5678");
    box[1]->setText("02-1234-5678");
    enter(box[1]);
    leaveTo(box[2]);
    EXPECT_EQ(box[1]->Text(), "02-1234-5678");
    box[1]->setText("12345");
    enter(box[1]);
    leaveTo(box[2]);
    EXPECT_EQ(box[1]->Text(), "12345");

    box[0]->setAcceptType(4);
    enter(box[0]);
    typeText(box[0]->txtBox(), "7");
    leaveTo(box[2]);
    EXPECT_EQ(box[0]->Text(), "07:00");
    EXPECT_EQ(presenter().count(), 0);
    enter(box[0]);
    typeText(box[0]->txtBox(), "2400");
    leaveTo(box[2]);
    EXPECT_EQ(box[0]->Text(), QString());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("[24:00]는 시간형식이 아닙니다.")));
    EXPECT_EQ(box[0]->FormatTime("1425"), "14:25");

    box[0]->setAcceptType(5);
    box[0]->setText("01012345678");
    enter(box[0]);
    leaveTo(box[2]);
    EXPECT_EQ(box[0]->Text(), "101-234-5678");
}

TEST_F(ZRTextTest, PasswordCharacterHidesTheText)
{
    box[1]->setPasswordChar("*");
    enter(box[1]);
    typeText(box[1]->txtBox(), "ab1");
    EXPECT_EQ(box[1]->Text(), "ab1");
    EXPECT_EQ(box[1]->txtBox()->displayText(), "***");
}

TEST_F(ZRTextTest, LettersAreConvertedAndDigitsRefused)
{
    box[1]->setAcceptType(2);
    box[1]->setConvertCase(1);
    enter(box[1]);
    typeText(box[1]->txtBox(), "ab1 c");
    EXPECT_EQ(box[1]->shownText(), "ABC");
}

TEST_F(ZRTextTest, ByteLimitCutsComposedAndTypedHangul)
{
    box[1]->setMaxLength(4);
    enter(box[1]);
    commitText(box[1]->txtBox(), QStringLiteral("가나다"));
    EXPECT_EQ(box[1]->shownText(), QStringLiteral("가나"));

    box[2]->setMaxLength(5);
    enter(box[2]);
    typeText(box[2]->txtBox(), QStringLiteral("a가나다"));
    EXPECT_EQ(box[2]->shownText(), QStringLiteral("a가나")) << "never half a syllable";
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ZRTextTest, DigitModesFilterComposedText)
{
    box[1]->setAcceptType(3);
    enter(box[1]);
    commitText(box[1]->txtBox(), QStringLiteral("가1나2"));
    EXPECT_EQ(box[1]->shownText(), "12");
}

TEST_F(ZRTextTest, TooLongHostTextIsCutWithTheMessageOnLeaving)
{
    box[1]->setMaxLength(4);
    box[1]->setText("abcdef");
    enter(box[1]);
    leaveTo(box[2]);
    EXPECT_EQ(box[1]->Text(), "abcd");
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().title, QStringLiteral("입력길이 초과"));
    EXPECT_TRUE(presenter().last().text.contains(QStringLiteral("현재 입력된 길이는 6 이며, 최대입력 길이는 4 입니다.")));

    // A key released inside cuts it silently first.
    presenter().reset();
    box[1]->setText("abcdef");
    enter(box[1]);
    QTest::keyClick(box[1]->txtBox(), Qt::Key_End);
    EXPECT_EQ(box[1]->Text(), "abcd");
    leaveTo(box[2]);
    EXPECT_EQ(presenter().count(), 0);

    // A number box is cut only by a key release.
    numberBox(box[0], 0, false);
    box[0]->setMaxLength(4);
    box[0]->setText("123456");
    enter(box[0]);
    leaveTo(box[2]);
    EXPECT_EQ(box[0]->Text(), "123456");
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ZRTextTest, FocusColourAndDecPlaceRefusal)
{
    box[1]->setBackColor(QColor(255, 255, 200));
    box[1]->setFocusEffect(true);
    enter(box[1]);
    EXPECT_EQ(box[1]->txtBox()->palette().color(QPalette::Base), ColorFromWin(0x00C0E0FF));
    leaveTo(box[2]);
    EXPECT_EQ(box[1]->txtBox()->palette().color(QPalette::Base), QColor(Qt::white));

    box[0]->setEnabled(false);
    EXPECT_EQ(box[0]->BackColor(), ColorFromWin(0xE0E0E0));
    box[0]->setEnabled(true);
    EXPECT_EQ(box[0]->BackColor(), QColor(Qt::white));

    box[1]->setDecPlace(-1);
    EXPECT_EQ(box[1]->DecPlace(), 0);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("음수는 설정할 수 없습니다."));
    EXPECT_EQ(presenter().last().style, 0);
}

TEST_F(ZRTextTest, LoadedNumberShowsDecimalsFromItsFirstChange)
{
    box[1]->ReadProperties({{"AcceptType", 1}, {"ShowSeparate", true}, {"DecPlace", 1}, {"Text", "1.5"}});
    EXPECT_EQ(box[1]->shownText(), "2");
    EXPECT_EQ(box[1]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    enter(box[1]);
    QTest::keyClick(box[1]->txtBox(), Qt::Key_End);
    typeText(box[1]->txtBox(), "5");
    EXPECT_EQ(box[1]->shownText(), "25.0");

    box[2]->ReadProperties({{"AcceptType", 1}});
    EXPECT_EQ(box[2]->shownText(), "0");
    EXPECT_TRUE(box[2]->WriteProperties().value("AcceptType") == 1);
    EXPECT_FALSE(box[2]->WriteProperties().contains("AutoTab"));
}

TEST_F(ZRTextTest, MarginsAndEdgeLinesLayOutTheField)
{
    delete host->layout();
    ZRText* b = box[1];
    b->setParent(nullptr);
    b->setParent(host.get());
    b->setGeometry(0, 0, 100, TwipsToPx(330));
    b->setTopMagin(60);
    EXPECT_EQ(b->txtBox()->geometry(), QRect(0, 4, 100, 14));
    b->setTopMagin(200);
    EXPECT_EQ(b->txtBox()->geometry(), QRect(0, 0, 100, 22));

    b->setTopMagin(0);
    b->setAppearance(0);
    b->setBorderStyle(0);
    b->setEdgeWidth(1);
    b->setEdgeFocus(true);
    b->show();
    EXPECT_TRUE(b->edgeLinesVisible());
    EXPECT_EQ(b->txtBox()->geometry(), QRect(1, 1, 98, 20));
    enter(b);
    EXPECT_EQ(b->currentEdgeWidth(), 2);
    EXPECT_EQ(b->txtBox()->geometry(), QRect(2, 2, 96, 18));
    leaveTo(box[2]);
    EXPECT_EQ(b->txtBox()->geometry(), QRect(1, 1, 98, 20));
    b->setBorderStyle(1);
    EXPECT_FALSE(b->edgeLinesVisible());
    EXPECT_EQ(b->txtBox()->geometry(), QRect(0, 0, 100, 22));
}

// The database cannot hold characters CP949 lacks, nor NUL: typed, composed or
// pasted, they never enter the field; the rest of the text does.
TEST_F(ZRTextTest, CharactersTheDatabaseCannotHoldAreRefused)
{
    const QString emoji = QString::fromUtf16(u"😀"), oldHangul = QString::fromUtf16(u"ᄒᆞᆫ");
    enter(box[0]);
    typeText(box[0]->txtBox(), QStringLiteral("x") + emoji + QStringLiteral("y"));
    EXPECT_EQ(box[0]->shownText(), QStringLiteral("xy"));
    commitText(box[0]->txtBox(), oldHangul + QStringLiteral("글"));
    EXPECT_EQ(box[0]->shownText(), QStringLiteral("xy글"));

    enter(box[1]);
    EXPECT_TRUE(controlstest::pasteWithMenu(box[1]->txtBox(), QStringLiteral("가") + emoji + QChar(0) + QStringLiteral("나₩ㆍ")));
    EXPECT_EQ(box[1]->shownText(), QStringLiteral("가나₩ㆍ"));
    EXPECT_EQ(presenter().count(), 0);
}

// The standard editing keys work in every box: Ctrl+A selects the whole text,
// so a digit typed next replaces a number box's value instead of landing
// before it.
TEST_F(ZRTextTest, SelectAllThenADigitReplacesANumber)
{
    numberBox(box[1], 0);
    box[1]->setText(QStringLiteral("99999"));
    enter(box[1]);
    box[1]->txtBox()->setCursorPosition(0);   // a click put the caret at the start
    QTest::keyClick(box[1]->txtBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box[1]->txtBox(), Qt::Key_1);
    EXPECT_EQ(box[1]->shownText(), QStringLiteral("1"));
}

TEST_F(ZRTextTest, CopyAndCutInANumberBox)
{
    numberBox(box[1], 0);
    box[1]->setText(QStringLiteral("1234"));
    enter(box[1]);
    QTest::keyClick(box[1]->txtBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box[1]->txtBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1,234"));
    EXPECT_EQ(box[1]->shownText(), QStringLiteral("1,234"));
    QApplication::clipboard()->clear();
    QTest::keyClick(box[1]->txtBox(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1,234"));
    EXPECT_EQ(box[1]->shownText(), QString());
}

// Pasted text passes the box's input rules, as if it had been typed; a number
// box takes a pasted number as its value.
TEST_F(ZRTextTest, PastedTextPassesTheBoxsRules)
{
    const struct {
        QVariantMap design;
        const char* before;
        const char* clipboard;
        const char* shown;
    } cases[] = {
        {{{"AcceptType", 1}, {"ShowSeparate", true}}, "5", "1,234,000", "1,234,000"},
        {{{"AcceptType", 1}, {"ShowSeparate", true}, {"DecPlace", 2}}, "", "12.5", "12.50"},
        {{{"AcceptType", 1}, {"ShowSeparate", true}}, "", "-3.6", ""},      // would be rounded: refused
        {{{"AcceptType", 1}, {"ShowSeparate", true}}, "77", "abc", "77"},   // no number: refused whole
        {{{"AcceptType", 3}}, "", "02-123-4567", "021234567"},
        {{{"AcceptType", 2}, {"ConvertCase", 1}}, "", "ab1c", "ABC"},
        {{{"MaxLength", 4}}, "", "가나다", "가나"},
        {{}, "x", "첫줄\r\n둘째 줄", "첫줄"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        ZRText* b = addBox(c.design, c.before);
        enter(b);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QTest::keyClick(b->txtBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(b->txtBox(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(b->shownText().toStdString(), c.shown);
        delete b;
    }
}

// Text that arrives whole in a box that holds one number — dropped, pasted
// with the keys, the field's menu or the middle button — leaves one number or is refused
// with the beep, never a different number: a drop replaces the text (it
// lands nowhere inside it), a paste goes where the caret is (or over the
// selection) only when the box then holds one number the box can show whole.
TEST_F(ZRTextTest, ANumberArrivingWholeLeavesOneNumberOrIsRefused)
{
    enum Path { Drop, Paste, Menu, Middle };
    const QVariantMap price{{"AcceptType", 1}, {"ShowSeparate", true}};   // a new product's 매출가
    const QVariantMap decimals{{"AcceptType", 1}, {"ShowSeparate", true}, {"DecPlace", 2}};
    const QVariantMap digits{{"AcceptType", 6}};                           // an invoice's book number
    const struct {
        const QVariantMap& kind;
        const char* before;
        int caret;   // -1: the whole text selected, as entering the box leaves it
        Path path;
        const char* input;
        const char* shown;
    } cases[] = {
        {price, "0", 0, Drop, "1500", "1,500"},
        {price, "0", 0, Drop, "2.5", "0"},
        {price, "0", 0, Drop, "1,2,3", "0"},
        {price, "0", 0, Drop, "1e3", "0"},
        {price, "0", 0, Drop, "-3", "-3"},
        {price, "0", -1, Paste, "1500", "1,500"},
        {price, "0", 1, Paste, "1500", "1,500"},
        {price, "1,234", 5, Paste, "5", "12,345"},
        {price, "0", -1, Paste, "2.5", "0"},
        {price, "0", -1, Menu, "1500", "1,500"},
        {price, "0", -1, Menu, "2.5", "0"},
        {price, "0", 1, Middle, "2.5", "0"},
        {price, "0", 1, Middle, "1,500", "1,500"},
        {price, "2,025", 0, Middle, "26-02-03", "2,025"},
        {decimals, "12.50", 0, Drop, "0.75", "0.75"},
        {decimals, "12.50", 0, Drop, "1.234", "12.50"},
        {decimals, "12.50", 0, Drop, "가나", "12.50"},
        {decimals, "12.00", 3, Paste, "0.75", "12.00"},   // after "12.": no second point
        {decimals, "12.50", 2, Paste, "-3", "12.50"},     // no sign inside a number
        {decimals, "12.50", -1, Paste, "2.5", "2.50"},
        {decimals, "12.00", 3, Menu, "0.75", "12.00"},
        {decimals, "12.00", 3, Middle, "0.75", "12.00"},
        {decimals, "12.00", 3, Middle, "75", "12.75"},
        {digits, "001", 0, Drop, "가나9", "9"},
        {digits, "001", 0, Drop, "abc", "001"},
        {digits, "001", -1, Paste, "12abc", "12"},
        {digits, "001", 3, Middle, "2가", "0012"},
    };
    const char* const pathNames[] = {"drop", "paste keys", "menu", "middle button"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pathNames[c.path]) + " " + c.input + " into " + c.before);
        ZRText* b = addBox(c.kind, c.before);
        ASSERT_EQ(b->shownText(), QString::fromUtf8(c.before));
        QLineEdit* field = b->txtBox();
        const QString input = QString::fromUtf8(c.input);
        if (c.path == Drop) {
            // Onto the left end of the field: no visit, so no completion either.
            const bool taken = dropText(field, input, QPoint(2, field->height() / 2));
            EXPECT_EQ(taken, b->shownText() != QString::fromUtf8(c.before));
        } else {
            enter(b);
            if (c.caret >= 0) field->setCursorPosition(c.caret);
            if (c.path == Paste) {
                QApplication::clipboard()->setText(input);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else if (c.path == Menu) {
                EXPECT_TRUE(controlstest::pasteWithMenu(field, input));
            } else {
                middleButtonPaste(field, input, [b](const QString& t) { b->pasteSelection(t); });
            }
        }
        EXPECT_EQ(b->shownText().toStdString(), c.shown);
        delete b;
    }
    EXPECT_EQ(presenter().count(), 0);
}

// An input method's commit of several characters at once arrives whole, as a
// paste does (the table above): pasted with the keys or committed, the same
// text leaves the box the same, one number or refused whole. A commit of one
// character is typed, which for these boxes a paste of it matches.
TEST_F(ZRTextTest, ACommitOfSeveralCharactersIsTakenAsAPaste)
{
    const QVariantMap price{{"AcceptType", 1}, {"ShowSeparate", true}};
    const QVariantMap decimals{{"AcceptType", 1}, {"ShowSeparate", true}, {"DecPlace", 2}};
    const QVariantMap digits{{"AcceptType", 6}};
    const QVariantMap text{{"MaxLength", 6}};
    const struct {
        const QVariantMap& kind;
        const char* before;
        int caret;   // -1: the whole text selected, as entering the box leaves it
        const char* input;
        const char* shown;
    } cases[] = {
        {decimals, "", -1, "0.75", "0.75"},
        {decimals, "", -1, "-1,234.5", "-1,234.50"},
        {decimals, "", -1, "1e3", ""},
        {decimals, "", -1, "1,2,3", ""},
        {decimals, "", -1, "1.234", ""},
        {decimals, "12.50", -1, "0.75", "0.75"},
        {decimals, "12.00", 3, "0.75", "12.00"},
        {decimals, "12.00", 3, "75", "12.75"},
        {price, "1,234", 5, "56", "123,456"},
        {price, "1,234", 5, "5", "12,345"},
        {price, "0", -1, "1,500", "1,500"},
        {price, "2,025", 0, "26-02-03", "2,025"},
        {digits, "001", -1, "12abc", "12"},
        // Six bytes at the most: what is put in is cut, never the text after it.
        {text, "가나", 1, "다라마", "가다나"},
        {text, "가나", 1, "다", "가다나"},
    };
    for (const bool committed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(committed ? "committed " : "pasted ") + c.input + " into " + c.before);
            ZRText* b = addBox(c.kind, c.before);
            ASSERT_EQ(b->shownText(), QString::fromUtf8(c.before));
            QLineEdit* field = b->txtBox();
            enter(b);
            if (c.caret >= 0) field->setCursorPosition(c.caret);
            const QString input = QString::fromUtf8(c.input);
            if (committed) {
                commitWhole(field, input);
            } else {
                QApplication::clipboard()->setText(input);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(b->shownText().toStdString(), c.shown);
            delete b;
        }
    }
    EXPECT_EQ(presenter().count(), 0);
}

// A commit that names a range of the text replaces that range, as a paste
// over it would: the word before the caret converted to Hanja arrives as one
// event that replaces it. A text box takes what it would take pasted there,
// its byte limit cut from what comes in; a number box holds the number the
// replacement makes or refuses it whole (caret where it was).
TEST_F(ZRTextTest, ACommitReplacesTheRangeItNames)
{
    const QVariantMap text;
    const QVariantMap sixBytes{{"MaxLength", 6}};
    const QVariantMap price{{"AcceptType", 1}, {"ShowSeparate", true}};
    const QVariantMap decimals{{"AcceptType", 1}, {"ShowSeparate", true}, {"DecPlace", 2}};
    const struct {
        const QVariantMap& kind;
        const char* before;
        int caret;
        const char* commit;
        int from;   // the range, from the caret
        int length;
        const char* shown;
        int caretAfter;
    } cases[] = {
        {text, "한", 1, "韓", -1, 1, "韓", 1},
        {text, "한국", 2, "韓國", -2, 2, "韓國", 2},
        {text, "대한민국", 4, "大韓民國", -4, 4, "大韓民國", 4},
        {text, "우리 한국 만세", 5, "韓國", -2, 2, "우리 韓國 만세", 5},
        {text, "한국사람", 2, "韓國", -2, 2, "韓國사람", 2},
        {text, "한국사람", 0, "韓國", 0, 2, "韓國사람", 2},
        {sixBytes, "가나다", 3, "라마", -1, 1, "가나라", 3},
        {price, "1,234", 5, "56", -1, 1, "12,356", 6},
        {price, "12", 2, "1e3", -2, 2, "12", 2},
        {decimals, "12.50", 5, "75", -2, 2, "12.75", 5},
        {decimals, "12.50", 5, "3.4", -2, 2, "12.50", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commit) + " over " + c.before);
        ZRText* b = addBox(c.kind, c.before);
        ASSERT_EQ(b->shownText(), QString::fromUtf8(c.before));
        QLineEdit* field = b->txtBox();
        enter(b);
        field->setCursorPosition(c.caret);
        controlstest::sendInputMethod(field, QString(), QString::fromUtf8(c.commit), c.from, c.length);
        EXPECT_EQ(b->shownText().toStdString(), c.shown);
        EXPECT_EQ(field->cursorPosition(), c.caretAfter);
        EXPECT_FALSE(field->hasSelectedText());
        delete b;
    }
    EXPECT_EQ(presenter().count(), 0);
}

// A composition that begins over the selection shows its pre-edit in the
// selection's place. What it commits replaces the selection as typing or a
// paste would; when the box refuses the commit, or the composition is given
// up, the box is as it was before the composition began (its text, the
// selection, the changed flag), as a refused paste leaves it, and so it is
// after leaving. While the pre-edit shows, the box has not changed yet.
// Leaving the box while the pre-edit shows, with no commit from the input
// method, gives the composition up.
TEST_F(ZRTextTest, ACompositionOverTheSelectionRefusedOrGivenUpLeavesTheBoxAsItWas)
{
    const struct {
        const char* name;
        const QVariantMap& kind;
        const char* before;
        std::vector<ComposeStep> steps;
        const char* shown;
        const char* selected;
        bool changed;
        const char* left;   // shown after leaving the box
    } cases[] = {
        {"several characters refused", kDecimals, "12.50", {{"1", ""}, {"1e", ""}, {"1e3", ""}, {"", "1e3"}},
         "12.50", "12.50", false, "12.50"},
        {"a syllable refused", kDecimals, "12.50", {{"ㅎ", ""}, {"하", ""}, {"한", ""}, {"", "한"}},
         "12.50", "12.50", false, "12.50"},
        {"a commit with the next pre-edit, both refused", kDecimals, "12.50",
         {{"ㅎ", ""}, {"한", ""}, {"ㄱ", "한"}, {"구", ""}, {"국", ""}, {"", "국"}}, "12.50", "12.50", false, "12.50"},
        {"a number given up", kDecimals, "12.50", {{"1", ""}, {"1e", ""}, {"", ""}}, "12.50", "12.50", false, "12.50"},
        {"a number taken", kDecimals, "12.50", {{"0", ""}, {"0.7", ""}, {"0.75", ""}, {"", "0.75"}},
         "0.75", "", true, "0.75"},
        {"a number left unfinished", kDecimals, "12.50", {{"1", ""}, {"1e", ""}}, "", "", false, "12.50"},
        {"a word given up", kText, "홍길동", {{"ㄱ", ""}, {"기", ""}, {"", ""}}, "홍길동", "홍길동", false, "홍길동"},
        {"a word left unfinished", kText, "홍길동", {{"ㄱ", ""}, {"기", ""}}, "", "", false, "홍길동"},
        {"a word typed", kText, "홍길동", {{"ㄱ", ""}, {"기", ""}, {"김", ""}, {"ㄱ", "김"}, {"구", ""}, {"", "구"}},
         "김구", "", true, "김구"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZRText* b = nullptr;
        ASSERT_NO_FATAL_FAILURE(enterSelected(b, c.kind, c.before));
        QLineEdit* field = b->txtBox();
        compose(field, c.steps);
        EXPECT_EQ(b->shownText().toStdString(), c.shown);
        EXPECT_EQ(field->selectedText().toStdString(), c.selected);
        EXPECT_EQ(b->bChanged(), c.changed);
        leaveTo(box[0]);
        EXPECT_EQ(b->shownText().toStdString(), c.left);
        delete b;
    }
    EXPECT_EQ(presenter().count(), 0);
}

// What a composition over the selection gives back is no change: its host
// hears of none (no Change, the changed flag as it was) however it ends
// without a new text: given up (Backspace over its last jamo sends an empty
// pre-edit and no commit; or the box is left while the pre-edit shows),
// refused by the box, cancelled by the host's KeyPress, or committed as the
// very text it began over. A commit of another text is one change, told
// when it is committed: no Change ever carries the blank the pre-edit shows
// in the selection's place.
TEST_F(ZRTextTest, ACompositionGivenBackIsNoChange)
{
    const struct {
        const char* name;
        const QVariantMap& kind;
        const char* before;
        std::vector<ComposeStep> steps;
        bool hostCancels;   // the host's KeyPress sets each character to 0
        const char* shown;  // after the steps
        const char* left;   // after leaving the box
        const char* heard;  // the box's text at each Change, "|" between them
    } cases[] = {
        {"given up with Backspace", kText, "135-080", {{"ㄱ", ""}, {"가", ""}, {"ㄱ", ""}, {"", ""}}, false, "135-080",
         "135-080", ""},
        {"given up by leaving", kText, "135-080", {{"ㄱ", ""}, {"가", ""}}, false, "", "135-080", ""},
        {"a number given up", kDecimals, "12.50", {{"1", ""}, {"", ""}}, false, "12.50", "12.50", ""},
        {"refused by the box", kDecimals, "12.50", {{"ㅎ", ""}, {"한", ""}, {"", "한"}}, false, "12.50", "12.50", ""},
        {"cancelled by the host", kText, "홍길동", {{"ㄱ", ""}, {"김", ""}, {"", "김"}}, true, "홍길동", "홍길동", ""},
        {"committed as it was", kText, "김", {{"ㄱ", ""}, {"기", ""}, {"김", ""}, {"", "김"}}, false, "김", "김", ""},
        {"committed as it was, the next syllable given up", kText, "김",
         {{"ㄱ", ""}, {"김", ""}, {"ㄱ", "김"}, {"", ""}}, false, "김", "김", ""},
        {"another text committed", kText, "홍길동", {{"ㄱ", ""}, {"김", ""}, {"", "김"}}, false, "김", "김", "김"},
        {"another number committed", kDecimals, "12.50", {{"0", ""}, {"0.75", ""}, {"", "0.75"}}, false, "0.75", "0.75",
         "0.75"},
        {"two syllables committed", kText, "홍길동", {{"ㄱ", ""}, {"김", ""}, {"ㄱ", "김"}, {"구", ""}, {"", "구"}}, false,
         "김구", "김구", "김|김구"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZRText* b = nullptr;
        ASSERT_NO_FATAL_FAILURE(enterSelected(b, c.kind, c.before));
        QLineEdit* field = b->txtBox();
        QStringList heard;
        QObject::connect(b, &ZRText::Change, b, [b, &heard] { heard << b->shownText(); });
        if (c.hostCancels) QObject::connect(b, &ZRText::KeyPress, b, [](int& key) { key = 0; });
        compose(field, c.steps);
        const bool changed = std::string(c.heard) != "";
        EXPECT_EQ(b->shownText().toStdString(), c.shown);
        EXPECT_EQ(heard.join(QLatin1Char('|')).toStdString(), c.heard);
        EXPECT_EQ(b->bChanged(), changed);
        leaveTo(box[0]);
        EXPECT_EQ(b->shownText().toStdString(), c.left);
        EXPECT_EQ(heard.join(QLatin1Char('|')).toStdString(), c.heard);
        EXPECT_EQ(b->bChanged(), changed);
        delete b;
    }
    EXPECT_EQ(presenter().count(), 0);
}

// A locked box (an edit window's code box) keeps its text whatever comes: a
// character typed or deleted, the cut and paste keys, the field's menu (which
// offers no Paste), the middle button, a drop, the input method's pre-edit
// (nothing shows) and what it commits — one character, several, or a
// conversion of the text before the caret. Nothing changes, so the host hears
// no Change; it still hears a key typed or committed, as it does in an open
// box, so a window can tell why the key did not go in.
TEST_F(ZRTextTest, ALockedBoxKeepsItsTextWhateverComes)
{
    enum Way { Typed, Backspace, Delete, CutKeys, PasteKeys, Menu, Middle, Drop, Preedit, CommitOne, CommitSeveral, Converted };
    const struct {
        Way way;
        const char* name;
        int heard;   // KeyPress raised
    } ways[] = {
        {Typed, "a character typed", 1},   {Backspace, "Backspace", 1},
        {Delete, "Delete", 0},             {CutKeys, "Ctrl+X", 0},
        {PasteKeys, "Ctrl+V", 0},          {Menu, "the field's menu", 0},
        {Middle, "the middle button", 0},  {Drop, "a drop", 0},
        {Preedit, "a pre-edit", 0},        {CommitOne, "one character committed", 1},
        {CommitSeveral, "several committed at once", 0}, {Converted, "the text before the caret converted", 0},
    };
    const struct {
        const char* name;
        QVariantMap design;
        const char* text;
        const char* put;   // what the box would take open
    } boxes[] = {
        {"text", {{"ConvertCase", 1}}, "A00012", "Z"},
        {"number", {{"AcceptType", 1}, {"ShowSeparate", true}}, "1,234", "5"},
    };
    for (const auto& kind : boxes)
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(kind.name) + ", " + w.name);
            // Shown with room for more text, so what it shows can be seen.
            auto* b = new ZRText(host.get());
            b->ReadProperties(kind.design);
            b->setText(QString::fromUtf8(kind.text));
            b->setGeometry(0, 0, 200, b->txtBox()->sizeHint().height());
            b->show();
            b->setLocked(true);
            int heard = 0;
            int changes = 0;
            QObject::connect(b, &ZRText::KeyPress, b, [&heard](int&) { ++heard; });
            QObject::connect(b, &ZRText::Change, b, [&changes] { ++changes; });
            QLineEdit* field = b->txtBox();
            enter(b);
            field->setCursorPosition(int(field->text().size()));
            const QString put = QString::fromUtf8(kind.put);
            const QImage before = field->grab().toImage();
            switch (w.way) {
            case Typed: typeText(field, put); break;
            case Backspace: QTest::keyClick(field, Qt::Key_Backspace); break;
            case Delete:
                field->home(false);
                QTest::keyClick(field, Qt::Key_Delete);
                break;
            case CutKeys:
                field->selectAll();
                QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
                break;
            case PasteKeys:
                QApplication::clipboard()->setText(put);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                break;
            case Menu: EXPECT_FALSE(controlstest::pasteWithMenu(field, put)); break;
            case Middle: middleButtonPaste(field, put, [b](const QString& t) { b->pasteSelection(t); }); break;
            case Drop: EXPECT_FALSE(dropText(field, put, QPoint(2, field->height() / 2))); break;
            case Preedit:
                controlstest::sendInputMethod(field, put);
                EXPECT_EQ(field->grab().toImage(), before) << "the pre-edit shows";
                break;
            case CommitOne: commitText(field, put); break;
            case CommitSeveral: commitWhole(field, put + put); break;
            case Converted: controlstest::sendInputMethod(field, QString(), put, -1, 1); break;
            }
            EXPECT_EQ(b->shownText().toStdString(), kind.text);
            EXPECT_EQ(heard, w.heard);
            EXPECT_EQ(changes, 0);
            EXPECT_FALSE(b->bChanged());
            delete b;
        }
    EXPECT_EQ(presenter().count(), 0);
}
