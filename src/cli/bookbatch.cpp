// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/bookbatch.h"

#include "cli/options.h"
#include "conversion/conversionreport.h"
#include "conversion/librarylayout.h"
#include "documents/bookloader.h"
#include "documents/documentreader.h"
#include "documents/foldername.h"
#include "platform/stopsignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sched.h>
#include <vector>

namespace veltrano {

namespace {

// A book's run, and what is left of its last line on each channel.
struct BookRun
{
    // Position in m_books; run() uses the same index for codes and folders.
    int index = 0;
    // ended() releases this and leaves the deletion to deleteLater(); a run dropped before its
    // start takes it along when the BookRun is deleted.
    std::unique_ptr<QProcess> process;
    QByteArray out;
    QByteArray err;
};

// Whole lines of `pending`, each with the book's name in front; the rest
// waits for its end.
void passLines(QByteArray &pending, const QByteArray &more, const QByteArray &prefix, FILE *to,
               bool flushAll)
{
    // With "ab" pending and "c\nd" arriving, "abc" goes out behind the prefix and "d" stays for
    // the next call.
    pending += more;
    qsizetype start = 0;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
        const QByteArray line = prefix + pending.mid(start, end - start + 1);
        std::fwrite(line.constData(), 1, size_t(line.size()), to);
        start = end + 1;
    }
    pending.remove(0, start);
    // At the end of a process its unfinished last line goes out too, with a newline added so that
    // another book's line does not join it.
    if (flushAll && !pending.isEmpty()) {
        const QByteArray line = prefix + pending + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), to);
        pending.clear();
    }
    std::fflush(to);
}

// How bad an exit code is, for worstOf().
int severity(int code)
{
    // Tested before the named codes: 130 and 143 both rank 7, whichever signal it was.
    if (code >= 128)
        return 7;
    switch (code) {
    case ExitDone:
        return 0;
    case ExitMissingMp3:
        return 1;
    case ExitMissingPieces:
        return 2;
    case ExitUsage:
        return 3;
    case ExitInput:
        return 4;
    case ExitSpeechOrOutput:
        return 5;
    // A code without a case of its own, such as the -1 of a book not started, ranks above a speech
    // error and below a signal.
    default:
        return 6;
    }
}

// The folder name a book's own run would choose by itself: its title, else
// its file's name (as the single-book run decides it). Empty when the book
// cannot be read here; its run then says why.
QString ownFolderName(const QString &path, const std::function<bool()> &interrupted)
{
    Result<Document> read = readDocument(path, interrupted);
    if (!read)
        return QString();
    // A placeholder title counts as none, so the file's name is used; only its last suffix is cut,
    // and "tale.v2.epub" gives "tale.v2".
    const QString title = isPlaceholderTitle(read->title) ? QString() : read->title;
    const QString name = folderNameFromTitle(title);
    return name.isEmpty() ? QFileInfo(path).completeBaseName() : name;
}

} // namespace

// Zero or less asks for one run per processor, and more than that is cut down: with 8 processors,
// 0 gives 8, 3 gives 3 and 20 gives 8.
BookBatch::BookBatch(const QString &program, const QStringList &bookArguments,
                     const QStringList &books, int jobs)
    : m_program(program), m_arguments(bookArguments), m_books(books),
      m_jobs(std::clamp(jobs > 0 ? jobs : processorCount(), 1, processorCount()))
{}

int BookBatch::processorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the affinity mask cannot be had, Qt's count stands in. The result is at least 1 either
    // way, which the constructor's std::clamp() needs: its upper bound must not fall below its
    // lower one.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, QThread::idealThreadCount());
}

int BookBatch::worstOf(const QList<int> &codes)
{
    int worst = ExitDone;
    for (const int code : codes) {
        // Strictly worse only, so among codes of equal severity the first one stays. An empty list
        // gives ExitDone.
        if (severity(code) > severity(worst))
            worst = code;
    }
    return worst;
}

QString BookBatch::baseFolderOf(const QString &book) const
{
    // The books' runs are given --output-dir with its absolute path.
    static const QString outputDir = QStringLiteral("--output-dir=");
    for (const QString &argument : m_arguments) {
        if (argument.startsWith(outputDir))
            return argument.mid(outputDir.size());
    }
    return QFileInfo(book).absolutePath();
}

// Called just before a book's process starts, so names are claimed in the order of the books. An
// empty result does not hold the book back: its run starts without a --name from here.
QString BookBatch::claimFolder(const QString &book, const std::function<bool()> &interrupted,
                               QStringList &bookArguments)
{
    // A library's books are placed here, one after another, so that two
    // runs at once never pick one free folder.
    static const QString libraryArgument = QStringLiteral("--library=");
    for (const QString &argument : std::as_const(m_arguments)) {
        if (!argument.startsWith(libraryArgument))
            continue;
        const Result<LoadedText> loaded = loadBook(book, interrupted);
        if (!loaded)
            return QString();
        // Whole paths, since library places may differ in their parent folder; the branch without
        // a library compares bare names within one base folder.
        QStringList taken;
        for (const auto &[folder, name] : std::as_const(m_claimed))
            taken.append(folder + u'/' + name);
        const Result<LibraryPlace> place =
            library::placeOf(argument.mid(libraryArgument.size()), loaded->info, book,
                             QFileInfo(book).absoluteFilePath(), loaded->text, taken);
        if (!place)
            return QString();
        m_claimed.append({place->parent, place->name});
        bookArguments.append(QStringLiteral("--name=") + place->name);
        return place->folder();
    }
    const QString base = baseFolderOf(book);
    std::error_code error;
    // A pipe is read once, by the book's own run: its file's name names it.
    const bool readAhead = std::filesystem::is_regular_file(
        std::filesystem::path(QFile::encodeName(book).toStdString()), error);
    const QString own =
        readAhead ? ownFolderName(book, interrupted) : QFileInfo(book).completeBaseName();
    if (own.isEmpty())
        return QString();
    QStringList taken;
    // Only claims in the same base folder count: "/a/Tale" and "/b/Tale" can stand side by side.
    for (const auto &[folder, name] : std::as_const(m_claimed)) {
        if (folder == base)
            taken.append(name);
    }
    const QString name = distinctFolderName(own, taken);
    m_claimed.append({base, name});
    // A second "Tale" in one base folder becomes "Tale (2)" and its run must be told. A book not
    // read ahead is told as well, since its run might find a title and choose another folder than
    // the one claimed here.
    if (name != own || !readAhead)
        bookArguments.append(QStringLiteral("--name=") + name);
    return QDir(base).filePath(name);
}

int BookBatch::run(StopSignals &stop)
{
    const qsizetype count = m_books.size();
    // -1: not started (a stop signal came first).
    QList<int> codes(count, -1);
    // Where each book goes, once it has started; empty when not known.
    QStringList folders(count);
    m_claimed.clear();
    std::vector<BookRun *> running;
    qsizetype next = 0;
    QEventLoop loop;

    const auto prefixOf = [this](int index) {
        return QFileInfo(m_books.at(index)).fileName().toLocal8Bit() + ": ";
    };
    // Declared ahead of its body because ended() and startMore() call each other: an ended run
    // frees a place, and startMore() fills it or quits the loop.
    std::function<void()> startMore;
    const auto ended = [&](BookRun *run, bool started) {
        // A run no longer listed has been dealt with. The pointer is only compared, never
        // followed, so this works even after its BookRun was deleted.
        const auto found = std::find(running.begin(), running.end(), run);
        if (found == running.end())
            return;
        running.erase(found);
        QProcess *process = run->process.release();
        passLines(run->out, process->readAllStandardOutput(), prefixOf(run->index), stdout, true);
        passLines(run->err, process->readAllStandardError(), prefixOf(run->index), stderr, true);
        // chopped(2) takes off the ": " that prefixOf() puts at the end.
        if (!started)
            std::fprintf(stderr, "veltrano-convert: %s: %s\n",
                         prefixOf(run->index).chopped(2).constData(),
                         process->errorString().toLocal8Bit().constData());
        // A process that crashed or never started has no exit code of its own to go by, so both
        // count as ExitSpeechOrOutput.
        codes[run->index] = started && process->exitStatus() == QProcess::NormalExit
                                ? process->exitCode()
                                : ExitSpeechOrOutput;
        // This runs inside the process's own signal.
        process->deleteLater();
        delete run;
        startMore();
    };
    startMore = [&] {
        while (stop.firstSignal() == 0 && next < count && qsizetype(running.size()) < m_jobs) {
            auto *run = new BookRun;
            run->index = int(next++);
            run->process = std::make_unique<QProcess>();
            QProcess *process = run->process.get();
            QObject::connect(process, &QProcess::readyReadStandardOutput, process, [&, run] {
                passLines(run->out, run->process->readAllStandardOutput(), prefixOf(run->index),
                          stdout, false);
            });
            QObject::connect(process, &QProcess::readyReadStandardError, process, [&, run] {
                passLines(run->err, run->process->readAllStandardError(), prefixOf(run->index),
                          stderr, false);
            });
            QObject::connect(process, &QProcess::finished, process, [&, run] { ended(run, true); });
            QObject::connect(process, &QProcess::errorOccurred, process,
                             [&, run](QProcess::ProcessError error) {
                                 // Other errors are left alone here: after a crash finished()
                                 // still comes, but after a failed start it does not.
                                 if (error == QProcess::FailedToStart)
                                     ended(run, false);
                             });
            // Listed before start(), because ended() ignores a run that is not in the list and a
            // failed start would then go unrecorded.
            running.push_back(run);
            // A copy for each book: the --name that claimFolder() adds must not reach the next
            // one.
            QStringList arguments = m_arguments;
            folders[run->index] = claimFolder(
                m_books.at(run->index), [&stop] { return stop.firstSignal() != 0; }, arguments);
            // A stop signal while the book was read ahead: it is not started.
            if (stop.firstSignal() != 0) {
                // The book's code stays -1, and its folder is cleared so that the summary names
                // none for it.
                running.pop_back();
                folders[run->index].clear();
                delete run;
                break;
            }
            // "--" ends the options: a book may be called "-x.txt".
            process->start(m_program,
                           arguments + QStringList{QStringLiteral("--"), m_books.at(run->index)});
        }
        if (running.empty())
            loop.quit();
    };
    const QMetaObject::Connection passOn =
        QObject::connect(&stop, &StopSignals::received, &loop, [&](int signalNumber) {
            // Each run stops as it would on its own: whole files only.
            for (BookRun *run : running) {
                const qint64 pid = run->process->processId();
                // processId() is 0 when the process is not running, and kill() with 0 would signal
                // this program's whole process group.
                if (pid > 0)
                    ::kill(pid_t(pid), signalNumber);
            }
        });
    startMore();
    // With no books, an early stop signal or runs that have all ended already, quit() came before
    // exec() and has no effect on it; the loop would wait for ever.
    if (!running.empty())
        loop.exec();
    QObject::disconnect(passOn);

    // One line per book, in the order given.
    QStringList failed;
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = m_books.at(i);
        // Stopped means never started; a run that was cut short by a signal has an exit code and
        // is judged by that.
        const ConversionReport::BatchOutcome outcome =
            codes[i] == ExitDone         ? ConversionReport::BatchOutcome::Converted
            : codes[i] == ExitMissingMp3 ? ConversionReport::BatchOutcome::ConvertedWithoutSomeMp3
            : codes[i] < 0               ? ConversionReport::BatchOutcome::Stopped
                                         : ConversionReport::BatchOutcome::Failed;
        const QString line = ConversionReport::batchLine(name, folders.at(i), outcome, codes[i]);
        // Books lacking some MP3s and books never started are listed in the closing summary too.
        if (codes[i] != ExitDone)
            failed.append(name);
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    }
    std::fflush(stdout);
    // Added only after the loop above, which needs one code per book. It makes the signal decide
    // the exit code even when the books that ran all succeeded.
    if (stop.firstSignal() != 0)
        codes.append(StopSignals::exitCodeFor(stop.firstSignal()));
    const int worst = worstOf(codes);
    if (!failed.isEmpty())
        std::fprintf(stderr, "veltrano-convert: %s\n",
                     ConversionReport::batchSummary(failed, int(count)).toLocal8Bit().constData());
    return worst;
}

} // namespace veltrano
