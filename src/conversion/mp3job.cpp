// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mp3job.h"

#include "conversion/mp3check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <sndfile.h>

#include <cmath>
#include <span>

namespace veltrano {

Mp3Job::Mp3Job(const QString &program, const QString &wavPath, const QString &mp3Path,
               const std::optional<AudioTags> &tags, QObject *parent)
    : EncoderJob(program, wavPath, mp3Path, parent), m_tags(tags)
{}

Mp3Job::~Mp3Job()
{
    // The process goes first: it must not ask for more samples from a closed file.
    stopProcess();
    closeInput();
}

QString Mp3Job::findEncoder()
{
    if (qEnvironmentVariableIsSet("VELTRANO_LAME")) {
        const QString path = qEnvironmentVariable("VELTRANO_LAME");
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    const QFileInfo beside(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lame")));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("lame"));
}

int Mp3Job::bitrateCap(int sampleRate)
{
    // What lame would choose for constant bit rate: about an eleventh of the
    // 16-bit samples' rate, at the nearest rate an MPEG frame can have
    // (MPEG-1 from 32 kHz up, MPEG-2 and 2.5 below).
    static constexpr int mpeg1[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int mpeg2[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    const double wanted = sampleRate * 16.0 / 11025.0;
    int best = 0;
    for (const int kbps :
         sampleRate >= 32000 ? std::span<const int>(mpeg1) : std::span<const int>(mpeg2)) {
        if (best == 0 || std::abs(kbps - wanted) < std::abs(best - wanted))
            best = kbps;
    }
    return best;
}

QStringList Mp3Job::encoderArguments(int sampleRate, const QString &mp3Path)
{
    // -q 7 with ReplayGain analysis off encodes speech about five times faster
    // than lame's defaults. The samples come raw on standard input: lame then
    // reads every one of them, where from a file it would trust a WAV header
    // whose sizes wrap past 4 GiB (and it does not read RF64).
    // Variable bit rate, never above what lame would choose for constant
    // bit rate: lame writes its gapless header (Xing and LAME tags: the
    // encoder delay and padding) in a first frame of its own, which at the
    // low constant bit rate of speech would be too small to hold it. Players
    // that read the header (FFmpeg, GStreamer, mpg123) then play exactly the
    // spoken samples, so that cue and chapter times hold.
    return {QStringLiteral("--quiet"),
            QStringLiteral("-q"),
            QStringLiteral("7"),
            QStringLiteral("-V"),
            QStringLiteral("5"),
            QStringLiteral("-B"),
            QString::number(bitrateCap(sampleRate)),
            QStringLiteral("--noreplaygain"),
            QStringLiteral("-r"),
            QStringLiteral("-s"),
            QString::number(sampleRate / 1000.0),
            QStringLiteral("--bitwidth"),
            QStringLiteral("16"),
            QStringLiteral("--signed"),
            QStringLiteral("--little-endian"),
            QStringLiteral("-m"),
            QStringLiteral("m"),
            QStringLiteral("-"),
            mp3Path};
}

Result<QStringList> Mp3Job::open()
{
    SF_INFO info{};
    m_input = sf_open(QFile::encodeName(sourcePath()).constData(), SFM_READ, &info);
    if (!m_input || info.channels != 1)
        return Error{QCoreApplication::translate("Mp3Job", "cannot read the WAV file: %1")
                         .arg(QString::fromUtf8(sf_strerror(m_input)))};
    return encoderArguments(info.samplerate, partPath());
}

void Mp3Job::feed()
{
    // A little at a time, as the encoder takes it: several encoders share
    // the event loop, and a whole book must not sit in memory.
    constexpr int FrameCount = 32768;
    QProcess *encoder = process();
    while (encoder && !m_inputDone && encoder->state() == QProcess::Running &&
           encoder->bytesToWrite() < 4 * FrameCount) {
        QByteArray chunk(FrameCount * 2, Qt::Uninitialized);
        auto *samples = reinterpret_cast<short *>(chunk.data());
        const sf_count_t read = sf_read_short(m_input, samples, FrameCount);
        if (read > 0) {
            for (sf_count_t i = 0; i < read; ++i)
                samples[i] = qToLittleEndian(samples[i]);
            encoder->write(chunk.constData(), read * 2);
        }
        if (read < FrameCount) {
            m_inputDone = true;
            closeInput();
            encoder->closeWriteChannel();
        }
    }
}

QString Mp3Job::checkOutput() const
{
    if (!Mp3Check::startsAsMp3(partPath()))
        return QCoreApplication::translate("Mp3Job", "what lame wrote is not an MP3 file");
    return QString();
}

Result<void> Mp3Job::complete()
{
    if (!m_tags)
        return {};
    return writeMp3Tags(partPath(), *m_tags);
}

QString Mp3Job::failureText(Trouble trouble, const QString &detail) const
{
    switch (trouble) {
    case Trouble::NoProgram:
        return QCoreApplication::translate("Mp3Job", "the lame program was not found");
    case Trouble::NoPartFile:
        return QCoreApplication::translate("Mp3Job", "cannot create the MP3 file: %1").arg(detail);
    case Trouble::FailedToStart:
        return QCoreApplication::translate("Mp3Job", "cannot start the lame program: %1")
            .arg(detail);
    case Trouble::Crashed:
        return QCoreApplication::translate("Mp3Job", "lame stopped before it finished");
    case Trouble::ExitCode:
        return QCoreApplication::translate("Mp3Job", "lame ended with exit code %1").arg(detail);
    case Trouble::NoOutput:
        return QCoreApplication::translate("Mp3Job", "lame wrote no MP3 file");
    case Trouble::Stalled:
        return QCoreApplication::translate("Mp3Job",
                                           "lame made no progress for %1 seconds and was stopped")
            .arg(detail);
    case Trouble::NotSaved:
        return QCoreApplication::translate("Mp3Job", "cannot save the MP3 file: %1").arg(detail);
    }
    return detail;
}

void Mp3Job::closeInput()
{
    if (m_input)
        sf_close(m_input);
    m_input = nullptr;
}

} // namespace veltrano
