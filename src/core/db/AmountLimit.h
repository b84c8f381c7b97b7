#pragma once
// The money, price and quantity columns are DECIMAL(18,3): 15 integer digits,
// as many as the statutory forms print (the 조 group). A value beyond them is
// refused before it is sent, with a message naming the field, instead of the
// server's "Out of range value".
#include "core/text/Decimal.h"

#include <QString>
#include <initializer_list>

inline constexpr int kAmountIntegerDigits = 15;

// Whether a value fits a DECIMAL(18,3) column (three decimals are what Decimal holds).
bool AmountFits(Decimal value);

// "<field>은(는) 15자리(999조)를 넘을 수 없습니다." (information box) when the
// value does not fit; answers whether it fits.
bool CheckAmountFits(const QString& field, Decimal value);
QString AmountTooLargeText(const QString& field);

// The values of a row with their field names (UTF-8), checked in order: the
// first that does not fit is told as above; answers whether all fit.
struct NamedAmount {
    const char* field;
    Decimal value;
};
bool CheckAmountsFit(std::initializer_list<NamedAmount> values);
