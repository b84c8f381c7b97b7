#pragma once
// The codes of customers and products: six characters, numbered automatically
// (six digits, one above the highest all-digit code) or typed by hand, where a
// shorter typed code is a prefix completed with the next serial.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Recordset;

namespace masterdata {

inline constexpr int kMasterCodeWidth = 6;

// A table whose column refers to a master record, and the place name of the
// message that refuses its delete ("해당 데이터가 「place」에서 사용중이기 …").
struct UsePlace {
    const char* table;
    const char* place;
};

// The delete of one master record: the record (its table, key column and key
// as the statements write it, a quoted text or a number) and the column by
// which the places refer to it.
struct MasterDelete {
    MasterDelete(QString table, QString key, QString literal, QString column, std::vector<UsePlace> places)
        : table(std::move(table)), key(std::move(key)), literal(std::move(literal)), column(std::move(column)),
          places(std::move(places))
    {
    }
    QString table;
    QString key;
    QString literal;
    QString column;
    std::vector<UsePlace> places;  // asked in this order; the first that uses the record is named
    QStringList along;             // statements for what goes with the record, run after its delete
    QString inUseText;             // the refusal of a record in use; "" gives the text naming the place
    bool warn = true;              // the refusal of a delete that removed nothing: a warning, else information
};

// Deletes a master record in one transaction: its row is locked first, so that
// no writer can name it meanwhile (writers read it with a shared lock,
// core/db/MasterRefs.h); the places are then asked with locking reads, and only
// when none uses it are the record and what goes with it deleted. A record in
// use is refused with its message; a record already gone, or any failure,
// shows CannotDeleteText (a failed statement after its own report). Answers
// whether the record was deleted.
bool DeleteMasterRecord(const MasterDelete& d);

// The load of an edit window's record (procedure DispRec): runs sql and hands
// its first row to read; false, with read not called, when there is no row.
// Throws AppError when the statement fails.
bool ReadMasterRecord(const QString& sql, const std::function<void(const Recordset&)>& read);

// "『code』는 이미 존재하는 코드입니다."
QString CodeExistsText(const QString& code);

// The refusal of a delete that removed no row (or failed): "자료를 삭제 할 수
// 없습니다.", an empty line, "이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.".
QString CannotDeleteText();

// What became of a typed code.
enum class CodeCompletion {
    Ready,      // code holds the full code to save
    Exists,     // a full code that another record has (the message was shown)
    Overflow,   // no serial is left for the prefix (GetNextCode's message was shown)
};

// The completion a code box applies when it is left, and again before a save:
// a code of six characters must not exist in table.code; a shorter one (also
// the empty text) becomes the prefix followed by the next serial; letters are
// made capitals. Throws AppError when a statement fails.
CodeCompletion CompleteTypedCode(const QString& table, const QString& typed, QString& code);

// Inserts a record under an automatic code: the first try uses firstCode, each
// further try a fresh GetNextCode of table.code, so a code another user has just
// taken is passed over quietly. Answers the code stored, "" when the insert
// failed (reported) or no code was left.
QString InsertWithAutoCode(const QString& table, const QString& firstCode,
                           const std::function<QString(const QString& code)>& buildSql);

} // namespace masterdata
