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
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace spread {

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
    // when a reference is broken (#REF) or the value is not finite.
    double evaluate(const std::function<double(int col, int row)>& cellValue, bool* ok) const;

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
