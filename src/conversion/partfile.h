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
    // else; only for the holder of the folder's lock. Returns how many.
    static int removeLeftovers(const QString &folder);
};

} // namespace veltrano
