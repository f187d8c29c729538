// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace veltrano {

// A book's cover as every file made of it holds it (MP3, M4B, Opus, the
// read-along EPUB): a JPEG, or a PNG when it has transparency.
struct CoverPicture
{
    QByteArray data;  // empty for none
    QString mimeType; // "image/jpeg" or "image/png"
    QSize size;       // in pixels

    bool isNull() const { return data.isEmpty(); }
    // "jpg" or "png", as the picture's file name ends.
    QString fileExtension() const;
};

// A cover is stored in at most this many bytes. ID3v2 cannot even say the
// size of a frame of 256 MB or more, and a cover is copied into every file.
constexpr qsizetype MaxCoverBytes = 2 * 1024 * 1024;
// ... and at most this many pixels on its longer side.
constexpr int MaxCoverSide = 3000;
// A picture whose header claims more pixels than this is not decoded: what
// it would take in memory is not worth a cover.
constexpr qint64 MaxCoverPixels = 100'000'000;

// The cover a book's files get from the picture `data` (whatever its claimed
// MIME type, which is not trusted): decoded within MaxCoverPixels, scaled to
// at most MaxCoverSide and stored in at most MaxCoverBytes. A JPEG or PNG
// that already keeps within all of it is stored as it is; any other picture
// (GIF, BMP, WebP, an SVG when Qt's SVG plugin is there, ...) is stored as a
// JPEG, or a PNG when it has transparency. A picture that cannot be read, or
// that is too large, gives none, with a line in the log that says why.
// The last picture fitted is remembered, so the files of one book (and the
// cover already fitted) cost no second decoding.
CoverPicture fitCover(const QByteArray &data);

} // namespace veltrano
