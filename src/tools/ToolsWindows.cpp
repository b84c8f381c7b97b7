/*
 * Makes the tool windows available by name and connects the print preview's mail button to the
 * mail login. Each registered factory builds its window only when called, with the parent it is
 * given. The login window is looked up among the loaded forms first and created only when absent,
 * and it works on the one database object that MailServiceDB hands out.
 */
#include "tools/ToolsWindows.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "printing/PreviewSeam.h"
#include "tools/EmailDB.h"
#include "tools/FrmEmailLogin.h"
#include "tools/FrmImpOldVer.h"
#include "tools/FrmSkill.h"
#include "tools/FrmTool_ClearAll.h"
#include "tools/FrmTool_SCED.h"
#include "tools/FrmTool_SMS.h"

#include <QPointer>

namespace tools {

namespace {

// The preview's mail button: the login window (kept loaded and hidden after a
// successful login, so its counter carries on), which opens the mail window.
class MailHandOff : public printing::MailHandOff {
public:
    void ShowEmailLogin(QWidget* owner) override
    {
        const QString name = QStringLiteral("FrmEmailLogin");
        // A guarded pointer, because the window may be destroyed while its modal loop runs; the
        // test after ShowModalOver then sees null instead of a dangling address.
        QPointer<FrmEmailLogin> login = qobject_cast<FrmEmailLogin*>(forms::find(name));
        if (!login) {
            login = new FrmEmailLogin(MailServiceDB());
            forms::add(login, name);
        }
        login->ShowModalOver(owner);
        if (login && login->unloadRequested()) forms::unload(login);
    }
};

} // namespace

EmailDB& MailServiceDB()
{
    // Built on the first call and kept until the program ends, so references to it stay valid.
    static EmailDB db;
    return db;
}

void RegisterToolsWindows()
{
    winreg::registerFactory(QStringLiteral("FrmTool_SCED"), [](QWidget* parent) { return new FrmTool_SCED(parent); });
    winreg::registerFactory(QStringLiteral("FrmTool_SMS"), [](QWidget* parent) { return new FrmTool_SMS(parent); });
    winreg::registerFactory(QStringLiteral("FrmImpOldVer"), [](QWidget* parent) { return new FrmImpOldVer(parent); });
    winreg::registerFactory(QStringLiteral("FrmTool_ClearAll"), [](QWidget* parent) { return new FrmTool_ClearAll(parent); });
    winreg::registerFactory(QStringLiteral("FrmSkill"), [](QWidget* parent) { return new FrmSkill(parent); });
    // Static because the preview receives only its address, which must outlive this function.
    static MailHandOff handOff;
    printing::setMailHandOff(&handOff);
}

} // namespace tools
