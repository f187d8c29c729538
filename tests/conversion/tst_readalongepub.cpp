// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"
#include "conversion/readalongepub.h"
#include "speech/voices.h"
#include "support/audiofiles.h"
#include "support/covers.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace veltrano;

namespace {

// Every file of a zip archive by name, and the names in their order.
QHash<QString, QByteArray> unzipped(const QString &path, QStringList *order)
{
    // An archive that won't open gives an empty hash with nothing added to order. An entry that
    // won't open gives an empty hash too, but order keeps the names read before it.
    QHash<QString, QByteArray> files;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return files;
    // Walks the archive's entries in the order they are listed. An empty archive ends the loop at
    // once, since goToFirstFile() then returns false.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A name stored twice would leave one entry in the hash but two in order, so checks that
        // count files go through order.
        files.insert(zip.getCurrentFileName(), file.readAll());
        order->append(zip.getCurrentFileName());
    }
    return files;
}

// One sentence of an overlay: the span it lights up and the stretch of audio that speaks it. Times
// are milliseconds from the start of the audio file, or -1 where the clock value couldn't be read.
struct Par
{
    QString document;
    QString fragment;
    QString audio;
    qint64 beginMs = 0;
    qint64 endMs = 0;
};

// Turns a full clock value into milliseconds: "1:02:03.450" gives 3600000 + 120000 + 3000 + 450 =
// 3723450. Other forms, such as "2.5s" or a fraction without exactly three digits, give -1, which
// the caller's range checks then reject.
qint64 clockMs(const QString &clock)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(^(\d+):(\d\d):(\d\d)\.(\d\d\d)$)")).match(clock);
    if (!m.hasMatch())
        return -1;
    return m.captured(1).toLongLong() * 3600000 + m.captured(2).toLongLong() * 60000 +
           m.captured(3).toLongLong() * 1000 + m.captured(4).toLongLong();
}

// Pairs elements by their order and not by their parent: each text element starts an entry, and
// the audio element after it fills that entry in. Audio ahead of the first text is passed over.
// Malformed XML ends the loop with the entries read so far.
QList<Par> parsOf(const QByteArray &smil)
{
    QList<Par> pars;
    QXmlStreamReader xml(smil);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("text")) {
            const QString src = xml.attributes().value(QLatin1String("src")).toString();
            // "chapter1.xhtml#x" splits into document "chapter1.xhtml" and fragment "x". Without a
            // "#" the fragment is empty.
            pars.append({src.section(u'#', 0, 0), src.section(u'#', 1), {}, 0, 0});
        } else if (xml.name() == QLatin1String("audio") && !pars.isEmpty()) {
            pars.last().audio = xml.attributes().value(QLatin1String("src")).toString();
            pars.last().beginMs =
                clockMs(xml.attributes().value(QLatin1String("clipBegin")).toString());
            pars.last().endMs =
                clockMs(xml.attributes().value(QLatin1String("clipEnd")).toString());
        }
    }
    return pars;
}

// The text of each <span id> of a document, and what of its paragraphs'
// text lies outside every span.
QHash<QString, QString> spansOf(const QByteArray &xhtml, QString *outside, QString *error)
{
    // Assumes that spans don't nest, as the first closing tag clears the current id. A span with
    // no text gets no entry, and two spans sharing an id are merged into one; either way the
    // caller's comparison with the number of clips shows it.
    QHash<QString, QString> spans;
    QXmlStreamReader xml(xhtml);
    QString current;
    bool inParagraph = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("span"))
                current = xml.attributes().value(QLatin1String("id")).toString();
            // Once set, the flag has to survive the start tags of elements inside the paragraph;
            // the closing p alone resets it.
            inParagraph = inParagraph || xml.name() == QLatin1String("p");
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("span"))
                current.clear();
            if (xml.name() == QLatin1String("p"))
                inParagraph = false;
            break;
        case QXmlStreamReader::Characters:
            // Text is added piece by piece because the reader may report one run of characters in
            // several parts. A span without an id leaves current empty, so its text counts as
            // outside. Text in neither a span nor a paragraph, such as the head's title, is
            // ignored.
            if (!current.isEmpty())
                spans[current] += xml.text().toString();
            else if (inParagraph)
                *outside += xml.text().toString();
            break;
        default:
            break;
        }
    }
    // Written on failure alone, so an error string that was empty before the call stays empty for
    // a well-formed document.
    if (xml.hasError())
        *error = xml.errorString();
    return spans;
}

QString voiceOf(const QString &idPrefix)
{
    const Result<QList<VoiceToken>> voices = installedVoices();
    // A failed listing counts as no voices at all, so the caller skips the test rather than
    // failing it.
    for (const VoiceToken &voice : voices ? *voices : QList<VoiceToken>()) {
        // An eSpeak NG voice by its language ("roa/ca" speaks "ca"), a
        // Festival one by its id.
        const bool festival = voice.id.startsWith(QStringLiteral("festival/"));
        // The first match wins. A Festival voice can't be picked by language, so "ca" doesn't
        // select one even if Catalan is what it speaks.
        if (voice.id.startsWith(idPrefix) || (!festival && voice.language == idPrefix))
            return voice.id;
    }
    return QString();
}

// A small PNG, so that the book has a cover.
QByteArray coverPicture()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQ"
                                  "DwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

} // namespace

// Qt Test runs a _data slot first and then calls the slot of the same name once per row, so the
// two names of a pair must change together.
class TestReadAlongEpub : public QObject
{
    Q_OBJECT

private slots:
    void escapesForXml_data();
    void escapesForXml();
    void bookPassesEpubcheckAndReadsAlong_data();
    void bookPassesEpubcheckAndReadsAlong();
    void coverFollowsThePicture_data();
    void coverFollowsThePicture();
};

void TestReadAlongEpub::escapesForXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("markup") << "<b>&\"x\"</b>"
                            << "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;";
    // XML 1.0 allows neither U+0001 nor U+000B, nor half of a surrogate pair, even as character
    // references, so they have to be dropped and not escaped. The tab is legal and stays.
    QTest::newRow("control characters and a lone surrogate")
        << QStringLiteral("a\u0001b\u000Bc") + QChar(0xD800) + QStringLiteral("d\tè")
        << QStringLiteral("abcd\tè");
    // In UTF-16 this character is two surrogates, so a filter that dropped every surrogate would
    // lose it.
    QTest::newRow("a surrogate pair stays") << QStringLiteral("🙂") << QStringLiteral("🙂");
}

void TestReadAlongEpub::escapesForXml()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ReadAlongEpub::escaped(text), expected);
}

void TestReadAlongEpub::bookPassesEpubcheckAndReadsAlong_data()
{
    QTest::addColumn<QString>("text");
    // Offsets into text at which chapters start. An empty list still makes a book, with a single
    // document.
    QTest::addColumn<QList<qsizetype>>("chapters");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<QString>("engine"); // a voice id's start
    const QString book =
        QStringLiteral("Primer capítol.\r\nLa plaça era plena de gent. Ningú no sabia per què.\r\n"
                       "Segon capítol.\r\nEl tren s'havia aturat al pont. L'àvia en parlava.\r\n");
    // The second chapter's offset is looked up so that it follows edits to the text. Here it is
    // 70: 17 characters for the first line and 53 for the second, line ends included.
    QTest::newRow("two chapters, cover")
        << book << QList<qsizetype>{0, book.indexOf(QStringLiteral("Segon"))}
        << QStringLiteral("La plaça") << true << QStringLiteral("ca");
    // Festival tells no word times and starts each sentence with quiet.
    QTest::newRow("Festival, two chapters")
        << book << QList<qsizetype>{0, book.indexOf(QStringLiteral("Segon"))}
        << QStringLiteral("La plaça") << false << QStringLiteral("festival/");
    // Text from a document is text, never markup.
    QTest::newRow("hostile text and title, no chapters")
        << QStringLiteral("Ningú <script>alert(1)</script> & ]]> \"no\" sabia per què.\r\n"
                          "El tren\u0001 s'havia aturat <!-- al --> pont.\r\n")
        << QList<qsizetype>() << QStringLiteral("<b>Títol & \"cometes\"</b>") << false
        << QStringLiteral("ca");
}

void TestReadAlongEpub::bookPassesEpubcheckAndReadsAlong()
{
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, chapters);
    QFETCH(QString, title);
    QFETCH(bool, cover);
    QFETCH(QString, engine);
    const QString voice = voiceOf(engine);
    // Checked before anything is converted, so a machine without that engine reports a skip and
    // not a failure.
    if (voice.isEmpty())
        QSKIP("no voice of that engine is installed");
    // Holds everything the test writes and is deleted when the function returns, also when a check
    // fails midway.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    ConversionRequest request;
    request.text = text;
    // Names both the folder and the book under baseFolder, which gives the llibre/llibre.epub
    // looked for below.
    request.voiceFileName = QStringLiteral("llibre");
    request.format = OutputFormat::Epub;
    request.baseFolder = work.path();
    request.voice = VoiceToken{voice, QString(), QStringLiteral("ca")};
    request.book.title = title;
    request.book.author = QStringLiteral("Mercè Rodoreda");
    request.book.language = QStringLiteral("ca");
    // Details with markup's characters in them, as a document may give.
    request.book.details.series = QStringLiteral("Les <b>estacions</b> & co");
    request.book.details.seriesPart = QStringLiteral("2.5");
    request.book.details.publisher = QStringLiteral("Edicions \"62\"");
    request.book.details.date = QStringLiteral("1962-05");
    request.book.details.description = QStringLiteral("Primera línia.\nSegona ]]> línia.");
    request.book.details.isbn = QStringLiteral("9780306406157");
    request.book.details.subjects = {QStringLiteral("Novel·la"),
                                     QStringLiteral("<i>Barcelona</i>")};
    for (const qsizetype offset : chapters)
        request.book.chapters.append({QStringLiteral("Capítol"), offset});
    if (cover) {
        request.book.cover = coverPicture();
        request.book.coverMimeType = QStringLiteral("image/png");
    }
    ConversionDriver driver;
    const ConversionResult result = driver.convert(request);
    // The driver's own message is printed on failure, so the log tells why the conversion stopped.
    QVERIFY2(result.status == ConversionResult::Status::Finished, qPrintable(result.message));
    const QString epub = work.filePath(QStringLiteral("llibre/llibre.epub"));
    QVERIFY(QFileInfo(epub).isFile());

    // epubcheck finds nothing wrong. Debian's /usr/bin/epubcheck is the jar
    // itself, run by the JVM.
    QProcess check;
    check.start(QStringLiteral("java"),
                {QStringLiteral("-jar"), QStringLiteral("/usr/bin/epubcheck"), epub});
    // Also fails when java can't be started, as waitForFinished() then returns false. The limit is
    // two minutes, to allow for the start of the JVM.
    QVERIFY2(check.waitForFinished(120000), "epubcheck did not end");
    const QString report =
        QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    // Both the exit code and the wording are checked, and the whole report is printed on failure.
    // Warnings that leave the exit code at 0 pass.
    QVERIFY2(check.exitCode() == 0 && !report.contains(QStringLiteral("ERROR")),
             qPrintable(report));

    // The mimetype first and stored.
    const QByteArray raw = audiofiles::readAll(epub);
    // The signature of a zip local file header. The length is given explicitly, so the comparison
    // doesn't depend on how the literal ends.
    QVERIFY(raw.startsWith(QByteArray("PK\x03\x04", 4)));
    QCOMPARE(raw.at(8), '\0'); // compression method 0, stored
    // The header's fixed part is 30 bytes, followed by the 8-byte name and the 20-byte content, 28
    // in all. This matches only if the header has no extra field, which would sit between name and
    // content.
    QCOMPARE(raw.mid(30, 28), QByteArray("mimetypeapplication/epub+zip"));

    QStringList order;
    const QHash<QString, QByteArray> files = unzipped(epub, &order);
    // value(0) gives an empty string for an empty list, so an archive that couldn't be read fails
    // here instead of running past the end.
    QCOMPARE(order.value(0), QStringLiteral("mimetype"));
    const QString package = QString::fromUtf8(files.value(QStringLiteral("EPUB/package.opf")));
    // This class name and the selector in style.css, checked further down, must agree, or a
    // reading system would mark the spoken sentence with a class that has no style.
    QVERIFY(package.contains(
        QStringLiteral("<meta property=\"media:active-class\">-epub-media-overlay-active</meta>")));
    // Works both ways: a book without a cover must not declare one.
    QCOMPARE(package.contains(QStringLiteral("properties=\"cover-image\"")), cover);
    // The book's details, as a reading system reads them.
    {
        QXmlStreamReader xml(package);
        QStringList found;
        QString seriesId;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The attributes have to be fetched before readElementText(), which moves the reader
            // on to the closing tag.
            const QString property = xml.attributes().value(QStringLiteral("property")).toString();
            const QString refines = xml.attributes().value(QStringLiteral("refines")).toString();
            const QString name = xml.name().toString();
            if (property == u"belongs-to-collection")
                seriesId = xml.attributes().value(QStringLiteral("id")).toString();
            // Compares the namespace and not the prefix, so the package may bind any prefix to
            // Dublin Core.
            const bool dc = xml.namespaceUri() == u"http://purl.org/dc/elements/1.1/";
            // Containers such as metadata and manifest must be passed over here: readElementText()
            // raises an error when it meets a child element, which would end the loop early.
            if (!dc && name != u"meta")
                continue;
            const QString value = xml.readElementText();
            // Identifier, title, language and creator are left out of the list, as are the
            // modified date and the media properties below. A refining property carries its
            // target: group-position refining #series with the text 2.5 becomes
            // "group-position@#series=2.5".
            if (dc && name != u"identifier" && name != u"title" && name != u"language" &&
                name != u"creator")
                found.append(name + u'=' + value);
            else if (!property.isEmpty() && property != u"dcterms:modified" &&
                     !property.startsWith(u"media:"))
                found.append(property + (refines.isEmpty() ? QString() : u'@' + refines) + u'=' +
                             value);
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // The collection's id must be the one that the "#series" references in the list below
        // point to.
        QCOMPARE(seriesId, QStringLiteral("series"));
        // Compares the order as well as the values, so moving an element in the package breaks
        // this. The markup characters come back as plain text, which shows that they were escaped
        // once and not twice.
        QCOMPARE(found,
                 (QStringList{
                     QStringLiteral("publisher=Edicions \"62\""), QStringLiteral("date=1962-05"),
                     QStringLiteral("description=Primera línia.\nSegona ]]> línia."),
                     QStringLiteral("subject=Novel·la"), QStringLiteral("subject=<i>Barcelona</i>"),
                     QStringLiteral("source=urn:isbn:9780306406157"),
                     QStringLiteral("belongs-to-collection=Les <b>estacions</b> & co"),
                     QStringLiteral("collection-type@#series=series"),
                     QStringLiteral("group-position@#series=2.5")}));
    }
    QVERIFY(QString::fromUtf8(files.value(QStringLiteral("EPUB/style.css")))
                .contains(QStringLiteral(".-epub-media-overlay-active")));

    // One document and overlay per chapter; every sentence's clip in
    // order, inside its audio file, and its text in a span.
    const qsizetype documents = qMax<qsizetype>(1, chapters.size());
    // These run across all the chapters: the text and total are compared after the loop, and the
    // last clip's file and end are kept so that the order also holds where two chapters share an
    // audio file.
    QString shown;
    qint64 totalMs = 0;
    QHash<QString, double> audioSeconds;
    QString lastAudio;
    qint64 lastEnd = 0;
    // Counts from 1 because the file names and overlay ids do: chapter1.xhtml, chapter1.smil and
    // #mo1.
    for (qsizetype n = 1; n <= documents; ++n) {
        const QString name = QStringLiteral("chapter%1").arg(n);
        QVERIFY2(files.contains(QStringLiteral("EPUB/") + name + QStringLiteral(".xhtml")),
                 qPrintable(name));
        QString outside, error;
        const QHash<QString, QString> spans =
            spansOf(files.value(QStringLiteral("EPUB/") + name + QStringLiteral(".xhtml")),
                    &outside, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Paragraph text outside the spans would be shown but not read along. White space between
        // spans is allowed.
        QVERIFY2(outside.trimmed().isEmpty(), qPrintable(outside));
        const QList<Par> pars =
            parsOf(files.value(QStringLiteral("EPUB/") + name + QStringLiteral(".smil")));
        // As many clips as spans with text. With the lookup of each fragment below, this catches
        // both a sentence without audio and audio without a sentence.
        QCOMPARE(pars.size(), spans.size());
        qint64 overlayMs = 0;
        for (const Par &par : pars) {
            QCOMPARE(par.document, name + QStringLiteral(".xhtml"));
            QVERIFY2(spans.contains(par.fragment), qPrintable(par.fragment));
            // The space keeps neighbouring sentences apart; surplus ones are folded away by
            // simplified() at the end.
            shown += spans.value(par.fragment) + u' ';
            const QString audio = QStringLiteral("EPUB/") + par.audio;
            QVERIFY2(files.contains(audio), qPrintable(audio));
            // Each audio file is measured once and its length kept, as many clips may share it.
            // The scratch files piece.mp3 and piece.wav are used again for the next one.
            if (!audioSeconds.contains(audio)) {
                const QString mp3 = work.filePath(QStringLiteral("piece.mp3"));
                QFile out(mp3);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(files.value(audio));
                // Closing flushes the data, which must be on disk before mp3Seconds() opens the
                // file by its path.
                out.close();
                audioSeconds.insert(
                    audio, audiofiles::mp3Seconds(mp3, work.filePath(QStringLiteral("piece.wav"))));
            }
            QVERIFY(par.beginMs >= 0);
            // An empty clip fails, and so does an end time that couldn't be read, since -1 isn't
            // greater than a valid start.
            QVERIFY(par.endMs > par.beginMs);
            // The cast cuts off fractions of a millisecond, so one is added back: a file of 2.3456
            // s gives 2345, and a clip end rounded up to 2346 still passes.
            QVERIFY2(par.endMs <= qint64(audioSeconds.value(audio) * 1000) + 1, qPrintable(audio));
            // Clips in one file may touch or leave a gap but not overlap. In a new file the times
            // start afresh, so there is nothing to compare.
            if (audio == lastAudio)
                QVERIFY(par.beginMs >= lastEnd);
            lastAudio = audio;
            lastEnd = par.endMs;
            overlayMs += par.endMs - par.beginMs;
        }
        // The declared duration is the sum of the clips, not the length of the audio. Clips of 0
        // to 1200 ms and 1500 to 2700 ms make 2400 ms; the gap doesn't count.
        QVERIFY(package.contains(
            QStringLiteral("<meta property=\"media:duration\" refines=\"#mo%1\">%2</meta>")
                .arg(n)
                .arg(ReadAlongEpub::clock(overlayMs))));
        totalMs += overlayMs;
    }
    // The book's own duration, without refines, must equal the sum over its overlays.
    QVERIFY(package.contains(QStringLiteral("<meta property=\"media:duration\">%1</meta>")
                                 .arg(ReadAlongEpub::clock(totalMs))));
    // Every sentence is read along, as the text shows it.
    QString expected = text;
    // The control character can't be written in XML, so the book leaves it out and the expected
    // text must too.
    expected.remove(QChar(0x0001));
    // Simplifying turns line ends and runs of spaces into single spaces, so the comparison covers
    // the words and their order but not the layout.
    QCOMPARE(shown.simplified(), expected.simplified());
}

void TestReadAlongEpub::coverFollowsThePicture_data()
{
    test::addCoverRows();
}

void TestReadAlongEpub::coverFollowsThePicture()
{
    // The cover's manifest item, file name and bytes are those of the picture
    // stored, whatever the document said it was.
    QFETCH(QByteArray, cover);
    // Empty for a row whose picture is expected to give no cover at all.
    QFETCH(QString, mimeType);
    QFETCH(QSize, size);
    QFETCH(bool, asIs);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString wav = work.filePath(QStringLiteral("veu.wav"));
    const QString mp3 = work.filePath(QStringLiteral("veu.mp3"));
    QProcess speak;
    // Real speech is made here because the clip needs an MP3 with a known length; the test calls
    // the book writer directly, without the conversion driver.
    speak.start(QStringLiteral("espeak-ng"),
                {QStringLiteral("-v"), QStringLiteral("ca"), QStringLiteral("-w"), wav,
                 QStringLiteral("La plaça era plena de gent.")});
    QVERIFY(speak.waitForFinished(60000) && speak.exitCode() == 0);
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, mp3});
    QVERIFY(lame.waitForFinished(60000) && lame.exitCode() == 0);
    const double seconds = audiofiles::mp3Seconds(mp3, work.filePath(QStringLiteral("back.wav")));
    // The clip below ends 100 ms before the audio does, so this leaves it at least 400 ms long.
    QVERIFY(seconds > 0.5);

    ReadAlongBook book;
    book.text = QStringLiteral("La plaça era plena de gent.");
    book.info.title = QStringLiteral("La plaça");
    book.info.cover = cover;
    book.info.coverMimeType = QStringLiteral("image/jpeg"); // whatever it claims
    book.language = QStringLiteral("ca");
    // One clip for the whole text, from its first character to its size, played from 0 ms.
    book.clips = {{0, book.text.size(), mp3, 0, qint64(seconds * 1000) - 100}};
    const QString epub = work.filePath(QStringLiteral("llibre.epub"));
    // An empty error means success; on failure the comparison prints the writer's message.
    QCOMPARE(ReadAlongEpub::write(epub, book).error(), QString());

    QStringList order;
    const QHash<QString, QByteArray> files = unzipped(epub, &order);
    const QByteArray package = files.value(QStringLiteral("EPUB/package.opf"));
    QXmlStreamReader xml(package);
    QString href, mediaType;
    int items = 0;
    while (!xml.atEnd()) {
        // Finds the cover by its property and not by id or name, and counts the matches so that a
        // second one is noticed.
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("item") &&
            xml.attributes().value(QLatin1String("properties")) == QLatin1String("cover-image")) {
            href = xml.attributes().value(QLatin1String("href")).toString();
            mediaType = xml.attributes().value(QLatin1String("media-type")).toString();
            ++items;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Filtered from the list of names and not the hash, so a picture stored twice would count as
    // two.
    QStringList pictures = order.filter(QRegularExpression(QStringLiteral("^EPUB/cover\\.")));
    QCOMPARE(items, mimeType.isEmpty() ? 0 : 1);
    // No item without a file and no file without an item: a picture left undeclared in the package
    // fails too.
    QCOMPARE(pictures.size(), items);
    // A row without a cover is done. The lines below call first(), which needs a non-empty list.
    if (items == 0)
        return;
    // An href is relative to package.opf, which lies in the EPUB folder, hence the prefix.
    QCOMPARE(QStringLiteral("EPUB/") + href, pictures.first());
    // The name follows the expected type of the stored picture, not the image/jpeg claimed above.
    QCOMPARE(href, mimeType == QLatin1String("image/png") ? QStringLiteral("cover.png")
                                                          : QStringLiteral("cover.jpg"));
    // Gets the stored bytes and the declared type along with the original and the row's
    // expectations. It returns a description of what is wrong, or an empty string.
    const QString problem =
        test::coverProblem(files.value(pictures.first()), mediaType, cover, mimeType, size, asIs);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // epubcheck takes a JVM's start: run on the covers that were made anew.
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    // Chosen by words in the row names that test::addCoverRows() sets, so renaming a row there can
    // silently drop its epubcheck run.
    if (!row.contains(QLatin1String("SVG")) && !row.contains(QLatin1String("transparency, scaled")))
        return;
    QProcess check;
    check.start(QStringLiteral("java"),
                {QStringLiteral("-jar"), QStringLiteral("/usr/bin/epubcheck"), epub});
    QVERIFY2(check.waitForFinished(120000), "epubcheck did not end");
    const QString report =
        QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    QVERIFY2(check.exitCode() == 0 && !report.contains(QStringLiteral("ERROR")),
             qPrintable(report));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReadAlongEpub)
#include "tst_readalongepub.moc"
