// The text box's input rules, driven without any window.
#include "ScriptedPresenter.h"
#include "controls/ZRTextRules.h"
#include "core/AppError.h"
#include "core/text/Decimal.h"

#include <gtest/gtest.h>

using namespace zrtext;
using testsupport::presenter;

namespace {
Settings numberBox(int dec, bool separate = true)
{
    Settings s;
    s.acceptType = Number;
    s.showSeparate = separate;
    s.decPlace = dec;
    return s;
}
} // namespace

TEST(ZRTextRules, ReadsNumbersOnlyInTheirForms)
{
    // A separator may stand at an odd place and a minus may follow the number, but not stand on
    // both sides: 1,2345 reads as 12345 and 5- as -5, while -5- is no number.
    struct Case { const char* text; bool number; const char* plain; };
    const Case cases[] = {
        {"1,2345", true, "12345"}, {"-12", true, "-12"}, {"5-", true, "-5"}, {"0.50", true, "1"},
        {" 42 ", true, "42"}, {"+7", true, "7"}, {"", false, ""}, {"-", false, ""}, {".", false, ""},
        {"12-3", false, ""}, {"--5", false, ""}, {"1.2.3", false, ""}, {"-5-", false, ""}, {"abc", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = ReadNumber(QString::fromUtf8(c.text));
        ASSERT_EQ(d.has_value(), c.number);
        // The plain form is asked for without decimals, so 0.50 comes out as 1: the rounding
        // belongs to the display, not to the reading.
        if (c.number) EXPECT_EQ(NumberDisplay(*d, 0, false), QString::fromUtf8(c.plain));
    }
}

TEST(ZRTextRules, NumberDisplayRoundsHalfAwayFromZeroAndGroups)
{
    // Rounding works on the decimal digits: 1.005 gives 1.01, where a binary double, lying just
    // under 1.005, would give 1.00. A carry can add a group, as 999999.995 does, and -0.001 rounds
    // to a zero without a sign.
    struct Case { const char* text; int dec; const char* shown; };
    const Case cases[] = {
        {"1234.5", 0, "1,235"}, {"-1234.5", 0, "-1,235"}, {"1234.5", 2, "1,234.50"}, {"1.005", 2, "1.01"},
        {"999999.995", 2, "1,000,000.00"}, {"0", 2, "0.00"}, {"-0.001", 2, "0.00"}, {"1234567", 0, "1,234,567"},
        {"007", 0, "7"}, {".5", 1, "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShowNumber(QString::fromUtf8(c.text), c.dec), QString::fromUtf8(c.shown));
    }
}

TEST(ZRTextRules, LiveReformatFollowsTheCaretRules)
{
    // In the rows without decimals the caret moves by as much as the text grows or shrinks:
    // 123,4567 has eight characters and 1,234,567 nine, so 8 becomes 9. Zeros filled in behind the
    // caret do not move it: 5 becomes 5.00 and the caret stays at 1.
    struct Case { const char* before; int caret; int dec; const char* after; int caretAfter; };
    const Case cases[] = {
        {"1,2345", 6, 0, "12,345", 6},          // separators move, caret stays
        {"123,4567", 8, 0, "1,234,567", 9},     // one separator more: caret one further
        {"1,23", 4, 0, "123", 3},               // backspace at the end: caret one back
        {"12-3", 3, 0, "-123", 3},              // a minus anywhere makes it negative
        {"5", 1, 2, "5.00", 1},                 // first digit into an empty box
        {"5.200", 3, 2, "5.20", 3},             // typing into full decimals overwrites
        {"5-", 2, 2, "-5.00", 2},
        {"-0", 2, 2, "-0.00", 2},
        {"1234.00", 4, 2, "1,234.00", 5},
        {"-5.00-", 6, 2, "-5.00", 5},           // a second minus changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const auto r = LiveReformat(QString::fromUtf8(c.before), c.caret, c.dec);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->text, QString::fromUtf8(c.after));
        EXPECT_EQ(r->caret, c.caretAfter);
    }
    // A text already in its form gives no value, so the caller leaves text and caret alone. The
    // lone minus has to be among them, or a negative number could not be begun.
    for (const char* same : {"", "-", "12.00", "1,234"}) {
        SCOPED_TRACE(same);
        EXPECT_FALSE(LiveReformat(QString::fromUtf8(same), 0, QString::fromUtf8(same).contains('.') ? 2 : 0));
    }
}

TEST(ZRTextRules, DigitsTypedOneByOneWithTwoDecimals)
{
    // The box applies the reformat after each insertion at the caret.
    QString text;
    // The fourth digit shows the work: inserted at 3 it makes 1234.00 with the caret at 4, and the
    // reformat gives 1,234.00 with the caret at 5, still behind the 4.
    int caret = 0;
    const QStringList expected{"1.00", "12.00", "123.00", "1,234.00"};
    for (int i = 0; i < 4; ++i) {
        text.insert(caret, QChar('1' + i));
        ++caret;
        if (const auto r = LiveReformat(text, caret, 2)) {
            text = r->text;
            caret = r->caret;
        }
        EXPECT_EQ(text, expected.at(i));
        EXPECT_EQ(text.at(caret - 1), QChar('1' + i)) << "caret behind the digit just typed";
    }
}

TEST(ZRTextRules, ReadOutGivesThePlainValueWithExactDecimals)
{
    // Separators go and the decimals stay, trailing zeros included. What is no number, such as a
    // lone minus or 12-3, comes back as it is, so a reader of the value must be ready for it.
    EXPECT_EQ(ReadOut(numberBox(2), "1,234.50"), "1234.50");
    EXPECT_EQ(ReadOut(numberBox(0), "-12,000"), "-12000");
    EXPECT_EQ(ReadOut(numberBox(2), "0.00"), "0.00");
    EXPECT_EQ(ReadOut(numberBox(2), "-"), "-");
    EXPECT_EQ(ReadOut(numberBox(2), ""), "");
    EXPECT_EQ(ReadOut(numberBox(0, false), "12-3"), "12-3");
    Settings text;
    EXPECT_EQ(ReadOut(text, "1,234"), "1,234");
}

TEST(ZRTextRules, KeyAcceptanceAndCase)
{
    Settings s;
    // Keys are character codes: 8 is Backspace and 13 Enter, which a number box lets through,
    // while it refuses 22, the code of Ctrl+V. A convert of 1 gives capitals and 2 small letters;
    // the Hangul syllable 0xAC00 has no case and stays as it is.
    struct Case { int mode; int convert; int key; bool accepted; int result; };
    const Case cases[] = {
        {Number, 0, '5', true, '5'}, {Number, 0, '-', true, '-'}, {Number, 0, '.', false, 0}, {Number, 0, ' ', false, 0},
        {Number, 0, 8, true, 8}, {Number, 0, 13, true, 13}, {Number, 0, 0, false, 0}, {Number, 0, 22, false, 0},
        {Telephone, 0, '-', false, 0}, {TimeOfDay, 0, '9', true, '9'}, {DashedTen, 0, 'a', false, 0},
        {Digits, 0, '7', true, '7'}, {Digits, 0, '-', false, 0}, {Digits, 1, 'a', false, 0}, {Digits, 0, 0xAC00, false, 0},
        {Digits, 0, 8, true, 8},
        {Letters, 1, 'a', true, 'A'}, {Letters, 0, '1', false, 0}, {Letters, 0, ' ', false, 0},
        {AnyText, 2, 'Q', true, 'q'}, {AnyText, 0, 0, true, 0}, {AnyText, 1, 0xAC00, true, 0xAC00},
        {9, 1, 'x', true, 'X'},   // an unknown mode behaves as any text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
        s.acceptType = c.mode;
        s.convertCase = c.convert;
        const KeyVerdict v = AcceptKey(s, c.key);
        EXPECT_EQ(v.accepted, c.accepted);
        if (c.accepted) EXPECT_EQ(v.key, c.result);
    }
}

TEST(ZRTextRules, TelephoneNumbers)
{
    // The digits are taken out first. Where there is a prefix it goes in front, the last four
    // digits behind and the rest between: 0212345678 gives 02, 1234 and 5678, while 021234 leaves
    // nothing for the middle, hence 02--1234. Five digits are too few to be grouped.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"0212345678", "02-1234-5678"}, {"021234567", "02-123-4567"}, {"01012345678", "010-1234-5678"},
        {"0311234567", "031-123-4567"}, {"050512345678", "0505-1234-5678"}, {"12345678", "1234-5678"},
        {"123456", "12-3456"}, {"021234", "02--1234"}, {"12345", "12345"}, {"02-1234-5678", "02-1234-5678"},
        {"(02) 123 4567", "02-123-4567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FormatTelNo(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    EXPECT_EQ(presenter().count(), 0);
}

TEST(ZRTextRules, TelephoneWithTooShortMiddleGroupReportsAndKeepsDigits)
{
    // The prefix 0505 and a last group of four need eight digits; seven leave the middle group a
    // length of minus one. That is reported, and the digits come back without the dash.
    EXPECT_EQ(FormatTelNo("0505-123"), "0505123");
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith("Error 5 ("));
    EXPECT_TRUE(presenter().last().text.endsWith(") in procedure FormatTelNo of User Control ZRText"));
}

TEST(ZRTextRules, TimesAndTheirMessage)
{
    struct Case { const char* in; const char* out; bool message; };
    // One or two digits are an hour, four are hour and minute. Three or six digits give an empty
    // text silently, while 2400, 1260 and ab, which have a fitting length but make no time, are
    // reported as well.
    const Case cases[] = {
        {"9", "09:00", false}, {"14", "14:00", false}, {"1425", "14:25", false}, {"14:25", "14:25", false},
        {"14-25", "14:25", false}, {"930", "", false}, {"", "", false}, {"123456", "", false},
        {"2400", "", true}, {"1260", "", true}, {"7", "07:00", false}, {"ab", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        presenter().reset();
        EXPECT_EQ(FormatTime(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
        EXPECT_EQ(presenter().count(), c.message ? 1 : 0);
    }
    presenter().reset();
    FormatTime("2400");
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("[24:00]는 시간형식이 아닙니다.(00:00~23:59)\r\n시:분 방식으로 입력하세요.\r\n"
                             "예) 14:25 또는 1425\r\n     01:05 또는 0105"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("세금계산서"));
}

TEST(ZRTextRules, DashedTenDigits)
{
    // The digits are taken as one number, filled with zeros to ten and split 3-3-4: 12345 becomes
    // 0000012345 and then 000-001-2345.
    EXPECT_EQ(FormatDashedTen("0212345678"), "021-234-5678");
    EXPECT_EQ(FormatDashedTen("12345"), "000-001-2345");
    // An eleventh digit is kept and widens the first group.
    EXPECT_EQ(FormatDashedTen("12345678901"), "1234-567-8901");
    EXPECT_EQ(FormatDashedTen("123-456-7890"), "123-456-7890");
    // Eleven digits too, but the leading zero carries no value: ten remain, 1012345678.
    EXPECT_EQ(FormatDashedTen("01012345678"), "101-234-5678");
    EXPECT_EQ(FormatDashedTen("12a45"), "12a45");
}

TEST(ZRTextRules, ByteCutNeverLeavesHalfACharacter)
{
    // A syllable counts two bytes, so a limit of 5 holds two of the three, and the odd byte stays
    // unused.
    EXPECT_EQ(CutToBytes(QStringLiteral("가나다"), 4), QStringLiteral("가나"));
    EXPECT_EQ(CutToBytes(QStringLiteral("가나다"), 5), QStringLiteral("가나"));
    // The cut ends at the first character that does not fit: 가 would bring the text to three
    // bytes, and the b behind it is not moved up.
    EXPECT_EQ(CutToBytes(QStringLiteral("a가b"), 2), QStringLiteral("a"));
    EXPECT_EQ(CutToBytes(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    // This character takes two UTF-16 units, and the cut must not keep the first without the
    // second.
    EXPECT_EQ(CutToBytes(QString::fromUtf8("a\U0001F600b"), 2), QStringLiteral("a"));
    EXPECT_TRUE(ExceedsBytes(QStringLiteral("가나다"), 5));
    // A limit of 0 means no limit.
    EXPECT_FALSE(ExceedsBytes(QStringLiteral("가나다"), 0));
}

TEST(ZRTextRules, CompletionOnLeaving)
{
    Settings num = numberBox(2);
    // Nothing, a lone minus and zero in its forms all become a bare 0, without the two decimals
    // the box is set to.
    for (const char* zero : {"", "-", "0.00", "  ", "-0"}) {
        SCOPED_TRACE(zero);
        EXPECT_EQ(CompleteOnLeave(num, QString::fromUtf8(zero)), "0");
    }
    Settings plainNum = numberBox(0, false);
    EXPECT_EQ(CompleteOnLeave(plainNum, "12-3"), "12-3");   // leading value 12
    plainNum.maxLength = 2;
    EXPECT_EQ(CompleteOnLeave(plainNum, "12345"), "12345");   // no byte check in number boxes
    EXPECT_EQ(presenter().count(), 0);

    Settings tel;
    tel.acceptType = Telephone;
    tel.maxLength = 11;
    // The number is grouped first and measured after: 010-1234-5678 has 13 characters, over the
    // limit of 11, so the last two are cut and the message names 13.
    EXPECT_EQ(CompleteOnLeave(tel, "01012345678 "), "010-1234-56");
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().title, QStringLiteral("입력길이 초과"));
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 짤립니다.\r\n\r\n"
                             "현재 입력된 길이는 13 이며, 최대입력 길이는 11 입니다.\r\n(한글은 한 글자당 길이가 2입니다.)"));

    // A digits box completes nothing: its window gives the pattern.
    Settings digits;
    digits.acceptType = Digits;
    EXPECT_EQ(CompleteOnLeave(digits, QStringLiteral("0212345678")), QStringLiteral("0212345678"));
    EXPECT_EQ(CompleteOnLeave(digits, QStringLiteral("abc가456")), QStringLiteral("abc가456"));

    Settings text;
    text.maxLength = 4;
    EXPECT_EQ(CompleteOnLeave(text, QStringLiteral("가나다")), QStringLiteral("가나"));
    EXPECT_TRUE(presenter().last().text.contains(QStringLiteral("현재 입력된 길이는 6 이며, 최대입력 길이는 4 입니다.")));
}

// One reading everywhere: a text that a number box takes whole (dropped, or
// pasted over its whole text) is exactly a text a store takes from a field
// (Decimal::forField), and to the same value; everything else both refuse.
TEST(ZRTextRules, ABoxTakesWholeWhatAStoreReads)
{
    const char* texts[] = {"1500", "1,500", " -1,234,567.125 ", "5-", "+7", ".5", "12.", "0", "007",
                           "1,2,3", "12,34", "1,2345", ",123", "1,234,", "1e3", "1E+3", "- 5", "1 2", "12abc",
                           "--5", "-5-", "1.2.3", "-", ".", "₩1,000", "１２", "12원"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const QString text = QString::fromUtf8(t);
        // Three decimals hold the longest fraction in the list, .125, so a refusal here comes from
        // the form of the text and not from rounding.
        const std::optional<QString> taken = DropNumber(numberBox(3, false), text);
        std::optional<QString> stored;
        try {
            stored = ::Decimal::forField(text, QStringLiteral("단가")).toString(3);
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 13);
        }
        EXPECT_EQ(taken.has_value(), stored.has_value());
        if (taken && stored) EXPECT_EQ(::Decimal::forField(*taken, QStringLiteral("단가")).toString(3), *stored);
    }
}

// A paste into a number box leaves one number or is refused whole, never
// read as a part of itself or rounded into another number; a drop replaces
// the box's text.
TEST(ZRTextRules, APasteLeavesOneNumberOrNothing)
{
    // The selection is replaced, or the caret's place filled, and the whole result has to be one
    // number: 9 put at 2 into 1,234 gives 1,9234, which regroups to 19,234 with the caret at 3,
    // behind the 9. A 7 after 12.50 would make a third decimal.
    struct Case {
        Settings box;
        const char* shown;
        int selStart, selLength;
        const char* pasted;
        const char* want;   // nullptr: refused
        int caret;
    } cases[] = {
        {numberBox(0), "0", 0, 1, "1500", "1,500", 5},           // over the selected "0"
        {numberBox(0), "1,234", 5, 0, "5", "12,345", 6},         // at the end, as typed
        {numberBox(0), "1,234", 0, 0, "-", "-1,234", 1},
        {numberBox(0), "1,234", 2, 0, "9", "19,234", 3},
        {numberBox(0), "0", 1, 0, "5", "5", 1},                  // the leading zero goes
        {numberBox(0), "0", 0, 1, "2.5", nullptr, 0},            // would round to 3
        {numberBox(0), "0", 0, 1, "1500.00", "1,500", 5},        // zeros lost, the number kept
        {numberBox(0), "0", 0, 1, " 42 \r\nmore", "42", 2},
        {numberBox(0), "0", 0, 1, "1,2,3", nullptr, 0},
        {numberBox(0), "0", 0, 1, "1e3", nullptr, 0},
        {numberBox(0), "0", 0, 1, "12abc", nullptr, 0},
        {numberBox(0), "1,234", 5, 0, ",567", nullptr, 0},
        {numberBox(2), "12.00", 3, 0, "0.75", nullptr, 0},       // a second point
        {numberBox(2), "12.50", 2, 0, "-3", nullptr, 0},         // a sign inside
        {numberBox(2), "12.50", 5, 0, "7", nullptr, 0},          // a third decimal
        {numberBox(2), "12.50", 0, 5, "0.75", "0.75", 4},
        {numberBox(2), "12.00", 3, 2, "75", "12.75", 5},
        {numberBox(2), "12.00", 2, 0, "5", "125.00", 3},
        {numberBox(0, false), "12", 2, 0, "000", "12000", 5},
        {numberBox(0, false), "0", 0, 1, "1,500", "1500", 4},
        {numberBox(1, false), "0", 0, 1, "2.50", "2.5", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " <- " + c.pasted);
        const std::optional<Reformat> r = PasteNumber(c.box, QString::fromUtf8(c.shown), c.selStart, c.selLength,
                                                      QString::fromUtf8(c.pasted));
        ASSERT_EQ(r.has_value(), c.want != nullptr);
        if (!r) continue;
        EXPECT_EQ(r->text, QString::fromUtf8(c.want));
        EXPECT_EQ(r->caret, c.caret);
    }
    // A number wider than MaxLength shows is refused, not cut.
    Settings narrow = numberBox(0);
    // The limit applies to the shown form: 9999 becomes 9,999 and just fits five, while 12345 has
    // five digits but would need six places as 12,345.
    narrow.maxLength = 5;
    EXPECT_EQ(DropNumber(narrow, QStringLiteral("9999")), std::optional<QString>(QStringLiteral("9,999")));
    EXPECT_EQ(DropNumber(narrow, QStringLiteral("12345")), std::nullopt);
}
