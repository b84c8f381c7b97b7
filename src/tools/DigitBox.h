#pragma once
// The small digits-only boxes of the schedule windows (year, hours, minutes):
// all text selected when the box is entered, Enter and Down move to the
// next field and Up to the previous, only digits and Backspace are taken, and
// on leaving the text becomes what `onLeave` makes of it. A window switch is
// neither a leaving nor an entering (controls/FocusVisit.h).
#include <QString>
#include <functional>

class QEvent;
class QLineEdit;

namespace tools {

// For an event filter: answers true when the event was consumed.
bool DigitBoxEvent(QLineEdit* box, QEvent* e, const std::function<QString(const QString&)>& onLeave);

} // namespace tools
