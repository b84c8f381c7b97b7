#pragma once
// The one registry of the program's open windows, by name. A window is
// "loaded" while it is registered and alive; it leaves the registry by itself
// when it is destroyed. Windows opened by name are made by the factories of
// WindowFactories.h; the main window may install a show handler that places
// its child windows inside itself.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace forms {

using ShowHandler = std::function<void(QWidget*)>;

// Registers a loaded window under a name (also its objectName when it has none).
// Registering the same widget again renames it.
void add(QWidget* window, const QString& name);
// The registered name of a window (empty when it is not registered).
QString nameOf(const QWidget* window);

// The loaded window of that name (case ignored), or nullptr.
QWidget* find(const QString& name);
// The loaded window of that name, made by its registered factory (winreg) and
// registered here when it is not loaded (not shown); nullptr when there is none.
QWidget* load(const QString& name);
// Every loaded window, in the order they were registered.
QList<QWidget*> loaded();

// Closes the window (it may refuse in its close handler) and destroys it.
// True when it is gone.
bool unload(QWidget* window);
bool unload(const QString& name);

// How FormFocus shows a window; empty restores the plain top-level form.
void setShowHandler(ShowHandler show);

// How `load` makes a window that is not loaded yet: the main window installs
// one that makes it a child window inside its client area (deleted when it
// closes), as its menu opens windows, so a window opened by name from another
// window lands there too. Without one, `load` makes a plain window through the
// window's factory. The maker answers nullptr when the name has no factory.
using ChildMaker = std::function<QWidget*(const QString& name)>;
void setChildMaker(ChildMaker make);
// Shows a window through the show handler, restores it when minimised and activates it.
void showAndActivate(QWidget* window);

} // namespace forms

// Window routines every window uses.
bool IsFormLoaded(const QString& name);
// Unloads every loaded window whose name differs from the given one (case ignored).
void UnloadFormsExcept(const QString& name);
// Shows the window (loading it when needed), restores it when minimised and
// gives it the focus; failures are reported, never thrown.
void FormFocus(QWidget* window);
QWidget* FormFocus(const QString& name);
