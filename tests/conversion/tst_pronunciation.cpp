// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"
#include "conversion/piececutting.h"
#include "documents/pronunciation.h"
#include "documents/readbudget.h"
#include "i18n/coretranslator.h"
#include "speech/espeakengine.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {

// "shownStart-shownEnd>spokenStart-spokenEnd" for each edit, joined by ";".
QString editsText(const PositionMap &map)
{
    // The edits keep the order of map.edits(), so an expected string fixes their order too. A map
    // without edits gives "", which the row with rules for other languages expects.
    QStringList parts;
    for (const PositionMap::Edit &edit : map.edits())
        parts.append(QStringLiteral("%1-%2>%3-%4")
                         .arg(edit.shownStart)
                         .arg(edit.shownEnd)
                         .arg(edit.spokenStart)
                         .arg(edit.spokenEnd));
    return parts.join(u';');
}

// The line numbers the problems name, from "FILE, línia N: ...".
QList<int> problemLines(const QStringList &problems, const QString &fileName)
{
    // The prefix is Catalan text, so this works only after initTestCase has installed the Catalan
    // translator.
    QList<int> lines;
    const QString prefix = fileName + QStringLiteral(", línia ");
    for (const QString &problem : problems) {
        // A problem of another form gives {-1}. No row expects that number, so the comparison
        // fails instead of passing over the problem.
        if (!problem.startsWith(prefix))
            return {-1};
        // What follows the prefix up to the first colon is the number: "regles.tsv, línia 3: ..."
        // gives 3.
        lines.append(problem.mid(prefix.size()).section(u':', 0, 0).toInt());
    }
    return lines;
}

// The program's own rules of one language, as a conversion in it uses them.
PronunciationRules shippedRules(const QString &language)
{
    // This returns a value, so it cannot use QVERIFY, which returns from a void function. Failures
    // end the program through qFatal.
    PronunciationRules rules;
    const QString folder = PronunciationRules::shippedFolder();
    if (folder.isEmpty())
        qFatal("no shipped pronunciation rules beside the build");
    // The language names the file as well as the rules in it: "ca" reads ca.tsv from the shipped
    // folder.
    const Result<void> added =
        rules.addFile(QDir(folder).filePath(language + QStringLiteral(".tsv")), language);
    // A bad line is skipped and merely noted as a problem, so a successful addFile is not enough.
    // Without the second check a broken shipped rule would show up later as a puzzling difference
    // in a sentence.
    if (!added || !rules.problems().isEmpty())
        qFatal("bad shipped rules: %s %s", qPrintable(added.error()),
               qPrintable(rules.problems().join(u'\n')));
    return rules;
}

// The same rule as a regular expression of its own, found one rule at a time
// through its pattern.
PronunciationRule asPattern(PronunciationRule rule)
{
    rule.match = QRegularExpression::escape(rule.match);
    rule.replacement.replace(u'\\', u"\\\\"_s);
    rule.regex = true;
    return rule;
}

// Words without a full stop, `length` characters of them.
QString filler(qsizetype length)
{
    // Whole words of 8 characters are added until the length is reached, then the surplus is cut
    // off: 10 gives "paraula pa". The last word may therefore be incomplete, and 0 gives an empty
    // text.
    QString text;
    while (text.size() < length)
        text += QStringLiteral("paraula ");
    text.truncate(length);
    return text;
}

} // namespace

class TestPronunciation : public QObject
{
    Q_OBJECT
private slots:
    // The problems read as the Catalan window shows them.
    void initTestCase() { QVERIFY(installCoreTranslator(QStringLiteral("ca"))); }
    void rules_data();
    void rules();
    void positionMap();
    void passagesInTheirLanguage_data();
    void passagesInTheirLanguage();
    void lineRoundTrip_data();
    void lineRoundTrip();
    void abbreviationsDoNotEndSentences_data();
    void abbreviationsDoNotEndSentences();
    void planCutsTheSpokenText();
    void plainRulesFindWhatTheirPatternsFind();
    void rulesFiles_data();
    void rulesFiles();
    void manyBadLinesAreCounted();
    void spokenTextGrowthIsBounded();
    void regularExpressionsSeePastTheirWindow();
};

// In a rule file a line is pattern, replacement, options and language, separated by tabs, with the
// last two optional. "edits" is in the form of editsText, and "badLines" holds the line numbers,
// counted from 1, that must be reported.
void TestPronunciation::rules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QList<int>>("badLines");

    // "Sr." at 3-6 becomes the six letters of "senyor" at 3-9. The one in "SSr." follows a letter
    // and stays.
    QTest::newRow("whole word") << u"Sr.\tsenyor"_s << u"ca"_s << u"El Sr. Puig i el SSr. no"_s
                                << u"El senyor Puig i el SSr. no"_s << u"3-6>3-9"_s << QList<int>{};
    // A replacement of the same length is an edit all the same, here 9-12 to 9-12.
    QTest::newRow("not inside a word")
        << u"cap\tres"_s << u"ca"_s << u"capítol, cap, escap"_s << u"capítol, res, escap"_s
        << u"9-12>9-12"_s << QList<int>{};
    // In "èpa" the letters "pa" follow "è". A test for word letters limited to ASCII would see a
    // word start there and replace them.
    QTest::newRow("accented letters are word letters")
        << u"pa\tpà"_s << u"ca"_s << u"pa, pàg, èpa"_s << u"pà, pàg, èpa"_s << u"0-2>0-2"_s
        << QList<int>{};
    // Options that are given replace the default, so "case" alone switches whole words off. The
    // first edit shortens the text by two, which is why the second, at 7 in the shown text, starts
    // at 5 in the spoken one.
    QTest::newRow("without word: inside words too")
        << u"cap\tX\tcase"_s << u"ca"_s << u"escapa cap"_s << u"esXa X"_s << u"2-5>2-3;7-10>5-6"_s
        << QList<int>{};
    // The empty language also shows that a rule without a language applies whatever the
    // conversion's language is.
    QTest::newRow("letter case ignored by default")
        << u"sr.\tsenyor"_s << u""_s << u"SR. i Sr."_s << u"senyor i senyor"_s
        << u"0-3>0-6;6-9>9-15"_s << QList<int>{};
    QTest::newRow("case") << u"Sr.\tsenyor\tword,case"_s << u"ca"_s << u"sr. Sr."_s
                          << u"sr. senyor"_s << u"4-7>4-10"_s << QList<int>{};
    // The optional space lets one rule take both "12km" and "3 km". The first match grows from 4
    // to 14 characters, so the second moves from 10 to 20.
    QTest::newRow("regex groups") << u"(\\d+)\\s?km\t\\1 quilòmetres\tregex"_s << u"ca"_s
                                  << u"fa 12km i 3 km"_s << u"fa 12 quilòmetres i 3 quilòmetres"_s
                                  << u"3-7>3-17;10-14>20-33"_s << QList<int>{};
    // The word limits are asked of the whole match, not of each group: "3/4" after a hyphen counts
    // as a whole word.
    QTest::newRow("regex groups swapped, whole word")
        << u"(\\w+)/(\\w+)\t\\2 de \\1\tregex,word"_s << u"ca"_s << u"x-3/4 i 5/8"_s
        << u"x-4 de 3 i 8 de 5"_s << u"2-5>2-8;8-11>11-17"_s << QList<int>{};
    // A filter of "en" also takes in the regional "en-gb", while the "ca" rule for the same
    // pattern is passed over.
    QTest::newRow("language filter: ours")
        << u"Dr.\tdoctor\t\tca\nDr.\tDoctor\t\ten"_s << u"en-gb"_s << u"Dr. Who"_s
        << u"Doctor Who"_s << u"0-3>0-6"_s << QList<int>{};
    QTest::newRow("language filter: another")
        << u"Dr.\tdoctor\t\tca\nDr.\tDoctor\t\ten"_s << u"es"_s << u"Dr. Who"_s << u"Dr. Who"_s
        << u""_s << QList<int>{};
    // The second rule changes the "senyor" that stood in the text but not the one the first rule
    // wrote. Its edit is still given in positions of the original text, 4-10.
    QTest::newRow("a replacement is not matched again")
        << u"Sr.\tsenyor\nsenyor\tXX"_s << u"ca"_s << u"Sr. senyor"_s << u"senyor XX"_s
        << u"0-3>0-6;4-10>7-9"_s << QList<int>{};
    QTest::newRow("the first rule wins")
        << u"Dr.\tDoctor Who\nDr.\tdoctor"_s << u"ca"_s << u"el Dr. ve"_s << u"el Doctor Who ve"_s
        << u"3-6>3-13"_s << QList<int>{};
    // After the first rule the text reads "a XYZ", where "a X" would match. That match would take
    // in part of a replacement, so it is refused.
    QTest::newRow("no match reaches into a replacement")
        << u"b\tXYZ\na X\tQ\tregex"_s << u"ca"_s << u"a b"_s << u"a XYZ"_s << u"2-3>2-5"_s
        << QList<int>{};
    // The replacement field may be empty, and its edit then has no spoken length: 0-4 becomes 0-0.
    // An empty pattern, in contrast, is a bad line, as the last row shows.
    QTest::newRow("empty replacement")
        << u"(?:uh|eh),\\s\t\tregex"_s << u"ca"_s << u"uh, bé, eh, sí"_s << u"bé, sí"_s
        << u"0-4>0-0;8-12>4-4"_s << QList<int>{};
    // The carriage return must not become part of the replacement, or the spoken text would end in
    // one. A line of spaces counts as blank.
    QTest::newRow("comments, blank lines, CR LF")
        << u"# Sr.\tcap\n\n  \r\nSr.\tsenyor\r\n"_s << u"ca"_s << u"Sr."_s << u"senyor"_s
        << u"0-3>0-6"_s << QList<int>{};
    // Half a surrogate pair does not keep the rules from applying; a whole
    // pair is one character.
    QTest::newRow("half a surrogate pair")
        << u"Sr.\tsenyor"_s << u"ca"_s << u"Sr. \xd800 Sr. \xd83d\xde00 Sr."_s
        << u"senyor \xfffd senyor \xd83d\xde00 senyor"_s << u"0-3>0-6;6-9>9-15;13-16>19-25"_s
        << QList<int>{};
    QTest::newRow("bad lines are skipped, with their numbers")
        << u"no tab\n# fine\nx\ty\tbogus\nz\tw\t\tfr\n(\tq\tregex\n\tempty\na\tb\tc\td\te\n"
           "(x)\t\\2\tregex\nok\tfet"_s
        << u"ca"_s << u"ok x z ( a"_s << u"fet x z ( a"_s << u"0-2>0-3"_s
        << QList<int>{1, 3, 4, 5, 6, 7, 8};
}

void TestPronunciation::rules()
{
    QFETCH(QString, file);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    QFETCH(QString, edits);
    QFETCH(QList<int>, badLines);

    PronunciationRules rules;
    // The name given here is the one the problems begin with, so it must be the same in the call
    // to problemLines below.
    rules.addText(file, QStringLiteral("regles.tsv"));
    const SpokenText result = rules.apply(text, language);
    QCOMPARE(result.text, spoken);
    QCOMPARE(editsText(result.map), edits);
    QCOMPARE(problemLines(rules.problems(), QStringLiteral("regles.tsv")), badLines);
    // Outside the edits every spoken character is the shown one it maps to
    // (half a surrogate pair being said as U+FFFD).
    for (qsizetype p = 0; p < result.text.size(); ++p) {
        // The spoken range leaves out its end, so an edit with an empty replacement covers no
        // position and excuses no character.
        const bool edited = std::any_of(
            result.map.edits().cbegin(), result.map.edits().cend(),
            [p](const PositionMap::Edit &e) { return p >= e.spokenStart && p < e.spokenEnd; });
        // Inside an edit this is merely the start of the replaced text, so characters there are
        // not compared.
        const QChar shownChar = text.at(result.map.shownPosition(p));
        if (edited || (shownChar.isSurrogate() && result.text.at(p) == QChar::ReplacementCharacter))
            continue;
        QCOMPARE(result.text.at(p), shownChar);
    }
    // The ends must map to each other even when the text ends in an edit: with "Sr." said as
    // "senyor", 6 goes back to 3 and 3 goes forward to 6.
    QCOMPARE(result.map.shownPosition(result.text.size()), text.size());
    QCOMPARE(result.map.spokenPosition(text.size()), result.text.size());
}

void TestPronunciation::passagesInTheirLanguage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text"); // the passage in [brackets], in English
    QTest::addColumn<QString>("spoken");

    const QString dr = u"Dr.\tdoctor\t\tca\nDr.\tDoctor\t\ten\n"_s;
    QTest::newRow("each language's rule in its own stretch")
        << dr << u"El Dr. Puig. [Dr. Smith came.] El Dr. Roca."_s
        << u"El doctor Puig. Doctor Smith came. El doctor Roca."_s;
    QTest::newRow("a rule without a language everywhere")
        << u"Sr.\tsenyor\nAI\tei ai\n"_s << u"El Sr. i la AI. [The AI and the Sr.]"_s
        << u"El senyor i la ei ai. The ei ai and the senyor"_s;
    QTest::newRow("a rule of the book's language only outside")
        << dr << u"[Dr. No] i el Dr. Sí."_s << u"Doctor No i el doctor Sí."_s;
    QTest::newRow("figures in words in each language")
        << QString() << u"Va durar 2 h. [It took 2 h.]"_s
        << u"Va durar dues hores. It took two hours."_s;
    QTest::newRow("a match across the passage's edge is nobody's")
        << u"Dr. Smith\tX\t\tca\nDr. Smith\tY\t\ten\n"_s << u"El Dr. [Smith.]"_s
        << u"El Dr. Smith."_s;
}

// Inside a passage in another language the rules and figures of its own
// language hold; outside, the book's.
void TestPronunciation::passagesInTheirLanguage()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']');
    QVERIFY(open >= 0 && close > open);
    QString plain = text;
    plain.remove(close, 1).remove(open, 1);
    PronunciationRules rules;
    rules.addText(file, QStringLiteral("regles.tsv"));
    const SpokenBook book = rules.speak(plain, u"ca", {{open, close - open - 1, u"en-US"_s}});
    QCOMPARE(book.toString(), spoken);
    // Without the passage the book's language holds everywhere.
    QCOMPARE(rules.speak(plain, u"ca", {}).toString(), rules.apply(plain, u"ca").text);
}

// Each spoken position back to the shown text, for the highlight (start and
// end of a spoken word) and the caret (a shown position forward).
void TestPronunciation::positionMap()
{
    PronunciationRules rules;
    // The second rule asks for whole words, yet it matches in "uh,X". The pattern ends in a comma,
    // so a letter right after it is no hindrance.
    rules.addText(u"Sra.\tsenyora\nuh,\t\tword"_s, QStringLiteral("regles.tsv"));
    //                     0123456789
    const QString shown = u"la Sra. uh,X"_s;
    const SpokenText spoken = rules.apply(shown, u"ca");
    QCOMPARE(spoken.text, u"la senyora X"_s);
    //                      012345678901
    const QList<qsizetype> starts{0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 7, 11, 12};
    // The two lists part where an edit lies. Inside "senyora", positions 4 to 9 start at 3 but end
    // at 7. At 11, where "uh," vanished, a start lies after it at 11 and an end before it at 8, so
    // neither neighbouring word takes it in.
    const QList<qsizetype> ends{0, 1, 2, 3, 7, 7, 7, 7, 7, 7, 7, 8, 12};
    // The position after the last character is included, since a word's end may lie there.
    for (qsizetype p = 0; p <= spoken.text.size(); ++p) {
        QCOMPARE(spoken.map.shownPosition(p), starts[p]);
        QCOMPARE(spoken.map.shownEnd(p), ends[p]);
    }
    // The word "senyora" is highlighted as "Sra."; "X" as itself.
    QCOMPARE(shown.mid(spoken.map.shownPosition(3), spoken.map.shownEnd(10) - 3), u"Sra."_s);
    QCOMPARE(shown.mid(spoken.map.shownPosition(11), spoken.map.shownEnd(12) - 11), u"X"_s);
    // A caret inside "Sra." goes to the start of its replacement, 3, and one inside the unspoken
    // "uh," to 11, the place where it vanished.
    const QList<qsizetype> forward{0, 1, 2, 3, 3, 3, 3, 10, 11, 11, 11, 11, 12};
    for (qsizetype s = 0; s <= shown.size(); ++s)
        QCOMPARE(spoken.map.spokenPosition(s), forward[s]);
}

void TestPronunciation::lineRoundTrip_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << u"Sr.\tsenyor"_s << u"Sr.\tsenyor"_s;
    // An option field that says what holds anyway is dropped, so the written line is the shortest
    // form.
    QTest::newRow("word is the default") << u"Sr.\tsenyor\tword"_s << u"Sr.\tsenyor"_s;
    // Options may come in another order and with spaces, and the language in capitals. They are
    // written in one fixed order and in lower case.
    QTest::newRow("all options") << u"a(b)\t\\1\tcase, regex,word\tES"_s
                                 << u"a(b)\t\\1\tword,regex,case\tes"_s;
    // The empty option field has to stay, because the language is recognised by being the fourth
    // field.
    QTest::newRow("language only") << u"Ud.\tusted\t\tes"_s << u"Ud.\tusted\t\tes"_s;
    QTest::newRow("not whole words") << u"km\tquilòmetres\tcase"_s << u"km\tquilòmetres\tcase"_s;
}

void TestPronunciation::lineRoundTrip()
{
    QFETCH(QString, line);
    QFETCH(QString, written);
    const Result<PronunciationRule> rule = PronunciationRule::parse(line);
    // A failed parse has no rule to dereference, so this check must come before the next line.
    QVERIFY2(rule.ok(), qPrintable(rule.error()));
    QCOMPARE(rule->line(), written);
    const Result<PronunciationRule> again = PronunciationRule::parse(rule->line());
    QVERIFY(again.ok());
    // The rules themselves are compared, so a property lost in writing is noticed even if the text
    // looks right.
    QCOMPARE(*again, *rule);
}

void TestPronunciation::abbreviationsDoNotEndSentences_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("sentences");
    QTest::addColumn<QStringList>("spoken");

    QTest::newRow("ca") << u"ca"_s
                        << u"La Sra. Puig i el Dr. Vila, amb la Srta. Mas i la Dra. Pons, viuen a "
                           "l'Avda. Diagonal, núm. 3, a la pàg. 12 del vol. 2, cap. 4, pp. 7-9, "
                           "aprox. a l'Av. Gran, p. ex. amb el Sr. Roca."_s
                        << QStringList{
                               u"La senyora Puig i el doctor Vila, amb la senyoreta Mas i la "
                               "doctora Pons, viuen a l'avinguda Diagonal, número 3, a la pàgina "
                               "12 del volum 2, capítol 4, pàgines 7-9, aproximadament a "
                               "l'avinguda Gran, per exemple amb el senyor Roca."_s};
    QTest::newRow("ca: vol. and cap. that are words")
        << u"ca"_s << u"Ell no ho vol. No en queda cap. Fi."_s
        << QStringList{u"Ell no ho vol. "_s, u"No en queda cap. "_s, u"Fi."_s};
    QTest::newRow("es") << u"es"_s
                        << u"El Sr. Ruiz, la Sra. Gil, la Srta. Paz, el Dr. Sol y la Dra. Luz "
                           "viven en la Avda. Sol, núm. 5, pág. 8, aprox. con Ud. y Uds., p. ej. "
                           "hoy."_s
                        << QStringList{
                               u"El señor Ruiz, la señora Gil, la señorita Paz, el doctor Sol y la "
                               "doctora Luz viven en la avenida Sol, número 5, página 8, "
                               "aproximadamente con usted y ustedes, por ejemplo hoy."_s};
    QTest::newRow("en") << u"en"_s
                        << u"Mr. and Mrs. Smith met Dr. Jones at St. Paul's on Baker St. at "
                           "approx. noon, e.g. for tea, i.e. lunch."_s
                        << QStringList{u"Mister and Missus Smith met Doctor Jones at Saint "
                                       "Paul's on Baker Street at approximately noon, for "
                                       "example for tea, that is lunch."_s};
    // "etc." at the end of a sentence still ends it; inside one it does not.
    QTest::newRow("ca: etc. inside and at the end")
        << u"ca"_s << u"Pomes, peres, etc. i prou. Pomes, peres, etc. Després, res."_s
        << QStringList{u"Pomes, peres, etcètera i prou. "_s, u"Pomes, peres, etcètera. "_s,
                       u"Després, res."_s};
    QTest::newRow("ca: etc. before a closing quote")
        << u"ca"_s << u"Diu: «pomes, peres, etc.» Després marxa."_s
        << QStringList{u"Diu: «pomes, peres, etcètera.» "_s, u"Després marxa."_s};
    QTest::newRow("ca: a quoted sentence with an abbreviation, then who said it")
        << u"ca"_s << u"«Ha vingut el Sr. Puig.», va dir la nena. Després va callar."_s
        << QStringList{u"«Ha vingut el senyor Puig.», va dir la nena. "_s, u"Després va callar."_s};
    QTest::newRow("es: etc. at the end of the text")
        << u"es"_s << u"Manzanas, peras, etc. y ya. Manzanas, peras, etc."_s
        << QStringList{u"Manzanas, peras, etcétera y ya. "_s, u"Manzanas, peras, etcétera."_s};
    QTest::newRow("en: etc. before a new paragraph")
        << u"en"_s << u"Apples, pears, etc. and more. Apples, pears, etc.\n\nthe end"_s
        << QStringList{u"Apples, pears, et cetera and more. "_s, u"Apples, pears, et cetera.\n\n"_s,
                       u"the end"_s};
}

// The sentences eSpeak NG is given, and the place where a long text is cut
// into pieces, come after the rules: an abbreviation's full stop ends
// neither, a sentence-final "etc." still ends its sentence.
void TestPronunciation::abbreviationsDoNotEndSentences()
{
    QFETCH(QString, language);
    QFETCH(QString, sentences);
    QFETCH(QStringList, spoken);

    const PronunciationRules rules = shippedRules(language);
    const SpokenText result = rules.apply(sentences, language);
    QStringList cut;
    for (const TextSpan &span : SentenceBreaks::split(result.text, 1000))
        cut.append(result.text.mid(span.position, span.length));
    QCOMPARE(cut, spoken);

    // In a long text the piece ends where the first sentence ends, not at the
    // first full stop inside it.
    const QString before = filler(PieceSearchFirst + 10) + u' ';
    // A capital after them: a lower-case word would go on with the sentence.
    const QString text = before + sentences + u" Fi. "_s + filler(3000);
    const SpokenText whole = rules.apply(text, language);
    const qsizetype spokenCut = nextPieceLength(whole.text);
    // Up to its closing quote, if any: a piece ends with its sentence, before
    // the blanks after it.
    const QString firstSentence = spoken.constFirst().trimmed();
    QCOMPARE(whole.text.mid(before.size(), spokenCut - before.size()), firstSentence);
    QCOMPARE(whole.map.shownEnd(spokenCut),
             before.size() + result.map.shownEnd(firstSentence.size()));
}

// A conversion's files are cut from the spoken text, chapters placed in it,
// and each file says where it lies in both texts.
void TestPronunciation::planCutsTheSpokenText()
{
    ConversionRequest request;
    request.voiceFileName = QStringLiteral("llibre");
    request.splitChapters = true;
    // This language selects among the rules: the "Dr." rule is for "es", so "Dr." stays as it is.
    request.rulesLanguage = QStringLiteral("ca");
    request.rules.addText(u"Sr.\tsenyor\tword\tca\nDr.\tdoctor\tword\tes"_s, u"r.tsv"_s);
    //                               0         1         2         3
    //                               0123456789012345678901234567890123456
    request.text = QStringLiteral("El Sr. Dr. diu hola.\r\nCap. Sr. Roca.");
    // Chapter offsets count in the shown text, where "Cap." starts at 22, after 20 characters and
    // the two of the line break.
    request.book.chapters = {{QStringLiteral("Un"), 0}, {QStringLiteral("Dos"), 22}};
    const QList<PlannedFile> plan = ConversionDriver::plan(request);
    // Checked first, since the entries are indexed below.
    QCOMPARE(plan.size(), 2);
    // "El senyor Dr. diu hola.\r\n" and "Cap. senyor Roca.": the second
    // chapter starts 3 characters later in the spoken text.
    QCOMPARE(plan[0].offset, 0);
    QCOMPARE(plan[0].length, 22);
    QCOMPARE(plan[0].spokenOffset, 0);
    // "senyor" is three characters longer than "Sr.", so 22 shown characters become 25 spoken
    // ones, line break included. The second file grows from 14 to 17 in the same way.
    QCOMPARE(plan[0].spokenLength, 25);
    QCOMPARE(plan[1].offset, 22);
    QCOMPARE(plan[1].length, 14);
    QCOMPARE(plan[1].spokenOffset, 25);
    QCOMPARE(plan[1].spokenLength, 17);
    // Chapters are counted from 0, so this is "Dos".
    QCOMPARE(plan[1].chapter, 1);
    // The rules are applied once more here to show that the planned offsets fit the text they
    // produce.
    const SpokenText spoken = request.rules.apply(request.text, request.rulesLanguage);
    QCOMPARE(spoken.text.mid(plan[1].spokenOffset, plan[1].spokenLength), u"Cap. senyor Roca."_s);
}

// Plain rules are all found in one scan of the text; they must replace what
// each would replace as a regular expression of its own applied in turn:
// in order, whole words judged by what the earlier rules left next to them,
// letter case, nothing found inside an earlier replacement, empty
// replacements, surrogate pairs, the limit of growth. Made-up rule lists and texts of a few
// letters, so that rules meet, overlap and touch each other often.
void TestPronunciation::plainRulesFindWhatTheirPatternsFind()
{
    const QStringList pieces{u"a"_s, u"b"_s, u"A"_s, u"B"_s, u"é"_s, u"É"_s,
                             u" "_s, u"."_s, u"_"_s, u"1"_s, u"-"_s, u"\xd83d\xde00"_s,
                             u"\\"_s};
    const QStringList patterns{u"b+"_s, u"a\\s"_s, u"(b)a"_s, u"\\."_s};
    const QStringList patternReplacements{u"X"_s, u""_s, u"\\1\\1"_s, u" "_s};
    QRandomGenerator random(20270103);
    const auto some = [&](int least, int most) {
        QString text;
        for (int n = random.bounded(least, most + 1); n > 0; --n)
            text += pieces[random.bounded(int(pieces.size()))];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        PronunciationRules plain, patterned;
        QList<PronunciationRule> list;
        for (int n = random.bounded(1, 7); n > 0; --n) {
            PronunciationRule rule;
            if (random.bounded(8) == 0) {
                const int k = random.bounded(int(patterns.size()));
                rule.match = patterns[k];
                rule.replacement = patternReplacements[k];
                rule.regex = true;
            } else {
                rule.match = some(1, 3);
                // Now and then one so long that a few of them pass the limit
                // of the spoken text's growth, which must stop both alike.
                rule.replacement = random.bounded(10) == 0 ? QString(400, u'z') : some(0, 3);
            }
            rule.wholeWord = random.bounded(3) != 0;
            rule.matchCase = random.bounded(3) == 0;
            rule.language = QStringList{u""_s, u"ca"_s, u"es"_s}[random.bounded(3)];
            list.append(rule);
            plain.addRule(rule);
            patterned.addRule(rule.regex ? rule : asPattern(rule));
        }
        const QString text = some(0, 24);
        const SpokenText expected = patterned.apply(text, u"ca");
        const SpokenText got = plain.apply(text, u"ca");
        QStringList lines;
        for (const PronunciationRule &rule : list)
            lines.append(rule.line());
        const QString rules = lines.join(u" | ");
        QVERIFY2(got.text == expected.text && got.map == expected.map &&
                     got.limited == expected.limited,
                 qPrintable(u"rules %1 on \"%2\": \"%3\" %4, not \"%5\" %6"_s.arg(
                     rules, text, got.text, editsText(got.map), expected.text,
                     editsText(expected.map))));
        // Each rule is found in a text exactly where its pattern is.
        for (const PronunciationRule &rule : list) {
            PronunciationRules one, onePattern;
            one.addRule(rule);
            onePattern.addRule(rule.regex ? rule : asPattern(rule));
            const QByteArray none = PronunciationRules().hashOfRulesIn(text, u"ca");
            QVERIFY2((one.hashOfRulesIn(text, u"ca") != none) ==
                         (onePattern.hashOfRulesIn(text, u"ca") != none),
                     qPrintable(u"rule %1 in \"%2\""_s.arg(rule.line(), text)));
        }
    }
}

void TestPronunciation::rulesFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("ruleCount");

    QTest::newRow("UTF-8 text") << "Sr.\tsenyor\n# pàg.\npàg.\tpàgina\n"_ba << QString() << 2;
    QTest::newRow("a byte-order mark") << "\xef\xbb\xbfSr.\tsenyor\n"_ba << QString() << 1;
    // Windows-1252 "señor": one message, not a problem line for each.
    QTest::newRow("not UTF-8") << "Sr.\tse\xf1or\nDr.\tdoctor\n"_ba << u"no és text UTF-8"_s << 0;
    QTest::newRow("a program") << QByteArray("\x7f"
                                             "ELF\x02\x01\x01\0\0\0\t\t\n\x03\0>\0",
                                             19)
                               << u"no és text UTF-8"_s << 0;
    QTest::newRow("past 16 MiB") << QByteArray((16 << 20) + 1, '\n') << u"16 MB"_s << 0;
}

// A rules file that is too large or is no text gets one short message that
// names it, and none of its lines is taken.
void TestPronunciation::rulesFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, ruleCount);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"regles.tsv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    PronunciationRules rules;
    const Result<void> added = rules.addFile(path);
    QCOMPARE(rules.rules().size(), ruleCount);
    QVERIFY2(rules.problems().isEmpty(), qPrintable(rules.problems().join(u'\n')));
    if (error.isEmpty()) {
        QVERIFY2(added.ok(), qPrintable(added.error()));
        return;
    }
    QVERIFY(!added.ok());
    QVERIFY2(added.error().contains(path) && added.error().contains(error),
             qPrintable(added.error()));
    QVERIFY(added.error().size() < path.size() + 200);
}

void TestPronunciation::manyBadLinesAreCounted()
{
    PronunciationRules rules;
    QString text;
    for (int i = 0; i < 25; ++i)
        text += u"no tab here\n"_s;
    text += u"Sr.\tsenyor\n"_s;
    rules.addText(text, u"regles.tsv"_s);
    QCOMPARE(rules.rules().size(), 1);
    QCOMPARE(rules.problems().size(), PronunciationRules::MaxProblemsPerFile + 1);
    QCOMPARE(problemLines(rules.problems().mid(0, PronunciationRules::MaxProblemsPerFile),
                          u"regles.tsv"_s),
             (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY2(rules.problems().last().startsWith(u"regles.tsv"_s) &&
                 rules.problems().last().contains(u"25"_s),
             qPrintable(rules.problems().last()));
}

// A replacement far longer than the text is left out once the spoken text
// would grow past four times the shown one; the ones that fit still apply.
void TestPronunciation::spokenTextGrowthIsBounded()
{
    QCOMPARE(PronunciationRules::maxSpokenSize(10'000), 40'000);
    QCOMPARE(PronunciationRules::maxSpokenSize(ReadBudget::MaxTextChars), ReadBudget::MaxTextChars);
    for (const bool regex : {false, true}) {
        PronunciationRules rules;
        rules.addText(
            u"a\t%1\t%2\nb\tbee"_s.arg(QString(5'000, u'x'), regex ? u"regex,word"_s : u"word"_s),
            u"r.tsv"_s);
        QCOMPARE(rules.rules().size(), 2);
        QString text;
        for (int i = 0; i < 1'500; ++i)
            text += u"a b "_s;
        const SpokenText spoken = rules.apply(text, u"ca");
        QVERIFY(spoken.limited);
        QVERIFY(spoken.text.size() <= PronunciationRules::maxSpokenSize(text.size()));
        // Three of the long replacements fit in 24,000 characters; every "b"
        // still becomes "bee" after them.
        QCOMPARE(spoken.text.count(QString(5'000, u'x')), 3);
        QCOMPARE(spoken.text.count(u"bee"_s), 1'500);
        QCOMPARE(spoken.map.shownPosition(spoken.text.size()), text.size());
    }
    PronunciationRules fine;
    fine.addText(u"km\tquilòmetres"_s, u"r.tsv"_s);
    QVERIFY(!fine.apply(u"3 km"_s, u"ca").limited);
}

// A book's regular expressions are matched a window of its spoken text at a
// time: matches cut by a window's end, a lookahead that needs the next
// window and a match longer than a window are found as in the whole text.
void TestPronunciation::regularExpressionsSeePastTheirWindow()
{
    const QStringList lines{u"(\\d+)\\s?km\t\\1 quilòmetres\tregex"_s, u"x+\tX\tregex"_s,
                            u"cap\\.(?=\\s*\\d)\tcapítol\tregex"_s};
    PronunciationRules rules;
    rules.addText(lines.join(u'\n'), u"r.tsv"_s);
    QCOMPARE(rules.rules().size(), 3);
    QString text;
    while (text.size() < 1'500'000)
        text += u"12 km, cap. 4; cap. no; "_s;
    text += QString(1'500'000, u'x');
    while (text.size() < 4'000'000)
        text += u" 3km. Cap.\r\n\r\n5 "_s;

    // The same rules applied to the whole text at once, one after another.
    QString expected = text;
    const auto options =
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;
    expected.replace(QRegularExpression(u"(\\d+)\\s?km"_s, options), u"\\1 quilòmetres"_s);
    expected.replace(QRegularExpression(u"x+"_s, options), u"X"_s);
    expected.replace(QRegularExpression(u"cap\\.(?=\\s*\\d)"_s, options), u"capítol"_s);

    const SpokenBook book = rules.speak(text, u"ca");
    QCOMPARE(book.size(), expected.size());
    QVERIFY(book.toString() == expected);
    for (qsizetype at = 0; at < expected.size(); at += 99'991)
        QCOMPARE(book.mid(at, 50), expected.mid(at, 50));
    QCOMPARE(book.map.shownPosition(book.size()), text.size());
    QVERIFY(rules.apply(text, u"ca").text == expected);
}

// The test needs no window system. The moc file is included because the class with Q_OBJECT is
// defined in this source file.
QTEST_GUILESS_MAIN(TestPronunciation)
#include "tst_pronunciation.moc"
