#pragma once
// What a number cell of a grid takes while the user edits it, as the number
// boxes (ZRText's number mode) take it: digits with one point and one sign,
// thousands separators and blanks around them. A typed or pasted character
// that can never make a number (a letter, a Hangul syllable, a blank inside,
// a second sign or point) is refused with a beep; an edit that ends on no
// number ("-", ".", "1,2,3") is not taken, and the cell keeps its value; a number
// outside the cell's range is not taken either, and the user is told so.
#include <QString>
#include <QValidator>
#include <optional>

namespace spread {

enum class NumberEntry {
    Refused,   // can never become a number
    Partial,   // empty, or the start of a number ("-", ".", "1,23")
    Number,    // a number (IsNumberText of core/text/Decimal.h)
};

// The verdict on the text of a number cell's editor.
NumberEntry JudgeNumberEntry(const QString& text);

// The value an edit of a number cell ends with: "" for blank text, the plain
// number ("-1234.5": no separators, its own decimals) for a number, nothing
// for any other text.
std::optional<QString> NumberCellValue(const QString& text);

// Whether a plain number (NumberCellValue's answer) lies in a cell's range.
bool NumberInCellRange(const QString& plain, double min, double max);
// The refusal of a number outside a cell's range, naming the column by its
// header when it has one: "「수량」에는 -99,999,999,999 ~ 99,999,999,999
// 사이의 수만 입력할 수 있습니다."
QString NumberOutOfRangeText(const QString& header, double min, double max);

// The text of the clipboard as a number cell takes it pasted: its first line
// as a plain number, nothing when that is no number.
std::optional<QString> PastedNumber(const QString& clipboard);

// JudgeNumberEntry as the validator of a number cell's editor: a refused text
// is Invalid, so neither a key nor a paste nor a drop can put it there.
class NumberCellValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace spread
