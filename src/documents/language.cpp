// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/language.h"

#include <QCoreApplication>

namespace veltrano {

namespace {

// Reduces a declared language tag to a short lower-case code and picks the words that announce a
// note in that language. noteIntroduction() passes its argument through primaryLanguage(), so it
// takes a full tag such as "es-MX" as well as a bare code. The table folds three-letter codes,
// doubles such as "fra" and "fre" included, onto the two-letter codes that the comparisons use.
struct Code
{
    const char *three;
    const char *two;
};

// The three-letter codes of the languages a voice is likely to speak, as
// older documents write them (ISO 639-2, bibliographic and terminological).
constexpr Code ThreeLetterCodes[] = {
    {"cat", "ca"}, {"spa", "es"}, {"eng", "en"}, {"fra", "fr"}, {"fre", "fr"}, {"deu", "de"},
    {"ger", "de"}, {"ita", "it"}, {"por", "pt"}, {"glg", "gl"}, {"eus", "eu"}, {"baq", "eu"},
    {"nld", "nl"}, {"dut", "nl"}, {"oci", "oc"}, {"ron", "ro"}, {"rum", "ro"}, {"rus", "ru"},
    {"pol", "pl"}, {"ell", "el"}, {"gre", "el"}, {"lat", "la"}};

} // namespace

QString primaryLanguage(QStringView tag)
{
    tag = tag.trimmed();
    qsizetype end = 0;
    // Stops at either separator or at the end: "es_419" gives "es", and an empty tag gives an
    // empty code, which the length check below rejects.
    while (end < tag.size() && tag[end] != u'-' && tag[end] != u'_')
        ++end;
    const QString code = tag.left(end).toString().toLower();
    if (code.size() < 2 || code.size() > 3)
        return QString();
    for (const QChar c : code) {
        if (c < u'a' || c > u'z')
            return QString();
    }
    if (code == QLatin1String("und") || code == QLatin1String("zxx") ||
        code == QLatin1String("mul") || code == QLatin1String("mis"))
        return QString();
    for (const Code &known : ThreeLetterCodes) {
        if (code == QLatin1String(known.three))
            return QString::fromLatin1(known.two);
    }
    // A three-letter code that is not in the table comes back unchanged ("ast" stays "ast"), and
    // noteIntroduction() then falls through to the translated message.
    return code;
}

QString noteIntroduction(const QString &language, int number)
{
    const QString n = QString::number(number);
    const QString primary = primaryLanguage(language);
    // The voice reads the book's language: the word is the book's.
    if (primary == QLatin1String("ca") || primary == QLatin1String("es") ||
        primary == QLatin1String("it") || primary == QLatin1String("pt") ||
        primary == QLatin1String("gl") || primary == QLatin1String("oc"))
        return QStringLiteral("Nota %1.").arg(n);
    if (primary == QLatin1String("en") || primary == QLatin1String("fr"))
        return QStringLiteral("Note %1.").arg(n);
    if (primary == QLatin1String("de"))
        return QStringLiteral("Anmerkung %1.").arg(n);
    return QCoreApplication::translate("Notes", "Note %1.").arg(n);
}

} // namespace veltrano
