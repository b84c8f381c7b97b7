/*
 * Opens the program's windows one after another on a database of wide values and hands each to the
 * caller's look function, which does the checking. SetUp fills the database, sets the login
 * globals and registers the windows; names registered earlier are kept in `before`, and both walks
 * skip them. One walk makes windows straight from their factories, the other through the main
 * window's menu and toolbar commands. Both press the query buttons, let events run before looking,
 * and close modal windows from a timer. TearDown puts back the font, factories and hooks and
 * closes the connection.
 */
#include "RegisteredWindows.h"

#include "estimates/FrmSlip_esti.h"
#include "shell/AppMain.h"
#include "shell/MenuTable.h"
#include "shell/frmMain.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QFontDatabase>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace testsupport;

namespace shelltest {

// The rows hang together by their codes: customer 888888 and the price of product 888888 belong to
// office 1, the office SetUp logs in to, while office 8888 is only there to be listed. The
// two-argument arg() fills every place of a marker, so one telephone number lands in telno1, fax
// and hpno alike.
void AddWidestRows(TestDb& db, const QString& today)
{
    const QString biz = QStringLiteral("888-88-88888");
    const QString tel = QStringLiteral("0505-8888-8888");
    db.execText(QStringLiteral("INSERT INTO office (code, compname, ceoname, compsn, telno1, fax, hpno) VALUES "
                               "(8888, '한국상사', '홍길동', '%1', '%2', '%2', '%2')").arg(biz, tel));
    db.execText(QStringLiteral("INSERT INTO customer (code, ocode, compname, ceoname, compsn, telno1, fax, hpno, part, regdate) VALUES "
                               "('888888', 1, '한국상사', '홍길동', '%1', '%2', '%2', '%2', 1, '%3')").arg(biz, tel, today));
    // There is no WHERE, so customers already in the fresh database get their alias as well.
    db.execText(QStringLiteral("UPDATE customer SET compalias = compname"));
    db.execText(QStringLiteral("INSERT INTO pclass (code, name) VALUES ('8888', '사무용품')"));
    db.execText(QStringLiteral("INSERT INTO product_m (code, code2, classcode, name, norm, unit, regdate) VALUES "
                               "('888888', '8888888888', '0001', '복사용지', 'A4', 'BOX', '%1')").arg(today));
    db.execText(QStringLiteral("INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('888888', 1, 88888, 99999)"));
    // One code serves the sale, the tax invoice and the estimate. forEachWindow loads its
    // documents by the same literal, so the two must be changed together.
    const QString docCode = QStringLiteral("888888008888");
    db.execText(QStringLiteral("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', 1, '888888', '%2')").arg(docCode, today));
    db.execText(QStringLiteral("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                               "('%1', 1, '복사용지', 'BOX', 1, 1000, 1000, 100)").arg(docCode));
    db.execText(QStringLiteral("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, ccode, issuedate) VALUES "
                               "('%1', 888888, 888, 888, 1, '888888', '%2')").arg(docCode, today));
    db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) VALUES "
                               "('%1', 1, '복사용지', 1, 1000, 1000, 100)").arg(docCode));
    db.execText(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, title, amount) VALUES "
                               "('%1', 1, '888888', '%2', '견적', 1000)").arg(docCode, today));
    db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pcode, pname, qnt, price, amount) VALUES "
                               "('%1', 1, '888888', '복사용지', 1, 1000, 1000)").arg(docCode));
}

// Climbs from the control towards `top` and stops at the nearest widget with a name, so the result
// has a single part: an unnamed viewport inside "lstA" gives "lstA". If nothing below `top` has a
// name, the class of `w` itself is used, such as "QLabel"; `w` must therefore not be null.
QString ControlPath(const QWidget* w, const QWidget* top)
{
    QStringList parts;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        if (!p->objectName().isEmpty()) { parts.prepend(p->objectName()); break; }
    if (parts.isEmpty()) parts << QString::fromLatin1(w->metaObject()->className());
    return parts.join(QLatin1Char('/'));
}

// isVisibleTo asks whether the control would show if `top` did, so the answer does not depend on
// `top` being on screen.
bool ShownIn(const QWidget* w, const QWidget* top) { return w->isVisibleTo(top) && w->width() > 0 && w->height() > 0; }

namespace {

// Lists and reports fill when asked: their query button is pressed.
void pressQuery(QWidget* w)
{
    // Query buttons that are disabled or on a hidden page are passed over. click() runs the query
    // before it returns, including any modal window the query opens.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text().startsWith(QStringLiteral("조회")) && b->isVisible() && b->isEnabled()) b->click();
}

// With TEXTROOM_SHOTS=<folder>, a picture of the window as <file>.png there.
void keepPicture(QWidget* w, const QString& file)
{
    if (w && qEnvironmentVariableIsSet("TEXTROOM_SHOTS"))
        w->grab().save(qEnvironmentVariable("TEXTROOM_SHOTS") + QLatin1Char('/') + file + QStringLiteral(".png"));
}

} // namespace

// Each window is made without a parent, shown, queried, looked at and deleted before the next is
// made. It is held by a QPointer because it may close and delete itself on the way; the checks of
// `w` then skip what is left to do with it.
void RegisteredWindows::forEachWindow(const std::function<void(const QString& name, QWidget* w)>& look, QStringList& report)
{
    const QString doc = QStringLiteral("888888008888");
    // The casts are unchecked: they rely on the factory of each name making exactly that class.
    const QHash<QString, std::function<void(QWidget*)>> loaders = {
        {QStringLiteral("FrmSlip_sale"), [&](QWidget* w) { static_cast<statements::FrmSlip_sale*>(w)->LoadSale(doc); }},
        {QStringLiteral("FrmSlip_tax"), [&](QWidget* w) { static_cast<taxinvoice::FrmSlip_tax*>(w)->LoadTax(doc); }},
        {QStringLiteral("FrmSlip_esti"), [&](QWidget* w) { static_cast<estimates::FrmSlip_esti*>(w)->DispData(doc); }},
    };
    // Windows that open another over themselves (the customer list opens its
    // edit window on an empty table): each is looked at, then closed.
    QTimer modals;
    // A modal window runs its own event loop and holds up the walk until it closes, but the timer
    // still fires inside that loop. One tick handles just the active modal window, so stacked ones
    // go from the top down.
    QObject::connect(&modals, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            look(QStringLiteral("(modal) ") + m->objectName(), m);
            m->close();
        }
    });
    modals.start(20);
    for (const QString& name : winreg::registeredNames()) {
        if (before.contains(name, Qt::CaseInsensitive)) continue;
        // Boxes told by the previous window must not be counted against this one.
        presenter().reset();
        QPointer<QWidget> w = winreg::create(name, nullptr);
        if (!w) { report << name + QStringLiteral(": not made"); continue; }
        forms::add(w, name);
        // A window that opens maximised is looked at in its restored size,
        // which a smaller screen gives it.
        w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
        w->show();
        QApplication::processEvents();
        // Events run before the press, so that the buttons are laid out and visible, and again
        // after it, so that the filled list is what gets looked at.
        pressQuery(w);
        QApplication::processEvents();
        if (w) look(name, w);
        // The document windows once more with the document of the widest values.
        if (w && loaders.contains(name)) {
            loaders.value(name)(w);
            QApplication::processEvents();
            look(name + QStringLiteral(" (document shown)"), w);
        }
        keepPicture(w, name);
        // The window is unloaded from the form registry while it still exists. If it is already
        // gone, data() is null and the delete does nothing.
        forms::unload(w);
        delete w.data();
        QApplication::processEvents();
    }
}

// Runs on a main window of its own under replaced hooks. Commands are gathered first and run
// afterwards, and a window that several commands open is looked at once for each of them.
void RegisteredWindows::forEachChildInMain(const std::function<void(const QString& name, QWidget* w)>& look,
                                           QStringList& report)
{
    // These are the hooks as they stand after registration, unlike the fixture's `saved`, which
    // holds those from before it.
    const shell::MainHooks hooks = shell::mainHooks();
    shell::mainHooks() = shell::MainHooks{};
    shell::mainHooks().PassAuthority = [](const QString&, const QString&) { return true; };
    // A window that opens another over itself at its opening gets it closed.
    QTimer modals;
    QObject::connect(&modals, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    modals.start(20);
    QPointer<shell::frmMain> main = new shell::frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    main->showMaximized();
    QApplication::processEvents();

    // The commands of the menus and the toolbar that open a child window.
    QList<std::pair<QString, std::function<void()>>> commands;
    // The name is copied into the command, since it runs after this loop has ended; `main` is
    // captured by reference and outlives the list's use.
    for (const shell::MenuItemDef& it : shell::menuItems())
        if (it.cmd == shell::MenuCmd::Child)
            commands.append({QString::fromUtf8(it.window), [&main, name = QString::fromUtf8(it.name)] { main->RunMenuItem(name); }});
    // Only buttons that name no menu item are taken; the others are left to the loop over the
    // menus.
    for (const shell::ToolButtonDef& b : shell::toolButtons())
        if (*b.item == 0 && b.cmd == shell::MenuCmd::Child)
            commands.append({QString::fromUtf8(b.window), [&main, index = b.index] { main->RunToolButton(index); }});

    for (const auto& [name, run] : commands) {
        // A command whose window has no factory is passed over without a line in the report.
        if (!winreg::hasFactory(name) || before.contains(name, Qt::CaseInsensitive)) continue;
        presenter().reset();
        run();
        QApplication::processEvents();
        QPointer<QWidget> w = main ? main->loadedWindow(name) : nullptr;
        // Being loaded is not enough: the parent must be an MDI frame, so a window that opened
        // beside the main window is reported too.
        if (!w || !qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            report << name + QStringLiteral(": not opened as a child of the main window");
            continue;
        }
        pressQuery(w);
        QApplication::processEvents();
        if (w) look(name + QStringLiteral(" (in the main window)"), w);
        keepPicture(w, name + QStringLiteral("_main"));
        forms::unload(w);
        delete w.data();
        QApplication::processEvents();
    }
    // The main window goes before the hooks are put back, so it lives wholly under the replaced
    // ones.
    delete main.data();
    QApplication::processEvents();
    shell::mainHooks() = hooks;
}

void RegisteredWindows::SetUp()
{
    AddWidestRows(db, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
    g_sUserCode = QStringLiteral("00");
    g_sLoginID = QStringLiteral("ADMIN");
    g_nOfficeCode = 1;
    // Names and hooks are noted before RegisterProgramWindows. Taken after it, `before` would hold
    // every window, the walks would skip them all and TearDown would unregister none.
    before = winreg::registeredNames();
    saved = shell::mainHooks();
    shell::RegisterProgramWindows();
    appFont = QApplication::font();
    // The program sets no font of its own: the platform's default.
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void RegisteredWindows::TearDown()
{
    QApplication::setFont(appFont);
    // Only factories added since SetUp are removed; those registered earlier stay for other tests.
    for (const QString& n : winreg::registeredNames())
        if (!before.contains(n, Qt::CaseInsensitive)) winreg::unregisterFactory(n);
    shell::mainHooks() = saved;
    DBClose();
}

} // namespace shelltest
