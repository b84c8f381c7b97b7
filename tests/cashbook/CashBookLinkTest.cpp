// The lists and the carried balance the cash-book windows share, against the
// real server.
#include "CashbookFixture.h"

#include "cashbook/modCashBook_Link.h"

using namespace cbtest;
using cashbook::ComboList;
using testsupport::presenter;

namespace {

// Adds nothing to CashbookTest; a type of its own gives these tests their own suite name.
class CashBookLinkTest : public CashbookTest {};

} // namespace

// Each type's list opens with 전체 and data 0. Types 5 and 6 must offer the same entries as 3 and 2,
// while -1, 0 and 4 add nothing to 전체.
TEST_F(CashBookLinkTest, SettlementDetailsPerType)
{
    // The first argument comes back as the entry's data, the second is the office. The remaining
    // parts are joined by blanks, and an empty last part leaves no trailing one: "신한 급여".
    bankbook(1, 1, "국민", "보통", "123-45");
    bankbook(2, 1, "신한", "급여", "");
    bankbook(3, 1, "농협", "예전", "", 1);     // hidden
    bankbook(4, 2, "우리", "지점", "");        // another office
    card(7, "법인카드");
    card(8, "숨김카드", 1);
    const QStringList banks = {u("전체"), u("국민 보통 123-45"), u("신한 급여")};
    const QStringList cards = {u("전체"), u("법인카드")};
    struct Case {
        int type;
        QStringList texts;
        QVector<long> data;
    } cases[] = {
        {-1, {u("전체")}, {0}},
        {0, {u("전체")}, {0}},
        {1, {u("전체"), u("현금")}, {0, 1}},
        {2, banks, {0, 1, 2}},
        {3, cards, {0, 7}},
        {4, {u("전체")}, {0}},
        {5, cards, {0, 7}},
        {6, banks, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ComboList list;
        // A stale entry goes in first because the list is new on each pass: a fill that merely
        // appended would otherwise go unnoticed.
        list.add(u("남은 항목"), 99);
        cashbook::FillSTLDtl(list, c.type);
        EXPECT_EQ(list.texts, c.texts);
        EXPECT_EQ(list.data, c.data);
        EXPECT_EQ(list.listIndex, 0);
    }
    // The login office decides which bank books are offered.
    g_nOfficeCode = 2;
    ComboList list;
    cashbook::FillSTLDtl(list, 2);
    EXPECT_EQ(list.texts, (QStringList{u("전체"), u("우리 지점")}));
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(CashBookLinkTest, TypeNamesAndTheAccountList)
{
    // The index is the type. 0 and 4 lie just outside the named range and must give an empty text.
    const QString names[] = {QString(), u("현금"), u("통장"), u("카드"), QString()};
    for (int t = 0; t <= 4; ++t) EXPECT_EQ(cashbook::GetSTLTypeName(t), names[t]) << t;

    ComboList list;
    // With no account stored yet, asking for the blank entry still yields exactly that one.
    cashbook::FillAcntCombo(list, true);
    EXPECT_EQ(list.texts, QStringList{QString()});
    account("통신비", 1);
    account("가스비", 1);
    account("매출", 0);
    // The same list is filled again, so the earlier blank must not appear twice. Entries come
    // sorted, not as inserted: 통신비 was stored first and is listed last.
    cashbook::FillAcntCombo(list, true);
    EXPECT_EQ(list.texts, (QStringList{QString(), u("가스비"), u("매출"), u("통신비")}));
    cashbook::FillAcntCombo(list, false);
    EXPECT_EQ(list.texts, (QStringList{u("가스비"), u("매출"), u("통신비")}));
}

TEST_F(CashBookLinkTest, CarriedBalanceCountsTheEarlierLinesOfItsConditions)
{
    // The amounts are receipt, then payment; the optional numbers are office, type and detail. The
    // four January lines give 70 - 50 - 20.125 + 0.001 = -0.124.
    lines({
        {"2024-01-05", "식대", "100", "30"},
        {"2024-01-06", "야근식대", "0", "50"},
        {"2024-01-07", "교통비", "0", "20.125", 2, 2, 7},
        {"2024-01-08", "비품", "0.001", "0"},
        {"2024-02-01", "식대", "1000", "0"},   // on the first day: not carried
    });
    // A 0 or a blank account leaves that condition out. 식대 alone gives 100 - 30 = 70; were 야근식대
    // matched too, it would be 20.
    struct Case {
        const char* label;
        const char* start;
        int type;
        long detail;
        const char* account;
        long office;
        const char* want;
    } cases[] = {
        {"no earlier line", "2024-01-01", 0, 0, "", 0, "0"},
        {"every office", "2024-02-01", 0, 0, "", 0, "-0.124"},
        {"office 1", "2024-02-01", 0, 0, "", 1, "20.001"},
        {"office 2", "2024-02-01", 0, 0, "", 2, "-20.125"},
        {"exact account", "2024-02-01", 0, 0, "식대", 0, "70"},
        {"account trimmed", "2024-02-01", 0, 0, " 식대 ", 0, "70"},
        {"blank account", "2024-02-01", 0, 0, "   ", 0, "-0.124"},
        {"type 2", "2024-02-01", 2, 0, "", 0, "-20.125"},
        {"detail alone", "2024-02-01", 0, 7, "", 0, "-20.125"},
        {"type and detail", "2024-02-01", 1, 1, "", 0, "20.001"},
        {"office 3 has none", "2024-02-01", 0, 0, "", 3, "0"},
        {"the later day too", "2024-02-02", 0, 0, "식대", 1, "1070"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Compared as text, so the number's form counts as well: "70", not "70.000".
        EXPECT_EQ(cashbook::GetCashBookPrevBaln(u(c.start), c.type, c.detail, u(c.account), c.office).toString(), u(c.want));
    }
    EXPECT_EQ(presenter().count(), 0);
}

// The account is compared whole, as typed: quotes, backslashes and wildcards
// stand for themselves, and a name with a character CP949 lacks (which no
// stored name can hold) carries nothing, without a word.
TEST_F(CashBookLinkTest, CarriedBalanceOfAnOddAccountName)
{
    // The payments differ so that the sum tells which lines matched. With _ as a wildcard, "a_b"
    // would also take "a\b" and give -28 instead of -17.
    lines({
        {"2024-01-05", "식대", "0", "30"},
        {"2024-01-06", "it's", "0", "7"},
        {"2024-01-07", "a\\b", "0", "11"},
        {"2024-01-08", "100%", "0", "13"},
        {"2024-01-09", "a_b", "0", "17"},
    });
    const struct {
        const char* account;
        const char* want;
    } cases[] = {
        {"식대😀", "0"},  {"😀", "0"},      {"们", "0"},     {"ş식대", "0"}, {"\u1100식대", "0"},
        {"it's", "-7"},  {"a\\b", "-11"}, {"100%", "-13"}, {"%", "0"},     {"a_b", "-17"},
        {"a%b", "0"},    {"_", "0"},       {"식대", "-30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        presenter().reset();
        EXPECT_EQ(cashbook::GetCashBookPrevBaln(u("2024-02-01"), 0, 0, u(c.account), 0).toString(), u(c.want));
        EXPECT_EQ(presenter().texts(), QStringList());
    }
}

TEST_F(CashBookLinkTest, CarriedBalanceIsExactInOneStatement)
{
    // The first three receipts make 123456789012.345; the last two lines nearly cancel and leave
    // -0.001, hence .344. Losing the third decimal anywhere would show.
    lines({
        {"2023-12-01", "이월", "100000000000.111", "0"},
        {"2023-12-02", "이월", "23456789012.123", "0"},
        {"2023-12-03", "이월", "0.111", "0"},
        {"2023-12-04", "이월", "0", "999999999999.999"},
        {"2023-12-05", "이월", "999999999999.998", "0"},
    });
    // Recording starts once the lines are stored, so the single statement counted is the balance
    // query itself.
    StatementRecorder rec;
    EXPECT_EQ(cashbook::GetCashBookPrevBaln(u("2024-01-01"), 0, 0, QString(), 0).toString(), u("123456789012.344"));
    EXPECT_EQ(rec.count(), 1);
}

TEST_F(CashBookLinkTest, CarriedBalanceReportsAFailureAndGivesZero)
{
    db.exec("DROP TABLE cashbook");
    // Zero is also a genuine balance, so the message checked below is what tells a failure apart.
    EXPECT_TRUE(cashbook::GetCashBookPrevBaln(u("2024-01-01"), 0, 0, QString(), 0).isZero());
    // An ASSERT, since last() below needs a message to look at.
    ASSERT_GE(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.endsWith(u("in procedure GetCashBookPrevBaln of Module modCashBook_Link")))
        << presenter().last().text.toStdString();
}
