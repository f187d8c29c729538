// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace veltrano {

// Hands a file from a second copy of the program to the running one over a
// per-user local socket in $XDG_RUNTIME_DIR (else a per-user name in the temp
// folder). The running copy listens; a second copy sends one path and ends.
class HandOver : public QObject
{
    Q_OBJECT
public:
    explicit HandOver(QObject *parent = nullptr);
    ~HandOver() override;

    // Where the socket lies.
    static QString socketPath();
    // Sends an absolute path to the running copy; false when none listens.
    static bool send(const QString &path, int timeoutMs = 3000);

    // Starts listening (only the copy that holds the single-instance lock
    // does, so a socket left by a crashed copy may be replaced).
    bool listen();

signals:
    void received(const QString &path);

private:
    void readConnection();

    QLocalServer *m_server;
};

} // namespace veltrano
