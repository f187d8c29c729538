// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace veltrano {

// A stretch of the text box that is read aloud: the text handed to speech,
// with its line ends as CR LF (as the window's text accessor gives the whole
// text), and the way back from a position in that text to one in the box,
// where every line end is one LF. Positions are UTF-16 units, as the speech
// binding reports them.
class ReadingRange
{
public:
    ReadingRange() = default;
    // The stretch [from, to) of the box's text.
    ReadingRange(QStringView boxText, qsizetype from, qsizetype to);

    const QString &spokenText() const { return m_spoken; }
    qsizetype boxStart() const { return m_boxStart; }

    // The box position of a position in the spoken text; see boxPosition().
    qsizetype toBox(qsizetype spokenPosition) const;

    // The box position of `spokenPosition` in `spoken`, a stretch that starts
    // at `boxStart` in the box: each CR LF counts one, a position between CR
    // and LF or between the halves of a surrogate pair falls back to the
    // character's start, and one past the end stays at the end. Every other
    // character, a blank put in for a NUL included, keeps its length.
    static qsizetype boxPosition(QStringView spoken, qsizetype boxStart, qsizetype spokenPosition);

private:
    QString m_spoken;
    qsizetype m_boxStart = 0;
};

} // namespace veltrano
