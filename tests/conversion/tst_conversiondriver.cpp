// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"
#include "conversion/conversionreport.h"
#include "conversion/folderlock.h"
#include "conversion/partfile.h"
#include "i18n/coretranslator.h"
#include "platform/profilestrings.h"
#include "platform/settings.h"
#include "speech/voices.h"
#include "support/audiofiles.h"
#include "support/processtable.h"
#include "support/readonlyfolder.h"

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mpegfile.h>
#include <wavfile.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// Catalan sentences, cut or repeated to the length asked.
QString catalanText(qsizetype length)
{
    // The text is built from the start each time and then cut, so a shorter text is the beginning
    // of a longer one. Tests use this to run the same book again at another length. The cut is
    // exact and may fall in the middle of a word.
    const QString sentences = QStringLiteral(
        "La plaça era plena de gent que esperava el tren de les set. "
        "Ningú no sabia per què s'havia aturat al mig del pont, però tothom en parlava. "
        "L'àvia deia que ja havia passat abans, l'any de la gran nevada. ");
    QString text;
    while (text.size() < length)
        text += sentences;
    text.truncate(length);
    return text;
}

// The raw settings file, as Windows-1252 bytes turned into text.
QString settingsText()
{
    // Latin-1 turns each byte into one character and agrees with Windows-1252 on the accented
    // letters, so the Catalan messages can be compared directly.
    return QString::fromLatin1(
        audiofiles::readAll(ProfileStrings::filePath(QString::fromLatin1(SettingsFile))));
}

// The numbers in the file names of a conversion with three pieces, which is what
// catalanText(25000) gives.
const QStringList Numbers = {u"0001"_s, u"0002"_s, u"0003"_s};

// A real picture (24 x 16 PNG), which every file takes as it is.
const QByteArray Cover = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAABgAAAAQCAIAAACDRijCAAACn0lEQVR4nA3MkRqFMACA0XEyicdJEo+TSTxOJvHw"
    "/5JJPE4m8TiZxONk0nPcex7gCCHoBL1ACQbBJNCCWbAIrGAVbAIv2AWHIApOwSXIglvwCKrgFXwCISSdpJcoySCZ"
    "JFoySxaJlaySTeIlu+SQRMkpuSRZckseSZW8kk/+I0Wn6BVKMSgmhVbMikVhFatiU3jFrjgUUXEqLkVW3IpHURWv"
    "4lP/aKQb6UfUyDAyjeiReWQZsSPryDbiR/aRYySOnCPXSB65R56ROvKOfOM/0nSaXqM0g2bSaM2sWTRWs2o2jdfs"
    "mkMTNafm0mTNrXk0VfNqPv2PDJ2hNyjDYJgM2jAbFoM1rIbN4A274TBEw2m4DNlwGx5DNbyGz/wjS2fpLcoyWCaL"
    "tsyWxWItq2WzeMtuOSzRclouS7bclsdSLa/ls//I0Tl6h3IMjsmhHbNjcVjH6tgc3rE7Dkd0nI7LkR2343FUx+v4"
    "3D/ydJ7eozyDZ/Joz+xZPNazejaP9+yewxM9p+fyZM/teTzV83o+/48CXaAPqMAQmAI6MAeWgA2sgS3gA3vgCMTA"
    "GbgCOXAHnkANvIEv/KNIF+kjKjJEpoiOzJElYiNrZIv4yB45IjFyRq5IjtyRJ1Ijb+SL/yjRJfqESgyJKaETc2JJ"
    "2MSa2BI+sSeOREyciSuRE3fiSdTEm/jSP8p0mT6jMkNmyujMnFkyNrNmtozP7JkjEzNn5srkzJ15MjXzZr78jwpd"
    "oS+owlCYCrowF5aCLayFreALe+EoxMJZuAq5cBeeQi28ha/8o0pX6SuqMlSmiq7MlaViK2tlq/jKXjkqsXJWrkqu"
    "3JWnUitv5av/qNE1+oZqDI2poRtzY2nYxtrYGr6xN45GbJyNq5Ebd+Np1Mbb+Bo/5nEVX8BSaqMAAAAASUVORK5C"
    "YII=");

QString fromTag(const TagLib::String &text)
{
    // The true asks TagLib for UTF-8, which QString::fromStdString() expects. Without it accented
    // letters would be lost.
    return QString::fromStdString(text.to8Bit(true));
}

// An MP3's ID3v2 text frames as "ID=text", sorted, and its front cover.
QStringList id3Frames(const QString &path, QByteArray *cover)
{
    // The cover is written when a picture frame is found and left untouched otherwise. Callers
    // therefore pass an empty array and read "no cover" from its staying empty.
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
    // A readable marker instead of an empty list, so that a failed comparison says what was
    // missing.
    if (!tag)
        return {QStringLiteral("<no ID3v2 tag>")};
    // The tag's version goes into the same list, so comparing the frames checks it as well. Its
    // small "v" sorts after the frame IDs, which are in capitals.
    QStringList frames{QStringLiteral("version=%1").arg(tag->header()->majorVersion())};
    for (TagLib::ID3v2::Frame *frame : tag->frameList()) {
        // A frame ID is four bytes long, so the length is given and no terminating zero is relied
        // on.
        const QString id = QString::fromLatin1(frame->frameID().data(), 4);
        if (auto *picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame)) {
            *cover = QByteArray(picture->picture().data(), picture->picture().size());
            continue;
        }
        frames.append(id + u'=' + fromTag(frame->toString()));
    }
    frames.sort();
    return frames;
}

// A WAV's RIFF INFO fields as "ID=text", sorted.
QStringList infoFields(const QString &path)
{
    // Comes before the file is opened, because TagLib decodes the INFO fields while it constructs
    // the File object.
    readRiffInfoAsUtf8();
    TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData());
    if (!file.isValid() || !file.hasInfoTag())
        return {QStringLiteral("<no INFO chunk>")};
    QStringList fields;
    const TagLib::RIFF::Info::FieldListMap map = file.InfoTag()->fieldListMap();
    for (const auto &[id, text] : map)
        fields.append(QString::fromLatin1(id.data(), 4) + u'=' + fromTag(text));
    fields.sort();
    return fields;
}

// A book of short chapters, each starting with its heading line.
struct ChapterBook
{
    // The chapters in the book hold offsets into this text, so the two must be replaced together.
    QString text;
    BookInfo book;
};

// Each chapter's offset is taken before its heading is added, so it points at the heading's first
// letter. With the titles "U" and "Dos" and a length of 100, the first chapter takes 1 + 3 + 100 +
// 2 = 106 characters, and "Dos" starts at 106.
ChapterBook chapterBook(const QStringList &titles, qsizetype chapterLength)
{
    ChapterBook result;
    result.book.title = QStringLiteral("La plaça del Diamant");
    result.book.author = QStringLiteral("Mercè Rodoreda");
    result.book.language = QStringLiteral("ca");
    result.book.cover = Cover;
    result.book.coverMimeType = QStringLiteral("image/png");
    for (const QString &title : titles) {
        result.book.chapters.append({title, result.text.size()});
        result.text +=
            title + QStringLiteral(".\r\n") + catalanText(chapterLength) + QStringLiteral("\r\n");
    }
    return result;
}

// A playlist's lines, its lengths in whole seconds replaced by "N" after
// they are checked against the files' own lengths (within a second).
QStringList playlistLines(const QString &folder, const QString &name)
{
    const QByteArray bytes = audiofiles::readAll(QDir(folder).filePath(name + u".m3u8"_s));
    // A playlist ending in a line break gives an empty last item, which is why the expected lists
    // end with an empty string.
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // Stops one line early because each #EXTINF line is read together with the file name after it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("#EXTINF:")))
            continue;
        // The seconds lie between the eight characters of "#EXTINF:" and the first comma. In
        // "#EXTINF:7,Una" the comma is at 9, so mid(8, 1) gives 7 and the line becomes
        // "#EXTINF:N,Una". A comma in the title does no harm, since the first one is taken.
        const qsizetype comma = lines[i].indexOf(u',');
        const int seconds = lines[i].mid(8, comma - 8).toInt();
        const QString file = QDir(folder).filePath(lines[i + 1]);
        const double actual = file.endsWith(QStringLiteral(".wav"))
                                  ? audiofiles::wavSeconds(file)
                                  : audiofiles::mp3Seconds(file, file + QStringLiteral(".dec.wav"));
        // A wrong length is not reported here but added to the end of the line, so the caller's
        // comparison fails and shows both lengths. Adding at the end leaves the comma's position
        // valid for the replacement below.
        if (actual <= 0 || qAbs(seconds - actual) > 1)
            lines[i] += QStringLiteral(" <length %1 s, file %2 s>").arg(seconds).arg(actual);
        lines[i].replace(8, comma - 8, QStringLiteral("N"));
    }
    return lines;
}

// What the driver tells of its progress, in order, as text:
// "started", "piece 1/2 started at 0+9580", "piece 1/2 finished at 0+9580",
// "9580 of 11001 done".
class ProgressRecorder
{
public:
    explicit ProgressRecorder(ConversionDriver &driver)
    {
        // The driver is the context of these connections, so they last as long as it does, and the
        // lambdas write into this recorder. The recorder must therefore stay alive, at the same
        // address, while a conversion runs.
        QObject::connect(&driver, &ConversionDriver::started, &driver,
                         [this] { events << QStringLiteral("started"); });
        QObject::connect(&driver, &ConversionDriver::pieceStarted, &driver,
                         [this](int index, int count, qsizetype offset, qsizetype length) {
                             events << piece(index, count, "started", offset, length);
                         });
        QObject::connect(&driver, &ConversionDriver::pieceFinished, &driver,
                         [this](int index, int count, qsizetype offset, qsizetype length) {
                             events << piece(index, count, "finished", offset, length);
                         });
        QObject::connect(&driver, &ConversionDriver::charactersDone, &driver,
                         [this](qsizetype done, qsizetype total) {
                             events << QStringLiteral("%1 of %2 done").arg(done).arg(total);
                         });
    }

    // Static so that expected events are built with the same formatting as recorded ones. The
    // index counts from 0 and is shown from 1: piece(0, 2, "started", 0, 9580) gives "piece 1/2
    // started at 0+9580".
    static QString piece(int index, int count, const char *what, qsizetype offset, qsizetype length)
    {
        return QStringLiteral("piece %1/%2 %3 at %4+%5")
            .arg(index + 1)
            .arg(count)
            .arg(QLatin1String(what))
            .arg(offset)
            .arg(length);
    }

    // In the order the signals came, so comparing the list checks the order as well as the
    // contents.
    QStringList events;
};

// The events of a conversion whose pieces have these lengths, all spoken.
QStringList finishedEvents(const QList<qsizetype> &lengths)
{
    // The total is needed first, as every "done" line names it. Lengths of 9580 and 1421 give
    // "9580 of 11001 done" and then "11001 of 11001 done".
    qsizetype total = 0;
    for (qsizetype length : lengths)
        total += length;
    // An empty list of lengths leaves just this event, while a list holding a single 0 adds one
    // piece of no characters and "0 of 0 done". emptyText() relies on the difference.
    QStringList events = {QStringLiteral("started")};
    qsizetype offset = 0;
    for (int i = 0; i < lengths.size(); ++i) {
        events << ProgressRecorder::piece(i, int(lengths.size()), "started", offset, lengths[i])
               << ProgressRecorder::piece(i, int(lengths.size()), "finished", offset, lengths[i]);
        // Moved on before the "done" line, which counts the piece just finished.
        offset += lengths[i];
        events << QStringLiteral("%1 of %2 done").arg(offset).arg(total);
    }
    return events;
}

} // namespace

// The tests run real conversions and look at what is left: the files, the result, the progress
// events, the settings file and the desktop's trash. init() gives each test an empty output folder
// and an empty trash, while the settings folder is shared by the whole run. Most tests go through
// convert(), which builds the request from the members; those that need the driver's signals or a
// book's details build their own driver and request.
class TestConversionDriver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundedSeconds_data();
    void roundedSeconds();
    void piecesToWav();
    void singleFileToWav();
    void emptyText_data();
    void emptyText();
    void emptyNameRefused_data();
    void emptyNameRefused();
    void errorEndsConversion_data();
    void errorEndsConversion();
    void piecesToMp3();
    void encodersRunSideBySide_data();
    void encodersRunSideBySide();
    void encoderFailures_data();
    void encoderFailures();
    void failedConversionReportsMissingMp3();
    void hungEncoderIsEnded();
    void rf64IsEncodedWhole();
    void folderErrorSaysWhy_data();
    void folderErrorSaysWhy();
    void resume_data();
    void resume();
    void shorterRerunRemovesOnlyItsOwnPieces();
    void leftoversOfAKilledRun();
    void tagsFor_data();
    void tagsFor();
    void filesAreTagged_data();
    void filesAreTagged();
    void keptFilesGetNewTags();
    void playlistFollowsTheFolder();
    void anotherBookIsLeftAlone_data();
    void anotherBookIsLeftAlone();
    void replacedFilesGoToTheTrash();
    void mp3LeavesWavFilesAlone_data();
    void mp3LeavesWavFilesAlone();
    void stoppedRerunKeepsTrackOfOldPieces();
    void hiddenNameResumes();
    void cancelFromProgress_data();
    void cancelFromProgress();

private:
    // A new driver for each call, so nothing carries over between two calls but what is on disk.
    // That makes a second call with the same name a true rerun.
    ConversionResult convert(const QString &text, bool toMp3, bool singleFile = false,
                             const QString &name = QStringLiteral("sensenom"), bool resume = true);
    // The argument is relative to the test's folder, and an empty one lists that folder itself.
    QStringList entries(const QString &folder) const;
    // Makes a shell script in the test's folder and returns its path, to be set as VELTRANO_LAME
    // in place of the real encoder.
    QString writeScript(const QString &name, const QByteArray &body);

    // Made once for the whole run. A settings file written by one test is still there in the next,
    // so tests that check for its absence remove it first.
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    // The speed every conversion of a test asks for.
    int m_rate = 0;
    // And the pauses.
    Pauses m_pauses;
    std::unique_ptr<QTemporaryDir> m_work;
    // Filled by convert(). A test that runs its own driver has to attach its own recorder.
    QStringList m_events;
    // Zero leaves the driver's own limit in place.
    int m_maxEncoders = 0;
    // The user said yes to replacing what the folder holds.
    bool m_replace = false;
};

void TestConversionDriver::initTestCase()
{
    // The core's messages as the Catalan window shows them.
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
    QVERIFY(m_config.isValid());
    // Set for the whole process before any test runs, so neither the conversions nor the tests'
    // own writes touch the user's settings.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // The desktop's trash lives there.
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    ::umask(022);
}

void TestConversionDriver::init()
{
    // Assigning the new folder deletes the one of the test before, with everything it made.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // The speed is not among the members put back here, so a test that changes m_rate sets it to 0
    // again itself.
    m_events.clear();
    m_maxEncoders = 0;
    m_replace = false;
    m_pauses = Pauses();
    // Each test starts with an empty trash.
    QDir(m_data.filePath(QStringLiteral("Trash"))).removeRecursively();
    qunsetenv("VELTRANO_LAME");
}

void TestConversionDriver::cleanup()
{
    // Runs after a failed test too. A test that returned early at a check would otherwise leave
    // its fake encoder set.
    qunsetenv("VELTRANO_LAME");
}

ConversionResult TestConversionDriver::convert(const QString &text, bool toMp3, bool singleFile,
                                               const QString &name, bool resume)
{
    ConversionDriver driver;
    // Attached before convert() is called, as the "started" event would be missed otherwise.
    ProgressRecorder recorder(driver);
    if (m_maxEncoders > 0)
        driver.setMaxParallelEncoders(m_maxEncoders);
    ConversionRequest request;
    request.text = text;
    request.voiceFileName = name;
    request.format = toMp3 ? OutputFormat::Mp3 : OutputFormat::Wav;
    request.rate = m_rate;
    request.pauses = m_pauses;
    request.singleFile = singleFile;
    request.baseFolder = m_work->path();
    request.resume = resume;
    request.replace = m_replace;
    const ConversionResult result = driver.convert(request);
    // Copied out because the recorder ends with this function.
    m_events = recorder.events;
    return result;
}

QStringList TestConversionDriver::entries(const QString &folder) const
{
    // Every file but the folder's manifest and lock, which a conversion keeps.
    QStringList names =
        QDir(m_work->filePath(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeOne(QStringLiteral(".veltrano-manifest"));
    names.removeOne(QStringLiteral(".veltrano-lock"));
    return names;
}

QString TestConversionDriver::writeScript(const QString &name, const QByteArray &body)
{
    const QString path = m_work->filePath(name);
    QFile file(path);
    // qFatal() ends the whole run. A script that cannot be written is trouble with the machine,
    // not a finding about the driver.
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body + "\n") < 0)
        qFatal("cannot write script");
    // Closed before it is ever run: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void TestConversionDriver::roundedSeconds_data()
{
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<int>("seconds");
    // The rows fix rounding to the nearest second with halves going to the even one: 500 gives 0,
    // 1500 gives 2, 2500 gives 2 and 3500 gives 4. Plain rounding up of halves would give 1, 2, 3
    // and 4.
    QTest::newRow("0") << 0u << 0;
    QTest::newRow("400") << 400u << 0;
    QTest::newRow("500") << 500u << 0;
    QTest::newRow("501") << 501u << 1;
    QTest::newRow("1499") << 1499u << 1;
    QTest::newRow("1500") << 1500u << 2;
    QTest::newRow("2500") << 2500u << 2;
    QTest::newRow("3500") << 3500u << 4;
    // The largest value the type holds. Adding 500 before dividing would overflow 32 bits, while
    // the right answer for 4294967.295 seconds is 4294967.
    QTest::newRow("largest") << 4294967295u << 4294967;
}

void TestConversionDriver::roundedSeconds()
{
    QFETCH(quint32, ms);
    QFETCH(int, seconds);
    QCOMPARE(ConversionDriver::roundedSeconds(ms), seconds);
}

void TestConversionDriver::piecesToWav()
{
    // A WAV conversion must leave the report of an earlier MP3 conversion alone. This one is
    // looked for again at the end of the test.
    ProfileStrings::write(QString::fromLatin1(SettingsFile), u"TEMPS"_s, u"MP3"_s,
                          u"earlier MP3 report"_s);
    // Full stop at position 9580 of the first piece; 11001 characters in all.
    const QString text = catalanText(11001);
    // The first full stop at index 9499 or later closes the first piece, and the + 1 makes the
    // length include it. With the text's stop at 9580 characters, the second piece has 11001 -
    // 9580 = 1421.
    const qsizetype firstLength = text.indexOf(u'.', 9499) + 1;
    // Guards the test's own arithmetic: if the sample sentences change and no stop falls in this
    // range, it fails here and not in the event list.
    QVERIFY(firstLength >= 9500 && firstLength <= 10500);

    // convert() blocks its caller, so the timer can tick during it only if the driver lets the
    // event loop turn. The last check counts those ticks.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(5);

    ConversionDriver driver;
    ProgressRecorder recorder(driver);
    ConversionRequest request;
    request.text = text;
    // Set up by hand and not through the helper, with the format, speed and pauses at the
    // request's defaults. The default format is WAV, as the file names below show.
    request.voiceFileName = QStringLiteral("sensenom");
    request.baseFolder = m_work->path();
    const ConversionResult result = driver.convert(request);

    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(recorder.events, finishedEvents({firstLength, 11001 - firstLength}));
    QCOMPARE(
        result.message,
        QStringLiteral("Conversió de fitxers acabada. He trigat: %1 segons").arg(result.seconds));
    QCOMPARE(entries(u"sensenom"_s),
             QStringList({u"sensenom.m3u8"_s, u"sensenom0001.wav"_s, u"sensenom0002.wav"_s}));
    QCOMPARE(result.files, QStringList({m_work->filePath(u"sensenom/sensenom0001.wav"_s),
                                        m_work->filePath(u"sensenom/sensenom0002.wav"_s)}));
    for (const QString &file : result.files) {
        QVERIFY2(audiofiles::wavSeconds(file) > 1, qPrintable(file));
        // Made like any new file, readable by others as the umask allows.
        QVERIFY(QFileInfo(file).permissions().testFlag(QFileDevice::ReadOther));
    }

    const QString settings = settingsText();
    QVERIFY2(settings.contains(QStringLiteral("Grandaria=11001")), qPrintable(settings));
    // A line break must follow the message directly, in either style, so the stored report is
    // exactly the message and nothing more.
    QVERIFY(settings.contains(QStringLiteral("WAV=") + result.message + QStringLiteral("\n")) ||
            settings.contains(QStringLiteral("WAV=") + result.message + QStringLiteral("\r")));
    QVERIFY(settings.contains(QStringLiteral("MP3=earlier MP3 report")));
    // The order of the two keys is part of what is checked: the size comes before the report.
    QVERIFY(settings.indexOf(QStringLiteral("Grandaria=")) <
            settings.indexOf(QStringLiteral("WAV=")));

    QVERIFY2(ticks > 0, "the event loop stood still during the conversion");
}

void TestConversionDriver::singleFileToWav()
{
    // The same length gives two pieces in piecesToWav(). Here it stays one file, and its name
    // carries no number.
    const ConversionResult result = convert(catalanText(11001), false, true);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(entries(u"sensenom"_s), QStringList({u"sensenom.m3u8"_s, u"sensenom.wav"_s}));
    // Longer than a minute, which shows that more than a first fragment of the text was spoken.
    QVERIFY(audiofiles::wavSeconds(m_work->filePath(u"sensenom/sensenom.wav"_s)) > 60);
}

void TestConversionDriver::emptyText_data()
{
    QTest::addColumn<bool>("singleFile");
    QTest::addColumn<bool>("toMp3");
    QTest::addColumn<QStringList>("files");
    // Cut into pieces, an empty text has no piece and leaves no file, not even a playlist. As a
    // single file it is one piece of no characters, which is still written, encoded and listed.
    QTest::newRow("pieces, wav") << false << false << QStringList();
    QTest::newRow("pieces, mp3") << false << true << QStringList();
    QTest::newRow("single, wav") << true << false
                                 << QStringList({u"sensenom.m3u8"_s, u"sensenom.wav"_s});
    QTest::newRow("single, mp3") << true << true
                                 << QStringList({u"sensenom.m3u8"_s, u"sensenom.mp3"_s});
}

void TestConversionDriver::emptyText()
{
    QFETCH(bool, singleFile);
    QFETCH(bool, toMp3);
    QFETCH(QStringList, files);
    // An older size stands in the settings, so finding 0 afterwards shows that the empty
    // conversion wrote it.
    ProfileStrings::write(QString::fromLatin1(SettingsFile), u"TEMPS"_s, u"Grandaria"_s, u"77"_s);
    const ConversionResult result = convert(QString(), toMp3, singleFile);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // The folder is made even when nothing goes into it.
    QVERIFY(QFileInfo(m_work->filePath(u"sensenom"_s)).isDir());
    QCOMPARE(entries(u"sensenom"_s), files);
    QCOMPARE(m_events, finishedEvents(singleFile ? QList<qsizetype>{0} : QList<qsizetype>{}));
    QVERIFY(result.missingMp3.isEmpty());
    QVERIFY(settingsText().contains(QStringLiteral("Grandaria=0")));
}

void TestConversionDriver::emptyNameRefused_data()
{
    QTest::addColumn<QString>("name");
    // The name becomes both a folder and the start of the file names. An empty one gives no folder
    // of its own, ".." points above the base folder and a slash would make a folder within
    // another.
    QTest::newRow("empty") << QString();
    QTest::newRow("parent folder") << QStringLiteral("..");
    QTest::newRow("slash") << QStringLiteral("a/b");
}

void TestConversionDriver::emptyNameRefused()
{
    QFETCH(QString, name);
    // Removed first because an earlier test may have written it. Its absence at the end then shows
    // that the refused conversion stored nothing.
    QFile::remove(ProfileStrings::filePath(QString::fromLatin1(SettingsFile)));
    const ConversionResult result = convert(catalanText(100), true, false, name);
    QCOMPARE(result.status, ConversionResult::Status::Refused);
    // Refused before it started: the window stays as it is.
    QCOMPARE(m_events, QStringList());
    // The message must be the one nameProblem() gives for this name, so a caller that asks
    // beforehand and one that just converts see the same words.
    QCOMPARE(result.message, ConversionDriver::nameProblem(name));
    QVERIFY(!result.message.isEmpty());
    // The empty argument lists the base folder itself: no folder was made under any name.
    QCOMPARE(entries(QString()), QStringList());
    QVERIFY(!QFile::exists(ProfileStrings::filePath(QString::fromLatin1(SettingsFile))));
}

void TestConversionDriver::errorEndsConversion_data()
{
    QTest::addColumn<QString>("obstacle"); // made a folder (ends with /) or a file
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("events");
    // A plain file holds the folder's name. The conversion has announced its start by then, but no
    // piece begins.
    QTest::newRow("folder cannot be made")
        << QStringLiteral("sensenom") << QStringList() << QStringList({u"started"_s});
    const qsizetype firstLength = catalanText(11001).indexOf(u'.', 9499) + 1;
    // The trailing slash has the test make a folder where the second WAV belongs. The first piece
    // is finished and stays listed, the second starts and never finishes, and no "done" line
    // follows it. The obstacle appears among the kept entries because it is still there.
    QTest::newRow("second piece cannot be saved")
        << QStringLiteral("sensenom/sensenom0002.wav/")
        << QStringList({u"sensenom.m3u8"_s, u"sensenom0001.wav"_s, u"sensenom0002.wav"_s})
        << QStringList(
               {u"started"_s, ProgressRecorder::piece(0, 2, "started", 0, firstLength),
                ProgressRecorder::piece(0, 2, "finished", 0, firstLength),
                QStringLiteral("%1 of 11001 done").arg(firstLength),
                ProgressRecorder::piece(1, 2, "started", firstLength, 11001 - firstLength)});
}

void TestConversionDriver::errorEndsConversion()
{
    QFETCH(QString, obstacle);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, events);
    // mkpath() also makes the folder above, so "sensenom" exists before the conversion in this
    // case.
    if (obstacle.endsWith(u'/')) {
        QVERIFY(QDir(m_work->path()).mkpath(obstacle));
    } else {
        QFile file(m_work->filePath(obstacle));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Removed so that the check after the conversion means something: statistics found there could
    // only come from this run.
    QFile::remove(ProfileStrings::filePath(QString::fromLatin1(SettingsFile)));

    const ConversionResult result = convert(catalanText(11001), false);
    QCOMPARE(result.status, ConversionResult::Status::Failed);
    QCOMPARE(m_events, events);
    // The path is in the message for both obstacles, since the second piece's path begins with the
    // folder's.
    QVERIFY2(result.message.contains(m_work->filePath(u"sensenom"_s)), qPrintable(result.message));
    // No statistics for a conversion that did not finish.
    QVERIFY(!QFile::exists(ProfileStrings::filePath(QString::fromLatin1(SettingsFile))));
    if (!kept.isEmpty()) {
        QCOMPARE(entries(u"sensenom"_s), kept);
        QVERIFY(audiofiles::wavSeconds(m_work->filePath(u"sensenom/sensenom0001.wav"_s)) > 1);
    }
}

void TestConversionDriver::piecesToMp3()
{
    const QString text = catalanText(25000); // three pieces
    // The same text as WAV under another name gives the lengths that the MP3 files are measured
    // against.
    QVERIFY(convert(text, false, false, QStringLiteral("wav")).status ==
            ConversionResult::Status::Finished);

    // An MP3 the folder does not know is replaced by the new one once the
    // user said yes.
    QVERIFY(QDir(m_work->path()).mkdir("sensenom"));
    QFile old(m_work->filePath("sensenom/sensenom0001.mp3"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("not an mp3") > 0);
    old.close();

    // Without it the driver would stop and ask, as the folder holds a file it did not make.
    m_replace = true;
    const ConversionResult result = convert(text, true);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(m_events.first(), QStringLiteral("started"));
    // One "started", then three events for each of the three pieces: started, finished and done.
    QCOMPARE(m_events.size(), 1 + 3 * 3);
    QVERIFY(result.missingMp3.isEmpty());
    QCOMPARE(entries(u"sensenom"_s), QStringList({u"sensenom.m3u8"_s, u"sensenom0001.mp3"_s,
                                                  u"sensenom0002.mp3"_s, u"sensenom0003.mp3"_s}));
    QVERIFY(settingsText().contains(QStringLiteral("MP3=") + result.message));
    QVERIFY(QFileInfo(result.files.first()).permissions().testFlag(QFileDevice::ReadOther));

    for (const QString &number : Numbers) {
        // Compared piece by piece, so samples lost in one file cannot be made up for by another.
        const double wav =
            audiofiles::wavSeconds(m_work->filePath(u"wav/wav"_s + number + u".wav"_s));
        const double mp3 =
            audiofiles::mp3Seconds(m_work->filePath(u"sensenom/sensenom"_s + number + u".mp3"_s),
                                   m_work->filePath(u"decoded.wav"_s));
        // Same text but a different name in the header: a second at most.
        QVERIFY2(
            mp3 > 0 && qAbs(mp3 - wav) < 1.0,
            qPrintable(QStringLiteral("%1: wav %2 s, mp3 %3 s").arg(number).arg(wav).arg(mp3)));
    }
}

void TestConversionDriver::encodersRunSideBySide_data()
{
    QTest::addColumn<int>("maxEncoders");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
}

void TestConversionDriver::encodersRunSideBySide()
{
    QFETCH(int, maxEncoders);
    // The real encoder, logging when it starts and ends (its MP3 must be a
    // real one: it gets tagged), held until as many encoders as may run at
    // once have started, so that they are seen side by side however long
    // the speech of the next piece takes. Held no more than two minutes: a
    // bound too low then shows in the count instead of a hang.
    const QByteArray log = m_work->filePath(u"encoder.log"_s).toLocal8Bit();
    // Each encoder adds "start" to the log and waits until the log holds as many starts as may run
    // at once. With a limit of 1 its own line is enough; with 2 the first waits for the second,
    // and the third finds enough lines already. 6000 rounds of 0.02 s make the two minutes. The
    // real encoder's exit code is passed on, so its failures still count.
    const QString encoder =
        writeScript(u"held-lame"_s, "echo start >> '" + log +
                                        "'\n"
                                        "n=0\n"
                                        "while [ \"$(grep -c start '" +
                                        log + "')\" -lt " + QByteArray::number(maxEncoders) +
                                        " ] && [ $n -lt 6000 ]; do sleep 0.02; n=$((n + 1)); done\n"
                                        "lame \"$@\"; status=$?\n"
                                        "echo end >> '" +
                                        log + "'\nexit $status");
    qputenv("VELTRANO_LAME", encoder.toLocal8Bit());
    m_maxEncoders = maxEncoders;

    const ConversionResult result = convert(catalanText(25000), true);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // The report comes once every encoder has ended.
    QCOMPARE(entries(u"sensenom"_s), QStringList({u"sensenom.m3u8"_s, u"sensenom0001.mp3"_s,
                                                  u"sensenom0002.mp3"_s, u"sensenom0003.mp3"_s}));
    const QStringList events = QString::fromLatin1(audiofiles::readAll(QString::fromLocal8Bit(log)))
                                   .split(u'\n', Qt::SkipEmptyParts);
    // Three pieces, each with one start and one end.
    QCOMPARE(events.size(), 6);
    int running = 0, most = 0;
    // Counts the encoders alive after each line. With a limit of two, "start start end start end
    // end" runs 1, 2, 1, 2, 1, 0, so the most is 2.
    for (const QString &event : events) {
        running += event == QLatin1String("start") ? 1 : -1;
        most = qMax(most, running);
    }
    // Equality checks both sides: a larger number means the limit was passed, a smaller one that
    // the encoders waited for each other needlessly.
    QCOMPARE(most, maxEncoders);
}

void TestConversionDriver::encoderFailures_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no encoder at that path
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("no s'ha trobat el programa lame");
    // What the encoder wrote to its error output is put in brackets after the exit code.
    QTest::newRow("fails") << QByteArray("echo broken >&2; exit 3")
                           << QStringLiteral("lame ha acabat amb el codi 3 (broken)");
    // A process ended by a signal has no exit code of its own, so this case has a message without
    // one.
    QTest::newRow("killed") << QByteArray("kill -9 $$")
                            << QStringLiteral("lame s'ha aturat abans d'acabar");
    // Success is not taken from the exit code alone: the file has to be there.
    QTest::newRow("no output") << QByteArray("exit 0")
                               << QStringLiteral("lame no ha escrit cap fitxer MP3");
    // The loop over the arguments leaves the last one in $last, which is the path the MP3 should
    // be written to.
    QTest::newRow("ends well, writes no MP3")
        << QByteArray("for last; do :; done; printf 'not an mp3' > \"$last\"")
        << QStringLiteral("el que ha escrit lame no és un fitxer MP3");
    // Ten bytes: "ID3", version 4.0, no flags and a size of zero. That is a complete but empty tag
    // with no sound after it, so a file that merely begins like an MP3 must be turned down. The
    // backslashes are doubled so that the shell's printf decodes them.
    QTest::newRow("ends well, writes an ID3 tag only")
        << QByteArray("for last; do :; done; printf 'ID3\\004\\000\\000\\000\\000\\000\\000' > "
                      "\"$last\"")
        << QStringLiteral("el que ha escrit lame no és un fitxer MP3");
    // The failing exit code decides here, not the half-written file. The script prints no error
    // text, so the reason has no brackets.
    QTest::newRow("half output, then fails")
        << QByteArray("for last; do :; done; printf 'ID3' > \"$last\"; exit 1")
        << QStringLiteral("lame ha acabat amb el codi 1");
}

void TestConversionDriver::encoderFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    const QString encoder = script.isEmpty() ? m_work->filePath(u"no-such-lame"_s)
                                             : writeScript(u"fake-lame"_s, script);
    qputenv("VELTRANO_LAME", encoder.toLocal8Bit());

    const ConversionResult result = convert(catalanText(11001), true);
    // Failed encoders do not fail the conversion. The speech exists as WAV, and the missing MP3
    // files are listed apart.
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // The pieces count as finished although their MP3 is missing: "started" and three events for
    // each of two pieces.
    QCOMPARE(m_events.size(), 1 + 2 * 3);
    // The WAV files stay, nothing else is left behind.
    QCOMPARE(entries(u"sensenom"_s),
             QStringList({u"sensenom.m3u8"_s, u"sensenom0001.wav"_s, u"sensenom0002.wav"_s}));
    QVERIFY(audiofiles::wavSeconds(m_work->filePath(u"sensenom/sensenom0002.wav"_s)) > 1);
    QCOMPARE(result.missingMp3.size(), 2);
    QCOMPARE(result.missingMp3[0].reason, reason);
    // The result lists the WAV files where the MP3 files should have been, so the caller has
    // something to play.
    QCOMPARE(result.files.first(), m_work->filePath(u"sensenom/sensenom0001.wav"_s));
    // The box says which pieces lack their MP3 and why; the stored report is
    // the plain completion message.
    const QString report = ConversionReport::failed(result);
    // An empty line separates the plain message from the list. Both pieces failed for the same
    // reason, so it is given once with both names after it.
    QVERIFY(report.startsWith(result.message + QStringLiteral("\n\n")));
    QVERIFY(report.endsWith(QStringLiteral("\n") + reason +
                            QStringLiteral(": sensenom0001.wav, sensenom0002.wav")));
    QVERIFY(settingsText().contains(QStringLiteral("MP3=") + result.message));
}

// A piece without its MP3 keeps its WAV under the WAV's name, unless something
// that is not the book's holds that name: the report then says so, and the
// thing in the way stays.
void TestConversionDriver::failedConversionReportsMissingMp3()
{
    qputenv("VELTRANO_LAME",
            writeScript(u"full-disk-lame"_s, "echo 'No space left' >&2; exit 1").toLocal8Bit());
    // Made before the conversion, so the second piece finds a folder under the name its WAV should
    // take.
    QVERIFY(QDir(m_work->path()).mkpath(u"sensenom/sensenom0002.wav"_s));

    const ConversionResult result = convert(catalanText(11001), true);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.missingMp3.size(), 2);
    // The path is given for both pieces, also for the second, whose WAV could not be put there.
    // The reason tells the two cases apart.
    QCOMPARE(result.missingMp3[0].wavPath, m_work->filePath("sensenom/sensenom0001.wav"));
    QCOMPARE(result.missingMp3[0].reason,
             QStringLiteral("lame ha acabat amb el codi 1 (No space left)"));
    QCOMPARE(result.missingMp3[1].wavPath, m_work->filePath("sensenom/sensenom0002.wav"));
    QVERIFY2(result.missingMp3[1].reason.contains(QStringLiteral("no s'ha desat")),
             qPrintable(result.missingMp3[1].reason));
    // Lists what can really be played: the second piece has neither MP3 nor WAV, so it is left
    // out.
    QCOMPARE(result.files, QStringList{m_work->filePath("sensenom/sensenom0001.wav")});
    const QString report = ConversionReport::failed(result);
    QVERIFY(report.startsWith(result.message));
    QVERIFY(audiofiles::wavSeconds(m_work->filePath("sensenom/sensenom0001.wav")) > 1);
    QVERIFY(QFileInfo(m_work->filePath("sensenom/sensenom0002.wav")).isDir());
    // No spoken piece is left behind under a temporary name.
    QCOMPARE(entries("sensenom"),
             QStringList({"sensenom.m3u8", "sensenom0001.wav", "sensenom0002.wav"}));
}

void TestConversionDriver::hungEncoderIsEnded()
{
    // With exec the shell turns into the sleep, so there is a single process to end and no child
    // that could outlive it.
    qputenv("VELTRANO_LAME", writeScript(u"hung-lame"_s, "exec sleep 600").toLocal8Bit());
    // Two seconds without progress are enough to give up, which keeps the test short. It is unset
    // right after the conversion, before any check can leave the function.
    qputenv("VELTRANO_ENCODER_STALL_SECONDS", "2");
    QElapsedTimer clock;
    clock.start();
    const ConversionResult result = convert(catalanText(100), true);
    qunsetenv("VELTRANO_ENCODER_STALL_SECONDS");
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // The fake encoder sleeps for 600 seconds. Returning within 60 shows that it was ended and not
    // waited for.
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(entries(u"sensenom"_s), QStringList({u"sensenom.m3u8"_s, u"sensenom0001.wav"_s}));
    QCOMPARE(result.missingMp3.size(), 1);
    QCOMPARE(result.missingMp3[0].reason,
             QStringLiteral("lame no ha avançat en 2 segons i s'ha aturat"));
    QVERIFY(audiofiles::wavSeconds(m_work->filePath(u"sensenom/sensenom0001.wav"_s)) > 1);
    // The hung encoder is gone.
    QProcess pgrep;
    pgrep.start(u"pgrep"_s, {u"-f"_s, m_work->filePath(u"hung-lame"_s)});
    QVERIFY(pgrep.waitForFinished());
    QCOMPARE(pgrep.readAllStandardOutput(), QByteArray());
}

// Past 4 GiB a WAV header's sizes wrap; the file is RF64 then and every
// sample reaches the MP3. VELTRANO_WAV_LIMIT=0 writes RF64 at any size, so a
// short text shows it (bench/rf64.sh runs the real 4 GiB case).
void TestConversionDriver::rf64IsEncodedWhole()
{
    // One file without a spoken header: the same text gives the same audio
    // under either name.
    const QString text = catalanText(3000);
    // Both conversions run under the same limit, so the encoder is fed the RF64 form as well. It
    // is unset before the checks, so that a failing one does not leave it set for later tests.
    qputenv("VELTRANO_WAV_LIMIT", "0");
    const ConversionResult wav = convert(text, false, true, QStringLiteral("wav"));
    const ConversionResult mp3 = convert(text, true, true, QStringLiteral("mp3"));
    qunsetenv("VELTRANO_WAV_LIMIT");
    QCOMPARE(wav.status, ConversionResult::Status::Finished);
    QCOMPARE(mp3.status, ConversionResult::Status::Finished);
    QVERIFY2(mp3.missingMp3.isEmpty(), qPrintable(mp3.missingMp3.value(0).reason));
    QCOMPARE(entries(u"mp3"_s), QStringList({u"mp3.m3u8"_s, u"mp3.mp3"_s}));
    const QString wavPath = m_work->filePath(u"wav/wav.wav"_s);
    // The first four bytes tell the form: an ordinary WAV starts with "RIFF". Without this check
    // the test could pass without ever meeting an RF64 file.
    QCOMPARE(audiofiles::readAll(wavPath).left(4), QByteArray("RF64"));
    const double wavSeconds = audiofiles::wavSeconds(wavPath);
    const double mp3Seconds = audiofiles::mp3Seconds(m_work->filePath(u"mp3/mp3.mp3"_s),
                                                     m_work->filePath(u"decoded.wav"_s));
    // The tolerance is a tenth of a second, tighter than the full second in piecesToMp3(), because
    // here both files hold exactly the same speech.
    QVERIFY2(wavSeconds > 60 && qAbs(mp3Seconds - wavSeconds) < 0.1,
             qPrintable(QStringLiteral("wav %1 s, mp3 %2 s").arg(wavSeconds).arg(mp3Seconds)));
}

void TestConversionDriver::folderErrorSaysWhy_data()
{
    QTest::addColumn<QString>("setup"); // what stands in the way
    QTest::addColumn<QString>("base");  // the base folder, under the work folder
    QTest::addColumn<QString>("reason");
    // The setup is a small command: "file X" makes an empty file X in the test's folder,
    // "read-only" takes away the right to write there, and an empty one changes nothing. Each row
    // must give its own reason and not a general failure.
    QTest::newRow("a file holds the name") << "file sensenom"
                                           << ""
                                           << "ja hi ha un fitxer amb aquest nom, no una carpeta";
    QTest::newRow("base folder is a file") << "file llibre"
                                           << "llibre"
                                           << "una part del camí és un fitxer, no una carpeta";
    QTest::newRow("base folder missing") << ""
                                         << "absent"
                                         << "la carpeta on s'havia de fer no existeix";
    QTest::newRow("read-only base folder") << "read-only"
                                           << ""
                                           << "no hi tens permís d'escriptura";
}

void TestConversionDriver::folderErrorSaysWhy()
{
    QFETCH(QString, setup);
    QFETCH(QString, base);
    QFETCH(QString, reason);
    // The name starts after the five characters of "file ".
    if (setup.startsWith(u"file "_s)) {
        QFile file(m_work->filePath(setup.mid(5)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Declared outside the if, so the folder stays read-only until the conversion is over.
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (setup == u"read-only"_s) {
        readOnly = std::make_unique<ReadOnlyFolder>(m_work->path());
        // Checks that the folder was really made read-only, without which the conversion would
        // have nothing to fail on.
        QVERIFY(readOnly->ok());
    }
    ConversionDriver driver;
    ConversionRequest request;
    request.text = catalanText(100);
    request.voiceFileName = QStringLiteral("sensenom");
    request.baseFolder = base.isEmpty() ? m_work->path() : m_work->filePath(base);
    const ConversionResult result = driver.convert(request);
    // Let go before the checks, so the folder can be written to again however they turn out.
    readOnly.reset();
    QCOMPARE(result.status, ConversionResult::Status::Failed);
    // The path is built from the base folder as requested, also when that folder is missing or is
    // a file.
    QCOMPARE(result.message, QStringLiteral("No s'ha pogut crear la carpeta %1: %2")
                                 .arg(QDir(request.baseFolder).filePath(u"sensenom"_s), reason));
}

namespace {

// What tells whether a file was made again: its inode and its time of change.
QString identity(const QString &path)
{
    struct stat info = {};
    // A missing file gives an empty string, and two of those compare equal. Callers therefore also
    // check that the file is there, by its length, its size or the folder's list.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    // A file replaced by another has a different inode, and one rewritten in place a different
    // time. The nanoseconds catch a rewrite within the same second.
    return QStringLiteral("%1@%2.%3")
        .arg(info.st_ino)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
}

} // namespace

void TestConversionDriver::resume_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<bool>>("keptPieces");
    // One flag for each of the three pieces: true when the rerun must leave that file alone, false
    // when it must make it again.
    QTest::newRow("unchanged") << "" << QList<bool>{true, true, true};
    QTest::newRow("second piece's text") << "text" << QList<bool>{true, false, true};
    QTest::newRow("speed") << "rate" << QList<bool>{false, false, false};
    // Only the second piece has a paragraph break; all have sentences; none
    // has a chapter or heading.
    QTest::newRow("paragraph pause") << "paragraph" << QList<bool>{true, false, true};
    // Every piece has sentences, so a different pause between them changes the sound of all three.
    QTest::newRow("sentence pause") << "sentence" << QList<bool>{false, false, false};
    // These pauses occur nowhere in this text. Changing them must not cost a new conversion, which
    // shows that a piece is judged by the pauses it contains.
    QTest::newRow("chapter and heading pauses") << "chapter" << QList<bool>{true, true, true};
    QTest::newRow("--no-resume") << "no-resume" << QList<bool>{false, false, false};
    QTest::newRow("file cut short") << "truncate" << QList<bool>{true, true, false};
    QTest::newRow("manifest garbled") << "manifest" << QList<bool>{false, false, false};
}

void TestConversionDriver::resume()
{
    QFETCH(QString, change);
    QFETCH(QList<bool>, keptPieces);
    QString text = catalanText(25000); // three pieces
    // A paragraph in the second piece (the pieces are cut at full stops).
    text.replace(text.indexOf(QStringLiteral(". "), 15000), 2, QStringLiteral(".\n"));
    m_rate = 0;
    QCOMPARE(convert(text, false).status, ConversionResult::Status::Finished);
    // Taken before the change, so each file can be recognised after the rerun.
    QStringList before;
    for (const QString &number : Numbers)
        before << identity(m_work->filePath(u"sensenom/sensenom"_s + number + u".wav"_s));
    QTest::qWait(20); // a file made again gets a later time

    if (change == QLatin1String("text")) {
        // Same length, so the cutting stays: only the second piece differs.
        const qsizetype at = text.indexOf(QStringLiteral("plaça"), 15000);
        text.replace(at, 5, QStringLiteral("placa"));
    } else if (change == QLatin1String("rate")) {
        m_rate = 3;
    } else if (change == QLatin1String("paragraph")) {
        // Added to the default, so the value differs from the first run's whatever that default
        // is.
        m_pauses.paragraph += 300;
    } else if (change == QLatin1String("sentence")) {
        m_pauses.sentence += 100;
    } else if (change == QLatin1String("chapter")) {
        m_pauses.chapter += 300;
        m_pauses.heading += 300;
    } else if (change == QLatin1String("truncate")) {
        QFile file(m_work->filePath(u"sensenom/sensenom0003.wav"_s));
        QVERIFY(file.resize(file.size() / 2));
        // Cutting the file short changes its time as well. The identity is taken again, so the
        // comparison below asks whether the rerun replaced the cut file.
        before[2] = identity(file.fileName());
    } else if (change == QLatin1String("manifest")) {
        // The manifest is how the folder knows its own files. Once it cannot be read they count as
        // somebody else's, and none can be kept.
        QFile manifest(m_work->filePath(u"sensenom/.veltrano-manifest"_s));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        manifest.write("{ not json");
        manifest.close();
        // Files the folder no longer knows as its own are not replaced
        // without a yes.
        const QStringList state = entries("sensenom");
        const ConversionResult asked = convert(text, false);
        QCOMPARE(asked.status, ConversionResult::Status::OtherBook);
        // The pieces come first and the playlist last, in the order in which the user is asked
        // about them.
        QCOMPARE(asked.filesToReplace, QStringList({"sensenom0001.wav", "sensenom0002.wav",
                                                    "sensenom0003.wav", "sensenom.m3u8"}));
        // Asking must have no effect: the same names are there, and the loop below finds the same
        // files under them.
        QCOMPARE(entries("sensenom"), state);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(identity(m_work->filePath("sensenom/sensenom" + Numbers[i] + ".wav")),
                     before[i]);
        // The yes that the first attempt asked for, given now for the rerun.
        m_replace = true;
    }
    const ConversionResult result =
        convert(text, false, false, QStringLiteral("sensenom"), change != u"no-resume"_s);
    // Put back before the checks. The third run at the end therefore asks for speed 0 again, also
    // in the row that changed it to 3.
    m_rate = 0;
    m_replace = false;

    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // Every piece counts in the progress, kept or made.
    QCOMPARE(m_events.filter(QStringLiteral(" finished ")).size(), 3);
    QCOMPARE(result.files.size(), 3);
    // The result's own count must agree with what the files show in the loop below.
    QCOMPARE(result.keptFiles, int(keptPieces.count(true)));
    for (int i = 0; i < 3; ++i) {
        const QString path = m_work->filePath(u"sensenom/sensenom"_s + Numbers[i] + u".wav"_s);
        // Compares two truths: the file is the same one exactly when the row says that it was
        // kept.
        QCOMPARE(identity(path) == before[i], keptPieces[i]);
        // A kept piece and a new one must both be whole. This also shows that the file exists,
        // which equal identities alone do not.
        QVERIFY2(audiofiles::wavSeconds(path) > 60, qPrintable(path));
    }
    QCOMPARE(entries(u"sensenom"_s), QStringList({u"sensenom.m3u8"_s, u"sensenom0001.wav"_s,
                                                  u"sensenom0002.wav"_s, u"sensenom0003.wav"_s}));
    // A third run keeps everything the second made.
    const ConversionResult again = convert(text, false);
    // After the speed row the files on disk are at speed 3 while this run asks for 0, so none can
    // be kept. The changed pauses are still set, so in those rows all three match.
    QCOMPARE(again.keptFiles, change == u"rate"_s ? 0 : 3);
}

void TestConversionDriver::shorterRerunRemovesOnlyItsOwnPieces()
{
    QCOMPARE(convert(catalanText(35000), false).status, ConversionResult::Status::Finished);
    // Four pieces and the playlist.
    QCOMPARE(entries(u"sensenom"_s).size(), 5);
    // A piece the user changed, and a file the program never made.
    QFile changed(m_work->filePath(u"sensenom/sensenom0003.wav"_s));
    // One byte more is enough: the file is no longer the one the program wrote, so it now counts
    // as the user's.
    QVERIFY(changed.open(QIODevice::Append) && changed.write("x") == 1);
    changed.close();
    QFile foreign(m_work->filePath(u"sensenom/sensenom0009.wav"_s));
    QVERIFY(foreign.open(QIODevice::WriteOnly) && foreign.write("mine") == 4);
    foreign.close();

    const ConversionResult result = convert(catalanText(12000), false);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QCOMPARE(result.files.size(), 2);
    // Of the four old pieces, 0001 and 0002 belong to the new run and 0004 is gone. 0003 stays
    // because it was changed and 0009 because it was never the program's.
    QCOMPARE(entries(u"sensenom"_s),
             QStringList({u"sensenom.m3u8"_s, u"sensenom0001.wav"_s, u"sensenom0002.wav"_s,
                          u"sensenom0003.wav"_s, u"sensenom0009.wav"_s}));
    // Nothing of the older run is listed any more: a later run leaves it too.
    QCOMPARE(convert(catalanText(5000), false).files.size(), 1);
    // The one piece of the shorter text is left with the two files that are not the program's.
    // 0002, untouched since the second run, was removed.
    QCOMPARE(entries(u"sensenom"_s), QStringList({u"sensenom.m3u8"_s, u"sensenom0001.wav"_s,
                                                  u"sensenom0003.wav"_s, u"sensenom0009.wav"_s}));
}

void TestConversionDriver::leftoversOfAKilledRun()
{
    QVERIFY(QDir(m_work->path()).mkdir("sensenom"));
    // A run killed halfway left its temporary files, written down in the
    // folder's lock file as it made them.
    QStringList leftovers;
    {
        // Held for this block alone. When it ends the lock is free but the temporary files remain,
        // which is the state that a killed conversion leaves.
        FolderLock killed(m_work->filePath("sensenom"));
        QVERIFY(killed.isHeld());
        for (const char *name : {"sensenom0001.wav", "sensenom0002.mp3"}) {
            // Made by the same class the conversions use, so the file gets a real temporary name
            // and the record that goes with it.
            const Result<QString> part = PartFile::create(m_work->filePath("sensenom/") + name);
            QVERIFY(part);
            QFile file(*part);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
            // The name is chosen by PartFile, so it has to be kept for the count further down.
            leftovers.append(QFileInfo(*part).fileName());
        }
    }
    // Files of others, one of them named as ours would be.
    const QStringList others = {".sensenom.notes", "sensenom0001.wav.part",
                                ".sensenom0001.wav.a1B2c3.part"};
    for (const QString &name : others) {
        QFile file(m_work->filePath("sensenom/" + name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    }
    {
        // While another conversion holds the folder, its temporary files stay
        // and this one does not start.
        FolderLock running(m_work->filePath(u"sensenom"_s));
        // Taken within this same process, so the lock has to keep out a second holder in one
        // process too.
        QVERIFY(running.isHeld());
        const ConversionResult refused = convert(catalanText(300), false);
        QCOMPARE(refused.status, ConversionResult::Status::Failed);
        QVERIFY2(refused.message.contains(m_work->filePath(u"sensenom"_s)),
                 qPrintable(refused.message));
        // Two leftovers and three files of others: the refused conversion neither cleaned up nor
        // added anything.
        QCOMPARE(entries("sensenom").size(), leftovers.size() + others.size());
    }
    QCOMPARE(convert(catalanText(300), false).status, ConversionResult::Status::Finished);
    QStringList expected = others + QStringList{u"sensenom.m3u8"_s, u"sensenom0001.wav"_s};
    // entries() lists by name, so the names with a dot in front come first.
    expected.sort();
    // The recorded temporary files are gone and the three others remain, one of them with a name
    // of the same form. What was written down decides what is removed, not how a name looks.
    QCOMPARE(entries(u"sensenom"_s), expected);
}

void TestConversionDriver::tagsFor_data()
{
    // A text of 30,000 characters; chapters as "offset:title" (a 30,000
    // character chapter is cut in three).
    QTest::addColumn<QStringList>("chapters");
    QTest::addColumn<QString>("bookTitle");
    QTest::addColumn<QString>("bookLanguage");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("album");
    QTest::addColumn<QString>("track"); // "n/total"
    QTest::addColumn<QString>("language");

    // With chapters kept apart, the first 5000 characters make one file and the other 25,000 make
    // three, four in all. Without the split, the 30,000 characters make three files whatever the
    // chapters are.
    const QStringList two{u"0:Pròleg"_s, u"5000:Capítol 1"_s};
    // Index 1 is the second file, shown as track 2 of 4. It is the first file of its chapter, so
    // the title has no number. The language keeps its region, "ca-ES", as the book gives it.
    QTest::newRow("a chapter's first file") << two << "El llibre"
                                            << "ca-ES" << true << false << 1 << "Capítol 1"
                                            << "El llibre"
                                            << "2/4"
                                            << "ca-ES";
    // Index 3 is the third of the chapter's own three files, hence "(3)" while the track is 4 of
    // 4.
    QTest::newRow("a long chapter's next file") << two << "El llibre"
                                                << "ca" << true << false << 3 << "Capítol 1 (3)"
                                                << "El llibre"
                                                << "4/4"
                                                << "ca";
    // The first file runs past offset 5000 and so holds the chapter's beginning. The next one
    // starts inside the chapter and is its second file, "(2)", although no file begins with the
    // heading.
    QTest::newRow("without the option, a file that starts inside a chapter")
        << two << "El llibre"
        << "ca" << false << false << 1 << "Capítol 1 (2)"
        << "El llibre"
        << "2/3"
        << "ca";
    QTest::newRow("no chapters: the name and the number")
        << QStringList() << "El llibre"
        << "ca" << false << false << 1 << "Llibre 2"
        << "El llibre"
        << "2/3"
        << "ca";
    // The 500 characters before the chapter get a file of their own, which belongs to no chapter
    // and takes the name and number. The remaining 29,500 make three more.
    QTest::newRow("before the first chapter") << QStringList{u"500:Capítol 1"_s} << "El llibre"
                                              << "ca" << true << false << 0 << "Llibre 1"
                                              << "El llibre"
                                              << "1/4"
                                              << "ca";
    // A title of blanks alone counts as none, so the name and number are used.
    QTest::newRow("an untitled chapter") << QStringList{u"0:  "_s} << "El llibre"
                                         << "ca" << true << false << 0 << "Llibre 1"
                                         << "El llibre"
                                         << "1/3"
                                         << "ca";
    // A single file holds all the chapters, so it takes the book's title and not that of the
    // chapter at its start.
    QTest::newRow("one file: the book's title") << two << "El llibre"
                                                << "ca" << true << true << 0 << "El llibre"
                                                << "El llibre"
                                                << "1/1"
                                                << "ca";
    // Every empty detail has a fallback: the title and album come from the file name and the
    // language from the voice, "es".
    QTest::newRow("no book title or language: the name and the voice's")
        << QStringList() << ""
        << "" << false << true << 0 << "Llibre"
        << "Llibre"
        << "1/1"
        << "es";
}

void TestConversionDriver::tagsFor()
{
    QFETCH(QStringList, chapters);
    QFETCH(QString, bookTitle);
    QFETCH(QString, bookLanguage);
    QFETCH(bool, split);
    QFETCH(bool, single);
    QFETCH(int, index);
    ConversionRequest request;
    // There is no full stop or blank to cut at, so the length alone decides where the files end.
    request.text = QString(30000, u'x');
    request.voiceFileName = QStringLiteral("Llibre");
    request.singleFile = single;
    request.splitChapters = split;
    request.book.title = bookTitle;
    request.book.author = QStringLiteral("Mercè Rodoreda");
    request.book.language = bookLanguage;
    request.book.cover = Cover;
    request.book.coverMimeType = QStringLiteral("image/png");
    // The part before the first colon is the offset and all the rest is the title, so a title may
    // itself hold a colon.
    for (const QString &chapter : chapters)
        request.book.chapters.append(
            {chapter.section(u':', 1), chapter.section(u':', 0, 0).toLongLong()});
    const VoiceToken voice{QStringLiteral("es"), QStringLiteral("Spanish (espeak-ng)"),
                           QStringLiteral("es")};

    // The plan and the tags are worked out without speaking or writing anything, so the rows can
    // be checked quickly.
    const QList<PlannedFile> plan = ConversionDriver::plan(request);
    const AudioTags tags = ConversionDriver::tagsFor(request, plan, index, voice, -3);
    QTEST(tags.title, "title");
    QTEST(tags.album, "album");
    QTEST(QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount), "track");
    QTEST(tags.language, "language");
    QCOMPARE(tags.artist, request.book.author);
    // The voice and speed passed in end up in the comment, which is built by the same function the
    // driver's tags are compared with elsewhere.
    QCOMPARE(tags.comment, voiceComment(QStringLiteral("Spanish (espeak-ng)"), -3));
    QCOMPARE(tags.cover, Cover);
    QCOMPARE(tags.coverMimeType, QStringLiteral("image/png"));
}

void TestConversionDriver::filesAreTagged_data()
{
    QTest::addColumn<bool>("toMp3");
    QTest::newRow("mp3") << true;
    QTest::newRow("wav") << false;
}

void TestConversionDriver::filesAreTagged()
{
    QFETCH(bool, toMp3);
    // Two chapters of 200 characters each. With the split they give two files, each titled with
    // its own chapter.
    const ChapterBook book =
        chapterBook({QStringLiteral("Capítol u"), QStringLiteral("Capítol dos")}, 200);
    ConversionDriver driver;
    ConversionRequest request;
    request.text = book.text;
    request.book = book.book;
    request.splitChapters = true;
    // A name with an accented letter, so the folder, the files and the playlist show how it is
    // encoded on disk.
    request.voiceFileName = QStringLiteral("plaça");
    request.format = toMp3 ? OutputFormat::Mp3 : OutputFormat::Wav;
    request.baseFolder = m_work->path();
    const ConversionResult result = driver.convert(request);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    QVERIFY(result.missingMp3.isEmpty());
    const QString extension = toMp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav");
    QCOMPARE(entries(u"plaça"_s), QStringList({u"plaça.m3u8"_s, u"plaça0001"_s + extension,
                                               u"plaça0002"_s + extension}));

    // The request names no voice, and the driver then takes the first one installed. The expected
    // comment is built from that voice.
    const QString comment = voiceComment(installedVoices().value().value(0).description, m_rate);
    // The first voice is eSpeak NG's Catalan.
    const QString narrator = u"Catalan (eSpeak NG)"_s;
    const QStringList titles{u"Capítol u"_s, u"Capítol dos"_s};
    for (int i = 0; i < 2; ++i) {
        const QString path = result.files[i];
        const QString track = QStringLiteral("%1/2").arg(i + 1);
        if (toMp3) {
            QByteArray cover;
            QStringList frames = id3Frames(path, &cover);
            // The level's two ReplayGain frames (their values are
            // tst_levelling's to check).
            QCOMPARE(frames.removeIf([](const QString &frame) {
                // Both frames are removed here, and their number is checked, so that the list
                // below can be compared exactly.
                return frame.startsWith(u"TXXX=[REPLAYGAIN_TRACK_"_s);
            }),
                     qsizetype(2));
            // The whole list is compared, so an unexpected frame fails just as a missing one does.
            // The language "ca" becomes "cat", since ID3v2 uses three-letter codes; the WAV fields
            // below keep "ca".
            QCOMPARE(frames,
                     QStringList({u"COMM="_s + comment, u"TALB=La plaça del Diamant"_s,
                                  u"TCOM="_s + narrator, u"TCON=Audiobook"_s,
                                  u"TIT2="_s + titles[i], u"TLAN=cat"_s, u"TPE1=Mercè Rodoreda"_s,
                                  u"TPE2=Mercè Rodoreda"_s, u"TRCK="_s + track, u"version=4"_s}));
            QCOMPARE(cover, Cover);
            // Still an MP3 that plays whole.
            QVERIFY(audiofiles::mp3Seconds(path, m_work->filePath(u"decoded.wav"_s)) > 1);
        } else {
            // The track is written twice: IPRT has the bare number and ITRK the number with the
            // total, as in "1" and "1/2". No cover is looked for here.
            QCOMPARE(
                infoFields(path),
                QStringList({u"IART=Mercè Rodoreda"_s, u"ICMT="_s + comment, u"IGNR=Audiobook"_s,
                             u"ILNG=ca"_s, u"INAM="_s + titles[i], u"IPRD=La plaça del Diamant"_s,
                             u"IPRT="_s + QString::number(i + 1), u"ISTR="_s + narrator,
                             u"ITRK="_s + track}));
            QVERIFY(audiofiles::wavSeconds(path) > 1);
        }
    }
}

void TestConversionDriver::keptFilesGetNewTags()
{
    const ChapterBook book = chapterBook({QStringLiteral("U"), QStringLiteral("Dos")}, 100);
    ConversionRequest request;
    request.text = book.text;
    request.book = book.book;
    request.splitChapters = true;
    // The same document each time, edited.
    request.source = QStringLiteral("/llibres/rodoreda.epub");
    request.voiceFileName = QStringLiteral("llibre");
    request.format = OutputFormat::Mp3;
    request.baseFolder = m_work->path();
    // Captures the request by reference, so each call converts with the details as they are at
    // that moment. The driver is new each time, and what is kept comes from the folder.
    const auto run = [&] {
        ConversionDriver driver;
        return driver.convert(request);
    };
    QCOMPARE(run().status, ConversionResult::Status::Finished);

    // The same text spoken the same way, for a book whose details changed:
    // the sound is kept and the tags are new.
    request.book.title = QStringLiteral("Un altre títol");
    request.book.cover.clear();
    const ConversionResult second = run();
    QCOMPARE(second.status, ConversionResult::Status::Finished);
    // A file counts as kept when its sound is used again, even though its tags were just
    // rewritten.
    QCOMPARE(second.keptFiles, 2);
    const QString first = m_work->filePath(u"llibre/llibre0001.mp3"_s);
    QByteArray cover;
    const QStringList frames = id3Frames(first, &cover);
    QVERIFY2(frames.contains(QStringLiteral("TALB=Un altre títol")), qPrintable(frames.join(u',')));
    QVERIFY(frames.contains(QStringLiteral("TIT2=U")));
    // The cover that the first run put in is gone. The array started empty, and id3Frames() leaves
    // it so when there is no picture.
    QCOMPARE(cover, QByteArray());
    QVERIFY(audiofiles::mp3Seconds(first, m_work->filePath(u"decoded.wav"_s)) > 1);
    QCOMPARE(entries(u"llibre"_s),
             QStringList({u"llibre.m3u8"_s, u"llibre0001.mp3"_s, u"llibre0002.mp3"_s}));

    // Nothing changed since: the files are not touched at all.
    const QString before = identity(first);
    QTest::qWait(20);
    // With unchanged tags, kept means more than above: the same inode and time show that the file
    // was not even rewritten.
    QCOMPARE(run().keptFiles, 2);
    QCOMPARE(identity(first), before);
}

void TestConversionDriver::playlistFollowsTheFolder()
{
    const QStringList titles{u"U"_s, u"Dos"_s, u"Tres"_s, u"Quatre"_s};
    const ChapterBook longer = chapterBook(titles, 100);
    ConversionRequest request;
    request.text = longer.text;
    request.book = longer.book;
    // Each chapter becomes a file, so the playlist has one entry for each title.
    request.splitChapters = true;
    // The same document each time, edited.
    request.source = QStringLiteral("/llibres/rodoreda.epub");
    request.voiceFileName = QStringLiteral("llibre");
    request.baseFolder = m_work->path();
    const QString folder = m_work->filePath(u"llibre"_s);
    {
        ConversionDriver driver;
        QCOMPARE(driver.convert(request).status, ConversionResult::Status::Finished);
    }
    QStringList expected{u"#EXTM3U"_s};
    // The single digit is added after three zeros, "llibre0001.wav" to "llibre0004.wav", so this
    // form serves up to nine titles.
    for (int i = 0; i < titles.size(); ++i)
        expected << u"#EXTINF:N,"_s + titles[i] << QStringLiteral("llibre000%1.wav").arg(i + 1);
    // The empty item that the list's last line break leaves when it is split.
    expected << QString();
    QCOMPARE(playlistLines(folder, u"llibre"_s), expected);

    // A shorter text in the same folder: the list stops at its own files,
    // whatever an earlier conversion left beyond them.
    const ChapterBook shorter = chapterBook({u"Una"_s, u"Altra"_s}, 100);
    request.text = shorter.text;
    request.book = shorter.book;
    // The format changes together with the text. The folder then holds four WAV files of the
    // longer text and two MP3 files of the shorter one.
    request.format = OutputFormat::Mp3;
    {
        ConversionDriver driver;
        QCOMPARE(driver.convert(request).status, ConversionResult::Status::Finished);
    }
    // The MP3 files have a list of their own: the WAV files' stays theirs.
    QCOMPARE(playlistLines(folder, u"llibre (MP3)"_s),
             QStringList({u"#EXTM3U"_s, u"#EXTINF:N,Una"_s, u"llibre0001.mp3"_s,
                          u"#EXTINF:N,Altra"_s, u"llibre0002.mp3"_s, u""_s}));
    QCOMPARE(playlistLines(folder, u"llibre"_s), expected);

    // A conversion stopped by an error lists what it made: not the MP3 of an
    // earlier run, which is not this conversion's file.
    // (The MP3 conversion left the first one's WAV files alone.)
    QVERIFY(QFile::remove(folder + "/llibre0002.wav"));
    // A folder under the second piece's name makes the WAV conversion fail after its first piece.
    QVERIFY(QDir(folder).mkdir("llibre0002.wav"));
    request.format = OutputFormat::Wav;
    {
        ConversionDriver driver;
        QCOMPARE(driver.convert(request).status, ConversionResult::Status::Failed);
    }
    // The list has shrunk to the one new file. The older 0003 and 0004 are not in it, nor is an
    // MP3 standing in for the piece that failed.
    QCOMPARE(playlistLines(folder, "llibre"),
             QStringList({"#EXTM3U", "#EXTINF:N,Una", "llibre0001.wav", ""}));

    // An empty text leaves nothing to play, and no list of older files.
    request.text.clear();
    // The book is cleared with the text, since its chapters hold offsets into it.
    request.book = BookInfo();
    {
        ConversionDriver driver;
        QCOMPARE(driver.convert(request).status, ConversionResult::Status::Finished);
    }
    // The list from the run before is removed, as it would name files that are not this
    // conversion's.
    QVERIFY(!QFileInfo::exists(folder + u"/llibre.m3u8"_s));
}

namespace {

QString recipeText()
{
    // Whole sentences are added until there are at least 3000 characters, with no cut at the end.
    // That stays far below the length at which a second piece begins, so the recipe is a single
    // file.
    QString text;
    while (text.size() < 3000)
        text += QStringLiteral("Bateu dos ous amb el sucre fins que blanquegin. Afegiu-hi la "
                               "farina a poc a poc. Coeu-ho vint minuts al forn ben calent. ");
    return text;
}

ConversionRequest bookRequest(const QString &text, const QString &source, const QString &title,
                              const QString &baseFolder)
{
    // In these tests an empty source means text typed or pasted, "-" means standard input, and
    // anything else is a document's path. The format stays at the default, WAV.
    ConversionRequest request;
    request.text = text;
    request.source = source;
    request.book.title = title;
    request.voiceFileName = QStringLiteral("sensenom");
    request.baseFolder = baseFolder;
    return request;
}

// Every entry of a folder, hidden ones too, with what tells a file replaced,
// rewritten or removed.
QStringList snapshot(const QString &folder)
{
    // The manifest and the lock are included, unlike in entries(), so equal snapshots mean that
    // the program's own records were left alone too.
    QStringList state;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // Identity and size together show a file replaced, rewritten or cut. A removed or added one
    // changes the number of lines.
    for (const QString &name : names)
        state << name + u' ' + identity(dir.filePath(name)) + u' ' +
                     QString::number(QFileInfo(dir.filePath(name)).size());
    return state;
}

// What the desktop's trash holds: each file's name there and the path it came
// from, as its .trashinfo says. The home trash is under XDG_DATA_HOME; a file
// on another disk than the home folder goes to that disk's own trash.
QMap<QString, QString> trashed(const QString &dataHome, const QString &trashedFrom)
{
    QMap<QString, QString> found;
    // The trash of a disk other than the home folder's is at the root of that disk, in a folder
    // named after the user's number. Temporary folders are often on such a disk, so both places
    // are searched.
    const QString diskTrash =
        QStorageInfo(trashedFrom).rootPath() + QStringLiteral("/.Trash-%1").arg(::getuid());
    for (const QString &trash : {dataHome + QStringLiteral("/Trash"), diskTrash}) {
        const QDir files(trash + QStringLiteral("/files"));
        // For each file in "files" there is a record of the same name plus ".trashinfo" in "info".
        for (const QString &name : files.entryList(QDir::Files | QDir::Hidden)) {
            const QByteArray info =
                audiofiles::readAll(trash + QStringLiteral("/info/") + name + ".trashinfo");
            // Only what came from this test's folder: a disk's trash is shared.
            for (const QByteArray &line : info.split('\n')) {
                // The path is percent-encoded and comes after the five characters of "Path=". The
                // decoding is done before the line is known to be the right one; the test below
                // discards the others.
                const QString from = QUrl::fromPercentEncoding(line.mid(5));
                // The slash at the end keeps out a neighbouring folder whose name merely begins
                // the same way.
                if (line.startsWith("Path=") && from.startsWith(trashedFrom + u'/'))
                    found.insert(name, from);
            }
        }
    }
    return found;
}

qint64 trashedSize(const QString &dataHome, const QString &trashedFrom, const QString &name)
{
    // The home trash is looked at first and the disk's own second. A file in neither gives a size
    // of 0.
    const QFileInfo home(dataHome + QStringLiteral("/Trash/files/") + name);
    if (home.exists())
        return home.size();
    return QFileInfo(QStorageInfo(trashedFrom).rootPath() +
                     QStringLiteral("/.Trash-%1/files/").arg(::getuid()) + name)
        .size();
}

} // namespace

void TestConversionDriver::anotherBookIsLeftAlone_data()
{
    // Here "before" says what the folder holds, "left" whether the driver must stop and ask, and
    // "otherBook" the title it must name, which is empty when none is known.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("otherText");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("otherBook");

    const QString novel = QStringLiteral("/llibres/novel·la.epub");
    QTest::newRow("another document")
        << "novel"
        << "/llibres/recepta.txt" << true << true << "La plaça del Diamant";
    // Neither text has a source, so nothing says that the second is an edited form of the first,
    // and the driver asks.
    QTest::newRow("a text pasted over a typed one") << "typed"
                                                    << "" << true << true << "";
    QTest::newRow("standard input over a document")
        << "novel"
        << "-" << true << true << "La plaça del Diamant";
    QTest::newRow("the user's own piece") << "own file"
                                          << "" << true << true << "";
    QTest::newRow("the user's own playlist") << "own playlist"
                                             << "" << true << true << "";
    // Without a record of the book the driver cannot tell whose files these are. It asks and has
    // no title to show.
    QTest::newRow("a folder from before books were known")
        << "old manifest"
        << "/llibres/recepta.txt" << true << true << "";
    // The same path is enough to go ahead: the text is taken as a new state of the same document,
    // and its files are replaced without a question.
    QTest::newRow("the same document, rewritten") << "novel" << novel << true << false << "";
    // The same text is enough too, whatever file it comes from: the sound would be the same, so
    // the files are kept.
    QTest::newRow("the same text from another file")
        << "novel"
        << "/llibres/còpia.txt" << false << false << "";
    QTest::newRow("the same text typed") << "typed"
                                         << "" << false << false << "";
}

void TestConversionDriver::anotherBookIsLeftAlone()
{
    QFETCH(QString, before);
    QFETCH(QString, source);
    QFETCH(bool, otherText);
    QFETCH(bool, left);
    QFETCH(QString, otherBook);
    const QString folder = m_work->filePath("sensenom");
    const QString novelText = catalanText(12000);
    // These three states start from a real conversion. The other two are a single file of the
    // user's in a folder with no manifest.
    if (before == QLatin1String("novel") || before == QLatin1String("old manifest") ||
        before == QLatin1String("typed")) {
        ConversionDriver driver;
        const bool typed = before == QLatin1String("typed");
        const ConversionRequest first =
            bookRequest(novelText, typed ? QString() : QStringLiteral("/llibres/novel·la.epub"),
                        typed ? QString() : QStringLiteral("La plaça del Diamant"), m_work->path());
        QCOMPARE(driver.convert(first).status, ConversionResult::Status::Finished);
    } else {
        QVERIFY(QDir(m_work->path()).mkdir("sensenom"));
        QFile own(QDir(folder).filePath(before == QLatin1String("own file")
                                            ? QStringLiteral("sensenom0001.wav")
                                            : QStringLiteral("sensenom.m3u8")));
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
    }
    if (before == QLatin1String("old manifest")) {
        // As an older version wrote it: the files, and no word of the book.
        QFile file(QDir(folder).filePath(".veltrano-manifest"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        // Checks that the record is there before it is removed. If it had another name, the row
        // would test an ordinary manifest unnoticed.
        QVERIFY(root.contains("book"));
        root.remove("book");
        root.insert("version", 1);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
    }
    // Taken after all the preparation, so the comparison at the end covers the second conversion
    // alone.
    const QStringList state = snapshot(folder);
    QTest::qWait(20); // a file made again gets a later time

    ConversionDriver driver;
    // Shows that no start was announced. A caller that reacts to the signal must not see a
    // conversion that merely asks.
    QSignalSpy started(&driver, &ConversionDriver::started);
    const ConversionResult result = driver.convert(
        bookRequest(otherText ? recipeText() : novelText, source, QString(), m_work->path()));
    // The rows that may go ahead end here. The novel's 12,000 characters make two pieces, so the
    // same text keeps both and another text none.
    if (!left) {
        QCOMPARE(result.status, ConversionResult::Status::Finished);
        QCOMPARE(result.keptFiles, otherText ? 0 : 2);
        return;
    }
    QCOMPARE(result.status, ConversionResult::Status::OtherBook);
    // The title comes from what the folder recorded at the earlier conversion. The new request has
    // none.
    QCOMPARE(result.otherBook, otherBook);
    QCOMPARE(result.folder, folder);
    QVERIFY(!result.filesToReplace.isEmpty());
    QVERIFY2(result.message.contains(folder), qPrintable(result.message));
    // The question put to the user must name the folder, and the other book as well when its title
    // is known.
    QVERIFY2(ConversionReport::replaceQuestion(result).contains(folder),
             qPrintable(ConversionReport::replaceQuestion(result)));
    if (!otherBook.isEmpty())
        QVERIFY(ConversionReport::replaceQuestion(result).contains(otherBook));
    // Nothing began, and not a byte of the folder changed.
    QCOMPARE(started.size(), 0);
    QCOMPARE(snapshot(folder), state);
    // Nothing was moved away either: the files go to the trash after the yes and not before.
    QVERIFY(trashed(m_data.path(), folder).isEmpty());
}

void TestConversionDriver::replacedFilesGoToTheTrash()
{
    const QString folder = m_work->filePath("sensenom");
    {
        ConversionDriver driver;
        QCOMPARE(driver
                     .convert(bookRequest(catalanText(12000), "/llibres/novel·la.epub",
                                          "La plaça del Diamant", m_work->path()))
                     .status,
                 ConversionResult::Status::Finished);
    }
    const QStringList novelFiles{"sensenom.m3u8", "sensenom0001.wav", "sensenom0002.wav"};
    QCOMPARE(entries("sensenom"), novelFiles);
    QMap<QString, qint64> sizes;
    // Measured while the files are still in place, to be compared with those in the trash later.
    for (const QString &name : novelFiles)
        sizes.insert(name, QFileInfo(QDir(folder).filePath(name)).size());

    ConversionRequest recipe = bookRequest(recipeText(), "-", QString(), m_work->path());
    // The answer to the question is given in advance, so the conversion replaces the novel at
    // once.
    recipe.replace = true;
    {
        ConversionDriver driver;
        const ConversionResult result = driver.convert(recipe);
        QCOMPARE(result.status, ConversionResult::Status::Finished);
        QCOMPARE(result.keptFiles, 0);
    }
    // The recipe is one piece. The novel's second piece is gone although the recipe has no file of
    // that name to put in its place.
    QCOMPARE(entries("sensenom"), QStringList({"sensenom.m3u8", "sensenom0001.wav"}));
    // Every file of the novel is in the trash, whole, with where it came from.
    const QMap<QString, QString> trash = trashed(m_data.path(), folder);
    // The number must match exactly, so a temporary file or anything else that was not part of the
    // novel may not be thrown in as well.
    QCOMPARE(trash.size(), novelFiles.size());
    for (const QString &name : novelFiles) {
        // Looked up by where the file came from, since the trash may store it under another name
        // when that one is taken.
        const QString inTrash = trash.key(QDir(folder).filePath(name));
        QVERIFY2(!inTrash.isEmpty(), qPrintable(name));
        // The same size as before, so the files were moved whole and not emptied or cut first.
        QCOMPARE(trashedSize(m_data.path(), folder, inTrash), sizes.value(name));
    }
    // The folder now holds the recipe: the novel would have to ask again.
    ConversionDriver driver;
    // The record of the book changed with its files. The novel is now the stranger, and without a
    // yes the driver asks again.
    QCOMPARE(driver
                 .convert(bookRequest(catalanText(12000), "/llibres/novel·la.epub",
                                      "La plaça del Diamant", m_work->path()))
                 .status,
             ConversionResult::Status::OtherBook);
}

void TestConversionDriver::mp3LeavesWavFilesAlone_data()
{
    QTest::addColumn<bool>("earlierWavRun");
    // In one case the WAV is a file the program never made, in the other it is the program's own
    // from an earlier run. Neither may be used up by an MP3 conversion of the same name.
    QTest::newRow("the user's own WAV") << false;
    QTest::newRow("an earlier WAV conversion of the book") << true;
}

void TestConversionDriver::mp3LeavesWavFilesAlone()
{
    QFETCH(bool, earlierWavRun);
    const QString text = catalanText(12000);
    const QString folder = m_work->filePath("sensenom");
    if (earlierWavRun) {
        QCOMPARE(convert(text, false).status, ConversionResult::Status::Finished);
    } else {
        QVERIFY(QDir(m_work->path()).mkdir("sensenom"));
        QFile own(QDir(folder).filePath("sensenom0001.wav"));
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
    }
    // Each line has the name, the identity and the first 32 bytes as 64 hex digits, so a file
    // replaced, rewritten or given a new header shows up.
    QStringList wavs;
    for (const QString &name : entries("sensenom")) {
        if (name.endsWith(QStringLiteral(".wav")))
            wavs << name + u' ' + identity(QDir(folder).filePath(name)) + u' ' +
                        audiofiles::readAll(QDir(folder).filePath(name)).toHex().left(64);
    }
    QVERIFY(!wavs.isEmpty());
    QTest::qWait(20);

    const ConversionResult result = convert(text, true);
    QCOMPARE(result.status, ConversionResult::Status::Finished);
    // The result names the MP3 files alone, though WAV files with the same numbers lie beside
    // them.
    QCOMPARE(result.files, QStringList({QDir(folder).filePath("sensenom0001.mp3"),
                                        QDir(folder).filePath("sensenom0002.mp3")}));
    QStringList after;
    for (const QString &name : entries("sensenom")) {
        if (name.endsWith(QStringLiteral(".wav")))
            after << name + u' ' + identity(QDir(folder).filePath(name)) + u' ' +
                         audiofiles::readAll(QDir(folder).filePath(name)).toHex().left(64);
    }
    QCOMPARE(after, wavs);
    // Decoded after the WAV files were compared, as the name given for the decoded sound also ends
    // in ".wav".
    for (const QString &mp3 : result.files)
        QVERIFY2(audiofiles::mp3Seconds(mp3, mp3 + ".dec.wav") > 30, qPrintable(mp3));
}

void TestConversionDriver::stoppedRerunKeepsTrackOfOldPieces()
{
    const QString folder = m_work->filePath("sensenom");
    m_rate = 0;
    QCOMPARE(convert(catalanText(25000), false).status, ConversionResult::Status::Finished);
    // Three pieces and the playlist.
    QCOMPARE(entries("sensenom").size(), 4);

    // Another speed makes every piece again; the run stops while the second
    // is being spoken.
    m_rate = 2;
    {
        // A driver of its own, because convert() gives no access to the signals and this run has
        // to be cancelled from one.
        ConversionDriver driver;
        // The signal carries the path the piece will have in the end. When it names the second
        // piece, the first one is already finished at the new speed.
        connect(&driver, &ConversionDriver::writing, &driver, [&driver](const QString &path) {
            if (path.endsWith(QStringLiteral("0002.wav")))
                driver.cancel();
        });
        ConversionRequest request;
        request.text = catalanText(25000);
        request.voiceFileName = QStringLiteral("sensenom");
        request.baseFolder = m_work->path();
        request.rate = m_rate;
        const ConversionResult result = driver.convert(request);
        QCOMPARE(result.status, ConversionResult::Status::Cancelled);
        // The first piece alone, although 0002 and 0003 from the earlier run are still in the
        // folder.
        QCOMPARE(result.files, QStringList{QDir(folder).filePath("sensenom0001.wav")});
    }
    // The last conversion below runs at the usual speed again, so it has to make its piece anew.
    m_rate = 0;
    // The playlist names only what this run made; the older pieces are not
    // passed off as part of it.
    QCOMPARE(playlistLines(folder, "sensenom"),
             QStringList({"#EXTM3U", "#EXTINF:N,sensenom 1", "sensenom0001.wav", ""}));
    // They are still known as the program's own: a shorter text of the same
    // book removes them all.
    QCOMPARE(convert(catalanText(5000), false).status, ConversionResult::Status::Finished);
    // A text of one piece leaves one file. Had the cancelled run dropped 0002 and 0003 from its
    // records, they would count as somebody else's and still be here.
    QCOMPARE(entries("sensenom"), QStringList({"sensenom.m3u8", "sensenom0001.wav"}));
}

void TestConversionDriver::hiddenNameResumes()
{
    // The dot makes both the folder and the piece inside it hidden, so a search that skips hidden
    // entries would not find the earlier file and would speak it again.
    const QString name = QStringLiteral(".notes");
    QCOMPARE(convert(catalanText(300), false, false, name).status,
             ConversionResult::Status::Finished);
    const QString file = m_work->filePath(".notes/.notes0001.wav");
    QVERIFY(QFileInfo::exists(file));
    const QString before = identity(file);
    QTest::qWait(20);
    const ConversionResult again = convert(catalanText(300), false, false, name);
    QCOMPARE(again.status, ConversionResult::Status::Finished);
    // The count and the identity below must agree: the file is reported as kept and is the very
    // same one.
    QCOMPARE(again.keptFiles, 1);
    QCOMPARE(identity(file), before);
}

QTEST_GUILESS_MAIN(TestConversionDriver)

void TestConversionDriver::cancelFromProgress_data()
{
    // cancel() is called from the driver's own signal for a piece (counted
    // from 0): pieceStarted, or writing (the piece is about to be spoken).
    // "wait" holds the cancel until the encoders are where the row wants
    // them: lame writing the MP3 of an earlier piece ("encoding"), and also
    // the first piece's MP3 done ("encoding after an MP3"). `before` is
    // what is under a final name when cancel() is called, `left` what the
    // cancelled conversion leaves and lists.
    QTest::addColumn<bool>("toMp3");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("piece");
    QTest::addColumn<QString>("wait");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("left");
    // Cancelled at the first piece nothing has a final name yet, so no file and no playlist may
    // remain.
    QTest::newRow("first piece, WAV")
        << false << "pieceStarted" << 0 << "" << QStringList() << QStringList();
    QTest::newRow("first piece, MP3, writing")
        << true << "writing" << 0 << "" << QStringList() << QStringList();
    QTest::newRow("middle piece, WAV")
        << false << "pieceStarted" << 1 << "" << QStringList{"sensenom0001.wav"}
        << QStringList{"sensenom0001.wav"};
    QTest::newRow("middle piece, WAV, writing")
        << false << "writing" << 1 << "" << QStringList{"sensenom0001.wav"}
        << QStringList{"sensenom0001.wav"};
    // A piece being encoded has its spoken WAV under a temporary name only.
    QTest::newRow("middle piece, MP3 encoding")
        << true << "writing" << 1 << "encoding" << QStringList() << QStringList();
    // The wait lets the first MP3 finish while a later one is still being encoded. The finished
    // one stays, and the encoder at work has to be stopped without leaving its file.
    QTest::newRow("last piece, MP3 encoding after an MP3")
        << true << "pieceStarted" << 2 << "encoding after an MP3" << QStringList{"sensenom0001.mp3"}
        << QStringList{"sensenom0001.mp3"};
}

void TestConversionDriver::cancelFromProgress()
{
    QFETCH(bool, toMp3);
    QFETCH(QString, signal);
    QFETCH(int, piece);
    QFETCH(QString, wait);
    QFETCH(QStringList, before);
    QFETCH(QStringList, left);
    const QString folder = m_work->filePath(QStringLiteral("sensenom"));
    const qint64 self = QCoreApplication::applicationPid();
    // Files under their final names. The two patterns match the end of a name, so a temporary one
    // ending in ".part" is not counted.
    auto finalNames = [&] {
        return QDir(folder).entryList({QStringLiteral("*.wav"), QStringLiteral("*.mp3")},
                                      QDir::Files, QDir::Name);
    };
    // lame processes of this test that are running, and the MP3 each writes.
    auto encoders = [&] {
        QHash<qint64, QString> running;
        for (qint64 lame : processtable::children(self, QStringLiteral("lame"))) {
            // Read once: the encoder may end between two reads.
            const QStringList command = processtable::commandLine(lame);
            // An encoder that ended between the listing and this point is skipped. The last
            // argument on its command line is the file it is writing.
            if (processtable::isRunning(lame) && !command.isEmpty())
                running.insert(lame, command.last());
        }
        return running;
    };
    auto encoderHasWritten = [&] {
        // Output on disk shows that an encoder is really at work, not merely started, when the
        // cancel comes.
        const QHash<qint64, QString> running = encoders();
        return std::any_of(running.cbegin(), running.cend(),
                           [](const QString &mp3) { return QFileInfo(mp3).size() > 0; });
    };

    ConversionDriver driver;
    bool cancelled = false;
    QStringList atCancel;
    QList<qint64> encodersAtCancel;
    bool waited = true;
    // Waits as the row asks, notes the state and cancels, all from within the driver's signal. It
    // does not check anything itself, since a failing check would leave this lambda and not the
    // test.
    auto cancelHere = [&] {
        if (cancelled)
            return;
        // Set before the wait: the event loop turns there, and a signal coming again must not
        // start a second cancel.
        cancelled = true;
        if (!wait.isEmpty()) {
            // The event loop turns meanwhile: the encoders get their samples.
            QDeadlineTimer deadline(120000);
            auto reached = [&] {
                return encoderHasWritten() &&
                       (wait == QLatin1String("encoding") ||
                        finalNames().contains(QStringLiteral("sensenom0001.mp3")));
            };
            // Looks every two milliseconds for up to two minutes. A state that is never reached
            // ends the wait and is reported by the check on "waited" later.
            while (!reached() && !deadline.hasExpired())
                QTest::qWait(2);
            waited = reached();
        }
        // Noted just before cancel(), so the test can tell what the cancel met from what it left
        // behind.
        atCancel = finalNames();
        encodersAtCancel = encoders().keys();
        driver.cancel();
    };
    const QString extension = toMp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav");
    // The piece is recognised by its index here and by its final path in the other case, since
    // that is what each signal carries.
    if (signal == QLatin1String("pieceStarted"))
        connect(&driver, &ConversionDriver::pieceStarted, this, [&](int index) {
            if (index == piece)
                cancelHere();
        });
    else
        connect(&driver, &ConversionDriver::writing, this, [&](const QString &path) {
            // Piece numbers in names start at 1 and have four digits: piece 1 gives
            // "sensenom0002". The extension is that of the finished file, so an MP3 conversion
            // announces ".mp3".
            if (path == QDir(folder).filePath(
                            QStringLiteral("sensenom%1").arg(piece + 1, 4, 10, QLatin1Char('0')) +
                            extension))
                cancelHere();
        });

    ConversionRequest request;
    request.text = catalanText(25000); // three pieces
    request.voiceFileName = QStringLiteral("sensenom");
    request.format = toMp3 ? OutputFormat::Mp3 : OutputFormat::Wav;
    request.baseFolder = m_work->path();
    const ConversionResult result = driver.convert(request);

    // Cancelled where the row meant it to be.
    QVERIFY(cancelled);
    QVERIFY2(waited, "the encoders never got where the row wants them");
    QCOMPARE(atCancel, before);
    // Encoders were running exactly in the rows that waited for them. An encoder in another row,
    // or none here, means that the cancel did not meet the state it was meant for.
    QCOMPARE(!encodersAtCancel.isEmpty(), !wait.isEmpty());
    QCOMPARE(result.status, ConversionResult::Status::Cancelled);

    // The files listed are the whole ones, and the folder holds nothing
    // else but their playlist: no temporary file, no WAV of an MP3 that was
    // not finished.
    QStringList listed;
    for (const QString &path : result.files) {
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        listed.append(QFileInfo(path).fileName());
    }
    // The same files in the same order, so a piece reported twice or out of turn fails too.
    QCOMPARE(listed, left);
    // The playlist is expected only when something is left to play. It goes in front because the
    // dot in "sensenom.m3u8" sorts before the digits.
    QStringList expected = left;
    if (!left.isEmpty())
        expected.prepend(QStringLiteral("sensenom.m3u8"));
    QCOMPARE(entries(QStringLiteral("sensenom")), expected);
    QStringList playlist;
    // Lines starting with "#" are the header and the lengths. What remains must be the names of
    // the files left, and nothing at all when there are none.
    for (const QString &line :
         QString::fromUtf8(audiofiles::readAll(QDir(folder).filePath("sensenom.m3u8")))
             .split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u'#'))
            playlist.append(line);
    QCOMPARE(playlist, left);

    // Each of them whole: as long as what was spoken into it.
    double seconds = 0;
    for (const QString &path : result.files) {
        if (path.endsWith(QStringLiteral(".wav"))) {
            QVERIFY2(audiofiles::wavSeconds(path) > 1, qPrintable(path));
            seconds += audiofiles::wavSeconds(path);
        } else {
            // An empty string means that no problem was found in the MP3's frames. The text is
            // added to the message when there is one.
            QVERIFY2(audiofiles::mp3FrameProblem(path).isEmpty(),
                     qPrintable(path + u' ' + audiofiles::mp3FrameProblem(path)));
            seconds += audiofiles::mp3Seconds(path, m_work->filePath("decoded.wav"));
        }
    }
    // The driver's own account of how much speech the result holds. It must match the files that
    // stayed, without the piece that was cut off.
    const double spoken = result.playingMs / 1000.0;
    // An MP3 is up to two frames longer (lame's delay and padding).
    const double longest = toMp3 ? 0.2 * left.size() : 0.002 * left.size();
    // Each file may be 2 ms shorter than what was spoken, and longer by 2 ms for WAV or 200 ms for
    // MP3. One MP3 of 600 s may thus measure from 599.998 to 600.2 s. With no files both margins
    // are 0, so the spoken time must be 0 as well.
    QVERIFY2(seconds >= spoken - 0.002 * left.size() && seconds <= spoken + longest,
             qPrintable(QStringLiteral("%1 s in the files, %2 s spoken").arg(seconds).arg(spoken)));
    // A whole first piece has at least 9500 characters and lasts over a minute, so a fragment
    // passed off as a finished file would show here.
    if (!left.isEmpty())
        QVERIFY(spoken > 60);

    // No encoder is left.
    for (qint64 lame : std::as_const(encodersAtCancel))
        QTRY_VERIFY_WITH_TIMEOUT(!processtable::isRunning(lame), 10000);
    // Those seen at the cancel have ended by now. This also catches one started after that moment.
    QCOMPARE(encoders().size(), 0);
}

#include "tst_conversiondriver.moc"
