// SPDX-License-Identifier: GPL-3.0-or-later
// Documents into the main window: Open of every kind, a file dropped on the
// window or on its text box, a document named on the command line, the
// book's title in the name box, and documents that cannot be read. Real files
// made by the document fixtures in temporary folders; boxes and the open
// dialog answered through their hooks.

#include "conversion/conversiondriver.h"
#include "documents/documentreader.h"
#include "documents/textcleanup.h"
#include "speech/voicefinder.h"
#include "speech/voices.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include "documentfixtures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// One message box as the hook recorded it; the icon tells an error from a plain notice.
struct Box
{
    MessageBox::Icon icon;
    QString text;
};

// Reads the PDF from the source tree, so VELTRANO_SOURCE_DIR has to be set by whoever runs the
// test. The table of rows calls this, so a file that can't be opened ends the run while the rows
// are being made.
QByteArray encryptedPdf()
{
    QFile file(qEnvironmentVariable("VELTRANO_SOURCE_DIR") +
               QStringLiteral("/tests/documents/fixtures/encrypted.pdf"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no encrypted.pdf fixture");
    return file.readAll();
}

// The titles in reading order, for tests where the places of the chapters don't matter.
QStringList chapterTitles(const BookInfo &book)
{
    QStringList titles;
    for (const Chapter &chapter : book.chapters)
        titles << chapter.title;
    return titles;
}

// The line of `text` where each chapter starts, "title@line"; "inside" when
// an offset is not where a line starts.
QStringList chapterLines(const BookInfo &book, const QString &text)
{
    QStringList described;
    for (const Chapter &chapter : book.chapters) {
        // Offset 0 is a line's start by itself; any other offset needs a line break just before
        // it. The offset must lie within the text, or just past its end, for at() to be allowed.
        const bool atLineStart = chapter.offset == 0 || text.at(chapter.offset - 1) == u'\n';
        // The line breaks before the offset give the line's number, counted from 0. In
        // "Escrit.\r\nCapítol u." the chapter has offset 9: the 9 characters before it hold one
        // '\n', the last of them, so the result is "Capítol u@1".
        described << QStringLiteral("%1@%2%3")
                         .arg(chapter.title)
                         .arg(text.left(chapter.offset).count(u'\n'))
                         .arg(atLineStart ? QString() : QStringLiteral(" inside"));
    }
    return described;
}

// Types `text` as a person would, letters outside ASCII too.
void typeText(QWidget *widget, const QString &text)
{
    // The character travels as the text of the key event, so Key_unknown will do for letters such
    // as ç.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Sends a whole drag and drop of `mimeData` to `target` at its middle.
bool dropOn(QWidget *target, QMimeData *mimeData)
{
    // `target` has to be the widget that gets the drag events, which for a text box is its
    // viewport. The events hold a bare pointer to the data, so the caller keeps it alive and still
    // owns it afterwards.
    const QPoint middle = target->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // In a real drag no drop follows a refused enter, so the sequence stops here and tells the
    // caller that nothing was taken.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(middle, Qt::CopyAction, mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

// Each test builds its own MainWindow and drives it through its widgets. The hooks set once in
// initTestCase() link the window to the test object: boxes end up in m_boxes, and the open dialog
// is answered with m_fileToOpen.
class TestDocumentWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Runs after each row, also after one that failed or was skipped.
    void cleanup();

    void openEveryKind_data();
    void openEveryKind();
    void openFiltersInTheUserLanguage_data();
    void openFiltersInTheUserLanguage();
    void titleNamesTheFiles_data();
    void titleNamesTheFiles();
    void unreadableDocumentLeavesTheBox_data();
    void unreadableDocumentLeavesTheBox();
    void dropFile_data();
    void dropFile();
    void droppedTextStillGoesIn();
    void bookFollowsTheEditedText();
    void nameFollowsTheText_data();
    void nameFollowsTheText();
    void anotherBookInTheFolderIsAsked();
    void documentOnTheCommandLineOpensWithoutConverting();
    void documentHandedOverOpens();
    void documentHandedOverDuringAConversionOpensAfterIt();
    void documentLanguageChoosesTheVoice_data();
    void documentLanguageChoosesTheVoice();

private:
    QString write(const QString &fileName, const QByteArray &bytes);
    // Looks through all descendants for the object name and the type together, so a child of the
    // right name but another class counts as not found. The run ends then, which is why callers
    // use the result without checking for null.
    template <typename T> static T *find(QWidget &window, const char *name)
    {
        auto *child = window.findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    void open(MainWindow &window, const QString &path);

    // Stands in for the user's settings folder during the whole run; init() empties it between
    // rows.
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    // The folder of the current row: documents are written to it, and it is the current directory
    // too.
    std::unique_ptr<QTemporaryDir> m_work;
    QList<Box> m_boxes;
    // The path that the open dialog "returns". The hook reads it at the moment of the click, so it
    // has to be set before.
    QString m_fileToOpen;
};

void TestDocumentWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Set before the first MainWindow is made, so that no window of the test starts from the
    // settings of the person who runs it.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // What a conversion replaces goes to the trash there.
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
    // A fixed locale in place of the machine's own, so that the texts compared below don't depend
    // on where the test runs.
    qputenv("LANG", "C.UTF-8");
    MessageBox::setHook(
        [this](QWidget *, MessageBox::Icon icon, const QString &, const QString &text) {
            m_boxes.append({icon, text});
        });
    // An empty hook takes the place of the beep, so the test makes no such sound.
    MessageBox::setBeepHook([] {});
    // The lambda reads the member through `this` when it is called, so a later change of
    // m_fileToOpen is seen without setting the hook again.
    MainWindow::setOpenFileHook([this](QWidget *) { return m_fileToOpen; });
}

void TestDocumentWindow::init()
{
    // A language chosen in one row could otherwise be remembered for the next window. The removal
    // takes the folder itself as well, so it is made again at once, at the same path that
    // XDG_CONFIG_HOME names.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // A file written under a relative path lands in the row's own folder, where the tests that
    // list the folder would notice it.
    QDir::setCurrent(m_work->path());
    m_boxes.clear();
    m_fileToOpen.clear();
}

void TestDocumentWindow::cleanup()
{
    // The process leaves the folder before it is deleted; otherwise its current directory would no
    // longer exist.
    QDir::setCurrent(QDir::tempPath());
    m_work.reset();
}

QString TestDocumentWindow::write(const QString &fileName, const QByteArray &bytes)
{
    const QString path = m_work->filePath(fileName);
    QFile file(path);
    // A short write, as on a full disk, ends the run too, since a document cut short would make a
    // test fail for the wrong reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestDocumentWindow::open(MainWindow &window, const QString &path)
{
    // The path comes first: the click opens the dialog, and its hook answers with whatever
    // m_fileToOpen holds then.
    m_fileToOpen = path;
    QTest::mouseClick(find<QPushButton>(window, "openButton"), Qt::LeftButton);
}

void TestDocumentWindow::openEveryKind_data()
{
    // `firstLine` is compared with the start of the text, and `chapters` uses the "title@line"
    // form of chapterLines(), with lines counted from 0.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QStringList>("chapters");

    // The name comes from the book's title, not from "rodoreda.epub". The chapter title has no
    // full stop although the line in the text has one, so the two are not the same string.
    QTest::newRow("epub 3") << "rodoreda.epub" << zipOf(epub3Entries()) << "Capítol u."
                            << "La plaça del Diamant"
                            << "Mercè Rodoreda"
                            << QStringList{u"Capítol u@0"_s, u"Capítol dos@4"_s};
    // Two authors become one string with a comma between them.
    QTest::newRow("epub 2") << "tirant.epub" << zipOf(epub2Entries()) << "Pròleg."
                            << "Tirant lo Blanc"
                            << "Joanot Martorell, Martí Joan de Galba"
                            << QStringList{u"Pròleg@0"_s, u"Capítol I@2"_s};
    QTest::newRow("odt") << "solitud.odt" << odt() << "Primera part."
                         << "Solitud"
                         << "Víctor Català"
                         << QStringList{u"Primera part@0"_s, u"Segona part@10"_s};
    QTest::newRow("docx") << "quadern.docx" << docx() << "El quadern gris."
                          << "El quadern gris"
                          << "Josep Pla"
                          << QStringList{u"Primer dia@1"_s, u"Segon dia@7"_s, u"Tercer dia@8"_s};
    // The title reaches the name box with a plain "&", with no HTML entity left in it.
    QTest::newRow("html") << "quijote.html" << html() << "Don Quijote."
                          << "Don Quijote & Sancho"
                          << "Miguel de Cervantes"
                          << QStringList{"Capítulo primero@1", "Capítulo segundo@6"};
    // Tables of contents nested far deeper than a reader could recurse.
    const QByteArray second = "<navPoint><navLabel><text>Segon</text></navLabel>"
                              "<content src=\"dos.xhtml\"/></navPoint>";
    // The first entry holds 100,000 empty ones, each inside the one before. "Segon" comes after
    // all of them are closed, so it is found only if the reader gets through the whole nesting.
    QTest::newRow("epub with an NCX nested deep")
        << "ncx.epub"
        << twoChapterEpub("Llibre", "<navPoint><navLabel><text>Primer</text></navLabel>"
                                    "<content src=\"u.xhtml\"/>" +
                                        QByteArray("<navPoint>").repeated(100'000) +
                                        QByteArray("</navPoint>").repeated(100'000) +
                                        "</navPoint>" + second)
        << "Text u."
        << "Llibre"
        << "" << QStringList{"Primer@0", "Segon@1"};
    // The same trial for the lists of a nav document: 100,000 pairs of <ol><li>, so 200,000
    // elements deep, inside the first item. The NCX is left empty, so the titles have to come from
    // the nav.
    QTest::newRow("epub with nav lists nested deep")
        << "nav.epub"
        << twoChapterEpub("Llibre", QByteArray(),
                          "<li><a href=\"u.xhtml\">Primer</a>" +
                              QByteArray("<ol><li>").repeated(100'000) +
                              QByteArray("</li></ol>").repeated(100'000) +
                              "</li><li><a href=\"dos.xhtml\">Segon</a></li>")
        << "Text u."
        << "Llibre"
        << "" << QStringList{"Primer@0", "Segon@1"};
    // The bytes are empty because the test has writeBookPdf() make this file. The expected start
    // ends in the middle of a sentence, so the paragraph has to go on after it on the same line.
    // The PDF gives no author and no chapters.
    QTest::newRow("pdf") << "llibre.pdf" << QByteArray() << "El primer paràgraf comença aquí i "
                         << "Llibre de prova"
                         << "" << QStringList();
    // "par-", the line break and the two spaces before "tida" become "partida". The other line
    // break stays. With no title in a text file, the name is the file's own.
    QTest::newRow("text") << "nota.txt" << QByteArray("Una nota par-\r\n  tida.\nFi.")
                          << "Una nota partida."
                          << "nota"
                          << "" << QStringList();
}

void TestDocumentWindow::openEveryKind()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstLine);
    QFETCH(QString, name);
    QFETCH(QString, author);
    QFETCH(QStringList, chapters);

    QString path;
    // The suffix decides how the file is made; from here on both kinds are tested alike.
    if (fileName.endsWith(QLatin1String(".pdf"))) {
        path = m_work->filePath(fileName);
        writeBookPdf(path);
    } else {
        path = write(fileName, bytes);
    }
    MainWindow window;
    open(window, path);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));

    // The document's text, cleaned as a loaded text always is.
    const QString text = window.plainText();
    QVERIFY2(text.startsWith(firstLine), qPrintable(text.left(200)));
    // Reads the same file a second time without the window. The text in the box has to equal that
    // result after the joining of hyphenated words, character for character, so nothing may be
    // lost or added on the way into the box.
    const Result<Document> document = readDocument(path);
    QVERIFY(document.ok());
    QCOMPARE(text, joinHyphenatedLines(document->text));
    // No markup: no tag made it into the text.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("<[a-zA-Z/?!]"))));

    // What the name box shows and what the window would name its files after have to agree, so
    // both are checked.
    QCOMPARE(find<QLineEdit>(window, "fileNameEdit")->text(), name);
    QCOMPARE(window.voiceFileName(), name);
    // The voice files of a document go next to it, so opening one moves the output folder.
    QCOMPARE(window.outputFolder(), m_work->path());

    const BookInfo book = window.bookInfo();
    QCOMPARE(book.author, author);
    // The offsets are checked against the text in the box. They have to allow for the characters
    // that joining hyphenated words takes out, or a chapter would be reported as "inside" a line.
    QCOMPARE(chapterLines(book, text), chapters);
    // A text file gives a name but no title: the name box is filled from the file name and the
    // book's title stays empty.
    QCOMPARE(book.title, fileName.endsWith(QLatin1String(".txt")) ? QString() : name);

    // Undo brings back what the box held before, as for a text file.
    const QString help = QStringLiteral("Veltrano.");
    find<QPlainTextEdit>(window, "textEdit")->undo();
    QVERIFY(window.plainText().startsWith(help));
}

void TestDocumentWindow::openFiltersInTheUserLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("epub");
    QTest::addColumn<QString>("last");
    // The patterns are the same in all three languages; just the words around them are translated.
    const QString patterns =
        QStringLiteral("*.epub *.odt *.docx *.html *.htm *.xhtml *.pdf *.txt *.veltrano");
    QTest::newRow("Catalan") << "catalanAction" << u"Tots els documents ("_s + patterns + u")"_s
                             << "Llibres EPUB (*.epub)"
                             << "Tots els fitxers (*)";
    QTest::newRow("Spanish") << "spanishAction" << u"Todos los documentos ("_s + patterns + u")"_s
                             << "Libros EPUB (*.epub)"
                             << "Todos los ficheros (*)";
    QTest::newRow("English") << "englishAction" << u"All documents ("_s + patterns + u")"_s
                             << "EPUB books (*.epub)"
                             << "All files (*)";
}

void TestDocumentWindow::openFiltersInTheUserLanguage()
{
    QFETCH(QString, language);
    MainWindow window;
    // openFilters() is static and takes no language, so the window's language has to be switched
    // before it is called.
    find<QAction>(window, qPrintable(language))->trigger();
    const QStringList filters = MainWindow::openFilters();
    QCOMPARE(filters.size(), 9);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(filters.first(), "all");
    QTEST(filters.at(1), "epub");
    QTEST(filters.last(), "last");
}

void TestDocumentWindow::titleNamesTheFiles_data()
{
    // The title is what the document says, the name what is made of it for use in a path.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");

    QTest::newRow("title as it is") << "pagina.html"
                                    << "El nom del vent"
                                    << "El nom del vent";
    // A slash becomes "-" and a colon " -". The space after the colon stays, so "DC: la" turns
    // into "DC - la".
    QTest::newRow("title made a folder name") << "pagina.html"
                                              << "AC/DC: la història"
                                              << "AC-DC - la història";
    // None of the four characters can be kept, so the file's own name is used, less its last
    // suffix: "pagina.v2.html" gives "pagina.v2".
    QTest::newRow("title with nothing usable") << "pagina.v2.html"
                                               << "?*<>"
                                               << "pagina.v2";
    // An empty <title> counts as none, and the file name is used here too.
    QTest::newRow("no title") << "sense.htm"
                              << ""
                              << "sense";
}

void TestDocumentWindow::titleNamesTheFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QFETCH(QString, name);
    // The title is escaped before it goes into the page. Without that, the "<>" of one row would
    // be read as markup and not as part of the title.
    const QString path =
        write(fileName, QStringLiteral("<html><head><title>%1</title></head><body><p>Hola.</p>"
                                       "</body></html>")
                            .arg(title.toHtmlEscaped())
                            .toUtf8());
    MainWindow window;
    open(window, path);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    // The paragraph alone is the text; the title goes to the name box and isn't read aloud.
    QCOMPARE(window.plainText(), QStringLiteral("Hola."));
    QCOMPARE(find<QLineEdit>(window, "fileNameEdit")->text(), name);
    QCOMPARE(window.voiceFileName(), name);
}

void TestDocumentWindow::unreadableDocumentLeavesTheBox_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");

    // A ZIP archive has its directory at the end, so the first half of one has lost it and can't
    // be read as an archive.
    const QByteArray epub = zipOf(epub3Entries());
    // The message names the file without its folder, in quotation marks that suit the language: «
    // » in Catalan and Spanish, “ ” in English.
    QTest::newRow("damaged epub, Catalan")
        << "tallat.epub" << epub.left(epub.size() / 2) << "catalanAction"
        << "El document «tallat.epub» està malmès o no és un fitxer EPUB vàlid.";
    QTest::newRow("damaged epub, Spanish")
        << "tallat.epub" << epub.left(epub.size() / 2) << "spanishAction"
        << "El documento «tallat.epub» está dañado o no es un fichero EPUB válido.";
    QTest::newRow("encrypted pdf, English")
        << "secret.pdf" << encryptedPdf() << "englishAction"
        << "The document “secret.pdf” is protected by a password or encrypted and cannot be "
           "read.";
    QTest::newRow("encrypted pdf, Catalan")
        << "secret.pdf" << encryptedPdf() << "catalanAction"
        << "El document «secret.pdf» està protegit amb contrasenya o xifrat i no es pot llegir.";
    // The archive and its XML are in order, but the text element is empty. This gets a message of
    // its own, different from the one for a damaged file.
    QTest::newRow("odt without text, Spanish")
        << "buit.odt"
        << zipOf(
               {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                {QStringLiteral("content.xml"),
                 R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"><office:body><office:text/></office:body></office:document-content>)"}})
        << "spanishAction"
        << "El documento «buit.odt» no contiene texto para leer.";
}

void TestDocumentWindow::unreadableDocumentLeavesTheBox()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, language);
    QFETCH(QString, message);

    MainWindow window;
    // The language is set before anything is opened, since the message has to come out in the
    // language of that moment.
    find<QAction>(window, qPrintable(language))->trigger();
    // A book opened first: a failed Open keeps it, its name and its chapters.
    open(window, write(QStringLiteral("tirant.epub"), zipOf(epub2Entries())));
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    box->moveCursor(QTextCursor::End);
    // A line typed by hand makes the text differ from the file's, so reading tirant.epub again
    // could not pass for keeping the text.
    box->insertPlainText(QStringLiteral("\nUna línia meva."));
    const QString before = window.plainText();
    // Taken after the typing, so the offsets compared below belong to the edited text.
    const BookInfo bookBefore = window.bookInfo();
    QCOMPARE(bookBefore.chapters.size(), 2);

    // The second file in the folder. Together with tirant.epub it makes the 2 entries that the
    // last check allows.
    open(window, write(fileName, bytes));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Critical);
    QCOMPARE(m_boxes.first().text, message);
    // Text, name and book info are compared whole, which shows that nothing was changed before the
    // document turned out to be unreadable.
    QCOMPARE(window.plainText(), before);
    QCOMPARE(window.voiceFileName(), QStringLiteral("Tirant lo Blanc"));
    QCOMPARE(window.bookInfo(), bookBefore);
    // Reading wrote nothing.
    QCOMPARE(QDir(m_work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

void TestDocumentWindow::dropFile_data()
{
    // A drop may land on any widget of the window, not just on the one that shows the text.
    QTest::addColumn<QString>("target");
    QTest::newRow("on the text box") << "textEdit";
    QTest::newRow("on a button") << "speakButton";
}

void TestDocumentWindow::dropFile()
{
    QFETCH(QString, target);
    const QString path = write(QStringLiteral("tirant.epub"), zipOf(epub2Entries()));
    MainWindow window;
    window.show();
    // The window is shown and the test waits for it, so that the drop goes to widgets that have
    // their real size.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *widget = find<QWidget>(window, qPrintable(target));
    // A text box gets its drags at the viewport, a button gets them itself, so only the first
    // needs another target.
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
        widget = box->viewport();

    auto *mimeData = new QMimeData;
    mimeData->setUrls({QUrl::fromLocalFile(path)});
    // File managers send the path as text too; it must not go in as text.
    mimeData->setText(QUrl::fromLocalFile(path).toString());
    // The data belongs to the test, not to the events, and is used for both drops; the pointer
    // deletes it at the end, also when a check returns early.
    std::unique_ptr<QMimeData> owner(mimeData);
    QVERIFY(dropOn(widget, mimeData));
    // The document may appear after the drop has returned, so this keeps the event loop running
    // until the text is there or the time is up.
    QTRY_VERIFY2(window.plainText().startsWith(QStringLiteral("Pròleg.\r\nMolt excel·lent")),
                 qPrintable(window.plainText().left(200)));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    QVERIFY(!window.plainText().contains(QLatin1String("file:")));
    QCOMPARE(window.voiceFileName(), QStringLiteral("Tirant lo Blanc"));
    QCOMPARE(chapterTitles(window.bookInfo()), (QStringList{u"Pròleg"_s, u"Capítol I"_s}));

    // A damaged file dropped: the box says so and the text stays.
    const QString before = window.plainText();
    // Six bytes that are no whole archive. Just the addresses are replaced: the text in the data
    // still names tirant.epub, so a box about mal.epub shows that the address was followed.
    mimeData->setUrls({QUrl::fromLocalFile(write(QStringLiteral("mal.epub"), "PK\x03\x04xx"))});
    QVERIFY(dropOn(widget, mimeData));
    // The box may come after the drop as well, so this waits for it. The text is compared
    // afterwards, when the failure has been dealt with.
    QTRY_COMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().text.contains(QLatin1String("mal.epub")),
             qPrintable(m_boxes.first().text));
    QCOMPARE(window.plainText(), before);
}

void TestDocumentWindow::droppedTextStillGoesIn()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    box->setPlainText(QStringLiteral("Abans."));
    // Kept to show that plain text going in is an edit and doesn't rename anything.
    const QString nameBefore = window.voiceFileName();
    QMimeData mimeData;
    mimeData.setText(QStringLiteral("Text deixat anar."));
    // The result of the drop is judged by the text. Where the words land depends on the layout, so
    // the checks ask whether they are there and not at which place.
    dropOn(box->viewport(), &mimeData);
    QVERIFY2(window.plainText().contains(QLatin1String("Text deixat anar.")),
             qPrintable(window.plainText()));
    QVERIFY(window.plainText().contains(QLatin1String("Abans.")));
    QCOMPARE(window.voiceFileName(), nameBefore);
    QVERIFY(m_boxes.isEmpty());

    // A web address is text too: it goes in, nothing is opened.
    QMimeData link;
    // The address ends in ".epub" but is not a local file, so there is nothing to open. It is sent
    // as an address and as text, as a browser does.
    link.setUrls({QUrl(QStringLiteral("https://example.org/llibre.epub"))});
    link.setText(QStringLiteral("https://example.org/llibre.epub"));
    dropOn(box->viewport(), &link);
    QVERIFY(window.plainText().contains(QLatin1String("https://example.org/llibre.epub")));
    QVERIFY(m_boxes.isEmpty());
}

void TestDocumentWindow::bookFollowsTheEditedText()
{
    MainWindow window;
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    // A typed text has no book.
    box->setPlainText(QStringLiteral("Escrit a mà.\nCapítol u."));
    // A line that reads like a chapter heading doesn't make a book: chapters come with an opened
    // document and are not looked for in typed text.
    QCOMPARE(window.bookInfo(), BookInfo());

    open(window, write(QStringLiteral("rodoreda.epub"), zipOf(epub3Entries())));
    QCOMPARE(chapterLines(window.bookInfo(), window.plainText()),
             (QStringList{u"Capítol u@0"_s, u"Capítol dos@4"_s}));

    // Typed before the first chapter, and inside the first one.
    box->moveCursor(QTextCursor::Start);
    // One more line above the first chapter moves both chapters down by one.
    box->insertPlainText(QStringLiteral("Una dedicatòria.\n"));
    // Blocks count from 0, and the first chapter now starts at block 1, so block 3 lies inside it.
    // The line added there moves the second chapter alone: 0 + 1 = 1 for the first, 4 + 1 + 1 = 6
    // for the second.
    QTextCursor cursor(box->document()->findBlockByNumber(3));
    cursor.insertText(QStringLiteral("Afegit dins el capítol.\n"));
    QCOMPARE(chapterLines(window.bookInfo(), window.plainText()),
             (QStringList{u"Capítol u@1"_s, u"Capítol dos@6"_s}));
    // Edits of this size move the chapters but don't take the title away.
    QCOMPARE(window.bookInfo().title, QStringLiteral("La plaça del Diamant"));

    // The second heading deleted: one chapter left.
    cursor = QTextCursor(box->document()->findBlockByNumber(6));
    // Block 6 is the heading of "Capítol dos", the line that the check above has just found. With
    // the heading gone its chapter goes too, and the first one keeps its place.
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    QCOMPARE(chapterLines(window.bookInfo(), window.plainText()), QStringList{u"Capítol u@1"_s});

    // Everything typed over: no book any more, though a line of it is a heading.
    box->selectAll();
    // Replaces the selection in one edit. The new text has the line "Capítol u." just as the book
    // had, so one matching heading must not be enough to keep the book.
    box->insertPlainText(QStringLiteral("Capítol u.\nUn altre text."));
    QCOMPARE(window.bookInfo(), BookInfo());

    // A text file opened after a book has no book either.
    open(window, write(QStringLiteral("nota.txt"), "Capítol u.\r\nNota."));
    QCOMPARE(window.bookInfo(), BookInfo());
    // The name follows the new file, even though the text before it had no book any more.
    QCOMPARE(window.voiceFileName(), QStringLiteral("nota"));
}

void TestDocumentWindow::nameFollowsTheText_data()
{
    // `action` picks a branch of the test, and `name` is what the name box has to show after it.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::newRow("a recipe pasted over the book") << "paste"
                                                   << "sensenom";
    QTest::newRow("words typed inside the book") << "type"
                                                 << "La plaça del Diamant";
    // The book is kept however much is added after it: what counts is that its own text is still
    // there.
    QTest::newRow("the book with a long text added") << "append"
                                                     << "La plaça del Diamant";
    // Undoing the opening takes the book's name away along with its text.
    QTest::newRow("undo back to the text before the book") << "undo"
                                                           << "sensenom";
    QTest::newRow("the user's own name, then a recipe pasted") << "own name"
                                                               << "receptes";
}

void TestDocumentWindow::nameFollowsTheText()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    MainWindow window;
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    auto *nameBox = find<QLineEdit>(window, "fileNameEdit");
    // setPlainText() starts a new undo history, so the opening is the one step that Ctrl+Z can
    // take back, and this note is what comes to light.
    box->setPlainText(QStringLiteral("Una nota escrita a mà abans d'obrir cap llibre."));
    open(window, write(QStringLiteral("rodoreda.epub"), zipOf(epub3Entries())));
    QCOMPARE(window.voiceFileName(), QStringLiteral("La plaça del Diamant"));

    const QString recipe = QStringLiteral(
        "Bateu dos ous amb el sucre fins que blanquegin.\nAfegiu-hi la farina a poc a poc.\n"
        "Coeu-ho vint minuts al forn ben calent.\n");
    // Both actions paste the same recipe; "own name" types a name first, which then has to survive
    // the loss of the book.
    if (action == QLatin1String("paste") || action == QLatin1String("own name")) {
        if (action == QLatin1String("own name")) {
            nameBox->selectAll();
            QTest::keyClicks(nameBox, QStringLiteral("receptes"));
        }
        box->selectAll();
        box->insertPlainText(recipe);
    } else if (action == QLatin1String("type")) {
        // Block 1 is the line after the heading in block 0, so the words go inside the first
        // chapter and leave its heading alone.
        QTextCursor cursor(box->document()->findBlockByNumber(1));
        cursor.insertText(QStringLiteral("Una frase nova dins el capítol. "));
    } else if (action == QLatin1String("append")) {
        box->moveCursor(QTextCursor::End);
        // Twenty copies of three lines, 60 lines in all, with a line break first so that they
        // don't run on from the book's last line.
        box->insertPlainText(QStringLiteral("\n") + recipe.repeated(20));
    } else if (action == QLatin1String("undo")) {
        box->setFocus();
        // Sent as the key a user would press. A single step has to bring the note back, so the
        // opening may not be spread over several undo steps.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(box->toPlainText().startsWith(QStringLiteral("Una nota escrita")));
    }
    QCOMPARE(nameBox->text(), name);
    QCOMPARE(window.voiceFileName(), name);
    // Title and name go together: the title is empty in exactly the rows where the name is no
    // longer the book's, "receptes" among them.
    QCOMPARE(window.bookInfo().title.isEmpty(), name != QStringLiteral("La plaça del Diamant"));
}

void TestDocumentWindow::anotherBookInTheFolderIsAsked()
{
    QStringList questions;
    bool answer = false;
    // The hook refers to the two local variables, so a later change of `answer` counts at the next
    // question. For the same reason it has to be taken away before this function ends.
    MessageBox::setQuestionHook([&](QWidget *, const QString &, const QString &text) {
        questions << text;
        return answer;
    });
    MainWindow window;
    auto *box = find<QPlainTextEdit>(window, "textEdit");
    auto *nameBox = find<QLineEdit>(window, "fileNameEdit");
    auto *wavButton = find<QPushButton>(window, "wavButton");
    open(window, write(QStringLiteral("rodoreda.epub"), zipOf(epub3Entries())));
    // Nothing waits after the click: the files are looked for at once, so the click has to return
    // with the conversion done.
    QTest::mouseClick(wavButton, Qt::LeftButton);
    const QString folder = m_work->filePath(QStringLiteral("La plaça del Diamant"));
    const QDir dir(folder);
    // Sorted by name, so that the later listings can be compared with it entry by entry.
    const QStringList book = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY2(book.contains(QStringLiteral("La plaça del Diamant0001.wav")),
             qPrintable(book.join(u',')));
    // The folder was new, so there was nothing to ask about.
    QVERIFY(questions.isEmpty());
    // The times, together with the list of names, show whether a file was written again under the
    // same name.
    QMap<QString, QDateTime> times;
    for (const QString &file : book)
        times.insert(file, QFileInfo(dir.filePath(file)).lastModified());

    // A recipe pasted over the book, and the book's name typed back by hand.
    box->selectAll();
    box->insertPlainText(QStringLiteral("Bateu dos ous amb el sucre.\nAfegiu-hi la farina.\n"));
    nameBox->selectAll();
    // The name has a ç, so it is typed with typeText(). It is the book's name again but the text
    // is not the book, and that makes the window ask.
    typeText(nameBox, QStringLiteral("La plaça del Diamant"));
    QTest::mouseClick(wavButton, Qt::LeftButton);
    QCOMPARE(questions.size(), 1);
    // The question has to name the folder as the system writes paths, and the book that would be
    // replaced.
    QVERIFY2(questions[0].contains(QDir::toNativeSeparators(folder)) &&
                 questions[0].contains(QStringLiteral("La plaça del Diamant")),
             qPrintable(questions[0]));
    // No leaves every file as it was.
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name), book);
    for (const QString &file : book)
        QCOMPARE(QFileInfo(dir.filePath(file)).lastModified(), times.value(file));

    // Yes: the book goes to the trash, the recipe takes the folder.
    answer = true;
    // The same click again: the earlier "no" isn't remembered, so a second question comes.
    QTest::mouseClick(wavButton, Qt::LeftButton);
    QCOMPARE(questions.size(), 2);
    // The whole list is compared, so no file of the book may be left among the recipe's.
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name),
             QStringList({"La plaça del Diamant.m3u8", "La plaça del Diamant0001.wav"}));
    // The file has the same name as one of the book's, so only its later time shows that it is the
    // recipe's.
    QVERIFY(QFileInfo(dir.filePath("La plaça del Diamant0001.wav")).lastModified() >
            times.value(QStringLiteral("La plaça del Diamant0001.wav")));
    // Takes the hook away while the variables it refers to still exist, so no later test can call
    // it.
    MessageBox::setQuestionHook({});
}

void TestDocumentWindow::documentOnTheCommandLineOpensWithoutConverting()
{
    // A folder apart from the current directory, so the check of the output folder below can tell
    // the document's folder from the one the program runs in.
    QTemporaryDir books;
    const QString path = books.filePath(QStringLiteral("rodoreda.epub"));
    {
        // The inner block closes the file, which brings all its bytes to the disk before the
        // window reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zipOf(epub3Entries()));
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The file is handed in before the timer starts, so it is known when the startup work runs.
    window.setCommandLineFile(path);
    window.startupTimer()->start();
    // Runs the event loop until the timer has fired; nothing below waits any more, so the document
    // has to be open by then.
    QTRY_VERIFY(!window.startupTimer()->isActive());

    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    QVERIFY(!window.automaticMode());
    QVERIFY(window.isVisible());
    // Here -1 means that nobody has asked the program to end: the window stays open for the user.
    QCOMPARE(window.requestedExitCode(), -1);
    // plainText() separates lines with "\r\n", so the expected text has both characters.
    QVERIFY(window.plainText().startsWith(QStringLiteral("Capítol u.\r\n")));
    QCOMPARE(window.voiceFileName(), QStringLiteral("La plaça del Diamant"));
    QCOMPARE(window.outputFolder(), books.path());
    QCOMPARE(chapterTitles(window.bookInfo()), (QStringList{u"Capítol u"_s, u"Capítol dos"_s}));
    // Nothing converted: the folder holds the book alone.
    QCOMPARE(QDir(books.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("rodoreda.epub")});
}

void TestDocumentWindow::documentHandedOverOpens()
{
    // A second copy of the program hands the running one a document.
    const QString path = write(QStringLiteral("tirant.epub"), zipOf(epub2Entries()));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.handOver(path);
    // The document may open after handOver() has returned, so the event loop runs until its text
    // appears.
    QTRY_VERIFY2(window.plainText().startsWith(QStringLiteral("Pròleg.\r\n")),
                 qPrintable(window.plainText().left(100)));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    QCOMPARE(window.voiceFileName(), QStringLiteral("Tirant lo Blanc"));
    // An idle window opens the document and leaves nothing in the queue.
    QVERIFY(window.waitingFiles().isEmpty());
    QVERIFY(!window.automaticMode());
    // The folder still holds the document alone, so handing it over started no conversion.
    QCOMPARE(QDir(m_work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("tirant.epub")});
}

void TestDocumentWindow::documentHandedOverDuringAConversionOpensAfterIt()
{
    const QString book = write(QStringLiteral("conte.veltrano"), "Hola. Bon dia.");
    const QString document = write(QStringLiteral("rodoreda.epub"), zipOf(epub3Entries()));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The driver is found by its type among the window's children. Its started() signal gives the
    // moment when a conversion is surely under way.
    auto *driver = window.findChild<ConversionDriver *>();
    QVERIFY(driver);
    // Handed over while the .veltrano file given on the command line converts.
    QObject::connect(driver, &ConversionDriver::started, &window,
                     [&] { window.handOver(document); });
    // The signal is connected before the timer starts, so the start of the conversion can't be
    // missed.
    window.setCommandLineFile(book);
    window.startupTimer()->start();
    // A real conversion runs first, so the wait is up to 120,000 ms, two minutes. The EPUB's text
    // in the box is the sign that the document's turn has come.
    QTRY_VERIFY_WITH_TIMEOUT(window.plainText().startsWith(QStringLiteral("Capítol u.\r\n")),
                             120000);

    // The conversion was done whole, and the program did not end after it.
    QVERIFY(QFileInfo::exists(m_work->filePath(QStringLiteral("conte/conte0001.mp3"))));
    // One notice and no error: the box about the finished conversion, with nothing said about the
    // document that waited.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Information);
    QVERIFY(window.isVisible());
    // The run began in the way that would end the program, but the document handed over keeps the
    // window open, and its mode and exit code are those of normal use.
    QVERIFY(!window.automaticMode());
    QCOMPARE(window.requestedExitCode(), -1);
    QCOMPARE(window.voiceFileName(), QStringLiteral("La plaça del Diamant"));
    // Opened only: no folder for the document.
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("La plaça del Diamant"))));
}

void TestDocumentWindow::documentLanguageChoosesTheVoice_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("language"); // the EPUB's dc:language; empty: a text file
    QTest::addColumn<QString>("voiceBefore"); // a language of the voice chosen before
    QTest::addColumn<QString>("voiceAfter");
    QTest::addColumn<QString>("message"); // in the status bar, in the window's Catalan

    // The book says "es-ES" and the message "es": the region is dropped when a voice is looked
    // for. %1 stands for the voice's description, which depends on the machine and is filled in by
    // the test.
    QTest::newRow("Spanish book over a Catalan voice")
        << "llibre.epub" << QByteArray("es-ES") << "ca"
        << "es"
        << "El document és en «es»: el llegeix la veu %1.";
    // The voice chosen before already reads the book's language, so nothing changes and the status
    // bar stays empty.
    QTest::newRow("Catalan book over a Catalan voice") << "llibre.epub" << QByteArray("ca") << "ca"
                                                       << "ca" << QString();
    // With no voice for the language, the one chosen before is kept and the status bar tells the
    // user which voice reads.
    QTest::newRow("book in a language without a voice")
        << "llibre.epub" << QByteArray("tlh") << "es"
        << "es"
        << "El document és en «tlh», però no hi ha cap veu instal·lada d'aquesta llengua: "
           "llegeix %1.";
    // A text file names no language, so there is no reason to change the voice or to say anything.
    QTest::newRow("text file") << "llibre.txt" << QByteArray() << "es"
                               << "es" << QString();
}

void TestDocumentWindow::documentLanguageChoosesTheVoice()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, language);
    QFETCH(QString, voiceBefore);
    QFETCH(QString, voiceAfter);
    QFETCH(QString, message);

    // If the voices can't be listed, the empty list makes both searches below fail, and the row is
    // skipped instead of failing.
    const QList<VoiceToken> voices = installedVoices().valueOr({});
    const std::optional<VoiceToken> before = findVoice(voices, voiceBefore);
    const std::optional<VoiceToken> after = findVoice(voices, voiceAfter);
    if (!before || !after)
        QSKIP("the voices of Catalan and Spanish are not installed");

    // The whole content of the text file; a row with a language replaces it with an EPUB.
    QByteArray bytes = "Hola.";
    if (!language.isEmpty()) {
        Entries entries = epub3Entries();
        // The entries are taken by reference, so the change is made in the list that is packed
        // afterwards. In the "ca" row the element is replaced by itself.
        for (auto &[name, part] : entries) {
            if (name.endsWith(QLatin1String(".opf")))
                part.replace("<dc:language>ca</dc:language>",
                             "<dc:language>" + language + "</dc:language>");
        }
        bytes = zipOf(entries);
    }
    MainWindow window;
    auto *voiceCombo = find<QComboBox>(window, "voiceCombo");
    voiceCombo->setCurrentText(before->description);
    // The text is put into the box and Return confirms it, as when a user types the name of a
    // voice.
    QTest::keyClick(voiceCombo, Qt::Key_Return);
    // Makes sure that the starting voice is in place; otherwise a row that expects no change could
    // pass or fail for another reason.
    QCOMPARE(voiceCombo->currentText(), before->description);

    open(window, write(fileName, bytes));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    QCOMPARE(voiceCombo->currentText(), after->description);
    // Without an expected message the status bar has to be empty, so a change that nobody needs to
    // hear of isn't announced.
    QCOMPARE(window.statusBar()->currentMessage(),
             message.isEmpty() ? QString() : message.arg(after->description));
}

// Makes main() with the QApplication that the windows need. The .moc file after it is needed
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
