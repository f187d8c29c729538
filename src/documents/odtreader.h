// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QString>

namespace veltrano {

class ZipArchive;

// An OpenDocument text (ODT): the body of content.xml, paragraphs and
// headings (text:h with its outline level) in order, notes at the end of
// their chapter (before the next top-level heading); title, author and
// language from meta.xml (the default paragraph style's language when it
// names none); chapters from the top-level headings.
Result<Document> readOdt(const QString &path, ZipArchive &zip, Notes notes = Notes::AtChapterEnd);

} // namespace veltrano
