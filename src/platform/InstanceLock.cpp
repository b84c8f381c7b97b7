#include "platform/InstanceLock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::InstanceLock(const QString& path) : m_path(path.isEmpty() ? defaultPath() : path) {}

InstanceLock::~InstanceLock() { unlock(); }

QString InstanceLock::defaultPath() { return paths::configPath(QStringLiteral("instance.lock")); }

bool InstanceLock::tryLock()
{
    if (m_fd >= 0) return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // flock locks belong to the open file description: a second open, even in
    // this process, is refused until the first is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::unlock()
{
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
