#include "core/text/Cp949.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

TEST(Cp949, RoundTripAndWidths)
{
    const QString s = QStringLiteral("가나 똠 ￦ ABC");
    const QByteArray b = cp949::encode(s);
    EXPECT_EQ(cp949::decode(b), s);
    EXPECT_EQ(b.mid(0, 2), QByteArray("\xB0\xA1", 2));
    EXPECT_EQ(cp949::encode(QStringLiteral("똠")), QByteArray("\x8C\x63", 2));
    EXPECT_EQ(cp949::encode(QString(QChar(0x20A9))), QByteArray("\xA3\xDC", 2));
    EXPECT_EQ(cp949::byteLength(QStringLiteral("가A")), 3);
    EXPECT_EQ(cp949::decode(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(cp949::decode(QByteArray("\xB0", 1)), QString(QChar(0xFFFD)));
}

namespace {

// glibc iconv's answer for a byte sequence: its UTF-16 text, or nullopt when
// it refuses the bytes.
std::optional<std::u16string> iconvDecode(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP949");
    if (cd == iconv_t(-1)) return std::nullopt;
    std::string out(bytes.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(bytes.constData());
    char* op = out.data();
    size_t il = size_t(bytes.size()), ol = out.size();
    const size_t r = iconv(cd, &in, &il, &op, &ol);
    iconv_close(cd);
    if (r == size_t(-1) || il != 0) return std::nullopt;
    std::u16string u;
    for (const char* q = out.data(); q < op; q += 2) u += char16_t(uint8_t(q[0]) | (uint8_t(q[1]) << 8));
    return u;
}

} // namespace

// The decoder against iconv byte for byte: every lead and trail byte pair,
// every single byte, and a long text of every character in a row.
TEST(Cp949, DecoderAgreesWithIconvOnEveryCode)
{
    QByteArray all;
    QString allText;
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const auto expected = iconvDecode(pair);
            const QString got = cp949::decode(pair);
            if (expected && expected->size() == 1) {
                ++characters;
                ASSERT_EQ(got, QString::fromStdU16String(*expected)) << std::hex << lead << ' ' << trail;
                // and back: every character CP949 holds encodes to its own bytes
                EXPECT_EQ(cp949::encode(got), pair) << std::hex << lead << ' ' << trail;
                EXPECT_TRUE(cp949::encodable(got[0]));
                all += pair;
                allText += got;
            } else {
                // bytes iconv refuses: never taken for a character
                ASSERT_FALSE(got.isEmpty());
                EXPECT_EQ(got[0], QChar(0xFFFD)) << std::hex << lead << ' ' << trail;
            }
        }
    }
    EXPECT_GT(characters, 17000);
    for (int b = 0x01; b <= 0x7F; ++b) EXPECT_EQ(cp949::decode(QByteArray(1, char(b))), QString(QChar(b)));
    ASSERT_EQ(QString::fromStdU16String(*iconvDecode(all)), allText);
    EXPECT_EQ(cp949::decode(all), allText);
}
