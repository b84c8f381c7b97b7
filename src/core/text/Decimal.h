#pragma once
// Exact amounts: money, prices and quantities held as whole thousandths in
// 64 bits, sums of many of them in 128 bits. Values come from and go back to
// decimal text (the record set's DECIMAL(18,3) text, a grid cell, a typed
// number) and never pass through a double on the way, so totals, balances and
// a column's SUM are exact to the last digit.
//
// Products and quotients (quantity x price, an amount / 1.1) are computed
// exactly and then brought to the wanted decimals by the program's three
// rounding rules, the same rules RoundNum, RoundUpNum and TruncNum apply to
// doubles.
//
// Arithmetic that leaves the range throws AppError 6 ("Overflow"); a division
// by zero throws AppError 11 ("Division by zero").
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

enum class RoundRule {
    HalfAway,  // RoundNum: half away from zero
    Up,        // RoundUpNum: away from zero when the rest is at least a tenth of the last unit
    Trunc,     // TruncNum: toward zero
    HalfEven,  // half to the even neighbour (sums handed on as whole numbers)
};

class Decimal {
public:
    static constexpr int kScale = 3;                // decimals held
    static constexpr std::int64_t kOne = 1000;      // units in 1

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(std::int64_t thousandths)
    {
        Decimal d;
        d.m_units = thousandths;
        return d;
    }
    static Decimal fromInt(std::int64_t whole);

    // A number text as a whole: blanks around it, an optional sign, digits
    // (thousands separators allowed before the point), one optional point, an
    // optional exponent ("1e+20", as the server writes a DOUBLE). More than
    // three decimals are rounded half away from zero. nullopt for anything
    // else, for the empty text and for a value out of range.
    static std::optional<Decimal> parse(QStringView text);

    // The number at the start of a text, as windows read a cell or a record
    // set field "as a number": "" (a NULL field) and text that does not start
    // with a number read 0, "12원" reads 12. Throws AppError 6 when the number
    // is out of range.
    static Decimal fromText(QStringView text);

    // A number handed to a store for one of its fields: the whole text must be
    // a number as the number boxes take one whole (IsNumberText); blank text
    // is 0. Anything else ("12abc", "abc", "- 5", "1e3", "1,2,3") is refused,
    // never read as a part or as 0: AppError 13 whose description names the
    // field and the text (NotANumberText). A number out of range throws
    // AppError 6 whose description names the field (AmountTooLargeText).
    static Decimal forField(QStringView text, const QString& field);

    // A double through its 15-digit decimal text (what RoundNum does to drop
    // floating-point noise), rounded half away to thousandths. For the results
    // of the products and quotients that stay double. Throws AppError 6 for a
    // value that is not finite or out of range.
    static Decimal fromDouble(double value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const;

    // Shortest text: no separators, no trailing zeros ("1234.5", "-3", "0").
    QString toString() const;
    // Exactly `decimals` decimals (rounded half away from zero when fewer
    // than three), with "," between thousands when asked: "1,234.50".
    QString toString(int decimals, bool separators = false) const;

    // Brought to 0..3 decimals by a rule.
    Decimal round(int decimals, RoundRule rule) const;

    // a x b and a / b computed exactly, then brought to `decimals` (0..3) by
    // the rule.
    static Decimal mul(Decimal a, Decimal b, int decimals, RoundRule rule);
    static Decimal div(Decimal a, Decimal b, int decimals, RoundRule rule);

    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    Decimal abs() const;

    Decimal operator-() const;
    Decimal operator+(Decimal other) const;
    Decimal operator-(Decimal other) const;
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    constexpr auto operator<=>(const Decimal&) const = default;

private:
    std::int64_t m_units = 0;
};

// A running total of many amounts, 128 bits wide, so that a sum of a whole
// grid or table never overflows on the way; its text is exact at any size.
class DecimalSum {
public:
    DecimalSum& operator+=(Decimal d)
    {
        m_units += d.units();
        return *this;
    }
    DecimalSum& operator-=(Decimal d)
    {
        m_units -= d.units();
        return *this;
    }
    DecimalSum& operator+=(const DecimalSum& s)
    {
        m_units += s.m_units;
        return *this;
    }
    DecimalSum& operator-=(const DecimalSum& s)
    {
        m_units -= s.m_units;
        return *this;
    }

    bool fitsDecimal() const;
    // The total as a Decimal; throws AppError 6 when it leaves 64 bits.
    Decimal value() const;
    QString toString() const;
    QString toString(int decimals, bool separators = false) const;
    double toDouble() const;
    bool isZero() const { return m_units == 0; }

private:
    __int128 m_units = 0;
};

// Whether a text is one number as a box takes it whole (pasted, dropped) and
// a store takes it from a box: blanks around it; one sign, before or after
// the digits; the integer digits plain or grouped in threes by "," (every
// group, none misplaced); one optional "." with the decimals after it; at
// least one digit. No exponent, no blank inside: "1,234.5", "-12", "5-" and
// ".5" are numbers, "1,2,3", "12,34", "1e3", "- 5" and "12abc" are not.
bool IsNumberText(QStringView text);

// The refusal of a field's text that is not a number:
// "「field」에 숫자가 아닌 값이 입력되었습니다: text".
QString NotANumberText(const QString& field, QStringView text);
// The refusal of a field's number past the amount columns' 15 integer digits:
// "field은(는) 15자리(999조)를 넘을 수 없습니다.".
QString AmountTooLargeText(const QString& field);
