// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingrange.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace veltrano {

ReadingRange::ReadingRange(QStringView boxText, qsizetype from, qsizetype to)
    : m_boxStart(std::clamp<qsizetype>(from, 0, boxText.size()))
{
    to = std::clamp<qsizetype>(to, m_boxStart, boxText.size());
    m_shown = boxText.mid(m_boxStart, to - m_boxStart).toString();
    m_shown.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_spoken = m_shown;
}

ReadingRange::ReadingRange(QStringView boxText, qsizetype from, qsizetype to,
                           const PronunciationRules &rules, QStringView language,
                           const QList<LanguagePassage> &passages)
    : ReadingRange(boxText, from, to)
{
    // The rules see the text as a conversion gives it to them: CR LF.
    if (passages.isEmpty()) {
        SpokenText spoken = rules.apply(m_shown, language);
        m_spoken = std::move(spoken.text);
        m_map = std::move(spoken.map);
        return;
    }
    // The passages placed in the stretch: each LF before them is CR LF.
    QList<LanguagePassage> shown;
    const qsizetype end = m_boxStart + m_shown.size() - m_shown.count(u'\r');
    for (const LanguagePassage &passage : passages) {
        const qsizetype start = std::max(passage.position, m_boxStart);
        const qsizetype stop = std::min(passage.position + passage.length, end);
        if (stop <= start)
            continue;
        const auto lineEnds = [&](qsizetype upTo) {
            return boxText.sliced(m_boxStart, upTo - m_boxStart).count(u'\n');
        };
        const qsizetype at = start - m_boxStart + lineEnds(start);
        shown.append({at, stop - m_boxStart + lineEnds(stop) - at, passage.language});
    }
    SpokenBook spoken = rules.speak(m_shown, language, shown);
    m_spoken = spoken.toString();
    m_map = std::move(spoken.map);
}

qsizetype ReadingRange::toBox(qsizetype spokenPosition) const
{
    return boxPosition(m_shown, m_boxStart, m_map.shownPosition(spokenPosition));
}

qsizetype ReadingRange::toBoxEnd(qsizetype spokenEnd) const
{
    return boxPosition(m_shown, m_boxStart, m_map.shownEnd(spokenEnd));
}

QList<qsizetype> ReadingRange::toSpoken(const QList<qsizetype> &boxPositions) const
{
    QList<qsizetype> spoken;
    spoken.reserve(boxPositions.size());
    // One pass: each LF of the box is CR LF in the shown stretch.
    qsizetype box = 0;
    qsizetype shown = 0;
    for (const qsizetype position : boxPositions) {
        const qsizetype target = std::max<qsizetype>(position - m_boxStart, 0);
        while (box < target && shown < m_shown.size()) {
            shown += m_shown.at(shown) == u'\r' && shown + 1 < m_shown.size() &&
                             m_shown.at(shown + 1) == u'\n'
                         ? 2
                         : 1;
            ++box;
        }
        spoken.append(m_map.spokenPosition(shown));
    }
    return spoken;
}

qsizetype ReadingRange::readingStart(QStringView boxText, qsizetype caret)
{
    // Words never cross a line end, so one line at a time is enough, and a
    // long text is not scanned as a whole.
    qsizetype position = std::clamp<qsizetype>(caret, 0, boxText.size());
    qsizetype lineStart = position > 0 ? boxText.lastIndexOf(u'\n', position - 1) + 1 : 0;
    bool caretLine = true;
    while (lineStart < boxText.size()) {
        qsizetype lineEnd = boxText.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = boxText.size();
        // The finder keeps a pointer to the characters: the copy must live as long.
        const QString line = boxText.mid(lineStart, lineEnd - lineStart).toString();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
        const qsizetype local = caretLine ? position - lineStart : 0;
        finder.setPosition(local);
        // Word boundaries follow Unicode, so "l'home" and "col·lecció" are
        // one word each and a caret in "home" goes back to the "l".
        if (caretLine && local < line.size()) {
            if (!finder.isAtBoundary())
                finder.toPreviousBoundary();
            if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                return lineStart + finder.position();
            finder.setPosition(local);
        }
        if (!caretLine && finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem &&
            !line.isEmpty())
            return lineStart;
        while (finder.toNextBoundary() >= 0 && finder.position() < line.size()) {
            if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                return lineStart + finder.position();
        }
        caretLine = false;
        lineStart = lineEnd + 1;
    }
    return boxText.size();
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
