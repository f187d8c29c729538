// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace veltrano {

// Hands a file from a second copy of the program to the running one over a
// per-user local socket in $XDG_RUNTIME_DIR (else a per-user name in the temp
// folder). The running copy listens; a second copy sends one path and ends.
//
// The path goes over as its length and then its bytes, so any file name,
// line breaks included, arrives whole. The running copy answers whether it
// took the file, and why not.
class HandOver : public QObject
{
    Q_OBJECT
public:
    explicit HandOver(QObject *parent = nullptr);
    ~HandOver() override;

    // Where the socket lies.
    static QString socketPath();

    // Sends an absolute path to the running copy and waits for its answer:
    // true when it took the file; otherwise false, with why in `reason`.
    static bool send(const QString &path, int timeoutMs = 3000, QString *reason = nullptr);

    // Why the program will not open a file by this path: empty when it may
    // (a regular file, or nothing there yet: reading it then says what is
    // wrong). Anything else (a FIFO, a device, a folder) could hang the
    // window on its open or read, so it is refused by a look at the name
    // (stat), which never blocks.
    static QString refusal(const QString &path);

    // Starts listening (only the copy that holds the single-instance lock
    // does, so a socket left by a crashed copy may be replaced).
    bool listen();

signals:
    // A path to a file the window may open (see refusal()).
    void received(const QString &path);

private:
    void readConnection();

    QLocalServer *m_server;
};

} // namespace veltrano
