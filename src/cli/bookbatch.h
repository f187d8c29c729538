// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace veltrano {

class StopSignals;

// Several books in one run of veltrano-convert: each is converted by a run
// of the program of its own (one speech engine each, and one book's failure
// or crash never touches another), at most `jobs` at once. Their messages
// come out with the book's name in front; a line per book sums up at the end,
// with the folder it went to.
//
// Books of one run never share a folder: two books whose titles (or file
// names) make one folder name in one place are told apart by
// distinctFolderName() in the order given, the later one as "Title (2)", and
// its run is given that --name. Two documents of one text are two books, each
// converted into its own folder.
class BookBatch
{
public:
    BookBatch(const QString &program, const QStringList &bookArguments, const QStringList &books,
              int jobs);

    // Converts every book and returns the exit code of the whole run: 0 when
    // every book was converted, else the worst of theirs. A stop signal is
    // passed on to the books' runs, and no new one starts.
    int run(StopSignals &stop);

    // Books at once when --jobs is not given, and the most it may ask for:
    // one per processor this process may run on (a batch scheduler's share,
    // not the whole machine), each run speaking with one engine.
    static int processorCount();
    // The worst of some books' exit codes: a stop signal, then a speech or
    // output error, unreadable input, a usage error, missing pieces, and
    // missing MP3s (the books are there, if as WAV).
    static int worstOf(const QList<int> &codes);

private:
    // The folder the book's run makes its own: --output-dir, else the
    // book's folder.
    QString baseFolderOf(const QString &book) const;
    // The folder the book goes to, kept from every later book of this run;
    // adds --name to its run's arguments when it is not the one the run would
    // choose itself. Empty when the book cannot be read ahead.
    QString claimFolder(const QString &book, const std::function<bool()> &interrupted,
                        QStringList &bookArguments);

    QString m_program;
    QStringList m_arguments;
    QStringList m_books;
    int m_jobs;
    // The folders taken so far in this run: base folder and name.
    QList<std::pair<QString, QString>> m_claimed;
};

} // namespace veltrano
