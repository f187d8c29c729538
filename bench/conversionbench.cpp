// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of bench/conversion.sh: makes the benchmark's text and cuts it into
// the very pieces (header included) that a conversion speaks, so the scripted
// pipeline does the same work.

#include "conversion/manifest.h"
#include "conversion/piececutting.h"
#include "documents/textcleanup.h"
#include "documents/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace veltrano;

namespace {

// Runs one of three jobs chosen by its first argument: writing made-up Catalan text to standard
// output, cutting a text file into pieces, or timing a manifest. The cutting job joins hyphenated
// lines before planning, then takes each piece from that joined text and prints how many it wrote.
// The manifest job times filling, saving and loading separately. Exit status 0 means the job
// succeeded, 1 that it failed or that the arguments fitted no job.
const char *const Words[] = {
    "la",     "plaça",    "era", "plena", "de",     "gent",   "que",    "esperava", "el",
    "tren",   "les",      "set", "ningú", "no",     "sabia",  "per",    "què",      "s'havia",
    "aturat", "al",       "mig", "del",   "pont",   "però",   "tothom", "en",       "parlava",
    "l'àvia", "deia",     "ja",  "havia", "passat", "abans",  "l'any",  "gran",     "nevada",
    "i",      "muntanya", "riu", "camí",  "casa",   "llibre", "aigua",  "ciutat",   "temps"};

QString makeText(qsizetype length)
{
    // The fixed seed makes equal lengths give equal text. The first draw is 54236, and 54236 % 14
    // is 0, so the first sentence has 6 words.
    quint32 seed = 12345;
    auto next = [&seed](quint32 bound) {
        // The product wraps modulo 2^32, as unsigned arithmetic does. The upper 16 bits are used
        // because the low bits of such a generator repeat in short cycles.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    QString text;
    while (text.size() < length) {
        QString sentence;
        const int words = 6 + int(next(14));
        for (int i = 0; i < words; ++i) {
            if (i)
                sentence += u' ';
            sentence += QString::fromUtf8(Words[next(std::size(Words))]);
        }
        sentence[0] = sentence[0].toUpper();
        text += sentence + (next(5) == 0 ? QStringLiteral(".\r\n") : QStringLiteral(". "));
    }
    // The loop can overshoot by part of a sentence, so this cut may fall inside a word or between
    // CR and LF. The length counts UTF-16 units, not bytes of the UTF-8 output.
    text.truncate(length);
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("text")) {
        std::fputs(makeText(args[2].toLongLong()).toUtf8().constData(), stdout);
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("split")) {
        const Result<QString> loaded = loadTextFile(args[2]);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", qPrintable(loaded.error()));
            return 1;
        }
        // The planned offsets refer to this joined text, so the pieces must be cut from it and not
        // from the loaded one.
        const QString text = joinHyphenatedLines(*loaded);
        const QDir out(args[4]);
        int count = 0;
        for (const PlannedFile &file : planConversion(text, args[3], false)) {
            QFile piece(out.filePath(file.baseName + QStringLiteral(".txt")));
            if (!piece.open(QIODevice::WriteOnly) ||
                piece.write((file.header + text.mid(file.offset, file.length)).toUtf8()) < 0)
                return 1;
            ++count;
        }
        // Reached once all pieces are written; a failure part way prints no count and leaves the
        // earlier pieces in the folder.
        std::printf("%d\n", count);
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("manifest")) {
        // A folder's manifest of N files: made entry by entry, saved once,
        // loaded, and every entry looked up, as a conversion does.
        const int count = args[2].toInt();
        QTemporaryDir folder;
        QElapsedTimer clock;
        clock.start();
        Manifest manifest = Manifest::load(folder.path());
        for (int i = 0; i < count; ++i) {
            Manifest::Entry entry;
            entry.name = QStringLiteral("llibre%1.mp3").arg(i + 1, 5, 10, QLatin1Char('0'));
            entry.hash = Manifest::hashText(entry.name);
            entry.size = i;
            manifest.put(entry);
        }
        // restart() returns the time since the last start and begins anew, so each figure covers
        // one phase; this one includes hashing the names.
        const qint64 made = clock.restart();
        if (!manifest.save())
            return 1;
        const qint64 saved = clock.restart();
        const Manifest loaded = Manifest::load(folder.path());
        int found = 0;
        for (const Manifest::Entry &entry : manifest.entries())
            found += loaded.find(entry.name) ? 1 : 0;
        const qint64 read = clock.restart();
        std::printf("%d entries: made in %lld ms, saved in %lld ms, loaded and looked up in "
                    "%lld ms (%d found)\n",
                    count, made, saved, read, found);
        return found == count ? 0 : 1;
    }
    std::fprintf(stderr, "usage: conversion_bench text LENGTH | split FILE NAME OUTDIR | "
                         "manifest COUNT\n");
    return 1;
}
