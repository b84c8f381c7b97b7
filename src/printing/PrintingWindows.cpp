/*
 * Fills the window registry with a factory for each of six printing dialogs. A factory takes the
 * parent widget and returns a new dialog built on it, so code that knows just a window's name can
 * create it without including its header; the strings must match the names that code asks for.
 */
#include "printing/PrintingWindows.h"

#include "core/ui/WindowFactories.h"
#include "printing/FrmPrn_Options.h"
#include "printing/FrmPrn_margin.h"
#include "printing/FrmPrn_saleopt.h"
#include "printing/FrmPrn_selPRT.h"
#include "printing/FrmSealSave.h"
#include "printing/FrmSlip_esti_prnopt.h"

namespace printing {

void RegisterPrintingWindows()
{
    winreg::registerFactory(QStringLiteral("FrmPrn_saleopt"), [](QWidget* p) { return new FrmPrn_saleopt(p); });
    winreg::registerFactory(QStringLiteral("FrmPrn_Options"), [](QWidget* p) { return new FrmPrn_Options(p); });
    winreg::registerFactory(QStringLiteral("FrmSlip_esti_prnopt"), [](QWidget* p) { return new FrmSlip_esti_prnopt(p); });
    winreg::registerFactory(QStringLiteral("FrmPrn_margin"), [](QWidget* p) { return new FrmPrn_margin(p); });
    winreg::registerFactory(QStringLiteral("FrmPrn_selPRT"), [](QWidget* p) { return new FrmPrn_selPRT(p); });
    winreg::registerFactory(QStringLiteral("FrmSealSave"), [](QWidget* p) { return new FrmSealSave(p); });
}

} // namespace printing
