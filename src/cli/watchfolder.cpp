// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/watchfolder.h"

#include "cli/options.h"
#include "conversion/librarylayout.h"
#include "documents/bookloader.h"
#include "platform/stopsignals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace veltrano {

namespace {

// How often the inbox is looked at, besides when it changes: a file that
// grows without its folder changing is seen growing at the next look.
constexpr int ScanMs = 1000;

// What the last look found of one file, kept by name: the inbox name while the book waits, the
// name in the working folder once it is being converted. A look compares the file with this entry
// to tell whether it has stopped changing.
struct Seen
{
    // No file has this size, so a file seen for the first time counts as changed, even an empty
    // one.
    qint64 size = -1;
    QDateTime modified;
    QString state; // "growing", "settling", "converting"
};

// One running child process and its book. The signal handlers hold a plain pointer to it, so it is
// kept behind a unique_ptr: its address stays the same when the list of running conversions grows
// or shrinks.
struct Conversion
{
    // Given up with release() and deleteLater() when the run ends, because that happens inside a
    // signal of this same process.
    std::unique_ptr<QProcess> process;
    QString name;
    QString folder; // where the library run puts it
    QByteArray log;
};

void say(const QString &line)
{
    std::fprintf(stderr, "veltrano-convert: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// `name`, or "stem (2).ext", "stem (3).ext"... the first that none of
// `folders` holds (nor its log), so that a book converted twice keeps both
// documents.
QString freeName(const QList<QDir> &folders, const QString &name)
{
    // A log alone also takes the name: with "a.epub.log" in a folder, "a.epub" is not free there.
    const auto free = [&folders](const QString &candidate) {
        return std::none_of(folders.cbegin(), folders.cend(), [&candidate](const QDir &folder) {
            return QFileInfo::exists(folder.filePath(candidate)) ||
                   QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".log")));
        });
    };
    if (free(name))
        return name;
    // Split at the last dot: "vol.1.epub" gives the stem "vol.1" and then "vol.1 (2).epub";
    // "README" has no suffix and gives "README (2)".
    const QFileInfo info(name);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int i = 2;; ++i) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(i).arg(suffix);
        if (free(candidate))
            return candidate;
    }
}

// QSaveFile puts the new file in place at commit(), so a reader finds the old content or the new,
// not half of it. A failed open or a short write does not reach commit() and leaves the old file
// as it was.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

// At least one job is kept: with 0, the tests against m_jobs in run() would let no book start.
WatchFolder::WatchFolder(const QString &program, const QStringList &bookArguments,
                         const QString &inbox, int jobs)
    : m_program(program), m_inbox(QDir::cleanPath(QDir(inbox).absolutePath())),
      m_jobs(std::max(1, jobs))
{
    // The runs convert one book each; the watch itself is this run's.
    for (const QString &argument : bookArguments) {
        // start() adds a --name of its own for each book it can place, so one given for the whole
        // watch is dropped here.
        if (!argument.startsWith(QLatin1String("--watch=")) &&
            !argument.startsWith(QLatin1String("--name=")))
            m_arguments.append(argument);
    }
}

// Tells by the name alone whether a file may be taken. The extension is not checked against known
// formats: a file that is no book gets its own run, and that run decides.
bool WatchFolder::isBookName(const QString &name)
{
    static const QStringList onTheWay{QStringLiteral(".part"), QStringLiteral(".tmp"),
                                      QStringLiteral(".crdownload"), QStringLiteral(".partial"),
                                      QStringLiteral("~")};
    if (name.startsWith(u'.') || name.endsWith(QLatin1String(".log")))
        return false;
    return std::none_of(onTheWay.cbegin(), onTheWay.cend(), [&name](const QString &end) {
        return name.endsWith(end, Qt::CaseInsensitive);
    });
}

// Returns those of `paths` that a process of this user holds open for writing, found through
// /proc. The paths must be canonical, since the links under /proc/PID/fd name the resolved file. A
// writer of another user is not noticed here; for its files only the comparison of size and time
// in scan() counts.
QSet<QString> WatchFolder::openForWriting(const QSet<QString> &paths)
{
    QSet<QString> open;
    if (paths.isEmpty())
        return open;
    const QDir proc(QStringLiteral("/proc"));
    const uid_t me = ::geteuid();
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Process folders are named by their number; entries such as "sys" or "self" are passed
        // over.
        if (!pid.front().isDigit())
            continue;
        const QString base = QStringLiteral("/proc/") + pid;
        if (QFileInfo(base).ownerId() != me)
            continue;
        const QDir fds(base + QStringLiteral("/fd"));
        for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            // A pipe or socket has a target such as "pipe:[123]", which matches no path asked for.
            const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
            if (!paths.contains(target))
                continue;
            // The process may have closed the file or ended since it was listed; then it no longer
            // counts as a writer.
            QFile info(base + QStringLiteral("/fdinfo/") + fd);
            if (!info.open(QIODevice::ReadOnly))
                continue;
            // Read in one go: files under /proc report a size of 0, so their end cannot be told
            // from the size.
            for (const QByteArray &line : info.readAll().split('\n')) {
                if (!line.startsWith("flags:"))
                    continue;
                bool ok = false;
                // The flags are octal and their lowest two bits are the access mode: "0100001"
                // gives 1, write only, and counts; "0100000" gives 0, read only, and does not.
                const int flags = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok && (flags & O_ACCMODE) != O_RDONLY)
                    open.insert(target);
            }
        }
    }
    return open;
}

// Runs until a stop signal. The timer, the folder watcher and the end of each conversion lead to
// scan(), which moves settled books to the working folder and calls start(); finished() moves them
// on to "done" or "failed". It all happens on one event loop, so the lambdas share the local
// variables without locks.
int WatchFolder::run(StopSignals &stop)
{
    const QDir inbox(m_inbox);
    const QDir done(inbox.filePath(QStringLiteral("done")));
    const QDir failed(inbox.filePath(QStringLiteral("failed")));
    // A book is converted from here, under a name that no book converted
    // before had: a new book dropped under an old one's name is another
    // document, and a book dropped again is still known by its text.
    const QDir working(inbox.filePath(QString::fromLatin1(WorkingName)));
    // mkpath() also succeeds for a folder that exists, so a watch can be started again on the same
    // inbox. The inbox itself is not created.
    if (!inbox.exists() || !QDir().mkpath(done.path()) || !QDir().mkpath(failed.path()) ||
        !QDir().mkpath(working.path())) {
        say(QCoreApplication::translate("VeltranoConvert",
                                        "cannot watch %1: it is not a folder this user can write "
                                        "in.")
                .arg(m_inbox));
        return ExitUsage;
    }
    QString library;
    for (const QString &argument : std::as_const(m_arguments)) {
        if (argument.startsWith(QLatin1String("--library=")))
            library = argument.mid(10);
    }
    const QString statePath = inbox.filePath(QString::fromLatin1(StateName));

    // Books a run of before was converting: first in line.
    QStringList resumed = working.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);

    QHash<QString, Seen> seen;
    std::vector<std::unique_ptr<Conversion>> running;
    // The state file lies under the watched inbox, so writing it can itself cause another look.
    // Writing only changed bytes keeps this from going round for ever; a failed write leaves this
    // as it was and is tried again at the next look.
    QByteArray lastState;
    QEventLoop loop;
    QTimer timer;
    QFileSystemWatcher watcher({m_inbox});
    bool stopping = false;

    const auto saveState = [&] {
        QJsonArray files;
        // A QHash has no fixed order; sorted names make equal states give equal bytes.
        QStringList names = seen.keys();
        names.sort();
        for (const QString &name : std::as_const(names)) {
            const Seen &file = seen[name];
            files.append(QJsonObject{{QStringLiteral("name"), name},
                                     {QStringLiteral("size"), file.size},
                                     {QStringLiteral("state"), file.state}});
        }
        const QByteArray bytes =
            QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson();
        if (bytes != lastState && writeWhole(statePath, bytes))
            lastState = bytes;
    };

    // Declared before it is filled because the three lambdas form a circle: scan() calls start(),
    // start() connects finished(), and finished() asks for another scan().
    std::function<void()> scan;
    const auto finished = [&](Conversion *conversion) {
        const auto found =
            std::find_if(running.begin(), running.end(),
                         [conversion](const auto &r) { return r.get() == conversion; });
        // Already dealt with: the pointer is only compared, not followed, until it is found in the
        // list.
        if (found == running.end())
            return;
        // Taken out of the list before the erase, so that the conversion lives until the end of
        // this function.
        std::unique_ptr<Conversion> ended = std::move(*found);
        running.erase(found);
        QProcess *process = ended->process.get();
        // The process outlives the conversion until deleteLater() takes effect; no later signal
        // may reach the handlers, which would use a conversion that is gone.
        QObject::disconnect(process, nullptr, nullptr, nullptr);
        // Output that arrived after the last readyRead.
        ended->log += process->readAll();
        // A run that crashed or was killed has no exit code of its own and is counted as
        // ExitSpeechOrOutput, 4.
        const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode()
                                                                       : ExitSpeechOrOutput;
        // Stopped by a signal: the book stays to be resumed.
        if (stopping) {
            // Whatever its exit code, the book is not moved, and the next watch finds it in the
            // working folder. The last run to end lets the loop end.
            ended->process.release()->deleteLater();
            if (running.empty())
                loop.quit();
            return;
        }
        const QDir &to = code == ExitDone ? done : failed;
        const QString name = freeName({to}, ended->name);
        QByteArray log = ended->log;
        if (code != ExitDone)
            log += QCoreApplication::translate("VeltranoConvert", "exit code %1")
                       .arg(code)
                       .toLocal8Bit() +
                   '\n';
        // The log goes first: if it cannot be written, the book is not moved and stays in the
        // working folder.
        if (!writeWhole(to.filePath(name + QStringLiteral(".log")), log) ||
            !QFile::rename(working.filePath(ended->name), to.filePath(name)))
            say(QCoreApplication::translate("VeltranoConvert", "cannot move %1 to %2.")
                    .arg(working.filePath(ended->name), to.path()));
        say(code == ExitDone
                ? QCoreApplication::translate("VeltranoConvert", "%1: converted into %2")
                      .arg(ended->name, ended->folder)
                : QCoreApplication::translate("VeltranoConvert", "%1: failed (exit code %2)")
                      .arg(ended->name)
                      .arg(code));
        seen.remove(ended->name);
        ended->process.release()->deleteLater();
        saveState();
        // Left to the event loop because finished() may be called from within start(), and so from
        // within a scan() that is still going through its lists.
        QTimer::singleShot(0, &loop, [&] { scan(); });
    };

    // `name` is in the working folder already.
    const auto start = [&](const QString &name) {
        auto conversion = std::make_unique<Conversion>();
        conversion->name = name;
        const QString path = working.filePath(name);
        QStringList arguments = m_arguments;
        // Placed here, one book after another, so that two runs never take
        // one free folder.
        QStringList taken;
        for (const auto &other : running)
            taken.append(other->folder);
        // Read here as well as in the run, because the place depends on the book's details and
        // text. The event loop waits meanwhile.
        const Result<LoadedText> loaded = loadBook(path);
        if (loaded) {
            const Result<LibraryPlace> place =
                library::placeOf(library, loaded->info, path, QFileInfo(path).absoluteFilePath(),
                                 loaded->text, taken);
            if (place) {
                conversion->folder = place->folder();
                arguments.append(QStringLiteral("--name=") + place->name);
            }
        }
        // A book that cannot be read ahead is refused by its run, which says why.
        auto *process = new QProcess;
        conversion->process.reset(process);
        process->setProcessChannelMode(QProcess::MergedChannels);
        Conversion *raw = conversion.get();
        QObject::connect(process, &QProcess::readyRead, process,
                         [raw] { raw->log += raw->process->readAll(); });
        QObject::connect(process, &QProcess::finished, &loop, [&, raw] { finished(raw); });
        QObject::connect(process, &QProcess::errorOccurred, &loop,
                         [&, raw](QProcess::ProcessError error) {
                             // QProcess does not emit finished() for a process that never started,
                             // so this is the one place where such a conversion is taken off the
                             // list.
                             if (error == QProcess::FailedToStart) {
                                 raw->log += raw->process->errorString().toLocal8Bit() + '\n';
                                 finished(raw);
                             }
                         });
        seen[name].state = QStringLiteral("converting");
        // Listed before the process starts, since finished() looks for it there and a failure may
        // be reported during start() itself.
        running.push_back(std::move(conversion));
        process->start(m_program, arguments + QStringList{QStringLiteral("--"), path});
    };

    // One look at the inbox: forget what has gone, judge what is there, then fill the free jobs,
    // resumed books before new ones.
    scan = [&] {
        // A look queued before the stop signal may still arrive; it must not start another book.
        if (stopping)
            return;
        QHash<QString, QFileInfo> present;
        for (const QFileInfo &info : inbox.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            if (isBookName(info.fileName()))
                present.insert(info.fileName(), info);
        }
        // Gone from the inbox while waiting: forgotten.
        for (auto it = seen.begin(); it != seen.end();) {
            // A book being converted has left the inbox, so its absence there says nothing.
            if (!present.contains(it.key()) && it->state != QLatin1String("converting"))
                it = seen.erase(it);
            else
                ++it;
        }
        QSet<QString> paths;
        for (const QFileInfo &info : std::as_const(present))
            paths.insert(info.canonicalFilePath());
        const QSet<QString> writing = openForWriting(paths);
        QStringList ready;
        QStringList names = present.keys();
        names.sort();
        for (const QString &name : std::as_const(names)) {
            Seen &file = seen[name];
            // A new file with the name of a book being converted waits until finished() removes
            // that entry.
            if (file.state == QLatin1String("converting"))
                continue;
            const QFileInfo &info = present[name];
            // A file of 500 bytes is compared with -1 at the first look and becomes "settling";
            // unchanged at the second, it is ready. After "growing" it likewise needs one look to
            // settle and another, unchanged, to be ready.
            const bool same = file.size == info.size() && file.modified == info.lastModified();
            file.size = info.size();
            file.modified = info.lastModified();
            // Tested before the size: a download that has stalled keeps its size but is still held
            // open by its writer.
            if (writing.contains(info.canonicalFilePath()))
                file.state = QStringLiteral("growing");
            else if (same && file.state == QLatin1String("settling"))
                ready.append(name);
            else
                file.state = QStringLiteral("settling");
        }
        while (!resumed.isEmpty() && qsizetype(running.size()) < m_jobs)
            start(resumed.takeFirst());
        for (const QString &name : std::as_const(ready)) {
            // The books left over stay "settling" and are judged again at the next look, so one
            // that changes meanwhile has to settle again.
            if (qsizetype(running.size()) >= m_jobs)
                break;
            // start() makes a new entry under the name in the working folder. If the move fails,
            // the file is new to the next look and is tried again once it has settled.
            seen.remove(name);
            const QString taken = freeName({done, failed, working}, name);
            if (!QFile::rename(inbox.filePath(name), working.filePath(taken))) {
                say(QCoreApplication::translate("VeltranoConvert", "cannot move %1 to %2.")
                        .arg(inbox.filePath(name), working.path()));
                continue;
            }
            start(taken);
        }
        saveState();
    };

    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] { scan(); });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { scan(); });
    // Passes the signal on to the running conversions and starts nothing more. The loop ends here
    // when none is running, else in finished() with the last of them.
    QObject::connect(&stop, &StopSignals::received, &loop, [&](int signalNumber) {
        stopping = true;
        timer.stop();
        // Each run stops as it would on its own: whole files only.
        for (const auto &conversion : running) {
            const qint64 pid = conversion->process->processId();
            // processId() is 0 for a process that is not running, and kill() with 0 would signal
            // this program's whole process group.
            if (pid > 0)
                ::kill(pid_t(pid), signalNumber);
        }
        if (running.empty())
            loop.quit();
    });
    // A signal that came before the connection above would not end the loop; nothing has been
    // started yet, so returning is enough.
    if (stop.firstSignal() != 0)
        return StopSignals::exitCodeFor(stop.firstSignal());
    say(QCoreApplication::translate("VeltranoConvert", "watching %1").arg(m_inbox));
    timer.start(ScanMs);
    QTimer::singleShot(0, &loop, [&] { scan(); });
    loop.exec();
    // The state as it stands: the books being converted are resumed.
    saveState();
    return StopSignals::exitCodeFor(stop.firstSignal());
}

} // namespace veltrano
