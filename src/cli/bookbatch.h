// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace veltrano {

class StopSignals;

// Several books in one run of veltrano-convert: each is converted by a run
// of the program of its own (one speech engine each, and one book's failure
// or crash never touches another), at most `jobs` at once. Their messages
// come out with the book's name in front; a line per book sums up at the end.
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
    QString m_program;
    QStringList m_arguments;
    QStringList m_books;
    int m_jobs;
};

} // namespace veltrano
