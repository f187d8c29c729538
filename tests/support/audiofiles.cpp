// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiofiles.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace audiofiles {

// A file's bytes; empty when it cannot be read.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seconds of sound in a complete 16-bit PCM WAV or RF64 file; -1 when the
// file is not one (missing, cut short, header sizes not matching the file).
double wavSeconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const bool rf64 = bytes.startsWith("RF64");
    if (bytes.size() < 44 || !(bytes.startsWith("RIFF") || rf64) || bytes.mid(8, 4) != "WAVE")
        return -1;
    // RF64: the sizes are 0xFFFFFFFF and the real ones are in the ds64 chunk.
    quint64 riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    quint64 ds64DataSize = 0;
    if (rf64) {
        if (bytes.mid(12, 4) != "ds64" || riffSize != 0xFFFFFFFF)
            return -1;
        riffSize = qFromLittleEndian<quint64>(bytes.constData() + 20);
        ds64DataSize = qFromLittleEndian<quint64>(bytes.constData() + 28);
    }
    if (riffSize != quint64(bytes.size() - 8))
        return -1;
    qsizetype pos = 12;
    quint32 rate = 0;
    quint16 channels = 0, bits = 0;
    double seconds = -1;
    // The chunks must fill the file exactly; a LIST (tags) may follow the data.
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        quint64 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        if (rf64 && id == "data" && size == 0xFFFFFFFF)
            size = ds64DataSize;
        if (id == "fmt ") {
            channels = qFromLittleEndian<quint16>(bytes.constData() + pos + 10);
            rate = qFromLittleEndian<quint32>(bytes.constData() + pos + 12);
            bits = qFromLittleEndian<quint16>(bytes.constData() + pos + 22);
        } else if (id == "data") {
            if (pos + 8 + qsizetype(size) > bytes.size() || !rate || !channels || !bits ||
                seconds >= 0)
                return -1;
            seconds = double(size) / (rate * channels * (bits / 8));
        }
        pos += 8 + size + (size & 1);
    }
    // A data chunk of odd size at the very end may lack its pad byte.
    if (pos != bytes.size() && pos != bytes.size() + 1)
        return -1;
    return seconds;
}

// Seconds of sound in an MP3 file as mpg123 decodes it; -1 when mpg123
// refuses it.
double mp3Seconds(const QString &path, const QString &scratchWav)
{
    QProcess mpg123;
    mpg123.start(QStringLiteral("mpg123"),
                 {QStringLiteral("-q"), QStringLiteral("-w"), scratchWav, path});
    if (!mpg123.waitForFinished(120000) || mpg123.exitStatus() != QProcess::NormalExit ||
        mpg123.exitCode() != 0)
        return -1;
    const double seconds = wavSeconds(scratchWav);
    QFile::remove(scratchWav);
    return seconds;
}

} // namespace audiofiles
