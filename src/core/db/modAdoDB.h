#pragma once
// Local side stores opened by path (SQLite files standing in for the Access
// files): open a file, open a record set on it, release both. Failures show
// their boxes here and answer false.
#include "core/db/Recordset.h"
#include "platform/LocalStore.h"

#include <QString>
#include <memory>

using LocalConnectionPtr = std::unique_ptr<localstore::Connection>;

// Opens the file at path into conn (made when empty). On failure shows
// "DB 연결 실패" with the error number and text, title "오류".
bool OpenMDB(LocalConnectionPtr& conn, const QString& path, const QString& password = QString());

// Runs sql on conn into rs (whatever rs held is released first). On failure
// shows the box for the error (its text, the line break, the statement) and
// answers false; rs then holds an empty, closed record set.
bool OpenMDBRecordset(const LocalConnectionPtr& conn, RecordsetPtr& rs, const QString& sql,
                      const QString& lineBreak = QStringLiteral("\r\n"));

// Closes and releases a local connection; an empty one is left alone.
void CloseRecordset(LocalConnectionPtr& conn);

// A record set made of a local store's table (every value text).
RecordsetPtr RecordsetFromTable(const localstore::Table& table);
