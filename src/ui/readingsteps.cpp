// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingsteps.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace veltrano {

namespace {

// Finds where the sentences and paragraphs of a text begin, and picks the one before or after a
// position. Each step builds the whole list of starts again and searches it by bisection, so
// nothing is kept between calls. The search needs ascending starts, which both builders give by
// scanning from left to right. A result of -1 means there is no such start.
qsizetype skipBlanks(QStringView text, qsizetype position)
{
    while (position < text.size() && text[position].isSpace())
        ++position;
    return position;
}

void addStart(QList<qsizetype> &starts, QStringView text, qsizetype boundary)
{
    // Several boundaries can lead to one start: in "Hi.\n\nYo" those at 4 and 5 both give 5, kept
    // once. Blanks at the end of the text give none.
    const qsizetype start = skipBlanks(text, boundary);
    if (start < text.size() && (starts.isEmpty() || starts.last() != start))
        starts.append(start);
}

// The start before the one at or before `position`.
qsizetype before(const QList<qsizetype> &starts, qsizetype position)
{
    const auto holding = std::upper_bound(starts.cbegin(), starts.cend(), position);
    // With starts 0, 10 and 20, position 14 lies in the one at 10, so the result is 0; position 5
    // has none before it.
    const qsizetype index = holding - starts.cbegin() - 1;
    return index >= 1 ? starts[index - 1] : -1;
}

qsizetype after(const QList<qsizetype> &starts, qsizetype position)
{
    const auto next = std::upper_bound(starts.cbegin(), starts.cend(), position);
    return next == starts.cend() ? -1 : *next;
}

} // namespace

QList<qsizetype> ReadingSteps::sentenceStarts(QStringView text)
{
    // Unicode's sentence boundaries: a full stop, question or exclamation
    // mark followed by a blank, and every line end.
    QList<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text.data(), int(text.size()));
    // Starts at 0 by hand so that the first sentence counts; toNextBoundary() gives -1 after the
    // last.
    for (qsizetype boundary = 0; boundary >= 0 && boundary < text.size();
         boundary = finder.toNextBoundary())
        addStart(starts, text, boundary);
    return starts;
}

QList<qsizetype> ReadingSteps::paragraphStarts(QStringView text)
{
    QList<qsizetype> starts;
    qsizetype line = 0;
    while (line < text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), line);
        const qsizetype lineEnd = end < 0 ? text.size() : end;
        // The text is cut at the line's end so that skipping blanks cannot run into the next line.
        // A blank line thus gives no paragraph: "a\n \nb" has starts 0 and 4.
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

} // namespace veltrano
