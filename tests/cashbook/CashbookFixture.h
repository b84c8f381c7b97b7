#pragma once
// A cash book against the test server: its own database with the real
// schema, the program connected to it as office 1 with the administrator's
// code, and helpers to store accounts, lines, bank books and cards.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace cbtest {

inline QString u(const char* s) { return QString::fromUtf8(s); }
// A text ready to stand between apostrophes in a test's own statement.
inline QString q(const char* s) { return u(s).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''")); }

// One cash-book line as a test stores it.
struct Line {
    const char* date;
    const char* account;
    const char* income = "0";
    const char* outlay = "0";
    int office = 1;
    int type = 1;
    int subcode = 1;
    const char* detail = "";
};

class CashbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_sUserCode = QStringLiteral("00");
        g_nDecAmount = 0;
        ASSERT_TRUE(DBInit(testsupport::TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
    }
    void TearDown() override
    {
        DBClose();
        g_nDecAmount = 0;
    }

    long line(const Line& l)
    {
        db.execText(QStringLiteral("INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, detail, income, outlay) "
                                   "VALUES (%1, '%2', %3, %4, '%5', '%6', %7, %8)")
                        .arg(QString::number(l.office), u(l.date), QString::number(l.type), QString::number(l.subcode),
                             q(l.account), q(l.detail), u(l.income), u(l.outlay)));
        return db.value(QStringLiteral("SELECT MAX(code) FROM cashbook")).toLong();
    }
    void lines(std::initializer_list<Line> ls)
    {
        for (const Line& l : ls) line(l);
    }
    // An account, with its code when given (else the next one).
    long account(const char* name, int section, long code = 0)
    {
        db.execText(code ? QStringLiteral("INSERT INTO accounts (code, name, section) VALUES (%1, '%2', %3)")
                               .arg(QString::number(code), q(name), QString::number(section))
                         : QStringLiteral("INSERT INTO accounts (name, section) VALUES ('%1', %2)").arg(q(name)).arg(section));
        return db.value(QStringLiteral("SELECT MAX(code) FROM accounts")).toLong();
    }
    void bankbook(int code, int office, const char* bank, const char* name, const char* number, int hidden = 0)
    {
        db.execText(QStringLiteral("INSERT INTO bankbook (code, ocode, bkname, name, `number`, hidden) VALUES (%1, %2, '%3', '%4', '%5', %6)")
                        .arg(QString::number(code), QString::number(office), u(bank), u(name), u(number), QString::number(hidden)));
    }
    void card(int code, const char* name, int hidden = 0)
    {
        db.execText(QStringLiteral("INSERT INTO crcard (code, name, hidden) VALUES (%1, '%2', %3)")
                        .arg(QString::number(code), u(name), QString::number(hidden)));
    }
    QString field(long code, const char* column)
    {
        return db.value(QStringLiteral("SELECT %1 FROM cashbook WHERE code = %2").arg(u(column)).arg(code));
    }
    long count(const char* table, const char* where = "1")
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(u(table), u(where))).toLong();
    }

    testsupport::TestDb db{QString(), true};
};

} // namespace cbtest
