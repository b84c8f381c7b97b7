#pragma once
// Rows that name a master record (a customer, an office, a product, a product
// class) are written only while that record exists. The write reads the
// master row with a shared lock in the same statement; a delete of a master
// record locks its row first and then looks for the rows that name it with
// locking reads (masterdata's DeleteMasterRecord). On one server the two
// therefore meet on the master row: either the write comes first and the
// delete sees it and is refused, or the delete comes first and the write,
// after waiting, finds the record gone and stores nothing.
#include <QList>
#include <QString>

struct MasterRef {
    QString table;     // the master table, e.g. "customer"
    QString key;       // its key column, e.g. "code"
    QString literal;   // the key as the statement writes it: a quoted text or a number
};

// Whether the reference names a record: an empty code ('' or nothing) names none.
bool NamesMaster(const MasterRef& ref);

// "INSERT INTO table (columns) SELECT values FROM <masters> WHERE <keys> LOCK
// IN SHARE MODE": stores the row only while every named master record exists
// (0 rows otherwise); a plain "… VALUES (values)" when no reference names a
// record. values are the literals of a VALUES list.
QString InsertNamingMastersSql(const QString& table, const QString& columns, const QString& values,
                               const QList<MasterRef>& refs);

// " AND EXISTS (SELECT 1 FROM master WHERE key = literal LOCK IN SHARE MODE)"
// for each reference that names a record ("" for none): an UPDATE that sets a
// reference finds no row once the record is gone.
QString MastersExistCondition(const QList<MasterRef>& refs);
