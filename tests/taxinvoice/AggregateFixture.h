#pragma once
// The aggregate tables and the issuance summary against a fresh database:
// three offices (the submitter with an apostrophe and a backslash in its
// address, another whose invoices must not appear, and one sharing the
// submitter's number and next to it by name), customers with business and
// resident numbers, an empty short name and a long name, and the invoices of
// the first quarter of 2024 (with both bounds and a day outside each) and of
// the third.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace aggtest {

using testsupport::presenter;

// Lines as (amount, tax) texts.
using Lines = std::vector<std::pair<const char*, const char*>>;

class AggregateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sOfficeName = QStringLiteral("벨란상사");
        g_sUserCode = QStringLiteral("00");
        g_nDecAmount = 2;
        g_sAppName = QStringLiteral("AggTest");
        today = std::make_unique<TodayOverride>(QDate(2024, 4, 25));
        ASSERT_TRUE(DBInit(testsupport::TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        db.execText(QStringLiteral("UPDATE office SET compname = '벨란상사', compsn = '123-45-67890', ceoname = '홍길동', "
                                   "addr1 = '서울시 강남구 ''역삼'' \\\\로 1', addr2 = '101호' WHERE code = 1"));
        db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn, ceoname) VALUES "
                                   "(2, '남의회사', '999-99-99999', '남대표'), (3, '벨란상사(지점)', '123-45-67890', '홍길동')"));
    }
    void TearDown() override
    {
        DBClose();
        today.reset();
    }

    void customer(const QString& code, const QString& name, const QString& alias, const QString& number)
    {
        db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, compsn, part) VALUES ('%1', '%2', '%3', '%4', 2)")
                        .arg(code, name, alias, number));
    }
    // An invoice of an office: side (0 purchases, 1 sales), origin (0 from
    // statements, 1 direct), tax type (1 taxable, 0 free) and its lines.
    void invoice(const QString& code, const QString& date, const QString& ccode, int part, const Lines& lines, int immd = 1,
                 int taxtype = 1, int office = 1)
    {
        db.execText(QStringLiteral("INSERT INTO taxlist_m (code, ocode, part, immd, taxtype, ccode, issuedate) "
                                   "VALUES ('%1', %2, %3, %4, %5, '%6', '%7')")
                        .arg(code, QString::number(office), QString::number(part), QString::number(immd),
                             QString::number(taxtype), ccode, date));
        int seq = 0;
        for (const auto& [amount, tax] : lines)
            db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) "
                                       "VALUES ('%1', %2, '품목', 1, %3, %3, %4)")
                            .arg(code, QString::number(++seq), QString::fromLatin1(amount), QString::fromLatin1(tax)));
    }

    // The worked example's customers and invoices.
    void workedExample()
    {
        customer(QStringLiteral("000001"), QStringLiteral("가나상사"), QStringLiteral("가나"), QStringLiteral("111-11-11111"));
        customer(QStringLiteral("000002"), QStringLiteral("하늘상회"), QString(), QStringLiteral("222-22-22222"));
        customer(QStringLiteral("000003"), QStringLiteral("김개인"), QStringLiteral("김개인"), QStringLiteral("8001011234567"));
        customer(QStringLiteral("000004"), QStringLiteral("이개인"), QStringLiteral("이개인"), QStringLiteral("800101-1234567"));
        customer(QStringLiteral("000005"), kLongName, QStringLiteral("긴이름"), QStringLiteral("555-55-55555"));
        customer(QStringLiteral("000006"), QStringLiteral("조단위건설"), QStringLiteral("조단위"), QStringLiteral("666-66-66666"));
        customer(QStringLiteral("000007"), QStringLiteral("반품상사"), QStringLiteral("반품"), QStringLiteral("777-77-77777"));
        customer(QStringLiteral("000008"), QStringLiteral("소수상사"), QStringLiteral("소수"), QStringLiteral("888-88-88888"));
        customer(QStringLiteral("000009"), QStringLiteral("면세농산"), QStringLiteral("면세농산"), QStringLiteral("999-11-11111"));
        customer(QStringLiteral("000010"), QStringLiteral("빈계산서"), QStringLiteral("빈계산서"), QStringLiteral("101-01-01010"));
        for (int n = 1; n <= 25; ++n)
            customer(QStringLiteral("0001%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("일반거래처%1").arg(n, 2, 10, QLatin1Char('0')),
                     QStringLiteral("일반%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("500-00-000%1").arg(n, 2, 10, QLatin1Char('0')));

        // Sales of tax invoices: the first customer on both bounds, a day outside
        // each, a zero-VAT line and an invoice without lines.
        invoice(QStringLiteral("240101000001"), QStringLiteral("2024-01-01"), QStringLiteral("000001"), 1,
                {{"1000000", "100000"}, {"500000", "0"}});
        invoice(QStringLiteral("240331000001"), QStringLiteral("2024-03-31"), QStringLiteral("000001"), 1, {{"200000", "20000"}}, 0);
        invoice(QStringLiteral("231231000001"), QStringLiteral("2023-12-31"), QStringLiteral("000001"), 1, {{"999", "99"}});
        invoice(QStringLiteral("240401000001"), QStringLiteral("2024-04-01"), QStringLiteral("000001"), 1, {{"888", "88"}});
        invoice(QStringLiteral("240215000001"), QStringLiteral("2024-02-15"), QStringLiteral("000001"), 1, {});
        invoice(QStringLiteral("240201000001"), QStringLiteral("2024-02-01"), QStringLiteral("000002"), 1, {{"50000", "5000"}});
        invoice(QStringLiteral("240202000001"), QStringLiteral("2024-02-02"), QStringLiteral("000003"), 1, {{"10000", "1000"}}, 0);
        invoice(QStringLiteral("240203000001"), QStringLiteral("2024-02-03"), QStringLiteral("000004"), 1, {{"20000", "2000"}});
        invoice(QStringLiteral("240204000001"), QStringLiteral("2024-02-04"), QStringLiteral("000005"), 1, {{"30000", "3000"}});
        invoice(QStringLiteral("240205000001"), QStringLiteral("2024-02-05"), QStringLiteral("000006"), 1,
                {{"600000000000", "60000000000"}, {"600000000000", "60000000000"}});
        invoice(QStringLiteral("240206000001"), QStringLiteral("2024-02-06"), QStringLiteral("000008"), 1, {{"1234.5", "123.45"}});
        invoice(QStringLiteral("240207000001"), QStringLiteral("2024-02-07"), QStringLiteral("000010"), 1, {});
        for (int n = 1; n <= 25; ++n)
            invoice(QStringLiteral("2403010001%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("2024-03-01"),
                    QStringLiteral("0001%1").arg(n, 2, 10, QLatin1Char('0')), 1,
                    {{QByteArray::number(10000 * n).constData(), QByteArray::number(1000 * n).constData()}});
        // Sales and purchases without VAT.
        invoice(QStringLiteral("240310000001"), QStringLiteral("2024-03-10"), QStringLiteral("000009"), 1, {{"77000", "0"}}, 1, 0);
        invoice(QStringLiteral("240212000001"), QStringLiteral("2024-02-12"), QStringLiteral("000009"), 0, {{"66000", "0"}}, 1, 0);
        // Purchases of tax invoices: both sides of the first customer on one row, a negative total.
        invoice(QStringLiteral("240210000001"), QStringLiteral("2024-02-10"), QStringLiteral("000001"), 0, {{"300000", "30000"}});
        invoice(QStringLiteral("240211000001"), QStringLiteral("2024-02-11"), QStringLiteral("000007"), 0, {{"-50000", "-5000"}}, 0);
        // Other offices.
        invoice(QStringLiteral("240201000002"), QStringLiteral("2024-02-01"), QStringLiteral("000001"), 1, {{"123000", "12300"}}, 1, 1, 2);
        invoice(QStringLiteral("240201000003"), QStringLiteral("2024-02-01"), QStringLiteral("000002"), 1, {{"40000", "4000"}}, 1, 1, 3);
        // The third quarter.
        invoice(QStringLiteral("240930000001"), QStringLiteral("2024-09-30"), QStringLiteral("000001"), 1, {{"70000", "7000"}});
        invoice(QStringLiteral("240701000001"), QStringLiteral("2024-07-01"), QStringLiteral("000002"), 1, {{"8000", "800"}});
    }

    inline static const QString kLongName = QStringLiteral("주식회사아주아주긴이름의거래처");

    testsupport::TestDb db{QString(), true};
    std::unique_ptr<TodayOverride> today;
};

} // namespace aggtest
