// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace veltrano {

// The kinds of chapter a document may mark, named as EPUB's structural
// vocabulary names them; a document's other words for them (EPUB 2's guide,
// DPUB-ARIA roles) are read as these.
namespace chapterkinds {

inline constexpr QStringView Chapter = u"chapter";

// The kind that a list of marks names (an epub:type or a role attribute,
// space-separated, each perhaps with a prefix: "doc-toc", "z3998:index"),
// the first one known; empty when none is a kind this program knows. Body
// matter ("bodymatter", "chapter", "text") is "chapter".
QString fromMarks(QStringView marks);

// What is about the book rather than the book itself, left out by
// --skip-matter: a cover, title and copyright pages, dedications and
// acknowledgements, tables of contents, lists of figures, an index, a
// bibliography or glossary, a colophon. A preface, a prologue, an epilogue
// or an appendix is the author's text and stays.
bool isMatter(QStringView kind);

// Marks the chapters that start within [from, to) of `text` (a Document's)
// with `kind`, and the chapter whose heading is the line just before it.
// When none starts there, the stretch becomes a chapter of its
// own, titled `title` (else its first line): a copyright page that the table
// of contents leaves out is still one to leave out. What follows it up to
// the next chapter then goes on as the chapter it was in (or the text
// before the first chapter, titled by its first line), so that marking a
// stretch never gives it text of another kind. `from` and `to` are line
// starts (or the text's end).
void markStretch(QList<veltrano::Chapter> &chapters, QStringView text, qsizetype from, qsizetype to,
                 const QString &kind, const QString &title);

} // namespace chapterkinds

} // namespace veltrano
