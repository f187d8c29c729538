// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's files go and at what bitrate: the Output dialog of the
// Options menu, its choices kept in the settings, and real conversions with
// eSpeak NG into each place, read back from the disk (the M4B with
// libavformat). Boxes, the open dialog and the file manager are answered
// through their hooks.

#include "platform/settings.h"
#include "support/readonlyfolder.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/outputdialog.h"
#include "ui/progresswindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrano;

namespace {

// Whole sentences are added until the text holds at least `length` characters, so it may overshoot
// by part of one. The sentence has 76 characters, so 300 gives four copies (304) and 1500 gives
// twenty (1520). A length of 0 gives an empty text.
QString bookText(qsizetype length)
{
    const QString sentence = QString::fromUtf8(
        "El tren de les set s'havia aturat al mig del pont i ningú no sabia per què. ");
    QString text;
    while (text.size() < length)
        text += sentence;
    return text;
}

// An HTML book with a title and an author, as a library needs them.
QString writeBook(const QString &folder, const QString &fileName, const QString &title,
                  const QString &author, qsizetype length = 300)
{
    // The title and author go into the markup as they are, so they must not hold quotes,
    // ampersands or angle brackets.
    QFile file(QDir(folder).filePath(fileName));
    const QByteArray bytes =
        (u"<html><head><title>"_s + title + u"</title><meta name=\"author\" "_s + u"content=\""_s +
         author + u"\"></head><body><p>"_s + bookText(length) + u"</p></body></html>"_s)
            .toUtf8();
    // A short write counts as a failure too. qFatal ends the whole run, as no test can go on
    // without its book.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(fileName));
    // The full path, as the window is to open it. The file is closed when `file` goes out of
    // scope, so the bytes are on disk before the caller uses the path.
    return file.fileName();
}

// Every file under `root`, by its path below it, sorted; without `hidden`,
// those the user sees (not the folder's manifest and lock).
QStringList filesUnder(const QString &root, bool hidden = true)
{
    QStringList found;
    // QDirIterator leaves out hidden entries unless asked for them, so the flag alone decides
    // whether they are listed. Only files are given: an empty folder leaves no trace in the
    // result.
    QDirIterator it(root,
                    QDir::Files | QDir::NoDotAndDotDot | (hidden ? QDir::Hidden : QDir::Filters()),
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, and the tests compare whole lists. The sort goes by
    // character code, so capitals come before small letters and "La casa.m3u8" before "La
    // casa0001.mp3"; the expected lists must be written in that order.
    found.sort();
    return found;
}

// What metadata.opf says of the book: its dc:title and dc:creator.
QStringList opfTitleAndAuthor(const QString &path)
{
    // A file that cannot be opened gives an empty list, which differs from a file without the two
    // elements: that gives two empty strings.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QString title;
    QString author;
    // atEnd() also turns true on malformed XML, so a broken file ends the loop with whatever was
    // read up to there.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // name() is the local name without its prefix, which is why "title" matches dc:title. The
        // isEmpty() tests keep the first title and creator that have text and pass over later
        // ones.
        if (xml.name() == u"title" && title.isEmpty())
            title = xml.readElementText();
        else if (xml.name() == u"creator" && author.isEmpty())
            author = xml.readElementText();
    }
    return {title, author};
}

// Kilobits per second of the audio of a file as libavformat reads it: the
// bytes of its packets over its playing time.
double measuredKbps(const QString &path)
{
    // With a null context avformat_open_input allocates one itself, and it frees it again on
    // failure, so the early return has nothing to close. Every failure here gives -1, which falls
    // below the range the caller accepts.
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    double kbps = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        // The result is negative when the file has no audio stream. Packets of other streams are
        // read below but not counted, so neither they nor the container's own bytes raise the
        // rate.
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream >= 0) {
            qint64 bytes = 0;
            qint64 end = 0;
            AVPacket *packet = av_packet_alloc();
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream) {
                    bytes += packet->size;
                    // Times are in units of the stream's time base. The latest end is kept rather
                    // than the last packet's; a packet without a time has a hugely negative pts,
                    // which the maximum ignores.
                    end = std::max<qint64>(end, packet->pts + packet->duration);
                }
                // av_read_frame hands over a reference to the packet's data each time, also for
                // packets of other streams, so it is released on every pass.
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
            const double seconds = double(end) * av_q2d(format->streams[stream]->time_base);
            // Guards the division when no packet carried a usable time. As an example, 60000 bytes
            // over 10 seconds make 60000 * 8 / 10 / 1000 = 48 kbps.
            if (seconds > 0)
                kbps = double(bytes) * 8 / seconds / 1000;
        }
    }
    avformat_close_input(&format);
    return kbps;
}

} // namespace

// Drives the real main window and Output dialog by clicks and checks the files that result. Qt
// Test runs initTestCase once, which installs the hooks, and init and cleanup round each test and
// each data row, which gives every row empty settings and a fresh work folder. The hooks write
// into the members below, and the tests wait on those to learn that a conversion has ended.
// Choices are stored before a window is made, and the files are then compared with the lists
// expected.
class TestOutputDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filesGoWhereChosen_data();
    void filesGoWhereChosen();
    void choicesComeBackAfterARestart();
    void bitrateStepsBySixteen_data();
    void bitrateStepsBySixteen();
    void bitrateReachesTheM4b_data();
    void bitrateReachesTheM4b();
    void unusableFolderWritesNothing_data();
    void unusableFolderWritesNothing();
    void libraryKeepsTheUsersOwnDetails();
    void typedTextInTheLibraryGoesByItsName();

private:
    // Looks through all descendants for a child of this type and object name. It never returns
    // null: a renamed or retyped widget stops the run with its name, so callers may use the result
    // at once.
    template <typename T> T *find(QObject &parent, const char *name)
    {
        T *child = parent.findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    // Opens `paths` as the open dialog would give them and waits for the
    // box that ends their conversion (one book converts with the MP3
    // button; several form the window's queue, which converts them itself).
    void convertBooks(MainWindow &window, const QStringList &paths);

    // Lives for the whole run, since the environment names its path; init() empties it rather than
    // replacing it.
    QTemporaryDir m_config;
    // The current folder during a test, new for each row and deleted by cleanup().
    std::unique_ptr<QTemporaryDir> m_work;
    // Texts of the message boxes in the order they came up. The first entry is the sign that a
    // conversion has ended, so it must be empty when one starts.
    QStringList m_boxes;
    // Icons of the same boxes: entry n belongs to entry n of m_boxes.
    QList<MessageBox::Icon> m_icons;
    QList<QUrl> m_opened;
    // What the open dialog's hook answers: one path, or several with a newline between them.
    QString m_fileToOpen;
};

void TestOutputDialog::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Set before any test makes a window or touches the settings, so that the choices are kept in
    // the temporary folder and not in those of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // The run does not take over the LANG of the machine. Tests that trigger no language action
    // expect the Catalan texts.
    qputenv("LANG", "C.UTF-8");
    MessageBox::setHook(
        [this](QWidget *, MessageBox::Icon icon, const QString &, const QString &text) {
            // The icon goes in first, so once m_boxes has an entry its icon is there as well.
            m_icons << icon;
            m_boxes << text;
        });
    MessageBox::setOpenUrlHook([this](const QUrl &url) { m_opened << url; });
    MessageBox::setBeepHook([] {});
    MainWindow::setOpenFileHook([this](QWidget *) { return m_fileToOpen; });
}

void TestOutputDialog::init()
{
    // This removes the folder itself along with its contents, so it is made again at the same
    // path, the one XDG_CONFIG_HOME still names. Without it, one row's stored choices would be the
    // next row's starting point.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // Typed text has no book folder to go beside; bitrateReachesTheM4b looks for its files under
    // the work folder, which has to be the current one for that.
    QDir::setCurrent(m_work->path());
    m_boxes.clear();
    m_icons.clear();
    m_opened.clear();
    m_fileToOpen.clear();
}

void TestOutputDialog::cleanup()
{
    // Steps out of the work folder before deleting it, as some systems refuse to remove the
    // current folder and others would leave the process in one that is gone.
    QDir::setCurrent(QDir::tempPath());
    m_work.reset();
}

void TestOutputDialog::convertBooks(MainWindow &window, const QStringList &paths)
{
    // Must be set before the click, since the hook reads it while the button is being handled.
    m_fileToOpen = paths.join(u'\n');
    QTest::mouseClick(find<QPushButton>(window, "openButton"), Qt::LeftButton);
    if (paths.size() == 1)
        QTest::mouseClick(find<QPushButton>(window, "mp3Button"), Qt::LeftButton);
    // Waits up to three minutes with the event loop running. m_boxes has to be empty on entry: a
    // box left from before would end the wait at once. Callers must still look at the icon, as an
    // error box ends it too.
    QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.isEmpty(), 180000);
}

void TestOutputDialog::filesGoWhereChosen_data()
{
    // Which place, how many books (two form the queue), and the files then
    // found under the books' folder, the chosen folder and the library.
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("books");
    QTest::addColumn<QStringList>("besideBook");
    QTest::addColumn<QStringList>("inFolder");
    QTest::addColumn<QStringList>("inLibrary");
    // The folder the working window names at the end, below the work folder.
    QTest::addColumn<QString>("shownFolder");
    // Sorted as filesUnder() returns them, which is not the order in which the books are
    // converted.
    const QStringList books{u"altre.html"_s, u"llibre.html"_s};
    const QStringList first{u"llibre.html"_s};
    const QStringList casa{u"La casa/La casa.m3u8"_s, u"La casa/La casa0001.mp3"_s};
    const QStringList both =
        QStringList{u"El pont/El pont.m3u8"_s, u"El pont/El pont0001.mp3"_s} + casa;
    // The library's book with its details beside it.
    const QStringList casaInLibrary{
        u"Marta Puig/La casa/La casa.m3u8"_s, u"Marta Puig/La casa/La casa0001.mp3"_s,
        u"Marta Puig/La casa/metadata.opf"_s, u"Marta Puig/La casa/reader.txt"_s};
    QTest::newRow("beside the book")
        << 0 << 1 << casa + first << QStringList() << QStringList() << u"books/La casa"_s;
    QTest::newRow("a chosen folder")
        << 1 << 1 << first << casa << QStringList() << u"chosen/La casa"_s;
    // The queue gets llibre.html first and altre.html second, so the folder shown at the end is
    // that of the second book, "El pont".
    QTest::newRow("a chosen folder, queue")
        << 1 << 2 << books << both << QStringList() << u"chosen/El pont"_s;
    QTest::newRow("library") << 2 << 1 << first << QStringList() << casaInLibrary
                             << u"library/Marta Puig/La casa"_s;
    QTest::newRow("library, queue")
        << 2 << 2 << books << QStringList()
        << casaInLibrary + QStringList{u"Pere Vila/El pont/El pont.m3u8"_s,
                                       u"Pere Vila/El pont/El pont0001.mp3"_s,
                                       u"Pere Vila/El pont/metadata.opf"_s,
                                       u"Pere Vila/El pont/reader.txt"_s}
        << u"library/Pere Vila/El pont"_s;
}

void TestOutputDialog::filesGoWhereChosen()
{
    QFETCH(int, place);
    QFETCH(int, books);
    QFETCH(QStringList, besideBook);
    QFETCH(QStringList, inFolder);
    QFETCH(QStringList, inLibrary);
    QFETCH(QString, shownFolder);
    const QString bookFolder = m_work->filePath(u"books"_s);
    const QString chosen = m_work->filePath(u"chosen"_s);
    const QString library = m_work->filePath(u"library"_s);
    for (const QString &folder : {bookFolder, chosen, library})
        QVERIFY(QDir().mkpath(folder));
    QStringList paths{writeBook(bookFolder, u"llibre.html"_s, u"La casa"_s, u"Marta Puig"_s)};
    if (books == 2)
        paths << writeBook(bookFolder, u"altre.html"_s, u"El pont"_s, u"Pere Vila"_s);

    OutputChoices choices;
    // The rows use the enum's numbers: 0 is beside the book, 1 the chosen folder, 2 the library.
    choices.place = OutputChoices::Place(place);
    // Both folders are stored in every row, also where the place does not use them. The empty
    // lists expected there show that the place alone decides where files go.
    choices.folder = chosen;
    choices.library = library;
    QVERIFY(choices.store().ok());

    auto window = std::make_unique<MainWindow>();
    window->show();
    convertBooks(*window, paths);
    QCOMPARE(m_icons.count(MessageBox::Icon::Critical), 0);

    // The log lists hidden files as well, while the comparisons below take only the visible ones.
    qInfo("%s | %s | %s", qPrintable(filesUnder(bookFolder).join(u',')),
          qPrintable(filesUnder(chosen).join(u',')), qPrintable(filesUnder(library).join(u',')));
    QCOMPARE(filesUnder(bookFolder, false), besideBook);
    QCOMPARE(filesUnder(chosen, false), inFolder);
    QCOMPARE(filesUnder(library, false), inLibrary);
    if (place == 2) {
        QCOMPARE(opfTitleAndAuthor(library + u"/Marta Puig/La casa/metadata.opf"_s),
                 (QStringList{u"La casa"_s, u"Marta Puig"_s}));
    }

    // The working window stays, names the folder of the last book and opens it.
    ProgressWindow *progress = window->progressWindow();
    // The label shows this path with the system's own separators, but the URL is built from the
    // form with forward slashes.
    const QString folder = m_work->filePath(shownFolder);
    QVERIFY(progress->isVisible());
    auto *label = find<QLabel>(*progress, "folderLabel");
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), u"Els fitxers són a "_s + QDir::toNativeSeparators(folder));
    auto *open = find<QPushButton>(*progress, "openFolderButton");
    QVERIFY(open->isVisible());
    // Forgets addresses opened during the conversion, so the comparison sees just what this click
    // opened.
    m_opened.clear();
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    // The same button object cancels and closes; at this point its text has to be "Tanca".
    auto *close = find<QPushButton>(*progress, "cancelButton");
    QCOMPARE(close->text(), u"Tanca"_s);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!progress->isVisible());
}

void TestOutputDialog::choicesComeBackAfterARestart()
{
    // Spaces, a colon and accents have to survive being stored. Neither folder is created: the
    // dialog is expected to keep a path that does not exist.
    const QString chosen = m_work->filePath(u"carpeta amb espais i accents: àèò"_s);
    const QString library = m_work->filePath(u"biblioteca"_s);
    auto window = std::make_unique<MainWindow>();
    window->show();
    // What the dialog shows when it opens, and what the user then does.
    QStringList shown;
    // The dialog is modal, so trigger() does not return until it is closed. The timer is therefore
    // queued first and fires inside the dialog's own event loop. That also keeps the references
    // captured here valid, as `act` and `shown` outlive the call. Each `act` must close the
    // dialog, or the test would hang.
    const auto inDialog = [&](const std::function<void(QDialog &)> &act) {
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != u"OutputDialog"_s)
                return;
            // Filled before `act` runs, so it holds what the dialog opened with: place, folder,
            // library and the bitrate as text.
            shown = {find<QRadioButton>(*dialog, "besideBookChoice")->isChecked() ? u"beside"_s
                     : find<QRadioButton>(*dialog, "folderChoice")->isChecked()   ? u"folder"_s
                                                                                  : u"library"_s,
                     find<QLineEdit>(*dialog, "folderEdit")->text(),
                     find<QLineEdit>(*dialog, "libraryEdit")->text(),
                     find<QSpinBox>(*dialog, "bitrateBox")->text()};
            act(*dialog);
        });
        find<QAction>(*window, "outputAction")->trigger();
    };
    inDialog([&](QDialog &dialog) {
        QTest::mouseClick(find<QRadioButton>(dialog, "libraryChoice"), Qt::LeftButton);
        // Only the edit of the chosen place is enabled. setText() works on a disabled one too,
        // which lets the test fill in both and see both come back.
        QVERIFY(find<QLineEdit>(dialog, "libraryEdit")->isEnabled());
        QVERIFY(!find<QLineEdit>(dialog, "folderEdit")->isEnabled());
        find<QLineEdit>(dialog, "folderEdit")->setText(QDir::toNativeSeparators(chosen));
        find<QLineEdit>(dialog, "libraryEdit")->setText(QDir::toNativeSeparators(library));
        find<QSpinBox>(dialog, "bitrateBox")->setValue(96);
        dialog.accept();
    });
    // Nothing stored yet: beside the book, at the format's own bitrate.
    QCOMPARE(shown, (QStringList{u"beside"_s, QString(), QString(),
                                 u"La del format (M4B 48, Opus 32 kbps)"_s}));

    // The old window is destroyed before the new one is made, so the new one has to get its
    // choices from the settings.
    window.reset();
    window = std::make_unique<MainWindow>();
    window->show();
    // Closed with reject(), so the values read from the settings below are those of the first
    // visit.
    inDialog([](QDialog &dialog) { dialog.reject(); });
    QCOMPARE(shown, (QStringList{u"library"_s, QDir::toNativeSeparators(chosen),
                                 QDir::toNativeSeparators(library), u"96 kbps"_s}));
    // And in the settings files themselves.
    QCOMPARE(Settings::read(settings::OutputPlace).valueOr(-1), 2);
    // The fallbacks, -1 and an empty list, differ from the expected values, so a setting that was
    // never written fails. The paths are compared with forward slashes, though the dialog was
    // given native separators.
    QCOMPARE(Settings::read(settings::OutputFolder).valueOr({}), QStringList{chosen});
    QCOMPARE(Settings::read(settings::LibraryFolder).valueOr({}), QStringList{library});
    QCOMPARE(Settings::read(settings::OutputBitrate).valueOr(-1), 96);
}

void TestOutputDialog::bitrateStepsBySixteen_data()
{
    // The box's value before, the arrow steps, and what it then holds (0:
    // the format's own).
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("after");
    // Steps go to the next multiple of 16 in their direction and not 16 from the present value: 40
    // goes up to 48 and down to 32. The ends, 0 and 320, hold.
    QTest::newRow("up from the format's own") << 0 << 1 << 16;
    QTest::newRow("down to the format's own") << 16 << -1 << 0;
    QTest::newRow("down from the format's own") << 0 << -1 << 0;
    QTest::newRow("up from a typed number") << 40 << 1 << 48;
    QTest::newRow("down from a typed number") << 40 << -1 << 32;
    // The first step takes 100 to 112, the second to 128.
    QTest::newRow("two up") << 100 << 2 << 128;
    QTest::newRow("past the top") << 320 << 1 << 320;
}

void TestOutputDialog::bitrateStepsBySixteen()
{
    QFETCH(int, before);
    QFETCH(int, steps);
    QFETCH(int, after);
    // The dialog is never shown: the value goes in by setChoices(), is stepped as the arrows would
    // do it and comes out by choices().
    OutputDialog dialog;
    OutputChoices choices;
    choices.bitrateKbps = before;
    dialog.setChoices(choices);
    find<QSpinBox>(dialog, "bitrateBox")->stepBy(steps);
    QCOMPARE(dialog.choices().bitrateKbps, after);
}

void TestOutputDialog::bitrateReachesTheM4b_data()
{
    QTest::addColumn<int>("chosenKbps");
    QTest::addColumn<int>("expectedKbps");
    // With 0 stored the file should come out at 48, the M4B figure the dialog's box names for the
    // format's own rate.
    QTest::newRow("the format's own") << 0 << 48;
    QTest::newRow("lowest") << 16 << 16;
    QTest::newRow("96") << 96 << 96;
}

void TestOutputDialog::bitrateReachesTheM4b()
{
    QFETCH(int, chosenKbps);
    QFETCH(int, expectedKbps);
    OutputChoices choices;
    choices.bitrateKbps = chosenKbps;
    QVERIFY(choices.store().ok());
    auto window = std::make_unique<MainWindow>();
    window->show();
    // Twenty sentences, typed instead of opened, so no book is needed and the name comes from the
    // edit below.
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(bookText(1500));
    find<QLineEdit>(*window, "fileNameEdit")->setText(u"taxa"_s);
    QTest::mouseClick(find<QPushButton>(*window, "m4bButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.isEmpty(), 180000);
    // The files go into a folder named after the text. The count is checked first, since first()
    // below needs an entry.
    const QStringList m4b = QDir(m_work->filePath(u"taxa"_s)).entryList({u"*.m4b"_s});
    QCOMPARE(m4b.size(), 1);
    const double kbps = measuredKbps(m_work->filePath(u"taxa/"_s + m4b.first()));
    qInfo("chosen %d kbps, measured %.1f kbps", chosenKbps, kbps);
    // An encoder only comes near the rate asked for, so a range is allowed: 12 to 21.6 for 16, 36
    // to 64.8 for 48 and 72 to 129.6 for 96. The ranges do not overlap, so a choice that is
    // ignored cannot pass as another. The -1 of a failed measurement falls below all of them.
    QVERIFY2(kbps > expectedKbps * 0.75 && kbps < expectedKbps * 1.35,
             qPrintable(QString::number(kbps)));
}

void TestOutputDialog::unusableFolderWritesNothing_data()
{
    QTest::addColumn<int>("place");
    // Below the work folder; "-" for none chosen.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    // The %1 takes the folder's path. The message is the same for a chosen folder and for the
    // library.
    const QString missing = u"La carpeta %1 no existeix. Tria'n una altra a Opcions, Sortida...; "
                            u"no s'ha escrit cap fitxer."_s;
    const QString locked = u"No es pot escriure a la carpeta %1. Tria'n una altra a Opcions, "
                           u"Sortida...; no s'ha escrit cap fitxer."_s;
    QTest::newRow("missing folder") << 1 << u"no-hi-és"_s << false << u"catalanAction"_s << missing;
    QTest::newRow("missing library")
        << 2 << u"no-hi-és"_s << false << u"catalanAction"_s << missing;
    // The path exists but is the book itself, and it is to be reported just like a missing folder.
    QTest::newRow("a file, not a folder")
        << 1 << u"books/llibre.html"_s << false << u"catalanAction"_s << missing;
    QTest::newRow("read-only folder") << 1 << u"tancada"_s << true << u"catalanAction"_s << locked;
    QTest::newRow("read-only library") << 2 << u"tancada"_s << true << u"catalanAction"_s << locked;
    QTest::newRow("none chosen") << 1 << u"-"_s << false << u"catalanAction"_s
                                 << u"No hi ha cap carpeta triada per als fitxers. Tria'n una a "
                                    u"Opcions, Sortida...; no s'ha escrit cap fitxer."_s;
    QTest::newRow("Spanish") << 2 << u"no-hi-és"_s << false << u"spanishAction"_s
                             << u"La carpeta %1 no existe. Escoja otra en Opciones, Salida...; no "
                                u"se ha escrito ningún fichero."_s;
    QTest::newRow("English") << 1 << u"tancada"_s << true << u"englishAction"_s
                             << u"The folder %1 cannot be written to. Choose another one in "
                                u"Options, Output...; nothing was written."_s;
}

void TestOutputDialog::unusableFolderWritesNothing()
{
    QFETCH(int, place);
    QFETCH(QString, folder);
    QFETCH(bool, readOnly);
    QFETCH(QString, language);
    QFETCH(QString, message);
    const QString bookFolder = m_work->filePath(u"books"_s);
    QVERIFY(QDir().mkpath(bookFolder));
    const QString book = writeBook(bookFolder, u"llibre.html"_s, u"La casa"_s, u"Marta Puig"_s);
    // The "-" row stores an empty path, and its message has no place for one.
    const QString chosen = folder == u"-" ? QString() : m_work->filePath(folder);
    // Declared before the window, so it is destroyed after it and the folder stays locked for as
    // long as the window exists.
    std::unique_ptr<ReadOnlyFolder> lock;
    if (readOnly) {
        QVERIFY(QDir().mkpath(chosen));
        lock = std::make_unique<ReadOnlyFolder>(chosen);
        // Some users, such as root, can write to a folder whatever its permissions say; the case
        // cannot be set up for them, so the row is skipped.
        if (!lock->ok())
            QSKIP("this file system lets the test's user write into any folder");
    }
    OutputChoices choices;
    choices.place = OutputChoices::Place(place);
    (place == 1 ? choices.folder : choices.library) = chosen;
    // Storing a folder that cannot be used succeeds. The error is expected only when a conversion
    // starts.
    QVERIFY(choices.store().ok());
    // Taken after the book and folders are in place and with hidden files included, so that a
    // manifest or lock left behind would show up as a difference.
    const QStringList before = filesUnder(m_work->path());

    auto window = std::make_unique<MainWindow>();
    window->show();
    // The language is switched before converting, so that the error box comes in it.
    find<QAction>(*window, language.toLatin1().constData())->trigger();
    convertBooks(*window, {book});
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_icons.first(), MessageBox::Icon::Critical);
    // arg() is called only when there is a path to put in, as the message for no folder has no %1.
    QCOMPARE(m_boxes.first(),
             chosen.isEmpty() ? message : message.arg(QDir::toNativeSeparators(chosen)));
    QCOMPARE(filesUnder(m_work->path()), before);
    // filesUnder() does not see empty folders, so a book folder made and left empty is looked for
    // separately.
    QVERIFY(QDir(bookFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // After the refusal the window must be ready for another try: no working window in sight and
    // the button enabled.
    QVERIFY(!window->progressWindow()->isVisible());
    QVERIFY(find<QPushButton>(*window, "mp3Button")->isEnabled());
}

void TestOutputDialog::libraryKeepsTheUsersOwnDetails()
{
    // The book's library folder already holds a metadata.opf of the user's.
    const QString bookFolder = m_work->filePath(u"books"_s);
    const QString library = m_work->filePath(u"library"_s);
    const QString title = library + u"/Marta Puig/La casa"_s;
    QVERIFY(QDir().mkpath(bookFolder));
    QVERIFY(QDir().mkpath(title));
    const QByteArray own = "<package>les meves notes</package>\n";
    QFile opf(title + u"/metadata.opf"_s);
    QVERIFY(opf.open(QIODevice::WriteOnly));
    QCOMPARE(opf.write(own), qint64(own.size()));
    // Closed so that the bytes are on disk before the conversion looks at the folder, and so that
    // the same object can be opened for reading at the end.
    opf.close();
    const QString book = writeBook(bookFolder, u"llibre.html"_s, u"La casa"_s, u"Marta Puig"_s);
    OutputChoices choices;
    choices.place = OutputChoices::Place::Library;
    choices.library = library;
    QVERIFY(choices.store().ok());
    // Includes the user's metadata.opf, so the list fails both if that file vanishes and if audio
    // appears beside it.
    const QStringList before = filesUnder(m_work->path());

    auto window = std::make_unique<MainWindow>();
    window->show();
    convertBooks(*window, {book});
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_icons.first(), MessageBox::Icon::Critical);
    // One foreign file is enough to refuse the whole book, and the message names the file as well
    // as the folder.
    QCOMPARE(m_boxes.first(),
             u"La carpeta %1 conté fitxers que no s'han fet per a aquest llibre "
             u"(metadata.opf); no s'ha escrit cap fitxer."_s.arg(QDir::toNativeSeparators(title)));
    QCOMPARE(filesUnder(m_work->path()), before);
    QVERIFY(opf.open(QIODevice::ReadOnly));
    // The list of names would look the same had the file been overwritten, so its contents are
    // compared too.
    QCOMPARE(opf.readAll(), own);
}

void TestOutputDialog::typedTextInTheLibraryGoesByItsName()
{
    const QString library = m_work->filePath(u"library"_s);
    QVERIFY(QDir().mkpath(library));
    OutputChoices choices;
    choices.place = OutputChoices::Place::Library;
    choices.library = library;
    QVERIFY(choices.store().ok());
    auto window = std::make_unique<MainWindow>();
    window->show();
    // Typed text has neither title nor author. The file name has to stand in for the title, and
    // the folder of the author is "Unknown author".
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(bookText(200));
    find<QLineEdit>(*window, "fileNameEdit")->setText(u"apunts"_s);
    QTest::mouseClick(find<QPushButton>(*window, "mp3Button"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.isEmpty(), 180000);
    QCOMPARE(m_icons.count(MessageBox::Icon::Critical), 0);
    QCOMPARE(filesUnder(library, false), (QStringList{u"Unknown author/apunts/apunts.m3u8"_s,
                                                      u"Unknown author/apunts/apunts0001.mp3"_s,
                                                      u"Unknown author/apunts/metadata.opf"_s,
                                                      u"Unknown author/apunts/reader.txt"_s}));
    // value(0) gives an empty string if the file could not be read, so the comparison fails
    // instead of reaching past the end of the list.
    QCOMPARE(opfTitleAndAuthor(library + u"/Unknown author/apunts/metadata.opf"_s).value(0),
             u"apunts"_s);
}

// Makes a main() with a QApplication, which the widgets need. The .moc file is included because
// the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestOutputDialog)
#include "tst_outputdialog.moc"
