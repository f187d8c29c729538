// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

namespace veltrano {

// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the thread that made
// this object. The handler only writes the signal's number into a pipe (the
// one thing safe to do there); the event loop reads it and emits received().
// One instance per process.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(const QList<int> &signalNumbers, QObject *parent = nullptr);
    ~StopSignals() override;

    // The first signal received, 0 while none came. Set by the signal handler
    // itself: safe to poll from any thread, event loop running or not.
    int firstSignal() const;
    // The usual exit code of a program ended by that signal: 128 + its number.
    static int exitCodeFor(int signalNumber) { return 128 + signalNumber; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_signals;
    int m_first = 0;
};

} // namespace veltrano
