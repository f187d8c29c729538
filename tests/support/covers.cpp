// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/covers.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

namespace veltrano::test {

namespace {

// Encodes in memory, so no row needs a file on disk. The default quality of -1 leaves the choice
// to Qt's writer for the format.
QByteArray saved(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// The colours run from the top left corner to the bottom right. So smooth a picture compresses
// well, which keeps the rows built on it under the 2 MB that coverProblem() allows.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, width, height);
    fill.setColorAt(0, Qt::darkBlue);
    fill.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), fill);
    painter.end();
    return image;
}

// The checksum PNG asks for, worked out bit by bit without a table: the register starts as all
// ones and is inverted at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // Without the cast a byte such as 0x89 could be sign-extended where char is signed, and
        // would disturb the upper 24 bits too.
        crc ^= uchar(c);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // constant is mixed in only when a 1 is shifted out: 1 becomes 0xedb88320, 2 becomes just
        // 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the body alone, while the checksum covers type and body. A 13-byte IHDR body
// thus makes a chunk of 4 + 4 + 13 + 4 = 25 bytes.
QByteArray pngChunk(const QByteArray &type, const QByteArray &body)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), chunk.data());
    chunk += type + body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(type + body), crc.data());
    return chunk + crc;
}

// 20000 × 20000 pixels would be 1.6 GB decoded.
QByteArray claimsHugePng()
{
    return pngClaiming(20000, 20000);
}

// A JPEG whose EXIF says it is to be turned a quarter clockwise
// (orientation 6), as a camera held upright stores it.
QByteArray turnedJpeg(const QByteArray &jpeg)
{
    // The length 0x0022 is 34: its own 2 bytes, 6 of "Exif\0\0", 8 of TIFF header, 2 for the entry
    // count, 12 for the entry and 4 for the end. It must change with any change to the entries.
    const QByteArray exif = QByteArray::fromHex("ffe10022"
                                                "457869660000"             // "Exif\0\0"
                                                "4d4d002a00000008"         // big-endian TIFF
                                                "0001"                     // one entry:
                                                "011200030000000100060000" // orientation 6
                                                "00000000");
    // The first two bytes are the start-of-image marker, which must stay in front. The EXIF
    // segment goes straight after it.
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// Noise, which does not compress: a photograph's worst case.
QByteArray noisePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Seeded from the size alone, so that every run gets the same picture.
    QRandomGenerator random(width * 7 + height);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        // The top byte of an RGB32 pixel is kept at 0xff, as the format expects; only the three
        // colours are random.
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    // Quality 0 asks Qt's PNG writer for its strongest compression. The noise still takes about 3
    // bytes a pixel: 1400 × 1000 pixels make some 4.2 MB.
    return saved(image, "PNG", 0);
}

} // namespace

// Must be called from a test's _data function. The four columns are what coverProblem() takes as
// its last four arguments.
void addCoverRows()
{
    QTest::addColumn<QByteArray>("cover");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("asIs");
    const QString jpeg = QStringLiteral("image/jpeg");
    const QString png = QStringLiteral("image/png");

    QTest::newRow("good JPEG") << saved(gradient(640, 480), "JPEG", 90) << jpeg << QSize(640, 480)
                               << true;
    // Players do not all turn a picture by its EXIF: it is stored turned.
    QTest::newRow("JPEG turned by its EXIF")
        << turnedJpeg(saved(gradient(640, 480), "JPEG", 90)) << jpeg << QSize(480, 640) << false;
    QTest::newRow("good PNG") << saved(gradient(300, 200), "PNG") << png << QSize(300, 200) << true;
    QImage alpha(200, 100, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    // The temporary painter is gone at the end of the statement, before the image is saved. The
    // left half is opaque red and the right half stays transparent.
    QPainter(&alpha).fillRect(0, 0, 100, 100, Qt::red);
    QTest::newRow("PNG with transparency") << saved(alpha, "PNG") << png << QSize(200, 100) << true;
    // The longest side may be 3000, so 4000x2000 is to be stored at three quarters, as 3000x1500.
    QImage seeThrough = alpha.scaled(4000, 2000);
    QTest::newRow("4000x2000 PNG with transparency, scaled")
        << saved(seeThrough, "PNG") << png << QSize(3000, 1500) << false;
    QTest::newRow("header claims 20000x20000") << claimsHugePng() << QString() << QSize() << false;
    QTest::newRow("4000x3000 JPEG, scaled")
        << saved(gradient(4000, 3000), "JPEG", 90) << jpeg << QSize(3000, 2250) << false;
    QTest::newRow("BMP, as JPEG") << saved(gradient(120, 90), "BMP") << jpeg << QSize(120, 90)
                                  << false;
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" "
                           "height=\"100\"><rect width=\"200\" height=\"100\" "
                           "fill=\"#336699\"/></svg>";
    // Drawn when Qt's SVG plugin is there, left out when it is not.
    const bool drawsSvg = QImageReader::supportedImageFormats().contains("svg");
    // The size does no harm when the SVG is left out: with an empty type coverProblem() returns
    // before it looks at the size.
    QTest::newRow("SVG") << svg << (drawsSvg ? jpeg : QString()) << QSize(200, 100) << false;
    QTest::newRow("garbage after a JPEG signature")
        << (QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(3000, '\x5a')) << QString() << QSize()
        << false;
    QTest::newRow("garbage") << QByteArray(3000, '\x5a') << QString() << QSize() << false;
    // No size is named because how far the picture must shrink is left open; coverProblem() then
    // checks only the limits and the shape.
    QTest::newRow("noise PNG over 2 MB, as JPEG")
        << noisePng(1400, 1000) << jpeg << QSize() << false;
}

PictureFile pictureOf(const QByteArray &bytes)
{
    // QBuffer wants a pointer to an array it may change, hence the copy.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    // Bytes that do not decode lose their format as well, even when their signature was
    // recognised. The size is that of the pixels as stored, since QImageReader does not apply the
    // EXIF turn unless told to.
    return {image.isNull() ? QByteArray() : format, image.size()};
}

// The checks run in order and the first one that fails gives the text.
QString coverProblem(const QByteArray &stored, const QString &storedMimeType,
                     const QByteArray &cover, const QString &mimeType, QSize size, bool asIs)
{
    if (mimeType.isEmpty())
        return stored.isEmpty()
                   ? QString()
                   : QStringLiteral("a cover of %1 bytes is stored").arg(stored.size());
    if (stored.isEmpty())
        return QStringLiteral("no cover is stored");
    if (stored.size() > 2 * 1024 * 1024)
        return QStringLiteral("the cover takes %1 bytes").arg(stored.size());
    // A null type means the caller has none to compare; an empty one that is not null is compared.
    if (!storedMimeType.isNull() && storedMimeType != mimeType)
        return QStringLiteral("the cover is said to be %1").arg(storedMimeType);
    const PictureFile picture = pictureOf(stored);
    // Bytes that do not decode give just "image/", which equals no expected type, so the size
    // check below has a real picture and a height above 0.
    const QString kind = QStringLiteral("image/") + QString::fromLatin1(picture.format);
    if (kind != mimeType)
        return QStringLiteral("the cover is %1").arg(kind);
    if (asIs && stored != cover)
        return QStringLiteral("the cover is not stored as it came");
    const QSize original = pictureOf(cover).size;
    const QSize got = picture.size;
    // Without a wanted size, the proportions may differ by 0.01: for 1400x1000 (1.4), 1000x714
    // passes (1.4006) and 1000x700 does not (1.4286).
    if (size.isValid()
            ? got != size
            : (qMax(got.width(), got.height()) > 3000 || got.width() > original.width() ||
               qAbs(double(got.width()) / got.height() -
                    double(original.width()) / original.height()) > 0.01))
        return QStringLiteral("the cover is %1x%2").arg(got.width()).arg(got.height());
    return QString();
}

QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Width fills bytes 0 to 3 and height 4 to 7; the last three bytes stay 0.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    // The whole file is 8 + 25 + 20 + 12 = 65 bytes whatever size it claims.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray::fromHex("789c030000000001")) + pngChunk("IEND", {});
}

} // namespace veltrano::test
