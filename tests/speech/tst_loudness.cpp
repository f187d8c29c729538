// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/loudness.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace veltrano;
using namespace veltrano::loudness;

namespace {

constexpr int Rate = 22050;

// A tone of `seconds` at `dbfs` (peak), as 16-bit samples.
QList<qint16> tone(double seconds, double dbfs, double hz = 997.0)
{
    QList<qint16> samples(qsizetype(seconds * Rate));
    const double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / Rate)));
    return samples;
}

// Samples with a few clicks far above the rest, as a voice's plosives are.
QList<qint16> toneWithClicks(const QList<qsizetype> &at, qint16 click)
{
    QList<qint16> samples = tone(2.0, -30.0);
    for (const qsizetype i : at)
        samples[i] = click;
    return samples;
}

double peakDbfs(const QList<qint16> &samples)
{
    int peak = 0;
    for (const qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : Silent;
}

} // namespace

class TestLoudness : public QObject
{
    Q_OBJECT

private slots:
    void meterReadsAKnownTone();
    void combinedIsTheWholeAsOne();
    void gainToTarget_data();
    void gainToTarget();
    void limiter_data();
    void limiter();
    void limiterGainNeverSteps();
    void blocksGiveTheSameAsTheWhole_data();
    void blocksGiveTheSameAsTheWhole();
    void tagValues();
    void peakCheckFindsPeaksBetweenSamples_data();
    void peakCheckFindsPeaksBetweenSamples();
};

void TestLoudness::meterReadsAKnownTone()
{
    // EBU's reference: a 997 Hz tone at -20 dBFS in one channel reads
    // -23 LUFS; its true peak is its peak.
    const Measure m = measure(tone(5.0, -20.0), Rate);
    QVERIFY2(std::fabs(m.lufs - -23.0) < 0.1, qPrintable(QString::number(m.lufs)));
    QVERIFY2(std::fabs(m.truePeakDb - -20.0) < 0.2, qPrintable(QString::number(m.truePeakDb)));
    QVERIFY(std::fabs(m.samplePeak - 0.1) < 0.002);
    QCOMPARE(qRound(m.seconds * 10), 50);
    QVERIFY(!measure(QList<qint16>(Rate, 0), Rate).hasSpeech());
}

void TestLoudness::combinedIsTheWholeAsOne()
{
    // A quiet stretch and a loud one: measured apart and combined, they read
    // as the two measured as one file, not as the mean of their loudness.
    QList<qint16> quiet = tone(4.0, -40.0), loud = tone(4.0, -10.0);
    Meter first(Rate), second(Rate), whole(Rate);
    first.add(quiet);
    second.add(loud);
    whole.add(quiet);
    whole.add(loud);
    const Measure combined = Meter::combined({&first, &second});
    const Measure asOne = whole.result();
    // (Apart from the few blocks that span the join in the one file.)
    QVERIFY2(std::fabs(combined.lufs - asOne.lufs) < 0.25,
             qPrintable(QStringLiteral("%1 %2").arg(combined.lufs).arg(asOne.lufs)));
    // The relative gate leaves the quiet half out: the loud one's level.
    QVERIFY(std::fabs(combined.lufs - second.result().lufs) < 0.1);
    QCOMPARE(combined.truePeakDb, second.result().truePeakDb);
    QCOMPARE(combined.seconds, 8.0);
}

void TestLoudness::gainToTarget_data()
{
    QTest::addColumn<double>("lufs");
    QTest::addColumn<double>("truePeak");
    QTest::addColumn<double>("gain");
    QTest::addColumn<bool>("limit");
    QTest::newRow("quiet voice, peaks with room") << -22.0 << -9.0 << 3.0 << false;
    QTest::newRow("quiet voice, a peak lifted past the ceiling") << -21.5 << -2.2 << 2.5 << true;
    QTest::newRow("loud voice, brought down") << -15.0 << -0.5 << -4.0 << false;
    QTest::newRow("at the target already") << -19.0 << -6.0 << 0.0 << false;
    QTest::newRow("peak just at the limiter's ceiling") << -20.0 << -5.0 << 1.0 << false;
    QTest::newRow("silence is left alone") << Silent << Silent << 0.0 << false;
    QTest::newRow("a few clicks are no reason for 40 dB") << -60.0 << -25.0 << 24.0 << true;
}

void TestLoudness::gainToTarget()
{
    QFETCH(double, lufs);
    QFETCH(double, truePeak);
    QFETCH(double, gain);
    QFETCH(bool, limit);
    Measure m;
    m.lufs = lufs;
    m.truePeakDb = truePeak;
    QCOMPARE(loudness::gainToTarget(m), gain);
    QCOMPARE(needsLimiter(m, gain), limit);
}

void TestLoudness::limiter_data()
{
    QTest::addColumn<QList<qint16>>("input");
    QTest::addColumn<double>("gainDb");
    QTest::addColumn<bool>("limit");
    // Samples the gain alone must give: those farther than this from every
    // sample over the ceiling (-1: all of them).
    QTest::addColumn<int>("untouchedAfter");

    QTest::newRow("no peak over the ceiling: the gain alone")
        << tone(1.0, -20.0) << 6.0 << true << -1;
    QTest::newRow("gain down") << tone(1.0, -3.0) << -6.0 << true << -1;
    QTest::newRow("a click among quiet samples")
        << toneWithClicks({5000}, qint16(30000)) << 6.0 << true << Rate;
    QTest::newRow("clicks at both ends")
        << toneWithClicks({0, 44099}, qint16(-32768)) << 6.0 << true << Rate;
    QTest::newRow("a full-scale square wave") << [] {
        QList<qint16> square(Rate);
        for (qsizetype i = 0; i < square.size(); ++i)
            square[i] = (i / 50) % 2 ? qint16(32767) : qint16(-32768);
        return square;
    }() << 3.0 << true << Rate;
    QTest::newRow("silence") << QList<qint16>(1000, 0) << 12.0 << true << -1;
    QTest::newRow("shorter than the look-ahead")
        << QList<qint16>{1000, -2000, 3000} << 6.0 << true << -1;
    QTest::newRow("nothing at all") << QList<qint16>() << 6.0 << true << -1;
}

void TestLoudness::limiter()
{
    QFETCH(QList<qint16>, input);
    QFETCH(double, gainDb);
    QFETCH(bool, limit);
    QFETCH(int, untouchedAfter);
    const double ceiling = LimiterCeilingDb;
    const QList<qint16> out = levelled(input, Rate, gainDb, ceiling, limit);
    QCOMPARE(out.size(), input.size());
    const double gain = std::pow(10.0, gainDb / 20.0);
    const double ceilingSample = 32768.0 * std::pow(10.0, ceiling / 20.0);
    QVERIFY2(peakDbfs(out) <= ceiling + 0.01, qPrintable(QString::number(peakDbfs(out))));
    // Where a sample goes over: the limiter's reach is the look-ahead
    // before it and a few release times after it.
    QList<qsizetype> over;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (std::fabs(input[i] * gain) > ceilingSample)
            over.append(i);
        // A sample keeps its sign: nothing wraps around.
        QVERIFY(qint64(out[i]) * input[i] >= 0);
    }
    QCOMPARE(over.isEmpty(), untouchedAfter < 0);
    for (qsizetype i = 0; i < input.size(); ++i) {
        bool near = false;
        for (const qsizetype at : std::as_const(over))
            near = near || (i >= at - Rate / 100 && i <= at + untouchedAfter);
        if (near)
            continue;
        const auto expected = qint16(std::lrint(input[i] * gain));
        if (out[i] != expected)
            QFAIL(qPrintable(
                QStringLiteral("sample %1: %2, not %3").arg(i).arg(out[i]).arg(expected)));
    }
}

void TestLoudness::limiterGainNeverSteps()
{
    // The gain the limiter applies, read back where the input is large
    // enough to read it: it ramps, so a click is not heard as a step.
    const QList<qint16> input = tone(1.0, -6.0, 200.0);
    QList<qint16> withClick = input;
    withClick[Rate / 2] = 32767;
    const QList<qint16> out = levelled(withClick, Rate, 4.0, LimiterCeilingDb);
    const double gain = std::pow(10.0, 4.0 / 20.0);
    double previous = 1.0;
    double lowest = 1.0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (std::abs(input[i]) < 4000 || i == Rate / 2)
            continue;
        const double applied = out[i] / (input[i] * gain);
        // Between two readable samples (at most a few apart at 200 Hz) the
        // gain moves by a little, never by a whole step.
        QVERIFY2(std::fabs(applied - previous) < 0.12,
                 qPrintable(QStringLiteral("%1 -> %2 at %3").arg(previous).arg(applied).arg(i)));
        previous = applied;
        lowest = std::min(lowest, applied);
    }
    // And the tone itself needed bringing down too (-6 + 4 dB > -4 dB).
    QVERIFY(lowest < 0.9);
}

void TestLoudness::blocksGiveTheSameAsTheWhole_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::newRow("one sample at a time") << 1;
    QTest::newRow("shorter than the look-ahead") << 37;
    QTest::newRow("as a file is read") << 4096;
}

void TestLoudness::blocksGiveTheSameAsTheWhole()
{
    QFETCH(int, blockSize);
    QList<qint16> input = tone(1.5, -2.0, 313.0);
    for (qsizetype i = 0; i < input.size(); i += 5000)
        input[i] = 32767;
    const QList<qint16> whole = levelled(input, Rate, 3.0, LimiterCeilingDb);
    Limiter limiter(Rate, 3.0, LimiterCeilingDb);
    std::vector<int16_t> out;
    for (qsizetype at = 0; at < input.size(); at += blockSize)
        limiter.process(input.constData() + at,
                        std::size_t(std::min<qsizetype>(blockSize, input.size() - at)), out);
    limiter.flush(out);
    QCOMPARE(QList<qint16>(out.begin(), out.end()), whole);
}

void TestLoudness::tagValues()
{
    Measure m;
    m.lufs = -19.0;
    m.samplePeak = 0.5;
    QCOMPARE(replayGainText(m), QStringLiteral("+1.00 dB"));
    QCOMPARE(replayPeakText(m), QStringLiteral("0.500000"));
    // RFC 7845: Q7.8 dB to -23 LUFS.
    QCOMPARE(opusR128Gain(m), -1024);
    m.lufs = -25.5;
    QCOMPARE(replayGainText(m), QStringLiteral("+7.50 dB"));
    QCOMPARE(opusR128Gain(m), 640);
    m.lufs = -14.25;
    QCOMPARE(replayGainText(m), QStringLiteral("-3.75 dB"));
    QCOMPARE(opusR128Gain(m), -2240);
}

void TestLoudness::peakCheckFindsPeaksBetweenSamples_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("dbfs");
    QTest::addColumn<int>("blockSize");
    // A quarter of the sample rate, a quarter turn off the samples: every
    // sample 3 dB under the peak between them.
    QTest::newRow("fs/4, between samples") << Rate / 4.0 << M_PI / 4 << -4.0 << 4096;
    QTest::newRow("fs/4, between samples, tiny blocks") << Rate / 4.0 << M_PI / 4 << -4.0 << 7;
    QTest::newRow("high tone") << 7001.0 << 0.3 << -4.0 << 4096;
    QTest::newRow("low tone: the samples hold the peak") << 440.0 << 0.0 << -4.0 << 4096;
    QTest::newRow("quiet tone, far under the ceiling") << Rate / 4.0 << M_PI / 4 << -20.0 << 4096;
}

void TestLoudness::peakCheckFindsPeaksBetweenSamples()
{
    // What PeakCheck finds near a -4 dBFS ceiling is what libebur128's true
    // peak meter reads; far under it, at least the sample peak and never
    // more than the true peak.
    QFETCH(double, hz);
    QFETCH(double, phase);
    QFETCH(double, dbfs);
    QFETCH(int, blockSize);
    QList<qint16> samples(Rate);
    const double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] =
            qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / Rate + phase)));
    PeakCheck check(-4.0);
    for (qsizetype at = 0; at < samples.size(); at += blockSize)
        check.add(samples.constData() + at,
                  std::size_t(qMin<qsizetype>(blockSize, samples.size() - at)));
    const double truePeak = measure(samples, Rate).truePeakDb;
    const QString said = QStringLiteral("found %1 dBTP, libebur128 %2, samples %3")
                             .arg(check.peakDb())
                             .arg(truePeak)
                             .arg(peakDbfs(samples));
    if (dbfs > -10.0)
        QVERIFY2(std::fabs(check.peakDb() - truePeak) <= 0.2, qPrintable(said));
    else
        QVERIFY2(check.peakDb() >= peakDbfs(samples) - 0.01 && check.peakDb() <= truePeak + 0.2,
                 qPrintable(said));
}

QTEST_GUILESS_MAIN(TestLoudness)
#include "tst_loudness.moc"
