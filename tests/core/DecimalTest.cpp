/*
 * Checks a decimal number held as a 64-bit count of thousandths, and a wider sum built from such
 * numbers. Text enters through three readers of different strictness: parse answers nothing for
 * bad text, fromText takes the leading number, and forField throws an error that names the field.
 * The values then go through rounding, products, quotients and sums, with results compared as
 * exact units or text. Results that don't fit the 64 bits must throw and not wrap.
 */
#include "core/AppError.h"
#include "core/text/Decimal.h"
#include "core/text/mdlCommonVL.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds the operands and expected values of the tests below. Text that doesn't parse records a
// failure and gives zero, so the test runs on but can't pass.
Decimal dec(const char* text)
{
    const auto d = Decimal::parse(QString::fromLatin1(text));
    if (!d) ADD_FAILURE() << "not a number: " << text;
    return d.value_or(Decimal());
}

} // namespace

TEST(Decimal, ParseAndText)
{
    // The units column is the value times 1000, so 1234.500 is 1234500. The last row is the
    // largest value that fits, with all 64-bit digits in use, and would lose digits if it went
    // through a double.
    struct Case { const char* text; std::int64_t units; const char* shortest; } cases[] = {
        {"0", 0, "0"},
        {"1234.500", 1234500, "1234.5"},          // the server's DECIMAL(15,3) text
        {"-0.250", -250, "-0.25"},
        {"  +7  ", 7000, "7"},
        {"1,234,567.1", 1234567100, "1234567.1"},
        {".5", 500, "0.5"},
        {"5.", 5000, "5"},
        {"0.0005", 1, "0.001"},                    // more than three decimals: half away
        {"-0.0005", -1, "-0.001"},
        {"0.00049", 0, "0"},
        {"-0", 0, "0"},
        {"1e3", 1000000, "1000"},                  // a DOUBLE column as the server writes it
        {"1.5E-2", 15, "0.015"},
        {"2.5e+12", 2500000000000000, "2500000000000"},
        {"0.30000000000000004", 300, "0.3"},
        {"999999999999.999", 999999999999999, "999999999999.999"},
        {"9223372036854775.807", INT64_MAX, "9223372036854775.807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = Decimal::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->units(), c.units);
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.shortest));
        EXPECT_EQ(Decimal::parse(d->toString()), d);   // the text reads back to the same value
    }

    // The last two are well-formed but too large: the first of them is one thousandth past the
    // largest value. Here an overflow answers nothing, just like bad text.
    for (const char* bad : {"", " ", "-", ".", "abc", "12ab", "1,2.3.4", "1e", ",5", "9223372036854775.808", "1e30"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad)).has_value());
    }
}

TEST(Decimal, FromTextReadsTheLeadingNumber)
{
    // Reading stops where the number stops being valid, so a comma or an e with no digits after it
    // is left out: 1e gives 1, not an error. Text without a leading number gives 0.
    struct Case { const char16_t* text; const char* value; } cases[] = {
        {u"", "0"}, {u"abc", "0"}, {u"12원", "12"}, {u" -3.5 kg", "-3.5"}, {u"1,000", "1000"},
        {u"1,", "1"}, {u"12ab", "12"}, {u"1e", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(Decimal::fromText(QString::fromUtf16(c.text)), dec(c.value));
    }
    // Overflow is not treated as unreadable text: it throws and does not fall back to 0.
    EXPECT_THROW(Decimal::fromText(u"99999999999999999999"), AppError);
}

// A field takes a number in the one language the number boxes take whole:
// separators only between groups of three, no exponent, one sign before or
// after the digits.
TEST(Decimal, AFieldTakesAWholeNumberOrRefusesNamingItself)
{
    // Blank text counts as 0 here, while parse refuses it. Exponents are refused as well, although
    // parse takes them, and so are full-width digits.
    struct Case {
        const char* text;
        const char* value;   // nullptr: refused
    } cases[] = {
        {"12", "12"}, {" -1,234.5 ", "-1234.5"}, {"+7", "7"}, {"", "0"}, {"   ", "0"}, {"1,234,567", "1234567"},
        {"5-", "-5"}, {".5", "0.5"}, {"12.", "12"}, {"0.0005", "0.001"},
        {"12abc", nullptr}, {"abc", nullptr}, {"- 5", nullptr}, {"1 2", nullptr}, {"-", nullptr}, {"12원", nullptr},
        {"1e3", nullptr}, {"1.5E-2", nullptr}, {"1,2,3", nullptr}, {"12,34", nullptr}, {"1,2345", nullptr},
        {",123", nullptr}, {"1,234.5,6", nullptr}, {"-5-", nullptr}, {"１２", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.value) {
            EXPECT_EQ(Decimal::forField(text, QStringLiteral("수량")).toString(), QString::fromUtf8(c.value));
            continue;
        }
        try {
            Decimal::forField(text, QStringLiteral("수량"));
            // Reached only if forField returned, which means that it accepted text it had to
            // refuse.
            ADD_FAILURE() << "taken";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 13);
            // The message repeats the text as typed, so the user can see which input was refused.
            EXPECT_EQ(e.description(), QStringLiteral("「수량」에 숫자가 아닌 값이 입력되었습니다: ") + text);
        }
    }
    // A number too large is an overflow, told by the field's name.
    for (const char* tooLarge : {"99999999999999999999", "9,223,372,036,854,776", "-9223372036854776"}) {
        // The second value has only 16 digits, but times 1000 it is 9223372036854776000 units,
        // just past the 64-bit limit of 9223372036854775807. The third goes past the negative
        // limit in the same way.
        SCOPED_TRACE(tooLarge);
        try {
            Decimal::forField(QString::fromLatin1(tooLarge), QStringLiteral("수량"));
            ADD_FAILURE() << "taken";
        } catch (const AppError& e) {
            // The number differs from the 13 of unreadable text, so a caller can tell the two
            // refusals apart.
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), QStringLiteral("수량은(는) 15자리(999조)를 넘을 수 없습니다."));
        }
    }
}

TEST(Decimal, FixedDecimalsAndSeparators)
{
    // Asking for more than the three stored decimals adds zeros, as in 12.00000. The sign is
    // dropped when the rounded value is zero, so -0.4 without decimals reads 0.
    struct Case { const char* value; int decimals; bool sep; const char* text; } cases[] = {
        {"1234.5", 2, false, "1234.50"},
        {"1234567.891", 0, true, "1,234,568"},
        {"-1234567.5", 0, true, "-1,234,568"},     // half away from zero
        {"-0.4", 0, false, "0"},                   // no "-0"
        {"0.125", 2, false, "0.13"},
        {"12", 5, false, "12.00000"},
        {"999", 0, true, "999"},
        {"1000", 3, true, "1,000.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dec(c.value).toString(c.decimals, c.sep), QString::fromLatin1(c.text));
    }
}

// The exact rules give what the rounding routines give for doubles: the
// table holds the routines' own documented results and a random sweep holds
// every decimal count.
TEST(Decimal, RoundingRulesMatchTheDoubleRoutines)
{
    // Up moves away from zero, also for negative values: -1.05 becomes -1.1. A very small rest
    // does not count, so at one decimal 1.01 rises to 1.1 but 1.001 stays 1. HalfEven sends only
    // exact ties to the even neighbour: 2.5 gives 2, while 2.501 gives 3.
    struct Case { const char* value; int decimals; RoundRule rule; const char* result; } cases[] = {
        {"2.5", 0, RoundRule::HalfAway, "3"},   {"-2.5", 0, RoundRule::HalfAway, "-3"},
        {"1.234", 2, RoundRule::HalfAway, "1.23"}, {"1.235", 2, RoundRule::HalfAway, "1.24"},
        {"1.005", 2, RoundRule::HalfAway, "1.01"},
        {"1.01", 1, RoundRule::Up, "1.1"},      {"1.001", 1, RoundRule::Up, "1"},
        {"1.0", 1, RoundRule::Up, "1"},         {"-1.05", 1, RoundRule::Up, "-1.1"},
        {"1.999", 2, RoundRule::Trunc, "1.99"}, {"-1.999", 2, RoundRule::Trunc, "-1.99"},
        {"2.5", 0, RoundRule::HalfEven, "2"},   {"3.5", 0, RoundRule::HalfEven, "4"},
        {"-2.5", 0, RoundRule::HalfEven, "-2"}, {"-3.5", 0, RoundRule::HalfEven, "-4"},
        {"2.501", 0, RoundRule::HalfEven, "3"}, {"-2.499", 0, RoundRule::HalfEven, "-2"},
        {"0.125", 2, RoundRule::HalfEven, "0.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dec(c.value).round(c.decimals, c.rule), dec(c.result));
    }

    // The fixed seed repeats the same amounts on each run, so a failure can be reproduced. The
    // units span -50,000 to 50,000 in thousandths.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> units(-50'000'000, 50'000'000);
    for (int i = 0; i < 20000; ++i) {
        const Decimal d = Decimal::fromUnits(units(rng));
        // Cycles through 0 to 3 decimals, 5000 amounts each; at 3 nothing is left to round and the
        // value must come back unchanged.
        const int n = i % 4;
        SCOPED_TRACE(d.toString().toStdString() + " / " + std::to_string(n));
        const double x = d.toDouble();
        EXPECT_EQ(d.round(n, RoundRule::HalfAway), Decimal::fromDouble(RoundNum(x, n)));
        EXPECT_EQ(d.round(n, RoundRule::Up), Decimal::fromDouble(RoundUpNum(x, n)));
        EXPECT_EQ(d.round(n, RoundRule::Trunc), Decimal::fromDouble(TruncNum(x, n)));
    }
    // Rounding accepts no more decimals than the type stores, so 4 throws even for a whole number.
    EXPECT_THROW(dec("1").round(4, RoundRule::Trunc), AppError);
}

TEST(Decimal, ProductsAndQuotients)
{
    // Rounding must work on the exact product or quotient. 1.005 x 100 is 100.5 and gives 101; a
    // double holds slightly less than 1.005 and could give 100.
    struct Case { const char* a; const char* b; bool divide; int decimals; RoundRule rule; const char* result; } cases[] = {
        {"3", "1500", false, 0, RoundRule::HalfAway, "4500"},
        {"1.005", "100", false, 0, RoundRule::HalfAway, "101"},          // 100.5
        {"0.333", "0.333", false, 3, RoundRule::HalfAway, "0.111"},      // 0.110889
        {"2.5", "-1.001", false, 2, RoundRule::HalfAway, "-2.5"},        // -2.5025
        {"2.5", "-1.001", false, 2, RoundRule::Up, "-2.51"},
        {"12345", "0.1", false, 0, RoundRule::Trunc, "1234"},            // VAT 10 %, truncated
        {"12345", "0.1", false, 0, RoundRule::Up, "1235"},
        {"11000", "1.1", true, 0, RoundRule::HalfAway, "10000"},         // supply of a VAT-inclusive amount
        {"10001", "1.1", true, 0, RoundRule::HalfAway, "9092"},          // 9091.818…
        {"10001", "1.1", true, 2, RoundRule::Trunc, "9091.81"},
        {"-10", "3", true, 3, RoundRule::HalfAway, "-3.333"},
        {"2", "3", true, 3, RoundRule::HalfAway, "0.667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + (c.divide ? " / " : " x ") + c.b);
        const Decimal r = c.divide ? Decimal::div(dec(c.a), dec(c.b), c.decimals, c.rule)
                                   : Decimal::mul(dec(c.a), dec(c.b), c.decimals, c.rule);
        EXPECT_EQ(r, dec(c.result));
    }
    EXPECT_THROW(Decimal::div(dec("1"), Decimal(), 0, RoundRule::HalfAway), AppError);
    // The product is 8.1e25, far past the limit, so the overflow has to be noticed before the
    // result is narrowed to 64 bits.
    EXPECT_THROW(Decimal::mul(dec("9000000000000"), dec("9000000000000"), 0, RoundRule::HalfAway), AppError);
}

TEST(Decimal, ArithmeticAndOrder)
{
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ(dec("5") - dec("7.25"), dec("-2.25"));
    EXPECT_EQ(-dec("3.5"), dec("-3.5"));
    EXPECT_EQ(dec("-3.5").abs(), dec("3.5"));
    EXPECT_LT(dec("-1"), dec("0.001"));
    EXPECT_GT(dec("1000"), dec("999.999"));
    EXPECT_TRUE(Decimal().isZero());
    EXPECT_EQ(Decimal::fromInt(-42), dec("-42"));
    EXPECT_THROW(Decimal::fromUnits(INT64_MAX) + dec("0.001"), AppError);
    // The smallest 64-bit integer has no positive counterpart, so negating it must throw.
    EXPECT_THROW(-Decimal::fromUnits(INT64_MIN), AppError);
    // The integer itself fits in 64 bits, but scaling it to thousandths multiplies it by 1000 and
    // overflows.
    EXPECT_THROW(Decimal::fromInt(INT64_MAX / 10), AppError);
}

// 100,000 random three-decimal amounts: doubles lost the last decimals; the
// expected total is built digit-wise from the whole and the thousandths parts.
TEST(Decimal, SumOfManyAmountsIsExact)
{
    std::mt19937_64 rng(20240101);
    std::uniform_int_distribution<std::int64_t> whole(0, 99'999'999);
    std::uniform_int_distribution<int> frac(0, 999);
    DecimalSum sum;
    std::int64_t wholes = 0, thousandths = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t w = whole(rng);
        const int f = frac(rng);
        const bool negative = i % 5 == 0;
        // Both parts carry the sign, so the two totals can be joined later. They stay far inside
        // 64 bits: 100,000 amounts below 100,000,000 add up to less than 1e13.
        wholes += negative ? -w : w;
        thousandths += negative ? -f : f;
        // The sign is written as its own piece because a whole part of 0 has none: -0.250 would
        // otherwise turn into 0.250.
        sum += dec((QStringLiteral("%1%2.%3").arg(negative ? "-" : "").arg(w).arg(f, 3, 10, QLatin1Char('0'))).toLatin1().constData());
    }
    const std::int64_t total = wholes * 1000 + thousandths;
    // The same care with the sign: a total between -1 and 0 has a whole part of 0, so the minus is
    // written apart and both parts are made positive.
    const QString expected = QStringLiteral("%1%2.%3")
                                 .arg(total < 0 ? "-" : "")
                                 .arg(std::llabs(total) / 1000)
                                 .arg(std::llabs(total) % 1000, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(sum.toString(3), expected);
    EXPECT_EQ(sum.value(), dec(expected.toLatin1().constData()));

    // A sum past 64 bits still has its exact text.
    DecimalSum big;
    // Four times 9223372036854775807 is 36893488147419103228 units, which the text below shows
    // with its point three digits from the end.
    for (int i = 0; i < 4; ++i) big += Decimal::fromUnits(INT64_MAX);
    EXPECT_FALSE(big.fitsDecimal());
    EXPECT_EQ(big.toString(), QStringLiteral("36893488147419103.228"));
    EXPECT_THROW(big.value(), AppError);
    // Taking three of the four away must bring back exactly one, which shows that the sum lost
    // nothing while it was out of range.
    big -= Decimal::fromUnits(INT64_MAX);
    big -= Decimal::fromUnits(INT64_MAX);
    big -= Decimal::fromUnits(INT64_MAX);
    EXPECT_TRUE(big.fitsDecimal());
    EXPECT_EQ(big.value(), Decimal::fromUnits(INT64_MAX));
}
