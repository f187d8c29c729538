// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of bench/normaliser.sh: finds what is said in words (dates, clock
// times, units, ordinals, regnal numerals) in a 1 MB book of each language,
// with a figure every sentence or two, and prints the time it takes
// (goal: under 100 ms) and how many stretches it replaced.

#include "documents/textnormaliser.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace veltrano;

int main()
{
    const struct
    {
        const char *language;
        QString sentences;
    } books[] = {
        {"ca",
         QStringLiteral("El 15/04/1923, a les 10:30, Carles III va caminar 12 km en 2 h i 30 min. "
                        "La Maria tenia 3,5 hectàrees i va quedar 2a a la cursa; l'1 de març "
                        "ho va explicar al seu fill d'11 anys, que pagava 3,50 € pel pa. "
                        "Ningú no sabia per què s'havia aturat al mig del pont, però tothom en "
                        "parlava a la plaça, i l'àvia deia que ja havia passat abans.\n")},
        {"es", QStringLiteral("El 2.º día, Felipe II recorrió 40 km a las 9:05 y pagó 4,20 €. "
                              "Alfonso XIII llegó el 1-5-98 con un 25 % de retraso, y nadie quiso "
                              "hablar de ello durante la cena, ni siquiera la abuela.\n")},
        {"en",
         QStringLiteral("On 15/04/1923 Henry VIII walked 2 km at 10:05 and paid $3.50 for his "
                        "23rd pie. Then I went home, where nobody asked where I had been, and "
                        "the house was as quiet as it always was in the evening.\n")},
    };
    for (const auto &book : books) {
        QString text;
        while (text.size() < 1000 * 1000)
            text += book.sentences;
        QElapsedTimer timer;
        timer.start();
        const SpokenText spoken = TextNormaliser::apply(text, QString::fromLatin1(book.language));
        std::printf("%s, 1 MB: %lld ms, %lld stretches said in words\n", book.language,
                    static_cast<long long>(timer.elapsed()),
                    static_cast<long long>(spoken.map.edits().size()));
    }
    return 0;
}
