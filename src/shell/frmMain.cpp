#include "shell/frmMain.h"

#include "core/text/LeadingNumber.h"
#include "controls/CommandGate.h"
#include "controls/FocusVisit.h"
#include "controls/TabOrder.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/MsgBox.h"
#include "core/settings/SettingsSnapshot.h"
#include "core/text/Today.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modGoURL.h"
#include "platform/Launcher.h"
#include "shell/MainData.h"
#include "shell/MainHooks.h"
#include "shell/MenuTable.h"
#include "tools/SchedBook.h"
#include "shell/SiteSettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QShortcut>
#include <QSizePolicy>
#include <QStatusBar>
#include <QIcon>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace shell {

static MainHooks defaultHooks()
{
    MainHooks h;
    h.RegBackUP = [] { RegBackUP(QStringLiteral("{CS}")); };
    return h;
}

MainHooks& mainHooks()
{
    static MainHooks hooks = defaultHooks();
    return hooks;
}

namespace {
QPointer<frmMain> g_main;
const char* kNameProp = "menuItemName";
const char* kToolIndexProp = "toolIndex";
// Set on a window once it has been placed in the client area (it has opened).
const char* kPlaced = "windowPlaced";
const QString kMainName = QStringLiteral("frmMain");

QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

frmMain* mainWindow() { return g_main.data(); }

int RunMainWindow()
{
    QPointer<frmMain> w = new frmMain;
    w->showMaximized();
    // The rest of the load sequence runs once the window is on screen.
    QTimer::singleShot(0, w.data(), [w] { if (w) w->StartUp(); });
    const int code = QApplication::exec();
    delete w.data();   // the final release, should the loop end before its deferred deletion
    return code;
}

QString frmMain::WeekdayText(const QDate& date)
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea).dayName(date.dayOfWeek(), QLocale::NarrowFormat);
}

QString frmMain::MainCaption()
{
    // Company, product and version as the version information carries them
    // (ApplyVersionInfo puts them into the application object at start).
    QStringList ver = QCoreApplication::applicationVersion().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (ver.size() < 3) ver << QStringLiteral("0");
    ver = ver.mid(0, 3);
    for (QString& part : ver) part = QString::number(part.toInt());
    QString caption = QCoreApplication::organizationName() + QLatin1Char(' ') + QCoreApplication::applicationName()
        + QStringLiteral(" Ver.") + ver.join(QLatin1Char('.'));
    const QString home = site::HomePage();
    if (!home.isEmpty()) caption += QStringLiteral("           홈페이지 - ") + home;
    return caption;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(kMainName);
    setAttribute(Qt::WA_DeleteOnClose);
    g_main = this;
    forms::add(this, kMainName);
    forms::setShowHandler([this](QWidget* w) { placeWindow(w); });
    // Windows opened by name from other windows open as children, as the menu opens them.
    forms::setChildMaker([this](const QString& name) { return makeChild(name); });

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // The window keys bring the next or the previous window forward as the
    // Window menu's entries do: the box being typed in is left first, and a
    // value it refuses keeps the user there (the area's own handling of the
    // keys would take the keyboard away before any box could say so).
    const struct {
        QKeyCombination key;
        bool next;
    } windowKeys[] = {{Qt::CTRL | Qt::Key_Tab, true},
                      {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, false},
                      {Qt::CTRL | Qt::Key_Backtab, false}};
    for (const auto& k : windowKeys) {
        auto* s = new QShortcut(QKeySequence(k.key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, next = k.next] {
            runLeavingBox([this, next] { next ? m_mdi->activateNextSubWindow() : m_mdi->activatePreviousSubWindow(); });
        });
    }
    // Ctrl+F4 closes the window in front. A window's frame closes by the
    // platform's close keys, which hold Ctrl+F4 on some desktops and not on
    // others (X11 has Ctrl+W): where they lack it, the main window gives it,
    // the box being typed in left first as for the window keys (a second
    // shortcut on a key the frame has would leave both unusable).
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKey)) {
        auto* s = new QShortcut(closeKey, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this] {
            const commandgate::ClosingScope closing;
            runLeavingBox([this] { m_mdi->closeActiveSubWindow(); });
        });
    }

    // Load steps 1 to 8.
    m_bReInstall = false;
    setWindowIcon(QApplication::windowIcon());
    buildMenus();
    buildToolbar();
    // The pick and edit windows of the look-up boxes appear under the toolbar.
    pick::SetMainToolbar(Toolbar1);
    buildStatusBar();
    setWindowTitle(MainCaption());
    if (mainHooks().LoadMainBG) mainHooks().LoadMainBG(*this, true);

    // A plain-text label shows "&" as itself, so the name goes in unchanged.
    pnlUserName->setText(g_sOfficeName);

    connect(&winreg::notifier(), &winreg::Notifier::changed, this, &frmMain::UpdateEnabled);
    UpdateEnabled();

    // Centred in its restored state, maximised at start.
    if (const QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect avail = scr->availableGeometry();
        resize(avail.width() * 3 / 4, avail.height() * 3 / 4);
        move(avail.center() - rect().center());
    }
}

frmMain::~frmMain()
{
    if (g_main == this) {
        g_main = nullptr;
        forms::setShowHandler(nullptr);
        forms::setChildMaker(nullptr);
    }
    // Final release of the main window: the end of the process's run.
    if (mainHooks().DestroyApp) mainHooks().DestroyApp();
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    QHash<QString, QMenu*> menus;
    for (const auto& m : menuEntries()) {
        if (*m.parent) continue;
        auto* menu = new QMenu(u(m.caption), this);
        menu->setObjectName(u(m.name));
        menus.insert(u(m.name), menu);
    }
    // Items, in menu order; sub-menus slot in after the item they follow.
    for (const auto& it : menuItems()) {
        auto* act = new QAction(u(it.caption), this);
        act->setObjectName(u(it.name));
        act->setProperty(kNameProp, u(it.name));
        if (*it.shortcut) {
            act->setShortcut(QKeySequence(u(it.shortcut)));
            act->setShortcutContext(Qt::ApplicationShortcut);
        }
        connect(act, &QAction::triggered, this, [this, name = u(it.name)] { RunMenuItem(name); });
        addAction(act);   // shortcuts work while the menu is closed
        if (*it.menu == 0) continue;   // a command entry of the menu bar: placed below
        QMenu* target = menus.value(u(it.menu));
        if (!target) {
            // The background sub-menu is made when its first item comes.
            for (const auto& m : menuEntries()) {
                if (u(m.name) != u(it.menu)) continue;
                QMenu* parentMenu = menus.value(u(m.parent));
                target = new QMenu(u(m.caption), parentMenu);
                target->setObjectName(u(m.name));
                target->menuAction()->setObjectName(u(m.name));
                menus.insert(u(m.name), target);
                // Insert after the item named in `after`, then its separator.
                const QList<QAction*> acts = parentMenu->actions();
                QAction* before = nullptr;
                for (int i = 0; i < acts.size(); ++i)
                    if (acts[i]->objectName() == u(m.after) && i + 1 < acts.size()) before = acts[i + 1];
                parentMenu->insertMenu(before, target);
                if (m.separatorAfter) parentMenu->insertSeparator(before);
            }
        }
        if (!target) continue;
        target->addAction(act);
        if (it.separatorAfter) target->addSeparator();
    }
    for (const char* top : menuBarOrder()) {
        if (QMenu* m = menus.value(u(top))) {
            bar->addMenu(m);
            m->menuAction()->setObjectName(u(top));
        } else if (QAction* a = menuAction(u(top))) {
            bar->addAction(a);
        }
    }
    m_windowMenu = menus.value(QStringLiteral("mnu_window"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);
}

void frmMain::fillWindowMenu()
{
    // The window menu lists the open child windows after its own item.
    const QList<QAction*> acts = m_windowMenu->actions();
    for (QAction* a : acts)
        if (a->property("windowEntry").toBool()) { m_windowMenu->removeAction(a); a->deleteLater(); }
    // Closing every window is offered while there is one to close.
    bool others = false;
    for (QWidget* w : forms::loaded())
        if (forms::nameOf(w).compare(kMainName, Qt::CaseInsensitive) != 0) others = true;
    if (QAction* closeAll = menuAction(QStringLiteral("mnuAllWinClose"))) closeAll->setEnabled(others);
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList();
    if (subs.isEmpty()) return;
    QAction* sep = m_windowMenu->addSeparator();
    sep->setProperty("windowEntry", true);
    int n = 1;
    for (QMdiSubWindow* sw : subs) {
        QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sw->windowTitle()));
        a->setProperty("windowEntry", true);
        a->setCheckable(true);
        a->setChecked(sw == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sw] {
            runLeavingBox([sw] { if (sw) FormFocus(sw->widget()); });
        });
    }
}

void frmMain::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    // The pictures of the image list: one icon set of one size, compiled into
    // the program (":/toolbar/<image>.png"), so every button has the same height
    // and its caption lines up with the others'.
    Toolbar1->setIconSize(QSize(32, 32));
    const auto& seps = toolSeparators();
    int index = 1;
    for (const auto& b : toolButtons()) {
        while (index < b.index) {
            if (std::find(seps.begin(), seps.end(), index) != seps.end()) {
                QAction* s = Toolbar1->addSeparator();
                s->setObjectName(QStringLiteral("Toolbar1_Sep_%1").arg(index));
            }
            ++index;
        }
        auto* act = new QAction(QIcon(QStringLiteral(":/toolbar/%1.png").arg(b.image)), u(b.caption), this);
        act->setObjectName(QStringLiteral("Toolbar1_Button_%1").arg(b.index));
        act->setProperty(kToolIndexProp, b.index);
        if (*b.key) act->setData(u(b.key));
        connect(act, &QAction::triggered, this, [this, i = b.index] { RunToolButton(i); });
        Toolbar1->addAction(act);
        if (QWidget* w = Toolbar1->widgetForAction(act)) w->setObjectName(QStringLiteral("Toolbar1_Button_%1").arg(b.index));
        index = b.index + 1;
    }
    // The default office's name at the toolbar's right end.
    auto* spacer = new QWidget(Toolbar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);
    pnlUserName = new QLabel(Toolbar1);
    pnlUserName->setObjectName(QStringLiteral("pnlUserName"));
    pnlUserName->setTextFormat(Qt::PlainText);
    pnlUserName->setAlignment(Qt::AlignCenter);
    pnlUserName->setMinimumWidth(200);
    pnlUserName->setFrameShape(QFrame::Panel);
    pnlUserName->setFrameShadow(QFrame::Sunken);
    Toolbar1->addWidget(pnlUserName);
    SetTitleLabel(pnlUserName);
    // Inside the toolbar the style draws labels in the toolbar's text colour; keep the title colours.
    pnlUserName->setStyleSheet(QStringLiteral("QLabel#pnlUserName { background-color: rgb(234, 233, 233); color: rgb(87, 159, 174); }"));
}

void frmMain::buildStatusBar()
{
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 1; i <= 9; ++i) {
        auto* l = new QLabel(sb);
        l->setObjectName(QStringLiteral("StatusBar1_Panel_%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        if (i == 9) sb->addWidget(l, 1);   // the last one takes the remaining width
        else sb->addWidget(l);
        m_panels << l;
    }
    m_panels[1]->setText(WeekdayText(Today()));
    m_panels[3]->setText(QStringLiteral("DB: ") + g_sDBHost);
    m_panels[4]->setText(g_sDBUser);
    m_panels[5]->setText(g_sUserCode);
    m_panels[6]->setText(g_sLoginID);
    m_panels[7]->setText(g_sUserName);
    // The date and time panels update themselves.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &frmMain::updateClock);
    m_clock->start();
    updateClock();
}

void frmMain::updateClock()
{
    const QLocale ko(QLocale::Korean, QLocale::SouthKorea);
    m_panels[0]->setText(Today().toString(QStringLiteral("yyyy-MM-dd")));
    m_panels[2]->setText(ko.toString(QTime::currentTime(), QStringLiteral("AP h:mm")));
}

QAction* frmMain::menuAction(const QString& name) const
{
    const auto acts = findChildren<QAction*>(name);
    for (QAction* a : acts)
        if (a->property(kNameProp).toString() == name) return a;
    return acts.isEmpty() ? nullptr : acts.first();
}

QToolButton* frmMain::toolButton(int index) const
{
    return Toolbar1->findChild<QToolButton*>(QStringLiteral("Toolbar1_Button_%1").arg(index));
}

QLabel* frmMain::statusPanel(int n) const
{
    return (n >= 1 && n <= m_panels.size()) ? m_panels[n - 1] : nullptr;
}

// ---- enabling -------------------------------------------------------------

bool frmMain::commandAvailable(MenuCmd cmd, const QString& window) const
{
    const MainHooks& h = mainHooks();
    switch (cmd) {
    case MenuCmd::Child:
    case MenuCmd::LikeChild:
    case MenuCmd::Modal:
    case MenuCmd::EditHeadOffice: return winreg::hasFactory(window);
    case MenuCmd::ChangeBG: return bool(h.ChangeMainBG);
    case MenuCmd::RemoteSupport: return bool(h.RunRemoteSupport);
    case MenuCmd::HelpDesk: return bool(h.RunHelpDesk);
    case MenuCmd::QandA: return bool(h.ShowQandA);
    // Without the re-install routine the item could do nothing at all.
    case MenuCmd::ReInstall: return bool(h.GoReInst);
    // An item without a command would do nothing when picked: it is shown disabled.
    case MenuCmd::None: return false;
    default: return true;
    }
}

void frmMain::UpdateEnabled()
{
    for (const auto& it : menuItems())
        if (QAction* a = menuAction(u(it.name))) a->setEnabled(commandAvailable(it.cmd, u(it.window)));
    if (QMenu* bg = findChild<QMenu*>(QStringLiteral("mnuTool_bgsetup_root")))
        bg->menuAction()->setEnabled(bool(mainHooks().ChangeMainBG));
    // Toolbar buttons follow their items.
    for (const auto& b : toolButtons()) {
        QAction* act = nullptr;
        for (QAction* a : Toolbar1->actions())
            if (a->property(kToolIndexProp).toInt() == b.index) act = a;
        if (!act) continue;
        if (*b.item) {
            const QAction* item = menuAction(u(b.item));
            act->setEnabled(item && item->isEnabled());
        } else {
            act->setEnabled(commandAvailable(b.cmd, u(b.window)));
        }
    }
}

QStringList frmMain::disabledItems() const
{
    QStringList names;
    for (const auto& it : menuItems())
        if (const QAction* a = menuAction(u(it.name)); a && !a->isEnabled()) names << u(it.name);
    return names;
}

// ---- commands -------------------------------------------------------------

void frmMain::RunMenuItem(const QString& itemName)
{
    const MenuItemDef* it = findMenuItem(itemName);
    if (!it) return;
    if (const QAction* a = menuAction(itemName); a && !a->isEnabled()) return;
    runCommand(*it);
}

void frmMain::RunToolButton(int index)
{
    for (const auto& b : toolButtons()) {
        if (b.index != index) continue;
        if (*b.item) { RunMenuItem(u(b.item)); return; }
        if (!commandAvailable(b.cmd, u(b.window))) return;
        runMenuCommand(b.cmd, u(b.window), u(b.rightsWindow), u(b.rightsCaption), false, 0);
        return;
    }
}

void frmMain::runCommand(const MenuItemDef& it)
{
    runMenuCommand(it.cmd, u(it.window), u(it.rightsWindow), u(it.rightsCaption), it.closeOthersFirst, it.arg);
}

QWidget* frmMain::formHoldingFocus() const
{
    // The keyboard's window (a window of its own shown as a child is), else
    // this window's child form, whether or not this window is the active one.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() == this) focus = focusWidget();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(focus)) return frame->widget();
    QWidget* form = focus ? commandgate::FormOf(focus) : nullptr;
    return form == this ? nullptr : form;
}

void frmMain::runLeavingBox(const std::function<void()>& command)
{
    // A command of the main window (its menu, toolbar or keys) leaves the box
    // being typed in first, as a click on another window does: a value the
    // box refuses keeps the user there, as typed, and nothing else opens.
    // A command picked on the menu bar by its keys: the keyboard the menu bar
    // holds goes back to the box first, so that the box is left as for any command.
    focusvisit::BackFromMenuBar();
    commandgate::RunLeavingFirst(formHoldingFocus(), command);
}

void frmMain::runMenuCommand(MenuCmd cmd, const QString& window, const QString& rightsWindow, const QString& rightsCaption,
                      bool closeOthersFirst, int arg)
{
    // Closing reads no box: the windows close as they stand.
    const auto run = [&] { runMenuCommandNow(cmd, window, rightsWindow, rightsCaption, closeOthersFirst, arg); };
    if (cmd == MenuCmd::None || cmd == MenuCmd::CloseMain || cmd == MenuCmd::CloseAll || cmd == MenuCmd::ReInstall) run();
    else runLeavingBox(run);
}

void frmMain::runMenuCommandNow(MenuCmd cmd, const QString& window, const QString& rightsWindow,
                                const QString& rightsCaption, bool closeOthersFirst, int arg)
{
    if (!rightsWindow.isEmpty()) {
        // Without a rights check in place nothing that needs one opens.
        const auto& check = mainHooks().PassAuthority;
        if (!check || !check(rightsWindow, rightsCaption)) return;
    }
    if (closeOthersFirst && !UnloadFormsExcept(kMainName)) return;
    const MainHooks& h = mainHooks();
    switch (cmd) {
    case MenuCmd::None: break;
    case MenuCmd::Child: showChild(window); break;
    case MenuCmd::LikeChild: showLikeChild(window); break;
    case MenuCmd::Modal: showModal(window); break;
    case MenuCmd::CloseMain: close(); break;
    case MenuCmd::CloseAll: UnloadFormsExcept(kMainName); break;
    case MenuCmd::Calculator: runCalculator(); break;
    case MenuCmd::ReInstall: runReInstall(); break;
    case MenuCmd::PaperOrder:
        OpenConfiguredPage(site::PaperOrderUrl(), QStringLiteral("용지주문 페이지"), QStringLiteral("WebServer"));
        break;
    case MenuCmd::TroubleShooting:
        OpenConfiguredPage(site::TroubleShootingUrl(), QStringLiteral("문제해결 문서"), QStringLiteral("WebServer"));
        break;
    case MenuCmd::Messenger: runMessenger(); break;
    case MenuCmd::QandA: if (h.ShowQandA) h.ShowQandA(); break;
    case MenuCmd::HelpDesk: if (h.RunHelpDesk) h.RunHelpDesk(); break;
    case MenuCmd::RemoteSupport: if (h.RunRemoteSupport) h.RunRemoteSupport(); break;
    case MenuCmd::ChangeBG: if (h.ChangeMainBG) h.ChangeMainBG(arg, *this); break;
    case MenuCmd::EditHeadOffice: EditHeadOffice(); break;
    }
}

void frmMain::runCalculator()
{
    // The desktop's own calculator, whichever of the usual ones is installed.
    const QStringList programs = site::CalculatorPrograms();
    for (const QString& program : programs)
        if (launcher::StartProgram(program)) return;
    ShowWarnMsg(ProgramNotFoundText(QStringLiteral("계산기"), programs.join(QStringLiteral(", ")), QStringLiteral("Calculator")));
}

void frmMain::runMessenger()
{
    const QString program = site::MessengerProgram();
    if (!launcher::FindProgram(program).isEmpty() && launcher::StartProgram(program)) return;
    if (AskYesNo(QStringLiteral("메신저 프로그램이 설치되어 있지 않습니다. 최신버젼으로 설치하시겠습니까?"),
                 QStringLiteral("벨란MSN"), true) != msg::vbYes)
        return;
    // The package page opens in the browser; the program itself never runs what it offers.
    OpenConfiguredPage(site::MessengerPackageUrl(), QStringLiteral("메신저 설치 파일"), QStringLiteral("WebServer"));
}

void frmMain::runReInstall()
{
    const auto& goReInst = mainHooks().GoReInst;
    if (!goReInst || !goReInst(QStringLiteral("DBS"), QStringLiteral("tarix.exe"))) return;
    m_bReInstall = true;
    if (mainHooks().CloseRPTFile) mainHooks().CloseRPTFile();
    close();
}

// ---- windows --------------------------------------------------------------

QWidget* frmMain::loadedWindow(const QString& name) const
{
    return forms::find(name);
}

bool frmMain::UnloadFormsExcept(const QString& name)
{
    // Like the shared routine, but tells whether a window refused (unsaved work),
    // so that closing the others first can stop there.
    QList<QPointer<QWidget>> all;
    for (QWidget* w : forms::loaded()) all.append(w);
    bool allGone = true;
    for (const QPointer<QWidget>& w : all)
        if (w && forms::nameOf(w).compare(name, Qt::CaseInsensitive) != 0 && !forms::unload(w)) allGone = false;
    return allGone;
}

void frmMain::placeWindow(QWidget* w)
{
    // The show handler of FormFocus: child windows appear in their frame in the client area.
    // A window opening starts where it starts (taborder::Start: the first
    // control of its Tab order, never a button nobody chose), unless it put
    // the keyboard somewhere itself before it was shown (a document loaded on
    // opening).
    const bool opening = !w->property(kPlaced).toBool() && (!w->focusWidget() || w->focusWidget() == w);
    w->setProperty(kPlaced, true);
    if (auto* sw = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        if (sw->isMinimized()) sw->showNormal();
        else sw->show();
        w->show();
        // (The frame coming forward puts the keyboard on its first control
        // that takes it by Tab, whatever that is: the start is then set.)
        m_mdi->setActiveSubWindow(sw);
        if (opening) return startOn(w);
        // A window already worked in keeps its keyboard where the user left
        // it (the frame hands it back as it comes forward): the window itself
        // takes no typing. Only a window that holds no focus yet takes it.
        if (!w->isAncestorOf(focusWidget())) w->setFocus();
        return;
    }
    if (w->isMinimized()) w->showNormal();
    else w->show();
    if (opening) startOn(w);
}

void frmMain::startOn(QWidget* w)
{
    // A window without a box (only buttons) holds the keyboard itself: Tab
    // goes on to its first control, Return and Escape to its default and
    // cancel buttons.
    if (QWidget* first = taborder::Start(w)) first->setFocus(Qt::OtherFocusReason);
    else w->setFocus(Qt::OtherFocusReason);
}

QWidget* frmMain::makeChild(const QString& name)
{
    if (winreg::placementOf(name) == winreg::Placement::TopLevel) {
        // A window of its own beside the main window, gone with it.
        QWidget* w = winreg::create(name, this);
        if (!w) return nullptr;
        w->setWindowFlag(Qt::Window, true);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
    QWidget* w = winreg::create(name, nullptr);
    if (!w) return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sw = m_mdi->addSubWindow(w);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->setObjectName(name + QStringLiteral("_frame"));
    // The frame goes with its window, whoever unloads it.
    connect(w, &QObject::destroyed, sw, [sw] { sw->close(); });
    return w;
}

QWidget* frmMain::showChild(const QString& name)
{
    if (QWidget* w = forms::find(name)) { FormFocus(w); return w; }
    QWidget* w = makeChild(name);
    if (!w) return nullptr;
    forms::add(w, name);
    FormFocus(w);
    return w;
}

QWidget* frmMain::showLikeChild(const QString& name)
{
    if (QWidget* w = forms::find(name)) { FormFocus(w); return w; }
    QWidget* w = winreg::create(name, this);
    if (!w) return nullptr;
    forms::add(w, name);
    w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    FormFocus(w);
    return w;
}

void frmMain::execModal(QWidget* w)
{
    // Loaded while it is shown, so that closing every window reaches it too.
    QPointer<QWidget> guard(w);
    forms::add(w, w->objectName());
    // It opens where it starts, unless it put the keyboard somewhere itself.
    if (!w->focusWidget() || w->focusWidget() == w) startOn(w);
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->exec();
    } else {
        w->setWindowFlag(Qt::Window, true);
        w->setWindowModality(Qt::ApplicationModal);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QEventLoop loop;
        connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        w->show();
        loop.exec();
    }
    delete guard.data();
}

void frmMain::showModal(const QString& name)
{
    if (QWidget* w = winreg::create(name, this)) execModal(w);
}

void frmMain::EditHeadOffice()
{
    QPointer<QWidget> w = winreg::create(QStringLiteral("FrmOffice_save"), this);
    if (!w) return;
    QMetaObject::invokeMethod(w, "SetFormMode", Qt::DirectConnection, Q_ARG(int, 2),
                              Q_ARG(QWidget*, nullptr), Q_ARG(QString, QStringLiteral("1")));
    w->setWindowFlag(Qt::Window, true);
    w->adjustSize();
    const QRect client = m_mdi->geometry();
    const QPoint origin = m_mdi->mapToGlobal(QPoint(0, 0));
    w->move(origin.x() + (client.width() - w->width()) / 2, origin.y() + (client.height() - w->height()) / 2);
    execModal(w);
}

// ---- load, reminder, close ------------------------------------------------

void frmMain::StartUp()
{
    // Step 10: a fresh database still carries the placeholder name of office 1.
    QString office1;
    try {
        office1 = data::OfficeOneName();
    } catch (const AppError&) {
        office1.clear();   // the query layer has shown its own box
    }
    if (office1 == QStringLiteral("벨란Soft(본사)") && winreg::hasFactory(QStringLiteral("FrmOffice_save"))) EditHeadOffice();
    // Step 11.
    CheckSched();
    // Step 12: the start window, its rights check included.
    // Read as the rest of start-up reads settings: the leading number ("3 " is 3).
    const int start = int(LeadingNumber(cfg::Get(QString::fromUtf8(cfg::kStartForm))));
    static const char* starts[] = {nullptr, "mnuEstimate", "mnuSpecification", "mnuTax"};
    if (start >= 1 && start <= 3) {
        const MenuItemDef* it = findMenuItem(u(starts[start]));
        if (it && winreg::hasFactory(u(it->window))) runCommand(*it);
    }
}

void frmMain::CheckSched()
{
    try {
        if (int(LeadingNumber(cfg::Get(QString::fromUtf8(cfg::kSchedNotice)))) != 1) return;
        const QDate today = Today();
        const std::vector<tools::SchedRow> rows = data::SchedRows(today, g_nOfficeCode);
        if (rows.empty()) return;
        const QString text = tools::BuildSchedText(rows, today);
        if (!text.isEmpty()) msg::showBox(text, u(tools::kSchedTitle), msg::vbInformation);
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("CheckSched"), UnitKind::Form, kMainName);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("CheckSched"), UnitKind::Form, kMainName);
    }
}

void frmMain::closeEvent(QCloseEvent* e)
{
    if (m_unloaded) { e->accept(); return; }
    if (!m_bReInstall &&
        AskYesNo(QStringLiteral("프로그램을 종료하시겠습니까?"), QStringLiteral("프로그램 종료"), true) != msg::vbYes) {
        e->ignore();
        return;
    }
    // Unload: every other window first; one that refuses (unsaved work) keeps the program open.
    if (!UnloadFormsExcept(kMainName)) {
        m_bReInstall = false;
        e->ignore();
        return;
    }
    if (mainHooks().FreeMainBG) mainHooks().FreeMainBG(*this);
    if (mainHooks().RegBackUP) mainHooks().RegBackUP();
    m_clock->stop();
    m_unloaded = true;
    e->accept();
}

void frmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (mainHooks().ReDrawMainBG) mainHooks().ReDrawMainBG(*this);
    // pnlUserName sits at the toolbar's right end through the toolbar's spacer.
}

} // namespace shell
