#pragma once
// The one place where the font names the documents and grid prints ask for
// ("굴림체", "돋움체", "굴림" …) become fonts installed here (the Nanum fonts of
// the setup script), and where a print font is made for a painter that works
// in hundredths of a point.
//
// Documents: the fixed-pitch names ("굴림체", "돋움체", any name ending in "체")
// map to NanumGothicCoding, whose Hangul is exactly twice the ASCII advance,
// so texts padded to a width in CP949 bytes line up in columns (its blank
// extracts from a PDF as U+0001). Grid prints need no such columns: their
// sans-serif names map to NanumBarunGothic, whose blanks extract as blanks.
// Serif names ("바탕", "궁서" and their "체" forms) map to NanumMyeongjo; a name
// that is already an installed family is kept.
#include <QFont>
#include <QString>

namespace printing {

enum class FontUse { Document, Grid };

// The installed family that prints a font name.
QString PrintFontFamily(const QString& name, FontUse use = FontUse::Document);

// Logical units of the print painters: 1/7200 inch (a hundredth of a point).
constexpr double kUnitsPerPoint = 100.0;
constexpr double kUnitsPerInch = 7200.0;

// A print font of that size in points (kept to a hundredth of a point),
// unhinted, without kerning: its metrics are the font's design metrics on
// every device, so positions come out the same on paper, in a PDF and on screen.
QFont MakePrintFont(const QString& name, double pointSize, bool bold, FontUse use = FontUse::Document,
                    bool italic = false, bool underline = false, bool strikeOut = false);

} // namespace printing
