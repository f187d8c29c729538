// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace veltrano {

// The main language of a language tag as a document declares it ("ca-ES",
// "es_419", "EN", "spa"): its primary code in lower case, two letters where
// the language has them ("ca", "es", "en"). Empty for no language at all
// ("und", "zxx", "mul", an empty or malformed tag).
QString primaryLanguage(QStringView tag);

// How a note read out at the end of its chapter is introduced ("Nota 1."),
// in the book's own language when it is one the program knows, otherwise in
// the language of the user's messages.
QString noteIntroduction(const QString &language, int number);

} // namespace veltrano
