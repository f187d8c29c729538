// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include "documents/pronunciation.h"

#include <QString>
#include <QStringView>

namespace veltrano {

// A stretch of the text box that is read aloud: the text handed to speech,
// with its line ends as CR LF (as the window's text accessor gives the whole
// text) and the pronunciation rules applied (as a conversion speaks it), and
// the way back from a position in that text to one in the box, where every
// line end is one LF. Positions are UTF-16 units, as the speech binding
// reports them.
class ReadingRange
{
public:
    ReadingRange() = default;
    // The stretch [from, to) of the box's text, spoken as it stands.
    ReadingRange(QStringView boxText, qsizetype from, qsizetype to);
    // The same, with the rules of `language` applied.
    // The same, with `passages` (placed in the box's text) spoken by the
    // rules of their own languages.
    ReadingRange(QStringView boxText, qsizetype from, qsizetype to, const PronunciationRules &rules,
                 QStringView language, const QList<LanguagePassage> &passages = {});

    const QString &spokenText() const { return m_spoken; }
    qsizetype boxStart() const { return m_boxStart; }

    // The box position of a position in the spoken text: a position inside
    // what a rule put in goes to the start of what it replaced.
    qsizetype toBox(qsizetype spokenPosition) const;
    // The box end of a spoken stretch that ends at `spokenEnd`: an end inside
    // what a rule put in takes all of what it replaced.
    qsizetype toBoxEnd(qsizetype spokenEnd) const;

    // The spoken positions of box positions in the stretch (in ascending
    // order): one inside what a rule replaced goes to the start of its
    // replacement.
    QList<qsizetype> toSpoken(const QList<qsizetype> &boxPositions) const;

    // Where reading from the caret at `caret` starts in `boxText`: at the
    // start of the word the caret is before or inside, else at the start of
    // the next word. boxText.size() when no word follows the caret.
    static qsizetype readingStart(QStringView boxText, qsizetype caret);

    // The box position of `spokenPosition` in `spoken`, a stretch that starts
    // at `boxStart` in the box: each CR LF counts one, a position between CR
    // and LF or between the halves of a surrogate pair falls back to the
    // character's start, and one past the end stays at the end. Every other
    // character, a blank put in for a NUL included, keeps its length.
    static qsizetype boxPosition(QStringView spoken, qsizetype boxStart, qsizetype spokenPosition);

private:
    // The stretch with CR LF line ends, before the rules.
    QString m_shown;
    QString m_spoken;
    PositionMap m_map;
    qsizetype m_boxStart = 0;
};

} // namespace veltrano
