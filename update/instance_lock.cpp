/*
 * Opens or creates the lock file and takes an exclusive flock without waiting. On any failure fd_
 * stays -1, which Acquired reports.
 */
#include "instance_lock.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString InstanceLock::PathFor(const QString& productName) {
    QString name = productName + QStringLiteral("智能升级程序");
    // A slash in the product name would otherwise point the path into a subfolder of the temporary
    // folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir::tempPath() + QLatin1Char('/') + name.left(80) + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(const QString& productName) {
    const int fd = ::open(QFile::encodeName(PathFor(productName)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}
