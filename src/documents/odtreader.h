// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QString>

namespace veltrano {

class ZipArchive;

// An OpenDocument text (ODT): the body of content.xml, paragraphs and
// headings (text:h with its outline level) in order, footnotes after the
// paragraph that calls them; title, author and language from meta.xml;
// chapters from the top-level headings.
Result<Document> readOdt(const QString &path, ZipArchive &zip);

} // namespace veltrano
