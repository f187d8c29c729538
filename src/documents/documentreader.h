// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QString>

#include <functional>

namespace veltrano {

// Reads a document of any kind the program knows, chosen by its content
// first and its name's extension second: PDF, EPUB, ODT, DOCX (ZIP
// containers told apart by what they hold), HTML/XHTML, and anything else as
// plain text, exactly as a text file has always been loaded (UTF-8 when
// valid, otherwise Windows-1252; CR LF line ends). A document that is
// damaged, encrypted or holds no text gives an error with a message in the
// user's language; reading never writes anything.
//
// A document that would take more than ReadBudget allows (a small file that
// unpacks into gigabytes) is refused with its own message. `interrupted` is
// asked every so often while reading, from this thread; when it says yes the
// reading stops soon after with an error.
//
// The calls of footnotes and endnotes are never read; the notes themselves go
// to the end of their chapter, each introduced by its number, or are left
// out, as `notes` says.
Result<Document> readDocument(const QString &path, const std::function<bool()> &interrupted = {},
                              Notes notes = Notes::AtChapterEnd);

} // namespace veltrano
