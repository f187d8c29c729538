// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/handover.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace veltrano {

namespace {

// A path is one line; no file name needs more.
constexpr qint64 MaxMessage = 64 * 1024;

} // namespace

HandOver::HandOver(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &HandOver::readConnection);
}

HandOver::~HandOver() = default;

QString HandOver::socketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo dir(runtime);
    if (!runtime.isEmpty() && dir.isAbsolute() && dir.isDir() && dir.isWritable())
        return QDir(runtime).filePath(QStringLiteral("veltrano-handover"));
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("veltrano-handover-%1").arg(uint(::getuid())));
}

bool HandOver::send(const QString &path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once it has queued the file.
    socket.waitForReadyRead(timeoutMs);
    const bool taken = socket.readAll().startsWith("ok");
    socket.disconnectFromServer();
    return taken;
}

bool HandOver::listen()
{
    const QString path = socketPath();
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
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxMessage)
                    socket->abort();
                return;
            }
            const QString path = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write("ok\n");
            socket->flush();
            if (!path.isEmpty())
                emit received(path);
        });
    }
}

} // namespace veltrano
