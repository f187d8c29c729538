// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/voicelevels.h"

#include "speech/audiosink.h"
#include "speech/enginerecord.h"
#include "speech/loudness.h"
#include "speech/speechengine.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <vector>

namespace veltrano {

namespace {

// Keeps what the engine speaks, and measures it.
class MeterSink : public AudioSink
{
public:
    explicit MeterSink(int sampleRate) : m_meter(sampleRate) {}
    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override
    {
        m_meter.add(samples, std::size_t(std::max(count, 0)));
        m_samples.insert(m_samples.end(), samples, samples + std::max(count, 0));
        return !abort;
    }
    void finish(const std::atomic<bool> &) override {}
    loudness::Measure result() const { return m_meter.result(); }
    const std::vector<int16_t> &samples() const { return m_samples; }

private:
    loudness::Meter m_meter;
    std::vector<int16_t> m_samples;
};

class CalibrationStream : public SpeechEngine::Stream
{
public:
    explicit CalibrationStream(const QString &voiceId) : m_settings{voiceId, 0} {}
    SpeechEngine::Settings settings() override { return m_settings; }
    void sentence(qsizetype, qsizetype) override {}
    void word(qsizetype, qsizetype) override {}

private:
    SpeechEngine::Settings m_settings;
};

} // namespace

VoiceLevels &VoiceLevels::shared()
{
    static VoiceLevels levels;
    return levels;
}

QString VoiceLevels::filePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("veltrano/voice-levels.txt"));
}

QString VoiceLevels::calibrationText(const QString &language)
{
    // Plain narration with a question and an exclamation, as books have;
    // about a minute of speech.
    if (language.startsWith(QLatin1String("ca")))
        return QStringLiteral(
            "El molí quedava a la vora del riu, entre els pollancres. Cada matí el moliner obria "
            "les comportes i l'aigua feia girar la roda. Els pagesos hi portaven el blat en sacs, "
            "carregats a l'esquena de les mules. Quina tempesta, aquella nit! Qui hauria dit que "
            "el riu baixaria tan ple? A l'hivern, quan l'aigua es glaçava, la feina s'aturava "
            "durant setmanes, i la filla del moliner llegia a la llum del fanal.\n"
            "La pluja havia començat de matinada. Al carrer no passava ningú, i les fulles "
            "queien a munts sobre les voreres. On anava tan d'hora, aquella dona del paraigua "
            "vermell? Ningú no ho sabia. Al cap d'una hora, el sol va sortir entre els núvols, "
            "i el poble es va despertar a poc a poc, com cada diumenge de tardor.");
    if (language.startsWith(QLatin1String("es")))
        return QStringLiteral(
            "El molino estaba a la orilla del río, entre los álamos. Cada mañana el molinero "
            "abría las compuertas y el agua movía la rueda. Los campesinos traían el trigo en "
            "sacos, cargados a lomos de las mulas. ¡Qué tormenta, aquella noche! ¿Quién habría "
            "dicho que el río bajaría tan lleno? En invierno, cuando el agua se helaba, el "
            "trabajo se paraba durante semanas, y la hija del molinero leía a la luz del farol.\n"
            "La lluvia había empezado de madrugada. En la calle no pasaba nadie, y las hojas "
            "caían a montones sobre las aceras. ¿Adónde iba tan temprano aquella mujer del "
            "paraguas rojo? Nadie lo sabía. Al cabo de una hora, el sol salió entre las nubes, y "
            "el pueblo se despertó poco a poco, como cada domingo de otoño.");
    return QStringLiteral(
        "The mill stood on the bank of the river, among the poplars. Every morning the miller "
        "opened the sluices and the water turned the wheel. The farmers brought their wheat in "
        "sacks, loaded on the backs of their mules. What a storm that night was! Who would have "
        "said the river could run so high? In winter, when the water froze, the work stopped for "
        "weeks, and the miller's daughter read by the light of the lantern.\n"
        "The rain had begun before dawn. Nobody walked in the street, and the leaves fell in "
        "heaps on the pavements. Where was she going so early, the woman with the red umbrella? "
        "Nobody knew. An hour later the sun came out between the clouds, and the village woke up "
        "little by little, as it did every Sunday in autumn.");
}

void VoiceLevels::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u'\t');
        bool ok = false;
        const double gain = fields.value(2).toDouble(&ok);
        if (fields.size() == 3 && ok)
            m_gains.insert(fields[0], {fields[1], gain});
    }
}

std::optional<double> VoiceLevels::known(const QString &voiceId)
{
    std::lock_guard lock(m_mutex);
    load();
    const auto found = m_gains.constFind(voiceId);
    if (found == m_gains.cend() || found->first != engineRecord(voiceId))
        return std::nullopt;
    return found->second;
}

double VoiceLevels::measure(SpeechEngine &engine, const VoiceToken &voice,
                            const std::atomic<bool> &abort)
{
    if (const std::optional<double> gain = known(voice.id))
        return *gain;
    MeterSink meter(engine.sampleRate());
    CalibrationStream stream(voice.id);
    meter.begin(engine.sampleRate());
    const SpeechEngine::Outcome outcome =
        engine.speak(calibrationText(voice.language), meter, abort, stream);
    const loudness::Measure measured = meter.result();
    if (abort || !outcome.error.isEmpty() || !measured.hasSpeech())
        return 0;
    // As loud as the limiter leaves it, where it has work to do.
    const Result<loudness::Plan> plan = loudness::plan(
        engine.sampleRate(), measured,
        [&meter](const std::function<void(const int16_t *, std::size_t)> &take) -> Result<void> {
            take(meter.samples().data(), meter.samples().size());
            return {};
        });
    const double gain = plan ? plan->gainDb : loudness::gainToTarget(measured);
    std::lock_guard lock(m_mutex);
    m_gains.insert(voice.id, {engineRecord(voice.id), gain});
    // Kept for the next start; a cache that cannot be written is measured
    // again then.
    QDir().mkpath(QFileInfo(filePath()).path());
    QSaveFile file(filePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (auto it = m_gains.cbegin(); it != m_gains.cend(); ++it)
            out << it.key() << '\t' << it->first << '\t' << QString::number(it->second, 'f', 2)
                << '\n';
        out.flush();
        file.commit();
    }
    return gain;
}

} // namespace veltrano
