// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>

// The test sound server's null sink, heard through its monitor: parec records
// it as raw 16-bit mono samples at the rate asked for.
class SinkRecorder
{
public:
    explicit SinkRecorder(int rate) : m_rate(rate) {}
    ~SinkRecorder() { stop(); }

    // Starts recording; true once the monitor delivers data.
    bool start();
    void poll();
    void stop();
    qsizetype samples() const { return m_data.size() / 2; }
    // What was recorded: 16-bit mono samples, in the machine's byte order.
    const QByteArray &data() const { return m_data; }

    // Loudest sample in [from, end).
    int peak(qsizetype from = 0) const;
    // Samples from the first to the last sample louder than `level` after
    // `from`: how long the sound lasted.
    qsizetype soundLength(qsizetype from = 0, int level = 1000) const;
    // Waits (running the event loop) until a loud sample arrives after `from`.
    bool waitForSound(qsizetype from, int ms);
    // Waits (running the event loop) until the recording after `from` ends
    // with `quietMs` of samples none louder than `level`: the sound the
    // server had taken has played out, however late it came. The recording
    // is the server's clock, not this machine's.
    bool waitForQuiet(qsizetype from, int quietMs, int ms, int level = 1000);
    // Waits (running the event loop) until `count` samples are recorded.
    bool waitForSamples(qsizetype count, int ms);

private:
    int m_rate;
    QProcess m_process;
    QByteArray m_data;
};
