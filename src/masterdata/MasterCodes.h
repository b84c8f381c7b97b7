#pragma once
// The codes of customers and products: six characters, numbered automatically
// (six digits, one above the highest all-digit code) or typed by hand, where a
// shorter typed code is a prefix completed with the next serial.
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class Recordset;

namespace masterdata {

inline constexpr int kMasterCodeWidth = 6;

// A table whose column refers to a master record, and the place name of the
// message that refuses its delete ("해당 데이터가 「place」에서 사용중이기 …").
struct UsePlace {
    const char* table;
    const char* place;
};

// Deletes a master record unless a place still uses it: the places are asked
// in their order (column = value, quoted as text or written as a number) and
// the first that uses it is named. Then deleteSql and the statements of
// along (what goes with the record) run in one transaction; a delete that
// removed no row, or any failure, shows CannotDeleteText (a failed statement
// after its own report). Answers whether the record was deleted.
bool DeleteMasterRecord(const QString& column, const QString& value, bool quoted, std::initializer_list<UsePlace> places,
                        const QString& deleteSql, const QStringList& along = {});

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
