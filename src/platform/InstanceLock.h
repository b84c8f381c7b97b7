#pragma once
// One running instance per user: an exclusive lock on a file in the user's
// config folder. The lock belongs to the open file, so it vanishes with the
// process, also after a crash; no stale lock file can block the next start.
#include <QString>

namespace platform {

class InstanceLock {
public:
    // path: the lock file; empty means the per-user default.
    explicit InstanceLock(const QString& path = QString());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock; false when another holder (another instance) has it.
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    static QString defaultPath();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace platform
