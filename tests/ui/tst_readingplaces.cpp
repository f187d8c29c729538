// SPDX-License-Identifier: GPL-3.0-or-later
// The place kept: where reading aloud stopped in a text, found again when
// the text comes back after a restart (a new main window on the same
// configuration folder), from the same file, another file with the same
// text, the file edited, or the text pasted. Real eSpeak NG to the
// PulseAudio null sink of scripts/test-env.sh.
#include "speech/readaloud.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/readaloudcontroller.h"
#include "ui/readingplaces.h"
#include "ui/veltranoapplication.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrano;

// Covers ReadingPlaces at two levels. lookup() and lastDocumentsKept() call its functions directly
// with hand-made places, while the other tests drive real windows through openDocument(), the
// buttons and the clipboard. A first window reads and closes, and a second one must then put its
// caret where the first stopped. What passes between them lies in one configuration folder, which
// init() empties before each test and data row. Those window tests need a voice to reach a
// sentence, so they skip when VELTRANO_TEST_SINK is empty.
Q_DECLARE_METATYPE(veltrano::ReadingPlaces::Place)

namespace {

// Looks a child up by type and object name together. A missing one ends the whole run through
// qFatal, so callers use the result without a null check.
template <typename T> T *find(QWidget &window, const char *name)
{
    T *child = window.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

// A book of paragraphs, one sentence each, every one different; far longer
// than the window shows.
QString book(const QString &word = u"Frase"_s, int count = 300)
{
    // The number is padded to three digits, so up to 999 paragraphs have equal length and "Frase
    // 150 " matches one place. With the word "Frase" a paragraph is 58 units plus two line ends,
    // which puts paragraph 150 at 149 * 60 = 8940.
    QStringList paragraphs;
    for (int i = 1; i <= count; ++i)
        paragraphs << u"%1 %2 del llibre de prova, que es llegeix en veu alta."_s.arg(word).arg(
            i, 3, 10, QLatin1Char('0'));
    return paragraphs.join(u"\n\n"_s) + u'\n';
}

QPlainTextEdit *textBox(MainWindow &window)
{
    return find<QPlainTextEdit>(window, "textEdit");
}

// Counts UTF-16 units from the start of the document, as indexes into toPlainText() do, so the two
// can be compared directly.
int caret(MainWindow &window)
{
    return textBox(window)->textCursor().position();
}

// The caret is on screen, the box scrolled down to it.
bool caretInView(MainWindow &window)
{
    // cursorRect() is in viewport coordinates, so the checks on top and bottom fail for a caret
    // scrolled out of sight. The scroll bar must also have left zero: a place on the first screen
    // would fail here, which is why the tests pick sentences deep in a long book.
    QPlainTextEdit *box = textBox(window);
    const QRect rect = box->cursorRect();
    return box->verticalScrollBar()->value() > 0 && rect.top() >= 0 &&
           rect.bottom() <= box->viewport()->height();
}

} // namespace

// The configuration folder lives as long as this object, while the folder for documents is
// replaced for each test and data row. Windows belong to the test function that opened them, and
// the end of a scope there stands for the end of a run.
class TestReadingPlaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lookup_data();
    void lookup();
    void lastDocumentsKept();

    void placeRestored_data();
    void placeRestored();
    void closedWhileReading();
    void pastedTextFindsItsPlace();

private:
    QString makeFile(const QString &name, const QString &text);
    std::unique_ptr<MainWindow> openWindow();
    // Reads from `from` (a sentence's start) and stops once the voice is
    // there; the caret's place after the stop.
    int readAndStop(MainWindow &window, int from);

    // Named once in the environment, so its path has to stay the same for the whole run; init()
    // empties it and does not replace it.
    QTemporaryDir m_config;
    // Holds the documents a test writes. cleanup() destroys it, which deletes the folder with its
    // files.
    std::unique_ptr<QTemporaryDir> m_work;
    // Texts of the messages reported through the MessageBox hook since init(); placeRestored()
    // requires it to be empty after opening a document.
    QStringList m_errors;
};

void TestReadingPlaces::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Has to come before the first window or stored place, so that places go to the temporary
    // folder and not to the user's own configuration. lastDocumentsKept() checks that they do.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_errors.append(text);
    });
    MessageBox::setBeepHook([] {});
}

void TestReadingPlaces::init()
{
    // The rows of placeRestored() read the same book, so a place left by an earlier row would
    // match by its text and hide a failure. removeRecursively() deletes the folder itself too,
    // hence the mkpath() after it for the path the environment still names.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_errors.clear();
}

void TestReadingPlaces::cleanup()
{
    m_work.reset();
}

// The name may contain folders, which are created first. Opening for writing truncates, so calling
// this again with the same name replaces the text, as placeRestored() does for an edited file. The
// QFile is closed on return, before the caller uses the path.
QString TestReadingPlaces::makeFile(const QString &name, const QString &text)
{
    const QString path = m_work->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Waits for the window to be exposed, because caretInView() depends on real geometry and
// scrolling. A timeout gives only a warning and the test goes on. The caller owns the window and
// ends its life by leaving the scope.
std::unique_ptr<MainWindow> TestReadingPlaces::openWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window is not shown");
    return window;
}

int TestReadingPlaces::readAndStop(MainWindow &window, int from)
{
    QTextCursor cursor = textBox(window)->textCursor();
    cursor.setPosition(from);
    textBox(window)->setTextCursor(cursor);
    // Set up before the click, so that the first sentence cannot be announced unseen.
    QSignalSpy reached(window.readAloud()->reader(), &ReadAloud::sentenceReached);
    QTest::mouseClick(find<QPushButton>(window, "speakButton"), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !reached.isEmpty(); }, 20000))
        return -1;
    QTest::mouseClick(find<QPushButton>(window, "stopButton"), Qt::LeftButton);
    // The speak button being enabled again is taken as the sign that the stop has finished; only
    // then is the caret read. Either timeout gives -1, which cannot equal a real position.
    if (!QTest::qWaitFor([&] { return find<QPushButton>(window, "speakButton")->isEnabled(); },
                         5000))
        return -1;
    return caret(window);
}

// --- the places, without a window --------------------------------------------

void TestReadingPlaces::lookup_data()
{
    // A list of places can be a column because Place is declared as a metatype at the top.
    QTest::addColumn<QList<ReadingPlaces::Place>>("places");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Starts of the sentences: 0, 4, 9, 15 and 20, with a length of 27. "Dos." occurs twice, at 4
    // and 15, so that its words alone do not tell which one was meant.
    const QString text = u"Un. Dos. Tres. Dos. Quatre."_s;
    // The emoji takes units 5 and 6, so position 6 falls between its two halves.
    const QString emoji = u"Hola \U0001F600 adéu."_s;
    using Place = ReadingPlaces::Place;
    // Neither the path nor the text matches, which gives -1.
    QTest::newRow("nothing known")
        << QList<Place>{ReadingPlaces::placeIn(u"/a"_s, u"Un altre."_s, 3)} << u"/b"_s << text
        << -1;
    QTest::newRow("same text, no file")
        << QList<Place>{ReadingPlaces::placeIn(QString(), text, 9)} << QString() << text << 9;
    QTest::newRow("same text from another file")
        << QList<Place>{ReadingPlaces::placeIn(u"/a"_s, text, 9)} << u"/b"_s << text << 9;
    // The entry for /b is newer and has the right path, but its text differs. The match by text
    // wins, so 15 is expected and not 4.
    QTest::newRow("the text's place before the file's")
        << QList<Place>{ReadingPlaces::placeIn(u"/b"_s, u"Un. Dos."_s, 4),
                        ReadingPlaces::placeIn(u"/a"_s, text, 15)}
        << u"/b"_s << text << 15;
    // Both entries hold this text. The list runs from newest to oldest and the first match counts,
    // even though the second has the path asked for.
    QTest::newRow("the newest place of a text")
        << QList<Place>{ReadingPlaces::placeIn(QString(), text, 4),
                        ReadingPlaces::placeIn(u"/a"_s, text, 15)}
        << u"/a"_s << text << 4;
    // "Dos. Quatre." at 15 in the old text, after a sentence more at 21.
    QTest::newRow("edited file, the sentence moved")
        << QList<Place>{ReadingPlaces::placeIn(u"/a"_s, text, 15)} << u"/a"_s
        << (u"Zero. "_s + text) << 21;
    // "Sí. Sí." at 4 before; now at 0 and 14: the nearer one.
    QTest::newRow("edited file, the nearer of two")
        << QList<Place>{ReadingPlaces::placeIn(u"/a"_s, u"Sí. Sí. Sí."_s, 4)} << u"/a"_s
        << u"Sí. Sí. Hola. Sí. Sí."_s << 0;
    // With no match for the sentence the old position stands, since 15 still lies within the 26
    // units of the new text.
    QTest::newRow("edited file, the sentence gone")
        << QList<Place>{ReadingPlaces::placeIn(u"/a"_s, text, 15)} << u"/a"_s
        << u"Cap de les frases d'abans."_s << 15;
    QTest::newRow("edited file, the place past its end")
        << QList<Place>{ReadingPlaces::placeIn(u"/a"_s, text, 20)} << u"/a"_s << u"Curt."_s << 5;
    // Built by hand, as placeIn() would start from a real position. The hash matches, so the
    // position is used but cut to the text's length, 27.
    QTest::newRow("stored place past the end")
        << QList<Place>{{u"/a"_s, ReadingPlaces::hashOf(text), 5000, QString()}} << u"/a"_s << text
        << int(text.size());
    // Position 6 would split the surrogate pair, so the place moves back to 5, where the character
    // starts.
    QTest::newRow("stored place inside a character")
        << QList<Place>{{QString(), ReadingPlaces::hashOf(emoji), 6, QString()}} << QString()
        << emoji << 5;
}

// Works on the list it is given, with no window or stored file. The cast is there because QCOMPARE
// wants both sides of the same type.
void TestReadingPlaces::lookup()
{
    QFETCH(QList<ReadingPlaces::Place>, places);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ReadingPlaces::lookup(places, path, text), qsizetype(expected));
}

void TestReadingPlaces::lastDocumentsKept()
{
    const auto text = [](int i) { return u"Document %1."_s.arg(i); };
    // The loop runs up to and including Limit, one document more than is kept, so document 0 has
    // to go. Position 9 is where the number starts in "Document 7.".
    for (int i = 0; i <= ReadingPlaces::Limit; ++i)
        ReadingPlaces::remember(ReadingPlaces::placeIn(u"/llibre%1.txt"_s.arg(i), text(i), 9));
    // The same file read again takes one entry, its newest place.
    ReadingPlaces::remember(ReadingPlaces::placeIn(u"/llibre100.txt"_s, text(100), 4));
    const QList<ReadingPlaces::Place> stored = ReadingPlaces::stored();
    QCOMPARE(stored.size(), ReadingPlaces::Limit);
    // Reading a document again moves it to the front, besides giving it the new position.
    QCOMPARE(stored.first().path, u"/llibre100.txt"_s);
    QCOMPARE(std::count_if(stored.begin(), stored.end(),
                           [](const auto &place) { return place.path == u"/llibre100.txt"_s; }),
             1);
    // This and the next check agree only while Limit is above 100. At exactly 100 they would ask
    // the same text for both 4 and 9.
    QCOMPARE(ReadingPlaces::storedPlace(QString(), text(100)), 4);
    QCOMPARE(ReadingPlaces::storedPlace(QString(), text(ReadingPlaces::Limit)), 9);
    // The oldest made room.
    QCOMPARE(ReadingPlaces::storedPlace(u"/llibre0.txt"_s, text(0)), -1);
    // Still there because the second reading of document 100 replaced its entry; an extra entry
    // would have pushed this one out.
    QCOMPARE(ReadingPlaces::storedPlace(u"/llibre1.txt"_s, text(1)), 9);
    QCOMPARE(QFileInfo(ReadingPlaces::fileName()).absolutePath(),
             QDir(m_config.path()).absolutePath());
}

// --- after a restart ---------------------------------------------------------------

void TestReadingPlaces::placeRestored_data()
{
    QTest::addColumn<QString>("reopened");
    // The text the file holds when it is opened again; empty: unchanged.
    QTest::addColumn<QString>("newText");
    // Where the caret goes: at this sentence, or, when there is none, at
    // this position (-1: the end of the text).
    QTest::addColumn<QString>("sentence");
    // Besides -1, the value -2 stands for the position where the first window stopped, which is
    // known only while the test runs. The 0 in rows with a sentence is not used.
    QTest::addColumn<int>("position");

    const QString here = u"Frase 150 "_s;
    QTest::newRow("same path") << u"llibre.txt"_s << QString() << here << 0;
    QTest::newRow("same text at another path")
        << u"còpia/el mateix.txt"_s << QString() << here << 0;
    // Paragraphs added before it: it is found where it went.
    QTest::newRow("changed text at the same path")
        << u"llibre.txt"_s << (u"Un pròleg nou.\n\nI un altre paràgraf.\n\n"_s + book()) << here
        << 0;
    // Nothing of it left: the old position, as the nearest guess.
    QTest::newRow("changed text, the sentence gone")
        << u"llibre.txt"_s << book(u"Línia"_s) << QString() << -2;
    // Twenty paragraphs make 1199 units, far short of the old position 8940, so the caret goes to
    // the end.
    QTest::newRow("stored place past the end")
        << u"llibre.txt"_s << book(u"Frase"_s, 20) << QString() << -1;
}

void TestReadingPlaces::placeRestored()
{
    QFETCH(QString, reopened);
    QFETCH(QString, newText);
    QFETCH(QString, sentence);
    QFETCH(int, position);
    if (qEnvironmentVariableIsEmpty("VELTRANO_TEST_SINK"))
        QSKIP("no sound server: run under scripts/test-env.sh");

    const QString path = makeFile(u"llibre.txt"_s, book());
    int stopped = -1;
    {
        // The scope destroys the first window before the second is made, so the place can reach
        // the second only through what was stored.
        auto window = openWindow();
        QVERIFY(window->readAloud());
        window->openDocument(path);
        const int from = int(textBox(*window)->toPlainText().indexOf(u"Frase 150 "_s));
        QVERIFY(from > 0);
        stopped = readAndStop(*window, from);
        // The stop comes during the first sentence read, so the caret must be at that sentence's
        // start, where reading began.
        QCOMPARE(stopped, from);
        window->close();
    }

    const QString other = m_work->filePath(reopened);
    // The copy is made after reading, so its path is new to the stored places. QFile::copy()
    // neither creates folders nor overwrites, hence the mkpath().
    if (other != path) {
        QDir().mkpath(QFileInfo(other).absolutePath());
        QVERIFY(QFile::copy(path, other));
    }
    if (!newText.isEmpty())
        makeFile(reopened, newText);

    auto window = openWindow();
    window->openDocument(other);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    const QString text = textBox(*window)->toPlainText();
    int expected = position;
    if (!sentence.isEmpty())
        expected = int(text.indexOf(sentence));
    else if (position == -1)
        expected = int(text.size());
    else if (position == -2)
        expected = stopped;
    // Rules out -1 from a sentence that is not in the text, and 0, where a caret nobody moved
    // would be.
    QVERIFY(expected > 0);
    // Compared without waiting: the caret has to be in place when openDocument() returns.
    QCOMPARE(caret(*window), expected);
    QVERIFY(caretInView(*window));
}

// Does by hand what readAndStop() does, but without the stop button: closing the window alone has
// to end the reading and store the place.
void TestReadingPlaces::closedWhileReading()
{
    if (qEnvironmentVariableIsEmpty("VELTRANO_TEST_SINK"))
        QSKIP("no sound server: run under scripts/test-env.sh");
    const QString path = makeFile(u"llibre.txt"_s, book());
    int closedAt = -1;
    int from = -1;
    {
        auto window = openWindow();
        window->openDocument(path);
        from = int(textBox(*window)->toPlainText().indexOf(u"Frase 100 "_s));
        QTextCursor cursor = textBox(*window)->textCursor();
        cursor.setPosition(from);
        textBox(*window)->setTextCursor(cursor);
        QSignalSpy reached(window->readAloud()->reader(), &ReadAloud::sentenceReached);
        QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
        // By the second sentence the place must have moved on from the start, so a stored starting
        // position cannot pass for the right one.
        QTRY_VERIFY_WITH_TIMEOUT(reached.size() >= 2, 30000);
        window->close();
        // close() leaves the window object alive until the scope ends, so its caret can still be
        // read.
        closedAt = caret(*window);
        // At the start of the sentence being read when the window closed.
        QVERIFY2(closedAt > from, qPrintable(u"%1 %2"_s.arg(closedAt).arg(from)));
        QVERIFY(textBox(*window)->toPlainText().mid(closedAt).startsWith(u"Frase "_s));
        // Waits for reading to end while the window still exists, before the scope destroys it.
        QTRY_VERIFY(!window->readAloud()->isReading());
    }

    auto window = openWindow();
    window->openDocument(path);
    QCOMPARE(caret(*window), closedAt);
    QVERIFY(caretInView(*window));
}

void TestReadingPlaces::pastedTextFindsItsPlace()
{
    if (qEnvironmentVariableIsEmpty("VELTRANO_TEST_SINK"))
        QSKIP("no sound server: run under scripts/test-env.sh");
    // Typed or pasted, never saved: only the text itself names it.
    const QString text = book(u"Paràgraf"_s);
    const int from = int(text.indexOf(u"Paràgraf 200 "_s));
    {
        auto window = openWindow();
        QApplication::clipboard()->setText(text);
        textBox(*window)->selectAll();
        textBox(*window)->paste();
        // The box must hold exactly the same text, since the place is found by the hash of the
        // text and its position is an index into it.
        QCOMPARE(textBox(*window)->toPlainText(), text);
        QCOMPARE(readAndStop(*window, from), from);
        window->close();
    }
    // No file was opened, so the newest place has an empty path and only its text can match it
    // later.
    QCOMPARE(ReadingPlaces::stored().value(0).path, QString());

    auto window = openWindow();
    // Another text pasted: the caret stays where the paste leaves it.
    const QString another = book(u"Capítol"_s);
    QApplication::clipboard()->setText(another);
    textBox(*window)->selectAll();
    textBox(*window)->paste();
    // Gives a late move of the caret time to happen, so that the next check would notice it.
    QTest::qWait(50);
    QCOMPARE(caret(*window), int(another.size()));

    QApplication::clipboard()->setText(text);
    // Selecting everything first makes the paste replace the other book. Added to it, the text
    // would no longer match the stored hash.
    textBox(*window)->selectAll();
    textBox(*window)->paste();
    // Unlike after openDocument(), the caret may move a little after the paste returns, so this
    // check retries.
    QTRY_COMPARE(caret(*window), from);
    QVERIFY(caretInView(*window));

    // The same text from a file finds it too.
    auto again = openWindow();
    // This path has never been read from, so here too the match is by text.
    again->openDocument(makeFile(u"desat després.txt"_s, text));
    QCOMPARE(caret(*again), from);
}

int main(int argc, char **argv)
{
    VeltranoApplication app(argc, argv);
    // The tests close their windows and open new ones in the same run, so closing the last one
    // must not make the application quit.
    app.setQuitOnLastWindowClosed(false);
    TestReadingPlaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readingplaces.moc"
