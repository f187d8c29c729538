// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profilestrings.h"
#include "platform/settings.h"
#include "platform/systemerror.h"
#include "speech/espeakengine.h"
#include "speech/pulseoutput.h"
#include "speech/spvoice.h"
#include "support/silentserver.h"
#include "support/sinkrecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sndfile.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// Seventy UTF-16 units holding two full stops, so it is two sentences to the splitter even though
// repeated() counts it as one. nulCharacterDoesNotEndText relies on the length to find the joining
// blank.
const QString CatalanSentence =
    QStringLiteral("Bon dia. Avui llegirem un capítol del llibre, a poc a poc i amb calma.");

const QString StatusSection = QStringLiteral("SAPI 5.1 MIRSOLA");
const QString StatusKey = QStringLiteral("STATUS");

// Joins the copies with one blank and leaves none at the end: repeated(2) has 70 + 1 + 70 = 141
// units, with the blank at index 70. Zero copies give an empty string.
QString repeated(int sentences)
{
    QStringList parts;
    for (int i = 0; i < sentences; ++i)
        parts << CatalanSentence;
    return parts.join(QLatin1Char(' '));
}

// What the tests need from a WAV header. The defaults describe a file that could not be opened: ok
// stays false and seconds() gives 0 instead of dividing by a zero rate. A frame is one sample per
// channel, so 44100 frames at 22050 Hz last 2 seconds whatever the channel count.
struct WavInfo
{
    bool ok = false;
    int rate = 0;
    int channels = 0;
    sf_count_t frames = 0;
    int format = 0;
    double seconds() const { return rate ? double(frames) / rate : 0; }
};

// Reads the header through libsndfile rather than the program's own code, so the writer is judged
// by a separate reader. A missing or unreadable file gives ok == false, which callers must check
// before they trust the other values.
WavInfo readWav(const QString &path)
{
    // libsndfile wants the format field to be zero when it opens a file for reading, hence the
    // zeroed structure.
    SF_INFO info{};
    WavInfo result;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return result;
    result.ok = true;
    result.rate = info.samplerate;
    result.channels = info.channels;
    result.frames = info.frames;
    result.format = info.format;
    sf_close(f);
    return result;
}

// Hands in "<missing>" as the fallback, which differs from the "0" and "1" the tests use, so an
// absent entry cannot pass for a real flag.
QString readStatus()
{
    return ProfileStrings::read(QString::fromLatin1(StatusFile), StatusSection, StatusKey,
                                QStringLiteral("<missing>"));
}

// Records every endStream() together with the status flag as the handler saw
// it, and the thread it ran on.
struct EndStreamLog
{
    QList<int> streams;
    QStringList statusSeen;
    QList<QThread *> threads;

    // The voice is the context object, so Qt runs the lambda in the voice's thread and drops the
    // connection with the voice. The flag is read inside the handler because a read after the
    // event loop returns would only show its later state. The lambda keeps a plain pointer to this
    // log, which must therefore stay in place while signals can be delivered.
    void attach(SpVoice &voice)
    {
        QObject::connect(&voice, &SpVoice::endStream, &voice, [this](int stream, qint64) {
            streams << stream;
            statusSeen << readStatus();
            threads << QThread::currentThread();
        });
    }
};

} // namespace

// Exercises the speech classes from voice lists and text splitting up to real playback. Most tests
// speak into a WAV file, wait for the voice, close the stream and then measure the file's length;
// tests of signals must also run the event loop, since waitUntilDone() alone delivers none. Tests
// that listen to the speakers first ask speakersReachable() and skip without a sound server. All
// tests share one temporary folder and one process, so the engine stays started between them and
// changed environment variables must be put back.
class TestSpVoice : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests and removed with the test object. A test that reuses a file name
    // replaces the earlier file, so two recordings that are to be compared need different names.
    QTemporaryDir m_dir;

    // Speaks text into a new WAV file and returns its path.
    QString speakToFile(SpVoice &voice, const QString &name, const QString &text)
    {
        // The stream is a local object, so the order below matters: wait until the voice has
        // finished, close the stream so that the file appears under its name, then detach it from
        // the voice. An empty path returned after a failed wait makes readWav() report ok ==
        // false.
        const QString path = m_dir.filePath(name);
        SpFileStream stream;
        stream.open(path);
        voice.setAudioOutputStream(&stream);
        voice.speak(text, SpVoice::Asynchronous);
        if (!voice.waitUntilDone(-1))
            return QString();
        stream.close();
        // The voice holds a pointer to the local stream, which is destroyed on return. With no
        // stream set, later calls of speak() go to the speakers.
        voice.setAudioOutputStream(nullptr);
        return path;
    }

    // Speakers are needed for some tests; without a sound server they are
    // skipped, but never under the test harness, which starts one.
    bool speakersReachable()
    {
        // Speaking an empty text is enough to make the voice connect to the sound server without
        // anything being heard. An unreachable server shows as a SpeechError thrown by speak()
        // itself.
        SpVoice voice;
        try {
            voice.speak(QString(), SpVoice::Asynchronous);
            voice.waitUntilDone(-1);
            return true;
        } catch (const SpeechError &e) {
            // With this variable set, a missing server ends the whole run. Otherwise the speaker
            // tests would all be skipped and the run would still look successful.
            if (qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
                qFatal("The test sound server cannot be reached: %s", e.what());
            return false;
        }
    }

private slots:
    // Qt Test runs this once before the other tests, so the configuration folder is redirected
    // before a voice is created or the status entry is written. The user's own settings stay out
    // of the tests.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }

    void voicesCatalanAndSpanishFirst()
    {
        // The list is filled inside a block and checked after the voice is destroyed, so the
        // tokens have to remain usable without the voice they came from.
        QList<VoiceToken> first;
        {
            SpVoice voice;
            first = voice.voices();
        }
        QVERIFY(first.size() > 10);
        QCOMPARE(first.at(0).language, QStringLiteral("ca"));
        QCOMPARE(first.at(0).description, QStringLiteral("Catalan (ca)"));
        // Spanish voices follow Catalan ones, and no other language comes
        // before the last of them.
        qsizetype lastSpanish = -1;
        // Both indexes start at -1, meaning not found. For ca, es, es-419, de the loop leaves
        // lastSpanish at 2 and firstOther at 3.
        qsizetype firstOther = -1;
        QSet<QString> descriptions;
        for (qsizetype i = 0; i < first.size(); ++i) {
            const QString lang = first.at(i).language;
            const bool ours = lang == QLatin1String("ca") || lang.startsWith(QLatin1String("es"));
            if (lang.startsWith(QLatin1String("es")))
                lastSpanish = i;
            if (!ours && firstOther < 0)
                firstOther = i;
            // Two voices with the same description could not be told apart in a list, so each one
            // has to be unique.
            QVERIFY2(!descriptions.contains(first.at(i).description),
                     qPrintable(first.at(i).description));
            descriptions.insert(first.at(i).description);
            QVERIFY(!first.at(i).id.isEmpty());
        }
        // Index 0 belongs to Catalan, so a value above 0 shows that a Spanish voice was found as
        // well. The next check also fails when no other language is listed, because firstOther is
        // then still -1.
        QVERIFY(lastSpanish > 0);
        QVERIFY(firstOther > lastSpanish);
    }

    // Runs the sorting and naming on made-up engine lists, so the result does not depend on the
    // voices installed. Catalan comes first, then Spanish, then the rest, each group in the
    // engine's order. Underscores in names become blanks, and the language code is added in
    // brackets.
    void voiceList_data()
    {
        QTest::addColumn<QStringList>("engine"); // name|language|id, in the engine's order
        QTest::addColumn<QStringList>("listed"); // id = description
        QTest::newRow("ours first, then engine order")
            << QStringList{u"German|de|gmw/de"_s, u"Spanish_(Latin_America)|es-419|roa/es-419"_s,
                           u"Afrikaans|af|gmw/af"_s, u"Catalan|ca|roa/ca"_s,
                           u"Spanish_(Spain)|es|roa/es"_s}
            << QStringList{u"roa/ca = Catalan (ca)"_s,
                           u"roa/es-419 = Spanish (Latin America) (es-419)"_s,
                           u"roa/es = Spanish (Spain) (es)"_s, u"gmw/de = German (de)"_s,
                           u"gmw/af = Afrikaans (af)"_s};
        // The first voice with a given name and language keeps the short description. Later ones
        // add their id, which is what keeps the descriptions distinct.
        QTest::newRow("same name and language")
            << QStringList{u"Catalan|ca|roa/ca"_s, u"Catalan|ca|mb/mb-ca1"_s,
                           u"Catalan|ca|other/ca"_s}
            << QStringList{u"roa/ca = Catalan (ca)"_s, u"mb/mb-ca1 = Catalan (ca, mb/mb-ca1)"_s,
                           u"other/ca = Catalan (ca, other/ca)"_s};
        // None of these is Catalan or Spanish, so the engine's order must come back unchanged.
        QTest::newRow("language prefix is not a language")
            << QStringList{u"Cantonese|yue|sit/yue"_s, u"Cebuano|ceb|x/ceb"_s, u"Basque|eu|eu"_s}
            << QStringList{u"sit/yue = Cantonese (yue)"_s, u"x/ceb = Cebuano (ceb)"_s,
                           u"eu = Basque (eu)"_s};
    }

    void voiceList()
    {
        QFETCH(QStringList, engine);
        QFETCH(QStringList, listed);
        QList<VoiceToken> voices;
        for (const QString &row : engine) {
            const QStringList f = row.split(QLatin1Char('|'));
            // The rows are written as name, language, id, but the token takes id, name, language,
            // hence the changed order of the indexes.
            voices.append(VoiceToken{f[2], f[0], f[1]});
        }
        QStringList result;
        for (const VoiceToken &token : EspeakEngine::voiceList(voices))
            result << token.id + QStringLiteral(" = ") + token.description;
        QCOMPARE(result, listed);
    }

    // Checks the form of the file and that its length follows the text: mono, 16-bit PCM, more
    // than 2 seconds for one copy of the sentence.
    void speaksCatalanIntoWav()
    {
        SpVoice voice;
        const QString shortPath = speakToFile(voice, QStringLiteral("short.wav"), CatalanSentence);
        const QString longPath = speakToFile(voice, QStringLiteral("long.wav"), repeated(3));
        const WavInfo shortWav = readWav(shortPath);
        const WavInfo longWav = readWav(longPath);
        QVERIFY(shortWav.ok);
        QVERIFY(longWav.ok);
        QCOMPARE(shortWav.channels, 1);
        QCOMPARE(shortWav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        QVERIFY2(shortWav.seconds() > 2.0, qPrintable(QString::number(shortWav.seconds())));
        // Three copies should last about three times as long. The factor 2.5 leaves room for
        // pauses that do not grow in proportion: a short file of 4 seconds asks for more than 10.
        QVERIFY(longWav.seconds() > shortWav.seconds() * 2.5);

        // An independent reader agrees.
        QProcess soxi;
        soxi.start(QStringLiteral("soxi"), {QStringLiteral("-D"), longPath});
        // The comparison is made only where soxi can be started, so a machine without it still
        // passes. With -D it prints the length in seconds, which must agree to within 10 ms.
        if (soxi.waitForStarted(3000)) {
            QVERIFY(soxi.waitForFinished(10000));
            QCOMPARE(soxi.exitCode(), 0);
            QVERIFY(qAbs(soxi.readAllStandardOutput().trimmed().toDouble() - longWav.seconds()) <
                    0.01);
        }
    }

    // The speeds behind -10, 0 and 10 are 80, 175 and 450 words per minute, which would give
    // ratios of about 2.2 and 2.6. Asking for 1.5 leaves room for the parts of speech that do not
    // shrink evenly.
    void rateChangesDuration()
    {
        SpVoice voice;
        voice.setRate(-10);
        const WavInfo slow =
            readWav(speakToFile(voice, QStringLiteral("slow.wav"), CatalanSentence));
        voice.setRate(0);
        const WavInfo normal =
            readWav(speakToFile(voice, QStringLiteral("normal.wav"), CatalanSentence));
        voice.setRate(10);
        const WavInfo fast =
            readWav(speakToFile(voice, QStringLiteral("fast.wav"), CatalanSentence));
        QVERIFY(slow.ok && normal.ok && fast.ok);
        QVERIFY2(slow.seconds() > normal.seconds() * 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(slow.seconds()).arg(normal.seconds())));
        QVERIFY2(normal.seconds() > fast.seconds() * 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(normal.seconds()).arg(fast.seconds())));
        // Out of range is held at the limit.
        voice.setRate(25);
        QCOMPARE(voice.rate(), 10);
    }

    // Every position of the speed slider is a speed of its own, within the
    // range eSpeak NG speaks, with 0 at its normal speed.
    void speedScale()
    {
        QCOMPARE(EspeakEngine::wordsPerMinute(-10), 80);
        QCOMPARE(EspeakEngine::wordsPerMinute(0), 175);
        QCOMPARE(EspeakEngine::wordsPerMinute(10), 450);
        // Starts at -9 because each step is compared with the one below it, which covers all 20
        // neighbouring pairs from -10 to 10. Strict growth means no two slider positions share a
        // speed.
        for (int rate = -9; rate <= 10; ++rate)
            QVERIFY2(EspeakEngine::wordsPerMinute(rate) > EspeakEngine::wordsPerMinute(rate - 1),
                     qPrintable(QString::number(rate)));
    }

    // Neighbouring positions sound different, the ends included.
    void neighbouringSpeedsDiffer_data()
    {
        // Each row names the slower position and the test adds 1 for the faster one, so 9 is the
        // highest value that stays within the range.
        QTest::addColumn<int>("slower");
        QTest::newRow("-10 and -9") << -10;
        QTest::newRow("-9 and -8") << -9;
        QTest::newRow("0 and 1") << 0;
        QTest::newRow("9 and 10") << 9;
    }

    void neighbouringSpeedsDiffer()
    {
        QFETCH(int, slower);
        SpVoice voice;
        voice.setRate(slower);
        const WavInfo slow =
            readWav(speakToFile(voice, QStringLiteral("slower.wav"), CatalanSentence));
        voice.setRate(slower + 1);
        const WavInfo fast =
            readWav(speakToFile(voice, QStringLiteral("faster.wav"), CatalanSentence));
        QVERIFY(slow.ok && fast.ok);
        // One step must shorten the speech by more than 3 per cent, enough to show that the engine
        // really used both speeds instead of rounding them to the same one.
        QVERIFY2(slow.seconds() > fast.seconds() * 1.03,
                 qPrintable(QStringLiteral("%1 %2").arg(slow.seconds()).arg(fast.seconds())));
    }

    void rateIsCapturedPerStream()
    {
        // The rate in force at Speak applies, even when changed before the
        // engine gets to the stream.
        SpVoice voice;
        SpFileStream stream;
        const QString path = m_dir.filePath(QStringLiteral("captured.wav"));
        stream.open(path);
        voice.setAudioOutputStream(&stream);
        // The rate is 10 when speak() is called and -10 straight after. If the voice read the rate
        // only when the engine reached the stream, the text would be spoken at 80 instead of 450
        // words per minute and the file would be several times longer.
        voice.setRate(10);
        voice.speak(CatalanSentence, SpVoice::Asynchronous);
        voice.setRate(-10);
        QVERIFY(voice.waitUntilDone(-1));
        stream.close();
        voice.setRate(10);
        const WavInfo fast =
            readWav(speakToFile(voice, QStringLiteral("fast-again.wav"), CatalanSentence));
        const WavInfo captured = readWav(path);
        // The two recordings may differ by less than 2 per cent: for 50000 frames, by fewer than
        // 1000.
        QVERIFY2(qAbs(captured.frames - fast.frames) < fast.frames / 50,
                 qPrintable(QStringLiteral("%1 %2").arg(captured.frames).arg(fast.frames)));
    }

    // The same Catalan text is spoken by two voices. Different frame counts show that setVoice()
    // reached the engine and did not merely change what voice() returns.
    void voiceIsUsed()
    {
        SpVoice voice;
        const QString catalan = speakToFile(voice, QStringLiteral("ca.wav"), CatalanSentence);
        VoiceToken english;
        for (const VoiceToken &token : voice.voices()) {
            if (token.language == QLatin1String("en-us"))
                english = token;
        }
        // The token stays null when the loop finds no "en-us" voice, and the test stops here
        // rather than selecting nothing.
        QVERIFY(!english.isNull());
        voice.setVoice(english);
        QCOMPARE(voice.voice(), english);
        const QString other = speakToFile(voice, QStringLiteral("en.wav"), CatalanSentence);
        QVERIFY(readWav(catalan).frames != readWav(other).frames);
        // A voice the engine does not have is refused by an exception at once, not at the next
        // speak().
        QVERIFY_THROWS_EXCEPTION(SpeechError,
                                 voice.setVoice(VoiceToken{u"none/such"_s, u"x"_s, u"xx"_s}));
    }

    // The three ways a stream can end: spoken in full, with nothing to say, and cut off. Each must
    // give one endStream() and leave a readable file.
    void endStreamOncePerStream_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("skip");
        QTest::newRow("spoken to the end") << CatalanSentence << false;
        QTest::newRow("empty text") << QString() << false;
        QTest::newRow("skipped in the middle") << repeated(300) << true;
    }

    void endStreamOncePerStream()
    {
        QFETCH(QString, text);
        QFETCH(bool, skip);
        // Sets the flag to "1" first, so the "0" that the handler sees must have been written in
        // between, before endStream() was delivered.
        QVERIFY(ProfileStrings::write(QString::fromLatin1(StatusFile), StatusSection, StatusKey,
                                      QStringLiteral("1")));
        SpVoice voice;
        EndStreamLog log;
        log.attach(voice);
        SpFileStream stream;
        const QString path = m_dir.filePath(QStringLiteral("endstream.wav"));
        stream.open(path);
        voice.setAudioOutputStream(&stream);
        const int number = voice.speak(text, SpVoice::Asynchronous);
        // The largest int stands for everything that is left, and the call returns the number it
        // was given rather than a count of sentences really skipped.
        if (skip)
            QCOMPARE(voice.skipSentences(2147483647), 2147483647);
        QVERIFY(voice.waitUntilDone(-1));
        stream.close();
        QVERIFY(log.streams.isEmpty()); // delivered through the event loop only
        // This runs the event loop until the first signal arrives. The further 100 ms give a wrong
        // second endStream() time to show up before the list is compared.
        QTRY_COMPARE(log.streams.size(), 1);
        QTest::qWait(100);
        QCOMPARE(log.streams, QList<int>{number});
        QCOMPARE(log.statusSeen, QStringList{QStringLiteral("0")});
        // The handler must run in the thread that owns the voice, since the program's handlers may
        // touch objects that belong to it.
        QCOMPARE(log.threads.at(0), QThread::currentThread());
        const WavInfo wav = readWav(path);
        QVERIFY(wav.ok);
        if (skip) // 300 sentences would take about fifteen minutes
            QVERIFY2(wav.seconds() < 120, qPrintable(QString::number(wav.seconds())));
    }

    // One skip has to end the stream being spoken and the two still waiting, and each of the three
    // must still report its end, in the order of the speak() calls and under its own number.
    void skipDropsQueuedStreams()
    {
        SpVoice voice;
        EndStreamLog log;
        log.attach(voice);
        SpFileStream stream;
        stream.open(m_dir.filePath(QStringLiteral("queued.wav")));
        voice.setAudioOutputStream(&stream);
        const QString longText = repeated(300);
        QList<int> numbers;
        for (int i = 0; i < 3; ++i)
            numbers << voice.speak(longText, SpVoice::Asynchronous);
        // A wait of 0 only asks for the state. It must be false here, otherwise the skip below
        // would find nothing left to drop.
        QVERIFY(!voice.waitUntilDone(0));
        voice.skipSentences(2147483647);
        QVERIFY(voice.waitUntilDone(10000));
        stream.close();
        QTRY_COMPARE(log.streams.size(), 3);
        QTest::qWait(100);
        QCOMPARE(log.streams, numbers);
        QCOMPARE(QSet<int>(numbers.begin(), numbers.end()).size(), 3);
        QVERIFY(readWav(m_dir.filePath(QStringLiteral("queued.wav"))).seconds() < 120);
    }

    void speakWithoutAsyncWaits()
    {
        SpVoice voice;
        SpFileStream stream;
        stream.open(m_dir.filePath(QStringLiteral("sync.wav")));
        voice.setAudioOutputStream(&stream);
        voice.speak(repeated(5), SpVoice::Synchronous);
        // Nothing may be pending once a synchronous speak() has returned, so even a wait of 0
        // succeeds. The length check then shows that the five copies were really spoken.
        QVERIFY(voice.waitUntilDone(0));
        stream.close();
        QVERIFY(readWav(m_dir.filePath(QStringLiteral("sync.wav"))).seconds() > 10);
    }

    void openReplacesOnlyWhenComplete()
    {
        const QString path = m_dir.filePath(QStringLiteral("replace.wav"));
        {
            QFile old(path);
            // Puts a file with known contents at the target path, so the test can tell whether and
            // when it is replaced.
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file");
        }
        SpVoice voice;
        SpFileStream stream;
        stream.open(path);
        voice.setAudioOutputStream(&stream);
        voice.speak(CatalanSentence, SpVoice::Asynchronous);
        // All samples have been produced at this point, yet the path must still show the old
        // contents: the new recording is kept apart until close() puts it in place.
        QVERIFY(voice.waitUntilDone(-1));
        // Until Close the older file is untouched: a failure now loses nothing.
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("an older file"));
        }
        stream.close();
        QVERIFY(readWav(path).seconds() > 2);
        // The wildcard would also match a working file named after the target, so a single entry
        // shows that close() left none behind.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("replace.wav*")}),
                 QStringList{QStringLiteral("replace.wav")});
    }

    // The stream is closed, detached and deleted while 300 copies are still to be spoken. The
    // voice must stop using it by the time close() returns, still finish within 10 seconds, and
    // send its one endStream().
    void closeWhileSpeaking()
    {
        SpVoice voice;
        EndStreamLog log;
        log.attach(voice);
        const QString path = m_dir.filePath(QStringLiteral("closed-early.wav"));
        auto stream = std::make_unique<SpFileStream>();
        stream->open(path);
        voice.setAudioOutputStream(stream.get());
        voice.speak(repeated(300), SpVoice::Asynchronous);
        stream->close();
        QVERIFY(!stream->isOpen());
        // Detached before the object is deleted, so that the voice is not left with a pointer to
        // freed memory.
        voice.setAudioOutputStream(nullptr);
        stream.reset();
        QVERIFY(voice.waitUntilDone(10000));
        QTRY_COMPARE(log.streams.size(), 1);
        // A recording that was cut short must still have a complete header.
        QVERIFY(readWav(path).ok);
    }

    void speakIntoClosedStreamRefused()
    {
        SpVoice voice;
        SpFileStream stream;
        // The stream was given to the voice but never opened. The error has to come out of speak()
        // itself, even for an asynchronous call, where the caller can still catch it.
        voice.setAudioOutputStream(&stream);
        QVERIFY_THROWS_EXCEPTION(SpeechError, voice.speak(CatalanSentence, SpVoice::Asynchronous));
    }

    void openImpossiblePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << QStringLiteral("no-such-folder/x.wav") << ENOENT;
        QTest::newRow("inside a file") << QStringLiteral("plain.txt/x.wav") << ENOTDIR;
        QTest::newRow("a folder") << QStringLiteral("a-folder") << EISDIR;
    }

    void openImpossiblePath()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        // The setup runs again for every data row. mkpath() succeeds when the folder is there
        // already, and the plain file is simply written anew.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a-folder")));
        QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        SpFileStream stream;
        try {
            stream.open(m_dir.filePath(path));
            // Reached only when open() throws nothing, and it fails the row. The message checked
            // below must name both the reason and the full path.
            QFAIL("Open did not fail");
        } catch (const SpeechError &e) {
            const QString message = QString::fromStdString(e.what());
            // The reason in the program's words, not the C library's.
            QVERIFY2(message.contains(systemErrorText(error)), qPrintable(message));
            QVERIFY2(message.contains(m_dir.filePath(path)), qPrintable(message));
        }
        QVERIFY(!stream.isOpen());
    }

    void bookDoesNotBlock()
    {
        // About 2 MB of text: Speak returns while it is still being spoken.
        SpVoice voice;
        EndStreamLog log;
        log.attach(voice);
        SpFileStream stream;
        stream.open(m_dir.filePath(QStringLiteral("book.wav")));
        voice.setAudioOutputStream(&stream);
        voice.speak(repeated(30000), SpVoice::Asynchronous);
        // Still busy after 200 ms, which shows that speak() returned long before the text of over
        // two million characters was finished.
        QVERIFY(!voice.waitUntilDone(200));
        // A count of 1 must end the whole stream here, not just one sentence: the rest of the
        // 30000 copies could not be spoken within the 10 seconds allowed below.
        voice.skipSentences(1);
        QVERIFY(voice.waitUntilDone(10000));
        stream.close();
        QTRY_COMPARE(log.streams.size(), 1);
    }

    void nulCharacterDoesNotEndText()
    {
        SpVoice voice;
        const WavInfo plain = readWav(speakToFile(voice, QStringLiteral("plain.wav"), repeated(2)));
        QString withNul = repeated(2);
        // Index 70 is the blank between the two copies, so the NUL replaces it and no letter is
        // lost. If the text ended there, the file would be about half as long; the check asks for
        // at least 90 per cent and so allows for a changed pause.
        withNul[CatalanSentence.size()] = QChar(0);
        const WavInfo nul = readWav(speakToFile(voice, QStringLiteral("nul.wav"), withNul));
        QVERIFY2(nul.seconds() > plain.seconds() * 0.9,
                 qPrintable(QStringLiteral("%1 %2").arg(nul.seconds()).arg(plain.seconds())));
    }

    // A start of the engine that fails is reported, not fatal. Runs in a
    // child process, since this one has its engine started already.
    void engineStartFailure()
    {
        QTemporaryDir data;
        // An empty data folder makes eSpeak NG look here and find nothing to load, which causes
        // the failure without touching the installed data.
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("espeak-ng-data")));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ESPEAK_DATA_PATH"), data.path());
        env.insert(QStringLiteral("VELTRANO_SPEECH_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Starts this same program with one test's name as argument, so Qt Test runs only that
        // test. The variable set above keeps it from skipping itself.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("engineStartFailureChild")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitCode() == 0, out.constData());
        // A skipped test also gives exit code 0, so the output is searched for the line that says
        // the child test really passed.
        QVERIFY2(out.contains("PASS   : TestSpVoice::engineStartFailureChild()"), out.constData());
    }

    // In an ordinary run this is skipped, because the engine may already be running and could then
    // no longer fail to start.
    void engineStartFailureChild()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_SPEECH_CHILD"))
            QSKIP("Run by engineStartFailure in a child process");
        QString message;
        try {
            SpVoice voice;
        } catch (const SpeechError &e) {
            message = QString::fromStdString(e.what());
        }
        // If the constructor throws nothing, the message is still empty and this check fails.
        QVERIFY2(message.contains(QLatin1String("eSpeak NG")), qPrintable(message));
        SpFileStream stream;
        // Opening a stream also needs a started engine. It must throw, and leave no file behind at
        // the path.
        QVERIFY_THROWS_EXCEPTION(SpeechError,
                                 stream.open(m_dir.filePath(QStringLiteral("never.wav"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.wav"))));
        // With the data back, the next voice starts.
        qunsetenv("ESPEAK_DATA_PATH");
        // The failed start must not be remembered for the rest of the process: once the variable
        // is gone, creating a voice tries again and finds the installed data.
        SpVoice voice;
        QVERIFY(!voice.voices().isEmpty());
    }

    // Cuts are made after a stop that is followed by a blank, after a blank line, or where
    // maxChars forces one. Lengths count UTF-16 units: in the surrogate pair row "abcd" fills
    // units 0 to 3 and the pair 4 and 5, so a limit of 5 would fall inside the pair and the cut
    // moves back to 4.
    void sentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("one sentence") << QStringLiteral("Hola.") << 100 << QStringList{u"Hola."_s};
        // The blank after a stop belongs to the sentence before it, so the parts joined together
        // give the text again.
        QTest::newRow("ends of sentences")
            << QStringLiteral("Un. Dos! Tres? Quatre\u2026 Cinc") << 100
            << QStringList{u"Un. "_s, u"Dos! "_s, u"Tres? "_s, u"Quatre\u2026 "_s, u"Cinc"_s};
        QTest::newRow("closing quotes stay with their sentence")
            << QStringLiteral("Va dir: \u00ABVine.\u00BB I va venir.") << 100
            << QStringList{u"Va dir: \u00ABVine.\u00BB "_s, u"I va venir."_s};
        // A stop counts only with a blank or line end after it, so neither the decimal point nor
        // the missing blank in "euros.Ara" causes a cut.
        QTest::newRow("no blank after the stop") << QStringLiteral("Val 3.5 euros.Ara no.") << 100
                                                 << QStringList{u"Val 3.5 euros.Ara no."_s};
        QTest::newRow("line ends: one goes on, a blank line cuts")
            << QStringLiteral("Títol\r\nsegueix\r\n\r\nNou paràgraf") << 100
            << QStringList{u"Títol\r\nsegueix\r\n\r\n"_s, u"Nou paràgraf"_s};
        QTest::newRow("line end after a stop")
            << QStringLiteral("Un.\r\nDos.") << 100 << QStringList{u"Un.\r\n"_s, u"Dos."_s};
        // The first ten units are "abcdef ghi", whose last blank is at index 6, so the first part
        // is the seven units up to and including it. The remaining "ghijk lmnop" has eleven units
        // and is cut at its blank in the same way.
        QTest::newRow("too long: cut at a blank")
            << QStringLiteral("abcdef ghijk lmnop") << 10
            << QStringList{u"abcdef "_s, u"ghijk "_s, u"lmnop"_s};
        // A character outside the basic plane is never cut in two.
        QTest::newRow("too long: surrogate pair kept whole")
            << (QStringLiteral("abcd") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("ef"))
            << 5 << QStringList{u"abcd"_s, QString::fromUcs4(U"\U0001F600") + QStringLiteral("ef")};
        QTest::newRow("empty") << QString() << 100 << QStringList{};
    }

    void sentences()
    {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QStringList, parts);
        QStringList got;
        qsizetype next = 0;
        for (const TextSpan &span : EspeakEngine::sentences(text, maxChars)) {
            // Each span must start where the one before ended, so there is neither gap nor
            // overlap: after a span at 0 with length 4, the next has to start at 4.
            QCOMPARE(span.position, next); // the spans cover the text in order
            got << text.mid(span.position, span.length);
            next = span.position + span.length;
        }
        QCOMPARE(got, parts);
    }

    // The engine counts whole characters, while QString counts 16-bit units, so each character
    // outside the basic plane shifts later positions by one more unit.
    void utf16Position_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codePoints");
        QTest::addColumn<int>("utf16");
        // Five characters in seven units: a at 0, a pair at 1 and 2, b at 3, a pair at 4 and 5, c
        // at 6. Character 2 is therefore b at unit 3, and character 4 is c at unit 6.
        const QString smile = QString::fromUcs4(U"a\U0001F600b\U0001F600c");
        QTest::newRow("ASCII") << QStringLiteral("abc") << 2 << 2;
        QTest::newRow("accents are one unit") << QStringLiteral("àéïç") << 3 << 3;
        QTest::newRow("before a pair") << smile << 1 << 1;
        QTest::newRow("after a pair") << smile << 2 << 3;
        QTest::newRow("after two pairs") << smile << 4 << 6;
        // A count beyond the text stops at its length, 7, so the result can still be used as an
        // end position.
        QTest::newRow("past the end") << smile << 40 << 7;
        // A high surrogate without its partner counts as one character of one unit. Treating it as
        // half of a pair would swallow the "a" after it.
        QTest::newRow("lone high surrogate")
            << (QString(QChar(0xD83D)) + QStringLiteral("ab")) << 2 << 2;
    }

    void utf16Position()
    {
        QFETCH(QString, text);
        QFETCH(int, codePoints);
        QFETCH(int, utf16);
        QCOMPARE(EspeakEngine::utf16Position(text, codePoints), qsizetype(utf16));
    }

    // The expected sentences have no trailing blanks or line ends, unlike the spans from
    // sentences(): what is reported for showing covers only the visible text.
    void positionsFollowTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<QStringList>("words"); // heard in this order, among others
        QTest::newRow("accents") << QStringLiteral("Això és una prova. Què hi fa l'àvia?")
                                 << QStringList{u"Això és una prova."_s, u"Què hi fa l'àvia?"_s}
                                 << QStringList{u"Això"_s, u"és"_s, u"prova"_s, u"Què"_s, u"hi"_s};
        QTest::newRow("outside the basic plane")
            << QString::fromUcs4(U"Riu \U0001F600 amb \U0001D400 ganes. Després calla.")
            << QStringList{QString::fromUcs4(U"Riu \U0001F600 amb \U0001D400 ganes."),
                           u"Després calla."_s}
            << QStringList{u"Riu"_s, u"amb"_s, u"ganes"_s, u"Després"_s, u"calla"_s};
        // The lengths are given because the text contains a NUL, where a plain C string would end.
        // They count UTF-8 bytes, with the accented letter taking two: 43 for the whole text and
        // 14 for the middle sentence.
        QTest::newRow("CR LF and a NUL")
            << QString::fromUtf8("Primera l\xC3\xADnia.\r\nSegona\0 frase.\r\n\r\nTercera.", 43)
            << QStringList{QString::fromUtf8("Primera l\xC3\xADnia."),
                           QString::fromUtf8("Segona\0 frase.", 14), u"Tercera."_s}
            << QStringList{u"Primera"_s, QString::fromUtf8("l\xC3\xADnia"), u"Segona"_s, u"frase"_s,
                           u"Tercera"_s};
    }

    void positionsFollowTheText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sentences);
        QFETCH(QStringList, words);
        SpVoice voice;
        QStringList heardSentences, heardWords;
        // Starts below 0 so that a first word at position 0 counts as in order.
        int lastPosition = -1;
        bool inOrder = true;
        connect(&voice, &SpVoice::sentenceReached, this,
                [&](int, qsizetype position, qsizetype length) {
                    heardSentences << text.mid(position, length);
                });
        connect(&voice, &SpVoice::wordReached, this,
                [&](int, qsizetype position, qsizetype length) {
                    // An equal position is accepted, since only a step backwards would make a
                    // highlight jump back.
                    inOrder = inOrder && position >= lastPosition;
                    lastPosition = int(position);
                    heardWords << text.mid(position, length);
                });
        EndStreamLog log;
        log.attach(voice);
        QVERIFY(!speakToFile(voice, QStringLiteral("positions.wav"), text).isEmpty());
        // The sentence and word signals are delivered in the event loop too. Waiting for
        // endStream(), the last of them, ensures the lists are complete before they are compared.
        QTRY_COMPARE(log.streams.size(), 1);
        QCOMPARE(heardSentences, sentences);
        QVERIFY(inOrder);
        qsizetype from = 0;
        for (const QString &word : std::as_const(words)) {
            // Searches onward from the previous hit, so the expected words must come in this order
            // while others may stand between them. After a hit at index 3 the next search starts
            // at 4, so one report cannot serve for two words.
            const qsizetype at = heardWords.indexOf(word, from);
            QVERIFY2(at >= 0, qPrintable(word + QStringLiteral(" in ") + heardWords.join(u'|')));
            from = at + 1;
        }
    }

    void newRateFromTheNextSentence()
    {
        if (!speakersReachable())
            QSKIP("No sound server");
        const QString text = QStringLiteral("Bon dia. Com estàs avui, amic meu? Molt bé, "
                                            "gràcies per preguntar-ho. Fins demà al matí.");
        SpVoice voice;
        // The same text at the normal speed, into a file: its length in bytes.
        SpFileStream stream;
        stream.open(m_dir.filePath(QStringLiteral("normal-speed.wav")));
        voice.setAudioOutputStream(&stream);
        QSignalSpy fileEnd(&voice, &SpVoice::endStream);
        voice.speak(text, SpVoice::Synchronous);
        QTRY_COMPARE(fileEnd.size(), 1);
        // The second argument of endStream() is the stream's length in bytes, which serves as the
        // measure for the faster run below.
        const qint64 normalBytes = fileEnd.at(0).at(1).toLongLong();
        stream.close();
        voice.setAudioOutputStream(nullptr);

        // Created only after the file's signals have been delivered, so it counts the sentences of
        // the spoken run alone.
        QSignalSpy sentences(&voice, &SpVoice::sentenceReached);
        QSignalSpy ends(&voice, &SpVoice::endStream);
        voice.speak(text, SpVoice::Asynchronous);
        // Waits until the first sentence is being heard, so the change of rate comes in the middle
        // of the stream and not before it.
        QTRY_VERIFY_WITH_TIMEOUT(!sentences.isEmpty(), 3000);
        voice.setRate(10);
        // setRate() on its own leaves streams already handed over at their old rate, as
        // rateIsCapturedPerStream shows. This call passes the new rate on to the one being spoken.
        voice.applyToSpeakingStreams();
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, 15000);
        // Every sentence was still heard, the later ones faster.
        QCOMPARE(sentences.size(), 4);
        const qint64 bytes = ends.at(0).at(1).toLongLong();
        // With 300000 bytes at normal speed, the result must lie between 100000 and 225000. The
        // upper bound shows that the later sentences became faster. The lower one shows that none
        // was lost, since even the whole text at top speed would need about 175/450, or 39 per
        // cent.
        QVERIFY2(bytes < normalBytes * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2").arg(bytes).arg(normalBytes)));
        QVERIFY2(bytes > normalBytes / 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(bytes).arg(normalBytes)));
    }

    // To the speakers, a mark (a sentence or word shown) runs when the
    // samples written before it have been played, not when they went to the
    // sound server (up to a buffer's length earlier): for the first stream,
    // for one after a stop (the server drops what was buffered), and after
    // samples at another rate (the same bytes then last another time).
    void marksRunWhenPlayed_data()
    {
        // The column chooses what happens on the output before the measured stream: nothing, a
        // stream that is stopped halfway, or one second of sound that is still buffered.
        QTest::addColumn<QString>("before"); // what the output played first
        QTest::addColumn<int>("earlierRate");
        QTest::addColumn<int>("rate");
        QTest::newRow("first stream") << "" << 22050 << 22050;
        QTest::newRow("after a stop") << "stop" << 22050 << 22050;
        QTest::newRow("after 16 kHz") << "play" << 16000 << 22050;
        QTest::newRow("after 22 kHz") << "play" << 22050 << 16000;
    }

    void marksRunWhenPlayed()
    {
        QFETCH(QString, before);
        QFETCH(int, earlierRate);
        QFETCH(int, rate);
        if (!speakersReachable())
            QSKIP("No sound server");
        // Makes a 440 Hz sine well below full scale. The count of samples follows from the rate:
        // 20 ms at 22050 Hz are 441 samples.
        auto tone = [](int sampleRate, int ms) {
            std::vector<int16_t> samples(std::size_t(qint64(sampleRate) * ms / 1000));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(i) / sampleRate));
            return samples;
        };
        PulseOutput output(earlierRate);
        output.connect(2000);
        std::atomic<bool> abort{false};
        output.begin(earlierRate);
        if (before == QLatin1String("stop")) {
            // Short pieces, each followed by a mark, until a stop: the marks
            // of what was buffered and not yet played never run, and the
            // next stream starts where playback is.
            std::atomic<int> made{0};
            // Both counters are atomic because the writer thread, the callbacks and the test's own
            // thread use them at the same time.
            std::atomic<int> reached{0};
            const std::vector<int16_t> piece = tone(earlierRate, 20);
            std::thread writer([&] {
                while (output.write(piece.data(), int(piece.size()), abort)) {
                    ++made;
                    output.mark([&] { ++reached; });
                }
            });
            // More than 20 marks of 20 ms each means over 400 ms have been played, so the stop
            // comes in the middle of steady playback.
            QTRY_VERIFY_WITH_TIMEOUT(reached > 20, 5000);
            // The flag is raised before interrupt(), so the writer's loop ends instead of going on
            // to another piece. The thread is joined before finish(), and the flag is lowered last
            // because the measured stream uses it too and its writes would otherwise be refused.
            abort = true;
            output.interrupt();
            writer.join();
            output.finish(abort);
            abort = false;
            QTest::qWait(200);
            // At least two pieces, 40 ms of sound, must have been written but not played when the
            // stop came. Their marks must not have run.
            QVERIFY2(made - reached >= 2,
                     qPrintable(QStringLiteral("%1 of %2 marks reached").arg(reached).arg(made)));
            // Nothing of the stopped stream is left to run later.
            const int reachedAtStop = reached;
            QTest::qWait(200);
            QCOMPARE(int(reached), reachedAtStop);
        } else if (before == QLatin1String("play")) {
            // One second of sound is written and not waited for, so the next begin() meets samples
            // at another rate that are still to be played.
            const std::vector<int16_t> first = tone(earlierRate, 1000);
            QVERIFY(output.write(first.data(), int(first.size()), abort));
        }
        output.begin(rate);

        // Measured on the stream's own clock (bytes written, bytes the server
        // has played), so a busy machine changes nothing: a mark must run
        // once the samples before it are played, and before those after it
        // are.
        std::mutex mutex;
        // Negative, so it cannot be mistaken for a count of bytes; a mark that never ran is
        // recognised by it.
        constexpr int64_t NotRun = -2;
        std::vector<int64_t> madeAt(3, NotRun);
        std::vector<int64_t> playedAt(3, NotRun);
        // Notes how much had been written when the mark was made, and in the callback how much had
        // been played when it ran. k is captured by value because the callback runs after this
        // lambda has returned; the arrays are captured by reference and outlive finish(). The lock
        // is there because the callback may run on another thread.
        auto markAt = [&](int k) {
            madeAt[k] = output.writtenBytes();
            output.mark([&, k] {
                std::lock_guard lock(mutex);
                playedAt[k] = output.playedBytes();
            });
        };
        const std::vector<int16_t> one = tone(rate, 600);
        const std::vector<int16_t> two = tone(rate, 400);
        const std::vector<int16_t> three = tone(rate, 200);
        // Each mark is made just before the samples it belongs to, so mark 0 stands at the very
        // start, mark 1 at 600 ms and mark 2 at 1000 ms of a stream lasting 1200 ms.
        markAt(0);
        QVERIFY(output.write(one.data(), int(one.size()), abort));
        markAt(1);
        QVERIFY(output.write(two.data(), int(two.size()), abort));
        markAt(2);
        QVERIFY(output.write(three.data(), int(three.size()), abort));
        const int64_t end = output.writtenBytes();
        // Called with the flag down, so the stream plays to its end and the last marks have run
        // before the results are read.
        output.finish(abort);

        std::lock_guard lock(mutex);
        // In milliseconds of this stream from where its first mark was made.
        auto ms = [&](int64_t bytes) { return double(bytes - madeAt[0]) * 1000 / (2 * rate); };
        QString times = QStringLiteral("end at %1 ms;").arg(ms(end));
        for (int k = 0; k < 3; ++k)
            times += QStringLiteral(" mark %1 made at %2 ms, ran when %3 ms were played;")
                         .arg(k)
                         .arg(ms(madeAt[k]))
                         .arg(ms(playedAt[k]));
        qInfo("%s", qPrintable(times));
        QVERIFY2(madeAt[0] >= 0, qPrintable(times));
        // The samples written between the marks, as the stream counts them.
        QCOMPARE(madeAt[1] - madeAt[0], int64_t(2 * one.size()));
        QCOMPARE(madeAt[2] - madeAt[1], int64_t(2 * two.size()));
        QCOMPARE(end - madeAt[2], int64_t(2 * three.size()));
        // Mark k has to run before the samples after it are used up: mark 1 when more than 600 and
        // at most 1000 ms have been played, mark 2 between 1000 and 1200. A mark run as soon as
        // its samples went to the server would show a smaller count and fail.
        const int64_t next[] = {madeAt[1], madeAt[2], end};
        for (int k = 0; k < 3; ++k) {
            QVERIFY2(playedAt[k] != NotRun, qPrintable(times));
            QVERIFY2(playedAt[k] > madeAt[k], qPrintable(times));
            QVERIFY2(playedAt[k] <= next[k], qPrintable(times));
        }
    }

    void readsAloudIntoSink()
    {
        if (!speakersReachable())
            QSKIP("No sound server");
        SpVoice voice;
        EndStreamLog log;
        log.attach(voice);
        SinkRecorder recorder(22050);
        QVERIFY(recorder.start());
        // Remembers how much was recorded before speaking, so that only sound arriving later
        // counts as the voice.
        const qsizetype before = recorder.samples();
        voice.speak(CatalanSentence, SpVoice::Asynchronous);
        QVERIFY(recorder.waitForSound(before, 3000));
        QVERIFY(voice.waitUntilDone(15000));
        QTRY_COMPARE(log.streams.size(), 1);
        QCOMPARE(log.statusSeen, QStringList{QStringLiteral("0")});
    }

    void skipStopsReadingAloud()
    {
        if (!speakersReachable())
            QSKIP("No sound server");
        SpVoice voice;
        EndStreamLog log;
        log.attach(voice);
        SinkRecorder recorder(22050);
        QVERIFY(recorder.start());
        // Two long streams, so the skip has to silence the one being heard and also keep the
        // queued one from starting.
        voice.speak(repeated(40), SpVoice::Asynchronous);
        voice.speak(repeated(40), SpVoice::Asynchronous);
        QVERIFY(recorder.waitForSound(recorder.samples(), 3000));
        QTest::qWait(300);
        QElapsedTimer timer;
        timer.start();
        voice.skipSentences(2147483647);
        // Both ends must be reported within a second, which is only possible if the buffered sound
        // is dropped rather than played out.
        QTRY_COMPARE_WITH_TIMEOUT(log.streams.size(), 2, 1000);
        qInfo("endStream %lld ms after skipSentences", qint64(timer.elapsed()));
        // Nothing more is heard once the stream has ended (allowing for the
        // recorder's own delay).
        QTest::qWait(200);
        recorder.poll();
        const qsizetype after = recorder.samples();
        QTest::qWait(400);
        recorder.poll();
        // The recorder must have gone on taking in samples. Without this check the silence below
        // could simply mean that nothing was recorded.
        QVERIFY(recorder.samples() > after);
        QCOMPARE(recorder.peak(after), 0);
    }

    void noSoundServer()
    {
        const QByteArray saved = qgetenv("PULSE_SERVER");
        // Kept apart from the saved value, because qgetenv() returns an empty array both for an
        // unset variable and for an empty one.
        const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        // Points at a socket that does not exist, so the connection fails at once and the user's
        // real server is not involved.
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") +
                                                  m_dir.filePath(QStringLiteral("dead"))));
        SpVoice voice;
        EndStreamLog log;
        log.attach(voice);
        QElapsedTimer timer;
        timer.start();
        QString message;
        try {
            voice.speak(CatalanSentence, SpVoice::Asynchronous);
        } catch (const SpeechError &e) {
            message = QString::fromStdString(e.what());
        }
        const qint64 took = timer.elapsed();
        // Put back before the first check, because a failing QVERIFY leaves the function and later
        // tests would then inherit the dead address.
        if (hadServer)
            qputenv("PULSE_SERVER", saved);
        else
            qunsetenv("PULSE_SERVER");
        QVERIFY2(message.contains(QLatin1String("PulseAudio")), qPrintable(message));
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
        // The refused text must leave nothing behind: no stream waiting, and no endStream() in the
        // 200 ms that follow.
        QVERIFY(voice.waitUntilDone(0));
        QTest::qWait(200);
        QVERIFY(log.streams.isEmpty());

        // The voice still speaks into files, and its next stream ends once.
        const QString path =
            speakToFile(voice, QStringLiteral("after-failure.wav"), CatalanSentence);
        QVERIFY(readWav(path).ok);
        // Exactly one end, that of the file, so the refused speak() has not added a late one of
        // its own.
        QTRY_COMPARE(log.streams.size(), 1);
    }

    // A server that takes the connection and never answers: reading aloud
    // gives up within 3 seconds with a message, instead of waiting for ever.
    void silentSoundServer()
    {
        SilentServer server(m_dir.filePath(QStringLiteral("silent")));
        QVERIFY(server.ok());
        const QByteArray saved = qgetenv("PULSE_SERVER");
        const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + server.path()));
        SpVoice voice;
        QElapsedTimer timer;
        timer.start();
        QString message;
        try {
            voice.speak(CatalanSentence, SpVoice::Asynchronous);
        } catch (const SpeechError &e) {
            message = QString::fromStdString(e.what());
        }
        const qint64 took = timer.elapsed();
        if (hadServer)
            qputenv("PULSE_SERVER", saved);
        else
            qunsetenv("PULSE_SERVER");
        // Shows that the client did connect, so the error below comes from waiting for an answer
        // and not from a refused connection, which noSoundServer covers.
        QVERIFY2(server.wasConnected(), "the client never reached the server");
        // Compared in full because the reason in brackets is what tells a silent server from an
        // absent one.
        QCOMPARE(message, QStringLiteral("Cannot read aloud: the sound server (PulseAudio) cannot "
                                         "be reached (timed out)."));
        QVERIFY2(took < 3000, qPrintable(QString::number(took)));
    }
};

// Creates a QCoreApplication without any GUI, which is enough for the event loop the queued
// signals need. The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestSpVoice)
#include "tst_spvoice.moc"
