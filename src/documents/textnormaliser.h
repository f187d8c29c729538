// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/pronunciation.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace veltrano {

// A stretch of a text, [start, end) in UTF-16 code units, said as `text`.
struct TextReplacement
{
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    bool operator==(const TextReplacement &other) const = default;
};

// What a careful reader of Catalan, Spanish or English says where a book
// writes figures and symbols: regnal numerals ("Carles III" -> "Carles
// tercer", "Felipe II" -> "Felipe segundo", "Henry VIII" -> "Henry the
// eighth"), ordinals written with letters ("2n", "3a", "2.º", "1st"),
// numeric dates and clock times, units and symbols after a number in full
// and agreeing with it ("2 h" -> "dues hores"), and the elided article before
// a figure ("l'1" -> "l'u"). What the voice already reads right (plain
// figures, "segle XX", "1.250", "3,5") is left as it is.
//
// Pure: text in, replacements out, so the caller can put them through the
// same position map as the pronunciation rules.
class TextNormaliser
{
public:
    // The replacements for `text` in `language` ("ca", "es-419", "en-gb":
    // the part before "-" counts), in order and none overlapping another;
    // none for another language.
    static QList<TextReplacement> replacements(QStringView text, QStringView language);
    // The text with `replacements` made, and where each came from.
    static SpokenText apply(QStringView text, const QList<TextReplacement> &replacements);
    static SpokenText apply(QStringView text, QStringView language)
    {
        return apply(text, replacements(text, language));
    }
};

} // namespace veltrano
