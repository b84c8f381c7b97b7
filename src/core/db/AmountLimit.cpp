#include "core/db/AmountLimit.h"

#include "core/ui/MsgBox.h"

bool AmountFits(Decimal value)
{
    // 10^15 whole units, held as thousandths.
    constexpr std::int64_t limit = std::int64_t(1000000000000000) * Decimal::kOne;
    return value.units() < limit && value.units() > -limit;
}

QString AmountTooLargeText(const QString& field)
{
    return FormatMsg(QStringLiteral("%0은(는) 15자리(999조)를 넘을 수 없습니다."), {field});
}

bool CheckAmountFits(const QString& field, Decimal value)
{
    if (AmountFits(value)) return true;
    ShowInfoMsg(AmountTooLargeText(field));
    return false;
}

bool CheckAmountsFit(std::initializer_list<NamedAmount> values)
{
    for (const NamedAmount& v : values)
        if (!CheckAmountFits(QString::fromUtf8(v.field), v.value)) return false;
    return true;
}
