// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace veltrano {

// The passages worth another voice among the language marks a reader found
// in `text`, the book being in `bookLanguage`: marks of the book's own
// language (a region or script of it too: "en-GB" in an "en" book), of no
// language ("und", empty) and without a letter or figure (a dash, a quote
// mark) go; neighbours of one language with only blanks or punctuation
// between become one passage; what is left is trimmed of blanks at its ends.
// A single word marked in another language is kept: it is still said
// better by its own voice. Marks that cover nine tenths of the text or more
// give none: the book's declared language holds. The marks may overlap or nest (the innermost
// wins where they do, as TextBuilder records them they never do).
QList<LanguagePassage> otherLanguagePassages(const QList<LanguagePassage> &marks, QStringView text,
                                             const QString &bookLanguage);

} // namespace veltrano
