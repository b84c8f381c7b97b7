#pragma once
// The one multiple-document main window: menus, toolbar, status bar, the
// office-1 check, the schedule reminder, the start window, and the closing
// question with the shut-down sequence.
#include <QMainWindow>
#include <functional>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace shell {

struct MenuItemDef;
enum class MenuCmd;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The load sequence once the window shows: office-1 check, reminder, start window.
    void StartUp();

    void EditHeadOffice();
    void CheckSched();

    // Runs a menu item's command as a click would (rights check included).
    void RunMenuItem(const QString& itemName);
    // Runs toolbar button `index` (1-based, as the toolbar's own numbering).
    void RunToolButton(int index);

    QMdiArea* mdiArea() const { return m_mdi; }
    QToolBar* toolbar() const { return Toolbar1; }
    QLabel* userNamePanel() const { return pnlUserName; }
    QAction* menuAction(const QString& name) const;
    QToolButton* toolButton(int index) const;
    QLabel* statusPanel(int n) const;   // 1 to 9

    // A loaded window of the program by name (case ignored), or nullptr.
    QWidget* loadedWindow(const QString& name) const;
    // Unloads every loaded window whose name differs from `name`; false when one refused to close.
    bool UnloadFormsExcept(const QString& name);

    // Items that stay disabled because the window or routine behind them is not there.
    QStringList disabledItems() const;

    bool reInstalling() const { return m_bReInstall; }

    // The caption: company, product, version and home page.
    static QString MainCaption();

    // The weekday panel's text (the Korean abbreviation whatever the system locale).
    static QString WeekdayText(const QDate& date);

public slots:
    void UpdateEnabled();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void updateClock();
    void runCommand(const MenuItemDef& item);
    void runMenuCommand(MenuCmd cmd, const QString& window, const QString& rightsWindow, const QString& rightsCaption,
                 bool closeOthersFirst, int arg);
    void runMenuCommandNow(MenuCmd cmd, const QString& window, const QString& rightsWindow, const QString& rightsCaption,
                           bool closeOthersFirst, int arg);
    bool commandAvailable(MenuCmd cmd, const QString& window) const;
    QWidget* makeChild(const QString& name);
    QWidget* showChild(const QString& name);
    QWidget* showLikeChild(const QString& name);
    void showModal(const QString& name);
    void execModal(QWidget* w);
    void placeWindow(QWidget* w);
    // The keyboard to where a window opening starts.
    void startOn(QWidget* w);
    void runCalculator();
    void runMessenger();
    void runReInstall();
    void fillWindowMenu();
    // The form holding the keyboard focus, or nullptr.
    QWidget* formHoldingFocus() const;
    // Runs a command of this window's after the box being typed in was left.
    void runLeavingBox(const std::function<void()>& command);

    QMdiArea* m_mdi = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* pnlUserName = nullptr;
    QList<QLabel*> m_panels;
    QTimer* m_clock = nullptr;
    QMenu* m_windowMenu = nullptr;
    bool m_bReInstall = false;
    bool m_unloaded = false;
};

// The main window of the run, once the login opened it (nullptr before and after).
frmMain* mainWindow();

// After a successful login: shows the main window maximised, runs its load
// sequence and the message loop until it closes; answers the exit code.
int RunMainWindow();

} // namespace shell
