#pragma once
// The factories of the windows that the main window opens by name. A subsystem
// registers each of its windows here (at start-up), so the shell opens them
// without knowing their classes, and menu items follow what is registered:
// an item whose window has no factory yet stays disabled.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace winreg {

// Makes a new instance of a window; the parent is the main window's client
// area for child windows and the main window for dialogs.
using Factory = std::function<QWidget*(QWidget* parent)>;

// Where a window opened by name stands: as a child window inside the main
// window's client area (the usual case), or as a top-level window of its own
// (the graph windows, which float beside the main window).
enum class Placement { Child, TopLevel };

// Registers (or replaces) the factory of a window name; names ignore case.
void registerFactory(const QString& name, Factory factory, Placement placement = Placement::Child);
void unregisterFactory(const QString& name);
bool hasFactory(const QString& name);
// The placement registered with the name (Child for a name without a factory).
Placement placementOf(const QString& name);
QStringList registeredNames();

// A new instance with its objectName set to the name; nullptr without a factory.
QWidget* create(const QString& name, QWidget* parent = nullptr);

// Emits changed() whenever a factory is registered or removed.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};
Notifier& notifier();

// Registers a factory for the lifetime of the object (tests' stand-in windows).
class ScopedFactory {
public:
    ScopedFactory(QString name, Factory factory) : m_name(std::move(name)) { registerFactory(m_name, std::move(factory)); }
    ~ScopedFactory() { unregisterFactory(m_name); }
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;
private:
    QString m_name;
};

} // namespace winreg
