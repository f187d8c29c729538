// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pauses.h"

#include "platform/settings.h"

#include <algorithm>

namespace veltrano {

namespace {

bool endsLikeSentence(QChar c)
{
    static const QString ends = QStringLiteral(".!?\u2026:;,");
    return ends.contains(c);
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The line that holds `at`: [from, to) without its line breaks.
std::pair<qsizetype, qsizetype> lineAround(QStringView text, qsizetype at)
{
    qsizetype from = std::clamp<qsizetype>(at, 0, text.size());
    while (from > 0 && !isLineBreak(text.at(from - 1)))
        --from;
    qsizetype to = std::clamp<qsizetype>(at, 0, text.size());
    while (to < text.size() && !isLineBreak(text.at(to)))
        ++to;
    return {from, to};
}

} // namespace

Pauses Pauses::stored()
{
    // A setting that cannot be read is its default, as the range is.
    Pauses pauses;
    pauses.sentence = Settings::read(settings::SentencePause).valueOr(pauses.sentence);
    pauses.paragraph = Settings::read(settings::ParagraphPause).valueOr(pauses.paragraph);
    pauses.chapter = Settings::read(settings::ChapterPause).valueOr(pauses.chapter);
    pauses.heading = Settings::read(settings::HeadingPause).valueOr(pauses.heading);
    return pauses;
}

Result<void> Pauses::store() const
{
    for (const auto &[setting, value] : {std::pair{&settings::SentencePause, sentence},
                                         std::pair{&settings::ParagraphPause, paragraph},
                                         std::pair{&settings::ChapterPause, chapter},
                                         std::pair{&settings::HeadingPause, heading}}) {
        if (Result<void> written = Settings::write(*setting, value); !written)
            return written;
    }
    return {};
}

int Pauses::ms(Kind kind) const
{
    switch (kind) {
    case Sentence:
        return sentence;
    case Paragraph:
        return paragraph;
    case Chapter:
        return chapter;
    case Heading:
        return heading;
    case None:
        break;
    }
    return 0;
}

bool Pauses::isHeading(QStringView text, qsizetype from, qsizetype to)
{
    const QStringView line = text.mid(from, to - from).trimmed();
    if (line.isEmpty() || line.size() > HeadingChars || endsLikeSentence(line.back()))
        return false;
    // It starts the text or follows a blank line: the first line of a
    // hard-wrapped paragraph is no heading unless the next rule says so.
    if (from > 0) {
        qsizetype i = from - 1; // the line break before it
        if (!isLineBreak(text.at(i)))
            return false;
        while (i > 0 && text.at(i - 1).isSpace() && !isLineBreak(text.at(i - 1)))
            --i;
        if (i > 0 && !isLineBreak(text.at(i - 1)))
            return false;
    }
    if (to >= text.size() || !isLineBreak(text.at(to)))
        return false;
    // Text follows, after a blank line or on a line of its own that does not
    // go on with a sentence (a wrapped line starts in lower case).
    bool blankLine = false;
    qsizetype i = to + 1;
    for (; i < text.size() && text.at(i).isSpace(); ++i)
        blankLine = blankLine || isLineBreak(text.at(i));
    if (i >= text.size())
        return false;
    return blankLine || !text.at(i).isLower();
}

Pauses::Kind Pauses::kindBefore(QStringView text, qsizetype previousStart, qsizetype previousEnd,
                                qsizetype start, const QList<qsizetype> &chapterStarts)
{
    if (previousEnd < 0)
        return None;
    previousEnd = std::clamp<qsizetype>(previousEnd, 0, text.size());
    start = std::clamp<qsizetype>(start, previousEnd, text.size());
    // A chapter that starts after the previous sentence's first character
    // (headings of no more than blanks may fall between sentences).
    const bool chapter = std::any_of(chapterStarts.begin(), chapterStarts.end(), [&](qsizetype at) {
        return at > previousStart && at <= start;
    });
    if (chapter)
        return Chapter;
    const QStringView gap = text.mid(previousEnd, start - previousEnd);
    const bool lineBreak = std::any_of(gap.begin(), gap.end(), isLineBreak);
    if (!lineBreak)
        return Sentence;
    const auto [lineFrom, lineTo] = lineAround(text, start);
    if (chapterStarts.isEmpty() && isHeading(text, lineFrom, lineTo))
        return Chapter;
    const auto [prevFrom, prevTo] = lineAround(text, std::max<qsizetype>(previousEnd - 1, 0));
    if (isHeading(text, prevFrom, prevTo))
        return Heading;
    // A chapter's first line, if short, is its heading, whatever it ends with:
    // a document's headings end with a full stop, so that they end as a
    // sentence does.
    const bool chapterLine =
        std::find(chapterStarts.begin(), chapterStarts.end(), prevFrom) != chapterStarts.end();
    if (chapterLine && prevTo - prevFrom <= HeadingChars && previousStart >= prevFrom)
        return Heading;
    return Paragraph;
}

QString Pauses::kindsIn(QStringView text, const QList<qsizetype> &chapterStarts)
{
    bool sentenceEnd = false, paragraph = false, heading = false;
    // A sentence ended on this line; another one after it on the same line
    // makes a sentence break.
    bool ended = false;
    qsizetype lineFrom = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i))) {
            const QChar c = text.at(i);
            if (ended && !c.isSpace())
                sentenceEnd = true;
            if (endsLikeSentence(c) && c != QLatin1Char(',') && i + 1 < text.size() &&
                text.at(i + 1).isSpace())
                ended = true;
            continue;
        }
        ended = false;
        if (i < text.size() && !text.mid(i).trimmed().isEmpty() &&
            !text.first(i).trimmed().isEmpty())
            paragraph = true;
        // A line that starts a chapter is its heading too (see kindBefore),
        // when text follows it.
        const bool chapterLine = i - lineFrom <= HeadingChars && i < text.size() &&
                                 std::find(chapterStarts.begin(), chapterStarts.end(), lineFrom) !=
                                     chapterStarts.end() &&
                                 !text.mid(i).trimmed().isEmpty();
        if (chapterLine || isHeading(text, lineFrom, i))
            heading = true;
        lineFrom = i + 1;
    }
    const bool chapter = std::any_of(chapterStarts.begin(), chapterStarts.end(),
                                     [&](qsizetype at) { return at > 0 && at < text.size(); });
    QString kinds;
    if (sentenceEnd)
        kinds += QLatin1Char('s');
    if (paragraph)
        kinds += QLatin1Char('p');
    // Without chapters, a heading starts one.
    if (chapter || (heading && chapterStarts.isEmpty()))
        kinds += QLatin1Char('c');
    if (heading)
        kinds += QLatin1Char('h');
    return kinds;
}

QString Pauses::signature(const QString &kinds) const
{
    QStringList parts;
    for (const QChar kind : kinds) {
        const int value = kind == QLatin1Char('s')   ? sentence
                          : kind == QLatin1Char('p') ? paragraph
                          : kind == QLatin1Char('c') ? chapter
                                                     : heading;
        parts.append(kind + QString::number(value));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace veltrano
