// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Marks an output folder as being written by a running conversion: a hidden
// lock file in it, held with flock for as long as this object lives (the
// system lets go of it when the process ends, however it ends). A conversion
// that holds it may take the hidden temporary files it finds there for
// leftovers of a killed run.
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
    // Another conversion holds the folder. (When no lock file can be made at
    // all, the lock is neither held nor taken: writing the files will then
    // fail with the system's own reason.)
    bool isTaken() const { return m_taken; }

private:
    int m_fd = -1;
    bool m_taken = false;
};

} // namespace veltrano
