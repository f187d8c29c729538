// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

namespace veltrano {

// The two header packets of an Ogg Opus stream (RFC 7845) and the stream
// itself, written page by page with libogg. Its packets may come from several
// encoders, one after the other: the granule positions count 48 kHz samples
// from the stream's start.
namespace oggopus {

// Samples at 48 kHz in one packet: every packet here is one 20 ms frame.
inline constexpr int FrameSamples48k = 960;

// The identification header of a mono stream: `preSkip` samples at 48 kHz
// for the decoder to drop, the rate the audio was spoken at (for
// information), an output gain of 0.
QByteArray headPacket(int preSkip, int inputRate);

// A cover as the METADATA_BLOCK_PICTURE comment's value holds it: a FLAC
// picture block (front cover) in base64.
QByteArray pictureComment(const QByteArray &data, const QString &mimeType);

// The comment header: "KEY=value" comments, UTF-8.
QByteArray tagsPacket(const QList<QByteArray> &comments);

class Writer
{
public:
    Writer();
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Both headers, each ending its page as the stream's first pages must.
    bool writeHeaders(QFile &file, const QByteArray &head, const QByteArray &tags);
    // One audio packet of 20 ms. The last one ends the stream at
    // `endGranule` (the pre-skip and every sample of audio; the decoder
    // drops what the last frame holds beyond it).
    bool writePacket(QFile &file, const QByteArray &packet, bool last, qint64 endGranule);

private:
    bool writePages(QFile &file, bool flush);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace oggopus
} // namespace veltrano
