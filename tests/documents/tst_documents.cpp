// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/bookloader.h"
#include "documents/documentreader.h"
#include "documents/textfile.h"
#include "i18n/coretranslator.h"

#include "documentfixtures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

// Lets the tables hold Notes in a column and QFETCH read it back. The macro has to stand outside
// any namespace, hence the qualified name.
Q_DECLARE_METATYPE(veltrano::Notes)

namespace {

// An EPUB 3 of XHTML chapters, in the spine in their order; `metadata` goes
// into the package's <metadata>, `packageAttributes` into its start tag. A
// notes document, when given, is notes.xhtml, in the spine as non-linear.
QByteArray epubWith(const QByteArray &metadata, const QList<QByteArray> &chapters,
                    const QByteArray &packageAttributes = QByteArray(),
                    const QByteArray &notesDocument = QByteArray())
{
    // Manifest and spine are built side by side because they have to agree: chapter 0 is id "c0",
    // file "c0.xhtml" and itemref "c0". Tests that link from one document to another rely on these
    // names.
    QByteArray manifest;
    QByteArray itemrefs;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        manifest += QStringLiteral(
                        R"(<item id="c%1" href="c%1.xhtml" media-type="application/xhtml+xml"/>)")
                        .arg(i)
                        .toUtf8();
        itemrefs += QStringLiteral(R"(<itemref idref="c%1"/>)").arg(i).toUtf8();
    }
    // The notes document comes last in the spine, and linear="no" marks it as outside the reading
    // order, so its text should be reached through the calls to it.
    if (!notesDocument.isEmpty()) {
        manifest += R"(<item id="notes" href="notes.xhtml" media-type="application/xhtml+xml"/>)";
        itemrefs += R"(<itemref idref="notes" linear="no"/>)";
    }
    // The mimetype entry goes first, as the EPUB container format asks. The package lies at the
    // root of the archive, so the manifest's relative paths are the entry names as they stand. The
    // literal before `packageAttributes` ends in a blank, so callers pass bare attributes such as
    // xml:lang="en-GB".
    Entries entries = {
        {u"mimetype"_s, "application/epub+zip"},
        {u"META-INF/container.xml"_s, container("c.opf")},
        {u"c.opf"_s, R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0" )" +
                         packageAttributes +
                         R"(><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">)" + metadata +
                         "</metadata><manifest>" + manifest + "</manifest><spine>" + itemrefs +
                         "</spine></package>"}};
    for (qsizetype i = 0; i < chapters.size(); ++i)
        entries.append({QStringLiteral("c%1.xhtml").arg(i), chapters[i]});
    if (!notesDocument.isEmpty())
        entries.append({u"notes.xhtml"_s, notesDocument});
    return zipOf(entries);
}

// Wraps `body` as it is, so it must be well-formed XML. The epub prefix is declared here for the
// epub:type marks of the notes tests, and the XML declaration has to be the very first thing in
// the file.
QByteArray xhtml(const QByteArray &body, const QByteArray &htmlAttributes = QByteArray())
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" )" +
           htmlAttributes + "><body>" + body + "</body></html>";
}

// One set of declarations serves content.xml, meta.xml and styles.xml, since a prefix left
// undeclared would make them invalid. Each piece but the last ends in a blank, which keeps the
// attributes apart once the compiler joins the literals.
const char OdtNamespaces[] =
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
    R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
    R"(xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" )"
    R"(xmlns:dc="http://purl.org/dc/elements/1.1/" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")";

// An ODT of `text` (inside office:text), with meta.xml and styles.xml when
// given (their office:meta and office:styles content).
QByteArray odtWith(const QByteArray &text, const QByteArray &meta, const QByteArray &styles)
{
    // Only content.xml is certain to be there: with empty `meta` or `styles` the part itself is
    // left out, so the reader also gets documents without them. Automatic styles have no place
    // here, which is why languagePassages_data() builds its own ODT.
    Entries entries = {
        {u"mimetype"_s, "application/vnd.oasis.opendocument.text"},
        {u"content.xml"_s, QByteArray("<office:document-content ") + OdtNamespaces +
                               "><office:body><office:text>" + text +
                               "</office:text></office:body></office:document-content>"}};
    if (!meta.isEmpty())
        entries.append({u"meta.xml"_s, QByteArray("<office:document-meta ") + OdtNamespaces +
                                           "><office:meta>" + meta +
                                           "</office:meta></office:document-meta>"});
    if (!styles.isEmpty())
        entries.append({u"styles.xml"_s, QByteArray("<office:document-styles ") + OdtNamespaces +
                                             "><office:styles>" + styles +
                                             "</office:styles></office:document-styles>"});
    return zipOf(entries);
}

const char WordNs[] = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// A DOCX of `body`, with these parts of the word/ folder (styles.xml,
// footnotes.xml...) and docProps/core.xml when given.
QByteArray docxWith(const QByteArray &body, const Entries &wordParts, const QByteArray &core)
{
    Entries entries = {{u"[Content_Types].xml"_s, DocxContentTypes},
                       {u"_rels/.rels"_s, DocxRels},
                       {u"word/document.xml"_s, QByteArray("<w:document ") + WordNs + "><w:body>" +
                                                    body + "</w:body></w:document>"}};
    // Names are given without their folder: "footnotes.xml" becomes "word/footnotes.xml".
    for (const auto &[name, bytes] : wordParts)
        entries.append({u"word/"_s + name, bytes});
    if (!core.isEmpty())
        entries.append(
            {u"docProps/core.xml"_s,
             R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/">)" +
                 core + "</cp:coreProperties>"});
    return zipOf(entries);
}

// The paragraph's properties must come before its runs. With no style the element is left out
// altogether, and with "Heading1" the paragraph is a heading that starts a chapter.
QByteArray wordParagraph(const QByteArray &runs, const char *style = nullptr)
{
    const QByteArray properties =
        style ? "<w:pPr><w:pStyle w:val=\"" + QByteArray(style) + "\"/></w:pPr>" : QByteArray();
    return "<w:p>" + properties + runs + "</w:p>";
}

QByteArray wordRun(const QByteArray &text)
{
    // Without xml:space="preserve" the blanks at a run's edges could be dropped, and "La gent"
    // followed by " diu." would run together.
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

// Notes of a Word document: the separators Word always writes, then each
// note's text by its id (1, 2, ...).
QByteArray wordNotes(const char *kind, const QList<QByteArray> &notes)
{
    // The element names are all made from `kind`: "footnote" gives the root w:footnotes, the notes
    // w:footnote and the mark w:footnoteRef. The QByteArray is what lets + join it to the
    // literals.
    const QByteArray k(kind);
    QByteArray bytes =
        "<w:" + k + "s " + WordNs + ">" + "<w:" + k +
        R"( w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:)" + k +
        "><w:" + k +
        R"( w:type="continuationSeparator" w:id="0"><w:p><w:r><w:t>--</w:t></w:r></w:p></w:)" + k +
        ">";
    // The separators hold the ids -1 and 0, so the notes count from 1: a call with w:id="1"
    // reaches notes[0]. Each note opens with its own mark and a blank, neither of which belongs to
    // the text expected from it.
    for (qsizetype i = 0; i < notes.size(); ++i)
        bytes += "<w:" + k + " w:id=\"" + QByteArray::number(i + 1) + "\"><w:p><w:r><w:" + k +
                 "Ref/></w:r>" + wordRun(" " + notes[i]) + "</w:p></w:" + k + ">";
    return bytes + "</w:" + k + "s>";
}

} // namespace

// Most tests here write a small document into a temporary folder, read it back by its path with
// readDocument() and compare the text, the chapters or the error. The language tests go through
// loadBook() instead, as they need the loaded text. The slots share that folder and the installed
// message language, so a test that changes the language has to restore it.
class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once before the others, and takes the rows of a test from the
    // slot of the same name that ends in _data.
    void initTestCase();
    void reads_data();
    void reads();
    void plainTextAsBefore_data();
    void plainTextAsBefore();
    void deepNesting_data();
    void deepNesting();
    void largeHostileDocuments_data();
    void largeHostileDocuments();
    void pdfBook();
    void pdfOutlineAndInformation();
    void pdfPagesOfOneNumberedLine_data();
    void pdfPagesOfOneNumberedLine();
    void pdfHeadingsAndNoteCalls();
    void pdfNotesAtChapterEnd_data();
    void pdfNotesAtChapterEnd();
    void pdfFootLines_data();
    void pdfFootLines();
    void pdfBoldHeadings_data();
    void pdfBoldHeadings();
    void pdfBoldFontNames_data();
    void pdfBoldFontNames();
    void longPdfKeepsPageOrder();
    void refuses_data();
    void refuses();
    void refusesInSpanish_data();
    void refusesInSpanish();
    void stopsWhenAsked_data();
    void stopsWhenAsked();
    void declaredLanguage_data();
    void declaredLanguage();
    void languagePassages_data();
    void languagePassages();
    void notes_data();
    void notes();
    void webPageParts_data();
    void webPageParts();

private:
    // Rows share m_dir for the whole run, and several use the same file name. Opening for writing
    // empties the file first, so a row finds nothing of the one before it. The folder is deleted
    // along with the test object.
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

QString TestDocuments::write(const QString &name, const QByteArray &bytes)
{
    // The name matters beyond the path: its extension takes part in choosing the format, and the
    // error messages quote it.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A helper that returns a value can't use QVERIFY, which leaves its function with a bare
    // return. A fixture that can't be written stops the whole run instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

void TestDocuments::initTestCase()
{
    // The core's messages as the Catalan window shows them.
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
}

void TestDocuments::reads_data()
{
    // A chapter is written as its title, "@" and the line of the text where it starts, counted
    // from 0. In the first row "Capítol dos@4" has four lines before it: the heading "Capítol u.",
    // the paragraph, "Dues" and "línies seguides.".
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("chapters");
    QTest::addColumn<QByteArray>("cover");
    QTest::addColumn<QString>("coverMimeType");

    // The chapter titles are as the book gives them, while in the text the same headings have
    // gained a full stop: "Capítol u" and "Capítol u.".
    QTest::newRow("epub 3") << "rodoreda.epub" << zipOf(epub3Entries())
                            << lines({u"Capítol u."_s,
                                      u"Una «cita» amb “cometes” i l’apòstrof: 10 km, final, a&b, "
                                      "cafè."_s,
                                      u"Dues"_s, u"línies seguides."_s, u"Capítol dos."_s,
                                      u"Primer paràgraf amb espai dur."_s, u"Segon"_s,
                                      u"Tercer paràgraf, sense tancar."_s, u"Sub secció?"_s})
                            << "La plaça del Diamant"
                            << "Mercè Rodoreda"
                            << "ca" << QStringList{u"Capítol u@0"_s, u"Capítol dos@4"_s} << FakePng
                            << "image/png";
    // Several authors come joined by a comma, and the language keeps its region. It is loadBook()
    // that cuts "es-ES" down to "es", as declaredLanguage() checks.
    QTest::newRow("epub 2") << "tirant.epub" << zipOf(epub2Entries())
                            << lines({u"Pròleg."_s, u"Molt excel·lent i virtuós Príncep."_s,
                                      u"Capítol I."_s, u"El cavaller és valent…"_s,
                                      u"Espais i salts de línia."_s})
                            << "Tirant lo Blanc"
                            << "Joanot Martorell, Martí Joan de Galba"
                            << "ca-ES" << QStringList{u"Pròleg@0"_s, u"Capítol I@2"_s} << FakeJpeg
                            << "image/jpeg";
    // The bytes of the row above under a .zip name: the content, not the extension, shows that it
    // is an EPUB.
    QTest::newRow("epub with another extension")
        << "llibre.zip" << zipOf(epub2Entries())
        << lines({u"Pròleg."_s, u"Molt excel·lent i virtuós Príncep."_s, u"Capítol I."_s,
                  u"El cavaller és valent…"_s, u"Espais i salts de línia."_s})
        << "Tirant lo Blanc"
        << "Joanot Martorell, Martí Joan de Galba"
        << "ca-ES" << QStringList{"Pròleg@0", "Capítol I@2"} << FakeJpeg << "image/jpeg";
    // Entry 2 has to remain the package document of epub2Entries(). In any other entry the
    // replacement would find nothing, and the row would only repeat "epub 2". The spine then names
    // one chapter 50 times, and its text is still expected once.
    Entries repeated = epub2Entries();
    repeated[2].second.replace(R"(<itemref idref="p1"/>)",
                               QByteArray(R"(<itemref idref="p1"/>)").repeated(50));
    QTest::newRow("epub listing its chapter again and again")
        << "repetit.epub" << zipOf(repeated)
        << lines({"Pròleg.", "Molt excel·lent i virtuós Príncep.", "Capítol I.",
                  "El cavaller és valent…", "Espais i salts de línia."})
        << "Tirant lo Blanc"
        << "Joanot Martorell, Martí Joan de Galba"
        << "ca-ES" << QStringList{"Pròleg@0", "Capítol I@2"} << FakeJpeg << "image/jpeg";
    // The note is read after the chapter's last line, the table cell "Cel·la B", and before
    // "Segona part". "Un apartat" gets a full stop as headings do, yet it is not listed as a
    // chapter.
    QTest::newRow("odt") << "solitud.odt" << odt()
                         << lines({u"Primera part."_s, u"Hola, món amb estil."_s, u"Nova línia."_s,
                                   u"Una nota al peu."_s, u"Un apartat."_s, u"Element u"_s,
                                   u"Element dos"_s, u"Cel·la A"_s, u"Cel·la B"_s,
                                   u"Nota 1. El text de la nota."_s, u"Segona part."_s,
                                   u"Final."_s})
                         << "Solitud"
                         << "Víctor Català"
                         << "ca" << QStringList{u"Primera part@0"_s, u"Segona part@10"_s}
                         << QByteArray() << QString();
    QTest::newRow("docx") << "quadern.docx" << docx()
                          << lines({u"El quadern gris."_s, u"Primer dia."_s,
                                    u"Avui plou a Barcelona."_s, u"Segona línia-u."_s,
                                    u"Amb quadre i després."_s, u"Text del quadre."_s, u"Matí."_s,
                                    u"Segon dia."_s, u"Tercer dia."_s, u"A1"_s, u"B1"_s})
                          << "El quadern gris"
                          << "Josep Pla"
                          << "ca-ES"
                          << QStringList{u"Primer dia@1"_s, u"Segon dia@7"_s, u"Tercer dia@8"_s}
                          << QByteArray() << QString();
    QTest::newRow("html") << "quijote.html" << html()
                          << lines({u"Don Quijote."_s, u"Capítulo primero."_s,
                                    u"En un lugar de la Mancha… – “hidalgo” é fin."_s,
                                    u"Segundo párrafo con negrita y 5 < 6 &unknown; ok."_s,
                                    u"línea uno"_s, u"línea dos"_s, u"Capítulo segundo."_s,
                                    u"uno"_s, u"dos"_s, u"Fin"_s, u"de la historia."_s})
                          << "Don Quijote & Sancho"
                          << "Miguel de Cervantes"
                          << "es" << QStringList{u"Capítulo primero@1"_s, u"Capítulo segundo@6"_s}
                          << QByteArray() << QString();
    // There is no extension to go by, and a byte order mark and two blanks stand before the
    // doctype, so recognising the page has to skip both.
    QTest::newRow("html found by its content")
        << "pagina" << QByteArray("\xEF\xBB\xBF  <!doctype html><p>Hola,&nbsp;m\xC3\xB3n</p>")
        << "Hola, món" << QString() << QString() << QString() << QStringList() << QByteArray()
        << QString();
}

void TestDocuments::reads()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const Result<Document> result = readDocument(write(fileName, bytes));
    // The error goes along as the failure message. It must be checked before value(), which has a
    // document to give only when the reading went well.
    QVERIFY2(result.ok(), qPrintable(result.error()));
    const Document &document = result.value();
    QTEST(document.text, "text");
    QTEST(document.title, "title");
    QTEST(document.author, "author");
    QTEST(document.language, "language");
    QTEST(describeChapters(document), "chapters");
    QTEST(document.cover, "cover");
    QTEST(document.coverMimeType, "coverMimeType");
}

void TestDocuments::plainTextAsBefore_data()
{
    // There is no column for the expected text: plainTextAsBefore() compares against what
    // loadTextFile() makes of the same file.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("utf-8") << "nota.txt" << QByteArray("L\xC3\xADnia u\nLa \xEF\xAC\x81 queda\n");
    QTest::newRow("windows-1252") << "nota.txt" << QByteArray("Pa\xEFs \x93q\x94\r\n");
    // The .txt extension wins over content that looks like a web page, so the tags are kept as
    // text. Compare "html found by its content", where the name has no extension.
    QTest::newRow("markup in a .txt file") << "web.txt" << QByteArray("<html><p>hola</p></html>");
    QTest::newRow("no extension") << "LLEGEIX" << QByteArray("Sense extensi\xC3\xB3.");
    QTest::newRow("empty") << "buit.txt" << QByteArray();
    // Only the magic at the very start makes a PDF.
    QTest::newRow("pdf magic quoted in a text")
        << "nota.txt"
        << QByteArray("Un PDF comen\xC3\xA7"
                      "a amb %PDF-1.7 i una l\xC3\xADnia.\n");
    // With no extension only the content can decide, and here the magic opens the second line. The
    // literal is split after \xA7 because the "a" that follows is a hexadecimal digit, and the
    // escape would take it in.
    QTest::newRow("pdf magic on a later line, no extension")
        << "LLEGEIX"
        << QByteArray("Cap\xC3\xA7"
                      "alera\n%PDF-1.4\nfals\n");
    QTest::newRow("pdf magic after a blank")
        << "espai.txt" << QByteArray(" %PDF-1.4 no \xC3\xA9s un PDF.");
}

void TestDocuments::plainTextAsBefore()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const QString path = write(fileName, bytes);
    const Result<Document> result = readDocument(path);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    // Both functions read the same path, so the row holds whatever encoding loadTextFile() settles
    // on. The empty title and chapters below show that nothing was made up for a format that has
    // neither.
    QCOMPARE(result.value().text, loadTextFile(path).value());
    QVERIFY(result.value().title.isEmpty());
    QVERIFY(result.value().chapters.isEmpty());
}

void TestDocuments::deepNesting_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("chapters");

    // Far deeper than any real document, and than a reader that recurses per
    // level could survive.
    const int depth = 100'000;
    // The text stands before, inside and after 100,000 nested spans, so the reader must also come
    // back out of them in the same paragraph. The note sits at the very bottom, and still has to
    // be lifted out and read after the paragraph.
    QTest::newRow("odt spans")
        << "spans.odt"
        << odtOf("<text:p>Abans " + QByteArray("<text:span>").repeated(depth) +
                 "al fons<text:note><text:note-citation>1</text:note-citation><text:note-body>"
                 "<text:p>La nota.</text:p></text:note-body></text:note>" +
                 QByteArray("</text:span>").repeated(depth) + " i despr\xC3\xA9s.</text:p>")
        << lines({"Abans al fons i després.", "Nota 1. La nota."}) << QString() << QStringList();
    // The heading is 100,000 sections down, and it must still count as one of the chapter level.
    QTest::newRow("odt sections around a heading")
        << "seccions.odt"
        << odtOf(QByteArray("<text:section>").repeated(depth) +
                 "<text:h text:outline-level=\"1\">Cap</text:h><text:p>Cos.</text:p>" +
                 QByteArray("</text:section>").repeated(depth))
        << lines({"Cap.", "Cos."}) << QString() << QStringList{"Cap@0"};

    const QByteArray second = "<navPoint><navLabel><text>Segon</text></navLabel>"
                              "<content src=\"dos.xhtml\"/></navPoint>";
    // The nested entries have neither label nor target, so they add no chapter: just the two real
    // ones are expected.
    QTest::newRow("ncx navPoints")
        << "ncx.epub"
        << twoChapterEpub("Llibre", "<navPoint><navLabel><text>Primer</text></navLabel>"
                                    "<content src=\"u.xhtml\"/>" +
                                        QByteArray("<navPoint>").repeated(depth) +
                                        QByteArray("</navPoint>").repeated(depth) + "</navPoint>" +
                                        second)
        << lines({"Text u.", "Text dos."}) << "Llibre" << QStringList{"Primer@0", "Segon@1"};
    // The nesting splits the word of the label, and the pieces are expected back as one: "Pri" and
    // "mer" make "Primer".
    QTest::newRow("ncx label")
        << "etiqueta.epub"
        << twoChapterEpub("Llibre",
                          "<navPoint><navLabel><text>Pri" + QByteArray("<b>").repeated(depth) +
                              "mer" + QByteArray("</b>").repeated(depth) +
                              "</text></navLabel><content src=\"u.xhtml\"/></navPoint>" + second)
        << lines({"Text u.", "Text dos."}) << "Llibre" << QStringList{"Primer@0", "Segon@1"};
    // Each repeat opens both a list and an item, so this goes 200,000 elements deep. The table of
    // contents comes from the navigation document here, as the NCX argument is empty.
    QTest::newRow("nav lists") << "nav.epub"
                               << twoChapterEpub(
                                      "Llibre", QByteArray(),
                                      "<li><a href=\"u.xhtml\">Primer</a>" +
                                          QByteArray("<ol><li>").repeated(depth) +
                                          QByteArray("</li></ol>").repeated(depth) +
                                          "</li><li><a href=\"dos.xhtml\">Segon</a></li>")
                               << lines({"Text u.", "Text dos."}) << "Llibre"
                               << QStringList{"Primer@0", "Segon@1"};
    // The navigation document breaks off with all its lists open. Both entries stand before that
    // point, so they are expected even though the document never ends properly.
    QTest::newRow("nav items never closed")
        << "obert.epub"
        << twoChapterEpub("Llibre", QByteArray(),
                          "<li><a href=\"u.xhtml\">Primer</a></li><li><a href=\"dos.xhtml\">"
                          "Segon</a>" +
                              QByteArray("<ol><li>").repeated(depth))
        << lines({"Text u.", "Text dos."}) << "Llibre" << QStringList{"Primer@0", "Segon@1"};
    // The title is gathered from text at two depths, "Títol " outside the nesting and "fondo" at
    // its bottom.
    QTest::newRow("package title")
        << "titol.epub"
        << twoChapterEpub("T\xC3\xADtol " + QByteArray("<b>").repeated(depth) + "fondo" +
                              QByteArray("</b>").repeated(depth),
                          "<navPoint><navLabel><text>Primer</text></navLabel>"
                          "<content src=\"u.xhtml\"/></navPoint>" +
                              second)
        << lines({"Text u.", "Text dos."}) << "Títol fondo" << QStringList{"Primer@0", "Segon@1"};
}

// A reader that recursed once per level would run out of stack and take the whole test program
// down, rather than fail a comparison here.
void TestDocuments::deepNesting()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const Result<Document> result = readDocument(write(fileName, bytes));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
    QTEST(result.value().title, "title");
    QTEST(describeChapters(result.value()), "chapters");
}

void TestDocuments::largeHostileDocuments_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Sizes a reader that is linear in its input reads at once, and one that
    // is quadratic takes minutes over.
    const int count = 200'000;

    // Paragraphs nested in paragraphs (as text boxes are): each is read out
    // before those nested in it.
    QByteArray body;
    QStringList expected;
    // Each turn opens a paragraph and leaves it open, so L1 lies inside L0, L2 inside L1 and so
    // on, 100,000 deep. The end tags all follow after the loop.
    for (int i = 0; i < count / 2; ++i) {
        body += "<w:p><w:r><w:t>L" + QByteArray::number(i) + "</w:t></w:r>";
        expected.append(QStringLiteral("L%1").arg(i));
    }
    body += QByteArray("</w:p>").repeated(count / 2);
    QTest::newRow("docx nested paragraphs") << "niu.docx" << docxOf(body) << lines(expected);

    // None of the end tags has an open element to match. A reader that looked for it through all
    // the open blocks would take 200,000 times 200,000 steps, 40,000 million.
    QTest::newRow("html stray end tags")
        << "tancaments.html"
        << "<html><body><p>Inici</p>" + QByteArray("<div>").repeated(count) +
               QByteArray("</span>").repeated(count) + "<p>Final</p></body></html>"
        << lines({"Inici", "Final"});

    // Here the cost would lie in walking the open blocks again for each heading. The expected text
    // is "Inici" and 200,000 times "Cap.", with the full stop that headings gain.
    QStringList headings(count, QStringLiteral("Cap."));
    headings.prepend(QStringLiteral("Inici"));
    QTest::newRow("html headings under open blocks")
        << "capitols.html"
        << "<html><body><p>Inici</p>" + QByteArray("<div>").repeated(count) +
               QByteArray("<h2>Cap</h2>").repeated(count) + "</body></html>"
        << lines(headings);
}

// Only the text is compared. A reader that has become quadratic shows by the time the test takes,
// or by Qt Test stopping it.
void TestDocuments::largeHostileDocuments()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const Result<Document> result = readDocument(write(fileName, bytes));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
}

// The expected text has whole paragraphs where the page has lines: a word split at a line's end is
// joined again, and the second paragraph runs on over the page break. Numbers inside a sentence
// stay, though page heads and page numbers are left out.
void TestDocuments::pdfBook()
{
    const QString path = m_dir.filePath(QStringLiteral("llibre.pdf"));
    writeBookPdf(path);
    const Result<Document> result = readDocument(path);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(result.value().text,
             lines({u"El primer paràgraf comença aquí i continua fins a la línia següent amb una "
                    "paraula partida i acaba amb un punt final."_s,
                    u"Un segon paràgraf amb «cometes», l’apòstrof i la lligadura fi que ha de "
                    "quedar ben escrita, i que segueix a la pàgina següent sense cap salt de "
                    "paràgraf."_s,
                    u"Tercer paràgraf, breu."_s,
                    u"Quart paràgraf: números com 12 i 2024 no són capçaleres."_s,
                    u"Cinquè paràgraf al final del llibre."_s}));
    QCOMPARE(result.value().title, QStringLiteral("Llibre de prova"));
}

void TestDocuments::pdfOutlineAndInformation()
{
    // "Primera part" starts page 2 at its top; "Segona part" halfway down page 3.
    const QByteArray pdf = handWrittenPdf(
        {{QStringLiteral("Portada del llibre")},
         {QStringLiteral("Primera part"), QString(), QStringLiteral("Text de la primera part.")},
         {QStringLiteral("Encara la primera part."), QString(), QStringLiteral("Segona part"),
          QString(), QStringLiteral("Text de la segona part.")}},
        {{QStringLiteral("Primera part"), 1, 595}, {QStringLiteral("Segona part"), 2, 496}});
    const Result<Document> result = readDocument(write(QStringLiteral("parts.pdf"), pdf));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    const Document &document = result.value();
    QCOMPARE(document.text,
             lines({u"Portada del llibre"_s, u"Primera part"_s, u"Text de la primera part."_s,
                    u"Encara la primera part."_s, u"Segona part"_s, u"Text de la segona part."_s}));
    QCOMPARE(describeChapters(document), (QStringList{u"Primera part@1"_s, u"Segona part@4"_s}));
    QCOMPARE(document.title, QStringLiteral("Història en dues parts"));
    QCOMPARE(document.author, QStringLiteral("Anònim Català"));
}

void TestDocuments::pdfPagesOfOneNumberedLine_data()
{
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::addColumn<QString>("text");
    // Each page's one line differs from the others only by its number: it
    // repeats at the top and the bottom of every page, yet it is the text.
    QList<QStringList> alone;
    // The `alone` pages hold nothing but the numbered line. Dropping lines that repeat from page
    // to page, numbers aside, would leave such a book empty.
    QStringList aloneText;
    // Under a running head and over a page number, which still go.
    QList<QStringList> framed;
    // Only the middle line of a framed page is expected back. The head and the number around it
    // have to be known as such even though the text between them repeats in the same way.
    QStringList framedText;
    for (int page = 1; page <= 5; ++page) {
        const QString line = u"Línia %1 del llibre."_s.arg(page);
        alone.append({line});
        aloneText.append(line);
        // This list hides the lines() helper inside the loop; the rows below the loop call the
        // helper again. Page 1 becomes the head, a blank, "Línia 1 del llibre.", 30 blanks and
        // "1".
        QStringList lines{u"Llibre de prova"_s, QString(), line};
        for (int blank = 0; blank < 30; ++blank)
            lines.append(QString());
        // The bottom line equals the number of the page, so it goes up by one from page to page as
        // real page numbers do.
        lines.append(QString::number(page));
        framed.append(lines);
        framedText.append(line);
    }
    QTest::newRow("one line a page") << alone << lines(aloneText);
    QTest::newRow("one line a page, with head and number") << framed << lines(framedText);
}

void TestDocuments::pdfPagesOfOneNumberedLine()
{
    QFETCH(QList<QStringList>, pages);
    const Result<Document> result =
        readDocument(write(QStringLiteral("linies.pdf"), handWrittenPdf(pages, {})));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
}

// Headings set larger than the text are headings of their own, not the
// start of the paragraph after them; a note's call, in small raised figures
// after a word, is not read.
void TestDocuments::pdfHeadingsAndNoteCalls()
{
    // The block that follows ends the life of `pdf` before readDocument() runs, so the file is
    // finished by the time it is opened. The other tests that draw their pages do the same.
    const QString path = m_dir.filePath(u"capitols.pdf"_s);
    {
        PdfPages pdf(path);
        for (int chapter = 0; chapter < 2; ++chapter) {
            if (chapter > 0)
                pdf.newPage();
            // Size 18 against the 10 of the text is what makes this line a heading. The file has
            // no outline to name it.
            pdf.draw(18, 40, 60, chapter == 0 ? u"Capítol primer"_s : u"Capítol segon"_s);
            // draw() returns where the text ended, and the call is set right there, with no blank.
            // Its baseline is 95 against 100, and these heights count down from the top of the
            // page, so the figure is raised.
            const double after = pdf.draw(10, 40, 100, u"Era una nit aproximadament"_s);
            pdf.draw(6, after, 95, QString::number(chapter + 1));
            pdf.draw(10, after + 8, 100, u"freda i fosca."_s);
            // The "12" has the size and the baseline of its line, so it must survive, while the
            // small raised "1" of the line above must go.
            pdf.draw(10, 40, 114, u"Ningú no hi havia 12 persones."_s);
        }
    }
    const Result<Document> result = readDocument(path);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(
        result.value().text,
        lines({u"Capítol primer."_s,
               u"Era una nit aproximadament freda i fosca. Ningú no hi havia 12 persones."_s,
               u"Capítol segon."_s,
               u"Era una nit aproximadament freda i fosca. Ningú no hi havia 12 persones."_s}));
}

void TestDocuments::pdfNotesAtChapterEnd_data()
{
    QTest::addColumn<Notes>("notes");
    QTest::addColumn<QString>("text");
    // The text on both sides of the page break, as one paragraph: "la pluja no" ends the first
    // page and "parava de caure" opens the second.
    const QString firstChapter =
        u"Era una nit freda i fosca, i al carrer de la vila no hi havia ningú que volgués "
        "sortir de casa, i la pluja no parava de caure sobre les teulades. Al matí dormien."_s;
    QTest::newRow("at the chapter's end")
        << Notes::AtChapterEnd
        << lines({u"Capítol primer."_s, firstChapter,
                  u"Nota 1. Una nit de desembre, la més llarga de l'any."_s,
                  u"Nota 2. Aquesta nota segueix al peu de la pàgina següent."_s,
                  u"Nota 3. La tercera."_s, u"Capítol segon."_s,
                  u"Després de la pluja va sortir el sol. I tothom va sortir de casa."_s,
                  u"Nota 1. Una nota del segon capítol."_s});
    QTest::newRow("skipped") << Notes::Skipped
                             << lines({u"Capítol primer."_s, firstChapter, u"Capítol segon."_s,
                                       u"Després de la pluja va sortir el sol. I tothom va "
                                       "sortir de casa."_s});
}

// The small lines at a page's foot, each note starting with its number, are
// read at the chapter's end as the notes of the other formats are: the text
// runs on over the page break as if they were not there. A note that goes
// on at the next page's foot is one note.
void TestDocuments::pdfNotesAtChapterEnd()
{
    QFETCH(Notes, notes);
    const QString path = m_dir.filePath(u"notes.pdf"_s);
    {
        PdfPages pdf(path);
        pdf.draw(18, 40, 60, u"Capítol primer"_s);
        pdf.draw(10, 40, 100, u"Era una nit freda i fosca, i al carrer de la vila no hi"_s);
        // The page's last line fills its width and ends no sentence.
        pdf.draw(10, 40, 114, u"havia ningú que volgués sortir de casa, i la pluja no"_s);
        // The notes are set in size 7 near the bottom, with 9 between baselines against the 14 of
        // the text. The first takes two lines, and the second starts with "2.", so a number is
        // accepted with or without its stop.
        pdf.draw(7, 40, 530, u"1 Una nit de desembre, la més llarga de"_s);
        pdf.draw(7, 40, 539, u"l'any."_s);
        pdf.draw(7, 40, 548, u"2. Aquesta nota segueix al peu de la"_s);
        pdf.newPage();
        pdf.draw(10, 40, 60, u"parava de caure sobre les teulades. Al matí dormien."_s);
        // This line has no number of its own, so it goes on with note 2 of the page before. The
        // next line starts with "3" and opens a new note.
        pdf.draw(7, 40, 530, u"pàgina següent."_s);
        pdf.draw(7, 40, 539, u"3 La tercera."_s);
        pdf.newPage();
        pdf.draw(18, 40, 60, u"Capítol segon"_s);
        pdf.draw(10, 40, 100, u"Després de la pluja va sortir el sol."_s);
        pdf.draw(10, 40, 114, u"I tothom va sortir de casa."_s);
        pdf.draw(7, 40, 548, u"4 Una nota del segon capítol."_s);
    }
    // The empty second argument is the question whether to stop, which this test doesn't ask.
    const Result<Document> result = readDocument(path, {}, notes);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
    // Without an outline the headings start the chapters: the second after
    // the first one's notes.
    QCOMPARE(describeChapters(result.value()),
             (QStringList{u"Capítol primer@0"_s,
                          u"Capítol segon@%1"_s.arg(notes == Notes::Skipped ? 2 : 5)}));
}

void TestDocuments::pdfFootLines_data()
{
    // The mark at the foot line's start (drawn raised and small when
    // `raised`), and the rest of the line.
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    // The two lines drawn by pdfFootLines(), joined. This paragraph opens the expected text in
    // each row, so a row is about the foot line alone.
    const QString body = u"Un paràgraf que acaba aquí."_s;
    QTest::newRow("a raised number starts a note")
        << u"1"_s << true << u"Una nota."_s << lines({body, u"Nota 1. Una nota."_s});
    // The mark itself isn't kept: an asterisk gives "Nota 1." just as a figure does.
    QTest::newRow("an asterisk starts a note")
        << u"*"_s << false << u"Una nota."_s << lines({body, u"Nota 1. Una nota."_s});
    // Small type at the foot is not enough to make a note. The line stays in the text, as a
    // paragraph of its own.
    QTest::newRow("a small line without a mark is text")
        << QString() << false << u"Font: l'arxiu de la vila."_s
        << lines({body, u"Font: l'arxiu de la vila."_s});
    // The line starts with a number and has the size of a note, but "1714" is too high to be taken
    // for a note's number, so the figure stays in the sentence.
    QTest::newRow("a year is no note's number") << u"1714"_s << false << u"va ser un any dur."_s
                                                << lines({body, u"1714 va ser un any dur."_s});
}

void TestDocuments::pdfFootLines()
{
    QFETCH(QString, mark);
    QFETCH(bool, raised);
    QFETCH(QString, line);
    const QString path = m_dir.filePath(u"peu.pdf"_s);
    {
        PdfPages pdf(path);
        pdf.draw(10, 40, 100, u"Un paràgraf que"_s);
        pdf.draw(10, 40, 114, u"acaba aquí."_s);
        // The line follows its mark after a blank as wide as the mark's size makes it. With no
        // mark it starts at the margin, 40.
        double x = 40;
        if (!mark.isEmpty()) {
            // A raised mark is smaller, 4 against 7, and its baseline lies at 545, which is 3
            // above that of the line.
            const int size = raised ? 4 : 7;
            x = pdf.draw(size, x, raised ? 545 : 548, mark) + PdfPages::width(size, u" "_s);
        }
        pdf.draw(7, x, 548, line);
    }
    const Result<Document> result = readDocument(path);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
}

void TestDocuments::pdfBoldHeadings_data()
{
    // The page's lines, each "b" (bold) or "n", its baseline and its text.
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QString>("text");
    // The headings start the chapters, as in the other formats without a
    // table of contents: each is then spoken as a heading.
    QTest::addColumn<QStringList>("chapters");
    // The pieces most rows share: two lines at 100 and 114 that make one paragraph, and that
    // paragraph as it should be read. The baselines are 14 apart, so a line at 128 follows with no
    // extra space.
    const QString first = u"n 100 El primer paràgraf omple la línia sencera i"_s;
    const QString end = u"n 114 acaba aquí."_s;
    const QString body = u"El primer paràgraf omple la línia sencera i acaba aquí."_s;
    // Neither the size nor the space tells this line from the text. What does is the bold face,
    // after a paragraph that has ended.
    QTest::newRow("a bold line right under a paragraph's end")
        << QStringList{first, end, u"b 128 La segona part"_s, u"n 142 Comença així."_s}
        << lines({body, u"La segona part."_s, u"Comença així."_s})
        << QStringList{u"La segona part@1"_s};
    QTest::newRow("a bold line apart, at the top")
        << QStringList{u"b 60 El viatge"_s, first, end} << lines({u"El viatge."_s, body})
        << QStringList{u"El viatge@0"_s};
    // Each heading starts a chapter at its own line: "El viatge" at 0 and, after the paragraph at
    // 1, "La tornada" at 2.
    QTest::newRow("two bold headings")
        << QStringList{u"b 60 El viatge"_s, first, end, u"b 128 La tornada"_s,
                       u"n 142 Comença així."_s}
        << lines({u"El viatge."_s, body, u"La tornada."_s, u"Comença així."_s})
        << QStringList{u"El viatge@0"_s, u"La tornada@2"_s};
    // The line before ends no sentence and the line after goes on with it, so a whole line in bold
    // is still part of the paragraph, and no chapter starts.
    QTest::newRow("bold words inside a paragraph stay in it")
        << QStringList{first, u"b 114 segueix en negreta"_s, u"n 128 i acaba aquí."_s}
        << lines({u"El primer paràgraf omple la línia sencera i segueix en negreta i acaba "
                  "aquí."_s})
        << QStringList();
    // The line keeps its colon, gains no full stop and starts no chapter, but it isn't joined to
    // the paragraph before it or to the line after.
    QTest::newRow("a bold line that ends in a colon is text")
        << QStringList{first, end, u"b 128 Ingredients:"_s, u"n 142 farina i aigua."_s}
        << lines({body, u"Ingredients:"_s, u"farina i aigua."_s}) << QStringList();
    // Bold marks a heading only against text that is not bold. With nothing to compare, the last
    // two lines join into one sentence.
    QTest::newRow("a book all in bold: bold says nothing")
        << QStringList{u"b 100 El primer paràgraf omple la línia sencera i"_s,
                       u"b 114 acaba aquí."_s, u"b 128 La segona part"_s, u"b 142 comença així."_s}
        << lines({body, u"La segona part comença així."_s}) << QStringList();
}

// A line in a bold face at the text's size, short and standing on its own,
// is a heading as a larger one is: a sentence of its own.
void TestDocuments::pdfBoldHeadings()
{
    QFETCH(QStringList, page);
    const QString path = m_dir.filePath(u"negreta.pdf"_s);
    {
        PdfPages pdf(path);
        for (const QString &line : std::as_const(page)) {
            // "b 128 La segona part" splits into "b", "128" and three words, which are joined
            // again from the third field on. A text with two blanks in a row would come through
            // unchanged too.
            const QStringList fields = line.split(u' ');
            pdf.draw(10, 40, fields[1].toDouble(), fields.mid(2).join(u' '), fields[0] == u"b");
        }
    }
    const Result<Document> result = readDocument(path);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
    QTEST(describeChapters(result.value()), "chapters");
}

void TestDocuments::pdfBoldFontNames_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<bool>("heading");
    QTest::newRow("Helvetica-Bold") << QByteArray("Helvetica-Bold") << true;
    QTest::newRow("a bold style after a comma") << QByteArray("Arial,Bold") << true;
    // The six letters and the plus sign are the tag a PDF puts before the name of an embedded
    // subset. The name proper comes after them.
    QTest::newRow("a subset's semibold") << QByteArray("ABCDEF+Minion-Semibold") << true;
    QTest::newRow("TeX's bold extended") << QByteArray("CMBX10") << true;
    QTest::newRow("a demi style") << QByteArray("Futura-Demi") << true;
    // "Bd" stands for bold here, with another style abbreviation stuck to it, so looking for the
    // whole word would miss it.
    QTest::newRow("an abbreviated bold style") << QByteArray("Frutiger-BdCn") << true;
    // "Academia" has "demi" in it, so a search that ignored where a style's name starts would take
    // the family for a bold one.
    QTest::newRow("demi inside a family's name") << QByteArray("Academia") << false;
    QTest::newRow("oblique") << QByteArray("Helvetica-Oblique") << false;
}

// Whether a line set in another font is a heading goes by that font's name.
void TestDocuments::pdfBoldFontNames()
{
    QFETCH(QByteArray, font);
    QFETCH(bool, heading);
    // The two asterisks have handWrittenPdf() set that line in `font`, and they are not part of
    // the text, as the expected lines show.
    const QByteArray pdf =
        handWrittenPdf({{u"El primer paràgraf omple la línia sencera i"_s, u"acaba aquí."_s,
                         u"**La segona part"_s, u"Comença així."_s}},
                       {}, font);
    const Result<Document> result = readDocument(write(u"tipus.pdf"_s, pdf));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    const QString first = u"El primer paràgraf omple la línia sencera i acaba aquí."_s;
    // A font that isn't bold leaves a plain line with no full stop, which joins the next into one
    // paragraph. A heading stands apart and gains its stop.
    QCOMPARE(result.value().text, heading ? lines({first, u"La segona part."_s, u"Comença així."_s})
                                          : lines({first, u"La segona part Comença així."_s}));
}

void TestDocuments::longPdfKeepsPageOrder()
{
    // Enough pages to be read by several threads at once.
    QList<QStringList> pages;
    QStringList expected;
    // Two letters number the page: page 0 is "Aa", page 27 is "Bb" and page 69 is "Cr". As no two
    // lines are alike, a page out of its place shows in the comparison.
    for (int page = 0; page < 70; ++page) {
        // Words, not numbers: a number that follows the pages is a page number.
        const QString line = QStringLiteral("Frase %1%2 del llibre.")
                                 .arg(QChar(u'A' + page / 26), QChar(u'a' + page % 26));
        pages.append({line});
        expected.append(line);
    }
    // With one line to a page, the outline's page numbers are also the lines where its chapters
    // start, so 0, 40 and 69 come back unchanged.
    const Result<Document> result = readDocument(write(
        QStringLiteral("llarg.pdf"), handWrittenPdf(pages, {{QStringLiteral("Inici"), 0, 595},
                                                            {QStringLiteral("Meitat"), 40, 595},
                                                            {QStringLiteral("Final"), 69, 595}})));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QCOMPARE(result.value().text, lines(expected));
    QCOMPARE(describeChapters(result.value()),
             (QStringList{u"Inici@0"_s, u"Meitat@40"_s, u"Final@69"_s}));
}

void TestDocuments::refuses_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // A ZIP keeps its list of entries at the end, so the first half of the file has lost it. The
    // name still tells which format the message should speak of.
    const QByteArray epub = zipOf(epub3Entries());
    QTest::newRow("zip cut short")
        << "tallat.epub" << epub.left(epub.size() / 2)
        << "El document «tallat.epub» està malmès o no és un fitxer EPUB vàlid.";
    // A flipped byte inside the deflated chapter: its checksum fails.
    Entries entries = epub3Entries();
    QByteArray corrupt = zipOf(entries);
    // The file's name is followed by its compressed data. The name has 19 bytes, so 60 from its
    // start is 41 past its end, inside the data. Exclusive or with a value other than 0 is certain
    // to change the byte, whatever it was.
    const qsizetype chapter = corrupt.indexOf("text/capitol2.xhtml");
    corrupt[chapter + 60] = static_cast<char>(corrupt[chapter + 60] ^ 0x55);
    QTest::newRow("damaged entry")
        << "malmes.epub" << corrupt
        << "El document «malmes.epub» està malmès o no és un fitxer EPUB vàlid.";
    // Entry 2 is the package document, and its end tag no longer matches the start tag. The
    // archive itself is sound, so the fault has to be found while parsing.
    entries = epub3Entries();
    entries[2].second.replace("</manifest>", "</manifesto>");
    QTest::newRow("package not XML")
        << "opf.epub" << zipOf(entries)
        << "El document «opf.epub» està malmès o no és un fitxer EPUB vàlid.";
    // The chapter itself is left as it was: the list of encrypted files naming it is enough for
    // the book to be refused. The message speaks of protection, not of damage.
    entries = epub3Entries();
    entries.append({QStringLiteral("META-INF/encryption.xml"), R"(<?xml version="1.0"?>
<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
 xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData>
<enc:EncryptionMethod Algorithm="http://www.w3.org/2001/04/xmlenc#aes128-cbc"/>
<enc:CipherData><enc:CipherReference URI="OEBPS/text/capitol2.xhtml"/></enc:CipherData>
</enc:EncryptedData></encryption>)"});
    QTest::newRow("epub with DRM")
        << "drm.epub" << zipOf(entries)
        << "El document «drm.epub» està protegit amb contrasenya o xifrat i no es pot llegir.";
    // The package and its chapter are valid, but all the chapter holds is a picture and blanks,
    // one of them a no-break space. Neither counts as text to read.
    QTest::newRow("epub with only pictures")
        << "imatges.epub"
        << zipOf({{QStringLiteral("mimetype"), "application/epub+zip"},
                  {QStringLiteral("META-INF/container.xml"), container("c.opf")},
                  {QStringLiteral("c.opf"),
                   R"(<package xmlns="http://www.idpf.org/2007/opf"><manifest>
<item id="a" href="a.xhtml" media-type="application/xhtml+xml"/></manifest>
<spine><itemref idref="a"/></spine></package>)"},
                  {QStringLiteral("a.xhtml"),
                   R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><img src="x.png"/> &#160;
</body></html>)"}})
        << "El document «imatges.epub» no conté text per llegir.";
    // The archive says what it is, so the message names DOCX and calls the file damaged. The next
    // row has nothing that points to a known format, and gets the other message.
    QTest::newRow("docx without its document")
        << "buit.docx"
        << zipOf({{QStringLiteral("[Content_Types].xml"), DocxContentTypes},
                  {QStringLiteral("_rels/.rels"), DocxRels}})
        << "El document «buit.docx» està malmès o no és un fitxer DOCX vàlid.";
    QTest::newRow("some other zip")
        << "fotos.zip" << zipOf({{QStringLiteral("foto.jpg"), FakeJpeg}})
        << "El fitxer «fotos.zip» no és un document que Veltrano sàpiga llegir (EPUB, ODT, "
           "DOCX, HTML, PDF o text).";
    // The .pdf extension is enough to have the file treated as a PDF, so it is refused as a bad
    // one and not read as text. The literal is split because the "c" after \xB3 would be read as
    // part of the escape.
    QTest::newRow("pdf that is not one")
        << "fals.pdf"
        << QByteArray("Hola, no s\xC3\xB3"
                      "c cap PDF.")
        << "El document «fals.pdf» està malmès o no és un fitxer PDF vàlid.";
    QTest::newRow("pdf with garbage after the header")
        << "brossa.pdf" << QByteArray("%PDF-1.7\n") + QByteArray(2000, 'x')
        << "El document «brossa.pdf» està malmès o no és un fitxer PDF vàlid.";
    // QFINDTESTDATA finds the file wherever the test is run from. Should it not open, QVERIFY
    // leaves this function and the rows below are not added.
    QFile encrypted(QFINDTESTDATA("fixtures/encrypted.pdf"));
    QVERIFY(encrypted.open(QIODevice::ReadOnly));
    QTest::newRow("pdf with a password")
        << "secret.pdf" << encrypted.readAll()
        << "El document «secret.pdf» està protegit amb contrasenya o xifrat i no es pot llegir.";
    // The bytes are empty because refuses() knows this file by its name and draws it. Changing the
    // name here means changing it there.
    QTest::newRow("pdf without text") << "escanejat.pdf" << QByteArray()
                                      << "El PDF «escanejat.pdf» no té text, només imatges "
                                         "(potser és un document escanejat). Cal passar-lo "
                                         "abans per un programa de reconeixement de text (OCR).";
    // The word "missing" in place of the content tells refuses() not to write the file. This
    // message has no translation and gives the full path, which is known only at run time, so
    // refuses() fills in the %1.
    QTest::newRow("missing file") << "no existeix.epub" << QByteArray("missing")
                                  << "Cannot open file %1";

    // Small files that unpack into more than any book, or pages too big to
    // take whole: refused before they exhaust the memory. Blanks stand for
    // the bulk, so that only the size matters.
    const auto tooLarge = [](const char *name) {
        // The message carries the file's name alone, not its path. It is the same one whichever
        // limit was passed and whatever the format.
        return QStringLiteral("El document «%1» és massa gran: el que cal desempaquetar o el text "
                              "que en surt passa dels límits de Veltrano, molt per sobre de "
                              "qualsevol llibre. No s'ha llegit.")
            .arg(QLatin1String(name));
    };
    constexpr qsizetype MiB = 1 << 20;
    QTest::newRow("html page of 40 MB")
        << "gran.html"
        << "<html><body><p>Hola.</p>" + QByteArray(40 * MiB, ' ') + "</body></html>"
        << tooLarge("gran.html");
    const QByteArray chapterStart = R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Hola.)";
    const QByteArray chapterEnd = "</p></body></html>";
    // The chapter is over 40 MB once unpacked, while the file stays small, since a long run of
    // blanks compresses to very little. The size on disk can't be what refuses it.
    QTest::newRow("epub chapter of 40 MB")
        << "capitol.epub"
        << zipOf(epubOf({chapterStart + QByteArray(40 * MiB, ' ') + chapterEnd}, {0}))
        << tooLarge("capitol.epub");
    // No chapter here reaches the 40 MB of the row above: nine of 30 MB make 270 MB, so it is the
    // sum that goes too far. The nine share one block of memory, as QByteArray copies on writing.
    const QByteArray chapter30 = chapterStart + QByteArray(30 * MiB, ' ') + chapterEnd;
    QTest::newRow("epub of chapters of 270 MB together")
        << "bomba.epub"
        << zipOf(epubOf(QList<QByteArray>(9, chapter30), {0, 1, 2, 3, 4, 5, 6, 7, 8}))
        << tooLarge("bomba.epub");
    // All of it is a single paragraph in a single part, so the limit has to act while that part is
    // unpacked, before there is any text to count.
    QTest::newRow("odt content of 300 MB")
        << "bomba.odt"
        << zipOf(
               {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                {QStringLiteral("content.xml"),
                 R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>
<text:p>Hola.)" + QByteArray(300 * MiB, ' ') +
                     "</text:p></office:text></office:body></office:document-content>"}})
        << tooLarge("bomba.odt");
    QTest::newRow("docx body of 300 MB")
        << "bomba.docx"
        << zipOf(
               {{QStringLiteral("[Content_Types].xml"), DocxContentTypes},
                {QStringLiteral("_rels/.rels"), DocxRels},
                {QStringLiteral("word/document.xml"),
                 R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t xml:space="preserve">Hola.)" +
                     QByteArray(300 * MiB, ' ') + "</w:t></w:r></w:p></w:body></w:document>"}})
        << tooLarge("bomba.docx");
    // A note of 2 MB called 200 times: the notes kept for the chapter's end
    // are text made, however small the file.
    const QByteArray bigNote = QByteArray("nota ").repeated(400'000);
    // The note has 5 times 400,000 bytes, 2 million, and is unpacked once. Repeated at 200 calls
    // it would make 400 million bytes of text.
    QTest::newRow("docx note called again and again")
        << "notes.docx"
        << docxWith(wordParagraph(
                        wordRun("Hola") +
                        QByteArray(R"(<w:r><w:footnoteReference w:id="1"/></w:r>)").repeated(200)),
                    {{u"footnotes.xml"_s, wordNotes("footnote", {bigNote})}}, QByteArray())
        << tooLarge("notes.docx");
    // 200 chapters call one note in a document apart. A note is read at the end of the chapter
    // that calls it, so it would be repeated in each, and the limit must hold over the whole book
    // and not chapter by chapter.
    const QByteArray caller =
        xhtml(R"(<p>Hola<a epub:type="noteref" href="notes.xhtml#n">1</a></p>)");
    QTest::newRow("epub note apart called from every chapter")
        << "notes.epub"
        << epubWith(QByteArray(), QList<QByteArray>(200, caller), QByteArray(),
                    xhtml(R"(<aside epub:type="footnote" id="n"><p>)" + bigNote + "</p></aside>"))
        << tooLarge("notes.epub");
}

void TestDocuments::refuses()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QString path = m_dir.filePath(fileName);
    if (fileName == QLatin1String("escanejat.pdf")) {
        // Only a picture: a scanned page without recognised text.
        QPdfWriter writer(path);
        // The painter is declared after the writer and so destroyed before it, which ends the page
        // and then the file. Both are gone when the block closes, before the document is read.
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 2000, 3000), Qt::darkGray);
    } else if (bytes != "missing") {
        path = write(fileName, bytes);
    }
    // Taken once the fixture is in place, so that the comparison at the end shows whether a
    // refused document leaves any new file beside it.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    const Result<Document> result = readDocument(path);
    QVERIFY(!result.ok());
    // Most messages are compared as they stand. The path goes only into the one that has a place
    // for it.
    QCOMPARE(result.error(), message.contains(u"%1") ? message.arg(path) : message);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
}

void TestDocuments::refusesInSpanish_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // The first four bytes are those of a ZIP entry and the rest is no archive. The format in the
    // message comes from the extension.
    QTest::newRow("damaged")
        << "roto.odt" << QByteArray("PK\x03\x04 roto")
        << "El documento «roto.odt» está dañado o no es un fichero ODT válido.";
    QFile encrypted(QFINDTESTDATA("fixtures/encrypted.pdf"));
    QVERIFY(encrypted.open(QIODevice::ReadOnly));
    QTest::newRow("encrypted")
        << "secreto.pdf" << encrypted.readAll()
        << "El documento «secreto.pdf» está protegido con contraseña o cifrado y no se puede leer.";
    // The attribute has no quotes, which HTML allows. The page must be read without fault and then
    // refused for having no text.
    QTest::newRow("no text") << "vacio.html" << QByteArray("<html><body><img src=a.png></body>")
                             << "El documento «vacio.html» no contiene texto para leer.";
    QTest::newRow("not a document")
        << "fotos.zip" << zipOf({{QStringLiteral("a.jpg"), FakeJpeg}})
        << "El fichero «fotos.zip» no es un documento que Veltrano sepa leer (EPUB, ODT, DOCX, "
           "HTML, PDF o texto).";
    // 40 << 20 is 41,943,040 bytes, the same 40 MB as in the Catalan table.
    QTest::newRow("too large")
        << "enorme.epub"
        << zipOf(epubOf({R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Hola.)" +
                         QByteArray(40 << 20, ' ') + "</p></body></html>"},
                        {0}))
        << "El documento «enorme.epub» es demasiado grande: lo que hay que desempaquetar o el "
           "texto que sale de él pasa de los límites de Veltrano, muy por encima de cualquier "
           "libro. No se ha leído.";
}

void TestDocuments::refusesInSpanish()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    // Catalan is put back before anything about the result is checked, since a failed check leaves
    // the function and the tests after it would get Spanish messages. The error keeps its
    // language, as its text was made during the reading.
    QVERIFY(installCoreTranslator(QStringLiteral("es")));
    const Result<Document> result = readDocument(write(fileName, bytes));
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
    QVERIFY(!result.ok());
    QTEST(result.error(), "message");
}

void TestDocuments::stopsWhenAsked_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // How many times the reader is told to go on before it is told to stop. With 0 the first
    // answer is already yes.
    QTest::addColumn<int>("askedBeforeYes");

    // Twenty chapters of 200 paragraphs give the reader enough work to ask more than ten times,
    // which the "halfway" row needs.
    const QList<QByteArray> chapters(
        20, xhtmlChapter(QStringLiteral("Capítol"), QStringList(200, QStringLiteral("Text."))));
    const Entries longBook =
        epubOf(chapters, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    QTest::newRow("epub, at once") << "rodoreda.epub" << zipOf(epub3Entries()) << 0;
    QTest::newRow("epub, halfway") << "llarg.epub" << zipOf(longBook) << 10;
    QTest::newRow("odt") << "solitud.odt" << odt() << 0;
    QTest::newRow("docx") << "quadern.docx" << docx() << 0;
    QTest::newRow("html") << "quijote.html" << html() << 0;
    QTest::newRow("text") << "nota.txt" << QByteArray("Una nota.\n").repeated(1000) << 0;
    // No bytes here: stopsWhenAsked() draws the file itself for names that end in .pdf.
    QTest::newRow("pdf") << "llibre.pdf" << QByteArray() << 0;
}

void TestDocuments::stopsWhenAsked()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(int, askedBeforeYes);
    QString path = m_dir.filePath(fileName);
    if (fileName.endsWith(QLatin1String(".pdf")))
        writeBookPdf(path);
    else
        path = write(fileName, bytes);
    // The document is first read to the end, so that the failure below can only come from the
    // stop.
    QVERIFY(readDocument(path).ok());

    int asked = 0;
    // The count goes up before it is compared. With 10 the first ten calls answer no and the
    // eleventh answers yes.
    const Result<Document> result =
        readDocument(path, [&asked, askedBeforeYes]() { return ++asked > askedBeforeYes; });
    QVERIFY(!result.ok());
    QCOMPARE(result.error(),
             QStringLiteral("La lectura del document «%1» s'ha interromput.").arg(fileName));
    // The reader must have asked often enough to be told yes. This tells a real stop from an error
    // that came earlier.
    QCOMPARE_GT(asked, askedBeforeYes);
}

void TestDocuments::declaredLanguage_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("language"); // as the loaded book has it

    const QByteArray chapter = xhtml("<p>Hola.</p>");
    // The region is dropped: "es-ES" gives "es". The rows after this one take away the better
    // sources one by one, from the package's metadata to its own xml:lang and then to the
    // chapter's.
    QTest::newRow("epub dc:language with region")
        << "a.epub" << epubWith("<dc:language>es-ES</dc:language>", {chapter}) << "es";
    QTest::newRow("epub package xml:lang")
        << "b.epub" << epubWith(QByteArray(), {chapter}, R"(xml:lang="en-GB")") << "en";
    QTest::newRow("epub chapter xml:lang only")
        << "c.epub" << epubWith(QByteArray(), {xhtml("<p>Hola.</p>", R"(xml:lang="ca")")}) << "ca";
    // A code of three letters is turned into the one of two, and "und", which stands for
    // undetermined, counts in the next row as no language at all.
    QTest::newRow("epub three-letter code")
        << "d.epub" << epubWith("<dc:language>spa</dc:language>", {chapter}) << "es";
    QTest::newRow("epub undetermined")
        << "e.epub" << epubWith("<dc:language>und</dc:language>", {chapter}) << QString();
    const QByteArray odtText = "<text:p>Hola.</text:p>";
    QTest::newRow("odt dc:language")
        << "a.odt" << odtWith(odtText, "<dc:language>es-ES</dc:language>", QByteArray()) << "es";
    // The metadata has a title but no language, so the styles decide. The graphic default comes
    // first and says English, and must be passed over for that of paragraphs.
    QTest::newRow("odt default paragraph style")
        << "b.odt"
        << odtWith(
               odtText, "<dc:title>T</dc:title>",
               R"(<style:default-style style:family="graphic"><style:text-properties fo:language="en" fo:country="US"/></style:default-style>)"
               R"(<style:default-style style:family="paragraph"><style:text-properties fo:language="ca" fo:country="ES"/></style:default-style>)")
        << "ca";
    const QByteArray docxBody = wordParagraph(wordRun("Hola."));
    QTest::newRow("docx core.xml")
        << "a.docx" << docxWith(docxBody, {}, "<dc:language>en-US</dc:language>") << "en";
    // The document's default is taken, not the "de-DE" of the Normal style, and from it w:val and
    // not the East Asian language beside it.
    QTest::newRow("docx default run language")
        << "b.docx"
        << docxWith(
               docxBody,
               {{u"styles.xml"_s,
                 QByteArray("<w:styles ") + WordNs +
                     R"(><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val="es-ES" w:eastAsia="zh-CN"/></w:rPr></w:rPrDefault></w:docDefaults>)"
                     R"(<w:style w:styleId="Normal"><w:rPr><w:lang w:val="de-DE"/></w:rPr></w:style></w:styles>)"}},
               QByteArray())
        << "es";
    QTest::newRow("html lang") << "a.html"
                               << QByteArray(
                                      R"(<html lang="ca-ES"><body><p>Hola.</p></body></html>)")
                               << "ca";
    // Capitals, an underscore and a region in figures are all accepted: "ES_419" gives "es".
    QTest::newRow("html lang with underscore")
        << "b.html" << QByteArray(R"(<html lang="ES_419"><body><p>Hola.</p></body></html>)")
        << "es";
    QTest::newRow("plain text") << "a.txt" << QByteArray("Hola.") << QString();
}

void TestDocuments::declaredLanguage()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const Result<LoadedText> loaded = loadBook(write(fileName, bytes));
    QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
    // The language is kept in two places, the information that comes with the text and the
    // metadata of the book, and they must agree.
    QTEST(loaded->info.language, "language");
    QTEST(loaded->book.metadata().language, "language");
}

void TestDocuments::languagePassages_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // Each passage as "language:its text in the loaded text".
    QTest::addColumn<QStringList>("passages");

    const QByteArray ca = "<dc:language>ca</dc:language>";
    // The default repeats the text of `ca` because a default argument can't use a local variable
    // of the function around it.
    const auto epub = [&](const QByteArray &body,
                          const QByteArray &metadata = "<dc:language>ca</dc:language>") {
        return epubWith(metadata, {xhtml(body)});
    };
    // A passage covers the marked words and nothing around them. This row marks them with xml:lang
    // and the next with plain lang.
    QTest::newRow("epub span")
        << "a.epub"
        << epub(R"(<p>Va dir <span xml:lang="en">good morning</span> i se'n va anar.</p>)")
        << QStringList{u"en:good morning"_s};
    QTest::newRow("epub single word, lang attribute")
        << "b.epub" << epub(R"(<p>Era un <i lang="fr">flâneur</i>.</p>)")
        << QStringList{u"fr:flâneur"_s};
    // The inner mark cuts the outer one in two, and the blanks at the cuts belong to neither:
    // "One", not "One " with its blank. The second paragraph has no mark and is back in the book's
    // language.
    QTest::newRow("epub nested marks")
        << "c.epub" << epub(R"(<p lang="en">One <i lang="fr">deux</i> three.</p><p>Quatre.</p>)")
        << QStringList{u"en:One"_s, u"fr:deux"_s, u"en:three."_s};
    // Words in the book's own language make no passage, even inside another. They only leave a gap
    // between the two English ones.
    QTest::newRow("epub mark of the book's language inside another")
        << "d.epub" << epub(R"(<p lang="en">It was <span lang="ca">casa</span> there.</p>)")
        << QStringList{u"en:It was"_s, u"en:there."_s};
    QTest::newRow("epub book's own language")
        << "e.epub" << epub(R"(<p>Bon <span lang="ca-ES">dia</span>.</p>)") << QStringList();
    // Languages are compared without their regions, so "en-GB" in an "en-US" book is nothing
    // special. The next row has it in a Catalan book, where it counts and keeps its region.
    QTest::newRow("epub region of the book's language")
        << "f.epub"
        << epub(R"(<p>The <span lang="en-GB">colour</span> red.</p>)",
                "<dc:language>en-US</dc:language>")
        << QStringList();
    QTest::newRow("epub region of another language")
        << "g.epub" << epub(R"(<p>El <span lang="en-GB">colour</span> vermell.</p>)")
        << QStringList{u"en-GB:colour"_s};
    // Three marks that yield nothing: one with no text, one around a dash alone and one whose
    // language is undetermined.
    QTest::newRow("epub empty and punctuation marks")
        << "h.epub"
        << epub(
               R"(<p>Un<span lang="en"></span> dos <span lang="en">—</span> tres <span lang="und">x</span>.</p>)")
        << QStringList();
    // Nothing but a comma and a blank lies between the two, so they are joined and the passage
    // takes in both: "Good, night". Two passages would break the phrase when it is spoken.
    QTest::newRow("epub neighbours of one language become one")
        << "i.epub"
        << epub(R"(<p><span lang="en">Good</span>, <span lang="en">night</span> i adéu.</p>)")
        << QStringList{u"en:Good, night"_s};
    // A passage of several lines is placed in the text a line at a time (the
    // text box's line ends are not the document's).
    QTest::newRow("epub paragraphs and heading")
        << "j.epub"
        << epub(
               R"(<h1 lang="en">The End</h1><div lang="en"><p>First line.</p><p>Second line.</p></div><p>Fi.</p>)")
        << QStringList{u"en:The End."_s, u"en:First line."_s, u"en:Second line."_s};
    // The language is on the chapter's root element, so the whole chapter is one passage. The
    // other chapter, with no mark, is what keeps this from being the case of the next row.
    QTest::newRow("epub chapter in another language")
        << "k.epub"
        << epubWith(ca, {xhtml("<p>Primer.</p>"), xhtml("<p>Hello there.</p>", R"(xml:lang="en")")})
        << QStringList{u"en:Hello there."_s};
    // Every page in another language than the package says: the package's
    // holds, and the book has no passages.
    QTest::newRow("epub whose every page is marked otherwise")
        << "m.epub"
        << epubWith(ca, {xhtml("<p>Hello there.</p>", R"(xml:lang="en")"),
                         xhtml("<p>Goodbye.</p>", R"(xml:lang="en")")})
        << QStringList();
    // The note stands between the two paragraphs in the file but not in the text. "two" must be
    // found at its place in the text as it is read, and the note's own English is not listed.
    QTest::newRow("epub note's passage stays with the note")
        << "l.epub"
        << epub(
               R"(<p>Text<a epub:type="noteref" href="#n1">1</a> u.</p><aside epub:type="footnote" id="n1"><p lang="en">A note.</p></aside><p>Text <b lang="en">two</b>.</p>)")
        << QStringList{u"en:two"_s};
    // "es-MX" is the page's own language with another region, so the second paragraph gives no
    // passage.
    QTest::newRow("html")
        << "a.html"
        << QByteArray(
               R"(<html lang="es"><body><p>Dijo <em lang="ca">adéu</em>.</p><p lang="es-MX">Sí.</p></body></html>)")
        << QStringList{u"ca:adéu"_s};
    const QByteArray esCore = "<dc:language>es-ES</dc:language>";
    // Builds a run with its language in its own properties, where wordRun() leaves it to the
    // document's default. The language can be changed, for the run in "es-MX" below.
    const auto englishRun = [](const QByteArray &text, const QByteArray &lang = "en-US") {
        return R"(<w:r><w:rPr><w:lang w:val=")" + lang +
               R"("/></w:rPr><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
    };
    QTest::newRow("docx run") << "a.docx"
                              << docxWith(wordParagraph(wordRun("Dijo ") +
                                                        englishRun("good night") +
                                                        wordRun(" y se fue.")),
                                          {}, esCore)
                              << QStringList{u"en-US:good night"_s};
    // A sentence is often split into several runs. The two English ones become a single passage,
    // with the blank between them, and "bye" in "es-MX" gives none in an "es-ES" book.
    QTest::newRow("docx runs of one language, region of the book's")
        << "b.docx"
        << docxWith(wordParagraph(englishRun("Good ") + englishRun("night")) +
                        wordParagraph(wordRun("Y ") + englishRun("bye", "es-MX") + wordRun(".")),
                    {}, esCore)
        << QStringList{u"en-US:Good night"_s};
    // Unlike odtWith(), this one has a place for automatic styles and has Catalan as the
    // document's language. Within this function it hides the odt() fixture.
    const auto odt = [](const QByteArray &automatic, const QByteArray &text,
                        const QByteArray &styles) {
        Entries entries = {
            {u"mimetype"_s, "application/vnd.oasis.opendocument.text"},
            {u"meta.xml"_s, QByteArray("<office:document-meta ") + OdtNamespaces +
                                "><office:meta><dc:language>ca</dc:language></office:meta></"
                                "office:document-meta>"},
            {u"content.xml"_s, QByteArray("<office:document-content ") + OdtNamespaces +
                                   "><office:automatic-styles>" + automatic +
                                   "</office:automatic-styles><office:body><office:text>" + text +
                                   "</office:text></office:body></office:document-content>"},
            {u"styles.xml"_s, QByteArray("<office:document-styles ") + OdtNamespaces +
                                  "><office:styles>" + styles +
                                  "</office:styles></office:document-styles>"}};
        return zipOf(entries);
    };
    // The span names no language itself: it is found through its style T1, and language and
    // country are put together as "en-GB".
    QTest::newRow("odt span's automatic style")
        << "a.odt"
        << odt(R"(<style:style style:name="T1" style:family="text"><style:text-properties fo:language="en" fo:country="GB"/></style:style>)",
               R"(<text:p>Va dir <text:span text:style-name="T1">good morning</text:span>.</text:p>)",
               QByteArray())
        << QStringList{u"en-GB:good morning"_s};
    // "none" is no language of its own: the figures stay in the passage.
    QTest::newRow("odt paragraph style inherited, no language inside")
        << "b.odt"
        << odt(R"(<style:style style:name="P1" style:family="paragraph" style:parent-style-name="English"/>)"
               R"(<style:style style:name="T2" style:family="text"><style:text-properties fo:language="none" fo:country="none"/></style:style>)",
               R"(<text:p text:style-name="P1">It was <text:span text:style-name="T2">42</text:span> days.</text:p><text:p>Fi.</text:p>)",
               R"(<style:style style:name="English" style:family="paragraph"><style:text-properties fo:language="en" fo:country="US"/></style:style>)")
        << QStringList{u"en-US:It was 42 days."_s};
}

void TestDocuments::languagePassages()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const Result<LoadedText> loaded = loadBook(write(fileName, bytes));
    QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
    QStringList passages;
    // The position and the length count in the loaded text, so cutting it there shows at once a
    // passage that is out of place by a single character.
    for (const LanguagePassage &passage : loaded->info.passages)
        passages.append(passage.language + u':' +
                        loaded->text.mid(passage.position, passage.length));
    QTEST(passages, "passages");
}

void TestDocuments::notes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Notes>("notes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("chapters");

    // Notes within the chapter (an aside) and in a list of endnotes; calls
    // with a number right after a word, links back with arrows.
    const QByteArray epub = epubWith(
        "<dc:language>ca</dc:language>",
        {xhtml(
             R"(<h1>U</h1><p>La gent<a epub:type="noteref" href="#n1">1</a> parla.</p>)"
             R"(<aside epub:type="footnote" id="n1"><p>1. Una nota. <a epub:type="backlink" href="#r1">↩</a></p></aside>)"
             R"(<p>Després<sup><a role="doc-noteref" href="#n2">2</a></sup>.</p>)"
             R"(<div role="doc-footnote" id="n2"><p>Una altra.</p></div>)"),
         xhtml(
             R"(<h1>Dos</h1><p>Text<sup><a role="doc-noteref" href="#m1">*</a></sup> dos ↩︎.</p>)"
             R"(<section role="doc-endnotes"><ol><li id="m1"><p>Nota final.<a role="doc-backlink" href="#x">↩︎</a></p></li></ol></section>)")});
    const QStringList epubChapters{u"U@0"_s, u"Dos@5"_s};
    // The note's own "1." is part of its text and stays after the label, giving "Nota 1. 1. Una
    // nota.". The arrows go, both those of the links back and the loose one in the second chapter.
    // The count starts again at each chapter.
    QTest::newRow("epub: at the chapter's end")
        << "notes.epub" << epub << Notes::AtChapterEnd
        << lines({u"U."_s, u"La gent parla."_s, u"Després."_s, u"Nota 1. 1. Una nota."_s,
                  u"Nota 2. Una altra."_s, u"Dos."_s, u"Text dos."_s, u"Nota 1. Nota final."_s})
        << epubChapters;
    QTest::newRow("epub: skipped")
        << "notes.epub" << epub << Notes::Skipped
        << lines({u"U."_s, u"La gent parla."_s, u"Després."_s, u"Dos."_s, u"Text dos."_s})
        << QStringList{u"U@0"_s, u"Dos@3"_s};
    // Notes kept in a document of their own, out of the reading order.
    const QByteArray notesApart = epubWith(
        "<dc:language>es</dc:language>",
        {xhtml(R"(<h1>U</h1><p>Text<a epub:type="noteref" href="notes.xhtml#n1">1</a> u.</p>)"
               R"(<p>Més<a epub:type="noteref" href="notes.xhtml#n9">9</a>.</p>)"),
         xhtml(R"(<h1>Dos</h1><p>Text<a epub:type="noteref" href="notes.xhtml#n2">2</a> dos)"
               R"(<a epub:type="noteref" href="notes.xhtml#n2">2</a>.</p>)")},
        QByteArray(),
        xhtml(R"(<aside epub:type="endnote" id="n1"><p>Nota de fora.)"
              R"( <a epub:type="backlink" href="c0.xhtml">↩</a></p></aside>)"
              R"(<ol><li id="n2"><p>Segona <em>nota</em>.</p><p>Més text.</p></li>)"
              R"(<li id="n3"><p>Nota que ningú no crida.</p></li></ol>)"));
    // A note is read once per chapter, though "n2" is called twice. The call to "n9" has nothing
    // to lead to, so it goes from the text and adds no note, and "n3" is never called and never
    // read. Only the first paragraph of a note gets the label.
    QTest::newRow("epub notes in a document apart")
        << "apart.epub" << notesApart << Notes::AtChapterEnd
        << lines({u"U."_s, u"Text u."_s, u"Més."_s, u"Nota 1. Nota de fora."_s, u"Dos."_s,
                  u"Text dos."_s, u"Nota 1. Segona nota."_s, u"Més text."_s})
        << QStringList{u"U@0"_s, u"Dos@4"_s};
    QTest::newRow("epub notes in a document apart, skipped")
        << "apart.epub" << notesApart << Notes::Skipped
        << lines({u"U."_s, u"Text u."_s, u"Més."_s, u"Dos."_s, u"Text dos."_s})
        << QStringList{u"U@0"_s, u"Dos@3"_s};
    // The label is "Note" although the messages are in Catalan during this test: it follows the
    // language of the document.
    QTest::newRow("epub in English")
        << "notes.epub"
        << epubWith("<dc:language>en-GB</dc:language>",
                    {xhtml(R"(<p>People<a epub:type="noteref" href="#n">1</a> talk.</p>)"
                           R"(<aside epub:type="footnote" id="n"><p>A note.</p></aside>)")})
        << Notes::AtChapterEnd << lines({u"People talk."_s, u"Note 1. A note."_s}) << QStringList();

    // Three ways to mark a note: a plain reference, one followed by a mark of the writer's own,
    // and a bare figure in the style of references. Neither the "*" nor the "3" is expected in the
    // text.
    const QByteArray docx = docxWith(
        wordParagraph(wordRun("Primer"), "Heading1") +
            wordParagraph(wordRun("La gent") + R"(<w:r><w:footnoteReference w:id="1"/></w:r>)" +
                          wordRun(" diu.")) +
            wordParagraph(
                wordRun("Una altra") +
                R"(<w:r><w:footnoteReference w:customMarkFollows="1" w:id="2"/><w:t>*</w:t></w:r>)" +
                R"(<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:t>3</w:t></w:r>)" +
                wordRun(".")) +
            wordParagraph(wordRun("Segon"), "Heading1") +
            wordParagraph(wordRun("Final") + R"(<w:r><w:endnoteReference w:id="1"/></w:r>)" +
                          wordRun(".")),
        {{u"footnotes.xml"_s, wordNotes("footnote", {"Nota del Word.", "Nota amb marca."})},
         {u"endnotes.xml"_s, wordNotes("endnote", {"Nota final."})}},
        "<dc:language>ca-ES</dc:language>");
    // Footnotes and endnotes are numbered together in each chapter. Both parts have a note with id
    // 1, so the kind of the call has to choose the part it is looked up in.
    QTest::newRow("docx: at the chapter's end")
        << "notes.docx" << docx << Notes::AtChapterEnd
        << lines({u"Primer."_s, u"La gent diu."_s, u"Una altra."_s, u"Nota 1. Nota del Word."_s,
                  u"Nota 2. Nota amb marca."_s, u"Segon."_s, u"Final."_s, u"Nota 1. Nota final."_s})
        << QStringList{u"Primer@0"_s, u"Segon@5"_s};
    QTest::newRow("docx: skipped")
        << "notes.docx" << docx << Notes::Skipped
        << lines({u"Primer."_s, u"La gent diu."_s, u"Una altra."_s, u"Segon."_s, u"Final."_s})
        << QStringList{u"Primer@0"_s, u"Segon@3"_s};

    // An ODT keeps the note inside the paragraph that calls it. The paragraph has to go on after
    // it, "La gent" with " viu.", and the citation is not read.
    const QByteArray odt = odtWith(
        R"(<text:h text:outline-level="1">Primer</text:h>)"
        R"(<text:p>La gent<text:note text:note-class="footnote"><text:note-citation>1</text:note-citation>)"
        R"(<text:note-body><text:p>Nota de l'ODT.</text:p><text:p>Segon paràgraf.</text:p></text:note-body></text:note> viu.</text:p>)"
        R"(<text:h text:outline-level="2">Apartat</text:h><text:p>Més.</text:p>)"
        R"(<text:h text:outline-level="1">Segon</text:h>)"
        R"(<text:p>Fi<text:note text:note-class="endnote"><text:note-citation>i</text:note-citation>)"
        R"(<text:note-body><text:p>Nota final.</text:p></text:note-body></text:note>.</text:p>)",
        "<dc:language>es</dc:language>", QByteArray());
    QTest::newRow("odt: at the chapter's end")
        << "notes.odt" << odt << Notes::AtChapterEnd
        << lines({u"Primer."_s, u"La gent viu."_s, u"Apartat."_s, u"Més."_s,
                  u"Nota 1. Nota de l'ODT."_s, u"Segon paràgraf."_s, u"Segon."_s, u"Fi."_s,
                  u"Nota 1. Nota final."_s})
        << QStringList{u"Primer@0"_s, u"Segon@6"_s};
    QTest::newRow("odt: skipped") << "notes.odt" << odt << Notes::Skipped
                                  << lines({u"Primer."_s, u"La gent viu."_s, u"Apartat."_s,
                                            u"Més."_s, u"Segon."_s, u"Fi."_s})
                                  << QStringList{u"Primer@0"_s, u"Segon@4"_s};

    // The list of notes stands before the last paragraph but is read after it, since the only
    // chapter ends with the page. The arrow is written as character references here, and still has
    // to go.
    QTest::newRow("web page")
        << "notes.html"
        << QByteArray(
               R"(<html lang="ca"><body><h1>Pàgina</h1><p>La gent<a role="doc-noteref" href="#n">1</a> diu.</p>)"
               R"(<ol role="doc-endnotes"><li id="n">Nota web. <a role="doc-backlink" href="#r">&#x21A9;&#xFE0E;</a></li></ol>)"
               "<p>Fi.</p></body></html>")
        << Notes::AtChapterEnd
        << lines({u"Pàgina."_s, u"La gent diu."_s, u"Fi."_s, u"Nota 1. Nota web."_s})
        << QStringList{u"Pàgina@0"_s};
}

void TestDocuments::notes()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(Notes, notes);
    const Result<Document> result = readDocument(write(fileName, bytes), {}, notes);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
    QTEST(describeChapters(result.value()), "chapters");
}

void TestDocuments::webPageParts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Only what is inside main is read, and even there the aside is left out.
    QTest::newRow("main")
        << QByteArray("<html><body><header><p>Capçalera</p></header><nav><p>Menú</p></nav>"
                      "<p>Fora</p><main><h1>Títol</h1><p>Cos.</p><aside>Anunci</aside></main>"
                      "<footer><p>Peu</p></footer></body></html>")
        << lines({u"Títol."_s, u"Cos."_s});
    // With no main, the articles are read one after the other, without what lies between them and
    // without their own footers.
    QTest::newRow("articles, no main")
        << QByteArray("<html><body><div class=\"menu\">Inici</div><article><p>U</p>"
                      "<footer>Publicat ahir</footer></article><p>Entre</p>"
                      "<article><p>Dos</p></article></body></html>")
        << lines({u"U"_s, u"Dos"_s});
    // One main is enough for the article outside it to be ignored, even though it comes first. The
    // one inside is read with the rest of main.
    QTest::newRow("main before articles")
        << QByteArray("<html><body><article><p>Fora</p></article><main><p>Dins</p>"
                      "<article><p>Article dins</p></article></main></body></html>")
        << lines({u"Dins"_s, u"Article dins"_s});
    // The banners are known by their id or class, whatever the capitals and even as one name among
    // several, as in "modal gdpr-consent". The paragraphs around them are kept.
    QTest::newRow("neither: asides, footers and cookie banners out")
        << QByteArray("<html><body><p>Text</p><aside><p>Lateral</p></aside>"
                      "<div id=\"Cookie-Banner\"><p>Acceptes les galetes?</p></div>"
                      "<div class=\"modal gdpr-consent\"><p>Consentiment</p></div>"
                      "<p>Final</p><footer><p>Peu</p></footer></body></html>")
        << lines({u"Text"_s, u"Final"_s});
    QTest::newRow("cookie banner inside main")
        << QByteArray("<html><body><main><section class=\"cookies\">Galetes</section>"
                      "<p>Cos</p></main></body></html>")
        << lines({u"Cos"_s});
}

void TestDocuments::webPageParts()
{
    QFETCH(QByteArray, bytes);
    const Result<Document> result = readDocument(write(u"pagina.html"_s, bytes));
    QVERIFY2(result.ok(), qPrintable(result.error()));
    QTEST(result.value().text, "text");
}

// Drawing text on the PDF pages needs an application object for its fonts, and this macro creates
// one before the tests run.
QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
