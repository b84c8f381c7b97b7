/*
 * Fills the window registry with factories for the master-data windows, so that other code can
 * open them by name without knowing their classes. Each registered factory builds a new window
 * under the parent it is given. Registration has to come before the first request for one of these
 * names.
 */
#include "masterdata/MasterDataWindows.h"

#include "controls/FormHelpers.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmCust_sel.h"
#include "masterdata/FrmOffice_admin.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/FrmProd_sel.h"
#include "masterdata/frmZipcode.h"

namespace masterdata {

void RegisterMasterDataWindows()
{
    winreg::registerFactory(QString::fromUtf8(pick::kCustEditWindow), [](QWidget* parent) { return new FrmCust_save(parent); });
    winreg::registerFactory(QString::fromUtf8(pick::kCustPickWindow), [](QWidget* parent) { return new FrmCust_sel(parent); });
    winreg::registerFactory(QString::fromUtf8(pick::kProdEditWindow), [](QWidget* parent) { return new FrmProd_save(parent); });
    winreg::registerFactory(QString::fromUtf8(pick::kProdPickWindow), [](QWidget* parent) { return new FrmProd_sel(parent); });
    winreg::registerFactory(QStringLiteral("FrmOffice_save"), [](QWidget* parent) { return new FrmOffice_save(parent); });
    winreg::registerFactory(QStringLiteral("FrmOffice_admin"), [](QWidget* parent) { return new FrmOffice_admin(parent); });
    winreg::registerFactory(QStringLiteral("FrmCust_admin"), [](QWidget* parent) { return new FrmCust_admin(parent); });
    winreg::registerFactory(QStringLiteral("FrmProd_admin"), [](QWidget* parent) { return new FrmProd_admin(parent); });
    // The postal-code window goes through its own hook, not the registry: its factory takes no
    // parent and passes ownership to the caller through the unique_ptr.
    SetZipcodeWindowFactory([] { return std::make_unique<frmZipcode>(); });
}

} // namespace masterdata
