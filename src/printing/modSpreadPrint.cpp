/*
 * Builds the print settings of a spread job and the slash-coded header and footer texts that go
 * with them. ApplyPrintSetting fills a whole job from the caller's defaults and the stored
 * settings; ApplyPrintOption switches a single option on a job. The two share g_sPrintFooter: the
 * first keeps the built footer there and the second takes it back when the footer is switched on.
 * g_sPrintAppName and g_sPrintRegKey choose where settings are read and saved, so they must be set
 * before either is used.
 */
#include "printing/modSpreadPrint.h"

#include "core/text/LeadingNumber.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "platform/SettingsStore.h"
#include "printing/FrmSPPrint_Preview.h"
#include "printing/modPrnOption.h"
#include "printing/modVBPrint.h"

#include <QStringList>

namespace printing {

SpreadPrintJob* g_oPrintJob = nullptr;
const spread::Spread* g_oPrintSpread = nullptr;
QString g_sPrintAppName;
QString g_sPrintRegKey;
int g_nPrintZoomType = 8;
QString g_sPrintFooter;
// While this is 0, ApplyPrintSetting ignores the stored fit-to-page option.
int g_nPrintScaling = 0;

QString PrintSettingsApp() { return g_sPrintAppName + QStringLiteral("_PritSetUp"); }

QString GetPrintSetting(const QString& key, const QString& def)
{
    return settings::GetSetting(PrintSettingsApp(), g_sPrintRegKey, key, def);
}

bool SavePrintSetting(const QString& key, const QString& value)
{
    return settings::SaveSetting(PrintSettingsApp(), g_sPrintRegKey, key, value);
}

int StoredPrintOption(int n)
{
    // With nothing stored, fit to page is off and the other options are on.
    const QString def = n == OptFitToPage ? QStringLiteral("0") : QStringLiteral("1");
    return int(LeadingNumber(GetPrintSetting(QStringLiteral("CheckBox_") + QString::number(n), def)));
}

QString PrintFontDefinitions()
{
    // The place in the table is the font's slot: the first entry gives
    // /fn"굴림체"/fz"16"/fb1/fu0/fs1, which later text selects with /f1. Reordering the entries
    // changes the fonts of header and footer.
    struct Slot {
        int size;
        bool bold;
    };
    const Slot defs[5] = {{16, true}, {10, true}, {10, false}, {10, true}, {9, false}};
    QString out;
    for (int i = 0; i < 5; ++i)
        out += QStringLiteral("/fn\"굴림체\"/fz\"%1\"/fb%2/fu0/fs%3").arg(defs[i].size).arg(defs[i].bold ? 1 : 0).arg(i + 1);
    return out;
}

// A slash starts a code, so a literal one is doubled: "A/S" becomes "A//S".
QString HeaderCodeText(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('/'), QStringLiteral("//"));
}

// Undoes HeaderCodeText for one stretch of plain text, starting at i and stopping at the first
// undoubled slash or the end. "A//S/n" from 0 gives "A/S" with end at 4, the slash of /n. When i
// already stands on a code, the run is empty and end equals i, so the caller must step over the
// code itself.
QString HeaderCodeRun(const QString& codes, int i, int& end)
{
    QString run;
    const int n = int(codes.size());
    while (i < n) {
        if (codes.at(i) != QLatin1Char('/')) {
            run += codes.at(i++);
        } else if (i + 1 < n && codes.at(i + 1) == QLatin1Char('/')) {
            run += QLatin1Char('/');
            i += 2;
        } else {
            break;
        }
    }
    end = i;
    return run;
}

// The font definitions come first because /f1, /f2 and /f4 refer to their slots. The title is
// centred, a blank line follows, then the left and centre texts share one line.
QString BuildPrintHeader(const QString& sTitle, const QString& sHeadLeft, const QString& sHeadCenter)
{
    return PrintFontDefinitions() + QStringLiteral("/f1/c") + HeaderCodeText(sTitle) + QStringLiteral("/n/n/f2/l")
           + HeaderCodeText(sHeadLeft) + QStringLiteral("/f4/c") + HeaderCodeText(sHeadCenter) + QStringLiteral("/n");
}

QString BuildPrintFooter(bool bPrintFoot, const QString& sPrintFootText)
{
    // Unlike the header texts, this text is not escaped: codes in it take effect, and a literal
    // slash must already be doubled.
    QString footer = sPrintFootText;
    footer.replace(QStringLiteral("\r\n"), QStringLiteral("/n"));
    if (bPrintFoot)
        footer += PrintFontDefinitions() + QStringLiteral("/n/f3/lPage:/p/f5/c출력일:")
                  + Today().toString(QStringLiteral("yyyy.MM.dd"));
    return footer;
}

void ApplyPrintOption(SpreadPrintJob& job, int option, bool on)
{
    switch (option) {
    case OptColHeaders: job.colHeaders = on; break;
    case OptRowHeaders: job.rowHeaders = on; break;
    case OptGridLines: job.gridLines = on; break;
    case OptBorder: job.border = on; break;
    case OptDataOnly: job.dataOnly = false; break;   // never applied
    case OptColor: job.color = on; break;
    case OptShadow: job.shadow = on; break;
    case OptFitToPage: job.scalingMethod = on ? 1 : 0; break;
    // Switching the footer on restores the text kept by the last ApplyPrintSetting; before any
    // such call it is empty.
    case OptFooter: job.footer = on ? g_sPrintFooter : QString(); break;
    default: break;
    }
}

void ApplyPrintSetting(SpreadPrintJob& job, const QString& sTitle, const QString& sHeadLeft, const QString& sHeadCenter,
                       int printOT, double fLeft, double fRight, double fTop, double fBottom, bool bPrintFoot,
                       const QString& sPrintFootText)
{
    // A stored margin wins over the caller's value, which serves as the default text. The number
    // is multiplied by 1440, so 0.5 gives 720.
    auto margin = [](const QString& key, double def) {
        return RoundHalfEven(LeadingNumber(GetPrintSetting(key, NumberText(def))) * 1440);
    };
    // 1. Margins: top, bottom, left, right.
    job.marginTop = margin(QStringLiteral("PrintMarginTop"), fTop);
    job.marginBottom = margin(QStringLiteral("PrintMarginBottom"), fBottom);
    job.marginLeft = margin(QStringLiteral("PrintMarginLeft"), fLeft);
    job.marginRight = margin(QStringLiteral("PrintMarginRight"), fRight);
    // 2. Orientation.
    const int ot = int(LeadingNumber(GetPrintSetting(QStringLiteral("PrintOrientation"), QString::number(printOT))));
    // Only 2 is kept; any other stored or passed value, 0 included, becomes 1.
    job.orientation = ot == 2 ? 2 : 1;
    // 3, 4. Header and footer.
    job.header = BuildPrintHeader(sTitle, sHeadLeft, sHeadCenter);
    job.footer = BuildPrintFooter(bPrintFoot, sPrintFootText);
    // Kept before the footer option below may clear the job's footer, so ApplyPrintOption can
    // still bring it back.
    g_sPrintFooter = job.footer;
    // 5. Options; fit to page only where the caller offers it.
    int opt[OptionCount];
    // Fit to page starts as 0 and is read only when g_nPrintScaling allows it. Otherwise
    // job.scalingMethod keeps the value it came with.
    for (int n = 0; n < OptionCount; ++n) opt[n] = n == OptFitToPage ? 0 : StoredPrintOption(n);
    if (g_nPrintScaling != 0) {
        opt[OptFitToPage] = StoredPrintOption(OptFitToPage);
        job.scalingMethod = opt[OptFitToPage] != 0 ? 1 : 0;
    }
    // 6. All pages, the options, never "data cells only".
    job.printType = PrintAll;
    // Fit to page and the footer are left out of this list because they are settled separately,
    // above and below.
    for (int n : {OptColHeaders, OptRowHeaders, OptBorder, OptColor, OptGridLines, OptShadow})
        ApplyPrintOption(job, n, opt[n] != 0);
    job.dataOnly = false;
    // 7. The footer option; the built footer stays for the print dialog.
    if (opt[OptFooter] == 0) job.footer.clear();
}

QStringList PreviewZoomNames()
{
    // The order is the zoom index: "200%" is 0, "Page Width" 7 and "Six Pages" 13. SetPreviewZoom
    // checks against the same range, so a change in the number of names needs its bound changed
    // too.
    return {QStringLiteral("200%"),       QStringLiteral("150%"),        QStringLiteral("100%"),
            QStringLiteral("75%"),        QStringLiteral("50%"),         QStringLiteral("25%"),
            QStringLiteral("10%"),        QStringLiteral("Page Width"),  QStringLiteral("Page Height"),
            QStringLiteral("Whole Page"), QStringLiteral("Two Pages"),   QStringLiteral("Three Pages"),
            QStringLiteral("Four Pages"), QStringLiteral("Six Pages")};
}

void SetPreviewZoom(int index)
{
    if (index < 0 || index > 13) return;
    // The cast gives null when no such preview window is found, and the call then does nothing.
    if (auto* w = qobject_cast<FrmSPPrint_Preview*>(forms::find(QStringLiteral("FrmSPPrint_Preview")))) w->SetZoom(index);
}

QString PrintFailedText() { return QStringLiteral("인쇄를 하지 못했습니다. 프린터를 확인하세요."); }

} // namespace printing
