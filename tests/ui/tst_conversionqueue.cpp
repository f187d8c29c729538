// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion queue on its own: which file converts when, which document
// opens, and the exit code the program ends with. The window it drives is a
// recorder that plays a conversion's course as the main window does (start,
// result shown, over), with the result each file is to have; the files are
// real ones in a temporary folder.

#include "conversion/conversiondriver.h"
#include "i18n/coretranslator.h"
#include "ui/conversionqueue.h"
#include "ui/interfacelanguages.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {

// How a file given to the recorder fares.
enum class Outcome {
    Complete,   // every piece with its MP3
    MissingMp3, // finished, some piece without its MP3
    Failed,     // the conversion stopped with an error
    Unreadable, // it never reached the box
};

// The test's temporary folder, shown as "~" in the lists the queue makes.
QString testRoot;

class RecordingWindow : public ConversionQueue::Window
{
public:
    ConversionQueue *queue = nullptr;
    QStringList log;
    QMap<QString, Outcome> outcomes;
    // Runs while the named file converts (files handed over meanwhile).
    QMap<QString, std::function<void()>> duringConversion;
    bool running = false;
    QString loaded;

    bool openForConversion(const QString &path) override
    {
        const QString name = QFileInfo(path).fileName();
        if (outcomes.value(name) == Outcome::Unreadable) {
            log << QStringLiteral("unreadable ") + name;
            return false;
        }
        loaded = name;
        return true;
    }
    void convertToMp3() override
    {
        if (noVoice) {
            // As the window does when it has nothing to speak with.
            log << QStringLiteral("no voice");
            queue->conversionImpossible();
            return;
        }
        log << QStringLiteral("convert ") + loaded;
        queue->conversionStarted();
        running = true;
        if (const auto meanwhile = duringConversion.value(loaded))
            meanwhile();
        running = false;
        ConversionResult result;
        result.folder = QDir(place).filePath(nameBox);
        converted << QDir(place).filePath(nameBox).replace(testRoot, u"~"_s);
        const Outcome outcome = outcomes.value(loaded);
        if (outcome == Outcome::Failed)
            result.status = ConversionResult::Status::Failed;
        if (outcome == Outcome::MissingMp3)
            result.missingMp3.append(MissingMp3{});
        if (cancelled)
            result.status = ConversionResult::Status::Cancelled;
        // As the window shows a result: a stop signal ends the program at once.
        if (queue->stopping()) {
            queue->endAfterStop();
        } else {
            queue->resultShown(result);
        }
        queue->conversionOver();
    }
    void openDocument(const QString &path) override
    {
        log << QStringLiteral("open ") + QFileInfo(path).fileName();
    }
    void bringToFront() override { log << QStringLiteral("front"); }
    bool conversionRunning() const override { return running; }
    void cancelConversion() override
    {
        log << QStringLiteral("cancel");
        cancelled = true;
    }
    void showWaiting(const QStringList &paths) override
    {
        QStringList names;
        for (const QString &path : paths)
            names << QFileInfo(path).fileName();
        log << QStringLiteral("waiting [%1]").arg(names.join(u' '));
    }
    void closeWindow() override { log << QStringLiteral("close"); }
    QString openBookForConversion(const QString &path) override
    {
        const QString name = QFileInfo(path).fileName();
        if (outcomes.value(name) == Outcome::Unreadable)
            return QStringLiteral("damaged");
        loaded = name;
        // As the window names a book: by its title, else its file's name.
        place = QFileInfo(path).absolutePath();
        nameBox = titles.value(name, QFileInfo(path).completeBaseName());
        return QString();
    }
    QString outputFolder() const override { return place; }
    QString outputName() const override { return nameBox; }
    void setOutputName(const QString &name) override { nameBox = name; }
    void showBookResults(const QStringList &lines) override { results = lines; }
    void showQueueDone(const QStringList &lines) override
    {
        log << QStringLiteral("done [%1]").arg(lines.join(u'|')).replace(testRoot, u"~"_s);
    }

    bool cancelled = false;
    bool noVoice = false;
    QStringList results;
    // The title each file's document has, by file name.
    QMap<QString, QString> titles;
    // The place and the name box of the book in the box.
    QString place;
    QString nameBox;
    // The folder of each conversion, in order.
    QStringList converted;
};

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestConversionQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void commandLineFile_data();
    void commandLineFile();
    void filesHandedOverConvertInOrder_data();
    void filesHandedOverConvertInOrder();
    void documentHandedOverWaitsForConversions();
    void handedOverWhileIdle_data();
    void handedOverWhileIdle();
    void stopSignal_data();
    void stopSignal();
    void noVoiceEndsAutomaticMode();
    void booksQueuedInTheWindow_data();
    void booksQueuedInTheWindow();
    void booksOfOneTitleInTheQueue();

private:
    QString file(const QString &name);
    // Lets the queue's deferred steps run until nothing changes.
    void settle(const RecordingWindow &window);

    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_errors;
};

void TestConversionQueue::initTestCase()
{
    // The window's and the conversion's texts as the Catalan window shows
    // them; the source texts are English.
    QVERIFY(veltrano::installWindowTranslator(QStringLiteral("ca")));
    QVERIFY(veltrano::installCoreTranslator(QStringLiteral("ca")));
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_errors << text;
    });
}

void TestConversionQueue::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    testRoot = m_folder->path();
    m_errors.clear();
}

QString TestConversionQueue::file(const QString &name)
{
    const QString path = m_folder->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    out.write("Bon dia.");
    return path;
}

void TestConversionQueue::settle(const RecordingWindow &window)
{
    qsizetype seen = -1;
    while (seen != window.log.size()) {
        seen = window.log.size();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
}

void TestConversionQueue::commandLineFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("converted whole")
        << "llibre.veltrano" << Outcome::Complete << QStringList{"convert llibre.veltrano", "close"}
        << true << 0;
    QTest::newRow("a piece without its MP3")
        << "llibre.veltrano" << Outcome::MissingMp3
        << QStringList{"convert llibre.veltrano", "close"} << true << 1;
    QTest::newRow("failed") << "llibre.veltrano" << Outcome::Failed
                            << QStringList{"convert llibre.veltrano", "close"} << true << 1;
    QTest::newRow("unreadable") << "llibre.veltrano" << Outcome::Unreadable
                                << QStringList{"unreadable llibre.veltrano", "close"} << true << 1;
    // Any other document opens in the window, and the program stays.
    QTest::newRow("text file") << "llibre.txt" << Outcome::Complete
                               << QStringList{"open llibre.txt"} << false << -1;
    QTest::newRow("capitals") << "llibre.VELTRANO" << Outcome::Complete
                              << QStringList{"open llibre.VELTRANO"} << false << -1;
}

void TestConversionQueue::commandLineFile()
{
    QFETCH(QString, name);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, log);
    QFETCH(bool, automatic);
    QFETCH(int, exitCode);

    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    window.outcomes[name] = outcome;
    queue.start(file(name));
    settle(window);
    QCOMPARE(window.log, log);
    QCOMPARE(queue.automaticMode(), automatic);
    QCOMPARE(queue.requestedExitCode(), exitCode);
}

void TestConversionQueue::filesHandedOverConvertInOrder_data()
{
    QTest::addColumn<Outcome>("second");
    QTest::addColumn<Outcome>("third");
    QTest::addColumn<QStringList>("afterFirst");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("all whole") << Outcome::Complete << Outcome::Complete
                               << QStringList{"convert b.veltrano", "waiting []",
                                              "convert c.veltrano", "close"}
                               << 0;
    // One file not made whole fails the run, whichever it was, and the
    // others are still made.
    QTest::newRow("second unreadable")
        << Outcome::Unreadable << Outcome::Complete
        << QStringList{"unreadable b.veltrano", "waiting []", "convert c.veltrano", "close"} << 1;
    QTest::newRow("third without MP3")
        << Outcome::Complete << Outcome::MissingMp3
        << QStringList{"convert b.veltrano", "waiting []", "convert c.veltrano", "close"} << 1;
    QTest::newRow("second failed")
        << Outcome::Failed << Outcome::Complete
        << QStringList{"convert b.veltrano", "waiting []", "convert c.veltrano", "close"} << 1;
}

void TestConversionQueue::filesHandedOverConvertInOrder()
{
    QFETCH(Outcome, second);
    QFETCH(Outcome, third);
    QFETCH(QStringList, afterFirst);
    QFETCH(int, exitCode);

    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    window.outcomes[QStringLiteral("b.veltrano")] = second;
    window.outcomes[QStringLiteral("c.veltrano")] = third;
    const QString b = file(QStringLiteral("b.veltrano"));
    const QString c = file(QStringLiteral("c.veltrano"));
    // Both come while the first converts: they wait, in the order they came.
    window.duringConversion[QStringLiteral("a.veltrano")] = [&] {
        queue.handOver(b);
        queue.handOver(c);
        QCOMPARE(queue.waitingFiles(), (QStringList{b, c}));
    };
    queue.start(file(QStringLiteral("a.veltrano")));
    // Nothing more happens within the first conversion's handler.
    QCOMPARE(window.log, (QStringList{"convert a.veltrano", "waiting [b.veltrano]",
                                      "waiting [b.veltrano c.veltrano]"}));
    QCOMPARE(queue.requestedExitCode(), -1);
    settle(window);
    QCOMPARE(window.log.mid(3), QStringList{"waiting [c.veltrano]"} + afterFirst);
    QCOMPARE(queue.requestedExitCode(), exitCode);
    QVERIFY(queue.waitingFiles().isEmpty());
}

void TestConversionQueue::documentHandedOverWaitsForConversions()
{
    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    const QString b = file(QStringLiteral("b.veltrano"));
    const QString first = file(QStringLiteral("primer.txt"));
    const QString last = file(QStringLiteral("darrer.txt"));
    window.duringConversion[QStringLiteral("a.veltrano")] = [&] {
        queue.handOver(first);
        queue.handOver(b);
        // Of several documents, the last one handed over opens.
        queue.handOver(last);
    };
    queue.start(file(QStringLiteral("a.veltrano")));
    settle(window);
    QCOMPARE(window.log, (QStringList{"convert a.veltrano", "waiting [b.veltrano]", "waiting []",
                                      "convert b.veltrano", "front", "open darrer.txt"}));
    // The user asked for a document in the window: the program stays.
    QVERIFY(!queue.automaticMode());
    QCOMPARE(queue.requestedExitCode(), -1);
}

void TestConversionQueue::handedOverWhileIdle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("book") << "b.veltrano"
                          << QStringList{"waiting [b.veltrano]", "waiting []",
                                         "convert b.veltrano"};
    QTest::newRow("document") << "b.epub" << QStringList{"front", "open b.epub"};
    QTest::newRow("folder named like a book")
        << "carpeta.veltrano" << QStringList{"waiting [carpeta.veltrano]", "waiting []"};
}

void TestConversionQueue::handedOverWhileIdle()
{
    QFETCH(QString, name);
    QFETCH(QStringList, log);

    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    QString path;
    if (name.startsWith(QLatin1String("carpeta"))) {
        path = m_folder->filePath(name);
        QVERIFY(QDir().mkpath(path));
    } else {
        path = file(name);
    }
    queue.handOver(path);
    // Not from inside the hand-over's own handler.
    QCOMPARE(window.log, log.mid(0, name.endsWith(QLatin1String(".veltrano")) ? 1 : 0));
    settle(window);
    QCOMPARE(window.log, log);
    // Outside automatic mode a conversion does not end the program.
    QVERIFY(!queue.automaticMode());
    QCOMPARE(queue.requestedExitCode(), -1);
    QCOMPARE(m_errors.size(), name.startsWith(QLatin1String("carpeta")) ? 1 : 0);
}

void TestConversionQueue::stopSignal_data()
{
    QTest::addColumn<bool>("whileConverting");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("idle") << false << QStringList{"close"};
    // The files waiting are left; the cancelled conversion ends the program.
    QTest::newRow("converting") << true
                                << QStringList{"convert a.veltrano", "waiting [b.veltrano]",
                                               "cancel", "close"};
}

void TestConversionQueue::stopSignal()
{
    QFETCH(bool, whileConverting);
    QFETCH(QStringList, log);

    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    if (whileConverting) {
        const QString b = file(QStringLiteral("b.veltrano"));
        window.duringConversion[QStringLiteral("a.veltrano")] = [&] {
            queue.handOver(b);
            queue.stopForSignal(143);
        };
        queue.start(file(QStringLiteral("a.veltrano")));
    } else {
        queue.stopForSignal(143);
    }
    settle(window);
    QCOMPARE(window.log, log);
    QCOMPARE(queue.requestedExitCode(), 143);
}

void TestConversionQueue::noVoiceEndsAutomaticMode()
{
    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    window.noVoice = true;
    // Outside automatic mode the window stays.
    queue.conversionImpossible();
    QCOMPARE(queue.requestedExitCode(), -1);
    QVERIFY(window.log.isEmpty());
    // In automatic mode nothing will ever convert: the program ends with a failure.
    queue.start(file(QStringLiteral("llibre.veltrano")));
    settle(window);
    QCOMPARE(window.log, (QStringList{"no voice", "close"}));
    QCOMPARE(queue.requestedExitCode(), ConversionQueue::FailureExitCode);
}

void TestConversionQueue::booksQueuedInTheWindow_data()
{
    QTest::addColumn<Outcome>("second");
    QTest::addColumn<bool>("cancelFirst");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("all converted")
        << Outcome::Complete << false
        << QStringList{"waiting [a.epub b.txt c.odt]",
                       "waiting [b.txt c.odt]",
                       "convert a.epub",
                       "waiting [c.odt]",
                       "convert b.txt",
                       "waiting []",
                       "convert c.odt",
                       "done [a.epub: convertit a ~/a, 0 fitxers|b.txt: convertit a ~/b, 0 fitxers|"
                       "c.odt: convertit a ~/c, 0 fitxers]"};
    // A book that cannot be read is listed, and the others still converted.
    QTest::newRow("one unreadable")
        << Outcome::Unreadable << false
        << QStringList{"waiting [a.epub b.txt c.odt]",
                       "waiting [b.txt c.odt]",
                       "convert a.epub",
                       "waiting [c.odt]",
                       "waiting []",
                       "convert c.odt",
                       "done [a.epub: convertit a ~/a, 0 fitxers|b.txt: no s'ha convertit: damaged|"
                       "c.odt: convertit a ~/c, 0 fitxers]"};
    QTest::newRow("one failed")
        << Outcome::Failed << false
        << QStringList{"waiting [a.epub b.txt c.odt]",
                       "waiting [b.txt c.odt]",
                       "convert a.epub",
                       "waiting [c.odt]",
                       "convert b.txt",
                       "waiting []",
                       "convert c.odt",
                       "done [a.epub: convertit a ~/a, 0 fitxers|b.txt: no s'ha convertit: |"
                       "c.odt: convertit a ~/c, 0 fitxers]"};
    // Cancel stops the queue: the books after it are not converted.
    QTest::newRow("first cancelled")
        << Outcome::Complete << true
        << QStringList{"waiting [a.epub b.txt c.odt]",
                       "waiting [b.txt c.odt]",
                       "convert a.epub",
                       "cancel",
                       "waiting []",
                       "done [a.epub: cancel·lat|b.txt: cancel·lat|c.odt: cancel·lat]"};
}

// Several documents opened or dropped in the window convert one after
// another; each one's result is listed, and the list shown at the end. The
// window stays (this is no automatic mode).
void TestConversionQueue::booksQueuedInTheWindow()
{
    QFETCH(Outcome, second);
    QFETCH(bool, cancelFirst);
    QFETCH(QStringList, log);
    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    window.outcomes[QStringLiteral("b.txt")] = second;
    if (cancelFirst)
        window.duringConversion[QStringLiteral("a.epub")] = [&] { window.cancelConversion(); };
    queue.queueBooks({file(QStringLiteral("a.epub")), file(QStringLiteral("b.txt")),
                      file(QStringLiteral("c.odt"))});
    settle(window);
    QCOMPARE(window.log, log);
    QVERIFY(!queue.automaticMode());
    QCOMPARE(queue.requestedExitCode(), -1);
    QVERIFY(queue.waitingFiles().isEmpty());
}

// Books of one title queued together each get a folder of their own (the
// later ones numbered, in the order queued), the list says which; a book of
// that title in another folder keeps its name, and the same books queued
// again go to the same folders.
void TestConversionQueue::booksOfOneTitleInTheQueue()
{
    RecordingWindow window;
    ConversionQueue queue(window);
    window.queue = &queue;
    const QString title = u"Mateix títol"_s;
    for (const QString &name : {u"a.docx"_s, u"b.odt"_s, u"c.html"_s, u"d.epub"_s})
        window.titles[name] = title;
    window.titles[u"e.txt"_s] = u"MATEIX TÍTOL"_s;
    const QStringList books{file(u"a.docx"_s), file(u"b.odt"_s), file(u"c.html"_s),
                            file(u"altres/d.epub"_s), file(u"e.txt"_s)};
    const QStringList folders{u"~/Mateix títol"_s, u"~/Mateix títol (2)"_s, u"~/Mateix títol (3)"_s,
                              u"~/altres/Mateix títol"_s, u"~/MATEIX TÍTOL (4)"_s};
    const QString done = u"done [a.docx: convertit a ~/Mateix títol, 0 fitxers|"
                         "b.odt: convertit a ~/Mateix títol (2), 0 fitxers|"
                         "c.html: convertit a ~/Mateix títol (3), 0 fitxers|"
                         "d.epub: convertit a ~/altres/Mateix títol, 0 fitxers|"
                         "e.txt: convertit a ~/MATEIX TÍTOL (4), 0 fitxers]"_s;
    for (int round = 0; round < 2; ++round) {
        window.converted.clear();
        queue.queueBooks(books);
        settle(window);
        QCOMPARE(window.converted, folders);
        QCOMPARE(window.log.constLast(), done);
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestConversionQueue test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_conversionqueue.moc"
