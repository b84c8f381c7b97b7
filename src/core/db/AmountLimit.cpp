/*
 * Refuses amounts too large for their column before a statement is sent. Both the row check and
 * the field parser go through CheckAmountFits, which shows the refusal itself, so callers only
 * stop.
 */
#include "core/db/AmountLimit.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"

bool AmountFits(Decimal value)
{
    // 10^15 whole units, held as thousandths.
    constexpr std::int64_t limit = std::int64_t(1000000000000000) * Decimal::kOne;
    // Both bounds are exclusive: 999999999999999.999 passes, 1000000000000000 does not.
    return value.units() < limit && value.units() > -limit;
}

bool CheckAmountFits(const QString& field, Decimal value)
{
    if (AmountFits(value)) return true;
    ShowInfoMsg(AmountTooLargeText(field));
    return false;
}

bool CheckAmountsFit(std::initializer_list<NamedAmount> values)
{
    // Stops at the first misfit, so one box at most appears.
    for (const NamedAmount& v : values)
        if (!CheckAmountFits(QString::fromUtf8(v.field), v.value)) return false;
    return true;
}

std::optional<Decimal> AmountForField(QStringView text, const QString& field, bool showText)
{
    try {
        const Decimal value = Decimal::forField(text, field);
        // A misfit was already told here, so control just falls through to the empty answer.
        if (CheckAmountFits(field, value)) return value;
    } catch (const AppError& e) {
        // Refused (13) or past any column's range (6); the description names the field.
        if (e.number() == 13 && !showText) ShowInfoMsg(QStringLiteral("「") + field + QStringLiteral("」에 숫자가 아닌 값이 입력되었습니다."));
        else ShowInfoMsg(e.description());
    }
    return std::nullopt;
}
