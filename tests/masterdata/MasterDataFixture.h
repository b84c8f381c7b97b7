#pragma once
// A fresh version-6 database on the test server with the program connected to
// it as office 1, and the master-data windows registered under their names.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "masterdata/MasterDataWindows.h"

#include <gtest/gtest.h>

namespace mdtest {

class MasterDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nOfficeCode = 1;
        g_nDecPrice = 0;
        g_nDecQty = 0;
        ASSERT_TRUE(DBInit(testsupport::TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        masterdata::RegisterMasterDataWindows();
    }
    void TearDown() override { DBClose(); }

    // A customer row: code, name, side, office, hidden, short name.
    void customer(const QString& code, const QString& name, int part = 1, int office = 1, int hidden = 0,
                  const QString& alias = QString())
    {
        db.execText(QStringLiteral("INSERT INTO customer (code, ocode, compname, compalias, part, hidden) "
                                   "VALUES ('%1', %2, '%3', '%4', %5, %6)")
                        .arg(code, QString::number(office), name, alias.isEmpty() ? name : alias, QString::number(part),
                             QString::number(hidden)));
    }

    // A product of a class with its prices in the offices given.
    void product(const QString& code, const QString& name, const QString& norm = QString(),
                 const QString& classcode = QStringLiteral("0001"), QList<int> offices = {1}, int hidden = 0,
                 const QString& sale = QStringLiteral("0"))
    {
        db.execText(QStringLiteral("INSERT INTO product_m (code, name, norm, classcode, unit, hidden) "
                                   "VALUES ('%1', '%2', '%3', '%4', 'EA', %5)")
                        .arg(code, name, norm, classcode, QString::number(hidden)));
        for (int o : offices)
            db.execText(QStringLiteral("INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('%1', %2, 0, %3)")
                            .arg(code, QString::number(o), sale));
    }
    void pclass(const QString& code, const QString& name)
    {
        db.execText(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('%1', '%2')").arg(code, name));
    }

    testsupport::TestDb db{QString(), true};
};

} // namespace mdtest
