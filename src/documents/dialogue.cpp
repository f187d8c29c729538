// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/dialogue.h"

#include "documents/language.h"

#include <QString>

namespace veltrano {

namespace {

bool isDash(QChar c)
{
    return c == QChar(0x2014) || c == QChar(0x2015);
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

// A character's or narrator's stretch, joined to the one before when the
// same voice says both.
void append(QList<DialoguePart> &parts, qsizetype position, qsizetype length, bool character)
{
    if (length <= 0)
        return;
    if (!parts.isEmpty() && parts.last().character == character &&
        parts.last().position + parts.last().length == position) {
        parts.last().length += length;
        return;
    }
    parts.append({position, length, character});
}

struct QuoteMarks
{
    QString opening; // opening[i] is closed by closing[i]
    QString closing;
};

QuoteMarks quoteMarksOf(const QString &language)
{
    if (language == QLatin1String("ca") || language == QLatin1String("es"))
        return {QStringLiteral("«“"), QStringLiteral("»”")};
    if (language == QLatin1String("en"))
        return {QStringLiteral("“\""), QStringLiteral("”\"")};
    return {};
}

// The stretch [from, to) of the paragraph, that the narrator says but for
// what it quotes.
void splitQuotes(QStringView text, qsizetype from, qsizetype to, const QuoteMarks &marks,
                 bool continuesQuote, QList<DialoguePart> &parts)
{
    QString open; // the closing marks awaited, innermost last
    qsizetype quoteStart = from;
    qsizetype narrationStart = from;
    qsizetype i = from;
    if (continuesQuote) {
        // The » that opens the paragraph is not the quote's end.
        open.append(marks.closing.at(0));
        i = QStringView(text).indexOf(u'»', from) + 1;
    }
    for (; i < to; ++i) {
        const QChar c = text.at(i);
        if (!open.isEmpty() && c == open.back()) {
            open.chop(1);
            if (open.isEmpty()) {
                append(parts, quoteStart, i + 1 - quoteStart, true);
                narrationStart = i + 1;
            }
            continue;
        }
        const qsizetype kind = marks.opening.indexOf(c);
        if (kind < 0)
            continue;
        // A straight quote opens only where a word starts: elsewhere it is a
        // stray one (inches, a closing quote of a broken pair).
        if (marks.opening.at(kind) == marks.closing.at(kind)) {
            const bool wordStarts = (i == from || isBlank(text.at(i - 1)) ||
                                     text.at(i - 1) == u'(' || text.at(i - 1) == u'[') &&
                                    i + 1 < to && !isBlank(text.at(i + 1));
            if (!wordStarts)
                continue;
        }
        if (open.isEmpty()) {
            append(parts, narrationStart, i - narrationStart, false);
            quoteStart = i;
        }
        open.append(marks.closing.at(kind));
    }
    if (!open.isEmpty())
        append(parts, quoteStart, to - quoteStart, true);
    else
        append(parts, narrationStart, to - narrationStart, false);
}

} // namespace

QList<DialoguePart> dialogueParts(QStringView paragraph, QStringView language)
{
    const QString lang = primaryLanguage(language);
    const QuoteMarks marks = quoteMarksOf(lang);
    QList<DialoguePart> parts;
    const qsizetype size = paragraph.size();
    qsizetype first = 0;
    while (first < size && isBlank(paragraph.at(first)))
        ++first;
    const bool dashes = lang == QLatin1String("ca") || lang == QLatin1String("es");
    const bool continuesQuote = dashes && first < size && paragraph.at(first) == u'»';

    // A dialogue dash stands right before the first word said.
    const bool dialogue = dashes && first + 1 < size && isDash(paragraph.at(first)) &&
                          !isBlank(paragraph.at(first + 1)) && !isDash(paragraph.at(first + 1));
    if (!dialogue) {
        splitQuotes(paragraph, 0, size, marks, continuesQuote, parts);
        return parts;
    }
    append(parts, 0, first, false);
    qsizetype spoken = first; // where the character's current words start
    qsizetype i = first + 1;
    while (i < size) {
        const bool opensIncise = isDash(paragraph.at(i)) && isBlank(paragraph.at(i - 1)) &&
                                 i + 1 < size && !isBlank(paragraph.at(i + 1));
        if (!opensIncise) {
            ++i;
            continue;
        }
        // The blanks before the incise are still the character's pause.
        append(parts, spoken, i - spoken, true);
        qsizetype end = i + 1;
        while (end < size && !(isDash(paragraph.at(end)) && !isBlank(paragraph.at(end - 1))))
            ++end;
        if (end < size) {
            ++end; // the closing dash
            // and the punctuation that closes the narrator's words
            while (end < size && QStringView(u".,;:").contains(paragraph.at(end)))
                ++end;
        }
        splitQuotes(paragraph, i, end, marks, false, parts);
        spoken = end;
        i = end;
    }
    // Quotes inside a character's words are the character's too.
    append(parts, spoken, size - spoken, true);
    return parts;
}

QList<DialoguePart> characterParts(QStringView text, QStringView language)
{
    QList<DialoguePart> characters;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        for (DialoguePart part : dialogueParts(text.sliced(start, end - start), language)) {
            if (!part.character)
                continue;
            part.position += start;
            characters.append(part);
        }
        start = end + 1;
    }
    return characters;
}

} // namespace veltrano
