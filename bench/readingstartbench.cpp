// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of bench/readingstart.sh: what a start of reading aloud costs before
// the first sound, on a book of 1 MB with the caret at its top: loading the
// rules (a user's file of 40 rules and the shipped files) and the text given
// to the voice with them applied, its way back to the box, and the word the
// reading starts at.

#include "documents/pronunciation.h"
#include "ui/readingrange.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace veltrano;

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QCoreApplication app(argc, argv);
    // A user's file: names and abbreviations, a few of them regular expressions.
    QDir().mkpath(config.filePath(QStringLiteral("veltrano")));
    QFile user(PronunciationRules::userFile());
    if (!user.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < 36; ++i)
        user.write(QStringLiteral("Nom%1\tnom número %1\n").arg(i).toUtf8());
    user.write("ONU\tOrganitzaci\xC3\xB3 de les Nacions Unides\n");
    user.write("Bcn\tBarcelona\tword,case\n");
    user.write("(\\d+)\\s?km\\b\t\\1 quil\xC3\xB2metres\tregex\n");
    user.write("cap\\.(?=\\s*\\d)\tcap\xC3\xADtol\tregex,word\tca\n");
    user.close();

    QString text;
    const QString sentences = QStringLiteral(
        "La Sra. Puig esperava el tren de les set a la pàg. 12 del llibre. "
        "Ningú no sabia per què s'havia aturat al mig del pont, però tothom en parlava.\n"
        "L'àvia deia que ja havia passat abans, l'any de la gran nevada, etc. "
        "El Dr. Vila, de l'ONU, en va parlar aprox. una hora a 20 km de Bcn.\n");
    while (text.size() < 1000 * 1000)
        text += sentences;

    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const PronunciationRules rules = PronunciationRules::standard();
        const qint64 loaded = timer.nsecsElapsed();
        const qsizetype from = ReadingRange::readingStart(text, 5);
        const qint64 started = timer.nsecsElapsed();
        const ReadingRange range(text, from, text.size(), rules, u"ca");
        const qint64 applied = timer.nsecsElapsed();
        const qsizetype back = range.toBoxEnd(range.spokenText().size());
        const qint64 mapped = timer.nsecsElapsed();
        std::printf("run %d: %lld rules (%lld problems) loaded in %.1f ms; word start %.2f ms; "
                    "rules applied to %lld characters in %.0f ms; end mapped back (%s) in %.1f "
                    "ms\n",
                    run + 1, static_cast<long long>(rules.rules().size()),
                    static_cast<long long>(rules.problems().size()), double(loaded) / 1e6,
                    double(started - loaded) / 1e6, static_cast<long long>(text.size()),
                    double(applied - started) / 1e6, back == text.size() ? "right" : "WRONG",
                    double(mapped - applied) / 1e6);
    }
    return 0;
}
