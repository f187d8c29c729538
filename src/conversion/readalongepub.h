// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "platform/result.h"

#include <QList>
#include <QString>

namespace veltrano {

// One sentence of the book and where it is heard: [from, to) in the book's
// text as shown, from beginMs to endMs of an audio file.
struct ReadAlongClip
{
    qsizetype from = 0;
    qsizetype to = 0;
    QString audioPath;
    qint64 beginMs = 0;
    qint64 endMs = 0;
};

// What a read-along book is made of.
struct ReadAlongBook
{
    // The text as shown, with its book's title, author, chapters and cover.
    QString text;
    BookInfo info;
    // Used when the book has no title.
    QString name;
    // A BCP 47 tag ("ca", "es-419").
    QString language;
    // In the text's order.
    QList<ReadAlongClip> clips;
};

// An EPUB 3 book in which the voice reads along the text: an XHTML document
// per chapter with every sentence in a <span id>, a SMIL media overlay per
// chapter whose <par>s join each sentence to its stretch of MP3, the
// navigation document, the package's metadata (durations and the class that
// marks the sentence being read) and its style.
class ReadAlongEpub
{
public:
    // The class a reading system puts on the sentence it is reading.
    static constexpr char ActiveClass[] = "-epub-media-overlay-active";

    // Writes the book into `path` through a part file: the name never holds
    // half a book.
    static Result<void> write(const QString &path, const ReadAlongBook &book);

    // Text for XML content or an attribute: markup characters escaped, and
    // characters XML does not allow (control characters, a lone half of a
    // surrogate pair, U+FFFE, U+FFFF) left out.
    static QString escaped(QStringView text);
    // A SMIL clock value: "h:mm:ss.mmm".
    static QString clock(qint64 ms);
};

} // namespace veltrano
