// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audiosink.h"
#include "speech/festivalengine.h"
#include "speech/wavfilesink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sndfile.h>
#include <thread>

using namespace veltrano;

namespace {

const QString CatalanSentence =
    QStringLiteral("Bon dia. Avui llegirem un capítol del llibre, a poc a poc i amb calma.");

// Keeps what the engine writes. With a pace, it takes audio no faster than
// that many times real time, as speakers would, until interrupted.
class RecordingSink : public AudioSink
{
public:
    explicit RecordingSink(double pace = 0) : m_pace(pace) {}

    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override
    {
        std::unique_lock lock(m_mutex);
        if (abort)
            return false;
        m_samples.insert(m_samples.end(), samples, samples + count);
        m_written.notify_all();
        if (m_pace > 0) {
            const auto audio = std::chrono::microseconds(qint64(count * 1e6 / 16000 / m_pace));
            m_wake.wait_for(lock, audio, [&] { return abort.load(); });
        }
        return !abort;
    }
    void finish(const std::atomic<bool> &) override {}
    void interrupt() override { m_wake.notify_all(); }

    std::vector<int16_t> samples() const
    {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }
    bool waitForAudio(int ms)
    {
        std::unique_lock lock(m_mutex);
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

struct Spoken
{
    FestivalEngine::Result result;
    std::vector<int16_t> samples;
    QStringList sentences;
};

Spoken speak(FestivalEngine &engine, const QString &text, int rate = 0, int parallel = 1)
{
    Spoken spoken;
    RecordingSink sink;
    std::atomic<bool> abort{false};
    spoken.result = engine.speak(
        text, rate, sink, abort,
        [&](qsizetype position, qsizetype length) {
            spoken.sentences << text.mid(position, length);
        },
        parallel);
    spoken.samples = sink.samples();
    return spoken;
}

QString book(int sentences)
{
    QStringList parts;
    for (int i = 0; i < sentences; ++i)
        parts << CatalanSentence;
    return parts.join(QLatin1Char(' '));
}

int peak(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// A process that is gone, or dead and waiting to be collected.
bool processEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

bool waitForEnd(const QList<qint64> &pids, int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (std::all_of(pids.begin(), pids.end(), processEnded))
            return true;
        QTest::qSleep(20);
    } while (timer.elapsed() < ms);
    return false;
}

} // namespace

class TestFestival : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<FestivalEngine> m_engine;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("VELTRANO_FESTIVAL_CHILD"))
            return;
        if (!QFileInfo(FestivalEngine::defaultVoiceDirectory()).isDir())
            QSKIP("Festival's Catalan voice is not installed (packages festival, festival-ca, "
                  "festvox-ca-ona-hts; scripts/install-deps.sh installs them)");
        // The voice is there, so a missing worker is a fault of the build.
        QVERIFY2(FestivalEngine::isInstalled(), qPrintable(FestivalEngine::defaultWorkerPath()));
        QVERIFY(m_dir.isValid());
        m_engine = std::make_unique<FestivalEngine>();
    }

    void voiceFound()
    {
        const VoiceToken token = FestivalEngine::voiceToken();
        QCOMPARE(token.id, QStringLiteral("festival/upc_ca_ona_hts"));
        QCOMPARE(token.language, QStringLiteral("ca"));
        QVERIFY(token.description.contains(QStringLiteral("Català")));
        QVERIFY(token.description.contains(QLatin1String("natural")));
        const QString missing = m_dir.filePath(QStringLiteral("missing"));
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
            WavFileSink sink(path, FestivalEngine::SampleRate);
            std::atomic<bool> abort{false};
            result = m_engine->speak(CatalanSentence, 0, sink, abort,
                                     [&](qsizetype position, qsizetype length) {
                                         sentences << CatalanSentence.mid(position, length);
                                     });
            sink.close();
        }
        QVERIFY2(result.completed, qPrintable(result.error));
        QCOMPARE(sentences,
                 QStringList({QStringLiteral("Bon dia."),
                              QStringLiteral("Avui llegirem un capítol del llibre, a poc a poc i "
                                             "amb calma.")}));
        SF_INFO info{};
        SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        QVERIFY(file);
        std::vector<int16_t> samples(std::size_t(info.frames));
        QCOMPARE(sf_read_short(file, samples.data(), info.frames), info.frames);
        sf_close(file);
        QCOMPARE(info.samplerate, 16000);
        QCOMPARE(info.channels, 1);
        QCOMPARE(qint64(info.frames), result.samples);
        const double seconds = double(info.frames) / info.samplerate;
        QVERIFY2(seconds > 2 && seconds < 10, qPrintable(QString::number(seconds)));
        QVERIFY(peak(samples) > 3000);
    }

    void stretchSteps()
    {
        QCOMPARE(FestivalEngine::durationStretch(0), 1.0);
        QVERIFY(qAbs(FestivalEngine::durationStretch(-10) - 2.0) < 1e-9);
        QVERIFY(qAbs(FestivalEngine::durationStretch(10) - 0.45) < 1e-9);
        for (int rate = -10; rate < 10; ++rate)
            QVERIFY(FestivalEngine::durationStretch(rate + 1) <
                    FestivalEngine::durationStretch(rate));
        QCOMPARE(FestivalEngine::durationStretch(-30), FestivalEngine::durationStretch(-10));
        QCOMPARE(FestivalEngine::durationStretch(30), FestivalEngine::durationStretch(10));
    }

    void rateChangesLength()
    {
        const double slow = double(speak(*m_engine, CatalanSentence, -10).samples.size());
        const double normal = double(speak(*m_engine, CatalanSentence, 0).samples.size());
        const double fast = double(speak(*m_engine, CatalanSentence, 10).samples.size());
        QVERIFY(normal > 0);
        QVERIFY2(slow > normal * 1.6 && fast < normal * 0.6,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(slow).arg(normal).arg(fast)));
        const double step = double(speak(*m_engine, CatalanSentence, 1).samples.size());
        QVERIFY2(step < normal && step > fast, qPrintable(QString::number(step)));
    }

    // Festival skips €, → or ° given as they are; the engine says them.
    void symbolOutsideWhatFestivalReadsIsSpoken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spelledOut");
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
        QCOMPARE(spoken.samples.size(), speak(*m_engine, spelledOut).samples.size());
        if (!without.isEmpty())
            QVERIFY(spoken.samples.size() > speak(*m_engine, without).samples.size() + 1600);
        QCOMPARE(spoken.sentences, QStringList{text});
    }

    // Several workers speak a text's sentences at once; the audio and the
    // sentences come out as one worker gives them.
    void parallelKeepsOrder()
    {
        QStringList parts;
        for (int i = 1; i <= 30; ++i)
            parts << QStringLiteral("Aquesta és la frase número %1 del text.").arg(i);
        const QString text = parts.join(QLatin1Char(' '));
        const Spoken one = speak(*m_engine, text, 0, 1);
        FestivalEngine engine;
        const Spoken three = speak(engine, text, 0, 3);
        QVERIFY2(three.result.completed, qPrintable(three.result.error));
        QCOMPARE(engine.workerPids().size(), 3);
        QCOMPARE(three.sentences, parts);
        QCOMPARE(one.sentences, parts);
        QCOMPARE(three.samples.size(), one.samples.size());
        QVERIFY(three.samples == one.samples);
    }

    void stopWithinASecond()
    {
        const Spoken before = speak(*m_engine, CatalanSentence);

        RecordingSink sink(5.0);
        std::atomic<bool> abort{false};
        FestivalEngine::Result result;
        std::atomic<bool> returned{false};
        std::thread speaker([&] {
            result = m_engine->speak(book(60), 0, sink, abort);
            returned = true;
        });
        QVERIFY(sink.waitForAudio(10000));
        QTest::qSleep(500);
        QElapsedTimer timer;
        timer.start();
        abort = true;
        sink.interrupt();
        m_engine->interrupt();
        speaker.join();
        const qint64 took = timer.elapsed();
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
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
        m_engine = std::make_unique<FestivalEngine>();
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
        const QString text = unit.repeated(200 / unit.size());
        const Spoken spoken = speak(*m_engine, text);
        QVERIFY2(spoken.result.completed, qPrintable(spoken.result.error));
        QCOMPARE(spoken.sentences.join(QLatin1Char(' ')), text.trimmed());
        // At least a second of speech for every ten characters.
        QVERIFY2(spoken.samples.size() > std::size_t(text.size()) * 1600,
                 qPrintable(QString::number(spoken.samples.size())));
    }

    void missingWorkerProgram()
    {
        FestivalEngine engine(m_dir.filePath(QStringLiteral("no-such-worker")));
        RecordingSink sink;
        std::atomic<bool> abort{false};
        const FestivalEngine::Result result = engine.speak(CatalanSentence, 0, sink, abort);
        QVERIFY(!result.completed);
        QVERIFY2(result.error.contains(QLatin1String("Festival")), qPrintable(result.error));
        QVERIFY(sink.samples().empty());
    }

    void killedWorkerIsReported()
    {
        FestivalEngine engine;
        RecordingSink sink(2.0);
        std::atomic<bool> abort{false};
        FestivalEngine::Result result;
        std::thread speaker([&] { result = engine.speak(book(20), 0, sink, abort); });
        QVERIFY(sink.waitForAudio(10000));
        const qint64 pid = engine.workerPids().value(0);
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
        speaker.join();
        QVERIFY(!result.completed);
        QVERIFY2(result.error.contains(QLatin1String("stopped unexpectedly")),
                 qPrintable(result.error));
        QVERIFY(engine.workerPids().isEmpty());
        // The next text gets a new worker.
        QVERIFY(speak(engine, CatalanSentence).result.completed);
    }

    // No worker outlives the program, even one killed outright.
    void workerEndsWithProgram()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELTRANO_FESTIVAL_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("workerEndsWithProgramChild")});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        while (!out.contains("worker ") || !out.contains('\n')) {
            QVERIFY2(timer.elapsed() < 30000, out.constData());
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        const qint64 pid = out.mid(out.indexOf("worker ") + 7).trimmed().toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(!processEnded(pid));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        QVERIFY(waitForEnd({pid}, 1000));
    }

    void workerEndsWithProgramChild()
    {
        if (!qEnvironmentVariableIsSet("VELTRANO_FESTIVAL_CHILD"))
            QSKIP("Run by workerEndsWithProgram in a child process");
        FestivalEngine engine;
        QVERIFY(speak(engine, QStringLiteral("Hola.")).result.completed);
        std::printf("worker %lld\n", engine.workerPids().value(0));
        std::fflush(stdout);
        QTest::qSleep(60000);
    }
};

QTEST_GUILESS_MAIN(TestFestival)
#include "tst_festival.moc"
