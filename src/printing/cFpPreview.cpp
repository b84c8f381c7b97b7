/*
 * Carries one grid print from the caller's values to the printer or to a modal preview. The view
 * overload only works out a font size and a selection, then hands over to the grid overload. That
 * one builds the job on its stack, makes it reachable through the shared print globals, lays the
 * settings over it, and then prints or previews. The globals hold one job at a time and are set
 * before the settings step.
 */
#include "printing/cFpPreview.h"

#include "core/text/LeadingNumber.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "printing/FrmSPPrint_Preview.h"
#include "printing/PreviewSeam.h"
#include "printing/SpreadPrintLayout.h"
#include "printing/modSpreadPrint.h"

#include <QApplication>
#include <QItemSelectionModel>

using namespace printing;

// Windows are looked up by registered name, so one that is not open is passed over.
cFpPreview::~cFpPreview()
{
    // Open windows close; their openers release them.
    for (const char* name : {"FrmSPPrint_HeaderFooter", "FrmSPPrint_PageSetup", "FrmSPPrint_PrintDlg", "FrmSPPrint_Preview"})
        if (QWidget* w = forms::find(QString::fromLatin1(name))) w->close();
}

// The name is held in a global, not in the object, so it outlasts the object.
void cFpPreview::SetAppName(const QString& sName) { g_sPrintAppName = sName; }
QString cFpPreview::AppName() const { return g_sPrintAppName; }
QString cFpPreview::SettingsApp() const { return PrintSettingsApp(); }

bool cFpPreview::SpreadPreview(spread::SpreadView& obj, const QString& sRegKey, const QString& sTitle,
                               const QString& sHeadLeft, const QString& sHeadCenter, int printOT, double fLeft,
                               double fRight, double fTop, double fBottom, bool bPrintFoot, int iPrintScalingMethod,
                               const QString& sPrintFootText, bool bSkipPreview)
{
    // Model indexes count from 0, grid cells from 1, and x is the column. The union is a bounding
    // block: model cells (row 1, column 2) and (row 3, column 4) give columns 3 to 5, rows 2 to 4,
    // with the unselected cells between. With nothing selected it stays null and the active cell
    // is used instead.
    QRect block;
    if (const QItemSelectionModel* sel = obj.selectionModel())
        for (const QModelIndex& i : sel->selectedIndexes()) block |= QRect(i.column() + 1, i.row() + 1, 1, 1);
    // A font sized in pixels reports -1 points, hence the fallback.
    const double size = obj.font().pointSizeF() > 0 ? obj.font().pointSizeF() : 9;
    return SpreadPreview(obj.spread(), sRegKey, sTitle, sHeadLeft, sHeadCenter, printOT, fLeft, fRight, fTop, fBottom,
                         bPrintFoot, iPrintScalingMethod, sPrintFootText, bSkipPreview, size, block);
}

bool cFpPreview::SpreadPreview(const spread::Spread& obj, const QString& sRegKey, const QString& sTitle,
                               const QString& sHeadLeft, const QString& sHeadCenter, int printOT, double fLeft,
                               double fRight, double fTop, double fBottom, bool bPrintFoot, int iPrintScalingMethod,
                               const QString& sPrintFootText, bool bSkipPreview, double fontSize, const QRect& selection)
{
    SpreadPrintJob job;
    job.grid = &obj;
    job.fontSize = fontSize;
    job.selection = selection.isValid() ? selection : QRect(obj.activeCol(), obj.activeRow(), 1, 1);
    // 1.
    g_oPrintJob = &job;
    g_oPrintSpread = &obj;
    g_nPrintScaling = iPrintScalingMethod;
    // The global keeps the caller's number, the job only 0 or 1: a 2 is stored as 2 and 1.
    job.scalingMethod = iPrintScalingMethod != 0 ? 1 : 0;
    // 2.
    if (g_sPrintAppName.isEmpty()) msg::showBox(QStringLiteral("사용 프로그램이 설정되지 않았습니다."), QString(), msg::vbOKOnly);
    // 3, 4.
    g_sPrintRegKey = sRegKey;
    ApplyPrintSetting(job, sTitle, sHeadLeft, sHeadCenter, printOT, fLeft, fRight, fTop, fBottom, bPrintFoot, sPrintFootText);
    // 5. A stored zoom outside the list reads as the default.
    const int zoom = int(LeadingNumber(GetPrintSetting(QStringLiteral("PrintZoomType"), QStringLiteral("8"))));
    g_nPrintZoomType = zoom >= 0 && zoom <= 13 ? zoom : 8;
    bool printed = false;
    // Set after ApplyPrintSetting, so the whole grid is printed whatever print type the job held.
    if (bSkipPreview) {
        // 6.
        job.printType = PrintAll;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        printed = PrintGrid(job);
        QApplication::restoreOverrideCursor();
        if (!printed) ShowInfoMsg(PrintFailedText());
    } else {
        // 7.
        FrmSPPrint_Preview preview;
        gridPreviewPresenter().ShowModal(preview);
        // The window is a local here, so its result can still be read once it has closed.
        printed = preview.m_bPrintedOK;
    }
    // The job lives for this call only.
    g_oPrintJob = nullptr;
    g_oPrintSpread = nullptr;
    return printed;
}
