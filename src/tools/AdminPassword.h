#pragma once
// The one password rule of the administrator tools (the import of old data,
// the deletion of work documents): the typed text must be the password of the
// administrator "00", compared as the login compares it (letter case kept).
// Each window counts its wrong tries from 0; the third one closes it.
#include <QString>

class QWidget;
class ZRText;

namespace tools {

class AdminPasswordGate {
public:
    explicit AdminPasswordGate(QString wrongText) : m_wrongText(std::move(wrongText)) {}

    // True when the box holds the administrator's password. A wrong one shows
    // the window's message, puts the focus back into the box and is counted;
    // the third closes the window. False, uncounted, when the check could not
    // run (the database client has shown its box).
    bool pass(QWidget* window, ZRText* box);
    int wrongCount() const { return m_wrong; }

private:
    QString m_wrongText;
    int m_wrong = 0;
};

} // namespace tools
