// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festivalworker.h"

#include <QFile>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a speech worker as a child process and talks to it in frames over one socket pair. start()
// creates the pair, has the Spawner's thread launch the program on one end and keeps the other end
// in the returned object. Requests then go out through sendSpeak() and sendCancel(), while
// readAvailable() moves incoming bytes into the parser, from which frames are taken. kill() closes
// the socket and reaps the child; the destructor calls it too, so no zombie stays behind.
extern char **environ;

namespace veltrano {

namespace {

// The kernel's "kill me when my parent dies" follows the thread that started
// the child, not the process. Workers are therefore started from one thread
// that lives as long as the program, whichever thread asks for them.
class Spawner
{
public:
    static Spawner &instance()
    {
        // Never destroyed: the thread may still wait when the program exits.
        static Spawner *spawner = new Spawner;
        return *spawner;
    }

    // Queues the task and blocks until the spawner thread has run it, so the task may capture the
    // caller's locals by reference. Called from inside another task it would wait for ever, as one
    // thread runs them all.
    template <typename F> auto run(F task)
    {
        std::packaged_task<decltype(task())()> packaged(std::move(task));
        auto result = packaged.get_future();
        {
            std::lock_guard lock(m_mutex);
            // Captured by reference because std::function needs a copyable callable and a
            // packaged_task can only be moved.
            m_tasks.emplace_back([&packaged] { packaged(); });
        }
        m_wake.notify_one();
        return result.get();
    }

private:
    Spawner()
    {
        std::thread([this] {
            for (;;) {
                std::function<void()> task;
                {
                    std::unique_lock lock(m_mutex);
                    // The condition is tested before sleeping too, so a task queued before this
                    // thread gets here isn't missed.
                    m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                    task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                }
                // Run with the mutex released, so other threads can queue tasks during a spawn.
                task();
            }
        }).detach();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
};

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

std::unique_ptr<FestivalWorker> FestivalWorker::start(const QString &program, const QString &voice,
                                                      QString *error)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        *error = systemReason(errno);
        return nullptr;
    }
    // Room for a few seconds of audio, so the worker can run ahead.
    const int bufferBytes = 1 << 20;
    ::setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);

    const QByteArray path = QFile::encodeName(program);
    const QByteArray voiceName = voice.toUtf8();
    const QByteArray parent = QByteArray::number(qint64(::getpid()));

    const auto [pid, err] = Spawner::instance().run([&]() -> std::pair<pid_t, int> {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both of the worker's standard streams are its end of the socket;
        // every other descriptor of ours is close-on-exec.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
        // The duplicates don't inherit close-on-exec, so they stay open in the worker though
        // fds[1] itself closes.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Blocked and ignored signals both survive an exec. An empty mask and default actions keep
        // the worker from inheriting this program's choices, such as an ignored SIGPIPE.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
            sigaddset(&defaults, s);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        char *argv[] = {const_cast<char *>(path.constData()),      const_cast<char *>("--voice"),
                        const_cast<char *>(voiceName.constData()), const_cast<char *>("--parent"),
                        const_cast<char *>(parent.constData()),    nullptr};
        pid_t child = -1;
        const int rc =
            ::posix_spawn(&child, path.constData(), &actions, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return {child, rc};
    });
    ::close(fds[1]);
    // posix_spawn returns its error number rather than setting errno, hence the pair. Our copy of
    // the worker's end is closed by now; while it stayed open, reads would never report the end of
    // the stream.
    if (err != 0) {
        ::close(fds[0]);
        *error = systemReason(err);
        return nullptr;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<FestivalWorker> worker(new FestivalWorker);
    worker->m_pid = pid;
    worker->m_socket = fds[0];
    return worker;
}

FestivalWorker::~FestivalWorker()
{
    kill();
}

bool FestivalWorker::sendSpeak(uint32_t id, const QByteArray &latin9, double durationStretch,
                               uint32_t flags)
{
    festival::SpeakHeader header;
    header.durationStretch = durationStretch;
    header.flags = flags;
    // The socket is non-blocking for reading; a request is written whole.
    const int fileFlags = ::fcntl(m_socket, F_GETFL);
    ::fcntl(m_socket, F_SETFL, fileFlags & ~O_NONBLOCK);
    const bool ok = festival::writeFrame(m_socket, festival::FrameType::Speak, id, &header,
                                         sizeof header, latin9.constData(), latin9.size());
    ::fcntl(m_socket, F_SETFL, fileFlags);
    // Only a request written whole counts as outstanding.
    if (ok)
        m_outstanding.insert(id);
    return ok;
}

// Leaves the id in m_outstanding: the request is still counted after a cancel is sent.
bool FestivalWorker::sendCancel(uint32_t id)
{
    const int flags = ::fcntl(m_socket, F_GETFL);
    ::fcntl(m_socket, F_SETFL, flags & ~O_NONBLOCK);
    const bool ok = festival::writeFrame(m_socket, festival::FrameType::Cancel, id, nullptr, 0);
    ::fcntl(m_socket, F_SETFL, flags);
    return ok;
}

// Drains the socket until a read would block. Bytes that came before the end of the stream are
// already in the parser when this returns false.
bool FestivalWorker::readAvailable()
{
    if (m_socket < 0)
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_socket, buffer, sizeof buffer);
        if (n > 0) {
            m_parser.append(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return !m_parser.broken();
        return false;
    }
}

QString FestivalWorker::kill()
{
    // A second call, such as the destructor's after an explicit kill(), does nothing and returns
    // an empty string.
    if (m_pid <= 0)
        return QString();
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    int status = 0;
    // It may have ended already (a fatal error); otherwise end it now.
    pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    // Zero means still running. SIGKILL can't be caught or ignored, so the blocking wait that
    // follows comes to an end.
    if (done == 0) {
        ::kill(m_pid, SIGKILL);
        done = ::waitpid(m_pid, &status, 0);
    }
    // Once reaped, the pid may be given to another process, so it must not be signalled again.
    m_pid = -1;
    if (done <= 0)
        return QString();
    // A worker ended by the SIGKILL above gives "signal 9"; one that had already exited with
    // status 1 gives "exit code 1".
    if (WIFSIGNALED(status))
        return QStringLiteral("signal %1").arg(WTERMSIG(status));
    return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
}

} // namespace veltrano
