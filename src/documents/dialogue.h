// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

namespace veltrano {

// A stretch of a paragraph (UTF-16 positions) and who says it.
struct DialoguePart
{
    qsizetype position = 0;
    qsizetype length = 0;
    bool character = false; // a character's words; else the narrator's
    bool operator==(const DialoguePart &other) const = default;
};

// Who says what in one paragraph of a novel, by the conventions of its
// language ("ca", "es", "en"; a tag such as "ca-ES" is taken by its primary
// language; any other language has no dialogue here):
// - Catalan and Spanish: a paragraph that opens with a dash (— or ―, after
//   any blanks) and a word is a character's words. An incise in it is the
//   narrator's: it opens with a dash after a blank and before a word
//   ("—No ho sé —va dir ella—. Potser demà.") and ends at the next dash that
//   follows a word (the character goes on after it, past the punctuation
//   that follows it), or at the paragraph's end. A dash elsewhere (a
//   parenthesis in a sentence, a list item "— pa", a range 1914—1918) is
//   the narrator's.
// - Quotes: «» and “” in Catalan and Spanish, “” and "" in English, nested
//   to any depth: the outermost pair and all it holds is the character's. A
//   quote left open runs to the paragraph's end, and a Catalan or Spanish
//   paragraph that opens with » goes on with a quote of the one before.
// The parts cover the paragraph, in order, without gaps; neighbours differ.
QList<DialoguePart> dialogueParts(QStringView paragraph, QStringView language);

// The characters' parts of a whole text, each line a paragraph (positions
// in `text`).
QList<DialoguePart> characterParts(QStringView text, QStringView language);

} // namespace veltrano
