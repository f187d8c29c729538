// SPDX-License-Identifier: GPL-3.0-or-later
// Sound of one engine brought to another's sample rate: as long as it should
// be, in time with the input, the tone kept, nothing folded back from above
// the lower rate's limit, whatever the pieces it comes in.
#include "speech/resampler.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace veltrano;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Amplitude = 10000;

std::vector<int16_t> tone(int rate, double frequency, int count)
{
    std::vector<int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[std::size_t(i)] =
            int16_t(std::lround(Amplitude * std::sin(2 * Pi * frequency * i / rate)));
    return samples;
}

std::vector<int16_t> resampled(const std::vector<int16_t> &input, int inRate, int outRate,
                               int chunk)
{
    Resampler resampler(inRate, outRate);
    std::vector<int16_t> out;
    for (std::size_t at = 0; at < input.size(); at += std::size_t(chunk))
        resampler.process(input.data() + at, std::min(std::size_t(chunk), input.size() - at), out);
    resampler.flush(out);
    return out;
}

double rms(const std::vector<int16_t> &samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

} // namespace

class TestResampler : public QObject
{
    Q_OBJECT
private slots:
    void keepsTheTone_data()
    {
        QTest::addColumn<int>("inRate");
        QTest::addColumn<int>("outRate");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("chunk"); // input samples given at a time
        QTest::newRow("Festival to eSpeak NG") << 16000 << 22050 << 440.0 << 1000;
        QTest::newRow("eSpeak NG to Festival") << 22050 << 16000 << 1000.0 << 333;
        QTest::newRow("a sample at a time") << 16000 << 22050 << 3000.0 << 1;
        QTest::newRow("high tone, odd pieces") << 22050 << 16000 << 6500.0 << 20;
        QTest::newRow("up by a large ratio") << 8000 << 44100 << 200.0 << 4096;
    }
    void keepsTheTone()
    {
        QFETCH(int, inRate);
        QFETCH(int, outRate);
        QFETCH(double, frequency);
        QFETCH(int, chunk);
        const int count = inRate / 2 + 17; // half a second and an odd remainder
        const std::vector<int16_t> input = tone(inRate, frequency, count);
        const std::vector<int16_t> out = resampled(input, inRate, outRate, chunk);
        // As long as the input, in the other rate.
        QCOMPARE(qint64(out.size()), (qint64(count) * outRate + inRate / 2) / inRate);
        // The same tone at the same times (the first sample at the input's
        // first), away from the edges where the input starts and stops.
        const std::vector<int16_t> ideal = tone(outRate, frequency, int(out.size()));
        const std::size_t edge = std::size_t(outRate / 100);
        double worst = 0;
        for (std::size_t i = edge; i + edge < out.size(); ++i)
            worst = std::max(worst, std::abs(double(out[i]) - ideal[i]));
        QVERIFY2(worst < Amplitude * 0.01, qPrintable(QString::number(worst)));
        // The same in any pieces.
        QCOMPARE(resampled(input, inRate, outRate, count), out);
    }

    // A tone the lower rate cannot hold is taken away, not folded back into
    // a lower one that would be heard.
    void dropsWhatTheLowerRateCannotHold()
    {
        const std::vector<int16_t> input = tone(22050, 10000, 11025);
        const std::vector<int16_t> out = resampled(input, 22050, 16000, 512);
        const double left = rms(out, 200, out.size() - 200) / (Amplitude / std::sqrt(2.0));
        QVERIFY2(left < 0.01, qPrintable(QString::number(left)));
    }

    // Silence stays silence, and a steady level stays steady: no ripple of
    // the filter's phases.
    void steadyLevelStaysSteady()
    {
        const std::vector<int16_t> input(16000, 5000);
        const std::vector<int16_t> out = resampled(input, 16000, 22050, 700);
        for (std::size_t i = 400; i + 400 < out.size(); ++i)
            QVERIFY2(std::abs(out[i] - 5000) <= 1, qPrintable(QString::number(out[i])));
        const std::vector<int16_t> silence =
            resampled(std::vector<int16_t>(999, 0), 16000, 22050, 100);
        QVERIFY(std::all_of(silence.begin(), silence.end(), [](int16_t s) { return s == 0; }));
        QCOMPARE(silence.size(), std::size_t(1377)); // 999 * 22050 / 16000 = 1376.7
    }
};

QTEST_GUILESS_MAIN(TestResampler)
#include "tst_resampler.moc"
