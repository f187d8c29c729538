// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/textbox.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace veltrano {

// Inserts over a selection of the whole document, which keeps the undo history that setPlainText()
// would clear; an empty text just deletes.
void replaceBoxText(QPlainTextEdit *box, const QString &text)
{
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    box->moveCursor(QTextCursor::Start);
}

} // namespace veltrano
