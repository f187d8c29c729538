// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/audiofiles.h"
#include "support/processtable.h"
#include "support/silentserver.h"

#include "documentfixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Repeats a fixed passage until it is long enough and cuts it to exactly `length` UTF-16 units;
// zero gives an empty text. One repetition is 209 characters and holds one hyphenated line end,
// "tot-\r\n  hom". Joining that takes away 5 characters, so the tests that count pieces work with
// 204 per repetition. 30000 characters are 143 whole repetitions and 113 more, and clean up to
// 30000 - 143 * 5 = 29285. A change in the passage moves every piece cut derived from it.
QString catalanText(qsizetype length)
{
    const QString sentences = QStringLiteral(
        "La plaça era plena de gent que esperava el tren de les set. "
        "Ningú no sabia per què s'havia aturat al mig del pont, però tot-\r\n  hom en parlava. "
        "L'àvia deia que ja havia passat abans, l'any de la gran nevada.\r\n");
    QString text;
    while (text.size() < length)
        text += sentences;
    text.truncate(length);
    return text;
}

// The audio files under their final names in `folder`.
QStringList finalNames(const QString &folder)
{
    // Hidden files are not asked for, and the patterns leave out names ending in ".part", so work
    // in progress does not count. A folder that does not exist yet gives an empty list, which lets
    // callers poll before the program has made it.
    return QDir(folder).entryList({QStringLiteral("*.wav"), QStringLiteral("*.mp3")}, QDir::Files,
                                  QDir::Name);
}

// Processes whose command line mentions `text` (an encoder working in a
// test's folder), from the process table.
QStringList processesMentioning(const QString &text)
{
    // Each result is the process number, a space and the command line, the form
    // childrenMentioning() takes apart again.
    QStringList found;
    const QByteArray needle = text.toLocal8Bit();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // /proc also holds folders such as "sys" and the entries "." and ".."; the processes are
        // the ones named by a number.
        if (!pid.front().isDigit())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A process may end between the listing and this opening; it is then passed over, not
        // treated as an error.
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = cmdline.readAll();
        // The kernel separates arguments with NUL bytes. With blanks in their place, a needle may
        // span several arguments, as "veltrano-convert --wav -- /folder" does in
        // jobsBoundTheBooksAtOnce(). A process that has ended but is not yet collected has an
        // empty command line and so does not match.
        line.replace('\0', ' ');
        if (line.contains(needle))
            found << pid + u' ' + QString::fromLocal8Bit(line);
    }
    return found;
}

// The children of `parent` whose command line holds `text`. Only children:
// a sanitizer's leak check clones a helper task that shows the same
// command line for a moment.
int childrenMentioning(qint64 parent, const QString &text)
{
    // Takes the process number from the front of each match and reads the parent's number from its
    // status file. A line "PPid:\t42" gives 42 once the five characters of the label and the tab
    // are gone. A process that ended in between is not counted.
    int count = 0;
    for (const QString &found : processesMentioning(text)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(found.section(u' ', 0, 0)));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:") && line.mid(5).trimmed().toLongLong() == parent)
                ++count;
        }
    }
    return count;
}

// Whether a process catches SIGINT, SIGTERM and SIGHUP: once it does, those
// signals ask it to stop instead of ending it outright.
bool catchesStopSignals(qint64 pid)
{
    // A process that is already gone, or whose status cannot be read, counts as not catching, so a
    // caller that polls goes on until its own deadline.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        // The mask is hexadecimal with signal n in bit n - 1. SIGHUP (1) is 0x1, SIGINT (2) is 0x2
        // and SIGTERM (15) is 0x4000, so a process that catches all three has at least 0x4003 set.
        // One or two of them are not enough: the callers send any of the three.
        const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
        const auto bit = [](int number) { return qulonglong(1) << (number - 1); };
        return ok && (caught & bit(SIGINT)) && (caught & bit(SIGTERM)) && (caught & bit(SIGHUP));
    }
    return false;
}

// What one finished run of the program left behind: its exit code and both output streams as text.
struct Run
{
    // Stays -1 when the program was ended by a signal instead of exiting by itself. No exit code a
    // test expects is negative, so a crash cannot pass for a result.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void helpListsExitCodes();
    void listsVoices();
    void usageErrors_data();
    void usageErrors();
    void unreadableInput();
    void emptyTextRefused_data();
    void emptyTextRefused();
    void notATextRefused_data();
    void notATextRefused();
    void plan_data();
    void plan();
    void planFromStandardInput();
    void planOfADocument_data();
    void planOfADocument();
    void unreadableDocument_data();
    void unreadableDocument();
    void convertsADocument();
    void bookOfOneFile_data();
    void bookOfOneFile();
    void planToAFullDisk();
    void fullDiskNamesTheBookFolder_data();
    void fullDiskNamesTheBookFolder();
    void soundServerIsNeverAsked();
    void longNamesThatFit_data();
    void longNamesThatFit();
    void convertsToMp3();
    void subtitlesAndReadAlongBook();
    void splitsAtChapters();
    void missingMp3ExitCode();
    void outputErrorExitCode();
    void storedSpeedIsUsed();
    void progressOnlyOnTerminal();
    void killedLeavesNoPartialFile_data();
    void killedLeavesNoPartialFile();
    void stopSignalCancels_data();
    void stopSignalCancels();
    void stopSignalToTheWholeGroup_data();
    void stopSignalToTheWholeGroup();
    void stopSignalWhileReadingOrPlanning_data();
    void stopSignalWhileReadingOrPlanning();
    void documentsWithinMemory_data();
    void documentsWithinMemory();
    void encodersDieWithTheProgram();
    void resumeAndNoResume();
    void anotherBookNeedsReplace();
    void voiceByLanguage_data();
    void voiceByLanguage();
    void documentLanguageChoosesTheVoice_data();
    void documentLanguageChoosesTheVoice();
    void notesAtTheEndOrSkipped_data();
    void notesAtTheEndOrSkipped();
    void messagesInTheLocaleLanguage_data();
    void messagesInTheLocaleLanguage();
    void completionInTheLocaleLanguage_data();
    void completionInTheLocaleLanguage();
    void dialogueVoiceSpeaksTheCharacters();
    void dialogueVoiceOfAnotherEngineJoins();
    void passagesReadInTheirLanguage_data();
    void passagesReadInTheirLanguage();
    void passageWithoutAVoice();
    void rulesMoveThePieceCut_data();
    void rulesMoveThePieceCut();
    void changedRuleRespeaksOnlyItsPiece();
    void coreMessagesInTheLocaleLanguage_data();
    void coreMessagesInTheLocaleLanguage();
    void severalBooksOneFailing();
    void booksOfOneTitleGetTheirOwnFolders();
    void booksOfOneFileNameGetTheirOwnFolders();
    void bookSummaryInTheLocaleLanguage_data();
    void bookSummaryInTheLocaleLanguage();
    void jobsBoundTheBooksAtOnce_data();
    void jobsBoundTheBooksAtOnce();
    void partsThenFinish();
    void twoPartsAtOnceThenFinish();
    void m4bPartsKeepTheirPiecesEncoded();
    void anotherInstallSpeaksAgain_data();
    void anotherInstallSpeaksAgain();
    void everyValuedOptionHasARow();
    void everyOptionReachesEveryBook_data();
    void everyOptionReachesEveryBook();
    void notARegularFileRefused_data();
    void notARegularFileRefused();
    void stopSignalWhileWaitingForInput_data();
    void stopSignalWhileWaitingForInput();
    void controlCharactersInTheFileName();

private:
    // Runs in English unless `locale` gives other locale variables
    // ("LANG=ca_ES.UTF-8", ...).
    Run run(const QStringList &arguments, const QByteArray &input = QByteArray(),
            const QString &workingDir = QString(), const QStringList &locale = QStringList());
    QString writeText(const QString &name, const QString &text);
    // The sound of `text` spoken alone with `voices` (--voice ...) into one
    // WAV file called `name`, as the voice gives it (--no-level: one gain
    // over a whole paragraph would make its parts louder or softer than each
    // alone), and its rate in `rate`; empty when it failed.
    QList<float> spokenAlone(const QString &name, const QString &text, const QStringList &voices,
                             int *rate);
    QStringList entries(const QString &folder) const;
    // Seconds of each piece ("name0001") of `text` in a file called
    // `fileName`, from a WAV conversion that ran to its end.
    QHash<QString, double> referenceSeconds(const QString &fileName, const QString &text);

    // Absolute path of the converter, set once by initTestCase(); a failure there ends the whole
    // test program's run of tests.
    QString m_program;
    // Settings folder for the runs, shared by all tests. A conversion writes in it, so init()
    // empties its top level between rows.
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    // Holds one row's files and is the default working directory of its runs. Assigning a new
    // folder destroys the old object, and with it the old folder and its contents.
    std::unique_ptr<QTemporaryDir> m_work;
};

// Finds the program in VELTRANO_BIN_DIR, or beside the test program when that is not set. The
// variables put here go into the test's own environment; localeEnvironment() copies that for each
// run, so the runs use the temporary settings and data folders and not those of the user.
void TestCli::initTestCase()
{
    const QString binDir =
        qEnvironmentVariable("VELTRANO_BIN_DIR", QCoreApplication::applicationDirPath());
    m_program = QDir(binDir).filePath(QStringLiteral("veltrano-convert"));
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // The desktop's trash lives there.
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
}

// Gives each row an empty work folder and no settings left by the row before. Only files directly
// in the settings folder are removed: a test that puts something in a subfolder has to clear it
// away itself, as rulesMoveThePieceCut() does.
void TestCli::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // Names another encoder. A value inherited from whoever started the tests would otherwise
    // reach the runs that expect real MP3 files.
    qunsetenv("VELTRANO_LAME");
    // The settings file, however its name is spelt.
    for (const QString &name : QDir(m_config.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(m_config.filePath(name));
}

// The environment with only the locale variables given.
static QProcessEnvironment localeEnvironment(const QStringList &locale)
{
    // Read anew at each call, so variables a test sets with qputenv() just before a run reach the
    // program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG for messages. If one stayed from
    // the caller's session, setting LANG would not settle the language.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    // Split at the first "=" only, so a value may hold more of them. The later insert replaces the
    // LANG=C above, and other variables may be passed this way too:
    // coreMessagesInTheLocaleLanguage() gives ESPEAK_DATA_PATH.
    for (const QString &setting : locale)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    return env;
}

// Starts the program, feeds it `input`, waits up to five minutes and collects both streams. It
// returns a value, so it cannot use QVERIFY, which returns from a void function. A program that
// does not start or does not end therefore stops the whole test run through qFatal. An exit code
// other than 0 is no error here; the caller judges it.
Run TestCli::run(const QStringList &arguments, const QByteArray &input, const QString &workingDir,
                 const QStringList &locale)
{
    QProcess process;
    process.setProcessEnvironment(localeEnvironment(locale));
    process.setWorkingDirectory(workingDir.isEmpty() ? m_work->path() : workingDir);
    process.start(m_program, arguments);
    if (!process.waitForStarted())
        qFatal("cannot start veltrano-convert");
    process.write(input);
    // Without this a run that reads standard input would wait for more and not end. Data already
    // written is still delivered first.
    process.closeWriteChannel();
    if (!process.waitForFinished(300000))
        qFatal("veltrano-convert did not end");
    Run result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Writes UTF-8 bytes and replaces a file of the same name. The file is flushed and closed when
// `file` goes out of scope, before a caller can start the program on it.
QString TestCli::writeText(const QString &name, const QString &text)
{
    const QString path = m_work->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write text");
    return path;
}

QList<float> TestCli::spokenAlone(const QString &name, const QString &text,
                                  const QStringList &voices, int *rate)
{
    const QString input = writeText(name + u".txt"_s, text + u'\n');
    const Run made =
        run(QStringList{u"--wav"_s, u"--single"_s, u"--no-level"_s} + voices + QStringList{input});
    if (made.exitCode != 0)
        qWarning("%s", qPrintable(made.err));
    return audiofiles::decoded(m_work->filePath(name + u'/' + name + u".wav"_s), rate);
}

// Lists a folder given relative to the work folder; an empty name means the work folder itself.
// Hidden files are included, so a temporary file left behind makes a comparison with the expected
// names fail. Subfolders are not listed: tests that must show nothing was made look for those
// separately.
QStringList TestCli::entries(const QString &folder) const
{
    // Every file but the folder's manifest and lock, which a conversion keeps.
    QStringList names =
        QDir(m_work->filePath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeOne(QStringLiteral(".veltrano-manifest"));
    names.removeOne(QStringLiteral(".veltrano-lock"));
    return names;
}

QHash<QString, double> TestCli::referenceSeconds(const QString &fileName, const QString &text)
{
    // One conversion per name and text for the life of the test program: several rows of
    // killedLeavesNoPartialFile() ask for the same lengths, and speaking a long text takes a
    // while. The file's name is part of the key because it names the pieces and goes into the
    // spoken header.
    static QHash<QString, QHash<QString, double>> known;
    const QString key = fileName + u'\n' + text;
    if (!known.contains(key)) {
        QTemporaryDir dir;
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            qFatal("cannot write text");
        // Closed so that the whole text is on disk before the program reads it.
        file.close();
        const Run done = run({QStringLiteral("--wav"), file.fileName()}, QByteArray(), dir.path());
        if (done.exitCode != 0)
            qFatal("the reference conversion failed: %s", qPrintable(done.err));
        QHash<QString, double> seconds;
        // The output folder takes the input's name without its last extension: "llibre.txt" gives
        // "llibre".
        const QString folder = dir.filePath(QFileInfo(fileName).completeBaseName());
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files))
            seconds.insert(name.chopped(4), audiofiles::wavSeconds(QDir(folder).filePath(name)));
        // Only the durations are kept; the audio goes with the temporary folder at the end of this
        // block.
        known.insert(key, seconds);
        // As every test starts: no settings.
        for (const QString &name : QDir(m_config.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_config.filePath(name));
    }
    return known.value(key);
}

// Looks for each phrase on its own, so a failure names the one not found. The exit codes listed
// are those that the other tests compare with.
void TestCli::helpListsExitCodes()
{
    const Run result = run({QStringLiteral("--help")});
    QCOMPARE(result.exitCode, 0);
    for (const char *line : {"0  all files written", "1  usage error", "2  the input could not",
                             "3  all files written, but some pieces have no MP3",
                             "4  speech or output error", "--plan", "--list-voices"})
        QVERIFY2(result.out.contains(QLatin1String(line)), line);
}

void TestCli::listsVoices()
{
    const Run result = run({QStringLiteral("--list-voices")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // Each line is id, language and description with tabs between them. This check also guards the
    // next statement, where first() needs at least one match.
    QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("^[^\t]+\tca\t[^\t]+$"))).isEmpty());
    // A voice is taken by its description as well as by its id.
    const QStringList catalan = lines.filter(QStringLiteral("\tca\t")).first().split(u'\t');
    const QString input = writeText(QStringLiteral("a.txt"), QStringLiteral("Bon dia."));
    // fields 0 and 2 of the line: the id and the description. Both must lead to a finished
    // conversion.
    for (const QString &voice : {catalan[0], catalan[2]})
        QCOMPARE(run({QStringLiteral("--wav"), QStringLiteral("--voice"), voice, input}).exitCode,
                 0);
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList();
    // Several books: what names one folder cannot go to each.
    QTest::newRow("one name for two books")
        << QStringList({u"--name"_s, u"x"_s, u"a.txt"_s, u"b.txt"_s});
    QTest::newRow("a plan of two books") << QStringList({u"--plan"_s, u"a.txt"_s, u"b.txt"_s});
    QTest::newRow("standard input among books") << QStringList({u"a.txt"_s, u"-"_s});
    QTest::newRow("one book twice") << QStringList({u"a.txt"_s, u"a.txt"_s});
    QTest::newRow("one book twice, by two paths") << QStringList({u"a.txt"_s, u"./a.txt"_s});
    QTest::newRow("part zero") << QStringList({u"--part"_s, u"0/3"_s, u"a.txt"_s});
    QTest::newRow("part past the last") << QStringList({u"--part"_s, u"4/3"_s, u"a.txt"_s});
    QTest::newRow("part of no parts") << QStringList({u"--part"_s, u"1/0"_s, u"a.txt"_s});
    QTest::newRow("part not numbers") << QStringList({u"--part"_s, u"x/y"_s, u"a.txt"_s});
    QTest::newRow("part without a slash") << QStringList({u"--part"_s, u"2"_s, u"a.txt"_s});
    QTest::newRow("part and finish")
        << QStringList({u"--part"_s, u"1/2"_s, u"--finish"_s, u"a.txt"_s});
    QTest::newRow("part of two books")
        << QStringList({u"--part"_s, u"1/2"_s, u"a.txt"_s, u"b.txt"_s});
    QTest::newRow("no jobs") << QStringList({u"--jobs"_s, u"0"_s, u"a.txt"_s, u"b.txt"_s});
    QTest::newRow("jobs not a number")
        << QStringList({u"--jobs"_s, u"many"_s, u"a.txt"_s, u"b.txt"_s});
    QTest::newRow("unknown option") << QStringList({u"--bogus"_s, u"a.txt"_s});
    QTest::newRow("rate too high") << QStringList({u"--rate"_s, u"11"_s, u"a.txt"_s});
    QTest::newRow("rate not a number") << QStringList({u"--rate"_s, u"fast"_s, u"a.txt"_s});
    QTest::newRow("unknown voice") << QStringList({u"--voice"_s, u"no such voice"_s, u"a.txt"_s});
    QTest::newRow("unknown dialogue voice")
        << QStringList({u"--dialogue-voice"_s, u"no such voice"_s, u"a.txt"_s});
    QTest::newRow("split by pages") << QStringList({u"--split"_s, u"pages"_s, u"a.txt"_s});
    QTest::newRow("split without a value") << QStringList({u"a.txt"_s, u"--split"_s});
    QTest::newRow("empty name") << QStringList({u"--name"_s, u""_s, u"a.txt"_s});
    QTest::newRow("empty name, plan") << QStringList({u"--plan"_s, u"--name"_s, u""_s, u"a.txt"_s});
    QTest::newRow("name with a slash, plan")
        << QStringList({u"--plan"_s, u"--name"_s, u"x/y"_s, u"a.txt"_s});
    QTest::newRow("line feed in the name") << QStringList({u"--name"_s, u"a\nb"_s, u"a.txt"_s});
    QTest::newRow("tab in the name, plan")
        << QStringList({u"--plan"_s, u"--name"_s, u"a\tb"_s, u"a.txt"_s});
    QTest::newRow("escape in the name") << QStringList({u"--name"_s, u"a\x1b[2Jb"_s, u"a.txt"_s});
    // The folder's name fits (250 bytes), its files' names (258) do not.
    QTest::newRow("name too long") << QStringList({u"--name"_s, QString(250, u'x'), u"a.txt"_s});
    QTest::newRow("name too long, plan")
        << QStringList({u"--plan"_s, u"--name"_s, QString(250, u'x'), u"a.txt"_s});
    QTest::newRow("name too long, single")
        << QStringList({u"--single"_s, u"--name"_s, QString(256, u'x'), u"a.txt"_s});
    QTest::newRow("two-byte letters too long")
        << QStringList({u"--wav"_s, u"--name"_s, QString(124, u'à'), u"a.txt"_s});
}

// A readable "a.txt" is in place, so a refusal cannot be put down to the input. Afterwards that
// file must still be alone in the work folder, with no output folder beside it: a usage error is
// found before anything is created.
void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    writeText(QStringLiteral("a.txt"), catalanText(300));
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!result.err.isEmpty());
    QCOMPARE(entries(QString()), QStringList({u"a.txt"_s}));
    QCOMPARE(QDir(m_work->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// A file that is not there is code 2, apart from the usage errors, and the message ends with the
// path as it was given.
void TestCli::unreadableInput()
{
    const QString missing = m_work->filePath(QStringLiteral("absent.txt"));
    const Run result = run({missing});
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.trimmed(), QStringLiteral("veltrano-convert: Cannot open file ") + missing);
}

// Texts with nothing to speak: no bytes at all, and blanks with both kinds of line break. The
// options show that neither one single file nor a plan makes such a text acceptable.
void TestCli::emptyTextRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("blanks and breaks") << QByteArray(" \r\n\t\n  ") << QStringList();
    QTest::newRow("empty, single") << QByteArray() << QStringList({u"--single"_s});
    QTest::newRow("empty, plan") << QByteArray() << QStringList({u"--plan"_s});
}

// Converting nothing is not a success: nothing is made and the exit says so.
void TestCli::emptyTextRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFile file(m_work->filePath(QStringLiteral("buit.txt")));
    // The count is compared, not just the sign, so a short write cannot change what the row tests;
    // an empty row writes 0 of 0 bytes.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const Run result = run(options + QStringList({file.fileName()}));
    // Code 1 and not 2: the file could be read, there is just nothing in it to convert.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err.trimmed(),
             QStringLiteral("veltrano-convert: the text is empty: nothing to convert."));
    QCOMPARE(result.out, QString());
    QCOMPARE(QDir(m_work->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

void TestCli::notATextRefused_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    const QString notText = QStringLiteral(
        "veltrano-convert: %1 is not a text file (it holds NUL bytes or is mostly control "
        "characters); nothing was converted.");
    QTest::newRow("a program") << "/bin/ls" << notText.arg(u"/bin/ls"_s);
    QTest::newRow("NUL in a text") << "nul.txt" << notText.arg(u"nul.txt"_s);
    // Endless input is not read at all: a device is no file.
    QTest::newRow("/dev/zero") << "/dev/zero"
                               << QStringLiteral(
                                      "veltrano-convert: /dev/zero is not a regular file "
                                      "(it is a FIFO, a socket or a device); it was not "
                                      "opened.");
}

void TestCli::notATextRefused()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    // The length is given because a NUL would otherwise end the string: 8 characters for the first
    // words, the NUL, two for the line break and 5 for the last word make 16.
    writeText(QStringLiteral("nul.txt"), QString::fromUtf16(u"Bon dia.\u0000\r\nAdéu.", 16));
    for (const QString &action : {QStringLiteral("--plan"), QStringLiteral("--wav")}) {
        // The output folder is named so that anything made by mistake for /bin/ls or /dev/zero
        // lands where the last check looks.
        const Run result = run({action, QStringLiteral("--output-dir"), m_work->path(), input});
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err.trimmed(), message);
        QCOMPARE(result.out, QString());
        QCOMPARE(QDir(m_work->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }
}

void TestCli::plan_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("single");
    QTest::newRow("mp3") << QStringList() << QStringLiteral("llibre") << QStringLiteral(".mp3")
                         << false;
    QTest::newRow("wav, named") << QStringList({u"--wav"_s, u"--name"_s, u"Nom"_s})
                                << QStringLiteral("Nom") << QStringLiteral(".wav") << false;
    QTest::newRow("single") << QStringList({u"--single"_s}) << QStringLiteral("llibre")
                            << QStringLiteral(".mp3") << true;
    QTest::newRow("output dir") << QStringList({u"--output-dir"_s, u"out"_s})
                                << QStringLiteral("out/llibre") << QStringLiteral(".mp3") << false;
    // A book of one file, and a read-along book, leave that one file: their
    // pieces are made in a hidden folder and go once it is whole.
    QTest::newRow("m4b") << QStringList({u"--format"_s, u"m4b"_s}) << QStringLiteral("llibre")
                         << QStringLiteral(".m4b") << true;
    QTest::newRow("opus") << QStringList({u"--format"_s, u"opus"_s}) << QStringLiteral("llibre")
                          << QStringLiteral(".opus") << true;
    QTest::newRow("epub") << QStringList({u"--format"_s, u"epub"_s}) << QStringLiteral("llibre")
                          << QStringLiteral(".epub") << true;
}

// Works out the plan a second time with its own small loop and compares it with the program's,
// line by line. A plan line is path, offset and length with tabs between, both numbers in
// characters of the cleaned text.
void TestCli::plan()
{
    QFETCH(QStringList, options);
    QFETCH(QString, folder);
    QFETCH(QString, extension);
    QFETCH(bool, single);
    // Hyphenated line ends are joined before cutting: the offsets are in the
    // cleaned text.
    const QString raw = catalanText(30000);
    QString cleaned = raw;
    // Removes the same five characters the program is expected to remove at a hyphenated line end,
    // so "tot-", the break and "hom" become "tothom". 143 of them go here, which leaves 29285
    // characters.
    cleaned.replace(QStringLiteral("-\r\n  "), QString());
    const QString input = writeText(QStringLiteral("llibre.txt"), raw);
    const Run result = run(options + QStringList({QStringLiteral("--plan"), input}));
    QCOMPARE(result.exitCode, 0);

    // The cutting rule, counted independently: each piece ends at the first
    // full stop from its 9500th character.
    QStringList expected;
    const QString base = m_work->filePath(folder);
    const QString name = QFileInfo(base).fileName();
    if (single) {
        // The first arg() puts in three texts at once, and the next fills the remaining place, so
        // a "%" with a digit in a path cannot take up the number.
        expected << QStringLiteral("%1/%2%3\t0\t%4").arg(base, name, extension).arg(cleaned.size());
    } else {
        qsizetype offset = 0;
        for (int number = 1; offset < cleaned.size(); ++number) {
            qsizetype length = cleaned.size() - offset;
            // What is left goes into one last piece when it is at most 11000 characters. Offset
            // 9499 is the 9500th character of a piece. The first search finds the stop at 9521, so
            // piece 1 has 9522 characters. The second starts from 19021 and stops at 19030, so
            // piece 2 has 9509. The 10254 left are piece 3.
            if (length > 11000)
                length = cleaned.indexOf(u'.', offset + 9499) - offset + 1;
            expected << QStringLiteral("%1/%2%3%4\t%5\t%6")
                            .arg(base, name,
                                 QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')),
                                 extension)
                            .arg(offset)
                            .arg(length);
            offset += length;
        }
        // Checks the test itself: with a shorter text the loop might yield a single piece and the
        // comparison would say nothing about cutting.
        QCOMPARE(expected.size(), 3);
    }
    QCOMPARE(result.out.split(u'\n', Qt::SkipEmptyParts), expected);
    // Nothing is written.
    QVERIFY(!QFileInfo::exists(base));
}

// A text from standard input has no file name to go by, so its files are called "sensenom", in the
// run's working directory. The markup row counts all 41 characters, tags included; read as HTML it
// would give fewer.
void TestCli::planFromStandardInput()
{
    // Standard input is plain text: markup stays text.
    const Run html = run({QStringLiteral("--plan"), QStringLiteral("-")},
                         QByteArray("<html><title>T</title><p>Hola.</p></html>"));
    QCOMPARE(html.exitCode, 0);
    QCOMPARE(html.out, QStringLiteral("%1/sensenom/sensenom0001.mp3\t0\t41\n").arg(m_work->path()));

    // The bytes E9 and E0 are not valid UTF-8 where they stand, yet each must count as one letter.
    // The input has 26 bytes and the plan says 27 characters: the line feed at the end counts for
    // two, as a carriage return and line feed would.
    const Run result = run({QStringLiteral("--plan"), QStringLiteral("-")},
                           QByteArray("Hola, m\xe9s enll\xe0 del pont.\n"));
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
             QStringLiteral("%1/sensenom/sensenom0001.mp3\t0\t27\n").arg(m_work->path()));
}

// Each row gives a document's bytes, the name its files must take and the text it must yield. The
// texts are short enough for one piece, so the planned length is the size of the whole text.
// Unless --name is given, the title inside the document names the files, not the file's own name.
void TestCli::planOfADocument_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The text a reader gives, as its own tests spell it out.
    const QString rodoreda = lines({u"Capítol u."_s,
                                    u"Una «cita» amb “cometes” i l’apòstrof: 10 km, final, a&b, "
                                    "cafè."_s,
                                    u"Dues"_s, u"línies seguides."_s, u"Capítol dos."_s,
                                    u"Primer paràgraf amb espai dur."_s, u"Segon"_s,
                                    u"Tercer paràgraf, sense tancar."_s, u"Sub secció?"_s});
    QTest::newRow("epub: the title names the files")
        << "rodoreda.epub" << zipOf(epub3Entries()) << QStringList() << "La plaça del Diamant"
        << rodoreda;
    QTest::newRow("epub with --name") << "rodoreda.epub" << zipOf(epub3Entries())
                                      << QStringList{u"--name"_s, u"Nom"_s} << "Nom" << rodoreda;
    QTest::newRow("docx") << "quadern.docx" << docx() << QStringList() << "El quadern gris"
                          << lines({u"El quadern gris."_s, u"Primer dia."_s,
                                    u"Avui plou a Barcelona."_s, u"Segona línia-u."_s,
                                    u"Amb quadre i després."_s, u"Text del quadre."_s, u"Matí."_s,
                                    u"Segon dia."_s, u"Tercer dia."_s, u"A1"_s, u"B1"_s});
    // A title may hold characters a folder name cannot. Here the slash becomes a hyphen, and the
    // colon with its blank becomes a hyphen between blanks.
    QTest::newRow("html title made a folder name")
        << "pagina.html"
        << QByteArray("<html><head><title>AC/DC: la hist\xC3\xB2ria</title></head><body>"
                      "<p>Una part.</p><p>Fi.</p></body></html>")
        << QStringList() << "AC-DC - la història" << lines({u"Una part."_s, u"Fi."_s});
    // Every heading follows a line ending in a hyphen: the clean-up joins
    // them, the chapters are gone, the title still names the files.
    QTest::newRow("html whose headings the clean-up joins")
        << "juntat.html"
        << QByteArray("<html><head><title>Llibre</title></head><body><p>u-</p><h1>A</h1>"
                      "<p>dos-</p><h1>B</h1><p>fi.</p></body></html>")
        << QStringList() << "Llibre" << lines({u"uA."_s, u"dosB."_s, u"fi."_s});
    // Nothing of this title can stand in a file name, so the document's file name is used without
    // its last extension: "pagina.v2.html" gives "pagina.v2", keeping the inner dot.
    QTest::newRow("html title with nothing usable")
        << "pagina.v2.html"
        << QByteArray("<html><head><title>?*</title></head><body><p>Hola.</p></body></html>")
        << QStringList() << "pagina.v2"
        << "Hola.";
}

// The plan of a document: its text (not its bytes) cut, in a folder named
// after the book.
void TestCli::planOfADocument()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QString, text);
    const QString path = m_work->filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    const Run result = run(options + QStringList{QStringLiteral("--plan"), path});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    // The plan is exactly one line: piece 0001, offset 0 and the length of the text in characters.
    // Comparing the whole output also rules out any warning or second piece.
    QCOMPARE(result.out, m_work->path() + u'/' + name + u'/' + name +
                             QStringLiteral("0001.mp3\t0\t") + QString::number(text.size()) +
                             u'\n');
    // The document is still alone in the work folder, so planning wrote nothing beside it.
    QCOMPARE(entries(QString()), QStringList{fileName});
}

void TestCli::unreadableDocument_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("message");

    // The first half of the archive is used below. A ZIP file keeps its directory of contents at
    // the end, so the half still begins like an EPUB but cannot be opened as one.
    const QByteArray epub = zipOf(epub3Entries());
    QTest::newRow("damaged epub, English")
        << "tallat.epub" << epub.left(epub.size() / 2) << "LANG=C"
        << "The document “tallat.epub” is damaged or is not a valid EPUB file.";
    QTest::newRow("damaged epub, Catalan")
        << "tallat.epub" << epub.left(epub.size() / 2) << "LANG=ca_ES.UTF-8"
        << "El document «tallat.epub» està malmès o no és un fitxer EPUB vàlid.";
    // Read from the source tree, so VELTRANO_SOURCE_DIR must point to it. The check below stops
    // the rows here when the file is not found, before an empty document could be tested in its
    // place.
    QFile encrypted(qEnvironmentVariable("VELTRANO_SOURCE_DIR") +
                    QStringLiteral("/tests/documents/fixtures/encrypted.pdf"));
    QVERIFY(encrypted.open(QIODevice::ReadOnly));
    QTest::newRow("encrypted pdf, Spanish")
        << "secreto.pdf" << encrypted.readAll() << "LC_ALL=es_ES.UTF-8"
        << "El documento «secreto.pdf» está protegido con contraseña o cifrado y no se puede "
           "leer.";
}

void TestCli::unreadableDocument()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, locale);
    QFETCH(QString, message);
    const QString path = m_work->filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    // Planning and converting must give the same message and code 2 in the run's language, and
    // neither may leave a file beside the document.
    for (const QString &action : {QStringLiteral("--plan"), QStringLiteral("--wav")}) {
        const Run result = run({action, path}, QByteArray(), QString(), {locale});
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err.trimmed(), QStringLiteral("veltrano-convert: ") + message);
        QCOMPARE(result.out, QString());
        QCOMPARE(entries(QString()), QStringList{fileName});
    }
}

// Follows an EPUB from its bytes to one spoken file. No name is given, so the folder, the audio
// and the playlist all take the book's title.
void TestCli::convertsADocument()
{
    const QString path = m_work->filePath(QStringLiteral("tirant.epub"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(zipOf(epub2Entries()));
    file.close();
    const Run result = run({QStringLiteral("--wav"), QStringLiteral("--single"), path});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(entries(QStringLiteral("Tirant lo Blanc")),
             (QStringList{u"Tirant lo Blanc.m3u8"_s, u"Tirant lo Blanc.wav"_s}));
    // The book's words were spoken, not the archive's bytes: a few seconds.
    const double seconds = audiofiles::wavSeconds(
        m_work->filePath(QStringLiteral("Tirant lo Blanc/Tirant lo Blanc.wav")));
    QVERIFY2(seconds > 3 && seconds < 60, qPrintable(QString::number(seconds)));
}

// `start` is found near the beginning of the file and shows its format, and `chapters` is a mark
// of the chapter list inside it. For M4B these are the file type box and the "chpl" box; for Opus
// the first Ogg page and a chapter comment.
void TestCli::bookOfOneFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("chapters");
    QTest::newRow("m4b") << u"m4b"_s << QByteArray("ftypM4B ", 8) << QByteArray("chpl");
    QTest::newRow("opus") << u"opus"_s << QByteArray("OggS") << QByteArray("CHAPTER001=");
}

void TestCli::bookOfOneFile()
{
    // --format m4b|opus: the book in one file with its chapters, nothing
    // else left in sight.
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, chapters);
    const QString path = m_work->filePath(QStringLiteral("tirant.epub"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(zipOf(epub2Entries()));
    file.close();
    const Run result = run({QStringLiteral("--format"), format, path});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QString name = u"Tirant lo Blanc."_s + format;
    // Exactly one file: unlike the conversions to MP3 or WAV, no playlist and no separate pieces
    // may stay, not even hidden ones.
    QCOMPARE(entries(QStringLiteral("Tirant lo Blanc")), QStringList{name});
    QFile book(m_work->filePath(u"Tirant lo Blanc/"_s + name));
    QVERIFY(book.open(QIODevice::ReadOnly));
    const QByteArray bytes = book.readAll();
    // An MP4 file begins with the four bytes of the first box's size, then its type, so "ftyp" is
    // at offset 4. An Ogg file has its mark at offset 0.
    QCOMPARE(bytes.mid(format == u"m4b"_s ? 4 : 0, start.size()), start);
    QVERIFY(bytes.contains(chapters));
}

// A plan nobody could read is no success.
void TestCli::planToAFullDisk()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(30000));
    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    // Every write to this device fails as if the disk were full. The program may not notice until
    // its output is flushed at the end, so its exit code has to take that late failure into
    // account.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(m_program, {QStringLiteral("--plan"), input});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 4);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()).trimmed(),
             QStringLiteral("veltrano-convert: cannot write to standard output: the disk is full"));
}

void TestCli::fullDiskNamesTheBookFolder_data()
{
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("message"); // %1: the book's folder
    const QString english = u"The disk of the folder %1 is full: about "_s;
    QTest::newRow("MP3, English") << QStringList() << u"mp3"_s << english;
    QTest::newRow("M4B, English") << QStringList() << u"m4b"_s << english;
    QTest::newRow("WAV, Catalan") << QStringList{u"LANG=ca_ES.UTF-8"_s} << u"wav"_s
                                  << u"El disc de la carpeta %1 \u00e9s ple: calen uns "_s;
    QTest::newRow("M4B, Spanish")
        << QStringList{u"LANG=es_ES.UTF-8"_s} << u"m4b"_s
        << u"El disco de la carpeta %1 est\u00e1 lleno: hacen falta unos "_s;
}

// A disk that fills up is told on the book's folder, which the user can free
// room on, never on the hidden file being written; nothing half-written stays.
void TestCli::fullDiskNamesTheBookFolder()
{
    QFETCH(QStringList, locale);
    QFETCH(QString, format);
    QFETCH(QString, message);
    const QString disk = m_work->filePath(u"disk"_s);
    QVERIFY(QDir().mkpath(disk));
    QProcess mount;
    mount.start(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=2M"_s, u"tmpfs"_s, disk});
    if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit ||
        mount.exitCode() != 0)
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    struct Unmount
    {
        QString path;
        ~Unmount() { QProcess::execute(u"umount"_s, {path}); }
    } unmount{disk};

    // A piece of 10,000 characters takes some 25 MB as a WAV.
    const QString input = writeText(u"llibre.txt"_s, catalanText(30000));
    const Run result = run({u"--format"_s, format, u"--output-dir"_s, disk, input}, {}, {}, locale);
    QCOMPARE(result.exitCode, 4);
    const QString folder = QDir(disk).filePath(u"llibre"_s);
    QVERIFY2(result.err.startsWith(u"veltrano-convert: "_s + message.arg(folder)),
             qPrintable(result.err));
    QVERIFY2(!result.err.contains(u".part"_s), qPrintable(result.err));
    QCOMPARE(result.err.count(u'\n'), 1);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        QVERIFY2(!name.endsWith(u".part"_s) && !name.endsWith(u".wav"_s) &&
                     !name.endsWith(u".mp3"_s) && !name.endsWith(u".m4b"_s),
                 qPrintable(name));
    }
}

// A sound server that hangs must not hold up a conversion or the voice list:
// neither connects to it.
void TestCli::soundServerIsNeverAsked()
{
    SilentServer server(m_work->filePath(QStringLiteral("pulse")));
    QVERIFY(server.ok());
    // The old value is kept apart from whether there was one, since an unset variable and an empty
    // one both read as empty.
    const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + server.path()));
    const QString input = writeText(QStringLiteral("a.txt"), QStringLiteral("Bon dia."));
    const Run voices = run({QStringLiteral("--list-voices")});
    const Run converted = run({input});
    // Put back before the first check: a failed check returns from the function, and the tests
    // after it would then go on with the silent server.
    if (hadServer)
        qputenv("PULSE_SERVER", saved);
    else
        qunsetenv("PULSE_SERVER");
    QCOMPARE(voices.exitCode, 0);
    QVERIFY2(converted.exitCode == 0, qPrintable(converted.err));
    QCOMPARE(entries(QStringLiteral("a")), QStringList({u"a.m3u8"_s, u"a0001.mp3"_s}));
    // The runs ending well is not enough, because a short wait would pass too. The server itself
    // must have seen no connection.
    QVERIFY(!server.wasConnected());
}

void TestCli::longNamesThatFit_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    // 247 + "0001.wav": 255 bytes, the most most disks take; the hidden
    // temporary names must not be longer.
    const QString pieces(247, u'p');
    // The playlist has no piece number, so it is shorter than the audio file: 247 + 5 = 252 bytes
    // against 247 + 8 = 255.
    QTest::newRow("pieces, wav") << QStringList({u"--wav"_s}) << pieces
                                 << QStringList({pieces + u".m3u8"_s, pieces + u"0001.wav"_s});
    QTest::newRow("pieces, mp3") << QStringList() << pieces
                                 << QStringList({pieces + u".m3u8"_s, pieces + u"0001.mp3"_s});
    // 251 bytes + ".mp3" fits, + ".m3u8" does not: no playlist then.
    const QString single = QString(125, u'ò') + u's';
    QTest::newRow("single, mp3") << QStringList({u"--single"_s}) << single
                                 << QStringList({single + u".mp3"_s});
}

void TestCli::longNamesThatFit()
{
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    const QString input = writeText(QStringLiteral("a.txt"), QStringLiteral("Bon dia."));
    const Run result = run(options + QStringList({u"--name"_s, name, input}), QByteArray(),
                           QString(), {QStringLiteral("LANG=C.UTF-8")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The complete list is compared, hidden files included. That shows both that the playlist is
    // left out when its name does not fit and that no temporary file stayed behind.
    QCOMPARE(entries(name), files);
}

void TestCli::subtitlesAndReadAlongBook()
{
    // The options reach the conversion: subtitle files beside the audio,
    // and a read-along book with its MP3 pieces.
    const QString input =
        writeText(QStringLiteral("conte.txt"), QStringLiteral("Bon dia. Això és una prova.\r\n"));
    const Run subtitled = run({QStringLiteral("--subtitles"), QStringLiteral("vtt,lrc"),
                               QStringLiteral("--single"), input},
                              QByteArray(), QString());
    QCOMPARE(subtitled.exitCode, 0);
    QCOMPARE(entries(QStringLiteral("conte")),
             (QStringList{u"conte.lrc"_s, u"conte.m3u8"_s, u"conte.mp3"_s, u"conte.vtt"_s}));
    QVERIFY(audiofiles::readAll(m_work->filePath(u"conte/conte.vtt"_s)).startsWith("WEBVTT\n\n"));

    const Run book = run({QStringLiteral("--format"), QStringLiteral("epub"),
                          QStringLiteral("--name"), QStringLiteral("lectura"), input},
                         QByteArray(), QString());
    QCOMPARE(book.exitCode, 0);
    // Its chapters' audio is in the book, not beside it.
    QCOMPARE(entries(QStringLiteral("lectura")), (QStringList{u"lectura.epub"_s}));
    const QByteArray epub = audiofiles::readAll(m_work->filePath(u"lectura/lectura.epub"_s));
    QCOMPARE(epub.mid(30, 28), QByteArray("mimetypeapplication/epub+zip"));
}

void TestCli::convertsToMp3()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(25000));
    QVERIFY(QDir(m_work->path()).mkdir(QStringLiteral("wav")));
    const Run wav =
        run({QStringLiteral("--wav"), QStringLiteral("--name"), QStringLiteral("llibre"),
             QStringLiteral("--output-dir"), QStringLiteral("wav"), input},
            QByteArray(), QString());
    QCOMPARE(wav.exitCode, 0);
    const Run mp3 = run({input}, QByteArray(), QString(), {QStringLiteral("LANG=ca_ES.UTF-8")});
    QCOMPARE(mp3.exitCode, 0);
    QVERIFY(mp3.out.startsWith(QStringLiteral("Conversió de fitxers acabada. He trigat: ")));
    const QStringList numbers = {u"0001"_s, u"0002"_s, u"0003"_s};
    QStringList expected{QStringLiteral("llibre.m3u8")};
    for (const QString &number : numbers)
        expected << QStringLiteral("llibre%1.mp3").arg(number);
    QCOMPARE(entries(QStringLiteral("llibre")), expected);

    // Each MP3 is exactly what lame makes of the same WAV on its own (at
    // variable bit rate up to the 32 kbps it would choose for eSpeak NG's
    // 22,050 Hz, so that its gapless header fits), and an independent
    // decoder takes it, with the WAV's duration.
    for (const QString &number : numbers) {
        const QString wavFile =
            m_work->filePath(QStringLiteral("wav/llibre/llibre%1.wav").arg(number));
        const QString mp3File = m_work->filePath(QStringLiteral("llibre/llibre%1.mp3").arg(number));
        const QString reference = m_work->filePath(QStringLiteral("reference.mp3"));
        QCOMPARE(QProcess::execute(QStringLiteral("lame"),
                                   {u"--quiet"_s, u"-q"_s, u"7"_s, u"-V"_s, u"5"_s, u"-B"_s,
                                    u"32"_s, u"--noreplaygain"_s, wavFile, reference}),
                 0);
        // Exactly that, after the ID3v2.4 tag put in front of it.
        const QByteArray made = audiofiles::readAll(mp3File);
        QVERIFY2(made.startsWith("ID3\x04") && made.size() > 10, qPrintable(number));
        const qsizetype tagSize = 10 + ((made[6] & 0x7f) << 21 | (made[7] & 0x7f) << 14 |
                                        (made[8] & 0x7f) << 7 | (made[9] & 0x7f));
        QVERIFY2(made.mid(tagSize) == audiofiles::readAll(reference), qPrintable(number));
        const double wavSeconds = audiofiles::wavSeconds(wavFile);
        const double mp3Seconds =
            audiofiles::mp3Seconds(mp3File, m_work->filePath(u"decoded.wav"_s));
        QVERIFY2(wavSeconds > 60 && qAbs(mp3Seconds - wavSeconds) < 0.2,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(mp3Seconds).arg(wavSeconds)));
    }
}

// The EPUB's table of contents gives two chapters: "Capítol u" from the
// start and "Capítol dos".
void TestCli::splitsAtChapters()
{
    const QString input = m_work->filePath(QStringLiteral("rodoreda.epub"));
    {
        // The block closes the file, and so writes it out, before the program reads it.
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zipOf(epub3Entries()));
    }
    const QStringList named{QStringLiteral("--wav"), QStringLiteral("--name"),
                            QStringLiteral("llibre")};
    const Run whole = run(named + QStringList{QStringLiteral("--plan"), input});
    QCOMPARE(whole.exitCode, 0);
    // Unsplit, the book fits in one piece, so the length on this line is the length of the whole
    // text. The two chapter files are measured against it below.
    const QStringList wholePlan = whole.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(wholePlan.size(), 1);
    const qsizetype length = wholePlan[0].section(u'\t', 2).toLongLong();

    const QStringList split =
        named + QStringList{QStringLiteral("--split"), QStringLiteral("chapters")};
    const Run planned = run(split + QStringList{QStringLiteral("--plan"), input});
    QCOMPARE(planned.exitCode, 0);
    const QStringList lines = planned.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QString folder = m_work->filePath(QStringLiteral("llibre"));
    // Two files that hold the whole text between them, the second from
    // the second chapter on.
    QCOMPARE(lines[0].section(u'\t', 0, 0), folder + QStringLiteral("/llibre0001.wav"));
    QCOMPARE(lines[1].section(u'\t', 0, 0), folder + QStringLiteral("/llibre0002.wav"));
    QCOMPARE(lines[0].section(u'\t', 1, 1), QStringLiteral("0"));
    const qsizetype second = lines[1].section(u'\t', 1, 1).toLongLong();
    QVERIFY(second > 0);
    // The first file is as long as the offset of the second, and the two lengths add up to the
    // whole: nothing is lost or spoken twice at the seam between chapters.
    QCOMPARE(lines[0].section(u'\t', 2).toLongLong(), second);
    QCOMPARE(second + lines[1].section(u'\t', 2).toLongLong(), length);

    // Converted as planned, each file titled after its chapter.
    const Run converted = run(split + QStringList{input});
    QVERIFY2(converted.exitCode == 0, qPrintable(converted.err));
    QCOMPARE(entries(QStringLiteral("llibre")),
             QStringList({u"llibre.m3u8"_s, u"llibre0001.wav"_s, u"llibre0002.wav"_s}));
    const QStringList playlist =
        QString::fromUtf8(audiofiles::readAll(folder + QStringLiteral("/llibre.m3u8")))
            .split(u'\n');
    // Six parts for five lines: the playlist ends with a line break, and split() gives an empty
    // last part after it.
    QCOMPARE(playlist.size(), 6);
    QCOMPARE(playlist[0], QStringLiteral("#EXTM3U"));
    // The line has a duration between the mark and the comma, so only its ends are compared; the
    // duration depends on the voice.
    QVERIFY2(playlist[1].startsWith(QStringLiteral("#EXTINF:")) &&
                 playlist[1].endsWith(QStringLiteral(",Capítol u")),
             qPrintable(playlist[1]));
    QCOMPARE(playlist[2], QStringLiteral("llibre0001.wav"));
    QVERIFY2(playlist[3].endsWith(QStringLiteral(",Capítol dos")), qPrintable(playlist[3]));
    QCOMPARE(playlist[4], QStringLiteral("llibre0002.wav"));
    for (const QString &name : {QStringLiteral("llibre0001.wav"), QStringLiteral("llibre0002.wav")})
        QVERIFY2(audiofiles::wavSeconds(folder + u'/' + name) > 0.5, qPrintable(name));
}

void TestCli::missingMp3ExitCode()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(500));
    // A program that takes no input and ends with code 1, put in the encoder's place. Each piece
    // then fails to become an MP3 while speech still works.
    qputenv("VELTRANO_LAME", "/bin/false");
    const Run result = run({input}, QByteArray(), QString(), {QStringLiteral("LANG=ca_ES.UTF-8")});
    // Removed before the checks, so that a failed one leaves no encoder setting for what follows.
    qunsetenv("VELTRANO_LAME");
    QCOMPARE(result.exitCode, 3);
    QVERIFY(result.out.contains(QStringLiteral("lame ha acabat amb el codi 1: llibre0001.wav")));
    // The spoken WAV is kept under its final name in place of the MP3, so the speech is not lost,
    // and the playlist is still written.
    QCOMPARE(entries(QStringLiteral("llibre")),
             QStringList({u"llibre.m3u8"_s, u"llibre0001.wav"_s}));
}

// The text is fine and the command line too, but the folder cannot be made: code 4, with the path
// in the message.
void TestCli::outputErrorExitCode()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(500));
    // A file stands where the output folder should go.
    writeText(QStringLiteral("llibre"), QStringLiteral("in the way"));
    const Run result = run({input});
    QCOMPARE(result.exitCode, 4);
    QVERIFY(result.err.contains(m_work->filePath(QStringLiteral("llibre"))));
}

// Speaks the same text once at the speed stored in the settings and once at an explicit --rate 0,
// which has to win over the stored 10. The exact durations depend on the voice, so the test asks
// only that the stored speed be at least a fifth shorter.
void TestCli::storedSpeedIsUsed()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(600));
    QFile settings(m_config.filePath(QStringLiteral("veltrano.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Velocitat]\r\nvelocitat=10\r\n");
    settings.close();
    QCOMPARE(
        run({QStringLiteral("--wav"), QStringLiteral("--name"), QStringLiteral("stored"), input})
            .exitCode,
        0);
    QCOMPARE(run({QStringLiteral("--wav"), QStringLiteral("--rate"), QStringLiteral("0"),
                  QStringLiteral("--name"), QStringLiteral("normal"), input})
                 .exitCode,
             0);
    const double fast = audiofiles::wavSeconds(m_work->filePath(u"stored/stored0001.wav"_s));
    const double normal = audiofiles::wavSeconds(m_work->filePath(u"normal/normal0001.wav"_s));
    QVERIFY2(fast > 1 && fast < normal * 0.8,
             qPrintable(QStringLiteral("%1 s against %2 s").arg(fast).arg(normal)));
}

// Standard error is a pipe in the first run, where a progress line would only fill logs, and a
// terminal in the second. 12000 characters clean up to 12000 - 57 * 5 = 11715, still over 11000,
// so there are two pieces to report.
void TestCli::progressOnlyOnTerminal()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(12000));
    const Run piped = run({QStringLiteral("--wav"), input});
    QCOMPARE(piped.exitCode, 0);
    QVERIFY2(!piped.err.contains(QStringLiteral("piece")), qPrintable(piped.err));

    // Under a pseudo-terminal the progress line shows.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script(1) is not installed");
    // Passed to a shell by script, so both paths are in quotes.
    const QString command = QStringLiteral("'%1' --wav --name tty '%2'").arg(m_program, input);
    QProcess script;
    script.setProcessEnvironment(localeEnvironment({}));
    script.setWorkingDirectory(m_work->path());
    // Option -e makes script end with the command's own exit code, which the check below relies
    // on. The recording goes to /dev/null, and what the terminal shows comes through standard
    // output.
    script.start(QStringLiteral("script"), {u"-qec"_s, command, u"/dev/null"_s});
    QVERIFY(script.waitForFinished(120000));
    const QString shown = QString::fromLocal8Bit(script.readAllStandardOutput());
    QCOMPARE(script.exitCode(), 0);
    QVERIFY2(shown.contains(QStringLiteral("piece 1 of 2, 0%")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("piece 2 of 2, ")), qPrintable(shown));
}

void TestCli::killedLeavesNoPartialFile_data()
{
    // Where veltrano-convert is when it is killed: speaking a later piece
    // into its temporary file (once an earlier piece has its MP3, too),
    // feeding a piece to lame, or writing the tags of an MP3 that lame has
    // finished.
    QTest::addColumn<QStringList>("options");
    // Chooses how the test finds the moment: names beginning with "speaking" share one branch,
    // "encoding" has its own, and anything else goes to the branch for tags.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("length");
    QTest::newRow("speaking, WAV wanted") << QStringList{"--wav"} << "speaking" << 25000;
    QTest::newRow("speaking, MP3 wanted") << QStringList() << "speaking" << 25000;
    // More pieces, so that lame finishes the first while later ones are spoken.
    QTest::newRow("speaking after an MP3") << QStringList() << "speaking after an MP3" << 60000;
    // A piece's spoken WAV is never under a final name: these rows wait for
    // a later piece, once an earlier one has its MP3.
    QTest::newRow("encoding") << QStringList() << "encoding" << 60000;
    QTest::newRow("tagging the MP3") << QStringList() << "tagging" << 60000;
}

void TestCli::killedLeavesNoPartialFile()
{
    QFETCH(QStringList, options);
    QFETCH(QString, state);
    QFETCH(int, length);
    const QString text = catalanText(length); // three pieces or more
    const QHash<QString, double> whole = referenceSeconds(QStringLiteral("llibre.txt"), text);
    QVERIFY(whole.size() >= 3);
    const QString input = writeText(QStringLiteral("llibre.txt"), text);
    const QString folder = m_work->filePath(QStringLiteral("llibre"));

    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(m_program, options + QStringList{input});
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    auto inFolder = [&](const QString &path) {
        return QFileInfo(path).absolutePath() == QDir(folder).canonicalPath();
    };
    // The spoken WAV file (under its temporary name) the program reads for
    // its encoder, when it reads one only.
    auto wavBeingRead = [&] {
        QStringList read;
        for (const QString &file : processtable::filesOpenForReading(pid))
            if (inFolder(file) && file.endsWith(QStringLiteral(".part")))
                read.append(file);
        return read.size() == 1 ? read.first() : QString();
    };
    // An earlier piece has its MP3 under its final name.
    auto hasMp3 = [&] { return !finalNames(folder).filter(QStringLiteral(".mp3")).isEmpty(); };
    // The encoders: lame processes of veltrano-convert, and what each writes.
    auto runningEncoders = [&] {
        QHash<qint64, QString> encoders;
        for (qint64 lame : processtable::children(pid, QStringLiteral("lame"))) {
            // Read once: an encoder that ends between two reads has none.
            const QStringList command = processtable::commandLine(lame);
            if (processtable::isRunning(lame) && !command.isEmpty())
                encoders.insert(lame, command.last());
        }
        return encoders;
    };
    // Whether veltrano-convert still holds the pipe on which `lame` reads
    // its samples: lame cannot end before it lets go.
    auto feeding = [&](qint64 lame) {
        const QString pipe = processtable::openFile(lame, 0);
        return !pipe.isEmpty() && processtable::openFiles(pid).contains(pipe);
    };
    // Looks for the state until `found` names it; then stops the program
    // and looks again, so that what is checked is where it was stopped.
    auto stopAt = [&](const std::function<QString()> &found) {
        QDeadlineTimer deadline(180000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            if (!found().isEmpty()) {
                ::kill(pid_t(pid), SIGSTOP);
                while (!processtable::isStopped(pid) && processtable::isRunning(pid))
                    QThread::usleep(200);
                const QString held = found();
                if (!held.isEmpty())
                    return held;
                ::kill(pid_t(pid), SIGCONT);
            }
            QThread::usleep(500);
        }
        return QString();
    };

    QString part;           // the temporary file the state is about
    QString encodedWav;     // the WAV file lame was given, when there is one
    QList<qint64> encoders; // lame processes of the program when it was killed
    auto killProgram = [&] {
        encoders = processtable::children(pid, QStringLiteral("lame"));
        ::kill(pid_t(pid), SIGKILL);
        return process.waitForFinished(10000);
    };
    if (state.startsWith(QLatin1String("speaking"))) {
        // A later piece spoken into its temporary file, an earlier one done.
        const bool afterMp3 = state.endsWith(QLatin1String("MP3"));
        part = stopAt([&] {
            const QStringList done = finalNames(folder);
            if (done.isEmpty() || (afterMp3 && done.filter(QStringLiteral(".mp3")).isEmpty()))
                return QString();
            for (const QString &file : processtable::openFiles(pid)) {
                if (!inFolder(file) || !file.endsWith(QStringLiteral(".part")))
                    continue;
                QFile wav(file);
                const QByteArray head = wav.open(QIODevice::ReadOnly) ? wav.read(4) : QByteArray();
                if (head == "RIFF" || head == "RF64")
                    return file;
            }
            return QString();
        });
        QVERIFY2(!part.isEmpty(), "never seen speaking into a temporary file");
    } else if (state == QLatin1String("encoding")) {
        // lame has written part of its MP3 and is still being fed.
        part = stopAt([&] {
            const QHash<qint64, QString> running = runningEncoders();
            for (auto it = running.cbegin(); it != running.cend(); ++it)
                if (running.size() == 1 && QFileInfo(it.value()).size() > 0 && feeding(it.key()) &&
                    !wavBeingRead().isEmpty() && hasMp3())
                    return it.value();
            return QString();
        });
        QVERIFY2(!part.isEmpty(), "never seen encoding");
        encodedWav = wavBeingRead();
    } else {
        // lame has its samples and ends; veltrano-convert, stopped meanwhile,
        // then goes on to write the MP3's tags and is held at the opening of
        // the file by a read lease, and killed there.
        qint64 lame = 0;
        int heldPipe = -1;
        QDeadlineTimer deadline(180000);
        while (heldPipe < 0 && !deadline.hasExpired() && process.state() == QProcess::Running) {
            const QHash<qint64, QString> running = runningEncoders();
            for (auto it = running.cbegin(); it != running.cend() && heldPipe < 0; ++it) {
                encodedWav = wavBeingRead();
                if (running.size() != 1 || encodedWav.isEmpty() || !feeding(it.key()) || !hasMp3())
                    continue;
                // A writing end of lame's pipe of our own keeps lame from
                // ending when veltrano-convert has given it every sample.
                heldPipe = ::open(
                    QFile::encodeName(QStringLiteral("/proc/%1/fd/0").arg(it.key())).constData(),
                    O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                lame = it.key();
                part = it.value();
            }
            QThread::usleep(500);
        }
        QVERIFY2(heldPipe >= 0, "never seen encoding");
        // Every sample given: the program lets go of the pipe.
        QVERIFY(!stopAt([&] { return feeding(lame) ? QString() : part; }).isEmpty());
        ::close(heldPipe);
        QTRY_VERIFY_WITH_TIMEOUT(!processtable::isRunning(lame), 60000);
        const qint64 encodedSize = QFileInfo(part).size();
        QVERIFY2(audiofiles::mp3FrameProblem(part).isEmpty(),
                 qPrintable(audiofiles::mp3FrameProblem(part)));
        QVERIFY(!audiofiles::readAll(part).startsWith("ID3"));

        // The lease's break is told by SIGIO, whose default ends a process.
        const auto oldHandler = ::signal(SIGIO, SIG_IGN);
        const int lease = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(lease >= 0);
        QCOMPARE(::fcntl(lease, F_SETLEASE, F_RDLCK), 0);
        ::kill(pid_t(pid), SIGCONT);
        // A lease waiting to be given up: the program is opening the file to
        // write in it, which only the tagging does.
        QTRY_COMPARE_WITH_TIMEOUT(::fcntl(lease, F_GETLEASE), int(F_UNLCK), 60000);
        QVERIFY(killProgram());
        ::close(lease);
        ::signal(SIGIO, oldHandler);
        QCOMPARE(QFileInfo(part).size(), encodedSize);
        QVERIFY(!audiofiles::readAll(part).startsWith("ID3"));
    }
    if (process.state() != QProcess::NotRunning)
        QVERIFY(killProgram());
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);

    // No encoder outlives the program, even one killed with no chance to end them.
    for (qint64 lame : encoders)
        QTRY_VERIFY_WITH_TIMEOUT(!processtable::isRunning(lame), 10000);
    QCOMPARE(processesMentioning(folder + u'/'), QStringList());

    // The temporary file of the state is left as it was, never under a
    // final name.
    QVERIFY2(QFileInfo::exists(part), qPrintable(part));
    if (!encodedWav.isEmpty()) {
        // The spoken WAV never took a final name: it is left under its
        // temporary one, for the next run to clear away and speak again.
        QVERIFY2(QFileInfo::exists(encodedWav), qPrintable(encodedWav));
    }

    // Every file under a final name is whole: as long as the same piece
    // spoken by a conversion that ended.
    QStringList checked;
    for (const QString &name : entries(QStringLiteral("llibre"))) {
        const QString path = m_work->filePath(QStringLiteral("llibre/") + name);
        if (name.startsWith(u'.')) {
            QVERIFY2(name.endsWith(QStringLiteral(".part")), qPrintable(name));
            continue;
        }
        const QString base = name.chopped(4);
        QVERIFY2(whole.contains(base), qPrintable(name));
        if (name.endsWith(QStringLiteral(".wav"))) {
            QVERIFY2(qAbs(audiofiles::wavSeconds(path) - whole[base]) < 0.001,
                     qPrintable(QStringLiteral("%1: %2 s, whole %3 s")
                                    .arg(name)
                                    .arg(audiofiles::wavSeconds(path))
                                    .arg(whole[base])));
        } else {
            QVERIFY2(name.endsWith(QStringLiteral(".mp3")), qPrintable(name));
            QVERIFY2(audiofiles::mp3FrameProblem(path).isEmpty(),
                     qPrintable(name + u' ' + audiofiles::mp3FrameProblem(path)));
            // lame adds less than two frames of silence.
            const double seconds = audiofiles::mp3Seconds(path, m_work->filePath("decoded.wav"));
            QVERIFY2(seconds >= whole[base] && seconds - whole[base] < 0.2,
                     qPrintable(QStringLiteral("%1: %2 s, whole %3 s")
                                    .arg(name)
                                    .arg(seconds)
                                    .arg(whole[base])));
        }
        checked.append(name);
    }
    qInfo("killed while %s: %s whole", qPrintable(state), qPrintable(checked.join(u' ')));
    QVERIFY(!checked.isEmpty());
}

// The usual shell convention, 128 plus the signal's number: 2 gives 130, 15 gives 143 and 1 gives
// 129.
void TestCli::stopSignalCancels_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 129;
}

// Unlike a kill, a stop signal lets the program tidy up. It must end by itself within ten seconds,
// report how many files it finished and leave only whole MP3 files and their playlist. The signal
// is sent after the first MP3 appears, so there is a result to keep and work to break off.
void TestCli::stopSignalCancels()
{
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(60000));
    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, {input});
    QVERIFY(process.waitForStarted());
    // Stopped once the first MP3 is there, while later pieces are spoken and
    // encoded.
    QTRY_VERIFY_WITH_TIMEOUT(
        !entries(QStringLiteral("llibre"))
             .filter(QRegularExpression(QStringLiteral("^llibre\\d{4}\\.mp3$")))
             .isEmpty(),
        60000);
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(10000));
    qInfo("stopped %lld ms after the signal", clock.elapsed());
    // The program exits normally with the signal's code; being ended by the signal itself would
    // show here as a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("cancelled")), qPrintable(err));

    // No encoder is left, and the folder holds whole MP3 files only, and
    // their playlist.
    QCOMPARE(processesMentioning(m_work->filePath(QStringLiteral("llibre"))), QStringList());
    QStringList names = entries(QStringLiteral("llibre"));
    // A cancelled run still writes a playlist for what it has. It is taken out here so that the
    // loop below sees audio files only.
    QVERIFY2(names.removeOne(QStringLiteral("llibre.m3u8")), qPrintable(names.join(u' ')));
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QVERIFY2(QRegularExpression(QStringLiteral("^llibre\\d{4}\\.mp3$")).match(name).hasMatch(),
                 qPrintable(names.join(u' ')));
        QVERIFY2(audiofiles::mp3Seconds(m_work->filePath(QStringLiteral("llibre/") + name),
                                        m_work->filePath(u"decoded.wav"_s)) > 1,
                 qPrintable(name));
    }
    // The message ends its count with a colon, the number and a full stop. The number must equal
    // the MP3 files actually in the folder.
    QVERIFY2(err.contains(QStringLiteral(": %1.").arg(names.filter(QStringLiteral(".mp3")).size())),
             qPrintable(err));
}

void TestCli::stopSignalToTheWholeGroup_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("exitCode");
    // Ctrl+C in a terminal, and a batch system ending a job (a requeue).
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

// A stop signal sent to every process of a job reaches the encoder too, and
// may reach it first (a batch system signals a job's processes one by one;
// Ctrl+C the whole group): the conversion is cancelled all the same, and the
// piece being encoded is not kept as a WAV as if its encoder had failed.
void TestCli::stopSignalToTheWholeGroup()
{
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(40000));
    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, {input});
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    qint64 encoder = 0;
    const auto encoding = [&] {
        for (qint64 lame : processtable::children(pid, QStringLiteral("lame"))) {
            if (processtable::isRunning(lame) && !processtable::commandLine(lame).isEmpty()) {
                encoder = lame;
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(encoding(), 60000);
    // The encoder first: it ends, or shows that it leaves the signal to the
    // program; then the program.
    const auto ignores = [](qint64 lame, int number) {
        QFile status(QStringLiteral("/proc/%1/status").arg(lame));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigIgn:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1) != 0;
        }
        return false;
    };
    ::kill(pid_t(encoder), signalNumber);
    QTRY_VERIFY_WITH_TIMEOUT(!processtable::isRunning(encoder) || ignores(encoder, signalNumber),
                             10000);
    ::kill(pid_t(pid), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("cancelled")), qPrintable(err));
    QStringList names = entries(QStringLiteral("llibre"));
    names.removeOne(QStringLiteral("llibre.m3u8"));
    for (const QString &name : std::as_const(names))
        QVERIFY2(QRegularExpression(QStringLiteral("^llibre\\d{4}\\.mp3$")).match(name).hasMatch(),
                 qPrintable(names.join(u' ')));
}

void TestCli::stopSignalWhileReadingOrPlanning_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("exitCode");
    const std::pair<const char *, int> stops[] = {
        {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    // Two kinds of input and three signals give six rows. The expected code is worked out from the
    // signal's number in the same way for all.
    for (const char *fileName : {"llibre.epub", "llibre.txt"}) {
        for (const auto &[name, number] : stops)
            QTest::addRow("%s, %s", fileName, name) << fileName << number << 128 + number;
    }
}

// A plan of a big book, stopped by a signal while the book is read or the
// plan made: it ends with the signal's exit code and prints no plan.
void TestCli::stopSignalWhileReadingOrPlanning()
{
    QFETCH(QString, fileName);
    QFETCH(int, signalNumber);
    QFETCH(int, exitCode);
    QString path;
    if (fileName.endsWith(QLatin1String(".epub"))) {
        // Three hundred chapters of a thousand short paragraphs: many
        // seconds of reading.
        const QByteArray chapter = xhtmlChapter(QStringLiteral("Capítol"),
                                                QStringList(1000, catalanText(200).simplified()));
        // Lists each of the 300 chapters once. The archive repeats the same bytes, which makes it
        // quick to build while it still takes long to read.
        QList<int> spine;
        for (int i = 0; i < 300; ++i)
            spine.append(i);
        const QByteArray epub = zipOf(epubOf(QList<QByteArray>(300, chapter), spine));
        path = m_work->filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(epub) == epub.size());
    } else {
        // Long enough that cleaning and cutting are still going on when the signal comes, and
        // under the 256 MB at which a text is refused as too large.
        path = writeText(fileName, catalanText(120'000'000));
    }
    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, {QStringLiteral("--plan"), path});
    QVERIFY(process.waitForStarted());
    // Until its handlers are in place the default action of a signal would end the program, and
    // the test would see a crash instead of the exit code.
    QTRY_VERIFY_WITH_TIMEOUT(catchesStopSignals(process.processId()), 30000);
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // A plan cut short could be taken for the plan of a shorter book, so nothing at all may be
    // printed.
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()), QString());
}

void TestCli::documentsWithinMemory_data()
{
    QTest::addColumn<QByteArray>("epub");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qsizetype>("bookLength");

    // One chapter of four million characters that the spine lists a hundred
    // times: the book is that chapter once.
    const QString paragraph = catalanText(100'000).simplified();
    // Forty paragraphs of about 100000 characters. The expected length below adds a line break of
    // two characters to each, and ten for the heading with its full stop and line break.
    const QByteArray chapter = xhtmlChapter(QStringLiteral("Capítol"), QStringList(40, paragraph));
    QTest::newRow("a chapter listed a hundred times")
        << zipOf(epubOf({chapter}, QList<int>(100, 0))) << 0 << QString()
        << qsizetype(40 * (paragraph.size() + 2) + 10);
    // Nine chapters of 30 MB of blanks each: a few hundred kilobytes that
    // unpack past what any book needs.
    const QByteArray blank = R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Hola.)" +
                             QByteArray(30 << 20, ' ') + "</p></body></html>";
    // Each chapter is mostly blanks, so the archive is small while the nine of them unpack to 9 *
    // 30 MB. The refusal must be code 2 with a message.
    QTest::newRow("chapters that unpack to 270 MB")
        << zipOf(epubOf(QList<QByteArray>(9, blank), {0, 1, 2, 3, 4, 5, 6, 7, 8})) << 2
        << QStringLiteral("veltrano-convert: The document “llibre.epub” is too large: what has to "
                          "be unpacked, or the text it gives, passes Veltrano's limits, far above "
                          "any book. It was not read.\n")
        << qsizetype(0);
}

// Under a memory limit of 1 GiB, a small hostile book is read as the book it
// is, or refused with a message; never killed, never out of memory.
void TestCli::documentsWithinMemory()
{
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer reserves terabytes of address space for its shadow
    // memory: no program of a sanitized build starts under such a limit.
    QSKIP("an address-space limit cannot hold a sanitized build");
#endif
    QFETCH(QByteArray, epub);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(qsizetype, bookLength);
    const QString path = m_work->filePath(QStringLiteral("llibre.epub"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(epub) == epub.size());
    file.close();

    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    // The limit is given in units of 1024 bytes: 1048576 of them are 1 GiB. exec replaces the
    // shell with the program, so the exit code checked is the program's. The paths are passed as
    // $0 and $1 and need no quoting.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("ulimit -v 1048576 && exec \"$0\" --plan \"$1\""), m_program,
                   path});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // Compared before the exit code, so that a failure shows what the program said. A row that
    // succeeds expects nothing on standard error.
    QCOMPARE(err, message);
    QCOMPARE(process.exitCode(), exitCode);
    // The planned pieces cover the book once; a refused book has no plan.
    qsizetype planned = 0;
    for (const QString &line :
         QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        planned += line.section(u'\t', 2, 2).toLongLong();
    // The planned lengths may fall up to a tenth short of the estimate but not pass it; reading
    // the listed chapter a second time would give twice as much. For a refused book both limits
    // are 0.
    QCOMPARE_LE(planned, bookLength);
    QCOMPARE_GE(planned, bookLength * 9 / 10);
}

void TestCli::encodersDieWithTheProgram()
{
    // Killed outright, the program cannot end its encoders: the system does.
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(60000));
    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, {input});
    QVERIFY(process.waitForStarted());
    const QString folder = m_work->filePath(QStringLiteral("llibre"));
    // Waits until an encoder is at work on this folder, since killing the program earlier would
    // show nothing about its encoders.
    QTRY_VERIFY_WITH_TIMEOUT(!processesMentioning(folder).filter(QStringLiteral("lame")).isEmpty(),
                             60000);
    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(10000));
    // Three seconds are a small part of what the remaining pieces need, so an encoder that merely
    // finished its own work late is not easily taken for one that was ended.
    QTRY_COMPARE_WITH_TIMEOUT(processesMentioning(folder), QStringList(), 3000);
}

void TestCli::resumeAndNoResume()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(12000));
    const QString wav = m_work->filePath(QStringLiteral("llibre/llibre0002.wav"));
    // Tells a kept file from one made again. A new file is written under a temporary name beside
    // the old one and then takes its place, so it has another inode, even when every byte is the
    // same. A file that is not there gives -1.
    auto inode = [&wav] {
        struct stat info = {};
        return ::stat(QFile::encodeName(wav).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    QCOMPARE(run({QStringLiteral("--wav"), input}).exitCode, 0);
    const qint64 made = inode();
    QVERIFY(made > 0);
    // Kept as it is by a second run, made again with --no-resume.
    QCOMPARE(run({QStringLiteral("--wav"), input}).exitCode, 0);
    // An equal inode means the second run did not speak the piece again, something the size or
    // contents could not show.
    QCOMPARE(inode(), made);
    QCOMPARE(run({QStringLiteral("--wav"), QStringLiteral("--no-resume"), input}).exitCode, 0);
    QVERIFY(inode() != made);
    QVERIFY(audiofiles::wavSeconds(wav) > 1);
}

void TestCli::anotherBookNeedsReplace()
{
    const QString epub = m_work->filePath(QStringLiteral("tirant.epub"));
    QFile file(epub);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(zipOf(epub2Entries()));
    file.close();
    const QString folder = m_work->filePath(QStringLiteral("Tirant lo Blanc"));
    QCOMPARE(run({QStringLiteral("--wav"), epub}).exitCode, 0);
    const QStringList book = entries(QStringLiteral("Tirant lo Blanc"));
    QVERIFY(book.contains(QStringLiteral("Tirant lo Blanc0001.wav")));
    // Sizes by name, taken before anything else happens. They show first that the refused run left
    // the files alone and later that the trash holds the same files whole.
    QMap<QString, qint64> sizes;
    for (const QString &name : book)
        sizes.insert(name, QFileInfo(QDir(folder).filePath(name)).size());

    // Another text under the book's name: refused, and not a file touched.
    const QString recipe = writeText(
        QStringLiteral("recepta.txt"),
        QStringLiteral("Bateu dos ous amb el sucre. Afegiu-hi la farina. Coeu-ho al forn.\n"));
    // Kept as a list because the same command is given twice, the second time with --replace
    // added.
    const QStringList asked{QStringLiteral("--wav"), QStringLiteral("--name"),
                            QStringLiteral("Tirant lo Blanc"), recipe};
    const Run refused = run(asked);
    QCOMPARE(refused.exitCode, 1);
    // The message must say which folder, which book is in it and which option goes ahead anyway.
    QVERIFY2(refused.err.contains(folder) &&
                 refused.err.contains(QStringLiteral("Tirant lo Blanc")) &&
                 refused.err.contains(QStringLiteral("--replace")),
             qPrintable(refused.err));
    QCOMPARE(entries(QStringLiteral("Tirant lo Blanc")), book);
    for (const QString &name : book)
        QCOMPARE(QFileInfo(QDir(folder).filePath(name)).size(), sizes.value(name));
    // The same book converted again still updates in place.
    QCOMPARE(run({QStringLiteral("--wav"), epub}).exitCode, 0);

    // --replace: the book goes to the trash, whole, and the recipe is made.
    const Run replaced = run(QStringList(asked) << QStringLiteral("--replace"));
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    // The recipe is one piece, and nothing of the former book may remain among the new files.
    QCOMPARE(entries(QStringLiteral("Tirant lo Blanc")),
             QStringList({"Tirant lo Blanc.m3u8", "Tirant lo Blanc0001.wav"}));
    QStringList inTrash;
    // Deleted files go either to the trash of the data folder or to one at the top of the file
    // system that holds the work folder, depending on whether the two are on the same file system.
    // Both are searched.
    for (const QString &trash :
         {m_data.filePath(QStringLiteral("Trash/files")),
          QStorageInfo(folder).rootPath() + QStringLiteral("/.Trash-%1/files").arg(::getuid())}) {
        for (const QString &name : QDir(trash).entryList(QDir::Files | QDir::Hidden)) {
            inTrash << name;
            QVERIFY2(sizes.contains(name), qPrintable(name));
            QCOMPARE(QFileInfo(QDir(trash).filePath(name)).size(), sizes.value(name));
        }
    }
    // The names may come from two folders, so they are sorted together before the comparison with
    // the book's own list.
    inTrash.sort();
    QCOMPARE(inTrash, book);
}

// `asked` goes to --voice. `lookedUp` finds the expected voice in the program's own list, and
// `language` must appear in that voice's id. The last two rows ask for a region in different
// letter case and expect the plain language.
void TestCli::voiceByLanguage_data()
{
    QTest::addColumn<QString>("asked");
    // The name whose voice --list-voices shows as the one to speak.
    QTest::addColumn<QString>("lookedUp");
    QTest::addColumn<QString>("language");
    QTest::newRow("ca") << "ca"
                        << "ca"
                        << "ca";
    QTest::newRow("es") << "es"
                        << "es"
                        << "es";
    QTest::newRow("en-gb") << "en-gb"
                           << "en-gb"
                           << "en";
    // A region without a voice of its own speaks with its language's.
    QTest::newRow("en-au") << "en-au"
                           << "en"
                           << "en";
    QTest::newRow("es-MX") << "es-MX"
                           << "es"
                           << "es";
}

void TestCli::voiceByLanguage()
{
    QFETCH(QString, asked);
    QFETCH(QString, lookedUp);
    QFETCH(QString, language);
    // The first voice of that language, as --list-voices orders them.
    const Run list = run({QStringLiteral("--list-voices")});
    QCOMPARE(list.exitCode, 0);
    QString expected;
    for (const QString &line : list.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        // Matches the language column or the last part of the id after its slashes, without regard
        // to case. The first match counts, so the order of --list-voices decides.
        if (fields.value(1).compare(lookedUp, Qt::CaseInsensitive) == 0 ||
            fields.value(0).section(u'/', -1).compare(lookedUp, Qt::CaseInsensitive) == 0) {
            expected = fields.value(0);
            break;
        }
    }
    QVERIFY2(!expected.isEmpty(), qPrintable(list.out));
    QVERIFY2(expected.contains(language), qPrintable(expected));
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(300));
    // A fixed rate in both runs, so a speed stored in the settings cannot make the two recordings
    // differ.
    const Run converted = run({QStringLiteral("--wav"), QStringLiteral("--rate"),
                               QStringLiteral("0"), QStringLiteral("--voice"), asked, input});
    QCOMPARE(converted.exitCode, 0);
    // The same name, so the same spoken header, in another folder.
    QVERIFY(QDir(m_work->path()).mkdir(QStringLiteral("byid")));
    const Run byId = run({QStringLiteral("--wav"), QStringLiteral("--rate"), QStringLiteral("0"),
                          QStringLiteral("--voice"), expected, QStringLiteral("--output-dir"),
                          m_work->filePath(QStringLiteral("byid")), input});
    QCOMPARE(byId.exitCode, 0);
    // The engine speaks the same voice into the same bytes.
    QVERIFY(audiofiles::wavSeconds(m_work->filePath(u"llibre/llibre0001.wav"_s)) > 1);
    // Compares every byte: the language code and the full id must come to the same voice, not to a
    // similar one.
    QVERIFY(audiofiles::readAll(m_work->filePath(u"llibre/llibre0001.wav"_s)) ==
            audiofiles::readAll(m_work->filePath(u"byid/llibre/llibre0001.wav"_s)));
    // A code that belongs to no voice is a usage error and not a reason to fall back on some
    // default.
    const Run unknown = run({QStringLiteral("--voice"), QStringLiteral("xx-none"), input});
    QCOMPARE(unknown.exitCode, 1);
}

namespace {

// The EPUB 3 of the fixtures, declaring `language` instead of Catalan.
QByteArray epubInLanguage(const QByteArray &language)
{
    Entries entries = epub3Entries();
    for (auto &[name, bytes] : entries) {
        if (name.endsWith(QLatin1String(".opf")))
            bytes.replace("<dc:language>ca</dc:language>",
                          "<dc:language>" + language + "</dc:language>");
        // Its pages in its language too: a page marked Catalan in a book of
        // another language would be a passage for a Catalan voice.
        bytes.replace(R"(xml:lang="ca")", R"(xml:lang=")" + language + '"');
    }
    return zipOf(entries);
}

// The voice ids the folder's manifest records for its files.
QStringList manifestVoices(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral(".veltrano-manifest")));
    // A marker instead of an empty list, so that a failed comparison says what is wrong.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no manifest>")};
    QStringList voices;
    const QJsonArray files =
        QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("files")).toArray();
    for (const QJsonValue &entry : files)
        voices.append(entry.toObject().value(QLatin1String("voice")).toString());
    // One voice for all pieces gives a list of one. If some piece had been read by another voice,
    // the list would be longer and the comparison would fail.
    voices.removeDuplicates();
    return voices;
}

} // namespace

void TestCli::documentLanguageChoosesTheVoice_data()
{
    QTest::addColumn<QByteArray>("language"); // the book's dc:language
    QTest::addColumn<QString>("remembered");  // the stored voice: a language code of the list
    // The voice last chosen in the window for the book's language, the same way.
    QTest::addColumn<QString>("lastForLanguage");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("speaking"); // the language code of the voice that reads
    QTest::addColumn<bool>("noVoiceReported");

    QTest::newRow("Spanish book, nothing stored")
        << QByteArray("es-ES") << QString() << QString() << QStringList() << "es" << false;
    QTest::newRow("Spanish book, Catalan voice stored")
        << QByteArray("es") << "ca" << QString() << QStringList() << "es" << false;
    QTest::newRow("Spanish book, another Spanish voice stored")
        << QByteArray("es") << "es-419" << QString() << QStringList() << "es-419" << false;
    QTest::newRow("Spanish book, another Spanish voice last chosen for Spanish")
        << QByteArray("es") << "ca"
        << "es-419" << QStringList() << "es-419" << false;
    QTest::newRow("Spanish book, a Spanish voice in use beats the last chosen")
        << QByteArray("es") << "es"
        << "es-419" << QStringList() << "es" << false;
    QTest::newRow("Spanish book, a speed given")
        << QByteArray("es") << "ca" << QString() << QStringList{u"--rate"_s, u"3"_s} << "es"
        << false;
    QTest::newRow("--voice wins") << QByteArray("es") << QString() << "es-419"
                                  << QStringList{u"--voice"_s, u"ca"_s} << "ca" << false;
    QTest::newRow("a language without a voice keeps the stored one")
        << QByteArray("tlh") << "ca" << QString() << QStringList() << "ca" << true;
}

void TestCli::documentLanguageChoosesTheVoice()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, remembered);
    QFETCH(QString, lastForLanguage);
    QFETCH(QStringList, arguments);
    QFETCH(QString, speaking);
    QFETCH(bool, noVoiceReported);
    // Voices by their language, the first of each, as --list-voices orders them.
    const Run list = run({QStringLiteral("--list-voices")});
    QCOMPARE(list.exitCode, 0);
    QHash<QString, QStringList> byLanguage; // language -> id, description
    for (const QString &line : list.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 3 && !byLanguage.contains(fields[1].toLower()))
            byLanguage.insert(fields[1].toLower(), {fields[0], fields[2]});
    }
    for (const QString &code : {remembered, lastForLanguage, speaking}) {
        if (!code.isEmpty() && !byLanguage.contains(code))
            QSKIP(qPrintable(QStringLiteral("no voice of %1 installed").arg(code)));
    }
    {
        QFile settings(m_config.filePath(QStringLiteral("Veltrano.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        if (!remembered.isEmpty())
            settings.write("[SINTETITZADOR]\r\nSintetitzador=" +
                           byLanguage.value(remembered).value(1).toLatin1() + "\r\n");
        if (!lastForLanguage.isEmpty())
            settings.write("[Veus per idioma]\r\n" + language.left(2) + "=" +
                           byLanguage.value(lastForLanguage).value(1).toLatin1() + "\r\n");
    }

    const QString input = m_work->filePath(QStringLiteral("llibre.epub"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(epubInLanguage(language));
    file.close();
    const Run converted =
        run(QStringList{u"--wav"_s, u"--name"_s, u"llibre"_s} + arguments + QStringList{input});
    QVERIFY2(converted.exitCode == 0, qPrintable(converted.err));
    QCOMPARE(manifestVoices(m_work->filePath(QStringLiteral("llibre"))),
             QStringList{byLanguage.value(speaking).value(0)});
    const QString report =
        QStringLiteral("the book is in \"%1\", but no installed voice speaks "
                       "it; reading with %2.")
            .arg(QString::fromLatin1(language), byLanguage.value(speaking).value(1));
    QCOMPARE(converted.err.contains(report), noVoiceReported);
}

void TestCli::notesAtTheEndOrSkipped_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("plannedText");

    // The texts stand for their lengths: with the note the plan covers 4 + 2 + 16 = 22 characters,
    // and without it the 4 of "Text". The reference mark "1" is not part of the running text in
    // either case.
    QTest::newRow("default: at the chapter's end")
        << QStringList() << u"Text\r\nNota 1. La nota."_s;
    QTest::newRow("--notes end") << QStringList{u"--notes"_s, u"end"_s}
                                 << u"Text\r\nNota 1. La nota."_s;
    QTest::newRow("--notes skip") << QStringList{u"--notes"_s, u"skip"_s} << u"Text"_s;
}

void TestCli::notesAtTheEndOrSkipped()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, plannedText);
    // One file for the whole text: the plan's one line says how long the
    // text to speak is.
    const QString input =
        writeText(QStringLiteral("nota.html"),
                  QStringLiteral("<html lang=\"ca\"><body><p>Text<a role=\"doc-noteref\" "
                                 "href=\"#n\">1</a></p><aside role=\"doc-footnote\" id=\"n\">"
                                 "La nota.</aside></body></html>"));
    const Run plan = run(QStringList{u"--plan"_s, u"--single"_s} + arguments + QStringList{input});
    QVERIFY2(plan.exitCode == 0, qPrintable(plan.err));
    const QStringList fields = plan.out.trimmed().split(u'\t');
    // Path, offset and length. A second line, or an extra tab, would change the count.
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[2].toLongLong(), plannedText.size());
}

// Rows for the order in which the locale variables count: LC_ALL first, then LC_MESSAGES, then
// LANG. A language other than Catalan or Spanish, an empty value and C all give English.
void TestCli::messagesInTheLocaleLanguage_data()
{
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QStringList refused = {u"--wav"_s, u"--name"_s, u""_s, u"a.txt"_s};
    const QString english = u"Give the voice files a name before converting."_s;
    const QString spanish = u"Escriba un nombre para los ficheros de voz antes de convertir."_s;
    const QString catalan = u"Escriu un nom per als fitxers de veu abans de convertir."_s;
    // The conversion's own message, made in Catalan, comes in the run's language.
    QTest::newRow("C: English") << QStringList{u"LANG=C"_s} << refused << 1 << english;
    QTest::newRow("no locale: English") << QStringList{u"LANG="_s} << refused << 1 << english;
    QTest::newRow("other language: English")
        << QStringList{u"LANG=fr_FR.UTF-8"_s} << refused << 1 << english;
    QTest::newRow("es_ES") << QStringList{u"LANG=es_ES.UTF-8"_s} << refused << 1 << spanish;
    QTest::newRow("ca_ES") << QStringList{u"LANG=ca_ES.UTF-8"_s} << refused << 1 << catalan;
    QTest::newRow("ca_ES@valencia")
        << QStringList{u"LANG=ca_ES.UTF-8@valencia"_s} << refused << 1 << catalan;
    QTest::newRow("LC_ALL before LANG")
        << QStringList{u"LANG=ca_ES.UTF-8"_s, u"LC_ALL=es_ES.UTF-8"_s} << refused << 1 << spanish;
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{u"LANG=es_ES.UTF-8"_s, u"LC_MESSAGES=ca_ES.UTF-8"_s} << refused << 1
        << catalan;
    // C in the stronger variable is a choice too: it gives English and does not let the Spanish
    // setting below it through.
    QTest::newRow("LC_ALL=C before LC_MESSAGES")
        << QStringList{u"LC_MESSAGES=es_ES.UTF-8"_s, u"LC_ALL=C"_s} << refused << 1 << english;

    // The program's own messages and the text file's.
    const QStringList rate = {u"--rate"_s, u"11"_s, u"a.txt"_s};
    QTest::newRow("rate, English")
        << QStringList{u"LANG=C"_s} << rate << 1 << "--rate takes a whole number from -10 to 10";
    QTest::newRow("rate, Spanish") << QStringList{u"LANG=es_ES.UTF-8"_s} << rate << 1
                                   << "--rate necesita un número entero de -10 a 10";
    QTest::newRow("rate, Catalan") << QStringList{u"LANG=ca_ES.UTF-8"_s} << rate << 1
                                   << "--rate vol un nombre enter de -10 a 10";
    const QStringList missing = {u"absent.txt"_s};
    QTest::newRow("missing file, Spanish")
        << QStringList{u"LANG=es_ES.UTF-8"_s} << missing << 2 << "No se puede abrir el fichero ";
    QTest::newRow("missing file, Catalan")
        << QStringList{u"LANG=ca_ES.UTF-8"_s} << missing << 2 << "No es pot obrir el fitxer ";
    const QStringList part = {u"--part"_s, u"4/3"_s, u"a.txt"_s};
    QTest::newRow("part, Spanish") << QStringList{u"LANG=es_ES.UTF-8"_s} << part << 1
                                   << "--part admite K/N, dos números enteros con 1 <= K <= N";
    QTest::newRow("part, Catalan") << QStringList{u"LANG=ca_ES.UTF-8"_s} << part << 1
                                   << "--part admet K/N, dos nombres enters amb 1 <= K <= N";
    const QStringList named = {u"--name"_s, u"x"_s, u"a.txt"_s, u"b.txt"_s};
    QTest::newRow("one name for two books, Spanish")
        << QStringList{u"LANG=es_ES.UTF-8"_s} << named << 1
        << "--name admite un solo libro, no varios.";
}

void TestCli::messagesInTheLocaleLanguage()
{
    QFETCH(QStringList, locale);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The rows about names and rates need a readable "a.txt", so that their own error is the one
    // reported.
    writeText(QStringLiteral("a.txt"), catalanText(300));
    const Run result = run(arguments, QByteArray(), QString(), locale);
    QCOMPARE(result.exitCode, exitCode);
    // Only the beginning is compared, as some messages go on with a path or more advice.
    QVERIFY2(result.err.startsWith(QStringLiteral("veltrano-convert: ") + message),
             qPrintable(result.err));
    // One line in all: no second message, and none in another language.
    QCOMPARE(result.err.count(u'\n'), 1);
}

void TestCli::completionInTheLocaleLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("report");
    QTest::newRow("English") << "C"
                             << "^Files converted\\. It took \\d+ seconds\\.\n$";
    // The number of seconds varies, so it is matched as digits; everything else, up to the line
    // break at the end, is fixed.
    QTest::newRow("Spanish") << "es_ES.UTF-8"
                             << "^Conversión de ficheros terminada\\. He tardado: \\d+ segundos\n$";
    QTest::newRow("Catalan") << "ca_ES.UTF-8"
                             << "^Conversió de fitxers acabada\\. He trigat: \\d+ segons\n$";
}

void TestCli::completionInTheLocaleLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, report);
    const QString input = writeText(QStringLiteral("a.txt"), QStringLiteral("Bon dia."));
    const Run result =
        run({QStringLiteral("--wav"), input}, QByteArray(), QString(), {u"LANG="_s + lang});
    QCOMPARE(result.exitCode, 0);
    // The report goes to standard output, and a successful run has nothing to say on standard
    // error.
    QCOMPARE(result.err, QString());
    QVERIFY2(QRegularExpression(report).match(result.out).hasMatch(), qPrintable(result.out));
    // The stored report stays in Catalan, as the settings have always held it.
    const QByteArray settings =
        audiofiles::readAll(m_config.filePath(QStringLiteral("veltrano.ini")));
    // Looked for as Latin-1 bytes, the encoding of the settings file: F3 is the accented o. It
    // must be Catalan in the English and Spanish rows too.
    QVERIFY2(settings.contains("WAV=Conversi\xf3 de fitxers acabada. He trigat: "),
             settings.constData());
}

// Each row says where the first piece must end. Where a rule replaces "Sra.", its full stop is no
// longer the end of a sentence and the cut moves on to "Puig.".
void TestCli::rulesMoveThePieceCut_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("userFile");
    QTest::addColumn<QString>("firstPieceEnd");
    // The shipped Catalan rules say "Sra." in full: its full stop no longer
    // cuts the piece.
    QTest::newRow("shipped rules") << QStringList() << QString() << u"Puig."_s;
    QTest::newRow("without them") << QStringList{u"--no-default-rules"_s} << QString() << u"Sra."_s;
    // A file given with --rules, and the user's own file, apply on their own too.
    QTest::newRow("--rules without them")
        << QStringList{u"--no-default-rules"_s, u"--rules"_s, u"extra"_s} << QString()
        << u"Puig."_s;
    QTest::newRow("user's file without them")
        << QStringList{u"--no-default-rules"_s} << u"Sra.\tsenyora\n"_s << u"Puig."_s;
}

// --plan cuts the text as spoken, and shows where each piece lies in the
// text as given.
// Each part of a dialogue paragraph is heard as its own voice says it alone:
// the character's by the dialogue voice, the narrator's by the main one.
void TestCli::dialogueVoiceSpeaksTheCharacters()
{
    // Voices far apart in sound, so that a part's voice is told for sure.
    const QString main = u"roa/ca"_s, dialogue = u"gmw/en"_s;
    struct Part
    {
        QString text;
        bool character;
    };
    const QList<Part> parts{
        {u"—No ho sé "_s, true}, {u"—va dir ella—."_s, false}, {u" Potser demà."_s, true}};
    QString paragraph;
    for (const Part &part : parts)
        paragraph += part.text;

    // The sound of a text spoken alone by a voice, in one file.
    const auto spoken = [this](const QString &name, const QString &text,
                               const QStringList &voices) {
        int rate = 0;
        return spokenAlone(name, text, voices, &rate);
    };
    const QList<float> book =
        spoken(u"novel·la"_s, paragraph, {u"--voice"_s, main, u"--dialogue-voice"_s, dialogue});
    QVERIFY(!book.isEmpty());
    qsizetype at = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QList<float> byMain = spoken(u"main%1"_s.arg(i), parts[i].text, {u"--voice"_s, main});
        const QList<float> byDialogue =
            spoken(u"dialogue%1"_s.arg(i), parts[i].text, {u"--voice"_s, dialogue});
        QVERIFY(!byMain.isEmpty() && !byDialogue.isEmpty());
        const double mainLikeness = audiofiles::likeness(book, at, byMain);
        const double dialogueLikeness = audiofiles::likeness(book, at, byDialogue);
        const QString figures = u"\"%1\": like the main voice %2, the dialogue voice %3"_s.arg(
            parts[i].text, QString::number(mainLikeness), QString::number(dialogueLikeness));
        const double own = parts[i].character ? dialogueLikeness : mainLikeness;
        const double other = parts[i].character ? mainLikeness : dialogueLikeness;
        // A part is not quite the same sound in its paragraph as alone (the
        // engine's intonation at its edges), but clearly nearer its own
        // voice's (measured: 0.99-1.0 against 0.52-0.81).
        QVERIFY2(own > 0.8 && other < own - 0.1, qPrintable(figures));
        qInfo("%s", qPrintable(figures));
        at += (parts[i].character ? byDialogue : byMain).size();
    }
    // and nothing else is heard (within 0.1 s: the parts' edges).
    QVERIFY2(std::abs(book.size() - at) < 2205,
             qPrintable(u"%1 samples, %2 in the parts"_s.arg(book.size()).arg(at)));

    // The dialogue voice is part of how the file was made: the same run
    // keeps it, another dialogue voice (or none) makes it again.
    const QString wav = m_work->filePath(u"novel·la/novel·la.wav"_s);
    auto inode = [&wav] {
        struct stat info = {};
        return ::stat(QFile::encodeName(wav).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    const qint64 made = inode();
    const QString input = m_work->filePath(u"novel·la.txt"_s);
    const QStringList again{u"--wav"_s, u"--single"_s,         u"--no-level"_s, u"--voice"_s,
                            main,       u"--dialogue-voice"_s, dialogue,        input};
    QCOMPARE(run(again).exitCode, 0);
    QCOMPARE(inode(), made);
    QCOMPARE(run({u"--wav"_s, u"--single"_s, u"--no-level"_s, u"--voice"_s, main, input}).exitCode,
             0);
    const qint64 remade = inode();
    QVERIFY(remade != made && remade > 0);
    int rate = 0;
    const QList<float> plain = audiofiles::decoded(wav, &rate);
    const double stillDialogue = audiofiles::likeness(
        plain, 0, spoken(u"dialogue0"_s, parts[0].text, {u"--voice"_s, dialogue}));
    QVERIFY2(stillDialogue < 0.5, qPrintable(QString::number(stillDialogue)));
}

// A Festival dialogue voice (16000 Hz) among eSpeak NG's (22050 Hz): the
// file has the book voice's rate, each part sounds as its voice alone and
// takes as long, and nothing clicks where the voices meet.
void TestCli::dialogueVoiceOfAnotherEngineJoins()
{
    const QString festival = u"festival/upc_ca_ona_hts"_s;
    if (!run({u"--list-voices"_s}).out.contains(festival))
        QSKIP("Festival's Catalan voice is not installed");
    const QString main = u"roa/ca"_s;
    struct Part
    {
        QString text;
        bool character;
    };
    const QList<Part> parts{{u"—Hola, bon dia "_s, true},
                            {u"—va dir ella—."_s, false},
                            {u" Demà tornaré a casa."_s, true}};
    QString paragraph;
    for (const Part &part : parts)
        paragraph += part.text;
    // As spoken alone, at 22050 Hz (Festival's by linear interpolation: the
    // likeness compares loudness over 10 ms, which that keeps).
    const auto spoken = [this](const QString &name, const QString &text,
                               const QStringList &voices) {
        int rate = 0;
        QList<float> audio = spokenAlone(name, text, voices, &rate);
        if (rate == 22050 || rate <= 0)
            return audio;
        QList<float> at22050;
        const double step = double(rate) / 22050;
        for (double t = 0; t + 1 < audio.size(); t += step) {
            const auto i = qsizetype(t);
            at22050.append(float(audio[i] + (audio[i + 1] - audio[i]) * (t - double(i))));
        }
        return at22050;
    };
    const QString input = writeText(u"novel·la.txt"_s, paragraph + u'\n');
    const Run made = run({u"--wav"_s, u"--single"_s, u"--no-level"_s, u"--voice"_s, main,
                          u"--dialogue-voice"_s, festival, input});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    int rate = 0;
    const QList<float> book =
        audiofiles::decoded(m_work->filePath(u"novel·la/novel·la.wav"_s), &rate);
    QCOMPARE(rate, 22050);
    QVERIFY(!book.isEmpty());
    // The largest step from one sample to the next in the voices' own sound.
    float ownStep = 0;
    qsizetype at = 0;
    QList<qsizetype> joins;
    for (const Part &part : parts) {
        const QList<float> alone = spoken(u"alone%1"_s.arg(joins.size()), part.text,
                                          {u"--voice"_s, part.character ? festival : main});
        QVERIFY(!alone.isEmpty());
        for (qsizetype i = 1; i < alone.size(); ++i)
            ownStep = std::max(ownStep, std::abs(alone[i] - alone[i - 1]));
        const double like = audiofiles::likeness(book, at, alone);
        QVERIFY2(like > 0.8, qPrintable(u"\"%1\": likeness %2"_s.arg(part.text).arg(like)));
        at += alone.size();
        joins.append(at);
    }
    joins.removeLast();
    // As long as the parts alone (within 0.1 s: their edges), no gap between.
    QVERIFY2(std::abs(book.size() - at) < 2205,
             qPrintable(u"%1 samples, %2 in the parts"_s.arg(book.size()).arg(at)));
    // No click where a voice takes over: no step there larger than the
    // voices make themselves (the join's place known within 0.2 s).
    for (const qsizetype join : std::as_const(joins)) {
        float step = 0;
        for (qsizetype i = std::max<qsizetype>(1, join - 4410);
             i < std::min(book.size(), join + 4410); ++i)
            step = std::max(step, std::abs(book[i] - book[i - 1]));
        QVERIFY2(
            step <= ownStep * 1.2f,
            qPrintable(
                u"a step of %1 at sample %2, the voices' own at most %3"_s.arg(step).arg(join).arg(
                    ownStep)));
    }
}

namespace {

// A Catalan EPUB of one chapter whose body is `body`.
QByteArray catalanEpub(const QByteArray &body)
{
    return zipOf(
        {{u"mimetype"_s, "application/epub+zip"},
         {u"META-INF/container.xml"_s, container("c.opf")},
         {u"c.opf"_s,
          R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Llibre</dc:title><dc:language>ca</dc:language></metadata>)"
          R"(<manifest><item id="c0" href="c0.xhtml" media-type="application/xhtml+xml"/></manifest><spine><itemref idref="c0"/></spine></package>)"},
         {u"c0.xhtml"_s,
          R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" xml:lang="ca"><body>)" +
              body + "</body></html>"}});
}

} // namespace

void TestCli::passagesReadInTheirLanguage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("ownVoice"); // the English paragraph read by an English voice
    QTest::newRow("by default") << QStringList() << true;
    QTest::newRow("--no-language-voices") << QStringList{u"--no-language-voices"_s} << false;
}

// An English paragraph in a Catalan book is heard as an English voice says
// it alone, and the Catalan ones around it as the book's voice does; the
// choice is part of how the file was made.
void TestCli::passagesReadInTheirLanguage()
{
    QFETCH(QStringList, options);
    QFETCH(bool, ownVoice);
    const QString main = u"roa/ca"_s;
    const QStringList lines{u"Bon dia a tothom."_s, u"Good morning to everybody here."_s,
                            u"Adéu, amics."_s};
    QFile epub(m_work->filePath(u"llibre.epub"_s));
    QVERIFY(epub.open(QIODevice::WriteOnly));
    epub.write(catalanEpub("<p>" + lines[0].toUtf8() + R"(</p><p xml:lang="en-US">)" +
                           lines[1].toUtf8() + "</p><p>" + lines[2].toUtf8() + "</p>"));
    epub.close();
    const QStringList common{u"--wav"_s,
                             u"--single"_s,
                             u"--no-level"_s,
                             u"--sentence-pause"_s,
                             u"0"_s,
                             u"--paragraph-pause"_s,
                             u"0"_s,
                             u"--name"_s,
                             u"llibre"_s,
                             u"--voice"_s,
                             main};
    const Run made = run(common + options + QStringList{epub.fileName()});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    // The voice the manifest says read the English passage.
    const QStringList recorded = manifestVoices(m_work->filePath(u"llibre"_s));
    QCOMPARE(recorded.size(), 1);
    const QRegularExpressionMatch english =
        QRegularExpression(u" en=(\\S+)"_s).match(recorded.first());
    QCOMPARE(english.hasMatch(), ownVoice);
    const QString englishVoice = ownVoice ? english.captured(1) : u"gmw/en"_s;
    const QString list = run({u"--list-voices"_s}).out;
    QVERIFY2(list.contains(englishVoice), qPrintable(englishVoice));

    int rate = 0;
    const QString wav = m_work->filePath(u"llibre/llibre.wav"_s);
    const QList<float> book = audiofiles::decoded(wav, &rate);
    QVERIFY(!book.isEmpty());
    const auto alone = [this](const QString &name, const QString &text, const QString &voice) {
        int partRate = 0;
        return spokenAlone(name, text, {u"--voice"_s, voice}, &partRate);
    };
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<float> byMain = alone(u"main%1"_s.arg(i), lines[i], main);
        const QList<float> byEnglish = alone(u"english%1"_s.arg(i), lines[i], englishVoice);
        QVERIFY(!byMain.isEmpty() && !byEnglish.isEmpty());
        const double mainLikeness = audiofiles::likeness(book, at, byMain);
        const double englishLikeness = audiofiles::likeness(book, at, byEnglish);
        const bool inEnglish = i == 1 && ownVoice;
        const double own = inEnglish ? englishLikeness : mainLikeness;
        const double other = inEnglish ? mainLikeness : englishLikeness;
        const QString figures = u"\"%1\": like the book's voice %2, the English voice %3"_s.arg(
            lines[i], QString::number(mainLikeness), QString::number(englishLikeness));
        QVERIFY2(own > 0.8 && other < own - 0.1, qPrintable(figures));
        at += (inEnglish ? byEnglish : byMain).size();
    }
    QVERIFY2(std::abs(book.size() - at) < 2205,
             qPrintable(u"%1 samples, %2 in the lines"_s.arg(book.size()).arg(at)));

    // The same setting keeps the file; the other one makes it again.
    auto inode = [&wav] {
        struct stat info = {};
        return ::stat(QFile::encodeName(wav).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    const qint64 first = inode();
    QCOMPARE(run(common + options + QStringList{epub.fileName()}).exitCode, 0);
    QCOMPARE(inode(), first);
    const QStringList other = ownVoice ? QStringList{u"--no-language-voices"_s} : QStringList();
    QCOMPARE(run(common + other + QStringList{epub.fileName()}).exitCode, 0);
    QVERIFY(inode() != first && inode() > 0);
}

// Passages of a language no voice speaks: the book's voice reads them, as
// it reads the book without passages, and the log says so once.
void TestCli::passageWithoutAVoice()
{
    QFile epub(m_work->filePath(u"llibre.epub"_s));
    QVERIFY(epub.open(QIODevice::WriteOnly));
    epub.write(catalanEpub(
        R"(<p>Diu <i xml:lang="tlh">Qapla'</i> i se'n va.</p><p xml:lang="tlh">nuqneH.</p>)"));
    epub.close();
    const QStringList common{u"--wav"_s, u"--single"_s, u"--no-level"_s, u"--voice"_s, u"roa/ca"_s};
    const Run made = run(common + QStringList{u"--name"_s, u"amb"_s, epub.fileName()});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QCOMPARE(made.err.count(u"No voice is installed for the book's passages in tlh"_s), 1);
    QCOMPARE(manifestVoices(m_work->filePath(u"amb"_s)), QStringList{u"roa/ca"_s});
    const Run plain = run(
        common + QStringList{u"--no-language-voices"_s, u"--name"_s, u"sense"_s, epub.fileName()});
    QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
    QVERIFY(!plain.err.contains(u"No voice"_s));
    int rate = 0;
    const QList<float> with = audiofiles::decoded(m_work->filePath(u"amb/amb.wav"_s), &rate);
    const QList<float> without = audiofiles::decoded(m_work->filePath(u"sense/sense.wav"_s), &rate);
    QVERIFY(!with.isEmpty());
    QVERIFY2(std::abs(with.size() - without.size()) < 1103,
             qPrintable(u"%1 and %2 samples"_s.arg(with.size()).arg(without.size())));
    const double like = audiofiles::likeness(with, 0, without);
    QVERIFY2(like > 0.95, qPrintable(QString::number(like)));
}

void TestCli::rulesMoveThePieceCut()
{
    QFETCH(QStringList, options);
    QFETCH(QString, userFile);
    QFETCH(QString, firstPieceEnd);
    QString filler;
    while (filler.size() < 9600)
        filler += QStringLiteral("paraula ");
    // A capital after "Puig.": a lower-case word would go on with its sentence.
    const QString text = filler + QStringLiteral("La Sra. Puig. Després. ") + filler + filler;
    const QString input = writeText(QStringLiteral("llibre.txt"), text);
    const QString extraRules =
        writeText(QStringLiteral("extra.tsv"), QStringLiteral("Sra.\tsenyoreta\n"));
    options.replaceInStrings(QStringLiteral("extra"), extraRules);
    const QString userPath = m_config.filePath(QStringLiteral("veltrano/pronunciation.tsv"));
    if (!userFile.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(userPath).absolutePath()));
        QFile file(userPath);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(userFile.toUtf8()) > 0);
    }
    const Run result = run(options + QStringList{u"--voice"_s, u"ca"_s, u"--plan"_s, input});
    QFile::remove(userPath);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QStringList first = result.out.section(u'\n', 0, 0).split(u'\t');
    QCOMPARE(first.size(), 3);
    QCOMPARE(first[1], u"0"_s);
    const qsizetype length = first[2].toLongLong();
    QVERIFY2(text.left(length).endsWith(firstPieceEnd), qPrintable(text.left(length).right(20)));
    // The second piece starts where the first ends, in the text as given.
    QCOMPARE(result.out.section(u'\n', 1, 1).section(u'\t', 1, 1), QString::number(length));
}

// The folder's manifest compares the text as spoken: a changed rule makes
// again only the piece whose spoken text it changes; the same rules keep
// every piece.
void TestCli::changedRuleRespeaksOnlyItsPiece()
{
    const QString input = writeText(QStringLiteral("llibre.txt"),
                                    QStringLiteral("Ho diu VLT. ") + catalanText(12000));
    const QString rules = m_work->filePath(QStringLiteral("regles.tsv"));
    const auto writeRules = [&rules](const QString &text) {
        QFile file(rules);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            qFatal("cannot write the rules");
    };
    const QDir folder(m_work->filePath(QStringLiteral("llibre")));
    const auto inode = [&folder](const QString &name) {
        struct stat info = {};
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        return ::stat(path.constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    const QStringList arguments{u"--wav"_s, u"--voice"_s, u"ca"_s, u"--rules"_s, rules, input};

    // A bad line is reported with its file and line, and the rest applies.
    // The rules of the voice's language apply.
    writeRules(QStringLiteral("# per a proves\nsense tabulador\nVLT\tVeltrano\t\tca\n"));
    const Run first = run(arguments);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY2(first.err.contains(rules + QStringLiteral(", line 2: ")), qPrintable(first.err));
    QCOMPARE(entries(QStringLiteral("llibre")),
             QStringList({u"llibre.m3u8"_s, u"llibre0001.wav"_s, u"llibre0002.wav"_s}));
    const qint64 one = inode(QStringLiteral("llibre0001.wav"));
    const qint64 two = inode(QStringLiteral("llibre0002.wav"));
    QVERIFY(one > 0 && two > 0);

    // The same rules: both pieces kept.
    QCOMPARE(run(arguments).exitCode, 0);
    QCOMPARE(inode(QStringLiteral("llibre0001.wav")), one);
    QCOMPARE(inode(QStringLiteral("llibre0002.wav")), two);

    // Another replacement of the same length: the first piece is spoken
    // again, the second is kept, and the folder is still this book's.
    writeRules(QStringLiteral("VLT\tCatalina\t\tca\n"));
    const Run changed = run(arguments);
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.err));
    QVERIFY(inode(QStringLiteral("llibre0001.wav")) != one);
    QCOMPARE(inode(QStringLiteral("llibre0002.wav")), two);
    QVERIFY(audiofiles::wavSeconds(folder.filePath(QStringLiteral("llibre0001.wav"))) > 1);

    // A rules file that is not there is a usage error; nothing is made again.
    const qint64 remade = inode(QStringLiteral("llibre0001.wav"));
    const Run missing = run({u"--wav"_s, u"--rules"_s, m_work->filePath(u"cap.tsv"_s), input});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(u"cap.tsv"_s), qPrintable(missing.err));
    QCOMPARE(inode(QStringLiteral("llibre0001.wav")), remade);

    // Nor is one that is no text: one line that names it, and nothing made.
    QFile binary(m_work->filePath(u"binari.tsv"_s));
    QVERIFY(binary.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(char(i * 7 % 256));
    binary.write(bytes);
    binary.close();
    const Run refused = run({u"--wav"_s, u"--rules"_s, binary.fileName(), input});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(u"binari.tsv"_s), qPrintable(refused.err));
    QCOMPARE(refused.err.count(u'\n'), 1);
    QCOMPARE(inode(QStringLiteral("llibre0001.wav")), remade);
}

// Each column is a message from a different part of the program. The texts are compared whole
// except for `noVoices`, and %1 stands for the path of the folder that cannot be made.
void TestCli::coreMessagesInTheLocaleLanguage_data()
{
    QTest::addColumn<QStringList>("locale");
    // From the documents, the conversion, the conversion with the platform's
    // reason, and the speech (its beginning: eSpeak NG's own words follow).
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<QString>("unnamed");
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("noVoices");
    QTest::newRow("ca_ES") << QStringList{u"LANG=ca_ES.UTF-8"_s}
                           << "El document «roto.odt» està malmès o no és un fitxer ODT vàlid."
                           << "Escriu un nom per als fitxers de veu abans de convertir. No s'ha "
                              "escrit cap fitxer."
                           << "El nom «a/b» no serveix per als fitxers de veu: no pot contenir «/» "
                              "ni ser «.» o «..». No s'ha escrit cap fitxer."
                           << "No s'ha pogut crear la carpeta %1: ja hi ha un fitxer amb aquest "
                              "nom, no una carpeta"
                           << "No es pot engegar el motor de veu (eSpeak NG): ";
    QTest::newRow("es_ES") << QStringList{u"LANG=es_ES.UTF-8"_s}
                           << "El documento «roto.odt» está dañado o no es un fichero ODT válido."
                           << "Escriba un nombre para los ficheros de voz antes de convertir. No "
                              "se ha escrito ningún fichero."
                           << "El nombre «a/b» no sirve para los ficheros de voz: no puede "
                              "contener «/» ni ser «.» o «..». No se ha escrito ningún fichero."
                           << "No se ha podido crear la carpeta %1: ya hay un fichero con este "
                              "nombre, no una carpeta"
                           << "No se puede poner en marcha el motor de voz (eSpeak NG): ";
    // The same English as the window's: one catalogue for both.
    QTest::newRow("C") << QStringList{u"LANG=C"_s}
                       << "The document “roto.odt” is damaged or is not a valid ODT file."
                       << "Give the voice files a name before converting. No file has been "
                          "written."
                       << "The name “a/b” cannot be used for the voice files: it may not contain "
                          "“/” nor be “.” or “..”. No file has been written."
                       << "Cannot create the folder %1: a file of that name is already there, "
                          "not a folder"
                       << "The speech engine (eSpeak NG) cannot be started: ";
    QTest::newRow("en_GB") << QStringList{u"LANG=en_GB.UTF-8"_s}
                           << "The document “roto.odt” is damaged or is not a valid ODT file."
                           << "Give the voice files a name before converting. No file has been "
                              "written."
                           << "The name “a/b” cannot be used for the voice files: it may not "
                              "contain “/” nor be “.” or “..”. No file has been written."
                           << "Cannot create the folder %1: a file of that name is already "
                              "there, not a folder"
                           << "The speech engine (eSpeak NG) cannot be started: ";
}

void TestCli::coreMessagesInTheLocaleLanguage()
{
    QFETCH(QStringList, locale);
    QFETCH(QString, damaged);
    QFETCH(QString, unnamed);
    QFETCH(QString, badName);
    QFETCH(QString, blocked);
    QFETCH(QString, noVoices);
    const QString prefix = QStringLiteral("veltrano-convert: ");

    QFile odt(m_work->filePath(u"roto.odt"_s));
    QVERIFY(odt.open(QIODevice::WriteOnly));
    // Begins like a ZIP archive and then breaks off, so the document reader is the one that must
    // refuse it.
    odt.write("PK\x03\x04 roto");
    odt.close();
    const Run notRead = run({odt.fileName()}, QByteArray(), QString(), locale);
    QCOMPARE(notRead.err, prefix + damaged + u'\n');

    const QString input = writeText(QStringLiteral("a.txt"), QStringLiteral("Bon dia."));
    // An empty name given on purpose, as opposed to no --name at all, which would use the name of
    // the text.
    const Run refused =
        run({u"--wav"_s, u"--name"_s, QString(), input}, QByteArray(), QString(), locale);
    QCOMPARE(refused.err, prefix + unnamed + u'\n');
    const Run badlyNamed =
        run({u"--wav"_s, u"--name"_s, u"a/b"_s, input}, QByteArray(), QString(), locale);
    QCOMPARE(badlyNamed.err, prefix + badName + u'\n');

    // An empty file called "a" stands where the folder for "a.txt" has to go.
    QFile blocker(m_work->filePath(u"a"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Run failed = run({u"--wav"_s, input}, QByteArray(), QString(), locale);
    QCOMPARE(failed.err, prefix + blocked.arg(blocker.fileName()) + u'\n');
    // Taken away so that the next run gets as far as starting the speech engine.
    QVERIFY(blocker.remove());

    QTemporaryDir noData;
    // The engine is pointed to an empty folder and finds no voice data. The variable travels with
    // the locale settings, which localeEnvironment() inserts without looking at their names.
    const Run mute = run({u"--wav"_s, input}, QByteArray(), QString(),
                         QStringList(locale) << u"ESPEAK_DATA_PATH="_s + noData.path());
    QVERIFY2(mute.err.startsWith(prefix + noVoices), qPrintable(mute.err));
    QCOMPARE(mute.err.count(u'\n'), 1);
}

// Three books, one of them not there: the others are whole, the missing one
// is named, and the run ends with its code.
void TestCli::severalBooksOneFailing()
{
    const QString a = writeText(QStringLiteral("a.txt"), catalanText(1500));
    const QString empty = writeText(QStringLiteral("buit.txt"), QStringLiteral("  \n"));
    const QString b = writeText(QStringLiteral("b.txt"), catalanText(12500));
    const QString missing = m_work->filePath(QStringLiteral("cap.txt"));
    const Run result = run({QStringLiteral("--wav"), a, missing, empty, b});
    // Unreadable input (2) is worse than the empty text's usage error (1).
    QCOMPARE(result.exitCode, 2);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 4, qPrintable(result.out));
    const QStringList summary = lines.sliced(lines.size() - 4);
    QCOMPARE(summary, (QStringList{a + u": converted into "_s + m_work->filePath(u"a"_s),
                                   missing + u": failed (exit code 2)"_s,
                                   empty + u": failed (exit code 1)"_s,
                                   b + u": converted into "_s + m_work->filePath(u"b"_s)}));
    QVERIFY2(
        result.err.contains(u"2 of 4 books not converted in full: "_s + missing + u", "_s + empty),
        qPrintable(result.err));
    // Each message says its book.
    QVERIFY2(result.err.contains(u"cap.txt: veltrano-convert: Cannot open file"_s),
             qPrintable(result.err));
    QCOMPARE(entries(QStringLiteral("a")), (QStringList{u"a.m3u8"_s, u"a0001.wav"_s}));
    QCOMPARE(entries(QStringLiteral("b")),
             (QStringList{u"b.m3u8"_s, u"b0001.wav"_s, u"b0002.wav"_s}));
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("buit"))));
}

// Two different books whose titles make one folder name, in one run and at
// once: both are converted, the later one into "Title (2)", the summary says
// where each went, and the same run again finds each book in its folder.
void TestCli::booksOfOneTitleGetTheirOwnFolders()
{
    const auto writeHtml = [this](const QString &name, const QString &title, const QString &body) {
        return writeText(name, u"<html><head><title>"_s + title + u"</title></head><body><p>"_s +
                                   body + u"</p></body></html>"_s);
    };
    const QString first = writeHtml(u"primer.html"_s, u"El mateix títol"_s, catalanText(1500));
    // Alike but for letter case: one folder on a player's card.
    const QString second = writeHtml(u"segon.html"_s, u"EL MATEIX TÍTOL"_s, u"Bon dia."_s);
    const QStringList arguments{u"--wav"_s, u"--jobs"_s, u"2"_s, first, second};
    for (int round = 0; round < 2; ++round) {
        const Run result = run(arguments);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 2, qPrintable(result.out));
        QCOMPARE(
            lines.sliced(lines.size() - 2),
            (QStringList{first + u": converted into "_s + m_work->filePath(u"El mateix títol"_s),
                         second + u": converted into "_s +
                             m_work->filePath(u"EL MATEIX TÍTOL (2)"_s)}));
        QCOMPARE(entries(u"El mateix títol"_s),
                 (QStringList{u"El mateix títol.m3u8"_s, u"El mateix títol0001.wav"_s}));
        QCOMPARE(entries(u"EL MATEIX TÍTOL (2)"_s),
                 (QStringList{u"EL MATEIX TÍTOL (2).m3u8"_s, u"EL MATEIX TÍTOL (2)0001.wav"_s}));
        // Each folder holds its own book: the long text, and the short one.
        const qint64 longBook =
            QFileInfo(m_work->filePath(u"El mateix títol/El mateix títol0001.wav"_s)).size();
        const qint64 shortBook =
            QFileInfo(m_work->filePath(u"EL MATEIX TÍTOL (2)/EL MATEIX TÍTOL (2)0001.wav"_s))
                .size();
        QVERIFY2(shortBook > 44 && longBook > 10 * shortBook,
                 qPrintable(QStringLiteral("%1 %2").arg(longBook).arg(shortBook)));
        QVERIFY(!QFileInfo::exists(m_work->filePath(u"EL MATEIX TÍTOL (3)"_s)));
    }
}

// Two files of one name sent to one --output-dir: two books, two folders.
void TestCli::booksOfOneFileNameGetTheirOwnFolders()
{
    QVERIFY(QDir(m_work->path()).mkpath(u"sub"_s));
    QVERIFY(QDir(m_work->path()).mkpath(u"out"_s));
    const QString first = writeText(u"llibre.txt"_s, u"Bon dia."_s);
    const QString second = writeText(u"sub/llibre.txt"_s, u"Bona nit a tothom."_s);
    const Run result = run({u"--wav"_s, u"--output-dir"_s, u"out"_s, first, second});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(second + u": converted into "_s +
                                 QDir(m_work->filePath(u"out"_s)).filePath(u"llibre (2)"_s)),
             qPrintable(result.out));
    QCOMPARE(entries(u"out/llibre"_s), (QStringList{u"llibre.m3u8"_s, u"llibre0001.wav"_s}));
    QCOMPARE(entries(u"out/llibre (2)"_s),
             (QStringList{u"llibre (2).m3u8"_s, u"llibre (2)0001.wav"_s}));
    QVERIFY(QFileInfo(m_work->filePath(u"out/llibre (2)/llibre (2)0001.wav"_s)).size() >
            QFileInfo(m_work->filePath(u"out/llibre/llibre0001.wav"_s)).size());
}

void TestCli::bookSummaryInTheLocaleLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("count");
    QTest::newRow("English") << "LANG=C"
                             << "%1: failed (exit code 2)"
                             << "2 of 2 books not converted in full: ";
    QTest::newRow("Spanish") << "LANG=es_ES.UTF-8"
                             << "%1: ha fallado (código de salida 2)"
                             << "2 de 2 libros no se han convertido enteros: ";
    QTest::newRow("Catalan") << "LANG=ca_ES.UTF-8"
                             << "%1: ha fallat (codi de sortida 2)"
                             << "2 de 2 llibres no s'han convertit sencers: ";
}

// The lines that sum up several books come in the run's language.
void TestCli::bookSummaryInTheLocaleLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, failed);
    QFETCH(QString, count);
    // Neither file exists, so both books fail quickly with code 2. Their names are relative, and
    // the summary repeats them just as they were given.
    const Run result = run({u"u.txt"_s, u"dos.txt"_s}, QByteArray(), QString(), {locale});
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, failed.arg(u"u.txt"_s) + u'\n' + failed.arg(u"dos.txt"_s) + u'\n');
    QVERIFY2(result.err.endsWith(u"veltrano-convert: "_s + count + u"u.txt, dos.txt\n"_s),
             qPrintable(result.err));
}

void TestCli::jobsBoundTheBooksAtOnce_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<int>("most");
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("two") << "2" << 2;
}

// Watches how many books are in progress at a time. The program runs itself once for each book,
// and those child processes are counted every 20 ms until the parent ends.
void TestCli::jobsBoundTheBooksAtOnce()
{
    QFETCH(QString, jobs);
    QFETCH(int, most);
    // The row cannot be judged on a machine with fewer processors than the books it wants to see
    // at once.
    if (most > QThread::idealThreadCount())
        QSKIP("fewer processors than books asked at once");
    QStringList books;
    for (const char *name : {"u", "dos", "tres"})
        books.append(writeText(QString::fromLatin1(name) + u".txt"_s, catalanText(4000)));
    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    process.start(m_program,
                  QStringList{QStringLiteral("--wav"), QStringLiteral("--jobs"), jobs} + books);
    QVERIFY(process.waitForStarted());
    // The books' own runs, as the process table shows them while they work.
    int seen = 0;
    while (!process.waitForFinished(20)) {
        // Matches the command line of a child: the options, then "--" and a path in the work
        // folder. The parent has --jobs among its arguments and does not match.
        const int now = childrenMentioning(process.processId(),
                                           u"veltrano-convert --wav -- "_s + m_work->path());
        seen = std::max(seen, now);
    }
    QCOMPARE(process.exitCode(), 0);
    // Equal, not just at most: the limit must be kept and also used.
    QCOMPARE(seen, most);
    for (const char *name : {"u", "dos", "tres"})
        QVERIFY(QFileInfo(m_work->filePath(QString::fromLatin1(name) + u'/' +
                                           QString::fromLatin1(name) + u".m3u8"_s))
                    .isFile());
}

namespace {

// The names the folder's manifest lists, in order.
QStringList manifestNames(const QString &folder)
{
    QFile file(QDir(folder).filePath(u".veltrano-manifest"_s));
    // Without a manifest the list is empty, which no caller expects, so the comparison fails.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QJsonValue &value :
         QJsonDocument::fromJson(file.readAll()).object().value(u"files"_s).toArray())
        names.append(value.toObject().value(u"name"_s).toString());
    return names;
}

// The audio files a playlist names, in order: every line that is neither empty nor a comment or
// tag beginning with "#". An unreadable playlist gives an empty list.
QStringList playlistFiles(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            names.append(line.trimmed());
    }
    return names;
}

} // namespace

// One book in three parts: --finish names what is missing until every part
// has run, and only then writes the playlist.
void TestCli::partsThenFinish()
{
    // 31000 characters clean up to 30260. Cuts after 9522, 19031 and 28558 characters leave 1702
    // for a fourth piece, so three parts have four pieces to share.
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(31000));
    const QString folder = m_work->filePath(QStringLiteral("llibre"));
    const QStringList all{u"llibre0001.wav"_s, u"llibre0002.wav"_s, u"llibre0003.wav"_s,
                          u"llibre0004.wav"_s};
    // The outer parts first, which leaves a gap in the middle for --finish to find.
    for (const QString &part : {u"1/3"_s, u"3/3"_s}) {
        const Run made = run({u"--wav"_s, u"--part"_s, part, input});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }
    // The first slice is piece 1, the last pieces 3 and 4; nothing of the
    // whole book yet.
    QCOMPARE(entries(QStringLiteral("llibre")), (QStringList{all[0], all[2], all[3]}));
    const Run early = run({u"--wav"_s, u"--finish"_s, input});
    // A code of its own for a book whose parts have not all been made. The message names the piece
    // still to come and none that is there.
    QCOMPARE(early.exitCode, 5);
    QVERIFY2(early.err.contains(u"not in the folder "_s + folder + u" yet"_s) &&
                 early.err.contains(u": llibre0002.wav"_s) && !early.err.contains(all[0]),
             qPrintable(early.err));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(u"llibre.m3u8"_s)));

    const Run middle = run({u"--wav"_s, u"--part"_s, u"2/3"_s, input});
    QVERIFY2(middle.exitCode == 0, qPrintable(middle.err));
    const Run finish = run({u"--wav"_s, u"--finish"_s, input});
    QVERIFY2(finish.exitCode == 0, qPrintable(finish.err));
    // The playlist and the manifest are in the order of the book, although the second piece was
    // made last.
    QCOMPARE(playlistFiles(QDir(folder).filePath(u"llibre.m3u8"_s)), all);
    QCOMPARE(manifestNames(folder), all);
    for (const QString &name : all)
        QVERIFY(audiofiles::wavSeconds(QDir(folder).filePath(name)) > 1);
}

// Two parts writing into one folder at once keep each other's records.
void TestCli::twoPartsAtOnceThenFinish()
{
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(41000));
    const QString folder = m_work->filePath(QStringLiteral("llibre"));
    // Kept through pointers because a QProcess can be neither copied nor moved, while a vector may
    // have to move its elements.
    std::vector<std::unique_ptr<QProcess>> parts;
    for (const QString &part : {u"1/2"_s, u"2/2"_s}) {
        parts.push_back(std::make_unique<QProcess>());
        parts.back()->setProcessEnvironment(localeEnvironment({}));
        parts.back()->start(m_program, {u"--part"_s, part, input});
    }
    for (const auto &part : parts) {
        // Both were started before the first wait, so they work side by side; waiting for one
        // after the other does not hold up the second.
        QVERIFY(part->waitForFinished(300000));
        QVERIFY2(part->exitCode() == 0, part->readAllStandardError().constData());
    }
    const QStringList all{u"llibre0001.mp3"_s, u"llibre0002.mp3"_s, u"llibre0003.mp3"_s,
                          u"llibre0004.mp3"_s, u"llibre0005.mp3"_s};
    // Checked before --finish runs. Each part adds its own pieces to the one manifest, so if one
    // had written over the other's records, some of the five names would not be there.
    QCOMPARE(manifestNames(folder), all);
    const Run finish = run({u"--finish"_s, input});
    QVERIFY2(finish.exitCode == 0, qPrintable(finish.err));
    QCOMPARE(playlistFiles(QDir(folder).filePath(u"llibre.m3u8"_s)), all);
    QCOMPARE(entries(QStringLiteral("llibre")), QStringList{u"llibre.m3u8"_s} + all);
}

// The parts of an M4B book keep their pieces as the AAC the book is put
// together from, not as WAV files; --finish makes the same book as one run.
void TestCli::m4bPartsKeepTheirPiecesEncoded()
{
    const QString ffprobe = QStandardPaths::findExecutable(u"ffprobe"_s);
    if (ffprobe.isEmpty())
        QSKIP("ffprobe is not installed");
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(25000));
    const QString folder = m_work->filePath(QStringLiteral("llibre"));
    for (const QString &part : {u"1/2"_s, u"2/2"_s}) {
        const Run made = run({u"--format"_s, u"m4b"_s, u"--part"_s, part, input});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        QVERIFY2(QRegularExpression(u"^llibre, part "_s + part +
                                    u": files converted\\. It took \\d+ seconds\\.\n$"_s)
                     .match(made.out)
                     .hasMatch(),
                 qPrintable(made.out));
    }
    const QDir pieces(QDir(folder).filePath(u".llibre.pieces"_s));
    const QStringList kept = pieces.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Each piece's sound, encoded, and its sentence and word times for the
    // book's chapters and subtitles.
    QStringList expected;
    for (const QString &piece : {u"llibre0001"_s, u"llibre0002"_s, u"llibre0003"_s})
        expected << piece + u".aacpiece"_s << piece + u".sentences"_s << piece + u".words"_s;
    QCOMPARE(kept, expected);
    const Run finish = run({u"--format"_s, u"m4b"_s, u"--finish"_s, input});
    QVERIFY2(finish.exitCode == 0, qPrintable(finish.err));
    QVERIFY2(finish.out.startsWith(u"llibre: files converted."_s), qPrintable(finish.out));
    QCOMPARE(entries(QStringLiteral("llibre")), QStringList{u"llibre.m4b"_s});
    QCOMPARE(manifestNames(folder), QStringList{u"llibre.m4b"_s});

    // The same book in one run, elsewhere (the same name: the same spoken headers).
    QVERIFY(QDir(m_work->path()).mkdir(u"sencer"_s));
    const Run whole =
        run({u"--format"_s, u"m4b"_s, u"--output-dir"_s, m_work->filePath(u"sencer"_s), input});
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));
    const auto seconds = [&](const QString &path) {
        QProcess probe;
        probe.start(ffprobe, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"format=duration"_s,
                              u"-of"_s, u"csv=p=0"_s, path});
        return probe.waitForFinished(60000) ? probe.readAllStandardOutput().trimmed().toDouble()
                                            : -1.0;
    };
    const double parted = seconds(QDir(folder).filePath(u"llibre.m4b"_s));
    QVERIFY2(parted > 60, qPrintable(QString::number(parted)));
    // Every piece is in it, whole: separate runs may speak a piece a few
    // frames apart (as with WAV pieces), a missing one would be minutes.
    const double inOneRun = seconds(m_work->filePath(u"sencer/llibre/llibre.m4b"_s));
    QVERIFY2(qAbs(parted - inOneRun) < 1.0,
             qPrintable(u"%1 s in parts, %2 s in one run"_s.arg(parted).arg(inOneRun)));
}

// Each row replaces one field in the record of a piece with a value from another machine. The
// first two change the engine or where its data lies, the third the mark of the rules.
void TestCli::anotherInstallSpeaksAgain_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("another eSpeak NG")
        << "engine"
        << "espeak-ng 1.49 /usr/lib/x86_64-linux-gnu/espeak-ng-data 2019-01-01";
    QTest::newRow("other voice data") << "engine"
                                      << "espeak-ng 1.51 /opt/espeak-ng-data 2025-01-01T00:00:00Z";
    QTest::newRow("other pronunciation rules") << "rules"
                                               << "00ff";
}

// A folder made on a machine with another engine, voice data or rules: its
// pieces are spoken again here, not kept.
void TestCli::anotherInstallSpeaksAgain()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    const QString input = writeText(QStringLiteral("llibre.txt"), catalanText(12000));
    const QDir folder(m_work->filePath(QStringLiteral("llibre")));
    const auto inode = [&folder](const QString &name) {
        struct stat info = {};
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        return ::stat(path.constData(), &info) == 0 ? qint64(info.st_ino) : -1;
    };
    QCOMPARE(run({u"--wav"_s, input}).exitCode, 0);
    const qint64 one = inode(u"llibre0001.wav"_s);
    const qint64 two = inode(u"llibre0002.wav"_s);
    // The first piece's record says another install made it.
    QFile manifest(folder.filePath(u".veltrano-manifest"_s));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(manifest.readAll()).object();
    manifest.close();
    QJsonArray files = root.value(u"files"_s).toArray();
    QJsonObject first = files.at(0).toObject();
    // Makes sure of the ground the test stands on: the first record belongs to the first piece and
    // already has a value in that field. Adding a field the program does not know would prove
    // nothing.
    QCOMPARE(first.value(u"name"_s).toString(), u"llibre0001.wav"_s);
    QVERIFY(!first.value(field).toString().isEmpty());
    first.insert(field, value);
    // JSON values are copies, so the changed record has to be put back into the array, and the
    // array into the root, before it is written.
    files.replace(0, first);
    root.insert(u"files"_s, files);
    QVERIFY(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write(QJsonDocument(root).toJson());
    manifest.close();

    QCOMPARE(run({u"--wav"_s, input}).exitCode, 0);
    // Only the piece with the altered record is made again. The second still matches this machine
    // and keeps its file, so the check works piece by piece and not for the folder as a whole.
    QVERIFY(inode(u"llibre0001.wav"_s) != one);
    QCOMPARE(inode(u"llibre0002.wav"_s), two);
}

namespace {

// An option that takes a value, in a run of two books.
struct BookOption
{
    // Reaches: each book's folder is the one a run of that book alone
    // with the option makes, and another than without it. Refused: what
    // names one book's folder or share cannot go to several. Batch: the run
    // of several books uses it itself.
    // NoBooks: an option that takes its books from elsewhere, refused with
    // books on the command line.
    enum class Kind { Reaches, Refused, Batch, NoBooks };
    const char *name;
    QString value;
    // Given to every run of the row, with the option and without it.
    QStringList common;
    // "html": two chapters, a footnote; "txt": headings of plain text.
    const char *book;
    Kind kind;
};

QList<BookOption> bookOptions()
{
    using K = BookOption::Kind;
    const QStringList wav{u"--wav"_s};
    return {
        {"name", u"nom"_s, wav, "html", K::Refused},
        {"part", u"1/2"_s, wav, "html", K::Refused},
        {"jobs", u"1"_s, wav, "html", K::Batch},
        {"format", u"m4b"_s, {}, "html", K::Reaches},
        {"bitrate", u"24"_s, {u"--format"_s, u"m4b"_s}, "html", K::Reaches},
        {"subtitles", u"srt,lrc"_s, wav, "html", K::Reaches},
        {"split", u"chapters"_s, wav, "html", K::Reaches},
        {"notes", u"skip"_s, wav, "html", K::Reaches},
        // Relative, as a user types it: the books' runs find it all the same.
        {"output-dir", u"sortida"_s, wav, "html", K::Reaches},
        {"voice", u"es"_s, wav, "html", K::Reaches},
        {"dialogue-voice", u"es"_s, wav, "html", K::Reaches},
        {"rate", u"6"_s, wav, "html", K::Reaches},
        {"sentence-pause", u"700"_s, wav, "html", K::Reaches},
        {"paragraph-pause", u"700"_s, wav, "html", K::Reaches},
        {"chapter-pause", u"700"_s, wav, "html", K::Reaches},
        {"heading-pause", u"700"_s, wav, "txt", K::Reaches},
        {"rules", u"regles.tsv"_s, wav, "html", K::Reaches},
        {"library", u"biblioteca"_s, wav, "html", K::Reaches},
        {"watch", u"sortida"_s, {u"--library"_s, u"biblioteca"_s}, "html", K::NoBooks},
        {"chapters", u"2"_s, wav, "html", K::Reaches},
        {"skip-chapters", u"1"_s, wav, "html", K::Reaches},
    };
}

// What the runs left in `root`: every file by its path there and its size,
// and what each folder's manifest says of the files it lists (not where
// the book came from, which differs from root to root).
QStringList folderContents(const QString &root)
{
    QStringList lines;
    const QDir top(root);
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString path = top.relativeFilePath(info.filePath());
        if (info.fileName() == QLatin1String(".veltrano-lock"))
            continue;
        if (info.fileName() != QLatin1String(".veltrano-manifest")) {
            lines.append(path + u' ' + QString::number(info.size()));
            continue;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(info.filePath()));
        const QJsonArray files =
            QJsonDocument::fromJson(file.readAll()).object().value(u"files"_s).toArray();
        lines.append(path + u' ' +
                     QString::fromUtf8(QJsonDocument(files).toJson(QJsonDocument::Compact)));
    }
    lines.sort();
    return lines;
}

} // namespace

// The table below holds every option that takes a value, as --help lists
// them: one added later gets its row.
void TestCli::everyValuedOptionHasARow()
{
    const Run help = run({u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    QStringList listed;
    static const QRegularExpression valued(QStringLiteral("^\\s+--([a-z-]+) <[^>]+>"));
    for (const QString &line : help.out.split(u'\n')) {
        if (const QRegularExpressionMatch match = valued.match(line); match.hasMatch())
            listed.append(match.captured(1));
    }
    QVERIFY2(listed.size() > 10, qPrintable(help.out));
    QStringList rows;
    for (const BookOption &option : bookOptions())
        rows.append(QString::fromLatin1(option.name));
    listed.sort();
    rows.sort();
    QCOMPARE(rows, listed);
}

void TestCli::everyOptionReachesEveryBook_data()
{
    QTest::addColumn<int>("index");
    const QList<BookOption> options = bookOptions();
    for (int i = 0; i < options.size(); ++i)
        QTest::newRow(options[i].name) << i;
}

// Every option that takes a value, given in a run of two books: each book is
// converted with it, as it would be alone.
void TestCli::everyOptionReachesEveryBook()
{
    QFETCH(int, index);
    const BookOption option = bookOptions().at(index);
    const QString suffix = QString::fromLatin1(option.book);
    const QByteArray html =
        "<html><body><h1>Capítol u</h1><p>Bon dia. Com estàs?</p><p>Molt bé.<a "
        "role=\"doc-noteref\" href=\"#n\">1</a></p><aside role=\"doc-footnote\" id=\"n\">La "
        "nota.</aside><h1>Capítol dos</h1><p>Adéu. Fins demà.</p></body></html>";
    const QByteArray text = "Capítol u\nBon dia. Com estàs?\nMolt bé.\n\nCapítol dos\nAdéu.\n";
    // A folder for each way of running: both books at once, each alone, and
    // both without the option.
    const auto makeRoot = [&](const QString &name) {
        const QString root = m_work->filePath(name);
        if (!QDir().mkpath(root))
            qFatal("cannot make %s", qPrintable(root));
        for (const QString &book : {u"a"_s, u"b"_s}) {
            QFile file(QDir(root).filePath(book + u'.' + suffix));
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(suffix == QLatin1String("html") ? html : text) < 0)
                qFatal("cannot write a book");
        }
        // --output-dir names a folder that is there.
        if (!QDir(root).mkdir(u"sortida"_s))
            qFatal("cannot make the output folder");
        QFile rules(QDir(root).filePath(u"regles.tsv"_s));
        if (!rules.open(QIODevice::WriteOnly) || rules.write("dia\tnit\n") < 0)
            qFatal("cannot write the rules");
        return root;
    };
    const QStringList books{u"a."_s + suffix, u"b."_s + suffix};
    const QStringList given{u"--"_s + QString::fromLatin1(option.name), option.value};

    const QString together = makeRoot(u"together"_s);
    const Run both = run(option.common + given + books, QByteArray(), together);
    if (option.kind == BookOption::Kind::NoBooks) {
        QCOMPARE(both.exitCode, 1);
        QVERIFY2(both.err.contains(u"--%1"_s.arg(QString::fromLatin1(option.name))),
                 qPrintable(both.err));
        QCOMPARE(folderContents(together), folderContents(makeRoot(u"untouched"_s)));
        return;
    }
    if (option.kind == BookOption::Kind::Refused) {
        QCOMPARE(both.exitCode, 1);
        QCOMPARE(both.err.trimmed(),
                 u"veltrano-convert: --%1 takes a single book, not several."_s.arg(
                     QString::fromLatin1(option.name)));
        QCOMPARE(folderContents(together), folderContents(makeRoot(u"untouched"_s)));
        return;
    }
    QVERIFY2(both.exitCode == 0, qPrintable(both.err));

    const QString alone = makeRoot(u"alone"_s);
    for (const QString &book : books) {
        // The batch's own option is not a book's.
        const QStringList own = option.kind == BookOption::Kind::Batch ? QStringList() : given;
        const Run one = run(option.common + own + QStringList{book}, QByteArray(), alone);
        QVERIFY2(one.exitCode == 0, qPrintable(one.err));
    }
    const QStringList made = folderContents(together);
    QCOMPARE(made, folderContents(alone));
    if (option.kind == BookOption::Kind::Batch)
        return;

    // The option changed what each book got.
    const QString without = makeRoot(u"without"_s);
    const Run plain = run(option.common + books, QByteArray(), without);
    QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
    const QStringList plainMade = folderContents(without);
    for (const char *book : {"a", "b"}) {
        const QRegularExpression inItsFolder(u"(^|/)%1/"_s.arg(QLatin1String(book)));
        QVERIFY2(made.filter(inItsFolder) != plainMade.filter(inItsFolder),
                 qPrintable(made.filter(inItsFolder).join(u'\n')));
    }
}

void TestCli::notARegularFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    // Where the path goes: "book", "rules" or "books" (one of two).
    QTest::addColumn<QString>("as");
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QString>("message");
    const QString other = u"%1 is not a regular file (it is a FIFO, a socket or a device); it was "
                          "not opened."_s;
    const QString folder = u"%1 is a folder, not a file; it was not opened."_s;
    for (const char *as : {"book", "rules"}) {
        QTest::addRow("FIFO as %s", as) << "fifo" << as << QStringList() << other;
        QTest::addRow("folder as %s", as) << "folder" << as << QStringList() << folder;
        QTest::addRow("device as %s", as) << "device" << as << QStringList() << other;
        QTest::addRow("socket as %s", as) << "socket" << as << QStringList() << other;
    }
    QTest::newRow("FIFO among books") << "fifo"
                                      << "books" << QStringList() << other;
    QTest::newRow("FIFO, Catalan")
        << "fifo"
        << "book" << QStringList{u"LANG=ca_ES.UTF-8"_s}
        << u"%1 no és un fitxer normal (és un FIFO, un sòcol o un dispositiu); no s'ha obert."_s;
    QTest::newRow("folder as rules, Spanish")
        << "folder"
        << "rules" << QStringList{u"LANG=es_ES.UTF-8"_s}
        << u"%1 es una carpeta, no un fichero; no se ha abierto."_s;
}

// A path that is no regular file is refused before it is opened, whatever
// option it is given to: opening a FIFO waits for a writer for ever, a
// device reads without end.
void TestCli::notARegularFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, as);
    QFETCH(QStringList, locale);
    QFETCH(QString, message);
    QString path = m_work->filePath(u"especial.txt"_s);
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&socketFd] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("device")) {
        path = u"/dev/zero"_s;
    } else {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socketFd >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::copy(native.cbegin(), native.cend(), address.sun_path);
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }
    const QString book = writeText(u"llibre.txt"_s, catalanText(300));
    const QStringList before =
        QDir(m_work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (as == QLatin1String("books")) {
        const Run result = run({u"--wav"_s, path, book}, QByteArray(), QString(), locale);
        QCOMPARE(result.exitCode, 2);
        // The book's messages, after its name.
        QVERIFY2(result.err.contains(QFileInfo(path).fileName() + u": veltrano-convert: "_s +
                                     message.arg(path)),
                 qPrintable(result.err));
        // The other book is converted all the same.
        QCOMPARE(entries(u"llibre"_s), (QStringList{u"llibre.m3u8"_s, u"llibre0001.wav"_s}));
        return;
    }
    for (const QString &action : {u"--plan"_s, u"--wav"_s}) {
        const QStringList arguments = as == QLatin1String("book")
                                          ? QStringList{action, path}
                                          : QStringList{action, u"--rules"_s, path, book};
        const Run result = run(arguments, QByteArray(), QString(), locale);
        QCOMPARE(result.exitCode, as == QLatin1String("book") ? 2 : 1);
        QCOMPARE(result.err.trimmed(), u"veltrano-convert: "_s + message.arg(path));
        QCOMPARE(result.out, QString());
        QCOMPARE(QDir(m_work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

void TestCli::stopSignalWhileWaitingForInput_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("signalNumber");
    const std::pair<const char *, int> stops[] = {
        {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const char *action : {"--plan", "--wav"}) {
        for (const auto &[name, number] : stops)
            QTest::addRow("%s, %s", action, name) << action << number;
    }
}

// Standard input from a pipe nobody closes: a stop signal ends the run
// where it waits, with the signal's exit code, and nothing is made.
void TestCli::stopSignalWhileWaitingForInput()
{
    QFETCH(QString, action);
    QFETCH(int, signalNumber);
    QProcess process;
    process.setProcessEnvironment(localeEnvironment({}));
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, {action, u"-"_s});
    QVERIFY(process.waitForStarted());
    // Some text, and the pipe kept open: the run waits for the rest.
    process.write("Bon dia. ");
    QVERIFY(process.waitForBytesWritten());
    const qint64 pid = process.processId();
    // Blocked in reading the pipe, stop signals caught, as the process
    // table shows it.
    const auto waitsOnThePipe = [pid] {
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
        return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("pipe_read");
    };
    QTRY_VERIFY_WITH_TIMEOUT(catchesStopSignals(pid) && waitsOnThePipe(), 30000);
    ::kill(pid_t(pid), signalNumber);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signalNumber);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(m_work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// A line feed in a book's file name: its folder is named without it. Given
// in --name, the same is refused.
void TestCli::controlCharactersInTheFileName()
{
    const QString book = writeText(u"el\nllibre.txt"_s, catalanText(300));
    const Run converted = run({u"--wav"_s, book});
    QVERIFY2(converted.exitCode == 0, qPrintable(converted.err));
    QCOMPARE(entries(u"el llibre"_s), (QStringList{u"el llibre.m3u8"_s, u"el llibre0001.wav"_s}));

    const Run plan = run({u"--plan"_s, book});
    QVERIFY2(plan.exitCode == 0, qPrintable(plan.err));
    QCOMPARE(plan.out.section(u'\t', 0, 0), m_work->filePath(u"el llibre/el llibre0001.mp3"_s));

    for (const QString &action : {u"--plan"_s, u"--wav"_s}) {
        const Run refused = run({action, u"--name"_s, u"el\nnom"_s, book});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.trimmed(),
                 u"veltrano-convert: The name of the voice files cannot contain control "
                 "characters (line feeds, tabs...). No file has been written."_s);
        QVERIFY(!QFileInfo::exists(m_work->filePath(u"el\nnom"_s)));
    }
}

// Makes a QCoreApplication, which needs no display and is enough for QProcess and for
// applicationDirPath() in initTestCase().
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
