// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace veltrano {

class StopSignals;

// veltrano-convert --watch INBOX --library DIR: converts each book that
// appears in INBOX into the library, once it has stopped growing, `jobs` at
// a time, each by a run of the program of its own. A book converted goes to
// INBOX/done/, one that failed to INBOX/failed/, each with the run's output
// beside it as NAME.log.
//
// A file has stopped growing when no process of this user holds it open for
// writing and its size and time stamp are those of the scan before (a copy
// by another user's process, such as a file server's, is seen only by the
// latter). Hidden files and names that copying programs use for a file on
// its way (.part, .tmp, .crdownload, a trailing ~) are left alone.
//
// A book taken is moved into INBOX/.veltrano-working/ under a name that no
// book of done/ or failed/ has (a second "conte.txt" becomes "conte
// (2).txt"): a new book dropped under an old one's name is another document
// and gets a library folder of its own, while a book dropped again is still
// known by its text and goes to its folder of before.
//
// What the watcher sees is kept in INBOX/.veltrano-watch (JSON: each file's
// name, size and state, "growing", "settling" or "converting"), rewritten
// whole after each scan that changes it. After a restart, the books left in
// the working folder are converted first, keeping the whole files of the
// first run. A stop signal is passed on to the runs, which end after their
// current pieces keeping whole files; their books stay in the working
// folder.
class WatchFolder
{
public:
    WatchFolder(const QString &program, const QStringList &bookArguments, const QString &inbox,
                int jobs);

    // Watches until a stop signal; returns the exit code of that signal, or
    // an error's (the inbox cannot be read or its folders made).
    int run(StopSignals &stop);

    static constexpr char StateName[] = ".veltrano-watch";
    // Where the books being converted wait, under names of their own.
    static constexpr char WorkingName[] = ".veltrano-working";

    // Whether a name in the inbox is a book to convert.
    static bool isBookName(const QString &name);
    // The paths (canonical) that some process of this user holds open for
    // writing, among `paths`.
    static QSet<QString> openForWriting(const QSet<QString> &paths);

private:
    QString m_program;
    QStringList m_arguments;
    QString m_inbox;
    int m_jobs;
};

} // namespace veltrano
