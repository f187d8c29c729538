// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace veltrano {

// Whether bytes are the start of an MP3 file: an MPEG audio frame header, or
// an ID3v2 tag followed by one. An encoder that ends well but writes
// something else has not made an MP3.
class Mp3Check
{
public:
    // The four bytes of an MPEG audio frame header: the frame sync and no
    // reserved or forbidden version, layer, bitrate, sample rate or emphasis.
    static bool isFrameHeader(const QByteArray &fourBytes);
    // The file at `path` starts as an MP3 file does.
    static bool startsAsMp3(const QString &path);
};

} // namespace veltrano
