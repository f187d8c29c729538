// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "documents/loadedbook.h"
#include "platform/result.h"

#include <QString>

#include <functional>

namespace veltrano {

// A document made ready to speak, the same way for the window and for the
// command line: what each of them then does with it (ask, refuse, name the
// files) is its own decision.
struct LoadedText
{
    // The text with its hyphenated line ends joined; line breaks stay CR LF.
    QString text;
    // What is kept of the document, taken from the text as it was read.
    LoadedBook book;
    // The book's metadata with its chapters placed in `text`.
    BookInfo info;
    // The folder name the book's title makes, empty when it makes none (the
    // caller then falls back to the file's name).
    QString suggestedName;
    // Whether the text is no text at all (a program, an image), see
    // looksBinary().
    bool binary = false;
};

// Prepares a document that has been read. A title that only a program put
// there ("Untitled", "Microsoft Word - x.docx") is no title: the file's name
// stands for it. The language becomes its primary code ("ca", "es"). `interrupted` is asked between
// the steps; when it says yes, what was done so far comes back at once (the caller looks at why it
// was interrupted first).
LoadedText prepareBook(Document document, const std::function<bool()> &interrupted = {});

// Reads a document of any kind (readDocument) and prepares it.
Result<LoadedText> loadBook(const QString &path, const std::function<bool()> &interrupted = {},
                            Notes notes = Notes::AtChapterEnd);

} // namespace veltrano
