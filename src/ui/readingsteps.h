// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

namespace veltrano {

class ReadingRange;

// Where reading goes on after a step back or forward in the text box: the
// starts of its sentences and paragraphs. A start is the first character
// that is no blank; a paragraph is a line with something on it, as the
// pauses count them. Positions are UTF-16 units in the box's text (one LF a
// line end).
class ReadingSteps
{
public:
    // Sentences end as the voices end them (SentenceBreaks).
    static QList<qsizetype> sentenceStarts(QStringView text);
    // The sentence starts of the stretch being read, found in its text as
    // spoken (so that an abbreviation the rules say in full ends nothing)
    // and given as places in the box.
    static QList<qsizetype> sentenceStarts(const ReadingRange &range);
    static QList<qsizetype> paragraphStarts(QStringView text);

    // The start of the sentence (paragraph) before the one that holds
    // `position`; -1 when there is none.
    static qsizetype previousSentence(QStringView text, qsizetype position);
    static qsizetype previousParagraph(QStringView text, qsizetype position);
    // The first sentence (paragraph) start after `position`; -1 when there
    // is none.
    static qsizetype nextSentence(QStringView text, qsizetype position);
    static qsizetype nextParagraph(QStringView text, qsizetype position);
    // The same by the sentences of the stretch being read.
    static qsizetype previousSentence(const ReadingRange &range, qsizetype position);
    static qsizetype nextSentence(const ReadingRange &range, qsizetype position);
};

} // namespace veltrano
