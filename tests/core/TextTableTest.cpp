// Texts kept in one table: each reads back whole as it was appended, by its
// number, whatever its length and wherever the chunks end; a record set's
// values live there.
#include "core/db/Recordset.h"
#include "core/text/Cp949.h"
#include "core/text/TextTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(TextTable, TextsReadBackByTheirNumber)
{
    TextTable t;
    std::vector<QString> in;
    // Lengths around a chunk's end, the one-unit length's limit and a
    // chunk of its own, empty texts between, and many short ones so that
    // the numbers fill several pages.
    const int lengths[] = {0, 1, 2, 255, 256, 257, 65533, 65534, 65535, 65536, 70000, 0, 3, 131072, 1};
    for (int n : lengths) {
        QString s;
        for (int k = 0; k < n; ++k) s += QChar(u'가' + (k + n) % 100);
        in.push_back(s);
    }
    for (int i = 0; i < 40000; ++i) in.push_back(i % 5 == 0 ? QString() : QStringLiteral("값%1").arg(i));
    for (const QString& s : in) EXPECT_EQ(t.append(s), qsizetype(&s - in.data()));
    ASSERT_EQ(t.size(), qsizetype(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.view(qsizetype(i)), in[i]);
        EXPECT_EQ(t.isEmpty(qsizetype(i)), in[i].isEmpty());
        EXPECT_EQ(t.text(qsizetype(i)).isNull(), in[i].isEmpty());
    }
}

TEST(TextTable, AWriterThatWritesFewerUnitsOrNone)
{
    TextTable t;
    // A writer asked for room writes fewer units (a decoder that stops at a
    // NUL, blanks dropped); one that writes none leaves an empty text.
    const qsizetype a = t.append(10, [](char16_t* out) {
        out[0] = u'a';
        out[1] = u'b';
        return 2;
    });
    const qsizetype b = t.append(100000, [](char16_t*) { return 0; });
    const qsizetype c = t.append(100000, [](char16_t* out) {
        out[0] = u'z';
        return 1;
    });
    const qsizetype d = t.append(3, [](char16_t* out) {
        out[0] = u'x';
        return 1;
    });
    EXPECT_EQ(t.view(a), u"ab");
    EXPECT_TRUE(t.isEmpty(b));
    EXPECT_EQ(t.view(c), u"z");
    EXPECT_EQ(t.view(d), u"x");
}

// The record set's values: a grid that holds the table keeps them readable
// after the record set is closed.
TEST(TextTable, ARecordSetsTableOutlivesItsClose)
{
    auto rs = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("a"), 10}, {QStringLiteral("b"), 10}});
    for (int r = 0; r < 3; ++r) {
        const QByteArray bytes = cp949::encode(QStringLiteral("거래처%1  ").arg(r));
        rs->appendDecoded(bytes.constData(), std::size_t(bytes.size()));
        rs->appendDecoded(nullptr, 0);
    }
    rs->commitRows();
    const std::shared_ptr<const TextTable> kept = rs->table();
    const qsizetype n = rs->valueNumber(2, 0);
    EXPECT_EQ(rs->view(2, 0), u"거래처2");
    EXPECT_TRUE(rs->isEmptyValue(2, 1));
    CloseRecordset(rs);
    EXPECT_EQ(kept->view(n), u"거래처2");
}

// The server's texts of numbers are kept as the numbers they are, and read
// back as the very texts; texts that would not read back so stay texts.
// Either way a whole number reads as its text does.
TEST(TextTable, NumbersReadBackAsTheirTexts)
{
    const char* texts[] = {"12345.000", "-0.500",   "16777215", "-2147483649.5", "123456789012345.999", "99999",
                           "-0.000",    "00123.5",  "1234",     "12.3456",        "1234567890123456",    "1e5",
                           "12345.",    "12,345.0", "-",        "1234567890.12",  "-9876543210"};
    const bool kept[] = {true, true, true, true, true, true, false, false, false, false, false, false, false, false, false, true, true};
    auto rs = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("v"), 20}});
    for (const char* t : texts) rs->appendDecoded(t, std::strlen(t));
    rs->commitRows();
    const TextTable& table = *rs->table();
    for (int r = 0; r < rs->RecordCount(); ++r) {
        SCOPED_TRACE(texts[r]);
        qint64 mantissa = 0;
        int decimals = 0;
        EXPECT_EQ(table.number(rs->valueNumber(r, 0), mantissa, decimals), kept[r]);
        EXPECT_EQ(rs->wholeNumber(r, 0), QByteArray(texts[r]).toLongLong());
        EXPECT_EQ(rs->rawValue(r, 0), QString::fromLatin1(texts[r]));
        EXPECT_EQ(rs->view(r, 0), QString::fromLatin1(texts[r]));
        EXPECT_EQ(rs->view(r, 0).data(), rs->view(r, 0).data()) << "the text is made once";
    }
    qint64 mantissa = 0;
    int decimals = 0;
    ASSERT_TRUE(table.number(rs->valueNumber(1, 0), mantissa, decimals));
    EXPECT_EQ(mantissa, -500);
    EXPECT_EQ(decimals, 3);
}
