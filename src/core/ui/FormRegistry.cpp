/*
 * Keeps the list of open windows by name and opens, shows and closes them through it. Entries hold
 * QPointers, so a destroyed window turns null by itself and prune() drops its entry later. load()
 * finds or makes a window, showAndActivate() puts it on screen, and unload() closes and deletes
 * it. The FormFocus functions wrap these and report exceptions derived from std::exception instead
 * of passing them on. The list and both installed handlers live in one static Registry.
 */
#include "core/ui/FormRegistry.h"
#include "core/AppError.h"
#include "core/ui/WindowFactories.h"

#include <QPointer>
#include <QWidget>

namespace forms {
namespace {

struct Entry {
    QPointer<QWidget> window;
    QString name;
};

struct Registry {
    QList<Entry> entries;
    ShowHandler show;
    ChildMaker makeChild;

    void prune()
    {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.window.isNull(); }),
                      entries.end());
    }
};

Registry& reg()
{
    static Registry r;
    return r;
}

} // namespace

void add(QWidget* window, const QString& name)
{
    if (!window) return;
    Registry& r = reg();
    r.prune();
    // An objectName the window already has is kept, though the registry name may differ.
    if (window->objectName().isEmpty()) window->setObjectName(name);
    for (Entry& e : r.entries)
        if (e.window == window) {
            e.name = name;
            return;
        }
    r.entries.append(Entry{window, name});
}

QString nameOf(const QWidget* window)
{
    for (const Entry& e : reg().entries)
        if (e.window == window) return e.name;
    return QString();
}

QWidget* find(const QString& name)
{
    Registry& r = reg();
    r.prune();
    for (const Entry& e : r.entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) return e.window;
    return nullptr;
}

QWidget* load(const QString& name)
{
    if (QWidget* w = find(name)) return w;
    QWidget* w = reg().makeChild ? reg().makeChild(name) : winreg::create(name, nullptr);
    // A window that came with its own objectName is registered under that instead of the requested
    // name.
    if (w) add(w, w->objectName().isEmpty() ? name : w->objectName());
    return w;
}

QList<QWidget*> loaded()
{
    Registry& r = reg();
    r.prune();
    // The list is a copy, so callers can unload windows while going through it.
    QList<QWidget*> out;
    for (const Entry& e : r.entries) out.append(e.window);
    return out;
}

bool unload(QWidget* window)
{
    // A null window counts as gone, so unloading a name that is not loaded answers true.
    if (!window) return true;
    QPointer<QWidget> guard(window);
    if (!window->close() && guard) return false;   // the window's close handler refused
    delete guard.data();                           // also when it deleted itself on close
    reg().prune();
    return true;
}

bool unload(const QString& name) { return unload(find(name)); }

void setShowHandler(ShowHandler show) { reg().show = std::move(show); }

void setChildMaker(ChildMaker make) { reg().makeChild = std::move(make); }

void showAndActivate(QWidget* w)
{
    if (!w) return;
    if (reg().show) {
        reg().show(w);
    } else {
        if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
    }
    // The plain branch has done this already; the repeat covers a show handler that left the
    // window minimised.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

} // namespace forms

bool IsFormLoaded(const QString& name) { return forms::find(name) != nullptr; }

void UnloadFormsExcept(const QString& name)
{
    // Unloading one window may destroy another (an owned child window): hold guards.
    QList<QPointer<QWidget>> all;
    for (QWidget* w : forms::loaded()) all.append(w);
    // A window that refuses to close stays open and the loop goes on to the next.
    for (const QPointer<QWidget>& w : all)
        if (w && forms::nameOf(w).compare(name, Qt::CaseInsensitive) != 0) forms::unload(w);
}

void FormFocus(QWidget* window)
{
    try {
        // Thrown so that a null window takes the same reporting path as other failures.
        if (!window) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        forms::showAndActivate(window);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("FormFocus"), UnitKind::Module, QStringLiteral("modFrmCtrl"));
    }
}

QWidget* FormFocus(const QString& name)
{
    QWidget* w = nullptr;
    try {
        w = forms::load(name);
        if (!w) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("FormFocus"), UnitKind::Module, QStringLiteral("modFrmCtrl"));
        return nullptr;
    }
    // The widget overload reports its own failures, so w is returned even when activating it
    // failed.
    FormFocus(w);
    return w;
}
