// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/folderlock.h"

#include "platform/partfilename.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

// The byte whose lock says who writes into the folder, and the one that
// guards the manifest's short rewrites.
constexpr off_t FolderByte = 0;
constexpr off_t WriteByte = 1;

QByteArray lockPath(const QString &folder)
{
    return QFile::encodeName(QDir(folder).filePath(QLatin1String(FolderLock::FileName)));
}

// The lock file, or -1 with errno set (EINVAL: not a plain file).
int openLockFile(const QByteArray &path)
{
    // O_NOFOLLOW: a link planted under the lock's name would have us create,
    // lock and write some other file. O_NONBLOCK: a FIFO there must not hang
    // the open (it is refused just below).
    const int fd = ::open(path.constData(),
                          O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Open-file-description locks: held by this open file, not by the process,
// so another descriptor of the same file closed elsewhere in the program
// does not let go of it; NFS carries them as any POSIX lock.
int lockByte(int fd, off_t byte, short type, bool wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

struct Owner
{
    QString host;
    qint64 pid = 0;
};

// The "owner HOST PID" lines of the lock file, oldest first. (The journal's
// own lines are percent-encoded names, which never hold a blank.)
QList<Owner> ownersIn(int fd)
{
    QByteArray data;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, n);
        offset += n;
    }
    QList<Owner> owners;
    for (const QByteArray &line : data.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3 || fields[0] != "owner")
            continue;
        bool ok = false;
        const qint64 pid = fields[2].toLongLong(&ok);
        if (ok && pid > 0)
            owners.append({QString::fromUtf8(fields[1]), pid});
    }
    return owners;
}

bool processIsGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

QString FolderLock::hostName()
{
    QString name = QSysInfo::machineHostName();
    name.replace(u' ', u'_');
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

FolderLock::FolderLock(const QString &folder, Mode mode) : m_folder(folder), m_mode(mode)
{
    const QByteArray path = lockPath(folder);
    int fd = openLockFile(path);
    if (fd < 0) {
        const int err = errno;
        m_refused = err == ELOOP || err == EISDIR || err == EINVAL;
        m_error = systemErrorText(err);
        return;
    }
    if (!take(fd)) {
        const int err = errno;
        if (err != EAGAIN && err != EACCES) {
            m_error = systemErrorText(err);
            ::close(fd);
            return;
        }
        const QList<Owner> owners = ownersIn(fd);
        ::close(fd);
        m_taken = true;
        if (!owners.isEmpty()) {
            m_holderHost = owners.last().host;
            m_holderPid = owners.last().pid;
        }
        // Held, yet every process named as having taken it ran here and is
        // gone: a lock the file server kept for a dead run. A new lock file
        // takes the name; the old one is left to the server.
        const QString here = hostName();
        const bool stale =
            !owners.isEmpty() && std::all_of(owners.cbegin(), owners.cend(), [&](const Owner &o) {
                return o.host == here && o.pid != ::getpid() && processIsGone(o.pid);
            });
        if (!stale || ::unlink(path.constData()) != 0)
            return;
        fd = openLockFile(path);
        if (fd < 0 || !take(fd)) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        m_taken = false;
        m_tookOver = true;
        m_holderHost.clear();
        m_holderPid = 0;
    }
    // Who holds it, for whoever finds it taken.
    const QByteArray owner =
        "owner " + hostName().toUtf8() + ' ' + QByteArray::number(::getpid()) + '\n';
    if (::write(fd, owner.constData(), size_t(owner.size())) != owner.size())
        qWarning("the lock of %s does not name its holder", qPrintable(folder));
    m_fd = fd;
    keepPartJournal(m_folder, m_fd);
}

bool FolderLock::take(int fd)
{
    return lockByte(fd, FolderByte, m_mode == Mode::Shared ? F_RDLCK : F_WRLCK, false) == 0;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0) {
        dropPartJournal(m_folder);
        ::close(m_fd);
    }
}

FolderLock::WriteGuard::WriteGuard(const QString &folder)
{
    const int fd = openLockFile(lockPath(folder));
    if (fd < 0)
        return;
    if (lockByte(fd, WriteByte, F_WRLCK, true) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

FolderLock::WriteGuard::~WriteGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace veltrano
