// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/bookdetails.h"
#include "documents/documentreader.h"

#include "documentfixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltrano;

// Lets a BookDetails be a cell of a QTest data table, which keeps its values as QVariants. The
// macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(veltrano::BookDetails)

namespace {

// One paragraph of text, so that a package from epubWith reads as a book and its rows differ in
// metadata alone.
const QByteArray Chapter =
    R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml"><body><p>Hola.</p></body></html>)";

// An EPUB whose package's <metadata> holds `metadata`, with the OPF
// namespace bound to "opf" as EPUB 2 packages write it.
QByteArray epubWith(const QByteArray &metadata)
{
    // The names have to agree along the chain: container.xml points to c.opf, the spine's idref to
    // the manifest item "c", and its href to c.xhtml. The mimetype entry goes first, as the EPUB
    // container format asks.
    return zipOf(
        {{u"mimetype"_s, "application/epub+zip"},
         {u"META-INF/container.xml"_s, container("c.opf")},
         {u"c.opf"_s,
          R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:opf="http://www.idpf.org/2007/opf"><dc:title>T</dc:title>)" +
              metadata +
              R"(</metadata><manifest><item id="c" href="c.xhtml" media-type="application/xhtml+xml"/></manifest><spine><itemref idref="c"/></spine></package>)"},
         {u"c.xhtml"_s, Chapter}});
}

// A DOCX with these docProps parts (core, app, custom), each given whole.
QByteArray docxWith(const QByteArray &core, const QByteArray &app, const QByteArray &custom)
{
    // The entries that don't depend on the arguments. A property part is added below only when its
    // argument has content, so an empty argument means that the part is absent, not that it is
    // there and empty.
    Entries entries = {
        {u"[Content_Types].xml"_s, DocxContentTypes},
        {u"_rels/.rels"_s, DocxRels},
        {u"word/document.xml"_s,
         R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Hola.</w:t></w:r></w:p></w:body></w:document>)"}};
    // The caller passes the child elements only. This root binds cp, dc and dcterms, so a row can
    // use those prefixes without declaring them.
    if (!core.isEmpty())
        entries.append(
            {u"docProps/core.xml"_s,
             R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/">)" +
                 core + "</cp:coreProperties>"});
    if (!app.isEmpty())
        entries.append(
            {u"docProps/app.xml"_s,
             R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">)" +
                 app + "</Properties>"});
    // The vt prefix bound here is the one customProperty writes around its value.
    if (!custom.isEmpty())
        entries.append(
            {u"docProps/custom.xml"_s,
             R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)" +
                 custom + "</Properties>"});
    return zipOf(entries);
}

// One property element holding a string; several can be joined with + for one document. Name and
// value go in unescaped, so they must already be valid XML text. The fmtid and pid are the same in
// each, which leaves the name to tell them apart.
QByteArray customProperty(const char *name, const QByteArray &value)
{
    return R"(<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name=")" +
           QByteArray(name) + R"("><vt:lpwstr>)" + value + "</vt:lpwstr></property>";
}

QByteArray odtWith(const QByteArray &meta)
{
    // Shared by both roots below, so the text and the metadata can use the same prefixes and a row
    // need not declare dc or meta.
    const QByteArray ns =
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")";
    return zipOf({{u"mimetype"_s, "application/vnd.oasis.opendocument.text"},
                  {u"content.xml"_s, "<office:document-content " + ns +
                                         "><office:body><office:text><text:p>Hola.</text:p>"
                                         "</office:text></office:body></office:document-content>"},
                  {u"meta.xml"_s, "<office:document-meta " + ns + "><office:meta>" + meta +
                                      "</office:meta></office:document-meta>"}});
}

BookDetails details(const QString &series, const QString &part, const QString &publisher,
                    const QString &date, const QString &description, const QString &isbn,
                    const QStringList &subjects)
{
    // Positional, in the order of the fields. Six of the seven arguments are strings, so the
    // compiler would not notice two of them swapped.
    return BookDetails{series, part, publisher, date, description, isbn, subjects};
}

} // namespace

// Checks how book details are read, at two levels. The isbn, seriesPart, date and description
// tests give raw field text straight to the function that normalises it. The readers test writes
// whole EPUB, DOCX and ODT archives to disk and compares what readDocument finds in them, which
// also covers the order of preference between competing fields. The last test feeds oversized
// metadata to check the limits.
class TestBookDetails : public QObject
{
    Q_OBJECT
private slots:
    // QTest finds the rows of a test by name, the slot's own plus "_data", so the two slots of a
    // pair must be renamed together.
    void isbn_data();
    void isbn();
    void seriesPart_data();
    void seriesPart();
    void date_data();
    void date();
    void description_data();
    void description();
    void readers_data();
    void readers();
    void hostileFieldsStayBounded();

private:
    // Shared by readers and hostileFieldsStayBounded and removed with the test object. Files stay
    // in it from row to row, so each row uses a file name of its own.
    QTemporaryDir m_dir;
};

void TestBookDetails::isbn_data()
{
    // saysIsbn is what the caller knows about the field, apart from its text. A ten-digit number
    // needs that mark or one in the text itself, such as "urn:isbn:" or "ISBN"; a 13-digit one
    // starting with 978 does without.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saysIsbn");
    QTest::addColumn<QString>("isbn");
    QTest::newRow("13 with hyphens") << u"978-84-376-0494-7"_s << false << u"9788437604947"_s;
    QTest::newRow("urn prefix, ten") << u"urn:isbn:843760494X"_s << false << u"843760494X"_s;
    QTest::newRow("ISBN word, blanks") << u"ISBN 0 306 40615 2"_s << false << u"0306406152"_s;
    // X stands for 10 as the check digit: the other nine, weighted 10 down to 2, add up to 199,
    // and 209 is 19 times 11.
    QTest::newRow("ten ending in X") << u"0-8044-2957-X"_s << true << u"080442957X"_s;
    QTest::newRow("lower-case x") << u"080442957x"_s << true << u"080442957X"_s;
    // Weighted 1 and 3 in turn, the first twelve digits add up to 133, so the check digit must be
    // 7. With an 8 the number is dropped, though the caller says it is an ISBN.
    QTest::newRow("wrong check digit") << u"978-84-376-0494-8"_s << true << QString();
    // The same valid digits as in the "ISBN word" row: what is missing is the mark, not a right
    // check digit.
    QTest::newRow("ten not marked") << u"0306406152"_s << false << QString();
    QTest::newRow("13 not bookland, not marked") << u"1234567890128"_s << false << QString();
    // The check digit is right here and in the row before (92 plus 8 is 100), so the mark alone
    // decides between the two.
    QTest::newRow("13 not bookland, marked") << u"1234567890128"_s << true << u"1234567890128"_s;
    QTest::newRow("uuid") << u"urn:uuid:12345678-1234-1234-1234-123456789abc"_s << false
                          << QString();
    QTest::newRow("X not last") << u"08044X2957"_s << true << QString();
    QTest::newRow("empty") << QString() << true << QString();
}

void TestBookDetails::isbn()
{
    QFETCH(QString, text);
    QFETCH(bool, saysIsbn);
    // QTEST takes the expected value from the current row's column of that name, so the string has
    // to match the one given to addColumn.
    QTEST(isbnFrom(text, saysIsbn), "isbn");
}

void TestBookDetails::seriesPart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::newRow("whole") << u"3"_s << u"3"_s;
    QTest::newRow("calibre's float") << u"2.0"_s << u"2"_s;
    // Zeros at the end of the fraction go, and with "2.0" the point goes too, so equal parts read
    // the same however they were written.
    QTest::newRow("half") << u"2.50"_s << u"2.5"_s;
    QTest::newRow("comma") << u"1,5"_s << u"1.5"_s;
    QTest::newRow("leading zeros, blanks") << u" 007 "_s << u"7"_s;
    // From here on the text is no usable number, and the part comes back empty, not as the raw
    // text.
    QTest::newRow("words") << u"two"_s << QString();
    QTest::newRow("negative") << u"-1"_s << QString();
    QTest::newRow("too long") << u"123456"_s << QString();
}

void TestBookDetails::seriesPart()
{
    QFETCH(QString, text);
    QTEST(seriesPartFrom(text), "part");
}

void TestBookDetails::date_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::newRow("year") << u"1966"_s << u"1966"_s;
    // The precision given is kept: no day is made up for a month, nor a month for a year.
    QTest::newRow("month") << u"1966-05"_s << u"1966-05"_s;
    QTest::newRow("time and zone") << u"2019-05-01T10:00:00+00:00"_s << u"2019-05-01"_s;
    // Well formed, yet it must give nothing, as calibre writes this date when it knows none.
    QTest::newRow("calibre's unknown") << u"0101-01-01T00:00:00+00:00"_s << QString();
    // A bad month drops the whole date; it is not cut down to 2019.
    QTest::newRow("bad month") << u"2019-13-01"_s << QString();
    QTest::newRow("words") << u"May 2019"_s << QString();
    QTest::newRow("year glued to more digits") << u"20190501"_s << QString();
}

void TestBookDetails::date()
{
    QFETCH(QString, text);
    QTEST(dateFrom(text), "date");
}

void TestBookDetails::description_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    // Runs of blanks and the line break inside the paragraph become one blank, while the
    // paragraph's end becomes a line break. None is left after the last one.
    QTest::newRow("paragraphs") << u"<p>One  <b>bold</b>\nline.</p><p>Two.</p>"_s
                                << u"One bold line.\nTwo."_s;
    // Entities are decoded once: "&amp;amp;" becomes "&amp;" and stays so, while the div and br
    // that appear act as markup. The closing div and the br after it give a single line break.
    QTest::newRow("escaped markup")
        << u"&lt;div&gt;A &amp;amp; B&lt;/div&gt;&lt;br/&gt;C"_s << u"A &amp; B\nC"_s;
    // 233 and hexadecimal 2014 are characters and are decoded. Zero and D800, half of a surrogate
    // pair, are not characters of their own, so both references stay as written.
    QTest::newRow("numeric entities")
        << u"caf&#233; &#x2014; &#0; &#xD800;"_s << u"café — &#0; &#xD800;"_s;
    // Dropping whatever lies between "<" and ">" would eat " 2 and 3 " here.
    QTest::newRow("a lone less-than") << u"1 < 2 and 3 > 2"_s << u"1 < 2 and 3 > 2"_s;
    QTest::newRow("control characters") << u"A\u0001B\tC"_s << u"A B C"_s;
}

void TestBookDetails::description()
{
    QFETCH(QString, text);
    QTEST(descriptionText(text), "plain");
}

void TestBookDetails::readers_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BookDetails>("expected");

    // The refines attributes tie the type and the position to the collection by its id. The UUID
    // comes before the ISBN and must be passed over, and the second "novel·la" is a repeat but for
    // its letter case, so the first spelling stays.
    QTest::newRow("epub 3 collection")
        << u"a.epub"_s
        << epubWith(
               R"(<meta property="belongs-to-collection" id="c1">Una saga</meta>)"
               R"(<meta refines="#c1" property="collection-type">series</meta>)"
               R"(<meta refines="#c1" property="group-position">2</meta>)"
               R"(<dc:publisher> Edicions   62 </dc:publisher><dc:date>2019-05-01</dc:date>)"
               R"(<dc:description>&lt;p&gt;Primer.&lt;/p&gt;&lt;p&gt;Segon.&lt;/p&gt;</dc:description>)"
               R"(<dc:identifier id="uid">urn:uuid:0b3c8a1e-0000-4000-8000-000000000000</dc:identifier>)"
               R"(<dc:identifier id="isbn">9788429775662</dc:identifier>)"
               R"(<meta refines="#isbn" property="identifier-type" scheme="onix:codelist5">15</meta>)"
               R"(<dc:subject>Novel·la</dc:subject><dc:subject>Fantasia</dc:subject><dc:subject>novel·la</dc:subject>)")
        << details(u"Una saga"_s, u"2"_s, u"Edicions 62"_s, u"2019-05-01"_s, u"Primer.\nSegon."_s,
                   u"9788429775662"_s, {u"Novel·la"_s, u"Fantasia"_s});
    // The collection's type decides: a "set" leaves the series empty, though it has a name.
    QTest::newRow("epub collection that is no series")
        << u"b.epub"_s
        << epubWith(R"(<meta property="belongs-to-collection" id="c1">Clàssics</meta>)"
                    R"(<meta refines="#c1" property="collection-type">set</meta>)")
        << BookDetails();
    // The publication date wins although the modification date comes first. The scheme attribute
    // is the mark the ISBN needs, as ten digits alone would be refused.
    QTest::newRow("epub 2 with calibre's series")
        << u"c.epub"_s
        << epubWith(R"(<meta name="calibre:series" content="La saga"/>)"
                    R"(<meta name="calibre:series_index" content="3.0"/>)"
                    R"(<dc:date opf:event="modification">2020-01-01</dc:date>)"
                    R"(<dc:date opf:event="publication">1966</dc:date>)"
                    R"(<dc:identifier opf:scheme="ISBN">0-306-40615-2</dc:identifier>)")
        << details(u"La saga"_s, u"3"_s, {}, u"1966"_s, {}, u"0306406152"_s, {});
    // The index 9 belongs to the series that lost, so the part must stay empty: "New" with part 9
    // would mix two sources.
    QTest::newRow("epub collection wins over calibre's")
        << u"d.epub"_s
        << epubWith(R"(<meta name="calibre:series" content="Old"/>)"
                    R"(<meta name="calibre:series_index" content="9"/>)"
                    R"(<meta property="belongs-to-collection" id="s">New</meta>)"
                    R"(<meta refines="#s" property="collection-type">series</meta>)")
        << details(u"New"_s, {}, {}, {}, {}, {}, {});
    QTest::newRow("epub without details") << u"e.epub"_s << epubWith(QByteArray()) << BookDetails();

    // Keywords are split at both ";" and "," and join the subject, where the second "Viatges" is
    // dropped. The Publisher property wins over the company, and the creation date is used as no
    // publication date is given.
    QTest::newRow("docx core, app and custom")
        << u"a.docx"_s
        << docxWith(
               R"(<dc:title>T</dc:title><dc:description>Una història.</dc:description>)"
               R"(<dc:subject>Viatges</dc:subject><cp:keywords>mar; vaixells, Viatges</cp:keywords>)"
               R"(<dcterms:created>2021-03-04T05:06:07Z</dcterms:created>)",
               "<Company>Empresa SA</Company>",
               customProperty("Series", "Els viatges") + customProperty("Series index", "4") +
                   customProperty("Publisher", "Editorial Mar") +
                   customProperty("ISBN", "978-0-306-40615-7"))
        << details(u"Els viatges"_s, u"4"_s, u"Editorial Mar"_s, u"2021-03-04"_s,
                   u"Una història."_s, u"9780306406157"_s, {u"Viatges"_s, u"mar"_s, u"vaixells"_s});
    // The other side of the row above: the company fills in for a missing publisher, and a
    // "published" property wins over the creation date.
    QTest::newRow("docx company as publisher, published date")
        << u"b.docx"_s
        << docxWith(R"(<dcterms:created>2021-03-04T05:06:07Z</dcterms:created>)",
                    "<Company>Empresa SA</Company>", customProperty("published", "1999-12"))
        << details({}, {}, u"Empresa SA"_s, u"1999-12"_s, {}, {}, {});
    QTest::newRow("docx without properties")
        << u"c.docx"_s << docxWith({}, {}, {}) << BookDetails();

    // The creation date is taken, not dc:date, which is later here. The property's name, ISBN,
    // marks the ten digits, and its lower-case x comes out as a capital.
    QTest::newRow("odt meta.xml")
        << u"a.odt"_s
        << odtWith(
               R"(<dc:title>T</dc:title><dc:description>Sobre el mar.</dc:description>)"
               R"(<dc:subject>Mar</dc:subject><meta:keyword>ones</meta:keyword>)"
               R"(<meta:creation-date>2018-07-08T09:10:11</meta:creation-date>)"
               R"(<dc:date>2024-01-01T00:00:00</dc:date>)"
               R"(<meta:user-defined meta:name="Series">El mar</meta:user-defined>)"
               R"(<meta:user-defined meta:name="series_number" meta:value-type="float">1.5</meta:user-defined>)"
               R"(<meta:user-defined meta:name="Publisher">Ones</meta:user-defined>)"
               R"(<meta:user-defined meta:name="ISBN">843760494x</meta:user-defined>)")
        << details(u"El mar"_s, u"1.5"_s, u"Ones"_s, u"2018-07-08"_s, u"Sobre el mar."_s,
                   u"843760494X"_s, {u"Mar"_s, u"ones"_s});
    // The weighted digits add up to 284, which 11 does not divide, and "first" is no number.
    // Neither may pass through as raw text.
    QTest::newRow("odt bad isbn and series number")
        << u"b.odt"_s
        << odtWith(R"(<meta:user-defined meta:name="ISBN">8437604948</meta:user-defined>)"
                   R"(<meta:user-defined meta:name="Series index">first</meta:user-defined>)")
        << BookDetails();
}

void TestBookDetails::readers()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(BookDetails, expected);
    const QString path = m_dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing writes out what is still buffered; without it readDocument could find a cut-off
    // archive.
    file.close();
    const Result<Document> document = readDocument(path);
    // Has to come before the fields are read, as a failed Result holds no document.
    QVERIFY2(document.ok(), qPrintable(document.error()));
    // Field by field, so that a failure shows which field differs and both its values.
    QCOMPARE(document->details.series, expected.series);
    QCOMPARE(document->details.seriesPart, expected.seriesPart);
    QCOMPARE(document->details.publisher, expected.publisher);
    QCOMPARE(document->details.date, expected.date);
    QCOMPARE(document->details.description, expected.description);
    QCOMPARE(document->details.isbn, expected.isbn);
    QCOMPARE(document->details.subjects, expected.subjects);
}

void TestBookDetails::hostileFieldsStayBounded()
{
    // Megabytes of one field, thousands of subjects and collections.
    const QByteArray huge(4 << 20, 'a');
    // Inside CDATA the tags below reach the reader as plain text, about 3.2 million characters of
    // it (200000 times 16), and not as XML elements.
    QByteArray metadata = "<dc:publisher>" + huge + "</dc:publisher><dc:description><![CDATA[";
    for (int i = 0; i < 200000; ++i)
        metadata += "<p>word word</p>";
    metadata += "]]></dc:description>";
    // The collections have no collection-type, so none of the 5000 may be taken for a series; the
    // last check of this test relies on that.
    for (int i = 0; i < 5000; ++i)
        metadata += "<dc:subject>s" + QByteArray::number(i) + "</dc:subject>" +
                    R"(<meta property="belongs-to-collection" id="c)" + QByteArray::number(i) +
                    R"(">x</meta>)";
    const QString path = m_dir.filePath(u"hostile.epub"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = epubWith(metadata);
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const Result<Document> document = readDocument(path);
    QVERIFY2(document.ok(), qPrintable(document.error()));
    // Exact, since the field is one unbroken run of letters with no blank to trim at the cut.
    QCOMPARE(document->details.publisher.size(), DetailMaxCharacters);
    QVERIFY(document->details.description.size() <= DescriptionMaxCharacters);
    // The cut may fall a little short of the limit, but a description that lost half of it or more
    // would be a failure too.
    QVERIFY(document->details.description.size() > DescriptionMaxCharacters / 2);
    QVERIFY(document->details.description.startsWith(u"word word\nword word\n"_s));
    QCOMPARE(document->details.subjects.size(), SubjectsMax);
    // Subjects are numbered from s0, so ending at s19 means that the first twenty were kept, in
    // their order.
    QCOMPARE(document->details.subjects.last(), u"s19"_s);
    QVERIFY(document->details.series.isEmpty());
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestBookDetails)
#include "tst_bookdetails.moc"
