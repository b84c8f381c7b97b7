#pragma once
// Handing a document or a web address to the desktop, which opens it with the
// handler the user chose for its kind.
#include <QString>

class QWidget;

// Opens a path or web address with the desktop's default handler. A failure is
// not reported (the desktop shows its own message when it has one).
void ShellOpen(QWidget* owner, const QString& path);
