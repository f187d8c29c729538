// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion in miniature for the folder-lock test: takes FOLDER's lock,
// makes the temporary files a conversion makes for each final NAME (the
// piece's part file and the sound file's own temporary file, with some
// sound in it), says "ready" and waits to be killed.
// With --leave-held FOLDER it takes the lock, leaves it to a child process
// of its own (which shares its open lock file), says "ready CHILD-PID" and
// ends: a lock still held for a process that is gone, as a file server
// keeps one for a dead client.
#include "conversion/folderlock.h"
#include "conversion/partfile.h"
#include "speech/wavfilesink.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <cstdio>
#include <memory>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return 2;
    if (args.first() == QLatin1String("--leave-held") && args.size() == 2) {
        auto *held = new veltrano::FolderLock(args.at(1));
        if (!held->isHeld())
            return 3;
        const pid_t child = ::fork();
        if (child < 0)
            return 4;
        if (child == 0) {
            for (;;)
                ::pause();
        }
        std::printf("ready %d\n", int(child));
        std::fflush(stdout);
        ::_exit(0);
    }
    // --shared FOLDER NAME...: as a run that makes one part of a book.
    const bool shared = args.first() == QLatin1String("--shared");
    const QStringList rest = shared ? args.mid(1) : args;
    if (rest.isEmpty())
        return 2;
    const QDir folder(rest.first());
    veltrano::FolderLock lock(folder.path(), shared ? veltrano::FolderLock::Mode::Shared
                                                    : veltrano::FolderLock::Mode::Exclusive);
    if (!lock.isHeld())
        return 3;
    std::vector<std::shared_ptr<veltrano::WavFileSink>> sinks;
    const std::atomic<bool> abort{false};
    const std::vector<int16_t> samples(22050, 1000);
    for (const QString &name : rest.mid(1)) {
        const auto part = veltrano::PartFile::create(folder.filePath(name));
        if (!part)
            return 4;
        auto sink = veltrano::WavFileSink::create(*part, 22050);
        if (!sink)
            return 4;
        sinks.push_back(std::move(sink).value());
        sinks.back()->begin(22050);
        if (!sinks.back()->write(samples.data(), int(samples.size()), abort))
            return 5;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
