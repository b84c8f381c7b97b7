#pragma once
// Reading the design values of the program's own controls: colours given as
// Windows colour numbers (system colours included) or as QColor, and fonts.
#include "core/ui/Twips.h"

#include <QFont>
#include <QVariant>

namespace design {

constexpr long kFocusColorDefault = 12640511;   // light peach &H00C0E0FF
constexpr long kSysWindowBack = 0x80000005;
constexpr long kSysWindowText = 0x80000008;

// A colour value of a design; the system colours of window background and text
// become the given platform colours.
inline QColor color(const QVariant& v, const QColor& sysBack, const QColor& sysText)
{
    if (v.metaType().id() == QMetaType::QColor) return v.value<QColor>();
    const long n = long(v.toLongLong());
    if (n == kSysWindowBack) return sysBack;
    if (n == kSysWindowText) return sysText;
    return ColorFromWin(n & 0xFFFFFF);
}

inline QVariant winColor(const QColor& c) { return QVariant::fromValue(qlonglong(ColorToWin(c))); }

inline QFont font(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QFont) return v.value<QFont>();
    QFont f;
    f.fromString(v.toString());
    return f;
}

} // namespace design
