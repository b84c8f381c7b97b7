#pragma once
// Read-only access to the Access (.mdb) files of the previous generation and
// the postal-code data, through mdbtools. Access 97 files keep their text in
// the Korean Windows code page; later formats in Unicode. Writing is not
// offered: mdbtools cannot write Access files safely.
#include "platform/LocalStore.h"

#include <QString>
#include <QStringList>

namespace mdb {

// False when the program was built without mdbtools.
bool available();

class AccessReader {
public:
    AccessReader() = default;
    ~AccessReader();
    AccessReader(const AccessReader&) = delete;
    AccessReader& operator=(const AccessReader&) = delete;

    bool open(const QString& path, QString* error = nullptr);
    bool isOpen() const { return m_handle != nullptr; }
    void close();

    // The user tables (system tables left out), in the file's catalogue order.
    QStringList tableNames() const;
    // Every row of a table, every value as text (an empty cell reads as the
    // empty text); false when the table is not in the file.
    bool readTable(const QString& table, localstore::Table& out, QString* error = nullptr) const;

private:
    void* m_handle = nullptr;
};

} // namespace mdb
