#pragma once
// The amount and VAT rules of a document line, shared by the statement and
// tax-invoice windows so that both split an amount the same way:
//   - the amount of a line is quantity x unit price made whole, halves away
//     from zero (RoundNum(q x p, 0));
//   - VAT included: supply = amount / 1.1 to the amount decimals (halves away),
//     VAT = amount - supply;
//   - VAT separate: supply = amount, VAT = amount x 10 % made whole by the VAT
//     rule of the options ("부가세소수처리": 0 truncate, 1 half away, 2 up, where
//     "up" drops a rest below a tenth, as RoundUpNum does);
//   - tax-free: supply = amount, VAT 0.
// VAT is always computed per line, never on a document total. Everything is
// exact (Decimal): no amount passes through a double.
#include "core/text/Decimal.h"

#include <QString>
#include <optional>

namespace lineamt {

// The VAT options of the document windows (enVatOption), in the order of their
// option buttons.
enum VatOption : int { voIncluded = 0, voSeparate = 1, voExempt = 2 };

// RoundNum(quantity x price, 0).
Decimal LineAmount(Decimal qty, Decimal price);

// The separate VAT of an amount under a VAT rule; nullopt for a rule other
// than 0, 1 or 2 (an options row edited outside the program).
std::optional<Decimal> SeparateVat(Decimal amount, int vatRound);

struct Split {
    Decimal supply;
    Decimal vat;
    // False when the mode is VAT separate and the VAT rule is unknown: vat then
    // holds the VAT the line had (what the caller passed as keepVat).
    bool ruleKnown = true;
};
// Supply and VAT of an amount in a VAT mode.
Split SplitAmount(Decimal amount, int mode, int decAmount, int vatRound, Decimal keepVat = Decimal());

// The VAT mode a saved line keeps, read back from its stored supply and VAT and
// the amount of its quantity and price before the change: separate when
// |supply + VAT| exceeds |RoundNum(old q x old p, 0)| (so a negative line stays
// separate too), else included when it carries VAT, else tax-free.
int SavedLineMode(Decimal supply, Decimal vat, Decimal oldQty, Decimal oldPrice);

// The notice for a VAT rule the program does not know, naming the option.
QString UnknownVatRuleText(int vatRound);

} // namespace lineamt
