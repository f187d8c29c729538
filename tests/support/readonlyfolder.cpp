// SPDX-License-Identifier: GPL-3.0-or-later
#include "readonlyfolder.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Takes write permission from a folder and, if a probe file can still be created there, adds the
// immutable flag and probes again for the final answer. The destructor goes in reverse, since an
// immutable folder refuses a change of mode.
ReadOnlyFolder::ReadOnlyFolder(const QString &path) : m_path(QFile::encodeName(path))
{
    ::chmod(m_path.constData(), 0555);
    if (probeWritable())
        m_immutable = setImmutable(true);
    m_ok = !probeWritable();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        setImmutable(false);
    ::chmod(m_path.constData(), 0755);
}

bool ReadOnlyFolder::probeWritable() const
{
    const QByteArray probe = m_path + "/.probe";
    const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

bool ReadOnlyFolder::setImmutable(bool on) const
{
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Changes one bit of the flags just read, so that the folder's other flags survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
