// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QString>

namespace veltrano {

class ZipArchive;

// Whether a ZIP archive holds a Word document (Office Open XML).
bool isDocx(ZipArchive &zip);

// A Word document (DOCX): the paragraphs of the main document part in order,
// headings by their style ("heading N", "Title", or an outline level, whatever
// the style is called in the user's language), tables of contents, deleted
// and hidden text left out; title, author and language from
// docProps/core.xml (the default run language of styles.xml when it names
// none); footnotes and endnotes at the end of their chapter (before the next
// top-level heading); chapters from the top-level headings.
Result<Document> readDocx(const QString &path, ZipArchive &zip, Notes notes = Notes::AtChapterEnd);

} // namespace veltrano
