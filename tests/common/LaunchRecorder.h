#pragma once
// Records what the program hands to the desktop (programs, files, pages)
// instead of starting anything; every launch answers as started.
#include "platform/Launcher.h"

#include <QList>

namespace testsupport {

class LaunchRecorder {
public:
    LaunchRecorder()
    {
        launcher::setStandIn([this](const launcher::Request& r) {
            requests.append(r);
            return true;
        });
    }
    ~LaunchRecorder() { launcher::setStandIn(nullptr); }
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;
    QList<launcher::Request> requests;
};

} // namespace testsupport
