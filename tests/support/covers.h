// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace veltrano::test {

// The covers a book may come with, good and hostile, as rows of a Qt Test
// table: columns "cover" (QByteArray), "mimeType" (QString, what the stored
// picture must be, empty when it is left out), "size" (QSize, its pixels; an
// invalid size when any size within the limits and of the same shape will
// do) and "asIs" (bool, stored byte for byte).
void addCoverRows();

// A picture file: its format as its bytes say ("jpeg", "png"), and its size.
struct PictureFile
{
    QByteArray format;
    QSize size;
};
PictureFile pictureOf(const QByteArray &bytes);

// Whether the picture stored is the one a row asks for; an empty text when so.
QString coverProblem(const QByteArray &stored, const QString &storedMimeType,
                     const QByteArray &cover, const QString &mimeType, QSize size, bool asIs);

// A PNG of a few dozen bytes, with a sound checksum, whose header claims
// width × height pixels: only its claim can refuse it.
QByteArray pngClaiming(quint32 width, quint32 height);

} // namespace veltrano::test
