// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

#include <csignal>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace veltrano {

// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the thread that made
// this object. The handler only writes the signal's number into a pipe (the
// one thing safe to do there); the event loop reads it and emits received().
// A signal that was ignored when this object was made stays ignored (a
// program started under nohup must outlive the hang-up), and the actions in
// place before come back when it is destroyed. One instance per process.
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

    // While one of these lives, a stop signal ends the process at once with
    // exitCodeFor() (and one that came before ends it as this is made). For
    // a wait that may never end and has nothing to undo: reading standard
    // input from a terminal or a pipe nobody closes, before anything is
    // written. A blocked read() never comes back to be asked.
    class EndAtOnce
    {
    public:
        EndAtOnce();
        ~EndAtOnce();
        EndAtOnce(const EndAtOnce &) = delete;
        EndAtOnce &operator=(const EndAtOnce &) = delete;
    };

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    // The signals this object handles, each with the action it replaced.
    std::vector<std::pair<int, struct sigaction>> m_replaced;
    int m_first = 0;
};

} // namespace veltrano
