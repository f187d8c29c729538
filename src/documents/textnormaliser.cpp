// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textnormaliser.h"

#include "documents/numberwords.h"

#include <QRegularExpression>

#include <map>
#include <optional>

namespace veltrano {

namespace {

using Form = NumberWords::Form;

using Language = NumberWords::Language;

// Turns the enum back into the code that NumberWords takes. Other shares "en", but replacements()
// returns before any finder runs for such a language, so that fallback never decides how a text is
// read.
QStringView code(Language language)
{
    switch (language) {
    case Language::Catalan:
        return u"ca";
    case Language::Spanish:
        return u"es";
    case Language::English:
    case Language::Other:
        break;
    }
    return u"en";
}

// Builds the finders' expressions. The Unicode option widens classes such as \s, so the space
// between a time word and a clock time may be a non-breaking one. Digits are written [0-9] in the
// patterns and so stay ASCII whatever the option says.
QRegularExpression pattern(const char16_t *source)
{
    return QRegularExpression(QString::fromUtf16(source),
                              QRegularExpression::UseUnicodePropertiesOption);
}

// The replacements found so far, by start; a later (less certain) finding
// that overlaps one is dropped.
class Findings
{
public:
    // Takes the half-open range [start, end) unless it touches ground already taken. Stored ranges
    // never overlap, so checking the nearest neighbour on each side is enough. With [10, 15)
    // stored, [14, 18) is refused because 15 > 14, while [15, 18) is accepted: ranges may meet.
    bool add(qsizetype start, qsizetype end, QString text)
    {
        // Empty words mean that a helper could not put the figure into words; dropping the finding
        // here leaves the text as it was written instead of deleting it. Finders can therefore
        // pass on what they get without checking it.
        if (text.isEmpty() || start >= end)
            return false;
        // The first stored range that starts at or after this one; it collides if it starts before
        // this one ends. An equal start is caught here too.
        auto next = m_found.lower_bound(start);
        if (next != m_found.end() && next->first < end)
            return false;
        // The range before starts earlier, so it collides only if it reaches past this start.
        if (next != m_found.begin() && std::prev(next)->second.end > start)
            return false;
        m_found.emplace(start, TextReplacement{start, end, std::move(text)});
        return true;
    }

    // The map keeps its keys in order, so the list comes out sorted by start and without overlaps,
    // which is what apply() needs to copy the text in one forward pass.
    QList<TextReplacement> list() const
    {
        QList<TextReplacement> all;
        all.reserve(qsizetype(m_found.size()));
        for (const auto &entry : m_found)
            all.append(entry.second);
        return all;
    }

private:
    // Keyed by the start of each range. Invariant: no two ranges overlap; add() is the one place
    // that inserts.
    std::map<qsizetype, TextReplacement> m_found;
};

// A figure as written in the language: "1.250,5" in Catalan and Spanish,
// "1,250.5" in English. A group mark must be followed by three digits; a
// figure written the other way is not read here.
struct Figure
{
    // The part before the decimal mark, below 1,000,000,000 when it comes from parseFigure().
    qint64 whole = 0;
    // The digits after the decimal mark, kept as text because leading zeros count: "05" and "5"
    // are read differently. Empty when the figure has no decimal mark.
    QString decimals;
};

// Reads the whole part digit by digit, then takes what follows the first decimal mark as decimals.
// In Spanish "1.250,5" gives 1250 and "5", while "3.50" gives nothing: its dot is a group mark
// followed by two digits. In English that same "3.50" is 3 and "50". No value means that the
// caller leaves the text alone.
std::optional<Figure> parseFigure(QStringView written, Language language)
{
    const QChar group = language == Language::English ? u',' : u'.';
    const QChar decimal = language == Language::English ? u'.' : u',';
    Figure figure;
    qsizetype digitsInGroup = 0;
    bool grouped = false;
    qsizetype i = 0;
    for (; i < written.size(); ++i) {
        const QChar c = written[i];
        if (c.isDigit()) {
            // The limit is tested after each digit, so the multiplication stays far from the range
            // of qint64 however long the run of digits is.
            figure.whole = figure.whole * 10 + c.digitValue();
            if (figure.whole >= 1'000'000'000)
                return std::nullopt;
            ++digitsInGroup;
        } else if (c == group) {
            // Checks the group that this mark closes. The first group may have one to three
            // digits, later ones exactly three: "1250.500" fails in Spanish because four digits
            // stand before the mark.
            if ((grouped && digitsInGroup != 3) || digitsInGroup == 0 || digitsInGroup > 3)
                return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
        } else if (c == decimal) {
            break;
        } else {
            return std::nullopt;
        }
    }
    // The last group has no mark after it to trigger the check above, so it is checked here: this
    // is where "1.25" is refused in Spanish.
    if (grouped && digitsInGroup != 3)
        return std::nullopt;
    // The loop stopped at a decimal mark. At least one digit must follow and nothing but digits,
    // so a list such as "1,2,3" in Spanish, whose decimals would be "2,3", is refused.
    if (i < written.size()) {
        figure.decimals = written.mid(i + 1).toString();
        if (figure.decimals.isEmpty())
            return std::nullopt;
        for (QChar c : std::as_const(figure.decimals)) {
            if (!c.isDigit())
                return std::nullopt;
        }
    }
    return figure;
}

// The form gives the gender of the whole part alone; decimals are read in the default form. When
// the whole part has no words the result is empty, which ends in the finding being dropped.
QString figureWords(const Figure &figure, Language language, Form form)
{
    QString words = NumberWords::cardinal(figure.whole, code(language), form);
    if (figure.decimals.isEmpty() || words.isEmpty())
        return words;
    // English reads decimals one digit at a time: "3.25" becomes the words for 3, then "point",
    // then those for 2 and 5.
    if (language == Language::English) {
        words += QStringLiteral(" point");
        for (QChar digit : figure.decimals)
            words += u' ' + NumberWords::cardinal(digit.digitValue(), code(language));
        return words;
    }
    // "tres coma cinc", "dos coma zero cinc": leading zeros are said.
    QString decimals = figure.decimals;
    QString spokenZeros;
    // The last digit is always kept for the number after the loop, so "2,0" still says its zero.
    // For "2,05" one zero is spoken here and 5 is left to be read as a number.
    while (decimals.size() > 1 && decimals.front() == u'0') {
        spokenZeros += NumberWords::cardinal(0, code(language)) + u' ';
        decimals.remove(0, 1);
    }
    return words + QStringLiteral(" coma ") + spokenZeros +
           NumberWords::cardinal(decimals.toLongLong(), code(language));
}

// --- Units ---------------------------------------------------------------

struct Unit
{
    // The symbol as the pattern in findAmounts() captures it. A new unit has to be added both
    // there and here: without a row the match is skipped, and without the alternative in the
    // pattern the row is never looked up.
    const char16_t *symbol;
    // Catalan, Spanish, English: singular and plural.
    const char16_t *words[3][2];
    // The noun's gender in Catalan and Spanish.
    bool feminine[2];
    // Two decimals after such a unit are read as a second amount, not as a decimal fraction; see
    // amountWords().
    bool money = false;
};

// Looked up by exact symbol, so the order of the rows does not matter. The degree sign and the
// masculine ordinal sign look alike but are different characters, hence a row for each before "C".
const Unit Units[] = {
    {u"km/h",
     {{u"quilòmetre per hora", u"quilòmetres per hora"},
      {u"kilómetro por hora", u"kilómetros por hora"},
      {u"kilometre per hour", u"kilometres per hour"}},
     {false, false}},
    {u"°C",
     {{u"grau Celsius", u"graus Celsius"},
      {u"grado Celsius", u"grados Celsius"},
      {u"degree Celsius", u"degrees Celsius"}},
     {false, false}},
    {u"ºC",
     {{u"grau Celsius", u"graus Celsius"},
      {u"grado Celsius", u"grados Celsius"},
      {u"degree Celsius", u"degrees Celsius"}},
     {false, false}},
    {u"°F",
     {{u"grau Fahrenheit", u"graus Fahrenheit"},
      {u"grado Fahrenheit", u"grados Fahrenheit"},
      {u"degree Fahrenheit", u"degrees Fahrenheit"}},
     {false, false}},
    {u"km",
     {{u"quilòmetre", u"quilòmetres"},
      {u"kilómetro", u"kilómetros"},
      {u"kilometre", u"kilometres"}},
     {false, false}},
    {u"cm",
     {{u"centímetre", u"centímetres"},
      {u"centímetro", u"centímetros"},
      {u"centimetre", u"centimetres"}},
     {false, false}},
    {u"mm",
     {{u"mil·límetre", u"mil·límetres"},
      {u"milímetro", u"milímetros"},
      {u"millimetre", u"millimetres"}},
     {false, false}},
    {u"kg",
     {{u"quilogram", u"quilograms"}, {u"kilogramo", u"kilogramos"}, {u"kilogram", u"kilograms"}},
     {false, false}},
    {u"ml",
     {{u"mil·lilitre", u"mil·lilitres"},
      {u"mililitro", u"mililitros"},
      {u"millilitre", u"millilitres"}},
     {false, false}},
    {u"min",
     {{u"minut", u"minuts"}, {u"minuto", u"minutos"}, {u"minute", u"minutes"}},
     {false, false}},
    {u"h", {{u"hora", u"hores"}, {u"hora", u"horas"}, {u"hour", u"hours"}}, {true, true}},
    {u"s",
     {{u"segon", u"segons"}, {u"segundo", u"segundos"}, {u"second", u"seconds"}},
     {false, false}},
    {u"m", {{u"metre", u"metres"}, {u"metro", u"metros"}, {u"metre", u"metres"}}, {false, false}},
    {u"g", {{u"gram", u"grams"}, {u"gramo", u"gramos"}, {u"gram", u"grams"}}, {false, false}},
    {u"l", {{u"litre", u"litres"}, {u"litro", u"litros"}, {u"litre", u"litres"}}, {false, false}},
    {u"%",
     {{u"per cent", u"per cent"}, {u"por ciento", u"por ciento"}, {u"per cent", u"per cent"}},
     {false, false}},
    {u"€", {{u"euro", u"euros"}, {u"euro", u"euros"}, {u"euro", u"euros"}}, {false, false}, true},
    {u"$",
     {{u"dòlar", u"dòlars"}, {u"dólar", u"dólares"}, {u"dollar", u"dollars"}},
     {false, false},
     true},
    {u"£",
     {{u"lliura", u"lliures"}, {u"libra", u"libras"}, {u"pound", u"pounds"}},
     {true, true},
     true},
};

// The comparison is case-sensitive: "km" is found, "KM" is not. The pointer is into the static
// table and stays valid; null means that the symbol is unknown.
const Unit *unitOf(QStringView symbol)
{
    for (const Unit &unit : Units) {
        if (symbol == QStringView(unit.symbol))
            return &unit;
    }
    return nullptr;
}

// Puts number and unit together, the number agreeing with the unit's gender: "2 h" in Catalan
// takes the feminine form because "hora" is feminine. Empty when the figure has no words, so that
// add() drops it.
QString amountWords(const Figure &figure, const Unit &unit, Language language)
{
    // The enum's value is the index into the word tables, so Catalan, Spanish and English must
    // stay 0, 1 and 2, in the order of the columns.
    const int lang = int(language);
    // The gender array has entries for Catalan and Spanish alone; English has to be ruled out
    // before it is indexed.
    const bool feminine = language != Language::English && unit.feminine[lang];
    const Form form = feminine ? Form::Feminine : Form::Masculine;
    // "3,50 €": three euros and fifty (cents), as one says a price.
    if (unit.money && figure.decimals.size() == 2) {
        // Two decimals are needed to get here: "3,50 €" in Spanish gives 3, "euros", "con" and 50,
        // and "1,05 €" gives 1, "euro", "con" and 5. "3,5 €" goes the ordinary way below, as a
        // decimal number.
        const QString whole = NumberWords::cardinal(figure.whole, code(language), form);
        const QString name = QString::fromUtf16(unit.words[lang][figure.whole == 1 ? 0 : 1]);
        const QString cents = NumberWords::cardinal(figure.decimals.toInt(), code(language), form);
        static const char16_t *const And[] = {u" amb ", u" con ", u" "};
        return whole + u' ' + name + QString::fromUtf16(And[lang]) + cents;
    }
    const QString number = figureWords(figure, language, form);
    if (number.isEmpty())
        return {};
    // Only a bare 1 takes the singular: "1 km" is one kilometre, but "1,5 km" has the plural even
    // though its whole part is 1.
    const bool singular = figure.whole == 1 && figure.decimals.isEmpty();
    return number + u' ' + QString::fromUtf16(unit.words[lang][singular ? 0 : 1]);
}

// --- Names and numerals --------------------------------------------------

int romanValue(QStringView numeral)
{
    static const QRegularExpression valid(QStringLiteral("^(XL|L?X{0,3})(IX|IV|V?I{0,3})$"));
    // The empty string has to be refused separately, since every part of the expression may match
    // nothing.
    if (numeral.isEmpty() || !valid.match(numeral).hasMatch())
        return 0;
    int value = 0;
    for (qsizetype i = 0; i < numeral.size(); ++i) {
        auto digit = [](QChar c) {
            switch (c.unicode()) {
            case 'I':
                return 1;
            case 'V':
                return 5;
            case 'X':
                return 10;
            case 'L':
                return 50;
            }
            return 0;
        };
        const int here = digit(numeral[i]);
        const int next = i + 1 < numeral.size() ? digit(numeral[i + 1]) : 0;
        // A digit smaller than the one after it is subtracted. "XIV": 10 is added, 1 is taken away
        // because 5 follows, 5 is added, which makes 14.
        value += here < next ? -here : here;
    }
    return value;
}

// Compares whole words and ignores case but not accents, which is why the lists that use it hold
// "Maria" and "María" as separate entries.
bool isIn(QStringView word, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *candidate : words) {
        if (word.compare(QStringView(candidate), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Words after which a numeral counts parts of a work or centuries, not a
// monarch: "capítol III", "siglo XX", "World War II".
bool countsParts(QStringView word)
{
    return isIn(
        word, {u"capítol",  u"segle",    u"llibre",  u"volum",    u"tom",     u"part",    u"acte",
               u"escena",   u"article",  u"annex",   u"apartat",  u"títol",   u"lliçó",   u"cant",
               u"salm",     u"capítulo", u"siglo",   u"libro",    u"volumen", u"tomo",    u"parte",
               u"acto",     u"artículo", u"anexo",   u"apartado", u"título",  u"lección", u"canto",
               u"salmo",    u"chapter",  u"century", u"book",     u"volume",  u"act",     u"scene",
               u"appendix", u"section",  u"lesson",  u"psalm",    u"war",     u"guerra",  u"fase",
               u"phase",    u"nivell",   u"nivel",   u"level",    u"grup",    u"grupo",   u"group",
               u"tipus",    u"tipo",     u"type",    u"classe",   u"clase",   u"class"});
}

// Capitalised words that open sentences rather than name a person.
bool isSentenceWord(QStringView word)
{
    return isIn(word, {u"When",   u"Then",  u"And",    u"But",   u"So",    u"If",     u"As",
                       u"Now",    u"What",  u"Here",   u"There", u"Did",   u"Do",     u"Can",
                       u"Could",  u"Would", u"Should", u"May",   u"Might", u"Must",   u"Have",
                       u"Am",     u"Was",   u"Shall",  u"Will",  u"Until", u"Unless", u"Because",
                       u"Since",  u"While", u"Though", u"El",    u"La",    u"Els",    u"Les",
                       u"Los",    u"Las",   u"De",     u"Del",   u"En",    u"Amb",    u"Per",
                       u"Que",    u"Qui",   u"No",     u"Si",    u"Com",   u"Cómo",   u"Quan",
                       u"Cuando", u"Ara",   u"Ahora",  u"Però",  u"Pero",  u"Ja",     u"Ya"});
}

// Chooses the gender of the ordinal after a name in Catalan and Spanish, as in "Isabel II". A name
// that is not listed gets the masculine; in English the answer makes no difference.
bool isWomansName(QStringView name)
{
    return isIn(
        name, {u"Isabel",     u"Elisabet",  u"Elizabeth", u"Maria",     u"María",    u"Mary",
               u"Anna",       u"Ana",       u"Anne",      u"Victòria",  u"Victoria", u"Caterina",
               u"Catalina",   u"Catherine", u"Joana",     u"Juana",     u"Jane",     u"Cristina",
               u"Christina",  u"Margarida", u"Margarita", u"Margaret",  u"Elionor",  u"Leonor",
               u"Eleanor",    u"Urraca",    u"Sança",     u"Sancha",    u"Blanca",   u"Berenguela",
               u"Peronella",  u"Petronila", u"Constança", u"Constanza", u"Violant",  u"Yolanda",
               u"Beatriu",    u"Beatriz",   u"Matilde",   u"Matilda",   u"Carlota",  u"Charlotte",
               u"Teresa",     u"Cleòpatra", u"Cleopatra", u"Ester",     u"Juliana",  u"Guillermina",
               u"Wilhelmina", u"Sofia",     u"Sofía"});
}

// The words that replace a monarch's numeral, the name itself staying in the text. Catalan uses
// ordinals throughout, Spanish changes to cardinals from 11 on, and English puts "the" before the
// ordinal: "Henry VIII" gets "the" and the ordinal of 8.
QString regnalWords(int value, bool feminine, Language language)
{
    switch (language) {
    case Language::Catalan:
        return NumberWords::ordinal(value, code(language), feminine);
    case Language::Spanish:
        // "Felipe segundo", "Alfonso trece".
        return value <= 10 ? NumberWords::ordinal(value, code(language), feminine)
                           : NumberWords::cardinal(value, code(language));
    case Language::English:
    case Language::Other:
        break;
    }
    return QStringLiteral("the ") + NumberWords::ordinal(value, code(language));
}

// --- The findings, most certain first ------------------------------------

void findDates(QStringView text, Language language, Findings &found)
{
    static const QRegularExpression date =
        pattern(u"(?<![0-9.,/\\-])([0-9]{1,2})([/"
                u".\\-])([0-9]{1,2})\\2([0-9]{4}|[0-9]{2})(?![0-9]|[/.\\-][0-9])");
    for (auto it = date.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        int day = m.capturedView(1).toInt();
        int month = m.capturedView(3).toInt();
        const QStringView yearText = m.capturedView(4);
        const int year = yearText.toInt();
        // The day comes first unless that is impossible. "4/15/1923" has 15 as its month, so the
        // two change places; "4/5/1923" could be either and is read as the 4th of May.
        if (language == Language::English && month > 12 && day <= 12)
            std::swap(day, month); // 4/15/1923, as written in the United States
        if (day < 1 || day > 31 || month < 1 || month > 12)
            continue;
        const QString monthName = NumberWords::month(month, code(language));
        QString words;
        switch (language) {
        case Language::Catalan: {
            // Catalan shortens "de" before a vowel, which among the months means "abril", "agost"
            // and "octubre". "1/4/1923" thus begins "primer d'abril de".
            const bool vowel = monthName.startsWith(u'a') || monthName.startsWith(u'o');
            // A year of two digits is passed on as it stands, 23 for "23", with "del" before it;
            // no century is guessed.
            words = (day == 1 ? QStringLiteral("primer")
                              : NumberWords::cardinal(day, u"ca", Form::Masculine)) +
                    (vowel ? QStringLiteral(" d'") : QStringLiteral(" de ")) + monthName +
                    (yearText.size() == 2 ? QStringLiteral(" del ") : QStringLiteral(" de ")) +
                    NumberWords::year(year, u"ca");
            break;
        }
        case Language::Spanish:
            words = NumberWords::cardinal(day, u"es") + QStringLiteral(" de ") + monthName +
                    (yearText.size() == 2 ? QStringLiteral(" del ") : QStringLiteral(" de ")) +
                    NumberWords::year(year, u"es");
            break;
        case Language::English:
            // A two-digit year below 10 is read with "oh": "5/3/07" ends in "oh" and the word for
            // 7. The same value written with four digits does not take that branch.
            words = QStringLiteral("the ") + NumberWords::ordinal(day, u"en") +
                    QStringLiteral(" of ") + monthName + u' ' +
                    (yearText.size() == 2 && year < 10
                         ? QStringLiteral("oh ") + NumberWords::cardinal(year, u"en")
                         : NumberWords::year(year, u"en"));
            break;
        case Language::Other:
            break;
        }
        found.add(m.capturedStart(), m.capturedEnd(), words);
    }
}

void findClockTimes(QStringView text, Language language, Findings &found)
{
    // Hours go from 0 to 24 and minutes need two digits. A further ":" and digit rules the match
    // out, so "12:30:45" is left alone. The third group takes in a following "h", with or without
    // a space, so that the replacement covers it.
    static const QRegularExpression clock =
        pattern(u"(?<![0-9.,:])((?:[01]?[0-9]|2[0-4])):([0-5][0-9])(?![0-9]|:[0-9])( "
                u"?h(?![\\p{L}\\p{N}]))?");
    static const QRegularExpression wordBefore = pattern(u"(\\p{L}+)\\s+$");
    for (auto it = clock.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // "Joan 3:16" is a verse, "a les 3:16" a time: only a time word
        // before it, or an "h" after it, makes it a time.
        const qsizetype from = std::max<qsizetype>(0, m.capturedStart() - 12);
        // Looks at no more than the 12 characters before the time, which is room enough for the
        // listed words, and asks for a word that ends right before it. That word decides the match
        // but is not part of the range replaced.
        const auto before = wordBefore.match(text.mid(from, m.capturedStart() - from));
        const bool timeWord = before.hasMatch() &&
                              isIn(before.capturedView(1),
                                   {u"la",    u"les",    u"las",   u"a",      u"de",    u"des",
                                    u"desde", u"fins",   u"hasta", u"cap",    u"hacia", u"sobre",
                                    u"entre", u"at",     u"by",    u"from",   u"to",    u"until",
                                    u"till",  u"before", u"after", u"around", u"about", u"since"});
        if (!timeWord && !m.hasCaptured(3))
            continue;
        const int hour = m.capturedView(1).toInt();
        const int minute = m.capturedView(2).toInt();
        // Hours are read as written, 15 for "15:30", without changing to a twelve-hour clock. In
        // Catalan and Spanish the hour is feminine, as "hora" is, while the minutes keep the
        // default form.
        QString words;
        switch (language) {
        case Language::Catalan:
            words = NumberWords::cardinal(hour, u"ca", Form::Feminine) +
                    (minute == 0 ? QStringLiteral(" en punt")
                                 : QStringLiteral(" i ") + NumberWords::cardinal(minute, u"ca"));
            break;
        case Language::Spanish:
            words = NumberWords::cardinal(hour, u"es", Form::Feminine) +
                    (minute == 0 ? QStringLiteral(" en punto")
                                 : QStringLiteral(" y ") + NumberWords::cardinal(minute, u"es"));
            break;
        case Language::English:
            // English needs three cases: "3:00" ends in "o'clock", "3:05" puts "oh" before the 5,
            // and "3:16" is just the two numbers.
            words = NumberWords::cardinal(hour, u"en") +
                    (minute == 0   ? QStringLiteral(" o'clock")
                     : minute < 10 ? QStringLiteral(" oh ") + NumberWords::cardinal(minute, u"en")
                                   : u' ' + NumberWords::cardinal(minute, u"en"));
            break;
        case Language::Other:
            break;
        }
        found.add(m.capturedStart(), m.capturedEnd(), words);
    }
}

void findAmounts(QStringView text, Language language, Findings &found)
{
    // A figure, then a unit or a symbol ("2 h", "12 km", "50 %", "3,50 €"),
    // or a currency sign before the figure ("$5", "€ 3.50").
    static const QRegularExpression after =
        pattern(u"(?<![0-9.,\\p{L}])([0-9]+(?:[.,][0-9]+)*) "
                u"?(km/h|°C|ºC|°F|km|cm|mm|kg|ml|min|h|s|m|g|l|%|€|\\$|£)"
                u"(?![\\p{L}\\p{N}'’/])");
    static const QRegularExpression before =
        pattern(u"(?<![0-9\\p{L}])([€$£]) ?([0-9]+(?:[.,][0-9]+)*)(?![0-9]|[.,][0-9])");
    // Figures followed by their unit go in first and win where one sign has a number on both
    // sides: in "5 € 3" the range of "5 €" is stored, and "€ 3" then overlaps it and is dropped.
    for (auto it = after.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto figure = parseFigure(m.capturedView(1), language);
        const Unit *unit = unitOf(m.capturedView(2));
        // A figure written the other language's way has no value here, so "3.50 €" in a Spanish
        // text stays as it is.
        if (figure && unit)
            found.add(m.capturedStart(), m.capturedEnd(), amountWords(*figure, *unit, language));
    }
    for (auto it = before.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto figure = parseFigure(m.capturedView(2), language);
        const Unit *unit = unitOf(m.capturedView(1));
        if (figure && unit)
            found.add(m.capturedStart(), m.capturedEnd(), amountWords(*figure, *unit, language));
    }
}

void findOrdinals(QStringView text, Language language, Findings &found)
{
    // At most six digits are taken, so the conversion to a number cannot overflow. No letter or
    // digit may follow the suffix, which keeps the beginning of a longer word from passing for
    // one.
    static const QRegularExpression catalan =
        pattern(u"(?<![0-9.,\\p{L}])([0-9]{1,6})(rs|ns|ts|ens|es|r|n|t|è|a)(?![\\p{L}\\p{N}])");
    static const QRegularExpression spanish = pattern(
        u"(?<![0-9.,\\p{L}])([0-9]{1,6})(\\.?(?:º|ª)s?|\\.?er|\\.(?:os|as))(?![\\p{L}\\p{N}])");
    static const QRegularExpression english =
        pattern(u"(?<![0-9.,\\p{L}])([0-9]{1,6})(st|nd|rd|th|ST|ND|RD|TH)(?![\\p{L}\\p{N}])");
    const QRegularExpression &ordinal = language == Language::Catalan   ? catalan
                                        : language == Language::Spanish ? spanish
                                                                        : english;
    for (auto it = ordinal.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const qint64 number = m.capturedView(1).toLongLong();
        QStringView suffix = m.capturedView(2);
        // Spanish may write a dot before the suffix. Without it "1.er" and "1er" compare alike
        // below.
        if (suffix.startsWith(u'.'))
            suffix = suffix.mid(1);
        // English leaves both flags false. In Catalan "es" sets both, being the feminine plural,
        // while "ns" is plural alone; in Spanish "ª" and "as" are feminine.
        bool feminine = false;
        bool plural = false;
        if (language == Language::Catalan) {
            feminine = suffix == u"a" || suffix == u"es";
            plural = suffix.size() > 1 && suffix.endsWith(u's');
        } else if (language == Language::Spanish) {
            feminine = suffix.startsWith(u'ª') || suffix == u"as";
            plural = suffix.endsWith(u's');
        }
        // The comparison after this is with the whole result, so the final "o" goes from "primero"
        // and "tercero" themselves and from no longer ordinal that ends in one of them.
        QString words = NumberWords::ordinal(number, code(language), feminine, plural);
        // "1er piso", "3er capítulo": the short form before a noun.
        if (language == Language::Spanish && suffix == u"er" &&
            (words == u"primero" || words == u"tercero"))
            words.chop(1);
        found.add(m.capturedStart(), m.capturedEnd(), words);
    }
}

void findRegnalNumerals(QStringView text, Language language, Findings &found)
{
    static const QRegularExpression regnal =
        pattern(u"(?<![\\p{L}\\p{N}])(\\p{Lu}\\p{Ll}+)[ \u00a0]+([IVXL]+)(?![\\p{L}\\p{N}'’])");
    for (auto it = regnal.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QStringView name = m.capturedView(1);
        const QStringView numeral = m.capturedView(2);
        const int value = romanValue(numeral);
        // Letters that form no valid numeral, and words that merely open a sentence, are passed
        // over before anything else is decided.
        if (value == 0 || isSentenceWord(name))
            continue;
        // Has to come before the monarchs: otherwise "Capítol III" would get an ordinal. In
        // English "Chapter III" gets the cardinal of 3; in the other two languages nothing is
        // recorded.
        if (countsParts(name)) {
            // The voices read these right in Catalan and Spanish; English
            // ones say "roman three".
            if (language == Language::English)
                found.add(m.capturedStart(2), m.capturedEnd(2),
                          NumberWords::cardinal(value, u"en"));
            continue;
        }
        if (numeral == u"I" && language == Language::English) {
            // "Elizabeth I." but not "Then I went": the pronoun goes on.
            const qsizetype end = m.capturedEnd(2);
            const QChar next = end < text.size() ? text[end] : QChar(u'.');
            if (!next.isPunct() && !(next.isSpace() && end + 1 >= text.size()))
                continue;
        }
        found.add(m.capturedStart(2), m.capturedEnd(2),
                  regnalWords(value, isWomansName(name), language));
    }
}

void findElidedFigures(QStringView text, Findings &found)
{
    // "l'1 de març", "d'11 anys": the voice spells the apostrophe's letter
    // before a figure, but reads "l'u", "d'onze".
    static const QRegularExpression elided =
        pattern(u"(?<![\\p{L}\\p{N}])[lLdD]['’]([0-9]{1,9})(?![0-9]|[.,][0-9]|\\p{L})");
    for (auto it = elided.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        found.add(m.capturedStart(1), m.capturedEnd(1),
                  NumberWords::cardinal(m.capturedView(1).toLongLong(), u"ca"));
    }
}

} // namespace

// Runs the finders over the same unchanged text, so their positions all refer to it. The order of
// the calls is the order of precedence, since add() refuses what overlaps an earlier finding. In
// "l'1/4/1923" the date is stored first, and the elided "1" found later is dropped; the other way
// round the date would be lost.
QList<TextReplacement> TextNormaliser::replacements(QStringView text, QStringView language)
{
    const Language lang = NumberWords::languageOf(language);
    // Must come before the finders, whose word tables have no column for another language.
    if (lang == Language::Other)
        return {};
    Findings found;
    findDates(text, lang, found);
    findClockTimes(text, lang, found);
    findAmounts(text, lang, found);
    findOrdinals(text, lang, found);
    findRegnalNumerals(text, lang, found);
    if (lang == Language::Catalan)
        findElidedFigures(text, found);
    return found.list();
}

// Builds the spoken text and the map between its positions and those of the original. The
// replacements must be sorted by start, must not overlap and must lie within the text, as
// replacements() returns them; with an empty list the text is copied unchanged.
SpokenText TextNormaliser::apply(QStringView text, const QList<TextReplacement> &replacements)
{
    SpokenText spoken;
    QList<PositionMap::Edit> edits;
    edits.reserve(replacements.size());
    spoken.text.reserve(text.size());
    // How far the original has been dealt with, whether copied or replaced.
    qsizetype copied = 0;
    for (const TextReplacement &replacement : replacements) {
        spoken.text += text.mid(copied, replacement.start - copied);
        const qsizetype spokenStart = spoken.text.size();
        spoken.text += replacement.text;
        // Records both ranges, the original's and the spoken one. For "a 5 km" with [2, 6)
        // replaced by "cinc quilòmetres", 16 characters long, the edit is 2, 6, 2, 18.
        edits.append({replacement.start, replacement.end, spokenStart, spoken.text.size()});
        copied = replacement.end;
    }
    // The rest after the last replacement, or the whole text when there was none.
    spoken.text += text.mid(copied);
    spoken.map = PositionMap(std::move(edits));
    return spoken;
}

} // namespace veltrano
