// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Marks an output folder as being written by a running conversion: a hidden
// lock file in it, held with flock for as long as this object lives (the
// system lets go of it when the process ends, however it ends). The holder
// writes into the lock file the name of every temporary file it makes there
// (see partFilePath), so the next holder can clear exactly what a killed run
// left (PartFile::removeLeftovers) and nothing of anyone else's.
class FolderLock
{
public:
    static constexpr char FileName[] = ".veltrano-lock";

    // Tries to take the folder's lock without waiting.
    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }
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

private:
    QString m_folder;
    int m_fd = -1;
    bool m_taken = false;
    bool m_refused = false;
    QString m_error;
};

} // namespace veltrano
