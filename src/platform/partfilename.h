// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// The hidden name under which a file is written before it takes its final
// name: "." + as much of the final name's start as fits + "." + six random
// letters + ".part". In bytes it is never longer than the final name (nor
// shorter than 13 bytes), so a final name the disk takes has a temporary
// name the disk takes too. A character is never cut in half.
QString partFileName(const QString &finalFileName);

// A new temporary path beside finalPath, named by partFileName(). When this
// process keeps the journal of that folder (see keepPartJournal), the name is
// written into the journal before it is returned, that is before the file
// exists: whatever a killed run leaves, the journal names it. A file in a
// hidden folder of a folder whose journal this process keeps is written into
// that folder's journal, as "HIDDEN/NAME".
QString partFilePath(const QString &finalPath);

// The journal of the temporary files made in a folder: one line per name, in
// a file the caller holds open for the folder (the folder's lock file), so
// only the process that holds the folder writes it. Kept until dropped.
void keepPartJournal(const QString &folder, int fd);
void dropPartJournal(const QString &folder);

// Removes the files named in the folder's journal that are still there (what
// an earlier run that was killed left: nothing else, whatever its name), then
// empties the journal. Only for the process that keeps the folder's journal.
// Returns how many files went.
int removeJournalledParts(const QString &folder);

} // namespace veltrano
