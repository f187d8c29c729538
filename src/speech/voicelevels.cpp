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
    // Each block goes both to the meter and into the buffer, because measure() needs the figures
    // and then the same samples again for the limiter plan. Once abort is set the return value
    // turns false, though the block just given has already been added.
    bool write(const int16_t *samples, int count, const std::atomic<bool> &abort) override
    {
        // A negative count is taken as 0: cast to std::size_t, -1 would become a huge length, and
        // the insert below would get a range that ends before it starts.
        m_meter.add(samples, std::size_t(std::max(count, 0)));
        m_samples.insert(m_samples.end(), samples, samples + std::max(count, 0));
        return !abort;
    }
    // Nothing is held back for the end: result() and samples() can be read as soon as the engine's
    // speak() returns.
    void finish(const std::atomic<bool> &) override {}
    loudness::Measure result() const { return m_meter.result(); }
    const std::vector<int16_t> &samples() const { return m_samples; }

private:
    loudness::Meter m_meter;
    // The whole calibration speech stays in memory until measure() returns: two minutes at 22050
    // samples a second are 2,646,000 samples, about 5 MB.
    std::vector<int16_t> m_samples;
};

// Gives the engine the same voice and rate whenever it asks, so the audio measured matches the key
// its gain is filed under. Sentence and word marks are dropped, as no one follows the calibration
// text.
class CalibrationStream : public SpeechEngine::Stream
{
public:
    CalibrationStream(const QString &voiceId, int rate) : m_settings{voiceId, rate} {}
    SpeechEngine::Settings settings() override { return m_settings; }
    void sentence(qsizetype, qsizetype) override {}
    void word(qsizetype, qsizetype) override {}

private:
    SpeechEngine::Settings m_settings;
};

// What a kept gain was measured with: the engine and its voice data, and
// the calibration texts (the second, longer ones).
QString recordOf(const QString &voiceId)
{
    // The number must change whenever calibrationText() does: known() compares this whole string,
    // so a new number makes it reject the gains measured with the old texts.
    return engineRecord(voiceId) + QStringLiteral(", calibration 2");
}

// Rates are measured apart, each under its own key: "roa/ca" at rate 0 stays "roa/ca", at rate 3
// it becomes "roa/ca@3".
QString keyOf(const QString &voiceId, int rate)
{
    return rate == 0 ? voiceId : voiceId + u'@' + QString::number(rate);
}

} // namespace

VoiceLevels &VoiceLevels::shared()
{
    // Built on the first call, which C++ makes safe from several threads. Sharing one object means
    // one map and one mutex for the process, so its writes to the cache file take turns.
    static VoiceLevels levels;
    return levels;
}

QString VoiceLevels::filePath()
{
    // The generic cache location adds no application name, hence the directory given here. It may
    // not exist yet; measure() creates it before writing.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("veltrano/voice-levels.txt"));
}

// The language is matched by its first letters, case included, so "ca" and "es-419" get their own
// texts and whatever matches neither prefix gets the English one.
QString VoiceLevels::calibrationText(const QString &language)
{
    // What books have: narration, questions and exclamations, characters'
    // words, a list, a year and a number, a long description; about two
    // minutes of speech, so that no one kind of sentence sets the level.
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
            "i el poble es va despertar a poc a poc, com cada diumenge de tardor.\n"
            "—Bon dia, senyora Rosa! Que ja ha obert la fleca?\n"
            "—Encara no, fill meu. Torna d'aquí a mitja hora, que el pa surt calent a les set.\n"
            "A la plaça hi havia tres parades: la del formatger, la de la fruitera i la d'un home "
            "que venia ganivets, tisores i cistells de vímet. L'any mil nou-cents vint-i-dos, el "
            "mercat ja s'hi feia cada dissabte, i encara avui hi van més de dues-centes persones. "
            "Els nens corrien entre les taules, els avis parlaven del temps i de la collita, i el "
            "campanar tocava les hores amb una veu greu i cansada.\n"
            "Des del cim del turó es veia tota la vall: els camps de blat groguencs, les vinyes "
            "arrenglerades, el riu que brillava entre els arbres i, molt lluny, les muntanyes "
            "blavoses. Feia calor, i les cigales cantaven sense parar. El pastor es va asseure a "
            "l'ombra d'una alzina, va obrir el farcell i va treure un tros de pa, una mica de "
            "formatge i una ceba.");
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
            "el pueblo se despertó poco a poco, como cada domingo de otoño.\n"
            "—¡Buenos días, señora Rosa! ¿Ya ha abierto la panadería?\n"
            "—Todavía no, hijo. Vuelve dentro de media hora, que el pan sale caliente a las "
            "siete.\n"
            "En la plaza había tres puestos: el del quesero, el de la frutera y el de un hombre "
            "que "
            "vendía cuchillos, tijeras y cestos de mimbre. En el año mil novecientos veintidós el "
            "mercado ya se hacía cada sábado, y todavía hoy acuden más de doscientas personas. Los "
            "niños corrían entre las mesas, los abuelos hablaban del tiempo y de la cosecha, y el "
            "campanario daba las horas con una voz grave y cansada.\n"
            "Desde la cima de la colina se veía todo el valle: los campos de trigo amarillentos, "
            "las viñas alineadas, el río que brillaba entre los árboles y, muy lejos, las montañas "
            "azuladas. Hacía calor, y las cigarras cantaban sin parar. El pastor se sentó a la "
            "sombra de una encina, abrió el hatillo y sacó un trozo de pan, un poco de queso y una "
            "cebolla.");
    return QStringLiteral(
        "The mill stood on the bank of the river, among the poplars. Every morning the miller "
        "opened the sluices and the water turned the wheel. The farmers brought their wheat in "
        "sacks, loaded on the backs of their mules. What a storm that night was! Who would have "
        "said the river could run so high? In winter, when the water froze, the work stopped for "
        "weeks, and the miller's daughter read by the light of the lantern.\n"
        "The rain had begun before dawn. Nobody walked in the street, and the leaves fell in "
        "heaps on the pavements. Where was she going so early, the woman with the red umbrella? "
        "Nobody knew. An hour later the sun came out between the clouds, and the village woke up "
        "little by little, as it did every Sunday in autumn.\n"
        "\"Good morning, Mrs Rose! Is the bakery open yet?\"\n"
        "\"Not yet, my boy. Come back in half an hour; the bread comes out hot at seven.\"\n"
        "There were three stalls in the square: the cheesemaker's, the fruit seller's and that of "
        "a man who sold knives, scissors and wicker baskets. In nineteen twenty-two the market "
        "was already held every Saturday, and even today more than two hundred people go. The "
        "children ran between the tables, the old men talked about the weather and the harvest, "
        "and the bell tower struck the hours in a deep, tired voice.\n"
        "From the top of the hill the whole valley could be seen: the yellowing wheat fields, the "
        "rows of vines, the river shining between the trees and, far away, the bluish mountains. "
        "It was hot, and the cicadas sang without a pause. The shepherd sat down in the shade of "
        "an oak, opened his bundle and took out a piece of bread, a little cheese and an onion.");
}

// Call with m_mutex held, as known() does. measure() asks known() first, so the map already holds
// the file's rows when it is written back; otherwise the other voices' gains would be lost.
void VoiceLevels::load()
{
    if (m_loaded)
        return;
    // Set before the file is opened, so a missing file is tried once and not at each lookup. Rows
    // another process writes later are not seen by this one.
    m_loaded = true;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // A row is key, record and gain in dB, parted by tabs, as measure() writes them.
        const QStringList fields = in.readLine().split(u'\t');
        bool ok = false;
        const double gain = fields.value(2).toDouble(&ok);
        // A short row gives value(2) as an empty string, which fails to convert; a row with extra
        // tabs fails the count. Either is skipped and its voice measured again when next needed.
        // Of two rows with one key, the later wins.
        if (fields.size() == 3 && ok)
            m_gains.insert(fields[0], {fields[1], gain});
    }
}

std::optional<double> VoiceLevels::known(const QString &voiceId, int rate)
{
    std::lock_guard lock(m_mutex);
    load();
    const auto found = m_gains.constFind(keyOf(voiceId, rate));
    // A gain measured under another record counts as unknown. Its entry stays in the map until
    // measure() replaces it under the same key.
    if (found == m_gains.cend() || found->first != recordOf(voiceId))
        return std::nullopt;
    return found->second;
}

// Returns the gain in dB, from the cache or by having the engine speak the whole calibration text,
// which holds up the caller meanwhile. The mutex is not held during the speech, so known() can
// still answer other threads; two callers measuring the same voice at once would both do the work,
// and the later result stays.
double VoiceLevels::measure(SpeechEngine &engine, const VoiceToken &voice,
                            const std::atomic<bool> &abort, int rate)
{
    if (const std::optional<double> gain = known(voice.id, rate))
        return *gain;
    MeterSink meter(engine.sampleRate());
    CalibrationStream stream(voice.id, rate);
    meter.begin(engine.sampleRate());
    const SpeechEngine::Outcome outcome =
        engine.speak(calibrationText(voice.language), meter, abort, stream);
    const loudness::Measure measured = meter.result();
    // An aborted, failed or silent run gives 0 dB, which leaves the level as it is. Nothing is
    // stored, so the next call measures again; the caller cannot tell this 0 from a measured one.
    if (abort || !outcome.error.isEmpty() || !measured.hasSpeech())
        return 0;
    // As loud as the limiter leaves it, where it has work to do.
    const Result<loudness::Plan> plan = loudness::plan(
        engine.sampleRate(), measured,
        [&meter](const std::function<void(const int16_t *, std::size_t)> &take) -> Result<void> {
            // The kept audio is handed over in a single block, without the engine speaking a
            // second time.
            take(meter.samples().data(), meter.samples().size());
            return {};
        });
    // If no plan can be made, the gain comes from the measured loudness alone, without regard to
    // the limiter, and is stored like any other.
    const double gain = plan ? plan->gainDb : loudness::gainToTarget(measured);
    // Held until the return, so the map cannot change while it is written out and two measurements
    // cannot write the file at once. A known() call waits for the disk meanwhile.
    std::lock_guard lock(m_mutex);
    // Stored in memory first, so this process has the gain even if the file cannot be written.
    m_gains.insert(keyOf(voice.id, rate), {recordOf(voice.id), gain});
    // Kept for the next start; a cache that cannot be written is measured
    // again then.
    QDir().mkpath(QFileInfo(filePath()).path());
    // QSaveFile writes to a temporary file and replaces the real one only on commit(), so a write
    // cut short leaves the former cache whole.
    QSaveFile file(filePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        // The whole map is rewritten, rows with outdated records included. Gains are rounded to
        // two decimals: -3.14159 is used as it is now, but read as -3.14 at the next start.
        for (auto it = m_gains.cbegin(); it != m_gains.cend(); ++it)
            out << it.key() << '\t' << it->first << '\t' << QString::number(it->second, 'f', 2)
                << '\n';
        // The text stream has its own buffer; without this flush, commit() could put a file in
        // place that lacks the last rows.
        out.flush();
        file.commit();
    }
    return gain;
}

} // namespace veltrano
