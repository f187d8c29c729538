// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/handover.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

// No path needs more.
constexpr quint32 MaxMessage = 64 * 1024;

// The answer begins with one of these bytes. Taken stands alone; Refused is followed by the
// reason, framed like the path.
constexpr char Taken = 'y';
constexpr char Refused = 'n';

// A length in 4 bytes, most significant first, and then the bytes.
QByteArray framed(const QByteArray &bytes)
{
    // A path "/a" becomes six bytes: 0, 0, 0, 2, then "/" and "a".
    QByteArray out(4, '\0');
    qToBigEndian(quint32(bytes.size()), out.data());
    return out + bytes;
}

// The framed bytes at the start of `buffer`, taken out of it; false while
// they have not all come. `tooLong` when the length passes MaxMessage.
bool takeFramed(QByteArray &buffer, QByteArray &bytes, bool &tooLong)
{
    tooLong = false;
    if (buffer.size() < 4)
        return false;
    const quint32 size = qFromBigEndian<quint32>(buffer.constData());
    // Checked before waiting for the body, so a huge length ends the exchange at once instead of
    // letting the buffer grow towards it. A length of exactly 65536 still passes.
    if (size > MaxMessage) {
        tooLong = true;
        return false;
    }
    // With a length of 2, five bytes in the buffer give 1 < 2 and the call waits for more; six
    // give 2 and the message is taken. The buffer stays untouched until then, so the caller can
    // append and try again.
    if (quint32(buffer.size()) - 4 < size)
        return false;
    bytes = buffer.mid(4, size);
    buffer.remove(0, 4 + size);
    return true;
}

// Reads until `buffer` holds a whole framed message or the time runs out.
bool readFramed(QLocalSocket &socket, QByteArray &buffer, QByteArray &bytes, int timeoutMs)
{
    bool tooLong = false;
    // Tries the buffer before waiting, since the message may have come along with bytes read
    // earlier. The timeout starts anew at each wait, so it limits the silence between pieces, not
    // the whole read.
    while (!takeFramed(buffer, bytes, tooLong)) {
        if (tooLong || !socket.waitForReadyRead(timeoutMs))
            return false;
        buffer += socket.readAll();
    }
    return true;
}

} // namespace

HandOver::HandOver(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Must be set before listen(), which creates the socket with access for this user only.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &HandOver::readConnection);
}

HandOver::~HandOver() = default;

QString HandOver::socketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo dir(runtime);
    // Both copies work the path out for themselves, so they meet only when they see the same
    // environment. The user id in the fallback name keeps users apart in a shared temp folder.
    if (!runtime.isEmpty() && dir.isAbsolute() && dir.isDir() && dir.isWritable())
        return QDir(runtime).filePath(QStringLiteral("veltrano-handover"));
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("veltrano-handover-%1").arg(uint(::getuid())));
}

bool HandOver::send(const QString &path, int timeoutMs, QString *reason)
{
    auto refused = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QString noAnswer =
        QCoreApplication::translate("HandOver", "The running copy of Veltrano did not answer.");
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return refused(
            QCoreApplication::translate("HandOver", "No running copy of Veltrano is listening."));
    socket.write(framed(path.toUtf8()));
    if (!socket.waitForBytesWritten(timeoutMs))
        return refused(noAnswer);
    QByteArray buffer;
    while (buffer.isEmpty() && socket.waitForReadyRead(timeoutMs))
        buffer += socket.readAll();
    if (buffer.isEmpty())
        return refused(noAnswer);
    // The status byte is taken off first, so that what remains in the buffer is the start of the
    // framed reason.
    const char status = buffer.front();
    buffer.remove(0, 1);
    if (status == Taken) {
        socket.disconnectFromServer();
        return true;
    }
    QByteArray why;
    // An unknown status byte, or a reason that does not arrive whole, counts as no answer.
    if (status != Refused || !readFramed(socket, buffer, why, timeoutMs))
        return refused(noAnswer);
    return refused(QString::fromUtf8(why));
}

QString HandOver::refusal(const QString &path)
{
    struct stat st;
    // stat() follows symbolic links, so a link is judged by its target. A failing stat() also
    // gives the empty result.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("HandOver",
                                           "%1 is a folder, not a file; it was not opened.")
            .arg(path);
    return QCoreApplication::translate(
               "HandOver",
               "%1 is not a regular file (it is a FIFO, a socket or a device); it was not opened.")
        .arg(path);
}

bool HandOver::listen()
{
    const QString path = socketPath();
    // A socket file left at this path would make listen() fail with the address in use.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        qWarning("files opened later cannot be handed to this copy: %s",
                 qPrintable(m_server->errorString()));
        return false;
    }
    return true;
}

void HandOver::readConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        struct Incoming
        {
            QByteArray buffer;
            bool answered = false;
        };
        // Shared with the lambda below, so each connection keeps its own state between readyRead
        // signals.
        auto incoming = std::make_shared<Incoming>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, incoming] {
            incoming->buffer += socket->readAll();
            // One path per connection.
            if (incoming->answered)
                return;
            QByteArray bytes;
            bool tooLong = false;
            // An incomplete path just waits for the next readyRead. One that is too long drops the
            // connection without a status byte, which send() reports as no answer.
            if (!takeFramed(incoming->buffer, bytes, tooLong)) {
                if (tooLong)
                    socket->abort();
                return;
            }
            incoming->answered = true;
            const QString path = QString::fromUtf8(bytes);
            QString refused;
            // A relative path would be resolved against this process's working folder, not the
            // sender's, and a NUL would cut the name short in the stat() call of refusal().
            if (path.isEmpty() || QDir::isRelativePath(path) || path.contains(QChar(0)))
                refused = QCoreApplication::translate("HandOver", "The path “%1” is not valid.")
                              .arg(path);
            else
                refused = refusal(path);
            if (refused.isEmpty())
                socket->write(QByteArray(1, Taken));
            else
                socket->write(QByteArray(1, Refused) + framed(refused.toUtf8()));
            // The answer is pushed out before received() is emitted: a directly connected slot
            // runs inside the emit, and a slow one would otherwise keep the sender waiting until
            // its timeout.
            socket->flush();
            if (refused.isEmpty())
                emit received(path);
        });
    }
}

} // namespace veltrano
