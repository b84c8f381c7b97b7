#pragma once
// Read-only access to the Access (.mdb) files of the previous generation and
// the postal-code data, through mdbtools. Access 97 files keep their text in
// the Korean Windows code page; later formats in Unicode. Writing is not
// offered: mdbtools cannot write Access files safely.
#include "platform/LocalStore.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace mdb {

// False when the program was built without mdbtools.
bool available();

// The longest value a cell may hold (bytes of its text); a longer one makes
// the read fail rather than arrive cut.
constexpr int kMaxValueBytes = 1 << 20;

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
    // empty text; dates as "YYYY-MM-DD HH:MM:SS"); false when the table is
    // not in the file or a value is longer than kMaxValueBytes.
    bool readTable(const QString& table, localstore::Table& out, QString* error = nullptr) const;

private:
    void* m_handle = nullptr;
};

// ---- the seam every reader of Access files goes through ----------------------
// Reads one table of an Access file (the table's name matched without regard
// to letter case); false with a reason naming the file or table when it cannot.
using TableReader = std::function<bool(const QString& mdbPath, const QString& table, localstore::Table& out, QString* error)>;
// Tests stand in for the files; an empty reader restores the Access reader.
void SetTableReader(TableReader reader);
bool ReadTable(const QString& mdbPath, const QString& table, localstore::Table& out, QString* error = nullptr);

// The file of that name in the folder, its name matched without regard to
// letter case (files copied from Windows keep whatever case they had); "" when
// there is none.
QString FindFileNoCase(const QString& folder, const QString& name);

} // namespace mdb
