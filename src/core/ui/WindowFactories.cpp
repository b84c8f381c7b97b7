/*
 * Keeps window factories in one table and makes windows from it by name. Keys are lower-cased for
 * lookup, while the entry holds the registered spelling. Registering a factory, or removing an
 * existing one, emits changed() after the table has been updated.
 */
#include "core/ui/WindowFactories.h"

#include <QMap>
#include <QWidget>

namespace winreg {

namespace {
struct Entry {
    QString name;   // as registered, used as the objectName
    Factory factory;
    Placement placement = Placement::Child;
};
// Built on first use, so that registrations made during static initialisation find a table.
QMap<QString, Entry>& table()
{
    static QMap<QString, Entry> t;
    return t;
}
}

Notifier& notifier()
{
    static Notifier n;
    return n;
}

void registerFactory(const QString& name, Factory factory, Placement placement)
{
    table().insert(name.toLower(), Entry{name, std::move(factory), placement});
    emit notifier().changed();
}

void unregisterFactory(const QString& name)
{
    if (table().remove(name.toLower()) > 0) emit notifier().changed();
}

bool hasFactory(const QString& name)
{
    auto it = table().constFind(name.toLower());
    return it != table().constEnd() && it->factory;
}

Placement placementOf(const QString& name)
{
    auto it = table().constFind(name.toLower());
    return it == table().constEnd() ? Placement::Child : it->placement;
}

QStringList registeredNames()
{
    QStringList names;
    // The map is ordered by its lower-case keys, so the names come out sorted without regard to
    // case.
    for (const auto& e : table()) names << e.name;
    return names;
}

QWidget* create(const QString& name, QWidget* parent)
{
    auto it = table().constFind(name.toLower());
    if (it == table().constEnd() || !it->factory) return nullptr;
    QWidget* w = it->factory(parent);
    // Set after construction, so it replaces a name the window gave itself, and it has the
    // registered spelling, not the caller's.
    if (w) w->setObjectName(it->name);
    return w;
}

} // namespace winreg
