// SPDX-License-Identifier: GPL-3.0-or-later
// Each kind of output keeps its own files in the book's folder; claims,
// hidden working folders and temporary files are the program's own.
#include "conversion/bookformat.h"
#include "conversion/conversiondriver.h"
#include "conversion/folderlock.h"
#include "conversion/manifest.h"
#include "i18n/coretranslator.h"
#include "support/audiofiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace veltrano;

namespace {

// One kind of output, as a request asks for it.
struct Kind
{
    OutputFormat format = OutputFormat::Mp3;
    // Sets numbered files apart from one whole file. In the table below only MP3 and WAV come in
    // both forms.
    bool single = false;
    // The files of the kind a finished conversion of Book leaves, besides
    // its playlist.
    QStringList files;
};

const QMap<QString, Kind> &kinds()
{
    // The keys serve twice, as names of the test rows and to look up what each kind asks for and
    // leaves.
    static const QMap<QString, Kind> all{
        {u"numbered MP3"_s,
         {OutputFormat::Mp3, false, {u"bk0001.mp3"_s, u"bk0002.mp3"_s, u"bk0003.mp3"_s}}},
        {u"numbered WAV"_s,
         {OutputFormat::Wav, false, {u"bk0001.wav"_s, u"bk0002.wav"_s, u"bk0003.wav"_s}}},
        {u"one MP3"_s, {OutputFormat::Mp3, true, {u"bk.mp3"_s}}},
        {u"one WAV"_s, {OutputFormat::Wav, true, {u"bk.wav"_s}}},
        {u"M4B"_s, {OutputFormat::M4b, false, {u"bk.m4b"_s}}},
        {u"Opus"_s, {OutputFormat::Opus, false, {u"bk.opus"_s}}},
        {u"read-along EPUB"_s, {OutputFormat::Epub, false, {u"bk.epub"_s}}},
    };
    return all;
}

// A book of three short chapters.
ConversionRequest bookRequest(const QString &baseFolder)
{
    ConversionRequest request;
    const QStringList titles{u"U"_s, u"Dos"_s, u"Tres"_s};
    const QStringList bodies{u"La plaça era plena de gent."_s, u"Ningú no sabia per què."_s,
                             u"L'àvia ho havia vist abans."_s};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // Each chapter records where its title will start, so this must come before the text
        // grows. The first starts at 0 and the second at 31: three characters for "U." with its
        // line break, 28 for the sentence with its own.
        request.book.chapters.append({titles[i], request.text.size()});
        request.text += titles[i] + u".\n"_s + bodies[i] + u"\n"_s;
    }
    // Title, source and text are the same at each call, so repeated conversions into one folder
    // are of the same book. Tests that need another book change these fields.
    request.book.title = u"La plaça"_s;
    request.book.language = u"ca"_s;
    request.source = u"/llibres/plaça.epub"_s;
    // Gives each of the three chapters its own piece, hence the names bk0001 to bk0003 in kinds().
    request.splitChapters = true;
    request.voiceFileName = u"bk"_s;
    request.baseFolder = baseFolder;
    return request;
}

// Every file under `folder` (hidden ones and those of hidden folders too)
// with its SHA-256, but the manifest and lock, which every run rewrites.
QMap<QString, QByteArray> hashes(const QString &folder)
{
    // Names are kept relative to the folder, so the maps of two different folders can be compared
    // with each other.
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = base.relativeFilePath(path);
        // The whole relative path is compared, so the manifest and lock are left out at the top of
        // the folder only; files of those names further down would be hashed.
        if (name == QLatin1String(Manifest::FileName) ||
            name == QLatin1String(FolderLock::FileName))
            continue;
        result.insert(
            name, QCryptographicHash::hash(audiofiles::readAll(path), QCryptographicHash::Sha256)
                      .toHex());
    }
    return result;
}

// Temporary files (".NAME.xxxxxx.part") anywhere under the folder.
QStringList partFiles(const QString &folder)
{
    // A folder that does not exist yet gives an empty list, which lets a test poll for files
    // before the program has made the folder.
    QStringList found;
    QDirIterator it(folder, {u"*.part"_s}, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    return found;
}

QString convertProgram()
{
    // Without the variable, the program is looked for beside the test's own executable.
    return QDir(qEnvironmentVariable("VELTRANO_BIN_DIR", QCoreApplication::applicationDirPath()))
        .filePath(u"veltrano-convert"_s);
}

} // namespace

// Conversions run either inside the test through convert() or as separate processes, where several
// at once or a kill are needed. Most checks take hashes() of a folder before and after, to show
// which files a run touched.
class TestOutputKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void kindsKeepTheirOwnFiles_data();
    void kindsKeepTheirOwnFiles();
    void oldManifestEntriesGetTheirKind();
    void twoBooksInPartsAtOnce();
    void linkAsWorkingFolder_data();
    void linkAsWorkingFolder();
    void linkAsLockFile();
    void killedM4bLeavesNoTemporaryFile();
    void wavOfAFailedMp3GoesWithTheMp3();
    void failedMp3LeavesTheWavFilesAlone();
    void claimWithoutFiles_data();
    void claimWithoutFiles();

private:
    ConversionResult convert(const ConversionRequest &request)
    {
        // A new driver for each call: what one conversion knows of an earlier one has to come from
        // the files in the folder.
        ConversionDriver driver;
        return driver.convert(request);
    }
    QString writeFile(const QString &path, const QByteArray &bytes)
    {
        // The file is closed when the function returns, so the path given back can be read or run
        // at once. A failure ends the whole test program, as later checks would mean nothing.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // These two last for the whole class, unlike m_work, which is new for each row.
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    std::unique_ptr<QTemporaryDir> m_work;
};

void TestOutputKinds::initTestCase()
{
    // Some tests compare messages in Catalan, so the language is fixed here and not taken from the
    // machine.
    QVERIFY(installCoreTranslator(u"ca"_s));
    QVERIFY(m_config.isValid());
    // Keeps the settings and data of whoever runs the tests out of the conversions. Processes
    // started later inherit both variables.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    ::umask(022);
}

void TestOutputKinds::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // A test that fails returns at once, maybe before it has unset this itself. Without this line
    // its failing script would then serve as lame in the next test.
    qunsetenv("VELTRANO_LAME");
}

void TestOutputKinds::kindsKeepTheirOwnFiles_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Every ordered pair of different kinds: 7 * 6 = 42 rows. Both orders matter, as either kind
    // might damage the files of the one made before it.
    for (const QString &first : kinds().keys()) {
        for (const QString &second : kinds().keys()) {
            if (first != second)
                QTest::addRow("%s, then %s", qPrintable(first), qPrintable(second))
                    << first << second;
        }
    }
}

void TestOutputKinds::kindsKeepTheirOwnFiles()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QString folder = m_work->filePath(u"bk"_s);
    // Only the kind and the speaking rate differ between calls, so anything that changes in the
    // folder comes from those two.
    const auto convertTo = [&](const QString &kind, int rate) {
        ConversionRequest request = bookRequest(m_work->path());
        request.format = kinds()[kind].format;
        request.singleFile = kinds()[kind].single;
        request.rate = rate;
        // Subtitles beside every kind's audio: they are that kind's.
        request.subtitles = {SubtitleFormat::Srt};
        return convert(request);
    };
    const ConversionResult made = convertTo(first, 0);
    QCOMPARE(made.status, ConversionResult::Status::Finished);
    // Taken whole, so subtitles, playlists and files in hidden working folders are held to the
    // same rule as the audio.
    const QMap<QString, QByteArray> firstFiles = hashes(folder);
    for (const QString &name : kinds()[first].files)
        QVERIFY2(firstFiles.contains(name), qPrintable(name));

    // Another kind of the same book: no question, and the first kind's
    // files byte for byte as they were.
    const ConversionResult other = convertTo(second, 0);
    QVERIFY2(other.status == ConversionResult::Status::Finished, qPrintable(other.message));
    QMap<QString, QByteArray> both = hashes(folder);
    // A file that is gone gives an empty value here and fails just as a changed one does.
    for (auto it = firstFiles.cbegin(); it != firstFiles.cend(); ++it)
        QVERIFY2(both.value(it.key()) == it.value(), qPrintable(it.key() + u" changed"_s));
    for (const QString &name : kinds()[second].files)
        QVERIFY2(both.contains(name), qPrintable(name + u" is missing"_s));
    QCOMPARE(partFiles(folder), QStringList());

    // The first kind made again, spoken faster: its own files change, the
    // second kind's stay as they were.
    QMap<QString, QByteArray> secondFiles = both;
    // Whatever was there after the first conversion is taken out, which leaves the files that the
    // second one added.
    for (auto it = firstFiles.cbegin(); it != firstFiles.cend(); ++it)
        secondFiles.remove(it.key());
    // Were this empty, the loop that looks for changes below would pass without checking anything.
    QVERIFY(!secondFiles.isEmpty());
    // The different rate is what makes the test work: at the same rate new files could equal the
    // old ones, and a skipped conversion would go unseen.
    QCOMPARE(convertTo(first, 5).status, ConversionResult::Status::Finished);
    const QMap<QString, QByteArray> after = hashes(folder);
    for (auto it = secondFiles.cbegin(); it != secondFiles.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + u" changed"_s));
    for (const QString &name : kinds()[first].files)
        QVERIFY2(after.value(name) != firstFiles.value(name),
                 qPrintable(name + u" was not made again"_s));

    // The manifest lists each file with its kind.
    const QJsonObject manifest =
        QJsonDocument::fromJson(audiofiles::readAll(QDir(folder).filePath(Manifest::FileName)))
            .object();
    // A set, since many entries share a kind. Comparing it whole at the end also catches a third
    // kind that neither conversion asked for.
    QSet<QString> listedKinds;
    for (const QJsonValue &entry : manifest.value(u"files"_s).toArray())
        listedKinds.insert(entry.toObject().value(u"kind"_s).toString());
    const auto kindName = [](const QString &kind) {
        const Kind &k = kinds()[kind];
        // Answered before the general rule, which builds the name from the extension of the audio
        // format.
        if (k.format == OutputFormat::Epub)
            return u"epub"_s;
        return Manifest::kindOf(AudioFormat::create(k.format)->extension(), k.single);
    };
    QCOMPARE(listedKinds, QSet<QString>({kindName(first), kindName(second)}));
}

void TestOutputKinds::oldManifestEntriesGetTheirKind()
{
    // Written before files knew their kind.
    const auto entry = [](const QString &name, const QString &format, bool single) {
        // These entries have no "kind" key, and the files they name do not exist here, so the
        // kinds have to be worked out from the name, format and single fields.
        return QJsonObject{{u"name"_s, name},
                           {u"format"_s, format},
                           {u"single"_s, single},
                           {u"sha256"_s, u"ab"_s},
                           {u"size"_s, 1}};
    };
    const QJsonArray files{entry(u"bk0001.mp3"_s, u"mp3"_s, false),
                           entry(u"bk0001.srt"_s, u"srt"_s, false),
                           entry(u"bk.wav"_s, u"wav"_s, true),
                           entry(u"bk.srt"_s, u"srt"_s, true),
                           entry(u".bk.pieces/bk0001.wav"_s, u"m4b"_s, false),
                           entry(u"bk.m4b"_s, u"m4b"_s, false),
                           entry(u"bk.epub"_s, u"epub"_s, false)};
    writeFile(m_work->filePath(Manifest::FileName),
              QJsonDocument(QJsonObject{{u"version"_s, 2}, {u"files"_s, files}}).toJson());
    const Manifest manifest = Manifest::load(m_work->path());
    QMap<QString, QString> found;
    for (const Manifest::Entry &e : manifest.entries())
        found.insert(e.name, e.kind);
    // A subtitle's own format says nothing of its kind, so it is expected to take that of the
    // audio beside it: bk0001.srt goes with bk0001.mp3, bk.srt with bk.wav. The WAV in the hidden
    // folder belongs to the M4B it was made for.
    const QMap<QString, QString> expected{{u"bk0001.mp3"_s, u"mp3"_s},
                                          {u"bk0001.srt"_s, u"mp3"_s},
                                          {u"bk.wav"_s, u"wav-single"_s},
                                          {u"bk.srt"_s, u"wav-single"_s},
                                          {u".bk.pieces/bk0001.wav"_s, u"m4b"_s},
                                          {u"bk.m4b"_s, u"m4b"_s},
                                          {u"bk.epub"_s, u"epub"_s}};
    QCOMPARE(found, expected);
}

void TestOutputKinds::twoBooksInPartsAtOnce()
{
    // Two books, each in three --part runs under one name, all started at
    // once: one book takes the folder, the other's runs are all refused.
    QString x, y;
    for (int i = 0; i < 4; ++i) {
        x +=
            u"Capítol %1. La plaça era plena de gent que esperava el tren de les set.\n\n"_s.arg(i);
        y += u"Part %1. L'àvia deia que ja havia passat abans, l'any de la gran nevada, quan el "
             u"riu es va glaçar.\n\n"_s.arg(i);
    }
    // Each book long enough for three pieces.
    x = x.repeated(120);
    y = y.repeated(100);
    const QString xPath = writeFile(m_work->filePath(u"x.txt"_s), x.toUtf8());
    const QString yPath = writeFile(m_work->filePath(u"y.txt"_s), y.toUtf8());
    const QString out = m_work->filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Fixes the language of the child processes, whose error messages are searched for Catalan
    // quotation marks.
    env.insert(u"LANGUAGE"_s, u"ca"_s);
    env.insert(u"LC_ALL"_s, u"ca_ES.UTF-8"_s);
    // Held by pointer, as a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> runs;
    // The order matters later: runs 0 to 2 are the parts of x, runs 3 to 5 those of y. All six are
    // started before any is waited for.
    for (const QString &book : {xPath, yPath}) {
        for (int part = 1; part <= 3; ++part) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(convertProgram(), {u"--name"_s, u"bk"_s, u"--output-dir"_s, out,
                                              u"--part"_s, u"%1/3"_s.arg(part), book});
            runs.push_back(std::move(process));
        }
    }
    QList<int> codes;
    QStringList errors;
    // Waited for in the order they were started, so codes and errors keep the same indices as the
    // runs.
    for (auto &process : runs) {
        QVERIFY(process->waitForFinished(300000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        codes.append(process->exitCode());
        errors.append(QString::fromUtf8(process->readAllStandardError()));
    }
    // Either book may win the race. The first run of x decides which is taken for the winner; a
    // mixed outcome, such as 0, 1, 0, then fails the comparison with three zeros.
    const bool xWon = codes[0] == 0;
    const QList<int> winner = xWon ? codes.mid(0, 3) : codes.mid(3, 3);
    const QList<int> loser = xWon ? codes.mid(3, 3) : codes.mid(0, 3);
    QVERIFY2(winner == QList<int>({0, 0, 0}), qPrintable(errors.join(u'\n')));
    for (qsizetype i = 0; i < 3; ++i) {
        QVERIFY2(loser[i] != 0, qPrintable(errors.join(u'\n')));
        // The loser's messages start at 3 when x has won and at 0 when y has.
        const QString error = errors[(xWon ? 3 : 0) + i];
        // Refused with the name of the book that holds the folder.
        QVERIFY2(error.contains(xWon ? u"«x.txt»"_s : u"«y.txt»"_s), qPrintable(error));
    }
    // The folder holds the winner's pieces, each as the same three runs of
    // that book alone make it.
    const QString alone = m_work->filePath(u"alone"_s);
    QVERIFY(QDir().mkpath(alone));
    for (int part = 1; part <= 3; ++part) {
        QProcess reference;
        reference.setProcessEnvironment(env);
        reference.start(convertProgram(), {u"--name"_s, u"bk"_s, u"--output-dir"_s, alone,
                                           u"--part"_s, u"%1/3"_s.arg(part), xWon ? xPath : yPath});
        QVERIFY(reference.waitForFinished(300000));
        QCOMPARE(reference.exitCode(), 0);
    }
    const QMap<QString, QByteArray> made = hashes(out + u"/bk"_s);
    const QMap<QString, QByteArray> expected = hashes(alone + u"/bk"_s);
    // The names are compared before the contents, so that a missing or extra file is reported as
    // such.
    QCOMPARE(made.keys(), expected.keys());
    QVERIFY2(made.contains(u"bk0003.mp3"_s), qPrintable(made.keys().join(u' ')));
    QCOMPARE(made, expected);
    // hashes() leaves the manifest out, so the book it names is checked separately. It must be the
    // winner, not the last run to try.
    const QJsonObject manifest =
        QJsonDocument::fromJson(audiofiles::readAll(out + u"/bk/"_s + Manifest::FileName)).object();
    QCOMPARE(manifest.value(u"book"_s).toObject().value(u"source"_s).toString(),
             xWon ? xPath : yPath);
}

void TestOutputKinds::linkAsWorkingFolder_data()
{
    QTest::addColumn<OutputFormat>("format");
    QTest::addColumn<QString>("hidden");
    // M4B's working folder has no extension in its name, while the other two carry theirs.
    QTest::newRow("M4B") << OutputFormat::M4b << u".bk.pieces"_s;
    QTest::newRow("Opus") << OutputFormat::Opus << u".bk.opus.pieces"_s;
    QTest::newRow("read-along EPUB") << OutputFormat::Epub << u".bk.epub.pieces"_s;
}

void TestOutputKinds::linkAsWorkingFolder()
{
    QFETCH(OutputFormat, format);
    QFETCH(QString, hidden);
    ConversionRequest request = bookRequest(m_work->path());
    request.format = format;
    // Makes sure that the name in the row is the one the program uses. With any other name the
    // link below would lie where nobody looks, and the test would prove nothing.
    QCOMPARE(AudioFormat::create(format)->piecesFolder(m_work->filePath(u"bk"_s), u"bk"_s),
             m_work->filePath(u"bk/"_s + hidden));
    // The user's own folder, with a file of a piece's name in it.
    const QString theirs = m_work->filePath(u"theirs"_s);
    // These files bear names that pieces would have. A program that followed the link would
    // overwrite or remove them, and the hashes taken below would show it.
    QVERIFY(QDir().mkpath(theirs));
    writeFile(theirs + u"/bk0001.wav"_s, "the user's own recording");
    writeFile(theirs + u"/bk0001.mp3"_s, "the user's own MP3");
    QVERIFY(QDir().mkpath(m_work->filePath(u"bk"_s)));
    QVERIFY(QFile::link(theirs, m_work->filePath(u"bk/"_s + hidden)));
    const QMap<QString, QByteArray> before = hashes(theirs);

    const ConversionResult result = convert(request);
    QCOMPARE(result.status, ConversionResult::Status::Failed);
    QVERIFY2(result.message.contains(u"no és una carpeta de treball d'aquest programa"_s),
             qPrintable(result.message));
    QCOMPARE(hashes(theirs), before);
    // The link must survive as a link; replacing it with a real folder would also have left the
    // files behind it untouched.
    QVERIFY(QFileInfo(m_work->filePath(u"bk/"_s + hidden)).isSymLink());
    // Nothing written in the book's folder but the lock.
    QStringList expected{hidden, QString::fromLatin1(FolderLock::FileName)};
    // QDir returns its entries sorted by name, so the expected list is put in order as well.
    expected.sort();
    QCOMPARE(QDir(m_work->filePath(u"bk"_s))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             expected);
}

void TestOutputKinds::linkAsLockFile()
{
    // If the lock were opened through the link, this file would be written to or emptied; its text
    // is compared after each attempt.
    const QString target = writeFile(m_work->filePath(u"notes.txt"_s), "the user's notes\n");
    QVERIFY(QDir().mkpath(m_work->filePath(u"bk"_s)));
    QVERIFY(QFile::link(target, m_work->filePath(u"bk/"_s + FolderLock::FileName)));
    // The second format runs into the same folder after the first has failed, so it also shows
    // that a refusal leaves the folder as it was.
    for (const OutputFormat format : {OutputFormat::Mp3, OutputFormat::M4b}) {
        ConversionRequest request = bookRequest(m_work->path());
        request.format = format;
        const ConversionResult result = convert(request);
        QCOMPARE(result.status, ConversionResult::Status::Failed);
        QVERIFY2(result.message.contains(u"No es pot blocar la carpeta"_s),
                 qPrintable(result.message));
        QCOMPARE(audiofiles::readAll(target), QByteArray("the user's notes\n"));
        QCOMPARE(QDir(m_work->filePath(u"bk"_s))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QString::fromLatin1(FolderLock::FileName)}));
    }
}

void TestOutputKinds::killedM4bLeavesNoTemporaryFile()
{
    QString text;
    // Enough text that the conversion is still busy when the loop below catches it in the middle.
    while (text.size() < 25000)
        text += u"La plaça era plena de gent que esperava el tren de les set. "_s;
    const QString input = writeFile(m_work->filePath(u"llarg.txt"_s), text.toUtf8());
    const QString pieces = m_work->filePath(u"bk/.bk.pieces"_s);
    QProcess run;
    // No output folder is given; the book's folder is expected beside the input, inside m_work.
    run.start(convertProgram(), {u"--name"_s, u"bk"_s, u"--format"_s, u"m4b"_s, input});
    QVERIFY(run.waitForStarted());
    // Killed while a temporary file is there in the pieces folder.
    QTRY_VERIFY_WITH_TIMEOUT(!partFiles(pieces).isEmpty() || run.state() == QProcess::NotRunning,
                             120000);
    // The wait also ends when the program does, so an early finish or crash is reported here at
    // once and not after two minutes.
    QCOMPARE(run.state(), QProcess::Running);
    ::kill(pid_t(run.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the program has no chance to tidy up after itself.
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    // Confirms that there is something to clear; without it the check after the next run could
    // pass for nothing.
    QVERIFY(!partFiles(pieces).isEmpty());

    // The next run into the folder (another kind of the same book) clears
    // them, and leaves none of its own.
    QProcess next;
    // WAV, not M4B again: the files to clear lie in the working folder of another kind, which this
    // run has no need of itself.
    next.start(convertProgram(), {u"--name"_s, u"bk"_s, u"--format"_s, u"wav"_s, input});
    QVERIFY(next.waitForFinished(300000));
    QVERIFY2(next.exitCode() == 0, next.readAllStandardError().constData());
    QCOMPARE(partFiles(m_work->filePath(u"bk"_s)), QStringList());
    QVERIFY(QFileInfo::exists(m_work->filePath(u"bk/bk0001.wav"_s)));
}

void TestOutputKinds::wavOfAFailedMp3GoesWithTheMp3()
{
    // lame fails (a full disk): the piece is kept as a WAV.
    const QString script = writeFile(m_work->filePath(u"full-lame"_s),
                                     "#!/bin/sh\necho 'No space left' >&2\nexit 1\n");
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("VELTRANO_LAME", script.toLocal8Bit());
    ConversionRequest request = bookRequest(m_work->path());
    request.format = OutputFormat::Mp3;
    const ConversionResult failed = convert(request);
    // One for each chapter: the first failure does not keep the other pieces from being tried.
    QCOMPARE(failed.missingMp3.size(), 3);
    const QString folder = m_work->filePath(u"bk"_s);
    QVERIFY(QFileInfo::exists(folder + u"/bk0001.wav"_s));
    // find() gives a pointer that is null when there is no entry. The kept WAV must be listed,
    // just as its entry must be gone once the MP3 exists.
    QVERIFY(Manifest::load(folder).find(u"bk0001.wav"_s));

    // The real lame: the MP3s come, and the WAVs kept for them go, with
    // their entries.
    qunsetenv("VELTRANO_LAME");
    // The same request again, so the encoder is all that differs from the failed run.
    const ConversionResult made = convert(request);
    QCOMPARE(made.status, ConversionResult::Status::Finished);
    QCOMPARE(made.missingMp3.size(), 0);
    const Manifest manifest = Manifest::load(folder);
    for (const QString &number : {u"0001"_s, u"0002"_s, u"0003"_s}) {
        QVERIFY(QFileInfo::exists(folder + u"/bk"_s + number + u".mp3"_s));
        // File and entry are checked apart, since either could be left behind without the other.
        QVERIFY(!QFileInfo::exists(folder + u"/bk"_s + number + u".wav"_s));
        QVERIFY(!manifest.find(u"bk"_s + number + u".wav"_s));
        QVERIFY(manifest.find(u"bk"_s + number + u".mp3"_s));
    }
}

void TestOutputKinds::failedMp3LeavesTheWavFilesAlone()
{
    ConversionRequest request = bookRequest(m_work->path());
    request.format = OutputFormat::Wav;
    // The WAVs come first and on purpose here, unlike in the test above, where they are left over
    // from failed MP3s. The names are the same in both cases, so only the manifest can tell them
    // apart.
    QCOMPARE(convert(request).status, ConversionResult::Status::Finished);
    const QString folder = m_work->filePath(u"bk"_s);
    const QMap<QString, QByteArray> wavFiles = hashes(folder);
    // The MP3s do not come, and the WAVs under their names are the WAV
    // conversion's: they stay as they were, and so do their entries.
    const QString script = writeFile(m_work->filePath(u"full-lame"_s),
                                     "#!/bin/sh\necho 'No space left' >&2\nexit 1\n");
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("VELTRANO_LAME", script.toLocal8Bit());
    request.format = OutputFormat::Mp3;
    const ConversionResult failed = convert(request);
    QCOMPARE(failed.missingMp3.size(), 3);
    // The reason names the WAV that is already there, so the user learns why this piece was not
    // kept under that name.
    QVERIFY2(failed.missingMp3.first().reason.contains(u"bk0001.wav"_s),
             qPrintable(failed.missingMp3.first().reason));
    const QMap<QString, QByteArray> after = hashes(folder);
    // Goes through the old files only; new ones that the failed run may have added are no concern
    // of this loop.
    for (auto it = wavFiles.cbegin(); it != wavFiles.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + u" changed"_s));
    const Manifest manifest = Manifest::load(folder);
    for (const QString &number : {u"0001"_s, u"0002"_s, u"0003"_s}) {
        const Manifest::Entry *wav = manifest.find(u"bk"_s + number + u".wav"_s);
        QVERIFY(wav);
        // The entry must keep its own kind. Listed under the MP3's, the file would look like one
        // kept for a missing MP3, which goes as soon as that MP3 is made.
        QCOMPARE(wav->kind, u"wav"_s);
    }
    QCOMPARE(partFiles(folder), QStringList());
}

void TestOutputKinds::claimWithoutFiles_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("finish");
    // Part 0 means that no part is asked for. The three rows are the three ways a run can enter a
    // folder: whole, as one part, or to finish.
    QTest::newRow("a whole conversion") << 0 << false;
    QTest::newRow("--part 1/3") << 1 << false;
    QTest::newRow("--finish") << 0 << true;
}

void TestOutputKinds::claimWithoutFiles()
{
    QFETCH(int, part);
    QFETCH(bool, finish);
    // A book that named the folder as its own before any of its files came
    // (an empty text here).
    ConversionRequest first = bookRequest(m_work->path());
    first.text.clear();
    // The chapters must go with the text, because their positions point into what was just
    // cleared.
    first.book = BookInfo();
    first.book.title = u"El primer"_s;
    first.source = u"/llibres/primer.txt"_s;
    // With no text there is nothing to speak, yet the run finishes and leaves a manifest naming
    // the book. That is the claim the second book meets.
    QCOMPARE(convert(first).status, ConversionResult::Status::Finished);
    const QString folder = m_work->filePath(u"bk"_s);
    const QByteArray manifestBefore = audiofiles::readAll(folder + u"/"_s + Manifest::FileName);
    QVERIFY(manifestBefore.contains("El primer"));

    ConversionRequest other = bookRequest(m_work->path());
    if (part > 0) {
        other.part = part;
        other.partCount = 3;
    }
    // Finishing needs the number of parts but no part of its own, so part keeps its default.
    if (finish) {
        other.partCount = 3;
        other.finishOnly = true;
    }
    const ConversionResult refused = convert(other);
    // A status of its own, not Failed, with the other book's title beside it, so that a caller can
    // tell the user whose folder it is.
    QCOMPARE(refused.status, ConversionResult::Status::OtherBook);
    QCOMPARE(refused.otherBook, u"El primer"_s);
    // Quotation marks depend on the language, so the Catalan and the English form are both
    // accepted.
    QVERIFY2(refused.message.contains(u"«El primer»"_s) ||
                 refused.message.contains(u"“El primer”"_s),
             qPrintable(refused.message));
    // Compared byte for byte: a refused run must neither take over the claim nor rewrite it.
    QCOMPARE(audiofiles::readAll(folder + u"/"_s + Manifest::FileName), manifestBefore);
    // Nothing but the lock and the manifest, hidden entries included, so no working folder was
    // made before the refusal.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QString::fromLatin1(FolderLock::FileName),
                          QString::fromLatin1(Manifest::FileName)}));
}

QTEST_GUILESS_MAIN(TestOutputKinds)
#include "tst_outputkinds.moc"
