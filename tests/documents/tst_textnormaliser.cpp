// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/numberwords.h"
#include "documents/textnormaliser.h"

#include <QTest>

using namespace veltrano;

// Tests how figures become words, from the inside out. NumberWords is checked first, then the
// rewriting of whole phrases in Catalan, Spanish and English, then the phrases that must stay
// untouched. The last slots check the map between shown and spoken positions, the order of
// precedence with the user's pronunciation rules, and a text of several million characters.
class TestTextNormaliser : public QObject
{
    Q_OBJECT
private slots:
    void cardinals_data();
    void cardinals();
    void ordinals_data();
    void ordinals();
    void catalan_data();
    void catalan();
    void spanish_data();
    void spanish();
    void english_data();
    void english();
    void leftToTheVoice_data();
    void leftToTheVoice();
    void positionsFollowTheShownText();
    void afterThePronunciationRules();
    void aBookLongerThanAWindow();

private:
    // The three language tables have the same two columns and the same check, and differ in the
    // language passed to it.
    static void addTextColumns();
    static void check(QStringView language);
};

void TestTextNormaliser::cardinals_data()
{
    using Form = NumberWords::Form;
    QTest::addColumn<QString>("language");
    // A row's values must have exactly the column's type, so the numbers are wrapped in qint64; a
    // plain int would be rejected when the row is added.
    QTest::addColumn<qint64>("number");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("expected");

    const int counting = int(Form::Counting);
    const int masculine = int(Form::Masculine);
    const int feminine = int(Form::Feminine);
    // Counting and standing before a noun differ: 1 is "u" by itself, but 21 in the masculine ends
    // in "un".
    QTest::newRow("ca 1") << "ca" << qint64(1) << counting << "u";
    QTest::newRow("ca 1 f") << "ca" << qint64(1) << feminine << "una";
    QTest::newRow("ca 2 f") << "ca" << qint64(2) << feminine << "dues";
    QTest::newRow("ca 21 m") << "ca" << qint64(21) << masculine << "vint-i-un";
    QTest::newRow("ca 22 f") << "ca" << qint64(22) << feminine << "vint-i-dues";
    QTest::newRow("ca 37") << "ca" << qint64(37) << counting << "trenta-set";
    // Gender reaches past the last digit. The hundreds agree here, and so does the multiplier of
    // "mil" in the row for 21000.
    QTest::newRow("ca 200 f") << "ca" << qint64(200) << feminine << "dues-centes";
    // A single thousand is a bare "mil", with no "u" before it.
    QTest::newRow("ca 1923") << "ca" << qint64(1923) << counting << "mil nou-cents vint-i-tres";
    QTest::newRow("ca 2001") << "ca" << qint64(2001) << counting << "dos mil u";
    QTest::newRow("ca 21000 f") << "ca" << qint64(21000) << feminine << "vint-i-una mil";
    QTest::newRow("ca 3000000") << "ca" << qint64(3'000'000) << counting << "tres milions";
    QTest::newRow("es 1 m") << "es" << qint64(1) << masculine << "un";
    QTest::newRow("es 21 f") << "es" << qint64(21) << feminine << "veintiuna";
    // "cien" is for exactly one hundred; as soon as something follows it is "ciento", as in the
    // next row.
    QTest::newRow("es 100") << "es" << qint64(100) << counting << "cien";
    QTest::newRow("es 101") << "es" << qint64(101) << counting << "ciento uno";
    QTest::newRow("es 500 f") << "es" << qint64(500) << feminine << "quinientas";
    QTest::newRow("es 1923") << "es" << qint64(1923) << counting << "mil novecientos veintitrés";
    // Although the form is Counting, the one before "mil" is shortened: "veintiún", not
    // "veintiuno".
    QTest::newRow("es 21000") << "es" << qint64(21000) << counting << "veintiún mil";
    QTest::newRow("es 2000000") << "es" << qint64(2'000'000) << counting << "dos millones";
    QTest::newRow("en 105") << "en" << qint64(105) << counting << "one hundred and five";
    // The "and" comes before a remainder under one hundred even where there are no hundreds, as
    // here: 2000, then 5.
    QTest::newRow("en 2005") << "en" << qint64(2005) << counting << "two thousand and five";
    QTest::newRow("en 45678") << "en" << qint64(45678) << counting
                              << "forty-five thousand six hundred and seventy-eight";
    // An empty string is the answer for a language without number words, and also for a number
    // that is too large, as in the next row.
    QTest::newRow("another language") << "fr" << qint64(3) << counting << "";
    QTest::newRow("past the limit") << "ca" << qint64(1'000'000'000) << counting << "";
}

void TestTextNormaliser::cardinals()
{
    QFETCH(QString, language);
    QFETCH(qint64, number);
    QFETCH(int, form);
    QFETCH(QString, expected);
    // The form travels through the table as an int and becomes the enumeration again here.
    QCOMPARE(NumberWords::cardinal(number, language, NumberWords::Form(form)), expected);
}

void TestTextNormaliser::ordinals_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("feminine");
    QTest::addColumn<bool>("plural");
    QTest::addColumn<QString>("expected");

    // In Catalan the low ordinals are words of their own, such as "tercer" and "quart". From five
    // on they are formed with an ending: "cinquè", "desè", "catorzè".
    QTest::newRow("ca 3") << "ca" << qint64(3) << false << false << "tercer";
    QTest::newRow("ca 4 f") << "ca" << qint64(4) << true << false << "quarta";
    QTest::newRow("ca 5") << "ca" << qint64(5) << false << false << "cinquè";
    QTest::newRow("ca 9 f") << "ca" << qint64(9) << true << false << "novena";
    QTest::newRow("ca 10") << "ca" << qint64(10) << false << false << "desè";
    QTest::newRow("ca 14") << "ca" << qint64(14) << false << false << "catorzè";
    // A compound takes the regular ending on its last part, so 21 ends in "unè" and not in
    // "primer".
    QTest::newRow("ca 21") << "ca" << qint64(21) << false << false << "vint-i-unè";
    // Feminine and plural combine, and the accent of the masculine goes: "tresè" becomes
    // "tresenes".
    QTest::newRow("ca 23 f pl") << "ca" << qint64(23) << true << true << "vint-i-tresenes";
    QTest::newRow("ca 30") << "ca" << qint64(30) << false << false << "trentè";
    QTest::newRow("ca 2 pl") << "ca" << qint64(2) << false << true << "segons";
    QTest::newRow("es 2") << "es" << qint64(2) << false << false << "segundo";
    QTest::newRow("es 7 f") << "es" << qint64(7) << true << false << "séptima";
    // Thirteenth is one word, while 21 in the next row but one below is two, and both of those
    // take the gender.
    QTest::newRow("es 13") << "es" << qint64(13) << false << false << "decimotercero";
    QTest::newRow("es 21 f") << "es" << qint64(21) << true << false << "vigésima primera";
    QTest::newRow("es 3 pl") << "es" << qint64(3) << false << true << "terceros";
    QTest::newRow("en 1") << "en" << qint64(1) << false << false << "first";
    QTest::newRow("en 12") << "en" << qint64(12) << false << false << "twelfth";
    QTest::newRow("en 20") << "en" << qint64(20) << false << false << "twentieth";
    // English changes just the last part of the compound; the tens stay cardinal.
    QTest::newRow("en 23") << "en" << qint64(23) << false << false << "twenty-third";
    QTest::newRow("en 100") << "en" << qint64(100) << false << false << "one hundredth";
}

void TestTextNormaliser::ordinals()
{
    QFETCH(QString, language);
    QFETCH(qint64, number);
    QFETCH(bool, feminine);
    QFETCH(bool, plural);
    QFETCH(QString, expected);
    QCOMPARE(NumberWords::ordinal(number, language, feminine, plural), expected);
}

// Has to run before the first newRow(), since a row is filled column by column.
void TestTextNormaliser::addTextColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
}

// QFETCH reads from the row now being run, so it works in this helper as it does in the slot. Just
// the text is compared here; the position map has a test of its own.
void TestTextNormaliser::check(QStringView language)
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextNormaliser::apply(text, language).text, expected);
}

void TestTextNormaliser::catalan_data()
{
    addTextColumns();
    // A Roman numeral after a ruler's name is an ordinal. The name decides the gender, so "Isabel
    // II" below becomes "segona". Catalan keeps to ordinals past ten: XIV is "catorzè".
    QTest::newRow("king") << "Carles III va morir."
                          << "Carles tercer va morir.";
    QTest::newRow("first king") << "Jaume I va conquerir"
                                << "Jaume primer va conquerir";
    QTest::newRow("queen") << "Isabel II regnava"
                           << "Isabel segona regnava";
    QTest::newRow("pope") << "el papa Joan XXIII."
                          << "el papa Joan vint-i-tresè.";
    QTest::newRow("Louis") << "Lluís XIV, el rei sol"
                           << "Lluís catorzè, el rei sol";
    // The preposition is elided before a month that begins with a vowel: "d'abril" and
    // "d'octubre", but "de març".
    QTest::newRow("date") << "el 15/04/1923"
                          << "el quinze d'abril de mil nou-cents vint-i-tres";
    // The first of the month is an ordinal, whereas other days are cardinals.
    QTest::newRow("date, first day") << "1-3-1714"
                                     << "primer de març de mil set-cents catorze";
    QTest::newRow("date with dots") << "el 11.9.1714"
                                    << "el onze de setembre de mil set-cents catorze";
    // A two-digit year is said as its two digits with "del"; no century is added.
    QTest::newRow("date, short year") << "2-10-23"
                                      << "dos d'octubre del vint-i-tres";
    // The apostrophe belongs to the text and stays. The figure after it is replaced even though no
    // space separates them.
    QTest::newRow("elided article") << "l'1 de març"
                                    << "l'u de març";
    QTest::newRow("elided preposition") << "un nen d'11 anys"
                                        << "un nen d'onze anys";
    // Each figure takes the gender of its own unit: "dues" for the hours, "trenta" with the
    // masculine minutes. The "i" between them is kept.
    QTest::newRow("hours and minutes") << "2 h i 30 min"
                                       << "dues hores i trenta minuts";
    QTest::newRow("one hour") << "1 h"
                              << "una hora";
    QTest::newRow("twenty-one hours") << "21 h"
                                      << "vint-i-una hores";
    QTest::newRow("kilometres") << "12 km"
                                << "dotze quilòmetres";
    QTest::newRow("one kilometre") << "1 km"
                                   << "un quilòmetre";
    // In Catalan the comma marks decimals and the dot groups thousands, so 3,5 is three and a
    // half, while 1.250 two rows on is 1250.
    QTest::newRow("decimal kilometres") << "3,5 km"
                                        << "tres coma cinc quilòmetres";
    QTest::newRow("thousands of metres") << "1.250 m"
                                         << "mil dos-cents cinquanta metres";
    QTest::newRow("speed") << "a 120 km/h"
                           << "a cent vint quilòmetres per hora";
    QTest::newRow("percent") << "un 50 %"
                             << "un cinquanta per cent";
    QTest::newRow("percent, no space") << "el 7%."
                                       << "el set per cent.";
    // With a currency the digits after the comma are a count of cents, joined by "amb" instead of
    // being read after "coma".
    QTest::newRow("price") << "3,50 €"
                           << "tres euros amb cinquanta";
    // The sign stands before the figure, but its name is spoken after it.
    QTest::newRow("dollars before") << "$5"
                                    << "cinc dòlars";
    QTest::newRow("temperature") << "20 °C"
                                 << "vint graus Celsius";
    QTest::newRow("grams") << "200 g de farina"
                           << "dos-cents grams de farina";
    // The letters after the figure carry gender and number: "2n" is masculine, "3a" feminine and
    // "1es" feminine plural.
    QTest::newRow("ordinal m") << "el 2n pis"
                               << "el segon pis";
    QTest::newRow("ordinal f") << "la 3a porta"
                               << "la tercera porta";
    QTest::newRow("ordinal 4t") << "el 4t any"
                                << "el quart any";
    QTest::newRow("ordinal 5è") << "el 5è"
                                << "el cinquè";
    QTest::newRow("ordinal 1r") << "1r premi"
                                << "primer premi";
    QTest::newRow("ordinal plural f") << "les 1es jornades"
                                      << "les primeres jornades";
    QTest::newRow("clock") << "a les 10:30"
                           << "a les deu i trenta";
    QTest::newRow("clock, one") << "a la 1:15"
                                << "a la una i quinze";
    // Minutes of 00 become "en punt". The "h" is taken in as part of the time, but the sentence's
    // full stop remains.
    QTest::newRow("clock on the hour") << "fins a les 22:00 h."
                                       << "fins a les vint-i-dues en punt.";
}

void TestTextNormaliser::catalan()
{
    check(u"ca");
}

void TestTextNormaliser::spanish_data()
{
    addTextColumns();
    QTest::newRow("king") << "Felipe II reinó"
                          << "Felipe segundo reinó";
    // Spanish uses ordinals for rulers up to the tenth and plain cardinals after that: X is
    // "décimo", XIII is "trece".
    QTest::newRow("king past ten") << "Alfonso XIII"
                                   << "Alfonso trece";
    QTest::newRow("tenth") << "Alfonso X el Sabio"
                           << "Alfonso décimo el Sabio";
    QTest::newRow("queen") << "Isabel II."
                           << "Isabel segunda.";
    QTest::newRow("date") << "el 15/04/1923"
                          << "el quince de abril de mil novecientos veintitrés";
    // Unlike the Catalan table, the first day is the cardinal "uno".
    QTest::newRow("date, short year") << "1-5-98"
                                      << "uno de mayo del noventa y ocho";
    // The dot before the raised letter belongs to the ordinal and disappears with it. It must not
    // be left behind as the end of a sentence.
    QTest::newRow("ordinal m") << "el 2.º piso"
                               << "el segundo piso";
    QTest::newRow("ordinal f") << "la 1.ª vez"
                               << "la primera vez";
    QTest::newRow("ordinal no dot") << "el 3º"
                                    << "el tercero";
    // The ending "er" asks for the short form used before a noun, "primer", where "3º" above gives
    // the full "tercero".
    QTest::newRow("ordinal short") << "el 1er capítulo"
                                   << "el primer capítulo";
    QTest::newRow("ordinal plural") << "los 2.os"
                                    << "los segundos";
    QTest::newRow("hours") << "2 h"
                           << "dos horas";
    QTest::newRow("one hour") << "1 h y 5 min"
                              << "una hora y cinco minutos";
    QTest::newRow("twenty-one hours") << "21 h"
                                      << "veintiuna horas";
    QTest::newRow("kilometres") << "2 km"
                                << "dos kilómetros";
    QTest::newRow("one kilometre") << "1 km"
                                   << "un kilómetro";
    // The feminine unit reaches the hundreds: "trescientas", not "trescientos".
    QTest::newRow("hundreds of pounds") << "300 £"
                                        << "trescientas libras";
    QTest::newRow("percent") << "el 25 %"
                             << "el veinticinco por ciento";
    QTest::newRow("price") << "4,20 €"
                           << "cuatro euros con veinte";
    QTest::newRow("clock") << "a las 9:05"
                           << "a las nueve y cinco";
    QTest::newRow("clock, one") << "a la 1:00"
                                << "a la una en punto";
}

void TestTextNormaliser::spanish()
{
    check(u"es");
}

void TestTextNormaliser::english_data()
{
    addTextColumns();
    QTest::newRow("king") << "Henry VIII had six wives."
                          << "Henry the eighth had six wives.";
    QTest::newRow("queen the first") << "under Elizabeth I."
                                     << "under Elizabeth the first.";
    QTest::newRow("the pronoun") << "Then I went home."
                                 << "Then I went home.";
    // After "Chapter", and after "War" below, the numeral is a cardinal without the article, not
    // "the third".
    QTest::newRow("chapter") << "Chapter III"
                             << "Chapter three";
    QTest::newRow("war") << "World War II ended"
                         << "World War two ended";
    QTest::newRow("ordinals") << "the 1st and the 2nd"
                              << "the first and the second";
    QTest::newRow("ordinal 23rd") << "his 23rd birthday"
                                  << "his twenty-third birthday";
    QTest::newRow("date") << "on 15/04/1923"
                          << "on the fifteenth of April nineteen twenty-three";
    // 15 can't be a month, so the order is taken as month first, and the result is the same as for
    // 15/04/1923 above.
    QTest::newRow("date, US order") << "on 4/15/1923"
                                    << "on the fifteenth of April nineteen twenty-three";
    // The year is read as a whole number here, whereas 1923 is read in two pairs, "nineteen
    // twenty-three".
    QTest::newRow("year 2005") << "1.1.2005"
                               << "the first of January two thousand and five";
    QTest::newRow("units") << "2 km and 1 kg"
                           << "two kilometres and one kilogram";
    QTest::newRow("decimal") << "2.5 l"
                             << "two point five litres";
    // English swaps the two marks: the comma groups thousands and the point marks decimals, so
    // 1,250 is 1250 and 2.5 is two and a half.
    QTest::newRow("thousands") << "1,250 m"
                               << "one thousand two hundred and fifty metres";
    QTest::newRow("dollars") << "$3.50"
                             << "three dollars fifty";
    // Minutes under ten get an "oh" before them, and 00 below becomes "o'clock".
    QTest::newRow("clock") << "at 10:05"
                           << "at ten oh five";
    QTest::newRow("clock on the hour") << "until 9:00"
                                       << "until nine o'clock";
}

void TestTextNormaliser::english()
{
    check(u"en");
}

// Near misses: they look like something the tables above replace, but must come back unchanged,
// for the voice to read in its own way.
void TestTextNormaliser::leftToTheVoice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");

    QTest::newRow("century") << "ca"
                             << "al segle XX";
    // The Catalan chapter keeps its numeral, though the English "Chapter III" is put into words.
    QTest::newRow("chapter") << "ca"
                             << "Capítol III";
    QTest::newRow("siglo") << "es"
                           << "el siglo XIX";
    QTest::newRow("plain figures") << "ca"
                                   << "Tenia 1.250 ovelles i 3,5 hectàrees.";
    // 3:16 would be a valid time of day. The clock rows have words such as "a les" before the
    // figures, and a verse has none.
    QTest::newRow("a verse") << "ca"
                             << "Joan 3:16 diu";
    // Neither 35 nor 13 can be a month, so both orders of day and month fail.
    QTest::newRow("no such date") << "ca"
                                  << "el 35/13/2000";
    QTest::newRow("a version number") << "en"
                                      << "version 1.2.3 is out";
    QTest::newRow("an apostrophe before a word") << "ca"
                                                 << "l'home d'aquí";
    // The text "3 km" is in there, but more letters follow directly. A unit counts only where the
    // word ends with it.
    QTest::newRow("a unit glued to a word") << "ca"
                                            << "els 3 kms3 mhz";
    QTest::newRow("a capitalised word before a letter") << "ca"
                                                        << "La I és una vocal";
    // C is also the Roman numeral for a hundred.
    QTest::newRow("vitamins") << "es"
                              << "vitamina C";
    // The king, the date and the time would all be replaced in a supported language.
    QTest::newRow("another language") << "fr"
                                      << "Louis XIV le 15/04/1923 à 10:30";
}

void TestTextNormaliser::leftToTheVoice()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    // Asks for the list of replacements rather than the resulting text, so that even a replacement
    // by the same words would be noticed.
    QCOMPARE(TextNormaliser::replacements(text, language), QList<TextReplacement>());
}

void TestTextNormaliser::positionsFollowTheShownText()
{
    const QString shown = QStringLiteral("Jaume I, el 2n dia, a les 10:30, va fer 12 km.");
    const SpokenText spoken = TextNormaliser::apply(shown, u"ca");
    QCOMPARE(spoken.text,
             QStringLiteral(
                 "Jaume primer, el segon dia, a les deu i trenta, va fer dotze quilòmetres."));
    // Every word left as it was maps back to itself, and every spoken word
    // of a replacement to the start of what it replaced.
    for (const QString &word :
         {QStringLiteral("dia"), QStringLiteral("fer"), QStringLiteral("el")}) {
        // These words occur first at matching places in both texts. For example, "el" stands at 14
        // in the spoken text, after "Jaume primer, ", and at 9 in the shown one, after "Jaume I,
        // ".
        const qsizetype spokenAt = spoken.text.indexOf(word);
        QCOMPARE(spoken.map.shownPosition(spokenAt), shown.indexOf(word));
    }
    // The second word of a replacement leads to the start of the whole "12 km", not to its "km",
    // since the words inside a replacement have no places of their own.
    QCOMPARE(spoken.map.shownPosition(spoken.text.indexOf(u"quilòmetres")),
             shown.indexOf(u"12 km"));
    // An end maps to the end of what was replaced. The 6 is the length of "trenta" and the 5 that
    // of "10:30", so a highlight covers the full figure.
    QCOMPARE(spoken.map.shownEnd(spoken.text.indexOf(u"trenta") + 6), shown.indexOf(u"10:30") + 5);
    QCOMPARE(spoken.map.spokenPosition(shown.indexOf(u"2n")), spoken.text.indexOf(u"segon"));
}

void TestTextNormaliser::afterThePronunciationRules()
{
    // The user's rule for "1r" wins; a figure a rule put in is left to the
    // rule; the rest is said in words, and the map leads every spoken word
    // back to the shown text through both.
    PronunciationRules rules;
    // One rule to a line, with a tab between what is shown and what is said. The rule for "conte"
    // puts in a "3 h" that would become "tres hores" if its output were looked at again.
    rules.addText(u"Sr.\tsenyor\n1r\tu erre\nconte\tconte 3 h\n", QStringLiteral("test"));
    QVERIFY(rules.problems().isEmpty());
    const QString shown =
        QStringLiteral("El Sr. Puig viu al 2n pis des del 15/04/1923; un conte, i el 1r de 12 km.");
    const SpokenText spoken = rules.apply(shown, u"ca");
    QCOMPARE(
        spoken.text,
        QStringLiteral("El senyor Puig viu al segon pis des del quinze d'abril de mil nou-cents "
                       "vint-i-tres; un conte 3 h, i el u erre de dotze quilòmetres."));
    // Stretches that neither step changes, picked close to replacements, where an offset that is
    // wrong by the length of one would show.
    for (const QString &word :
         {QStringLiteral("Puig"), QStringLiteral("pis"), QStringLiteral("; un"),
          QStringLiteral(", i el"), QStringLiteral("de 12")}) {
        const qsizetype at = shown.indexOf(word);
        QCOMPARE(spoken.map.shownPosition(spoken.map.spokenPosition(at)), at);
        // The round trip alone would also succeed with two errors that cancel out. Comparing the
        // first two characters proves that the spoken position is the right one.
        QCOMPARE(QStringView(spoken.text).mid(spoken.map.spokenPosition(at), 2),
                 QStringView(word).left(2));
    }
    QCOMPARE(spoken.map.shownPosition(spoken.text.indexOf(u"dotze")), shown.indexOf(u"12 km"));
    QCOMPARE(spoken.map.shownPosition(spoken.text.indexOf(u"quinze")), shown.indexOf(u"15/04"));
    // A position inside a rule's replacement leads back just as one inside a figure's words does:
    // to the start of the "1r" it came from.
    QCOMPARE(spoken.map.shownPosition(spoken.text.indexOf(u"u erre")), shown.indexOf(u"1r"));
    QCOMPARE(spoken.map.shownEnd(spoken.text.indexOf(u"segon") + 5), shown.indexOf(u"2n") + 2);
    // A text the rules leave alone still has its figures said in words.
    QCOMPARE(PronunciationRules().apply(u"a les 10:30", u"ca").text, u"a les deu i trenta");
}

// A book is looked at a window at a time: what stands across a window's
// edge is said as it is anywhere else. Every offset of the figure against
// the edge is tried, by a sentence whose length is no divisor of it.
void TestTextNormaliser::aBookLongerThanAWindow()
{
    // The sentence is 46 characters long with its final space, which keeps the copies apart. It
    // holds a date, a time and a unit, so different kinds of figure meet an edge.
    const QString sentence = QStringLiteral("El dia 15/04/1923, a les 10:30, va fer 12 km. ");
    QString book;
    while (book.size() < (qsizetype(3) << 20))
        book += sentence;
    // The reference result comes from the normaliser directly; the other goes through an empty set
    // of pronunciation rules. With no rules to apply, the two must be identical in text and in
    // map.
    const SpokenText whole = TextNormaliser::apply(book, u"ca");
    const SpokenText windowed = PronunciationRules().apply(book, u"ca");
    // The number of edits is compared first, because a mismatch there prints two short figures.
    // The texts and maps below use QVERIFY, which keeps millions of characters out of the failure
    // message.
    QCOMPARE(windowed.map.edits().size(), whole.map.edits().size());
    QVERIFY(windowed.text == whole.text);
    QVERIFY(windowed.map == whole.map);
}

// Runs without an application object, so what is tested here must not depend on one.
QTEST_APPLESS_MAIN(TestTextNormaliser)
#include "tst_textnormaliser.moc"
