// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace veltrano {

// A text as Festival's Catalan voice reads it: ISO-8859-15 bytes holding only
// what the voice speaks. Its front end silently skips many characters, some
// of them in ISO-8859-15 (€, §, Š, Œ, ß...), so every other character becomes
// its nearest equivalent (curly quotes straight, dashes "-", "…" "...",
// ligatures split, a letter its base letter) or is spoken by its Catalan name
// (" euros ", " fletxa "); only what has no sound (format marks) or no name
// left (emoji, other scripts, Greek words) becomes a blank or nothing, and so
// does punctuation left standing beside it, which the voice would read out as
// words. Each byte keeps the position of the character it came from, for
// following the reading.
struct FestivalText
{
    QByteArray latin9;
    // One per byte of latin9, plus one for its end: the position (in UTF-16
    // units) in the source text of the character the byte came from.
    QList<qsizetype> sourcePositions;

    static FestivalText fromText(const QString &text);
    // Source position of a byte offset (0 .. latin9.size()), clamped.
    qsizetype sourcePosition(qsizetype offset) const;
};

} // namespace veltrano
