// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Lets one copy of the program run per user: a file named after this program
// in $XDG_RUNTIME_DIR (else a per-user name in the temp folder), locked with
// flock. The lock is held until the process ends, when the system releases
// it, crash or not. Child processes do not inherit it.
class SingleInstance
{
public:
    // The lock file's name without folder, so the guard is this program's own.
    static constexpr char DefaultName[] = "veltrano";

    // True for the first copy (it now holds the lock), false when another
    // process of this user holds it. When the lock file cannot be used (a
    // folder or another user's file holds its name), an abstract unix socket
    // named after the user and the lock file guards instead.
    static bool acquire(const QString &name = QString::fromLatin1(DefaultName));

    // Where the lock file for `name` lies.
    static QString lockFilePath(const QString &name = QString::fromLatin1(DefaultName));
};

} // namespace veltrano
