/*
 * Checks four text helpers against tables of typed input and expected answer: one lays out
 * telephone numbers, three accept or reject resident numbers, mail addresses and business numbers.
 * The tests use neither database nor message boxes and share no state. Each loop traces its input,
 * so a failed row names itself and the rows after it still run.
 */
#include "core/text/MduETC.h"

#include <gtest/gtest.h>

TEST(MduETC, FormatPhoneNo)
{
    // A text the formatter would not produce, so a tail that was left alone can be told from one
    // that was cleared.
    const QString untouched = QStringLiteral("<untouched>");
    // The tail is the number without its area code: "0212345678" gives "02-1234-5678" and
    // "1234-5678". Without an area code the tail equals the whole result. The last four digits are
    // split off first, so "021234" leaves nothing between "02" and "1234" and shows two hyphens.
    struct Case { const char* typed; const char* result; const char* tail; } cases[] = {
        {"0212345678", "02-1234-5678", "1234-5678"},
        {"021234567", "02-123-4567", "123-4567"},
        {"02-1234-5678", "02-1234-5678", "1234-5678"},
        {"02 123 4567", "02-123-4567", "123-4567"},
        {"021234", "02--1234", "-1234"},
        {"01012345678", "010-1234-5678", "1234-5678"},
        {"031-123-4567", "031-123-4567", "123-4567"},
        {"0311234567", "031-123-4567", "123-4567"},
        {"050512345678", "050-51234-5678", "51234-5678"},
        {"01234567", "0123-4567", "0123-4567"},
        {"15881234", "1588-1234", "1588-1234"},
        {"1588-1234", "1588-1234", "1588-1234"},
        {"1234567", "123-4567", "123-4567"},
        {"123-45", "1-2345", "1-2345"},
        // Too short to split: the text (or its digits) comes back, the tail is left alone.
        {"12345", "12345", nullptr},
        {"02-12", "02-12", nullptr},
        {"ab-cd-12", "12", nullptr},
        {"tel: --", "", nullptr},
        {"02-123", "02123", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString tail = untouched;
        EXPECT_EQ(FormatPhoneNo(QString::fromLatin1(c.typed), tail), QString::fromLatin1(c.result));
        // A null tail in the table means the output argument must still hold the text it had
        // before the call.
        EXPECT_EQ(tail, c.tail ? QString::fromLatin1(c.tail) : untouched);
    }
}

// Hyphens may stand anywhere and outer spaces are ignored, but a space inside, a letter or a digit
// count other than 13 fails.
TEST(MduETC, IDNo_Check)
{
    // 900101-123456c: sum = 9*2+0+0+1*5+0+1*7+1*8+2*9+3*2+4*3+5*4+6*5 = 124; 11 - 124 % 11 = 8.
    struct Case { const char* number; bool valid; } cases[] = {
        {"9001011234568", true},
        {"900101-1234568", true},
        {" 900101-1234568 ", true},
        {"9-0-0101123456-8", true},
        {"9001011234567", false},
        {"900101123456", false},
        {"90010112345680", false},
        {"900101123456A", false},
        {"900101 1234568", false},
        {"", false},
        // A check of 10 reads as 0, one of 11 as 1.
        {"8001011234560", true},      // sum 122: 11 - 1 = 10
        {"8001011234561", false},
        {"0000000000001", true},      // sum 0: 11 - 0 = 11
        {"0000000000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(IDNo_Check(QString::fromLatin1(c.number)), c.valid);
    }
}

TEST(MduETC, EMail_Check)
{
    struct Case { const char* address; bool valid; } cases[] = {
        {"user@example.com", true},
        {"  user@example.co.kr  ", true},
        {"a@b@c.d", true},               // two at signs before a later dot
        {"user.name@example", false},    // no dot after the at sign
        {"user@.example.com", false},
        {"@example.com", false},
        {"user@example.", false},
        {"user @example.com", false},
        {"user@exa;mple.com", false},
        {"user@exa&mple.com", false},
        {"userexample.com", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(EMail_Check(QString::fromLatin1(c.address)), c.valid);
    }
}

TEST(MduETC, BizNo_Check)
{
    // The digits are weighted 1, 3, 7, 1, 3, 7, 1, 3, 5; the ninth product, 9*5 = 45, adds its
    // tens once more as 4. With the check digit the sum must divide by ten, so a last digit of 0
    // in place of 1 gives 129 and fails.
    struct Case { const char* number; bool valid; } cases[] = {
        {"123-45-67891", true},          // 120 + 4 + 5 + 1 = 130
        {"1234567891", true},
        {" 123-45-67891 ", true},
        {"123-45-67890", false},
        {"123456789", false},
        {"12345678911", false},
        {"0000000000", false},           // passes the sum but names no business
        {"000-00-00000", false},
        {"abcdefghij", false},           // letters are no digits
        {"12345678a1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(BizNo_Check(QString::fromLatin1(c.number)), c.valid);
    }
}
