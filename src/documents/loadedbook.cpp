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
             document.cover, document.coverMimeType, document.details,  {}},
      m_marks(marksOf(document)), m_sketch(TextSketch::of(document.text))
{
    constexpr qsizetype Context = 12;
    const QStringView text(document.text);
    // A line at a time: the text's line ends may change (the text box's
    // are LF).
    for (const LanguagePassage &passage : document.passages) {
        qsizetype at = std::clamp<qsizetype>(passage.position, 0, text.size());
        const qsizetype end =
            std::clamp<qsizetype>(passage.position + passage.length, at, text.size());
        while (at < end) {
            const qsizetype stop = std::min(lineEnd(text, at), end);
            if (stop > at)
                m_passages.append({at, stop - at, passage.language});
            at = stop;
            while (at < end && isLineBreak(text.at(at)))
                ++at;
        }
    }
    for (const LanguagePassage &passage : std::as_const(m_passages)) {
        PassageWords words;
        const qsizetype start = std::clamp<qsizetype>(passage.position, 0, text.size());
        const qsizetype end =
            std::clamp<qsizetype>(passage.position + passage.length, start, text.size());
        words.words = text.sliced(start, end - start).toString();
        qsizetype from = start;
        while (from > 0 && start - from < Context && !isLineBreak(text.at(from - 1)))
            --from;
        words.before = text.sliced(from, start - from).toString();
        qsizetype to = end;
        while (to < text.size() && to - end < Context && !isLineBreak(text.at(to)))
            ++to;
        words.after = text.sliced(end, to - end).toString();
        m_passageWords.append(std::move(words));
    }
}

QList<LanguagePassage> LoadedBook::findPassages(QStringView text) const
{
    QList<LanguagePassage> found;
    qsizetype searchFrom = 0;
    // How far the text has shifted at the passage found last.
    qsizetype shift = 0;
    // Where `pattern` is nearest to `expected` (its words `lead` into it),
    // at or after searchFrom; -1 when nowhere.
    const auto nearest = [&](const QString &pattern, qsizetype lead, qsizetype expected) {
        const qsizetype from = std::clamp<qsizetype>(expected - lead, 0, text.size());
        const qsizetype after = text.indexOf(pattern, from);
        // Before `from`, only as far back as a place that could be taken: a
        // search to the text's start for every passage would take minutes
        // for a book of tens of thousands of them.
        const qsizetype low = std::clamp<qsizetype>(searchFrom - lead, 0, from);
        qsizetype before = -1;
        if (from > low) {
            const qsizetype high = std::min(text.size(), from - 1 + pattern.size());
            before = text.sliced(low, high - low).lastIndexOf(pattern);
            if (before >= 0)
                before += low;
        }
        qsizetype at = after;
        if (before >= 0 && before + lead >= searchFrom &&
            (after < 0 || from - before < after - from))
            at = before;
        return at < 0 || at + lead < searchFrom ? qsizetype(-1) : at + lead;
    };
    for (qsizetype i = 0; i < m_passages.size(); ++i) {
        const LanguagePassage &passage = m_passages[i];
        const PassageWords &words = m_passageWords[i];
        if (words.words.isEmpty())
            continue;
        const qsizetype expected = passage.position + shift;
        // The words with what stands beside them on their line, so that a
        // passage rewritten is not taken for the same words further on.
        qsizetype at =
            nearest(words.before + words.words + words.after, words.before.size(), expected);
        if (at < 0 && !words.before.isEmpty())
            at = nearest(words.before + words.words, words.before.size(), expected);
        if (at < 0 && !words.after.isEmpty())
            at = nearest(words.words + words.after, 0, expected);
        if (at < 0 && words.before.isEmpty() && words.after.isEmpty())
            at = nearest(words.words, 0, expected);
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
