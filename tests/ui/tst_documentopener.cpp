// SPDX-License-Identifier: GPL-3.0-or-later
// Opening documents on its own: a text box, a name box and an Open button,
// real files in a temporary folder, the boxes answered through their hook.

#include "i18n/coretranslator.h"
#include "ui/documentopener.h"
#include "ui/interfacelanguages.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrano;

namespace {

// A text of a few dozen sentences, so that a book is told from another text.
QByteArray bookBytes()
{
    // Forty sentences, numbered 0 to 39, come to 1990 ASCII bytes. Against that length the 8
    // characters of " Afegit." in nameFollowsTheBook() are a small edit.
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += "La frase " + QByteArray::number(i) + " del llibre parla del tren de les set. ";
    return text;
}

// The window's parts the opener works on.
struct Parts
{
    // Declared first because members are built in order: the three widgets below take it as their
    // parent, and it deletes them.
    QWidget window;
    QPlainTextEdit *textBox = new QPlainTextEdit(&window);
    QLineEdit *nameBox = new QLineEdit(u"sensenom"_s, &window);
    QPushButton *openButton = new QPushButton(u"Obrir"_s, &window);
    // Last, so that the widget pointers are set when it gets them, and so that it is destroyed
    // before the window and its children.
    DocumentOpener opener{&window, textBox, nameBox, openButton};
};

} // namespace

// Each test slot builds its own Parts, drives the opener through a call or through events, then
// checks the widgets and the collected messages. A slot ending in _data runs first and fills the
// table whose rows the slot of the same name goes through one by one. The folder and the message
// list are shared through members, so init() renews them before every row.
class TestDocumentOpener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openForConversion_data();
    void openForConversion();
    void nameFollowsTheBook_data();
    void nameFollowsTheBook();
    void fileDrag_data();
    void fileDrag();
    void severalFilesAreQueued_data();
    void severalFilesAreQueued();

private:
    QString file(const QString &name, const QByteArray &bytes);

    // Held by pointer so that init() can swap in a new folder; the old one is deleted with its
    // files.
    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_boxes;
};

void TestDocumentOpener::initTestCase()
{
    // The window's and the conversion's texts as the Catalan window shows
    // them; the source texts are English.
    QVERIFY(veltrano::installWindowTranslator(QStringLiteral("ca")));
    QVERIFY(veltrano::installCoreTranslator(QStringLiteral("ca")));
    // The hook captures this and is not taken back, so the test object must live as long as boxes
    // can come; main() keeps it until the run is over.
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_boxes << text;
    });
}

void TestDocumentOpener::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // A message left from one row would be counted in the next, where openForConversion() expects
    // exactly one or none.
    m_boxes.clear();
}

QString TestDocumentOpener::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_folder->filePath(name);
    QFile out(path);
    // QVERIFY returns without a value, which a function giving a QString can't do, so a failed
    // open ends the whole run.
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The bytes may still be buffered here; out flushes and closes as it goes out of scope, so the
    // file is complete when the caller gets the path.
    out.write(bytes);
    return path;
}

void TestDocumentOpener::openForConversion_data()
{
    // text and fileName are what the two boxes hold afterwards; error is empty for an opened file,
    // otherwise a part of the message. The binary row passes its length, 12, because a plain
    // literal would be cut at its first zero byte.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("error");
    // Just the last suffix goes: "el meu llibre.v1.veltrano" leaves "el meu llibre.v1". The bytes
    // C3 B2 are "ò" in UTF-8.
    QTest::newRow("text") << "el meu llibre.v1.veltrano" << QByteArray("Hola. Aix\xC3\xB2 va.")
                          << true << QString::fromUtf8("Hola. Això va.") << "el meu llibre.v1"
                          << "";
    // Cleaned as Open cleans it: a word cut at a line's end is joined.
    QTest::newRow("hyphenated") << "prova.veltrano" << QByteArray("Una pro-\r\n  va.") << true
                                << "Una prova."
                                << "prova"
                                << "";
    // With nothing before the suffix the name box ends up empty; it doesn't keep "sensenom".
    QTest::newRow("no name") << ".veltrano" << QByteArray("Text sense nom.") << true
                             << "Text sense nom."
                             << ""
                             << "";
    // Nobody is there to be asked: a binary file is refused.
    QTest::newRow("binary") << "programa.veltrano" << QByteArray("ELF\x02\x01\x01\0\0\0\0 x", 12)
                            << false << "abans"
                            << "sensenom"
                            << "no és un text";
    // An empty name tells the test to use a path where nothing was written.
    QTest::newRow("missing") << "" << QByteArray() << false << "abans"
                             << "sensenom"
                             << "Cannot open file";
}

void TestDocumentOpener::openForConversion()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opened);
    QFETCH(QString, text);
    QFETCH(QString, fileName);
    QFETCH(QString, error);

    Parts parts;
    // setPlainText() clears the undo history, so the undo() further down can only take back what
    // the opener did.
    parts.textBox->setPlainText(u"abans"_s);
    const QString path =
        name.isEmpty() ? m_folder->filePath(u"absent.veltrano"_s) : file(name, bytes);
    QCOMPARE(parts.opener.openForConversion(path), opened);
    QCOMPARE(parts.textBox->toPlainText(), text);
    QCOMPARE(parts.nameBox->text(), fileName);
    QCOMPARE(parts.opener.lastFileFolder(), opened ? m_folder->path() : QString());
    QCOMPARE(parts.opener.bookPath(), opened ? path : QString());
    if (error.isEmpty()) {
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0)));
        // What the box held comes back with one undo.
        parts.textBox->undo();
        QCOMPARE(parts.textBox->toPlainText(), u"abans"_s);
    } else {
        // Comes before first(), which needs a list with something in it: a failing QCOMPARE leaves
        // the function.
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes.first().contains(error), qPrintable(m_boxes.first()));
    }
}

void TestDocumentOpener::nameFollowsTheBook_data()
{
    // An empty replacement stands for the small edit. bookKept tells whether bookPath() survives
    // the change; a typed name stays in both cases.
    QTest::addColumn<bool>("nameTyped");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("bookKept");
    QTest::addColumn<QString>("name");
    QTest::newRow("small edit") << false << "" << true << "llibre";
    QTest::newRow("other text") << false << "Una altra cosa." << false << "sensenom";
    // The user's own name stays, whatever text comes.
    QTest::newRow("other text, name typed") << true << "Una altra cosa." << false << "meu";
    QTest::newRow("small edit, name typed") << true << "" << true << "meu";
}

void TestDocumentOpener::nameFollowsTheBook()
{
    QFETCH(bool, nameTyped);
    QFETCH(QString, replacement);
    QFETCH(bool, bookKept);
    QFETCH(QString, name);

    Parts parts;
    const QString path = file(u"llibre.txt"_s, bookBytes());
    parts.opener.openDocument(path);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0)));
    QCOMPARE(parts.nameBox->text(), u"llibre"_s);
    QCOMPARE(parts.opener.bookPath(), path);
    if (nameTyped) {
        // Typed over the selection, "meu" replaces "llibre" as a user's keys would: key input also
        // emits textEdited, which setText() doesn't.
        parts.nameBox->selectAll();
        QTest::keyClicks(parts.nameBox, u"meu"_s);
    }
    if (replacement.isEmpty()) {
        parts.textBox->moveCursor(QTextCursor::End);
        parts.textBox->insertPlainText(u" Afegit."_s);
    } else {
        // Pasted over everything: looked at as it happens.
        parts.textBox->selectAll();
        parts.textBox->insertPlainText(replacement);
    }
    // Small edits are looked at when a conversion starts.
    parts.opener.checkBookStillHeld();
    QCOMPARE(parts.opener.bookPath(), bookKept ? path : QString());
    QCOMPARE(parts.nameBox->text(), name);
}

void TestDocumentOpener::fileDrag_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("openEnabled");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("local file") << false << true << true << true;
    // The web address comes first in the list, so taking the first URL whatever it is would fail
    // here.
    QTest::newRow("web address, then a file") << true << true << true << true;
    QTest::newRow("web address only") << true << false << true << false;
    QTest::newRow("plain text") << false << false << true << false;
    // While reading aloud or converting, Open is off and so are drops.
    QTest::newRow("local file, Open off") << false << true << false << false;
}

void TestDocumentOpener::fileDrag()
{
    QFETCH(bool, web);
    QFETCH(bool, local);
    QFETCH(bool, openEnabled);
    QFETCH(bool, accepted);

    Parts parts;
    parts.textBox->setPlainText(u"abans"_s);
    parts.openButton->setEnabled(openEnabled);
    QMimeData mime;
    QList<QUrl> urls;
    if (web)
        urls << QUrl(u"https://veltrano.example.org/llibre.txt"_s);
    if (local)
        urls << QUrl::fromLocalFile(file(u"llibre.txt"_s, "El llibre sencer."));
    if (urls.isEmpty())
        mime.setText(u"un text"_s);
    else
        mime.setUrls(urls);
    // The data alone decides here: with Open off the path is still found, and it is the events
    // below that are refused.
    QCOMPARE(DocumentOpener::draggedFile(&mime), local ? urls.last().toLocalFile() : QString());

    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so an accepted event can only be the opener's doing.
    enter.setAccepted(false);
    parts.opener.acceptFileDrag(&enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (!local)
        return;

    // Dropped on the text box, the file opens once the drop is over, as a
    // document, not as its path.
    QWidget *viewport = parts.textBox->viewport();
    // Drags over a QPlainTextEdit arrive at its viewport, so the events go there, in the order
    // enter, move, drop. sendEvent() delivers them at once, so the accepted flag can be read
    // straight after.
    QDragEnterEvent boxEnter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &boxEnter);
    QCOMPARE(boxEnter.isAccepted(), accepted);
    QDragMoveEvent move(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    QCOMPARE(parts.textBox->toPlainText(), u"abans"_s);
    // Runs the opening that the drop left pending. With Open off the text stays "abans", and the
    // path isn't inserted either.
    QCoreApplication::processEvents();
    QCOMPARE(parts.textBox->toPlainText(), accepted ? u"El llibre sencer."_s : u"abans"_s);
    QCOMPARE(parts.nameBox->text(), accepted ? u"llibre"_s : u"sensenom"_s);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0)));
}

void TestDocumentOpener::severalFilesAreQueued_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("dropped") << true;
    QTest::newRow("chosen in Open") << false;
}

// Several files dropped or chosen together are queued for conversion, in
// their order; the box keeps its text until the queue loads each one.
void TestDocumentOpener::severalFilesAreQueued()
{
    QFETCH(bool, dropped);
    Parts parts;
    parts.textBox->setPlainText(u"abans"_s);
    // In alphabetical order "dos.txt" would come first, so the comparisons below also catch a list
    // that has been sorted.
    const QStringList paths{file(u"u.txt"_s, "Un."), file(u"dos.txt"_s, "Dos.")};
    QSignalSpy queued(&parts.opener, &DocumentOpener::booksQueued);
    if (dropped) {
        QMimeData mime;
        // The web address between the two files must drop out without disturbing their order.
        mime.setUrls({QUrl::fromLocalFile(paths[0]), QUrl(u"https://veltrano.example.org/"_s),
                      QUrl::fromLocalFile(paths[1])});
        QCOMPARE(DocumentOpener::draggedFiles(&mime), paths);
        QWidget *viewport = parts.textBox->viewport();
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
        QCoreApplication::processEvents();
    } else {
        // The hook answers in place of the file dialog, one path per line. It holds paths by
        // reference, so it is cleared before this function ends.
        DocumentOpener::setOpenFileHook([&paths](QWidget *) { return paths.join(u'\n'); });
        parts.opener.openFile();
        DocumentOpener::setOpenFileHook({});
    }
    // One signal carries the whole list, not one signal per file.
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().first().toStringList(), paths);
    QCOMPARE(parts.textBox->toPlainText(), u"abans"_s);

    // The queue then loads each as Open would, without a question.
    QCOMPARE(parts.opener.openBookForConversion(paths[1]), QString());
    QCOMPARE(parts.textBox->toPlainText(), u"Dos."_s);
    QCOMPARE(parts.nameBox->text(), u"dos"_s);
    // openBookForConversion() gives back an empty string on success and an error text otherwise,
    // here for 64 zero bytes and then for a file that was never written.
    QVERIFY(
        !parts.opener.openBookForConversion(file(u"soroll.txt"_s, QByteArray(64, '\0'))).isEmpty());
    QVERIFY(!parts.opener.openBookForConversion(m_folder->filePath(u"cap.txt"_s)).isEmpty());
    // Even after two refusals no box was shown: here the error goes to the caller, whereas
    // openForConversion() shows it.
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0)));
}

int main(int argc, char **argv)
{
    // Widgets need a QApplication, so it comes before the test object and outlives it. qExec()
    // returns 0 when no test failed.
    QApplication app(argc, argv);
    TestDocumentOpener test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentopener.moc"
