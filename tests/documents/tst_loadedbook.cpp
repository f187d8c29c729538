// SPDX-License-Identifier: GPL-3.0-or-later
// A document's chapters found again in a text changed after reading: by the
// user in the text box, or by the clean-up before a conversion.

#include "documents/documentreader.h"
#include "documents/loadedbook.h"
#include "documents/textcleanup.h"

#include "documentfixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// A document whose chapters start on the given lines, titled ch1, ch2, ...
Document documentOf(const QStringList &textLines, const QList<int> &chapterLines)
{
    Document document;
    document.text = lines(textLines);
    document.title = QStringLiteral("El llibre");
    document.author = QStringLiteral("L'autora");
    document.language = QStringLiteral("ca");
    for (int i = 0; i < chapterLines.size(); ++i) {
        qsizetype offset = 0;
        for (int line = 0; line < chapterLines[i]; ++line)
            offset += textLines[line].size() + 2;
        document.chapters.append({QStringLiteral("ch%1").arg(i + 1), offset});
    }
    return document;
}

// "title@line" for each chapter, "title inside line N" when its offset is not
// where a line starts. Lines end in LF or CR LF.
QStringList describe(const QList<Chapter> &chapters, const QString &text)
{
    QStringList described;
    for (const Chapter &chapter : chapters) {
        // Counting only line feeds gives the same line number for CR LF and for LF text, so
        // expected values can be written once for both.
        const qsizetype line = text.left(chapter.offset).count(QLatin1Char('\n'));
        // The test for zero has to come first, since there is no character before offset 0 to look
        // at.
        const bool atLineStart = chapter.offset == 0 || text.at(chapter.offset - 1) == u'\n';
        described.append(atLineStart
                             ? QStringLiteral("%1@%2").arg(chapter.title).arg(line)
                             : QStringLiteral("%1 inside line %2").arg(chapter.title).arg(line));
    }
    return described;
}

// The fourth line quotes the third heading word for word before the heading itself appears, so a
// plain search for the words would stop too early.
const QStringList Book = {
    QStringLiteral("Capítol u."),
    QStringLiteral("Primer paràgraf."),
    QStringLiteral("Capítol dos."),
    QStringLiteral("Segon paràgraf, que cita el Capítol tres. abans d'hora."),
    QStringLiteral("Capítol tres."),
    QStringLiteral("Final."),
};
// Line numbers in Book, counted from zero; documentOf() turns them into offsets.
const QList<int> BookChapters = {0, 2, 4};

} // namespace

// Checks that a LoadedBook, built from a document as it was read, can find chapters, passages and
// metadata again in a later state of the text. Most tests build a small Document with
// documentOf(), ask infoFor() about an edited text and turn the chapters found into short strings
// with describe(), so that a failure shows lines instead of raw offsets. Others go through real
// files and readDocument(), or through a very large text. The rules that emerge: a heading matches
// as a line, chapters keep their order, and a text with none of the book's headings gets no
// metadata either.
class TestLoadedBook : public QObject
{
    Q_OBJECT

private slots:
    void findsChaptersInChangedText_data();
    void findsChaptersInChangedText();
    void replacedTextHasNoBook();
    void bookWithoutChaptersKeepsItsInfo();
    void readersChaptersFoundAgain_data();
    void readersChaptersFoundAgain();
    void passagesFollowTheText_data();
    void passagesFollowTheText();
    void thousandsOfChapters_data();
    void thousandsOfChapters();
};

void TestLoadedBook::findsChaptersInChangedText_data()
{
    QTest::addColumn<QStringList>("original");
    QTest::addColumn<QList<int>>("chapterLines");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("unchanged") << Book << BookChapters << lines(Book)
                               << QStringList{u"ch1@0"_s, u"ch2@2"_s, u"ch3@4"_s};
    QStringList edited = Book;
    edited.prepend(QStringLiteral("Una dedicatòria afegida."));
    QTest::newRow("text added before the first chapter")
        << Book << BookChapters << lines(edited) << QStringList{u"ch1@1"_s, u"ch2@3"_s, u"ch3@5"_s};
    edited = Book;
    // The replacement holds a line end of its own, so one line becomes two and the later headings
    // move down by one.
    edited[1] = QStringLiteral("Primer paràgraf, més llarg.\r\nI un altre.");
    QTest::newRow("a chapter's body edited")
        << Book << BookChapters << lines(edited) << QStringList{u"ch1@0"_s, u"ch2@3"_s, u"ch3@5"_s};
    edited = Book;
    edited.removeAt(2);
    QTest::newRow("a heading deleted")
        << Book << BookChapters << lines(edited) << QStringList{u"ch1@0"_s, u"ch3@3"_s};
    edited = Book;
    // Only the quotation inside the paragraph is left of the third heading, and it must not be
    // taken for the chapter.
    edited.removeAt(4);
    QTest::newRow("a heading's words inside a paragraph are no heading")
        << Book << BookChapters << lines(edited) << QStringList{u"ch1@0"_s, u"ch2@2"_s};
    edited = Book;
    edited[2] = QStringLiteral("Capítol dos, reescrit.");
    QTest::newRow("a heading rewritten")
        << Book << BookChapters << lines(edited) << QStringList{u"ch1@0"_s, u"ch3@4"_s};
    edited = Book;
    edited[2] = QStringLiteral("  Capítol dos.\t");
    QTest::newRow("blanks around a heading")
        << Book << BookChapters << lines(edited) << QStringList{u"ch1@0"_s, u"ch2@2"_s, u"ch3@4"_s};
    // Every line end is one character shorter than in the document, so the second chapter moves
    // from offset 30 to 28. Old offsets cannot be reused.
    QTest::newRow("line feeds only, as the text box holds them")
        << Book << BookChapters << Book.join(QLatin1Char('\n'))
        << QStringList{u"ch1@0"_s, u"ch2@2"_s, u"ch3@4"_s};
    edited = Book;
    edited.swapItemsAt(0, 2);
    QTest::newRow("headings moved out of order stay in order")
        << Book << BookChapters << lines(edited) << QStringList{u"ch1@2"_s, u"ch3@4"_s};
    const QStringList twice = {u"Capítol."_s, u"u"_s,        u"Capítol."_s,
                               u"dos"_s,      u"Capítol."_s, u"tres"_s};
    QTest::newRow("headings alike are taken in turn")
        << twice << QList<int>{2, 4} << lines(twice) << QStringList{u"ch1@2"_s, u"ch2@4"_s};
    const QStringList hyphenated = {u"Capítol u."_s, u"Una paraula par-"_s, u"tida."_s,
                                    u"Capítol dos."_s, u"Fi."_s};
    QTest::newRow("hyphenated line ends joined by the clean-up")
        << hyphenated << QList<int>{0, 3} << joinHyphenatedLines(lines(hyphenated))
        << QStringList{u"ch1@0"_s, u"ch2@2"_s};
    QTest::newRow("chapter at the text's last line")
        << Book << QList<int>{5} << lines(Book) + QStringLiteral("\r\n") << QStringList{u"ch1@5"_s};
}

void TestLoadedBook::findsChaptersInChangedText()
{
    QFETCH(QStringList, original);
    QFETCH(QList<int>, chapterLines);
    QFETCH(QString, current);
    QFETCH(QStringList, expected);

    const LoadedBook book(documentOf(original, chapterLines));
    // Every chapter must leave a mark, even those the changed text no longer has: chapters are
    // dropped when searching, not when loading.
    QCOMPARE(book.marks().size(), chapterLines.size());
    const BookInfo info = book.infoFor(current);
    QCOMPARE(describe(info.chapters, current), expected);
    // The metadata stays whole in every row, including those where a chapter was lost.
    QCOMPARE(info.title, QStringLiteral("El llibre"));
    QCOMPARE(info.author, QStringLiteral("L'autora"));
    QCOMPARE(info.language, QStringLiteral("ca"));
}

void TestLoadedBook::replacedTextHasNoBook()
{
    const LoadedBook book(documentOf(Book, BookChapters));
    QVERIFY(!book.isEmpty());
    // With no heading left the text counts as another one, and the title, author and language must
    // go too, or a stranger's text would carry them.
    QCOMPARE(book.infoFor(QStringLiteral("Un altre text, escrit a mà.\r\nSense capítols.")),
             BookInfo());
    QCOMPARE(book.infoFor(QString()), BookInfo());
    // One heading left is still the book.
    QCOMPARE(book.infoFor(QStringLiteral("Res.\r\nCapítol tres.\r\nFi.")).title,
             QStringLiteral("El llibre"));
}

void TestLoadedBook::bookWithoutChaptersKeepsItsInfo()
{
    Document document = documentOf({u"Un sol paràgraf."_s}, {});
    document.cover = FakePng;
    document.coverMimeType = QStringLiteral("image/png");
    // Without chapters there is no heading to recognize the book by, so an edited text keeps the
    // metadata instead of losing it.
    const BookInfo info = LoadedBook(document).infoFor(QStringLiteral("Un sol paràgraf, editat."));
    QCOMPARE(info.title, QStringLiteral("El llibre"));
    QCOMPARE(info.cover, FakePng);
    QCOMPARE(info.coverMimeType, QStringLiteral("image/png"));
    QVERIFY(info.chapters.isEmpty());

    QVERIFY(LoadedBook().isEmpty());
    // Text alone does not make a book: with no metadata, chapters or passages there is nothing to
    // find again.
    QVERIFY(LoadedBook(Document{QStringLiteral("text"), {}, {}, {}, {}, {}, {}, {}, {}}).isEmpty());
    QCOMPARE(LoadedBook().infoFor(QStringLiteral("text")), BookInfo());
}

void TestLoadedBook::readersChaptersFoundAgain_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("epub 3") << "rodoreda.epub" << zipOf(epub3Entries());
    QTest::newRow("epub 2") << "tirant.epub" << zipOf(epub2Entries());
    QTest::newRow("odt") << "solitud.odt" << odt();
    QTest::newRow("docx") << "quadern.docx" << docx();
    QTest::newRow("html") << "quijote.html" << html();
}

void TestLoadedBook::readersChaptersFoundAgain()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing writes out what QFile still buffers; readDocument() opens the file by its path and
    // would otherwise risk seeing only part of it.
    file.close();
    const Result<Document> read = readDocument(file.fileName());
    QVERIFY2(read.ok(), qPrintable(read.error()));
    const Document &document = *read;
    // Without this, a reader that found no chapters would pass the comparisons below with two
    // empty lists.
    QVERIFY(!document.chapters.isEmpty());

    // The text as read gives back the reader's own chapters and metadata.
    const BookInfo info = LoadedBook(document).infoFor(document.text);
    QCOMPARE(info.chapters, document.chapters);
    QCOMPARE(info.title, document.title);
    QCOMPARE(info.author, document.author);
    QCOMPARE(info.language, document.language);
    QCOMPARE(info.cover, document.cover);

    // Text put before the book moves every chapter by its length.
    const QString preface = QStringLiteral("Nota del lector.\r\n");
    const BookInfo moved = LoadedBook(document).infoFor(preface + document.text);
    // Must come before the loop, which indexes both lists: QCOMPARE leaves the test when the sizes
    // differ. The preface ends in a line end, so the first line of the book still starts a line.
    QCOMPARE(moved.chapters.size(), document.chapters.size());
    for (qsizetype i = 0; i < moved.chapters.size(); ++i)
        QCOMPARE(moved.chapters[i].offset, document.chapters[i].offset + preface.size());
}

void TestLoadedBook::passagesFollowTheText_data()
{
    QTest::addColumn<QString>("text"); // the book's text as edited, lines joined by LF
    // Each passage found as "language:its text@position".
    QTest::addColumn<QStringList>("passages");

    // The document: "Diu hello i adéu." / "Després, hello again." with
    // "hello" (en) in the first line and "hello again" (en) in the second.
    QTest::newRow("as read, line ends LF") << u"Diu hello i adéu.\nDesprés, hello again."_s
                                           << QStringList{u"en:hello@4"_s, u"en:hello again@27"_s};
    QTest::newRow("text put in before") << u"Un pròleg.\nDiu hello i adéu.\nDesprés, hello again."_s
                                        << QStringList{u"en:hello@15"_s, u"en:hello again@38"_s};
    // The first passage's word is gone: "hello" of the second line is not
    // taken for it.
    QTest::newRow("first passage rewritten")
        << u"Diu bon dia i adéu.\nDesprés, hello again."_s << QStringList{u"en:hello again@29"_s};
    // A passage of two lines, its line end CR LF in the document.
    QTest::newRow("passage over two lines")
        << u"Diu hello i adéu.\nDesprés, hello again.\nAnd more.\nFi."_s
        << QStringList{u"en:hello@4"_s, u"en:hello again.@27"_s, u"en:And more.@40"_s};
    QTest::newRow("second passage deleted")
        << u"Diu hello i adéu.\nDesprés, res."_s << QStringList{u"en:hello@4"_s};
}

void TestLoadedBook::passagesFollowTheText()
{
    QFETCH(QString, text);
    // The row's text also decides which document is built: only the row with "And more." gets four
    // lines and the longer second passage.
    const bool twoLines = text.contains(u"And more."_s);
    QStringList textLines{u"Diu hello i adéu."_s, u"Després, hello again."_s};
    if (twoLines)
        textLines += {u"And more."_s, u"Fi."_s};
    Document document = documentOf(textLines, {});
    // Position, length and language. The first line has 17 characters and a CR LF, so the second
    // starts at 19 and "hello again" nine later, at 28. The long passage is "hello again." (12),
    // the line end (2) and "And more." (9); it is expected back as two passages, one for each
    // line.
    document.passages = {{4, 5, u"en"_s}, {28, twoLines ? 12 + 2 + 9 : 11, u"en"_s}};
    // Guards the positions written by hand above: if the sample lines change, this fails before
    // the search is blamed.
    QCOMPARE(document.text.mid(28, 11), u"hello again"_s);
    const LoadedBook book(document);
    QVERIFY(!book.isEmpty());
    QStringList found;
    for (const LanguagePassage &passage : book.infoFor(text).passages)
        found.append(passage.language + u':' + text.mid(passage.position, passage.length) + u'@' +
                     QString::number(passage.position));
    QTEST(found, "passages");
}

void TestLoadedBook::thousandsOfChapters_data()
{
    QTest::addColumn<int>("chapters");
    // Keeps the headings whose index is a multiple of this number; 0 keeps none that way and
    // leaves the choice to keepLast.
    QTest::addColumn<int>("keptEvery");
    QTest::addColumn<bool>("keepLast");
    // Each heading missing from the text used to cost a search of the whole
    // text: hours for these, where a blink is enough.
    QTest::newRow("one heading in a hundred kept") << 20000 << 100 << false;
    // The worst case for a search that starts over each time: 19999 headings are missing, and the
    // one that remains lies at the end of more than eight million characters.
    QTest::newRow("only the last heading kept") << 20000 << 0 << true;
}

void TestLoadedBook::thousandsOfChapters()
{
    QFETCH(int, chapters);
    QFETCH(int, keptEvery);
    QFETCH(bool, keepLast);

    // Numbered headings ("17.") over paragraphs of a few hundred characters
    // that mention other chapters' numbers; in the current text the headings
    // not kept were rewritten.
    const QString paragraph =
        QStringLiteral("Com diu el capítol 12. i repeteix el 1., la plaça era plena de gent que "
                       "esperava el tren de les set; ningú no sabia per què s'havia aturat. ")
            .repeated(3);
    Document document;
    QString current;
    QList<Chapter> expected;
    for (int i = 0; i < chapters; ++i) {
        const QString heading = QStringLiteral("%1.").arg(i + 1);
        const QString title = QStringLiteral("ch%1").arg(i + 1);
        // The offset is taken before the heading is appended, so it points at the heading's first
        // character. The expected offset in the current text is taken the same way.
        document.chapters.append({title, document.text.size()});
        document.text += heading + QStringLiteral("\r\n") + paragraph + QStringLiteral("\r\n");
        // keptEvery is compared with zero first because the remainder of a division by zero is
        // undefined.
        const bool kept = (keptEvery > 0 && i % keptEvery == 0) || (keepLast && i + 1 == chapters);
        if (kept)
            expected.append({title, current.size()});
        // A rewritten heading has no full stop after its number, "Capítol 17" for "17.", so
        // neither its line nor the paragraph below it can pass for the original.
        current += (kept ? heading : QStringLiteral("Capítol %1").arg(i + 1)) +
                   QStringLiteral("\r\n") + paragraph + QStringLiteral("\r\n");
    }
    const LoadedBook book(document);
    QCOMPARE(book.marks().size(), chapters);
    // Calls the search directly with the marks, so the test covers only finding chapters, not the
    // rest of what infoFor() does.
    const QList<Chapter> found = LoadedBook::findChapters(current, book.marks());
    // Comparing the sizes first gives a readable failure: how many chapters were found against 200
    // or 1 expected.
    QCOMPARE(found.size(), expected.size());
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(TestLoadedBook)
#include "tst_loadedbook.moc"
