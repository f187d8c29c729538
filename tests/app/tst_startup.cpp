// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user starts it: a real process, real XDG folders in a
// temporary directory, the real speech engine and encoder, and for the
// end-to-end case a real X server (Xvfb) and the desktop's own opener.
#include "i18n/coretranslator.h"
#include "platform/handover.h"
#include "platform/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace veltrano;

namespace {

QString programPath()
{
    return QDir(qEnvironmentVariable("VELTRANO_BIN_DIR")).filePath(QStringLiteral("veltrano"));
}

// A text of a bit more than one piece, so the conversion makes two files.
QByteArray bookText()
{
    const QStringList words =
        QStringLiteral("el la de que i a en un una per amb no és als dels com més però "
                       "llibre casa temps vida món home dona ciutat carrer aigua")
            .split(QLatin1Char(' '));
    QString text;
    int n = 0;
    while (text.size() < 12000) {
        QString sentence;
        for (int i = 0; i < 10; ++i)
            sentence += words[(n++ * 7) % words.size()] + QLatin1Char(' ');
        sentence[0] = sentence[0].toUpper();
        text += sentence.trimmed() + QStringLiteral(". ");
    }
    return text.toUtf8();
}

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first window whose title contains `title`, waiting up to `ms`.
QString waitForWindow(const QString &title, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--name"), title});
        if (!ids.isEmpty())
            return ids.split(QLatin1Char('\n')).first();
        QThread::msleep(200);
    }
    return QString();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startupErrorEndsWithExitCode1();
    void secondCopyExitsAtOnce_data();
    void secondCopyExitsAtOnce();
    void secondCopyFailsWhenNotTaken_data();
    void secondCopyFailsWhenNotTaken();
    void helpAndVersion_data();
    void helpAndVersion();
    void openingAVeltranoFileConvertsIt();
    void sigtermCancelsTheConversion();

private:
    QProcessEnvironment environment() const;
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestStartup::initTestCase()
{
    // The test is the running copy too: its refusals, sent to the second
    // copy, are in its language, as a Catalan window's are.
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
}

void TestStartup::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    for (const char *dir : {"config", "data", "runtime", "home"})
        QVERIFY(QDir(m_root->path()).mkpath(QString::fromLatin1(dir)));
    QFile::setPermissions(m_root->filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment TestStartup::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sound server of the test set-up stays reachable from the new runtime folder.
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && !env.contains(QStringLiteral("PULSE_SERVER")))
        env.insert(QStringLiteral("PULSE_SERVER"),
                   QStringLiteral("unix:%1/pulse/native").arg(runtime));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root->filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("HOME"), m_root->filePath(QStringLiteral("home")));
    return env;
}

void TestStartup::startupErrorEndsWithExitCode1()
{
    // The desktop's data folder is a file: the association cannot be
    // written, so start-up stops there. Without a display the error goes to
    // standard error.
    const QString blocked = m_root->filePath(QStringLiteral("data-is-a-file"));
    {
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), blocked);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programPath(), {});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(errors.contains(QLatin1String("Application Error")), qPrintable(errors));
    QVERIFY(QFileInfo(blocked).isFile());
}

void TestStartup::secondCopyExitsAtOnce_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("handedOver");
    QTest::newRow("absolute path") << "/nowhere/llibre.veltrano"
                                   << "/nowhere/llibre.veltrano";
    QTest::newRow("relative path, blanks") << "el meu llibre.veltrano"
                                           << "WORK/el meu llibre.veltrano";
    // Any other document goes over too, for the running copy to open.
    QTest::newRow("a book") << "llibre.epub"
                            << "WORK/llibre.epub";
    QTest::newRow("no file") << ""
                             << "";
    // The name goes over whole: no line of it is taken for another file.
    QTest::newRow("line break in the name") << "llibre\n/tmp/altre.veltrano"
                                            << "WORK/llibre\n/tmp/altre.veltrano";
    // After "--" an option's name is a file's name.
    QTest::newRow("a file named --help") << "-- --help"
                                         << "WORK/--help";
}

void TestStartup::secondCopyExitsAtOnce()
{
    QFETCH(QString, argument);
    QFETCH(QString, handedOver);
    // This test process holds the per-user lock and listens for files, as a
    // first copy would.
    const QProcessEnvironment env = environment();
    qputenv("XDG_RUNTIME_DIR", env.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
    QVERIFY(SingleInstance::acquire());
    HandOver first;
    QVERIFY(first.listen());
    QSignalSpy received(&first, &HandOver::received);

    QProcess program;
    QProcessEnvironment childEnv = env;
    childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(childEnv);
    program.setWorkingDirectory(m_root->filePath(QStringLiteral("home")));
    program.start(programPath(),
                  argument.isEmpty() ? QStringList() : argument.split(QLatin1Char(' ')));
    // The loop turns meanwhile: the first copy answers the hand-over.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 15000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    handedOver.replace(QStringLiteral("WORK"), m_root->filePath(QStringLiteral("home")));
    if (handedOver.isEmpty()) {
        QCOMPARE(received.size(), 0);
    } else {
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toString(), handedOver);
    }
    // It showed nothing and wrote nothing.
    QVERIFY(program.readAllStandardError().isEmpty());
    QVERIFY(QDir(m_root->filePath(QStringLiteral("config"))).isEmpty());
    QVERIFY(QDir(m_root->filePath(QStringLiteral("data"))).isEmpty());
}

void TestStartup::secondCopyFailsWhenNotTaken_data()
{
    QTest::addColumn<QString>("name");
    // "fifo", "folder" or "file".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("reason");
    // Opening or reading a FIFO would hold the running copy's window.
    QTest::newRow("FIFO") << "llibre.veltrano"
                          << "fifo" << true << "no és un fitxer normal";
    QTest::newRow("FIFO named as a book") << "conte.txt"
                                          << "fifo" << true << "no és un fitxer normal";
    QTest::newRow("folder") << "llibre.veltrano"
                            << "folder" << true << "és una carpeta";
    // The running copy is still starting, or has stopped listening.
    QTest::newRow("nobody listens") << "llibre.veltrano"
                                    << "file" << false << "que escolti";
}

void TestStartup::secondCopyFailsWhenNotTaken()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, listening);
    QFETCH(QString, reason);
    const QProcessEnvironment env = environment();
    qputenv("XDG_RUNTIME_DIR", env.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
    QVERIFY(SingleInstance::acquire());
    HandOver first;
    if (listening)
        QVERIFY(first.listen());
    QSignalSpy received(&first, &HandOver::received);

    const QString path = QDir(m_root->filePath(QStringLiteral("home"))).filePath(name);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("Hi havia una vegada."), qint64(20));
    }

    QProcess program;
    QProcessEnvironment childEnv = env;
    childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(childEnv);
    program.setWorkingDirectory(m_root->filePath(QStringLiteral("home")));
    program.start(programPath(), {name});
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 15000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(errors.contains(path) && errors.contains(reason), qPrintable(errors));
    QCOMPARE(received.size(), 0);
}

void TestStartup::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The interface language stored by the window ("" for none), and the
    // system's.
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<QString>("lang");
    // Whether another copy is running, which must not get the words as a file.
    QTest::addColumn<bool>("otherCopy");
    // The first line printed, "VERSION" for the version line.
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("--help, Catalan") << QStringList{"--help"} << ""
                                     << "C.UTF-8" << false << "Ús: veltrano [OPCIÓ] [FITXER]";
    QTest::newRow("-h, Spanish chosen in the window")
        << QStringList{"-h"} << "Castella"
        << "en_GB.UTF-8" << false << "Uso: veltrano [OPCIÓN] [ARCHIVO]";
    QTest::newRow("--help, English system")
        << QStringList{"--help"} << ""
        << "en_GB.UTF-8" << false << "Usage: veltrano [OPTION] [FILE]";
    QTest::newRow("--help after a file, another copy running")
        << QStringList{"llibre.veltrano", "--help"} << "Angles"
        << "C.UTF-8" << true << "Usage: veltrano [OPTION] [FILE]";
    QTest::newRow("--version") << QStringList{"--version"} << ""
                               << "C.UTF-8" << false << "VERSION";
    QTest::newRow("-v, another copy running") << QStringList{"-v"} << ""
                                              << "C.UTF-8" << true << "VERSION";
}

void TestStartup::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, storedLanguage);
    QFETCH(QString, lang);
    QFETCH(bool, otherCopy);
    QFETCH(QString, firstLine);

    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), lang);
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    const QString settingsFile = m_root->filePath(QStringLiteral("config/veltrano.ini"));
    QByteArray settings;
    if (!storedLanguage.isEmpty()) {
        settings = "[Idioma]\r\nIdioma=" + storedLanguage.toLatin1() + "\r\n";
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }

    std::unique_ptr<HandOver> first;
    std::unique_ptr<QSignalSpy> received;
    if (otherCopy) {
        qputenv("XDG_RUNTIME_DIR", env.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
        QVERIFY(SingleInstance::acquire());
        first = std::make_unique<HandOver>();
        QVERIFY(first->listen());
        received = std::make_unique<QSignalSpy>(first.get(), &HandOver::received);
    }

    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_root->filePath(QStringLiteral("home")));
    program.start(programPath(), arguments);
    // The loop turns meanwhile, so a hand-over would be seen.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 30000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    const QStringList lines = output.split(QLatin1Char('\n'));
    if (firstLine == QLatin1String("VERSION")) {
        QCOMPARE(output, QStringLiteral("veltrano %1\n").arg(QLatin1String(VELTRANO_VERSION)));
    } else {
        QCOMPARE(lines.first(), firstLine);
        // Every option, and what a file on the command line does.
        for (const char *option : {"-h, --help", "-v, --version", ".veltrano", "EPUB"})
            QVERIFY2(output.contains(QLatin1String(option)), qPrintable(output));
        QVERIFY(output.endsWith(QLatin1Char('\n')));
    }
    // No window, no box, no file association, no hand-over, no setting.
    if (received)
        QCOMPARE(received->size(), 0);
    QVERIFY(QDir(m_root->filePath(QStringLiteral("data"))).isEmpty());
    QCOMPARE(QDir(m_root->filePath(QStringLiteral("config")))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             settings.isEmpty() ? QStringList() : QStringList{QStringLiteral("veltrano.ini")});
    if (!settings.isEmpty()) {
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), settings);
    }
}

void TestStartup::openingAVeltranoFileConvertsIt()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (the test set-up starts Xvfb)");
    for (const char *tool : {"xdotool", "gio"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    // The program is started by the desktop, not by us: become the reaper of
    // orphaned descendants so its exit code still reaches this test.
    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // a real window on the X server
    // Make the desktop's opener (gio) see the private folders.
    for (const QString &name : {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME"),
                                QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("HOME"),
                                QStringLiteral("PULSE_SERVER")})
        qputenv(name.toLocal8Bit().constData(), env.value(name).toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");

    // 1. Started once without arguments, the program registers itself.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(programPath(), {});
    const QString mainWindow = waitForWindow(QStringLiteral("Veltrano - Projecte"), 60000);
    QVERIFY2(!mainWindow.isEmpty(), "the main window did not appear");
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow,
             QStringLiteral("key"), QStringLiteral("alt+s")});
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("data/applications/veltrano.desktop"))));

    // 2. A book whose path holds blanks, opened through the desktop.
    const QString folder = m_root->filePath(QStringLiteral("Els meus llibres"));
    QVERIFY(QDir().mkpath(folder));
    const QString book = folder + QStringLiteral("/el meu llibre.veltrano");
    {
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bookText());
    }
    QProcess opener;
    opener.setProcessEnvironment(env);
    opener.start(QStringLiteral("gio"), {QStringLiteral("open"), book});
    QVERIFY(opener.waitForFinished(30000));
    QVERIFY2(opener.exitCode() == 0, opener.readAllStandardError().constData());

    // 3. A second copy started during the conversion ends at once with 0.
    const QString outputFolder = folder + QStringLiteral("/el meu llibre");
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(outputFolder) && clock.elapsed() < 60000)
        QThread::msleep(50);
    QVERIFY2(QFileInfo::exists(outputFolder), "the conversion did not start");
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(programPath(), {});
    QVERIFY2(second.waitForFinished(15000), "the second copy did not end by itself");
    QCOMPARE(second.exitCode(), 0);

    // 4. The completion box; the user closes it with a key.
    const QString box = waitForWindow(QStringLiteral("Quelvo 2006 - Ondasal"), 180000);
    QVERIFY2(!box.isEmpty(), "the completion box did not appear");
    const QStringList files = QDir(outputFolder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, QStringList({QStringLiteral("el meu llibre.m3u8"),
                                 QStringLiteral("el meu llibre0001.mp3"),
                                 QStringLiteral("el meu llibre0002.mp3")}));
    for (const QString &name : files.filter(QStringLiteral(".mp3")))
        QVERIFY(QFileInfo(outputFolder + QLatin1Char('/') + name).size() > 10000);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box, QStringLiteral("key"),
             QStringLiteral("Return")});

    // 5. The program ends by itself, with exit code 0.
    int status = -1;
    pid_t pid = 0;
    clock.restart();
    while (clock.elapsed() < 30000) {
        pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0)
            break;
        QThread::msleep(50);
    }
    QVERIFY2(pid > 0, "the program did not end after its box was closed");
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestStartup::sigtermCancelsTheConversion()
{
    // A book of several pieces, converted in automatic mode.
    const QString folder = m_root->filePath(QStringLiteral("llibres"));
    QVERIFY(QDir().mkpath(folder));
    QFile book(folder + QStringLiteral("/conte.veltrano"));
    QVERIFY(book.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4; ++i)
        book.write(bookText());
    book.close();

    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programPath(), {book.fileName()});
    QVERIFY(program.waitForStarted());
    const QString output = folder + QStringLiteral("/conte");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(output + QStringLiteral("/conte0001.mp3")), 120000);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY2(program.waitForFinished(10000), "SIGTERM did not end the program");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 143);
    // Whole MP3 files only, and their playlist: no temporary file, no WAV of
    // an unfinished MP3.
    QStringList names =
        QDir(output)
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .filter(QRegularExpression(QStringLiteral("^(?!\\.veltrano-(manifest|lock)$)")));
    QVERIFY2(names.removeOne(QStringLiteral("conte.m3u8")), qPrintable(names.join(u' ')));
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QVERIFY2(QRegularExpression(QStringLiteral("^conte\\d{4}\\.mp3$")).match(name).hasMatch(),
                 qPrintable(names.join(u' ')));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
