// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/chapters.h"
#include "conversion/conversiondriver.h"
#include "conversion/encoderqueue.h"
#include "conversion/m4bformat.h"
#include "i18n/coretranslator.h"
#include "speech/speaktofile.h"
#include "speech/voices.h"
#include "support/audiofiles.h"

#include <ebur128.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <textidentificationframe.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace veltrano;

namespace {

// Sentences of a story told flatly, and ones said with feeling, so that the
// pieces of a book differ in how they are spoken.
const QStringList CatalanPlain{
    QStringLiteral("El molí quedava a la vora del riu, entre els pollancres."),
    QStringLiteral("Cada matí el moliner obria les comportes i l'aigua feia girar la roda."),
    QStringLiteral("Els pagesos hi portaven el blat en sacs carregats a l'esquena de les mules."),
    QStringLiteral("A l'hivern, quan el riu baixava gelat, la feina s'aturava durant setmanes."),
    QStringLiteral(
        "La filla del moliner llegia a la llum del fanal, asseguda al costat de la porta."),
};
// The dialogue chapter of readAlongBookTakesOneGain() is made of these too, each sentence on a
// line of its own after a dash.
const QStringList CatalanLively{
    QStringLiteral("Quina tempesta, Déu meu!"),
    QStringLiteral("Que no ho sents, el tro?"),
    QStringLiteral("Corre, tanca les finestres!"),
    QStringLiteral("I ara qui arreglarà la teulada, eh?"),
    QStringLiteral("Prou, prou, ja n'hi ha prou!"),
};
const QStringList SpanishPlain{
    QStringLiteral("El molino estaba a la orilla del río, entre los álamos."),
    QStringLiteral("Cada mañana el molinero abría las compuertas y el agua movía la rueda."),
    QStringLiteral("Los campesinos traían el trigo en sacos cargados a lomos de las mulas."),
    QStringLiteral(
        "En invierno, cuando el río bajaba helado, el trabajo se paraba durante semanas."),
    QStringLiteral("La hija del molinero leía a la luz del farol, sentada junto a la puerta."),
};
const QStringList SpanishLively{
    QStringLiteral("¡Qué tormenta, Dios mío!"),
    QStringLiteral("¿No lo oyes, el trueno?"),
    QStringLiteral("¡Corre, cierra las ventanas!"),
    QStringLiteral("¿Y ahora quién arreglará el tejado, eh?"),
    QStringLiteral("¡Basta, basta, ya está bien!"),
};

// About `characters` of the sentences, in paragraphs of five.
QString textOf(const QStringList &sentences, qsizetype characters)
{
    // Whole sentences are added until the length is reached, so the text runs over `characters` by
    // up to one sentence and its separator, and ends in a space or a newline. The list must not be
    // empty, since the index is taken modulo its size.
    QString text;
    // With the lists of five, i = 4 closes a paragraph with a newline and i = 5 starts again at
    // the first sentence, so each paragraph repeats the same five.
    for (int i = 0; text.size() < characters; ++i) {
        text += sentences[i % sentences.size()];
        text += i % 5 == 4 ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    return text;
}

// A book of one piece, or of two spoken quite differently.
QString bookText(const QString &language, bool twoPieces)
{
    // Any language but "es" gets the Catalan text, so the Festival rows, marked "ca", read Catalan
    // with whichever Festival voice is found first.
    const bool catalan = language != QLatin1String("es");
    const QStringList &plain = catalan ? CatalanPlain : SpanishPlain;
    const QStringList &lively = catalan ? CatalanLively : SpanishLively;
    if (!twoPieces)
        return textOf(plain, 300) + textOf(lively, 200);
    // The first piece ends near 10,000 characters, after a full stop.
    return textOf(plain, 9800) + textOf(lively, 3000);
}

// The argument is matched in two ways: as the start of a voice id ("festival/") or as the exact
// language of a voice that is not Festival's ("ca"). An empty string means that no voice matched
// or that the list could not be had; callers skip or fail on it.
QString firstVoiceOf(const QString &idPrefix)
{
    const Result<QList<VoiceToken>> voices = installedVoices();
    if (!voices)
        return QString();
    for (const VoiceToken &voice : *voices) {
        // Without this a Festival voice for Catalan, listed first, would be taken for "ca", and
        // the rows named after eSpeak NG would test the other engine.
        const bool festival = voice.id.startsWith(QStringLiteral("festival/"));
        if (voice.id.startsWith(idPrefix) || (!festival && voice.language == idPrefix))
            return voice.id;
    }
    return QString();
}

// What libebur128 reads of a file as a player decodes it (libavcodec).
struct Heard
{
    // The two levels are in decibels and start at minus infinity, which is also what libebur128
    // gives for silence. The sample peak is linear, 1.0 being full scale, so that it compares
    // directly with the peak written in ReplayGain tags.
    double lufs = -HUGE_VAL;
    double truePeakDb = -HUGE_VAL;
    double samplePeak = 0;
};

// Decodes the whole file and measures it as a single channel. A file that gives no samples or no
// rate yields nothing, which tests can tell from a silent one.
std::optional<Heard> heard(const QString &path)
{
    int rate = 0;
    const QList<float> samples = audiofiles::decoded(path, &rate);
    if (samples.isEmpty() || rate <= 0)
        return std::nullopt;
    // The peak modes have to be asked for here: libebur128 answers the peak queries below just for
    // a state created with them.
    ebur128_state *state =
        ebur128_init(1, static_cast<unsigned long>(rate),
                     EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK);
    ebur128_add_frames_float(state, samples.constData(), std::size_t(samples.size()));
    Heard result;
    double peak = 0;
    ebur128_loudness_global(state, &result.lufs);
    ebur128_true_peak(state, 0, &peak);
    // libebur128 gives the true peak as a linear amplitude: 0.5 becomes about -6.02 dB, and the
    // ceiling of -3 dB that the tests use is about 0.708.
    result.truePeakDb = 20.0 * std::log10(peak);
    ebur128_sample_peak(state, 0, &result.samplePeak);
    ebur128_destroy(&state);
    return result;
}

// The audio files a conversion left in its folder; a read-along book's
// are taken out of its EPUB into `scratch`.
QStringList audioFiles(const QString &folder, OutputFormat format, const QString &scratch)
{
    // An archive or entry that cannot be opened gives an empty list, not a partial one, so the
    // callers' checks on the number of files catch it.
    QStringList files;
    const QDir dir(folder);
    if (format == OutputFormat::Epub) {
        QuaZip zip(dir.filePath(QStringLiteral("Llibre.epub")));
        if (!zip.open(QuaZip::mdUnzip))
            return {};
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            const QString name = zip.getCurrentFileName();
            if (!name.endsWith(QLatin1String(".mp3")))
                continue;
            // The QuaZipFile reads whichever entry the archive stands at. Both objects end with
            // the loop's turn, which closes the copy and writes it out before anyone decodes it.
            QuaZipFile file(&zip);
            QFile out(QDir(scratch).filePath(QFileInfo(name).fileName()));
            if (!file.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
                return {};
            out.write(file.readAll());
            files.append(out.fileName());
        }
        // Archive order need not be name order. Sorted, the files come in the same order as the
        // folder listing below gives, and tests can take them by position.
        files.sort();
        return files;
    }
    const QString extension = format == OutputFormat::Wav    ? QStringLiteral("*.wav")
                              : format == OutputFormat::M4b  ? QStringLiteral("*.m4b")
                              : format == OutputFormat::Opus ? QStringLiteral("*.opus")
                                                             : QStringLiteral("*.mp3");
    for (const QString &name : dir.entryList({extension}, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// Text that is no number gives NAN. Every comparison with NAN is false, so a malformed tag fails
// the tolerance checks in the tests instead of passing as 0 dB.
double dbOf(const QString &text)
{
    // "+1.23 dB"
    bool ok = false;
    // The copy is needed because remove() changes the string it is called on. "+1.23 dB" loses its
    // unit, then the space, and reads as 1.23.
    const double value = QString(text).remove(QStringLiteral("dB")).trimmed().toDouble(&ok);
    return ok ? value : NAN;
}

// ReplayGain's track gain and peak as players read them, when the file has
// them.
std::optional<std::pair<double, double>> replayGain(const QString &path)
{
    // The reader is chosen by the file's extension: MP3 files are read through their ID3v2 frames,
    // everything else as MP4. Both tags must be there, so a file with just one of them counts as
    // having none.
    if (path.endsWith(QLatin1String(".mp3"))) {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
        if (!tag)
            return std::nullopt;
        auto *gain = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, "REPLAYGAIN_TRACK_GAIN");
        auto *peak = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, "REPLAYGAIN_TRACK_PEAK");
        // TagLib lists the description of a user text frame as field 0 and its value as field 1,
        // so fewer than two fields means there is no value to read.
        if (!gain || !peak || gain->fieldList().size() < 2 || peak->fieldList().size() < 2)
            return std::nullopt;
        return std::pair{dbOf(QString::fromStdString(gain->fieldList()[1].to8Bit(true))),
                         QString::fromStdString(peak->fieldList()[1].to8Bit(true)).toDouble()};
    }
    TagLib::MP4::File file(QFile::encodeName(path).constData());
    TagLib::MP4::Tag *tag = file.tag();
    if (!tag)
        return std::nullopt;
    const TagLib::MP4::Item gain = tag->item("----:com.apple.iTunes:replaygain_track_gain");
    const TagLib::MP4::Item peak = tag->item("----:com.apple.iTunes:replaygain_track_peak");
    if (!gain.isValid() || !peak.isValid())
        return std::nullopt;
    return std::pair{dbOf(QString::fromStdString(gain.toStringList().front().to8Bit(true))),
                     QString::fromStdString(peak.toStringList().front().to8Bit(true)).toDouble()};
}

// The Opus file's R128_TRACK_GAIN as FFmpeg reads it, when it has one.
std::optional<int> opusTrackGain(const QString &path)
{
    AVFormatContext *input = nullptr;
    // On failure avformat_open_input frees the context itself, so there is nothing to close on
    // this path.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    avformat_find_stream_info(input, nullptr);
    std::optional<int> gain;
    for (unsigned i = 0; i < input->nb_streams && !gain; ++i) {
        // Depending on the container, FFmpeg puts the comments on the file or on the stream, so
        // both are searched. If both had the tag, the stream's value would stand, being read last.
        for (AVDictionary *metadata : {input->metadata, input->streams[i]->metadata}) {
            if (const AVDictionaryEntry *entry =
                    av_dict_get(metadata, "R128_TRACK_GAIN", nullptr, 0))
                gain = QByteArray(entry->value).toInt();
        }
    }
    avformat_close_input(&input);
    return gain;
}

// The output gain of the Opus identification header (RFC 7845), or none.
std::optional<int> opusHeaderGain(const QString &path)
{
    const QByteArray head = audiofiles::readAll(path).left(512);
    const qsizetype at = head.indexOf("OpusHead");
    // The gain is in bytes 16 and 17 counted from the start of the "OpusHead" mark, so 18 bytes
    // have to be present before either is read.
    if (at < 0 || at + 18 > head.size())
        return std::nullopt;
    // The field is a signed little-endian number in 1/256 dB. Bytes 00 FF make 0xFF00, which as a
    // signed 16-bit value is -256, or -1 dB; without the cast to qint16 it would read as 65280.
    return int(qint16(quint16(uchar(head[at + 16])) | quint16(uchar(head[at + 17]) << 8)));
}

// Brings the samples of a 16-bit mono WAV file down by `db`, in place.
bool scaleWav(const QString &path, double db)
{
    // A negative `db` lowers the level, and callers pass the wanted drop with a minus sign. A
    // positive one would raise the samples, and loud ones could leave the 16-bit range, since
    // nothing clips them.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // Samples start 8 bytes after the mark: four for "data" itself and four for the chunk's size.
    // All that follows up to the end of the file is taken as samples.
    const qsizetype data = bytes.indexOf("data");
    if (data < 0)
        return false;
    // For -4 dB the factor is 10^-0.2, about 0.631, so a sample of 10000 becomes about 6310.
    const double factor = std::pow(10.0, db / 20.0);
    for (qsizetype at = data + 8; at + 1 < bytes.size(); at += 2) {
        const auto sample = qint16(quint16(uchar(bytes[at])) | quint16(uchar(bytes[at + 1]) << 8));
        const auto scaled = qint16(std::lround(sample * factor));
        bytes[at] = char(quint16(scaled) & 0xFF);
        bytes[at + 1] = char(quint16(scaled) >> 8);
    }
    // The length has not changed, so writing from the start replaces the whole file and the sizes
    // in its header still hold.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// The loudness libebur128 reads of samples[from, to).
double lufsOf(const QList<float> &samples, qsizetype from, qsizetype to, int rate)
{
    // The range is read straight from the list's memory without a check, so callers must keep 0 <=
    // from <= to <= samples.size(). Loudness is gated over blocks of 400 ms; a range shorter than
    // one block gives minus infinity.
    ebur128_state *state = ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I);
    ebur128_add_frames_float(state, samples.constData() + from, std::size_t(to - from));
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(state, &lufs);
    ebur128_destroy(&state);
    return lufs;
}

} // namespace

// Checks loudness by making real books with installed voices and measuring the decoded result.
// Levelled audio has to come within 1 LU of -19 LUFS with true peaks at or below -3 dBTP, and the
// gain tags have to agree with what is measured. Most tests build a request(), run it through
// convert() and collect the output with audioFiles(); the M4B gain test drives M4bFormat directly,
// and the one without levelling runs the command-line program. Each row works in a folder of its
// own.
class TestLevelling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyFileAtOneLevel_data();
    void everyFileAtOneLevel();
    void withoutLevelTheVoiceIsAsItSpeaks_data();
    void withoutLevelTheVoiceIsAsItSpeaks();
    void resumedBookKeepsItsLevel();
    void oneFileBookTakesOneGain_data();
    void oneFileBookTakesOneGain();
    void readAlongBookTakesOneGain();

private:
    ConversionRequest request(const QString &text, OutputFormat format, const QString &voice) const;
    ConversionResult convert(const ConversionRequest &request);

    // Lives as long as the test object, because XDG_CONFIG_HOME points into it through all the
    // tests.
    QTemporaryDir m_config;
    std::unique_ptr<QTemporaryDir> m_work;
    // How many pieces the latest convert() reported as kept from an earlier run.
    int m_kept = 0;
};

void TestLevelling::initTestCase()
{
    QVERIFY(installCoreTranslator(QStringLiteral("en")));
    QVERIFY(m_config.isValid());
    // Set before any conversion runs, so that settings are looked up in an empty folder and not in
    // those of the user running the tests. Programs started by a test inherit it.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestLevelling::init()
{
    // Qt Test calls init() before each data row, so every row gets a new, empty folder and the
    // last one is deleted with its pointer. Files left by an earlier row would upset the file
    // counts and could be taken for pieces to resume.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

ConversionRequest TestLevelling::request(const QString &text, OutputFormat format,
                                         const QString &voice) const
{
    ConversionRequest request;
    request.text = text;
    // The tests look for the output in a folder of this name under the base folder, and
    // audioFiles() expects the EPUB to be called the same, so the name must change in all these
    // places together.
    request.voiceFileName = QStringLiteral("Llibre");
    request.format = format;
    request.baseFolder = m_work->path();
    request.source = QStringLiteral("-");
    request.book.title = QStringLiteral("El molí");
    request.voice.id = voice;
    return request;
}

ConversionResult TestLevelling::convert(const ConversionRequest &request)
{
    // The driver lasts for one call, so pieces kept by a second conversion are found through what
    // the first left on disk, not through anything in memory.
    ConversionDriver driver;
    // Reset for each run: resumedBookKeepsItsLevel() reads the count after every conversion and
    // expects that run's pieces alone.
    m_kept = 0;
    connect(&driver, &ConversionDriver::pieceKept, this, [this] { ++m_kept; });
    return driver.convert(request);
}

void TestLevelling::everyFileAtOneLevel_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("singleFile");
    QTest::addColumn<bool>("twoPieces");
    // `voice` is what firstVoiceOf() searches for, not a voice id, and `language` picks the
    // sentences. The format travels as an int and is cast back in the test.
    const auto row = [](const char *name, const char *voice, const char *language,
                        OutputFormat format, bool single, bool two) {
        QTest::newRow(name) << voice << language << int(format) << single << two;
    };
    row("eSpeak NG ca, numbered MP3, two pieces", "ca", "ca", OutputFormat::Mp3, false, true);
    row("eSpeak NG es, numbered MP3, two pieces", "es", "es", OutputFormat::Mp3, false, true);
    row("eSpeak NG es, numbered WAV, two pieces", "es", "es", OutputFormat::Wav, false, true);
    row("eSpeak NG ca, one MP3", "ca", "ca", OutputFormat::Mp3, true, false);
    row("eSpeak NG es, one WAV", "es", "es", OutputFormat::Wav, true, false);
    row("eSpeak NG ca, M4B of two pieces", "ca", "ca", OutputFormat::M4b, false, true);
    row("eSpeak NG es, Opus of two pieces", "es", "es", OutputFormat::Opus, false, true);
    row("eSpeak NG ca, read-along EPUB", "ca", "ca", OutputFormat::Epub, false, false);
    row("Festival, numbered MP3", "festival/", "ca", OutputFormat::Mp3, false, false);
    row("Festival, one WAV", "festival/", "ca", OutputFormat::Wav, true, false);
    row("Festival, M4B", "festival/", "ca", OutputFormat::M4b, false, false);
    row("Festival, Opus", "festival/", "ca", OutputFormat::Opus, false, false);
    row("Festival, read-along EPUB", "festival/", "ca", OutputFormat::Epub, false, false);
}

void TestLevelling::everyFileAtOneLevel()
{
    QFETCH(QString, voice);
    QFETCH(QString, language);
    QFETCH(int, format);
    QFETCH(bool, singleFile);
    QFETCH(bool, twoPieces);
    const QString voiceId = firstVoiceOf(voice);
    // Engines are optional on the machine running the tests, so a missing one skips its rows and
    // does not fail them.
    if (voiceId.isEmpty())
        QSKIP("no voice of that engine is installed");
    const auto kind = OutputFormat(format);
    ConversionRequest asked = request(bookText(language, twoPieces), kind, voiceId);
    asked.singleFile = singleFile;
    const ConversionResult result = convert(asked);
    QCOMPARE(result.status, ConversionResult::Status::Finished);

    QTemporaryDir scratch;
    const QStringList files =
        audioFiles(QDir(m_work->path()).filePath(QStringLiteral("Llibre")), kind, scratch.path());
    // MP3 and WAV books give one file per piece unless a single file was asked for. The other
    // formats give one file however many pieces they are made of, so the M4B and Opus rows of two
    // pieces expect 1.
    const bool numbered = !singleFile && (kind == OutputFormat::Mp3 || kind == OutputFormat::Wav);
    // Also keeps the loop below from passing by having nothing to check when audioFiles() returned
    // an empty list.
    QCOMPARE(files.size(), numbered && twoPieces ? 2 : 1);
    double quietest = HUGE_VAL, loudest = -HUGE_VAL;
    for (const QString &file : files) {
        const std::optional<Heard> level = heard(file);
        QVERIFY2(level, qPrintable(file));
        const QString said = QStringLiteral("%1: %2 LUFS, %3 dBTP")
                                 .arg(QFileInfo(file).fileName())
                                 .arg(level->lufs, 0, 'f', 2)
                                 .arg(level->truePeakDb, 0, 'f', 2);
        qInfo("%s", qPrintable(said));
        // In LUFS, so a file passes from -20 to -18.
        QVERIFY2(std::fabs(level->lufs - -19.0) <= 1.0, qPrintable(said));
        QVERIFY2(level->truePeakDb <= -3.0, qPrintable(said));
        quietest = std::min(quietest, level->lufs);
        loudest = std::max(loudest, level->lufs);

        // The gain tags players read tell the same level.
        if (kind == OutputFormat::Mp3 || kind == OutputFormat::Epub || kind == OutputFormat::M4b) {
            const auto tags = replayGain(file);
            QVERIFY2(tags, qPrintable(file));
            // ReplayGain tags count from -18 LUFS: a file heard at -19.4 should carry +1.4 dB, and
            // 0.9 to 1.9 is accepted.
            QVERIFY2(std::fabs(tags->first - (-18.0 - level->lufs)) <= 0.5,
                     qPrintable(QStringLiteral("%1, tagged %2 dB").arg(said).arg(tags->first)));
            QVERIFY2(
                tags->second > 0 && std::fabs(tags->second - level->samplePeak) <= 0.1,
                qPrintable(
                    QStringLiteral("peak %1, heard %2").arg(tags->second).arg(level->samplePeak)));
        }
        if (kind == OutputFormat::Opus) {
            const std::optional<int> gain = opusTrackGain(file);
            QVERIFY(gain);
            // This tag counts from -23 LUFS in steps of 1/256 dB: a file at -19 should carry -4
            // dB, written as -1024.
            QVERIFY2(std::fabs(*gain / 256.0 - (-23.0 - level->lufs)) <= 0.5,
                     qPrintable(QStringLiteral("%1, R128_TRACK_GAIN=%2").arg(said).arg(*gain)));
            // Opus decoders apply the header's gain to the output themselves. Zero here means that
            // the level is in the encoded audio and does not hang on that field.
            QCOMPARE(opusHeaderGain(file), std::optional<int>(0));
        }
    }
    // Being near the target is not enough: files at -18.2 and -19.8 would each pass above, yet lie
    // 1.6 LU apart, which is heard from one file to the next.
    QVERIFY2(loudest - quietest <= 1.0,
             qPrintable(QStringLiteral("%1 to %2 LUFS").arg(quietest).arg(loudest)));
}

void TestLevelling::withoutLevelTheVoiceIsAsItSpeaks_data()
{
    QTest::addColumn<QString>("voice");
    QTest::newRow("eSpeak NG") << "ca";
    QTest::newRow("Festival") << "festival/";
}

void TestLevelling::withoutLevelTheVoiceIsAsItSpeaks()
{
    // veltrano-convert --no-level: the file has the level of the voice's own
    // audio, and no gain tags.
    QFETCH(QString, voice);
    const QString voiceId = firstVoiceOf(voice);
    if (voiceId.isEmpty())
        QSKIP("no voice of that engine is installed");
    const QString text = bookText(QStringLiteral("ca"), false);
    const QString textPath = QDir(m_work->path()).filePath(QStringLiteral("molí.txt"));
    {
        // The block closes the file, and so writes out the text, before the program is started on
        // it.
        QFile file(textPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // VELTRANO_BIN_DIR has to name the folder holding the built veltrano-convert; without it the
    // path is relative and the program is unlikely to be found.
    const QString program =
        QDir(qEnvironmentVariable("VELTRANO_BIN_DIR")).filePath(QStringLiteral("veltrano-convert"));
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(program,
              {QStringLiteral("--no-level"), QStringLiteral("--single"), QStringLiteral("--voice"),
               voiceId, QStringLiteral("--name"), QStringLiteral("Llibre"), textPath});
    // No time limit: -1 waits for as long as the voice takes to speak the text.
    QVERIFY(run.waitForFinished(-1));
    QCOMPARE(run.exitCode(), 0);
    // No output folder is given on the command line. The book is expected beside the text file, in
    // a folder with the name passed as --name.
    const QString mp3 = QDir(m_work->path()).filePath(QStringLiteral("Llibre/Llibre.mp3"));
    const std::optional<Heard> unlevelled = heard(mp3);
    QVERIFY(unlevelled);
    QVERIFY(!replayGain(mp3));

    // The same text spoken straight into a WAV by the same voice.
    const QString direct = QDir(m_work->path()).filePath(QStringLiteral("direct.wav"));
    // This is the reference: the voice's own audio, which goes through neither the conversion nor
    // an MP3 encoder. The tolerances below leave room for that encoder.
    SpeakToFileJob job(direct, text, voiceId, 0);
    QVERIFY(job.run().ok());
    const std::optional<Heard> voiceLevel = heard(direct);
    QVERIFY(voiceLevel);
    const QString said = QStringLiteral("--no-level %1 LUFS %2 dBTP, the voice %3 LUFS %4 dBTP")
                             .arg(unlevelled->lufs)
                             .arg(unlevelled->truePeakDb)
                             .arg(voiceLevel->lufs)
                             .arg(voiceLevel->truePeakDb);
    qInfo("%s", qPrintable(said));
    QVERIFY2(std::fabs(unlevelled->lufs - voiceLevel->lufs) <= 0.3, qPrintable(said));
    // No limiter either: the peaks are the voice's (less what MP3 moves).
    QVERIFY2(std::fabs(unlevelled->truePeakDb - voiceLevel->truePeakDb) <= 0.5, qPrintable(said));
    // And levelled, the same voice is somewhere else.
    QVERIFY2(std::fabs(voiceLevel->lufs - -19.0) > 0.3, qPrintable(said));
}

// Five conversions go into one folder: levelled twice, unlevelled twice, then levelled again. The
// count of kept pieces must be 2 when the setting is that of the run before and 0 when it has
// changed.
void TestLevelling::resumedBookKeepsItsLevel()
{
    // A book made levelled and converted again keeps its pieces; made with
    // the other setting, each piece is spoken again at its new level.
    const QString voiceId = firstVoiceOf(QStringLiteral("ca"));
    // Unlike the tests run for each engine, this one fails without a Catalan voice of eSpeak NG.
    QVERIFY(!voiceId.isEmpty());
    ConversionRequest asked =
        request(bookText(QStringLiteral("ca"), true), OutputFormat::Mp3, voiceId);
    QCOMPARE(convert(asked).status, ConversionResult::Status::Finished);
    QTemporaryDir scratch;
    const QString folder = QDir(m_work->path()).filePath(QStringLiteral("Llibre"));
    // The paths are listed once and used after every later run, which relies on each run writing
    // its pieces under the same names.
    const QStringList files = audioFiles(folder, OutputFormat::Mp3, scratch.path());
    QCOMPARE(files.size(), 2);
    QCOMPARE(convert(asked).status, ConversionResult::Status::Finished);
    QCOMPARE(m_kept, 2);
    for (const QString &file : files)
        QVERIFY(std::fabs(heard(file)->lufs - -19.0) <= 1.0);

    asked.level = false;
    QCOMPARE(convert(asked).status, ConversionResult::Status::Finished);
    QCOMPARE(m_kept, 0);
    QList<double> unlevelled;
    // Missing tags show that the files were really replaced. Their loudness is noted by position,
    // to be compared with the same piece when it is levelled again.
    for (const QString &file : files) {
        QVERIFY(!replayGain(file));
        unlevelled.append(heard(file)->lufs);
    }
    // Unlevelled pieces have to be recognised as well: a check that accepted levelled pieces alone
    // would speak these again.
    QCOMPARE(convert(asked).status, ConversionResult::Status::Finished);
    QCOMPARE(m_kept, 2);

    asked.level = true;
    QCOMPARE(convert(asked).status, ConversionResult::Status::Finished);
    QCOMPARE(m_kept, 0);
    for (qsizetype i = 0; i < files.size(); ++i) {
        QVERIFY(replayGain(files[i]));
        const double lufs = heard(files[i])->lufs;
        QVERIFY(std::fabs(lufs - -19.0) <= 1.0);
        // The voice itself is not at the target: the piece was made again.
        QVERIFY2(std::fabs(lufs - unlevelled[i]) > 0.3,
                 qPrintable(QStringLiteral("%1 and %2").arg(lufs).arg(unlevelled[i])));
    }
}

void TestLevelling::oneFileBookTakesOneGain_data()
{
    // `encoded` tells who encodes the pieces before the book is put together: 0 nobody, 1 the same
    // M4bFormat that assembles it, 2 another M4bFormat that is gone by then.
    QTest::addColumn<double>("quieterBy");
    QTest::addColumn<int>("encoded");
    // Pieces encoded as they were spoken, at the gain the book needed as far
    // as it was known; encoded so by a run that stopped before the book was
    // put together; kept from a run stopped before their AAC came.
    QTest::newRow("second piece 4 dB quieter, encoded as spoken") << 4.0 << 1;
    QTest::newRow("second piece 4 dB quieter, encoded by a stopped run") << 4.0 << 2;
    QTest::newRow("second piece 4 dB quieter, kept unencoded") << 4.0 << 0;
    QTest::newRow("pieces at one level, encoded as spoken") << 0.0 << 1;
}

void TestLevelling::oneFileBookTakesOneGain()
{
    // An M4B of two pieces whose voice is at different levels: one gain for
    // the whole book, so the second piece stays as much quieter as it was
    // spoken, the whole at the target, its peaks under the ceiling, and its
    // ReplayGain atoms tell the whole book's level.
    QFETCH(double, quieterBy);
    QFETCH(int, encoded);
    const QString voiceId = firstVoiceOf(QStringLiteral("ca"));
    QVERIFY(!voiceId.isEmpty());
    const QDir dir(m_work->path());
    QStringList pieces;
    QList<double> spoken;
    for (int i = 0; i < 2; ++i) {
        const QString wav = dir.filePath(QStringLiteral("peça%1.wav").arg(i));
        SpeakToFileJob job(wav, textOf(i == 0 ? CatalanPlain : CatalanLively, 1500), voiceId, 0);
        QVERIFY(job.run().ok());
        // The drop is made before the loudness is measured, so `spoken` holds the levels the book
        // is really given. In the row of 0 dB the two pieces still differ by whatever the
        // sentences bring.
        if (i == 1 && quieterBy != 0.0)
            QVERIFY(scaleWav(wav, -quieterBy));
        int rate = 0;
        const QList<float> samples = audiofiles::decoded(wav, &rate);
        spoken.append(lufsOf(samples, 0, samples.size(), rate));
        pieces.append(wav);
    }
    BookAssembly book;
    book.pieces = pieces;
    book.chapters = {{QStringLiteral("U"), 0, 0}, {QStringLiteral("Dos"), 1, 0}};
    book.tags.album = QStringLiteral("El molí");
    book.level = true;
    BookTiming timing;
    // assemble() fills this in through the pointer, and the piece starts and rate are read after
    // it returns, so it is declared outside the block that holds the format.
    book.timing = &timing;
    const QString m4b = dir.filePath(QStringLiteral("Llibre.m4b"));
    // As the conversion hands it each piece once it is spoken.
    const auto handOver = [&](M4bFormat &format) {
        EncoderQueue queue;
        for (const QString &wav : std::as_const(pieces)) {
            // encodePiece() is given both the file holding the audio, under its .part name, and
            // the name by which the book lists the piece. A failed rename or a refused piece stops
            // the hand-over and fails the test.
            const QString spokenPath = wav + QStringLiteral(".part");
            if (!QFile::rename(wav, spokenPath) || !format.encodePiece(queue, spokenPath, wav, {}))
                return false;
        }
        return true;
    };
    // `stopped` is destroyed at the end of this block, so the format that assembles the book can
    // learn of the encoded pieces just from the files left on disk. That is why the test waits, up
    // to five minutes, for both files to exist.
    if (encoded == 2) {
        M4bFormat stopped;
        stopped.setLevel(true);
        QVERIFY(handOver(stopped));
        // Stopped once their AAC has come.
        for (const QString &wav : std::as_const(pieces))
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stopped.encodedPiecePath(wav)), 300000);
    }
    {
        M4bFormat format;
        // Set before any piece is handed over, since in the row with `encoded` 1 the encoding
        // starts then, ahead of assemble().
        format.setLevel(true);
        if (encoded == 1)
            QVERIFY(handOver(format));
        QVERIFY(format.assemble(m4b, book, {}).ok());
    }
    QCOMPARE(timing.pieceStarts.size(), 2);
    int rate = 0;
    const QList<float> samples = audiofiles::decoded(m4b, &rate);
    QVERIFY(rate > 0);
    // The piece starts are positions in samples at the book's rate. At another decoded rate they
    // would point to the wrong place in `samples`.
    QCOMPARE(rate, timing.sampleRate);
    // Cuts the decoded book where its second piece starts, so that each piece can be measured as
    // it sounds in the finished file. The check below keeps both parts from being empty.
    const qsizetype split = qsizetype(timing.pieceStarts[1]);
    QVERIFY(split > 0 && split < samples.size());
    // The two differences are compared, not the levels: pieces spoken at -20 and -25 LUFS are 5
    // apart, and in the book they must be 4 to 6 apart. A gain for each piece would bring that
    // near 0.
    const double first = lufsOf(samples, 0, split, rate);
    const double second = lufsOf(samples, split, samples.size(), rate);
    const std::optional<Heard> whole = heard(m4b);
    QVERIFY(whole);
    const QString said = QStringLiteral("spoken %1 and %2 LUFS; in the book %3 and %4, whole %5 "
                                        "LUFS %6 dBTP")
                             .arg(spoken[0], 0, 'f', 2)
                             .arg(spoken[1], 0, 'f', 2)
                             .arg(first, 0, 'f', 2)
                             .arg(second, 0, 'f', 2)
                             .arg(whole->lufs, 0, 'f', 2)
                             .arg(whole->truePeakDb, 0, 'f', 2);
    qInfo("%s", qPrintable(said));
    // Where the louder piece is lifted, the limiter holds its peaks and
    // takes a little of its loudness: each piece levelled on its own would
    // be as loud as the other.
    QVERIFY2(std::fabs((first - second) - (spoken[0] - spoken[1])) <= 1.0, qPrintable(said));
    // The target holds for the book as a whole, so a piece may lie further than 1 LU from it.
    QVERIFY2(std::fabs(whole->lufs - -19.0) <= 1.0, qPrintable(said));
    QVERIFY2(whole->truePeakDb <= -3.0, qPrintable(said));
    const auto tags = replayGain(m4b);
    QVERIFY(tags);
    QVERIFY2(std::fabs(tags->first - (-18.0 - whole->lufs)) <= 0.5,
             qPrintable(QStringLiteral("%1, tagged %2 dB").arg(said).arg(tags->first)));
    QVERIFY2(
        std::fabs(tags->second - whole->samplePeak) <= 0.1,
        qPrintable(QStringLiteral("peak %1, heard %2").arg(tags->second).arg(whole->samplePeak)));
}

void TestLevelling::readAlongBookTakesOneGain()
{
    // A read-along book whose second chapter is all the characters' words,
    // read by a louder dialogue voice: its MP3 files keep the difference
    // the voices have, the book as a whole at the target.
    const Result<QList<VoiceToken>> voices = installedVoices();
    QVERIFY(voices.ok());
    // Both voices are looked up by exact id, and the test is skipped when either is absent, since
    // the difference in loudness checked below was chosen for this pair.
    VoiceToken narrator, character;
    for (const VoiceToken &voice : *voices) {
        if (voice.id == QLatin1String("roa/fr"))
            narrator = voice;
        if (voice.id == QLatin1String("gmw/de"))
            character = voice;
    }
    if (narrator.isNull() || character.isNull())
        QSKIP("eSpeak NG's French and German voices are not installed");
    // The added newline makes the first dash begin a line, and the size taken after it is
    // therefore the exact position where the second chapter starts.
    QString text = textOf(CatalanPlain, 1200) + u'\n';
    const qsizetype second = text.size();
    for (int i = 0; i < 12; ++i)
        text += u'—' + CatalanLively[i % CatalanLively.size()] + u'\n';
    ConversionRequest asked = request(text, OutputFormat::Epub, narrator.id);
    asked.voice = narrator;
    asked.dialogueVoice = character;
    // The text is Catalan although the voices are French and German, so the language is stated
    // here.
    asked.rulesLanguage = QStringLiteral("ca");
    asked.book.chapters = {{QStringLiteral("U"), 0}, {QStringLiteral("Dos"), second}};
    // The book's audio as one, as a reader plays it.
    QList<float> whole;
    int wholeRate = 0;
    // Converts the same book with or without levelling and measures each of its audio files. It
    // also leaves the joined samples in `whole`, which is cleared at every call and so holds the
    // book of the latest one.
    const auto levels = [&](bool level) -> QList<Heard> {
        whole.clear();
        asked.level = level;
        // Each setting has its own folder, so the second run starts without the pieces of the
        // first and the two sets of files stay apart.
        asked.baseFolder = QDir(m_work->path()).filePath(level ? "levelled" : "unlevelled");
        QDir().mkpath(asked.baseFolder);
        if (convert(asked).status != ConversionResult::Status::Finished)
            return {};
        QList<Heard> heardFiles;
        const QString scratch = asked.baseFolder + QStringLiteral("/audio");
        QDir().mkpath(scratch);
        const QStringList files = audioFiles(
            QDir(asked.baseFolder).filePath(QStringLiteral("Llibre")), OutputFormat::Epub, scratch);
        for (const QString &file : files) {
            if (const std::optional<Heard> one = heard(file))
                heardFiles.append(*one);
            whole += audiofiles::decoded(file, &wholeRate);
        }
        // If any file could not be measured the list would be short and its positions would no
        // longer match the chapters. An empty list makes the counts below fail instead.
        return heardFiles.size() == files.size() ? heardFiles : QList<Heard>();
    };
    const QList<Heard> spoken = levels(false);
    // Has to come second: `whole` is measured further down as the levelled book.
    const QList<Heard> levelled = levels(true);
    QCOMPARE(spoken.size(), 2);
    QCOMPARE(levelled.size(), 2);
    const QString said = QStringLiteral("spoken %1 and %2 LUFS, levelled %3 and %4 LUFS")
                             .arg(spoken[0].lufs, 0, 'f', 2)
                             .arg(spoken[1].lufs, 0, 'f', 2)
                             .arg(levelled[0].lufs, 0, 'f', 2)
                             .arg(levelled[1].lufs, 0, 'f', 2);
    qInfo("%s", qPrintable(said));
    // The voices do differ; each chapter levelled on its own would not.
    QVERIFY2(spoken[1].lufs - spoken[0].lufs >= 1.5, qPrintable(said));
    // Chapters spoken at -22 and -19 LUFS are 3 apart and must stay 2.5 to 3.5 apart once
    // levelled, for example at -20.8 and -17.8.
    QVERIFY2(std::fabs((levelled[1].lufs - levelled[0].lufs) - (spoken[1].lufs - spoken[0].lufs)) <=
                 0.5,
             qPrintable(said));
    // Together at the target: the louder one over it, the other under.
    QVERIFY2(levelled[0].lufs < -19.0 && levelled[1].lufs > -19.0, qPrintable(said));
    // Measured over the joined samples, because gating and the chapters' lengths make the loudness
    // of the whole something other than the mean of the two figures.
    const double book = lufsOf(whole, 0, whole.size(), wholeRate);
    QVERIFY2(std::fabs(book - -19.0) <= 1.0,
             qPrintable(QStringLiteral("%1, the book %2 LUFS").arg(said).arg(book)));
    // The gain is shared but the ceiling holds for each file, the louder chapter included.
    for (const Heard &file : levelled) {
        QVERIFY2(file.truePeakDb <= -3.0,
                 qPrintable(QStringLiteral("%1 dBTP").arg(file.truePeakDb)));
    }
}

QTEST_GUILESS_MAIN(TestLevelling)
#include "tst_levelling.moc"
