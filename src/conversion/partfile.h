// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>

namespace veltrano {

// Files are written under a hidden temporary name in their final folder and
// renamed when complete, so a final name only ever holds a whole file, even
// when the program is killed halfway.
class PartFile
{
public:
    // Creates an empty, unused file named by partFileName() beside finalPath, with the permissions
    // of any new file (0666 less the umask), written down first in the folder's journal when this
    // process holds the folder's lock (see FolderLock). Returns its path, or the system's reason.
    static Result<QString> create(const QString &finalPath);
    // Renames in one step, replacing an older file of the final name.
    static Result<void> replace(const QString &partPath, const QString &finalPath);
    // Whether a file name is one that create() makes.
    static bool isPartName(const QString &fileName);
    // Removes the temporary files an earlier holder of the folder's lock made
    // and left there (a killed run), as its journal names them, and nothing
    // else; only for the holder of the folder's lock. A holder that shares
    // the folder (sharedFolder) removes only those of this host's runs that
    // have ended, never a running neighbour's. Returns how many.
    static int removeLeftovers(const QString &folder, bool sharedFolder = false);

    // About what a spoken piece takes as a WAV file, per character of text
    // (25 MB per 10,000 characters at the voices' rates).
    static constexpr qint64 WavBytesPerCharacter = 2500;
    // Bytes this user may still write on the disk that holds path; -1 when
    // the system does not say.
    static qint64 freeBytes(const QString &path);
    // A write that failed for want of room is told on what the user can act
    // on: the book's folder, how much more it needs (neededBytes) and how
    // much is free, in the user's language. Any other error is returned as
    // it is.
    static QString onBookFolder(const QString &error, const QString &bookFolder,
                                qint64 neededBytes);
};

} // namespace veltrano
