#pragma once
// Databases of the older schema versions: a fresh database of the current
// version with the columns of the later upgrade steps taken away again.
#include "TestDb.h"

namespace testsupport {

// version 0 means a database without a version row (the columns of version 1).
inline void makeSchemaVersion(TestDb& db, int version)
{
    if (version < 8)
        for (const char* table : {"sale_m", "taxlist_m", "estimate_m"})
            db.exec(QByteArray("ALTER TABLE ") + table + " DROP COLUMN ident");
    if (version < 7)
        for (const char* table : {"sale_m", "taxlist_m", "estimate_m"})
            db.exec(QByteArray("ALTER TABLE ") + table + " DROP COLUMN rev");
    if (version < 6) db.exec("DROP TABLE unit_marks");
    if (version < 5) db.exec("ALTER TABLE taxlist_m DROP COLUMN etaxpubcode");
    if (version < 4) db.exec("ALTER TABLE taxlist_m DROP COLUMN admission");
    if (version < 3) db.exec("ALTER TABLE office DROP COLUMN email");
    if (version < 2) db.exec("ALTER TABLE taxlist_m DROP COLUMN etax");
    if (version <= 0) db.exec("DELETE FROM dbversion");
    else db.exec("UPDATE dbversion SET ver = " + QByteArray::number(version) + " WHERE dbid = 'main'");
}

// The amount columns as databases made before the widening had them
// (DECIMAL(15,3)), and without the indexes on the columns that name master
// records which came with it.
inline void makeNarrowAmounts(TestDb& db)
{
    const struct {
        const char* table;
        const char* columns;
    } amounts[] = {
        {"customer", "cust_base_buy,cust_base_sale,curn_baln_buy,curn_baln_sale,sale_dc,limitbaln"},
        {"product_d", "buyprice,saleprice,safeqnt"},
        {"invn_real", "qnt"},
        {"sale_m", "prebaln,curbaln"},
        {"sale_d", "qnt,price,amount,tax,dc"},
        {"taxlist_d", "qnt,price,amount,tax"},
        {"estimate_m", "amount"},
        {"estimate_d", "qnt,price,amount"},
        {"cashbook", "income,outlay"},
    };
    for (const auto& a : amounts) {
        QByteArray sql = QByteArray("ALTER TABLE ") + a.table;
        const QList<QByteArray> columns = QByteArray(a.columns).split(',');
        for (int i = 0; i < columns.size(); ++i)
            sql += QByteArray(i ? "," : "") + " MODIFY " + columns[i] + " DECIMAL(15,3) NOT NULL DEFAULT 0";
        db.exec(sql);
    }
    db.exec("ALTER TABLE sale_m DROP KEY ix_sale_m_ocode");
    db.exec("ALTER TABLE local_user DROP KEY ix_local_user_ocode");
    db.exec("ALTER TABLE product_m DROP KEY ix_product_m_ccode");
    db.exec("ALTER TABLE invn_real DROP KEY ix_invn_real_ocode");
    db.exec("ALTER TABLE bankbook DROP KEY ix_bankbook_ocode");
}

} // namespace testsupport
