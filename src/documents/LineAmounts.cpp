/*
 * Turns quantity and price into a whole amount and splits that into supply and VAT. SavedLineMode
 * works backwards from stored figures to the mode, which can then be given to SplitAmount for the
 * changed amount.
 */
#include "documents/LineAmounts.h"

namespace lineamt {

namespace {
const Decimal kTenth = Decimal::fromUnits(100);        // 0.1
const Decimal kOnePointOne = Decimal::fromUnits(1100);  // 1.1
} // namespace

Decimal LineAmount(Decimal qty, Decimal price) { return Decimal::mul(qty, price, 0, RoundRule::HalfAway); }

// For 1234 the tenth is 123.4: rules 0 and 1 give 123, rule 2 gives 124.
std::optional<Decimal> SeparateVat(Decimal amount, int vatRound)
{
    switch (vatRound) {
    case 0: return Decimal::mul(amount, kTenth, 0, RoundRule::Trunc);
    case 1: return Decimal::mul(amount, kTenth, 0, RoundRule::HalfAway);
    case 2: return Decimal::mul(amount, kTenth, 0, RoundRule::Up);
    default: return std::nullopt;
    }
}

Split SplitAmount(Decimal amount, int mode, int decAmount, int vatRound, Decimal keepVat)
{
    Split s;
    switch (mode) {
    case voIncluded:
        s.supply = Decimal::div(amount, kOnePointOne, qBound(0, decAmount, Decimal::kScale), RoundRule::HalfAway);
        // Subtracting keeps the sum exact: 10000 with no decimals gives supply 9091 and VAT 909.
        s.vat = amount - s.supply;
        break;
    case voSeparate:
        s.supply = amount;
        if (const auto v = SeparateVat(amount, vatRound)) {
            s.vat = *v;
        } else {
            s.vat = keepVat;
            s.ruleKnown = false;
        }
        break;
    default:
        s.supply = amount;
        s.vat = Decimal();
        break;
    }
    return s;
}

int SavedLineMode(Decimal supply, Decimal vat, Decimal oldQty, Decimal oldPrice)
{
    const Decimal oldAmount = LineAmount(oldQty, oldPrice);
    // For 2 x 5000, stored 10000 + 1000 exceeds 10000 and means separate; 9091 + 909 does not, and
    // its VAT means included.
    if ((supply + vat).abs() > oldAmount.abs()) return voSeparate;
    if (!vat.isZero()) return voIncluded;
    return voExempt;
}

QString UnknownVatRuleText(int vatRound)
{
    return QStringLiteral("부가세 소수점 처리 옵션(부가세소수처리)의 값 %1은(는) 사용할 수 없습니다.\r\n"
                          "환경설정에서 절사(0), 반올림(1), 올림(2) 중 하나를 선택하세요.\r\n"
                          "부가세는 계산하지 않았습니다.")
        .arg(vatRound);
}

} // namespace lineamt
