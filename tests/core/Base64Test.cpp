/*
 * Checks Base64Encode and Base64Decode against fixed pairs, in both directions. The decoder turns
 * code page bytes back into characters, Hangul included, while the encoder refuses Hangul with
 * AppError. Malformed input is handled in two ways: a short last group is dropped, but a character
 * outside the alphabet throws.
 */
#include "core/AppError.h"
#include "core/text/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesAndDecodesWithPadding)
{
    struct Case { QString plain; QString encoded; } cases[] = {
        {QString(), QString()},
        {QStringLiteral("f"), QStringLiteral("Zg==")},
        {QStringLiteral("fo"), QStringLiteral("Zm8=")},
        {QStringLiteral("foo"), QStringLiteral("Zm9v")},
        {QStringLiteral("foobar"), QStringLiteral("Zm9vYmFy")},
        {QStringLiteral("pass1234!"), QStringLiteral("cGFzczEyMzQh")},
        {QStringLiteral("AC00B0A1"), QStringLiteral("QUMwMEIwQTE=")},
        {QString(QChar(0)) + QStringLiteral("a"), QStringLiteral("AGE=")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded.toStdString());
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), c.plain);
    }
}

TEST(Base64, DecoderIgnoresAnIncompleteLastGroup)
{
    // Five characters hold one full group, Zm9v, and a lone Y that is dropped; seven characters
    // lose their last three in the same way.
    EXPECT_EQ(Base64Decode(QStringLiteral("Zm9vY")), QStringLiteral("foo"));
    EXPECT_EQ(Base64Decode(QStringLiteral("Zm9vYmE")), QStringLiteral("foo"));
    // Without its padding the only group is incomplete, so nothing is left.
    EXPECT_EQ(Base64Decode(QStringLiteral("Zg")), QString());
    // Bytes of the code page come back as its characters.
    EXPECT_EQ(Base64Decode(QStringLiteral("sKE=")), QStringLiteral("가"));
}

TEST(Base64, StrictFailures)
{
    const QString bad[] = {
        QStringLiteral("Zm9v Zm9v"), QStringLiteral("Zm9v\r\nZm9v"), QStringLiteral("Zm9v-_"),
        QStringLiteral("Zm9vY!"),       // even in the ignored tail
        QStringLiteral("Zm9v가"),
    };
    for (const QString& s : bad) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_THROW(Base64Decode(s), AppError);
    }
    EXPECT_THROW(Base64Encode(QStringLiteral("암호")), AppError);
    EXPECT_THROW(Base64Encode(QStringLiteral("ab가")), AppError);
}
