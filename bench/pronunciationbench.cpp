// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of bench/pronunciation.sh: applies the program's own Catalan rules
// to books of 1 and 5 MB with an abbreviation every few sentences, and
// prints the time each takes and how many stretches were replaced.

#include "documents/pronunciation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

using namespace veltrano;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    PronunciationRules rules;
    const QString folder = PronunciationRules::shippedFolder();
    const Result<void> added =
        rules.addFile(QDir(folder).filePath(QStringLiteral("ca.tsv")), QStringLiteral("ca"));
    if (!added || !rules.problems().isEmpty()) {
        std::fprintf(stderr, "no shipped rules in %s\n", qPrintable(folder));
        return 1;
    }
    const QString sentences = QStringLiteral(
        "La Sra. Puig esperava el tren de les set a la pàg. 12 del llibre. "
        "Ningú no sabia per què s'havia aturat al mig del pont, però tothom en parlava. "
        "L'àvia deia que ja havia passat abans, l'any de la gran nevada, etc. "
        "El Dr. Vila en va parlar aprox. una hora.\r\n");
    for (const qsizetype megabytes : {1, 5}) {
        QString text;
        while (text.size() < megabytes * 1000 * 1000)
            text += sentences;
        QElapsedTimer timer;
        timer.start();
        const SpokenText spoken = rules.apply(text, u"ca");
        std::printf("%lld MB: %lld ms, %lld stretches replaced\n",
                    static_cast<long long>(megabytes), static_cast<long long>(timer.elapsed()),
                    static_cast<long long>(spoken.map.edits().size()));
    }
    return 0;
}
