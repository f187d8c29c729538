// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/pronunciation.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace veltrano {

class SpellingDictionary;

// A word of a book that the voice is likely to say wrongly, found before
// hours of it are spoken: how often it comes, and the words around its
// first place.
struct WordToCheck
{
    enum class Kind {
        Unknown,          // not in the language's dictionary: a name, a foreign word
        Capitals,         // an acronym, spelt or read as a word by chance
        LettersAndDigits, // "MP3", "B2B", "COVID-19"
        Numeral,          // Roman numerals, fractions, superscripts said as written
        Symbol,           // "§", "&", "#" and the like, said by name or not at all
    };
    QString word;
    Kind kind = Kind::Unknown;
    int count = 0;
    qsizetype offset = 0; // of its first place
    QString context;      // that place's line around it, blanks collapsed

    // The kind as the command line prints it: "unknown", "capitals",
    // "letters-digits", "numeral", "symbol".
    static QString kindName(Kind kind);
};

// The words of `text` to check before it is spoken in `language`. What a
// pronunciation rule or the number normaliser already says in words (as
// `rules` apply to the text in that language) is not listed; without a
// dictionary no word is listed as unknown. Most frequent first, then in
// text order.
QList<WordToCheck> wordsToCheck(const QString &text, QStringView language,
                                const PronunciationRules &rules,
                                const SpellingDictionary *dictionary);

} // namespace veltrano
