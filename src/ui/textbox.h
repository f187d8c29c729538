// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPlainTextEdit;

namespace veltrano {

// Replaces the whole text of `box` as one undo step, so that Ctrl+Z brings
// back what it held before (a book replaced by a help text, or by another
// file), and puts the cursor at the start.
void replaceBoxText(QPlainTextEdit *box, const QString &text);

} // namespace veltrano
