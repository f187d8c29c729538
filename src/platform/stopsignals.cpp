// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stopsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace veltrano {

namespace {

int s_pipe[2] = {-1, -1};
// The first signal, set by the handler itself, so that work that does not
// return to the event loop (loading a book) can see it.
std::atomic<int> s_first{0};
// How many EndAtOnce live: while any does, the handler ends the process.
std::atomic<int> s_endAtOnce{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only use a lock-free atomic");

void onSignal(int number)
{
    const int saved = errno;
    int none = 0;
    s_first.compare_exchange_strong(none, number);
    if (s_endAtOnce.load() > 0)
        ::_exit(StopSignals::exitCodeFor(number));
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe only loses a repeat of a signal already on its way.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(const QList<int> &signalNumbers, QObject *parent) : QObject(parent)
{
    if (s_pipe[0] < 0 && ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("no pipe for stop signals: %s", strerror(errno));
        return;
    }
    // One watcher at a time: what an earlier one saw is not this one's.
    s_first.store(0);
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    for (const int number : signalNumbers) {
        struct sigaction earlier = {};
        if (::sigaction(number, nullptr, &earlier) != 0) {
            qWarning("signal %d cannot be handled: %s", number, strerror(errno));
            continue;
        }
        // Whoever started us asked for this signal to be ignored (nohup,
        // a batch system): it must not stop the work.
        if (!(earlier.sa_flags & SA_SIGINFO) && earlier.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(number, &action, nullptr) == 0)
            m_replaced.emplace_back(number, earlier);
    }
}

StopSignals::EndAtOnce::EndAtOnce()
{
    // Marked first, looked at second: a signal in between is seen by one of
    // the two.
    s_endAtOnce.fetch_add(1);
    if (const int first = s_first.load(); first != 0)
        ::_exit(exitCodeFor(first));
}

StopSignals::EndAtOnce::~EndAtOnce()
{
    s_endAtOnce.fetch_sub(1);
}

int StopSignals::firstSignal() const
{
    const int first = s_first.load();
    return first != 0 ? first : m_first;
}

StopSignals::~StopSignals()
{
    for (const auto &[number, earlier] : std::as_const(m_replaced))
        ::sigaction(number, &earlier, nullptr);
}

void StopSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(s_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (m_first == 0)
                m_first = bytes[i];
            emit received(bytes[i]);
        }
    }
}

} // namespace veltrano
