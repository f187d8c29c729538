// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace veltrano {

namespace {

// Lock files this process holds, by path; their descriptors stay open until
// the process ends.
QMutex heldMutex;
QHash<QString, int> held;

// When the lock file cannot be used (a folder, or another user's file, holds
// its name), an abstract unix socket stands in: its name lives in the
// kernel, not on a disk, so nothing in a folder can block it, and the system
// frees it when the process ends. The name carries the user's id and the
// lock file's path, so it guards exactly what the file would have.
// Returns the bound socket, -1 when another process holds the name, or -2
// when no socket can be made at all.
int bindAbstractSocket(const QString &lockPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -2;
    const QByteArray name =
        QByteArrayLiteral("veltrano-") + QByteArray::number(uint(::getuid())) + '-' +
        QCryptographicHash::hash(QFile::encodeName(lockPath), QCryptographicHash::Sha1).toHex();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays '\0': an abstract name.
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
        return fd;
    const int err = errno;
    ::close(fd);
    return err == EADDRINUSE ? -1 : -2;
}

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
    int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                    0600);
    struct stat st
    {
    };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        const int guard = bindAbstractSocket(path);
        if (guard == -1)
            return false;
        // Neither a file nor a socket: run rather than not at all.
        if (guard >= 0)
            held.insert(path, guard);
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
