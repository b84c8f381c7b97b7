#include "Desktop.h"

#include "AdminLogin.h"
#include "CommandPress.h"

#include "core/AppState.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "grid/SpreadView.h"
#include "shell/MainHooks.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstring>
#include <map>

#include <poll.h>
#include <xcb/xcb.h>

namespace desktop {

namespace {

const char* const kMarkerWindow = "desktopTestMarker";

// Long enough for a machine under load; reached only when something hangs.
constexpr int kPatience = 60000;

QString keyName(Qt::Key k)
{
    static const std::map<int, const char*> names = {
        {Qt::Key_Tab, "Tab"},          {Qt::Key_Backtab, "ISO_Left_Tab"}, {Qt::Key_Return, "Return"},
        {Qt::Key_Enter, "KP_Enter"},   {Qt::Key_Escape, "Escape"},        {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},          {Qt::Key_Up, "Up"},                {Qt::Key_Down, "Down"},
        {Qt::Key_Left, "Left"},        {Qt::Key_Right, "Right"},          {Qt::Key_Space, "space"},
        {Qt::Key_Backspace, "BackSpace"}, {Qt::Key_Delete, "Delete"},     {Qt::Key_Pause, "Pause"},
        {Qt::Key_Alt, "Alt_L"},
    };
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return QStringLiteral("F%1").arg(int(k - Qt::Key_F1) + 1);
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return QString(QChar(k)).toLower();
    const auto it = names.find(int(k));
    return it == names.end() ? QString() : QString::fromLatin1(it->second);
}

QString xName(QKeyCombination k)
{
    QString name = keyName(k.key());
    EXPECT_FALSE(name.isEmpty()) << "no X name for key " << int(k.key());
    const Qt::KeyboardModifiers m = k.keyboardModifiers();
    if (m & Qt::AltModifier) name.prepend(QStringLiteral("alt+"));
    if (m & Qt::ShiftModifier) name.prepend(QStringLiteral("shift+"));
    if (m & Qt::ControlModifier) name.prepend(QStringLiteral("ctrl+"));
    return name;
}

// Runs xdotool and waits for it: what it sends has reached the X server
// when it ends.
void trace(const QString& what)
{
    static const bool on = qEnvironmentVariableIsSet("DESKTOP_TRACE");
    if (on) fprintf(stderr, "%s %s\n", qPrintable(QTime::currentTime().toString(QStringLiteral("ss.zzz"))), qPrintable(what));
}

void xdotool(const QStringList& args)
{
    trace(QStringLiteral("xdotool ") + args.join(QLatin1Char(' ')));
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(kPatience)) << "xdotool did not end";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

QString xdotoolOut(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(kPatience);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

QPoint globalPoint(QWidget* w, QPoint at) { return w->mapToGlobal(at.isNull() ? w->rect().center() : at); }

void pointerTo(QWidget* w, QPoint at)
{
    const QPoint g = globalPoint(w, at);
    xdotool({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())});
}

int iconOf(QMessageBox::Icon i)
{
    switch (i) {
    case QMessageBox::Information: return msg::vbInformation;
    case QMessageBox::Warning: return msg::vbExclamation;
    case QMessageBox::Critical: return msg::vbCritical;
    case QMessageBox::Question: return msg::vbQuestion;
    default: return 0;
    }
}

// Records every message box as it shows and answers it with Return, a key on
// the box, and every other modal window (a calendar), which Escape closes,
// once the window has the activation (the key goes where the focus is).
class BoxWatch : public QObject {
public:
    static BoxWatch& instance()
    {
        static BoxWatch* w = [] {
            auto* b = new BoxWatch(qApp);
            qApp->installEventFilter(b);
            return b;
        }();
        return *w;
    }
    QList<ShownBox> boxes;
    QStringList windows;   // the captions of the other modal windows shown
    QPointer<QWidget> mainWindow;

protected:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !AtX() && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            // What a window manager does once a window has gone: the window
            // under it (its parent's, else the main window) gets the
            // activation back, a moment later.
            auto* gone = static_cast<QWidget*>(o);
            const QPointer<QWidget> under = gone->parentWidget() ? gone->parentWidget()->window() : mainWindow.data();
            QTimer::singleShot(0, qApp, [under] {
                if (under && under->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
                    QApplication::setActiveWindow(under);
            });
        }
        auto* box = qobject_cast<QDialog*>(o);
        if (!box || !box->isModal()) return false;
        if (e->type() == QEvent::Show) {
            if (auto* m = qobject_cast<QMessageBox*>(box)) boxes.append({m->windowTitle(), m->text(), iconOf(m->icon())});
            else windows.append(box->windowTitle());
            // Offscreen no window manager hands the new window the
            // activation: done here as one would, before the key.
            if (!AtX()) {
                const QPointer<QDialog> b(box);
                QTimer::singleShot(0, box, [this, b] {
                    if (!b || !b->isVisible()) return;
                    if (QApplication::activeWindow() == b) answerSoon(b);
                    else b->activateWindow();
                });
            }
        } else if (e->type() == QEvent::WindowActivate) {
            answerSoon(box);
        }
        return false;
    }

private:
    void answerSoon(QDialog* box)
    {
        if (box->property("answering").toBool()) return;
        box->setProperty("answering", true);
        const QPointer<QDialog> b(box);
        const bool message = qobject_cast<QMessageBox*>(box);
        QTimer::singleShot(0, box, [b, message] {
            if (!b || !b->isVisible()) return;
            if (AtX()) xdotool({QStringLiteral("key"), message ? QStringLiteral("Return") : QStringLiteral("Escape")});
            // Offscreen, to the window as the desktop hands it a key.
            else QTest::keyClick(b->windowHandle(), message ? Qt::Key_Return : Qt::Key_Escape);
        });
    }
};

// A change of a property of the program's own window, asked of the X server
// after the keys and the mouse sent: the event that tells it comes after
// theirs, whatever window holds the keyboard or blocks the others.
class XMarker : public QAbstractNativeEventFilter {
public:
    static XMarker& instance()
    {
        static XMarker* m = [] {
            auto* x = new XMarker;
            qApp->installNativeEventFilter(x);
            return x;
        }();
        return *m;
    }

    void passThrough()
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* c = x11->connection();
        if (!m_atom) {
            static const char name[] = "TRADEDOCS_DESKTOP_TEST_MARKER";
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
            ASSERT_NE(r, nullptr);
            m_atom = r->atom;
            free(r);
        }
        if (!m_window) {
            // A window of its own that nobody shows (the tests' clean-up
            // leaves it alone).
            m_window = new QWidget;
            m_window->setObjectName(QString::fromLatin1(kMarkerWindow));
            m_window->setAttribute(Qt::WA_DontShowOnScreen);
            m_id = xcb_window_t(m_window->winId());
        }
        const quint32 n = ++m_sent;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_id, m_atom, XCB_ATOM_CARDINAL, 32, 1, &n);
        xcb_flush(c);
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_seen >= m_sent; }, kPatience)) << "the marker never came back";
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
        if (m_atom && p->atom == m_atom && m_id && p->window == m_id) m_seen = m_sent;
        return false;
    }

private:
    xcb_atom_t m_atom = 0;
    QPointer<QWidget> m_window;
    xcb_window_t m_id = 0;
    quint32 m_sent = 0, m_seen = 0;
};

// The window manager has dealt with everything the X server gave it so far.
// A press of the mouse on a window reaches the program only through the
// window manager: openbox holds the pointer with a grab of its own on every
// window it manages (a press there focuses and raises the window), and lets
// the press go on to the window once it has run, so that on a loaded machine
// the press and the release behind it come seconds after they were sent, and
// after any key sent next. Asked for a window's frame extents, the window
// manager answers by setting them on that window; as it works through its
// events in order, the answer comes once it has let earlier presses go. The
// question and the answer go over a connection of their own, so that the
// program's events stay unread until the test settles them.
class WindowManager {
public:
    static WindowManager& instance()
    {
        static WindowManager wm;
        return wm;
    }

    void catchUp()
    {
        if (!m_present) return;
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = m_window;
        ask.type = m_request;
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
        xcb_flush(m_c);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                const bool answer = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
                                    && reinterpret_cast<xcb_property_notify_event_t*>(e)->window == m_window
                                    && reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == m_extents;
                free(e);
                if (answer) return;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            ASSERT_GT(left.count(), 0) << "the window manager never answered";
            ASSERT_EQ(xcb_connection_has_error(m_c), 0) << "the connection to the X server broke";
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, int(left.count()));
        }
    }

private:
    WindowManager()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            ADD_FAILURE() << "no connection to the X server";
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_request = atom("_NET_REQUEST_FRAME_EXTENTS");
        m_extents = atom("_NET_FRAME_EXTENTS");
        // At a display without a window manager nothing holds a press.
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, m_root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        m_present = r && xcb_get_property_value_length(r) > 0;
        free(r);
        if (!m_present) return;
        // A window nobody shows, whose frame extents are asked for.
        m_window = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
    }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        free(r);
        return a;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0, m_window = 0;
    xcb_atom_t m_request = 0, m_extents = 0;
    bool m_present = false;
};

// The left button at w (xdotool's click, mousedown or mouseup), once the
// window manager has let it through: the user's next move (a key) comes
// after it, as at a desktop.
void mouseAt(QWidget* w, QPoint at, const QString& action)
{
    pointerTo(w, at);
    xdotool({action, QStringLiteral("1")});
    WindowManager::instance().catchUp();
}

bool quiet(QWidget* main)
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
           && (!main || QApplication::activeWindow() == main->window());
}

// Each time the program was taken for left (no window of it active).
int g_programLeft = 0;

void watchProgramLeft()
{
    static const bool on = [] {
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState s) {
            if (s != Qt::ApplicationActive) ++g_programLeft;
        });
        return true;
    }();
    (void)on;
}

} // namespace

bool AtX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

void Hands::key(QKeyCombination k)
{
    if (AtX()) return xdotool({QStringLiteral("key"), xName(k)});
    // An open pop-up (a menu, a dropped list) takes the keyboard, as it does on a desktop.
    QWidget* at = QApplication::activePopupWidget();
    if (at && at->focusWidget()) at = at->focusWidget();
    if (!at) at = QApplication::focusWidget();
    if (!at) at = QApplication::activeWindow();
    ASSERT_NE(at, nullptr) << "no window takes the key";
    // Alt alone comes held, as the desktop reports the key of a modifier.
    const Qt::KeyboardModifiers held = k.key() == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
    QTest::keyClick(at, k.key(), k.keyboardModifiers() | held);
}

void Hands::type(const QString& text)
{
    for (const QChar c : text) key(QKeyCombination(Qt::Key(c.toUpper().unicode())));
}

void Hands::click(QWidget* w, QPoint at)
{
    if (!AtX()) return testsupport::desktopClick(w, at);
    mouseAt(w, at, QStringLiteral("click"));
}

void Hands::press(QWidget* w, QPoint at)
{
    if (!AtX()) return testsupport::desktopPress(w, at);
    mouseAt(w, at, QStringLiteral("mousedown"));
}

void Hands::release(QWidget* w, QPoint at)
{
    if (!AtX()) return testsupport::desktopRelease(w, at);
    mouseAt(w, at, QStringLiteral("mouseup"));
}

void Hands::hover(QWidget* w, QPoint at)
{
    if (!AtX()) {
        QTest::mouseMove(w, at.isNull() ? w->rect().center() : at);
        return;
    }
    pointerTo(w, at);
    WindowManager::instance().catchUp();
}

void TypeIn(QLineEdit* box, const QList<QKeyCombination>& start, const QString& text)
{
    QWidget* window = box->window();
    if (QApplication::focusWidget() != box) {
        Hands::click(box);
        Settle(window);
    }
    ASSERT_EQ(QApplication::focusWidget(), box)
        << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    for (QKeyCombination k : start) Hands::key(k);
    Hands::type(text);
    Settle(window);
}

void WaitForDroppedList(QKeyCombination again)
{
    watchProgramLeft();
    const auto dropped = [] { return QApplication::activePopupWidget() != nullptr; };
    for (int drop = 1;; ++drop) {
        const int left = g_programLeft;
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropped() || g_programLeft > left; }, kPatience)) << "the list did not drop open";
        if (QWidget* list = QApplication::activePopupWidget()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(list, kPatience)) << "the dropped list never came on the screen";
            // Every event of the list's opening (the keyboard taken) handled.
            if (AtX()) XMarker::instance().passThrough();
            QApplication::processEvents();
            if (dropped()) return;
        }
        ASSERT_GT(g_programLeft, left) << "the list closed by itself";
        ASSERT_LT(drop, 3) << "the desktop closed the list each time it dropped";
        ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, kPatience))
            << "the program was not given back the activation";
        fprintf(stderr, "The desktop closed the dropped list (the program taken for left); dropped again.\n");
        Hands::key(again);
    }
}

void Settle(QWidget* main)
{
    trace(QStringLiteral("settle"));

    // The window manager first lets go of any press it still holds; then
    // every event the X server made of the keys and the mouse sent so far
    // comes before the marker: once it is handed out, they have been too,
    // and what they set going (a box answered on the way) has run.
    if (AtX()) {
        WindowManager::instance().catchUp();
        XMarker::instance().passThrough();
    }
    // The boxes answered, the activation back with the main window (the
    // window manager gives it back once a box has gone).
    for (int round = 1;; ++round) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return quiet(main); }, kPatience))
            << "still busy: " << (QApplication::activeModalWidget() ? "a modal window" : "")
            << (QApplication::activeWindow() ? "" : " no active window");
        // What that posted.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // A window that closed on the way (a box answered, a pick made) has
        // the window manager move the focus after it, which on a loaded
        // machine comes later: once the window manager has answered, its
        // moves are made, and the X server's events of them come before the
        // marker. Settled when the main window still holds the activation
        // after that; a window manager that keeps moving it is a failure.
        if (!AtX()) break;
        WindowManager::instance().catchUp();
        XMarker::instance().passThrough();
        if (quiet(main) || round == 3) break;
    }
    EXPECT_TRUE(quiet(main)) << "not settled: " << (QApplication::activeModalWidget() ? "a modal window" : "")
                             << (QApplication::activePopupWidget() ? " a pop-up" : "")
                             << (QApplication::activeWindow() ? "" : " no active window");
    trace(QStringLiteral("settled"));
}

OtherProgram::OtherProgram()
{
    if (!AtX()) {
        m_offscreen = std::make_unique<QWidget>();
        m_offscreen->setWindowTitle(QStringLiteral("other"));
        m_offscreen->resize(200, 100);
        return;
    }
    m_process = std::make_unique<QProcess>();
    m_process->start(QStringLiteral("xlogo"), {QStringLiteral("-title"), QStringLiteral("desktop-other-program"),
                                               QStringLiteral("-geometry"), QStringLiteral("160x120+1000+800")});
    EXPECT_TRUE(m_process->waitForStarted(kPatience));
    m_window = xdotoolOut({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--name"), QStringLiteral("^desktop-other-program$")})
                   .section(QLatin1Char('\n'), 0, 0);
    EXPECT_FALSE(m_window.isEmpty());
}

OtherProgram::~OtherProgram()
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(kPatience);
    }
}

void OtherProgram::comeForward()
{
    if (!AtX()) {
        m_offscreen->show();
        QApplication::setActiveWindow(m_offscreen.get());
    } else {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeWindow() || QApplication::activeWindow() == m_offscreen.get(); },
                                kPatience));
    QApplication::processEvents();
}

void OtherProgram::goBackTo(QWidget* main)
{
    if (!AtX()) {
        m_offscreen->hide();
        QApplication::setActiveWindow(main->window());
    } else {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(main->window()->winId())});
    }
    Settle(main);
}

void TypeIntoCell(QWidget* main, spread::SpreadView* grid, int col, int row, const QString& text)
{
    spread::Spread& sheet = grid->spread();
    const QRect cell = grid->visualRect(sheet.index(row - 1, col - 1));
    ASSERT_TRUE(cell.isValid());
    Hands::click(grid->viewport(), cell.center());
    Settle(main);
    ASSERT_EQ(sheet.activeCol(), col);
    ASSERT_EQ(sheet.activeRow(), row);
    Hands::type(text);
    Settle(main);
    ASSERT_NE(grid->editor(), nullptr);
    ASSERT_EQ(grid->editor()->text(), text.toLower());
    ASSERT_EQ(QApplication::focusWidget(), grid->editor());
}

void DesktopTest::SetUp()
{
    watchProgramLeft();
    clearBoxes();
    // The program's own boxes, not the tests' scripted answers.
    msg::setPresenter(nullptr);
    ASSERT_TRUE(DBInit(testsupport::TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
    // Office 1 named: the start does not open its editor.
    db.execText(QStringLiteral("UPDATE office SET compname = '본사', compsn = '123-45-67890' WHERE code = 1"));
    shell::mainHooks() = shell::MainHooks{};
    shell::mainHooks().PassAuthority = &::PassAuthority;
    ASSERT_NO_FATAL_FAILURE(testsupport::LogInAdmin());
    m_main = new shell::frmMain;
    // Offscreen the screen is smaller than the X display's: the main window
    // gets the size it has there, so that every control lies inside it.
    if (AtX()) {
        m_main->showMaximized();
    } else {
        m_main->resize(1280, 1000);
        m_main->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main));
    BoxWatch::instance().mainWindow = m_main.data();
    if (AtX()) xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(m_main->winId())});
    else QApplication::setActiveWindow(m_main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main, kPatience));
    m_main->StartUp();
    Settle(m_main);
    // The tests open the windows they use.
    m_main->mdiArea()->closeAllSubWindows();
    Settle(m_main);
    clearBoxes();
}

void DesktopTest::TearDown()
{
    m_inFront.reset();
    if (m_main) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != m_main.data() && !qobject_cast<QMenu*>(w) && w->objectName() != QLatin1String(kMarkerWindow))
                w->deleteLater();
        m_main->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_main.data();
    }
    shell::mainHooks() = shell::MainHooks{};
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DBClose();
}

QWidget* DesktopTest::openByMenu(const QString& item, const QString& windowName)
{
    QAction* a = m_main->menuAction(item);
    EXPECT_NE(a, nullptr) << item.toStdString();
    if (!a) return nullptr;
    a->trigger();
    Settle(m_main);
    return forms::find(windowName);
}

const QList<ShownBox>& DesktopTest::boxes() const { return BoxWatch::instance().boxes; }

QStringList DesktopTest::boxTexts() const
{
    QStringList out;
    for (const ShownBox& b : boxes()) out << b.text;
    return out;
}

void DesktopTest::clearBoxes()
{
    BoxWatch::instance().boxes.clear();
    BoxWatch::instance().windows.clear();
}

QStringList DesktopTest::windowsShown() const { return BoxWatch::instance().windows; }

void DesktopTest::showInFront(QWidget* w, OtherProgram& other)
{
    m_inFront.reset(w);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, kPatience));
    other.goBackTo(w);
    EXPECT_EQ(QApplication::activeWindow(), w)
        << "the active window is " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
}

QAction* DesktopTest::windowMenu()
{
    for (QAction* a : m_main->menuBar()->actions())
        if (a->text().contains(QStringLiteral("(&W)"))) return a;
    ADD_FAILURE() << "no Window menu";
    return nullptr;
}

void DesktopTest::closeMenu()
{
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kPatience)) << "no menu opened";
    escape();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kPatience)) << "the menu stayed";
    if (qobject_cast<QMenuBar*>(QApplication::focusWidget())) escape();
}

void DesktopTest::escape()
{
    // (Offscreen to the window as the desktop hands it a key: the menu takes
    // its keys while it is open.)
    if (AtX()) return Hands::key(Qt::Key_Escape);
    QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : m_main->window();
    QTest::keyClick(to->windowHandle(), Qt::Key_Escape);
}

} // namespace desktop
