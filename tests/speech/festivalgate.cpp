// SPDX-License-Identifier: GPL-3.0-or-later
// A Festival worker held at a gate, for tests that act on a conversion while
// it is still under way, however fast the machine. Started by the program in
// place of veltrano-festival-worker (VELTRANO_FESTIVAL_WORKER names this
// one), it starts the real worker (VELTRANO_GATE_WORKER) behind it and
// passes on all the program sends. Of what the worker sends back, only the
// gate that starts first in the folder VELTRANO_GATE_DIR lets anything
// through, and only the first VELTRANO_GATE_BYTES bytes (the worker's
// "ready", then the start of the audio of the first sentences); it then
// writes the file "held" in that folder and holds the rest for as long as
// it runs. The other gates hold everything, their workers' "ready" too, so
// that the program hands all its sentences to the one gate that lets some
// audio through. No sentence group past the first few can end: the text's
// audio is held until the test ends the program or the gates.
//
// Like the worker, a gate ends when the program closes its socket (its
// stdin and stdout) and dies with the program; its worker dies with it.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void touch(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

int main(int argc, char **argv)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // As the worker: the program handles Ctrl+C and then closes the socket.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGQUIT, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);

    const char *worker = std::getenv("VELTRANO_GATE_WORKER");
    const char *dir = std::getenv("VELTRANO_GATE_DIR");
    const char *bytes = std::getenv("VELTRANO_GATE_BYTES");
    if (!worker || !dir) {
        std::fprintf(stderr, "festival gate: VELTRANO_GATE_WORKER and VELTRANO_GATE_DIR unset\n");
        return 1;
    }
    const long budget = bytes ? std::strtol(bytes, nullptr, 10) : 256 * 1024;

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 1;
    // The worker's arguments, its parent being this gate.
    const std::string self = std::to_string(::getpid());
    std::vector<std::string> args{worker};
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
        if (std::strcmp(argv[i], "--parent") == 0 && i + 1 < argc) {
            args.push_back(self);
            ++i;
        }
    }
    const pid_t child = ::fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        ::dup2(fds[1], STDIN_FILENO);
        ::dup2(fds[1], STDOUT_FILENO);
        std::vector<char *> childArgv;
        for (std::string &arg : args)
            childArgv.push_back(arg.data());
        childArgv.push_back(nullptr);
        ::execv(worker, childArgv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    const int toWorker = fds[0];

    const std::string folder(dir);
    const int pass =
        ::open((folder + "/pass").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    long passed = pass >= 0 ? 0 : budget;
    if (pass >= 0)
        ::close(pass);

    char buffer[64 * 1024];
    for (;;) {
        const bool passing = passed < budget;
        pollfd polled[2] = {{STDIN_FILENO, POLLIN, 0}, {toWorker, POLLIN, 0}};
        if (::poll(polled, passing ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (polled[0].revents) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // The program closed its end, or went.
            if (n <= 0 || !writeAll(toWorker, buffer, n))
                break;
        }
        if (passing && polled[1].revents) {
            const long room = budget - passed;
            const ssize_t n =
                ::read(toWorker, buffer, std::size_t(std::min<long>(room, sizeof buffer)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || !writeAll(STDOUT_FILENO, buffer, n))
                break;
            passed += n;
            if (passed >= budget)
                touch(folder + "/held");
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return 0;
}
