// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QByteArray>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// Small documents of every kind, made by the tests themselves.

using Entries = QList<std::pair<QString, QByteArray>>;

// A ZIP archive as the containers are made: "mimetype" first and stored,
// everything else deflated.
QByteArray zipOf(const Entries &entries);

// META-INF/container.xml pointing at the package.
QByteArray container(const char *opfPath);

extern const QByteArray FakePng;
extern const QByteArray FakeJpeg;
extern const QByteArray DocxContentTypes;
extern const QByteArray DocxRels;

// EPUB 3: navigation document (itself in the spine, after a landmarks nav),
// a percent-encoded file name, a non-linear notes file, a second document
// that is loose HTML rather than XML, and the cover as a manifest property.
Entries epub3Entries();

// EPUB 2: the package at the root, several authors and a translator, the
// cover named by <meta name="cover">, a cover page without text, an NCX
// whose one top entry wraps the chapters, XHTML 1.1 with HTML entities.
Entries epub2Entries();

// A bare EPUB of the given XHTML chapters, its spine listing them by index
// (an index may come more than once).
Entries epubOf(const QList<QByteArray> &chapters, const QList<int> &spine);

// An XHTML chapter: its heading as <h1>, then the paragraphs.
QByteArray xhtmlChapter(const QString &heading, const QStringList &paragraphs);

// OpenDocument text with headings, spans, spaces, a footnote, a generated
// index, a deleted change, a list, a table and a picture's title.
QByteArray odt();

// An ODT whose office:text holds `text` (text:p and the like), nothing else.
QByteArray odtOf(const QByteArray &text);

// A DOCX whose w:body holds `body`, without styles or properties.
QByteArray docxOf(const QByteArray &body);

// An EPUB of two chapters, u.xhtml ("Text u.") and dos.xhtml ("Text dos."),
// titled `title` (the content of dc:title). Its table of contents is a
// navigation document whose toc <ol> holds `navList` when that is not empty,
// otherwise an NCX whose navMap holds `navMap`.
QByteArray twoChapterEpub(const QByteArray &title, const QByteArray &navMap,
                          const QByteArray &navList = QByteArray());

// A Catalan EPUB 3 whose front and back matter are marked as books mark them:
// a title page typed in its own section, a copyright page named only by the
// landmarks (not in the table of contents), three chapters, and an index
// typed in its file and listed in the table of contents.
QByteArray markedEpub();

// A Word document whose style ids are a Catalan Word's; the style names say
// what they are.
QByteArray docx();

// Loose HTML in Windows-1252, as old web pages are.
QByteArray html();

// A PDF as a word processor prints a book: a running head that differs on
// left and right pages, a page number at the foot, paragraphs split by a
// gap, a word hyphenated at a line end, and a paragraph that goes on over a
// page break. QPdfWriter embeds the font with a real text layer.
void writeBookPdf(const QString &path);

// A PDF drawn with QPdfWriter on A5 pages, 72 dots an inch (so a point is a
// pixel) and no margins, in DejaVu Sans, for tests that place each line by
// hand: its size and weight, and its baseline from the top. The file is
// written when the page writer goes.
class PdfPages
{
public:
    explicit PdfPages(const QString &path);
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // Draws text at (x, y) in a font of pixelSize; returns where it ends.
    double draw(int pixelSize, double x, double y, const QString &text, bool bold = false);
    void newPage();
    static double width(int pixelSize, const QString &text, bool bold = false);

private:
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};

// A PDF written by hand, for what QPdfWriter cannot write: the author in the
// document information and an outline (bookmarks). Helvetica, one line per
// entry of each page from the top (the top line's baseline at 520 of 595
// points, 14 points apart), an empty entry leaving a blank line. With
// secondFont (a font's name, as "Helvetica-Bold"), a line that starts with
// "**" is set in that font, without the "**".
struct OutlineEntry
{
    QString title;
    int page = 0;  // 0-based
    int top = 595; // from the page's bottom, in points
};
QByteArray handWrittenPdf(const QList<QStringList> &pages, const QList<OutlineEntry> &outline,
                          const QByteArray &secondFont = {});

// "title@line": each chapter and the line of the text it starts on.
QStringList describeChapters(const veltrano::Document &document);

// Lines joined as a document's text joins them.
QString lines(const QStringList &lines);
