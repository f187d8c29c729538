// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/loadedbook.h"

#include <algorithm>

namespace veltrano {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar::Nbsp;
}

qsizetype lineEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && !isLineBreak(text.at(from)))
        ++from;
    return from;
}

} // namespace

LoadedBook::LoadedBook(const Document &document)
    : m_info{document.title, document.author,       document.language, {},
             document.cover, document.coverMimeType},
      m_marks(marksOf(document)), m_sketch(TextSketch::of(document.text))
{}

bool LoadedBook::heldBy(QStringView text) const
{
    if (!m_marks.isEmpty() && findChapters(text, m_marks).isEmpty())
        return false;
    return m_sketch.containedIn(TextSketch::of(text)) >= 0.5;
}

QList<ChapterMark> LoadedBook::marksOf(const Document &document)
{
    QList<ChapterMark> marks;
    const QStringView text(document.text);
    for (const Chapter &chapter : document.chapters) {
        if (chapter.offset < 0 || chapter.offset >= text.size())
            continue;
        const QStringView line =
            text.mid(chapter.offset, lineEnd(text, chapter.offset) - chapter.offset).trimmed();
        if (!line.isEmpty())
            marks.append({chapter.title, line.toString(), chapter.offset});
    }
    return marks;
}

QList<Chapter> LoadedBook::findChapters(QStringView text, const QList<ChapterMark> &marks)
{
    // Where `line` stands as a whole line at `found`: its start and end, or
    // nothing when there is more than blanks beside it on its line.
    const auto wholeLine = [text](qsizetype found, qsizetype length, qsizetype &start,
                                  qsizetype &end) {
        start = found;
        while (start > 0 && isBlank(text.at(start - 1)))
            --start;
        end = found + length;
        while (end < text.size() && isBlank(text.at(end)))
            ++end;
        return (start == 0 || isLineBreak(text.at(start - 1))) &&
               (end == text.size() || isLineBreak(text.at(end)));
    };

    QList<Chapter> chapters;
    qsizetype searchFrom = 0;
    // The last mark found: where it was in the document and is in the text.
    qsizetype markOffset = 0;
    qsizetype foundOffset = 0;
    for (const ChapterMark &mark : marks) {
        if (mark.line.isEmpty())
            continue;
        const qsizetype expected =
            std::clamp(foundOffset + (mark.offset - markOffset), searchFrom, text.size());
        qsizetype bestStart = -1;
        qsizetype bestEnd = -1;
        qsizetype start = 0;
        qsizetype end = 0;
        // The first whole line at or after the expected place...
        for (qsizetype from = expected;;) {
            const qsizetype found = text.indexOf(mark.line, from);
            if (found < 0)
                break;
            if (wholeLine(found, mark.line.size(), start, end) && start >= searchFrom) {
                bestStart = start;
                bestEnd = end;
                break;
            }
            from = found + 1;
        }
        // ...or the last one before it, when nearer.
        for (qsizetype from = expected - 1; from >= searchFrom;) {
            const qsizetype found = text.lastIndexOf(mark.line, from);
            if (found < searchFrom)
                break;
            if (wholeLine(found, mark.line.size(), start, end) && start >= searchFrom) {
                if (bestStart < 0 || expected - start < bestStart - expected) {
                    bestStart = start;
                    bestEnd = end;
                }
                break;
            }
            from = found - 1;
        }
        if (bestStart < 0)
            continue;
        chapters.append({mark.title, bestStart});
        searchFrom = bestEnd;
        markOffset = mark.offset;
        foundOffset = bestStart;
    }
    return chapters;
}

BookInfo LoadedBook::infoFor(QStringView text) const
{
    BookInfo info = m_info;
    info.chapters = findChapters(text, m_marks);
    if (!m_marks.isEmpty() && info.chapters.isEmpty())
        return BookInfo();
    return info;
}

} // namespace veltrano
