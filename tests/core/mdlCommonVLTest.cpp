/*
 * Checks the free helper functions for word splitting, Korean amount wording, number formatting
 * and decimal rounding by calling them directly with fixed inputs. The tests share no fixture or
 * state, so they can run alone or in any order. Larger sets of inputs sit in tables walked by a
 * loop, where SCOPED_TRACE names the row and the EXPECT checks let later rows run after a failure.
 */
#include "core/AppError.h"
#include "core/text/mdlCommonVL.h"

#include <gtest/gtest.h>
#include <limits>

TEST(mdlCommonVL, SmallTextRoutines)
{
    EXPECT_EQ(NullToStr(QVariant()), QString());
    EXPECT_EQ(NullToStr(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(NullToStr(QStringLiteral("가")), QStringLiteral("가"));

    // The split is at the first space, and exactly that one space is dropped: three blanks leave
    // two. Text without a space has no first word and comes back whole as the rest.
    struct Word { QString text; QString first; QString after; } words[] = {
        {QStringLiteral("ABC DEF"), QStringLiteral("ABC"), QStringLiteral("DEF")},
        {QStringLiteral("ABC DEF GH"), QStringLiteral("ABC"), QStringLiteral("DEF GH")},
        {QStringLiteral("ABC"), QString(), QStringLiteral("ABC")},
        {QStringLiteral(" ABC"), QString(), QStringLiteral("ABC")},
        {QStringLiteral("   "), QString(), QStringLiteral("  ")},
        {QString(), QString(), QString()},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_EQ(GetFirstWord(w.text), w.first);
        EXPECT_EQ(GetAfterFirstWord(w.text), w.after);
    }

    EXPECT_EQ(AddParen(QStringLiteral("상품"), QVariant()), QStringLiteral("상품"));
    EXPECT_EQ(AddParen(QStringLiteral("상품"), QString()), QStringLiteral("상품"));
    EXPECT_EQ(AddParen(QStringLiteral("상품"), 10), QStringLiteral("상품(10)"));
}

TEST(mdlCommonVL, AmountToKorean)
{
    // Digits are read in groups of four, and an all-zero group loses its unit: 1000000001 is
    // 10|0000|0001, so 일십억 is followed directly by 일 with no 만. A leading one is spelled out (일십,
    // not 십). Fourteen digits is the longest amount accepted; zero, signs, separators and longer
    // input give empty text.
    struct Case { const char* amount; const char16_t* words; } cases[] = {
        {"15", u"일금일십오원정"},
        {"10000", u"일금일만원정"},
        {"12000", u"일금일만이천원정"},
        {"100000000", u"일금일억원정"},
        {"100010000", u"일금일억일만원정"},
        {"123456789", u"일금일억이천삼백사십오만육천칠백팔십구원정"},
        {"1000000000000", u"일금일조원정"},
        {"10000000000000", u"일금일십조원정"},
        {"99999999999999", u"일금구십구조구천구백구십구억구천구백구십구만구천구백구십구원정"},
        {"1000000001", u"일금일십억일원정"},
        {"0", u""},
        {"000", u""},
        {"100000000000000", u""},    // 15 digits
        {"-15", u""},
        {"1,000", u""},
        {"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmountToKorean(QString::fromLatin1(c.amount)), QString::fromUtf16(c.words));
    }
    // The flag only adds spaces around the number words; zero stays empty.
    EXPECT_EQ(AmountToKorean(QStringLiteral("15"), true), QStringLiteral("일금 일십오 원정"));
    EXPECT_EQ(AmountToKorean(QStringLiteral("0"), true), QString());
}

TEST(mdlCommonVL, GetDecFormat)
{
    // The zero flag matters only when n is 0; with decimals the pattern has a 0 before the point
    // either way.
    struct Case { int n; bool sep; bool zero; const char* pattern; } cases[] = {
        {0, true, false, "#,###"}, {0, true, true, "#,##0"}, {2, true, false, "#,##0.00"}, {2, true, true, "#,##0.00"},
        {0, false, false, "#"},    {0, false, true, "0"},    {3, false, false, "0.000"},  {1, false, true, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(GetDecFormat(c.n, c.sep, c.zero), QString::fromLatin1(c.pattern));
    }
}

TEST(mdlCommonVL, FormatNum)
{
    // Whole values drop their decimals even with n = 2, but 999.9996 is not whole, so after
    // rounding up it still shows three. 1.005 is held in binary slightly below its written value,
    // so 1.01 requires rounding the decimal digits.
    struct Case { double x; int n; bool sep; bool zero; const char* text; } cases[] = {
        {1234, 2, true, false, "1,234"},
        {1234.5, 2, true, false, "1,234.50"},
        {0.5, 2, true, false, "0.50"},
        {0, 2, true, true, "0"},
        {0, 2, true, false, ""},
        {-5, 0, true, false, "-5"},
        {-1234567.125, 2, true, false, "-1,234,567.13"},     // half away from zero
        {1.005, 2, true, false, "1.01"},
        {2.5, 0, true, false, "3"},
        {-2.5, 0, true, false, "-3"},
        {0.4, 0, true, false, ""},                          // "#" shows nothing for zero
        {0.4, 0, true, true, "0"},
        {1234567, 0, false, false, "1234567"},
        {999.9996, 3, true, false, "1,000.000"},
        {100, 0, true, false, "100"},
        {123456, 0, true, false, "123,456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " n=" + std::to_string(c.n));
        EXPECT_EQ(FormatNum(c.x, c.n, c.sep, c.zero), QString::fromLatin1(c.text));
    }
}

TEST(mdlCommonVL, RoundingThroughDecimalText)
{
    // RoundUpNum moves away from zero once the scaled rest reaches a tenth: 1.01 scales to 10.1
    // and gives 1.1, while 1.001 scales to 10.01 and stays 1.0. TruncNum cuts toward zero for both
    // signs.
    struct Case { double (*fn)(double, double); const char* name; double x; double n; double expected; } cases[] = {
        {RoundNum, "RoundNum", 2.5, 0, 3},
        {RoundNum, "RoundNum", -2.5, 0, -3},
        {RoundNum, "RoundNum", -2.4, 0, -2},
        {RoundNum, "RoundNum", 1.234, 2, 1.23},
        {RoundNum, "RoundNum", 1.235, 2, 1.24},
        {RoundNum, "RoundNum", 1.005, 2, 1.01},             // 100.49999999999999 + 0.5 reads back as 101
        {RoundNum, "RoundNum", -1.005, 2, -1.01},
        {RoundUpNum, "RoundUpNum", 1.01, 1, 1.1},
        {RoundUpNum, "RoundUpNum", 1.001, 1, 1.0},          // a rest below a tenth of the unit is dropped
        {RoundUpNum, "RoundUpNum", 1.0, 1, 1.0},
        {RoundUpNum, "RoundUpNum", -1.05, 1, -1.1},
        {RoundUpNum, "RoundUpNum", 10.1, 0, 11},
        {RoundUpNum, "RoundUpNum", 10.09, 0, 10},
        {TruncNum, "TruncNum", 1.999, 2, 1.99},
        {TruncNum, "TruncNum", -1.999, 2, -1.99},
        {TruncNum, "TruncNum", 0.29, 2, 0.29},              // 28.999999999999996 reads back as 29
        {TruncNum, "TruncNum", 4.35, 2, 4.35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.x) + ", " + std::to_string(c.n) + ")");
        // Allows a few units in the last place, since scaling back need not give the identical
        // double.
        EXPECT_DOUBLE_EQ(c.fn(c.x, c.n), c.expected);
    }
}

TEST(mdlCommonVL, RoundingOverflowThrows)
{
    const double big = std::numeric_limits<double>::max();
    // Scaling the largest double by 100 leaves the range of double, which must surface as AppError
    // 6 rather than an infinite result.
    for (auto fn : {RoundNum, RoundUpNum, TruncNum}) {
        try {
            fn(big, 2);
            ADD_FAILURE() << "no overflow";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    // With n = 0 nothing is scaled up, so a huge value must pass unchanged; going through an
    // integer type would break this.
    EXPECT_DOUBLE_EQ(RoundNum(1e300, 0), 1e300);
}
