// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/sentencebreaks.h"

namespace veltrano {

namespace {

bool endsSentence(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') ||
           c == QChar(0x2026);
}

bool closesSentence(QChar c)
{
    switch (c.unicode()) {
    case '"':
    case '\'':
    case ')':
    case ']':
    case 0x00BB: // »
    case 0x201D: // ”
    case 0x2019: // ’
        return true;
    default:
        return false;
    }
}

// Whether the sentence goes on at `at` (the first character after the
// blanks): a word in lower case carries on the sentence that the mark seemed
// to end ("Què farem?», preguntava", "etc. i més", "... i després").
bool goesOn(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return false;
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size())
        return QChar::isLower(QChar::surrogateToUcs4(c, text.at(at + 1)));
    return c.isLower();
}

} // namespace

QList<TextSpan> SentenceBreaks::split(QStringView text, qsizetype maxChars)
{
    QList<TextSpan> spans;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        qsizetype end = -1;
        if (endsSentence(c)) {
            qsizetype j = i + 1;
            while (j < n && (endsSentence(text.at(j)) || closesSentence(text.at(j))))
                ++j;
            if (j < n && text.at(j).isSpace()) {
                bool blankLine = false;
                bool lineBreak = false;
                qsizetype k = j;
                for (; k < n && text.at(k).isSpace(); ++k) {
                    blankLine = blankLine || (lineBreak && text.at(k) == QLatin1Char('\n'));
                    lineBreak = lineBreak || text.at(k) == QLatin1Char('\n');
                }
                if (blankLine || !goesOn(text, k))
                    end = k;
                j = k;
            }
            i = j;
        } else if (c == QLatin1Char('\n')) {
            // A blank line ends a paragraph, whatever its last character.
            qsizetype j = i + 1;
            bool blankLine = false;
            while (j < n && text.at(j).isSpace()) {
                blankLine = blankLine || text.at(j) == QLatin1Char('\n');
                ++j;
            }
            if (blankLine)
                end = j;
            i = j;
        } else {
            ++i;
        }
        bool cut = false;
        if (end < 0 && maxChars > 0 && i - start > maxChars) {
            // Too long for one part: cut after the last blank, or at the
            // limit without splitting a surrogate pair.
            const qsizetype limit = start + maxChars;
            end = limit;
            for (qsizetype k = limit - 1; k >= start + maxChars / 2; --k) {
                if (text.at(k).isSpace()) {
                    end = k + 1;
                    break;
                }
            }
            if (end == limit && text.at(end - 1).isHighSurrogate())
                --end;
            i = end;
            cut = true;
        }
        if (end > start) {
            spans.append({start, end - start, cut});
            start = end;
        }
    }
    if (start < n)
        spans.append({start, n - start});
    return spans;
}

QList<qsizetype> SentenceBreaks::starts(QStringView text)
{
    QList<qsizetype> found;
    for (const TextSpan &span : split(text)) {
        qsizetype at = span.position;
        const qsizetype end = span.position + span.length;
        while (at < end && text.at(at).isSpace())
            ++at;
        if (at < end)
            found.append(at);
    }
    return found;
}

} // namespace veltrano
