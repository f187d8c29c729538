// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace veltrano {

// What becomes of a document's notes (footnotes, endnotes): their calls are
// never read inside the text; their own text is read at the end of the
// chapter that calls them, or not at all.
enum class Notes { AtChapterEnd, Skipped };

// A chapter of a document: its title and where it starts in Document::text,
// counted in UTF-16 code units (QChar) as every position in the program is.
// Its kind is what the document says the chapter is, in the words of EPUB's
// structural vocabulary ("copyright-page", "toc", "index", ...), "chapter"
// when it says nothing (see chapterkinds.h).
struct Chapter
{
    QString title;
    qsizetype offset = 0;
    QString kind = QStringLiteral("chapter");
    bool operator==(const Chapter &other) const = default;
};

// A stretch of a document's text that the document marks as written in
// another language than the book's ("en" inside a Catalan novel): positions
// in Document::text, the language as the document gives it.
struct LanguagePassage
{
    qsizetype position = 0;
    qsizetype length = 0;
    QString language;
    bool operator==(const LanguagePassage &other) const = default;
};

// What a document says of the book beyond its title and author, as the
// readers of bookdetails.h make it: plain text, bounded in length, each
// field empty when the document does not say.
struct BookDetails
{
    QString series;
    QString seriesPart; // the book's number in its series: "2", "2.5"
    QString publisher;
    QString date;        // "2019", "2019-05" or "2019-05-01"
    QString description; // plain text; paragraphs on lines of their own
    QString isbn;        // 10 or 13 characters, digits (the tenth may be X)
    QStringList subjects;
    bool isEmpty() const { return *this == BookDetails(); }
    bool operator==(const BookDetails &other) const = default;
};

// What a document gives the program: the text to speak and what is known
// about it. The text has one paragraph a line, lines ending in CR LF as a
// loaded text file's do; each heading is a line of its own that ends in a full
// stop, so that the voice pauses after it. Chapters are in text order, start
// at the beginning of a line, and are never empty.
struct Document
{
    QString text;
    QString title;
    QString author;
    QString language; // as the document gives it, usually BCP 47 ("ca", "es-ES")
    QList<Chapter> chapters;
    QByteArray cover;      // the cover picture's bytes, empty when there is none
    QString coverMimeType; // "image/jpeg", "image/png", ...
    BookDetails details;
    // In text order, apart; none in the book's own language (see
    // languagepassages.h).
    QList<LanguagePassage> passages;
};

// What a conversion is told about the book it speaks, for the tags, the
// playlist and the chapter files: a Document's metadata, with the chapters'
// offsets counted in the text the conversion is given. Empty for a text that
// did not come from a document.
struct BookInfo
{
    QString title;
    QString author;
    QString language;
    QList<Chapter> chapters;
    QByteArray cover;
    QString coverMimeType;
    BookDetails details;
    // The document's passages in another language, placed in the text.
    QList<LanguagePassage> passages;
    bool operator==(const BookInfo &other) const = default;
};

} // namespace veltrano
