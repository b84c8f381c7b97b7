// Record set values kept in shared text blocks: each is an ordinary QString
// of its own to every caller (its own changes, its own lifetime), whatever
// block it shares.
#include "core/db/Recordset.h"
#include "core/text/Cp949.h"
#include "core/text/TextBlocks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A record set of one column, its values given as CP949 bytes.
RecordsetPtr decoded(const QList<QByteArray>& values)
{
    auto rs = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("v"), 40}});
    for (const QByteArray& v : values) rs->appendDecoded(v.constData(), std::size_t(v.size()));
    rs->commitRows();
    return rs;
}

} // namespace

TEST(TextBlocks, ValuesReadAsTheDecoderReadsThem)
{
    const QString longText = QString(300, QChar(u'가')) + QStringLiteral("끝");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString value;
    };
    const Case cases[] = {
        {"ascii", "ABC-123", QStringLiteral("ABC-123")},
        {"korean", cp949::encode(QStringLiteral("세금계산서 똠")), QStringLiteral("세금계산서 똠")},
        {"trailing blanks go", QByteArray("name   "), QStringLiteral("name")},
        {"leading blanks stay", QByteArray("  x"), QStringLiteral("  x")},
        {"up to the first NUL", QByteArray("ab\0cd", 5), QStringLiteral("ab")},
        {"empty", QByteArray(), QString()},
        {"blanks only", QByteArray("   "), QString()},
        {"longer than a block", cp949::encode(longText), longText},
    };
    QList<QByteArray> bytes;
    for (const Case& c : cases) bytes << c.bytes;
    const RecordsetPtr rs = decoded(bytes);
    ASSERT_EQ(rs->RecordCount(), int(std::size(cases)));
    for (int r = 0; r < rs->RecordCount(); ++r) {
        const Case& c = cases[r];
        SCOPED_TRACE(c.name);
        const QString& v = rs->rawValue(r, 0);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(v.isNull(), c.value.isEmpty());
        // every QString ends with a NUL, these too
        if (!v.isEmpty()) EXPECT_EQ(v.utf16()[v.size()], 0);
    }
    // A null field reads as the empty text.
    auto withNull = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("v"), 4}});
    withNull->appendDecoded(nullptr, 0);
    withNull->commitRows();
    EXPECT_TRUE(withNull->rawValue(0, 0).isEmpty());
}

TEST(TextBlocks, CopiesChangeAndLiveOnTheirOwn)
{
    QList<QByteArray> bytes;
    for (int i = 0; i < 50; ++i) bytes << QByteArray("value") + QByteArray::number(i);
    RecordsetPtr rs = decoded(bytes);
    QStringList kept;
    for (int r = 0; r < 50; ++r) kept << rs->rawValue(r, 0);

    // Every kind of change reaches only the text changed.
    QString appended = rs->rawValue(3, 0);
    appended += QStringLiteral("-more");
    QString replaced = rs->rawValue(4, 0);
    replaced[0] = QLatin1Char('V');
    QString written = rs->rawValue(5, 0);
    written.data()[1] = QLatin1Char('A');
    QString prepended = rs->rawValue(6, 0);
    prepended.prepend(QStringLiteral(">"));
    QString cleared = rs->rawValue(7, 0);
    cleared.clear();
    EXPECT_EQ(appended, QStringLiteral("value3-more"));
    EXPECT_EQ(replaced, QStringLiteral("Value4"));
    EXPECT_EQ(written, QStringLiteral("vAlue5"));
    EXPECT_EQ(prepended, QStringLiteral(">value6"));
    for (int r = 0; r < 50; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rs->rawValue(r, 0), QStringLiteral("value%1").arg(r));
        EXPECT_EQ(kept[r], QStringLiteral("value%1").arg(r));
    }
    // A changed copy does not drag its block along: its room stays about its
    // own size (Qt keeps the room before the text, under one block).
    QString joined = rs->rawValue(49, 0) + QLatin1Char(' ') + rs->rawValue(48, 0);
    EXPECT_EQ(joined, QStringLiteral("value49 value48"));
    EXPECT_LT(joined.capacity(), 2 * TextBlocks::kBlock + joined.size());

    // The values outlive the record set; the last holder of a block may change in place.
    CloseRecordset(rs);
    rs.reset();
    for (int r = 0; r < 50; ++r) EXPECT_EQ(kept[r], QStringLiteral("value%1").arg(r));
    QString last = kept.takeLast();
    kept.clear();
    last.append(QStringLiteral("!"));
    EXPECT_EQ(last, QStringLiteral("value49!"));
    EXPECT_EQ(appended, QStringLiteral("value3-more"));
}

// A record set also holds texts of its own (appendValue): letting go of all
// values at once gives each back what it holds, whatever it shares.
TEST(TextBlocks, ARecordSetLetsGoOfMixedValues)
{
    QStringList kept;
    {
        auto rs = std::make_shared<Recordset>(QVector<Recordset::Column>{{QStringLiteral("a"), 10}, {QStringLiteral("b"), 10}});
        for (int r = 0; r < 5000; ++r) {
            const QByteArray bytes = cp949::encode(QStringLiteral("값%1").arg(r));
            rs->appendDecoded(bytes.constData(), std::size_t(bytes.size()));
            QString own = QStringLiteral("own%1").arg(r);
            if (r % 7 == 0) kept << own;   // shared with the record set
            rs->appendValue(std::move(own));
        }
        rs->appendValue(QStringLiteral("static"));
        rs->appendValue(QString());
        rs->commitRows();
        for (int r = 0; r < 5000; r += 100) kept << rs->rawValue(r, 0);
        EXPECT_EQ(rs->RecordCount(), 5001);
        CloseRecordset(rs);
    }
    int i = 0;
    for (int r = 0; r < 5000; r += 7) EXPECT_EQ(kept[i++], QStringLiteral("own%1").arg(r));
    for (int r = 0; r < 5000; r += 100) EXPECT_EQ(kept[i++], QStringLiteral("값%1").arg(r));
}
