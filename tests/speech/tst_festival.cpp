// SPDX-License-Identifier: GPL-3.0-or-later
#include "festivaltesting.h"
#include "speech/audiosink.h"
#include "speech/festivalengine.h"
#include "speech/readaloud.h"
#include "speech/speaktofile.h"
#include "speech/speechthread.h"
#include "speech/voices.h"
#include "speech/wavfilesink.h"
#include "support/audiofiles.h"
#include "support/sinkrecorder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sndfile.h>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// Two sentences, which matters when counting: one copy gives two sentence marks, and book(30)
// holds sixty sentences.
const QString CatalanSentence =
    QStringLiteral("Bon dia. Avui llegirem un capítol del llibre, a poc a poc i amb calma.");

// Keeps what the engine writes. With a pace, it takes audio no faster than
// that many times real time, as speakers would, until interrupted.
class RecordingSink : public AudioSink
{
public:
    // A pace of 0 takes audio as fast as it comes. A pace of 5 takes one second of audio in a
    // fifth of a second.
    explicit RecordingSink(double pace = 0) : m_pace(pace) {}

    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override
    {
        std::unique_lock lock(m_mutex);
        if (abort)
            return false;
        // Stored before the wait below, so waitForAudio() can wake while this call is still
        // pacing.
        m_samples.insert(m_samples.end(), samples, samples + count);
        m_written.notify_all();
        if (m_pace > 0) {
            // Time these samples would sound, divided by the pace: 1600 samples are 0.1 s at 16
            // kHz, so at pace 5 the wait is 20000 microseconds.
            const auto audio = std::chrono::microseconds(qint64(count * 1e6 / 16000 / m_pace));
            // The wait lets go of the mutex, so samples() and waitForAudio() work meanwhile. It
            // ends early only if abort is set: interrupt() alone wakes it, finds abort false and
            // lets it sleep on, so callers set abort first.
            m_wake.wait_for(lock, audio, [&] { return abort.load(); });
        }
        return !abort;
    }
    void finish(const std::atomic<bool> &) override {}
    void interrupt() override { m_wake.notify_all(); }

    std::vector<int16_t> samples() const
    {
        // The copy is made under the lock, since the engine's thread may be adding samples at the
        // same moment.
        std::lock_guard lock(m_mutex);
        return m_samples;
    }
    bool waitForAudio(int ms)
    {
        std::unique_lock lock(m_mutex);
        // The condition is checked before sleeping, so audio written before the call counts too;
        // false means that none came in time.
        return m_written.wait_for(lock, std::chrono::milliseconds(ms),
                                  [this] { return !m_samples.empty(); });
    }

private:
    double m_pace;
    mutable std::mutex m_mutex;
    std::condition_variable m_written;
    std::condition_variable m_wake;
    std::vector<int16_t> m_samples;
};

// What one call of speak() below gave: the engine's verdict, the audio, and the text of the
// sentences in the order they were told.
struct Spoken
{
    FestivalEngine::Result result;
    std::vector<int16_t> samples;
    QStringList sentences;
};

// Blocks until the whole text is spoken or has failed, as nothing sets abort here. The sentence
// texts are cut from the original text by the positions the engine gives, so a wrong position
// shows up as a wrong sentence.
Spoken speak(TestFestivalEngine &engine, const QString &text, int rate = 0,
             const FestivalEngine::Options &options = {})
{
    Spoken spoken;
    RecordingSink sink;
    std::atomic<bool> abort{false};
    spoken.result = engine.speak(
        text, rate, sink, abort,
        [&](qsizetype position, qsizetype length) {
            spoken.sentences << text.mid(position, length);
        },
        options);
    spoken.samples = sink.samples();
    return spoken;
}

QString book(int sentences)
{
    // The copies are joined by a space, so that a full stop is followed by one and the sentences
    // stay apart.
    QStringList parts;
    for (int i = 0; i < sentences; ++i)
        parts << CatalanSentence;
    return parts.join(QLatin1Char(' '));
}

// Seconds before the first loud sample.
double leadingSilence(const std::vector<int16_t> &samples)
{
    // If no sample reaches 1000, the search stops at the end and the result is the length of the
    // whole recording.
    const auto loud = std::find_if(samples.begin(), samples.end(),
                                   [](int16_t s) { return std::abs(int(s)) >= 1000; });
    return double(loud - samples.begin()) / FestivalEngine::SampleRate;
}

int peak(const std::vector<int16_t> &samples)
{
    int peak = 0;
    // Widened to int before abs(), because -32768 has no positive counterpart in 16 bits.
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// A process that is gone, or dead and waiting to be collected.
bool processEnded(qint64 pid)
{
    // Signal 0 sends nothing and only asks whether the process exists. Any error but ESRCH, such
    // as a lack of permission, means that it does.
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    // A dead process that its parent has not collected still answers kill(), so its state has to
    // be read as well. If the file cannot be opened, the process went away between the two steps.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The name stands in brackets and may itself contain a bracket, so the last one is looked for.
    // In "42 (name) Z 7" the state is two characters after it.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

bool waitForEnd(const QList<qint64> &pids, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The check comes before the first sleep, so processes already gone give true at once, as does
    // an empty list. Otherwise it looks again about every 20 ms until the time is up.
    do {
        if (std::all_of(pids.begin(), pids.end(), processEnded))
            return true;
        QTest::qSleep(20);
    } while (timer.elapsed() < ms);
    return false;
}

// Festival workers whose parent is `parent`.
QList<qint64> workersOf(qint64 parent)
{
    // Walks /proc and picks processes by name, parent and state. The parent has to be alive: once
    // it dies, its children get another parent and are no longer found, so tests take the list
    // before they kill a program.
    QList<qint64> pids;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bool isPid = false;
        // Folders of /proc whose names are not numbers are not processes.
        const qint64 pid = it.fileName().toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(it.filePath() + QStringLiteral("/stat"));
        // A process may end between the listing and this line; it is then passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // The kernel keeps the first 15 bytes of the name.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // After the closing bracket come the state and the parent's number: "42 (veltrano-festiv)
        // S 7" gives "S" and "7". Dead processes waiting to be collected, state Z, do not count as
        // workers.
        if (line.mid(open + 1, close - open - 1) == "veltrano-festiv" && fields.size() > 1 &&
            fields[0] != "Z" && fields[1].toLongLong() == parent)
            pids.append(pid);
    }
    return pids;
}

struct WavInfo
{
    // Left at 0 and -1 when the file cannot be read, so a check for a given rate or a least length
    // fails without a separate test.
    int rate = 0;
    double seconds = -1;
};

WavInfo readWav(const QString &path)
{
    WavInfo info;
    SF_INFO sf{};
    if (SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &sf)) {
        info.rate = sf.samplerate;
        // Frames and not single samples are counted, so the length is right for any number of
        // channels: 32000 frames at 16000 are 2 s.
        info.seconds = double(sf.frames) / sf.samplerate;
        sf_close(file);
    }
    return info;
}

QString binDir()
{
    // The variable points to the programs when they are not built beside this test.
    return qEnvironmentVariable("VELTRANO_BIN_DIR", QCoreApplication::applicationDirPath());
}

QString convertProgram()
{
    return QDir(binDir()).filePath(QStringLiteral("veltrano-convert"));
}

// Gates (festivalgate.cpp) in front of the Festival workers of a program
// started with environment(), or of this process while the gate is on: one
// worker lets the first of its audio through, then the gates hold the rest,
// so the conversion is under way when held() and stays so until the test
// ends it.
class WorkerGate
{
public:
    WorkerGate() : m_worker(FestivalEngine::defaultWorkerPath()) {}
    bool isValid() const { return m_dir.isValid(); }
    // Once some audio has gone through and the rest is held.
    bool held() const { return QFileInfo::exists(m_dir.filePath(QStringLiteral("held"))); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : variables())
            env.insert(name, value);
        return env;
    }
    // For this process's own speech thread, until the guard goes.
    [[nodiscard]] auto turnOn() const
    {
        for (const auto &[name, value] : variables())
            qputenv(name.toLatin1().constData(), value.toUtf8());
        return qScopeGuard([this] {
            for (const auto &[name, value] : variables())
                qunsetenv(name.toLatin1().constData());
        });
    }

private:
    QList<std::pair<QString, QString>> variables() const
    {
        const QDir bin(binDir());
        return {{QStringLiteral("VELTRANO_FESTIVAL_WORKER"),
                 bin.filePath(QStringLiteral("veltrano-festival-gate"))},
                {QStringLiteral("VELTRANO_GATE_WORKER"), m_worker},
                {QStringLiteral("VELTRANO_GATE_DIR"), m_dir.path()}};
    }

    QString m_worker;
    QTemporaryDir m_dir;
};

// Writes `text` as UTF-8 into `work`/`name`; the path, or empty when it cannot.
QString writeInput(const QTemporaryDir &work, const QString &name, const QString &text)
{
    QFile file(work.filePath(name));
    const QByteArray bytes = text.toUtf8();
    // Compared with the bytes, not with text.size(): an accented letter is one character in the
    // string but two bytes in UTF-8. The file is closed on return, so another program can read all
    // of it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

} // namespace

class TestFestival : public QObject
{
    Q_OBJECT
private:
    // Declared before m_engine, so the engine goes first at the end and the folder is removed
    // after it.
    QTemporaryDir m_dir;
    // Shared by the tests, so its workers are loaded once and not for each of them. It stays null
    // in a child copy, where a test has to make an engine of its own.
    std::unique_ptr<TestFestivalEngine> m_engine;

private slots:
    void initTestCase()
    {
        // A child copy runs one slot and needs none of this; it inherits the configuration folder
        // from its parent's environment.
        if (qEnvironmentVariableIsSet("VELTRANO_FESTIVAL_CHILD"))
            return;
        if (!QFileInfo(FestivalEngine::defaultVoiceDirectory()).isDir())
            QSKIP("Festival's Catalan voice is not installed (packages festival, festival-ca, "
                  "festvox-ca-ona-hts; scripts/install-deps.sh installs them)");
        // The voice is there, so a missing worker is a fault of the build.
        QVERIFY2(FestivalEngine::isInstalled(), qPrintable(FestivalEngine::defaultWorkerPath()));
        QVERIFY(m_dir.isValid());
        // Set before the first engine is made, and passed on to the programs started later, so no
        // test reads or changes the user's own settings.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        m_engine = std::make_unique<TestFestivalEngine>();
    }

    void voiceFound()
    {
        const VoiceToken token = FestivalEngine::voiceToken();
        QCOMPARE(token.id, QStringLiteral("festival/upc_ca_ona_hts"));
        QCOMPARE(token.language, QStringLiteral("ca"));
        QVERIFY(token.description.contains(QStringLiteral("Català")));
        QVERIFY(token.description.contains(QLatin1String("natural")));
        const QString missing = m_dir.filePath(QStringLiteral("missing"));
        // One path is wrong at a time, which shows that the worker and the voice are both looked
        // for.
        QVERIFY(!FestivalEngine::isInstalled(FestivalEngine::defaultWorkerPath(), missing));
        QVERIFY(!FestivalEngine::isInstalled(missing, FestivalEngine::defaultVoiceDirectory()));
    }

    // Through the same WAV writer as the conversions, at 16 kHz.
    void speaksCatalanIntoWav()
    {
        const QString path = m_dir.filePath(QStringLiteral("festival.wav"));
        QStringList sentences;
        FestivalEngine::Result result;
        {
            // The sink is closed inside this block, so that the file is complete before it is
            // opened again below.
            const std::shared_ptr<WavFileSink> sink =
                WavFileSink::create(path, FestivalEngine::SampleRate).value();
            std::atomic<bool> abort{false};
            result = m_engine->speak(CatalanSentence, 0, *sink, abort,
                                     [&](qsizetype position, qsizetype length) {
                                         sentences << CatalanSentence.mid(position, length);
                                     },
                                     {});
            QVERIFY(sink->close());
        }
        QVERIFY2(result.completed, qPrintable(result.error));
        QCOMPARE(sentences,
                 QStringList({QStringLiteral("Bon dia."),
                              QStringLiteral("Avui llegirem un capítol del llibre, a poc a poc i "
                                             "amb calma.")}));
        SF_INFO info{};
        SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        QVERIFY(file);
        // With one channel a frame is one sample, so the number of frames is also the number of
        // values to read.
        std::vector<int16_t> samples(std::size_t(info.frames));
        QCOMPARE(sf_read_short(file, samples.data(), info.frames), info.frames);
        sf_close(file);
        QCOMPARE(info.samplerate, 16000);
        QCOMPARE(info.channels, 1);
        // What the engine says it gave has to be what the file holds, so nothing was lost or added
        // on the way.
        QCOMPARE(qint64(info.frames), result.samples);
        const double seconds = double(info.frames) / info.samplerate;
        QVERIFY2(seconds > 2 && seconds < 10, qPrintable(QString::number(seconds)));
        // The right length could still be silence; a peak above 3000 shows that there is sound in
        // the file.
        QVERIFY(peak(samples) > 3000);
    }

    void stretchSteps()
    {
        QCOMPARE(FestivalEngine::durationStretch(0), 1.0);
        // The stretch multiplies the length: at -10 speech takes twice as long, at 10 it takes
        // 0.45 of the normal time.
        QVERIFY(qAbs(FestivalEngine::durationStretch(-10) - 2.0) < 1e-9);
        QVERIFY(qAbs(FestivalEngine::durationStretch(10) - 0.45) < 1e-9);
        // Goes through the twenty neighbouring pairs from -10 to 10, so that no two speeds are the
        // same and none is out of order.
        for (int rate = -10; rate < 10; ++rate)
            QVERIFY(FestivalEngine::durationStretch(rate + 1) <
                    FestivalEngine::durationStretch(rate));
        // A speed outside -10..10 is treated as the nearest end.
        QCOMPARE(FestivalEngine::durationStretch(-30), FestivalEngine::durationStretch(-10));
        QCOMPARE(FestivalEngine::durationStretch(30), FestivalEngine::durationStretch(10));
    }

    void rateChangesLength()
    {
        const double slow = double(speak(*m_engine, CatalanSentence, -10).samples.size());
        const double normal = double(speak(*m_engine, CatalanSentence, 0).samples.size());
        const double fast = double(speak(*m_engine, CatalanSentence, 10).samples.size());
        QVERIFY(normal > 0);
        // The limits are looser than the stretches of 2 and 0.45, since a voice does not follow
        // the factor to the sample: 100000 samples at normal speed have to become more than 160000
        // and fewer than 60000.
        QVERIFY2(slow > normal * 1.6 && fast < normal * 0.6,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(slow).arg(normal).arg(fast)));
        // One step has to be heard too, and has to land between normal and fastest.
        const double step = double(speak(*m_engine, CatalanSentence, 1).samples.size());
        QVERIFY2(step < normal && step > fast, qPrintable(QString::number(step)));
    }

    // Festival skips €, → or ° given as they are; the engine says them.
    void symbolOutsideWhatFestivalReadsIsSpoken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spelledOut");
        // The sentence with the symbol left out; empty in rows where a letter is replaced and
        // leaving it out would prove nothing.
        QTest::addColumn<QString>("without");
        QTest::newRow("euro") << QStringLiteral("Costa 5 €.") << QStringLiteral("Costa 5 euros.")
                              << QStringLiteral("Costa 5.");
        QTest::newRow("arrow") << QStringLiteral("De Reus → Lleida.")
                               << QStringLiteral("De Reus fletxa Lleida.")
                               << QStringLiteral("De Reus Lleida.");
        QTest::newRow("degrees") << QStringLiteral("Fa 20° avui.")
                                 << QStringLiteral("Fa 20 graus avui.")
                                 << QStringLiteral("Fa 20 avui.");
        QTest::newRow("letter outside ISO-8859-15")
            << QStringLiteral("Dvořák.") << QStringLiteral("Dvorák.") << QString();
        QTest::newRow("curly apostrophe")
            << QStringLiteral("L’home d’ahir.") << QStringLiteral("L'home d'ahir.") << QString();
    }

    void symbolOutsideWhatFestivalReadsIsSpoken()
    {
        QFETCH(QString, text);
        QFETCH(QString, spelledOut);
        QFETCH(QString, without);
        const Spoken spoken = speak(*m_engine, text);
        QVERIFY2(spoken.result.completed, qPrintable(spoken.result.error));
        // Equal lengths show that the symbol is said as the word written out, without comparing
        // the audio itself.
        QCOMPARE(spoken.samples.size(), speak(*m_engine, spelledOut).samples.size());
        if (!without.isEmpty())
            QVERIFY(spoken.samples.size() > speak(*m_engine, without).samples.size() + 1600);
        // The mark has to cover the text as the user wrote it, with its symbol, because positions
        // are used to find the sentence in that text.
        QCOMPARE(spoken.sentences, QStringList{text});
    }

    // Several workers speak a text's sentences at once; the audio and the
    // sentences come out as one worker gives them.
    void parallelKeepsOrder()
    {
        QStringList parts;
        // The number makes the sentences differ, so two that changed places would show in the
        // marks and in the audio.
        for (int i = 1; i <= 30; ++i)
            parts << QStringLiteral("Aquesta és la frase número %1 del text.").arg(i);
        const QString text = parts.join(QLatin1Char(' '));
        const Spoken one = speak(*m_engine, text, 0, {1, false});
        // A new engine, so that the workers counted below are those started for this one text.
        TestFestivalEngine engine;
        const Spoken three = speak(engine, text, 0, {3, false});
        QVERIFY2(three.result.completed, qPrintable(three.result.error));
        QCOMPARE(engine.workerPids().size(), 3);
        QCOMPARE(three.sentences, parts);
        QCOMPARE(one.sentences, parts);
        QCOMPARE(three.samples.size(), one.samples.size());
        // The samples are compared one by one, after the sizes: joining the pieces from three
        // workers must not add or drop any pause.
        QVERIFY(three.samples == one.samples);
    }

    // Reading aloud starts with speech, not with the silence Festival puts
    // before every utterance; the rest of the text sounds the same.
    void quickStartBeginsWithSpeech()
    {
        const QString text = QStringLiteral("El tren de la tarda arribava sempre amb deu minuts de "
                                            "retard, i ningú no se'n queixava. "
                                            "Bona nit.");
        const Spoken plain = speak(*m_engine, text);
        // The second option is the quick start; the text, the speed and the single worker are as
        // in a plain reading.
        const Spoken quick = speak(*m_engine, text, 0, {1, true});
        QVERIFY2(quick.result.completed, qPrintable(quick.result.error));
        QVERIFY2(leadingSilence(plain.samples) > 0.2,
                 qPrintable(QString::number(leadingSilence(plain.samples))));
        QVERIFY2(leadingSilence(quick.samples) < 0.08,
                 qPrintable(QString::number(leadingSilence(quick.samples))));
        // The first sentence comes in two pieces, cut after its comma.
        QCOMPARE(quick.sentences.size(), 3);
        // Joined with a space the pieces give the text back, so the cut after the comma loses no
        // letter.
        QCOMPARE(quick.sentences.join(QLatin1Char(' ')), text);
        QCOMPARE(plain.sentences.size(), 2);
        const Spoken last = speak(*m_engine, QStringLiteral("Bona nit."));
        // Compared from the end backwards: the last sentence spoken alone has to match the tail of
        // the quick reading, which shows that only the beginning was changed.
        QVERIFY(std::equal(last.samples.rbegin(), last.samples.rend(), quick.samples.rbegin()));
    }

    // A stop while the audio flows ends the stream before its end, and
    // nothing of it reaches the next one. The join below is the wait for
    // the speaker to come back; how soon it does (goal: within a second) is
    // the stop_ms figure of bench/festival.sh.
    void stopEndsTheStream()
    {
        const Spoken before = speak(*m_engine, CatalanSentence);

        RecordingSink sink(5.0);
        std::atomic<bool> abort{false};
        FestivalEngine::Result result;
        std::atomic<bool> returned{false};
        std::thread speaker([&] {
            result = m_engine->speak(book(60), 0, sink, abort, {}, {});
            returned = true;
        });
        QVERIFY(sink.waitForAudio(10000));
        // Stopped while its audio flows (the sink's pace leaves most of it
        // to come).
        QVERIFY(sink.waitForAudio(60000));
        abort = true;
        sink.interrupt();
        m_engine->interrupt();
        speaker.join();
        QVERIFY(!result.completed);
        QVERIFY(result.error.isEmpty());
        QVERIFY(double(sink.samples().size()) < 60.0 * double(before.samples.size()) / 2);

        // The stopped text's audio never reaches the next stream.
        const Spoken after = speak(*m_engine, CatalanSentence);
        QVERIFY2(after.result.completed, qPrintable(after.result.error));
        QVERIFY(after.samples == before.samples);

        const QList<qint64> pids = m_engine->workerPids();
        QVERIFY(!pids.isEmpty());
        m_engine.reset();
        QVERIFY(waitForEnd(pids, 1000));
        m_engine = std::make_unique<TestFestivalEngine>();
    }

    // The worker's Festival heap is sized for its pieces of text; the pieces
    // that need most of it still speak.
    void hardPiecesFitTheHeap_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("long numbers") << QStringLiteral("123456789012 ");
        QTest::newRow("initials") << QStringLiteral("A.B.C.D.E. ");
        QTest::newRow("decimals") << QStringLiteral("3,14159 ");
        QTest::newRow("dates") << QStringLiteral("12/03/2023 ");
    }

    void hardPiecesFitTheHeap()
    {
        QFETCH(QString, unit);
        // Whole units up to 200 characters: "123456789012 " has 13, so it is repeated 15 times and
        // gives 195. The sound below then has to be longer than 195 * 1600 = 312000 samples, or
        // 19.5 s.
        const QString text = unit.repeated(200 / unit.size());
        const Spoken spoken = speak(*m_engine, text);
        QVERIFY2(spoken.result.completed, qPrintable(spoken.result.error));
        // The engine may cut the text into pieces, but joined again they have to give all of it.
        QCOMPARE(spoken.sentences.join(QLatin1Char(' ')), text.trimmed());
        // At least a second of speech for every ten characters.
        QVERIFY2(spoken.samples.size() > std::size_t(text.size()) * 1600,
                 qPrintable(QString::number(spoken.samples.size())));
    }

    void missingWorkerProgram()
    {
        TestFestivalEngine engine(m_dir.filePath(QStringLiteral("no-such-worker")));
        RecordingSink sink;
        std::atomic<bool> abort{false};
        const FestivalEngine::Result result = engine.speak(CatalanSentence, 0, sink, abort, {}, {});
        QVERIFY(!result.completed);
        // A worker that cannot be started has to give a message that names the voice's engine, and
        // not pass for a text without sound.
        QVERIFY2(result.error.contains(QLatin1String("Festival")), qPrintable(result.error));
        QVERIFY(sink.samples().empty());
    }

    void killedWorkerIsReported()
    {
        TestFestivalEngine engine;
        // Paced, so that the text is still being spoken when its worker is killed.
        RecordingSink sink(2.0);
        std::atomic<bool> abort{false};
        FestivalEngine::Result result;
        std::thread speaker([&] { result = engine.speak(book(20), 0, sink, abort, {}, {}); });
        QVERIFY(sink.waitForAudio(10000));
        // value(0) gives 0 when there is no worker. The next check has to stop that number, since
        // kill() with 0 would hit this test's own process group.
        const qint64 pid = engine.workerPids().value(0);
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
        speaker.join();
        QVERIFY(!result.completed);
        QVERIFY2(result.error.contains(QLatin1String("stopped unexpectedly")),
                 qPrintable(result.error));
        // The dead worker has to be dropped from the engine, or the next text would be sent to it.
        QVERIFY(engine.workerPids().isEmpty());
        // The next text gets a new worker.
        QVERIFY(speak(engine, CatalanSentence).result.completed);
    }

    // No worker outlives the program, even one killed outright.
    void workerEndsWithProgram()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Tells the copy to skip the common set-up and lets the slot named on its command line do
        // its work.
        env.insert(QStringLiteral("VELTRANO_FESTIVAL_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("workerEndsWithProgramChild")});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        // The copy also prints Qt Test's own lines, so output is gathered until the worker's line
        // shows up. The short waits let the time limit be checked in between, and what was printed
        // so far is shown if it runs out.
        while (!out.contains("worker ") || !out.contains('\n')) {
            QVERIFY2(timer.elapsed() < 30000, out.constData());
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        // "worker " is seven characters long, so "worker 4321" followed by a line end leaves 4321
        // after trimming.
        const qint64 pid = out.mid(out.indexOf("worker ") + 7).trimmed().toLongLong();
        QVERIFY(pid > 0);
        // Shows that the worker was alive before the program is killed; otherwise its end below
        // would prove nothing.
        QVERIFY(!processEnded(pid));
        ::kill(pid_t(child.processId()), SIGKILL);
        // Killed outright, the copy cannot tidy up after itself, so the worker has to notice by
        // other means that its program is gone.
        QVERIFY(child.waitForFinished(5000));
        QVERIFY(waitForEnd({pid}, 1000));
    }

    // --- through the speech binding and the programs ---------------------

    void listedAfterEspeakCatalanVoices()
    {
        const QList<VoiceToken> voices = installedVoices().valueOr({});
        const qsizetype at = voices.indexOf(FestivalEngine::voiceToken());
        // Not in first place: at least one other Catalan voice has to be listed before it, and the
        // loop checks that those before it are all Catalan.
        QVERIFY(at > 0);
        for (qsizetype i = 0; i < at; ++i)
            QCOMPARE(voices[i].language, QStringLiteral("ca"));
        // There has to be a voice after it, and of another language, so this one closes the
        // Catalan group.
        QVERIFY(at + 1 < voices.size());
        QVERIFY(voices[at + 1].language != QLatin1String("ca"));
        QCOMPARE(voices.indexOf(voices[at]), at);
        // A failed lookup becomes 0, which cannot match the expected rate.
        QCOMPARE(voiceSampleRate(FestivalEngine::voiceToken().id).valueOr(0), 16000);
    }

    // Each file takes the rate of the voice that speaks into it.
    void speaksIntoWavAtTheVoicesRate()
    {
        const VoiceToken festival = FestivalEngine::voiceToken();
        const VoiceToken espeak = installedVoices().valueOr({}).value(0);
        QVERIFY(espeak.id != festival.id);
        // Goes to the other engine and back again, so a rate kept from the file before would be
        // caught in either direction.
        const QList<std::pair<VoiceToken, int>> steps = {
            {festival, 16000}, {espeak, 22050}, {festival, 16000}};
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString path = m_dir.filePath(QStringLiteral("binding%1.wav").arg(i));
            SpeakToFileJob job(path, CatalanSentence, steps[i].first.id, 0);
            const Result<RenderedAudio> audio = job.run();
            QVERIFY2(audio, qPrintable(audio.error()));
            // The rate is checked twice, as the job reports it and as the file's header states it,
            // because either could be wrong alone.
            QCOMPARE(audio->sampleRate, steps[i].second);
            const WavInfo wav = readWav(path);
            QCOMPARE(wav.rate, steps[i].second);
            QVERIFY2(wav.seconds > 2 && wav.seconds < 10, qPrintable(QString::number(wav.seconds)));
        }
    }

    // Each sentence's sample in a file spoken by Festival is where its audio
    // starts: in the quiet between the sentence before and its own sound, in
    // order, inside the file.
    void sentenceSamplesFollowTheAudio()
    {
        const QStringList sentences = {
            QStringLiteral("Bon dia a tothom."), QStringLiteral("Avui fa sol i calor a la ciutat."),
            QStringLiteral("La plaça és plena de gent."), QStringLiteral("Demà plourà molt.")};
        const QString text = sentences.join(QLatin1Char(' '));
        const QString path = m_dir.filePath(QStringLiteral("festival-timed.wav"));
        SpeakToFileJob job(path, text, FestivalEngine::voiceToken().id, 0);
        const Result<RenderedAudio> audio = job.run();
        QVERIFY2(audio, qPrintable(audio.error()));
        QVERIFY(audio->words.isEmpty()); // Festival's workers tell sentences only
        // One entry per sentence, in the same order, so the loop below may use one index for both
        // lists.
        QCOMPARE(audio->sentences.size(), sentences.size());
        SF_INFO info{};
        SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        QVERIFY(file);
        std::vector<int16_t> samples(std::size_t(info.frames));
        QCOMPARE(sf_read_short(file, samples.data(), info.frames), info.frames);
        sf_close(file);
        QCOMPARE(qint64(info.frames), audio->samples);
        // Samples in a millisecond: 16 at 16 kHz, so 20 * ms is 320 samples and 700 * ms is 11200.
        const qint64 ms = info.samplerate / 1000;
        // Loudest sample in a stretch. The ends are held inside the recording, so a window that
        // reaches past either end is just shorter, and an empty one gives 0.
        auto peakOf = [&samples](qint64 from, qint64 to) {
            int loudest = 0;
            for (qint64 i = std::max<qint64>(from, 0);
                 i < std::min<qint64>(to, qint64(samples.size())); ++i)
                loudest = std::max(loudest, std::abs(int(samples[std::size_t(i)])));
            return loudest;
        };
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            const TimedSpan &sentence = audio->sentences[i];
            const QString where = QStringLiteral("sentence %1 at sample %2 of %3")
                                      .arg(i)
                                      .arg(sentence.sample)
                                      .arg(audio->samples);
            // The place in the text and the place in the audio belong together; this checks the
            // first before the rest relies on the second.
            QCOMPARE(text.mid(sentence.position, sentence.length), sentences[i]);
            QVERIFY2(sentence.sample >= 0 && sentence.sample < audio->samples, qPrintable(where));
            if (i > 0) {
                QVERIFY2(sentence.sample > audio->sentences[i - 1].sample, qPrintable(where));
                // Quiet just before it: the pause after the sentence before.
                QVERIFY2(peakOf(sentence.sample - 20 * ms, sentence.sample) < 300,
                         qPrintable(where));
            }
            // Festival starts each sentence with a pause of its own, then its
            // sound.
            if (i > 0)
                QVERIFY2(peakOf(sentence.sample, sentence.sample + 100 * ms) < 300,
                         qPrintable(where));
            // The sentence's own sound has to begin within 700 ms, so a mark placed one sentence
            // too early or in a long silence fails.
            QVERIFY2(peakOf(sentence.sample, sentence.sample + 700 * ms) > 3000, qPrintable(where));
        }
    }

    void readsAloudAndStops()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
            QSKIP("No test sound server (scripts/test-env.sh starts one)");
        ReadAloud reader;
        QSignalSpy ended(&reader, &ReadAloud::finished);
        QSignalSpy failed(&reader, &ReadAloud::failed);
        SinkRecorder recorder(16000);
        QVERIFY(recorder.start());
        reader.start(book(30), FestivalEngine::voiceToken(), 0);
        QVERIFY(recorder.waitForSound(0, 60000));
        reader.stop();
        // How soon it ends is a figure of bench/festival.sh (stop_ms); here,
        // that it does, and that nothing more is heard: what the server had
        // taken plays out, then the recording, on the server's clock, stays
        // silent for as long again as a short sentence.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 60000);
        QVERIFY(failed.isEmpty());
        QVERIFY(recorder.waitForQuiet(recorder.samples(), 300, 60000, 0));
        const qsizetype after = recorder.samples();
        QVERIFY(recorder.waitForSamples(after + 16000 * 4 / 10, 60000));
        QCOMPARE(recorder.peak(after), 0);
    }

    // Reading aloud follows the user with this voice too: sentence marks in
    // order, a new speed and then a voice of the other engine taken from
    // the next sentence on, without a stop.
    void followsTheUserWhileReading()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
            QSKIP("No test sound server (scripts/test-env.sh starts one)");
        const QStringList sentences = {
            QStringLiteral("Primer, la veu natural llegeix aquesta frase."),
            QStringLiteral("Després la mateixa veu va més de pressa."),
            QStringLiteral("Aquí ja parla una altra veu."),
            QStringLiteral("I aquesta és l'última frase."), QStringLiteral("Bona nit a tothom.")};
        const QString text = sentences.join(QLatin1Char(' '));
        // The voice listed first; listedAfterEspeakCatalanVoices() checks that Festival's own
        // voice is not in that place.
        const VoiceToken espeak = installedVoices().valueOr({}).value(0);
        ReadAloud reader;
        QSignalSpy reached(&reader, &ReadAloud::sentenceReached);
        QSignalSpy ended(&reader, &ReadAloud::finished);
        QSignalSpy failed(&reader, &ReadAloud::failed);
        reader.start(text, FestivalEngine::voiceToken(), 0);
        // The mark of the first sentence is waited for, so the new speed arrives while that
        // sentence is being read and can take effect from the second.
        QTRY_COMPARE_WITH_TIMEOUT(reached.size(), 1, 10000);
        reader.setRate(6);
        QTRY_COMPARE_WITH_TIMEOUT(reached.size(), 2, 10000);
        // Changed during the second sentence, so from the third on the voice of another engine has
        // to carry on in the same reading.
        reader.setVoice(espeak);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QVERIFY(failed.isEmpty());
        QStringList heard;
        // Each mark holds a position and a length; cut from the text they have to give the five
        // sentences once each and in order, so a change of voice or speed neither repeats nor
        // skips one.
        for (const QList<QVariant> &mark : std::as_const(reached))
            heard << text.mid(mark[0].value<qsizetype>(), mark[1].value<qsizetype>());
        QCOMPARE(heard, sentences);
    }

    // A new speed while reading aloud applies from the next sentence, without
    // a stop: the sentences are all shown, in order, and the reading is
    // shorter than at the old speed by what the faster sentences save.
    void newSpeedFromTheNextSentence()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
            QSKIP("No test sound server (scripts/test-env.sh starts one)");
        const QStringList sentences = {
            QStringLiteral("La primera frase va a la velocitat de sempre."),
            QStringLiteral("La segona ja va molt més de pressa que la primera."),
            QStringLiteral("La tercera continua igual de ràpida que la segona."),
            QStringLiteral("I la quarta acaba la lectura d'avui.")};
        const QString text = sentences.join(QLatin1Char(' '));
        // How long the text sounds, as the sink heard it.
        auto sounding = [&](bool faster, QStringList *heard) -> qsizetype {
            SinkRecorder recorder(16000);
            if (!recorder.start())
                return -1;
            ReadAloud reader;
            QSignalSpy reached(&reader, &ReadAloud::sentenceReached);
            QSignalSpy failed(&reader, &ReadAloud::failed);
            connect(&reader, &ReadAloud::sentenceReached, this, [&] {
                if (reached.size() == 1 && faster)
                    reader.setRate(10);
            });
            QSignalSpy ended(&reader, &ReadAloud::finished);
            const qsizetype from = recorder.samples();
            reader.start(text, FestivalEngine::voiceToken(), 0);
            if (!ended.wait(30000) || !failed.isEmpty())
                return -1;
            for (const QList<QVariant> &mark : std::as_const(reached))
                *heard << text.mid(mark[0].value<qsizetype>(), mark[1].value<qsizetype>());
            // What is still on its way from the sink.
            if (!recorder.waitForQuiet(from, 1000, 20000))
                return -1;
            return recorder.soundLength(from);
        };
        QStringList normalHeard, fasterHeard;
        const qsizetype normal = sounding(false, &normalHeard);
        const qsizetype faster = sounding(true, &fasterHeard);
        QCOMPARE(fasterHeard, sentences);
        // The first sentence at the normal speed, the other three at 0.45 of
        // their length: about 0.6 of the whole.
        const QString lengths = QStringLiteral("%1 of %2 samples").arg(faster).arg(normal);
        QVERIFY2(normal > 0 && faster > 0, qPrintable(lengths));
        QVERIFY2(faster < normal * 3 / 4, qPrintable(lengths));
        QVERIFY2(faster > normal * 2 / 5, qPrintable(lengths));
    }

    // Choosing the natural voice (as the window does when it opens with it
    // stored) starts one worker in the background: two loading at once would
    // make the first reading wait twice as long. A reading starts the second
    // once its first sound is out, so the next reading after a stop need not
    // wait for the first worker to finish its sentence.
    void choosingTheVoiceStartsOneWorker()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
            QSKIP("No test sound server (scripts/test-env.sh starts one)");
        const qint64 self = QCoreApplication::applicationPid();
        const QList<qint64> before = workersOf(self);
        auto started = [&] {
            QList<qint64> pids = workersOf(self);
            pids.removeIf([&](qint64 pid) { return before.contains(pid); });
            return pids;
        };
        ReadAloud reader;
        reader.setVoice(FestivalEngine::voiceToken());
        QTRY_VERIFY_WITH_TIMEOUT(!started().isEmpty(), 5000);
        // Time for Festival to load: still only the one.
        QTest::qWait(3000);
        QCOMPARE(started().size(), 1);

        QSignalSpy reached(&reader, &ReadAloud::sentenceReached);
        QSignalSpy ended(&reader, &ReadAloud::finished);
        reader.start(book(4), FestivalEngine::voiceToken(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!reached.isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(started().size(), 2, 5000);
        reader.stop();
        // That it ends; how soon is bench/festival.sh's stop_ms.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 60000);
    }

    // A file holds one sample rate: another engine's voice going on in it
    // fails the file with a message instead of mixing rates.
    void fileKeepsOneSampleRate()
    {
        const QString path = m_dir.filePath(QStringLiteral("mixed.wav"));
        const std::shared_ptr<WavFileSink> sink = WavFileSink::create(path, 22050).value();
        // A tenth of a second at 22050, of a constant value; what it sounds like does not matter
        // here.
        const std::vector<int16_t> samples(2205, 1000);
        std::atomic<bool> abort{false};
        // begin() tells the sink the rate of what follows. The first one matches the file and is
        // accepted; the second, 16000, makes the next write fail.
        sink->begin(22050);
        QVERIFY(sink->write(samples.data(), int(samples.size()), abort));
        sink->begin(FestivalEngine::SampleRate);
        QVERIFY(!sink->write(samples.data(), int(samples.size()), abort));
        // The failed write has to be reported again on closing, with its reason, and the file must
        // not stay behind as if it were whole.
        const Result<void> closed = sink->close();
        QVERIFY(!closed);
        QVERIFY2(closed.error().contains(QLatin1String("sample rate")), qPrintable(closed.error()));
        QVERIFY(!QFile::exists(path));
    }

    // A worker that dies takes no audio with it unnoticed: reading aloud
    // says so, and a file is not kept under its name.
    void deadWorkerIsReported()
    {
        const QList<qint64> ours = m_engine->workerPids();
        auto bindingWorkers = [&ours] {
            QList<qint64> pids = workersOf(::getpid());
            pids.removeIf([&ours](qint64 pid) { return ours.contains(pid); });
            return pids;
        };
        const QString path = m_dir.filePath(QStringLiteral("killed.wav"));
        {
            // Killed while the job still waits for their audio, held by the
            // gates whatever the machine's speed.
            WorkerGate gate;
            QVERIFY(gate.isValid());
            const auto gateOn = gate.turnOn();
            SpeakToFileJob job(path, book(60), FestivalEngine::voiceToken().id, 0);
            QSignalSpy jobEnded(&job, &SpeakToFileJob::finished);
            job.start();
            QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);
            const QList<qint64> killed = bindingWorkers();
            QVERIFY(!killed.isEmpty());
            QVERIFY(jobEnded.isEmpty());
            QList<qint64> behind;
            for (qint64 pid : killed)
                behind << workersOf(pid);
            for (qint64 pid : killed)
                ::kill(pid_t(pid), SIGKILL);
            QTRY_COMPARE_WITH_TIMEOUT(jobEnded.size(), 1, 30000);
            QVERIFY(waitForEnd(behind, 5000));
            QVERIFY(!job.result());
            QVERIFY2(job.result().error().contains(QLatin1String("Festival")),
                     qPrintable(job.result().error()));
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(m_dir.path())
                     .entryList({QStringLiteral("*killed.wav*")}, QDir::Files | QDir::Hidden),
                 QStringList());

        if (!qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
            return;
        ReadAloud reader;
        QSignalSpy ended(&reader, &ReadAloud::finished);
        QSignalSpy failed(&reader, &ReadAloud::failed);
        QSignalSpy reached(&reader, &ReadAloud::sentenceReached);
        // Read aloud, the speakers take the audio in real time: half a
        // minute of it and more is still to come once the first sentence
        // is heard.
        reader.start(book(30), FestivalEngine::voiceToken(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!reached.isEmpty(), 60000);
        QVERIFY(ended.isEmpty());
        const QList<qint64> reading = bindingWorkers();
        QVERIFY(!reading.isEmpty());
        for (qint64 pid : reading)
            ::kill(pid_t(pid), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed[0][0].toString().contains(QLatin1String("Festival")),
                 qPrintable(failed[0][0].toString()));
    }

    void convertsWithTheNaturalVoice()
    {
        const QString program = convertProgram();
        QProcess list;
        list.start(program, {QStringLiteral("--list-voices")});
        QVERIFY(list.waitForFinished(30000));
        const QString voices = QString::fromUtf8(list.readAllStandardOutput());
        // The listing is compared as a whole line: id, language and description, with tabs between
        // them and a line end after.
        const QString line = QStringLiteral("festival/upc_ca_ona_hts\tca\t") +
                             FestivalEngine::voiceToken().description + u'\n';
        QVERIFY2(voices.contains(line), qPrintable(voices));

        QTemporaryDir work;
        const QString input = writeInput(work, QStringLiteral("prova.txt"), book(3));
        QVERIFY(!input.isEmpty());
        QProcess convert;
        // The voice is given by its description here and by its id in the tests below, so both
        // ways of naming it are covered.
        convert.start(program, {QStringLiteral("--voice"), FestivalEngine::voiceToken().description,
                                QStringLiteral("--output-dir"), work.path(), input});
        QVERIFY(convert.waitForFinished(120000));
        QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
        // The input's name without its ending becomes both the folder and the start of the file's
        // name, followed by a four-digit number.
        const QString mp3 = work.filePath(QStringLiteral("prova/prova0001.mp3"));
        const QString scratch = work.filePath(QStringLiteral("decoded.wav"));
        QProcess decode;
        // Decoded to WAV by another program, which shows that the MP3 can be played and lets
        // readWav() measure its rate and length.
        decode.start(QStringLiteral("mpg123"),
                     {QStringLiteral("-q"), QStringLiteral("-w"), scratch, mp3});
        QVERIFY(decode.waitForFinished(60000));
        const WavInfo decoded = readWav(scratch);
        QCOMPARE(decoded.rate, 16000);
        // The spoken header, then three sentences.
        QVERIFY2(decoded.seconds > 8 && decoded.seconds < 40,
                 qPrintable(QString::number(decoded.seconds)));
        QVERIFY(workersOf(convert.processId()).isEmpty());
    }

    // No worker outlives veltrano-convert, even killed outright mid-piece.
    void noWorkerOutlivesTheProgram()
    {
        QTemporaryDir work;
        const QString input = writeInput(work, QStringLiteral("llibre.txt"), book(200));
        QVERIFY(!input.isEmpty());
        QProcess convert;
        convert.start(convertProgram(),
                      {QStringLiteral("--voice"), QStringLiteral("festival/upc_ca_ona_hts"),
                       QStringLiteral("--output-dir"), work.path(), input});
        QVERIFY(convert.waitForStarted());
        const qint64 program = convert.processId();
        const auto cleanUp = qScopeGuard([&] {
            convert.kill();
            convert.waitForFinished(5000);
        });
        QTRY_VERIFY_WITH_TIMEOUT(!workersOf(program).isEmpty() &&
                                     QDir(work.filePath(QStringLiteral("llibre")))
                                             .entryList(QDir::Files | QDir::Hidden)
                                             .size() > 0,
                                 60000);
        // Stopped, the program can end no worker itself: those it has now
        // are the ones the kill must take with it.
        QCOMPARE(::kill(pid_t(program), SIGSTOP), 0);
        const QList<qint64> workers = workersOf(program);
        QVERIFY(!workers.isEmpty());
        ::kill(pid_t(program), SIGKILL);
        QVERIFY(convert.waitForFinished(5000));
        QVERIFY(waitForEnd(workers, 5000));
    }

    // A conversion with the natural voice stops mid-piece on SIGINT: no
    // worker left, no temporary file, exit 130.
    void conversionCancelledMidPiece()
    {
        QTemporaryDir work;
        const QString input = writeInput(work, QStringLiteral("llibre.txt"), book(300));
        QVERIFY(!input.isEmpty());
        // The first piece is under way and cannot be whole: the gates hold
        // its audio.
        WorkerGate gate;
        QVERIFY(gate.isValid());
        QProcess convert;
        convert.setProcessEnvironment(gate.environment());
        convert.start(convertProgram(),
                      {QStringLiteral("--voice"), QStringLiteral("festival/upc_ca_ona_hts"),
                       QStringLiteral("--output-dir"), work.path(), input});
        QVERIFY(convert.waitForStarted());
        const auto cleanUp = qScopeGuard([&] {
            convert.kill();
            convert.waitForFinished(5000);
        });
        QTRY_VERIFY_WITH_TIMEOUT(gate.held(), 60000);
        // The gates, and the workers behind them.
        QList<qint64> workers = workersOf(convert.processId());
        QVERIFY(!workers.isEmpty());
        for (qint64 gatePid : QList<qint64>(workers))
            workers << workersOf(gatePid);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(convert.processId()), SIGINT);
        QVERIFY(convert.waitForFinished(30000));
        qInfo("stopped %lld ms after SIGINT", clock.elapsed());
        QCOMPARE(convert.exitStatus(), QProcess::NormalExit);
        QCOMPARE(convert.exitCode(), 130);
        QVERIFY(waitForEnd(workers, 5000));
        // Only the program's own hidden bookkeeping may be left: no piece was
        // whole, so no audio file and no temporary one.
        const QStringList left = QDir(work.filePath(QStringLiteral("llibre")))
                                     .entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : left)
            QVERIFY2(name.startsWith(QLatin1String(".veltrano-")) && !name.contains(u".part"_s),
                     qPrintable(left.join(u' ')));
    }

    // A worker that stops (SIGSTOP) mid-conversion neither sends audio nor
    // dies: after the stall limit it is ended and the piece fails with a
    // message in the user's language.
    void stoppedWorkerFailsThePiece_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("message");
        QTest::newRow("Catalan") << "ca_ES.UTF-8"
                                 << "La veu catalana (Festival) no ha respost durant 2 segons i "
                                    "s'ha aturat.";
        QTest::newRow("Spanish") << "es_ES.UTF-8"
                                 << "La voz catalana (Festival) no ha respondido durante 2 "
                                    "segundos y se ha detenido.";
    }

    void stoppedWorkerFailsThePiece()
    {
        QFETCH(QString, locale);
        QFETCH(QString, message);
        QTemporaryDir work;
        const QString input = writeInput(work, QStringLiteral("llibre.txt"), book(300));
        QVERIFY(!input.isEmpty());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These three take precedence over LANG when the language of messages is chosen, so a
        // value from the user's session would hide the one set here.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), locale);
        // The same 2 seconds appear in the expected messages, so the two have to be changed
        // together.
        env.insert(QStringLiteral("VELTRANO_FESTIVAL_STALL_SECONDS"), QStringLiteral("2"));
        QProcess convert;
        convert.setProcessEnvironment(env);
        convert.start(convertProgram(),
                      {QStringLiteral("--voice"), QStringLiteral("festival/upc_ca_ona_hts"),
                       QStringLiteral("--wav"), QStringLiteral("--output-dir"), work.path(),
                       input});
        QVERIFY(convert.waitForStarted());
        QList<qint64> workers;
        // Whatever happens, nothing is left stopped behind the test.
        const auto cleanUp = qScopeGuard([&] {
            // Runs on every way out, a failed check included. SIGKILL also ends a process that is
            // stopped. The list is held by reference, so the latest one is used.
            for (qint64 pid : workers)
                ::kill(pid_t(pid), SIGKILL);
            convert.kill();
            convert.waitForFinished(5000);
        });
        // Stopped once they speak: some audio is in the piece being made.
        const auto spoken = [&work] {
            QDirIterator it(work.filePath(QStringLiteral("llibre")), QDir::Files | QDir::Hidden);
            while (it.hasNext()) {
                it.next();
                // WAV at 16000 samples a second and two bytes each takes 32000 bytes a second, so
                // this size means about two seconds of speech.
                if (it.fileInfo().size() > 64000)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(spoken(), 90000);
        // Taken while the workers still run, both to stop them all and to check afterwards that
        // they are gone.
        workers = workersOf(convert.processId());
        QVERIFY(!workers.isEmpty());
        for (qint64 pid : workers)
            QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        // Not a measure of speed: without a limit, it would wait for ever.
        QVERIFY(convert.waitForFinished(90000));
        // The program has to end by itself with an error code; a stopped worker must bring down
        // neither the program nor its exit.
        QCOMPARE(convert.exitStatus(), QProcess::NormalExit);
        QVERIFY(convert.exitCode() != 0);
        const QString errors = QString::fromUtf8(convert.readAllStandardError());
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // A stopped process cannot end on its own, so its absence shows that the program ended it.
        QVERIFY(waitForEnd(workers, 5000));
        const QStringList left = QDir(work.filePath(QStringLiteral("llibre")))
                                     .entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : left)
            QVERIFY2(!name.contains(QLatin1String(".part")), qPrintable(left.join(u' ')));
    }

    // Text in a script the voice cannot read is not read as a run of
    // punctuation names ("coma", "punt"...): only the Catalan around it is heard.
    void otherScriptsAreNotSpokenAsMarks_data()
    {
        QTest::addColumn<QString>("text");
        // What should be left to hear once the other script and the marks belonging to it are
        // taken away; empty where nothing should be.
        QTest::addColumn<QString>("heard");
        QTest::newRow("Cyrillic")
            << QStringLiteral(
                   "Привет, мир! Как дела? «Хорошо», — сказал он. Это было давно, очень давно.")
            << QString();
        QTest::newRow("Hebrew") << QStringLiteral("שָׁלוֹם, עוֹלָם! מָה שְׁלוֹמְךָ? טוֹב, תּוֹדָה.") << QString();
        QTest::newRow("Arabic") << QStringLiteral("مرحبا، كيف حالك؟ أنا بخير، شكرا. إلى اللقاء!")
                                << QString();
        // Brackets, quotation marks and comma go together with the words they enclose, so none of
        // their names may be heard between the Catalan words.
        QTest::newRow("inside Catalan") << QStringLiteral("Moscou (Москва, «Москва́»), és gran.")
                                        << QStringLiteral("Moscou és gran.");
    }

    void otherScriptsAreNotSpokenAsMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, heard);
        const Spoken spoken = speak(*m_engine, text);
        // Text the voice cannot read is no error: the reading has to complete even when there is
        // next to nothing to say.
        QVERIFY2(spoken.result.completed, qPrintable(spoken.result.error));
        // Spoken by the same engine at the same speed, so a difference in length comes from the
        // text alone. The limit is 16000 / 10 = 1600 samples, so a mark read out as a word would
        // go past it.
        const Spoken expected = speak(*m_engine, heard);
        qInfo("%zu samples, %zu expected", spoken.samples.size(), expected.samples.size());
        // Within a tenth of a second of what the Catalan alone gives.
        QVERIFY2(
            qAbs(qint64(spoken.samples.size()) - qint64(expected.samples.size())) <
                FestivalEngine::SampleRate / 10,
            qPrintable(
                QStringLiteral("%1 %2").arg(spoken.samples.size()).arg(expected.samples.size())));
    }

    // The folder's manifest knows the natural voice: an unchanged re-run keeps
    // the file, another voice makes it again.
    void resumeKnowsTheVoice()
    {
        QTemporaryDir work;
        const QString input = writeInput(work, QStringLiteral("conte.txt"), book(2));
        QVERIFY(!input.isEmpty());
        const QString wav = work.filePath(QStringLiteral("conte/conte0001.wav"));
        // One conversion of the same input into the same folder; only the voice changes from call
        // to call. The program's errors are printed, since the caller sees no more than true or
        // false.
        auto run = [&](const QString &voice) {
            QProcess convert;
            convert.start(convertProgram(),
                          {QStringLiteral("--voice"), voice, QStringLiteral("--wav"),
                           QStringLiteral("--output-dir"), work.path(), input});
            if (!convert.waitForFinished(120000) || convert.exitCode() != 0)
                qWarning("%s", convert.readAllStandardError().constData());
            return convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0;
        };
        // Tells whether the file was made again: a new file put in its place has another inode,
        // and one rewritten in place has another time. The nanoseconds tell apart two runs within
        // one second.
        auto identity = [&] {
            struct stat info = {};
            if (::stat(QFile::encodeName(wav).constData(), &info) != 0)
                return QString();
            return QStringLiteral("%1@%2.%3")
                .arg(info.st_ino)
                .arg(info.st_mtim.tv_sec)
                .arg(info.st_mtim.tv_nsec);
        };
        QVERIFY(run(QStringLiteral("festival/upc_ca_ona_hts")));
        QCOMPARE(readWav(wav).rate, 16000);
        const QString first = identity();
        // An empty text would mean that there is no file, and two of those would compare as equal
        // below.
        QVERIFY(!first.isEmpty());
        QVERIFY(run(QStringLiteral("festival/upc_ca_ona_hts")));
        QCOMPARE(identity(), first);
        QVERIFY(run(QStringLiteral("ca")));
        QVERIFY(identity() != first);
        // The other voice has another rate, so the header confirms that the new file was spoken by
        // it.
        QVERIFY(readWav(wav).rate != 16000);
    }

    // Unused workers end (each holds some 170 MB) and the next text starts
    // them again. In a child process with a short idle time: the workers of
    // this process's speech thread live by the normal one.
    void idleWorkersEnd()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELTRANO_FESTIVAL_CHILD"), QStringLiteral("1"));
        // Short enough for a test, but long enough for the copy to list its workers after speaking
        // and before they end.
        env.insert(QStringLiteral("VELTRANO_FESTIVAL_IDLE_SECONDS"), QStringLiteral("3"));
        child.setProcessEnvironment(env);
        // Errors and results come in one stream, so a failure here can show everything the copy
        // printed, in order.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("idleWorkersEndChild")});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(300000);
        const QByteArray out = child.readAll();
        QVERIFY2(ended, out.constData());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 out.constData());
        // The exit code is 0 for a skipped test too, so the line that says it passed is looked for
        // as well.
        QVERIFY2(out.contains("PASS   : TestFestival::idleWorkersEndChild()"), out.constData());
    }

    void idleWorkersEndChild()
    {
        // The slot is also in the list of an ordinary run, where it would have to wait for the
        // normal idle time.
        if (!qEnvironmentVariableIsSet("VELTRANO_FESTIVAL_IDLE_SECONDS"))
            QSKIP("Run by idleWorkersEnd in a child process");
        const qint64 self = QCoreApplication::applicationPid();
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // Held as the window's reading aloud holds it: the speech thread, and
        // its engines, would otherwise end with each job.
        const Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
        QVERIFY(thread);
        // Gone for good: ended and collected, not a zombie.
        const auto gone = [](const QList<qint64> &pids) {
            // Stricter than processEnded(): a dead process not yet collected still answers kill(),
            // so this turns true only when the engine has collected its worker.
            return std::all_of(pids.begin(), pids.end(), [](qint64 pid) {
                return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
            });
        };
        const auto speakToFile = [&](const QString &name) {
            const QString path = work.filePath(name);
            SpeakToFileJob job(path, book(3), FestivalEngine::voiceToken().id, 0);
            QSignalSpy finished(&job, &SpeakToFileJob::finished);
            job.start();
            // The wait is refused a second chance: after 120 s without an end, or with a failed
            // result, the reason is printed and the caller's check fails.
            if (!finished.wait(120000) || !job.result()) {
                qWarning("%s", qPrintable(job.result() ? QStringLiteral("no end")
                                                       : job.result().error()));
                return false;
            }
            return readWav(path).seconds > 3;
        };

        QVERIFY(speakToFile(QStringLiteral("first.wav")));
        // Has to be read right after speaking, before the 3 idle seconds are over, or there would
        // be no workers left to list.
        const QList<qint64> first = workersOf(self);
        QVERIFY(!first.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(gone(first), 30000);
        // Besides the old workers being gone, no new ones may have been started in their place
        // without a text to speak.
        QCOMPARE(workersOf(self), QList<qint64>());

        // A conversion after they ended starts them again.
        QVERIFY(speakToFile(QStringLiteral("second.wav")));
        const QList<qint64> second = workersOf(self);
        QVERIFY(!second.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(gone(second), 30000);

        // So does reading aloud.
        if (!qEnvironmentVariableIsSet("VELTRANO_TEST_SINK"))
            return;
        ReadAloud reader;
        QSignalSpy reached(&reader, &ReadAloud::sentenceReached);
        QSignalSpy finished(&reader, &ReadAloud::finished);
        QSignalSpy failed(&reader, &ReadAloud::failed);
        reader.start(CatalanSentence, FestivalEngine::voiceToken(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        // The message is taken from the list only when there is one, as failed[0] on an empty list
        // would be out of range.
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed[0][0].toString()));
        QVERIFY(!reached.isEmpty());
        const QList<qint64> third = workersOf(self);
        QVERIFY(!third.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(gone(third), 30000);
    }

    void workerEndsWithProgramChild()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_FESTIVAL_CHILD"))
            QSKIP("Run by workerEndsWithProgram in a child process");
        // An engine of its own, as the common set-up was skipped and m_engine is null here.
        TestFestivalEngine engine;
        QVERIFY(speak(engine, QStringLiteral("Hola.")).result.completed);
        std::printf("worker %lld\n", engine.workerPids().value(0));
        // Output to a pipe is held back until a buffer fills, so without the flush the parent
        // would wait in vain for the number.
        std::fflush(stdout);
        // Keeps the engine and its worker alive until the parent kills this process. The parent
        // gives up reading after 30 s, so 60 s is long enough.
        QTest::qSleep(60000);
    }

    // A job's voice spans go to their own engine: eSpeak NG and Festival
    // take turns in one stream at the job voice's rate (the span's sound
    // resampled to it), and each span's sentences are marked at its own
    // samples, in the job's text.
    void voiceSpansTakeTheirEngine_data()
    {
        QTest::addColumn<QString>("mainVoice");
        QTest::addColumn<QString>("spanVoice");
        QTest::newRow("Festival speaks the span")
            << QStringLiteral("roa/ca") << FestivalEngine::voiceToken().id;
        QTest::newRow("eSpeak NG speaks the span")
            << FestivalEngine::voiceToken().id << QStringLiteral("roa/ca");
    }
    void voiceSpansTakeTheirEngine()
    {
        QFETCH(QString, mainVoice);
        QFETCH(QString, spanVoice);
        // What reaches the sink: each rate with the samples written at it.
        class RateSink : public AudioSink
        {
        public:
            std::mutex mutex;
            QList<QPair<int, qint64>> runs;
            void begin(int sampleRate) override
            {
                std::lock_guard lock(mutex);
                if (runs.isEmpty() || runs.last().first != sampleRate)
                    runs.append({sampleRate, 0});
            }
            bool write(const int16_t *, int count, const std::atomic<bool> &) override
            {
                std::lock_guard lock(mutex);
                runs.last().second += count;
                return true;
            }
            void finish(const std::atomic<bool> &) override {}
        };
        const Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
        QVERIFY(thread);
        QVERIFY((*thread)->hasVoice(mainVoice) && (*thread)->hasVoice(spanVoice));
        const QString text = QStringLiteral("Bon dia a tothom. —Com esteu? Molt bé, gràcies.");
        const qsizetype spanStart = text.indexOf(u'—');
        const qsizetype spanLength = text.indexOf(QStringLiteral(" Molt")) - spanStart;
        auto sink = std::make_shared<RateSink>();
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        SpeechOutcome outcome;
        QList<SpeechMark> sentences;
        SpeechThread::Job job;
        job.text = text;
        job.voiceId = mainVoice;
        job.sink = sink;
        job.voiceSpans = {{spanStart, spanLength, spanVoice}};
        job.onMark = [&](const SpeechMark &mark) {
            std::lock_guard lock(mutex);
            if (mark.sentence)
                sentences.append(mark);
        };
        job.onEnd = [&](const SpeechOutcome &end) {
            std::lock_guard lock(mutex);
            outcome = end;
            done = true;
            ended.notify_all();
        };
        (*thread)->add(std::move(job));
        {
            std::unique_lock lock(mutex);
            ended.wait(lock, [&] { return done; });
        }
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        const int mainRate = (*thread)->sampleRate(mainVoice);
        const int spanRate = (*thread)->sampleRate(spanVoice);
        QVERIFY(mainRate != spanRate);
        // One rate from start to end: the job voice's.
        QCOMPARE(sink->runs.size(), 1);
        QCOMPARE(sink->runs[0].first, mainRate);
        QCOMPARE(outcome.samples, sink->runs[0].second);
        // The span's sentence starts where the span does, and the text after
        // it has a mark of its own.
        QList<qsizetype> starts;
        for (const SpeechMark &mark : std::as_const(sentences))
            starts.append(mark.position);
        QVERIFY2(starts.contains(spanStart) && starts.contains(spanStart + spanLength + 1),
                 qPrintable(QStringList([&] {
                                QStringList all;
                                for (qsizetype at : starts)
                                    all << QString::number(at);
                                return all;
                            }())
                                .join(u' ')));
        const auto sampleOf = [&](qsizetype position) {
            for (const SpeechMark &mark : std::as_const(sentences)) {
                if (mark.position == position)
                    return mark.sample;
            }
            return qint64(-1);
        };
        // Each voice says something, counted at the job's rate: at least
        // 0.3 s of sound before the span, in it, and after it.
        const qint64 spanAt = sampleOf(spanStart);
        const qint64 afterAt = sampleOf(spanStart + spanLength + 1);
        const qint64 least = mainRate * 3 / 10;
        QVERIFY2(spanAt > least && afterAt - spanAt > least &&
                     sink->runs[0].second - afterAt > least,
                 qPrintable(QStringLiteral("span at %1, after it at %2, of %3 samples")
                                .arg(spanAt)
                                .arg(afterAt)
                                .arg(sink->runs[0].second)));
    }
};

QTEST_GUILESS_MAIN(TestFestival)
#include "tst_festival.moc"
