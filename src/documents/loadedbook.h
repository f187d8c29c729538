// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "documents/textsketch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrano {

// A chapter as it is looked for again in a text that has changed since the
// document was read: its title, the line it starts with (a heading line,
// blanks at its ends left out), where that line was in the document, and
// its kind.
struct ChapterMark
{
    QString title;
    QString line;
    qsizetype offset = 0;
    QString kind = QStringLiteral("chapter");
    bool operator==(const ChapterMark &other) const = default;
};

// What the program keeps of a document once its text has gone somewhere it
// may change (the text box, the clean-up of the command line): the metadata,
// and each chapter's first line, so that the chapters can be found again in
// whatever the text has become.
class LoadedBook
{
public:
    LoadedBook() = default;
    explicit LoadedBook(const Document &document);

    // Nothing known: a text that came from no document, or a document
    // without metadata or chapters.
    bool isEmpty() const
    {
        return m_info == BookInfo() && m_marks.isEmpty() && m_passages.isEmpty();
    }
    const QList<ChapterMark> &marks() const { return m_marks; }
    // The metadata alone, without chapters.
    const BookInfo &metadata() const { return m_info; }
    // A fingerprint of the document's text as it was read.
    const TextSketch &sketch() const { return m_sketch; }

    // Whether `text` is still this book, edited or not: most of the book's
    // sentences are there, whatever was added, and so is a chapter of it when
    // it has any. A text pasted or loaded over it is not.
    bool heldBy(QStringView text) const;

    // The book's info, its chapters placed in `text`. A book whose chapters
    // are all gone from the text is no longer this text's book: the info
    // comes back empty.
    BookInfo infoFor(QStringView text) const;

    // Each chapter's first line in `text`: looked for in order, as a whole
    // line (blanks at its ends aside) after the line where the previous one
    // was found. Of several such lines the one nearest to where the mark
    // would be if the text between had not changed wins (a book's title line
    // may read as its first chapter's heading). A mark whose line is not there
    // (a heading deleted or rewritten) is left out; the offsets are where the
    // lines start.
    static QList<Chapter> findChapters(QStringView text, const QList<ChapterMark> &marks);

    // The marks of a document's chapters, from the lines at their offsets.
    static QList<ChapterMark> marksOf(const Document &document);

    // The document's passages in another language placed in `text`: each
    // is looked for, in order, as the same words after the one before, with
    // what stood beside them on their line before or after them, nearest to
    // where it would be if the text had shifted there as it did at the one
    // before; one no longer there is left out.
    QList<LanguagePassage> findPassages(QStringView text) const;

private:
    BookInfo m_info; // its chapters left empty: they depend on the text
    QList<ChapterMark> m_marks;
    // The passages with their words as the document has them, and a few
    // characters beside them on their line.
    struct PassageWords
    {
        QString before;
        QString words;
        QString after;
    };
    QList<LanguagePassage> m_passages;
    QList<PassageWords> m_passageWords;
    TextSketch m_sketch;
};

} // namespace veltrano
