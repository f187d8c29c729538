// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audiosink.h"
#include "speech/loudness.h"
#include "speech/readaloud.h"
#include "speech/speechthread.h"
#include "speech/voicelevels.h"
#include "speech/voices.h"
#include "support/sinkrecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

using namespace veltrano;

namespace {

// Not the text the voices are measured on: a reading is another text.
const QString Catalan = QStringLiteral(
    "El mercat s'omplia de parades abans que sortís el sol. Les venedores cridaven els preus "
    "de les taronges i dels enciams, i els gats esperaven sota les taules del peix. Qui vol "
    "maduixes? Són les últimes de l'any! Un noi amb una bicicleta carregada de pans passava "
    "entre la gent sense tocar ningú, i tothom se'l mirava amb admiració.");
const QString Spanish = QStringLiteral(
    "El mercado se llenaba de puestos antes de que saliera el sol. Las vendedoras gritaban los "
    "precios de las naranjas y de las lechugas, y los gatos esperaban bajo las mesas del "
    "pescado. ¿Quién quiere fresas? ¡Son las últimas del año! Un chico con una bicicleta "
    "cargada de panes pasaba entre la gente sin tocar a nadie.");

// What the engine thread writes, kept.
class CaptureSink : public AudioSink
{
public:
    bool write(const int16_t *samples, int count, const std::atomic<bool> &) override
    {
        std::lock_guard lock(m_mutex);
        m_samples.insert(m_samples.end(), samples, samples + count);
        return true;
    }
    void finish(const std::atomic<bool> &) override {}
    void begin(int sampleRate) override { m_rate = sampleRate; }
    QList<qint16> samples(qsizetype from = 0, qsizetype to = -1)
    {
        std::lock_guard lock(m_mutex);
        const qsizetype end = to < 0 ? qsizetype(m_samples.size()) : to;
        return QList<qint16>(m_samples.begin() + from, m_samples.begin() + end);
    }
    int rate() const { return m_rate; }

private:
    std::mutex m_mutex;
    std::vector<int16_t> m_samples;
    std::atomic<int> m_rate{0};
};

// A reading is another text than the one its voice was measured on: how
// far from the target a voice may then be (as a book, measured itself).
constexpr double ReadingSpread = 1.0;
// Festival's voice is louder or quieter by about a decibel from one text to
// another (its calibration text near -19.2 LUFS as spoken, the market text
// below near -20.2), more than the gain of one voice can take up.
constexpr double FestivalReadingSpread = 1.5;

double spreadOf(const QString &voiceId)
{
    return voiceId.startsWith(QLatin1String("festival/")) ? FestivalReadingSpread : ReadingSpread;
}

QString voiceOf(const QString &idPrefix)
{
    const Result<QList<VoiceToken>> voices = installedVoices();
    if (!voices)
        return QString();
    for (const VoiceToken &voice : *voices) {
        const bool festival = voice.id.startsWith(QStringLiteral("festival/"));
        if (voice.id.startsWith(idPrefix) || (!festival && voice.language == idPrefix))
            return voice.id;
    }
    return QString();
}

QString said(const loudness::Measure &m)
{
    return QStringLiteral("%1 LUFS, %2 dBTP").arg(m.lufs, 0, 'f', 2).arg(m.truePeakDb, 0, 'f', 2);
}

} // namespace

class TestReadingLevel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void voiceReadsAtTheBooksLevel_data();
    void voiceReadsAtTheBooksLevel();
    void changeOfVoiceWhileReading();
    void speakersHearOneLevel();
    void speakersHearOneLevelAtAnySpeed_data();
    void speakersHearOneLevelAtAnySpeed();

private:
    // A Catalan reading at `rate` as the null sink's monitor records it.
    std::optional<loudness::Measure> heardThroughSpeakers(const QString &voiceId, int rate);
    // Speaks the text into `sink` on the speech thread and waits for its end.
    bool speak(CaptureSink &sink, const QString &text, const QString &voiceId, bool level,
               const std::shared_ptr<SpeechSettings> &settings = {},
               std::function<void(const SpeechMark &)> onMark = {}, int rate = 0);

    std::shared_ptr<SpeechThread> m_thread;
};

void TestReadingLevel::initTestCase()
{
    // A fresh cache: every voice is measured here.
    QFile::remove(VoiceLevels::filePath());
    Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
    QVERIFY2(thread, qPrintable(thread.error()));
    m_thread = std::move(thread).value();
}

bool TestReadingLevel::speak(CaptureSink &sink, const QString &text, const QString &voiceId,
                             bool level, const std::shared_ptr<SpeechSettings> &settings,
                             std::function<void(const SpeechMark &)> onMark, int rate)
{
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto error = std::make_shared<QString>();
    SpeechThread::Job job;
    job.text = text;
    job.voiceId = voiceId;
    job.level = level;
    job.rate = rate;
    job.settings = settings;
    job.onMark = std::move(onMark);
    // The job holds its sink; the test keeps it alive beyond.
    job.sink = std::shared_ptr<AudioSink>(&sink, [](AudioSink *) {});
    job.onEnd = [ended, error](const SpeechOutcome &outcome) {
        *error = outcome.error;
        *ended = true;
    };
    m_thread->add(std::move(job));
    // The job ends on the speech thread; nothing here needs the event loop.
    while (!*ended)
        QTest::qWait(5);
    return error->isEmpty();
}

void TestReadingLevel::voiceReadsAtTheBooksLevel_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rate");
    QTest::newRow("eSpeak NG, Catalan") << "ca" << Catalan << 0;
    QTest::newRow("eSpeak NG, Spanish") << "es" << Spanish << 0;
    QTest::newRow("Festival") << "festival/" << Catalan << 0;
    // The voices are louder or quieter at other speeds.
    QTest::newRow("eSpeak NG, Catalan, slowest") << "ca" << Catalan << -10;
    QTest::newRow("eSpeak NG, Catalan, fastest") << "ca" << Catalan << 10;
    QTest::newRow("Festival, fastest") << "festival/" << Catalan << 10;
}

void TestReadingLevel::voiceReadsAtTheBooksLevel()
{
    QFETCH(QString, voice);
    QFETCH(QString, text);
    QFETCH(int, rate);
    const QString voiceId = voiceOf(voice);
    if (voiceId.isEmpty())
        QSKIP("no voice of that engine is installed");
    CaptureSink first, plain, levelled;
    // The first reading with the voice at that speed measures it.
    QVERIFY(!VoiceLevels::shared().known(voiceId, rate));
    QVERIFY(speak(first, text, voiceId, true, {}, {}, rate));
    QVERIFY(VoiceLevels::shared().known(voiceId, rate));
    QVERIFY(speak(plain, text, voiceId, false, {}, {}, rate));
    QVERIFY(speak(levelled, text, voiceId, true, {}, {}, rate));
    const loudness::Measure asSpoken = loudness::measure(plain.samples(), plain.rate());
    const loudness::Measure heard = loudness::measure(levelled.samples(), levelled.rate());
    const std::optional<double> gain = VoiceLevels::shared().known(voiceId, rate);
    QVERIFY(gain);
    const QString both = QStringLiteral("as spoken %1; read %2; gain %3 dB")
                             .arg(said(asSpoken), said(heard))
                             .arg(*gain);
    qInfo("%s", qPrintable(both));
    // The voice's kept gain, measured once on another text, brings this
    // one near the books' level too (as near as the two texts are alike in
    // how the voice says them), its peaks under the ceiling.
    QVERIFY2(std::fabs(heard.lufs - loudness::TargetLufs) <= spreadOf(voiceId), qPrintable(both));
    QVERIFY2(heard.truePeakDb <= loudness::PeakCeilingDb, qPrintable(both));
    // Read levelled, the voice's own audio through the kept gain and the
    // limiter, nothing else (eSpeak NG's audio differs by a few samples from
    // one reading to the next, so it is compared by its level).
    const loudness::Measure expected =
        loudness::measure(loudness::levelled(plain.samples(), plain.rate(), *gain,
                                             loudness::LimiterCeilingDb, *gain > 0),
                          plain.rate());
    QVERIFY2(std::fabs(expected.lufs - heard.lufs) <= 0.3,
             qPrintable(both + QStringLiteral("; expected ") + said(expected)));

    // Kept: measured again from the file, the same gain.
    QFile file(VoiceLevels::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains((voiceId + u'\t').toUtf8()));
}

void TestReadingLevel::changeOfVoiceWhileReading()
{
    // Catalan, then from its second sentence a Spanish voice (measured
    // before, as choosing it in the window does): both halves at one level.
    const QString catalan = voiceOf(QStringLiteral("ca"));
    const QString spanish = voiceOf(QStringLiteral("es"));
    QVERIFY(!catalan.isEmpty() && !spanish.isEmpty());
    m_thread->prepare(spanish);
    QTRY_VERIFY_WITH_TIMEOUT(VoiceLevels::shared().known(spanish).has_value(), 60000);

    auto settings = std::make_shared<SpeechSettings>();
    settings->voiceId = catalan;
    CaptureSink sink;
    std::atomic<qint64> switchedAt{-1};
    int sentences = 0;
    const bool spoken =
        speak(sink, Catalan + u' ' + Catalan, catalan, true, settings, [&](const SpeechMark &mark) {
            if (!mark.sentence)
                return;
            ++sentences;
            if (sentences == 1) {
                std::lock_guard lock(settings->mutex);
                ++settings->generation;
                settings->voiceId = spanish;
            } else if (sentences == 2) {
                switchedAt = mark.sample;
            }
        });
    QVERIFY(spoken);
    QVERIFY(switchedAt > 0);
    const loudness::Measure first = loudness::measure(sink.samples(0, switchedAt), sink.rate());
    const loudness::Measure rest = loudness::measure(sink.samples(switchedAt), sink.rate());
    const QString both = QStringLiteral("Catalan %1; Spanish %2").arg(said(first), said(rest));
    qInfo("%s", qPrintable(both));
    QVERIFY2(std::fabs(first.lufs - rest.lufs) <= ReadingSpread, qPrintable(both));
    QVERIFY2(std::fabs(rest.lufs - loudness::TargetLufs) <= ReadingSpread, qPrintable(both));
}

std::optional<loudness::Measure> TestReadingLevel::heardThroughSpeakers(const QString &voiceId,
                                                                        int rate)
{
    const Result<QList<VoiceToken>> voices = installedVoices();
    if (!voices)
        return std::nullopt;
    VoiceToken voice;
    for (const VoiceToken &token : *voices) {
        if (token.id == voiceId)
            voice = token;
    }
    SinkRecorder recorder(22050);
    if (!recorder.start())
        return std::nullopt;
    ReadAloud reader;
    QSignalSpy finished(&reader, &ReadAloud::finished);
    QSignalSpy failed(&reader, &ReadAloud::failed);
    reader.start(Catalan, voice, rate);
    if (!failed.isEmpty() || !finished.wait(120000))
        return std::nullopt;
    // What the server took has played out.
    if (!recorder.waitForQuiet(0, 600, 30000, 0))
        return std::nullopt;
    recorder.stop();
    const QByteArray &raw = recorder.data();
    QList<qint16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
    const loudness::Measure heard = loudness::measure(samples, 22050);
    qInfo("%s at speed %d: %s", qPrintable(voiceId), rate, qPrintable(said(heard)));
    return heard;
}

void TestReadingLevel::speakersHearOneLevel()
{
    // Through the sound server, as the listener hears it: an eSpeak NG
    // voice and Festival's read at one level.
    const QString espeak = voiceOf(QStringLiteral("ca"));
    const QString festival = voiceOf(QStringLiteral("festival/"));
    if (festival.isEmpty())
        QSKIP("Festival's voice is not installed");
    QList<loudness::Measure> heard;
    for (const QString &id : {espeak, festival}) {
        const std::optional<loudness::Measure> one = heardThroughSpeakers(id, 0);
        QVERIFY(one);
        heard.append(*one);
    }
    QVERIFY2(std::fabs(heard[0].lufs - heard[1].lufs) <= FestivalReadingSpread,
             qPrintable(said(heard[0]) + u'/' + said(heard[1])));
    QVERIFY2(std::fabs(heard[0].lufs - loudness::TargetLufs) <= ReadingSpread,
             qPrintable(said(heard[0])));
    QVERIFY2(std::fabs(heard[1].lufs - loudness::TargetLufs) <= FestivalReadingSpread,
             qPrintable(said(heard[1])));
}

void TestReadingLevel::speakersHearOneLevelAtAnySpeed_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("slowest") << -10;
    QTest::newRow("normal") << 0;
    QTest::newRow("fastest") << 10;
}

void TestReadingLevel::speakersHearOneLevelAtAnySpeed()
{
    // eSpeak NG is louder at its slowest: each speed has its own gain.
    QFETCH(int, rate);
    const std::optional<loudness::Measure> heard =
        heardThroughSpeakers(voiceOf(QStringLiteral("ca")), rate);
    QVERIFY(heard);
    QVERIFY2(std::fabs(heard->lufs - loudness::TargetLufs) <= ReadingSpread,
             qPrintable(said(*heard)));
    QVERIFY2(heard->truePeakDb <= loudness::PeakCeilingDb, qPrintable(said(*heard)));
}

QTEST_GUILESS_MAIN(TestReadingLevel)
#include "tst_readinglevel.moc"
