/*
 * Takes the process from its command line to modMain::Main. A first argument of --set-secret is
 * served by RunSetSecret alone; otherwise the application object is built and prepared, the
 * windows are registered, and Main's result becomes the exit code.
 */
#include "shell/AppMain.h"
#include "cashbook/CashbookWindows.h"
#include "estimates/EstimateWindows.h"
#include "etax/ETaxWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "printing/PrintingWindows.h"
#include "shell/MainHooks.h"
#include "shell/ProgramApplication.h"
#include "shell/ProgramIcon.h"
#include "shell/SetSecret.h"
#include "shell/ShellWindows.h"
#include "shell/VersionInfo.h"
#include "shell/modMain.h"
#include "statements/StatementsWindows.h"
#include "taxinvoice/TaxInvoiceWindows.h"
#include "tools/ToolsWindows.h"
#include "tools/modReInst.h"

namespace shell {

int AppMain(int argc, char** argv)
{
    // Tested before the application object is built, so this mode returns without registering
    // windows or entering Main. Only the first argument counts: the switch in second place starts
    // the program normally.
    if (argc > 1 && qstrcmp(argv[1], "--set-secret") == 0) return RunSetSecret(argc, argv);
    ProgramApplication app(argc, argv);
    ApplyVersionInfo();
    ApplyProgramIcon();
    LoadQtTranslations();
    RegisterProgramWindows();
    return modMain::Main();
}

void RegisterProgramWindows()
{
    // The windows the menus open by name.
    RegisterShellWindows();
    masterdata::RegisterMasterDataWindows();
    printing::RegisterPrintingWindows();
    statements::RegisterStatementsWindows();
    taxinvoice::RegisterTaxInvoiceWindows();
    estimates::RegisterEstimateWindows();
    etax::RegisterETaxWindows();
    tools::RegisterToolsWindows();
    cashbook::RegisterCashbookWindows();
    // The re-install item comes alive with its routine.
    mainHooks().GoReInst = &modReInst::GoReInst;
}

} // namespace shell
