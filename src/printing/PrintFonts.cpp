/*
 * Turns a requested font name into an available family and builds from it a font sized in the
 * print painters' units.
 */
#include "printing/PrintFonts.h"

#include <QFontDatabase>
#include <cmath>

namespace printing {

namespace {
const QString kCoding = QStringLiteral("NanumGothicCoding");
const QString kGothic = QStringLiteral("NanumBarunGothic");
const QString kMyeongjo = QStringLiteral("NanumMyeongjo");
} // namespace

QString PrintFontFamily(const QString& name, FontUse use)
{
    const QString n = name.trimmed();
    // Tested before the fixed-pitch ending, so 바탕체 gets the serif family although it ends in 체.
    if (n.startsWith(QStringLiteral("바탕")) || n.startsWith(QStringLiteral("궁서"))) return kMyeongjo;
    const bool fixedPitch = n.endsWith(QStringLiteral("체"));
    // For example, 굴림체 gives kCoding in a document but kGothic in a grid, and an empty name gives
    // kGothic in both.
    if (fixedPitch || n.startsWith(QStringLiteral("굴림")) || n.startsWith(QStringLiteral("돋움")) || n.isEmpty())
        return (fixedPitch && use == FontUse::Document) ? kCoding : kGothic;
    if (QFontDatabase::hasFamily(n)) return n;
    return use == FontUse::Document ? kCoding : kGothic;
}

QFont MakePrintFont(const QString& name, double pointSize, bool bold, FontUse use, bool italic, bool underline,
                    bool strikeOut)
{
    QFont f(PrintFontFamily(name, use));
    // One pixel here is a hundredth of a point, so 10.5 points become 1050. The minimum of 1 is
    // needed because Qt rejects a pixel size of zero.
    f.setPixelSize(std::max(1, int(std::lround(pointSize * kUnitsPerPoint))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    return f;
}

} // namespace printing
