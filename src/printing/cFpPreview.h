#pragma once
// The grid-print object: start-up makes one (`g_oFpPreview`) and names the
// settings application of grid printing after the application title; every
// window that prints a grid calls SpreadPreview with its own name as the
// settings section. Releasing the object closes the grid-print windows that
// are open, in the order editor, page set-up, print dialog, preview.
#include <QRect>
#include <QString>

namespace spread {
class Spread;
class SpreadView;
}

class cFpPreview {
public:
    cFpPreview() = default;
    ~cFpPreview();
    cFpPreview(const cFpPreview&) = delete;
    cFpPreview& operator=(const cFpPreview&) = delete;

    // Prints the grid after a preview (or at once with bSkipPreview) with the
    // window's stored page set-up and options, the caller's values where none
    // are stored; true when it was printed. A grid view lends its font size
    // and its selected block ("선택된 셀들").
    bool SpreadPreview(spread::SpreadView& obj, const QString& sRegKey, const QString& sTitle, const QString& sHeadLeft,
                       const QString& sHeadCenter, int printOT, double fLeft, double fRight, double fTop, double fBottom,
                       bool bPrintFoot, int iPrintScalingMethod, const QString& sPrintFootText, bool bSkipPreview);
    // The same for a grid without a view: 9-point text, the active cell as selection.
    bool SpreadPreview(const spread::Spread& obj, const QString& sRegKey, const QString& sTitle, const QString& sHeadLeft,
                       const QString& sHeadCenter, int printOT, double fLeft, double fRight, double fTop, double fBottom,
                       bool bPrintFoot, int iPrintScalingMethod, const QString& sPrintFootText, bool bSkipPreview,
                       double fontSize = 9, const QRect& selection = QRect());

    // The name the grid print settings application is formed from.
    void SetAppName(const QString& sName);
    QString AppName() const;
    // Settings application of grid printing: the name followed by "_PritSetUp".
    QString SettingsApp() const;
};
