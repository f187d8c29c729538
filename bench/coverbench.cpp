// SPDX-License-Identifier: GPL-3.0-or-later
// The cover rule's cost, run by bench/cover.sh: "make KIND WIDTH HEIGHT FILE"
// writes a picture (gradient JPEG or PNG, noise PNG, or a PNG header that
// only claims its size), "fit FILE" fits it and prints what came out.
#include "conversion/bookcover.h"
#include "support/covers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <cstdio>

using namespace veltrano;

namespace {

// Writes a test picture in one run and times fitCover() on a picture in another, so the cost of
// making it stays out of the measurement. The picture goes from disk into memory before the clock
// starts, and the fitted result is described on standard output and not saved. A cover that is
// left out still counts as a finished run with exit code 0; 1 means a file could not be opened or
// written, and 2 means wrong arguments.
bool make(const QString &kind, int width, int height, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (kind == QLatin1String("claim")) {
        // No QImage is made for this kind, so a huge width and height cost no memory here.
        const QByteArray png = test::pngClaiming(quint32(width), quint32(height));
        return file.write(png) == png.size();
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (kind == QLatin1String("noise")) {
        // The fixed seed gives the same pixels on every run, so timings can be compared.
        QRandomGenerator random(7);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = random.generate() | 0xff000000u;
        }
    } else {
        QPainter painter(&image);
        QLinearGradient fill(0, 0, width, height);
        fill.setColorAt(0, Qt::darkBlue);
        fill.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), fill);
    }
    // Any kind other than claim, noise and jpeg ends up here as a gradient PNG.
    const bool jpeg = kind == QLatin1String("jpeg");
    // For PNG, Qt takes the quality as a compression setting: 0 asks for the smallest file and -1
    // for the default.
    return image.save(&file, jpeg ? "JPEG" : "PNG",
                      jpeg                             ? 90
                      : kind == QLatin1String("noise") ? 0
                                                       : -1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("make"))
        return make(args[2], args[3].toInt(), args[4].toInt(), args[5]) ? 0 : 1;
    if (args.size() != 3 || args[1] != QLatin1String("fit")) {
        std::fprintf(stderr, "usage: cover_bench make KIND WIDTH HEIGHT FILE | fit FILE\n");
        return 2;
    }
    QFile file(args[2]);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray data = file.readAll();
    QElapsedTimer timer;
    timer.start();
    const CoverPicture cover = fitCover(data);
    const qint64 ms = timer.elapsed();
    if (cover.isNull())
        std::printf("left out in %lld ms\n", qlonglong(ms));
    else
        std::printf("%s %dx%d %lld bytes in %lld ms\n", qPrintable(cover.mimeType),
                    cover.size.width(), cover.size.height(), qlonglong(cover.data.size()),
                    qlonglong(ms));
    return 0;
}
