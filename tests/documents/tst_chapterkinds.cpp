// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/chapterkinds.h"
#include "documents/documentreader.h"

#include "documentfixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// "kind title@line" for each chapter.
QStringList describeKinds(const Document &document)
{
    // describeChapters gives the "title@line" part, one entry per chapter in the same order, so
    // the two lists are joined by index.
    const QStringList places = describeChapters(document);
    QStringList described;
    // value() gives an empty string past the end, so a list that came out too short shows as a
    // mismatch instead of a crash.
    for (qsizetype i = 0; i < document.chapters.size(); ++i)
        described.append(document.chapters[i].kind + u' ' + places.value(i));
    return described;
}

// The body is passed with its own tag, so a row can put an epub:type on it; the epub prefix is
// bound here for that. The title matters to files without a heading, whose chapter takes its name
// from it.
QByteArray xhtml(const QByteArray &body, const QByteArray &title = "x")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"><head><title>)" +
           title + "</title></head>" + body + "</html>";
}

// An EPUB of files f0.xhtml, f1.xhtml, ... in that order in the spine;
// `package` goes at the end of the package (a guide), `nav` is the body of
// a navigation document when not empty.
QByteArray epubOfFiles(const QList<QByteArray> &files, const QByteArray &package,
                       const QByteArray &nav = QByteArray())
{
    QByteArray manifest;
    QByteArray spine;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // arg() fills both %1 with the same number, so item f2 stands for f2.xhtml. The spine
        // entry below and the archive entries further down are built from the same index and have
        // to match.
        manifest += QStringLiteral(R"(<item id="f%1" href="f%1.xhtml" )"
                                   R"(media-type="application/xhtml+xml"/>)")
                        .arg(i)
                        .toUtf8();
        spine += QStringLiteral(R"(<itemref idref="f%1"/>)").arg(i).toUtf8();
    }
    // Listed in the manifest but not in the spine: the navigation document is there to be
    // consulted, not read as a chapter.
    if (!nav.isEmpty())
        manifest += R"(<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" )"
                    R"(properties="nav"/>)";
    Entries entries = {
        {u"mimetype"_s, "application/epub+zip"},
        {u"META-INF/container.xml"_s, container("c.opf")},
        {u"c.opf"_s, R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0"><manifest>)" +
                         manifest + "</manifest><spine>" + spine + "</spine>" + package +
                         "</package>"}};
    for (qsizetype i = 0; i < files.size(); ++i)
        entries.append({u"f%1.xhtml"_s.arg(i), files[i]});
    // Wrapped by xhtml, which binds the epub prefix that the epub:type attributes in `nav` need.
    if (!nav.isEmpty())
        entries.append({u"nav.xhtml"_s, xhtml("<body>" + nav + "</body>")});
    return zipOf(entries);
}

} // namespace

// Checks how chapters get their kind, such as "index" or "colophon". The reads test goes through
// whole files and readDocument, and compares kind, title and line in the form describeKinds
// writes. The other two call the chapterkinds functions directly: fromMarks turns a string of type
// names into a kind, and markStretch applies a kind to a stretch of text among chapters already
// found.
class TestChapterKinds : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void fromMarks_data();
    void fromMarks();
    void markStretch_data();
    void markStretch();
};

void TestChapterKinds::reads_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("chapters");

    QTest::newRow("own types and landmarks")
        << u"far.epub"_s << markedEpub()
        << QStringList{u"titlepage El far de Vermell@0"_s, u"copyright-page Crèdits@2"_s,
                       u"chapter Capítol 1@3"_s,           u"chapter Capítol 2@5"_s,
                       u"chapter Capítol 3@7"_s,           u"index Índex alfabètic@9"_s};

    // EPUB 2's guide, with its own spelling; the chapters come from the
    // headings, and a marked file without one gets its head's title.
    const QByteArray h1 = "<h1>Capítol</h1><p>Text.</p>";
    // The guide's "acknowledgements" comes out as "acknowledgments", "f3.xhtml#i" counts for its
    // file in spite of the fragment, and "text" leaves f1 a plain chapter. The first file gives
    // one line and the next two give two each, hence the starts at 0, 1, 3 and 5.
    QTest::newRow("guide of EPUB 2")
        << u"llibre.epub"_s
        << epubOfFiles({xhtml("<body><p>Gràcies a tothom.</p></body>", "Agraïments"),
                        xhtml("<body>" + h1 + "</body>"), xhtml("<body>" + h1 + "</body>"),
                        xhtml("<body><h1>Índex</h1><p>A, u.</p></body>")},
                       R"(<guide><reference type="acknowledgements" href="f0.xhtml"/>)"
                       R"(<reference type="index" href="f3.xhtml#i"/>)"
                       R"(<reference type="text" href="f1.xhtml"/></guide>)")
        << QStringList{u"acknowledgments Agraïments@0"_s, u"chapter Capítol@1"_s,
                       u"chapter Capítol@3"_s, u"index Índex@5"_s};

    // A role of DPUB-ARIA, and a file's own type winning over a landmark.
    QTest::newRow("role and own type first")
        << u"llibre.epub"_s
        << epubOfFiles({xhtml("<body><h1>U</h1><p>Text u.</p></body>"),
                        xhtml(R"(<body><div role="doc-colophon"><p>Compost en Veltrano.</p>)"
                              "</div></body>",
                              "Colofó")},
                       QByteArray(),
                       R"(<nav epub:type="toc"><ol><li><a href="f0.xhtml">U</a></li></ol></nav>)"
                       R"(<nav epub:type="landmarks"><ol><li><a epub:type="index" )"
                       R"(href="f1.xhtml">I</a></li></ol></nav>)")
        << QStringList{u"chapter U@0"_s, u"colophon Colofó@2"_s};

    // A type deep inside the text (an aside typed "glossary" after the
    // first paragraph) says nothing of the file, and a file without text
    // makes no chapter.
    QTest::newRow("inner types and empty files")
        << u"llibre.epub"_s
        << epubOfFiles({xhtml("<body><h1>U</h1><p>Text u.</p><section epub:type=\"glossary\">"
                              "<p>Mot: sentit.</p></section></body>"),
                        xhtml(R"(<body epub:type="cover"><img src="c.png" alt=""/></body>)"),
                        xhtml("<body><h1>Dos</h1><p>Text dos.</p></body>")},
                       QByteArray(),
                       R"(<nav epub:type="toc"><ol><li><a href="f0.xhtml">U</a></li>)"
                       R"(<li><a href="f2.xhtml">Dos</a></li></ol></nav>)")
        << QStringList{u"chapter U@0"_s, u"chapter Dos@3"_s};

    // Word's generated index: its entries' styles say it, and its heading
    // goes with them; the table of contents is not read at all.
    const auto paragraph = [](const QByteArray &style, const QByteArray &text) {
        // Only the style's id sets one paragraph apart from another, so the row's kinds have to
        // come from it.
        return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr><w:r><w:t>" + text +
               "</w:t></w:r></w:p>";
    };
    QTest::newRow("Word index")
        << u"llibre.docx"_s
        << docxOf(paragraph("TOC1", "Capítol u 1") + paragraph("Heading1", "Capítol u") +
                  paragraph("Normal", "Text u.") + paragraph("Heading1", "Capítol dos") +
                  paragraph("Normal", "Text dos.") + paragraph("Heading1", "Índex") +
                  paragraph("IndexHeading", "B") + paragraph("Index1", "Barca, 1") +
                  paragraph("Index2", "de rems, 2") + paragraph("Bibliography", "Autor, Obra."))
        << QStringList{u"chapter Capítol u@0"_s, u"chapter Capítol dos@2"_s, u"index Índex@4"_s,
                       u"bibliography Autor, Obra@8"_s};
}

void TestChapterKinds::reads()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    // A new directory for each row, as several rows share the name llibre.epub.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before reading, so that the whole archive is on disk.
    file.close();
    const Result<Document> read = readDocument(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QTEST(describeKinds(*read), "chapters");
}

void TestChapterKinds::fromMarks_data()
{
    // The last column says whether the kind is matter around the book's text, which a reader may
    // want left out, or part of the text proper.
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("matter");
    QTest::newRow("plain") << u"copyright-page"_s << u"copyright-page"_s << true;
    // Unknown words are passed over and the first known one wins, though "toc" is known too.
    QTest::newRow("first known of several") << u"foo frontmatter toc"_s << u"frontmatter"_s << true;
    // What stands before the colon is dropped, whatever the vocabulary; the "doc-" of ARIA roles
    // goes in the same way.
    QTest::newRow("prefixed") << u"z3998:index"_s << u"index"_s << true;
    QTest::newRow("aria role") << u"doc-acknowledgments"_s << u"acknowledgments"_s << true;
    QTest::newRow("British spelling") << u"acknowledgements"_s << u"acknowledgments"_s << true;
    QTest::newRow("letter case") << u"TOC"_s << u"toc"_s << true;
    // Becomes an ordinary chapter, so it is not matter, unlike "frontmatter" above.
    QTest::newRow("body matter") << u"bodymatter"_s << u"chapter"_s << false;
    // A kind of its own and still not matter: being known by name does not make a part skippable.
    QTest::newRow("the author's own") << u"prologue"_s << u"prologue"_s << false;
    QTest::newRow("appendix stays") << u"appendix"_s << u"appendix"_s << false;
    // With no known word the kind is empty and not "chapter", so the caller can tell that the
    // marks said nothing.
    QTest::newRow("unknown") << u"pagebreak noteref"_s << QString() << false;
    QTest::newRow("empty") << QString() << QString() << false;
}

void TestChapterKinds::fromMarks()
{
    QFETCH(QString, marks);
    QFETCH(QString, kind);
    QFETCH(bool, matter);
    QCOMPARE(chapterkinds::fromMarks(marks), kind);
    // Asked about the row's expected kind, not about what fromMarks returned, so each function is
    // checked by itself.
    QCOMPARE(chapterkinds::isMatter(kind), matter);
}

void TestChapterKinds::markStretch_data()
{
    // `starts` are the offsets of the chapters already there. The stretch runs from `from` up to
    // `to`, which is itself outside it.
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("chapters");
    // Lines of 4 characters and CR LF: line n starts at 6n.
    QTest::newRow("marks the chapter starting there")
        << QList<int>{0, 12} << 12 << 24 << QStringList{u"chapter L0@0"_s, u"index L2@2"_s};
    QTest::newRow("before the first chapter")
        << QList<int>{12} << 0 << 12 << QStringList{u"index T@0"_s, u"chapter L2@2"_s};
    QTest::newRow("lead text goes on after it")
        << QList<int>{18} << 0 << 6
        << QStringList{u"index T@0"_s, u"chapter lin1@1"_s, u"chapter L3@3"_s};
    QTest::newRow("inside a chapter, which goes on")
        << QList<int>{0} << 12 << 18
        << QStringList{u"chapter L0@0"_s, u"index T@2"_s, u"chapter L0@3"_s};
    QTest::newRow("under a chapter's heading")
        << QList<int>{0, 18} << 6 << 18 << QStringList{u"index L0@0"_s, u"chapter L3@3"_s};
    // The stretch reaches the end of the text, so nothing is left for L0 to resume with.
    QTest::newRow("at the end") << QList<int>{0} << 18 << 24
                                << QStringList{u"chapter L0@0"_s, u"index T@3"_s};
    // An empty stretch adds no chapter, not even at the very end.
    QTest::newRow("nothing there") << QList<int>{0} << 24 << 24 << QStringList{u"chapter L0@0"_s};
}

void TestChapterKinds::markStretch()
{
    QFETCH(QList<int>, starts);
    QFETCH(int, from);
    QFETCH(int, to);
    Document document;
    // The last line gets its CR LF here, so the text ends at 24 and a stretch can run up to there.
    document.text = lines({u"lin0"_s, u"lin1"_s, u"lin2"_s, u"lin3"_s}) + u"\r\n"_s;
    // A start of 12 gives the title L2. The kind is left out, and the rows expect such a chapter
    // to read as "chapter".
    for (const int start : starts)
        document.chapters.append({u"L%1"_s.arg(start / 6), start});
    // The title T is given to new chapters only, so in the rows a T marks one that was added and
    // an L one that was there before.
    chapterkinds::markStretch(document.chapters, document.text, from, to, u"index"_s, u"T"_s);
    QTEST(describeKinds(document), "chapters");
}

QTEST_GUILESS_MAIN(TestChapterKinds)
#include "tst_chapterkinds.moc"
