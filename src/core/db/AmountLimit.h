#pragma once
// The money, price and quantity columns are DECIMAL(18,3): 15 integer digits,
// as many as the statutory forms print (the 조 group). A value beyond them is
// refused before it is sent, with a message naming the field, instead of the
// server's "Out of range value".
#include "core/text/Decimal.h"

#include <QString>
#include <initializer_list>
#include <optional>

inline constexpr int kAmountIntegerDigits = 15;

// Whether a value fits a DECIMAL(18,3) column (three decimals are what Decimal holds).
bool AmountFits(Decimal value);

// AmountTooLargeText (information box) when the value does not fit; answers
// whether it fits.
bool CheckAmountFits(const QString& field, Decimal value);

// The amount a store takes from a field's text (a box's Text()): the whole
// text must be a number (Decimal::forField; blank is 0) that fits the column.
// Otherwise the refusal is told by the field's name in an information box
// ("「전미수」에 숫자가 아닌 값이 입력되었습니다: 12abc", without the text
// when showText is off, or AmountTooLargeText) and the answer is empty.
std::optional<Decimal> AmountForField(QStringView text, const QString& field, bool showText = true);

// The values of a row with their field names (UTF-8), checked in order: the
// first that does not fit is told as above; answers whether all fit.
struct NamedAmount {
    const char* field;
    Decimal value;
};
bool CheckAmountsFit(std::initializer_list<NamedAmount> values);
