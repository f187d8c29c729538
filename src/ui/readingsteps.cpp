// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingsteps.h"

#include "speech/sentencebreaks.h"
#include "ui/readingrange.h"

#include <QString>

#include <algorithm>

namespace veltrano {

namespace {

// Finds where reading resumes after a step back or forward by sentence or paragraph. A step builds
// the list of starts afresh and searches it by bisection, so the list must be ascending. Sentence
// starts come from SentenceBreaks, paragraph starts from a scan of the lines. With a ReadingRange,
// sentences are found in the spoken text and mapped back, so the positions compared are the box's.
qsizetype skipBlanks(QStringView text, qsizetype position)
{
    while (position < text.size() && text[position].isSpace())
        ++position;
    return position;
}

// The start before the one at or before `position`.
qsizetype before(const QList<qsizetype> &starts, qsizetype position)
{
    // With starts 0, 10, 20 and position 12, upper_bound finds 20, index is 1 and the result is 0.
    // Position 5 gives index 0, hence -1.
    const auto holding = std::upper_bound(starts.cbegin(), starts.cend(), position);
    const qsizetype index = holding - starts.cbegin() - 1;
    return index >= 1 ? starts[index - 1] : -1;
}

// Strictly after: from position 10 in 0, 10, 20 the step goes to 20.
qsizetype after(const QList<qsizetype> &starts, qsizetype position)
{
    const auto next = std::upper_bound(starts.cbegin(), starts.cend(), position);
    return next == starts.cend() ? -1 : *next;
}

} // namespace

QList<qsizetype> ReadingSteps::sentenceStarts(QStringView text)
{
    return SentenceBreaks::starts(text);
}

QList<qsizetype> ReadingSteps::sentenceStarts(const ReadingRange &range)
{
    QList<qsizetype> starts = SentenceBreaks::starts(range.spokenText());
    for (qsizetype &start : starts)
        start = range.toBox(start);
    return starts;
}

QList<qsizetype> ReadingSteps::paragraphStarts(QStringView text)
{
    QList<qsizetype> starts;
    qsizetype line = 0;
    while (line < text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), line);
        const qsizetype lineEnd = end < 0 ? text.size() : end;
        // The view ends at the line end, as LF counts as a blank and the skip would run into the
        // next line.
        const qsizetype start = skipBlanks(text.first(lineEnd), line);
        if (start < lineEnd)
            starts.append(start);
        line = lineEnd + 1;
    }
    return starts;
}

qsizetype ReadingSteps::previousSentence(QStringView text, qsizetype position)
{
    return before(sentenceStarts(text), position);
}

qsizetype ReadingSteps::previousParagraph(QStringView text, qsizetype position)
{
    return before(paragraphStarts(text), position);
}

qsizetype ReadingSteps::nextSentence(QStringView text, qsizetype position)
{
    return after(sentenceStarts(text), position);
}

qsizetype ReadingSteps::nextParagraph(QStringView text, qsizetype position)
{
    return after(paragraphStarts(text), position);
}

qsizetype ReadingSteps::previousSentence(const ReadingRange &range, qsizetype position)
{
    return before(sentenceStarts(range), position);
}

qsizetype ReadingSteps::nextSentence(const ReadingRange &range, qsizetype position)
{
    return after(sentenceStarts(range), position);
}

} // namespace veltrano
