#pragma once
// Shared small text routines, amounts in Korean words, the number display
// patterns and the rounding rules of quantities, prices, amounts and VAT.
#include <QString>
#include <QVariant>

// "" for a null value, otherwise the value's text.
QString NullToStr(const QVariant& value);

// The text before its first blank, trimmed; "" when the text has no blank or
// begins with one.
QString GetFirstWord(const QString& text);

// Everything after the first blank; the whole text when it has none.
QString GetAfterFirstWord(const QString& text);

// text + "(" + value + ")"; the text alone when the value is null or empty.
QString AddParen(const QString& text, const QVariant& value);

// The amount (a text of digits) in Korean numerals framed as
// "일금…원정" ("일금 … 원정" when spaced); "" for 0, for more than 14 digits
// and for a text that is not plain digits.
QString AmountToKorean(const QString& amount, bool spaced = false);

// The display pattern for a count of decimals: "#,###", "#,##0", "#,##0.00",
// "#", "0.000" and so on.
QString GetDecFormat(int decimals, bool separators, bool showZero);

// Formats a value with a pattern GetDecFormat makes: half away from zero at the
// last decimal, "," between thousands, "#" showing nothing for a zero part.
QString FormatWithDecPattern(double value, const QString& pattern);

// The display text of a value: "" for 0 unless showZero; a whole value shows
// no decimals, any other the given count.
QString FormatNum(double value, int decimals, bool separators = true, bool showZero = false);
// The same for an exact amount (no double on the way).
class Decimal;
class DecimalSum;
QString FormatNum(const Decimal& value, int decimals, bool separators = true, bool showZero = false);

// A printed figure: FormatNum's text, but never with fewer decimals than the
// value holds (up to three), so that the text is the value exactly: 1234.55
// with 0 decimals is "1,234.55", 1234 is "1,234", 1.5 with 2 is "1.50".
QString FormatFigure(const Decimal& value, int decimals, bool separators = true, bool showZero = false);
QString FormatFigure(const DecimalSum& value, int decimals, bool separators = true, bool showZero = false);

// Bring a value to the given count of decimals through its 15-digit decimal
// text: RoundNum half away from zero, RoundUpNum away from zero when the rest
// is at least a tenth of the last unit, TruncNum toward zero. They throw
// AppError 6 (Overflow) when the scaled value leaves the double range.
double RoundNum(double value, double decimals);
double RoundUpNum(double value, double decimals);
double TruncNum(double value, double decimals);
