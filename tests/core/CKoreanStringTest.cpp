/*
 * Checks string helpers that measure, cut, split and pad text by its width in code page bytes,
 * where a Hangul syllable takes two and an ASCII letter one. Cuts fall between characters, so a
 * result may end up a byte short or be filled with a blank. The scripted presenter records message
 * boxes, which lets the padding tests tell a silent answer from a reported error.
 */
#include "ScriptedPresenter.h"

#include "core/text/CKoreanString.h"

#include <gtest/gtest.h>

using testsupport::presenter;

namespace {
const QString kGaNaDa = QStringLiteral("가나다");
}

TEST(CKoreanString, LenByteCountsHangulTwice)
{
    EXPECT_EQ(LenByte(QStringLiteral("가나a")), 5);
    EXPECT_EQ(LenByte(QString()), 0);
    // A character the code page lacks counts one byte.
    EXPECT_EQ(LenByte(QStringLiteral("é가")), 3);
}

TEST(CKoreanString, LeftByteNeverSplitsACharacter)
{
    // With n=3 the first syllable fills bytes 1 and 2 and the second would end at byte 4, so it is
    // left out. The spare byte becomes a blank unless noBlank is set. A text that already fits,
    // such as abc with n=5, is not padded.
    struct Case { QString text; int n; bool noBlank; QString expected; } cases[] = {
        {kGaNaDa, 3, true, QStringLiteral("가")},
        {kGaNaDa, 3, false, QStringLiteral("가 ")},
        {kGaNaDa, 4, false, QStringLiteral("가나")},
        {kGaNaDa, 4, true, QStringLiteral("가나")},
        {QStringLiteral("abc"), 5, false, QStringLiteral("abc")},
        {QStringLiteral("a가b"), 2, false, QStringLiteral("a ")},
        {QStringLiteral("a가b"), 3, false, QStringLiteral("a가")},
        {QStringLiteral("é가"), 2, false, QStringLiteral("é ")},   // kept as typed, not as "?"
        {kGaNaDa, 1, false, QStringLiteral(" ")},
        {kGaNaDa, 1, true, QString()},
        {kGaNaDa, 0, false, QString()},
        {QString(), 3, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " n=" + std::to_string(c.n) + " noBlank=" + std::to_string(c.noBlank));
        EXPECT_EQ(LeftByte(c.text, c.n, c.noBlank), c.expected);
    }
}

TEST(CKoreanString, SplitByByte)
{
    // A piece closes before the character that would overrun n: ab가cd with n=3 gives ab (2 bytes),
    // 가c (3) and d (1). Empty text still gives one empty piece, so the count is 1.
    struct Case { QString text; int n; QStringList expected; } cases[] = {
        {QStringLiteral("가나다라"), 5, {QStringLiteral("가나"), QStringLiteral("다라")}},
        {QStringLiteral("가나다라"), 4, {QStringLiteral("가나"), QStringLiteral("다라")}},
        {QStringLiteral("ab가cd"), 3, {QStringLiteral("ab"), QStringLiteral("가c"), QStringLiteral("d")}},
        {QString(), 5, {QString()}},
        {QStringLiteral("abc"), 10, {QStringLiteral("abc")}},
        // Too narrow for a two-byte character: one character per piece, no endless loop.
        {QStringLiteral("가a나"), 1, {QStringLiteral("가"), QStringLiteral("a"), QStringLiteral("나")}},
        {QStringLiteral("ab"), 0, {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " n=" + std::to_string(c.n));
        // The stale entry proves that the list is replaced and not appended to.
        QStringList pieces{QStringLiteral("stale")};
        EXPECT_EQ(SplitByByte(c.text, c.n, pieces), c.expected.size());
        EXPECT_EQ(pieces, c.expected);
    }
}

TEST(CKoreanString, LPadRightAlignsOrCuts)
{
    // Padding takes the first character of pad, so 0x fills with zeros. Text wider than n loses
    // its right end: 가나다 in 5 bytes keeps 4 and gains a blank.
    struct Case { QString text; int n; QString pad; QString expected; } cases[] = {
        {QStringLiteral("12"), 5, QStringLiteral(" "), QStringLiteral("   12")},
        {QStringLiteral("123456"), 4, QStringLiteral(" "), QStringLiteral("1234")},
        {kGaNaDa, 5, QStringLiteral(" "), QStringLiteral("가나 ")},
        {kGaNaDa, 8, QStringLiteral(" "), QStringLiteral("  가나다")},
        {QStringLiteral("7"), 3, QStringLiteral("0x"), QStringLiteral("007")},
        {QStringLiteral("abc"), 3, QStringLiteral(" "), QStringLiteral("abc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " n=" + std::to_string(c.n));
        EXPECT_EQ(LPad(c.text, c.n, c.pad), c.expected);
    }
    EXPECT_EQ(presenter().count(), 0);
}

TEST(CKoreanString, LPadWithEmptyPadReportsAndAnswersEmpty)
{
    // LPad shows the error as a box itself, so the caller gets an empty string and no exception.
    EXPECT_EQ(LPad(QStringLiteral("12"), 5, QString()), QString());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("Error 5 (Invalid procedure call or argument) in procedure LPad of Class Module CKoreanString"));
}

TEST(CKoreanString, FitByteWidth)
{
    struct Case { QString text; int n; QString expected; } cases[] = {
        {kGaNaDa, 3, QStringLiteral("가 ")},
        {kGaNaDa, 4, QStringLiteral("가나")},
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("ab"), 3, QStringLiteral("ab")},
        {QStringLiteral("a가"), 3, QStringLiteral("a가")},
        {QStringLiteral("a가나"), 2, QStringLiteral("a ")},
        {QString(), 19, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " n=" + std::to_string(c.n));
        EXPECT_EQ(FitByteWidth(c.text, c.n), c.expected);
        EXPECT_LE(LenByte(FitByteWidth(c.text, c.n)), c.n);
    }
}

TEST(CKoreanString, ContainsText)
{
    EXPECT_TRUE(ContainsText(QStringLiteral("가나다"), QStringLiteral("나다")));
    // The search is case-sensitive, and an empty search text counts as not found, unlike in
    // QString::contains.
    EXPECT_FALSE(ContainsText(QStringLiteral("abc"), QStringLiteral("B")));
    EXPECT_FALSE(ContainsText(QStringLiteral("abc"), QString()));
}
