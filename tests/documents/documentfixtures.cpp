// SPDX-License-Identifier: GPL-3.0-or-later
#include "documentfixtures.h"

using veltrano::Chapter;
using veltrano::Document;

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// Builds the sample documents that tests read: zip packages (EPUB, ODT, DOCX), a single-byte HTML
// page and PDFs. The zip builders describe a package as an ordered list of name and bytes, which
// zipOf packs in memory; some return that list unpacked, so a caller can alter entries before
// packing. PDFs come either from Qt's writer, which needs a path on disk, or from objects numbered
// and joined by hand, which return bytes. describeChapters works the other way, turning a parsed
// document into short strings that are easy to compare. Building errors end the run through qFatal
// instead of being returned.
QByteArray zipOf(const Entries &entries)
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        qFatal("cannot create a zip");
    // Entries are written in list order, which matters because EPUB and ODF expect mimetype to be
    // the first entry of the archive. Callers therefore list it first; nothing here sorts.
    for (const auto &[name, bytes] : entries) {
        QuaZipFile file(&zip);
        // EPUB and ODF want mimetype uncompressed, so that its text can be read at a fixed place
        // near the start of the file. Method 0 with level 0 stores it; other entries get method 8,
        // deflate, at level 6.
        const bool stored = name == QLatin1String("mimetype");
        // The null pointer means no password. A short write counts as a failure too, so a
        // truncated entry can't pass unnoticed into a test.
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, stored ? 0 : 8,
                       stored ? 0 : 6) ||
            file.write(bytes) != bytes.size())
            qFatal("cannot write a zip entry");
        file.close();
    }
    // Closing writes the central directory into the buffer. Taking the data before this call would
    // give an archive without its index.
    zip.close();
    return buffer.data();
}

namespace {

// The %1 is filled in by container(). A second percent sign followed by a digit would be taken as
// another placeholder.
const QByteArray Container = R"(<?xml version="1.0" encoding="UTF-8"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
  <rootfiles><rootfile full-path="%1" media-type="application/oebps-package+xml"/></rootfiles>
</container>)";

} // namespace

// Goes through QString because QByteArray has no arg(). The path is read as Latin-1 and inserted
// unescaped, so it should be plain ASCII without XML special characters; container("c.opf") yields
// full-path="c.opf". It must equal the name of the package entry in the same archive.
QByteArray container(const char *opfPath)
{
    return QString::fromUtf8(Container).arg(QLatin1String(opfPath)).toUtf8();
}

// A const at namespace scope is local to its file, so extern is what lets other test files link to
// it. Only the 8 signature bytes are real and 300 filler bytes follow, 308 in all: enough to
// compare bytes or detect the type, but not to decode an image.
extern const QByteArray FakePng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x07');
// Same idea as FakePng: 4 leading bytes plus 200 of filler, 204 in all. The different size and
// filler keep the two images from being mistaken for each other.
extern const QByteArray FakeJpeg = QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(200, '\x03');

// The package file sits in OEBPS, so its hrefs resolve against that folder and not the archive
// root. The href cap%C3%ADtol1.xhtml has to be percent-decoded to match the entry capítol1.xhtml.
// The title holds a double space and a line break, the second creator is refined as illustrator,
// the nav page is itself in the spine, and the notes are marked linear="no".
Entries epub3Entries()
{
    // The landmarks nav comes before the toc nav, so taking the first nav element would give the
    // wrong list. The second chapter is deliberately not well-formed XML: it leaves paragraphs
    // open and uses &nbsp; without declaring it, so a strict XML parser stops there. The first one
    // mixes in a script, a style, a soft hyphen, a ligature and a page-break number that touches
    // the next word.
    return {
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"), container("OEBPS/content.opf")},
        {QStringLiteral("OEBPS/content.opf"), R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:identifier id="id">urn:uuid:1</dc:identifier>
    <dc:title>La  plaça del
      Diamant</dc:title>
    <dc:creator id="a1">Mercè Rodoreda</dc:creator>
    <dc:creator id="i1">Joan Il·lustrador</dc:creator>
    <meta refines="#i1" property="role" scheme="marc:relators">ill</meta>
    <dc:language>ca</dc:language>
  </metadata>
  <manifest>
    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
    <item id="cover" href="images/coberta.png" media-type="image/png" properties="cover-image"/>
    <item id="c1" href="text/cap%C3%ADtol1.xhtml" media-type="application/xhtml+xml"/>
    <item id="notes" href="text/notes.xhtml" media-type="application/xhtml+xml"/>
    <item id="c2" href="text/capitol2.xhtml" media-type="application/xhtml+xml"/>
    <item id="css" href="style.css" media-type="text/css"/>
  </manifest>
  <spine>
    <itemref idref="nav"/>
    <itemref idref="c1"/>
    <itemref idref="notes" linear="no"/>
    <itemref idref="c2"/>
  </spine>
</package>)"},
        {QStringLiteral("OEBPS/nav.xhtml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">
<head><title>Índex</title></head>
<body>
<nav epub:type="landmarks"><ol><li><a href="text/capitol2.xhtml">Fites</a></li></ol></nav>
<nav epub:type="toc"><h1>Índex</h1><ol>
  <li><a href="text/cap%C3%ADtol1.xhtml">Capítol u</a></li>
  <li><a href="text/capitol2.xhtml#s2">Capítol <em>dos</em></a>
    <ol><li><a href="text/capitol2.xhtml#s2b">Secció</a></li></ol></li>
</ol></nav>
</body></html>)"},
        {QStringLiteral("OEBPS/images/coberta.png"), FakePng},
        {QStringLiteral("OEBPS/style.css"), "p { margin: 0 }"},
        {QStringLiteral("OEBPS/text/capítol1.xhtml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" xml:lang="ca">
<head><title>Capítol 1</title><link rel="stylesheet" href="../style.css"/><style>p { margin: 0 }</style></head>
<body>
<h1>Capítol u</h1>
<p>Una «cita» amb “cometes” i l’apòstrof: 10&#160;km, ﬁnal, a&amp;b, ca&#xAD;fè.</p>
<script>var x = "no";</script>
<p>Dues<br/>línies <span epub:type="pagebreak" id="p7" title="7">7</span>seguides.</p>
</body></html>)"},
        {QStringLiteral("OEBPS/text/notes.xhtml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Nota que no es llegeix.</p></body></html>)"},
        {QStringLiteral("OEBPS/text/capitol2.xhtml"), R"(<html><head><title>2</title></head><body>
<h2 id="s2">Capítol dos</h2>
<p>Primer paràgraf&nbsp;amb espai dur.
<p>Segon<p id="s2b">Tercer paràgraf, sense tancar.
<h3>Sub secció?</h3>
<nav><p>Navegació que no es llegeix.</p></nav>
</body></html>)"},
    };
}

// The EPUB 2 counterpart of epub3Entries, with the package file at the archive root. Contents come
// from the NCX named by the spine's toc attribute, the cover from a meta element whose content is
// a manifest id, and roles from opf:role attributes: two authors and one translator.
Entries epub2Entries()
{
    // In the NCX the outer point and its first child both lead to cover.xhtml, so two titles share
    // one target, and one label is broken across lines. The target #c1 is an empty anchor just
    // before its heading, not the heading itself. The chapter uses named entities such as &eacute;
    // that come from the XHTML DTD, not from XML.
    return {
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"), container("content.opf")},
        {QStringLiteral("content.opf"), R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="id">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:opf="http://www.idpf.org/2007/opf">
  <dc:identifier id="id">isbn</dc:identifier>
  <dc:title>Tirant lo Blanc</dc:title>
  <dc:creator opf:role="aut">Joanot Martorell</dc:creator>
  <dc:creator opf:role="aut">Martí Joan de Galba</dc:creator>
  <dc:creator opf:role="trl">Algú Altre</dc:creator>
  <dc:language>ca-ES</dc:language>
  <meta name="cover" content="cover-img"/>
</metadata>
<manifest>
  <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
  <item id="cover-img" href="cover.jpg" media-type="image/jpeg"/>
  <item id="cover-page" href="cover.xhtml" media-type="application/xhtml+xml"/>
  <item id="p1" href="part1.xhtml" media-type="application/xhtml+xml"/>
</manifest>
<spine toc="ncx"><itemref idref="cover-page"/><itemref idref="p1"/></spine>
</package>)"},
        {QStringLiteral("toc.ncx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">
<head/><docTitle><text>Tirant lo Blanc</text></docTitle>
<navMap>
  <navPoint id="n0" playOrder="1"><navLabel><text>Tirant lo Blanc</text></navLabel><content src="cover.xhtml"/>
    <navPoint id="n1" playOrder="2"><navLabel><text>Coberta</text></navLabel><content src="cover.xhtml"/></navPoint>
    <navPoint id="n2" playOrder="3"><navLabel><text>Pròleg</text></navLabel><content src="part1.xhtml#pro"/></navPoint>
    <navPoint id="n3" playOrder="4"><navLabel><text>  Capítol
      I </text></navLabel><content src="part1.xhtml#c1"/></navPoint>
  </navPoint>
</navMap>
</ncx>)"},
        {QStringLiteral("cover.jpg"), FakeJpeg},
        {QStringLiteral("cover.xhtml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Coberta</title></head>
<body><div><img src="cover.jpg" alt="Coberta"/></div></body></html>)"},
        {QStringLiteral("part1.xhtml"), R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd">
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Part</title></head><body>
<div id="pro"><h2>Pròleg</h2><p>Molt excel&middot;lent&nbsp;i virtuós Príncep.</p></div>
<div><a id="c1"/><h2 class="x">Capítol I</h2><p>El cavaller &eacute;s valent&hellip;</p>
<p>   Espais
   i salts   de línia.  </p></div>
</body></html>)"},
    };
}

// The spine holds indexes into chapters, so reading order is independent of file order. With three
// chapters and spine {2, 0}, the book reads c2 then c0, while c1 is in the manifest but not in the
// spine. Indexes aren't checked: one outside the list makes an itemref that matches no manifest
// item. There is no metadata and no table of contents.
Entries epubOf(const QList<QByteArray> &chapters, const QList<int> &spine)
{
    QByteArray manifest;
    for (qsizetype i = 0; i < chapters.size(); ++i)
        manifest += QStringLiteral(
                        R"(<item id="c%1" href="c%1.xhtml" media-type="application/xhtml+xml"/>)")
                        .arg(i)
                        .toUtf8();
    QByteArray itemrefs;
    for (const int i : spine)
        itemrefs += QStringLiteral(R"(<itemref idref="c%1"/>)").arg(i).toUtf8();
    Entries entries = {
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"), container("c.opf")},
        {QStringLiteral("c.opf"),
         R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0"><manifest>)" + manifest +
             "</manifest><spine>" + itemrefs + "</spine></package>"}};
    // Numbered by the same index as the manifest loop above; the two must agree or the hrefs would
    // name entries that don't exist.
    for (qsizetype i = 0; i < chapters.size(); ++i)
        entries.append({QStringLiteral("c%1.xhtml").arg(i), chapters[i]});
    return entries;
}

// Heading and paragraphs are escaped, so "a < b" is written as a &lt; b and the result stays
// well-formed whatever the test text holds. Markup can't be passed in this way; an empty list
// leaves a page with only its heading.
QByteArray xhtmlChapter(const QString &heading, const QStringList &paragraphs)
{
    QByteArray bytes = R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><body><h1>)" +
                       heading.toHtmlEscaped().toUtf8() + "</h1>\n";
    for (const QString &paragraph : paragraphs)
        bytes += "<p>" + paragraph.toHtmlEscaped().toUtf8() + "</p>\n";
    return bytes + "</body></html>";
}

// Mixes text that belongs to the reading flow with text that sits apart from it: a tracked
// deletion, a generated table of contents, a footnote body inside its paragraph and an image
// title. The contents entry repeats the words "Primera part" from the real heading, so including
// it would show up as a duplicate.
QByteArray odt()
{
    // Spacing is given as elements, not characters: text:s with c="3" stands for three spaces, and
    // tab and line-break have elements of their own. In meta.xml the initial creator and
    // dc:creator differ, so a test can tell which one was read.
    return zipOf({
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
        {QStringLiteral("content.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3">
<office:automatic-styles/>
<office:body><office:text>
<text:sequence-decls><text:sequence-decl text:display="none" text:name="Illustration"/></text:sequence-decls>
<text:tracked-changes><text:changed-region text:id="ct1"><text:deletion><text:p>Text esborrat.</text:p></text:deletion></text:changed-region></text:tracked-changes>
<text:table-of-content text:name="Índex"><text:index-body><text:p>Primera part ..... 1</text:p></text:index-body></text:table-of-content>
<text:h text:outline-level="1">Primera part</text:h>
<text:p>Hola,<text:s text:c="3"/>món<text:tab/>amb <text:span>estil</text:span>.<text:line-break/>Nova línia.</text:p>
<text:p>Una nota<text:note text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>El text de la nota.</text:p></text:note-body></text:note> al peu.</text:p>
<text:h text:outline-level="2">Un apartat</text:h>
<text:list><text:list-item><text:p>Element u</text:p></text:list-item><text:list-item><text:p>Element dos</text:p></text:list-item></text:list>
<table:table><table:table-row><table:table-cell><text:p>Cel·la A</text:p></table:table-cell><table:table-cell><text:p>Cel·la B</text:p></table:table-cell></table:table-row></table:table>
<text:p><draw:frame><draw:image><svg:title>Imatge</svg:title></draw:image></draw:frame></text:p>
<text:h text:outline-level="1">Segona part</text:h>
<text:p>Final.</text:p>
</office:text></office:body></office:document-content>)"},
        {QStringLiteral("meta.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-meta xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/">
<office:meta><meta:initial-creator>Víctor Català</meta:initial-creator><dc:creator>Qui el desà</dc:creator>
<dc:title>Solitud</dc:title><dc:language>ca</dc:language></office:meta></office:document-meta>)"},
    });
}

// Shared by docxOf and docx, and extern so other files can link to it. The Override gives
// /word/document.xml its type as the main part; other XML parts fall back to the Default.
extern const QByteArray DocxContentTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>)";

// The package relationship that leads a reader to the main part. Its Target has to match the entry
// name word/document.xml that docxOf and docx write.
extern const QByteArray DocxRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)";

// The text is inserted as raw XML, so it must be well-formed and escaped by the caller. Only the
// office and text prefixes are declared; a table or draw element would have to bring its own
// namespace.
QByteArray odtOf(const QByteArray &text)
{
    return zipOf({
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
        {QStringLiteral("content.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3">
<office:body><office:text>)" + text + "</office:text></office:body></office:document-content>"},
    });
}

// The body goes in as raw WordprocessingML with only the w prefix declared. No styles part is
// written, so a style id used in the body has no definition to resolve to.
QByteArray docxOf(const QByteArray &body)
{
    return zipOf({
        {QStringLiteral("[Content_Types].xml"), DocxContentTypes},
        {QStringLiteral("_rels/.rels"), DocxRels},
        {QStringLiteral("word/document.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
                                                  body + "</w:body></w:document>"},
    });
}

QByteArray markedEpub()
{
    // The body argument has to include the body element itself, because some pages put an
    // epub:type on it.
    const auto page = [](const QByteArray &head, const QByteArray &body) {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" xml:lang="ca">
<head><title>)" +
               head + "</title></head>\n" + body + "</html>";
    };
    // The number makes both the page title and the h1, so chapter(2, ...) gives "Capítol 2" twice,
    // matching the label in the nav.
    const auto chapter = [&](int n, const QByteArray &text) {
        const QByteArray title = "Capítol " + QByteArray::number(n);
        return page(title, "<body><section epub:type=\"chapter\"><h1>" + title + "</h1><p>" + text +
                               "</p></section></body>");
    };
    // The nav page is in the manifest but not in the spine, unlike in epub3Entries, so it is not
    // part of the reading order.
    return zipOf({
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"), container("llibre.opf")},
        {QStringLiteral("llibre.opf"), R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">urn:uuid:far</dc:identifier>
<dc:title>El far de Vermell</dc:title><dc:language>ca</dc:language></metadata>
<manifest>
<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
<item id="titol" href="titol.xhtml" media-type="application/xhtml+xml"/>
<item id="drets" href="drets.xhtml" media-type="application/xhtml+xml"/>
<item id="c1" href="c1.xhtml" media-type="application/xhtml+xml"/>
<item id="c2" href="c2.xhtml" media-type="application/xhtml+xml"/>
<item id="c3" href="c3.xhtml" media-type="application/xhtml+xml"/>
<item id="index" href="index.xhtml" media-type="application/xhtml+xml"/>
</manifest>
<spine><itemref idref="titol"/><itemref idref="drets"/><itemref idref="c1"/><itemref idref="c2"/>
<itemref idref="c3"/><itemref idref="index"/></spine></package>)"},
        {QStringLiteral("nav.xhtml"), page("Índex", R"(<body>
<nav epub:type="toc"><ol><li><a href="c1.xhtml">Capítol 1</a></li><li><a href="c2.xhtml">Capítol 2</a></li>
<li><a href="c3.xhtml">Capítol 3</a></li><li><a href="index.xhtml">Índex alfabètic</a></li></ol></nav>
<nav epub:type="landmarks"><ol><li><a epub:type="copyright-page" href="drets.xhtml">Drets</a></li>
<li><a epub:type="bodymatter" href="c1.xhtml">Inici</a></li></ol></nav></body>)")},
        {QStringLiteral("titol.xhtml"),
         page("Títol", R"(<body epub:type="frontmatter"><section epub:type="titlepage">
<h1>El far de Vermell</h1><p>Novel·la.</p></section></body>)")},
        {QStringLiteral("drets.xhtml"),
         page("Crèdits", "<body><p>Editorial Fictícia, dos mil vint-i-sis. Tots els drets "
                         "reservats.</p></body>")},
        {QStringLiteral("c1.xhtml"), chapter(1, "La barca arriba al port quan es fa fosc.")},
        {QStringLiteral("c2.xhtml"), chapter(2, "El vent bufa tota la nit sobre el far.")},
        {QStringLiteral("c3.xhtml"), chapter(3, "Al matí el mar torna a estar en calma.")},
        {QStringLiteral("index.xhtml"),
         page("Índex", R"(<body epub:type="backmatter"><section epub:type="index">
<h1>Índex alfabètic</h1><p>Barca, u. Far, dos. Mar, tres.</p></section></body>)")},
    });
}

// An empty navList selects an NCX filled with navMap; otherwise a nav page is written and navMap
// is ignored. All three arguments are raw XML. The chapters have neither heading nor title
// element, so chapter names can come only from the list the test supplies.
QByteArray twoChapterEpub(const QByteArray &title, const QByteArray &navMap,
                          const QByteArray &navList)
{
    const QByteArray toc = navList.isEmpty()
                               ? QByteArray(R"(<item id="ncx" href="toc.ncx" )"
                                            R"(media-type="application/x-dtbncx+xml"/>)")
                               : QByteArray(R"(<item id="nav" href="nav.xhtml" )"
                                            R"(media-type="application/xhtml+xml" )"
                                            R"(properties="nav"/>)");
    Entries entries = {
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"), container("llibre.opf")},
        {QStringLiteral("llibre.opf"),
         R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>)" +
             title + R"(</dc:title></metadata>
<manifest>)" +
             toc + R"(
<item id="u" href="u.xhtml" media-type="application/xhtml+xml"/>
<item id="dos" href="dos.xhtml" media-type="application/xhtml+xml"/></manifest>
<spine toc="ncx"><itemref idref="u"/><itemref idref="dos"/></spine></package>)"},
        {QStringLiteral("u.xhtml"), R"(<html xmlns="http://www.w3.org/1999/xhtml"><body>
<p>Text u.</p></body></html>)"},
        {QStringLiteral("dos.xhtml"), R"(<html xmlns="http://www.w3.org/1999/xhtml"><body>
<p>Text dos.</p></body></html>)"},
    };
    // Must test the same condition as the manifest item above, otherwise the manifest would name
    // one contents file and the archive hold the other.
    if (navList.isEmpty())
        entries.append({QStringLiteral("toc.ncx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><navMap>)" +
                                                       navMap + "</navMap></ncx>"});
    else
        entries.append({QStringLiteral("nav.xhtml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"><body>
<nav epub:type="toc"><ol>)" + navList + "</ol></nav></body></html>"});
    return zipOf(entries);
}

// Style ids and names differ on purpose, as in localised files: "Ttol1" is named "heading 1".
// Headings are reached by several routes: a style with an outline level, a style with only the
// name "heading 2", "Capitol" that inherits its level through basedOn, and a level set directly on
// the paragraph.
QByteArray docx()
{
    // One sentence is split over several runs around deleted and hidden text. The text box appears
    // in both Choice and Fallback, so reading the two branches would double it, and its paragraph
    // is nested inside another one, whose text goes on afterwards with " i després."
    return zipOf({
        {QStringLiteral("[Content_Types].xml"), DocxContentTypes},
        {QStringLiteral("_rels/.rels"), DocxRels},
        {QStringLiteral("word/styles.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Ttol"><w:name w:val="Title"/></w:style>
<w:style w:type="paragraph" w:styleId="Ttol1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:pPr><w:outlineLvl w:val="0"/></w:pPr></w:style>
<w:style w:type="paragraph" w:styleId="Ttol2"><w:name w:val="heading 2"/></w:style>
<w:style w:type="paragraph" w:styleId="Capitol"><w:name w:val="Capítol propi"/><w:basedOn w:val="Ttol1"/></w:style>
<w:style w:type="paragraph" w:styleId="IDC1"><w:name w:val="toc 1"/></w:style>
</w:styles>)"},
        {QStringLiteral("word/document.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"
 xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"
 xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><w:body>
<w:p><w:pPr><w:pStyle w:val="Ttol"/></w:pPr><w:r><w:t>El quadern gris</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="IDC1"/></w:pPr><w:r><w:t>Primer dia 1</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Ttol1"/></w:pPr><w:r><w:t>Primer dia</w:t></w:r></w:p>
<w:p><w:r><w:t xml:space="preserve">Avui </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>plou</w:t></w:r><w:del><w:r><w:delText>molt</w:delText></w:r></w:del><w:r><w:t xml:space="preserve"> a </w:t></w:r><w:r><w:rPr><w:vanish/></w:rPr><w:t xml:space="preserve">amagat </w:t></w:r><w:r><w:t>Barcelona.</w:t><w:br/><w:t>Segona</w:t><w:tab/><w:t>línia</w:t><w:noBreakHyphen/><w:t>u.</w:t></w:r></w:p>
<w:p><w:r><w:t>Amb quadre</w:t></w:r><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wps:txbx><w:txbxContent><w:p><w:r><w:t>Text del quadre.</w:t></w:r></w:p></w:txbxContent></wps:txbx></w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent><w:p><w:r><w:t>Text del quadre.</w:t></w:r></w:p></w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r><w:r><w:t xml:space="preserve"> i després.</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Ttol2"/></w:pPr><w:r><w:t>Matí</w:t></w:r></w:p>
<w:p><w:pPr><w:pStyle w:val="Capitol"/></w:pPr><w:r><w:t>Segon dia</w:t></w:r></w:p>
<w:p><w:pPr><w:outlineLvl w:val="0"/></w:pPr><w:r><w:t>Tercer dia</w:t></w:r></w:p>
<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>B1</w:t></w:r></w:p></w:tc></w:tr></w:tbl>
<w:sectPr/>
</w:body></w:document>)"},
        {QStringLiteral("docProps/core.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties"
 xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>El quadern gris</dc:title>
<dc:creator>Josep Pla</dc:creator><dc:language>ca-ES</dc:language></cp:coreProperties>)"},
    });
}

// A loosely written page: upper-case tags, an unquoted id, unclosed paragraphs and list items, an
// entity without its semicolon and one that doesn't exist. Text in the script, the comment and the
// two hidden elements contains words that would reveal it if it were read as content.
QByteArray html()
{
    const QString page = QStringLiteral(R"(<!DOCTYPE html>
<HTML lang="es">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
<meta name="author" content="Miguel de Cervantes">
<title>Don Quijote &amp; Sancho</title>
<style>body { color: red }</style>
<script>document.write("<p>no</p>");</script>
</head>
<BODY>
<nav><a href="#c1">Capítulo primero</a></nav>
<!-- comentario <p>no</p> -->
<h1>Don Quijote</h1>
<H2 id=c1>Capítulo primero</H2>
<p>En un lugar de la Mancha&hellip; &#150; &#x201C;hidalgo&#8221; &eacute &nbsp;fin.
<p>Segundo párrafo con <b>negrita</b> y 5 &lt; 6 &unknown; ok.
<pre>línea uno
  línea dos</pre>
<h2>Capítulo segundo</h2>
<div hidden>oculto</div><p style="display: none">tampoco</p>
<ul><li>uno<li>dos</ul>
<p>Fin<br>de la historia.</p>
</BODY></HTML>)");
    QByteArray bytes;
    // Windows-1252 and Latin-1 agree from 0xA0 to 0xFF, so the code point can serve as the byte:
    // í, U+00ED, becomes the single byte 0xED. The result isn't valid UTF-8, so a reader must
    // honour the declared charset.
    for (const QChar c : page) {
        // Catches anyone adding a character such as a curly quote, which would lose its high byte
        // in the cast. The page writes those as character references instead.
        if (c.unicode() > 0xFF)
            qFatal("not in Windows-1252 range");
        bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes;
}

// Gives one string per chapter, showing the line it starts on instead of a raw offset. The text
// must use \r\n between lines.
QStringList describeChapters(const Document &document)
{
    QStringList described;
    const QStringList lines = document.text.split(QStringLiteral("\r\n"));
    for (const Chapter &chapter : document.chapters) {
        qsizetype offset = 0;
        int line = 0;
        while (line < lines.size() && offset < chapter.offset)
            offset += lines[line++].size() + 2;
        described.append(offset == chapter.offset
                             ? QStringLiteral("%1@%2").arg(chapter.title).arg(line)
                             : QStringLiteral("%1 inside line %2").arg(chapter.title).arg(line));
    }
    return described;
}

// Joins with the separator that describeChapters splits on and adds none at the end, so a line's
// index in the list is the number printed after the @.
QString lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The writer has to exist before the painter, which draws on it, and the page layout has to be set
// before painting begins to apply to the first page.
PdfPages::PdfPages(const QString &path) : m_writer(std::make_unique<QPdfWriter>(path))
{
    // At 72 dots per inch one device unit is one point, so coordinates and pixel sizes passed to
    // draw are PDF points. Zero margins put the origin at the corner of the page.
    m_writer->setResolution(72);
    m_writer->setPageSize(QPageSize(QPageSize::A5));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    m_painter = std::make_unique<QPainter>(m_writer.get());
}

// A test must destroy this object before it reads the file. The explicit reset keeps the order
// right however the members are declared.
PdfPages::~PdfPages()
{
    // The painter ends the file before the writer goes.
    m_painter.reset();
}

namespace {

// Used by both draw and width, so measured and drawn text can't drift apart. The size is in
// pixels, which the 72 dpi setting makes equal to points. Where DejaVu Sans isn't installed Qt
// substitutes another font, and the widths change with it.
QFont pdfFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// y is the baseline, not the top of the text. The result is the x where the text ends, so pieces
// in different sizes or weights can be chained on one line: text 25 wide drawn at 40 returns 65.
double PdfPages::draw(int pixelSize, double x, double y, const QString &text, bool bold)
{
    m_painter->setFont(pdfFont(pixelSize, bold));
    m_painter->drawText(QPointF(x, y), text);
    return x + width(pixelSize, text, bold);
}

// Measures without drawing, so a caller can work out a right-aligned or centred position first.
double PdfPages::width(int pixelSize, const QString &text, bool bold)
{
    return QFontMetricsF(pdfFont(pixelSize, bold)).horizontalAdvance(text);
}

void PdfPages::newPage()
{
    m_writer->newPage();
}

// Writes a small book that has to be reassembled from page lines: a word split as "par-" and
// "tida", a paragraph running over a page break, a ligature, and running heads and page numbers
// that are not part of the text.
void writeBookPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Llibre de prova"));
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    // One list per page, one string per printed line. An empty string stands for the gap between
    // paragraphs.
    const QList<QStringList> pages = {
        {QStringLiteral("El primer paràgraf comença aquí i continua fins"),
         QStringLiteral("a la línia següent amb una paraula par-"),
         QStringLiteral("tida i acaba amb un punt final."), QString(),
         QStringLiteral("Un segon paràgraf amb «cometes», l’apòstrof i la"),
         QStringLiteral("lligadura \uFB01 que ha de quedar ben escrita, i que segueix")},
        {QStringLiteral("a la pàgina següent sense cap salt de paràgraf."), QString(),
         QStringLiteral("Tercer paràgraf, breu.")},
        {QStringLiteral("Quart paràgraf: números com 12 i 2024 no són capçaleres.")},
        {QStringLiteral("Cinquè paràgraf al final del llibre.")},
    };
    // The painter opens the first page itself, so newPage is called only from the second on;
    // calling it for p = 0 would leave a blank page in front.
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        // The head alternates, book title on the 1st and 3rd pages and chapter name on the 2nd and
        // 4th, so it repeats across the book but not on neighbouring pages.
        painter.drawText(QPointF(150, 30), p % 2 == 0 ? QStringLiteral("La prova del llibre")
                                                      : QStringLiteral("Capítol primer"));
        double y = 80;
        // An empty line draws nothing but still moves y, so paragraphs are 28 apart instead of 14.
        // On the first page the baselines are 80, 94 and 108, then 136 and 150.
        for (const QString &line : pages[p]) {
            painter.drawText(QPointF(40, y), line);
            y += 14;
        }
        painter.drawText(QPointF(205, 560), QString::number(p + 1));
    }
    painter.end();
}

namespace {

// Writes a PDF text string as UTF-16 with the high byte first, after the FE FF mark, in
// hexadecimal: "è" becomes <feff00e8>. This carries any character and needs no escaping of
// parentheses or backslashes.
QString hex(const QString &text)
{
    QByteArray utf16("\xFE\xFF");
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return QStringLiteral("<%1>").arg(QString::fromLatin1(utf16.toHex()));
}

} // namespace

// Entries in outline refer to pages by index from 0, which must exist in pages. A line starting
// with "**" is set in the second font, so secondFont must be given when such lines are used, as
// /F2 is declared only then.
QByteArray handWrittenPdf(const QList<QStringList> &pages, const QList<OutlineEntry> &outline,
                          const QByteArray &secondFont)
{
    QList<QByteArray> objects;
    // Returns the new object's number, which is its list index plus 1 because PDF numbers objects
    // from 1. References depend on this, so nothing may be inserted or removed later.
    auto add = [&](const QByteArray &object) {
        objects.append(object);
        return objects.size();
    };
    // 1 catalog, 2 pages, 3 outlines, 4 font, 5 info, then pages and items.
    add("<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>");
    // Empty places for objects 2 and 3. They list pages and outline items whose numbers aren't
    // known yet, and are filled in through objects[1] and objects[2] further down.
    add(QByteArray());
    add(QByteArray());
    add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    add(QStringLiteral("<< /Title %1 /Author %2 >>")
            .arg(hex(QStringLiteral("Història en dues parts")),
                 hex(QStringLiteral("Anònim Català")))
            .toLatin1());
    QByteArray fonts = "/F1 4 0 R";
    if (!secondFont.isEmpty()) {
        // Metrics of its own, Helvetica's height: a font that is not one of
        // the standard 14 has none Poppler knows.
        QByteArray widths;
        // 224 widths, one for each code from FirstChar 32 to LastChar 255; the three must change
        // together. At 600 thousandths of the font size, each character is 7.2 points wide at 12
        // points.
        for (int c = 32; c <= 255; ++c)
            widths += " 600";
        // Added before the font, which needs its number. When a second font is given, the
        // descriptor is object 6 and the font object 7.
        const int descriptor = int(add("<< /Type /FontDescriptor /FontName /" + secondFont +
                                       " /Flags 32 /FontBBox [-166 -225 1000 931] /ItalicAngle "
                                       "0 /Ascent 718 /Descent -207 /CapHeight 718 /StemV 88 >>"));
        fonts += " /F2 " +
                 QByteArray::number(add("<< /Type /Font /Subtype /Type1 /BaseFont /" + secondFont +
                                        " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar "
                                        "255 /Widths [" +
                                        widths + "] /FontDescriptor " +
                                        QByteArray::number(descriptor) + " 0 R >>")) +
                 " 0 R";
    }
    QList<int> pageObjects;
    for (const QStringList &lines : pages) {
        // PDF measures y from the bottom, so the first baseline at 520 is 75 points below the top
        // of a 595-point page. TL sets the step that T* moves down: 520, 506, 492.
        QByteArray content = "BT /F1 12 Tf 14 TL 40 520 Td";
        // An empty string only moves down, leaving a blank line. A "**" line switches to /F2 and
        // then back, so the next line is in /F1 again. Lines go into PDF strings unescaped and as
        // Latin-1, so they must not hold backslashes, unbalanced parentheses or characters beyond
        // that set.
        for (const QString &line : lines) {
            if (line.isEmpty())
                content += " T*";
            else if (line.startsWith(QLatin1String("**")))
                content += " /F2 12 Tf (" + line.mid(2).toLatin1() + ") Tj T* /F1 12 Tf";
            else
                content += " (" + line.toLatin1() + ") Tj T*";
        }
        content += " ET";
        // Length covers the content alone, not the line breaks around it that belong to the stream
        // keywords.
        const int contentObject = add("<< /Length " + QByteArray::number(content.size()) +
                                      " >>\nstream\n" + content + "\nendstream");
        // Keeps the object number for each page index, for the outline and the page tree. Without
        // a second font the first page's content is object 6 and the page 7, the next pair 8 and
        // 9.
        pageObjects.append(add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Resources "
                               "<< /Font << " +
                               fonts + " >> >> /Contents " + QByteArray::number(contentObject) +
                               " 0 R >>"));
    }
    // Items point forward to the next one, so their numbers are worked out before they are added.
    // With two pages and one font there are 9 objects, and the items become 10, 11 and so on. The
    // loop may add nothing but these items, or the numbers would be off.
    const int first = objects.size() + 1;
    for (qsizetype i = 0; i < outline.size(); ++i) {
        QByteArray item = "<< /Title " + hex(outline[i].title).toLatin1() + " /Parent 3 0 R";
        if (i > 0)
            item += " /Prev " + QByteArray::number(first + i - 1) + " 0 R";
        if (i + 1 < outline.size())
            item += " /Next " + QByteArray::number(first + i + 1) + " 0 R";
        // The destination's top is measured from the bottom of the page, like the text positions,
        // and the final 0 leaves the viewer's zoom unchanged.
        item += " /Dest [" + QByteArray::number(pageObjects[outline[i].page]) + " 0 R /XYZ 0 " +
                QByteArray::number(outline[i].top) + " 0] >>";
        add(item);
    }
    // Fills object 3. The outline is flat: each item has object 3 as its parent, and the items are
    // linked only by Prev and Next.
    objects[2] = "<< /Type /Outlines /First " + QByteArray::number(first) + " 0 R /Last " +
                 QByteArray::number(first + outline.size() - 1) + " 0 R /Count " +
                 QByteArray::number(outline.size()) + " >>";
    QByteArray kids;
    for (const int page : pageObjects)
        kids += QByteArray::number(page) + " 0 R ";
    // Fills object 2, which each page already names as its parent. The order of Kids is the page
    // order of the document.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " +
                 QByteArray::number(pageObjects.size()) + " >>";

    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Must be taken before the object is appended, as the xref table needs the byte where "N 0
        // obj" begins. Object 1 is at 9, right after the 9-byte header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list that the format requires, which is why the count is one
    // more than the number of objects.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each xref entry must be exactly 20 bytes, since readers find them by position: ten digits
    // for the offset, then ten more bytes including the space before the line break. Offset 9
    // gives "0000000009 00000 n".
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // Root and Info rely on the catalog being object 1 and the info dictionary object 5, so the
    // first five objects must keep their order. The startxref number tells a reader, which starts
    // from the end of the file, where the table begins.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
