// SPDX-License-Identifier: GPL-3.0-or-later
// The Opus book encoded in segments at once, as players get it: decoded whole
// by libavformat, measured by libebur128, its comments read by TagLib.
#include "conversion/aacpiece.h"
#include "conversion/chapters.h"
#include "conversion/opusformat.h"
#include "i18n/coretranslator.h"
#include "speech/loudness.h"
#include "support/audiofiles.h"

#include <fileref.h>
#include <tag.h>
#include <tpropertymap.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>

using namespace veltrano;

namespace {

// Sentences for the pieces, each piece its own.
QString pieceText(int n)
{
    // Piece n starts 3n phrases into this list and each of its sentences 5 further on, wrapping
    // round. Piece 0 takes phrases 0 to 4, then 5, 6, 7, 0 and 1.
    static const QStringList words{
        QStringLiteral("el moliner"),      QStringLiteral("obria la porta"),
        QStringLiteral("del molí vell"),   QStringLiteral("quan plovia"),
        QStringLiteral("sobre els camps"), QStringLiteral("i el riu baixava"),
        QStringLiteral("ple de fulles"),   QStringLiteral("cap al mar")};
    QString text;
    for (int i = 0; i < 3; ++i) {
        for (int w = 0; w < 5; ++w)
            text += words[(n * 3 + i * 5 + w) % words.size()] + u' ';
        // Sentences are numbered on across pieces, 1 to 3 in piece 0 and 4 to 6 in piece 1, so
        // texts differ even where the phrases come round again.
        text += QStringLiteral("%1. ").arg(n * 3 + i + 1);
    }
    return text;
}

double rms(const QList<float> &audio, qsizetype from, qsizetype to)
{
    // Both ends are brought inside the audio, so callers may ask for a window that begins before
    // the first sample or ends after the last. An empty window gives 0 instead of a division by
    // zero.
    from = qBound<qsizetype>(0, from, audio.size());
    to = qBound<qsizetype>(from, to, audio.size());
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(audio[i]) * audio[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

QList<qint16> toSamples(const QList<float> &audio)
{
    QList<qint16> samples;
    samples.reserve(audio.size());
    // The upper limit is one step under 1.0: a sample of 1.0 becomes 32767, where 32768 would not
    // fit in 16 bits. -1.0 maps to -32768 exactly.
    for (const float value : audio)
        samples.append(
            qint16(std::lround(std::clamp(value, -1.0F, 32767.0F / 32768.0F) * 32768.0F)));
    return samples;
}

// The output gain of the identification header.
int headerGain(const QString &path)
{
    const QByteArray bytes = audiofiles::readAll(path);
    // The gain is a signed little-endian number 16 bytes into the header, after the magic (8),
    // version (1), channel count (1), pre-skip (2) and input rate (4). A missing or cut header
    // gives -1, which fails the test's comparison with 0.
    const qsizetype at = bytes.indexOf("OpusHead");
    return at < 0 || at + 18 > bytes.size()
               ? -1
               : qFromLittleEndian<qint16>(bytes.constData() + at + 16);
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits without a time limit. The exit status is tested before the code, as the code of a
    // crashed process means nothing.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

// Books are made of spoken pieces by speak() and write(), then judged by what a decoder returns. A
// book made with one thread is the reference for those made with several.
class TestOpusBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeAndSeamless_data();
    void wholeAndSeamless();
    void levelAndTags_data();
    void levelAndTags();
    void stopLeavesNothing();

private:
    // `count` pieces spoken by eSpeak NG (at `rate`, resampled by sox when
    // not its own), a click of full scale in piece `clickIn` (-1: none).
    QStringList speak(int count, int rate, int clickIn = -1);
    Result<void> write(const QString &path, const QStringList &pieces, int threads, bool level,
                       BookTiming *timing = nullptr);

    QTemporaryDir m_dir;
    // Numbers the files in m_dir. That folder is shared by all rows, so the count goes on from
    // call to call to keep names from colliding.
    int m_made = 0;
};

void TestOpusBook::initTestCase()
{
    QVERIFY(installCoreTranslator(QStringLiteral("en")));
    QVERIFY(m_dir.isValid());
}

QStringList TestOpusBook::speak(int count, int rate, int clickIn)
{
    QStringList pieces;
    for (int n = 0; n < count; ++n) {
        // Raised once per piece; the other files made for the same piece below reuse the number.
        const QString spoken = m_dir.filePath(QStringLiteral("spoken%1.wav").arg(++m_made));
        QProcess espeak;
        espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("ca"),
                                                   QStringLiteral("-w"), spoken, pieceText(n)});
        // Any failure gives an empty list, which the tests notice by comparing the size with the
        // count they asked for.
        if (!espeak.waitForFinished(-1) || espeak.exitCode() != 0)
            return {};
        QString piece = spoken;
        // eSpeak NG's Catalan voice is taken to speak at 22050 Hz, so that rate needs no
        // resampling. The click belongs to the other branch: with a different rate, clickIn has no
        // effect.
        if (rate != 22050) {
            piece = m_dir.filePath(QStringLiteral("piece%1.wav").arg(m_made));
            if (!run(QStringLiteral("sox"),
                     {spoken, QStringLiteral("-r"), QString::number(rate), piece}))
                return {};
        } else if (n == clickIn) {
            // A square burst of full scale over the speech, a second in, as
            // a bad recording has.
            const QString click = m_dir.filePath(QStringLiteral("click%1.wav").arg(m_made));
            piece = m_dir.filePath(QStringLiteral("piece%1.wav").arg(m_made));
            // The first run makes 0.03 s of a 1500 Hz square wave with a second of silence before
            // it, and the second mixes it with the speech. Both volumes are given as 1 because sox
            // would otherwise scale each of two inputs by half, and the burst would no longer
            // reach full scale.
            if (!run(QStringLiteral("sox"),
                     {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                      QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"),
                      QStringLiteral("1"), click, QStringLiteral("synth"), QStringLiteral("0.03"),
                      QStringLiteral("square"), QStringLiteral("1500"), QStringLiteral("pad"),
                      QStringLiteral("1"), QStringLiteral("0")}) ||
                !run(QStringLiteral("sox"),
                     {QStringLiteral("-m"), QStringLiteral("-v"), QStringLiteral("1"), spoken,
                      QStringLiteral("-v"), QStringLiteral("1"), click, QStringLiteral("-b"),
                      QStringLiteral("16"), piece}))
                return {};
        }
        pieces.append(piece);
    }
    return pieces;
}

Result<void> TestOpusBook::write(const QString &path, const QStringList &pieces, int threads,
                                 bool level, BookTiming *timing)
{
    BookAssembly book;
    book.pieces = pieces;
    // One chapter for each piece, in order, so that the piece starts in the timing are the chapter
    // starts too.
    for (int i = 0; i < pieces.size(); ++i)
        book.chapters.append({QStringLiteral("Capítol %1").arg(i + 1), i, 0});
    book.tags.title = book.tags.album = QStringLiteral("El molí");
    book.level = level;
    book.timing = timing;
    OpusFormat opus;
    opus.setThreads(threads);
    // The empty last argument is the callback that can stop the work; stopLeavesNothing() passes a
    // real one.
    return opus.assemble(path, book, {});
}

void TestOpusBook::wholeAndSeamless_data()
{
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("threads");
    QTest::newRow("more pieces than threads") << 7 << 22050 << 3;
    // A count of 1 is special: the test swaps the single short piece for a long one, so that the
    // two threads have to cut inside it.
    QTest::newRow("one piece, cut inside it") << 1 << 22050 << 2;
    QTest::newRow("16 kHz, encoded as it is") << 5 << 16000 << 3;
    QTest::newRow("44.1 kHz, resampled") << 4 << 44100 << 4;
}

void TestOpusBook::wholeAndSeamless()
{
    // Every sample of the pieces, in order, with no step where segments
    // join: the same as one encoder makes of the book, but for the small
    // differences of two encoders' states.
    QFETCH(int, pieces);
    QFETCH(int, rate);
    QFETCH(int, threads);
    QStringList spoken = speak(pieces, rate);
    QCOMPARE(spoken.size(), pieces);
    if (pieces == 1) {
        // One piece of some 40 s, so that it is worth cutting.
        spoken = speak(6, rate);
        QProcess sox;
        const QString joined = m_dir.filePath(QStringLiteral("joined%1.wav").arg(++m_made));
        // Given several inputs, sox joins them end to end into the last file named.
        sox.start(QStringLiteral("sox"), spoken + QStringList{joined});
        QVERIFY(sox.waitForFinished(-1) && sox.exitCode() == 0);
        spoken = {joined};
    }
    qint64 samples = 0;
    for (const QString &piece : std::as_const(spoken)) {
        const Result<PcmAudio> audio = readSpokenWav(piece);
        QVERIFY(audio);
        // Guards the rows themselves: were a piece at another rate, the expected length below
        // would be wrong.
        QCOMPARE(audio->sampleRate, rate);
        samples += audio->samples.size();
    }
    const QString segmented = m_dir.filePath(QStringLiteral("segmented.opus"));
    const QString reference = m_dir.filePath(QStringLiteral("reference.opus"));
    BookTiming timing;
    // Comparing the error text, not just success, puts the message in the test's output when
    // writing fails.
    QCOMPARE(write(segmented, spoken, threads, false, &timing).error(), QString());
    QCOMPARE(write(reference, spoken, 1, false).error(), QString());

    int decodedRate = 0;
    const QList<float> audio = audiofiles::decoded(segmented, &decodedRate);
    QCOMPARE(decodedRate, 48000);
    const QList<float> one = audiofiles::decoded(reference, &decodedRate);
    // Converts the count to 48 kHz, rounded to the nearest by adding half the divisor. 1000
    // samples at 22050 Hz are 2176.87, which gives 2177 where plain division would give 2176.
    const qint64 expected = (samples * 48000 + rate / 2) / rate;
    QVERIFY2(std::abs(audio.size() - expected) <= 960,
             qPrintable(
                 QStringLiteral("%1 samples decoded, %2 spoken").arg(audio.size()).arg(expected)));
    // Needed before the loops below, which read both lists with one index.
    QCOMPARE(audio.size(), one.size());

    // In every 20 ms, the difference from one encoder's book is far under
    // the speech around it; and no sample steps further from the last than
    // any does in that book.
    const qsizetype frame = 960;
    double worst = 0;
    qsizetype worstAt = 0;
    for (qsizetype at = 0; at + frame <= audio.size(); at += frame) {
        QList<float> difference;
        for (qsizetype i = at; i < at + frame; ++i)
            difference.append(audio[i] - one[i]);
        // The frame itself with ten before and ten after, 420 ms in all. Near the ends of the book
        // rms() trims the window.
        const double around = rms(one, at - 10 * frame, at + 11 * frame);
        // The floor of 0.003 keeps near-silence from dividing by almost nothing: there a
        // difference of 0.001 counts as 0.33 and passes.
        const double ratio = rms(difference, 0, frame) / qMax(around, 0.003);
        if (ratio > worst) {
            worst = ratio;
            worstAt = at;
        }
    }
    QVERIFY2(worst < 0.5, qPrintable(QStringLiteral("the book differs by %1 of the speech around "
                                                    "it at %2 s")
                                         .arg(worst)
                                         .arg(double(worstAt) / 48000)));
    // The loudest jump between neighbouring samples in each book. A bad join shows as a click,
    // which is such a jump, even where its energy over 20 ms is small.
    float step = 0, stepOne = 0;
    for (qsizetype i = 1; i < audio.size(); ++i) {
        step = std::max(step, std::abs(audio[i] - audio[i - 1]));
        stepOne = std::max(stepOne, std::abs(one[i] - one[i - 1]));
    }
    // A quarter more than the reference's largest step is allowed, since two encoders do not give
    // identical samples.
    QVERIFY2(step <= stepOne * 1.25F,
             qPrintable(
                 QStringLiteral("a step of %1, one encoder's at most %2").arg(step).arg(stepOne)));

    // The chapters, as a player reads them, where their pieces start.
    QCOMPARE(timing.pieceStarts.size(), spoken.size());
}

void TestOpusBook::levelAndTags_data()
{
    QTest::addColumn<int>("clickIn");
    QTest::newRow("speech") << -1;
    // A square burst, whose peaks Opus lifts well over the limiter's.
    QTest::newRow("a hard click in a piece") << 2;
}

void TestOpusBook::levelAndTags()
{
    QFETCH(int, clickIn);
    // Spoken at 22050 Hz because speak() adds the click at that rate only. Row 2 puts it in the
    // third of the five pieces.
    const QStringList spoken = speak(5, 22050, clickIn);
    QCOMPARE(spoken.size(), 5);
    const QString path = m_dir.filePath(QStringLiteral("levelled.opus"));
    BookTiming timing;
    QCOMPARE(write(path, spoken, 3, true, &timing).error(), QString());

    int rate = 0;
    const QList<float> audio = audiofiles::decoded(path, &rate);
    QCOMPARE(rate, 48000);
    // Measured on the decoded book, not on what went into the encoder, because lossy coding moves
    // both loudness and peaks.
    const loudness::Measure heard = loudness::measure(toSamples(audio), rate);
    QVERIFY2(std::abs(heard.lufs - loudness::TargetLufs) <= 1.0,
             qPrintable(QString::number(heard.lufs)));
    QVERIFY2(heard.truePeakDb <= loudness::PeakCeilingDb,
             qPrintable(QStringLiteral("a true peak of %1 dBTP").arg(heard.truePeakDb)));

    // The gain tag brings what is heard to -23 LUFS; the header's stays 0.
    QCOMPARE(headerGain(path), 0);
    TagLib::FileRef ref(QFile::encodeName(path).constData());
    QVERIFY(!ref.isNull());
    const TagLib::PropertyMap tags = ref.file()->properties();
    QCOMPARE(QString::fromStdString(tags["TITLE"].toString().to8Bit(true)),
             QStringLiteral("El molí"));
    // Tested before front() below, which must not be called on an empty list.
    QVERIFY(tags.contains("R128_TRACK_GAIN"));
    const int gain = tags["R128_TRACK_GAIN"].front().toInt();
    // The tag counts in 1/256 dB, so 26 is a tenth of a decibel.
    QVERIFY2(std::abs(gain - loudness::opusR128Gain(heard)) <= 26,
             qPrintable(QStringLiteral("R128_TRACK_GAIN=%1, heard %2")
                            .arg(gain)
                            .arg(loudness::opusR128Gain(heard))));
    // Chapters where the pieces start, to the millisecond.
    QCOMPARE(timing.pieceStarts.size(), 5);
    // Chapter comments are numbered from 1 with three digits: piece 0 is CHAPTER001, piece 4
    // CHAPTER005.
    for (int i = 0; i < 5; ++i) {
        const QString key = QStringLiteral("CHAPTER%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        QCOMPARE(QString::fromStdString(tags[key.toStdString()].toString().to8Bit(true)),
                 chapterTime(timing.pieceStarts[i], timing.sampleRate));
    }
}

void TestOpusBook::stopLeavesNothing()
{
    // Stopped while its segments are encoded: no book, and none of the
    // files its segments went into.
    const QStringList spoken = speak(4, 22050);
    QCOMPARE(spoken.size(), 4);
    // A folder apart from m_dir, which holds the spoken WAVs, so that anything found in it
    // afterwards was left by the book.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral(".book.opus.part"));
    BookAssembly book;
    book.pieces = spoken;
    book.level = true;
    OpusFormat opus;
    opus.setThreads(2);
    int asked = 0;
    // Returning false asks the work to stop. The counter shows that the callback was reached, so
    // the failure did not come before the first question.
    const Result<void> stopped = opus.assemble(path, book, [&asked](int, int) {
        ++asked;
        return false;
    });
    QVERIFY(!stopped);
    // A stop fails without a message, which tells it from a real error.
    QCOMPARE(stopped.error(), QString());
    QVERIFY(asked > 0);
    // Hidden entries must be listed: the book's own name starts with a dot, and QDir leaves such
    // files out by default.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(TestOpusBook)
#include "tst_opusbook.moc"
