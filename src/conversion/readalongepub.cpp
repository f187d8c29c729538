// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/readalongepub.h"

#include "conversion/bookcover.h"
#include "conversion/partfile.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace veltrano {

namespace {

// A stretch of the text read as one document: a chapter, or what comes
// before the first one.
struct Part
{
    // The stretch is half-open, [from, to), counted in QString's UTF-16 units like the clips' own
    // bounds, so the two can be compared directly.
    qsizetype from = 0;
    qsizetype to = 0;
    QString title;
};

// Splits the text at the chapters' offsets, with the book's title standing in for a missing
// chapter title. In a text of 100 characters with chapters at 10 and 40, the parts are [0, 10)
// under the book's title, [10, 40) and [40, 100).
QList<Part> partsOf(const ReadAlongBook &book, const QString &title)
{
    const QString &text = book.text;
    const QList<Chapter> &chapters = book.info.chapters;
    QList<Part> parts;
    const auto add = [&](qsizetype from, qsizetype to, const QString &name) {
        // A blank stretch makes no part, so a first chapter at offset 0 leaves no empty document
        // before it, and callers number only the parts that remain.
        if (to > from && !QStringView(text).sliced(from, to - from).trimmed().isEmpty())
            parts.append({from, to, name.trimmed().isEmpty() ? title : name.trimmed()});
    };
    if (chapters.isEmpty()) {
        add(0, text.size(), title);
        return parts;
    }
    add(0, qBound<qsizetype>(0, chapters.first().offset, text.size()), title);
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // Offsets are held inside the text, and a chapter's end is never before its start. A next
        // chapter with a smaller offset therefore gives an empty stretch, which add() drops,
        // instead of a negative length for sliced().
        const qsizetype from = qBound<qsizetype>(0, chapters[i].offset, text.size());
        const qsizetype to = i + 1 < chapters.size()
                                 ? qBound<qsizetype>(from, chapters[i + 1].offset, text.size())
                                 : text.size();
        add(from, to, chapters[i].title);
    }
    return parts;
}

// An XML declaration must be the very first thing in its document, so each one built here puts
// this before any other text.
const char XmlHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Leaves the <html> element open: whoever calls this appends the <body> and the closing </html>.
// Both values are escaped here, so they are passed raw.
QString xhtmlStart(const QString &language, const QString &title)
{
    return QString::fromLatin1(XmlHeader) +
           QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                          "xmlns:epub=\"http://www.idpf.org/2007/ops\" xml:lang=\"%1\" "
                          "lang=\"%1\">\n<head>\n<meta charset=\"UTF-8\"/>\n<title>%2</title>\n"
                          "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n"
                          "</head>\n")
               .arg(ReadAlongEpub::escaped(language), ReadAlongEpub::escaped(title));
}

// A sentence placed in a chapter's document.
struct Placed
{
    // The same id is the span's in the XHTML and the fragment the overlay's <text> points to.
    QString id;
    // Points into the book's own clip list and owns nothing, so that list must outlive the
    // placement and stay unchanged meanwhile.
    const ReadAlongClip *clip = nullptr;
};

// The chapter's text, one paragraph a line, every sentence that starts in
// it a <span id>; the sentences placed come back in order.
QString chapterBody(const ReadAlongBook &book, const Part &part,
                    const QList<const ReadAlongClip *> &clips, int &nextId, QList<Placed> &placed)
{
    const QString &text = book.text;
    QString body = QStringLiteral("<body>\n<section id=\"text\" epub:type=\"chapter\">\n");
    qsizetype next = 0; // the next clip to place
    qsizetype line = part.from;
    while (line < part.to) {
        // A paragraph ends at the line break or at the part's end, whichever comes first, so a
        // chapter that begins in mid-line does not leak into the one before.
        qsizetype end = text.indexOf(u'\n', line);
        if (end < 0 || end > part.to)
            end = part.to;
        const qsizetype lineEnd = end;
        // Blanks at the line's end, a carriage return among them, are not shown. A sentence that
        // starts in them gets no span here and is skipped on a later line.
        qsizetype shown = lineEnd;
        while (shown > line && text.at(shown - 1).isSpace())
            --shown;
        // Sentences that started before this line and were cut at its end
        // are left behind.
        while (next < clips.size() && clips[next]->from < line)
            ++next;
        if (shown > line) {
            body += QStringLiteral("<p>");
            // Text before this position is already in the paragraph. Plain text and spans are both
            // taken from it onwards, so no character is written twice or lost.
            qsizetype at = line;
            while (next < clips.size() && clips[next]->from < shown) {
                const ReadAlongClip &clip = *clips[next++];
                // Clips that overlap are cut rather than nested. With [0, 12) and [10, 18) on one
                // line, the spans become [0, 12) and [12, 18). A clip that runs past the line is
                // cut at its visible end, and the rest of its text follows as plain text.
                const qsizetype from = qMax(clip.from, at);
                const qsizetype to = qMin(clip.to, shown);
                // A clip left with no text of its own takes no id and is not placed, so the
                // overlay never points to a span that does not exist.
                if (to <= from)
                    continue;
                body += ReadAlongEpub::escaped(QStringView(text).sliced(at, from - at));
                // The counter belongs to the caller and runs on through the chapters, which keeps
                // sentence ids unique across the whole book.
                const QString id = QStringLiteral("s%1").arg(nextId++);
                body += QStringLiteral("<span id=\"%1\">").arg(id) +
                        ReadAlongEpub::escaped(QStringView(text).sliced(from, to - from)) +
                        QStringLiteral("</span>");
                placed.append({id, &clip});
                at = to;
            }
            body += ReadAlongEpub::escaped(QStringView(text).sliced(at, shown - at)) +
                    QStringLiteral("</p>\n");
        }
        // Steps over the line break. When the line was cut at the part's end this goes past it,
        // which ends the loop too.
        line = lineEnd + 1;
    }
    return body + QStringLiteral("</section>\n</body>\n</html>\n");
}

// Builds the SMIL that pairs each placed sentence with its audio, and returns the chapter's total
// through durationMs. The "#text" it refers to is the id of the section that chapterBody() writes,
// so the two must change together.
QString overlay(const QString &document, const QList<Placed> &placed, qint64 &durationMs)
{
    QString smil = QString::fromLatin1(XmlHeader) +
                   QStringLiteral("<smil xmlns=\"http://www.w3.org/ns/SMIL\" "
                                  "xmlns:epub=\"http://www.idpf.org/2007/ops\" version=\"3.0\">\n"
                                  "<body>\n<seq id=\"seq1\" epub:textref=\"%1#text\">\n")
                       .arg(document);
    durationMs = 0;
    int n = 0;
    for (const Placed &sentence : placed) {
        const ReadAlongClip &clip = *sentence.clip;
        // The first arg() takes %1 and the second call fills %2 to %6 in one go, so a "%" in a
        // file name is not taken for a placeholder. The audio path is relative to the SMIL file
        // and must match the entry name write() gives the audio.
        smil += QStringLiteral("<par id=\"p%1\"><text src=\"%2#%3\"/><audio src=\"audio/%4\" "
                               "clipBegin=\"%5\" clipEnd=\"%6\"/></par>\n")
                    .arg(++n)
                    .arg(document, sentence.id,
                         ReadAlongEpub::escaped(QFileInfo(clip.audioPath).fileName()),
                         ReadAlongEpub::clock(clip.beginMs), ReadAlongEpub::clock(clip.endMs));
        durationMs += clip.endMs - clip.beginMs;
    }
    return smil + QStringLiteral("</seq>\n</body>\n</smil>\n");
}

// Writes archive entries one after another and remembers the first that fails. After a failure
// add() does nothing more, so a caller may add a whole series unchecked and look at the outcome
// once, at close().
class Zip
{
public:
    // A constructor cannot return a failure, so isOpen() has to be asked before anything is added.
    explicit Zip(const QString &path) : m_zip(path) { m_open = m_zip.open(QuaZip::mdCreate); }

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }

    // Stored (not compressed) for the mimetype, which must be readable at
    // a fixed place, and for MP3 audio, which compression does not shrink.
    bool add(const QString &name, const QByteArray &bytes, bool stored = false)
    {
        if (!m_error.isEmpty())
            return false;
        QuaZipFile file(&m_zip);
        QuaZipNewInfo info(name);
        info.dateTime = QDateTime::currentDateTime();
        // Method 0 with level 0 is ZIP's plain storage; other entries are deflated at zlib's
        // default level.
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED,
                       stored ? 0 : Z_DEFAULT_COMPRESSION) ||
            file.write(bytes) != bytes.size()) {
            m_error = name;
            return false;
        }
        file.close();
        // Closing the entry flushes what the compressor still holds and writes its sizes, so an
        // error may show only now, after write() accepted every byte.
        if (file.getZipError() != ZIP_OK) {
            m_error = name;
            return false;
        }
        return true;
    }

    // The archive's central directory is written here, and without it the file cannot be read as a
    // ZIP. The result covers this step and every add() before it.
    bool close()
    {
        m_zip.close();
        return m_error.isEmpty() && m_zip.getZipError() == ZIP_OK;
    }

private:
    QuaZip m_zip;
    bool m_open = false;
    // The name of the entry that failed first; empty while all has gone well.
    QString m_error;
};

} // namespace

// Works in one pass over the input, so the "&" of an entity it has just written is never escaped
// again. Apostrophes pass unchanged, which means attributes filled with the result must be in
// double quotes.
QString ReadAlongEpub::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A whole surrogate pair is one character beyond U+FFFF and is copied with both halves.
        // Any surrogate that reaches the test below is therefore a lone one and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF ||
            (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            continue;
        switch (u) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Hours are neither padded nor limited, and a negative time counts as 0. For 3725042 ms: 1 hour,
// 62 % 60 = 2 minutes, 3725 % 60 = 5 seconds and 42 ms, which gives "1:02:05.042".
QString ReadAlongEpub::clock(qint64 ms)
{
    ms = qMax<qint64>(0, ms);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// Prepares all the text documents in memory first, then packs them with the audio into a part file
// that takes the final name only once the archive is closed without error. A failure after the
// part file exists removes it and leaves `path` alone.
Result<void> ReadAlongEpub::write(const QString &path, const ReadAlongBook &book)
{
    const QString title =
        book.info.title.trimmed().isEmpty() ? book.name : book.info.title.trimmed();
    // "und" is the BCP 47 tag for an undetermined language; EPUB requires a dc:language, so it
    // cannot be left empty.
    const QString language = book.language.isEmpty() ? QStringLiteral("und") : book.language;
    const QList<Part> parts = partsOf(book, title);

    struct ChapterFiles
    {
        QString name;
        QString title;
        QString xhtml;
        QString smil; // empty: no sentence to read along
        qint64 durationMs = 0;
    };
    QList<ChapterFiles> documents;
    QStringList audioFiles; // in the order first heard
    QSet<QString> audioSeen;
    int nextId = 1;
    qint64 totalMs = 0;
    // Walks the clips once for all parts, which works only because both are in the text's order.
    qsizetype next = 0;
    for (qsizetype n = 0; n < parts.size(); ++n) {
        const Part &part = parts[n];
        QList<const ReadAlongClip *> clips;
        // Passes over sentences that start before this part, such as those in a blank stretch that
        // became no part.
        while (next < book.clips.size() && book.clips[next].from < part.from)
            ++next;
        // A sentence belongs to the part it starts in, even when it ends beyond it; chapterBody()
        // cuts the excess.
        for (; next < book.clips.size() && book.clips[next].from < part.to; ++next)
            clips.append(&book.clips[next]);
        ChapterFiles document;
        // The same n + 1 names the chapter's SMIL file and its manifest ids further down. Every
        // part adds exactly one document, so the indexes stay in step.
        document.name = QStringLiteral("chapter%1.xhtml").arg(n + 1);
        document.title = part.title;
        QList<Placed> placed;
        document.xhtml =
            xhtmlStart(language, part.title) + chapterBody(book, part, clips, nextId, placed);
        if (!placed.isEmpty()) {
            document.smil = overlay(document.name, placed, document.durationMs);
            totalMs += document.durationMs;
            // The set finds repeats and the list keeps the order: many sentences may share one
            // audio file, which must be packed and listed once.
            for (const Placed &sentence : std::as_const(placed)) {
                if (!audioSeen.contains(sentence.clip->audioPath)) {
                    audioSeen.insert(sentence.clip->audioPath);
                    audioFiles.append(sentence.clip->audioPath);
                }
            }
        }
        documents.append(document);
    }

    // The navigation document lists the chapters.
    QString nav = xhtmlStart(language, title) +
                  QStringLiteral("<body>\n<nav epub:type=\"toc\" id=\"toc\">\n<h1>%1</h1>\n<ol>\n")
                      .arg(escaped(title));
    for (const ChapterFiles &document : std::as_const(documents))
        nav += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                   .arg(document.name, escaped(document.title));
    // A table of contents needs at least one entry, so a book with no text links to the navigation
    // document itself, which then also fills the spine.
    if (documents.isEmpty())
        nav += QStringLiteral("<li><a href=\"nav.xhtml\">%1</a></li>\n").arg(escaped(title));
    nav += QStringLiteral("</ol>\n</nav>\n</body>\n</html>\n");

    // The same text gives the same identifier.
    const QString identifier =
        QStringLiteral("urn:uuid:") +
        QUuid::createUuidV5(QUuid(), book.text + u'\n' + title).toString(QUuid::WithoutBraces);
    QString metadata = QStringLiteral("<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                                      "<dc:identifier id=\"bookid\">%1</dc:identifier>\n"
                                      "<dc:title>%2</dc:title>\n<dc:language>%3</dc:language>\n")
                           .arg(identifier, escaped(title), escaped(language));
    if (!book.info.author.trimmed().isEmpty())
        metadata += QStringLiteral("<dc:creator>%1</dc:creator>\n")
                        .arg(escaped(book.info.author.trimmed()));
    // What the document said of itself; the print book's ISBN is this
    // book's source, not its own identifier.
    const BookDetails &details = book.info.details;
    // Appends to the metadata only when there is something to say, so a detail the book lacks
    // leaves no empty element. The name goes into both the opening and the closing tag.
    const auto element = [&metadata](const QString &name, const QString &text) {
        if (!text.trimmed().isEmpty())
            metadata += QStringLiteral("<dc:%1>%2</dc:%1>\n").arg(name, escaped(text.trimmed()));
    };
    element(QStringLiteral("publisher"), details.publisher);
    element(QStringLiteral("date"), details.date);
    element(QStringLiteral("description"), details.description);
    for (const QString &subject : details.subjects)
        element(QStringLiteral("subject"), subject);
    // Tested here because the prefix would make the value look filled to element() even without an
    // ISBN.
    if (!details.isbn.isEmpty())
        element(QStringLiteral("source"), QStringLiteral("urn:isbn:") + details.isbn);
    if (!details.series.trimmed().isEmpty()) {
        metadata += QStringLiteral("<meta property=\"belongs-to-collection\" "
                                   "id=\"series\">%1</meta>\n"
                                   "<meta refines=\"#series\" "
                                   "property=\"collection-type\">series</meta>\n")
                        .arg(escaped(details.series.trimmed()));
        // The position refines the element with id "series", so it can be written only where that
        // element exists.
        if (!details.seriesPart.isEmpty())
            metadata += QStringLiteral("<meta refines=\"#series\" "
                                       "property=\"group-position\">%1</meta>\n")
                            .arg(escaped(details.seriesPart));
    }
    // The time is taken in UTC to agree with the "Z", and the quotes keep T and Z as plain letters
    // in the format.
    metadata += QStringLiteral("<meta property=\"dcterms:modified\">%1</meta>\n")
                    .arg(QDateTime::currentDateTimeUtc().toString(
                        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    QString manifest =
        QStringLiteral("<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
                       "properties=\"nav\"/>\n<item id=\"style\" href=\"style.css\" "
                       "media-type=\"text/css\"/>\n");
    QString spine;
    // Fills the manifest, the spine and the metadata together, so the ids that tie a chapter to
    // its overlay and its duration come from the same number.
    for (qsizetype n = 0; n < documents.size(); ++n) {
        const ChapterFiles &document = documents[n];
        const QString overlayId = QStringLiteral("mo%1").arg(n + 1);
        const bool read = !document.smil.isEmpty();
        manifest +=
            QStringLiteral(
                "<item id=\"c%1\" href=\"%2\" media-type=\"application/xhtml+xml\"%3/>\n")
                .arg(n + 1)
                .arg(document.name,
                     read ? QStringLiteral(" media-overlay=\"%1\"").arg(overlayId) : QString());
        if (read) {
            manifest += QStringLiteral("<item id=\"%1\" href=\"chapter%2.smil\" "
                                       "media-type=\"application/smil+xml\"/>\n")
                            .arg(overlayId)
                            .arg(n + 1);
            // The duration refines the overlay's item, not the XHTML's, and the chapters' values
            // add up to the book's total written below.
            metadata +=
                QStringLiteral("<meta property=\"media:duration\" refines=\"#%1\">%2</meta>\n")
                    .arg(overlayId, clock(document.durationMs));
        }
        spine += QStringLiteral("<itemref idref=\"c%1\"/>\n").arg(n + 1);
    }
    if (documents.isEmpty())
        spine += QStringLiteral("<itemref idref=\"nav\"/>\n");
    // Only the file's name is kept, as in the overlays and in the archive; the folder it came from
    // does not appear in the book.
    for (qsizetype n = 0; n < audioFiles.size(); ++n)
        manifest +=
            QStringLiteral("<item id=\"a%1\" href=\"audio/%2\" media-type=\"audio/mpeg\"/>\n")
                .arg(n + 1)
                .arg(escaped(QFileInfo(audioFiles[n]).fileName()));
    // The cover's name and media type are those of the picture stored.
    const CoverPicture cover = fitCover(book.info.cover);
    const bool hasCover = !cover.isNull();
    const QString coverName = QStringLiteral("cover.") + cover.fileExtension();
    if (hasCover)
        manifest += QStringLiteral("<item id=\"cover\" href=\"%1\" media-type=\"%2\" "
                                   "properties=\"cover-image\"/>\n")
                        .arg(coverName, cover.mimeType);
    if (totalMs > 0)
        metadata += QStringLiteral("<meta property=\"media:duration\">%1</meta>\n"
                                   "<meta property=\"media:active-class\">%2</meta>\n")
                        .arg(clock(totalMs), QString::fromLatin1(ActiveClass));
    // Closed only now, since the chapters' durations and the total are added after the descriptive
    // elements.
    metadata += QStringLiteral("</metadata>\n");
    const QString package =
        QString::fromLatin1(XmlHeader) +
        QStringLiteral("<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
                       "unique-identifier=\"bookid\" xml:lang=\"%1\">\n")
            .arg(escaped(language)) +
        metadata + QStringLiteral("<manifest>\n") + manifest +
        QStringLiteral("</manifest>\n<spine>\n") + spine + QStringLiteral("</spine>\n</package>\n");
    // Colours the class that the metadata names as active, so both take it from the same constant.
    const QString style = QStringLiteral("body { line-height: 1.5; }\n"
                                         ".%1 { background-color: #ffe97a; color: #000000; }\n")
                              .arg(QString::fromLatin1(ActiveClass));
    // A reader opens this document first to find the package. The manifest's paths are relative to
    // the package, which is why they lack the "EPUB/" that the archive's entry names carry.
    const QByteArray container =
        QByteArray(XmlHeader) +
        "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
        "<rootfiles>\n<rootfile full-path=\"EPUB/package.opf\" "
        "media-type=\"application/oebps-package+xml\"/>\n</rootfiles>\n</container>\n";

    const Result<QString> part = PartFile::create(path);
    if (!part)
        return Error{QCoreApplication::translate("ReadAlongEpub", "Cannot create the file %1: %2")
                         .arg(path, part.error())};
    const auto failed = [&](const QString &what) {
        QFile::remove(*part);
        return Error{QCoreApplication::translate("ReadAlongEpub", "Cannot write the book %1: %2")
                         .arg(path, what)};
    };
    {
        Zip zip(*part);
        if (!zip.isOpen())
            return failed(*part);
        // The mimetype first and stored, so that the file says what it is
        // at a fixed place.
        zip.add(QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip"), true);
        // The results of these calls are not looked at one by one: the first failure is kept in
        // the Zip and comes out at close().
        zip.add(QStringLiteral("META-INF/container.xml"), container);
        zip.add(QStringLiteral("EPUB/package.opf"), package.toUtf8());
        zip.add(QStringLiteral("EPUB/nav.xhtml"), nav.toUtf8());
        zip.add(QStringLiteral("EPUB/style.css"), style.toUtf8());
        for (qsizetype n = 0; n < documents.size(); ++n) {
            zip.add(QStringLiteral("EPUB/") + documents[n].name, documents[n].xhtml.toUtf8());
            if (!documents[n].smil.isEmpty())
                zip.add(QStringLiteral("EPUB/chapter%1.smil").arg(n + 1),
                        documents[n].smil.toUtf8());
        }
        if (hasCover)
            zip.add(QStringLiteral("EPUB/") + coverName, cover.data);
        // Each audio file is read whole into memory before it is stored, one at a time. One that
        // cannot be opened ends the writing with its own path and reason.
        for (const QString &audio : std::as_const(audioFiles)) {
            QFile file(audio);
            if (!file.open(QIODevice::ReadOnly))
                return failed(audio + QStringLiteral(": ") + file.errorString());
            zip.add(QStringLiteral("EPUB/audio/") + QFileInfo(audio).fileName(), file.readAll(),
                    true);
        }
        const QString broken = zip.error();
        // Names the entry that failed, or the part file when only closing the archive did.
        if (!zip.close())
            return failed(broken.isEmpty() ? *part : broken);
    }
    const Result<void> placed = PartFile::replace(*part, path);
    if (!placed)
        return failed(placed.error());
    return {};
}

} // namespace veltrano
