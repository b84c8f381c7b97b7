#pragma once
// Read-only access to the Access (.mdb) files of the previous generation and
// the postal-code data, through mdbtools. Access 97 files keep their text in
// the Korean Windows code page; later formats in Unicode. Writing is not
// offered: mdbtools cannot write Access files safely.
//
// The files come from outside (an old installation, a download), and mdbtools
// trusts what it reads: a damaged file can crash it or send it round a loop
// that never ends or eats memory. So the program never reads one in its own
// process: ReadTable runs the reader in a child process (the program
// "tradedocs-mdbread" next to the program's binary) under a limit of time,
// memory and output, and a file that ends it in any other way than a complete
// table is refused with a message naming the file.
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
// The most columns a table of an Access file can have; a table definition
// that claims more is damaged.
constexpr unsigned kMaxColumns = 255;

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
    // not in the file, its definition is damaged or a value is longer than
    // kMaxValueBytes.
    bool readTable(const QString& table, localstore::Table& out, QString* error = nullptr) const;
    // The same read handed over as it goes: the column names once, then each
    // row; a row sink answering false stops the read (false, error as set).
    using ColumnSink = std::function<void(const QStringList& columns)>;
    using RowSink = std::function<bool(const QStringList& row)>;
    bool readRows(const QString& table, const ColumnSink& onColumns, const RowSink& onRow,
                  QString* error = nullptr) const;

private:
    void* m_handle = nullptr;
    QString m_path;   // the open file, named in messages
};

// ---- the seam every reader of Access files goes through ----------------------
// Reads one table of an Access file (the table's name matched without regard
// to letter case); false with a reason naming the file or table when it cannot.
using TableReader = std::function<bool(const QString& mdbPath, const QString& table, localstore::Table& out, QString* error)>;
// Tests stand in for the files; an empty reader restores the Access reader.
void SetTableReader(TableReader reader);
bool ReadTable(const QString& mdbPath, const QString& table, localstore::Table& out, QString* error = nullptr);

// ---- the guarded read ----------------------------------------------------------
// What a read in the child process may take before it is stopped: wall-clock
// seconds (also its processor time), address space of the child, and bytes of
// text handed back (which the program then holds).
struct ReadLimits {
    int seconds = 60;
    qint64 memoryBytes = qint64(1) << 30;
    qint64 outputBytes = qint64(256) << 20;
};
ReadLimits CurrentReadLimits();
// Tests shorten the limits; the defaults come back with ReadLimits().
void SetReadLimits(const ReadLimits& limits);

// The reader program: "tradedocs-mdbread" in the running program's folder,
// else the one of the build tree; "" when neither exists.
QString ReaderProgram();
// Tests put another program in its place; "" restores the search.
void SetReaderProgram(const QString& program);

// The guarded read that ReadTable uses when no stand-in is installed.
bool ReadTableGuarded(const QString& mdbPath, const QString& table, localstore::Table& out, QString* error = nullptr);

// The reader program's work: argv[1] the file, argv[2] the table; the table
// goes to standard output in the form ReadTableGuarded takes. Answers the
// process's exit code.
int ReaderProcessMain(int argc, char** argv);

// The file of that name in the folder, its name matched without regard to
// letter case (files copied from Windows keep whatever case they had); "" when
// there is none.
QString FindFileNoCase(const QString& folder, const QString& name);

} // namespace mdb
