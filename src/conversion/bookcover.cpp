// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/bookcover.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>

namespace veltrano {

namespace {

// Decoding a cover may take this much memory at most (in MB): a picture of
// MaxCoverPixels at four bytes a pixel.
constexpr int CoverDecodeLimitMb = int(MaxCoverPixels * 4 / (1024 * 1024)) + 1;

CoverPicture leftOut(const QByteArray &data, const QString &why)
{
    qWarning("the book goes without its cover (%lld bytes), left out of every file: %s",
             qlonglong(data.size()), qPrintable(why));
    return {};
}

// Why the reader could not read the picture, when it says.
QString unreadable(const QImageReader &reader)
{
    return reader.error() == QImageReader::UnknownError
               ? QStringLiteral("it cannot be read")
               : QStringLiteral("it cannot be read (%1)").arg(reader.errorString());
}

bool hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

QByteArray encoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

CoverPicture fitted(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The picture says what it is; the name or type it came with may not.
    QImageReader reader(&buffer);
    reader.setAllocationLimit(CoverDecodeLimitMb);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return leftOut(data, QStringLiteral("it is no picture this program can read"));
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return leftOut(data, unreadable(reader));
    // A drawing has no pixels of its own: it is drawn at the size it is stored at.
    const bool drawing = format == "svg" || format == "svgz";
    if (!drawing && qint64(size.width()) * size.height() > MaxCoverPixels)
        return leftOut(data, QStringLiteral("its header claims %1×%2 pixels, more than %3")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(MaxCoverPixels));
    const bool scaled = size.width() > MaxCoverSide || size.height() > MaxCoverSide;
    if (scaled)
        reader.setScaledSize(size.scaled(MaxCoverSide, MaxCoverSide, Qt::KeepAspectRatio));
    const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
    QImage image = reader.read();
    if (image.isNull())
        return leftOut(data, unreadable(reader));
    const bool keepsAsItIs =
        (format == "jpeg" || format == "png") && !scaled && !turned && data.size() <= MaxCoverBytes;
    if (keepsAsItIs) {
        return {data, format == "png" ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"),
                image.size()};
    }
    const bool transparent = hasTransparency(image);
    if (!transparent && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    // The sizes tried, largest first, until the picture fits.
    const struct
    {
        int side;
        int quality;
    } attempts[] = {{MaxCoverSide, 88}, {2400, 85}, {1800, 82}, {1200, 80}, {800, 75}, {500, 70}};
    const int longer = qMax(image.width(), image.height());
    for (const auto &attempt : attempts) {
        // A size the picture is already within is tried once, as it is.
        if (attempt.side >= longer && attempt.side != attempts[0].side)
            continue;
        const QImage smaller = image.width() > attempt.side || image.height() > attempt.side
                                   ? image.scaled(attempt.side, attempt.side, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)
                                   : image;
        const QByteArray bytes =
            encoded(smaller, transparent ? "png" : "jpeg", transparent ? -1 : attempt.quality);
        if (bytes.isEmpty())
            return leftOut(data,
                           QStringLiteral("it cannot be stored as %1")
                               .arg(transparent ? QStringLiteral("PNG") : QStringLiteral("JPEG")));
        if (bytes.size() <= MaxCoverBytes)
            return {bytes, transparent ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"),
                    smaller.size()};
    }
    return leftOut(data,
                   QStringLiteral("it does not get smaller than %1 bytes").arg(MaxCoverBytes));
}

} // namespace

QString CoverPicture::fileExtension() const
{
    if (mimeType == QLatin1String("image/png"))
        return QStringLiteral("png");
    return mimeType == QLatin1String("image/jpeg") ? QStringLiteral("jpg") : QString();
}

CoverPicture fitCover(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    // A book's files come one after the other (and some at once, from the
    // encoder's threads), each with the same picture or the one already
    // fitted.
    static QMutex mutex;
    static QByteArray lastData;
    static CoverPicture last;
    const QMutexLocker locker(&mutex);
    const auto same = [&data](const QByteArray &other) {
        return (other.constData() == data.constData() && other.size() == data.size()) ||
               other == data;
    };
    if (!lastData.isEmpty() && (same(lastData) || (!last.isNull() && same(last.data))))
        return last;
    last = fitted(data);
    lastData = data;
    return last;
}

} // namespace veltrano
