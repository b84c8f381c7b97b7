/*
 * Connects the e-invoice windows and the relay module to the rest of the program, so that callers
 * reach them by name or through an interface. RegisterETaxWindows stores one factory per window
 * name and installs a ModuleRelay. It has to run before a window is asked for by name or a relay
 * operation is used.
 */
#include "etax/ETaxWindows.h"

#include "core/TrusBillRelay.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "etax/FrmETaxJoin.h"
#include "etax/FrmETaxLogin.h"
#include "etax/FrmETaxPwdCng.h"
#include "etax/FrmETaxSeal.h"
#include "etax/FrmETax_manage.h"
#include "etax/FrmTrusBill_Login.h"
#include "etax/FrmTrusBill_Manage.h"
#include "etax/modTrusBill.h"

namespace etax {

namespace {

// The relay operations of the issue procedures, answered by the relay module.
class ModuleRelay final : public trusbill::Relay {
public:
    // Like the other overrides, this forwards its arguments and answer unchanged, so the rules
    // stay in modTrusBill and this class holds no state.
    bool EnsureTrusBillLogin(qint32 certFlag) override { return modTrusBill::EnsureTrusBillLogin(certFlag); }
    QString MakePubCode(const QString& bizNo, const QString& infix1, const QString& infix2) override
    {
        return modTrusBill::MakePubCode(bizNo, infix1, infix2);
    }
    QString GetTaxInvoiceTypeCode(bool taxFree, bool zeroRated) override
    {
        return modTrusBill::GetTaxInvoiceTypeCode(taxFree, zeroRated);
    }
    QString GetPurposeCode(bool claim) override { return modTrusBill::GetPurposeCode(claim); }
    bool PublishEBills(QVector<EBillRecord>& list) override { return modTrusBill::PublishEBills(list); }
};

} // namespace

void RegisterETaxWindows()
{
    // Each factory builds a new window when called, owned by the parent it is given. The name is
    // the only link to the openers: FrmETaxJoin, for one, asks for "FrmETaxSeal" as a plain
    // string, so a renamed entry is not caught when compiling.
    winreg::registerFactory(QString::fromUtf8(modTrusBill::kLoginWindow),
                            [](QWidget* parent) { return new FrmTrusBill_Login(parent); });
    winreg::registerFactory(QString::fromUtf8(winname::kTrusBillManage),
                            [](QWidget* parent) { return new FrmTrusBill_Manage(parent); });
    winreg::registerFactory(QStringLiteral("FrmETaxLogin"), [](QWidget* parent) { return new FrmETaxLogin(parent); });
    winreg::registerFactory(QStringLiteral("FrmETaxPwdCng"), [](QWidget* parent) { return new FrmETaxPwdCng(parent); });
    winreg::registerFactory(QStringLiteral("FrmETaxJoin"), [](QWidget* parent) { return new FrmETaxJoin(parent); });
    winreg::registerFactory(QStringLiteral("FrmETaxSeal"), [](QWidget* parent) { return new FrmETaxSeal(parent); });
    // The list of the service's invoices: the toolbar's "E-TAX" and the tax
    // invoice window's "E-Tax관리" open it inside the main window.
    winreg::registerFactory(QString::fromLatin1(winname::kETaxManage), [](QWidget* parent) { return new FrmETax_manage(parent); });
    // Static because setRelay receives its address: the object has to live on after this function
    // returns.
    static ModuleRelay relay;
    trusbill::setRelay(&relay);
}

} // namespace etax
