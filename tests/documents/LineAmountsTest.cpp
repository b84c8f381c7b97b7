// The amount and VAT rules both document windows share: the examples of the
// statement and invoice rules, negative lines, included amounts with
// decimals, and the VAT mode a saved line keeps.
#include "documents/LineAmounts.h"

#include <gtest/gtest.h>

using namespace lineamt;

namespace {
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
} // namespace

TEST(LineAmounts, SplitByModeAndRule)
{
    struct Case {
        const char* amount;
        int mode, rule, dec;
        const char* supply;
        const char* vat;
    };
    const Case cases[] = {
        {"11000", voIncluded, 1, 0, "10000", "1000"},
        {"1000", voIncluded, 1, 0, "909", "91"},
        {"1000", voIncluded, 1, 2, "909.09", "90.91"},
        {"1", voIncluded, 1, 0, "1", "0"},
        {"10000", voIncluded, 1, 0, "9091", "909"},
        {"-1000", voIncluded, 1, 0, "-909", "-91"},
        {"1235", voSeparate, 0, 0, "1235", "123"},
        {"1235", voSeparate, 1, 0, "1235", "124"},
        {"1235", voSeparate, 2, 0, "1235", "124"},
        {"1230", voSeparate, 2, 0, "1230", "123"},
        {"1234", voSeparate, 2, 0, "1234", "124"},
        {"12345", voSeparate, 0, 0, "12345", "1234"},
        {"12345", voSeparate, 1, 0, "12345", "1235"},
        {"10001", voSeparate, 1, 0, "10001", "1000"},
        {"10001", voSeparate, 2, 0, "10001", "1001"},
        {"-1235", voSeparate, 0, 0, "-1235", "-123"},
        {"-1235", voSeparate, 1, 0, "-1235", "-124"},
        {"-1235", voSeparate, 2, 0, "-1235", "-124"},
        {"2100", voExempt, 1, 0, "2100", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " mode " + std::to_string(c.mode) + " rule " + std::to_string(c.rule));
        const Split s = SplitAmount(d(c.amount), c.mode, c.dec, c.rule);
        EXPECT_TRUE(s.ruleKnown);
        EXPECT_EQ(s.supply, d(c.supply));
        EXPECT_EQ(s.vat, d(c.vat));
    }
    // An unknown rule leaves the VAT the line had; it never matters without VAT.
    const Split unknown = SplitAmount(d("1000"), voSeparate, 0, 3, d("77"));
    EXPECT_FALSE(unknown.ruleKnown);
    EXPECT_EQ(unknown.vat, d("77"));
    EXPECT_TRUE(SplitAmount(d("1000"), voIncluded, 0, 3).ruleKnown);
    EXPECT_TRUE(UnknownVatRuleText(3).contains(QStringLiteral("부가세소수처리")));
}

TEST(LineAmounts, AmountIsQuantityTimesPriceMadeWhole)
{
    EXPECT_EQ(LineAmount(d("1.5"), d("333")), d("500"));
    EXPECT_EQ(LineAmount(d("-1.5"), d("333")), d("-500"));
    EXPECT_EQ(LineAmount(d("0.001"), d("400")), d("0"));
    EXPECT_EQ(LineAmount(d("3"), d("0.5")), d("2"));
}

TEST(LineAmounts, ASavedLineKeepsItsMode)
{
    struct Case {
        const char *supply, *vat, *oldQty, *oldPrice;
        int mode;
    };
    const Case cases[] = {
        {"1000", "100", "1", "1000", voSeparate},
        {"909", "91", "1", "1000", voIncluded},
        {"1000", "0", "1", "1000", voExempt},
        // Negative lines keep their mode too (a separate one no longer turns "included").
        {"-1000", "-100", "-1", "1000", voSeparate},
        {"-909", "-91", "-1", "1000", voIncluded},
        {"-1000", "0", "-1", "1000", voExempt},
        // A zero-VAT line counts as tax-free whatever it was.
        {"10000", "0", "2", "5000", voExempt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.supply) + "/" + c.vat);
        EXPECT_EQ(SavedLineMode(d(c.supply), d(c.vat), d(c.oldQty), d(c.oldPrice)), c.mode);
    }
}
