// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/numberwords.h"

#include "documents/language.h"

#include <QStringList>

namespace veltrano {

namespace {

using Form = NumberWords::Form;

// Past this the readers of a book say digits anyway ("mil milions" is rare
// enough to leave to the voice).
constexpr qint64 Limit = 1'000'000'000;

using Language = NumberWords::Language;

// --- Catalan -------------------------------------------------------------

const char16_t *const CatalanUnits[] = {u"zero",   u"u",     u"dos",    u"tres",   u"quatre",
                                        u"cinc",   u"sis",   u"set",    u"vuit",   u"nou",
                                        u"deu",    u"onze",  u"dotze",  u"tretze", u"catorze",
                                        u"quinze", u"setze", u"disset", u"divuit", u"dinou"};
// The first two slots are empty because catalanBelow100 says 0 to 19 from CatalanUnits, so this
// table is read only at indexes 2 to 9.
const char16_t *const CatalanTens[] = {u"",         u"",          u"vint",     u"trenta",
                                       u"quaranta", u"cinquanta", u"seixanta", u"setanta",
                                       u"vuitanta", u"noranta"};

// Says 0 to 19; a larger number would read past the end of CatalanUnits. Only "one" and "two"
// change with the form, so those two are settled before the table is used.
QString catalanUnit(int n, Form form)
{
    // The three forms of one are "u" for the bare number, "un" before a masculine noun and "una"
    // before a feminine one.
    if (n == 1)
        return form == Form::Counting    ? QStringLiteral("u")
               : form == Form::Masculine ? QStringLiteral("un")
                                         : QStringLiteral("una");
    if (n == 2 && form == Form::Feminine)
        return QStringLiteral("dues");
    return QString::fromUtf16(CatalanUnits[n]);
}

// Takes 0 to 99. The form matters only for the last digit, so it is handed on to catalanUnit and
// the tens stay the same in every form.
QString catalanBelow100(int n, Form form)
{
    if (n < 20)
        return catalanUnit(n, form);
    const QString tens = QString::fromUtf16(CatalanTens[n / 10]);
    if (n % 10 == 0)
        return tens;
    // Only the twenties put "-i-" between tens and unit: 23 gives "vint-i-tres", while 45 gives
    // "quaranta-cinc".
    return tens + (n / 10 == 2 ? QStringLiteral("-i-") : QStringLiteral("-")) +
           catalanUnit(n % 10, form);
}

// Takes 0 to 999. Both the hundreds and the final unit agree with the noun, so 222 is "dos-cents
// vint-i-dos" in the masculine and "dues-centes vint-i-dues" in the feminine.
QString catalanBelow1000(int n, Form form)
{
    const int hundreds = n / 100;
    const int rest = n % 100;
    QString words;
    if (hundreds == 1)
        words = QStringLiteral("cent");
    else if (hundreds > 1)
        words = catalanUnit(hundreds, form == Form::Feminine ? Form::Feminine : Form::Masculine) +
                (form == Form::Feminine ? QStringLiteral("-centes") : QStringLiteral("-cents"));
    // An exact hundred ends here, or 300 would be followed by "zero". A plain 0 has no hundreds,
    // goes on to the line below and is said as "zero".
    if (rest == 0 && hundreds > 0)
        return words;
    return words.isEmpty() ? catalanBelow100(rest, form)
                           : words + u' ' + catalanBelow100(rest, form);
}

// --- Spanish -------------------------------------------------------------

const char16_t *const SpanishUnits[] = {
    u"cero",         u"uno",         u"dos",        u"tres",        u"cuatro",     u"cinco",
    u"seis",         u"siete",       u"ocho",       u"nueve",       u"diez",       u"once",
    u"doce",         u"trece",       u"catorce",    u"quince",      u"dieciséis",  u"diecisiete",
    u"dieciocho",    u"diecinueve",  u"veinte",     u"veintiuno",   u"veintidós",  u"veintitrés",
    u"veinticuatro", u"veinticinco", u"veintiséis", u"veintisiete", u"veintiocho", u"veintinueve"};
// Used for 30 and up, joined to the unit with " y ". The numbers below 30 are single words and
// come whole from SpanishUnits.
const char16_t *const SpanishTens[] = {u"",         u"",          u"veinte",  u"treinta",
                                       u"cuarenta", u"cincuenta", u"sesenta", u"setenta",
                                       u"ochenta",  u"noventa"};
// From index 2 these are stems without their ending: spanishBelow1000 adds "os" or "as". They are
// written out because some, such as "quinient" and "novecient", cannot be built from the unit's
// name.
const char16_t *const SpanishHundreds[] = {
    u"",         u"ciento",    u"doscient",  u"trescient", u"cuatrocient",
    u"quinient", u"seiscient", u"setecient", u"ochocient", u"novecient"};

// Chooses among the three forms the caller supplies; the feminine is what remains when the form is
// neither Counting nor Masculine.
QString spanishOne(Form form, const QString &counting, const QString &shortened,
                   const QString &feminine)
{
    return form == Form::Counting ? counting : form == Form::Masculine ? shortened : feminine;
}

// Takes 0 to 99. 1 and 21 must be caught before the table lookup, since SpanishUnits holds only
// their counting forms.
QString spanishBelow100(int n, Form form)
{
    if (n == 1)
        return spanishOne(form, QStringLiteral("uno"), QStringLiteral("un"), QStringLiteral("una"));
    if (n == 21)
        return spanishOne(form, QStringLiteral("veintiuno"), QStringLiteral("veintiún"),
                          QStringLiteral("veintiuna"));
    if (n < 30)
        return QString::fromUtf16(SpanishUnits[n]);
    const QString tens = QString::fromUtf16(SpanishTens[n / 10]);
    if (n % 10 == 0)
        return tens;
    // The unit goes through this same function, so it takes its form there: 31 becomes "treinta y
    // uno", "treinta y un" or "treinta y una". The recursion is one level deep, as the unit is
    // below 10.
    return tens + QStringLiteral(" y ") + spanishBelow100(n % 10, form);
}

// Takes 0 to 999. The hundreds from 200 up agree in gender: 201 in the feminine is "doscientas
// una".
QString spanishBelow1000(int n, Form form)
{
    // "cien" is only for exactly 100. From 101 to 199 the word is "ciento", so 101 gives "ciento
    // uno".
    if (n == 100)
        return QStringLiteral("cien");
    const int hundreds = n / 100;
    const int rest = n % 100;
    QString words;
    if (hundreds == 1)
        words = QStringLiteral("ciento");
    else if (hundreds > 1)
        words = QString::fromUtf16(SpanishHundreds[hundreds]) +
                (form == Form::Feminine ? QStringLiteral("as") : QStringLiteral("os"));
    // Stops 500 from becoming "quinientos cero", and still lets a plain 0 through to be said as
    // "cero".
    if (rest == 0 && hundreds > 0)
        return words;
    return words.isEmpty() ? spanishBelow100(rest, form)
                           : words + u' ' + spanishBelow100(rest, form);
}

// --- English -------------------------------------------------------------

const char16_t *const EnglishUnits[] = {
    u"zero",     u"one",     u"two",     u"three",     u"four",     u"five",    u"six",
    u"seven",    u"eight",   u"nine",    u"ten",       u"eleven",   u"twelve",  u"thirteen",
    u"fourteen", u"fifteen", u"sixteen", u"seventeen", u"eighteen", u"nineteen"};
const char16_t *const EnglishTens[] = {u"",      u"",      u"twenty",  u"thirty", u"forty",
                                       u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"};

// Takes 0 to 99 and has no form parameter, because the English words do not change with what they
// count. 42 gives "forty-two".
QString englishBelow100(int n)
{
    if (n < 20)
        return QString::fromUtf16(EnglishUnits[n]);
    const QString tens = QString::fromUtf16(EnglishTens[n / 10]);
    return n % 10 == 0 ? tens : tens + u'-' + QString::fromUtf16(EnglishUnits[n % 10]);
}

QString englishBelow1000(int n)
{
    if (n < 100)
        return englishBelow100(n);
    // The hundreds digit is 1 to 9 here, so it is said as a plain unit: 342 becomes "three
    // hundred" and then "and forty-two".
    const QString hundreds = englishBelow100(n / 100) + QStringLiteral(" hundred");
    return n % 100 == 0 ? hundreds : hundreds + QStringLiteral(" and ") + englishBelow100(n % 100);
}

// --- Shared --------------------------------------------------------------

// The number in groups of three: millions, thousands and the rest, each
// group said by `below1000` and joined as the language joins them.
QString grouped(qint64 number, Language language, Form form)
{
    // The number must be zero or more and below Limit. That keeps millions at 999 at most, so all
    // three groups fit the range of the below1000 functions. For 2,021,005 the groups are 2, 21
    // and 5.
    const int millions = int(number / 1'000'000);
    const int thousands = int(number / 1000 % 1000);
    const int rest = int(number % 1000);
    QStringList words;
    switch (language) {
    case Language::Catalan:
        if (millions == 1)
            words << QStringLiteral("un milió");
        else if (millions > 1)
            words << catalanBelow1000(millions, Form::Masculine) + QStringLiteral(" milions");
        // A single thousand is the bare word "mil", with no "one" before it.
        if (thousands == 1)
            words << QStringLiteral("mil");
        else if (thousands > 1)
            words << catalanBelow1000(thousands, form == Form::Feminine ? form : Form::Masculine) +
                         QStringLiteral(" mil");
        // A zero remainder is left out unless nothing has been said yet, which happens only when
        // the whole number is 0.
        if (rest > 0 || words.isEmpty())
            words << catalanBelow1000(rest, form);
        break;
    case Language::Spanish:
        if (millions == 1)
            words << QStringLiteral("un millón");
        else if (millions > 1)
            words << spanishBelow1000(millions, Form::Masculine) + QStringLiteral(" millones");
        // As a count before "mil", Counting becomes Masculine, which gives the short form: 21,000
        // is "veintiún mil", not "veintiuno mil".
        if (thousands == 1)
            words << QStringLiteral("mil");
        else if (thousands > 1)
            words << spanishBelow1000(thousands, form == Form::Feminine ? form : Form::Masculine) +
                         QStringLiteral(" mil");
        if (rest > 0 || words.isEmpty())
            words << spanishBelow1000(rest, form);
        break;
    case Language::English:
        if (millions > 0)
            words << englishBelow1000(millions) + QStringLiteral(" million");
        if (thousands > 0)
            words << englishBelow1000(thousands) + QStringLiteral(" thousand");
        // A remainder below 100 needs its own "and", as in "one thousand and five". From 100 up
        // englishBelow1000 already puts one in where needed: 1,105 is "one thousand one hundred
        // and five".
        if (rest > 0 && rest < 100 && !words.isEmpty())
            words << QStringLiteral("and");
        if (rest > 0 || words.isEmpty())
            words << englishBelow1000(rest);
        break;
    // Adds no words, so the join gives an empty string.
    case Language::Other:
        break;
    }
    return words.join(u' ');
}

// Splits "vint-i-tres" into "vint-i-" and "tres", "one hundred and five"
// into "one hundred and " and "five".
std::pair<QString, QString> lastWord(const QString &words)
{
    // When there is neither a space nor a hyphen both searches give -1, so the cut is 0: the head
    // is empty and the whole text is the last word. Otherwise the separator stays with the head,
    // and head plus last is always the original text.
    const qsizetype cut = std::max(words.lastIndexOf(u' '), words.lastIndexOf(u'-')) + 1;
    return {words.left(cut), words.mid(cut)};
}

// Needs n of at least 1. The first four have words of their own; later ones take the cardinal,
// adjust the stem of its last word and add an ending, leaving the words before it untouched.
QString catalanOrdinal(qint64 n, bool feminine, bool plural)
{
    static const char16_t *const First[][4] = {
        {u"primer", u"primera", u"primers", u"primeres"},
        {u"segon", u"segona", u"segons", u"segones"},
        {u"tercer", u"tercera", u"tercers", u"terceres"},
        {u"quart", u"quarta", u"quarts", u"quartes"},
    };
    // Follows the column order of both First and Endings: masculine, feminine, masculine plural,
    // feminine plural. The order in those tables must not change without this sum.
    const int index = (feminine ? 1 : 0) + (plural ? 2 : 0);
    if (n >= 1 && n <= 4)
        return QString::fromUtf16(First[n - 1][index]);
    // The counting form is asked for so that a final one arrives as "u", which the first test
    // below expects. 21 splits into "vint-i-" and "u", and ends as "vint-i-unè".
    auto [head, last] = lastWord(grouped(n, Language::Catalan, Form::Counting));
    if (last == u"u")
        last = QStringLiteral("un");
    else if (last == u"cinc")
        last = QStringLiteral("cinqu");
    else if (last == u"nou")
        last = QStringLiteral("nov");
    else if (last == u"deu")
        last = QStringLiteral("des");
    else if (last == u"milió")
        last = QStringLiteral("milion");
    else if (last.endsWith(u'a') || last.endsWith(u'e'))
        last.chop(1);
    static const char16_t *const Endings[] = {u"è", u"ena", u"ens", u"enes"};
    // 5 goes from "cinc" to "cinqu" and gives "cinquè" or "cinquena"; 30 loses its final "a" and
    // gives "trentè".
    return head + last + QString::fromUtf16(Endings[index]);
}

// Builds ordinals for 1 to 199 in the masculine singular, then inflects them word by word at the
// end. From 200 up it gives the cardinal, where plural has no effect.
QString spanishOrdinal(qint64 n, bool feminine, bool plural)
{
    static const char16_t *const Units[] = {u"",       u"primero", u"segundo", u"tercero",
                                            u"cuarto", u"quinto",  u"sexto",   u"séptimo",
                                            u"octavo", u"noveno"};
    static const char16_t *const Teens[] = {
        u"décimo",       u"undécimo",    u"duodécimo",     u"decimotercero", u"decimocuarto",
        u"decimoquinto", u"decimosexto", u"decimoséptimo", u"decimoctavo",   u"decimonoveno"};
    static const char16_t *const Tens[] = {u"",
                                           u"",
                                           u"vigésimo",
                                           u"trigésimo",
                                           u"cuadragésimo",
                                           u"quincuagésimo",
                                           u"sexagésimo",
                                           u"septuagésimo",
                                           u"octogésimo",
                                           u"nonagésimo"};
    QString words;
    const qint64 below100 = n % 100;
    if (n >= 200) // "el 250 aniversario" is read with the cardinal
        return grouped(n, Language::Spanish, feminine ? Form::Feminine : Form::Counting);
    if (n >= 100)
        words = QStringLiteral("centésimo");
    QString rest;
    if (below100 >= 10 && below100 < 20)
        rest = QString::fromUtf16(Teens[below100 - 10]);
    else if (below100 > 0) {
        // Below 10 the tens entry is empty, so the unit stands alone without a leading space.
        rest = QString::fromUtf16(Tens[below100 / 10]);
        if (below100 % 10) {
            const QString unit = QString::fromUtf16(Units[below100 % 10]);
            rest = rest.isEmpty() ? unit : rest + u' ' + unit;
        }
    }
    if (!rest.isEmpty())
        words = words.isEmpty() ? rest : words + u' ' + rest;
    if (feminine || plural) {
        // Each word agrees, not just the last: 123 in the feminine plural goes from "centésimo
        // vigésimo tercero" to "centésimas vigésimas terceras". The vowel changes before the "s"
        // is added, since the test looks for a final "o".
        QStringList parts = words.split(u' ');
        for (QString &part : parts) {
            if (feminine && part.endsWith(u'o'))
                part.back() = u'a';
            if (plural)
                part += u's';
        }
        words = parts.join(u' ');
    }
    return words;
}

QString englishOrdinal(qint64 n)
{
    // Only the last word becomes an ordinal: 123 splits into "one hundred and twenty-" and
    // "three", and ends in "third".
    auto [head, last] = lastWord(grouped(n, Language::English, Form::Counting));
    static const std::pair<const char16_t *, const char16_t *> Irregular[] = {
        {u"one", u"first"},    {u"two", u"second"}, {u"three", u"third"},   {u"five", u"fifth"},
        {u"eight", u"eighth"}, {u"nine", u"ninth"}, {u"twelve", u"twelfth"}};
    for (const auto &[cardinal, ordinal] : Irregular) {
        if (last == QStringView(cardinal))
            return head + QString::fromUtf16(ordinal);
    }
    // The tens turn their "y" into "ieth", so "twenty" gives "twentieth". The remaining words just
    // take "th", as in "fourth" or "hundredth".
    if (last.endsWith(u'y'))
        return head + last.chopped(1) + QStringLiteral("ieth");
    return head + last + QStringLiteral("th");
}

} // namespace

NumberWords::Language NumberWords::languageOf(QStringView tag)
{
    // Region and the like are left to primaryLanguage to remove; its result must equal one of
    // these codes exactly to count as a known language.
    const QString code = primaryLanguage(tag);
    if (code == u"ca")
        return Language::Catalan;
    if (code == u"es")
        return Language::Spanish;
    if (code == u"en")
        return Language::English;
    return Language::Other;
}

QString NumberWords::cardinal(qint64 number, QStringView language, Form form)
{
    const Language lang = NumberWords::languageOf(language);
    // Checked before any arithmetic: it keeps Other out of the Minus table, which has no entry for
    // it, and keeps -number below from overflowing at the lowest qint64.
    if (lang == Language::Other || number <= -Limit || number >= Limit)
        return {};
    if (number < 0) {
        static const char16_t *const Minus[] = {u"menys ", u"menos ", u"minus "};
        // Indexed by the enum's value, so the words must stay in the order Catalan, Spanish,
        // English.
        return QString::fromUtf16(Minus[int(lang)]) + grouped(-number, lang, form);
    }
    return grouped(number, lang, form);
}

QString NumberWords::ordinal(qint64 number, QStringView language, bool feminine, bool plural)
{
    // Zero and negative numbers have no ordinal here and give an empty string; catalanOrdinal and
    // spanishOrdinal rely on n being at least 1.
    if (number < 1 || number >= Limit)
        return {};
    switch (NumberWords::languageOf(language)) {
    case Language::Catalan:
        return catalanOrdinal(number, feminine, plural);
    case Language::Spanish:
        return spanishOrdinal(number, feminine, plural);
    case Language::English:
        return englishOrdinal(number);
    case Language::Other:
        break;
    }
    return {};
}

QString NumberWords::year(qint64 number, QStringView language)
{
    const Language lang = NumberWords::languageOf(language);
    // Only English years from 1000 to 2099 are read in pairs of digits. The rest are said as
    // cardinals, which also settles an unknown language with an empty string.
    if (lang != Language::English || number < 1000 || number > 2099)
        return cardinal(number, language);
    // These ten are said in full, as in "two thousand and five"; 2010 goes on to the pairs and
    // becomes "twenty ten".
    if (number >= 2000 && number < 2010)
        return cardinal(number, language);
    const QString century = englishBelow100(int(number / 100));
    const int rest = int(number % 100);
    if (rest == 0)
        return century + QStringLiteral(" hundred");
    // A single final digit needs the "oh": 1905 is "nineteen oh five", while 1850 is "eighteen
    // fifty".
    return century + (rest < 10 ? QStringLiteral(" oh ") : QStringLiteral(" ")) +
           englishBelow100(rest);
}

QString NumberWords::month(int number, QStringView language)
{
    // One row per language in the order of the Language enum, which is used as the index below.
    static const char16_t *const Months[][12] = {
        {u"gener", u"febrer", u"març", u"abril", u"maig", u"juny", u"juliol", u"agost", u"setembre",
         u"octubre", u"novembre", u"desembre"},
        {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto",
         u"septiembre", u"octubre", u"noviembre", u"diciembre"},
        {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
         u"September", u"October", u"November", u"December"},
    };
    const Language lang = NumberWords::languageOf(language);
    // Must come before the lookup: Other has no row, and number - 1 is a valid column only for 1
    // to 12.
    if (lang == Language::Other || number < 1 || number > 12)
        return {};
    return QString::fromUtf16(Months[int(lang)][number - 1]);
}

} // namespace veltrano
