// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

// Lock files this process holds, by path; their descriptors stay open until
// the process ends.
QMutex heldMutex;
QHash<QString, int> held;

} // namespace

QString SingleInstance::lockFilePath(const QString &name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo dir(runtime);
    if (!runtime.isEmpty() && dir.isAbsolute() && dir.isDir() && dir.isWritable())
        return QDir(runtime).filePath(name + QStringLiteral(".lock"));
    // The temp folder is shared by every user: the name carries the user's id.
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("%1-%2.lock").arg(name).arg(uint(::getuid())));
}

bool SingleInstance::acquire(const QString &name)
{
    const QString path = lockFilePath(name);
    QMutexLocker lock(&heldMutex);
    if (held.contains(path))
        return true;

    // O_NOFOLLOW: in a shared temp folder another user could have planted a
    // link. O_CLOEXEC: a child (the encoder) must not keep the lock alive.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return !busy;
    }
    held.insert(path, fd);
    return true;
}

} // namespace veltrano
