// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/folderlock.h"

#include "platform/partfilename.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

FolderLock::FolderLock(const QString &folder) : m_folder(folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QLatin1String(FileName)));
    // O_NOFOLLOW: a link planted under the lock's name would have us create,
    // lock and write some other file. O_NONBLOCK: a FIFO there must not hang
    // the open (it is refused just below).
    const int fd = ::open(path.constData(),
                          O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        m_refused = err == ELOOP || err == EISDIR;
        m_error = systemErrorText(err);
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_refused = true;
        m_error = systemErrorText(EINVAL);
        ::close(fd);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        m_taken = errno == EWOULDBLOCK;
        if (!m_taken)
            m_error = systemErrorText(errno);
        ::close(fd);
        return;
    }
    m_fd = fd;
    keepPartJournal(m_folder, m_fd);
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0) {
        dropPartJournal(m_folder);
        ::close(m_fd);
    }
}

} // namespace veltrano
