// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/loadedbook.h"

#include <QHash>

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
    : m_info{document.title, document.author,        document.language, {},
             document.cover, document.coverMimeType, document.details, {}},
      m_marks(marksOf(document)), m_passages(document.passages),
      m_sketch(TextSketch::of(document.text))
{
    for (const LanguagePassage &passage : std::as_const(m_passages))
        m_passageTexts.append(QStringView(document.text).mid(passage.position, passage.length).toString());
}

QList<LanguagePassage> LoadedBook::findPassages(QStringView text) const
{
    QList<LanguagePassage> found;
    qsizetype searchFrom = 0;
    // How far the text has shifted at the passage found last.
    qsizetype shift = 0;
    for (qsizetype i = 0; i < m_passages.size(); ++i) {
        const LanguagePassage &passage = m_passages[i];
        const QString &words = m_passageTexts[i];
        if (words.isEmpty())
            continue;
        const qsizetype expected =
            std::clamp<qsizetype>(passage.position + shift, searchFrom, text.size());
        qsizetype at = -1;
        if (expected + words.size() <= text.size() &&
            text.sliced(expected, words.size()) == QStringView(words)) {
            at = expected;
        } else {
            const qsizetype after = text.indexOf(words, expected);
            const qsizetype before = expected > 0 ? text.lastIndexOf(words, expected - 1) : -1;
            at = before >= searchFrom && (after < 0 || expected - before < after - expected)
                     ? before
                     : after;
        }
        if (at < 0)
            continue;
        found.append({at, passage.length, passage.language});
        searchFrom = at + passage.length;
        shift = at - passage.position;
    }
    return found;
}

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
            marks.append({chapter.title, line.toString(), chapter.offset, chapter.kind});
    }
    return marks;
}

QList<Chapter> LoadedBook::findChapters(QStringView text, const QList<ChapterMark> &marks)
{
    // Every whole line that some mark may stand for, found in one pass over
    // the text: a search of the whole text for each mark would take hours for
    // a book of thousands of chapters whose headings were rewritten.
    struct Place
    {
        qsizetype start = 0;   // where the line starts
        qsizetype content = 0; // where its text starts, after leading blanks
        qsizetype end = 0;     // where it ends, trailing blanks included
    };
    QHash<QStringView, QList<Place>> places;
    for (const ChapterMark &mark : marks) {
        if (!mark.line.isEmpty())
            places.insert(QStringView(mark.line), {});
    }
    if (places.isEmpty())
        return {};
    for (qsizetype start = 0; start <= text.size();) {
        const qsizetype end = lineEnd(text, start);
        qsizetype first = start;
        while (first < end && isBlank(text.at(first)))
            ++first;
        qsizetype last = end;
        while (last > first && isBlank(text.at(last - 1)))
            --last;
        if (last > first) {
            const auto it = places.find(text.mid(first, last - first));
            if (it != places.end())
                it->append({start, first, end});
        }
        start = end + 1;
    }

    QList<Chapter> chapters;
    qsizetype searchFrom = 0;
    // The last mark found: where it was in the document and is in the text.
    qsizetype markOffset = 0;
    qsizetype foundOffset = 0;
    for (const ChapterMark &mark : marks) {
        if (mark.line.isEmpty())
            continue;
        const QList<Place> &candidates = places[QStringView(mark.line)];
        const qsizetype expected =
            std::clamp(foundOffset + (mark.offset - markOffset), searchFrom, text.size());
        // The first line whose text is at or after the expected place...
        const auto after =
            std::lower_bound(candidates.cbegin(), candidates.cend(), expected,
                             [](const Place &place, qsizetype at) { return place.content < at; });
        const Place *best = nullptr;
        if (after != candidates.cend() && after->start >= searchFrom)
            best = &*after;
        // ...or the last one before it, when nearer.
        if (after != candidates.cbegin()) {
            const Place &before = *std::prev(after);
            if (before.start >= searchFrom &&
                (!best || expected - before.start < best->start - expected))
                best = &before;
        }
        if (!best)
            continue;
        chapters.append({mark.title, best->start, mark.kind});
        searchFrom = best->end;
        markOffset = mark.offset;
        foundOffset = best->start;
    }
    return chapters;
}

BookInfo LoadedBook::infoFor(QStringView text) const
{
    BookInfo info = m_info;
    info.chapters = findChapters(text, m_marks);
    if (!m_marks.isEmpty() && info.chapters.isEmpty())
        return BookInfo();
    info.passages = findPassages(text);
    return info;
}

} // namespace veltrano
