// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"
#include "conversion/encoderqueue.h"
#include "conversion/mp3job.h"
#include "speech/voices.h"
#include "support/audiofiles.h"

#include <sndfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace veltrano;

namespace {

// What lame's Xing (or Info) and LAME tags in the first frame tell.
struct GaplessHeader
{
    QString problem; // empty when the header is there
    qint64 frames = 0;
    // Samples per channel that one frame holds: 1152 for MPEG-1, 576 for the lower sampling rates
    // of MPEG-2 and 2.5.
    int samplesPerFrame = 0;
    // Counted in samples, as is the padding. Each comes from a field of 12 bits, so neither passes
    // 4095.
    int delay = 0;
    int padding = 0;
};

// Reads the first MPEG audio frame after an ID3v2 tag, as a player finds it.
GaplessHeader readGaplessHeader(const QByteArray &file)
{
    GaplessHeader header;
    qsizetype at = 0;
    if (file.startsWith("ID3") && file.size() >= 10) {
        // An ID3v2 size keeps seven bits in each of its four bytes, the top bit being clear. Bytes
        // 00 00 02 01 give 2 * 128 + 1 = 257, so the audio starts at 10 + 257 = 267. The size
        // leaves out the ten bytes of the tag's header and, when flag 0x10 is set, the ten of its
        // footer, which is why both are added.
        qint64 size = 0;
        for (int i = 6; i < 10; ++i)
            size = (size << 7) | (uchar(file[i]) & 0x7F);
        at = 10 + size + ((uchar(file[5]) & 0x10) ? 10 : 0);
    }
    // A frame starts with eleven set bits: a byte of 0xFF and the top three bits of the next. The
    // length is tested first, because the reads below need all four header bytes.
    if (file.size() < at + 4 || uchar(file[at]) != 0xFF || (uchar(file[at + 1]) & 0xE0) != 0xE0) {
        header.problem = QStringLiteral("no frame header at byte %1").arg(at);
        return header;
    }
    const int version = (uchar(file[at + 1]) >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int bitrateIndex = uchar(file[at + 2]) >> 4;
    const int rateIndex = (uchar(file[at + 2]) >> 2) & 3;
    const bool padded = (uchar(file[at + 2]) >> 1) & 1;
    const bool mono = (uchar(file[at + 3]) >> 6) == 3;
    static constexpr int mpeg1Rates[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                         112, 128, 160, 192, 224, 256, 320};
    static constexpr int mpeg2Rates[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                         64, 80, 96, 112, 128, 144, 160};
    static constexpr int sampleRates[] = {44100, 48000, 32000};
    // These indices have no usable rate in the tables. Refusing them here keeps the lookups below
    // inside their arrays: bitrates run from 1 to 14, sample rates from 0 to 2.
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        header.problem = QStringLiteral("bad frame header");
        return header;
    }
    const bool mpeg1 = version == 3;
    // The table holds MPEG-1's rates; MPEG-2 halves them and MPEG-2.5 quarters them. Index 2 in an
    // MPEG-2 header is 32000 >> 1 = 16000 Hz.
    const int sampleRate = sampleRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = (mpeg1 ? mpeg1Rates : mpeg2Rates)[bitrateIndex] * 1000;
    // A frame's samples divided by eight, times bits per second over samples per second, gives its
    // bytes: 1152 / 8 = 144 and 576 / 8 = 72. At 128 kbit/s and 44.1 kHz that is 144 * 128000 /
    // 44100 = 417, or 418 when padded.
    const qsizetype frameSize = (mpeg1 ? 144 : 72) * bitrate / sampleRate + (padded ? 1 : 0);
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    // The tag follows the side information.
    const qsizetype tag = at + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    // Cut short when the file ends inside the frame, so its size tells how many bytes are really
    // there.
    const QByteArray frame = file.mid(at, frameSize);
    const QByteArray name = file.mid(tag, 4);
    if (name != "Xing" && name != "Info") {
        header.problem =
            QStringLiteral("no Xing or Info tag in the first frame (%1 bytes)").arg(frameSize);
        return header;
    }
    // Reads a big-endian number without checking bounds; the caller makes sure the bytes exist.
    const auto number = [&file](qsizetype from, int bytes) {
        qint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | uchar(file[from + i]);
        return value;
    };
    const qint64 flags = number(tag + 4, 4);
    if (!(flags & 1)) {
        header.problem = QStringLiteral("the tag has no frame count");
        return header;
    }
    header.frames = number(tag + 8, 4);
    // The LAME tag after the frame count, byte count, table and quality.
    const qsizetype lame =
        tag + 8 + 4 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    // Each flag adds its field only when set. With all of them the LAME tag lies 8 + 4 + 4 + 100 +
    // 4 = 120 bytes after the start of the Xing tag. Its first 24 bytes must be in the frame,
    // since the delay and padding end there (21 + 3).
    if (lame + 24 > at + frame.size() || file.mid(lame, 4) != "LAME") {
        header.problem =
            QStringLiteral("no LAME tag after the %1 tag").arg(QString::fromLatin1(name));
        return header;
    }
    // Two numbers of 12 bits share three bytes, the delay in the upper half. 0x2401C8 gives a
    // delay of 0x240 = 576 and a padding of 0x1C8 = 456.
    const qint64 delayAndPadding = number(lame + 21, 3);
    header.delay = int(delayAndPadding >> 12);
    header.padding = int(delayAndPadding & 0xFFF);
    return header;
}

// For mono files: the buffer has one float per frame, while libsndfile writes one per channel. A
// file that does not open gives an empty list and leaves the rate as it was, so callers test the
// list first.
QList<float> wavSamples(const QString &path, int *sampleRate)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return {};
    QList<float> samples(info.frames);
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    *sampleRate = info.samplerate;
    return samples;
}

// The first sample above 1% of full scale; -1 for none.
qint64 onset(const QList<float> &samples)
{
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 0.01f)
            return i;
    }
    return -1;
}

// Half a second of silence, then a second of a tone that swells in over
// 20 ms, then a quarter of a second of silence.
bool writeToneFile(const QString &path, int sampleRate)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // Multiplied before it is divided, so that the quarters stay exact: at 16 kHz 28000 samples,
    // of which 8000 are silence, 16000 tone and 4000 silence again.
    QList<short> samples(sampleRate * 7 / 4, 0);
    for (int i = 0; i < sampleRate; ++i) {
        // Rises from 0 to 1 over the first 20 ms, which is 320 samples at 16 kHz, and stays at 1
        // after that.
        const double swell = std::min(1.0, i / (0.02 * sampleRate));
        samples[sampleRate / 2 + i] =
            short(12000 * swell * std::sin(2 * M_PI * 440.0 * i / sampleRate));
    }
    // A short write counts as a failure. The file is closed on either path, which also completes
    // its WAV header.
    const bool written = sf_write_short(file, samples.data(), samples.size()) == samples.size();
    sf_close(file);
    return written;
}

} // namespace

// Each row makes a WAV, encodes a copy of it through the queue, and checks the MP3 twice: by the
// numbers in its first frame and by the samples a decoder gives back.
class TestMp3Job : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void gaplessHeader_data();
    void gaplessHeader();

private:
    // A spoken WAV file of the real eSpeak NG; empty when none can be made.
    QString spokenWav();

    std::unique_ptr<QTemporaryDir> m_work;
};

// Runs before each row. The new folder replaces and deletes the last one, so the fixed file names
// used below do not meet files of an earlier row.
void TestMp3Job::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

QString TestMp3Job::spokenWav()
{
    ConversionRequest request;
    request.text = QStringLiteral("La plaça era plena de gent. Ningú no sabia per què. El tren "
                                  "s'havia aturat al pont.");
    request.voiceFileName = QStringLiteral("veu");
    request.format = OutputFormat::Wav;
    request.singleFile = true;
    request.baseFolder = m_work->path();
    const Result<QList<VoiceToken>> voices = installedVoices();
    if (voices) {
        // The loop runs to the end, so of several Catalan voices outside Festival the last one
        // listed is taken.
        for (const VoiceToken &voice : *voices) {
            if (voice.language == QStringLiteral("ca") && !voice.id.startsWith(u"festival/"))
                request.voice = voice;
        }
    }
    if (request.voice.isNull())
        return QString();
    ConversionDriver driver;
    const ConversionResult result = driver.convert(request);
    // value(0) gives an empty string for an empty list, so a conversion that finished without
    // files also counts as no WAV.
    return result.status == ConversionResult::Status::Finished ? result.files.value(0) : QString();
}

void TestMp3Job::gaplessHeader_data()
{
    QTest::addColumn<int>("sampleRate"); // 0: eSpeak NG's speech
    QTest::addColumn<bool>("tagged");
    QTest::newRow("eSpeak NG speech, with ID3 tags in front") << 0 << true;
    // Festival's rate (MPEG-2), and one of MPEG-1.
    QTest::newRow("tone at 16 kHz") << 16000 << false;
    QTest::newRow("tone at 44.1 kHz") << 44100 << false;
}

void TestMp3Job::gaplessHeader()
{
    // lame's header tells its delay and padding, so a player that honours
    // it (as FFmpeg does) plays exactly the WAV's samples: the same length,
    // the sound at the same time.
    QFETCH(int, sampleRate);
    QFETCH(bool, tagged);
    QString wav;
    if (sampleRate == 0) {
        wav = spokenWav();
        QVERIFY2(!wav.isEmpty(), "no WAV of a Catalan eSpeak NG voice");
    } else {
        wav = m_work->filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeToneFile(wav, sampleRate));
    }
    int wavRate = 0;
    const QList<float> original = wavSamples(wav, &wavRate);
    QVERIFY(!original.isEmpty());
    // The queue removes its source once the MP3 is whole.
    const QString source = m_work->filePath(QStringLiteral("source.wav"));
    // The copy is what the queue gets; wav itself stays for the comparison. QFile::copy does not
    // overwrite, so source.wav must not exist yet.
    QVERIFY(QFile::copy(wav, source));
    const QString mp3 = m_work->filePath(QStringLiteral("out.mp3"));
    std::optional<AudioTags> tags;
    if (tagged) {
        // Untagged rows leave the optional empty. That choice decides whether the file may begin
        // with an ID3 tag, which is checked further down.
        tags = AudioTags();
        tags->title = QStringLiteral("Títol");
        tags->album = QStringLiteral("Llibre");
    }
    EncoderQueue queue;
    queue.add(new Mp3Job(Mp3Job::findEncoder(), source, mp3, tags));
    // The MP3 and the list of failures are complete only after this wait, so nothing below may
    // move above it.
    queue.waitForAll();
    QVERIFY2(queue.failures().isEmpty(), qPrintable(queue.failures().value(0).reason));

    const QByteArray bytes = audiofiles::readAll(mp3);
    QCOMPARE(bytes.startsWith("ID3"), tagged);
    const GaplessHeader header = readGaplessHeader(bytes);
    QVERIFY2(header.problem.isEmpty(), qPrintable(header.problem));
    // The frames less the delay and padding are the WAV's samples.
    QVERIFY(header.delay >= 528 && header.delay < 2 * header.samplesPerFrame + 576);
    // For the 16 kHz tone of 28000 samples, 51 frames of 576 with a delay of 576 and a padding of
    // 800 would fit: 29376 - 576 - 800 = 28000. One sample more or less fails.
    QCOMPARE(header.frames * header.samplesPerFrame - header.delay - header.padding,
             qint64(original.size()));

    int mp3Rate = 0;
    const QList<float> played = audiofiles::decoded(mp3, &mp3Rate);
    QCOMPARE(mp3Rate, wavRate);
    // The decoded length may be off by up to 1152 samples, the size of one MPEG-1 frame. The
    // header's own count above has no such slack.
    QVERIFY2(
        std::abs(played.size() - original.size()) <= 1152,
        qPrintable(
            QStringLiteral("%1 decoded, %2 in the WAV").arg(played.size()).arg(original.size())));
    const qint64 wavOnset = onset(original);
    const qint64 mp3Onset = onset(played);
    // The WAV has to begin with some silence; were its first sample already loud, an MP3 that lost
    // its start could not be told from a good one.
    QVERIFY(wavOnset > 0 && mp3Onset >= 0);
    // At most 20 ms apart, written as a product to avoid rounding: 320 samples at 16 kHz, 882 at
    // 44.1 kHz.
    QVERIFY2(std::abs(mp3Onset - wavOnset) * 1000 <= 20 * wavRate,
             qPrintable(QStringLiteral("sound at sample %1 in the MP3, %2 in the WAV")
                            .arg(mp3Onset)
                            .arg(wavOnset)));
}

QTEST_GUILESS_MAIN(TestMp3Job)
#include "tst_mp3job.moc"
