#include "shell/ProgramApplication.h"

#include "controls/CommandGate.h"

#include <QWidget>

namespace shell {

namespace {

QString nameOf(const QObject* o)
{
    if (!o) return QStringLiteral("?");
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

} // namespace

void ReportSlippedFailure(QObject* receiver, const AppError& err)
{
    const auto* w = qobject_cast<const QWidget*>(receiver);
    ReportError(err, nameOf(receiver), UnitKind::Form, nameOf(w ? w->window() : receiver));
}

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Every window's commands read their boxes after the box being typed in is left.
    commandgate::Install();
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverTrapped(receiver, [&] { return QApplication::notify(receiver, event); });
}

} // namespace shell
