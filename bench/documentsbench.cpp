// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of bench/documents.sh: writes a book as an EPUB of about 1 MB and as
// a PDF of 300 pages, then times reading each with readDocument(); then the
// same for documents made to be hard on a reader (nesting thousands deep,
// end tags that close nothing), each shape at two sizes.

#include "documents/documentreader.h"
#include "documents/loadedbook.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace veltrano;

namespace {

// Writes books and hostile documents into a folder, then measures readDocument() on those files
// and LoadedBook::findChapters() on texts held in memory. Prose turns the word list below into
// repeatable paragraphs; the EPUB takes them as they are, while both PDF writers get them through
// bookLines(). time() reads a well-formed book three times and ends the program if the last read
// was refused, whereas timeOnce() reads a hostile document once and takes a refusal as a valid
// outcome. The times are printed for a person to judge: none of them changes the exit code.
const char *const Words[] = {
    "la",     "plaça",    "era", "plena", "de",     "gent",   "que",    "esperava", "el",
    "tren",   "les",      "set", "ningú", "no",     "sabia",  "per",    "què",      "s'havia",
    "aturat", "al",       "mig", "del",   "pont",   "però",   "tothom", "en",       "parlava",
    "l'àvia", "deia",     "ja",  "havia", "passat", "abans",  "l'any",  "gran",     "nevada",
    "i",      "muntanya", "riu", "camí",  "casa",   "llibre", "aigua",  "ciutat",   "temps"};

// Sentences of Catalan words, the same on every run.
class Prose
{
public:
    // Joins 6 to 19 words, since next(14) gives 0 to 13. There is always at least one word, so
    // text[0] exists when it is put in upper case.
    QString sentence()
    {
        QString text;
        const int words = 6 + int(next(14));
        for (int i = 0; i < words; ++i) {
            if (i)
                text += u' ';
            text += QString::fromUtf8(Words[next(std::size(Words))]);
        }
        text[0] = text[0].toUpper();
        return text + u'.';
    }
    // Three to seven sentences with one space between them, which lets bookLines() split the
    // result at spaces without getting empty words.
    QString paragraph()
    {
        QString text;
        const int sentences = 3 + int(next(5));
        for (int i = 0; i < sentences; ++i)
            text += (i ? QStringLiteral(" ") : QString()) + sentence();
        return text;
    }

private:
    // A linear congruential generator whose product wraps modulo 2^32, as unsigned arithmetic
    // does. The low bits of such a generator repeat after short cycles, so the result comes from
    // the upper 16, and bound must be neither 0 nor more than 65536. From the starting seed the
    // first draw is 54236; a paragraph() call takes it modulo 5, gets 1, and so makes 4 sentences.
    quint32 next(quint32 bound)
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 16) % bound;
    }
    // Every new Prose starts here, so each writer that makes its own gets the same stream of
    // words. Another value would change all the generated books and make their timings
    // incomparable with earlier ones.
    quint32 m_seed = 12345;
};

// Adds one entry to a zip that is already open for writing. EPUB wants its mimetype entry first
// and uncompressed, so that name is stored (method 0) and all others are deflated (method 8, level
// 6). The order is up to the caller. A short write ends the program, as a truncated entry would
// make the timings meaningless.
void add(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile file(&zip);
    const bool stored = name == QLatin1String("mimetype");
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, stored ? 0 : 8,
                   stored ? 0 : 6) ||
        file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
    file.close();
}

// Chapters of XHTML until the archive holds about `bytes` bytes.
void writeEpub(const QString &path, qint64 bytes)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot create %s", qPrintable(path));
    add(zip, QStringLiteral("mimetype"), "application/epub+zip");
    add(zip, QStringLiteral("META-INF/container.xml"),
        R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>)");
    Prose prose;
    // Manifest, spine and table of contents grow along with the chapters and are written after the
    // loop, when the number of chapters is known; all three then name the same files.
    QString manifest;
    QString spine;
    QString nav;
    qint64 written = 0;
    int chapter = 0;
    // Counts bytes before compression: for 1,000,000 wanted bytes the loop runs until 3,500,000
    // bytes of XHTML are written. Multiplying before dividing keeps the factor at 3.5, where 7 / 2
    // on its own would be 3. The last chapter is written whole, so the total goes a little over.
    while (written < bytes * 7 / 2) { // the text compresses to less than a third
        ++chapter;
        QString xhtml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html "
                                       "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>%1"
                                       "</title></head><body>\n<h1 id=\"c\">Capítol %1</h1>\n")
                            .arg(chapter);
        for (int p = 0; p < 60; ++p)
            xhtml += QStringLiteral("<p>") + prose.paragraph() + QStringLiteral("</p>\n");
        xhtml += QStringLiteral("</body></html>\n");
        const QByteArray data = xhtml.toUtf8();
        written += data.size();
        add(zip, QStringLiteral("OEBPS/c%1.xhtml").arg(chapter), data);
        manifest += QStringLiteral("<item id=\"c%1\" href=\"c%1.xhtml\" "
                                   "media-type=\"application/xhtml+xml\"/>")
                        .arg(chapter);
        spine += QStringLiteral("<itemref idref=\"c%1\"/>").arg(chapter);
        // The fragment #c matches the id on the h1 of each chapter; change the two together.
        nav += QStringLiteral("<li><a href=\"c%1.xhtml#c\">Capítol %1</a></li>").arg(chapter);
    }
    add(zip, QStringLiteral("OEBPS/nav.xhtml"),
        QStringLiteral("<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
                       "xmlns:epub=\"http://www.idpf.org/2007/ops\"><body><nav "
                       "epub:type=\"toc\"><ol>%1</ol></nav></body></html>")
            .arg(nav)
            .toUtf8());
    add(zip, QStringLiteral("OEBPS/content.opf"),
        QStringLiteral("<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
                       "version=\"3.0\"><metadata "
                       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Llibre de "
                       "prova</dc:title><dc:language>ca</dc:language></metadata><manifest><item "
                       "id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
                       "properties=\"nav\"/>%1</manifest><spine>%2</spine></package>")
            .arg(manifest, spine)
            .toUtf8());
    // Closing writes the zip's central directory, without which a reader cannot find the entries.
    zip.close();
}

// Lines of a printed book: about 60 characters each, filled up to a width.
QStringList bookLines(int count, const std::function<double(const QString &)> &width)
{
    // Fills each line greedily. Words that did not fit stay in the list and open the next line, so
    // paragraphs run on into each other without a break or a short last line.
    Prose prose;
    QStringList words;
    QStringList lines;
    while (lines.size() < count) {
        QString line;
        while (true) {
            if (words.isEmpty())
                words = prose.paragraph().split(u' ');
            const QString next = line.isEmpty() ? words.first() : line + u' ' + words.first();
            // The limit is in whatever unit the callback returns. With writePdf()'s 5 per
            // character a line holds up to 68 characters, since 68 * 5 = 340 still passes. A
            // single word must fit by itself: a wider one would never be removed, and all the
            // lines after it would come out empty.
            if (width(next) > 340)
                break;
            line = next;
            words.removeFirst();
        }
        lines.append(line);
    }
    return lines;
}

// Chosen together with the 12-unit line spacing: in writePdf() the baselines go from 535 down to
// 535 - 40 * 12 = 55, which leaves room for the page number at 20. In writeQtPdf() they go from 60
// to 540, with the number at 575.
constexpr int LinesPerPage = 41;

// A printed book as most programs write PDF: one text operator a line, in
// a standard font; a running head and a page number on every page.
void writePdf(const QString &path, int pages)
{
    // Takes every character as 5 units wide instead of asking for font metrics, so these line
    // breaks do not depend on the fonts installed.
    const QStringList lines =
        bookLines(pages * LinesPerPage, [](const QString &text) { return text.size() * 5.0; });
    // The object at index i gets the PDF number i + 1: catalog 1, page tree 2, font 3. The page
    // tree stays empty for now because it must list pages that have no number yet.
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                 "/Encoding /WinAnsiEncoding >>"};
    QByteArray kids;
    const auto literal = [](const QString &text) {
        QByteArray bytes = text.toLatin1();
        // The backslash has to be escaped first; done last, it would double the backslashes just
        // added before the parentheses.
        bytes.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        return "(" + bytes + ")";
    };
    for (int page = 0; page < pages; ++page) {
        // Each BT starts again from the page's origin at the bottom left, so the first Td after it
        // is an absolute position. 12 TL sets the line distance that every T* below moves down by.
        QByteArray content = "BT /F1 9 Tf 150 565 Td " +
                             literal(page % 2 ? QStringLiteral("Llibre de prova")
                                              : QStringLiteral("Capítol de prova")) +
                             " Tj ET BT /F1 9 Tf 12 TL 40 535 Td";
        for (int l = 0; l < LinesPerPage; ++l)
            content += " " + literal(lines[page * LinesPerPage + l]) + " Tj T*";
        content += " ET BT /F1 9 Tf 205 20 Td " + literal(QString::number(page + 1)) + " Tj ET";
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                       content + "\nendstream");
        // At this point size() is the number of the stream just appended, and after this append it
        // is the number of the page itself, which is what kids needs. The first page has stream 4
        // and page object 5, the second 6 and 7. Appending anything in between would break these
        // references.
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Resources << "
                       "/Font << /F1 3 0 R >> >> /Contents " +
                       QByteArray::number(objects.size()) + " 0 R >>");
        kids += QByteArray::number(objects.size()) + " 0 R ";
    }
    // Fills the place kept for object 2, now that all the page numbers are known.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset must be taken before the object is appended, as the cross-reference table
        // points at the first byte of "N 0 obj".
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one higher than the number of objects because entry 0, the head of the free
    // list, comes first. Entries have a fixed length of 20 bytes: ten digits padded with zeros,
    // then ten more characters including the space before the line feed. Readers may compute an
    // entry's position from that, so the padding and the space matter.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The same book through QPdfWriter, which writes one operator per glyph with
// an embedded font: three to four times Poppler's work for the same text.
// With boldHeadings a line in the middle of each page is a heading in bold:
// the reader asks every page for the font of its words, the most it does.
void writeQtPdf(const QString &path, int pages, bool boldHeadings = false)
{
    QPdfWriter writer(path);
    // At 72 dpi one unit is one point, so with no margins an A5 page measures about 420 by 595,
    // like the MediaBox in writePdf(). Here y grows downwards from the top.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Measured with the real font, so the same words break at other places than in writePdf().
    const QStringList lines = bookLines(pages * LinesPerPage, [&metrics](const QString &text) {
        return metrics.horizontalAdvance(text);
    });
    for (int page = 0; page < pages; ++page) {
        // The painter already starts on a first page; calling newPage() for page 0 too would put
        // an empty one in front.
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(150, 30), page % 2 ? QStringLiteral("Llibre de prova")
                                                    : QStringLiteral("Capítol de prova"));
        for (int l = 0; l < LinesPerPage; ++l) {
            const QPointF at(40, 60 + 12 * l);
            if (boldHeadings && l == LinesPerPage / 2) {
                painter.setFont(bold);
                painter.drawText(at, QStringLiteral("Secció %1").arg(page + 1));
                // Back to the regular font, or the rest of the page and all later pages would be
                // bold too.
                painter.setFont(font);
            } else {
                painter.drawText(at, lines[page * LinesPerPage + l]);
            }
        }
        painter.drawText(QPointF(205, 575), QString::number(page + 1));
    }
}

void time(const char *what, const QString &path)
{
    // -1 means that no run has finished yet; 0 would not do, since a read can take less than a
    // millisecond and the minimum would then stay at 0.
    qint64 best = -1;
    qint64 first = 0;
    // Starts as an error only to have a value before the first read; each run replaces it, and the
    // check after the loop sees the last one.
    Result<Document> result = Error{};
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        result = readDocument(path);
        const qint64 ms = timer.elapsed();
        // The first run is kept apart because it can include work that later runs find already
        // done, such as filling caches.
        if (run == 0)
            first = ms;
        best = best < 0 ? ms : std::min(best, ms);
    }
    if (!result.ok())
        qFatal("%s", qPrintable(result.error()));
    const QString &text = result.value().text;
    std::printf("%-20s %5.2f MB file, %7lld characters, %3lld chapters: first %4lld ms, best of 3 "
                "%4lld ms (goal: under 1000 ms)\n",
                what, QFileInfo(path).size() / 1e6, static_cast<long long>(text.size()),
                static_cast<long long>(result.value().chapters.size()),
                static_cast<long long>(first), static_cast<long long>(best));
    // "prova" is not in Words, so the body text cannot contain this by chance; in the PDFs it
    // occurs in the running heads alone. A match prints a notice and the benchmark goes on.
    if (text.contains(QLatin1String("de prova")))
        std::printf("%-20s running heads were left in the text\n", "");
}

// Entries are written in the order of the list, so callers that need a mimetype entry put it
// first.
void writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot create %s", qPrintable(path));
    for (const auto &[name, bytes] : entries)
        add(zip, name, bytes);
    zip.close();
}

// Paragraphs nested in paragraphs, `depth` deep, as a DOCX.
void writeNestedDocx(const QString &path, int depth)
{
    // Each level opens a paragraph with its own text and leaves it open: depth 2 gives L0, then L1
    // inside it, then two end tags. A reader therefore has `depth` unfinished paragraphs at once.
    QByteArray body;
    for (int i = 0; i < depth; ++i)
        body += "<w:p><w:r><w:t>L" + QByteArray::number(i) + "</w:t></w:r>";
    body += QByteArray("</w:p>").repeated(depth);
    writeZip(
        path,
        {{QStringLiteral("[Content_Types].xml"),
          R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)"},
         {QStringLiteral("word/document.xml"),
          R"(<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
              body + "</w:body></w:document>"}});
}

// Spans nested `depth` deep in one paragraph, as an ODT.
void writeNestedOdt(const QString &path, int depth)
{
    // Only the innermost span holds text, so nearly all the work is opening and closing elements.
    writeZip(
        path,
        {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
         {QStringLiteral("content.xml"),
          R"(<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text><text:p>)" +
              QByteArray("<text:span>").repeated(depth) + "Text" +
              QByteArray("</text:span>").repeated(depth) +
              "</text:p></office:text></office:body></office:document-content>"}});
}

// An EPUB whose NCX nests its navPoints `depth` deep.
void writeNestedNcx(const QString &path, int depth)
{
    // All the navPoints lead to the same small chapter, which leaves the nesting of the table of
    // contents as the main cost.
    writeZip(
        path,
        {{QStringLiteral("mimetype"), "application/epub+zip"},
         {QStringLiteral("META-INF/container.xml"),
          R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="c.opf" media-type="application/oebps-package+xml"/></rootfiles></container>)"},
         {QStringLiteral("c.opf"),
          R"(<package xmlns="http://www.idpf.org/2007/opf"><manifest><item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/><item id="a" href="a.xhtml" media-type="application/xhtml+xml"/></manifest><spine toc="ncx"><itemref idref="a"/></spine></package>)"},
         {QStringLiteral("a.xhtml"),
          R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Text.</p></body></html>)"},
         {QStringLiteral("toc.ncx"),
          R"(<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/"><navMap>)" +
              QByteArray("<navPoint><content src=\"a.xhtml\"/>").repeated(depth) +
              QByteArray("</navPoint>").repeated(depth) + "</navMap></ncx>"}});
}

// A short write counts as a failure too, so a truncated document is never timed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// One read of a hostile document; a reader linear in its input takes about
// twice as long for twice the size.
void timeOnce(const QString &what, const QString &path)
{
    // A single run, with the time printed even if the document is refused: giving up quickly is as
    // good an answer as reading it.
    QElapsedTimer timer;
    timer.start();
    const Result<Document> result = readDocument(path);
    const qint64 ms = timer.elapsed();
    std::printf("%-50s %5.2f MB file: %5lld ms%s\n", qPrintable(what), QFileInfo(path).size() / 1e6,
                static_cast<long long>(ms), result.ok() ? "" : " (refused)");
}

// The DOCX and HTML shapes run at one size and at its double, so growth shows in two neighbouring
// lines of output; the ODT and EPUB shapes run once, at 100000.
void timeHostile(const QDir &dir)
{
    for (const int n : {50'000, 100'000}) {
        const QString docx = dir.filePath(QStringLiteral("niu-%1.docx").arg(n));
        writeNestedDocx(docx, n);
        timeOnce(QStringLiteral("DOCX, paragraphs nested %1 deep").arg(n), docx);
    }
    for (const int n : {100'000, 200'000}) {
        const QString html = dir.filePath(QStringLiteral("tancaments-%1.html").arg(n));
        // No span was ever opened, so a reader that searches all its open blocks for each end tag
        // would take 100,000 * 100,000 steps, or 10^10, at the smaller size.
        writeFile(html, "<html><body>" + QByteArray("<div>").repeated(n) +
                            QByteArray("</span>").repeated(n) + "<p>Text</p></body></html>");
        timeOnce(QStringLiteral("HTML, %1 open blocks, %1 stray end tags").arg(n), html);
    }
    for (const int n : {100'000, 200'000}) {
        const QString html = dir.filePath(QStringLiteral("capitols-%1.html").arg(n));
        // The blocks stay open while the headings arrive, so anything that walks the open blocks
        // once per heading becomes quadratic.
        writeFile(html, "<html><body>" + QByteArray("<div>").repeated(n) +
                            QByteArray("<h2>Cap</h2>").repeated(n) + "</body></html>");
        timeOnce(QStringLiteral("HTML, %1 headings under %1 open blocks").arg(n), html);
    }
    const QString odt = dir.filePath(QStringLiteral("spans.odt"));
    writeNestedOdt(odt, 100'000);
    timeOnce(QStringLiteral("ODT, spans nested 100000 deep"), odt);
    const QString epub = dir.filePath(QStringLiteral("ncx.epub"));
    writeNestedNcx(epub, 100'000);
    timeOnce(QStringLiteral("EPUB, NCX navPoints nested 100000 deep"), epub);
}

// Chapters found again in a text whose headings were mostly rewritten (one
// kept in a hundred): each missing heading is the costly case. Twice the
// chapters should take about twice the time.
void timeChapters(int chapters)
{
    // "12." and "1." in the running text look just like the headings made below, so a plain search
    // for a heading also hits places inside paragraphs.
    const QString paragraph =
        QStringLiteral("Com diu el capítol 12. i repeteix el 1., la plaça era plena de gent que "
                       "esperava el tren de les set; ningú no sabia per què s'havia aturat. ")
            .repeated(3);
    Document document;
    QString current;
    for (int i = 0; i < chapters; ++i) {
        const QString heading = QStringLiteral("%1.").arg(i + 1);
        // Must come before the heading is added to the text, so that the stored position is where
        // the heading starts.
        document.chapters.append({heading, document.text.size()});
        document.text += heading + QStringLiteral("\r\n") + paragraph + QStringLiteral("\r\n");
        // Keeps the headings 1., 101., 201. and so on, which makes 50 out of 5,000; the others
        // become "Capítol N" and can no longer be found as they were.
        current += (i % 100 == 0 ? heading : QStringLiteral("Capítol %1").arg(i + 1)) +
                   QStringLiteral("\r\n") + paragraph + QStringLiteral("\r\n");
    }
    // Built before the clock starts, so only the search in findChapters() is measured.
    const LoadedBook book(document);
    QElapsedTimer timer;
    timer.start();
    const QList<Chapter> found = LoadedBook::findChapters(current, book.marks());
    const qint64 ms = timer.elapsed();
    std::printf("Chapters found again: %6d chapters, %5.1f MB of text, %4lld found in %5lld ms\n",
                chapters, current.size() / 1e6, static_cast<long long>(found.size()),
                static_cast<long long>(ms));
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and text drawing in writeQtPdf() need a QGuiApplication. It also removes Qt's own
    // options, such as -platform, from argc, so the count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: documents_bench FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString epub = dir.filePath(QStringLiteral("llibre.epub"));
    const QString pdf = dir.filePath(QStringLiteral("llibre.pdf"));
    const QString qtPdf = dir.filePath(QStringLiteral("llibre-qt.pdf"));
    // All four books are written before the first is timed. The folder must already exist, as
    // nothing here creates it.
    writeEpub(epub, 1'000'000);
    writePdf(pdf, 300);
    writeQtPdf(qtPdf, 300);
    const QString boldPdf = dir.filePath(QStringLiteral("llibre-negreta.pdf"));
    writeQtPdf(boldPdf, 300, true);
    time("EPUB", epub);
    time("PDF", pdf);
    time("PDF from QPdfWriter", qtPdf);
    time("PDF from QPdfWriter, a bold heading a page", boldPdf);
    timeHostile(dir);
    // Each count doubles the one before, so a linear search should show times that roughly double
    // from line to line.
    for (const int chapters : {5'000, 10'000, 20'000, 40'000})
        timeChapters(chapters);
    return 0;
}
