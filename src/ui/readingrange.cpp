// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingrange.h"

#include <algorithm>

namespace veltrano {

ReadingRange::ReadingRange(QStringView boxText, qsizetype from, qsizetype to)
    : m_boxStart(std::clamp<qsizetype>(from, 0, boxText.size()))
{
    to = std::clamp<qsizetype>(to, m_boxStart, boxText.size());
    m_spoken = boxText.mid(m_boxStart, to - m_boxStart).toString();
    m_spoken.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

qsizetype ReadingRange::toBox(qsizetype spokenPosition) const
{
    return boxPosition(m_spoken, m_boxStart, spokenPosition);
}

qsizetype ReadingRange::boxPosition(QStringView spoken, qsizetype boxStart,
                                    qsizetype spokenPosition)
{
    const qsizetype end = std::clamp<qsizetype>(spokenPosition, 0, spoken.size());
    qsizetype box = boxStart;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = spoken.at(i);
        const bool crlf = c == QLatin1Char('\r') && i + 1 < spoken.size() &&
                          spoken.at(i + 1) == QLatin1Char('\n');
        const bool pair =
            c.isHighSurrogate() && i + 1 < spoken.size() && spoken.at(i + 1).isLowSurrogate();
        if (crlf || pair) {
            // Two units for one place in the box (CR LF) or one character
            // of two units: a position between them is the character's start.
            if (i + 1 == end)
                break;
            box += crlf ? 1 : 2;
            ++i;
        } else {
            ++box;
        }
    }
    return box;
}

} // namespace veltrano
