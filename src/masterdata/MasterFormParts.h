#pragma once
// Pieces the master-data windows share: the label panels beside their boxes,
// taking a control in and out of the Tab order, the hourglass pointer.
#include <QString>

class QLabel;
class QWidget;

namespace masterdata {

// A label panel in the teal design colour, which SetFormStyle turns into the
// light-blue label look (blue caption for a required field, "*…").
QLabel* MakeLabelPanel(QWidget* parent, const QString& caption, int widthTwips = 1215);

// Puts a control (and the focus proxy it hands its focus to) in the Tab order
// or takes it out; a control out of the order still takes a click.
void SetTabStop(QWidget* control, bool on);
bool IsTabStop(const QWidget* control);

// The hourglass pointer while a list is read, for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace masterdata
