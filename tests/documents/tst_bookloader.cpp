// SPDX-License-Identifier: GPL-3.0-or-later
// A document made ready to speak, as the window and the command line both
// take it: its hyphenated line ends joined, its chapters placed in the joined
// text, the name its title makes, and whether it is text at all.

#include "documents/bookloader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;

namespace {

// "title: the line it starts" for each chapter of `info` in `text`.
QStringList describe(const BookInfo &info, const QString &text)
{
    // Chapter offsets index the text given here, so an offset off by even a few characters shows
    // up as a clipped line instead of the heading.
    QStringList described;
    for (const Chapter &chapter : info.chapters)
        described.append(chapter.title + QStringLiteral(": ") +
                         text.mid(chapter.offset).section(QStringLiteral("\r\n"), 0, 0));
    return described;
}

// The word is split across two paragraphs between the headings, so joining it removes "-" and CR
// LF, three characters, before the second heading. Its chapter has to move back from 33 to 30 to
// still start at "Segon."
const QByteArray TwoChapterHtml = "<html><head><title>Contes: u/dos</title></head><body>"
                                  "<h1>Primer</h1><p>Una parau-</p><p>la llarga.</p>"
                                  "<h1>Segon</h1><p>Fi.</p></body></html>";

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once per row. Tests
// that need a path make their own temporary directory, so none depends on another or on the order
// they run in.
class TestBookLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadBook_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suggestedName");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QStringList>("chapters");

        QTest::newRow("plain text: hyphen joined, LF made CR LF")
            << QStringLiteral("a.txt") << QByteArray("Una parau-\nla llarga.\nFi.\n")
            << QStringLiteral("Una paraula llarga.\r\nFi.\r\n") << QString() << false
            << QStringList();
        // The literal is broken after \xe7 because a hex escape takes every hex digit that
        // follows, and the next letter, "a", is one.
        QTest::newRow("Windows-1252 text joined")
            << QStringLiteral("b.txt")
            << QByteArray("Un ca\xe7"
                          "a-\r\ndor.\r\n")
            << QStringLiteral("Un caçador.\r\n") << QString() << false << QStringList();
        // The headings gain a full stop in the text but not in the chapter titles. In the
        // suggested name the colon becomes " -" and the slash "-".
        QTest::newRow("web page: title names, chapters in the joined text")
            << QStringLiteral("c.html") << TwoChapterHtml
            << QStringLiteral("Primer.\r\nUna paraula llarga.\r\nSegon.\r\nFi.")
            << QStringLiteral("Contes - u-dos") << false
            << QStringList{QStringLiteral("Primer: Primer."), QStringLiteral("Segon: Segon.")};
        QTest::newRow("title that makes no name")
            << QStringLiteral("d.html")
            << QByteArray("<html><head><title>*?*</title></head><body><p>Hola.</p></body></html>")
            << QStringLiteral("Hola.") << QString() << false << QStringList();
        // The length is given because the bytes hold zeros, at which a plain literal would end.
        // Binary content is no load error: the text comes back one character per byte, with the
        // flag set.
        QTest::newRow("program, not text")
            << QStringLiteral("e.txt") << QByteArray("MZ\x90\0\3\0\0\0\4\0\0\0", 12)
            << QString::fromLatin1("MZ\x90\0\3\0\0\0\4\0\0\0", 12) << QString() << true
            << QStringList();
    }

    void loadBook()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Closing flushes the bytes to disk, which must happen before the loader opens the same
        // path.
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        // The namespace is needed: inside this class a bare loadBook would find the test slot of
        // that name.
        const Result<LoadedText> loaded = veltrano::loadBook(path);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QTEST(loaded->text, "text");
        QTEST(loaded->suggestedName, "suggestedName");
        QTEST(loaded->binary, "binary");
        QTEST(describe(loaded->info, loaded->text), "chapters");
        // The book is the document as read: the joined text is still it.
        QVERIFY(loaded->book.heldBy(loaded->text));
    }

    // A title only a program gave the document names nothing: the caller
    // falls back to the file's name, and the book has no title to tag.
    void placeholderTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("suggestedName");

        QTest::newRow("untitled") << QStringLiteral("Untitled") << QString();
        QTest::newRow("Catalan") << QStringLiteral("Sense títol") << QString();
        QTest::newRow("printed from Word")
            << QStringLiteral("Microsoft Word - x.docx") << QString();
        QTest::newRow("file name") << QStringLiteral("llibre.pdf") << QString();
        QTest::newRow("program") << QStringLiteral("LibreOffice") << QString();
        QTest::newRow("real title")
            << QStringLiteral("Mirall trencat") << QStringLiteral("Mirall trencat");
    }

    // One expected value serves the suggested name, the book information and the metadata alike.
    // That works because the real title in the rows has nothing a file name would have to change.
    void placeholderTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, suggestedName);
        Document document;
        document.text = QStringLiteral("Hola.");
        document.title = title;
        const LoadedText loaded = prepareBook(document);
        QCOMPARE(loaded.suggestedName, suggestedName);
        QCOMPARE(loaded.info.title, suggestedName);
        QCOMPARE(loaded.book.metadata().title, suggestedName);
    }

    // The same rule from a page's title element through the whole load. The name stays empty even
    // though the file is called capitol.html, as the fallback is left to the caller.
    void placeholderTitleOfAPage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("capitol.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Microsoft Word - capitol.docx</title></head>"
                   "<body><p>Hola.</p></body></html>");
        file.close();
        const Result<LoadedText> loaded = veltrano::loadBook(path);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QVERIFY(loaded->suggestedName.isEmpty());
        QVERIFY(loaded->info.title.isEmpty());
    }

    void unreadableFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the path is built and no file is made, so opening it must fail, and the error has
        // to name that path.
        const QString path = dir.filePath(QStringLiteral("missing.txt"));
        const Result<LoadedText> loaded = veltrano::loadBook(path);
        QVERIFY(!loaded.ok());
        QVERIFY2(loaded.error().contains(path), qPrintable(loaded.error()));
    }

    // Interrupted at the n-th time it asks: what was done so far comes back.
    void prepareBookInterrupted_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("chapters");

        QTest::newRow("before the joining")
            << 1 << QStringLiteral("Primer.\r\nUna parau-\r\nla.\r\nSegon.\r\n") << QStringList();
        // The text is already joined but the given offsets still count the unjoined one, where 26
        // would now fall inside "Segon.", so no chapters are returned.
        QTest::newRow("before the chapters")
            << 2 << QStringLiteral("Primer.\r\nUna paraula.\r\nSegon.\r\n") << QStringList();
        // The count is 1 at the first question, so 0 never matches and the work runs to its end.
        QTest::newRow("never") << 0 << QStringLiteral("Primer.\r\nUna paraula.\r\nSegon.\r\n")
                               << QStringList{QStringLiteral("u: Primer."),
                                              QStringLiteral("dos: Segon.")};
    }

    void prepareBookInterrupted()
    {
        QFETCH(int, stopAt);
        Document document;
        document.text = QStringLiteral("Primer.\r\nUna parau-\r\nla.\r\nSegon.\r\n");
        document.title = QStringLiteral("El llibre");
        document.chapters = {{QStringLiteral("u"), 0}, {QStringLiteral("dos"), 26}};
        // Guards the hand-counted offset: the lines before it take 9, 12 and 5 characters with
        // their CR LF. After joining, the chapter belongs at 23.
        QCOMPARE(document.text.mid(26, 6), QStringLiteral("Segon."));
        int asked = 0;
        const LoadedText loaded =
            prepareBook(document, [&asked, stopAt] { return ++asked == stopAt; });
        QTEST(loaded.text, "text");
        QTEST(describe(loaded.info, loaded.text), "chapters");
        // The title is expected in every row, however early the interruption came.
        QCOMPARE(loaded.suggestedName, QStringLiteral("El llibre"));
        QCOMPARE(loaded.book.metadata().title, QStringLiteral("El llibre"));
    }
};

// No GUI application is created, so the tests run without a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestBookLoader)
#include "tst_bookloader.moc"
