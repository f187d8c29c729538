// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/chapterkinds.h"

#include <algorithm>

namespace veltrano::chapterkinds {

namespace {

// One row of the table: a word a document may use and what it is read as. Several marks may share
// one kind.
struct Known
{
    // Written in lower case, since known() compares exactly.
    QStringView mark;
    QStringView kind;
    // Whether isMatter() counts this kind as about the book.
    bool matter;
};

// Every mark read, with the kind it stands for.
constexpr Known KnownKinds[] = {
    {u"cover", u"cover", true},
    {u"titlepage", u"titlepage", true},
    {u"title-page", u"titlepage", true},
    {u"halftitlepage", u"halftitlepage", true},
    {u"copyright-page", u"copyright-page", true},
    {u"imprint", u"imprint", true},
    {u"imprimatur", u"imprimatur", true},
    {u"dedication", u"dedication", true},
    {u"acknowledgments", u"acknowledgments", true},
    {u"acknowledgements", u"acknowledgments", true},
    {u"toc", u"toc", true},
    {u"landmarks", u"toc", true},
    {u"loi", u"loi", true},
    {u"lot", u"lot", true},
    {u"loa", u"loa", true},
    {u"lov", u"lov", true},
    {u"errata", u"errata", true},
    {u"index", u"index", true},
    {u"bibliography", u"bibliography", true},
    {u"glossary", u"glossary", true},
    {u"colophon", u"colophon", true},
    {u"contributors", u"contributors", true},
    {u"other-credits", u"other-credits", true},
    {u"endnotes", u"endnotes", true},
    {u"rearnotes", u"endnotes", true},
    {u"notes", u"endnotes", true},
    {u"frontmatter", u"frontmatter", true},
    {u"backmatter", u"backmatter", true},
    {u"foreword", u"foreword", false},
    {u"preface", u"preface", false},
    {u"introduction", u"introduction", false},
    {u"preamble", u"preamble", false},
    {u"prologue", u"prologue", false},
    {u"epigraph", u"epigraph", false},
    {u"epilogue", u"epilogue", false},
    {u"afterword", u"afterword", false},
    {u"conclusion", u"conclusion", false},
    {u"appendix", u"appendix", false},
    {u"part", u"part", false},
    {u"chapter", u"chapter", false},
    {u"bodymatter", u"chapter", false},
    {u"text", u"chapter", false},
};

// The pointer leads into the constant table, so it stays valid and nobody frees it; null means the
// word is not listed.
const Known *known(QStringView word)
{
    const auto it = std::find_if(std::cbegin(KnownKinds), std::cend(KnownKinds),
                                 [word](const Known &k) { return k.mark == word; });
    return it == std::cend(KnownKinds) ? nullptr : &*it;
}

// A line of a document's text as a title: without the full stop that ends
// a heading line.
QString firstLine(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
        ++end;
    QString line = text.mid(from, end - from).trimmed().toString();
    // "Index." becomes "Index", while a line ending in an ellipsis keeps its dots.
    if (line.endsWith(u'.') && !line.endsWith(QLatin1String("..")))
        line.chop(1);
    return line;
}

} // namespace

// Words are tried in order and unknown ones passed over: "pagebreak z3998:Rearnotes" gives
// "endnotes". The first known word wins, even when a later one is more specific.
QString fromMarks(QStringView marks)
{
    for (QStringView word : marks.split(u' ', Qt::SkipEmptyParts)) {
        word = word.trimmed();
        // "z3998:index" and the like; "doc-index" is the role's way.
        if (const qsizetype colon = word.lastIndexOf(u':'); colon >= 0)
            word = word.mid(colon + 1);
        if (word.startsWith(u"doc-"))
            word = word.mid(4);
        const QString lower = word.toString().toLower();
        if (const Known *k = known(lower))
            return k->kind.toString();
    }
    return QString();
}

bool isMatter(QStringView kind)
{
    const Known *k = known(kind);
    // The last test accepts only names that fromMarks() returns: "toc" passes, but "landmarks", a
    // mark read as "toc", does not. An empty kind is not in the table and gives false.
    return k && k->matter && k->kind == kind;
}

// Needs `chapters` sorted by offset, as both searches are binary, and keeps them sorted. An empty
// kind, or a stretch with nothing but blanks, changes nothing.
void markStretch(QList<veltrano::Chapter> &chapters, QStringView text, qsizetype from, qsizetype to,
                 const QString &kind, const QString &title)
{
    to = std::min(to, text.size());
    if (kind.isEmpty() || from < 0 || to <= from || text.mid(from, to - from).trimmed().isEmpty())
        return;
    // A chapter whose only line before the stretch is its heading (an
    // "Index" over the entries) is the stretch's.
    const auto containing = std::lower_bound(
        chapters.begin(), chapters.end(), from,
        [](const veltrano::Chapter &chapter, qsizetype at) { return chapter.offset < at; });
    if (containing != chapters.begin()) {
        const qsizetype start = std::prev(containing)->offset;
        // Skips the heading line and the line breaks after it, blank lines included. With "Index"
        // at 0 and CR LF after it, `next` reaches 7; a stretch from 7 then starts at 0, and the
        // loop below marks that chapter instead of adding a second one.
        qsizetype next = start;
        while (next < text.size() && text.at(next) != u'\r' && text.at(next) != u'\n')
            ++next;
        while (next < text.size() && (text.at(next) == u'\r' || text.at(next) == u'\n'))
            ++next;
        if (next == from)
            from = start;
    }
    bool any = false;
    for (veltrano::Chapter &chapter : chapters) {
        if (chapter.offset >= from && chapter.offset < to) {
            chapter.kind = kind;
            any = true;
        }
    }
    // Plain body text needs no chapter of its own. `Chapter` here is the constant naming the kind;
    // the struct has to be written veltrano::Chapter in this namespace.
    if (any || kind == Chapter)
        return;
    const auto after = std::lower_bound(
        chapters.begin(), chapters.end(), from,
        [](const veltrano::Chapter &chapter, qsizetype at) { return chapter.offset < at; });
    // No chapter starts inside the stretch by now, so the one at `index`, if there is one, starts
    // at `to` or later.
    const qsizetype index = after - chapters.begin();
    // The chapter the stretch was part of, if any, goes on after it.
    const qsizetype nextStart = index < chapters.size() ? chapters[index].offset : text.size();
    if (to < nextStart && !text.mid(to, nextStart - to).trimmed().isEmpty()) {
        // With chapters at 0 and 900 and a stretch from 300 to 500, a copy of the first chapter,
        // title and kind included, is placed at 500. Without it the text from 500 to 900 would
        // count as part of the stretch.
        veltrano::Chapter rest =
            index > 0 ? chapters[index - 1] : veltrano::Chapter{firstLine(text, to), 0};
        rest.offset = to;
        chapters.insert(index, rest);
    }
    // Goes in at the same index as the rest, which pushes the rest behind it and keeps the offsets
    // rising.
    chapters.insert(index, {title.isEmpty() ? firstLine(text, from) : title, from, kind});
}

} // namespace veltrano::chapterkinds
