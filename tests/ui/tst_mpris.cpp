// SPDX-License-Identifier: GPL-3.0-or-later
// The window's reading as the desktop's media player (MPRIS 2), driven over
// a private session bus as the media keys would drive it, and the "Lectura"
// menu's keys: pause and go on, a sentence or a paragraph back and forward.
// Real eSpeak NG to the PulseAudio null sink of scripts/test-env.sh.

#include "speech/readaloud.h"
#include "speech/voices.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/readaloudcontroller.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace veltrano;

namespace {

// Starts a private dbus-daemon, opens a new main window in each test, calls its player object from
// a second bus connection and checks what happens to the text box, the reader and the
// PropertiesChanged signals. The caret tells where the reading is: its position is compared with
// the starts of the five sentences in Reading. The bus address and the config folder have to be in
// the environment before a window exists. Then init() empties the config folder and connects a new
// signal log, the test calls openWindow(), and cleanup() stops the reading and destroys the window
// before the log. Window and client share one thread, so whatever waits for an answer must keep
// the event loop running.
const QString Service = QStringLiteral("org.mpris.MediaPlayer2.veltrano");
const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString Root = QStringLiteral("org.mpris.MediaPlayer2");
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Sentences long enough that a step is seen before the voice moves on.
const QString Reading =
    QStringLiteral("La primera frase parla del mar, de les barques i dels pescadors del poble. "
                   "La segona frase parla de la muntanya, dels boscos i dels camins antics.\n"
                   "La tercera frase obre un paràgraf nou, amb el sol de la tarda sobre el port. "
                   "La quarta frase tanca el paràgraf amb la gent que torna a casa.\n"
                   "La cinquena frase és tot sola al darrer paràgraf, amb la nit que arriba.");

// Offset of the first match in Reading, or -1 if there is none. It runs while the constants below
// are initialised, which works because Reading is defined before them in this file.
qsizetype at(const QString &piece)
{
    return Reading.indexOf(piece);
}

// Caret positions where each sentence starts. The first sentence and the space after it take 75
// characters, so Second is 75; the second and its line break take 72 more, so Third is 147. Third
// and Fifth also begin the second and third paragraphs, which the paragraph steps count on.
const qsizetype First = 0;
const qsizetype Second = at("La segona");
const qsizetype Third = at("La tercera");
const qsizetype Fourth = at("La quarta");
const qsizetype Fifth = at("La cinquena");

// What the window told the bus it changed.
class PropertyLog : public QObject
{
    Q_OBJECT
public:
    // One entry for each signal, in order of arrival: the interface it speaks of and the
    // properties it carries. A test may clear it midway to look only at what comes later.
    QList<QPair<QString, QVariantMap>> changes;

    // Each value the property was given, in order.
    QVariantList valuesOf(const QString &name) const
    {
        QVariantList values;
        for (const auto &[interface, changed] : changes) {
            // A signal may carry several properties at once and adds at most one value here. Those
            // of the root interface, or without this property, are passed over, so the list can be
            // compared whole with the expected sequence.
            if (interface == Player && changed.contains(name))
                values.append(changed.value(name));
        }
        return values;
    }

public slots:
    // Receives PropertiesChanged. The third argument, the names of properties invalidated without
    // a new value, is dropped: a change told only that way leaves no trace in the log.
    void changed(const QString &interface, const QVariantMap &properties, const QStringList &)
    {
        changes.append({interface, properties});
    }
};

// QtDBus hands over a map nested in a variant as a QDBusArgument still to be decoded, and toMap()
// on that would give an empty map. A value that is already a plain map takes the second way.
QVariantMap asMap(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each data
// row. A slot whose name ends in _data supplies the rows for the slot of the same name.
class TestMpris : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fixedProperties_data();
    void fixedProperties();
    void metadataFollowsTheBook();
    void playPauseAndStop();
    void nextAndPreviousBySentence();
    void doNothingMethods_data();
    void doNothingMethods();
    void raiseAndQuit();
    void quitKeepsTheTypedText();
    void gdbusCallDrivesReading();
    void keyboardPausesResumesAndSteps();
    void readingKeysLeaveTheTextBoxAlone_data();
    void readingKeysLeaveTheTextBoxAlone();
    void readingMenuIsTranslated();
    void nameTakenLeavesTheWindowReading();

private:
    void openWindow();
    // A method of the window's player called from another connection, and
    // its answer (the window answers as the event loop runs).
    QDBusMessage call(const QString &interface, const QString &method,
                      const QVariantList &arguments = {});
    QVariant property(const QString &interface, const QString &name);
    // Comparable with First to Fifth because the text box counts a paragraph break as one
    // position, just as Reading has one line break character there.
    qsizetype caret() const { return m_box->textCursor().position(); }

    QTemporaryDir m_config;
    QProcess m_daemon;
    QString m_address;
    // Names no open connection until initTestCase() puts the real one in its place.
    QDBusConnection m_client{QString()};
    std::unique_ptr<MainWindow> m_window;
    // A child of m_window, valid only as long as that window lives; openWindow() looks it up again
    // for each new one.
    QPlainTextEdit *m_box = nullptr;
    std::unique_ptr<PropertyLog> m_log;
    // Texts of the message boxes raised since init(), filled by the hook set in initTestCase().
    // Tests of reading expect it to stay empty.
    QStringList m_errors;
};

void TestMpris::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("LANG", "C.UTF-8");
    // Collecting the texts lets a test check that nothing was reported and, when something was,
    // show it as the reason for the failure.
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_errors.append(text);
    });
    // Every test here reads aloud: without the test's sound server none of
    // them could run, and a suite skipped whole would pass for a good one.
    const QString sink = qEnvironmentVariable("VELTRANO_TEST_SINK");
    QVERIFY2(!sink.isEmpty(), "no test sound server: run under scripts/test-env.sh, which starts "
                              "one and names its sink in VELTRANO_TEST_SINK");
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    QVERIFY2(pactl.waitForFinished(30000) && pactl.exitCode() == 0,
             qPrintable(QStringLiteral("the sound server does not answer: ") + pactl.errorString() +
                        QString::fromLocal8Bit(pactl.readAllStandardError())));
    const QString sinks = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    // pactl's short list separates its columns with tabs. With a tab on both sides the whole name
    // has to match: a sink "test" is not found in a line that only has "test2".
    QVERIFY2(sinks.contains(u'\t' + sink + u'\t'),
             qPrintable(QStringLiteral("the sound server has no sink ") + sink + u'\n' + sinks));

    // A session bus of the test's own, in place before the window first
    // looks for one.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    QVERIFY2(m_daemon.waitForStarted(), qPrintable(m_daemon.errorString()));
    QDeadlineTimer deadline(10000);
    // canReadLine() waits for a whole line, so the address is not taken half written. If ten
    // seconds pass without one, what is read fails the "unix:" check that follows.
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY2(m_address.startsWith(QLatin1String("unix:")), qPrintable(m_address));
    // The window finds its session bus through this variable. Set later, it could reach the user's
    // own bus, or none.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    // A named connection separate from the window's own session connection. It has its own unique
    // name on the bus, so the calls pass through the daemon as another program's would.
    m_client = QDBusConnection::connectToBus(m_address, QStringLiteral("test-client"));
    QVERIFY(m_client.isConnected());
}

void TestMpris::cleanupTestCase()
{
    m_window.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("test-client"));
    // A daemon that never started or has already ended is left alone; a running one gets five
    // seconds to finish.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

void TestMpris::init()
{
    // The window saves its text, caret and file name in its settings, as quitKeepsTheTypedText()
    // shows. Emptying the folder keeps one test's state out of the next; it is made again because
    // removeRecursively() deletes the folder itself too.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_errors.clear();
    m_log = std::make_unique<PropertyLog>();
    // The empty service name accepts the signal from any sender, so the path and the interface do
    // the choosing. The connection is made before the window opens, so its first changes are
    // logged too.
    QVERIFY(m_client.connect(QString(), Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("PropertiesChanged"), m_log.get(),
                             SLOT(changed(QString, QVariantMap, QStringList))));
}

void TestMpris::cleanup()
{
    // Runs after a failed test as well, when the window may not have been opened.
    if (m_window && m_window->readAloud()) {
        m_window->readAloud()->stop();
        // stop() need not take effect at once, so the window is kept until the reader says it has
        // ended.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->readAloud()->isReading(), 5000);
    }
    m_window.reset();
    // The arguments have to be the same as in init() for the connection to be found. It is undone
    // before the log it points to is deleted.
    m_client.disconnect(QString(), Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), m_log.get(),
                        SLOT(changed(QString, QVariantMap, QStringList)));
    m_log.reset();
}

// Opens the window with Reading in its text box, the caret at the start and the keyboard focus in
// place. A check that fails in here marks the test as failed but returns only from this method,
// not from the test that called it.
void TestMpris::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_box = m_window->findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
    QVERIFY(m_box);
    // eSpeak NG's Catalan voice, for the Catalan text.
    const QList<VoiceToken> voices = installedVoices().value();
    // The first Catalan token that is not one of Festival's is taken. If there is none, the window
    // keeps the voice it chose itself.
    for (const VoiceToken &token : voices) {
        if (token.language == QLatin1String("ca") &&
            !token.id.startsWith(QLatin1String("festival/"))) {
            m_window->readAloud()->setVoice(token);
            break;
        }
    }
    m_box->setPlainText(Reading);
    m_box->moveCursor(QTextCursor::Start);
    m_window->show();
    // Key clicks reach the window's shortcuts only while it is the active window, so the tests
    // must not go on before that.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_box->setFocus();
}

// Sends the call without blocking, because the window that has to answer lives in this same
// thread: a blocking call would stop the event loop it answers from. The bus gives up after 10
// seconds and that error becomes the reply; the loop's 15 seconds are longer so that this error
// can arrive first. Reading also goes on during the wait, so the state may have moved by the time
// this returns.
QDBusMessage TestMpris::call(const QString &interface, const QString &method,
                             const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = m_client.asyncCall(message, 10000);
    QDeadlineTimer deadline(15000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QTest::qWait(5);
    return pending.reply();
}

// Get answers with a single variant, which is unwrapped here. A failed call gives the text "<error
// ...>" instead of an empty value, so a failed comparison prints what the bus said, and a retrying
// one simply tries again.
QVariant TestMpris::property(const QString &interface, const QString &name)
{
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QStringLiteral("<error %1>").arg(reply.errorMessage());
    return reply.arguments().first().value<QDBusVariant>().variant();
}

void TestMpris::fixedProperties_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("name");
    // A QVariant column carries the expected type along with the value; fixedProperties() compares
    // both.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Identity") << Root << "Identity" << QVariant(QStringLiteral("Veltrano"));
    QTest::newRow("DesktopEntry") << Root << "DesktopEntry" << QVariant(QStringLiteral("veltrano"));
    QTest::newRow("CanQuit") << Root << "CanQuit" << QVariant(true);
    QTest::newRow("CanRaise") << Root << "CanRaise" << QVariant(true);
    QTest::newRow("HasTrackList") << Root << "HasTrackList" << QVariant(false);
    QTest::newRow("SupportedUriSchemes")
        << Root << "SupportedUriSchemes" << QVariant(QStringList());
    QTest::newRow("SupportedMimeTypes") << Root << "SupportedMimeTypes" << QVariant(QStringList());
    // The rows for the player describe a window that is not reading: it can play, but there is
    // nothing to pause or step through. playPauseAndStop() watches CanPlay, CanPause and CanGoNext
    // change from these values.
    QTest::newRow("PlaybackStatus")
        << Player << "PlaybackStatus" << QVariant(QStringLiteral("Stopped"));
    QTest::newRow("Rate") << Player << "Rate" << QVariant(1.0);
    QTest::newRow("MinimumRate") << Player << "MinimumRate" << QVariant(1.0);
    QTest::newRow("MaximumRate") << Player << "MaximumRate" << QVariant(1.0);
    QTest::newRow("Volume") << Player << "Volume" << QVariant(1.0);
    // MPRIS gives the position as a 64-bit integer, so a plain 0, an int, would fail the type
    // check.
    QTest::newRow("Position") << Player << "Position" << QVariant(qlonglong(0));
    QTest::newRow("CanPlay") << Player << "CanPlay" << QVariant(true);
    QTest::newRow("CanPause") << Player << "CanPause" << QVariant(false);
    QTest::newRow("CanGoNext") << Player << "CanGoNext" << QVariant(false);
    QTest::newRow("CanGoPrevious") << Player << "CanGoPrevious" << QVariant(false);
    QTest::newRow("CanSeek") << Player << "CanSeek" << QVariant(false);
    QTest::newRow("CanControl") << Player << "CanControl" << QVariant(true);
}

void TestMpris::fixedProperties()
{
    QFETCH(QString, interface);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    openWindow();
    const QVariant got = property(interface, name);
    // The type goes first because QVariant converts between numbers when comparing: an int 0 would
    // equal the expected qlonglong 0, yet be another type on the bus.
    QCOMPARE(got.metaType(), value.metaType());
    QCOMPARE(got, value);
}

void TestMpris::metadataFollowsTheBook()
{
    openWindow();
    auto *nameBox = m_window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    nameBox->setText(QStringLiteral("Contes del mar"));
    QVariantMap metadata = asMap(property(Player, QStringLiteral("Metadata")));
    QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(),
             QStringLiteral("Contes del mar"));
    // With no author known the key has to be missing, not present with an empty list.
    QVERIFY(!metadata.contains(QStringLiteral("xesam:artist")));
    // Kept to compare later: another document must get another track id.
    const QString firstTrack =
        metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    QVERIFY2(QRegularExpression(QStringLiteral("^/org/mpris/MediaPlayer2/veltrano/track/\\d+$"))
                 .match(firstTrack)
                 .hasMatch(),
             qPrintable(firstTrack));
    QTRY_VERIFY(!m_log->valuesOf(QStringLiteral("Metadata")).isEmpty());
    // Several changes may have been sent by now, so the latest is the one that counts.
    QCOMPARE(asMap(m_log->valuesOf(QStringLiteral("Metadata")).last())
                 .value(QStringLiteral("xesam:title"))
                 .toString(),
             QStringLiteral("Contes del mar"));

    // A document with a title and an author: they win over the name box.
    QTemporaryDir folder;
    QFile page(folder.filePath(QStringLiteral("llibre.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><meta charset=\"utf-8\"><title>El far</title>"
               "<meta name=\"author\" content=\"Marta Roig\"></head>"
               "<body><p>La llum del far gira tota la nit.</p></body></html>");
    page.close();
    // Without this the wait below would end at once on the values logged for the name box.
    m_log->changes.clear();
    m_window->openDocument(page.fileName());
    // value(0) gives an empty string when there are no errors, where first() needs a list that is
    // not empty.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    metadata = asMap(property(Player, QStringLiteral("Metadata")));
    QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("El far"));
    QCOMPARE(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
             QStringList{QStringLiteral("Marta Roig")});
    QVERIFY(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path() !=
            firstTrack);
    QTRY_VERIFY(!m_log->valuesOf(QStringLiteral("Metadata")).isEmpty());
    QCOMPARE(asMap(m_log->valuesOf(QStringLiteral("Metadata")).last())
                 .value(QStringLiteral("xesam:artist"))
                 .toStringList(),
             QStringList{QStringLiteral("Marta Roig")});
}

void TestMpris::playPauseAndStop()
{
    openWindow();
    QCOMPARE(call(Player, QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE_WITH_TIMEOUT(property(Player, QStringLiteral("PlaybackStatus")).toString(),
                              QStringLiteral("Playing"), 15000);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    QCOMPARE(property(Player, QStringLiteral("CanPause")), QVariant(true));
    QCOMPARE(property(Player, QStringLiteral("CanGoNext")), QVariant(true));
    QCOMPARE(property(Player, QStringLiteral("CanPlay")), QVariant(false));
    // In the second sentence: pausing there, the caret stays at it.
    QTRY_COMPARE_WITH_TIMEOUT(caret(), Second, 20000);
    call(Player, QStringLiteral("Pause"));
    QTRY_COMPARE(property(Player, QStringLiteral("PlaybackStatus")).toString(),
                 QStringLiteral("Paused"));
    QCOMPARE(property(Player, QStringLiteral("CanPlay")), QVariant(true));
    // Time enough to notice a caret that moves on although the reading is held.
    QTest::qWait(2500);
    QCOMPARE(caret(), Second);
    // A paused reading still counts as a reading; only isPaused() tells the two apart.
    QVERIFY(m_window->readAloud()->isReading());
    // Going on, the next sentence heard is the third: the second went on
    // where it was held, not from the start of the text.
    QSignalSpy sentences(m_window->readAloud()->reader(), &ReadAloud::sentenceReached);
    call(Player, QStringLiteral("Play"));
    QTRY_COMPARE(property(Player, QStringLiteral("PlaybackStatus")).toString(),
                 QStringLiteral("Playing"));
    QTRY_COMPARE_WITH_TIMEOUT(caret(), Third, 20000);
    // One signal, for the third sentence. Had the second been started again, or the text from its
    // beginning, there would be more.
    QCOMPARE(sentences.size(), 1);
    call(Player, QStringLiteral("Stop"));
    QTRY_COMPARE_WITH_TIMEOUT(property(Player, QStringLiteral("PlaybackStatus")).toString(),
                              QStringLiteral("Stopped"), 5000);
    QCOMPARE(caret(), Third);

    // Each change was told, in order, with what it can do meanwhile.
    QTRY_COMPARE(m_log->valuesOf(QStringLiteral("PlaybackStatus")),
                 (QVariantList{QStringLiteral("Playing"), QStringLiteral("Paused"),
                               QStringLiteral("Playing"), QStringLiteral("Stopped")}));
    // These three change only at the ends of a reading: true at the first Play, still true while
    // paused and so not sent again, false at Stop. CanPlay below turns at all four steps: false at
    // Play, true at Pause, false at Play, true at Stop. They are compared without waiting, so they
    // have to be in the log by the time the last PlaybackStatus is.
    QCOMPARE(m_log->valuesOf(QStringLiteral("CanPause")), (QVariantList{true, false}));
    QCOMPARE(m_log->valuesOf(QStringLiteral("CanGoNext")), (QVariantList{true, false}));
    QCOMPARE(m_log->valuesOf(QStringLiteral("CanGoPrevious")), (QVariantList{true, false}));
    QCOMPARE(m_log->valuesOf(QStringLiteral("CanPlay")), (QVariantList{false, true, false, true}));
}

void TestMpris::nextAndPreviousBySentence()
{
    openWindow();
    // Stepping needs a reading: stopped, Next does nothing.
    call(Player, QStringLiteral("Next"));
    // Gives a step that should not happen the time to show itself.
    QTest::qWait(200);
    QCOMPARE(caret(), First);
    QVERIFY(!m_window->readAloud()->isReading());

    call(Player, QStringLiteral("Play"));
    // The highlight is the sign that the first sentence has begun. The caret cannot be, as it
    // stands at First before the reading starts.
    QTRY_VERIFY_WITH_TIMEOUT(!m_box->extraSelections().isEmpty(), 15000);
    QCOMPARE(caret(), First);
    call(Player, QStringLiteral("Next"));
    QTRY_COMPARE(caret(), Second);
    call(Player, QStringLiteral("Next"));
    QTRY_COMPARE(caret(), Third);
    call(Player, QStringLiteral("Previous"));
    QTRY_COMPARE(caret(), Second);
    // The highlight covers the sentence up to its full stop, without the line break after it.
    QCOMPARE(m_box->extraSelections().first().cursor.selectedText(),
             QStringLiteral("La segona frase parla de la muntanya, dels boscos i dels camins "
                            "antics."));
    QCOMPARE(property(Player, QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Playing"));

    // Paused, a step moves and stays paused.
    call(Player, QStringLiteral("Pause"));
    QTRY_VERIFY(m_window->readAloud()->isPaused());
    call(Player, QStringLiteral("Next"));
    QTRY_COMPARE(caret(), Third);
    QCOMPARE(property(Player, QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Paused"));
    // Without a moment of "Playing" between: the signals sent before the
    // answer above are in.
    QTest::qWait(100);
    QCOMPARE(m_log->valuesOf(QStringLiteral("PlaybackStatus")),
             (QVariantList{QStringLiteral("Playing"), QStringLiteral("Paused")}));
    // Had the step started the voice again, the caret would be free to leave the third sentence.
    QTest::qWait(2000);
    QCOMPARE(caret(), Third);
    QVERIFY(m_window->readAloud()->isPaused());
    // And from there it goes on.
    call(Player, QStringLiteral("Play"));
    QTRY_COMPARE_WITH_TIMEOUT(caret(), Fourth, 20000);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
}

void TestMpris::doNothingMethods_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::newRow("Seek") << "Seek" << QVariantList{qlonglong(5000000)};
    // The track id has to travel as an object path: sent as a string, the call would not match the
    // method's signature in MPRIS and would not test it.
    QTest::newRow("SetPosition") << "SetPosition"
                                 << QVariantList{QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                     "/org/mpris/MediaPlayer2/veltrano/track/1"))),
                                                 qlonglong(5000000)};
    QTest::newRow("OpenUri") << "OpenUri" << QVariantList{QStringLiteral("file:///tmp/x.txt")};
}

void TestMpris::doNothingMethods()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    openWindow();
    const QDBusMessage reply = call(Player, method, arguments);
    // The methods must exist and answer without an error, even though the checks below want no
    // effect from them.
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    // An effect that came only after the answer would be seen by the checks below.
    QTest::qWait(200);
    QCOMPARE(m_box->toPlainText(), Reading);
    QCOMPARE(property(Player, QStringLiteral("PlaybackStatus")).toString(),
             QStringLiteral("Stopped"));
}

void TestMpris::raiseAndQuit()
{
    openWindow();
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    QCOMPARE(call(Root, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY(!m_window->isMinimized());
    // Raise has to bring back a window hidden altogether too, not only one that is minimized.
    m_window->hide();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(call(Root, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY(m_window->isVisible());
    QCOMPARE(call(Root, QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    // Waits because the answer to Quit may come before the window closes. The window is closed,
    // not deleted, so m_window can still be asked.
    QTRY_VERIFY(!m_window->isVisible());
}

// Quit from any program on the bus ends the window as its close box does:
// the text typed, its caret and its name are there at the next start.
void TestMpris::quitKeepsTheTypedText()
{
    openWindow();
    m_box->setPlainText(Reading + QStringLiteral("\nI una frase escrita ara mateix."));
    QTextCursor cursor = m_box->textCursor();
    // A place that is neither the start nor the end of the text, so a restored caret cannot be
    // mistaken for a default one.
    cursor.setPosition(int(Third));
    m_box->setTextCursor(cursor);
    auto *name = m_window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(QStringLiteral("escrit"));
    QCOMPARE(call(Root, QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY(!m_window->isVisible());
    // The first window has to be gone before the next one starts, so that what is read back is
    // what it left behind.
    m_window.reset();

    // Built directly, since openWindow() would replace the restored text with Reading.
    MainWindow next;
    auto *box = next.findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
    QVERIFY(box);
    QCOMPARE(box->toPlainText(), Reading + QStringLiteral("\nI una frase escrita ara mateix."));
    QCOMPARE(next.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text(),
             QStringLiteral("escrit"));
    // Retried because the caret may be put back only once the event loop runs.
    QTRY_COMPARE(box->textCursor().position(), int(Third));
}

void TestMpris::gdbusCallDrivesReading()
{
    openWindow();
    // What a user (or a media key daemon) runs; the window answers while
    // the program waits.
    auto gdbus = [this](const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Names the test's bus outright, so the program run here talks to the same daemon as the
        // window.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("gdbus"),
                      QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                                  QStringLiteral("--dest"), Service,
                                  QStringLiteral("--object-path"), Path,
                                  QStringLiteral("--method")} +
                          arguments);
        QDeadlineTimer deadline(15000);
        // Polled with qWait() because waitForFinished() would not let the window answer, and gdbus
        // would wait in vain.
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(10);
        // Error output is joined to the result so that a failed comparison shows what gdbus
        // complained about. A call without a result prints "()", and Get prints a tuple of one
        // variant, as in "(<'Playing'>,)".
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
            .trimmed();
    };
    QCOMPARE(gdbus({QStringLiteral("org.mpris.MediaPlayer2.Player.PlayPause")}),
             QStringLiteral("()"));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->readAloud()->isReading(), 15000);
    const QStringList status = {QStringLiteral("org.freedesktop.DBus.Properties.Get"), Player,
                                QStringLiteral("PlaybackStatus")};
    QCOMPARE(gdbus(status), QStringLiteral("(<'Playing'>,)"));
    gdbus({QStringLiteral("org.mpris.MediaPlayer2.Player.PlayPause")});
    QTRY_VERIFY(m_window->readAloud()->isPaused());
    QCOMPARE(gdbus(status), QStringLiteral("(<'Paused'>,)"));
    gdbus({QStringLiteral("org.mpris.MediaPlayer2.Player.Stop")});
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->readAloud()->isReading(), 5000);
    QCOMPARE(gdbus(status), QStringLiteral("(<'Stopped'>,)"));
}

void TestMpris::keyboardPausesResumesAndSteps()
{
    openWindow();
    ReadAloudController *reader = m_window->readAloud();
    QTest::keyClick(m_box, Qt::Key_F6);
    // As in nextAndPreviousBySentence(), the highlight and not the caret shows that reading began.
    QTRY_VERIFY_WITH_TIMEOUT(!m_box->extraSelections().isEmpty(), 15000);
    QVERIFY(reader->isReading());
    QCOMPARE(caret(), First);

    QTest::keyClick(m_box, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QTRY_COMPARE(caret(), Second);
    QTest::keyClick(m_box, Qt::Key_F7);
    // Checked without a retry: the key has to pause before keyClick() returns.
    QVERIFY(reader->isPaused());
    // A paragraph step goes to the start of a paragraph. From the second sentence, in the first
    // paragraph, it goes to the third; from there the next one skips the fourth and reaches the
    // fifth; Up from the fifth returns to the third.
    QTest::keyClick(m_box, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTRY_COMPARE(caret(), Third);
    QVERIFY(reader->isPaused());
    QTest::keyClick(m_box, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTRY_COMPARE(caret(), Fifth);
    QTest::keyClick(m_box, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
    QTRY_COMPARE(caret(), Third);
    // A sentence step is not held by the paragraph break: from the third sentence it goes back to
    // the second, in the paragraph before.
    QTest::keyClick(m_box, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
    QTRY_COMPARE(caret(), Second);
    QVERIFY(reader->isPaused());
    QTest::qWait(1500);
    QCOMPARE(caret(), Second);

    // The menu says what F7 does now.
    auto *pauseAction = m_window->findChild<QAction *>(QStringLiteral("pauseAction"));
    // The ampersand marks the letter underlined in the menu and is part of text(), so the expected
    // strings carry it.
    QCOMPARE(pauseAction->text(), QStringLiteral("&Continua"));
    QTest::keyClick(m_box, Qt::Key_F7);
    QVERIFY(!reader->isPaused());
    QCOMPARE(pauseAction->text(), QStringLiteral("Pa&usa"));
    // After the steps made while paused, reading goes on from the second sentence, and the third
    // is the next one reached.
    QTRY_COMPARE_WITH_TIMEOUT(caret(), Third, 20000);
    QTest::keyClick(m_box, Qt::Key_F8);
    QTRY_VERIFY_WITH_TIMEOUT(!reader->isReading(), 5000);
    QCOMPARE(m_box->toPlainText(), Reading);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
}

void TestMpris::readingKeysLeaveTheTextBoxAlone_data()
{
    QTest::addColumn<QString>("action");
    for (const char *name :
         {"readAction", "pauseAction", "stopAction", "previousSentenceAction", "nextSentenceAction",
          "previousParagraphAction", "nextParagraphAction"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMpris::readingKeysLeaveTheTextBoxAlone()
{
    QFETCH(QString, action);
    openWindow();
    auto *item = m_window->findChild<QAction *>(action);
    QVERIFY(item);
    const QKeySequence keys = item->shortcut();
    // One key combination, not a sequence of several; the event built below uses only keys[0].
    QCOMPARE(keys.count(), 1);
    // Shown in the "Lectura" menu, where a screen reader finds it by name.
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("readingMenu"));
    QVERIFY(menu->actions().contains(item));
    QVERIFY(!item->text().isEmpty());
    // None of the editing keys of this desktop ...
    for (int key = QKeySequence::HelpContents; key <= QKeySequence::Cancel; ++key) {
        const auto standard = QKeySequence::StandardKey(key);
        QVERIFY2(!QKeySequence::keyBindings(standard).contains(keys), qPrintable(keys.toString()));
    }
    // ... and one a text box does not ask for before the window's shortcuts.
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("Un. Dos."));
    // Qt offers a key to the focused widget with this event before it looks for shortcuts. A
    // widget that accepts it keeps the key for itself, and the menu action would not run.
    QKeyEvent override(QEvent::ShortcutOverride, keys[0].key(), keys[0].keyboardModifiers());
    // Events start out accepted, so without this the last check could fail even if the box never
    // wanted the key.
    override.ignore();
    QCoreApplication::sendEvent(&box, &override);
    QVERIFY(!override.isAccepted());
}

void TestMpris::readingMenuIsTranslated()
{
    openWindow();
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("readingMenu"));
    auto *next = m_window->findChild<QAction *>(QStringLiteral("nextSentenceAction"));
    QCOMPARE(menu->title(), QStringLiteral("Lect&ura"));
    // Ctrl+G and Ctrl+E switch to English and back to Spanish. The same menu and action objects
    // are asked after each switch, so their texts have to change in place and before the key click
    // returns.
    QTest::keyClick(m_box, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(menu->title(), QStringLiteral("Re&ading"));
    QCOMPARE(next->text(), QStringLiteral("&Next sentence"));
    QTest::keyClick(m_box, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(menu->title(), QStringLiteral("Lect&ura"));
    QCOMPARE(next->text(), QStringLiteral("Frase &siguiente"));
}

void TestMpris::nameTakenLeavesTheWindowReading()
{
    // Another program holds the name: the window says so once and reads.
    QCOMPARE(m_client.interface()->registerService(Service).value(),
             QDBusConnectionInterface::ServiceRegistered);
    // Has to be announced before the window opens. It also serves as a check: if no message like
    // this comes, the test fails.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("MPRIS: .* is taken")));
    openWindow();
    // Started by key, since a call to the service name would now reach the test's own connection
    // and not the window.
    QTest::keyClick(m_box, Qt::Key_F6);
    QTRY_VERIFY_WITH_TIMEOUT(!m_box->extraSelections().isEmpty(), 15000);
    QVERIFY(m_window->readAloud()->isReading());
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    // m_client outlives this test, so without this the name would remain taken for a window opened
    // later.
    m_client.interface()->unregisterService(Service);
}

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because the Q_OBJECT classes are declared in this source file and not in a header.
QTEST_MAIN(TestMpris)
#include "tst_mpris.moc"
