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
// far from the target a voice may then be (a book is measured itself, and
// held within 1 LU).
constexpr double ReadingSpread = 1.5;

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

private:
    // Speaks the text into `sink` on the speech thread and waits for its end.
    bool speak(CaptureSink &sink, const QString &text, const QString &voiceId, bool level,
               const std::shared_ptr<SpeechSettings> &settings = {},
               std::function<void(const SpeechMark &)> onMark = {});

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
                             std::function<void(const SpeechMark &)> onMark)
{
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto error = std::make_shared<QString>();
    SpeechThread::Job job;
    job.text = text;
    job.voiceId = voiceId;
    job.level = level;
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
    QTest::newRow("eSpeak NG, Catalan") << "ca" << Catalan;
    QTest::newRow("eSpeak NG, Spanish") << "es" << Spanish;
    QTest::newRow("Festival") << "festival/" << Catalan;
}

void TestReadingLevel::voiceReadsAtTheBooksLevel()
{
    QFETCH(QString, voice);
    QFETCH(QString, text);
    const QString voiceId = voiceOf(voice);
    if (voiceId.isEmpty())
        QSKIP("no voice of that engine is installed");
    CaptureSink first, plain, levelled;
    // The first reading with the voice measures it.
    QVERIFY(!VoiceLevels::shared().known(voiceId));
    QVERIFY(speak(first, text, voiceId, true));
    QVERIFY(VoiceLevels::shared().known(voiceId));
    QVERIFY(speak(plain, text, voiceId, false));
    QVERIFY(speak(levelled, text, voiceId, true));
    const loudness::Measure asSpoken = loudness::measure(plain.samples(), plain.rate());
    const loudness::Measure heard = loudness::measure(levelled.samples(), levelled.rate());
    const std::optional<double> gain = VoiceLevels::shared().known(voiceId);
    QVERIFY(gain);
    const QString both = QStringLiteral("as spoken %1; read %2; gain %3 dB")
                             .arg(said(asSpoken), said(heard))
                             .arg(*gain);
    qInfo("%s", qPrintable(both));
    // The voice's kept gain, measured once on another text, brings this
    // one near the books' level too (as near as the two texts are alike in
    // how the voice says them), its peaks under the ceiling.
    QVERIFY2(std::fabs(heard.lufs - loudness::TargetLufs) <= ReadingSpread, qPrintable(both));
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

void TestReadingLevel::speakersHearOneLevel()
{
    // Through the sound server, as the listener hears it: an eSpeak NG
    // voice and Festival's read at one level.
    const QString espeak = voiceOf(QStringLiteral("ca"));
    const QString festival = voiceOf(QStringLiteral("festival/"));
    if (festival.isEmpty())
        QSKIP("Festival's voice is not installed");
    const Result<QList<VoiceToken>> voices = installedVoices();
    QVERIFY(voices);
    QList<loudness::Measure> heard;
    for (const QString &id : {espeak, festival}) {
        VoiceToken voice;
        for (const VoiceToken &token : *voices) {
            if (token.id == id)
                voice = token;
        }
        SinkRecorder recorder(22050);
        QVERIFY(recorder.start());
        ReadAloud reader;
        QSignalSpy finished(&reader, &ReadAloud::finished);
        QSignalSpy failed(&reader, &ReadAloud::failed);
        reader.start(Catalan, voice, 0);
        QVERIFY2(failed.isEmpty(),
                 failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
        QVERIFY(finished.wait(120000));
        // What the server took has played out.
        QVERIFY(recorder.waitForQuiet(0, 600, 30000, 0));
        recorder.stop();
        const QByteArray &raw = recorder.data();
        QList<qint16> samples(raw.size() / 2);
        std::memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
        heard.append(loudness::measure(samples, 22050));
        qInfo("%s: %s", qPrintable(id), qPrintable(said(heard.last())));
    }
    QVERIFY2(std::fabs(heard[0].lufs - heard[1].lufs) <= ReadingSpread,
             qPrintable(said(heard[0]) + u'/' + said(heard[1])));
    for (const loudness::Measure &m : std::as_const(heard))
        QVERIFY2(std::fabs(m.lufs - loudness::TargetLufs) <= ReadingSpread, qPrintable(said(m)));
}

QTEST_GUILESS_MAIN(TestReadingLevel)
#include "tst_readinglevel.moc"
