// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QString>

namespace veltrano {

class ReadBudget;

// A PDF with a text layer, through Poppler: the text page by page in
// reading order, lines joined into paragraphs (a hyphen at a line end joins
// the word, as the text clean-up does), running heads and footers and page
// numbers that repeat on most pages left out. A line set larger than the
// text, or all in a bold face at its size and standing on its own, is a
// heading. Title and author from the document's information, chapters from
// the top level of its outline. The notes at a page's foot are read at their
// chapter's end (or left out, as `notes` says), and the text runs on over
// them. With a budget, the pages' text counts against it and reading stops
// when it says.
Result<Document> readPdf(const QString &path, ReadBudget *budget = nullptr,
                         Notes notes = Notes::AtChapterEnd);

} // namespace veltrano
