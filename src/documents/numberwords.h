// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace veltrano {

// Numbers as words of Catalan ("ca"), Spanish ("es") and English ("en"), as a
// careful reader says them. Any other language gets an empty string, and so
// does a number past what these say (a thousand millions and more), so that
// the caller leaves the digits to the voice.
class NumberWords
{
public:
    // Which form of "one" (and, in Catalan, of "two" and the hundreds) a
    // number takes: the name of the number ("u", "uno", "one"), or the form
    // before a masculine or a feminine noun ("un"/"una", "dos"/"dues",
    // "doscientos"/"doscientas").
    enum class Form { Counting, Masculine, Feminine };
    // The languages said in words, by a tag's primary language ("ca-ES",
    // "es_419", "en"); Other for any other.
    enum class Language { Catalan, Spanish, English, Other };
    static Language languageOf(QStringView tag);

    static QString cardinal(qint64 number, QStringView language, Form form = Form::Counting);
    // "tercer", "tercera", "terceros", "third"; English has no gender or
    // plural.
    static QString ordinal(qint64 number, QStringView language, bool feminine = false,
                           bool plural = false);
    // A year as it is read: "mil nou-cents vint-i-tres", "nineteen
    // twenty-three", "two thousand and five".
    static QString year(qint64 number, QStringView language);
    // The month's name (1..12), in lower case where the language writes it
    // so; empty for a number that is no month.
    static QString month(int number, QStringView language);
};

} // namespace veltrano
