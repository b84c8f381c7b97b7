#pragma once
// Cell formulas in R1C1 notation, as the grid stores and recalculates them.
//
// Grammar (case-insensitive, blanks ignored):
//     expr    := term (('+' | '-') term)*
//     term    := factor (('*' | '/') factor)*
//     factor  := ['-' | '+'] factor | number | ref | 'SUM(' args ')' | '(' expr ')'
//     args    := arg (',' arg)*          arg := expr | ref ':' ref
//     ref     := 'R' [n | '[' ±n ']'] 'C' [n | '[' ±n ']']
// "R5C3" is absolute, "R[-1]C[2]" relative to the cell holding the formula, a bare
// "R" or "C" means the formula's own row or column. A range is allowed only as
// an argument of SUM.
//
// A parsed formula keeps every reference as an absolute position plus its style,
// so that moving rows (insert, delete) can re-aim references and write them back
// in the style they were typed in.
#include "core/text/Decimal.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace spread {

// A number as the grid computes with it. Cell texts with at most three
// decimals are exact (whole thousandths, summed in 128 bits), and stay exact
// through SUM, + and −, so a column of amounts adds up to the last digit; a
// product, a quotient, or a number with more decimals makes the value a
// double from there on.
class GridNumber {
public:
    GridNumber() = default;   // exact 0
    // A cell's text read as a number: the leading number (thousands separators
    // and blanks skipped); text that does not begin with a number reads 0.
    static GridNumber fromText(const QString& text);
    static GridNumber fromDouble(double v);
    static GridNumber fromDecimal(Decimal d);
    static GridNumber fromSum(const DecimalSum& sum);

    bool isExact() const { return m_exact; }
    // The exact value as a Decimal; none for a double or a sum past 64 bits.
    std::optional<Decimal> toDecimal() const
    {
        if (!m_exact || !m_sum.fitsDecimal()) return std::nullopt;
        return m_sum.value();
    }
    double toDouble() const;
    // The plain text: no separators, no exponent, no trailing zeros; the empty
    // text for a double that is not finite.
    QString text() const;
    // The display text with `decimals` decimals (half away from zero) and
    // optional separators.
    QString format(int decimals, bool separators) const;

    GridNumber operator-() const;
    GridNumber& operator+=(const GridNumber& o);
    GridNumber& operator-=(const GridNumber& o);
    friend GridNumber operator+(GridNumber a, const GridNumber& b) { return a += b; }
    friend GridNumber operator-(GridNumber a, const GridNumber& b) { return a -= b; }
    friend GridNumber operator*(const GridNumber& a, const GridNumber& b) { return fromDouble(a.toDouble() * b.toDouble()); }

private:
    bool m_exact = true;
    DecimalSum m_sum;
    double m_dbl = 0;
};

struct FormulaRef {
    int row = 0;          // absolute target row (1-based)
    int col = 0;          // absolute target column (1-based)
    bool rowRel = false;  // written R[n] (or bare R)
    bool colRel = false;  // written C[n] (or bare C)
};

class Formula {
public:
    // Parses text written for the cell (hostCol, hostRow); nullptr when the text
    // is not a formula of the grammar above.
    static std::unique_ptr<Formula> parse(const QString& text, int hostCol, int hostRow);

    // The formula written back for a host cell, relative references re-computed.
    QString text(int hostCol, int hostRow) const;

    // The value: cellValue answers a referenced cell's number. Sets ok false
    // when a reference is broken (#REF), a division is by zero or the value is
    // not finite.
    GridNumber evaluate(const std::function<GridNumber(int col, int row)>& cellValue, bool* ok) const;
    // The same, with the sum of a range (first, last: any corners) answered
    // by rangeSum as the cells added one by one in row order would be.
    using RangeSum = std::function<GridNumber(const FormulaRef& first, const FormulaRef& last)>;
    GridNumber evaluate(const std::function<GridNumber(int col, int row)>& cellValue, const RangeSum& rangeSum, bool* ok) const;

    // Visits every reference; ranges as (first, last) pairs, single cells as
    // (ref, ref).
    void forEachRange(const std::function<void(const FormulaRef& first, const FormulaRef& last)>& fn) const;

    // Rows moved: `map` answers a row's new number, or 0 when the row was deleted.
    // The last row of a range whose end was deleted becomes the nearest row above
    // that survives (`mapEnd`), its first the nearest below (`mapStart`). A single
    // reference to a deleted row, or a range left empty, breaks the formula.
    void remapRows(const std::function<int(int)>& mapStart, const std::function<int(int)>& mapEnd);

    bool broken() const { return m_broken; }

    struct Node;
    ~Formula();
    Formula();

private:
    std::unique_ptr<Node> m_root;
    bool m_broken = false;
};

// Plain text of a number: no separators, no exponent, at most 10 decimals,
// no trailing zeros ("1234.5", "-3", "0").
QString plainNumberText(double v);

// The leading number of a text, as the windows read cells "as a number": blanks
// skipped, reading stops at the first character that cannot continue a number,
// an empty or non-numeric text reads 0. Thousands separators are skipped.
double leadingNumber(const QString& text);

} // namespace spread
