#pragma once
// The shared state of one grid print. `SpreadPreview` (cFpPreview.h) makes one
// print job that owns what a grid control once kept as its print properties
// (margins in twips, orientation, header and footer code strings, the print
// options, scaling, print type and range) together with the print's module
// state (the settings section, zoom, the built footer, the caller's scaling);
// the preview, the print dialog, the page set-up and the header / footer
// editor work on it. The caller's grid is only read, never changed.
//
// Grid print settings live under the application named by SetAppName followed
// by "_PritSetUp", one section per printing window (the window's name), every
// value text: "PrintMarginTop" / "Bottom" / "Left" / "Right" (inches),
// "PrintOrientation" (1 portrait, 2 landscape), "PrintZoomType" (0 to 13) and
// "CheckBox_0" … "CheckBox_8" (the print options).
#include <QRect>
#include <QString>

namespace spread { class Spread; }

namespace printing {

// Print options, numbered as the print dialog's check boxes and the settings keys.
enum PrintOption : int {
    OptColHeaders = 0, OptRowHeaders = 1, OptGridLines = 2, OptBorder = 3, OptDataOnly = 4,
    OptColor = 5, OptShadow = 6, OptFitToPage = 7, OptFooter = 8, OptionCount = 9,
};

// Print types.
enum PrintType : int { PrintAll = 0, PrintCellRange = 1, PrintCurrentPage = 2, PrintPageRange = 3 };

struct SpreadPrintJob {
    const spread::Spread* grid = nullptr;
    double fontSize = 9;              // the grid's own font size, points
    QRect selection;                  // the grid's selected block (columns x, rows y); empty: the active cell

    // Print properties.
    int marginTop = 720, marginBottom = 720, marginLeft = 720, marginRight = 720;   // twips
    int orientation = 1;              // 1 portrait, 2 landscape
    QString header;                   // header / footer code strings
    QString footer;
    bool colHeaders = true, rowHeaders = true, gridLines = true, border = true, color = true, shadow = true;
    bool dataOnly = false;            // printing only cells with data: always off
    int scalingMethod = 0;            // 0 none, 1 fit to page
    int printType = PrintAll;
    QRect cellRange;                  // PrintCellRange: columns x..right, rows y..bottom
    int pageFrom = 1, pageTo = 1;     // PrintPageRange
    int currentPage = 1;              // the preview's page (PrintCurrentPage)
    QString printer;                  // device chosen for this print ("" the current printer)
};

// The print in progress (nullptr outside a print).
extern SpreadPrintJob* g_oPrintJob;
extern const spread::Spread* g_oPrintSpread;
extern QString g_sPrintAppName;
extern QString g_sPrintRegKey;
extern int g_nPrintZoomType;
extern QString g_sPrintFooter;
extern int g_nPrintScaling;

// The settings application of grid printing.
QString PrintSettingsApp();
QString GetPrintSetting(const QString& key, const QString& def);
bool SavePrintSetting(const QString& key, const QString& value);
// "CheckBox_" + n, read as a number (option 7 defaults to 0, the others to 1).
int StoredPrintOption(int n);

// Applies the stored settings of section g_sPrintRegKey to the job and builds
// its header and footer (the caller's defaults where nothing is stored).
void ApplyPrintSetting(SpreadPrintJob& job, const QString& sTitle, const QString& sHeadLeft, const QString& sHeadCenter,
                       int printOT, double fLeft, double fRight, double fTop, double fBottom, bool bPrintFoot,
                       const QString& sPrintFootText);

// A text as a header or footer code string carries it: every "/" doubled,
// which the codes read back as one "/" of the text (a slash alone starts a code).
QString HeaderCodeText(const QString& text);
// The text of a run of a code string from index i: its characters up to the
// next code (a single "/") or the end, "//" read as "/"; end receives the
// index of that code or the string's length.
QString HeaderCodeRun(const QString& codes, int i, int& end);

// The five font definitions every built header and footer starts with.
QString PrintFontDefinitions();
// The header and footer code strings ApplyPrintSetting builds; the title
// and the two header texts print as given (HeaderCodeText).
QString BuildPrintHeader(const QString& sTitle, const QString& sHeadLeft, const QString& sHeadCenter);
QString BuildPrintFooter(bool bPrintFoot, const QString& sPrintFootText);

// Sets the view of the loaded preview window for a zoom index 0 to 13;
// any other index changes nothing.
void SetPreviewZoom(int index);
// The zoom list's texts, by index.
QStringList PreviewZoomNames();

// Sets one print option on the job (the dialog's boxes and the stored options).
void ApplyPrintOption(SpreadPrintJob& job, int option, bool on);

// "인쇄를 하지 못했습니다. 프린터를 확인하세요."
QString PrintFailedText();

} // namespace printing
