// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sinkrecorder.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstdint>
#include <cstdlib>

bool SinkRecorder::start()
{
    // The environment can name another sink; parec is given that sink's monitor.
    const QString sink =
        qEnvironmentVariable("VELTRANO_TEST_SINK", QStringLiteral("veltrano_null"));
    m_process.start(QStringLiteral("parec"),
                    {QStringLiteral("-d"), sink + QStringLiteral(".monitor"),
                     QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--rate=%1").arg(m_rate), QStringLiteral("--channels=1"),
                     QStringLiteral("--latency-msec=20")});
    if (!m_process.waitForStarted(5000))
        return false;
    // The monitor delivers silence while nothing plays: data means the
    // recording runs.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        poll();
        if (!m_data.isEmpty())
            return true;
        m_process.waitForReadyRead(100);
    }
    return false;
}

void SinkRecorder::poll()
{
    // A read may end in the middle of a sample. samples() rounds down, so the odd byte waits for
    // its other half.
    m_data += m_process.readAllStandardOutput();
}

void SinkRecorder::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Also reached from the destructor. Output that arrives here is not added to m_data unless
        // poll() is called afterwards.
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
}

int SinkRecorder::peak(qsizetype from) const
{
    const auto *s = reinterpret_cast<const int16_t *>(m_data.constData());
    int peak = 0;
    // Widened to int before abs(), since -32768 has no positive counterpart in 16 bits.
    for (qsizetype i = from; i < samples(); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

qsizetype SinkRecorder::soundLength(qsizetype from, int level) const
{
    const auto *s = reinterpret_cast<const int16_t *>(m_data.constData());
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = from; i < samples(); ++i) {
        if (std::abs(int(s[i])) > level) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Both ends count, and so do quiet stretches between them: first 100 and last 149 give 50.
    return first < 0 ? 0 : last - first + 1;
}

bool SinkRecorder::waitForSound(qsizetype from, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // The event loop has to run here, or a player living in this thread could not go on.
        QTest::qWait(10);
        poll();
        if (peak(from) > 1000)
            return true;
    }
    return false;
}

bool SinkRecorder::waitForQuiet(qsizetype from, int quietMs, int ms, int level)
{
    // At 22050 Hz, 500 ms are 11025 samples.
    const qsizetype quiet = qsizetype(m_rate) * quietMs / 1000;
    // Asks for the pointer anew each time, because poll() may move the data when it grows.
    const auto s = [this] { return reinterpret_cast<const int16_t *>(m_data.constData()); };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        poll();
        qsizetype still = 0;
        // Counts back from the newest sample and stops at a loud one, at `from`, or once enough
        // are found. A recording shorter than the quiet asked for is therefore not yet quiet.
        for (qsizetype i = samples() - 1;
             i >= from && still < quiet && std::abs(int(s()[i])) <= level; --i)
            ++still;
        if (still >= quiet)
            return true;
        QTest::qWait(10);
    }
    return false;
}

bool SinkRecorder::waitForSamples(qsizetype count, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        poll();
        if (samples() >= count)
            return true;
        QTest::qWait(10);
    }
    return false;
}
