// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Joins words that a book breaks with a hyphen at a line end: every "-"
// directly followed by CR LF (or a lone CR) goes, with that line break and the
// blanks that open the next line. A lone LF is not a line break here, and
// other dashes are left alone. The character that follows a join is never
// itself taken as a hyphen, and a run of blanks reaching the end of the text
// keeps its last blank when it has more than one.
//
// One pass over the text, so a whole book takes about a second.
QString joinHyphenatedLines(const QString &text);

// The same on the text itself, without a second copy of it (for big books).
void joinHyphenatedLinesInPlace(QString &text);

} // namespace veltrano
