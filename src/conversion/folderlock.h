// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Marks an output folder as being written by a running conversion: a hidden
// lock file in it, held with a POSIX record lock (fcntl, which NFS carries
// between machines) for as long as this object lives; the system lets go of
// it when the process ends, however it ends. The holder appends a line
// naming its host and process, so that a lock held elsewhere can be told
// apart, and one left by a dead process of this host (a stale lock an NFS
// server still keeps) can be taken over. It also writes into the lock file
// the name of every temporary file it makes there (see partFilePath), so the
// next holder can clear exactly what a killed run left
// (PartFile::removeLeftovers) and nothing of anyone else's.
//
// A shared lock is for runs that each write their own pieces of one book
// (--part): they may hold it together, never with an exclusive holder.
class FolderLock
{
public:
    static constexpr char FileName[] = ".veltrano-lock";
    enum class Mode { Exclusive, Shared };

    // Tries to take the folder's lock without waiting.
    explicit FolderLock(const QString &folder, Mode mode = Mode::Exclusive);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    bool isExclusive() const { return isHeld() && m_mode == Mode::Exclusive; }
    // Another conversion holds the folder.
    bool isTaken() const { return m_taken; }
    // Something other than a plain file holds the lock's name (a link, a
    // FIFO, a folder): not to be written through, so no conversion should
    // write into the folder until it is gone. (When no lock file can be made
    // at all, as in a folder without write permission, writing the files
    // fails by itself with the system's reason.)
    bool isRefused() const { return m_refused; }
    // Why the lock file could not be used, in the system's words (a link or
    // anything but a plain file under its name, no permission...); empty when
    // the lock is held or taken.
    QString error() const { return m_error; }
    // When taken: the host and process the lock file names as its holder
    // (the last to take it); empty and 0 when it names none.
    QString holderHost() const { return m_holderHost; }
    qint64 holderPid() const { return m_holderPid; }
    // The lock was held by a process of this host that no longer runs, and
    // this one took it over.
    bool tookOver() const { return m_tookOver; }

    // This machine's name as the lock file records it.
    static QString hostName();

    // A short exclusive lock on another byte of the folder's lock file, for
    // the few moments in which a run reads, merges and rewrites a file that
    // runs sharing the folder all write (the manifest). Waits for it.
    class WriteGuard
    {
    public:
        explicit WriteGuard(const QString &folder);
        ~WriteGuard();
        WriteGuard(const WriteGuard &) = delete;
        WriteGuard &operator=(const WriteGuard &) = delete;
        bool isHeld() const { return m_fd >= 0; }

    private:
        int m_fd = -1;
    };

private:
    bool take(int fd);
    void readHolder(int fd);

    QString m_folder;
    Mode m_mode;
    int m_fd = -1;
    bool m_taken = false;
    bool m_refused = false;
    bool m_tookOver = false;
    QString m_error;
    QString m_holderHost;
    qint64 m_holderPid = 0;
};

} // namespace veltrano
