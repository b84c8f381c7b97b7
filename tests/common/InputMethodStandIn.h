#pragma once
// The desktop's input method, as the tests' stand-in for it: a syllable
// being composed shows as a pre-edit in the control with the keyboard focus,
// and is given to that control (committed) where a desktop input method gives
// it: before a key that is not a letter (a digit, Space, Tab, Enter, an
// F-key, a key with Ctrl or Alt), when the focus is about to move (the
// toolkit asks it then), on a click in the text being composed, and when the
// program asks for it. A letter typed meanwhile goes on with the composition.
// The composition is dropped when the program resets the input method.
// Every test binary runs with it (TestRun).
#include <QString>

class QObject;

namespace testsupport::ime {

// Starts composing `syllable` in the control with the focus: its pre-edit.
void Compose(const QString& syllable);
// What is being composed and not yet given ("" when nothing).
QString Composing();
// Whether the stand-in is the application's input method.
bool Active();

} // namespace testsupport::ime
