#include "shell/ShellPeriphery.h"

#include "core/ui/WindowFactories.h"
#include "core/ui/modGoURL.h"
#include "shell/FrmSignInfo.h"
#include "shell/FrmSignQandA.h"
#include "shell/MainHooks.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmVelan119.h"
#include "shell/modCompileEnv.h"

#include <QEvent>
#include <QMdiArea>

namespace shell {

namespace {

// Repaints the background whenever the client area itself changes size: the
// area settles its size after the main window's own resize.
class ClientResizeWatch : public QObject {
public:
    explicit ClientResizeWatch(QMdiArea* area) : QObject(area), m_area(area) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) ReDrawMainBG(*m_area);
        return false;
    }
private:
    QMdiArea* m_area;
};

} // namespace

void InstallPeriphery()
{
    MainHooks& h = mainHooks();
    h.LoadMainBG = [](frmMain& w, bool editionMenu) {
        QMdiArea* area = w.mdiArea();
        // Marked on the area: a class without its own meta-object cannot be
        // told apart from the area's other children by a search.
        if (!area->property("mainBGWatch").toBool()) {
            area->setProperty("mainBGWatch", true);
            area->viewport()->installEventFilter(new ClientResizeWatch(area));
        }
        LoadMainBG(*area, editionMenu);
    };
    h.ReDrawMainBG = [](frmMain& w) { ReDrawMainBG(*w.mdiArea()); };
    h.FreeMainBG = [](frmMain&) { FreeMainBG(); };
    h.ChangeMainBG = [](int command, frmMain& w) { ChangeMainBG(command, *w.mdiArea()); };
    h.RunRemoteSupport = [] { RunRemoteSupport(); };
    h.RunHelpDesk = [] { RunHelpDesk(); };
    h.ShowQandA = [] { ShowQandA(mainWindow()); };

    winreg::registerFactory(QStringLiteral("frmAbout"), [](QWidget* parent) { return new frmAbout(parent); });
    winreg::registerFactory(QStringLiteral("FrmSignInfo"), [](QWidget* parent) { return new FrmSignInfo(parent); });
    winreg::registerFactory(QStringLiteral("frmVelan119"), [](QWidget* parent) { return new frmVelan119(parent); });
}

} // namespace shell
