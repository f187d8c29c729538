// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QString>

namespace veltrano {

class ZipArchive;

// An EPUB 2 or 3 book: META-INF/container.xml leads to the package (OPF),
// whose spine gives the reading order of the XHTML documents. Title, author
// and language come from the package's metadata, the chapters from the
// table of contents (EPUB 3 navigation document or EPUB 2 NCX; the top-level
// headings when there is none), the cover from the manifest. Each document
// of the spine is a chapter for its notes.
Result<Document> readEpub(const QString &path, ZipArchive &zip, Notes notes = Notes::AtChapterEnd);

} // namespace veltrano
