// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the program in miniature for the single-instance test: tries the
// lock, says "first" or "second" on standard output, and, as the first copy,
// holds the lock until its standard input closes. With "spawn" the first copy
// starts a long-lived child, prints its pid and exits at once.
#include "platform/singleinstance.h"

#include <QCoreApplication>

#include <cstdio>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool spawn = argc > 1 && qstrcmp(argv[1], "spawn") == 0;
    const bool first = veltrano::SingleInstance::acquire();
    std::printf("%s\n", first ? "first" : "second");
    std::fflush(stdout);
    if (!first)
        return 0;
    if (spawn) {
        pid_t child = 0;
        char sleepName[] = "sleep";
        char seconds[] = "60";
        char *childArgs[] = {sleepName, seconds, nullptr};
        if (posix_spawnp(&child, "sleep", nullptr, nullptr, childArgs, environ) != 0)
            return 2;
        std::printf("%d\n", int(child));
        std::fflush(stdout);
        return 0;
    }
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
