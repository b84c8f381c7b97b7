#pragma once
// The program's application object. Every window path traps what its reads
// and writes raise and tells it in the window's own words; should one ever
// slip past (a read of a path nobody thought could fail), the event that ran
// it ends with the report line in a box instead of ending the program with the
// user's unsaved work in the other windows.
#include "core/AppError.h"

#include <QApplication>

namespace shell {

// Tells a failure raised by the delivery of an event to receiver: the report
// line, naming the receiver and its window.
void ReportSlippedFailure(QObject* receiver, const AppError& err);

// Runs deliver (the delivery of one event to receiver): an AppError it raises
// is told (ReportSlippedFailure) and the event counts as handled. Anything
// else goes on as raised. Every event passes here: nothing is allocated.
template <class Deliver>
bool DeliverTrapped(QObject* receiver, Deliver&& deliver)
{
    try {
        return deliver();
    } catch (const AppError& err) {
        ReportSlippedFailure(receiver, err);
        return true;
    }
}

class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace shell
