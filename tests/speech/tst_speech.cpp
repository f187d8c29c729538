// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profilestrings.h"
#include "platform/settings.h"
#include "platform/systemerror.h"
#include "speech/espeakengine.h"
#include "speech/pulseoutput.h"
#include "speech/readaloud.h"
#include "speech/speaktofile.h"
#include "speech/voices.h"
#include "support/silentserver.h"
#include "support/sinkrecorder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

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

// The constant holds two sentences, so a text repeated three times has six. The tests on length
// depend on its being long enough for more than two seconds of speech.
const QString CatalanSentence =
    QStringLiteral("Bon dia. Avui llegirem un capítol del llibre, a poc a poc i amb calma.");

const QString StatusSection = QStringLiteral("SAPI 5.1 MIRSOLA");
const QString StatusKey = QStringLiteral("STATUS");

// The copies are joined by one blank, with none at the end. In a text of two copies the character
// at index CatalanSentence.size() is therefore that blank, which the test with the NUL character
// overwrites.
QString repeated(int sentences)
{
    QStringList parts;
    for (int i = 0; i < sentences; ++i)
        parts << CatalanSentence;
    return parts.join(QLatin1Char(' '));
}

// What the tests need from a WAV header. A file that cannot be opened leaves ok false and the
// numbers at 0, and seconds() then gives 0 instead of dividing by a zero rate.
struct WavInfo
{
    bool ok = false;
    int rate = 0;
    int channels = 0;
    sf_count_t frames = 0;
    int format = 0;
    double seconds() const { return rate ? double(frames) / rate : 0; }
};

WavInfo readWav(const QString &path)
{
    // libsndfile wants the format field at zero before it opens a file for reading, hence the
    // braces.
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

QString readStatus()
{
    // The default text differs from both "0" and "1", so a missing entry cannot pass for a flag
    // that was set or cleared.
    return ProfileStrings::read(QString::fromLatin1(StatusFile), StatusSection, StatusKey,
                                QStringLiteral("<missing>"));
}

VoiceToken firstVoice()
{
    // If the voices cannot be listed, or there are none, this gives a default VoiceToken with no
    // crash on an empty list; the test that uses it then fails on its own checks.
    return installedVoices().valueOr({}).value(0);
}

// Every sample of a 16-bit mono WAV file.
std::vector<int16_t> readSamples(const QString &path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<int16_t> samples(std::size_t(info.frames));
    // The buffer is sized from the header and then cut to what was really read, so a file shorter
    // than its header says does not end in made-up zeros. The count is in samples, which equals
    // frames only for a mono file.
    samples.resize(std::size_t(sf_read_short(f, samples.data(), info.frames)));
    sf_close(f);
    return samples;
}

// Loudest sample in [from, to).
int peakOf(const std::vector<int16_t> &samples, qint64 from, qint64 to)
{
    int peak = 0;
    // The range is clipped to the samples there are, so callers may ask for a window that starts
    // before 0 or ends past the file. An empty window gives 0, the same as silence.
    for (qint64 i = std::max<qint64>(from, 0); i < std::min<qint64>(to, qint64(samples.size()));
         ++i)
        peak = std::max(peak, std::abs(int(samples[std::size_t(i)])));
    return peak;
}

// Records every finished() of a job or reading with the status flag as the
// handler saw it, and the thread it ran on.
struct EndLog
{
    int count = 0;
    QStringList statusSeen;
    QList<QThread *> threads;

    // Works for a file job and for a reading alike, as both have a finished() signal. The handler
    // keeps a pointer to this log, which must stay in place while the source can still emit. The
    // source is also the context object, so the handler runs in the source's thread and ends with
    // its life.
    template <typename Source> void attach(Source &source)
    {
        QObject::connect(&source, &Source::finished, &source, [this] {
            ++count;
            statusSeen << readStatus();
            threads << QThread::currentThread();
        });
    }
};

// Several tests count on exactly four sentences here, none of them long enough to be cut at the
// limit of 2000 characters they use.
const QString FourSentences = QStringLiteral("Bon dia a tothom. Avui fa sol i calor a la ciutat. "
                                             "La plaça és plena de gent. Demà plourà molt.");

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private:
    // One folder serves all tests and goes away with the test object. Files stay from one test to
    // the next, so a test that checks for a missing file needs a name of its own or has to remove
    // the file first.
    QTemporaryDir m_dir;

    Result<RenderedAudio> render(const QString &name, const QString &text, int rate = 0,
                                 const QString &voiceId = QString())
    {
        // The job lives only for this call. run() comes back when the job is done, so the result
        // is complete and the file, if there is one, can be read at once.
        SpeakToFileJob job(m_dir.filePath(name), text,
                           voiceId.isEmpty() ? firstVoice().id : voiceId, rate);
        return job.run();
    }

    // Speaks text into a new WAV file and returns its path.
    QString speakToFile(const QString &name, const QString &text, int rate = 0,
                        const QString &voiceId = QString())
    {
        // A failure is logged and gives an empty path. readWav() cannot open that and returns ok
        // as false, so callers notice the failure without looking at the result here.
        const Result<RenderedAudio> audio = render(name, text, rate, voiceId);
        if (!audio)
            qWarning("%s", qPrintable(audio.error()));
        return audio ? audio->path : QString();
    }

    // Speakers are needed for some tests; without a sound server they are
    // skipped, but never under the test harness, which starts one.
    bool speakersReachable()
    {
        // The probe reads an empty text: it goes through the whole start and end of a reading but
        // has nothing to speak.
        ReadAloud reader;
        QSignalSpy failed(&reader, &ReadAloud::failed);
        QSignalSpy finished(&reader, &ReadAloud::finished);
        reader.start(QString(), firstVoice(), 0);
        // An unreachable server is reported from within start(), so the spy is looked at first;
        // waiting for finished() would then cost the full 15 seconds for nothing.
        if (failed.isEmpty() && !finished.wait(15000))
            return false;
        // Looked at again because the failure may also have come while the event loop ran in the
        // wait above.
        if (!failed.isEmpty()) {
            if (qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
                qFatal("The test sound server cannot be reached: %s",
                       qPrintable(failed.first().first().toString()));
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Profile files written by the tests, such as the status flag and the pauses, go under the
        // temporary folder and leave the user's own settings alone. It has to be set before the
        // first test reads or writes any.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }

    void voicesCatalanAndSpanishFirst()
    {
        const Result<QList<VoiceToken>> voices = installedVoices();
        QVERIFY2(voices, qPrintable(voices.error()));
        const QList<VoiceToken> first = *voices;
        QVERIFY(first.size() > 10);
        QCOMPARE(first.at(0).language, QStringLiteral("ca"));
        QCOMPARE(first.at(0).description, QStringLiteral("Catalan (ca)"));
        // Spanish voices follow Catalan ones, and no other language comes
        // before the last of them.
        qsizetype lastSpanish = -1;
        // -1 stands for not found. The last check compares this with the last Spanish voice, so it
        // fails as well when the engine lists no voice in another language.
        qsizetype firstOther = -1;
        QSet<QString> descriptions;
        for (qsizetype i = 0; i < first.size(); ++i) {
            const QString lang = first.at(i).language;
            const bool ours = lang == QLatin1String("ca") || lang.startsWith(QLatin1String("es"));
            if (lang.startsWith(QLatin1String("es")))
                lastSpanish = i;
            if (!ours && firstOther < 0)
                firstOther = i;
            // The description is what tells voices apart in a list, so two equal ones would leave
            // a choice between entries that look the same.
            QVERIFY2(!descriptions.contains(first.at(i).description),
                     qPrintable(first.at(i).description));
            descriptions.insert(first.at(i).description);
            QVERIFY(!first.at(i).id.isEmpty());
        }
        QVERIFY(lastSpanish > 0);
        QVERIFY(firstOther > lastSpanish);
        // eSpeak NG's voices all speak at its one rate.
        const Result<int> rate = voiceSampleRate(first.at(0).id);
        QVERIFY(rate);
        QCOMPARE(*rate, 22050);
    }

    void voiceList_data()
    {
        QTest::addColumn<QStringList>("engine"); // name|language|id, in the engine's order
        QTest::addColumn<QStringList>("listed"); // id = description
        // The Latin American voice comes before the one of Spain because the engine gave them in
        // that order: the sorting moves languages but keeps the order within each group.
        // Underscores in names turn into blanks.
        QTest::newRow("ours first, then engine order")
            << QStringList{u"German|de|gmw/de"_s, u"Spanish_(Latin_America)|es-419|roa/es-419"_s,
                           u"Afrikaans|af|gmw/af"_s, u"Catalan|ca|roa/ca"_s,
                           u"Spanish_(Spain)|es|roa/es"_s}
            << QStringList{u"roa/ca = Catalan (ca)"_s,
                           u"roa/es-419 = Spanish (Latin America) (es-419)"_s,
                           u"roa/es = Spanish (Spain) (es)"_s, u"gmw/de = German (de)"_s,
                           u"gmw/af = Afrikaans (af)"_s};
        // The first voice of a name and language keeps the short description. Later ones get their
        // id added, which is what makes them differ.
        QTest::newRow("same name and language")
            << QStringList{u"Catalan|ca|roa/ca"_s, u"Catalan|ca|mb/mb-ca1"_s,
                           u"Catalan|ca|other/ca"_s}
            << QStringList{u"roa/ca = Catalan (ca)"_s, u"mb/mb-ca1 = Catalan (ca, mb/mb-ca1)"_s,
                           u"other/ca = Catalan (ca, other/ca)"_s};
        // None of these is Catalan or Spanish, so the engine's order has to come out unchanged.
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
            // The rows are written as name, language, id, but a VoiceToken takes id, description,
            // language, hence the order 2, 0, 1.
            voices.append(VoiceToken{f[2], f[0], f[1]});
        }
        QStringList result;
        for (const VoiceToken &token : EspeakEngine::voiceList(voices))
            result << token.id + QStringLiteral(" = ") + token.description;
        QCOMPARE(result, listed);
    }

    void speaksCatalanIntoWav()
    {
        const Result<RenderedAudio> shortAudio =
            render(QStringLiteral("short.wav"), CatalanSentence);
        QVERIFY2(shortAudio, qPrintable(shortAudio.error()));
        const QString shortPath = shortAudio->path;
        const QString longPath = speakToFile(QStringLiteral("long.wav"), repeated(3));
        const WavInfo shortWav = readWav(shortPath);
        const WavInfo longWav = readWav(longPath);
        QVERIFY(shortWav.ok);
        QVERIFY(longWav.ok);
        QCOMPARE(shortWav.channels, 1);
        QCOMPARE(shortWav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        QVERIFY2(shortWav.seconds() > 2.0, qPrintable(QString::number(shortWav.seconds())));
        // Three times the text should last about three times as long. The factor 2.5 leaves room
        // for silence at the ends that does not grow with the text.
        QVERIFY(longWav.seconds() > shortWav.seconds() * 2.5);
        // The job's account of the file is the file's.
        QCOMPARE(shortAudio->path, m_dir.filePath(QStringLiteral("short.wav")));
        QCOMPARE(shortAudio->sampleRate, shortWav.rate);
        QCOMPARE(shortAudio->samples, qint64(shortWav.frames));

        // An independent reader agrees.
        QProcess soxi;
        soxi.start(QStringLiteral("soxi"), {QStringLiteral("-D"), longPath});
        // soxi is an extra check. Where it is not installed the process does not start and the
        // comparison is left out without failing the test.
        if (soxi.waitForStarted(3000)) {
            QVERIFY(soxi.waitForFinished(10000));
            QCOMPARE(soxi.exitCode(), 0);
            QVERIFY(qAbs(soxi.readAllStandardOutput().trimmed().toDouble() - longWav.seconds()) <
                    0.01);
        }
    }

    void rateChangesDuration()
    {
        // The same sentence is spoken at both ends of the scale and in the middle, so the
        // differences in length come from the speed alone.
        const WavInfo slow = readWav(speakToFile(QStringLiteral("slow.wav"), CatalanSentence, -10));
        const WavInfo normal =
            readWav(speakToFile(QStringLiteral("normal.wav"), CatalanSentence, 0));
        const WavInfo fast = readWav(speakToFile(QStringLiteral("fast.wav"), CatalanSentence, 10));
        QVERIFY(slow.ok && normal.ok && fast.ok);
        QVERIFY2(slow.seconds() > normal.seconds() * 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(slow.seconds()).arg(normal.seconds())));
        QVERIFY2(normal.seconds() > fast.seconds() * 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(normal.seconds()).arg(fast.seconds())));
        // Out of range is held at the limit.
        const WavInfo beyond =
            readWav(speakToFile(QStringLiteral("beyond.wav"), CatalanSentence, 25));
        // A fiftieth, or 2 %, is allowed between the runs. A rate of 25 that was not held at 10
        // would come out clearly shorter, or fail.
        QVERIFY2(qAbs(beyond.frames - fast.frames) < fast.frames / 50,
                 qPrintable(QStringLiteral("%1 %2").arg(beyond.frames).arg(fast.frames)));
    }

    // Every position of the speed slider is a speed of its own, within the
    // range eSpeak NG speaks, with 0 at its normal speed.
    void speedScale()
    {
        QCOMPARE(EspeakEngine::wordsPerMinute(-10), 80);
        QCOMPARE(EspeakEngine::wordsPerMinute(0), 175);
        QCOMPARE(EspeakEngine::wordsPerMinute(10), 450);
        // Strictly rising over all 20 steps. Rounding that gave two neighbours the same number of
        // words per minute would make one slider position useless.
        for (int rate = -9; rate <= 10; ++rate)
            QVERIFY2(EspeakEngine::wordsPerMinute(rate) > EspeakEngine::wordsPerMinute(rate - 1),
                     qPrintable(QString::number(rate)));
    }

    // Neighbouring positions sound different, the ends included.
    void neighbouringSpeedsDiffer_data()
    {
        QTest::addColumn<int>("slower");
        // The rows take both ends of the scale, where a limit on the speed would make neighbours
        // equal, and one step from the middle.
        QTest::newRow("-10 and -9") << -10;
        QTest::newRow("-9 and -8") << -9;
        QTest::newRow("0 and 1") << 0;
        QTest::newRow("9 and 10") << 9;
    }

    void neighbouringSpeedsDiffer()
    {
        QFETCH(int, slower);
        const WavInfo slow =
            readWav(speakToFile(QStringLiteral("slower.wav"), CatalanSentence, slower));
        const WavInfo fast =
            readWav(speakToFile(QStringLiteral("faster.wav"), CatalanSentence, slower + 1));
        QVERIFY(slow.ok && fast.ok);
        // 3 % is more than the runs differ by chance but less than one step of the speed scale, so
        // it shows that the engine really took the step.
        QVERIFY2(slow.seconds() > fast.seconds() * 1.03,
                 qPrintable(QStringLiteral("%1 %2").arg(slow.seconds()).arg(fast.seconds())));
    }

    void rateIsCapturedPerJob()
    {
        // Jobs queued together each speak at their own speed.
        const QString slowPath = m_dir.filePath(QStringLiteral("queued-slow.wav"));
        const QString fastPath = m_dir.filePath(QStringLiteral("queued-fast.wav"));
        SpeakToFileJob slow(slowPath, CatalanSentence, firstVoice().id, -10);
        SpeakToFileJob fast(fastPath, CatalanSentence, firstVoice().id, 10);
        QSignalSpy slowDone(&slow, &SpeakToFileJob::finished);
        QSignalSpy fastDone(&fast, &SpeakToFileJob::finished);
        // Both jobs are started before either has been heard to finish. Had the rate been kept in
        // one shared place, the second start would change the speed of the first job too.
        slow.start();
        fast.start();
        QTRY_COMPARE_WITH_TIMEOUT(slowDone.size() + fastDone.size(), 2, 30000);
        QVERIFY(slow.result() && fast.result());
        // A third run at the same speed, with nothing else queued, gives the length the fast job
        // has to match within 2 %.
        const WavInfo alone =
            readWav(speakToFile(QStringLiteral("fast-alone.wav"), CatalanSentence, 10));
        const WavInfo queued = readWav(fastPath);
        QVERIFY2(qAbs(queued.frames - alone.frames) < alone.frames / 50,
                 qPrintable(QStringLiteral("%1 %2").arg(queued.frames).arg(alone.frames)));
        // The slow job must keep its own speed as well. 80 against 450 words per minute makes it
        // several times longer, so twice is a wide margin.
        QVERIFY(readWav(slowPath).frames > alone.frames * 2);
    }

    void voiceIsUsed()
    {
        const QString catalan = speakToFile(QStringLiteral("ca.wav"), CatalanSentence);
        VoiceToken english;
        const QList<VoiceToken> voices = installedVoices().valueOr({});
        for (const VoiceToken &token : voices) {
            if (token.language == QLatin1String("en-us"))
                english = token;
        }
        // Without this check an English voice that is not installed would give an empty id, and
        // render() takes an empty id to mean the first voice, which is the Catalan one.
        QVERIFY(!english.isNull());
        const QString other = speakToFile(QStringLiteral("en.wav"), CatalanSentence, 0, english.id);
        // The same text at the same speed, so a different number of frames can only come from the
        // other voice.
        QVERIFY(readWav(catalan).frames != readWav(other).frames);
        // An unknown voice has to be an error that names its id. Falling back to another voice
        // would leave a file here, which the last check rules out.
        const Result<RenderedAudio> unknown =
            render(QStringLiteral("unknown.wav"), CatalanSentence, 0, u"none/such"_s);
        QVERIFY(!unknown);
        QVERIFY2(unknown.error().contains(QLatin1String("none/such")), qPrintable(unknown.error()));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("unknown.wav"))));
    }

    void finishedOncePerJob_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("spoken to the end") << CatalanSentence << false;
        QTest::newRow("empty text") << QString() << false;
        QTest::newRow("cancelled in the middle") << repeated(300) << true;
    }

    void finishedOncePerJob()
    {
        QFETCH(QString, text);
        QFETCH(bool, cancel);
        // The flag is set to "1" beforehand, so the "0" that the handler sees must have been
        // written by the job, and before finished() was delivered.
        QVERIFY(ProfileStrings::write(QString::fromLatin1(StatusFile), StatusSection, StatusKey,
                                      QStringLiteral("1")));
        const QString path = m_dir.filePath(QStringLiteral("finished.wav"));
        // The three rows share this name, and the file of an earlier row would spoil the check
        // that a cancelled job leaves none.
        QFile::remove(path);
        SpeakToFileJob job(path, text, firstVoice().id, 0);
        EndLog log;
        log.attach(job);
        job.start();
        QVERIFY(job.isRunning());
        if (cancel) {
            // 300 copies of the text take longer than this to speak, so the cancel comes while the
            // job is at work. The event loop turns meanwhile, and the job must still not have
            // ended.
            QTest::qWait(300);
            job.cancel();
        }
        // Neither start() nor cancel() may emit finished() from within the call, even for an empty
        // text, so a caller can still set itself up after either of them.
        QCOMPARE(log.count, 0); // delivered through the event loop only
        QTRY_COMPARE_WITH_TIMEOUT(log.count, 1, 60000);
        // The wait gives a second finished(), from the cancel as well as from the end of speech,
        // the time to arrive and be counted.
        QTest::qWait(100);
        QCOMPARE(log.count, 1);
        QCOMPARE(log.statusSeen, QStringList{QStringLiteral("0")});
        QCOMPARE(log.threads.at(0), QThread::currentThread());
        QVERIFY(!job.isRunning());
        QCOMPARE(job.result().ok(), !cancel);
        QCOMPARE(job.isCancelled(), cancel);
        // A cancelled job leaves nothing under the name, nor beside it.
        QCOMPARE(QFile::exists(path), !cancel);
        // The pattern is open at both ends and hidden files are listed too, so a temporary file
        // beside the target would be found whatever is put before or after the name.
        QCOMPARE(QDir(m_dir.path())
                     .entryList({QStringLiteral("*finished.wav*")}, QDir::Files | QDir::Hidden),
                 cancel ? QStringList() : QStringList{QStringLiteral("finished.wav")});
        if (!cancel)
            QVERIFY(readWav(path).ok);
    }

    // A cancel that comes once the speech thread has completed the file, but
    // before the job has heard of it, still leaves no file.
    void cancelAsTheFileIsCompleted()
    {
        const QString path = m_dir.filePath(QStringLiteral("late-cancel.wav"));
        SpeakToFileJob job(path, CatalanSentence, firstVoice().id, 0);
        QSignalSpy finished(&job, &SpeakToFileJob::finished);
        job.start();
        // Without turning the event loop, so that the end stays unheard.
        QDeadlineTimer deadline(30000);
        // The file appears under its name once the speech thread has completed it. Sleeping
        // without events leaves the news of that waiting in the queue, which is the moment this
        // test needs.
        while (!QFile::exists(path) && !deadline.hasExpired())
            QThread::msleep(5);
        QVERIFY(QFile::exists(path));
        QVERIFY(finished.isEmpty());
        // The job has not heard of its end yet, so the cancel has to win: the result becomes a
        // failure and the file already in place is removed.
        job.cancel();
        QVERIFY(finished.wait(5000));
        QVERIFY(!job.result());
        QVERIFY(job.isCancelled());
        QVERIFY(!QFile::exists(path));
    }

    void cancelDropsQueuedJobs()
    {
        const QString longText = repeated(300);
        std::vector<std::unique_ptr<SpeakToFileJob>> jobs;
        EndLog log;
        for (int i = 0; i < 3; ++i) {
            // Each job is held by pointer because a QObject can be neither copied nor moved, which
            // a growing vector of jobs would need. The addresses that the signal connections use
            // stay the same too.
            jobs.push_back(std::make_unique<SpeakToFileJob>(
                m_dir.filePath(QStringLiteral("queued%1.wav").arg(i)), longText, firstVoice().id,
                0));
            log.attach(*jobs.back());
            jobs.back()->start();
        }
        QTest::qWait(200);
        for (const auto &job : jobs) {
            // Jobs still waiting for their turn count as running, just like the one being spoken.
            QVERIFY(job->isRunning());
            job->cancel();
        }
        // Each of the three gives its own finished(), also those whose speech had not begun.
        QTRY_COMPARE_WITH_TIMEOUT(log.count, 3, 10000);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!jobs[std::size_t(i)]->result());
            QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("queued%1.wav").arg(i))));
        }
    }

    void runWaitsTillDone()
    {
        SpeakToFileJob job(m_dir.filePath(QStringLiteral("sync.wav")), repeated(5), firstVoice().id,
                           0);
        // No event loop is run by the test itself: run() alone has to bring the job to its end,
        // and isRunning() must be false as soon as it returns.
        const Result<RenderedAudio> audio = job.run();
        QVERIFY2(audio, qPrintable(audio.error()));
        QVERIFY(!job.isRunning());
        QVERIFY(readWav(m_dir.filePath(QStringLiteral("sync.wav"))).seconds() > 10);
    }

    void replacesOnlyWhenComplete()
    {
        const QString path = m_dir.filePath(QStringLiteral("replace.wav"));
        {
            // The inner block closes the file, so the old content is on disk before the job
            // starts.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file");
        }
        SpeakToFileJob job(path, repeated(20), firstVoice().id, 0);
        QSignalSpy finished(&job, &SpeakToFileJob::finished);
        job.start();
        // Until the job is done the older file is untouched: a failure now
        // loses nothing.
        {
            // This follows start() at once, while forty sentences are still to be spoken. Finding
            // the old bytes shows that the new sound is being collected elsewhere and not written
            // over the file.
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("an older file"));
        }
        QVERIFY(finished.wait(60000));
        QVERIFY(job.result());
        QVERIFY(readWav(path).seconds() > 20);
        // Afterwards just the one name is left: whatever was used to collect the sound has been
        // moved into place or removed.
        QCOMPARE(QDir(m_dir.path())
                     .entryList({QStringLiteral("*replace.wav*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("replace.wav")});
    }

    void destroyedWhileSpeaking()
    {
        const QString path = m_dir.filePath(QStringLiteral("dropped.wav"));
        {
            // The job goes out of scope while it is being spoken, so its destructor has to end the
            // work and leave no file behind. Nobody waits for finished() here.
            SpeakToFileJob job(path, repeated(300), firstVoice().id, 0);
            job.start();
            QTest::qWait(200);
            QVERIFY(job.isRunning());
        }
        // The speech thread goes on with the next job.
        QVERIFY(!QFile::exists(path));
        // A speech thread that was stuck, or that still used the destroyed job, would show here,
        // since this text has to be spoken after it.
        QVERIFY(readWav(speakToFile(QStringLiteral("after-drop.wav"), CatalanSentence)).ok);
    }

    void impossiblePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        // Each row gives the system error its path must lead to: a parent that does not exist, a
        // parent that is a plain file, and a target that is a folder.
        QTest::newRow("missing folder") << QStringLiteral("no-such-folder/x.wav") << ENOENT;
        QTest::newRow("inside a file") << QStringLiteral("plain.txt/x.wav") << ENOTDIR;
        QTest::newRow("a folder") << QStringLiteral("a-folder") << EISDIR;
    }

    void impossiblePath()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        // The setup runs again for each row. mkpath() succeeds for a folder that is already there,
        // and opening the plain file for writing just empties it.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("a-folder")));
        QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        const Result<RenderedAudio> audio = render(path, CatalanSentence);
        QVERIFY(!audio);
        const QString message = audio.error();
        // The message has to carry both the system's own text for the error and the full path, so
        // a user can tell what went wrong and where.
        QVERIFY2(message.contains(systemErrorText(error)), qPrintable(message));
        QVERIFY2(message.contains(m_dir.filePath(path)), qPrintable(message));
    }

    void bookDoesNotBlock()
    {
        // About 2 MB of text: start() returns while it is still being spoken,
        // and the event loop turns meanwhile.
        SpeakToFileJob job(m_dir.filePath(QStringLiteral("book.wav")), repeated(30000),
                           firstVoice().id, 0);
        EndLog log;
        log.attach(job);
        job.start();
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start(10);
        // The loop turns while the book is spoken: its timer fires again
        // and again, and the job, hours of speech, still runs.
        QTRY_VERIFY_WITH_TIMEOUT(ticks > 5, 60000);
        QVERIFY(job.isRunning());
        job.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(log.count, 1, 10000);
    }

    void nulCharacterDoesNotEndText()
    {
        const WavInfo plain = readWav(speakToFile(QStringLiteral("plain.wav"), repeated(2)));
        QString withNul = repeated(2);
        // This index is the blank between the two copies, so the NUL sits in the middle of the
        // text.
        withNul[CatalanSentence.size()] = QChar(0);
        const WavInfo nul = readWav(speakToFile(QStringLiteral("nul.wav"), withNul));
        // Text that ended at the NUL would give about half the sound. With 0.9 the second half
        // must have been spoken, while the changed pause between the copies is allowed.
        QVERIFY2(nul.seconds() > plain.seconds() * 0.9,
                 qPrintable(QStringLiteral("%1 %2").arg(nul.seconds()).arg(plain.seconds())));
    }

    // A start of the engine that fails is reported, not fatal. Runs in a
    // child process, since this one has its engine started already.
    void engineStartFailure()
    {
        QTemporaryDir data;
        // The data folder exists but is empty, so the engine finds the place it is told to look in
        // and nothing to load there.
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("espeak-ng-data")));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ESPEAK_DATA_PATH"), data.path());
        // This variable marks the child. Without it the child's test function skips itself, as it
        // does in an ordinary run of the whole program.
        env.insert(QStringLiteral("VELTRANO_SPEECH_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // The program runs itself with a single test function, so nothing has started the engine
        // in that process before.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("engineStartFailureChild")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(child.exitCode() == 0, out.constData());
        // A skipped test also ends with exit code 0, so the line that reports the pass is looked
        // for as well.
        QVERIFY2(out.contains("PASS   : TestSpeech::engineStartFailureChild()"), out.constData());
    }

    void engineStartFailureChild()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_SPEECH_CHILD"))
            QSKIP("Run by engineStartFailure in a child process");
        const Result<QList<VoiceToken>> none = installedVoices();
        QVERIFY(!none);
        QVERIFY2(none.error().contains(QLatin1String("eSpeak NG")), qPrintable(none.error()));
        const QString path = m_dir.filePath(QStringLiteral("never.wav"));
        // The voice id is written out because the list of voices cannot be had here; with an empty
        // id, render() would ask for the first voice.
        const Result<RenderedAudio> audio =
            render(QStringLiteral("never.wav"), CatalanSentence, 0, u"roa/ca"_s);
        QVERIFY(!audio);
        QVERIFY2(audio.error().contains(QLatin1String("eSpeak NG")), qPrintable(audio.error()));
        QVERIFY(!QFile::exists(path));
        ReadAloud reader;
        QSignalSpy failed(&reader, &ReadAloud::failed);
        QSignalSpy finished(&reader, &ReadAloud::finished);
        // The token is built by hand for the same reason. The failure must be reported from within
        // start(), so the spy is read straight after it, and as no reading began there must be no
        // finished() either.
        reader.start(CatalanSentence, VoiceToken{u"roa/ca"_s, u"Catalan (ca)"_s, u"ca"_s}, 0);
        QCOMPARE(failed.size(), 1);
        QVERIFY(!reader.isReading());
        QVERIFY(finished.isEmpty());
        // With the data back, the engine starts.
        qunsetenv("ESPEAK_DATA_PATH");
        // A failed start must not be remembered for good: the same process tries again and now
        // gets its voices.
        QVERIFY(!installedVoices().valueOr({}).isEmpty());
    }

    void sentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("one sentence") << QStringLiteral("Hola.") << 100 << QStringList{u"Hola."_s};
        QTest::newRow("ends of sentences")
            << QStringLiteral("Un. Dos! Tres? Quatre\u2026 Cinc") << 100
            << QStringList{u"Un. "_s, u"Dos! "_s, u"Tres? "_s, u"Quatre\u2026 "_s, u"Cinc"_s};
        QTest::newRow("closing quotes stay with their sentence")
            << QStringLiteral("Va dir: \u00ABVine.\u00BB I va venir.") << 100
            << QStringList{u"Va dir: \u00ABVine.\u00BB "_s, u"I va venir."_s};
        QTest::newRow("no blank after the stop") << QStringLiteral("Val 3.5 euros.Ara no.") << 100
                                                 << QStringList{u"Val 3.5 euros.Ara no."_s};
        QTest::newRow("line ends: one goes on, a blank line cuts")
            << QStringLiteral("Títol\r\nsegueix\r\n\r\nNou paràgraf") << 100
            << QStringList{u"Títol\r\nsegueix\r\n\r\n"_s, u"Nou paràgraf"_s};
        QTest::newRow("line end after a stop")
            << QStringLiteral("Un.\r\nDos.") << 100 << QStringList{u"Un.\r\n"_s, u"Dos."_s};
        QTest::newRow("too long: cut at a blank")
            << QStringLiteral("abcdef ghijk lmnop") << 10
            << QStringList{u"abcdef "_s, u"ghijk "_s, u"lmnop"_s};
        // A character outside the basic plane is never cut in two.
        QTest::newRow("too long: surrogate pair kept whole")
            << (QStringLiteral("abcd") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("ef"))
            << 5 << QStringList{u"abcd"_s, QString::fromUcs4(U"\U0001F600") + QStringLiteral("ef")};
        QTest::newRow("empty") << QString() << 100 << QStringList{};
        // A question or exclamation that a lower-case word goes on with is
        // one sentence: the cue keeps its quotes and says the rest once.
        QTest::newRow("a quoted question goes on in lower case")
            << QStringLiteral("«Què farem demà?», preguntava la nena. Ningú "
                              "no ho sabia.")
            << 100
            << QStringList{u"«Què farem demà?», preguntava la nena. "_s, u"Ningú no ho sabia."_s};
        QTest::newRow("an exclamation, then a new sentence")
            << QStringLiteral("«Vine!» Ell va venir.") << 100
            << QStringList{u"«Vine!» "_s, u"Ell va venir."_s};
        QTest::newRow("lower case after a full stop goes on")
            << QStringLiteral("Hi eren tots, etc. i ningú no va riure. Fi.") << 100
            << QStringList{u"Hi eren tots, etc. i ningú no va riure. "_s, u"Fi."_s};
        QTest::newRow("an ellipsis that goes on") << QStringLiteral("Potser… o no. Demà.") << 100
                                                  << QStringList{u"Potser… o no. "_s, u"Demà."_s};
        QTest::newRow("a blank line ends it, whatever follows")
            << QStringLiteral("Hola?\r\n\r\ni adéu") << 100
            << QStringList{u"Hola?\r\n\r\n"_s, u"i adéu"_s};
    }

    // Only a span cut for length goes on without the voice's pause.
    void sentenceCutForLength()
    {
        const QList<TextSpan> spans = SentenceBreaks::split(u"abcdef ghijk. Lmnop.", 10);
        QCOMPARE(spans.size(), 3);
        QVERIFY(spans[0].cut);
        QVERIFY(!spans[1].cut);
        QVERIFY(!spans[2].cut);
    }

    void sentences()
    {
        QFETCH(QString, text);
        QFETCH(int, maxChars);
        QFETCH(QStringList, parts);
        QStringList got;
        qsizetype next = 0;
        for (const TextSpan &span : SentenceBreaks::split(text, maxChars)) {
            QCOMPARE(span.position, next); // the spans cover the text in order
            got << text.mid(span.position, span.length);
            next = span.position + span.length;
        }
        QCOMPARE(got, parts);
    }

    void utf16Position_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codePoints");
        QTest::addColumn<int>("utf16");
        // Five characters in seven UTF-16 units: a is unit 0, the first emoji 1 and 2, b is 3, the
        // second emoji 4 and 5, and c is 6.
        const QString smile = QString::fromUcs4(U"a\U0001F600b\U0001F600c");
        QTest::newRow("ASCII") << QStringLiteral("abc") << 2 << 2;
        QTest::newRow("accents are one unit") << QStringLiteral("àéïç") << 3 << 3;
        QTest::newRow("before a pair") << smile << 1 << 1;
        QTest::newRow("after a pair") << smile << 2 << 3;
        // Four characters, a, emoji, b and emoji, take 1 + 2 + 1 + 2 units, so the next one starts
        // at 6.
        QTest::newRow("after two pairs") << smile << 4 << 6;
        // A count past the end is held at the length, 7, so the result can still be used as a
        // position in the text.
        QTest::newRow("past the end") << smile << 40 << 7;
        // A high surrogate without its partner counts as one character of one unit. Taking it for
        // half of a pair would swallow the a behind it.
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

    void positionsFollowTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");
        QTest::addColumn<QStringList>("words"); // heard in this order, among others
        QTest::newRow("accents") << QStringLiteral("Això és una prova. Què hi fa l'àvia?")
                                 << QStringList{u"Això és una prova."_s, u"Què hi fa l'àvia?"_s}
                                 << QStringList{u"Això"_s, u"és"_s, u"prova"_s, u"Què"_s, u"hi"_s};
        // Both characters above U+FFFF take two UTF-16 units but count as one for the engine, so
        // the words after them would be shifted by one and then two units if the count were not
        // converted.
        QTest::newRow("outside the basic plane")
            << QString::fromUcs4(U"Riu \U0001F600 amb \U0001D400 ganes. Després calla.")
            << QStringList{QString::fromUcs4(U"Riu \U0001F600 amb \U0001D400 ganes."),
                           u"Després calla."_s}
            << QStringList{u"Riu"_s, u"amb"_s, u"ganes"_s, u"Després"_s, u"calla"_s};
        // The length is given because the NUL would otherwise end the text: 15 bytes for the first
        // sentence, 2 for its line end, 14 for the second sentence, 4 for the blank line and 8 for
        // the last word make 43.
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
        const Result<RenderedAudio> audio = render(QStringLiteral("positions.wav"), text);
        QVERIFY2(audio, qPrintable(audio.error()));
        QStringList heardSentences, heardWords;
        qsizetype lastPosition = -1;
        bool inOrder = true;
        for (const TimedSpan &span : audio->sentences)
            heardSentences << text.mid(span.position, span.length);
        for (const TimedSpan &span : audio->words) {
            // Two words in a row may have the same position, but none may go back. The result is
            // kept in a flag and checked after the loop, once all words are collected.
            inOrder = inOrder && span.position >= lastPosition;
            lastPosition = span.position;
            heardWords << text.mid(span.position, span.length);
        }
        QCOMPARE(heardSentences, sentences);
        QVERIFY(inOrder);
        qsizetype from = 0;
        for (const QString &word : std::as_const(words)) {
            // The expected words are looked for one after another, each behind the last one found.
            // The engine may report other words in between, but it must report these, and in this
            // order.
            const qsizetype at = heardWords.indexOf(word, from);
            QVERIFY2(at >= 0, qPrintable(word + QStringLiteral(" in ") + heardWords.join(u'|')));
            from = at + 1;
        }
    }

    // Each sentence's sample is where its sound starts in the file: just
    // after the pause that ends the sentence before, before any of its own
    // sound; each word's lies within its sentence, in order.
    void sentenceSamplesFollowTheAudio_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("normal speed") << 0;
        QTest::newRow("fast") << 8;
        QTest::newRow("slow") << -6;
    }

    void sentenceSamplesFollowTheAudio()
    {
        QFETCH(int, rate);
        const Result<RenderedAudio> audio =
            render(QStringLiteral("timed.wav"), FourSentences, rate);
        QVERIFY2(audio, qPrintable(audio.error()));
        const std::vector<int16_t> samples = readSamples(audio->path);
        QCOMPARE(qint64(samples.size()), audio->samples);
        // A check that fails in the helper returns only from the helper, so this call stands last:
        // nothing after it can go on with bad data.
        checkTimedSpans(*audio, samples, FourSentences, true);
    }

    // Zero samples right before each sentence: the added pause plus the
    // engine's own gap. Rows: the engine.
    void pausesAreSilenceBeforeSentences_data()
    {
        QTest::addColumn<QString>("voicePrefix");
        QTest::newRow("eSpeak NG") << QString();
        QTest::newRow("Festival") << QStringLiteral("festival/");
    }
    void pausesAreSilenceBeforeSentences()
    {
        QFETCH(QString, voicePrefix);
        QString voiceId = firstVoice().id;
        // The row without a prefix uses the first voice. The other one takes the first installed
        // voice whose id has the prefix and is skipped if there is none.
        if (!voicePrefix.isEmpty()) {
            const QList<VoiceToken> voices = installedVoices().valueOr({});
            const auto festival = std::find_if(voices.begin(), voices.end(), [&](const auto &v) {
                return v.id.startsWith(voicePrefix);
            });
            if (festival == voices.end())
                QSKIP("Festival is not installed");
            voiceId = festival->id;
        }
        // A chapter title, two paragraphs, and a second chapter.
        const QString text = QStringLiteral("Capítol u\n\nBon dia a tothom. Avui fa sol.\n\n"
                                            "La plaça és plena de gent.\n\nCapítol dos\n\n"
                                            "Demà plourà molt.");
        // The places where chapters start, as offsets into the text: its beginning and the second
        // title. The second title would otherwise be just another heading.
        const QList<qsizetype> chapters{0, text.indexOf(QStringLiteral("Capítol dos"))};
        // What parts each sentence from the one before it.
        const QList<Pauses::Kind> kinds{Pauses::None,      Pauses::Heading, Pauses::Sentence,
                                        Pauses::Paragraph, Pauses::Chapter, Pauses::Heading};
        // Both runs go through here, so they differ in the pauses and the file name alone. The
        // pauses have to be set before the job runs.
        const auto speak = [&](const QString &name, const Pauses &pauses) {
            SpeakToFileJob job(m_dir.filePath(name), text, voiceId, 0);
            job.setPauses(pauses, chapters);
            return job.run();
        };
        // The run without pauses gives the engine's own gaps and its total length, against which
        // the second run is measured.
        const Result<RenderedAudio> plain = speak(QStringLiteral("nopause.wav"), {0, 0, 0, 0});
        QVERIFY2(plain, qPrintable(plain.error()));
        // The three lengths differ, so a pause of the wrong kind would show, and the 0 checks that
        // nothing is added where nothing is asked.
        const Pauses asked{0, 600, 1500, 800};
        const Result<RenderedAudio> paused = speak(QStringLiteral("paused.wav"), asked);
        QVERIFY2(paused, qPrintable(paused.error()));
        QCOMPARE(paused->sentences.size(), kinds.size());
        QCOMPARE(plain->sentences.size(), kinds.size());
        const std::vector<int16_t> plainSamples = readSamples(plain->path);
        const std::vector<int16_t> pausedSamples = readSamples(paused->path);
        QCOMPARE(qint64(pausedSamples.size()), paused->samples);
        // Whole samples in a millisecond, rounded down: 22 at 22050 Hz. The tolerance of 25 * ms
        // is then 550 samples.
        const qint64 ms = paused->sampleRate / 1000;
        // Zero samples that end at `sample`.
        const auto zerosBefore = [](const std::vector<int16_t> &samples, qint64 sample) {
            // Only exact zeros count, and the walk back stops at the start of the file. For the
            // first sentence, at sample 0, the gap is therefore 0.
            qint64 i = sample;
            while (i > 0 && samples[std::size_t(i - 1)] == 0)
                --i;
            return sample - i;
        };
        // Samples from `sample` to the first loud one.
        const auto soundAfter = [](const std::vector<int16_t> &samples, qint64 sample) {
            // Goes on until a sample reaches 1000 in either direction, so a soft onset still
            // counts as part of the wait. Without any loud sample it stops at the end of the file.
            qint64 i = sample;
            while (i < qint64(samples.size()) && std::abs(samples[std::size_t(i)]) < 1000)
                ++i;
            return i - sample;
        };
        qint64 added = 0;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const qint64 at = paused->sentences[i].sample;
            QCOMPARE(paused->sentences[i].position, plain->sentences[i].position);
            const qint64 gap = zerosBefore(pausedSamples, at);
            const qint64 ownGap = zerosBefore(plainSamples, plain->sentences[i].sample);
            // Multiplied in 64 bits before the division so that nothing is lost: 600 ms at 22050
            // Hz are 13230 samples.
            const qint64 want = qint64(asked.ms(kinds[i])) * paused->sampleRate / 1000;
            const QString where = QStringLiteral("sentence %1: %2 zero samples, %3 without pauses")
                                      .arg(i)
                                      .arg(gap)
                                      .arg(ownGap);
            // The added silence alone must already fill the pause; the next check keeps the sum of
            // pause and own gap from growing beyond the tolerance.
            QVERIFY2(gap >= want, qPrintable(where));
            // The pause and the engine's own gap, nothing more (the engine's
            // gap varies by a few milliseconds from run to run); none where
            // 0 is asked.
            QVERIFY2(qAbs(gap - ownGap - want) <= 25 * ms, qPrintable(where));
            // The voice starts at the sentence's sample, not after more silence.
            // The voice starts as long after the sentence's sample as it does
            // without pauses: the silence is all before that sample.
            QVERIFY2(qAbs(soundAfter(pausedSamples, at) -
                          soundAfter(plainSamples, plain->sentences[i].sample)) <= 25 * ms,
                     qPrintable(where));
            added += want;
        }
        // The whole file may be longer by the pauses and no more. The tolerance is allowed once
        // per sentence, as each gap can vary by itself.
        QVERIFY(qAbs(paused->samples - plain->samples - added) <= 25 * ms * kinds.size());
    }

    // A breath after every sentence, from the engine itself, with no pause
    // settings: N sentences of one paragraph give N - 1 quiet stretches of
    // at least 200 ms, each where the next sentence starts, and the text
    // ends with one too. Rows: engine and text.
    void breathAfterEverySentence_data()
    {
        QTest::addColumn<QString>("voicePrefix");
        QTest::addColumn<QString>("text");
        const QString six =
            QStringLiteral("La casa era gran. El jardí també. Hi vivia una família. Tenien un gos. "
                           "El gos es deia Rufus. Tothom se l'estimava.");
        const QString shortOnes = QStringLiteral("Sí. No. Potser. Ara.");
        for (const auto &[engine, prefix] : {std::pair{"eSpeak NG", QString()},
                                             std::pair{"Festival", QStringLiteral("festival/")}}) {
            QTest::addRow("%s, six sentences", engine) << prefix << six;
            QTest::addRow("%s, four short ones", engine) << prefix << shortOnes;
            QTest::addRow("%s, quoted question", engine)
                << prefix << QStringLiteral("«Què farem?» Ningú no ho sabia. Va ploure.");
        }
    }
    void breathAfterEverySentence()
    {
        QFETCH(QString, voicePrefix);
        QFETCH(QString, text);
        QString voiceId = firstVoice().id;
        if (!voicePrefix.isEmpty()) {
            const QList<VoiceToken> voices = installedVoices().valueOr({});
            const auto festival = std::find_if(voices.begin(), voices.end(), [&](const auto &v) {
                return v.id.startsWith(voicePrefix);
            });
            if (festival == voices.end())
                QSKIP("Festival is not installed");
            voiceId = festival->id;
        }
        SpeakToFileJob job(m_dir.filePath(QStringLiteral("breath.wav")), text, voiceId, 0);
        job.setPauses({0, 0, 0, 0}, {});
        const Result<RenderedAudio> audio = job.run();
        QVERIFY2(audio, qPrintable(audio.error()));
        const std::vector<int16_t> samples = readSamples(audio->path);
        QVERIFY(!samples.empty());
        const qint64 rate = audio->sampleRate;
        // Quiet as a listener hears it: 10 ms windows whose loudest sample is
        // 26 dB under the loudest of the file (Festival's voice breathes
        // softly between sentences rather than falling to zero).
        const int loudest = peakOf(samples, 0, qint64(samples.size()));
        const int floor = std::max(200, loudest / 20);
        const qint64 window = rate / 100;
        const auto quietAt = [&](qint64 w) { return peakOf(samples, w, w + window) < floor; };
        QList<std::pair<qint64, qint64>> quiet;
        qint64 runStart = -1;
        for (qint64 w = 0; w <= qint64(samples.size()); w += window) {
            const bool still = w < qint64(samples.size()) && quietAt(w);
            if (still && runStart < 0)
                runStart = w;
            if (!still && runStart >= 0) {
                if (std::min(w, qint64(samples.size())) - runStart >= rate / 5)
                    quiet.append({runStart, std::min(w, qint64(samples.size()))});
                runStart = -1;
            }
        }
        // The stretches between the first sound and the last.
        qint64 firstSound = 0;
        while (firstSound < qint64(samples.size()) && quietAt(firstSound))
            firstSound += window;
        qint64 lastSound = qint64(samples.size());
        while (lastSound > firstSound && quietAt(lastSound - window))
            lastSound -= window;
        QList<std::pair<qint64, qint64>> inner;
        for (const auto &run : quiet) {
            if (run.first > firstSound && run.second < lastSound)
                inner.append(run);
        }
        const QString seen = [&] {
            QStringList runs;
            for (const auto &run : quiet)
                runs << QStringLiteral("%1-%2 ms")
                            .arg(run.first * 1000 / rate)
                            .arg(run.second * 1000 / rate);
            return runs.join(QStringLiteral(", "));
        }();
        QVERIFY2(inner.size() == audio->sentences.size() - 1, qPrintable(seen));
        // Each is where a sentence starts (its mark lies in the stretch or
        // at its end, where the voice comes back).
        for (qsizetype i = 1; i < audio->sentences.size(); ++i) {
            const qint64 at = audio->sentences[i].sample;
            const auto &run = inner[i - 1];
            QVERIFY2(at >= run.first - window && at <= run.second + rate / 20,
                     qPrintable(QStringLiteral("sentence %1 at %2 ms; quiet: %3")
                                    .arg(i)
                                    .arg(at * 1000 / rate)
                                    .arg(seen)));
        }
        // The end of the text has its pause too, so the next piece (or the
        // next book) does not start on the last word.
        QVERIFY2(qint64(samples.size()) - lastSound >= rate / 5, qPrintable(seen));
    }

    void pauseKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withChapters");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("one sentence") << QStringLiteral("Hola.") << false << QString();
        QTest::newRow("sentences") << QStringLiteral("Hola. Adéu.") << false << QStringLiteral("s");
        QTest::newRow("paragraphs")
            << QStringLiteral("Hola.\n\nAdéu.") << false << QStringLiteral("p");
        QTest::newRow("heading starts a chapter")
            << QStringLiteral("Títol\nHola. Adéu.") << false << QStringLiteral("spch");
        QTest::newRow("heading in a chapter")
            << QStringLiteral("Títol\nHola, adéu") << true << QStringLiteral("ph");
        // A document's heading ends with a full stop: as a chapter's first
        // line it is still a heading.
        QTest::newRow("a chapter's heading with a full stop")
            << QStringLiteral("Capítol u.\r\nHola, adéu") << true << QStringLiteral("ph");
        QTest::newRow("a full stop without a chapter is a sentence")
            << QStringLiteral("Capítol u.\r\nHola, adéu") << false << QStringLiteral("p");
        QTest::newRow("last line is no heading")
            << QStringLiteral("Hola.\nAdéu") << false << QStringLiteral("p");
        QTest::newRow("wrapped line is no heading")
            << QStringLiteral("Hola.\n\nEra una nit\nfosca i freda. Adéu.") << false
            << QStringLiteral("sp");
        QTest::newRow("line after text is no heading")
            << QStringLiteral("Hola.\nEra una nit\nFosca. Adéu.") << false << QStringLiteral("sp");
        QTest::newRow("heading after a blank line")
            << QStringLiteral("Hola.\n\nCapítol dos\n\nAdéu.") << false << QStringLiteral("pch");
        QTest::newRow("long line is no heading")
            << (QString(90, QLatin1Char('a')) + QStringLiteral("\nHola")) << false
            << QStringLiteral("p");
    }
    void pauseKinds()
    {
        QFETCH(QString, text);
        QFETCH(bool, withChapters);
        QFETCH(QString, kinds);
        QCOMPARE(Pauses::kindsIn(text, withChapters ? QList<qsizetype>{0} : QList<qsizetype>{}),
                 kinds);
    }

    // The window's choice is kept in the settings and read back whole; with
    // nothing stored, the defaults are the ones of Pauses.
    void storedPausesRoundTrip()
    {
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // An empty folder of its own makes sure that nothing is stored yet and that the choice
        // written here does not reach the other tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const Pauses nothingStored = Pauses::stored();
        const Pauses chosen{150, 900, 2500, 0};
        const Result<void> stored = chosen.store();
        const Pauses readBack = Pauses::stored();
        // One value is also read straight from the settings file, which pins down the section, the
        // key and the plain number of milliseconds. A change of the key on both the writing and
        // reading side would pass the round trip alone.
        const QString paragraph =
            ProfileStrings::read(QStringLiteral("veltrano.ini"), QStringLiteral("Pauses"),
                                 QStringLiteral("Paragraf"), QString());
        // The old folder is put back before anything is compared. A failing check returns from the
        // function at once and would leave later tests with a folder that is about to be deleted.
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(nothingStored, Pauses());
        QVERIFY2(stored, qPrintable(stored.ok() ? QString() : stored.error()));
        QCOMPARE(readBack, chosen);
        QCOMPARE(paragraph, QStringLiteral("900"));
    }

    void pauseThenResumeGoesOn()
    {
        if (!speakersReachable())
            QSKIP("No sound server");
        SinkRecorder recorder(22050);
        QVERIFY(recorder.start());
        ReadAloud reader;
        QList<qsizetype> heard;
        connect(&reader, &ReadAloud::sentenceReached, this,
                [&heard](qsizetype position, qsizetype) { heard << position; });
        QSignalSpy finished(&reader, &ReadAloud::finished);
        QSignalSpy failed(&reader, &ReadAloud::failed);
        reader.start(FourSentences, firstVoice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(heard.size() >= 2, 10000);
        reader.pause();
        QVERIFY(reader.isPaused());
        QVERIFY(reader.isReading());
        const QList<qsizetype> atPause = heard;
        // What the server had already taken plays out; after that, silence
        // and no sentence goes by for a second and a half of the server's
        // time.
        QVERIFY(recorder.waitForQuiet(0, 600, 20000, 0));
        const qsizetype quietFrom = recorder.samples();
        QVERIFY(recorder.waitForSamples(quietFrom + 22050 * 3 / 2, 20000));
        QCOMPARE(recorder.peak(quietFrom), 0);
        QCOMPARE(heard, atPause);
        QVERIFY(finished.isEmpty());
        const qsizetype resumedFrom = recorder.samples();
        reader.resume();
        QVERIFY(!reader.isPaused());
        QVERIFY(recorder.waitForSound(resumedFrom, 3000));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY(failed.isEmpty());
        // Every sentence once, in order: nothing was spoken again.
        QList<qsizetype> starts;
        for (const TextSpan &span : SentenceBreaks::split(FourSentences, 2000))
            starts << span.position;
        QCOMPARE(heard, starts);
        QVERIFY(!reader.isReading());
    }

    void newRateFromTheNextSentence()
    {
        if (!speakersReachable())
            QSKIP("No sound server");
        // How long the text sounds at the normal speed, and when the speed
        // goes up after its first sentence, as the sink heard them.
        auto soundingSamples = [this](bool faster) -> qsizetype {
            SinkRecorder recorder(22050);
            if (!recorder.start())
                return -1;
            ReadAloud reader;
            int sentences = 0;
            connect(&reader, &ReadAloud::sentenceReached, this, [&] {
                if (++sentences == 1 && faster)
                    reader.setRate(10);
            });
            QSignalSpy finished(&reader, &ReadAloud::finished);
            const qsizetype from = recorder.samples();
            reader.start(FourSentences, firstVoice(), 0);
            if (!finished.wait(30000) || sentences != 4)
                return -1;
            // What is still on its way from the sink.
            if (!recorder.waitForQuiet(from, 1000, 20000))
                return -1;
            return recorder.soundLength(from);
        };
        const qsizetype normal = soundingSamples(false);
        const qsizetype faster = soundingSamples(true);
        QVERIFY(normal > 0 && faster > 0);
        const QString lengths = QStringLiteral("%1 of %2").arg(faster).arg(normal);
        QVERIFY2(faster < normal * 3 / 4, qPrintable(lengths));
        QVERIFY2(faster > normal / 3, qPrintable(lengths));
    }

    // To the speakers, a mark (a sentence or word shown) runs when the
    // samples written before it have been played, not when they went to the
    // sound server (up to a buffer's length earlier): for the first stream,
    // for one after a stop (the server drops what was buffered), and after
    // samples at another rate (the same bytes then last another time).
    void marksRunWhenPlayed_data()
    {
        QTest::addColumn<QString>("before"); // what the output played first
        QTest::addColumn<int>("earlierRate");
        QTest::addColumn<int>("rate");
        QTest::newRow("first stream") << "" << 22050 << 22050;
        QTest::newRow("after a stop") << "stop" << 22050 << 22050;
        // The same number of bytes lasts longer at 16000 Hz than at 22050 Hz. These two rows
        // change the rate in either direction, so a time worked out with the earlier stream's rate
        // would be wrong one way or the other.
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
        auto tone = [](int sampleRate, int ms) {
            // The product is made in 64 bits before the division: 600 ms at 22050 Hz are 13230
            // samples.
            std::vector<int16_t> samples(std::size_t(qint64(sampleRate) * ms / 1000));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(i) / sampleRate));
            return samples;
        };
        PulseOutput output(earlierRate);
        QVERIFY(output.connect(2000));
        // Shared by the thread that writes and the one that stops it, hence atomic. While it is
        // false, write() and finish() go on to the end.
        std::atomic<bool> abort{false};
        output.begin(earlierRate);
        if (before == QLatin1String("stop")) {
            // Short pieces, each followed by a mark, until a stop: the marks
            // of what was buffered and not yet played never run, and the
            // next stream starts where playback is.
            std::atomic<int> made{0};
            std::atomic<int> reached{0};
            const std::vector<int16_t> piece = tone(earlierRate, 20);
            // The writer goes on until write() returns false, which happens after the stop. Each
            // piece of 20 ms is counted before its mark is made, so a mark cannot be reached that
            // was not counted.
            std::thread writer([&] {
                while (output.write(piece.data(), int(piece.size()), abort)) {
                    ++made;
                    output.mark([&] { ++reached; });
                }
            });
            // More than 20 marks reached means over 400 ms played, so playback is well under way
            // and the buffer holds pieces still to be played when the stop comes.
            QTRY_VERIFY_WITH_TIMEOUT(reached > 20, 5000);
            // The flag goes up before interrupt(), so a write() that comes back finds it set and
            // the thread ends. The join comes before finish(), so nobody writes to the output any
            // more when the stream is closed.
            abort = true;
            output.interrupt();
            writer.join();
            output.finish(abort);
            // The same flag serves the next stream, and left at true it would end that one's
            // writes at once.
            abort = false;
            QTest::qWait(200);
            // At least two pieces must have been written and not played. If all marks had run, the
            // stop would have come too late to test anything.
            QVERIFY2(made - reached >= 2,
                     qPrintable(QStringLiteral("%1 of %2 marks reached").arg(reached).arg(made)));
            // Nothing of the stopped stream is left to run later.
            const int reachedAtStop = reached;
            QTest::qWait(200);
            QCOMPARE(int(reached), reachedAtStop);
        } else if (before == QLatin1String("play")) {
            const std::vector<int16_t> first = tone(earlierRate, 1000);
            // One second of sound is written and not finished, so the next begin() comes while
            // much of it may still wait to be played.
            QVERIFY(output.write(first.data(), int(first.size()), abort));
        }
        output.begin(rate);

        // Measured on the stream's own clock (bytes written, bytes the server
        // has played), so a busy machine changes nothing: a mark must run
        // once the samples before it are played, and before those after it
        // are.
        std::mutex mutex;
        // A value that no byte count can take, so a mark that did not run can be told from one
        // that ran at 0.
        constexpr int64_t NotRun = -2;
        std::vector<int64_t> madeAt(3, NotRun);
        std::vector<int64_t> playedAt(3, NotRun);
        auto markAt = [&](int k) {
            // The count is taken before the mark is made and nothing is written in between, so it
            // is the exact place of the mark in the stream.
            madeAt[k] = output.writtenBytes();
            // k is copied because the callback runs after markAt() has returned. The arrays and
            // the mutex are held by reference and have to live until finish() is through; the lock
            // is there because the callback may run on another thread.
            output.mark([&, k] {
                std::lock_guard lock(mutex);
                playedAt[k] = output.playedBytes();
            });
        };
        const std::vector<int16_t> one = tone(rate, 600);
        const std::vector<int16_t> two = tone(rate, 400);
        const std::vector<int16_t> three = tone(rate, 200);
        // The three marks stand before the pieces of 600, 400 and 200 ms, so they belong at 0, 600
        // and 1000 ms, and the stream ends at 1200 ms. Unequal pieces keep one mark from passing
        // for another.
        markAt(0);
        QVERIFY(output.write(one.data(), int(one.size()), abort));
        markAt(1);
        QVERIFY(output.write(two.data(), int(two.size()), abort));
        markAt(2);
        QVERIFY(output.write(three.data(), int(three.size()), abort));
        const int64_t end = output.writtenBytes();
        // With the flag still false this waits until everything is played, so the callbacks have
        // had their turn before the results are read.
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
        // Two bytes for each 16-bit mono sample: at 22050 Hz the second piece has 8820 samples and
        // takes 17640 bytes.
        QCOMPARE(madeAt[2] - madeAt[1], int64_t(2 * two.size()));
        QCOMPARE(end - madeAt[2], int64_t(2 * three.size()));
        // The end of each mark's window is the place of the next mark and, for the last one, the
        // end of the stream. Mark 1 has to run between 600 and 1000 ms of played sound.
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
        ReadAloud reader;
        EndLog log;
        log.attach(reader);
        SinkRecorder recorder(22050);
        QVERIFY(recorder.start());
        // Sound is counted from this point, so anything the sink played for an earlier test or for
        // the probe above is left out.
        const qsizetype before = recorder.samples();
        reader.start(CatalanSentence, firstVoice(), 0);
        QVERIFY(reader.isReading());
        QVERIFY(recorder.waitForSound(before, 3000));
        QTRY_COMPARE_WITH_TIMEOUT(log.count, 1, 15000);
        // The status flag must already read "0" when a reading's finished() is handled, just as
        // for a file job.
        QCOMPARE(log.statusSeen, QStringList{QStringLiteral("0")});
        QVERIFY(!reader.isReading());
    }

    // The pauses are heard through the speakers too: the sound of two
    // paragraphs lasts the paragraph pause longer.
    void readAloudPauses()
    {
        if (!speakersReachable())
            QSKIP("No sound server");
        const QString text = QStringLiteral("Bon dia a tothom.\n\nDemà plourà molt.");
        const auto soundWith = [&](const Pauses &pauses, qsizetype &length) {
            ReadAloud reader;
            EndLog log;
            log.attach(reader);
            SinkRecorder recorder(22050);
            QVERIFY(recorder.start());
            const qsizetype before = recorder.samples();
            reader.setPauses(pauses);
            reader.start(text, firstVoice(), 0);
            QVERIFY(reader.isReading());
            QTRY_COMPARE_WITH_TIMEOUT(log.count, 1, 20000);
            // What is still on its way from the sink: quiet for longer than
            // the pause, so that it is not the pause.
            QVERIFY(recorder.waitForQuiet(before, pauses.paragraph + 1000, 30000));
            length = recorder.soundLength(before);
        };
        qsizetype plain = 0;
        qsizetype paused = 0;
        soundWith({0, 0, 0, 0}, plain);
        if (QTest::currentTestFailed())
            return;
        soundWith({0, 2000, 0, 0}, paused);
        const double added = double(paused - plain) / 22050;
        QVERIFY2(qAbs(added - 2.0) < 0.3, qPrintable(QString::number(added)));
    }

    void stopStopsReadingAloud()
    {
        if (!speakersReachable())
            QSKIP("No sound server");
        ReadAloud reader;
        EndLog log;
        log.attach(reader);
        SinkRecorder recorder(22050);
        QVERIFY(recorder.start());
        reader.start(repeated(40), firstVoice(), 0);
        QVERIFY(recorder.waitForSound(recorder.samples(), 3000));
        reader.stop();
        // How soon it ends is a figure of bench/speech.sh; here, that it
        // does, and that nothing more is heard: what the server had taken
        // plays out, then the recording, on the server's clock, stays
        // silent for as long again as a short sentence.
        QTRY_COMPARE_WITH_TIMEOUT(log.count, 1, 15000);
        QVERIFY(recorder.waitForQuiet(recorder.samples(), 300, 15000, 0));
        const qsizetype after = recorder.samples();
        QVERIFY(recorder.waitForSamples(after + 22050 * 4 / 10, 15000));
        QCOMPARE(recorder.peak(after), 0);
        // A stop while paused ends the reading too, and the next one is heard.
        reader.start(repeated(40), firstVoice(), 0);
        QVERIFY(recorder.waitForSound(recorder.samples(), 3000));
        reader.pause();
        reader.stop();
        QTRY_COMPARE_WITH_TIMEOUT(log.count, 2, 15000);
        QVERIFY(!reader.isPaused());
        reader.start(CatalanSentence, firstVoice(), 0);
        recorder.poll();
        QVERIFY(recorder.waitForSound(recorder.samples(), 3000));
        QTRY_COMPARE_WITH_TIMEOUT(log.count, 3, 15000);
    }

    void noSoundServer()
    {
        const QByteArray saved = qgetenv("PULSE_SERVER");
        const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") +
                                                  m_dir.filePath(QStringLiteral("dead"))));
        ReadAloud reader;
        EndLog log;
        log.attach(reader);
        QSignalSpy failed(&reader, &ReadAloud::failed);
        // Failing at once, not after a wait, is the start() call itself
        // coming back with the failure told.
        reader.start(CatalanSentence, firstVoice(), 0);
        QCOMPARE(failed.size(), 1);
        if (hadServer)
            qputenv("PULSE_SERVER", saved);
        else
            qunsetenv("PULSE_SERVER");
        const QString message = failed.first().first().toString();
        QVERIFY2(message.contains(QLatin1String("PulseAudio")), qPrintable(message));
        // Nothing began, so nothing ends.
        QTest::qWait(200);
        QCOMPARE(log.count, 0);
        QVERIFY(!reader.isReading());

        // Speech into files still works.
        QVERIFY(readWav(speakToFile(QStringLiteral("after-failure.wav"), CatalanSentence)).ok);
    }

    // A server that takes the connection and never answers: reading aloud
    // gives up with a message, instead of waiting for ever. That start()
    // comes back at all, with the failure told, shows the wait has an end;
    // how long it is (goal: under 3 s) is a figure of bench/speech.sh.
    void silentSoundServer()
    {
        SilentServer server(m_dir.filePath(QStringLiteral("silent")));
        QVERIFY(server.ok());
        const QByteArray saved = qgetenv("PULSE_SERVER");
        const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + server.path()));
        ReadAloud reader;
        QSignalSpy failed(&reader, &ReadAloud::failed);
        reader.start(CatalanSentence, firstVoice(), 0);
        QCOMPARE(failed.size(), 1);
        if (hadServer)
            qputenv("PULSE_SERVER", saved);
        else
            qunsetenv("PULSE_SERVER");
        QVERIFY2(server.wasConnected(), "the client never reached the server");
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("Cannot read aloud: the sound server (PulseAudio) cannot "
                                "be reached (timed out)."));
        QVERIFY(!reader.isReading());
    }

private:
    // The sentences' and words' samples in `audio` against its samples.
    static void checkTimedSpans(const RenderedAudio &audio, const std::vector<int16_t> &samples,
                                const QString &text, bool withWords)
    {
        // The engine ends a sentence with a few milliseconds of true silence
        // (zero samples), and the next one starts where they end.
        constexpr int Silent = 1;
        constexpr int Sound = 1000;
        const qint64 ms = audio.sampleRate / 1000;
        QList<TextSpan> expected = SentenceBreaks::split(text, 2000);
        QCOMPARE(audio.sentences.size(), expected.size());
        for (qsizetype i = 0; i < audio.sentences.size(); ++i) {
            const TimedSpan &sentence = audio.sentences[i];
            const QString where = QStringLiteral("sentence %1 at sample %2 of %3")
                                      .arg(i)
                                      .arg(sentence.sample)
                                      .arg(audio.samples);
            QCOMPARE(sentence.position, expected[i].position);
            QVERIFY2(sentence.sample >= 0 && sentence.sample < audio.samples, qPrintable(where));
            if (i == 0) {
                QCOMPARE(sentence.sample, 0);
            } else {
                QVERIFY2(sentence.sample > audio.sentences[i - 1].sample, qPrintable(where));
                // Silence just before it: the end of the sentence before.
                QVERIFY2(peakOf(samples, sentence.sample - 3 * ms, sentence.sample) <= Silent,
                         qPrintable(where));
            }
            // Its own sound follows soon (a stop consonant starts with a closure,
            // which is silent too).
            QVERIFY2(peakOf(samples, sentence.sample, sentence.sample + 150 * ms) > Sound,
                     qPrintable(where));
            if (!withWords)
                continue;
            const qint64 end =
                i + 1 < audio.sentences.size() ? audio.sentences[i + 1].sample : audio.samples;
            qint64 last = sentence.sample;
            int words = 0;
            for (const TimedSpan &word : audio.words) {
                if (word.position < sentence.position ||
                    word.position >= sentence.position + sentence.length)
                    continue;
                ++words;
                QVERIFY2(word.sample >= last && word.sample < end,
                         qPrintable(where + QStringLiteral(", word at %1").arg(word.sample)));
                last = word.sample;
            }
            QVERIFY2(words >= 3, qPrintable(where));
        }
    }

private slots:
    // A Festival voice (16000 Hz) for a sentence of an eSpeak NG job (22050
    // Hz): one file at the job's rate, each sentence's mark where its sound
    // starts, and the Festival sentence as long as it is alone.
    void marksFollowTheAudioAcrossEngines()
    {
        const QList<VoiceToken> voices = installedVoices().valueOr({});
        const auto festival = std::find_if(voices.begin(), voices.end(), [](const auto &v) {
            return v.id.startsWith(QLatin1String("festival/"));
        });
        if (festival == voices.end())
            QSKIP("Festival is not installed");
        const QString middle = QStringLiteral("Ara parla ella amb una altra veu.");
        const QString text = QStringLiteral("Primer parla el narrador. ") + middle +
                             QStringLiteral(" I el narrador acaba.");
        SpeakToFileJob job(m_dir.filePath(QStringLiteral("mixed.wav")), text,
                           QStringLiteral("roa/ca"), 0);
        job.setPauses({0, 0, 0, 0});
        job.setVoiceSpans({{text.indexOf(middle), middle.size(), festival->id}});
        const Result<RenderedAudio> audio = job.run();
        QVERIFY2(audio, qPrintable(audio.error()));
        QCOMPARE(audio->sampleRate, 22050);
        const std::vector<int16_t> samples = readSamples(audio->path);
        QCOMPARE(qint64(samples.size()), audio->samples);
        QCOMPARE(audio->sentences.size(), 3);
        const qint64 ms = audio->sampleRate / 1000;
        SpeakToFileJob alone(m_dir.filePath(QStringLiteral("festival-alone.wav")), middle,
                             festival->id, 0);
        alone.setPauses({0, 0, 0, 0});
        const Result<RenderedAudio> own = alone.run();
        QVERIFY2(own, qPrintable(own.error()));
        const std::vector<int16_t> ownSamples = readSamples(own->path);
        // The first sample of sound from `from` on.
        const auto soundFrom = [](const std::vector<int16_t> &sound, qint64 from) {
            for (auto i = std::size_t(std::max<qint64>(from, 0)); i < sound.size(); ++i) {
                if (std::abs(sound[i]) > 1000)
                    return qint64(i);
            }
            return qint64(sound.size());
        };
        // Festival's voice starts its sentence after a breath of its own.
        const qint64 festivalLead = soundFrom(ownSamples, 0) * audio->sampleRate / own->sampleRate;
        for (qsizetype i = 0; i < audio->sentences.size(); ++i) {
            const TimedSpan &sentence = audio->sentences[i];
            const QString where =
                QStringLiteral("sentence %1 at sample %2").arg(i).arg(sentence.sample);
            if (i > 0) {
                QVERIFY2(sentence.sample > audio->sentences[i - 1].sample, qPrintable(where));
                // Quiet just before: the end of the other voice's sentence.
                QVERIFY2(peakOf(samples, sentence.sample - 3 * ms, sentence.sample) < 300,
                         qPrintable(where));
            }
            // Its voice starts after the mark as it does alone.
            const qint64 lead = soundFrom(samples, sentence.sample) - sentence.sample;
            const qint64 expected = i == 1 ? festivalLead : 0;
            QVERIFY2(lead >= expected - 10 * ms && lead <= expected + 150 * ms,
                     qPrintable(where + QStringLiteral(": sound after %1 ms, %2 ms expected")
                                            .arg(lead / ms)
                                            .arg(expected / ms)));
        }
        QCOMPARE(audio->sentences[1].position, text.indexOf(middle));
        const double ownSeconds = double(own->samples) / own->sampleRate;
        const double inBook =
            double(audio->sentences[2].sample - audio->sentences[1].sample) / audio->sampleRate;
        // Within 0.1 s: where the engines place a sentence's mark at its edges.
        QVERIFY2(
            std::abs(inBook - ownSeconds) < 0.1,
            qPrintable(QStringLiteral("%1 s in the book, %2 s alone").arg(inBook).arg(ownSeconds)));
    }

    // Another voice taking over inside a sentence adds no sentence pause
    // there; one that takes over after a full stop does.
    void voiceSpanPauses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("span");
        QTest::addColumn<bool>("paused");
        QTest::newRow("inside a sentence")
            << QStringLiteral("—No ho sé —va dir ella.") << QStringLiteral("—No ho sé ") << false;
        QTest::newRow("after a full stop")
            << QStringLiteral("Va callar. «Prou» va dir.") << QStringLiteral("«Prou»") << true;
    }
    void voiceSpanPauses()
    {
        QFETCH(QString, text);
        QFETCH(QString, span);
        QFETCH(bool, paused);
        const QList<VoiceSpan> spans{{text.indexOf(span), span.size(), QStringLiteral("gmw/en")}};
        const auto speak = [&](const QString &name, int sentencePause) {
            SpeakToFileJob job(m_dir.filePath(name), text, QStringLiteral("roa/ca"), 0);
            job.setPauses({sentencePause, 0, 0, 0});
            job.setVoiceSpans(spans);
            return job.run();
        };
        const Result<RenderedAudio> plain = speak(QStringLiteral("spans-nopause.wav"), 0);
        QVERIFY2(plain, qPrintable(plain.error()));
        const Result<RenderedAudio> long2s = speak(QStringLiteral("spans-pause.wav"), 2000);
        QVERIFY2(long2s, qPrintable(long2s.error()));
        const qint64 added = long2s->samples - plain->samples;
        const qint64 pauses = paused ? 1 : 0;
        // The sentence pauses due: one of 2 s after the full stop, none where
        // the voice changes inside a sentence (within 0.2 s: eSpeak NG's
        // sound after a change of voice may differ by some milliseconds
        // from one run to the next).
        const qint64 expected = pauses * qint64(plain->sampleRate) * 2;
        QVERIFY2(
            std::abs(added - expected) < plain->sampleRate / 5,
            qPrintable(QStringLiteral("%1 samples added, %2 expected").arg(added).arg(expected)));
    }
};

// The jobs and readings report through signals and need an event loop, so there is a core
// application, but no windows are needed.
QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
