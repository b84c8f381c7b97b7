#include "core/text/Cp949.h"

#include <gtest/gtest.h>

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
