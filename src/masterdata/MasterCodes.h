#pragma once
// The codes of customers and products: six characters, numbered automatically
// (six digits, one above the highest all-digit code) or typed by hand, where a
// shorter typed code is a prefix completed with the next serial.
#include <QString>
#include <functional>

namespace masterdata {

inline constexpr int kMasterCodeWidth = 6;

// "『code』는 이미 존재하는 코드입니다."
QString CodeExistsText(const QString& code);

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
