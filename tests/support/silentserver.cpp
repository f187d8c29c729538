// SPDX-License-Identifier: GPL-3.0-or-later
#include "silentserver.h"

#include <QFile>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Binds a stream socket and listens without ever accepting, so that connections complete and stay
// in the kernel's queue, where wasConnected() finds them. A failure leaves m_fd at -1, and the
// destructor then removes nothing at the path.
SilentServer::SilentServer(const QString &path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The name must leave room for the terminating zero, which the zeroed address supplies.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_fd, 16) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

SilentServer::~SilentServer()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool SilentServer::wasConnected() const
{
    // A connection waiting to be accepted makes the socket readable.
    pollfd entry{m_fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);
}
