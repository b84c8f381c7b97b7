#pragma once
// A fresh version-5 database on the test server with the program connected to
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

    testsupport::TestDb db{QString(), true};
};

} // namespace mdtest
