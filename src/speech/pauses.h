// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace veltrano {

// Silence added before a sentence, in milliseconds, by what parts it from the
// sentence before it, so that the structure of the text is heard. 0 adds
// nothing. Nothing is added before the first sentence of a text.
struct Pauses
{
    // Two sentences of one paragraph: the engines already leave a gap there
    // (Festival starts each sentence with 0.3 to 0.5 s of quiet; eSpeak NG
    // ends one with its falling tone and a short silence), which is how a
    // reader goes on.
    int sentence = 0;
    // A line break between them: a reader's breath between paragraphs.
    int paragraph = 600;
    // The sentence starts a chapter: long enough to hear a new part begin.
    int chapter = 1500;
    // The sentence follows a heading: the title stands apart from its text.
    int heading = 800;

    static constexpr int Max = 10000;

    // Those the user chose in the window (the defaults above where none
    // was), and storing them.
    static Pauses stored();
    Result<void> store() const;
    bool operator==(const Pauses &other) const = default;

    enum Kind { None, Sentence, Paragraph, Chapter, Heading };
    int ms(Kind kind) const;

    // What parts the sentence at `start` from the one that ends at
    // `previousEnd` (-1: it is the first; positions in `text`).
    // `chapterStarts` are where the chapters start in `text`; without any, a
    // heading starts a chapter. A heading is a line of at most
    // HeadingChars characters that does not end as a sentence does (. ! ?
    // … : ; ,), at the text's start or after a blank line, followed by a
    // blank line or by a line that does not start in lower case (which
    // tells it from the first line of a hard-wrapped paragraph). The
    // engines cut a sentence at a blank line; a heading followed by a single
    // line break is spoken with its text, so it gets no pause of its own
    // after it.
    // The first line of a chapter, if no longer than HeadingChars, is a
    // heading whatever it ends with (a document's headings end with a full
    // stop).
    // Precedence: chapter, then heading, then paragraph, then sentence.
    static Kind kindBefore(QStringView text, qsizetype previousStart, qsizetype previousEnd,
                           qsizetype start, const QList<qsizetype> &chapterStarts);
    static constexpr qsizetype HeadingChars = 80;
    // Whether the stretch of `text` is a heading line, as above.
    static bool isHeading(QStringView text, qsizetype from, qsizetype to);
    // The kinds of break a text holds, one letter each ("spch"), for telling
    // which pause values its audio depends on.
    static QString kindsIn(QStringView text, const QList<qsizetype> &chapterStarts);
    // The values of the kinds listed, e.g. "p600;h800": the same for two sets
    // of pauses when the text would sound the same with either.
    QString signature(const QString &kinds) const;
};

} // namespace veltrano
